#pragma once
// A text with parameter placeholders ("$name$"; "$$" stands for one "$"):
// a menu's caption or a static control's text, read with current values.
#include "vorlign/bdx/VkMultiParaDefine.h"

namespace VkBDXData {

class CVkStringDefine : public CVkMultiParaDefine {
 public:
  CVkStringDefine();
  CVkStringDefine(const CVkStringDefine& other) = default;
  CVkStringDefine& operator=(const CVkStringDefine& other) = default;
  ~CVkStringDefine() override;

  // The text with every bound placeholder replaced by its content's value.
  std::string GetValue() const override;
  // The same with the contents' defaults.
  std::string GetDefault() const override;

  // Stores the text and appends the names of its placeholders.
  void SetText(const std::string& text);
  const std::string& GetText() const { return m_strText; }

 private:
  std::string Resolve(bool defaults) const;

  std::string m_strText;
};

}  // namespace VkBDXData
