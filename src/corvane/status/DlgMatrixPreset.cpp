/*
 * Edits a matrix preset in a grid: column 0 holds the destination name, column 1 the lock box, and
 * each column from 2 on a level, with source names in its cells. InitData stores the record maps,
 * fills the two side lists and sets the level columns. The grid is then filled from the lists, the
 * clipboard, a preset file or the current matrix status. Takes read the names back and find their
 * ids through the side lists, so InitData has to come first. A flag fixed at construction selects
 * the small-scale variant, which differs in row set-up and in how locks are handled.
 */
#include "corvane/status/DlgMatrixPreset.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

#include "corvane/controls/TemplateControls.h"
#include "corvane/status/MatrixPresetFile.h"
#include "corvane/status/MatrixRecords.h"
#include "platform/Clock.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/WaitCursor.h"
#include "vkshared/MatrixTakeRequest.h"
#include "vkshared/messages.h"

namespace VkControl {

namespace dlgmatrixpreset {

const QString kFilter = QStringLiteral("Vorlign Preset Files (*.preset)|*.preset||");

// Lines at CR or LF, two break characters in a row counting as one break; a
// last line without a break is a line too.
QStringList ClipboardLines(const QString& text) {
  QStringList lines;
  QString line;
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == '\r' || c == '\n') {
      lines << line;
      line.clear();
      // Skips the LF of a CR LF pair, so "A", CR, LF, "B" gives two lines and not three.
      if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
    } else {
      line += c;
    }
  }
  // Text that ends in a break gets no extra empty line here, so a paste does not blank one more
  // row.
  if (!line.isEmpty()) lines << line;
  return lines;
}

std::tm LocalNow() {
  const std::time_t now = platform::clock::NowTimeT();
  std::tm local{};
  // localtime_r writes into the caller's own record, not into a buffer shared by the whole
  // process.
  localtime_r(&now, &local);
  return local;
}

// The bottom rows: "Override Current Lock" starts after four buttons and
// their gaps, and ends 10 pixels before Save, which keeps 20 from the right.
int OverrideLeft(int buttonWidth) { return 4 * buttonWidth + 100; }
// With buttons 100 wide the check box starts at 500 and this margin is 130, so a page 900 wide
// leaves it 900 - 130 - 500 = 270 pixels.
int OverrideRightMargin(int buttonWidth) { return 10 + buttonWidth + 20; }

}  // namespace dlgmatrixpreset

CDlgMatrixPreset::CDlgMatrixPreset(QWidget* parent) : CDlgMatrixPreset(parent, false) {}

// The flag is set before the body runs, because InitPresetGrid and InitListGrid read it to choose
// their row counts.
CDlgMatrixPreset::CDlgMatrixPreset(QWidget* parent, bool smallScale)
    : CDialogEx(IDD, parent), m_bSmallScale(smallScale) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(497, 320)));
  CDialogEx& d = *this;
  TemplateGridPlaceholder(d, IDC_PRESET_GRID, QStringLiteral("Matrix Preset"), QRect(7, 7, 370, 240));
  TemplateGridPlaceholder(d, IDC_SOURCE_LIST, QStringLiteral("Sources"), QRect(390, 7, 100, 120));
  TemplateGridPlaceholder(d, IDC_DEST_LIST, QStringLiteral("Destinations"), QRect(390, 135, 100, 120));
  vkui::AddButton(d, IDC_SAVE, QStringLiteral("Save"), QRect(440, 270, 72, 14));
  vkui::AddButton(d, IDC_LOAD, QStringLiteral("Load"), QRect(440, 295, 72, 14));
  vkui::AddButton(d, IDC_CLEAR_ALL, QStringLiteral("Clear All"), QRect(7, 270, 72, 14));
  vkui::AddButton(d, IDC_CLEAR_SELECTED, QStringLiteral("Clear Selected"), QRect(7, 295, 72, 14));
  vkui::AddButton(d, IDC_TAKE_ALL, QStringLiteral("Take All"), QRect(190, 270, 72, 14));
  vkui::AddButton(d, IDC_TAKE_SELECTED, QStringLiteral("Take Selected"), QRect(190, 295, 72, 14));
  vkui::AddButton(d, IDC_GET_CURRENT, QStringLiteral("Get Matrix Current"), QRect(130, 270, 72, 14));
  m_chkOverride = vkui::AddCheck(d, IDC_OVERRIDE, QStringLiteral("Override Current Lock"), QRect(250, 268, 96, 18));
  QLabel* label = vkui::AddLabel(d, IDC_TAKE_LABEL, QStringLiteral("Take switch"), QRect(190, 258, 72, 10),
                                 vkui::LabelAlign::Centre);
  label->setAlignment(Qt::AlignCenter);

  m_pPresetGrid = new MyCug;
  m_pPresetGrid->AttachGrid(this, IDC_PRESET_GRID);
  InitPresetGrid();
  m_pSourceList = new MyCug;
  m_pSourceList->AttachGrid(this, IDC_SOURCE_LIST);
  InitSrcListGrid();
  m_pDestList = new MyCug;
  m_pDestList->AttachGrid(this, IDC_DEST_LIST);
  InitDstListGrid();
  // Smaller than its template, or narrower than the bottom rows' buttons and
  // the check box need, the page's controls run into each other: a view
  // smaller than that scrolls to it instead.
  if (QWidget* load = findControl(IDC_LOAD)) {
    // OnSize gives every bottom button the width of Load, so the minimum is worked out from it:
    // with w 100 and a check box 150 wide, the bottom row needs 500 + 150 + 130 = 780 pixels.
    const int w = load->width();
    setMinimumSize(std::max(width(), dlgmatrixpreset::OverrideLeft(w) + m_chkOverride->sizeHint().width() +
                                         dlgmatrixpreset::OverrideRightMargin(w)),
                   height());
  }
  // The template rectangles above hold only until here; OnSize moves the grids, the buttons, the
  // label and the check box to their places for the present size.
  OnSize();
}

