// P2 announcements: which devices an Announce becomes, how the members of a
// pair meet, and, against two scripted devices on 127.0.0.1, an announced
// pair that its worker brings online, primary first.
#include <gtest/gtest.h>

#include "AnnounceTestSupport.h"

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "../devices/P2PairTestSupport.h"
#include "platform/Clock.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/registry/VkDBHarnwell.h"

using namespace vktest;
using VkDiscovery::CVkP2AnnounceProcessor;
using VkDiscovery::P2DeviceKind;

namespace {

// The status word joins a role bit to a position bit. 0x1000 is active and 0x2000 standby, while
// 0x8000 is primary and 0x4000 redundant. The active primary is therefore 0x9100 and the standby
// redundant 0x6100, the values that the wire-format test below sends as 00 00 91 00 and 00 00 61
// 00. 0x0100 is set in all four.
constexpr uint32_t kActivePrimary = 0x0100 | 0x1000 | 0x8000;
constexpr uint32_t kStandbyRedundant = 0x0100 | 0x2000 | 0x4000;
constexpr uint32_t kActiveRedundant = 0x0100 | 0x1000 | 0x4000;
constexpr uint32_t kStandbyPrimary = 0x0100 | 0x2000 | 0x8000;

uint32_t HostOrder(const std::string& ip) { return ntohl(::inet_addr(ip.c_str())); }

// A top object standing in for a family's own class (frame, audio matrix,
// chassis, panel network, Bremt box): keeps what the announcement gave it.
class TestTop : public CVkP2Device {
 public:
  // These members are filled by the apply functions the tests register, so a default value after
  // an Announce means that apply did not run or set nothing.
  bool largeMatrix = false;
  bool flag22 = false;
  p2_announce_data record{};
};

// Builds the entry for SetDeviceKind: create makes a T carrying the given type, and apply, when
// there is one, receives the object as a T together with the announced record.
template <class T>
P2DeviceKind KindOf(int32_t type, std::function<void(T&, const p2_announce_data&)> apply = {}) {
  P2DeviceKind kind;
  kind.create = [type]() -> CVkDevicePtr {
    auto d = std::make_shared<T>();
    d->SetDeviceType(type);
    return d;
  };
  // The cast is unchecked, so this apply may only ever see objects made by the create above.
  // Without a function, kind.apply stays empty instead of wrapping an empty std::function, which
  // would throw when called.
  if (apply) kind.apply = [apply](const CVkDevicePtr& d, const p2_announce_data& r) { apply(static_cast<T&>(*d), r); };
  return kind;
}

// Everything handed to the registry, with its protocol.
struct Handed {
  CVkDevicePtr device;
  // Taken from the last protocol its UI interface saw, not from the single call. With several
  // calls for one type, the entries of that type share the value of the latest one, which is why
  // tests clear the calls between cases.
  bool withProtocol;
};
// Collects by device type, so the order of the result follows AllDeviceTypes() and not the order
// of the announcements. Calls add up until ClearCalls, so a loop that expects exactly one device
// has to clear them before each case.
std::vector<Handed> HandedDevices(FakeManager& ui) {
  std::vector<Handed> all;
  for (uint16_t type : AllDeviceTypes()) {
    FakeUIInterface* u = ui.Ui(type);
    for (const auto& c : u->Calls())
      if (c.op == "AddDeviceIntoList") all.push_back({c.device, u->lastProtocol != nullptr});
  }
  return all;
}

// Accepts both shapes an announcement can produce: the pair itself, or a top object with the pair
// as a direct child. It looks only one level down, returns the first pair found, and gives null
// for a null device or when there is no pair.
std::shared_ptr<CVkP2HADevice> PairOf(const CVkDevicePtr& device) {
  if (auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(device)) return pair;
  CVkDeviceList children;
  if (device) device->GetChildren(children);
  for (const auto& c : children)
    if (auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(c)) return pair;
  return nullptr;
}

// Gives the fixture tests a suite name of their own; the tests under P2Announce do without the
// fixture and set up what they need themselves.
struct P2AnnounceProcessor : AnnounceProcessorTest {};

}  // namespace

// Among these sizes just the square 64x64 and 128x128 count as standalone. 64x128 shows that one
// matching side is not enough, and 32x32 that being square is not enough either.
TEST(P2Announce, StandaloneMatrixSizes) {
  struct Case {
    uint16_t inputs, outputs;
    bool standalone, sixtyFour;
  } cases[] = {{64, 64, true, true}, {128, 128, true, false}, {64, 128, false, false}, {32, 32, false, false}};
  for (const auto& k : cases) {
    auto r = AnnounceRecord(2, 7, "Z", 0, k.inputs, k.outputs);
    EXPECT_EQ(CVkP2AnnounceProcessor::IsStandaloneMatrix(r), k.standalone) << k.inputs << "x" << k.outputs;
    EXPECT_EQ(CVkP2AnnounceProcessor::IsStandaloneMatrix64(r), k.sixtyFour) << k.inputs << "x" << k.outputs;
  }
}

