#pragma once
// A condition in the menu tree: its if-branch menus and conditions are shown
// while the tested parameter's value satisfies it, the else-branch otherwise.
#include <cstdint>
#include <string>

#include "vorlign/bdx/BDXList.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkBDXMenu;

class CVkMenuCondition {
 public:
  CVkMenuCondition();
  // Copies the branches deep; the copy is unbound until AdjustControl.
  CVkMenuCondition(const CVkMenuCondition& other);
  CVkMenuCondition& operator=(const CVkMenuCondition& other);
  CVkMenuCondition(CVkMenuCondition&& other) noexcept;
  CVkMenuCondition& operator=(CVkMenuCondition&& other) noexcept;
  virtual ~CVkMenuCondition();

  const std::string& GetPName() const { return m_strPName; }
  void SetPName(const std::string& name) { m_strPName = name; }
  const std::string& GetCondition() const { return m_strCondition; }
  void SetCondition(const std::string& keyword) { m_strCondition = keyword; }
  const std::string& GetValue() const { return m_strValue; }
  void SetValue(const std::string& value) { m_strValue = value; }
  uint32_t GetOrder() const { return m_nOrder; }
  void SetOrder(uint32_t order) { m_nOrder = order; }
  CVkBDXContent* GetContent() const { return m_pContent; }

  int GetIfMenuCount() const;
  bool GetIfMenu(int index, CVkBDXMenu*& menu) const;
  int GetElseMenuCount() const;
  bool GetElseMenu(int index, CVkBDXMenu*& menu) const;
  int GetIfConditionCount() const;
  bool GetIfCondition(int index, CVkMenuCondition*& condition) const;
  int GetElseConditionCount() const;
  bool GetElseCondition(int index, CVkMenuCondition*& condition) const;
  void AddIfMenu(std::unique_ptr<CVkBDXMenu> menu);
  void AddElseMenu(std::unique_ptr<CVkBDXMenu> menu);
  void AddIfCondition(std::unique_ptr<CVkMenuCondition> condition);
  void AddElseCondition(std::unique_ptr<CVkMenuCondition> condition);
  void ClearIfMenus();
  void ClearElseMenus();
  void ClearIfConditions();
  void ClearElseConditions();

  std::string GetWenName() const;
  // Binds by PName (an unknown name keeps the binding), then both branches.
  void AdjustControl(const CVkBDXContentIndex& contents);
  // False without a content or for a numeric content of no numeric class.
  bool Evaluate() const;

 private:
  void CopyFrom(const CVkMenuCondition& other);
  void ClearAll();

  std::string m_strPName;
  std::string m_strCondition;
  std::string m_strValue;
  uint32_t m_nOrder = 0;
  CVkBDXContent* m_pContent = nullptr;
  BDXList<CVkBDXMenu> m_IfMenus;
  BDXList<CVkBDXMenu> m_ElseMenus;
  BDXList<CVkMenuCondition> m_IfConditions;
  BDXList<CVkMenuCondition> m_ElseConditions;
};

}  // namespace VkBDXData
