// The redundant pair: member lookups, forwarding to the active member,
// bringing members online, the heartbeat of the standby, and the worker's
// start, order and stop (from any thread, also while it is busy).
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "FakeDeviceServices.h"
#include "P2PairTestSupport.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkP2HADevice.h"

using namespace vktest;

namespace {

// The two constants share 0x0100 and differ in the unit bit, 0x8000 against 0x4000. Tests OR in a
// role: 0x1000 makes a member the active one, 0x2000 the standby, so an active primary carries
// 0x8000 | 0x0100 | 0x1000 = 0x9100.
constexpr uint32_t kPrimaryUnit = 0x8000 | 0x0100;
constexpr uint32_t kRedundantUnit = 0x4000 | 0x0100;

// A pair of two scripted controllers on recording protocols.
struct ScriptedUnitPair {
  // Both controllers write to this one log, so a test can check the order of connects and
  // initialisations across the two members, not just within one.
  std::shared_ptr<StepLog> log = std::make_shared<StepLog>();
  std::shared_ptr<CVkP2HADevice> pair;
  std::shared_ptr<ScriptedController> primary, redundant;
  std::shared_ptr<RecordingP2Protocol> primaryProtocol, redundantProtocol;

  // The roles default to an active primary and a standby redundant unit. The last argument lets a
  // test put its own subclass of the pair under the same two members.
  explicit ScriptedUnitPair(uint32_t primaryRole = 0x1000, uint32_t redundantRole = 0x2000,
                            std::shared_ptr<CVkP2HADevice> p = std::make_shared<CVkP2HADevice>())
      : pair(std::move(p)) {
    primary = Member("10.0.0.21", "SC-P", kPrimaryUnit | primaryRole, primaryProtocol);
    redundant = Member("10.0.0.22", "SC-R", kRedundantUnit | redundantRole, redundantProtocol);
  }
  // Builds one member, adds it to the pair and hands its recording protocol back through the
  // reference. The member is discovered and answers as expected, but it is neither connected nor
  // active until a test or the pair makes it so.
  std::shared_ptr<ScriptedController> Member(const std::string& ip, const std::string& serial, uint32_t status,
                                             std::shared_ptr<RecordingP2Protocol>& protocol) {
    auto c = std::make_shared<ScriptedController>(log);
    c->SetDeviceType(DeviceType::SystemController);
    c->SetEntityRecord(AnnounceRecord(4, 1, serial, status));
    c->SetIPAddress(ip);
    c->SetDiscovered(true);
    // The reported identity equals the announced serial, so a member passes the identity check by
    // default. A test that wants an IP conflict sets a different one afterwards.
    c->SetReportedIdentity(serial);
    c->onInitialize = [](ScriptedController&) { return true; };
    protocol = std::make_shared<RecordingP2Protocol>();
    c->WireProtocol(*protocol);
    c->SetProtocol(protocol);
    pair->AddChildDevice(c);
    return c;
  }
  void AllOnline() {
    // The loop runs over copies of the two shared pointers, but they point to the same protocol
    // objects, so the flag is set on the real ones.
    for (auto& p : {primaryProtocol, redundantProtocol}) p->connected = true;
    // The flags are set directly, without a reconcile, so tests that use this start with online
    // members and nothing recorded as sent.
    primary->SetActive(true);
    redundant->SetActive(true);
    pair->SetActive(true);
  }
};

// An announced pair as discovery makes it: members with record, address and
// the discovered flag, no connection.
std::shared_ptr<CVkP2HADevice> AnnouncedPair(bool withPrimary, uint32_t primaryRole, bool withRedundant,
                                             uint32_t redundantRole, bool discovered = true) {
  auto pair = std::make_shared<CVkP2HADevice>();
  auto add = [&](const char* ip, uint32_t status) {
    // These are plain controllers that do not write to a StepLog, so the steps a test reads come
    // from the known pair's members alone. The pair holds the only lasting reference to each.
    auto c = std::make_shared<CVkP2Controller>();
    c->SetEntityRecord(AnnounceRecord(4, 1, "N", status));
    c->SetIPAddress(ip);
    c->SetDiscovered(discovered);
    pair->AddChildDevice(c);
  };
  if (withPrimary) add("10.0.0.21", kPrimaryUnit | primaryRole);
  if (withRedundant) add("10.0.0.22", kRedundantUnit | redundantRole);
  return pair;
}

class CountingTop : public CVkDevice {
 public:
  // Counts the call and does not pass it to the base class, so the count shows just whether the
  // merge disconnected the top object.
  int Disconnect() override {
    ++disconnects;
    return 0;
  }
  std::atomic<int> disconnects{0};
};

}  // namespace

