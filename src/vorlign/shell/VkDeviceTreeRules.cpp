/*
 * Decides which devices are shown, how an item looks and how two items sort, from the values
 * passed in. CompareRecords asks the first device's UI interface and falls back on the item texts
 * when the answer is 255. Nothing is kept between calls.
 */
#include "vorlign/shell/VkDeviceTreeRules.h"

#include "platform/Net.h"
#include "platform/Text.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkDeviceTree {

namespace {

constexpr int kNoAnswer = 255;

// Never 0: equal addresses (and texts that are no address) give 1.
int CompareAddressTexts(const std::string& a, const std::string& b) {
  return platform::net::HostOrderAddress(a) < platform::net::HostOrderAddress(b) ? -1 : 1;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

int CompareNameAndAddress(const std::string& a, const std::string& b) {
  const size_t pa = a.find('(');
  const size_t pb = b.find('(');
  const int byName = a.substr(0, pa).compare(b.substr(0, pb));
  if (byName != 0) return Sign(byName);
  // The address inside the parentheses: from after the first "(" to before the last character.
  auto inner = [](const std::string& s, size_t open) {
    // For "Ab(xyz)" open is 2 and the size 7, so three characters from position 3 are taken:
    // "xyz".
    if (open == std::string::npos || s.size() < open + 2) return std::string();
    return s.substr(open + 1, s.size() - open - 2);
  };
  return CompareAddressTexts(inner(a, pa), inner(b, pb));
}

}  // namespace

bool IsShownByDisplay(int display, bool active) {
  switch (display) {
    case 1:
      return active;
    case 2:
      return !active;
    case 3:
      return false;
    default:
      return true;
  }
}

ItemLook LookOf(const CVkDevice& device, bool showAlarmedInRed) {
  ItemLook look;
  if (!device.IsActive() && device.IsDiscovered() && !device.IsIPConflict()) look.color = kColorLost;
  // Tested after the lost colour, so an alarm wins over it.
  if (device.GetAlarmCount() > 0 && showAlarmedInRed) {
    look.color = kColorAlarmed;
    look.alarmed = true;
  }
  return look;
}

int CompareRecords(const CVkDeviceTreeData* first, const CVkDeviceTreeData* second, bool hasTree, int sortKey,
                   int sortOrder) {
  if (!first || !second || !hasTree) return 0;
  // As 0 never makes SortBySign swap, no item moves up past this one.
  if (platform::EqualsNoCase(first->text, "Quenby Frames")) return 0;
  CVkDeviceUIInterfaceManager& ui = UIInterfaces();
  int result = 0;
  if (sortKey == 0) {
    result = ui.For(first->device).Call(&CVkDeviceUIInterface::CompareItemByIP, second->device);
    if (result == kNoAnswer) result = CompareAddressTexts(first->text, second->text);
  } else if (sortKey == 2) {
    result = ui.For(first->device).Call(&CVkDeviceUIInterface::CompareItemByNameAndIP, second->device);
    if (result == kNoAnswer) result = CompareNameAndAddress(first->text, second->text);
  } else {
    result = ui.For(first->device).Call(&CVkDeviceUIInterface::CompareItemByName, second->device);
    if (result == kNoAnswer) result = Sign(first->text.compare(second->text));
  }
  // Negating needs a settled answer, so 255 has been replaced by a text comparison before.
  return sortOrder == 1 ? -result : result;
}

}  // namespace VkDeviceTree
