/*
 * Shows and edits the sources or the destinations of a configuration as one grid: a template holds
 * the shared behaviour, and two sets of trait functions join it to the model's calls for either
 * kind. InitData binds the configuration and fills the grid; from then on a row is read back into
 * a record, changed, stored in the model and redrawn, and the change is reported after the store.
 * The heading cell of a level column holds the level id and the number cell of a row holds the
 * record id, so code finds records and levels through those parameters and not by position. Grid
 * notifications, menu commands and keys lead to the same command methods. The configuration must
 * outlive the page, which keeps a plain pointer to it.
 */
#include "corvane/editors/RecordGridEditor.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <exception>

#include "corvane/controls/NameHelpers.h"
#include "corvane/controls/RecordEditorFields.h"
#include "corvane/editors/DlgAddItemRange.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Settings.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

// --- the two record kinds ------------------------------------------------------------------

template <>
uint16_t* SourceGridTraits::Values(p2_com_source_data& r) {
  // The array has one slot per level and is indexed by level id minus 1: the value for level 3 is
  // in slot 2. Shared code must check the id against 1 to P2_MAX_LEVELS before it indexes.
  return r.input;
}
template <>
size_t SourceGridTraits::Count(CSCCommonCfg& c) {
  return c.GetSourcesInfo().size();
}
template <>
const p2_com_source_data* SourceGridTraits::At(CSCCommonCfg& c, size_t i) {
  // The pointer can be null for an entry that holds no record, so the loops that fill the grid
  // test it and move to the next row only for a real one.
  return c.GetSourcesInfo()[i].get();
}
template <>
p2_com_source_data* SourceGridTraits::Get(CSCCommonCfg& c, uint16_t id) {
  return c.Config_Get_Source(id);
}
template <>
int SourceGridTraits::GetById(CSCCommonCfg& c, uint16_t id, Record* out) {
  // Fills the caller's copy, which can be edited freely without touching the model until Set is
  // called. A result of zero is read as "no such record" by the callers.
  return c.Config_GetSrcData_ById(id, out);
}
template <>
int SourceGridTraits::Set(CSCCommonCfg& c, Record* r) {
  return c.Config_Set_SrcData(r);
}
template <>
int SourceGridTraits::Delete(CSCCommonCfg& c, uint16_t id) {
  return c.Config_Delete_Source(id);
}
template <>
int SourceGridTraits::NewId(CSCCommonCfg& c, uint16_t& id) {
  return c.Config_Get_NewSrcID(id);
}
template <>
int SourceGridTraits::NewNumber(CSCCommonCfg& c, uint16_t& n) {
  return c.Config_Get_NewSrcNumber(n);
}
template <>
int SourceGridTraits::ValidEngName(CSCCommonCfg& c, const std::string& s, uint16_t id) {
  return c.Config_IsValidSourceEngName(s, id);
}
template <>
int SourceGridTraits::ValidNickName(CSCCommonCfg& c, const std::string& s, uint16_t id) {
  return c.Config_IsValidSourceNickName(s, id);
}
template <>
int SourceGridTraits::ValidName(CSCCommonCfg& c, const std::string& s, uint16_t id) {
  return c.Config_IsValidSourceName(s, id);
}
template <>
int SourceGridTraits::ValidNumber(CSCCommonCfg& c, int number, uint16_t id, std::string& why) {
  // The reason for a refusal comes back in the string. OnGridEditFinish supplies its own text when
  // the string stays empty.
  return c.Config_IsValidSourceNumber(number, id, why);
}
template <>
int SourceGridTraits::MaxCount(const CSCCommonCfg& c) {
  // Becomes the grid's row limit in InitGrid, so the page cannot grow past what the configuration
  // allows.
  return c.GetMaxSrcCount();
}

template <>
uint16_t* DestinationGridTraits::Values(p2_com_destination_data& r) {
  // The destination set answers the same questions from the destination calls. Its slots hold
  // outputs where the source set holds inputs, which is why the shared code branches on T::kSource
  // wherever the two have different rules.
  return r.output;
}
template <>
size_t DestinationGridTraits::Count(CSCCommonCfg& c) {
  return c.GetDestinationsInfo().size();
}
template <>
const p2_com_destination_data* DestinationGridTraits::At(CSCCommonCfg& c, size_t i) {
  return c.GetDestinationsInfo()[i].get();
}
template <>
p2_com_destination_data* DestinationGridTraits::Get(CSCCommonCfg& c, uint16_t id) {
  return c.Config_Get_Destination(id);
}
template <>
int DestinationGridTraits::GetById(CSCCommonCfg& c, uint16_t id, Record* out) {
  return c.Config_GetDestData_ById(id, out);
}
template <>
int DestinationGridTraits::Set(CSCCommonCfg& c, Record* r) {
  return c.Config_Set_DestData(r);
}
template <>
int DestinationGridTraits::Delete(CSCCommonCfg& c, uint16_t id) {
  return c.Config_Delete_Destination(id);
}
template <>
int DestinationGridTraits::NewId(CSCCommonCfg& c, uint16_t& id) {
  return c.Config_Get_NewDestID(id);
}
template <>
int DestinationGridTraits::NewNumber(CSCCommonCfg& c, uint16_t& n) {
  return c.Config_Get_NewDestNumber(n);
}
template <>
int DestinationGridTraits::ValidEngName(CSCCommonCfg& c, const std::string& s, uint16_t id) {
  return c.Config_IsValidDestEngName(s, id);
}
template <>
int DestinationGridTraits::ValidNickName(CSCCommonCfg& c, const std::string& s, uint16_t id) {
  return c.Config_IsValidDestNickName(s, id);
}
template <>
int DestinationGridTraits::ValidName(CSCCommonCfg& c, const std::string& s, uint16_t id) {
  return c.Config_IsValidDestName(s, id);
}
template <>
int DestinationGridTraits::ValidNumber(CSCCommonCfg& c, int number, uint16_t id, std::string& why) {
  return c.Config_IsValidDestNumber(number, id, why);
}
template <>
int DestinationGridTraits::MaxCount(const CSCCommonCfg& c) {
  return c.GetMaxDestCount();
}

namespace recordgrid {

// Serves twice in InitGrid: as the blank rows below the records, and as the step by which the grid
// grows. With 45 records the grid starts with 65 rows.
constexpr long kSpareRows = 20;

// Background of a level value that does not fit its level, for example one stored before the level
// was made smaller.
constexpr COLORREF kRose = RGB(255, 86, 136);
constexpr COLORREF kGreyText = RGB(144, 144, 144);
constexpr COLORREF kBlackText = RGB(0, 0, 0);

// Used by copy and cut, which work on one rectangle. Delete and paste do not ask this: they start
// from the first selected block.
const QString kOneBlock = QStringLiteral("The selected area must be one contiguous block.\n");
const QString kBadName = QStringLiteral("The name in this field is too long or is a duplicate.");

// The size is deduced from the array, so a field cannot be read with another field's length, and
// passing a plain pointer does not compile.
template <size_t N>
QString FieldText(const char (&field)[N]) {
  return QString::fromStdString(CStringFromCharBuf(field, N));
}

// The same text as a std::string, the form the model's name checks and IncrementName take.
template <size_t N>
std::string FieldString(const char (&field)[N]) {
  return CStringFromCharBuf(field, N);
}

// Writes within the field's own size. Code that reports a new name reads it back from the field
// afterwards, so that the report carries what the record holds and not what was typed.
template <size_t N>
void PutText(char (&field)[N], const std::string& utf8) {
  corvane::cfgtext::PutField(field, N, utf8);
}

// Joins the page's profile key and an entry name: the key "Main" with " - DefaultSelLev" gives
// "Main - DefaultSelLev". The destructor and SelectDefaultCell must build the same string, or the
// saved cell is not found again.
std::string ProfileEntry(const QString& prefix, const char* entry) { return prefix.toStdString() + entry; }

bool IsBreak(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

}  // namespace recordgrid

using namespace recordgrid;

// --- construction ----------------------------------------------------------------------------

template <class T>
CDlgRecordGridEditor<T>::CDlgRecordGridEditor(QWidget* parent, const QString& placeholder, const QString& title)
    : CSCCfgDlg(T::kTemplate, parent) {
  // An embedded page (child style) when it has a parent.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(T::kPageWidth, T::kPageHeight)));
  // The label reserves the grid's place, and AttachGrid later finds it by its id. It leaves 7
  // units free left, right and below: the height is the page less 35, which is the top of 28 plus
  // the 7 below.
  vkui::AddLabel(*this, IDC_GRID, placeholder, QRect(7, 28, T::kPageWidth - 14, T::kPageHeight - 35))
      ->setFrameStyle(QFrame::Box | QFrame::Plain);
  m_Title.setParent(this);
  m_Title.setText(title);
  m_Title.setAlignment(Qt::AlignCenter);
  vkui::PlaceAt(*this, &m_Title, -1, QRect((T::kPageWidth - 150) / 2, 7, 150, 16));
  // The title was placed with the id -1 and gets its real one here, before OnInitDialog styles it.
  // The grid does not exist yet; InitData makes it.
  DoDataExchange();
  OnInitDialog();
}

template <class T>
CDlgRecordGridEditor<T>::~CDlgRecordGridEditor() {
  // The current cell is read from the grid, so this must come before the grid is deleted. Nothing
  // is saved without a profile key or a current cell.
  if (m_pGrid && !m_strProfileKey.isEmpty() && m_pGrid->CurrentCol() >= 0 && m_pGrid->CurrentRow() >= 0) {
    // An exception that leaves a destructor ends the program, so a failure to read the row or
    // write the settings is only logged.
    try {
      Record record{};
      GetRecordFromGridRow(m_pGrid->CurrentRow(), &record);
      m_nDefaultId = record.id;
      // The level id is saved in place of the column index, because columns follow the level
      // numbers and can stand elsewhere the next time. A cell in the number or name columns saves
      // 0.
      m_nDefaultLevId = ColumnLevelId(m_pGrid->CurrentCol());
      const char* section = T::kSource ? "SrcEditor" : "DesEditor";
      platform::settings::SetInt(
          section, ProfileEntry(m_strProfileKey, T::kSource ? " - DefaultSelSrc" : " - DefaultSelDes"), m_nDefaultId);
      platform::settings::SetInt(section, ProfileEntry(m_strProfileKey, " - DefaultSelLev"), m_nDefaultLevId);
    } catch (const std::exception& e) {
      qWarning("%s editor: the current cell was not saved: %s", T::kSource ? "source" : "destination", e.what());
    }
  }
  // Clearing the pointer matters as much as the delete: the handlers test it to learn whether
  // there is a grid.
  delete m_pGrid;
  m_pGrid = nullptr;
}

template <class T>
void CDlgRecordGridEditor<T>::DoDataExchange() {
  vkui::SetCtrlId(&m_Title, IDC_TITLE);
}

template <class T>
void CDlgRecordGridEditor<T>::OnInitDialog() {
  m_Title.PreSubclassWindow();
  m_Title.SetBold(true, true);
  m_Title.SetFont(QString(), 12, true);
}

template <class T>
QString CDlgRecordGridEditor<T>::Kind() const {
  return T::kSource ? QStringLiteral("source") : QStringLiteral("destination");
}

// --- binding and set-up ----------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::InitData(CSCCommonCfg* config) {
  // The first call decides for the life of the page; later calls change nothing. The configuration
  // is set before InitGrid, which returns at once without one, and the layout runs last because it
  // asks the finished grid for its height.
  if (m_pGrid) return;  // bound once
  m_pConfig = config;
  m_pGrid = new MySourceCug;
  InitGrid();
  OnSize(0, 0, 0);
  // The source page is opened for editing only if the configuration may be changed now. The
  // destination page is enabled in any case.
  if constexpr (T::kSource)
    EnableAllSubCtrls(IsCanUpdate(SCCFG_SOURCE | SCCFG_MODIFY));
  else
    EnableAllSubCtrls(true);
}

