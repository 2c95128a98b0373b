// The frame controller: announced frames fetched from scripted frame
// controllers on 127.0.0.1 (active and standby, a foreign serial, a silent
// device), and the start-up and single-fetch handlers fed frame by frame.
#include <gtest/gtest.h>

#include <thread>

#include "../uiinterfaces/FakeUIInterface.h"
#include "FrameControllerTestSupport.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkFrameControllerKinds.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/uiinterfaces/VkTellanInterface.h"

using namespace fctest;
using VkDiscovery::CVkP2AnnounceProcessor;
using vktest::ScriptedP2Peer;

namespace {

// Takes the first four payload bytes as one big-endian word. The length is not checked, so callers
// pass frames whose payload is known to begin with a 32-bit mask.
uint32_t MaskOf(const ScriptedP2Peer::Frame& f) { return platform::GetBE32(f.payload.data()); }

// Collects the masks in arrival order and keeps repeats, so comparing the result with a literal
// vector pins how many registrations were made and in which order, not just which bits were asked
// for.
std::vector<uint32_t> RegisteredMasks(const ScriptedP2Peer& peer) {
  std::vector<uint32_t> masks;
  for (const auto& f : peer.Frames())
    if (f.type == P2Msg::RegStatNotify) masks.push_back(MaskOf(f));
  return masks;
}

}  // namespace

