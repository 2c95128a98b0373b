/*
 * Builds the list of panel-type codes in two steps: Candidates picks codes by configuration
 * variant, then OfferedPanelTypes drops those without field data or without the key list being
 * asked for. Without a configuration the second step is skipped.
 */
#include "corvane/listeditors/PanelTypeOffer.h"

#include "corvane/model/SCCommonCfg.h"

namespace VkControl {

namespace panel_type_offer {

// The small-scale controllers' panel-network types (33 repeats 29's text).
constexpr uint32_t kSmallScaleTypes[] = {29, 30, 31, 32, 34, 35, 36};
constexpr uint32_t kFirstType = 3;
constexpr uint32_t kLastType = 38;
constexpr uint32_t kOfferedPanelServerType = 37;
constexpr uint32_t kTouchPanelType = 38;

bool IsSmallScale(SC_CONFIGURE_VERSION version) {
  return version == SC_CONFIGURE_VERSION(4) || version == SC_CONFIGURE_VERSION(5);
}

// Applied to 3 to 38, this leaves 3-7, 9-12, 14-17, 19-26, 37 and 38, before the two conditions in
// Candidates.
bool IsLeftOut(uint32_t code) { return code == 8 || code == 13 || code == 18 || (code >= 27 && code <= 36); }

std::vector<uint32_t> Candidates(SC_CONFIGURE_VERSION version, const CSCCommonCfg* config, bool salvoKeyFilter) {
  if (IsSmallScale(version)) return {std::begin(kSmallScaleTypes), std::end(kSmallScaleTypes)};
  std::vector<uint32_t> codes;
  for (uint32_t code = kFirstType; code <= kLastType; ++code) {
    if (IsLeftOut(code)) continue;
    if (code == kTouchPanelType && salvoKeyFilter) continue;
    // This looks at the configuration's own version, not at the argument, so a null configuration
    // never offers the type.
    if (code == kOfferedPanelServerType && !(config && config->GetConfigureVersion() == SC_CONFIGURE_V3)) continue;
    codes.push_back(code);
  }
  return codes;
}

}  // namespace panel_type_offer

using namespace panel_type_offer;

std::vector<uint32_t> OfferedPanelTypes(SC_CONFIGURE_VERSION version, const CSCCommonCfg* config, bool salvoKeyFilter,
                                        bool dataKeyFilter) {
  std::vector<uint32_t> offered;
  for (uint32_t code : Candidates(version, config, salvoKeyFilter)) {
    if (config) {
      SysConfig_PanelTypeFieldData row{};
      row.panelType = static_cast<int32_t>(code);
      if (!CSCCommonCfg::GetPanelTypeFieldData(&row)) continue;
      // The salvo filter wins: when both are set, dataKeyList is not looked at.
      if (salvoKeyFilter ? row.salvoKeyList == 0 : dataKeyFilter && row.dataKeyList == 0) continue;
    }
    offered.push_back(code);
  }
  return offered;
}

}  // namespace VkControl
