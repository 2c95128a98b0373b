#pragma once
// The audio routing system's matrix (type 23): the root of its frames in the
// tree, renamed through its Zarn pairs, taken offline by a failed ping
// without closing its pairs' connections.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikMatrixUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikMatrixUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  std::string GetAdditionalParentItemName(const CVkDevicePtr& device, int flag, int) override;
  // "Un-Configured Devices" (key 2050) while no system controller lists the
  // matrix; empty otherwise, for flag 1 or without device.
  std::string GetAdditionalParentItemName(const CVkDevicePtr& device, int flag, uint32_t* key);
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // Both lines at Info; an active matrix goes offline, its pairs' connections stay.
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
};
