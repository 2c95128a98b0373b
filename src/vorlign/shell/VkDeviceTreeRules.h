#pragma once
// What the device tree decides without a window: which devices a display
// setting shows, the colour and image of a device item, group keys, the sort
// callback and a sort that ends whatever the callback answers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vkshared/ColorRef.h"
#include "vorlign/shell/VkDeviceTreeData.h"
#include "vorlign/uiinterfaces/DeviceUITypes.h"

namespace VkDeviceTree {

inline constexpr int32_t kTypeGroupKey = 80;  // second-level group items
inline constexpr COLORREF kColorNormal = 0x000000;
inline constexpr COLORREF kColorLost = 0x004080;     // inactive, discovered, no IP conflict
inline constexpr COLORREF kColorAlarmed = 0x000099;  // alarms, when shown in red

// A first-level group key (0x10000 to 0x1FFFF).
constexpr bool IsGroupKey(int32_t key) { return IsGroupItemKey(static_cast<uint32_t>(key)); }
// A key with the group bit set (how RemoveDeviceFromTree climbs).
constexpr bool HasGroupBit(int32_t key) { return (static_cast<uint32_t>(key) & TREE_GROUP_KEY_FLAG) != 0; }

// Display 1 shows active devices only, 2 inactive only, 3 none, else all.
bool IsShownByDisplay(int display, bool active);

// The colour of a device item and whether the alarmed (selected) image goes with it.
struct ItemLook {
  COLORREF color = kColorNormal;
  bool alarmed = false;
};
ItemLook LookOf(const CVkDevice& device, bool showAlarmedInRed);

// The sort callback: <0, 0 or >0 by the sort key, negated for order 1. The
// answers are kept as they are, though they are no strict weak order.
int CompareRecords(const CVkDeviceTreeData* first, const CVkDeviceTreeData* second, bool hasTree, int sortKey,
                   int sortOrder);

// Sorts by the sign of `compare`: insertion by the callback, so it ends and
// stays in bounds whatever the callback answers.
template <class T, class Compare>
void SortBySign(std::vector<T>& items, Compare compare) {
  for (size_t i = 1; i < items.size(); ++i)
    for (size_t j = i; j > 0 && compare(items[j - 1], items[j]) > 0; --j) std::swap(items[j - 1], items[j]);
}

}  // namespace VkDeviceTree
