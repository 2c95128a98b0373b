#pragma once
// Devices that carry control panels: the system-controller pair and the
// panel network. The panel dialogs speak to either through this.
#include <cstdint>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/P2StatusRecords.h"
#include "vkshared/MapIdToPtr.h"

class IPanelDevice {
 public:
  virtual ~IPanelDevice() = default;
  virtual void ResetAllPanels() = 0;
  virtual void RequestPanelStatusData() = 0;
  virtual void ResetPanel(uint16_t panel, uint32_t value) = 0;
  // The panel records (owned by the model or the device); null when none.
  virtual CfgRecordArray<p2_com_panel_data>* GetPanels() = 0;
  virtual CMapIdToPtr<p2_com_present_panel_status_data>& GetPanelStatusMap() = 0;
};
