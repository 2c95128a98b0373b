#pragma once
// A Zarn or Saltor1500 controller (types 27 and 42) of a frame's Zarn pair:
// shown by its position and state; its view is its pair's.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikZarnUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikZarnUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr&) override { return {}; }
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDeviceViewTitle(const CVkDevicePtr&) override { return {}; }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  // "<Primary|Redundant> - <None|Active|Standby>".
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  // Primary first: 0 when the existing one is primary, else 1 (-1 descending).
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  // "<pair alias>_<Primary|Redundant>".
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;

 protected:
  explicit CVkOrvikZarnUIInterface(const OrvikUiTable& table) : CVkOrvikUIInterface(table) {}
  virtual std::string GroupTitle(const CVkDevicePtr& device) const;
};
