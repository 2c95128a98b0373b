#pragma once
// What the UI objects of the Bremt converter boxes on Ethernet and on USB do
// alike: menu-tree titles, tree order and the pair's view, the alarm texts,
// the Name edit, the parameter alarms of a box (notify, judge, raise through
// the repeat filter), the running download dialog and the inputs it gets
// from a box. Each family gives its box type, how it reads and asks for alarm
// reports, its SFP cage rules and its alarm key.
//
// RequestAlarmNotify runs on the alarm pane's threads, IsDeviceDownloading
// and GetBremtDownloadDlgByPort on receive, discovery and ping threads (they
// read only the running dialog's port and window); the rest on the
// user-interface thread.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "vorlign/uiinterfaces/AlarmRepeatFilter.h"
#include "vorlign/uiinterfaces/BremtDownloadSlot.h"
#include "vorlign/uiinterfaces/BremtUiTools.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

namespace VkAlarm {
class CVkAlarmData;
}
class CVkBremtBox;

// What tells the models of a family apart.
struct BremtUiModel {
  int32_t boxType = 0;
  int32_t pairType = 0;
  const char* model = "";  // "Dorrin" or "Palvey"
  const char* parentItemName = "";
  uint32_t parentItemKey = 0;
  uint32_t deviceItemKey = 0;
  int singleSaveType = 0;
  const char* multiSaveName = "";
  int32_t discoveryEvent = 0;
  bool palvey = false;
};

class CVkBremtUIInterface : public CVkDeviceUIInterface {
 public:
  using DiscoveryReset = std::function<void(const CVkDevicePtr&)>;

  std::string GetMenuTreeTitle(const CVkDevicePtr& device) override;
  std::string GetMenuTreeTypeName(const CVkDevicePtr& device) override;
  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  // The pair the box belongs to, else the box.
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override;
  uint32_t GetChildFrameIconID() override { return 249; }
  bool CheckOnlineUpdateAllowed(const CVkDevicePtr&) override { return true; }
  void OnConfigurationChanged(const CVkDevicePtr&) override {}
  int GetConfigurationState(const CVkDevicePtr&) override { return 0; }

  void DeleteDeviceUIHandle(const CVkDevicePtr&) override {}
  void OnBoardOffLine(const CVkDevicePtr&) override {}
  void OnDeviceNameChanged(const CVkDevicePtr&) override {}
  void SameDevReplaceUIHandle(const CVkDevicePtr&) override {}
  void UnSameDevReplaceUIHandle(const CVkDevicePtr&) override {}

  // --- alarms --------------------------------------------------------------------------
  void RequestAlarmNotify(const CVkDevicePtr& device, int judge) override;
  int AlarmRefreshUIHandle(const CVkDevicePtr& device, const VK_PARA_PAIR* record) override;
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmTypeName(const CVkDevicePtr&) override { return {}; }
  // Only the active member of a pair.
  bool NeedDisconnectAlarm(const CVkDevicePtr& device) override;
  std::string GetDiscoveryDevAlarmMsg(int* eventCode) override;
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetLoadBDXFailedAlarmMsg(const CVkDevicePtr& device) override;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override { alarms_.Clear(); }
  bool ReservedTypeFlag() override { return true; }

  // --- tree -----------------------------------------------------------------------------
  void ResetTreeMenuItem(const CVkDevicePtr& device, IVkTreeMenu* menu) override;
  int GetSingleSaveType() override { return model_.singleSaveType; }
  std::string GetMultiSelDevSaveRestoreFileName(const CVkDevicePtr&) override { return model_.multiSaveName; }
  bool IsBatchConfigSupported() override { return true; }
  // The box's pair.
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override;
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
  bool NeedInsertChildItems() override { return false; }
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  // The Name edit: after the name check, tells the box (over the view's
  // connection or the family's monitoring one) and then renames and shows
  // it; a name the box could not be sent is refused with a message. Other
  // captions are left alone.
  bool DevPropChangeUIHandle(const CVkDevicePtr& device, const std::string& caption, DeviceTreeItem treeItem,
                             const CVkDevicePtr& groupDevice, const std::string& newValue) override;

  void DoPing(const CVkDevicePtr&) override {}

  // --- downloads --------------------------------------------------------------------------
  bool CanOpenConsole() override { return !download_.IsRunning(); }
  // Without a device: whether the running dialog serves the port; with one:
  // whether it serves the port of the USB member of the device's pair.
  bool IsDeviceDownloading(int port, const CVkDevicePtr& device) override;
  platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr&) override { return download_.WindowFor(port); }
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }

  // --- added operations ---------------------------------------------------------------------
  // With enable: asks for the reports of the box's pane parameters and stores their values.
  void SetSlotAlarmNotify(const CVkDevicePtr& device, bool enable);
  // Raises the alarm when its condition holds for the value and it applies to the box.
  void JudgeAlarmParaValue(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition,
                           const std::string& value);
  void UpdateAlarmParaMap(const CVkDevicePtr& device, const VkAlarm::CVkAlarmData& definition);

  // --- seams for tests ---------------------------------------------------------------------
  // Null restores the discovery manager's reset of every discovery.
  void SetDiscoveryReset(DiscoveryReset reset);

 protected:
  // module and className name the family in exception reports.
  CVkBremtUIInterface(const BremtUiModel& model, const char* module, const char* className, const UiAlarmFlags& alarms);

  // The box of the family; null for any other device.
  virtual std::shared_ptr<CVkBremtBox> AsFamilyBox(const CVkDevicePtr& device) const = 0;
  // How the family reads and asks for a box's alarm reports.
  virtual CBremtUiTools::Connection AlarmConnection(const std::shared_ptr<CVkBremtBox>& box) const = 0;
  // What the reports' first values say of the cages, by the family's rule.
  virtual CBremtUiTools::CageRule AlarmCageRule(const CVkBremtBox& box) const = 0;
  // Done before the reports are asked for.
  virtual void PrepareAlarmNotify(CVkBremtBox&) {}
  // The gate of the vendor alarms of cages 2 and 3; -1 for none.
  virtual int32_t FourCageGate(const CVkBremtBox&) const { return -1; }
  // The repeat filter's key of an alarm definition.
  virtual std::string AlarmKey(const VkAlarm::CVkAlarmData& definition) const = 0;

  // The dialog's inputs that come from the box and the image record.
  static DownloadDialogInputs BoxDownloadInputs(const std::shared_ptr<CVkBremtBox>& box,
                                                const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record);
  // "Class::Method()" of the family, for exception reports.
  std::string Where(const char* method) const;

  const BremtUiModel model_;
  const char* const module_;
  CBremtDownloadSlot download_;
  CAlarmRepeatFilter alarms_;
  DiscoveryReset resetDiscovery_;

 private:
  const char* const className_;
};