// The standby announcing first is parked; a second standby of the same pair
// replaces it; the active member then takes the parked one into its pair,
// which gets its protocol only then.
TEST_F(P2AnnounceProcessor, ParkedStandbyJoinsItsActivePartner) {
  Announce("10.0.0.22", AnnounceRecord(4, 1, "R-OLD", kStandbyRedundant));
  auto first = processor->FindPendingPair(HostOrder("10.0.0.21"));
  ASSERT_NE(first.first, nullptr);
  ASSERT_NE(first.second, nullptr);
  // While parked, the protocol travels beside the controller as the second half of the entry and
  // is not attached to it.
  EXPECT_EQ(first.first->GetProtocol(), nullptr) << "not given yet";
  EXPECT_TRUE(first.first->IsDiscovered());
  EXPECT_EQ(first.first->GetPort(), 18002);
  std::weak_ptr<CVkP2Controller> older = first.first;
  // Lets go of the test's own references. If they were kept, the replaced controller would stay
  // alive and the expiry check below would fail.
  first = {};

  Announce("10.0.0.22", AnnounceRecord(4, 1, "R-NEW", kStandbyRedundant));
  EXPECT_EQ(processor->GetPendingPairCount(), 1u);
  EXPECT_TRUE(older.expired()) << "replaced objects are deleted";
  EXPECT_TRUE(HandedDevices(ui).empty());

  Announce("10.0.0.21", AnnounceRecord(4, 1, "P", kActivePrimary));
  EXPECT_EQ(processor->GetPendingPairCount(), 0u);
  auto handed = HandedDevices(ui);
  ASSERT_EQ(handed.size(), 1u);
  auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(handed[0].device);
  ASSERT_NE(pair, nullptr) << "a system-controller pair goes to the registry itself";
  EXPECT_EQ(pair->GetDeviceType(), DeviceType::HASystemController);
  // The pair has no link of its own, so none is handed over; each member carries its own protocol,
  // as checked below.
  EXPECT_FALSE(handed[0].withProtocol);
  ASSERT_EQ(pair->GetChildCount(), 2);
  auto primary = pair->GetPrimaryController();
  auto redundant = pair->GetRedundantController();
  EXPECT_EQ(primary->GetSerialNumber(), "P");
  EXPECT_EQ(redundant->GetSerialNumber(), "R-NEW");
  EXPECT_NE(primary->GetProtocol(), nullptr);
  EXPECT_NE(redundant->GetProtocol(), nullptr);
  EXPECT_EQ(primary->GetDeviceType(), DeviceType::SystemController);
  EXPECT_EQ(pair->GetGUID(), "10.0.0.21");
  EXPECT_EQ(redundant->GetGUID(), "10.0.0.21_1");
  for (const auto& t : transports) EXPECT_EQ(t.second, 18002) << t.first;
}

// An active member does not wait for its partner. The pair is completed with an empty controller
// whose status word holds just the opposite position bit: 0x4000 beside an active primary, 0x8000
// beside an active redundant one.
TEST_F(P2AnnounceProcessor, ActiveMemberWithoutPartnerGetsAPlaceholder) {
  struct Case {
    const char* ip;
    uint32_t status;
    uint32_t placeholderBits;
  } cases[] = {{"10.0.0.21", kActivePrimary, 0x4000}, {"10.0.0.32", kActiveRedundant, 0x8000}};
  for (const auto& k : cases) {
    ui.Ui(DeviceType::HASystemController)->ClearCalls();
    Announce(k.ip, AnnounceRecord(4, 1, "A", k.status));
    auto handed = HandedDevices(ui);
    ASSERT_EQ(handed.size(), 1u) << k.ip;
    auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(handed[0].device);
    CVkDeviceList members;
    pair->GetChildren(members);
    ASSERT_EQ(members.size(), 2u);
    // The placeholder is the second child in both cases, because the announced member is added
    // first whatever its position. The children are read in order here, as a lookup by position
    // would hide that.
    auto placeholder = std::dynamic_pointer_cast<CVkP2Controller>(members[1]);
    EXPECT_EQ(placeholder->GetStatusWord(), k.placeholderBits) << k.ip;
    EXPECT_EQ(placeholder->GetDeviceType(), DeviceType::SystemController);
    EXPECT_EQ(placeholder->GetProtocol(), nullptr);
    EXPECT_EQ(placeholder->GetIPAddress(), "");
    EXPECT_FALSE(placeholder->IsDiscovered());
    EXPECT_EQ(placeholder->GetSerialNumber(), "");
  }
}

