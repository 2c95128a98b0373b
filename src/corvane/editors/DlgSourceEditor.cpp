#include "corvane/editors/DlgSourceEditor.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <exception>

#include "corvane/controls/NameHelpers.h"
#include "corvane/editors/TielineSrcDlg.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Settings.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

namespace {

constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
constexpr int kPanelNameCol = 2;
constexpr int kLongNameCol = 3;
constexpr int kFirstLevelCol = 4;
constexpr long kSpareRows = 20;

constexpr COLORREF kRose = RGB(255, 86, 136);
constexpr COLORREF kGreyText = RGB(144, 144, 144);
constexpr COLORREF kBlackText = RGB(0, 0, 0);

const char* const kProfileSection = "SrcEditor";

template <size_t N>
QString FieldText(const char (&field)[N]) {
  return QString::fromStdString(CStringFromCharBuf(field, N));
}

std::string ProfileEntry(const QString& prefix, const char* entry) { return prefix.toStdString() + entry; }

}  // namespace

CDlgSourceEditor::CDlgSourceEditor(QWidget* parent) : CSCCfgDlg(IDD, parent) {
  // An embedded page (child style) when it has a parent.
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(343, 243)));
  auto* placeholder = new QLabel(QStringLiteral("Sources"), this);
  placeholder->setFrameStyle(QFrame::Box | QFrame::Plain);
  placeholder->setGeometry(MapDialogRect(QRect(7, 28, 329, 208)));
  vkui::SetCtrlId(placeholder, IDC_GRID);
  m_Title.setParent(this);
  m_Title.setText(QStringLiteral("Source Configuration"));
  m_Title.setAlignment(Qt::AlignCenter);
  m_Title.setGeometry(MapDialogRect(QRect(96, 7, 150, 16)));
  DoDataExchange();
  OnInitDialog();
}

CDlgSourceEditor::~CDlgSourceEditor() {
  if (m_pGrid && !m_strProfileKey.isEmpty() && m_pGrid->CurrentCol() >= 0 && m_pGrid->CurrentRow() >= 0) {
    try {
      p2_com_source_data source{};
      GetSourceDataFromGridRow(m_pGrid->CurrentRow(), &source);
      m_nDefaultSrcId = source.id;
      m_nDefaultLevId = ColumnLevelId(m_pGrid->CurrentCol());
      platform::settings::SetInt(kProfileSection, ProfileEntry(m_strProfileKey, " - DefaultSelSrc"), m_nDefaultSrcId);
      platform::settings::SetInt(kProfileSection, ProfileEntry(m_strProfileKey, " - DefaultSelLev"), m_nDefaultLevId);
    } catch (const std::exception& e) {
      qWarning("CDlgSourceEditor: the current cell was not saved: %s", e.what());
    }
  }
  delete m_pGrid;
  m_pGrid = nullptr;
}

void CDlgSourceEditor::DoDataExchange() { vkui::SetCtrlId(&m_Title, IDC_TITLE); }

void CDlgSourceEditor::OnInitDialog() {
  m_Title.PreSubclassWindow();
  m_Title.SetBold(true, true);
  m_Title.SetFont(QString(), 12, true);
}

// --- binding and set-up ----------------------------------------------------------------

void CDlgSourceEditor::InitData(CSCCommonCfg* config) {
  if (m_pGrid) return;  // bound once
  m_pConfig = config;
  m_pGrid = new MySourceCug;
  InitSourceGrid();
  OnSize(0, 0, 0);
  EnableAllSubCtrls(IsCanUpdate(SCCFG_SOURCE | SCCFG_MODIFY));
}

int CDlgSourceEditor::LevelSlots() const {
  return m_pConfig ? std::clamp(m_pConfig->GetMaxLevelCount(), 0, static_cast<int>(P2_MAX_LEVELS)) : 0;
}

bool CDlgSourceEditor::IsTarvoOrMelko() const {
  const auto v = m_pConfig->GetConfigureVersion();
  return v == SC_CONFIGURE_TARVO || v == SC_CONFIGURE_MELKO;
}