TEST(VkP2HADevice, MemberLookups) {
  ScriptedUnitPair u(0x1000, 0x2000);
  EXPECT_EQ(u.pair->GetPrimaryController(), u.primary);
  EXPECT_EQ(u.pair->GetRedundantController(), u.redundant);
  // An inactive pair: the members with and without the active bit, active or not.
  EXPECT_EQ(u.pair->GetActiveController(), u.primary);
  EXPECT_EQ(u.pair->GetStandbyController(), u.redundant);
  // An active pair: only members that are active themselves.
  u.pair->SetActive(true);
  // The pair's own flag changes the rule: the role bits still name both members, but neither is
  // active yet, so both lookups give null.
  EXPECT_EQ(u.pair->GetActiveController(), nullptr);
  EXPECT_EQ(u.pair->GetStandbyController(), nullptr);
  u.primary->SetActive(true);
  u.redundant->SetActive(true);
  EXPECT_EQ(u.pair->GetActiveController(), u.primary);
  EXPECT_EQ(u.pair->GetActiveMember(), u.primary);
  EXPECT_EQ(u.pair->GetStandbyMember(), u.redundant);
  // Roles swap.
  u.primary->SetActiveStandbyBits(0x2000);
  u.redundant->SetActiveStandbyBits(0x1000);
  // The role bits are read at lookup time. Swapping them is enough to swap the answers, with no
  // reconcile in between.
  EXPECT_EQ(u.pair->GetActiveController(), u.redundant);
  EXPECT_EQ(u.pair->GetStandbyController(), u.primary);
  EXPECT_TRUE(u.pair->IsSubEntity());
}

TEST(VkP2HADevice, PassesOperationsToTheActiveMember) {
  ScriptedUnitPair u;
  u.AllOnline();
  // Subnet and gateway are set on the primary alone, so the pair can give these values only by
  // asking the active member.
  u.primary->SetSubNet("255.255.255.0");
  u.primary->SetGateway("10.0.0.1");
  u.primary->SetAlias("Router A");

  EXPECT_EQ(u.pair->GetIPAddress(), "10.0.0.21");
  EXPECT_EQ(u.pair->GetActiveIPAddress(), "10.0.0.21");
  EXPECT_EQ(u.pair->GetStandbyIPAddress(), "10.0.0.22");
  EXPECT_EQ(u.pair->GetSubNet(), "255.255.255.0");
  EXPECT_EQ(u.pair->GetGateway(), "10.0.0.1");
  EXPECT_EQ(u.pair->GetMACAddress(), "00-1B-2C-3D-4E-5F");
  EXPECT_EQ(u.pair->GetAlias(), "Router A");
  EXPECT_EQ(u.pair->GetP2EntityType(), 4);
  EXPECT_EQ(u.pair->GetP2EntitySubtype(), 1);
  EXPECT_EQ(u.pair->GetBaseIP(), "10.0.0.21");
  // With no parent the pair's GUID is the same as its base IP. Under a frame it is built from the
  // frame's GUID instead, as MissingMembersGiveNeutralAnswers shows.
  EXPECT_EQ(u.pair->GetGUID(), "10.0.0.21");
  // Here both members count, active or not: the serial joins the two, primary first.
  EXPECT_EQ(u.pair->GetSerialNumber(), "SC-P - SC-R");
  // The old entry must be gone afterwards: GetIPArray replaces the contents of the vector and does
  // not append to them.
  std::vector<std::string> ips{"old"};
  u.pair->GetIPArray(ips);
  EXPECT_EQ(ips, (std::vector<std::string>{"10.0.0.21", "10.0.0.22"}));
  P2EntityRecord record{};
  EXPECT_EQ(u.pair->GetEntityRecord(record), u.primary);
  EXPECT_EQ(record[8], 'S');

  // Sends go to the active member only.
  EXPECT_EQ(u.pair->SendP2TCPMessage(P2Message::Create(7, 0)), 0);
  EXPECT_EQ(u.primaryProtocol->SentTypes(), std::vector<uint32_t>{7});
  EXPECT_TRUE(u.redundantProtocol->SentTypes().empty());

  // Alias: stored and set on both members; the second form sends it.
  u.pair->SetAlias("");
  EXPECT_EQ(u.redundant->GetAlias(), "");
  u.pair->SetAlias("Core");
  EXPECT_EQ(u.primary->GetAlias(), "Core");
  EXPECT_EQ(u.redundant->GetAlias(), "Core");
  u.pair->SetAlias("Core", kSendAlias);
  // Only the last type is compared, because the primary has already sent the 7 from above.
  EXPECT_EQ(u.primaryProtocol->SentTypes().back(), 305u);
  // The whole list is compared here. A single 305 also proves that the two earlier SetAlias calls,
  // made without kSendAlias, sent nothing.
  EXPECT_EQ(u.redundantProtocol->SentTypes(), std::vector<uint32_t>{305});

  EXPECT_EQ(u.pair->ChangeIPAddress("10.0.0.41", "255.255.0.0", "10.0.0.254", "Off", 0), 0);
  EXPECT_EQ(u.primaryProtocol->SentTypes().back(), 256u);

  // The switch-over request goes to the standby with the active member's address.
  u.pair->RequestSwitchOver();
  ASSERT_EQ(u.redundantProtocol->SentTypes().back(), 250u);
  std::vector<uint8_t> expected(25, 0);
  expected[6] = 0x10;  // 0x1000, big-endian at 4
  expected[9] = 10, expected[12] = 21;
  EXPECT_EQ(u.redundantProtocol->sent.back().second, expected);
}