// A standby whose pair the registry holds (same base address) is wrapped in
// a pair object and handed on at once; one without is parked.
TEST_F(P2AnnounceProcessor, StandbyOfAKnownPairIsHandedOnAtOnce) {
  struct Case {
    const char* what;
    bool underFrame;
    bool discovered;
    bool handed;
  } cases[] = {{"known pair", false, true, true},
               {"known pair under its frame", true, true, true},
               {"known pair not discovered", false, false, false}};
  for (const auto& k : cases) {
    // Each case needs an empty registry, empty call lists and no parked standby. A known pair left
    // from the case before has the same base address and would make the undiscovered case pass on
    // its standby too.
    CVkDBHarnwell::GetInstance()->Release();
    for (uint16_t type : AllDeviceTypes()) ui.Ui(type)->ClearCalls();
    processor->ClearPendingPairs();

    auto known = std::make_shared<CVkP2HADevice>();
    known->SetDeviceType(k.underFrame ? DeviceType::HAFrameController : DeviceType::HASystemController);
    auto member = std::make_shared<CVkP2Controller>();
    member->SetPositionBits(0x8000);
    member->SetIPAddress("10.0.0.21");
    known->AddChildDevice(member);
    CVkDevicePtr root = known;
    if (k.underFrame) {
      root = std::make_shared<TestTop>();
      root->SetDeviceType(DeviceType::MatrixFrame);
      root->AddChildDevice(known);
    }
    // The flag is set on the top-level device alone. In the frame case that is the frame and not
    // the pair below it, so the lookup has to go by the root's state.
    root->SetDiscovered(k.discovered);
    CVkDBHarnwell::GetInstance()->AppendDevice(root);

    // Class and subtype must lead to the same kind of pair as the known one: 2/2 announces a frame
    // controller, 4/1 a system controller.
    const uint32_t entityClass = k.underFrame ? 2 : 4;
    const uint32_t subtype = k.underFrame ? 2 : 1;
    Announce("10.0.0.22", AnnounceRecord(entityClass, subtype, "R", kStandbyRedundant));
    auto handed = HandedDevices(ui);
    EXPECT_EQ(handed.size(), k.handed ? 1u : 0u) << k.what;
    EXPECT_EQ(processor->GetPendingPairCount(), k.handed ? 0u : 1u) << k.what;
    if (!handed.empty()) {
      auto pair = PairOf(handed[0].device);
      ASSERT_NE(pair, nullptr);
      // No placeholder is added here: the partner already exists in the registry's pair, and this
      // wrapper only carries the standby there.
      ASSERT_EQ(pair->GetChildCount(), 1) << "the standby alone";
      EXPECT_NE(pair->GetRedundantController()->GetProtocol(), nullptr);
    }
  }
}

// Which kinds of devices an entity becomes, and what goes to the registry.
TEST_F(P2AnnounceProcessor, EntityKinds) {
  processor->SetDeviceKind(DeviceType::OrvikSAMatrix,
                           KindOf<TestTop>(DeviceType::OrvikSAMatrix, [](TestTop& t, const p2_announce_data& r) {
                             t.largeMatrix = !CVkP2AnnounceProcessor::IsStandaloneMatrix64(r);
                           }));
  processor->SetDeviceKind(DeviceType::SSSC, KindOf<TestTop>(DeviceType::SSSC));
  struct Case {
    uint32_t entityClass, subtype;
    uint16_t inputs, outputs;
    int32_t top, pair, controller;
    bool large;
  } cases[] = {
      {4, 1, 0, 0, DeviceType::HASystemController, DeviceType::HASystemController, DeviceType::SystemController, false},
      {9, 1, 0, 0, DeviceType::SSSC, DeviceType::HASystemController, DeviceType::SystemController, false},
      {13, 1, 0, 0, DeviceType::SSSC, DeviceType::HASystemController, DeviceType::SystemController, false},
      {2, 7, 64, 64, DeviceType::OrvikSAMatrix, DeviceType::OrvikSAHAZarn, DeviceType::OrvikSAZarn, false},
      {2, 7, 128, 128, DeviceType::OrvikSAMatrix, DeviceType::OrvikSAHAZarn, DeviceType::OrvikSAZarn, true},
      {2, 7, 64, 128, DeviceType::OrvikHAZarn, DeviceType::OrvikHAZarn, DeviceType::OrvikZarn, false},
      {2, 9, 0, 0, DeviceType::OrvikHAZarn, DeviceType::OrvikHAZarn, DeviceType::OrvikSaltor1500, false},
      // No frame class registered: the pair goes on by itself.
      {2, 2, 0, 0, DeviceType::HAFrameController, DeviceType::HAFrameController, DeviceType::FrameController, false},
  };
  // All rows announce an active primary, so each one reaches the registry at once and nothing is
  // parked. The 2/2 row relies on no frame kind being registered yet, so the registration after
  // this loop must stay there.
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.entityClass) + "/" + std::to_string(k.subtype) + " " + std::to_string(k.inputs));
    for (uint16_t type : AllDeviceTypes()) ui.Ui(type)->ClearCalls();
    Announce("10.0.1.21", AnnounceRecord(k.entityClass, k.subtype, "X", kActivePrimary, k.inputs, k.outputs));
    auto handed = HandedDevices(ui);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].device->GetDeviceType(), k.top);
    auto pair = PairOf(handed[0].device);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->GetDeviceType(), k.pair);
    EXPECT_EQ(pair->GetPrimaryController()->GetDeviceType(), k.controller);
    // Only tops made by the kinds registered above are of this class. For rows whose top is the
    // pair itself the cast gives null and the large column goes unchecked.
    if (auto top = std::dynamic_pointer_cast<TestTop>(handed[0].device)) {
      EXPECT_EQ(top->largeMatrix, k.large);
    }
  }

  // A frame class registered: the pair goes under a new frame.
  processor->SetDeviceKind(DeviceType::MatrixFrame, KindOf<TestTop>(DeviceType::MatrixFrame));
  for (uint16_t type : AllDeviceTypes()) ui.Ui(type)->ClearCalls();
  Announce("10.0.1.31", AnnounceRecord(2, 2, "F", kActivePrimary));
  auto handed = HandedDevices(ui);
  ASSERT_EQ(handed.size(), 1u);
  EXPECT_EQ(handed[0].device->GetDeviceType(), DeviceType::MatrixFrame);
  // The frame is the pair's parent, so handing over the frame alone carries the whole tree.
  EXPECT_EQ(PairOf(handed[0].device)->GetParent(), handed[0].device);
}

