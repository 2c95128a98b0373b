/*
 * Shows the state of the primary and redundant modules, side 0 and side 1, in five grids each.
 * InitGrids must run first, as updates before it are ignored. A record given to UpdatePrimaryData
 * or UpdateRedundantData fills that side's rail, temperature and link grids, after which the port
 * grids fetch one record per board position through virtual getters. SFP readings come from
 * getters of their own and are merged into the link grid, where they can overrule the status text.
 * A timer requests them anew.
 */
#include "corvane/audio/DlgOrvikPeltoStatus.h"

#include <QGroupBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

#include "corvane/audio/AudioPageKit.h"
#include "corvane/model/OrvikBoardData.h"
#include "platform/ByteOrder.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkStaticTables.h"

namespace VkControl {

namespace dlgorvikpeltostatus {

constexpr const char* kNotInstalled = "Not installed";
constexpr const char* kNotAvailable = "N/A";
constexpr int kSfpEntries = 64;

// Takes a writable record, which is why the update methods copy their const argument before they
// build a view on it.
uint8_t* BlockOf(p2_present_board_data& r) { return r.bytes + P2BoardRecord::kData; }

int BoardType(const p2_present_board_data& r) {
  return static_cast<int>(platform::PayloadReader(r.bytes).BE32(P2BoardRecord::kBoardType));
}

// UpdatePorts tests this as well as the getter's result, so a record left zeroed counts as empty.
bool HoldsBoardData(const p2_present_board_data& r) {
  return (platform::PayloadReader(r.bytes).BE32(P2BoardRecord::kFlags) & P2BoardRecord::kFlagPresent) != 0;
}

// Sets the background along with the text, so a caller that reuses the cell for a good value has
// to reset the colour, as UpdateTemperature does.
void SetFault(MyCug* grid, int col, long row, const QString& text) {
  grid->QuickSetText(col, row, text);
  grid->QuickSetBackColor(col, row, audiokit::kFaultCell);
}

// A 2-bit rail state: 3 good, 0 low and 2 high (faults), 1 nothing.
void SetRailState(MyCug* grid, int col, int state) {
  switch (state) {
    case 0:
      SetFault(grid, col, 0, QStringLiteral("Low"));
      break;
    case 2:
      SetFault(grid, col, 0, QStringLiteral("High"));
      break;
    case 3:
      grid->QuickSetText(col, 0, QStringLiteral("Good"));
      break;
    // State 1 writes nothing; the cell stays blank because UpdateRails empties the grid first.
    default:
      break;
  }
}

void SetRailBit(MyCug* grid, int col, bool good) {
  if (good)
    grid->QuickSetText(col, 0, QStringLiteral("Good"));
  else
    SetFault(grid, col, 0, QStringLiteral("Error"));
}

// The port grid: one column per board position, numbered from 1.
void SetupPortGrid(CDialogEx* dlg, MyCug* grid, int place, int columns, int width, const QString& title) {
  audiokit::AttachStatusGrid(dlg, grid, place);
  grid->SetDefColWidth(width);
  grid->SetColCount(columns);
  grid->SetRowCount(1);
  grid->SetSideHeadingCols(0);
  grid->SetTopHeadingRows(1);
  grid->SetTopHeadingHeight(32);
  // The heading counts from 1, while the board number behind column c is c + 2, as UpdatePorts
  // requests it.
  for (int c = 0; c < columns; ++c) grid->QuickSetText(c, -1, QString::number(c + 1));
  grid->setToolTip(title);
  audiokit::FitGridToCells(grid);
}

}  // namespace dlgorvikpeltostatus

using namespace dlgorvikpeltostatus;

// Labels carrying the grid ids mark the places until InitGrids attaches the grids there. The
// titles, places and ids are read with the same grid index, so their order must agree.
CDlgOrvikPeltoStatus::CDlgOrvikPeltoStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  // Wider than the template: the grids' pixel widths are fixed.
  setFixedSize(MapDialogSize(QSize(520, 499)));
  const char* const titles[kGridsPerSide] = {"Rail Status Data", "Temperature Status Data", "Link Status Data",
                                             "I/O To Pelto Physical Port Connections", "I/O Data Control Port"};
  // Places in dialog units relative to the half's top.
  const QRect places[kGridsPerSide] = {QRect(14, 14, 380, 34), QRect(350, 54, 155, 34), QRect(14, 54, 330, 66),
                                       QRect(14, 140, 490, 36), QRect(14, 196, 490, 36)};
  const struct {
    const char* caption;
    const std::array<int, kGridsPerSide>* ids;
    int notFound;
    int top;
  } halves[2] = {{"Primary Pelto/EPelto", &kPrimaryPlaces, IDC_PRI_NOT_FOUND, 4},
                 {"Redundant Pelto/EPelto", &kRedundantPlaces, IDC_RED_NOT_FOUND, 252}};
  for (int side = 0; side < 2; ++side) {
    const auto& h = halves[side];
    m_boxes[side] = vkui::AddGroup(*this, -1, QString::fromLatin1(h.caption), QRect(7, h.top, 506, 243));
    for (int g = 0; g < kGridsPerSide; ++g) {
      // Places count from the half's top: the connection grid at 140 lands at 144 in the primary
      // half and at 392 in the redundant one, with its title ten units higher.
      const QRect r = places[g].translated(0, h.top);
      // The port grids' titles stand above them.
      if (g >= kPortConnections) {
        QLabel* title =
            vkui::AddLabel(*this, -1, QString::fromLatin1(titles[g]), QRect(r.left(), r.top() - 10, r.width(), 9));
        title->setAlignment(Qt::AlignCenter);
        m_titles[side][g - kPortConnections] = title;
      }
      vkui::AddLabel(*this, (*h.ids)[g], QString::fromLatin1(titles[g]), r);
    }
    vkui::AddLabel(*this, h.notFound, QStringLiteral("Pelto/EPelto Not Found"), QRect(14, h.top + 110, 490, 10))
        ->setAlignment(Qt::AlignCenter);
    vkui::ShowControls(*this, {h.notFound}, false);
  }
}

