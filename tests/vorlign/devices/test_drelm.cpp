// The panel network: its fetch against a scripted panel network on
// 127.0.0.1 (answers, refusals, the panel server's panel status, an empty
// alias, the time-out), its status-change notifications, its heartbeat and
// its requests and texts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "SystemControllerTestSupport.h"
#include "TestSupport.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/devices/VkDrelm.h"

using sctest::Nak;
using sctest::Words;
using vktest::PeerBytes;
using vktest::PeerFrame;
using vktest::ScriptedP2Peer;

namespace {

// Builds the announce record of a panel network, entity type 3. The panel id goes in big-endian at
// bytes 60 and 61; IdentityTexts reads the default 0x1234 back as the port text "4660".
p2_announce_data DrelmRecord(uint32_t subtype, uint16_t panelId = 0x1234) {
  p2_announce_data r = vktest::AnnounceRecord(3, subtype, "DRELM-9", 0);
  platform::PutBE16(r.bytes + 60, panelId);
  return r;
}

// A panel status collection: word, count, word, then 64-byte records.
PeerBytes PanelCollection(std::initializer_list<uint16_t> ids) {
  // The count goes in at offset 2 and must match the records that follow. For {3, 0, 4} the
  // payload is 6 + 3 x 64 = 198 bytes with a count of 3.
  PeerBytes p(6, 0);
  platform::PutBE16(p.data() + 2, static_cast<uint16_t>(ids.size()));
  for (uint16_t id : ids) {
    PeerBytes record(64, 0);
    platform::PutBE16(record.data(), id);
    // Byte 6 holds the panel's status. FetchedRecordsAreKept finds this 0x11 again for panel 4,
    // and a status change later overwrites the same byte with 0x42.
    record[6] = 0x11;
    p.insert(p.end(), record.begin(), record.end());
  }
  return p;
}

// The alias travels as a fixed field of 64 bytes, padded with zeros, so an empty text gives 64
// zero bytes. The copy goes by the length of the text, which must therefore be 64 bytes at most.
PeerBytes AliasText(const std::string& text) {
  PeerBytes p(64, 0);
  std::memcpy(p.data(), text.data(), text.size());
  return p;
}

// The replies of a panel network that answers everything.
std::map<uint32_t, PeerBytes> FullReplies(const std::string& alias) {
  // The word 5 at offset 40 and 0x0203 at offset 42 come back through GetVersionInfo: asked for 5
  // it gives "2.3", the high byte before the low one, and asked for 6 it returns false.
  PeerBytes info(128, 0);
  platform::PutBE16(info.data() + 38, 1);
  platform::PutBE16(info.data() + 40, 5);
  platform::PutBE16(info.data() + 42, 0x0203);
  // Each record is filled with its own byte, so a test can tell the two apart and can check the
  // last byte (index 81 or 255) to see that the full length was kept.
  PeerBytes controller(82, 0xC5), user(256, 0x75);
  // The panel collection carries id 0 between 3 and 4 on purpose: the fetch is expected to keep
  // two panels, so a record with id 0 is passed over without ending the walk.
  return {{P2Msg::RequestSubInfo, PeerFrame(P2Msg::PresentSubInfo, info)},
          {P2Msg::RequestPanelStatColl, PeerFrame(P2Msg::PresentPanelStatColl, PanelCollection({3, 0, 4}))},
          {P2Msg::RequestConnectedSc, PeerFrame(P2Msg::PresentConnectedSc, controller)},
          {P2Msg::RequestUserInfo, PeerFrame(P2Msg::PresentUserInfo, user)},
          {P2Msg::RequestButtonLedLevels, PeerFrame(P2Msg::PresentButtonLedLevels, {0x0A, 0x0B, 0x0C, 0x0D})},
          {P2Msg::RequestAlias, PeerFrame(P2Msg::PresentAlias, AliasText(alias))}};
}

// Makes a script that looks up the reply by request type and refuses a type it does not find. An
// empty map is thus a device that refuses the whole fetch yet still answers a ping. The map is
// captured by value, so the script can outlive the caller's temporary.
ScriptedP2Peer::Script Answering(std::map<uint32_t, PeerBytes> replies) {
  return [replies](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    // Registering for notifications gets no answer here, not even a refusal, so a fetch has to
    // finish without waiting for one.
    if (f.type == P2Msg::RegStatNotifEx) return {};
    if (f.type == P2Msg::RequestPing) return {PeerFrame(P2Msg::PresentPing)};
    auto it = replies.find(f.type);
    if (it == replies.end()) return {Nak(f.type)};
    return {it->second};
  };
}

// A panel network connected to the scripted device.
std::shared_ptr<CVkDrelm> ConnectedDrelm(ScriptedP2Peer& peer, uint32_t subtype) {
  // Runs the real protocol over a real socket to the peer. The device is wired to the protocol
  // before the connect is issued. Callers finish with DeleteProtocol while the peer still exists.
  auto drelm = std::make_shared<CVkDrelm>();
  drelm->SetEntityRecord(DrelmRecord(subtype));
  drelm->SetIPAddress("127.0.0.1");
  auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
  // Host and port have to be set before the transport is moved into the protocol, because the
  // local pointer is empty afterwards.
  tcp->SetHostAndPort("127.0.0.1", peer.Port());
  auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
  protocol->AttachCommunication(std::move(tcp));
  drelm->WireProtocol(*protocol);
  drelm->SetProtocol(protocol);
  VkProtocol::P2_CONNECT_PARAM param;
  param.address = "127.0.0.1";
  // A negative result means that the connect failed. EXPECT is used since the ASSERT macros need a
  // function returning void; after a failure the device is still returned and the caller's own
  // checks fail too.
  EXPECT_GE(protocol->DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param), 0);
  EXPECT_EQ(drelm->IsConnectionValid(), 1);
  return drelm;
}