namespace {

// Gives each member a type of its own, so that a test can tell which member a description came
// from.
class DescribedController : public ScriptedController {
 public:
  explicit DescribedController(std::string type) : type_(std::move(type)) {}
  std::string GetBDXType() const override { return type_; }

 private:
  std::string type_;
};

}  // namespace

TEST(VkP2HADevice, DescriptionComesFromTheActiveMember) {
  FakeDeviceServices services;
  // Services and scope are declared before the pair and its members, so they are destroyed after
  // them and stay in place for as long as the devices live.
  ScopedDeviceServices scope(services);
  auto pair = std::make_shared<CVkP2HADevice>();
  auto primary = std::make_shared<DescribedController>("SysCtrl_1.0");
  auto redundant = std::make_shared<DescribedController>("SysCtrl_2.0");
  // The roles are reversed here: the redundant unit is the active one. An answer taken from the
  // primary merely because it comes first would fail.
  primary->SetStatusWord(kPrimaryUnit | 0x2000);
  redundant->SetStatusWord(kRedundantUnit | 0x1000);
  pair->AddChildDevice(primary);
  pair->AddChildDevice(redundant);
  EXPECT_EQ(pair->GetBDXType(), "SysCtrl_2.0");
  auto pane = pair->GetBDXPane();
  ASSERT_NE(pane, nullptr);
  // The same object is expected, not an equal one: the pair hands out the member's own pane, and
  // asking the member again gives that pane once more.
  EXPECT_EQ(pane, redundant->GetBDXPane());
  EXPECT_EQ(FakeDeviceServices::Pane(*pane).type, "SysCtrl_2.0");
}

TEST(VkP2HADevice, MissingMembersGiveNeutralAnswers) {
  auto pair = std::make_shared<CVkP2HADevice>();
  EXPECT_EQ(pair->GetSerialNumber(), "NULL - NULL");
  EXPECT_EQ(pair->GetIPAddress(), "");
  EXPECT_EQ(pair->GetBDXType(), "");
  EXPECT_EQ(pair->GetBDXPane(), nullptr);
  EXPECT_EQ(pair->CheckActive(), 0);
  EXPECT_EQ(pair->CheckActiveBySync(), 0);
  EXPECT_EQ(pair->IsConnectionValid(), 0);
  EXPECT_EQ(pair->Connect(), 0);
  EXPECT_LT(pair->SendP2TCPMessage(P2Message::Create(7, 0)), 0) << "freed unsent";
  P2EntityRecord record{};
  // A marker value: when there is no member to ask, the caller's record must stay as it was and
  // not be cleared.
  record[0] = 0x77;
  EXPECT_EQ(pair->GetEntityRecord(record), nullptr);
  EXPECT_EQ(record[0], 0x77);
  // Without a standby there is nobody to ask, and the call must simply return.
  pair->RequestSwitchOver();
  pair->SetAlias("Alone");
  // The pair stores the alias itself, so it can answer even with no member to ask.
  EXPECT_EQ(pair->GetAlias(), "Alone");

  // Only a primary whose serial is 123.
  auto primary = std::make_shared<CVkP2Controller>();
  primary->SetEntityRecord(AnnounceRecord(4, 1, "123", kPrimaryUnit | 0x1000));
  pair->AddChildDevice(primary);
  EXPECT_EQ(pair->GetSerialNumber(), "123 - NULL");
  auto frame = std::make_shared<CVkDevice>();
  frame->SetGUID("10.0.1.5");
  frame->AddChildDevice(pair);
  // Under a parent the GUIDs chain: the pair adds _HA to the frame's GUID, and the member adds _0
  // to the pair's.
  EXPECT_EQ(pair->GetGUID(), "10.0.1.5_HA");
  EXPECT_EQ(primary->GetGUID(), "10.0.1.5_HA_0");
}