CDlgMatrixPreset::~CDlgMatrixPreset() = default;

CDlgSSSCMatrixPreset::CDlgSSSCMatrixPreset(QWidget* parent) : CDlgMatrixPreset(parent, true) {}
CDlgSSSCMatrixPreset::~CDlgSSSCMatrixPreset() = default;

// --- set-up -------------------------------------------------------------------------------------

void CDlgMatrixPreset::SetLockBox(long row) {
  // The cell is read, changed and written back, so settings not named here stay as they were. A
  // row whose cell cannot be read is skipped.
  vkgrid::GridCell box;
  if (m_pPresetGrid->GetCell(1, row, &box) != vkgrid::kSuccess) return;
  box.SetReadOnly(false);
  box.SetCellType(vkgrid::kCellTypeCheckBox);
  box.SetCellTypeEx(vkgrid::kCheckBoxCross);
  box.SetLabelText(QStringLiteral("Locked"));
  box.SetAlignment(vkgrid::kAlignLeft | vkgrid::kAlignVCenter);
  m_pPresetGrid->SetCell(1, row, &box);
}

// Runs before any data is known. The full-size grid starts without rows and gets rows and lock
// boxes in InitData; the small-scale grid gets 256 rows and their boxes here, as InitData sets
// boxes only for the other variant.
void CDlgMatrixPreset::InitPresetGrid() {
  MyCug& g = *m_pPresetGrid;
  InitMatrixGridDefaults(g);
  g.SetColCount(m_bSmallScale ? 10 : 19);
  g.SetRowCount(m_bSmallScale ? 256 : 0);
  g.SetSideHeadingCols(1);
  g.SetSideHeadingWidth(50);
  g.SetTopHeadingRows(1);
  g.QuickSetText(0, -1, QStringLiteral("Destinations"));
  g.QuickSetText(1, -1, QStringLiteral("Lock"));
  for (long row = 0; row < g.RowCount(); ++row) {
    g.QuickSetText(-1, row, QString::number(row + 1));
    SetLockBox(row);
  }
  g.SetMultiSelect(true);
  g.EnableMenu(true);
  g.resize(g.FitWidthToCols(g.width()), g.FitHeightToRows(g.height()));
}

// Both side lists have this one-column form. InitData later puts a name into each row's text and
// the record's id into its param.
void CDlgMatrixPreset::InitListGrid(MyCug& g, const QString& heading) {
  InitMatrixGridDefaults(g);
  g.SetColCount(1);
  g.SetRowCount(m_bSmallScale ? 256 : 0);
  g.SetSideHeadingCols(0);
  g.SetSideHeadingWidth(0);
  g.SetTopHeadingRows(1);
  g.QuickSetText(0, -1, heading);
  g.resize(g.GetFullWidth(), g.FitHeightToRows(g.height()));
}

void CDlgMatrixPreset::InitSrcListGrid() { InitListGrid(*m_pSourceList, QStringLiteral("Sources")); }

void CDlgMatrixPreset::InitDstListGrid() { InitListGrid(*m_pDestList, QStringLiteral("Destinations")); }

int CDlgMatrixPreset::Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) const {
  return GetFirstLevelByNumber(m_pLevels, level);
}

