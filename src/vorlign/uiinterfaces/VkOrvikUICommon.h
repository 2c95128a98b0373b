#pragma once
// The answers every UI class of the audio routing system reads from its
// table, over either base: CVkDeviceUIInterface for the single devices,
// CVkP2HADeviceUIInterface for the redundant pairs.
#include <algorithm>
#include <string>

#include "vkshared/messages.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/OrvikUiTable.h"
#include "vorlign/uiinterfaces/OrvikUiTools.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

template <class Base>
class TVkOrvikUICommon : public Base {
 public:
  explicit TVkOrvikUICommon(const OrvikUiTable& table) : Base(uialarms::kNetworked), table_(table) {}

  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return table_.alarmTypeName; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override {
    if (table_.discoveryEvent == 0) return {};
    if (eventCode != nullptr) *eventCode = table_.discoveryEvent;
    return Base::EventMessage(table_.discoveryEvent, {});
  }
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr&) override { return KindMessage(vkevent::Connected); }
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr&) override { return KindMessage(vkevent::Disconnected); }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override {
    if (!device) return {};
    return Base::EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
  }
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetAlarmLogName(const CVkDevicePtr& device) override { return device ? device->GetAlias() : ""; }
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override { return device ? device->GetGUID() : ""; }
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override { return device ? device->GetIPAddress() : ""; }

  int GetSingleSaveType() override { return table_.singleSaveType; }
  int GetMultiSaveType() override { return table_.multiSaveType; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override {
    return table_.singleFileByAddress ? COrvikUiTools::SaveFileName(device) : std::string();
  }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device) override {
    return device ? table_.multiFileName : "";
  }
  bool IsDeviceBelongToItem(uint32_t itemKey) override {
    if (!IsGroupItemKey(itemKey)) return true;
    const auto& refused = table_.refusedGroups;
    return std::find(refused.begin(), refused.end(), GroupOfItemKey(itemKey)) == refused.end();
  }
  uint32_t GetDeviceItemKey() override { return table_.itemKey; }
  bool NeedInsertChildItems() override { return table_.insertChildItems; }
  bool OpenNewConsole(const CVkDevicePtr&) override { return table_.openConsole; }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return table_.redundantControllers; }

  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  // Every edit is accepted and nothing done (the matrices rename).
  bool DevPropChangeUIHandle(const CVkDevicePtr&, const std::string&, DeviceTreeItem, const CVkDevicePtr&,
                             const std::string&) override {
    return true;
  }

 protected:
  // --- property pages ---------------------------------------------------------------
  // A new group, already in the array (a failure later keeps it); expanded
  // as the device's properties when fromDevice is set.
  static VK_DEV_PROPERTY_GROUP& AddGroup(VK_DEV_PROPERTY_GROUP_ARRAY& groups, const std::string& title,
                                         const CVkDevicePtr& device, bool fromDevice) {
    auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
    group->title = title;
    group->device = device;
    if (fromDevice) group->expanded = device->IsPropertiesExpanded() ? 1 : 0;
    groups.push_back(std::move(group));
    return *groups.back();
  }
  static VK_DEV_PROPERTY_ITEM* AddText(VK_DEV_PROPERTY_GROUP& group, const std::string& name, const std::string& value,
                                       bool readOnly) {
    VK_DEV_PROPERTY_ITEM item;
    item.name = name;
    item.value = value;
    item.readOnly = readOnly ? 1 : 0;
    return group.AddItem(Base::FinishPropertyItemColors(item));
  }
  // "IP Address": "Base IP" (the IP item; editable by the network rule unless
  // baseReadOnly), "Active IP Address" when given, "Subnet Mask" and
  // "Gateway" by the network rule, and the "Apply" button.
  static void AddNetworkGroup(VK_DEV_PROPERTY_GROUP_ARRAY& groups, const CVkDevicePtr& device,
                              const std::string& baseIp, VK_DEV_PROPERTY_ITEM*& ipItem, bool baseReadOnly,
                              const std::string* activeIp) {
    auto& group = AddGroup(groups, "IP Address", device, false);
    const bool active = device->IsActive();
    auto add = [&group](VK_DEV_PROPERTY_ITEM item) { return group.AddItem(Base::FinishPropertyItemColors(item)); };
    ipItem = baseReadOnly ? AddText(group, "Base IP", baseIp, true)
                          : add(CVkP2HADeviceUIInterface::PairIPItem("Base IP", baseIp, active));
    if (activeIp != nullptr) AddText(group, "Active IP Address", *activeIp, true);
    add(CVkP2HADeviceUIInterface::PairIPItem("Subnet Mask", device->GetSubNet(), active));
    add(CVkP2HADeviceUIInterface::PairIPItem("Gateway", device->GetGateway(), active));
    CVkP2HADeviceUIInterface::AddApplyButton(group);
  }
  // After a rename: the tabs' titles, and the tree text unless it shows the address.
  static void ShowNewName(DeviceTreeItem treeItem, const std::string& showName) {
    MainFrameOperations().FreshDeviceTitle();
    const int sort = CVkWorkSpace::GetInstance()->GetTreeSortType();
    if (sort >= 1 && sort <= 3) MainFrameOperations().SetDeviceTreeItemText(treeItem, showName);
  }

  // --- tree order ----------------------------------------------------------------------
  // Matrices among the other roots: 255 unless the new device has the
  // existing one's type or is a frame (8), system controller pair (6),
  // small-scale system (34) or the other matrix kind; by address at tree
  // level 1, else by the sort type; descending negates, 255 too.
  static int CompareMatrices(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                             int sortOrder, int32_t otherMatrixType) {
    return Base::CompareTreeByAddressOrName(
        existing, newDevice, treeLevel == 1 ? 1 : 0, sortType, sortOrder,
        [otherMatrixType](const CVkDevicePtr& other) -> CVkDevicePtr {
          const int32_t type = other->GetDeviceType();
          return type == 8 || type == 6 || type == 34 || type == otherMatrixType ? other : nullptr;
        });
  }

  // --- I/O boards, framed and standalone ---------------------------------------------------
  // "<alias> Properties": board type, port range and index; no IP item.
  template <class Board>
  static bool BoardProperties(const std::shared_ptr<Board>& board, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                              const char* className) {
    if (!board) return false;
    groups.clear();
    VK_TRY
      auto& group = AddGroup(groups, board->GetAlias() + " Properties", board, true);
      AddText(group, "Sub Type", board->GetBoardTypeName(), true);
      AddText(group, "Board Range", board->GetPortRangeText(), true);
      AddText(group, "Board Index", std::to_string(board->GetBoardNumber() - 1), true);
      return true;
    VK_CATCH_RETURN((std::string(className) + "::GetDevPropertyItems()").c_str(), true)
  }
  // Event vkevent::BoardDownloadComplete with the description; its second placeholder stays "%s"
  // for the alarm pane's download result.
  static std::string BoardDownloadMessage(const CVkDevicePtr& board) {
    if (!board) return {};
    return Base::EventMessage(vkevent::BoardDownloadComplete, {board->GetDescriptionInfo(), "%s"});
  }
  static bool BoardImageFits(const CVkDevicePtr& board, int imageType, int imageKind) {
    return Base::IsMatchedImageType(board, imageType) && (imageKind == 13 || imageKind == 15);
  }
  // Only the revert commands, and only while the device is online.
  static void ControllerMenu(const CVkDevicePtr& device, IVkTreeMenu* menu) {
    if (!device) return;
    COrvikUiTools::SetMenu(menu, {ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE},
                           device->IsActive());
  }

  std::string KindMessage(int code) const {
    if (table_.kindWord == nullptr) return {};
    return Base::EventMessage(code, {table_.kindWord});
  }

  const OrvikUiTable& table_;
};
