#pragma once
// The controller the network-correction page talks to outside the registry:
// it attaches its own protocol (AttachProtocol), connects, reads the network
// parameters and sets them, exactly as the controller base does.
#include "vorlign/devices/VkP2Controller.h"

class CVkDiagnoseP2Controller : public CVkP2Controller {
 public:
  CVkDiagnoseP2Controller() = default;
};