template <class T>
int CDlgRecordGridEditor<T>::LevelSlots() const {
  // The upper limit for loops over the value slots. The clamp keeps a level count above
  // P2_MAX_LEVELS from running past the arrays, and without a configuration the loops do not run
  // at all.
  return m_pConfig ? std::clamp(m_pConfig->GetMaxLevelCount(), 0, static_cast<int>(P2_MAX_LEVELS)) : 0;
}

template <class T>
bool CDlgRecordGridEditor<T>::IsTarvoOrMelko() const {
  // These two kinds have no tieline sources to clear, and AddRange counts on through only 8 level
  // slots for them. The configuration must be bound before the call.
  const auto v = m_pConfig->GetConfigureVersion();
  return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

template <class T>
bool CDlgRecordGridEditor<T>::HasNumbers() const {
  // False for V1 and Tarvo, where the number column shows the record id. Then record.number is
  // neither read from the grid nor written to it, so code must not take the shown number for
  // record.number without this test.
  const auto v = m_pConfig->GetConfigureVersion();
  return v != SC_CONFIGURE_V1 && v != SC_CONFIGURE_TARVO;
}

template <class T>
void CDlgRecordGridEditor<T>::InitGrid() {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  grid.AttachGrid(this, IDC_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(100);
  // A first guess from the highest level count; the column loop below widens it if needed, and the
  // count is cut to the levels found after it.
  grid.SetColCount(kFirstLevelCol + std::max(m_pConfig->GetMaxLevelCount(), 0));
  grid.SetRowCount(static_cast<long>(T::Count(*m_pConfig)) + kSpareRows);
  grid.SetMaxRows(T::MaxCount(*m_pConfig));
  grid.SetRowGrowStep(kSpareRows);
  grid.SetSideHeadingCols(1);
  grid.SetSideHeadingWidth(20);
  grid.SetTopHeadingRows(1);
  grid.QuickSetText(kNumberCol, -1, QStringLiteral("Number"));
  grid.QuickSetText(kNameCol, -1, QStringLiteral("Name"));
  grid.QuickSetText(kPanelNameCol, -1, QStringLiteral("Panel Name"));
  grid.QuickSetText(kLongNameCol, -1, QStringLiteral("Long Name"));

  // One column per level, in level-number order; the heading keeps the id.
  int found = 0;
  // Level-number order and id order can differ. If the levels come in the order of ids 3, 1, 2,
  // the first level column belongs to id 3. So a column must be turned into a level with
  // ColumnLevelId, and back with GetLevelColByLevelId.
  p2_com_level_data level{};
  for (int ok = m_pConfig->Get_First_Level_Data_ByLevelNum(&level); ok;
       ok = m_pConfig->Get_Next_Level_Data_ByLevelNum(&level)) {
    const int col = kFirstLevelCol + found;
    if (col >= grid.ColCount()) grid.SetColCount(col + 1);
    grid.QuickSetText(col, -1, FieldText(level.nickName));
    grid.QuickSetParam(col, -1, level.id);
    ++found;
  }
  // Removes the columns for which there was no level. From here on each column from kFirstLevelCol
  // up has a heading that carries a level id.
  grid.SetColCount(kFirstLevelCol + found);

  if (!HasNumbers() || m_pConfig->GetConfigureVersion() == SC_CONFIGURE_TARVO) {
    // V1 and Tarvo: the number is the id.
    vkgrid::GridCell number;
    // The column's default is read, changed and put back, so that its other settings survive. New
    // rows take the read-only state from it too.
    grid.GetColDefault(kNumberCol, &number);
    number.SetReadOnly(true);
    grid.SetColDefault(kNumberCol, number);
  }
  grid.EnableMenu(true);
  grid.SetMultiSelect(true);
  grid.GotoCell(kNameCol, -1);
  grid.GotoCell(kNameCol, 0);

  // The row number advances only when a record is shown, so an empty entry in the model leaves no
  // gap in the grid.
  long row = 0;
  for (size_t i = 0; i < T::Count(*m_pConfig); ++i)
    if (const Record* record = T::At(*m_pConfig, i)) UpdateGridRow(row++, record);

  // The destination page leaves the size to OnSize.
  if constexpr (T::kSource) grid.resize(grid.GetFullWidth(), grid.GetFullHeight());
}

// --- rows -------------------------------------------------------------------------------

template <class T>
QString CDlgRecordGridEditor<T>::LevelNickName(uint16_t levelId) {
  // A level the configuration does not know leaves the string empty, and the change is then
  // reported with an empty level name.
  std::string nickName;
  m_pConfig->Config_Get_LevelNickName_ByID(levelId, nickName);
  return QString::fromStdString(nickName);
}

template <class T>
void CDlgRecordGridEditor<T>::SetRowColour(int col, long row, bool black) {
  // Colours one cell. The grey case sets the text colour alone and leaves the background as it is;
  // the black case also puts the stripe back, which removes a rose mark.
  if (black) {
    m_pGrid->QuickSetTextColor(col, row, kBlackText);
    m_pGrid->QuickSetBackColor(col, row, MySourceCug::StripeColor(row));
  } else {
    m_pGrid->QuickSetTextColor(col, row, kGreyText);
  }
}

template <class T>
void CDlgRecordGridEditor<T>::UpdateGridRow(long row, const Record* record) {
  // Writes a record into a row and stores the id as the number cell's parameter, which is what
  // makes the row count as one that has a record. It does not touch the model, so callers store
  // first and call this with the accepted record.
  if (!record || !m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  // The conflict index counts cell contents. The old contents must be taken out before the first
  // cell changes and the new ones put in after the last; a missing half would leave outputs
  // counted that are no longer shown.
  if (m_conflicts.built) TrackRow(row, -1);
  grid.QuickSetNumber(kNumberCol, row, HasNumbers() ? record->number : record->id);
  grid.QuickSetParam(kNumberCol, row, record->id);
  grid.QuickSetText(kNameCol, row, FieldText(record->engName));
  grid.QuickSetText(kPanelNameCol, row, FieldText(record->nickName));
  grid.QuickSetText(kLongNameCol, row, FieldText(record->name));

  // The trait function takes a changeable record because other callers write through it. Here the
  // values are only read, so the const_cast changes nothing.
  const uint16_t* values = T::Values(const_cast<Record&>(*record));
  for (int i = 0; i < LevelSlots(); ++i) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(i + 1));
    if (col < 0) continue;
    const uint16_t value = values[i];
    // A value of 0 means "none" and is shown as an empty cell; the range check and its colours are
    // skipped for it.
    if (value == 0) {
      grid.QuickSetText(col, row, QString());
      continue;
    }
    grid.QuickSetNumber(col, row, value);
    p2_com_level_data level{};
    // A level the configuration does not know cannot be checked, so its cell gets no verdict
    // colour.
    const bool known = m_pConfig->Config_Get_Level_ByID(static_cast<uint16_t>(i + 1), &level) != 0;
    if constexpr (T::kSource) {
      grid.QuickSetTextColor(col, row, kBlackText);
      if (known)
        grid.QuickSetBackColor(col, row,
                               IsValidSourceNumber(value, level.numInputs) ? MySourceCug::StripeColor(row) : kRose);
    } else {
      // Only an output beyond the level is marked.
      if (known && value > level.numOutputs) grid.QuickSetBackColor(col, row, kRose);
    }
  }
  // Runs after the plain values and before the row is counted again, so the conflict index sees
  // the cells as they finally stand.
  ShowLevelExtras(row, *record);
  if (m_conflicts.built) TrackRow(row, +1);
}

template <class T>
void CDlgRecordGridEditor<T>::GetRecordFromGridRow(long row, Record* record) {
  if (!m_pConfig || !record) return;
  // The record is built from the grid alone and starts as zeros, so an id of 0 means that the row
  // has no record, and a slot whose level has no column reads as 0. Callers use the id test before
  // they change or store anything.
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  const MySourceCug& grid = *m_pGrid;
  // On Tarvo the id is taken from the number shown. The other kinds take it from the cell's
  // parameter, since the text there may be a number that differs from the id.
  if (m_pConfig->GetConfigureVersion() == SC_CONFIGURE_TARVO) {
    const int value = grid.GetCellNumber(kNumberCol, row);
    if (value != 0) record->id = static_cast<uint16_t>(value);
  } else {
    const long param = grid.GetCellParam(kNumberCol, row);
    if (param > 0) record->id = static_cast<uint16_t>(param);
  }
  PutText(record->engName, grid.QuickGetText(kNameCol, row).toStdString());
  PutText(record->nickName, grid.QuickGetText(kPanelNameCol, row).toStdString());
  PutText(record->name, grid.QuickGetText(kLongNameCol, row).toStdString());
  if (HasNumbers()) record->number = static_cast<uint16_t>(grid.GetCellNumber(kNumberCol, row));
  uint16_t* values = T::Values(*record);
  for (int i = 0; i < LevelSlots(); ++i) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(i + 1));
    if (col >= 0) values[i] = static_cast<uint16_t>(grid.GetCellNumber(col, row));
  }
}

// The fallback without a configuration is a plain upper bound: with 16 inputs, 16 passes and 17
// does not.
template <class T>
bool CDlgRecordGridEditor<T>::IsValidSourceNumber(uint16_t input, uint16_t levelInputs) const {
  // The configuration's rule, which the text import applies too.
  return m_pConfig ? m_pConfig->Config_IsValidSourceInput(input, levelInputs) != 0 : input <= levelInputs;
}

template <class T>
uint16_t CDlgRecordGridEditor<T>::CheckLevelValue(uint16_t levelId, uint16_t value, bool byId) {
  // Turns a value that does not fit into 0, with no message; fills and increments use it. A
  // destination level with 16 outputs gives 16 for 16 and 0 for 17. An unknown level gives 0. With
  // byId the level is copied out by its id, otherwise the model's own record is looked at.
  p2_com_level_data found{};
  const p2_com_level_data* level = nullptr;
  if (byId) {
    if (m_pConfig->Config_Get_Level_ByID(levelId, &found)) level = &found;
  } else {
    level = m_pConfig->Config_Get_Level(levelId);
  }
  if (!level) return 0;
  if constexpr (T::kSource)
    return IsValidSourceNumber(value, level->numInputs) ? value : 0;
  else
    return value <= level->numOutputs ? value : 0;
}

template <class T>
QString CDlgRecordGridEditor<T>::LevelValueRefusal(uint16_t levelId, uint16_t value) {
  // The counterpart of CheckLevelValue for typed and pasted values: it explains the refusal and
  // leaves the value to the caller. An empty text means accepted, and that is also the answer for
  // an unknown level, where CheckLevelValue would give 0.
  const p2_com_level_data* level = m_pConfig->Config_Get_Level(levelId);
  if (!level) return QString();
  if constexpr (T::kSource) {
    if (!IsValidSourceNumber(value, level->numInputs))
      return QStringLiteral("The value in this field is invalid as defined by the level definition.");
  } else if (value > level->numOutputs) {
    return QStringLiteral("The value in this field is larger than defined by the level definition.");
  }
  return QString();
}

