/*
 * Shows and edits the audio parameters of one I/O board in a grid with one row per channel. The
 * board type and page select a family, and the family's layout maps each column kind to a grid
 * column or to -1, so shared code can address columns by kind. Create must run first;
 * RefreshParameters then builds the grid once and fills it from the parameter block on each call.
 * Edits stay in the cells until SaveGridData writes them back when the dialog is hidden, except
 * that slot count and rate clicks on a MADI output port change the port byte at once and lay the
 * ports out again.
 */
#include "corvane/audio/DlgOrvikIOParam.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <algorithm>

#include "corvane/audio/AudioPageKit.h"
#include "corvane/model/OrvikBoardData.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/ByteOrder.h"
#include "platform/DialogResults.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"

namespace VkControl {

namespace dlgorvikioparam {

using audiokit::kButtonFace;
using audiokit::kLightGrey;
using audiokit::kShownOnlyText;
using audiokit::kWhite;
// Width of one side-heading number; headings that also show a port number get twice this.
constexpr int kSideWidth = 60;
constexpr int kHeadingHeight = 32;
constexpr int kDelayWidth = 110;

// The width the column's heading needs for its whole text.
int HeadingWidth(MyCug* g, int col) { return g->horizontalHeader()->sectionSizeHint(col); }

// Each option ends with a newline, and its position in the list is the number stored for it.
// Reordering the text would change the meaning of saved parameters.
const QString kStereoOptions = QStringLiteral("Normal\nSwap\n(L + R)/2\n(L - R)/2\n");
const QString kSlotOptions = QStringLiteral("28 Channels\n32 Channels\n56 Channels\n64 Channels\n");
// List for a 96 kHz port, whose two entries stand for 56 and 64 time slots; see SlotsOfOption.
const QString kSlotOptions96 = QStringLiteral("28 Channels\n32 Channels\n");

// Family of each board type: page 0, page 1 (the two-sided boards) and rows.
struct FamilyRow {
  // Board type as read from the board record; each type has one row in the table.
  uint32_t type;
  CDlgOrvikIOParam::Family page0;
  CDlgOrvikIOParam::Family page1;
  // Number of grid rows for one page, not for the two pages together.
  int rows;
};
using F = CDlgOrvikIOParam::Family;
// The types with 64 rows show a different family on each page; the others repeat one family on
// both. A type that is not listed gets kNone and an empty grid.
constexpr FamilyRow kFamilies[] = {
    {28, F::kAESIn, F::kAESIn, 128},       {29, F::kAESOut, F::kAESOut, 128},
    {30, F::kAnalogIn, F::kAnalogIn, 128}, {31, F::kAnalogOut, F::kAnalogOut, 128},
    {37, F::kMADIIn, F::kMADIIn, 128},     {38, F::kMADIOut, F::kMADIOut, 128},
    {39, F::kMADIIn, F::kMADIOut, 64},     {40, F::kAESIn, F::kAESOut, 64},
    {41, F::kAnalogIn, F::kAnalogOut, 64}, {42, F::kAnalogIn, F::kAESOut, 64},
    {43, F::kAESIn, F::kAnalogOut, 64},    {44, F::kAnalogIn, F::kAESInRate, 64},
    {45, F::kAnalogOut, F::kAESOut, 64},   {47, F::kDemux, F::kDemux, 128},
    {48, F::kMux, F::kMux, 128},           {59, F::kDemux, F::kDemux, 256},
    {60, F::kMux, F::kMux, 256},           {63, F::kDemux, F::kDemux, 128},
    {64, F::kMux, F::kMux, 128},           {65, F::kDemux, F::kDemux, 256},
    {66, F::kMux, F::kMux, 256},
};

// Grid column of each kind, by family (-1 none).
struct Layout {
  F family;
  int cols;
  // Indexed by ColumnKind, so the entries must stay in the enum's order. Level value, level
  // adjust, phase, stereo and delay have a column in every layout, which is why the shared code
  // uses those indexes without testing for -1.
  std::array<int, CDlgOrvikIOParam::kColumnKinds> col;
};
//                       slot CDR  LOS  rate enc  conn r/s  val  adj  ph   st   dly  lbl
constexpr Layout kLayouts[] = {
    {F::kAESIn, 5, {-1, -1, -1, -1, -1, -1, -1, 0, 1, 2, 4, 3, -1}},
    {F::kAESInRate, 6, {-1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 5, 4, -1}},
    {F::kAESOut, 6, {-1, -1, -1, -1, -1, -1, 0, 2, 3, 4, 1, 5, -1}},
    {F::kAnalogIn, 6, {-1, -1, -1, -1, -1, -1, 0, 1, 2, 3, 5, 4, -1}},
    {F::kAnalogOut, 6, {-1, -1, -1, -1, -1, -1, 0, 2, 3, 4, 1, 5, -1}},
    {F::kMADIIn, 11, {0, 1, 2, 3, 4, 5, -1, 6, 7, 8, 10, 9, -1}},
    {F::kMADIOut, 8, {0, -1, -1, 1, 2, -1, -1, 4, 5, 6, 3, 7, -1}},
    {F::kDemux, 6, {-1, -1, -1, -1, -1, -1, -1, 1, 2, 3, 5, 4, 0}},
    {F::kMux, 6, {-1, -1, -1, -1, -1, -1, -1, 1, 2, 3, 5, 4, 0}},
};

// Gives nullptr for a family without a layout, kNone included; callers test for it.
const Layout* LayoutOf(F family) {
  for (const Layout& l : kLayouts)
    if (l.family == family) return &l;
  return nullptr;
}

bool Is256(uint32_t type) { return COrvikBoardData::Is256ChannelType(static_cast<int>(type)); }

}  // namespace dlgorvikioparam

using namespace dlgorvikioparam;

// No family is known yet, so every column kind starts as absent. The label carries the id that
// InitGrid later hands to AttachGrid.
CDlgOrvikIOParam::CDlgOrvikIOParam() : CDialogEx(IDD, nullptr) {
  m_nColumns.fill(-1);
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(418, 320)));
  vkui::AddLabel(*this, IDC_GRID, QStringLiteral("Static"), QRect(0, 0, 415, 316));
}

CDlgOrvikIOParam::~CDlgOrvikIOParam() {
  // An attached grid is a child of the dialog, which deletes it.
  if (m_pGrid && !m_pGrid->parent()) delete m_pGrid;
}

// Units are 0 for 29.97 Hz frames, 1 for 25 Hz frames and 2 for milliseconds; a number outside
// that range falls back to 0.
void CDlgOrvikIOParam::SetUnitsSel(int units) { m_nDelayUnits = (units >= 0 && units <= 2) ? units : 0; }

// Only the first call has an effect. m_bCreated must be set before show(), because showEvent
// ignores events until then and the first refresh would be lost.
void CDlgOrvikIOParam::Create(QWidget* page) {
  if (m_bCreated) return;
  setParent(page, Qt::Widget);
  // What the window's initialisation does: the profile's units, a grid not yet attached.
  SetUnitsSel(audiokit::LastUsedDelayUnits());
  m_strDelayUnits = UnitsText(m_nDelayUnits);
  // The grid has no parent until InitGrid attaches it, so until then the destructor has to delete
  // it.
  m_pGrid = new MyCug;
  m_bCreated = true;
  show();
  // Created visible: its first showing refreshes it, also below a page not yet shown.
  if (!isVisible()) OnShowWindow(true);
}

// --- texts ---------------------------------------------------------------------------

