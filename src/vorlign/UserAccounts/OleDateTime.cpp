/*
 * Keeps a date and time as a signed count of seconds from 30 December 1899, with a flag for
 * validity. The constructor checks calendar parts and turns them into the count; the getters work
 * the parts out again with CivilOf and SecondOfDay. FormatStored and ParseDateTime are the pair
 * that writes and reads stored times, so a change to one needs the other. System times enter
 * through FromTime as local time.
 */
#include "vorlign/UserAccounts/OleDateTime.h"

#include <chrono>
#include <cstdio>

#include "platform/Clock.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

// Day 0 is 30 December 1899, so 1 January 2000 is 36526 and earlier dates are negative.
int64_t DayNumber(int year, int month, int day) {
  using namespace std::chrono;
  const sys_days d{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                   std::chrono::day{static_cast<unsigned>(day)}};
  const sys_days base{std::chrono::year{1899} / December / 30};
  return (d - base).count();
}

std::chrono::year_month_day CivilOf(int64_t seconds) {
  using namespace std::chrono;
  int64_t days = seconds / kSecondsPerDay;
  // Division rounds toward zero, but a moment before the base belongs to the day before: -1 gives
  // day 0, corrected to -1, which is 29 December 1899.
  if (seconds % kSecondsPerDay < 0) --days;
  const sys_days base{std::chrono::year{1899} / December / 30};
  return year_month_day{base + std::chrono::days{days}};
}

int64_t SecondOfDay(int64_t seconds) {
  // Keeps the result in 0 to 86399 for negative counts as well: -1 becomes 86399, which is
  // 23:59:59.
  const int64_t r = seconds % kSecondsPerDay;
  return r < 0 ? r + kSecondsPerDay : r;
}

// Reads 1 to maxDigits decimal digits at pos.
bool ReadNumber(std::string_view text, size_t& pos, size_t maxDigits, int& value) {
  // Fails when no digit stands at pos. Digits beyond maxDigits stay unread, so "123/" with a limit
  // of 2 gives 12 and the next Expect fails on the 3.
  const size_t start = pos;
  value = 0;
  while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
    value = value * 10 + (text[pos++] - '0');
  return pos > start;
}

bool Expect(std::string_view text, size_t& pos, std::string_view what) {
  // A rest shorter than what compares unequal, and pos moves on a match alone, so it never passes
  // the end of the text.
  if (text.substr(pos, what.size()) != what) return false;
  pos += what.size();
  return true;
}

}  // namespace

