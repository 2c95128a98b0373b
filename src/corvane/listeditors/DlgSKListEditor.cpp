/*
 * Edits salvo key lists: the user selects a stored list, sees its panel type and picture, and
 * gives the keys salvo groups by typing or by a double click in the picker. m_List holds the
 * record on show; selecting a row loads it and UpdateValToCtrl writes it to the grids. An edit is
 * made in a copy, stored through the configuration, taken over into m_List only on success and
 * then reported to a Do hook. InitData must follow construction, since it creates the three grids.
 */
#include "corvane/listeditors/DlgSKListEditor.h"

#include <QGroupBox>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <vector>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/listeditors/SelectPanelTypeDlg.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/panelconfig/PanelTypeList.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace dlgsklisteditor {

constexpr int kMargin = 30;
constexpr int kGap = 20;
constexpr int kNameTypeWidth = 150;
constexpr int kKeyColumnWidth = 130;
constexpr int kKeyHeadingWidth = 60;
constexpr int kPickerFirstHeight = 150;
constexpr short kAlignCentred = vkgrid::kAlignCenter | vkgrid::kAlignVCenter;
constexpr size_t kNameWidth = sizeof(p2_salvo_key_list_data::name);
// Stored in place of a salvo group id to assign undo to a key; 0 means that the key has no
// assignment.
constexpr uint16_t kUndoId = 0xFFFF;
constexpr int kDeleteKey = 46;
constexpr uint32_t kFirstPictureType = 14;  // the model shown before a list is chosen
// The types the "Panel Type" cell offers: in the small-scale variants the
// panel editor's (the panel-network models); otherwise the control panels
// that take salvo keys, and the panel-network models and the panel server in
// the third variant.
constexpr uint32_t kControlPanelTypes[] = {7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26};
constexpr uint32_t kThirdVariantTypes[] = {30, 31, 32, 33, 34, 35, 36, 37};
// The last code a chosen text is searched up to, with and without a configuration.
constexpr uint32_t kLastTypeBound = 36;
constexpr uint32_t kLastTypeUnbound = 38;

const char* const kNotValidType = "Salvo Key List is not valid for this panel type.";
const char* const kUnableToAdd = "Unable to add Salvo Key List.";
const char* const kNoDeleteOnline = "Cannot delete salvo key list data in online mode.";
const char* const kDeleteFailed = "Failed to delete this salvo key list from configuration.";
const char* const kGraphicNotFound = "Panel graphic not found.";

QString Latin(const char* text) { return QString::fromLatin1(text); }

QString UndoText() { return QString::fromUtf8(CorvaneString(IDS_UNDO)); }

bool IsSmallScale(SC_CONFIGURE_VERSION v) { return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO; }

// One past the last pixel, unlike QRect::right(), so adding a gap gives the next control's
// position directly.
int RightOf(const QWidget* w) { return w->x() + w->width(); }
int BottomOf(const QWidget* w) { return w->y() + w->height(); }

}  // namespace dlgsklisteditor

namespace skl = dlgsklisteditor;

CDlgSKListEditor::CDlgSKListEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the page is embedded as a child widget instead of opening as a window of its
  // own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(450, 260)));
  CDialogEx& d = *this;
  // The controls in the template's order.
  m_grpSKLists = vkui::AddGroup(d, IDC_GROUP_SKLISTS, QStringLiteral("Salvo Key Lists"), QRect(7, 6, 154, 248));
  m_ListSKLists = new CListCtrlEx;
  PlaceTemplateList(d, *m_ListSKLists, IDC_LIST_SKLISTS, QRect(14, 18, 140, 200));
  m_btnAdd = vkui::AddButton(d, IDC_ADD_SKLIST, QStringLiteral("Add"), QRect(14, 226, 60, 14));
  m_btnDelete = vkui::AddButton(d, IDC_DEL_SKLIST, QStringLiteral("Delete"), QRect(94, 226, 60, 14));
  m_PanelDisplay.PlaceOn(d);
  TemplateGridPlaceholder(d, IDC_NAME_TYPE_GRID, QStringLiteral("Name/Panel Type"), QRect(168, 84, 200, 28));
  TemplateGridPlaceholder(d, IDC_SKLIST_GRID, QStringLiteral("Salvo Key List"), QRect(168, 120, 130, 130));
  TemplateGridPlaceholder(d, IDC_SVG_GRID, QStringLiteral("Available Salvo Groups"), QRect(320, 120, 100, 100));
  // An all-zero record stands for "no list": id 0, an empty name and panel type 0. Deleting the
  // last list returns the page to this state.
  std::memset(static_cast<void*>(&m_List), 0, sizeof m_List);
  OnInitDialog();
}

