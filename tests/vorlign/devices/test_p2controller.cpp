// The P2 controller: records and status word, heartbeat against a scripted
// device, the synchronous check, network parameters and requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "FakeDeviceServices.h"
#include "P2PairTestSupport.h"
#include "vorlign/devices/VkDiagnoseP2Controller.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkP2HADevice.h"

using namespace vktest;

namespace {

// A controller that counts what it sends.
class CountingController : public ScriptedController {
 public:
  // Notes the type before the message moves on, as the pointer is empty after std::move. Attempts
  // are counted, even those the base class cannot send, and the inner block frees the lock before
  // the base class runs.
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override {
    {
      std::lock_guard<std::mutex> g(m);
      sent.push_back(message->Type());
    }
    return CVkP2Controller::SendP2TCPMessage(std::move(message));
  }
  // Signals after the base class has handled the message, so a test that wakes from
  // received.Wait() already sees the reset miss count.
  void HandleRecvMsg(const P2MessageHeader* message) override {
    ScriptedController::HandleRecvMsg(message);
    received.Set();
  }
  size_t SentCount(uint32_t type) {
    std::lock_guard<std::mutex> g(m);
    return static_cast<size_t>(std::count(sent.begin(), sent.end(), type));
  }
  std::mutex m;
  std::vector<uint32_t> sent;
  platform::Event received{false, false};
};

// A controller connected to a scripted device on 127.0.0.1.
template <class Controller = CountingController>
std::shared_ptr<Controller> ConnectedController(ScriptedP2Peer& peer) {
  // The redirect to the scripted device's port has to come before Connect. A 0 from Connect is no
  // proof of a connection, since a controller without a protocol returns it too, hence the second
  // check. The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
  auto c = std::make_shared<Controller>();
  c->AttachProtocol(nullptr, "127.0.0.1");
  RedirectTransport(*c, peer.Port());
  EXPECT_EQ(c->Connect(), 0);
  EXPECT_EQ(c->IsConnectionValid(), 1);
  return c;
}

// Gives the controller a protocol without a network: what it sends lands in protocol->sent, and
// what a test passes to Deliver reaches its handlers.
std::shared_ptr<RecordingP2Protocol> AttachRecording(const std::shared_ptr<CVkP2Controller>& c) {
  auto protocol = std::make_shared<RecordingP2Protocol>();
  c->WireProtocol(*protocol);
  c->SetProtocol(protocol);
  return protocol;
}

}  // namespace

TEST(VkP2Controller, EntityRecordFieldsAndMacText) {
  auto c = std::make_shared<CVkP2Controller>();
  // 0x0100 marks a paired controller, 0x1000 the active role and 0x8000 the primary position; the
  // role and position checks below rest on these bits.
  p2_announce_data r = AnnounceRecord(2, 9, "SN-0042", 0x0100 | 0x1000 | 0x8000);
  platform::PutBE32(r.bytes + 50, 0x11223344);
  platform::PutBE32(r.bytes + 54, 65536);
  platform::PutBE16(r.bytes + 58, 12);
  c->SetEntityRecord(r);
  EXPECT_EQ(c->GetP2EntityType(), 2);
  EXPECT_EQ(c->GetP2EntitySubtype(), 9);
  EXPECT_EQ(c->GetSerialNumber(), "SN-0042");
  EXPECT_EQ(c->GetMACAddress(), "00-1B-2C-3D-4E-5F");
  EXPECT_EQ(c->GetEntityField50(), 0x11223344);
  EXPECT_EQ(c->GetEntityField54(), 65536);
  EXPECT_EQ(c->GetEntityField58(), 12);
  EXPECT_TRUE(c->IsActiveController());
  EXPECT_TRUE(c->IsPrimaryController());
  EXPECT_FALSE(c->IsSingle());
  EXPECT_EQ(c->GetRedundancyStateText(), "Active");
  EXPECT_EQ(c->GetPositionText(), "Primary");

  P2EntityRecord copy{};
  c->GetEntityRecord(copy);
  EXPECT_EQ(0, std::memcmp(copy.data(), r.bytes, copy.size()));

  // A record cut short: what it does not carry reads as zero.
  c->SetEntityRecord(r.bytes, 12);
  EXPECT_EQ(c->GetSerialNumber(), "SN-0");
  EXPECT_EQ(c->GetStatusWord(), 0u);
  EXPECT_EQ(c->GetMACAddress(), "00-00-00-00-00-00");
  EXPECT_EQ(c->GetRedundancyStateText(), "Single");
}

