/*
 * Edits the panels of a configuration in a grid with a row for each panel, two lower grids for the
 * chosen panel's own data and a picture of its model. InitData has to come first: it takes the
 * configuration, which the page does not own, and creates and fills the grids. Moving to another
 * row loads that panel into m_Panel. A finished edit goes through CheckPanelGridCellForUpdate and
 * ApplyPanelGridCell to a handler for the column, which changes a copy of the record, hands it to
 * Store and then calls a DoUpdate hook.
 */
#include "corvane/panelconfig/DlgPanelEditor.h"

#include <arpa/inet.h>

#include <QPushButton>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/controls/TemplateControls.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/panelconfig/DlgSetPanelID.h"
#include "corvane/panelconfig/PanelTypeList.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace dlgpaneleditor {

constexpr int kEditorMargin = 20;
constexpr long kEditorSpareRows = 20;
constexpr short kAlignCentred = vkgrid::kAlignCenter | vkgrid::kAlignVCenter;    // 36
constexpr short kAlignLeftCentred = vkgrid::kAlignLeft | vkgrid::kAlignVCenter;  // 33
constexpr long kMultiLineHeading = 2;
constexpr uint16_t kTypeDropListPanelType = 14;  // the model shown before any panel is chosen
// UpdateType treats these two types apart: they lose their status level and method, while other
// types get defaults for them.
constexpr uint32_t kStatPanel1 = 25;
constexpr uint32_t kStatPanel2 = 26;
constexpr uint32_t kSmallScaleNewType = 29;
constexpr uint32_t kNewType = 9;
// Limits the name given to a new panel: id 123 gives "Panel-123", which is cut to "Panel-12".
constexpr size_t kNameChars = 8;
constexpr size_t kIpOffset = 1;  // the IPv4 address inside an address block

// The table below is read by column number, so its entries must stay in the order of the kCol
// constants. InitPanelGrid replaces a width with 0 where the configuration does not use the
// column.
struct ColumnSpec {
  const char* heading;
  int width;
};
// Column 0's heading is "Panel ID" in the small-scale variants.
constexpr ColumnSpec kEditorColumns[CDlgPanelEditor::kPanelColumns] = {
    {"Address", 50},         {"Name", 80},         {"Type", 100},        {"IP Address", 100}, {"Data Key List", 100},
    {"Salvo Key List", 100}, {"Destination", 100}, {"Description", 200},
};

const char* const kGraphicNotFound = "Panel graphic not found.";
const char* const kNotFoundAddress = "Error getting data for panel address: %1";
const char* const kUnableUpdate = "Unable to update panel data";
const char* const kUnableDeleteOld = "Unable to delete old Panel.";
const char* const kAddressNotNumber = "The panel address \"%1\" is not a decimal number.";
const char* const kInvalidIp = "The IP address %1 is not valid.";
// Filled in two steps: one arg() call puts in the address text, the type name and the panel name,
// and a second puts the panel's number in %4.
const char* const kIpInUse = "The IP address %1 is already in use by the %2 \"%3\" at address %4.";
const char* const kIpInUseAnother = "The IP address is already in use by another panel.";
const char* const kMaxPanels = "Maximum number of panels already configured, unable to add new panel.";
const char* const kNoNewId = "Failed get new Panel ID (Maybe you have added %1 panle items), unable to add panel.";
const char* const kNoDeleteOnline = "Cannot delete panel data in online mode.";
const char* const kDeleteFailed = "Failed to delete this panel data from configuration.";
const char* const kSetRequestorFirst =
    "This panel has no valid requestor code, so none of its changes can be stored. Set a valid Requestor Code "
    "first.";

QString Latin(const char* text) { return QString::fromLatin1(text); }

std::string Ansi(const QString& text) { return corvane::cfgtext::ToAnsi(text.toStdString()); }

// The address starts at an odd offset, so it is copied out rather than read through a cast
// pointer. The bytes keep their stored order, which lets the result be compared directly with a
// network-order address.
uint32_t BlockAddress(const char* block) {
  uint32_t value;
  std::memcpy(&value, block + kIpOffset, sizeof value);
  return value;
}

bool IsStatPanel(uint32_t type) { return type == kStatPanel1 || type == kStatPanel2; }

}  // namespace dlgpaneleditor

using namespace dlgpaneleditor;

CDlgPanelEditor::CDlgPanelEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(410, 330)));
  CDialogEx& d = *this;
  TemplateGridPlaceholder(d, IDC_PANEL_GRID, QStringLiteral("Control Panels"), QRect(7, 100, 396, 110));
  TemplateGridPlaceholder(d, IDC_SPECIFIC_GRID, QStringLiteral("Panel Specific Data"), QRect(7, 220, 190, 100));
  TemplateGridPlaceholder(d, IDC_PROPERTIES_GRID, QStringLiteral("Panel Specific Data"), QRect(210, 220, 190, 100));
  m_PanelDisplay.PlaceOn(d);
  m_btnAdd = vkui::AddButton(d, IDC_ADD_PANEL, QStringLiteral("Add"), QRect(7, 78, 50, 14));
  m_btnDelete = vkui::AddButton(d, IDC_DEL_PANEL, QStringLiteral("Delete"), QRect(64, 78, 50, 14));
  // An id of 0 means that no panel is current; OnPanelGridCellChange tests for it before it saves
  // pending edits.
  std::memset(static_cast<void*>(&m_Panel), 0, sizeof m_Panel);
}

// Deleting a child widget takes it off its parent, so Qt does not delete it a second time. The
// pointers are null if InitData was not given a configuration, and deleting null does nothing.
CDlgPanelEditor::~CDlgPanelEditor() {
  delete m_pPanelGrid;
  delete m_pSpecificGrid;
  delete m_pPropertiesGrid;
}

bool CDlgPanelEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

