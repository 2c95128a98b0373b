#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

int CUiInterfaceCalls::AddDeviceIntoList(const CVkDevicePtr& device,
                                         std::shared_ptr<VkProtocol::CVkProtocol> protocol) {
  return CVkDeviceUIInterfaceManager::GetInstance()->AddDeviceIntoList(device, std::move(protocol));
}

void CUiInterfaceCalls::SendDiscoveryPackge(const CVkDevicePtr& device) {
  CVkDeviceUIInterfaceManager::GetInstance()->SendDiscoveryPackge(device);
}

void CUiInterfaceCalls::DoPing(const CVkDevicePtr& device) {
  CVkDeviceUIInterfaceManager::GetInstance()->DoPing(device);
}

void CUiInterfaceCalls::DoPingFail(const CVkDevicePtr& device) {
  CVkDeviceUIInterfaceManager::GetInstance()->DoPingFail(device);
}

void CUiInterfaceCalls::CloseDeviceViews(const CVkDevicePtr& device) { MainFrameOperations().CloseDeviceViews(device); }

void CUiInterfaceCalls::RemoveDeviceItem(const CVkDevicePtr& device) { MainFrameOperations().RemoveDeviceItem(device); }

std::string CUiInterfaceCalls::GetAlarmLogDevID(const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->GetAlarmLogDevID(device);
}

std::string CUiInterfaceCalls::GetAlarmLogIPAddr(const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->GetAlarmLogIPAddr(device);
}

std::string CUiInterfaceCalls::GetAlarmLogName(const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->GetAlarmLogName(device);
}

platform::HWND CUiInterfaceCalls::GetDeviceChildFrame(const CVkDevicePtr& device) {
  return MainFrameOperations().GetDeviceChildFrame(device);
}

bool CUiInterfaceCalls::RequestDownloadSoftwareDirect(const std::filesystem::path& imageFile,
                                                      const FLASH_IMAGE_INFO& record, const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->RequestDownloadSoftwareDirect(imageFile, record, device);
}

bool CUiInterfaceCalls::IsDeviceDownloading(int port, const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->IsDeviceDownloading(port, device);
}

platform::HWND CUiInterfaceCalls::GetBremtDownloadDlgByPort(int port, const CVkDevicePtr& device) {
  return CVkDeviceUIInterfaceManager::GetInstance()->GetBremtDownloadDlgByPort(port, device);
}
