/*
 * Lists panel states in a fixed grid and turns the row buttons into messages to the dialog's own
 * window. InitData keeps the status map and the configuration, and Fill rewrites the whole grid
 * from them, both then and on each refresh. Between refreshes a status-changed message updates
 * just the status and port cells of one row, found by the panel id in column 0. That id also tells
 * a used row from an empty one, so column 0 must be written for each panel shown.
 */
#include "corvane/status/DlgSSSCPanelStatus.h"

#include "corvane/controls/TemplateControls.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/status/DlgPanelStatus.h"
#include "corvane/status/MatrixRecords.h"
#include "corvane/status/PanelStatusRecords.h"
#include "corvane/status/StatusPageKit.h"
#include "platform/Net.h"
#include "vkdialog/DialogLayout.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"
#include "vkshared/messages.h"

namespace VkControl {

CDlgSSSCPanelStatus::CDlgSSSCPanelStatus(QWidget* parent) : CDialogEx(IDD, parent) {
  if (parent) setWindowFlags(Qt::Widget);
  resize(MapDialogSize(QSize(522, 312)));
  CDialogEx& d = *this;
  vkui::AddGroup(d, -1, QStringLiteral("Status"), QRect(7, 7, 508, 275));
  TemplateGridPlaceholder(d, IDC_PANEL_GRID, QStringLiteral("Panel Status"), QRect(15, 19, 492, 255));
  vkui::AddButton(d, IDC_RESET_ALL, QStringLiteral("Reset All Panels"), QRect(7, 290, 80, 14));
  vkui::AddButton(d, IDC_REFRESH, QStringLiteral("Refresh Panel Status"), QRect(95, 290, 80, 14));

  m_pGrid = new MyCug;
  MyCug& g = *m_pGrid;
  g.AttachGrid(this, IDC_PANEL_GRID);
  g.m_nButtonIndex = g.AddCellType(&g.m_buttonType);
  InitMatrixGridDefaults(g);
  g.SetColCount(6);
  g.SetRowCount(kRows);
  g.SetSideHeadingCols(1);
  g.SetSideHeadingWidth(20);
  g.SetTopHeadingRows(1);
  g.SetColWidth(4, 140);
  const char* const headings[] = {"Panel ID", "Type", "Name", "Status", "Port", "Reset Panel"};
  for (int col = 0; col < 6; ++col) g.QuickSetText(col, -1, QString::fromLatin1(headings[col]));
  for (long row = 0; row < kRows; ++row) SetPanelResetButton(g, 5, row);
  g.RedrawAll();
  g.GotoCell(0, 0);
}

CDlgSSSCPanelStatus::~CDlgSSSCPanelStatus() = default;

// Does nothing in this class; the button takes effect only where a derived class overrides the
// hook.
void CDlgSSSCPanelStatus::DoResetAllPanels() {}

// Both pointers are kept, not the data behind them, and are read again on refresh and on status
// messages, so they must stay valid while the page is in use.
void CDlgSSSCPanelStatus::InitData(CMapIdToPtr<p2_com_present_panel_status_data>* status, CSCCommonCfg* config) {
  m_pStatus = status;
  m_pConfig = config;
  Fill();
}

void CDlgSSSCPanelStatus::Fill() {
  // The buttons stay, also on rows without a panel.
  sssckit::EmptyCells(m_pGrid);
  m_pGrid->RedrawAll();
  long row = 0;
  // Returning false ends the walk, so records after the 80th are left out.
  WalkRecords(m_pStatus, [&](const p2_com_present_panel_status_data& record) {
    if (row >= m_pGrid->RowCount()) return false;
    InsertPanelStatusByGridRow(row++, record);
    return true;
  });
}

// A zero address gives a bare "0" with no port. Otherwise the port after the colon follows the
// state: 18002 when online, 0 when offline.
QString CDlgSSSCPanelStatus::PortCell(uint32_t address, bool online) const {
  if (address == 0) return QStringLiteral("0");
  return QStringLiteral("%1:%2")
      .arg(QString::fromStdString(platform::net::HostOrderAddressText(address)))
      .arg(online ? kPanelPort : 0);
}

void CDlgSSSCPanelStatus::InsertPanelStatusByGridRow(long row, const p2_com_present_panel_status_data& record) {
  MyCug& g = *m_pGrid;
  const uint16_t id = PanelIdOf(record);
  const bool online = (PanelStatusByteOf(record) & 1) != 0;
  // Without a configuration, or for a panel it does not hold, the row is still written but its
  // name stays blank.
  const p2_com_panel_data* panel = m_pConfig ? m_pConfig->Config_Get_Panel(id) : nullptr;
  g.QuickSetNumber(0, row, id);
  g.QuickSetText(1, row, QString::fromStdString(GetPanelModelNameWithNetwork(PanelTypeOf(record))));
  g.QuickSetText(2, row, panel ? ConfiguredPanelName(*panel) : QString());
  SetPanelStatusCell(g, 3, row, online);
  g.QuickSetText(4, row, PortCell(PanelAddressOf(record), online));
  g.QuickSetText(5, row, QStringLiteral("Reset"));
  if (g.IsRowVisible(row)) g.RedrawRow(row);
}

// The empty-text test comes first so that a cleared row cannot match an id through whatever number
// its cell yields.
long CDlgSSSCPanelStatus::GetGridRowByPanelId(uint16_t id) const {
  for (long row = 0; row < m_pGrid->RowCount(); ++row)
    if (!m_pGrid->QuickGetText(0, row).isEmpty() && static_cast<uint16_t>(m_pGrid->GetCellNumber(0, row)) == id)
      return row;
  return -1;
}

bool CDlgSSSCPanelStatus::OnCommand(int id) {
  switch (id) {
    case IDC_RESET_ALL:
      OnResetAllPanels();
      return true;
    case IDC_REFRESH:
      OnRefreshPanelStatus();
      return true;
    default:
      return CDialogEx::OnCommand(id);
  }
}

platform::LRESULT CDlgSSSCPanelStatus::OnMessage(platform::Message& m) {
  if (m.msg == UWM_KOVA_CELLTYPE_BUTTON_PRESSED) return OnCellTypeButtonPressed(m.lParam);
  if (m.msg == vkmsg::UM_PANEL_STATUS_CHANGED) return OnStatusMessage(m.wParam, m.lParam);
  return CDialogEx::OnMessage(m);
}

platform::LRESULT CDlgSSSCPanelStatus::OnCellTypeButtonPressed(platform::LPARAM lrow) {
  const auto row = static_cast<long>(lrow);
  // A row without a panel has nothing to reset.
  if (row < 0 || row >= m_pGrid->RowCount() || m_pGrid->QuickGetText(0, row).isEmpty()) return 0;
  const auto id = static_cast<uint16_t>(m_pGrid->GetCellNumber(0, row));
  platform::SendMessage(GetSafeHwnd(), vkmsg::WM_SC_PANEL_STATUS_BUTTON, id, 0);
  return 0;
}

// The status word packs the panel id into bits 0 to 9 and the online flag into bit 14: 0x4005
// means panel 5 online, 0x0005 the same panel offline.
platform::LRESULT CDlgSSSCPanelStatus::OnStatusMessage(platform::WPARAM status, platform::LPARAM address) {
  const auto word = static_cast<uint32_t>(status);
  const auto id = static_cast<uint16_t>(word & 0x3FF);
  const bool online = (word & 0x4000) != 0;
  const p2_com_panel_data* panel = m_pConfig ? m_pConfig->Config_Get_Panel(id) : nullptr;
  // The configured address takes precedence; the one in the message is used only for a panel
  // without configuration.
  const uint32_t shown = panel ? ConfiguredPanelAddressOf(*panel) : static_cast<uint32_t>(address);
  const long row = GetGridRowByPanelId(id);
  // A panel not yet listed is not added here; it can appear only when Fill runs again.
  if (row < 0) return -1;
  SetPanelStatusCell(*m_pGrid, 3, row, online);
  m_pGrid->QuickSetText(4, row, PortCell(shown, online));
  if (m_pGrid->IsRowVisible(row)) m_pGrid->RedrawRow(row);
  return 0;
}

}  // namespace VkControl
