#pragma once
// The interface of the hosts of an audio frame's board container (board summary): the view's
// device when it is a CVkOrvikSubBoards (any other kind binds none, and the host
// then fills and sends nothing).
#include "vorlign/controls/FCDeviceControl.h"
#include "vorlign/devices/VkOrvikSubBoards.h"

namespace VkControl {

class COrvikIOBoardsControl : public CFCDeviceControl<CVkOrvikSubBoards> {
 public:
  COrvikIOBoardsControl() = default;
  ~COrvikIOBoardsControl() override = default;
};

}  // namespace VkControl