// An unhandled class or subtype is dropped whether the sender is active or standby; the standby
// with subtype 3 is not even parked. An empty address builds nothing although its record is a
// valid 4/1 one.
TEST_F(P2AnnounceProcessor, AnnouncementsThatBuildNothing) {
  Announce("10.0.0.5", AnnounceRecord(5, 0, "X", kActivePrimary));
  Announce("10.0.0.6", AnnounceRecord(2, 3, "X", kActivePrimary));
  Announce("10.0.0.7", AnnounceRecord(2, 3, "X", kStandbyPrimary));
  processor->AddEntityToMap("", 0, AnnounceRecord(4, 1, "X", kActivePrimary));
  // Panel networks and Bremt boxes wait for their classes.
  Announce("10.0.0.8", AnnounceRecord(3, 0, "X", 0));
  Announce("10.0.0.9", AnnounceRecord(10, 0, "X", 0));
  EXPECT_TRUE(HandedDevices(ui).empty());
  EXPECT_EQ(processor->GetPendingPairCount(), 0u);
  // Not even a transport was asked for, so these announcements are turned away before any
  // connection object is made.
  EXPECT_TRUE(transports.empty());
}

TEST_F(P2AnnounceProcessor, PanelNetworkConnectsOnItsAnnouncedPort) {
  processor->SetDeviceKind(DeviceType::Drelm,
                           KindOf<TestTop>(DeviceType::Drelm, [](TestTop& t, const p2_announce_data& r) {
                             t.record = r;
                             t.flag22 = (r.Flags() & (1u << 22)) != 0;
                           }));
  struct Case {
    uint16_t port;
    // An announced port of 0 falls back to 18002, and any other value, here 5000, is used as it
    // is.
    int32_t expected;
    bool flag;
  } cases[] = {{0, 18002, true}, {5000, 5000, false}};
  for (const auto& k : cases) {
    for (uint16_t type : AllDeviceTypes()) ui.Ui(type)->ClearCalls();
    transports.clear();
    auto r = AnnounceRecord(3, 0, "PN", 0);
    platform::PutBE16(r.bytes + 143, k.port);
    // 0x3FFFFF sets bits 0 to 21, everything below the tested one. The second case would therefore
    // fail if the flag were read from a neighbouring bit or as "any bit set".
    platform::PutBE32(r.bytes + 84, k.flag ? (1u << 22) : 0x3FFFFFu);
    Announce("10.0.2.1", r);
    auto handed = HandedDevices(ui);
    ASSERT_EQ(handed.size(), 1u);
    auto panel = std::dynamic_pointer_cast<TestTop>(handed[0].device);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(handed[0].withProtocol) << "handed with its protocol";
    // The protocol passed to the UI interface and the one the panel holds are the same object, so
    // there is a single link per panel.
    EXPECT_EQ(panel->GetProtocol(), ui.Ui(DeviceType::Drelm)->lastProtocol);
    EXPECT_EQ(panel->GetIPAddress(), "10.0.2.1");
    EXPECT_EQ(panel->GetPort(), k.expected);
    EXPECT_TRUE(panel->IsActive());
    EXPECT_EQ(panel->flag22, k.flag);
    EXPECT_EQ(panel->record.Serial(), "PN");
    ASSERT_EQ(transports.size(), 1u);
    EXPECT_EQ(transports[0], std::make_pair(std::string("10.0.2.1"), k.expected));
  }
}