// Many choices hang on this answer: the type of a new panel, which address block is edited, which
// lists a type change resets, and whether deleting by clearing an address refills the grid.
// Without a configuration it is false.
bool CDlgPanelEditor::IsSmallScale() const {
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

bool CDlgPanelEditor::IsConfigSupportIP() const {
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return v == SC_CONFIGURE_V3 || v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

QString CDlgPanelEditor::GetPanelTypeName(p2_panel_subtype type) {
  return QString::fromStdString(PanelTypeText(static_cast<uint32_t>(type)));
}

// The method names are consecutive string resources, so method 1 is read from IDS_STATUS_METHOD +
// 1. A negative number gives an empty text instead of an id below the block.
QString CDlgPanelEditor::GetMethodName(int method) {
  if (method < 0) return QString();
  return QString::fromUtf8(CorvaneString(IDS_STATUS_METHOD + static_cast<unsigned>(method)));
}

QString CDlgPanelEditor::BuildPanelDropdownLabel() {
  if (!m_pConfig) return QString();
  return QString::fromStdString(PanelTypeLabel(PanelEditorTypeCodes(m_pConfig->GetConfigureVersion())));
}

uint32_t CDlgPanelEditor::PanelTypeStringToEnum(const QString& text) const {
  const auto version = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return PanelTypeFromText(text.toStdString(), PanelEditorLastTypeCode(version));
}

QString CDlgPanelEditor::ModelNameOf(uint32_t type) const {
  return QString::fromStdString(IsSmallScale() ? GetPanelModelNameWithNetwork(type) : GetPanelModelName(type));
}

// Empty when there is no grid or no current row. HandleUseOldInterface takes an empty text as the
// sign to hide the properties grid.
QString CDlgPanelEditor::CurrentTypeText() const {
  if (!m_pPanelGrid || m_pPanelGrid->CurrentRow() < 0) return QString();
  return m_pPanelGrid->QuickGetText(kColType, m_pPanelGrid->CurrentRow());
}

// --- filling -----------------------------------------------------------------------------

void CDlgPanelEditor::InitData(CSCCommonCfg* config) {
  m_pConfig = config;
  if (!m_pConfig) return;
  InitDialogControl();
  // The lower grids are made before the panel grid, because filling the panel grid selects its
  // first row, and that selection builds the lower grids' contents. A later call keeps the grids
  // that already exist.
  if (!m_pSpecificGrid) {
    m_pSpecificGrid = new MyCug;
    m_pSpecificGrid->AttachGrid(this, IDC_SPECIFIC_GRID);
  }
  if (!m_pPropertiesGrid) {
    m_pPropertiesGrid = new MyCug;
    m_pPropertiesGrid->AttachGrid(this, IDC_PROPERTIES_GRID);
  }
  if (!m_pPanelGrid) {
    m_pPanelGrid = new MySourceCug;
    InitPanelGrid();
  }
  // OnSize returns early until the panel and specific grids exist, so resizes before this point
  // place nothing and the layout has to be run here.
  OnSize(0, 0, 0);
  EnableAllSubCtrls(IsCanUpdate(SCCFG_PANEL | SCCFG_MODIFY));
}

// Also called after the last panel has been deleted, to bring back the picture the page started
// with.
void CDlgPanelEditor::InitDialogControl() {
  // The small-scale variants start with no picture: a name no model has.
  const QString model = IsSmallScale() ? QString() : QString::fromStdString(PanelTypeText(kTypeDropListPanelType));
  if (m_PanelDisplay.SetPanelModel(model) == 0)
    MessageBox(Latin(kGraphicNotFound), QStringLiteral("Error"), MB_ICONERROR);
}

void CDlgPanelEditor::InitPanelGrid() {
  MySourceCug& grid = *m_pPanelGrid;
  // Read before the grid is filled, because PopulatePanelGrid sorts by these two members.
  m_pConfig->GetPanelSort(m_nSortColumn, m_nSortOrder);
  grid.AttachGrid(this, IDC_PANEL_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(kAlignCentred);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(100);
  grid.SetColCount(kPanelColumns);
  vkgrid::GridCell descriptionDefault;
  descriptionDefault.SetAlignment(kAlignLeftCentred);
  grid.SetColDefault(kColDescription, descriptionDefault);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(20);
  grid.SetTopHeadingRows(1);
  grid.SetTopHeadingHeight(30);
  // The model's list can hold null entries, so its size is not the number of panels.
  const long panels =
      static_cast<long>(std::count_if(m_pConfig->GetPanelsInfo().begin(), m_pConfig->GetPanelsInfo().end(),
                                      [](const auto& p) { return p != nullptr; }));
  // The spare rows last only while the grid is being set up: with 12 panels it has 32 rows here,
  // and PopulatePanelGrid then cuts it to 12.
  grid.SetRowCount(panels + kEditorSpareRows);
  grid.SetMaxRows(m_pConfig->GetMaxPanelCount());
  grid.SetRowGrowStep(kEditorSpareRows);
  for (int col = 0; col < kPanelColumns; ++col) {
    QString heading = Latin(kEditorColumns[col].heading);
    if (col == kColAddress && IsSmallScale()) heading = QStringLiteral("Panel ID");
    int width = kEditorColumns[col].width;
    // Unused columns are hidden by a width of 0 and not removed, so the kCol numbers stay valid
    // for every configuration.
    if (col == kColIp && !IsConfigSupportIP()) width = 0;
    if (col == kColSalvoKeyList && !m_pConfig->GetUseOldInterface()) width = 0;
    grid.SetColWidth(col, width);
    // Row -1 is the heading row. The leading line break leaves the first of the two heading lines
    // blank.
    grid.QuickSetText(col, -1, QStringLiteral("\n") + heading);
    grid.QuickSetCellTypeEx(col, -1, kMultiLineHeading);
    grid.QuickSetParam(col, -1, col);
  }
  // Only the old interface edits types in this grid. With the new one HandleUseOldInterface makes
  // all its cells read-only.
  if (m_pConfig->GetUseOldInterface())
    for (long row = 0; row < grid.RowCount(); ++row) MakeTypeDropList(grid, kColType, row);
  grid.SetCurrentRowHighlight(1);
  // Leaves no data row current while the grid is filled. The GotoCell(0, 0) at the end is then a
  // change of row, which OnPanelGridCellChange needs in order to load the first panel; a move
  // within the same row is ignored there.
  grid.GotoCell(-1, -1);
  PopulatePanelGrid();
  if (grid.RowCount() > 0) grid.GotoCell(0, 0);
}

void CDlgPanelEditor::MakeTypeDropList(MyCug& grid, int col, long row) {
  MakeDropCell(grid, col, row, BuildPanelDropdownLabel());
}

// The label holds the choices offered. The cell is also made editable, so a read-only setting has
// to be applied after this call to have effect.
void CDlgPanelEditor::MakeDropCell(MyCug& grid, int col, long row, const QString& label, long param) {
  grid.QuickSetCellType(col, row, vkgrid::kCellTypeDropList);
  grid.QuickSetCellTypeEx(col, row, vkgrid::kDropListHideButton);
  grid.QuickSetLabelText(col, row, label);
  grid.QuickSetReadOnly(col, row, false);
  grid.QuickSetParam(col, row, param);
}

void CDlgPanelEditor::PopulatePanelGrid() {
  if (!m_pConfig || !m_pPanelGrid) return;
  MySourceCug& grid = *m_pPanelGrid;
  // Everything is rebuilt from the model: the cells are cleared, the row count is set to the
  // number of panels and the rows are filled in model order. The sort comes last, and after it a
  // row number says nothing about a panel's place in the model.
  grid.ClearAllCells();
  std::vector<const p2_com_panel_data*> panels;
  for (const auto& p : m_pConfig->GetPanelsInfo())
    if (p) panels.push_back(p.get());
  SetPanelRowDynamically(static_cast<int>(panels.size()));
  for (size_t j = 0; j < panels.size(); ++j) UpdateGridRowWithPanelData(static_cast<long>(j), panels[j]);
  grid.SortByColumn(m_nSortColumn, static_cast<long>(panels.size()), m_nSortOrder);
  grid.RedrawAll();
}

void CDlgPanelEditor::SetPanelRowDynamically(int rows) {
  m_pPanelGrid->SetRowCount(rows);
  if (m_pConfig->GetUseOldInterface())
    for (long row = 0; row < rows; ++row) MakeTypeDropList(*m_pPanelGrid, kColType, row);
}

void CDlgPanelEditor::UpdateGridRowWithPanelData(long row, const p2_com_panel_data* rec) {
  if (!rec || !m_pPanelGrid) return;
  MySourceCug& grid = *m_pPanelGrid;
  grid.QuickSetNumber(kColAddress, row, rec->id);
  // The row keeps the panel's address, never a pointer into the model: the
  // panel may go behind the page (an undo in the online-update pane).
  grid.SetCellParam(kColAddress, row, rec->id);
  grid.QuickSetText(kColName, row, RecordFieldText(rec->name));
  grid.QuickSetText(kColType, row, GetPanelTypeName(static_cast<p2_panel_subtype>(rec->panelType)));
  // The IP cell can be edited only for network panel types. For other types it is emptied as well
  // as locked, so no stale address stays behind after a type change.
  if (IsConfigSupportIP()) {
    if (IsNetworkPanelType(static_cast<uint32_t>(rec->panelType))) {
      grid.QuickSetText(kColIp, row, QString::fromLatin1(platform::net::AddressText(BlockAddress(rec->net.address))));
      grid.SetCellReadOnly(kColIp, row, false);
    } else {
      grid.QuickSetText(kColIp, row, QString());
      grid.SetCellReadOnly(kColIp, row, true);
    }
  }
  // An id of 0 means that no list is assigned, so the cell stays empty and no name is looked up.
  grid.QuickSetText(kColDataKeyList, row,
                    rec->dataKeyListId
                        ? QString::fromStdString(m_pConfig->Config_Get_DataKeyListName_ByID(rec->dataKeyListId))
                        : QString());
  grid.QuickSetText(kColSalvoKeyList, row,
                    rec->salvoKeyListId
                        ? QString::fromStdString(m_pConfig->Config_Get_SalvoKeyListName_ByID(rec->salvoKeyListId))
                        : QString());
  grid.QuickSetText(kColDest, row, rec->defaultDest ? DestReentryName(rec->defaultDest) : QString());
  grid.QuickSetText(kColDescription, row, RecordFieldText(rec->description));
  for (int col : {kColDataKeyList, kColSalvoKeyList, kColDest}) grid.SetCellReadOnly(col, row, true);
}

// Searches by the number shown in the address cell, not by its param, and returns -1 if no row has
// it. Callers need it after a sort, when an earlier row number may belong to another panel.
long CDlgPanelEditor::GetGridRowByAddr(uint16_t address) const {
  if (!m_pPanelGrid) return -1;
  for (long row = 0; row < m_pPanelGrid->RowCount(); ++row)
    if (static_cast<uint16_t>(m_pPanelGrid->GetCellNumber(kColAddress, row)) == address) return row;
  return -1;
}

QString CDlgPanelEditor::LevelNickName(uint16_t id) {
  std::string nick;
  m_pConfig->Config_Get_LevelNickName_ByID(id, nick);
  return QString::fromStdString(nick);
}

QString CDlgPanelEditor::DestReentryName(uint16_t id) {
  return QString::fromStdString(m_pConfig->Config_Get_DestReentryName_ById(id));
}

// --- messages ----------------------------------------------------------------------------

bool CDlgPanelEditor::OnCommand(int id) {
  switch (id) {
    case IDC_ADD_PANEL:
      OnBnClickedButtonAddPanel();
      return true;
    case IDC_DEL_PANEL:
      OnBnClickedButtonDelPanel();
      return true;
    default:
      return CSCCfgDlg::OnCommand(id);
  }
}

platform::LRESULT CDlgPanelEditor::OnGridNotify(MyCugNotify& n) {
  // The meaning of the words depends on the code. For edits, word1 and word2 are the column and
  // row; for a cell change they are the old cell and word3 and word4 the new one. For
  // MYCUG_CELLTYPE, word1 is the cell type, followed by column, row, message and parameter.
  const int w1 = static_cast<int>(n.word1);
  const long w2 = static_cast<long>(n.word2);
  switch (n.hdr.idFrom) {
    case IDC_PANEL_GRID:
      switch (n.hdr.code) {
        case MYCUG_CELLCHANGE:
          OnPanelGridCellChange(w1, w2, static_cast<int>(n.word3), static_cast<long>(n.word4));
          return 0;
        case MYCUG_EDITVERIFY:
          return OnGridEditVerify(w1, w2, n.CharCode());
        case MYCUG_EDITFINISH:
          OnPanelGridEditFinish(w1, w2);
          return 0;
        case MYCUG_CELLTYPE:
          return OnPanelGridCellTypeNotify(w1, w2, static_cast<long>(n.word3), static_cast<int>(n.word4), n.word5);
        case MYCUG_THDCLICK:
          OnGridPanelClick(w1, w2);
          return 0;
        default:
          return 0;
      }
    case IDC_PROPERTIES_GRID:
      switch (n.hdr.code) {
        case MYCUG_CELLCHANGE:
          OnPropertyCellChange(w1, w2, static_cast<int>(n.word3), static_cast<long>(n.word4));
          return 0;
        case MYCUG_EDITFINISH:
          OnPropertyEditFinish(w1, w2);
          return 0;
        case MYCUG_CELLTYPE:
          return OnPropertyCellTypeNotify(w1, w2, static_cast<long>(n.word3), static_cast<int>(n.word4), n.word5);
        default:
          return 0;
      }
    case IDC_SPECIFIC_GRID:
      switch (n.hdr.code) {
        case MYCUG_EDITFINISH:
          OnGridEditFinish(w1, w2);
          return 0;
        case MYCUG_CELLTYPE:
          return OnGridCellTypeNotify(w1, w2, static_cast<long>(n.word3), static_cast<int>(n.word4), n.word5);
        default:
          return 0;
      }
    default:
      return 0;
  }
}

void CDlgPanelEditor::OnPanelGridCellChange(int, long oldRow, int, long newRow) {
  // A move within the row (the grid reports one after a sort and when an
  // edit ends) leaves nothing pending and loads nothing: the address cell
  // may still hold text whose edit has not been taken yet, and after Add the
  // lower grids still show the row before the new panel's.
  if (newRow == oldRow || !m_pPanelGrid) return;
  // What is pending belongs to the current record: only its own row has any
  // (a sort reports a move from a row that may be another panel's).
  if (oldRow >= 0 && oldRow < m_pPanelGrid->RowCount() && m_Panel.id != 0 &&
      static_cast<uint16_t>(m_pPanelGrid->GetCellNumber(kColAddress, oldRow)) == m_Panel.id) {
    // Edits still pending in the lower grids are checked now, because loading the new row below
    // overwrites m_Panel, the record they belong to.
    CheckSpecificGrid(oldRow);
    CheckPropertiesGrid(oldRow);
  }
  if (newRow < 0) return;
  const QString address = m_pPanelGrid->QuickGetText(kColAddress, newRow);
  const QString name = m_pPanelGrid->QuickGetText(kColName, newRow);
  const QString type = m_pPanelGrid->QuickGetText(kColType, newRow);
  // UpdateFormData takes the address back out of this text. A row without an address passes an
  // empty text, which makes it fall back on the current row.
  UpdateFormData(address.isEmpty() ? QString() : QStringLiteral("%1 - %2").arg(address, name));
  SelectPanelImage(type);
}

// Loads m_Panel and rebuilds the lower grids. The record is cleared first, so a row without a
// panel does not go on showing the previous one's data.
void CDlgPanelEditor::UpdateFormData(const QString& text) {
  std::memset(static_cast<void*>(&m_Panel), 0, sizeof m_Panel);
  if (!m_pConfig || !m_pPanelGrid) return;
  if (!m_pConfig->GetUseOldInterface()) BuildPanelPropertiesGrid();
  if (text.isEmpty()) {
    const long row = m_pPanelGrid->CurrentRow();
    // The number is read as a signed 16-bit value, and anything not above 0 counts as no panel.
    // The lower grid is then built from the type text alone.
    const int16_t number = row >= 0 ? static_cast<int16_t>(m_pPanelGrid->GetCellNumber(kColAddress, row)) : 0;
    const uint16_t address = number > 0 ? static_cast<uint16_t>(number) : 0;
    if (address != 0 && m_pConfig->Config_Get_PanelData_ByPhysicalId(address, &m_Panel)) {
      UpdateFormData(address);
    } else {
      QString type = CurrentTypeText();
      BuildPanelSpecificGrid(type);
      m_pPanelGrid->RedrawAll();
    }
    return;
  }
  // Removing commas takes out digit grouping: "1,024 - Studio" becomes "1024 - Studio", and the
  // part before " -" gives 1024. Commas in the name go too, which does no harm because the name is
  // not used.
  QString plain = text;
  plain.remove(QLatin1Char(','));
  const auto address = static_cast<uint16_t>(plain.section(QStringLiteral(" -"), 0, 0).trimmed().toInt());
  if (!m_pConfig->Config_Get_PanelData_ByPhysicalId(address, &m_Panel)) {
    MessageBox(Latin(kNotFoundAddress).arg(address));
    return;
  }
  UpdateFormData(address);
  // The rebuilt lower grids may have a different height, and the space left for the panel grid
  // depends on it.
  OnSize(0, 0, 0);
}

void CDlgPanelEditor::UpdateFormData(uint16_t address) {
  MySourceCug& grid = *m_pPanelGrid;
  // Moving to another row makes the grid report a cell change, which can lead back here through
  // the other overload. By then the row is already current, so no further move is made and the
  // nesting ends.
  const long row = GetGridRowByAddr(address);
  const int col = grid.CurrentCol();
  if (col < 0 || row < 0)
    grid.GotoCell(0, 0);
  else if (grid.CurrentRow() != row || grid.CurrentCol() != col)
    grid.GotoCell(col, row);
  grid.RedrawAll();
  QString type = row >= 0 ? grid.QuickGetText(kColType, row) : QString();
  BuildPanelSpecificGrid(type);
  if (!m_pConfig->GetUseOldInterface()) BuildPanelPropertiesGrid();
}

void CDlgPanelEditor::SelectPanelImage(const QString& name) {
  // An empty name leaves the picture that is already shown.
  if (!name.isEmpty()) m_PanelDisplay.SetPanelModel(name);
}

platform::LRESULT CDlgPanelEditor::OnGridEditVerify(int col, long row, int32_t* ch) {
  if (col != kColAddress || !ch || !m_pPanelGrid) return 0;
  // Changing an address stores the panel under the new number and deletes the old one, so it needs
  // the right to delete. In the three variants named below, a row whose address cell reads as
  // negative has no panel yet, and typing there needs the right to add.
  uint32_t kind = SCCFG_DELETE;
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  if ((v == SC_CONFIGURE_V1 || v == SC_CONFIGURE_V2 || v == SC_CONFIGURE_V3) &&
      static_cast<int16_t>(m_pPanelGrid->GetCellNumber(col, row)) < 0)
    kind = SCCFG_ADD;
  const bool allowed = IsCanUpdate(SCCFG_PANEL | kind);
  // A result of 1 refuses the key. Digits and code 127, the delete character, pass, so "7" is
  // taken and "." is not. Pasted text may still hold other characters, and UpdateAddress checks
  // the whole text again.
  const bool digit = (*ch >= '0' && *ch <= '9') || *ch == 127;
  return (!allowed || !digit) ? 1 : 0;
}

void CDlgPanelEditor::OnPanelGridEditFinish(int col, long row) {
  // The type column is left out because its drop-down list reports its own end, and
  // OnPanelGridCellTypeNotify applies the change then. Handling it here too would apply it twice.
  if (col != kColType) CheckPanelGridCellForUpdate(col, row);
}

platform::LRESULT CDlgPanelEditor::OnPanelGridCellTypeNotify(int typeId, int col, long row, int msg, intptr_t param) {
  if (typeId != vkgrid::kCellTypeDropList) return 0;
  // The two messages do different work: the first carries the chosen text and only changes the
  // picture, while the second applies the type that is now in the cell.
  if (msg == vkgrid::kDropListFinal) {
    if (const auto* chosen = reinterpret_cast<const QString*>(param)) SelectPanelImage(*chosen);
  } else if (msg == vkgrid::kDropListDone) {
    CheckPanelGridCellForUpdate(col, row);
  }
  return 0;
}

void CDlgPanelEditor::OnGridPanelClick(int col, long row) {
  if (row != -1 || col < 0 || !m_pConfig || !m_pPanelGrid) return;
  // The order switches between 1 and 2 on each heading click, also when another column is clicked.
  // It is handed to the configuration together with the column, from which InitPanelGrid reads
  // both.
  m_nSortOrder = m_nSortOrder == 1 ? 2 : 1;
  const long panels =
      static_cast<long>(std::count_if(m_pConfig->GetPanelsInfo().begin(), m_pConfig->GetPanelsInfo().end(),
                                      [](const auto& p) { return p != nullptr; }));
  m_pPanelGrid->SortByColumn(col, panels, m_nSortOrder);
  m_pConfig->SetPanelSort(col, m_nSortOrder);
  m_nSortColumn = col;
  m_pPanelGrid->RedrawAll();
}

// --- panel-grid edits --------------------------------------------------------------------

bool CDlgPanelEditor::Store(p2_com_panel_data& work) {
  // A result of 0 from the model is a refusal. The column handlers return nothing, so refusals are
  // counted in m_nRefused, and CheckPanelGridCellForUpdate compares the count before and after an
  // edit.
  if (m_pConfig->Config_Set_PanelData(&work) != 0) return true;
  // Storing the record unchanged again is no edit the user made.
  const p2_com_panel_data* stored = m_pConfig->Config_Get_Panel(work.id);
  if (!stored || std::memcmp(stored, &work, sizeof work) != 0) ++m_nRefused;
  return false;
}

// Both 0 and 0xFFFF stand for a code that is not set. New panels get their own address as the
// code.
bool CDlgPanelEditor::IsUnsetRequestor(uint16_t code) { return code == 0 || code == 0xFFFF; }

void CDlgPanelEditor::ShowRowInProperties(long row) {
  if (!m_pPropertiesGrid || m_pConfig->GetUseOldInterface()) return;
  for (long r = 0; r < m_pPropertiesGrid->RowCount(); ++r) {
    // Each row of the properties grid keeps the number of its panel-grid column in the param of
    // its heading cell. Rows with a number outside the panel grid's columns have no counterpart
    // there and are skipped.
    const auto col = static_cast<int>(m_pPropertiesGrid->GetCellParam(-1, r));
    if (col >= 0 && col < kPanelColumns) m_pPropertiesGrid->QuickSetText(0, r, m_pPanelGrid->QuickGetText(col, row));
  }
  SetIPAddressReadOnly();
  m_pPropertiesGrid->RedrawAll();
}

QString CDlgPanelEditor::SetRequestorFirstText() { return Latin(kSetRequestorFirst); }

void CDlgPanelEditor::CheckPanelGridCellForUpdate(int col, long row) {
  const int refused = m_nRefused;
  ApplyPanelGridCell(col, row);
  // The address column answers its own refusals.
  if (m_nRefused == refused || col == kColAddress || !m_pPanelGrid || row < 0) return;
  // The param is used because the cell texts may hold what the user typed. It gives the address
  // under which the panel is stored.
  const auto address = static_cast<uint16_t>(m_pPanelGrid->GetCellParam(kColAddress, row));
  const p2_com_panel_data* stored = m_pConfig->Config_Get_Panel(address);
  if (!stored || !IsUnsetRequestor(stored->requesterCode)) return;
  // The model refuses every change of a panel without a requestor code:
  // the row shows what is stored again, and the user learns why.
  const p2_com_panel_data shown = *stored;
  UpdateGridRowWithPanelData(row, &shown);
  m_pPanelGrid->RedrawRow(row);
  // The lower grids and the picture belong to the current row, so a refusal in another row must
  // leave them alone.
  if (row == m_pPanelGrid->CurrentRow()) {
    BuildPanelSpecificGrid(CurrentTypeText());
    ShowRowInProperties(row);
    SelectPanelImage(CurrentTypeText());
  }
  // The message comes after the row has been restored, because a message box runs its own event
  // loop and the grids can repaint behind it.
  MessageBox(SetRequestorFirstText(), QStringLiteral("Warning"), MB_ICONWARNING);
}

void CDlgPanelEditor::StoreIfCurrent(long row, const p2_com_panel_data& work) {
  // Keeps m_Panel equal to the current row's record. Changes to other rows must not reach it, or
  // later edits would start from the wrong panel.
  if (m_pPanelGrid && row == m_pPanelGrid->CurrentRow()) m_Panel = work;
}

void CDlgPanelEditor::ApplyPanelGridCell(int col, long row) {
  if (!m_pConfig || !m_pPanelGrid || row < 0) return;
  const long param = m_pPanelGrid->GetCellParam(kColAddress, row);
  // EmptyRow marks a cleared row with -1, and such a row takes no edits until its param is set
  // again.
  if (param == -1) return;
  const uint16_t address = static_cast<int16_t>(param) > 0 ? static_cast<uint16_t>(param) : 0;
  // The handlers change this copy, so a refused edit leaves m_Panel and the model as they were.
  // The current row starts from m_Panel and not from the model, because a row without an address
  // collects its name, type and IP address there until an address is typed.
  p2_com_panel_data work{};
  if (row == m_pPanelGrid->CurrentRow())
    work = m_Panel;
  else
    m_pConfig->Config_Get_PanelData_ByPhysicalId(address, &work);
  switch (col) {
    case kColAddress:
      UpdateAddress(row, address, work);
      break;
    case kColName:
      UpdateTextField(row, address, work, col, work.name, sizeof work.name, &CDlgPanelEditor::DoUpdateName);
      break;
    case kColType:
      UpdateType(row, address, work);
      break;
    case kColIp:
      UpdateIpAddress(row, address, work);
      break;
    case kColDescription:
      UpdateTextField(row, address, work, col, work.description, sizeof work.description,
                      &CDlgPanelEditor::DoUpdateDescription);
      break;
    default:
      break;  // read-only columns
  }
}

// Puts the address into both grids, with 0 shown as an empty cell. The param is left alone, so a
// caller that changes the panel's identity has to set it separately.
void CDlgPanelEditor::ShowAddress(long row, uint16_t address) {
  MySourceCug& grid = *m_pPanelGrid;
  if (address)
    grid.QuickSetNumber(kColAddress, row, address);
  else
    grid.QuickSetText(kColAddress, row, QString());
  grid.RedrawCell(kColAddress, row);
  if (!m_pPropertiesGrid || m_pConfig->GetUseOldInterface() || row != grid.CurrentRow()) return;
  const long addressRow = RowOfCode(*m_pPropertiesGrid, kColAddress);
  if (addressRow < 0) return;
  m_pPropertiesGrid->QuickSetText(0, addressRow, grid.QuickGetText(kColAddress, row));
  m_pPropertiesGrid->RedrawCell(0, addressRow);
}

// The old and new addresses decide what happens: 5 to 7 moves the panel, 5 to an empty cell
// deletes it, and an empty cell to 7 adds one. If both are the same, nothing is stored.
void CDlgPanelEditor::UpdateAddress(long row, uint16_t oldAddress, p2_com_panel_data& work) {
  MySourceCug& grid = *m_pPanelGrid;
  const QString typed = grid.QuickGetText(kColAddress, row);
  QString text = typed;
  text.remove(QLatin1Char(','));
  text = text.trimmed();
  // An address is a decimal number: a text such as "10.0.0.50" is no
  // address, though its first number is one.
  if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); })) {
    ShowAddress(row, oldAddress);
    grid.GotoCell(kColAddress, row);
    MessageBox(Latin(kAddressNotNumber).arg(typed), QStringLiteral("Error"), MB_ICONWARNING);
    return;
  }
  const qulonglong number = text.isEmpty() ? 0 : text.toULongLong();
  const auto newAddress = static_cast<uint16_t>(number);
  // The range is checked on the wide number, because the 16-bit cast wraps: 65541 would become 5
  // and could name another panel.
  if (number > 0xFFFF || !m_pConfig->Config_IsValid_PanelAddress(newAddress)) {
    ShowAddress(row, oldAddress);
    grid.GotoCell(kColAddress, row);
    return;
  }
  if (oldAddress != 0 && newAddress != 0 && oldAddress != newAddress) {
    if (!IsCanUpdate(SCCFG_PANEL | SCCFG_DELETE)) {
      ShowAddress(row, oldAddress);
      return;
    }
    // The panel is stored under its new address before the old one is deleted, so a refused store
    // loses nothing. The param takes the new address only once the old panel is gone.
    work.id = newAddress;
    if (!Store(work)) {
      ShowAddress(row, oldAddress);
      MessageBox(Latin(kUnableUpdate));
      return;
    }
    StoreIfCurrent(row, work);
    ShowAddress(row, newAddress);
    if (!m_pConfig->Config_Delete_Panel(oldAddress))
      MessageBox(Latin(kUnableDeleteOld));
    else
      grid.SetCellParam(kColAddress, row, newAddress);
    return;
  }
  if (oldAddress != 0 && newAddress == 0) {
    if (!IsCanUpdate(SCCFG_PANEL | SCCFG_DELETE)) {
      ShowAddress(row, oldAddress);
      return;
    }
    DeletePanel(oldAddress);
    // The small-scale variants refill the grid, which removes the row. The others keep an empty
    // row in place that can take a new address.
    if (IsSmallScale()) {
      PopulatePanelGrid();
      if (grid.GetLastUsedRow() < 0) {
        std::memset(static_cast<void*>(&m_Panel), 0, sizeof m_Panel);
        UpdateFormData(QString());
      }
    } else {
      EmptyRow(row);
      if (row == grid.CurrentRow()) std::memset(static_cast<void*>(&m_Panel), 0, sizeof m_Panel);
      // EmptyRow has set the param to -1, which ApplyPanelGridCell ignores. With 0 the row counts
      // as one without a panel and can be edited again.
      grid.SetCellParam(kColAddress, row, 0);
    }
    return;
  }
  if (oldAddress == 0 && newAddress != 0) {
    work.id = newAddress;
    // The panel's own address serves as its requestor code. A panel without a valid code would
    // have its later changes refused by the model.
    work.requesterCode = newAddress;
    if (IsSmallScale()) {
      corvane::cfgtext::PutField(work.name, sizeof work.name,
                                 grid.QuickGetText(kColName, row).left(kNameChars).toStdString());
      if (work.panelType == 0) work.panelType = kSmallScaleNewType;
    } else if (work.panelType == 0) {
      work.panelType = kNewType;
    }
    // Only fields that are still 0 get defaults, so a type or status chosen before the address was
    // typed is kept.
    if (work.statusLevel == 0) work.statusLevel = m_pConfig->Config_Get_FirstValidLevelId();
    if (work.statusMethod == 0) work.statusMethod = 1;
    if (const p2_com_panel_data* stored = AddPanel(work)) {
      // The row is filled from the record read back from the model, so it shows what was really
      // stored.
      work = *stored;
      UpdateGridRowWithPanelData(row, stored);
      grid.RedrawRow(row);
      QString model = ModelNameOf(static_cast<uint32_t>(work.panelType));
      BuildPanelSpecificGrid(model);
      StoreIfCurrent(row, work);
      grid.GotoCell(kColAddress, row);
    } else {
      ShowAddress(row, 0);
    }
  }
}

