/*
 * Gives device code one process-wide set of services: the installed one, held by an atomic
 * pointer, or a static headless object while that pointer is null. The headless methods here
 * mostly do nothing or answer that there is no window or dialog, but a configuration transfer
 * still waits on the controller itself, and rediscovery still drives the discovery manager.
 */
#include "vorlign/devices/DeviceServices.h"

#include <atomic>

#include "platform/DialogResults.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/devices/VkSystemController.h"

namespace {

HeadlessDeviceServices g_headlessDeviceServices;
std::atomic<IDeviceServices*> g_deviceServices{nullptr};

}  // namespace

IDeviceServices& DeviceServices() {
  // Loaded once, so that the test and the dereference use the same pointer even if another thread
  // installs services in between.
  IDeviceServices* s = g_deviceServices.load();
  return s ? *s : g_headlessDeviceServices;
}

// References already handed out stay in use after a swap, so the old services must outlive their
// callers.
void SetDeviceServices(IDeviceServices* services) { g_deviceServices = services; }

// The pane operations are answered by the descriptions (bdx/VkBDXPaneAccess.cpp)
// and the alarm definitions by the alarm manager (alarms/VkBDXAlarmManager.cpp):
// both sit above the devices in the build order.

platform::HWND HeadlessDeviceServices::GetAlarmPaneWindow() { return 0; }

std::string HeadlessDeviceServices::GetEntityTypeDescription(int32_t deviceType) {
  return std::string(EntityTypeDescription(deviceType));
}

void HeadlessDeviceServices::StopPingThread() {}

void HeadlessDeviceServices::StartPingThread() {}

platform::HWND HeadlessDeviceServices::GetDeviceViewPaneWindow() { return 0; }

bool HeadlessDeviceServices::RunFirmwareDownload(const std::shared_ptr<CVkP2Device>&, const std::filesystem::path& file,
                                                 const FLASH_IMAGE_INFO&, bool) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "No firmware download dialog for [%s]", file.string().c_str());
  return false;
}

void HeadlessDeviceServices::ShowRevertDownload(const DownloadStatusArray&, const std::shared_ptr<CVkDevice>&,
                                                const std::shared_ptr<CVkDevice>&, bool) {}

void HeadlessDeviceServices::ShowRevertToLastUpdate(const LastUpdateStatusArray&, const LastUpdateStatusArray&,
                                                    const std::shared_ptr<CVkDevice>&,
                                                    const std::shared_ptr<CVkDevice>&, bool) {}

void HeadlessDeviceServices::ForwardFlashReply(const CVkP2Device*, const P2MessageHeader&) {}

int HeadlessDeviceServices::RunConfigTransfer(const std::shared_ptr<CVkSystemController>& controller, bool upload,
                                              bool) {
  // Only a wait result of 1 gives IDOK; a null controller gives IDCANCEL without waiting.
  return controller && controller->WaitForConfigTransfer(upload, nullptr) == 1 ? IDOK : IDCANCEL;
}

void HeadlessDeviceServices::StartRediscovery() {
  if (auto* discovery = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery()) {
    // The flag goes first so that the inquiry started next is already a full one; without a P2
    // Ethernet discovery nothing happens.
    discovery->SetFullDiscovery(1);
    discovery->StartDiscovery();
  }
}
