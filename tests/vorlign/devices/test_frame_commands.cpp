// Commands of the frame-controller dialogs against a scripted frame
// controller on 127.0.0.1: output video writes split by card, the take,
// and the settings, redundancy and error-counter messages byte for byte.
#include <gtest/gtest.h>

#include "FrameControllerTestSupport.h"
#include "LogText.h"
#include "WindowRecorder.h"

using namespace fctest;
using vktest::ScriptedP2Peer;

namespace {

// Shared by the scripted frame and the expected payloads, so both sides split the outputs at the
// same borders.
constexpr uint16_t kPorts = 16;

// Three output cards of 16 ports; the first cannot change the aspect ratio
// (bits 12-14 of its status word are not 3).
FrameScript CommandFrame() {
  FrameScript s;
  s.own.outputs = 3;
  s.own.inputs = 0;
  s.own.portsPerOutput = kPorts;
  s.own.sync2 = 0x01;
  for (uint16_t b = 1; b <= 3; ++b) {
    Card out;
    // Offsets count from zero and come to 0, 16 and 32, so card 2 serves outputs 17 to 32 in the
    // one-based numbering of the commands.
    out.kind = 2, out.board = b, out.outputOffset = static_cast<uint16_t>(kPorts * (b - 1)), out.outputCount = kPorts;
    out.words = {{36, static_cast<uint16_t>(b == 1 ? 0x1000 : 0x3000)}};
    s.cards[2].push_back(CardRecord(out));
  }
  return s;
}

// The "Present video data" a write sends for one card: ports first..last
// carry the value in word 1 or 2, every other word 0xFFFFFFFF.
PeerBytes VideoWrite(uint16_t card, int first, int last, int portWord, uint32_t value) {
  // A 12-byte header followed by room for 256 ports of two 32-bit words: 12 + 256 * 8 = 2060. The
  // size is fixed, so with 16 ports per card the entries after the sixteenth stay zero, not
  // 0xFFFFFFFF.
  PeerBytes b(2060, 0);
  Put16(b, 0, card);
  Put16(b, 2, 2);
  Put16(b, 6, kPorts);
  Put32(b, 8, 1);
  for (int k = 0; k < kPorts; ++k) {
    // First and last are zero-based within the card and both included. VideoWrite(2, 3, 5, 1, 9)
    // puts 9 at offsets 36, 44 and 52.
    const bool selected = k >= first && k <= last;
    Put32(b, 12 + 8 * k, selected && portWord == 1 ? value : 0xFFFFFFFF);
    Put32(b, 16 + 8 * k, selected && portWord == 2 ? value : 0xFFFFFFFF);
  }
  return b;
}

// A frame whose active controller has done its start-up fetch against the peer.
struct CommandedFrame : FrameTree {
  vktest::MainFrameRecorder mainFrame;
  vktest::WindowRecorder pane;
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  // Has to be declared before the device, whose initializer calls script.Script().
  FrameScript script = CommandFrame();
  ScriptedP2Peer device{[this, base = script.Script()](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    // Frames of other types go to the script. The SNMP write gets an acknowledgement whose payload
    // names the acknowledged message type; without it the pair would not take over the block.
    if (f.type != P2Msg::SetSnmpData) return base(f);
    PeerBytes ack;
    Put32(ack, 0, P2Msg::SetSnmpData);
    return {vktest::PeerFrame(P2Msg::Ack, ack)};
  }};

  CommandedFrame() {
    services.alarmPane = pane.Hwnd();
    // Attached under the address that later shows up in the log lines, then redirected to the
    // scripted peer's port, so the traffic stays local while the logged address remains fixed.
    member->AttachProtocol(nullptr, "10.0.0.21");
    vktest::RedirectTransport(*member, device.Port());
  }
  // Runs before any member is destroyed, so the connection is closed while the peer, the services
  // and the pane still exist.
  ~CommandedFrame() { pair->Disconnect(); }
  bool Start() {
    if (member->Connect() < 0 || !member->InitializeController()) return false;
    member->SetActive(true);
    // The fetch ends with the notification masks: the peer has every fetch frame then.
    return device.WaitForFrames(P2Msg::RegStatNotify, 2);
  }
  // Pumps the main frame until a refresh of the code for the pair arrived.
  bool WaitForRefresh(uint32_t code) {
    return mainFrame.WaitUntil([&] {
      for (const auto& p : mainFrame.Posted_())
        if (p.msg == vkmsg::UM_P2_REFRESH && p.code == code && p.device == pair) return true;
      return false;
    });
  }
  // Returns the payloads in the order the peer recorded them since the connection began. Tests
  // that index the result therefore count across all their earlier commands.
  std::vector<PeerBytes> Payloads(uint32_t type) const {
    std::vector<PeerBytes> out;
    for (const auto& f : device.Frames())
      if (f.type == type) out.push_back(f.payload);
    return out;
  }
};

}  // namespace

