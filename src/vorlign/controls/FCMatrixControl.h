#pragma once
// The interface of the hosts of one matrix card.
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

class CFCMatrixControl : public CFCDeviceControl<CVkFrameControllerMatrix> {
 public:
  CFCMatrixControl();
  ~CFCMatrixControl() override;
};

}  // namespace VkControl
