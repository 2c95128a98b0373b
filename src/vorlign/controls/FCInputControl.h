#pragma once
// The interface of the hosts of one input card.
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

class CFCInputControl : public CFCDeviceControl<CVkFrameControllerInput> {
 public:
  CFCInputControl();
  ~CFCInputControl() override;
};

}  // namespace VkControl
