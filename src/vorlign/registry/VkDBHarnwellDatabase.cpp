// The registry's device database: loading and saving the device list, and
// the list of redundant system controllers.
#include <chrono>
#include <ctime>
#include <system_error>

#include "platform/Clock.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/registry/VkDBDeviceLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

constexpr int kSystemControllerIdBase = 20000;

// A file that exists but could not be read is kept beside it before this
// run's save replaces it: "<name>.damaged-YYYYmmdd_HHMMSS".
void KeepDamagedFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;  // a first run: nothing to keep
  const std::time_t now = platform::clock::NowTimeT();
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
  std::filesystem::path copy = path;
  copy += std::string(".damaged-") + stamp;
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Device database [%s] could not be read or kept aside: %s",
                                      path.string().c_str(), ec.message().c_str());
    return;
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Device database [%s] could not be read; kept as [%s].",
                                    path.string().c_str(), copy.string().c_str());
}

}  // namespace

bool CVkDBHarnwell::LoadDevicesFromXML(const std::filesystem::path& path) {
  VK_TRY
    if (path.empty()) return false;
    CVkDeviceList loaded;
    CVkDBDeviceLoader loader;
    const bool result = loader.LoadDevices(path, loaded);
    if (!result) KeepDamagedFile(path);
    // Also after a failure: the devices read before it are kept.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    devices_.insert(devices_.end(), loaded.begin(), loaded.end());
    idIndexValid_ = false;
    return result;
  VK_CATCH_RETURN("CVkDBHarnwell::LoadDevicesFromXML()", false)
}

bool CVkDBHarnwell::SaveDevicesToXML(const std::filesystem::path& path) {
  VK_TRY
    if (path.empty()) return false;
    // The writer reads the devices through their own locks, without ours.
    const CVkDeviceList devices = GetDeviceList();
    CVkDBDeviceLoader loader;
    return loader.SaveDevices(path, devices);
  VK_CATCH_RETURN("CVkDBHarnwell::SaveDevicesToXML()", false)
}

CVkDeviceList CVkDBHarnwell::GetSystemControllerList(CVkDeviceList& controllers) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    for (const CVkDevicePtr& device : devices_) {
      if (!device || device->GetDeviceType() != DeviceType::HASystemController) continue;
      auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
      if (!pair) continue;
      auto active = pair->GetActiveController();
      if (!active || active->GetP2EntityType() != 4 || active->GetSubInfoEntityType() != 62) continue;
      if (pair->IsActiveModel62Flagged()) continue;
      controllers.push_back(device);
    }
    systemControllers_ = controllers;
    return systemControllers_;
  VK_CATCH_RETURN("CVkDBHarnwell::GetSystemControllerList()", CVkDeviceList())
}

CVkDevicePtr CVkDBHarnwell::GetSystemControllerByID(int id) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    const int64_t entry = static_cast<int64_t>(id) - kSystemControllerIdBase;
    if (entry < 0 || entry >= static_cast<int64_t>(systemControllers_.size())) return nullptr;
    return systemControllers_[static_cast<size_t>(entry)];
  VK_CATCH_RETURN("CVkDBHarnwell::GetSystemControllerByID()", nullptr)
}
