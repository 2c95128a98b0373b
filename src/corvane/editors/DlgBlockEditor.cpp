/*
 * Shows the sources of one destination split into a blocked and an available grid, and stores or
 * deletes a block for each source moved between them. The combo box holds the current destination;
 * picking a row in the destination list sets the combo box, and UpdateValToCtrl then refills both
 * grids from the configuration. The grid cells carry source ids as parameters, which the move
 * commands read back. The list holds the destinations that have blocks, so adding a first block or
 * deleting a last one also changes the list. InitData must run before the grids exist.
 */
#include "corvane/editors/DlgBlockEditor.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QResizeEvent>
#include <algorithm>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace dlgblockeditor {

constexpr int kMargin = 10;

}  // namespace dlgblockeditor

CDlgBlockEditor::CDlgBlockEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the dialog becomes a plain child widget inside it instead of a window of its
  // own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(481, 276)));
  CDialogEx& d = *this;
  m_grpBlocks = vkui::AddGroup(d, IDC_BLOCKS, QStringLiteral("Blocks"), QRect(2, 1, 153, 251));
  m_grpInformation = vkui::AddGroup(d, IDC_INFORMATION, QStringLiteral("Information"), QRect(164, 1, 312, 251));
  // Marks the place of a grid that InitSourceGrid attaches later under the same control id.
  TemplateGridPlaceholder(d, IDC_BLOCKED, QStringLiteral("Blocked Source Grid"), QRect(174, 65, 100, 175));
  vkui::AddButton(d, IDC_UNBLOCK, QStringLiteral(">>"), QRect(304, 106, 40, 21));
  vkui::AddButton(d, IDC_BLOCK, QStringLiteral("<<"), QRect(304, 146, 40, 21));
  TemplateGridPlaceholder(d, IDC_AVAILABLE, QStringLiteral("Available Sources To Block"), QRect(364, 65, 100, 175));
  vkui::AddLabel(d, IDC_DEST_LABEL, QStringLiteral("Destination Name  *"), QRect(174, 19, 72, 12),
                 vkui::LabelAlign::Left);
  m_cboDest = TemplateDropList(d, IDC_DEST, QRect(174, 33, 72, 70));
  vkui::AddButton(d, IDC_CLEAR, QStringLiteral("Clear All Blocked Sources"), QRect(364, 32, 100, 14));
  m_lstDests = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstDests, IDC_DESTLIST, QRect(10, 17, 136, 226));
  vkui::AddLabel(d, IDC_REQUIRED, QStringLiteral("*=Required"), QRect(365, 260, 105, 8), vkui::LabelAlign::Right);
  // Confirming a destination in the combo box refreshes the grids.
  connect(m_cboDest, qOverload<int>(&QComboBox::activated), this, [this](int) { OnSelendokDstNameCbo(); });
  OnInitDialog();
}

CDlgBlockEditor::~CDlgBlockEditor() = default;

void CDlgBlockEditor::OnInitDialog() {
  m_cboDest->clear();
  m_cboDest->setCurrentIndex(-1);
  m_lstDests->SetExtendedStyle(m_lstDests->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstDests->InsertColumn(0, QStringLiteral("Block Destination"), vkui::LVCFMT_LEFT, 200);
}

bool CDlgBlockEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// --- filling -----------------------------------------------------------------------------

void CDlgBlockEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  // An existing blocked grid means that the page has been filled, so a second call does not add
  // grids, destinations or rows again.
  if (!m_pConfig || m_pBlkSrcGrid) return;
  m_pBlkSrcGrid = new MySourceCug;
  if (!m_pBlkSrcGrid->parentWidget()) InitBlkSrcGrid();
  m_pSrcsGrid = new MySourceCug;
  InitSrcsGrid();
  for (const auto& dest : m_pConfig->GetDestinationsInfo()) {
    if (!dest) continue;
    const QString name = RecordFieldText(dest->engName);
    // The destination id travels as item data; SelectedDestId and SelectDestInCombo work with it
    // and not with the name. Destinations without a name are left out.
    if (!name.isEmpty()) m_cboDest->addItem(name, static_cast<int>(dest->id));
  }
  // Qt selects the first item added to an empty combo box, so the selection is taken back here.
  m_cboDest->setCurrentIndex(-1);
  for (const auto& block : m_pConfig->GetBlocksInfo()) {
    if (!block) continue;
    p2_com_destination_data dest{};
    if (!m_pConfig->Config_GetDestData_ById(block->destId, &dest)) continue;
    const QString name = RecordFieldText(dest.engName);
    // A destination with several blocks gets one row, because a name already listed is not
    // inserted again.
    if (GetExistingDestItem(name) < 0) m_lstDests->InsertItem(m_lstDests->GetItemCount(), name);
  }
  // The selection, once notified to OnListNotify, puts this destination in the combo box and fills
  // the grids.
  if (m_lstDests->GetItemCount() > 0) SelectAndFocusRow(*m_lstDests, 0);
  // Blocks may change during an online update as well.
  EnableAllSubCtrls(true);
  OnSize();
}

