#pragma once
// A frame controller (type 10), the primary or redundant member of its
// matrix frame's frame-controller pair.
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

class CVkFrameCtrlUIInterface : public CVkFrameCtrlFamilyUIInterface {
 public:
  CVkFrameCtrlUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr&) override { return {}; }
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDeviceViewTitle(const CVkDevicePtr&) override { return {}; }
  // The pair.
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  // "<pair alias>_<position>"; empty without a pair.
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override { return ParentShowName(device); }
  // The primary controller goes first.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  // "<position> - <None, Active or Standby>".
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;

 protected:
  PropertyRows Rows(const CVkDevicePtr& device) override;
};
