#pragma once
// What device and registry code asks of the device UI interfaces and the
// main frame above them: the one way down-layer code reaches that layer.
// The program installs the UI interfaces' implementation at start-up
// (InstallProgramHooks); until then a headless default answers as if no
// device kind had a UI interface (nothing added, no texts, no child frame).
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Messages.h"
#include "vorlign/devices/VkDevice.h"

namespace VkProtocol {
class CVkProtocol;
}

class IDeviceUiCalls {
 public:
  virtual ~IDeviceUiCalls() = default;

  // Hands a found device (with its protocol) to its kind's UI interface,
  // which merges it into the registry.
  virtual int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) = 0;
  // Sends one discovery inquiry to the device's address.
  virtual void SendDiscoveryPackge(const CVkDevicePtr& device) = 0;
  // The ping thread's verdicts: the device answered its check, or did not.
  virtual void DoPing(const CVkDevicePtr& device) = 0;
  virtual void DoPingFail(const CVkDevicePtr& device) = 0;
  // Closes the device's open views (the main frame).
  virtual void CloseDeviceViews(const CVkDevicePtr& device) = 0;
  // Removes the device's item from the device tree (the main frame).
  virtual void RemoveDeviceItem(const CVkDevicePtr& device) = 0;
  // Texts of the alarm pane's columns for the device.
  virtual std::string GetAlarmLogDevID(const CVkDevicePtr& device) = 0;
  virtual std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) = 0;
  virtual std::string GetAlarmLogName(const CVkDevicePtr& device) = 0;
  // The child frame that shows the device; 0 when none.
  virtual platform::HWND GetDeviceChildFrame(const CVkDevicePtr& device) = 0;
  // Firmware for a box straight from an image (its UI interface's download);
  // false when it did not start.
  virtual bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                             const CVkDevicePtr& device) = 0;
  // Whether a download runs on the USB port (for the device, or any when null).
  virtual bool IsDeviceDownloading(int port, const CVkDevicePtr& device) = 0;
  // The download dialog of a USB port; 0 when none.
  virtual platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device) = 0;
  // A system-controller pair's model in online update was replaced by a new
  // one (UI thread): its queued changes go, without being undone, and the
  // pane is hidden. The pair has told the user when the model held changes.
  virtual void OnlineUpdateModelReplaced(const CVkDevicePtr& /*pair*/, bool /*hadChanges*/) {}
  // A system-controller pair's model was replaced (UI thread): the pages open
  // on the pair are built again on the new one.
  virtual void ShowReplacedModel(const CVkDevicePtr& /*pair*/) {}
  // The controller of a system-controller pair took a download of the whole
  // model (UI thread): the pair's queued changes, stored ones and their redo
  // go without being undone.
  virtual void ConfigurationDownloaded(const CVkDevicePtr& /*pair*/) {}
};

// The calls in force (the headless default until one is installed).
IDeviceUiCalls& DeviceUiCalls();
// Installs calls (null restores the headless default). Not owned.
void SetDeviceUiCalls(IDeviceUiCalls* calls);

class HeadlessDeviceUiCalls : public IDeviceUiCalls {
 public:
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr&) override {}
  void CloseDeviceViews(const CVkDevicePtr&) override {}
  void RemoveDeviceItem(const CVkDevicePtr&) override {}
  std::string GetAlarmLogDevID(const CVkDevicePtr&) override { return {}; }
  std::string GetAlarmLogIPAddr(const CVkDevicePtr&) override { return {}; }
  std::string GetAlarmLogName(const CVkDevicePtr&) override { return {}; }
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr&) override { return 0; }
  bool RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                     const CVkDevicePtr&) override {
    return false;
  }
  bool IsDeviceDownloading(int, const CVkDevicePtr&) override { return false; }
  platform::HWND GetBremtDownloadDlgByPort(int, const CVkDevicePtr&) override { return 0; }
};
