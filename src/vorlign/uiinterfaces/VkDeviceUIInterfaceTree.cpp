// The tree order and context-menu rule that several device kinds share.
#include <algorithm>
#include <cctype>

#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

namespace {

int CompareNoCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

constexpr int kSortByAddress = 0;
constexpr int kSortByName = 1;
constexpr int kSortByNameAndAddress = 2;
constexpr int kSortByAddressAndName = 3;

}  // namespace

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
    result = CompareIPString(existing->GetIPAddress().c_str(), other->GetIPAddress().c_str());
  } else {
    switch (sortType) {
      case kSortByName:
        result = CompareNoCase(existing->GetAlias(), other->GetAlias());
        break;
      case kSortByNameAndAddress:
        result = CompareNoCase(existing->GetAlias() + "(" + existing->GetIPAddress() + ")",
                               other->GetAlias() + "(" + other->GetIPAddress() + ")");
        break;
      case kSortByAddress:
      case kSortByAddressAndName:
        result = CompareIPString(existing->GetIPAddress().c_str(), other->GetIPAddress().c_str());
        break;
      default:
        break;
    }
  }
  return descending == 1 ? -result : result;
}

void CVkDeviceUIInterface::GreyTreeMenuByState(const CVkDevicePtr& device, IVkTreeMenu* menu) {
  if (!device || menu == nullptr) return;
  if (device->IsActive()) {
    menu->EnableMenuItem(ID_BOARD_DELETE, false);
  } else {
    menu->EnableMenuItem(ID_BOARD_RESTORE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE, false);
    menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
  }
  if (!device->IsAutoRestore()) menu->EnableMenuItem(ID_BOARD_SAVE_AUTO_RESTORE, false);
}