QString CDlgOrvikIOParam::GetGainText(int value) {
  // One step is a tenth and 60 is the zero point, so a stored 0 reads "-6.0". Values outside 0 to
  // kMaxGain are shown as the nearest limit.
  const int v = std::clamp(value, 0, kMaxGain);
  return QString::asprintf("%.1f", (v - 60) / 10.0);
}

QString CDlgOrvikIOParam::UnitsText(int units) {
  switch (units) {
    case 0:
      return QStringLiteral("29.97 Hz Frames");
    case 1:
      return QStringLiteral("25 Hz Frames");
    case 2:
      return QStringLiteral("Milliseconds");
    default:
      return QString();
  }
}

// Reads the last used units afresh instead of m_nDelayUnits, which only follows them when the
// dialog is created or shown.
QString CDlgOrvikIOParam::GetDelayUnitsText() { return UnitsText(audiokit::LastUsedDelayUnits()); }

// Converts a stored delay amount to text in the selected units. The length of one amount step
// comes from the board block, so board data must be set.
QString CDlgOrvikIOParam::GetDelayText(uint16_t amount) const {
  const COrvikBoardData view(static_cast<int>(m_nBoardType), BoardBlock(), m_nEnhanced, 0);
  const double samples = view.GetSamplesPerDelayUnit();
  // Seconds in one 29.97 Hz frame, one 25 Hz frame and one millisecond, in the order of the unit
  // numbers.
  static constexpr double kSecondsPerUnit[] = {1 / 29.97, 0.04, 0.001};
  const int units = (m_nDelayUnits >= 0 && m_nDelayUnits <= 2) ? m_nDelayUnits : 0;
  // A delay other than zero carries a fixed extra 1/12000 s, while zero stays exactly 0.000. If
  // amount times samples is 9600, the time is 0.1 s plus 0.0000833 s: "100.083 ms" with units 2,
  // or "2.502 Frames" with units 1.
  const double value = amount == 0 ? 0.0 : (amount * samples / 96000.0 + 1 / 12000.0) / kSecondsPerUnit[units];
  return QString::asprintf("%.3f %s", value, units == 2 ? "ms" : "Frames");
}

// --- families -----------------------------------------------------------------------

CDlgOrvikIOParam::Family CDlgOrvikIOParam::FamilyOf(uint32_t boardType, int page) {
  // Page 1 selects the second family; any other page number selects the first.
  for (const FamilyRow& r : kFamilies)
    if (r.type == boardType) return page == 1 ? r.page1 : r.page0;
  return kNone;
}

// Leaves both counts at 0 for an unlisted type. The column count comes from the layout, so it
// always agrees with the column map used later.
void CDlgOrvikIOParam::GetChannelCounts(uint32_t boardType, int page, int& rows, int& cols) {
  rows = cols = 0;
  for (const FamilyRow& r : kFamilies)
    if (r.type == boardType) {
      rows = r.rows;
      if (const Layout* l = LayoutOf(page == 1 ? r.page1 : r.page0)) cols = l->cols;
    }
}

// Decides whether the channel numbers start from the board's first input or its first output. The
// remaining families, kMux among them, number as outputs.
bool CDlgOrvikIOParam::IsInputFamily() const {
  return m_family == kAESIn || m_family == kAESInRate || m_family == kAnalogIn || m_family == kMADIIn ||
         m_family == kDemux;
}

// Number of four-channel groups to label. Types 47 and 63 have 128 rows, which is 32 groups; for
// other boards with 128 rows the labelling loop stops at the last row instead.
int CDlgOrvikIOParam::GetGroupNumber() const { return (m_nBoardType == 47 || m_nBoardType == 63) ? 32 : 64; }

// Gives 0, meaning no port, for a row outside the grid as well as for a row no port uses.
int CDlgOrvikIOParam::GetSideGroup(long row) const {
  return row >= 0 && row < static_cast<long>(m_SideGroups.size()) ? m_SideGroups[static_cast<size_t>(row)] : 0;
}

// --- refresh -------------------------------------------------------------------------

void CDlgOrvikIOParam::RefreshParameters(bool useDefaults) {
  // Needs both the board record and the parameter block; without either, the grid and its cells
  // stay as they are.
  if (!m_pBoardData || !m_pParamData) return;
  m_bUseDefaults = useDefaults ? 1 : 0;
  const platform::PayloadReader board(m_pBoardData->bytes);
  m_nBoardType = board.BE32(P2BoardRecord::kBoardType);
  // The board's start is counted from 0 within its matrix and the display counts from 1: offset
  // 512 and start 64 give channel 577.
  m_nFirstInput = m_wMtxOffset + board.BE16(P2BoardRecord::kInputStart) + 1;
  m_nFirstOutput = m_wMtxOffset + board.BE16(P2BoardRecord::kOutputStart) + 1;
  // Rows, columns and family are fixed at the first refresh that has data. Later refreshes only
  // fill the cells again.
  if (!m_bGridBuilt) {
    GetChannelCounts(m_nBoardType, m_nPage, m_nRows, m_nCols);
    InitGrid();
  }
  if (m_bGridBuilt) InitGridData();
}

// Clears the map first, so a family without a layout leaves every kind absent.
void CDlgOrvikIOParam::SetColumnLayout() {
  m_nColumns.fill(-1);
  if (const Layout* l = LayoutOf(m_family)) m_nColumns = l->col;
}

