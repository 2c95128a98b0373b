#pragma once
// The program's device services: description panes and their contents, the
// alarm definitions of board types, the registry's ping thread and the device
// view pane's window. What has no window yet answers as the headless default.
#include <functional>

#include "vorlign/devices/DeviceServices.h"

class CShellDeviceServices : public HeadlessDeviceServices {
 public:
  // The device view pane's window, asked on every call (0 while none).
  void SetDeviceViewPaneWindow(std::function<platform::HWND()> window) { deviceViewPane_ = std::move(window); }

  std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) override;
  bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane& pane) override;
  bool FindContent(VkBDXData::CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content) override;
  std::vector<BDXContentInfo> GetContents(VkBDXData::CVkBDXPane& pane) override;
  std::string GetPaneWenName(VkBDXData::CVkBDXPane& pane) override;
  void SetContentValue(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) override;
  void SetContentDefault(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) override;
  void SetParaDefault(VkBDXData::CVkBDXPane& pane, const std::string& wenName, const std::string& value) override;
  VkAlarm::CVkBoardBDXAlarm* LoadBDXAlarm(const std::string& bdxPath, const std::string& bdxType) override;
  platform::HWND GetDeviceViewPaneWindow() override;
  void StopPingThread() override;
  void StartPingThread() override;

 private:
  std::function<platform::HWND()> deviceViewPane_;
};
