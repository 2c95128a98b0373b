#pragma once
// The program's wall clock: the calendar's "now" of alarm times, account
// expiry and how long ago a pair member went reads it here, so a test
// replaces it once for all of them.
#include <chrono>
#include <functional>
#include <utility>

namespace platform::clock {

using TimePoint = std::chrono::system_clock::time_point;
using Source = std::function<TimePoint()>;

// The time now, from the source in force (the system's unless replaced).
TimePoint Now();
// Replaces the source (an empty one restores the system's) and returns the
// one it replaces.
Source SetSource(Source source);

// Holds a replaced source until destroyed, then restores the one before it,
// so scoped sources nest.
class ScopedSource {
 public:
  explicit ScopedSource(Source source) : previous_(SetSource(std::move(source))) {}
  ~ScopedSource() { SetSource(std::move(previous_)); }
  ScopedSource(const ScopedSource&) = delete;
  ScopedSource& operator=(const ScopedSource&) = delete;

 private:
  Source previous_;
};

}  // namespace platform::clock
