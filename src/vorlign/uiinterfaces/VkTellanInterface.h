/*
 * Declares the handler through which a matrix frame takes part in the tree, the property window,
 * alarms and discovery. Many overrides answer inline with a constant, an empty text or no action;
 * the ones with work to do are defined in the source file and mostly lead from the frame to its
 * controller pair. A discovered frame passes through AddDeviceIntoList, which relies on the two
 * static searches at the end of the class.
 */
#pragma once
// The video matrix frame (type 8): its tree item under "Routers", titles,
// its one property group, the name edit and the merge of a discovered frame
// into the registry. The frame is no pair itself but answers for its
// frame-controller pair, so ping failure, re-discovery, the conflict test
// and the controller merge are the pair base's.
//
// AddDeviceIntoList runs on the P2 discovery thread and holds the registry
// lock only while it searches; DoPingFail and SendDiscoveryPackge run on the
// ping thread; the rest on the user-interface thread. No data.
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkHAFrameController;
// CVkMatrixFrame appears below inside shared_ptr parameters and results, so a forward declaration
// is enough here; the device header is needed where the bodies are.
class CVkMatrixFrame;

// What differs between frames is read from the device passed in, so one object can serve any
// number of them. State needed for a single frame belongs on the device, not in a member here.
class CVkTellanInterface : public CVkDeviceUIInterface {
 public:
  CVkTellanInterface() : CVkDeviceUIInterface(uialarms::kNetworked) {}

  std::string GetMenuTreeTitle(const CVkDevicePtr&) override { return {}; }
  std::string GetMenuTreeTypeName(const CVkDevicePtr&) override { return {}; }
  // Connect and disconnect requests that arrive through this interface have no effect on the
  // frame.
  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  // Connection requests, like GetCloseDevice, stay with the frame itself, whereas GetViewDevice
  // moves on to the pair.
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  // Empty for a null device.
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  // The frame's frame-controller pair.
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 245; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  void OnNewDeviceFound(const CVkDevicePtr&) override {}
  void OnDeviceReconnect(const CVkDevicePtr&) override {}
  void OnDeviceDisconnect(const CVkDevicePtr&) override {}
  void DeleteDeviceUIHandle(const CVkDevicePtr&) override {}
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr&, const std::string&, const std::string&, bool) override {}
  void RequestAlarmNotify(const CVkDevicePtr&, int) override {}

  int AlarmRefreshUIHandle(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return 0; }
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_Frame_Controller"; }
  // eventCode may be null; otherwise it receives the code that belongs to the returned text.
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override {}
  bool ReservedTypeFlag() override { return true; }

  // Entries that the method does not name keep the state they had before the call.
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 11; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  int GetMultiSaveType() override { return -1; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return {}; }
  // Tells whether the frame fits under the item with this key. The key from GetParentItemKey,
  // 0x10200, is not among the refused ones, so the frame is accepted in its own group.
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 13; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return "Routers"; }
  int GetParentItemImage() override { return 17; }
  // The three single comparisons leave the order open. CompareTreeDevItem does the work for
  // frames, since it also receives the tree level, the sort type and the sort order.
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10200; }
  uint32_t GetDeviceItemKey() override { return 0x400; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return true; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  // On success ipItem points to the "Base IP" item inside the group that groups now owns, so it
  // must not be used once groups is cleared. A null device returns false and leaves both arguments
  // untouched.
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  // False rejects the edit, as for an empty or conflicting name. Given a device and a main frame,
  // a caption other than "Name" returns true with nothing changed.
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended, 2 merged into a known frame, 0 for nothing (no frame or main
  // frame, an exception). The protocol argument is not used.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;

  bool OpenNewConsole(const CVkDevicePtr&) override { return false; }
  bool CanOpenConsole() override { return true; }
  void RequestDownloadSoftware() override {}
  bool RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                     const CVkDevicePtr&) override {
    return true;
  }
  bool IsDeviceDownloading(int, const CVkDevicePtr&) override { return false; }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  // The third argument plays no part; the decision rests on the image type and the device.
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int) override {
    return IsMatchedImageType(device, imageType);
  }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return true; }

  // --- the frame's own operations ----------------------------------------------------------
  // The caller holds the registry lock.
  static CVkDevicePtr FindConflictingFrame(const std::shared_ptr<CVkMatrixFrame>& frame);
  // Returns the registered frame that shares the base IP or MAC address and whose counts do not
  // contradict the found ones, or null. Deleted entries and the given frame itself are passed
  // over.
  static std::shared_ptr<CVkMatrixFrame> FindExistingFrame(const std::shared_ptr<CVkMatrixFrame>& frame);
};