TEST(FrameCommands, OutputWritesAreSplitByCard) {
  CommandedFrame n;
  ASSERT_TRUE(n.Start());
  ASSERT_EQ(n.member->GetPortsPerOutputCard(), kPorts);
  ASSERT_TRUE(n.frame->GetOutputCard(3)->IsActive());

  // Outputs 1 to 40 cover cards 1 and 2 completely and the first eight ports of card 3, since 40 -
  // 32 = 8. Three writes result, the last one for ports 0 to 7.
  n.member->SetOutputForceLock(2, 1, 40, 0x5);
  ASSERT_TRUE(n.device.WaitForFrames(P2Msg::PresentVideoData, 3));
  EXPECT_EQ(
      n.Payloads(P2Msg::PresentVideoData),
      (std::vector<PeerBytes>{VideoWrite(1, 0, 15, 1, 5), VideoWrite(2, 0, 15, 1, 5), VideoWrite(3, 0, 7, 1, 5)}));

  n.member->SetOutputReclock(2, 20, 22, 0x9);  // one card: its ports 3 to 5
  ASSERT_TRUE(n.device.WaitForFrames(P2Msg::PresentVideoData, 4));
  EXPECT_EQ(n.Payloads(P2Msg::PresentVideoData).back(), VideoWrite(2, 3, 5, 1, 9));

  // Word 2 needs the aspect-ratio capability: card 1 is refused with 402039.
  n.member->SetOutputVideoFlags(2, 1, 32, 0x10);
  // The range spans two cards but adds a single write, which makes five. Had the refused card been
  // written as well, the positions checked further down would be shifted.
  ASSERT_TRUE(n.device.WaitForFrames(P2Msg::PresentVideoData, 5));
  EXPECT_EQ(n.Payloads(P2Msg::PresentVideoData).back(), VideoWrite(2, 0, 15, 2, 0x10));
  ASSERT_TRUE(n.pane.WaitFor(vkmsg::UM_INSERT_ALARM));
  const auto& alarm = n.pane.Posted_().back();
  EXPECT_EQ(alarm.eventId, 402039);
  EXPECT_EQ(alarm.text, "The output board [1] does not support aspect-ratio change.");
  EXPECT_EQ(alarm.device, n.pair);
  n.member->SetOutputVideoMode(2, 17, 17, 0x11);
  n.member->SetOutputForceLock(2, 1, 32, 0x12);  // word 1: both cards
  ASSERT_TRUE(n.device.WaitForFrames(P2Msg::PresentVideoData, 8));
  const auto writes = n.Payloads(P2Msg::PresentVideoData);
  // Index 5 is the first write after the five already seen. Output 17 is port 0 of card 2, and the
  // video mode goes into word 2.
  EXPECT_EQ(writes[5], VideoWrite(2, 0, 0, 2, 0x11));
  EXPECT_EQ(writes[6], VideoWrite(1, 0, 15, 1, 0x12));
  EXPECT_EQ(writes[7], VideoWrite(2, 0, 15, 1, 0x12));

  // An inactive card is skipped.
  n.frame->GetOutputCard(2)->SetActive(false);
  // Outputs 1 to 48 touch all three cards, but the total rises from 8 to 10: index 8 is card 1 and
  // index 9 is card 3.
  n.member->SetOutputForceLock(2, 1, 48, 0x13);
  ASSERT_TRUE(n.device.WaitForFrames(P2Msg::PresentVideoData, 10));
  EXPECT_EQ(n.Payloads(P2Msg::PresentVideoData).back(), VideoWrite(3, 0, 15, 1, 0x13));
  EXPECT_EQ(n.Payloads(P2Msg::PresentVideoData)[8], VideoWrite(1, 0, 15, 1, 0x13));
}

