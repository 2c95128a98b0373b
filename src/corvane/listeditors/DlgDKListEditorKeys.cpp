// The data-key list editor's key assignment: the pickers, their double
// clicks, typing into the key grid and applying a cell that was left.
#include <QLineEdit>
#include <QPointer>
#include <memory>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/listeditors/DlgDKListEditor.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/ThreadHandover.h"

namespace VkControl {

namespace dlgdklisteditorkeys {

constexpr short kDKPickerAlign = vkgrid::kAlignCenter | vkgrid::kAlignVCenter;
constexpr int kDKPickerMaxHeight = 150;
// Stored as the salvo id for the picker's Undo row, which is no salvo group and so has no id to
// look up.
constexpr uint16_t kDKUndoSalvo = 0xFFFF;
const char* const kDKNoKeySelected = "No key is selected. Please selected right key to set value.";

// A message naming what is already on another key; the name is never part
// of the format.
QString DKAssignedText(const char* format, const QString& name) {
  return QString::fromLatin1(format).replace(QLatin1String("%s"), name);
}

}  // namespace dlgdklisteditorkeys

using namespace dlgdklisteditorkeys;

// --- the pickers -----------------------------------------------------------------------------------

void CDlgDKListEditor::InitPickerGrid(MySourceCug& grid, int ctrlId, std::initializer_list<const char*> headings,
                                      long rows) {
  // Sets up what the pickers share: read-only centred cells, one heading row, no side heading,
  // block selection and a menu. The row count is an upper limit for filling; most callers cut it
  // down to the rows used. A negative count is raised to 0.
  grid.AttachGrid(this, ctrlId);
  vkgrid::GridCell def = grid.GridDefault();
  def.SetReadOnly(true);
  def.SetAlignment(kDKPickerAlign);
  grid.SetGridDefault(def);
  grid.SetTopHeadingRows(1);
  grid.SetSideHeadingWidth(0);
  grid.SetColCount(static_cast<int>(headings.size()));
  grid.SetRowCount(std::max(rows, 0L));
  int col = 0;
  // Row -1 is the heading row, the same value the heading click handlers test for.
  for (const char* h : headings) grid.QuickSetText(col++, -1, QString::fromLatin1(h));
  grid.SetMultiSelect(true);
  grid.EnableMenu(true);
}

void CDlgDKListEditor::FinishPickerGrid(MySourceCug& grid, bool gotoFirst) {
  if (gotoFirst) {
    grid.GotoCell(0, -1);
    grid.GotoCell(0, 0);
  }
  grid.RedrawAll();
  // The grid gets its full width, while its height follows the rows up to kDKPickerMaxHeight.
  grid.resize(grid.GetFullWidth(), grid.FitHeightToRows(kDKPickerMaxHeight));
}

void CDlgDKListEditor::InitSrcListGrid() { InitEndpointListGrid(false); }

void CDlgDKListEditor::InitDstListGrid() { InitEndpointListGrid(true); }

// Sources or destinations, then (variants 1 to 3) the reentries under their
// source or destination number.
void CDlgDKListEditor::InitEndpointListGrid(bool destinations) {
  if (!m_pCfg) return;
  // The grid is dereferenced here, so the picker must have been created before this is called.
  MySourceCug& grid = destinations ? *m_pDstListGrid : *m_pSrcListGrid;
  if (destinations) {
    InitPickerGrid(grid, IDC_DST_GRID, {"Dest #", "Dest Name", "Panel Name"}, m_pCfg->GetMaxDestCount());
  } else {
    InitPickerGrid(grid, IDC_SRC_GRID, {"Src #", "Src Name", "Panel Name"}, m_pCfg->GetMaxSrcCount());
  }
  long row = 0;
  // Writes one line and moves on: row is advanced in the last of the three calls, so the first two
  // still use the current line.
  auto put = [&](uint16_t number, const char(&engName)[8], const char(&nickName)[8]) {
    grid.QuickSetNumber(0, row, number);
    grid.QuickSetText(1, row, RecordFieldText(engName));
    grid.QuickSetText(2, row++, RecordFieldText(nickName));
  };
  // The number the source and destination editors show: the variants
  // without numbers of their own show the id, as their records' number
  // field is not kept there.
  const auto version = m_pCfg->GetConfigureVersion();
  const bool numbered = version != SC_CONFIGURE_V1 && version != SC_CONFIGURE_TARVO;
  if (destinations) {
    // Null entries are passed over without leaving a gap, and the row test keeps a longer list
    // from writing past the grid.
    for (const auto& d : m_pCfg->GetDestinationsInfo())
      if (d && row < grid.RowCount()) put(numbered ? d->number : d->id, d->engName, d->nickName);
  } else {
    for (const auto& s : m_pCfg->GetSourcesInfo())
      if (s && row < grid.RowCount()) put(numbered ? s->number : s->id, s->engName, s->nickName);
  }
  if (version >= SC_CONFIGURE_V1 && version <= SC_CONFIGURE_V3) {
    // The grid grows by the number of reentry entries, counted from the rows in use. With 10
    // sources and 4 entries, one of them null, it has 14 rows here and is cut to 13 after the
    // loop.
    grid.SetRowCount(row + static_cast<long>(m_pCfg->GetReentriesInfo().size()));
    for (const auto& r : m_pCfg->GetReentriesInfo())
      if (r) put(destinations ? r->destNumber : r->srcNumber, r->engName, r->nickName);
  }
  grid.SetRowCount(row);
  grid.SetColWidth(0, 50);
  // A width of 0 hides the panel name column in the old interface; its texts are still filled in.
  if (m_bUseOldInterface) grid.SetColWidth(2, 0);
  grid.SortByColumn(0, row, 1);
  FinishPickerGrid(grid, true);
}

void CDlgDKListEditor::InitLevListGrid() {
  if (!m_pCfg) return;
  MySourceCug& grid = *m_pLevListGrid;
  InitPickerGrid(grid, IDC_LEV_GRID, {"Levels"}, m_pCfg->GetMaxLevelCount());
  long row = 0;
  p2_com_level_data level{};
  // The level record is both the result and the position of the walk: Get_Next_Level_Data
  // continues from what the previous call left in it, so it must not be changed inside the loop.
  for (int more = m_pCfg->Get_First_Level_Data(&level); more && row < grid.RowCount();
       more = m_pCfg->Get_Next_Level_Data(&level)) {
    // The nickname is shown because AssignNamedKey finds the level id again through this text.
    grid.QuickSetText(0, row, RecordFieldText(level.nickName));
    grid.QuickSetParam(0, row++, level.id);
  }
  grid.SetRowCount(row);
  FinishPickerGrid(grid, true);
}

void CDlgDKListEditor::InitCatListGrid() {
  if (!m_pCfg) return;
  MySourceCug& grid = *m_pCatListGrid;
  constexpr long kCategoryRows = 1024;
  InitPickerGrid(grid, IDC_CAT_GRID, {"Categories"}, kCategoryRows);
  long row = 0;
  for (const auto& c : m_pCfg->GetCatsInfo()) {
    // Entries after the 1024th are passed over, as null ones are.
    if (!c || row >= kCategoryRows) continue;
    grid.QuickSetText(0, row, RecordFieldText(c->name));
    grid.QuickSetParam(0, row++, c->id);
  }
  grid.SetRowCount(row);
  grid.SortByColumn(0, row, 1);
  FinishPickerGrid(grid, true);
}

void CDlgDKListEditor::InitSvgListGrid() {
  if (!m_pCfg) return;
  MySourceCug& grid = *m_pSvgListGrid;
  // One row more than there are salvo groups, for the Undo entry at the end.
  InitPickerGrid(grid, IDC_SVG_GRID, {"Avail. Salvo Groups"}, m_pCfg->Config_GetSVGrpCount() + 1);
  long row = 0;
  for (const auto& g : m_pCfg->GetSvgInfo()) {
    // The last row is held back for Undo. With 3 groups there are 4 rows: the groups fill rows 0
    // to 2 and Undo goes into row 3. Null groups take no row, so Undo follows the last group
    // written.
    if (!g || row + 1 >= grid.RowCount()) continue;
    grid.QuickSetText(0, row++, RecordFieldText(g->engName));
  }
  grid.QuickSetText(0, row, QString::fromUtf8(CorvaneString(IDS_UNDO)));
  FinishPickerGrid(grid, false);
}

void CDlgDKListEditor::InitCtrlListGrid() {
  if (!m_pCfg) return;
  MySourceCug& grid = *m_pCtrlListGrid;
  InitPickerGrid(grid, IDC_CTRL_GRID, {"Avail. Control Keys"}, 4);
  long row = 0;
  // In upper case these captions must equal the texts of KeyTypeText, because OnCtrlGridCellDClick
  // finds the type by that comparison. The row count of 4 above goes with this list.
  for (const char* text : {"Take", "Lock", "Preset Mode", "Clear"})
    grid.QuickSetText(0, row++, QString::fromLatin1(text));
  FinishPickerGrid(grid, false);
}

// --- sorting by a heading ------------------------------------------------------------------------

void CDlgDKListEditor::OnSrcGridTHDClick(int col, long row) {
  if (!m_pSrcListGrid || row != -1 || col < 0) return;
  // The order alternates between 1 and 2 with each heading click, and any other starting value
  // leads to 1. It is kept per picker, not per column, so clicking a different column flips it
  // too.
  m_nSrcSortOrder = m_nSrcSortOrder == 1 ? 2 : 1;
  m_pSrcListGrid->SortByColumn(col, m_pSrcListGrid->RowCount(), m_nSrcSortOrder);
  m_pSrcListGrid->RedrawAll();
}

void CDlgDKListEditor::OnDstGridTHDClick(int col, long row) {
  if (!m_pDstListGrid || row != -1 || col < 0) return;
  m_nDstSortOrder = m_nDstSortOrder == 1 ? 2 : 1;
  m_pDstListGrid->SortByColumn(col, m_pDstListGrid->RowCount(), m_nDstSortOrder);
  m_pDstListGrid->RedrawAll();
}

// --- the duplicate test and the double-click frame ----------------------------------------------

bool CDlgDKListEditor::IsKeyAssigned(p2_key_type type, const QString& name, long row) const {
  if (!m_pDKListGrid) return false;
  const bool named = type == P2_KEY_SOURCE || type == P2_KEY_DESTINATION || type == P2_KEY_LEVEL ||
                     type == P2_KEY_SALVO || type == P2_KEY_PAGE;
  // The range test relies on the control key types lying next to each other between P2_KEY_TAKE
  // and P2_KEY_CLEAR.
  const bool control = type >= P2_KEY_TAKE && type <= P2_KEY_CLEAR;
  // Types outside both groups, such as categories, may be used on several keys and are never
  // reported as assigned.
  if (!named && !control) return false;
  for (long r = 0; r < m_pDKListGrid->RowCount(); ++r) {
    // The search covers the rows of the key grid and skips the key being set, so assigning a key
    // its present value again is no duplicate. The type is compared by the cell parameter, not the
    // text.
    if (r == row || m_pDKListGrid->GetCellParam(0, r) != type) continue;
    // A control key needs no name to match: one Take key in the grid blocks a second.
    if (control || m_pDKListGrid->QuickGetText(1, r) == name) return true;
  }
  return false;
}

bool CDlgDKListEditor::PickerFrame(MySourceCug* picker, int ctrlId, int col, long row, long& r, int& c, QString& text) {
  // Shared start of the picker double clicks: it finds the target key (r, c) in the key grid and
  // the clicked text. On false the caller must stop, because the outputs may be only partly set.
  if (!m_pCfg || !picker || !m_pDKListGrid || vkui::CtrlId(picker) != ctrlId) return false;
  r = m_pDKListGrid->CurrentRow();
  c = m_pDKListGrid->CurrentCol();
  // An empty grid has no current row at all: no key either.
  if (r >= m_pDKListGrid->RowCount() || m_pDKListGrid->RowCount() == 0) {
    MessageBox(QString::fromLatin1(kDKNoKeySelected));
    return false;
  }
  // For sources and destinations the name in column 1 counts whichever column was clicked; a click
  // on number 12 still yields the name. The other pickers use the clicked column.
  const int textCol = ctrlId == IDC_SRC_GRID || ctrlId == IDC_DST_GRID ? 1 : col;
  // Heading clicks arrive with a negative row and end here without a message.
  if (row < 0 || row >= picker->RowCount() || textCol < 0 || textCol >= picker->ColCount()) return false;
  text = picker->QuickGetText(textCol, row);
  if (c < 0 || r < 0) return false;
  // Keys past the record's room are never assigned.
  return static_cast<size_t>(m_nCurPage) * kKeysPerPage + static_cast<size_t>(r) < P2_MAX_DATA_KEYS;
}

void CDlgDKListEditor::AfterPick(MySourceCug* picker, int col, long row, long r, int c) {
  MySourceCug& keys = *m_pDKListGrid;
  keys.RedrawRow(r);
  // Both cursors move down one row, so repeated double clicks assign neighbouring entries to
  // neighbouring keys: entry 4 on key row 7 is followed by entry 5 on key row 8. At the last row
  // each cursor stays where it is.
  if (r + 1 < keys.RowCount()) {
    keys.GotoCell(c, r + 1);
    keys.RedrawRow(r + 1);
  }
  if (row + 1 < picker->RowCount()) {
    picker->GotoCell(col, row + 1);
    picker->RedrawRow(row + 1);
  }
}

void CDlgDKListEditor::ReportKey(int k, const DKKey& before, const DKKey& after) {
  // Each item is compared on its own. Changing a source key from id 5 to id 9 calls just the hook
  // for the first value, because type and second value are the same.
  if (before.type != after.type)
    DoUpdateKeyType(&m_DKListData, k, static_cast<p2_key_type>(before.type), static_cast<p2_key_type>(after.type));
  if (before.value1 != after.value1) DoUpdateKeyVal1(&m_DKListData, k, before.value1, after.value1);
  if (before.value2 != after.value2) DoUpdateKeyVal2(&m_DKListData, k, before.value2, after.value2);
}

CDlgDKListEditor::DKKey CDlgDKListEditor::KeyAt(int k) const {
  // Returns the three items by value, so a caller can keep them as the old state while StoreKey
  // overwrites the record. The index is not checked here.
  return {m_DKListData.keyType[k], m_DKListData.value1[k], m_DKListData.value2[k]};
}

// Every single-key change: the configuration stores the working record with
// the key changed, then the record becomes the working record, then the
// changed items are reported (the list the hooks get holds the new values).
bool CDlgDKListEditor::StoreKey(int k, const DKKey& key, bool report) {
  auto copy = std::make_unique<p2_com_data_key_list_data>(m_DKListData);
  copy->keyType[k] = key.type;
  copy->value1[k] = key.value1;
  copy->value2[k] = key.value2;
  // On a refusal the working record still holds the old key. Callers test the result before they
  // touch the grid, so cells and record stay in step.
  if (!StoreList(*copy)) return false;
  // The old values must be taken before the assignment below, or the comparison in ReportKey would
  // find no difference.
  const DKKey before = KeyAt(k);
  m_DKListData = *copy;
  if (report) ReportKey(k, before, key);
  return true;
}

void CDlgDKListEditor::SetRowType(long row, int type, const QString& typeText) {
  // Text and parameter belong together: OnDKListGridDataChange reads the type from the text,
  // IsKeyAssigned from the parameter. Changing one alone makes the two disagree about the key.
  m_pDKListGrid->QuickSetText(0, row, typeText);
  m_pDKListGrid->SetCellParam(0, row, type);
}

// --- the pickers' double clicks ---------------------------------------------------------------------

void CDlgDKListEditor::OnSrcGridCellDClick(int col, long row) {
  AssignNamedKey(m_pSrcListGrid, IDC_SRC_GRID, P2_KEY_SOURCE, "The Key SRC : %s  has already been assigned.", col, row);
}

void CDlgDKListEditor::OnDstGridCellDClick(int col, long row) {
  AssignNamedKey(m_pDstListGrid, IDC_DST_GRID, P2_KEY_DESTINATION, "The Key DST : %s  has already been assigned.", col,
                 row);
}

void CDlgDKListEditor::OnLevGridCellDClick(int col, long row) {
  AssignNamedKey(m_pLevListGrid, IDC_LEV_GRID, P2_KEY_LEVEL, "The Key LEV : %s  has already been assigned.", col, row);
}

void CDlgDKListEditor::AssignNamedKey(MySourceCug* picker, int ctrlId, p2_key_type type, const char* assigned, int col,
                                      long row) {
  long r = 0;
  int c = 0;
  QString text;
  // The order is check, store, show: target and clicked text, whether the type fits the key,
  // duplicates, then the id, and the grid is written once the configuration has taken the key.
  if (!PickerFrame(picker, ctrlId, col, row, r, c, text)) return;
  const int k = m_nCurPage * kKeysPerPage + static_cast<int>(r);
  const auto panel = static_cast<p2_panel_subtype>(m_DKListData.panelType);
  // The validity test counts keys from 1, so index 0 is passed as key 1. A type the key cannot
  // take is ignored without a message.
  if (!CSCCommonCfg::IsKeyTypeValidForKey(static_cast<uint16_t>(k + 1), type, panel)) return;
  if (IsKeyAssigned(type, text, r)) {
    MessageBox(DKAssignedText(assigned, text));
    return;
  }
  const std::string utf8 = text.toStdString();
  uint16_t id = 0;
  if (type == P2_KEY_SOURCE) {
    id = m_pCfg->Config_Get_SrcReentryId_ByEngName(utf8);
  } else if (type == P2_KEY_DESTINATION) {
    id = m_pCfg->Config_Get_DestReentryId_ByEngName(utf8);
  } else {
    // The level picker shows nicknames, so the id is looked up by nickname, with the text
    // converted to ANSI for this call. Sources and destinations are looked up in UTF-8.
    id = m_pCfg->Config_Get_LevelID_ByNickName(corvane::cfgtext::ToAnsi(utf8).c_str());
  }
  // The second value is set to 0 because it is used for a key's second category; one left from an
  // earlier category key must not survive.
  if (!StoreKey(k, {static_cast<uint32_t>(type), id, 0})) return;
  SetRowType(r, type, KeyTypeText(type));
  m_pDKListGrid->QuickSetText(1, r, text);
  if (IsHaveCatgaries()) m_pDKListGrid->QuickSetText(2, r, QString());
  AfterPick(picker, col, row, r, c);
}

void CDlgDKListEditor::OnSvgGridCellDClick(int col, long row) {
  long r = 0;
  int c = 0;
  QString text;
  if (!PickerFrame(m_pSvgListGrid, IDC_SVG_GRID, col, row, r, c, text)) return;
  const int k = m_nCurPage * kKeysPerPage + static_cast<int>(r);
  const auto panel = static_cast<p2_panel_subtype>(m_DKListData.panelType);
  if (!CSCCommonCfg::IsSalvoTypeValidForKey(static_cast<uint16_t>(k + 1), panel)) return;
  if (IsKeyAssigned(P2_KEY_SALVO, text, r)) {
    MessageBox(DKAssignedText("The Key SVG : %s  has already been assigned.", text));
    return;
  }
  // The Undo row is recognised by the same string InitSvgListGrid put there, so both places must
  // use IDS_UNDO.
  const bool undo = text == QString::fromUtf8(CorvaneString(IDS_UNDO));
  const uint16_t id = undo ? kDKUndoSalvo : m_pCfg->Config_Get_SalvoGrpID_ByEngName(text.toStdString());
  // A salvo is kept in one of two places. On this panel type it is an ordinary data key with type
  // and id; on the others it goes into the separate salvo-key list, shown in column 3, and the
  // data key stays as it is.
  if (IsTapfield72Panel()) {
    if (!StoreKey(k, {P2_KEY_SALVO, id, 0})) return;
    SetRowType(r, P2_KEY_SALVO, KeyTypeText(P2_KEY_SALVO));
    m_pDKListGrid->QuickSetText(1, r, text);
  } else {
    // The salvo-key list holds 192 keys: keys past them take no salvo.
    if (static_cast<size_t>(k) >= P2_MAX_PANEL_KEYS) return;
    // An empty name means there is no salvo-key list to store into yet, so one is added first. If
    // that fails, nothing is assigned.
    if (RecordFieldText(m_SKListData.name, sizeof m_SKListData.name).isEmpty() && !AddSalvoKeyList()) return;
    // Same order as in StoreKey: change a copy, store it, and adopt it after success.
    p2_salvo_key_list_data copy = m_SKListData;
    copy.salvoGroupId[k] = id;
    if (!m_pCfg->Config_Set_SalvoKeyListData(&copy)) return;
    m_SKListData = copy;
    // Reported as if the key had become a salvo key of the data-key list.
    ReportKey(k, KeyAt(k), {P2_KEY_SALVO, id, 0});
    m_pDKListGrid->QuickSetText(3, r, text);
  }
  if (IsHaveCatgaries()) m_pDKListGrid->QuickSetText(2, r, QString());
  AfterPick(m_pSvgListGrid, col, row, r, c);
}

void CDlgDKListEditor::OnCatGridCellDClick(int col, long row) {
  long r = 0;
  int c = 0;
  QString text;
  if (!PickerFrame(m_pCatListGrid, IDC_CAT_GRID, col, row, r, c, text)) return;
  const int k = m_nCurPage * kKeysPerPage + static_cast<int>(r);
  const auto panel = static_cast<p2_panel_subtype>(m_DKListData.panelType);
  if (!CSCCommonCfg::IsKeyTypeValidForKey(static_cast<uint16_t>(k + 1), P2_KEY_CATEGORY, panel)) return;
  MySourceCug& keys = *m_pDKListGrid;
  // A category key can hold two categories, in columns 1 and 2. The new texts are worked out
  // beside the old ones and written after the store, so a refusal leaves the row as it was.
  const QString t0 = keys.QuickGetText(0, r), t1 = keys.QuickGetText(1, r), t2 = keys.QuickGetText(2, r);
  DKKey key = KeyAt(k);
  const uint16_t id = m_pCfg->Config_Get_CategoryID_ByName(text.toStdString());
  QString n0 = t0, n1 = t1, n2 = t2;
  if (t0 != KeyTypeText(P2_KEY_CATEGORY)) {
    // A key of another type becomes a category key with the picked category first and the second
    // empty, whichever column was current.
    key = {P2_KEY_CATEGORY, id, 0};
    n0 = KeyTypeText(P2_KEY_CATEGORY);
    n1 = text;
    n2.clear();
  } else if (c == 1) {
    // With the cursor in column 1 or 2 the pick replaces that category, even when it is already
    // set, and the other one is kept.
    key.value1 = id;
    n1 = text;
  } else if (c == 2) {
    key.value2 = id;
    n2 = text;
  } else if (c == 0) {
    // From the type column the pick goes to the first free place. If column 1 shows News and
    // column 2 is empty, picking Sport leaves News and makes Sport the second category.
    if (t1.isEmpty()) {
      key.value1 = id;
      n1 = text;
      n2.clear();
    } else if (!t2.isEmpty()) {
      return;  // both categories are set
    } else {
      key.value2 = id;
      n2 = text;
    }
  }
  if (!StoreKey(k, key)) return;
  keys.QuickSetText(0, r, n0);
  keys.QuickSetText(1, r, n1);
  keys.QuickSetText(2, r, n2);
  keys.SetCellParam(0, r, P2_KEY_CATEGORY);
  AfterPick(m_pCatListGrid, col, row, r, c);
}

void CDlgDKListEditor::OnPageGridCellDClick(int col, long row) {
  long r = 0;
  int c = 0;
  QString text;
  if (!PickerFrame(m_pPageListGrid, IDC_PAGE_GRID, col, row, r, c, text)) return;
  // Page names are read from the record with a length of 32, so the text is cut to the same length
  // before it is compared and shown.
  text = text.left(32);
  if (IsKeyAssigned(P2_KEY_PAGE, text, r)) {
    MessageBox(DKAssignedText("The Key PAGE : %s  has already been assigned.", text));
    return;
  }
  const int k = m_nCurPage * kKeysPerPage + static_cast<int>(r);
  // The value is the picker row plus 1, so the first page is stored as 1 and 0 is left for no
  // page. OnDKListGridDataChange subtracts the 1 again to find the name. No change report is sent
  // from here.
  if (!StoreKey(k, {P2_KEY_PAGE, static_cast<uint16_t>(row + 1), 0}, false)) return;
  SetRowType(r, P2_KEY_PAGE, KeyTypeText(P2_KEY_PAGE));
  m_pDKListGrid->QuickSetText(1, r, text);
  m_pDKListGrid->QuickSetText(2, r, QString());
  AfterPick(m_pPageListGrid, col, row, r, c);
}

void CDlgDKListEditor::OnCtrlGridCellDClick(int col, long row) {
  long r = 0;
  int c = 0;
  QString text;
  if (!PickerFrame(m_pCtrlListGrid, IDC_CTRL_GRID, col, row, r, c, text)) return;
  const QString upper = text.toUpper();
  int type = P2_KEY_NONE;
  // The caption is matched in upper case against the type texts. If none fits, the type stays
  // P2_KEY_NONE.
  for (int t : {P2_KEY_TAKE, P2_KEY_LOCK, P2_KEY_PRESET_MODE, P2_KEY_CLEAR})
    if (KeyTypeText(t) == upper) type = t;
  if (IsKeyAssigned(static_cast<p2_key_type>(type), upper, r)) {
    MessageBox(DKAssignedText("The Key %s  has already been assigned.", upper));
    return;
  }
  const int k = m_nCurPage * kKeysPerPage + static_cast<int>(r);
  // The type alone says what a control key does, so both values are 0. The name column repeats the
  // type text.
  if (!StoreKey(k, {static_cast<uint32_t>(type), 0, 0}, false)) return;
  SetRowType(r, type, upper);
  m_pDKListGrid->QuickSetText(1, r, upper);
  m_pDKListGrid->QuickSetText(2, r, QString());
  AfterPick(m_pCtrlListGrid, col, row, r, c);
}

// --- typing into the key grid ------------------------------------------------------------------------

platform::LRESULT CDlgDKListEditor::OnGridEditVerify(int col, long row, QWidget* editWindow, int32_t* ch) {
  auto* edit = qobject_cast<QLineEdit*>(editWindow);
  // The shortcuts apply to the type column alone; other columns take the character as typed.
  if (col != 0 || !ch || !edit) return 0;
  const auto key = static_cast<uint16_t>(m_nCurPage * kKeysPerPage + row + 1);
  const auto panel = static_cast<p2_panel_subtype>(m_DKListData.panelType);
  // Lower case becomes upper case by subtracting 32: 'd' (100) turns into 'D' (68). The change is
  // written through the pointer, so letters that pass on to the edit are in upper case too.
  if (*ch >= 'a' && *ch <= 'z') *ch -= 'a' - 'A';
  auto valid = [&](int type) {
    return CSCCommonCfg::IsKeyTypeValidForKey(key, static_cast<p2_key_type>(type), panel) != 0;
  };
  // S begins several types, so it waits for a second letter: S then R gives the source type, S
  // then D the soft destination. The first S reaches the edit as plain text through the default
  // branch of the second switch.
  if (edit->text() == QLatin1String("S")) {
    int type = 0;
    switch (*ch) {
      case 'D':
        type = P2_KEY_SOFT_DESTINATION;
        break;
      case 'F':
        type = P2_KEY_SOFT_FEATURE;
        break;
      case 'R':
        type = P2_KEY_SOURCE;
        break;
      case 'S':
        type = P2_KEY_SOFT_SOURCE;
        break;
      default:
        // Another second letter is left in ch and goes on to the edit as typed.
        return 0;
    }
    // If the key cannot take the type, the S stays in the edit. The letter is used up either way,
    // since a ch of 0 leaves nothing to insert.
    if (valid(type)) edit->setText(KeyTypeText(type));
    *ch = 0;
    return 0;
  }
  // A first letter replaces the whole type, so the old text goes before the letter is looked at.
  edit->clear();
  int type = 0;
  switch (*ch) {
    case 'C':
      // In a list without categories the C is swallowed and the edit stays empty.
      if (!IsHaveCatgaries()) {
        *ch = 0;
        return 0;
      }
      type = P2_KEY_CATEGORY;
      break;
    case 'D':
      type = P2_KEY_DESTINATION;
      break;
    case 'F':
      type = P2_KEY_FEATURE;
      break;
    case 'L':
      type = P2_KEY_LEVEL;
      break;
    default:
      return 0;
  }
  *ch = 0;
  // The letter is used up and the edit stays empty for a type this key cannot take; this is the
  // one path that returns 1.
  if (!valid(type)) return 1;
  edit->setText(KeyTypeText(type));
  return 0;
}

void CDlgDKListEditor::OnGridEditFinish(int, long) {
  // The grid has stored the edit's text in its cell already.
  if (!m_pDKListGrid) return;
  // The cell is taken from the grid's current position, not from the arguments.
  OnDKListGridDataChange(m_pDKListGrid->CurrentCol(), m_pDKListGrid->CurrentRow());
}

void CDlgDKListEditor::OnGridCellChange(int oldCol, long oldRow, int, long newRow) {
  if (newRow >= 0) m_PanelDisplay.SelectKey(static_cast<int>(newRow));
  // Leaving a cell applies it, even when nothing was typed. The apply step therefore compares with
  // the record and stores just real differences.
  OnDKListGridDataChange(oldCol, oldRow);
  // In the small-scale editor the pickers follow the new key: one whose type the key cannot take
  // is greyed, the others are made normal again.
  if (!IsSmallScale() || newRow < 0) return;
  const auto key = static_cast<uint16_t>(m_nCurPage * kKeysPerPage + newRow + 1);
  const auto panel = static_cast<p2_panel_subtype>(m_DKListData.panelType);
  const struct {
    MySourceCug* grid;
    p2_key_type type;
  } pickers[] = {{m_pSrcListGrid, P2_KEY_SOURCE}, {m_pDstListGrid, P2_KEY_DESTINATION}, {m_pLevListGrid, P2_KEY_LEVEL}};
  for (const auto& p : pickers)
    if (p.grid) MakeGridGray(p.grid, CSCCommonCfg::IsKeyTypeValidForKey(key, p.type, panel) ? 0 : 1);
}

void CDlgDKListEditor::OnGridKillFocus() {
  if (!m_pDKListGrid) return;
  // Losing the focus ends the work on the current cell as leaving it does, so its text is applied
  // even without a move to another cell.
  OnDKListGridDataChange(m_pDKListGrid->CurrentCol(), m_pDKListGrid->CurrentRow());
}

platform::LRESULT CDlgDKListEditor::OnPanelButtonPress(platform::WPARAM, platform::LPARAM key) {
  if (!m_pDKListGrid || m_pDKListGrid->RowCount() < 1) return 0;
  // A key past the grid's last row moves nothing.
  if (key < 0 || key >= m_pDKListGrid->RowCount()) return 0;
  // The button index is used as the grid row. The current column is kept, or column 0 when the
  // grid has none yet.
  const int col = m_pDKListGrid->CurrentCol() < 0 ? 0 : m_pDKListGrid->CurrentCol();
  m_pDKListGrid->GotoCell(col, static_cast<long>(key));
  return 0;
}

// --- applying a cell ----------------------------------------------------------------------------------------

void CDlgDKListEditor::OnDKListGridDataChange(int col, long row) {
  if (col < 0 || row < 0 || !m_pCfg || !m_pDKListGrid || row >= m_pDKListGrid->RowCount()) return;
  const int k = m_nCurPage * kKeysPerPage + static_cast<int>(row);
  if (static_cast<size_t>(k) >= P2_MAX_DATA_KEYS) return;
  MySourceCug& grid = *m_pDKListGrid;
  // Applies one cell to the record. The type always comes from column 0, as it decides how a name
  // in column 1 or 2 is looked up. Names become ids; a name that is not found is replaced by the
  // text of the stored id.
  const QString typeText = grid.QuickGetText(0, row);
  const QString value = grid.QuickGetText(col, row);
  const int t = KeyTypeStringToEnum(typeText);
  const int stored = static_cast<int>(m_DKListData.keyType[k]);
  const bool categories = IsHaveCatgaries() != 0 && !IsSmallScale();
  if (col == 0) {
    // "UNKNOWN" names the unassigned key; any other text that is no key
    // type is put back.
    if (t == 0 && !value.isEmpty() && value != KeyTypeText(P2_KEY_NONE)) {
      SetRowType(row, stored, KeyTypeText(stored));
      // The cell is made current again once the move that left it is over.
      QPointer<MySourceCug> keys(m_pDKListGrid);
      // The guarded pointer turns null if the grid is destroyed before the queued call runs. The
      // row is tested again because the grid may have shrunk, and no move is made when the cell is
      // current already.
      vkui::InvokeQueued(this, [keys, row] {
        if (keys && row < keys->RowCount() && (keys->CurrentCol() != 0 || keys->CurrentRow() != row))
          keys->GotoCell(0, row);
      });
      grid.RedrawAll();
      return;
    }
    // A key whose type the grid shows no text for (a feature key, a salvo
    // key of another panel's list) keeps it while its cell stays empty.
    if (t == 0 && value.isEmpty() && stored != 0 && grid.GetCellParam(0, row) != stored) return;
    // An unchanged type does nothing. This matters because every move out of the column ends here,
    // and a new type sets both values to 0.
    if (t != stored) {
      const DKKey before = KeyAt(k);
      // Reporting is switched off in StoreKey and done below instead, so the hooks run after the
      // row shows the new type and its old names are gone.
      if (StoreKey(k, {static_cast<uint32_t>(t), 0, 0}, false)) {
        grid.SetCellParam(0, row, t);
        // The small-scale grid has just one value column to clear, the full one has two.
        grid.ClearCellRange(1, row, IsSmallScale() ? 1 : 2, row);
        ReportKey(k, before, KeyAt(k));
      }
    }
  } else if (col == 1) {
    const std::string utf8 = value.toStdString();
    uint16_t id = 0;
    // The same name means different things by type, so each type has its own lookup. Types without
    // a lookup leave id at 0.
    switch (t) {
      case P2_KEY_SOURCE:
        id = m_pCfg->Config_Get_SrcReentryId_ByEngName(utf8);
        break;
      case P2_KEY_DESTINATION:
        id = m_pCfg->Config_Get_DestReentryId_ByEngName(utf8);
        break;
      case P2_KEY_LEVEL:
        id = m_pCfg->Config_Get_LevelID_ByNickName(corvane::cfgtext::ToAnsi(utf8).c_str());
        break;
      case P2_KEY_SALVO:
        id = m_pCfg->Config_Get_SalvoGrpID_ByEngName(utf8);
        break;
      case P2_KEY_CATEGORY:
        if (categories) id = m_pCfg->Config_Get_CategoryID_ByName(utf8);
        break;
      case P2_KEY_PAGE: {
        const uint16_t current = m_DKListData.value1[k];
        // The name of the page the key already opens leaves it as it is.
        const bool unchanged = stored == P2_KEY_PAGE && current >= 1 && current <= P2_MAX_KEY_PAGES &&
                               RecordFieldText(m_DKListData.pages[current - 1].name, 32) == value;
        // A page is given as a number or as a word, a blank and a number. "Page 12" has its blank
        // at position 4, leaving "12" and page 12. "12a" also gives 12, while "abc" has no leading
        // digits and gives 0.
        const int blank = value.indexOf(QLatin1Char(' '));
        bool ok = false;
        const QString number = blank >= 0 ? value.mid(blank + 1) : value;
        // The leading digits, as a C conversion reads them.
        int digits = 0;
        while (digits < number.size() && number[digits].isDigit()) ++digits;
        int page = number.left(digits).toInt(&ok);
        if (!ok) page = 0;
        // Nothing is stored when the cell shows the name of the stored page or the number comes
        // out the same. Without this, merely leaving the cell would turn a page name into page 0.
        if (unchanged || (stored == P2_KEY_PAGE && current == page && m_DKListData.value2[k] == 0)) {
          grid.RedrawAll();
          return;
        }
        if (StoreKey(k, {P2_KEY_PAGE, static_cast<uint16_t>(page), 0}, false)) {
          SetRowType(row, P2_KEY_PAGE, KeyTypeText(P2_KEY_PAGE));
          grid.QuickSetText(1, row, value);
          // The small-scale grid may have no column 2, so its presence is tested before it is
          // emptied.
          if (grid.ColCount() > 2) grid.QuickSetText(2, row, QString());
        }
        grid.RedrawAll();
        return;
      }
      default:
        break;
    }
    // Text that leads to no id is a name the configuration does not know. The record is left alone
    // and the cell gets the name of the stored id back.
    if (id == 0 && !value.isEmpty()) {
      std::string name;
      const uint16_t v1 = m_DKListData.value1[k];
      switch (t) {
        case P2_KEY_SOURCE:
          if (m_pCfg->Config_Get_SourceEngname_ByID(v1, name)) grid.QuickSetText(1, row, QString::fromStdString(name));
          break;
        case P2_KEY_DESTINATION:
          if (m_pCfg->Config_Get_DestEngname_ByID(v1, name)) grid.QuickSetText(1, row, QString::fromStdString(name));
          break;
        case P2_KEY_CATEGORY:
          if (categories) {
            name = m_pCfg->Config_Get_CategoryName_ByID(v1);
            if (!name.empty()) grid.QuickSetText(1, row, QString::fromStdString(name));
          }
          break;
        case P2_KEY_LEVEL:
          if (m_pCfg->Config_Get_LevelNickName_ByID(v1, name)) grid.QuickSetText(1, row, QString::fromStdString(name));
          break;
        case P2_KEY_SALVO:
          if (m_pCfg->Config_Get_SalvoGrpEngName_ByID(v1, name))
            grid.QuickSetText(1, row, QString::fromStdString(name));
          break;
        case P2_KEY_NONE:
        case P2_KEY_FEATURE:
        case P2_KEY_SOFT_SOURCE:
        case P2_KEY_SOFT_DESTINATION:
        case P2_KEY_SOFT_FEATURE:
          // These types have no name in column 1, so whatever was typed there is removed.
          grid.QuickSetText(1, row, QString());
          break;
        default:
          // Control keys come here and keep their text, which repeats the type.
          break;
      }
    } else if (id != m_DKListData.value1[k]) {
      // Reached for a known name or an emptied cell. With 7 stored, clearing the cell gives id 0
      // and the key loses its value while keeping its type.
      DKKey key = KeyAt(k);
      key.value1 = id;
      StoreKey(k, key);
    }
  } else if (col == 2 && categories) {
    // Just a category key has a second value. For other types the id is 0, so typed text is wiped
    // from the cell; for a category key an unknown name is replaced by the stored one.
    const uint16_t id = t == P2_KEY_CATEGORY ? m_pCfg->Config_Get_CategoryID_ByName(value.toStdString()) : 0;
    if (id == 0 && !value.isEmpty()) {
      grid.QuickSetText(2, row,
                        t == P2_KEY_CATEGORY
                            ? QString::fromStdString(m_pCfg->Config_Get_CategoryName_ByID(m_DKListData.value2[k]))
                            : QString());
    } else if (id != m_DKListData.value2[k]) {
      // As in column 1, an emptied cell sets the value to 0. The first category and the type are
      // taken over unchanged from the record.
      DKKey key = KeyAt(k);
      key.value2 = id;
      StoreKey(k, key);
    }
  }
  grid.RedrawAll();
}

}  // namespace VkControl
