#pragma once
// Access-level tests of a description: a menu's level and the "accs" zone
// conditions against the current user level (0 Factory, 1 Engineering, 999
// nobody logged in). Every comparison is exact and case-sensitive.
#include <cstdint>

namespace VkBDXData {
class CVkConditionDefine;
class CVkBDXMenu;
}  // namespace VkBDXData

class CAuthorityConditionTool {
 public:
  virtual ~CAuthorityConditionTool();

  // Whether the condition tests the access level ("accs").
  static bool IsAuthorityCondition(const VkBDXData::CVkConditionDefine& condition);
  // "L0" admits level 0, "L1" levels below 2; any other value nobody.
  static bool IsConditionAllowed(const VkBDXData::CVkConditionDefine& condition, int32_t userLevel);
  // "L0" admits level 0, "L1" levels below 2; any other level everybody.
  static bool IsMenuAllowed(const VkBDXData::CVkBDXMenu& menu, int32_t userLevel);
};