int CDlgMatrixPreset::Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) const {
  return GetNextLevelByNumber(m_pLevels, level);
}

// Only the pointers are stored, so the four maps must outlive the page's use of them: Get Matrix
// Current and the take commands read them again later.
void CDlgMatrixPreset::InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                                CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<ComDstStatus>* status,
                                int saveTitleFlag) {
  m_pLevels = levels;
  m_pDests = dests;
  m_pSources = sources;
  m_pStatus = status;
  m_nSaveTitleFlag = saveTitleFlag;
  for (MyCug* grid : {m_pPresetGrid, m_pSourceList, m_pDestList}) {
    grid->ClearAllCells();
    grid->RedrawAll();
  }

  // The level columns: by level number (the small-scale variant by id).
  std::vector<p2_com_level_data> shown;
  if (m_bSmallScale) {
    WalkRecords(m_pLevels, [&](const p2_com_level_data& level) {
      shown.push_back(level);
      return true;
    });
  } else {
    p2_com_level_data level{};
    // A result of 0 means that a level was found. The same record is handed back in to ask for the
    // next one.
    for (int found = Get_First_Level_Data_ByLevelNum(&level); found == 0;
         found = Get_Next_Level_Data_ByLevelNum(&level))
      shown.push_back(level);
  }
  MyCug& g = *m_pPresetGrid;
  // Destination and lock come first, so entry k of the levels shown stands in column k + 2: three
  // levels give five columns, with the levels in 2 to 4.
  g.SetColCount(static_cast<int>(shown.size()) + 2);
  for (size_t k = 0; k < shown.size(); ++k) {
    g.QuickSetText(static_cast<int>(k) + 2, -1, LevelNickName(shown[k]));
    // The heading's param ties a column to its level id. The level lookups and the take command
    // read it, so it has to be set along with the text.
    g.QuickSetParam(static_cast<int>(k) + 2, -1, LevelIdOf(shown[k]));
  }

  if (!m_bSmallScale) {
    g.SetRowCount(m_pDests ? m_pDests->GetCount() : 0);
    ShadeOddRows(g, g.RowCount(), g.ColCount());
    for (long row = 0; row < g.RowCount(); ++row) {
      g.QuickSetText(-1, row, QString::number(row + 1));
      SetLockBox(row);
    }
  }

  // Stores each record's name as text and its id as param, the pair on which IdInList relies. A
  // null map counts as an empty one.
  auto fillList = [&](MyCug& list, auto* map, auto idOf, auto nameOf) {
    const long count = map ? map->GetCount() : 0;
    if (!m_bSmallScale) list.SetRowCount(count);
    long row = 0;
    WalkRecords(map, [&](const auto& record) {
      // Ends the walk once the list has no row left for another record.
      if (row >= list.RowCount()) return false;
      list.QuickSetText(0, row, nameOf(record));
      list.QuickSetParam(0, row, idOf(record));
      ++row;
      return true;
    });
    if (m_bSmallScale)
      list.SetRowCount(count);
    else
      ShadeOddRows(list, list.RowCount(), list.ColCount());
    list.RedrawAll();
  };
  fillList(*m_pSourceList, m_pSources, SourceIdOf, SourceEngName);
  fillList(*m_pDestList, m_pDests, DestIdOf, DestEngName);
  g.RedrawAll();
  // The widths and heights that the layout fits to depend on the row and column counts just set,
  // so the layout is worked out again.
  OnSize();
}

// --- lookups ----------------------------------------------------------------------------------------

namespace dlgmatrixpreset {

// Compares the shown text exactly, and the first match from the top wins. The result 0xFFFF stands
// for "not found", so callers must test for it before using the id.
uint16_t IdInList(const MyCug& list, const QString& name) {
  for (long row = 0; row < list.RowCount(); ++row)
    if (list.QuickGetText(0, row) == name) return static_cast<uint16_t>(list.GetCellParam(0, row));
  return 0xFFFF;
}

}  // namespace dlgmatrixpreset

uint16_t CDlgMatrixPreset::GetSourceIdByName(const QString& name) const {
  return dlgmatrixpreset::IdInList(*m_pSourceList, name);
}

uint16_t CDlgMatrixPreset::GetDestIdByName(const QString& name) const {
  return dlgmatrixpreset::IdInList(*m_pDestList, name);
}

uint16_t CDlgMatrixPreset::GetLevelIdByName(const QString& name) const {
  for (int col = 2; col < m_pPresetGrid->ColCount(); ++col)
    if (m_pPresetGrid->QuickGetText(col, -1) == name)
      return static_cast<uint16_t>(m_pPresetGrid->GetCellParam(col, -1));
  return 0xFFFF;
}

