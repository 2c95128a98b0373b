#pragma once
// The channel parameter grid of an audio I/O board: one row per channel of
// the part of the board a settings page stands for, with its level, phase,
// stereo treatment, full-scale level or sample rate, the MADI ports'
// settings, the delay it reports and, on embedders and de-embedders, the
// videos its groups belong to. It edits the page's copy of the parameter
// record and writes the grid back into it when asked (or when hidden).
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class COrvikBoardData;
class COrvikMatrixCfgData;
class MyCug;

namespace VkControl {

class CDlgOrvikIOParam : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 837;
  static constexpr int IDC_GRID = 1803;
  // The grid's menu commands.
  static constexpr int ID_SET_UNITY = 1100;
  static constexpr int ID_SET_LEVELS = 1101;
  static constexpr int ID_SET_SAMPLE_RATE = 1102;
  static constexpr int ID_SET_FULL_SCALE = 1103;
  static constexpr int ID_SET_STEREO = 1104;
  static constexpr int ID_SET_PHASE = 1105;
  static constexpr int kUnityGain = 60;
  static constexpr int kMaxGain = 120;

  // The column kinds; ColumnOf gives each one's grid column (-1 none).
  enum ColumnKind {
    kSlotCount,
    kCDRLocked,
    kCDRLoss,
    kFrameRate,
    kEncoding,
    kInputConnector,
    kRateOrScale,
    kLevelValue,
    kLevelAdjust,
    kInvertPhase,
    kStereo,
    kAudioDelay,
    kLabel,
    kColumnKinds
  };
  // The grid families of the board types.
  enum Family { kNone, kAESIn, kAESInRate, kAESOut, kAnalogIn, kAnalogOut, kMADIIn, kMADIOut, kDemux, kMux };

  CDlgOrvikIOParam();
  ~CDlgOrvikIOParam() override;

  // --- what the settings page hands over ---------------------------------------
  void SetBoardData(p2_present_board_data* board) { m_pBoardData = board; }
  void SetParameterData(p2_present_board_parameter_data* params) { m_pParamData = params; }
  void SetMtxOffset(uint16_t offset) { m_wMtxOffset = offset; }
  void SetPage(int page) { m_nPage = page; }
  void SetBaseIP(const QString& ip) { m_strBaseIP = ip; }
  void SetMatrixCfgData(COrvikMatrixCfgData* config) { m_pMatrixCfg = config; }
  // Delay units 0 "29.97 Hz Frames", 1 "25 Hz Frames", 2 "Milliseconds"; another value counts as 0.
  void SetUnitsSel(int units);
  void SetEnhancedLayout(int enhanced) { m_nEnhanced = enhanced; }
  void SetUseDefaults(uint8_t use) { m_bUseDefaults = use; }
  uint8_t GetUseDefaults() const { return m_bUseDefaults; }

  // Creates the window as a child of the page; it refreshes at its first showing.
  void Create(QWidget* page);
  bool IsCreated() const { return m_bCreated; }
  void RefreshParameters(bool useDefaults);
  // Writes the grid into the parameter record it was given.
  void SaveGridData();

  // --- texts --------------------------------------------------------------------------
  static QString GetGainText(int value);
  QString GetDelayText(uint16_t amount) const;
  static QString GetDelayUnitsText();
  static QString UnitsText(int units);

  // --- what the page, its hosts and tests read -----------------------------------------
  MyCug* GetGrid() const { return m_pGrid; }
  int ColumnOf(ColumnKind kind) const { return m_nColumns[kind]; }
  Family GetFamily() const { return m_family; }
  int GetRowCount() const { return m_nRows; }
  int GetColCount() const { return m_nCols; }
  int GetDelayUnits() const { return m_nDelayUnits; }
  bool IsTimeCodeRow(int row) const { return row >= 0 && row < 256 && m_TimeCodeRows[static_cast<size_t>(row)] != 0; }
  // The number the second side-heading column shows for the row (pair or
  // port, 0 for none); the grid shows it in its one side heading beside the
  // channel number.
  int GetSideGroup(long row) const;
  static Family FamilyOf(uint32_t boardType, int page);
  static void GetChannelCounts(uint32_t boardType, int page, int& rows, int& cols);

