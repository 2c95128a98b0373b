#pragma once
// One parameter of a multi-parameter control or text: the parameter's name
// and the content it is bound to (not owned; null while unbound).
#include <string>

namespace VkBDXData {

class CVkBDXContent;

struct PARA_ITEM {
  std::string name;
  CVkBDXContent* content = nullptr;
};

}  // namespace VkBDXData
