// The registry's ping thread: what one pass does to passing, failing,
// conflicting and silent devices, the 600 s rediscovery window, the stop
// flag, the network coming up, and starting and stopping the thread.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "TestSupport.h"
#include "platform/Clock.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "vorlign/devices/VkDeviceType.h"

using namespace std::chrono_literals;
using vktest::FakeManager;
using vktest::FakeUIInterface;

namespace {

// A device whose check answers as told and counts its calls.
class PingedDevice : public vktest::FakeDevice {
 public:
  PingedDevice(std::string guid, std::string ip) : FakeDevice(std::move(guid), DeviceType::EthernetDorrin) {
    SetIPAddress(ip);
    // A pass checks active devices only, so a new one starts out active.
    SetActive(true);
  }
  // The count goes up before the callback, so a check that throws is still counted. The callback
  // runs inside the check, which lets a test raise the stop flag or throw in the middle of a pass.
  int CheckActive() override {
    ++checks;
    if (onCheck) onCheck();
    return answer;
  }
  // Atomic because the ping thread counts while the test's own thread may read.
  std::atomic<int> checks{0};
  // Nonzero passes the check, 0 fails it.
  int answer = 1;
  std::function<void()> onCheck;
};

class PingTest : public ::testing::Test {
 protected:
  PingTest() : fake_({DeviceType::EthernetDorrin}), managerScope_(*fake_.manager) {
    ui_ = fake_.Ui(DeviceType::EthernetDorrin);
    CVkDBHarnwell::PingStopFlag() = 0;  // the scope's Release stopped the thread
    PingThreadTiming timing;
    timing.isNetworkConnected = [this] { return connected_.load(); };
    // Notes the requested time and returns at once, so the delays cost no real time. False means
    // that the stop event was not signalled; true would end the thread.
    timing.wait = [this](std::chrono::milliseconds time) {
      std::lock_guard<std::mutex> guard(waitLock_);
      waits_.push_back(time);
      return false;
    };
    registry_->SetPingTiming(timing);
  }
  // The timing's callbacks hold a pointer to this fixture, so they are replaced while it still
  // exists. The stop flag is shared by the whole process and is lowered for the next test.
  ~PingTest() override {
    CVkDBHarnwell::PingStopFlag() = 0;
    registry_->SetPingTiming(PingThreadTiming{});
  }

  std::shared_ptr<PingedDevice> Add(const std::string& guid, const std::string& ip) {
    auto device = std::make_shared<PingedDevice>(guid, ip);
    registry_->AppendDevice(device);
    return device;
  }
  // Runs one pass on the test's own thread. Starting from connected as true keeps the delay for a
  // network coming up out of the pass.
  void Pass() {
    bool connected = true;
    registry_->RunPingPass(connected);
  }
  std::vector<std::string> CallsFor(const CVkDevicePtr& device) const {
    std::vector<std::string> names;
    for (const auto& c : ui_->Calls())
      if (c.device == device) names.push_back(c.op);
    return names;
  }
  std::vector<std::chrono::milliseconds> Waits() {
    std::lock_guard<std::mutex> guard(waitLock_);
    return waits_;
  }

  vktest::RegistryScope scope_;
  CVkDBHarnwell* registry_ = CVkDBHarnwell::GetInstance();
  FakeManager fake_;
  vktest::ScopedManager managerScope_;
  FakeUIInterface* ui_ = nullptr;
  // An arbitrary moment about 50 years after the clock's epoch, well away from a time point of
  // zero. A test moves time by assigning to it, since wallClock_ reads it anew on each call.
  CVkDevice::TimePoint now_ = CVkDevice::TimePoint{} + std::chrono::hours(24 * 365 * 50);
  platform::clock::ScopedSource wallClock_{[this] { return now_; }};
  std::atomic<bool> connected_{true};
  std::mutex waitLock_;
  std::vector<std::chrono::milliseconds> waits_;
};

}  // namespace

TEST_F(PingTest, APassingDeviceGetsDoPing) {
  auto device = Add("A", "10.0.0.1");
  Pass();
  EXPECT_EQ(device->checks, 1);
  EXPECT_EQ(CallsFor(device), std::vector<std::string>{"DoPing"});
  EXPECT_NE(vktest::LogText().find("Sending Ping - IP: 10.0.0.1"), std::string::npos);
  EXPECT_FALSE(device->IsDisconnected());
}