// Offset 46 of the record as devices send it, most significant byte first;
// written back the same way.
TEST(VkP2Controller, StatusWordLiesBigEndianInTheRecord) {
  struct Case {
    uint8_t bytes[4];
    uint32_t word;
    const char* state;
    const char* position;
  } cases[] = {
      {{0x00, 0x00, 0x91, 0x00}, 0x9100, "Active", "Primary"},
      {{0x00, 0x00, 0x61, 0x00}, 0x6100, "Standby", "Redundant"},
      {{0x00, 0x00, 0x90, 0x00}, 0x9000, "Single", "Primary"},
      {{0x00, 0x91, 0x00, 0x00}, 0x910000, "Single", "Redundant"},
  };
  // The third case has the active bit but lacks 0x0100, so it stays "Single". The last has its
  // 0x91 one byte higher, outside the role and position bits, so it is "Single" too, and
  // "Redundant" because 0x8000 is missing.
  for (const auto& k : cases) {
    p2_announce_data r = AnnounceRecord(4, 1, "SC", 0);
    std::memcpy(r.bytes + 46, k.bytes, 4);
    auto c = std::make_shared<CVkP2Controller>();
    c->SetEntityRecord(r);
    EXPECT_EQ(c->GetStatusWord(), k.word) << k.state;
    EXPECT_EQ(c->GetRedundancyStateText(), k.state) << k.word;
    EXPECT_EQ(c->GetPositionText(), k.position) << k.word;

    auto fresh = std::make_shared<CVkP2Controller>();
    fresh->SetStatusWord(k.word);
    P2EntityRecord copy{};
    fresh->GetEntityRecord(copy);
    EXPECT_EQ(0, std::memcmp(copy.data() + 46, k.bytes, 4)) << k.word;
  }
}

TEST(VkP2Controller, StatusBitsAndRedundancyStatus) {
  auto pair = std::make_shared<CVkP2HADevice>();
  auto primary = std::make_shared<CVkP2Controller>();
  auto redundant = std::make_shared<CVkP2Controller>();
  primary->SetStatusWord(0x0100 | 0x1000 | 0x8000);
  redundant->SetStatusWord(0x0100 | 0x2000 | 0x4000 | 0x7);
  pair->AddChildDevice(primary);
  pair->AddChildDevice(redundant);
  EXPECT_EQ(primary->GetPartnerController(), redundant);
  EXPECT_EQ(redundant->GetPartnerController(), primary);

  // The standby takes over: its partner becomes standby, its own position stays.
  redundant->SetRedundancyStatus(0x1100);
  EXPECT_EQ(primary->GetStatusWord() & 0x3000, 0x2000u);
  EXPECT_EQ(primary->GetStatusWord() & 0xC000, 0x8000u);
  EXPECT_EQ(redundant->GetStatusWord(), 0x1100u | 0x4000u | 0x7u);

  // The same role again leaves the partner alone.
  primary->SetActiveStandbyBits(0x1000);
  redundant->SetRedundancyStatus(0x1000);
  EXPECT_EQ(primary->GetStatusWord() & 0x3000, 0x1000u);
  EXPECT_TRUE(redundant->IsSingle()) << "the paired bit comes from the new word only";

  redundant->SetPositionBits(0x8000 | 0x0FFF);
  EXPECT_EQ(redundant->GetStatusWord() & 0xC000, 0x8000u);
  // The active role 0x1000 is still set from the call above, so adding the paired bit is enough to
  // turn "Single" into "Active".
  redundant->AddStatusBits(0x0100);
  EXPECT_EQ(redundant->GetRedundancyStateText(), "Active");
  auto single = std::make_shared<CVkP2Controller>();
  EXPECT_EQ(single->GetPartnerController(), nullptr);
}

