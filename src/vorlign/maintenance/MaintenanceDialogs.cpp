/*
 * Gives callers one access point to the maintenance dialogs: an atomic pointer names the installed
 * set, and a static headless set, whose dialogs here answer IDCANCEL, stands in while that pointer
 * is null.
 */
#include "vorlign/maintenance/MaintenanceDialogs.h"

#include <atomic>

#include "platform/DialogResults.h"

namespace VkSetting {
namespace {

HeadlessMaintenanceDialogs g_headless;
std::atomic<IMaintenanceDialogs*> g_dialogs{nullptr};

}  // namespace

int HeadlessMaintenanceDialogs::OperateSetting(int, int, const DeviceList&, const std::string&) { return IDCANCEL; }
int HeadlessMaintenanceDialogs::OperateRestore(int, const DeviceList&, LoadedSettings&) { return IDCANCEL; }
int HeadlessMaintenanceDialogs::SelBoardSetting(const std::string&, int, const DeviceList&, LoadedSettings&) {
  return IDCANCEL;
}
int HeadlessMaintenanceDialogs::SelFrameSetting(const std::string&, int, const DeviceList&, LoadedSettings&) {
  return IDCANCEL;
}
int HeadlessMaintenanceDialogs::SelSystemSetting(const std::string&, const DeviceList&, LoadedSettings&) {
  return IDCANCEL;
}
int HeadlessMaintenanceDialogs::SelDownloadDev(const FLASH_IMAGE_INFO&, const std::string&) { return IDCANCEL; }

// The pointer is loaded once, so a concurrent change cannot come between test and use. An
// installed object must outlive the references handed out here.
IMaintenanceDialogs& MaintenanceDialogs() {
  IMaintenanceDialogs* d = g_dialogs.load();
  return d ? *d : g_headless;
}

void SetMaintenanceDialogs(IMaintenanceDialogs* dialogs) { g_dialogs = dialogs; }

}  // namespace VkSetting