void CDlgPanelEditor::UpdateTextField(long row, uint16_t address, p2_com_panel_data& work, int col, char* field,
                                      size_t width, TextHook hook) {
  MySourceCug& grid = *m_pPanelGrid;
  // The text is cut to the field's width before it is compared, so typing past the end of a full
  // field changes nothing and stores nothing. The field must point into work, because work is the
  // record that is stored.
  const QString text = grid.QuickGetText(col, row).left(static_cast<int>(width));
  grid.QuickSetText(col, row, text);
  grid.RedrawCell(col, row);
  const QString old = RecordFieldText(field, width);
  if (text == old) return;
  if (const QString unheld = UnheldCharacterMessage(text); !unheld.isEmpty()) {
    grid.RefuseEdit(col, row, unheld, old);
    ShowRowInProperties(row);
    return;
  }
  corvane::cfgtext::PutField(field, width, text.toStdString());
  // Without an address there is nothing to store the record under. The change stays in m_Panel if
  // the row is current, and the cursor moves to the address cell, where typing a number adds the
  // panel.
  if (address == 0) {
    StoreIfCurrent(row, work);
    grid.GotoCell(kColAddress, row);
    return;
  }
  if (!Store(work)) return;
  StoreIfCurrent(row, work);
  (this->*hook)(&work, old, text);
}

