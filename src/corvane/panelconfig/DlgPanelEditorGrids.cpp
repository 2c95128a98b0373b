// The two grids below the panel list: the selected panel's properties and
// the settings its panel type calls for.
#include <arpa/inet.h>

#include <cstddef>
#include <cstring>

#include "corvane/controls/CorvaneStrings.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/panelconfig/DlgPanelEditor.h"
#include "corvane/panelconfig/PanelTypeList.h"
#include "platform/Net.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace dlgpaneleditorgrids {

// Horizontal and vertical centring combined, given to both lower grids as the default of their
// cells. The Description value is the one cell here that gets an alignment of its own afterwards.
constexpr short kCellsCentred = vkgrid::kAlignCenter | vkgrid::kAlignVCenter;
constexpr int kGridWidth = 130;
constexpr int kDescriptionHeight = 64;
constexpr short kDescriptionAlign = 2;
constexpr int kDisplayHeadingHeight = 20;
constexpr uint32_t kPanelServer = 37;
constexpr uint32_t kTouchPanel = 38;
// Number of characters a status panel's custom message may have. It has to be handed along with
// the message pointer, because the pointer carries no array size: reading, clearing and writing
// the message all use this same number.
constexpr size_t kMessageChars = 8;
// The id a record holds for "ALL" in its level, source, destination and salvo include lists, where
// 0 means "NONE". A data key or salvo key list has no such choice, so there the value is treated
// as an ordinary id.
constexpr uint16_t kAllIds = 0xFFFF;
// Count of lock priorities, so 0 to 255 are in range. With 255 typed, a refusal is put down to
// another cause; with 256, the message names the lock priority itself.
constexpr uint16_t kLockPriorities = 256;

const char* const kNone = "NONE";
// The lead entries must read exactly as the words the cell checks compare with: kNone for "NONE"
// and the IDS_ALL string for "ALL". If they differed, a picked entry would be looked up as the
// name of a list.
const char* const kNoneAll = "NONE\nALL\n";
const char* const kNoneLead = "NONE\n";
const char* const kAllLead = "ALL\n";
const char* const kInvalidRequestor = "Invalid requestor code value.";
const char* const kInvalidLockPriority = "Invalid lock priority value.";

// Ties a row of the properties grid to a column of the panel grid. The code is kept as the
// parameter of the row's heading cell, and edits are routed by it. Address, Name and Type must
// stay first: their row numbers 0, 1 and 2 equal their column codes, and several methods compare a
// row number directly with kColName or kColType. Description has code 7 but sits in row 4, or in
// row 3 without the IP row.
struct PropertyRow {
  const char* heading;
  int code;
};
// The IP row is only there where the configuration has panel addresses.
constexpr PropertyRow kPropertyRows[] = {
    {"Address", CDlgPanelEditor::kColAddress},
    {"Name", CDlgPanelEditor::kColName},
    {"Type", CDlgPanelEditor::kColType},
    {"IP Address", CDlgPanelEditor::kColIp},
    {"Description", CDlgPanelEditor::kColDescription},
};

// The list layout's rows, in order, with the flag that puts each there.
struct ListRow {
  int code;
  const char* heading;
  uint16_t SysConfig_PanelTypeFieldData::*flag;  // null: always there
};
// A row is shown when its flag equals 1, and the order here is the order on screen. The two rows
// without a flag account for the 2 that BuildPanelSpecificGrid adds to settingsCount, so another
// unconditional row needs that sum changed too.
constexpr ListRow kListRows[] = {
    {CDlgPanelEditor::kRowStatusLevel, "Status Level", &SysConfig_PanelTypeFieldData::statusLevel},
    {CDlgPanelEditor::kRowStatusMethod, "Status Method", &SysConfig_PanelTypeFieldData::statusMethod},
    {CDlgPanelEditor::kRowLevelList, "Level List", &SysConfig_PanelTypeFieldData::levelList},
    {CDlgPanelEditor::kRowDataKeyList, "Data Key List", &SysConfig_PanelTypeFieldData::dataKeyList},
    {CDlgPanelEditor::kRowSalvoKeyList, "Salvo Key List", &SysConfig_PanelTypeFieldData::salvoKeyList},
    {CDlgPanelEditor::kRowSalvoIncList, "Salvo Incl. List", &SysConfig_PanelTypeFieldData::salvoIncList},
    {CDlgPanelEditor::kRowSrcIncList, "Source Incl. List", &SysConfig_PanelTypeFieldData::srcIncList},
    {CDlgPanelEditor::kRowDestIncList, "Dest. Incl. List", &SysConfig_PanelTypeFieldData::destIncList},
    {CDlgPanelEditor::kRowDefaultDest, "Default Dest.", &SysConfig_PanelTypeFieldData::defaultDest},
    {CDlgPanelEditor::kRowRequestor, "Requestor Code", nullptr},
    {CDlgPanelEditor::kRowLockPriority, "Lock Priority", nullptr},
};

// Headings of the status panel layout, indexed by DisplayRow. Both must keep the same order and
// the same four entries, because the row number itself selects the heading, the cell contents and
// the branch in CheckDisplayCell.
constexpr const char* kDisplayRows[] = {"Display Type", "Justification", "Dest/Level/Message", "Level"};
enum DisplayRow { kDisplayTypeRow, kJustificationRow, kDestLevelMessageRow, kLevelRow };
// These values are stored in the record and also added to IDS_DISPLAY_TYPE to find the text. The
// drop list offers kDisplayCustom to kDisplayStatus, that is 1 to 4; for any type outside that
// range, CheckDisplayCell clears the message, level and destination when the third row is edited.
enum DisplayType { kDisplayDefault, kDisplayCustom, kDisplayLevel, kDisplayDest, kDisplayStatus, kDisplayFeature };

QString Str(unsigned id) { return QString::fromUtf8(CorvaneString(id)); }

// Options of a string range, each followed by a newline.
QString StringOptions(unsigned first, unsigned last) {
  QString label;
  // Both ends are included, so the two status methods are asked for as +1 and +2. The entries
  // follow the ids without gaps, which lets a zero-based position in the list be turned into the
  // stored value by adding 1.
  for (unsigned id = first; id <= last; ++id) label += Str(id) + QLatin1Char('\n');
  return label;
}

