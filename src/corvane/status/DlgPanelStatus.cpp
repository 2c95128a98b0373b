/*
 * Fills a grid with panel status records read through a borrowed pointer, and looks up each
 * panel's name in the configured panel list by id. InitData stores both pointers and starts a
 * rebuild, which sets the panel servers apart from the other panels and writes the rows in grouped
 * order. A posted status change patches its row first and then runs the same rebuild, so the
 * records behind the pointer decide what stays on show. Column 0 holds the panel id and is the key
 * by which button presses and status messages find their row, since sorting moves rows about.
 */
#include "corvane/status/DlgPanelStatus.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "corvane/controls/TemplateControls.h"
#include "corvane/status/MatrixRecords.h"
#include "corvane/status/PanelStatusRecords.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"
#include "vkshared/messages.h"

namespace VkControl {

// Stand-alone use takes the six-column layout, which includes the Status column.
CDlgPanelStatus::CDlgPanelStatus(QWidget* parent) : CDlgPanelStatus(false, parent) {}

CDlgPanelStatus::CDlgPanelStatus(bool networkColumns, QWidget* parent)
    : CDialogEx(IDD, parent), m_bNetwork(networkColumns) {
  // With a parent the dialog is a page inside it, so it must drop the window flag that would make
  // it a top-level window.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(489, 294)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, IDC_PANEL_GROUP, QStringLiteral("Panel Status"), QRect(7, 7, 475, 280));
  TemplateGridPlaceholder(d, IDC_PANEL_GRID, QStringLiteral("Panel Status"), QRect(20, 20, 449, 230));
  vkui::AddButton(d, IDC_RESET_ALL, QStringLiteral("Reset All Panels"), QRect(20, 260, 80, 14));
  vkui::AddButton(d, IDC_REFRESH, QStringLiteral("Refresh Panel Status"), QRect(110, 260, 80, 14));
  vkui::AddCheck(d, IDC_SORT_NAMES, QStringLiteral("Sort Panel Lists"), QRect(200, 260, 80, 14));
  // The grid attaches to the IDC_PANEL_GRID placeholder and ReSizeGrids places the buttons below
  // it, so both run after the controls are added.
  InitPanelStatusGrid();
  ReSizeGrids();
}

CDlgPanelStatus::~CDlgPanelStatus() = default;

void CDlgPanelStatus::InitPanelStatusGrid() {
  m_pGrid = new MyCug;
  MyCug& g = *m_pGrid;
  g.AttachGrid(this, IDC_PANEL_GRID);
  g.m_nButtonIndex = g.AddCellType(&g.m_buttonType);
  InitMatrixGridDefaults(g);
  const QStringList headings =
      m_bNetwork ? QStringList{QStringLiteral("Address"), QStringLiteral("Type"), QStringLiteral("Name"),
                               QStringLiteral("Port"), QStringLiteral("Reset Panel")}
                 : QStringList{QStringLiteral("Address"), QStringLiteral("Type"), QStringLiteral("Name"),
                               QStringLiteral("Status"),  QStringLiteral("Port"), QStringLiteral("Reset Panel")};
  // The column count follows the heading list, but portCol below does not: without the Status
  // column the port moves from 4 to 3, and a change to the headings must be matched there.
  g.SetColCount(static_cast<int>(headings.size()));
  g.SetRowCount(0);
  g.SetSideHeadingCols(1);
  g.SetSideHeadingWidth(20);
  g.SetTopHeadingRows(1);
  const int portCol = m_bNetwork ? 3 : 4;
  g.SetColWidth(portCol, 140);
  for (int col = 0; col < headings.size(); ++col) g.QuickSetText(col, -1, headings[col]);
  g.RedrawAll();
  g.GotoCell(0, -1);
  g.GotoCell(0, 0);
}

// Keeps the pointers, not copies, and reads them again on later status messages, so both
// containers must outlive their use here or be replaced by another InitData call.
void CDlgPanelStatus::InitData(CMapIdToPtr<p2_com_present_panel_status_data>* status, PanelList* panels) {
  m_pStatus = status;
  m_pPanels = panels;
  m_pGrid->ClearAllCells();
  m_pGrid->RedrawAll();
  InitSortPanelServer();
  ReSizeGrids();
}

void CDlgPanelStatus::InitSortNamesState(int state) {
  if (auto* box = findControl<QCheckBox>(IDC_SORT_NAMES)) box->setChecked(state != 0);
}

// Copies the records that are not panel servers into m_otherPanels, which SortPanelServer then
// uses up. The list must be refilled before each sort: a second sort on its own would find only
// the panels that matched no server.
void CDlgPanelStatus::InitSortPanelServer() {
  m_otherPanels.clear();
  WalkRecords(m_pStatus, [&](const p2_com_present_panel_status_data& record) {
    if (PanelTypeOf(record) != kPanelServerType) m_otherPanels.push_back(record);
    return true;
  });
  SortPanelServer();
}

void CDlgPanelStatus::SortPanelServer() {
  // The row count has to be set first, because InsertPanelStatusByGridRow drops a row outside it.
  m_pGrid->SetRowCount(m_pStatus ? m_pStatus->GetCount() : 0);
  long n = 0;
  WalkRecords(m_pStatus, [&](const p2_com_present_panel_status_data& server) {
    if (PanelTypeOf(server) != kPanelServerType) return true;
    InsertPanelStatusByGridRow(n++, server);
    const uint32_t at = PanelAddressOf(server);
    // Moves the panels at this server's address in below it. With a server at A and panels P1 at A
    // and P2 at B, the rows become server, P1, P2. A placed panel is erased, so it appears once
    // even when two servers share an address; the first server walked gets it. The index stays put
    // after an erase because the next element has slid into that place.
    for (size_t i = 0; i < m_otherPanels.size();) {
      if (PanelAddressOf(m_otherPanels[i]) == at) {
        InsertPanelStatusByGridRow(n++, m_otherPanels[i]);
        m_otherPanels.erase(m_otherPanels.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    return true;
  });
  // Panels whose address matches no server still get a row, after all the servers.
  for (const auto& record : m_otherPanels) InsertPanelStatusByGridRow(n++, record);
}

void CDlgPanelStatus::InsertPanelStatusByGridRow(long row, const p2_com_present_panel_status_data& record) {
  MyCug& g = *m_pGrid;
  if (row < 0 || row >= g.RowCount()) return;
  // A re-sort moves rows: each gets its own shading again.
  for (int col = 0; col < g.ColCount(); ++col) {
    if (row % 2)
      g.QuickSetBackColor(col, row, kGridStripeGreen);
    else
      g.QuickSetBackColor(col, row, kGridWhite);
  }
  const uint16_t id = PanelIdOf(record);
  const bool online = PanelStatusByteOf(record) != 0;
  // The id goes under the "Address" heading and must stay a plain number, as GetGridRowByPanelId
  // and the button handler read it back from here.
  g.QuickSetNumber(0, row, id);
  g.QuickSetText(1, row, QString::fromStdString(GetPanelModelName(PanelTypeOf(record))));
  g.QuickSetText(2, row, NameOfPanel(id));
  SetPanelStatusCell(g, 3, row, online);
  g.QuickSetText(4, row, PanelPortText(PanelAddressOf(record), PanelPortOf(record)));
  // The else branch is needed because rows are reused: an off-line panel may land on a row that
  // held a button before.
  if (online)
    SetPanelResetButton(g, 5, row);
  else
    SetPlainCell(g, 5, row, row % 2 ? kGridStripeGreen : kGridWhite);
  if (g.IsRowVisible(row)) g.RedrawRow(row);
}

// Returns a pointer into the configured list, valid only while the list keeps that record. A null
// list, empty entries and an unknown id are all tolerated; the last gives null, and NameOfPanel
// then shows an empty name.
const p2_com_panel_data* CDlgPanelStatus::GetPanelbyID(uint16_t id) const {
  if (!m_pPanels) return nullptr;
  for (const auto& panel : *m_pPanels)
    if (panel && panel->id == id) return panel.get();
  return nullptr;
}

QString CDlgPanelStatus::NameOfPanel(uint16_t id) const {
  const p2_com_panel_data* panel = GetPanelbyID(id);
  return panel ? ConfiguredPanelName(*panel) : QString();
}

// Searches the cells instead of remembering rows, because a heading click or a rebuild can reorder
// them. Returns -1 when no row carries the id.
long CDlgPanelStatus::GetGridRowByPanelId(uint16_t id) const {
  for (long row = 0; row < m_pGrid->RowCount(); ++row)
    if (static_cast<uint16_t>(m_pGrid->GetCellNumber(0, row)) == id) return row;
  return -1;
}

// --- messages --------------------------------------------------------------------------------

platform::LRESULT CDlgPanelStatus::OnMessage(platform::Message& m) {
  if (m.msg == UWM_KOVA_CELLTYPE_BUTTON_PRESSED) return OnCellTypeButtonPressed(m.wParam, m.lParam);
  if (m.msg == vkmsg::UM_PANEL_STATUS_CHANGED) return OnStatusMessage(m.wParam, m.lParam);
  return CDialogEx::OnMessage(m);
}

platform::LRESULT CDlgPanelStatus::OnCellTypeButtonPressed(platform::WPARAM, platform::LPARAM row) {
  // The message gives only a row, so the id is read from column 0 as the grid stands now.
  const auto id = static_cast<uint16_t>(m_pGrid->GetCellNumber(0, static_cast<long>(row)));
  platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_PANEL_STATUS_BUTTON, id, 0);
  return 0;
}

platform::LRESULT CDlgPanelStatus::OnStatusMessage(platform::WPARAM status, platform::LPARAM address) {
  // Unpacks the status word: 0x1F908005 gives id 5, on-line set, and port 0x1F90, which is 8080.
  const auto word = static_cast<uint32_t>(status);
  const auto id = static_cast<uint16_t>(word & 0x7FFF);
  const bool online = (word & 0x8000) != 0;
  const int port = static_cast<int>(word >> 16);
  const long row = GetGridRowByPanelId(id);
  // A panel without a row is not added here; the grid stays as it is and the sender gets -1.
  if (row < 0) return -1;
  MyCug& g = *m_pGrid;
  SetPanelStatusCell(g, 3, row, online);
  if (online) {
    SetPanelResetButton(g, 5, row);
  } else {
    // Keeps the shading the row has now, which after a heading sort need not match its odd or even
    // position.
    vkgrid::GridCell first;
    g.GetCell(0, row, &first);
    const COLORREF back =
        first.HasBackColor() ? first.GetBackColor() : vkui::FromQColor(palette().color(QPalette::Base));
    SetPlainCell(g, 5, row, back);
  }
  g.QuickSetText(4, row, PanelPortText(static_cast<uint32_t>(address), port));
  if (g.IsRowVisible(row)) g.RedrawRow(row);
  // Rewrites every row from m_pStatus, so the record there must already hold the new state or the
  // old one comes back. It also replaces a heading sort with the server grouping.
  InitSortPanelServer();
  return 0;
}

void CDlgPanelStatus::OnGridPanelClick(int col, long row) {
  // Row -1 is the top heading and a negative column the side heading, so only clicks on a column
  // title sort.
  if (row != -1 || col < 0) return;
  // One direction serves all columns. It starts at 0, so the first click sorts with 1 and the next
  // with 2, even on a different column.
  m_nSortDirection = m_nSortDirection == 1 ? 2 : 1;
  m_pGrid->SortByColumn(col, m_pGrid->RowCount(), m_nSortDirection);
  m_pGrid->RedrawAll();
}

platform::LRESULT CDlgPanelStatus::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom == IDC_PANEL_GRID && n.hdr.code == MYCUG_THDCLICK)
    OnGridPanelClick(static_cast<int>(n.word1), static_cast<long>(n.word2));
  return 0;
}

// --- layout ------------------------------------------------------------------------------------

void CDlgPanelStatus::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  ReSizeGrids();
}

