/*
 * Edits named lists that each include some of a set of items, for several kinds of list. The
 * record being edited is kept in m_List as raw bytes, and m_Family supplies its size, its offsets,
 * the control ids and the functions that read and write the configuration. Selecting a row loads a
 * record by name and UpdateValToCtrl divides the items between the two grids. Edits are made on a
 * copy that replaces m_List only once the configuration has stored it. InitData must be given a
 * configuration first; until then the edit handlers return at once.
 */
#include "corvane/listeditors/DlgIncludeListEditor.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

// File-local helpers, named after the file for unity builds.
namespace includelisteditor {

constexpr int kIncludeListMargin = 10;  // pixels between the controls the layout places

int BottomOf(const QWidget* w) { return w->y() + w->height(); }

void PutBottom(QWidget* w, int bottom, int height) { w->setGeometry(w->x(), bottom - height, w->width(), height); }

void StretchToBottom(QWidget* w, int bottom) {
  // The height is held at 0 when the bottom lies above the control: with y at 100 and a bottom of
  // 80 the result is 0, not -20.
  w->setGeometry(w->x(), w->y(), w->width(), std::max(bottom - w->y(), 0));
}

}  // namespace includelisteditor

// m_List starts as a zeroed record of the family's size. Its id of 0 means that no stored list is
// being edited.
CDlgIncludeListEditor::CDlgIncludeListEditor(const IncludeListFamily& family, QWidget* parent)
    : CSCCfgDlg(family.templateId, parent), m_Family(family), m_List(family.recordSize, 0) {
  if (parent) setWindowFlags(Qt::Widget);
  const IncludeListFamily& f = m_Family;
  const int w = f.width, h = f.height;
  resize(MapDialogSize(QSize(w, h)));
  CDialogEx& d = *this;
  // The controls in the template's order; the level template has "Add"
  // after the Information box, the others right after the list control.
  m_edName = vkui::AddEdit(d, f.nameField, QRect(252, 20, 140, 12));
  TemplateGridPlaceholder(d, f.listGrid, QString::fromLatin1(f.listPlaceholder), QRect(172, 42, 100, h - 72));
  m_btnMoveOut = vkui::AddButton(d, f.moveOut, QStringLiteral(">>"), QRect(280, 112, 24, 14));
  m_btnMoveIn = vkui::AddButton(d, f.moveIn, QStringLiteral("<<"), QRect(280, 90, 24, 14));
  TemplateGridPlaceholder(d, f.availableGrid, QString::fromLatin1(f.availablePlaceholder), QRect(312, 42, 100, h - 72));
  vkui::AddLabel(d, f.nameLabel, QString::fromLatin1(f.nameLabelText), QRect(172, 22, 78, 8), vkui::LabelAlign::Left);
  m_grpLists = vkui::AddGroup(d, f.listsGroup, QString::fromLatin1(f.listsGroupText), QRect(7, 7, 150, h - 30));
  m_lstLists = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstLists, f.listCtrl, QRect(14, 20, 136, h - 73));
  const QRect addRect(14, h - 45, 60, 14);
  if (f.templateId != kLevelListFamily.templateId)
    m_btnAdd = vkui::AddButton(d, f.addButton, QStringLiteral("Add"), addRect);
  m_grpInformation =
      vkui::AddGroup(d, f.infoGroup, QString::fromLatin1(f.infoGroupText), QRect(164, 7, w - 171, h - 30));
  // Makes the button only if the branch above did not, so there is one Add button for either
  // template.
  if (!m_btnAdd) m_btnAdd = vkui::AddButton(d, f.addButton, QStringLiteral("Add"), addRect);
  m_lblNote =
      vkui::AddLabel(d, f.note, QStringLiteral("*=Required"), QRect(w - 80, h - 16, 72, 8), vkui::LabelAlign::Right);
  m_btnDelete = vkui::AddButton(d, f.deleteButton, QStringLiteral("Delete"), QRect(90, h - 45, 60, 14));
  // Has to come last, since it uses the list control and the name field made above. During
  // construction C++ runs this class's version, even for a derived editor.
  OnInitDialog();
}

CDlgIncludeListEditor::~CDlgIncludeListEditor() {
  delete m_pListGrid;
  delete m_pAvailableGrid;
}

