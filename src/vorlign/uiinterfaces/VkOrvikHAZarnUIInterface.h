#pragma once
// The Zarn pair (type 26) below a Pelto controller: the only device of a
// framed audio system that announces itself. Its merge builds the matrix,
// the Pelto pair, the Pelto and the board group from the pair's position the
// first time, and merges a known pair's controllers after that.
//
// AddDeviceIntoList runs on the discovery's one processing thread.
#include <memory>

#include "vorlign/uiinterfaces/VkOrvikUICommon.h"

class CVkOrvikHAZarn;
class CVkOrvikHAPelto;
class CVkOrvikMatrix;

class CVkOrvikHAZarnUIInterface : public TVkOrvikUICommon<CVkP2HADeviceUIInterface> {
 public:
  CVkOrvikHAZarnUIInterface();

  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override { return GetDeviceShowName(device); }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  // "Saltor1500 Frame Controller" or "Saltor1000 Frame Controller".
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override { ControllerMenu(device, menu); }
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool IsMatchedFileType(const CVkDevicePtr&, int, int) override { return false; }

  // 1 a new branch below the pair's matrix, 2 merged into the known pair at
  // its position, 0 for nothing (no pair, no main frame, an exception).
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;

  // --- the merge's look-ups (the caller holds the registry lock) -----------------------
  // A known pair of an active or conflicting matrix whose active controller
  // has one of the pair's addresses and another serial number; else a device
  // of another type at one of them; else null.
  static CVkDevicePtr CheckZarnIPConflict(const std::shared_ptr<CVkOrvikHAZarn>& pair);
  static bool IsSameZarn(const CVkDevicePtr& first, const CVkDevicePtr& second);
  // The known matrix at the pair's base address, or whose frame's active
  // controller has the pair's active controller's MAC address; only
  // matrices of the pair's kind (Saltor1500 or not).
  static std::shared_ptr<CVkOrvikMatrix> GetOrvikMatrixByNodeInfo(const std::shared_ptr<CVkOrvikHAZarn>& pair);
  static std::shared_ptr<CVkOrvikHAPelto> GetPeltoByNodeInfo(const std::shared_ptr<CVkOrvikHAZarn>& pair);
  static std::shared_ptr<CVkOrvikHAZarn> GetZarnByNodeInfo(const std::shared_ptr<CVkOrvikHAZarn>& pair);
  static std::shared_ptr<CVkOrvikMatrix> GetOrvikByNodeInfo(const std::shared_ptr<CVkOrvikHAZarn>& pair);
  static CVkP2HADeviceUIInterface::ControllerPtr CreateZarn();
  // knownAnswers: the known controller answered its synchronous check.
  static void MergeZarn(const CVkP2HADeviceUIInterface::ControllerPtr& found,
                        const CVkP2HADeviceUIInterface::ControllerPtr& known,
                        const std::shared_ptr<CVkOrvikHAZarn>& pair, bool knownAnswers);

 private:
  // A new Pelto (and, when needed, Pelto pair and matrix) holding the pair.
  static void BuildBranch(const std::shared_ptr<CVkOrvikHAZarn>& pair);
  // The known pair's Pelto, Pelto pair and matrix take the discovered addresses.
  static void TakeAddresses(const std::shared_ptr<CVkOrvikHAZarn>& known, const std::shared_ptr<CVkOrvikHAZarn>& found);
};