void CDlgBlockEditor::InitSourceGrid(MySourceCug& grid, int id, const QString& heading) {
  grid.AttachGrid(this, id);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(140);
  grid.SetColCount(1);
  // Each grid gets a row for every source, since all of them may be blocked or none.
  // UpdateValToCtrl relies on this and does not resize the grids.
  grid.SetRowCount(static_cast<long>(m_pConfig->GetSourcesInfo().size()));
  grid.SetSideHeadingCols(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, heading);
  grid.SetMultiSelect(true);
  grid.GotoCell(0, 0);
  grid.resize(grid.GetFullWidth(), grid.height());
}

void CDlgBlockEditor::InitBlkSrcGrid() {
  if (m_pConfig) InitSourceGrid(*m_pBlkSrcGrid, IDC_BLOCKED, QStringLiteral("Blocked Sources"));
}

void CDlgBlockEditor::InitSrcsGrid() {
  if (m_pConfig) InitSourceGrid(*m_pSrcsGrid, IDC_AVAILABLE, QStringLiteral("Available Sources"));
}

// Compares without regard to letter case and returns the first matching row, or -1 when the name
// is not listed.
int CDlgBlockEditor::GetExistingDestItem(const QString& name) const {
  for (int row = 0; row < m_lstDests->GetItemCount(); ++row)
    if (m_lstDests->GetItemText(row, 0).compare(name, Qt::CaseInsensitive) == 0) return row;
  return -1;
}

// Rebuilds m_mapBlkSrcs for the destination and returns its size. Blocks whose source is no longer
// in the configuration are not counted, and two blocks for the same source count once. Id 0 leaves
// the map empty.
int CDlgBlockEditor::GetDestBlockingData(uint16_t destId) {
  if (!m_pConfig) return 0;
  m_mapBlkSrcs.clear();
  if (destId == 0) return 0;
  for (const auto& block : m_pConfig->GetBlocksInfo()) {
    if (!block || block->destId != destId) continue;
    p2_com_source_data src{};
    if (m_pConfig->Config_GetSrcData_ById(block->srcId, &src))
      m_mapBlkSrcs[block->srcId] = RecordFieldText(src.engName);
  }
  return static_cast<int>(m_mapBlkSrcs.size());
}

uint16_t CDlgBlockEditor::SelectedDestId() const {
  const int index = m_cboDest->currentIndex();
  return index < 0 ? 0 : static_cast<uint16_t>(m_cboDest->itemData(index).toInt());
}

void CDlgBlockEditor::SelectDestInCombo(uint16_t destId) {
  // An id that is not in the combo box gives index -1, which clears the selection.
  m_cboDest->setCurrentIndex(m_cboDest->findData(static_cast<int>(destId)));
}

void CDlgBlockEditor::UpdateValToCtrl() {
  if (!m_pConfig || !m_pBlkSrcGrid || !m_pSrcsGrid) return;
  // Index 0 is the blocked grid and index 1 the available one, here and in the arrays cols, rows
  // and next.
  MySourceCug* grids[] = {m_pBlkSrcGrid, m_pSrcsGrid};
  int cols[2];
  long rows[2];
  for (int g = 0; g < 2; ++g) {
    cols[g] = grids[g]->CurrentCol();
    rows[g] = grids[g]->CurrentRow();
    for (long row = 0; row < grids[g]->RowCount(); ++row) {
      grids[g]->QuickSetText(0, row, QString());
      // The parameter -1 marks a row without a source; the move commands skip ids of 0 or less.
      // Both grids are emptied first because the new contents may use fewer rows than the old
      // ones.
      grids[g]->QuickSetParam(0, row, -1);
    }
  }
  const uint16_t destId = SelectedDestId();
  if (destId == 0) {
    for (MySourceCug* grid : grids) {
      grid->GotoCell(0, 0);
      grid->RedrawAll();
    }
    return;
  }
  GetDestBlockingData(destId);
  long next[2] = {0, 0};
  for (const auto& src : m_pConfig->GetSourcesInfo()) {
    if (!src) continue;
    // Each source goes to the next free row of one grid. With sources 1, 2 and 3 and only 2
    // blocked, the blocked grid shows 2 in row 0 and the available grid shows 1 and 3 in rows 0
    // and 1.
    const int g = m_mapBlkSrcs.count(src->id) ? 0 : 1;
    if (next[g] >= grids[g]->RowCount()) continue;  // sources added since the grids were sized
    grids[g]->QuickSetText(0, next[g], RecordFieldText(src->engName));
    grids[g]->QuickSetParam(0, next[g], src->id);
    ++next[g];
  }
  for (int g = 0; g < 2; ++g) {
    // Puts the cursor back where it stood before the refill, unless it was on a heading.
    if (cols[g] >= 0 && rows[g] >= 0) grids[g]->GotoCell(cols[g], rows[g]);
    grids[g]->RedrawAll();
  }
}

