#pragma once
// The interface of the hosts of one card container.
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkFrameControllerCard.h"

namespace VkControl {

class CFCBoardsControl : public CFCDeviceControl<CVkFrameControllerSubBoards> {
 public:
  CFCBoardsControl();
  ~CFCBoardsControl() override;
};

}  // namespace VkControl
