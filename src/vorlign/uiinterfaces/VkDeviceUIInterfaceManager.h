#pragma once
// Owns the one UI interface object of every device type code and is the only
// way to reach them: each operation of CVkDeviceUIInterface has a forwarder
// of the same name that finds the object for the device and calls it, or
// gives the operation's fallback when there is none (a type code without an
// object, a null device, a redundant Bremt pair without an active member).
// A redundant Bremt pair (21, 22) is served by its active member's object,
// which receives the member, not the pair.
//
// The lock guards only the map and is let go before a call is forwarded, so
// UI operations may take the registry lock without a reversed lock order.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class IDownloadDialog;

namespace VkAlarm {
class CVkAlarmData;
}

// Fallback answers when no object serves a device.
inline constexpr uint32_t UI_DEFAULT_CHILD_FRAME_ICON = 129;

class CVkDeviceUIInterfaceManager {
 public:
  // One object to create for a type code.
  struct UIInterfaceRow {
    uint16_t deviceType;
    std::function<std::unique_ptr<CVkDeviceUIInterface>()> create;
  };

  // The program's manager, built on first use with the program's objects; a
  // manager installed with Install stands in for it while installed.
  static CVkDeviceUIInterfaceManager* GetInstance();
  // Makes GetInstance answer with this manager (null: the program's again).
  // For tests and tools; not owned.
  static void Install(CVkDeviceUIInterfaceManager* manager);

  // The program's objects, in order of creation.
  CVkDeviceUIInterfaceManager();
  // These objects only; the set is fixed once the constructor has run.
  explicit CVkDeviceUIInterfaceManager(const std::vector<UIInterfaceRow>& rows);
  ~CVkDeviceUIInterfaceManager();
  CVkDeviceUIInterfaceManager(const CVkDeviceUIInterfaceManager&) = delete;
  CVkDeviceUIInterfaceManager& operator=(const CVkDeviceUIInterfaceManager&) = delete;

  // The object registered for the code, or null.
  CVkDeviceUIInterface* GetUIInterfaceByType(int32_t deviceType);
  // The object for the device, or null. For a redundant Bremt pair it is the
  // active member's object, and device is replaced by that member.
  CVkDeviceUIInterface* GetUIInterface(CVkDevicePtr& device);
  // ClearAlarmParaMap of every object, under the lock.
  void ClearAllAlarmParaMaps();
  // Raises a slot's parameter alarm through the slots' object (type 2 only).
  void UpdateSlotParaAlarm(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition);