template <class T>
long CDlgRecordGridEditor<T>::GetRowById(uint16_t id) const {
  // Compares the stored id, not the number shown. Do not ask for 0, which stands for a row without
  // a record; SelectDefaultCell turns 0 away before it calls this.
  for (long row = 0; row < m_pGrid->RowCount(); ++row)
    if (static_cast<uint16_t>(m_pGrid->GetCellParam(kNumberCol, row)) == id) return row;
  return -1;
}

template <class T>
int CDlgRecordGridEditor<T>::GetLevelColByLevelId(uint16_t levelId) const {
  // Searches the headings, because the column order follows the level numbers. The result is -1
  // for a level without a column, and callers must test that before they use it as an index.
  for (int col = kFirstLevelCol; col < m_pGrid->ColCount(); ++col)
    if (m_pGrid->GetCellParam(col, -1) == levelId) return col;
  return -1;
}

template <class T>
long CDlgRecordGridEditor<T>::GetGridRowById(uint16_t number) const {
  // Finds a row by the number shown, unlike GetRowById, which goes by the stored id. Empty cells
  // are passed over so that a blank row does not answer to the number 0.
  for (long row = 0; row < m_pGrid->RowCount(); ++row) {
    if (m_pGrid->QuickGetText(kNumberCol, row).isEmpty()) continue;
    if (static_cast<uint16_t>(m_pGrid->GetCellNumber(kNumberCol, row)) == number) return row;
  }
  return -1;
}

template <class T>
uint16_t CDlgRecordGridEditor<T>::RowId(long row) const {
  // 0 tells the callers that the row has no record. The parameter is used because the shown number
  // can be edited while the id stays.
  const long param = m_pGrid->GetCellParam(kNumberCol, row);
  return param > 0 ? static_cast<uint16_t>(param) : 0;
}

template <class T>
uint16_t CDlgRecordGridEditor<T>::ColumnLevelId(int col) const {
  // The number and name columns give 0, so a loop over a selection that begins in the name columns
  // skips them with the usual test for an id from 1 to P2_MAX_LEVELS.
  return col >= kFirstLevelCol ? static_cast<uint16_t>(m_pGrid->GetCellParam(col, -1)) : 0;
}

template <class T>
void CDlgRecordGridEditor<T>::RecordChange(Changes& changes, uint16_t levelId, int oldValue, int newValue) {
  // Equal values make no entry, so a list can end up empty. The entry carries the slot index, not
  // the id: level 3 going from 12 to 0 is recorded as index 2, old 12, new 0.
  if (oldValue == newValue) return;
  changes.push_back(T::MakeChange(levelId - 1, oldValue, newValue, LevelNickName(levelId)));
}

template <class T>
bool CDlgRecordGridEditor<T>::StoreRow(long row, Record& record) {
  // The model decides first. If it refuses, the row keeps its cells and the caller must not report
  // a change.
  if (!T::Set(*m_pConfig, &record)) return false;
  UpdateGridRow(row, &record);
  return true;
}

// --- the three new-row operations -----------------------------------------------------

template <class T>
bool CDlgRecordGridEditor<T>::SetNewData(int, long row, Record& record) {
  // Makes a record out of a row that has none. The id is fetched just before the store, and
  // UpdateGridRow then writes it into the number cell, so the next edit of the row finds a record.
  // On false nothing has been reported, and the caller clears the row.
  if (!m_pConfig) return false;
  PutText(record.engName, m_pGrid->QuickGetText(kNameCol, row).toStdString());
  PutText(record.nickName, m_pGrid->QuickGetText(kPanelNameCol, row).toStdString());
  PutText(record.name, m_pGrid->QuickGetText(kLongNameCol, row).toStdString());
  if (HasNumbers()) record.number = static_cast<uint16_t>(m_pGrid->GetCellNumber(kNumberCol, row));
  uint16_t id = 0;
  if (!T::NewId(*m_pConfig, id)) return false;
  record.id = id;
  if (!T::Set(*m_pConfig, &record)) return false;
  UpdateGridRow(row, &record);
  if constexpr (T::kSource)
    m_pGrid->RedrawAll();
  else if (m_pGrid->IsRowVisible(row))
    m_pGrid->RedrawRow(row);
  // Reported last, when both the model and the row hold the new record with its id.
  ReportAdd(&record);
  return true;
}

template <class T>
bool CDlgRecordGridEditor<T>::CreateNewNumber(long row) {
  // Fills in a free number, but only for kinds that keep one and only where the cell has none. The
  // result is true only if this call wrote the number, so that a refused edit can take it out
  // again.
  const auto v = m_pConfig->GetConfigureVersion();
  if (v != SC_CONFIGURE_V2 && v != SC_CONFIGURE_V3 && v != SC_CONFIGURE_MELKO) return false;
  if (static_cast<uint16_t>(m_pGrid->GetCellNumber(kNumberCol, row)) != 0) return false;
  uint16_t number = 0;
  if (!T::NewNumber(*m_pConfig, number)) return false;
  m_pGrid->QuickSetNumber(kNumberCol, row, number);
  m_pGrid->RedrawCell(kNumberCol, row);
  return true;
}

template <class T>
void CDlgRecordGridEditor<T>::NameToAllNameCells(long row) {
  // Copies one typed name to the name cells that are still empty, in the order Name, Panel Name,
  // Long Name. "CAM 1" typed as Name on a blank row fills the other two with "CAM 1". Filled cells
  // are not overwritten, and with none or all three filled there is nothing to do.
  const QString engName = m_pGrid->QuickGetText(kNameCol, row);
  const QString nickName = m_pGrid->QuickGetText(kPanelNameCol, row);
  const QString name = m_pGrid->QuickGetText(kLongNameCol, row);
  const int empty = int(engName.isEmpty()) + int(nickName.isEmpty()) + int(name.isEmpty());
  if (empty == 0 || empty == 3) return;
  if (!engName.isEmpty()) {
    if (nickName.isEmpty()) m_pGrid->QuickSetText(kPanelNameCol, row, engName);
    if (name.isEmpty()) m_pGrid->QuickSetText(kLongNameCol, row, engName);
  } else if (!nickName.isEmpty()) {
    m_pGrid->QuickSetText(kNameCol, row, nickName);
    if (name.isEmpty()) m_pGrid->QuickSetText(kLongNameCol, row, nickName);
  } else {
    // A long name can exceed the two short fields, so it is cut to 8 before it is copied to them.
    const QString shortName = QString::fromStdString(corvane::cfgtext::CutWide(name.toStdString(), 8));
    m_pGrid->QuickSetText(kNameCol, row, shortName);
    m_pGrid->QuickSetText(kPanelNameCol, row, shortName);
    m_pGrid->RedrawCell(kNameCol, row);
    m_pGrid->RedrawCell(kPanelNameCol, row);
  }
}

// --- notifications ------------------------------------------------------------------------

template <class T>
platform::LRESULT CDlgRecordGridEditor<T>::OnGridNotify(MyCugNotify& n) {
  // The return value counts for the verify notification, where 1 refuses the key; the other cases
  // end in 0. The exception handler keeps a failure in a command from passing through the event
  // code that called it.
  if (n.hdr.idFrom != IDC_GRID || !m_pGrid) return 0;
  try {
    switch (n.hdr.code) {
      case MYCUG_SETFOCUS:
        OnGridSetFocus();
        break;
      case MYCUG_DELETEKEY:
        OnGridDeleteKeyPressed();
        break;
      case MYCUG_EDITSTART:
        break;  // editing allowed
      case MYCUG_EDITVERIFY:
        return OnGridEditVerify(n);
      case MYCUG_EDITFINISH:
        OnGridEditFinish(static_cast<int>(n.word1), static_cast<long>(n.word2));
        break;
      case MYCUG_SETCELL:
        OnGridSetCell(n);
        break;
      case MYCUG_MENUSTART:
        OnGridMenuStart(static_cast<int>(n.word1), static_cast<long>(n.word2), static_cast<int>(n.word3));
        break;
      case MYCUG_MENUCOMMAND:
        OnGridMenuCommand(static_cast<int>(n.word1), static_cast<long>(n.word2), static_cast<int>(n.word3),
                          static_cast<int>(n.word4));
        break;
      case MYCUG_THDCLICK:
        OnGridTHDClick(n);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    // The page stays usable; the program routes warnings into its log.
    qWarning("%s editor: grid notification %d failed: %s", T::kSource ? "source" : "destination", n.hdr.code, e.what());
  }
  return 0;
}

template <class T>
void CDlgRecordGridEditor<T>::OnGridSetFocus() {
  // Without a current cell the grid reports a negative position; the focus then goes to column 0
  // or row 0.
  m_pGrid->GotoCell(std::max(m_pGrid->CurrentCol(), 0), std::max(m_pGrid->CurrentRow(), 0L));
}

template <class T>
void CDlgRecordGridEditor<T>::OnGridDeleteKeyPressed() {
  vkgrid::GridCell cell;
  // The key deletes only when the current cell can be read and is of the text type.
  if (m_pGrid->GetCellIndirect(m_pGrid->CurrentCol(), m_pGrid->CurrentRow(), &cell) != vkgrid::kSuccess) return;
  if (cell.GetCellType() == vkgrid::kCellTypeText) OnDeleteSelected();
}

template <class T>
platform::LRESULT CDlgRecordGridEditor<T>::OnGridEditVerify(MyCugNotify& n) {
  // Without a configuration the destination page refuses nothing.
  if (!T::kSource && !m_pConfig) return 0;
  // Filters keys in the level columns; names and the number column pass. Digits and 0x7F, the
  // ASCII delete code, are let through. Text pasted into the cell's editor is dealt with when the
  // edit ends.
  if (n.word1 < kFirstLevelCol || !n.CharCode()) return 0;
  const int32_t ch = *n.CharCode();
  return (ch >= '0' && ch <= '9') || ch == 0x7F ? 0 : 1;
}

template <class T>
void CDlgRecordGridEditor<T>::OnGridSetCell(MyCugNotify& n) {
  vkgrid::GridCell* cell = n.Cell();
  const int col = static_cast<int>(n.word1);
  const long row = static_cast<long>(n.word2);
  if (!cell || col < kFirstLevelCol || row < 0 || cell->HasText()) return;
  // The number column tells whether the row is in use. This also works for the kinds without
  // numbers, since their column shows the id.
  if (m_pGrid->GetCellNumber(kNumberCol, row) == 0) return;
  // An existing record shows a grey 0 where it has no value.
  cell->SetNumber(0);
  cell->SetTextColor(kGreyText);
}

template <class T>
void CDlgRecordGridEditor<T>::OnGridTHDClick(MyCugNotify& n) {
  const int col = static_cast<int>(n.word1);
  if (n.word2 != -1 || col < 0 || !m_pConfig) return;
  // One direction is shared by the columns: 1 is ascending, 2 descending. After an ascending sort
  // on one column, a click on another sorts descending.
  m_nSortDirection = m_nSortDirection != 1 ? 1 : 2;
  // Only as many rows as there are records are sorted, which leaves the blank rows at the bottom.
  const long rows = static_cast<long>(T::Count(*m_pConfig));
  m_pGrid->SortByColumn(col, rows, m_nSortDirection == 1 ? vkgrid::kSortAscending : vkgrid::kSortDescending);
  m_pGrid->RedrawAll();
}

// --- editing --------------------------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::RestoreCell(int col, long row, const Record& stored, bool storedExists) {
  MySourceCug& grid = *m_pGrid;
  // A row without a record has nothing to go back to, so the cell is emptied.
  if (!storedExists) {
    grid.QuickSetText(col, row, QString());
  } else if (col >= kFirstLevelCol) {
    // The stored value as the row shows it: empty for none, or the tieline text.
    UpdateGridRow(row, &stored);
  } else if (col == kNumberCol) {
    grid.QuickSetNumber(col, row, stored.number);
  } else if (col == kNameCol) {
    grid.QuickSetText(col, row, FieldText(stored.engName));
  } else if (col == kPanelNameCol) {
    grid.QuickSetText(col, row, FieldText(stored.nickName));
  } else {
    grid.QuickSetText(col, row, FieldText(stored.name));
  }
  grid.RedrawCell(col, row);
}

