#pragma once
// A power supply (type 18) of a matrix frame.
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

class CVkFrameCtrlPowerUIInterface : public CVkFrameCtrlFamilyUIInterface {
 public:
  CVkFrameCtrlPowerUIInterface();

 protected:
  PropertyRows Rows(const CVkDevicePtr& device) override;
};
