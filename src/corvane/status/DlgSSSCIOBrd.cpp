/*
 * Builds two Qt pages for an I/O board: one watches it and sends rate changes at once, the other
 * collects rate changes until Apply. UpdateCtrlData copies the board records into the dialog,
 * reads the rate codes into a map, renumbers the rows, then attaches or empties the two grids and
 * fills them. Edits travel the other way: cell text becomes a code, the code goes into the map,
 * the map is written into the record copy, and a virtual hook lets the host send that copy. An
 * edit is recognised by comparing cell text with the map, so the map must match the grid after a
 * refresh.
 */
#include "corvane/status/DlgSSSCIOBrd.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "corvane/model/OrvikBoardData.h"
#include "corvane/status/SSSCRates.h"
#include "corvane/status/StatusPageKit.h"
#include "platform/ByteOrder.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vkdialog/WaitCursor.h"
#include "vkshared/SubEntityStatus.h"

namespace VkControl {

namespace dlgssscio {

using ssscrates::Column;

// Limits the grid rows and the indexes that the detect and lock readers accept. Two 16-bit detect
// words give 32 bits, one per input.
constexpr int kMaxRows = 32;
// Block offsets of the standard layout and of the enhanced one.
constexpr int kDetectStandard = 1024, kDetectEnhanced = 0;
// In both layouts the lock bytes begin 16 bytes after the detect words: 1040 - 1024 and 16 - 0.
constexpr int kLockStandard = 1040, kLockEnhanced = 16;

// Points into the caller's record, so a write through it changes that record; SendRates depends on
// this.
uint8_t* IoBlockOf(p2_present_board_data& b) { return b.bytes + P2BoardRecord::kData; }
const uint8_t* IoBlockOf(const p2_present_board_data& b) { return b.bytes + P2BoardRecord::kData; }

// The input's detect bit in the board record's data block, base bytes in.
int DetectBit(const p2_present_board_data& board, int base, int input) {
  // An index outside 0 to 31 gives 0 instead of reading beyond the two words.
  if (input < 0 || input >= kMaxRows) return 0;
  // Inputs 0 to 15 sit in the first big-endian word and 16 to 31 in the second, lowest input in
  // the lowest bit. Input 17 reads the word at base + 2 and takes its bit 1.
  const uint16_t word = platform::PayloadReader(board.bytes).BE16(P2BoardRecord::kData + base + (input < 16 ? 0 : 2));
  return (word >> (input % 16)) & 1;
}

// Takes a pointer already moved to the data block, unlike DetectBit, which adds kData itself. An
// output outside 0 to 31 gives 0.
int StatusByte(const uint8_t* block, int base, int output) {
  if (output < 0 || output >= kMaxRows) return 0;
  // The bytes lie swapped within each pair, so flipping the lowest bit of the index finds the
  // right one: output 0 reads base + 1, output 1 reads base + 0, output 6 reads base + 7.
  return block[base + (output ^ 1)];
}

// Attaching gives the grid a parent, and the pages test that parent to tell a first fill from a
// refresh, so column and row counts are set on the first fill alone. Cells default to read-only;
// MakeRateCell opens the rate cells afterwards.
void SetupGrid(CDialogEx* dlg, MyCug* grid, int placeholder, int colWidth, int cols, int rows) {
  grid->AttachGrid(dlg, placeholder);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid->SetGridDefault(def);
  grid->SetDefColWidth(colWidth);
  grid->SetColCount(cols);
  grid->SetRowCount(rows);
  grid->SetSideHeadingCols(1);
  grid->SetSideHeadingWidth(60);
  grid->SetTopHeadingRows(1);
  grid->SetTopHeadingHeight(30);
}

void SetupInputGrid(CDialogEx* dlg, MyCug* grid, int cols, int rows) {
  SetupGrid(dlg, grid, CDlgSSSCIOBrdStatus::IDC_INPUT_GRID, 95, cols, rows);
  grid->SetColWidth(0, 95);
  // Column -1 is the side heading and row -1 the top heading, so (-1, -1) is the corner above the
  // row numbers.
  grid->QuickSetText(-1, -1, QStringLiteral("Input #"));
  grid->QuickSetText(0, -1, QStringLiteral("Input Detect"));
}

// The grid's own row count bounds the loop too, because it was fixed at the first fill and a later
// record may bring another number of inputs. firstNumber affects the heading alone: the detect bit
// is looked up by row, so row 0 is the board's first input whatever number it shows.
void FillInputRows(MyCug* grid, int rows, int firstNumber, const p2_present_board_data& board, int base) {
  for (int r = 0; r < rows && r < grid->RowCount(); ++r) {
    grid->QuickSetText(-1, r, QString::number(firstNumber + r));
    grid->QuickSetCellType(0, r, vkgrid::kCellTypeCheckBox);
    grid->QuickSetCellTypeEx(0, r, 0x900);
    grid->QuickSetAlignment(0, r, vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
    grid->QuickSetReadOnly(0, r, true);
    grid->QuickSetNumber(0, r, DetectBit(board, base, r));
  }
  grid->EnableMenu(true);
  grid->RedrawAll();
}

void SetupOutputGrid(CDialogEx* dlg, MyCug* grid, int rows) {
  SetupGrid(dlg, grid, CDlgSSSCIOBrdStatus::IDC_OUTPUT_GRID, 147, 2, rows);
  grid->QuickSetText(-1, -1, QStringLiteral("Output #"));
  // Rates must stay in column 0: MakeRateCell, TakeRowCodes and the notification handlers address
  // them there.
  grid->QuickSetText(0, -1, QStringLiteral("Output Lock Rate"));
  grid->QuickSetText(1, -1, QStringLiteral("Output Lock Status"));
}

// The rate cell of a row: an editable drop list of the column's options.
void MakeRateCell(MyCug* grid, long row, Column column) {
  grid->QuickSetCellType(0, row, vkgrid::kCellTypeDropList);
  grid->QuickSetCellTypeEx(0, row, vkgrid::kDropListHideButton);
  grid->QuickSetLabelText(0, row, ssscrates::OptionList(column));
  grid->QuickSetReadOnly(0, row, false);
  // The parameter carries the index of the chosen option, with -1 for none. The status page stores
  // the real index after this call, and its "set all" command reads it back.
  grid->QuickSetParam(0, row, -1);
}

// Every output row's text code stored where it differs; true when one did.
bool TakeRowCodes(MyCug* grid, Column column, std::map<int, int>& rates) {
  // A row with no map entry counts as changed. The loop goes on after the first difference because
  // the caller writes the whole map: with stored codes 1 and 1 and texts that stand for 1 and 2,
  // the map ends as 1 and 2 and the result is true.
  bool changed = false;
  for (long r = 0; r < grid->RowCount() && r < kMaxRows; ++r) {
    const int code = ssscrates::CodeOfText(column, grid->QuickGetText(0, r));
    const auto it = rates.find(static_cast<int>(r));
    if (it == rates.end() || it->second != code) {
      rates[static_cast<int>(r)] = code;
      changed = true;
    }
  }
  return changed;
}

// Labels 1846 and 1847 share their ids with IDC_INPUT_GRID and IDC_OUTPUT_GRID. They are the
// placeholders at which SetupGrid attaches the grids, so they have to exist before the first fill.
void BuildGridGroups(CDialogEx* dlg, const QRect& input, const QRect& output) {
  vkui::AddGroup(*dlg, 1845, QStringLiteral("Input"), input);
  vkui::AddLabel(*dlg, 1846, QStringLiteral("Input Param"), input.adjusted(6, 12, -6, -6));
  vkui::AddGroup(*dlg, 1848, QStringLiteral("Output"), output);
  vkui::AddLabel(*dlg, 1847, QStringLiteral("Output Param"), output.adjusted(6, 12, -6, -6));
}

void DeleteDetached(MyCug* grid) {
  // An attached grid is a child of the dialog, which deletes it.
  if (grid && !grid->parent()) delete grid;
}

}  // namespace dlgssscio

using namespace dlgssscio;

// --- shared state of both pages ------------------------------------------------------------------

SSSCBoardGrids::SSSCBoardGrids() = default;

// As a member of the dialog this is destroyed before the QWidget base deletes its children, so an
// attached grid still exists here and its parent can be asked.
SSSCBoardGrids::~SSSCBoardGrids() {
  DeleteDetached(m_pInputGrid);
  DeleteDetached(m_pOutputGrid);
}

// Turns zero-based starts into the one-based numbers shown to the user. With offset 0, start 32
// and count 16, the first number is 33 and the last is 48. The row counts are cut to kMaxRows but
// the last numbers are not: a count of 40 from start 0 gives 32 rows and a last number of 40.
void SSSCBoardGrids::Renumber(const p2_present_board_data& b, int offset) {
  const platform::PayloadReader read(b.bytes);
  const int inStart = read.BE16(P2BoardRecord::kInputStart);
  const int outStart = read.BE16(P2BoardRecord::kOutputStart);
  const int inputs = read.BE16(P2BoardRecord::kInputCount);
  const int outputs = read.BE16(P2BoardRecord::kOutputCount);
  m_nNumberOffset = offset;
  m_nFirstInput = offset + inStart + 1;
  m_nFirstOutput = offset + outStart + 1;
  m_nLastInput = offset + inStart + inputs;
  m_nLastOutput = offset + outStart + outputs;
  m_nInputRows = std::min(inputs, kMaxRows);
  m_nOutputRows = std::min(outputs, kMaxRows);
  m_nInputCols = 1;
  m_nOutputCols = 2;
}

int SSSCBoardGrids::GetRate(int output) const {
  const auto it = m_mapRate.find(output);
  return it == m_mapRate.end() ? -1 : it->second;
}

// --- status page ---------------------------------------------------------------------------------

CDlgSSSCIOBrdStatus::CDlgSSSCIOBrdStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  resize(MapDialogSize(QSize(454, 376)));
  vkui::AddGroup(*this, -1, QStringLiteral("Power Rail"), QRect(7, 4, 200, 94));
  const char* const labels[5] = {"+24V", "+12V", "+3.3V", "+2.5V", "+1.2V"};
  // Label 2044 + i and edit 1915 + i form one rail row; InitDialogControl and UpdateCtrlData
  // address the rows by these numbers.
  for (int i = 0; i < 5; ++i) {
    vkui::AddLabel(*this, 2044 + i, QString::fromLatin1(labels[i]), QRect(16, 20 + i * 15, 40, 8));
    vkui::AddReadOnlyEdit(*this, 1915 + i, QRect(60, 18 + i * 15, 138, 12));
  }
  vkui::AddGroup(*this, -1, QStringLiteral("Temperature"), QRect(214, 4, 233, 94));
  // This hidden label marks the place of the gauge. OnInitDialog copies its geometry, so it must
  // be added before that call.
  vkui::AddLabel(*this, IDC_GAUGE_PLACE, QString(), QRect(222, 16, 217, 76))->hide();
  BuildGridGroups(this, QRect(7, 102, 150, 268), QRect(164, 102, 283, 268));
  OnInitDialog();
}

CDlgSSSCIOBrdStatus::~CDlgSSSCIOBrdStatus() = default;

// Called at the end of the constructor. The grids are created without a parent and stay owned by
// m_grids until the first UpdateCtrlData with both board records attaches them.
bool CDlgSSSCIOBrdStatus::OnInitDialog() {
  m_grids.m_pInputGrid = new MyCug;
  m_grids.m_pOutputGrid = new MyCug;
  m_pGauge = new CSliderCtrlEx(this);
  vkui::SetCtrlId(m_pGauge, IDC_GAUGE);
  if (QWidget* place = findControl(IDC_GAUGE_PLACE)) m_pGauge->setGeometry(place->geometry());
  m_pGauge->SetScale(0, 10, 60, 70, vkui::DegreesCelsius(), QStringLiteral("Temperature"));
  m_pGauge->show();
  return true;
}

QString CDlgSSSCIOBrdStatus::GetPowerStatus(uint16_t state) { return sssckit::RailStateText(state); }

void CDlgSSSCIOBrdStatus::InitDialogControl() {
  // The constructor has already set the standard captions, so that layout needs no work here.
  if (!m_bEnhanced) return;
  const char* const labels[3] = {"2.5V", "3.3V", "1.2V"};
  for (int i = 0; i < 3; ++i)
    if (auto* l = findControl<QLabel>(2044 + i)) l->setText(QString::fromLatin1(labels[i]));
  // The enhanced layout shows three rails, so the last two captions go; UpdateCtrlData hides the
  // matching edits 1918 and 1919.
  vkui::ShowControls(*this, {2047}, false);
  vkui::ShowControls(*this, {2048}, false);
}

// Works in two stages: rails and temperature need just the status record, the grids need both
// board records. A null status leaves the page untouched. m_bEnhanced is set first because the
// captions, the rate block and the detect and lock offsets are chosen by it.
void CDlgSSSCIOBrdStatus::UpdateCtrlData(p2_present_subentity_status_data* status, p2_present_board_data* board1,
                                         p2_present_board_data* board2, p2_present_board_parameter_data* parameters,
                                         int numberOffset, bool enhanced) {
  if (!status) return;
  m_bEnhanced = enhanced;
  InitDialogControl();
  if (m_bEnhanced) {
    // The rails of the enhanced layout live in the first board record.
    if (board1) {
      const int type = static_cast<int>(platform::PayloadReader(board1->bytes).BE32(P2BoardRecord::kBoardType));
      COrvikBoardData view(type, IoBlockOf(*board1), 1, 0);
      // Edits 1915 to 1917 stand beside the captions that InitDialogControl sets, so the order of
      // these three calls is tied to that caption list.
      vkui::SetControlText(*this, 1915, GetPowerStatus(view.GetVIO2Status()));
      vkui::SetControlText(*this, 1916, GetPowerStatus(view.GetVIO1Status()));
      vkui::SetControlText(*this, 1917, GetPowerStatus(view.Get24VStatus()));
    }
    vkui::ShowControls(*this, {1918}, false);
    vkui::ShowControls(*this, {1919}, false);
  } else {
    p2subentity::RailEntry rail;
    for (size_t i = 0; p2subentity::GetRail(*status, i, &rail); ++i) {
      QString text;
      // The highest of the three bits decides, so an entry with both 0x80000000 and 0x20000000
      // reads "Good". With none of them set the text stays empty.
      if (rail.state & 0x80000000u)
        text = QStringLiteral("Good");
      else if (rail.state & 0x40000000u)
        text = QStringLiteral("High");
      else if (rail.state & 0x20000000u)
        text = QStringLiteral("Low");
      const struct {
        uint32_t bit;
        int edit;
      } targets[] = {{1u << 30, 1915}, {1u << 27, 1916}, {1u << 26, 1917}, {1u << 25, 1918}, {1u << 24, 1919}};
      // The first matching bit wins and one entry fills at most one edit. An entry with rails
      // 0x08000000 and state 0x40000000 writes "High" into edit 1916, the +12V row.
      for (const auto& t : targets)
        if (rail.rails & t.bit) {
          vkui::SetControlText(*this, t.edit, text);
          break;
        }
    }
  }
  // Set before the board check, so the temperature is refreshed even when the board records are
  // absent.
  m_pGauge->SetPosValue(p2subentity::Temperature(*status));
  if (!board1 || !board2) return;
  m_BoardData = *board1;
  m_BoardData2 = *board2;
  // Without a parameter record the last copy stays.
  if (parameters) m_BoardParameterData = *parameters;
  // Needs the record copies made above, since RateBlock points into them. It also has to precede
  // InitOutputParamGrid, which shows the codes from the map.
  InitLockRateData();
  m_grids.Renumber(m_BoardData2, numberOffset);
  // While this is false OnGridSetCell ignores notifications, so filling the cells below can't be
  // mistaken for a user's edit and sent to the board.
  m_bGridsReady = false;
  // On the first pass the grid has no parent yet and the Init method sets it up; on later passes
  // its old cells are emptied before being filled again.
  if (m_grids.m_pInputGrid->parent()) ResetGrid(m_grids.m_pInputGrid);
  InitInputParamGrid();
  if (m_grids.m_pOutputGrid->parent()) ResetGrid(m_grids.m_pOutputGrid);
  InitOutputParamGrid();
  m_bGridsReady = true;
}

// Chooses where the rates are kept: the parameter record in the enhanced layout, the second board
// record otherwise. Reading and writing both go through here, and SendRates must call the hook
// that belongs to the same record.
uint8_t* CDlgSSSCIOBrdStatus::RateBlock() {
  return m_bEnhanced ? m_BoardParameterData.bytes + P2BoardRecord::kParamBlock : IoBlockOf(m_BoardData2);
}

int CDlgSSSCIOBrdStatus::GetInputSingalData(int input) const {
  return DetectBit(m_BoardData2, m_bEnhanced ? kDetectEnhanced : kDetectStandard, input);
}

int CDlgSSSCIOBrdStatus::GetRelockerStatus(int output) const {
  return StatusByte(IoBlockOf(m_BoardData2), m_bEnhanced ? kLockEnhanced : kLockStandard, output);
}

void CDlgSSSCIOBrdStatus::InitLockRateData() { m_grids.m_mapRate = ssscrates::ReadRates(Column::Status, RateBlock()); }

int CDlgSSSCIOBrdStatus::GetRateLockData(int output) const { return m_grids.GetRate(output); }

void CDlgSSSCIOBrdStatus::SetRateLockData(int output, int code) { m_grids.m_mapRate[output] = code; }

void CDlgSSSCIOBrdStatus::ResetGrid(MyCug* grid) { sssckit::EmptyCells(grid); }

void CDlgSSSCIOBrdStatus::InitInputParamGrid() {
  if (!m_grids.m_pInputGrid->parent())
    SetupInputGrid(this, m_grids.m_pInputGrid, m_grids.m_nInputCols, m_grids.m_nInputRows);
  FillInputRows(m_grids.m_pInputGrid, m_grids.m_nInputRows, m_grids.m_nFirstInput, m_BoardData2,
                m_bEnhanced ? kDetectEnhanced : kDetectStandard);
}

namespace dlgssscio {
// With 0x80 set, the low four bits are ignored and the byte tells the lock state: 0xC0 is LOCKED,
// 0xA0 is BYPASS, 0x80 is UNLOCKED. Without it, 0x20 still means BYPASS, and otherwise the low
// four bits name the rate: 0x0D gives HD, while a value not listed gives BYPASS.
QString StatusLockText(int s) {
  if (s & 0x80) {
    if (s & 0x40) return QStringLiteral("LOCKED");
    if (s & 0x20) return QStringLiteral("BYPASS");
    return QStringLiteral("UNLOCKED");
  }
  if (s & 0x20) return QStringLiteral("BYPASS");
  switch (s & 0x0F) {
    case 10:
      return QStringLiteral("270Mb");
    case 13:
      return QStringLiteral("HD");
    case 15:
      return QStringLiteral("3G");
    default:
      return QStringLiteral("BYPASS");
  }
}

QString ConfigLockText(int s, int code) {
  static const char* const kNames[8] = {"143Mb", "177Mb", "270Mb", "360Mb", "540Mb", "HD", "3G", "Bypass"};
  // The bit that means bypass depends on the configured code. Status 0x25 reads "Bypass" with code
  // 3, but with code 1 bit 0x40 is tested instead, and the low three bits, 5, give "HD".
  const int bypassBit = code == 3 ? 0x20 : 0x40;
  if (s & bypassBit) return QStringLiteral("Bypass");
  // The mask keeps the index within 0 to 7, the bounds of the eight names.
  return QString::fromLatin1(kNames[s & 7]);
}
}  // namespace dlgssscio

void CDlgSSSCIOBrdStatus::InitOutputParamGrid() {
  if (!m_grids.m_pOutputGrid->parent()) SetupOutputGrid(this, m_grids.m_pOutputGrid, m_grids.m_nOutputRows);
  MyCug* g = m_grids.m_pOutputGrid;
  for (int r = 0; r < m_grids.m_nOutputRows && r < g->RowCount(); ++r) {
    g->QuickSetText(-1, r, QString::number(m_grids.m_nFirstOutput + r));
    MakeRateCell(g, r, Column::Status);
    const int code = GetRateLockData(r);
    const int index = ssscrates::OptionIndex(Column::Status, code);
    // A code that isn't among the options leaves the text unset and the parameter at -1 from
    // MakeRateCell.
    if (index >= 0) {
      g->QuickSetText(0, r, ssscrates::TextOfCode(Column::Status, code));
      g->QuickSetParam(0, r, index);
    }
    g->QuickSetText(1, r, StatusLockText(GetRelockerStatus(r)));
  }
  g->EnableMenu(true);
  g->RedrawAll();
}

// Writes the whole map into the dialog's own record copy and then calls the hook for that same
// record. The write must come first, because the host sends the copy as it stands.
void CDlgSSSCIOBrdStatus::SendRates() {
  vkui::WaitCursor wait;
  ssscrates::WriteRates(Column::Status, m_grids.m_mapRate, RateBlock());
  if (m_bEnhanced)
    DoSendBoardParameterData();
  else
    DoSendBoardData2();
}

// Compares all shown rows with the map and calls SendRates once, however many rows differ; without
// a difference nothing is sent.
void CDlgSSSCIOBrdStatus::DoValueChange() {
  if (TakeRowCodes(m_grids.m_pOutputGrid, Column::Status, m_grids.m_mapRate)) SendRates();
}

platform::LRESULT CDlgSSSCIOBrdStatus::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom != IDC_OUTPUT_GRID) return 0;
  switch (n.hdr.code) {
    case MYCUG_MENUSTART:
      return OnGridMenuStart(n);
    case MYCUG_MENUCOMMAND:
      return OnGridMenuCommand(n);
    case MYCUG_CELLTYPE:
      return OnGridSetCell(n);
    default:
      return 0;
  }
}

