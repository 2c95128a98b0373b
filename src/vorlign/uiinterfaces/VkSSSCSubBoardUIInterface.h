#pragma once
// The I/O boards of a small-scale chassis (type 37): titled by their
// chassis, named by their port range, ordered among their sisters, with
// their type and range as properties and the firmware images that fit them.
// A board is never merged or pinged on its own. The object holds no data;
// every operation runs on the user-interface thread.
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkSSSC;

class CVkSSSCSubBoardUIInterface : public CVkDeviceUIInterface {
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
  // The chassis's alias.
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_SSSC_Sub_Board"; }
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
  // Empty; the code is not written.
  std::string GetDiscoveryDevAlarmMsg(int*) override { return {}; }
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
  int GetSingleSaveType() override { return 32; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 31; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override {
    return "Save_Multiple_SSSCSubBoard";
  }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  // The chassis's show name.
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 23; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return {}; }
  int GetParentItemImage() override { return 23; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10200; }
  uint32_t GetDeviceItemKey() override { return 0x816; }
  // "I/O Board" and the board's port range from its chassis's records.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return false; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // Every edit is accepted and nothing changes.
  bool DevPropChangeUIHandle(const CVkDevicePtr&, const std::string&, DeviceTreeItem, const CVkDevicePtr&,
                             const std::string&) override {
    return true;
  }

  // A board is never added on its own.
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr&) override {}
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}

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
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }

 private:
  static std::shared_ptr<CVkSSSC> ChassisOf(const CVkDevicePtr& board);
};
