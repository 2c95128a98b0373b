#pragma once
// Helpers of the alarms tests: the application log's text so far, and a
// clock set by the test.
#include <string>

#include "LogText.h"
#include "TestSupport.h"
#include "WallClock.h"
#include "vorlign/alarms/VkDateTime.h"
#include "vorlign/core/LogFile.h"

namespace alarmtest {

using vktest::LogText;

inline bool LogHas(const std::string& text) { return LogText().find(text) != std::string::npos; }

// A file a reader cannot use, and whether the reader logs it.
struct UnreadableFile {
  const char* name;
  const char* content;  // null: no file
  bool logged;
};

// Holds the time the alarm code reads as "now" until destroyed.
class FixedClock {
 public:
  explicit FixedClock(const VkAlarm::CVkDateTime& now) : now_(now) {
    previous_ = platform::clock::SetSource([this] {
      return vktest::LocalTime(now_.GetYear(), now_.GetMonth(), now_.GetDay(), now_.GetHour(), now_.GetMinute(),
                               now_.GetSecond());
    });
  }
  ~FixedClock() { platform::clock::SetSource(std::move(previous_)); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;
  void Set(const VkAlarm::CVkDateTime& now) { now_ = now; }

 private:
  VkAlarm::CVkDateTime now_;
  platform::clock::Source previous_;
};

}  // namespace alarmtest
