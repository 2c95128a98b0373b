/*
 * Shows the controller pair of a standalone router under a fixed name, with the router, its parent
 * in the tree, supplying the distinguishing text. The view title joins the parent's show name and
 * the fixed name, and the type info is the parent's name alone. Sorting looks at the new device's
 * type, and the property pane reads identity, serial numbers and addresses from the pair.
 */
#include "vorlign/uiinterfaces/VkOrvikSAHAZarnUIInterface.h"

#include "vorlign/core/EventCodes.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkP2HADevice.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace orviksahazarnui {

const OrvikUiTable kTable{"CVkOrvikSAHAZarnUIInterface",
                          13,
                          13,
                          "Routers",
                          0x10200,
                          1794,
                          true,
                          true,
                          false,
                          22,
                          -1,
                          "_Frame_Controller",
                          "Orvik Standalone",
                          vkevent::FrameControllerDiscovered,
                          {1796},
                          false,
                          ""};

}  // namespace orviksahazarnui

CVkOrvikSAHAZarnUIInterface::CVkOrvikSAHAZarnUIInterface() : TVkOrvikUICommon(orviksahazarnui::kTable) {}

std::string CVkOrvikSAHAZarnUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  return COrvikUiTools::ShowNameOf(device->GetParent()) + " - " + GetDeviceShowName(device);
}

// The same text for every pair. The menu type name and the view title both come through here, so a
// change shows in all three.
std::string CVkOrvikSAHAZarnUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return device ? "Saltor1000 Frame Controller" : "";
}

std::string CVkOrvikSAHAZarnUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  return device ? COrvikUiTools::ShowNameOf(device->GetParent()) : std::string();
}

int CVkOrvikSAHAZarnUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                    int, int sortOrder) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    if (type == DeviceType::OrvikSASubBoard) return COrvikUiTools::Directed(1, sortOrder);
    // Two pairs have no order of their own, yet the value still goes through Directed and so
    // follows the sort order. The fallback below returns it as it is, whatever the sort order.
    if (type == existing->GetDeviceType()) return COrvikUiTools::Directed(UI_COMPARE_UNDECIDED, sortOrder);
    return UI_COMPARE_UNDECIDED;
  VK_CATCH_RETURN("CVkOrvikSAHAZarnUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

bool CVkOrvikSAHAZarnUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                      VK_DEV_PROPERTY_ITEM*& ipItem) {
  auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(device);
  // A device that is no pair leaves groups and ipItem untouched.
  if (!pair) return false;
  groups.clear();
  auto& group = AddGroup(groups, "Saltor1000 Frame Controller Properties", pair, true);
  AddText(group, "Name", pair->GetAlias(), true);
  // Read once for two look-ups: the sub type is described within its entity type, so both rows
  // must use the same value.
  const int entityType = pair->GetP2EntityType();
  AddText(group, "Type", CVkDBHarnwell::GetEntityClassDescription(entityType), true);
  AddText(group, "Sub Type", CVkDBHarnwell::GetEntitySubTypeDescription(entityType, pair->GetP2EntitySubtype()), true);
  // Either controller may be missing; its serial number row then stays, with an empty text.
  auto primary = pair->GetPrimaryController();
  auto redundant = pair->GetRedundantController();
  AddText(group, "Primary Serial Number", primary ? primary->GetSerialNumber() : std::string(), true);
  AddText(group, "Redundant Serial Number", redundant ? redundant->GetSerialNumber() : std::string(), true);
  // The pair's current address goes along beside its base IP. The pointer refers to a local, so it
  // is valid only until this method returns.
  const std::string activeIp = pair->GetIPAddress();
  AddNetworkGroup(groups, pair, pair->GetBaseIP(), ipItem, false, &activeIp);
  return true;
}