void CDlgIncludeListEditor::OnInitDialog() {
  m_lstLists->SetExtendedStyle(m_lstLists->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstLists->InsertColumn(0, QString::fromLatin1(m_Family.columnHeader), vkui::LVCFMT_LEFT, 200);
  vkui::LimitText(m_edName, static_cast<int>(kIncludeListNameWidth));
}

bool CDlgIncludeListEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// --- the record's fields ---------------------------------------------------------------------

uint16_t CDlgIncludeListEditor::IdOf(const std::vector<uint8_t>& record) const {
  // The id is the first two bytes of the record. It is copied out because a byte buffer must not
  // be read through a uint16_t pointer.
  uint16_t id = 0;
  std::memcpy(&id, record.data(), sizeof id);
  return id;
}

void CDlgIncludeListEditor::SetId(std::vector<uint8_t>& record, uint16_t id) const {
  std::memcpy(record.data(), &id, sizeof id);
}

QString CDlgIncludeListEditor::NameOf(const std::vector<uint8_t>& record) const {
  return RecordFieldText(reinterpret_cast<const char*>(record.data()) + kIncludeListNameOffset, kIncludeListNameWidth);
}

// Returns the text as stored, which OnKillfocusListName compares with the typed text to see
// whether the field must be corrected.
QString CDlgIncludeListEditor::PutName(std::vector<uint8_t>& record, const QString& name) const {
  return PutRecordText(reinterpret_cast<char*>(record.data()) + kIncludeListNameOffset, kIncludeListNameWidth, name);
}

bool CDlgIncludeListEditor::Flag(const std::vector<uint8_t>& record, uint16_t id) const {
  // The undo item has a word of its own in the record, and only in families whose undoOffset is
  // not negative. Other items have one byte each, counted from id 1: id 5 is at flagOffset + 4.
  // Ids outside 1 to flagCount count as not in the list.
  if (id == kIncludeListUndoKey && m_Family.undoOffset >= 0) {
    uint16_t word = 0;
    std::memcpy(&word, record.data() + m_Family.undoOffset, sizeof word);
    return word == kIncludeListUndoInList;
  }
  return id >= 1 && id <= m_Family.flagCount && record[m_Family.flagOffset + id - 1] != 0;
}

// --- filling -----------------------------------------------------------------------------------

void CDlgIncludeListEditor::InitGrid(MySourceCug& grid, int placeholder, const char* caption) {
  grid.AttachGrid(this, placeholder);
  vkgrid::GridCell def = grid.GridDefault();
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(m_Family.columnWidth);
  grid.SetColCount(1);
  // A negative count from the family is taken as an empty grid.
  grid.SetRowCount(std::max(m_Family.rowCount(*m_pConfig), 0L));
  grid.SetSideHeadingWidth(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QString::fromLatin1(caption));
  grid.SetMultiSelect(true);
  grid.GotoCell(0, -1);
  grid.GotoCell(0, 0);
}

void CDlgIncludeListEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  // The grids are built once; a later call only replaces the configuration pointer.
  if (!m_pConfig || m_pListGrid) return;
  m_pListGrid = new MySourceCug;
  InitGrid(*m_pListGrid, m_Family.listGrid, m_Family.listCaption);
  m_pAvailableGrid = new MySourceCug;
  InitGrid(*m_pAvailableGrid, m_Family.availableGrid, m_Family.availableCaption);
  long row = 0;
  // Before a list is selected no item belongs to one, so the items are all put in the available
  // grid.
  for (const IncludeListItem& item : m_Family.items(*m_pConfig, false))
    m_pAvailableGrid->QuickSetText(0, row++, item.name);
  m_pAvailableGrid->RedrawAll();
  for (const IncludeListRow& list : m_Family.lists(*m_pConfig)) {
    const int at = m_lstLists->InsertItem(m_lstLists->GetItemCount(), list.name);
    // The id is kept as the row's item data, by which FindListRow finds the row again after a
    // rename.
    m_lstLists->SetItemData(at, list.id);
  }
  // Comes after the grids and the configuration are set, because the selection is answered in
  // OnListNotify, which needs both to show the record.
  if (m_lstLists->GetItemCount() > 0) SelectAndFocusRow(*m_lstLists, 0);
  EnableAllSubCtrls(m_Family.grantsByKind ? IsCanUpdate(m_Family.kindBit | SCCFG_MODIFY) : true);
  // Earlier resize events left the layout untouched because OnSize returns while the grids are
  // missing, so it is run here once they exist.
  OnSize();
}