// A new pair: the active member first; only when it came online the other.
TEST(VkP2HADevice, NewPairBringsActiveMemberOnlineFirst) {
  struct Case {
    // The second case swaps only the roles. The order of the steps must swap with them, which
    // shows that the role decides it and not the primary or redundant slot.
    uint32_t primaryRole, redundantRole;
    std::vector<std::string> steps;
  } cases[] = {
      {0x1000, 0x2000, {"connect 10.0.0.21", "init 10.0.0.21", "connect 10.0.0.22", "init 10.0.0.22"}},
      {0x2000, 0x1000, {"connect 10.0.0.22", "init 10.0.0.22", "connect 10.0.0.21", "init 10.0.0.21"}},
  };
  for (const auto& k : cases) {
    MainFrameRecorder frame;
    ScriptedUnitPair u(k.primaryRole, k.redundantRole);
    // A null argument means that there is no announced pair to merge, so the pair brings its own
    // members online.
    EXPECT_EQ(u.pair->ReconcilePair(nullptr), 1);
    EXPECT_EQ(u.log->Steps(), k.steps);
    EXPECT_TRUE(u.primary->IsActive());
    EXPECT_TRUE(u.redundant->IsActive());
    EXPECT_TRUE(u.pair->IsActive());
    // The posted messages have to be pumped before the recorder is read.
    frame.PumpAll();
    const auto standby = k.primaryRole == 0x1000 ? u.redundant : u.primary;
    // The first member online makes the root known as a new device; the second is reported as a
    // reconnect of that member. The order matters, so the whole list is compared.
    ASSERT_EQ(frame.Numbers(),
              (std::vector<uint32_t>{vkmsg::UM_NEW_DEVICE_FOUND, vkmsg::UM_DEVICE_RECONNECT, vkmsg::UM_P2_REFRESH,
                                     vkmsg::UM_P2_REFRESH, vkmsg::UM_P2_DISCOVER_STANDBY}));
    const auto& posted = frame.Posted_();
    // This pair has no parent, so it is its own root.
    EXPECT_EQ(posted[0].device, u.pair) << "the root, once";
    EXPECT_EQ(posted[1].device, standby);
    EXPECT_EQ(posted[2].device, u.pair);
    EXPECT_EQ(posted[2].code, 0x11111113u);
    EXPECT_EQ(posted[3].device, u.pair);
    EXPECT_EQ(posted[4].device, standby);
  }
}

TEST(VkP2HADevice, FailingActiveMemberKeepsTheOtherOffline) {
  struct Case {
    const char* what;
    std::function<void(ScriptedUnitPair&)> breakPrimary;
    // A failed connect leaves nothing to close, so no disconnect is expected. When initialisation
    // fails the connection is already open and has to be closed once.
    int primaryDisconnects;
  } cases[] = {
      {"connect fails", [](ScriptedUnitPair& u) { u.primaryProtocol->connectResult = E_FAIL; }, 0},
      {"initialise fails",
       [](ScriptedUnitPair& u) { u.primary->onInitialize = [](ScriptedController&) { return false; }; }, 1},
  };
  for (const auto& k : cases) {
    MainFrameRecorder frame;
    ScriptedUnitPair u;
    k.breakPrimary(u);
    // ReconcilePair returns 1 here as well, so its result does not tell whether a member came
    // online; the members' flags do.
    EXPECT_EQ(u.pair->ReconcilePair(nullptr), 1) << k.what;
    EXPECT_FALSE(u.primary->IsActive()) << k.what;
    EXPECT_EQ(u.primaryProtocol->disconnects, k.primaryDisconnects) << k.what;
    // The standby must not even be tried: it depends on the active member having come online
    // first.
    EXPECT_EQ(u.redundantProtocol->connects, 0) << k.what;
    frame.PumpAll();
    EXPECT_TRUE(frame.Numbers().empty()) << k.what;
  }
}

TEST(VkP2HADevice, ReportedIdentityDifferentFromAnnouncedIsIPConflict) {
  MainFrameRecorder frame;
  auto top = std::make_shared<CVkDevice>();
  ScriptedUnitPair u;
  top->AddChildDevice(u.pair);
  u.primary->SetReportedIdentity("SOMEONE-ELSE");
  // 0 stands for the conflict. The calls below that have nothing to do return 1 instead.
  EXPECT_EQ(u.pair->UpdateMemberState(u.primary, true), 0);
  EXPECT_FALSE(u.primary->IsActive());
  EXPECT_TRUE(u.primary->IsIPConflict());
  EXPECT_TRUE(top->IsIPConflict()) << "the root";
  // The flag goes to the member and to the root of the tree, but the pair between them is skipped.
  EXPECT_FALSE(u.pair->IsIPConflict());
  frame.PumpAll();
  ASSERT_EQ(frame.Numbers(), std::vector<uint32_t>{vkmsg::UM_IP_CONFLICT_FOUND});
  EXPECT_EQ(frame.Posted_()[0].device, top);

  // Nothing to do: no member, undiscovered, already active.
  EXPECT_EQ(u.pair->UpdateMemberState(nullptr, true), 1);
  u.redundant->SetDiscovered(false);
  EXPECT_EQ(u.pair->UpdateMemberState(u.redundant, true), 1);
  EXPECT_EQ(u.redundantProtocol->connects, 0);
}