// Drop-list text of a record array: the leading entries, then the name of
// each record the filter keeps, in array order.
template <class Array, class Filter>
QString ListLabel(const char* leading, const Array& records, Filter keep) {
  QString label = QString::fromLatin1(leading);
  // Array slots can be null. The pointer is tested before the filter runs, so a filter may take
  // its record by reference without a test of its own.
  for (const auto& r : records)
    if (r && keep(*r)) label += RecordFieldText(r->name) + QLatin1Char('\n');
  return label;
}

constexpr auto kAny = [](const auto&) { return true; };

// Text that yields INADDR_NONE becomes 0, so a cell without a usable address compares equal to a
// record whose address bytes are all zero. The broadcast address has the same bit pattern as
// INADDR_NONE and therefore also becomes 0.
uint32_t InetAddrOrZero(const QString& text) {
  const uint32_t value = platform::net::NetworkOrderAddress(corvane::cfgtext::ToAnsi(text.toStdString()));
  return value == INADDR_NONE ? 0 : value;
}

// The id of the list with that name, 0 when none has it.
template <class Record>
uint16_t ListIdByName(CSCCommonCfg& cfg, int (CSCCommonCfg::*byName)(const std::string&, Record*),
                      const std::string& name) {
  // The lookup fills a local record and only its id is kept. The 0 for an unknown name is the same
  // id that "NONE" has, so callers cannot tell the two apart.
  Record found{};
  return (cfg.*byName)(name, &found) ? found.id : uint16_t{0};
}

// The address is the four bytes after the first byte of the block. They are copied out rather than
// read through a cast pointer, since that position need not be aligned for a 32-bit value. The
// byte order is left as stored, which is how InetAddrOrZero's result is compared with it.
uint32_t PanelBlockAddress(const char* block) {
  uint32_t value;
  std::memcpy(&value, block + 1, sizeof value);
  return value;
}

}  // namespace dlgpaneleditorgrids

using namespace dlgpaneleditorgrids;

// --- drop-list texts ---------------------------------------------------------------------

QString CDlgPanelEditor::BuildDstIncListDropdownLabel() {
  return m_pConfig ? ListLabel(kNoneAll, m_pConfig->GetDestIncListsInfo(), kAny) : QString();
}

QString CDlgPanelEditor::BuildSrcIncListDropdownLabel() {
  return m_pConfig ? ListLabel(kNoneAll, m_pConfig->GetSrcIncListsInfo(), kAny) : QString();
}

QString CDlgPanelEditor::BuildSalvoIncListDropdownLabel() {
  return m_pConfig ? ListLabel(kNoneAll, m_pConfig->GetSalvoIncListsInfo(), kAny) : QString();
}

QString CDlgPanelEditor::BuildDataKeyListDropdownLabel(uint32_t panelType) {
  if (!m_pConfig) return QString();
  // Key lists belong to one panel type, so only those made for the given type are offered: for
  // type 38, a list whose panelType is 37 is left out. The salvo key and feature key lists below
  // are filtered in the same way.
  return ListLabel(kNoneLead, m_pConfig->GetDataKeyListsInfo(),
                   [&](const p2_com_data_key_list_data& l) { return static_cast<uint32_t>(l.panelType) == panelType; });
}

QString CDlgPanelEditor::BuildSalvoKeyListDropdownLabel(uint32_t panelType) {
  if (!m_pConfig) return QString();
  return ListLabel(kNoneLead, m_pConfig->GetSalvoKeyListsInfo(),
                   [&](const p2_salvo_key_list_data& l) { return static_cast<uint32_t>(l.panelType) == panelType; });
}

QString CDlgPanelEditor::BuildFeatureKeyListDropdownLabel(uint32_t panelType) {
  if (!m_pConfig) return QString();
  return ListLabel(kNoneLead, m_pConfig->GetFeatKeyListsInfo(),
                   [&](const p2_feature_key_list_data& l) { return l.final32 == panelType; });
}

QString CDlgPanelEditor::BuildLevelListDropdownLabel() {
  return m_pConfig ? ListLabel(kAllLead, m_pConfig->GetLevListsInfo(), kAny) : QString();
}

QString CDlgPanelEditor::BuildDestDropdownLabel() {
  if (!m_pConfig) return QString();
  // This text has no "NONE" entry. The default destination row puts one in front of it, while the
  // displays of a status panel use it as it is.
  QString label;
  for (const auto& d : m_pConfig->GetDestinationsInfo())
    if (d) label += RecordFieldText(d->engName) + QLatin1Char('\n');
  // Re-entries follow the destinations in the same list, so a pick may name either kind. That is
  // why the picked text is resolved with the combined destination and re-entry lookup. Small-scale
  // configurations are offered destinations only.
  if (!IsSmallScale())
    for (const auto& r : m_pConfig->GetReentriesInfo())
      if (r) label += RecordFieldText(r->engName) + QLatin1Char('\n');
  return label;
}

QString CDlgPanelEditor::BuildLevelDropdownLabel() {
  if (!m_pConfig) return QString();
  QString label;
  p2_com_level_data level{};
  // The levels are walked with the configuration's first/next calls, which fill the same local
  // record each time and return 0 at the end. With no levels the label stays empty.
  for (int ok = m_pConfig->Get_First_Level_Data(&level); ok; ok = m_pConfig->Get_Next_Level_Data(&level))
    label += RecordFieldText(level.nickName) + QLatin1Char('\n');
  return label;
}

// --- properties grid ---------------------------------------------------------------------

long CDlgPanelEditor::RowOfCode(const MyCug& grid, int code) const {
  // Searches the codes in the side heading, column -1, because the position of a setting changes
  // with the rows its panel type has. The result is -1 when the code is not in the grid, so it has
  // to be a code known to be there before the result is used as a row.
  for (long row = 0; row < grid.RowCount(); ++row)
    if (grid.GetCellParam(-1, row) == code) return row;
  return -1;
}

void CDlgPanelEditor::BuildPanelPropertiesGrid() {
  if (!m_pConfig || !m_pPropertiesGrid || !m_pPanelGrid || m_pPanelGrid->CurrentRow() < 0) return;
  MyCug& grid = *m_pPropertiesGrid;
  // An empty type text means the selected row holds no panel to show, so the grid is hidden rather
  // than filled with blanks. The next build for a row with a type shows it again.
  if (CurrentTypeText().isEmpty()) {
    grid.hide();
    return;
  }
  grid.show();
  vkgrid::GridCell def;
  def.SetAlignment(kCellsCentred);
  grid.SetGridDefault(def);
  grid.SetRowCount(0);
  grid.SetColCount(1);
  grid.SetDefColWidth(kGridWidth);
  grid.SetColWidth(0, kGridWidth);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(kGridWidth);
  grid.SetTopHeadingHeight(0);
  // The count must match what InitPropertiesGrid writes: all five entries of kPropertyRows, or
  // four when the IP entry is skipped.
  grid.SetRowCount(IsConfigSupportIP() ? 5 : 4);
  InitPropertiesGrid();
  grid.RedrawAll();
}

