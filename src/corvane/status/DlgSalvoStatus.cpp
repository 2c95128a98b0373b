/*
 * Shows salvo groups in one grid and the selected group's entries in another, and asks the host
 * through window messages to fetch or fire. InitData keeps the five maps, builds the level columns
 * and the group list, then calls RebuildSalvoGrid, which empties the entry grid and requests the
 * entries. The rows are filled only when RefreshSalvoEntries is called afterwards. Ids travel as
 * cell params: level ids in the heading row, group ids in the list, destination ids in column 0.
 * The variant passed to the constructor sets the sizes and the level order for both pages.
 */
#include "corvane/status/DlgSalvoStatus.h"

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <string>

#include "corvane/controls/NameHelpers.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/status/MatrixRecords.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/messages.h"

namespace VkControl {

namespace dlgsalvostatus {

uint16_t GroupIdOf(const p2_salvo_group_data& group) { return RecordWord(group, 0); }
QString GroupEngName(const p2_salvo_group_data& group) {
  return QString::fromStdString(CStringFromCharBuf(group.engName, sizeof group.engName));
}
uint16_t EntryIdOf(const p2_com_salvo_entry_data& entry) { return RecordWord(entry, 0); }
uint16_t EntryGroupOf(const p2_com_salvo_entry_data& entry) { return RecordWord(entry, 2); }
uint16_t EntryDestOf(const p2_com_salvo_entry_data& entry) { return RecordWord(entry, 4); }
// Source words follow the destination, one per level from offset 6: level 1 is at 6, level 8 at
// 20, level 17 at 38. Level ids must start at 1, since 0 would give offset 4, the destination.
uint16_t EntrySourceOf(const p2_com_salvo_entry_data& entry, int levelId) {
  return RecordWord(entry, 6 + 2 * static_cast<size_t>(levelId - 1));
}

}  // namespace dlgsalvostatus

CDlgSalvoStatus::CDlgSalvoStatus(QWidget* parent) : CDlgSalvoStatus(kStandard, parent) {}

// Both grids and the fire button must exist before ReSizeGrids, which returns without placing
// anything if one is absent.
CDlgSalvoStatus::CDlgSalvoStatus(const Variant& variant, QWidget* parent) : CDialogEx(IDD, parent), m_variant(variant) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(444, 271)));
  CDialogEx& d = *this;
  TemplateGridPlaceholder(d, IDC_ENTRY_GRID, QStringLiteral("Salvo Status"), QRect(7, 7, 330, 257));
  TemplateGridPlaceholder(d, IDC_GROUP_GRID, QStringLiteral("Salvo Groups"), QRect(350, 7, 87, 220));
  vkui::AddButton(d, IDC_FIRE_SALVO, QStringLiteral("Fire Salvo"), QRect(350, 235, 87, 14));
  m_pEntryGrid = new MyCug;
  m_pEntryGrid->AttachGrid(this, IDC_ENTRY_GRID);
  InitStatusGrid();
  m_pGroupGrid = new MyCug;
  m_pGroupGrid->AttachGrid(this, IDC_GROUP_GRID);
  InitSlvListGrid();
  ReSizeGrids();
}

CDlgSalvoStatus::~CDlgSalvoStatus() = default;

void CDlgSalvoStatus::InitStatusGrid() {
  MyCug& g = *m_pEntryGrid;
  InitMatrixGridDefaults(g);
  g.SetColCount(m_variant.setupCols);
  g.SetRowCount(m_variant.setupRows);
  g.SetSideHeadingCols(1);
  g.SetSideHeadingWidth(20);
  g.SetTopHeadingRows(1);
  g.QuickSetText(0, -1, QStringLiteral("Destinations"));
  g.GotoCell(0, 0);
}

void CDlgSalvoStatus::InitSlvListGrid() {
  MyCug& g = *m_pGroupGrid;
  InitMatrixGridDefaults(g);
  g.SetColCount(1);
  g.SetRowCount(m_variant.groupRows);
  g.SetSideHeadingCols(0);
  g.SetSideHeadingWidth(0);
  g.SetTopHeadingRows(1);
  g.QuickSetText(0, -1, QStringLiteral("Salvo Groups"));
  g.GotoCell(0, 0);
}

