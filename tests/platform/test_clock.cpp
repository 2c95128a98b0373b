// The program's wall clock: replaced sources nest and restore in order; the
// calendar seconds follow the source; a steady source stands in for the
// steady clock only when set.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/Clock.h"

namespace test_clock {

using platform::clock::Now;
using platform::clock::ScopedSource;
using platform::clock::TimePoint;

TimePoint At(long seconds) { return TimePoint(std::chrono::seconds(seconds)); }

TEST(WallClock, ScopedSourcesNestAndRestoreTheOneBefore) {
  const auto before = std::chrono::system_clock::now();
  {
    ScopedSource outer([] { return At(100); });
    EXPECT_EQ(Now(), At(100));
    {
      ScopedSource inner([] { return At(200); });
      EXPECT_EQ(Now(), At(200));
    }
    EXPECT_EQ(Now(), At(100)) << "the inner source gave back the outer one";
  }
  EXPECT_GE(Now(), before) << "the system's clock is back";
}

TEST(WallClock, SetSourceReturnsTheSourceItReplaces) {
  auto previous = platform::clock::SetSource([] { return At(7); });
  EXPECT_FALSE(previous) << "the system's clock has no source of its own";
  auto mine = platform::clock::SetSource(std::move(previous));
  ASSERT_TRUE(mine);
  EXPECT_EQ(mine(), At(7));
}

TEST(WallClock, CalendarSecondsFollowTheSource) {
  ScopedSource source([] { return At(1'700'000'000); });
  EXPECT_EQ(platform::clock::NowTimeT(), 1'700'000'000);
}

TEST(SteadyClock, ASetSourceIsReadAndAnEmptyOneReadsTheSteadyClock) {
  const platform::clock::SteadyPoint fixed{std::chrono::hours(5)};
  EXPECT_EQ(platform::clock::SteadyNow([fixed] { return fixed; }), fixed);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_GE(platform::clock::SteadyNow(nullptr), before);
}

}  // namespace test_clock
