/*
 * Stands in for the device UI layer, so tests can see which UI operations the program asks for and
 * decide what it gets back. A test builds a manager of recording interfaces, installs it with a
 * scope, runs device or registry code, then reads the recorded calls and compares them. Operations
 * on the recording interface pass through one private recorder, which stores the call under a
 * mutex and then runs an optional hook. The manager and main-frame scopes keep only pointers to
 * what they install, so the installed object must outlive its scope. They end by installing null
 * instead of the earlier object, so they do not nest. The registry is shared by the whole process
 * and is therefore emptied on both sides of a test.
 */
#pragma once
// Fakes for the device UI-interface tests: a UI interface that records every
// call and gives set answers, small devices (a redundant pair with an active
// member among them), a protocol, a context menu and main-frame operations
// that record, and scopes that install a manager or main-frame operations.
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "LogText.h"
#include "MainFrameScope.h"
#include "TestSupport.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace vktest {

// A device whose disconnects can be counted and whose active member and sub-info type are set
// directly as fields. The GUID and type go through the base's setters after the base is built, so
// a default FakeDevice has an empty GUID and type 0.
class FakeDevice : public CVkDevice {
 public:
  explicit FakeDevice(std::string guid = {}, int32_t type = 0) {
    SetGUID(guid);
    SetDeviceType(type);
  }
  // Counts the request and reports 0 without calling the base, so the base's own disconnect work
  // does not run.
  int Disconnect() override {
    ++disconnects;
    return 0;
  }
  // Null until a test sets activeMember; a redundant pair is imitated by pointing this field at
  // another device.
  CVkDevicePtr GetActiveMember() override { return activeMember; }
  int32_t GetSubInfoEntityType() const override { return subInfoType; }

  // Atomic so that a test can read the count while another thread is disconnecting the device.
  std::atomic<int> disconnects{0};
  CVkDevicePtr activeMember;
  int32_t subInfoType = 0;
};

// Returns the FakeDevice type and not the base pointer, so a test can reach disconnects and
// activeMember without a cast.
inline std::shared_ptr<FakeDevice> MakeDevice(std::string guid, int32_t type = 0) {
  return std::make_shared<FakeDevice>(std::move(guid), type);
}

// A protocol that does no I/O. Both calls answer 0 and leave the memory behind their pointer
// untouched, so a caller that reads a result buffer finds what it put there itself.
class FakeProtocol : public VkProtocol::CVkProtocol {
 public:
  int32_t DevIoctrl(uint32_t, void*) override { return 0; }
  int32_t ReceiveBuff(void*) override { return 0; }
};

// Every operation records its name and device; texts answer with the
// operation's name, BOOLs with `answer`, numbers with `number`, devices with
// the device given; the alarm row is alarmFlags (every event at first). AddDeviceIntoList answers addResult and, when
// asked, appends the device to the registry.
class FakeUIInterface : public CVkDeviceUIInterface {
 public:
  FakeUIInterface() : CVkDeviceUIInterface(alarmFlags) {}

  // One recorded operation. The device is the first one passed, and null for operations that take
  // no device; the other arguments are not kept.
  struct Call {
    std::string op;
    CVkDevicePtr device;
  };

  // Static, because it initializes the alarmFlags member while the object is still being built.
  static UiAlarmFlags AllAlarms() {
    UiAlarmFlags all;
    // The flags are listed by hand: one added to UiAlarmFlags keeps its own default here until it
    // is added to this list.
    for (bool* flag :
         {&all.ipChanged, &all.discoveredByOther, &all.ipConflict, &all.nameConflict, &all.disconnect, &all.offline,
          &all.insert, &all.replaceSame, &all.replaceUnSame, &all.loadParaFailed, &all.discovery, &all.connect,
          &all.loadAutoRestoreFailed, &all.autoRestoreFailed, &all.autoRestoreStarted, &all.autoRestoreFinished})
      *flag = true;
    return all;
  }

