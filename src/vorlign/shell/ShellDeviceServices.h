#pragma once
// The program's device services: the registry's ping thread, the device
// view pane's window, the firmware download and revert dialogs (the open
// flash download receives the flash replies). Description panes, their contents and the alarm
// definitions of board types answer as the headless default does (from the
// descriptions and the alarm manager); what has no window yet answers as it.
#include <functional>
#include <memory>
#include <mutex>

#include "vorlign/devices/DeviceServices.h"

namespace VkSetting {
class FlashTransfer;
}

class CShellDeviceServices : public HeadlessDeviceServices {
 public:
  // The device view pane's window, asked on every call (0 while none).
  void SetDeviceViewPaneWindow(std::function<platform::HWND()> window) { deviceViewPane_ = std::move(window); }

  platform::HWND GetDeviceViewPaneWindow() override;
  // The alarm pane's window, asked on every call (0 while none).
  void SetAlarmPaneWindow(std::function<platform::HWND()> window) { alarmPane_ = std::move(window); }
  platform::HWND GetAlarmPaneWindow() override { return alarmPane_ ? alarmPane_() : 0; }
  void StopPingThread() override;
  void StartPingThread() override;
  bool RunFirmwareDownload(const std::shared_ptr<CVkP2Device>& device, const std::filesystem::path& imageFile,
                           const FLASH_IMAGE_INFO& header, bool lastInBatch) override;
  void ShowRevertDownload(const DownloadStatusArray& records, const std::shared_ptr<CVkDevice>& active,
                          const std::shared_ptr<CVkDevice>& standby, bool hasOwnChildren) override;
  void ShowRevertToLastUpdate(const LastUpdateStatusArray& activeRecords, const LastUpdateStatusArray& standbyRecords,
                              const std::shared_ptr<CVkDevice>& active, const std::shared_ptr<CVkDevice>& standby,
                              bool hasOwnChildren) override;
  void ForwardFlashReply(const CVkP2Device* sender, const P2MessageHeader& message) override;
  // CDlgSSSCCfgUploadProgress for the controller of a small-scale chassis,
  // CDlgCfgUploadProgress for every other one.
  int RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload, bool showResult) override;

 private:
  std::function<platform::HWND()> deviceViewPane_;
  std::function<platform::HWND()> alarmPane_;
  std::mutex flashLock_;
  std::shared_ptr<VkSetting::FlashTransfer> currentFlash_;  // the open flash download
};
