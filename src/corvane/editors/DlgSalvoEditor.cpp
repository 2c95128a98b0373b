/*
 * Edits the salvo groups of a router database: a group's names, and its entries in a grid with one
 * destination per row and one source per level column. InitData binds the configuration, builds
 * the grids and selects the first group. OnListNotify commits the group being left and loads the
 * next into m_Group, from which UpdateValToCtrl fills m_Entries and the controls. Edits return
 * through SetSalvoGrpData or SetSalvoEntryData and then reach a hook. m_Entries is indexed by grid
 * row, and id 0 marks a group or entry not stored yet.
 */
#include "corvane/editors/DlgSalvoEditor.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <set>
#include <string>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/GridCtrl.h"
#include "vkdialog/ListCtrlEx.h"
#include "vkdialog/MySourceCug.h"
#include "vkdialog/StatusDisplay.h"

namespace VkControl {

namespace dlgsalvoeditor {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr int kMargin = 10;     // to the window border and between neighbours
constexpr int kInside = 20;     // inside the group boxes
constexpr int kSpareRows = 20;  // empty entry rows below the entries
constexpr long kMaxEntryRows = 1024;
constexpr int kListGridMaxHeight = 150;

const char* const kRefusedGroup = "Required data missing or invalid data, unable to add/update salvo entry.";
// The %1 is filled with the group limit by QString::arg when OnBnClickedButtonAddSalvo reports a
// full database.
const char* const kGroupsFull = "Salvo group items are full, and the max count is %1! So unable to add salvo entry.";
const char* const kRefusedAddSmall = "Required data missing or invalid data, unable to add salvo entry.";
const char* const kRefusedAdd = "Required data missing, unable to add salvo entry.";
const char* const kDestUsed = "Destination is already used in this salvo group.";
const char* const kNoEntryDeleteOnline = "Cannot delete salvo entry data in online mode.";

// Where a group box's inside begins: the style draws the title above the
// frame, so the template's distances count from below the title.
int InsideTop(const QGroupBox& box) { return std::max(kInside, box.contentsRect().top() + kMargin); }

}  // namespace dlgsalvoeditor

CDlgSalvoEditor::CDlgSalvoEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // With a parent the page becomes an embedded child widget instead of a window of its own.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(569, 283)));
  CDialogEx& d = *this;
  m_grpSalvos = vkui::AddGroup(d, IDC_SALVOS, QStringLiteral("Salvos"), QRect(2, 0, 143, 244));
  m_grpInformation = vkui::AddGroup(d, IDC_INFORMATION, QStringLiteral("Information"), QRect(159, 1, 405, 241));
  m_edEngName = vkui::AddEdit(d, IDC_ENGNAME, QRect(248, 19, 65, 12));
  m_edNickName = vkui::AddEdit(d, IDC_NICKNAME, QRect(248, 43, 65, 12));
  m_edName = vkui::AddEdit(d, IDC_NAME, QRect(248, 67, 65, 12));
  m_edNumber = vkui::AddDigitsEdit(d, IDC_NUMBER, QRect(248, 91, 65, 12));
  KeepReadOnly(m_edNumber);  // the group's id: never typed
  // The three placeholders reserve the ids under which InitSveGrid and InitListGrid later attach
  // the real grids, so the ids here and there must agree.
  TemplateGridPlaceholder(d, IDC_DSTGRID, QStringLiteral("Destinations"), QRect(350, 19, 92, 81));
  TemplateGridPlaceholder(d, IDC_SRCGRID, QStringLiteral("Sources"), QRect(459, 19, 92, 81));
  TemplateGridPlaceholder(d, IDC_SVEGRID, QStringLiteral("Salvo Entries"), QRect(172, 128, 379, 103));
  vkui::AddLabel(d, IDC_ENGNAME_LABEL, QStringLiteral("Engineering Name  *"), QRect(174, 19, 65, 12),
                 vkui::LabelAlign::Right);
  vkui::AddLabel(d, IDC_NICKNAME_LABEL, QStringLiteral("Nickname  *"), QRect(174, 43, 65, 12), vkui::LabelAlign::Right);
  vkui::AddLabel(d, IDC_NAME_LABEL, QStringLiteral("Name  *"), QRect(174, 67, 65, 12), vkui::LabelAlign::Right);
  vkui::AddLabel(d, IDC_NUMBER_LABEL, QStringLiteral("Group Number"), QRect(174, 91, 65, 12), vkui::LabelAlign::Right);
  m_lstGroups = new CListCtrlEx;
  PlaceTemplateList(d, *m_lstGroups, IDC_GROUPS, QRect(11, 15, 125, 195));
  vkui::AddButton(d, IDC_ADD, QStringLiteral("Add"), QRect(17, 220, 50, 16));
  vkui::AddButton(d, IDC_DELETE, QStringLiteral("Delete"), QRect(76, 220, 50, 16));
  m_pStatus = vkui::PlaceAt(d, new CStatusDisplay(this), IDC_STATUS, QRect(2, 257, 429, 11));
  vkui::AddLabel(d, IDC_REQUIRED, QStringLiteral("*=Required"), QRect(450, 257, 105, 8), vkui::LabelAlign::Right);
  // Must stay last: it uses the list, the edits and the status line created above.
  OnInitDialog();
}

// Commits nothing. Pending edits are stored by OnDestroy, which runs from closeEvent while
// overrides of the hooks in a derived class can still be reached; from this destructor they could
// not.
CDlgSalvoEditor::~CDlgSalvoEditor() = default;

void CDlgSalvoEditor::OnInitDialog() {
  m_lstGroups->SetExtendedStyle(m_lstGroups->GetExtendedStyle() | vkui::LVS_EX_FULLROWSELECT);
  m_lstGroups->InsertColumn(0, QStringLiteral("Salvo Group Engineering Name"), vkui::LVCFMT_LEFT, 170);
  m_pStatus->setText(QString());
  m_pStatus->SetBold(true, true);
  // Eight characters leave room for the names made by OnBnClickedButtonAddSalvo up to three
  // digits: SALVO999 is exactly eight long.
  vkui::LimitText(m_edNickName, 8);
  vkui::LimitText(m_edName, 32);
  vkui::LimitText(m_edEngName, 8);
}

