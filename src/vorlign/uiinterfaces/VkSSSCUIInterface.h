#pragma once
// The small-scale system chassis (type 34): one unit holding a system-
// controller pair and its I/O boards. Its titles, tree place and order,
// properties, name edit, alarm texts, ping failure and re-discovery, and the
// merge of an announced chassis with the one the registry knows. The pair
// itself answers through the system-controller pair's UI object.
//
// AddDeviceIntoList runs on discovery threads, DoPingFail and
// SendDiscoveryPackge on the ping thread; the rest on the user-interface
// thread. The object holds no data.
#include "vorlign/uiinterfaces/VkBasicDeviceUIInterface.h"

class CVkHASystemcontroller;
class CVkSSSC;
class CVkSystemController;

class CVkSSSCUIInterface : public CVkBasicDeviceUIInterface {
 public:
  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 245; }

  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_SSSC"; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  bool ReservedTypeFlag() override { return true; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 12; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 13; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_SSSC"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr&) override { return "Small Scale Systems"; }
  int GetItemImage(const CVkDevicePtr&) override { return 23; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  std::string GetParentItemName() override { return "Routers"; }
  int GetParentItemImage() override { return 23; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10200; }
  uint32_t GetDeviceItemKey() override { return 0x811; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool NeedInsertChildItems() override { return true; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended, 2 merged into the registered chassis, 0 for nothing (no
  // pair, no main frame, an exception). The protocol argument is not used.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;

  bool IsMatchedFileType(const CVkDevicePtr&, int, int) override { return false; }

  // --- the chassis's own operations ---------------------------------------------------
  // The model named by the pair's entity type and sub type; empty without a pair.
  static std::string GetModelDescription(const CVkDevicePtr& device);
  // The alias, or the model description when there is none.
  static std::string GetChassisName(const CVkDevicePtr& device);
  static std::shared_ptr<CVkSystemController> CreateSystemController();
  // A registered chassis's pair one of whose controllers another unit
  // answers for, else a device of another type at one of the chassis's
  // addresses; null for none. The caller holds the registry lock.
  static CVkDevicePtr FindConflictingChassis(const std::shared_ptr<CVkSSSC>& chassis);
  // The registered chassis of the same unit, by base address or MAC.
  static std::shared_ptr<CVkSSSC> GetSSSCByNodeInfo(const std::shared_ptr<CVkSSSC>& chassis);
  // Whether a name is refused for its length (63 characters at most): the
  // refusal text is shown then.
  static bool IsNameTooLong(const std::string& name, const std::string& refusal);
};