CDlgSKListEditor::~CDlgSKListEditor() {
  // Deleted before the base destructor runs: a grid that is also a Qt child leaves its parent's
  // child list here and so is not deleted a second time.
  delete m_pNameTypeGrid;
  delete m_pSKListGrid;
  delete m_pSvgGrid;
}

void CDlgSKListEditor::OnInitDialog() {
  m_ListSKLists->SetExtendedStyle(m_ListSKLists->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_ListSKLists->InsertColumn(0, QStringLiteral("Salvo Key List Name"), vkui::LVCFMT_LEFT, 200);
}

bool CDlgSKListEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

QString CDlgSKListEditor::GetPanelTypeName(p2_panel_subtype code) {
  return QString::fromStdString(PanelTypeText(static_cast<uint32_t>(code)));
}

// The choices depend on the configuration's variant, so m_pConfig has to be set before the name
// grid is built. Outside the small-scale variants there are 17 control panel codes, and the third
// variant adds 8 for 25 in all.
QString CDlgSKListEditor::BuildPanelDropdownLabel() const {
  const auto version = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  std::vector<uint32_t> codes;
  if (skl::IsSmallScale(version)) {
    codes = PanelEditorTypeCodes(version);
  } else {
    codes.assign(std::begin(skl::kControlPanelTypes), std::end(skl::kControlPanelTypes));
    if (version == SC_CONFIGURE_V3)
      codes.insert(codes.end(), std::begin(skl::kThirdVariantTypes), std::end(skl::kThirdVariantTypes));
  }
  return QString::fromStdString(PanelTypeLabel(codes));
}

int CDlgSKListEditor::PanelTypeStringToEnum(const QString& text) const {
  return static_cast<int>(
      PanelTypeFromText(text.toStdString(), m_pConfig ? skl::kLastTypeBound : skl::kLastTypeUnbound));
}

// Turns a stored id into the cell's text: the undo id gives the undo text, while 0 or an id the
// configuration does not know gives an empty string. OnSKListGridCellChange compares cells with
// this same text to detect an edit, so filling and comparing must both go through here.
QString CDlgSKListEditor::AssignmentText(uint16_t id) const {
  if (id == skl::kUndoId) return skl::UndoText();
  std::string name;
  if (id != 0 && m_pConfig && m_pConfig->Config_Get_SalvoGrpEngName_ByID(id, name)) return QString::fromStdString(name);
  return QString();
}

long CDlgSKListEditor::KeyRows() const {
  // The record has 192 keys; a type with more (a list read from a file) shows those.
  const int keys = CSCCommonCfg::GetMaxPanelKeys(static_cast<p2_panel_subtype>(m_List.panelType));
  // UpdateValToCtrl reads salvoGroupId once for each row counted here, so the upper limit keeps it
  // inside the array: a type with 200 keys would get 192 rows. A negative count becomes 0 rows.
  return std::clamp<long>(keys, 0, static_cast<long>(P2_MAX_PANEL_KEYS));
}

// --- filling -------------------------------------------------------------------------------

void CDlgSKListEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  // A later call replaces the configuration pointer but stops here, so the grids are not created
  // twice and the list names are not inserted again.
  if (!m_pConfig || m_pNameTypeGrid) return;
  InitDialogControl();
  InitNameTypeGrid();
  InitSKListGrid();
  InitSvgListGrid();
  for (const auto& list : m_pConfig->GetSalvoKeyListsInfo())
    if (list) m_ListSKLists->InsertItem(m_ListSKLists->GetItemCount(), RecordFieldText(list->name));
  // Selecting the row loads the first list through the item-changed notice. This has to come after
  // the grids are made, because UpdateValToCtrl returns without showing anything while they are
  // missing.
  if (m_ListSKLists->GetItemCount() > 0) SelectAndFocusRow(*m_ListSKLists, 0);
  OnSize();
  EnableAllSubCtrls(IsCanUpdate(SCCFG_SALVO_KEY | SCCFG_MODIFY));
}

void CDlgSKListEditor::InitDialogControl() {
  // The small-scale variants start with no picture: a name no model has.
  const QString model = skl::IsSmallScale(m_pConfig->GetConfigureVersion())
                            ? QString()
                            : QString::fromStdString(PanelTypeText(skl::kFirstPictureType));
  if (m_PanelDisplay.SetPanelModel(model) == 0)
    MessageBox(skl::Latin(skl::kGraphicNotFound), QStringLiteral("Error"), MB_ICONERROR);
}

