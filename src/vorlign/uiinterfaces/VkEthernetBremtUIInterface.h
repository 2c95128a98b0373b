#pragma once
// The Bremt converter boxes on Ethernet (Dorrin 5, Palvey 20): tree texts and
// order, titles, properties and the Name edit, save names, firmware fit, the
// console download, ping handling, the parameter alarms of the box and the
// merge of a discovered box into its redundant pair. A pair (21, 22) is served
// through its active member, so every operation gets a box.
//
// The download request and the pair merge block their thread (the box's TCP
// connection, the restart pings, the modal dialog). AddDeviceIntoList runs on
// discovery threads, DoPingFail on the ping thread, RequestAlarmNotify on the
// alarm pane's threads; the rest on the user-interface thread.
#include <chrono>
#include <functional>

#include "vorlign/uiinterfaces/AlarmRepeatFilter.h"
#include "vorlign/uiinterfaces/BremtDownloadSlot.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

namespace VkAlarm {
class CVkAlarmData;
}
class CVkEthernetBremtDevice;
class CVkHABremtDevice;

// What tells the two models apart.
struct EthernetBremtModel {
  int32_t boxType = 0;
  int32_t pairType = 0;
  const char* model = "";  // "Dorrin" or "Palvey"
  const char* parentItemName = "";
  uint32_t parentItemKey = 0;
  uint32_t deviceItemKey = 0;
  int singleSaveType = 0;
  int multiSaveType = 0;
  const char* multiSaveName = "";
  const char* propertiesTitle = "";
  int32_t discoveryEvent = 0;
  bool palvey = false;
};

class CVkEthernetBremtUIInterface : public CVkDeviceUIInterface {
 public:
  using Pinger = std::function<bool(const std::string& host)>;
  using Pause = std::function<void(std::chrono::milliseconds)>;
  using DiscoveryReset = std::function<void(const CVkDevicePtr&)>;

