#pragma once
// The settings, EDID-choice and firmware-update dialogs of the maintenance
// tools, as the device tree and the main frame open them. The program
// installs its dialogs once they exist; headless, files do not open and
// dialogs are cancelled. Loaded settings travel from an open to its dialog as
// an owned object of the implementation.
#include <memory>
#include <string>
#include <vector>

#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkDevice.h"

namespace VkSetting {

// Settings loaded by one of the OpenRestore... operations.
struct LoadedSettings {
  virtual ~LoadedSettings() = default;
  int count = 0;
  // Boards: the slot number of the file's first board; -1 when none.
  int firstSlotNumber = -1;
};
using LoadedSettingsPtr = std::unique_ptr<LoadedSettings>;
using DeviceList = std::vector<CVkDevicePtr>;

class IMaintenanceDialogs {
 public:
  virtual ~IMaintenanceDialogs() = default;

  // CDlgOperateSetting (mode 0 restore, 1 save, 2 save for auto restore).
  virtual int OperateSetting(int mode, int saveType, const DeviceList& devices, const std::string& path) = 0;
  // CDlgOperateSetting's two restore forms: loaded boards or boxes.
  virtual int OperateRestore(int saveType, const DeviceList& devices, LoadedSettings& settings) = 0;

  // CDlgSelBoardSetting::OpenRestoreFile and its dialog.
  virtual bool OpenBoardRestoreFile(const std::string& bdxType, std::string& name, LoadedSettingsPtr& settings) = 0;
  virtual int SelBoardSetting(const std::string& name, int saveType, const DeviceList& devices,
                              LoadedSettings& settings) = 0;
  // CDlgSelFrameSetting::OpenRestoreFile and its dialog.
  virtual bool OpenFrameRestoreFile(std::string& name, LoadedSettingsPtr& settings) = 0;
  virtual int SelFrameSetting(const std::string& name, int saveType, const DeviceList& devices,
                              LoadedSettings& settings) = 0;
  // CDlgSelSystemSetting::OpenRestoreFile and its dialog.
  virtual bool OpenSystemRestoreFile(std::string& path, LoadedSettingsPtr& settings) = 0;
  virtual int SelSystemSetting(const std::string& path, const DeviceList& devices, LoadedSettings& settings) = 0;
  // CDlgOperateSetting::OpenRestoreBremtFile; ClearSetting of the loaded boxes.
  virtual bool OpenBremtRestoreFile(std::string& name, LoadedSettingsPtr& settings, int saveType) = 0;
  virtual void ClearSetting(LoadedSettings& settings) = 0;

  // Dialogs 277 (withLoopMonitor) and 285: the chosen index, -1 on cancel.
  virtual int SelectEdidUpload(bool withLoopMonitor) = 0;

  // CDlgSelDownloadDev with a copy of the header and the image path.
  virtual int SelDownloadDev(const FLASH_IMAGE_INFO& info, const std::string& path) = 0;
};

// Headless: nothing opens, every dialog is cancelled.
class HeadlessMaintenanceDialogs : public IMaintenanceDialogs {
 public:
  int OperateSetting(int, int, const DeviceList&, const std::string&) override;
  int OperateRestore(int, const DeviceList&, LoadedSettings&) override;
  bool OpenBoardRestoreFile(const std::string&, std::string&, LoadedSettingsPtr&) override { return false; }
  int SelBoardSetting(const std::string&, int, const DeviceList&, LoadedSettings&) override;
  bool OpenFrameRestoreFile(std::string&, LoadedSettingsPtr&) override { return false; }
  int SelFrameSetting(const std::string&, int, const DeviceList&, LoadedSettings&) override;
  bool OpenSystemRestoreFile(std::string&, LoadedSettingsPtr&) override { return false; }
  int SelSystemSetting(const std::string&, const DeviceList&, LoadedSettings&) override;
  bool OpenBremtRestoreFile(std::string&, LoadedSettingsPtr&, int) override { return false; }
  void ClearSetting(LoadedSettings& settings) override { settings.count = 0; }
  int SelectEdidUpload(bool) override { return -1; }
  int SelDownloadDev(const FLASH_IMAGE_INFO&, const std::string&) override;
};

// The dialogs in force (the headless answer until some are installed).
IMaintenanceDialogs& MaintenanceDialogs();
// Installs dialogs (null restores the headless answer). Not owned.
void SetMaintenanceDialogs(IMaintenanceDialogs* dialogs);

}  // namespace VkSetting
