/*
 * Holds a pane's contents and the menu tree that points into them. A copied pane gets its own
 * contents at once but only a shared snapshot of the tree, which Tree copies and binds when the
 * tree is first reached. Device values are written into the contents by code under the value lock,
 * while a separate lock guards building the tree. Where both are needed the tree lock is taken
 * first. Changes to the top-level lists go through TreeToChange so that later copies do not get an
 * outdated snapshot.
 */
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

// Declared ahead because menus and conditions contain each other and the two overloads call each
// other.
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
  // Values the program supplies itself are left out, as are empty codes. The set merges a code
  // tested in several places.
  if (!code.empty() && !IsLocalPara(code)) codes.insert(code);
  CVkBDXMenu* menu = nullptr;
  // Both branches are walked without evaluating the condition, since its outcome can change with
  // the values.
  for (int i = 0; condition.GetIfMenu(i, menu); ++i) CollectConditionParas(*menu, codes);
  for (int i = 0; condition.GetElseMenu(i, menu); ++i) CollectConditionParas(*menu, codes);
  CVkMenuCondition* sub = nullptr;
  for (int i = 0; condition.GetIfCondition(i, sub); ++i) CollectConditionParas(*sub, codes);
  for (int i = 0; condition.GetElseCondition(i, sub); ++i) CollectConditionParas(*sub, codes);
}

CVkBDXMenu* FindAlarmMenu(const CVkMenuCondition& condition, const std::string& alarmId);

// Searches depth first and tests the menu before its children: if a menu and its sub-menu both
// carry the alarm, the outer one is returned.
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

// The condition is not evaluated, so the menu found may lie in the branch that does not apply at
// present. Menus of both branches come before nested conditions.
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

CVkBDXPane::CVkBDXPane(CVkBDXPane&& other) noexcept { MoveFrom(other); }

CVkBDXPane& CVkBDXPane::operator=(CVkBDXPane&& other) noexcept {
  if (this != &other) {
    // Drops the old menus before their contents are replaced, as the menus point into them.
    Clear();
    MoveFrom(other);
  }
  return *this;
}

CVkBDXPane::~CVkBDXPane() { Clear(); }

// The contents keep their addresses when the list moves, so a bound tree stays valid, and the lock
// they refer to moves along with them. The tree lock is not taken, so neither pane may be in use
// on another thread meanwhile.
void CVkBDXPane::MoveFrom(CVkBDXPane& other) noexcept {
  m_strBDXType = std::move(other.m_strBDXType);
  m_strWenName = std::move(other.m_strWenName);
  m_ConditionParas = std::move(other.m_ConditionParas);
  m_nMenuTreeVisible = other.m_nMenuTreeVisible;
  m_valueLock = std::move(other.m_valueLock);
  m_Contents = std::move(other.m_Contents);
  other.m_Contents.clear();
  m_pTree = std::move(other.m_pTree);
  m_pSharedTree = std::move(other.m_pSharedTree);
  m_bTreeBuilt = other.m_bTreeBuilt;
  // Marked as built without a tree, the source gets an empty one if it is used again.
  other.m_bTreeBuilt = true;
}

void CVkBDXPane::CopyFrom(const CVkBDXPane& other) {
  m_strBDXType = other.m_strBDXType;
  m_strWenName = other.m_strWenName;
  m_ConditionParas = other.m_ConditionParas;
  m_nMenuTreeVisible = other.m_nMenuTreeVisible;
  const CVkControlDefineFactroy* factory = CVkControlDefineFactroy::GetInstance();
  {
    // Keeps the source's values still while they are copied; AddContent then gives each copy this
    // pane's own lock. The scope ends before Snapshot takes the tree lock, because Tree locks in
    // the opposite order and the two could deadlock.
    const auto guard = LockOf(other.m_valueLock);
    m_Contents.reserve(other.m_Contents.size());
    for (const auto& content : other.m_Contents) AddContent(factory->CreateContent(*content));
  }
  // Bound to this pane's contents when first reached (Tree).
  m_pSharedTree = other.Snapshot();
  // Without a tree of its own and marked unbuilt, the pane copies the snapshot only if someone
  // asks for its menus.
  m_pTree.reset();
  m_bTreeBuilt = false;
}

std::unique_ptr<CVkBDXPane::MenuTree> CVkBDXPane::CopyTree(const MenuTree& tree) {
  auto copy = std::make_unique<MenuTree>();
  copy->menus.reserve(tree.menus.size());
  AppendCopies(copy->menus, tree.menus);
  copy->conditions.reserve(tree.conditions.size());
  AppendCopies(copy->conditions, tree.conditions);
  return copy;
}

void CVkBDXPane::BindTree(const MenuTree& tree) const {
  // Binding marks contents settable: under the value lock, as values are
  // written meanwhile by the device's threads.
  const auto values = LockOf(m_valueLock);
  // One index serves the whole tree; it holds plain pointers and is valid only while the contents
  // stay in place.
  const CVkBDXContentIndex index(m_Contents);
  for (const auto& menu : tree.menus) menu->AdjustControl(index);
  for (const auto& condition : tree.conditions) condition->AdjustControl(index);
}

// The lock covers building only. The reference outlives it, so callers changing the lists must not
// overlap with readers.
CVkBDXPane::MenuTree& CVkBDXPane::Tree(bool* bound) const {
  std::lock_guard<std::mutex> guard(m_treeLock);
  // Read before the flag changes, it tells the caller whether this very call did the building and
  // binding.
  if (bound) *bound = !m_bTreeBuilt;
  if (!m_bTreeBuilt) {
    m_pTree = m_pSharedTree ? CopyTree(*m_pSharedTree) : std::make_unique<MenuTree>();
    BindTree(*m_pTree);
    // Set last, so that an exception while copying or binding leaves the tree unbuilt and the next
    // call tries again.
    m_bTreeBuilt = true;
  }
  // Reached after Clear or a move, where the tree counts as built but is gone.
  if (!m_pTree) m_pTree = std::make_unique<MenuTree>();
  return *m_pTree;
}

