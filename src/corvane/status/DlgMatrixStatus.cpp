/*
 * Shows the router's crosspoints in a grid, one row per destination with a lock box and a column
 * per level, beside a list of sources to take from. InitData stores pointers to the record maps
 * and fills both grids; afterwards RefreshStatus redraws single destinations as their status
 * changes. Ids travel as cell parameters: destination ids in column 0, level ids in the headings,
 * source ids in the source list, so sorting rows does not break the lookups. Takes, locks, unlocks
 * and refreshes are sent as messages to the dialog's own window and do not touch the cells here.
 */
#include "corvane/status/DlgMatrixStatus.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QShortcut>
#include <algorithm>
#include <vector>

#include "corvane/controls/TemplateControls.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/status/MatrixRecords.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/MatrixTakeRequest.h"
#include "vkshared/messages.h"

namespace VkControl {

namespace dlgmatrixstatus {

// Bold italic face that sets reentry destinations apart in column 0; InitStatusGridData gives the
// other rows the grid's own font.
QFont ReentryFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(12);
  font.setWeight(QFont::Bold);
  font.setItalic(true);
  return font;
}

// The grid whose window holds the keyboard focus, or null.
MyCug* FocusedGrid(MyCug* a, MyCug* b) {
  // Focus may sit on a child widget inside a grid, so ancestry is tested as well as identity. With
  // no focused widget the result is null and OnCopy does nothing.
  QWidget* focus = QApplication::focusWidget();
  for (MyCug* grid : {a, b})
    if (grid && focus && (focus == grid || grid->isAncestorOf(focus))) return grid;
  return nullptr;
}

}  // namespace dlgmatrixstatus

// The placeholders and buttons must exist before InitDialogControl runs, because the grids attach
// to their control ids and ReSizeGrids gives up if a button is missing. With a parent the dialog
// becomes an embedded child widget instead of a window of its own.
CDlgMatrixStatus::CDlgMatrixStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(393, 266)));
  CDialogEx& d = *this;
  TemplateGridPlaceholder(d, IDC_STATUS_GRID, QStringLiteral("Matrix Status"), QRect(7, 7, 290, 230));
  TemplateGridPlaceholder(d, IDC_SOURCE_GRID, QStringLiteral("Sources"), QRect(310, 7, 76, 180));
  vkui::AddButton(d, IDC_TAKE, QStringLiteral("Take"), QRect(310, 195, 76, 14));
  vkui::AddButton(d, IDC_LOCK, QStringLiteral("Lock"), QRect(310, 215, 76, 14));
  vkui::AddButton(d, IDC_UNLOCK, QStringLiteral("UnLock"), QRect(310, 235, 76, 14));
  vkui::AddButton(d, IDC_REFRESH, QStringLiteral("Refresh"), QRect(240, 245, 50, 14));
  // The standard Copy command, from its keys.
  auto* copy = new QShortcut(QKeySequence::Copy, this);
  // Limits the shortcut to focus inside this dialog, so the copy keys stay free for other parts of
  // the same window.
  copy->setContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QShortcut::activated, this, [this] { FireCommand(ID_EDIT_COPY); });
  InitDialogControl();
}

CDlgMatrixStatus::~CDlgMatrixStatus() = default;

// ReSizeGrids comes last because it needs both grids; a resize arriving earlier finds a null
// pointer and returns.
void CDlgMatrixStatus::InitDialogControl() {
  m_pStatusGrid = new MySourceCug;
  m_pStatusGrid->AttachGrid(this, IDC_STATUS_GRID);
  InitStatusGrid();
  m_pSourceGrid = new MySourceCug;
  m_pSourceGrid->AttachGrid(this, IDC_SOURCE_GRID);
  InitSrcListGrid();
  ReSizeGrids();
}

// Sets up the two fixed columns, destination name and lock box. Level columns start at 2 and are
// added by InitStatusGridData once the levels are known.
void CDlgMatrixStatus::InitStatusGrid() {
  MySourceCug& g = *m_pStatusGrid;
  InitMatrixGridDefaults(g);
  g.SetColCount(2);
  g.SetRowCount(0);
  g.SetSideHeadingCols(1);
  g.SetSideHeadingWidth(20);
  g.SetTopHeadingRows(1);
  g.QuickSetText(0, -1, QStringLiteral("Destinations"));
  g.QuickSetText(1, -1, QStringLiteral("Lock"));
  g.SetMultiSelect(true);
  g.EnableMenu(true);
  g.resize(g.GetFullWidth(), g.GetFullHeight());
}

