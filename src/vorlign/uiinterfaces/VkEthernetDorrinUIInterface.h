/*
 * Binds the shared Ethernet behaviour to the Dorrin constants through its constructor.
 */
#pragma once
// The Ethernet Dorrin (type 5) converter box.
#include "vorlign/uiinterfaces/VkEthernetBremtUIInterface.h"

class CVkEthernetDorrinUIInterface : public CVkEthernetBremtUIInterface {
 public:
  CVkEthernetDorrinUIInterface();
  // Both overrides are empty, so these calls change nothing here.
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
};
