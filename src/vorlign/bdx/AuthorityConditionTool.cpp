/*
 * Decides whether a user level may see a menu or meet a zone condition, using one shared three-way
 * test whose undecided answer each caller reads differently.
 */
#include "vorlign/bdx/AuthorityConditionTool.h"

#include <string_view>

#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkConditionDefine.h"

namespace {

constexpr std::string_view kAccessParameter = "accs";
constexpr std::string_view kLevelFactory = "L0";
constexpr std::string_view kLevelEngineering = "L1";

// 1 admitted, 0 refused, -1 when the text names no level.
int LevelAllowed(std::string_view level, int32_t userLevel) {
  if (level == kLevelFactory) return userLevel == 0 ? 1 : 0;
  if (level == kLevelEngineering) return userLevel < 2 ? 1 : 0;
  return -1;
}

}  // namespace

CAuthorityConditionTool::~CAuthorityConditionTool() = default;

bool CAuthorityConditionTool::IsAuthorityCondition(const VkBDXData::CVkConditionDefine& condition) {
  return condition.GetPName() == kAccessParameter;
}

bool CAuthorityConditionTool::IsConditionAllowed(const VkBDXData::CVkConditionDefine& condition, int32_t userLevel) {
  // An unknown level counts as refused here but as admitted in IsMenuAllowed: "l0" yields -1,
  // which fails this test and passes the other, even for user level 0.
  return LevelAllowed(condition.GetValue(), userLevel) == 1;
}

bool CAuthorityConditionTool::IsMenuAllowed(const VkBDXData::CVkBDXMenu& menu, int32_t userLevel) {
  return LevelAllowed(menu.GetAuthLevel(), userLevel) != 0;
}
