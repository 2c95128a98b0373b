// A card's parameter alarm judged against a value the card reported: the
// alarm definition's code, operator and threshold and the value come from
// the input, the description pane holds a content of the code (a control or
// a text, or none). The judgement must agree with the typed comparison of the
// code's value class, and each operator must be the opposite of its
// counterpart wherever the class compares at all.
//
// Input: a choice byte (bits 0-2 the operator: the six keywords, then one
// read from the input; bit 3 the pane has the content; bit 4 it is a
// control; bit 5 the operator in another case), then the code, the threshold,
// the value and that operator, each ended by a new line.
// Reaches: CVkParaAlarmTools::IsConditionMet UiAlarmAccess::IsConditionMet CVkConditionTool::CompareContentValue
// Reaches: CVkConditionTool::CompareByCode CVkConditionTool::CompareString CVkConditionTool::CompareDouble
// Reaches: CVkConditionTool::CompareInt
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "vorlign/alarms/VkAlarmData.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/uiinterfaces/UiAlarmAccess.h"
#include "vorlign/uiinterfaces/VkParaAlarmTools.h"

namespace {

using VkBDXData::CVkConditionTool;

constexpr const char* kKeywords[] = {"Equal", "NoEqual", "Greater", "LessOrEqual", "Less", "GreaterOrEqual"};

std::string Field(vkfuzz::Input& in) {
  std::string field;
  while (in.Size() > 0) {
    const char c = static_cast<char>(in.Byte());
    if (c == '\n') break;
    field.push_back(c);
  }
  return field;
}

std::string OtherCase(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string Folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool Judge(VkBDXData::CVkBDXPane& pane, const std::string& code, const std::string& op, const std::string& threshold,
           const std::string& value) {
  VkAlarm::CVkAlarmData definition(code);
  definition.SetType(1);
  definition.SetOperator(op);
  definition.SetValue(threshold);
  return CVkParaAlarmTools::IsConditionMet(pane, definition, value);
}

// Whether the code's value class is compared at all, and whether NaN can
// come out of its reading (real class).
struct ValueClass {
  bool compares;
  bool real;
};

ValueClass ClassOf(bool control, const std::string& code) {
  if (!control) return {true, false};
  const uint32_t c = CVkConditionTool::HexStringToInt(code);
  if (CVkConditionTool::IsFloatParaCode(c)) return {true, true};
  return {CVkConditionTool::IsParaCodeGroup3(c) || CVkConditionTool::IsParaCodeGroup4(c), false};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  const uint8_t choice = in.Byte();
  const std::string code = Field(in);
  const std::string threshold = Field(in);
  const std::string value = Field(in);
  const std::string ownOperator = Field(in);
  const unsigned pick = choice & 7;
  std::string op = pick < 6 ? kKeywords[pick] : ownOperator;
  if (choice & 0x20) op = OtherCase(op);
  const bool hasContent = (choice & 0x08) != 0;
  const bool control = hasContent && (choice & 0x10) != 0;

  VkBDXData::CVkBDXPane pane("FUZZ");
  if (hasContent) {
    std::unique_ptr<VkBDXData::CVkBDXContent> content;
    if (control)
      content = std::make_unique<VkBDXData::CVkBDXControlContent>();
    else
      content = std::make_unique<VkBDXData::CVkBDXContent>();
    content->SetWenName(code);
    pane.AddContent(std::move(content));
  }

  // The judgement is the typed comparison of the code's class; a control of
  // a text code never raises its alarm.
  const ValueClass valueClass = ClassOf(control, code);
  const bool met = Judge(pane, code, op, threshold, value);
  const bool typed = !control ? CVkConditionTool::CompareString(value, op, threshold)
                              : valueClass.compares && CVkConditionTool::CompareByCode(code, value, op, threshold);
  if (met != typed) __builtin_trap();
  if (UiAlarmAccess::IsConditionMet(control, code, op, threshold, value) != met) __builtin_trap();

  // Operators and their opposites.
  const bool unordered = valueClass.real && (std::isnan(CVkConditionTool::StringToDouble(value)) ||
                                             std::isnan(CVkConditionTool::StringToDouble(threshold)));
  bool results[6];
  for (int i = 0; i < 6; ++i) results[i] = Judge(pane, code, kKeywords[i], threshold, value);
  for (int i = 0; i < 6; i += 2) {
    if (!valueClass.compares) {
      if (results[i] || results[i + 1]) __builtin_trap();
      continue;
    }
    // A NaN is unordered: only Equal and NoEqual stay opposites.
    if (unordered && i > 0) continue;
    if (results[i] == results[i + 1]) __builtin_trap();
  }
  // An operator that is none of the keywords (in any case) never holds.
  bool known = false;
  for (const char* k : kKeywords) known = known || Folded(k) == Folded(op);
  if (!known && met) __builtin_trap();

  // The content's own value compared the same way.
  if (hasContent) {
    VkBDXData::CVkBDXContent* content = nullptr;
    if (!pane.GetContent(0, content) || content == nullptr) __builtin_trap();
    content->SetValue(value);
    const std::optional<bool> own = CVkConditionTool::CompareContentValue(*content, op, threshold);
    if (own && !control && *own != CVkConditionTool::CompareString(content->GetValue(), op, threshold))
      __builtin_trap();
  }
  return 0;
}
