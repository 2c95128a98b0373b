#pragma once
// One entry of the condition operator table: the symbol shown to the user,
// the keyword stored in descriptions and alarm definitions, and its index.
#include <cstdint>
#include <string_view>

namespace VkBDXData {

struct OPERATOR_NAME_ITEM {
  constexpr OPERATOR_NAME_ITEM(std::string_view symbolText, std::string_view keywordText, int32_t operatorIndex)
      : symbol(symbolText), keyword(keywordText), index(operatorIndex) {}

  std::string_view symbol;
  std::string_view keyword;
  int32_t index;
};

}  // namespace VkBDXData
