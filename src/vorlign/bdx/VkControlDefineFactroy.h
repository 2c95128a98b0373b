#pragma once
// Copies control definitions and parameter contents by their type, so that a
// pane can be copied deep.
#include <memory>

#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkControlDefine.h"

namespace VkBDXData {

class CVkControlDefineFactroy {
 public:
  static CVkControlDefineFactroy* GetInstance();
  virtual ~CVkControlDefineFactroy();

  // The class follows the definition's type: button, static text, meters,
  // picture, else a plain definition. Null after a failure.
  std::unique_ptr<CVkControlDefine> CreateDefine(const CVkControlDefine& define) const;
  // A copy of a text, numeric or switch content; null for another type.
  std::unique_ptr<CVkBDXContent> CreateContent(const CVkBDXContent& content) const;

 private:
  CVkControlDefineFactroy();
};

}  // namespace VkBDXData