CVkBDXPane::MenuTree& CVkBDXPane::TreeToChange() {
  // Called before locking: the tree mutex is not recursive, and Tree takes it itself.
  MenuTree& tree = Tree();
  std::lock_guard<std::mutex> guard(m_treeLock);
  // The snapshot no longer matches the tree about to change. Panes already holding it keep it
  // alive, and the next copy makes a new one. Changes made directly through a menu pointer do not
  // pass here.
  m_pSharedTree.reset();
  return tree;
}

std::shared_ptr<const CVkBDXPane::MenuTree> CVkBDXPane::Snapshot() const {
  std::lock_guard<std::mutex> guard(m_treeLock);
  // Not built yet: the tree it would be built from is the snapshot.
  if (!m_bTreeBuilt || m_pSharedTree) return m_pSharedTree;
  if (!m_pTree) return nullptr;
  // A separate copy, because the pane's own tree is bound to its contents and may still change. It
  // is kept, so further pane copies share it.
  m_pSharedTree = CopyTree(*m_pTree);
  return m_pSharedTree;
}

int CVkBDXPane::GetContentCount() const { return static_cast<int>(m_Contents.size()); }

bool CVkBDXPane::GetContent(int index, CVkBDXContent*& content) const {
  VK_TRY
    return GetListItem(m_Contents, index, content);
  VK_CATCH_RETURN("CVkBDXPane::GetContent()", false)
}

int CVkBDXPane::GetMenuCount() const { return ListCount(Tree().menus); }

bool CVkBDXPane::GetMenu(int index, CVkBDXMenu*& menu) const {
  VK_TRY
    return GetListItem(Tree().menus, index, menu);
  VK_CATCH_RETURN("CVkBDXPane::GetMenu()", false)
}

int CVkBDXPane::GetMenuConditionCount() const { return ListCount(Tree().conditions); }

bool CVkBDXPane::GetMenuCondition(int index, CVkMenuCondition*& condition) const {
  VK_TRY
    return GetListItem(Tree().conditions, index, condition);
  VK_CATCH_RETURN("CVkBDXPane::GetMenuCondition()", false)
}

void CVkBDXPane::AddContent(std::unique_ptr<CVkBDXContent> content) {
  if (!m_valueLock) m_valueLock = std::make_shared<std::recursive_mutex>();
  if (content) content->SetValueLock(m_valueLock);
  AppendItem(m_Contents, std::move(content));
}
void CVkBDXPane::AddMenu(std::unique_ptr<CVkBDXMenu> menu) { AppendItem(TreeToChange().menus, std::move(menu)); }
void CVkBDXPane::AddMenuCondition(std::unique_ptr<CVkMenuCondition> condition) {
  AppendItem(TreeToChange().conditions, std::move(condition));
}

// Codes are compared exactly, case included, and the first match in list order wins. On false the
// caller's pointer is untouched.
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

// Labels "A" and "B" give "A,B," and then "A,B". The loop also strips commas left by empty labels
// at the end, while one in the middle leaves "A,,B".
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

// Several contents may share a code, and each is updated. For a text content the new default also
// replaces the value; a numeric one keeps its value.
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
      // The first arrival counts as a change even when the value equals the present one, since the
      // content turns from not received to received.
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
    // A tree built just now is bound already.
    bool bound = false;
    const MenuTree& tree = Tree(&bound);
    // An older tree is bound again, so that it also finds contents added since it was built.
    if (!bound) BindTree(tree);
  VK_CATCH_VOID("CVkBDXPane::AdjustControl()")
}

void CVkBDXPane::BuildConditionMap() {
  VK_TRY
    const MenuTree& tree = Tree();
    // Codes are added to those already collected; nothing is removed here.
    for (const auto& menu : tree.menus) CollectConditionParas(*menu, m_ConditionParas);
    for (const auto& condition : tree.conditions) CollectConditionParas(*condition, m_ConditionParas);
  VK_CATCH_VOID("CVkBDXPane::BuildConditionMap()")
}

// Top-level menus are searched before top-level conditions. The tree owns the result, which is
// valid until that menu is deleted.
CVkBDXMenu* CVkBDXPane::FindMenuByAlarm(const std::string& alarmId) const {
  VK_TRY
    const MenuTree& tree = Tree();
    for (const auto& menu : tree.menus) {
      if (CVkBDXMenu* hit = FindAlarmMenu(*menu, alarmId)) return hit;
    }
    for (const auto& condition : tree.conditions) {
      if (CVkBDXMenu* hit = FindAlarmMenu(*condition, alarmId)) return hit;
    }
    return nullptr;
  VK_CATCH_RETURN("CVkBDXPane::FindMenuByAlarm()", nullptr)
}

void CVkBDXPane::ClearContent() { m_Contents.clear(); }
// Going through TreeToChange also drops the snapshot, which would otherwise hand the removed menus
// to the next copy.
void CVkBDXPane::ClearMenu() { TreeToChange().menus.clear(); }
void CVkBDXPane::ClearMenuCondition() { TreeToChange().conditions.clear(); }

void CVkBDXPane::Clear() {
  {
    // Menus and conditions point into the contents: they go first. A tree
    // not built yet is dropped unbuilt.
    std::lock_guard<std::mutex> guard(m_treeLock);
    m_pTree.reset();
    m_pSharedTree.reset();
    // Counts as built, so the next use starts with an empty tree.
    m_bTreeBuilt = true;
  }
  ClearContent();
}

}  // namespace VkBDXData
