#pragma once
// The panel networks (type 38): their place under "Control Panels", names,
// property groups from their announce record, the name edit (sent to the
// unit), firmware fit, ping failure and re-discovery, and the merge of an
// announced panel network with the one the registry knows by its serial
// text: connected and fetched before it is announced.
//
// AddDeviceIntoList runs on discovery threads, serialised by the object's
// lock (taken before the registry's; neither is held while connecting or
// fetching). DoPingFail and SendDiscoveryPackge run on the ping thread; the
// rest on the user-interface thread.
#include <mutex>

#include "vorlign/uiinterfaces/VkBasicDeviceUIInterface.h"

class CVkDrelm;

class CVkDrelmUIInterface : public CVkBasicDeviceUIInterface {
 public:
  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 249; }
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return false; }

  // Refreshes the menu tree of the device's open child frame.
  void OnDeviceReconnect(const CVkDevicePtr& device) override;

  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  bool ReservedTypeFlag() override { return true; }

  // The menu stays as the tree built it.
  void ResetTreeMenuItem(const CVkDevicePtr&, IVkTreeMenu*) override {}
  int GetSingleSaveType() override { return 9; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  int GetMultiSaveType() override { return 10; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_Drelm"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr&) override { return {}; }
  int GetItemImage(const CVkDevicePtr&) override { return 12; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 9; }
  std::string GetParentItemName() override { return "Control Panels"; }
  int GetParentItemImage() override { return 12; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10817; }
  uint32_t GetDeviceItemKey() override { return 0x817; }
  // By the tree's sort setting: 0 address, 1 alias, 2 "alias (address)",
  // 3 "address (alias)"; empty for other settings.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool NeedInsertChildItems() override { return false; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended (connected and fetched, or in IP conflict), 2 merged into the
  // registered one (the announced one is let go), 0 for nothing: then the
  // announced one is not added and its connection is closed.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  // One inquiry to the device's address.
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;

  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;

  // --- the panel network's own operations -------------------------------------------
  // A live panel network at the new one's address with another serial text,
  // else a device of another type sharing its address; null for none. The
  // caller holds the registry lock.
  static CVkDevicePtr FindConflictingDevice(const std::shared_ptr<CVkDrelm>& drelm);
  // The registered, not deleted panel network of the serial text (any case).
  static std::shared_ptr<CVkDrelm> GetDrelmByNodeInfo(const std::string& guid);
  // The fetch sequence of a discovered panel network and its wait.
  static bool FetchPanelNetworkData(const std::shared_ptr<CVkDrelm>& drelm);

 private:
  std::mutex lock_;
};