bool CDlgSalvoEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// Tells the two small-scale versions from the rest; without a configuration the answer is false.
// It only decides how OnBnClickedButtonAddSalvo words a refusal.
bool CDlgSalvoEditor::IsSmallScale() const {
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

// True for the three versions whose reentries are offered as sources and destinations.
// InitListGrid uses it to add rows, IsBlockSource to let reentries through.
bool CDlgSalvoEditor::HasReentries() const {
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return v == SC_CONFIGURE_V1 || v == SC_CONFIGURE_V2 || v == SC_CONFIGURE_V3;
}

QString CDlgSalvoEditor::GroupEngName() const { return RecordFieldText(m_Group.engName); }

// Shows the text in red; an empty text clears the line. UpdateValToCtrl ends with such a clearing,
// so a message meant to last has to be shown after it.
void CDlgSalvoEditor::ShowStatus(const QString& text) {
  m_pStatus->SetTextColor(dlgsalvoeditor::kRed, true);
  m_pStatus->setText(text);
}

// --- filling -----------------------------------------------------------------------------

void CDlgSalvoEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  // The grids are built once, on the first call with a configuration. A later call only replaces
  // the pointer, and a null one builds nothing.
  if (!m_pConfig || m_pSveGrid) return;
  m_pSveGrid = new MySourceCug;
  if (!m_pSveGrid->parentWidget()) InitSveGrid();
  m_pDstGrid = new MySourceCug;
  InitDstListGrid();
  m_pSrcGrid = new MySourceCug;
  InitSrcListGrid();
  // The grids have to exist by now: selecting a row below leads through OnListNotify to
  // UpdateValToCtrl, which returns at once without the entry grid.
  m_lstGroups->DeleteAllItems();
  for (const auto& group : m_pConfig->GetSvgInfo()) {
    if (!group) continue;
    const int row = m_lstGroups->InsertItem(m_lstGroups->GetItemCount(), RecordFieldText(group->engName));
    // The row carries the group's id, because OnListNotify, FindGroupRow and the delete button
    // identify a group by this value and not by its name.
    m_lstGroups->SetItemData(row, group->id);
  }
  if (m_lstGroups->GetItemCount() > 0) SelectAndFocusRow(*m_lstGroups, 0);
  // During an online update salvo groups may not change: the page is read-only.
  const bool enable = IsCanUpdate(SCCFG_SALVO_GROUP | SCCFG_MODIFY);
  EnableAllSubCtrls(enable);
  // The entry grid and both pick lists get the same state as the other controls, so a page that
  // may not be updated takes no grid input either.
  for (MySourceCug* grid : {m_pSveGrid, m_pDstGrid, m_pSrcGrid}) grid->setEnabled(enable);
  OnSize();
}

// Lays out the entry grid: column 0 holds the destination, the columns after it one level each.
// Row -1 is the heading row, and the cell parameter of a level's heading keeps the level id, which
// is the only link from a column back to its slot in an entry's source array.
void CDlgSalvoEditor::InitSveGrid() {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pSveGrid;
  grid.AttachGrid(this, IDC_SVEGRID);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(120);
  // Clamped to P2_MAX_LEVELS because level numbers index the source array of an entry.
  const int levels = std::clamp(m_pConfig->GetMaxLevelCount(), 0, static_cast<int>(P2_MAX_LEVELS));
  grid.SetColCount(levels + 1);
  grid.SetMaxRows(dlgsalvoeditor::kMaxEntryRows);
  grid.SetRowGrowStep(dlgsalvoeditor::kSpareRows);
  // Sized from the entries of the whole configuration, so that one group's entries fit, plus spare
  // rows for typing. Five entries give 25 rows; 1010 would give 1030 and are cut to 1024.
  grid.SetRowCount(std::min(static_cast<long>(m_pConfig->GetSalvoEntriesInfo().size()) + dlgsalvoeditor::kSpareRows,
                            dlgsalvoeditor::kMaxEntryRows));
  grid.SetSideHeadingCols(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, QStringLiteral("Destination"));
  // Columns are handed out in the order the configuration returns the levels, and the loop stops
  // at the columns made above. The unused ones are then cut off: with room for 8 levels and 3
  // found, the count goes from 9 to 4.
  int found = 0;
  p2_com_level_data level{};
  for (int ok = m_pConfig->Get_First_Level_Data_ByLevelNum(&level); ok && found < levels;
       ok = m_pConfig->Get_Next_Level_Data_ByLevelNum(&level)) {
    const int col = 1 + found++;
    grid.QuickSetText(col, -1, RecordFieldText(level.nickName));
    grid.QuickSetParam(col, -1, level.id);
  }
  grid.SetColCount(found + 1);
  grid.SetMultiSelect(true);
}

// Fills one of the two read-only pick lists with a single column of engineering names, each cell's
// parameter holding the id. Sources and destinations share this code; the flag selects the records
// and, for a reentry, which of its two ids is used.
void CDlgSalvoEditor::InitListGrid(MySourceCug& grid, int id, const QString& heading, bool sources) {
  grid.AttachGrid(this, id);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(120);
  grid.SetColCount(1);
  grid.SetSideHeadingCols(0);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(0, -1, heading);
  std::vector<std::pair<QString, long>> rows;
  if (sources) {
    for (const auto& s : m_pConfig->GetSourcesInfo())
      if (s) rows.emplace_back(RecordFieldText(s->engName), s->id);
  } else {
    for (const auto& dst : m_pConfig->GetDestinationsInfo())
      if (dst) rows.emplace_back(RecordFieldText(dst->engName), dst->id);
  }
  // A reentry is both a source and a destination, so it appears in both lists: with srcId in the
  // source list and with destId in the destination list.
  if (HasReentries())
    for (const auto& r : m_pConfig->GetReentriesInfo())
      if (r) rows.emplace_back(RecordFieldText(r->engName), sources ? r->srcId : r->destId);
  grid.SetRowCount(static_cast<long>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    grid.QuickSetText(0, static_cast<long>(i), rows[i].first);
    grid.QuickSetParam(0, static_cast<long>(i), rows[i].second);
  }
  // A list taller than 150 is shortened by FitHeightToRows; a lower one keeps its full height.
  // OnSize sets the final geometry afterwards.
  int h = grid.GetFullHeight();
  if (h > dlgsalvoeditor::kListGridMaxHeight) h = grid.FitHeightToRows(dlgsalvoeditor::kListGridMaxHeight);
  grid.resize(grid.GetFullWidth(), h);
}