// The column is searched for, not computed from the id, because the columns follow the order in
// which InitData listed the levels. Columns 0 and 1 carry no level and are left out.
int CDlgMatrixPreset::GetLevelColByLevelId(uint16_t id) const {
  for (int col = 2; col < m_pPresetGrid->ColCount(); ++col)
    if (m_pPresetGrid->GetCellParam(col, -1) == id) return col;
  return -1;
}

void CDlgMatrixPreset::UpdateGridWithDestStatus(long row, const ComDstStatus& status) {
  MyCug& g = *m_pPresetGrid;
  g.QuickSetNumber(1, row, status.locked ? 1 : 0);
  // Level ids are taken to run from 1 to Levels(), with the source of level n at index n - 1. An
  // id without a column is passed over.
  for (int level = 1; level <= Levels(); ++level) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(level));
    if (col < 0) continue;
    const uint16_t id = status.levels[level - 1].source;
    p2_com_source_data source{};
    // GetData returns 0 when it finds the record. Source 0 and an id missing from the map both
    // blank the cell, so no earlier name stays behind.
    const bool known = id != 0 && m_pSources && m_pSources->GetData(id, &source) == 0;
    g.QuickSetText(col, row, known ? SourceEngName(source) : QString());
  }
}

// --- commands -----------------------------------------------------------------------------------------