TEST(FrameController, AnnouncedFrameIsFetchedWithItsCards) {
  vktest::MainFrameRecorder mainFrame;
  vktest::RegistryScope registry;
  // The matrix frame gets the real interface, while the two controller types get fakes. The cast
  // to uint16_t is needed because brace initialisation refuses to narrow an int32_t variable.
  std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
  rows.push_back({DeviceType::MatrixFrame, [] { return std::make_unique<CVkTellanInterface>(); }});
  for (int32_t type : {DeviceType::HAFrameController, DeviceType::FrameController})
    rows.push_back({static_cast<uint16_t>(type), [] { return std::make_unique<vktest::FakeUIInterface>(); }});
  CVkDeviceUIInterfaceManager manager(rows);
  vktest::ScopedManager uiScope(manager);

  // Scripts first, peers second: locals are destroyed in reverse order, so each script outlives
  // the peer that was given its answers.
  FrameScript primaryScript = ScriptedFrame("FC-P");
  FrameScript standbyScript = ScriptedFrame("FC-R");
  ScriptedP2Peer primary(primaryScript.Script());
  ScriptedP2Peer standby(standbyScript.Script());
  RegisterFrameControllerKinds();
  CVkP2AnnounceProcessor processor([&](const std::string& host, int32_t) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primary.Port() : standby.Port());
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  // The standby is announced first on purpose. No registered frame can take it yet, so it is held
  // as one pending pair until the active controller's announcement arrives.
  processor.AddEntityToMap("10.0.0.22", vktest::NetworkAddress("10.0.0.22"),
                           FrameAnnounce("FC-R", kStandbyRedundant, kRedundantMatrices));
  EXPECT_EQ(processor.GetPendingPairCount(), 1u);
  processor.AddEntityToMap("10.0.0.21", vktest::NetworkAddress("10.0.0.21"),
                           FrameAnnounce("FC-P", kActivePrimary, kRedundantMatrices));

  // The standby message is the last one the whole exchange posts, which a later check on the back
  // of the list confirms. Waiting for it means both members have finished before anything is
  // compared.
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_P2_DISCOVER_STANDBY));
  mainFrame.PumpAll();
  auto devices = CVkDBHarnwell::GetInstance()->GetDeviceList();
  ASSERT_EQ(devices.size(), 1u);
  auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(devices[0]);
  ASSERT_NE(frame, nullptr);
  auto pair = frame->GetHAFrameController();
  ASSERT_NE(pair, nullptr);
  auto active = pair->GetActiveFrameController();
  ASSERT_NE(active, nullptr);
  EXPECT_EQ(active->GetSerialNumber(), "FC-P");
  ASSERT_EQ(mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 1u);
  // The count above proves there is a single such message but not where it stands among the
  // others, so the list is searched for it.
  for (const auto& p : mainFrame.Posted_())
    if (p.msg == vkmsg::UM_NEW_DEVICE_FOUND) {
      EXPECT_EQ(p.device, frame) << "the frame is new";
    }
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u);
  EXPECT_TRUE(frame->IsActive());
  EXPECT_TRUE(pair->IsActive());
  // A completed start-up leaves the member in single-card mode. A fetch that times out stays in
  // kFetchStartUp, as the silent controller test shows.
  EXPECT_EQ(active->GetFetchKind(), CVkFrameController::kFetchSingleCard);

  // The active member's requests in order, class/board/mode of each.
  const std::vector<std::string> expected = {
      "254",       "276 46/1/1", "276 1/1/1",  "276 1/1/2", "276 1/2/2", "276 2/1/1", "276 2/1/2", "276 2/2/2",
      "276 3/1/1", "276 3/1/2",  "276 3/2/2",  "276 3/3/2", "276 3/4/2", "276 3/5/2", "276 3/6/2", "276 3/7/2",
      "276 3/8/2", "276 51/1/1", "276 51/1/2", "276 4/1/1", "276 5/1/1", "276 5/1/2", "310",       "226",
      "273",       "293 2/1/1",  "293 2/1/2",  "293 2/2/2", "118"};
  // Both members register twice, and the second registration comes after the fetch requests.
  // Waiting for two on each peer keeps the comparisons below from reading a list that is still
  // growing.
  ASSERT_TRUE(primary.WaitForFrames(P2Msg::RegStatNotify, 2));
  ASSERT_TRUE(standby.WaitForFrames(P2Msg::RegStatNotify, 2));
  // In the list a class opens with a mode 1 request for board 1, and its boards then follow in
  // mode 2. Class 3 runs 3/1/1, 3/1/2, 3/2/2 and on to 3/8/2, which gives the eight matrix cards
  // checked further down.
  EXPECT_EQ(FetchRequests(primary), expected);
  EXPECT_EQ(RegisteredMasks(primary), (std::vector<uint32_t>{0x20000000, CVkFrameController::kNotifyMask}));
  // The standby ends after its own record.
  EXPECT_EQ(FetchRequests(standby), (std::vector<std::string>{"254", "276 46/1/1"}));
  // The short standby fetch still ends with the same two registrations as the full one, so the
  // standby also gets the final notify mask.
  EXPECT_EQ(RegisteredMasks(standby), (std::vector<uint32_t>{0x20000000, CVkFrameController::kNotifyMask}));
  auto standbyMember = pair->GetStandbyFrameController();
  ASSERT_NE(standbyMember, nullptr);
  EXPECT_TRUE(standbyMember->IsActive());
  EXPECT_EQ(mainFrame.Posted_().back().device, standbyMember);

  // What the frame learned.
  EXPECT_EQ(frame->GetAlias(), "Studio A");
  EXPECT_EQ(frame->GetBDXType(), "FrameController_5.255");
  EXPECT_EQ(frame->GetInputCardCount(), 2);
  EXPECT_EQ(frame->GetOutputCardCount(), 2);
  EXPECT_EQ(frame->GetPowerCardCount(), 1);
  std::vector<uint16_t> matrices;
  CVkDeviceList children;
  frame->GetMatrixContainer()->GetChildren(children);
  for (const auto& c : children) {
    auto card = std::dynamic_pointer_cast<CVkFrameControllerMatrix>(c);
    matrices.push_back(card->GetBoardNumber());
    EXPECT_TRUE(card->IsActive());
    EXPECT_TRUE(card->HasBoardData());
    EXPECT_EQ(card->GetRedundancyStateText(), card->GetBoardNumber() <= 4 ? "Active" : "Standby");
  }
  // The container returns each board n followed by board n + 4: 1 and 5, 2 and 6, and so on. The
  // state check in the loop matches this, with boards 1 to 4 active and 5 to 8 on standby.
  EXPECT_EQ(matrices, (std::vector<uint16_t>{1, 5, 2, 6, 3, 7, 4, 8}));
  // Port numbers run on from card to card. Input card 2 begins at 17, leaving 1 to 16 for card 1,
  // and output card 2 ends at 4, the same number the pair reports as its last output.
  EXPECT_EQ(frame->GetInputCard(2)->GetFirstInput(), 17);
  EXPECT_EQ(frame->GetOutputCard(2)->GetLastOutput(), 4);
  EXPECT_TRUE(frame->GetPowerCard(1)->HasBoardData());
  EXPECT_EQ(frame->GetOutputOptionMap().size(), 1u);
  EXPECT_EQ(frame->GetSwitchMap(), (FCSwitchMap{{1, 3}, {2, 1}, {3, 4}, {4, 2}}));
  EXPECT_EQ(frame->GetVideoDataMap().GetCount(), 2);
  EXPECT_EQ(pair->GetForceLockText(1, 0), "Auto");
  EXPECT_EQ(pair->GetAspectText(1, 0), "4:3");
  EXPECT_EQ(pair->GetForceLockText(2, 1), "3G");
  bool flag = false;
  auto confidence = frame->GetConfidenceMap();
  // GetFlag returns whether the id is present and writes the value into its second argument. The
  // && guarantees that flag is read after the call, so both facts are tested at once: id 4 is
  // present and true, id 5 is absent.
  EXPECT_TRUE(confidence.GetFlag(4, flag) && flag);
  EXPECT_FALSE(confidence.GetFlag(5, flag));
  EXPECT_TRUE(pair->IsChangeoverModeEnabled());
  const P2FrameSnmpBlock snmp = pair->GetSNMPConfig();
  // Exactly six characters are compared, starting at offset 8 of the block. What follows them is
  // left unchecked.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(snmp.data() + 8), 6), "public");
  EXPECT_EQ(snmp[264], 0x0A);
  EXPECT_EQ(pair->GetLastOutputNumber(), 4);
  EXPECT_EQ(active->GetSync1StatusText(), "Good Sync");
  EXPECT_EQ(active->GetSync2StatusText(), "Bad Sync");
  EXPECT_EQ(active->GetSync2FormatText(), "N/A");
  // The expected text comes from FormatVersion itself, so this checks which number was stored and
  // leaves the layout of the text open.
  EXPECT_EQ(active->GetVersion21Text(), active->FormatVersion(0x0102));
  EXPECT_EQ(active->GetFanCount(), 2);

  // Announced again by both controllers: merged into the frame the registry
  // holds, whose controllers answer their check and stay as they are.
  processor.AddEntityToMap("10.0.0.21", vktest::NetworkAddress("10.0.0.21"),
                           FrameAnnounce("FC-P", kActivePrimary, kRedundantMatrices));
  processor.AddEntityToMap("10.0.0.22", vktest::NetworkAddress("10.0.0.22"),
                           FrameAnnounce("FC-R", kStandbyRedundant, kRedundantMatrices));
  EXPECT_EQ(CVkDBHarnwell::GetInstance()->GetDeviceList().size(), 1u);
  // These compare pointers, not contents: the repeated announcement must leave the same member
  // objects in place, not swap in equal ones.
  EXPECT_EQ(pair->GetActiveFrameController(), active);
  EXPECT_EQ(pair->GetStandbyFrameController(), standbyMember);
  // At least one ping is required, since the check has to reach the device, but the exact number
  // is left open.
  EXPECT_GE(primary.Count(P2Msg::RequestPing), 1u);
  // The worker is stopped before the last pump so that the counts below are not taken while it can
  // still post.
  pair->StopPairWorker();
  mainFrame.PumpAll();
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 1u);
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_IP_CONFLICT_FOUND), 0u);

  // The test still holds shared pointers to the frame, the pair and both members here. The close
  // seen by the primary peer must therefore come from Release itself and not from the last
  // reference going away.
  CVkDBHarnwell::GetInstance()->Release();
  EXPECT_TRUE(primary.WaitForClientClose());
}