TEST_F(PingTest, AFailingDeviceIsOfferedDiscoveryForExactly600Seconds) {
  auto device = Add("A", "10.0.0.2");
  device->answer = 0;
  // The device's UI interface takes a failing device offline.
  ui_->onCall = [&](const std::string& op) {
    if (op == "DoPingFail") device->SetActive(false);
  };
  const auto failedAt = now_;
  Pass();
  // One pass does both steps: the failure makes the device inactive, and the same pass then offers
  // it discovery.
  EXPECT_EQ(CallsFor(device), (std::vector<std::string>{"DoPingFail", "SendDiscoveryPackge"}));
  EXPECT_TRUE(device->IsDisconnected());
  EXPECT_EQ(device->GetDisconnectTime(), failedAt);
  EXPECT_NE(vktest::LogText().find("Trying to ping but device inactive - IP: 10.0.0.2"), std::string::npos);

  struct Case {
    std::chrono::milliseconds since;
    bool discovery;
  };
  // The limit applies to whole seconds after rounding: 600.4 s becomes 600 and is still inside,
  // 600.5 s becomes 601 and is outside.
  for (const Case& c : {Case{20s, true}, Case{300s, true}, Case{600s, true}, Case{600400ms, true},
                        Case{600500ms, false}, Case{601s, false}, Case{3600s, false}}) {
    SCOPED_TRACE(c.since.count());
    ui_->ClearCalls();
    // Counted from the first failure; the later passes must not move the disconnect time forward,
    // or the window would never close.
    now_ = failedAt + c.since;
    Pass();
    EXPECT_EQ(CallsFor(device),
              c.discovery ? std::vector<std::string>{"SendDiscoveryPackge"} : std::vector<std::string>{});
  }
  EXPECT_EQ(device->checks, 1) << "an inactive device is not checked again";

  // Active again: checked again, and no longer disconnected.
  ui_->ClearCalls();
  device->answer = 1;
  device->SetActive(true);
  Pass();
  EXPECT_FALSE(device->IsDisconnected());
  EXPECT_EQ(CallsFor(device), std::vector<std::string>{"DoPing"});
}

TEST_F(PingTest, ConflictingDeletedAndNullDevicesAreNeverChecked) {
  auto conflicting = Add("A", "10.0.0.3");
  conflicting->SetIPConflict(true);  // also makes it inactive
  // Marked as disconnected just now, it would be inside the rediscovery window, so only the
  // conflict mark can keep the discovery request away.
  conflicting->SetDisconnected(true);
  conflicting->SetDisconnectTime(now_);
  auto deleted = Add("B", "10.0.0.4");
  deleted->SetDeleted(true);
  // The list may hold a null entry. The passing device is added after it, so its DoPing shows that
  // the pass got beyond all the skipped ones.
  registry_->AppendDevice(nullptr);
  auto passing = Add("C", "10.0.0.5");

  Pass();
  EXPECT_EQ(conflicting->checks, 0);
  EXPECT_TRUE(CallsFor(conflicting).empty()) << "no discovery request either";
  EXPECT_EQ(deleted->checks, 0);
  EXPECT_EQ(CallsFor(passing), std::vector<std::string>{"DoPing"});
  EXPECT_NE(vktest::LogText().find("IP conflict found, we do not try to ping this device, IP: 10.0.0.3"),
            std::string::npos);
}

// An offline configuration's controller lives in the program only: its empty
// address is never pinged, nor is it ever taken for a silent device.
TEST_F(PingTest, AVirtualControllerIsNeverPinged) {
  class VirtualController : public PingedDevice {
   public:
    using PingedDevice::PingedDevice;
    bool IsVirtualController() override { return true; }
  };
  auto offline = std::make_shared<VirtualController>("V", "");
  registry_->AppendDevice(offline);
  auto passing = Add("C", "10.0.0.5");
  Pass();
  // The second pass would turn a check into a failure. The device stays active and uncalled
  // because CheckActive is not reached with either answer.
  offline->answer = 0;
  Pass();
  EXPECT_EQ(offline->checks, 0);
  EXPECT_TRUE(CallsFor(offline).empty());
  EXPECT_TRUE(offline->IsActive());
  EXPECT_EQ(CallsFor(passing), std::vector<std::string>({"DoPing", "DoPing"}));
  EXPECT_EQ(vktest::LogText().find("Sending Ping - IP: \r\n"), std::string::npos);
}

TEST_F(PingTest, TheStopFlagEndsThePassBeforeTheNextDevice) {
  auto first = Add("A", "10.0.0.6");
  auto second = Add("B", "10.0.0.7");
  // The flag goes up during the first device's check. That check still passes, but the flag is
  // looked at again before DoPing and before the next device.
  first->onCheck = [] { CVkDBHarnwell::PingStopFlag() = 1; };
  Pass();
  EXPECT_TRUE(CallsFor(first).empty()) << "DoPing is skipped";
  EXPECT_EQ(second->checks, 0);
  EXPECT_NE(vktest::LogText().find("Device active but ping thread stopped - IP: 10.0.0.6"), std::string::npos);

  // A failed check with the flag set: logged, but nothing marked.
  CVkDBHarnwell::PingStopFlag() = 0;
  // The callback is still in place, so this check raises the flag again and then fails.
  first->answer = 0;
  Pass();
  EXPECT_TRUE(CallsFor(first).empty());
  EXPECT_FALSE(first->IsDisconnected());
}

