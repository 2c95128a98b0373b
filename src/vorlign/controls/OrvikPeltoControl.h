#pragma once
// The interface of the hosts of an audio frame's Pelto pair (information, status, port configuration): the view's
// device when it is a CVkOrvikHAPelto (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikHAPelto.h"

namespace VkControl {

class COrvikPeltoControl : public CFCDeviceControl<CVkOrvikHAPelto> {
 public:
  COrvikPeltoControl() = default;
  ~COrvikPeltoControl() override = default;
};

}  // namespace VkControl