void CDlgPanelEditor::UpdateType(long row, uint16_t address, p2_com_panel_data& work) {
  MySourceCug& grid = *m_pPanelGrid;
  QString text = grid.QuickGetText(kColType, row);
  const uint32_t newType = PanelTypeStringToEnum(text);
  if (newType == static_cast<uint32_t>(work.panelType)) return;
  const auto oldType = static_cast<p2_panel_subtype>(work.panelType);
  work.panelType = static_cast<int32_t>(newType);
  // The display fields are cleared for every type except the two stat types, which keep them and
  // lose the status level and method instead.
  if (!IsStatPanel(newType)) {
    if (work.statusLevel == 0) work.statusLevel = m_pConfig->Config_Get_FirstValidLevelId();
    if (work.statusMethod == 0) work.statusMethod = 1;
    work.level1 = work.level2 = work.dest1 = work.dest2 = 0;
    work.displayType1 = work.displayType2 = work.justification1 = work.justification2 = 0;
    std::memset(work.customMsg1, 0, sizeof work.customMsg1);
    std::memset(work.customMsg2, 0, sizeof work.customMsg2);
  } else {
    work.statusLevel = 0;
    work.statusMethod = 0;
  }
  if (IsSmallScale()) {
    work.dataKeyListId = work.salvoKeyListId = work.defaultDest = 0;
  } else {
    // An unset level list is written as 0xFFFF here, while the other lists use 0. The small-scale
    // variants leave the level list and the fields on the next line as they are.
    work.levelListId = 0xFFFF;
    work.featureKeyListId = work.salvoIncListId = work.srcIncListId = work.destIncListId = 0;
    work.dataKeyListId = work.salvoKeyListId = work.defaultDest = 0;
  }
  if (address == 0) {
    StoreIfCurrent(row, work);
    grid.GotoCell(kColAddress, row);
    return;
  }
  if (Store(work)) {
    StoreIfCurrent(row, work);
    // The hook runs only after a successful store and is given the type from before the change,
    // which work no longer holds.
    DoUpdatePanelType(&work, oldType, static_cast<p2_panel_subtype>(newType));
    // The list columns follow the reset lists.
    for (int col : {kColDataKeyList, kColSalvoKeyList, kColDest}) grid.QuickSetText(col, row, QString());
  }
  // Both the rows and the height of the lower grid depend on the type, which is why the layout is
  // run again at the end.
  BuildPanelSpecificGrid(text);
  if (IsConfigSupportIP()) {
    if (IsNetworkPanelType(newType)) {
      grid.SetCellReadOnly(kColIp, row, false);
    } else {
      grid.SetCellReadOnly(kColIp, row, true);
      grid.QuickSetText(kColIp, row, QString());
    }
  }
  grid.RedrawAll();
  OnSize(0, 0, 0);
}

