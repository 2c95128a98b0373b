/*
 * Replaces the device services with answers chosen by the test and records of the calls received.
 * A test sets the public fields, installs the object through ScopedDeviceServices, runs a device
 * and then reads the records. Panes are FakePane objects whose pointers are cast to the real pane
 * type on creation and cast back in each pane method, so devices must treat them as opaque.
 * Switches and counters are atomic, while the call lists are filled under one mutex. Where a
 * callback is set, the matching service calls it.
 */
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

// One parameter of a fake pane: the Wen devices read its kind, code, label
// and default, and write its value and default.
struct FakeContent {
  // Not explicit, so a test can list contents by name alone and get a switch with an empty
  // default.
  FakeContent(std::string name, int32_t k = 2, std::string def = {})
      : wenName(std::move(name)), kind(k), defaultValue(std::move(def)) {}
  std::string wenName;
  int32_t kind = 2;  // 1 numeric control, 2 switch
  std::string defaultValue;
  std::string value;
  std::string label;
  bool secret = false;
};

struct FakePane {
  std::string type;
  uint32_t menuFlag = 1;
  std::string aliasName;  // the pane's alias parameter code
  std::vector<FakeContent> contents;
  std::vector<std::pair<std::string, std::string>> paraDefaults;  // SetParaDefault calls

  // Returns the first match or null. The pointer goes into the vector and becomes invalid when
  // contents grows or is replaced.
  FakeContent* Find(const std::string& name) {
    for (auto& c : contents)
      if (c.wenName == name) return &c;
    return nullptr;
  }
};

class FakeDeviceServices : public HeadlessDeviceServices {
 public:
  // Serves both revert dialogs: ShowRevertDownload fills records, ShowRevertToLastUpdate fills the
  // other two arrays, and whatever does not apply stays empty.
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
  std::atomic<platform::HWND> deviceViewPane{0};
  // Every pane created starts as a copy of this one (its type set).
  FakePane paneTemplate;
  // What LoadBDXAlarm answers, and the calls it got.
  VkAlarm::CVkBoardBDXAlarm* bdxAlarm = nullptr;
  std::vector<std::pair<std::string, std::string>> alarmLoads;
  // Unlike loads, downloads fail until a test sets this.
  std::atomic<bool> downloadSucceeds{false};
  std::vector<std::string> loadedFiles;
  std::vector<RevertCall> revertCalls;
  std::vector<std::string> downloads;
  std::vector<std::string> pingCalls;  // "stop" and "start", in order
  // Set: flash replies, rediscovery and text files go here; else headless.
  std::function<void(const P2MessageHeader&)> flashReplies;
  // Raw pointers do not keep a device alive; compare them, but do not follow them after the device
  // may be gone.
  std::vector<const CVkP2Device*> flashSenders;  // the device that received each reply
  std::function<void()> rediscovery;
  std::function<ConfigTextImport(CSCCommonCfg&, const std::string&)> configText;

  // Valid only for panes made by CreateBDXPane, which really are FakePane objects; the cast checks
  // nothing.
  static FakePane& Pane(VkBDXData::CVkBDXPane& pane) { return *reinterpret_cast<FakePane*>(&pane); }
  static const FakePane& Pane(const VkBDXData::CVkBDXPane& pane) { return *reinterpret_cast<const FakePane*>(&pane); }

