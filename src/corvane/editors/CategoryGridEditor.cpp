/*
 * Shows a configuration's categories in a one-column grid and writes each cell edit back to the
 * model. A row number is also the model's index, so Refill rebuilds the rows after an add or a
 * delete. Edits arrive through OnGridNotify and become an add, a delete or a rename, depending on
 * whether the old or the new text is empty; a refused edit gets its old text back. In list mode
 * InitData must run first, since it creates the grid; in small-scale mode the constructor does.
 */
#include "corvane/editors/CategoryGridEditor.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>
#include <string>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCell.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/VkRegisteredMessages.h"

namespace VkControl {

namespace {

// The grid's margin inside the page, on every side.
constexpr int kCatGridMargin = 30;

}  // namespace

CCategoryGridEditor::CCategoryGridEditor(QWidget* parent, bool smallScale)
    : CSCCfgDlg(IDD, parent), m_bSmallScale(smallScale) {
  // With a parent the dialog is embedded as a child widget instead of opening as a window of its
  // own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(209, 265)));
  m_pPlaceholder = vkui::AddLabel(*this, IDC_CATEGORY_LIST, QStringLiteral("Category List"), QRect(20, 27, 183, 230));
  m_pPlaceholder->setFrameShape(QFrame::Box);
  if (m_bSmallScale) {
    m_pGrid = new MyCug;
    InitCategoryGrid();
  }
}

CCategoryGridEditor::~CCategoryGridEditor() {
  // A deleted Qt child leaves its parent's list, so the base destructor does not delete the grid a
  // second time.
  delete m_pGrid;
  m_pGrid = nullptr;
}

// IsCanUpdate asks this; before InitData has set a configuration the answer is false, so every
// change counts as allowed.
bool CCategoryGridEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

void CCategoryGridEditor::InitCategoryGrid() {
  MyCug& grid = *m_pGrid;
  grid.AttachGrid(this, IDC_CATEGORY_LIST);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(100);
  grid.SetColCount(1);
  if (m_bSmallScale) {
    grid.SetRowCount(kFixedRows);
  } else {
    grid.SetMaxRows(kMostRows);
    grid.SetRowGrowStep(kSpareRows);
    // The row count comes from m_pConfig, so InitData sets that before calling here. The spare
    // rows below the last category are where new names are typed.
    grid.SetRowCount(static_cast<long>(m_pConfig ? m_pConfig->GetCatsInfo().size() : 0) + kSpareRows);
  }
  grid.SetSideHeadingWidth(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QStringLiteral("Category"));
  // The grid keeps the placeholder's corner and takes what fits in it.
  const QRect place = grid.geometry();
  grid.setGeometry(place.left(), place.top(), std::min(grid.FitWidthToCols(place.width()), grid.GetFullWidth() + 4),
                   std::min(grid.FitHeightToRows(place.height()), grid.GetFullHeight() + 4));
}

void CCategoryGridEditor::InitData(CSCCommonCfg* config) {
  // The list grid is made once; a later call changes nothing.
  if (!m_bSmallScale && m_pGrid) return;
  // In small-scale mode every call gets this far, so another configuration can be shown in the
  // same grid.
  m_pConfig = config;
  if (!m_pConfig) return;
  if (!m_pGrid) {
    m_pGrid = new MySourceCug;
    InitCategoryGrid();
  }
  // Filling comes before sizing, because it may add rows and OnSize measures the grid's full
  // height.
  Refill();
  OnSize();
  // The category rule allows a modify online as well, so nothing is locked in either mode; an
  // online delete is stopped in DeleteCategory.
  EnableAllSubCtrls(IsCanUpdate(SCCFG_CATEGORY | SCCFG_MODIFY));
}

void CCategoryGridEditor::InitCatListData() {
  if (!m_pConfig || !m_pGrid) return;
  auto& cats = m_pConfig->GetCatsInfo();
  for (size_t i = 0; i < cats.size(); ++i) {
    const p2_category_data* cat = cats[i].get();
    // A null entry leaves its row blank instead of closing the gap, which keeps row and model
    // index equal.
    if (!cat) continue;
    const long row = static_cast<long>(i);
    // The list grid shows every category; the fixed grid only what it has rows for.
    if (row >= m_pGrid->RowCount()) {
      if (m_bSmallScale || row >= kMostRows) break;
      // Grows past the current row by the spare rows, but not beyond kMostRows, so the list isn't
      // resized for each category.
      m_pGrid->SetRowCount(std::min(row + kSpareRows, kMostRows));
    }
    m_pGrid->QuickSetText(0, row, RecordFieldText(cat->name));
    m_pGrid->SetCellParam(0, row, cat->id);
  }
}

void CCategoryGridEditor::Refill() {
  // Cleared first, or the rows beyond a list that has become shorter would keep their old names.
  m_pGrid->ClearAllCells();
  InitCatListData();
  m_pGrid->RedrawAll();
}

void CCategoryGridEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

void CCategoryGridEditor::OnSize() {
  // Resize events can come before InitData has created the grid.
  if (!m_pGrid || !m_pGrid->parentWidget()) return;
  // The margin counts on both sides: a page 400 pixels wide leaves 340 for the grid.
  const int availableWidth = width() - 2 * kCatGridMargin;
  const int availableHeight = height() - 2 * kCatGridMargin;
  int w = m_pGrid->GetFullWidth();
  if (w > availableWidth) w = m_pGrid->FitWidthToCols(availableWidth);
  int h = m_pGrid->GetFullHeight();
  if (h > availableHeight) h = m_pGrid->FitHeightToRows(availableHeight);
  // Rows cut off bring the vertical scroll bar, which the width must hold
  // before the grid has shown it.
  if (h < m_pGrid->GetFullHeight() && m_pGrid->VScrollWidth() == 0)
    w += m_pGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_pGrid);
  // On a page smaller than both margins the available size is negative; the grid then gets size 0.
  m_pGrid->setGeometry(kCatGridMargin, kCatGridMargin, std::max(w, 0), std::max(h, 0));
  m_pGrid->update();
}