namespace {

// A frame whose primary member talks to the device on 127.0.0.1.
struct NetworkFrame : FrameTree {
  explicit NetworkFrame(ScriptedP2Peer& device, const std::string& serial = "FC-P")
      : FrameTree(kRedundantMatrices, kActivePrimary, serial) {
    member->AttachProtocol(nullptr, "10.0.0.21");
    vktest::RedirectTransport(*member, device.Port());
  }
  // The destructor body runs before the FrameTree base is torn down, so the pair is disconnected
  // while its members still exist. Tests declare the device before the frame, which keeps the peer
  // alive until after this disconnect.
  ~NetworkFrame() { pair->Disconnect(); }
};

}  // namespace

TEST(FrameController, ForeignSerialIsAnIPConflict) {
  vktest::MainFrameRecorder mainFrame;
  FrameScript script = ScriptedFrame("SOMEONE-ELSE");
  ScriptedP2Peer device(script.Script());
  NetworkFrame n(device);
  // The check runs in the background, so the test learns the outcome from the posted message. The
  // device answers properly but with a serial other than the expected FC-P.
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_IP_CONFLICT_FOUND));
  // The message names the frame, not the member that found the mismatch, and the conflict flag is
  // set on both of them.
  EXPECT_EQ(mainFrame.Posted_().back().device, n.frame);
  EXPECT_TRUE(n.member->IsIPConflict());
  EXPECT_TRUE(n.frame->IsIPConflict());
  EXPECT_FALSE(n.member->IsActive());
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u);
}

TEST(FrameController, SilentControllerTimesOutAndIsDisconnected) {
  vktest::MainFrameRecorder mainFrame;
  vktest::WindowRecorder pane;
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  // The timeout is posted to the alarm pane and not to the main frame, so the recorder's window
  // has to be in place before the check is queued.
  services.alarmPane = pane.Hwnd();
  ScriptedP2Peer device;  // accepts, never answers
  NetworkFrame n(device);
  // Shortens the wait for a reply to 100 ms so that the test ends quickly. It must be set before
  // the check starts, or the first wait would use the longer default.
  n.member->SetFetchTimeout(std::chrono::milliseconds(100));
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(pane.WaitFor(vkmsg::UM_P2_FETCH_TIMEOUT));
  EXPECT_EQ(pane.Posted_()[0].device, n.pair);
  // The close doubles as a synchronisation point: the member's state is read after the disconnect
  // has reached the peer.
  ASSERT_TRUE(device.WaitForClientClose()) << "the member is disconnected again";
  EXPECT_FALSE(n.member->IsActive());
  // The fetch kind is still the start-up one, so an unfinished start-up is not mistaken for a
  // member ready for single fetches.
  EXPECT_EQ(n.member->GetFetchKind(), CVkFrameController::kFetchStartUp);
  mainFrame.PumpAll();
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u);
}

TEST(FrameController, RefusedChangeoverModeStallsUntilTheTimeout) {
  vktest::WindowRecorder pane;
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  services.alarmPane = pane.Hwnd();
  vktest::MainFrameRecorder mainFrame;
  FrameScript script = ScriptedFrame("FC-P");
  script.refuseChangeover = true;
  // The steps before the changeover keep the product's gap, so that a slow
  // answer on a loaded machine cannot end the fetch early. The refusal wakes
  // the fetch, and its next wait takes the short gap set here.
  std::atomic<CVkFrameController*> member{nullptr};
  auto answer = script.Script();
  // The peer needs its script before the frame exists, and the frame needs the peer's port, so the
  // member reaches the script through an atomic pointer. While that is null the script simply
  // answers without touching the timeout.
  ScriptedP2Peer device([&](const ScriptedP2Peer::Frame& f) {
    if (f.type == P2Msg::RequestChangeoverMode)
      if (CVkFrameController* m = member.load()) m->SetFetchTimeout(std::chrono::milliseconds(300));
    return answer(f);
  });
  NetworkFrame n(device);
  // Must come before the check is queued. Otherwise the changeover request could arrive while the
  // pointer is still null, and the short gap would not be set.
  member = n.member.get();
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(pane.WaitFor(vkmsg::UM_P2_FETCH_TIMEOUT));
  // The changeover request stays the last one on the wire: its refusal sends no follow-up, unlike
  // the refusal of a board data request, and the step counter remains at 9 until the timeout.
  EXPECT_EQ(FetchRequests(device).back(), "310");
  EXPECT_EQ(n.member->GetFetchStep(), 9);
}

