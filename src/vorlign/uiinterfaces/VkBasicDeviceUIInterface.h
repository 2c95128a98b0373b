/*
 * Supplies a neutral answer for much of the device UI interface, so that a kind of device writes
 * only what differs. The class keeps no data of its own: a method does nothing, returns a constant
 * or hands back the device it was given. Callers read meaning into those constants, so changing
 * one here changes every kind that does not override it.
 */
#pragma once
// The answers most device kinds share: no view connection of their own, no
// online update or configuration transfer, no-op device events, the usual
// alarm flags, no batch configuration, the tree's own order of items, and
// plain console and download answers. A kind overrides what it does otherwise.
#include "vorlign/uiinterfaces/VkDeviceUIInterface.h"

class CVkBasicDeviceUIInterface : public CVkDeviceUIInterface {
 public:
  // A kind without its own network address has to pass another row, such as uialarms::kSlot; with
  // the default its events are logged as for a networked device, address changes and conflicts
  // included.
  explicit CVkBasicDeviceUIInterface(const UiAlarmFlags& alarms = uialarms::kNetworked)
      : CVkDeviceUIInterface(alarms) {}

  void ViewDisconnect(const CVkDevicePtr&) override {}
  void DisconnectDevice(const CVkDevicePtr&) override {}
  void ConnectDevice(const CVkDevicePtr&) override {}
  void ViewConnect(const CVkDevicePtr&) override {}
  // The device is its own connection, and likewise its own view and close target in GetViewDevice
  // and GetCloseDevice. Null in gives null out. A kind whose window or link belongs to its parent
  // overrides these.
  CVkDevicePtr GetConnectionDevice(const CVkDevicePtr& device) override { return device; }
  bool ViewReconnect(const CVkDevicePtr&) override { return false; }
  bool ViewClose(const CVkDevicePtr&) override { return false; }
  CVkDevicePtr GetViewDevice(const CVkDevicePtr& device) override { return device; }
  void OnMenuViewDestroy(const CVkDevicePtr&) override {}
  void ActivateOnlineUpdate(const CVkDevicePtr&) override {}
  void DeactivateOnlineUpdate(const CVkDevicePtr&) override {}
  // True means only that there is no objection. The activate and deactivate calls above still do
  // nothing, so this does not promise a running update.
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

  // Zero is also what CVkBremtUIInterface returns once it has judged a report; it uses 1 for a
  // report it could not take.
  int AlarmRefreshUIHandle(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return 0; }
  // The alarm row and these texts are independent: a kind built with uialarms::kFrame has its
  // auto-restore failures flagged, yet gets empty texts until it overrides them.
  std::string GetAutoRestoreFailedAlarmMsg(const CVkDevicePtr&, const std::string*) override { return {}; }
  std::string GetReplaceUnSameAlarmMsg(const CVkDevicePtr&, const CVkDevicePtr&) override { return {}; }
  std::string GetLoadAutoRestoreFailedAlarmMsg(const CVkDevicePtr&) override { return {}; }
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return {}; }
  void ClearAlarmParaMap() override {}

  bool IsSameBatchConfigModel(const CVkDevicePtr&, const CVkDevicePtr&) override { return false; }
  bool IsBatchConfigSupported() override { return false; }
  CVkDevicePtr GetCloseDevice(const CVkDevicePtr& device) override { return device; }
  bool NeedBoldItem() override { return false; }
  // None of the three comparisons looks at the devices, so a kind that should sort by address or
  // name needs its own versions.
  int CompareItemByIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByName(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  int CompareItemByNameAndIP(const CVkDevicePtr&, const CVkDevicePtr&) override { return UI_COMPARE_UNDECIDED; }
  bool IsInsertable(const CVkDevicePtr&, int) override { return true; }
  bool OnReceivePara(const CVkDevicePtr&, const VK_PARA_PAIR*) override { return false; }
  void OnOpenDevice(const CVkDevicePtr&) override {}
  std::string GetAdditionalParentItemName(const CVkDevicePtr&, int, int) override { return {}; }

  void DoPing(const CVkDevicePtr&) override {}
  bool OpenNewConsole(const CVkDevicePtr&) override { return true; }
  bool CanOpenConsole() override { return true; }
  void RequestDownloadSoftware() override {}
  // Answers true without starting anything. A kind that can be flashed overrides this together
  // with IsDeviceDownloading, which otherwise keeps saying that no download runs.
  bool RequestDownloadSoftwareDirect(const std::filesystem::path&, const FLASH_IMAGE_INFO&,
                                     const CVkDevicePtr&) override {
    return true;
  }
  bool IsDeviceDownloading(int, const CVkDevicePtr&) override { return false; }
  // False from the four configuration transfers tells the caller that nothing was uploaded, saved,
  // loaded or sent.
  bool UploadConfiguration(const CVkDevicePtr&) override { return false; }
  bool SaveConfigurationToFile(const CVkDevicePtr&) override { return false; }
  bool LoadConfigurationFromFile(const CVkDevicePtr&) override { return false; }
  bool SendConfigurationToController(const CVkDevicePtr&) override { return false; }
  bool HasRedundantControllers(const CVkDevicePtr&) override { return false; }
};
