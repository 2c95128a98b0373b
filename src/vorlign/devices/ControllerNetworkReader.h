#pragma once
// The configuration model's view of its controller device's address: the
// system controller's own address, subnet mask and gateway texts.
#include "corvane/model/SystemCtrlConfig_V3.h"

class CControllerNetworkReader : public CSystemCtrlConfig_V3::IControllerNetworkReader {
 public:
  bool ReadControllerNetwork(CVkSystemController* device, CSystemCtrlConfig_V3::ControllerNetwork& out) override;
};
