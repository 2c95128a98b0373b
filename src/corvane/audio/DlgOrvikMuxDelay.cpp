/*
 * Edits how the embedded audio groups of 16 videos, or those videos' timecodes, are tied to Orvik
 * channels on a mux or demux board, in one grid whose columns depend on the board type.
 * UpdateCtrlData copies the records in, then InitMuxDemux derives the ranges and use arrays,
 * builds the grid once and fills it. Grid notifications keep m_GroupMap and the use arrays in step
 * with the cells and refuse clashing choices. Edits live in the cells until SaveGridData lays them
 * over a fetched record and stores the result in m_EditedParams; m_AppliedParams is the baseline
 * they are compared with.
 */
#include "corvane/audio/DlgOrvikMuxDelay.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

#include "corvane/audio/AudioPageKit.h"
#include "corvane/model/OrvikBoardData.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"

namespace VkControl {

namespace dlgorvikmuxdelay {

using audiokit::kLightGrey;
using audiokit::kWhite;
constexpr long kCheckBoxStyle = 0x900;
// Offsets into the parameter block. A group table entry has kEnabled in its top bit and a number
// below it: on demux types 47 and 63 the table is indexed by Orvik group and holds a grid row, on
// mux types 48 and 64 it is indexed by grid row and holds an Orvik group.
constexpr int kGroupTable = 0x2C0;
constexpr int kGroupMutes = 0x288;
constexpr int kTimeCodes = 0x2A0;
constexpr uint8_t kEnabled = 0x80;

// One column of a layout: its kind, heading and width.
struct MuxColumn {
  CDlgOrvikMuxDelay::ColumnKind kind;
  const char* heading;
  int width;
};
using MuxKind = CDlgOrvikMuxDelay::ColumnKind;
// The audio layouts by board type; a width of -1 is 0 on the second type
// of the pair (its mute column is not shown).
struct AudioLayout {
  uint32_t types[2];
  int cols;
  MuxColumn col[4];
};
// The entries must cover the types IsDemux and IsMux accept, because InitMuxDemuxGrid uses the
// layout it finds without a null test. The column counts must also agree with the m_nCols that
// InitMuxDemux works out. In the three-column entry the fourth element is filler that the loop
// over cols does not reach.
constexpr AudioLayout kAudioLayouts[] = {
    {{47, 63},
     3,
     {{MuxKind::kLabel, "Video\nInput Label", 0},
      {MuxKind::kGroup, "Orvik Group Assignment", 200},
      {MuxKind::kMute, "Embedded Mute", 150},
      {MuxKind::kColumnKinds, nullptr, 0}}},
    {{59, 65},
     4,
     {{MuxKind::kLabel, "Video\nInput Label", 0},
      {MuxKind::kInputMute, "Orvik Input Mute", 150},
      {MuxKind::kMute, "Embedded Mute", 100},
      {MuxKind::kMapping, "Orvik Input Mapping", 150}}},
    {{48, 64},
     4,
     {{MuxKind::kLabel, "Video\nOutput Label", 0},
      {MuxKind::kPassThrough, "Pass-Through", 100},
      {MuxKind::kGroup, "Orvik Group Assignment", 200},
      {MuxKind::kMute, "Mute", 100}}},
    {{60, 66},
     4,
     {{MuxKind::kLabel, "Video\nOutput Label", 0},
      {MuxKind::kPassThrough, "Pass-Through", 150},
      {MuxKind::kMute, "Mute", 100},
      {MuxKind::kMapping, "Orvik Output Mapping", 150}}},
};
// The board types whose mute column has no width.
bool HidesMute(uint32_t type) { return type == 63 || type == 65; }

const AudioLayout* AudioLayoutOf(uint32_t type) {
  for (const AudioLayout& l : kAudioLayouts)
    if (l.types[0] == type || l.types[1] == type) return &l;
  return nullptr;
}

// Takes a number counted from 1 and gives its byte position in a table, so callers holding a row
// counted from 0 add 1 first.
int P(int n) { return COrvikBoardData::ChannelByte(n); }

}  // namespace dlgorvikmuxdelay

using namespace dlgorvikmuxdelay;

CDlgOrvikMuxDelay::CDlgOrvikMuxDelay(QWidget* parent) : CDialogEx(IDD, parent) {
  // In m_GroupMap, indexed by grid row, -1 means the row holds no Orvik group. In m_nColumns it
  // means the layout lacks that column, and the cell helpers skip a negative column.
  m_GroupMap.fill(-1);
  m_nColumns.fill(-1);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  resize(MapDialogSize(QSize(481, 297)));
  m_pFrame = vkui::AddGroup(*this, IDC_FRAME, QStringLiteral("Audio Delay"), QRect(0, 2, 454, 292));
  vkui::AddLabel(*this, IDC_GRID, QStringLiteral("Static"), QRect(25, 25, 405, 225))->hide();
  auto button = [this](int id, const char* caption, int x) {
    return vkui::PlaceAt(*this, new QPushButton(QString::fromLatin1(caption), this), id, QRect(x, 262, 80, 15));
  };
  m_pApply = button(IDC_APPLY, "Apply Changes", 110);
  m_pDefault1 = button(IDC_DEFAULT1, "Default Config 1/2", 195);
  m_pDefault2 = button(IDC_DEFAULT2, "Default Config 3/4", 280);
  // The grid object; its window takes the placeholder's place at the first fill.
  m_pGrid = new MyCug;
}

CDlgOrvikMuxDelay::~CDlgOrvikMuxDelay() {
  // An attached grid is a child of the dialog, which deletes it.
  if (m_pGrid && !m_pGrid->parent()) delete m_pGrid;
}

// --- board kinds ------------------------------------------------------------------------

bool CDlgOrvikMuxDelay::IsDemux() const {
  return m_nBoardType == 47 || m_nBoardType == 59 || m_nBoardType == 63 || m_nBoardType == 65;
}
bool CDlgOrvikMuxDelay::IsMux() const {
  return m_nBoardType == 48 || m_nBoardType == 60 || m_nBoardType == 64 || m_nBoardType == 66;
}
bool CDlgOrvikMuxDelay::Is256() const { return COrvikBoardData::Is256ChannelType(static_cast<int>(m_nBoardType)); }

// The number of group table entries to walk. Types 47 and 63 have one per Orvik group, 32 groups
// of four channels; types 48 and 64 have one per grid row, 16 videos times 4 groups.
int CDlgOrvikMuxDelay::GetGroupNumber() const {
  switch (m_nBoardType) {
    case 47:
    case 63:
      return 32;
    case 48:
    case 59:
    case 60:
    case 64:
    case 65:
    case 66:
      return 64;
    default:
      return 0;
  }
}

int CDlgOrvikMuxDelay::ChannelCount() const {
  const size_t field = IsDemux() ? P2BoardRecord::kInputCount : P2BoardRecord::kOutputCount;
  // Never past what the board's layout (and the use arrays) hold.
  return std::min<int>(platform::PayloadReader(m_BoardData.bytes).BE16(field), Is256() ? 256 : 128);
}

uint16_t CDlgOrvikMuxDelay::BoardNumber() const {
  return platform::PayloadReader(m_BoardData.bytes).BE16(P2BoardRecord::kBoardNumber);
}

// Returns a reference into the caller's block, so assigning to it changes that record directly.
// The four rows of a video share one byte: row 6 belongs to video 6 / 4 + 1 = 2, and MuteBit
// selects the row's bit within it.
uint8_t& CDlgOrvikMuxDelay::MuteByte(uint8_t* block, long row) {
  return block[kGroupMutes + VideoChanToByteOffset(static_cast<int>(row / 4) + 1)];
}

// --- filling ---------------------------------------------------------------------------

void CDlgOrvikMuxDelay::UpdateCtrlData(const p2_present_board_data* board,
                                       const p2_present_board_parameter_data* params, int enhanced) {
  // If either record is absent the page keeps what it had, buttons included.
  if (!board || !params) return;
  const uint32_t type = platform::PayloadReader(board->bytes).BE32(P2BoardRecord::kBoardType);
  m_pDefault1->show();
  m_pDefault2->hide();
  // The first default handler has settings for types 47, 48, 63 and 64, so its button is hidden on
  // the other four types. The second set exists for types 47 and 63.
  if (type == 59 || type == 60 || type == 65 || type == 66) m_pDefault1->hide();
  if (type == 47 || type == 63) m_pDefault2->show();
  if (type == 48 || type == 64) m_pDefault1->setText(QStringLiteral("Default Config"));
  m_nEnhanced = enhanced;
  // A caller may pass the page's own members, which then stay as they are. The applied copy is
  // taken from the same values, so the edited and applied records start out equal after an update.
  if (board != &m_BoardData) m_BoardData = *board;
  if (params != &m_EditedParams) m_EditedParams = *params;
  m_AppliedParams = m_EditedParams;
  InitMuxDemux();
}

void CDlgOrvikMuxDelay::InitMuxDemux() {
  const COrvikBoardData view(0, m_BoardData.bytes + P2BoardRecord::kData, m_nEnhanced, 0);
  // Counted from 0: a value of 16 makes the title show videos 17 to 32, and the side headings
  // start at 17 as well.
  m_wFirstVideo = view.GetMuxDemuxStartingIO();
  const platform::PayloadReader board(m_BoardData.bytes);
  // The type must be in place before the IsDemux and IsMux tests below, which read it.
  m_nBoardType = board.BE32(P2BoardRecord::kBoardType);
  m_wMtxOffset = static_cast<uint16_t>(GetMtxOffset());
  m_nRows = IsAudio() ? 64 : 16;
  QString title = QStringLiteral("Mux/Demux Setup");
  const int firstIn = board.BE16(P2BoardRecord::kInputStart);
  const int firstOut = board.BE16(P2BoardRecord::kOutputStart);
  if (IsDemux() || IsMux()) {
    const int first = IsDemux() ? firstIn : firstOut;
    const int count = board.BE16(IsDemux() ? P2BoardRecord::kInputCount : P2BoardRecord::kOutputCount);
    // The first channel is counted from 1. With a matrix offset of 512, a start of 0 and a count
    // of 128 it is 513, and the title ends at 512 + 0 + 128 = 640.
    m_wFirstChannel = static_cast<uint16_t>(m_wMtxOffset + first + 1);
    const char* format = IsDemux() ? "Input Demux - Orvik Inputs %d - %d, Video Inputs %d - %d"
                                   : "Output Mux - Orvik Outputs %d - %d, Video Outputs %d - %d";
    title = QString::asprintf(format, int{m_wFirstChannel}, m_wMtxOffset + first + count, m_wFirstVideo + 1,
                              m_wFirstVideo + 16);
    m_nCols = !IsAudio() ? 3 : (m_nBoardType == 47 || m_nBoardType == 63) ? 3 : 4;
  }
  m_pFrame->setTitle(title);
  InitChannelUsageArrays();
  // The layout waits for a board type the page serves: a page opened before
  // the board's record arrived fills once it has.
  if (!m_bGridBuilt && (IsDemux() || IsMux())) InitMuxDemuxGrid();
  InitMuxDemuxGridData();
}

// Rebuilds both use arrays from the edited record, not from the cells. A demux entry marks the
// group of its own position, so entry 3 marks group 2, channels 8 to 11. A mux entry names its
// group in the low five bits, so 0x85 marks group 5, channels 20 to 23. Entries without the enable
// bit mark nothing.
void CDlgOrvikMuxDelay::InitChannelUsageArrays() {
  m_GroupChanUse.fill(0);
  m_TCChanUse.fill(0);
  const COrvikBoardData view(static_cast<int>(m_nBoardType), EditedBlock(), m_nEnhanced, 0);
  const uint8_t* block = EditedBlock();
  for (int i = 1; i <= GetGroupNumber(); ++i) {
    const uint8_t entry = block[kGroupTable + P(i)];
    if (!(entry & kEnabled)) continue;
    if (IsDemux())
      ModifyAudioChanUsageByAudioGrp(i - 1, true);
    else if (IsMux())
      ModifyAudioChanUsageByAudioGrp(entry & 0x1F, true);
  }
  if (!IsDemux() && !IsMux()) return;
  for (int v = 1; v <= 16; ++v) {
    // The index must match where SaveGridData writes: 256-channel boards number their timecode
    // entries 0 to 15, the others go through P.
    const int index = Is256() ? v - 1 : P(v);
    if (view.IsMuxDemuxTimeCodeEnabled(index)) m_TCChanUse[view.GetMuxDemuxTCChannel(index) & 0xFF] = 1;
  }
}

// Groups count from 0 and cover four channels each; a number outside 0 to 63 is ignored. The
// elements are flags, not counts, so one call with mark false frees the group however often it was
// marked.
void CDlgOrvikMuxDelay::ModifyAudioChanUsageByAudioGrp(int group, bool mark) {
  if (group < 0 || group >= 64) return;
  for (int k = 0; k < 4; ++k) m_GroupChanUse[static_cast<size_t>(4 * group + k)] = mark ? 1 : 0;
}

// True when at least one of the group's four channels carries a timecode. For group 5 those are
// channels 20 to 23, counted from 0 within the board.
bool CDlgOrvikMuxDelay::IsAudioGrpUsedByTimecode(int group) const {
  if (group < 0 || group >= 64) return false;
  for (int k = 0; k < 4; ++k)
    if (m_TCChanUse[static_cast<size_t>(4 * group + k)]) return true;
  return false;
}

void CDlgOrvikMuxDelay::InitMuxDemuxGrid() {
  MyCug* g = m_pGrid;
  if (!g || m_bGridBuilt) return;
  // Set before the layout work because OnSize, called at the end, returns at once while the flag
  // is false. Later updates skip this method and just refill the cells.
  m_bGridBuilt = true;
  g->AttachGrid(this, IDC_GRID);
  g->show();
  vkgrid::GridCell heading;
  heading.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  heading.SetReadOnly(true);
  g->SetHeadingDefault(heading);
  g->SetDefColWidth(100);
  g->SetSideHeadingCols(1);
  g->SetSideHeadingWidth(140);
  // The layout's two heading rows (32 pixels in all) are the kit's one.
  g->SetTopHeadingRows(1);
  g->SetTopHeadingHeight(32);
  m_nColumns.fill(-1);
  const bool known = IsDemux() || IsMux();
  g->SetColCount(known ? m_nCols : 0);
  g->SetRowCount(known ? m_nRows : 0);
  if (!known) return;
  std::vector<MuxColumn> columns;
  if (IsAudio()) {
    const AudioLayout* layout = AudioLayoutOf(m_nBoardType);
    for (int c = 0; c < layout->cols; ++c) {
      MuxColumn col = layout->col[c];
      // A zero width hides the mute column but leaves it in m_nColumns, so its cells are still
      // filled and SaveGridData still writes their values back.
      if (col.kind == MuxKind::kMute && HidesMute(m_nBoardType)) col.width = 0;
      columns.push_back(col);
    }
  } else {
    columns = {{MuxKind::kLabel, IsDemux() ? "Video\nInput Label" : "Video\nOutput Label", 0},
               {MuxKind::kTCEnable, "Enable", 100},
               {MuxKind::kTCChannel, "Orvik Timecode\nChannel Assignment", 200}};
  }
  for (size_t c = 0; c < columns.size(); ++c) {
    const int col = static_cast<int>(c);
    m_nColumns[columns[c].kind] = col;
    g->SetColWidth(col, columns[c].width);
    g->QuickSetText(col, -1, QString::fromLatin1(columns[c].heading));
  }
  const int count = ChannelCount();
  // The demux list opens with None, so its option n stands for group n - 1, while a mux option is
  // the group number itself. With a first channel of 513, option 2 is channels 517 to 520 on a
  // demux and 521 to 524 on a mux. Code that turns options into groups depends on this difference.
  QString groupOptions = IsDemux() ? QStringLiteral("None\n") : QString();
  for (int k = 0; k < count; k += 4)
    groupOptions += QString::asprintf("Orvik Channel %d - %d\n", m_wFirstChannel + k, m_wFirstChannel + k + 3);
  QString channelOptions;
  for (int k = 0; k < count; ++k) channelOptions += QString::asprintf("Orvik Channel %d\n", m_wFirstChannel + k);
  if (IsAudio()) g->QuickSetText(-1, -1, QStringLiteral("Embedded Groups"));
  for (long row = 0; row < m_nRows; ++row) {
    // On the audio page four rows make one video: with a first video of 0, row 6 is headed "Video
    // 2 - Group 3". On the timecode page a row is a video.
    const int video = m_wFirstVideo + static_cast<int>(IsAudio() ? row / 4 + 1 : row + 1);
    g->QuickSetText(-1, row,
                    IsAudio() ? QString::asprintf("Video %d - Group %d", video, static_cast<int>(row % 4) + 1)
                              : QString::asprintf(IsDemux() ? "Video Input %d" : "Video Output %d", video));
    for (ColumnKind kind : {kMute, kPassThrough, kInputMute, kTCEnable}) SetCelltoCheckbox(m_nColumns[kind], row);
    if (m_nColumns[kGroup] >= 0) {
      SetCelltoDropDown(m_nColumns[kGroup], row, groupOptions);
      if (IsDemux()) ChooseOption(m_nColumns[kGroup], row, 0);
    }
    if (m_nColumns[kTCChannel] >= 0) SetCelltoDropDown(m_nColumns[kTCChannel], row, channelOptions);
    if (m_nColumns[kMapping] >= 0) {
      // These layouts have no group choice: the row fixes the channels, so the cell is read-only.
      // With a first channel of 513, row 2 shows 521 to 524.
      const int first = m_wFirstChannel + 4 * static_cast<int>(row);
      g->QuickSetText(
          m_nColumns[kMapping], row,
          QString::asprintf(IsDemux() ? "Orvik Input %d to %d" : "Orvik Output %d to %d", first, first + 3));
      g->QuickSetReadOnly(m_nColumns[kMapping], row, true);
    }
  }
  if (IsAudio())
    for (long row = 0; row < m_nRows; row += 4) g->JoinCells(m_nColumns[kLabel], row, m_nColumns[kLabel], row + 3);
  g->EnableMenu(true);
  SetAlternatingBackgroundColor();
  g->RedrawAll();
  OnSize(width(), height());
}

void CDlgOrvikMuxDelay::SetAlternatingBackgroundColor() {
  for (long row = 0; row < m_nRows; ++row)
    for (int col = 0; col < m_nCols; ++col) m_pGrid->QuickSetBackColor(col, row, row % 2 ? kLightGrey : kWhite);
}

// Leaves the cell with no option chosen: the cell's param holds the option number, and -1 stands
// for none. Options are separated by line breaks, and their order defines the numbers that the
// fill and save code use.
void CDlgOrvikMuxDelay::SetCelltoDropDown(int col, long row, const QString& options) {
  if (col < 0) return;
  MyCug* g = m_pGrid;
  g->QuickSetCellType(col, row, vkgrid::kCellTypeDropList);
  g->QuickSetCellTypeEx(col, row, vkgrid::kDropListHideButton);
  g->QuickSetLabelText(col, row, options);
  g->QuickSetText(col, row, QString());
  g->QuickSetParam(col, row, -1);
  g->QuickSetReadOnly(col, row, false);
}

void CDlgOrvikMuxDelay::SetCelltoCheckbox(int col, long row) {
  if (col < 0) return;
  MyCug* g = m_pGrid;
  g->QuickSetCellType(col, row, vkgrid::kCellTypeCheckBox);
  g->QuickSetCellTypeEx(col, row, kCheckBoxStyle);
  g->QuickSetAlignment(col, row, vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  g->QuickSetReadOnly(col, row, false);
  g->QuickSetNumber(col, row, 0);
}

int CDlgOrvikMuxDelay::ChosenOption(int col, long row) const { return audiokit::ChosenOption(m_pGrid, col, row); }

void CDlgOrvikMuxDelay::ChooseOption(int col, long row, int option) {
  if (col >= 0) m_pGrid->SelectDropListItem(col, row, option);
}

// A column the layout lacks reads as 0, so callers can treat it as an unchecked box without
// testing for it first.
int CDlgOrvikMuxDelay::CellNumber(ColumnKind kind, long row) const {
  return m_nColumns[kind] < 0 ? 0 : m_pGrid->GetCellNumber(m_nColumns[kind], row);
}

void CDlgOrvikMuxDelay::SetCellNumber(ColumnKind kind, long row, int value) {
  if (m_nColumns[kind] >= 0) m_pGrid->QuickSetNumber(m_nColumns[kind], row, value);
}

void CDlgOrvikMuxDelay::RedrawColumn(int col) {
  if (col < 0) return;
  for (long row = 0; row < m_nRows; ++row) m_pGrid->RedrawCell(col, row);
}

void CDlgOrvikMuxDelay::InitMuxDemuxGridData() {
  if (IsDemux())
    InitDemuxGridData(m_EditedParams, true, 0);
  else if (IsMux())
    InitMuxGridData(m_EditedParams, 0);
  else
    return;
  m_pGrid->RedrawAll();
}

// The part of the fill that mux and demux share. It writes the video labels, stops there on the
// audio page, and otherwise sets each video's timecode channel and enable box. The parameter block
// is handed back so the caller can go on reading the same record.
uint8_t* CDlgOrvikMuxDelay::FillLabelsAndTimeCodes(const p2_present_board_parameter_data& record, int useDefaults) {
  m_bUseDefaults = useDefaults;
  // The views read only; the block is the caller's record.
  auto* block = const_cast<uint8_t*>(record.bytes + P2BoardRecord::kParamBlock);
  const COrvikBoardData view(static_cast<int>(m_nBoardType), block, m_nEnhanced, useDefaults);
  std::vector<std::string> names;
  GetVideoLabelsArray(names);
  for (int k = 0; k < 16 && LabelRow(k) < m_nRows; ++k)
    m_pGrid->QuickSetText(m_nColumns[kLabel], LabelRow(k), QString::fromStdString(names[static_cast<size_t>(k)]));
  if (IsAudio()) return block;
  for (int v = 1; v <= 16; ++v) {
    const int index = Is256() ? v - 1 : P(v);
    ChooseOption(m_nColumns[kTCChannel], v - 1, view.GetMuxDemuxTCChannel(index) & 0xFF);
    SetCellNumber(kTCEnable, v - 1, view.IsMuxDemuxTimeCodeEnabled(index) ? 1 : 0);
  }
  return block;
}

void CDlgOrvikMuxDelay::InitMuxGridData(const p2_present_board_parameter_data& record, int useDefaults) {
  uint8_t* block = FillLabelsAndTimeCodes(record, useDefaults);
  if (!IsAudio()) return;
  // On a mux a set bit means the row's group is embedded, so the pass-through box is checked when
  // the bit is clear. On a demux the same table is read the other way: a set bit checks the mute
  // box.
  for (long row = 0; row < m_nRows; ++row)
    SetCellNumber(kPassThrough, row, (MuteByte(block, row) & MuteBit(row)) ? 0 : 1);
  for (long row = 0; row < m_nRows; ++row) {
    if (CellNumber(kPassThrough, row))
      BlankGrpMuteFields(row);
    else
      RestoreGrpMuteFields(row, &record);
  }
}

// The group table is indexed by Orvik group but the grid by embedded group, so the fill turns the
// table round. With keepAssignments set, a row that already shows a group keeps it and a group
// already held by a row is not given out again. Without it the entries overwrite the cells, so the
// caller clears old choices first through ResetGroupCells.
void CDlgOrvikMuxDelay::InitDemuxGridData(const p2_present_board_parameter_data& record, bool keepAssignments,
                                          int useDefaults) {
  if (!IsAudio()) {
    m_pDefault2->hide();
    m_pDefault1->setText(QStringLiteral("Default Config"));
  }
  uint8_t* block = FillLabelsAndTimeCodes(record, useDefaults);
  if (!IsAudio()) return;
  for (long row = 0; row < m_nRows; ++row) SetCellNumber(kMute, row, (MuteByte(block, row) & MuteBit(row)) ? 1 : 0);
  const int group = m_nColumns[kGroup];
  for (int n = 1; n <= 64; ++n) {
    const uint8_t entry = block[kGroupTable + P(n)];
    if (m_nBoardType == 59 || m_nBoardType == 65) {
      // On these types the enable bit is the opposite of the input mute, and the row number gives
      // the channels, so no group is looked up.
      SetCellNumber(kInputMute, n - 1, (entry & kEnabled) ? 0 : 1);
      continue;
    }
    if (!(entry & kEnabled) || group < 0) continue;
    // The low six bits are the grid row. If the entry for n = 5 is 0x86, row 6 gets option 5,
    // which is group 4 in m_GroupMap because None takes option 0.
    const int row = entry & 0x3F;
    if (keepAssignments) {
      const bool held = std::find(m_GroupMap.begin(), m_GroupMap.end(), n - 1) != m_GroupMap.end();
      if (held || m_pGrid->GetCellParam(group, row) > 0) continue;
    }
    ChooseOption(group, row, n);
    m_GroupMap[static_cast<size_t>(row)] = n - 1;
  }
}

// A row that is passed through has no group or mute of its own. Its mute cell turns into an empty
// text cell, which the menu commands recognise by its cell type, while the group cell keeps its
// list type and is just cleared and locked.
void CDlgOrvikMuxDelay::BlankGrpMuteFields(long row) {
  MyCug* g = m_pGrid;
  auto blank = [g, row](int col) {
    if (col < 0) return;
    g->QuickSetCellType(col, row, vkgrid::kCellTypeText);
    g->QuickSetCellTypeEx(col, row, 0);
    g->ClearCell(col, row);
    g->QuickSetReadOnly(col, row, true);
  };
  blank(m_nColumns[kMute]);
  if (m_nBoardType == 59 || m_nBoardType == 65) blank(m_nColumns[kInputMute]);
  if (m_nColumns[kGroup] >= 0 &&
      (m_nBoardType == 47 || m_nBoardType == 48 || m_nBoardType == 63 || m_nBoardType == 64)) {
    g->ClearCell(m_nColumns[kGroup], row);
    g->QuickSetReadOnly(m_nColumns[kGroup], row, true);
  }
}

// Undoes BlankGrpMuteFields from the row's table entry: 0x85 gives an unchecked mute box and group
// option 5. Without a record it fetches one, and if that fails the row stays blank. The mute cell
// has to become a checkbox again before its number is set.
void CDlgOrvikMuxDelay::RestoreGrpMuteFields(long row, const p2_present_board_parameter_data* record) {
  p2_present_board_parameter_data fresh{};
  if (!record) {
    if (!GetBoardParameterData(&fresh)) return;
    record = &fresh;
  }
  const uint8_t entry = record->bytes[P2BoardRecord::kParamBlock + kGroupTable + P(static_cast<int>(row) + 1)];
  SetCelltoCheckbox(m_nColumns[kMute], row);
  SetCellNumber(kMute, row, (entry & kEnabled) ? 0 : 1);
  if (m_nColumns[kGroup] >= 0) {
    ChooseOption(m_nColumns[kGroup], row, entry & 0x1F);
    m_pGrid->QuickSetReadOnly(m_nColumns[kGroup], row, false);
  }
}

// --- names -----------------------------------------------------------------------------

void CDlgOrvikMuxDelay::GetVideoLabelsArray(std::vector<std::string>& names) {
  names.assign(16, std::string());
  COrvikMatrixCfgData* config = GetOrvikMatrixCfgDataPtr();
  // Without a matrix configuration the labels stay empty.
  if (!config) return;
  // The offset is divided by the matrix size to get an index: 1024 gives 2 with 512 per matrix,
  // and 1536 gives 1 on an enhanced one. SaveVideoLabelsArray must use the same address, index and
  // board number, or names would not go back to where they were read.
  config->GetMuxDemuxNamesArray(GetOrvikBaseIP().toStdString(), m_wMtxOffset / (m_nEnhanced ? 1536 : 512),
                                BoardNumber(), names);
  // Callers index 16 names, so the size is restored whatever the call did to the vector.
  names.resize(16);
}

void CDlgOrvikMuxDelay::SaveVideoLabelsArray(const std::vector<std::string>& names) {
  COrvikMatrixCfgData* config = GetOrvikMatrixCfgDataPtr();
  if (!config) return;
  config->SetMuxDemuxNamesArray(GetOrvikBaseIP().toStdString(), m_wMtxOffset / (m_nEnhanced ? 1536 : 512),
                                BoardNumber(), names);
}

void CDlgOrvikMuxDelay::SaveVideoLabelGridData() {
  if (!m_bGridBuilt || m_nColumns[kLabel] < 0) return;
  std::vector<std::string> names(16);
  for (int k = 0; k < 16 && LabelRow(k) < m_nRows; ++k) {
    QString text = m_pGrid->QuickGetText(m_nColumns[kLabel], LabelRow(k));
    // Text up to and including the first line break is dropped, so "1\nCamera" is saved as
    // "Camera". A label without a break is kept whole.
    const int brk = text.indexOf(QLatin1Char('\n'));
    if (brk >= 0) text = text.mid(brk + 1);
    names[static_cast<size_t>(k)] = text.toStdString();
  }
  SaveVideoLabelsArray(names);
}

// --- saving ----------------------------------------------------------------------------

void CDlgOrvikMuxDelay::SaveGridData() {
  // Without a built grid, or when the fetch fails, the edited record is left untouched. Starting
  // from a fetched record keeps the bytes that have no cell in this grid.
  if (!m_bGridBuilt || (!IsDemux() && !IsMux())) return;
  p2_present_board_parameter_data fresh{};
  if (!GetBoardParameterData(&fresh)) return;
  uint8_t* block = fresh.bytes + P2BoardRecord::kParamBlock;
  if (!IsAudio()) {
    for (long row = 0; row < m_nRows; ++row) {
      const bool en = CellNumber(kTCEnable, row) > 0;
      // A row with no channel chosen is saved as channel 0. An enabled channel 5 becomes the
      // big-endian word 0x8005 on a 256-channel board and the byte 0x85 on the others.
      const int ch = std::max(0, ChosenOption(m_nColumns[kTCChannel], row));
      if (Is256())
        platform::PutBE16(block + kTimeCodes + 2 * row, static_cast<uint16_t>((en ? 0x8000 : 0) | (ch & 0xFF)));
      else
        block[kTimeCodes + P(static_cast<int>(row) + 1)] = static_cast<uint8_t>((en ? kEnabled : 0) | ch);
    }
  } else if (IsDemux()) {
    const bool wide = m_nBoardType == 59 || m_nBoardType == 65;
    // The loop below writes only the groups that rows have chosen, so the old entries go first;
    // otherwise a group set back to None would stay assigned. The wide types lose just the enable
    // bit and keep their low seven bits.
    if (wide)
      for (int i = 0; i < 64; ++i) block[kGroupTable + i] &= 0x7F;
    else
      std::memset(block + kGroupTable, 0, static_cast<size_t>(GetGroupNumber()));
    for (long row = 0; row < m_nRows; ++row) {
      uint8_t& mutes = MuteByte(block, row);
      mutes = static_cast<uint8_t>(CellNumber(kMute, row) ? (mutes | MuteBit(row)) : (mutes & ~MuteBit(row)));
      uint8_t& entry = block[kGroupTable + P(static_cast<int>(row) + 1)];
      if (wide) {
        entry = static_cast<uint8_t>(CellNumber(kInputMute, row) ? (entry & 0x7F) : (entry | kEnabled));
      } else {
        const int option = ChosenOption(m_nColumns[kGroup], row);
        // The reverse of InitDemuxGridData: option 5 on row 6 stores 0x86 in the entry of group 5.
        // If two rows chose the same group, the later row would win, which is why the
        // notifications refuse duplicates.
        if (option > 0) block[kGroupTable + P(option)] = static_cast<uint8_t>(kEnabled | row);
      }
    }
  } else {
    for (long row = 0; row < m_nRows; ++row) {
      const bool passed = CellNumber(kPassThrough, row) != 0;
      uint8_t& mutes = MuteByte(block, row);
      mutes = static_cast<uint8_t>(passed ? (mutes & ~MuteBit(row)) : (mutes | MuteBit(row)));
      // The cells of a passed-through row are blank, so its entry keeps the group and enable bit
      // it was fetched with.
      if (passed) continue;
      uint8_t& entry = block[kGroupTable + P(static_cast<int>(row) + 1)];
      // An unmuted row is an enabled entry. On 256-channel boards the low bits come from the
      // fetched entry, on the others from the group cell, with no choice saved as group 0.
      const uint8_t on = CellNumber(kMute, row) == 0 ? kEnabled : 0;
      const uint8_t low = Is256() ? static_cast<uint8_t>(entry & 0x7F)
                                  : static_cast<uint8_t>(std::max(0, ChosenOption(m_nColumns[kGroup], row)));
      entry = static_cast<uint8_t>(on | low);
    }
  }
  std::memcpy(EditedBlock(), block, P2BoardRecord::ParamDataLength(m_EditedParams));
}

// Asking has side effects: the cells are first saved into m_EditedParams and the labels into the
// matrix configuration, since the comparison works on the records and would miss edits still in
// the grid.
bool CDlgOrvikMuxDelay::IsChangedParameter() {
  SaveGridData();
  SaveVideoLabelGridData();
  return audiokit::HasPendingEdits(m_BoardData, m_EditedParams, m_AppliedParams);
}

void CDlgOrvikMuxDelay::EnableControl(int enable) { m_pApply->setEnabled(enable != 0); }

// --- buttons ---------------------------------------------------------------------------

bool CDlgOrvikMuxDelay::OnCommand(int id) {
  switch (id) {
    case IDC_APPLY:
      OnBnClickedCmdApplyChg();
      return true;
    case IDC_DEFAULT1:
      OnBnClickedCmdDefaultConfig();
      return true;
    case IDC_DEFAULT2:
      OnBnClickedCmdDefaultConfig2();
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

void CDlgOrvikMuxDelay::OnBnClickedCmdApplyChg() {
  audiokit::ApplyBoardEdits(
      m_BoardData, m_EditedParams, m_AppliedParams, m_nEnhanced,
      [this] {
        SaveGridData();
        SaveVideoLabelGridData();
      },
      [this](p2_present_board_data* board, p2_present_board_parameter_data* params) {
        DoAudioDataChange(board, params);
      });
}

// Clears the map and the cells together, as they must agree on which row holds which group. Option
// 0 is None on demux lists only; on a mux it would select the first group.
void CDlgOrvikMuxDelay::ResetGroupCells() {
  m_GroupMap.fill(-1);
  for (long row = 0; row < m_nRows; ++row) ChooseOption(m_nColumns[kGroup], row, 0);
}

// Embeds the first two groups of each video and passes the other two through. The embedded rows
// get consecutive Orvik groups: rows 0 and 1 get 0 and 1, rows 4 and 5 get 2 and 3, up to 31 on
// row 61, which still fits the five bits read back.
void CDlgOrvikMuxDelay::DefaultMuxRows(uint8_t* block) {
  int counter = 0;
  for (long row = 0; row < m_nRows; ++row) {
    if (IsAudio()) BlankGrpMuteFields(row);
    const bool carried = row % 4 < 2;
    uint8_t& mutes = MuteByte(block, row);
    mutes = static_cast<uint8_t>(carried ? (mutes | MuteBit(row)) : (mutes & ~MuteBit(row)));
    block[kGroupTable + P(static_cast<int>(row) + 1)] = static_cast<uint8_t>(kEnabled | (carried ? counter++ : 0));
  }
}

// Unmutes the rows and hands out 32 Orvik groups, two per video. With firstGroup 2, groups 1, 2
// and 3 go to rows 2, 3 and 6, stored as 0x82, 0x83 and 0x86. Unused entries are not cleared here,
// so the caller zeroes the table first.
void CDlgOrvikMuxDelay::DefaultDemuxRows(uint8_t* block, int firstGroup) {
  // Groups 1 and 2 (firstGroup 0) or 3 and 4 (firstGroup 2) of each video,
  // Orvik groups counted from 1.
  int n = 1;
  for (long row = 0; row < m_nRows; ++row) {
    MuteByte(block, row) &= static_cast<uint8_t>(~MuteBit(row));
    const int e = static_cast<int>(row % 4);
    if (e == firstGroup || e == firstGroup + 1) block[kGroupTable + P(n++)] = static_cast<uint8_t>(kEnabled | row);
  }
}

// The defaults are made in a local record and shown in the cells; m_EditedParams takes them when
// SaveGridData next reads the grid.
void CDlgOrvikMuxDelay::OnBnClickedCmdDefaultConfig() {
  if (!audiokit::ConfirmDefaults(*this)) return;
  SaveGridData();
  SaveVideoLabelGridData();
  p2_present_board_parameter_data local{};
  if (GetBoardParameterData(&local)) {
    uint8_t* block = local.bytes + P2BoardRecord::kParamBlock;
    if (m_nBoardType == 48 || m_nBoardType == 64) {
      DefaultMuxRows(block);
      InitMuxGridData(local, 1);
    } else if (m_nBoardType == 47 || m_nBoardType == 63) {
      std::memset(block + kGroupTable, 0, 32);
      DefaultDemuxRows(block, 0);
      ResetGroupCells();
      InitDemuxGridData(local, false, 1);
    }
  }
  if (m_bGridBuilt) m_pGrid->RedrawAll();
}

void CDlgOrvikMuxDelay::OnBnClickedCmdDefaultConfig2() {
  if (!audiokit::ConfirmDefaults(*this)) return;
  SaveGridData();
  SaveVideoLabelGridData();
  p2_present_board_parameter_data local{};
  if (GetBoardParameterData(&local) && (m_nBoardType == 47 || m_nBoardType == 63)) {
    uint8_t* block = local.bytes + P2BoardRecord::kParamBlock;
    std::memset(block + kGroupTable, 0, 64);
    DefaultDemuxRows(block, 2);
    ResetGroupCells();
    InitDemuxGridData(local, false, 0);
    // This set is also copied into the edited record at once, without waiting for the next save of
    // the grid.
    std::memcpy(EditedBlock(), block, P2BoardRecord::kDataSize);
  }
  if (m_bGridBuilt) m_pGrid->RedrawAll();
}

// --- notifications ---------------------------------------------------------------------

platform::LRESULT CDlgOrvikMuxDelay::OnGridNotify(MyCugNotify& notify) {
  switch (notify.hdr.code) {
    case MYCUG_MENUSTART:
      OnGridMenuStart(static_cast<int>(notify.word1), static_cast<long>(notify.word2), static_cast<int>(notify.word3));
      return 0;
    case MYCUG_MENUCOMMAND:
      OnGridMenuCommand(static_cast<int>(notify.word1), static_cast<long>(notify.word2), static_cast<int>(notify.word3),
                        static_cast<int>(notify.word4));
      return 0;
    case MYCUG_CELLTYPE:
      return OnGridCellTypeNotify(static_cast<int>(notify.word1), static_cast<int>(notify.word2),
                                  static_cast<long>(notify.word3), static_cast<int>(notify.word4), notify.word5);
    default:
      return CDialogEx::OnGridNotify(notify);
  }
}

void CDlgOrvikMuxDelay::OnGridMenuStart(int col, long row, int section) {
  MyCug* g = m_pGrid;
  g->EmptyMenu();
  // The col test also matters for the comparisons below: columns missing from the layout are -1
  // and would otherwise match a heading cell.
  if (!IsAudio() || section != vkgrid::kSectionGrid || col < 0 || row < 0) return;
  if (col == m_nColumns[kMute]) {
    g->AddMenuItem(ID_CLEAR_MUTE, QStringLiteral("Clear All Mute Selections"));
    g->AddMenuItem(ID_SET_MUTE, QStringLiteral("Set All Mute Selections"));
  } else if (col == m_nColumns[kInputMute]) {
    g->AddMenuItem(ID_CLEAR_INPUT_MUTE, QStringLiteral("Clear All Orvik Mute"));
    g->AddMenuItem(ID_SET_INPUT_MUTE, QStringLiteral("Set All Orvik Mute"));
  } else if (col == m_nColumns[kPassThrough]) {
    g->AddMenuItem(ID_CLEAR_PASS, QStringLiteral("Clear All Passthrough Selections"));
    g->AddMenuItem(ID_SET_PASS, QStringLiteral("Set All Passthrough Selections"));
  }
}

// The commands act on the whole column; the clicked row is only checked for being a real one.
void CDlgOrvikMuxDelay::OnGridMenuCommand(int /*col*/, long row, int section, int item) {
  if (section != vkgrid::kSectionGrid || row < 0 || !m_bGridBuilt) return;
  MyCug* g = m_pGrid;
  int changed = -1;
  switch (item) {
    case ID_CLEAR_MUTE:
    case ID_SET_MUTE:
      changed = m_nColumns[kMute];
      // A passed-through row's mute cell is blank and has no value.
      for (long r = 0; r < m_nRows; ++r) {
        vkgrid::GridCell cell;
        if (changed >= 0 && g->GetCell(changed, r, &cell) == vkgrid::kSuccess &&
            cell.GetCellType() == vkgrid::kCellTypeCheckBox)
          g->QuickSetNumber(changed, r, item == ID_SET_MUTE ? 1 : 0);
      }
      break;
    case ID_CLEAR_INPUT_MUTE:
    case ID_SET_INPUT_MUTE:
      changed = m_nColumns[kInputMute];
      for (long r = 0; r < m_nRows; ++r) SetCellNumber(kInputMute, r, item == ID_SET_INPUT_MUTE ? 1 : 0);
      break;
    case ID_CLEAR_PASS:
      changed = m_nColumns[kPassThrough];
      // Each row's group and mute cells have to follow its pass-through box, so they are restored
      // here and blanked in the opposite command.
      for (long r = 0; r < m_nRows; ++r) {
        SetCellNumber(kPassThrough, r, 0);
        RestoreGrpMuteFields(r);
      }
      break;
    case ID_SET_PASS:
      changed = m_nColumns[kPassThrough];
      for (long r = 0; r < m_nRows; ++r) {
        SetCellNumber(kPassThrough, r, 1);
        BlankGrpMuteFields(r);
      }
      break;
    default:
      return;
  }
  if (changed < 0) return;
  g->RedrawAll();
}

// Returns 1 to refuse a choice and 0 to accept it. A list choice comes in two steps: on
// kDropListSelect the cell still holds the old option and value carries the new one, so clashes
// are checked and the old use is released; on kDropListDone the cell holds the final option, whose
// use is then marked.
int CDlgOrvikMuxDelay::OnGridCellTypeNotify(int /*type*/, int col, long row, int msg, intptr_t value) {
  if (!m_bGridBuilt || col < 0 || row < 0 || row >= m_nRows) return 0;
  MyCug* g = m_pGrid;
  const auto refuse = [this](const QString& text) {
    MessageBox(text, QString(), MB_OK);
    return 1;
  };
  const QString kTimecodeEmbed =
      QStringLiteral("The selected Orvik Group contains an input that has been used in a timecode embed.");
  const QString kTimecodeInUse = QStringLiteral("The selected timecode input is already in use.");
  const int newOption = static_cast<int>(value);
  if (msg == vkgrid::kDropListSelect) {
    const int cur = ChosenOption(col, row);
    if (IsAudio() && col == m_nColumns[kGroup] && IsDemux()) {
      if (newOption == cur) return 0;
      if (cur >= 1 && newOption == 0) {
        // Choosing None is finished here, because the kDropListDone step does nothing for option
        // 0.
        m_GroupMap[static_cast<size_t>(row)] = -1;
        ModifyAudioChanUsageByAudioGrp(cur - 1, false);
        return 0;
      }
      if (newOption >= 1) {
        if (IsAudioGrpUsedByTimecode(newOption - 1)) return refuse(kTimecodeEmbed);
        // A demux group can feed one row. The position found in the map is the row that holds it,
        // so that row's side heading names the holder in the message.
        const auto held = std::find(m_GroupMap.begin(), m_GroupMap.end(), newOption - 1);
        if (held != m_GroupMap.end())
          return refuse(QStringLiteral("The selected Orvik Group has already had %1 assigned to it.")
                            .arg(g->QuickGetText(-1, static_cast<long>(held - m_GroupMap.begin()))));
      }
      if (cur > 0) {
        m_GroupMap[static_cast<size_t>(row)] = -1;
        ModifyAudioChanUsageByAudioGrp(cur - 1, false);
      }
      return 0;
    }
    if (IsAudio() && col == m_nColumns[kGroup] && IsMux()) {
      // Several mux rows may take the same Orvik group, so only a clash with a timecode channel is
      // refused.
      if (newOption != cur && IsAudioGrpUsedByTimecode(newOption)) return refuse(kTimecodeEmbed);
      return 0;
    }
    if (!IsAudio() && col == m_nColumns[kTCChannel]) {
      if (newOption == cur) return 0;
      // Only a demux refuses a channel that another row uses; mux rows may share one. An accepted
      // change frees the old channel here.
      if (IsDemux() && newOption >= 0 && newOption < 256 && m_TCChanUse[static_cast<size_t>(newOption)])
        return refuse(kTimecodeInUse);
      if (cur >= 0 && cur < 256) m_TCChanUse[static_cast<size_t>(cur)] = 0;
    }
    return 0;
  }
  if (msg == vkgrid::kDropListDone) {
    if (!IsAudio() && col == m_nColumns[kTCChannel]) {
      const int ch = static_cast<int>(g->GetCellParam(col, row));
      // The channel counts as used only while the row's enable box is checked.
      if (ch >= 0 && ch < 256) m_TCChanUse[static_cast<size_t>(ch)] = CellNumber(kTCEnable, row) ? 1 : 0;
    } else if (IsAudio() && col == m_nColumns[kGroup] && IsDemux()) {
      const int chosen = static_cast<int>(g->GetCellParam(col, row));
      if (chosen > 0) {
        m_GroupMap[static_cast<size_t>(row)] = chosen - 1;
        ModifyAudioChanUsageByAudioGrp(chosen - 1, true);
      }
    }
    return 0;
  }
  if (msg != vkgrid::kCheckBoxSet) return 0;
  const bool checked = value != 0;
  // The row's group option, read before a branch below can clear the cell. On a demux it counts
  // from 1 with 0 for None, on a mux from 0; -1 means no group column or no choice.
  const int g0 = m_nColumns[kGroup] >= 0 ? static_cast<int>(g->GetCellParam(m_nColumns[kGroup], row)) : -1;
  int& mapped = m_GroupMap[static_cast<size_t>(row)];
  if (IsAudio() && col == m_nColumns[kMute] && IsDemux()) {
    if (g0 > 0) {
      // Muting releases the group and unmuting takes it again: with option 5, unmuting maps the
      // row to group 4 and marks channels 16 to 19.
      mapped = checked ? -1 : g0 - 1;
      ModifyAudioChanUsageByAudioGrp(g0 - 1, !checked);
    }
  } else if (IsAudio() && col == m_nColumns[kMute] && IsMux()) {
    if (g0 >= 0 && checked) {
      mapped = -1;
      ModifyAudioChanUsageByAudioGrp(g0, false);
    } else if (g0 >= 0) {
      if (IsAudioGrpUsedByTimecode(g0)) {
        // The box is already unchecked at this point, so refusing means checking it again.
        SetCellNumber(kMute, row, 1);
        MessageBox(kTimecodeEmbed, QString(), MB_OK);
      } else {
        mapped = g0;
        ModifyAudioChanUsageByAudioGrp(g0, true);
      }
    }
  } else if (IsAudio() && col == m_nColumns[kPassThrough] && IsMux()) {
    if (checked) {
      // Must be read before BlankGrpMuteFields clears the cell. A muted row had already released
      // its group, so only an unmuted one releases it here.
      const int mute = CellNumber(kMute, row);
      BlankGrpMuteFields(row);
      if (mute == 0 && g0 >= 0) {
        mapped = -1;
        ModifyAudioChanUsageByAudioGrp(g0, false);
      }
    } else {
      RestoreGrpMuteFields(row);
    }
    g->RedrawCell(m_nColumns[kGroup], row);
    g->RedrawCell(m_nColumns[kMute], row);
  } else if (!IsAudio() && col == m_nColumns[kTCEnable]) {
    const int ch = ChosenOption(m_nColumns[kTCChannel], row);
    if (ch < 0 || ch >= 256) return 0;
    auto& used = m_TCChanUse[static_cast<size_t>(ch)];
    if (!checked) {
      used = 0;
    } else if (IsMux()) {
      // A mux accepts the channel without a check. A demux takes the check mark back when another
      // timecode or an embedded group already uses the channel.
      used = 1;
    } else if (used || m_GroupChanUse[static_cast<size_t>(ch)]) {
      SetCellNumber(kTCEnable, row, 0);
      MessageBox(
          used ? kTimecodeInUse : QStringLiteral("The selected timecode input is in use by an embedded Orvik Group."),
          QString(), MB_OK);
    } else {
      used = 1;
    }
  }
  return 0;
}

// --- layout ----------------------------------------------------------------------------

void CDlgOrvikMuxDelay::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize(e->size().width(), e->size().height());
}

// Sizes come from rect(), not from the arguments, so it can be called at any time once the grid
// exists.
void CDlgOrvikMuxDelay::OnSize(int /*cx*/, int /*cy*/) {
  if (!m_bGridBuilt) return;
  const QRect c = rect();
  const int w = m_pApply->width();
  const int h = m_pApply->height();
  // Window rectangles: right and bottom edges are exclusive here.
  const QRect box(QPoint(c.left(), c.top() + 5), QPoint(c.right() + 1 - 40, c.bottom() + 1 - 5));
  // QRect built from two corners counts both of them, hence the - 1. An 800 by 600 page gives a
  // box from (0, 5) to (760, 595) and a frame 760 wide and 590 high.
  m_pFrame->setGeometry(box.left(), box.top(), std::max(0, box.width() - 1), std::max(0, box.height() - 1));
  const int left = box.left() + 40;
  const int top = box.top() + 40;
  // On that page the grid may be 760 - 40 - 40 = 680 wide. The lower limit of 0 keeps a very small
  // window from giving negative sizes.
  int width = std::max(0, box.right() - 40 - left);
  int height = std::max(0, box.bottom() - h - 80 - top);
  // The grid shrinks to its content when there is room to spare. The width is worked out from the
  // height on offer, before that height is itself cut down.
  width = std::min(width, audiokit::FullWidthAtHeight(m_pGrid, height));
  height = std::min(height, m_pGrid->GetFullHeight());
  m_pGrid->setGeometry(left, top, width, height);
  const int bottom = c.height() - 40;
  int x = (c.width() - 3 * w) / 2 + left;
  // A hidden button still takes its place in the row, so the others do not move when the board
  // type changes.
  for (QPushButton* b : {m_pApply, m_pDefault1, m_pDefault2}) {
    b->setGeometry(x, bottom - h, w, h);
    x += w + 5;
  }
}

}  // namespace VkControl
