#pragma once
// The program's wall clock: the calendar's "now" of alarm times, account
// expiry, how long ago a pair member went and the time stamps written into
// file names and files read it here, so a test replaces it once for all of
// them.
#include <chrono>
#include <ctime>
#include <functional>
#include <utility>

namespace platform::clock {

using TimePoint = std::chrono::system_clock::time_point;
using Source = std::function<TimePoint()>;

// The time now, from the source in force (the system's unless replaced).
TimePoint Now();
// The same instant as calendar seconds, for localtime_r and strftime.
std::time_t NowTimeT();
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

// Time-outs and intervals run on the steady clock. An owner whose wait a test
// must control takes one of these; an empty one reads the steady clock.
using SteadyPoint = std::chrono::steady_clock::time_point;
using SteadySource = std::function<SteadyPoint()>;

// The source's reading, or the steady clock's when the source is empty.
SteadyPoint SteadyNow(const SteadySource& source);

}  // namespace platform::clock