// Puts the text back in both grids and leaves the properties grid's cursor on the IP row, ready
// for another try.
void CDlgPanelEditor::RestoreIpText(long row, const QString& text) {
  m_pPanelGrid->QuickSetText(kColIp, row, text);
  m_pPanelGrid->RedrawCell(kColIp, row);
  if (!m_pPropertiesGrid) return;
  const long ipRow = RowOfCode(*m_pPropertiesGrid, kColIp);
  if (ipRow < 0) return;
  m_pPropertiesGrid->QuickSetText(0, ipRow, text);
  m_pPropertiesGrid->RedrawCell(0, ipRow);
  m_pPropertiesGrid->GotoCell(0, ipRow);
}

void CDlgPanelEditor::UpdateIpAddress(long row, uint16_t address, p2_com_panel_data& work) {
  MySourceCug& grid = *m_pPanelGrid;
  // The row's own panel, looked up by its address; a row without one (or
  // whose panel went behind the page) is handled as address 0.
  const p2_com_panel_data* stored = address ? m_pConfig->Config_Get_Panel(address) : nullptr;
  if (!stored) address = 0;
  const QString oldText =
      stored ? QString::fromLatin1(platform::net::AddressText(BlockAddress(stored->net.address))) : QString();
  const QString text = grid.QuickGetText(kColIp, row);
  if (text == oldText) return;
  const std::string narrow = Ansi(text);
  const uint32_t newIp = platform::net::NetworkOrderAddress(narrow);
  QString error;
  p2_com_panel_data* user = nullptr;
  if (newIp == INADDR_NONE) {
    error = Latin(kInvalidIp).arg(text);
  } else if (m_pConfig->IsIPAddressAssignedToAPanel(newIp, &user)) {
    error = user ? Latin(kIpInUse)
                       .arg(text, GetPanelTypeName(static_cast<p2_panel_subtype>(user->panelType)),
                            RecordFieldText(user->name))
                       .arg(user->id)
                 : Latin(kIpInUseAnother);
  }
  if (!error.isEmpty()) {
    RestoreIpText(row, oldText);
    MessageBox(error, QStringLiteral("Error"), MB_ICONWARNING);
    return;
  }
  // A record holds the address in two blocks. The small-scale variants take the old value from
  // work.address and the others from work.net.address; the result is then copied to the second
  // block, so both agree whichever one is read.
  char* edited = IsSmallScale() ? work.address : work.net.address;
  char* other = IsSmallScale() ? work.net.address : work.address;
  // A block whose first byte is not 0 is left unchanged.
  if (edited[0] != 0) return;
  const uint32_t oldIp = BlockAddress(edited);
  if (oldIp == newIp) return;
  std::memset(edited, 0, sizeof work.address);
  std::memcpy(edited + kIpOffset, &newIp, sizeof newIp);
  std::memcpy(other, edited, sizeof work.address);
  if (address == 0) {
    StoreIfCurrent(row, work);
    grid.GotoCell(kColAddress, row);
    return;
  }
  if (!Store(work)) return;
  StoreIfCurrent(row, work);
  DoUpdateIPAddr(&work, oldIp, newIp);
}

