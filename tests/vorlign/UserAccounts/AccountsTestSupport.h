/*
 * Replaces the platform clock's source with one that returns a time the test sets, and puts the
 * previous source back when the object goes out of scope.
 */
#pragma once
// A clock the accounts tests set and move.
#include <chrono>
#include <ctime>

#include "platform/Clock.h"
#include "vorlign/UserAccounts/OleDateTime.h"

namespace accountstest {

// 2026-12-14 12:00:00 UTC.
inline constexpr std::time_t kNoon = 1797249600;

class FixedClock {
 public:
  explicit FixedClock(std::time_t start = kNoon) : now_(start) {
    // The source captures this object and reads now_ at each call, so Set and Advance take effect
    // at once. It must not outlive the object, which is also why copying is deleted.
    previous_ = platform::clock::SetSource([this] { return std::chrono::system_clock::from_time_t(now_); });
  }
  ~FixedClock() { platform::clock::SetSource(std::move(previous_)); }
  FixedClock(const FixedClock&) = delete;
  FixedClock& operator=(const FixedClock&) = delete;

  void Set(std::time_t t) { now_ = t; }
  void Advance(std::time_t seconds) { now_ += seconds; }
  std::time_t Now() const { return now_; }

 private:
  std::time_t now_;
  platform::clock::Source previous_;
};

}  // namespace accountstest
