#pragma once
// The standalone audio router (type 30): registered from the matrix that
// discovery wraps around an announced pair, or merged into the known router
// it repeats; renamed through its pair.
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

class CVkOrvikSAMatrix;

class CVkOrvikSAMatrixUIInterface : public CVkOrvikUIInterface {
 public:
  CVkOrvikSAMatrixUIInterface();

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
  // Names hold at most 63 characters and need an online controller.
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 registered, 2 merged into the known router, 0 for nothing (no matrix
  // or pair, no main frame, an exception).
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;

  // --- the merge's look-ups (the caller holds the registry lock) -----------------------
  // The known pair (or device of another type) using one of the router's addresses.
  static CVkDevicePtr CheckSAZarnIPConflict(const std::shared_ptr<CVkOrvikSAMatrix>& matrix);
  // The known router with the same base address or MAC address and the same counts.
  static std::shared_ptr<CVkOrvikSAMatrix> FindSAMatrix(const std::shared_ptr<CVkOrvikSAMatrix>& matrix);
  static bool IsSameZarn(const CVkDevicePtr& first, const CVkDevicePtr& second) {
    return CVkP2HADeviceUIInterface::IsSameSerialNumber(first, second);
  }
  static bool IsZarnIPConflict(const CVkDevicePtr& first, const CVkDevicePtr& second) {
    return CVkP2HADeviceUIInterface::IsConflictingController(first, second);
  }
  static CVkP2HADeviceUIInterface::ControllerPtr CreateSAZarn();
  static void MergeSAZarn(const CVkP2HADeviceUIInterface::ControllerPtr& found,
                          const CVkP2HADeviceUIInterface::ControllerPtr& known,
                          const std::shared_ptr<CVkP2HADevice>& pair);
};