// A known pair and a re-announcement of it: which members come online.
TEST(VkP2HADevice, ReconcileAnnouncedPair) {
  // nP and nR say whether the announced pair has a primary or a redundant unit, nPRole and nRRole
  // their role bits, and discovered their flag. The remaining roles and pairActive describe the
  // known pair. An empty list of steps means that no known member may be connected.
  struct Case {
    const char* what;
    bool nP;
    uint32_t nPRole;
    bool nR;
    uint32_t nRRole;
    bool discovered;
    uint32_t primaryRole, redundantRole;
    bool pairActive;
    std::vector<std::string> steps;
  } cases[] = {
      {"active primary announced",
       true,
       0x1000,
       true,
       0x2000,
       true,
       0x1000,
       0x2000,
       false,
       {"connect 10.0.0.21", "init 10.0.0.21", "connect 10.0.0.22", "init 10.0.0.22"}},
      {"active redundant announced",
       true,
       0x2000,
       true,
       0x1000,
       true,
       0x2000,
       0x1000,
       false,
       {"connect 10.0.0.22", "init 10.0.0.22", "connect 10.0.0.21", "init 10.0.0.21"}},
      {"lone standby primary, inactive pair", true, 0x2000, false, 0, true, 0x2000, 0x1000, false, {}},
      {"lone standby primary, active pair",
       true,
       0x2000,
       false,
       0,
       true,
       0x2000,
       0x1000,
       true,
       {"connect 10.0.0.21", "init 10.0.0.21"}},
      {"lone redundant, known redundant active",
       false,
       0,
       true,
       0x2000,
       true,
       0x2000,
       0x1000,
       false,
       {"connect 10.0.0.22", "init 10.0.0.22"}},
      {"lone redundant, inactive pair", false, 0, true, 0x2000, true, 0x1000, 0x2000, false, {}},
      {"announced members not discovered", true, 0x1000, true, 0x2000, false, 0x1000, 0x2000, false, {}},
  };
  for (const auto& k : cases) {
    MainFrameRecorder frame;
    ScriptedUnitPair u(k.primaryRole, k.redundantRole);
    // Only the pair's own flag is set. Its members stay inactive, so a member can still come
    // online, as in the case of the lone standby primary.
    if (k.pairActive) u.pair->SetActive(true);
    std::weak_ptr<CVkP2HADevice> announced;
    {
      // The known members are always discovered in this fixture. In the last case only the
      // announced ones are not, and that alone must keep everything offline.
      auto a = AnnouncedPair(k.nP, k.nPRole, k.nR, k.nRRole, k.discovered);
      // The block ends the test's own reference. If the weak pointer has not expired after it,
      // something in the known pair still holds the announced one.
      announced = a;
      EXPECT_EQ(u.pair->ReconcilePair(a), 1) << k.what;
    }
    EXPECT_EQ(u.log->Steps(), k.steps) << k.what;
    EXPECT_TRUE(announced.expired()) << k.what << ": the announced pair is deleted";
    frame.PumpAll();
    // The messages are checked just for cases where an inactive pair brings a member online; a
    // pair that was already active is left out.
    if (!k.steps.empty() && !k.pairActive) {
      EXPECT_EQ(frame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u) << k.what << ": a known pair reconnects";
      EXPECT_GE(frame.Count(vkmsg::UM_DEVICE_RECONNECT), 1u) << k.what;
    }
  }
}

// The announced pair was put under a new top object (a frame): the merge
// deletes that top object too, and no parent keeps a child that is gone.
TEST(VkP2HADevice, MergeDeletesTheAnnouncedTopObject) {
  ScriptedUnitPair u;
  std::weak_ptr<CVkP2HADevice> announcedWeak;
  std::weak_ptr<CVkDevice> topWeak;
  {
    auto top = std::make_shared<CountingTop>();
    top->SetDeviceType(DeviceType::MatrixFrame);
    // The announced members are not discovered, so the merge connects nothing and the test sees
    // only what happens to the tree.
    auto a = AnnouncedPair(true, 0x2000, true, 0x1000, false);
    top->AddChildDevice(a);
    announcedWeak = a;
    topWeak = top;
    u.pair->ReconcilePair(a);
    // The local references keep both objects alive up to the end of the block, so their state
    // after the merge can still be read here.
    EXPECT_EQ(top->disconnects, 1) << "disconnected before it goes";
    EXPECT_EQ(top->GetChildCount(), 0) << "no dangling child";
    EXPECT_EQ(a->GetParent(), nullptr);
  }
  // With the locals gone, expiry proves that the merge left no reference behind, neither to the
  // pair nor to its top object.
  EXPECT_TRUE(announcedWeak.expired());
  EXPECT_TRUE(topWeak.expired());

  // Never the known pair's own tree.
  auto frame = std::make_shared<CVkDevice>();
  frame->AddChildDevice(u.pair);
  // Here the announced pair is the known pair itself. Deleting it as in the merge above would take
  // the live tree with it, so parent and child must both survive.
  u.pair->ReconcilePair(u.pair);
  EXPECT_EQ(u.pair->GetParent(), frame);
  EXPECT_EQ(frame->GetChildCount(), 1);
}

