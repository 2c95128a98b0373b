#pragma once
// One value of a switch parameter and the text the user sees for it.
#include <string>

namespace VkBDXData {

struct SWITCH_ITEM {
  std::string value;
  std::string display;
};

}  // namespace VkBDXData
