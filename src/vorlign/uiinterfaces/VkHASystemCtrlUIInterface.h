#pragma once
// The redundant system-controller pair (type 6): its titles, tree place and
// order, properties and name edit, alarm texts, the merge of a discovered
// pair into the registry, and the pair's configuration commands: online
// update, upload, save to a file, load from a file, send, and the check for
// a changed configuration at close (VkHASystemCtrlUIInterfaceTransfer.cpp).
//
// AddDeviceIntoList runs on discovery threads, DoPingFail and
// SendDiscoveryPackge on the ping thread; the rest on the user-interface
// thread. The object holds no data.
#include "vorlign/uiinterfaces/VkP2HADeviceUIInterface.h"

class CSCCommonCfg;
class CVkHASystemcontroller;

class CVkHASystemCtrlUIInterface : public CVkP2HADeviceUIInterface {
 public:
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  void ActivateOnlineUpdate(const CVkDevicePtr& device) override;
  void DeactivateOnlineUpdate(const CVkDevicePtr& device) override;
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr& device) override;
  void OnConfigurationChanged(const CVkDevicePtr& device) override;
  int GetConfigurationState(const CVkDevicePtr& device) override;

  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return "_System_Controller"; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return 9; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return 10; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return "Save_Multiple_SysCtrl"; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetDeviceItemKey() override { return 0x301; }
  bool NeedInsertChildItems() override { return true; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  // 1 appended, 2 merged into a known pair, 0 for nothing (no pair, no main
  // frame, an exception). The protocol argument is not used.
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;

  bool OpenNewConsole(const CVkDevicePtr&) override { return true; }
  bool UploadConfiguration(const CVkDevicePtr& device) override;
  bool SaveConfigurationToFile(const CVkDevicePtr& device) override;
  bool LoadConfigurationFromFile(const CVkDevicePtr& device) override;
  bool SendConfigurationToController(const CVkDevicePtr& device) override;
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind) override;
  bool IsConfigCommandEnabled(const CVkDevicePtr& device) override;
  bool CanRefreshView(const CVkDevicePtr& device) override;
  bool CheckForChangedConfiguration(const CVkDevicePtr& device) override;
  void KeepChangedConfiguration(const CVkDevicePtr& device) override;

  // --- the pair's own operations -----------------------------------------------------
  // "System Controller", "Lunet", "Melko" by entity class 4, 9, 13; else empty.
  static std::string GetModelName(const CVkDevicePtr& device);
  // "Save_<address with _ for .>_<type name>"; empty without device.
  static std::string SaveRestoreFileName(const CVkDevicePtr& device);
  // Writes the model as a configuration text file: what the writer reports.
  bool WriteConfigurationTextFile(const std::string& path, const std::shared_ptr<CSCCommonCfg>& model);
  // The caller holds the registry lock.
  static CVkDevicePtr FindConflictingPair(const std::shared_ptr<CVkHASystemcontroller>& pair);
  static std::shared_ptr<CVkHASystemcontroller> FindExistingPair(const std::shared_ptr<CVkHASystemcontroller>& pair);

  // --- the configuration view's toolbar rules ----------------------------------------
  // Asked by device type, not through the manager: the small-scale chassis's
  // own controller (SCinSSSC) has no UI class, and the rules hold for it too.
  enum class ToolbarCommand {
    SendToController,
    GetFromController,
    OnlineUpdate,
    SaveToFile,
    LoadFromFile,
    LoadedFromFile,
    FileLabel
  };
  // Whether a device of the type offers the command: the configuration
  // commands are for the system-controller pairs (HASystemController,
  // SCinSSSC, SSSC2, HASystemControllerVT); online update only for the
  // first two, and not for a HASystemController whose configuration is of
  // version 3.
  static bool OffersToolbarCommand(int32_t deviceType, ToolbarCommand command, int configurationVersion);
  // Whether the type's configuration can be online updated (HASystemController,
  // SCinSSSC): its send and get wait until online updating stops.
  static bool HasOnlineUpdate(int32_t deviceType);
  // The online-update queue a load or refresh of the type's configuration
  // clears: the full one while the configuration is online updating
  // (HASystemController), always the small-scale one (SCinSSSC), else none.
  enum class OnlineUpdateQueue { None, Full, SmallScale };
  static OnlineUpdateQueue QueueClearedOnReload(int32_t deviceType, bool onlineUpdating);
  // The pair's model in online update was replaced by a new one: the queued
  // changes go without being undone (from the pane when the pair's view is
  // the active one, else from the pair's stored lists) and the pane is hidden.
  static void EndOnlineUpdateOfReplacedModel(const std::shared_ptr<CVkHASystemcontroller>& pair);
  // The pair's controller took a download of the whole model: the queued
  // changes (the pane's when the pair's view is the active one), the stored
  // ones and their redo go without being undone; online update goes on.
  static void DropChangesTakenByDownload(const std::shared_ptr<CVkHASystemcontroller>& pair);

 protected:
  // The texts a refused or confirmed command shows name the controller by
  // the pair's entity class.
  enum class ControllerKind { SystemController, Lunet, Saltor1500 };
  static ControllerKind KindOf(const CVkHASystemcontroller& pair);
  // Whether the pair uses the small-scale online-update pane.
  static bool UsesSmallScalePane(const CVkHASystemcontroller& pair);
  // A box with the program's caption.
  static int Box(const std::string& text, unsigned type);
  // After online update ended by a discard: the model is unmodified when it
  // is back to the state the controller holds; else it stays modified and
  // the user is told in which sections.
  static void SettleDiscardedChanges(CVkHASystemcontroller& pair, CSCCommonCfg& model);
};