// --- adding and deleting -----------------------------------------------------------------

void CDlgPanelEditor::OnBnClickedButtonAddPanel() {
  if (!m_pConfig || !m_pPanelGrid) return;
  MySourceCug& grid = *m_pPanelGrid;
  // The new panel goes below the last used row. If that row does not exist yet, the grid grows by
  // one, but not past the configuration's maximum.
  const long target = grid.GetLastUsedRow() + 1;
  if (target >= grid.RowCount()) {
    if (target >= m_pConfig->GetMaxPanelCount()) {
      MessageBox(Latin(kMaxPanels), QString(), MB_ICONERROR);
      return;
    }
    grid.SetRowCount(target + 1);
    if (m_pConfig->GetUseOldInterface()) MakeTypeDropList(grid, kColType, target);
  }
  uint16_t proposed = 0;
  // This id is only a proposal shown in the dialog. The one used is read back after the user
  // confirms, and cancelling leaves the model unchanged.
  if (!m_pConfig->Config_Get_New_PanelID(proposed)) {
    MessageBox(Latin(kNoNewId).arg(m_pConfig->GetMaxPanelCount()), QStringLiteral("Warning"), MB_ICONWARNING);
    return;
  }
  CDlgSetPanelID dlg;
  dlg.SetNewPanelID(proposed);
  dlg.SetCommConfig(m_pConfig);
  if (dlg.DoModal() != IDOK) return;
  const auto id = static_cast<uint16_t>(dlg.GetNewPanelID());
  p2_com_panel_data rec{};
  rec.id = id;
  rec.requesterCode = id;
  corvane::cfgtext::PutField(rec.name, sizeof rec.name,
                             QStringLiteral("Panel-%1").arg(id).left(kNameChars).toStdString());
  rec.panelType = static_cast<int32_t>(IsSmallScale() ? kSmallScaleNewType : kNewType);
  if (m_pConfig->GetConfigureVersion() == SC_CONFIGURE_V3) {
    // The third variant's model holds the system's netmask and gateway
    // least significant byte first; the panel's blocks are in network order.
    const p2_com_system_parms_data* sys = m_pConfig->GetSystemParamData();
    for (auto [from, to] :
         {std::pair{sys->subnetMask, rec.net.netmask}, std::pair{sys->defaultGateway, rec.net.gateway}}) {
      std::memcpy(to, from, sizeof rec.net.netmask);
      platform::PutBE32(reinterpret_cast<uint8_t*>(to) + kIpOffset,
                        platform::GetLE32(reinterpret_cast<const uint8_t*>(from) + kIpOffset));
    }
  }
  rec.statusLevel = m_pConfig->Config_Get_FirstValidLevelId();
  rec.statusMethod = 1;
  const p2_com_panel_data* stored = AddPanel(rec);
  if (!stored) return;
  // A copy is taken so that the grid calls below, which can send notifications back to this page,
  // do not depend on a pointer into the model.
  const p2_com_panel_data added = *stored;
  UpdateGridRowWithPanelData(target, &added);
  grid.RedrawRow(target);
  // Set before the sort and the final move. The row being left then no longer matches m_Panel.id,
  // so OnPanelGridCellChange does not check the lower grids against the wrong panel.
  m_Panel = added;
  grid.setFocus();
  const long panels =
      static_cast<long>(std::count_if(m_pConfig->GetPanelsInfo().begin(), m_pConfig->GetPanelsInfo().end(),
                                      [](const auto& p) { return p != nullptr; }));
  grid.SortByColumn(m_nSortColumn, panels, m_nSortOrder);
  // The sort may have moved the new row away from target, so it is looked up again by address.
  const long row = GetGridRowByAddr(added.id);
  QString model = ModelNameOf(static_cast<uint32_t>(added.panelType));
  BuildPanelSpecificGrid(model);
  if (!m_pConfig->GetUseOldInterface()) BuildPanelPropertiesGrid();
  OnSize(0, 0, 0);
  grid.GotoCell(0, row);
}