TEST(FrameCommands, PortsPerCardOfNoneOrTooManySendNothing) {
  for (uint16_t q : {0, 300, 257}) {
    Fed f;
    Own own;
    own.outputs = 2;
    own.portsPerOutput = q;
    f.Build(own);
    f.member->FetchOwnBoardData();
    f.Deliver(P2Msg::PresentBoardData, OwnRecord(own));
    Card out;
    // The status allows the aspect-ratio change (bits 12 to 14 are 3), so the second write below
    // cannot be held back for lack of that capability.
    out.kind = 2, out.words = {{36, 0x3000}};
    f.pair->SetOutputCardData(1, AsRecord(CardRecord(out)));
    // Discards what the setup sent, so the emptiness check after the two writes sees nothing but
    // their output.
    f.Sent();
    f.member->SetOutputForceLock(2, 1, 2, 1);
    f.member->SetOutputVideoFlags(2, 1, 2, 1);
    EXPECT_TRUE(f.Sent().empty()) << q;
  }
  EXPECT_NE(vktest::LogText().find("FC[10.0.0.21]:SetOutputPortData refused: 300 ports per output card, at most 256"),
            std::string::npos);

  // 256 ports fill the record exactly; outputs 0 or a reversed range send nothing.
  Fed f;
  Own own;
  own.outputs = 1;
  own.portsPerOutput = 256;
  f.Build(own);
  f.member->FetchOwnBoardData();
  f.Deliver(P2Msg::PresentBoardData, OwnRecord(own));
  Card out;
  out.kind = 2;
  f.pair->SetOutputCardData(1, AsRecord(CardRecord(out)));
  f.Sent();
  f.member->SetOutputForceLock(2, 0, 5, 1);
  f.member->SetOutputForceLock(2, 6, 5, 1);
  EXPECT_TRUE(f.Sent().empty());
  // Output 256 is port index 255, whose entry starts at 12 + 8 * 255 = 2052 and ends exactly at
  // the record size of 2060. One more port would no longer fit.
  f.member->SetOutputForceLock(2, 256, 256, 7);
  // The list of sent messages is guarded by this mutex, and it is read directly from here on.
  std::lock_guard<std::mutex> g(f.protocol->m);
  ASSERT_EQ(f.protocol->sent.size(), 1u);
  const auto& p = f.protocol->sent[0].second;
  ASSERT_EQ(p.size(), 2060u);
  EXPECT_EQ(platform::GetBE16(p.data() + 6), 256);
  EXPECT_EQ(platform::GetBE32(p.data() + 12 + 8 * 255), 7u);
  // The neighbouring entry keeps the filler value, which shows that the write was confined to the
  // one port selected.
  EXPECT_EQ(platform::GetBE32(p.data() + 12 + 8 * 254), 0xFFFFFFFFu);
}

TEST(FrameCommands, TakeOfThreeSwitchesWithItsEventLine) {
  CommandedFrame n;
  ASSERT_TRUE(n.Start());
  // Each switch is given as output, input and sync. On the wire it becomes 0x07, the sync plus
  // one, the output and the input, after a four-byte 0xFFFFFFFF and the count: output 300 is 0x01
  // 0x2C. The log also shows the sync counted from one.
  n.member->TakePhysicalSyncSwitch({{10, 1, 0}, {11, 2, 1}, {300, 3, 2}});
  ASSERT_TRUE(n.device.WaitForFrames(P2Msg::TakePhysicalSyncSwitch, 1));
  const PeerBytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x03,                                      //
                              0x07, 0x01, 0x00, 0x0A, 0x00, 0x01, 0x07, 0x02, 0x00, 0x0B, 0x00, 0x02,  //
                              0x07, 0x03, 0x01, 0x2C, 0x00, 0x03};
  EXPECT_EQ(n.Payloads(P2Msg::TakePhysicalSyncSwitch).at(0), expected);
  EXPECT_NE(vktest::LogText().find("Command Type: Zarn Take Switch, Device IP: 10.0.0.21, Switch Numbers: 3\r\n"
                                   "Input: 1, Output: 10, Sync: 1\r\nInput: 2, Output: 11, Sync: 2\r\n"
                                   "Input: 3, Output: 300, Sync: 3\r\n \r\n"),
            std::string::npos);
}