void CDlgOrvikIOParam::InitGrid() {
  if (m_bGridBuilt || !m_pGrid) return;
  // Set before the work starts, since OnSize does nothing while the flag is false and InitGrid
  // ends by calling it. It stays set for an unknown board type too, so the empty grid is not built
  // again.
  m_bGridBuilt = true;
  MyCug* g = m_pGrid;
  g->AttachGrid(this, IDC_GRID);
  // The returned indexes are what cells are given as their type and what OnGridCellTypeNotify
  // compares against to tell a slider from a radio cell.
  g->m_nSliderIndex = g->AddCellType(&g->m_sliderType);
  g->m_nRadioIndex = g->AddCellType(&g->m_radioType);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  g->SetGridDefault(def);
  vkgrid::GridCell heading;
  heading.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  heading.SetReadOnly(true);
  g->SetHeadingDefault(heading);
  g->SetDefColWidth(90);
  // The family must be known before the builders run, because the side headings depend on it for
  // input or output numbering.
  m_family = FamilyOf(m_nBoardType, m_nPage);
  const Layout* layout = LayoutOf(m_family);
  if (!layout) {
    // No family: a grid without columns.
    m_nRows = m_nCols = 0;
    g->SetColCount(0);
    g->SetRowCount(0);
    return;
  }
  g->SetColCount(m_nCols);
  g->SetRowCount(m_nRows);
  SetColumnLayout();
  // Sized before the builders run: the AES and MADI builders write it by row, and the side
  // headings read it.
  m_SideGroups.assign(static_cast<size_t>(m_nRows), 0);
  // The builders set the side headings and the columns special to a family; the columns shared by
  // all families follow below.
  switch (m_family) {
    case kAESIn:
    case kAESInRate:
      InitAESGrid(true);
      break;
    case kAESOut:
      InitAESGrid(false);
      break;
    case kAnalogIn:
      InitAnalogGrid(true);
      break;
    case kAnalogOut:
      InitAnalogGrid(false);
      break;
    case kMADIIn:
      InitMADIInGrid();
      break;
    case kMADIOut:
      InitMADIOutGrid();
      break;
    case kDemux:
      InitDemuxGrid();
      break;
    case kMux:
      InitMuxGrid();
      break;
    case kNone:
      break;
  }
  const int value = m_nColumns[kLevelValue];
  const int adjust = m_nColumns[kLevelAdjust];
  g->SetColWidth(value, 80);
  g->SetColWidth(adjust, 140);
  g->QuickSetText(value, -1, QStringLiteral("Level Adjust\nValue"));
  g->QuickSetText(adjust, -1, QStringLiteral("Level Adjust\nAdjust"));
  const int phase = m_nColumns[kInvertPhase];
  SetHeading(kInvertPhase, QStringLiteral("Invert\nPhase"), 60);
  SetHeading(kStereo, QStringLiteral("Stereo\nRemedies"));
  // The null text leaves the heading alone and only sets the width; WriteDelayHeading supplies the
  // text with its units.
  SetHeading(kAudioDelay, QString(), kDelayWidth);
  WriteDelayHeading();
  for (long row = 0; row < m_nRows; ++row) {
    g->QuickSetCellType(adjust, row, g->m_nSliderIndex);
    // Unity is a starting value until InitGridData puts in the stored level.
    g->QuickSetNumber(adjust, row, kUnityGain);
    g->QuickSetText(value, row, GetGainText(kUnityGain));
    // The slider beside it sets the level: the value cell shows it, in grey.
    g->QuickSetReadOnly(value, row, true);
    g->QuickSetTextColor(value, row, kShownOnlyText);
    g->QuickSetCellType(phase, row, vkgrid::kCellTypeCheckBox);
    g->QuickSetAlignment(phase, row, vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
    g->QuickSetNumber(phase, row, 0);
    SetDropList(m_nColumns[kStereo], row, kStereoOptions, false);
    g->QuickSetReadOnly(m_nColumns[kAudioDelay], row, true);
  }
  g->EnableMenu(true);
  // The widths were chosen for a narrower face: every heading keeps its
  // whole text.
  for (int col = 0; col < m_nCols; ++col) g->SetColWidth(col, std::max(g->ColWidth(col), HeadingWidth(g, col)));
  g->RedrawAll();
  // Size events that came before the grid was built were ignored, so the grid is fitted to the
  // dialog's present size here.
  OnSize(width(), height());
}

// Does nothing when the family lacks the column, so builders may name any kind. A null text keeps
// the present heading, and a width of 0 or less keeps the present width.
void CDlgOrvikIOParam::SetHeading(ColumnKind kind, const QString& text, int width) {
  const int col = m_nColumns[kind];
  if (col < 0) return;
  if (!text.isNull()) m_pGrid->QuickSetText(col, -1, text);
  if (width > 0) m_pGrid->SetColWidth(col, width);
}

// Updates the units text even when there is no column or grid yet. The grid is fitted again only
// if the column's width really changes.
void CDlgOrvikIOParam::WriteDelayHeading() {
  const int col = m_nColumns[kAudioDelay];
  m_strDelayUnits = UnitsText(m_nDelayUnits);
  if (col < 0 || !m_pGrid) return;
  m_pGrid->QuickSetText(col, -1, QStringLiteral("Audio Delay\n(") + m_strDelayUnits + QLatin1Char(')'));
  // The heading keeps its whole text, the units between their brackets.
  const int width = std::max(kDelayWidth, HeadingWidth(m_pGrid, col));
  if (m_pGrid->ColWidth(col) != width) {
    m_pGrid->SetColWidth(col, width);
    OnSize(this->width(), height());
  }
  m_pGrid->RedrawCell(col, -1);
}

// Sets up a drop list with nothing chosen: empty text and a parameter of -1. ChooseOption returns
// a cell to this same state when a stored value has no option.
void CDlgOrvikIOParam::SetDropList(int col, long row, const QString& options, bool readOnly) {
  if (col < 0) return;
  m_pGrid->QuickSetCellType(col, row, vkgrid::kCellTypeDropList);
  m_pGrid->QuickSetLabelText(col, row, options);
  m_pGrid->QuickSetText(col, row, QString());
  m_pGrid->QuickSetParam(col, row, -1);
  m_pGrid->QuickSetReadOnly(col, row, readOnly);
}

int CDlgOrvikIOParam::ChosenOption(int col, long row) const { return audiokit::ChosenOption(m_pGrid, col, row); }

// Selects an option, or blanks the cell if the option is negative or the list refuses it.
// SaveGridData skips cells without a choice, so an unknown stored value is shown blank and is not
// overwritten.
void CDlgOrvikIOParam::ChooseOption(int col, long row, int option) {
  if (col < 0) return;
  if (m_pGrid->SelectDropListItem(col, row, option) != vkgrid::kSuccess || option < 0) {
    m_pGrid->QuickSetText(col, row, QString());
    m_pGrid->QuickSetParam(col, row, -1);
  }
}

void CDlgOrvikIOParam::ShadeRow(long row, COLORREF colour) {
  for (int col = 0; col < m_nCols; ++col) m_pGrid->QuickSetBackColor(col, row, colour);
}

// Numbers the rows, with the port in front when groupPairs is set. m_family and m_SideGroups must
// be filled first; a row in group 0 shows its channel number alone.
void CDlgOrvikIOParam::SetSideHeadings(bool groupPairs) {
  MyCug* g = m_pGrid;
  g->SetSideHeadingCols(1);
  g->SetTopHeadingRows(1);
  g->SetTopHeadingHeight(kHeadingHeight);
  // The two side-heading columns of the layout (the group's number and the
  // channel) share the grid's one side heading.
  g->SetSideHeadingWidth(groupPairs ? 2 * kSideWidth : kSideWidth);
  // On types 44 and 45 both pages run in the same direction, so the second page continues after
  // the 64 channels of the first. With a first output of 1, type 45 starts page 1 at 65 and its
  // first row reads "1  |  65".
  const bool aesPlus64 = (m_nBoardType == 44 || m_nBoardType == 45) && m_nPage == 1;
  const int first = (IsInputFamily() ? m_nFirstInput : m_nFirstOutput) + (aesPlus64 ? 64 : 0);
  for (long row = 0; row < m_nRows; ++row) {
    const int number = first + static_cast<int>(row);
    const int group = GetSideGroup(row);
    g->QuickSetText(-1, row,
                    groupPairs && group > 0 ? QString::asprintf("%d  |  %d", group, number) : QString::number(number));
  }
}

// --- builders ------------------------------------------------------------------------

void CDlgOrvikIOParam::InitAnalogGrid(bool input) {
  SetSideHeadings(false);
  m_pGrid->QuickSetText(-1, -1, QStringLiteral("Ch. #"));
  SetHeading(kRateOrScale, QStringLiteral("Full Scale\nLevel"));
  // Inputs and outputs list the levels in opposite order because the position itself is stored: 0
  // means 12 dBu on an input but 24 dBu on an output.
  const QString options =
      input ? QStringLiteral("12 dBu\n18 dBu\n24 dBu\n") : QStringLiteral("24 dBu\n18 dBu\n12 dBu\n");
  for (long row = 0; row < m_nRows; ++row) {
    SetDropList(m_nColumns[kRateOrScale], row, options, false);
    // Shading changes every two rows: rows 0 and 1 are white, 2 and 3 grey.
    ShadeRow(row, (row / 2) % 2 ? kLightGrey : kWhite);
  }
}

void CDlgOrvikIOParam::InitAESGrid(bool input) {
  // Two channels share a port, so rows 0 and 1 belong to port 1 and rows 2 and 3 to port 2. This
  // must come before SetSideHeadings, which prints the numbers.
  for (long row = 0; row < m_nRows; ++row) m_SideGroups[static_cast<size_t>(row)] = static_cast<int>(row / 2) + 1;
  SetSideHeadings(true);
  m_pGrid->QuickSetText(-1, -1, QStringLiteral("Port #  |   Ch. #"));
  SetHeading(kRateOrScale, QStringLiteral("Sample Rate"));
  const int rate = m_nColumns[kRateOrScale];
  for (long row = 0; row < m_nRows; ++row) {
    // The pair's cells are joined, so its rate lives in the even row; filling, saving and menus
    // all address that row. kAESIn has no rate column and skips this.
    if (rate >= 0 && row % 2 == 0) {
      m_pGrid->JoinCells(rate, row, rate, std::min<long>(row + 1, m_nRows - 1));
      SetDropList(rate, row,
                  input ? QStringLiteral("Auto Convert\nBypass\nDolby E Bypass\n") : QStringLiteral("48 kHz\n96 kHz\n"),
                  input);
    }
    ShadeRow(row, (row / 2) % 2 ? kLightGrey : kWhite);
  }
}

// Number of rows a port's joined cells span. A slot count that is not valid is treated as 64
// before the limit to the port's rows.
int CDlgOrvikIOParam::JoinedRows(int slotCount) const {
  // A port never reaches into the other port's rows.
  return static_cast<int>(std::min<long>(IsValidSlotCount(slotCount) ? slotCount : 64, PortRows()));
}

int CDlgOrvikIOParam::PortJoinedRows(const COrvikBoardData& board, int port) const {
  // An input port counts the slots the board detects, an output port those it is set to.
  return JoinedRows(m_family == kMADIIn ? board.GetMADIInputTimeSlotCount(port) + 1 : MadiOutSlots(port));
}

// Inverse of the 48 kHz list in SlotsOfOption. The -1 for any other count leaves the radio cell
// without a selection.
int CDlgOrvikIOParam::SlotOption(int n) {
  switch (n) {
    case 28:
      return 0;
    case 32:
      return 1;
    case 56:
      return 2;
    case 64:
      return 3;
    default:
      return -1;
  }
}

int CDlgOrvikIOParam::SlotsOfOption(int option, bool rate96) {
  // A 96 kHz port keeps the 48 kHz slot count of its channels.
  static constexpr int k48[] = {28, 32, 56, 64};
  static constexpr int k96[] = {56, 64};
  // At 96 kHz "28 Channels" is stored as 56 slots and "32 Channels" as 64. Anything else, an
  // unselected -1 included, gives 64 at either rate.
  if (rate96) return (option == 0 || option == 1) ? k96[option] : 64;
  return (option >= 0 && option <= 3) ? k48[option] : 64;
}

// Returns a reference into the parameter block, so assigning to it changes the stored parameters
// at once. Bit 0 is SMUX. On an output, bit 1 is 96 kHz and bits 2 to 7 hold the slot count less
// one; on an input, bits 2 and 3 hold the connector.
uint8_t& CDlgOrvikIOParam::MadiPortByte(int port) { return ParamBlock()[0x280 + COrvikBoardData::ChannelByte(port)]; }

int CDlgOrvikIOParam::MadiOutSlots(int port) const {
  // The count is stored less one: 56 slots at 96 kHz linear are 55 * 4 + 2 = 222, and 222 >> 2 is
  // 55, plus one gives 56 again.
  return (ParamBlock()[0x280 + COrvikBoardData::ChannelByte(port)] >> 2) + 1;
}

void CDlgOrvikIOParam::InitMADIPorts() {
  MyCug* g = m_pGrid;
  const COrvikBoardData board(static_cast<int>(m_nBoardType), BoardBlock(), m_nEnhanced, 0);
  // The groups of both ports are filled first because SetSideHeadings writes the headings of all
  // rows in one go.
  for (int port = 1; port <= 2; ++port) {
    const int n = PortJoinedRows(board, port);
    const long first = PortFirstRow(port);
    for (long row = first; row < first + PortRows(); ++row)
      m_SideGroups[static_cast<size_t>(row)] = row < first + n ? port : 0;
  }
  SetSideHeadings(true);
  for (int port = 1; port <= 2; ++port) {
    const int n = PortJoinedRows(board, port);
    const long first = PortFirstRow(port);
    for (long row = first; row < first + PortRows(); ++row) {
      // Rows past the port's slot count keep their channel number but are drawn in the button
      // colour and locked.
      const bool inPort = row < first + n;
      ShadeRow(row, inPort ? (port == 1 ? kWhite : kLightGrey) : kButtonFace);
      if (!inPort)
        for (int col = 0; col < m_nCols; ++col) g->QuickSetReadOnly(col, row, true);
    }
  }
}

// Lays one radio cell over the port's n rows. The joined cell's contents live in its first row,
// and -1 means no option is selected until the fill sets one.
void CDlgOrvikIOParam::SetPortRadio(int col, long first, int n, const QString& options, bool readOnly) {
  MyCug* g = m_pGrid;
  g->JoinCells(col, first, col, first + n - 1);
  g->QuickSetCellType(col, first, g->m_nRadioIndex);
  g->QuickSetAlignment(col, first, vkgrid::kAlignLeft | vkgrid::kAlignVCenter);
  g->QuickSetLabelText(col, first, options);
  g->QuickSetNumber(col, first, -1);
  g->QuickSetReadOnly(col, first, readOnly);
}

// Runs at the first build and again after each slot count or rate click, so it must also undo what
// an earlier, different slot count left in the cells.
void CDlgOrvikIOParam::InitMADIOutGrid() {
  MyCug* g = m_pGrid;
  InitMADIPorts();
  g->QuickSetText(-1, -1, QStringLiteral("Port #  |   Ch. #"));
  SetHeading(kSlotCount, QStringLiteral("Time Slot Count"));
  SetHeading(kFrameRate, QStringLiteral("Frame Rate"));
  SetHeading(kEncoding, QStringLiteral("Encoding Mode"));
  const COrvikBoardData board(static_cast<int>(m_nBoardType), BoardBlock(), m_nEnhanced, 0);
  for (int port = 1; port <= 2; ++port) {
    const int n = PortJoinedRows(board, port);
    const long first = PortFirstRow(port);
    const bool rate96 = (MadiPortByte(port) & 0x02) != 0;
    // Remembers which slot list the cell now holds; InitMADIOutGridData replaces the list only
    // when the rate no longer matches.
    m_bPort96[static_cast<size_t>(port - 1)] = rate96;
    const QString labels[3] = {rate96 ? kSlotOptions96 : kSlotOptions, QStringLiteral("48 kHz\n96 kHz\n"),
                               QStringLiteral("Linear\nSMUX\n")};
    // The labels follow the column order of the kMADIOut layout: slot count, frame rate, encoding.
    for (int col = 0; col < 3; ++col) SetPortRadio(col, first, n, labels[col], false);
    for (long row = first; row < first + PortRows(); ++row)
      for (int col = 3; col < m_nCols; ++col) {
        if (row < first + n) {
          // Unlocks rows that a larger slot count has brought back into the port, while the level
          // text and the delay stay display only.
          g->QuickSetReadOnly(col, row, col == m_nColumns[kLevelValue] || col == m_nColumns[kAudioDelay]);
        } else if (col == m_nColumns[kLevelAdjust]) {
          // A row that drops out of the port goes back to unity. SaveGridData writes all rows, so
          // that unity level is what it stores unless the cells are filled again first.
          g->QuickSetNumber(col, row, kUnityGain);
        } else if (col == m_nColumns[kLevelValue]) {
          g->QuickSetText(col, row, GetGainText(kUnityGain));
        }
      }
  }
}

void CDlgOrvikIOParam::InitMADIInGrid() {
  MyCug* g = m_pGrid;
  InitMADIPorts();
  g->QuickSetText(-1, -1, QStringLiteral("Port #  |   Ch. #"));
  SetHeading(kSlotCount, QStringLiteral("Time Slot Count"));
  SetHeading(kCDRLocked, QStringLiteral("CDR Locked"));
  SetHeading(kCDRLoss, QStringLiteral("CDR\nLoss of Signal"));
  SetHeading(kFrameRate, QStringLiteral("Frame Rate"));
  SetHeading(kEncoding, QStringLiteral("Encoding Mode"));
  SetHeading(kInputConnector, QStringLiteral("Input Connector"));
  const COrvikBoardData board(static_cast<int>(m_nBoardType), BoardBlock(), m_nEnhanced, 0);
  // In the column order of the kMADIIn layout, which the loop below uses as the index.
  const QString labels[6] = {kSlotOptions,
                             QStringLiteral("No Lock\nLocked\n"),
                             QStringLiteral("Signal\nNo Signal\n"),
                             QStringLiteral("48 kHz\n96 kHz\n"),
                             QStringLiteral("Linear\nSMUX\n"),
                             QStringLiteral("Auto\nBNC\nFiber\n")};
  for (int port = 1; port <= 2; ++port) {
    const int n = PortJoinedRows(board, port);
    const long first = PortFirstRow(port);
    for (int col = 0; col < 6; ++col)
      SetPortRadio(col, first, n, labels[col], col != m_nColumns[kEncoding] && col != m_nColumns[kInputConnector]);
  }
}

void CDlgOrvikIOParam::InitDemuxGrid() {
  // Both directions share one layout; only the heading of the label column differs, so it is
  // overwritten afterwards.
  InitMuxGrid();
  SetHeading(kLabel, QStringLiteral("Input Label"));
}

void CDlgOrvikIOParam::InitMuxGrid() {
  MyCug* g = m_pGrid;
  SetSideHeadings(false);
  g->QuickSetText(-1, -1, QStringLiteral("Ch. #"));
  SetHeading(kLabel, QStringLiteral("Output Label"), 200);
  const int label = m_nColumns[kLabel];
  for (long row = 0; row < m_nRows; ++row) {
    // A group is four channels and has one label cell over rows 0 to 3, 4 to 7 and so on.
    // UpdateMuxDemuxLabels writes to the first row of each.
    if (row % 4 == 0) g->JoinCells(label, row, label, std::min<long>(row + 3, m_nRows - 1));
    g->QuickSetReadOnly(label, row, true);
    for (int col = 0; col < m_nCols; ++col)
      if (col != label) g->QuickSetBackColor(col, row, row % 4 < 2 ? kWhite : kLightGrey);
  }
}

// --- filling -------------------------------------------------------------------------

void CDlgOrvikIOParam::InitGridData() {
  // Fills the shared columns for every row, then hands over to the family's own fill.
  // m_bUseDefaults goes to the parameter view, so the same path serves stored and default values.
  if (m_family == kNone || !m_pGrid) return;
  MyCug* g = m_pGrid;
  // The heading names the units the delay texts use.
  WriteDelayHeading();
  const COrvikBoardData params(static_cast<int>(m_nBoardType), ParamBlock(), m_nEnhanced, m_bUseDefaults);
  for (long row = 0; row < m_nRows; ++row) {
    const int c = Channel(row);
    int gain = params.GetAudioGain(c);
    // A level above the slider's range is shown as unity rather than as the maximum.
    if (gain > kMaxGain) gain = kUnityGain;
    g->QuickSetNumber(m_nColumns[kLevelAdjust], row, gain);
    g->QuickSetText(m_nColumns[kLevelValue], row, GetGainText(gain));
    g->QuickSetNumber(m_nColumns[kInvertPhase], row, params.GetInvertPhase(c) ? 1 : 0);
    ChooseOption(m_nColumns[kStereo], row, params.GetStereoFix(c));
    if (params.GetDelayOnOff(c))
      g->QuickSetText(m_nColumns[kAudioDelay], row, GetDelayText(params.GetDelayAmount(c - 1)));
  }
  if (IsMuxDemux()) {
    for (int i = 0; i < 16; ++i) {
      if (!params.IsMuxDemuxTimeCodeEnabled(i)) continue;
      // The mask keeps the channel within 0 to 255 for the index below. It can still lie past the
      // last row of a 128-row board, so the row is checked separately.
      const int t = params.GetMuxDemuxTCChannel(i) & 0xFF;
      m_TimeCodeRows[static_cast<size_t>(t)] = 1;
      if (t < m_nRows)
        for (int col = 1; col <= 5; ++col) g->QuickSetReadOnly(col, t, true);
    }
  }
  switch (m_family) {
    case kAESIn:
    case kAESInRate:
      InitAESGridData(true);
      break;
    case kAESOut:
      InitAESGridData(false);
      break;
    case kAnalogIn:
      InitAnalogGridData(true);
      break;
    case kAnalogOut:
      InitAnalogGridData(false);
      break;
    case kMADIIn:
      InitMADIInGridData();
      break;
    case kMADIOut:
      InitMADIOutGridData();
      break;
    case kDemux:
    case kMux:
      UpdateMuxDemuxLabels();
      break;
    case kNone:
      break;
  }
  g->RedrawAll();
  g->GotoCell(0, 0);
  audiokit::FocusIfInFront(g);
}

void CDlgOrvikIOParam::InitAESGridData(bool input) {
  const int rate = m_nColumns[kRateOrScale];
  if (rate < 0) return;
  const COrvikBoardData params(static_cast<int>(m_nBoardType), ParamBlock(), m_nEnhanced, m_bUseDefaults);
  for (long row = 0; row < m_nRows; row += 2) {
    if (input) {
      // An input pair shows the first option, "Auto Convert", in its read-only cell whatever is
      // stored.
      ChooseOption(rate, row, 0);
      continue;
    }
    const int v = params.GetAESSampleRate(Channel(row));
    // Only 0 and 1 have an option. A larger value leaves the cell blank, and saving then keeps the
    // stored bits.
    ChooseOption(rate, row, v <= 1 ? v : -1);
  }
}

void CDlgOrvikIOParam::InitAnalogGridData(bool input) {
  const COrvikBoardData params(static_cast<int>(m_nBoardType), ParamBlock(), m_nEnhanced, m_bUseDefaults);
  for (long row = 0; row < m_nRows; ++row)
    ChooseOption(m_nColumns[kRateOrScale], row, std::min<int>(params.GetCoarseGain(Channel(row), input ? 1 : 0), 2));
}

// Undoes GreyMADIPort once the port has a usable slot count: row colours come back and the level
// sliders can be moved. The callers unlock the radio cells themselves.
void CDlgOrvikIOParam::ResetMADIPort(int port, int n) {
  MyCug* g = m_pGrid;
  const long first = PortFirstRow(port);
  const COLORREF colour = port == 1 ? kWhite : kLightGrey;
  for (int col = 0; col < m_nCols; ++col) g->QuickSetBackColor(col, first, colour);
  for (long row = first; row < first + n; ++row) {
    g->QuickSetBackColor(m_nColumns[kLevelValue], row, colour);
    g->QuickSetBackColor(m_nColumns[kLevelAdjust], row, colour);
    g->QuickSetReadOnly(m_nColumns[kLevelAdjust], row, false);
  }
}

// Locks and greys a port without a usable signal or slot count. Beyond the first row, where the
// joined radio cells live, only the two level columns need it row by row.
void CDlgOrvikIOParam::GreyMADIPort(int port, int n) {
  MyCug* g = m_pGrid;
  const long first = PortFirstRow(port);
  for (int col = 0; col < m_nCols; ++col) {
    g->QuickSetReadOnly(col, first, true);
    g->QuickSetBackColor(col, first, kButtonFace);
  }
  for (long row = first; row < first + std::min<long>(n, PortRows()); ++row)
    for (int kind : {kLevelValue, kLevelAdjust}) {
      g->QuickSetReadOnly(m_nColumns[kind], row, true);
      g->QuickSetBackColor(m_nColumns[kind], row, kButtonFace);
    }
}

void CDlgOrvikIOParam::InitMADIInGridData() {
  MyCug* g = m_pGrid;
  const COrvikBoardData board(static_cast<int>(m_nBoardType), BoardBlock(), m_nEnhanced, 0);
  for (int port = 1; port <= 2; ++port) {
    const long q = PortFirstRow(port);
    int n = board.GetMADIInputTimeSlotCount(port) + 1;
    const bool valid = IsValidSlotCount(n);
    if (!valid) n = 64;
    // A port needs both a valid slot count and a clock lock; otherwise it is greyed and its
    // detected values are not filled in.
    if (!valid || !board.GetMADIInputCDRLockStatus(port)) {
      GreyMADIPort(port, n);
      continue;
    }
    ResetMADIPort(port, JoinedRows(n));
    // GreyMADIPort may have locked these on an earlier fill, so they are opened again before the
    // rate decides about encoding.
    g->QuickSetReadOnly(m_nColumns[kEncoding], q, false);
    g->QuickSetReadOnly(m_nColumns[kInputConnector], q, false);
    const uint8_t portByte = m_bUseDefaults ? 0 : MadiPortByte(port);
    const int rate = board.GetMADIInputPortFrameRate(port);
    g->QuickSetNumber(m_nColumns[kSlotCount], q, SlotOption(n));
    g->QuickSetNumber(m_nColumns[kCDRLocked], q, 1);
    g->QuickSetNumber(m_nColumns[kCDRLoss], q, board.GetMADIInputCDRLOSStatus(port) ? 1 : 0);
    g->QuickSetNumber(m_nColumns[kFrameRate], q, rate);
    // Rate 1 is 96 kHz, which is linear only: encoding is set to 0 and locked.
    if (rate == 1) {
      g->QuickSetNumber(m_nColumns[kEncoding], q, 0);
      g->QuickSetReadOnly(m_nColumns[kEncoding], q, true);
    } else {
      g->QuickSetNumber(m_nColumns[kEncoding], q, portByte & 0x01);
    }
    // The connector is not one of the defaults: the stored bits stay shown.
    g->QuickSetNumber(m_nColumns[kInputConnector], q, (MadiPortByte(port) >> 2) & 0x03);
  }
}

void CDlgOrvikIOParam::InitMADIOutGridData() {
  MyCug* g = m_pGrid;
  for (int port = 1; port <= 2; ++port) {
    const long q = PortFirstRow(port);
    const uint8_t portByte = MadiPortByte(port);
    // The defaults are 64 slots at 48 kHz with linear encoding, whatever the port byte holds.
    int n = m_bUseDefaults ? 64 : (portByte >> 2) + 1;
    const bool valid = IsValidSlotCount(n);
    if (!valid) {
      GreyMADIPort(port, 64);
      continue;
    }
    const bool rate96 = !m_bUseDefaults && (portByte & 0x02);
    ResetMADIPort(port, JoinedRows(n));
    // Opens all three radio cells again after an earlier greying or a 96 kHz lock; encoding is
    // locked again below if the rate is 96 kHz.
    for (int col = 0; col < 3; ++col) g->QuickSetReadOnly(col, q, false);
    // The slot-count options follow the rate (a 96 kHz port offers the two
    // channel counts that 56 and 64 slotCount carry).
    if (rate96 != m_bPort96[static_cast<size_t>(port - 1)]) {
      g->QuickSetLabelText(m_nColumns[kSlotCount], q, rate96 ? kSlotOptions96 : kSlotOptions);
      m_bPort96[static_cast<size_t>(port - 1)] = rate96;
    }
    if (rate96) {
      // At 96 kHz the options are numbered by the short list: 56 slots is option 0 and 64 is
      // option 1. Counts of 28 and 32 have no option there and leave the cell unselected.
      g->QuickSetNumber(m_nColumns[kSlotCount], q, n == 56 ? 0 : (n == 64 ? 1 : -1));
      g->QuickSetNumber(m_nColumns[kFrameRate], q, 1);
      g->QuickSetNumber(m_nColumns[kEncoding], q, 0);
      g->QuickSetReadOnly(m_nColumns[kEncoding], q, true);
    } else {
      g->QuickSetNumber(m_nColumns[kSlotCount], q, SlotOption(n));
      g->QuickSetNumber(m_nColumns[kFrameRate], q, 0);
      g->QuickSetNumber(m_nColumns[kEncoding], q, m_bUseDefaults ? 0 : (portByte & 0x01));
    }
  }
}

// Writes the video input or output that goes with each group of four channels. It reads the board
// record for demux names, so board data must be set.
void CDlgOrvikIOParam::UpdateMuxDemuxLabels() {
  MyCug* g = m_pGrid;
  std::vector<std::string> names(16);
  const int divisor = m_nEnhanced ? 1536 : 512;
  // Turns the channel offset into a matrix index: 1024 / 512 is 2, or 3072 / 1536 is 2 on an
  // enhanced matrix. Without a configuration the names stay empty and the labels show the number
  // alone.
  if (m_pMatrixCfg)
    m_pMatrixCfg->GetMuxDemuxNamesArray(m_strBaseIP.toStdString(), m_wMtxOffset / divisor,
                                        platform::PayloadReader(m_pBoardData->bytes).BE16(P2BoardRecord::kBoardNumber),
                                        names);
  const COrvikBoardData board(static_cast<int>(m_nBoardType), BoardBlock(), m_nEnhanced, 0);
  const int firstVideo = board.GetMuxDemuxStartingIO();
  const COrvikBoardData params(static_cast<int>(m_nBoardType), ParamBlock(), m_nEnhanced, 0);
  const int label = m_nColumns[kLabel];
  for (long row = 0; row < m_nRows; ++row) g->QuickSetText(label, row, QString());
  for (int i = 0; i < GetGroupNumber(); ++i) {
    const long row = 4L * i;
    // Boards with 128 rows run out of rows after 32 groups, even where GetGroupNumber gives 64.
    if (row >= m_nRows) break;
    QString text;
    if (m_family == kDemux) {
      const int entry = COrvikBoardData::ChannelByte(i + 1);
      if (params.DemuxIsEmbGrpEnabled(entry)) {
        // On 256-channel boards the groups are fixed, so group i is its own source; other boards
        // look the assignment up.
        const int group = Is256(m_nBoardType) ? i : params.DemuxGetEmbGrpNumber(entry);
        // Four groups make one video input: group 5 is the second one, so with firstVideo 0 it
        // reads "Video Input 2". The 16 names cover groups 0 to 63.
        text = QString::asprintf("\nVideo Input %d\n", group / 4 + firstVideo + 1) +
               QString::fromStdString(names[static_cast<size_t>(group / 4)]);
      }
    } else {
      int slotCount = 0;
      int found = 0;
      for (int s = 0; s < 64; ++s) {
        const int group = Is256(m_nBoardType) ? s : params.MuxGetEmbGrpNumber(COrvikBoardData::ChannelByte(s + 1));
        // Counts the slots fed by group i whose bit is set; a clear bit leaves the slot out. The
        // bytes are swapped in pairs, so slot 10 is bit 2 of byte 0 and slot 2 is bit 2 of byte 1.
        if (group != i || !(params.IsEmbGrpMute((s / 8) ^ 1) & (1 << (s % 8)))) continue;
        // Keeps the first matching slot, which names the video output if it turns out to be the
        // only one.
        if (slotCount++ == 0) found = s;
      }
      if (slotCount == 1)
        text = QString::asprintf("\nVideo Output %d\n", found / 4 + firstVideo + 1);
      else if (slotCount > 1)
        text = QStringLiteral("\nMultiple\nAssociations");
    }
    g->QuickSetText(label, row, text);
  }
  g->RedrawAll();
}

// --- saving --------------------------------------------------------------------------

void CDlgOrvikIOParam::SaveGridData() {
  // Copies the cells back into the parameter block in place. Nothing is written before a grid with
  // a known family exists.
  if (!m_bGridBuilt || m_family == kNone || !m_pParamData || !m_pGrid) return;
  MyCug* g = m_pGrid;
  COrvikBoardData params(static_cast<int>(m_nBoardType), ParamBlock(), m_nEnhanced, 0);
  const bool aesOut = m_family == kAESOut;
  const bool analog = m_family == kAnalogIn || m_family == kAnalogOut;
  for (long row = 0; row < m_nRows; ++row) {
    const int c = Channel(row);
    params.SetAudioGain(static_cast<uint8_t>(g->GetCellNumber(m_nColumns[kLevelAdjust], row)), c);
    params.SetInvertPhase(g->GetCellNumber(m_nColumns[kInvertPhase], row) ? 1 : 0, c);
    const int stereo = ChosenOption(m_nColumns[kStereo], row);
    // A blank cell gives a negative option and is skipped, so a value the list cannot show
    // survives the save.
    if (stereo >= 0) params.SetStereoFix(static_cast<uint8_t>(stereo & 0x03), c);
    if (aesOut && row % 2 == 0) {
      // A pair without a chosen rate keeps its stored bits.
      const int rate = ChosenOption(m_nColumns[kRateOrScale], row);
      if (rate >= 0) {
        params.SetAESSampleRate(static_cast<uint8_t>(rate & 0x03), c);
        // The joined cell speaks for both channels of the pair, so the rate is written to each.
        params.SetAESSampleRate(static_cast<uint8_t>(rate & 0x03), c + 1);
      }
    }
    if (analog) {
      const int scale = ChosenOption(m_nColumns[kRateOrScale], row);
      if (scale >= 0) params.SetCoarseGain(static_cast<uint8_t>(scale & 0x03), c);
    }
  }
  if (m_family != kMADIIn && m_family != kMADIOut) return;
  for (int port = 1; port <= 2; ++port) {
    const long q = PortFirstRow(port);
    uint8_t& b = MadiPortByte(port);
    const int encoding = g->GetCellNumber(m_nColumns[kEncoding], q);
    if (m_family == kMADIOut) {
      const int rateOption = g->GetCellNumber(m_nColumns[kFrameRate], q);
      const bool rate96 = rateOption == 1;
      // The rate must be read first, since the same option number means different slot counts:
      // option 1 is 32 slots at 48 kHz and 64 at 96 kHz.
      const int slotCount = SlotsOfOption(g->GetCellNumber(m_nColumns[kSlotCount], q), rate96);
      // Each step replaces its own bits and keeps the rest of the byte. For 56 slots the upper
      // bits become 55 << 2, which is 220.
      b = static_cast<uint8_t>(((slotCount - 1) << 2) | (b & 0x03));
      b = static_cast<uint8_t>((b & ~0x02) | (rate96 ? 0x02 : 0));
      // A 96 kHz port is linear.
      b = static_cast<uint8_t>((b & ~0x01) | (!rate96 && encoding == 1 ? 1 : 0));
    } else {
      b = static_cast<uint8_t>((b & ~0x01) | (encoding == 1 ? 1 : 0));
      const int connector = g->GetCellNumber(m_nColumns[kInputConnector], q);
      // Only 0 to 2 (Auto, BNC, Fiber) are stored; an unselected or other number is saved as Auto.
      b = static_cast<uint8_t>((b & ~0x0C) | ((connector >= 0 && connector <= 2 ? connector : 0) << 2));
    }
  }
}

// --- menus and notifications ---------------------------------------------------------------

void CDlgOrvikIOParam::SetAllLevels(uint16_t value) {
  // The number moves the slider and the text is a separate cell, so both are written. All rows are
  // covered, including those past a MADI port's slot count.
  for (long row = 0; row < m_nRows; ++row) {
    m_pGrid->QuickSetNumber(m_nColumns[kLevelAdjust], row, value);
    m_pGrid->QuickSetText(m_nColumns[kLevelValue], row, GetGainText(value));
  }
  m_pGrid->RedrawAll();
}

platform::LRESULT CDlgOrvikIOParam::OnGridNotify(MyCugNotify& notify) {
  switch (notify.hdr.code) {
    case MYCUG_LCLICK:
      if (notify.word3) OnGridLClicked(static_cast<int>(notify.word1), static_cast<long>(notify.word2));
      return 0;
    case MYCUG_MENUSTART:
      OnGridMenuStart(static_cast<int>(notify.word1), static_cast<long>(notify.word2), static_cast<int>(notify.word3));
      return 0;
    case MYCUG_MENUCOMMAND:
      OnGridMenuCommand(static_cast<int>(notify.word1), static_cast<long>(notify.word2), static_cast<int>(notify.word3),
                        static_cast<int>(notify.word4));
      return 0;
    case MYCUG_CELLTYPE:
      OnGridCellTypeNotify(static_cast<int>(notify.word1), static_cast<int>(notify.word2),
                           static_cast<long>(notify.word3), static_cast<int>(notify.word4), notify.word5);
      return 0;
    default:
      return CDialogEx::OnGridNotify(notify);
  }
}

void CDlgOrvikIOParam::OnGridLClicked(int col, long row) {
  // Column 0 is the label, which is never editable, so a click there needs no explanation.
  if (!IsMuxDemux() || col <= 0 || !IsTimeCodeRow(static_cast<int>(row))) return;
  MessageBox(QString::asprintf("This channel [%d] is assigned to a time code. Select other channels.",
                               static_cast<int>(row) + 1),
             QString(), MB_OK);
}

void CDlgOrvikIOParam::OnGridMenuStart(int col, long row, int section) {
  MyCug* g = m_pGrid;
  // Emptied before the early return, so a click outside the cells does not show the items of the
  // previous menu.
  g->EmptyMenu();
  // The test for a negative column also matters below: a kind the family lacks is -1 and would
  // otherwise match.
  if (section != vkgrid::kSectionGrid || col < 0 || row < 0) return;
  if (col == m_nColumns[kLevelValue] || col == m_nColumns[kLevelAdjust]) {
    g->AddMenuItem(ID_SET_UNITY, QStringLiteral("Set All Levels To Unity"));
    g->AddMenuItem(ID_SET_LEVELS,
                   QStringLiteral("Set All Levels To ") + GetGainText(g->GetCellNumber(m_nColumns[kLevelAdjust], row)));
  } else if (col == m_nColumns[kRateOrScale] && m_family == kAESOut) {
    g->AddMenuItem(ID_SET_SAMPLE_RATE,
                   QStringLiteral("Set All \"Sample Rate\" Values To ") + g->QuickGetText(col, row - row % 2));
  } else if (col == m_nColumns[kRateOrScale] && (m_family == kAnalogIn || m_family == kAnalogOut)) {
    g->AddMenuItem(ID_SET_FULL_SCALE,
                   QStringLiteral("Set All \"Full Scale Level\" Values To ") + g->QuickGetText(col, row));
  } else if (col == m_nColumns[kStereo]) {
    g->AddMenuItem(ID_SET_STEREO, QStringLiteral("Set All \"Stero Remedies\" Values To \"") +
                                      g->QuickGetText(col, row) + QLatin1Char('"'));
  } else if (col == m_nColumns[kInvertPhase]) {
    const int n = g->GetCellNumber(col, row);
    // A cell holding neither 0 nor 1 offers no item.
    if (n == 1)
      g->AddMenuItem(ID_SET_PHASE, QStringLiteral("Set All \"Invert Phase\" Values To check mode"));
    else if (n == 0)
      g->AddMenuItem(ID_SET_PHASE, QStringLiteral("Set All \"Invert Phase\" Values To uncheck mode"));
  }
}

void CDlgOrvikIOParam::OnGridMenuCommand(int col, long row, int section, int item) {
  // The clicked row supplies the value to spread and the item decides the column. Only cells
  // change here; SaveGridData stores them later.
  if (section != vkgrid::kSectionGrid || row < 0 || row >= m_nRows) return;
  MyCug* g = m_pGrid;
  int changed = -1;
  switch (item) {
    case ID_SET_UNITY:
      SetAllLevels(kUnityGain);
      return;
    case ID_SET_LEVELS:
      SetAllLevels(static_cast<uint16_t>(std::clamp(g->GetCellNumber(m_nColumns[kLevelAdjust], row), 0, kMaxGain)));
      return;
    case ID_SET_SAMPLE_RATE: {
      changed = m_nColumns[kRateOrScale];
      const int option = ChosenOption(changed, row - row % 2);
      // Steps over the joined pairs by their even rows. If the source has no choice, the option is
      // negative and all pairs are blanked, which leaves their stored rates alone.
      for (long r = 0; r < m_nRows; r += 2) ChooseOption(changed, r, option);
      break;
    }
    case ID_SET_FULL_SCALE:
    case ID_SET_STEREO: {
      changed = m_nColumns[item == ID_SET_STEREO ? kStereo : kRateOrScale];
      const int option = ChosenOption(changed, row);
      for (long r = 0; r < m_nRows; ++r) ChooseOption(changed, r, option);
      break;
    }
    case ID_SET_PHASE: {
      changed = m_nColumns[kInvertPhase];
      const int n = g->GetCellNumber(changed, row);
      for (long r = 0; r < m_nRows; ++r) g->QuickSetNumber(changed, r, n);
      break;
    }
    default:
      return;
  }
  (void)col;
  g->RedrawAll();
}

// Handles slider moves and radio clicks, which share one message; value is the slider's position
// or the chosen option. Radio clicks matter only on MADI outputs, where slot count and rate change
// the layout itself.
void CDlgOrvikIOParam::OnGridCellTypeNotify(int type, int col, long row, int msg, intptr_t value) {
  if (msg != vkgrid::kSliderMoved || !m_pGrid) return;
  MyCug* g = m_pGrid;
  if (type == g->m_nSliderIndex) {
    const int value_col = m_nColumns[kLevelValue];
    g->QuickSetText(value_col, row, GetGainText(static_cast<int>(value)));
    g->RedrawCell(value_col, row);
    return;
  }
  if (type != g->m_nRadioIndex || m_family != kMADIOut) return;
  // A radio cell is joined over its whole port and reports the first row, which is row 0 for port
  // 1.
  const int port = row == 0 ? 1 : 2;
  uint8_t& b = MadiPortByte(port);
  const int option = static_cast<int>(value);
  const long q = PortFirstRow(port);
  if (col == m_nColumns[kSlotCount]) {
    const bool rate96 = (b & 0x02) != 0;
    b = static_cast<uint8_t>(((SlotsOfOption(option, rate96) - 1) << 2) | (b & 0x03));
  } else if (col == m_nColumns[kFrameRate]) {
    const bool to96 = option == 1;
    const bool was96 = (b & 0x02) != 0;
    int slotCount = MadiOutSlots(port);
    if (to96 && !was96) {
      // The channel count chosen at 48 kHz becomes its 96 kHz slot count.
      const int current = g->GetCellNumber(m_nColumns[kSlotCount], q);
      // 32 channels (option 1) and 64 (option 3) become 64 slots, shown at 96 kHz as "32
      // Channels". The others, 28, 56 or no selection, become 56 slots, shown as "28 Channels".
      // Going back to 48 kHz keeps the slot count.
      slotCount = (current == 1 || current == 3) ? 64 : 56;
    }
    if (!IsValidSlotCount(slotCount)) slotCount = 64;
    // Linear at either rate after a change of rate.
    b = static_cast<uint8_t>(((slotCount - 1) << 2) | (to96 ? 0x02 : 0));
  } else {
    // An encoding click changes no layout, so it waits in the cell for SaveGridData.
    return;
  }
  RebuildMADIOutPort(q);
}

// The port byte must already hold the new settings, since both calls below read the slot count and
// rate from it. The row is the port's first.
void CDlgOrvikIOParam::RebuildMADIOutPort(long row) {
  MyCug* g = m_pGrid;
  // The joins follow the new count: the clicked row's joined cells (the three
  // radio columns left of the level value) are un-joined, then the port is
  // laid out and filled again.
  for (int kind : {kSlotCount, kFrameRate, kEncoding}) g->JoinCells(m_nColumns[kind], row, m_nColumns[kind], row);
  InitMADIOutGrid();
  InitMADIOutGridData();
  g->RedrawAll();
}

// --- window --------------------------------------------------------------------------------

void CDlgOrvikIOParam::UpdateDelayUnitsHeading() {
  const int before = m_nDelayUnits;
  SetUnitsSel(audiokit::LastUsedDelayUnits());
  // An empty units text means the heading was never written, so it is written even if the units
  // did not change.
  if (m_nDelayUnits != before || m_strDelayUnits.isEmpty()) WriteDelayHeading();
}

void CDlgOrvikIOParam::OnShowWindow(bool show) {
  if (show) {
    // The units are brought up to date first because the refresh formats the delay texts with
    // them.
    UpdateDelayUnitsHeading();
    RefreshParameters(false);
  } else {
    // Hiding is the point where edits are stored; the next showing fills the cells from the block
    // again.
    SaveGridData();
  }
}

void CDlgOrvikIOParam::showEvent(QShowEvent* e) {
  CDialogEx::showEvent(e);
  // Spontaneous events come from the window system, as when a window is restored. Refreshing on
  // those would replace edits not yet saved.
  if (!e->spontaneous() && m_bCreated) OnShowWindow(true);
}

void CDlgOrvikIOParam::hideEvent(QHideEvent* e) {
  CDialogEx::hideEvent(e);
  // Matches showEvent: only a hide made by the program saves, so minimising the window leaves the
  // edits in the cells.
  if (!e->spontaneous() && m_bCreated) OnShowWindow(false);
}

void CDlgOrvikIOParam::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize(e->size().width(), e->size().height());
}

void CDlgOrvikIOParam::OnSize(int cx, int cy) {
  // Size events arrive before the grid is built, when there is nothing to measure.
  if (!m_pGrid || !m_bGridBuilt) return;
  int width = audiokit::FullWidthAtHeight(m_pGrid, cy);
  int height = m_pGrid->GetFullHeight();
  // The grid takes its full size where it fits; otherwise its own fit functions choose a size for
  // the space there is, the width by columns and the height by rows.
  if (width > cx) width = m_pGrid->FitWidthToCols(cx);
  if (height > cy) height = m_pGrid->FitHeightToRows(cy);
  m_pGrid->setGeometry(0, 0, width, height);
}

}  // namespace VkControl
