#pragma once
// An I/O board of the small-scale chassis: the status page (power rails,
// temperature, input signal detect, output lock rates sent at once, lock
// status) and the configuration page (lock rates of nine choices, sent by
// "Apply"). Edits rewrite the dialog's own copy of a record and call a hook;
// the deriving host sends that copy.
#include <QString>
#include <map>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class CSliderCtrlEx;
class MyCug;

namespace VkControl {

// What both I/O board pages keep of a board: the two grids, the row numbers
// and counts, and the rate code of every output.
struct SSSCBoardGrids {
  SSSCBoardGrids();
  ~SSSCBoardGrids();
  SSSCBoardGrids(const SSSCBoardGrids&) = delete;
  SSSCBoardGrids& operator=(const SSSCBoardGrids&) = delete;

  // First indexes and counts (each cut to 32) of a board record.
  void Renumber(const p2_present_board_data& board, int numberOffset);
  // The code of an output, -1 when the map has none.
  int GetRate(int output) const;

  MyCug* m_pInputGrid = nullptr;
  MyCug* m_pOutputGrid = nullptr;
  int m_nNumberOffset = 0;
  int m_nFirstInput = 0, m_nFirstOutput = 0;
  int m_nLastInput = 0, m_nLastOutput = 0;
  int m_nInputRows = 0, m_nInputCols = 0;
  int m_nOutputRows = 0, m_nOutputCols = 0;
  std::map<int, int> m_mapRate;
};

class CDlgSSSCIOBrdStatus : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 843;
  static constexpr int IDC_INPUT_GRID = 1846;
  static constexpr int IDC_OUTPUT_GRID = 1847;
  static constexpr int IDC_GAUGE_PLACE = 1920;
  static constexpr int IDC_GAUGE = 1927;
  static constexpr int ID_SET_ALL_AUTO = 1301;
  static constexpr int ID_SET_ALL_CLICKED = 1302;

  explicit CDlgSSSCIOBrdStatus(QWidget* parent = nullptr);
  ~CDlgSSSCIOBrdStatus() override;

  MyCug* GetInputGrid() const { return m_grids.m_pInputGrid; }
  MyCug* GetOutputGrid() const { return m_grids.m_pOutputGrid; }
  CSliderCtrlEx* GetGauge() const { return m_pGauge; }

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 protected:
  void UpdateCtrlData(p2_present_subentity_status_data* status, p2_present_board_data* board1,
                      p2_present_board_data* board2, p2_present_board_parameter_data* parameters, int numberOffset,
                      bool enhanced);
  // The host sends m_BoardData2.
  virtual void DoSendBoardData2() {}
  // The host sends m_BoardParameterData.
  virtual void DoSendBoardParameterData() {}

  platform::LRESULT OnGridMenuStart(MyCugNotify& notify);
  platform::LRESULT OnGridMenuCommand(MyCugNotify& notify);
  platform::LRESULT OnGridSetCell(MyCugNotify& notify);

  p2_present_board_data m_BoardData{};
  p2_present_board_data m_BoardData2{};
  p2_present_board_parameter_data m_BoardParameterData{};

 private:
  bool OnInitDialog();
  void InitDialogControl();
  static QString GetPowerStatus(uint16_t state);
  int GetInputSingalData(int input) const;
  int GetRelockerStatus(int output) const;
  void InitLockRateData();
  int GetRateLockData(int output) const;
  void SetRateLockData(int output, int code);
  void ResetGrid(MyCug* grid);
  void InitInputParamGrid();
  void InitOutputParamGrid();
  void DoValueChange();
  void SendRates();
  uint8_t* RateBlock();

  SSSCBoardGrids m_grids;
  CSliderCtrlEx* m_pGauge = nullptr;
  bool m_bGridsReady = false;
  bool m_bEnhanced = false;
};

class CDlgSSSCIOBrdConfig : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 844;
  static constexpr int IDC_INPUT_GRID = 1846;
  static constexpr int IDC_OUTPUT_GRID = 1847;
  static constexpr int IDC_APPLY = 1849;

  explicit CDlgSSSCIOBrdConfig(QWidget* parent = nullptr);
  ~CDlgSSSCIOBrdConfig() override;

  MyCug* GetInputGrid() const { return m_grids.m_pInputGrid; }
  MyCug* GetOutputGrid() const { return m_grids.m_pOutputGrid; }

  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;

 protected:
  void UpdateCtrlData(p2_present_board_data* board1, p2_present_board_data* board2, int numberOffset);
  // The host sends m_BoardData2.
  virtual void DoSendBoardData2() {}

  bool OnCommand(int id) override;
  void OnCmdApplyChg();
  void OnGridCellChange();

  p2_present_board_data m_BoardData{};
  p2_present_board_data m_BoardData2{};

 private:
  bool OnInitDialog();
  int GetInputSingalData(int input) const;
  int GetRelockerStatus(int output) const;
  void InitLockRateData();
  int GetRateLockData(int output) const;
  void SetRateLockData(int output, int code);
  void ResetGrid(MyCug* grid);
  void InitInputParamGrid();
  void InitOutputParamGrid();
  void EnableApply(bool enable);

  SSSCBoardGrids m_grids;
};

}  // namespace VkControl