platform::LRESULT CDlgSSSCIOBrdStatus::OnGridMenuStart(MyCugNotify& n) {
  const int col = static_cast<int>(n.word1);
  const long row = static_cast<long>(n.word2);
  const int section = static_cast<int>(n.word3);
  if (!m_grids.m_pOutputGrid) return 0;
  // Items from an earlier click are dropped before the checks, so a click outside the rate column
  // leaves the menu empty.
  m_grids.m_pOutputGrid->EmptyMenu();
  if (section != vkgrid::kSectionGrid || col != 0) return 0;
  m_grids.m_pOutputGrid->AddMenuItem(ID_SET_ALL_AUTO, QStringLiteral("Set All Outputs to \"AUTO\""));
  const QString text = m_grids.m_pOutputGrid->QuickGetText(col, row);
  // "AUTO" already has its own item, and an empty cell offers no rate to copy.
  if (!text.isEmpty() && text.compare(QLatin1String("AUTO"), Qt::CaseInsensitive) != 0)
    m_grids.m_pOutputGrid->AddMenuItem(ID_SET_ALL_CLICKED, QStringLiteral("Set All Outputs to \"%1\"").arg(text));
  return 0;
}

platform::LRESULT CDlgSSSCIOBrdStatus::OnGridMenuCommand(MyCugNotify& n) {
  const long row = static_cast<long>(n.word2);
  const int section = static_cast<int>(n.word3);
  const int item = static_cast<int>(n.word4);
  if (section != vkgrid::kSectionGrid || !m_grids.m_pOutputGrid) return 0;
  int index;
  // The option at index 1 has to be the AUTO entry of the status column's list, or the command
  // would not do what its menu text says.
  if (item == ID_SET_ALL_AUTO)
    index = 1;
  else if (item == ID_SET_ALL_CLICKED)
    index = static_cast<int>(m_grids.m_pOutputGrid->GetCellParam(0, row));
  else
    return 0;
  // Changes the cells alone; DoValueChange below turns their texts into codes and sends them.
  for (long r = 0; r < m_grids.m_pOutputGrid->RowCount(); ++r) m_grids.m_pOutputGrid->SelectDropListItem(0, r, index);
  m_grids.m_pOutputGrid->RedrawAll();
  DoValueChange();
  return 0;
}

