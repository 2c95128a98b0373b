#pragma once
// How one kind of device is shown and handled: its tree item, titles,
// properties, alarm and event texts, view connections, discovery merge,
// ping handling and commands.
//
// One object per device type code, shared by every device of the kind and
// owned by CVkDeviceUIInterfaceManager; callers ask the manager for the
// device's object each time (UIInterfaces().For(device)), never keep one. Every operation gets the device it is
// about, so an object keeps no per-device state (the few kinds that hold data
// guard it themselves). Operations run on their caller's thread.
//
// Results: texts by value, BOOL results as bool, 255 from the comparisons
// when the kind leaves the order to the device tree. A null device gives the
// operation's neutral result and no action.
//
// Every operation but DoPingFail has its neutral answer here: no action,
// empty text, false, 0 or null; true from ViewReconnect, ViewClose,
// OnReceivePara, CanRefreshView and CheckForChangedConfiguration, 1 from
// AlarmRefreshUIHandle, 129 from GetChildFrameIconID, 255 from the
// comparisons. A kind overrides what it does otherwise.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Messages.h"
#include "vorlign/core/EventText.h"
#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/uiinterfaces/DeviceUITypes.h"
#include "vorlign/uiinterfaces/UiAlarmFlags.h"
#include "vorlign/uiinterfaces/VkDevPropertyItem.h"

namespace VkProtocol {
class CVkProtocol;
}

// The answer of a tree comparison that leaves the order to the device tree.
inline constexpr int UI_COMPARE_UNDECIDED = 255;
// The child frame's icon of a kind that names none.
inline constexpr uint32_t UI_DEFAULT_CHILD_FRAME_ICON = 129;

class CVkDeviceUIInterface {
 public:
  // alarms: the family's row, which outlives the object.
  explicit CVkDeviceUIInterface(const UiAlarmFlags& alarms) : alarms_(&alarms) {}
  CVkDeviceUIInterface(const CVkDeviceUIInterface&) = delete;
  CVkDeviceUIInterface& operator=(const CVkDeviceUIInterface&) = delete;
  virtual ~CVkDeviceUIInterface() = default;

  // A device name is refused at this length: the Set alias message carries a
  // 64-byte field with its terminator.
  static constexpr size_t kMaxNameLength = 64;