TEST_F(P2AnnounceProcessor, BremtBoxTakesItsAnnouncedIdentity) {
  processor->SetDeviceKind(
      DeviceType::EthernetDorrin,
      KindOf<TestTop>(DeviceType::EthernetDorrin, [](TestTop& t, const p2_announce_data& r) { t.record = r; }));
  auto r = AnnounceRecord(10, 0, "DN-77", 0);
  // Forty characters go into a field of 32, which leaves it full with no terminating zero. The
  // alias must then stop at the field's width, at exactly 32 characters, and not run on into the
  // bytes behind it.
  platform::ansi::FillField(r.bytes + 60, 32, std::string(40, 'B'), false);  // not terminated
  const uint8_t ip[4] = {10, 0, 3, 7}, mask[4] = {255, 255, 255, 0}, gateway[4] = {10, 0, 3, 1};
  std::memcpy(r.bytes + 135, ip, 4);
  std::memcpy(r.bytes + 152, mask, 4);
  std::memcpy(r.bytes + 169, gateway, 4);
  // The low byte comes first: 0x88, 0x13 is 0x1388, which is 5000. Read the other way round it
  // would be 0x8813, or 34835. The panel network's port above is big-endian, so the two must not
  // share a reader.
  r.bytes[189] = 0x88;
  r.bytes[190] = 0x13;
  r.bytes[132] = 7;
  r.bytes[133] = 2;
  std::memcpy(r.bytes + 92, "HW-1.0-X", 8);
  std::memcpy(r.bytes + 108, "APP2.1", 6);
  // The sender's address differs from the one in the record on purpose; the box must end up with
  // the record's 10.0.3.7.
  Announce("10.0.3.99", r);

  auto handed = HandedDevices(ui);
  ASSERT_EQ(handed.size(), 1u);
  auto box = handed[0].device;
  EXPECT_FALSE(handed[0].withProtocol);
  EXPECT_EQ(box->GetAlias(), std::string(32, 'B'));
  EXPECT_EQ(box->GetIPAddress(), "10.0.3.7");
  EXPECT_EQ(box->GetSubNet(), "255.255.255.0");
  EXPECT_EQ(box->GetGateway(), "10.0.3.1");
  EXPECT_EQ(box->GetPort(), 5000) << "little-endian port";
  EXPECT_EQ(box->GetMACAddress(), "00-1B-2C-3D-4E-5F");
  EXPECT_FALSE(box->GetGUID().empty()) << "a new GUID";

  auto info = CVkP2AnnounceProcessor::ReadBremtAnnounce(r);
  // The type byte 7 becomes two digits of text with a leading zero.
  EXPECT_EQ(info.typeCode, "07");
  EXPECT_EQ(info.serial, "DN-77");
  EXPECT_EQ(info.hardwareVersion, "HW-1.0-X");
  EXPECT_EQ(info.applicationVersion, "APP2.1");
  EXPECT_EQ(info.sfpPortCount, 2);
  EXPECT_EQ(info.port, 5000);
}

TEST_F(P2AnnounceProcessor, ClearPendingPairsDropsParkedStandbys) {
  Announce("10.0.0.22", AnnounceRecord(4, 1, "R", kStandbyRedundant));
  Announce("10.0.0.25", AnnounceRecord(4, 1, "R2", kStandbyPrimary));
  EXPECT_EQ(processor->GetPendingPairCount(), 2u);
  // Only weak references are kept, and the returned temporaries die with each statement. After
  // ClearPendingPairs, expiry therefore proves that the parked list was the last owner of both the
  // controller and its protocol.
  std::weak_ptr<CVkP2Controller> parked = processor->FindPendingPair(HostOrder("10.0.0.21")).first;
  std::weak_ptr<VkProtocol::CVkProtocol> protocol = processor->FindPendingPair(HostOrder("10.0.0.21")).second;
  EXPECT_NE(processor->FindPendingPair(HostOrder("10.0.0.25")).first, nullptr);
  EXPECT_EQ(processor->FindPendingPair(HostOrder("10.0.0.22")).first, nullptr);
  processor->ClearPendingPairs();
  EXPECT_EQ(processor->GetPendingPairCount(), 0u);
  EXPECT_TRUE(parked.expired());
  EXPECT_TRUE(protocol.expired());
}