CDlgOrvikPeltoStatus::~CDlgOrvikPeltoStatus() = default;

// Without an override there is no data, and the two kinds of getter say so differently: -1 for a
// board record, 0 for SFP data.
int CDlgOrvikPeltoStatus::GetPriBoardData(uint16_t, p2_present_board_data*) { return -1; }
int CDlgOrvikPeltoStatus::GetRedBoardData(uint16_t, p2_present_board_data*) { return -1; }
int CDlgOrvikPeltoStatus::GetPriBoardSfpData(p2_present_sfp_data*) { return 0; }
int CDlgOrvikPeltoStatus::GetRedBoardSfpData(p2_present_sfp_data*) { return 0; }

// m_nEnhanced is set before the grids are built because their column counts and widths depend on
// it. Only the first call counts; a different value passed later changes nothing. The boxes are
// fitted last, as this measures the grids of both sides.
void CDlgOrvikPeltoStatus::InitGrids(int enhanced) {
  if (m_bInitialised) return;
  m_bInitialised = true;
  m_nEnhanced = enhanced;
  SetupGrids(0);
  SetupGrids(1);
  FitBoxesToGrids();
  SetTimer(kSfpTimer, kSfpPeriodMs);
}

void CDlgOrvikPeltoStatus::SetupGrids(int side) {
  const auto& places = side == 0 ? kPrimaryPlaces : kRedundantPlaces;
  auto& g = m_grids[side];
  for (auto*& grid : g) grid = new MyCug;

  MyCug* rails = g[kRails];
  audiokit::AttachStatusGrid(this, rails, places[kRails]);
  rails->SetDefColWidth(90);
  // One column per rail that UpdateRails names: five for an enhanced module, six for a standard
  // one.
  rails->SetColCount(m_nEnhanced ? 5 : 6);
  rails->SetRowCount(1);
  rails->SetTopHeadingRows(1);
  rails->SetSideHeadingCols(1);
  rails->SetSideHeadingWidth(90);
  rails->QuickSetText(-1, -1, QStringLiteral("Rail"));
  rails->QuickSetText(-1, 0, QStringLiteral("Status"));
  audiokit::FitGridToCells(rails);

  MyCug* temperature = g[kTemperature];
  audiokit::AttachStatusGrid(this, temperature, places[kTemperature]);
  temperature->SetDefColWidth(90);
  temperature->SetColCount(2);
  temperature->SetRowCount(1);
  temperature->SetTopHeadingRows(1);
  temperature->SetTopHeadingHeight(20);
  temperature->SetSideHeadingCols(1);
  temperature->SetSideHeadingWidth(90);
  temperature->QuickSetText(0, -1, QStringLiteral("Temperature"));
  temperature->QuickSetText(1, -1, QStringLiteral("Status"));
  audiokit::FitGridToCells(temperature);

  MyCug* links = g[kLinks];
  audiokit::AttachStatusGrid(this, links, places[kLinks]);
  links->SetDefColWidth(100);
  links->SetColCount(5);
  links->SetRowCount(LinkCount());
  links->SetTopHeadingRows(1);
  links->SetSideHeadingCols(1);
  links->SetSideHeadingWidth(70);
  links->QuickSetText(-1, -1, QStringLiteral("Link #"));
  for (int r = 0; r < LinkCount(); ++r) links->QuickSetText(-1, r, QString::number(r + 1));
  const char* const linkHeadings[5] = {"Status", "RX Power", "TX Power", "SFP Temp", "Wavelength"};
  for (int c = 0; c < 5; ++c) links->QuickSetText(c, -1, QString::fromLatin1(linkHeadings[c]));
  audiokit::FitGridToCells(links);

  // The port grids show one letter, P or R, for an enhanced module and the full words for a
  // standard one, hence the two widths.
  const int width = m_nEnhanced ? 25 : 70;
  SetupPortGrid(this, g[kPortConnections], places[kPortConnections], PortCount(), width,
                QStringLiteral("I/O To Pelto Physical Port Connections"));
  SetupPortGrid(this, g[kDataControl], places[kDataControl], PortCount(), width,
                QStringLiteral("I/O Data Control Port"));
}