// --- handlers fed frame by frame ----------------------------------------------------------------

TEST(FrameController, StartUpStepsOfRefusalsAndReplies) {
  Fed f;
  f.Deliver(P2Msg::PresentNetParams, PeerBytes(59, 0));
  // Sent() returns the requests made since the previous call and empties the list, so each
  // expectation covers just the deliveries between two calls. A bare f.Sent() drops requests the
  // test does not care about.
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 46/1/1"});
  f.Deliver(NakOf(P2Msg::RequestBoardData));  // class 46 refused
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 2/1/1"}) << "output cards next, not input cards";
  EXPECT_EQ(f.member->GetFetchStep(), 4);
  // Each refusal moves one class on: 2 is refused and 3 is asked for, then 51, 4 and 5. The fifth
  // refusal, for class 5, leads out of the card requests to 310.
  for (int i = 0; i < 4; ++i) f.Deliver(NakOf(P2Msg::RequestBoardData));
  EXPECT_EQ(f.Sent(), (std::vector<std::string>{"276 3/1/1", "276 51/1/1", "276 4/1/1", "276 5/1/1"}));
  f.Deliver(NakOf(P2Msg::RequestBoardData));
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"310"});
  f.Deliver(NakOf(P2Msg::RequestChangeoverMode));
  EXPECT_TRUE(f.Sent().empty()) << "the fetch stalls";
  EXPECT_FALSE(f.member->IsFetchDone());

  // Confidence: n = 0 stores nothing and still moves on.
  PeerBytes none(6, 0);
  // The reply itself picks the next request, not the stalled step: a confidence reply is followed
  // by 293 here, although the requests in between were not made.
  f.Deliver(P2Msg::PresentConfidence, none);
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"293 2/1/1"});
  // GetFirst needs a bool it can write to, and the temporary unique_ptr supplies one that lives
  // until the end of the full expression. The result -1 means the map is empty.
  EXPECT_EQ(f.frame->GetConfidenceMap().GetFirst(*std::make_unique<bool>()), -1);
  PeerBytes seven;
  // The count at offset 2 is 7 and the first id at offset 4 is 10. Seven holds one whole group of
  // four (7 / 4 = 1), so the zero word at offset 6 sets ids 10 to 13 to false. The all-ones word
  // at offset 10 is not used, which is why id 14 stays absent.
  Put16(seven, 2, 7);
  Put16(seven, 4, 10);
  Put32(seven, 6, 0);
  Put32(seven, 10, 0xFFFFFFFF);
  f.Deliver(P2Msg::PresentConfidence, seven);
  auto map = f.frame->GetConfidenceMap();
  // Starts as true so that the first false seen in the loop must have been written by GetFlag.
  bool flag = true;
  for (uint16_t id = 10; id <= 13; ++id) EXPECT_TRUE(map.GetFlag(id, flag) && !flag) << id;
  EXPECT_FALSE(map.GetFlag(14, flag)) << "one group of four only";
  f.Sent();

  // Crosspoints beyond the payload are not read.
  PeerBytes cross(5, 0);
  // The header claims 100 crosspoints, but the payload ends after 7 bytes: 3 bytes of header and
  // one 4-byte pair. Only that pair, 7 to 2, may reach the switch map.
  Put16(cross, 1, 100);
  Put16(cross, 3, 7);
  Put16(cross, 5, 2);
  f.Deliver(P2Msg::PresentMultiPhysicalRouterStat, cross);
  // The map holds the pair that fits, and the reply still moves the fetch on to 273 despite the
  // overstated count.
  EXPECT_EQ(f.frame->GetSwitchMap(), (FCSwitchMap{{7, 2}}));
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"273"});
  EXPECT_EQ(f.protocol->sent.size(), 0u);
}

TEST(FrameController, FirmwareVersionDecidesTheSnmpStep) {
  struct {
    uint16_t version;
    const char* bdx;
    std::vector<std::string> after;
    // The two versions sit on either side of the limit. With 0x0500 the member keeps the 1.0.0
    // type name and the fetch ends without the SNMP request. With 0x0501 it takes the 5.255 name
    // and sends 118 first.
    bool done;
  } cases[] = {{0x0500, "FrameController_1.0.0", {}, true}, {0x0501, "FrameController_5.255", {"118"}, false}};
  for (const auto& k : cases) {
    Fed f(0);
    Own own;
    own.versions = {{23, k.version}};
    f.Deliver(P2Msg::PresentBoardData, OwnRecord(own));
    EXPECT_EQ(f.member->GetBDXType(), k.bdx);
    f.Sent();
    // Refusing the video data ends that part of the fetch, which brings the member straight to the
    // point where the version decides.
    f.Deliver(NakOf(P2Msg::RequestVideoData));
    EXPECT_EQ(f.Sent(), k.after);
    EXPECT_EQ(f.member->IsFetchDone(), k.done);
    if (!k.done) {
      EXPECT_EQ(f.member->GetFetchStep(), 13);
      // A refused SNMP request also completes the fetch, in contrast to the refused changeover
      // mode, which stalls it.
      f.Deliver(NakOf(P2Msg::RequestSnmpData));
      EXPECT_TRUE(f.member->IsFetchDone());
    }
    std::string text = "kept";
    // Id 20 is not in the record, yet the call returns true and leaves the text as it was. The
    // return value alone therefore does not tell a caller that a version was found.
    EXPECT_EQ(f.member->GetVersionInfo(text, 20), true);
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(f.member->GetVersionInfo(text, 23));
    EXPECT_EQ(text, CVkP2Controller::FormatVersion(k.version));
  }
}

