#pragma once
// The Ethernet Palvey (type 20), plain or DL converter box.
#include "vorlign/uiinterfaces/VkEthernetBremtUIInterface.h"

class CVkEthernetPalveyUIInterface : public CVkEthernetBremtUIInterface {
 public:
  CVkEthernetPalveyUIInterface();
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
};