// A panel network on a recording protocol.
struct RecordedDrelm {
  // Works without a socket: requests collect in protocol->sent and replies are handed in through
  // Deliver, so a test decides exactly when a message arrives.
  std::shared_ptr<CVkDrelm> drelm = std::make_shared<CVkDrelm>();
  std::shared_ptr<vktest::RecordingP2Protocol> protocol = std::make_shared<vktest::RecordingP2Protocol>();
  explicit RecordedDrelm(uint32_t subtype = 5) {
    drelm->SetEntityRecord(DrelmRecord(subtype));
    // Plays the part of the open connection. HeartbeatMissesTwoChecks clears it to see the device
    // report itself inactive.
    protocol->connected = true;
    drelm->WireProtocol(*protocol);
    drelm->SetProtocol(protocol);
  }
  void Deliver(uint32_t type, const PeerBytes& payload = {}) { protocol->Deliver(PeerFrame(type, payload)); }
};

}  // namespace

// Runs a whole fetch for each case and compares the order of the requests, two or three of their
// payloads, and what the device holds afterwards.
TEST(VkDrelm, FetchSequences) {
  // The order matters, as each request goes out once the one before it was answered or refused;
  // the registration for notifications closes the sequence.
  const std::vector<uint32_t> plain = {P2Msg::RequestSubInfo,         P2Msg::RequestConnectedSc, P2Msg::RequestUserInfo,
                                       P2Msg::RequestButtonLedLevels, P2Msg::RequestAlias,       P2Msg::RegStatNotifEx};
  std::vector<uint32_t> server = plain;
  // A panel server asks for its panel collection directly after the sub information, hence index
  // 1.
  server.insert(server.begin() + 1, P2Msg::RequestPanelStatColl);
  struct Case {
    const char* what;
    uint32_t subtype;
    std::map<uint32_t, PeerBytes> replies;
    std::vector<uint32_t> requests;
    const char* alias;
    int panels;
  };
  const Case cases[] = {
      {"every request refused", 5, {}, plain, "Drelm", 0},
      {"panel network", 5, FullReplies("Desk A"), plain, "Desk A", 0},
      {"panel server", 37, FullReplies("Server"), server, "Server", 2},
      // Refused sub information goes on with the connected controller.
      {"panel server refusing everything", 37, {}, plain, "Drelm", 0},
      {"empty alias", 5, FullReplies(""), plain, "Drelm", 0},
  };
  for (const Case& c : cases) {
    // The peer is declared before the device, so it is destroyed after it.
    ScriptedP2Peer peer(Answering(c.replies));
    auto drelm = ConnectedDrelm(peer, c.subtype);
    // A refusal counts as a finished step, so the fetch succeeds even when the device refuses
    // every request; silence is what makes it fail, as FetchTimesOutOnASilentDevice shows.
    EXPECT_TRUE(drelm->FetchPanelNetworkData()) << c.what;
    EXPECT_TRUE(drelm->IsFetchDone()) << c.what;
    EXPECT_EQ(drelm->GetFetchStep(), 0) << c.what;
    // The registration is unanswered, so the fetch can return before the peer has read it. Without
    // this wait the frame list could still lack its last entry. It is an ASSERT because the checks
    // below index into that list.
    ASSERT_TRUE(peer.WaitForFrames(P2Msg::RegStatNotifEx, 1)) << c.what;
    EXPECT_EQ(PeerFrameTypes(peer), c.requests) << c.what;
    // A refused or an empty alias leaves the default "Drelm" in place.
    EXPECT_EQ(drelm->GetAlias(), c.alias) << c.what;
    EXPECT_EQ(drelm->GetPanelStatusMap().GetCount(), c.panels) << c.what;
    const auto frames = peer.Frames();
    EXPECT_EQ(frames.front().payload, (PeerBytes{0x00, 0x01})) << c.what;
    // The registration payload is 32 bytes with three words set. 0xE0000000 has bits 31, 30 and 29
    // set, the same bits that mark the connected controller, the LED levels and the user
    // information in the second flags of a status change.
    PeerBytes notify(32, 0);
    platform::PutBE32(notify.data(), 0x791E45B0);
    platform::PutBE32(notify.data() + 4, 0x80000000);
    platform::PutBE32(notify.data() + 16, 0xE0000000);
    EXPECT_EQ(frames.back().payload, notify) << c.what;
    if (frames[1].type == P2Msg::RequestPanelStatColl) {
      EXPECT_EQ(frames[1].payload, (PeerBytes{0, 1, 4, 0, 0, 0, 0, 1})) << c.what;
    }
    drelm->DeleteProtocol();
  }
}