void CDlgSalvoEditor::InitDstListGrid() {
  if (m_pConfig) InitListGrid(*m_pDstGrid, IDC_DSTGRID, QStringLiteral("Destinations"), false);
}

void CDlgSalvoEditor::InitSrcListGrid() {
  if (m_pConfig) InitListGrid(*m_pSrcGrid, IDC_SRCGRID, QStringLiteral("Sources"), true);
}

// Searches the heading parameters, since a level's column need not equal its id: with headings for
// levels 1 and 3, level 3 stands in column 2. Gives -1 for a level without a column or before the
// grid exists.
int CDlgSalvoEditor::GetLevelColByLevelId(uint16_t levelId) const {
  if (!m_pSveGrid) return -1;
  for (int col = 1; col < m_pSveGrid->ColCount(); ++col)
    if (m_pSveGrid->GetCellParam(col, -1) == levelId) return col;
  return -1;
}

// Only grows the grid; the spare rows are never taken away here.
void CDlgSalvoEditor::EnsureRows(long rows) {
  if (m_pSveGrid->RowCount() < rows) m_pSveGrid->SetRowCount(rows);
}

// Returns the stored entry behind a grid row, or null for a row past the end of m_Entries and for
// a gap with id 0. The pointer goes into the vector, so it must not be used after m_Entries is
// resized or reloaded.
p2_com_salvo_entry_data* CDlgSalvoEditor::EntryOfRow(long row) {
  if (row < 0 || row >= static_cast<long>(m_Entries.size()) || m_Entries[row].id == 0) return nullptr;
  return &m_Entries[row];
}

// Rebuilds the page from m_Group: blanks all cells, fills the edits, reads the group's entries
// again and writes them from row 0 on. Rows and m_Entries are thereby back in step, which is why
// deletions end here.
void CDlgSalvoEditor::UpdateValToCtrl() {
  if (!m_pConfig || !m_pSveGrid) return;
  MySourceCug& grid = *m_pSveGrid;
  for (long row = 0; row < grid.RowCount(); ++row)
    for (int col = 0; col < grid.ColCount(); ++col) {
      grid.QuickSetText(col, row, QString());
      grid.QuickSetParam(col, row, -1);
    }
  m_edEngName->setText(RecordFieldText(m_Group.engName));
  m_edNickName->setText(RecordFieldText(m_Group.nickName));
  m_edName->setText(RecordFieldText(m_Group.name));
  m_edNumber->setText(QString::number(m_Group.id));
  // A group with id 0 is not in the configuration, so it shows no entries instead of being looked
  // up.
  m_Entries.clear();
  if (m_Group.id != 0) m_pConfig->Config_Get_SalvoEntryData_ByGrpID(m_Group.id, m_Entries);
  EnsureRows(static_cast<long>(m_Entries.size()));
  const int levels = std::clamp(m_pConfig->GetMaxLevelCount(), 0, static_cast<int>(P2_MAX_LEVELS));
  for (size_t i = 0; i < m_Entries.size(); ++i) {
    const auto row = static_cast<long>(i);
    const p2_com_salvo_entry_data& e = m_Entries[i];
    grid.QuickSetText(0, row, QString::fromStdString(m_pConfig->Config_Get_DestReentryName_ById(e.destId)));
    for (int l = 1; l <= levels; ++l) {
      // Level ids start at 1 and the source array at 0, so level 3 reads source[2]. A level
      // without a column is skipped, and its stored source simply stays out of sight.
      const int col = GetLevelColByLevelId(static_cast<uint16_t>(l));
      if (col < 0) continue;
      const std::string name = m_pConfig->Config_Get_SrcReentryName_ById(e.source[l - 1]);
      if (!name.empty()) grid.QuickSetText(col, row, QString::fromStdString(name));
    }
  }
  grid.RedrawAll();
  ShowStatus(QString());
}

// Finds a group's row by the id in its item data; -1 if it is not listed.
int CDlgSalvoEditor::FindGroupRow(uint16_t id) const {
  for (int row = 0; row < m_lstGroups->GetItemCount(); ++row)
    if (m_lstGroups->GetItemData(row) == id) return row;
  return -1;
}

// --- the group ---------------------------------------------------------------------------

int CDlgSalvoEditor::SetSalvoGrpData() {
  // Stores m_Group and returns 0, or -1 without a configuration, -2 when no new id can be had and
  // -3 when the store refuses the record. A new group gets its id here, is listed and selected,
  // and is reported through DoAddSvg; for a known one only the row's text is renewed.
  if (!m_pConfig) return -1;
  const bool isNew = m_Group.id == 0;
  if (isNew) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_NewSalvoGrpID(id)) return -2;
    m_Group.id = id;
  }
  if (!m_pConfig->Config_Set_SalvoGrpData(&m_Group)) {
    // Taking the id back keeps the group pending, so the next commit again treats it as new and
    // asks for another id.
    if (isNew) m_Group.id = 0;
    return -3;
  }
  // The store alone leaves the modified flag; the file must still be saved.
  m_pConfig->SetModified(1);
  const QString engName = GroupEngName();
  if (!isNew) {
    const int row = FindGroupRow(m_Group.id);
    if (row >= 0) m_lstGroups->SetItemText(row, 0, engName);
    return 0;
  }
  const int row = m_lstGroups->InsertItem(m_lstGroups->GetItemCount(), engName);
  // The id has to be in the row before it is selected. OnListNotify then finds it equal to
  // m_Group.id and does not load the group a second time.
  m_lstGroups->SetItemData(row, m_Group.id);
  SelectAndFocusRow(*m_lstGroups, row);
  DoAddSvg(&m_Group);
  return 0;
}

