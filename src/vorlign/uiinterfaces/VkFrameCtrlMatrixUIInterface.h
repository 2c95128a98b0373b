#pragma once
// A matrix card (type 12) of a matrix frame.
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

class CVkFrameCtrlMatrixUIInterface : public CVkFrameCtrlFamilyUIInterface {
 public:
  CVkFrameCtrlMatrixUIInterface();

  // Itself when primary, else its partner card, else itself.
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  // With its state while active under a pair that supports a redundant matrix.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;

 protected:
  PropertyRows Rows(const CVkDevicePtr& device) override;
};
