#pragma once
// The controller pair of an audio frame (or of a standalone system): for each
// controller a grid of its power supplies and one of its fans, from its
// sub-entity status record. The host fills it and answers the sub-entity
// types, which hide the fan grid of controllers without fans.
#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class MyCug;

namespace VkControl {

class CDlgOrvikZarnStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 834;
  static constexpr int IDC_PRI_POWER = 1763;
  static constexpr int IDC_PRI_FAN = 1764;
  static constexpr int IDC_RED_POWER = 1765;
  static constexpr int IDC_RED_FAN = 1766;
  static constexpr int IDC_PRI_NOT_FOUND = 1768;
  static constexpr int IDC_RED_NOT_FOUND = 1767;

  explicit CDlgOrvikZarnStatus(QWidget* parent = nullptr);
  ~CDlgOrvikZarnStatus() override;

  void UpdatePrimaryData(p2_present_subentity_status_data* status);
  void UpdateRedundantData(p2_present_subentity_status_data* status);
  void SetPriZoneStatus(bool found);
  void SetRedZoneStatus(bool found);

  MyCug* GetGrid(int placeholder) const;

 protected:
  // Sub-entity types of the controllers; 37 and 38 have no fans.
  virtual int GetPriSubEntityType() { return 0; }
  virtual int GetRedSubEntityType() { return 0; }

 private:
  bool OnInitDialog();
  void UpdateSide(const p2_present_subentity_status_data* status, MyCug* power, MyCug* fans, int subEntityType);

  MyCug* m_pPriPowerGrid = nullptr;
  MyCug* m_pPriFanGrid = nullptr;
  MyCug* m_pRedPowerGrid = nullptr;
  MyCug* m_pRedFanGrid = nullptr;
  int m_nGridWidthLimit = 0;
};

}  // namespace VkControl