void CDlgPanelStatus::ReSizeGrids() {
  if (!m_pGrid) return;
  QWidget* resetAll = findControl(IDC_RESET_ALL);
  QWidget* refresh = findControl(IDC_REFRESH);
  QWidget* sort = findControl(IDC_SORT_NAMES);
  QWidget* group = findControl(IDC_PANEL_GROUP);
  // Does nothing until the grid and these controls exist, since the layout is computed from their
  // sizes.
  if (!resetAll || !refresh || !sort || !group) return;
  const int bh = resetAll->height(), bw = resetAll->width();
  const int clientW = width(), clientH = height();
  int gridH = m_pGrid->GetTotalRowsHeight();
  const int gridW = m_pGrid->RowCount() < 20 ? m_pGrid->GetTotalColsWidth() : m_pGrid->FitWidthToCols(clientW - 60);
  // The 70 is 30 above the grid, 20 between grid and buttons and 20 below them. With a client
  // height of 600 and buttons 25 high the limit is 505: the grid ends at 535 at most, the buttons
  // run from 555 to 580 and the group box ends at 600.
  const int limit = clientH - bh - 70;
  if (gridH > limit) gridH = m_pGrid->FitHeightToRows(limit);
  // A very small window makes the limit negative, so both sizes are held at zero or more.
  const QRect grid(30, 30, std::max(gridW, 0), std::max(gridH, 0));
  m_pGrid->setGeometry(grid);
  // Computed from left plus width because QRect::right() and bottom() give the last pixel inside,
  // one less.
  const int gridRight = grid.left() + grid.width(), gridBottom = grid.top() + grid.height();
  const QRect box = group->geometry();
  group->setGeometry(box.left(), box.top(), gridRight + 30 - box.left(), gridBottom + bh + 40 - box.top());
  resetAll->setGeometry(30, gridBottom + 20, bw, bh);
  refresh->setGeometry(30 + bw + 20, gridBottom + 20, bw, bh);
  sort->setGeometry(30 + 2 * (bw + 20), gridBottom + 20, bw, bh);
}

}  // namespace VkControl
