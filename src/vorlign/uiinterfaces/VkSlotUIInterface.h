#pragma once
// The cards in the slots of a Wen card frame (type 2): their tree texts,
// grouping and order, properties and rename (through the frame, which speaks
// for its slots), save names, menus, and the parameter alarms of the card.
// The slot that holds the frame-controller card is shown like the frame.
//
// The object keeps the last alarm raised per slot (repeat filter); the rest
// runs on the user-interface thread, UpdateSlotParaAlarm also on the alarm
// pane's device-connect threads.
#include "vorlign/uiinterfaces/AlarmRepeatFilter.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

namespace VkAlarm {
class CVkAlarmData;
}
class CVkFrame;
class CVkSlot;

class CVkSlotUIInterface : public CVkDeviceUIInterface {
 public:
  CVkSlotUIInterface() : CVkDeviceUIInterface(uialarms::kSlot) {}

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  void ViewDisconnect(const CVkDevicePtr& device) override;
  void DisconnectDevice(const CVkDevicePtr& device) override;
  void ConnectDevice(const CVkDevicePtr& device) override;
  void ViewConnect(const CVkDevicePtr& device) override;
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override;
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 129; }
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
  void OnBoardOffLine(const CVkDevicePtr& device) override;
  void OnDeviceNameChanged(const CVkDevicePtr& device) override;
  void SameDevReplaceUIHandle(const CVkDevicePtr& device) override;
  void UnSameDevReplaceUIHandle(const CVkDevicePtr& device) override;
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                       bool flag) override;

  void RequestAlarmNotify(const CVkDevicePtr&, int) override {}
  int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDiscoveryDevAlarmMsg(int*) override { return {}; }
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device, const std::string* savedCardType) override;
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr& newDevice, const CVkDevicePtr& replacedDevice) override;
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override;
  bool ReservedTypeFlag() override { return false; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 1; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 2; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return true; }
  bool IsBatchConfigSupported() override { return true; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 0; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 4; }
  bool NeedBoldItem() override { return true; }
  std::string GetParentItemName() override { return "Boards"; }
  int GetParentItemImage() override { return 0; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return 0; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return 0; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr& device, int level) override;
  // The descending flag is not used.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr& device, int treeLevel, bool flag) override;
  uint32_t GetDeviceItemKey() override { return 48; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return true; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // Refused offline, before any prompt. The alias changes when the card
  // reports the new name back.
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr& device) override { CVkDeviceUIInterface::DoPingFail(device); }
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
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int) override {
    return IsMatchedImageType(device, imageType);
  }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }

  // --- the slot's own operations ------------------------------------------------
  // The tree and properties texts after an alias change: 0 when done, 1 when
  // the slot, the main frame or its device view pane is missing, E_FAIL after
  // a reported exception.
  int RefreshSlotTreeName(const CVkDevicePtr& device);
  // With enable, turns the card's reports on and judges the current values;
  // without, turns them off. Nothing for a slot that is offline or has no
  // description pane.
  void SetSlotAlarmNotify(const CVkDevicePtr& device, const std::shared_ptr<CVkFrame>& frame, bool enable);
  void JudgeSlotParaValue(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition,
                          const std::string& value);
  // Raises the definition's alarm for the slot unless it was raised within
  // 5 seconds; the frame is the alarm's device for the frame-controller card.
  void UpdateSlotParaAlarm(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition);

 private:
  CAlarmRepeatFilter alarms_;
};
