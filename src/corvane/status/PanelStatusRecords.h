#pragma once
// Reading a panel status record as the panel status pages see it (network
// byte order), the texts of its cells and the cells every page shares: the
// status cell with its colour and the per-row "Reset" button.
#include <QString>
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "vkdialog/ColorConvert.h"

class MyCug;

namespace VkControl {

inline constexpr uint32_t kPanelServerType = 37;
inline constexpr COLORREF kPanelOnLineColor = 0x00FF00;
inline constexpr COLORREF kPanelOffLineColor = 0x00FFFF;

uint16_t PanelIdOf(const p2_com_present_panel_status_data& record);
uint32_t PanelTypeOf(const p2_com_present_panel_status_data& record);
uint8_t PanelPortOf(const p2_com_present_panel_status_data& record);
// The IPv4 address, first byte in the high byte; 0 for none.
uint32_t PanelAddressOf(const p2_com_present_panel_status_data& record);
uint8_t PanelStatusByteOf(const p2_com_present_panel_status_data& record);
// The configured panel's IPv4 address (first byte in the high byte).
uint32_t ConfiguredPanelAddressOf(const p2_com_panel_data& panel);
QString ConfiguredPanelName(const p2_com_panel_data& panel);

// "%s:%d" with the address when there is one, else "%d" with the port.
QString PanelPortText(uint32_t address, int port);

// The status cell: "On-Line" on green or "Off-Line" on yellow.
void SetPanelStatusCell(MyCug& grid, int col, long row, bool online);
// A "Reset" button cell (the grid's button type, not read-only, the button
// face colour); the grid's button type must be registered.
void SetPanelResetButton(MyCug& grid, int col, long row);
// A plain empty read-only cell with the given back colour.
void SetPlainCell(MyCug& grid, int col, long row, COLORREF back);

}  // namespace VkControl
