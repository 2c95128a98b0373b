#pragma once
// The offline system-controller pair (type 40): a configuration edited
// without hardware. It is titled and shown by its configuration type, added
// once per type, and exchanges its model with a connected pair the user picks.
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

class CVkHASystemControllerVT;

class CVkHASystemCtrlVTUIInterface : public CVkHASystemCtrlUIInterface {
 public:
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override { return device; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return false; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  // 2 when the registry holds an offline pair of the same configuration type
  // (nothing added), else 1 with the pair active and appended.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  // Copies the chosen pair's uploaded model into the offline one.
  bool UploadConfiguration(const CVkDevicePtr& device) override;
  // Copies the offline model into the chosen pair and downloads it.
  bool SendConfigurationToController(const CVkDevicePtr& device) override;

 private:
  // The connected pair the user picks for the offline pair's configuration
  // type; null when the type is unknown (after its box) or nothing was chosen.
  static std::shared_ptr<CVkHASystemcontroller> ChooseController(const CVkHASystemControllerVT& offline);
};