template <class T>
void CDlgRecordGridEditor<T>::OnGridEditFinish(int col, long row) {
  // Takes an edit through fixed steps: fill in the other names and the number, read the stored
  // record, leave if nothing changed, check, then store or restore. The fill-ins come first
  // because the check and the store look at the whole row.
  if (!m_pConfig || col < 0 || row < 0) return;
  MySourceCug& grid = *m_pGrid;
  const uint16_t id = RowId(row);
  NameToAllNameCells(row);
  const bool numberFilled = CreateNewNumber(row);
  // Stays all zero when the row has no record, so the comparisons below then test against empty
  // names and zero values: clearing a cell on a blank row ends without a message.
  Record stored{};
  const bool storedExists = T::GetById(*m_pConfig, id, &stored) != 0;
  uint16_t* storedValues = T::Values(stored);

  const QString text = grid.QuickGetText(col, row);
  const uint16_t levelId = ColumnLevelId(col);
  const bool levelSlot = levelId >= 1 && levelId <= P2_MAX_LEVELS;
  // A level text without a number at its start (only a paste into the
  // cell's editor brings one) is refused as its keys are, without a word.
  const QString trimmed = text.trimmed();
  // An empty text counts as the value 0. "12abc" passes because it begins with a digit and is read
  // as 12; "abc" is refused.
  const bool numeric = trimmed.isEmpty() || (trimmed.front() >= u'0' && trimmed.front() <= u'9');
  // An unchanged value ends the edit silently.
  switch (col) {
    case kNumberCol:
      if (grid.GetCellNumber(col, row) == stored.number) return;
      break;
    case kNameCol:
      if (text == FieldText(stored.engName)) return;
      break;
    case kPanelNameCol:
      if (text == FieldText(stored.nickName)) return;
      break;
    case kLongNameCol:
      if (text == FieldText(stored.name)) return;
      break;
    default:
      // The cell is cut to 16 bits as it would be stored. A column without a valid level slot is
      // compared with 0.
      if (numeric && static_cast<uint16_t>(grid.GetCellNumber(col, row)) == (levelSlot ? storedValues[levelId - 1] : 0))
        return;
      break;
  }

  QString message;
  bool accept = true;
  switch (col) {
    case kNameCol:
    case kPanelNameCol:
    case kLongNameCol:
      // The names filled in from the edited one are stored with it: each is
      // checked as if typed in its own cell.
      message = NameCellsRefusal(row, id, stored, storedExists);
      accept = message.isEmpty();
      break;
    case kNumberCol:
      if (HasNumbers()) {
        std::string why;
        accept = T::ValidNumber(*m_pConfig, grid.GetCellNumber(col, row), id, why);
        // The configuration writes no text for a number below 1.
        message = why.empty() ? QStringLiteral("The number in this field must be greater than 0.")
                              : QString::fromStdString(why);
      }
      break;
    default: {
      // This can settle the edit by itself. A true result ends it here, before the value is
      // checked or stored.
      if (GuardLevelEdit(col, row, id, levelId)) return;
      if (!numeric) {
        accept = false;
        break;
      }
      message = LevelValueRefusal(levelId, static_cast<uint16_t>(grid.GetCellNumber(col, row)));
      accept = message.isEmpty();
      break;
    }
  }

  if (accept) {
    // Opened around the store because OnCellDataChange may build the conflict index through
    // IsLevelConflict, and the index belongs to one command.
    IndexScope scope(m_conflicts);
    OnCellDataChange(col, row);
    return;
  }
  if (col >= kNameCol && col <= kLongNameCol) {
    // A row without a record keeps no names; a record's row shows its names again.
    for (int nameCol = kNameCol; nameCol <= kLongNameCol; ++nameCol) RestoreCell(nameCol, row, stored, storedExists);
    // The number that this edit filled in goes too, otherwise the blank row would look used
    // because of its number.
    if (!storedExists && HasNumbers() && numberFilled) RestoreCell(kNumberCol, row, stored, storedExists);
  } else {
    RestoreCell(col, row, stored, storedExists);
  }
  // The cell shows what is stored before the box says why.
  grid.RefuseEdit(col, row, message);
}

// Returns the reason why one of the three names cannot be stored, or an empty text. For a row with
// a record, names that still equal the stored ones are skipped, so an edit of one name is not
// refused because of another that was left alone.
template <class T>
QString CDlgRecordGridEditor<T>::NameCellsRefusal(long row, uint16_t id, const Record& stored, bool storedExists) {
  const struct {
    int col;
    QString held;
    int (*valid)(CSCCommonCfg&, const std::string&, uint16_t);
  } cells[] = {{kNameCol, FieldText(stored.engName), &T::ValidEngName},
               {kPanelNameCol, FieldText(stored.nickName), &T::ValidNickName},
               {kLongNameCol, FieldText(stored.name), &T::ValidName}};
  for (const auto& cell : cells) {
    const QString text = m_pGrid->QuickGetText(cell.col, row);
    if (storedExists && text == cell.held) continue;
    // A character the stored name cannot hold is named; anything else the
    // configuration refuses gets the one text.
    if (QString unheld = UnheldCharacterMessage(text); !unheld.isEmpty()) return unheld;
    // The id excepts the row's own record from the duplicate test. On a blank row it is 0 and
    // excepts none.
    if (!cell.valid(*m_pConfig, text.toStdString(), id)) return kBadName;
  }
  return QString();
}

template <class T>
void CDlgRecordGridEditor<T>::OnCellDataChange(int col, long row) {
  // Stores an accepted edit and reports it. The old record comes from the model and the new one
  // from the grid; the difference between the two is what gets reported, so the model must be read
  // before Set.
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  const uint16_t id = RowId(row);
  Record oldData{};
  if (id > 0) T::GetById(*m_pConfig, id, &oldData);
  Record newData{};
  GetRecordFromGridRow(row, &newData);

  if (newData.id == 0) {
    // The row has no record yet: a name makes one.
    if (col >= kNameCol && col <= kLongNameCol) {
      // On failure the whole row is cleared, since the filled-in names and number would otherwise
      // stay without a record behind them.
      if (!SetNewData(col, row, newData)) {
        MessageBox(QStringLiteral("Unable to add %1 data.").arg(Kind()), QString(), MB_OK);
        grid.ClearCellRange(0, row, grid.ColCount() - 1, row);
      }
      grid.RedrawAll();
    } else {
      // A number or a level value alone cannot make a record, so the user is led to the name cell.
      grid.GotoCell(kNameCol, row);
    }
    return;
  }

  const uint16_t levelId = ColumnLevelId(col);
  const bool levelSlot = col >= kFirstLevelCol && levelId >= 1 && levelId <= P2_MAX_LEVELS;
  if constexpr (!T::kSource) {
    // The edited column is read once more: a level cell without its commas.
    if (col == kNameCol) PutText(newData.engName, grid.QuickGetText(col, row).toStdString());
    if (col == kPanelNameCol) PutText(newData.nickName, grid.QuickGetText(col, row).toStdString());
    if (col == kLongNameCol) PutText(newData.name, grid.QuickGetText(col, row).toStdString());
    if (col == kNumberCol) newData.number = static_cast<uint16_t>(grid.GetCellNumber(col, row));
    if (levelSlot) {
      // The value the edit's check saw: commas skipped, the leading number.
      newData.output[levelId - 1] = static_cast<uint16_t>(grid.GetCellNumber(col, row));
      // Typing 7 where the row had 5 gives old 5 and new 7. If 7 is already used in a related
      // column, the cell goes back to 5, its editor opens again and nothing is stored.
      const int oldOutput = oldData.output[levelId - 1];
      const int newOutput = newData.output[levelId - 1];
      // Asked before the store, so that a refused output never reaches the
      // configuration.
      if (oldOutput != newOutput && IsLevelConflict(col, row, newOutput)) {
        MessageBox(QStringLiteral("An output can only appear once in a component"), QString(),
                   MB_OK | MB_ICONINFORMATION);
        if (oldOutput > 0)
          grid.QuickSetNumber(col, row, oldOutput);
        else
          grid.QuickSetText(col, row, QString());
        grid.GotoCell(col, row);
        grid.StartEdit(vkgrid::VK_BACK);
        grid.RedrawAll();
        return;
      }
    }
  }

  if (!T::Set(*m_pConfig, &newData)) {
    MessageBox(QStringLiteral("Unable to update %1 data.").arg(Kind()), QString(), MB_OK);
    // The old record is written back, so the row shows what the model still holds.
    UpdateGridRow(row, &oldData);
    grid.RedrawAll();
    return;
  }
  if constexpr (!T::kSource) grid.RedrawAll();

  if constexpr (T::kSource) {
    if (col >= kFirstLevelCol && levelId > 0) {
      // A typed value replaces a tieline source of this record and level, so that data is removed.
      // The plain number is then written to the cell again in case the tieline's text was there.
      if (!IsTarvoOrMelko() && !ClearLevelExtras(newData.id, levelId))
        MessageBox(QStringLiteral("Unable to delete tieline source data."), QString(), MB_OK);
      grid.QuickSetNumber(col, row, levelSlot ? newData.input[levelId - 1] : 0);
      grid.RedrawAll();
    }
  }

  switch (col) {
    case kNameCol:
    case kPanelNameCol:
    case kLongNameCol: {
      QString oldName, newName;
      if (col == kNameCol) {
        oldName = FieldText(oldData.engName);
        newName = FieldText(newData.engName);
      } else if (col == kPanelNameCol) {
        oldName = FieldText(oldData.nickName);
        newName = FieldText(newData.nickName);
      } else {
        oldName = FieldText(oldData.name);
        newName = FieldText(newData.name);
      }
      // The comparison ignores case. A change from "cam 1" to "CAM 1" is already in the model at
      // this point but is not reported.
      if (QString::compare(oldName, newName, Qt::CaseInsensitive) == 0) return;
      // The source page shows what was stored; the destination page keeps
      // the text as typed (which is what was stored).
      if constexpr (T::kSource) grid.QuickSetText(col, row, newName);
      ReportName(col, &newData, oldName, newName);
      return;
    }
    case kNumberCol: {
      if (oldData.number == newData.number) return;
      if constexpr (T::kSource) grid.QuickSetNumber(col, row, newData.number);
      const int oldNumber = oldData.number;
      const int newNumber = newData.number;
      ReportOrder(&newData, oldNumber, newNumber);
      return;
    }
    default:
      break;
  }

  // Finds the slot that belongs to the edited column. A column without a slot leaves the index at
  // -1, and nothing is reported.
  int index = -1;
  for (int i = 0; i < LevelSlots(); ++i) {
    if (GetLevelColByLevelId(static_cast<uint16_t>(i + 1)) == col) {
      index = i;
      break;
    }
  }
  const uint16_t* oldValues = T::Values(oldData);
  const uint16_t* newValues = T::Values(newData);
  if (index < 0 || oldValues[index] == newValues[index]) return;
  Changes changes;
  changes.push_back(
      T::MakeChange(index, oldValues[index], newValues[index], LevelNickName(static_cast<uint16_t>(index + 1))));
  // A value of 0 is shown grey, as a cell without a real assignment; any other value gets normal
  // colours and loses its rose mark.
  SetRowColour(col, row, newValues[index] > 0);
  grid.RedrawCell(col, row);
  ReportLevels(&newData, changes);
}