// --- editing ------------------------------------------------------------------------------

platform::LRESULT CCategoryGridEditor::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom != IDC_CATEGORY_LIST || !m_pGrid) return 0;
  if (n.hdr.code == MYCUG_EDITFINISH) OnGridEditFinish(static_cast<int>(n.word1), static_cast<long>(n.word2));
  if (n.hdr.code == MYCUG_DELETEKEY) OnGridDeleteKeyPressed();
  return 0;
}

void CCategoryGridEditor::OnGridEditFinish(int col, long row) { OnCatGridCellChange(col, row, -1, -1); }

void CCategoryGridEditor::OnCatGridCellChange(int col, long row, int, long) {
  if (!m_pConfig || !m_pGrid || col < 0 || row < 0) return;
  // Zeroed so that, if the model fills in nothing for a row past the last category, the name is
  // empty and the id 0, and the edit is taken as an add.
  p2_category_data record{};
  m_pConfig->Config_Get_CategoryData_ByIndex(static_cast<int>(row), &record);
  const QString oldText = RecordFieldText(record.name);
  const QString newText = m_pGrid->QuickGetText(col, row).left(static_cast<int>(sizeof record.name));
  if (newText == oldText) return;
  MyCug& grid = *m_pGrid;
  // A name the stored form cannot hold is refused; the old one stays.
  if (const QString unheld = UnheldCharacterMessage(newText); !unheld.isEmpty()) {
    grid.RefuseEdit(col, row, unheld, oldText);
    return;
  }

  if (oldText.isEmpty()) {
    // Id 0 marks a category that is not stored yet; SetCategory goes by the same mark.
    if (!m_pConfig->Config_IsValidCategoryName(newText.toStdString(), 0)) {
      grid.ClearCell(col, row);
      grid.RedrawCell(col, row);
      return;
    }
    PutRecordText(record.name, sizeof record.name, newText);
    if (SetCategory(&record)) {
      // The rows show the model's order again, so that every later edit
      // reads the category its row shows.
      Refill();
      const long shown = static_cast<long>(m_pConfig->GetCatsInfo().size()) - 1;
      // Moves to the row after the last category, ready for the next name: with 5 categories shown
      // is 4 and the cursor goes to row 5.
      grid.GotoCell(col, std::max(shown, 0L) + 1);
    } else {
      grid.ClearCell(col, row);
      grid.RedrawCell(col, row);
      grid.GotoCell(col, row + 1);
    }
    return;
  }

  if (newText.isEmpty()) {
    // Deleted by the old name, since the cell is already empty.
    if (DeleteCategory(oldText)) {
      Refill();
    } else {
      grid.QuickSetText(col, row, oldText);
      grid.RedrawCell(col, row);
    }
    return;
  }

  if (!m_pConfig->Config_IsValidCategoryName(newText.toStdString(), record.id)) {
    grid.QuickSetText(col, row, oldText);
    grid.RedrawCell(col, row);
    return;
  }
  // Must be read before SetCategory, which writes a new id into a record that has 0. Such a record
  // is reported through DoAddCat and not as a rename.
  const bool existed = record.id != 0;
  // The cell and the hook get the text as stored, which may be shorter than what was typed.
  const QString stored = PutRecordText(record.name, sizeof record.name, newText);
  if (SetCategory(&record)) {
    grid.QuickSetText(col, row, stored);
    grid.RedrawCell(col, row);
    if (existed) DoUpdateCatName(&record, oldText, stored);
  } else {
    grid.QuickSetText(col, row, oldText);
    grid.RedrawCell(col, row);
    grid.GotoCell(col, row + 1);
  }
}