  // Returns a copy taken under the lock, so a test can walk it while other threads go on
  // recording.
  std::vector<Call> Calls() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return calls_;
  }
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    // Goes through Calls() and takes no lock of its own; the mutex is not recursive, so locking
    // here as well would hang.
    for (const auto& c : Calls()) names.push_back(c.op);
    return names;
  }
  // Forgets the calls only. The set answers, the hook and lastProtocol stay as they are, so a test
  // can clear the setup's calls and keep its configuration.
  void ClearCalls() {
    std::lock_guard<std::mutex> guard(mutex_);
    calls_.clear();
  }

  // One value serves the operations that answer a BOOL, so setting it to false refuses them
  // together. The mutex covers only the call list, so these settings belong before any thread that
  // uses the object starts.
  bool answer = true;
  UiAlarmFlags alarmFlags = AllAlarms();
  // Also answers the operations that return uint32_t, where a negative value wraps: -1 comes back
  // from GetDeviceItemKey as 4294967295.
  int number = 7;
  // The code GetDiscoveryDevAlarmMsg writes through its eventCode argument.
  int discoveryEvent = 0;
  // When true, DoPingFail runs the base's handling after recording the call; when false it only
  // records.
  bool useDefaultPingFail = false;
  // AddDeviceIntoList
  int addResult = 1;
  // Off by default, so AddDeviceIntoList can report success while the registry stays unchanged.
  bool appendToRegistry = false;
  // Makes AddDeviceIntoList throw after the call is recorded but before anything else is changed.
  bool throwOnAdd = false;
  // The protocol of the last AddDeviceIntoList that did not throw. Holding it here keeps it alive
  // until the next such call or the end of this object.
  std::shared_ptr<VkProtocol::CVkProtocol> lastProtocol;
  // Runs inside every recorded call.
  std::function<void(const std::string&)> onCall;

  // The base's shared helpers, for the tests.
  using CVkDeviceUIInterface::CheckNameConflict;
  using CVkDeviceUIInterface::CompareIPString;
  using CVkDeviceUIInterface::FinishPropertyItemColors;
  using CVkDeviceUIInterface::IsIPConflictCandidate;
  using CVkDeviceUIInterface::IsMatchedImageType;
  using CVkDeviceUIInterface::NotifyIPConflict;

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override {
    Note("GetMenuTreeTitle", device);
    return "GetMenuTreeTitle";
  }
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override {
    Note("GetMenuTreeTypeName", device);
    return "GetMenuTreeTypeName";
  }
  void ViewDisconnect(const CVkDevicePtr& device) override { Note("ViewDisconnect", device); }
  void DisconnectDevice(const CVkDevicePtr& device) override { Note("DisconnectDevice", device); }
  void ConnectDevice(const CVkDevicePtr& device) override { Note("ConnectDevice", device); }
  void ViewConnect(const CVkDevicePtr& device) override { Note("ViewConnect", device); }
  // Answers with the very device given, null included. A FakeDevice's activeMember is not
  // consulted, so a pair is not resolved to its active member here; GetViewDevice and
  // GetCloseDevice do the same.
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override {
    Note("GetConnectionDevice", device);
    return device;
  }
  bool ViewReconnect(const CVkDevicePtr& device) override {
    Note("ViewReconnect", device);
    return answer;
  }
  bool ViewClose(const CVkDevicePtr& device) override {
    Note("ViewClose", device);
    return answer;
  }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override {
    Note("GetDeviceViewTitle", device);
    return "GetDeviceViewTitle";
  }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override {
    Note("GetViewDevice", device);
    return device;
  }
  uint32_t GetChildFrameIconID() override {
    Note("GetChildFrameIconID", nullptr);
    return number;
  }
  void OnMenuViewDestroy(const CVkDevicePtr& device) override { Note("OnMenuViewDestroy", device); }
  void ActivateOnlineUpdate(const CVkDevicePtr& device) override { Note("ActivateOnlineUpdate", device); }
  void DeactivateOnlineUpdate(const CVkDevicePtr& device) override { Note("DeactivateOnlineUpdate", device); }
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr& device) override {
    Note("CheckOnlineUpdateAllowed", device);
    return answer;
  }
  void OnConfigurationChanged(const CVkDevicePtr& device) override { Note("OnConfigurationChanged", device); }
  int GetConfigurationState(const CVkDevicePtr& device) override {
    Note("GetConfigurationState", device);
    return number;
  }
  void OnNewDeviceFound(const CVkDevicePtr& device) override { Note("OnNewDeviceFound", device); }
  void OnDeviceReconnect(const CVkDevicePtr& device) override { Note("OnDeviceReconnect", device); }
  void OnDeviceDisconnect(const CVkDevicePtr& device) override { Note("OnDeviceDisconnect", device); }
  void DeleteDeviceUIHandle(const CVkDevicePtr& device) override { Note("DeleteDeviceUIHandle", device); }
  void OnBoardOffLine(const CVkDevicePtr& device) override { Note("OnBoardOffLine", device); }
  void OnDeviceNameChanged(const CVkDevicePtr& device) override { Note("OnDeviceNameChanged", device); }
  void SameDevReplaceUIHandle(const CVkDevicePtr& device) override { Note("SameDevReplaceUIHandle", device); }
  void UnSameDevReplaceUIHandle(const CVkDevicePtr& device) override { Note("UnSameDevReplaceUIHandle", device); }
  // Only the device is recorded; a test cannot learn the code, value or flag from Calls().
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& /*code*/, const std::string& /*value*/,
                       bool /*flag*/) override {
    Note("OnDeviceSetPara", device);
  }
  void RequestAlarmNotify(const CVkDevicePtr& device, int /*judge*/) override { Note("RequestAlarmNotify", device); }
  int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* /*record*/) override {
    Note("AlarmRefreshUIHandle", device);
    return number;
  }
  std::string GetAlarmLogName(const CVkDevicePtr& device) override {
    Note("GetAlarmLogName", device);
    return "GetAlarmLogName";
  }
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override {
    Note("GetAlarmLogDevID", device);
    return "GetAlarmLogDevID";
  }
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override {
    Note("GetAlarmLogIPAddr", device);
    return "GetAlarmLogIPAddr";
  }
  std::string GetAlarmTypeName(const CVkDevicePtr& device) override {
    Note("GetAlarmTypeName", device);
    return "GetAlarmTypeName";
  }
  bool NeedDisconnectAlarm(const CVkDevicePtr& device) override {
    Note("NeedDisconnectAlarm", device);
    return answer;
  }
  // A null eventCode is accepted and simply not written.
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override {
    Note("GetDiscoveryDevAlarmMsg", nullptr);
    if (eventCode) *eventCode = discoveryEvent;
    return "GetDiscoveryDevAlarmMsg";
  }
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device, const std::string* /*savedCardType*/) override {
    Note("GetAutoRestoreFailedAlarmMsg", device);
    return "GetAutoRestoreFailedAlarmMsg";
  }
  // Records the new device; the replaced one leaves no trace in the call list.
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr& newDevice, const CVkDevicePtr& /*replacedDevice*/) override {
    Note("GetReplaceUnSameAlarmMsg", newDevice);
    return "GetReplaceUnSameAlarmMsg";
  }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device) override {
    Note("GetLoadAutoRestoreFailedAlarmMsg", device);
    return "GetLoadAutoRestoreFailedAlarmMsg";
  }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override {
    Note("GetLoadBDXFailedAlarmMsg", device);
    return "GetLoadBDXFailedAlarmMsg";
  }
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override {
    Note("GetDevConnectAlarmMsg", device);
    return "GetDevConnectAlarmMsg";
  }
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override {
    Note("GetDevDisconnectAlarmMsg", device);
    return "GetDevDisconnectAlarmMsg";
  }
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) override {
    Note("GetFPGADownloadAlarmMsg", device);
    return "GetFPGADownloadAlarmMsg";
  }
  void ClearAlarmParaMap() override { Note("ClearAlarmParaMap", nullptr); }
  bool ReservedTypeFlag() override {
    Note("ReservedTypeFlag", nullptr);
    return answer;
  }
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* /*menu*/) override {
    Note("ResetTreeMenuItem", device);
  }
  int GetSingleSaveType() override {
    Note("GetSingleSaveType", nullptr);
    return number;
  }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override {
    Note("GetFirstSelDevSaveRestoreFileName", device);
    return "GetFirstSelDevSaveRestoreFileName";
  }
  int GetMultiSaveType() override {
    Note("GetMultiSaveType", nullptr);
    return number;
  }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device) override {
    Note("GetMultiSelDevSaveRestoreFileName", device);
    return "GetMultiSelDevSaveRestoreFileName";
  }
  // The key is ignored, so with answer left true this object claims every item key it is asked
  // about.
  bool IsDeviceBelongToItem(uint32_t /*itemKey*/) override {
    Note("IsDeviceBelongToItem", nullptr);
    return answer;
  }
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& /*other*/) override {
    Note("IsSameBatchConfigModel", device);
    return answer;
  }
  bool IsBatchConfigSupported() override {
    Note("IsBatchConfigSupported", nullptr);
    return answer;
  }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override {
    Note("GetCloseDevice", device);
    return device;
  }
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override {
    Note("GetDeviceTypeInfo", device);
    return "GetDeviceTypeInfo";
  }
  int GetItemImage(const CVkDevicePtr& device) override {
    Note("GetItemImage", device);
    return number;
  }
  int GetItemSelectedImage(const CVkDevicePtr& device) override {
    Note("GetItemSelectedImage", device);
    return number;
  }
  bool NeedBoldItem() override {
    Note("NeedBoldItem", nullptr);
    return answer;
  }
  std::string GetParentItemName() override {
    Note("GetParentItemName", nullptr);
    return "GetParentItemName";
  }
  int GetParentItemImage() override {
    Note("GetParentItemImage", nullptr);
    return number;
  }
  // Not an ordering: with number at 7, comparing A with B and B with A both give 7. A test sets
  // number to the sign it wants the caller to see; the other compare operations work the same way.
  int CompareItemByIP(const CVkDevicePtr& device, const CVkDevicePtr& /*other*/) override {
    Note("CompareItemByIP", device);
    return number;
  }
  int CompareItemByName(const CVkDevicePtr& device, const CVkDevicePtr& /*other*/) override {
    Note("CompareItemByName", device);
    return number;
  }
  int CompareItemByNameAndIP(const CVkDevicePtr& device, const CVkDevicePtr& /*other*/) override {
    Note("CompareItemByNameAndIP", device);
    return number;
  }
  bool IsInsertable(const CVkDevicePtr& device, int /*level*/) override {
    Note("IsInsertable", device);
    return answer;
  }
  // Records the existing item's device, not the new one, and ignores the tree level and the sort
  // settings.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& /*newDevice*/, int /*treeLevel*/,
                         int /*sortType*/, int /*sortOrder*/) override {
    Note("CompareTreeDevItem", existing);
    return number;
  }
  // The same value for any device and level, and the same one GetDeviceItemKey gives: with the
  // default both are 7, so a parent key and an item key cannot be told apart by value.
  uint32_t GetParentItemKey(const CVkDevicePtr& device, int /*treeLevel*/, bool /*flag*/) override {
    Note("GetParentItemKey", device);
    return number;
  }
  uint32_t GetDeviceItemKey() override {
    Note("GetDeviceItemKey", nullptr);
    return number;
  }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override {
    Note("GetDeviceShowName", device);
    return "GetDeviceShowName";
  }
  // The record is never read, so a test may pass null for it.
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* /*record*/) override {
    Note("OnReceivePara", device);
    return answer;
  }
  void OnOpenDevice(const CVkDevicePtr& device) override { Note("OnOpenDevice", device); }
  bool NeedInsertChildItems() override {
    Note("NeedInsertChildItems", nullptr);
    return answer;
  }
  std::string GetAdditionalParentItemName(const CVkDevicePtr& device, int /*first*/, int /*second*/) override {
    Note("GetAdditionalParentItemName", device);
    return "GetAdditionalParentItemName";
  }
  // Leaves groups and ipItem untouched even when it answers true, so the caller must have
  // initialized ipItem before it looks at it.
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& /*groups*/,
                           VK_DEV_PROPERTY_ITEM*& /*ipItem*/) override {
    Note("GetDevPropertyItems", device);
    return answer;
  }
  // Neither changes the device nor keeps the caption or the new value; only the device is
  // recorded.
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& /*caption*/, DeviceTreeItem /*treeItem*/,
                             const CVkDevicePtr& /*groupDevice*/, const std::string& /*newValue*/) override {
    Note("DevPropChangeUIHandle", device);
    return answer;
  }
  // The protocol is taken by value and moved along, so no extra reference to it remains once the
  // call is over.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override {
    return AddDeviceIntoListImpl(device, std::move(protocol));
  }
  void DoPing(const CVkDevicePtr& device) override { Note("DoPing", device); }
  void DoPingFail(const CVkDevicePtr& device) override {
    Note("DoPingFail", device);
    // The qualified name calls the base's version directly. A plain DoPingFail(device) would
    // dispatch back to this override and recurse without end.
    if (useDefaultPingFail) CVkDeviceUIInterface::DoPingFail(device);
  }
  void SendDiscoveryPackge(const CVkDevicePtr& device) override { Note("SendDiscoveryPackge", device); }
  bool OpenNewConsole(const CVkDevicePtr& device) override {
    Note("OpenNewConsole", device);
    return answer;
  }
  bool CanOpenConsole() override {
    Note("CanOpenConsole", nullptr);
    return answer;
  }
  void RequestDownloadSoftware() override { Note("RequestDownloadSoftware", nullptr); }
  // The image file is not opened and the record is not read, so the path need not exist.
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& /*imageFile*/, const FLASH_IMAGE_INFO& /*record*/,
                                     const CVkDevicePtr& device) override {
    Note("RequestDownloadSoftwareDirect", device);
    return answer;
  }
  bool IsDeviceDownloading(int /*port*/, const CVkDevicePtr& device) override {
    Note("IsDeviceDownloading", device);
    return answer;
  }
  // No transfer takes place; this and the three configuration operations after it only record the
  // device and give the set answer.
  bool UploadConfiguration(const CVkDevicePtr& device) override {
    Note("UploadConfiguration", device);
    return answer;
  }
  bool SaveConfigurationToFile(const CVkDevicePtr& device) override {
    Note("SaveConfigurationToFile", device);
    return answer;
  }
  bool LoadConfigurationFromFile(const CVkDevicePtr& device) override {
    Note("LoadConfigurationFromFile", device);
    return answer;
  }
  bool SendConfigurationToController(const CVkDevicePtr& device) override {
    Note("SendConfigurationToController", device);
    return answer;
  }
  bool IsMatchedFileType(const CVkDevicePtr& device, int /*imageType*/, int /*imageKind*/) override {
    Note("IsMatchedFileType", device);
    return answer;
  }
  // Follows answer, not the device: it is true by default even for a FakeDevice without an active
  // member.
  bool HasRedundantControllers(const CVkDevicePtr& device) override {
    Note("HasRedundantControllers", device);
    return answer;
  }

 private:
  // The common path of the recorded operations. The entry is stored before the hook runs, so the
  // hook already finds its own call in Calls().
  void Note(const char* op, const CVkDevicePtr& device) {
    {
      // The lock ends with this block, before onCall. The hook may therefore call Calls(),
      // ClearCalls() or another operation of this object; with the lock still held, each of these
      // would hang.
      std::lock_guard<std::mutex> guard(mutex_);
      calls_.push_back({op, device});
    }
    if (onCall) onCall(op);
  }
  // The order matters to tests of a failing add: the call is recorded first, then throwOnAdd may
  // end it, and only then are the protocol kept and the device appended. After a throw, Calls()
  // shows the attempt while lastProtocol and the registry are as before.
  int AddDeviceIntoListImpl(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
    Note("AddDeviceIntoList", device);
    if (throwOnAdd) throw std::runtime_error("merge failed");
    lastProtocol = std::move(protocol);
    // A null device is recorded but not appended. The result is addResult either way, so it says
    // nothing about whether the registry grew.
    if (appendToRegistry && device) CVkDBHarnwell::GetInstance()->AppendDevice(device);
    return addResult;
  }

  // Mutable so that the const Calls() can lock it.
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

