#pragma once
// The interface of the hosts of a standalone I/O board: the view's
// device when it is a CVkOrvikSASubBoard (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace VkControl {

class COrvikSASubBoardControl : public CFCDeviceControl<CVkOrvikSASubBoard> {
 public:
  COrvikSASubBoardControl() = default;
  ~COrvikSASubBoardControl() override = default;
};

}  // namespace VkControl
