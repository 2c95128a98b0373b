/*
 * Declares the building block of a page, which can contain further zones to any depth. The Add
 * methods take ownership, and the Get methods lend plain pointers by index within one kind. After
 * the zone has been filled, AdjustControl() binds the whole subtree to the parameter contents in
 * one call. Copying duplicates the subtree, while moving hands it over.
 */
#pragma once
// A zone of a menu's page: a group of controls, conditions, sub-zones and tab
// controls laid out in one direction, with or without a frame.
#include <cstdint>
#include <string>

#include "vorlign/bdx/BDXList.h"
#include "vorlign/bdx/VkBDXContent.h"

namespace VkBDXData {

// Declared only, as a tab control leads back to zones through its pages. The constructors,
// assignments and destructor are defined in the source file, where these types are complete.
class CVkControlDefine;
class CVkConditionDefine;
class CVkBDXTab;

class CVkBDXZone {
 public:
  explicit CVkBDXZone(const std::string& name = std::string());
  CVkBDXZone(const CVkBDXZone& other);
  CVkBDXZone& operator=(const CVkBDXZone& other);
  CVkBDXZone(CVkBDXZone&& other) noexcept;
  CVkBDXZone& operator=(CVkBDXZone&& other) noexcept;
  virtual ~CVkBDXZone();

  const std::string& GetId() const { return m_strId; }
  void SetId(const std::string& id) { m_strId = id; }
  const std::string& GetName() const { return m_strName; }
  void SetName(const std::string& name) { m_strName = name; }
  const std::string& GetFont() const { return m_strFont; }
  void SetFont(const std::string& font) { m_strFont = font; }
  const std::string& GetSize() const { return m_strSize; }
  void SetSize(const std::string& size) { m_strSize = size; }
  const std::string& GetColor() const { return m_strColor; }
  void SetColor(const std::string& color) { m_strColor = color; }
  int32_t GetWidth() const { return m_nWidth; }
  void SetWidth(int32_t width) { m_nWidth = width; }
  int32_t GetHeight() const { return m_nHeight; }
  void SetHeight(int32_t height) { m_nHeight = height; }
  int32_t GetHorizontal() const { return m_nHorizontal; }
  void SetHorizontal(int32_t horizontal) { m_nHorizontal = horizontal; }
  bool IsVisible() const { return m_bVisible; }
  void SetVisible(bool visible) { m_bVisible = visible; }
  uint32_t GetOrder() const { return m_nOrder; }
  // Stored only: setting it does not move the zone within its parent's list.
  void SetOrder(uint32_t order) { m_nOrder = order; }

  int GetControlCount() const;
  // Although the method is const, the control it lends can be changed; it belongs to the zone and
  // is gone after ClearControl(), Clear() or an assignment to the zone.
  bool GetControl(int index, CVkControlDefine*& control) const;
  int GetConditionCount() const;
  bool GetCondition(int index, CVkConditionDefine*& condition) const;
  int GetZoneCount() const;
  bool GetZone(int index, CVkBDXZone*& zone) const;
  int GetTabCount() const;
  bool GetTab(int index, CVkBDXTab*& tab) const;
  void AddControl(std::unique_ptr<CVkControlDefine> control);
  void AddCondition(std::unique_ptr<CVkConditionDefine> condition);
  void AddZone(std::unique_ptr<CVkBDXZone> zone);
  void AddTab(std::unique_ptr<CVkBDXTab> tab);

  // A control of this zone itself (sub-zones are not searched), or null.
  CVkControlDefine* FindControl(const std::string& controlId) const;
  // Binds controls, conditions, sub-zones and tab controls to the contents.
  void AdjustControl(const CVkBDXContentIndex& contents);

  void ClearControl();
  void ClearCondition();
  void ClearZone();
  void ClearTab();
  void Clear();

 private:
  // Lists each plain field by hand, so a new field must be added there too; otherwise copies
  // silently keep its default, while moves carry it.
  void CopyFrom(const CVkBDXZone& other);

  std::string m_strId;
  std::string m_strName;
  std::string m_strFont;
  std::string m_strSize;
  std::string m_strColor;
  // Width and height start at -1, a value no real extent has, so a reader can tell a size that was
  // never set from a size of 0.
  int32_t m_nWidth = -1;
  int32_t m_nHeight = -1;
  int32_t m_nHorizontal = 0;
  bool m_bVisible = true;
  uint32_t m_nOrder = 0;
  // Each kind has its own list in the order of adding. How controls, conditions, sub-zones and tab
  // controls were mixed among each other cannot be told from the lists.
  BDXList<CVkControlDefine> m_Controls;
  BDXList<CVkConditionDefine> m_Conditions;
  BDXList<CVkBDXZone> m_Zones;
  BDXList<CVkBDXTab> m_Tabs;
};

}  // namespace VkBDXData
