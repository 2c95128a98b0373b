#pragma once
// A local date and time to the second with a validity flag, as the alarm
// log keeps it: the zero value is day 0 (1899-12-30 00:00:00); an impossible
// date gives an invalid value. The current time comes from a clock that
// tests replace.
#include <cstdint>
#include <string>

namespace VkAlarm {

class CVkDateTime {
 public:
  // Day 0, valid.
  CVkDateTime() = default;
  CVkDateTime(int year, int month, int day, int hour, int minute, int second);

  // Sets all parts; a year outside 100 to 9999 or a part outside its range
  // makes the value invalid. True when valid.
  bool SetDateTime(int year, int month, int day, int hour, int minute, int second);
  bool IsValid() const { return valid_; }

  int GetYear() const { return year_; }
  int GetMonth() const { return month_; }
  int GetDay() const { return day_; }
  int GetHour() const { return hour_; }
  int GetMinute() const { return minute_; }
  int GetSecond() const { return second_; }

  // Seconds since day 0 (negative before it); 0 for an invalid value.
  int64_t GetTotalSeconds() const;

  // strftime-style text of a valid value; empty for an invalid one.
  std::string Format(const char* format) const;
  // "%Y%m%d%H%M%S" with a four-digit year: always 14 characters; the
  // alarm log's placeholder "##############" for an invalid value.
  std::string FormatAlarmLogTime() const;

  bool operator==(const CVkDateTime& other) const;
  bool operator!=(const CVkDateTime& other) const { return !(*this == other); }

  // The local time now, from the program's wall clock (platform/Clock.h).
  static CVkDateTime GetCurrentTime();

 private:
  int year_ = 1899;
  int month_ = 12;
  int day_ = 30;
  int hour_ = 0;
  int minute_ = 0;
  int second_ = 0;
  bool valid_ = true;
};

}  // namespace VkAlarm