  // --- forwarders ------------------------------------------------------------
  std::string GetMenuTreeTitle(const CVkDevicePtr& device);
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device);
  void ViewDisconnect(const CVkDevicePtr& device);
  void DisconnectDevice(const CVkDevicePtr& device);
  void ConnectDevice(const CVkDevicePtr& device);
  void ViewConnect(const CVkDevicePtr& device);
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device);
  bool ViewReconnect(const CVkDevicePtr& device);  // true without an object
  bool ViewClose(const CVkDevicePtr& device);      // true without an object
  std::string GetDeviceViewTitle(const CVkDevicePtr& device);
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device);
  uint32_t GetChildFrameIconID(const CVkDevicePtr& device);  // 129 without an object
  void OnMenuViewDestroy(const CVkDevicePtr& device);
  void ActivateOnlineUpdate(const CVkDevicePtr& device);
  void DeactivateOnlineUpdate(const CVkDevicePtr& device);
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr& device);
  void OnConfigurationChanged(const CVkDevicePtr& device);
  int GetConfigurationState(const CVkDevicePtr& device);
  void OnNewDeviceFound(const CVkDevicePtr& device);
  void OnDeviceReconnect(const CVkDevicePtr& device);
  void OnDeviceDisconnect(const CVkDevicePtr& device);
  void DeleteDeviceUIHandle(const CVkDevicePtr& device);
  void OnBoardOffLine(const CVkDevicePtr& device);
  void OnDeviceNameChanged(const CVkDevicePtr& device);
  void SameDevReplaceUIHandle(const CVkDevicePtr& device);
  void UnSameDevReplaceUIHandle(const CVkDevicePtr& device);
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value, bool flag);
  void RequestAlarmNotify(const CVkDevicePtr& device, int judge);
  int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record);  // 1 without an object
  std::string GetAlarmLogName(const CVkDevicePtr& device);
  std::string GetAlarmLogDevID(const CVkDevicePtr& device);
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device);
  std::string GetAlarmTypeName(const CVkDevicePtr& device);
  bool NeedIPChangedAlarm(const CVkDevicePtr& device);
  bool NeedDiscoveredByOtherAlarm(const CVkDevicePtr& device);
  bool NeedIPConflictAlarm(const CVkDevicePtr& device);
  bool NeedNameConflictAlarm(const CVkDevicePtr& device);
  bool NeedDisconnectAlarm(const CVkDevicePtr& device);
  bool NeedOfflineAlarm(const CVkDevicePtr& device);
  bool NeedInsertAlarm(const CVkDevicePtr& device);
  bool NeedReplaceSameAlarm(const CVkDevicePtr& device);
  bool NeedReplaceUnSameAlarm(const CVkDevicePtr& device);
  bool NeedLoadParaFailedAlarm(const CVkDevicePtr& device);
  bool NeedDiscoveryAlarm(const CVkDevicePtr& device);
  bool NeedConnectAlarm(const CVkDevicePtr& device);
  bool NeedLoadAutoRestoreFailedAlarm(const CVkDevicePtr& device);
  bool NeedAutoRestoreFailedAlarm(const CVkDevicePtr& device);
  bool NeedAutoRestoreStartedAlarm(const CVkDevicePtr& device);
  bool NeedAutoRestoreFinishedAlarm(const CVkDevicePtr& device);
  std::string GetDiscoveryDevAlarmMsg(const CVkDevicePtr& device, int* eventCode);
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device, const std::string* savedCardType);
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr& newDevice, const CVkDevicePtr& replacedDevice);
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device);
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device);
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device);
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device);
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr& device);
  std::string GetPortConfigErrorAlarmMsg(const CVkDevicePtr& device);
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu);
  int GetSingleSaveType(const CVkDevicePtr& device);
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device);
  int GetMultiSaveType(const CVkDevicePtr& device);
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device);
  bool IsDeviceBelongToItem(const CVkDevicePtr& device, uint32_t itemKey);
  // False at once when the two type codes differ; else the first device's object.
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other);
  bool IsBatchConfigSupported(const CVkDevicePtr& device);
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device);
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device);
  int GetItemImage(const CVkDevicePtr& device);
  int GetItemSelectedImage(const CVkDevicePtr& device);
  bool NeedBoldItem(const CVkDevicePtr& device);
  std::string GetParentItemName(const CVkDevicePtr& device);
  int GetParentItemImage(const CVkDevicePtr& device);
  int CompareItemByIP(const CVkDevicePtr& device, const CVkDevicePtr& other);         // 255 without an object
  int CompareItemByName(const CVkDevicePtr& device, const CVkDevicePtr& other);       // 255 without an object
  int CompareItemByNameAndIP(const CVkDevicePtr& device, const CVkDevicePtr& other);  // 255 without an object
  bool IsInsertable(const CVkDevicePtr& device, int level);
  // Forwarded to the existing device's object; 255 without one.
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder);
  uint32_t GetParentItemKey(const CVkDevicePtr& device, int treeLevel, bool flag);
  uint32_t GetDeviceItemKey(const CVkDevicePtr& device);
  std::string GetDeviceShowName(const CVkDevicePtr& device);
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record);  // true without an object
  void OnOpenDevice(const CVkDevicePtr& device);
  bool NeedInsertChildItems(const CVkDevicePtr& device);
  std::string GetAdditionalParentItemName(const CVkDevicePtr& device, int first, int second);
  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem);
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue);
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  void DoPing(const CVkDevicePtr& device);
  void DoPingFail(const CVkDevicePtr& device);
  void SendDiscoveryPackge(const CVkDevicePtr& device);
  // A null device: the USB Dorrin object answers.
  bool OpenNewConsole(const CVkDevicePtr& device);
  // True for a null device; false without an object.
  bool CanOpenConsole(const CVkDevicePtr& device);
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                     const CVkDevicePtr& device);
  // When the device has no object, the USB Dorrin object answers.
  bool IsDeviceDownloading(int port, const CVkDevicePtr& device);
  // When the device has no object, the USB Dorrin object answers; 0 without either.
  platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device);
  // Makes the dialog the running download dialog of the device's USB box
  // object (the USB Dorrin's without a device); null: none runs. The dialog
  // calls it with null when it ends.
  void SetBremtDownloadDlg(IDownloadDialog* dialog, const CVkDevicePtr& device);
  bool UploadConfiguration(const CVkDevicePtr& device);
  bool SaveConfigurationToFile(const CVkDevicePtr& device);
  bool LoadConfigurationFromFile(const CVkDevicePtr& device);
  bool SendConfigurationToController(const CVkDevicePtr& device);
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind);
  bool HasRedundantControllers(const CVkDevicePtr& device);
  bool IsConfigCommandEnabled(const CVkDevicePtr& device);
  bool CanRefreshView(const CVkDevicePtr& device);
  bool CheckForChangedConfiguration(const CVkDevicePtr& device);

 private:
  void CreateUIInterfaces(const std::vector<UIInterfaceRow>& rows);
  // The object for the device, else the USB Dorrin object (device then as asked).
  CVkDeviceUIInterface* GetUIInterfaceOrDorrin(CVkDevicePtr& device);

  // Finds the object (the device may become a pair's member) and calls it
  // with the device, or returns the fallback.
  template <class Result, class Call>
  Result Forward(CVkDevicePtr device, Result fallback, Call&& call) {
    CVkDeviceUIInterface* ui = GetUIInterface(device);
    if (ui == nullptr) return fallback;
    return call(*ui, device);
  }
  template <class Call>
  void ForwardVoid(CVkDevicePtr device, Call&& call) {
    CVkDeviceUIInterface* ui = GetUIInterface(device);
    if (ui != nullptr) call(*ui, device);
  }

  std::recursive_mutex lock_;
  std::unordered_map<uint16_t, std::unique_ptr<CVkDeviceUIInterface>> interfaces_;
};

// The UI-interface manager in force (CVkDeviceUIInterfaceManager::GetInstance).
inline CVkDeviceUIInterfaceManager& UIInterfaces() { return *CVkDeviceUIInterfaceManager::GetInstance(); }
