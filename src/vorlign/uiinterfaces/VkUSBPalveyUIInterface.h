#pragma once
// The Palvey converter box on USB (type 19), plain or DL.
#include "vorlign/uiinterfaces/VkUSBBremtUIInterface.h"

class CVkUSBPalveyUIInterface : public CVkUSBBremtUIInterface {
 public:
  CVkUSBPalveyUIInterface();
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
};
