#pragma once
// Keeps the last alarm raised for each device (by GUID text) and when, so
// that the same alarm is not raised again within 5 seconds. Only the last
// alarm of a device is kept: two alternating alarms both pass every time.
// Time is counted in whole seconds of the program's wall clock
// (platform/Clock.h).
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class CAlarmRepeatFilter {
 public:
  static constexpr int64_t kRepeatSeconds = 5;

  // Under the filter's lock: when the key is not a repeat for the GUID, calls
  // raise and, when it answers true, keeps the key with the current time.
  // True when raised. An exception from raise passes through; the lock is
  // let go on the way.
  bool Raise(const std::string& guid, const std::string& key, const std::function<bool()>& raise);
  // Forgets every alarm.
  void Clear();

 private:
  struct Record {
    std::string key;
    int64_t time = 0;
  };

  std::mutex lock_;
  std::map<std::string, Record> records_;
};
