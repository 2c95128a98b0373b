#pragma once
// Points of the program's wall clock for tests that replace it.
#include <chrono>
#include <ctime>

#include "platform/Clock.h"

namespace vktest {

// The wall-clock point of a local date and time.
inline platform::clock::TimePoint LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace vktest
