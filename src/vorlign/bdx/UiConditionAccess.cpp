// The condition judgement of parameter alarms over the description's
// comparison tools (declared in uiinterfaces/UiAlarmAccess.h).
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"

namespace UiAlarmAccess {

using VkBDXData::CVkConditionTool;

bool IsConditionMet(bool controlContent, const std::string& code, const std::string& op, const std::string& threshold,
                    const std::string& value) {
  // Other contents compare as text, and the code is not looked at.
  if (!controlContent) return CVkConditionTool::CompareString(value, op, threshold);
  const uint32_t c = CVkConditionTool::HexStringToInt(code);
  // The float test comes first, so a code that also belonged to group 3 or 4 would still be
  // compared as a double. Value and threshold go through the same conversion before they are
  // compared.
  if (CVkConditionTool::IsFloatParaCode(c))
    return CVkConditionTool::CompareDouble(CVkConditionTool::StringToDouble(value), op,
                                           CVkConditionTool::StringToDouble(threshold));
  if (CVkConditionTool::IsParaCodeGroup3(c) || CVkConditionTool::IsParaCodeGroup4(c))
    return CVkConditionTool::CompareInt(CVkConditionTool::StringToInt(value), op,
                                        CVkConditionTool::StringToInt(threshold));
  // A numeric content whose code is in none of these groups never meets its condition.
  return false;
}

}  // namespace UiAlarmAccess
