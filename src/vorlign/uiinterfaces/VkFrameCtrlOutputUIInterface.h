#pragma once
// An output card (type 15) of a matrix frame.
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

class CVkFrameCtrlOutputUIInterface : public CVkFrameCtrlFamilyUIInterface {
 public:
  CVkFrameCtrlOutputUIInterface();

 protected:
  PropertyRows Rows(const CVkDevicePtr& device) override;
};