void CDlgPanelEditor::InitPropertiesGrid() {
  MyCug& grid = *m_pPropertiesGrid;
  const long panelRow = m_pPanelGrid->CurrentRow();
  long row = 0;
  // The row counter advances only for entries that are shown, so skipping the IP entry leaves no
  // gap. Values are copied from the panel grid's current row, not from m_Panel, so this grid
  // repeats what the list displays.
  for (const PropertyRow& p : kPropertyRows) {
    if (p.code == kColIp && !IsConfigSupportIP()) continue;
    grid.QuickSetText(-1, row, QString::fromLatin1(p.heading));
    grid.SetCellParam(-1, row, p.code);
    // The cell is turned into a drop list first and gets its text afterwards. The panel-specific
    // grid is filled in the same order.
    if (p.code == kColType) MakeDropCell(grid, 0, row, BuildPanelDropdownLabel());
    grid.QuickSetText(0, row, m_pPanelGrid->QuickGetText(p.code, panelRow));
    if (p.code == kColDescription) {
      grid.SetRowHeight(row, kDescriptionHeight);
      grid.QuickSetAlignment(0, row, kDescriptionAlign);
    }
    ++row;
  }
  // This has to follow the loop, because it looks for the IP row by its heading text and decides
  // from the current panel type whether an address may be entered.
  if (IsConfigSupportIP()) SetIPAddressReadOnly();
}

void CDlgPanelEditor::SetIPAddressReadOnly() {
  if (!m_pPropertiesGrid || !IsConfigSupportIP()) return;
  long row = -1;
  for (long r = 0; r < m_pPropertiesGrid->RowCount(); ++r)
    if (m_pPropertiesGrid->QuickGetText(-1, r) == QLatin1String("IP Address")) row = r;
  if (row <= 0) return;
  if (IsNetworkPanelType(PanelTypeStringToEnum(CurrentTypeText()))) {
    m_pPropertiesGrid->SetCellReadOnly(0, row, false);
  } else {
    // A panel type without a network address shows an empty, locked cell. Only the grid is changed
    // here; the record is left as it is.
    m_pPropertiesGrid->QuickSetText(0, row, QString());
    m_pPropertiesGrid->SetCellReadOnly(0, row, true);
  }
}

// Copies the value in properties row r to panel-grid row b and returns true only when the list's
// text really changed. Callers use the result to decide whether to apply the cell, so an unchanged
// value causes no store and no report. Nothing is stored here.
bool CDlgPanelEditor::SaveProperties(int r, long b) {
  if (!m_pPropertiesGrid || !m_pPanelGrid || r < 0 || r >= m_pPanelGrid->ColCount() ||
      r >= m_pPropertiesGrid->RowCount() || b < 0 || b >= m_pPanelGrid->RowCount())
    return false;
  QString text = m_pPropertiesGrid->QuickGetText(0, r);
  // The name is cut before it is compared, so typing more characters after a full name is not a
  // change: "STUDIO 12" becomes "STUDIO 1", and if the list shows that already the result is
  // false.
  if (r == kColName) text = text.left(8);
  const int c = static_cast<int>(m_pPropertiesGrid->GetCellParam(-1, r));
  // The heading's code, not the row number, selects the column. For the Description row the two
  // differ.
  if (c < 0 || c >= kPanelColumns || text == m_pPanelGrid->QuickGetText(c, b)) return false;
  m_pPanelGrid->QuickSetText(c, b, text);
  m_pPanelGrid->RedrawCell(c, b);
  if (m_pPropertiesGrid->QuickGetText(-1, r) == QLatin1String("Type")) {
    // The picture and the IP cell follow the new type at once. SetIPAddressReadOnly reads the type
    // from the panel grid, so the text must have been copied there first.
    SelectPanelImage(text);
    SetIPAddressReadOnly();
  }
  return true;
}

// Applies values still waiting in the properties grid to panel row a. It compares with m_Panel, so
// m_Panel must still be the record of that row when this runs.
void CDlgPanelEditor::CheckPropertiesGrid(long a) {
  if (!m_pPropertiesGrid || !m_pConfig || a < 0 || static_cast<long>(m_pConfig->GetPanelsInfo().size()) <= a) return;
  for (long r = 0; r < m_pPropertiesGrid->RowCount(); ++r) {
    const int c = static_cast<int>(m_pPropertiesGrid->GetCellParam(-1, r));
    const QString text = m_pPropertiesGrid->QuickGetText(0, r);
    bool differs = false;
    switch (c) {
      case kColAddress:
        // Each value is compared in the form the record has, a number, a text or address bytes, so
        // a different spelling of the same address does not count as an edit.
        differs = static_cast<uint16_t>(m_pPropertiesGrid->GetCellNumber(0, r)) != m_Panel.id;
        break;
      case kColName:
        differs = text != RecordFieldText(m_Panel.name);
        break;
      case kColDescription:
        differs = text != RecordFieldText(m_Panel.description);
        break;
      case kColIp:
        differs = InetAddrOrZero(text) != PanelBlockAddress(m_Panel.address);
        break;
      default:
        break;
    }
    // Two tests must pass: the value differs from the record, and SaveProperties finds that it
    // differs from the list. The type is left out because it is applied when its drop list reports
    // a choice.
    if (differs && r != kColType && SaveProperties(static_cast<int>(r), a)) CheckPanelGridCellForUpdate(c, a);
  }
}

// Works on the row being left, which is why only oldRow is used. The value goes to the panel list
// first, since CheckPanelGridCellForUpdate is given a cell of that list. A text the list already
// shows goes no further.
void CDlgPanelEditor::OnPropertyCellChange(int, long oldRow, int, long) {
  const long b = m_pPanelGrid ? m_pPanelGrid->CurrentRow() : -1;
  if (oldRow < 0 || b < 0) return;
  if (SaveProperties(static_cast<int>(oldRow), b) && oldRow != kColType)
    CheckPanelGridCellForUpdate(static_cast<int>(m_pPropertiesGrid->GetCellParam(-1, oldRow)), b);
}

