#pragma once
// The Wen card frames (type 1): tree texts and order, titles, properties and
// their edits, save names, the merge of a rediscovered frame with the frame
// and slots already known, and the start of its cards' parameter alarms
// (judged here, raised by the slots' UI interface).
//
// AddDeviceIntoList and RequestAlarmNotify run on other threads (discovery,
// the alarm pane's device-connect threads); the rest on the user-interface
// thread. The object holds no data.
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

namespace VkAlarm {
class CVkAlarmData;
}
class CVkFrame;
class CVkSlot;

// Payload of UM_DEVICE_REPLACE: the slot a card left and the slot of the card
// that took its place; both the same slot when the same card came back.
struct DeviceReplaceNotice {
  CVkDevicePtr oldDevice;
  CVkDevicePtr newDevice;
};

class CVkFrameUIInterface : public CVkDeviceUIInterface {
 public:
  CVkFrameUIInterface() : CVkDeviceUIInterface(uialarms::kFrame) {}

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  void ViewDisconnect(const CVkDevicePtr& device) override;
  void DisconnectDevice(const CVkDevicePtr& device) override;
  void ConnectDevice(const CVkDevicePtr& device) override;
  void ViewConnect(const CVkDevicePtr& device) override;
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr& device) override;
  bool ViewClose(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override { return device; }
  uint32_t GetChildFrameIconID() override { return 129; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  // Each slot's child frame is marked connected, disconnected or destroyed.
  void OnNewDeviceFound(const CVkDevicePtr& device) override;
  void OnDeviceReconnect(const CVkDevicePtr&) override {}
  void OnDeviceDisconnect(const CVkDevicePtr& device) override;
  void DeleteDeviceUIHandle(const CVkDevicePtr& device) override;
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                       bool flag) override;

  // Starts the reports and alarms of the controller card (slots ready) or
  // of every online card, when the frame is online.
  void RequestAlarmNotify(const CVkDevicePtr& device, int judge) override;
  int AlarmRefreshUIHandle(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return 0; }
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device, const std::string* savedCardType) override;
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override {}
  bool ReservedTypeFlag() override { return false; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 3; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 4; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_Frame"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return true; }
  bool IsBatchConfigSupported() override { return true; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr&) override { return {}; }
  int GetItemImage(const CVkDevicePtr& device) override;
  int GetItemSelectedImage(const CVkDevicePtr& device) override;
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return "Harnwell Frames"; }
  int GetParentItemImage() override { return 3; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int level) override { return level != 1; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10000; }
  uint32_t GetDeviceItemKey() override { return 0; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return true; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 for a new frame, 2 when it was merged into a known one, 0 for nothing
  // (no frame, no main frame, an exception). The discovered frame, its slots
  // and an unused protocol are let go after a merge.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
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

  // --- the frame's own operations -------------------------------------------------
  // False for the controller-card versions that cannot change their address.
  static bool IsIPSettingsEditable(const CVkFrame& frame);
  static bool IsSameFrameController(const std::shared_ptr<CVkFrame>& known, const std::shared_ptr<CVkFrame>& found);
  static bool HasTooManyDifferentBoards(const std::shared_ptr<CVkFrame>& known, const std::shared_ptr<CVkFrame>& found);
  static bool IsSameFrame(const CVkDevicePtr& known, const std::shared_ptr<CVkFrame>& found);
  // The caller holds the registry lock.
  static std::shared_ptr<CVkFrame> FindKnownFrame(const std::shared_ptr<CVkFrame>& found);
  static CVkDevicePtr GetIPConflictDevice(const std::shared_ptr<CVkFrame>& found);
  static void LoadFrameDescriptionPanes(CVkFrame& frame);
  void SetSlotAlarmNotify(const std::shared_ptr<CVkFrame>& frame, const std::shared_ptr<CVkSlot>& slot, bool enable);
  void JudgeSlotParaValue(const std::shared_ptr<CVkFrame>& frame, const std::shared_ptr<CVkSlot>& slot,
                          const VkAlarm::CVkAlarmData& definition, const std::string& value);

 private:
  int MergeKnownFrame(platform::HWND mainFrame, const std::shared_ptr<CVkFrame>& known,
                      const std::shared_ptr<CVkFrame>& found, std::shared_ptr<VkProtocol::CVkProtocol> protocol,
                      const CVkDevicePtr& conflict, bool inLocalSubnet);
};
