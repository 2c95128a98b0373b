/*
 * Hands calls from device and registry code to the object that can answer them. Questions about
 * one device go through the manager to that device's UI object, windows and tree items go to the
 * main frame, and changes of a controller's configuration model go to static functions of the
 * system controller's UI class. Nothing is stored between calls, so the UI object is looked up
 * afresh each time.
 */
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

int CUiInterfaceCalls::AddDeviceIntoList(const CVkDevicePtr& device,
                                         std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::AddDeviceIntoList, std::move(protocol));
}

void CUiInterfaceCalls::SendDiscoveryPackge(const CVkDevicePtr& device) {
  UIInterfaces().For(device).Call(&CVkDeviceUIInterface::SendDiscoveryPackge);
}

void CUiInterfaceCalls::DoPing(const CVkDevicePtr& device) {
  UIInterfaces().For(device).Call(&CVkDeviceUIInterface::DoPing);
}

void CUiInterfaceCalls::DoPingFail(const CVkDevicePtr& device) {
  UIInterfaces().For(device).Call(&CVkDeviceUIInterface::DoPingFail);
}

void CUiInterfaceCalls::CloseDeviceViews(const CVkDevicePtr& device) { MainFrameOperations().CloseDeviceViews(device); }

void CUiInterfaceCalls::RemoveDeviceItem(const CVkDevicePtr& device) { MainFrameOperations().RemoveDeviceItem(device); }

std::string CUiInterfaceCalls::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetAlarmLogDevID);
}

std::string CUiInterfaceCalls::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetAlarmLogIPAddr);
}

std::string CUiInterfaceCalls::GetAlarmLogName(const CVkDevicePtr& device) {
  return UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetAlarmLogName);
}

platform::HWND CUiInterfaceCalls::GetDeviceChildFrame(const CVkDevicePtr& device) {
  return MainFrameOperations().GetDeviceChildFrame(device);
}

bool CUiInterfaceCalls::RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile,
                                                      const FLASH_IMAGE_INFO& record, const CVkDevicePtr& device) {
  // One lookup supplies both the UI object and the device handed to it: the call passes
  // served.Device(), not the argument.
  const DeviceUI served = UIInterfaces().For(device);
  return served->RequestDownloadSoftwareDirect(imageFile, record, served.Device());
}

bool CUiInterfaceCalls::IsDeviceDownloading(int port, const CVkDevicePtr& device) {
  // ForSerialBox is used here and not For, because the serial-port hooks ask with a port and a
  // null device.
  const DeviceUI served = UIInterfaces().ForSerialBox(device);
  return served->IsDeviceDownloading(port, served.Device());
}

platform::HWND CUiInterfaceCalls::GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device) {
  const DeviceUI served = UIInterfaces().ForSerialBox(device);
  return served->GetBremtDownloadDlgByPort(port, served.Device());
}

void CUiInterfaceCalls::OnlineUpdateModelReplaced(const CVkDevicePtr& pair, bool /*hadChanges*/) {
  // A pair of another type becomes null in the cast, and that null is passed on. The flag for
  // earlier changes plays no part in ending the online update.
  CVkHASystemCtrlUIInterface::EndOnlineUpdateOfReplacedModel(std::dynamic_pointer_cast<CVkHASystemcontroller>(pair));
}

void CUiInterfaceCalls::ConfigurationDownloaded(const CVkDevicePtr& pair) {
  // The same cast applies here, so the callee gets null for anything that is not a system
  // controller.
  CVkHASystemCtrlUIInterface::DropChangesTakenByDownload(std::dynamic_pointer_cast<CVkHASystemcontroller>(pair));
}

void CUiInterfaceCalls::ShowReplacedModel(const CVkDevicePtr& pair) {
  IMainFrameOperations& frame = MainFrameOperations();
  // With no child frame open for the pair there is no menu tree to redraw, and the call ends
  // without effect.
  if (platform::HWND child = frame.GetDeviceChildFrame(pair)) frame.RefreshMenuTree(child);
}