void CDlgMatrixStatus::InitSrcListGrid() {
  MySourceCug& g = *m_pSourceGrid;
  InitMatrixGridDefaults(g);
  g.SetColCount(1);
  // A starting size only; InitSourceGridData replaces it with the number of source records.
  g.SetRowCount(IsShortForm() ? 256 : 4800);
  g.SetSideHeadingCols(0);
  g.SetSideHeadingWidth(0);
  g.SetTopHeadingRows(1);
  g.QuickSetText(0, -1, QStringLiteral("Sources"));
  g.SetRowHighlight(1);
}

// Adjusts the Refresh button and the layout but does not refill cells, so names already shown stay
// until the next fill or status update.
void CDlgMatrixStatus::SetBoardType(int boardType) {
  m_nBoardType = boardType;
  if (QWidget* refresh = findControl(IDC_REFRESH)) refresh->setVisible(!IsShortForm());
  ReSizeGrids();
}

// The maps and the configuration are kept by pointer and read again on later refreshes and sorts,
// so they must outlive their use here. The saved sort is read before the fill because
// InitStatusGridData ends by applying it. Without a configuration the present sort settings stay.
void CDlgMatrixStatus::InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                                CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<ComDstStatus>* status,
                                CSCCommonCfg* config) {
  m_pLevels = levels;
  m_pDests = dests;
  m_pSources = sources;
  m_pStatus = status;
  m_pConfig = config;
  if (m_pConfig) {
    int column = 0, ascending = 1;
    m_pConfig->GetMatrixSort(column, ascending);
    m_nSortColumn = column;
    m_nStatusSortDirection = ascending ? 1 : 2;
  }
  InitStatusGridData();
  InitSourceGridData();
  ReSizeGrids();
}

// --- filling ----------------------------------------------------------------------------------

int CDlgMatrixStatus::Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) const {
  return GetFirstLevelByNumber(m_pLevels, level);
}

int CDlgMatrixStatus::Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) const {
  return GetNextLevelByNumber(m_pLevels, level);
}

// Rebuilds the grid in three steps whose order matters: headings with their level ids, then each
// row's destination id, then its status. UpdateGridWithDestStatus finds level columns through the
// heading ids and, in the short form, the destination through the row's id.
void CDlgMatrixStatus::InitStatusGridData() {
  MySourceCug& g = *m_pStatusGrid;
  g.ClearAllCells();
  g.RedrawAll();
  const int levelCount = m_pLevels ? m_pLevels->GetCount() : 0;
  // Two extra columns for name and lock: 8 levels give 10 columns, with the levels in columns 2 to
  // 9.
  g.SetColCount(levelCount + 2);
  // Headings of a former level set go too.
  if (g.ColCount() > 2) g.ClearCellRange(2, -1, g.ColCount() - 1, -1);
  // This record is also the cursor: the next call looks for the level following the one it holds,
  // and a result of 0 means one was found.
  p2_com_level_data level{};
  int col = 2;
  for (int found = Get_First_Level_Data_ByLevelNum(&level); found == 0 && col < g.ColCount();
       found = Get_Next_Level_Data_ByLevelNum(&level), ++col) {
    g.QuickSetText(col, -1, LevelNickName(level));
    g.QuickSetParam(col, -1, LevelIdOf(level));
  }

  const long destCount = m_pDests ? m_pDests->GetCount() : 0;
  g.SetRowCount(destCount);
  for (long row = 1; row < destCount; row += 2)
    for (int c = 0; c < g.ColCount(); ++c) g.QuickSetBackColor(c, row, kGridStripeGreen);
  const QFont reentry = dlgmatrixstatus::ReentryFont();
  long row = 0;
  WalkRecords(m_pDests, [&](const p2_com_destination_data& dest) {
    // Returning false ends the walk, so no record is written past the last row.
    if (row >= g.RowCount()) return false;
    const uint16_t id = DestIdOf(dest);
    g.QuickSetText(0, row, DestEngName(dest));
    g.QuickSetParam(0, row, id);
    g.QuickSetFont(0, row, IsReentryDest(dest) ? reentry : g.font());
    vkgrid::GridCell box;
    g.GetCell(1, row, &box);
    box.SetReadOnly(false);
    box.SetCellType(vkgrid::kCellTypeCheckBox);
    box.SetCellTypeEx(vkgrid::kCheckBoxCross);
    box.SetLabelText(QStringLiteral("Locked"));
    box.SetAlignment(vkgrid::kAlignLeft | vkgrid::kAlignVCenter);
    g.SetCell(1, row, &box);
    ComDstStatus status{};
    if (m_pStatus && m_pStatus->GetData(id, &status) == 0) UpdateGridWithDestStatus(row, status);
    ++row;
    return true;
  });
  // A negative column means unsorted, which leaves the rows in the order of the record walk.
  if (m_nSortColumn >= 0) g.SortByColumn(m_nSortColumn, destCount, m_nStatusSortDirection);
  g.RedrawAll();
}