// The ping thread's check of a pair: a standby that misses two checks in a
// row goes offline once; then, for 600 s of the pair's clock, each check asks
// discovery to look for it. No real waiting: the clock is the test's.
TEST(VkP2HADevice, SilentStandbyGoesOfflineAndIsLookedFor) {
  MainFrameRecorder frame;
  FakeManager ui({DeviceType::SystemController});
  ScopedManager uiScope(*ui.manager);
  ScriptedUnitPair u;
  u.AllOnline();
  CVkDevice::TimePoint now = CVkDevice::Clock::now();
  // The source reads the variable through a reference, so assigning to now moves the clock for the
  // code under test.
  platform::clock::ScopedSource wallClock([&now] { return now; });
  // A frame from the primary marks it as heard. It has to be delivered again before each check,
  // because the check clears that mark; otherwise the active member would count as silent too.
  auto keepActiveAlive = [&] { u.primaryProtocol->Deliver(PeerFrame(8, PeerBytes(4, 0))); };
  auto discoveryPackets = [&] {
    size_t n = 0;
    // Counts only requests for the standby, so a search for another device would not be mistaken
    // for one.
    for (const auto& c : ui.Ui(DeviceType::SystemController)->Calls())
      n += c.op == "SendDiscoveryPackge" && c.device == u.redundant;
    return n;
  };

  keepActiveAlive();
  EXPECT_EQ(u.pair->CheckActive(), 1);
  EXPECT_TRUE(u.redundantProtocol->SentTypes().empty()) << "the first check only clears the flag";
  keepActiveAlive();
  EXPECT_EQ(u.pair->CheckActive(), 1);
  EXPECT_EQ(u.redundantProtocol->SentTypes(), std::vector<uint32_t>{224}) << "a silent check pings";
  EXPECT_TRUE(u.redundant->IsActive());
  keepActiveAlive();
  EXPECT_EQ(u.pair->CheckActive(), 1) << "the answer is the active member's";
  EXPECT_FALSE(u.redundant->IsActive()) << "second silent check in a row";
  EXPECT_FALSE(u.redundant->IsDiscovered());
  EXPECT_TRUE(u.redundant->IsDisconnected());
  // Exact equality works because the disconnect time is taken from the test's clock, which has not
  // moved.
  EXPECT_EQ(u.redundant->GetDisconnectTime(), now);
  EXPECT_EQ(u.redundantProtocol->disconnects, 1);
  frame.PumpAll();
  ASSERT_EQ(frame.Numbers(), (std::vector<uint32_t>{vkmsg::UM_P2_REQUEST_PING_FAILED, vkmsg::UM_P2_REFRESH}));
  EXPECT_EQ(frame.Posted_()[0].device, u.redundant);
  EXPECT_EQ(frame.Posted_()[1].device, u.pair);
  EXPECT_EQ(frame.Posted_()[1].code, 0x20000000u);
  EXPECT_EQ(discoveryPackets(), 0u);
  frame.Clear();

  // Offsets count from the disconnect, not from the previous step. 600 s is still inside the
  // window, so the three checks give three requests; 601 s is outside it and adds none.
  for (int seconds : {20, 40, 600}) {
    now = u.redundant->GetDisconnectTime() + std::chrono::seconds(seconds);
    keepActiveAlive();
    EXPECT_EQ(u.pair->CheckActive(), 1);
  }
  EXPECT_EQ(discoveryPackets(), 3u);
  now = u.redundant->GetDisconnectTime() + std::chrono::seconds(601);
  keepActiveAlive();
  u.pair->CheckActive();
  EXPECT_EQ(discoveryPackets(), 3u) << "none after 600 s";
  frame.PumpAll();
  EXPECT_TRUE(frame.Numbers().empty()) << "reported offline once";

  // The active member's silence is the registry's to report.
  EXPECT_EQ(u.pair->CheckActive(), 1);
  // The primary was last heard before the check at 601 s, which cleared its mark. The next check
  // is its first silent one and still gives 1; this one is the second in a row and gives 0.
  EXPECT_EQ(u.pair->CheckActive(), 0);
}

