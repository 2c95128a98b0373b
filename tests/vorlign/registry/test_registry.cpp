// The device registry: discovered devices reach their type's UI interface,
// look-up by identifier, deleted marks and walks, removal while other threads
// still hold a device, and release at exit.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "ScriptedUiServices.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkDeviceType.h"

using vktest::FakeDevice;
using vktest::FakeManager;
using vktest::MakeDevice;

namespace {

// Exercises the one process-wide CVkDBHarnwell with fake devices. Adding goes through the UI
// interface of the device's type, while most tests bypass that and put devices straight into the
// list with AppendDevice. From there the tests compare the raw list, the live list and the two
// look-ups, and then watch what deletion, removal and release leave behind. Because the registry
// outlives each test, a RegistryScope is the first member, built before a test touches the list
// and destroyed last. Weak pointers and disconnect counters show when a device is freed and
// whether it was closed.
class RegistryTest : public ::testing::Test {
 protected:
  vktest::RegistryScope scope_;
  CVkDBHarnwell* registry_ = CVkDBHarnwell::GetInstance();
};

// Null entries become "<null>" instead of being dropped, so a comparison shows their place in the
// list as well as the order of the real devices.
std::vector<std::string> Guids(const CVkDeviceList& devices) {
  std::vector<std::string> ids;
  for (const auto& d : devices) ids.push_back(d ? d->GetGUID() : "<null>");
  return ids;
}

}  // namespace

TEST_F(RegistryTest, AddDeviceReachesItsTypesUIInterfaceWithItsProtocol) {
  FakeManager fake({DeviceType::Frame, DeviceType::EthernetDorrin});
  vktest::ScopedManager managerScope(*fake.manager);
  auto* ui = fake.Ui(DeviceType::EthernetDorrin);
  // With this set, the fake's merge also puts the device into the registry, which the list
  // comparison below depends on.
  ui->appendToRegistry = true;
  ui->addResult = 3;

  auto device = MakeDevice("BOX1", DeviceType::EthernetDorrin);
  auto protocol = std::make_shared<vktest::FakeProtocol>();
  EXPECT_EQ(registry_->AddDevice(device, protocol), 3) << "AddDevice returns the merge's result";

  auto calls = ui->Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, "AddDeviceIntoList");
  EXPECT_EQ(calls[0].device, device);
  EXPECT_EQ(ui->lastProtocol, protocol);
  // The Frame interface is registered too and must stay untouched: the device's type picks one
  // interface, and the others hear nothing.
  EXPECT_TRUE(fake.Ui(DeviceType::Frame)->Calls().empty());
  EXPECT_EQ(registry_->GetDeviceList(), CVkDeviceList{device});

  // A pair is merged by its active member's kind.
  auto member = MakeDevice("BOX2", DeviceType::EthernetDorrin);
  // No interface is registered for HADorrin here, so a call can only arrive by way of the active
  // member's type, EthernetDorrin.
  auto pair = MakeDevice("PAIR", DeviceType::HADorrin);
  pair->activeMember = member;
  ui->addResult = 0;
  EXPECT_EQ(registry_->AddDevice(pair, nullptr), 0);
  // The interface is handed the member itself, not the pair that was passed to AddDevice.
  EXPECT_EQ(ui->Calls().back().device, member);
  EXPECT_EQ(ui->lastProtocol, nullptr);
}

TEST_F(RegistryTest, AddDeviceWithoutAUIInterfaceOrAfterAnExceptionIsZero) {
  FakeManager fake({DeviceType::EthernetDorrin});
  vktest::ScopedManager managerScope(*fake.manager);
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  // Zero has three sources in this test: a type with no interface, a null device, and an interface
  // that throws. It is also a legal merge result, as the test above shows, so callers cannot read
  // it as a failure by itself.
  EXPECT_EQ(registry_->AddDevice(MakeDevice("X", DeviceType::FrameControllerOutputOption), nullptr), 0);
  EXPECT_EQ(registry_->AddDevice(nullptr, nullptr), 0);

  fake.Ui(DeviceType::EthernetDorrin)->throwOnAdd = true;
  // A result other than 0 is scripted so that the 0 expected below can only come from the handling
  // of the exception.
  fake.Ui(DeviceType::EthernetDorrin)->addResult = 5;
  EXPECT_EQ(registry_->AddDevice(MakeDevice("Y", DeviceType::EthernetDorrin), nullptr), 0);
  // The exception does not reach the caller; the log entry naming the method is the trace it
  // leaves.
  EXPECT_NE(vktest::LogText().find("CVkDBHarnwell::AddDevice()"), std::string::npos);
  EXPECT_TRUE(registry_->GetDeviceList().empty());
}