// Returns the model's own record, which the caller must not delete, or null if the configuration
// is full or the store was refused. The hook runs before the record is read back.
p2_com_panel_data* CDlgPanelEditor::AddPanel(p2_com_panel_data& rec) {
  if (!m_pConfig) return nullptr;
  const auto panels = std::count_if(m_pConfig->GetPanelsInfo().begin(), m_pConfig->GetPanelsInfo().end(),
                                    [](const auto& p) { return p != nullptr; });
  if (panels >= m_pConfig->GetMaxPanelCount()) {
    MessageBox(Latin(kMaxPanels), QString(), MB_ICONERROR);
    return nullptr;
  }
  if (!Store(rec)) return nullptr;
  DoAddPanel(&rec);
  return m_pConfig->Config_Get_Panel(rec.id);
}

void CDlgPanelEditor::EmptyRow(long row) {
  for (int col = 0; col < kPanelColumns; ++col) {
    m_pPanelGrid->QuickSetText(col, row, QString());
    // The -1 tells ApplyPanelGridCell that the row has no panel and takes no edits.
    m_pPanelGrid->SetCellParam(col, row, -1);
  }
  m_pPanelGrid->RedrawRow(row);
}

void CDlgPanelEditor::DeletePanel(uint16_t address) {
  if (IsOnlineUpdate()) {
    MessageBox(Latin(kNoDeleteOnline));
    return;
  }
  if (!m_pConfig->Config_Get_Panel(address)) return;
  m_pConfig->Config_Delete_Panel(address);
  // The small-scale variants skip this because UpdateAddress refills their grid after the call.
  if (!IsSmallScale() && m_pPanelGrid->CurrentRow() >= 0) EmptyRow(m_pPanelGrid->CurrentRow());
}