// A short Announce is not rejected: its missing fields read as zero.
TEST_F(P2AnnounceProcessor, ShortAnnouncementBuildsItsDevices) {
  // The fixture's unique_ptr owns the processor, and the sink has to be a shared_ptr. The empty
  // deleter lends the object without a second owner, which would delete it twice.
  auto sink = std::shared_ptr<CVkP2AnnounceProcessor>(processor.get(), [](CVkP2AnnounceProcessor*) {});
  VkDiscovery::CVkDiscoveryP2Ethernet discovery;
  discovery.SetAnnounceSink(sink);
  auto record = AnnounceRecord(4, 1, "SHORT", kActivePrimary);
  // Fills bytes 50 to 53 of the record, which the cut below removes from the datagram. A zero read
  // back later shows that the missing field was zeroed and not picked up from beyond the received
  // length.
  platform::PutBE32(record.bytes + 50, 0xFFFFFFFF);
  PeerBytes datagram = PeerFrame(4, PeerBytes(record.bytes, record.bytes + 191));
  // 8 header bytes and 50 record bytes remain. The status word at 46 to 49 is the last field that
  // arrives whole, so the controller can still be recognised as active and primary.
  datagram.resize(8 + 50);  // up to the status word
  sockaddr_in from{};
  from.sin_addr.s_addr = ::inet_addr("10.0.4.21");
  EXPECT_EQ(discovery.ProcessDiscoveryMessage(datagram.data(), static_cast<int>(datagram.size()), from), 0);
  discovery.SetAnnounceSink(nullptr);

  auto handed = HandedDevices(ui);
  ASSERT_EQ(handed.size(), 1u);
  auto primary = PairOf(handed[0].device)->GetPrimaryController();
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->GetSerialNumber(), "SHORT");
  EXPECT_TRUE(primary->IsActiveController());
  EXPECT_EQ(primary->GetEntityField50(), 0) << "not carried: zero";
  EXPECT_EQ(primary->GetIPAddress(), "10.0.4.21");
}

TEST(P2Announce, InstalledAsTheDiscoverysSink) {
  auto processor = CVkP2AnnounceProcessor::InstallAnnounceSink();
  auto* discovery = VkDiscovery::CVkDiscoveryManager::GetInstance()->GetP2EthernetDiscovery();
  if (discovery == nullptr) GTEST_SKIP() << "no P2 discovery in this process";
  EXPECT_NE(processor, nullptr);
  // The discovery belongs to the process-wide manager and outlives this test, so the sink is taken
  // off again.
  discovery->SetAnnounceSink(nullptr);
}

namespace {

// The pair UI interface as the registry's merge does it: a new pair is
// appended and checked with null; a known one gets the announced pair.
class PairUIInterface : public FakeUIInterface {
 public:
  int AddDeviceIntoList(const CVkDevicePtr& device, std::shared_ptr<VkProtocol::CVkProtocol> protocol) override {
    // Records the call first, so tests can inspect the device whichever branch follows. The record
    // also keeps the device alive until ClearCalls.
    FakeUIInterface::AddDeviceIntoList(device, std::move(protocol));
    auto pair = PairOf(device);
    if (!pair) return 1;
    for (const auto& root : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
      auto known = PairOf(root);
      // Two pairs are the same when their base addresses match; the identity check keeps a pair
      // from being merged into itself.
      if (known && known != pair && known->GetBaseIP() == pair->GetBaseIP()) {
        known->SetDiscovered(true);
        // The announced pair is passed to the known pair's worker and never appended, so the
        // registry keeps one entry per base address.
        known->QueuePairCheck(pair);
        return 1;
      }
    }
    device->SetDiscovered(true);
    // The pair joins the registry before its check is queued, because the worker runs on another
    // thread and may start at once. Null means there is no announced pair to merge, just the
    // pair's own members to bring online.
    CVkDBHarnwell::GetInstance()->AppendDevice(device);
    pair->QueuePairCheck(nullptr);
    return 1;
  }
};

}  // namespace

