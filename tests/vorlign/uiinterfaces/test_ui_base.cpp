// What the UI-interface base gives every device kind: address order, image
// matching, IP-conflict marks, property colours, the default ping failure and
// the name-conflict check.
#include <gtest/gtest.h>

#include "FakeUIInterface.h"
#include "ScriptedUiServices.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkDeviceType.h"

using vktest::FakeUIInterface;
using vktest::MakeDevice;

TEST(VkDeviceUIInterface, CompareIPStringIsNumeric) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  for (Case c : {Case{"10.0.0.2", "10.0.0.10", -1}, Case{"192.168.1.1", "10.0.0.1", 1}, Case{"10.0.0.1", "10.0.0.1", 0},
                 Case{"10.0.1.0", "10.0.0.255", 1}, Case{nullptr, "10.0.0.1", 255}, Case{"10.0.0.1", nullptr, 255}}) {
    // Constructing a std::string from a null pointer is undefined, so the null cases are spelled
    // out before the trace text is built.
    SCOPED_TRACE(std::string(c.a ? c.a : "null") + " vs " + (c.b ? c.b : "null"));
    EXPECT_EQ(FakeUIInterface::CompareIPString(c.a, c.b), c.expected);
  }
}

// Type 50 is turned into 49 before the comparison, so a device of type 50 matches image 49 and no
// longer matches 50 itself. Type 52 is compared as it stands. A null device matches nothing, not
// even image 0.
TEST(VkDeviceUIInterface, ImageTypeMatchCountsEntityType50As49) {
  auto d = MakeDevice("D");
  d->subInfoType = 50;
  EXPECT_TRUE(FakeUIInterface::IsMatchedImageType(d, 49));
  EXPECT_FALSE(FakeUIInterface::IsMatchedImageType(d, 50));
  d->subInfoType = 52;
  EXPECT_TRUE(FakeUIInterface::IsMatchedImageType(d, 52));
  EXPECT_FALSE(FakeUIInterface::IsMatchedImageType(nullptr, 0));
}

// A candidate has the requested type, is not deleted, and is either discovered or already marked
// as conflicting. Each device here isolates one of these conditions; the deleted one is also
// discovered, which shows that deletion outweighs discovery.
TEST(VkDeviceUIInterface, IPConflictCandidates) {
  auto discovered = MakeDevice("A", DeviceType::EthernetDorrin);
  discovered->SetDiscovered(true);
  auto conflicting = MakeDevice("B", DeviceType::EthernetDorrin);
  conflicting->SetIPConflict(true);
  auto neither = MakeDevice("C", DeviceType::EthernetDorrin);
  auto deleted = MakeDevice("D", DeviceType::EthernetDorrin);
  deleted->SetDiscovered(true);
  deleted->SetDeleted(true);
  EXPECT_TRUE(FakeUIInterface::IsIPConflictCandidate(discovered, DeviceType::EthernetDorrin));
  EXPECT_TRUE(FakeUIInterface::IsIPConflictCandidate(conflicting, DeviceType::EthernetDorrin));
  EXPECT_FALSE(FakeUIInterface::IsIPConflictCandidate(discovered, DeviceType::EthernetPalvey));
  EXPECT_FALSE(FakeUIInterface::IsIPConflictCandidate(neither, DeviceType::EthernetDorrin));
  EXPECT_FALSE(FakeUIInterface::IsIPConflictCandidate(deleted, DeviceType::EthernetDorrin));
  EXPECT_FALSE(FakeUIInterface::IsIPConflictCandidate(nullptr, DeviceType::EthernetDorrin));
}

TEST(VkDeviceUIInterface, PropertyItemColors) {
  VK_DEV_PROPERTY_ITEM readOnly;
  readOnly.readOnly = 1;
  // The function changes the item in place and returns a reference to that same item, so comparing
  // addresses rules out a copy.
  EXPECT_EQ(&FakeUIInterface::FinishPropertyItemColors(readOnly), &readOnly);
  EXPECT_EQ(readOnly.backColor, 0xE6E6E6u);
  EXPECT_EQ(readOnly.textColor, 0u);

  VK_DEV_PROPERTY_ITEM editable;
  // A colour set beforehand does not survive: the finish overwrites it with white for an editable
  // item, as it uses grey for a read-only one.
  editable.backColor = 0x123456;
  FakeUIInterface::FinishPropertyItemColors(editable);
  EXPECT_EQ(editable.backColor, 0xFFFFFFu);
  EXPECT_EQ(editable.textColor, 0u);

  VK_DEV_PROPERTY_GROUP group;
  EXPECT_EQ(group.AddItem(VK_DEV_PROPERTY_ITEM())->textColor, 0xFFFFFFu) << "white text without the finish";
}