bool CDlgSourceEditor::HasNumbers() const {
  const auto v = m_pConfig->GetConfigureVersion();
  return v != SC_CONFIGURE_V1 && v != SC_CONFIGURE_TARVO;
}

void CDlgSourceEditor::InitSourceGrid() {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  grid.AttachGrid(this, IDC_GRID);
  vkgrid::GridCell def;
  def.SetAlignment(vkgrid::kAlignCenter | vkgrid::kAlignVCenter);
  grid.SetGridDefault(def);
  grid.SetDefColWidth(100);
  grid.SetColCount(kFirstLevelCol + std::max(m_pConfig->GetMaxLevelCount(), 0));
  grid.SetRowCount(static_cast<long>(m_pConfig->GetSourcesInfo().size()) + kSpareRows);
  grid.SetMaxRows(m_pConfig->GetMaxSrcCount());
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
  p2_com_level_data level{};
  for (int ok = m_pConfig->Get_First_Level_Data_ByLevelNum(&level); ok;
       ok = m_pConfig->Get_Next_Level_Data_ByLevelNum(&level)) {
    const int col = kFirstLevelCol + found;
    if (col >= grid.ColCount()) grid.SetColCount(col + 1);
    grid.QuickSetText(col, -1, FieldText(level.nickName));
    grid.QuickSetParam(col, -1, level.id);
    ++found;
  }
  grid.SetColCount(kFirstLevelCol + found);

  if (!HasNumbers() || m_pConfig->GetConfigureVersion() == SC_CONFIGURE_TARVO) {
    // V1 and Tarvo: the number is the id.
    vkgrid::GridCell number;
    grid.GetColDefault(kNumberCol, &number);
    number.SetReadOnly(true);
    grid.SetColDefault(kNumberCol, number);
  }
  grid.EnableMenu(true);
  grid.SetMultiSelect(true);
  grid.GotoCell(kNameCol, -1);
  grid.GotoCell(kNameCol, 0);

  long row = 0;
  for (const auto& source : m_pConfig->GetSourcesInfo())
    if (source) UpdateGridRowWithSourceData(row++, source.get());

  grid.resize(grid.GetFullWidth(), grid.GetFullHeight());
}

// --- rows -------------------------------------------------------------------------------

bool CDlgSourceEditor::ReadTielineSources(uint16_t sourceId, std::vector<p2_tieline_source_data>& out) {
  try {
    m_pConfig->Config_Get_TielineSourceData(sourceId, out);
    return true;
  } catch (const std::exception& e) {
    // A loaded file may hold a tieline source on a level that cannot be;
    // the page goes on without the source's tieline sources.
    qWarning("CDlgSourceEditor: tieline sources of source %u unreadable: %s", unsigned(sourceId), e.what());
    out.assign(static_cast<size_t>(std::max(m_pConfig->GetMaxLevelCount(), 0)), p2_tieline_source_data{});
    return false;
  }
}

QString CDlgSourceEditor::LevelNickName(uint16_t levelId) {
  std::string nickName;
  m_pConfig->Config_Get_LevelNickName_ByID(levelId, nickName);
  return QString::fromStdString(nickName);
}

QString CDlgSourceEditor::TielineText(const p2_tieline_source_data& entry) {
  std::string nickName;
  if (m_pConfig->Config_Get_LevelNickName_ByID(entry.otherLevel, nickName))
    return QStringLiteral("%1 On %2")
        .arg(entry.inputNumber)
        .arg(QString::fromStdString(corvane::cfgtext::CutWide(nickName, 8)));
  return QStringLiteral("%1 On L%2").arg(entry.inputNumber).arg(entry.otherLevel + 1);
}

void CDlgSourceEditor::SetRowColour(int col, long row, bool black) {
  if (black) {
    m_pGrid->QuickSetTextColor(col, row, kBlackText);
    m_pGrid->QuickSetBackColor(col, row, MySourceCug::StripeColor(row));
  } else {
    m_pGrid->QuickSetTextColor(col, row, kGreyText);
  }
}