// --- output conflicts --------------------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::BuildConflictIndex() {
  // Counts, for each level column, how many rows use each output, and lists the columns that must
  // not repeat it. A paste can then test a cell with a few lookups instead of reading the whole
  // grid again.
  const int cols = m_pGrid->ColCount();
  m_conflicts.counts.assign(static_cast<size_t>(std::max(cols, 0)), {});
  m_conflicts.related.assign(static_cast<size_t>(std::max(cols, 0)), {});
  // Which levels share a component is asked once per command.
  std::vector<p2_com_level_data> levels(static_cast<size_t>(std::max(cols, 0)));
  std::vector<bool> known(levels.size(), false);
  for (int c = kFirstLevelCol; c < cols; ++c)
    known[c] = m_pConfig->Config_Get_Level_ByID(ColumnLevelId(c), &levels[c]) != 0;
  // On V1 a column is compared with itself alone. On the other kinds, columns whose levels have a
  // component in common are compared too.
  const bool byComponent = m_pConfig->GetConfigureVersion() != SC_CONFIGURE_V1;
  auto share = [&](int a, int b) {
    if (!known[a] || !known[b]) return false;
    // At most 8 component ids of a level are compared, whatever its count says. Levels the
    // configuration does not know share nothing.
    const int na = std::min<int>(levels[a].compCount, 8), nb = std::min<int>(levels[b].compCount, 8);
    for (int i = 0; i < na; ++i)
      for (int j = 0; j < nb; ++j)
        if (levels[a].compIds[i] == levels[b].compIds[j]) return true;
    return false;
  };
  for (int c = kFirstLevelCol; c < cols; ++c)
    for (int other = kFirstLevelCol; other < cols; ++other)
      if (other == c || (byComponent && share(c, other))) m_conflicts.related[c].push_back(other);
  m_conflicts.built = true;
  const long last = m_pGrid->GetLastUsedRow();
  for (long row = 0; row <= last; ++row) TrackRow(row, +1);
}

template <class T>
void CDlgRecordGridEditor<T>::TrackRow(long row, int sign) {
  // Adds a row's outputs to the counts with +1 and takes them out with -1, as the cells stand at
  // the moment of the call. Output 5 used by two rows counts 2; taking one out leaves 1, and the
  // entry goes when it reaches 0. The value 0 means no output and is not counted.
  if (row < 0 || row >= m_pGrid->RowCount()) return;
  for (int c = kFirstLevelCol; c < static_cast<int>(m_conflicts.counts.size()); ++c) {
    const int value = m_pGrid->GetCellNumber(c, row);
    if (value == 0) continue;
    auto& count = m_conflicts.counts[c][value];
    count += sign;
    if (count == 0) m_conflicts.counts[c].erase(value);
  }
}

template <class T>
bool CDlgRecordGridEditor<T>::IsLevelConflict(int col, long row, int output) {
  // Tells whether an output is already in use in this column or a related one. 0 can be repeated
  // freely. The index is built on the first question, so a command that does not ask does not pay
  // for it.
  if (output == 0 || !m_pConfig || col < kFirstLevelCol || col >= m_pGrid->ColCount()) return false;
  if (!m_conflicts.built) BuildConflictIndex();
  for (int other : m_conflicts.related[col]) {
    const auto& counts = m_conflicts.counts[other];
    const auto it = counts.find(output);
    int uses = it == counts.end() ? 0 : it->second;
    // The cell asked about does not count against itself.
    if (other == col && m_pGrid->GetCellNumber(col, row) == output) --uses;
    if (uses > 0) return true;
  }
  return false;
}

// --- context menu and dispatch ---------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::OnGridMenuStart(int col, long, int section) {
  // The menu is built afresh for the cell or heading clicked, from what the user may do now.
  // Clearing level values needs the right to modify, while deleting from the name columns needs
  // the right to delete, because it removes records.
  MySourceCug& grid = *m_pGrid;
  grid.EmptyMenu();
  auto separator = [&grid] { grid.AddMenuItem(-1, QString()); };
  if (section == vkgrid::kSectionGrid) {
    grid.AddMenuItem(ID_GRID_COPY, QStringLiteral("Copy"));
    if (Can(SCCFG_DELETE)) grid.AddMenuItem(ID_GRID_CUT, QStringLiteral("Cut"));
    // Column 0 is left out because a paste does not change numbers.
    if (col > 0 && Can(SCCFG_MODIFY)) grid.AddMenuItem(ID_GRID_PASTE, QStringLiteral("Paste"));
    if (col >= kFirstLevelCol ? Can(SCCFG_MODIFY) : Can(SCCFG_DELETE))
      grid.AddMenuItem(ID_GRID_DELETE, QStringLiteral("Delete"));
    grid.AddMenuItem(ID_GRID_SELECT_ALL, QStringLiteral("Select All"));
    separator();
    if (Can(SCCFG_MODIFY)) grid.AddMenuItem(ID_GRID_COPY_AND_INCR, QStringLiteral("Copy && Increment"));
    if (Can(SCCFG_ADD)) {
      separator();
      grid.AddMenuItem(ID_GRID_ADD_RANGE, QStringLiteral("Add Range"));
    }
    if (col >= kFirstLevelCol && Can(SCCFG_MODIFY)) {
      grid.AddMenuItem(ID_GRID_AUTO_INCR, QStringLiteral("Auto Increment"));
      grid.AddMenuItem(ID_GRID_AUTO_INCR_BLOCK, QStringLiteral("Auto Increment Block"));
      separator();
      if constexpr (T::kSource) {
        grid.AddMenuItem(ID_GRID_FILL_DOWN, QStringLiteral("Fill Down"));
        grid.AddMenuItem(ID_GRID_FILL_UP, QStringLiteral("Fill Up"));
      }
      grid.AddMenuItem(ID_GRID_FILL_RIGHT, QStringLiteral("Fill Right"));
      grid.AddMenuItem(ID_GRID_FILL_LEFT, QStringLiteral("Fill Left"));
      if constexpr (T::kSource) {
        if (m_pConfig && !IsTarvoOrMelko() && Can(SCCFG_DELETE)) {
          separator();
          // The item number 1000 means "tieline source" on one page and "sync reference" on the
          // other; both arrive at OnCellCommand.
          if (m_pConfig->IsEnableTielineSrcs()) grid.AddMenuItem(1000, QStringLiteral("Set Tieline Source"));
        }
      } else if (Can(SCCFG_DELETE)) {
        separator();
        if (m_pConfig && m_pConfig->IsEnableSyncSysParam())
          grid.AddMenuItem(1000, QStringLiteral("Set Sync Reference"));
      }
    }
  } else if (section == vkgrid::kSectionTopHeading) {
    grid.AddMenuItem(ID_GRID_LOCK_COLUMNS,
                     grid.IsLockColumns() ? QStringLiteral("Unlock Columns") : QStringLiteral("Lock Columns"));
  }
}

template <class T>
void CDlgRecordGridEditor<T>::OnGridMenuCommand(int col, long row, int section, int item) {
  if (section == vkgrid::kSectionTopHeading && item == ID_GRID_LOCK_COLUMNS) {
    if (!m_pGrid->IsLockColumns()) {
      // Locks up to and including the clicked column: a click on column 2 locks the three columns
      // 0 to 2.
      m_pGrid->LockColumns(col + 1);
      m_pGrid->SetLockColumns(1);
    } else {
      m_pGrid->LockColumns(0);
      m_pGrid->SetLockColumns(0);
    }
    return;
  }
  if (section != vkgrid::kSectionGrid) return;
  // One scope for the whole command, so its steps work on the same conflict index.
  IndexScope scope(m_conflicts);
  switch (item) {
    case 1000:
      OnCellCommand(col, row);
      break;
    case ID_GRID_COPY:
      OnCopySelected();
      break;
    case ID_GRID_CUT:
      OnCutSelected();
      break;
    case ID_GRID_PASTE:
      OnPasteSelected(col, row);
      break;
    case ID_GRID_DELETE:
      OnDeleteSelected();
      break;
    case ID_GRID_SELECT_ALL:
      OnSelectedAll();
      break;
    case ID_GRID_COPY_AND_INCR:
      OnCopyAndIncr();
      break;
    case ID_GRID_ADD_RANGE:
      OnAddRange();
      break;
    case ID_GRID_AUTO_INCR:
      OnAutoIncr();
      break;
    case ID_GRID_AUTO_INCR_BLOCK:
      OnAutoIncrBlock();
      break;
    case ID_GRID_FILL_DOWN:
      if constexpr (T::kSource) OnFillDown();
      break;
    case ID_GRID_FILL_UP:
      if constexpr (T::kSource) OnFillUp();
      break;
    case ID_GRID_FILL_RIGHT:
      OnFillRight();
      break;
    case ID_GRID_FILL_LEFT:
      OnFillLeft();
      break;
    default:
      break;
  }
}

// --- copy, cut, delete, select ---------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::OnCopySelected() {
  if (!m_pGrid) return;
  if (m_pGrid->GetSelectedBlockCount() >= 2) {
    MessageBox(kOneBlock, QString(), MB_OK);
    return;
  }
  m_pGrid->CopySelected();
}

template <class T>
void CDlgRecordGridEditor<T>::OnCutSelected() {
  if (!m_pGrid) return;
  if (m_pGrid->GetSelectedBlockCount() >= 2) {
    MessageBox(kOneBlock, QString(), MB_OK);
    return;
  }
  // The text is taken before the question and the deletion, while the selection and its cells are
  // still there.
  const QString text = m_pGrid->SelectionText();
  const auto blocks = m_pGrid->SelectedBlocks();
  if (blocks.empty()) return;
  const vkgrid::Block& b = blocks.front();
  // A block that starts left of the level columns stands for whole records, hence the question. A
  // block of level values alone is cut without one.
  if (b.startCol < kFirstLevelCol &&
      Ask(QStringLiteral("The selected area will cause the deletion of the selected %1s.\nDo you wish to continue?")
              .arg(Kind()),
          MB_YESNO) != IDYES)
    return;
  // The rows go only once they are safe on the clipboard.
  if (!vkgrid::GridCtrl::SetClipboardText(text)) {
    MessageBox(QStringLiteral("Unable to copy data to clipboard."), QString(), MB_OK);
    return;
  }
  IndexScope scope(m_conflicts);
  // Called directly, since OnDeleteSelected would ask the user a second time.
  DeleteSelected(b.startCol, b.startRow, b.endCol, b.endRow);
}

