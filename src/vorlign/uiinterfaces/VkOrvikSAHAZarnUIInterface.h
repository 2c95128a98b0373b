#pragma once
// The controller pair (type 31) of a standalone audio router, shown below
// the router before its I/O boards. The pair base answers the rest.
#include "vorlign/uiinterfaces/VkOrvikUICommon.h"

class CVkOrvikSAHAZarnUIInterface : public TVkOrvikUICommon<CVkP2HADeviceUIInterface> {
 public:
  CVkOrvikSAHAZarnUIInterface();

  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override { return GetDeviceShowName(device); }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  // Before the boards (1, -1 descending); among pairs 255 (-255 descending).
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override { ControllerMenu(device, menu); }
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // Discovery hands over the router, never its pair.
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return -1; }
  bool IsMatchedFileType(const CVkDevicePtr&, int, int) override { return false; }
};
