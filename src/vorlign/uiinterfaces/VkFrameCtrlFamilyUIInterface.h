#pragma once
// What the UI objects of a matrix frame's frame controllers, card containers
// and cards share. They come into being with their frame, so they mostly
// give texts, tree placement, alarm wording and read-only properties, and
// answer no, or do nothing, for commands. Each kind's words, event codes,
// keys and images are a table; the card rules are the defaults that the
// controller and the container replace where they differ.
//
// Stateless; the user-interface thread.
#include <string>
#include <utility>
#include <vector>

#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkFrameControllerSubBoard;

struct FrameCtrlUiTable {
  const char* className = "";   // for the exception report
  std::string word;             // "Input": "MenuTree - Input%d", "%s - Input[%d]", "%s_Input_%d"
  std::string typeName;         // the menu tree's type name
  int discoveryEvent = 0;       // 0: no discovery text
  std::string connectWord;      // empty: no connect texts
  bool fpgaText = false;        // the download-complete text
  bool revertCommands = false;  // enables the revert commands while active
  std::string multiSaveName;
  std::vector<uint16_t> refusedGroupKeys;  // low 16 bits of the group keys not shown under
  std::string typeInfo;
  int images[3] = {17, 18, 17};  // item, selected, parent
  uint32_t parentItemKey = 0x10403;
  uint32_t deviceItemKey = 0;
  bool insertChildItems = false;
  bool openConsole = true;
  bool matchFirmwareKind = false;
  std::string groupTitle;
  std::string ipItemName;  // the item handed back as the IP item
};

class CVkFrameCtrlFamilyUIInterface : public CVkDeviceUIInterface {
 public:
  explicit CVkFrameCtrlFamilyUIInterface(FrameCtrlUiTable table)
      : CVkDeviceUIInterface(uialarms::kNetworked), table_(std::move(table)) {}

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
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  // Input and output cards: the download-complete text with the card's
  // description and a "%s" left for the alarm pane's result.
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) override;
  void ClearAlarmParaMap() override {}
  bool ReservedTypeFlag() override { return true; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 11; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  int GetMultiSaveType() override { return -1; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return table_.multiSaveName; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  std::string GetDeviceTypeInfo(const CVkDevicePtr&) override { return table_.typeInfo; }
  int GetItemImage(const CVkDevicePtr&) override { return table_.images[0]; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return table_.images[1]; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return {}; }
  int GetParentItemImage() override { return table_.images[2]; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  // Cards by alias, ignoring case; the controller and the container have their own rule.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return table_.parentItemKey; }
  uint32_t GetDeviceItemKey() override { return table_.deviceItemKey; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return table_.insertChildItems; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  // One read-only group of the kind's rows.
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // Every edit is accepted: nothing is editable.
  bool DevPropChangeUIHandle(const CVkDevicePtr&, const std::string&, DeviceTreeItem, const CVkDevicePtr&,
                             const std::string&) override {
    return true;
  }

  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr&) override {}
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}
  bool OpenNewConsole(const CVkDevicePtr&) override { return table_.openConsole; }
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

 protected:
  using PropertyRows = std::vector<std::pair<std::string, std::string>>;
  // The group's title and rows of a device that is there.
  virtual std::string GroupTitle(const CVkDevicePtr&) { return table_.groupTitle; }
  virtual PropertyRows Rows(const CVkDevicePtr& device) = 0;
  // The show name of the device's parent (the manager's); empty without parent.
  static std::string ParentShowName(const CVkDevicePtr& device);
  // "%d" of an unsigned 16-bit value.
  static std::string Number(int value) { return std::to_string(value); }
  // Exception-safe: a comparison under the class's trace name.
  int GuardedCompare(const std::function<int()>& compare) const;

  const FrameCtrlUiTable table_;
};
