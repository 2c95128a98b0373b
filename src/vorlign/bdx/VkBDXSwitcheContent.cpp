/*
 * Keeps the items in the order they were added and looks them up by index or by exact value.
 */
#include "vorlign/bdx/VkBDXSwitcheContent.h"

namespace VkBDXData {

CVkBDXSwitcheContent::CVkBDXSwitcheContent() : CVkBDXContent(BDX_CONTENT_SWITCH) {}

CVkBDXSwitcheContent::~CVkBDXSwitcheContent() = default;

// With the items 0/Off and 1/On, "1" gives "On", while "2" matches no item and comes back as "2".
std::string CVkBDXSwitcheContent::GetDisplayText(const std::string& text) const {
  SWITCH_ITEM item;
  return FindSwitchItem(text, item) ? item.display : text;
}

void CVkBDXSwitcheContent::AddSwitchItem(const std::string& value, const std::string& display) {
  m_Items.Edit().push_back({value, display});
}

bool CVkBDXSwitcheContent::GetSwitchItem(int index, SWITCH_ITEM& item) const {
  const auto& items = m_Items.Get();
  if (index < 0 || static_cast<size_t>(index) >= items.size()) return false;
  item = items[static_cast<size_t>(index)];
  return true;
}

// Duplicate values are not refused when added, but only the first is found here; later ones are
// reached by index. On false the item is left untouched.
bool CVkBDXSwitcheContent::FindSwitchItem(const std::string& text, SWITCH_ITEM& item) const {
  for (const auto& i : m_Items.Get()) {
    if (i.value == text) {
      item = i;
      return true;
    }
  }
  return false;
}

}  // namespace VkBDXData