TEST(VkDeviceUIInterface, BaseDefaults) {
  FakeUIInterface ui;
  auto d = MakeDevice("D");
  // The answers are read through the base type. CanRefreshView is true here, whereas the manager
  // answers false for a device that no object serves, so the two defaults must not be merged.
  CVkDeviceUIInterface& base = ui;
  EXPECT_EQ(base.GetPortConfigErrorAlarmMsg(d), "");
  EXPECT_FALSE(base.IsConfigCommandEnabled(d));
  EXPECT_TRUE(base.CanRefreshView(d));
  EXPECT_TRUE(base.CheckForChangedConfiguration(d));
}

class PingFailTest : public ::testing::Test {
 protected:
  // With this flag set, DoPingFail on the fake has the base's effects on the device, the log and
  // the message queue, which these tests check.
  PingFailTest() : scope_(frame_.GetSafeHwnd()) { ui_.useDefaultPingFail = true; }

  // The devices of the UM_DEVICE_DISCONNECT messages posted so far.
  std::vector<CVkDevicePtr> Disconnects() {
    // The disconnect message is posted, not sent, so it reaches the handler when the queue is
    // pumped. The list is not cleared, so a second call would return the earlier devices again.
    frame_.PumpAll();
    return seen_;
  }

  // Declaration order matters: the handler of frame_ appends to seen_, and scope_ takes the window
  // handle of frame_. Members are built top down and destroyed bottom up, so each one outlives its
  // users.
  std::vector<CVkDevicePtr> seen_;
  platform::QueueTarget frame_{[this](platform::Message& m) {
    auto* ref = m.PayloadAs<DeviceRef>();
    if (m.msg == vkmsg::UM_DEVICE_DISCONNECT && ref) seen_.push_back(ref->device);
    return platform::LRESULT(0);
  }};
  vktest::MainFrameScope scope_;
  FakeUIInterface ui_;
};

// Going offline takes several effects together: one disconnect call, both the active and
// discovered flags cleared, one posted message that carries the device, and two log entries.
TEST_F(PingFailTest, ActiveDeviceGoesOffline) {
  auto d = MakeDevice("D");
  d->SetIPAddress("10.1.2.3");
  d->SetActive(true);
  d->SetDiscovered(true);
  ui_.DoPingFail(d);
  EXPECT_EQ(d->disconnects, 1);
  EXPECT_FALSE(d->IsActive());
  EXPECT_FALSE(d->IsDiscovered());
  auto posted = Disconnects();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0], d);
  std::string log = vktest::LogText();
  EXPECT_NE(log.find("Ping IP: 10.1.2.3 failed."), std::string::npos);
  EXPECT_NE(log.find("Device 10.1.2.3 is offline."), std::string::npos);
}

// The device is not set active, so the failure is logged but the offline branch is skipped: no
// disconnect, no message and no "is offline" entry.
TEST_F(PingFailTest, InactiveDeviceOnlyLogsThePing) {
  auto d = MakeDevice("D");
  d->SetIPAddress("10.1.2.4");
  ui_.DoPingFail(d);
  EXPECT_EQ(d->disconnects, 0);
  EXPECT_TRUE(Disconnects().empty());
  std::string log = vktest::LogText();
  EXPECT_NE(log.find("Ping IP: 10.1.2.4 failed."), std::string::npos);
  EXPECT_EQ(log.find("Device 10.1.2.4 is offline."), std::string::npos);
}

TEST_F(PingFailTest, NothingWithoutAMainFrame) {
  // This undoes the handle that scope_ installed. Without a main frame the default returns before
  // it logs or touches the device, so even an active device stays active. The null device must
  // also pass without a crash.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  auto d = MakeDevice("D");
  d->SetIPAddress("10.1.2.5");
  d->SetActive(true);
  ui_.DoPingFail(d);
  ui_.DoPingFail(nullptr);
  EXPECT_TRUE(d->IsActive());
  EXPECT_EQ(d->disconnects, 0);
  EXPECT_EQ(vktest::LogText().find("Ping IP: 10.1.2.5"), std::string::npos);
}