void CDlgIncludeListEditor::UpdateValToCtrl() {
  if (!m_pConfig || !m_pListGrid) return;
  m_pListGrid->ClearAllCells();
  m_pAvailableGrid->ClearAllCells();
  const QString name = NameOf(m_List);
  std::vector<IncludeListItem> items = m_Family.items(*m_pConfig, true);
  // By id; of two with one id the first collected stays.
  std::stable_sort(items.begin(), items.end(),
                   [](const IncludeListItem& a, const IncludeListItem& b) { return a.id < b.id; });
  items.erase(std::unique(items.begin(), items.end(),
                          [](const IncludeListItem& a, const IncludeListItem& b) { return a.id == b.id; }),
              items.end());
  // Each grid has its own row counter, so both fill from row 0 without gaps. With items 1, 2 and 3
  // and only 2 included, the list grid shows 2 in row 0 and the available grid shows 1 and 3 in
  // rows 0 and 1.
  long inList = 0, available = 0;
  for (const IncludeListItem& item : items) {
    if (Flag(m_List, item.id)) {
      m_pListGrid->QuickSetText(0, inList++, item.name);
    } else {
      m_pAvailableGrid->QuickSetText(0, available++, item.name);
    }
  }
  m_edName->setText(name);
  m_pListGrid->RedrawAll();
  m_pAvailableGrid->RedrawAll();
}

int CDlgIncludeListEditor::FindListRow(uint16_t id) const {
  for (int row = 0; row < m_lstLists->GetItemCount(); ++row)
    if (m_lstLists->GetItemData(row) == id) return row;
  return -1;
}

// --- the name ----------------------------------------------------------------------------------

void CDlgIncludeListEditor::OnKillfocusListName() {
  if (!m_pConfig || m_bCommitting) return;
  // An add deselects the list control's row, which commits again: that
  // second commit has nothing left to do.
  m_bCommitting = true;
  std::vector<uint8_t> copy = m_List;
  QString text = m_edName->text();
  const QString oldName = NameOf(copy);
  if (text != oldName && !EditCharactersHeld(m_edName, oldName)) {
    // The old name stays.
  } else if (oldName.isEmpty() && !text.isEmpty() && IdOf(copy) == 0) {
    PutName(copy, text);
    if (AddList(copy)) m_List = copy;
  } else if (text != oldName && text.isEmpty()) {
    // A list's name can't be removed: an emptied field gets the old name back.
    m_edName->setText(oldName);
  } else if (text != oldName) {
    // A stored list without a name (from a loaded configuration) is renamed
    // under its own id.
    std::fill(copy.begin() + kIncludeListNameOffset, copy.begin() + kIncludeListNameOffset + kIncludeListNameWidth,
              uint8_t{0});
    const QString stored = PutName(copy, text);
    // When the store fails, m_List keeps the old name and nothing is reported.
    if (SetListData(copy)) {
      if (stored != text) m_edName->setText(stored);
      ReportName(copy, oldName, stored);
    }
  }
  // No branch above returns early. If one did, the flag would stay set and block every later
  // commit.
  m_bCommitting = false;
}

void CDlgIncludeListEditor::CheckForChangedData() { OnKillfocusListName(); }

// --- add, store, delete ------------------------------------------------------------------------

bool CDlgIncludeListEditor::AddList(std::vector<uint8_t>& record) {
  if (!m_pConfig) return false;
  if (IdOf(record) == 0) {
    uint16_t id = 0;
    if (!m_Family.newId(*m_pConfig, id)) return false;
    SetId(record, id);
  }
  // Leaving the selected row commits its pending name.
  const int selected = FirstSelectedRow(*m_lstLists);
  // This must happen while m_List still holds the old list, because the pending name is written to
  // that record. SetListData below replaces it.
  if (selected >= 0) m_lstLists->SetItemState(selected, 0, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);
  if (NameOf(record).isEmpty()) {
    const int bound = m_Family.maxLists(*m_pConfig);
    std::vector<uint8_t> taken(m_Family.recordSize);
    QString name;
    // Takes the first number whose name is free: with 1 and 2 in use it stops at 3. The family's
    // maximum ends the search, and the buffer only receives what byName finds.
    for (int n = 1;; ++n) {
      name = QString::asprintf(m_Family.defaultName, n);
      if (!m_Family.byName(*m_pConfig, name, taken.data()) || n >= bound) break;
    }
    PutName(record, name);
  }
  if (!SetListData(record)) {
    // The id goes back to 0, the mark of a record that isn't stored.
    SetId(record, 0);
    return false;
  }
  ReportAdd(m_List);
  return true;
}