void CDlgMatrixStatus::InitSourceGridData() {
  MySourceCug& g = *m_pSourceGrid;
  g.ClearAllCells();
  const long count = m_pSources ? m_pSources->GetCount() : 0;
  g.SetRowCount(count);
  long row = 0;
  WalkRecords(m_pSources, [&](const p2_com_source_data& source) {
    if (row >= g.RowCount()) return false;
    g.QuickSetText(0, row, SourceEngName(source));
    g.QuickSetParam(0, row, SourceIdOf(source));
    ++row;
    return true;
  });
  g.RedrawAll();
}

// Returns the row showing a destination, or -1. The cached row is checked against the grid before
// use, so a sort or refill needs no explicit reset: a mismatch triggers a rebuild. An id that is
// not in the grid costs a full pass on each call.
long CDlgMatrixStatus::GetDestRowByDestId(uint16_t id) const {
  // A status burst asks for every destination in turn: one pass over the
  // grid serves all of them until the rows move.
  const auto valid = [&](long row) {
    return row < m_pStatusGrid->RowCount() && m_pStatusGrid->GetCellParam(0, row) == id;
  };
  if (auto it = m_rowByDestId.find(id); it != m_rowByDestId.end() && valid(it->second)) return it->second;
  m_rowByDestId.clear();
  for (long row = m_pStatusGrid->RowCount() - 1; row >= 0; --row) {  // the first row of an id wins
    const long param = m_pStatusGrid->GetCellParam(0, row);
    // The range check keeps a cell without an id out of the map; cast to 16 bits, -1 would pass
    // for id 65535.
    if (param >= 0 && param <= 0xFFFF) m_rowByDestId[static_cast<uint16_t>(param)] = row;
  }
  if (auto it = m_rowByDestId.find(id); it != m_rowByDestId.end() && valid(it->second)) return it->second;
  return -1;
}

// Level columns are found by id, not position, as they are ordered by level number. Returns -1 for
// a level without a column.
int CDlgMatrixStatus::GetLevelColByLevelId(uint16_t id) const {
  for (int col = 2; col < m_pStatusGrid->ColCount(); ++col)
    if (m_pStatusGrid->GetCellParam(col, -1) == id) return col;
  return -1;
}

// Drops everything up to and including a mark, five characters from its start, which is the length
// of the marks written by UpdateGridWithDestStatus with their two spaces. "(R)  CAM1" becomes
// "CAM1". Repeats until no mark is left, so marks do not pile up.
void CDlgMatrixStatus::FixName(QString& text) {
  for (const QString& mark : {QStringLiteral("(C) "), QStringLiteral("(R) ")}) {
    for (int pos = text.indexOf(mark); pos >= 0; pos = text.indexOf(mark)) text = text.mid(pos + 5);
  }
}