TEST(VkP2Controller, GuidFollowsPairAndPosition) {
  auto pair = std::make_shared<CVkP2HADevice>();
  auto primary = std::make_shared<CVkP2Controller>();
  auto redundant = std::make_shared<CVkP2Controller>();
  primary->SetPositionBits(0x8000);
  primary->SetIPAddress("10.0.0.20");
  redundant->SetPositionBits(0x4000);
  pair->AddChildDevice(primary);
  pair->AddChildDevice(redundant);
  // The pair is identified by the primary's address; its members add _0 for the primary position
  // and _1 otherwise. Without a pair the first part is empty, and without position bits the ending
  // is _1.
  EXPECT_EQ(pair->GetGUID(), "10.0.0.20");
  EXPECT_EQ(primary->GetGUID(), "10.0.0.20_0");
  EXPECT_EQ(redundant->GetGUID(), "10.0.0.20_1");
  EXPECT_EQ(std::make_shared<CVkP2Controller>()->GetGUID(), "_1");
  EXPECT_EQ(primary->GetMainDevice(), pair);
  EXPECT_EQ(primary->GetPairDevice(), pair);
}

TEST(VkP2Controller, BaseAndSystemBaseAddresses) {
  struct Case {
    const char* ip;
    uint32_t position;
    const char* base;
  } cases[] = {{"10.0.0.21", 0x4000, "10.0.0.20"}, {"10.0.0.21", 0x8000, "10.0.0.21"}, {"nodots", 0x8000, ""}};
  for (const auto& k : cases) {
    auto c = std::make_shared<CVkP2Controller>();
    c->SetIPAddress(k.ip);
    // The redundant position sits one above the base, so 21 gives 20, while the primary's address
    // is the base itself. An address without dots gives an empty text.
    c->SetPositionBits(k.position);
    EXPECT_EQ(c->GetBaseIP(), k.base) << k.ip;
  }

  struct SystemCase {
    uint32_t subtype;
    uint16_t inputs, outputs, outputOffset;
    uint32_t capability, position;
    const char* ip;
    const char* expected;
  } systemCases[] = {
      {9, 0, 0, 3072, 0x20, 0x4000, "10.1.2.40", "10.1.2.25"},    // 40 - 4 - 10 - 1
      {7, 32, 32, 1024, 0, 0x8000, "10.1.2.40", "10.1.2.36"},     // 40 - 4
      {7, 64, 64, 1024, 0x20, 0x4000, "10.1.2.40", "10.1.2.39"},  // a standalone matrix: base by position
      {2, 0, 0, 0, 0, 0x8000, "10.1.2.40", "10.1.2.40"},
  };
  // The first two cases subtract 4 for the output offset; capability 0x20 takes 10 more for
  // subtype 9, and the redundant position 1 more. A 64 x 64 subtype 7 goes by position alone
  // despite its offset and capability, and subtype 2 in the primary position keeps its address.
  for (const auto& k : systemCases) {
    auto c = std::make_shared<CVkP2Controller>();
    p2_announce_data r = AnnounceRecord(2, k.subtype, "S", k.position, k.inputs, k.outputs);
    platform::PutBE16(r.bytes + 74, k.outputOffset);
    platform::PutBE32(r.bytes + 76, k.capability);
    c->SetEntityRecord(r);
    c->SetIPAddress(k.ip);
    std::string text;
    EXPECT_EQ(c->GetSystemBaseIP(text), 1);
    EXPECT_EQ(text, k.expected) << k.subtype;
  }
}

