#pragma once
// The interface of the hosts of the audio matrix (system information, Pelto summary): the view's
// device when it is a CVkOrvikMatrix (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikMatrix.h"

namespace VkControl {

class COrvikMatrixControl : public CFCDeviceControl<CVkOrvikMatrix> {
 public:
  COrvikMatrixControl() = default;
  ~COrvikMatrixControl() override = default;
};

}  // namespace VkControl