// Makes room for grids that are wider than their places. Each temperature grid is pushed clear of
// the link grid beside it, then the rightmost edge found on either side sets a common right edge
// for both boxes and, if needed, a wider dialog. Boxes and dialog only grow.
void CDlgOrvikPeltoStatus::FitBoxesToGrids() {
  const int margin = DluToPixelsX(7);
  int right = 0;
  for (int side = 0; side < 2; ++side) {
    auto& g = m_grids[side];
    if (!m_boxes[side] || !g[kTemperature] || !g[kLinks]) return;
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: a link grid ending at
    // pixel 589 with a margin of 10 puts its neighbour at 600.
    const int besideLinks = g[kLinks]->geometry().right() + 1 + margin;
    if (g[kTemperature]->x() < besideLinks) g[kTemperature]->move(besideLinks, g[kTemperature]->y());
    for (MyCug* grid : g)
      if (grid) right = std::max(right, grid->geometry().right());
  }
  const int boxRight = right + margin;
  for (QWidget* box : m_boxes)
    if (box->geometry().right() < boxRight) box->resize(boxRight - box->x() + 1, box->height());
  if (width() < boxRight + 1 + margin) setFixedSize(boxRight + 1 + margin, height());
}

void CDlgOrvikPeltoStatus::OnTimer(int id) {
  if (id == kSfpTimer) RequestBoardSfpData();
}

// Converts a reading in steps of 0.1 microwatt to dBm: 10000 is 1 mW and gives 0, 5000 gives about
// -3.01, 1000 gives -10. Zero would give minus infinity, so callers must catch it. Dividing by
// 10000.0 avoids an integer division.
double CDlgOrvikPeltoStatus::GetPowerValue(uint16_t value) { return 10.0 * std::log10(value / 10000.0); }

void CDlgOrvikPeltoStatus::UpdatePrimaryData(p2_present_board_data* record) { UpdateSide(0, record); }
void CDlgOrvikPeltoStatus::UpdateRedundantData(p2_present_board_data* record) { UpdateSide(1, record); }

// A null record or a call before InitGrids is ignored, since the grids do not exist until then.
// UpdatePorts gets no record because it fetches its own, one for each board.
void CDlgOrvikPeltoStatus::UpdateSide(int side, p2_present_board_data* record) {
  if (!record || !m_bInitialised) return;
  UpdateRails(side, *record);
  UpdateTemperature(side, *record);
  UpdateLinks(side, *record);
  UpdatePorts(side);
}

// Headings are written together with the values because the set of rails depends on m_nEnhanced.
// The column numbers below have to follow the order of the name tables.
void CDlgOrvikPeltoStatus::UpdateRails(int side, const p2_present_board_data& record) {
  MyCug* grid = m_grids[side][kRails];
  sssckit::EmptyCells(grid);
  p2_present_board_data copy = record;
  const COrvikBoardData view(BoardType(copy), BlockOf(copy), m_nEnhanced, 0);
  if (!m_nEnhanced) {
    for (int c = 0; c < 6; ++c) grid->QuickSetText(c, -1, QString::fromLatin1(kRailNamesStandard[c]));
    SetRailState(grid, 0, view.GetVIO1Status());
    SetRailState(grid, 1, view.GetVIO2Status());
    SetRailState(grid, 2, view.Get1pt2VStatus());
    // This rail has only a good or bad bit here, so it shows Error where its neighbours show Low
    // or High.
    SetRailBit(grid, 3, view.Get2pt5VStatus() != 0);
    SetRailState(grid, 4, view.Get3pt3VStatus());
    SetRailState(grid, 5, view.Get24VStatus());
  } else {
    for (int c = 0; c < 5; ++c) grid->QuickSetText(c, -1, QString::fromLatin1(kRailNamesEnhanced[c]));
    SetRailBit(grid, 0, view.GetEPelto1p0Status() != 0);
    SetRailBit(grid, 1, view.GetEPelto2p5Status() != 0);
    SetRailBit(grid, 2, view.GetEPelto3p3Status() != 0);
    SetRailBit(grid, 3, view.GetEPeltoSerdes1Status() != 0);
    SetRailBit(grid, 4, view.GetEPeltoSerdes2Status() != 0);
  }
  grid->RedrawAll();
}

