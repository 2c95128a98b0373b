#pragma once
// The frame-controller pair (type 9) shown below its matrix frame: titles,
// alarm texts, tree place and order, its two property groups. It is never
// added on its own (AddDeviceIntoList -1): the frame's merge brings it in.
// Runs on the user-interface thread but for what the pair base says.
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

class CVkHAFrameCtrlUIInterface : public CVkP2HADeviceUIInterface {
 public:
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override { return GetDeviceShowName(device); }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_Frame_Controller"; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 11; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  int GetMultiSaveType() override { return -1; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override { return itemKey != 0x10403; }
  // The show name of the pair's matrix frame; empty without one.
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetDeviceItemKey() override { return 0x401; }
  std::string GetDeviceShowName(const CVkDevicePtr&) override { return "Osvar Frame Controller"; }
  bool NeedInsertChildItems() override { return true; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr&, const std::string&, DeviceTreeItem, const CVkDevicePtr&,
                             const std::string&) override {
    return true;
  }
  int AddDeviceIntoList(const CVkDevicePtr&, std::shared_ptr<VkProtocol::CVkProtocol>) override { return -1; }

  bool OpenNewConsole(const CVkDevicePtr&) override { return false; }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  bool IsMatchedFileType(const CVkDevicePtr&, int, int) override { return false; }
};
