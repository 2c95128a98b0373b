#pragma once
// The interface of the hosts of one output card.
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

class CFCOutputControl : public CFCDeviceControl<CVkFrameControllerOutput> {
 public:
  CFCOutputControl();
  ~CFCOutputControl() override;
};

}  // namespace VkControl
