/*
 * Implements the recursive part of a page's layout. A zone owns four separate lists: controls,
 * conditions, sub-zones and tab controls. Copying and AdjustControl() run through all four, and
 * both descend into sub-zones directly and, through tab controls and their pages, into the zones
 * there. The recursion is therefore as deep as the description is nested.
 */
#include "vorlign/bdx/VkBDXZone.h"

#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/VkControlDefineFactroy.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkBDXZone::CVkBDXZone(const std::string& name) : m_strName(name) {}

CVkBDXZone::CVkBDXZone(const CVkBDXZone& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXZone::CVkBDXZone()")
}

// Take a zone assigned from one of its own sub-zones: the move drops the old sub-zone list and the
// source with it, but by then the temporary already holds everything needed.
CVkBDXZone& CVkBDXZone::operator=(const CVkBDXZone& other) {
  if (this == &other) return *this;
  VK_TRY
    // Built aside first: the source may lie inside this object.
    CVkBDXZone copy(other);
    *this = std::move(copy);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXZone::operator =()")
  return *this;
}

CVkBDXZone::CVkBDXZone(CVkBDXZone&& other) noexcept = default;

CVkBDXZone& CVkBDXZone::operator=(CVkBDXZone&& other) noexcept = default;

CVkBDXZone::~CVkBDXZone() { Clear(); }

// Called only by the copy constructor, so the four lists start empty and appending gives an exact
// sequence. The id is copied as well, so a copy carries the same id as its source.
void CVkBDXZone::CopyFrom(const CVkBDXZone& other) {
  m_strId = other.m_strId;
  m_strName = other.m_strName;
  m_strFont = other.m_strFont;
  m_strSize = other.m_strSize;
  m_strColor = other.m_strColor;
  m_nWidth = other.m_nWidth;
  m_nHeight = other.m_nHeight;
  m_nHorizontal = other.m_nHorizontal;
  m_bVisible = other.m_bVisible;
  m_nOrder = other.m_nOrder;
  const CVkControlDefineFactroy* factory = CVkControlDefineFactroy::GetInstance();
  // Controls are the one list copied through the factory, which makes the new object from the
  // existing control; the other three lists use AppendCopies(). A control type the zone should be
  // able to copy has to be handled by CreateDefine().
  for (const auto& control : other.m_Controls) AppendItem(m_Controls, factory->CreateDefine(*control));
  AppendCopies(m_Conditions, other.m_Conditions);
  AppendCopies(m_Zones, other.m_Zones);
  AppendCopies(m_Tabs, other.m_Tabs);
}

int CVkBDXZone::GetControlCount() const { return ListCount(m_Controls); }

bool CVkBDXZone::GetControl(int index, CVkControlDefine*& control) const {
  VK_TRY
    return GetListItem(m_Controls, index, control);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXZone::GetControl()", false)
}

int CVkBDXZone::GetConditionCount() const { return ListCount(m_Conditions); }

bool CVkBDXZone::GetCondition(int index, CVkConditionDefine*& condition) const {
  VK_TRY
    return GetListItem(m_Conditions, index, condition);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXZone::GetCondition()", false)
}

int CVkBDXZone::GetZoneCount() const { return ListCount(m_Zones); }

bool CVkBDXZone::GetZone(int index, CVkBDXZone*& zone) const {
  VK_TRY
    return GetListItem(m_Zones, index, zone);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXZone::GetZone()", false)
}

int CVkBDXZone::GetTabCount() const { return ListCount(m_Tabs); }

bool CVkBDXZone::GetTab(int index, CVkBDXTab*& tab) const {
  VK_TRY
    return GetListItem(m_Tabs, index, tab);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXZone::GetTab()", false)
}

void CVkBDXZone::AddControl(std::unique_ptr<CVkControlDefine> control) { AppendItem(m_Controls, std::move(control)); }
void CVkBDXZone::AddCondition(std::unique_ptr<CVkConditionDefine> condition) {
  AppendItem(m_Conditions, std::move(condition));
}
void CVkBDXZone::AddZone(std::unique_ptr<CVkBDXZone> zone) { AppendItem(m_Zones, std::move(zone)); }
void CVkBDXZone::AddTab(std::unique_ptr<CVkBDXTab> tab) { AppendItem(m_Tabs, std::move(tab)); }

// Searches in the order the controls were added and compares exactly, including case, so with
// duplicate ids the first control wins. The zone keeps ownership of the control returned.
CVkControlDefine* CVkBDXZone::FindControl(const std::string& controlId) const {
  VK_TRY
    for (const auto& control : m_Controls) {
      if (control->GetControlID() == controlId) return control.get();
    }
    return nullptr;
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXZone::FindControl()", nullptr)
}

// Must run after the zone is filled, since it reaches only what is in the lists at that moment; a
// control added later is not bound by an earlier call.
void CVkBDXZone::AdjustControl(const CVkBDXContentIndex& contents) {
  VK_TRY
    for (auto& control : m_Controls) control->AdjustControl(contents);
    for (auto& condition : m_Conditions) condition->AdjustControl(contents);
    for (auto& zone : m_Zones) zone->AdjustControl(contents);
    for (auto& tab : m_Tabs) tab->AdjustControl(contents);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXZone::AdjustControl()")
}

void CVkBDXZone::ClearControl() { m_Controls.clear(); }
void CVkBDXZone::ClearCondition() { m_Conditions.clear(); }
void CVkBDXZone::ClearZone() { m_Zones.clear(); }
void CVkBDXZone::ClearTab() { m_Tabs.clear(); }

// Empties the four lists only. Id, name, font, size, colour, dimensions, visibility and order keep
// their values, so a cleared zone is not the same as a new one.
void CVkBDXZone::Clear() {
  ClearControl();
  ClearCondition();
  ClearZone();
  ClearTab();
}

}  // namespace VkBDXData
