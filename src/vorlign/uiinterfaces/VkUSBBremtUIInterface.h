#pragma once
// The Bremt converter boxes on USB (Dorrin 4, Palvey 19): titles and tree
// order, the Name edit, console notifications and consoles on a chosen port,
// ping failure, the parameter alarms of the box, firmware and EDID downloads
// with the image check, and the merge of a discovered box into its redundant
// pair. A pair (21, 22) is served through its active member.
//
// IsDeviceDownloading and GetBremtDownloadDlgByPort run on the USB receive,
// discovery and ping threads and read only the running dialog's port and
// window; the rest runs on the user-interface thread, the merge on the USB
// discovery's and the alarms on the alarm pane's threads.
#include <functional>

#include "vorlign/uiinterfaces/AlarmRepeatFilter.h"
#include "vorlign/uiinterfaces/BremtDownloadSlot.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

namespace VkAlarm {
class CVkAlarmData;
}
namespace VkCommunication {
class CVkCommunication;
}
class CVkUSBBremtDevice;
class CVkHABremtDevice;

struct UsbBremtModel {
  int32_t boxType = 0;
  int32_t pairType = 0;
  const char* model = "";  // "Dorrin" or "Palvey"
  const char* parentItemName = "";
  uint32_t parentItemKey = 0;
  uint32_t deviceItemKey = 0;
  int singleSaveType = 255;
  const char* multiSaveName = "";
  int32_t discoveryEvent = 0;
  bool palvey = false;
};

// What the image check found in a firmware file.
struct FlashImageCheck {
  int32_t mode = 0;
  int32_t additionalType = 0;
};

class CVkUSBBremtUIInterface : public CVkDeviceUIInterface {
 public:
  using DiscoveryReset = std::function<void(const CVkDevicePtr&)>;
  // The USB discovery's transport for a port; null when none.
  using PortTransport = std::function<VkCommunication::CVkCommunication*(uint16_t port)>;

