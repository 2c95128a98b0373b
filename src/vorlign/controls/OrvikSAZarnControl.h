#pragma once
// The interface of the hosts of the standalone controller pair: the view's
// device when it is a CVkOrvikSAHAZarn (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"

namespace VkControl {

class COrvikSAZarnControl : public CFCDeviceControl<CVkOrvikSAHAZarn> {
 public:
  COrvikSAZarnControl() = default;
  ~COrvikSAZarnControl() override = default;
};

}  // namespace VkControl
