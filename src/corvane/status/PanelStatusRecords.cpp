/*
 * Reads single fields out of panel status and configuration records and fills grid cells for panel
 * rows. The record functions only read. The two functions that prepare a whole cell fetch it,
 * change type, flag, colour and text, and store it back, while the status cell is set directly in
 * the grid through its quick setters.
 */
#include "corvane/status/PanelStatusRecords.h"

#include <QApplication>
#include <QPalette>
#include <cstddef>

#include "corvane/controls/NameHelpers.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"

namespace VkControl {

uint16_t PanelIdOf(const p2_com_present_panel_status_data& r) { return r.Id(); }
uint32_t PanelTypeOf(const p2_com_present_panel_status_data& r) { return r.Type(); }
uint8_t PanelPortOf(const p2_com_present_panel_status_data& r) { return r.Port(); }
uint32_t PanelAddressOf(const p2_com_present_panel_status_data& r) { return r.Address(); }
uint8_t PanelStatusByteOf(const p2_com_present_panel_status_data& r) { return r.State(); }

uint32_t ConfiguredPanelAddressOf(const p2_com_panel_data& panel) {
  // The record is read as raw bytes, starting one byte after the member's own offset. The first
  // byte read becomes the high byte: 10, 0, 0, 5 gives 0x0A000005.
  return platform::PayloadReader(reinterpret_cast<const uint8_t*>(&panel), sizeof panel)
      .BE32(offsetof(p2_com_panel_data, address) + 1);
}

QString ConfiguredPanelName(const p2_com_panel_data& panel) {
  return QString::fromStdString(CStringFromCharBuf(panel.name, sizeof panel.name));
}

QString PanelPortText(uint32_t address, int port) {
  if (address != 0)
    return QStringLiteral("%1:%2").arg(QString::fromStdString(platform::net::HostOrderAddressText(address))).arg(port);
  return QString::number(port);
}

void SetPanelStatusCell(MyCug& grid, int col, long row, bool online) {
  grid.QuickSetText(col, row, online ? QStringLiteral("On-Line") : QStringLiteral("Off-Line"));
  grid.QuickSetBackColor(col, row, online ? kPanelOnLineColor : kPanelOffLineColor);
}

void SetPanelResetButton(MyCug& grid, int col, long row) {
  vkgrid::GridCell cell;
  grid.GetCell(col, row, &cell);
  cell.SetCellType(grid.m_nButtonIndex);
  cell.SetReadOnly(false);
  cell.SetBackColor(vkui::FromQColor(QApplication::palette().color(QPalette::Button)));
  cell.SetText(QStringLiteral("Reset"));
  grid.SetCell(col, row, &cell);
}

void SetPlainCell(MyCug& grid, int col, long row, COLORREF back) {
  vkgrid::GridCell cell;
  grid.GetCell(col, row, &cell);
  // Setting the type as well lets a reused row lose a button that SetPanelResetButton put there.
  cell.SetCellType(vkgrid::kCellTypeText);
  cell.SetReadOnly(true);
  cell.SetBackColor(back);
  cell.SetText(QString());
  grid.SetCell(col, row, &cell);
}

}  // namespace VkControl