TEST(VkP2Controller, SubInformationAndVersions) {
  auto c = std::make_shared<CVkP2Controller>();
  P2SubInfoRecord sub{};
  platform::PutBE32(sub.data() + 2, 62);
  // Entries start at 40 and take four bytes each, so the 22nd ends at 40 + 4 x 22 = 128. A count
  // of 40 must not carry the search beyond that.
  platform::PutBE16(sub.data() + 38, 40);  // more than the record holds
  const std::pair<uint16_t, uint16_t> entries[] = {{3, 0x0102},  {5, 0x0203},  {7, 0},
                                                   {51, 0x0A0B}, {56, 0x0405}, {57, 0x0600}};
  for (size_t i = 0; i < std::size(entries); ++i) {
    platform::PutBE16(sub.data() + 40 + 4 * i, entries[i].first);
    platform::PutBE16(sub.data() + 42 + 4 * i, entries[i].second);
  }
  // The 22nd entry is the last one read.
  platform::PutBE16(sub.data() + 40 + 4 * 21, 99);
  platform::PutBE16(sub.data() + 42 + 4 * 21, 0x0909);
  c->SetSubInfo(sub);

  EXPECT_EQ(c->GetSubInfoEntityType(), 62);
  std::string text = "unchanged";
  // There is no entry 4: the call fails and leaves the text alone, so a caller can keep a default
  // in it.
  EXPECT_FALSE(c->GetVersionInfo(text, 4));
  EXPECT_EQ(text, "unchanged");
  EXPECT_TRUE(c->GetVersionInfo(text, 3));
  // Each byte is shown as a decimal number: 0x0102 gives "1.2", and 0x0A0B of entry 51 below gives
  // "10.11".
  EXPECT_EQ(text, "1.2");
  EXPECT_TRUE(c->GetVersionInfo(text, 99));
  EXPECT_EQ(text, "9.9");
  EXPECT_EQ(c->GetVersionValue(5), 0x0203);
  EXPECT_EQ(c->GetVersionValue(8), 0);
  EXPECT_EQ(c->GetVersionText(3), "1.2");
  EXPECT_EQ(c->GetOptionalVersionText(7), "");
  EXPECT_EQ(c->GetFirmwareVersionText(), "10.11") << "entity type 62 takes entry 51";
  // Two entries are joined: 0x0405 of entry 56 gives 4.5, and the high byte of 0x0600 in entry 57
  // gives the 6.
  EXPECT_EQ(c->GetExtendedVersionText(), "4.5.6");

  P2SubInfoRecord out{};
  c->GetSubInfo(&out);
  EXPECT_EQ(out, sub);
  c->GetSubInfo(nullptr);

  // A short record: the rest reads as zero.
  c->SetSubInfo(sub.data(), 6);
  EXPECT_EQ(c->GetSubInfoEntityType(), 62);
  EXPECT_EQ(c->GetVersionValue(3), 0);
  EXPECT_EQ(c->GetFirmwareVersionText(), "0.0");
}

TEST(VkP2Controller, WithoutProtocolNothingIsSentOrConnected) {
  auto c = std::make_shared<CVkP2Controller>();
  // Connect returns 0 even with nothing to connect, so it takes IsConnectionValid to learn whether
  // there is a connection.
  EXPECT_EQ(c->Connect(), 0);
  EXPECT_EQ(c->Disconnect(), 0);
  EXPECT_EQ(c->IsConnectionValid(), 0);
  EXPECT_EQ(c->CheckActive(), 0);
  EXPECT_EQ(c->CheckActiveBySync(), 0);
  EXPECT_LT(c->SendP2TCPMessage(P2Message::Create(P2Msg::RequestPing, 0)), 0) << "freed unsent";
  c->RequestPing();
  EXPECT_EQ(c->WaitNetParams(), 0) << "no wait without an attached protocol";
}

TEST(VkP2Controller, RequestsAndTheirPayloads) {
  auto c = std::make_shared<CVkP2Controller>();
  auto protocol = AttachRecording(c);
  c->RegisterRediscoveryNotify();
  c->RequestAlias();
  // 70 letters and a two-byte UTF-8 character make 72 bytes. The field holds 63 and a zero, so the
  // cut falls within the letters.
  c->SendSetAlias(std::string(70, 'A') + "\xc3\xa9");
  c->SendSetAlias("");
  P2CtlRedundancyRecord record{};
  record[24] = 0x5A;
  c->SetCtlRedundancy(record);
  c->RegisterNotifications();

  // Six calls give four messages: the empty alias and this class's RegisterNotifications send
  // nothing. The assertion also guards the indexes used below.
  ASSERT_EQ(protocol->sent.size(), 4u);
  EXPECT_EQ(protocol->sent[0].first, 140u);
  EXPECT_EQ(protocol->sent[0].second, (std::vector<uint8_t>{0x20, 0, 0, 0}));
  EXPECT_EQ(protocol->sent[1].first, 306u);
  EXPECT_EQ(protocol->sent[1].second, std::vector<uint8_t>(64, 0));
  EXPECT_EQ(protocol->sent[2].first, 305u);
  ASSERT_EQ(protocol->sent[2].second.size(), 64u);
  EXPECT_EQ(std::string(protocol->sent[2].second.begin(), protocol->sent[2].second.begin() + 63), std::string(63, 'A'));
  EXPECT_EQ(protocol->sent[2].second[63], 0) << "63 characters and a terminating zero";
  EXPECT_EQ(protocol->sent[3].first, 250u);
  EXPECT_EQ(protocol->sent[3].second.size(), 25u);
  EXPECT_EQ(protocol->sent[3].second[24], 0x5A);
}