void CDlgPanelEditor::OnPropertyEditFinish(int, long row) {
  const long b = m_pPanelGrid ? m_pPanelGrid->CurrentRow() : -1;
  if (row < 0 || b < 0) return;
  if (SaveProperties(static_cast<int>(row), b) && row != kColType)
    CheckPanelGridCellForUpdate(static_cast<int>(m_pPropertiesGrid->GetCellParam(-1, row)), b);
}

platform::LRESULT CDlgPanelEditor::OnPropertyCellTypeNotify(int typeId, int, long row, int msg, intptr_t) {
  const long b = m_pPanelGrid ? m_pPanelGrid->CurrentRow() : -1;
  if (row < 0 || b < 0) return 0;
  // A picked type reaches the model from here, once the drop list reports that the choice is done.
  // The list is redrawn afterwards.
  if (SaveProperties(static_cast<int>(row), b) && typeId == vkgrid::kCellTypeDropList && msg == vkgrid::kDropListDone) {
    CheckPanelGridCellForUpdate(static_cast<int>(m_pPropertiesGrid->GetCellParam(-1, row)), b);
    OnSize(0, 0, 0);
    m_pPanelGrid->RedrawAll();
  }
  return 0;
}

// --- panel-specific grid -----------------------------------------------------------------

void CDlgPanelEditor::BuildPanelSpecificGrid(const QString& typeText) {
  if (!m_pConfig || !m_pSpecificGrid || !m_pPanelGrid) return;
  MyCug& grid = *m_pSpecificGrid;
  if (m_pPanelGrid->CurrentRow() < 0) {
    grid.SetRowCount(0);
    if (m_pPropertiesGrid) m_pPropertiesGrid->SetRowCount(0);
    return;
  }
  QString text = typeText.isEmpty() ? CurrentTypeText() : typeText;
  if (text.isEmpty()) {
    grid.hide();
    return;
  }
  grid.show();
  const uint32_t type = PanelTypeStringToEnum(text);
  SysConfig_PanelTypeFieldData fields{};
  fields.panelType = static_cast<int32_t>(type);
  const bool known = CSCCommonCfg::GetPanelTypeFieldData(&fields) != 0;
  int cols = 1;
  long rows = 0;
  // This type has no settings here: the row count stays 0 and neither layout is built. It is
  // tested before the field data, so it does not need an entry there.
  if (type == kPanelServer) {
    grid.SetTopHeadingHeight(0);
  } else {
    if (!known) return;
    // One column for each display: type 26 has two and type 25 has one. The same number is passed
    // on as the display count.
    cols = type == 26 ? 2 : 1;
    // The settings the type declares plus the requestor code and lock priority, which the list
    // layout shows for every type.
    rows = fields.settingsCount + 2;
  }
  // The old rows go before the columns and defaults change, so the new layout starts from an empty
  // grid.
  grid.SetRowCount(0);
  vkgrid::GridCell def;
  def.SetAlignment(kCellsCentred);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(kGridWidth);
  grid.SetColCount(cols);
  for (int col = 0; col < cols; ++col) grid.SetColWidth(col, kGridWidth);
  grid.SetRowCount(rows);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(kGridWidth);
  if (type == 25 || type == 26) {
    InitGridForStatPanels(cols);
    InitGridDataForStatPanels(cols);
  } else if (type != kPanelServer) {
    InitGridForOtherPanels(fields);
    InitGridDataForOtherPanels(fields);
  }
  grid.RedrawAll();
}

void CDlgPanelEditor::InitGridForOtherPanels(const SysConfig_PanelTypeFieldData& fields) {
  MyCug& grid = *m_pSpecificGrid;
  grid.SetTopHeadingRows(0);
  grid.SetTopHeadingHeight(0);
  const auto type = static_cast<uint32_t>(fields.panelType);
  if (type == 0) return;
  long row = 0;
  for (const ListRow& r : kListRows) {
    if (r.flag && fields.*r.flag != 1) continue;
    // The salvo key row is left out for this type even when its flag is 1, and the rows after it
    // move up.
    if (r.code == kRowSalvoKeyList && type == kTouchPanel) continue;
    // Stops at the rows BuildPanelSpecificGrid has made, so a type with more flags set than its
    // settingsCount allows for cannot write outside the grid.
    if (row >= grid.RowCount()) break;
    grid.QuickSetText(-1, row, QString::fromLatin1(r.heading));
    grid.SetCellParam(-1, row, r.code);
    switch (r.code) {
      case kRowStatusLevel:
        MakeDropCell(grid, 0, row, BuildLevelDropdownLabel());
        break;
      case kRowStatusMethod:
        // The cell parameter is the zero-based position in the list, the stored method is
        // one-based. Method 2 gives position 1, and CheckStatusMethod adds 1 to get 2 again. An
        // unset method 0 gives -1, which comes back as 0 and so is no change.
        MakeDropCell(grid, 0, row, StringOptions(IDS_STATUS_METHOD + 1, IDS_STATUS_METHOD + 2),
                     m_Panel.statusMethod - 1);
        break;
      case kRowLevelList:
        MakeDropCell(grid, 0, row, BuildLevelListDropdownLabel());
        break;
      case kRowDataKeyList:
        MakeDropCell(grid, 0, row, BuildDataKeyListDropdownLabel(type));
        break;
      case kRowSalvoKeyList:
        MakeDropCell(grid, 0, row, BuildSalvoKeyListDropdownLabel(type));
        break;
      case kRowSalvoIncList:
        MakeDropCell(grid, 0, row, BuildSalvoIncListDropdownLabel());
        break;
      case kRowSrcIncList:
        MakeDropCell(grid, 0, row, BuildSrcIncListDropdownLabel());
        break;
      case kRowDestIncList:
        MakeDropCell(grid, 0, row, BuildDstIncListDropdownLabel());
        break;
      case kRowDefaultDest:
        // "NONE" is put in front here because a panel may do without a default destination.
        MakeDropCell(grid, 0, row, QString::fromLatin1(kNoneLead) + BuildDestDropdownLabel());
        break;
      case kRowRequestor:
      case kRowLockPriority:
        // The small-scale variants do not take edits of these: a value typed
        // there would be shown and then dropped.
        grid.QuickSetReadOnly(0, row, IsSmallScale());
        break;
      default:
        grid.QuickSetReadOnly(0, row, false);
        break;
    }
    ++row;
  }
}