void CDlgSourceEditor::UpdateGridRowWithSourceData(long row, const p2_com_source_data* source) {
  if (!source || !m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  grid.QuickSetNumber(kNumberCol, row, HasNumbers() ? source->number : source->id);
  grid.QuickSetParam(kNumberCol, row, source->id);
  grid.QuickSetText(kNameCol, row, FieldText(source->engName));
  grid.QuickSetText(kPanelNameCol, row, FieldText(source->nickName));
  grid.QuickSetText(kLongNameCol, row, FieldText(source->name));

  const bool tielines = !IsTarvoOrMelko();
  if (tielines) ReadTielineSources(source->id, m_arrTielineSrc);
  for (int i = 0; i < LevelSlots(); ++i) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(i + 1));
    if (col < 0) continue;
    const uint16_t input = source->input[i];
    if (input > 0) {
      grid.QuickSetNumber(col, row, input);
      grid.QuickSetTextColor(col, row, kBlackText);
      p2_com_level_data level{};
      if (m_pConfig->Config_Get_Level_ByID(static_cast<uint16_t>(i + 1), &level)) {
        grid.QuickSetBackColor(col, row,
                               IsValidSourceNumber(input, level.numInputs) ? MySourceCug::StripeColor(row) : kRose);
      }
    } else {
      grid.QuickSetText(col, row, QString());
    }
    if (tielines && static_cast<size_t>(i) < m_arrTielineSrc.size() && m_arrTielineSrc[i].id != 0)
      grid.QuickSetText(col, row, TielineText(m_arrTielineSrc[i]));
  }
}

void CDlgSourceEditor::GetSourceDataFromGridRow(long row, p2_com_source_data* source) {
  if (!m_pConfig || !source) return;
  std::memset(static_cast<void*>(source), 0, sizeof *source);
  const MySourceCug& grid = *m_pGrid;
  if (m_pConfig->GetConfigureVersion() == SC_CONFIGURE_TARVO) {
    const int value = grid.GetCellNumber(kNumberCol, row);
    if (value != 0) source->id = static_cast<uint16_t>(value);
  } else {
    const long param = grid.GetCellParam(kNumberCol, row);
    if (param > 0) source->id = static_cast<uint16_t>(param);
  }
  corvane::cfgtext::PutField(source->engName, sizeof source->engName, grid.QuickGetText(kNameCol, row).toStdString());
  corvane::cfgtext::PutField(source->nickName, sizeof source->nickName,
                             grid.QuickGetText(kPanelNameCol, row).toStdString());
  corvane::cfgtext::PutField(source->name, sizeof source->name, grid.QuickGetText(kLongNameCol, row).toStdString());
  if (HasNumbers()) source->number = static_cast<uint16_t>(grid.GetCellNumber(kNumberCol, row));
  for (int i = 0; i < LevelSlots(); ++i) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(i + 1));
    if (col >= 0) source->input[i] = static_cast<uint16_t>(grid.GetCellNumber(col, row));
  }
}

bool CDlgSourceEditor::IsValidSourceNumber(uint16_t input, uint16_t levelInputs) const {
  if (input <= levelInputs) return true;
  if (input >= 4097 && input <= 4128) return true;
  if (input >= 8193 && input <= 10241) return true;
  const auto v = m_pConfig ? m_pConfig->GetConfigureVersion() : SC_CONFIGURE_NONE;
  return (v == SC_CONFIGURE_V2 || v == SC_CONFIGURE_V3) && input >= 16001 && input <= 16032;
}

long CDlgSourceEditor::GetSrcRowBySrcId(uint16_t id) const {
  for (long row = 0; row < m_pGrid->RowCount(); ++row)
    if (static_cast<uint16_t>(m_pGrid->GetCellParam(kNumberCol, row)) == id) return row;
  return -1;
}

