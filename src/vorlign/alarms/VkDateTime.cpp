/*
 * Keeps a calendar date and time as separate parts with a validity flag and turns them into
 * seconds or text. SetDateTime decides the flag, and both the six-part constructor and the current
 * time go through it; the conversions test the flag first and return a fixed result for an invalid
 * value.
 */
#include "vorlign/alarms/VkDateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/Clock.h"
#include "vorlign/core/SharedConstants.h"

namespace VkAlarm {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts January and February to the year before, so a leap day is the last day of its counting
  // year and shifts no later month.
  y -= m <= 2;
  // Rounds down for negative years, where plain division would round towards zero: -1 gives -400 /
  // 400 = -1, not 0.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March: 30 December gives (153 * 9 + 2) / 5 + 29 = 304. The -3 wraps in unsigned
  // arithmetic and the sum still comes out right.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

CVkDateTime LocalTimeNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(platform::clock::Now());
  std::tm local{};
  localtime_r(&now, &local);
  return CVkDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

CVkDateTime::CVkDateTime(int year, int month, int day, int hour, int minute, int second) {
  SetDateTime(year, month, day, hour, minute, second);
}

bool CVkDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  year_ = year;
  month_ = month;
  day_ = day;
  hour_ = hour;
  minute_ = minute;
  second_ = second;
  // The month is tested before DaysInMonth uses it as a table index; && stops at the first
  // failure.
  valid_ = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  return valid_;
}

int64_t CVkDateTime::GetTotalSeconds() const {
  if (!valid_) return 0;
  // 1970-01-01 gives 0 - (-25569) = 25569 days, which is 2209161600 seconds at midnight and too
  // large for a 32-bit int.
  const int64_t days =
      DaysFromCivil(year_, static_cast<unsigned>(month_), static_cast<unsigned>(day_)) - DaysFromCivil(1899, 12, 30);
  return days * 86400 + hour_ * 3600 + minute_ * 60 + second_;
}

std::string CVkDateTime::Format(const char* format) const {
  if (!valid_ || format == nullptr) return std::string();
  std::tm parts{};
  parts.tm_year = year_ - 1900;
  parts.tm_mon = month_ - 1;
  parts.tm_mday = day_;
  parts.tm_hour = hour_;
  parts.tm_min = minute_;
  parts.tm_sec = second_;
  char text[256];
  // strftime returns 0 when the text does not fit the buffer, which gives an empty string.
  const size_t n = std::strftime(text, sizeof(text), format, &parts);
  return std::string(text, n);
}

std::string CVkDateTime::FormatAlarmLogTime() const {
  if (!valid_) return std::string(AlarmLogUnsetTime);
  char text[32];
  std::snprintf(text, sizeof(text), "%04d%02d%02d%02d%02d%02d", year_, month_, day_, hour_, minute_, second_);
  return text;
}

bool CVkDateTime::operator==(const CVkDateTime& other) const {
  return valid_ == other.valid_ && year_ == other.year_ && month_ == other.month_ && day_ == other.day_ &&
         hour_ == other.hour_ && minute_ == other.minute_ && second_ == other.second_;
}

CVkDateTime CVkDateTime::GetCurrentTime() { return LocalTimeNow(); }

}  // namespace VkAlarm