  explicit CVkUSBBremtUIInterface(const UsbBremtModel& model);

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) override;
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 249; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  // The box's open console hears of it.
  void OnNewDeviceFound(const CVkDevicePtr& device) override;
  void OnDeviceReconnect(const CVkDevicePtr& device) override;
  void OnDeviceDisconnect(const CVkDevicePtr& device) override;
  void DeleteDeviceUIHandle(const CVkDevicePtr&) override {}
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void OnDeviceSetPara(const CVkDevicePtr& device, const std::string& code, const std::string& value,
                       bool flag) override;

  void RequestAlarmNotify(const CVkDevicePtr& device, int judge) override;
  int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  bool NeedIPChangedAlarm() override { return true; }
  bool NeedDiscoveredByOtherAlarm() override { return false; }
  bool NeedIPConflictAlarm() override { return false; }
  bool NeedNameConflictAlarm() override { return true; }
  bool NeedDisconnectAlarm(const CVkDevicePtr& device) override;
  bool NeedOfflineAlarm() override { return false; }
  bool NeedInsertAlarm() override { return false; }
  bool NeedReplaceSameAlarm() override { return false; }
  bool NeedReplaceUnSameAlarm() override { return false; }
  bool NeedLoadParaFailedAlarm() override { return true; }
  bool NeedDiscoveryAlarm() override { return true; }
  bool NeedConnectAlarm() override { return true; }
  bool NeedLoadAutoRestoreFailedAlarm() override { return false; }
  bool NeedAutoRestoreFailedAlarm() override { return false; }
  bool NeedAutoRestoreStartedAlarm() override { return false; }
  bool NeedAutoRestoreFinishedAlarm() override { return false; }
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevConnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetDevDisconnectAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override { alarms_.Clear(); }
  bool ReservedTypeFlag() override { return true; }
  bool GetTypeFlag() { return ReservedTypeFlag(); }

  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return model_.singleSaveType; }
  std::string GetFirstSelDevSaveRestoreFileName(const CVkDevicePtr& device) override;
  int GetMultiSaveType() override { return -1; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return model_.multiSaveName; }
  bool IsDeviceBelongToItem(uint32_t itemKey) override;
  bool IsSameBatchConfigModel(const CVkDevicePtr& device, const CVkDevicePtr& other) override;
  bool IsBatchConfigSupported() override { return true; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override;
  std::string GetDeviceTypeInfo(const CVkDevicePtr& device) override;
  int GetItemImage(const CVkDevicePtr&) override { return 10; }
  int GetItemSelectedImage(const CVkDevicePtr&) override { return 11; }
  bool NeedBoldItem() override { return false; }
  std::string GetParentItemName() override { return model_.parentItemName; }
  int GetParentItemImage() override { return 8; }
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  int CompareTreeDevItem(const CVkDevicePtr& existing, const CVkDevicePtr& newDevice, int treeLevel, int sortType,
                         int sortOrder) override;
  uint32_t GetParentItemKey(const CVkDevicePtr&, int, bool) override { return model_.parentItemKey; }
  uint32_t GetDeviceItemKey() override { return model_.deviceItemKey; }
  std::string GetDeviceShowName(const CVkDevicePtr& device) override;
  bool OnReceivePara(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  void OnOpenDevice(const CVkDevicePtr&) override {}
  bool NeedInsertChildItems() override { return false; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  bool GetDevPropertyItems(const CVkDevicePtr& device, VK_DEV_PROPERTY_GROUP_ARRAY& groups,
                           VK_DEV_PROPERTY_ITEM*& ipItem) override;
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;
  bool RenameDevice(const std::string& newName, const CVkDevicePtr& edited, const CVkDevicePtr& eventDevice) {
    return CheckNameConflict(newName, edited, eventDevice);
  }

  // 1 added (as a member or a new pair), 2 a known member refreshed, 0
  // nothing (null box, no main frame, an exception).
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void DoPing(const CVkDevicePtr&) override {}
  void DoPingFail(const CVkDevicePtr& device) override;
  void SendDiscoveryPackge(const CVkDevicePtr&) override {}

  bool OpenNewConsole(const CVkDevicePtr& device) override;
  bool CanOpenConsole() override { return !download_.IsRunning(); }
  void RequestDownloadSoftware() override;
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                     const CVkDevicePtr& device) override;
  bool IsDeviceDownloading(int port, const CVkDevicePtr& device) override;
  platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr&) override {
    return GetDownloadDlgByPort(port);
  }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  bool IsMatchedFileType(const CVkDevicePtr& device, int imageKind, int imageType) override;
  bool IsDeviceType(const CVkDevicePtr& device, int imageKind) { return IsMatchedImageType(device, imageKind); }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }
  // Nothing calls it; EDID transfers go through RequestDownloadSoftwareDirect.
  virtual void RequestDownloadEDID(uint8_t* edidData, const FLASH_IMAGE_INFO& record);

  // --- added operations ------------------------------------------------------------
  // 0 done, 1 nothing to do, E_FAIL after an exception.
  int RefreshBremtTreeName(const CVkDevicePtr& pair);
  // The USB bridge to use: "" none (or the choice cancelled), else its index.
  std::string SelectUSBPort();
  bool OpenEmptyNewConsole();
  // The window of the running download dialog when it serves the port; 0 otherwise.
  platform::HWND GetDownloadDlgByPort(int port) const { return download_.WindowFor(port); }
  // Makes the dialog the running one (null: none runs).
  void SetDownloadDlg(IDownloadDialog* dialog, uint16_t port);
  void DoDownloadSoftware(VkCommunication::CVkCommunication* transport, uint16_t port);
  void DoDownloadEDID(VkCommunication::CVkCommunication* transport, uint16_t port, uint8_t* edidData,
                      const FLASH_IMAGE_INFO& record);
  // 1 to go on (check filled in), 0 to stop; every refusal is told the user.
  bool CheckFlashImageFile(const std::string& path, FlashImageCheck& check, const CVkDevicePtr& device);
  void SetSlotAlarmNotify(const CVkDevicePtr& device, bool enable);
  void JudgeAlarmParaValue(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition,
                           const std::string& value);
  void UpdateAlarmParaMap(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition);

  // --- seams for tests ---------------------------------------------------------------
  void SetAlarmClock(CAlarmRepeatFilter::Clock clock) { alarms_.SetClock(std::move(clock)); }
  void SetDiscoveryReset(DiscoveryReset reset);
  void SetPortTransport(PortTransport transport);

 protected:
  std::shared_ptr<CVkUSBBremtDevice> AsModelBox(const CVkDevicePtr& device) const;
  // Opens the serial console of a box, or activates the open one.
  bool OpenBoxConsole(const std::shared_ptr<CVkUSBBremtDevice>& box);

  const UsbBremtModel model_;

 private:
  // The transport the box or discovery holds for the port: the last open one
  // of a box of the types in registry order, else the discovery's.
  VkCommunication::CVkCommunication* FindPortTransport(uint16_t port, bool boxesOnly,
                                                       std::shared_ptr<VkCommunication::CVkCommunication>& keep);
  int RunDialog(DownloadDialogInputs inputs);
  void CopyBox(CVkUSBBremtDevice& member, CVkUSBBremtDevice& found);
  void HandOver(const std::shared_ptr<CVkUSBBremtDevice>& member, std::shared_ptr<VkProtocol::CVkProtocol> protocol);
  void PairUp(platform::HWND mainFrame, const std::shared_ptr<CVkHABremtDevice>& pair);

  CBremtDownloadSlot download_;
  CAlarmRepeatFilter alarms_;
  DiscoveryReset resetDiscovery_;
  PortTransport portTransport_;
};