int CDlgSourceEditor::GetLevelColByLevelId(uint16_t levelId) const {
  for (int col = kFirstLevelCol; col < m_pGrid->ColCount(); ++col)
    if (m_pGrid->GetCellParam(col, -1) == levelId) return col;
  return -1;
}

long CDlgSourceEditor::GetGridRowById(uint16_t number) const {
  for (long row = 0; row < m_pGrid->RowCount(); ++row) {
    if (m_pGrid->QuickGetText(kNumberCol, row).isEmpty()) continue;
    if (static_cast<uint16_t>(m_pGrid->GetCellNumber(kNumberCol, row)) == number) return row;
  }
  return -1;
}

uint16_t CDlgSourceEditor::RowSourceId(long row) const {
  const long param = m_pGrid->GetCellParam(kNumberCol, row);
  return param > 0 ? static_cast<uint16_t>(param) : 0;
}

uint16_t CDlgSourceEditor::ColumnLevelId(int col) const {
  return col >= kFirstLevelCol ? static_cast<uint16_t>(m_pGrid->GetCellParam(col, -1)) : 0;
}

// --- the three new-row operations -----------------------------------------------------

bool CDlgSourceEditor::SetNewSourceData(int, long row, p2_com_source_data& record) {
  if (!m_pConfig) return false;
  corvane::cfgtext::PutField(record.engName, sizeof record.engName, m_pGrid->QuickGetText(kNameCol, row).toStdString());
  corvane::cfgtext::PutField(record.nickName, sizeof record.nickName,
                             m_pGrid->QuickGetText(kPanelNameCol, row).toStdString());
  corvane::cfgtext::PutField(record.name, sizeof record.name, m_pGrid->QuickGetText(kLongNameCol, row).toStdString());
  if (HasNumbers()) record.number = static_cast<uint16_t>(m_pGrid->GetCellNumber(kNumberCol, row));
  uint16_t id = 0;
  if (!m_pConfig->Config_Get_NewSrcID(id)) return false;
  record.id = id;
  if (!m_pConfig->Config_Set_SrcData(&record)) return false;
  UpdateGridRowWithSourceData(row, &record);
  m_pGrid->RedrawAll();
  DoAddSrc(&record);
  return true;
}

void CDlgSourceEditor::CreateNewSourceNumber(long row) {
  const auto v = m_pConfig->GetConfigureVersion();
  if (v != SC_CONFIGURE_V2 && v != SC_CONFIGURE_V3 && v != SC_CONFIGURE_MELKO) return;
  if (static_cast<uint16_t>(m_pGrid->GetCellNumber(kNumberCol, row)) != 0) return;
  uint16_t number = 0;
  if (!m_pConfig->Config_Get_NewSrcNumber(number)) return;
  m_pGrid->QuickSetNumber(kNumberCol, row, number);
  m_pGrid->RedrawCell(kNumberCol, row);
}

void CDlgSourceEditor::SourceNameToAllNameCells(long row) {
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
    const QString shortName = QString::fromStdString(corvane::cfgtext::CutWide(name.toStdString(), 8));
    m_pGrid->QuickSetText(kNameCol, row, shortName);
    m_pGrid->QuickSetText(kPanelNameCol, row, shortName);
    m_pGrid->RedrawCell(kNameCol, row);
    m_pGrid->RedrawCell(kPanelNameCol, row);
  }
}

// --- notifications ------------------------------------------------------------------------

