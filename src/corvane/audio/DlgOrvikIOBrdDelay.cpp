/*
 * Edits channel delays in a grid where each row is a delay element holding one channel and one
 * amount. UpdateCtrlData copies the host's records, InitParameters checks the board type, and
 * InitAudioDelay derives mode, limits and title before filling the grid. Cells hold drop-list
 * option numbers that double as channel numbers and delay amounts, and SaveDelayGridData writes
 * them back into the parameter block. Apply passes the records to DoAudioDataChange, with
 * m_AppliedParams as the copy to compare against. Mode, row count and option lists depend on each
 * other and must change together.
 */
#include "corvane/audio/DlgOrvikIOBrdDelay.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <vector>

#include "corvane/audio/AudioPageKit.h"
#include "corvane/model/OrvikBoardData.h"
#include "corvane/status/StatusPageKit.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/StatusDisplay.h"

namespace VkControl {

namespace dlgorvikiobrddelay {

using audiokit::kLightGrey;
using audiokit::kWhite;
// Indexed by the mode number, which is also the index in the mode combo. The 256 entry comes last
// so that boards without it can drop the item while modes 0 to 2 keep their numbers.
constexpr int kModeElements[] = {128, 64, 32, 256};
// Offset of the mode byte within the parameter block.
constexpr int kDelayMode = 0x282;

// Unused type slots are zero; they match no board, because InitParameters refuses type 0 before a
// title is looked up. The format needs four numbers for types 39 to 43 and two for the others,
// matching the calls in InitAudioDelay.
struct Title {
  uint32_t types[4];
  const char* format;
};
constexpr Title kTitles[] = {
    {{28}, "AES Input Delay - Inputs %d to %d"},
    {{29}, "AES Output Delay - Outputs %d to %d"},
    {{30}, "Analog Input Delay - Inputs %d to %d"},
    {{31}, "Analog Output Delay - Outputs %d to %d"},
    {{37}, "MADI Input Delay - Inputs %d to %d"},
    {{38}, "MADI Output Delay - Outputs %d to %d"},
    {{39}, "MADI Input/Output Delay - Inputs %d to %d / Outputs %d to %d"},
    {{40}, "AES Input/Output Delay - Inputs %d to %d / Outputs %d to %d"},
    {{41}, "Analog Input/Output Delay - Inputs %d to %d / Outputs %d to %d"},
    {{42}, "Analog Input/AES Output Delay - Inputs %d to %d / Outputs %d to %d"},
    {{43}, "AES Input/Analog Output Delay - Inputs %d to %d / Outputs %d to %d"},
    {{44}, "Analog/AES Input Delay - Inputs %d to %d"},
    {{45}, "Analog/AES Output Delay - Outputs %d to %d"},
    {{47, 59, 63, 65}, "Input Demux Delay - Inputs %d to %d"},
    {{48, 60, 64, 66}, "Output Mux Delay - Outputs %d to %d"},
};

bool Among(uint32_t type, std::initializer_list<uint32_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}
// Each type that InitParameters accepts belongs to exactly one of the three groups: input, output
// or both. A new type has to be added here as well as there, or its channel list would offer
// nothing but "None".
bool IsInputBoard(uint32_t type) { return Among(type, {28, 30, 37, 44, 47, 59, 63, 65}); }
bool IsOutputBoard(uint32_t type) { return Among(type, {29, 31, 38, 45, 48, 60, 64, 66}); }
bool IsIOBoard(uint32_t type) { return type >= 39 && type <= 43; }
bool Is256Type(uint32_t type) { return COrvikBoardData::Is256ChannelType(static_cast<int>(type)); }

}  // namespace dlgorvikiobrddelay

using namespace dlgorvikiobrddelay;

CDlgOrvikIOBrdDelay::CDlgOrvikIOBrdDelay(QWidget* parent) : CDialogEx(IDD, parent) {
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  resize(MapDialogSize(QSize(512, 263)));
  auto display = [this](int id, const char* text, const QRect& dlu) {
    auto* d = vkui::PlaceAt(*this, new CStatusDisplay(this), id, dlu);
    d->setText(QString::fromLatin1(text));
    return d;
  };
  m_pFrame = display(IDC_FRAME, "Audio Delay", QRect(2, 2, 508, 259));
  m_pFrame->SetBold(true, false);
  // The hidden label reserves the id and rectangle that AttachGrid takes over when the grid is
  // first built.
  vkui::AddLabel(*this, IDC_GRID, QStringLiteral("Static"), QRect(20, 25, 300, 215))->hide();
  m_pModeLabel = display(IDC_MODE_LABEL, "Audio Delay Mode", QRect(345, 25, 120, 10));
  m_pModeLabel->setAlignment(Qt::AlignCenter);
  m_pModeCombo = vkui::PlaceAt(*this, new QComboBox(this), IDC_MODE, QRect(345, 38, 120, 14));
  m_pUnitsLabel = display(IDC_UNITS_LABEL, "Displayed Delay Units", QRect(345, 58, 120, 10));
  m_pUnitsLabel->setAlignment(Qt::AlignCenter);
  m_pUnitsCombo = vkui::PlaceAt(*this, new QComboBox(this), IDC_UNITS, QRect(345, 71, 120, 14));
  m_pApply = vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Apply"), this), IDC_APPLY, QRect(365, 225, 80, 15));
  m_pDefault =
      vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Default"), this), IDC_DEFAULT, QRect(365, 200, 80, 15));
  // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so filling the
  // combos or putting a refused mode back does not run these handlers again.
  connect(m_pModeCombo, &QComboBox::activated, this, [this](int) { OnSelendokDelayModeSel(); });
  connect(m_pUnitsCombo, &QComboBox::activated, this, [this](int) { OnSelendokDelayUnits(); });
  // The grid object; its window takes the placeholder's place at the first fill.
  m_pGrid = new MyCug;
}

// The grid has no parent until InitDelayGrid attaches it, so a dialog that never accepted a board
// must delete the object itself.
CDlgOrvikIOBrdDelay::~CDlgOrvikIOBrdDelay() {
  // An attached grid is a child of the dialog, which deletes it.
  if (m_pGrid && !m_pGrid->parent()) delete m_pGrid;
}

// --- board kinds ------------------------------------------------------------------------

bool CDlgOrvikIOBrdDelay::Is256() const { return Is256Type(m_nBoardType); }

// These are the types for which a channel carrying a time code may not be picked; see
// OnDelayGridCellTypeNotify.
bool CDlgOrvikIOBrdDelay::IsMuxDemux() const { return Among(m_nBoardType, {47, 48, 59, 60, 63, 64, 65, 66}); }

int CDlgOrvikIOBrdDelay::GetMaxDelayElements() const { return Is256() ? 256 : 128; }

int CDlgOrvikIOBrdDelay::ElementStep(uint32_t boardType, int mode) {
  // A mode the board does not offer (256 elements on a 128-element board) counts as 0.
  if (mode < 0 || mode > 3 || (mode == 3 && !Is256Type(boardType))) mode = 0;
  // Stored element numbers count in the board's finest division, so a coarser mode skips some. On
  // a 128-element board mode 1 gives 128 / 64 = 2, and row 5 stands for element 10; on a
  // 256-element board mode 2 gives 256 / 32 = 8.
  return (Is256Type(boardType) ? 256 : 128) / kModeElements[mode];
}

// The count from the record is capped, so a large value cannot push the channel loops past the
// board's elements.
int CDlgOrvikIOBrdDelay::InputCount() const {
  return std::min<int>(platform::PayloadReader(m_BoardData.bytes).BE16(P2BoardRecord::kInputCount),
                       GetMaxDelayElements());
}

// Outputs get what the inputs leave over, which keeps the sum within the maximum. On a 128-element
// board with 100 inputs and 64 outputs in the record, this gives 28.
int CDlgOrvikIOBrdDelay::OutputCount() const {
  return std::min<int>(platform::PayloadReader(m_BoardData.bytes).BE16(P2BoardRecord::kOutputCount),
                       GetMaxDelayElements() - InputCount());
}

// --- filling ---------------------------------------------------------------------------

void CDlgOrvikIOBrdDelay::UpdateCtrlData(const p2_present_board_data* board,
                                         const p2_present_board_parameter_data* params, int enhanced, int useDefaults) {
  // A missing record leaves the page and its copies untouched.
  if (!board || !params) return;
  m_nEnhanced = enhanced;
  m_bUseDefaults = useDefaults;
  // The Default button passes the page's own copies back in, and these tests skip copying a record
  // onto itself.
  if (board != &m_BoardData) m_BoardData = *board;
  if (params != &m_EditedParams) m_EditedParams = *params;
  // From here on, pending edits are measured against the record as it was just loaded.
  m_AppliedParams = m_EditedParams;
  // InitParameters must run first: it sets the board type and the channel ranges that
  // InitAudioDelay uses for the mode check, the title and the option lists.
  if (InitParameters()) {
    InitAudioDelay();
    ShowAllWnd(true);
  } else {
    ShowAllWnd(false);
  }
}

// Channel numbers shown to the user start at 1 and include the matrix offset. With offset 128,
// input start 0 and 64 inputs, the range is 129 to 192. The members are set even when the type is
// refused.
bool CDlgOrvikIOBrdDelay::InitParameters() {
  const platform::PayloadReader board(m_BoardData.bytes);
  m_nBoardType = board.BE32(P2BoardRecord::kBoardType);
  const int offset = static_cast<int>(GetMtxOffset());
  const int inStart = board.BE16(P2BoardRecord::kInputStart);
  const int outStart = board.BE16(P2BoardRecord::kOutputStart);
  m_nFirstInput = offset + inStart + 1;
  m_nLastInput = offset + inStart + board.BE16(P2BoardRecord::kInputCount);
  m_nFirstOutput = offset + outStart + 1;
  m_nLastOutput = offset + outStart + board.BE16(P2BoardRecord::kOutputCount);
  return (m_nBoardType >= 28 && m_nBoardType <= 31) || (m_nBoardType >= 37 && m_nBoardType <= 45) ||
         Among(m_nBoardType, {47, 48, 59, 60}) || (m_nBoardType >= 63 && m_nBoardType <= 66);
}

// The unit length is in seconds, and DelayOptionText divides by it. A value outside 0 to 2 keeps
// the previous length and text.
void CDlgOrvikIOBrdDelay::SetDelayUnitsSelVars(int units) {
  switch (units) {
    case 0:
      m_dUnitLength = 1 / 29.97;
      m_strUnitText = QStringLiteral("Frames");
      break;
    case 1:
      m_dUnitLength = 0.04;
      m_strUnitText = QStringLiteral("Frames");
      break;
    case 2:
      m_dUnitLength = 0.001;
      m_strUnitText = QStringLiteral("ms");
      break;
    default:
      break;
  }
}

// The mode indexes the table unchecked, so it must be 0 to 3. InitAudioDelay corrects the stored
// byte first, and the combo offers index 3 only on 256-element boards.
void CDlgOrvikIOBrdDelay::SetDelayModeSelVars(int mode) {
  m_nDelayMode = mode;
  m_wElements = static_cast<uint16_t>(kModeElements[mode]);
}

void CDlgOrvikIOBrdDelay::InitAudioDelay() {
  SetDelayUnitsSelVars(m_nUnitsSel);
  // The mode comes from the edited parameters, while the delay capacity below is read from the
  // board's status record.
  int mode = m_EditedParams.bytes[P2BoardRecord::kParamBlock + kDelayMode];
  // A mode the board does not offer (256 elements on a 128-element board) counts as 0.
  if (mode > 3 || m_bUseDefaults || (mode == 3 && !Is256())) mode = 0;
  const COrvikBoardData view(static_cast<int>(m_nBoardType), m_BoardData.bytes + P2BoardRecord::kData, m_nEnhanced, 0);
  // The capacity and the mode have to be known before InitDelayGrid, because the number of delay
  // choices per row is the total divided by the elements.
  m_wTotalDelayUnits = view.GetTotalDelayUnits();
  m_wSamplesPerDelayUnit = view.GetSamplesPerDelayUnit();
  SetDelayModeSelVars(mode);
  m_nRows = m_wElements;
  m_nCols = 2;
  // Channels are numbered through, inputs first and then outputs, and this is the highest number a
  // row may hold.
  m_wChannelCount = static_cast<uint16_t>(InputCount() + OutputCount());
  QString title = QStringLiteral("Audio Delay Parameters");
  for (const Title& t : kTitles)
    if (std::find(std::begin(t.types), std::end(t.types), m_nBoardType) != std::end(t.types)) {
      // Boards with both directions show two ranges; the others show the range of their own
      // direction.
      if (IsIOBoard(m_nBoardType))
        title = QString::asprintf(t.format, m_nFirstInput, m_nLastInput, m_nFirstOutput, m_nLastOutput);
      else if (IsOutputBoard(m_nBoardType))
        title = QString::asprintf(t.format, m_nFirstOutput, m_nLastOutput);
      else
        title = QString::asprintf(t.format, m_nFirstInput, m_nLastInput);
    }
  m_pFrame->setText(title);
  InitModeCombo();
  InitUnitsCombo();
  // The grid is rebuilt with "None" in each row before the stored assignments are placed, since
  // the fill touches just the rows that have a channel.
  InitDelayGrid();
  InitDelayGridData();
  RedrawColumn(kChannelCol);
  RedrawColumn(kDelayCol);
  m_pGrid->GotoCell(0, 0);
  audiokit::FocusIfInFront(m_pGrid);
}

void CDlgOrvikIOBrdDelay::InitModeCombo() {
  m_pModeCombo->clear();
  m_pModeCombo->addItems(
      {QStringLiteral("128 Channels"), QStringLiteral("64 Channels"), QStringLiteral("32 Channels")});
  // Appended last so that its index is 3, the mode number for 256 elements.
  if (Is256()) m_pModeCombo->addItem(QStringLiteral("256 Channels"));
  m_pModeCombo->setCurrentIndex(m_nDelayMode);
}

void CDlgOrvikIOBrdDelay::InitUnitsCombo() {
  m_pUnitsCombo->clear();
  // The third item shows the delays in milliseconds.
  m_pUnitsCombo->addItems({QStringLiteral("29.97 Hz Frames"), QStringLiteral("25 Hz Frames"), QStringLiteral("LOCK")});
  // An unknown unit selection leaves the combo without a current item.
  m_pUnitsCombo->setCurrentIndex(m_nUnitsSel >= 0 && m_nUnitsSel <= 2 ? m_nUnitsSel : -1);
}

void CDlgOrvikIOBrdDelay::ResetGrid() { sssckit::EmptyCells(m_pGrid); }

void CDlgOrvikIOBrdDelay::SetSideHeadings() {
  for (long row = 0; row < m_nRows; ++row) m_pGrid->QuickSetText(-1, row, QString::number(row + 1));
}

void CDlgOrvikIOBrdDelay::InitDelayGrid() {
  SetDelayUnitsSelVars(m_nUnitsSel);
  MyCug* g = m_pGrid;
  // Attaching and the heading style are done once; the rest runs on every fill, because the row
  // count follows the mode.
  if (!m_bGridBuilt) {
    m_bGridBuilt = true;
    g->AttachGrid(this, IDC_GRID);
    vkgrid::GridCell heading;
    heading.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
    heading.SetReadOnly(true);
    g->SetHeadingDefault(heading);
  }
  // The old cells are emptied first so that nothing from a previous board or mode stays behind
  // when the row count changes.
  ResetGrid();
  g->SetDefColWidth(100);
  g->SetColCount(m_nCols);
  g->SetRowCount(m_nRows);
  g->SetSideHeadingCols(1);
  g->SetSideHeadingWidth(70);
  // The layout's two heading rows (32 pixels in all) are the kit's one.
  g->SetTopHeadingRows(1);
  g->SetTopHeadingHeight(32);
  SetSideHeadings();
  g->QuickSetText(-1, -1, QStringLiteral("Delay\nElement"));
  g->QuickSetText(kChannelCol, -1, QStringLiteral("I/O Channel"));
  g->QuickSetText(kDelayCol, -1, QStringLiteral("Delay Amount"));
  BuildDelayGridCellControls();
  BuildDelayValueCellControls();
  g->EnableMenu(true);
  g->SetMultiSelect(true);
  g->RedrawAll();
  // The first resize events came before the grid was built and were ignored by OnSize, and the
  // grid's width depends on its columns, so the layout is done again here.
  OnSize(width(), height());
}

// The order of the options carries meaning: 0 is "None", then inputs, then outputs. On a board
// with 64 inputs and 64 outputs, both numbered from 1, "Output 3" is option 64 + 3 = 67, which is
// also its channel number in the parameter block. Reordering the list would break loading and
// saving.
void CDlgOrvikIOBrdDelay::BuildDelayGridCellControls() {
  MyCug* g = m_pGrid;
  QString options = QStringLiteral("None\n");
  const bool inputs = IsInputBoard(m_nBoardType) || IsIOBoard(m_nBoardType);
  const bool outputs = IsOutputBoard(m_nBoardType) || IsIOBoard(m_nBoardType);
  if (inputs)
    for (int i = 0; i < InputCount(); ++i) options += QString::asprintf("Input %d\n", m_nFirstInput + i);
  if (outputs)
    for (int i = 0; i < OutputCount(); ++i) options += QString::asprintf("Output %d\n", m_nFirstOutput + i);
  for (long row = 0; row < m_nRows; ++row) {
    g->QuickSetCellType(kChannelCol, row, vkgrid::kCellTypeDropList);
    g->QuickSetCellTypeEx(kChannelCol, row, vkgrid::kDropListHideButton);
    g->QuickSetLabelText(kChannelCol, row, options);
    ChooseOption(kChannelCol, row, 0);
    // The remembered channel is reset along with the cell, so a later rollback does not bring back
    // a channel from an earlier fill.
    RememberChannel(row, 0);
    for (int col : {kChannelCol, kDelayCol}) g->QuickSetBackColor(col, row, row % 2 ? kLightGrey : kWhite);
  }
}

QString CDlgOrvikIOBrdDelay::DelayOptionText(int k) const {
  // The delay is k units of samples at 96000 a second plus a fixed 1/12000 s, divided by the unit
  // length, so the result is in the displayed unit. With 960 samples per unit, k = 1 gives 0.01 +
  // 0.000083 s, shown as "10.083 ms" or, in 25 Hz frames, "0.252 Frames".
  const double seconds = (static_cast<double>(k) * m_wSamplesPerDelayUnit / 96000.0 + 1 / 12000.0) / m_dUnitLength;
  return QString::asprintf("%.3f %s", seconds, m_strUnitText.toLatin1().constData());
}

void CDlgOrvikIOBrdDelay::BuildDelayValueCellControls() {
  MyCug* g = m_pGrid;
  // The capacity is shared equally among the elements, so fewer elements allow longer delays: 1024
  // units give 8 choices with 128 elements and 16 with 64. The test avoids a division by zero
  // before a mode is set.
  const int n = m_wElements ? m_wTotalDelayUnits / m_wElements : 0;
  QString options = QStringLiteral("None\n");
  for (int k = 1; k <= n; ++k) options += DelayOptionText(k) + QLatin1Char('\n');
  for (long row = 0; row < m_nRows; ++row) {
    g->QuickSetCellType(kDelayCol, row, vkgrid::kCellTypeDropList);
    g->QuickSetCellTypeEx(kDelayCol, row, vkgrid::kDropListHideButton);
    g->QuickSetLabelText(kDelayCol, row, options);
    // Every row falls back to "None" here, so a caller that wants to keep the amounts has to save
    // and restore them.
    ChooseOption(kDelayCol, row, 0);
  }
}

void CDlgOrvikIOBrdDelay::InitDelayGridData() {
  const COrvikBoardData view(static_cast<int>(m_nBoardType), m_EditedParams.bytes + P2BoardRecord::kParamBlock,
                             m_nEnhanced, m_bUseDefaults);
  // Dividing a stored element by the step gives its row: element 10 with step 2 lands in row 5.
  const int e = ElementStep(m_nBoardType, m_nDelayMode);
  // Channels count from 1 here, but GetDelayAmount takes the number from 0. If two channels name
  // the same element, the later one takes the row.
  for (int c = 1; c <= m_wChannelCount; ++c) {
    if (!view.GetDelayOnOff(c)) continue;
    const long row = view.GetDelayChan(c) / e;
    // An element beyond the current mode's rows is left out of the grid.
    if (row >= m_nRows) continue;
    ChooseOption(kChannelCol, row, c);
    RememberChannel(row, c);
    ChooseOption(kDelayCol, row, view.GetDelayAmount(c - 1));
  }
  // The time-code marks follow the block at every fill.
  m_TCChanUse.fill(0);
  for (int i = 0; i < 16; ++i)
    if (view.IsMuxDemuxTimeCodeEnabled(i)) m_TCChanUse[view.GetMuxDemuxTCChannel(i) & 0xFF] = 1;
}

// Rewrites the delay part of the parameter block from the grid: the mode byte, then all channel
// entries cleared, then one entry per assigned row. Before the grid is built there are no cells to
// read, so the block stays as received.
void CDlgOrvikIOBrdDelay::SaveDelayGridData() {
  if (!m_bGridBuilt) return;
  uint8_t* block = m_EditedParams.bytes + P2BoardRecord::kParamBlock;
  // With no current item the index is -1, which is stored as mode 0.
  const int mode = std::max(0, m_pModeCombo->currentIndex());
  block[kDelayMode] = static_cast<uint8_t>(mode);
  const uint32_t type = platform::PayloadReader(m_EditedParams.bytes).BE32(P2BoardRecord::kBoardType);
  const int e = ElementStep(type, mode);
  const size_t count = m_wChannelCount;
  const bool wide = Is256Type(type);
  // A 256-channel board keeps a 16-bit element per channel at 0x400 and a 16-bit amount at 0x600.
  // With the count capped at 256, the first table ends exactly where the second begins.
  if (wide) {
    std::memset(block + 0x400, 0, 2 * count);
    std::memset(block + 0x600, 0, 2 * count);
  } else {
    // Each channel's own byte: with an odd count, clearing the first count
    // bytes would leave the last channel's delay on and clear a byte past it.
    for (int c = 1; c <= static_cast<int>(count); ++c) block[0x80 + COrvikBoardData::ChannelByte(c)] = 0;
    // Narrow boards use one byte per channel at 0x80 and a 16-bit amount at 0x180. For 128
    // channels the amounts end at 0x280, just before the mode byte at 0x282.
    std::memset(block + 0x180, 0, 2 * count);
  }
  for (long row = 0; row < m_nRows; ++row) {
    const int c = ChosenOption(kChannelCol, row);
    // A row set to "None" is skipped, so a channel that no row names keeps its cleared entry and
    // has its delay off.
    if (c <= 0 || c > static_cast<int>(count)) continue;
    const auto amount = static_cast<uint16_t>(std::max(0, ChosenOption(kDelayCol, row)));
    const int element = static_cast<int>(row) * e;
    if (wide) {
      // The top bit marks the delay as on and the rest is the element. Row 5 with step 8 is
      // element 40, stored as 0x8028.
      platform::PutBE16(block + 0x400 + 2 * (c - 1), static_cast<uint16_t>(0x8000 | element));
      platform::PutBE16(block + 0x600 + 2 * (c - 1), amount);
    } else {
      // The same scheme in one byte: element 10 becomes 0x8A. Elements on these boards stay below
      // 128, so they do not run into the flag bit.
      block[0x80 + COrvikBoardData::ChannelByte(c)] = static_cast<uint8_t>(0x80 | element);
      platform::PutBE16(block + 0x180 + 2 * (c - 1), amount);
    }
  }
}

bool CDlgOrvikIOBrdDelay::IsChangedParameter() {
  // The comparison works on the records, so the cells have to be written into m_EditedParams
  // first.
  SaveDelayGridData();
  return audiokit::HasPendingEdits(m_BoardData, m_EditedParams, m_AppliedParams);
}

void CDlgOrvikIOBrdDelay::EnableControl(int enable) { m_pApply->setEnabled(enable != 0); }

void CDlgOrvikIOBrdDelay::ShowAllWnd(bool show) {
  for (QWidget* w : std::initializer_list<QWidget*>{m_pFrame, m_pModeLabel, m_pModeCombo, m_pUnitsLabel, m_pUnitsCombo,
                                                    m_pApply, m_pDefault})
    w->setVisible(show);
  // Until it is attached the grid has no place in the dialog, so it is left alone.
  if (m_bGridBuilt) m_pGrid->setVisible(show);
}

// --- cells -----------------------------------------------------------------------------

int CDlgOrvikIOBrdDelay::ChosenOption(int col, long row) const { return audiokit::ChosenOption(m_pGrid, col, row); }

void CDlgOrvikIOBrdDelay::ChooseOption(int col, long row, int option) { m_pGrid->SelectDropListItem(col, row, option); }

// The last accepted channel of a row is kept in the parameter of its side heading cell. It is what
// a refused choice goes back to, so code that sets a channel must call RememberChannel too.
int CDlgOrvikIOBrdDelay::RememberedChannel(long row) const { return static_cast<int>(m_pGrid->GetCellParam(-1, row)); }

void CDlgOrvikIOBrdDelay::RememberChannel(long row, int channel) { m_pGrid->SetCellParam(-1, row, channel); }

void CDlgOrvikIOBrdDelay::RedrawColumn(int col) {
  for (long row = 0; row < m_nRows; ++row) m_pGrid->RedrawCell(col, row);
}

// The given row is left out, so a row does not clash with itself; passing -1 checks all rows.
bool CDlgOrvikIOBrdDelay::IsChannelInUse(int channel, long row) const {
  for (long r = 0; r < m_nRows; ++r)
    if (r != row && ChosenOption(kChannelCol, r) == channel) return true;
  return false;
}

// --- modes and units -------------------------------------------------------------------

bool CDlgOrvikIOBrdDelay::ModeChangeOK(int current, int next) {
  // Gathers how many rows have a channel, their total amount and the largest single amount, then
  // tests them against the new mode. With 1024 units in all, 40 assigned channels block a change
  // to 32 elements, and an amount of 10 blocks a change from 64 to 128 elements, where 1024 / 128
  // = 8 is the most.
  int count = 0, sum = 0, largest = 0;
  for (long row = 0; row < m_nRows; ++row) {
    if (ChosenOption(kChannelCol, row) <= 0) continue;
    const int amount = std::max(0, ChosenOption(kDelayCol, row));
    ++count;
    sum += amount;
    largest = std::max(largest, amount);
  }
  const int fromElements = kModeElements[current];
  const int toElements = kModeElements[next];
  QString refusal;
  if (sum > m_wTotalDelayUnits)
    refusal = QStringLiteral("The total delay applied across all channels has been exceeded.");
  else if (toElements < fromElements && count > toElements)
    refusal = QStringLiteral("More channels have delay assigned than allowed by the attempted mode change.");
  else if (toElements > fromElements && largest > m_wTotalDelayUnits / toElements)
    refusal =
        QStringLiteral("The total delay on one or more channels exceeds that allowed by the attempted mode change.");
  if (refusal.isEmpty()) return true;
  MessageBox(refusal, QString(), MB_OK);
  return false;
}

void CDlgOrvikIOBrdDelay::OnSelendokDelayModeSel() {
  const int next = m_pModeCombo->currentIndex();
  // Picking the current mode again changes nothing, which spares the assignments from being moved
  // to other rows.
  if (next < 0 || next == m_nDelayMode) return;
  if (!ModeChangeOK(m_nDelayMode, next)) {
    // The combo already shows the refused mode, so it is set back to the one still in use.
    m_pModeCombo->setCurrentIndex(m_nDelayMode);
    return;
  }
  // The element count must be updated first, because HandleDelayModeChange takes the new row count
  // from it.
  SetDelayModeSelVars(next);
  HandleDelayModeChange();
}

void CDlgOrvikIOBrdDelay::HandleDelayModeChange() {
  // The assignments move along: in channel order, each takes the next element of the new mode.
  std::vector<std::pair<int, int>> kept;
  // The assignments are collected while m_nRows still has the old value, since InitDelayGrid
  // empties the cells.
  for (long row = 0; row < m_nRows; ++row) {
    const int c = ChosenOption(kChannelCol, row);
    if (c > 0) kept.emplace_back(c, std::max(0, ChosenOption(kDelayCol, row)));
  }
  // Sorting the pairs orders them by channel. Channel 7 in row 3 and channel 2 in row 9 end up as
  // channel 2 in row 0 and channel 7 in row 1.
  std::sort(kept.begin(), kept.end());
  m_nRows = m_wElements;
  InitDelayGrid();
  InitDelayGridData();
  // InitDelayGridData has just placed the assignments stored in the block, which may differ from
  // those on screen. They are cleared so that the collected ones alone remain.
  for (long row = 0; row < m_nRows; ++row) {
    ChooseOption(kChannelCol, row, 0);
    RememberChannel(row, 0);
    ChooseOption(kDelayCol, row, 0);
  }
  // ModeChangeOK has already refused a mode with fewer elements than assigned channels; the row
  // test keeps the loop inside the grid in any case.
  for (size_t b = 0; b < kept.size() && static_cast<long>(b) < m_nRows; ++b) {
    const long row = static_cast<long>(b);
    ChooseOption(kChannelCol, row, kept[b].first);
    RememberChannel(row, kept[b].first);
    ChooseOption(kDelayCol, row, kept[b].second);
  }
  RedrawColumn(kChannelCol);
  RedrawColumn(kDelayCol);
}

void CDlgOrvikIOBrdDelay::OnSelendokDelayUnits() {
  const int units = m_pUnitsCombo->currentIndex();
  if (units >= 0 && units != m_nUnitsSel && m_bGridBuilt) {
    m_nUnitsSel = units;
    SetDelayUnitsSelVars(units);
    // Amounts are option numbers and do not depend on the unit, so only the texts change. The
    // numbers are saved because rebuilding the lists resets each row to "None".
    std::vector<int> options(static_cast<size_t>(m_nRows));
    for (long row = 0; row < m_nRows; ++row) options[static_cast<size_t>(row)] = ChosenOption(kDelayCol, row);
    BuildDelayValueCellControls();
    for (long row = 0; row < m_nRows; ++row) ChooseOption(kDelayCol, row, options[static_cast<size_t>(row)]);
    RedrawColumn(kDelayCol);
  }
  audiokit::SaveLastUsedDelayUnits(m_nUnitsSel);
}

// --- notifications ---------------------------------------------------------------------

platform::LRESULT CDlgOrvikIOBrdDelay::OnGridNotify(MyCugNotify& notify) {
  // The meaning of the words depends on the code: menu messages carry column, row and section
  // first, while cell messages carry the cell type first and then column, row and message. The
  // value returned for a cell message tells the grid whether the choice was refused.
  switch (notify.hdr.code) {
    case MYCUG_MENUSTART:
      OnDelayGridMenuStart(static_cast<int>(notify.word1), static_cast<long>(notify.word2),
                           static_cast<int>(notify.word3));
      return 0;
    case MYCUG_MENUCOMMAND:
      OnDelayGridMenuCommand(static_cast<int>(notify.word1), static_cast<long>(notify.word2),
                             static_cast<int>(notify.word3), static_cast<int>(notify.word4));
      return 0;
    case MYCUG_CELLTYPE:
      return OnDelayGridCellTypeNotify(static_cast<int>(notify.word1), static_cast<int>(notify.word2),
                                       static_cast<long>(notify.word3), static_cast<int>(notify.word4), notify.word5);
    default:
      return CDialogEx::OnGridNotify(notify);
  }
}

// Handles a drop-list choice in two stages. At kDropListFinal a channel that another row already
// holds is refused by returning 1. At kDropListDone the choice is in the cell, and the row's
// remembered channel and delay are brought in line with it.
int CDlgOrvikIOBrdDelay::OnDelayGridCellTypeNotify(int /*type*/, int col, long row, int msg, intptr_t /*value*/) {
  if (!m_bGridBuilt || row < 0 || row >= m_nRows) return 0;
  MyCug* g = m_pGrid;
  if (msg == vkgrid::kDropListFinal && col == kChannelCol) {
    // The cell's parameter already holds the option about to be accepted.
    const int c = static_cast<int>(g->GetCellParam(col, row));
    if (c <= 0 || !IsChannelInUse(c, row)) return 0;
    MessageBox(QStringLiteral("The selected I/O is currently assigned to a delay element."), QString(), MB_OK);
    // Restoring the parameter puts the last accepted channel back in place of the refused one.
    g->SetCellParam(col, row, RememberedChannel(row));
    return 1;
  }
  if (msg != vkgrid::kDropListDone) return 0;
  const int c = ChosenOption(kChannelCol, row);
  const int prev = RememberedChannel(row);
  // On mux and demux boards a channel that carries a time code is rejected after the fact, by
  // choosing the remembered channel again. The marks count from 0, hence c - 1.
  if (c > 0 && IsMuxDemux() && c - 1 < 256 && m_TCChanUse[static_cast<size_t>(c - 1)]) {
    MessageBox(QString::asprintf("This channel [%d] is assigned to a time code.  Select other channels.", c), QString(),
               MB_OK);
    ChooseOption(kChannelCol, row, prev);
    g->RedrawCell(kChannelCol, row);
    return 0;
  }
  RememberChannel(row, c < 0 ? 0 : c);
  // A row without a channel has no delay. This also runs when the delay cell was edited, so an
  // amount picked next to "None" goes straight back to "None".
  if (c <= 0) {
    ChooseOption(kDelayCol, row, 0);
    g->RedrawCell(kDelayCol, row);
  }
  return 0;
}

void CDlgOrvikIOBrdDelay::OnDelayGridMenuStart(int col, long row, int section) {
  MyCug* g = m_pGrid;
  // The menu is emptied before the checks, so a click on a heading does not show the items of an
  // earlier click.
  g->EmptyMenu();
  if (section != vkgrid::kSectionGrid || col < 0 || row < 0) return;
  if (col == kChannelCol) {
    g->AddMenuItem(ID_CLEAR_CHANNELS, QStringLiteral("Clear All I/O Channel Selections"));
    g->AddMenuItem(ID_AUTO_INCREMENT, QStringLiteral("Auto Increment I/O Channel Selections"));
  } else if (col == kDelayCol) {
    g->AddMenuItem(ID_CLEAR_DELAYS, QStringLiteral("Clear All Delay Values"));
    // The item names the amount of the clicked cell, which is the one the command later copies.
    g->AddMenuItem(ID_SET_ALL_DELAYS, QStringLiteral("Set All Delay Values to %1").arg(g->QuickGetText(col, row)));
    g->AddMenuItem(ID_FILL_DOWN, QStringLiteral("Fill Down"));
    g->AddMenuItem(ID_FILL_UP, QStringLiteral("Fill Up"));
  }
}

void CDlgOrvikIOBrdDelay::OnDelayGridMenuCommand(int /*col*/, long row, int section, int item) {
  if (section != vkgrid::kSectionGrid || row < 0 || row >= m_nRows || !m_bGridBuilt) return;
  switch (item) {
    case ID_CLEAR_CHANNELS:
      for (long r = 0; r < m_nRows; ++r) {
        // Clearing the channels clears the delays too, and the break leads on to the redraw of the
        // delay column below.
        RememberChannel(r, 0);
        ChooseOption(kChannelCol, r, 0);
        ChooseOption(kDelayCol, r, 0);
      }
      RedrawColumn(kChannelCol);
      break;
    case ID_AUTO_INCREMENT:
      DelayAutoIncrIOChannels();
      RedrawColumn(kChannelCol);
      // Only channels changed, so the redraw of the delay column is skipped.
      return;
    case ID_CLEAR_DELAYS:
      for (long r = 0; r < m_nRows; ++r) ChooseOption(kDelayCol, r, 0);
      break;
    case ID_SET_ALL_DELAYS: {
      const int amount = std::max(0, ChosenOption(kDelayCol, row));
      for (long r = 0; r < m_nRows; ++r)
        if (r != row && ChosenOption(kChannelCol, r) > 0) ChooseOption(kDelayCol, r, amount);
      break;
    }
    case ID_FILL_DOWN:
      DelayFillDown();
      break;
    case ID_FILL_UP:
      DelayFillUp();
      break;
    default:
      return;
  }
  RedrawColumn(kDelayCol);
}

// Copies the top amount of each selected block to the rows below that have a channel. For rows 4
// to 7 with amount 3 in row 4, rows 5 to 7 receive 3. A block that starts in another column or has
// a single row ends the command, and blocks after it are not handled.
void CDlgOrvikIOBrdDelay::DelayFillDown() {
  for (const vkgrid::Block& b : m_pGrid->SelectedBlocks()) {
    if (b.startCol != kDelayCol || b.endRow <= b.startRow) return;
    const int amount = std::max(0, ChosenOption(kDelayCol, b.startRow));
    for (long r = b.startRow + 1; r <= b.endRow && r < m_nRows; ++r)
      if (ChosenOption(kChannelCol, r) > 0) ChooseOption(kDelayCol, r, amount);
  }
}

void CDlgOrvikIOBrdDelay::DelayFillUp() {
  for (const vkgrid::Block& b : m_pGrid->SelectedBlocks()) {
    // The amount comes from the bottom row here, so that row has to lie inside the grid, whereas
    // DelayFillDown can simply stop at the last row.
    if (b.startCol != kDelayCol || b.endRow <= b.startRow || b.endRow >= m_nRows) return;
    const int amount = std::max(0, ChosenOption(kDelayCol, b.endRow));
    for (long r = b.startRow; r < b.endRow; ++r)
      if (ChosenOption(kChannelCol, r) > 0) ChooseOption(kDelayCol, r, amount);
  }
}

// Gives the empty rows of a selection the next free channels after the one in its first row. If
// that is channel 5 and channel 6 is used elsewhere, the next empty row gets 7.
void CDlgOrvikIOBrdDelay::DelayAutoIncrIOChannels() {
  for (const vkgrid::Block& b : m_pGrid->SelectedBlocks()) {
    if (b.startCol != kChannelCol || b.endRow <= b.startRow) return;
    int n = std::max(0, ChosenOption(kChannelCol, b.startRow));
    if (n == 0) {
      MessageBox(QStringLiteral("The first row of the selected area must contain a valid I/O channel."), QString(),
                 MB_OK);
      return;
    }
    for (long r = b.startRow + 1; r <= b.endRow && r < m_nRows; ++r) {
      // A row that already has a channel keeps it, and the counting goes on from the last number
      // given out.
      if (ChosenOption(kChannelCol, r) > 0) continue;
      int next = n + 1;
      while (next <= m_wChannelCount && IsChannelInUse(next, -1)) ++next;
      // The numbers do not wrap around: once the highest channel is passed, the remaining rows
      // stay empty.
      if (next > m_wChannelCount) return;
      n = next;
      // The cell is set before the next row is handled, so the search there already sees this
      // channel as used.
      RememberChannel(r, n);
      ChooseOption(kChannelCol, r, n);
    }
  }
}

// --- buttons ---------------------------------------------------------------------------

bool CDlgOrvikIOBrdDelay::OnCommand(int id) {
  if (id == IDC_APPLY) {
    OnCmdApplyDelayChg();
    return true;
  }
  if (id == IDC_DEFAULT) {
    OnCmdDefaultDelayChg();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void CDlgOrvikIOBrdDelay::OnCmdApplyDelayChg() {
  // The first callback brings the grid's cells into m_EditedParams, and the second passes the
  // records to the host.
  audiokit::ApplyBoardEdits(
      m_BoardData, m_EditedParams, m_AppliedParams, m_nEnhanced, [this] { SaveDelayGridData(); },
      [this](p2_present_board_data* board, p2_present_board_parameter_data* params) {
        DoAudioDataChange(board, params);
      });
}

void CDlgOrvikIOBrdDelay::OnCmdDefaultDelayChg() {
  if (!audiokit::ConfirmDefaults(*this)) return;
  // Loads the page again from its own copies with the defaults flag set, which forces mode 0 and
  // is passed on to the view that fills the grid. The flag stays set until the next
  // UpdateCtrlData.
  UpdateCtrlData(&m_BoardData, &m_EditedParams, m_nEnhanced, 1);
}

// --- layout ----------------------------------------------------------------------------

void CDlgOrvikIOBrdDelay::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize(e->size().width(), e->size().height());
}

// Places the grid at the left and stacks the controls to its right. Each position is computed from
// the geometry set just before, so the order of the steps matters.
void CDlgOrvikIOBrdDelay::OnSize(int /*cx*/, int /*cy*/) {
  if (!m_bGridBuilt) return;
  const QRect c = rect();
  // Leaves 40 pixels on the left, 40 between grid and controls, and the width of the combo. A page
  // 1000 wide with a combo of 180 gives the grid at most 740.
  const int limit = c.width() - (80 + m_pModeCombo->width());
  const int top = c.top() + 45;
  const int height = std::max(0, c.height() - 45 - top);
  int width = audiokit::FullWidthAtHeight(m_pGrid, height);
  // The grid takes its full width when there is room, and otherwise a width fitted to its columns
  // within the limit.
  if (width > limit) width = m_pGrid->FitWidthToCols(limit);
  m_pGrid->setGeometry(c.left() + 40, top, std::max(0, width), height);
  // QRect's right() and bottom() name the last pixel inside the rectangle, so 1 is added here and
  // below to get the edge.
  const int x0 = m_pGrid->geometry().right() + 1 + 40;
  const auto centre = [](QWidget* w, int left, int over, int y) { w->move(left + (over - w->width()) / 2, y); };
  centre(m_pModeLabel, x0, m_pModeCombo->width(), top);
  m_pModeCombo->move(x0, m_pModeLabel->geometry().bottom() + 1 + 5);
  centre(m_pUnitsLabel, x0, m_pUnitsCombo->width(), m_pModeCombo->geometry().bottom() + 1 + 5);
  m_pUnitsCombo->move(x0, m_pUnitsLabel->geometry().bottom() + 1 + 5);
  const int gridBottom = m_pGrid->geometry().bottom() + 1;
  centre(m_pApply, x0, m_pUnitsCombo->width(), gridBottom - m_pApply->height());
  // Default sits 40 pixels above Apply and takes its size, so Apply must be placed first.
  m_pDefault->setGeometry(m_pApply->x(), m_pApply->y() - 40, m_pApply->width(), m_pApply->height());
  const int right = m_pUnitsCombo->geometry().right() + 1 - 5;
  m_pFrame->setGeometry(c.left() + 5, c.top() + 5, std::max(0, right - c.left() - 5), std::max(0, c.height() - 10));
}

}  // namespace VkControl