  // --- menu tree and views ------------------------------------------------
  virtual std::string GetMenuTreeTitle(const CVkDevicePtr& device);
  virtual std::string GetMenuTreeTypeName(const CVkDevicePtr& device);
  virtual void ViewDisconnect(const CVkDevicePtr& device);
  virtual void DisconnectDevice(const CVkDevicePtr& device);
  virtual void ConnectDevice(const CVkDevicePtr& device);
  virtual void ViewConnect(const CVkDevicePtr& device);
  // The device whose connection serves this device's view.
  virtual CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device);
  virtual bool ViewReconnect(const CVkDevicePtr& device);
  virtual bool ViewClose(const CVkDevicePtr& device);
  virtual std::string GetDeviceViewTitle(const CVkDevicePtr& device);
  // The device whose child frame shows this device.
  virtual CVkDevicePtr GetViewDevice(const CVkDevicePtr& device);
  virtual uint32_t GetChildFrameIconID();
  virtual void OnMenuViewDestroy(const CVkDevicePtr& device);
  virtual void ActivateOnlineUpdate(const CVkDevicePtr& device);
  virtual void DeactivateOnlineUpdate(const CVkDevicePtr& device);
  // False refuses an on-line configuration change.
  virtual bool CheckOnlineUpdateAllowed(const CVkDevicePtr& device);
  virtual void OnConfigurationChanged(const CVkDevicePtr& device);
  virtual int GetConfigurationState(const CVkDevicePtr& device);

  // --- device events --------------------------------------------------------
  virtual void OnNewDeviceFound(const CVkDevicePtr& device);
  virtual void OnDeviceReconnect(const CVkDevicePtr& device);
  virtual void OnDeviceDisconnect(const CVkDevicePtr& device);
  virtual void DeleteDeviceUIHandle(const CVkDevicePtr& device);
  virtual void OnBoardOffLine(const CVkDevicePtr& device);
  virtual void OnDeviceNameChanged(const CVkDevicePtr& device);
  virtual void SameDevReplaceUIHandle(const CVkDevicePtr& device);
  virtual void UnSameDevReplaceUIHandle(const CVkDevicePtr& device);
  virtual void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                               bool flag);

  // --- alarms and events ------------------------------------------------------
  virtual void RequestAlarmNotify(const CVkDevicePtr& device, int judge);
  // The record may be null.
  virtual int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record);
  virtual std::string GetAlarmLogName(const CVkDevicePtr& device);
  virtual std::string GetAlarmLogDevID(const CVkDevicePtr& device);
  virtual std::string GetAlarmLogIPAddr(const CVkDevicePtr& device);
  virtual std::string GetAlarmTypeName(const CVkDevicePtr& device);
  // Which device events this kind logs.
  const UiAlarmFlags& Alarms() const { return *alarms_; }
  // The row's disconnect flag; a kind may decide per device.
  virtual bool NeedDisconnectAlarm(const CVkDevicePtr& device);
  // Stores the event code to log through eventCode and returns its message.
  virtual std::string GetDiscoveryDevAlarmMsg(int* eventCode);
  virtual std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device, const std::string* savedCardType);
  virtual std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr& newDevice, const CVkDevicePtr& replacedDevice);
  virtual std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr& device);
  virtual std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device);
  virtual std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device);
  virtual std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device);
  virtual std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr& device);
  virtual std::string GetPortConfigErrorAlarmMsg(const CVkDevicePtr& device);  // empty
  virtual void ClearAlarmParaMap();
  virtual bool ReservedTypeFlag();

  // --- device tree ------------------------------------------------------------
  virtual void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu);
  // Settings-save types: -1 none / not allowed.
  virtual int GetSingleSaveType();
  virtual std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device);
  virtual int GetMultiSaveType();
  virtual std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr& device);
  virtual bool IsDeviceBelongToItem(uint32_t itemKey);
  virtual bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other);
  virtual bool IsBatchConfigSupported();
  virtual CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device);
  virtual std::string GetDeviceTypeInfo(const CVkDevicePtr& device);
  virtual int GetItemImage(const CVkDevicePtr& device);
  virtual int GetItemSelectedImage(const CVkDevicePtr& device);
  virtual bool NeedBoldItem();
  virtual std::string GetParentItemName();
  virtual int GetParentItemImage();
  virtual int CompareItemByIP(const CVkDevicePtr& device, const CVkDevicePtr& other);
  virtual int CompareItemByName(const CVkDevicePtr& device, const CVkDevicePtr& other);
  virtual int CompareItemByNameAndIP(const CVkDevicePtr& device, const CVkDevicePtr& other);
  virtual bool IsInsertable(const CVkDevicePtr& device, int level);
  // Above 0 puts the new device before the existing one, 0 or less goes on,
  // 255 ends the search and the item is not inserted.
  virtual int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel,
                                 int sortType, int sortOrder);
  virtual uint32_t GetParentItemKey(const CVkDevicePtr& device, int treeLevel, bool flag);
  virtual uint32_t GetDeviceItemKey();
  virtual std::string GetDeviceShowName(const CVkDevicePtr& device);
  // The record may be null.
  virtual bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record);
  virtual void OnOpenDevice(const CVkDevicePtr& device);
  virtual bool NeedInsertChildItems();
  virtual std::string GetAdditionalParentItemName(const CVkDevicePtr& device, int first, int second);

  // --- properties pane ----------------------------------------------------------
  // Empties groups and refills it; ipItem points at the device's IP-address
  // item inside a group (null when it has none).
  virtual bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                                   VK_DEV_PROPERTY_ITEM*& ipItem);
  // False refuses the edit and the pane restores the old value.
  virtual bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                                     const CVkDevicePtr& groupDevice, const std::string& newValue);

  // --- discovery and ping ---------------------------------------------------------
  // Merges a discovered device into the registry; a kind-specific status
  // (0: nothing added).
  virtual int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  virtual void DoPing(const CVkDevicePtr& device);
  // Overrides may call the default handling, CVkDeviceUIInterface::DoPingFail.
  virtual void DoPingFail(const CVkDevicePtr& device) = 0;
  virtual void SendDiscoveryPackge(const CVkDevicePtr& device);

  // --- console, download, configuration --------------------------------------------
  virtual bool OpenNewConsole(const CVkDevicePtr& device);
  virtual bool CanOpenConsole();
  virtual void RequestDownloadSoftware();
  virtual bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                             const CVkDevicePtr& device);
  virtual bool IsDeviceDownloading(int port, const CVkDevicePtr& device);
  // The Bremt download dialog serving the USB port; 0 when none.
  virtual platform::HWND GetBremtDownloadDlgByPort(int /*port*/, const CVkDevicePtr& /*device*/) { return 0; }
  virtual bool UploadConfiguration(const CVkDevicePtr& device);
  virtual bool SaveConfigurationToFile(const CVkDevicePtr& device);
  virtual bool LoadConfigurationFromFile(const CVkDevicePtr& device);
  virtual bool SendConfigurationToController(const CVkDevicePtr& device);
  virtual bool IsMatchedFileType(const CVkDevicePtr& device, int imageType, int imageKind);
  virtual bool HasRedundantControllers(const CVkDevicePtr& device);
  virtual bool IsConfigCommandEnabled(const CVkDevicePtr& device);  // false
  virtual bool CanRefreshView(const CVkDevicePtr& device);          // true
  // False stops the close.
  virtual bool CheckForChangedConfiguration(const CVkDevicePtr& device);  // true
  // The close on a signal, which asks nothing: a changed configuration is
  // kept in a file of its own in the workspace folder, and the log names it.
  virtual void KeepChangedConfiguration(const CVkDevicePtr& device);  // nothing

 protected:
  // Numeric order of two dotted addresses: -1, 0 or 1; 255 when either is null.
  static int CompareIPString(const char* first, const char* second);
  // The device's sub-information entity type (50 counted as 49) equals imageType.
  static bool IsMatchedImageType(const CVkDevicePtr& device, int imageType);
  // Not null, not deleted, of the type, and discovered or marked IP-conflicting.
  static bool IsIPConflictCandidate(const CVkDevicePtr& device, int32_t deviceType);
  // Text colour black; back colour light grey when read-only, else white.
  static VK_DEV_PROPERTY_ITEM& FinishPropertyItemColors(VK_DEV_PROPERTY_ITEM& item);
  // Appends the "IP Address" group's "Apply" button (a 50-pixel button at the
  // right) with the given flag.
  static void AddApplyButtonItem(VK_DEV_PROPERTY_GROUP& group, int32_t flag);
  // Marks first (and second when it is discovered) IP-conflicting and posts
  // UM_IP_CONFLICT_FOUND for each to the main frame.
  static void NotifyIPConflict(platform::HWND mainFrame, const CVkDevicePtr& first, const CVkDevicePtr& second);
  // Whether an alias edit may go ahead: true without a conflicting alias among
  // the registry's live devices (other than editedDevice), or when the user
  // answers Yes, after the conflict was reported for eventDevice. False
  // without a main frame or on No. Does not change the alias.
  static bool CheckNameConflict(const std::string& newName, const CVkDevicePtr& editedDevice,
                                const CVkDevicePtr& eventDevice);

  // The tree order the Ethernet boxes and the card frames share. When the
  // type codes differ, otherType names the device to compare the existing
  // one with (null: 255, negated too). Then by address when byIP is 1, else by sort type:
  // 1 aliases, 2 "alias(address)" (both without regard to case), 0 and 3
  // addresses, others 255. Descending negates the result, 255 too. 255 when
  // either device is null. Exceptions pass to the caller.
  using TreeTypeTest = std::function<CVkDevicePtr(const CVkDevicePtr& newDevice)>;
  static int CompareTreeByAddressOrName(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int byIP,
                                        int sortType, int descending, const TreeTypeTest& otherType);
  // The event's text from the system-alarm catalogue with its placeholders
  // filled; device text only ever as an argument.
  static std::string EventMessage(int32_t code, std::initializer_list<EventTextArgument> arguments);
  // The context menu of those devices: online greys "Delete", offline greys
  // "Restore", "Save" and "Save for Auto Restore"; the last is also greyed
  // without the auto-restore flag. Nothing for a null argument.
  static void GreyTreeMenuByState(const CVkDevicePtr& device, IVkTreeMenu* menu);

 private:
  const UiAlarmFlags* alarms_;
};
