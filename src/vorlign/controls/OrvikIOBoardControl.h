#pragma once
// The interface of the hosts of an audio frame's I/O board: the view's
// device when it is a CVkOrvikSubBoard (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikSubBoard.h"

namespace VkControl {

class COrvikIOBoardControl : public CFCDeviceControl<CVkOrvikSubBoard> {
 public:
  COrvikIOBoardControl() = default;
  ~COrvikIOBoardControl() override = default;
};

}  // namespace VkControl