// Commits one of the three texts: picks the matching field and edit, takes the text if the
// configuration accepts it for this group, writes it into m_Group and stores the whole record. The
// hook for the changed field runs last, when the configuration already holds the new text.
void CDlgSalvoEditor::CommitText(Text which) {
  if (!m_pConfig) return;
  struct Field {
    char* bytes;
    size_t width;
    QLineEdit* edit;
  };
  // The pointers lead straight into m_Group, so writing through field.bytes changes the current
  // group.
  const Field field = which == Text::EngName ? Field{m_Group.engName, sizeof m_Group.engName, m_edEngName}
                      : which == Text::Name  ? Field{m_Group.name, sizeof m_Group.name, m_edName}
                                             : Field{m_Group.nickName, sizeof m_Group.nickName, m_edNickName};
  const uint16_t id = m_Group.id;
  std::function<bool(const std::string&)> valid;
  if (which == Text::EngName)
    valid = [this, id](const std::string& t) { return m_pConfig->Config_IsValidSvgEngName(t, id) != 0; };
  else if (which == Text::Name)
    valid = [this, id](const std::string& t) { return m_pConfig->Config_IsValidSvgName(t, id) != 0; };
  else
    valid = [this, id](const std::string& t) { return m_pConfig->Config_IsValidSvgNickName(t, id) != 0; };
  QString stored, text;
  if (!TakeEditText(field.edit, field.bytes, field.width, valid, stored, text)) return;
  // Read before SetSalvoGrpData, which gives a new group its id. Afterwards a first store could
  // not be told from a change, and a group just reported by DoAddSvg would be reported as renamed
  // too.
  const bool hadId = m_Group.id != 0;
  const QString now = PutRecordText(field.bytes, field.width, text);
  if (which == Text::EngName) {
    // The engineering name also serves as nickname and name as long as these are empty; a text
    // already there is kept.
    if (corvane::cfgtext::Field(m_Group.nickName).empty())
      PutRecordText(m_Group.nickName, sizeof m_Group.nickName, text);
    if (corvane::cfgtext::Field(m_Group.name).empty()) PutRecordText(m_Group.name, sizeof m_Group.name, text);
  }
  if (SetSalvoGrpData() < 0) {
    ShowStatus(QString::fromLatin1(dlgsalvoeditor::kRefusedGroup));
    return;
  }
  ShowStatus(QString());
  if (!hadId) return;
  if (which == Text::EngName) DoUpdateSvgEngName(&m_Group, stored, now);
  if (which == Text::Name) DoUpdateSvgName(&m_Group, stored, now);
  if (which == Text::NickName) DoUpdateSvgNickName(&m_Group, stored, now);
}

void CDlgSalvoEditor::OnKillfocusSvgEngName() { CommitText(Text::EngName); }
void CDlgSalvoEditor::OnKillfocusSvgName() { CommitText(Text::Name); }
void CDlgSalvoEditor::OnKillfocusSvgNickname() { CommitText(Text::NickName); }

// Commits the three texts into whichever group m_Group holds, so it has to run before m_Group is
// replaced by another one.
void CDlgSalvoEditor::CheckForChangedData() {
  if (!m_pConfig) return;
  OnKillfocusSvgEngName();
  OnKillfocusSvgName();
  OnKillfocusSvgNickname();
}

void CDlgSalvoEditor::OnBnClickedButtonAddSalvo() {
  if (!m_pConfig) return;
  const int selected = FirstSelectedRow(*m_lstGroups);
  if (selected >= 0) {
    // Dropping the selection makes OnListNotify commit pending edits while m_Group is still the
    // old group; it is overwritten further down.
    m_lstGroups->SetItemState(selected, 0, vkui::LVIS_SELECTED);
    m_lstGroups->scrollToItem(m_lstGroups->topLevelItem(selected));
  }
  const int maxGroups = m_pConfig->GetMaxSalvoGrpCount();
  std::string name;
  // Looks for the first number whose name no group uses as engineering name, nickname or name. If
  // SALVO1 and SALVO3 are taken, it stops at SALVO2. The limit ends the search: with a maximum of
  // 3 and all three taken, n reaches 4 and SALVO4 is tried, leaving the refusal to
  // SetSalvoGrpData.
  for (int n = 1;; ++n) {
    name = "SALVO" + std::to_string(n);
    if (n > maxGroups) break;
    const std::string ansi = corvane::cfgtext::ToAnsi(name);
    bool used = false;
    for (const auto& g : m_pConfig->GetSvgInfo())
      used = used || (g && (corvane::cfgtext::Field(g->engName) == ansi ||
                            corvane::cfgtext::Field(g->nickName) == ansi || corvane::cfgtext::Field(g->name) == ansi));
    if (!used) break;
  }
  // The blank record has id 0, which makes SetSalvoGrpData treat it as a new group.
  m_Group = p2_salvo_group_data{};
  corvane::cfgtext::PutField(m_Group.engName, sizeof m_Group.engName, name);
  corvane::cfgtext::PutField(m_Group.name, sizeof m_Group.name, name);
  corvane::cfgtext::PutField(m_Group.nickName, sizeof m_Group.nickName, name);
  const int result = SetSalvoGrpData();
  QString status;
  // A small-scale controller tells a full database (-2) from other refusals and names the limit;
  // the others show one text for any negative result.
  if (IsSmallScale()) {
    if (result == -2)
      status = QString::fromLatin1(dlgsalvoeditor::kGroupsFull).arg(maxGroups);
    else if (result != 0)
      status = QString::fromLatin1(dlgsalvoeditor::kRefusedAddSmall);
  } else if (result < 0) {
    status = QString::fromLatin1(dlgsalvoeditor::kRefusedAdd);
  }
  // The page shows the group as it stands, stored or still pending.
  UpdateValToCtrl();
  // Comes after UpdateValToCtrl, which clears the status line.
  ShowStatus(status);
  m_edEngName->setFocus();
  m_edEngName->selectAll();
}

