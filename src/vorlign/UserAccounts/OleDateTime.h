#pragma once
// A local date and time of whole seconds with a validity flag, as the
// accounts keep their times. Every "now" of the accounts comes from one clock
// that tests replace.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

class COleDateTime {
 public:
  // Day 0 (1899-12-30 00:00:00), valid.
  COleDateTime() = default;
  // An impossible date or a year outside 100 to 9999 gives an invalid value.
  COleDateTime(int year, int month, int day, int hour, int minute, int second);

  // The local time of a clock reading.
  static COleDateTime FromTime(std::time_t time);
  // Seconds after day 0 (negative before it).
  static COleDateTime FromSeconds(int64_t seconds);

  bool IsValid() const { return valid_; }
  int64_t GetSeconds() const { return seconds_; }
  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;

  // strftime-like: %Y %m %d %H %M %S %I %p %B %b %%, with English month
  // names whatever the locale. Empty for an invalid value.
  std::string Format(std::string_view format) const;

  // The stored form: "M/D/YYYY h:mm:ss AM" (or PM), the date alone at
  // midnight. The same under every locale.
  std::string FormatStored() const;
  // Reads the stored form; false (and the value unchanged) when the text is
  // not one.
  bool ParseDateTime(std::string_view text);

  // Seconds from other to this (both valid).
  int64_t operator-(const COleDateTime& other) const { return seconds_ - other.seconds_; }
  COleDateTime operator+(int64_t seconds) const { return FromSeconds(seconds_ + seconds); }
  bool operator==(const COleDateTime& other) const { return valid_ == other.valid_ && seconds_ == other.seconds_; }
  bool operator!=(const COleDateTime& other) const { return !(*this == other); }
  bool operator<(const COleDateTime& other) const { return seconds_ < other.seconds_; }
  bool operator>(const COleDateTime& other) const { return seconds_ > other.seconds_; }

  // Now, from the program's wall clock (platform/Clock.h).
  static std::time_t Now();
  static COleDateTime GetCurrentTime() { return FromTime(Now()); }

 private:
  int64_t seconds_ = 0;
  bool valid_ = true;
};

// "Never" in every account list and comparison: 2000-01-01 00:00:00.
const COleDateTime& NeverDate();

// Whole units of the span from a time to now, truncated toward zero (a span
// of whole seconds rounded by half a second stays the same).
int64_t WholeMinutesSince(const COleDateTime& time);
int64_t WholeHoursSince(const COleDateTime& time);
int64_t WholeDaysSince(const COleDateTime& time);
