/*
 * Forms one node of a condition tree: each node owns menus and further conditions for both
 * outcomes and borrows the content it tests. Copying and binding go down through the whole
 * subtree, while Evaluate looks at this node alone, so its caller has to choose the branch and
 * evaluate the nested conditions itself. AdjustControl has to come before Evaluate, because a node
 * without a content has nothing to compare.
 */
#include "vorlign/bdx/VkMenuCondition.h"

#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkMenuCondition::CVkMenuCondition() = default;

CVkMenuCondition::CVkMenuCondition(const CVkMenuCondition& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID("CVkMenuCondition::CVkMenuCondition()")
}

CVkMenuCondition& CVkMenuCondition::operator=(const CVkMenuCondition& other) {
  // Without this return, self-assignment would pass through the unbound copy and lose the present
  // content.
  if (this == &other) return *this;
  VK_TRY
    // Built aside first: the source may lie inside this object. The copy is
    // unbound, as the old binding belonged to the old parameter name.
    CVkMenuCondition copy(other);
    *this = std::move(copy);
  VK_CATCH_VOID("CVkMenuCondition::operator =()")
  return *this;
}

// The content pointer moves along with the lists, so the target is bound at once, without another
// AdjustControl.
CVkMenuCondition::CVkMenuCondition(CVkMenuCondition&& other) noexcept = default;

CVkMenuCondition& CVkMenuCondition::operator=(CVkMenuCondition&& other) noexcept = default;

CVkMenuCondition::~CVkMenuCondition() { ClearAll(); }

// Adds to the lists rather than replacing them, so it must start from an object whose lists are
// empty, as in the copy constructor. It leaves m_pContent untouched.
void CVkMenuCondition::CopyFrom(const CVkMenuCondition& other) {
  m_strPName = other.m_strPName;
  m_strCondition = other.m_strCondition;
  m_strValue = other.m_strValue;
  m_nOrder = other.m_nOrder;
  AppendCopies(m_IfMenus, other.m_IfMenus);
  AppendCopies(m_ElseMenus, other.m_ElseMenus);
  AppendCopies(m_IfConditions, other.m_IfConditions);
  AppendCopies(m_ElseConditions, other.m_ElseConditions);
}

// Empties the four lists only; the name, keyword, value and binding stay.
void CVkMenuCondition::ClearAll() {
  ClearIfMenus();
  ClearElseMenus();
  ClearIfConditions();
  ClearElseConditions();
}

int CVkMenuCondition::GetIfMenuCount() const { return ListCount(m_IfMenus); }
// The pointer handed out still belongs to the list, so it must not be used after ClearIfMenus.
bool CVkMenuCondition::GetIfMenu(int index, CVkBDXMenu*& menu) const { return GetListItem(m_IfMenus, index, menu); }
int CVkMenuCondition::GetElseMenuCount() const { return ListCount(m_ElseMenus); }
bool CVkMenuCondition::GetElseMenu(int index, CVkBDXMenu*& menu) const { return GetListItem(m_ElseMenus, index, menu); }
int CVkMenuCondition::GetIfConditionCount() const { return ListCount(m_IfConditions); }
bool CVkMenuCondition::GetIfCondition(int index, CVkMenuCondition*& condition) const {
  return GetListItem(m_IfConditions, index, condition);
}
int CVkMenuCondition::GetElseConditionCount() const { return ListCount(m_ElseConditions); }
bool CVkMenuCondition::GetElseCondition(int index, CVkMenuCondition*& condition) const {
  return GetListItem(m_ElseConditions, index, condition);
}

void CVkMenuCondition::AddIfMenu(std::unique_ptr<CVkBDXMenu> menu) { AppendItem(m_IfMenus, std::move(menu)); }
void CVkMenuCondition::AddElseMenu(std::unique_ptr<CVkBDXMenu> menu) { AppendItem(m_ElseMenus, std::move(menu)); }
void CVkMenuCondition::AddIfCondition(std::unique_ptr<CVkMenuCondition> condition) {
  AppendItem(m_IfConditions, std::move(condition));
}
void CVkMenuCondition::AddElseCondition(std::unique_ptr<CVkMenuCondition> condition) {
  AppendItem(m_ElseConditions, std::move(condition));
}

void CVkMenuCondition::ClearIfMenus() { m_IfMenus.clear(); }
void CVkMenuCondition::ClearElseMenus() { m_ElseMenus.clear(); }
void CVkMenuCondition::ClearIfConditions() { m_IfConditions.clear(); }
void CVkMenuCondition::ClearElseConditions() { m_ElseConditions.clear(); }

std::string CVkMenuCondition::GetWenName() const {
  return m_pContent != nullptr ? m_pContent->GetWenName() : std::string();
}

void CVkMenuCondition::AdjustControl(const CVkBDXContentIndex& contents) {
  // If PName is changed from A to B and B is not among the contents, the node goes on testing A's
  // content.
  if (CVkBDXContent* found = contents.Find(m_strPName)) m_pContent = found;
  // Both branches are bound, not just the one that applies now, because Evaluate reads the current
  // value on each call and a changed value can switch branches without another AdjustControl. The
  // loops count on the lists holding no null item.
  for (auto& menu : m_IfMenus) menu->AdjustControl(contents);
  for (auto& menu : m_ElseMenus) menu->AdjustControl(contents);
  for (auto& condition : m_IfConditions) condition->AdjustControl(contents);
  for (auto& condition : m_ElseConditions) condition->AdjustControl(contents);
}

bool CVkMenuCondition::Evaluate() const {
  if (m_pContent == nullptr) return false;
  // For a non-local numeric content whose code is of class 5 the comparison gives no result, and
  // the node counts as not met.
  return CVkConditionTool::CompareContentValue(*m_pContent, m_strCondition, m_strValue).value_or(false);
}

}  // namespace VkBDXData
