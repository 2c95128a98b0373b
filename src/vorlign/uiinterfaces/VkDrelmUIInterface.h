#pragma once
// The panel networks (type 38): their place under "Control Panels", names,
// property groups from their announce record, the name edit (sent to the
// unit), firmware fit, ping failure and re-discovery, and the merge of an
// announced panel network with the one the registry knows by its serial
// text: connected and fetched before it is announced.
//
// AddDeviceIntoList runs on discovery threads, serialised by the object's
// lock (taken before the registry's; neither is held while connecting or
// fetching). DoPingFail and SendDiscoveryPackge run on the ping thread; the
// rest on the user-interface thread.
#include <mutex>

#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkDrelm;

class CVkDrelmUIInterface : public CVkDeviceUIInterface {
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
  uint32_t GetChildFrameIconID() override { return 249; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return false; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  void OnNewDeviceFound(const CVkDevicePtr&) override {}
  // Refreshes the menu tree of the device's open child frame.
  void OnDeviceReconnect(const CVkDevicePtr& device) override;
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
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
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

  // The menu stays as the tree built it.
  void ResetTreeMenuItem(const CVkDevicePtr&, IVkTreeMenu*) override {}
  int GetSingleSaveType() override { return 9; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  int GetMultiSaveType() override { return 10; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_Drelm"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  std::string GetDeviceTypeInfo(const CVkDevicePtr&) override { return {}; }
  int GetItemImage(const CVkDevicePtr&) override { return 12; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 9; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return "Control Panels"; }
  int GetParentItemImage() override { return 12; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10817; }
  uint32_t GetDeviceItemKey() override { return 0x817; }
  // By the tree's sort setting: 0 address, 1 alias, 2 "alias (address)",
  // 3 "address (alias)"; empty for other settings.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return false; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended (connected and fetched, or in IP conflict), 2 merged into the
  // registered one (the announced one is let go), 0 for nothing: then the
  // announced one is not added and its connection is closed.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr& device) override;
  // One inquiry to the device's address.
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
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }

  // --- the panel network's own operations -------------------------------------------
  // A live panel network at the new one's address with another serial text,
  // else a device of another type sharing its address; null for none. The
  // caller holds the registry lock.
  static CVkDevicePtr FindConflictingDevice(const std::shared_ptr<CVkDrelm>& drelm);
  // The registered, not deleted panel network of the serial text (any case).
  static std::shared_ptr<CVkDrelm> GetDrelmByNodeInfo(const std::string& guid);
  // The fetch sequence of a discovered panel network and its wait.
  static bool FetchPanelNetworkData(const std::shared_ptr<CVkDrelm>& drelm);

 private:
  std::mutex lock_;
};