TEST(FrameController, StandbyFetchEndsAfterItsOwnRecord) {
  Fed f;
  // Same serial, but the role is now standby. The role in the entity record is what makes the
  // fetch stop after the first reply.
  f.member->SetEntityRecord(FrameAnnounce("FC-P", kStandbyRedundant, kRedundantMatrices));
  Own own;
  own.alias = "Not taken";
  f.Deliver(P2Msg::PresentBoardData, OwnRecord(own));
  EXPECT_TRUE(f.member->IsFetchDone());
  EXPECT_TRUE(f.Sent().empty());
  EXPECT_EQ(f.frame->GetChildCount(), 1) << "no card tree from a standby";
  // The frame keeps its default alias: the name in a standby's record is not passed up to it.
  EXPECT_EQ(f.frame->GetAlias(), "Frame Controller");
  EXPECT_EQ(f.member->GetModelName(), "FC-P");
}

TEST(FrameController, SingleFetchesOfCards) {
  vktest::MainFrameRecorder mainFrame;
  Fed f;
  Own own;
  f.Build(own);
  // Puts the member into single-fetch mode, so that the records below are handled as updates of
  // existing cards and not as start-up steps. The request this sends is dropped by the next line.
  f.member->FetchOtherBoardData(1, 1);
  f.Sent();

  Card in;
  in.kind = 1, in.board = 1, in.model = 30, in.inputCount = 16;
  in.flags = 0;  // not valid
  f.Deliver(P2Msg::PresentBoardData, CardRecord(in));
  mainFrame.PumpAll();
  EXPECT_FALSE(f.frame->GetInputCard(1)->HasBoardData());
  EXPECT_TRUE(mainFrame.Posted_().empty()) << "a record without the valid bit changes nothing";

  // Nothing but the flag word differs from the record that was ignored above, so what follows is
  // due to this bit.
  in.flags = 0x40000000;
  f.Deliver(P2Msg::PresentBoardData, CardRecord(in));
  mainFrame.PumpAll();
  auto card = f.frame->GetInputCard(1);
  EXPECT_TRUE(card->IsActive());
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 1u);
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_FC_CARD_CHANGED), 1u) << "no old record: not the same model";
  // UM_P2_REFRESH is posted with different codes, so the loop counts just those that report a
  // changed record. The comparison yields 0 or 1 and is added to the sum.
  size_t records = 0;
  for (const auto& p : mainFrame.Posted_()) records += p.msg == vkmsg::UM_P2_REFRESH && p.code == FC_REFRESH_RECORD;
  EXPECT_EQ(records, 3u) << "card, container and pair";

  mainFrame.Clear();
  // The card is made inactive by hand while its record stays. The same record then counts as a
  // reconnect: the card is not new, and model 30 against 30 is no change.
  card->SetActive(false);
  f.Deliver(P2Msg::PresentBoardData, CardRecord(in));
  mainFrame.PumpAll();
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_DEVICE_RECONNECT), 1u);
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_FC_CARD_CHANGED), 0u) << "same model";

  mainFrame.Clear();
  // The previous delivery made the card active again, so the move from model 30 to 140 is reported
  // as a card change alone.
  in.model = 140;
  f.Deliver(P2Msg::PresentBoardData, CardRecord(in));
  mainFrame.PumpAll();
  ASSERT_EQ(mainFrame.Count(vkmsg::UM_FC_CARD_CHANGED), 1u);
  EXPECT_EQ(mainFrame.Count(vkmsg::UM_DEVICE_RECONNECT), 0u) << "the card is active";

  // Output monitor cards come on their first record.
  Card mon;
  mon.kind = 4, mon.board = 2;
  f.Deliver(P2Msg::PresentBoardData, CardRecord(mon));
  EXPECT_EQ(f.frame->GetOutputMonitorMap().count(2), 1u);

  // A short record is stored with zeros past its end.
  Card m;
  // Places a non-zero word at offset 36 and then cuts the record to 30 bytes. The zero read back
  // at byte 36 shows that the tail is filled in, while byte 5, the card kind, lies inside the part
  // that was sent.
  m.kind = 3, m.board = 2, m.words = {{36, 0x0172}};
  PeerBytes shortRecord = CardRecord(m);
  shortRecord.resize(30);
  f.Deliver(P2Msg::PresentBoardData, shortRecord);
  auto matrix = f.frame->GetMatrixCard(2);
  auto stored = matrix->GetBoardData();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->bytes[5], 3);
  EXPECT_EQ(stored->bytes[36], 0) << "past the 30 bytes";
  EXPECT_EQ(matrix->GetBoardTypeName(), "HD matrix");
}

