/*
 * Shows one grid row for each panel record whose status byte is not 0. InitData fills the grid
 * from the status map, and OnStatusMessage then adds or deletes single rows. It reads the record
 * from that same map, so the map must hold the new status before the message arrives.
 */
#include "corvane/status/DlgDrelmPanelStatus.h"

#include "corvane/status/PanelStatusRecords.h"
#include "corvane/status/MatrixRecords.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace dlgdrelmpanelstatus {
constexpr int kPortCol = 3;
constexpr int kResetCol = 4;
}  // namespace dlgdrelmpanelstatus

CDlgDrelmPanelStatus::CDlgDrelmPanelStatus(QWidget* parent) : CDlgPanelStatus(true, parent) {}

CDlgDrelmPanelStatus::~CDlgDrelmPanelStatus() = default;

void CDlgDrelmPanelStatus::InitData(CMapIdToPtr<p2_com_present_panel_status_data>* status, PanelList* panels) {
  m_pStatus = status;
  m_pPanels = panels;
  MyCug& g = *m_pGrid;
  g.ClearAllCells();
  g.RedrawAll();
  // The panels are counted in a first walk because InsertPanelStatusByGridRow ignores a row beyond
  // the row count; the second walk then writes them without gaps.
  long online = 0;
  WalkRecords(m_pStatus, [&](const p2_com_present_panel_status_data& record) {
    if (PanelStatusByteOf(record) != 0) ++online;
    return true;
  });
  g.SetRowCount(online);
  long row = 0;
  WalkRecords(m_pStatus, [&](const p2_com_present_panel_status_data& record) {
    if (PanelStatusByteOf(record) != 0) InsertPanelStatusByGridRow(row++, record);
    return true;
  });
  InitControl();
}

void CDlgDrelmPanelStatus::InitControl() {
  MyCug& g = *m_pGrid;
  ShadeOddRows(g, g.RowCount(), g.ColCount());
  for (long row = 0; row < g.RowCount(); ++row) SetPanelResetButton(g, dlgdrelmpanelstatus::kResetCol, row);
  ReSizeGrids();
}

void CDlgDrelmPanelStatus::InsertPanelStatusByGridRow(long row, const p2_com_present_panel_status_data& record) {
  MyCug& g = *m_pGrid;
  if (row < 0 || row >= g.RowCount()) return;
  const uint16_t id = PanelIdOf(record);
  g.QuickSetNumber(0, row, id);
  g.QuickSetText(1, row, QString::fromStdString(GetPanelModelName(PanelTypeOf(record))));
  g.QuickSetText(2, row, NameOfPanel(id));
  g.QuickSetText(dlgdrelmpanelstatus::kPortCol, row, QString::number(PanelPortOf(record)));
  SetPanelResetButton(g, dlgdrelmpanelstatus::kResetCol, row);
  if (g.IsRowVisible(row)) g.RedrawRow(row);
}

platform::LRESULT CDlgDrelmPanelStatus::OnStatusMessage(platform::WPARAM status, platform::LPARAM) {
  // The low 15 bits are the panel's id, so 0x8005 means panel 5. Whether the panel is on-line is
  // read from its record, not from the message.
  const auto id = static_cast<uint16_t>(static_cast<uint32_t>(status) & 0x7FFF);
  p2_com_present_panel_status_data record{};
  if (!m_pStatus || m_pStatus->GetData(id, &record) != 0) return 0;
  MyCug& g = *m_pGrid;
  const long shown = GetGridRowByPanelId(id);
  if (PanelStatusByteOf(record) == 0) {
    if (shown >= 0) g.DeleteRow(shown);
    return 0;
  }
  // A panel that already has a row keeps it, so a repeated on-line message adds no second one.
  if (shown >= 0) return 0;
  // Rows in use have a non-zero id, so their count is the index of the first free row: with three
  // panels shown, n is 3, the row added next.
  long n = 0;
  for (long row = 0; row < g.RowCount(); ++row)
    if (g.GetCellNumber(0, row) != 0) ++n;
  g.SetRowCount(g.RowCount() + 1);
  InsertPanelStatusByGridRow(n, record);
  // The added row needs its shading and the grid its new size.
  InitControl();
  return 0;
}

}  // namespace VkControl