void CDlgPanelEditor::InitGridDataForOtherPanels(const SysConfig_PanelTypeFieldData& fields) {
  if (fields.panelType == 0) return;
  MyCug& grid = *m_pSpecificGrid;
  const p2_com_panel_data& p = m_Panel;
  // Turns a stored id into the text of its drop-list entry: 0 is "NONE", 0xFFFF is "ALL" where the
  // list offers it, and any other id shows the name passed in. The name is looked up before the
  // call even when it is then not used.
  auto listText = [](uint16_t id, const std::string& name, bool all) {
    if (all && id == kAllIds) return Str(IDS_ALL);
    return id ? QString::fromStdString(name) : QString::fromLatin1(kNone);
  };
  for (long row = 0; row < grid.RowCount(); ++row) {
    QString text;
    switch (grid.GetCellParam(-1, row)) {
      case kRowStatusLevel:
        // Status level and status method have no "NONE" entry in their drop lists, so an unset
        // value is shown as an empty cell.
        text = p.statusLevel ? LevelNickName(p.statusLevel) : QString();
        break;
      case kRowStatusMethod:
        text = p.statusMethod ? GetMethodName(p.statusMethod) : QString();
        break;
      case kRowLevelList:
        text = listText(p.levelListId, m_pConfig->Config_Get_LevelListName_ByID(p.levelListId), true);
        break;
      case kRowDataKeyList:
        text = listText(p.dataKeyListId, m_pConfig->Config_Get_DataKeyListName_ByID(p.dataKeyListId), false);
        break;
      case kRowSalvoKeyList:
        text = listText(p.salvoKeyListId, m_pConfig->Config_Get_SalvoKeyListName_ByID(p.salvoKeyListId), false);
        break;
      case kRowSalvoIncList:
        text = listText(p.salvoIncListId, m_pConfig->Config_Get_SvIncListName_ByID(p.salvoIncListId), true);
        break;
      case kRowSrcIncList:
        text = listText(p.srcIncListId, m_pConfig->Config_Get_SrcIncListName_ByID(p.srcIncListId), true);
        break;
      case kRowDestIncList:
        text = listText(p.destIncListId, m_pConfig->Config_Get_DestIncListName_ByID(p.destIncListId), true);
        break;
      case kRowDefaultDest:
        text = p.defaultDest ? DestReentryName(p.defaultDest) : QString::fromLatin1(kNone);
        break;
      case kRowRequestor:
        // Written as a number, since it is read back with GetCellNumber. The jump to the next row
        // keeps the text assignment at the end of the loop from overwriting it. Lock priority is
        // handled alike.
        grid.QuickSetNumber(0, row, p.requesterCode);
        continue;
      case kRowLockPriority:
        grid.QuickSetNumber(0, row, p.lockPriority);
        continue;
      default:
        continue;
    }
    grid.QuickSetText(0, row, text);
  }
}

void CDlgPanelEditor::InitGridForStatPanels(int displays) {
  MyCug& grid = *m_pSpecificGrid;
  grid.SetTopHeadingRows(1);
  grid.SetTopHeadingHeight(kDisplayHeadingHeight);
  for (int col = 0; col < displays; ++col) grid.QuickSetText(col, -1, QStringLiteral("Display %1").arg(col + 1));
  // The row number is stored as the heading's code, so the codes 0 to 3 mean something different
  // here than in the list layout. ApplySpecificGridCell passes the row number to CheckDisplayCell
  // for these panels.
  for (long row = 0; row < 4 && row < grid.RowCount(); ++row) {
    grid.QuickSetText(-1, row, QString::fromLatin1(kDisplayRows[row]));
    grid.SetCellParam(-1, row, row);
  }
}

void CDlgPanelEditor::InitGridDataForStatPanels(int displays) {
  MyCug& grid = *m_pSpecificGrid;
  const p2_com_panel_data& p = m_Panel;
  // Needs all four rows; with fewer, no display is filled. Column 0 shows the record's first set
  // of display fields and column 1 the second.
  for (int col = 0; col < displays && grid.RowCount() >= 4; ++col) {
    const int v = col == 0 ? p.displayType1 : p.displayType2;
    const int j = col == 0 ? p.justification1 : p.justification2;
    const uint16_t level = col == 0 ? p.level1 : p.level2;
    const uint16_t dest = col == 0 ? p.dest1 : p.dest2;
    const char* message = col == 0 ? p.customMsg1 : p.customMsg2;
    // As with the status method, the parameter is the stored value less one: type 3 is position 2
    // in the list. An unset type gives -1 and an empty text.
    MakeDropCell(grid, col, kDisplayTypeRow,
                 StringOptions(IDS_DISPLAY_TYPE + kDisplayCustom, IDS_DISPLAY_TYPE + kDisplayStatus), v - 1);
    grid.QuickSetText(col, kDisplayTypeRow, v > 0 ? Str(IDS_DISPLAY_TYPE + static_cast<unsigned>(v)) : QString());
    MakeDropCell(grid, col, kJustificationRow, StringOptions(IDS_JUSTIFICATION + 1, IDS_JUSTIFICATION + 3), j - 1);
    grid.QuickSetText(col, kJustificationRow, j > 0 ? Str(IDS_JUSTIFICATION + static_cast<unsigned>(j)) : QString());
    // The display type decides what the third row edits: a level, a destination or a free message.
    // This is why a stored change of the type has to rebuild the grid.
    if (v == kDisplayLevel) {
      MakeDropCell(grid, col, kDestLevelMessageRow, BuildLevelDropdownLabel());
      grid.QuickSetText(col, kDestLevelMessageRow, level ? LevelNickName(level) : QString());
    } else if (v == kDisplayDest || v == kDisplayStatus) {
      MakeDropCell(grid, col, kDestLevelMessageRow, BuildDestDropdownLabel());
      grid.QuickSetText(col, kDestLevelMessageRow, dest ? DestReentryName(dest) : QString());
    } else {
      grid.QuickSetReadOnly(col, kDestLevelMessageRow, false);
      grid.QuickSetText(col, kDestLevelMessageRow, RecordFieldText(message, kMessageChars));
    }
    // A status display needs a destination and a level at once, so only then is the fourth row
    // open. It uses the same level field that a level display edits in the third row.
    if (v == kDisplayStatus) {
      MakeDropCell(grid, col, kLevelRow, BuildLevelDropdownLabel());
      grid.QuickSetText(col, kLevelRow, level ? LevelNickName(level) : QString());
    } else {
      grid.QuickSetText(col, kLevelRow, QString());
      grid.QuickSetReadOnly(col, kLevelRow, true);
    }
  }
}

