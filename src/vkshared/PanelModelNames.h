#pragma once
// Names of the panel types (codes 0 to 38 of p2_panel_subtype): one table,
// read by the panel-model names here, by the panel editors' type texts and
// by the panel information page.
#include <cstdint>
#include <string>

namespace VkControl {

inline constexpr uint32_t kPanelTypeCount = 39;

// The display text of a panel type (the string-table text); empty above 38.
std::string PanelTypeText(uint32_t code);

// Control-panel models 3 to 28, the panel server (37, in capitals) and the
// touch panel (38); empty for every other code.
std::string GetPanelModelName(uint32_t code);

// Control-panel models 3 to 28, the panel-network models 29 to 36 and the
// panel server (37, mixed case); empty for every other code.
std::string GetPanelModelNameWithNetwork(uint32_t code);

}  // namespace VkControl
