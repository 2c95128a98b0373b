// The registry's address operations: an address change found by MAC, the
// recovery of the last device marked conflicting on an address, devices of
// another type on the same address, and the address look-up of the
// properties pane.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

using vktest::FakeDevice;

namespace {

// A device with several addresses.
class MultiAddressDevice : public FakeDevice {
 public:
  MultiAddressDevice(std::string guid, int32_t type, std::vector<std::string> addresses)
      : FakeDevice(std::move(guid), type), addresses_(std::move(addresses)) {
    SetIPAddress(addresses_.empty() ? std::string() : addresses_.front());
  }
  void GetIPArray(std::vector<std::string>& out) const override { out = addresses_; }

 private:
  std::vector<std::string> addresses_;
};

// Records the main frame's view closing and the address-change message in one
// sequence, so their order shows.
class Sequence {
 public:
  // Locked because the class does not assume that its callers share one thread; Events returns a
  // copy for the same reason.
  void Add(std::string what) {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.push_back(std::move(what));
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
  }
  void Clear() {
    std::lock_guard<std::mutex> guard(mutex_);
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> events_;
};

class ClosingMainFrame : public HeadlessMainFrameOperations {
 public:
  explicit ClosingMainFrame(Sequence& sequence) : sequence_(sequence) {}
  // Only notes the call. The GUID in the entry lets a test tell whose views were closed.
  void CloseDeviceViews(const CVkDevicePtr& device) override { sequence_.Add("close " + device->GetGUID()); }

 private:
  Sequence& sequence_;
};

std::shared_ptr<FakeDevice> Device(const std::string& guid, const std::string& mac, const std::string& ip,
                                   int32_t type = DeviceType::EthernetDorrin) {
  auto d = vktest::MakeDevice(guid, type);
  d->SetMACAddress(mac);
  d->SetIPAddress(ip);
  return d;
}

class IPOperationsTest : public ::testing::Test {
 protected:
  // The members are built in declaration order, so sequence_ exists before the frame and the
  // window callback that write to it. The callback turns two messages into text entries and
  // answers 0 to everything; PayloadAs is tested for null before it is used.
  IPOperationsTest()
      : frame_(sequence_), frameScope_(frame_), mainWnd_([this](platform::Message& m) {
          if (m.msg == vkmsg::UM_DEVICE_IP_CHANGED) {
            if (auto* notice = m.PayloadAs<DeviceIPChangedNotice>())
              sequence_.Add("ip-changed " + notice->device->GetGUID() + " from " + notice->oldIP);
          }
          if (m.msg == vkmsg::UM_DEVICE_DISCONNECT) {
            if (auto* ref = m.PayloadAs<DeviceRef>()) sequence_.Add("disconnect " + ref->device->GetGUID());
          }
          return platform::LRESULT(0);
        }) {
    registry_->SetMainWnd(mainWnd_.GetSafeHwnd());
    SetDeviceUiCalls(&calls_);
  }
  // Withdraws the pointer to calls_ while calls_ still exists, because members are destroyed only
  // after this body has run.
  ~IPOperationsTest() override { SetDeviceUiCalls(nullptr); }

