#pragma once
// The UI interfaces of redundant controller pairs (a device whose two children
// are the primary and the redundant controller, one active, one standby):
// what every pair type answers alike (tree images and keys, the show name,
// alarm-log identity and flags, ping failure and re-discovery), the tests of
// two controllers against each other and the merge of a rediscovered
// controller into a known pair. The type-specific operations stay pure.
//
// DoPingFail and SendDiscoveryPackge run on the registry's ping thread, the
// merge on discovery threads; the rest on the user-interface thread. The
// object holds no data.
#include <functional>
#include <memory>

#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkP2Controller;
class CVkP2HADevice;

class CVkP2HADeviceUIInterface : public CVkDeviceUIInterface {
 public:
  explicit CVkP2HADeviceUIInterface(const UiAlarmFlags& alarms = uialarms::kNetworked) : CVkDeviceUIInterface(alarms) {}

  using ControllerPtr = std::shared_ptr<CVkP2Controller>;
  using ControllerFactory = std::function<ControllerPtr()>;

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override { return device; }
  uint32_t GetChildFrameIconID() override { return 245; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}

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
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  // The no-configuration-file event with the device's BDX type; empty without device.
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override {}
  bool ReservedTypeFlag() override { return true; }

  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  int GetItemImage(const CVkDevicePtr&) override { return 13; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 14; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return "Routers"; }
  int GetParentItemImage() override { return 13; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return 0x10200; }
  // By the tree's sort setting: 0 address, 1 alias, 2 "alias (address)",
  // 3 "address (alias)"; empty for other settings.
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  void DoPing(const CVkDevicePtr&) override {}
  // Both lines at Info; an active device is taken offline.
  void DoPingFail(const CVkDevicePtr& device) override;
  // One inquiry to each of the device's addresses.
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;
  bool CanOpenConsole() override { return true; }
  void RequestDownloadSoftware() override {}
  bool RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                     const CVkDevicePtr&) override {
    return true;
  }
  bool IsDeviceDownloading(int, const CVkDevicePtr&) override { return false; }
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int) override {
    return IsMatchedImageType(device, imageType);
  }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return true; }

  // --- the pair's own operations -----------------------------------------------------
  // Shows the device's alias as the properties pane's name: 0, 1 without
  // device or main frame, E_FAIL after an exception.
  int RefreshControllerTreeName(const CVkDevicePtr& device);
  // Serial numbers equal ignoring case.
  static bool IsSameSerialNumber(const CVkDevicePtr& first, const CVkDevicePtr& second);
  // Both discovered, at the same address, and different units.
  static bool IsConflictingController(const CVkDevicePtr& first, const CVkDevicePtr& second);
  // Whether another unit answers at the address of one of known's
  // controllers: found's primary, then its redundant, each against known's
  // primary and redundant.
  static bool HasConflictingController(const CVkP2HADevice& found, const CVkP2HADevice& known);
  // Merges a rediscovered controller into the pair's controller of the same
  // position (existing; null: a new one from create is added to the pair).
  // An active existing controller that answers the synchronous check is
  // left as it is.
  static void MergeController(const ControllerPtr& found, const ControllerPtr& existing,
                              const std::shared_ptr<CVkP2HADevice>& pair, const ControllerFactory& create);

  // An IP item of a pair's "IP Address" group: read-only in work mode 1 and
  // for an inactive pair (then locked), else as the authority allows.
  static VK_DEV_PROPERTY_ITEM PairIPItem(const std::string& name, const std::string& value, bool pairActive);
  // The group's "Apply" button, left out in work mode 1.
  static void AddApplyButton(VK_DEV_PROPERTY_GROUP& group);

  // The end of a discovered pair's merge (result 1 appended, 2 merged into
  // the known pair): a conflict flags the kept device and the conflicting
  // one and lets the found pair go; else the pair check is queued, on the
  // found pair for 1, on the known pair with the found one for 2.
  static void FinishPairMerge(platform::HWND mainFrame, int result, const CVkDevicePtr& kept,
                              const CVkDevicePtr& conflict, const std::shared_ptr<CVkP2HADevice>& found,
                              const std::shared_ptr<CVkP2HADevice>& known);

  // --- the pair behaviour for devices that are not pairs themselves ----------------------
  // (a matrix frame answers for its frame-controller pair)
  static std::string PairShowName(const CVkDevicePtr& device);
  static void PairPingFail(const CVkDevicePtr& device);
  static void PairDiscovery(const CVkDevicePtr& device);
  // Gives the pair a registered device stands for; null when it has none.
  using PairOf = std::function<std::shared_ptr<CVkP2HADevice>(const CVkDevicePtr& registered)>;
  // The pair of the first registered device of the type, active or in IP
  // conflict, with a controller conflicting with one of the found pair's
  // (primary with primary first). The caller holds the registry lock.
  static std::shared_ptr<CVkP2HADevice> FindConflictingRegisteredPair(int32_t deviceType, const CVkDevicePtr& found,
                                                                      const std::shared_ptr<CVkP2HADevice>& foundPair,
                                                                      const PairOf& pairOf);

  // The merge with the synchronous check of the existing controller already
  // made (existingAnswers: it answered), so that no lock is held across it.
  static void MergeController(const ControllerPtr& found, const ControllerPtr& existing,
                              const std::shared_ptr<CVkP2HADevice>& pair, const ControllerFactory& create,
                              bool existingAnswers);
};