COleDateTime::COleDateTime(int year, int month, int day, int hour, int minute, int second) {
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  // ok() knows month lengths and leap years, so 30 February is refused. The count is worked out
  // for valid parts alone; otherwise it stays 0.
  valid_ = year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && ymd.ok() && hour >= 0 &&
           hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  seconds_ = valid_ ? DayNumber(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second : 0;
}

COleDateTime COleDateTime::FromTime(std::time_t time) {
  std::tm local{};
  // Null means the time cannot be expressed as a calendar date; the result is then marked invalid.
  if (localtime_r(&time, &local) == nullptr) {
    COleDateTime invalid;
    invalid.valid_ = false;
    return invalid;
  }
  // tm counts years from 1900 and months from 0: 124 and 0 mean January 2024.
  return COleDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

COleDateTime COleDateTime::FromSeconds(int64_t seconds) {
  COleDateTime t;
  t.seconds_ = seconds;
  // The count is kept even when its year falls outside 100 to 9999; just the flag tells.
  const int year = static_cast<int>(CivilOf(seconds).year());
  t.valid_ = year >= 100 && year <= 9999;
  return t;
}

int COleDateTime::GetYear() const { return static_cast<int>(CivilOf(seconds_).year()); }
int COleDateTime::GetMonth() const { return static_cast<int>(static_cast<unsigned>(CivilOf(seconds_).month())); }
int COleDateTime::GetDay() const { return static_cast<int>(static_cast<unsigned>(CivilOf(seconds_).day())); }
int COleDateTime::GetHour() const { return static_cast<int>(SecondOfDay(seconds_) / 3600); }
// For 45296 seconds into the day: 754 whole minutes, of which 754 % 60 = 34 remain beside hour 12,
// giving 12:34:56.
int COleDateTime::GetMinute() const { return static_cast<int>(SecondOfDay(seconds_) / 60 % 60); }
int COleDateTime::GetSecond() const { return static_cast<int>(SecondOfDay(seconds_) % 60); }

std::string COleDateTime::Format(std::string_view format) const {
  if (!valid_) return std::string();
  std::string out;
  char number[16];
  for (size_t i = 0; i < format.size(); ++i) {
    // A lone percent sign at the end of the format is copied as it stands.
    if (format[i] != '%' || i + 1 == format.size()) {
      out += format[i];
      continue;
    }
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = GetHour() % 12 == 0 ? 12 : GetHour() % 12;
    switch (format[++i]) {
      case 'Y':
        std::snprintf(number, sizeof number, "%d", GetYear());
        out += number;
        break;
      case 'm':
        std::snprintf(number, sizeof number, "%02d", GetMonth());
        out += number;
        break;
      case 'd':
        std::snprintf(number, sizeof number, "%02d", GetDay());
        out += number;
        break;
      case 'H':
        std::snprintf(number, sizeof number, "%02d", GetHour());
        out += number;
        break;
      case 'I':
        std::snprintf(number, sizeof number, "%02d", hour12);
        out += number;
        break;
      case 'M':
        std::snprintf(number, sizeof number, "%02d", GetMinute());
        out += number;
        break;
      case 'S':
        std::snprintf(number, sizeof number, "%02d", GetSecond());
        out += number;
        break;
      case 'p':
        out += GetHour() < 12 ? "AM" : "PM";
        break;
      case 'B':
        out += kMonthNames[GetMonth() - 1];
        break;
      case 'b':
        out += std::string_view(kMonthNames[GetMonth() - 1]).substr(0, 3);
        break;
      case '%':
        out += '%';
        break;
      // A code not handled above is put out unchanged, with its percent sign.
      default:
        out += '%';
        out += format[i];
        break;
    }
  }
  return out;
}

// Midnight is written as the date alone, such as 1/1/2000; other times look like 3/5/2024 1:05:09
// PM. ParseDateTime reads both forms. An invalid time gives an empty text, which it refuses.
std::string COleDateTime::FormatStored() const {
  if (!valid_) return std::string();
  char text[64];
  if (SecondOfDay(seconds_) == 0) {
    std::snprintf(text, sizeof text, "%d/%d/%d", GetMonth(), GetDay(), GetYear());
  } else {
    const int hour12 = GetHour() % 12 == 0 ? 12 : GetHour() % 12;
    std::snprintf(text, sizeof text, "%d/%d/%d %d:%02d:%02d %s", GetMonth(), GetDay(), GetYear(), hour12, GetMinute(),
                  GetSecond(), GetHour() < 12 ? "AM" : "PM");
  }
  return text;
}

bool COleDateTime::ParseDateTime(std::string_view text) {
  size_t pos = 0;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  // The order is month, day, year, with no leading zeros needed.
  if (!ReadNumber(text, pos, 2, month) || !Expect(text, pos, "/") || !ReadNumber(text, pos, 2, day) ||
      !Expect(text, pos, "/") || !ReadNumber(text, pos, 4, year))
    return false;
  // With nothing after the date the time stays 00:00:00; otherwise a full time with AM or PM must
  // follow.
  if (pos < text.size()) {
    int hour12 = 0;
    if (!Expect(text, pos, " ") || !ReadNumber(text, pos, 2, hour12) || !Expect(text, pos, ":") ||
        !ReadNumber(text, pos, 2, minute) || !Expect(text, pos, ":") || !ReadNumber(text, pos, 2, second) ||
        !Expect(text, pos, " "))
      return false;
    const bool pm = text.substr(pos) == "PM";
    // The whole rest is compared, so lower case or text after the marker fails.
    if (!pm && text.substr(pos) != "AM") return false;
    if (hour12 < 1 || hour12 > 12) return false;
    // 12 AM becomes 0, 12 PM becomes 12 and 1 PM becomes 13.
    hour = hour12 % 12 + (pm ? 12 : 0);
  }
  const COleDateTime parsed(year, month, day, hour, minute, second);
  // Two digits let a minute of 75 through the reading above; the constructor catches it here. The
  // object is assigned after this check, so a failed parse leaves it unchanged.
  if (!parsed.IsValid()) return false;
  *this = parsed;
  return true;
}

std::time_t COleDateTime::Now() { return std::chrono::system_clock::to_time_t(platform::clock::Now()); }

// Built at first use, so it can be called during the start-up of other static objects.
// AccountFields writes this date into gaps in an account's lists.
const COleDateTime& NeverDate() {
  static const COleDateTime never(2000, 1, 1, 0, 0, 0);
  return never;
}

// The difference is in seconds and the fraction is cut off: 119 seconds give 1 minute, and 86399
// give 23 hours but 0 days. A time in the future gives zero or a negative number.
int64_t WholeMinutesSince(const COleDateTime& time) { return (COleDateTime::GetCurrentTime() - time) / 60; }
int64_t WholeHoursSince(const COleDateTime& time) { return (COleDateTime::GetCurrentTime() - time) / 3600; }
int64_t WholeDaysSince(const COleDateTime& time) { return (COleDateTime::GetCurrentTime() - time) / kSecondsPerDay; }
