// Router commands and the redundancy controls of a system controller against
// a scripted controller on 127.0.0.1: each command's exact payload and log
// line; a missing pairing argument sends nothing; pairing a controller as its
// own second controller takes its pair out of the tree.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "LogText.h"
#include "SystemControllerTestSupport.h"
#include "TestSupport.h"
#include "vorlign/devices/DeviceUiCalls.h"

using namespace sctest;
using vktest::ScriptedP2Peer;

namespace {

// Sends commands through a system controller and compares what arrives at the other end.
// CommandPair connects a real transport to a scripted peer and fills the pair's name maps through
// PutNick, because the log lines take level, source and destination names from there. The table
// test runs its commands in turn over that one connection, so frame counts are taken relative to
// the count before each command. The last test needs no socket: it uses recorded protocols, a
// recording user interface and a recorder for posted messages.
template <class Record>
void PutNick(CMapIdToPtr<Record>& map, uint16_t id, const char* nick) {
  Record r{};
  r.id = id;
  // strncpy fills the rest of a shorter name with zeros, but writes no terminator when the name
  // takes up the whole field.
  std::strncpy(r.nickName, nick, sizeof r.nickName);
  map.SetData(id, &r);
}

// A pair whose one controller talks to the scripted device.
struct CommandPair {
  // Declared first and therefore destroyed last, so the peer outlives the controller that is
  // connected to it.
  ScriptedP2Peer device;  // silent
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> controller = std::make_shared<CVkSystemController>();
  CommandPair() {
    pair->SetEntityClass(4);
    controller->SetEntityRecord(ScRecord(4, "SC-CMD", kPrimary | kActive));
    controller->AttachProtocol(nullptr, "127.0.0.1");
    // Must come before Connect() at the end of the constructor, so that the connection is made to
    // the scripted device's port.
    vktest::RedirectTransport(*controller, device.Port());
    controller->SetIPAddress("127.0.0.1");
    controller->SetAlias("Router A");
    pair->AddChildDevice(controller);
    PutNick(pair->GetLevelMap(), 1, "LEV1");
    PutNick(pair->GetLevelMap(), 2, "LEV2");
    PutNick(pair->GetLevelMap(), 3, "LEV3");
    PutNick(pair->GetLevelMap(), 17, "LEV17");
    PutNick(pair->GetSourceMap(), 5, "CAM5");
    PutNick(pair->GetSourceMap(), 4799, "CAM4799");
    // Source 4800 has a name, so its absence from the take's log line comes from its number and
    // not from a missing entry.
    PutNick(pair->GetSourceMap(), 4800, "BIG");
    PutNick(pair->GetDestinationMap(), 3, "MON3");
    EXPECT_EQ(controller->Connect(), 0);
  }
  // Runs before the members are destroyed, so the connection is closed while the peer still
  // exists.
  ~CommandPair() { controller->Disconnect(); }
};

P2PairControllerRecord ControllerRecord(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  P2PairControllerRecord r{};
  // Each filler byte depends on its position, so a shifted or shortened copy of the record shows
  // up in the payload. Bytes 1 to 4 are then overwritten with the address that the log prints,
  // such as 10.0.0.21.
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(0x40 + i);
  r[1] = a, r[2] = b, r[3] = c, r[4] = d;
  return r;
}

PeerBytes Concat(std::initializer_list<PeerBytes> parts) {
  PeerBytes all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

}  // namespace

TEST(RouterCommands, PayloadsAndLogLinesOnTheWire) {
  CommandPair p;
  const P2PairControllerRecord first = ControllerRecord(10, 0, 0, 21), second = ControllerRecord(10, 0, 0, 22);
  const P2MacAddress firstMac{0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03}, secondMac{0xAA, 0xBB, 0xCC, 0x04, 0x05, 0x06};
  const PeerBytes firstBytes(first.begin(), first.end()), secondBytes(second.begin(), second.end());

  // Sources on levels 1 (named), 2 (source unnamed), 3 (4,800: not logged),
  // 4 (level unnamed), 5 (0) and 17 (4,799: named).
  P2TakeRequest take;
  take.head = {1, 2, 3, 4};
  take.destination = 3;
  // The index is the level number minus one: sources[0] belongs to level 1 and sources[16] to
  // level 17.
  take.sources[0] = 5;
  take.sources[1] = 7;
  take.sources[2] = 4800;
  take.sources[3] = 5;
  take.sources[16] = 4799;
  // Four head bytes, the destination in two bytes, then two bytes for each level, all big-endian:
  // 4800 is 0x12C0.
  PeerBytes takeBytes = {1, 2, 3, 4, 0x00, 0x03, 0x00, 0x05, 0x00, 0x07, 0x12, 0xC0, 0x00, 0x05};
  // Fills up to level 17's slot at offset 6 + 2 * 16 = 38; the untouched levels 5 to 16 are sent
  // as 0. The final two bytes, 0x12BF, are source 4799.
  takeBytes.resize(6 + 2 * 16, 0);
  takeBytes.insert(takeBytes.end(), {0x12, 0xBF});

  P2SalvoRequest salvo;
  salvo.head = {9, 8, 7, 6};
  // Two different bytes make the order visible: the payload must end in 01 02.
  salvo.salvo = 0x0102;

  struct Case {
    const char* what;
    std::function<int(CVkSystemController&)> run;
    uint32_t type;
    PeerBytes payload;
    const char* log;  // null: nothing logged
  };
  const Case cases[] = {
      {"take", [&](CVkSystemController& c) { return c.TakeSwitch(take); }, SCMsg::TakeSwitch, takeBytes,
       "Take Switch on controller [Router A/127.0.0.1], Destination Name: MON3,\r\n"
       "Level Name: LEV1 -> Source Name: CAM5\r\nLevel Name: LEV17 -> Source Name: CAM4799\r\n \r\n"},
      {"salvo",
       [&](CVkSystemController& c) { return c.TakeSalvo(salvo, "Evening"); },
       SCMsg::TakeSalvo,
       {9, 8, 7, 6, 0x01, 0x02},
       "Take Salvo on controller [Router A/127.0.0.1], Salvo Name: Evening\r\n"},
      {"lock",
       [](CVkSystemController& c) { return c.LockDestination(0x10, 0x01020304); },
       SCMsg::LockDest,
       {0x00, 0x10, 0x01, 0x02, 0x03, 0x04},
       nullptr},
      {"unlock",
       [](CVkSystemController& c) { return c.UnlockDestination(0x11, 0xA1B2C3D4); },
       SCMsg::UnlockDest,
       {0x00, 0x11, 0xA1, 0xB2, 0xC3, 0xD4},
       nullptr},
      {"reset panel",
       [](CVkSystemController& c) { return c.ResetPanel(7, 0xA0B0C0D0); },
       SCMsg::ResetPanel,
       {0x00, 0x07, 0xA0, 0xB0, 0xC0, 0xD0},
       nullptr},
      {"pair", [&](CVkSystemController& c) { return c.PairControllers(&first, &firstMac, &second, &secondMac, true); },
       P2Msg::PairControllers,
       Concat({firstBytes, PeerBytes(firstMac.begin(), firstMac.end()), secondBytes,
               PeerBytes(secondMac.begin(), secondMac.end()), PeerBytes{1}}),
       "Pair controllers [10.0.0.21] and [10.0.0.22], Enable Auto Switch: 1 \r\n"},
      {"unpair", [&](CVkSystemController& c) { return c.UnpairControllers(first, second); }, SCMsg::UnpairControllers,
       Concat({firstBytes, secondBytes}),
       "Unpair primary controller [10.0.0.21], and redundant controller [10.0.0.22] \r\n"},
      {"pair status",
       [](CVkSystemController& c) { return c.RequestPairControllerStatus(); },
       SCMsg::RequestPairControllerStatus,
       {},
       "Request pair controller status [127.0.0.1]\r\n"},
      {"auto switch",
       [](CVkSystemController& c) { return c.SetAutoSwitchOver(0); },
       P2Msg::SetAutoSwitchOver,
       {0},
       "Set auto switch over for controller [127.0.0.1]\r\n"},
      // pairStatus byte 126 is 0: the toggle switches it on.
      {"toggle",
       [](CVkSystemController& c) { return c.ToggleAutoSwitchOver(); },
       P2Msg::SetAutoSwitchOver,
       {1},
       nullptr},
      {"ask auto switch",
       [](CVkSystemController& c) { return c.RequestAutoSwitchOver(); },
       P2Msg::RequestAutoSwitchOver,
       {},
       "Request auto switch over for controller [127.0.0.1]\r\n"},
      {"power off",
       [](CVkSystemController& c) { return c.PowerOffController(); },
       P2Msg::PowerOffController,
       {},
       "Power off the controller [127.0.0.1]\r\n"},
  };
  for (const Case& c : cases) {
    // Taken before the command runs, since the frames of the earlier cases are still in the peer's
    // list.
    const size_t before = p.device.Frames().size(), ofType = p.device.Count(c.type);
    EXPECT_GE(c.run(*p.controller), 0) << c.what;
    // The frame arrives over a socket, so the test waits for one more of this type. It stops here
    // on a timeout, because the checks below read the last frame.
    ASSERT_TRUE(p.device.WaitForFrames(c.type, ofType + 1)) << c.what;
    const auto frames = p.device.Frames();
    // One more frame in total, of whatever type, shows that the command sent nothing besides its
    // own request.
    ASSERT_EQ(frames.size(), before + 1) << c.what;
    EXPECT_EQ(frames.back().type, c.type) << c.what;
    EXPECT_EQ(frames.back().payload, c.payload) << c.what;
    if (c.log) {
      EXPECT_NE(vktest::LogText().find(c.log), std::string::npos) << c.what;
    }
  }
  // Four head bytes, two for the destination and 17 levels of two bytes give 40: the payload ends
  // with the last level that has a source.
  EXPECT_EQ(takeBytes.size(), 40u);
}

TEST(RouterCommands, AMissingPairingArgumentSendsNothing) {
  CommandPair p;
  const P2PairControllerRecord record = ControllerRecord(10, 0, 0, 21);
  const P2MacAddress mac{1, 2, 3, 4, 5, 6};
  // First the second controller's MAC is missing, then the first controller's record; either gap
  // must give a negative result.
  EXPECT_LT(p.controller->PairControllers(&record, &mac, &record, nullptr, false), 0);
  EXPECT_LT(p.controller->PairControllers(nullptr, &mac, &record, &mac, false), 0);
  // Serves as a marker: a pairing frame sent earlier on the same connection would arrive before
  // it. With the power-off as the single frame, neither pairing call sent anything.
  p.controller->PowerOffController();
  ASSERT_TRUE(p.device.WaitForFrames(P2Msg::PowerOffController, 1));
  const auto frames = p.device.Frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].type, P2Msg::PowerOffController);
}