  // The grid's notifications.
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnGridLClicked(int col, long row);
  void OnGridMenuStart(int col, long row, int section);
  void OnGridMenuCommand(int col, long row, int section, int item);
  void OnGridCellTypeNotify(int type, int col, long row, int msg, intptr_t value);
  void SetAllLevels(uint16_t value);

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnSize(int cx, int cy);
  void OnShowWindow(bool show);

 private:
  void InitGrid();
  void SetColumnLayout();
  void InitAESGrid(bool input);
  void InitAnalogGrid(bool input);
  void InitMADIPorts();
  void InitMADIInGrid();
  void InitMADIOutGrid();
  void InitDemuxGrid();
  void InitMuxGrid();
  void InitGridData();
  void InitAESGridData(bool input);
  void InitAnalogGridData(bool input);
  void InitMADIInGridData();
  void InitMADIOutGridData();
  void UpdateMuxDemuxLabels();
  void UpdateDelayUnitsHeading();
  void WriteDelayHeading();
  int GetGroupNumber() const;

  // Helpers of the builders.
  void SetHeading(ColumnKind kind, const QString& text, int width = 0);
  void SetSideHeadings(bool groupPairs);
  void SetDropList(int col, long row, const QString& options, bool readOnly);
  int ChosenOption(int col, long row) const;
  void ChooseOption(int col, long row, int option);
  void ShadeRow(long row, COLORREF colour);
  // A MADI port's radio cell: its first n rows joined, no option chosen.
  void SetPortRadio(int col, long first, int n, const QString& options, bool readOnly);
  // MADI: the port's rows (first, count) and the slot count that joins them.
  long PortFirstRow(int port) const { return (port - 1) * (m_nRows / 2); }
  long PortRows() const { return m_nRows / 2; }
  int JoinedRows(int slotCount) const;
  // The rows a MADI port's joined cells span on this page.
  int PortJoinedRows(const COrvikBoardData& board, int port) const;
  static bool IsValidSlotCount(int n) { return n == 28 || n == 32 || n == 56 || n == 64; }
  static int SlotOption(int n);
  static int SlotsOfOption(int option, bool rate96);
  uint8_t& MadiPortByte(int port);
  int MadiOutSlots(int port) const;
  void ResetMADIPort(int port, int n);
  void GreyMADIPort(int port, int n);
  void RebuildMADIOutPort(long row);
  bool IsMuxDemux() const { return m_family == kDemux || m_family == kMux; }
  bool IsInputFamily() const;
  int Channel(long row) const { return static_cast<int>(row) + 64 * m_nPage + 1; }
  uint8_t* ParamBlock() const { return m_pParamData->bytes + P2BoardRecord::kParamBlock; }
  uint8_t* BoardBlock() const { return m_pBoardData->bytes + P2BoardRecord::kData; }

  MyCug* m_pGrid = nullptr;
  uint32_t m_nBoardType = 0;
  int m_nRows = 0;
  int m_nCols = 0;
  uint16_t m_wMtxOffset = 0;
  int m_nFirstInput = 0;
  int m_nFirstOutput = 0;
  std::array<int, kColumnKinds> m_nColumns{};
  int m_nDelayUnits = 0;
  QString m_strDelayUnits;
  QString m_strBaseIP;
  p2_present_board_data* m_pBoardData = nullptr;
  p2_present_board_parameter_data* m_pParamData = nullptr;
  int m_nEnhanced = 0;
  int m_nPage = 0;
  COrvikMatrixCfgData* m_pMatrixCfg = nullptr;
  uint8_t m_bUseDefaults = 0;
  std::array<uint8_t, 256> m_TimeCodeRows{};

  Family m_family = kNone;
  bool m_bCreated = false;
  bool m_bGridBuilt = false;
  bool m_bShowing = false;
  // The numbers of the second side-heading column, one per row.
  std::vector<int> m_SideGroups;
  // The rate of each MADI output port when its options were last set.
  std::array<bool, 2> m_bPort96{};
};

}  // namespace VkControl
