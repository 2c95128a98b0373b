/*
 * Answers the user interface's questions about a system controller: alarm and log texts, menu
 * state, place and label in the tree, and the property group. Nothing is stored here between
 * calls. Methods that need controller data cast the device handle first and fall back to an empty
 * text or a default when the cast fails. The view and the type text come from the parent device,
 * while the position and the active or standby state come from the controller itself.
 */
#include "vorlign/uiinterfaces/VkSystemCtrlUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

namespace {}  // namespace

CVkDevicePtr CVkSystemCtrlUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  return device ? device->GetParent() : nullptr;
}

// Joins the pair's alias and the controller's position with an underscore: alias "Core" at
// position text "Primary" gives "Core_Primary". Without a pair the alias part is empty and the
// text starts with the underscore.
std::string CVkSystemCtrlUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkSystemController>(device);
  if (!controller) return {};
  CVkDevicePtr pair = controller->GetPairDevice();
  return (pair ? pair->GetAlias() : std::string()) + "_" + controller->GetPositionText();
}

std::string CVkSystemCtrlUIInterface::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return device ? device->GetGUID() : std::string();
}

std::string CVkSystemCtrlUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

std::string CVkSystemCtrlUIInterface::GetDiscoveryDevAlarmMsg(int* eventCode) {
  if (eventCode != nullptr) *eventCode = vkevent::SystemControllerDiscovered;
  return EventMessage(vkevent::SystemControllerDiscovered, {});
}

std::string CVkSystemCtrlUIInterface::GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) {
  if (!device) return {};
  return EventMessage(vkevent::NoConfigurationFile, {device->GetBDXType()});
}

std::string CVkSystemCtrlUIInterface::GetDevConnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Connected, {"System Controller"});
}

std::string CVkSystemCtrlUIInterface::GetDevDisconnectAlarmMsg(const CVkDevicePtr&) {
  return EventMessage(vkevent::Disconnected, {"System Controller"});
}

void CVkSystemCtrlUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  if (device->IsActive()) {
    menu->EnableMenuItem(ID_BOARD_REVERT_DOWNLOAD, true);
    menu->EnableMenuItem(ID_BOARD_REVERT_LAST_UPDATE, true);
  } else {
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  }
  // Delete is switched off whether or not the device is active. The auto-restore entry needs both
  // an active device and IsAutoRestore, so the test below also serves the active branch, which did
  // not touch that entry.
  menu->EnableMenuItem(ID_BOARD_DELETE, false);
  if (!device->IsAutoRestore()) menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}

std::string CVkSystemCtrlUIInterface::GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) {
  return CVkHASystemCtrlUIInterface::SaveRestoreFileName(device);
}

bool CVkSystemCtrlUIInterface::IsDeviceBelongToItem(uint32_t itemKey) {
  // A controller is kept out of the items with these keys; a key outside the list, such as
  // 0x10200, gives true.
  return itemKey != 0x10000 && itemKey != 0x10030 && itemKey != 0x10070 && itemKey != 0x10151 && itemKey != 0x10401;
}

std::string CVkSystemCtrlUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  CVkDevicePtr parent = device ? device->GetParent() : nullptr;
  return parent ? UIInterfaces().For(parent).Call(&CVkDeviceUIInterface::GetDeviceShowName) : std::string();
}

// Orders a new controller against an existing one of the same type. An existing primary gives 0
// whatever the sort order; otherwise sortOrder 1 gives -1 and other values give 1. Differing
// types, a null device or an exception leave the order undecided.
int CVkSystemCtrlUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int, int,
                                                 int sortOrder) {
  VK_TRY
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    auto controller = std::dynamic_pointer_cast<CVkP2Controller>(existing);
    if (controller && controller->IsPrimaryController()) return 0;
    return sortOrder == 1 ? -1 : 1;
  VK_CATCH_RETURN("CVkSystemCtrlUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

std::string CVkSystemCtrlUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkP2Controller>(device);
  if (!controller) return {};
  const char* state = "None";
  // The role is asked for once the controller is active; an inactive one stays "None" in either
  // role. An active standby at position text "Redundant" reads "Redundant - Standby".
  if (controller->IsActive()) state = controller->IsActiveController() ? "Active" : "Standby";
  return controller->GetPositionText() + " - " + state;
}

bool CVkSystemCtrlUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                   VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto controller = std::dynamic_pointer_cast<CVkSystemController>(device);
  // The caller's groups and ipItem keep their old contents when the device is no system
  // controller.
  if (!controller) return false;
  groups.clear();
  ipItem = nullptr;
  auto group = std::make_unique<VK_DEV_PROPERTY_GROUP>();
  group->title = "System Controller Properties";
  group->device = controller;
  auto add = [&group](const std::string& name, const std::string& value) {
    VK_DEV_PROPERTY_ITEM item = PropertyTextItem(name, value);
    return group->AddItem(FinishPropertyItemColors(item));
  };
  const int entityType = controller->GetP2EntityType();
  add("Type", CVkDBHarnwell::GetEntityClassDescription(entityType));
  add("Sub Type", CVkDBHarnwell::GetEntitySubTypeDescription(entityType, controller->GetP2EntitySubtype()));
  add("Primary Serial Number", controller->GetSerialNumber());
  // ipItem is a plain pointer into the group. The group object lives on the heap, so moving its
  // unique_ptr into groups below does not relocate it.
  ipItem = add("IP", controller->GetIPAddress());
  add("Max Level Number", std::to_string(controller->GetMaxLevelNumber()));
  add("Max Source Number", std::to_string(controller->GetMaxSourceNumber()));
  add("Max Destination Number", std::to_string(controller->GetMaxDestinationNumber()));
  add("Max Panel Number", std::to_string(controller->GetMaxPanelNumber()));
  group->expanded = controller->IsPropertiesExpanded() ? 1 : 0;
  groups.push_back(std::move(group));
  return true;
}

bool CVkSystemCtrlUIInterface::CanRefreshView(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkSystemController>(device);
  // A device of another type may be refreshed; a controller may not while its configuration is
  // uploading.
  return !controller || controller->IsUploadingConfigure() == 0;
}