// --- storing -----------------------------------------------------------------------------

bool CDlgBlockEditor::AddBlockingData(p2_blocking_data& block) {
  if (!m_pConfig) return false;
  // Id 0 stands for a block not stored yet. The new id is written into the caller's record as
  // well.
  if (block.id == 0) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_New_BlockingID(id)) return false;
    block.id = id;
  }
  if (!m_pConfig->Config_Set_BlockingData(&block)) return false;
  p2_com_source_data src{};
  p2_com_destination_data dest{};
  m_pConfig->Config_GetSrcData_ById(block.srcId, &src);
  m_pConfig->Config_GetDestData_ById(block.destId, &dest);
  DoAddBlocking(&block, RecordFieldText(src.engName), RecordFieldText(dest.engName));
  return true;
}

bool CDlgBlockEditor::DeleteBlockingData(p2_blocking_data& block) {
  if (!m_pConfig) return false;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete blocking data in online mode."));
    return false;
  }
  // The callers know only the destination and source, so the block's id is looked up from that
  // pair. A result of 0 means that there is no such block.
  if (block.id == 0) block.id = m_pConfig->Config_Get_BlockingId(block.destId, block.srcId);
  if (block.id == 0) return false;
  m_pConfig->Config_Delete_BlockingData(block.id);
  // Counts again after the deletion; at 0 the destination leaves the list.
  if (GetDestBlockingData(block.destId) == 0) {
    const int row =
        GetExistingDestItem(QString::fromStdString(m_pConfig->Config_Get_DestReentryName_ById(block.destId)));
    if (row >= 0) {
      // Removing the row can move the list's selection. While the flag is set OnListNotify ignores
      // that, so the combo box keeps its destination and the grids are not refilled while
      // OnMoveRight or OnCmdClearBlocks is still reading ids from them.
      m_bRemovingDest = true;
      DeleteRowUnselected(*m_lstDests, row);
      m_bRemovingDest = false;
    }
  }
  return true;
}

// --- commands ----------------------------------------------------------------------------

void CDlgBlockEditor::OnMoveLeft() {
  const uint16_t destId = SelectedDestId();
  if (!m_pConfig || destId == 0) return;
  MySourceCug& grid = *m_pSrcsGrid;
  for (const vkgrid::Block& b : grid.SelectedBlocks()) {
    // The bounds of a selection are clamped to the cells: headings have negative indexes, and the
    // end may lie past the last row or column.
    for (long row = std::max(b.startRow, 0L); row <= b.endRow && row < grid.RowCount(); ++row) {
      for (int col = std::max(b.startCol, 0); col <= b.endCol && col < grid.ColCount(); ++col) {
        const long srcId = grid.GetCellParam(col, row);
        if (srcId <= 0) continue;
        p2_blocking_data block{0, static_cast<uint16_t>(srcId), destId};
        AddBlockingData(block);
      }
    }
  }
  grid.ClearSelections();
  p2_com_destination_data dest{};
  m_pConfig->Config_GetDestData_ById(destId, &dest);
  const QString name = RecordFieldText(dest.engName);
  const int row = GetExistingDestItem(name);
  // A destination not yet listed gets its row only after the refill, because UpdateValToCtrl
  // rebuilds m_mapBlkSrcs and so shows whether a block was really stored. If the list has the name
  // in the same spelling, refilling the grids is enough. If it differs in letter case only, the
  // listed row is selected instead.
  if (row < 0) {
    UpdateValToCtrl();
    // Only a destination that now has a block is listed.
    if (m_mapBlkSrcs.empty()) return;
    const int added = m_lstDests->InsertItem(m_lstDests->GetItemCount(), name);
    SelectAndFocusRow(*m_lstDests, added);
    m_lstDests->setFocus();
  } else if (m_lstDests->GetItemText(row, 0) == name) {
    UpdateValToCtrl();
  } else {
    SelectAndFocusRow(*m_lstDests, row);
    m_lstDests->setFocus();
  }
}