void CDlgSalvoStatus::ShadeRows(MyCug& grid, long rows, int cols) {
  if (m_variant.shade) ShadeOddRows(grid, rows, cols);
}

// A fixed count of -1 means one row per destination, and no rows while no destination map is set.
// The small-scale variant has 256 rows whatever the map holds.
long CDlgSalvoStatus::EntryRows() const {
  if (m_variant.fixedEntryRows >= 0) return m_variant.fixedEntryRows;
  return m_pDests ? m_pDests->GetCount() : 0;
}

// The maps are kept by pointer and read again on later selections and refreshes, so they must
// outlive the page's use of them.
void CDlgSalvoStatus::InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                               CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<p2_salvo_group_data>* groups,
                               CMapIdToPtr<p2_com_salvo_entry_data>* entries) {
  m_pLevels = levels;
  m_pDests = dests;
  m_pSources = sources;
  m_pGroups = groups;
  m_pEntries = entries;
  m_nNextFreeRow = 0;

  MyCug& list = *m_pGroupGrid;
  list.ClearAllCells();
  list.SetRowCount(m_variant.groupRows);
  list.RedrawAll();
  ShadeRows(list, m_variant.groupRows, list.ColCount());

  MyCug& g = *m_pEntryGrid;
  g.ClearAllCells();
  // Row -1 holds the headings. Clearing starts at column 1 so that "Destinations" in column 0
  // stays while the old level names and ids go.
  if (g.ColCount() > 1) g.ClearCellRange(1, -1, g.ColCount() - 1, -1);
  const long rows = EntryRows();
  g.SetRowCount(rows);
  g.SetColCount(m_variant.setupCols);
  g.RedrawAll();
  ShadeRows(g, rows, m_variant.setupCols);

  int col = 1;
  // The level id stored with the heading is what GetLevelColByLevelId searches for, so column
  // order is free to differ from id order.
  const auto putLevel = [&](const p2_com_level_data& level) {
    g.QuickSetText(col, -1, LevelNickName(level));
    g.QuickSetParam(col, -1, LevelIdOf(level));
    ++col;
  };
  if (m_variant.levelsById) {
    WalkRecords(m_pLevels, [&](const p2_com_level_data& level) {
      putLevel(level);
      return true;
    });
  } else {
    // The lookups return 0 while a level is found, and the same record serves as the position from
    // which the next one is sought.
    p2_com_level_data level{};
    for (int found = Get_First_Level_Data_ByLevelNum(&level); found == 0;
         found = Get_Next_Level_Data_ByLevelNum(&level))
      putLevel(level);
  }
  // Cuts the set-up width down to the levels found: after 8 levels col is 9, the destination
  // column plus 8.
  g.SetColCount(col);

  long row = 0;
  WalkRecords(m_pGroups, [&](const p2_salvo_group_data& group) {
    // Rows beyond the list's are not written, but still counted.
    if (row < list.RowCount()) {
      list.QuickSetText(0, row, dlgsalvostatus::GroupEngName(group));
      list.QuickSetParam(0, row, dlgsalvostatus::GroupIdOf(group));
      if (list.IsRowVisible(row)) list.RedrawRow(row);
    }
    ++row;
    return true;
  });

  // A negative current cell is raised to column 0, row 0, so the first group is requested when
  // nothing is selected yet.
  RebuildSalvoGrid(std::max(list.CurrentCol(), 0), std::max(list.CurrentRow(), 0L));

  // Here row is the number of groups, including those not written. With 3 groups "UNDO" goes to
  // row 3 and the next free row becomes 4; with 256 groups in a 256-row list row 256 does not
  // exist, so the id is set only if the text was accepted.
  m_nNextFreeRow = static_cast<int>(row);
  if (list.QuickSetText(0, m_nNextFreeRow, QStringLiteral("UNDO")) == vkgrid::kSuccess) {
    list.QuickSetParam(0, m_nNextFreeRow, kUndoId);
    if (list.IsRowVisible(m_nNextFreeRow)) list.RedrawRow(m_nNextFreeRow);
  }
  ++m_nNextFreeRow;
}

int CDlgSalvoStatus::Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) const {
  return GetFirstLevelByNumber(m_pLevels, level);
}

