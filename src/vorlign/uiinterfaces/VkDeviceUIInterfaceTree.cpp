// The tree order and context-menu rule that several device kinds share.
#include "platform/Text.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

int CVkDeviceUIInterface::CompareTreeByAddressOrName(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice,
                                                     int byIP, int sortType, int descending,
                                                     const TreeTypeTest& otherType) {
  if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
  CVkDevicePtr other = newDevice;
  if (existing->GetDeviceType() != newDevice->GetDeviceType()) other = otherType ? otherType(newDevice) : nullptr;
  int result = UI_COMPARE_UNDECIDED;
  if (!other) {
    // another kind: not placed here (255, or -255 when descending)
  } else if (byIP == 1) {
    // Only the value 1 forces address order; any other value leaves the choice to sortType.
    result = CompareIPString(existing->GetIPAddress().c_str(), other->GetIPAddress().c_str());
  } else {
    switch (sortType) {
      case CVkWorkSpace::kSortByName:
        result = platform::CompareNoCase(existing->GetAlias(), other->GetAlias());
        break;
      case CVkWorkSpace::kSortByNameAndAddress:
        result = platform::CompareNoCase(existing->GetAlias() + "(" + existing->GetIPAddress() + ")",
                                         other->GetAlias() + "(" + other->GetIPAddress() + ")");
        break;
      case CVkWorkSpace::kSortByAddress:
      case CVkWorkSpace::kSortByAddressAndName:
        result = CompareIPString(existing->GetIPAddress().c_str(), other->GetIPAddress().c_str());
        break;
      default:
        break;
    }
  }
  // The null check at the top returns before this, so its 255 keeps its sign in either direction.
  return descending == 1 ? -result : result;
}

// Only greys items and never enables one, so a menu reused for another device keeps what was
// greyed before unless it is reset first.
void CVkDeviceUIInterface::GreyTreeMenuByState(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  if (device->IsActive()) {
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
  } else {
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  }
  // Applies to online devices too: one without the flag loses both "Delete" and "Save for Auto
  // Restore".
  if (!device->IsAutoRestore()) menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}