TEST_F(PingTest, TheNetworkComingUpDelaysThePassBy1000Ms) {
  auto device = Add("A", "10.0.0.8");
  struct Step {
    bool connected;
    bool delayed;
  };
  bool was = false;
  // Only a change from down to up delays the pass. Steps two and five are such changes; step three
  // finds the network already up, and steps one and four find it down.
  for (const Step& s :
       {Step{false, false}, Step{true, true}, Step{true, false}, Step{false, false}, Step{true, true}}) {
    waits_.clear();
    connected_ = s.connected;
    registry_->RunPingPass(was);
    // The pass writes the state it found back to its argument, which is how the next pass can
    // notice a change.
    EXPECT_EQ(was, s.connected);
    EXPECT_EQ(Waits(),
              s.delayed ? std::vector<std::chrono::milliseconds>{1000ms} : std::vector<std::chrono::milliseconds>{});
  }
  // Five steps give five checks: the device is checked even in the passes where the network is
  // down.
  EXPECT_EQ(device->checks, 5);
}

TEST_F(PingTest, TheThreadRunsPassesEvery20SecondsUntilTheEventIsSignalled) {
  auto device = Add("A", "10.0.0.9");
  std::promise<void> ended;
  std::atomic<int> passes{0};
  PingThreadTiming timing = registry_->GetPingTiming();
  // The thread works through pass, wait, pass, wait, pass, wait, and the third wait returns true,
  // which gives three checks. Expecting 20000 ms each time also shows that a network already up at
  // the start causes no delay of 1000 ms.
  timing.wait = [&](std::chrono::milliseconds time) {
    EXPECT_EQ(time, 20000ms);
    // The third wait stands for the event: the thread ends on its own.
    if (++passes == 3) {
      ended.set_value();
      return true;
    }
    return false;
  };
  registry_->SetPingTiming(timing);
  const std::string before = vktest::LogText();
  EXPECT_EQ(registry_->StartPingThread(), 0);
  ended.get_future().wait();
  // The promise is set inside the wait, before the thread has finished, so the cleared handle has
  // to be polled for. The callback also refers to locals of this test, which must outlive the
  // thread.
  ASSERT_TRUE(vktest::Eventually([&] { return !registry_->IsPingThreadRunning(); }));
  EXPECT_EQ(device->checks, 3);

  // The thread cleared its handle: stopping finds none and logs nothing.
  registry_->StopPingThread();
  const std::string after = vktest::LogText().substr(before.size());
  EXPECT_EQ(vktest::CountOccurrences(after, "Ping thread started, thread ID: 0x"), 1u);
  EXPECT_EQ(vktest::CountOccurrences(after, "Stopping ping thread..."), 0u);
}

TEST_F(PingTest, StartTwiceStopTwiceAndReleaseAfterAStop) {
  PingThreadTiming timing = registry_->GetPingTiming();
  timing.wait = nullptr;  // the real PingStopEvent
  registry_->SetPingTiming(timing);
  auto device = Add("A", "10.0.0.10");
  const std::string before = vktest::LogText();

  EXPECT_EQ(registry_->StartPingThread(), 0);
  // The second start also returns 0 but must not create another thread; the single start line in
  // the log checks this.
  EXPECT_EQ(registry_->StartPingThread(), 0);
  EXPECT_TRUE(registry_->IsPingThreadRunning());
  registry_->StopPingThread();
  EXPECT_FALSE(registry_->IsPingThreadRunning());
  registry_->StopPingThread();
  // With the thread already stopped, Release must not log a second stop, yet it still has its
  // other work to do.
  registry_->Release();

  const std::string after = vktest::LogText().substr(before.size());
  EXPECT_EQ(vktest::CountOccurrences(after, "Ping thread started, thread ID: 0x"), 1u);
  EXPECT_EQ(vktest::CountOccurrences(after, "Stopping ping thread..."), 1u);
  EXPECT_EQ(vktest::CountOccurrences(after, "Ping thread stopped."), 1u);
  EXPECT_EQ(device->disconnects, 1) << "Release still disconnects the devices";
  EXPECT_TRUE(registry_->GetDeviceList().empty());
}

TEST_F(PingTest, AnExceptionEndsTheThreadButLeavesItsHandleForTheStop) {
  auto device = Add("A", "10.0.0.11");
  // Thrown on the ping thread, so it has to be caught there; an exception leaving a thread's
  // function would end the process.
  device->onCheck = [] { throw std::runtime_error("check failed"); };
  PingThreadTiming timing = registry_->GetPingTiming();
  timing.wait = nullptr;
  registry_->SetPingTiming(timing);
  const std::string before = vktest::LogText();
  registry_->StartPingThread();
  // The search starts at the old length of the log, so an entry from an earlier test cannot
  // satisfy it.
  ASSERT_TRUE(vktest::Eventually(
      [&] { return vktest::LogText().find("CVkDBHarnwell::PingThread()", before.size()) != std::string::npos; }));
  // Here the handle outlives the thread, so it still counts as running until StopPingThread clears
  // it, unlike a thread ended by the event, which clears its own handle.
  EXPECT_TRUE(registry_->IsPingThreadRunning());
  registry_->StopPingThread();  // returns at once: the thread has ended
  EXPECT_FALSE(registry_->IsPingThreadRunning());
  EXPECT_NE(vktest::LogText().find("Ping thread stopped.", before.size()), std::string::npos);
}
