/*
 * Reads the time from a replaceable source shared by all threads, or from the system clock when
 * none is set.
 */
#include "platform/Clock.h"

#include <mutex>
#include <utility>

namespace platform::clock {

namespace {

std::mutex g_sourceLock;
Source g_source;

}  // namespace

TimePoint Now() {
  Source source;
  {
    std::lock_guard<std::mutex> lock(g_sourceLock);
    // Copied so the source runs outside the lock and may itself call Now or SetSource.
    source = g_source;
  }
  return source ? source() : std::chrono::system_clock::now();
}

std::time_t NowTimeT() { return std::chrono::system_clock::to_time_t(Now()); }

SteadyPoint SteadyNow(const SteadySource& source) { return source ? source() : std::chrono::steady_clock::now(); }

Source SetSource(Source source) {
  std::lock_guard<std::mutex> lock(g_sourceLock);
  std::swap(g_source, source);
  return source;
}

}  // namespace platform::clock