platform::LRESULT CDlgSSSCIOBrdStatus::OnGridSetCell(MyCugNotify& n) {
  // This notification carries the row in word3, whereas the menu notifications carry it in word2.
  const long row = static_cast<long>(n.word3);
  if (!m_bGridsReady || row < 0 || row >= kMaxRows) return 0;
  const int code = ssscrates::CodeOfText(Column::Status, m_grids.m_pOutputGrid->QuickGetText(0, row));
  // Choosing the rate already stored sends nothing. Otherwise the new code enters the map first,
  // because SendRates writes from the map.
  if (code == GetRateLockData(static_cast<int>(row))) return 0;
  SetRateLockData(static_cast<int>(row), code);
  SendRates();
  return 0;
}

// --- configuration page --------------------------------------------------------------------------

CDlgSSSCIOBrdConfig::CDlgSSSCIOBrdConfig(QWidget* parent) : CDialogEx(IDD, parent) {
  resize(MapDialogSize(QSize(426, 247)));
  BuildGridGroups(this, QRect(7, 4, 150, 236), QRect(164, 4, 255, 214));
  vkui::PlaceAt(*this, new QPushButton(QStringLiteral("Apply"), this), IDC_APPLY, QRect(369, 224, 50, 14));
  OnInitDialog();
}