TEST(FrameController, OwnRecordRefreshRewritesTheFans) {
  vktest::MainFrameRecorder mainFrame;
  Fed f;
  // A refresh asks for the own record with mode 0, where the start-up fetch uses mode 1.
  f.member->FetchOwnBoardData();
  EXPECT_EQ(f.Sent(), std::vector<std::string>{"276 46/1/0"});
  Own own;
  // The top bit decides whether a fan is good: 0x80000000 and 0xC0000000 read as good, 0x40000002
  // does not, although its second-highest bit is set. The position in the list is the fan's index,
  // starting at 0.
  own.fans = {0x80000000, 0x40000002, 0xC0000000};
  f.Deliver(P2Msg::PresentBoardData, OwnRecord(own));
  mainFrame.PumpAll();
  auto fans = f.member->GetFanStatusMap();
  bool good = false;
  EXPECT_TRUE(fans.GetFlag(0, good) && good);
  EXPECT_TRUE(fans.GetFlag(1, good) && !good);
  EXPECT_TRUE(fans.GetFlag(2, good) && good);
  std::vector<uint32_t> codes;
  for (const auto& p : mainFrame.Posted_()) codes.push_back(p.code);
  // The whole list is compared, so the record refresh must come before the fan refresh and no
  // third message may follow.
  EXPECT_EQ(codes, (std::vector<uint32_t>{FC_REFRESH_RECORD, FC_REFRESH_FANS}));
  EXPECT_EQ(f.frame->GetChildCount(), 1) << "a refresh builds no cards";

  Card card;
  card.kind = 1;
  f.Deliver(P2Msg::PresentBoardData, CardRecord(card));
  EXPECT_EQ(f.member->GetModelName(), "FC-P") << "only a class-46 record is used";
}

TEST(FrameController, AcknowledgedSnmpAndRefusedRedundancy) {
  vktest::MainFrameRecorder mainFrame;
  Fed f;
  P2FrameSnmpBlock old{};
  // A marker value: if the block is replaced on the acknowledgement, the 9 must disappear.
  old[0] = 9;
  f.pair->SetSNMPConfig(old);
  f.member->FetchOtherBoardData(1, 1);
  PeerBytes ack;
  // An acknowledgement carries the type of the acknowledged message in its first word, and that is
  // how the member knows the SNMP write is meant. This controller has sent no block, so the pair's
  // copy goes back to zeros.
  Put32(ack, 0, P2Msg::SetSnmpData);
  f.Deliver(P2Msg::Ack, ack);
  mainFrame.PumpAll();
  EXPECT_EQ(f.pair->GetSNMPConfig()[0], 0) << "the block the controller last sent";
  ASSERT_EQ(mainFrame.Posted_().size(), 1u);
  EXPECT_EQ(mainFrame.Posted_()[0].code, FC_REFRESH_SNMP);

  // This second tree stays in start-up mode, which shows that a refused redundancy command is
  // reported during that phase too. The recorder still holds the earlier message, hence back().
  Fed startUp;
  startUp.Deliver(NakOf(P2Msg::SetCtlRedundancy));
  mainFrame.PumpAll();
  EXPECT_EQ(mainFrame.Posted_().back().code, 0x20000000u);
  EXPECT_EQ(mainFrame.Posted_().back().device, startUp.pair);
}

TEST(FrameController, FlashRepliesGoToTheDownloadWhileItRuns) {
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope{services};
  std::vector<uint32_t> offered;
  services.flashReplies = [&](const P2MessageHeader& m) { offered.push_back(m.Type()); };
  Fed f;
  // Before BeginDownload the same reply is not offered at all, so the first entry collected later
  // must come from the second delivery.
  f.Deliver(P2Msg::FlashTransferAccept, {});
  EXPECT_TRUE(offered.empty());
  f.member->BeginDownload();
  PeerBytes notify(12, 0);
  // The word at offset 8 of a status notification decides: 0x8 is passed to the download, while
  // 0x4 is not.
  Put32(notify, 8, 0x8);
  PeerBytes otherNotify(12, 0);
  Put32(otherNotify, 8, 0x4);
  f.Deliver(P2Msg::FlashTransferAccept, {});
  f.Deliver(NakOf(P2Msg::FlashTransferReq));
  f.Deliver(NakOf(P2Msg::RequestBoardData));
  f.Deliver(P2Msg::StatChangeNotify, notify);
  f.Deliver(P2Msg::StatChangeNotify, otherNotify);
  f.Deliver(P2Msg::FlashChunkNak, {});
  f.Deliver(P2Msg::FlashChunk, {});
  // Four of the seven deliveries get through. The refusal of a board data request, the 0x4
  // notification and the plain FlashChunk are held back, so a refusal is judged by the request it
  // names.
  EXPECT_EQ(offered, (std::vector<uint32_t>{P2Msg::FlashTransferAccept, P2Msg::Nak, P2Msg::StatChangeNotify,
                                            P2Msg::FlashChunkNak}));
  f.member->EndDownload();
  f.Deliver(P2Msg::FlashBurnCmpld, {});
  // The count stays at 4: once EndDownload has run, even a flash message is no longer offered.
  EXPECT_EQ(offered.size(), 4u);

  P2FlashTransferRequest request{};
  request[0] = 7;
  f.pair->SendFlashTransferRequest(request);
  // The pair has no wire of its own in this tree: the request shows up on the member's protocol,
  // with a payload of 18 bytes.
  EXPECT_EQ(f.protocol->sent.back().first, P2Msg::FlashTransferReq);
  EXPECT_EQ(f.protocol->sent.back().second.size(), 18u);
}

