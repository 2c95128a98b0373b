// The registry's device database: loading and saving the device list, and
// the list of redundant system controllers.
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/registry/VkDBDeviceLoader.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

constexpr int kSystemControllerIdBase = 20000;

}  // namespace

bool CVkDBHarnwell::LoadDevicesFromXML(const std::filesystem::path& path) {
  VK_TRY
    if (path.empty()) return false;
    CVkDeviceList loaded;
    CVkDBDeviceLoader loader;
    // The file is read into a local list without the registry lock, which is taken only to append.
    // If the loader throws, nothing is appended.
    const bool result = loader.LoadDevices(path, loaded);
    if (!result) vkfiles::KeepDamagedFile(path, "Device database");
    // Also after a failure: the devices read before it are kept.
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Devices already listed are not filtered out; of two with the same identifier, lookups give
    // the earlier one.
    devices_.insert(devices_.end(), loaded.begin(), loaded.end());
    idIndexValid_ = false;
    return result;
  VK_CATCH_RETURN("CVkDBHarnwell::LoadDevicesFromXML()", false)
}

bool CVkDBHarnwell::SaveDevicesToXML(const std::filesystem::path& path, std::string* error) {
  VK_TRY
    if (path.empty()) return false;
    // The writer reads the devices through their own locks, without ours.
    const CVkDeviceList devices = GetDeviceList();
    CVkDBDeviceLoader loader;
    return loader.SaveDevices(path, devices, error);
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
    // The vector is not cleared first, so entries the caller brought count too: with one brought
    // and two found, the ids are 20000 to 20002 and the first one found is 20001.
    systemControllers_ = controllers;
    return systemControllers_;
  VK_CATCH_RETURN("CVkDBHarnwell::GetSystemControllerList()", CVkDeviceList())
}

CVkDevicePtr CVkDBHarnwell::GetSystemControllerByID(int id) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(lock_);
    // Computed in 64 bits, because a very negative id minus the base would overflow an int. With
    // three entries, 20002 gives entry 2, while 19999 (entry -1) and 20003 (entry 3) give null. An
    // id keeps its meaning only until the next GetSystemControllerList or Release.
    const int64_t entry = static_cast<int64_t>(id) - kSystemControllerIdBase;
    if (entry < 0 || entry >= static_cast<int64_t>(systemControllers_.size())) return nullptr;
    return systemControllers_[static_cast<size_t>(entry)];
  VK_CATCH_RETURN("CVkDBHarnwell::GetSystemControllerByID()", nullptr)
}