bool CDlgMatrixPreset::OnCommand(int id) {
  switch (id) {
    case IDC_SAVE:
      OnSave();
      return true;
    case IDC_LOAD:
      OnLoad();
      return true;
    case IDC_CLEAR_ALL:
      OnClearAll();
      return true;
    case IDC_CLEAR_SELECTED:
      OnClearSelected();
      return true;
    case IDC_TAKE_ALL:
      OnTakeAll();
      return true;
    case IDC_TAKE_SELECTED:
      OnTakeSelected();
      return true;
    case IDC_GET_CURRENT:
      OnGetMatrixCurrent();
      return true;
    case IDC_OVERRIDE:
      m_bOverride = m_chkOverride->isChecked();
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

void CDlgMatrixPreset::Send(uint32_t message, uintptr_t wParam) {
  platform::SendMessage(GetSafeHwnd(), message, wParam, 0);
}

void CDlgMatrixPreset::Pause(int ms) const {
  // A function in m_pause takes the place of the real wait. Without one the calling thread sleeps,
  // and the page does not react meanwhile.
  if (m_pause)
    m_pause(ms);
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void CDlgMatrixPreset::OnTakeAll() {
  // The end column and end row are inclusive, hence the - 1 on both counts. Column 2 is the first
  // level column.
  GridBlockTakeSwitchCmd(2, 0, m_pPresetGrid->ColCount() - 1, m_pPresetGrid->RowCount() - 1);
  MessageBox(QStringLiteral("Take All is complete."));
}

void CDlgMatrixPreset::OnTakeSelected() {
  // Each block is taken by itself: a row that two blocks share is handled twice, each time with
  // only that block's columns.
  for (const vkgrid::Block& block : m_pPresetGrid->SelectedBlocks())
    GridBlockTakeSwitchCmd(block.startCol, block.startRow, block.endCol, block.endRow);
  MessageBox(QStringLiteral("Take Selected is complete."));
}

// Handles the block row by row: the names in the cells become one take request for the row's
// destination, and lock messages go out around it. A row without a name, or with one the
// destination list does not hold, is passed over. The block is clipped to the grid's rows, and its
// columns start at 2 at the earliest.
void CDlgMatrixPreset::GridBlockTakeSwitchCmd(int startCol, long startRow, int endCol, long endRow) {
  MyCug& g = *m_pPresetGrid;
  // Only the full-size variant shows the wait cursor; it is also the one that pauses between
  // messages.
  vkui::WaitCursor wait(!m_bSmallScale);
  const int levels = Levels();
  for (long row = std::max(startRow, 0L); row <= endRow && row < g.RowCount(); ++row) {
    const QString name = g.QuickGetText(0, row);
    if (name.isEmpty()) continue;
    const uint16_t dest = GetDestIdByName(name);
    if (dest == 0xFFFF) continue;
    ComDstStatus status{};
    // The full-size path below decides by the destination's lock status, so it skips a row whose
    // status is not known. The small-scale path never reads the status and goes on.
    if (!m_bSmallScale && (!m_pStatus || m_pStatus->GetData(dest, &status) != 0)) continue;
    MatrixTakeRequest take = MakeMatrixTakeRequest(dest);
    for (int col = std::max(startCol, 2); col <= endCol; ++col) {
      const QString text = g.QuickGetText(col, row);
      if (text.isEmpty()) continue;
      const uint16_t source = GetSourceIdByName(text);
      // An empty cell or an unknown source name adds nothing to the request for that level. The
      // level number comes from the heading's param, not from the column's position.
      if (source != 0xFFFF) SetMatrixTakeSource(take, levels, static_cast<int>(g.GetCellParam(col, -1)), source);
    }
    auto sendTake = [&] {
      platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_TAKE_SWITCH, 0, 0,
                            platform::MakePayload(MatrixTakeBytes(take, levels)));
    };
    const bool overrideLock = m_chkOverride->isChecked();
    if (m_bSmallScale) {
      // Here the lock state is not consulted: the override only adds an unlock before the take.
      // After the take, a lock or unlock message always follows the row's box, so a clear box
      // leaves the destination unlocked.
      if (overrideLock) Send(vkmsg::WM_SC_UNLOCK_DEST, dest);
      sendTake();
      vkgrid::GridCell box;
      g.GetCell(1, row, &box);
      Send(box.GetNumber() == 1.0 ? vkmsg::WM_SC_LOCK_DEST : vkmsg::WM_SC_UNLOCK_DEST, dest);
      continue;
    }
    const bool lockWanted = g.GetCellNumber(1, row) != 0;
    if (status.locked) {
      // A locked destination is left alone unless the override is ticked. Then it is unlocked,
      // taken and, if the box asks for it, locked again, with pauses of 400, 100 and 100 ms. Fifty
      // such rows therefore take at least 30 seconds.
      if (!overrideLock) continue;
      Send(vkmsg::WM_SC_UNLOCK_DEST, dest);
      Pause(400);
      sendTake();
      Pause(100);
      if (lockWanted) {
        Send(vkmsg::WM_SC_LOCK_DEST, dest);
        Pause(100);
      }
    } else {
      // Nothing has to be unlocked here, so the take goes first and the lock, if wanted, comes
      // last. With a clear box no lock message is sent at all.
      sendTake();
      if (lockWanted) {
        Pause(100);
        Send(vkmsg::WM_SC_LOCK_DEST, dest);
        Pause(100);
      }
    }
  }
}

void CDlgMatrixPreset::OnGetMatrixCurrent() {
  MyCug& g = *m_pPresetGrid;
  long row = 0;
  WalkRecords(m_pDests, [&](const p2_com_destination_data& dest) {
    const uint16_t id = DestIdOf(dest);
    g.QuickSetText(0, row, DestEngName(dest));
    g.QuickSetParam(0, row, id);
    ComDstStatus status{};
    // The lock and level cells are written only for a destination whose status is known and whose
    // row exists; otherwise they are left as they are.
    if (row < g.RowCount() && m_pStatus && m_pStatus->GetData(id, &status) == 0) UpdateGridWithDestStatus(row, status);
    if (row < g.RowCount() && g.IsRowVisible(row)) g.RedrawRow(row);
    ++row;
    return true;
  });
  g.SetRowCount(m_pDests ? m_pDests->GetCount() : 0);
  if (!m_bSmallScale) ShadeOddRows(g, g.RowCount(), g.ColCount());
  g.RedrawAll();
}

void CDlgMatrixPreset::OnClearAll() {
  m_pPresetGrid->ClearAllCells();
  m_pPresetGrid->RedrawAll();
  m_pPresetGrid->GotoCell(0, 0);
}

void CDlgMatrixPreset::OnClearSelected() {
  MyCug& g = *m_pPresetGrid;
  // The block is taken by value because endCol may be widened below for the clearing alone.
  for (vkgrid::Block block : g.SelectedBlocks()) {
    // A selected destination name clears its whole row.
    if (block.startCol == 0) block.endCol = g.ColCount() - 1;
    g.ClearCellRange(block.startCol, block.startRow, block.endCol, block.endRow);
  }
  g.ClearSelections();
  g.RedrawAll();
}

// Puts the double-clicked name into the selected blocks of the preset grid: a destination into
// column 0, a source into the level columns. Afterwards the grid and the list each move one row
// down, so repeated double clicks pair successive names with successive rows.
void CDlgMatrixPreset::OnListDClick(int listId, int col, long row) {
  MyCug& list = listId == IDC_DEST_LIST ? *m_pDestList : *m_pSourceList;
  MyCug& g = *m_pPresetGrid;
  const QString name = list.QuickGetText(col, row);
  for (const vkgrid::Block& block : g.SelectedBlocks()) {
    for (long r = block.startRow; r <= block.endRow; ++r) {
      if (listId == IDC_DEST_LIST) {
        // The start column is the same for all rows of a block, so a block that leaves out column
        // 0 is finished at its first row.
        if (block.startCol > 0) break;
        g.QuickSetText(0, r, name);
        g.RedrawCell(0, r);
      } else {
        // A source is entered only beside a destination, since takes and saved files skip rows
        // without one.
        if (g.QuickGetText(0, r).isEmpty()) continue;
        for (int c = std::max(block.startCol, 2); c <= block.endCol; ++c) {
          g.QuickSetText(c, r, name);
          g.RedrawCell(c, r);
        }
      }
    }
  }
  g.GotoCell(g.CurrentCol(), g.CurrentRow() + 1);
  list.GotoCell(col, row + 1);
}

void CDlgMatrixPreset::OnSort(MyCug& grid, int& direction, int col) {
  // Each grid has its own direction, which flips with every sort: 1 becomes 2, and any other value
  // becomes 1.
  direction = direction == 1 ? 2 : 1;
  grid.SortBy(col, direction, 0, grid.RowCount() - 1);
  grid.RedrawAll();
}

void CDlgMatrixPreset::OnMenuStart(int col, long row) {
  MyCug& g = *m_pPresetGrid;
  // The menu is built anew for the place clicked, where -1 means a heading. Cells offer Copy and
  // Paste, except in the small-scale variant; a column heading offers the lock-columns item; a row
  // heading offers nothing.
  g.EmptyMenu();
  if (row >= 0 && col >= 0) {
    if (m_bSmallScale) return;
    g.AddMenuItem(ID_COPY, QStringLiteral("Copy"));
    g.AddMenuItem(ID_PASTE, QStringLiteral("Paste"));
  } else if (row == -1 && col >= 0) {
    AddLockColumnsItem(g);
  }
}

void CDlgMatrixPreset::OnMenuCommand(int col, int item) {
  MyCug& g = *m_pPresetGrid;
  switch (item) {
    case ID_COPY:
      OnCopySelected();
      break;
    case ID_PASTE:
      OnPasteSelected();
      break;
    case ID_LOCK_COLUMNS:
      ToggleLockColumns(g, col);
      break;
    default:
      break;
  }
}

void CDlgMatrixPreset::OnCopySelected() {
  // Two or more separate blocks are refused with a message and not copied in part.
  if (m_pPresetGrid->GetSelectedBlockCount() < 2)
    m_pPresetGrid->CopySelected();
  else
    MessageBox(QString::fromUtf8(kSplitSelectionText));
}

void CDlgMatrixPreset::OnPasteSelected() {
  bool hasText = false;
  const QString text = MyCug::ClipboardText(&hasText);
  if (!hasText || text.isEmpty()) {
    MessageBox(QStringLiteral("Unable to get data from clipboard."));
    return;
  }
  const std::vector<vkgrid::Block> blocks = m_pPresetGrid->SelectedBlocks();
  // Only the top-left corner of the first block counts; the size of the text decides how far the
  // paste reaches. With no selection it starts at the current cell, where a heading position of -1
  // is raised to 0.
  const int col0 = blocks.empty() ? std::max(m_pPresetGrid->CurrentCol(), 0) : blocks.front().startCol;
  const long row0 = blocks.empty() ? std::max(m_pPresetGrid->CurrentRow(), 0L) : blocks.front().startRow;
  const QStringList lines = dlgmatrixpreset::ClipboardLines(text);
  for (int k = 0; k < lines.size(); ++k) {
    // Lines that would fall below the last row are dropped; pasting never adds rows.
    if (row0 + k >= m_pPresetGrid->RowCount()) break;
    PasteGridRow(col0, row0 + k, lines[k].split('\t'));
  }
  m_pPresetGrid->RedrawAll();
}

void CDlgMatrixPreset::PasteGridRow(int col, long row, const QStringList& texts) {
  // An empty field overwrites its cell too: "A", tab, tab, "B" pasted at column 3 sets column 3 to
  // A, blanks 4 and sets 5 to B. Fields past the last column are dropped.
  for (int f = 0; f < texts.size() && col + f < m_pPresetGrid->ColCount(); ++f)
    m_pPresetGrid->QuickSetText(col + f, row, texts[f]);
}

platform::LRESULT CDlgMatrixPreset::OnGridNotify(MyCugNotify& n) {
  // All three grids report here, told apart by this id. In the cases below word1 is the column and
  // word2 the row, while a menu command carries the chosen item in word4.
  const int id = n.hdr.idFrom;
  switch (n.hdr.code) {
    case MYCUG_DCLICK:
      // A negative row is the list's heading, which holds no name to enter.
      if ((id == IDC_SOURCE_LIST || id == IDC_DEST_LIST) && n.word2 >= 0)
        OnListDClick(id, static_cast<int>(n.word1), static_cast<long>(n.word2));
      break;
    case MYCUG_DELETEKEY:
      if (id == IDC_PRESET_GRID) OnClearSelected();
      break;
    case MYCUG_MENUSTART:
      if (id == IDC_PRESET_GRID) OnMenuStart(static_cast<int>(n.word1), static_cast<long>(n.word2));
      break;
    case MYCUG_MENUCOMMAND:
      if (id == IDC_PRESET_GRID) OnMenuCommand(static_cast<int>(n.word1), static_cast<int>(n.word4));
      break;
    case MYCUG_THDCLICK:
      if (id == IDC_PRESET_GRID && n.word1 >= 0)
        OnSort(*m_pPresetGrid, m_nPresetSortDirection, static_cast<int>(n.word1));
      // The side lists have a single column, so only column 0 is sorted. Sorting moves whole
      // entries of the list, while the preset grid keeps its own order.
      if (id == IDC_SOURCE_LIST && n.word1 == 0) OnSort(*m_pSourceList, m_nSourceSortDirection, 0);
      if (id == IDC_DEST_LIST && n.word1 == 0) OnSort(*m_pDestList, m_nDestSortDirection, 0);
      break;
    default:
      break;
  }
  return 0;
}

// --- files ----------------------------------------------------------------------------------------------

QString CDlgMatrixPreset::SaveTitle() const {
  if (m_bSmallScale) return QStringLiteral("Save Tarvo3 Preset File...");
  return m_nSaveTitleFlag ? QStringLiteral("Save Saltor 3000 Preset File...")
                          : QStringLiteral("Save Saltor 2000 Preset File...");
}

void CDlgMatrixPreset::OnSave() {
  vkui::FileChoice choice;
  choice.title = SaveTitle();
  choice.filter = dlgmatrixpreset::kFilter;
  choice.askOverwrite = true;
  const QString chosen = vkui::Modal().ChooseSaveFile(this, choice);
  // An empty result means that no file was chosen, so nothing is written.
  if (chosen.isEmpty()) return;
  // OnLoad passes its name through ForceExtension as well, so the same typed name leads to the
  // same file both ways.
  const std::filesystem::path path = MatrixPresetFile::ForceExtension(chosen.toStdString());
  MyCug& g = *m_pPresetGrid;
  std::vector<MatrixPresetFile::Row> rows;
  for (long row = 0; row < g.RowCount(); ++row) {
    MatrixPresetFile::Row out;
    out.destination = g.QuickGetText(0, row).toStdString();
    // Rows without a destination are left out of the file, even if their box or level cells are
    // filled.
    if (out.destination.empty()) continue;
    vkgrid::GridCell box;
    g.GetCell(1, row, &box);
    out.locked = box.GetNumber() == 1.0;
    for (int col = 2; col < g.ColCount(); ++col) {
      const QString text = g.QuickGetText(col, row);
      // Each pair is the source's name and the level's heading text, not their ids, so a later
      // load depends on the level headings being the same.
      if (!text.isEmpty()) out.switches.emplace_back(text.toStdString(), g.QuickGetText(col, -1).toStdString());
    }
    rows.push_back(std::move(out));
  }
  // A preset that is not saved must not be lost unseen.
  if (!MatrixPresetFile::Write(path, rows, dlgmatrixpreset::LocalNow()))
    MessageBox(QStringLiteral("Unable to save the preset file \"%1\".").arg(QString::fromStdString(path.string())));
}

void CDlgMatrixPreset::OnLoad() {
  vkui::FileChoice choice;
  choice.title = QStringLiteral("Open Vorlign Preset File...");
  choice.filter = dlgmatrixpreset::kFilter;
  const QString chosen = vkui::Modal().ChooseOpenFile(this, choice);
  if (chosen.isEmpty()) return;
  std::optional<MatrixPresetFile::Contents> contents =
      MatrixPresetFile::Read(MatrixPresetFile::ForceExtension(chosen.toStdString()));
  // When nothing could be read, the method ends before the grid is cleared, and the preset on the
  // page stays.
  if (!contents) return;
  MyCug& g = *m_pPresetGrid;
  g.ClearAllCells();
  // The message does not end the load: lines that were read are still placed below.
  if (contents->hasHeader && !contents->validHeader) MessageBox(QStringLiteral("Not a valid matrix preset file."));
  // Gives each line its row, using the destination list to turn names into ids. It must run before
  // the loop, which relies on line.row.
  MatrixPresetFile::AssignRows(
      contents->lines, [this](const std::string& name) { return GetDestIdByName(QString::fromStdString(name)); });
  for (const MatrixPresetFile::Line& line : contents->lines) {
    const long row = static_cast<long>(line.row);
    if (row >= g.RowCount()) continue;
    g.QuickSetText(0, row, QString::fromStdString(line.destination));
    if (line.keyword == "LCK") {
      g.QuickSetNumber(1, row, 1);
    } else if (line.keyword == "SWX") {
      // A level name not among the headings gives 0xFFFF and so column -1; such a line sets only
      // the destination name.
      const uint16_t level = GetLevelIdByName(QString::fromStdString(line.level));
      const int col = level == 0xFFFF ? -1 : GetLevelColByLevelId(level);
      // The source name is entered without a check against the source list; a take leaves out a
      // name it cannot find there.
      if (col >= 0) g.QuickSetText(col, row, QString::fromStdString(line.source));
    }
  }
  g.RedrawAll();
}

// --- layout -----------------------------------------------------------------------------------------------

void CDlgMatrixPreset::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  OnSize();
}

void CDlgMatrixPreset::OnSize() {
  // A resize may arrive before all three grids exist; without them there is nothing to lay out
  // yet.
  if (!m_pPresetGrid || !m_pSourceList || !m_pDestList) return;
  QWidget* load = findControl(IDC_LOAD);
  if (!load) return;
  const int w = load->width(), h = load->height();
  const int clientW = width(), clientH = height();
  // Top of the upper button row: two rows of height h, 20 between them and 20 below, must fit
  // under it. A client height of 800 with h 30 gives 700, so the rows span 700 to 730 and 750 to
  // 780.
  const int b = clientH - 2 * h - 40;
  // The height from 30 down to b is halved between the two lists. With b 700 the limit is 335 - 20
  // = 315: the sources span at most 30 to 345 and the destinations 355 to 670.
  const int limit = (b - 30) / 2 - 20;
  const int listLeft = clientW - 20 - m_pSourceList->GetFullWidth();
  m_pSourceList->setGeometry(listLeft, 30, m_pSourceList->GetFullWidth(),
                             std::max(m_pSourceList->FitHeightToRows(limit), 0));
  m_pDestList->setGeometry(listLeft, (b - 30) / 2 + 20, m_pDestList->GetFullWidth(),
                           std::max(m_pDestList->FitHeightToRows(limit), 0));
  auto place = [&](int id, int left, int top, int width) {
    // A control that is missing is skipped, and every control placed this way gets the height of
    // Load.
    if (QWidget* c = findControl(id)) c->setGeometry(left, top, width, h);
  };
  place(IDC_CLEAR_ALL, 20, b, w);
  place(IDC_CLEAR_SELECTED, 20, b + h + 20, w);
  // Button column n starts at n * (w + 20) + 20. With w 100, Clear All is at 20, this button at
  // 260, Take All at 380 and the check box at 500; column 1 stays free.
  place(IDC_GET_CURRENT, 2 * w + 60, b, w);
  place(IDC_TAKE_ALL, 3 * w + 80, b, w);
  place(IDC_TAKE_SELECTED, 3 * w + 80, b + h + 20, w);
  place(IDC_TAKE_LABEL, 3 * w + 80, b - 1 - h, w);
  place(IDC_SAVE, clientW - 20 - w, b, w);
  // The check box takes the width of its text, and never reaches into Save:
  // a click on Save must not land on it.
  if (m_chkOverride) {
    const int left = dlgmatrixpreset::OverrideLeft(w);
    const int room = clientW - dlgmatrixpreset::OverrideRightMargin(w) - left;
    // On a narrow page room can be negative; the outer max then gives the box a width of 0.
    m_chkOverride->setGeometry(left, b, std::max(std::min(m_chkOverride->sizeHint().width(), room), 0), h);
  }
  place(IDC_LOAD, clientW - 20 - w, b + h + 20, w);

  const int labelTop = b - 1 - h;
  // The grid starts at 30 and ends 20 above the label. With b 700 and h 30 the label is at 669 and
  // the grid is 619 high, ending at 649.
  const int gridH = std::max(labelTop - 20 - 30, 0);
  int gridW = std::max(listLeft - 40, 0);
  // The grid normally fills the space up to 20 pixels before the lists. Only when its columns need
  // more than that is the width handed to FitWidthToCols.
  if (m_pPresetGrid->GetTotalColsWidth() > gridW) gridW = m_pPresetGrid->FitWidthToCols(gridW);
  m_pPresetGrid->setGeometry(20, 30, gridW, gridH);
}

}  // namespace VkControl