TEST(FrameCommands, SettingsRedundancyAndErrorCounters) {
  CommandedFrame n;
  ASSERT_TRUE(n.Start());
  P2FrameSnmpBlock block{};
  // Multiplying by 7 gives neighbouring bytes different values, and the pattern repeats only after
  // 256 bytes, so a shifted block would not compare equal.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7);
  struct Case {
    const char* what;
    std::function<void()> run;
    uint32_t type;
    PeerBytes payload;
  };
  auto& fc = *n.member;
  auto& pair = *n.pair;
  // Numbers in the payloads are big-endian. For the standby command, 0x0102 is sent as 1, 2 after
  // the leading 3, and the state 0x2000 follows; the active command sends 0x1000 there. Changeover
  // uses the top bit alone: 0x80000000 for on and 0 for off.
  const Case cases[] = {
      {"SNMP", [&] { fc.SetSNMPData(block); }, 120, PeerBytes(block.begin(), block.end())},
      {"changeover on", [&] { fc.EnableChangeoverMode(); }, 309, {0x80, 0, 0, 0}},
      {"auto changeover", [&] { fc.SetAutoChangeOver(); }, 309, {0x80, 0, 0, 0}},
      {"changeover off", [&] { fc.DisableChangeoverMode(); }, 309, {0, 0, 0, 0}},
      {"manual changeover", [&] { fc.SetManualChangeOver(); }, 309, {0, 0, 0, 0}},
      {"become active", [&] { fc.RequestBecomeActive(); }, 250, {}},
      {"request active", [&] { fc.RequestActive(); }, 250, {}},
      {"primary made active; the redundant member is not online",
       [&] {
         // Expected to send nothing. The loop below allows one new frame per case, so a message
         // from this call would make the case fail.
         pair.MakeRedundantActive();
         pair.MakePrimaryActive();
       },
       250,
       {}},
      {"matrix card active", [&] { pair.SetMatrixCardActive(3); }, 292, {0, 0, 0, 3, 0, 3, 0, 0, 0x10, 0}},
      {"matrix card standby", [&] { pair.SetMatrixCardStandby(0x0102); }, 292, {0, 0, 0, 3, 1, 2, 0, 0, 0x20, 0}},
      {"port 1", [&] { fc.ForceMatrixChipPort1(); }, 289, {0, 0, 0, 1}},
      {"port A", [&] { fc.ListenToPortA(); }, 289, {0, 0, 0, 1}},
      {"port 2", [&] { fc.ForceMatrixChipPort2(); }, 289, {0, 0, 0, 2}},
      {"port B", [&] { fc.ListenToPortB(); }, 289, {0, 0, 0, 2}},
      {"errors of one card", [&] { fc.ClearBoardErrors(1, 4, 4); }, 288, {0, 0, 0, 1, 0, 4, 0, 4}},
      {"errors of all power supplies", [&] { fc.ClearBoardErrors(5, 0, 0); }, 288, {0, 0, 0, 5, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const size_t before = n.device.Frames().size(), ofType = n.device.Count(c.type);
    c.run();
    ASSERT_TRUE(n.device.WaitForFrames(c.type, ofType + 1)) << c.what;
    const auto frames = n.device.Frames();
    // Waiting for the type shows that the frame arrived; the total shows that nothing else came
    // with it. The assertion is fatal because the last frame would otherwise not be known to
    // belong to this command.
    ASSERT_EQ(frames.size(), before + 1) << c.what;
    EXPECT_EQ(frames.back().payload, c.payload) << c.what;
  }

  // The peer acknowledged the SNMP block: the pair holds it and the views hear of it.
  EXPECT_TRUE(n.WaitForRefresh(FC_REFRESH_SNMP));
  // Read after the refresh has been seen: the block is taken over when the acknowledgement is
  // handled, which can be later than the moment the peer records the request.
  EXPECT_EQ(n.pair->GetSNMPConfig(), block);
  EXPECT_EQ(n.member->GetSNMPBlock(), block);
}
