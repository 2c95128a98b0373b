#pragma once
// An I/O board (type 29) of a frame: shown by its kind, ordered by number,
// named in events by the frame's address and its port number.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikSubBoardUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikSubBoardUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return "Orvik_IOBoard"; }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  // By board number; descending negates.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  // The next description pane is built from the board's current file.
  void OnDeviceDisconnect(const CVkDevicePtr& device) override;

  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetPortConfigErrorAlarmMsg(const CVkDevicePtr& device) override;

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
};
