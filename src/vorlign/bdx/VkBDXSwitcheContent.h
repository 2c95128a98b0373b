#pragma once
// A parameter with a fixed list of values, each with its display text.
#include <vector>

#include "vorlign/bdx/SwitchItem.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkBDXSwitcheContent : public CVkBDXContent {
 public:
  CVkBDXSwitcheContent();
  CVkBDXSwitcheContent(const CVkBDXSwitcheContent& other) = default;
  CVkBDXSwitcheContent& operator=(const CVkBDXSwitcheContent& other) = default;
  ~CVkBDXSwitcheContent() override;

  // The display of the first item holding the value, else the value itself.
  std::string GetDisplayText(const std::string& text) const override;

  void AddSwitchItem(const std::string& value, const std::string& display);
  int GetSwitchItemCount() const { return static_cast<int>(m_Items.Get().size()); }
  bool GetSwitchItem(int index, SWITCH_ITEM& item) const;
  // The first item whose value equals the text exactly.
  bool FindSwitchItem(const std::string& text, SWITCH_ITEM& item) const;

 private:
  CVkSharedFields<std::vector<SWITCH_ITEM>> m_Items;
};

}  // namespace VkBDXData
