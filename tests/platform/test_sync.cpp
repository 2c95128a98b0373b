/*
 * Tests the threading layer: events, the reentrant lock, guarded threads, the tick count and
 * thread ids. A wait of 0 probes an event without blocking. Where several threads take part,
 * events and joins put them in order instead of sleeps, and results shared by reference are read
 * after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Sync.h"

#include <unistd.h>

using namespace platform;

TEST(Event, ManualResetStaysSetUntilReset) {
  // The first argument chooses manual reset, the second the initial state.
  Event e(true, false);
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.IsSet());
  e.Reset();
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(e.Wait(0));
  Event initially(true, true);
  EXPECT_TRUE(initially.Wait(0));
}

TEST(Event, AutoResetReleasesOneWait) {
  Event e(false, false);
  e.Set();
  // IsSet looks without taking the signal, so the wait after it still succeeds; that wait takes it
  // and the next one fails.
  EXPECT_TRUE(e.IsSet());
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.IsSet());
  EXPECT_FALSE(e.Wait(0));
  Event initially(false, true);
  EXPECT_TRUE(initially.Wait(0));
  EXPECT_FALSE(initially.Wait(0));
}

TEST(Event, TimedWaitRunsOutWithoutASignal) {
  Event e(false, false);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(e.Wait(30));
  // Only the lower bound is checked, since a busy machine may wake the thread late.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(Event, ManualResetWakesEveryWaiter) {
  Event go(true, false);
  Event ready(true, false);
  std::atomic<int> waiting{0};
  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      // The third thread to arrive opens ready. A thread may not have reached go.Wait by then, but
      // a manual-reset event stays set and lets it through later.
      if (++waiting == 3) ready.Set();
      if (go.Wait()) ++woken;
    });
  ASSERT_TRUE(ready.Wait());
  go.Set();
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 3);
}

TEST(Event, WaitReturnsWhenAnotherThreadSets) {
  Event e(false, false);
  std::thread setter([&] { e.Set(); });
  EXPECT_TRUE(e.Wait());
  setter.join();
  EXPECT_FALSE(e.IsSet());  // the wait consumed the auto-reset signal
}

TEST(CriticalSection, ReentrantForItsOwnerOnly) {
  CriticalSection cs;
  cs.Lock();
  EXPECT_TRUE(cs.TryLock());  // the same thread again
  bool other = true;
  std::thread t([&] { other = cs.TryLock(); });
  t.join();
  EXPECT_FALSE(other);
  // One Unlock for Lock and one for the successful TryLock; after just one the section would still
  // be held.
  cs.Unlock();
  cs.Unlock();
  std::thread t2([&] {
    other = cs.TryLock();
    if (other) cs.Unlock();
  });
  t2.join();
  EXPECT_TRUE(other);
}

TEST(Threads, GuardReportsEscapingExceptions) {
  std::vector<std::string> reports;
  std::mutex m;
  SetThreadExceptionReporter([&](const std::string& name, const std::string& what) {
    std::lock_guard<std::mutex> g(m);
    reports.push_back(name + ": " + what);
  });
  EXPECT_FALSE(RunGuarded("guarded", [] { throw std::runtime_error("boom"); }));
  EXPECT_TRUE(RunGuarded("fine", [] {}));
  // An int carries no what() text, hence "unknown exception" in the report. Uncaught, it would end
  // the whole test process through std::terminate.
  std::thread t = StartThread("worker", [] { throw 7; });
  t.join();
  SetThreadExceptionReporter(nullptr);
  EXPECT_EQ(reports, std::vector<std::string>({"guarded: boom", "worker: unknown exception"}));
}

TEST(Clock, TickCountDoesNotGoBack) {
  uint64_t a = TickCount64();
  uint64_t b = TickCount64();
  EXPECT_LE(a, b);
  EXPECT_EQ(static_cast<uint32_t>(TickCount64()) - TickCount(), 0u);
  EXPECT_NE(CurrentThreadId(), 0u);
}

TEST(Thread, IdIsTheKernelIdOfTheCallingThread) {
  const uint32_t main = CurrentThreadId();
  EXPECT_EQ(main, static_cast<uint32_t>(::gettid()));
  EXPECT_EQ(CurrentThreadId(), main);
  uint32_t other = 0, kernel = 0;
  std::thread t([&] {
    other = CurrentThreadId();
    kernel = static_cast<uint32_t>(::gettid());
  });
  t.join();
  EXPECT_EQ(other, kernel);
  EXPECT_NE(other, main);
  // Asked again after the other thread has fetched its own id, so an id remembered for the whole
  // process instead of per thread would fail.
  EXPECT_EQ(CurrentThreadId(), main);
}
