#pragma once
// The interface of the hosts of the frame-controller pair (the frame-level pages).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkHAFramecontroller.h"

namespace VkControl {

class CFCControl : public CFCDeviceControl<CVkHAFrameController> {
 public:
  CFCControl();
  ~CFCControl() override;
};

}  // namespace VkControl