void CDlgSalvoEditor::OnBnClickedButtonDelSalvo() {
  if (!m_pConfig) return;
  // The controls were enabled or disabled once in InitData, so the online state is asked again at
  // the moment of the click.
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete salvo group data in online mode."));
    return;
  }
  const int row = FirstSelectedRow(*m_lstGroups);
  if (row < 0) return;
  const auto id = static_cast<uint16_t>(m_lstGroups->GetItemData(row));
  if (!m_pConfig->Config_Delete_SalvoGrp(id)) {
    MessageBox(QStringLiteral("Failed to delete this salvo group data from configuration."), QStringLiteral("Warning"),
               MB_ICONWARNING);
    return;
  }
  // The deleted group has nothing left to commit.
  m_Group = p2_salvo_group_data{};
  // Silences OnListNotify while the row is taken out, so that the list's own notifications neither
  // commit texts nor load a group in between.
  m_bDeleting = true;
  DeleteRowUnselected(*m_lstGroups, row);
  m_bDeleting = false;
  // Moves to the row that took the deleted one's place, or to the new last row: deleting row 4 of
  // rows 0 to 4 leaves four rows and selects row 3. Deleting the only row gives -1, and the page
  // is filled from the blank group instead.
  const int next = std::min(row, m_lstGroups->GetItemCount() - 1);
  if (next >= 0) {
    SelectAndFocusRow(*m_lstGroups, next);
  } else {
    UpdateValToCtrl();
  }
}

// --- the entries ------------------------------------------------------------------------------

bool CDlgSalvoEditor::SetSalvoEntryData(p2_com_salvo_entry_data* entry) {
  // Works on a copy, so a refused store leaves the caller's entry as it was, without an id that
  // was never used. On success the caller gets the copy back, including a newly assigned id.
  if (!entry || !m_pConfig) return false;
  p2_com_salvo_entry_data stored = *entry;
  if (stored.id == 0) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_NewSalvoEntryID(id)) return false;
    stored.id = id;
  }
  if (!m_pConfig->Config_Set_SalvoEntryData(&stored)) return false;
  m_pConfig->SetModified(1);
  *entry = stored;
  return true;
}

// Contrary to its name, true means the source may be used for this destination; false means a
// block record forbids the pair. Reentries on either side and destinations without a record pass
// without a look at the blocks.
bool CDlgSalvoEditor::IsBlockSource(const QString& destName, const QString& srcName) {
  if (!m_pConfig) return true;
  if (HasReentries()) {
    p2_com_reentry_data reentry{};
    if (m_pConfig->Config_GetReentryData_ByEngName(destName.toStdString(), &reentry) ||
        m_pConfig->Config_GetReentryData_ByEngName(srcName.toStdString(), &reentry))
      return true;
  }
  p2_com_destination_data dest{};
  if (!m_pConfig->Config_GetDestData_ByEngName(destName.toStdString(), &dest)) return true;
  // Blocks hold ids while the grid holds names, so the source of each block on this destination is
  // looked up and compared by engineering name.
  for (const auto& block : m_pConfig->GetBlocksInfo()) {
    if (!block || block->destId != dest.id) continue;
    p2_com_source_data src{};
    if (m_pConfig->Config_GetSrcData_ById(block->srcId, &src) && RecordFieldText(src.engName) == srcName) return false;
  }
  return true;
}

// Handles a finished edit in the destination column. An unknown name or a destination used in
// another row puts the stored name back; an emptied cell deletes the entry, a name in a free row
// creates one, and any other change is stored in the existing entry.
void CDlgSalvoEditor::ProcessSveGridDestChange(long row) {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pSveGrid;
  const QString text = grid.QuickGetText(0, row);
  const uint16_t newDest = text.isEmpty() ? 0 : m_pConfig->Config_Get_DestReentryId_ByEngName(text.toStdString());
  p2_com_salvo_entry_data* held = EntryOfRow(row);
  p2_com_salvo_entry_data entry = held ? *held : p2_com_salvo_entry_data{};
  const auto restore = [&] {
    grid.QuickSetText(0, row, QString::fromStdString(m_pConfig->Config_Get_DestReentryName_ById(entry.destId)));
    grid.RedrawCell(0, row);
  };
  // A text that names nothing is a typing slip, not a deletion.
  if (!text.isEmpty() && newDest == 0) {
    restore();
    return;
  }
  if (!text.isEmpty()) {
    // Any other row with this destination, above or below.
    long found = grid.FindInColumn(0, text, 0);
    // The first hit may be the edited row itself, so the search goes on below it. For an edit in
    // row 2 with a duplicate in row 5, the first search gives 2 and the second, from row 3, gives
    // 5.
    if (found == row) found = grid.FindInColumn(0, text, row + 1);
    if (found >= 0) {
      MessageBox(QString::fromLatin1(dlgsalvoeditor::kDestUsed));
      restore();
      return;
    }
  }
  // Also ends the case of a free row left empty, where both ids are 0.
  if (newDest == entry.destId) return;
  if (newDest == 0) {
    if (m_pConfig->IsOnlineUpdating()) {
      MessageBox(QString::fromLatin1(dlgsalvoeditor::kNoEntryDeleteOnline));
      return;
    }
    m_pConfig->Config_Delete_SalvoEntry_ByID(entry.id);
    // Reloads the entries, which moves those below the deleted one up a row; held must not be used
    // after this.
    UpdateValToCtrl();
    return;
  }
  if (!held) {
    // Collects the sources already standing in the row. The heading gives the level id, and a
    // column whose id lies outside 1 to P2_MAX_LEVELS is passed over to stay inside the source
    // array.
    for (int col = 1; col < grid.ColCount(); ++col) {
      const QString source = grid.QuickGetText(col, row);
      const long level = grid.GetCellParam(col, -1);
      if (source.isEmpty() || level < 1 || level > static_cast<long>(P2_MAX_LEVELS)) continue;
      entry.source[level - 1] = m_pConfig->Config_Get_SrcReentryId_ByEngName(source.toStdString());
    }
    entry.destId = newDest;
    entry.salvoGroupId = m_Group.id;
    if (!SetSalvoEntryData(&entry)) return;
    // Keeps the index equal to the row even if rows were skipped. With 5 entries and a destination
    // typed in row 8, the vector grows to 9, and rows 5 to 7 become gaps with id 0 that EntryOfRow
    // reports as free.
    if (row >= static_cast<long>(m_Entries.size())) m_Entries.resize(static_cast<size_t>(row) + 1);
    m_Entries[static_cast<size_t>(row)] = entry;
    DoAddSve(&entry, GroupEngName());
    return;
  }
  const int oldDest = entry.destId;
  entry.destId = newDest;
  if (!SetSalvoEntryData(&entry)) return;
  *held = entry;
  // An id without a destination record gives an empty name.
  const auto destName = [this](uint16_t id) {
    p2_com_destination_data d{};
    return m_pConfig->Config_GetDestData_ById(id, &d) ? RecordFieldText(d.engName) : QString();
  };
  DoUpdateSveDesID(&entry, GroupEngName(), oldDest, newDest, destName(static_cast<uint16_t>(oldDest)),
                   destName(newDest));
}