CDlgSSSCIOBrdConfig::~CDlgSSSCIOBrdConfig() = default;

bool CDlgSSSCIOBrdConfig::OnInitDialog() {
  m_grids.m_pInputGrid = new MyCug;
  m_grids.m_pOutputGrid = new MyCug;
  return true;
}

void CDlgSSSCIOBrdConfig::EnableApply(bool enable) {
  if (QWidget* apply = findControl(IDC_APPLY)) apply->setEnabled(enable);
}

// Row numbers come from the first record, while rates, detect bits and lock bytes come from the
// second, so both are required. The grid is filled again from the record, which discards edits not
// yet applied.
void CDlgSSSCIOBrdConfig::UpdateCtrlData(p2_present_board_data* board1, p2_present_board_data* board2,
                                         int numberOffset) {
  if (!board1 || !board2) return;
  m_BoardData = *board1;
  m_BoardData2 = *board2;
  InitLockRateData();
  m_grids.Renumber(m_BoardData, numberOffset);
  if (m_grids.m_pInputGrid->parent()) ResetGrid(m_grids.m_pInputGrid);
  InitInputParamGrid();
  if (m_grids.m_pOutputGrid->parent()) ResetGrid(m_grids.m_pOutputGrid);
  InitOutputParamGrid();
  // Comes last, when cells and map agree again, so a cell change reported during the fill can't
  // leave the button enabled.
  EnableApply(false);
}

