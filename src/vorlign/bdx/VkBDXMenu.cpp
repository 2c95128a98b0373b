/*
 * Owns one node of the menu tree: caption, zones, sub-menus and menu conditions, each held by this
 * menu and deleted with it. Copying duplicates the whole subtree, while moving hands it over.
 * After loading, AdjustControl passes one content index down the subtree to bind it to a pane's
 * contents; a copy has to be bound to its own pane in the same way.
 */
#include "vorlign/bdx/VkBDXMenu.h"

#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/bdx/VkStringDefine.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

CVkBDXMenu::CVkBDXMenu() = default;

CVkBDXMenu::CVkBDXMenu(const CVkBDXMenu& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXMenu::CVkBDXMenu()")
}

CVkBDXMenu& CVkBDXMenu::operator=(const CVkBDXMenu& other) {
  if (this == &other) return *this;
  VK_TRY
    // Built aside first: the source may lie inside this menu.
    CVkBDXMenu copy(other);
    *this = std::move(copy);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXMenu::operator =()")
  return *this;
}

CVkBDXMenu::CVkBDXMenu(CVkBDXMenu&& other) noexcept = default;

CVkBDXMenu& CVkBDXMenu::operator=(CVkBDXMenu&& other) noexcept = default;

CVkBDXMenu::~CVkBDXMenu() { Clear(); }

// Appends to the lists without emptying them, so it relies on a newly constructed target; the copy
// constructor is its only caller.
void CVkBDXMenu::CopyFrom(const CVkBDXMenu& other) {
  if (other.m_pText) m_pText = std::make_unique<CVkStringDefine>(*other.m_pText);
  m_nOrder = other.m_nOrder;
  m_strAuthLevel = other.m_strAuthLevel;
  m_ConditionParas = other.m_ConditionParas;
  m_AssociatedAlarms = other.m_AssociatedAlarms;
  AppendCopies(m_Zones, other.m_Zones);
  AppendCopies(m_Menus, other.m_Menus);
  AppendCopies(m_MenuConditions, other.m_MenuConditions);
}

// The new caption is filled before it replaces the old one, so an exception on the way leaves the
// old caption in place. It has not been through AdjustControl yet.
void CVkBDXMenu::SetText(const std::string& text) {
  auto define = std::make_unique<CVkStringDefine>();
  define->SetText(text);
  m_pText = std::move(define);
}

std::string CVkBDXMenu::GetText() const {
  VK_TRY
    return m_pText ? m_pText->GetValue() : std::string();
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXMenu::GetText()", std::string())
}

// Alarm ids form a set, so adding the same id twice changes nothing.
void CVkBDXMenu::AddAssociatedAlarm(const std::string& alarmId) { m_AssociatedAlarms.insert(alarmId); }

bool CVkBDXMenu::HasAssociatedAlarm(const std::string& alarmId) const { return m_AssociatedAlarms.count(alarmId) != 0; }

void CVkBDXMenu::AddConditionPara(const std::string& code) { m_ConditionParas.insert(code); }

bool CVkBDXMenu::HasConditionPara(const std::string& code) const { return m_ConditionParas.count(code) != 0; }

int CVkBDXMenu::GetZoneCount() const { return ListCount(m_Zones); }

bool CVkBDXMenu::GetZone(int index, CVkBDXZone*& zone) const {
  VK_TRY
    return GetListItem(m_Zones, index, zone);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXMenu::GetZone()", false)
}

int CVkBDXMenu::GetMenuCount() const { return ListCount(m_Menus); }

bool CVkBDXMenu::GetMenu(int index, CVkBDXMenu*& menu) const {
  VK_TRY
    return GetListItem(m_Menus, index, menu);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXMenu::GetMenu()", false)
}

int CVkBDXMenu::GetMenuConditionCount() const { return ListCount(m_MenuConditions); }

bool CVkBDXMenu::GetMenuCondition(int index, CVkMenuCondition*& condition) const {
  VK_TRY
    return GetListItem(m_MenuConditions, index, condition);
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXMenu::GetMenuCondition()", false)
}

// Ownership passes to this menu; the caller's pointer is empty afterwards.
void CVkBDXMenu::AddZone(std::unique_ptr<CVkBDXZone> zone) { AppendItem(m_Zones, std::move(zone)); }
void CVkBDXMenu::AddMenu(std::unique_ptr<CVkBDXMenu> menu) { AppendItem(m_Menus, std::move(menu)); }
void CVkBDXMenu::AddMenuCondition(std::unique_ptr<CVkMenuCondition> condition) {
  AppendItem(m_MenuConditions, std::move(condition));
}

// Sub-menus are not looked at: a menu that only groups others, with no page of its own, gives
// false.
bool CVkBDXMenu::HasContent() const {
  VK_TRY
    for (const auto& zone : m_Zones) {
      if (zone->GetZoneCount() > 0 || zone->GetConditionCount() > 0 || zone->GetControlCount() > 0) return true;
    }
    // Reached when no zone has anything to show; a tested parameter or a menu condition is then
    // enough.
    return !m_ConditionParas.empty() || !m_MenuConditions.empty();
  VK_CATCH_RETURN_IN(kBDXPaneModule, "CVkBDXMenu::HasContent()", false)
}

void CVkBDXMenu::AdjustControl(const CVkBDXContentIndex& contents) {
  VK_TRY
    if (m_pText) m_pText->AdjustControl(contents);
    for (auto& zone : m_Zones) zone->AdjustControl(contents);
    // Sub-menus repeat these steps for their own subtrees with the same index, so the names are
    // folded and hashed only once per binding.
    for (auto& menu : m_Menus) menu->AdjustControl(contents);
    for (auto& condition : m_MenuConditions) condition->AdjustControl(contents);
  VK_CATCH_VOID_IN(kBDXPaneModule, "CVkBDXMenu::AdjustControl()")
}

void CVkBDXMenu::ClearZone() { m_Zones.clear(); }
void CVkBDXMenu::ClearMenu() { m_Menus.clear(); }
void CVkBDXMenu::ClearMenuCondition() { m_MenuConditions.clear(); }

// Deleting the sub-menus runs their destructors, which clear the levels below in turn. Order and
// access level stay, as the alarms do.
void CVkBDXMenu::Clear() {
  m_ConditionParas.clear();
  ClearZone();
  ClearMenu();
  ClearMenuCondition();
  m_pText.reset();
}

}  // namespace VkBDXData
