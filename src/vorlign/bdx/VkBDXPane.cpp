#include "vorlign/bdx/VkBDXPane.h"

#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkControlDefineFactroy.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/core/VkException.h"

namespace VkBDXData {

namespace {

// A moved-from pane has no lock.
std::unique_lock<std::recursive_mutex> LockOf(const std::shared_ptr<std::recursive_mutex>& lock) {
  return lock ? std::unique_lock<std::recursive_mutex>(*lock) : std::unique_lock<std::recursive_mutex>();
}

void CollectConditionParas(const CVkMenuCondition& condition, std::set<std::string>& codes);

// Sub-menus first, then the menu's own conditions.
void CollectConditionParas(const CVkBDXMenu& menu, std::set<std::string>& codes) {
  CVkBDXMenu* sub = nullptr;
  for (int i = 0; menu.GetMenu(i, sub); ++i) CollectConditionParas(*sub, codes);
  CVkMenuCondition* condition = nullptr;
  for (int i = 0; menu.GetMenuCondition(i, condition); ++i) CollectConditionParas(*condition, codes);
}

void CollectConditionParas(const CVkMenuCondition& condition, std::set<std::string>& codes) {
  const std::string code = condition.GetWenName();
  if (!code.empty() && !IsLocalPara(code)) codes.insert(code);
  CVkBDXMenu* menu = nullptr;
  for (int i = 0; condition.GetIfMenu(i, menu); ++i) CollectConditionParas(*menu, codes);
  for (int i = 0; condition.GetElseMenu(i, menu); ++i) CollectConditionParas(*menu, codes);
  CVkMenuCondition* sub = nullptr;
  for (int i = 0; condition.GetIfCondition(i, sub); ++i) CollectConditionParas(*sub, codes);
  for (int i = 0; condition.GetElseCondition(i, sub); ++i) CollectConditionParas(*sub, codes);
}

CVkBDXMenu* FindAlarmMenu(const CVkMenuCondition& condition, const std::string& alarmId);

CVkBDXMenu* FindAlarmMenu(CVkBDXMenu& menu, const std::string& alarmId) {
  if (menu.HasAssociatedAlarm(alarmId)) return &menu;
  CVkBDXMenu* sub = nullptr;
  for (int i = 0; menu.GetMenu(i, sub); ++i) {
    if (CVkBDXMenu* hit = FindAlarmMenu(*sub, alarmId)) return hit;
  }
  CVkMenuCondition* condition = nullptr;
  for (int i = 0; menu.GetMenuCondition(i, condition); ++i) {
    if (CVkBDXMenu* hit = FindAlarmMenu(*condition, alarmId)) return hit;
  }
  return nullptr;
}

CVkBDXMenu* FindAlarmMenu(const CVkMenuCondition& condition, const std::string& alarmId) {
  CVkBDXMenu* menu = nullptr;
  for (int i = 0; condition.GetIfMenu(i, menu); ++i) {
    if (CVkBDXMenu* hit = FindAlarmMenu(*menu, alarmId)) return hit;
  }
  for (int i = 0; condition.GetElseMenu(i, menu); ++i) {
    if (CVkBDXMenu* hit = FindAlarmMenu(*menu, alarmId)) return hit;
  }
  CVkMenuCondition* sub = nullptr;
  for (int i = 0; condition.GetIfCondition(i, sub); ++i) {
    if (CVkBDXMenu* hit = FindAlarmMenu(*sub, alarmId)) return hit;
  }
  for (int i = 0; condition.GetElseCondition(i, sub); ++i) {
    if (CVkBDXMenu* hit = FindAlarmMenu(*sub, alarmId)) return hit;
  }
  return nullptr;
}

}  // namespace

CVkBDXPane::CVkBDXPane(const std::string& bdxType) : m_strBDXType(bdxType) {}

CVkBDXPane::CVkBDXPane(const CVkBDXPane& other) {
  VK_TRY
    CopyFrom(other);
  VK_CATCH_VOID("CVkBDXPane::CVkBDXPane()")
}

CVkBDXPane& CVkBDXPane::operator=(const CVkBDXPane& other) {
  if (this == &other) return *this;
  VK_TRY
    CVkBDXPane copy(other);
    *this = std::move(copy);
  VK_CATCH_VOID("CVkBDXPane::operator =()")
  return *this;
}

CVkBDXPane::CVkBDXPane(CVkBDXPane&& other) noexcept = default;

CVkBDXPane& CVkBDXPane::operator=(CVkBDXPane&& other) noexcept = default;

CVkBDXPane::~CVkBDXPane() { Clear(); }

void CVkBDXPane::CopyFrom(const CVkBDXPane& other) {
  m_strBDXType = other.m_strBDXType;
  m_strWenName = other.m_strWenName;
  m_ConditionParas = other.m_ConditionParas;
  m_nMenuTreeVisible = other.m_nMenuTreeVisible;
  const CVkControlDefineFactroy* factory = CVkControlDefineFactroy::GetInstance();
  {
    const auto guard = LockOf(other.m_valueLock);
    for (const auto& content : other.m_Contents) AddContent(factory->CreateContent(*content));
  }
  AppendCopies(m_Menus, other.m_Menus);
  AppendCopies(m_MenuConditions, other.m_MenuConditions);
  AdjustControl();
}

int CVkBDXPane::GetContentCount() const { return static_cast<int>(m_Contents.size()); }

bool CVkBDXPane::GetContent(int index, CVkBDXContent*& content) const {
  VK_TRY
    return GetListItem(m_Contents, index, content);
  VK_CATCH_RETURN("CVkBDXPane::GetContent()", false)
}

int CVkBDXPane::GetMenuCount() const { return ListCount(m_Menus); }

bool CVkBDXPane::GetMenu(int index, CVkBDXMenu*& menu) const {
  VK_TRY
    return GetListItem(m_Menus, index, menu);
  VK_CATCH_RETURN("CVkBDXPane::GetMenu()", false)
}

int CVkBDXPane::GetMenuConditionCount() const { return ListCount(m_MenuConditions); }

bool CVkBDXPane::GetMenuCondition(int index, CVkMenuCondition*& condition) const {
  VK_TRY
    return GetListItem(m_MenuConditions, index, condition);
  VK_CATCH_RETURN("CVkBDXPane::GetMenuCondition()", false)
}

void CVkBDXPane::AddContent(std::unique_ptr<CVkBDXContent> content) {
  if (!m_valueLock) m_valueLock = std::make_shared<std::recursive_mutex>();
  if (content) content->SetValueLock(m_valueLock);
  AppendItem(m_Contents, std::move(content));
}
void CVkBDXPane::AddMenu(std::unique_ptr<CVkBDXMenu> menu) { AppendItem(m_Menus, std::move(menu)); }
void CVkBDXPane::AddMenuCondition(std::unique_ptr<CVkMenuCondition> condition) {
  AppendItem(m_MenuConditions, std::move(condition));
}

bool CVkBDXPane::FindContent(const std::string& code, CVkBDXContent*& content) const {
  VK_TRY
    for (const auto& c : m_Contents) {
      if (c->GetWenName() == code) {
        content = c.get();
        return true;
      }
    }
    return false;
  VK_CATCH_RETURN("CVkBDXPane::FindContent()", false)
}

std::string CVkBDXPane::GetControlName(const std::string& code) const {
  VK_TRY
    CVkBDXContent* content = nullptr;
    return FindContent(code, content) ? content->GetLabel() : std::string();
  VK_CATCH_RETURN("CVkBDXPane::GetControlName()", std::string())
}

std::string CVkBDXPane::GetControlNames(const std::string& code) const {
  VK_TRY
    std::string names;
    for (const auto& c : m_Contents) {
      if (c->GetWenName() == code) names += c->GetLabel() + ",";
    }
    while (!names.empty() && names.back() == ',') names.pop_back();
    return names;
  VK_CATCH_RETURN("CVkBDXPane::GetControlNames()", std::string())
}

void CVkBDXPane::SuccessGetValue(const std::string& code, bool received) {
  VK_TRY
    const auto guard = LockOf(m_valueLock);
    for (auto& c : m_Contents) {
      if (c->GetWenName() == code) c->SetReceived(received);
    }
  VK_CATCH_VOID("CVkBDXPane::SuccessGetValue()")
}

bool CVkBDXPane::SetParaDefault(const std::string& code, const std::string& value) {
  VK_TRY
    const auto guard = LockOf(m_valueLock);
    bool changed = false;
    for (auto& c : m_Contents) {
      if (c->GetWenName() == code && c->GetDefault() != value) {
        c->SetDefault(value);
        changed = true;
      }
    }
    return changed;
  VK_CATCH_RETURN("CVkBDXPane::SetParaDefault()", false)
}

bool CVkBDXPane::SetParaValue(const std::string& code, const std::string& value) {
  VK_TRY
    const auto guard = LockOf(m_valueLock);
    bool changed = false;
    for (auto& c : m_Contents) {
      if (c->GetWenName() != code) continue;
      if (c->GetValue() != value) {
        c->SetValue(value);
        changed = true;
      }
      if (!c->IsReceived()) {
        c->SetReceived(true);
        changed = true;
      }
    }
    return changed;
  VK_CATCH_RETURN("CVkBDXPane::SetParaValue()", false)
}

void CVkBDXPane::AdjustControl() {
  VK_TRY
    const CVkBDXContentIndex index(m_Contents);
    for (auto& menu : m_Menus) menu->AdjustControl(index);
    for (auto& condition : m_MenuConditions) condition->AdjustControl(index);
  VK_CATCH_VOID("CVkBDXPane::AdjustControl()")
}

void CVkBDXPane::BuildConditionMap() {
  VK_TRY
    for (const auto& menu : m_Menus) CollectConditionParas(*menu, m_ConditionParas);
    for (const auto& condition : m_MenuConditions) CollectConditionParas(*condition, m_ConditionParas);
  VK_CATCH_VOID("CVkBDXPane::BuildConditionMap()")
}

CVkBDXMenu* CVkBDXPane::FindMenuByAlarm(const std::string& alarmId) const {
  VK_TRY
    for (const auto& menu : m_Menus) {
      if (CVkBDXMenu* hit = FindAlarmMenu(*menu, alarmId)) return hit;
    }
    for (const auto& condition : m_MenuConditions) {
      if (CVkBDXMenu* hit = FindAlarmMenu(*condition, alarmId)) return hit;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkBDXPane::FindMenuByAlarm()", nullptr)
}

void CVkBDXPane::ClearContent() { m_Contents.clear(); }
void CVkBDXPane::ClearMenu() { m_Menus.clear(); }
void CVkBDXPane::ClearMenuCondition() { m_MenuConditions.clear(); }

void CVkBDXPane::Clear() {
  // Menus and conditions point into the contents: they go first.
  ClearMenu();
  ClearMenuCondition();
  ClearContent();
}

}  // namespace VkBDXData
