/*
 * Presents the individual frame controllers of a redundant pair. It shares the table-driven family
 * base class with the cards but replaces the card rules for names, addresses and order, because a
 * controller is known by its position in the pair and not by a board number. The view belongs to
 * the controller's parent, while the show name tells the position and the current role. Rows
 * supplies the properties, among them the address that the base hands back as the IP item.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace framectrlui {

FrameCtrlUiTable Table() {
  FrameCtrlUiTable t;
  t.className = "CVkFrameCtrlUIInterface";
  t.discoveryEvent = vkevent::SystemControllerDiscovered;
  t.connectWord = "Frame Controller";
  t.revertCommands = true;
  t.multiSaveName = "Save_Multiple_FrameCtrl";
  t.refusedGroupKeys = {1025};
  t.images[0] = 19, t.images[1] = 20, t.images[2] = 19;
  t.parentItemKey = 0x401;
  t.deviceItemKey = 1026;
  t.groupTitle = "Frame Controller Properties";
  // Must match the name of the address row in Rows, or GetDevPropertyItems hands back no IP item.
  t.ipItemName = "IP";
  return t;
}

}  // namespace framectrlui

CVkFrameCtrlUIInterface::CVkFrameCtrlUIInterface() : CVkFrameCtrlFamilyUIInterface(framectrlui::Table()) {}

CVkDevicePtr CVkFrameCtrlUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  return device ? device->GetParent() : nullptr;
}

std::string CVkFrameCtrlUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkFrameController>(device);
  CVkDevicePtr pair = controller ? controller->GetPairDevice() : nullptr;
  // Also covers a failed cast, since pair is then null too, so controller can be used below.
  if (!pair) return {};
  return pair->GetAlias() + "_" + controller->GetPositionText();
}

std::string CVkFrameCtrlUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  // The plain address, without the word and board number that the base adds for cards.
  return device ? device->GetIPAddress() : std::string();
}

int CVkFrameCtrlUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int, int,
                                                int sortOrder) {
  return GuardedCompare([&] {
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    auto known = std::dynamic_pointer_cast<CVkFrameController>(existing);
    // Depends on the existing controller alone: 0 if it is primary, otherwise 1, or -1 when
    // sortOrder is 1. The role of newDevice is not looked at, just its type.
    const int result = known && known->IsPrimaryController() ? 0 : 1;
    return sortOrder == 1 ? -result : result;
  });
}

std::string CVkFrameCtrlUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkFrameController>(device);
  if (!controller) return {};
  // Inactivity is tested first, so a controller that is not active shows "None" whatever its role.
  const char* state = !controller->IsActive() ? "None" : controller->IsActiveController() ? "Active" : "Standby";
  return controller->GetPositionText() + " - " + state;
}

CVkFrameCtrlFamilyUIInterface::PropertyRows CVkFrameCtrlUIInterface::Rows(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkFrameController>(device);
  if (!controller) return {};
  // Read once because the sub type is looked up under its entity type, so both descriptions rest
  // on the same value.
  const int entityType = controller->GetP2EntityType();
  return {
      {"Type", CVkDBHarnwell::GetEntityClassDescription(entityType)},
      {"Sub Type", CVkDBHarnwell::GetEntitySubTypeDescription(entityType, controller->GetP2EntitySubtype())},
      {"Primary Serial Number", controller->GetSerialNumber()},
      {"IP", controller->GetIPAddress()},
      {"Support Redundant Matrix", controller->IsSupportRedundantMatrix() ? "True" : "False"},
      {"Strobe", Number(controller->GetStrobe())},
      {"Input Offset", Number(controller->GetInputOffset())},
      {"Output Offset", Number(controller->GetOutputOffset())},
  };
}