// Two scripted controllers on 127.0.0.1: the standby announces first and is
// parked; the active primary's announcement makes the pair, the registry's
// merge queues it, and the pair's worker brings the primary and then the
// redundant controller online, with one UM_NEW_DEVICE_FOUND.
TEST(P2Announce, AnnouncedPairComesOnlinePrimaryFirst) {
  MainFrameRecorder frame;
  RegistryScope registry;
  std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
  rows.push_back({DeviceType::HASystemController, [] { return std::make_unique<PairUIInterface>(); }});
  rows.push_back({DeviceType::SystemController, [] { return std::make_unique<FakeUIInterface>(); }});
  CVkDeviceUIInterfaceManager manager(rows);
  ScopedManager uiScope(manager);

  ScriptedP2Peer primaryDevice(AnswerPingWith("SC-P"));
  ScriptedP2Peer redundantDevice(AnswerPingWith("SC-R"));
  auto log = std::make_shared<StepLog>();
  // The lambda refers to the scripted devices by reference. The processor is declared after them
  // and so is destroyed before them.
  CVkP2AnnounceProcessor processor([&](const std::string& host, int32_t) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primaryDevice.Port() : redundantDevice.Port());
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  P2DeviceKind controllerKind;
  controllerKind.create = [log]() -> CVkDevicePtr {
    auto c = std::make_shared<ScriptedController>(log);
    c->SetDeviceType(DeviceType::SystemController);
    return c;
  };
  processor.SetDeviceKind(DeviceType::SystemController, controllerKind);

  processor.AddEntityToMap("10.0.0.22", NetworkAddress("10.0.0.22"), AnnounceRecord(4, 1, "SC-R", kStandbyRedundant));
  EXPECT_EQ(processor.GetPendingPairCount(), 1u);
  EXPECT_TRUE(CVkDBHarnwell::GetInstance()->GetDeviceList().empty());
  processor.AddEntityToMap("10.0.0.21", NetworkAddress("10.0.0.21"), AnnounceRecord(4, 1, "SC-P", kActivePrimary));
  EXPECT_EQ(processor.GetPendingPairCount(), 0u);

  // The pair's worker runs on its own thread, so the test waits for this message before it reads
  // the steps and the states.
  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_P2_DISCOVER_STANDBY));
  frame.PumpAll();
  EXPECT_EQ(log->Steps(),
            (std::vector<std::string>{"connect 10.0.0.21", "init 10.0.0.21", "connect 10.0.0.22", "init 10.0.0.22"}));
  auto devices = CVkDBHarnwell::GetInstance()->GetDeviceList();
  ASSERT_EQ(devices.size(), 1u);
  auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(devices[0]);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(frame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 1u);
  EXPECT_EQ(frame.Posted_()[0].msg, vkmsg::UM_NEW_DEVICE_FOUND);
  EXPECT_EQ(frame.Posted_()[0].device, pair);
  EXPECT_EQ(frame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u);
  EXPECT_TRUE(pair->IsActive());
  EXPECT_TRUE(pair->GetPrimaryController()->IsActive());
  EXPECT_TRUE(pair->GetRedundantController()->IsActive());
  EXPECT_EQ(pair->GetActiveController(), pair->GetPrimaryController());
  EXPECT_EQ(pair->GetStandbyIPAddress(), "10.0.0.22");
  EXPECT_EQ(primaryDevice.Accepted(), 1);
  EXPECT_EQ(redundantDevice.Accepted(), 1);

  // The ping thread's checks: the standby stops answering and goes offline
  // on its second silent check; the wall clock is the test's.
  CVkDevice::TimePoint now = CVkDevice::Clock::now();
  // The source reads now by reference, so adding to the variable later moves the wall clock
  // without any sleep.
  platform::clock::ScopedSource wallClock([&now] { return now; });
  auto primary = pair->GetPrimaryController();
  auto redundant = pair->GetRedundantController();
  // An empty script keeps the connection open but answers nothing, which makes the device silent
  // and not disconnected.
  redundantDevice.SetScript({});
  frame.Clear();
  EXPECT_EQ(pair->CheckActive(), 1);
  EXPECT_EQ(pair->CheckActive(), 1);
  ASSERT_TRUE(redundantDevice.WaitForFrames(P2Msg::RequestPing, 2)) << "a silent check sends the ping request";
  ASSERT_TRUE(primaryDevice.WaitForFrames(P2Msg::RequestPing, 2));
  // The third check must find the primary's answer already received; without this wait it could
  // run too early and judge the active member silent as well.
  ASSERT_TRUE(vktest::Eventually([&] { return primary->IsAlive(); })) << "the active member answered its ping";
  EXPECT_EQ(pair->CheckActive(), 1) << "the active member's answer";
  EXPECT_FALSE(redundant->IsActive());
  EXPECT_TRUE(redundant->IsDisconnected());
  EXPECT_EQ(redundant->GetDisconnectTime(), now);
  EXPECT_TRUE(redundantDevice.WaitForClientClose());
  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_P2_REQUEST_PING_FAILED));
  EXPECT_EQ(frame.Posted_()[0].device, redundant);
  // Moves the test's clock on after the disconnect. The next check then asks the offline member's
  // UI interface, once, to send a discovery packet for it.
  now += std::chrono::seconds(20);
  pair->CheckActive();
  auto* memberUi = dynamic_cast<FakeUIInterface*>(manager.ForType(DeviceType::SystemController).Get());
  ASSERT_EQ(memberUi->CallNames(), std::vector<std::string>{"SendDiscoveryPackge"});
  EXPECT_EQ(memberUi->Calls()[0].device, redundant);
  memberUi->ClearCalls();

  // The pair is announced again: the merge hands the announced pair to the
  // known one, whose worker finds nothing to do and deletes it.
  processor.AddEntityToMap("10.0.0.21", NetworkAddress("10.0.0.21"), AnnounceRecord(4, 1, "SC-P", kActivePrimary));
  auto* ui = dynamic_cast<FakeUIInterface*>(manager.ForType(DeviceType::HASystemController).Get());
  ASSERT_EQ(ui->Calls().size(), 2u);
  std::weak_ptr<CVkDevice> announced = ui->Calls()[1].device;
  // The recorded call still holds the announced pair. Dropping it leaves the worker's reference as
  // the one that decides when the weak pointer expires.
  ui->ClearCalls();
  EXPECT_TRUE(vktest::Eventually([&] { return announced.expired(); }));
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);

  // Leaving the registry disconnects the pair: worker stopped, links closed.
  CVkDBHarnwell::GetInstance()->Release();
  // The test still holds the pair here, so the stopped worker and closed links come from leaving
  // the registry and not from the pair's destruction.
  EXPECT_FALSE(pair->IsPairWorkerRunning());
  EXPECT_TRUE(primaryDevice.WaitForClientClose());
  EXPECT_TRUE(redundantDevice.WaitForClientClose());
}

