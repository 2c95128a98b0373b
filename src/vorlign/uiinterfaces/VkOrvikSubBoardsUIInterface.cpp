/*
 * Presents a frame's board container in the tree, the view title and the property page. Fixed
 * answers come from kTable, which the constructor hands to the base; the overrides work out what
 * depends on the device. The menu tree title is built on GetDeviceShowName, so both follow the
 * alias. A null device gives empty text, an undecided comparison, or an untouched menu or property
 * page.
 */
#include "vorlign/uiinterfaces/VkOrvikSubBoardsUIInterface.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikHAPelto.h"

namespace orviksubboardsui {

// Initialisers are matched by position, so a change to the field order of OrvikUiTable must be
// repeated here. The null kind word makes KindMessage return empty text for connect and
// disconnect.
const OrvikUiTable kTable{"CVkOrvikSubBoardsUIInterface",
                          17,
                          17,
                          "",
                          0x10200,
                          1542,
                          true,
                          false,
                          false,
                          18,
                          -1,
                          "",
                          nullptr,
                          0,
                          {1541},
                          false,
                          ""};

}  // namespace orviksubboardsui

CVkOrvikSubBoardsUIInterface::CVkOrvikSubBoardsUIInterface() : CVkOrvikUIInterface(orviksubboardsui::kTable) {}

std::string CVkOrvikSubBoardsUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + GetDeviceShowName(device) : std::string();
}

std::string CVkOrvikSubBoardsUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device) return {};
  const std::string frame = COrvikUiTools::FrameTitle(std::dynamic_pointer_cast<CVkOrvikHAPelto>(device->GetParent()));
  // An empty frame title is returned alone, so the alias never appears behind a bare separator.
  return frame.empty() ? frame : frame + " - " + device->GetAlias();
}

std::string CVkOrvikSubBoardsUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

int CVkOrvikSubBoardsUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                     int, int) {
  VK_TRY
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    const int32_t type = newDevice->GetDeviceType();
    if (type == existing->GetDeviceType()) return 0;
    if (type == DeviceType::OrvikPelto || type == DeviceType::OrvikEPelto) return -1;
    return UI_COMPARE_UNDECIDED;
  VK_CATCH_RETURN("CVkOrvikSubBoardsUIInterface::CompareTreeDevItem()", UI_COMPARE_UNDECIDED)
}

void CVkOrvikSubBoardsUIInterface::ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device) return;
  COrvikUiTools::SetMenu(menu, {ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}, false);
}

bool CVkOrvikSubBoardsUIInterface::GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                                       VK_DEV_PROPERTY_ITEM*&) {
  if (!device) return false;
  groups.clear();
  auto& group = AddGroup(groups, device->GetAlias() + " Properties", device, true);
  AddText(group, "Name", device->GetAlias(), true);
  // Counts the group's child devices at the time of the call: with three boards attached the row
  // reads "3".
  AddText(group, "SlotNum", std::to_string(device->GetChildCount()), true);
  return true;
}