// Writes one destination's lock state and source names into its row without redrawing; callers do
// that. A level whose source is 0 or unknown gets an empty name, so an old name does not linger.
void CDlgMatrixStatus::UpdateGridWithDestStatus(long row, const ComDstStatus& status) {
  MySourceCug& g = *m_pStatusGrid;
  g.QuickSetNumber(1, row, status.locked ? 1 : 0);
  p2_com_destination_data dest{};
  // Only the short form needs the destination record, for the output test below; a failed lookup
  // falls back to an empty record.
  if (IsShortForm() && (!m_pDests || m_pDests->GetData(static_cast<uint16_t>(g.GetCellParam(0, row)), &dest) != 0))
    dest = p2_com_destination_data{};
  const COLORREF plain = MySourceCug::StripeColor(row);
  for (int level = 1; level <= LevelCount(); ++level) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(level));
    if (col < 0) continue;
    const ComDstStatusLevel& s = status.levels[level - 1];
    QString text;
    p2_com_source_data source{};
    if (s.source != 0 && m_pSources && m_pSources->GetData(s.source, &source) == 0) {
      // In the short form a name appears only if the source has an input and the destination an
      // output on this level.
      if (!IsShortForm() || (SourceInputOf(source, level) != 0 && DestOutputOf(dest, level) != 0))
        text = SourceEngName(source);
    }
    vkgrid::GridCell cell;
    g.GetCell(col, row, &cell);
    FixName(text);
    // Back to the stripe colour first, so a cell whose flags have been cleared loses its red.
    cell.SetBackColor(plain);
    QString shown = text;
    if (s.flag1) {
      cell.SetBackColor(kMarkRed);
      shown = QStringLiteral("(R)  ") + text;
    }
    // Tested second, so with both flags set the cell reads "(C)" and not "(R)".
    if (s.flag2) {
      cell.SetBackColor(kMarkRed);
      shown = QStringLiteral("(C)  ") + text;
    }
    cell.SetText(shown);
    g.SetCell(col, row, &cell);
  }
}

// Ignores a destination that has no row. The grid is not sorted again, so the row keeps its place
// even if the sorted column's text changed.
void CDlgMatrixStatus::RefreshStatus(uint16_t destId) {
  const long row = GetDestRowByDestId(destId);
  if (row < 0) return;
  ComDstStatus status{};
  if (m_pStatus && m_pStatus->GetData(destId, &status) == 0) UpdateGridWithDestStatus(row, status);
  if (m_pStatusGrid->IsRowVisible(row)) m_pStatusGrid->RedrawRow(row);
}

void CDlgMatrixStatus::ClearStatusGrid() {
  m_pStatusGrid->ClearAllCells();
  m_pStatusGrid->RedrawAll();
}

void CDlgMatrixStatus::ClearSourceGrid() {
  m_pSourceGrid->ClearAllCells();
  m_pSourceGrid->RedrawAll();
}

void CDlgMatrixStatus::ClearGrids() {
  ClearStatusGrid();
  ClearSourceGrid();
}

// --- commands ---------------------------------------------------------------------------------

bool CDlgMatrixStatus::OnCommand(int id) {
  switch (id) {
    case IDC_TAKE:
      OnTake();
      return true;
    case IDC_LOCK:
      OnLockButton(true);
      return true;
    case IDC_UNLOCK:
      OnLockButton(false);
      return true;
    case IDC_REFRESH:
      OnRefresh();
      return true;
    case ID_EDIT_COPY:
      OnCopy();
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

// Takes the source list's current row. Focus goes back to the status grid even when nothing was
// taken.
void CDlgMatrixStatus::OnTake() {
  if (m_pSourceGrid->CurrentCol() == 0 && m_pSourceGrid->CurrentRow() >= 0) TakeSource(m_pSourceGrid->CurrentRow());
  m_pStatusGrid->setFocus();
}

// Sends one take per selected destination row, carrying the source for the levels whose columns
// the block covers.
void CDlgMatrixStatus::TakeSource(long sourceRow) {
  const long param = m_pSourceGrid->GetCellParam(0, sourceRow);
  // A cleared row (after "Refresh") names no source.
  if (param < 0) return;
  const uint16_t sourceId = static_cast<uint16_t>(param);
  std::vector<vkgrid::Block> blocks = m_pStatusGrid->SelectedBlocks();
  size_t first = 0;
  // A single name cell as the first block is passed over, so a lone current cell in column 0 does
  // not count as a chosen target.
  if (!blocks.empty() && blocks[0].startCol == 0 && blocks[0].endCol == 0 && blocks[0].startRow == blocks[0].endRow)
    first = 1;
  const int levels = LevelCount();
  for (size_t b = first; b < blocks.size(); ++b) {
    const vkgrid::Block& block = blocks[b];
    for (long row = block.startRow; row <= block.endRow; ++row) {
      MatrixTakeRequest take = MakeMatrixTakeRequest(static_cast<uint16_t>(m_pStatusGrid->GetCellParam(0, row)));
      // Name and lock columns carry no level, so the walk starts at 2 at the earliest. A block
      // over columns 1 to 3 and rows 4 to 5 sends two takes, each setting the levels of columns 2
      // and 3.
      for (int col = std::max(block.startCol, 2); col <= block.endCol; ++col)
        for (int level = 1; level <= levels; ++level)
          if (GetLevelColByLevelId(static_cast<uint16_t>(level)) == col)
            SetMatrixTakeSource(take, levels, level, sourceId);
      platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_TAKE_SWITCH, 0, 0,
                            platform::MakePayload(MatrixTakeBytes(take, levels)));
    }
  }
}

void CDlgMatrixStatus::OnLockButton(bool lock) {
  for (const vkgrid::Block& block : m_pStatusGrid->SelectedBlocks()) {
    // Only blocks that include the lock column count: columns 0 to 3 qualify, columns 2 to 4 do
    // not.
    if (block.startCol > 1 || block.endCol < 1) continue;
    for (long row = block.startRow; row <= block.endRow; ++row) {
      const auto dest = static_cast<uint16_t>(m_pStatusGrid->GetCellParam(0, row));
      platform::SendMessage(GetSafeHwnd(), lock ? vkmsg::WM_SC_LOCK_DEST : vkmsg::WM_SC_UNLOCK_DEST, dest, 0);
    }
  }
  m_pStatusGrid->setFocus();
}

void CDlgMatrixStatus::OnRefresh() { platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_REFRESH_MATRIX, 0, 0); }