// Uses subtype 37, because a plain panel network would skip the panel collection and the last
// checks would find no panel 4.
TEST(VkDrelm, FetchedRecordsAreKept) {
  ScriptedP2Peer peer(Answering(FullReplies("Desk A")));
  auto drelm = ConnectedDrelm(peer, 37);
  ASSERT_TRUE(drelm->FetchPanelNetworkData());
  CVkDrelm::ConnectedControllerRecord controller{};
  drelm->GetConnectedController(&controller);
  EXPECT_EQ(controller[0], 0xC5);
  EXPECT_EQ(controller[81], 0xC5);
  CVkDrelm::UserInfoRecord user{};
  drelm->GetUserInfo(&user);
  EXPECT_EQ(user[255], 0x75);
  // The LED levels are kept as the four raw bytes in memory order. Copying the expected bytes into
  // an integer the same way makes the check hold on any byte order; a little-endian machine gives
  // 0x0D0C0B0A.
  const uint8_t led[4] = {0x0A, 0x0B, 0x0C, 0x0D};
  uint32_t raw = 0;
  std::memcpy(&raw, led, 4);
  EXPECT_EQ(drelm->GetLedLevels(), raw);
  std::string version;
  EXPECT_TRUE(drelm->GetVersionInfo(version, 5));
  EXPECT_EQ(version, "2.3");
  EXPECT_FALSE(drelm->GetVersionInfo(version, 6));
  p2_com_present_panel_status_data record{};
  // GetData returns 0 when the panel is found. Panel 4 is the record after the one with id 0.
  EXPECT_EQ(drelm->GetPanelStatusMap().GetData(4, &record), 0);
  EXPECT_EQ(record.bytes[6], 0x11);
  drelm->DeleteProtocol();
}

TEST(VkDrelm, FetchTimesOutOnASilentDevice) {
  ScriptedP2Peer peer;  // never answers
  auto drelm = ConnectedDrelm(peer, 5);
  drelm->SetFetchTimeout(std::chrono::milliseconds(50));
  EXPECT_FALSE(drelm->FetchPanelNetworkData());
  EXPECT_FALSE(drelm->IsFetchDone());
  // The step stays at the request that got no answer: 1 is the sub information, the first of the
  // sequence.
  EXPECT_EQ(drelm->GetFetchStep(), 1);
  drelm->DeleteProtocol();
}