// Handles a finished edit in a level column: the name is resolved to an id and stored in the row's
// entry at that level. An empty cell stores 0, meaning no source at this level.
void CDlgSalvoEditor::ProcessSveGridSourceChange(int col, long row) {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pSveGrid;
  const QString text = grid.QuickGetText(col, row);
  p2_com_salvo_entry_data* held = EntryOfRow(row);
  if (!held) {
    // A source needs a destination first.
    if (!text.isEmpty()) {
      grid.QuickSetText(col, row, QString());
      grid.RedrawCell(col, row);
    }
    return;
  }
  const long level = grid.GetCellParam(col, -1);
  if (level < 1 || level > static_cast<long>(P2_MAX_LEVELS)) return;
  const uint16_t oldSource = held->source[level - 1];
  const uint16_t newSource = text.isEmpty() ? 0 : m_pConfig->Config_Get_SrcReentryId_ByEngName(text.toStdString());
  if (!text.isEmpty() && newSource == 0) {
    // A typing slip: the cell shows the stored source again.
    grid.QuickSetText(col, row, QString::fromStdString(m_pConfig->Config_Get_SrcReentryName_ById(oldSource)));
    grid.RedrawCell(col, row);
    return;
  }
  // An edit that ends on the stored source neither marks the configuration as modified nor calls
  // the hook.
  if (newSource == oldSource) return;
  // The change is made on a copy, so m_Entries keeps the old source if the store refuses it.
  p2_com_salvo_entry_data entry = *held;
  const bool hadId = entry.id != 0;
  entry.source[level - 1] = newSource;
  if (!SetSalvoEntryData(&entry)) return;
  *held = entry;
  if (!hadId) {
    DoAddSve(&entry, GroupEngName());
    return;
  }
  std::string levelName;
  m_pConfig->Config_Get_LevelNickName_ByID(static_cast<uint16_t>(level), levelName);
  // The change carries the zero-based index, not the level id: level 2 going from source 7 to
  // source 9 is passed as 1, 7, 9 and the level's nickname.
  SalvoSrcChanges changes{{static_cast<int>(level - 1), oldSource, newSource, QString::fromStdString(levelName)}};
  DoUpdateSveSrcID(&entry, GroupEngName(), changes);
}

void CDlgSalvoEditor::OnGridEditFinish(int col, long row) {
  if (!m_pConfig || row < 0 || col < 0) return;
  if (col == 0)
    ProcessSveGridDestChange(row);
  else
    ProcessSveGridSourceChange(col, row);
}

// Deletes by selection: a row whose destination cell is selected loses its whole entry, otherwise
// only the selected sources are cleared. Rows and m_Entries stay unshifted until the final
// UpdateValToCtrl, so row numbers hold good throughout the loops.
void CDlgSalvoEditor::OnGridDeleteKeyPressed() {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pSveGrid;
  std::set<long> deletedRows;
  for (const vkgrid::Block& block : grid.SelectedBlocks()) {
    for (long row = std::max(block.startRow, 0L); row <= block.endRow && row < grid.RowCount(); ++row) {
      // Selected blocks may overlap. The entry of a deleted row is still in m_Entries, so clearing
      // one of its sources through another block would store it again.
      if (deletedRows.count(row)) continue;
      for (int col = std::max(block.startCol, 0); col <= block.endCol && col < grid.ColCount(); ++col) {
        if (col == 0) {
          p2_com_salvo_entry_data* held = EntryOfRow(row);
          if (!held) break;
          if (m_pConfig->IsOnlineUpdating()) {
            MessageBox(QString::fromLatin1(dlgsalvoeditor::kNoEntryDeleteOnline));
            return;
          }
          m_pConfig->Config_Delete_SalvoEntry_ByID(held->id);
          deletedRows.insert(row);
          // The entry is gone with all its sources, so the remaining columns of the row need no
          // handling.
          break;
        }
        grid.QuickSetText(col, row, QString());
        grid.RedrawCell(col, row);
        // Reads the cell just emptied and therefore stores source 0 for this level.
        ProcessSveGridSourceChange(col, row);
      }
    }
  }
  UpdateValToCtrl();
}

void CDlgSalvoEditor::OnGridCellDClick(int gridId, int col, long row) {
  if (gridId == IDC_DSTGRID) OnDstGridCellDClick(col, row);
  if (gridId == IDC_SRCGRID) OnSrcGridCellDClick(col, row);
}