template <class T>
void CDlgRecordGridEditor<T>::OnDeleteSelected() {
  if (!m_pGrid) return;
  const auto blocks = m_pGrid->SelectedBlocks();
  if (blocks.empty()) return;
  const vkgrid::Block& b = blocks.front();
  // Records need the right to delete and a confirmation; a block of level values is cleared at
  // once.
  if (b.startCol < kFirstLevelCol) {
    if (!Can(SCCFG_DELETE)) return;
    if (Ask(QStringLiteral("The selected area will cause the deletion of the selected %1s.\nDo you wish to continue?")
                .arg(Kind()),
            MB_YESNO) != IDYES)
      return;
  }
  IndexScope scope(m_conflicts);
  DeleteSelected(b.startCol, b.startRow, b.endCol, b.endRow);
}

template <class T>
void CDlgRecordGridEditor<T>::DeleteSelected(int startCol, long startRow, int endCol, long endRow) {
  // Works in two ways. A block that starts in the number or name columns deletes whole records,
  // whatever its end column; a block inside the level columns only sets those values to 0. Rows
  // without a record are passed over in both.
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  // The ids are collected first and the records deleted after the loop, because the rebuild gives
  // the rows to other records.
  std::vector<uint16_t> ids;
  bool stored = false;
  for (long row = startRow; row <= endRow; ++row) {
    Record record{};
    GetRecordFromGridRow(row, &record);
    if (record.id == 0) continue;
    if (startCol < kFirstLevelCol) {
      const long param = grid.GetCellParam(kNumberCol, row);
      if (param > 0) ids.push_back(static_cast<uint16_t>(param));
      continue;
    }
    Changes changes;
    uint16_t* values = T::Values(record);
    for (int col = startCol; col <= endCol; ++col) {
      const uint16_t levelId = ColumnLevelId(col);
      if (levelId < 1 || levelId > P2_MAX_LEVELS) continue;
      // Recorded before the slot is cleared, since the change needs the old value.
      RecordChange(changes, levelId, values[levelId - 1], 0);
      values[levelId - 1] = 0;
      if constexpr (T::kSource) {
        // While deleting is refused (online) the tieline sources stay: no
        // change item could carry their deletion to the controller.
        if (!IsTarvoOrMelko() && Can(SCCFG_DELETE) && !ClearLevelExtras(record.id, levelId))
          MessageBox(QStringLiteral("Unable to delete tieline source data."), QString(), MB_OK);
      }
    }
    if (StoreRow(row, record)) {
      stored = true;
      ReportLevels(&record, changes);
    }
  }
  if (stored) grid.RedrawAll();
  if (ids.empty()) return;
  // While online, records are kept and the user is told. Cleared level values do not reach this
  // point, because then no ids were collected.
  if (m_pConfig->IsOnlineUpdating()) {
    MessageBox(QStringLiteral("Cannot delete %1 in online mode.").arg(Kind()), QString(), MB_OK);
    return;
  }
  for (uint16_t id : ids) {
    Record existing{};
    // Looked up again so that only a record that still exists is deleted.
    if (T::GetById(*m_pConfig, id, &existing)) T::Delete(*m_pConfig, id);
  }
  RebuildGrid();
}

template <class T>
void CDlgRecordGridEditor<T>::RebuildGrid() {
  MySourceCug& grid = *m_pGrid;
  const long rows = grid.RowCount();
  // The index is dropped first, so the rows written below are not tracked against counts of the
  // old contents. IsLevelConflict builds it again when it is next needed.
  m_conflicts = ConflictIndex{};
  // Going to no rows and back empties the cells and their parameters, so the ids of deleted
  // records do not stay behind; the number of rows is kept.
  grid.SetRowCount(0);
  grid.SetRowCount(rows);
  long row = 0;
  for (size_t i = 0; i < T::Count(*m_pConfig); ++i)
    if (const Record* record = T::At(*m_pConfig, i)) UpdateGridRow(row++, record);
  grid.RedrawAll();
}

template <class T>
void CDlgRecordGridEditor<T>::OnSelectedAll() {
  if (!m_pGrid) return;
  m_pGrid->ClearSelections();
  m_pGrid->GotoCell(0, 0);
  m_pGrid->SelectRange(0, 0, m_pGrid->ColCount() - 1, m_pGrid->RowCount() - 1);
  m_pGrid->RedrawAll();
}

// --- paste -------------------------------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::OnPasteSelected(int, long) {
  if (!m_pGrid) return;
  bool hasText = false;
  const QString text = vkgrid::GridCtrl::ClipboardText(&hasText);
  // Told apart from an empty text: no text at all gives this message, an empty one ends the paste
  // silently below.
  if (!hasText) MessageBox(QStringLiteral("Unable to get data from clipboard."), QString(), MB_OK);
  const auto blocks = m_pGrid->SelectedBlocks();
  if (blocks.empty() || text.isEmpty()) return;
  // The paste begins at the top left cell of the first block. The other blocks only widen the area
  // to the right.
  const int c0 = blocks.front().startCol;
  const long r0 = blocks.front().startRow;
  int cmax = c0;
  for (const auto& b : blocks) cmax = std::max(cmax, b.endCol);
  const int n = m_pGrid->ColCount();

  IndexScope scope(m_conflicts);
  bool conflict = false;
  QString refusal;
  QStringList cells;
  long k = 0;
  int start = 0;
  const int length = static_cast<int>(text.size());
  auto endCell = [&](int end) {
    // Cells that would fall beyond the last column are dropped. With 10 columns and a start in
    // column 8, two cells of a line are kept, since 8 + 1 + 1 is 10, and the third is not.
    if (c0 + cells.size() + 1 <= n) cells << text.mid(start, end - start);
  };
  for (int i = 0; i < length; ++i) {
    const QChar ch = text[i];
    if (ch != QLatin1Char('\t') && !IsBreak(ch)) continue;
    endCell(i);
    if (IsBreak(ch)) {
      PasteLine(cells, r0 + k, c0, cmax, conflict, refusal);
      cells.clear();
      ++k;
      // Two break characters in a row count as one, so a CR LF pair moves down one row and not
      // two.
      if (i + 1 < length && IsBreak(text[i + 1])) ++i;
    }
    start = i + 1;
  }
  // Text that does not end in a line break still has its last line to paste.
  if (length > 0 && !IsBreak(text[length - 1])) {
    // A last line ending in a tab is pasted with the cells it has.
    if (text[length - 1] != QLatin1Char('\t')) endCell(length);
    PasteLine(cells, r0 + k, c0, cmax, conflict, refusal);
  }
  // Level values refused as a typed one is: told once, each keeps its value.
  if (!refusal.isEmpty()) MessageBox(refusal, QString(), MB_OK);
  if constexpr (!T::kSource) {
    if (conflict)
      MessageBox(QStringLiteral("The Paste data has repeated output, the repeated output will be set 0. "), QString(),
                 MB_OK | MB_ICONINFORMATION);
  }
}

template <class T>
void CDlgRecordGridEditor<T>::PasteLine(const QStringList& cells, long row, int c0, int cmax, bool& conflict,
                                        QString& refusal) {
  const int m = static_cast<int>(cells.size());
  // Also guards the division in the loop below. A selection 6 columns wide takes a line of 2 cells
  // three times and a line of 4 cells once.
  if (m == 0) return;
  // A line is repeated side by side as often as it fits whole.
  for (int j = 0; j < (cmax - c0 + 1) / m; ++j)
    if (PasteGridRow(c0 + j * m, row, cells, refusal)) conflict = true;
}

template <class T>
bool CDlgRecordGridEditor<T>::PasteGridRow(int col, long row, const QStringList& cells, QString& refusal) {
  // Pastes one line into one row and returns true if an output was set to 0 because it was already
  // in use. Names and values are gathered in a record, which is stored once at the end; rows
  // beyond the grid are ignored.
  if (row < 0 || row >= m_pGrid->RowCount() || !m_pConfig) return false;
  MySourceCug& grid = *m_pGrid;
  Record record{};
  GetRecordFromGridRow(row, &record);
  // Remembered now, because the record gets an id further down and the report depends on whether
  // the row was blank.
  const bool isNew = record.id == 0;
  bool conflict = false;
  bool pasted[3] = {false, false, false};
  QString oldNames[3], newNames[3];
  Changes changes;
  uint16_t* values = T::Values(record);
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const int t = col + i;
    if (t >= grid.ColCount()) break;
    QString s = cells[i];
    if (t == kNumberCol) continue;  // a pasted number never renumbers
    if (t <= kLongNameCol) {
      // The old name stays when the stored form cannot hold the new one.
      if (!NameCharactersHeld(this, s)) continue;
      const std::string utf8 = s.toStdString();
      // No record is excepted: a name any record holds is refused.
      const bool valid = t == kNameCol        ? T::ValidEngName(*m_pConfig, utf8, 0)
                         : t == kPanelNameCol ? T::ValidNickName(*m_pConfig, utf8, 0)
                                              : T::ValidName(*m_pConfig, utf8, 0);
      if (!valid) {
        MessageBox(QStringLiteral("The incremental name( %1 ) is a duplicate.").arg(s), QString(), MB_OK);
        continue;
      }
      const int k = t - kNameCol;
      pasted[k] = true;
      if (t == kNameCol) {
        oldNames[k] = FieldText(record.engName);
        PutText(record.engName, utf8);
        // Read back from the field, so the report names what the record really holds.
        newNames[k] = FieldText(record.engName);
      } else if (t == kPanelNameCol) {
        oldNames[k] = FieldText(record.nickName);
        PutText(record.nickName, utf8);
        newNames[k] = FieldText(record.nickName);
      } else {
        oldNames[k] = FieldText(record.name);
        PutText(record.name, utf8);
        newNames[k] = FieldText(record.name);
      }
      continue;
    }
    // Separators for thousands are removed, so "1,024" is pasted as 1024. A text with anything
    // else than digits leaves the value alone.
    s.remove(QLatin1Char(','));
    if (!IsAllDigits(s.toStdString())) continue;
    const uint16_t v = static_cast<uint16_t>(s.toULongLong());
    const uint16_t levelId = ColumnLevelId(t);
    if (levelId < 1 || levelId > P2_MAX_LEVELS) continue;
    const uint16_t oldValue = values[levelId - 1];
    // Checked as a typed value is: a refused one leaves the stored value.
    if (QString why = LevelValueRefusal(levelId, v); !why.isEmpty()) {
      refusal = why;
      continue;
    }
    uint16_t newValue = v;
    if (newValue == oldValue) continue;
    if constexpr (!T::kSource) {
      // The output is replaced by 0 and the paste goes on; OnPasteSelected tells the user once at
      // the end.
      if (IsLevelConflict(t, row, newValue)) {
        newValue = 0;
        conflict = true;
      }
    }
    values[levelId - 1] = newValue;
    if (oldValue != newValue || !T::kSource)
      changes.push_back(T::MakeChange(levelId - 1, oldValue, newValue, LevelNickName(levelId)));
    if constexpr (T::kSource) {
      grid.QuickSetTextColor(t, row, newValue == 0 ? kGreyText : kBlackText);
      grid.QuickSetBackColor(t, row, MySourceCug::StripeColor(row));
    }
  }

  if (isNew) {
    // A new record needs all three names, since a paste does not copy one into the others. The id
    // is fetched only after this test.
    if (FieldText(record.engName).isEmpty() || FieldText(record.nickName).isEmpty() || FieldText(record.name).isEmpty())
      return conflict;
    uint16_t id = 0;
    if (!T::NewId(*m_pConfig, id)) return conflict;
    record.id = id;
  }
  const auto v = m_pConfig->GetConfigureVersion();
  // Gives a number to a record that lacks one; a number the row already has is kept.
  if (v != SC_CONFIGURE_V1 && v != SC_CONFIGURE_TARVO && record.number == 0) {
    uint16_t number = 0;
    if (!T::NewNumber(*m_pConfig, number)) return conflict;
    record.number = number;
  }
  if (!StoreRow(row, record)) return conflict;
  grid.RedrawAll();
  // A new record is reported as a whole. Reports of its names and values follow only for a record
  // that was there before.
  if (isNew) {
    ReportAdd(&record);
    return conflict;
  }
  for (int k = 0; k < 3; ++k)
    if (pasted[k]) ReportName(kNameCol + k, &record, oldNames[k], newNames[k]);
  ReportLevels(&record, changes);
  return conflict;
}