// Three checks after the last message: 1 (flag cleared), 1 with a ping, 0;
// a fourth also 0; a message resets the count and the next check is 1
// without a ping. Against a device that does not answer pings.
TEST(VkP2Controller, HeartbeatAgainstSilentDevice) {
  ScriptedP2Peer device;  // silent
  auto c = ConnectedController(device);

  EXPECT_EQ(c->CheckActive(), 1);
  EXPECT_EQ(c->SentCount(224), 0u) << "the first check only clears the alive flag";
  // The alive flag is down now, so this is the first silent check: it sends the ping and still
  // returns 1, which leaves the device until the next check to answer.
  EXPECT_EQ(c->CheckActive(), 1);
  ASSERT_TRUE(device.WaitForFrames(224, 1)) << "a silent check sends the ping request";
  EXPECT_EQ(c->CheckActive(), 0) << "second silent check in a row";
  EXPECT_EQ(c->CheckActive(), 0);
  EXPECT_EQ(c->SentCount(224), 1u);
  // Four checks, less the first that just cleared the flag, make three misses. The count runs on
  // past the limit of two.
  EXPECT_EQ(c->GetMissCount(), 3);

  device.Push(PeerFrame(8, PeerBytes(128, 0)));
  // The message is received on another thread, so the miss count is read after the controller has
  // reported it as handled.
  ASSERT_TRUE(c->received.Wait());
  EXPECT_EQ(c->GetMissCount(), 0);
  EXPECT_EQ(c->CheckActive(), 1);
  EXPECT_EQ(c->SentCount(224), 1u) << "no ping after a message";

  // The small-scale boards allow four silent checks.
  c->SetMissLimit(4);
  EXPECT_EQ(c->CheckActive(), 1);
  EXPECT_EQ(c->CheckActive(), 1);
  EXPECT_EQ(c->CheckActive(), 1);
  EXPECT_EQ(c->CheckActive(), 0);
  EXPECT_EQ(c->Disconnect(), 0);
  EXPECT_EQ(c->CheckActive(), 0) << "not connected";
  EXPECT_TRUE(device.WaitForClientClose());
}

TEST(VkP2Controller, CheckActiveBySync) {
  ScriptedP2Peer device(AnswerPingWith("SC-1"));
  auto c = ConnectedController(device);
  EXPECT_EQ(c->CheckActiveBySync(), 1);
  EXPECT_EQ(c->GetModelName(), "SC-1");

  device.SetScript({});  // no more answers
  c->SetResponseTimeout(std::chrono::milliseconds(20));
  EXPECT_EQ(c->CheckActiveBySync(), 0);
  // The failed check did send its ping, so its 0 comes from the missing answer and not from a lost
  // connection.
  EXPECT_TRUE(device.WaitForFrames(224, 2));

  c->Disconnect();
  EXPECT_EQ(c->CheckActiveBySync(), 0) << "not connected: no ping";
}

// A worker told to stop ends its waits at once.
TEST(VkP2Controller, WaitsOfAStoppedWorkerEndAtOnce) {
  ScriptedP2Peer device;  // silent
  auto c = ConnectedController(device);
  // Far longer than the test should take, so result.get() returns soon only if the stop ends the
  // wait.
  c->SetResponseTimeout(std::chrono::minutes(10));
  std::atomic<bool> stop{false};
  // The future from std::async waits for its task when destroyed. As it is declared after stop,
  // the flag outlives the worker that points to it.
  auto result = std::async(std::launch::async, [&] {
    // Ties the flag to the calling thread; the test's own thread does not see it, as the last
    // check shows.
    CVkP2Controller::WaitStopScope scope(&stop);
    return c->CheckActiveBySync();
  });
  ASSERT_TRUE(device.WaitForFrames(224, 1));
  // The flag goes up before the wake. The other way round, a woken wait could read the flag too
  // early and go back to sleep.
  stop = true;
  c->WakeWaits();
  EXPECT_EQ(result.get(), 0);
  EXPECT_FALSE(CVkP2Controller::IsWaitStopRequested()) << "only the worker's own thread";
}

