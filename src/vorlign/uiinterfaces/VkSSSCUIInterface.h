#pragma once
// The small-scale system chassis (type 34): one unit holding a system-
// controller pair and its I/O boards. Its titles, tree place and order,
// properties, name edit, alarm texts, ping failure and re-discovery, and the
// merge of an announced chassis with the one the registry knows. The pair
// itself answers through the system-controller pair's UI object.
//
// AddDeviceIntoList runs on discovery threads, DoPingFail and
// SendDiscoveryPackge on the ping thread; the rest on the user-interface
// thread. The object holds no data.
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkHASystemcontroller;
class CVkSSSC;
class CVkSystemController;

class CVkSSSCUIInterface : public CVkDeviceUIInterface {
 public:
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
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override { return device; }
  uint32_t GetChildFrameIconID() override { return 245; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  void OnNewDeviceFound(const CVkDevicePtr&) override {}
  void OnDeviceReconnect(const CVkDevicePtr&) override {}
  void OnDeviceDisconnect(const CVkDevicePtr&) override {}
  void DeleteDeviceUIHandle(const CVkDevicePtr&) override {}
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr&, const std::string&, const std::string&, bool) override {}
  void RequestAlarmNotify(const CVkDevicePtr&, int) override {}

  int AlarmRefreshUIHandle(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return 0; }
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_SSSC"; }
  bool NeedIPChangedAlarm() override { return true; }
  bool NeedDiscoveredByOtherAlarm() override { return true; }
  bool NeedIPConflictAlarm() override { return true; }
  bool NeedNameConflictAlarm() override { return true; }
  bool NeedDisconnectAlarm(const CVkDevicePtr&) override { return true; }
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
  void ClearAlarmParaMap() override {}
  bool ReservedTypeFlag() override { return true; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 12; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 13; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_SSSC"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  std::string GetDeviceTypeInfo(const CVkDevicePtr&) override { return "Small Scale Systems"; }
  int GetItemImage(const CVkDevicePtr&) override { return 23; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return "Routers"; }
  int GetParentItemImage() override { return 23; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10200; }
  uint32_t GetDeviceItemKey() override { return 0x811; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return true; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended, 2 merged into the registered chassis, 0 for nothing (no
  // pair, no main frame, an exception). The protocol argument is not used.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;

  bool OpenNewConsole(const CVkDevicePtr&) override { return true; }
  bool CanOpenConsole() override { return true; }
  void RequestDownloadSoftware() override {}
  bool RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                     const CVkDevicePtr&) override {
    return true;
  }
  bool IsDeviceDownloading(int, const CVkDevicePtr&) override { return false; }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  bool IsMatchedFileType(const CVkDevicePtr&, int, int) override { return false; }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }

  // --- the chassis's own operations ---------------------------------------------------
  // The model named by the pair's entity type and sub type; empty without a pair.
  static std::string GetModelDescription(const CVkDevicePtr& device);
  // The alias, or the model description when there is none.
  static std::string GetChassisName(const CVkDevicePtr& device);
  static std::shared_ptr<CVkSystemController> CreateSystemController();
  // A registered chassis's pair one of whose controllers another unit
  // answers for, else a device of another type at one of the chassis's
  // addresses; null for none. The caller holds the registry lock.
  static CVkDevicePtr FindConflictingChassis(const std::shared_ptr<CVkSSSC>& chassis);
  // The registered chassis of the same unit, by base address or MAC.
  static std::shared_ptr<CVkSSSC> GetSSSCByNodeInfo(const std::shared_ptr<CVkSSSC>& chassis);
  // Whether a name is refused for its length (63 characters at most): the
  // refusal text is shown then.
  static bool IsNameTooLong(const std::string& name, const std::string& refusal);
};