// Replies that arrive while no fetch runs are still stored, and each posts a refresh message whose
// code names what changed.
TEST(VkDrelm, RepliesOutsideTheFetchAreAnnounced) {
  vktest::MainFrameRecorder mainFrame;
  RecordedDrelm r;
  struct Case {
    uint32_t type;
    PeerBytes payload;
    uint32_t code;
  };
  const Case cases[] = {
      {P2Msg::PresentConnectedSc, PeerBytes(82, 1), DRELM_REFRESH_CONNECTED_SC},
      {P2Msg::PresentUserInfo, PeerBytes(256, 2), DRELM_REFRESH_USER_INFO},
      {P2Msg::PresentButtonLedLevels, PeerBytes(4, 3), DRELM_REFRESH_LED_LEVELS},
      {P2Msg::PresentAlias, AliasText("Later"), DRELM_REFRESH_ALIAS},
      {P2Msg::PresentPanelStatColl, PanelCollection({1}), DRELM_REFRESH_PANEL_COLLECTION},
  };
  for (const Case& c : cases) {
    // Clearing first makes entry 0 of the recorder belong to this case and not to the one before.
    mainFrame.Clear();
    r.Deliver(c.type, c.payload);
    ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_P2_REFRESH)) << c.type;
    EXPECT_EQ(mainFrame.Posted_()[0].code, c.code) << c.type;
    EXPECT_EQ(mainFrame.Posted_()[0].device, r.drelm) << c.type;
  }
  EXPECT_EQ(r.drelm->GetAlias(), "Later");
  // Only the panel status collection asks for the connected controller.
  EXPECT_EQ(r.protocol->SentTypes(), std::vector<uint32_t>{P2Msg::RequestConnectedSc});
  // Stray replies must not put the device into a fetch that nobody started.
  EXPECT_TRUE(r.drelm->IsFetchDone());
}

TEST(VkDrelm, StatusChangesUpdatePanelsAndRecords) {
  vktest::MainFrameRecorder mainFrame;
  RecordedDrelm r;
  // Panel 3 has to be in the map first, since a status change updates known panels and adds none.
  // The refresh that this collection posts is awaited and cleared, so it cannot be taken for the
  // one under test.
  r.Deliver(P2Msg::PresentPanelStatColl, PanelCollection({3}));
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_P2_REFRESH));
  mainFrame.Clear();

  // Panel 3: status byte 0x42, the flag bit 15 set, value 01020304.
  const uint32_t word0 = (0x42u << 16) | 0x8000u | 3u;
  // Word 0 comes to 0x00428003: the panel id in the low bits, the flag in bit 15, the status from
  // bit 16. Ten words make a 40-byte head; record data, where there is any, starts behind it.
  PeerBytes change = Words({word0, 0x01020304, 0x20, 0, 0, 0, 0, 0, 0, 0});
  r.Deliver(P2Msg::StatChangeNotifEx, change);
  p2_com_present_panel_status_data record{};
  ASSERT_EQ(r.drelm->GetPanelStatusMap().GetData(3, &record), 0);
  // The status lands in byte 6, the value big-endian in bytes 7 to 10, and the flag as 1 in byte
  // 63 of the stored record.
  EXPECT_EQ(record.bytes[6], 0x42);
  EXPECT_EQ(PeerBytes(record.bytes + 7, record.bytes + 11), (PeerBytes{1, 2, 3, 4}));
  EXPECT_EQ(record.bytes[63], 1);
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_P2_REFRESH));
  EXPECT_EQ(mainFrame.Posted_()[0].code, DRELM_REFRESH_PANEL_STATUS);

  // An unknown panel changes nothing but is announced.
  mainFrame.Clear();
  r.Deliver(P2Msg::StatChangeNotifEx, Words({9, 7, 0x20}));
  EXPECT_NE(r.drelm->GetPanelStatusMap().GetData(9, &record), 0);
  EXPECT_EQ(r.drelm->GetPanelStatusMap().GetCount(), 1);
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_P2_REFRESH));
  EXPECT_EQ(mainFrame.Posted_()[0].code, DRELM_REFRESH_PANEL_STATUS);

  // The alias (word 3, bit 31) and a connected controller (second flags, bit 31) from the data.
  PeerBytes both = Words({0, 0, 0, 0x80000000, 0, 0, 0x80000000, 0, 0, 0});
  const PeerBytes alias = AliasText("Desk B");
  both.insert(both.end(), alias.begin(), alias.end());
  r.Deliver(P2Msg::StatChangeNotifEx, both);
  EXPECT_EQ(r.drelm->GetAlias(), "Desk B");
  CVkDrelm::ConnectedControllerRecord controller{};
  r.drelm->GetConnectedController(&controller);
  // Alias and connected controller are both read from the first data byte, so the controller
  // record begins with the 'D' of "Desk B".
  EXPECT_EQ(controller[0], 'D');
  // LED levels (bit 30) and user information (bit 29); data past the payload reads as zero.
  r.Deliver(P2Msg::StatChangeNotifEx, Words({0, 0, 0, 0, 0, 0, 0x40000000, 0, 0, 0, 0x01020304}));
  const uint8_t led[4] = {1, 2, 3, 4};
  uint32_t raw = 0;
  std::memcpy(&raw, led, 4);
  EXPECT_EQ(r.drelm->GetLedLevels(), raw);
  r.Deliver(P2Msg::StatChangeNotifEx, Words({0, 0, 0, 0, 0, 0, 0x20000000, 0, 0, 0, 0x55555555}));
  CVkDrelm::UserInfoRecord user{};
  r.drelm->GetUserInfo(&user);
  // One data word fills bytes 0 to 3 of the record; byte 4 lies past the payload.
  EXPECT_EQ(user[3], 0x55);
  EXPECT_EQ(user[4], 0);
}