void CDlgPanelEditor::CheckSpecificGrid(long) {
  if (!m_pSpecificGrid) return;
  // Applies numbers still waiting in the requestor and lock priority rows. Their codes, 11 and 12,
  // lie outside the 0 to 3 of a status panel's rows, so nothing matches in that layout. The row
  // count is read again on each pass because a refused value rebuilds the grid.
  for (long row = 0; row < m_pSpecificGrid->RowCount(); ++row) {
    const long code = m_pSpecificGrid->GetCellParam(-1, row);
    const auto number = static_cast<uint16_t>(m_pSpecificGrid->GetCellNumber(0, row));
    if ((code == kRowRequestor && number != m_Panel.requesterCode) ||
        (code == kRowLockPriority && number != m_Panel.lockPriority))
      CheckPanelSpecificGridCellForUpdate(0, row);
  }
}

void CDlgPanelEditor::OnGridEditFinish(int col, long row) {
  if (!m_pSpecificGrid || !m_pSpecificGrid->IsValidCell(col, row)) return;
  vkgrid::GridCell cell;
  m_pSpecificGrid->GetCellIndirect(col, row, &cell);
  // Drop-list cells are passed over here; they report a finished choice through
  // OnGridCellTypeNotify, so one pick is not applied twice.
  if (cell.GetCellType() == vkgrid::kCellTypeText) CheckPanelSpecificGridCellForUpdate(col, row);
}

platform::LRESULT CDlgPanelEditor::OnGridCellTypeNotify(int typeId, int col, long row, int msg, intptr_t) {
  if (typeId == vkgrid::kCellTypeDropList && msg == vkgrid::kDropListDone)
    CheckPanelSpecificGridCellForUpdate(col, row);
  return 0;
}

void CDlgPanelEditor::SetPanelGridText(int col, const QString& text) {
  if (!m_pPanelGrid || m_pPanelGrid->CurrentRow() < 0) return;
  m_pPanelGrid->QuickSetText(col, m_pPanelGrid->CurrentRow(), text);
  m_pPanelGrid->RedrawCell(col, m_pPanelGrid->CurrentRow());
}

void CDlgPanelEditor::CheckPanelSpecificGridCellForUpdate(int col, long row) {
  // The count from before the edit is compared with the count after it. One edit may try to store
  // more than once, so the test is whether the number moved, not by how much.
  const int refused = m_nRefused;
  ApplySpecificGridCell(col, row);
  if (m_nRefused == refused || !m_pSpecificGrid || !m_pSpecificGrid->IsValidCell(col, row)) return;
  // The cell is read before the rebuild below, while it still shows the rejected value. A bad
  // number in the edited row is named first; the panel's missing requestor code is given as the
  // cause only when the edited value is not itself at fault.
  const int code = static_cast<int>(m_pSpecificGrid->GetCellParam(-1, row));
  const auto number = static_cast<uint16_t>(m_pSpecificGrid->GetCellNumber(0, row));
  QString why;
  if (code == kRowRequestor && IsUnsetRequestor(number))
    why = QString::fromLatin1(kInvalidRequestor);
  else if (code == kRowLockPriority && number >= kLockPriorities)
    why = QString::fromLatin1(kInvalidLockPriority);
  else if (IsUnsetRequestor(m_Panel.requesterCode))
    why = SetRequestorFirstText();
  if (why.isEmpty()) return;
  // The grid shows the stored record again, and the user learns why.
  BuildPanelSpecificGrid(CurrentTypeText());
  MessageBox(why, QStringLiteral("Warning"), MB_ICONWARNING);
}

void CDlgPanelEditor::ApplySpecificGridCell(int col, long row) {
  if (!m_pConfig || !m_pSpecificGrid || !m_pSpecificGrid->IsValidCell(col, row)) return;
  // Edits are made on a copy. m_Panel takes it over only after Store has accepted it, so after a
  // refusal m_Panel still holds the values the grid can be rebuilt from.
  p2_com_panel_data work = m_Panel;
  const int code = static_cast<int>(m_pSpecificGrid->GetCellParam(-1, row));
  const QString text = m_pSpecificGrid->QuickGetText(col, row);
  const uint32_t type = PanelTypeStringToEnum(CurrentTypeText());
  if (IsSmallScale()) {
    if (CheckSmallScaleListCell(code, text, work) && Store(work)) m_Panel = work;
    return;
  }
  if (type == 25 || type == 26) {
    // The result tells only whether a new display type was stored. Other changes are left in the
    // copy and reach the model through the Store that follows, whatever the result was.
    const bool typeChanged = CheckDisplayCell(col, row, text, work);
    if (Store(work)) {
      m_Panel = work;
      // Must come after m_Panel has been updated, since the rebuild reads the display type from
      // there.
      if (typeChanged) BuildPanelSpecificGrid(CurrentTypeText());
    }
    return;
  }
  CheckListCell(code, text, work);
  // The copy is stored whatever CheckListCell returned; here its result is not needed, because
  // acceptance by the model is what decides.
  if (Store(work)) m_Panel = work;
}

bool CDlgPanelEditor::CheckStatusLevel(const QString& text, p2_com_panel_data& work) {
  p2_com_level_data level{};
  // A nickname the configuration does not know leaves the record unchanged, unlike the lists,
  // where an unknown name counts as "NONE".
  if (!m_pConfig->Config_Get_Level_ByNickName(corvane::cfgtext::ToAnsi(text.toStdString()).c_str(), &level))
    return false;
  if (level.id == work.statusLevel) return false;
  const uint16_t old = work.statusLevel;
  work.statusLevel = level.id;
  if (!Store(work)) return false;
  auto nick = [&](uint16_t id) {
    const QString name = LevelNickName(id);
    return name.isEmpty() ? QStringLiteral("None") : name;
  };
  // The hook runs after the record was accepted and gets both the old and the new value. Its
  // record pointer is the working copy of ApplySpecificGridCell, which ends with that call, so an
  // override must copy what it wants to keep.
  DoUpdateStatusLevID(&work, old, level.id, nick(old), nick(level.id));
  return true;
}

