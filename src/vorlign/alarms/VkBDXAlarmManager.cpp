/*
 * Answers requests for a type's alarm definitions from a map, parsing the description only on a
 * miss. A new record is filled outside the map and enters it after a successful load, so a failed
 * one leaves no entry. The map owns the records, and pointers given out end with ClearMap.
 */
#include "vorlign/alarms/VkBDXAlarmManager.h"

#include <mutex>
#include <utility>

#include "vorlign/alarms/VkBDXAlarmDataLoader.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceServices.h"

namespace VkAlarm {

CVkBDXAlarmManager* CVkBDXAlarmManager::GetInstance() {
  static CVkBDXAlarmManager instance;
  return &instance;
}

CVkBDXAlarmManager::CVkBDXAlarmManager() = default;

CVkBDXAlarmManager::~CVkBDXAlarmManager() { ClearMap(); }

bool CVkBDXAlarmManager::LoadBDXAlarm(const std::filesystem::path& bdxPath, const std::string& key,
                                      CVkBoardBDXAlarm*& record) {
  VK_TRY
    std::lock_guard<platform::CriticalSection> lock(lock_);
    // The key alone decides: on a hit the path is not looked at.
    auto found = cache_.find(key);
    if (found != cache_.end()) {
      record = found->second.get();
      return true;
    }
    auto loaded = std::make_unique<CVkBoardBDXAlarm>(key);
    CVkBDXAlarmDataLoader loader;
    if (!loader.LoadBDF(bdxPath, *loaded)) return false;
    // Taken before the move empties `loaded`; the record itself keeps its address.
    record = loaded.get();
    cache_.emplace(key, std::move(loaded));
    return true;
  VK_CATCH_RETURN("CVkBDXAlarmManager::LoadBDXAlarm()", false)
}

void CVkBDXAlarmManager::ClearMap() {
  VK_TRY
    std::lock_guard<platform::CriticalSection> lock(lock_);
    cache_.clear();
  VK_CATCH_VOID("CVkBDXAlarmManager::ClearMap()")
}

}  // namespace VkAlarm

// The device services' alarm definitions, whichever services are installed.
VkAlarm::CVkBoardBDXAlarm* HeadlessDeviceServices::LoadBDXAlarm(const std::string& bdxPath,
                                                                const std::string& bdxType) {
  // The type serves as cache key. A failed load gives null, and the caller must not delete the
  // record.
  VkAlarm::CVkBoardBDXAlarm* record = nullptr;
  return VkAlarm::CVkBDXAlarmManager::GetInstance()->LoadBDXAlarm(bdxPath, bdxType, record) ? record : nullptr;
}