  std::shared_ptr<VkBDXData::CVkBDXPane> CreateBDXPane(const std::string& bdxType) override {
    ++created;
    // Each pane is a separate copy, so later changes to the template do not reach panes already
    // made, nor do panes affect each other.
    auto holder = std::make_shared<FakePane>(paneTemplate);
    holder->type = bdxType;
    // The device only hands the pointer back to these services.
    return std::shared_ptr<VkBDXData::CVkBDXPane>(holder, reinterpret_cast<VkBDXData::CVkBDXPane*>(holder.get()));
  }
  bool LoadBDXControl(const std::filesystem::path& file, VkBDXData::CVkBDXPane&) override {
    ++loads;
    std::lock_guard<std::mutex> g(mutex_);
    // Only the last part is kept: "a/b/c.xml" is recorded as "c.xml". Failed loads are recorded
    // and counted as well.
    loadedFiles.push_back(file.filename().string());
    return loadSucceeds.load();
  }
  uint32_t GetMenuPaneFlag(const VkBDXData::CVkBDXPane& pane) override { return Pane(pane).menuFlag; }
  void SetMenuPaneFlag(VkBDXData::CVkBDXPane& pane, uint32_t flag) override { Pane(pane).menuFlag = flag; }
  // The index handed back is the position in contents, which the two setters below expect. Without
  // a match, content is left untouched.
  bool FindContent(VkBDXData::CVkBDXPane& pane, const std::string& wenName, BDXContentInfo& content) override {
    auto& p = Pane(pane);
    for (size_t i = 0; i < p.contents.size(); ++i)
      if (p.contents[i].wenName == wenName) {
        content = Info(p, i);
        return true;
      }
    return false;
  }
  std::vector<BDXContentInfo> GetContents(VkBDXData::CVkBDXPane& pane) override {
    auto& p = Pane(pane);
    std::vector<BDXContentInfo> all;
    for (size_t i = 0; i < p.contents.size(); ++i) all.push_back(Info(p, i));
    return all;
  }
  std::string GetPaneWenName(VkBDXData::CVkBDXPane& pane) override { return Pane(pane).aliasName; }
  void SetContentValue(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) override {
    // An index out of range throws; a negative one turns into a huge unsigned number and throws
    // too.
    Pane(pane).contents.at(static_cast<size_t>(index)).value = value;
  }
  void SetContentDefault(VkBDXData::CVkBDXPane& pane, int32_t index, const std::string& value) override {
    Pane(pane).contents.at(static_cast<size_t>(index)).defaultValue = value;
  }
  void SetParaDefault(VkBDXData::CVkBDXPane& pane, const std::string& wenName, const std::string& value) override {
    // Only recorded: the default of the content with that name does not change.
    Pane(pane).paraDefaults.emplace_back(wenName, value);
  }
  VkAlarm::CVkBoardBDXAlarm* LoadBDXAlarm(const std::string& bdxPath, const std::string& bdxType) override {
    std::lock_guard<std::mutex> g(mutex_);
    alarmLoads.emplace_back(bdxPath, bdxType);
    return bdxAlarm;
  }
  platform::HWND GetAlarmPaneWindow() override { return alarmPane.load(); }
  platform::HWND GetDeviceViewPaneWindow() override { return deviceViewPane.load(); }
  std::string GetEntityTypeDescription(int32_t type) override { return "Type " + std::to_string(type); }
  void StopPingThread() override {
    std::lock_guard<std::mutex> g(mutex_);
    pingCalls.push_back("stop");
  }
  void StartPingThread() override {
    std::lock_guard<std::mutex> g(mutex_);
    pingCalls.push_back("start");
  }
  // Returns a copy made under the lock, so a test can look while another thread may still be
  // adding calls.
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
  void ShowRevertDownload(const DownloadStatusArray& records, const CVkDevicePtr& active, const CVkDevicePtr& standby,
                          bool hasOwnChildren) override {
    std::lock_guard<std::mutex> g(mutex_);
    // The values follow the field order of RevertCall; the two empty braces are the last-update
    // arrays.
    revertCalls.push_back({records, {}, {}, active, standby, hasOwnChildren});
  }
  void ShowRevertToLastUpdate(const LastUpdateStatusArray& activeRecords, const LastUpdateStatusArray& standbyRecords,
                              const CVkDevicePtr& active, const CVkDevicePtr& standby, bool hasOwnChildren) override {
    std::lock_guard<std::mutex> g(mutex_);
    revertCalls.push_back({{}, activeRecords, standbyRecords, active, standby, hasOwnChildren});
  }
  void ForwardFlashReply(const CVkP2Device* sender, const P2MessageHeader& message) override {
    {
      // The lock ends before the callback runs. The mutex is not recursive, so a callback that
      // used a locking method of this object would otherwise block forever.
      std::lock_guard<std::mutex> g(mutex_);
      flashSenders.push_back(sender);
    }
    if (flashReplies) flashReplies(message);
  }
  void StartRediscovery() override {
    if (rediscovery)
      rediscovery();
    else
      HeadlessDeviceServices::StartRediscovery();
  }
  ConfigTextImport ReadConfigurationText(CSCCommonCfg& model, const std::string& path) override {
    if (configText) return configText(model, path);
    // Without a configText callback the import reports failure with this message.
    return {false, "no reader", {}};
  }

 private:
  static BDXContentInfo Info(const FakePane& p, size_t i) {
    const FakeContent& c = p.contents[i];
    BDXContentInfo info;
    info.index = static_cast<int32_t>(i);
    info.kind = c.kind;
    info.wenName = c.wenName;
    info.label = c.label;
    info.defaultValue = c.defaultValue;
    // True only when the name begins with "LOCAL": searching backwards from position 0 can match
    // nowhere else, so "MYLOCAL" gives false.
    info.local = c.wenName.rfind("LOCAL", 0) == 0;
    info.secret = c.secret;
    return info;
  }

  // Guards the lists of calls on this object. Pane contents are read and changed without it.
  std::mutex mutex_;
};

// Installs device services for one scope.
class ScopedDeviceServices {
 public:
  // Only the address is passed on, so the services object must outlive this scope; declare it
  // first.
  explicit ScopedDeviceServices(IDeviceServices& s) { SetDeviceServices(&s); }
  // Sets null instead of restoring what was installed before, so after a nested scope ends the
  // outer services are no longer installed.
  ~ScopedDeviceServices() { SetDeviceServices(nullptr); }
  // A copy would reset the services when it was destroyed, while the original scope was still
  // running.
  ScopedDeviceServices(const ScopedDeviceServices&) = delete;
  ScopedDeviceServices& operator=(const ScopedDeviceServices&) = delete;
};

}  // namespace vktest