bool CDlgPanelEditor::CheckStatusMethod(long row, p2_com_panel_data& work) {
  // The parameter of the value cell is the picked position, from 0. Position 0 is method 1.
  const int method = static_cast<int>(m_pSpecificGrid->GetCellParam(0, row)) + 1;
  if (method == work.statusMethod) return false;
  const int old = work.statusMethod;
  work.statusMethod = method;
  if (!Store(work)) return false;
  DoUpdateStatusMethod(&work, old, method);
  return true;
}

bool CDlgPanelEditor::CheckDataKeyList(const QString& text, p2_com_panel_data& work) {
  p2_com_data_key_list_data list{};
  const uint16_t id = text == QLatin1String(kNone)                                          ? 0
                      : m_pConfig->Config_Get_DataKeyList_ByName(text.toStdString(), &list) ? list.id
                                                                                            : 0;
  if (id == work.dataKeyListId) return false;
  const uint16_t old = work.dataKeyListId;
  work.dataKeyListId = id;
  if (!Store(work)) return false;
  const QString newName = QString::fromStdString(m_pConfig->Config_Get_DataKeyListName_ByID(id));
  DoUpdateDKList(&work, old, id, QString::fromStdString(m_pConfig->Config_Get_DataKeyListName_ByID(old)), newName);
  // The data key list has a column in the panel list, so the name is repeated there. It is looked
  // up by the new id rather than taken from the cell.
  SetPanelGridText(kColDataKeyList, newName);
  return true;
}

bool CDlgPanelEditor::CheckDefaultDest(const QString& text, p2_com_panel_data& work) {
  const uint16_t id =
      text == QLatin1String(kNone) ? 0 : m_pConfig->Config_Get_DestReentryId_ByEngName(text.toStdString());
  if (id == work.defaultDest) return false;
  const uint16_t old = work.defaultDest;
  work.defaultDest = id;
  if (!Store(work)) return false;
  const QString newName = DestReentryName(id);
  DoUpdateDefDesID(&work, old, id, DestReentryName(old), newName);
  SetPanelGridText(kColDest, newName);
  return true;
}

// Small-scale configurations store four of the settings. The result decides whether
// ApplySpecificGridCell stores the copy and takes it over, so false leaves m_Panel as it was.
bool CDlgPanelEditor::CheckSmallScaleListCell(int code, const QString& text, p2_com_panel_data& work) {
  switch (code) {
    case kRowStatusLevel:
      return CheckStatusLevel(text, work);
    case kRowStatusMethod:
      return CheckStatusMethod(RowOfCode(*m_pSpecificGrid, code), work);
    case kRowDataKeyList:
      return CheckDataKeyList(text, work);
    case kRowDefaultDest:
      return CheckDefaultDest(text, work);
    default:
      return false;  // requestor code and lock priority are not stored here
  }
}

bool CDlgPanelEditor::CheckListCell(int code, const QString& text, p2_com_panel_data& work) {
  using P = p2_com_panel_data;
  using ListHook = void (CDlgPanelEditor::*)(P*, int, int, const QString&, const QString&);
  CSCCommonCfg& cfg = *m_pConfig;
  // A level, key or include list: "ALL" (where offered), "NONE" or a list by
  // its name; stored, reported, and shown in the panel list where it has a
  // column.
  // The record is packed: a field is reached by its offset, not by a pointer.
  auto change = [&](size_t field, bool all, auto byName, std::string (CSCCommonCfg::*nameOf)(uint16_t), ListHook hook,
                    bool newFromCell, int column) {
    // The id stays 0 for "NONE". A name that no list has also ends as 0.
    uint16_t id = 0;
    if (all && text == Str(IDS_ALL))
      id = kAllIds;
    else if (text != QLatin1String(kNone))
      id = ListIdByName(cfg, byName, text.toStdString());
    char* place = reinterpret_cast<char*>(&work) + field;
    uint16_t old;
    // The field has to be a 16-bit id: two bytes are copied out and two back in, and the offset
    // alone does not tell the compiler the type.
    std::memcpy(&old, place, sizeof old);
    if (id == old) return false;
    std::memcpy(place, &id, sizeof id);
    if (!Store(work)) return false;
    // With newFromCell the hook gets the text the user picked, which for "ALL" is that word
    // itself. The salvo key list uses the looked-up name instead, because it is also shown in the
    // panel list.
    const QString newName = newFromCell ? text : QString::fromStdString((cfg.*nameOf)(id));
    (this->*hook)(&work, old, id, QString::fromStdString((cfg.*nameOf)(old)), newName);
    if (column >= 0) SetPanelGridText(column, newName);
    return true;
  };
  switch (code) {
    case kRowStatusLevel:
      return CheckStatusLevel(text, work);
    case kRowStatusMethod:
      return CheckStatusMethod(RowOfCode(*m_pSpecificGrid, code), work);
    case kRowLevelList:
      return change(offsetof(P, levelListId), true, &CSCCommonCfg::Config_Get_LevelList_ByName,
                    &CSCCommonCfg::Config_Get_LevelListName_ByID, &CDlgPanelEditor::DoUpdateLevelList, true, -1);
    case kRowDataKeyList:
      return CheckDataKeyList(text, work);
    case kRowSalvoKeyList:
      return change(offsetof(P, salvoKeyListId), false, &CSCCommonCfg::Config_Get_SalvoKeyList_ByName,
                    &CSCCommonCfg::Config_Get_SalvoKeyListName_ByID, &CDlgPanelEditor::DoUpdateSKList, false,
                    kColSalvoKeyList);
    case kRowSalvoIncList:
      return change(offsetof(P, salvoIncListId), true, &CSCCommonCfg::Config_Get_SvIncList_ByName,
                    &CSCCommonCfg::Config_Get_SvIncListName_ByID, &CDlgPanelEditor::DoUpdateSalvoList, true, -1);
    case kRowSrcIncList:
      return change(offsetof(P, srcIncListId), true, &CSCCommonCfg::Config_Get_SrcIncList_ByName,
                    &CSCCommonCfg::Config_Get_SrcIncListName_ByID, &CDlgPanelEditor::DoUpdateSourceList, true, -1);
    case kRowDestIncList:
      return change(offsetof(P, destIncListId), true, &CSCCommonCfg::Config_Get_DestIncList_ByName,
                    &CSCCommonCfg::Config_Get_DestIncListName_ByID, &CDlgPanelEditor::DoUpdateDestinationList, true,
                    -1);
    case kRowDefaultDest:
      return CheckDefaultDest(text, work);
    case kRowRequestor:
    case kRowLockPriority: {
      // The code came from a row of this grid, so RowOfCode finds it. The number is stored without
      // a range test here; whether it is acceptable is up to Store, and
      // CheckPanelSpecificGridCellForUpdate then words the message.
      const auto value = static_cast<uint16_t>(m_pSpecificGrid->GetCellNumber(0, RowOfCode(*m_pSpecificGrid, code)));
      const uint16_t old = code == kRowRequestor ? work.requesterCode : work.lockPriority;
      if (value == old) return false;
      if (code == kRowRequestor)
        work.requesterCode = value;
      else
        work.lockPriority = value;
      if (!Store(work)) return false;
      // Queued like every other panel field, so that online the controller
      // gets it with its own item.
      if (code == kRowRequestor)
        DoUpdateRequester(&work, old, value);
      else
        DoUpdateLockPriority(&work, old, value);
      return true;
    }
    default:
      return false;
  }
}

