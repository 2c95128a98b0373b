/*
 * Shows a frame's controllers by position and state, puts the primary first and limits the images
 * each type takes. The show name, log name and property page cast the device to CVkP2Controller;
 * the cast of a null or foreign device gives null, so one test covers both. The view is the
 * parent's, and the log name starts with the pair's alias.
 */
#include "vorlign/uiinterfaces/VkOrvikZarnUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace orvikzarnui {

// A kind word and a discovery event are set here, so controllers get discovery, connect and
// disconnect messages where the board group gives empty text.
const OrvikUiTable kTable{"CVkOrvikZarnUIInterface",
                          21,
                          13,
                          "",
                          1540,
                          1541,
                          false,
                          false,
                          true,
                          16,
                          17,
                          "_Zarn",
                          "Frame Controller",
                          vkevent::SystemControllerDiscovered,
                          {1540},
                          true,
                          "Save_Multiple_Zarn"};

}  // namespace orvikzarnui

CVkOrvikZarnUIInterface::CVkOrvikZarnUIInterface() : CVkOrvikUIInterface(orvikzarnui::kTable) {}

CVkDevicePtr CVkOrvikZarnUIInterface::GetViewDevice(const CVkDevicePtr& device) {
  return device ? device->GetParent() : nullptr;
}

std::string CVkOrvikZarnUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkP2Controller>(device);
  if (!controller) return {};
  // Activity is tested first: an offline controller reads "None" even if IsActiveController would
  // still say true.
  const char* state = !controller->IsActive() ? "None" : (controller->IsActiveController() ? "Active" : "Standby");
  return controller->GetPositionText() + " - " + state;
}

int CVkOrvikZarnUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int, int,
                                                int sortOrder) {
  VK_TRY
    if (!existing || !newDevice || existing->GetDeviceType() != newDevice->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    auto known = std::dynamic_pointer_cast<CVkP2Controller>(existing);
    // Only the existing item's position is read, not the new device's. A redundant one gives 1,
    // which descending order turns into -1, while a primary's 0 is the same either way.
    const int result = known && known->IsPrimaryController() ? 0 : 1;
    return COrvikUiTools::Directed(result, sortOrder);
  VK_CATCH_RETURN((std::string(table_.className) + "::CompareTreeDevItem()").c_str(), UI_COMPARE_UNDECIDED)
}

void CVkOrvikZarnUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  ControllerMenu(device, menu);
}

std::string CVkOrvikZarnUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  auto controller = std::dynamic_pointer_cast<CVkP2Controller>(device);
  if (!controller) return {};
  CVkDevicePtr pair = controller->GetPairDevice();
  // With no pair the alias part is empty but the underscore stays, giving "_Primary".
  return (pair ? pair->GetAlias() : std::string()) + "_" + controller->GetPositionText();
}

// Dereferences the device unchecked, so callers must rule out null first, as GetDevPropertyItems
// does with its cast.
std::string CVkOrvikZarnUIInterface::GroupTitle(const CVkDevicePtr& device) const {
  return device->GetDeviceType() == DeviceType::OrvikSaltor1500 ? "Saltor1500 Properties" : "Zarn Properties";
}

bool CVkOrvikZarnUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                  VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto controller = std::dynamic_pointer_cast<CVkP2Controller>(device);
  // A failed cast returns before the clear, so the caller's groups and ipItem stay as they were.
  if (!controller) return false;
  groups.clear();
  auto& group = AddGroup(groups, GroupTitle(device), controller, false);
  const int entityType = controller->GetP2EntityType();
  AddText(group, "Type", CVkDBHarnwell::GetEntityClassDescription(entityType), true);
  AddText(group, "Sub Type", CVkDBHarnwell::GetEntitySubTypeDescription(entityType, controller->GetP2EntitySubtype()),
          true);
  AddText(group, "Primary Serial Number", controller->GetSerialNumber(), true);
  ipItem = AddText(group, "IP", controller->GetIPAddress(), true);
  return true;
}

bool CVkOrvikZarnUIInterface::IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) {
  if (!IsMatchedImageType(device, imageType)) return false;
  // The sets do not overlap: kind 11 fits a Zarn but not a Saltor1500, and kind 51 the reverse. A
  // type missing from the switch takes no image, so a new controller type needs its own case.
  switch (device->GetDeviceType()) {
    case DeviceType::OrvikZarn:
    case DeviceType::OrvikSAZarn:
      return imageKind == 10 || imageKind == 11 || imageKind == 12;
    case DeviceType::OrvikSaltor1500:
      return imageKind == 51 || imageKind == 52 || imageKind == 58 || imageKind == 59;
    default:
      return false;
  }
}