void CDlgBlockEditor::OnMoveRight() {
  if (!m_pConfig) return;
  const uint16_t destId = SelectedDestId();
  MySourceCug& grid = *m_pBlkSrcGrid;
  for (const vkgrid::Block& b : grid.SelectedBlocks()) {
    for (long row = std::max(b.startRow, 0L); row <= b.endRow && row < grid.RowCount(); ++row) {
      for (int col = std::max(b.startCol, 0); col <= b.endCol && col < grid.ColCount(); ++col) {
        const long srcId = grid.GetCellParam(col, row);
        if (srcId <= 0) continue;  // a row without a source
        // The id 0 makes DeleteBlockingData look the block up by its destination and source.
        p2_blocking_data block{0, static_cast<uint16_t>(srcId), destId};
        DeleteBlockingData(block);
      }
    }
  }
  grid.ClearSelections();
  // The refill waits until the loop is done, since it would move other sources into the rows still
  // to be read.
  UpdateValToCtrl();
}

void CDlgBlockEditor::OnCmdClearBlocks() {
  if (!m_pConfig) return;
  const uint16_t destId = SelectedDestId();
  MySourceCug& grid = *m_pBlkSrcGrid;
  // The blocked grid is filled from the top, so the walk ends at the first row without text.
  for (long row = 0; row < grid.RowCount() && !grid.QuickGetText(0, row).isEmpty(); ++row) {
    p2_blocking_data block{0, static_cast<uint16_t>(grid.GetCellParam(0, row)), destId};
    DeleteBlockingData(block);
  }
  UpdateValToCtrl();
}

void CDlgBlockEditor::OnSelendokDstNameCbo() { UpdateValToCtrl(); }

void CDlgBlockEditor::OnLvnItemchangedListBlocks(int row) {
  if (!m_pConfig || row < 0) return;
  p2_com_destination_data dest{};
  if (!m_pConfig->Config_GetDestData_ByEngName(m_lstDests->GetItemText(row, 0).toStdString(), &dest)) return;
  SelectDestInCombo(dest.id);
  // Setting the combo box from code does not emit activated, so the grids have to be refilled
  // here.
  UpdateValToCtrl();
}

bool CDlgBlockEditor::OnCommand(int id) {
  switch (id) {
    case IDC_UNBLOCK:
      OnMoveRight();
      return true;
    case IDC_BLOCK:
      OnMoveLeft();
      return true;
    case IDC_CLEAR:
      OnCmdClearBlocks();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

platform::LRESULT CDlgBlockEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  // Only the row that gains the selection counts; the one that loses it would otherwise load its
  // destination too.
  if (n.idFrom == IDC_DESTLIST && !m_bRemovingDest && n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED))
    OnLvnItemchangedListBlocks(n.iItem);
  return 0;
}

void CDlgBlockEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

void CDlgBlockEditor::OnSize() {
  QWidget* required = findControl(IDC_REQUIRED);
  // Size events can arrive from the constructor, before InitData has made the grids.
  if (!m_pBlkSrcGrid || !m_pSrcsGrid || !m_pBlkSrcGrid->parentWidget() || !required) return;
  const QRect info0 = m_grpInformation->geometry();
  QRect req = required->geometry();
  // Lays the page out from the bottom up: the label first, then the boxes above it, then the list
  // and grids inside the boxes. Qt's bottom edge is the last pixel inside a rectangle, hence the
  // extra 1: at a height of 300 the label ends at 289 and leaves 10 free pixels.
  req.moveBottomRight(QPoint(info0.right(), height() - dlgblockeditor::kMargin - 1));
  required->setGeometry(req);
  const int boxBottom = req.top() - dlgblockeditor::kMargin - 1;
  for (QGroupBox* box : {m_grpBlocks, m_grpInformation}) {
    QRect r = box->geometry();
    r.setBottom(boxBottom);
    box->setGeometry(r);
  }
  QRect list = m_lstDests->geometry();
  list.setBottom(m_grpBlocks->geometry().bottom() - dlgblockeditor::kMargin);
  m_lstDests->setGeometry(list);
  for (MySourceCug* grid : {m_pBlkSrcGrid, m_pSrcsGrid}) {
    QRect r = grid->geometry();
    r.setBottom(m_grpInformation->geometry().bottom() - dlgblockeditor::kMargin);
    // Only the bottoms follow the window; the width is that of the grid's columns.
    r.setWidth(grid->GetFullWidth());
    grid->setGeometry(r);
  }
}

void CDlgBlockEditor::DoAddBlocking(p2_blocking_data*, const QString&, const QString&) {}

}  // namespace VkControl
