#pragma once
// One standalone I/O board's health: its six power rails decoded from the
// board-data record's rail word, its temperature on the gauge, and grids of
// its two power supplies and two fans from the fan controllers' bits. The
// host may hide either grid through the two display hooks.
#include <QString>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class CSliderCtrlEx;
class MyCug;

namespace VkControl {

class CDlgOrvikSAIOBrdStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 836;
  static constexpr int IDC_24V = 1921;
  static constexpr int IDC_3V3 = 1922;
  static constexpr int IDC_2V5 = 1923;
  static constexpr int IDC_1V2 = 1924;
  static constexpr int IDC_VIO1 = 1925;
  static constexpr int IDC_VIO2 = 1926;
  static constexpr int IDC_GAUGE = 1927;
  static constexpr int IDC_POWER_GRID = 1955;
  static constexpr int IDC_FAN_GRID = 1956;

  explicit CDlgOrvikSAIOBrdStatus(QWidget* parent = nullptr);
  ~CDlgOrvikSAIOBrdStatus() override;

  void UpdateCtrlData(const p2_present_board_data* record);
  void UpdatePwrSupGridData(const p2_present_board_data* record);
  void UpdateFansGridData(const p2_present_board_data* record);
  static QString GetPowerRailStatus(uint16_t state);

  virtual bool IsNeedShowPowerCtrl() { return true; }
  virtual bool IsNeedShowFanCtrl() { return true; }

  MyCug* GetPowerGrid() const { return m_pPowerGrid; }
  MyCug* GetFanGrid() const { return m_pFanGrid; }
  CSliderCtrlEx* GetGauge() const { return m_pGauge; }

 private:
  bool OnInitDialog();
  void FillGrid(MyCug* grid, bool show, const p2_present_board_data* record, bool fans);

  MyCug* m_pPowerGrid = nullptr;
  MyCug* m_pFanGrid = nullptr;
  CSliderCtrlEx* m_pGauge = nullptr;
};

}  // namespace VkControl
