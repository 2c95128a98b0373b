#pragma once
// The board group (type 28) of a frame: the container of its I/O boards,
// shown by its alias after the Pelto controllers.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikSubBoardsUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikSubBoardsUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return "Orvik_IOBoards"; }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  // 0 among groups, -1 against a Pelto controller, whatever the sort order.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
};
