#pragma once
// A Pelto or EPelto controller (types 25 and 41) of a frame: shown by its
// position and address; its view is its pair's.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikPeltoUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikPeltoUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr&) override { return {}; }
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr&) override { return {}; }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;
};