bool CDlgIncludeListEditor::SetListData(const std::vector<uint8_t>& record) {
  // The store function gets a bare pointer, so the size is checked here. Storing comes first: if
  // it fails, m_List and the list control stay as they were.
  if (!m_pConfig || record.size() != m_Family.recordSize || !m_Family.store(*m_pConfig, record.data())) return false;
  m_List = record;
  const uint16_t id = IdOf(record);
  const QString name = NameOf(record);
  const int row = FindListRow(id);
  if (row < 0) {
    const int at = m_lstLists->InsertItem(m_lstLists->GetItemCount(), name);
    m_lstLists->SetItemData(at, id);
    // Selecting the row makes OnListNotify read the record back by name, which works because it
    // has already been stored and the row has its text.
    SelectAndFocusRow(*m_lstLists, at);
  } else {
    m_lstLists->SetItemText(row, 0, name);
  }
  return true;
}

bool CDlgIncludeListEditor::DeleteList(const std::vector<uint8_t>& record) {
  if (!m_pConfig) return false;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QString::fromLatin1(m_Family.onlineDeleteText));
    return false;
  }
  const uint16_t id = IdOf(record);
  m_Family.remove(*m_pConfig, id);
  int row = FindListRow(id);
  if (row < 0) return false;
  m_lstLists->DeleteItem(row);
  // The same row now holds the list that followed. Deleting row 2 of three gives min(2, 1), so row
  // 1 is selected; deleting the only row gives -1, and the record and both grids are cleared
  // instead.
  row = std::min(row, m_lstLists->GetItemCount() - 1);
  if (row >= 0) {
    SelectAndFocusRow(*m_lstLists, row);
  } else {
    std::fill(m_List.begin(), m_List.end(), uint8_t{0});
    UpdateValToCtrl();
  }
  return true;
}

void CDlgIncludeListEditor::OnBnClickedButtonAdd() {
  if (!m_pConfig) return;
  // A zeroed record has neither id nor name, so AddList chooses both. The name is then selected in
  // the field so that typing replaces it.
  std::vector<uint8_t> record(m_Family.recordSize, 0);
  AddList(record);
  m_edName->setFocus();
  m_edName->selectAll();
}

void CDlgIncludeListEditor::OnBnClickedButtonDelete() {
  // A copy is passed because DeleteList takes a reference and may reload or clear m_List while it
  // runs.
  const std::vector<uint8_t> copy = m_List;
  DeleteList(copy);
}

// --- moves ---------------------------------------------------------------------------------------

void CDlgIncludeListEditor::Move(bool into) {
  if (!m_pConfig || !m_pListGrid) return;
  MySourceCug& from = into ? *m_pAvailableGrid : *m_pListGrid;
  // The current cell is noted here, and raised to 0 where negative, so that it can be restored
  // after the selection is cleared.
  const int col = std::max(from.CurrentCol(), 0);
  const long row = std::max(from.CurrentRow(), 0L);
  std::vector<uint8_t> copy = m_List;
  Changes changes;
  bool undoMoved = false;
  // The grid's selected blocks only: the current cell alone is no selection.
  std::vector<vkgrid::Block> blocks = from.SelectedBlocks();
  if (blocks.size() == 1 && !from.IsSelected(blocks[0].startCol, blocks[0].startRow)) blocks.clear();
  for (const vkgrid::Block& b : blocks) {
    for (long r = b.startRow; r <= b.endRow; ++r) {
      for (int c = b.startCol; c <= b.endCol; ++c) {
        if (c != 0) return;  // the whole move is dropped
        const QString text = from.QuickGetText(c, r);
        const uint16_t id = m_Family.findItem(*m_pConfig, text);
        // Text that belongs to no item, for which findItem gives 0, is passed over and the rest
        // still moves.
        if (id == 0) continue;
        // Handled before the range check because this item is kept in its own word and not among
        // the flag bytes.
        if (id == kIncludeListUndoKey && m_Family.undoOffset >= 0) {
          const uint16_t word = into ? kIncludeListUndoInList : 0;
          std::memcpy(copy.data() + m_Family.undoOffset, &word, sizeof word);
          undoMoved = true;
          continue;
        }
        if (id > m_Family.flagCount) continue;
        copy[m_Family.flagOffset + id - 1] = into ? 1 : 0;
        // Holds the zero-based index, the old value, the new value and the text. Item 5 moved into
        // the list gives 4, 0, 1 and its name.
        changes.push_back({id - 1, into ? 0 : 1, into ? 1 : 0, text});
      }
    }
  }
  // All the moves are stored together. If that fails, m_List and the grids still show the state
  // before.
  if (!m_Family.store(*m_pConfig, copy.data())) return;
  m_List = copy;
  if (undoMoved) ReportUndo(m_List, into ? 0 : kIncludeListUndoInList, into ? kIncludeListUndoInList : 0);
  ReportFlags(m_List, changes);
  from.ClearSelections();
  from.GotoCell(0, -1);
  from.GotoCell(col, row);
  UpdateValToCtrl();
}