// --- fills and increments ------------------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::OnFillDown() {
  FillVertical(true);
}

template <class T>
void CDlgRecordGridEditor<T>::OnFillUp() {
  FillVertical(false);
}

template <class T>
void CDlgRecordGridEditor<T>::FillVertical(bool down) {
  if (!m_pConfig) return;
  IndexScope scope(m_conflicts);
  for (const auto& b : m_pGrid->SelectedBlocks()) {
    // A block of one row has no row to fill and ends the command, along with any blocks after it.
    if (b.endRow - b.startRow < 1) return;
    Record from{};
    GetRecordFromGridRow(down ? b.startRow : b.endRow, &from);
    if (from.id == 0) {
      MessageBox(down ? QStringLiteral("The first row of the selected area must contain a valid source.")
                      : QStringLiteral("The bottom row of the selected area must contain a valid source."),
                 QString(), MB_OK);
      return;
    }
    const long step = down ? 1 : -1;
    // One loop serves both directions. For rows 3 to 6, filling down reads row 3 and writes 4, 5,
    // 6; filling up reads row 6 and writes 5, 4, 3.
    for (long row = down ? b.startRow + 1 : b.endRow - 1; row >= b.startRow && row <= b.endRow; row += step) {
      Record record{};
      GetRecordFromGridRow(row, &record);
      if (record.id == 0) continue;
      Changes changes;
      // The source row's values as they are: no level check.
      for (int col = std::max(b.startCol, kFirstLevelCol); col <= b.endCol; ++col) {
        const uint16_t levelId = ColumnLevelId(col);
        if (levelId < 1 || levelId > P2_MAX_LEVELS) continue;
        // The change is recorded before the slot is overwritten, as it needs the old value.
        RecordChange(changes, levelId, T::Values(record)[levelId - 1], T::Values(from)[levelId - 1]);
        T::Values(record)[levelId - 1] = T::Values(from)[levelId - 1];
      }
      if (StoreRow(row, record)) ReportLevels(&record, changes);
    }
    m_pGrid->RedrawAll();
  }
}

template <class T>
void CDlgRecordGridEditor<T>::OnFillRight() {
  FillHorizontal(true);
}

template <class T>
void CDlgRecordGridEditor<T>::OnFillLeft() {
  FillHorizontal(false);
}

template <class T>
void CDlgRecordGridEditor<T>::FillHorizontal(bool right) {
  if (!m_pConfig) return;
  IndexScope scope(m_conflicts);
  for (const auto& b : m_pGrid->SelectedBlocks()) {
    if (b.endCol - b.startCol < 1) return;
    // Name columns in the selection are skipped, so the value copied to the right comes from the
    // first level column selected.
    const int start = std::max(b.startCol, kFirstLevelCol);
    for (long row = b.startRow; row <= b.endRow; ++row) {
      Record record{};
      GetRecordFromGridRow(row, &record);
      if (record.id == 0) continue;
      const uint16_t v = static_cast<uint16_t>(m_pGrid->GetCellNumber(right ? start : b.endCol, row));
      Changes changes;
      const int first = right ? start + 1 : b.endCol - 1;
      const int step = right ? 1 : -1;
      for (int col = first; col >= start && col <= b.endCol; col += step) {
        const uint16_t levelId = ColumnLevelId(col);
        if (levelId < 1 || levelId > P2_MAX_LEVELS) continue;
        // The value is tested against each level by itself. An output of 20 filled across levels
        // with 32 and 16 outputs is stored as 20 in the first and as 0 in the second.
        const uint16_t value = CheckLevelValue(levelId, v);
        RecordChange(changes, levelId, T::Values(record)[levelId - 1], value);
        T::Values(record)[levelId - 1] = value;
      }
      if (StoreRow(row, record)) ReportLevels(&record, changes);
    }
    m_pGrid->RedrawAll();
  }
}

template <class T>
void CDlgRecordGridEditor<T>::OnAutoIncr() {
  if (!m_pConfig) return;
  IndexScope scope(m_conflicts);
  bool repeated = false;
  for (const auto& b : m_pGrid->SelectedBlocks()) {
    if (b.endRow - b.startRow < 1) return;
    Record previous{};
    // Counts down the rows, each selected column by itself: a first row of 5 gives 6, 7, 8 below
    // it. The first row is only read and must hold a record.
    GetRecordFromGridRow(b.startRow, &previous);
    if (previous.id == 0) {
      MessageBox(QStringLiteral("The first row of the selected area must contain a valid %1.").arg(Kind()), QString(),
                 MB_OK);
      return;
    }
    for (long row = b.startRow + 1; row <= b.endRow; ++row) {
      Record record{};
      GetRecordFromGridRow(row, &record);
      if (record.id == 0) continue;
      // Holds the values to count on from, which for destinations can differ from those stored.
      // After 5, the next row wants 6; if 6 is taken it stores 0, but this copy keeps 6, so the
      // row after it tries 7.
      Record carried = record;
      Changes changes;
      for (int col = b.startCol; col <= b.endCol; ++col) {
        const uint16_t levelId = ColumnLevelId(col);
        if (levelId < 1 || levelId > P2_MAX_LEVELS) continue;
        const uint16_t before = T::Values(previous)[levelId - 1];
        // A 0 above leaves this row's value as it is, and the following row then counts on from
        // that value.
        if (before == 0) continue;
        const uint16_t oldValue = T::Values(record)[levelId - 1];
        uint16_t value = CheckLevelValue(levelId, static_cast<uint16_t>(before + 1));
        T::Values(carried)[levelId - 1] = value;
        if constexpr (!T::kSource) {
          // The next row counts on from the value before its zeroing.
          if (value != oldValue && IsLevelConflict(col, row, value)) {
            value = 0;
            repeated = true;
          }
        }
        T::Values(record)[levelId - 1] = value;
        RecordChange(changes, levelId, oldValue, value);
      }
      if (StoreRow(row, record)) {
        // Only a stored row becomes the new base. Blank or refused rows are passed over, and the
        // count goes on from the last stored row.
        previous = T::kSource ? record : carried;
        ReportLevels(&record, changes);
      }
    }
    m_pGrid->RedrawAll();
  }
  if constexpr (!T::kSource) {
    if (repeated)
      MessageBox(QStringLiteral("The Auto Increment has repeated output, the repeated output will be set 0. "),
                 QString(), MB_OK | MB_ICONINFORMATION);
  }
}

template <class T>
void CDlgRecordGridEditor<T>::OnAutoIncrBlock() {
  if (!m_pConfig) return;
  IndexScope scope(m_conflicts);
  for (const auto& b : m_pGrid->SelectedBlocks()) {
    // The block must be at least two columns wide, since the count runs along the row.
    if (b.endCol - b.startCol < 1) return;
    Record first{};
    GetRecordFromGridRow(b.startRow, &first);
    if (first.id == 0) {
      MessageBox(QStringLiteral("The first row of the selected area must contain a valid %1.").arg(Kind()), QString(),
                 MB_OK);
      return;
    }
    if (b.startCol >= kFirstLevelCol) {
      const uint16_t startLevel = ColumnLevelId(b.startCol);
      // Read from the top left cell before any row is written. One counter runs through the block
      // row by row: a start of 10 over three columns gives 10, 11, 12 and then 13, 14, 15 in the
      // next row.
      uint16_t counter =
          startLevel >= 1 && startLevel <= P2_MAX_LEVELS ? T::Values(first)[startLevel - 1] : uint16_t(0);
      if (counter == 0) return;
      for (long row = b.startRow; row <= b.endRow; ++row) {
        Record record{};
        GetRecordFromGridRow(row, &record);
        if (record.id == 0) continue;
        Changes changes;
        for (int col = b.startCol; col <= b.endCol; ++col) {
          const uint16_t levelId = ColumnLevelId(col);
          if (levelId < 1 || levelId > P2_MAX_LEVELS) continue;
          const uint16_t oldValue = T::Values(record)[levelId - 1];
          const uint16_t value = CheckLevelValue(levelId, counter);
          // Moves on even when the level refused the value and 0 was stored, so the cells after it
          // keep the numbers their place gives them. Rows without a record do not use any up.
          counter = static_cast<uint16_t>(counter + 1);
          T::Values(record)[levelId - 1] = value;
          RecordChange(changes, levelId, oldValue, value);
        }
        if (StoreRow(row, record)) ReportLevels(&record, changes);
      }
    }
    m_pGrid->RedrawAll();
  }
}

