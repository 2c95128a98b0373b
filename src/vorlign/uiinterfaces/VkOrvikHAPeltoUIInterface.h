#pragma once
// The Pelto pair (type 24): one frame of the audio routing system, shown by
// its frame number and output range. The pair base answers the rest.
#include "vorlign/uiinterfaces/VkOrvikUICommon.h"

class CVkOrvikHAPeltoUIInterface : public TVkOrvikUICommon<CVkP2HADeviceUIInterface> {
 public:
  CVkOrvikHAPeltoUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  // The image type fits and the image is of kind 13.
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
};