  // Declared first and so destroyed last, after the window, the frame scope and the other members
  // that a test uses along with the registry.
  vktest::RegistryScope scope_;
  CVkDBHarnwell* registry_ = CVkDBHarnwell::GetInstance();
  Sequence sequence_;
  ClosingMainFrame frame_;
  vktest::ScopedMainFrameOperations frameScope_;
  platform::QueueTarget mainWnd_;
  CUiInterfaceCalls calls_;  // the main frame is reached through the UI interfaces' calls
};

}  // namespace

TEST_F(IPOperationsTest, ChangeIPAddressFindsTheLiveDeviceByItsMacIgnoringCase) {
  auto deleted = Device("DEL", "AA-BB-CC-DD-EE-FF", "10.0.0.1");
  // The deleted device has the same MAC and comes first in the list, so a look-up that ignored the
  // deleted mark would return it instead of LIVE.
  deleted->SetDeleted(true);
  auto live = Device("LIVE", "aa-bb-cc-dd-ee-ff", "10.0.0.2");
  auto child = Device("LIVE_1", "", "10.0.0.2");
  child->SetActive(true);
  live->AddChildDevice(child);
  // The empty MAC is the trap for the case that asks for "": two empty strings are equal, yet this
  // device must not be found.
  auto noMac = Device("NOMAC", "", "10.0.0.3");
  for (const auto& d : {deleted, live, noMac}) registry_->AppendDevice(d);

  struct Case {
    const char* mac;
    const char* oldIP;  // null: the device's current address
    std::shared_ptr<FakeDevice> expected;
    const char* reportedOldIP;
  };
  for (const Case& c : {Case{"Aa-Bb-Cc-Dd-Ee-Ff", nullptr, live, "10.0.0.2"},
                        Case{"AA-BB-CC-DD-EE-FF", "192.168.1.9", live, "192.168.1.9"},
                        Case{"", nullptr, nullptr, nullptr}, Case{"00-00-00-00-00-01", nullptr, nullptr, nullptr}}) {
    SCOPED_TRACE(c.mac);
    // Every case starts from the same state, since a successful case before it has changed the
    // address and cleared both the active and the conflict marks.
    live->SetIPAddress("10.0.0.2");
    live->SetActive(true);
    live->SetIPConflict(true);
    child->SetActive(true);
    sequence_.Clear();
    const std::string old = c.oldIP ? c.oldIP : "";
    CVkDevicePtr changed =
        registry_->ChangeIPAddress(c.mac, "10.0.0.20", "255.255.0.0", "10.0.0.254", c.oldIP ? &old : nullptr);
    EXPECT_EQ(changed, c.expected);
    if (!c.expected) {
      EXPECT_TRUE(sequence_.Events().empty());
      EXPECT_EQ(noMac->GetIPAddress(), "10.0.0.3") << "the device without a MAC is not touched";
      EXPECT_EQ(live->GetIPAddress(), "10.0.0.2");
      continue;
    }
    EXPECT_EQ(live->GetIPAddress(), "10.0.0.20");
    EXPECT_EQ(live->GetSubNet(), "255.255.0.0");
    EXPECT_EQ(live->GetGateway(), "10.0.0.254");
    EXPECT_FALSE(live->IsActive());
    EXPECT_FALSE(live->IsIPConflict());
    // The child goes inactive together with its parent, although the change was asked for by the
    // parent's MAC.
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(deleted->GetIPAddress(), "10.0.0.1");
    // The views must close before the address change is announced. The queue is not pumped here,
    // so the notice has to be handled by the time ChangeIPAddress returns.
    EXPECT_EQ(sequence_.Events(),
              (std::vector<std::string>{"close LIVE", std::string("ip-changed LIVE from ") + c.reportedOldIP}));
  }
  EXPECT_NE(vktest::LogText().find("Changing IP address in DB: Mac [AA-BB-CC-DD-EE-FF], New IP [10.0.0.20], New "
                                   "NM[255.255.0.0], New GW[10.0.0.254], old IP [192.168.1.9]."),
            std::string::npos);
  // The other entry point is held to the same rule: an empty MAC returns 0 and leaves NOMAC alone.
  EXPECT_EQ(registry_->OnDeviceIPChanged("", "1.1.1.1", "", ""), 0);
  EXPECT_EQ(noMac->GetIPAddress(), "10.0.0.3");
}

TEST_F(IPOperationsTest, OnlyTheLastConflictingDeviceOnAnAddressIsRecovered) {
  auto a = Device("A", "00-00-00-00-00-0A", "10.1.0.1");
  auto b = Device("B", "00-00-00-00-00-0B", "10.1.0.1");
  auto other = Device("C", "00-00-00-00-00-0C", "10.1.0.2");
  auto deleted = Device("D", "00-00-00-00-00-0D", "10.1.0.1");
  deleted->SetDeleted(true);
  for (const auto& d : {a, b, other, deleted}) {
    d->SetIPConflict(true);
    registry_->AppendDevice(d);
  }
  // Two on the address: neither is recovered.
  registry_->ChangeIPConflictStatus("10.1.0.1");
  EXPECT_TRUE(a->IsIPConflict());
  EXPECT_TRUE(b->IsIPConflict());
  // One moves away: the change clears its own mark and recovers the other.
  EXPECT_EQ(registry_->ChangeIPAddress("00-00-00-00-00-0a", "10.1.0.9", "", "", nullptr), a);
  EXPECT_FALSE(a->IsIPConflict());
  EXPECT_FALSE(b->IsIPConflict());
  EXPECT_TRUE(other->IsIPConflict());
  EXPECT_TRUE(deleted->IsIPConflict());
  EXPECT_NE(vktest::LogText().find("The last device with IP [10.1.0.1] marked as IP conflict, we recover it: Mac "
                                   "[00-00-00-00-00-0B]."),
            std::string::npos);
  // C is on another address, yet the log shows that it was compared before being passed over.
  EXPECT_NE(vktest::LogText().find("Device IP [10.1.0.2], MAC [00-00-00-00-00-0C], IP conflict 16, comparing with IP "
                                   "[10.1.0.1]"),
            std::string::npos);

  registry_->ResetAllIPConflictStatus();
  EXPECT_FALSE(other->IsIPConflict());
  EXPECT_FALSE(deleted->IsIPConflict()) << "the reset treats every listed device";
}

TEST_F(IPOperationsTest, OtherTypeLookupSkipsSameTypeSilentAndDeletedDevices) {
  // The probe's empty first address must match nothing, otherwise E, which has only an empty
  // address, would be returned.
  auto probe = std::make_shared<MultiAddressDevice>("P", DeviceType::EthernetDorrin,
                                                    std::vector<std::string>{"", "10.2.0.1", "10.2.0.2"});
  auto sameType =
      std::make_shared<MultiAddressDevice>("S", DeviceType::EthernetDorrin, std::vector<std::string>{"10.2.0.1"});
  sameType->SetDiscovered(true);
  auto silent = std::make_shared<MultiAddressDevice>("Q", DeviceType::Panel, std::vector<std::string>{"10.2.0.1"});
  auto deleted = std::make_shared<MultiAddressDevice>("D", DeviceType::Panel, std::vector<std::string>{"10.2.0.2"});
  deleted->SetDiscovered(true);
  deleted->SetDeleted(true);
  auto emptyOnly = std::make_shared<MultiAddressDevice>("E", DeviceType::Panel, std::vector<std::string>{""});
  emptyOnly->SetDiscovered(true);
  auto conflicting =
      std::make_shared<MultiAddressDevice>("C", DeviceType::Panel, std::vector<std::string>{"10.9.9.9", "10.2.0.2"});
  // C is never set as discovered: the conflict mark alone is enough to make it count. Its match is
  // on its second address, so the whole list has to be compared.
  conflicting->SetIPConflict(true);
  for (const CVkDevicePtr& d : CVkDeviceList{sameType, silent, deleted, emptyOnly, conflicting})
    registry_->AppendDevice(d);

  EXPECT_EQ(registry_->IsIPConflictWithOtherTypeDevice(probe, DeviceType::EthernetDorrin), conflicting);
  EXPECT_EQ(registry_->IsIPConflictWithOtherTypeDevice(probe, DeviceType::Panel), sameType);
  EXPECT_EQ(registry_->IsIPConflictWithOtherTypeDevice(nullptr, DeviceType::Panel), nullptr);
  auto elsewhere =
      std::make_shared<MultiAddressDevice>("X", DeviceType::EthernetDorrin, std::vector<std::string>{"10.3.0.1"});
  EXPECT_EQ(registry_->IsIPConflictWithOtherTypeDevice(elsewhere, DeviceType::EthernetDorrin), nullptr);
}

TEST_F(IPOperationsTest, FindDeviceByIPAddressLeavesOutTheDeviceItsParentAndChildren) {
  auto deleted = Device("DEL", "", "10.4.0.1");
  deleted->SetDeleted(true);
  auto parent = Device("P", "", "10.4.0.1");
  auto child = Device("P_1", "", "10.4.0.1");
  parent->AddChildDevice(child);
  auto other = Device("O", "", "10.4.0.1");
  // The deleted device goes first and the parent before O, so the expected results also show which
  // of several matches is taken.
  for (const auto& d : {deleted, parent, other}) registry_->AppendDevice(d);

  struct Case {
    const char* ip;
    CVkDevicePtr device;
    CVkDevicePtr expected;
  };
  for (const Case& c :
       {Case{"10.4.0.1", child, other}, Case{"10.4.0.1", parent, other}, Case{"10.4.0.1", nullptr, parent},
        Case{"10.4.0.1", other, parent}, Case{"10.4.0.01", nullptr, nullptr}, Case{"10.4.0.2", nullptr, nullptr}}) {
    SCOPED_TRACE(std::string(c.ip) + " for " + (c.device ? c.device->GetGUID() : "null"));
    EXPECT_EQ(registry_->FindDeviceByIPAddress(c.ip, c.device), c.expected);
  }
}

TEST_F(IPOperationsTest, OnDeviceOfflineMakesTheDeviceInactiveAndTellsTheMainWindow) {
  auto top = Device("T", "", "10.5.0.1");
  auto member = Device("T_M", "", "10.5.0.2");
  top->AddChildDevice(member);
  member->SetActive(true);
  registry_->AppendDevice(top);
  // Only the top device is in the list, so its member has to be found through the children. An
  // unknown GUID also returns 0, so the result does not tell whether a device was found.
  EXPECT_EQ(registry_->OnDeviceOffline("T_M"), 0);
  EXPECT_EQ(registry_->OnDeviceOffline("unknown"), 0);
  EXPECT_FALSE(member->IsActive());
  // The disconnect message is queued, unlike the address change above, and reaches the callback
  // only when the queue is pumped.
  mainWnd_.PumpAll();
  EXPECT_EQ(sequence_.Events(), std::vector<std::string>{"disconnect T_M"});
}
