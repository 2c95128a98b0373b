#pragma once
// A card container (type 13) of a matrix frame: Inputs, Outputs, Matrices
// or Power Supplies by its kind 1 to 4.
#include "vorlign/uiinterfaces/VkFrameCtrlFamilyUIInterface.h"

class CVkFrameCtrlBoardsUIInterface : public CVkFrameCtrlFamilyUIInterface {
 public:
  CVkFrameCtrlBoardsUIInterface();

  // "Inputs", "Outputs", "Matrices", "Power Supplies" for kinds 1 to 4; else empty.
  static std::string KindName(const CVkDevicePtr& device);

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override { return KindName(device); }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override { return ParentShowName(device); }
  // By kind; the frame-controller pair goes before every container.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;

 protected:
  std::string GroupTitle(const CVkDevicePtr& device) override { return device->GetAlias() + " Properties"; }
  PropertyRows Rows(const CVkDevicePtr& device) override;
};