int CDlgSalvoStatus::Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) const {
  return GetNextLevelByNumber(m_pLevels, level);
}

// Empties the entry grid first, so entries of the previous group do not linger while the new ones
// are on their way.
void CDlgSalvoStatus::RebuildSalvoGrid(int col, long row) {
  // The standard page keeps its grid as it is without destinations; the small-scale page goes on,
  // as its row count does not depend on them.
  if (!m_pDests && !m_variant.rebuildWithoutDests) return;
  MyCug& g = *m_pEntryGrid;
  g.ClearAllCells();
  const long rows = EntryRows();
  g.SetRowCount(rows);
  g.RedrawAll();
  ShadeRows(g, rows, g.ColCount());
  // In 16 bits both the "UNDO" id and a param of -1 are 65535, above the highest id fetched (256
  // or 32), so neither sends a request.
  const auto id = static_cast<uint16_t>(m_pGroupGrid->GetCellParam(col, row));
  if (id >= 1 && id <= m_variant.maxFetchId)
    platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_FETCH_SALVO_ENTRIES, id, 0);
}

// Picks the selected group's entries out of the whole map and packs them from row 0 in walk order,
// so a row number says nothing about the destination id. Nothing is cleared here; that relies on
// RebuildSalvoGrid having run before.
void CDlgSalvoStatus::RefreshSalvoEntries() {
  MyCug& list = *m_pGroupGrid;
  const long selected = list.GetCellParam(std::max(list.CurrentCol(), 0), list.CurrentRow());
  long row = 0;
  WalkRecords(m_pEntries, [&](const p2_com_salvo_entry_data& entry) {
    if (dlgsalvostatus::EntryGroupOf(entry) == selected) {
      // Stops the walk once the grid is full.
      if (row >= m_pEntryGrid->RowCount()) return false;
      InsertSalvoEntryByGridRow(row++, entry);
    }
    return true;
  });
}

void CDlgSalvoStatus::InsertSalvoEntryByGridRow(long row, const p2_com_salvo_entry_data& entry) {
  MyCug& g = *m_pEntryGrid;
  const uint16_t dest = dlgsalvostatus::EntryDestOf(entry);
  g.QuickSetText(0, row, GetDestNameById(dest));
  g.QuickSetParam(0, row, dest);
  for (int level = 1; level <= m_variant.entryLevels; ++level) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(level));
    // A level id without a heading has no column, so its source is skipped.
    if (col < 0) continue;
    const uint16_t source = dlgsalvostatus::EntrySourceOf(entry, level);
    // Source 0 leaves the cell blank, and so does an id that the source map does not know.
    g.QuickSetText(col, row, source == 0 ? QString() : GetSourceNameById(source));
  }
  if (g.IsRowVisible(row)) g.RedrawRow(row);
}

QString CDlgSalvoStatus::GetSourceNameById(uint16_t id) const {
  p2_com_source_data source{};
  if (!m_pSources || m_pSources->GetData(id, &source) != 0) return QString();
  return SourceEngName(source);
}

QString CDlgSalvoStatus::GetDestNameById(uint16_t id) const {
  p2_com_destination_data dest{};
  if (!m_pDests || m_pDests->GetData(id, &dest) != 0) return QString();
  return DestEngName(dest);
}

// Starts at column 1 because column 0 is the destination column and carries no level id.
int CDlgSalvoStatus::GetLevelColByLevelId(uint16_t id) const {
  for (int col = 1; col < m_pEntryGrid->ColCount(); ++col)
    if (m_pEntryGrid->GetCellParam(col, -1) == id) return col;
  return -1;
}

long CDlgSalvoStatus::GetDestRowByDestId(uint16_t id) const {
  for (long row = 0; row < m_pEntryGrid->RowCount(); ++row)
    if (m_pEntryGrid->GetCellParam(0, row) == id) return row;
  return -1;
}

// --- commands and notifications ---------------------------------------------------------------

bool CDlgSalvoStatus::OnCommand(int id) {
  if (id == IDC_FIRE_SALVO) {
    OnCmdFireSalvo();
    return true;
  }
  return CDialogEx::OnCommand(id);
}

