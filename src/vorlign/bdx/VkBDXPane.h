#pragma once
// A loaded device description: its parameter contents, menu tree and menu
// conditions. Each device owns its own deep copy, so the values stored here
// belong to one device. Values, defaults and received flags are read and
// written under the pane's value lock, held only for each access; everything
// else is fixed once the pane is loaded. A copy has its own lock.
//
// A copy takes its own contents at once, but builds its own menu tree only
// when the tree is first reached: until then it holds a frozen copy of its
// source's tree, shared by every copy of that source. Devices that are never
// shown never pay for a tree of their own.
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "vorlign/bdx/BDXList.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkBDXMenu;
class CVkMenuCondition;

class CVkBDXPane {
 public:
  explicit CVkBDXPane(const std::string& bdxType = std::string());
  // A copy's definitions and conditions are bound to the copy's contents.
  CVkBDXPane(const CVkBDXPane& other);
  CVkBDXPane& operator=(const CVkBDXPane& other);
  // A moved-from pane is empty.
  CVkBDXPane(CVkBDXPane&& other) noexcept;
  CVkBDXPane& operator=(CVkBDXPane&& other) noexcept;
  virtual ~CVkBDXPane();

  const std::string& GetBDXType() const { return m_strBDXType; }
  const std::string& GetWenName() const { return m_strWenName; }
  void SetWenName(const std::string& code) { m_strWenName = code; }
  // -1 without a menu tree element, 0 hidden, 1 shown.
  int32_t GetMenuTreeVisible() const { return m_nMenuTreeVisible; }
  void SetMenuTreeVisible(int32_t visible) { m_nMenuTreeVisible = visible; }
  const std::set<std::string>& GetConditionParas() const { return m_ConditionParas; }
  const BDXContentList& GetContents() const { return m_Contents; }

  int GetContentCount() const;
  bool GetContent(int index, CVkBDXContent*& content) const;
  int GetMenuCount() const;
  bool GetMenu(int index, CVkBDXMenu*& menu) const;
  int GetMenuConditionCount() const;
  bool GetMenuCondition(int index, CVkMenuCondition*& condition) const;
  void AddContent(std::unique_ptr<CVkBDXContent> content);
  void AddMenu(std::unique_ptr<CVkBDXMenu> menu);
  void AddMenuCondition(std::unique_ptr<CVkMenuCondition> condition);

  // The first content with this code (case-sensitive).
  bool FindContent(const std::string& code, CVkBDXContent*& content) const;
  // The label of the first content with this code; empty when none.
  std::string GetControlName(const std::string& code) const;
  // The labels of every content with this code, joined by commas.
  std::string GetControlNames(const std::string& code) const;
  // Marks every content with this code received or not.
  void SuccessGetValue(const std::string& code, bool received);
  // True when the default of a content with this code changed.
  bool SetParaDefault(const std::string& code, const std::string& value);
  // Stores a value from the device; true when a value changed or a content
  // became received, so callers repaint only then.
  bool SetParaValue(const std::string& code, const std::string& value);

  // The lock every content of this pane takes for its value.
  const std::shared_ptr<std::recursive_mutex>& GetValueLock() const { return m_valueLock; }

  // Binds every definition and condition to this pane's contents.
  void AdjustControl();
  // Collects the codes that menu conditions test, local ones left out.
  void BuildConditionMap();
  // The menu an alarm belongs to, whether or not its conditions hold; null
  // when none.
  CVkBDXMenu* FindMenuByAlarm(const std::string& alarmId) const;

  void ClearContent();
  void ClearMenu();
  void ClearMenuCondition();
  void Clear();

 private:
  struct MenuTree {
    BDXList<CVkBDXMenu> menus;
    BDXList<CVkMenuCondition> conditions;
  };
  static std::unique_ptr<MenuTree> CopyTree(const MenuTree& tree);

  void CopyFrom(const CVkBDXPane& other);
  void MoveFrom(CVkBDXPane& other) noexcept;
  // This pane's own tree, built and bound to its contents on first use;
  // bound, when given, tells whether this call built and bound it.
  MenuTree& Tree(bool* bound = nullptr) const;
  // Binds the tree's definitions and conditions to this pane's contents.
  void BindTree(const MenuTree& tree) const;
  // The same, for a change of its shape: later copies take a new snapshot.
  MenuTree& TreeToChange();
  // A frozen copy of the tree for copies of this pane to share.
  std::shared_ptr<const MenuTree> Snapshot() const;

  std::string m_strBDXType;
  std::string m_strWenName;
  BDXContentList m_Contents;
  // Guards the three fields below; taken before the value lock, never after.
  mutable std::mutex m_treeLock;
  mutable std::unique_ptr<MenuTree> m_pTree;
  // Until the tree is built: the source's tree it is built from. Afterwards:
  // a snapshot of the tree for copies, or null until one is asked for.
  mutable std::shared_ptr<const MenuTree> m_pSharedTree;
  mutable bool m_bTreeBuilt = true;
  std::set<std::string> m_ConditionParas;
  int32_t m_nMenuTreeVisible = -1;
  std::shared_ptr<std::recursive_mutex> m_valueLock = std::make_shared<std::recursive_mutex>();
};

}  // namespace VkBDXData
