#pragma once
// The program's wall clock: every "now" of the calendar (alarm and log
// times, account expiry, how long ago a device went) reads it here, so a test
// replaces it once for all of them.
#include <chrono>
#include <functional>
#include <utility>

namespace platform::clock {

using TimePoint = std::chrono::system_clock::time_point;
using Source = std::function<TimePoint()>;

// The time now, from the source in force (the system's unless replaced).
TimePoint Now();
// Replaces the source; an empty one restores the system's.
void SetSource(Source source);

// Holds a replaced source until destroyed, then restores the system's.
class ScopedSource {
 public:
  explicit ScopedSource(Source source) { SetSource(std::move(source)); }
  ~ScopedSource() { SetSource({}); }
  ScopedSource(const ScopedSource&) = delete;
  ScopedSource& operator=(const ScopedSource&) = delete;
};

}  // namespace platform::clock