// Traces the count: the first check finds the flag set and clears it, the second finds it clear
// and pings, and the third, still without an answer, reports 0. A ping reply resets the count, so
// the next check gives 1 again.
TEST(VkDrelm, HeartbeatMissesTwoChecks) {
  RecordedDrelm r;
  EXPECT_EQ(r.drelm->CheckActive(), 1);  // clears the alive flag
  EXPECT_TRUE(r.protocol->SentTypes().empty());
  EXPECT_EQ(r.drelm->CheckActive(), 1);  // asks
  EXPECT_EQ(r.protocol->SentTypes(), std::vector<uint32_t>{P2Msg::RequestPing});
  EXPECT_EQ(r.drelm->CheckActive(), 0);
  EXPECT_EQ(r.drelm->CheckActive(), 0) << "stays silent";
  r.Deliver(P2Msg::PresentPing);
  EXPECT_EQ(r.drelm->GetMissCount(), 0);
  EXPECT_EQ(r.drelm->CheckActive(), 1);
  r.protocol->connected = false;
  EXPECT_EQ(r.drelm->CheckActive(), 0);
  EXPECT_EQ(r.drelm->CheckActiveBySync(), 0);
  // Without a protocol the device must report itself inactive instead of touching a missing
  // connection.
  auto alone = std::make_shared<CVkDrelm>();
  EXPECT_EQ(alone->IsConnectionValid(), 0);
  EXPECT_EQ(alone->CheckActive(), 0);
}

TEST(VkDrelm, CheckActiveBySyncAnsweredAndSilent) {
  // The empty map still answers pings, which is all that this check needs.
  ScriptedP2Peer answering(Answering({}));
  auto drelm = ConnectedDrelm(answering, 5);
  EXPECT_EQ(drelm->CheckActiveBySync(), 1);
  drelm->DeleteProtocol();

  ScriptedP2Peer silent;
  auto quiet = ConnectedDrelm(silent, 5);
  quiet->SetSyncTimeout(std::chrono::milliseconds(50));
  EXPECT_EQ(quiet->CheckActiveBySync(), 0);
  // The ping did reach the peer, so the 0 above comes from the missing answer and not from a
  // failed send.
  EXPECT_TRUE(silent.WaitForFrames(P2Msg::RequestPing, 1));
  quiet->DeleteProtocol();
}