// Each call marks the first device as conflicting and posts it, though it was never discovered.
// The second device is marked and posted only if it is discovered.
TEST(VkDeviceUIInterface, NotifyIPConflictMarksAndPosts) {
  std::vector<CVkDevicePtr> posted;
  platform::QueueTarget frame([&](platform::Message& m) {
    if (auto* ref = m.PayloadAs<DeviceRef>(); ref && m.msg == vkmsg::UM_IP_CONFLICT_FOUND)
      posted.push_back(ref->device);
    return platform::LRESULT(0);
  });
  auto first = MakeDevice("A");
  first->SetActive(true);
  auto discovered = MakeDevice("B");
  discovered->SetDiscovered(true);
  auto undiscovered = MakeDevice("C");

  FakeUIInterface::NotifyIPConflict(frame.GetSafeHwnd(), first, discovered);
  // By now the first device is inactive and already marked, yet it is posted again, because
  // repeats are not filtered. The two calls therefore post first and discovered, then first alone:
  // three messages.
  FakeUIInterface::NotifyIPConflict(frame.GetSafeHwnd(), first, undiscovered);
  frame.PumpAll();
  EXPECT_TRUE(first->IsIPConflict());
  EXPECT_FALSE(first->IsActive());
  EXPECT_TRUE(discovered->IsIPConflict());
  EXPECT_FALSE(undiscovered->IsIPConflict());
  EXPECT_EQ(posted, (std::vector<CVkDevicePtr>{first, discovered, first}));
}

class NameConflictTest : public ::testing::Test {
 protected:
  NameConflictTest() {
    // The constructor body runs after all members are initialised, so the devices exist here
    // although they are declared below the registry. The event device is not appended, since it
    // serves only as the subject of the report.
    registry_->AppendDevice(edited_);
    registry_->AppendDevice(other_);
    registry_->AppendDevice(deleted_);
    edited_->SetAlias("Studio A");
    other_->SetAlias("Studio B");
    deleted_->SetAlias("Studio C");
    deleted_->SetDeleted(true);
  }

  // Each scope object follows the object it installs, so on destruction the scope ends before its
  // target goes away. Keep that order when adding members.
  vktest::RegistryScope registryScope_;
  CVkDBHarnwell* registry_ = CVkDBHarnwell::GetInstance();
  platform::QueueTarget frame_;
  vktest::MainFrameScope frameScope_{frame_.GetSafeHwnd()};
  vktest::ScriptedUiServices ui_;
  vktest::ScopedUiServices uiScope_{ui_};
  vktest::RecordingMainFrame mainFrame_;
  vktest::ScopedMainFrameOperations mainFrameScope_{mainFrame_};
  std::shared_ptr<vktest::FakeDevice> edited_ = MakeDevice("A");
  std::shared_ptr<vktest::FakeDevice> other_ = MakeDevice("B");
  std::shared_ptr<vktest::FakeDevice> deleted_ = MakeDevice("C");
  std::shared_ptr<vktest::FakeDevice> event_ = MakeDevice("E");
};

TEST_F(NameConflictTest, NamesThatDoNotConflictPassWithoutAPrompt) {
  // Four ways to avoid a conflict: the edited device's own name, the name of a deleted device,
  // another device's name in different case, and a name nobody has. The match is therefore
  // case-sensitive.
  for (const char* name : {"Studio A", "Studio C", "studio b", "Studio D"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(FakeUIInterface::CheckNameConflict(name, edited_, event_));
  }
  EXPECT_TRUE(ui_.Boxes().empty());
  EXPECT_TRUE(mainFrame_.Conflicts().empty());
}

TEST_F(NameConflictTest, ConflictAsksAndNoRefuses) {
  ui_.QueueAnswer(IDNO);
  EXPECT_FALSE(FakeUIInterface::CheckNameConflict("Studio B", edited_, event_));
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, "Name conflict detected. Proceed?");
  // The low four bits of a message box type hold the button set; the mask drops the icon and
  // default-button bits, which may vary.
  EXPECT_EQ(ui_.Boxes()[0].type & 0xF, MB_YESNO);
  EXPECT_TRUE(mainFrame_.Conflicts().empty());
}

// An accepted conflict goes to the main frame with the event device, not the edited one. The alias
// stays as it was, so renaming is left to the caller.
TEST_F(NameConflictTest, ConflictAcceptedIsReportedForTheEventDevice) {
  ui_.QueueAnswer(IDYES);
  EXPECT_TRUE(FakeUIInterface::CheckNameConflict("Studio B", edited_, event_));
  auto conflicts = mainFrame_.Conflicts();
  ASSERT_EQ(conflicts.size(), 1u);
  EXPECT_EQ(conflicts[0].device, event_);
  EXPECT_EQ(conflicts[0].name, "Studio B");
  EXPECT_EQ(edited_->GetAlias(), "Studio A") << "the check does not rename";
}

TEST_F(NameConflictTest, NoMainFrameRefuses) {
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  // Nobody uses "Studio D" and it passes when a main frame exists, so the refusal here comes from
  // the missing frame alone.
  EXPECT_FALSE(FakeUIInterface::CheckNameConflict("Studio D", edited_, event_));
}