// Records arrive on one thread while the user interface walks the frame.
TEST(FrameController, FrameReadWhileRecordsArrive) {
  Fed f;
  Own own;
  f.Build(own);
  f.member->FetchOtherBoardData(3, 1);
  std::atomic<bool> stop{false};
  // The reader checks no values. Its purpose is to overlap with the deliveries, so that an
  // unguarded access can show up as a crash or under a thread sanitizer.
  std::thread reader([&] {
    while (!stop.load()) {
      for (uint16_t b = 1; b <= 8; ++b)
        if (auto card = f.frame->GetMatrixCard(b)) (void)card->GetBoardName();
      (void)f.frame->GetSwitchMap();
      (void)f.pair->GetForceLockText(1, 0);
      (void)f.member->GetFrameType();
    }
  });
  for (int i = 0; i < 300; ++i) {
    Card m;
    // The board number cycles through 1 to 8 (i = 7 gives 8, i = 8 gives 1 again), so the records
    // keep hitting the cards the reader is walking.
    m.kind = 3, m.board = static_cast<uint16_t>(1 + i % 8), m.words = {{36, static_cast<uint16_t>(i)}};
    f.Deliver(P2Msg::PresentBoardData, CardRecord(m));
    f.Deliver(P2Msg::PresentVideoData, VideoData(1, {{static_cast<uint32_t>(i % 12), 0}}));
    // Seven bytes hold exactly one crosspoint: the count 1, the key i and a zero value. The key
    // differs on each pass, so the switch map keeps changing under the reader.
    PeerBytes cross(7, 0);
    Put16(cross, 1, 1);
    Put16(cross, 3, static_cast<uint16_t>(i));
    f.Deliver(P2Msg::PresentMultiPhysicalRouterStat, cross);
  }
  // The reader uses the tree by reference, so it is stopped and joined before the final check and
  // before the tree goes out of scope.
  stop = true;
  reader.join();
  // All 300 video replies name the same output 1, so they overwrite one entry and do not pile up.
  EXPECT_EQ(f.frame->GetVideoDataMap().GetCount(), 1);
}