int CDlgSSSCIOBrdConfig::GetInputSingalData(int input) const { return DetectBit(m_BoardData2, kDetectStandard, input); }

int CDlgSSSCIOBrdConfig::GetRelockerStatus(int output) const {
  return StatusByte(IoBlockOf(m_BoardData2), kLockStandard, output);
}

void CDlgSSSCIOBrdConfig::InitLockRateData() {
  m_grids.m_mapRate = ssscrates::ReadRates(Column::Config, IoBlockOf(m_BoardData2));
}

int CDlgSSSCIOBrdConfig::GetRateLockData(int output) const { return m_grids.GetRate(output); }

void CDlgSSSCIOBrdConfig::SetRateLockData(int output, int code) { m_grids.m_mapRate[output] = code; }

void CDlgSSSCIOBrdConfig::ResetGrid(MyCug* grid) { sssckit::EmptyCells(grid); }

void CDlgSSSCIOBrdConfig::InitInputParamGrid() {
  if (!m_grids.m_pInputGrid->parent())
    SetupInputGrid(this, m_grids.m_pInputGrid, m_grids.m_nInputCols, m_grids.m_nInputRows);
  FillInputRows(m_grids.m_pInputGrid, m_grids.m_nInputRows, m_grids.m_nFirstInput, m_BoardData2, kDetectStandard);
}