namespace {

// Installs itself as the global user interface for its lifetime and takes itself out again on
// destruction. The lists hold shared pointers, so the recorded devices stay alive for the
// comparison.
class RecordingDeviceUi : public HeadlessDeviceUiCalls {
 public:
  RecordingDeviceUi() { SetDeviceUiCalls(this); }
  ~RecordingDeviceUi() override { SetDeviceUiCalls(nullptr); }
  void RemoveDeviceItem(const CVkDevicePtr& device) override { removed.push_back(device); }
  void CloseDeviceViews(const CVkDevicePtr& device) override { closed.push_back(device); }
  std::vector<CVkDevicePtr> removed, closed;
};

}  // namespace

TEST(RouterCommands, PairingItselfAsTheSecondControllerTakesItsPairOut) {
  // Constructed before the unit, so it is still installed while the unit's devices are destroyed.
  RecordingDeviceUi ui;
  vktest::MainFrameRecorder mainFrame;
  UnitPair unit;
  auto standby = AddMember(unit.pair, ScRecord(4, "SC-R", kRedundant | kStandby), "10.0.0.22");
  const P2PairControllerRecord first = ControllerRecord(10, 0, 0, 30), second = ControllerRecord(10, 0, 0, 21);
  const P2MacAddress other{9, 9, 9, 9, 9, 9};
  const P2MacAddress own{0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};  // the announce record's MAC

  // Another controller as the second one: nothing else happens.
  EXPECT_EQ(unit.primary.controller->PairControllers(&first, &other, &second, &other, false), 0);
  EXPECT_TRUE(ui.removed.empty());
  EXPECT_EQ(unit.primary.protocol->disconnects, 0);

  // Differs from the call above only in the second MAC, so it is the controller's own MAC that
  // sets off the removal, not the address in the record.
  EXPECT_EQ(unit.primary.controller->PairControllers(&first, &other, &second, &own, false), 0);
  // The request is sent in both cases, also when the controller names itself.
  EXPECT_EQ(unit.Sent(), (std::vector<uint32_t>{P2Msg::PairControllers, P2Msg::PairControllers}));
  // The tree loses the pair as a whole, while the view that is closed is the one of the controller
  // that sent the request.
  ASSERT_EQ(ui.removed.size(), 1u);
  EXPECT_EQ(ui.removed[0], unit.pair);
  ASSERT_EQ(ui.closed.size(), 1u);
  EXPECT_EQ(ui.closed[0], unit.primary.controller);
  // A lower bound, as the test does not fix how often the teardown disconnects. The standby member
  // must go down too, although it was not named in the request.
  EXPECT_GE(unit.primary.protocol->disconnects, 1);
  EXPECT_GE(standby.protocol->disconnects, 1);
  // The message is waited for before the posted list is read, so that its first entry exists.
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_DEVICE_DISCONNECT));
  EXPECT_EQ(mainFrame.Posted_()[0].device, unit.pair);
}
