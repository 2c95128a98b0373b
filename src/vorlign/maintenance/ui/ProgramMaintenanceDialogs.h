#pragma once
// The program's maintenance dialogs: the settings save and restore dialog
// and the three restore selections, with the files they open, and the
// firmware device choice and the EDID choice. Loaded settings travel as
// SelectionSettings.
#include "vorlign/maintenance/MaintenanceDialogs.h"

namespace VkSetting {

class CProgramMaintenanceDialogs : public HeadlessMaintenanceDialogs {
 public:
  int OperateSetting(int mode, int saveType, const DeviceList& devices, const std::string& path) override;
  int OperateRestore(int saveType, const DeviceList& devices, LoadedSettings& settings) override;
  bool OpenBoardRestoreFile(const std::string& bdxType, std::string& name, LoadedSettingsPtr& settings) override;
  int SelBoardSetting(const std::string& name, int saveType, const DeviceList& devices,
                      LoadedSettings& settings) override;
  bool OpenFrameRestoreFile(std::string& name, LoadedSettingsPtr& settings) override;
  int SelFrameSetting(const std::string& name, int saveType, const DeviceList& devices,
                      LoadedSettings& settings) override;
  bool OpenSystemRestoreFile(std::string& path, LoadedSettingsPtr& settings) override;
  int SelSystemSetting(const std::string& path, const DeviceList& devices, LoadedSettings& settings) override;
  bool OpenBremtRestoreFile(std::string& name, LoadedSettingsPtr& settings, int saveType) override;
  void ClearSetting(LoadedSettings& settings) override;
  // CDlgSelectEdidUpload, or CDlgSelectEdidNEUpload without the loop monitor.
  int SelectEdidUpload(bool withLoopMonitor) override;
  int SelDownloadDev(const FLASH_IMAGE_INFO& info, const std::string& path) override;
};

}  // namespace VkSetting