void CDlgSSSCIOBrdConfig::InitOutputParamGrid() {
  if (!m_grids.m_pOutputGrid->parent()) SetupOutputGrid(this, m_grids.m_pOutputGrid, m_grids.m_nOutputRows);
  MyCug* g = m_grids.m_pOutputGrid;
  for (int r = 0; r < m_grids.m_nOutputRows && r < g->RowCount(); ++r) {
    g->QuickSetText(-1, r, QString::number(m_grids.m_nFirstOutput + r));
    MakeRateCell(g, r, Column::Config);
    const int code = GetRateLockData(r);
    g->QuickSetText(0, r, ssscrates::TextOfCode(Column::Config, code));
    // The code is passed along with the status byte because it selects the bypass bit.
    g->QuickSetText(1, r, ConfigLockText(GetRelockerStatus(r), code));
  }
  g->EnableMenu(true);
  g->RedrawAll();
}

platform::LRESULT CDlgSSSCIOBrdConfig::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom == IDC_OUTPUT_GRID && n.hdr.code == MYCUG_CELLCHANGE) OnGridCellChange();
  return 0;
}

bool CDlgSSSCIOBrdConfig::OnCommand(int id) {
  if (id == IDC_APPLY) {
    OnCmdApplyChg();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

// Checks the rows from the top instead of just the edited one, so setting a cell back to its
// stored rate disables Apply again. The map isn't touched, which keeps it as the reference until
// Apply.
void CDlgSSSCIOBrdConfig::OnGridCellChange() {
  for (long r = 0; r < m_grids.m_pOutputGrid->RowCount() && r < kMaxRows; ++r) {
    if (ssscrates::CodeOfText(Column::Config, m_grids.m_pOutputGrid->QuickGetText(0, r)) !=
        GetRateLockData(static_cast<int>(r))) {
      EnableApply(true);
      return;
    }
  }
  EnableApply(false);
}

// Moves the edited codes into the map, writes them into the second record and has the host send
// it. If no row differs from the map, it returns without sending.
void CDlgSSSCIOBrdConfig::OnCmdApplyChg() {
  if (!TakeRowCodes(m_grids.m_pOutputGrid, Column::Config, m_grids.m_mapRate)) return;
  vkui::WaitCursor wait;
  ssscrates::WriteRates(Column::Config, m_grids.m_mapRate, IoBlockOf(m_BoardData2));
  DoSendBoardData2();
}

}  // namespace VkControl
