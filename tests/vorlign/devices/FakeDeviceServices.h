#pragma once
// Device services for tests: dialogs answer and record.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDevice.h"

namespace vktest {

class FakeDeviceServices : public HeadlessDeviceServices {
 public:
  struct RevertCall {
    DownloadStatusArray records;
    LastUpdateStatusArray activeRecords, standbyRecords;
    CVkDevicePtr active, standby;
    bool hasOwnChildren = false;
  };

  std::atomic<platform::HWND> alarmPane{0};
  std::atomic<bool> downloadSucceeds{false};
  std::vector<RevertCall> revertCalls;
  std::vector<std::string> downloads;
  // Set: flash replies, rediscovery and text files go here; else headless.
  std::function<void(const P2MessageHeader&)> flashReplies;
  std::function<void()> rediscovery;
  std::function<bool(CSCCommonCfg&, const std::string&)> configText;

  platform::HWND GetAlarmPaneWindow() override { return alarmPane.load(); }
  std::string GetEntityTypeDescription(int32_t type) override { return "Type " + std::to_string(type); }
  bool RunFirmwareDownload(const std::shared_ptr<CVkP2Device>&, const std::filesystem::path& file,
                           const FLASH_IMAGE_INFO&, bool) override {
    std::lock_guard<std::mutex> g(mutex_);
    downloads.push_back(file.string());
    return downloadSucceeds.load();
  }
  void ShowRevertDownload(const DownloadStatusArray& records, const CVkDevicePtr& active,
                          const CVkDevicePtr& standby, bool hasOwnChildren) override {
    std::lock_guard<std::mutex> g(mutex_);
    revertCalls.push_back({records, {}, {}, active, standby, hasOwnChildren});
  }
  void ShowRevertToLastUpdate(const LastUpdateStatusArray& activeRecords, const LastUpdateStatusArray& standbyRecords,
                              const CVkDevicePtr& active, const CVkDevicePtr& standby,
                              bool hasOwnChildren) override {
    std::lock_guard<std::mutex> g(mutex_);
    revertCalls.push_back({{}, activeRecords, standbyRecords, active, standby, hasOwnChildren});
  }
  void ForwardFlashReply(const P2MessageHeader& message) override {
    if (flashReplies) flashReplies(message);
  }
  void StartRediscovery() override {
    if (rediscovery)
      rediscovery();
    else
      HeadlessDeviceServices::StartRediscovery();
  }
  bool ReadConfigurationText(CSCCommonCfg& model, const std::string& path) override {
    return configText ? configText(model, path) : false;
  }

 private:
  std::mutex mutex_;
};

// Installs device services for one scope.
class ScopedDeviceServices {
 public:
  explicit ScopedDeviceServices(IDeviceServices& s) { SetDeviceServices(&s); }
  ~ScopedDeviceServices() { SetDeviceServices(nullptr); }
  ScopedDeviceServices(const ScopedDeviceServices&) = delete;
  ScopedDeviceServices& operator=(const ScopedDeviceServices&) = delete;
};

}  // namespace vktest