template <class T>
void CDlgRecordGridEditor<T>::OnCopyAndIncr() {
  if (!m_pConfig) return;
  IndexScope scope(m_conflicts);
  const auto v = m_pConfig->GetConfigureVersion();
  for (const auto& b : m_pGrid->SelectedBlocks()) {
    if (b.endRow - b.startRow < 1) return;
    if (b.startCol > kLongNameCol) {
      MessageBox(QStringLiteral("The selected block must start in one of the name columns."), QString(), MB_OK);
      return;
    }
    // The first row is the pattern. Each round turns it into the next row's record, so names and
    // values count on from the row before and not from the first.
    Record tmpl{};
    GetRecordFromGridRow(b.startRow, &tmpl);
    if (tmpl.id == 0) {
      MessageBox(QStringLiteral("The first row of the selected area must contain a valid %1.").arg(Kind()), QString(),
                 MB_OK);
      return;
    }
    for (long row = b.startRow + 1; row <= b.endRow; ++row) {
      Record target{};
      GetRecordFromGridRow(row, &target);
      // The duplicate test excepts the target's own record (none when empty).
      const uint16_t except = target.id;
      std::string names[3] = {FieldString(tmpl.engName), FieldString(tmpl.nickName), FieldString(tmpl.name)};
      const size_t widths[3] = {8, 8, 32};
      for (int k = 0; k < 3; ++k) {
        // A name that cannot be increased, or is already taken, ends the command. The rows written
        // before it stay as they are.
        if (!IncrementName(names[k], widths[k])) {
          MessageBox(QStringLiteral("Can't increase this name"), QString(), MB_OK);
          return;
        }
        const bool valid = k == 0   ? T::ValidEngName(*m_pConfig, names[k], except)
                           : k == 1 ? T::ValidNickName(*m_pConfig, names[k], except)
                                    : T::ValidName(*m_pConfig, names[k], except);
        if (!valid) {
          MessageBox(QStringLiteral("The incremental name( %1 ) is a duplicate.").arg(QString::fromStdString(names[k])),
                     QString(), MB_OK);
          return;
        }
      }
      if (v != SC_CONFIGURE_V1 && v != SC_CONFIGURE_TARVO) {
        // A row that already has a record keeps its number and its id; only a blank row gets new
        // ones.
        if (target.number != 0) {
          tmpl.number = target.number;
        } else {
          uint16_t number = 0;
          if (!T::NewNumber(*m_pConfig, number)) return;
          tmpl.number = number;
        }
      }
      PutText(tmpl.engName, names[0]);
      PutText(tmpl.nickName, names[1]);
      PutText(tmpl.name, names[2]);
      if (target.id != 0) {
        tmpl.id = target.id;
      } else {
        uint16_t id = 0;
        if (!T::NewId(*m_pConfig, id)) return;
        tmpl.id = id;
      }
      uint16_t* values = T::Values(tmpl);
      for (int level = 1; level <= LevelSlots(); ++level) {
        // Levels to the right of the selection keep the target row's own values. If the block ends
        // at the second level column, those two levels count on and the third is left alone. A
        // pattern value of 0 is carried down as 0.
        if (GetLevelColByLevelId(static_cast<uint16_t>(level)) > b.endCol) {
          values[level - 1] = T::Values(target)[level - 1];
        } else if (values[level - 1] > 0) {
          values[level - 1] =
              CheckLevelValue(static_cast<uint16_t>(level), static_cast<uint16_t>(values[level - 1] + 1));
        }
      }
      if (!StoreRow(row, tmpl)) continue;
      if (target.id == 0) {
        ReportAdd(&tmpl);
        continue;
      }
      // A row that held a record was updated, not added: an added item's
      // undo would delete a record that existed before the command.
      const QString oldNames[3] = {FieldText(target.engName), FieldText(target.nickName), FieldText(target.name)};
      const QString newNames[3] = {FieldText(tmpl.engName), FieldText(tmpl.nickName), FieldText(tmpl.name)};
      // Only names that really differ are reported; the levels and the number below follow the
      // same rule.
      for (int k = 0; k < 3; ++k)
        if (oldNames[k] != newNames[k]) ReportName(kNameCol + k, &tmpl, oldNames[k], newNames[k]);
      Changes changes;
      for (int level = 1; level <= LevelSlots(); ++level)
        RecordChange(changes, static_cast<uint16_t>(level), T::Values(target)[level - 1], values[level - 1]);
      if (!changes.empty()) ReportLevels(&tmpl, changes);
      if (target.number != tmpl.number) {
        const int oldNumber = target.number, newNumber = tmpl.number;
        ReportOrder(&tmpl, oldNumber, newNumber);
      }
    }
    m_pGrid->RedrawAll();
  }
}

// --- add range -------------------------------------------------------------------------------------

template <class T>
void CDlgRecordGridEditor<T>::OnAddRange() {
  if (!m_pConfig) return;
  CDlgAddItemRange dlg(nullptr);
  dlg.m_strItemKind = T::kSource ? QStringLiteral("Sources") : QStringLiteral("Destinations");
  dlg.SetConfiguration(m_pConfig);
  // Anything but OK leaves the configuration untouched.
  if (dlg.DoModal() != IDOK) return;
  const uint16_t count = static_cast<uint16_t>(dlg.m_nItemCount);
  if (count == 0) return;
  Record record{};
  uint16_t* values = T::Values(record);
  for (int level = 1; level <= static_cast<int>(P2_MAX_LEVELS); ++level) {
    const uint16_t start = dlg.m_nStartNumber[level - 1];
    // A start value that does not fit its level becomes 0, and AddRange then leaves that level at
    // 0 for the whole range.
    if (start > 0) values[level - 1] = CheckLevelValue(static_cast<uint16_t>(level), start, true);
  }
  const long row = m_pGrid->GetLastUsedRow() + 1;
  // On the destination page a range needs a free row below the last used one. The source page goes
  // on and skips the drawing of rows the grid does not have.
  if (!T::kSource && row >= m_pGrid->RowCount()) return;
  uint16_t id = 0;
  if (!T::NewId(*m_pConfig, id)) return;
  record.id = id;
  const auto v = m_pConfig->GetConfigureVersion();
  if (v == SC_CONFIGURE_V2 || v == SC_CONFIGURE_V3 || v == SC_CONFIGURE_MELKO) {
    uint16_t number = 0;
    if (!T::NewNumber(*m_pConfig, number)) return;
    record.number = number;
  }
  const std::string base = dlg.m_strBaseName.toStdString();
  // The three names come from one base text, cut to 8, 8 and 32, the same widths AddRange passes
  // to IncrementName.
  PutText(record.engName, corvane::cfgtext::CutWide(base, 8));
  PutText(record.nickName, corvane::cfgtext::CutWide(base, 8));
  PutText(record.name, corvane::cfgtext::CutWide(base, 32));
  if (T::Set(*m_pConfig, &record)) {
    if (row < m_pGrid->RowCount()) UpdateGridRow(row, &record);
    m_pGrid->RedrawRow(row);
    ReportAdd(&record);
  }
  // The first record is made above and the rest here: for a count of 10 this call makes 9, each
  // continuing from the record before it.
  AddRange(static_cast<uint16_t>(count - 1), row + 1, &record);
  m_pGrid->GotoCell(kNameCol, row);
}

template <class T>
void CDlgRecordGridEditor<T>::AddRange(uint16_t count, long row, Record* record) {
  // The caller's record is the running state: names and values are increased in place, so it must
  // already hold the first record of the range.
  if (!m_pConfig || !record) return;
  const auto v = m_pConfig->GetConfigureVersion();
  const int levelSlots = IsTarvoOrMelko() ? 8 : static_cast<int>(P2_MAX_LEVELS);
  for (uint16_t n = 0; n < count; ++n) {
    std::string names[3] = {FieldString(record->engName), FieldString(record->nickName), FieldString(record->name)};
    // A name that cannot be increased ends the range early; the records stored until then stay.
    if (!IncrementName(names[0], 8)) return;
    PutText(record->engName, names[0]);
    if (!IncrementName(names[1], 8)) return;
    PutText(record->nickName, names[1]);
    if (!IncrementName(names[2], 32)) return;
    PutText(record->name, names[2]);
    uint16_t id = 0;
    if (!T::NewId(*m_pConfig, id)) return;
    record->id = id;
    if (v == SC_CONFIGURE_V2 || v == SC_CONFIGURE_V3 || v == SC_CONFIGURE_MELKO) {
      uint16_t number = 0;
      if (!T::NewNumber(*m_pConfig, number)) return;
      record->number = number;
    }
    uint16_t* values = T::Values(*record);
    for (int level = 1; level <= levelSlots; ++level) {
      // A level without a start value stays unassigned for the whole range and does not begin to
      // count from 0.
      if (values[level - 1] == 0) continue;
      // A refused value stays 0 for the rest of the run.
      values[level - 1] =
          CheckLevelValue(static_cast<uint16_t>(level), static_cast<uint16_t>(values[level - 1] + 1), true);
    }
    // A refused record does not take up a row, so the next one stored is shown in its place.
    if (!T::Set(*m_pConfig, record)) continue;
    const bool shown = row < m_pGrid->RowCount();
    if (shown) UpdateGridRow(row, record);
    if constexpr (T::kSource) {
      m_pGrid->RedrawRow(row);
      ++row;
      ReportAdd(record);
    } else {
      if (shown) ReportAdd(record);
      m_pGrid->RedrawRow(row);
      ++row;
    }
  }
}

// --- keys, layout, profile --------------------------------------------------------

template <class T>
bool CDlgRecordGridEditor<T>::PreTranslateMessage(QKeyEvent* key) {
  // True means that the key is used up. These commands do not pass through OnGridMenuCommand, so
  // cut and paste open their own index scope. Keys can also arrive before there is a grid, which
  // the commands test for themselves.
  if (key->modifiers() & Qt::ControlModifier) {
    switch (key->key()) {
      case Qt::Key_A:
        OnSelectedAll();
        return true;
      case Qt::Key_C:
        OnCopySelected();
        return true;
      case Qt::Key_V:
        OnPasteSelected(m_pGrid ? m_pGrid->CurrentCol() : -1, m_pGrid ? m_pGrid->CurrentRow() : -1);
        return true;
      case Qt::Key_X:
        OnCutSelected();
        return true;
      default:
        break;
    }
  }
  // An Escape the grid's editor did not take never closes the page.
  return key->key() == Qt::Key_Escape;
}

template <class T>
bool CDlgRecordGridEditor<T>::IsOnlineUpdate() {
  // A page without a configuration counts as not online.
  return m_pConfig && m_pConfig->IsOnlineUpdating();
}

template <class T>
void CDlgRecordGridEditor<T>::resizeEvent(QResizeEvent* e) {
  // The base class handles the event first, and the title and grid are then placed for the new
  // size.
  CSCCfgDlg::resizeEvent(e);
  OnSize(0, e->size().width(), e->size().height());
}

template <class T>
void CDlgRecordGridEditor<T>::OnSize(int, int, int) {
  // A grid that was not attached has no parent widget and is left alone. The size arguments are
  // not used, since the page is measured directly; that is why InitData can pass zeros.
  if (!m_pGrid || !m_pGrid->parentWidget()) return;
  constexpr int M = 30;
  constexpr int G = 10;
  const QSize title = m_Title.size();
  const int W = std::max(width() - 2 * M, 0);
  // With a page 600 high and a title 20 high, the grid gets at most 600 - 60 - 20 - 10 = 510 and
  // starts at 60, so it ends 30 above the lower edge.
  const int H = height() - 2 * M - title.height() - G;
  int h = m_pGrid->GetFullHeight();
  // A grid that is too high is reduced to a height the grid itself chooses from its rows, within
  // the space given.
  if (h > H) h = m_pGrid->FitHeightToRows(H);
  m_pGrid->setGeometry(M, M + G + title.height(), W, std::max(h, 0));
  m_Title.move((width() - title.width()) / 2, M);
}

template <class T>
void CDlgRecordGridEditor<T>::SelectDefaultCell() {
  // Goes back to the cell the destructor saved. It needs the profile key set and the grid filled,
  // or there is nothing to look up or to search.
  if (m_strProfileKey.isEmpty() || !m_pGrid) return;
  const char* section = T::kSource ? "SrcEditor" : "DesEditor";
  m_nDefaultId = platform::settings::GetInt(
      section, ProfileEntry(m_strProfileKey, T::kSource ? " - DefaultSelSrc" : " - DefaultSelDes"), 0);
  m_nDefaultLevId = platform::settings::GetInt(section, ProfileEntry(m_strProfileKey, " - DefaultSelLev"), 0);
  if (m_nDefaultId == 0) return;
  const long row = GetRowById(static_cast<uint16_t>(m_nDefaultId));
  // A saved level id of 0 means the cell was not in a level column, and column 0 is used. If the
  // record or the level no longer exists, the search gives -1 and the cursor stays where it is.
  const int col = m_nDefaultLevId != 0 ? GetLevelColByLevelId(static_cast<uint16_t>(m_nDefaultLevId)) : 0;
  if (row >= 0 && col >= 0) m_pGrid->GotoCell(col, row);
}

// The member functions are defined in this source file, so the two kinds must be instantiated here
// for other files to link against them. A third kind would need its own trait functions above and
// a line here.
template class CDlgRecordGridEditor<SourceGridTraits>;
template class CDlgRecordGridEditor<DestinationGridTraits>;

}  // namespace VkControl