// Handles one cell of a status panel, where col 0 and 1 are the first and second display. Type and
// justification are put into the record, stored and then reported. Level, destination and message
// are reported while the record still has the old value and are put in afterwards, so the caller's
// Store is what saves them. True is returned only for a stored change of display type.
bool CDlgPanelEditor::CheckDisplayCell(int col, long row, const QString& text, p2_com_panel_data& work) {
  if (col < 0 || col > 1) return false;
  // The record is packed: its fields are read and written by name only.
  const bool first = col == 0;
  auto displayType = [&] { return first ? work.displayType1 : work.displayType2; };
  auto level = [&] { return first ? work.level1 : work.level2; };
  auto setLevel = [&](uint16_t v) { (first ? work.level1 = v : work.level2 = v); };
  auto dest = [&] { return first ? work.dest1 : work.dest2; };
  auto setDest = [&](uint16_t v) { (first ? work.dest1 = v : work.dest2 = v); };
  char* message = first ? work.customMsg1 : work.customMsg2;
  auto changeLevel = [&] {
    p2_com_level_data found{};
    if (!m_pConfig->Config_Get_Level_ByNickName(corvane::cfgtext::ToAnsi(text.toStdString()).c_str(), &found)) return;
    const uint16_t oldId = level();
    // The same level again ends here, so a cell that was merely left causes no report.
    if (found.id == oldId) return;
    // The hook sees the record with the old level still in it.
    if (Store(work)) {
      const QString oldName = QString::fromStdString(m_pConfig->GetLevelName(oldId));
      if (first)
        DoUpdateDispLev1(&work, oldId, found.id, oldName, text);
      else
        DoUpdateDispLev2(&work, oldId, found.id, oldName, text);
    }
    // Set after the hook has run, whether or not the Store above succeeded. The Store in
    // ApplySpecificGridCell then decides about the record with the new level.
    setLevel(found.id);
  };
  switch (row) {
    case kDisplayTypeRow:
    case kJustificationRow: {
      // Position in the drop list plus 1, the reverse of the value less one that
      // InitGridDataForStatPanels passes in. Justification position 2 is therefore stored as 3.
      const int value = static_cast<int>(m_pSpecificGrid->GetCellParam(col, row)) + 1;
      const bool typeRow = row == kDisplayTypeRow;
      const int old = typeRow ? displayType() : (first ? work.justification1 : work.justification2);
      if (value == old) return false;
      if (typeRow)
        (first ? work.displayType1 = value : work.displayType2 = value);
      else
        (first ? work.justification1 = value : work.justification2 = value);
      if (!Store(work)) return false;
      if (typeRow)
        first ? DoUpdatePanelDisplay1(&work, old, value) : DoUpdatePanelDisplay2(&work, old, value);
      else
        first ? DoUpdateJustify1(&work, old, value) : DoUpdateJustify2(&work, old, value);
      // A new justification returns false although it was stored, because it does not change which
      // cells the grid has to offer.
      return typeRow;
    }
    case kDestLevelMessageRow:
      // The third row is read according to the display type in the record, the same choice that
      // InitGridDataForStatPanels made when it built the cell.
      switch (displayType()) {
        case kDisplayCustom: {
          const QString cut = text.left(kMessageChars);
          // The shortened text goes back into the cell, so the user sees what is kept: "CONTROL
          // ROOM" becomes "CONTROL " with its trailing blank.
          m_pSpecificGrid->QuickSetText(col, row, cut);
          m_pSpecificGrid->RedrawCell(col, row);
          const QString old = RecordFieldText(message, kMessageChars);
          if (cut != old && Store(work)) {
            if (first)
              DoUpdateCustomMsg1(&work, old, cut);
            else
              DoUpdateCustomMsg2(&work, old, cut);
          }
          // Written after the hook, which needs the old text in the record. It also runs for an
          // unchanged message, where it puts the same text back.
          corvane::cfgtext::PutField(message, kMessageChars, cut.toStdString());
          return false;
        }
        case kDisplayLevel:
          changeLevel();
          return false;
        case kDisplayDest:
        case kDisplayStatus: {
          const uint16_t id = m_pConfig->Config_Get_DestReentryId_ByEngName(text.toStdString());
          const uint16_t oldId = dest();
          if (id == oldId) return false;
          if (Store(work)) {
            // The old id may belong to a destination or to a re-entry, so both are tried in turn.
            // "NONE" remains when neither knows it, as with a display that had no destination yet.
            QString oldName = QStringLiteral("NONE");
            p2_com_destination_data d{};
            p2_com_reentry_data r{};
            if (m_pConfig->Config_GetDestData_ById(oldId, &d))
              oldName = RecordFieldText(d.name);
            else if (m_pConfig->Config_GetReentryData_ByDestID(oldId, &r))
              oldName = RecordFieldText(r.engName);
            if (first)
              DoUpdateDispDest1(&work, oldId, id, oldName, text);
            else
              DoUpdateDispDest2(&work, oldId, id, oldName, text);
          }
          setDest(id);
          return false;
        }
        default:
          // The other display types use none of these fields, so all three are cleared for this
          // display. No hook is called; the caller's Store saves the cleared record.
          std::memset(message, 0, kMessageChars);
          setLevel(0);
          setDest(0);
          return false;
      }
    case kLevelRow:
      // The fourth row is open for a status display only, and it edits the level field directly,
      // with the same steps as a level display in the third row.
      changeLevel();
      return false;
    default:
      return false;
  }
}

}  // namespace VkControl
