#pragma once
// The interface of the hosts of the standalone audio matrix: the view's
// device when it is a CVkOrvikSAMatrix (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"

namespace VkControl {

class COrvikSAControl : public CFCDeviceControl<CVkOrvikSAMatrix> {
 public:
  COrvikSAControl() = default;
  ~COrvikSAControl() override = default;
};

}  // namespace VkControl