void CDlgPanelEditor::OnBnClickedButtonDelPanel() {
  if (!m_pConfig || !m_pPanelGrid) return;
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(Latin(kNoDeleteOnline));
    return;
  }
  MySourceCug& grid = *m_pPanelGrid;
  const long row = grid.CurrentRow();
  if (row < 0) return;
  const auto address = static_cast<uint16_t>(grid.GetCellNumber(kColAddress, row));
  if (!m_pConfig->Config_Delete_Panel(address)) {
    MessageBox(Latin(kDeleteFailed), QStringLiteral("Warning"), MB_ICONWARNING);
    return;
  }
  // Worked out before the refill, which changes the row count and the last used row.
  const bool onlyOne = row == 0 && grid.GetLastUsedRow() <= 0;
  PopulatePanelGrid();
  if (onlyOne) {
    // With no panel left, the record is cleared, the lower grids are rebuilt for an empty row and
    // the starting picture returns.
    std::memset(static_cast<void*>(&m_Panel), 0, sizeof m_Panel);
    UpdateFormData(QString());
    InitDialogControl();
  }
}

// --- layout ------------------------------------------------------------------------------

void CDlgPanelEditor::HandleUseOldInterface() {
  if (!m_pConfig || !m_pSpecificGrid || !m_pPanelGrid) return;
  const bool old = m_pConfig->GetUseOldInterface() != 0;
  if (old) {
    if (m_pPropertiesGrid) m_pPropertiesGrid->hide();
  } else {
    if (m_pPropertiesGrid) m_pPropertiesGrid->setVisible(!CurrentTypeText().isEmpty());
    // With the new interface the panel grid only displays, and values are edited in the properties
    // grid. The lock covers every cell, including ones that a row update has just made editable.
    for (long row = 0; row < m_pPanelGrid->RowCount(); ++row)
      for (int col = 0; col < kPanelColumns; ++col) m_pPanelGrid->SetCellReadOnly(col, row, true);
  }
  const long salvoRow = RowOfCode(*m_pSpecificGrid, kRowSalvoKeyList);
  // The heading text is compared as well as the row code, so another row that carries the same
  // code keeps its height. A height of 0 hides the row.
  if (salvoRow >= 0 && m_pSpecificGrid->QuickGetText(-1, salvoRow) == QLatin1String("Salvo Key List"))
    m_pSpecificGrid->SetRowHeight(salvoRow, old ? 30 : 0);
}

void CDlgPanelEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize(0, width(), height());
}

void CDlgPanelEditor::OnSize(unsigned, int, int) {
  // Resize events arrive while the page is still being built, before InitData has created the
  // grids, and a grid without a parent is not attached yet.
  if (!m_pPanelGrid || !m_pSpecificGrid || !m_btnAdd || !m_btnDelete || !m_pPanelGrid->parentWidget()) return;
  const int m = kEditorMargin;
  QRect drawing = m_PanelDisplay.geometry();
  drawing = QRect(m, m, std::max(0, width() - 2 * m), drawing.height());
  m_PanelDisplay.setGeometry(drawing);
  // QRect::bottom() is the last row inside the rectangle, hence the + 1. A drawing at y 20 with
  // height 100 has its bottom at 119, and the buttons start at 140.
  m_btnAdd->move(m, drawing.bottom() + 1 + m);
  m_btnDelete->setGeometry(m_btnAdd->geometry().right() + 1 + m, m_btnAdd->y(), m_btnAdd->width(), m_btnAdd->height());
  // Must come before the heights are read, because it may hide the salvo row of the specific grid.
  HandleUseOldInterface();
  // Both lower grids get the height of the taller one and stand on the bottom margin. In a page
  // 600 high with a height of 200 they run from 380 to 580, and the panel grid fills the space
  // from the buttons down to 360.
  int h = m_pSpecificGrid->GetTotalRowsHeight();
  if (m_pPropertiesGrid) h = std::max(h, m_pPropertiesGrid->GetTotalRowsHeight());
  const int bottom = height() - m;
  const int top = bottom - h;
  const int specificWidth = m_pSpecificGrid->GetTotalColsWidth();
  m_pSpecificGrid->setGeometry(m, top, specificWidth, h);
  if (m_pPropertiesGrid)
    m_pPropertiesGrid->setGeometry(m + specificWidth + m, top, m_pPropertiesGrid->GetTotalColsWidth(), h);
  const int gridTop = m_btnAdd->geometry().bottom() + 1 + m;
  // In a low window the lower grids can reach above the buttons, so the height is kept from going
  // below 0.
  m_pPanelGrid->setGeometry(m, gridTop, m_pPanelGrid->GetFullWidth(), std::max(0, top - m - gridTop));
}

// --- hooks -------------------------------------------------------------------------------

void CDlgPanelEditor::DoUpdateName(p2_com_panel_data*, const QString&, const QString&) {}
// The hooks are called after the model has accepted a change, with the old value before the new
// one. Their empty bodies mean that storing a record does not depend on them.
void CDlgPanelEditor::DoUpdatePanelType(p2_com_panel_data*, p2_panel_subtype, p2_panel_subtype) {}
// Both addresses are in network byte order, as in the record's blocks.
void CDlgPanelEditor::DoUpdateIPAddr(p2_com_panel_data*, unsigned long, unsigned long) {}
void CDlgPanelEditor::DoUpdateNetmask(p2_com_panel_data*, unsigned long, unsigned long) {}
void CDlgPanelEditor::DoUpdateGateway(p2_com_panel_data*, unsigned long, unsigned long) {}
void CDlgPanelEditor::DoUpdateRequester(p2_com_panel_data*, int, int) {}
void CDlgPanelEditor::DoUpdateLockPriority(p2_com_panel_data*, uint16_t, uint16_t) {}
void CDlgPanelEditor::DoUpdateDescription(p2_com_panel_data*, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateStatusLevID(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateStatusMethod(p2_com_panel_data*, int, int) {}
void CDlgPanelEditor::DoUpdateLevelList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateSourceList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateDestinationList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateFKList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateSalvoList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateDKList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateSKList(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateDefDesID(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdatePanelDisplay1(p2_com_panel_data*, int, int) {}
void CDlgPanelEditor::DoUpdatePanelDisplay2(p2_com_panel_data*, int, int) {}
void CDlgPanelEditor::DoUpdateJustify1(p2_com_panel_data*, int, int) {}
void CDlgPanelEditor::DoUpdateJustify2(p2_com_panel_data*, int, int) {}
void CDlgPanelEditor::DoUpdateDispDest1(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateDispDest2(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateDispLev1(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateDispLev2(p2_com_panel_data*, int, int, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateCustomMsg1(p2_com_panel_data*, const QString&, const QString&) {}
void CDlgPanelEditor::DoUpdateCustomMsg2(p2_com_panel_data*, const QString&, const QString&) {}
// Called by AddPanel for panels added with the button and for those made by typing an address into
// an empty row.
void CDlgPanelEditor::DoAddPanel(p2_com_panel_data*) {}

}  // namespace VkControl
