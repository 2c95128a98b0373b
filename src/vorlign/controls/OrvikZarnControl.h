#pragma once
// The interface of the hosts of an audio frame's controller pair (information, status, crosspoints): the view's
// device when it is a CVkOrvikHAZarn (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikHAZarn.h"

namespace VkControl {

class COrvikZarnControl : public CFCDeviceControl<CVkOrvikHAZarn> {
 public:
  COrvikZarnControl() = default;
  ~COrvikZarnControl() override = default;
};

}  // namespace VkControl
