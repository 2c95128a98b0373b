#pragma once
// The interface of the hosts of one power supply.
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

class CFCPowerControl : public CFCDeviceControl<CVkFrameControllerPower> {
 public:
  CFCPowerControl();
  ~CFCPowerControl() override;
};

}  // namespace VkControl