// What an announcement becomes: a frame holding the pair with the announced
// controller and its placeholder, handed on without a protocol; the standby
// of a frame the registry holds is wrapped and handed on at once.
TEST(FrameController, AnnouncementsBecomeFrames) {
  vktest::RegistryScope registry;
  // Fakes cover the whole range of device types. They record the hand-over without starting a
  // fetch, so the objects can be examined just as the processor built them.
  std::vector<uint16_t> types;
  for (int32_t t = DeviceType::First; t <= DeviceType::Last; ++t) types.push_back(static_cast<uint16_t>(t));
  vktest::FakeManager ui{types};
  vktest::ScopedManager uiScope{*ui.manager};
  RegisterFrameControllerKinds();
  CVkP2AnnounceProcessor processor([](const std::string& host, int32_t port) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort(host, port);
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  processor.AddEntityToMap("10.0.0.21", vktest::NetworkAddress("10.0.0.21"),
                           FrameAnnounce("FC-P", kActivePrimary, kRedundantMatrices));
  auto* frameUi = ui.Ui(DeviceType::MatrixFrame);
  ASSERT_EQ(frameUi->CallNames(), std::vector<std::string>{"AddDeviceIntoList"});
  // The frame is handed on with a null protocol. The connection belongs to the announced
  // controller, which is why the primary has a protocol below and the placeholder does not.
  EXPECT_EQ(frameUi->lastProtocol, nullptr);
  auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(frameUi->Calls()[0].device);
  ASSERT_NE(frame, nullptr);
  auto pair = frame->GetHAFrameController();
  ASSERT_NE(pair, nullptr);
  auto primary = pair->GetPrimaryFrameController();
  auto placeholder = pair->GetRedundantFrameController();
  ASSERT_NE(primary, nullptr);
  ASSERT_NE(placeholder, nullptr);
  EXPECT_EQ(primary->GetSerialNumber(), "FC-P");
  EXPECT_NE(primary->GetProtocol(), nullptr);
  EXPECT_EQ(placeholder->GetProtocol(), nullptr);
  EXPECT_FALSE(placeholder->IsDiscovered());
  EXPECT_EQ(frame->GetGUID(), "10.0.0.21");

  // The fake interface does not register the frame, so the test does it by hand. Clearing the
  // calls afterwards leaves just the standby's hand-over to be counted.
  frame->SetDiscovered(true);
  CVkDBHarnwell::GetInstance()->AppendDevice(frame);
  frameUi->ClearCalls();
  processor.AddEntityToMap("10.0.0.22", vktest::NetworkAddress("10.0.0.22"),
                           FrameAnnounce("FC-R", kStandbyRedundant, kRedundantMatrices));
  // With its frame already registered the standby has nothing to wait for, so no pair is left
  // pending, unlike when it is announced first.
  EXPECT_EQ(processor.GetPendingPairCount(), 0u);
  ASSERT_EQ(frameUi->Calls().size(), 1u);
  auto wrapped = std::dynamic_pointer_cast<CVkMatrixFrame>(frameUi->Calls()[0].device);
  ASSERT_NE(wrapped, nullptr);
  ASSERT_NE(wrapped->GetHAFrameController()->GetRedundantFrameController(), nullptr);
  EXPECT_EQ(wrapped->GetHAFrameController()->GetRedundantFrameController()->GetSerialNumber(), "FC-R");
}

// --- Devices.xml of a fetched frame -------------------------------------------------------

TEST(FrameController, FetchedFrameIsSavedAndComesBackOffline) {
  vktest::MainFrameRecorder mainFrame;
  vktest::RegistryScope registry;
  std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
  rows.push_back({DeviceType::MatrixFrame, [] { return std::make_unique<CVkTellanInterface>(); }});
  for (int32_t type : {DeviceType::HAFrameController, DeviceType::FrameController})
    rows.push_back({static_cast<uint16_t>(type), [] { return std::make_unique<vktest::FakeUIInterface>(); }});
  CVkDeviceUIInterfaceManager manager(rows);
  vktest::ScopedManager uiScope(manager);
  FrameScript primaryScript = ScriptedFrame("FC-P");
  FrameScript standbyScript = ScriptedFrame("FC-R");
  ScriptedP2Peer primary(primaryScript.Script());
  ScriptedP2Peer standby(standbyScript.Script());
  RegisterFrameControllerKinds();
  CVkP2AnnounceProcessor processor([&](const std::string& host, int32_t) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primary.Port() : standby.Port());
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  processor.AddEntityToMap("10.0.0.22", vktest::NetworkAddress("10.0.0.22"),
                           FrameAnnounce("FC-R", kStandbyRedundant, kRedundantMatrices));
  processor.AddEntityToMap("10.0.0.21", vktest::NetworkAddress("10.0.0.21"),
                           FrameAnnounce("FC-P", kActivePrimary, kRedundantMatrices));
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_P2_DISCOVER_STANDBY));
  mainFrame.PumpAll();

  vktest::TempDir dir;
  CVkDBHarnwell* db = CVkDBHarnwell::GetInstance();
  ASSERT_TRUE(db->SaveDevicesToXML(dir / "fetched.xml"));
  const std::string fetched = vktest::ReadAll(dir / "fetched.xml");
  EXPECT_NE(fetched.find("<InputCardSize>2</InputCardSize>"), std::string::npos);
  EXPECT_NE(fetched.find("<RootVersion>1.2</RootVersion>"), std::string::npos) << fetched;
  // The registry is emptied before loading, so the tree examined next can come from the file
  // alone.
  db->Release();
  EXPECT_TRUE(primary.WaitForClientClose());

  // A fresh registry holds the same tree, offline and without protocols.
  ASSERT_TRUE(db->LoadDevicesFromXML(dir / "fetched.xml"));
  auto devices = db->GetDeviceList();
  ASSERT_EQ(devices.size(), 1u);
  auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(devices[0]);
  ASSERT_NE(frame, nullptr);
  auto pair = frame->GetHAFrameController();
  ASSERT_NE(pair, nullptr);
  ASSERT_NE(pair->GetActiveFrameController(), nullptr);
  EXPECT_EQ(pair->GetActiveFrameController()->GetSerialNumber(), "FC-P");
  // After loading, the primary and active slots must hold the same object, not two controllers
  // with equal serials.
  EXPECT_EQ(pair->GetPrimaryFrameController(), pair->GetActiveFrameController());
  ASSERT_NE(pair->GetRedundantFrameController(), nullptr);
  EXPECT_EQ(pair->GetRedundantFrameController()->GetSerialNumber(), "FC-R");
  EXPECT_EQ(frame->GetInputCardCount(), 2);
  EXPECT_EQ(frame->GetMatrixCardCount(), 8);
  EXPECT_EQ(frame->GetInputCard(2)->GetFirstInput(), 17);
  // The three pointers have different types, so each is converted to CVkDevicePtr to let the
  // braces form one list.
  for (CVkDevicePtr d : {CVkDevicePtr(frame), CVkDevicePtr(pair), CVkDevicePtr(pair->GetActiveFrameController())}) {
    EXPECT_FALSE(d->IsActive());
    EXPECT_EQ(d->GetProtocol(), nullptr);
  }

  // Saved again before its controllers answer, it loads and saves byte for byte.
  ASSERT_TRUE(db->SaveDevicesToXML(dir / "again.xml"));
  // The comparison uses the file saved from the offline tree, not the one saved from the live
  // frame. From there, loading and saving once more must change nothing.
  const std::string again = vktest::ReadAll(dir / "again.xml");
  // Released again so that the second load starts from an empty registry. The single device
  // expected afterwards shows that the frame was not added twice.
  db->Release();
  ASSERT_TRUE(db->LoadDevicesFromXML(dir / "again.xml"));
  ASSERT_EQ(db->GetDeviceList().size(), 1u);
  ASSERT_TRUE(db->SaveDevicesToXML(dir / "third.xml"));
  EXPECT_EQ(vktest::ReadAll(dir / "third.xml"), again);
  db->Release();
}
