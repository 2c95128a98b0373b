/*
 * Presents the containers that group a matrix frame's cards, naming them by board kind where a
 * card would use its board number. The constructor hands a table to the family base class, which
 * answers whatever is not replaced here and builds the property group from Rows. KindOf feeds both
 * the names and the tree order. A device that is not a container counts as kind 0, which has no
 * name and sorts below the real kinds.
 */
#include "vorlign/uiinterfaces/VkFrameCtrlBoardsUIInterface.h"

#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace {

int KindOf(const CVkDevicePtr& device) {
  auto container = std::dynamic_pointer_cast<CVkFrameControllerSubBoards>(device);
  return container ? container->GetBoardKind() : 0;
}

FrameCtrlUiTable Table() {
  FrameCtrlUiTable t;
  t.className = "CVkFrameCtrlBoardsUIInterface";
  t.refusedGroupKeys = {1025};
  t.images[0] = 17, t.images[1] = 14, t.images[2] = 17;
  t.parentItemKey = 0x10401;
  t.deviceItemKey = 1027;
  t.insertChildItems = true;
  t.openConsole = false;
  return t;
}

}  // namespace

CVkFrameCtrlBoardsUIInterface::CVkFrameCtrlBoardsUIInterface() : CVkFrameCtrlFamilyUIInterface(Table()) {}

std::string CVkFrameCtrlBoardsUIInterface::KindName(const CVkDevicePtr& device) {
  const int kind = KindOf(device);
  // Kinds start at 1 but the array at 0, so kind 2 reads entry 1, "Outputs". Without the check,
  // kind 0 would turn into a huge size_t index.
  if (kind < 1 || kind > 4) return {};
  return std::string(FrameControllerGroupNames[static_cast<size_t>(kind - 1)]);
}

std::string CVkFrameCtrlBoardsUIInterface::GetMenuTreeTitle(const CVkDevicePtr& device) {
  return device ? "MenuTree - " + KindName(device) : std::string();
}

std::string CVkFrameCtrlBoardsUIInterface::GetDeviceViewTitle(const CVkDevicePtr& device) {
  if (!device || !device->GetParent()) return {};
  return ParentShowName(device) + " - " + KindName(device);
}

std::string CVkFrameCtrlBoardsUIInterface::GetAlarmLogName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

std::string CVkFrameCtrlBoardsUIInterface::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return device ? device->GetIPAddress() : std::string();
}

int CVkFrameCtrlBoardsUIInterface::CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int,
                                                      int, int sortOrder) {
  return GuardedCompare([&] {
    if (!existing || !newDevice) return UI_COMPARE_UNDECIDED;
    // The pair carries no kind: it goes first in either order.
    if (newDevice->GetDeviceType() == DeviceType::HAFrameController) return 1;
    if (newDevice->GetDeviceType() != existing->GetDeviceType()) return UI_COMPARE_UNDECIDED;
    // Existing kind 3 against new kind 1 gives 2, or -2 when sortOrder is 1; equal kinds give 0 in
    // both orders.
    const int result = KindOf(existing) - KindOf(newDevice);
    return sortOrder == 1 ? -result : result;
  });
}

std::string CVkFrameCtrlBoardsUIInterface::GetDeviceShowName(const CVkDevicePtr& device) {
  return device ? device->GetAlias() : std::string();
}

CVkFrameCtrlFamilyUIInterface::PropertyRows CVkFrameCtrlBoardsUIInterface::Rows(const CVkDevicePtr& device) {
  // Needs no null check of its own: GetDevPropertyItems refuses a null device before it asks for
  // rows.
  return {{"Name", device->GetAlias()}, {"SlotNum", Number(static_cast<int>(device->GetChildCount()))}};
}