platform::LRESULT CDlgSourceEditor::OnGridNotify(MyCugNotify& n) {
  if (n.hdr.idFrom != IDC_GRID || !m_pGrid) return 0;
  try {
    switch (n.hdr.code) {
      case MYCUG_SETFOCUS:
        OnGridSetFocus(n);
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
    qWarning("CDlgSourceEditor: grid notification %d failed: %s", n.hdr.code, e.what());
  }
  return 0;
}

void CDlgSourceEditor::OnGridSetFocus(MyCugNotify&) {
  m_pGrid->GotoCell(std::max(m_pGrid->CurrentCol(), 0), std::max(m_pGrid->CurrentRow(), 0L));
}

void CDlgSourceEditor::OnGridDeleteKeyPressed() {
  vkgrid::GridCell cell;
  if (m_pGrid->GetCellIndirect(m_pGrid->CurrentCol(), m_pGrid->CurrentRow(), &cell) != vkgrid::kSuccess) return;
  if (cell.GetCellType() == vkgrid::kCellTypeText) OnDeleteSelected();
}

platform::LRESULT CDlgSourceEditor::OnGridEditVerify(MyCugNotify& n) {
  if (n.word1 < kFirstLevelCol || !n.CharCode()) return 0;
  const int32_t ch = *n.CharCode();
  return (ch >= '0' && ch <= '9') || ch == 0x7F ? 0 : 1;
}

void CDlgSourceEditor::OnGridSetCell(MyCugNotify& n) {
  vkgrid::GridCell* cell = n.Cell();
  const int col = static_cast<int>(n.word1);
  const long row = static_cast<long>(n.word2);
  if (!cell || col < kFirstLevelCol || row < 0 || cell->HasText()) return;
  if (m_pGrid->GetCellNumber(kNumberCol, row) == 0) return;
  // An existing source shows a grey 0 where it has no input.
  cell->SetNumber(0);
  cell->SetTextColor(kGreyText);
}

void CDlgSourceEditor::OnGridMenuStart(int col, long, int section) {
  m_pGrid->EmptyMenu();
  if (section != vkgrid::kSectionGrid || !m_pConfig) return;
  // Of the cell menu only the tieline entry exists so far.
  if (col >= kFirstLevelCol && IsCanUpdate(SCCFG_SOURCE | SCCFG_MODIFY) && !IsTarvoOrMelko() &&
      IsCanUpdate(SCCFG_SOURCE | SCCFG_DELETE) && m_pConfig->IsEnableTielineSrcs())
    m_pGrid->AddMenuItem(ID_SET_TIELINE_SOURCE, QStringLiteral("Set Tieline Source"));
}

void CDlgSourceEditor::OnGridMenuCommand(int col, long row, int section, int item) {
  if (section == vkgrid::kSectionGrid && item == ID_SET_TIELINE_SOURCE) OnSetTielineSource(col, row);
}

void CDlgSourceEditor::OnGridTHDClick(MyCugNotify& n) {
  const int col = static_cast<int>(n.word1);
  if (n.word2 != -1 || col < 0 || !m_pConfig) return;
  m_nSortDirection = m_nSortDirection != 1 ? 1 : 2;
  const long rows = static_cast<long>(m_pConfig->GetSourcesInfo().size());
  m_pGrid->SortByColumn(col, rows, m_nSortDirection == 1 ? vkgrid::kSortAscending : vkgrid::kSortDescending);
  m_pGrid->RedrawAll();
}

// --- editing --------------------------------------------------------------------------------

void CDlgSourceEditor::RestoreCell(int col, long row, const p2_com_source_data& stored, bool storedExists) {
  MySourceCug& grid = *m_pGrid;
  if (col >= kFirstLevelCol) {
    grid.QuickSetNumber(col, row, 0);
  } else if (!storedExists) {
    grid.QuickSetText(col, row, QString());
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

void CDlgSourceEditor::OnGridEditFinish(int col, long row) {
  if (!m_pConfig || col < 0 || row < 0) return;
  MySourceCug& grid = *m_pGrid;
  const uint16_t id = RowSourceId(row);
  SourceNameToAllNameCells(row);
  CreateNewSourceNumber(row);
  p2_com_source_data stored{};
  const bool storedExists = m_pConfig->Config_GetSrcData_ById(id, &stored) != 0;

  const QString text = grid.QuickGetText(col, row);
  const uint16_t levelId = ColumnLevelId(col);
  const bool levelSlot = levelId >= 1 && levelId <= P2_MAX_LEVELS;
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
      if (static_cast<uint16_t>(grid.GetCellNumber(col, row)) == (levelSlot ? stored.input[levelId - 1] : 0)) return;
      break;
  }

  QString message;
  bool accept = true;
  const std::string utf8 = text.toStdString();
  switch (col) {
    case kNameCol:
      accept = m_pConfig->Config_IsValidSourceEngName(utf8, id);
      break;
    case kPanelNameCol:
      accept = m_pConfig->Config_IsValidSourceNickName(utf8, id);
      break;
    case kLongNameCol:
      accept = m_pConfig->Config_IsValidSourceName(utf8, id);
      break;
    case kNumberCol:
      if (HasNumbers()) {
        std::string why;
        accept = m_pConfig->Config_IsValidSourceNumber(grid.GetCellNumber(col, row), id, why);
        // The configuration writes no text for a number below 1.
        message = why.empty() ? QStringLiteral("The number in this field must be greater than 0.")
                              : QString::fromStdString(why);
      }
      break;
    default: {
      if (!IsTarvoOrMelko() && !IsCanUpdate(SCCFG_SOURCE | SCCFG_DELETE) && levelId > 0) {
        // Online, a tieline source is not overwritten here.
        std::vector<p2_tieline_source_data> tielines;
        ReadTielineSources(id, tielines);
        if (levelId <= tielines.size() && tielines[levelId - 1].id != 0) {
          grid.QuickSetText(col, row, TielineText(tielines[levelId - 1]));
          grid.RedrawAll();
          return;
        }
      }
      const uint16_t value = static_cast<uint16_t>(grid.GetCellNumber(col, row));
      if (const p2_com_level_data* level = m_pConfig->Config_Get_Level(levelId)) {
        if (!IsValidSourceNumber(value, level->numInputs)) {
          accept = false;
          message = QStringLiteral("The value in this field is invalid as defined by the level definition.");
        }
      }
      break;
    }
  }
  if (!accept && col >= kNameCol && col <= kLongNameCol)
    message = QStringLiteral("The name in this field is too long or is a duplicate.");

  if (accept) {
    OnSourceGridCellDataChange(col, row);
    return;
  }
  MessageBox(message, QString(), MB_OK);
  RestoreCell(col, row, stored, storedExists);
  grid.GotoCell(col, row);
}

void CDlgSourceEditor::OnSourceGridCellDataChange(int col, long row) {
  if (!m_pConfig) return;
  MySourceCug& grid = *m_pGrid;
  const uint16_t id = RowSourceId(row);
  p2_com_source_data oldData{};
  if (id > 0) m_pConfig->Config_GetSrcData_ById(id, &oldData);
  p2_com_source_data newData{};
  GetSourceDataFromGridRow(row, &newData);

  if (newData.id == 0) {
    // The row has no source yet: a name makes one.
    if (col >= kNameCol && col <= kLongNameCol) {
      if (!SetNewSourceData(col, row, newData)) {
        MessageBox(QStringLiteral("Unable to add source data."), QString(), MB_OK);
        grid.ClearCellRange(0, row, grid.ColCount() - 1, row);
      }
      grid.RedrawAll();
    } else {
      grid.GotoCell(kNameCol, row);
    }
    return;
  }

  if (!m_pConfig->Config_Set_SrcData(&newData)) {
    MessageBox(QStringLiteral("Unable to update source data."), QString(), MB_OK);
    UpdateGridRowWithSourceData(row, &oldData);
    grid.RedrawAll();
    return;
  }

  const uint16_t levelId = ColumnLevelId(col);
  if (col >= kFirstLevelCol && levelId > 0) {
    if (!IsTarvoOrMelko() && !DeleteTielineSourceData(newData.id, levelId))
      MessageBox(QStringLiteral("Unable to delete tieline source data."), QString(), MB_OK);
    grid.QuickSetNumber(col, row, levelId <= P2_MAX_LEVELS ? newData.input[levelId - 1] : 0);
    grid.RedrawAll();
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
      if (QString::compare(oldName, newName, Qt::CaseInsensitive) == 0) return;
      grid.QuickSetText(col, row, newName);
      if (col == kNameCol)
        DoUpdateEngName(&newData, oldName, newName);
      else if (col == kPanelNameCol)
        DoUpdateNickName(&newData, oldName, newName);
      else
        DoUpdateName(&newData, oldName, newName);
      return;
    }
    case kNumberCol: {
      if (oldData.number == newData.number) return;
      grid.QuickSetNumber(col, row, newData.number);
      const int oldNumber = oldData.number;
      const int newNumber = newData.number;
      DoUpdateOrder(&newData, oldNumber, newNumber);
      return;
    }
    default:
      break;
  }

  int index = -1;
  for (int i = 0; i < LevelSlots(); ++i) {
    if (GetLevelColByLevelId(static_cast<uint16_t>(i + 1)) == col) {
      index = i;
      break;
    }
  }
  if (index < 0 || oldData.input[index] == newData.input[index]) return;
  LevelInputChanges changes;
  changes.push_back(
      {index, oldData.input[index], newData.input[index], LevelNickName(static_cast<uint16_t>(index + 1))});
  SetRowColour(col, row, newData.input[index] > 0);
  grid.RedrawCell(col, row);
  DoUpdateLevInput(&newData, changes);
}

// --- tieline sources -------------------------------------------------------------------------

bool CDlgSourceEditor::DeleteTielineSourceData(uint16_t sourceId, uint16_t levelId) {
  if (!m_pConfig) return false;
  if (levelId == 0 || levelId > LevelSlots()) return true;
  std::vector<p2_tieline_source_data> tielines;
  if (!ReadTielineSources(sourceId, tielines)) return false;
  if (levelId <= tielines.size() && tielines[levelId - 1].id != 0)
    return m_pConfig->Config_Delete_TielineSrc(tielines[levelId - 1].id) != 0;
  return true;
}

bool CDlgSourceEditor::SetTielineSourceData(p2_tieline_source_data& record) {
  if (!m_pConfig) return false;
  if (record.id == 0) {
    uint16_t id = 0;
    if (!m_pConfig->Config_Get_New_TielineSrcID(id)) return false;
    record.id = id;
  }
  return m_pConfig->Config_Set_TielineSrcData(&record) != 0;
}

void CDlgSourceEditor::OnSetTielineSource(int col, long row) {
  if (!m_pConfig || col < kFirstLevelCol || row < 0) return;
  MySourceCug& grid = *m_pGrid;
  CTielineSrcDlg dlg(nullptr);
  dlg.SetConfiguration(m_pConfig);
  dlg.m_strSourceLevel = grid.QuickGetText(col, -1);
  dlg.m_strSourceName = grid.QuickGetText(kNameCol, row);
  if (dlg.m_strSourceLevel.isEmpty() || dlg.m_strSourceName.isEmpty()) return;
  const uint16_t levelId = ColumnLevelId(col);
  // The source is keyed by its id, as everywhere else in this editor.
  const uint16_t sourceId = RowSourceId(row);
  std::vector<p2_tieline_source_data> tielines;
  ReadTielineSources(sourceId, tielines);
  p2_com_source_data* source = m_pConfig->Config_Get_Source(sourceId);
  if (!source) {
    MessageBox(QStringLiteral("Unable to get source data."), QString(), MB_OK);
    return;
  }

  const QString cellText = grid.QuickGetText(col, row);
  const bool plainInput = IsAllDigits(cellText.toStdString());
  if (!plainInput) {
    const int at = cellText.indexOf(QLatin1String(" On "));
    const QString before = at >= 0 ? cellText.left(at) : cellText;
    dlg.m_nInputIndex = static_cast<int>(vkgrid::GridCell::ParseNumber(before)) - 1;
    dlg.m_strTielineLevel = at >= 0 ? cellText.mid(at + 4) : QString();
  }
  if (dlg.DoModal() != IDOK) return;

  const QString newText = QStringLiteral("%1 On %2").arg(dlg.m_nInputIndex + 1).arg(dlg.m_strTielineLevel);
  if (newText == cellText) return;
  p2_tieline_source_data record{};
  if (levelId >= 1 && levelId <= tielines.size()) record = tielines[levelId - 1];
  if (record.id == 0) {
    record.srcId = sourceId;
    record.level = levelId;
  }
  record.inputNumber = static_cast<uint16_t>(dlg.m_nInputIndex + 1);
  record.otherLevel =
      m_pConfig->Config_Get_LevelID_ByNickName(corvane::cfgtext::ToAnsi(dlg.m_strTielineLevel.toStdString()).c_str());

  // The configuration takes a tieline source only where the source has no
  // input of its own.
  const bool slot = levelId >= 1 && levelId <= P2_MAX_LEVELS;
  if (plainInput && slot) source->input[levelId - 1] = 0;
  if (!SetTielineSourceData(record)) {
    if (plainInput && slot) source->input[levelId - 1] = static_cast<uint16_t>(grid.GetCellNumber(col, row));
    return;
  }
  grid.QuickSetText(col, row, newText);
  grid.RedrawCell(col, row);
  grid.GotoCell(col, row);
}

// --- keys, layout, profile, hooks --------------------------------------------------------

bool CDlgSourceEditor::PreTranslateMessage(QKeyEvent* key) {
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

bool CDlgSourceEditor::IsOnlineUpdate() { return m_pConfig && m_pConfig->IsOnlineUpdating(); }

void CDlgSourceEditor::resizeEvent(QResizeEvent* e) {
  CSCCfgDlg::resizeEvent(e);
  OnSize(0, e->size().width(), e->size().height());
}

void CDlgSourceEditor::OnSize(int, int, int) {
  if (!m_pGrid || !m_pGrid->parentWidget()) return;
  constexpr int M = 30;
  constexpr int G = 10;
  const QSize title = m_Title.size();
  const int W = std::max(width() - 2 * M, 0);
  const int H = height() - 2 * M - title.height() - G;
  int h = m_pGrid->GetFullHeight();
  if (h > H) h = m_pGrid->FitHeightToRows(H);
  m_pGrid->setGeometry(M, M + G + title.height(), W, std::max(h, 0));
  m_Title.move((width() - title.width()) / 2, M);
}

void CDlgSourceEditor::SelectDefaultCell() {
  if (m_strProfileKey.isEmpty() || !m_pGrid) return;
  m_nDefaultSrcId = platform::settings::GetInt(kProfileSection, ProfileEntry(m_strProfileKey, " - DefaultSelSrc"), 0);
  m_nDefaultLevId = platform::settings::GetInt(kProfileSection, ProfileEntry(m_strProfileKey, " - DefaultSelLev"), 0);
  if (m_nDefaultSrcId == 0) return;
  const long row = GetSrcRowBySrcId(static_cast<uint16_t>(m_nDefaultSrcId));
  const int col = m_nDefaultLevId != 0 ? GetLevelColByLevelId(static_cast<uint16_t>(m_nDefaultLevId)) : 0;
  if (row >= 0 && col >= 0) m_pGrid->GotoCell(col, row);
}

void CDlgSourceEditor::DoUpdateEngName(p2_com_source_data*, const QString&, const QString&) {}
void CDlgSourceEditor::DoUpdateNickName(p2_com_source_data*, const QString&, const QString&) {}
void CDlgSourceEditor::DoUpdateName(p2_com_source_data*, const QString&, const QString&) {}
void CDlgSourceEditor::DoUpdateOrder(p2_com_source_data*, const int&, const int&) {}
void CDlgSourceEditor::DoUpdateLevInput(p2_com_source_data*, LevelInputChanges&) {}
void CDlgSourceEditor::DoAddSrc(p2_com_source_data*) {}

void CDlgSourceEditor::OnCopySelected() {}
void CDlgSourceEditor::OnCutSelected() {}
void CDlgSourceEditor::OnDeleteSelected() {}
void CDlgSourceEditor::OnSelectedAll() {}
void CDlgSourceEditor::OnPasteSelected(int, long) {}

}  // namespace VkControl