TEST(VkP2Controller, NetworkParametersReadAndSet) {
  // The page's controller: attaches its own protocol, connects, reads and sets.
  PeerBytes reply(59, 0);
  const uint8_t ip[4] = {10, 0, 0, 21}, mask[4] = {255, 255, 255, 0}, gateway[4] = {10, 0, 0, 1};
  // The addresses lie 17 bytes apart, at 1, 18 and 35, each as four bytes in reading order. The
  // 32-bit word at 51 and, in the set request, the port at 55 follow high byte first.
  std::memcpy(reply.data() + 1, ip, 4);
  std::memcpy(reply.data() + 18, mask, 4);
  std::memcpy(reply.data() + 35, gateway, 4);
  platform::PutBE32(reply.data() + 51, 0xA1B2C3D4);
  // Captures the reply by reference, so the version shortened further down is what the device then
  // sends.
  ScriptedP2Peer device([&](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (f.type == P2Msg::RequestNetParams) return {PeerFrame(P2Msg::PresentNetParams, reply)};
    return {};
  });
  auto c = std::make_shared<CVkDiagnoseP2Controller>();
  p2_announce_data r = AnnounceRecord(4, 1, "SC-9", 0x8000);
  c->SetMACAddress("kept");
  c->AttachProtocol(&r, "10.0.0.21");
  EXPECT_EQ(c->GetIPAddress(), "10.0.0.21");
  EXPECT_EQ(c->GetPort(), 18002);
  EXPECT_EQ(c->GetSerialNumber(), "SC-9");
  EXPECT_EQ(c->GetMACAddress(), "kept") << "AttachProtocol leaves the MAC text";
  RedirectTransport(*c, device.Port());
  ASSERT_EQ(c->Connect(), 0);
  c->RequestNetParams();
  ASSERT_EQ(c->WaitNetParams(), 1);
  EXPECT_EQ(c->GetSubNet(), "255.255.255.0");
  EXPECT_EQ(c->GetGateway(), "10.0.0.1");
  EXPECT_EQ(c->GetNetParamWord(), 0xA1B2C3D4u);

  // The message also carries the word from the last reply and the controller's own port, so the
  // parameters have to be read before they are changed.
  ASSERT_EQ(c->ChangeIPAddress("10.0.0.31", "255.255.0.0", "10.0.0.254", "Off", 0), 0);
  ASSERT_TRUE(device.WaitForFrames(P2Msg::SetNetParams, 1));
  PeerBytes sent;
  for (const auto& f : device.Frames())
    if (f.type == P2Msg::SetNetParams) sent = f.payload;
  PeerBytes expected(59, 0);
  const uint8_t newIp[4] = {10, 0, 0, 31}, newMask[4] = {255, 255, 0, 0}, newGateway[4] = {10, 0, 0, 254};
  std::memcpy(expected.data() + 1, newIp, 4);
  std::memcpy(expected.data() + 18, newMask, 4);
  std::memcpy(expected.data() + 35, newGateway, 4);
  platform::PutBE32(expected.data() + 51, 0xA1B2C3D4);  // echoed unchanged
  platform::PutBE16(expected.data() + 55, 18002);
  EXPECT_EQ(sent, expected);

  // A short reply: the fields it does not carry read as zero.
  reply.resize(22);
  c->RequestNetParams();
  ASSERT_EQ(c->WaitNetParams(), 1);
  EXPECT_EQ(c->GetSubNet(), "255.255.255.0");
  EXPECT_EQ(c->GetGateway(), "0.0.0.0");
  EXPECT_EQ(c->GetNetParamWord(), 0u);

  // No reply: WaitNetParams gives 0 after its time-out.
  device.SetScript({});
  c->SetResponseTimeout(std::chrono::milliseconds(20));
  c->RequestNetParams();
  // The replies received earlier must not satisfy this wait; it needs an answer to the latest
  // request.
  EXPECT_EQ(c->WaitNetParams(), 0);
  c->Disconnect();
}

