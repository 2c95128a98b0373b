/*
 * Holds back repeated alarms per GUID, with one lock kept across the check, the raise callback and
 * the new record.
 */
#include "vorlign/uiinterfaces/AlarmRepeatFilter.h"

#include <chrono>

#include "platform/Clock.h"

bool CAlarmRepeatFilter::Raise(const std::string& guid, const std::string& key, const std::function<bool()>& raise) {
  // The mutex is not recursive, so raise must not call back into this filter.
  std::lock_guard<std::mutex> guard(lock_);
  const int64_t now =
      std::chrono::duration_cast<std::chrono::seconds>(platform::clock::Now().time_since_epoch()).count();
  auto it = records_.find(guid);
  // An alarm raised at second 100 is held back at 104 and passes at 105.
  if (it != records_.end() && it->second.key == key && now - it->second.time < kRepeatSeconds) return false;
  if (!raise()) return false;
  records_[guid] = Record{key, now};
  return true;
}

void CAlarmRepeatFilter::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  records_.clear();
}
