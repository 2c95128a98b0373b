#pragma once
// The I/O boards of a small-scale chassis (type 37): titled by their
// chassis, named by their port range, ordered among their sisters, with
// their type and range as properties and the firmware images that fit them.
// A board is never merged or pinged on its own. The object holds no data;
// every operation runs on the user-interface thread.
#include "vorlign/uiinterfaces/VkBasicDeviceUIInterface.h"

class CVkSSSC;

class CVkSSSCSubBoardUIInterface : public CVkBasicDeviceUIInterface {
 public:
  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 245; }

  // The chassis's alias.
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_SSSC_Sub_Board"; }
  // Empty; the code is not written.
  std::string GetDiscoveryDevAlarmMsg(int*) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  bool ReservedTypeFlag() override { return true; }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 32; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 31; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_SSSCSubBoard"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  // The chassis's show name.
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 23; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  std::string GetParentItemName() override { return {}; }
  int GetParentItemImage() override { return 23; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10200; }
  uint32_t GetDeviceItemKey() override { return 0x816; }
  // "I/O Board" and the board's port range from its chassis's records.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool NeedInsertChildItems() override { return false; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // Every edit is accepted and nothing changes.
  bool DevPropChangeUIHandle(const CVkDevicePtr&, const std::string&, DeviceTreeItem, const CVkDevicePtr&,
                             const std::string&) override {
    return true;
  }

  // A board is never added on its own.
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return 0; }
  void DoPingFail(const CVkDevicePtr&) override {}
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}

  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;

 private:
  static std::shared_ptr<CVkSSSC> ChassisOf(const CVkDevicePtr& board);
};
