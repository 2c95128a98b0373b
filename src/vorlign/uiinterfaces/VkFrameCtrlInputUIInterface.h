#pragma once
// An input card (type 14) of a matrix frame.
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

class CVkFrameCtrlInputUIInterface : public CVkFrameCtrlFamilyUIInterface {
 public:
  CVkFrameCtrlInputUIInterface();

 protected:
  PropertyRows Rows(const CVkDevicePtr& device) override;
};
