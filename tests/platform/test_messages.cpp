/*
 * Checks message queues that are addressed by a handle. A posted message waits until the owner
 * pumps; a sent one brings back the handler's result, by a direct call on the owner's thread and
 * through the queue from another thread. A handle may outlive its target, and then posting fails
 * and sending gives 0.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "TestSupport.h"
#include "platform/Messages.h"

using namespace platform;

namespace {

// Each constructor adds one and the destructor takes one off, moved-from objects included, so
// alive is 0 only when every copy made on the way has been destroyed.
struct Counted {
  static inline std::atomic<int> alive{0};
  int value;
  explicit Counted(int v) : value(v) { ++alive; }
  Counted(const Counted& o) : value(o.value) { ++alive; }
  Counted(Counted&& o) noexcept : value(o.value) { ++alive; }
  ~Counted() { --alive; }
};

}  // namespace

TEST(Messages, PostIsHandledOnPumpWithPayload) {
  int seen = 0;
  QueueTarget target([&](Message& m) {
    seen = m.PayloadAs<Counted>()->value + static_cast<int>(m.wParam);
    return LRESULT(0);
  });
  ASSERT_TRUE(PostMessage(target.GetSafeHwnd(), WM_USER + 1, 2, 0, MakePayload(Counted(40))));
  // Posting must not run the handler; the sum 40 + 2 appears only after the pump.
  EXPECT_EQ(seen, 0);
  EXPECT_EQ(target.PumpAll(), 1u);
  EXPECT_EQ(seen, 42);
  EXPECT_EQ(Counted::alive.load(), 0);
}

TEST(Messages, PostToClosedTargetIsHarmlessAndFreesPayload) {
  HWND h;
  {
    QueueTarget target;
    h = target.GetSafeHwnd();
    ASSERT_TRUE(PostMessage(h, 1, 0, 0, MakePayload(Counted(1))));
  }
  EXPECT_EQ(Counted::alive.load(), 0) << "queued payload freed with the target";
  EXPECT_FALSE(PostMessage(h, 1, 0, 0, MakePayload(Counted(2))));
  EXPECT_EQ(Counted::alive.load(), 0);
  EXPECT_EQ(SendMessage(h, 1), 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(PostMessage(0, 1));
}

TEST(Messages, SendOnOwnerThreadIsDirectCall) {
  QueueTarget target([](Message& m) { return LRESULT(m.wParam * 2); });
  EXPECT_EQ(SendMessage(target.GetSafeHwnd(), 5, 21), 42);
  EXPECT_EQ(target.Pending(), 0u);
}

TEST(Messages, SendFromOtherThreadWaitsForOwner) {
  QueueTarget target([](Message& m) { return LRESULT(m.wParam + 1); });
  std::atomic<LRESULT> result{0};
  std::thread sender([&] { result = SendMessage(target.GetSafeHwnd(), 7, 99); });
  // The sender is blocked until this thread handles its message, so joining first would hang. The
  // loop covers the time before the message has arrived, when PumpOne gives up and returns false.
  while (!target.PumpOne(50)) {
  }
  sender.join();
  EXPECT_EQ(result.load(), 100);
}

TEST(Messages, SendToTargetDestroyedBeforeHandlingReturnsZero) {
  auto target = std::make_unique<QueueTarget>([](Message&) { return LRESULT(5); });
  HWND h = target->GetSafeHwnd();
  std::atomic<bool> done{false};
  std::atomic<LRESULT> result{-1};
  std::thread sender([&] {
    result = SendMessage(h, 7);
    done = true;
  });
  // Makes sure that the message is queued before the target goes. Otherwise the send could start
  // afterwards and test only a closed handle. The initial -1 tells a returned 0 from no result.
  ASSERT_TRUE(vktest::Eventually([&] { return target->Pending() != 0; }));
  target.reset();
  sender.join();
  EXPECT_TRUE(done.load());
  EXPECT_EQ(result.load(), 0);
}

TEST(Messages, RegisteredNumbersAreStablePerName) {
  uint32_t a = RegisterWindowMessage("UWM_TEST_A");
  uint32_t b = RegisterWindowMessage("UWM_TEST_B");
  EXPECT_GE(a, 0xC000u);
  EXPECT_NE(a, b);
  EXPECT_EQ(RegisterWindowMessage("UWM_TEST_A"), a);
}
