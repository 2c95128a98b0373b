#pragma once
// Device services for tests: panes are stand-in objects the device only
// passes back, loads succeed or fail on request, dialogs answer and record.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDevice.h"

namespace vktest {

struct FakePane {
  std::string type;
  uint32_t menuFlag = 1;
};

class FakeDeviceServices : public HeadlessDeviceServices {
 public:
  struct RevertCall {
    DownloadStatusArray records;
    LastUpdateStatusArray activeRecords, standbyRecords;
    CVkDevicePtr active, standby;
    bool hasOwnChildren = false;
  };

  std::atomic<bool> loadSucceeds{true};
  std::atomic<int> created{0};
  std::atomic<int> loads{0};
  std::atomic<platform::HWND> alarmPane{0};
  std::atomic<bool> downloadSucceeds{false};
  std::vector<std::string> loadedFiles;
  std::vector<RevertCall> revertCalls;
  std::vector<std::string> downloads;
  std::vector<std::string> pingCalls;  // "stop" and "start", in order
  // Set: flash replies, rediscovery and text files go here; else headless.
  std::function<void(const P2MessageHeader&)> flashReplies;
  std::function<void()> rediscovery;
  std::function<bool(CSCCommonCfg&, const std::string&)> configText;

  static FakePane& Pane(VkBDXData::CVkBDXPane& pane) { return *reinterpret_cast<FakePane*>(&pane); }
  static const FakePane& Pane(const VkBDXData::CVkBDXPane& pane) {
    return *reinterpret_cast<const FakePane*>(&pane);
  }

  std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) override {
    ++created;
    auto holder = std::make_shared<FakePane>();
    holder->type = bdxType;
    // The device only hands the pointer back to these services.
    return std::shared_ptr<VkBDXData::CVkBDXPane>(holder, reinterpret_cast<VkBDXData::CVkBDXPane*>(holder.get()));
  }
  bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane&) override {
    ++loads;
    std::lock_guard<std::mutex> g(mutex_);
    loadedFiles.push_back(file.filename().string());
    return loadSucceeds.load();
  }
  uint32_t GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane) override { return Pane(pane).menuFlag; }
  void SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, uint32_t flag) override { Pane(pane).menuFlag = flag; }
  platform::HWND GetAlarmPaneWindow() override { return alarmPane.load(); }
  std::string GetEntityTypeDescription(int32_t type) override { return "Type " + std::to_string(type); }
  void StopPingThread() override {
    std::lock_guard<std::mutex> g(mutex_);
    pingCalls.push_back("stop");
  }
  void StartPingThread() override {
    std::lock_guard<std::mutex> g(mutex_);
    pingCalls.push_back("start");
  }
  std::vector<std::string> PingCalls() {
    std::lock_guard<std::mutex> g(mutex_);
    return pingCalls;
  }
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
