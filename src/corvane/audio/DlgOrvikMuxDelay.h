#pragma once
// The mux/demux page of an embedder or de-embedder board: which Orvik group
// (four router channels) each embedded group of the board's 16 videos
// carries, which groups are muted or passed through, the videos' names, and
// in its time-code mode which channel carries each video's time code. It
// keeps the board's record, an edited and an applied parameter copy, and
// hands everything to its host through the hooks.
#include <QString>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vkdialog/DialogEx.h"
#include "vkshared/P2BoardRecords.h"

class COrvikMatrixCfgData;
class MyCug;
class QPushButton;
class QGroupBox;

namespace VkControl {

class CDlgOrvikMuxDelay : public CDialogEx {
  Q_OBJECT

 public:
  static constexpr unsigned IDD = 852;
  static constexpr int IDC_APPLY = 1986;
  static constexpr int IDC_GRID = 1987;
  static constexpr int IDC_FRAME = 1988;
  static constexpr int IDC_DEFAULT1 = 1990;
  static constexpr int IDC_DEFAULT2 = 1991;
  // The grid's menu commands.
  static constexpr int ID_CLEAR_MUTE = 1000;
  static constexpr int ID_SET_MUTE = 1001;
  static constexpr int ID_CLEAR_PASS = 1002;
  static constexpr int ID_SET_PASS = 1003;
  static constexpr int ID_CLEAR_INPUT_MUTE = 1004;
  static constexpr int ID_SET_INPUT_MUTE = 1005;
  // Property types.
  static constexpr int kAudioMode = 0;
  static constexpr int kTimeCodeMode = 1;

  // The column kinds; ColumnOf gives each one's grid column (-1 none).
  enum ColumnKind { kLabel, kMute, kPassThrough, kGroup, kTCEnable, kTCChannel, kInputMute, kMapping, kColumnKinds };

  explicit CDlgOrvikMuxDelay(QWidget* parent = nullptr);
  ~CDlgOrvikMuxDelay() override;

  void SetPropertyType(uint16_t type) { m_nPropertyType = type; }
  int GetPropertyType() const { return m_nPropertyType; }
  void UpdateCtrlData(const p2_present_board_data* board, const p2_present_board_parameter_data* params, int enhanced);
  void InitMuxDemux();
  void EnableControl(int enable);
  int GetGroupNumber() const;

  // --- what hosts and tests read ----------------------------------------------------
  MyCug* GetGrid() const { return m_pGrid; }
  int ColumnOf(ColumnKind kind) const { return m_nColumns[kind]; }
  int GetRowCount() const { return m_nRows; }
  int GetColCount() const { return m_nCols; }
  uint32_t GetBoardType() const { return m_nBoardType; }
  int GetFirstChannel() const { return m_wFirstChannel; }
  int GetGroupOfRow(int row) const { return row >= 0 && row < 64 ? m_GroupMap[static_cast<size_t>(row)] : -1; }
  bool IsGroupChannelUsed(int index) const { return index >= 0 && index < 256 && m_GroupChanUse[index]; }
  bool IsTimeCodeChannelUsed(int index) const { return index >= 0 && index < 256 && m_TCChanUse[index]; }
  const p2_present_board_data& GetBoardRecord() const { return m_BoardData; }
  const p2_present_board_parameter_data& GetEditedParameters() const { return m_EditedParams; }
  const p2_present_board_parameter_data& GetAppliedParameters() const { return m_AppliedParams; }

  // The grid's notifications.
  platform::LRESULT OnGridNotify(MyCugNotify& notify) override;
  void OnGridMenuStart(int col, long row, int section);
  void OnGridMenuCommand(int col, long row, int section, int item);
  // Answer 1 refuses the change.
  int OnGridCellTypeNotify(int type, int col, long row, int msg, intptr_t value);
  void OnBnClickedCmdApplyChg();
  void OnBnClickedCmdDefaultConfig();
  void OnBnClickedCmdDefaultConfig2();

 protected:
  bool IsChangedParameter();
  bool OnCommand(int id) override;
  void resizeEvent(QResizeEvent* e) override;
  void OnSize(int cx, int cy);