void CDlgSalvoStatus::OnCmdFireSalvo() {
  const long row = m_pGroupGrid->CurrentRow();
  if (row < 0) return;
  // "UNDO" passes the test below with its param 65535 and is sent like a group id.
  const long param = m_pGroupGrid->GetCellParam(0, row);
  // A row without a group would fire the same id as "UNDO".
  if (param <= 0) return;
  const std::string name = m_pGroupGrid->QuickGetText(0, row).toStdString();
  platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_FIRE_SALVO, static_cast<uint16_t>(param), 0,
                        platform::MakePayload(name));
}

void CDlgSalvoStatus::OnGridCellChange(const MyCugNotify& n) {
  // Old column, old row, new column, new row.
  if (!m_pEntryGrid || !m_pGroupGrid) return;
  // Word 2 is the old row and word 4 the new one; a move from or to a negative row, such as the
  // heading, requests nothing.
  if (n.word2 < 0 || n.word4 < 0) return;
  RebuildSalvoGrid(static_cast<int>(n.word3), static_cast<long>(n.word4));
}

platform::LRESULT CDlgSalvoStatus::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom == IDC_GROUP_GRID && n.hdr.code == MYCUG_CELLCHANGE) OnGridCellChange(n);
  return 0;
}

// --- layout -------------------------------------------------------------------------------------

void CDlgSalvoStatus::resizeEvent(QResizeEvent* e) {
  CDialogEx::resizeEvent(e);
  ReSizeGrids();
}

void CDlgSalvoStatus::ReSizeGrids() {
  if (!m_pEntryGrid || !m_pGroupGrid) return;
  QWidget* fire = findControl(IDC_FIRE_SALVO);
  if (!fire) return;
  const int clientW = width(), clientH = height();
  const int bh = fire->height();
  // The 80 is the 30 top margin, the 20 gap above the button and the 30 bottom margin. With a
  // height of 600 and a button of 25 the list gets at most 495: it ends at 525 and the button
  // spans 545 to 570.
  const int listLimit = clientH - 80 - bh;
  const int listH = m_pGroupGrid->GetTotalRowsHeight() > listLimit ? m_pGroupGrid->FitHeightToRows(listLimit)
                                                                   : m_pGroupGrid->GetTotalRowsHeight();
  const int listW = m_pGroupGrid->GetFullWidth();
  const QRect list(clientW - 30 - listW, 30, listW, std::max(listH, 0));
  m_pGroupGrid->setGeometry(list);

  // The 50 is the left margin of 30 plus a gap of 20 to the list; the 60 is the top and bottom
  // margins.
  const int availW = list.left() - 50, availH = clientH - 60;
  const int gridH = m_pEntryGrid->GetTotalRowsHeight() > availH ? m_pEntryGrid->FitHeightToRows(availH) : availH;
  const int gridW = m_pEntryGrid->GetTotalColsWidth() > availW ? m_pEntryGrid->FitWidthToCols(availW) : availW;
  m_pEntryGrid->setGeometry(30, 30, std::max(gridW, 0), std::max(gridH, 0));

  // QRect::bottom() is the last row inside the rectangle, hence the 1 before the gap of 20.
  fire->setGeometry(list.left(), list.bottom() + 1 + 20, listW, bh);
}

// --- small-scale variant ----------------------------------------------------------------------------

CDlgSSSCSalvoStatus::CDlgSSSCSalvoStatus(QWidget* parent) : CDlgSalvoStatus(kSmallScale, parent) {}

CDlgSSSCSalvoStatus::~CDlgSSSCSalvoStatus() = default;

// Hides the base method rather than overriding it, so a call through a base pointer takes the
// five-argument form, with the same result.
void CDlgSSSCSalvoStatus::InitData(CMapIdToPtr<p2_com_level_data>* levels, CMapIdToPtr<p2_com_destination_data>* dests,
                                   CMapIdToPtr<p2_com_source_data>* sources, CMapIdToPtr<p2_salvo_group_data>* groups,
                                   CMapIdToPtr<p2_com_salvo_entry_data>* entries, int /*flag*/) {
  CDlgSalvoStatus::InitData(levels, dests, sources, groups, entries);
}

}  // namespace VkControl
