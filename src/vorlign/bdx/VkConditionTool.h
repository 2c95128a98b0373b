#pragma once
// Typed comparisons of parameter values and the rules that read a parameter
// code's value class (the code's digit of 0xF000) and numbers from text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VkBDXData {

class CVkBDXContent;

class CVkConditionTool {
 public:
  virtual ~CVkConditionTool();

  static double StringToDouble(std::string_view text);
  static int32_t StringToInt(std::string_view text);
  static uint32_t HexStringToInt(std::string_view text);

  // Value classes: A and C text, B real, 3 and 4 integer.
  static bool IsTextParaCode(uint32_t code);
  static bool IsFloatParaCode(uint32_t code);
  static bool IsParaCodeGroup3(uint32_t code);
  static bool IsParaCodeGroup4(uint32_t code);
  static bool IsTextParaCode(std::string_view code);
  static bool IsFloatParaCode(std::string_view code);
  static bool IsParaCodeGroup3(std::string_view code);
  static bool IsParaCodeGroup4(std::string_view code);

  // The keyword ("Equal", "NoEqual", "Greater", "Less", "GreaterOrEqual",
  // "LessOrEqual") is matched ignoring case; any other gives false. Texts
  // order by character code.
  static bool CompareDouble(double left, std::string_view keyword, double right);
  static bool CompareInt(int32_t left, std::string_view keyword, int32_t right);
  static bool CompareString(std::string_view left, std::string_view keyword, std::string_view right);
  static bool StringGreater(std::string_view left, std::string_view right);
  static bool StringGreaterOrEqual(std::string_view left, std::string_view right);
  static bool StringLessOrEqual(std::string_view left, std::string_view right);
  // Compares as the code's value class says; false for a code of no class.
  static bool CompareByCode(std::string_view code, std::string_view left, std::string_view keyword,
                            std::string_view right);

  // The operator table's index of the keyword, matched exactly; 0 when none.
  static int32_t GetOperatorIndex(std::string_view keyword);

  // A content's current value against a fixed value the way both kinds of
  // condition compare: local and non-numeric contents as text, numeric ones
  // by their code's class. Empty for a numeric content of no numeric class.
  static std::optional<bool> CompareContentValue(const CVkBDXContent& content, std::string_view keyword,
                                                 std::string_view value);
};

}  // namespace VkBDXData
