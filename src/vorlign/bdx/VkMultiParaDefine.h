#pragma once
// A control that shows several parameters (the meters), each bound to a
// content of the same pane by its name.
#include <vector>

#include "vorlign/bdx/ParaItem.h"
#include "vorlign/bdx/VkControlDefine.h"

namespace VkBDXData {

class CVkMultiParaDefine : public CVkControlDefine {
 public:
  CVkMultiParaDefine();
  CVkMultiParaDefine(const CVkMultiParaDefine& other) = default;
  CVkMultiParaDefine& operator=(const CVkMultiParaDefine& other) = default;
  ~CVkMultiParaDefine() override;

  // Binds the control's own content, then every parameter (null when its
  // name is unknown).
  void AdjustControl(const CVkBDXContentIndex& contents) override;

  void AddParameter(const std::string& name);
  int GetParameterCount() const { return static_cast<int>(m_Parameters.size()); }
  // Null for an index out of range or an unbound parameter.
  CVkBDXContent* GetParameterContent(int index) const;
  std::string GetParameterName(int index) const;
  std::string GetParameterWenName(int index) const;
  std::string GetParameterDefault(int index) const;
  std::string GetParameterValue(int index) const;
  // The value read as a number on the shown scale; 0 without a content.
  double GetParameterDisplayNumber(int index) const;

 protected:
  const std::vector<PARA_ITEM>& Parameters() const { return m_Parameters; }

 private:
  std::vector<PARA_ITEM> m_Parameters;
};

}  // namespace VkBDXData
