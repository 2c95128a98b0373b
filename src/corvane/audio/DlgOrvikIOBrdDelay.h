#pragma once
// The delay page of an audio I/O board: how the board's delay memory is
// split into elements (128, 64, 32 or 256), which board channel each element
// delays and by how many delay units, shown in frames or milliseconds. It
// keeps the board's record, an edited and an applied parameter copy, and
// hands an apply to its host through DoAudioDataChange.
#include <QString>
#include <array>
#include <cstdint>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class MyCug;
class QComboBox;
class QPushButton;

namespace VkControl {

class CStatusDisplay;

class CDlgOrvikIOBrdDelay : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 854;
  static constexpr int IDC_FRAME = 1931;
  static constexpr int IDC_GRID = 1932;
  static constexpr int IDC_MODE_LABEL = 1933;
  static constexpr int IDC_MODE = 1934;
  static constexpr int IDC_UNITS_LABEL = 1935;
  static constexpr int IDC_UNITS = 1936;
  static constexpr int IDC_APPLY = 1937;
  static constexpr int IDC_DEFAULT = 1938;
  // The grid's menu commands.
  static constexpr int ID_CLEAR_CHANNELS = 1000;
  static constexpr int ID_AUTO_INCREMENT = 1001;
  static constexpr int ID_CLEAR_DELAYS = 1002;
  static constexpr int ID_SET_ALL_DELAYS = 1003;
  static constexpr int ID_FILL_DOWN = 1004;
  static constexpr int ID_FILL_UP = 1005;
  // Grid columns.
  static constexpr int kChannelCol = 0;
  static constexpr int kDelayCol = 1;

  explicit CDlgOrvikIOBrdDelay(QWidget* parent = nullptr);
  ~CDlgOrvikIOBrdDelay() override;

  // --- what hosts and tests read ----------------------------------------------------
  MyCug* GetGrid() const { return m_pGrid; }
  QComboBox* GetModeCombo() const { return m_pModeCombo; }
  QComboBox* GetUnitsCombo() const { return m_pUnitsCombo; }
  uint32_t GetBoardType() const { return m_nBoardType; }
  int GetRowCount() const { return m_nRows; }
  int GetDelayMode() const { return m_nDelayMode; }
  int GetElements() const { return m_wElements; }
  int GetChannelCount() const { return m_wChannelCount; }
  // The element step of the board in a mode (stored element = row x step).
  static int ElementStep(uint32_t boardType, int mode);
  const p2_present_board_data& GetBoardRecord() const { return m_BoardData; }
  const p2_present_board_parameter_data& GetEditedParameters() const { return m_EditedParams; }
  const p2_present_board_parameter_data& GetAppliedParameters() const { return m_AppliedParams; }
  int GetUnitsSel() const { return m_nUnitsSel; }
  // The text of delay option k in the current units.
  QString DelayOptionText(int k) const;

  // The grid's notifications and the controls' commands.
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnDelayGridMenuStart(int col, long row, int section);
  void OnDelayGridMenuCommand(int col, long row, int section, int item);
  // Answer 1 refuses the choice.
  int OnDelayGridCellTypeNotify(int type, int col, long row, int msg, intptr_t value);
  void OnSelendokDelayModeSel();
  void OnSelendokDelayUnits();
  void OnCmdApplyDelayChg();
  void OnCmdDefaultDelayChg();

 protected:
  void UpdateCtrlData(const p2_present_board_data* board, const p2_present_board_parameter_data* params, int enhanced,
                      int useDefaults);
  bool IsChangedParameter();
  void EnableControl(int enable);
  void SetUnitsSel(int units) { m_nUnitsSel = units; }
  bool OnCommand(int id) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnSize(int cx, int cy);

  // Hooks of the host.
  virtual unsigned GetMtxOffset() { return 0; }
  virtual void DoAudioDataChange(p2_present_board_data* /*board*/, p2_present_board_parameter_data* /*params*/) {}

  bool InitParameters();
  void InitAudioDelay();
  void InitModeCombo();
  void InitUnitsCombo();
  void SetDelayModeSelVars(int mode);
  void SetDelayUnitsSelVars(int units);
  void InitDelayGrid();
  void ResetGrid();
  void BuildDelayGridCellControls();
  void BuildDelayValueCellControls();
  void InitDelayGridData();
  void SaveDelayGridData();
  bool IsChannelInUse(int channel, long row) const;
  bool ModeChangeOK(int current, int next);
  void HandleDelayModeChange();
  void DelayFillUp();
  void DelayFillDown();
  void DelayAutoIncrIOChannels();
  void ShowAllWnd(bool show);

 private:
  int GetMaxDelayElements() const;
  bool Is256() const;
  bool IsMuxDemux() const;
  int ChosenOption(int col, long row) const;
  void ChooseOption(int col, long row, int option);
  int RememberedChannel(long row) const;
  void RememberChannel(long row, int channel);
  void SetSideHeadings();
  void RedrawColumn(int col);
  // The board's inputs and outputs as the layout holds them.
  int InputCount() const;
  int OutputCount() const;

  QComboBox* m_pModeCombo = nullptr;
  QComboBox* m_pUnitsCombo = nullptr;
  MyCug* m_pGrid = nullptr;
  CStatusDisplay* m_pModeLabel = nullptr;
  CStatusDisplay* m_pUnitsLabel = nullptr;
  CStatusDisplay* m_pFrame = nullptr;
  QPushButton* m_pApply = nullptr;
  QPushButton* m_pDefault = nullptr;
  uint32_t m_nBoardType = 0;
  int m_nRows = 64;
  int m_nCols = 0;
  int m_nFirstInput = 0;
  int m_nLastInput = 0;
  int m_nFirstOutput = 0;
  int m_nLastOutput = 0;
  uint16_t m_wTotalDelayUnits = 0;
  uint16_t m_wSamplesPerDelayUnit = 0;
  int m_nDelayMode = 0;
  uint16_t m_wElements = 128;
  uint16_t m_wChannelCount = 0;
  double m_dUnitLength = 1 / 29.97;
  QString m_strUnitText = QStringLiteral("Frames");
  std::array<uint8_t, 256> m_TCChanUse{};
  p2_present_board_data m_BoardData{};
  p2_present_board_parameter_data m_EditedParams{};
  int m_nEnhanced = 0;
  int m_bUseDefaults = 0;
  p2_present_board_parameter_data m_AppliedParams{};
  int m_nUnitsSel = 0;
  bool m_bGridBuilt = false;
};

}  // namespace VkControl