  explicit CVkEthernetBremtUIInterface(const EthernetBremtModel& model);

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 249; }
  // Drops the second connection that OnOpenDevice opened.
  void OnMenuViewDestroy(const CVkDevicePtr& device) override;
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  void OnNewDeviceFound(const CVkDevicePtr&) override {}
  void OnDeviceReconnect(const CVkDevicePtr& device) override;
  void OnDeviceDisconnect(const CVkDevicePtr&) override {}
  void DeleteDeviceUIHandle(const CVkDevicePtr&) override {}
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                       bool flag) override;

  void RequestAlarmNotify(const CVkDevicePtr& device, int judge) override;
  int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  bool NeedIPChangedAlarm() override { return true; }
  bool NeedDiscoveredByOtherAlarm() override { return true; }
  bool NeedIPConflictAlarm() override { return true; }
  bool NeedNameConflictAlarm() override { return true; }
  bool NeedDisconnectAlarm(const CVkDevicePtr& device) override;
  bool NeedOfflineAlarm() override { return false; }
  bool NeedInsertAlarm() override { return false; }
  bool NeedReplaceSameAlarm() override { return false; }
  bool NeedReplaceUnSameAlarm() override { return false; }
  bool NeedLoadParaFailedAlarm() override { return true; }
  bool NeedDiscoveryAlarm() override { return true; }
  bool NeedConnectAlarm() override { return true; }
  bool NeedLoadAutoRestoreFailedAlarm() override { return false; }
  bool NeedAutoRestoreFailedAlarm() override { return false; }
  bool NeedAutoRestoreStartedAlarm() override { return false; }
  bool NeedAutoRestoreFinishedAlarm() override { return false; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override { alarms_.Clear(); }
  bool ReservedTypeFlag() override { return true; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return model_.singleSaveType; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return model_.multiSaveType; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return model_.multiSaveName; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) override;
  bool IsBatchConfigSupported() override { return true; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 8; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 9; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return model_.parentItemName; }
  int GetParentItemImage() override { return 8; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return model_.parentItemKey; }
  uint32_t GetDeviceItemKey() override { return model_.deviceItemKey; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  // Opens the box's second connection for its view.
  void OnOpenDevice(const CVkDevicePtr& device) override;
  bool NeedInsertChildItems() override { return false; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 added (as a member or a new pair), 2 merged into a known member, 0
  // nothing (null box, no main frame, an IP conflict, an exception).
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;

  bool OpenNewConsole(const CVkDevicePtr&) override { return true; }
  bool CanOpenConsole() override { return !download_.IsRunning(); }
  void RequestDownloadSoftware() override {}
  // The console download: the command on the monitoring connection, the
  // restart wait, then the dialog on a new connection. The dialog's result, 0
  // when the box cannot be reached or no dialog can be shown.
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                     const CVkDevicePtr& device) override;
  bool IsDeviceDownloading(int port, const CVkDevicePtr& device) override;
  platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr&) override { return download_.WindowFor(port); }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageKind, int imageType) override;
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }

  // --- added operations ------------------------------------------------------------
  virtual std::string GetPropertiesTitle() { return model_.propertiesTitle; }
  // The tab titles, the tree item and the properties pane's name; 0 done, 1
  // nothing to do, E_FAIL after an exception.
  int RefreshTreeName(const CVkDevicePtr& device);
  static std::string BoxTypeCodeToName(const std::string& typeCode);
  void SetSlotAlarmNotify(const CVkDevicePtr& device, bool enable);
  void JudgeAlarmParaValue(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition,
                           const std::string& value);
  void UpdateAlarmParaMap(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition);
  // The device that uses the box's address, other than its own pair; null when none.
  CVkDevicePtr GetIPConflictDevice(const CVkDevicePtr& device);

  // --- seams for tests -----------------------------------------------------------------
  void SetAlarmClock(CAlarmRepeatFilter::Clock clock) { alarms_.SetClock(std::move(clock)); }
  // Null restores the ICMP echo (TTL 10, 2,000 ms, 32 bytes) and the sleep.
  void SetRestartWait(Pinger pinger, Pause pause);
  void SetConsolePort(int32_t port) { consolePort_ = port; }
  void SetDiscoveryReset(DiscoveryReset reset);

  static constexpr int32_t kConsolePort = 18002;

 protected:
  const EthernetBremtModel model_;

 private:
  bool ConnectCheck(const std::shared_ptr<CVkEthernetBremtDevice>& member, bool compareSerial);
  void TakeOver(const std::shared_ptr<CVkEthernetBremtDevice>& member,
                const std::shared_ptr<CVkEthernetBremtDevice>& found, std::shared_ptr<VkProtocol::CVkProtocol> protocol,
                bool fieldByField);
  void UpdateInVirtualMode(platform::HWND mainFrame, const std::shared_ptr<CVkEthernetBremtDevice>& member,
                           const std::shared_ptr<CVkEthernetBremtDevice>& found);
  void BringPairOnline(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                       const std::shared_ptr<CVkEthernetBremtDevice>& from, bool restore);
  void ApplySubnetRule(platform::HWND mainFrame, const std::shared_ptr<CVkEthernetBremtDevice>& box, bool inLocalSubnet,
                       bool testMark);
  int MergeActive(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                  const std::shared_ptr<CVkEthernetBremtDevice>& member,
                  const std::shared_ptr<CVkEthernetBremtDevice>& found,
                  std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet);
  int MergeStandby(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                   const std::shared_ptr<CVkEthernetBremtDevice>& member,
                   const std::shared_ptr<CVkEthernetBremtDevice>& found,
                   std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet);
  int AddMember(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair,
                const std::shared_ptr<CVkEthernetBremtDevice>& found,
                std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  int AddPair(platform::HWND mainFrame, const std::shared_ptr<CVkEthernetBremtDevice>& found,
              std::shared_ptr<VkProtocol::CVkProtocol> protocol, bool inLocalSubnet);
  int RunConsoleDownload(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                         const std::shared_ptr<CVkEthernetBremtDevice>& box);

  CBremtDownloadSlot download_;
  CAlarmRepeatFilter alarms_;
  Pinger pinger_;
  Pause pause_;
  DiscoveryReset resetDiscovery_;
  int32_t consolePort_ = kConsolePort;
};