// A manager whose objects are FakeUIInterface objects for the given codes.
// Every device type, for a manager that knows them all.
inline std::vector<uint16_t> AllDeviceTypes() {
  std::vector<uint16_t> t;
  // Last is included. Each code between First and Last is taken, and the 32-bit counter can step
  // past Last even if that were the largest 16-bit code.
  for (int32_t i = DeviceType::First; i <= DeviceType::Last; ++i) t.push_back(static_cast<uint16_t>(i));
  return t;
}

// Owns a manager built from one row per given code. Each row's factory makes a separate
// FakeUIInterface, so calls and answers set for one type do not show up in another's object.
struct FakeManager {
  explicit FakeManager(const std::vector<uint16_t>& types) {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    for (uint16_t type : types) rows.push_back({type, [] { return std::make_unique<FakeUIInterface>(); }});
    manager = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
  }
  // Null when the manager's object for the type is not a FakeUIInterface or there is none, so
  // check it before use for a code that was not given. The manager keeps ownership; the pointer
  // must not be used after this FakeManager is gone.
  FakeUIInterface* Ui(int32_t type) const { return dynamic_cast<FakeUIInterface*>(manager->ForType(type).Get()); }
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager;
};

// Makes the manager the one GetInstance answers with, for one scope.
// Also routes the device and registry code's calls to it.
class ScopedManager {
 public:
  // The manager is installed before the call routing, so a routed call finds it in place.
  explicit ScopedManager(CVkDeviceUIInterfaceManager& manager) {
    CVkDeviceUIInterfaceManager::Install(&manager);
    SetDeviceUiCalls(&calls_);
  }
  ~ScopedManager() {
    // Undone in reverse: the routing stops first, so no device or registry call is routed once the
    // manager has been removed.
    SetDeviceUiCalls(nullptr);
    CVkDeviceUIInterfaceManager::Install(nullptr);
  }
  // A copy's destructor would uninstall the manager while the first scope still counts on it.
  ScopedManager(const ScopedManager&) = delete;
  ScopedManager& operator=(const ScopedManager&) = delete;