void CDlgMatrixStatus::OnCopy() {
  MyCug* grid = dlgmatrixstatus::FocusedGrid(m_pStatusGrid, m_pSourceGrid);
  if (!grid) return;
  // Copying handles one contiguous block; a split selection gets a message instead.
  if (grid->GetSelectedBlockCount() >= 2) {
    MessageBox(QString::fromUtf8(kSplitSelectionText));
    return;
  }
  grid->CopySelected();
}

void CDlgMatrixStatus::OnLockBox(long row, intptr_t state) {
  // The box's own row: the one the user ticked, whichever cell is current.
  if (row < 0 || row >= m_pStatusGrid->RowCount()) return;
  const auto dest = static_cast<uint16_t>(m_pStatusGrid->GetCellParam(0, row));
  // State 1 asks for a lock, any other state for an unlock.
  platform::SendMessage(GetSafeHwnd(), state == 1 ? vkmsg::WM_SC_LOCK_DEST : vkmsg::WM_SC_UNLOCK_DEST, dest, 0);
}

// --- sorting and the heading menu ---------------------------------------------------------------

void CDlgMatrixStatus::SortStatusGrid(int col) {
  // The direction is shared by all columns, so sorting by a different column flips it too. 1 is
  // saved as ascending and 2 as not ascending, which InitData turns back into 1 and 2.
  m_nStatusSortDirection = m_nStatusSortDirection == 1 ? 2 : 1;
  m_nSortColumn = col;
  const long rows = m_pDests ? m_pDests->GetCount() : m_pStatusGrid->RowCount();
  m_pStatusGrid->SortByColumn(col, rows, m_nStatusSortDirection);
  if (m_pConfig) m_pConfig->SetMatrixSort(col, m_nStatusSortDirection == 1 ? 1 : 0);
  m_pStatusGrid->RedrawAll();
}

void CDlgMatrixStatus::SortSourceGrid() {
  m_nSourceSortDirection = m_nSourceSortDirection == 1 ? 2 : 1;
  const long rows = m_pSources ? m_pSources->GetCount() : m_pSourceGrid->RowCount();
  m_pSourceGrid->SortByColumn(0, rows, m_nSourceSortDirection);
  m_pSourceGrid->RedrawAll();
}

void CDlgMatrixStatus::OnHeadingMenuStart(int /*col*/, long row, int /*section*/) {
  // Emptied before the row test, so a menu opened on an ordinary cell shows no items left from a
  // heading.
  m_pStatusGrid->EmptyMenu();
  if (row != -1) return;
  m_pStatusGrid->AddMenuItem(ID_UNSORT, QStringLiteral("Unsort"));
  AddLockColumnsItem(*m_pStatusGrid);
}

void CDlgMatrixStatus::OnHeadingMenuCommand(int col, int item) {
  if (item == ID_LOCK_COLUMNS) {
    ToggleLockColumns(*m_pStatusGrid, col);
  } else if (item == ID_UNSORT) {
    // The original order is not stored anywhere; it comes back by refilling the grid from the
    // records with sorting off. The direction is still saved, so the next sort flips from it.
    m_nSortColumn = -1;
    if (m_pConfig) m_pConfig->SetMatrixSort(-1, m_nStatusSortDirection == 1 ? 1 : 0);
    InitStatusGridData();
  }
}