namespace {

// Records the entries its worker reconciles and on which thread.
class OrderPair : public CVkP2HADevice {
 public:
  // Stands in for the real reconcile, so nothing is connected or merged. It runs on the worker's
  // thread, hence the lock around the two lists that the test reads.
  int ReconcilePair(const std::shared_ptr<CVkP2HADevice>& announced) override {
    std::lock_guard<std::mutex> g(m);
    seen.push_back(announced ? announced->GetAlias() : "null");
    threads.push_back(std::this_thread::get_id());
    cv.notify_all();
    return 1;
  }
  bool WaitFor(size_t n) {
    std::unique_lock<std::mutex> lk(m);
    // The condition looks at the count, so entries recorded before the wait began are not missed.
    // There is no time limit: an entry that never arrives keeps the test waiting.
    return WaitUntil(cv, lk, kNoTimeout, [&] { return seen.size() >= n; });
  }
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
};

}  // namespace

TEST(VkP2HADevice, QuickQueuePairChecksShareOneWorkerInOrder) {
  auto pair = std::make_shared<OrderPair>();
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) {
    // The test drops its reference at the end of each pass, so the queue has to keep the announced
    // pair alive until the worker has read its alias.
    auto announced = std::make_shared<CVkP2HADevice>();
    announced->SetAlias(std::to_string(i));
    pair->QueuePairCheck(announced);
    expected.push_back(std::to_string(i));
  }
  pair->QueuePairCheck(nullptr);
  expected.push_back("null");
  // Ten announced pairs and the null entry make 11. After that the queue is empty and the worker
  // no longer writes, so the lists can be read without the lock.
  ASSERT_TRUE(pair->WaitFor(11));
  EXPECT_EQ(pair->seen, expected);
  for (const auto& id : pair->threads) EXPECT_EQ(id, pair->threads.front()) << "one worker";
  EXPECT_NE(pair->threads.front(), std::this_thread::get_id());
  EXPECT_TRUE(pair->IsPairWorkerRunning());

  EXPECT_EQ(pair->Disconnect(), 0);
  EXPECT_FALSE(pair->IsPairWorkerRunning());
  pair->StopPairWorker();  // nothing runs: nothing happens

  // A later check starts a new worker.
  pair->QueuePairCheck(nullptr);
  // The lists keep their earlier 11 entries, so the new worker's first entry is the 12th.
  ASSERT_TRUE(pair->WaitFor(12));
  EXPECT_TRUE(pair->IsPairWorkerRunning());
  pair->Disconnect();
}

// Disconnect while the worker waits for a member's answer: the wait ends at
// once, the member stays offline and the worker is joined.
TEST(VkP2HADevice, DisconnectStopsAndJoinsABusyWorker) {
  MainFrameRecorder frame;
  ScriptedP2Peer device;  // never answers
  auto pair = std::make_shared<CVkP2HADevice>();
  auto member = std::make_shared<ScriptedController>();
  member->SetEntityRecord(AnnounceRecord(4, 1, "SC-P", kPrimaryUnit | 0x1000));
  member->AttachProtocol(nullptr, "10.0.0.21");
  RedirectTransport(*member, device.Port());
  member->SetDiscovered(true);
  // Far longer than the test should take, so a prompt return from Disconnect comes from the stop
  // and not from the wait running out.
  member->SetResponseTimeout(std::chrono::minutes(10));
  pair->AddChildDevice(member);

  pair->QueuePairCheck(nullptr);
  // The frame proves that the worker has got past the connect. Disconnecting earlier would test a
  // worker that is not waiting yet.
  ASSERT_TRUE(device.WaitForFrames(224, 1)) << "the worker waits inside the member's initialisation";
  auto stopped = std::async(std::launch::async, [&] { return pair->Disconnect(); });
  EXPECT_EQ(stopped.get(), 0);
  EXPECT_FALSE(pair->IsPairWorkerRunning());
  EXPECT_FALSE(member->IsActive());
  EXPECT_EQ(member->IsConnectionValid(), 0);
  EXPECT_TRUE(device.WaitForClientClose());
  frame.PumpAll();
  EXPECT_EQ(frame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u);
}

