#pragma once
// The network control panels (type 3): their place under "Panels", names,
// property groups, the name edit, and the merge of a panel found by the Wen
// discovery with the one the registry knows by its MAC address.
//
// AddDeviceIntoList runs on the discovery thread, DoPingFail on the ping
// thread; the rest on the user-interface thread. The object holds no data.
#include "vorlign/uiinterfaces/VkBasicDeviceUIInterface.h"

class CVkPanel;

class CVkPanelUIInterface : public CVkBasicDeviceUIInterface {
 public:
  CVkPanelUIInterface() : CVkBasicDeviceUIInterface(uialarms::kPanel) {}

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr&) override { return nullptr; }
  std::string GetDeviceViewTitle(const CVkDevicePtr&) override { return {}; }
  uint32_t GetChildFrameIconID() override { return 129; }

  // The panel type text.
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  bool ReservedTypeFlag() override { return false; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  // Panels take no settings save.
  int GetSingleSaveType() override { return -1; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  int GetMultiSaveType() override { return -1; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 2; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 6; }
  std::string GetParentItemName() override { return "Panels"; }
  int GetParentItemImage() override { return 2; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10070; }
  uint32_t GetDeviceItemKey() override { return 0x70; }
  // By the tree's sort setting: 0 address, 1 alias, 2 "alias (address)",
  // 3 "address (alias)"; empty for other settings.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool NeedInsertChildItems() override { return true; }

  // "Panel Properties" and "IP Address"; the IP items of "Pravik2" and
  // "Pravik3" panels are locked and have no "Apply".
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // A name of any length after the conflict check; nothing is sent.
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended, 2 merged into the panel known by its MAC address (the found
  // panel is then let go), 0 for nothing.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPingFail(const CVkDevicePtr& device) override { CVkDeviceUIInterface::DoPingFail(device); }
  // A silent panel is not asked to announce itself again.
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}

  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int) override {
    return IsMatchedImageType(device, imageType);
  }

  // --- the panel's own operations ---------------------------------------------------
  // A live panel at the new one's address with another GUID, else a device of
  // another type sharing its address; null for none. The caller holds the
  // registry lock.
  static CVkDevicePtr FindConflictingDevice(const std::shared_ptr<CVkPanel>& panel);
  // The panel types whose address cannot be changed from the properties.
  static bool IsFixedAddressType(const std::string& panelType);
};