  // Hooks of the host.
  virtual int GetBoardParameterData(p2_present_board_parameter_data* out) = 0;
  virtual unsigned GetMtxOffset() { return 0; }
  virtual void DoAudioDataChange(p2_present_board_data* /*board*/, p2_present_board_parameter_data* /*params*/) {}
  virtual QString GetOrvikBaseIP() { return QString(); }
  virtual COrvikMatrixCfgData* GetOrvikMatrixCfgDataPtr() { return nullptr; }

  void BlankGrpMuteFields(long row);
  // record null: the board's current parameters through the hook.
  void RestoreGrpMuteFields(long row, const p2_present_board_parameter_data* record = nullptr);
  void SaveGridData();
  void SaveVideoLabelGridData();
  void GetVideoLabelsArray(std::vector<std::string>& names);
  void SaveVideoLabelsArray(const std::vector<std::string>& names);
  void InitChannelUsageArrays();
  bool IsAudioGrpUsedByTimecode(int group) const;
  void ModifyAudioChanUsageByAudioGrp(int group, bool mark);
  void InitMuxDemuxGrid();
  void InitMuxDemuxGridData();
  void InitMuxGridData(const p2_present_board_parameter_data& record, int useDefaults);
  // What both fills share: the names, and in time-code mode the time codes.
  // Answers the record's block.
  uint8_t* FillLabelsAndTimeCodes(const p2_present_board_parameter_data& record, int useDefaults);
  void InitDemuxGridData(const p2_present_board_parameter_data& record, bool keepAssignments, int useDefaults);
  void SetAlternatingBackgroundColor();
  void SetCelltoDropDown(int col, long row, const QString& options);
  void SetCelltoCheckbox(int col, long row);
  // The byte of a video's group mute bits (videos from 1).
  static int VideoChanToByteOffset(int video) { return ((video - 1) / 2) ^ 1; }

 private:
  bool IsDemux() const;
  bool IsMux() const;
  bool Is256() const;
  bool IsAudio() const { return m_nPropertyType == kAudioMode; }
  // The board's channel count as its layout holds it.
  int ChannelCount() const;
  // The board id of the board record, under which the configuration keeps its video names.
  uint16_t BoardNumber() const;
  int ChosenOption(int col, long row) const;
  void ChooseOption(int col, long row, int option);
  int CellNumber(ColumnKind kind, long row) const;
  void SetCellNumber(ColumnKind kind, long row, int value);
  void RedrawColumn(int col);
  long LabelRow(int video) const { return IsAudio() ? 4L * video : video; }
  // The group-mute bit of a row inside the block.
  static uint8_t& MuteByte(uint8_t* block, long row);
  static uint8_t MuteBit(long row) { return static_cast<uint8_t>(1u << (row % 8)); }
  uint8_t* EditedBlock() { return m_EditedParams.bytes + P2BoardRecord::kParamBlock; }
  // The groups' default assignment on the first default button.
  void DefaultMuxRows(uint8_t* block);
  void DefaultDemuxRows(uint8_t* block, int firstGroup);
  void ResetGroupCells();

  QPushButton* m_pApply = nullptr;
  QPushButton* m_pDefault1 = nullptr;
  QPushButton* m_pDefault2 = nullptr;
  QGroupBox* m_pFrame = nullptr;
  MyCug* m_pGrid = nullptr;
  p2_present_board_data m_BoardData{};
  p2_present_board_parameter_data m_EditedParams{};
  int m_nEnhanced = 0;
  p2_present_board_parameter_data m_AppliedParams{};
  int m_nPropertyType = kTimeCodeMode;
  uint32_t m_nBoardType = 0;
  uint16_t m_wFirstVideo = 0;
  uint16_t m_wFirstChannel = 0;
  std::array<int, 64> m_GroupMap{};
  std::array<uint8_t, 256> m_GroupChanUse{};
  std::array<uint8_t, 256> m_TCChanUse{};
  int m_nRows = 0;
  int m_nCols = 0;
  uint16_t m_wMtxOffset = 0;
  std::array<int, kColumnKinds> m_nColumns{};
  int m_bUseDefaults = 0;
  bool m_bGridBuilt = false;
};

}  // namespace VkControl