void CDlgIncludeListEditor::OnMoveLeft() { Move(true); }
void CDlgIncludeListEditor::OnMoveRight() { Move(false); }

// --- layout ----------------------------------------------------------------------------------------

void CDlgIncludeListEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

void CDlgIncludeListEditor::OnSize() {
  if (!m_lblNote || !m_grpLists || !m_grpInformation || !m_btnAdd || !m_btnDelete || !m_lstLists || !m_pListGrid ||
      !m_pAvailableGrid)
    return;
  const int m = includelisteditor::kIncludeListMargin;
  const QRect info = m_grpInformation->geometry();
  // The note is placed first and the rest is measured up from it. With a height of 400, a note of
  // 16 and buttons of 24, the note is at 374, the groups end at 364, the buttons and grids at 354
  // and the list control at 320.
  m_lblNote->move(info.x() + info.width() - m_lblNote->width(), height() - m - m_lblNote->height());
  const int groupBottom = m_lblNote->y() - m;
  includelisteditor::StretchToBottom(m_grpLists, groupBottom);
  includelisteditor::StretchToBottom(m_grpInformation, groupBottom);
  for (QPushButton* b : {m_btnAdd, m_btnDelete}) includelisteditor::PutBottom(b, groupBottom - m, b->height());
  includelisteditor::StretchToBottom(m_lstLists, m_btnAdd->y() - m);
  for (MySourceCug* grid : {m_pListGrid, m_pAvailableGrid}) {
    includelisteditor::StretchToBottom(grid, includelisteditor::BottomOf(m_grpInformation) - m);
    grid->resize(grid->GetFullWidth(), grid->height());
  }
}

// --- notifications ---------------------------------------------------------------------------------

bool CDlgIncludeListEditor::OnCommand(int id) {
  // The ids come from the family at run time, so they can't be case labels of a switch. Ids that
  // match none of the four go to the base class.
  if (id == m_Family.moveIn) {
    OnMoveLeft();
  } else if (id == m_Family.moveOut) {
    OnMoveRight();
  } else if (id == m_Family.addButton) {
    OnBnClickedButtonAdd();
  } else if (id == m_Family.deleteButton) {
    OnBnClickedButtonDelete();
  } else {
    return CSCCfgDlg::OnCommand(id);
  }
  return true;
}

platform::LRESULT CDlgIncludeListEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != m_Family.listCtrl) return 0;
  // The commit is made on the changing notice, while m_List is still the record of the row being
  // left. The changed notice below then loads the new one.
  if (n.code == vkui::LVN_ITEMCHANGING && n.Loses(vkui::LVIS_SELECTED)) {
    CheckForChangedData();
  } else if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED) && m_pConfig) {
    std::vector<uint8_t> found(m_Family.recordSize, 0);
    // Read into a separate buffer, so a name that isn't found leaves m_List and the grids as they
    // are.
    if (m_Family.byName(*m_pConfig, m_lstLists->GetItemText(n.iItem, 0), found.data())) {
      m_List = std::move(found);
      UpdateValToCtrl();
    }
  }
  return 0;
}

void CDlgIncludeListEditor::OnCtrlNotify(int id, int code) {
  // Once OnDestroy has run, a late loss of focus no longer commits anything.
  if (code == vkui::EN_KILLFOCUS && id == m_Family.nameField && !m_bDestroyed) OnKillfocusListName();
}

void CDlgIncludeListEditor::OnDestroy() {
  // A second call does nothing, so the last commit is made once.
  if (m_bDestroyed) return;
  CheckForChangedData();
  m_bDestroyed = true;
}

void CDlgIncludeListEditor::closeEvent(QCloseEvent* e) {
  // The pending name is stored before the base class handles the close.
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

// Does nothing here. Move calls it only after moving the undo item, which needs a family whose
// undoOffset is not negative.
void CDlgIncludeListEditor::ReportUndo(const std::vector<uint8_t>&, int, int) {}

}  // namespace VkControl