// Disconnect on a protocol I/O thread stops the worker without waiting for
// it there; a later Disconnect elsewhere joins it.
TEST(VkP2HADevice, DisconnectOnAnIOThreadDoesNotJoin) {
  ScriptedP2Peer device([](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (f.type == P2Msg::RequestPing) return {PeerFrame(901)};
    return {};
  });
  auto pair = std::make_shared<CVkP2HADevice>();
  auto member = std::make_shared<ScriptedController>();
  member->SetEntityRecord(AnnounceRecord(4, 1, "SC-P", kPrimaryUnit | 0x1000));
  member->AttachProtocol(nullptr, "10.0.0.21");
  RedirectTransport(*member, device.Port());
  member->SetDiscovered(true);
  // Written on the worker's thread and read on the test's, hence atomic.
  std::atomic<bool> initEnded{false};
  // The ping brings the 901 that triggers the stop. Nothing in this test signals the wait that
  // follows, so it is the stop that has to end it.
  member->onInitialize = [&](ScriptedController& c) {
    c.RequestPing();
    bool signalled = c.WaitTestSignal(-1);
    initEnded = true;
    return signalled;
  };
  std::promise<bool> ioStop;
  // The pair holds the member and the member holds this handler. A shared pointer captured here
  // would close the circle and neither would ever be freed.
  std::weak_ptr<CVkP2HADevice> weakPair = pair;
  member->onReceive = [&, weakPair](ScriptedController&, uint32_t type) {
    if (type != 901) return;
    if (auto p = weakPair.lock()) {
      p->Disconnect();
      // The worker must count as not running as soon as it has been told to stop, even before it
      // is joined. The promise can be set only once, which fits the single ping and its single
      // answer.
      ioStop.set_value(!p->IsPairWorkerRunning());
    }
  };
  // Both handlers are in place before the check is queued, because the worker may use them at
  // once.
  pair->AddChildDevice(member);
  pair->QueuePairCheck(nullptr);

  auto result = ioStop.get_future();
  EXPECT_TRUE(result.get()) << "told to stop from the I/O thread";
  auto joined = std::async(std::launch::async, [&] { return pair->Disconnect(); });
  // This Disconnect joins the worker, so once it has returned initEnded is final and can be
  // checked.
  joined.wait();
  EXPECT_TRUE(initEnded) << "the member's wait ended on the stop";
  EXPECT_FALSE(member->IsActive());
}

namespace {

class DestroyNotingPair : public CVkP2HADevice {
 public:
  // Keeps only a reference to the promise, so the promise has to outlive the pair; both blocks
  // below declare it first.
  explicit DestroyNotingPair(std::promise<std::thread::id>& done) : done_(done) {}
  // Records the thread that drops the last reference, since the destructor runs there.
  ~DestroyNotingPair() override { done_.set_value(std::this_thread::get_id()); }

 private:
  std::promise<std::thread::id>& done_;
};

}  // namespace

// A pair let go while its worker reconciles goes on the worker's thread when
// the worker is done with it; one let go while the worker idles stops and
// joins it.
TEST(VkP2HADevice, PairLetGoWhileItsWorkerRuns) {
  {
    std::promise<std::thread::id> destroyed;
    std::promise<void> proceed;
    std::promise<void> initStarted;
    auto proceedFuture = proceed.get_future().share();
    auto pair = std::make_shared<DestroyNotingPair>(destroyed);
    ScriptedUnitPair u(0x1000, 0x2000, pair);
    u.primary->onInitialize = [&, proceedFuture](ScriptedController&) {
      initStarted.set_value();
      // Holds the worker inside the reconcile until the test has let go of everything, so the
      // outcome does not depend on timing.
      proceedFuture.wait();
      return true;
    };
    pair->QueuePairCheck(nullptr);
    // Without this wait the references could go before the worker has started on the entry, and
    // the test would cover the idle case instead.
    initStarted.get_future().wait();
    std::weak_ptr<CVkP2HADevice> weak = pair;
    // The fixture holds the pair as well, so both references must go before the worker's is the
    // last one.
    pair.reset();
    u.pair.reset();
    u.primary.reset();
    u.redundant.reset();
    EXPECT_FALSE(weak.expired()) << "the worker holds it while it reconciles";
    proceed.set_value();
    auto gone = destroyed.get_future();
    EXPECT_NE(gone.get(), std::this_thread::get_id()) << "destroyed on the worker's thread";
  }
  {
    std::promise<std::thread::id> destroyed;
    auto pair = std::make_shared<DestroyNotingPair>(destroyed);
    pair->QueuePairCheck(nullptr);
    // Until the worker has handled the entry and let go of the pair.
    ASSERT_TRUE(Eventually([&] { return pair->WaitPairWorkerIdle(std::chrono::seconds(1)); }));
    // A count of one shows that the worker has let go of the pair, so the reset below drops the
    // last reference on this thread.
    ASSERT_EQ(pair.use_count(), 1);
    auto gone = destroyed.get_future();
    pair.reset();
    // No waiting is allowed: the destructor runs inside reset, so the promise must be set by the
    // time reset returns.
    ASSERT_EQ(gone.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    EXPECT_EQ(gone.get(), std::this_thread::get_id());
  }
}
