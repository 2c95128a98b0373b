#pragma once
// The panel-type drop lists of the panel and key-list editors: each editor
// offers its own codes and searches its own range of codes when it turns a
// chosen text back into a type.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/P2ConfigRecords.h"

namespace VkControl {

// The type texts of the codes, each followed by a newline, in the order given.
std::string PanelTypeLabel(const std::vector<uint32_t>& codes);

// The first code from 0 to lastCode whose type text equals the text exactly
// (so a text two codes share gives the lower one); 0 when none does.
uint32_t PanelTypeFromText(std::string_view text, uint32_t lastCode);

// The panel editor's types: the panel-network models (without 33, which
// repeats 29's text) in variants 4 and 5; otherwise the control panels 3 to
// 26 without 8, 13 and 18, and the panel server and touch panel in variant 3.
std::vector<uint32_t> PanelEditorTypeCodes(SC_CONFIGURE_VERSION version);
// The last code the panel editor searches: 36 in variants 4 and 5, else 38.
uint32_t PanelEditorLastTypeCode(SC_CONFIGURE_VERSION version);

// Panel types with an IP address of their own (the panel-network models, the
// panel server and the touch panel).
bool IsNetworkPanelType(uint32_t code);

}  // namespace VkControl
