/*
 * Compares parameter values as text, real numbers or integers, picking the kind from the class
 * digit of the parameter's code. CompareByCode and CompareContentValue read the code as hex, turn
 * both texts into numbers where the class asks for it, and end in the one Compare template that
 * maps the keyword to an operator. The functions are static and keep no state, so no call has to
 * come before another.
 */
#include "vorlign/bdx/VkConditionTool.h"

#include "platform/Text.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/core/SharedConstants.h"

namespace VkBDXData {

namespace {

constexpr uint32_t kClassMask = 0xF000;

// Bits above the low 16 are dropped: 0xB123 gives 0xB000 after the mask and 0xB after the shift,
// and 0x1B123 gives the same.
uint32_t ClassDigit(uint32_t code) { return (code & kClassMask) >> 12; }

// Uses T's own operators: reals are compared exactly, without a tolerance, and an empty text is
// less than any other text.
template <class T>
bool Compare(const T& left, std::string_view keyword, const T& right) {
  using platform::EqualsNoCase;
  if (EqualsNoCase(keyword, "Equal")) return left == right;
  if (EqualsNoCase(keyword, "NoEqual")) return left != right;
  if (EqualsNoCase(keyword, "GreaterOrEqual")) return left >= right;
  if (EqualsNoCase(keyword, "Greater")) return left > right;
  if (EqualsNoCase(keyword, "LessOrEqual")) return left <= right;
  if (EqualsNoCase(keyword, "Less")) return left < right;
  return false;
}

}  // namespace

CVkConditionTool::~CVkConditionTool() = default;

double CVkConditionTool::StringToDouble(std::string_view text) { return platform::ReadReal(text); }

int32_t CVkConditionTool::StringToInt(std::string_view text) { return platform::ReadInt(text); }

uint32_t CVkConditionTool::HexStringToInt(std::string_view text) { return platform::ReadHex(text); }

bool CVkConditionTool::IsTextParaCode(uint32_t code) { return ClassDigit(code) == 0xA || ClassDigit(code) == 0xC; }
bool CVkConditionTool::IsFloatParaCode(uint32_t code) { return ClassDigit(code) == 0xB; }
bool CVkConditionTool::IsParaCodeGroup3(uint32_t code) { return ClassDigit(code) == 0x3; }
bool CVkConditionTool::IsParaCodeGroup4(uint32_t code) { return ClassDigit(code) == 0x4; }
bool CVkConditionTool::IsTextParaCode(std::string_view code) { return IsTextParaCode(HexStringToInt(code)); }
bool CVkConditionTool::IsFloatParaCode(std::string_view code) { return IsFloatParaCode(HexStringToInt(code)); }
bool CVkConditionTool::IsParaCodeGroup3(std::string_view code) { return IsParaCodeGroup3(HexStringToInt(code)); }
bool CVkConditionTool::IsParaCodeGroup4(std::string_view code) { return IsParaCodeGroup4(HexStringToInt(code)); }

bool CVkConditionTool::CompareDouble(double left, std::string_view keyword, double right) {
  return Compare(left, keyword, right);
}

bool CVkConditionTool::CompareInt(int32_t left, std::string_view keyword, int32_t right) {
  return Compare(left, keyword, right);
}

bool CVkConditionTool::CompareString(std::string_view left, std::string_view keyword, std::string_view right) {
  return Compare(left, keyword, right);
}

bool CVkConditionTool::StringGreater(std::string_view left, std::string_view right) { return left > right; }
bool CVkConditionTool::StringGreaterOrEqual(std::string_view left, std::string_view right) { return left >= right; }
bool CVkConditionTool::StringLessOrEqual(std::string_view left, std::string_view right) { return left <= right; }

// Here class A or C selects a text comparison, whereas CompareContentValue gives no result for
// such a code on a numeric content. With class 3, "10" Greater "9" reads 10 and 9 and is true;
// with class A the characters '1' and '9' decide and it is false.
bool CVkConditionTool::CompareByCode(std::string_view code, std::string_view left, std::string_view keyword,
                                     std::string_view right) {
  const uint32_t c = HexStringToInt(code);
  if (IsTextParaCode(c)) return CompareString(left, keyword, right);
  if (IsFloatParaCode(c)) return CompareDouble(StringToDouble(left), keyword, StringToDouble(right));
  if (IsParaCodeGroup3(c) || IsParaCodeGroup4(c)) return CompareInt(StringToInt(left), keyword, StringToInt(right));
  return false;
}

int32_t CVkConditionTool::GetOperatorIndex(std::string_view keyword) { return ComparisonOperatorIndex(keyword); }

std::optional<bool> CVkConditionTool::CompareContentValue(const CVkBDXContent& content, std::string_view keyword,
                                                          std::string_view value) {
  const std::string current = content.GetValue();
  // Switches compare their stored value, not the display text.
  if (content.IsLocal() || content.GetType() != BDX_CONTENT_CONTROL) return CompareString(current, keyword, value);
  const uint32_t code = HexStringToInt(content.GetWenName());
  if (IsFloatParaCode(code)) return CompareDouble(StringToDouble(current), keyword, StringToDouble(value));
  // No result rather than false, so that each caller picks its own default: CVkConditionDefine
  // takes true, CVkMenuCondition false.
  if (!IsParaCodeGroup3(code) && !IsParaCodeGroup4(code)) return std::nullopt;
  return CompareInt(StringToInt(current), keyword, StringToInt(value));
}

}  // namespace VkBDXData
