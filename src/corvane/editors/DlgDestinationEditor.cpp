/*
 * Gives destinations their sync references, on top of a shared record grid page. A command on a
 * level cell opens a modal dialog for one destination and level, and the accepted choice goes to
 * that cell, to the whole column or to the selected blocks. Each write reads the destination's
 * definition from the configuration, changes the reference of one level and stores the definition
 * back whole. The Report overrides hand the grid's changes on to virtual hooks that are empty
 * here.
 */
#include "corvane/editors/DlgDestinationEditor.h"

#include "corvane/editors/SyncRefDlg.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"

namespace VkControl {

using recordgrid::kNameCol;
using recordgrid::kNumberCol;

CDlgDestinationEditor::CDlgDestinationEditor(QWidget* parent)
    : CDlgRecordGridEditor(parent, QStringLiteral("Destinations"), QStringLiteral("Destination Configuration")) {}

CDlgDestinationEditor::~CDlgDestinationEditor() = default;

// --- sync references ---------------------------------------------------------------------

bool CDlgDestinationEditor::SetSyncReferenceDefData(uint16_t destKey, uint16_t levelId, uint16_t reference) {
  if (!m_pConfig) return false;
  p2_com_sync_reference_def_data def{};
  // The stored definition is read first because the whole of it is written back: starting from a
  // blank one would lose the references of the other levels.
  m_pConfig->Config_Get_SyncRefDef_ByDestId(destKey, &def);
  def.destId = destKey;
  // Level ids count from 1 and the array from 0, so level 3 is kept in reference[2]; an id outside
  // the range changes no reference.
  if (levelId >= 1 && levelId <= P2_MAX_LEVELS) def.reference[levelId - 1] = reference;
  return m_pConfig->Config_Set_SyncRefData(&def) != 0;
}

void CDlgDestinationEditor::ApplySyncRef(long row, int col, uint16_t levelId, uint16_t reference) {
  // Only a destination with an output on the level takes a reference.
  if (m_pGrid->QuickGetText(col, row).toInt() <= 0 || m_pGrid->QuickGetText(kNumberCol, row).isEmpty()) return;
  // Definitions are keyed by the destination's id, which the Number cell's
  // parameter holds (the number shown may differ from it).
  if (!SetSyncReferenceDefData(RowId(row), levelId, reference))
    MessageBox(QStringLiteral("Unable to save sync reference data."), QString(), MB_OK);
}

void CDlgDestinationEditor::OnSetSyncRef(int col, long row) {
  // Row -1 is the header, which supplies the level's name and, as its cell parameter, the level's
  // id; it has no destination to set.
  if (!m_pConfig || col < recordgrid::kFirstLevelCol || row < 0) return;
  MySourceCug& grid = *m_pGrid;
  CSyncRefDlg dlg(nullptr);
  dlg.SetConfiguration(m_pConfig);
  dlg.m_strLevel = QStringLiteral("Level: %1").arg(grid.QuickGetText(col, -1));
  dlg.m_strDestination = QStringLiteral("Current Destination: %1").arg(grid.QuickGetText(kNameCol, row));
  dlg.m_nDestKey = RowId(row);
  const uint16_t levelId = static_cast<uint16_t>(grid.GetCellParam(col, -1));
  dlg.m_nLevelId = levelId;
  if (dlg.DoModal() != IDOK) return;
  // No choice (-1: the list offered none or nothing was selected) goes to the
  // configuration as it is, which refuses it: a stored reference is never
  // rewritten to the default behind the user's back.
  const uint16_t reference = static_cast<uint16_t>(dlg.m_nSyncRef);
  switch (dlg.m_nApplyTo) {
    case 0:
      if (grid.QuickGetText(col, row).toInt() > 0 && !SetSyncReferenceDefData(dlg.m_nDestKey, levelId, reference))
        MessageBox(QStringLiteral("Unable to save sync reference data."), QString(), MB_OK);
      break;
    case 1:
      for (long r = 0; r < grid.RowCount(); ++r) ApplySyncRef(r, col, levelId, reference);
      break;
    case 2:
      // A block counts only if it spans the level's column: for column 5, a block over columns 4
      // to 6 has all its rows applied, one over 6 to 8 is skipped.
      for (const vkgrid::Block& b : grid.SelectedBlocks()) {
        if (col < b.startCol || col > b.endCol) continue;
        for (long r = b.startRow; r <= b.endRow; ++r) ApplySyncRef(r, col, levelId, reference);
      }
      break;
    default:
      break;
  }
}

// --- hooks -----------------------------------------------------------------------------

void CDlgDestinationEditor::ReportOrder(p2_com_destination_data* record, const int& oldNumber, const int& newNumber) {
  DoUpdateOrder(record, oldNumber, newNumber);
}

void CDlgDestinationEditor::ReportLevels(p2_com_destination_data* record, LevelOutputChanges& changes) {
  DoUpdateLevOutput(record, changes);
}

void CDlgDestinationEditor::ReportAdd(p2_com_destination_data* record) { DoAddDest(record); }

void CDlgDestinationEditor::DoUpdateEngName(p2_com_destination_data*, const QString&, const QString&) {}
void CDlgDestinationEditor::DoUpdateNickName(p2_com_destination_data*, const QString&, const QString&) {}
void CDlgDestinationEditor::DoUpdateName(p2_com_destination_data*, const QString&, const QString&) {}
void CDlgDestinationEditor::DoUpdateOrder(p2_com_destination_data*, const int&, const int&) {}
void CDlgDestinationEditor::DoUpdateLevOutput(p2_com_destination_data*, LevelOutputChanges&) {}
void CDlgDestinationEditor::DoAddDest(p2_com_destination_data*) {}

}  // namespace VkControl
