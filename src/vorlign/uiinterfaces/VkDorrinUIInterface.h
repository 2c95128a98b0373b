#pragma once
// The Dorrin converter box on USB (type 4). Its object also answers the
// registry's download questions that come without a device.
#include "vorlign/uiinterfaces/VkUSBBremtUIInterface.h"

class CVkDorrinUIInterface : public CVkUSBBremtUIInterface {
 public:
  CVkDorrinUIInterface();
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
};
