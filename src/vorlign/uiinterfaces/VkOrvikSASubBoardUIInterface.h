/*
 * Declares the overrides in which a standalone router's board differs from the common base: texts,
 * tree order, menu, alarm log, properties and image matching. Apart from the fixed menu type name
 * they are defined in the source file.
 */
#pragma once
// An I/O board (type 33) of a standalone audio router: shown by its kind,
// after the router's controller pair, ordered by number.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikSASubBoardUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikSASubBoardUIInterface();

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  // The same for every board, and for a null device too, since the argument is not looked at.
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return "OrvikSA_IOBoard"; }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;

  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr& device) override;

  // Does not set ipItem, so a caller must initialise it before the call.
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
};