// Puts the double-clicked destination into the entry grid, but only if the current cell there is
// in the destination column. A destination already present in any row, the current one included,
// is refused before the cell is touched.
void CDlgSalvoEditor::OnDstGridCellDClick(int col, long row) {
  if (!m_pConfig || row < 0) return;
  const QString text = m_pDstGrid->QuickGetText(col, row);
  MySourceCug& grid = *m_pSveGrid;
  if (text.isEmpty() || grid.CurrentCol() != 0 || grid.CurrentRow() < 0) return;
  if (grid.FindInColumn(0, text, 0) >= 0) {
    MessageBox(QString::fromLatin1(dlgsalvoeditor::kDestUsed));
    return;
  }
  const long target = grid.CurrentRow();
  grid.QuickSetText(0, target, text);
  grid.RedrawCell(0, target);
  // Text set by code is handed on directly, taking the same path as a finished edit.
  ProcessSveGridDestChange(target);
}

// Puts the double-clicked source into all selected level cells. Each cell is checked against the
// blocks of its own row, so a refused one is skipped and the others are still filled.
void CDlgSalvoEditor::OnSrcGridCellDClick(int col, long row) {
  if (!m_pConfig || row < 0) return;
  const QString source = m_pSrcGrid->QuickGetText(col, row);
  if (source.isEmpty()) return;
  MySourceCug& grid = *m_pSveGrid;
  for (const vkgrid::Block& block : grid.SelectedBlocks()) {
    for (long r = std::max(block.startRow, 0L); r <= block.endRow && r < grid.RowCount(); ++r) {
      // Starts at column 1 so that a selection reaching into the destination column never
      // overwrites a destination.
      for (int c = std::max(block.startCol, 1); c <= block.endCol && c < grid.ColCount(); ++c) {
        const QString dest = grid.QuickGetText(0, r);
        if (!dest.isEmpty() && !IsBlockSource(dest, source)) {
          MessageBox(QStringLiteral("%1 is blocked of %2.").arg(source, dest));
          continue;
        }
        grid.QuickSetText(c, r, source);
        grid.RedrawCell(c, r);
        // In a row without an entry this call empties the cell again, since a source needs a
        // destination first.
        ProcessSveGridSourceChange(c, r);
      }
    }
  }
}

// --- notifications ---------------------------------------------------------------------------

bool CDlgSalvoEditor::OnCommand(int id) {
  switch (id) {
    case IDC_ADD:
      OnBnClickedButtonAddSalvo();
      return true;
    case IDC_DELETE:
      OnBnClickedButtonDelSalvo();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

// Drives the change of groups. The row losing the selection is reported first, while m_Group is
// still the old group, and its texts are committed then; the row gaining it afterwards replaces
// m_Group.
platform::LRESULT CDlgSalvoEditor::OnListNotify(vkui::NMLISTVIEW& n) {
  if (n.idFrom != IDC_GROUPS || m_bDeleting) return 0;
  if (n.code == vkui::LVN_ITEMCHANGING && n.Loses(vkui::LVIS_SELECTED)) {
    CheckForChangedData();
  } else if (n.code == vkui::LVN_ITEMCHANGED && n.Gains(vkui::LVIS_SELECTED) && m_pConfig) {
    const auto id = static_cast<uint16_t>(n.lParam);
    // The group already on the page is not loaded again, which would throw away what is shown
    // right after SetSalvoGrpData has listed a new one.
    const p2_salvo_group_data* group = id != m_Group.id ? m_pConfig->Config_Get_SalvoGrp(id) : nullptr;
    if (group) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      m_Group = *group;
      UpdateValToCtrl();
      QApplication::restoreOverrideCursor();
    }
  } else if (n.code == vkui::LVN_KEYDOWN && n.wVKey == vkgrid::VK_DELETE) {
    OnBnClickedButtonDelSalvo();
  }
  return 0;
}

platform::LRESULT CDlgSalvoEditor::OnGridNotify(MyCugNotify& n) {
  if (!m_pConfig) return 0;
  // The notification carries the column in its first word and the row in its second. The delete
  // key ignores both and works on the selection.
  const int col = static_cast<int>(n.word1);
  const long row = static_cast<long>(n.word2);
  switch (n.hdr.idFrom) {
    case IDC_SVEGRID:
      if (n.hdr.code == MYCUG_EDITFINISH) OnGridEditFinish(col, row);
      if (n.hdr.code == MYCUG_DELETEKEY) OnGridDeleteKeyPressed();
      break;
    case IDC_DSTGRID:
    case IDC_SRCGRID:
      if (n.hdr.code == MYCUG_DCLICK) OnGridCellDClick(n.hdr.idFrom, col, row);
      break;
    default:
      break;
  }
  return 0;
}

void CDlgSalvoEditor::OnCtrlNotify(int id, int code) {
  // Once OnDestroy has run, a focus lost while the window is taken down commits nothing more.
  if (code != vkui::EN_KILLFOCUS || m_bDestroyed) return;
  if (id == IDC_ENGNAME) OnKillfocusSvgEngName();
  if (id == IDC_NAME) OnKillfocusSvgName();
  if (id == IDC_NICKNAME) OnKillfocusSvgNickname();
}

// Commits first and raises the flag afterwards; a repeated call returns at once.
void CDlgSalvoEditor::OnDestroy() {
  if (m_bDestroyed) return;
  CheckForChangedData();
  m_bDestroyed = true;
}

void CDlgSalvoEditor::closeEvent(QCloseEvent* e) {
  // Before the base class handles the closing, so the edits are read while the window still
  // stands.
  OnDestroy();
  CSCCfgDlg::closeEvent(e);
}

void CDlgSalvoEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize();
}