 private:
  // Its address is handed to SetDeviceUiCalls, so it must live in the scope object and be
  // unregistered before it is destroyed.
  CUiInterfaceCalls calls_;
};

// Keeps the headless behaviour except for name conflicts, which it stores with the device and the
// name reported. The mutex lets a report from one thread meet a read from another.
class RecordingMainFrame : public HeadlessMainFrameOperations {
 public:
  struct NameConflict {
    CVkDevicePtr device;
    std::string name;
  };
  void ReportNameConflict(const CVkDevicePtr& device, const std::string& name) override {
    std::lock_guard<std::mutex> guard(mutex_);
    conflicts_.push_back({device, name});
  }
  // A copy, so later reports do not change a list the test is already checking.
  std::vector<NameConflict> Conflicts() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return conflicts_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<NameConflict> conflicts_;
};

// Installs the given main-frame operations for one scope. It borrows them: declare the operations
// before the scope, so that they are destroyed after it.
class ScopedMainFrameOperations {
 public:
  explicit ScopedMainFrameOperations(IMainFrameOperations& operations) { SetMainFrameOperations(&operations); }
  ~ScopedMainFrameOperations() { SetMainFrameOperations(nullptr); }
  ScopedMainFrameOperations(const ScopedMainFrameOperations&) = delete;
  ScopedMainFrameOperations& operator=(const ScopedMainFrameOperations&) = delete;
};

// How many devices the registry holds.
inline size_t RegistrySize() { return CVkDBHarnwell::GetInstance()->GetDeviceList().size(); }

// Empties the registry before and after a test and clears its main window.
class RegistryScope {
 public:
  // Devices an earlier test left in the shared registry would otherwise count in RegistrySize()
  // and take part in this test.
  RegistryScope() { CVkDBHarnwell::GetInstance()->Release(); }
  ~RegistryScope() {
    CVkDBHarnwell::GetInstance()->Release();
    // The registry outlives the test, while the window a test sets, such as a recorder's handle,
    // does not; clearing it keeps a later test from posting to a window that is gone.
    CVkDBHarnwell::GetInstance()->SetMainWnd(0);
  }
};

}  // namespace vktest