void CDlgSKListEditor::InitNameTypeGrid() {
  m_pNameTypeGrid = new MyCug;
  MyCug& grid = *m_pNameTypeGrid;
  grid.AttachGrid(this, IDC_NAME_TYPE_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(skl::kAlignCentred);
  grid.SetGridDefault(def);
  grid.SetColCount(1);
  grid.SetRowCount(2);
  grid.SetDefColWidth(skl::kNameTypeWidth);
  grid.SetColWidth(0, skl::kNameTypeWidth);
  grid.SetSideHeadingWidth(skl::kNameTypeWidth);
  grid.SetTopHeadingRows(0);
  // In these grids column -1 is the side heading and row -1 the top heading; the data cells start
  // at 0. Row 0 holds the name, row 1 the panel type.
  grid.QuickSetText(-1, 0, QStringLiteral("List Name"));
  grid.QuickSetText(-1, 1, QStringLiteral("Panel Type"));
  // The type is chosen when the list is made: the drop list only shows it.
  grid.QuickSetCellType(0, 1, vkgrid::kCellTypeDropList);
  grid.QuickSetCellTypeEx(0, 1, vkgrid::kDropListHideButton);
  grid.QuickSetLabelText(0, 1, BuildPanelDropdownLabel());
  grid.QuickSetReadOnly(0, 1, true);
  grid.QuickSetParam(0, 1, -1);
  grid.resize(grid.GetFullWidth(), grid.GetFullHeight());
}

void CDlgSKListEditor::InitSKListGrid() {
  m_pSKListGrid = new MySourceCug;
  MySourceCug& grid = *m_pSKListGrid;
  grid.AttachGrid(this, IDC_SKLIST_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(skl::kAlignCentred);
  grid.SetGridDefault(def);
  grid.SetColCount(1);
  grid.SetDefColWidth(skl::kKeyColumnWidth);
  grid.SetColWidth(0, skl::kKeyColumnWidth);
  grid.SetSideHeadingWidth(skl::kKeyHeadingWidth);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(-1, -1, QStringLiteral("Key #"));
  grid.QuickSetText(0, -1, QStringLiteral("Salvo Group"));
  // No keys are shown until a list is chosen; UpdateValToCtrl then sets the row count from the
  // panel type.
  grid.SetRowCount(0);
  grid.SetCurrentRowHighlight(1);
}

void CDlgSKListEditor::InitSvgListGrid() {
  m_pSvgGrid = new MySourceCug;
  MySourceCug& grid = *m_pSvgGrid;
  grid.AttachGrid(this, IDC_SVG_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(skl::kAlignCentred);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetColCount(1);
  grid.SetDefColWidth(skl::kKeyColumnWidth);
  grid.SetColWidth(0, skl::kKeyColumnWidth);
  grid.SetSideHeadingWidth(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QStringLiteral("Avail. Salvo Groups"));
  grid.SetCurrentRowHighlight(1);
  // One row more than there are groups, for the undo choice at the end: 3 groups give 4 rows, with
  // the groups in rows 0 to 2 and undo in row 3.
  grid.SetRowCount(static_cast<long>(m_pConfig->Config_GetSVGrpCount()) + 1);
  long row = 0;
  // The row advances only for entries that exist, so a null entry leaves no gap and the undo text
  // follows directly after the last group.
  for (const auto& group : m_pConfig->GetSvgInfo())
    if (group) grid.QuickSetText(0, row++, RecordFieldText(group->engName));
  grid.QuickSetText(0, row, skl::UndoText());
  grid.resize(grid.GetFullWidth(), grid.FitHeightToRows(skl::kPickerFirstHeight));
  grid.RedrawAll();
}

void CDlgSKListEditor::SelectPanelImage(QString name) { m_PanelDisplay.SetPanelModel(name); }

void CDlgSKListEditor::UpdateValToCtrl() {
  // The grids do not exist before InitData, and without them there is nothing to fill.
  if (!m_pNameTypeGrid || !m_pSKListGrid) return;
  MySourceCug& grid = *m_pSKListGrid;
  m_pNameTypeGrid->ClearAllCells();
  grid.ClearAllCells();
  grid.ClearCellBackColors();
  m_pNameTypeGrid->QuickSetText(0, 0, RecordFieldText(m_List.name));
  const QString type =
      m_List.panelType > 0 ? GetPanelTypeName(static_cast<p2_panel_subtype>(m_List.panelType)) : QString();
  m_pNameTypeGrid->QuickSetText(0, 1, type);
  // Without a type the picture stays as it is, so clearing the page does not remove the last panel
  // shown.
  if (!type.isEmpty()) SelectPanelImage(type);
  m_pNameTypeGrid->RedrawAll();
  const long rows = KeyRows();
  // The number of rows follows the panel type and can change from list to list, which is why
  // OnSize runs again at the end to fit the grid's height.
  grid.SetRowCount(rows);
  for (long r = 0; r < rows; ++r) {
    grid.QuickSetText(-1, r, QString::asprintf("%ld", r + 1));
    grid.QuickSetText(0, r, AssignmentText(m_List.salvoGroupId[r]));
  }
  // Stepping onto the heading first makes the move to key 1 a real change of cell even if it was
  // current already. The cells must be filled by now: a change notice raised here then finds texts
  // that match m_List and stores nothing.
  grid.GotoCell(0, -1);
  grid.GotoCell(0, 0);
  m_PanelDisplay.SelectKey(0);
  grid.RedrawAll();
  OnSize();
}

// --- messages ----------------------------------------------------------------------------------

bool CDlgSKListEditor::OnCommand(int id) {
  switch (id) {
    case IDC_ADD_SKLIST:
      OnBnClickedButtonAddSKList();
      return true;
    case IDC_DEL_SKLIST:
      OnBnClickedButtonDelSKList();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

platform::LRESULT CDlgSKListEditor::OnGridNotify(MyCugNotify& n) {
  // The first two words are the column and row of the cell concerned. For a cell change that is
  // the cell being left, and words 3 and 4 name the one entered.
  const int w1 = static_cast<int>(n.word1);
  const long w2 = static_cast<long>(n.word2);
  switch (n.hdr.idFrom) {
    case IDC_SVG_GRID:
      if (n.hdr.code == MYCUG_DCLICK) OnSvgGridCellDClick(w1, w2);
      return 0;
    case IDC_SKLIST_GRID:
      switch (n.hdr.code) {
        case MYCUG_EDITFINISH:
          OnGridEditFinish(w1, w2);
          return 0;
        case MYCUG_CELLCHANGE:
          OnGridCellChange(w1, w2, static_cast<int>(n.word3), static_cast<long>(n.word4));
          return 0;
        case MYCUG_DELETEKEY:
          OnGridDeleteKeyPressed();
          return 0;
        case MYCUG_KILLFOCUS:
          OnGridKillFocus();
          return 0;
        default:
          return 0;
      }
    case IDC_NAME_TYPE_GRID:
      if (n.hdr.code == MYCUG_EDITFINISH) OnNameTypeGridEditFinish(w1, w2);
      return 0;
    default:
      return 0;
  }
}

platform::LRESULT CDlgSKListEditor::OnMessage(platform::Message& m) {
  // The panel picture reports a pressed key with this registered message; everything else goes to
  // the base class.
  if (m.msg == UWM_PANEL_BUTTON_PRESS) return OnPanelButtonPress(m.wParam, m.lParam);
  return CSCCfgDlg::OnMessage(m);
}

platform::LRESULT CDlgSKListEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != IDC_LIST_SKLISTS) return 0;
  if (n.code == vkui::LVN_ITEMCHANGED) {
    OnLvnItemchangedListSKLists(n);
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == skl::kDeleteKey) {
    OnBnClickedButtonDelSKList();
  }
  return 0;
}

void CDlgSKListEditor::OnLvnItemchangedListSKLists(const vkui::NMLISTVIEW& n) {
  // Only a row that becomes selected is acted on, so clearing a selection leaves the current list
  // on the page. Rows are tied to records by name alone: the row's text is looked up in the
  // configuration, and if that fails the page keeps what it shows.
  if (!m_pConfig || !n.Gains(vkui::LVIS_SELECTED)) return;
  p2_salvo_key_list_data found;
  std::memset(static_cast<void*>(&found), 0, sizeof found);
  if (!m_pConfig->Config_Get_SalvoKeyList_ByName(m_ListSKLists->GetItemText(n.iItem, 0).toStdString(), &found)) return;
  m_List = found;
  UpdateValToCtrl();
}

// --- the key grid --------------------------------------------------------------------------------

void CDlgSKListEditor::OnGridEditFinish(int col, long row) {
  // The grid has put the typed text into the cell already.
  OnSKListGridCellChange(col, row, col, row);
}

void CDlgSKListEditor::OnGridCellChange(int oldCol, long oldRow, int newCol, long newRow) {
  // The picture follows the cell entered, while the call below commits the cell being left. A move
  // onto the heading, row -1, leaves the picture's key alone.
  if (newRow >= 0) m_PanelDisplay.SelectKey(static_cast<int>(newRow));
  OnSKListGridCellChange(oldCol, oldRow, newCol, newRow);
}

// Only blanks the cell. The assignment itself changes when the cell is committed through
// OnSKListGridCellChange, at the end of an edit, on moving to another cell or when the grid loses
// focus.
void CDlgSKListEditor::OnGridDeleteKeyPressed() {
  if (!m_pSKListGrid) return;
  const int col = m_pSKListGrid->CurrentCol();
  const long row = m_pSKListGrid->CurrentRow();
  if (col < 0 || row < 0) return;
  m_pSKListGrid->QuickSetText(col, row, QString());
  m_pSKListGrid->QuickSetParam(col, row, -1);
}

// Commits the current cell when the focus goes elsewhere, so a cleared or typed text is not lost
// because no other cell was entered. With no current cell the negative indices make the commit
// return at once.
void CDlgSKListEditor::OnGridKillFocus() {
  if (!m_pSKListGrid) return;
  const int col = m_pSKListGrid->CurrentCol();
  const long row = m_pSKListGrid->CurrentRow();
  OnSKListGridCellChange(col, row, col, row);
}

// Commits the text of one key cell to the configuration. Every way of editing in the grid ends
// here, and only the old cell counts; edit end and focus loss pass the same cell twice.
void CDlgSKListEditor::OnSKListGridCellChange(int oldCol, long oldRow, int, long) {
  if (oldCol < 0 || oldRow < 0 || !m_pConfig || !m_pSKListGrid) return;
  MySourceCug& grid = *m_pSKListGrid;
  if (oldCol != 0) {
    grid.RedrawAll();
    return;
  }
  // Only keys the grid shows, never past the record's 192.
  if (oldRow >= grid.RowCount() || oldRow >= static_cast<long>(P2_MAX_PANEL_KEYS)) return;
  const size_t key = static_cast<size_t>(oldRow);
  const QString text = grid.QuickGetText(0, oldRow);
  // A cell that still shows the stored assignment changes nothing, so moving
  // through the keys never rewrites one (a group id without a group shows empty).
  if (text == AssignmentText(m_List.salvoGroupId[key])) {
    grid.RedrawAll();
    return;
  }
  const uint16_t newId =
      text == skl::UndoText() ? skl::kUndoId : m_pConfig->Config_Get_SalvoGrpID_ByEngName(text.toStdString());
  // Id 0 is accepted only for an empty text, where it means that the key loses its assignment.
  if (newId == 0 && !text.isEmpty()) {
    // An unknown name: the cell shows what is stored again.
    grid.QuickSetText(0, oldRow, AssignmentText(m_List.salvoGroupId[key]));
    grid.RedrawAll();
    return;
  }
  const uint16_t oldId = m_List.salvoGroupId[key];
  if (newId != oldId) {
    // The copy keeps m_List equal to what is stored if the configuration refuses the change. For
    // example, typing the name of group 9 into the row of key 5, which holds group 7, sets element
    // 4 to 9 and reports key index 4, old id 7 and new id 9.
    p2_salvo_key_list_data copy = m_List;
    copy.salvoGroupId[key] = newId;
    if (m_pConfig->Config_Set_SalvoKeyListData(&copy)) {
      m_List = copy;
      DoUpdateSalvoID(&m_List, static_cast<int>(key), oldId, newId);
    }
  }
  grid.RedrawAll();
}

void CDlgSKListEditor::OnSvgGridCellDClick(int col, long row) {
  if (!m_pConfig || !m_pSvgGrid || !m_pSKListGrid) return;
  if (!m_pSvgGrid->IsValidCell(col, row) || col < 0 || row < 0) return;
  const QString text = m_pSvgGrid->QuickGetText(col, row);
  MySourceCug& grid = *m_pSKListGrid;
  const int keyCol = grid.CurrentCol();
  const long keyRow = grid.CurrentRow();
  if (keyCol < 0 || keyRow < 0 || keyRow >= grid.RowCount() || keyRow >= static_cast<long>(P2_MAX_PANEL_KEYS)) return;
  const auto type = static_cast<p2_panel_subtype>(m_List.panelType);
  // This check counts keys from 1 while the grid counts rows from 0, so row 0 is asked about as
  // key 1. A key that cannot take a salvo under this panel type ignores the double click.
  if (!CSCCommonCfg::IsSalvoTypeValidForKey(static_cast<uint16_t>(keyRow + 1), type)) return;
  const uint16_t newId =
      text == skl::UndoText() ? skl::kUndoId : m_pConfig->Config_Get_SalvoGrpID_ByEngName(text.toStdString());
  const size_t key = static_cast<size_t>(keyRow);
  // Unlike an edit in the key grid, this stores the record even when the id is the same; the hook
  // is still called only for a real change.
  p2_salvo_key_list_data copy = m_List;
  const uint16_t oldId = copy.salvoGroupId[key];
  copy.salvoGroupId[key] = newId;
  if (!m_pConfig->Config_Set_SalvoKeyListData(&copy)) return;
  m_List = copy;
  if (newId != oldId) DoUpdateSalvoID(&m_List, static_cast<int>(key), oldId, newId);
  // The text has to be in the cell before the move below. A change notice for the key being left
  // then finds the stored assignment; with the old text still there it would be taken as an edit
  // and written back.
  grid.QuickSetText(keyCol, keyRow, text);
  // Successive double clicks fill successive keys with successive groups.
  if (keyRow + 1 < grid.RowCount()) grid.GotoCell(keyCol, keyRow + 1);
  // On the last row, the undo choice, the picker stays put, so further double clicks go on
  // assigning undo to the following keys.
  if (row + 1 < m_pSvgGrid->RowCount()) m_pSvgGrid->GotoCell(col, row + 1);
  grid.RedrawAll();
  m_pSvgGrid->RedrawAll();
}

platform::LRESULT CDlgSKListEditor::OnPanelButtonPress(platform::WPARAM, platform::LPARAM lParam) {
  if (!m_pSKListGrid || m_pSKListGrid->RowCount() <= 0) return 0;
  const long key = static_cast<long>(lParam);
  if (key < 0 || key >= m_pSKListGrid->RowCount()) return 0;
  // The pressed key's number counts from 0 like the grid's rows and is used as the row directly.
  // With no current column, -1, column 0 is taken.
  m_pSKListGrid->GotoCell(std::max(m_pSKListGrid->CurrentCol(), 0), key);
  return 0;
}

// --- the name --------------------------------------------------------------------------------------

void CDlgSKListEditor::OnNameTypeGridEditFinish(int col, long row) {
  // Only the name cell can be changed; the panel type in row 1 stays as it was when the list was
  // made.
  if (!m_pConfig || !m_pNameTypeGrid || col != 0 || row != 0) return;
  // This cuts by characters. What the record's field really holds is known only after
  // PutRecordText, whose result is compared with this text further down.
  const QString newName = m_pNameTypeGrid->QuickGetText(col, row).left(static_cast<int>(skl::kNameWidth));
  m_pNameTypeGrid->QuickSetText(col, row, newName);
  m_pNameTypeGrid->RedrawCell(col, row);
  const QString oldName = RecordFieldText(m_List.name);
  if (newName == oldName) return;
  // Characters the record cannot hold refuse the whole edit: the grid is given the message and the
  // old name, and nothing is stored.
  if (const QString unheld = UnheldCharacterMessage(newName); !unheld.isEmpty()) {
    m_pNameTypeGrid->RefuseEdit(col, row, unheld, oldName);
    return;
  }
  // A list cannot lose its name, since the rows on the left find their records by it; the old name
  // is put back.
  if (newName.isEmpty()) {
    m_pNameTypeGrid->QuickSetText(col, row, oldName);
    m_pNameTypeGrid->RedrawCell(col, row);
    return;
  }
  p2_salvo_key_list_data copy = m_List;
  // The field is cleared first so that nothing of a longer old name is left behind a shorter one,
  // as when "Studio" becomes "Aux".
  std::memset(copy.name, 0, skl::kNameWidth);
  const QString stored = PutRecordText(copy.name, skl::kNameWidth, newName);
  if (!m_pConfig->Config_Set_SalvoKeyListData(&copy)) return;
  // The row is found by the old name without regard to case, and only the first match is renamed.
  // The row must carry the stored text, because a later selection looks the record up by it.
  for (int i = 0; i < m_ListSKLists->GetItemCount(); ++i) {
    if (m_ListSKLists->GetItemText(i, 0).compare(oldName, Qt::CaseInsensitive) == 0) {
      m_ListSKLists->SetItemText(i, 0, stored);
      break;
    }
  }
  if (stored != newName) {
    m_pNameTypeGrid->QuickSetText(col, row, stored);
    m_pNameTypeGrid->RedrawCell(col, row);
  }
  m_List = copy;
  DoUpdateName(&m_List, oldName, stored);
}

// --- add and delete ----------------------------------------------------------------------------------

void CDlgSKListEditor::OnBnClickedButtonAddSKList() {
  if (!m_pConfig) return;
  p2_salvo_key_list_data rec;
  // Id 0 and the empty name ask AddSalvoKeyList to choose both; only the panel type is filled in
  // here.
  std::memset(static_cast<void*>(&rec), 0, sizeof rec);
  CSelectPanelTypeDlg dlg;
  dlg.m_pConfig = m_pConfig;
  dlg.m_nConfigVersion = m_pConfig->GetConfigureVersion();
  dlg.m_nSalvoKeyFilter = 1;
  if (dlg.DoModal() != IDOK) return;
  rec.panelType = PanelTypeStringToEnum(dlg.m_strPanelType);
  SysConfig_PanelTypeFieldData fields{};
  fields.panelType = rec.panelType;
  // The list is refused before anything is stored if the type's data cannot be found or says that
  // the type takes no salvo key list.
  if (!CSCCommonCfg::GetPanelTypeFieldData(&fields) || fields.salvoKeyList == 0) {
    MessageBox(skl::Latin(skl::kNotValidType));
    return;
  }
  const int selected = FirstSelectedRow(*m_ListSKLists);
  // The old row is deselected so that the new one will be the only selection. Losing the selection
  // does not change m_List, as the item-changed handler reacts only to gains.
  if (selected >= 0) m_ListSKLists->SetItemState(selected, 0, vkui::LVIS_SELECTED);
  if (!AddSalvoKeyList(rec)) MessageBox(skl::Latin(skl::kUnableToAdd));
}

// Completes the record, stores it, shows it and selects its row. The record is changed in place,
// so after success the caller has the id and name that were used.
bool CDlgSKListEditor::AddSalvoKeyList(p2_salvo_key_list_data& rec) {
  if (!m_pConfig) return false;
  if (rec.id == 0) {
    uint16_t id = 0;
    if (!m_pConfig->Config_GetNewSalvoKeyListID(id)) return false;
    rec.id = id;
  }
  if (RecordFieldText(rec.name).isEmpty()) {
    // The first free default name; the last one tried when all are taken.
    const int bound = std::max(m_pConfig->GetMaxSalvoKeyListCount(), 1);
    p2_salvo_key_list_data taken;
    QString name;
    // If SKLst1 and SKLst2 exist, the lookup succeeds twice and fails at n = 3, which gives
    // SKLst3. The bound is at least 1, so a name is formed even if the configuration reports a
    // maximum of 0.
    for (int n = 1; n <= bound; ++n) {
      name = QString::asprintf("SKLst%d", n);
      if (!m_pConfig->Config_Get_SalvoKeyList_ByName(name.toStdString(), &taken)) break;
    }
    std::memset(rec.name, 0, skl::kNameWidth);
    PutRecordText(rec.name, skl::kNameWidth, name);
  }
  if (!m_pConfig->Config_Set_SalvoKeyListData(&rec)) {
    // The id is given back as 0, so another attempt with the same record asks for a new one.
    rec.id = 0;
    return false;
  }
  // m_List is set before the hook and before the row is added. Selecting the row then loads the
  // record again by its name and fills the grids.
  m_List = rec;
  DoAddSalvo(&m_List);
  const int at = m_ListSKLists->InsertItem(m_ListSKLists->GetItemCount(), RecordFieldText(rec.name));
  SelectAndFocusRow(*m_ListSKLists, at);
  return true;
}

void CDlgSKListEditor::OnBnClickedButtonDelSKList() {
  if (!m_pConfig) return;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(skl::Latin(skl::kNoDeleteOnline));
    return;
  }
  const int row = FirstSelectedRow(*m_ListSKLists);
  if (row < 0) return;
  p2_salvo_key_list_data found;
  if (!m_pConfig->Config_Get_SalvoKeyList_ByName(m_ListSKLists->GetItemText(row, 0).toStdString(), &found)) return;
  // The configuration goes first: if it refuses, the row and the page stay as they were.
  if (!m_pConfig->Config_Delete_SalvoKeyList(found.id)) {
    MessageBox(skl::Latin(skl::kDeleteFailed), QStringLiteral("Warning"), MB_ICONWARNING);
    return;
  }
  DeleteRowUnselected(*m_ListSKLists, row);
  // The row that moves up into the gap is selected, or the new last one. Deleting row 3 of 4
  // leaves 3 rows and selects min(3, 2) = 2; deleting the only row gives min(0, -1) = -1 and
  // empties the page.
  const int next = std::min(row, m_ListSKLists->GetItemCount() - 1);
  if (next >= 0) {
    SelectAndFocusRow(*m_ListSKLists, next);
  } else {
    std::memset(static_cast<void*>(&m_List), 0, sizeof m_List);
    UpdateValToCtrl();
  }
}

// Deletes a list by name without using the selection. Returns 0 without a configuration, while
// updating online or for an unknown name. Unlike the Delete button it selects no neighbouring row:
// if the deleted list was on show, the page becomes empty.
int CDlgSKListEditor::DeleteSalvoKeyListByName(const QString& name) {
  if (!m_pConfig) return 0;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(skl::Latin(skl::kNoDeleteOnline));
    return 0;
  }
  p2_salvo_key_list_data found;
  if (!m_pConfig->Config_Get_SalvoKeyList_ByName(name.toStdString(), &found)) return 0;
  m_pConfig->Config_Delete_SalvoKeyList(found.id);
  // The page no longer shows a list that is gone: an edit would store it again.
  const bool shown = m_List.id == found.id;
  for (int i = 0; i < m_ListSKLists->GetItemCount(); ++i) {
    if (m_ListSKLists->GetItemText(i, 0).compare(name, Qt::CaseInsensitive) != 0) continue;
    if (shown) {
      DeleteRowUnselected(*m_ListSKLists, i);
    } else {
      m_ListSKLists->DeleteItem(i);
    }
    break;
  }
  if (shown) {
    std::memset(static_cast<void*>(&m_List), 0, sizeof m_List);
    UpdateValToCtrl();
  }
  return 1;
}

// --- layout --------------------------------------------------------------------------------------------

void CDlgSKListEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

void CDlgSKListEditor::OnSize() {
  // Resize events can arrive before InitData has made the grids; InitData calls this again once
  // they exist.
  if (!m_pNameTypeGrid || !m_pSKListGrid || !m_pSvgGrid || !m_grpSKLists || !m_ListSKLists || !m_btnAdd || !m_btnDelete)
    return;
  const int m = skl::kMargin, g = skl::kGap;
  const int clientRight = width();
  const int clientBottom = height();
  const int groupRight = skl::RightOf(m_grpSKLists);
  // 1. The picture keeps its height.
  const int pictureLeft = groupRight + m;
  // With a width of 900 and the group ending at 260, the picture starts at 290 and is 580 wide,
  // ending 30 before the edge. A window that is too narrow gives width 0, not a negative one.
  m_PanelDisplay.setGeometry(pictureLeft, m, std::max(clientRight - m - pictureLeft, 0), m_PanelDisplay.height());
  // 2. The name and type below it.
  m_pNameTypeGrid->setGeometry(pictureLeft, skl::BottomOf(&m_PanelDisplay) + g, m_pNameTypeGrid->GetFullWidth(),
                               m_pNameTypeGrid->GetFullHeight());
  // With a height of 700 and the name grid ending at 300, the grids start at 320 and may be 700 -
  // 300 - 30 - 20 = 350 high, so they end at 670, one margin above the edge.
  const int top = skl::BottomOf(m_pNameTypeGrid) + g;
  // 3. The height left for the two grids.
  const int h = clientBottom - skl::BottomOf(m_pNameTypeGrid) - m - g;
  // 4. The picker against the right margin.
  const int pickerWidth = m_pSvgGrid->GetFullWidth();
  // This position is provisional: its x limits the width of the key grid in the next step, and the
  // last step moves the picker beside the keys.
  m_pSvgGrid->setGeometry(clientRight - m - pickerWidth, top, pickerWidth, m_pSvgGrid->FitHeightToRows(h));
  // 5. The keys from the left.
  m_pSKListGrid->setGeometry(groupRight + m, top, m_pSKListGrid->FitWidthToCols(m_pSvgGrid->x() - g - m),
                             m_pSKListGrid->FitHeightToRows(h));
  // 6. The left side reaches down to the margin; the buttons keep their place below the list.
  const int oldGroupBottom = skl::BottomOf(m_grpSKLists);
  const int groupBottom = clientBottom - m;
  m_grpSKLists->setGeometry(m_grpSKLists->x(), m_grpSKLists->y(), m_grpSKLists->width(),
                            std::max(groupBottom - m_grpSKLists->y(), 0));
  // Each button keeps its distance from the group's bottom, which is why the old bottom was read
  // before the group was resized. A button at 450 in a group ending at 500 moves to 620 when the
  // group ends at 670.
  for (QPushButton* b : {m_btnAdd, m_btnDelete}) b->move(b->x(), groupBottom - (oldGroupBottom - b->y()));
  // The list comes after the buttons because its height is measured up to the Add button's new
  // position.
  m_ListSKLists->setGeometry(m_ListSKLists->x(), m_ListSKLists->y(), m_ListSKLists->width(),
                             std::max(m_btnAdd->y() - m - m_ListSKLists->y(), 0));
  // 7. The picker right beside the keys.
  m_pSvgGrid->setGeometry(skl::RightOf(m_pSKListGrid) + m, top, pickerWidth, m_pSvgGrid->height());
}

// --- hooks -------------------------------------------------------------------------------------------------

void CDlgSKListEditor::DoUpdateSalvoID(p2_salvo_key_list_data*, int, int, int) {}
// Called once the rename is stored and shown; the last argument is the name as stored, which can
// differ from the typed one.
void CDlgSKListEditor::DoUpdateName(p2_salvo_key_list_data*, const QString&, const QString&) {}
// Called after the new list is stored but before its row is in the list control. Neither way of
// deleting a list calls a hook.
void CDlgSKListEditor::DoAddSalvo(p2_salvo_key_list_data*) {}

}  // namespace VkControl