// Lays the page out from the bottom up: status line, group boxes, then their contents. It also
// runs on resize events that come before InitData has built the grids, and then leaves the
// template's positions alone.
void CDlgSalvoEditor::OnSize() {
  if (!m_pSveGrid || !m_pDstGrid || !m_pSrcGrid || !m_pSveGrid->parentWidget()) return;
  QWidget* add = findControl(IDC_ADD);
  QWidget* del = findControl(IDC_DELETE);
  QWidget* required = findControl(IDC_REQUIRED);
  QWidget* labels[] = {findControl(IDC_ENGNAME_LABEL), findControl(IDC_NICKNAME_LABEL), findControl(IDC_NAME_LABEL),
                       findControl(IDC_NUMBER_LABEL)};
  QWidget* edits[] = {m_edEngName, m_edNickName, m_edName, m_edNumber};
  if (!add || !del || !required) return;
  for (QWidget* w : labels)
    if (!w) return;
  const int W = width(), H = height();
  QRect status = m_pStatus->geometry();
  // QRect's right and bottom are the last pixels inside the rectangle, hence the ones added and
  // subtracted from here on. At a width of 600 the required note ends at pixel 579, leaving 20
  // free.
  status.moveTopLeft(QPoint(dlgsalvoeditor::kMargin, H - dlgsalvoeditor::kMargin - status.height()));
  m_pStatus->setGeometry(status);
  QRect req = required->geometry();
  req.moveBottomRight(QPoint(W - dlgsalvoeditor::kInside - 1, status.bottom()));
  required->setGeometry(req);

  const int boxBottom = status.top() - dlgsalvoeditor::kMargin;
  QRect salvos = m_grpSalvos->geometry();
  salvos.setTop(dlgsalvoeditor::kMargin);
  salvos.setBottom(boxBottom);
  m_grpSalvos->setGeometry(salvos);
  QRect info(salvos.right() + 1 + dlgsalvoeditor::kMargin, dlgsalvoeditor::kMargin, 0, 0);
  info.setRight(W - dlgsalvoeditor::kMargin - 1);
  info.setBottom(boxBottom);
  m_grpInformation->setGeometry(info);

  const int buttonTop = salvos.bottom() - dlgsalvoeditor::kInside - add->height();
  add->move(salvos.left() + dlgsalvoeditor::kMargin, buttonTop);
  del->move(salvos.right() - dlgsalvoeditor::kMargin - del->width(), buttonTop);
  m_lstGroups->setGeometry(
      QRect(QPoint(salvos.left() + dlgsalvoeditor::kInside, salvos.top() + dlgsalvoeditor::InsideTop(*m_grpSalvos)),
            QPoint(salvos.right() - dlgsalvoeditor::kInside, buttonTop - dlgsalvoeditor::kInside)));

  // A label never cuts its own text; the labels share the widest one's width
  // so that the edits stand in one column.
  int labelWidth = 0;
  for (QWidget* w : labels) labelWidth = std::max({labelWidth, w->width(), w->sizeHint().width()});
  // Each line starts 20 below the end of the label above: with labels 20 high and a first line at
  // 30, the next ones stand at 70, 110 and 150.
  int y = info.top() + dlgsalvoeditor::InsideTop(*m_grpInformation);
  for (int i = 0; i < 4; ++i) {
    labels[i]->setGeometry(info.left() + dlgsalvoeditor::kInside, y, labelWidth, labels[i]->height());
    edits[i]->move(labels[i]->geometry().right() + 1 + dlgsalvoeditor::kInside, y);
    y = labels[i]->geometry().bottom() + 1 + dlgsalvoeditor::kInside;
  }
  const int top = labels[0]->geometry().top();
  const int bottom = labels[3]->geometry().bottom();
  int srcW = m_pSrcGrid->GetFullWidth(), dstW = m_pDstGrid->GetFullWidth();
  // On a narrow page the two grids share what is left right of the edits.
  const int room = info.right() - dlgsalvoeditor::kInside - edits[0]->geometry().right() - 2 * dlgsalvoeditor::kMargin;
  // With 200 left and lists wanting 120 each, both get 100; with nothing left the width is 0,
  // never negative.
  if (srcW + dstW > room) srcW = dstW = std::max(room / 2, 0);
  m_pSrcGrid->setGeometry(info.right() - dlgsalvoeditor::kInside - srcW + 1, top, srcW, bottom - top + 1);
  m_pDstGrid->setGeometry(m_pSrcGrid->x() - dlgsalvoeditor::kMargin - dstW, top, dstW, bottom - top + 1);
  // The entry grid takes the rest of the box below the last label, so a taller window shows more
  // entry rows.
  m_pSveGrid->setGeometry(
      QRect(QPoint(info.left() + dlgsalvoeditor::kInside, bottom + 1 + dlgsalvoeditor::kInside),
            QPoint(info.right() - dlgsalvoeditor::kInside, info.bottom() - dlgsalvoeditor::kInside)));
}

// --- hooks -----------------------------------------------------------------------------------

void CDlgSalvoEditor::DoUpdateSvgEngName(p2_salvo_group_data*, const QString&, const QString&) {}
// The three name hooks receive the old text before the new one, and only for a group that had an
// id before the commit.
void CDlgSalvoEditor::DoUpdateSvgNickName(p2_salvo_group_data*, const QString&, const QString&) {}
void CDlgSalvoEditor::DoUpdateSvgName(p2_salvo_group_data*, const QString&, const QString&) {}
// Called from SetSalvoGrpData once the new group is stored, listed and selected.
void CDlgSalvoEditor::DoAddSvg(p2_salvo_group_data*) {}
void CDlgSalvoEditor::DoUpdateSveDesID(p2_com_salvo_entry_data*, const QString&, int, int, const QString&,
                                       const QString&) {}
void CDlgSalvoEditor::DoUpdateSveSrcID(p2_com_salvo_entry_data*, const QString&, SalvoSrcChanges&) {}
// Called when a destination typed or picked in a free row has created an entry; the entry already
// carries its new id.
void CDlgSalvoEditor::DoAddSve(p2_com_salvo_entry_data*, const QString&) {}

}  // namespace VkControl
