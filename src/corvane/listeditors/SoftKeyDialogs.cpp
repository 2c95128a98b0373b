/*
 * Lets the user define, panel by panel, what one soft key stands for: a source for each level, or
 * a single destination. DoModal creates the grids on its first run, lists the panels of the wanted
 * type and loads their stored definitions into m_Records. Choosing a panel fills the grid from
 * m_Records, and StoreShownPanel writes the grid back there. The configuration is only read, so
 * the result is whatever m_Records holds afterwards. The configuration, panel type and key number
 * must be set before DoModal.
 */
#include "corvane/listeditors/SoftKeyDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"

namespace VkControl {

namespace softkeydialogs {

constexpr short kSoftAlignCentred = vkgrid::kAlignCenter | vkgrid::kAlignVCenter;
constexpr int kSoftSideHeading = 90;
constexpr int kSoftNameWidth = 120;

// A grid in its place: as wide as its columns and all rows high, or whole
// rows within the place's height and wider by the vertical scroll bar.
void FitGridToPlace(MyCug& grid, const QRect& place) {
  // Only the place's position and height count. The width follows the columns, so the grid may
  // come out wider or narrower than the placeholder.
  const int all = grid.GetTotalRowsHeight();
  if (all <= place.height()) {
    grid.setGeometry(place.x(), place.y(), grid.GetTotalColsWidth(), all);
    return;
  }
  grid.setGeometry(place.x(), place.y(), grid.GetTotalColsWidth() + grid.verticalScrollBar()->sizeHint().width(),
                   grid.FitHeightToRows(place.height()));
}

void SetUpGrid(MyCug& grid, QWidget* dialog, int placeId) {
  grid.AttachGrid(dialog, placeId);
  // The default cell is edited as a copy, so the change takes effect only once SetGridDefault
  // hands it back.
  vkgrid::GridCell def = grid.GridDefault();
  def.SetAlignment(kSoftAlignCentred);
  grid.SetGridDefault(def);
  grid.SetCurrentRowHighlight(1);
}

}  // namespace softkeydialogs

using namespace softkeydialogs;

// --- the panel combo ---------------------------------------------------------------------------------

void CSoftPanelCombo::AddSorted(const QString& text) {
  // The order is that of text, not of numbers: panels 9, 10 and 101 are listed as 10, 101, 9.
  int at = 0;
  while (at < count() && itemText(at) < text) ++at;
  insertItem(at, text);
}

void CSoftPanelCombo::showPopup() {
  // The hook runs before the list opens, while the combo still names the panel on show. The soft
  // source dialog uses this to store its grid under the right panel before another can be picked
  // from the list.
  if (onDropDown) onDropDown();
  QComboBox::showPopup();
}

// --- the common part ---------------------------------------------------------------------------------

CSoftKeyDlgBase::CSoftKeyDlgBase(unsigned templateId, int labelId, int comboId, int keyLabelId, QWidget* parent)
    : vkui::DialogBase(templateId, parent) {
  vkui::AddLabel(*this, labelId, QStringLiteral("Panel Address:"), QRect(7, 9, 50, 8), vkui::LabelAlign::Left);
  m_ComboPanel = vkui::PlaceAt(*this, new CSoftPanelCombo(this), comboId, QRect(60, 7, 50, 12));
  // Qt emits activated only for a choice made by the user, not for setCurrentIndex, which is why
  // OnInitDialog calls OnSelchangePanel itself.
  connect(m_ComboPanel, qOverload<int>(&QComboBox::activated), this, [this](int) { OnSelchangePanel(); });
  m_KeyNumberLabel = new QLabel(QStringLiteral("Key Number:"), this);
  vkui::SetCtrlId(m_KeyNumberLabel, keyLabelId);
  m_KeyNumberLabel->setAlignment(Qt::AlignCenter);
  m_KeyNumberLabel->setFrameShape(QFrame::Box);
}

// The grid is deleted before the QWidget base destroys its children. A grid that has become a
// child of the dialog leaves the child list at that point, so it is not deleted twice.
CSoftKeyDlgBase::~CSoftKeyDlgBase() { delete m_pAvailableGrid; }

int CSoftKeyDlgBase::DoModal() {
  OnInitDialog();
  return vkui::DialogBase::DoModal();
}

void CSoftKeyDlgBase::OnInitDialog() {
  // The grids come from the derived class, so the base constructor could not create them. They are
  // made once and sized from the configuration set at that time.
  if (!m_pAvailableGrid) CreateGrids();
  m_strKeyNumber = QString::asprintf("Key Number: %d", m_nKeyNumber);
  m_KeyNumberLabel->setText(m_strKeyNumber);
  m_ComboPanel->clear();
  if (m_pConfig) FillPanels();
  if (m_ComboPanel->count() > 0) {
    m_ComboPanel->setCurrentIndex(0);
    OnSelchangePanel();
  }
  m_ComboPanel->setFocus();
}

void CSoftKeyDlgBase::FillPanels() {
  // Ids first: loading a definition must not move what is being walked.
  std::vector<uint16_t> panels;
  for (const auto& panel : m_pConfig->GetPanelsInfo())
    if (panel && static_cast<uint32_t>(panel->panelType) == m_nPanelType) panels.push_back(panel->id);
  // Definitions are loaded for all listed panels at once, because ShowPanel looks only in
  // m_Records. A panel with nothing stored gets no record here; StoreShownPanel may add one later.
  for (uint16_t panel : panels) {
    m_ComboPanel->AddSorted(QString::asprintf("%d", panel));
    LoadStoredRecord(panel);
  }
}

bool CSoftKeyDlgBase::SelectedPanel(uint16_t& panel) const {
  if (m_ComboPanel->currentIndex() < 0) return false;
  // The id is read back from the entry's text, so the entries must stay plain decimal numbers.
  // With nothing selected the function returns false and leaves panel unchanged.
  panel = static_cast<uint16_t>(m_ComboPanel->currentText().toInt());
  return true;
}

void CSoftKeyDlgBase::OnSelchangePanel() {
  uint16_t panel = 0;
  if (SelectedPanel(panel)) ShowPanel(panel);
}

// "None", then sources (destinations) in the configuration's order, then
// reentries under their source (destination) id; the maximum as row count.
void CSoftKeyDlgBase::InitAvailableGrid(int placeId, const char* heading, int width, bool destinations) {
  // The place is read before the grid is attached under the same id, while the lookup still finds
  // the placeholder.
  const QRect place = findControl(placeId)->geometry();
  m_pAvailableGrid = new MyCug;
  MyCug& grid = *m_pAvailableGrid;
  SetUpGrid(grid, this, placeId);
  vkgrid::GridCell def = grid.GridDefault();
  def.SetReadOnly(true);
  grid.SetGridDefault(def);
  grid.SetColCount(1);
  grid.SetSideHeadingWidth(0);
  grid.SetColWidth(0, width);
  grid.QuickSetText(0, -1, QString::fromLatin1(heading));
  const long rows = m_pConfig ? (destinations ? m_pConfig->GetMaxDestCount() : m_pConfig->GetMaxSrcCount()) : 0;
  // At least one row is needed, even without a configuration, because "None" is written to row 0
  // below.
  grid.SetRowCount(std::max(rows, 1L));
  long row = 0;
  // Writes one entry with its id as the cell's parameter, which the soft destination dialog later
  // reads to learn what was picked. Once the grid is full, further entries are ignored.
  auto put = [&](const char(&engName)[8], uint16_t id) {
    if (row >= grid.RowCount()) return;
    grid.QuickSetText(0, row, RecordFieldText(engName));
    grid.QuickSetParam(0, row++, id);
  };
  grid.QuickSetText(0, row, QStringLiteral("None"));
  // Id 0 stands for no source or destination, and the records use the same value for an empty
  // assignment.
  grid.QuickSetParam(0, row++, 0);
  if (m_pConfig) {
    if (destinations) {
      for (const auto& d : m_pConfig->GetDestinationsInfo())
        if (d) put(d->engName, d->id);
    } else {
      for (const auto& s : m_pConfig->GetSourcesInfo())
        if (s) put(s->engName, s->id);
    }
    for (const auto& r : m_pConfig->GetReentriesInfo())
      if (r) put(r->engName, destinations ? r->destId : r->srcId);
  }
  FitGridToPlace(grid, place);
  grid.GotoCell(0, 0);
}

// --- soft source ----------------------------------------------------------------------------------------

CSoftSourceDlg::CSoftSourceDlg(QWidget* parent)
    : CSoftKeyDlgBase(IDD, IDC_PANEL_LABEL, IDC_COMBO_PANEL, IDC_KEY_NUMBER, parent) {
  setWindowTitle(QStringLiteral("Soft Source Definition"));
  setFixedSize(MapDialogSize(QSize(262, 196)));
  vkui::PlaceAt(*this, m_KeyNumberLabel, -1, QRect(120, 7, 80, 12));
  TemplateGridPlaceholder(*this, IDC_DEFINE_GRID, QStringLiteral("Soft Src Key Definition"), QRect(7, 26, 138, 144));
  TemplateGridPlaceholder(*this, IDC_AVAILABLE_GRID, QStringLiteral("Available Sources"), QRect(152, 26, 90, 144));
  vkui::AddButton(*this, IDOK, QStringLiteral("OK"), QRect(150, 176, 50, 14))->setDefault(true);
  vkui::AddButton(*this, IDCANCEL, QStringLiteral("Cancel"), QRect(205, 176, 50, 14));
  m_ComboPanel->onDropDown = [this] { StoreShownPanel(); };
}

CSoftSourceDlg::~CSoftSourceDlg() { delete m_pDefineGrid; }

void CSoftSourceDlg::CreateGrids() {
  InitAvailableGrid(IDC_AVAILABLE_GRID, "Sources", kSoftNameWidth, false);
  const QRect place = findControl(IDC_DEFINE_GRID)->geometry();
  m_pDefineGrid = new MyCug;
  MyCug& grid = *m_pDefineGrid;
  SetUpGrid(grid, this, IDC_DEFINE_GRID);
  grid.SetColCount(1);
  grid.SetSideHeadingWidth(kSoftSideHeading);
  grid.SetColWidth(0, kSoftNameWidth);
  grid.QuickSetText(0, -1, QStringLiteral("Source Name"));
  grid.QuickSetText(-1, -1, QStringLiteral("Level Name"));
  long rows = 0;
  p2_com_level_data level{};
  // The levels are walked twice, first to count them and then to fill the rows. The row limit in
  // the second walk keeps it within the grid should the two differ.
  if (m_pConfig)
    for (int more = m_pConfig->Get_First_Level_Data(&level); more; more = m_pConfig->Get_Next_Level_Data(&level))
      ++rows;
  grid.SetRowCount(rows);
  long row = 0;
  if (m_pConfig)
    for (int more = m_pConfig->Get_First_Level_Data(&level); more && row < rows;
         more = m_pConfig->Get_Next_Level_Data(&level)) {
      grid.QuickSetText(-1, row, RecordFieldText(level.nickName));
      // The level's id travels in the side heading's parameter. ShowPanel and StoreShownPanel
      // match rows to levels through it, so a row's position need not follow from its level id.
      grid.SetCellParam(-1, row++, level.id);
    }
  m_shownNames.assign(static_cast<size_t>(rows), QString());
  FitGridToPlace(grid, place);
}

void CSoftSourceDlg::LoadStoredRecord(uint16_t panel) {
  p2_com_softsource_data stored{};
  if (m_pConfig->Config_Get_SoftSource_ByPanelID_and_Key(panel, m_nKeyNumber, &stored)) m_Records.push_back(stored);
}

// Sets the cell and the remembered name together. OnDefinitionEditFinish restores the remembered
// name when an edit is refused, so names set by code should go through here.
void CSoftSourceDlg::SetDefinitionName(long row, const QString& name) {
  m_pDefineGrid->QuickSetText(0, row, name);
  if (row >= 0 && static_cast<size_t>(row) < m_shownNames.size()) m_shownNames[static_cast<size_t>(row)] = name;
}

void CSoftSourceDlg::ShowPanel(uint16_t panel) {
  MyCug& grid = *m_pDefineGrid;
  // Only the names may go: the loop below relies on the level ids in the side headings still being
  // there.
  grid.ClearAllCells();
  std::fill(m_shownNames.begin(), m_shownNames.end(), QString());
  const auto record = std::find_if(m_Records.begin(), m_Records.end(),
                                   [panel](const p2_com_softsource_data& r) { return r.panelId == panel; });
  if (record != m_Records.end() && m_pConfig) {
    // The level count is capped at the size of the record's source array.
    const int levels = std::min<int>(m_pConfig->GetMaxLevelCount(), static_cast<int>(P2_MAX_LEVELS));
    for (int i = 0; i < levels; ++i)
      for (long row = 0; row < grid.RowCount(); ++row)
        if (grid.GetCellParam(-1, row) == i + 1)
          SetDefinitionName(row, QString::fromStdString(m_pConfig->Config_Get_SrcReentryName_ById(record->source[i])));
  }
  grid.RedrawAll();
  grid.GotoCell(0, 0);
  m_pAvailableGrid->GotoCell(0, 0);
}

// Reads the definition grid back into the record of the panel named by the combo. The combo must
// therefore still name the panel whose names are in the grid.
void CSoftSourceDlg::StoreShownPanel() {
  uint16_t panel = 0;
  if (!m_pConfig || !SelectedPanel(panel)) return;
  MyCug& grid = *m_pDefineGrid;
  auto apply = [&](p2_com_softsource_data& r) {
    for (long row = 0; row < grid.RowCount(); ++row) {
      const long level = grid.GetCellParam(-1, row);
      // Level ids start at 1 and index the array as level - 1, so an id outside 1 to P2_MAX_LEVELS
      // would reach beyond it.
      if (level < 1 || level > static_cast<long>(P2_MAX_LEVELS)) continue;
      const QString text = grid.QuickGetText(0, row);
      r.source[level - 1] = text.isEmpty() ? 0 : m_pConfig->Config_Get_SrcReentryId_ByEngName(text.toStdString());
    }
  };
  // The loop does not stop at the first hit, so should several records share panel and key, they
  // are kept equal.
  bool matched = false;
  for (p2_com_softsource_data& r : m_Records) {
    if (r.panelId != panel || r.key != m_nKeyNumber) continue;
    apply(r);
    matched = true;
  }
  if (matched) return;
  // A zeroed record means levels without a row in the grid have no source. It is added even when
  // all names are empty, unlike in the soft destination dialog.
  p2_com_softsource_data added{};
  added.panelId = panel;
  added.key = m_nKeyNumber;
  apply(added);
  m_Records.push_back(added);
}

void CSoftSourceDlg::OnOK() {
  // The panel on show may have been edited since the combo was last opened, so it is stored here
  // before the dialog closes.
  StoreShownPanel();
  EndDialog(IDOK);
}

void CSoftSourceDlg::OnAvailableDClick(int col, long row) {
  MyCug& define = *m_pDefineGrid;
  if (col < 0 || row < 0 || row >= m_pAvailableGrid->RowCount()) return;
  // The name goes to the definition grid's current row, which then moves down by one, so repeated
  // double-clicks fill one level after another. On the last row the position stays.
  const long target = define.CurrentRow();
  if (target < 0 || target >= define.RowCount()) return;
  QString text = m_pAvailableGrid->QuickGetText(col, row);
  // "None" becomes an empty name, which StoreShownPanel turns into source 0.
  if (text == QLatin1String("None")) text.clear();
  SetDefinitionName(target, text);
  define.RedrawRow(target);
  if (target + 1 < define.RowCount()) define.GotoCell(0, target + 1);
}

// A typed name that names no source or reentry is refused: the cell shows
// the name it had, so the level keeps its source.
void CSoftSourceDlg::OnDefinitionEditFinish(int col, long row) {
  MyCug& grid = *m_pDefineGrid;
  if (col != 0 || row < 0 || static_cast<size_t>(row) >= m_shownNames.size()) return;
  const QString text = grid.QuickGetText(0, row);
  // An empty cell is accepted and clears the level's source. Without a configuration no name can
  // be checked, so any other text is refused.
  if (text.isEmpty() || (m_pConfig && m_pConfig->Config_Get_SrcReentryId_ByEngName(text.toStdString()) != 0)) {
    m_shownNames[static_cast<size_t>(row)] = text;
    return;
  }
  grid.QuickSetText(0, row, m_shownNames[static_cast<size_t>(row)]);
  grid.RedrawRow(row);
}

platform::LRESULT CSoftSourceDlg::OnGridNotify(MyCugNotify& n) {
  // For these two notifications word1 carries the column and word2 the row.
  if (n.hdr.idFrom == IDC_AVAILABLE_GRID && n.hdr.code == MYCUG_DCLICK)
    OnAvailableDClick(static_cast<int>(n.word1), static_cast<long>(n.word2));
  if (n.hdr.idFrom == IDC_DEFINE_GRID && n.hdr.code == MYCUG_EDITFINISH)
    OnDefinitionEditFinish(static_cast<int>(n.word1), static_cast<long>(n.word2));
  return 0;
}

// --- soft destination ------------------------------------------------------------------------------------

CSoftDestDlg::CSoftDestDlg(QWidget* parent)
    : CSoftKeyDlgBase(IDD, IDC_PANEL_LABEL, IDC_COMBO_PANEL, IDC_KEY_NUMBER, parent) {
  setWindowTitle(QStringLiteral("Soft Destination Definition"));
  setFixedSize(MapDialogSize(QSize(130, 196)));
  vkui::PlaceAt(*this, m_KeyNumberLabel, -1, QRect(7, 24, 103, 12));
  TemplateGridPlaceholder(*this, IDC_AVAILABLE_GRID, QStringLiteral("Available Destinations"), QRect(7, 42, 103, 128));
  vkui::AddButton(*this, IDOK, QStringLiteral("OK"), QRect(7, 176, 50, 14))->setDefault(true);
  vkui::AddButton(*this, IDCANCEL, QStringLiteral("Cancel"), QRect(62, 176, 50, 14));
}

CSoftDestDlg::~CSoftDestDlg() = default;

void CSoftDestDlg::CreateGrids() { InitAvailableGrid(IDC_AVAILABLE_GRID, "Destinations", 130, true); }

void CSoftDestDlg::LoadStoredRecord(uint16_t panel) {
  p2_softdest_data stored{};
  if (m_pConfig->Config_Get_SoftDest_ByPanelID_and_Key(panel, m_nKeyNumber, &stored)) m_Records.push_back(stored);
}

void CSoftDestDlg::ShowPanel(uint16_t panel) {
  MyCug& grid = *m_pAvailableGrid;
  // Row 0, "None", is the fallback when the panel has no record or its destination is not in the
  // list.
  long target = 0;
  const auto record = std::find_if(m_Records.begin(), m_Records.end(),
                                   [panel](const p2_softdest_data& r) { return r.panelId == panel; });
  if (record != m_Records.end())
    for (long row = 0; row < grid.RowCount(); ++row)
      if (!grid.QuickGetText(0, row).isEmpty() && grid.GetCellParam(0, row) == record->destId) {
        target = row;
        break;
      }
  grid.GotoCell(0, target);
}

// The grid's current row is itself the choice here; there is no separate definition grid. It is
// stored under the panel the combo names.
void CSoftDestDlg::StoreShownPanel() {
  uint16_t panel = 0;
  if (!SelectedPanel(panel)) return;
  MyCug& grid = *m_pAvailableGrid;
  const long row = grid.CurrentRow();
  // Empty rows carry no destination.
  const bool named = row >= 0 && row < grid.RowCount() && !grid.QuickGetText(0, row).isEmpty();
  // "None", an unused row, no current row and a negative parameter all come out as 0.
  const auto dest = static_cast<uint16_t>(named ? std::max(grid.GetCellParam(0, row), 0L) : 0);
  bool matched = false;
  for (p2_softdest_data& r : m_Records) {
    if (r.panelId != panel || r.key != m_nKeyNumber) continue;
    r.destId = dest;
    matched = true;
  }
  // An existing record is set to 0 rather than removed, but a panel without one gets no record for
  // "None", so merely looking at a panel adds nothing.
  if (matched || dest == 0) return;
  p2_softdest_data added{};
  added.panelId = panel;
  added.key = m_nKeyNumber;
  added.destId = dest;
  m_Records.push_back(added);
}

platform::LRESULT CSoftDestDlg::OnGridNotify(MyCugNotify& n) {
  // Going to the combo takes the focus from the grid, so the choice is stored while the combo
  // still names the panel it was made for.
  if (n.hdr.idFrom == IDC_AVAILABLE_GRID && n.hdr.code == MYCUG_KILLFOCUS) StoreShownPanel();
  return 0;
}

}  // namespace VkControl
