/*
 * Checks the base device class: its status flags, the parent and child tree, alarm counts that
 * climb that tree, the description pane, and the download records. Flag and tree tests work on
 * SmallTree, where the root holds a controller and a sibling, the controller holds a container,
 * and the container holds a card. Pane and download tests install FakeDeviceServices for their
 * scope before they touch a device, then read back what was loaded, posted or shown. Devices are
 * held by shared_ptr, because parent links and queued messages depend on that ownership. Several
 * tests run a second thread against the same device to check its locking.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>
#include <thread>

#include "FakeDeviceServices.h"
#include "ScriptedUiServices.h"
#include "TestDevices.h"
#include "vkshared/messages.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDevice.h"

using vktest::FakeDeviceServices;
using vktest::ScopedDeviceServices;
using vktest::SmallTree;
using vktest::TestDevice;

TEST(VkDevice, NewDeviceDefaults) {
  auto d = std::make_shared<CVkDevice>();
  // 0xC0 is 0x40 plus 0x80: a new device starts with its properties and its IP address expanded,
  // as the flag table further down shows.
  EXPECT_EQ(d->GetStatusFlags(), 0xC0u);
  EXPECT_EQ(d->GetDHCP(), "Off");
  EXPECT_EQ(d->GetDeviceType(), 0);
  EXPECT_EQ(d->GetChildCount(), 0);
  EXPECT_EQ(d->GetAlarmCount(), 0);
  EXPECT_EQ(CVkDevice::GetTypeName(d->GetDeviceType()), "");
  EXPECT_FALSE(d->IsAutoRestore());
  EXPECT_EQ(d->GetDeviceIndex(), 0);
  // A device without a partner is its own active member and its own main device, and it has no
  // standby member.
  EXPECT_EQ(d->GetActiveMember(), d);
  EXPECT_EQ(d->GetMainDevice(), d);
  EXPECT_EQ(d->GetStandbyMember(), nullptr);
  EXPECT_EQ(d->CheckActive(), 1);
  EXPECT_EQ(d->Connect(), 0);
  EXPECT_EQ(d->GetConnectionDescription(), "");
  EXPECT_EQ(d->GetCommunication(), nullptr);
  // The vector starts with two stale entries to show that GetIPArray replaces the contents instead
  // of appending to them.
  std::vector<std::string> ips{"x", "y"};
  d->SetIPAddress("10.0.0.5");
  d->GetIPArray(ips);
  EXPECT_EQ(ips, std::vector<std::string>{"10.0.0.5"});
  // The base class has no serial number of its own and answers with the GUID. Download records
  // rely on this identity.
  d->SetGUID("G1");
  EXPECT_EQ(d->GetSerialNumber(), "G1");
  EXPECT_EQ(d->SetDeviceType(DeviceType::Drelm), 1);
  EXPECT_EQ(d->GetDeviceType(), 38);
}

TEST(VkDevice, TypeNames) {
  // Codes 9 and 18 share one name. Codes without a name, including negative ones and ones far past
  // the last entry, must give an empty string.
  const std::pair<int32_t, const char*> cases[] = {{1, "Frame"},
                                                   {38, "Drelm"},
                                                   {42, "Saltor1500"},
                                                   {9, "FrameController"},
                                                   {18, "FrameController"},
                                                   {40, "SystemController"},
                                                   {0, ""},
                                                   {43, ""},
                                                   {-1, ""},
                                                   {1000, ""}};
  for (const auto& [code, name] : cases) EXPECT_EQ(CVkDevice::GetTypeName(code), name) << code;
}

TEST(VkDevice, FlagSettersSetAndClearTheirBit) {
  // Pairs one bit of the status word with the setter and getter that own it, held as member
  // pointers so that one loop can check them all.
  struct Case {
    uint32_t bit;
    int64_t (CVkDevice::*set)(bool);
    bool (CVkDevice::*is)() const;
  };
  const Case cases[] = {
      {0x002, &CVkDevice::SetOpened, &CVkDevice::IsOpened},
      {0x004, &CVkDevice::SetBlocked, &CVkDevice::IsBlocked},
      {0x008, &CVkDevice::SetDiscovered, &CVkDevice::IsDiscovered},
      {0x020, &CVkDevice::SetDeleted, &CVkDevice::IsDeleted},
      {0x040, &CVkDevice::SetPropertiesExpanded, &CVkDevice::IsPropertiesExpanded},
      {0x080, &CVkDevice::SetIPAddressExpanded, &CVkDevice::IsIPAddressExpanded},
      {0x100, &CVkDevice::SetFromOtherSubnet, &CVkDevice::IsFromOtherSubnet},
      {0x200, &CVkDevice::SetRefreshPending, &CVkDevice::IsRefreshPending},
      {0x400, &CVkDevice::SetDisconnected, &CVkDevice::IsDisconnected},
  };
  for (const auto& c : cases) {
    auto d = std::make_shared<CVkDevice>();
    // A new device starts at 0xC0, so the word is cleared first. The setters return the whole
    // resulting word, which then equals the tested bit alone: SetOpened(true) gives 0x002, and
    // SetOpened(false) gives 0.
    d->SetStatusFlags(0);
    EXPECT_EQ((*d.*c.set)(true), c.bit) << std::hex << c.bit;
    EXPECT_TRUE((*d.*c.is)());
    EXPECT_EQ((*d.*c.set)(false), 0) << std::hex << c.bit;
    EXPECT_FALSE((*d.*c.is)());
  }
  auto d = std::make_shared<CVkDevice>();
  EXPECT_EQ(d->SetStatusFlags(0x7), 0xC0u) << "returns the old word";
  EXPECT_EQ(d->GetStatusFlags(), 0x7u);
}

TEST(VkDevice, BlockedAndDeletedOverASmallTree) {
  SmallTree t;
  // Blocking goes down from the controller to its container and card, but neither up to the root
  // nor across to the sibling.
  t.controller->SetBlocked(true);
  EXPECT_FALSE(t.root->IsBlocked());
  EXPECT_TRUE(t.controller->IsBlocked());
  EXPECT_TRUE(t.container->IsBlocked());
  EXPECT_TRUE(t.card->IsBlocked());
  EXPECT_FALSE(t.sibling->IsBlocked());
  // Clearing goes down as well. The root was not blocked itself, yet the call still has to reach
  // the blocked devices below it.
  t.root->SetBlocked(false);
  for (const auto& d : t.All()) EXPECT_FALSE(d->IsBlocked());

  // Deleted is not symmetric like blocked: setting it marks the whole tree, while clearing it
  // changes the one device and leaves its children marked.
  t.root->SetDeleted(true);
  for (const auto& d : t.All()) EXPECT_TRUE(d->IsDeleted());
  t.root->SetDeleted(false);
  EXPECT_FALSE(t.root->IsDeleted()) << "clearing touches the device itself only";
  EXPECT_TRUE(t.controller->IsDeleted());
  EXPECT_TRUE(t.card->IsDeleted());
}

TEST(VkDevice, SetActiveCascadesOnlyWhenGoingInactive) {
  SmallTree t;
  for (const auto& d : t.All()) d->SetActive(true);
  // Sets a flag that activation would normally clear, to show that SetActive(true) on a device
  // that is already active changes nothing.
  t.root->SetDisconnected(true);
  t.root->SetActive(true);
  EXPECT_TRUE(t.root->IsDisconnected()) << "an active device keeps its flags";

  t.root->SetActive(false);
  for (const auto& d : t.All()) EXPECT_FALSE(d->IsActive());

  // The card is inactive by now, so this activation is a real change and has to drop the
  // disconnected flag.
  t.card->SetDisconnected(true);
  // The return value is the status word after the change, with active set and disconnected already
  // cleared.
  int64_t word = t.card->SetActive(true);
  EXPECT_TRUE(t.card->IsActive());
  EXPECT_FALSE(t.card->IsDisconnected()) << "activating clears the disconnected flag";
  EXPECT_EQ(word, t.card->GetStatusFlags());
  t.root->SetActive(true);
  EXPECT_FALSE(t.controller->IsActive()) << "activating does not touch the children";
}

TEST(VkDevice, IPConflictMakesInactiveAndUndiscovered) {
  auto d = std::make_shared<CVkDevice>();
  d->SetActive(true);
  d->SetDiscovered(true);
  // Raising a conflict also takes away the active and discovered flags, so code that sets this
  // flag must not expect either to survive.
  d->SetIPConflict(true);
  EXPECT_TRUE(d->IsIPConflict());
  EXPECT_FALSE(d->IsActive());
  EXPECT_FALSE(d->IsDiscovered());
  // Discovered can be set again while the conflict stands. Ending the conflict then leaves it as
  // it is, so only raising a conflict touches the other flags.
  d->SetDiscovered(true);
  d->SetIPConflict(false);
  EXPECT_FALSE(d->IsIPConflict());
  EXPECT_TRUE(d->IsDiscovered());
}

// Alarm counts climb from child to parent, while these calls go from parent to child. Keeping the
// parent's lock during the descent could deadlock against a thread that is climbing, so the child
// must be entered with that lock released.
TEST(VkDevice, RecursionNeverHoldsTheParentsLock) {
  SmallTree t;
  for (const auto& d : t.All()) {
    d->SetActive(true);
    // Switches on the check in the test device. Any descent that enters it under its parent's lock
    // then leaves parentLockHeld set.
    d->checkParentLock = true;
  }
  t.root->SetActive(false);
  t.root->SetIPConflict(true);
  EXPECT_EQ(t.root->FindChildByGUID("R_1"), t.sibling);
  // The qualified call runs the base version of GetGUID directly, without virtual dispatch into
  // the test device.
  for (const auto& d : t.All()) EXPECT_FALSE(d->parentLockHeld.load()) << d->CVkDevice::GetGUID();
}

TEST(VkDevice, AutoRestorePassesDown) {
  SmallTree t;
  // Auto restore reaches every device below the controller and leaves the root alone.
  t.controller->SetAutoRestore(true);
  EXPECT_FALSE(t.root->IsAutoRestore());
  EXPECT_TRUE(t.controller->IsAutoRestore());
  EXPECT_TRUE(t.card->IsAutoRestore());
}

TEST(VkDevice, ChildrenAddRemoveReplace) {
  auto parent = std::make_shared<TestDevice>("P");
  // A null child is refused with E_FAIL and leaves the list as it was.
  EXPECT_EQ(parent->AddChildDevice(nullptr), E_FAIL);
  EXPECT_EQ(parent->GetChildCount(), 0);

  auto a = std::make_shared<TestDevice>("P_a");
  auto b = std::make_shared<TestDevice>("P_b");
  ASSERT_EQ(parent->AddChildDevice(a), S_OK);
  ASSERT_EQ(parent->AddChildDevice(b), S_OK);
  EXPECT_EQ(a->GetParent(), parent);
  EXPECT_TRUE(parent->HasChild(a.get()));

  CVkDeviceList copy;
  EXPECT_EQ(parent->GetChildren(copy), 0);
  copy.clear();  // a copy: the device's own list is untouched
  EXPECT_EQ(parent->GetChildCount(), 2);

  auto c = std::make_shared<TestDevice>("P_c");
  EXPECT_FALSE(parent->ReplaceChildDevice(a.get(), c));
  EXPECT_FALSE(parent->HasChild(a.get()));
  EXPECT_EQ(c->GetParent(), parent);
  EXPECT_EQ(parent->FindChildByGUID("P_c"), c);
  EXPECT_EQ(parent->FindChildByGUID("p_c"), nullptr) << "exact compare";

  // The first call removes the child. The second finds nothing to remove and says so with false,
  // so a repeated removal does no harm.
  EXPECT_TRUE(parent->RemoveChildDevice(b.get()));
  EXPECT_FALSE(parent->RemoveChildDevice(b.get()));
  EXPECT_EQ(b->GetParent(), parent) << "the removed child's parent link stays";
  EXPECT_EQ(b->disconnects.load(), 0) << "removing does not disconnect";
}

// A child keeps a link to its parent, which needs a shared_ptr that owns the parent. A device on
// the stack has no such owner, so the add must fail and leave the list empty.
TEST(VkDevice, AddingAChildToADeviceNotHeldBySharedPtrFails) {
  TestDevice onStack;
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  EXPECT_EQ(onStack.AddChildDevice(std::make_shared<TestDevice>()), E_FAIL);
  EXPECT_EQ(onStack.GetChildCount(), 0);
}

// The destructor of a parent disconnects each child once. The child outlives it here because the
// test still holds a pointer to it.
TEST(VkDevice, DestructionDisconnectsChildren) {
  auto parent = std::make_shared<TestDevice>();
  auto child = std::make_shared<TestDevice>();
  parent->AddChildDevice(child);
  std::weak_ptr<CVkDevice> weakParent = parent;
  parent.reset();
  // Expiry proves that the child's parent link does not own the parent. An owning link would form
  // a cycle, and neither device would ever be freed.
  EXPECT_TRUE(weakParent.expired());
  EXPECT_EQ(child->disconnects.load(), 1);
  EXPECT_EQ(child->GetParent(), nullptr);
}

TEST(VkDeviceAlarms, CountsClimbTheTree) {
  SmallTree t;
  auto extra = std::make_shared<TestDevice>();
  extra->AddAlarmCount(3);
  t.container->AddAlarmCount(1);  // container 1, controller 1, root 1
  // Joining adds the child's 3 to the container's own 1. The controller stays at 1, since the join
  // itself does not climb.
  t.container->AddChildDevice(extra);
  EXPECT_EQ(t.container->GetAlarmCount(), 4) << "the child's count joins the new parent";
  EXPECT_EQ(t.controller->GetAlarmCount(), 1) << "but not the ancestors above it";

  // An alarm on the card climbs through every ancestor: card 2, container 4 + 2 = 6, controller 1
  // + 2 = 3, root 1 + 2 = 3.
  t.card->AddAlarmCount(2);
  EXPECT_EQ(t.card->GetAlarmCount(), 2);
  EXPECT_EQ(t.container->GetAlarmCount(), 6);
  EXPECT_EQ(t.controller->GetAlarmCount(), 3);
  EXPECT_EQ(t.root->GetAlarmCount(), 3);
  EXPECT_EQ(t.sibling->GetAlarmCount(), 0);

  // A decrease climbs the same way: root 3 - 1 = 2, container 6 - 1 = 5.
  t.card->DecreaseAlarmCount(1);
  EXPECT_EQ(t.root->GetAlarmCount(), 2);
  EXPECT_EQ(t.container->GetAlarmCount(), 5);

  // Removing a child takes its count out of the direct parent again, 5 - 3 = 2, which mirrors the
  // join.
  EXPECT_TRUE(t.container->RemoveChildDevice(extra.get()));
  EXPECT_EQ(t.container->GetAlarmCount(), 2);

  // Sets the controller and everything below it to zero. The root keeps its 2, so its count no
  // longer equals the sum of its children.
  t.controller->ClearAlarmCount();
  EXPECT_EQ(t.controller->GetAlarmCount(), 0);
  EXPECT_EQ(t.card->GetAlarmCount(), 0);
  EXPECT_EQ(t.root->GetAlarmCount(), 2) << "clearing goes down, not up";
}

TEST(VkDeviceAlarms, CountsFromSeveralThreadsAddUp) {
  SmallTree t;
  std::vector<std::thread> threads;
  // Two threads share the card and so compete for the same counters. All four climb to the root, 4
  // * 500 = 2000, and three of them pass through the container, 3 * 500 = 1500. A lost update
  // would make a total too small.
  for (auto leaf : {t.card, t.sibling, t.container, t.card}) {
    threads.emplace_back([leaf] {
      for (int i = 0; i < 500; ++i) leaf->AddAlarmCount(1);
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(t.root->GetAlarmCount(), 2000);
  EXPECT_EQ(t.container->GetAlarmCount(), 1500);
}

TEST(VkDeviceAlarms, RepeatFilter) {
  auto d = std::make_shared<CVkDevice>();
  std::vector<int> passed;
  // In a run of equal texts the first passes, the next 21 are held back, and then one passes
  // again: calls 1, 22 and 43.
  for (int i = 1; i <= 44; ++i)
    if (!d->IsRepeatedAlarm("Fan 1 status: OK")) passed.push_back(i);
  EXPECT_EQ(passed, (std::vector<int>{1, 22, 43}));

  // This is call 45 of the same run, so it is still held back. Only the latest text is remembered,
  // which is why the old text passes again once another one has come between.
  EXPECT_TRUE(d->IsRepeatedAlarm("Fan 1 status: OK"));
  EXPECT_FALSE(d->IsRepeatedAlarm("Power supply error.")) << "a new text passes";
  EXPECT_FALSE(d->IsRepeatedAlarm("Fan 1 status: OK")) << "and resets the run";
  EXPECT_TRUE(d->IsRepeatedAlarm("Fan 1 status: OK"));
}

TEST(VkDevice, CompareVersion) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // The result is 1 when the second version is newer, -1 when the first is, and 0 when neither is.
  // Parts are compared as numbers, so 1.10 is newer than 1.2. A colon separates like a dot, parts
  // that only one side has are ignored, and a part that is not a number or is empty counts as 0:
  // x.1 against 0.2 is decided by 1 < 2.
  const Case cases[] = {{"1.2", "1.10", 1},  {"2:0", "1.9", -1}, {"1.2", "1.2.3", 0},
                        {"1.2.3", "1.2", 0}, {"3.0", "3.0", 0},  {"x.1", "0.2", 1},
                        {"1.", "1.0", 0},    {"4", "5", 1},      {"1:2:3", "1.2.4", 1}};
  CVkDevice d;
  for (const auto& c : cases) EXPECT_EQ(d.CompareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(VkDevice, TextsFromSeveralThreadsAreWholeCopies) {
  auto d = std::make_shared<CVkDevice>();
  // The two texts differ in both length and letter, so a copy taken in the middle of a write would
  // match neither of them.
  const std::string a(200, 'a'), b(300, 'b');
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int i = 0; i < 2000; ++i) d->SetAlias(i % 2 ? a : b);
    stop = true;
  });
  bool whole = true;
  // The loop collects its result in a flag that is checked after the join. Leaving the test early
  // with the writer still joinable would terminate the program.
  while (!stop.load()) {
    std::string s = d->GetAlias();
    // An empty text is allowed because the reader may run before the first SetAlias.
    whole = whole && (s.empty() || s == a || s == b);
  }
  writer.join();
  EXPECT_TRUE(whole);
}

TEST(VkDevice, ChildListChangesWhileAnotherThreadRecurses) {
  auto root = std::make_shared<TestDevice>("R");
  std::atomic<bool> stop{false};
  std::thread adder([&] {
    for (int i = 0; i < 300; ++i) {
      auto child = std::make_shared<TestDevice>("R_" + std::to_string(i));
      root->AddChildDevice(child);
      // Removes the children numbered 0, 3, 6 up to 297, which is 100 of the 300, so 200 are left
      // at the end.
      if (i % 3 == 0) root->RemoveChildDevice(child.get());
    }
    stop = true;
  });
  while (!stop.load()) {
    root->SetBlocked(true);
    root->SetActive(true);
    root->SetActive(false);
    // Adding zero exercises the counting path alongside the list changes without altering any
    // count.
    root->AddAlarmCount(0);
    (void)root->FindChildByGUID("R_7");
  }
  adder.join();
  EXPECT_EQ(root->GetChildCount(), 200);
  // Runs once more after the join, because children added after the last pass of the loop have not
  // been blocked yet.
  root->SetBlocked(true);
  CVkDeviceList children;
  root->GetChildren(children);
  for (const auto& c : children) EXPECT_TRUE(c->IsBlocked());
}

// --- description pane ----------------------------------------------------------

TEST(VkDevicePane, TypesThatCouldLeaveTheFolderNameNoFile) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  // The device type becomes a file name, so path separators, the two directory names and control
  // characters are refused. The explicit length of 3 keeps the zero byte inside the string, where
  // a plain literal would end at it.
  const std::string refused[] = {".", "..", "../x", "a/b", "a\\b", std::string("a\0b", 3), "a\nb", "tab\t", "\x7f"};
  for (const std::string& type : refused) {
    auto d = std::make_shared<TestDevice>("G", type);
    EXPECT_EQ(d->GetBDXPath(), "") << type;
    EXPECT_EQ(d->GetBDXPane(), nullptr) << type;
  }
  // A refused type must not get as far as a load attempt.
  EXPECT_EQ(services.loads.load(), 0);
  // Dots are fine as long as the whole name is not one or two of them. Each of these types turns
  // into a plain file name with .xml added.
  for (const std::string type : {"...", ".hidden", "Card_1.0", "x..y"}) {
    auto d = std::make_shared<TestDevice>("G", type);
    EXPECT_EQ(d->GetBDXPath(), (CVkWorkSpace::GetInstance()->GetBDXFilesPath() / (type + ".xml")).string()) << type;
  }
}

TEST(VkDevicePane, LoadedOnceAndKept) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto d = std::make_shared<TestDevice>("G", "HAPelto_1.0.0");
  EXPECT_TRUE(d->IsMenuPaneVisible()) << "no pane yet";

  std::shared_ptr<VkBDXData::CVkBDXPane> p1, p2;
  // Both threads may find the device without a pane at the same moment, yet they must end up with
  // the same one.
  std::thread other([&] { p1 = d->GetBDXPane(); });
  p2 = d->GetBDXPane();
  // The other thread writes p1, so p1 may be read only after this join.
  other.join();
  ASSERT_NE(p1, nullptr);
  EXPECT_EQ(p1, p2) << "two threads share one pane";
  // Compares the two counters with each other, not with 1: every pane that was created was also
  // loaded.
  EXPECT_EQ(services.created.load(), services.loads.load());
  EXPECT_EQ(FakeDeviceServices::Pane(*p1).type, "HAPelto_1.0.0");
  EXPECT_EQ(services.loadedFiles.front(), "HAPelto_1.0.0.xml");
  EXPECT_EQ(d->GetBDXPath(), (CVkWorkSpace::GetInstance()->GetBDXFilesPath() / "HAPelto_1.0.0.xml").string());

  d->SetMenuPaneVisible(false);
  EXPECT_FALSE(d->IsMenuPaneVisible());
  // The default pane is only for a device that has none. Here the pane already loaded comes back.
  EXPECT_EQ(d->LoadDefaultBDXPane(), p1) << "a device with a pane keeps it";
}

TEST(VkDevicePane, DefaultPaneComesFromDefaultDevice) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto d = std::make_shared<TestDevice>();
  // With no pane loaded yet, the default is used whatever the type of the device.
  ASSERT_NE(d->LoadDefaultBDXPane(), nullptr);
  EXPECT_EQ(services.loadedFiles.back(), "DefaultDevice.xml");
}

TEST(VkDevicePane, FailedLoadIsReportedToTheAlarmPaneAndRetried) {
  FakeDeviceServices services;
  services.loadSucceeds = false;
  ScopedDeviceServices scope(services);
  auto d = std::make_shared<TestDevice>();
  int seen = 0;
  platform::QueueTarget alarmPane([&](platform::Message& m) {
    auto* ref = m.PayloadAs<DeviceRef>();
    EXPECT_EQ(m.msg, vkmsg::UM_BDX_FILE_FAILED);
    EXPECT_EQ(m.lParam, 0);
    // The message names the device twice, as a raw pointer in wParam and as an owning pointer in
    // the payload. Both have to mean the device whose load failed.
    if (ref && ref->device == d && m.wParam == reinterpret_cast<platform::WPARAM>(d.get())) ++seen;
    return platform::LRESULT(0);
  });
  services.alarmPane = alarmPane.GetSafeHwnd();

  // The load fails here too, but the report needs a known main frame and is left out without one.
  EXPECT_EQ(d->GetBDXPane(), nullptr);
  EXPECT_EQ(alarmPane.Pending(), 0u) << "nothing posted while the workspace knows no main frame";

  platform::QueueTarget frame;
  // From here on the workspace knows a main frame, so the next failure is posted to the alarm
  // pane.
  vktest::MainFrameScope mainFrame(frame.GetSafeHwnd());
  EXPECT_EQ(d->GetBDXPane(), nullptr);
  // The message waits in the queue until it is pumped, so seen is still 0 before this call and the
  // handler runs inside it.
  EXPECT_EQ(alarmPane.PumpAll(), 1u);
  EXPECT_EQ(seen, 1);

  // A failure is not remembered, so a file that turns up later is found without making a new
  // device.
  services.loadSucceeds = true;
  EXPECT_NE(d->GetBDXPane(), nullptr) << "the next call tries again";
  EXPECT_EQ(alarmPane.Pending(), 0u);
}

TEST(VkDevicePane, ADeviceWithoutDescriptionTypeLooksForNoFileAndRaisesNothing) {
  FakeDeviceServices services;
  services.loadSucceeds = false;
  ScopedDeviceServices scope(services);
  platform::QueueTarget alarmPane;
  services.alarmPane = alarmPane.GetSafeHwnd();
  platform::QueueTarget frame;
  // With a main frame registered, a report would get through. The empty queue below therefore
  // comes from the missing type.
  vktest::MainFrameScope mainFrame(frame.GetSafeHwnd());
  auto untyped = std::make_shared<TestDevice>("U", "");
  // An empty type means that there is nothing to look for, which is different from a file that
  // failed to load.
  EXPECT_EQ(untyped->GetBDXPane(), nullptr);
  EXPECT_TRUE(services.loadedFiles.empty());
  EXPECT_EQ(alarmPane.Pending(), 0u);
  // A named description that is missing is still reported.
  auto typed = std::make_shared<TestDevice>("T");
  EXPECT_EQ(typed->GetBDXPane(), nullptr);
  EXPECT_EQ(alarmPane.Pending(), 1u);
}

// A device named by a queued message lives until the message is handled or dropped.
TEST(VkDeviceLifetime, RemovedDeviceLivesUntilItsMessageIsHandled) {
  FakeDeviceServices services;
  services.loadSucceeds = false;
  ScopedDeviceServices scope(services);
  platform::QueueTarget frame;
  vktest::MainFrameScope mainFrame(frame.GetSafeHwnd());

  std::string aliasSeen;
  int disconnectsSeen = -1;
  platform::QueueTarget alarmPane([&](platform::Message& m) {
    auto* ref = m.PayloadAs<DeviceRef>();
    if (ref && ref->device) {
      // Everything of interest is copied out inside the handler, since the device may be freed as
      // soon as the message is done.
      aliasSeen = ref->device->GetAlias();
      disconnectsSeen = std::static_pointer_cast<TestDevice>(ref->device)->disconnects.load();
    }
    return platform::LRESULT(0);
  });
  services.alarmPane = alarmPane.GetSafeHwnd();

  auto root = std::make_shared<TestDevice>("R");
  auto card = std::make_shared<TestDevice>("R_3");
  card->SetAlias("Card 3");
  root->AddChildDevice(card);
  // The failed load queues a message whose payload owns the card.
  EXPECT_EQ(card->GetBDXPane(), nullptr);
  std::weak_ptr<CVkDevice> weakCard = card;
  std::weak_ptr<CVkDevice> weakRoot = root;
  // The root's child list still owns the card at this point. Dropping the root next disconnects
  // the card and gives up that ownership, which leaves the queued message as the last owner.
  card.reset();
  root.reset();  // the registry lets go of the tree
  EXPECT_TRUE(weakRoot.expired());
  EXPECT_FALSE(weakCard.expired()) << "the queued message still names the card";

  // Handling the message also destroys its payload, so the card is freed by the end of this call.
  EXPECT_EQ(alarmPane.PumpAll(), 1u);
  EXPECT_EQ(aliasSeen, "Card 3");
  EXPECT_EQ(disconnectsSeen, 1) << "its parent disconnected it on the way out";
  EXPECT_TRUE(weakCard.expired());
}

TEST(VkDeviceLifetime, RemovedDeviceIsFreedWhenItsMessageIsDropped) {
  FakeDeviceServices services;
  services.loadSucceeds = false;
  ScopedDeviceServices scope(services);
  platform::QueueTarget frame;
  vktest::MainFrameScope mainFrame(frame.GetSafeHwnd());
  auto alarmPane = std::make_unique<platform::QueueTarget>();
  services.alarmPane = alarmPane->GetSafeHwnd();

  auto card = std::make_shared<TestDevice>();
  EXPECT_EQ(card->GetBDXPane(), nullptr);
  std::weak_ptr<CVkDevice> weakCard = card;
  // The test gives up its own pointer, so only the queued message keeps the card alive.
  card.reset();
  EXPECT_FALSE(weakCard.expired());
  alarmPane.reset();  // the pane closes with the message still queued
  EXPECT_TRUE(weakCard.expired());
}

// --- download records ------------------------------------------------------------

TEST(VkDeviceDownloads, RecordsAreWrittenAndReadBackPerMember) {
  // Only this test's records: the file outlives a run of the program.
  std::error_code ec;
  std::filesystem::remove(CVkWorkSpace::GetInstance()->GetDownloadRecordFile(), ec);
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto d = std::make_shared<TestDevice>("SN-READ-1");
  // The device reads back only the records whose board type equals this value, so 62 has to match
  // the header below.
  d->subInfoType = 62;

  FLASH_IMAGE_INFO header;
  header.boardType = 62;
  header.imageType = 4;
  header.version = "1.2.3";
  ASSERT_EQ(d->WriteDownloadRecord("/images/app-1.kbn", header), 1);
  header.version = "1.2.4";
  ASSERT_EQ(d->WriteDownloadRecord("/images/app-2.kbn", header), 1);
  header.imageType = 7;
  header.version = "9.0";
  ASSERT_EQ(d->WriteDownloadRecord("/images/fpga.kbn", header), 1);
  header.boardType = 5;  // another image type: not this device's
  ASSERT_EQ(d->WriteDownloadRecord("/images/other.kbn", header), 1);

  // Hands over every matching record in the order written: three of the four lines, without the
  // one for board type 5.
  d->ReadDownloadRecord();
  ASSERT_EQ(services.revertCalls.size(), 1u);
  const auto& all = services.revertCalls[0];
  ASSERT_EQ(all.records.size(), 3u);
  EXPECT_EQ(all.records[0].imageType, 4);
  EXPECT_EQ(all.records[0].version, "1.2.3");
  EXPECT_EQ(all.records[0].path, "/images/app-1.kbn");
  EXPECT_FALSE(all.records[0].date.empty());
  EXPECT_EQ(all.records[0].isActive, 1);
  // The device has no partner, so it is passed as the active member and the standby stays null.
  EXPECT_EQ(all.active, d);
  EXPECT_EQ(all.standby, nullptr);
  EXPECT_TRUE(all.hasOwnChildren);

  // Keeps one record for each image type. Type 4 was written twice and its later version 1.2.4
  // replaces 1.2.3; type 7 was written once.
  d->ReadLastUpdateRecord();
  ASSERT_EQ(services.revertCalls.size(), 2u);
  const auto& last = services.revertCalls[1];
  ASSERT_EQ(last.activeRecords.size(), 2u);
  EXPECT_EQ(last.activeRecords[0].imageType, 4);
  EXPECT_EQ(last.activeRecords[0].version, "1.2.4") << "the last line of an image type wins";
  EXPECT_EQ(last.activeRecords[1].imageType, 7);
  EXPECT_TRUE(last.standbyRecords.empty());
}

TEST(VkDeviceDownloads, NoRecordShowsTheMessageForBothReverts) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  auto writer = std::make_shared<TestDevice>("SN-OTHER");
  FLASH_IMAGE_INFO header;
  ASSERT_EQ(writer->WriteDownloadRecord("/images/x.kbn", header), 1);  // the file exists

  // The file now holds a record, but under another serial number. The message therefore comes from
  // the search finding nothing, and not from a missing file.
  auto d = std::make_shared<TestDevice>("SN-NONE");
  d->ReadDownloadRecord();
  d->ReadLastUpdateRecord();
  EXPECT_TRUE(services.revertCalls.empty());
  EXPECT_EQ(ui.BoxTexts(),
            (std::vector<std::string>{"No download record for this device.", "No download record for this device."}));
}

TEST(VkDeviceDownloads, BaseDeviceIsNotDownloadable) {
  auto d = std::make_shared<CVkDevice>();
  EXPECT_FALSE(d->IsDownloadable());
  // A base device refuses the download with 0, the same answer a cancelled one gives.
  EXPECT_EQ(d->DoDownload("/x.kbn", FLASH_IMAGE_INFO{}, true), 0);
}