class LookupTest : public RegistryTest {
 protected:
  // The members below are initialised before this body runs, so they can be linked and appended
  // here. Order matters for the two devices called X: the deleted one is appended first and so
  // decides what a look-up of X gives.
  LookupTest() {
    a_->AddChildDevice(b_);
    a_->AddChildDevice(c_);
    c_->SetDeleted(true);
    empty_->AddChildDevice(z_);
    x1_->SetDeleted(true);
    for (const auto& d : {a_, x1_, x2_, t1_, empty_}) registry_->AppendDevice(d);
  }
  std::shared_ptr<FakeDevice> a_ = MakeDevice("A");
  std::shared_ptr<FakeDevice> b_ = MakeDevice("A_B");
  std::shared_ptr<FakeDevice> c_ = MakeDevice("A_C");
  std::shared_ptr<FakeDevice> x1_ = MakeDevice("X");  // deleted, first with this identifier
  std::shared_ptr<FakeDevice> x2_ = MakeDevice("X");
  std::shared_ptr<FakeDevice> t1_ = MakeDevice("T_1");
  std::shared_ptr<FakeDevice> empty_ = MakeDevice("");
  std::shared_ptr<FakeDevice> z_ = MakeDevice("_Z");
};

// GetDevice takes the text before the underscore as the top-level device and looks for the whole
// identifier among its children. A_B therefore goes through A to b_, and _Z goes through the
// device with the empty identifier. T_1 is listed at the top level but gives null, since no T
// exists. Case counts, and a deleted child such as A_C is not returned.
TEST_F(LookupTest, GetDeviceResolvesTopLevelAndChildIdentifiers) {
  struct Case {
    const char* id;
    CVkDevicePtr expected;
  };
  for (const Case& c : {Case{"A", a_}, Case{"A_B", b_}, Case{"A_C", nullptr}, Case{"A_Q", nullptr}, Case{"a", nullptr},
                        Case{"a_B", nullptr}, Case{"X", nullptr}, Case{"B", nullptr}, Case{"T_1", nullptr},
                        Case{"_Z", z_}, Case{"A_", nullptr}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(registry_->GetDevice(c.id), c.expected);
  }
}

// Here the whole identifier is compared with top-level devices only, without splitting. That is
// why T_1 is found although GetDevice gives null for it, and A_B is not.
TEST_F(LookupTest, GetDirectDevIDStopsAtTheFirstEqualIdentifier) {
  EXPECT_EQ(registry_->GetDirectDevID("A"), a_);
  EXPECT_EQ(registry_->GetDirectDevID("X"), nullptr) << "the first X is deleted; the second is not looked at";
  EXPECT_EQ(registry_->GetDirectDevID("A_B"), nullptr) << "children are not top-level";
  EXPECT_EQ(registry_->GetDirectDevID("T_1"), t1_);
  EXPECT_EQ(registry_->GetDirectDevID(""), empty_);
}

TEST_F(RegistryTest, DeletedDevicesStayListedButWalksSkipThem) {
  std::vector<CVkDevicePtr> deleted;
  // Collects the devices named by UM_DEVICE_DELETED, ignoring other messages and payloads of
  // another type.
  platform::QueueTarget mainWnd([&](platform::Message& m) {
    if (auto* ref = m.PayloadAs<DeviceRef>(); ref && m.msg == vkmsg::UM_DEVICE_DELETED) deleted.push_back(ref->device);
    return platform::LRESULT(0);
  });
  registry_->SetMainWnd(mainWnd.GetSafeHwnd());
  auto a = MakeDevice("A");
  auto b = MakeDevice("B");
  auto child = MakeDevice("B_1");
  b->AddChildDevice(child);
  registry_->AppendDevice(a);
  registry_->AppendDevice(nullptr);  // null entries are skipped by every walk
  registry_->AppendDevice(b);

  EXPECT_TRUE(registry_->DeleteDevice(b));
  EXPECT_FALSE(registry_->DeleteDevice(nullptr));
  EXPECT_TRUE(b->IsDeleted());
  // Deleting a parent marks its children as well, so someone holding only the child can see it
  // too.
  EXPECT_TRUE(child->IsDeleted());
  EXPECT_EQ(Guids(registry_->GetDeviceList()), (std::vector<std::string>{"A", "<null>", "B"}));
  // The live list leaves out null entries as well as deleted devices, whereas GetDeviceList
  // returns both in place.
  EXPECT_EQ(Guids(registry_->GetLiveDeviceList()), std::vector<std::string>{"A"});
  EXPECT_EQ(registry_->GetDevice("B"), nullptr);
  EXPECT_EQ(registry_->GetDevice("B_1"), nullptr);
  // The notice is queued, so nothing has been collected until the queue is pumped. Only b is
  // reported, although its child was marked with it.
  mainWnd.PumpAll();
  EXPECT_EQ(deleted, CVkDeviceList{b});

  // Alarm counts, disconnection and release still treat deleted devices.
  b->AddAlarmCount(2);
  a->AddAlarmCount(1);
  registry_->ClearDeviceAlarmCount();
  EXPECT_EQ(a->GetAlarmCount(), 0);
  EXPECT_EQ(b->GetAlarmCount(), 0);
  // Devices must be active here because DisconnectAllDevices passes over inactive ones; the
  // deleted mark on b does not exempt it.
  a->SetActive(true);
  b->SetActive(true);
  child->SetActive(false);
  registry_->DisconnectAllDevices();
  EXPECT_EQ(a->disconnects, 1);
  EXPECT_EQ(b->disconnects, 1);
}

TEST_F(RegistryTest, DisconnectAllDevicesLeavesInactiveOnes) {
  auto active = MakeDevice("A");
  active->SetActive(true);
  auto inactive = MakeDevice("B");
  registry_->AppendDevice(active);
  registry_->AppendDevice(inactive);
  registry_->DisconnectAllDevices();
  EXPECT_EQ(active->disconnects, 1);
  EXPECT_EQ(inactive->disconnects, 0);
}

// Release is broader than DisconnectAllDevices: the device marked deleted was never set active,
// yet it is disconnected once.
TEST_F(RegistryTest, ReleaseDisconnectsEveryDeviceAndEmptiesTheList) {
  auto active = MakeDevice("A");
  active->SetActive(true);
  auto deleted = MakeDevice("B");
  deleted->SetDeleted(true);
  std::weak_ptr<CVkDevice> weakActive = active;
  registry_->AppendDevice(active);
  registry_->AppendDevice(deleted);
  registry_->AppendDevice(nullptr);
  // Dropping the test's own pointer leaves the registry as the last owner, so the expired weak
  // pointer below proves that Release let go.
  active.reset();
  registry_->Release();
  EXPECT_TRUE(registry_->GetDeviceList().empty());
  EXPECT_TRUE(weakActive.expired());
  EXPECT_EQ(deleted->disconnects, 1);
  registry_->Release();  // a second release finds nothing
}

TEST_F(RegistryTest, RemoveDeviceTakesItOutAndItLivesUntilItsLastHolderLetsGo) {
  auto a = MakeDevice("A");
  auto b = MakeDevice("B");
  auto c = MakeDevice("C");
  auto child = MakeDevice("B_1");
  b->AddChildDevice(child);
  for (const auto& d : {a, b, c}) registry_->AppendDevice(d);

  std::weak_ptr<CVkDevice> weakB = b;
  CVkDevicePtr held = b;  // a walk's copy or a queued message
  // From here the registry and held are the only owners, which makes the later checks depend on
  // RemoveDevice and held.reset() alone.
  b.reset();
  EXPECT_TRUE(registry_->RemoveDevice(held));
  EXPECT_EQ(Guids(registry_->GetDeviceList()), (std::vector<std::string>{"A", "C"})) << "order kept";
  EXPECT_TRUE(held->IsDeleted()) << "holders skip it";
  // Removal disconnects the device even though it was never active. The cast is needed because the
  // counter belongs to the fake, not to CVkDevice.
  EXPECT_EQ(std::static_pointer_cast<FakeDevice>(held)->disconnects, 1);
  EXPECT_FALSE(weakB.expired());
  EXPECT_EQ(held->GetGUID(), "B") << "still a whole object";
  held.reset();
  EXPECT_TRUE(weakB.expired());
  EXPECT_EQ(child->disconnects, 1) << "its children go with it";

  // A child is taken out of its parent.
  auto parent = MakeDevice("P");
  auto son = MakeDevice("P_1");
  parent->AddChildDevice(son);
  registry_->AppendDevice(parent);
  // A child is not in the top-level list, so removal goes through its parent instead. Its parent
  // pointer is cleared too, and the list of top-level devices stays as it was.
  EXPECT_TRUE(registry_->RemoveDevice(son));
  EXPECT_EQ(parent->GetChildCount(), 0);
  EXPECT_EQ(son->GetParent(), nullptr);
  EXPECT_EQ(registry_->GetDevice("P_1"), nullptr);
  EXPECT_EQ(Guids(registry_->GetDeviceList()), (std::vector<std::string>{"A", "C", "P"}));
  EXPECT_FALSE(registry_->RemoveDevice(nullptr));
}

// Another thread walks its copy of the list while this one removes every
// device: the walker reads whole objects, and each device is freed once the
// walker lets go.
TEST_F(RegistryTest, RemovingADeviceThatAnotherThreadsWalkHoldsIsSafe) {
  std::vector<std::weak_ptr<CVkDevice>> weak;
  for (int i = 0; i < 8; ++i) {
    auto d = MakeDevice("D" + std::to_string(i));
    d->SetAlias(std::string(64, static_cast<char>('a' + i)));  // on the heap
    d->AddChildDevice(MakeDevice(d->GetGUID() + "_1"));
    weak.push_back(d);
    registry_->AppendDevice(d);
  }

  // The two promises fix the order: the walker copies the list, then this thread removes every
  // device, then the walker reads. Without them the copy could be taken after the removals and
  // hold nothing.
  std::promise<void> copied, removed;
  std::future<void> removedFuture = removed.get_future();
  std::atomic<int> skipped{0};
  std::atomic<size_t> aliasBytes{0};
  std::thread walker([&] {
    CVkDeviceList walk = registry_->GetLiveDeviceList();
    copied.set_value();
    removedFuture.wait();
    for (const auto& d : walk) {
      if (d->IsDeleted()) ++skipped;
      aliasBytes += d->GetAlias().size();
      CVkDeviceList children;
      d->GetChildren(children);
      for (const auto& c : children) aliasBytes += c->GetGUID().size();
    }
  });
  copied.get_future().wait();
  // The loop depends on GetDeviceList handing out a copy, since each RemoveDevice changes the
  // registry's list while the loop runs.
  for (const auto& d : registry_->GetDeviceList()) EXPECT_TRUE(registry_->RemoveDevice(d));
  EXPECT_TRUE(registry_->GetDeviceList().empty());
  // This has to be checked before removed is set, because after that the walker may finish and
  // free the devices at any moment.
  for (const auto& w : weak) EXPECT_FALSE(w.expired()) << "the walk still holds it";
  removed.set_value();
  walker.join();
  EXPECT_EQ(skipped, 8) << "the walk sees them marked";
  // Eight aliases of 64 characters give 512, and eight child identifiers such as D0_1 with 4
  // characters give 32, so 544 in all.
  EXPECT_EQ(aliasBytes, 8u * 64u + 8u * 4u);
  for (const auto& w : weak) EXPECT_TRUE(w.expired());
}

// Appends, removals, deletions and walks on several threads at once.
TEST_F(RegistryTest, ConcurrentChangesAndWalks) {
  constexpr int kRounds = 300;
  std::atomic<bool> stop{false};
  std::vector<std::thread> walkers;
  for (int w = 0; w < 3; ++w) {
    walkers.emplace_back([&] {
      while (!stop) {
        // A device may be deleted or removed between the copy and the look-up, so a null answer is
        // legitimate and the results are not compared.
        for (const auto& d : registry_->GetLiveDeviceList()) {
          (void)d->GetAlias();
          (void)registry_->GetDevice(d->GetGUID() + "_1");
        }
      }
    });
  }
  std::thread changer([&] {
    for (int i = 0; i < kRounds; ++i) {
      auto d = MakeDevice("R" + std::to_string(i));
      d->SetAlias(std::string(40, 'x'));
      d->AddChildDevice(MakeDevice(d->GetGUID() + "_1"));
      registry_->AppendDevice(d);
      if (i % 3 == 0) registry_->DeleteDevice(d);
      if (i % 2 == 0) registry_->RemoveDevice(d);
    }
  });
  // The changer is joined before stop is set, so the walkers keep reading until the last change is
  // done.
  changer.join();
  stop = true;
  for (auto& t : walkers) t.join();
  // The 150 even rounds remove their device and the 150 odd ones leave it. DeleteDevice only
  // marks: round 3 stays listed as deleted, while round 6 is marked and then removed.
  EXPECT_EQ(registry_->GetDeviceList().size(), static_cast<size_t>(kRounds / 2));
}

TEST_F(RegistryTest, AppendDeviceKeepsTheOrderOfArrival) {
  for (const char* id : {"C", "A", "B"}) EXPECT_EQ(registry_->AppendDevice(MakeDevice(id)), 0);
  EXPECT_EQ(Guids(registry_->GetDeviceList()), (std::vector<std::string>{"C", "A", "B"}));
  // The lock is re-entrant: a caller holding it can still use the registry.
  registry_->Lock();
  EXPECT_EQ(registry_->GetDevice("A")->GetGUID(), "A");
  registry_->Unlock();
}