TEST(VkP2Controller, NetParamsRepliesOutsideAttachAreLeftToFamilies) {
  auto c = std::make_shared<CVkP2Controller>();
  auto protocol = AttachRecording(c);
  PeerBytes payload(59, 0xFF);
  protocol->Deliver(PeerFrame(P2Msg::PresentNetParams, payload));
  EXPECT_EQ(c->GetSubNet(), "");
  EXPECT_EQ(c->GetNetParamWord(), 0u);
  EXPECT_TRUE(c->IsAlive());
}

TEST(VkP2Controller, FirmwareDownloadGoesToTheDialog) {
  FakeDeviceServices services;
  ScopedDeviceServices scope(services);
  auto c = std::make_shared<CVkP2Controller>();
  services.downloadSucceeds = true;
  EXPECT_TRUE(c->IsDownloadable());
  EXPECT_EQ(c->DoDownload("image.kbn", FLASH_IMAGE_INFO{}, true), 1);
  services.downloadSucceeds = false;
  EXPECT_EQ(c->DoDownload("image.kbn", FLASH_IMAGE_INFO{}, true), 0);
  // Both calls reached the dialog, so the 0 above is its result and not a refusal beforehand.
  EXPECT_EQ(services.downloads.size(), 2u);
}

TEST(VkP2Controller, RouterBaseAddress) {
  struct Case {
    uint32_t type, subtype;
    uint16_t inputs, outputs, offset;
    uint32_t capability, position;
    const char* ip;
    const char* base;
  } cases[] = {
      {2, 7, 32, 32, 1024, 0, 0x8000, "10.0.0.40", "10.0.0.36"},     // 40 - 2 x 2
      {2, 7, 32, 32, 1024, 0x20, 0x4000, "10.0.0.40", "10.0.0.27"},  // 40 - 4 - 8 - 1
      {2, 9, 0, 0, 3072, 0x20, 0x8000, "10.1.2.40", "10.1.2.26"},    // 40 - 4 - 10
      {2, 9, 0, 0, 3072, 0, 0x4000, "10.1.3.2", "10.1.2.253"},       // across the byte
      {2, 7, 64, 64, 1024, 0x20, 0x8000, "10.0.0.40", "10.0.0.40"},  // 64 x 64: by position
      {2, 7, 64, 64, 1024, 0x20, 0x4000, "10.0.0.40", "10.0.0.39"},
      {2, 7, 128, 128, 1024, 0, 0x8000, "10.0.0.40", "10.0.0.40"},  // 128 x 128
      {2, 7, 128, 128, 1024, 0, 0x4000, "10.0.0.40", "10.0.0.39"},
      {4, 7, 0, 0, 1024, 0x20, 0x8000, "10.0.1.0", "10.0.1.0"},  // another controller
      {4, 7, 0, 0, 1024, 0x20, 0x4000, "10.0.1.0", "10.0.0.255"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.ip) + " subtype " + std::to_string(k.subtype));
    auto c = std::make_shared<CVkDiagnoseP2Controller>();
    p2_announce_data r = AnnounceRecord(k.type, k.subtype, "R", k.position, k.inputs, k.outputs);
    // Both fields are stored high byte first: 1024 is 0x0400, so byte 74 gets 4 and byte 75 gets
    // 0. The capability fills bytes 76 to 79, which puts 0x20 in the last of them.
    r.bytes[74] = static_cast<uint8_t>(k.offset >> 8);
    r.bytes[75] = static_cast<uint8_t>(k.offset);
    r.bytes[79] = static_cast<uint8_t>(k.capability);
    c->SetEntityRecord(r);
    c->SetIPAddress(k.ip);
    std::string text;
    EXPECT_TRUE(c->GetRouterBaseAddress(text));
    EXPECT_EQ(text, k.base);
  }
}

TEST(VkP2Controller, AttachPortCanBeMoved) {
  ScriptedP2Peer device;
  auto c = std::make_shared<CVkDiagnoseP2Controller>();
  // AttachProtocol takes the port over, so it must be set before. The connection then reaches the
  // device without RedirectTransport.
  c->SetAttachPort(device.Port());
  c->AttachProtocol(nullptr, "127.0.0.1");
  EXPECT_EQ(c->GetPort(), device.Port());
  EXPECT_EQ(c->Connect(), 0);
  EXPECT_EQ(c->IsConnectionValid(), 1);
  c->Disconnect();
}