void CDlgOrvikPeltoStatus::UpdateTemperature(int side, const p2_present_board_data& record) {
  MyCug* grid = m_grids[side][kTemperature];
  p2_present_board_data copy = record;
  const COrvikBoardData view(BoardType(copy), BlockOf(copy), m_nEnhanced, 0);
  const int temperature = view.GetBoardTemp();
  grid->QuickSetText(0, 0, QStringLiteral("%1 ").arg(temperature) + vkui::DegreesCelsius());
  // White comes first so that the fault colour of an earlier reading does not outlast it. A
  // temperature of 99 is still Good and 100 is an Error.
  grid->QuickSetBackColor(1, 0, audiokit::kWhite);
  if (temperature < 100)
    grid->QuickSetText(1, 0, QStringLiteral("Good"));
  else
    SetFault(grid, 1, 0, QStringLiteral("Error"));
  grid->RedrawAll();
}

void CDlgOrvikPeltoStatus::UpdateLinks(int side, const p2_present_board_data& record) {
  MyCug* grid = m_grids[side][kLinks];
  p2_present_board_data copy = record;
  const COrvikBoardData view(BoardType(copy), BlockOf(copy), m_nEnhanced, 0);
  // Links count from 1 and rows from 0, so link 1 is shown in row 0.
  for (int link = 1; link <= LinkCount(); ++link) {
    const long row = link - 1;
    switch (view.GetPeltoFiberLinkStatus(link)) {
      case 1:
        grid->QuickSetText(0, row, QStringLiteral("Up"));
        grid->QuickSetBackColor(0, row, audiokit::kLinkUp);
        break;
      case 0:
        SetFault(grid, 0, row, QStringLiteral("Down"));
        break;
      case 0xFFFF:
        grid->QuickSetText(0, row, QString::fromLatin1(kNotInstalled));
        grid->QuickSetBackColor(0, row, audiokit::kNotInstalled);
        break;
      // Any other value leaves the status already shown.
      default:
        break;
    }
  }
  // The parameter is a flag for the primary side, not a side index, hence the inversion. The call
  // has to follow the loop because it reads the status texts back and may replace them.
  UpdateLinkSfpData(side == 0 ? 1 : 0);
}

