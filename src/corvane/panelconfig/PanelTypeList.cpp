/*
 * Supplies the panel type codes the panel editor offers and converts between codes and their
 * texts. The choice depends on the configuration variant, and so does the last code to search when
 * a text is turned back into a code.
 */
#include "corvane/panelconfig/PanelTypeList.h"

#include "vkshared/PanelModelNames.h"

namespace VkControl {

namespace panel_type_list {

constexpr uint32_t kNetworkFirst = 29;
constexpr uint32_t kNetworkLast = 38;
constexpr uint32_t kNetworkDuplicate = 33;
constexpr uint32_t kControlFirst = 3;
constexpr uint32_t kControlLast = 26;
constexpr uint32_t kListedPanelServer = 37;
constexpr uint32_t kListedTouchPanel = 38;

bool IsSmallScaleVersion(SC_CONFIGURE_VERSION version) {
  return version == SC_CONFIGURE_TARVO || version == SC_CONFIGURE_MELKO;
}

}  // namespace panel_type_list

using namespace panel_type_list;

std::string PanelTypeLabel(const std::vector<uint32_t>& codes) {
  std::string label;
  for (uint32_t code : codes) label += PanelTypeText(code) + "\n";
  return label;
}

uint32_t PanelTypeFromText(std::string_view text, uint32_t lastCode) {
  // The second bound holds the search inside the known types whatever lastCode is. A match at code
  // 0 and no match both give 0, so the caller cannot tell them apart.
  for (uint32_t code = 0; code <= lastCode && code < kPanelTypeCount; ++code)
    if (PanelTypeText(code) == text) return code;
  return 0;
}

std::vector<uint32_t> PanelEditorTypeCodes(SC_CONFIGURE_VERSION version) {
  std::vector<uint32_t> codes;
  if (IsSmallScaleVersion(version)) {
    // Gives 29 to 32 and 34 to 36; codes 37 and 38 are network types too, but are offered only in
    // variant 3.
    for (uint32_t code = kNetworkFirst; code <= 36; ++code)
      if (code != kNetworkDuplicate) codes.push_back(code);
    return codes;
  }
  for (uint32_t code = kControlFirst; code <= kControlLast; ++code)
    if (code != 8 && code != 13 && code != 18) codes.push_back(code);
  if (version == SC_CONFIGURE_V3) {
    codes.push_back(kListedPanelServer);
    codes.push_back(kListedTouchPanel);
  }
  return codes;
}

uint32_t PanelEditorLastTypeCode(SC_CONFIGURE_VERSION version) { return IsSmallScaleVersion(version) ? 36 : 38; }

// Code 33 counts here, although the panel editor does not offer it.
bool IsNetworkPanelType(uint32_t code) { return code >= kNetworkFirst && code <= kNetworkLast; }

}  // namespace VkControl