TEST(VkDrelm, RequestsAndSetters) {
  RecordedDrelm r(37);
  CVkDrelm::UserInfoRecord user{};
  user[0] = 'U';
  P2FlashTransferRequest flash{};
  flash.fill(0xEE);
  r.drelm->ResetAllPanels();
  r.drelm->RequestPanelStatusData();
  // Panel and value go out big-endian: 9 becomes 00 09, and the value becomes 01 02 03 04.
  r.drelm->ResetPanel(9, 0x01020304);
  r.drelm->SetUserInfo(user);
  r.drelm->SetLedLevels(0x11223344);
  r.drelm->SendSetAlias("Net A");
  // An empty alias is not sent, so the expected list holds a single SetAlias.
  r.drelm->SendSetAlias("");
  r.drelm->SendFlashTransferRequest(flash);
  PeerBytes led(4);
  const uint32_t value = 0x11223344;
  std::memcpy(led.data(), &value, 4);
  PeerBytes alias = AliasText("Net A");
  PeerBytes flashBytes(18, 0xEE);
  // The first two bytes of the request are overwritten with 00 01 on sending; the other sixteen go
  // out as the caller filled them.
  flashBytes[0] = 0, flashBytes[1] = 1;
  const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> expected = {
      {P2Msg::ResetAllPanels, {}},
      {P2Msg::RequestPanelStatColl, {0, 1, 4, 0, 0, 0, 0, 1}},
      {P2Msg::ResetPanel, {0, 9, 1, 2, 3, 4}},
      {P2Msg::SetUserInfo, PeerBytes(user.begin(), user.end())},
      {P2Msg::SetButtonLedLevels, led},
      {P2Msg::SetAlias, alias},
      {P2Msg::FlashTransferReq, flashBytes},
  };
  EXPECT_EQ(r.protocol->sent, expected);
  // The setters also update the device's own copy at once, without waiting for a reply.
  EXPECT_EQ(r.drelm->GetLedLevels(), value);
  CVkDrelm::UserInfoRecord back{};
  r.drelm->GetUserInfo(&back);
  EXPECT_EQ(back, user);
  EXPECT_NE(r.drelm->GetPanels(), nullptr);
  EXPECT_TRUE(r.drelm->GetPanels()->empty());

  // A panel server stays connected after a download; other panel networks go offline.
  r.drelm->SetActive(true);
  r.drelm->EndDownload();
  EXPECT_TRUE(r.drelm->IsActive());
  RecordedDrelm plain(5);
  plain.drelm->SetActive(true);
  plain.drelm->EndDownload();
  EXPECT_FALSE(plain.drelm->IsActive());
  EXPECT_EQ(plain.protocol->disconnects, 1);

  // A refresh of an offline panel network asks nothing; an online one starts the fetch.
  plain.drelm->RefreshPanelNetwork();
  EXPECT_TRUE(plain.protocol->SentTypes().empty());
  plain.drelm->SetActive(true);
  plain.drelm->RefreshPanelNetwork();
  EXPECT_EQ(plain.protocol->SentTypes(), std::vector<uint32_t>{P2Msg::RequestSubInfo});
  // The recorder answers nothing, so the fetch stays at its first step with one request sent.
  EXPECT_EQ(plain.drelm->GetFetchStep(), 1);
}

// Needs no protocol: the texts come from defaults and from the entity record alone.
TEST(VkDrelm, IdentityTexts) {
  CVkDrelm drelm;
  EXPECT_EQ(drelm.GetDeviceType(), DeviceType::Drelm);
  EXPECT_EQ(drelm.GetAlias(), "Drelm");
  EXPECT_TRUE(drelm.IsStandaloneItem());
  EXPECT_EQ(drelm.GetDescriptionInfo(), std::string(EntityTypeDescription(DeviceType::Drelm)));
  struct Case {
    uint32_t subtype;
    const char* bdx;
  };
  // Subtype 37, the panel server, has its own pane version; the other two subtypes share 1.0.0.
  for (const Case& c : {Case{37, "Drelm_1.0.1"}, Case{5, "Drelm_1.0.0"}, Case{0, "Drelm_1.0.0"}}) {
    drelm.SetEntityRecord(DrelmRecord(c.subtype, 0x1234));
    EXPECT_EQ(drelm.GetBDXType(), c.bdx) << c.subtype;
    EXPECT_EQ(drelm.GetModelText(), std::string(EntitySubTypeDescription(3, c.subtype))) << c.subtype;
  }
  EXPECT_EQ(drelm.GetMACAddress(), "00-1B-2C-3D-4E-5F");
  EXPECT_EQ(drelm.GetGUID(), "DRELM-9");
  EXPECT_EQ(drelm.GetPortText(), "4660");
  P2EntityRecord record{};
  drelm.GetEntityRecord(record);
  EXPECT_EQ(platform::GetBE32(record.data()), 3u);
}
