/*
 * Holds a tested parameter's name, a comparison keyword, a fixed value and two owned zones, and
 * decides whether the test holds. AdjustControl must run first: it looks the name up in the given
 * contents and passes the same index down to both zones. Evaluate then hands the bound content to
 * CVkConditionTool.
 */
#include "vorlign/bdx/VkConditionDefine.h"

#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionTool.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkConditionDefine::CVkConditionDefine() = default;

CVkConditionDefine::CVkConditionDefine(const CVkConditionDefine& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkConditionDefine::CVkConditionDefine()")
}

CVkConditionDefine& CVkConditionDefine::operator=(const CVkConditionDefine& other) {
  // Assigning to itself must stop here, since going through the copy would drop the binding.
  if (this == &other) return *this;
  VK_TRY
    // Built aside first: the source may lie inside this object. The copy is
    // unbound, as the old binding belonged to the old parameter name.
    CVkConditionDefine copy(other);
    *this = std::move(copy);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkConditionDefine::operator =()")
  return *this;
}

// Unlike a copy, a move takes the content pointer along, so the target stays bound.
CVkConditionDefine::CVkConditionDefine(CVkConditionDefine&& other) noexcept = default;

CVkConditionDefine& CVkConditionDefine::operator=(CVkConditionDefine&& other) noexcept = default;

CVkConditionDefine::~CVkConditionDefine() = default;

// Expects freshly made members: a zone the source lacks is skipped, not reset, and m_pContent is
// left alone.
void CVkConditionDefine::CopyFrom(const CVkConditionDefine& other) {
  m_strPName = other.m_strPName;
  m_strCondition = other.m_strCondition;
  m_strValue = other.m_strValue;
  m_nOrder = other.m_nOrder;
  if (other.m_pIfZone) m_pIfZone = std::make_unique<CVkBDXZone>(*other.m_pIfZone);
  if (other.m_pElseZone) m_pElseZone = std::make_unique<CVkBDXZone>(*other.m_pElseZone);
}

void CVkConditionDefine::SetIfZone(std::unique_ptr<CVkBDXZone> zone) { m_pIfZone = std::move(zone); }

void CVkConditionDefine::SetElseZone(std::unique_ptr<CVkBDXZone> zone) { m_pElseZone = std::move(zone); }

std::string CVkConditionDefine::GetWenName() const {
  return m_pContent != nullptr ? m_pContent->GetWenName() : std::string();
}

void CVkConditionDefine::AdjustControl(const CVkBDXContentIndex& contents) {
  if (CVkBDXContent* found = contents.Find(m_strPName)) m_pContent = found;
  if (m_pIfZone) m_pIfZone->AdjustControl(contents);
  if (m_pElseZone) m_pElseZone->AdjustControl(contents);
}

bool CVkConditionDefine::Evaluate() const {
  if (m_pContent == nullptr) return true;
  // A non-local numeric content with code 5001 has no numeric class, so the test counts as met;
  // CVkMenuCondition decides the opposite.
  return CVkConditionTool::CompareContentValue(*m_pContent, m_strCondition, m_strValue).value_or(true);
}

}  // namespace VkBDXData