bool CCategoryGridEditor::SetCategory(p2_category_data* record) {
  if (!m_pConfig || !record) return false;
  const bool isNew = record->id == 0;
  if (isNew) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_NewCatID(id)) return false;
    record->id = id;
  }
  if (!m_pConfig->Config_Set_CategoryData(record)) {
    // The id is taken back on failure, so the record still counts as new if the caller tries
    // again.
    if (isNew) record->id = 0;
    return false;
  }
  // Called only once the model has accepted the record, with the new id filled in.
  if (isNew) DoAddCat(record);
  return true;
}

bool CCategoryGridEditor::DeleteCategory(const QString& name) {
  // Online the category rule refuses a delete, so the answer is false and the callers put the name
  // back.
  if (!IsCanUpdate(SCCFG_CATEGORY | SCCFG_DELETE) || !m_pConfig) return false;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete category in online mode."));
    return false;
  }
  if (!m_pConfig->Config_Delete_Category_ByName(name.toStdString())) return false;
  // The model's delete leaves the modified mark alone; the title, the close
  // check and the online switch must see the change.
  m_pConfig->SetModified(1);
  // Clears just the one row; both callers then use Refill to bring the rows back in line with the
  // model's indexes.
  m_pGrid->ClearCell(0, m_pGrid->CurrentRow());
  m_pGrid->RedrawRow(m_pGrid->CurrentRow());
  return true;
}

void CCategoryGridEditor::OnGridDeleteKeyPressed() {
  const int col = m_pGrid->CurrentCol();
  const long row = m_pGrid->CurrentRow();
  const QString text = m_pGrid->QuickGetText(col, row);
  // Spare rows hold no category, so the key does nothing there.
  if (text.isEmpty()) return;
  if (DeleteCategory(text)) {
    Refill();
  } else {
    m_pGrid->QuickSetText(col, row, text);
    m_pGrid->RedrawCell(col, row);
  }
  // Refill rebuilds the cells, so the cursor is set to the same row number again, whether or not
  // the delete succeeded.
  m_pGrid->GotoCell(col, row);
}

// --- selecting by name --------------------------------------------------------------------

platform::LRESULT CCategoryGridEditor::OnMessage(platform::Message& m) {
  if (m.msg != UWM_KOVA_UPDATE_VIEW_DATA) return CSCCfgDlg::OnMessage(m);
  // The name comes as the message's own text; without one the grid only redraws.
  const std::string* name = m.PayloadAs<std::string>();
  UpdateValToCtrl(name ? QString::fromStdString(*name) : QString());
  return 0;
}

void CCategoryGridEditor::UpdateValToCtrl(const QString& name) {
  if (!m_pGrid) return;
  if (!name.isEmpty()) {
    for (int col = 0; col < m_pGrid->ColCount(); ++col) {
      // Searches from row 0 for the whole name and stops at the first hit; a name that isn't found
      // leaves the cursor where it was.
      const long row = m_pGrid->FindInColumn(col, name, 0, vkgrid::kFindExact);
      if (row >= 0) {
        m_pGrid->GotoCell(col, row);
        break;
      }
    }
  }
  m_pGrid->RedrawAll();
}

// --- hooks --------------------------------------------------------------------------------

void CCategoryGridEditor::DoUpdateCatName(p2_category_data*, const QString&, const QString&) {}
// Does nothing here; SetCategory calls it for a new category only, before the grid is refilled.
void CCategoryGridEditor::DoAddCat(p2_category_data*) {}

}  // namespace VkControl
