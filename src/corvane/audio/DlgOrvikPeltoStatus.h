#pragma once
// The status of an audio frame's Pelto pair: for each module its power rails,
// temperature, fibre links with their SFP readings, and for each board
// position which module the board's port is connected to and which is its
// data control port. Records come through hooks the host overrides; every 5
// seconds the page asks the host to request fresh SFP data.
#include <array>
#include <cstdint>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class MyCug;
class QLabel;

namespace VkControl {

class CDlgOrvikPeltoStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 832;
  static constexpr int kSfpTimer = 3013;
  static constexpr int kSfpPeriodMs = 5000;
  static constexpr int IDC_PRI_NOT_FOUND = 1721;
  static constexpr int IDC_RED_NOT_FOUND = 1723;

  // Grids of one side, in this order.
  enum Grid { kRails, kTemperature, kLinks, kPortConnections, kDataControl, kGridsPerSide };
  static constexpr std::array<int, kGridsPerSide> kPrimaryPlaces = {1702, 1703, 1705, 1707, 1709};
  static constexpr std::array<int, kGridsPerSide> kRedundantPlaces = {1711, 1713, 1715, 1717, 1719};

  explicit CDlgOrvikPeltoStatus(QWidget* parent = nullptr);
  ~CDlgOrvikPeltoStatus() override;

  void InitGrids(int enhanced);
  void UpdatePrimaryData(p2_present_board_data* record);
  void UpdateRedundantData(p2_present_board_data* record);
  void SetPriZoneStatus(bool found);
  void SetRedZoneStatus(bool found);
  void ClearGridInfo();
  void UpdateLinkSfpData(int primary);
  static double GetPowerValue(uint16_t value);

  MyCug* GetGrid(bool primary, Grid grid) const { return m_grids[primary ? 0 : 1][grid]; }
  bool IsInitialised() const { return m_bInitialised; }

 protected:
  // Board numbers 2 and up; -1: no record.
  virtual int GetPriBoardData(uint16_t board, p2_present_board_data* out);
  virtual int GetRedBoardData(uint16_t board, p2_present_board_data* out);
  // 0: no SFP data.
  virtual int GetPriBoardSfpData(p2_present_sfp_data* out);
  virtual int GetRedBoardSfpData(p2_present_sfp_data* out);
  virtual int IsRedundant() { return 0; }
  // Every tick of the SFP timer.
  virtual void RequestBoardSfpData() {}

  void OnTimer(int id) override;

 private:
  void SetupGrids(int side);
  // The grids' widths are pixels: the temperature grid stands right of the
  // link grid, and the boxes and the page widen to hold every grid.
  void FitBoxesToGrids();
  void SetZoneStatus(int side, bool found);
  void UpdateSide(int side, p2_present_board_data* record);
  void UpdateRails(int side, const p2_present_board_data& record);
  void UpdateTemperature(int side, const p2_present_board_data& record);
  void UpdateLinks(int side, const p2_present_board_data& record);
  void UpdatePorts(int side);
  int LinkCount() const { return m_nEnhanced ? 4 : 3; }
  int PortCount() const { return m_nEnhanced ? 24 : 8; }

  std::array<std::array<MyCug*, kGridsPerSide>, 2> m_grids{};
  // The captions above the two port grids of each side.
  std::array<std::array<QLabel*, 2>, 2> m_titles{};
  // The box of each side.
  std::array<QWidget*, 2> m_boxes{};
  int m_nEnhanced = 0;
  bool m_bInitialised = false;
};

}  // namespace VkControl
