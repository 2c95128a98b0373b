/*
 * Keeps the tieline sources of the source grid: a level cell then holds a text such as "5 On HD"
 * in place of a plain input number. The base class runs the grid and calls the overrides here to
 * show these texts, to guard them against typing and to delete them with a level. All of them read
 * through ReadTielineSources, whose result is indexed by level id minus 1. OnSetTielineSource
 * edits one cell through a dialog and writes to the configuration before it touches the grid.
 */
#include "corvane/editors/DlgSourceEditor.h"

#include <exception>

#include "corvane/controls/NameHelpers.h"
#include "corvane/editors/TielineSrcDlg.h"
#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

using recordgrid::kFirstLevelCol;
using recordgrid::kNameCol;

CDlgSourceEditor::CDlgSourceEditor(QWidget* parent)
    : CDlgRecordGridEditor(parent, QStringLiteral("Sources"), QStringLiteral("Source Configuration")) {}

CDlgSourceEditor::~CDlgSourceEditor() = default;

// --- rows -------------------------------------------------------------------------------

bool CDlgSourceEditor::ReadTielineSources(uint16_t sourceId, std::vector<p2_tieline_source_data>& out) {
  try {
    m_pConfig->Config_Get_TielineSourceData(sourceId, out);
    return true;
  } catch (const std::exception& e) {
    // A loaded file may hold a tieline source on a level that cannot be;
    // the page goes on without the source's tieline sources.
    qWarning("CDlgSourceEditor: tieline sources of source %u unreadable: %s", unsigned(sourceId), e.what());
    // Blank entries, one per level, let callers index the result as after a good read, since id 0
    // means no tieline source. The result is false so that a deletion can tell unreadable from
    // none.
    out.assign(static_cast<size_t>(std::max(m_pConfig->GetMaxLevelCount(), 0)), p2_tieline_source_data{});
    return false;
  }
}

// OnSetTielineSource splits this text at " On " to fill its dialog again, so the separator must
// stay the same in both places. The nickname is cut to 8.
QString CDlgSourceEditor::TielineText(const p2_tieline_source_data& entry) {
  std::string nickName;
  if (m_pConfig->Config_Get_LevelNickName_ByID(entry.otherLevel, nickName))
    return QStringLiteral("%1 On %2")
        .arg(entry.inputNumber)
        .arg(QString::fromStdString(corvane::cfgtext::CutWide(nickName, 8)));
  return QStringLiteral("%1 On L%2").arg(entry.inputNumber).arg(entry.otherLevel + 1);
}

// Slot i belongs to level id i + 1. Levels without a column or without a tieline source keep the
// text the cell already has.
void CDlgSourceEditor::ShowLevelExtras(long row, const p2_com_source_data& source) {
  if (IsTarvoOrMelko()) return;
  ReadTielineSources(source.id, m_arrTielineSrc);
  for (int i = 0; i < LevelSlots(); ++i) {
    const int col = GetLevelColByLevelId(static_cast<uint16_t>(i + 1));
    if (col >= 0 && static_cast<size_t>(i) < m_arrTielineSrc.size() && m_arrTielineSrc[i].id != 0)
      m_pGrid->QuickSetText(col, row, TielineText(m_arrTielineSrc[i]));
  }
}

// True means that the cell got its tieline text back and the typed value is to be dropped; false
// means that there is nothing to protect here.
bool CDlgSourceEditor::GuardLevelEdit(int col, long row, uint16_t id, uint16_t levelId) {
  if (IsTarvoOrMelko() || IsCanUpdate(SCCFG_SOURCE | SCCFG_DELETE) || levelId == 0) return false;
  // Online, a tieline source is not overwritten here.
  std::vector<p2_tieline_source_data> tielines;
  ReadTielineSources(id, tielines);
  if (levelId > tielines.size() || tielines[levelId - 1].id == 0) return false;
  m_pGrid->QuickSetText(col, row, TielineText(tielines[levelId - 1]));
  m_pGrid->RedrawAll();
  return true;
}

// --- tieline sources -------------------------------------------------------------------------

bool CDlgSourceEditor::DeleteTielineSourceData(uint16_t sourceId, uint16_t levelId) {
  if (!m_pConfig) return false;
  // A level outside the slots has no tieline source to delete, which counts as success, just as an
  // empty slot does below.
  if (levelId == 0 || levelId > LevelSlots()) return true;
  std::vector<p2_tieline_source_data> tielines;
  if (!ReadTielineSources(sourceId, tielines)) return false;
  if (levelId <= tielines.size() && tielines[levelId - 1].id != 0)
    return m_pConfig->Config_Delete_TielineSrc(tielines[levelId - 1].id) != 0;
  return true;
}

// Id 0 marks a new record. The id fetched for it is written into the caller's record, before the
// configuration is asked to store it.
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
  const uint16_t sourceId = RowId(row);
  std::vector<p2_tieline_source_data> tielines;
  ReadTielineSources(sourceId, tielines);
  p2_com_source_data* source = m_pConfig->Config_Get_Source(sourceId);
  if (!source) {
    MessageBox(QStringLiteral("Unable to get source data."), QString(), MB_OK);
    return;
  }

  const QString cellText = grid.QuickGetText(col, row);
  // A cell of digits alone, such as "12", is the source's own input and gives the dialog nothing
  // to start from. "5 On HD" gives index 4, as the dialog counts from 0, and level "HD".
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
  // An existing record keeps its id and is updated; a blank one is tied to this source and level
  // and gets its id when stored.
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
    // The cell still shows the old number because the grid is written last, so the cleared input
    // can be restored from it.
    if (plainInput && slot) source->input[levelId - 1] = static_cast<uint16_t>(grid.GetCellNumber(col, row));
    return;
  }
  grid.QuickSetText(col, row, newText);
  grid.RedrawCell(col, row);
  grid.GotoCell(col, row);
}

// --- hooks -----------------------------------------------------------------------------

void CDlgSourceEditor::ReportOrder(p2_com_source_data* record, const int& oldNumber, const int& newNumber) {
  // The base class reports changes through the Report functions; each passes its record on to this
  // page's own hook.
  DoUpdateOrder(record, oldNumber, newNumber);
}

void CDlgSourceEditor::ReportLevels(p2_com_source_data* record, LevelInputChanges& changes) {
  DoUpdateLevInput(record, changes);
}

void CDlgSourceEditor::ReportAdd(p2_com_source_data* record) { DoAddSrc(record); }

void CDlgSourceEditor::DoUpdateEngName(p2_com_source_data*, const QString&, const QString&) {}
void CDlgSourceEditor::DoUpdateNickName(p2_com_source_data*, const QString&, const QString&) {}
void CDlgSourceEditor::DoUpdateName(p2_com_source_data*, const QString&, const QString&) {}
void CDlgSourceEditor::DoUpdateOrder(p2_com_source_data*, const int&, const int&) {}
void CDlgSourceEditor::DoUpdateLevInput(p2_com_source_data*, LevelInputChanges&) {}
void CDlgSourceEditor::DoAddSrc(p2_com_source_data*) {}

}  // namespace VkControl
