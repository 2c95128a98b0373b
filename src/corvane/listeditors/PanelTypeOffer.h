#pragma once
// The panel types a new key list may be made for: what the panel-type
// selection dialog offers, in ascending code order.
#include <cstdint>
#include <vector>

#include "corvane/model/P2ConfigRecords.h"

class CSCCommonCfg;

namespace VkControl {

// version: the configuration variant the opening editor hands over; config:
// the configuration, or null to offer the candidates unfiltered.
std::vector<uint32_t> OfferedPanelTypes(SC_CONFIGURE_VERSION version, const CSCCommonCfg* config, bool salvoKeyFilter,
                                        bool dataKeyFilter);

}  // namespace VkControl