// The meaning of the notification words depends on the code: the row is in word2 for a double
// click but in word3 for a lock box. Each case also checks which grid sent it.
platform::LRESULT CDlgMatrixStatus::OnGridNotify(MyCugNotify& n) {
  const bool status = n.hdr.idFrom == IDC_STATUS_GRID;
  const bool sources = n.hdr.idFrom == IDC_SOURCE_GRID;
  switch (n.hdr.code) {
    case MYCUG_DCLICK:
      if (sources && n.word2 >= 0) TakeSource(static_cast<long>(n.word2));
      break;
    case MYCUG_CELLTYPE:
      if (status && n.word1 == vkgrid::kCellTypeCheckBox && n.word4 == vkgrid::kCheckBoxSet)
        OnLockBox(static_cast<long>(n.word3), n.word5);
      break;
    case MYCUG_MENUSTART:
      if (status) OnHeadingMenuStart(static_cast<int>(n.word1), static_cast<long>(n.word2), static_cast<int>(n.word3));
      break;
    case MYCUG_MENUCOMMAND:
      if (status) OnHeadingMenuCommand(static_cast<int>(n.word1), static_cast<int>(n.word4));
      break;
    case MYCUG_THDCLICK:
      if (status && n.word1 >= 0) SortStatusGrid(static_cast<int>(n.word1));
      if (sources && n.word1 == 0) SortSourceGrid();
      break;
    default:
      break;
  }
  return 0;
}

// --- layout -----------------------------------------------------------------------------------------

void CDlgMatrixStatus::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  ReSizeGrids();
}

// Lays out the source list and its buttons on the right first, since the status grid gets the
// width that remains. Runs on each resize and after anything that changes the grids' size or the
// Refresh button.
void CDlgMatrixStatus::ReSizeGrids() {
  if (!m_pStatusGrid || !m_pSourceGrid) return;
  QWidget* take = findControl(IDC_TAKE);
  QWidget* lock = findControl(IDC_LOCK);
  QWidget* unlock = findControl(IDC_UNLOCK);
  QWidget* refresh = findControl(IDC_REFRESH);
  if (!take || !lock || !unlock || !refresh) return;
  const int clientW = width(), clientH = height();
  const int h = take->height();
  // The 70 is the gaps below the list: 20 to Take, 20 to Lock, 10 to UnLock and 20 to the window's
  // edge. With a height of 600 and buttons of 24, the list gets 600 - 20 - 142 = 438 and UnLock
  // ends at 580.
  const int available = clientH - 20 - (3 * h + 70);
  const int srcH = IsShortForm() ? m_pSourceGrid->FitHeightToRows(available) : available;
  const int srcW = m_pSourceGrid->GetFullWidth();
  const QRect src(clientW - 20 - srcW, 20, srcW, std::max(srcH, 0));
  m_pSourceGrid->setGeometry(src);

  // Leaves a margin of 20 on the left and a gap of 20 before the source list.
  const int W = src.left() - 40;
  const bool refreshShown = !IsShortForm();
  // Refresh sits 5 below the full grid height; when hidden, its height goes to the grid.
  const int H = clientH - 40 - (refreshShown ? h : 0);
  if (refreshShown) refresh->setGeometry(W - refresh->width(), 25 + H, refresh->width(), h);
  const int gridH = m_pStatusGrid->GetTotalRowsHeight() > H ? m_pStatusGrid->FitHeightToRows(H) : H;
  const int gridW = m_pStatusGrid->GetTotalColsWidth() > W ? m_pStatusGrid->FitWidthToCols(W) : W;
  m_pStatusGrid->setGeometry(20, 20, std::max(gridW, 0), std::max(gridH, 0));

  // Measured from the list's actual height, so the buttons move up when the short form shrinks it.
  // QRect::bottom() would be one pixel less.
  const int takeTop = src.top() + src.height() + 20;
  take->setGeometry(src.left(), takeTop, srcW, h);
  lock->setGeometry(src.left(), takeTop + h + 20, srcW, h);
  unlock->setGeometry(src.left(), takeTop + 2 * h + 30, srcW, h);
}

}  // namespace VkControl
