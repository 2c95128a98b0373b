#include "vorlign/bdx/VkBDXSwitcheContent.h"

namespace VkBDXData {

CVkBDXSwitcheContent::CVkBDXSwitcheContent() : CVkBDXContent(BDX_CONTENT_SWITCH) {}

CVkBDXSwitcheContent::~CVkBDXSwitcheContent() = default;

std::string CVkBDXSwitcheContent::GetDisplayText(const std::string& text) const {
  SWITCH_ITEM item;
  return FindSwitchItem(text, item) ? item.display : text;
}

void CVkBDXSwitcheContent::AddSwitchItem(const std::string& value, const std::string& display) {
  m_Items.push_back({value, display});
}

bool CVkBDXSwitcheContent::GetSwitchItem(int index, SWITCH_ITEM& item) const {
  if (index < 0 || static_cast<size_t>(index) >= m_Items.size()) return false;
  item = m_Items[static_cast<size_t>(index)];
  return true;
}

bool CVkBDXSwitcheContent::FindSwitchItem(const std::string& text, SWITCH_ITEM& item) const {
  for (const auto& i : m_Items) {
    if (i.value == text) {
      item = i;
      return true;
    }
  }
  return false;
}

}  // namespace VkBDXData
