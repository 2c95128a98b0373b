/*
 * Declares the adapter through which lower layers reach windows and UI objects without including
 * their headers. A call names the device it concerns, but the two download questions may come with
 * a port alone.
 */
#pragma once
// The device and registry code's calls into this layer, answered by the
// device UI interfaces (through their manager) and the main frame's
// operations. Installed by InstallProgramHooks.
#include "vorlign/devices/DeviceUiCalls.h"

// Has no data members, so a single instance serves every device.
class CUiInterfaceCalls : public IDeviceUiCalls {
 public:
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override;
  void SendDiscoveryPackge(const CVkDevicePtr& device) override;
  void DoPing(const CVkDevicePtr& device) override;
  void DoPingFail(const CVkDevicePtr& device) override;
  void CloseDeviceViews(const CVkDevicePtr& device) override;
  void RemoveDeviceItem(const CVkDevicePtr& device) override;
  std::string GetAlarmLogDevID(const CVkDevicePtr& device) override;
  std::string GetAlarmLogIPAddr(const CVkDevicePtr& device) override;
  std::string GetAlarmLogName(const CVkDevicePtr& device) override;
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr& device) override;
  bool RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile, const FLASH_IMAGE_INFO& record,
                                     const CVkDevicePtr& device) override;
  // The device may be null here and in the next method; the port then decides.
  bool IsDeviceDownloading(int port, const CVkDevicePtr& device) override;
  platform::HWND GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device) override;
  // This call and the two after it concern a controller pair's configuration model: its
  // replacement, a finished download, and the redraw of the menu tree.
  void OnlineUpdateModelReplaced(const CVkDevicePtr& pair, bool hadChanges) override;
  void ConfigurationDownloaded(const CVkDevicePtr& pair) override;
  void ShowReplacedModel(const CVkDevicePtr& pair) override;
};
