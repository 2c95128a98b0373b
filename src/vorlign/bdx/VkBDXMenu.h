#pragma once
// One menu of a description's menu tree: its caption, access level, alarms,
// the zone of its page, sub-menus and menu conditions.
#include <cstdint>
#include <set>
#include <string>

#include "vorlign/bdx/BDXList.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

class CVkStringDefine;
class CVkBDXZone;
class CVkMenuCondition;

class CVkBDXMenu {
 public:
  CVkBDXMenu();
  CVkBDXMenu(const CVkBDXMenu& other);
  CVkBDXMenu& operator=(const CVkBDXMenu& other);
  CVkBDXMenu(CVkBDXMenu&& other) noexcept;
  CVkBDXMenu& operator=(CVkBDXMenu&& other) noexcept;
  virtual ~CVkBDXMenu();

  // The caption may hold "$name$" placeholders.
  void SetText(const std::string& text);
  // The caption with current values; empty without a caption.
  std::string GetText() const;
  CVkStringDefine* GetTextDefine() const { return m_pText.get(); }
  int32_t GetOrder() const { return m_nOrder; }
  void SetOrder(int32_t order) { m_nOrder = order; }
  const std::string& GetAuthLevel() const { return m_strAuthLevel; }
  void SetAuthLevel(const std::string& level) { m_strAuthLevel = level; }

  void AddAssociatedAlarm(const std::string& alarmId);
  bool HasAssociatedAlarm(const std::string& alarmId) const;
  const std::set<std::string>& GetAssociatedAlarms() const { return m_AssociatedAlarms; }
  void AddConditionPara(const std::string& code);
  bool HasConditionPara(const std::string& code) const;
  const std::set<std::string>& GetConditionParas() const { return m_ConditionParas; }

  int GetZoneCount() const;
  bool GetZone(int index, CVkBDXZone*& zone) const;
  int GetMenuCount() const;
  bool GetMenu(int index, CVkBDXMenu*& menu) const;
  int GetMenuConditionCount() const;
  bool GetMenuCondition(int index, CVkMenuCondition*& condition) const;
  void AddZone(std::unique_ptr<CVkBDXZone> zone);
  void AddMenu(std::unique_ptr<CVkBDXMenu> menu);
  void AddMenuCondition(std::unique_ptr<CVkMenuCondition> condition);

  // Whether choosing the menu shows a page: a zone with a sub-zone, condition
  // or control (tab controls alone do not count), a tested parameter, or a
  // menu condition.
  bool HasContent() const;
  // Binds the caption, zones, sub-menus and menu conditions to the contents.
  void AdjustControl(const CVkBDXContentIndex& contents);

  void ClearZone();
  void ClearMenu();
  void ClearMenuCondition();
  // Also deletes the caption and the tested parameters; alarms stay.
  void Clear();

 private:
  void CopyFrom(const CVkBDXMenu& other);

  std::unique_ptr<CVkStringDefine> m_pText;
  int32_t m_nOrder = 0;
  std::string m_strAuthLevel;
  std::set<std::string> m_AssociatedAlarms;
  BDXList<CVkBDXZone> m_Zones;
  BDXList<CVkBDXMenu> m_Menus;
  std::set<std::string> m_ConditionParas;
  BDXList<CVkMenuCondition> m_MenuConditions;
};

}  // namespace VkBDXData
