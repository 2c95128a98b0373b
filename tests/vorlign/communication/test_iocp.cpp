/*
 * Exercises the worker pool that runs I/O completions: starting and stopping it, passing a
 * finished transfer to the function registered for its transport, and putting off the release of
 * objects until a completion is over. The thread starter can be replaced, which lets a test count
 * the starts or make one fail. The two free functions count their calls in file-wide counters, so
 * a test that reads them sets them to zero first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkIOCP.h"

using VkCommunication::CVkCommunication;
using VkCommunication::CVkIOCP;
using VkCommunication::IO_REQUEST;

namespace {

std::atomic<int> g_first{0};
std::atomic<int> g_second{0};
int32_t First(CVkCommunication*, uint32_t, IO_REQUEST*, int32_t) { return ++g_first; }
int32_t Second(CVkCommunication*, uint32_t, IO_REQUEST*, int32_t) { return ++g_second; }

}  // namespace

TEST(CVkIOCP, InitStartsTwoWorkersPerProcessorPlusTwo) {
  CVkIOCP pool;
  std::atomic<int> started{0};
  pool.SetThreadStarter([&](std::string name, std::function<void()> body) {
    ++started;
    return platform::StartThread(std::move(name), std::move(body));
  });
  ASSERT_TRUE(pool.Init());
  EXPECT_TRUE(pool.IsInitialised());
  // hardware_concurrency may return 0 when the number is unknown; max turns that into 1. So 8
  // processors give 18 workers, and the smallest pool has 4.
  const int expected = 2 * static_cast<int>(std::max(1u, std::thread::hardware_concurrency())) + 2;
  EXPECT_EQ(pool.GetWorkerCount(), expected);
  EXPECT_EQ(started.load(), expected);
  pool.Shutdown();
  EXPECT_FALSE(pool.IsInitialised());
  pool.Shutdown();  // again: nothing
}

TEST(CVkIOCP, ShutdownOfAPoolNeverStartedDoesNothing) {
  CVkIOCP pool;
  EXPECT_FALSE(pool.IsInitialised());
  pool.Shutdown();
  EXPECT_FALSE(pool.IsInitialised());
}

TEST(CVkIOCP, AWorkerThatCannotStartLeavesThePoolStopped) {
  CVkIOCP pool;
  int calls = 0;
  pool.SetThreadStarter([&](std::string name, std::function<void()> body) {
    // The smallest pool has four workers, so the third start is reached on any machine. Two
    // workers already run when it throws, and Init has to turn the exception into false.
    if (++calls == 3) throw std::runtime_error("no more threads");
    return platform::StartThread(std::move(name), std::move(body));
  });
  EXPECT_FALSE(pool.Init());
  EXPECT_FALSE(pool.IsInitialised());
  pool.SetThreadStarter(nullptr);
  EXPECT_TRUE(pool.Init());  // a later Init tries again
  pool.Shutdown();
}

TEST(CVkIOCP, RegisterKeepsTheFirstFunctionAndUnregisteredTransfersAreDropped) {
  CVkIOCP pool;
  VkCommunication::CVkComEthernet transport;
  g_first = 0;
  g_second = 0;
  EXPECT_TRUE(pool.RegisterHandle(&transport, &First));
  // The second registration also returns true, yet the first function stays in place.
  EXPECT_TRUE(pool.RegisterHandle(&transport, &Second));
  IO_REQUEST request;
  EXPECT_TRUE(pool.Dispatch(&transport, 1, &request, 0));
  EXPECT_EQ(g_first.load(), 1);
  EXPECT_EQ(g_second.load(), 0);
  pool.UnregisterHandle(&transport);
  EXPECT_FALSE(pool.Dispatch(&transport, 1, &request, 0));
  EXPECT_EQ(g_first.load(), 1);
}

TEST(CVkIOCP, ReleaseAfterCompletionWaitsForTheOutermostScope) {
  auto object = std::make_shared<int>(5);
  std::weak_ptr<int> watch = object;
  {
    CVkIOCP::CompletionScope outer;
    {
      CVkIOCP::CompletionScope inner;
      // The scope now holds the last reference, so the weak pointer shows when it lets go.
      CVkIOCP::ReleaseAfterCompletion(std::move(object));
    }
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
  // Outside a completion the object goes at once.
  auto other = std::make_shared<int>(6);
  std::weak_ptr<int> watchOther = other;
  CVkIOCP::ReleaseAfterCompletion(std::move(other));
  EXPECT_TRUE(watchOther.expired());
}

TEST(CVkIOCP, AnObjectReleasedManyTimesInOneCompletionIsHeldOnce) {
  auto object = std::make_shared<int>(5);
  std::weak_ptr<int> watch = object;
  auto other = std::make_shared<int>(6);
  std::weak_ptr<int> watchOther = other;
  {
    CVkIOCP::CompletionScope scope;
    for (int i = 0; i < 1000; ++i) CVkIOCP::ReleaseAfterCompletion(object);
    CVkIOCP::ReleaseAfterCompletion(std::move(other));
    CVkIOCP::ReleaseAfterCompletion(object);
    // The last call gives up the local pointer, so use_count below sees just the kept references:
    // one for the run of 1000, one for the run after other came between.
    CVkIOCP::ReleaseAfterCompletion(std::move(object));
    // One reference kept for the repeats in a row, one for each change.
    EXPECT_EQ(watch.use_count(), 2);
    EXPECT_EQ(watchOther.use_count(), 1);
  }
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(watchOther.expired());
}