// Fills the reading columns from the side's SFP record and then blanks rows without a usable
// module. It can also run on its own, in which case it works with the status texts left by the
// last UpdateLinks.
void CDlgOrvikPeltoStatus::UpdateLinkSfpData(int primary) {
  if (!m_bInitialised) return;
  MyCug* grid = m_grids[primary ? 0 : 1][kLinks];
  p2_present_sfp_data sfp{};
  const int got = primary ? GetPriBoardSfpData(&sfp) : GetRedBoardSfpData(&sfp);
  // Without SFP data the earlier readings stay, but the redraw is still needed for statuses that
  // UpdateLinks has just written.
  if (got == 0) {
    grid->RedrawAll();
    return;
  }
  const platform::PayloadReader read(sfp.bytes);
  // The record's own count, at byte 2, is cut to the grid's rows and the 64 entries. Entries take
  // 8 bytes each from byte 4 on, so the one for row 3 starts at byte 28.
  const int rows = std::min<int>({read.BE16(2), LinkCount(), kSfpEntries});
  auto powerText = [](uint16_t value) {
    return value == 0 ? QString::fromLatin1(kNotAvailable)
                      : QString::asprintf("%.2f dBm", CDlgOrvikPeltoStatus::GetPowerValue(value));
  };
  for (int r = 0; r < rows; ++r) {
    const platform::PayloadReader e = read.From(4 + 8 * static_cast<size_t>(r));
    const uint16_t rx = e.BE16(0);
    const uint16_t tx = e.BE16(2);
    // A signed value in steps of 1/256 degree, cut toward zero: 0x1980 is 25.5 and gives 25,
    // 0xFF00 gives -1, and 0xFF80 is -0.5 and gives 0.
    const int temperature = static_cast<int16_t>(e.BE16(4)) / 256;
    const uint16_t wavelength = e.BE16(6);
    const QString waveText = wavelength == 850 || wavelength == 1310 || wavelength == 1280
                                 ? QStringLiteral("%1 nm").arg(wavelength)
                                 : QString::fromLatin1(kNotAvailable);
    grid->QuickSetText(1, r, powerText(rx));
    grid->QuickSetText(2, r, powerText(tx));
    grid->QuickSetText(3, r, QStringLiteral("%1 ").arg(temperature) + vkui::DegreesCelsius());
    grid->QuickSetText(4, r, waveText);
    // The status is recognised by its text, so these strings must match the ones UpdateLinks
    // writes. A link that is down keeps its readings only with a non-zero temperature and a listed
    // wavelength: 25 degrees and 1310 nm stay, 0 degrees or 1300 nm blank the row. Once a row says
    // N/A, it stays blank until UpdateLinks writes a new status.
    const QString status = grid->QuickGetText(0, r);
    const bool blank = status == QLatin1String(kNotInstalled) || status == QLatin1String(kNotAvailable) ||
                       (status == QLatin1String("Down") && (temperature == 0 || waveText == kNotAvailable));
    if (!blank) continue;
    // "Not installed" says more than N/A, so it is kept.
    if (status != QLatin1String(kNotInstalled)) grid->QuickSetText(0, r, QString::fromLatin1(kNotAvailable));
    grid->QuickSetBackColor(0, r, audiokit::kNotInstalled);
    for (int c = 1; c <= 4; ++c) grid->QuickSetText(c, r, QStringLiteral(" "));
  }
  grid->RedrawAll();
}

// Asks the side's getter for each board and shows two bits of its data, one per grid. Column 0
// stands for board 2.
void CDlgOrvikPeltoStatus::UpdatePorts(int side) {
  MyCug* connections = m_grids[side][kPortConnections];
  MyCug* control = m_grids[side][kDataControl];
  for (int i = 0; i < PortCount(); ++i) {
    p2_present_board_data record{};
    const uint16_t board = static_cast<uint16_t>(i + 2);
    const int got = side == 0 ? GetPriBoardData(board, &record) : GetRedBoardData(board, &record);
    // Both cells are emptied here, so a removed board does not leave its last text behind.
    if (got == -1 || !HoldsBoardData(record)) {
      for (MyCug* grid : {connections, control}) {
        grid->QuickSetText(i, 0, QString());
        grid->SetColumnBackColor(i, audiokit::kWhite);
      }
      continue;
    }
    const COrvikBoardData view(BoardType(record), BlockOf(record), m_nEnhanced, 0);
    // Bit 0x04 selects the text for the connection and bit 0x08 the one for the control port; a
    // clear bit means primary. A value of 0x04 thus shows Redundant above and Primary below.
    const uint8_t connection = BlockOf(record)[view.HeaderBase() + 0x0D];
    const QString primaryText = m_nEnhanced ? QStringLiteral("P") : QStringLiteral("Primary");
    const QString redundantText = m_nEnhanced ? QStringLiteral("R") : QStringLiteral("Redundant");
    connections->QuickSetText(i, 0, (connection & 0x04) ? redundantText : primaryText);
    control->QuickSetText(i, 0, (connection & 0x08) ? redundantText : primaryText);
  }
  connections->RedrawAll();
  control->RedrawAll();
}

// Swaps a side's grids and port titles for its not-found text, while the group box stays visible.
// The null tests allow a call before InitGrids, when there are no grids yet.
void CDlgOrvikPeltoStatus::SetZoneStatus(int side, bool found) {
  for (MyCug* grid : m_grids[side])
    if (grid) grid->setVisible(found);
  for (QLabel* title : m_titles[side])
    if (title) title->setVisible(found);
  vkui::ShowControls(*this, {side == 0 ? IDC_PRI_NOT_FOUND : IDC_RED_NOT_FOUND}, !found);
}

void CDlgOrvikPeltoStatus::SetPriZoneStatus(bool found) { SetZoneStatus(0, found); }
void CDlgOrvikPeltoStatus::SetRedZoneStatus(bool found) { SetZoneStatus(1, found); }

// Empties both sides; before InitGrids it does nothing.
void CDlgOrvikPeltoStatus::ClearGridInfo() {
  for (auto& side : m_grids)
    for (MyCug* grid : side)
      if (grid) sssckit::EmptyCells(grid);
}

}  // namespace VkControl