namespace {

// A system controller's Announce datagram as it comes off the wire: P2
// header (type 4, length 191), then the entity record with class 4,
// subtype 1, the serial, the MAC and the status word's four bytes.
PeerBytes SystemControllerAnnounce(const std::string& serial, const uint8_t (&status)[4]) {
  // The header is two big-endian 32-bit numbers, type 4 and length 0xBF, which is 191. The length
  // counts the record alone, so the whole datagram is 199 bytes.
  PeerBytes d = {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0xBF};
  PeerBytes record(191, 0x00);
  const uint8_t head[8] = {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01};
  std::memcpy(record.data(), head, 8);
  // Copied without a bound of its own. The serial has bytes 8 to 39, 32 in all, before the MAC
  // address at 40; the callers pass four characters, and the rest stays zero.
  std::memcpy(record.data() + 8, serial.data(), serial.size());
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(record.data() + 40, mac, 6);
  std::memcpy(record.data() + 46, status, 4);
  d.insert(d.end(), record.begin(), record.end());
  return d;
}

}  // namespace

// A pair announcing as devices do (primary active 00 00 91 00, its partner
// standby 00 00 61 00) reaches the registry with its active member connected.
TEST(P2Announce, RealPairReachesTheRegistryActiveMemberConnected) {
  MainFrameRecorder frame;
  RegistryScope registry;
  std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
  rows.push_back({DeviceType::HASystemController, [] { return std::make_unique<PairUIInterface>(); }});
  rows.push_back({DeviceType::SystemController, [] { return std::make_unique<FakeUIInterface>(); }});
  CVkDeviceUIInterfaceManager manager(rows);
  ScopedManager uiScope(manager);

  ScriptedP2Peer primaryDevice(AnswerPingWith("SC-P"));
  ScriptedP2Peer standbyDevice(AnswerPingWith("SC-R"));
  // Shared ownership this time, because the processor itself is installed as the discovery's sink.
  auto processor = std::make_shared<CVkP2AnnounceProcessor>([&](const std::string& host, int32_t) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primaryDevice.Port() : standbyDevice.Port());
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  P2DeviceKind controllerKind;
  controllerKind.create = []() -> CVkDevicePtr {
    auto c = std::make_shared<ScriptedController>();
    c->SetDeviceType(DeviceType::SystemController);
    return c;
  };
  processor->SetDeviceKind(DeviceType::SystemController, controllerKind);
  VkDiscovery::CVkDiscoveryP2Ethernet discovery;
  discovery.SetAnnounceSink(processor);

  // Written as wire bytes and not through the constants above, so the byte order is tested too.
  // Big-endian, they read 0x6100, standby and redundant, and 0x9100, active and primary.
  const uint8_t standbyStatus[4] = {0x00, 0x00, 0x61, 0x00};
  const uint8_t primaryStatus[4] = {0x00, 0x00, 0x91, 0x00};
  struct Datagram {
    const char* ip;
    PeerBytes bytes;
  } datagrams[] = {{"10.0.0.22", SystemControllerAnnounce("SC-R", standbyStatus)},
                   {"10.0.0.21", SystemControllerAnnounce("SC-P", primaryStatus)}};
  // The standby goes first, so it has to be parked and then claimed by the primary's announcement;
  // the pending count of 0 after the loop confirms both steps.
  for (auto& d : datagrams) {
    sockaddr_in from{};
    from.sin_addr.s_addr = ::inet_addr(d.ip);
    EXPECT_EQ(discovery.ProcessDiscoveryMessage(d.bytes.data(), static_cast<int>(d.bytes.size()), from), 0) << d.ip;
  }
  discovery.SetAnnounceSink(nullptr);
  EXPECT_EQ(processor->GetPendingPairCount(), 0u) << "the standby joined its active partner";

  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_P2_DISCOVER_STANDBY));
  frame.PumpAll();
  auto devices = CVkDBHarnwell::GetInstance()->GetDeviceList();
  ASSERT_EQ(devices.size(), 1u);
  auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(devices[0]);
  ASSERT_NE(pair, nullptr);
  auto primary = pair->GetPrimaryController();
  ASSERT_NE(primary, nullptr);
  EXPECT_EQ(primary->GetSerialNumber(), "SC-P");
  EXPECT_TRUE(primary->IsActiveController());
  EXPECT_EQ(pair->GetActiveController(), primary);
  EXPECT_TRUE(primary->IsActive());
  EXPECT_EQ(primaryDevice.Accepted(), 1);
  EXPECT_TRUE(pair->GetRedundantController()->IsStandbyController());
  EXPECT_EQ(pair->GetStandbyIPAddress(), "10.0.0.22");
  // Closes the links while the scripted devices and the UI manager still exist. The registry scope
  // was declared before them and ends after them, which would be too late.
  CVkDBHarnwell::GetInstance()->Release();
}
