// The system controller device: the dispatch table, the Nak rules, status
// notifications, alias, event reports, the handshake's silence and the
// deferred disconnect of an unpaired pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <future>

#include "TestSupport.h"
#include "UiThreadExecutor.h"
#include "SystemControllerTestSupport.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "platform/Clock.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkIOCP.h"

using namespace sctest;

namespace {

// Records which handler of the table each message reached.
class RecordingController : public CVkSystemController {
 public:
  // Handler names in the order of arrival, spelled as in the code so they can be compared with the
  // name in the table entry.
  std::vector<std::string> reached;
// Each use overrides one handler and stores its name through the # operator. The real handler does
// not run, so an arbitrary payload does no harm.
#define VK_RECORD(name) \
  void name(const P2MessageHeader&, const uint8_t*, uint32_t) override { reached.push_back(#name); }
  // A handler added to the dispatch table needs a line here too. Without one its base version
  // runs, `reached` stays empty and the table test fails on the size check.
  VK_RECORD(HandleAck)
  VK_RECORD(HandleNak)
  VK_RECORD(HandlePresentSubInfo)
  VK_RECORD(HandlePresentSignature)
  VK_RECORD(HandleInitBulkConfig)
  VK_RECORD(HandleTransmitBulkConfig)
  VK_RECORD(HandlePresentAllDestStatus)
  VK_RECORD(HandlePresentDestStatus)
  VK_RECORD(HandleSubStatusDataPresent)
  VK_RECORD(HandleStatChangeNotify)
  VK_RECORD(ForwardFlashReply)
  VK_RECORD(HandleRequestPing)
  VK_RECORD(HandlePresentDstSrcStatus)
  VK_RECORD(HandlePresentAllDstSrcStatus)
  VK_RECORD(HandlePresentDestCollection)
  VK_RECORD(HandlePresentSrcCollection)
  VK_RECORD(HandlePresentLevelCollection)
  VK_RECORD(HandlePresentReentryCollection)
  VK_RECORD(HandlePresentPanelStatusCollection)
  VK_RECORD(HandlePresentNetParamsReply)
  VK_RECORD(HandlePresentSalvoGroupCollection)
  VK_RECORD(HandlePresentSalvoEntries)
  VK_RECORD(HandleBoardSfpDataPresent)
  VK_RECORD(HandleBoardDataPresent)
  VK_RECORD(HandleBoardParamDataPresent)
  VK_RECORD(HandleRequestAnnounce)
  VK_RECORD(HandlePresentAlias)
  VK_RECORD(HandlePresentSortNamesState)
  VK_RECORD(HandlePresentPairControllerStatus)
  VK_RECORD(HandlePresentAutoSwitchOver)
  VK_RECORD(HandleControllerEventReport)
#undef VK_RECORD
};

// A pair that notes the thread its Disconnect runs on.
class DisconnectNotingPair : public CVkHASystemcontroller {
 public:
  int Disconnect() override {
    // The guard lives until the base Disconnect has returned, so whoever takes `m` sees the state
    // before or after a whole Disconnect, not the middle of one.
    std::lock_guard<std::mutex> g(m);
    thread = std::this_thread::get_id();
    insideCompletion = VkCommunication::CVkIOCP::InsideCompletion();
    ++count;
    return CVkHASystemcontroller::Disconnect();
  }
  std::mutex m;
  std::thread::id thread;
  // Starts as true so that the later check for false can pass only if Disconnect really ran and
  // stored its own answer.
  bool insideCompletion = true;
  int count = 0;
};

// Writes the words big-endian one after another and fills the rest with zeros up to `size`. Three
// words with size 120 give 12 bytes of values and 108 zeros; a size smaller than the words has no
// effect.
std::vector<uint8_t> Payload(const std::vector<uint32_t>& words, size_t size = 0) {
  std::vector<uint8_t> p(std::max(size, words.size() * 4), 0);
  for (size_t i = 0; i < words.size(); ++i) platform::PutBE32(p.data() + 4 * i, words[i]);
  return p;
}

}  // namespace

TEST(VkSystemController, EveryTypeOfTheDispatchTableReachesItsHandler) {
  const auto& table = CVkSystemController::DispatchTable();
  ASSERT_FALSE(table.empty());
  // Strictly rising types prove the order and the absence of duplicates in one pass, so no type
  // can have two handlers.
  for (size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].type, table[i].type) << "sorted, no duplicates";
  auto pair = std::make_shared<CVkHASystemcontroller>();
  RecordedMember m = AddMember<RecordingController>(pair, ScRecord(4, "SC", kPrimary | kActive), "10.0.0.21");
  // The cast holds because AddMember was told to create a RecordingController for this member.
  auto* controller = static_cast<RecordingController*>(m.controller.get());
  for (const auto& entry : table) {
    // Cleared for each entry, so a size of exactly one means that this message reached one handler
    // and no second one.
    controller->reached.clear();
    m.protocol->Deliver(Frame(entry.type, PeerBytes(16, 0)));
    ASSERT_EQ(controller->reached.size(), 1u) << entry.type;
    EXPECT_EQ(controller->reached[0], entry.name) << entry.type;
  }
  controller->reached.clear();
  for (uint32_t type : {0u, 3u, 9u, 206u, 225u, 300u, 999u}) m.protocol->Deliver(Frame(type));
  EXPECT_TRUE(controller->reached.empty()) << "types outside the table reach no handler";
}

TEST(VkSystemController, AnswersPingAndAnnounceRequests) {
  UnitPair u;
  u.Deliver(SCMsg::RequestPing);
  u.Deliver(SCMsg::RequestAnnounce);
  ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::PresentPing, SCMsg::PresentAnnounce}));
  // Each sent item is a pair of message type and payload. Index 1 is the announce, because the
  // replies leave in the order of the requests; the ping reply at index 0 carries no payload.
  const auto& announce = u.primary.protocol->sent[1].second;
  ASSERT_EQ(announce.size(), 191u);
  EXPECT_EQ(platform::GetBE32(announce.data()), 8u);
  EXPECT_TRUE(u.primary.protocol->sent[0].second.empty());
}

TEST(VkSystemController, DescriptionTypeFollowsVersionAndInterfaceStyle) {
  // Versions 1 to 3 gain a trailing ".1" in the new style. Versions 4 and 5 and the unknown 9
  // answer the same in both styles.
  struct Case {
    int version;
    const char* oldStyle;
    const char* newStyle;
  } cases[] = {{1, "SystemController_1.0.0", "SystemController_1.0.0.1"},
               {2, "SystemController_1.0.1", "SystemController_1.0.1.1"},
               {3, "SystemController_1.1.0", "SystemController_1.1.0.1"},
               {4, "SCinSSSC_1.0.0", "SCinSSSC_1.0.0"},
               {5, "SCMelko_1.0.0", "SCMelko_1.0.0"},
               {9, "Unknown_BDX", "Unknown_BDX"}};
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope(ui);
  auto* workspace = CVkWorkSpace::GetInstance();
  // The workspace is a singleton, so its setting outlives this test. It is saved here and put back
  // after the loop to keep later tests independent of this one.
  const int saved = workspace->GetInterfaceUseOldStyle();
  vktest::UiThreadExecutor window;
  for (const auto& c : cases) {
    UnitPair u;
    u.pair->CreateConfiguration(c.version);
    // Runs the work queued for the window thread, so the configuration is in place before the
    // description type is asked.
    window.Drain();
    workspace->SetInterfaceUseOldStyle(1);
    EXPECT_EQ(u.primary.controller->GetBDXType(), c.oldStyle);
    EXPECT_EQ(u.pair->GetBDXType(), c.oldStyle) << "the pair answers with its active member's";
    workspace->SetInterfaceUseOldStyle(0);
    EXPECT_EQ(u.primary.controller->GetBDXType(), c.newStyle);
  }
  workspace->SetInterfaceUseOldStyle(saved);
  // A controller standing alone has no configuration to take a version from and falls back to the
  // unknown text.
  EXPECT_EQ(CVkSystemController().GetBDXType(), "Unknown_BDX") << "without a pair";
}

TEST(VkSystemController, VersionTextsModelNameAndFixedTexts) {
  vktest::UiThreadExecutor window;
  UnitPair u;
  // Each entry pairs an id with a version word. The last argument, 62, is what the check of
  // IsModel62Controller below looks for.
  u.Deliver(SCMsg::PresentSubInfo, SubInfo("SC-P", {{5, 0x0402}, {26, 0x0307}, {45, 0x0300}}, 62));
  window.Drain();
  std::string text;
  ASSERT_TRUE(u.primary.controller->GetVersionInfo(text, 26));
  // The two ids read their word differently: for 26 the leading number is the low byte of 0x0307,
  // for 45 it is the high byte of 0x0300.
  EXPECT_EQ(text, "7.0");
  ASSERT_TRUE(u.primary.controller->GetVersionInfo(text, 45));
  EXPECT_EQ(text, "3.0");
  // The sub info had no entry for id 8, so the call reports failure.
  EXPECT_FALSE(u.primary.controller->GetVersionInfo(text, 8));
  EXPECT_EQ(u.primary.controller->GetCPLDVersionString(), "7");
  EXPECT_EQ(u.primary.controller->GetModelName(), "SC-P");
  EXPECT_TRUE(u.primary.controller->IsModel62Controller());
  EXPECT_TRUE(u.primary.controller->SupportsExtendedFetch());
  EXPECT_EQ(u.primary.controller->GetConfigureVersionForModel(), 3);

  // The control byte 0x07 and the non-ASCII byte 0xC3 each turn into a question mark, and the zero
  // ends the text. With length 1 the text ends at the limit, without needing a terminator.
  const uint8_t raw[] = {'A', 0x07, 'z', 0xC3, 0};
  EXPECT_EQ(CVkSystemController::CStringFromFixedText(raw, 5), "A?z?");
  EXPECT_EQ(CVkSystemController::CStringFromFixedText(raw, 1), "A");
  // The second argument changes the name for class 2: false gives one model, true the other.
  EXPECT_EQ(CVkSystemController::GetSystemControllerModelName(2, false), "Saltor 2000");
  EXPECT_EQ(CVkSystemController::GetSystemControllerModelName(2, true), "Saltor 3000");
  EXPECT_EQ(CVkSystemController::GetSystemControllerModelName(9, false), "Unknown");
  EXPECT_EQ(CVkSystemController::GetSystemControllerModelName(4, false), "Master");
}

// A system controller's limits lie in the class-specific part of its entity
// record, big-endian u16 each: levels at 70, sources at 72, destinations at
// 74, panels at 76.
TEST(VkSystemController, MaximumCountsAreReadFromTheEntityRecord) {
  P2EntityRecord record{};
  // Read as big-endian pairs: 0x0011 = 17, 0x0100 = 256, 0x0040 = 64, 0x0020 = 32. Read the wrong
  // way round, 0x0100 would come out as 1.
  const uint8_t counts[] = {0x00, 0x11, 0x01, 0x00, 0x00, 0x40, 0x00, 0x20};
  std::copy(std::begin(counts), std::end(counts), record.begin() + 70);
  auto controller = std::make_shared<CVkSystemController>();
  controller->SetEntityRecord(record.data(), record.size());
  EXPECT_EQ(controller->GetMaxLevelNumber(), 17);
  EXPECT_EQ(controller->GetMaxSourceNumber(), 256);
  EXPECT_EQ(controller->GetMaxDestinationNumber(), 64);
  EXPECT_EQ(controller->GetMaxPanelNumber(), 32);
}

TEST(VkSystemController, NakOfSubInfoFromAnOlderControllerEndsTheInitialisation) {
  // The two versions lie on either side of the limit: 0x0401 counts as older and ends the
  // initialisation, 0x0402 does not.
  struct Case {
    uint16_t firmware;
    bool ended;
  } cases[] = {{0x0401, true}, {0x0402, false}};
  vktest::UiThreadExecutor window;
  for (const auto& c : cases) {
    UnitPair u;
    // Five minutes is far longer than the test runs, so the handshake can't end through its own
    // timeout before the Nak arrives.
    u.primary.controller->SetInitTimeout(std::chrono::minutes(5));
    u.Deliver(SCMsg::PresentSubInfo, SubInfo("SC-P", {{5, c.firmware}}));
    window.Drain();  // the model in place, and what waited for it sent
    // Counted from here: what the sub info itself made the controller send
    // must not pass for the handshake's requests.
    const size_t before = u.Sent().size();
    // InitializeController blocks until the handshake ends, so it runs on a thread of its own
    // while the test plays the peer. The lambda uses `u` by reference, and both branches below
    // call get() before `u` goes away.
    auto init = std::async(std::launch::async, [&] { return u.primary.controller->InitializeController(); });
    // Once the handshake has asked for the net params it waits.
    ASSERT_TRUE(vktest::Eventually([&] { return u.Sent().size() >= before + 2; }));
    // The payload names the refused request first and the cause second; the cause here is 0.
    u.Deliver(SCMsg::Nak, Words({SCMsg::RequestSubInfo, 0}));
    if (c.ended) {
      EXPECT_TRUE(init.get());
      EXPECT_TRUE(u.primary.controller->IsInitEnded());
    } else {
      EXPECT_TRUE(u.primary.controller->IsInitializing()) << "a newer controller runs the full fetch";
      // Nothing more will arrive from the peer, so the test ends the handshake itself. Passing
      // false becomes the result of the waiting call; without this, get() would wait for the long
      // timeout.
      u.primary.controller->FinishInitialization(false);
      EXPECT_FALSE(init.get());
    }
  }
}

TEST(VkSystemController, SilenceDuringTheFetchPostsTheTimeoutOnce) {
  AlarmPane pane;
  UnitPair u;
  // Nobody answers in this test, so a short timeout lets the blocking call return on the test's
  // own thread.
  u.primary.controller->SetInitTimeout(std::chrono::milliseconds(50));
  EXPECT_FALSE(u.primary.controller->InitializeController());
  EXPECT_FALSE(u.primary.controller->IsInitializing());
  pane.window.PumpAll();
  ASSERT_EQ(pane.window.Count(vkmsg::UM_P2_FETCH_TIMEOUT), 1u);
  EXPECT_EQ(pane.window.Posted_()[0].device, u.pair) << "with the pair";
  // The notification registration goes out before the net params request, and silence adds no
  // retry of either.
  EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RegStatNotify, SCMsg::RequestNetParams}));
  // This first registration asks for the single bit 0x20000000, the one that reports an
  // active/standby change. The full kNotifyMask follows when the request queue has run out.
  EXPECT_EQ(platform::GetBE32(u.primary.protocol->sent[0].second.data()), 0x20000000u);
}

TEST(VkSystemController, NakRules) {
  vktest::MainFrameRecorder frame;
  {
    UnitPair u;
    // Both Naks refuse the same request and differ in the cause alone. 35 brings the message about
    // the invalid standby configuration, 34 does not.
    u.Deliver(SCMsg::Nak, Words({SCMsg::SetCtlRedundancy, 35}));
    u.Deliver(SCMsg::Nak, Words({SCMsg::SetCtlRedundancy, 34}));
    frame.PumpAll();
    EXPECT_EQ(frame.Count(vkmsg::UM_STANDBY_CONFIG_INVALID), 1u) << "cause 35 only";
    EXPECT_EQ(frame.Count(vkmsg::UM_P2_REFRESH), 1u);
  }
  {
    UnitPair u;
    // Any nonzero value marks an upload as running. The Nak has to clear it, set the transfer
    // result to 0 and signal the event, or whoever waits for the upload would not wake.
    u.primary.controller->SetUploadingConfigure(7);
    u.Deliver(SCMsg::Nak, Words({SCMsg::RequestBulkConfig, 3}));
    EXPECT_EQ(u.primary.controller->GetTransferResult(), 0);
    EXPECT_EQ(u.primary.controller->IsUploadingConfigure(), 0);
    // Wait(0) does not block: it tells whether the event is already signalled.
    EXPECT_TRUE(u.primary.controller->UploadDoneEvent().Wait(0));
    u.Deliver(SCMsg::Nak, Words({SCMsg::TransmitBulkConfig, 3}));
    EXPECT_TRUE(u.primary.controller->DownloadDoneEvent().Wait(0));
  }
  {
    // A refused status request takes the next code of the queue.
    UnitPair u;
    u.primary.controller->ResetRequestQueue();
    EXPECT_EQ(u.primary.controller->GetRequestQueue().size(), 12u);
    // The refused request need not be the one at the head of the queue. The queue has just been
    // reset, so its first code, 1, is taken and RequestSubInfo goes out.
    u.Deliver(SCMsg::Nak, Words({SCMsg::RequestLevelColl, 0}));
    EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestSubInfo}));
    EXPECT_EQ(u.primary.controller->GetFetchState(), 1);
  }
}

TEST(VkSystemController, RequestQueueRunsToItsEndAndRegistersOnce) {
  UnitPair small(9);
  // Class 9 gets a longer queue than the default unit: 17 codes against 12.
  small.primary.controller->ResetRequestQueue();
  const auto q = small.primary.controller->GetRequestQueue();
  EXPECT_EQ(q.size(), 17u) << "1 to 18 without 17";
  EXPECT_EQ(std::count(q.begin(), q.end(), 17u), 0);

  UnitPair u;
  u.primary.controller->ResetRequestQueue();
  // Twelve calls use up the twelve codes, and the thirteenth finds the queue empty and registers
  // for notifications with the full mask.
  for (int i = 0; i < 13; ++i) u.primary.controller->RunNextRequest();
  const auto sent = u.Sent();
  const std::vector<uint32_t> expected = {SCMsg::RequestSubInfo,        SCMsg::RequestPairControllerStatus,
                                          SCMsg::RequestAlias,          SCMsg::RequestLevelColl,
                                          SCMsg::RequestDestColl,       SCMsg::RequestSrcColl,
                                          SCMsg::RequestReentryColl,    SCMsg::RequestAllDstSrcStat,
                                          SCMsg::RequestAllDestStat,    SCMsg::RequestPanelStatColl,
                                          SCMsg::RequestSortNamesState, SCMsg::RequestSalvoGroupColl,
                                          SCMsg::RegStatNotify};
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(platform::GetBE32(u.primary.protocol->sent.back().second.data()), CVkSystemController::kNotifyMask);
  // A fourteenth call on the empty queue must send nothing, so the registration is remembered.
  u.primary.controller->RunNextRequest();
  EXPECT_EQ(u.Sent().size(), expected.size()) << "notifications are registered once";
}

TEST(VkSystemController, StatusChangeNotifications) {
  vktest::MainFrameRecorder frame;
  std::atomic<int> rediscoveries{0};
  vktest::FakeDeviceServices services;
  services.rediscovery = [&] { ++rediscoveries; };
  vktest::ScopedDeviceServices servicesScope(services);
  {
    // Active/standby change: this controller becomes active.
    UnitPair u(4, {}, kStandby);
    // The first word carries the controller's new status, the third the bit that says what
    // changed. The rest of the 120 bytes is zero.
    u.Deliver(SCMsg::StatChangeNotify, Payload({kPrimary | kActive, 0, 0x20000000}, 120));
    EXPECT_EQ(rediscoveries.load(), 1);
    EXPECT_TRUE(u.primary.controller->IsActiveController());
    // On becoming active the controller fetches both status lists afresh and registers again.
    EXPECT_EQ(u.Sent(),
              (std::vector<uint32_t>{SCMsg::RequestAllDstSrcStat, SCMsg::RequestAllDestStat, SCMsg::RegStatNotify}));
    frame.PumpAll();
    EXPECT_EQ(frame.Count(vkmsg::UM_P2_DUAL_CHANGE), 1u);
  }
  {
    // Configuration changed: signature now, the collection sweep after the delay.
    UnitPair u;
    std::function<void()> delayed;
    std::chrono::milliseconds delay{0};
    // The replacement runner keeps the work instead of waiting, so the test can look at what was
    // sent before the delay and then run the rest by hand.
    u.primary.controller->SetDelayRunner([&](std::chrono::milliseconds d, std::function<void()> work) {
      delay = d;
      delayed = std::move(work);
    });
    u.Deliver(SCMsg::StatChangeNotify, Payload({0, 0, 0x40000000}, 120));
    EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestSig})) << "nothing waits on the receiving thread";
    EXPECT_GE(delay.count(), 1000);
    EXPECT_LE(delay.count(), 10000);
    // Calling an empty std::function throws, so the test stops here if no work was handed over.
    ASSERT_TRUE(delayed);
    delayed();
    EXPECT_EQ(u.Sent().back(), SCMsg::RequestLevelColl);
    // The level request went at once: the steps after it wait, once each.
    EXPECT_EQ(u.primary.controller->GetRequestQueue(), (std::deque<uint32_t>{11, 12, 13, 14, 15, 16, 17, 18}));
  }
  {
    // A destination change on a small controller asks for the status.
    UnitPair u(9);
    // The second word is the destination number. 12 must reappear as a big-endian u16 at the start
    // of the status request.
    u.Deliver(SCMsg::StatChangeNotify, Payload({0, 12, 0x8000000}, 120));
    EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestDstSrcStat, SCMsg::RequestDestStat}));
    EXPECT_EQ(platform::GetBE16(u.primary.protocol->sent[0].second.data()), 12);
  }
  {
    // Sub-entity and sub-info notifications of entity 1.
    UnitPair u;
    // Three notifications bring two requests: bit 0x40000 counts for entity 1 and is ignored for
    // entity 2, and bit 0x100 for entity 1 asks for the sub info.
    u.Deliver(SCMsg::StatChangeNotify, Payload({1, 0, 0x40000}, 120));
    u.Deliver(SCMsg::StatChangeNotify, Payload({2, 0, 0x40000}, 120));
    u.Deliver(SCMsg::StatChangeNotify, Payload({1, 0, 0x100}, 120));
    EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestSubentityStat, SCMsg::RequestSubInfo}));
  }
}

TEST(VkSystemController, PanelStatusNotificationUpdatesAKnownPanel) {
  vktest::MainFrameRecorder frame;
  vktest::UiThreadExecutor window;
  UnitPair u;
  u.pair->CreateConfiguration(1);
  window.Drain();
  p2_com_present_panel_status_data status{};
  platform::PutBE16(status.bytes, 5);
  // Panel 5 has to be in the map beforehand, because a notification changes existing records and
  // adds none.
  u.pair->GetPanelStatusMap().SetData(5, &status);
  // The first word splits into status 1 in the high half and panel 5 in the low half. The status
  // lands in byte 6 of the record, and the second word in bytes 7 to 10, big-endian.
  u.Deliver(SCMsg::StatChangeNotify, Payload({(1u << 16) | 5, 0x0A000001, 0x20}, 120));
  u.Deliver(SCMsg::StatChangeNotify, Payload({(1u << 16) | 6, 0x0A000001, 0x20}, 120));
  // A result of 0 means found. The call overwrites the local `status`, so the checks below see the
  // map's content and not the seed.
  ASSERT_EQ(u.pair->GetPanelStatusMap().GetData(5, &status), 0);
  EXPECT_EQ(status.bytes[6], 1);
  EXPECT_EQ(platform::GetBE32(status.bytes + 7), 0x0A000001u);
  EXPECT_EQ(u.pair->GetPanelStatusMap().GetCount(), 1) << "an unknown panel is not added";
  frame.PumpAll();
  // The unknown panel 6 changes no record, yet its notification posts a refresh as well.
  EXPECT_EQ(frame.Count(vkmsg::UM_P2_REFRESH), 2u);
}

TEST(VkSystemController, AliasOfActiveAndStandbyControllers) {
  auto chassis = std::make_shared<CVkDevice>();
  UnitPair u(13);
  chassis->AddChildDevice(u.pair);
  // AddChildDevice is followed by an explicit SetParent, so the link between chassis and pair
  // exists in both directions before the alias travels upwards.
  u.pair->SetParent(chassis);
  RecordedMember standby = AddMember(u.pair, ScRecord(13, "SC-R", kRedundant | kStandby), "10.0.0.22");
  // The name is followed by zeros up to 64 bytes, and the first zero ends it.
  PeerBytes text(64, 0);
  std::memcpy(text.data(), "Studio A", 8);
  u.Deliver(SCMsg::PresentAlias, text);
  EXPECT_EQ(chassis->GetAlias(), "Studio A");
  // In this class the received text names the chassis, while the pair itself holds the model name.
  EXPECT_EQ(u.pair->CVkDevice::GetAlias(), "Melko 3");

  // The new name is as long as the old one, so nothing of "Studio A" is left behind in the buffer.
  std::memcpy(text.data(), "Studio B", 8);
  standby.protocol->Deliver(Frame(SCMsg::PresentAlias, text));
  EXPECT_EQ(standby.controller->GetAlias(), "Studio B");
  EXPECT_EQ(chassis->GetAlias(), "Studio A") << "the standby renames only itself";
}

// The active member named before the pair counts it as online (a transfer
// may start right then) carries the pair's name too.
TEST(VkSystemController, AliasReachesAnActiveMemberNotYetOnline) {
  // Class 4 takes the received text as its name. Classes 13 and 9 show a fixed model name,
  // whatever text arrives.
  const std::pair<uint32_t, std::string> cases[] = {{4, "Studio A"}, {13, "Melko 3"}, {9, "Tarvo 3 System Controller"}};
  for (const auto& [entityClass, name] : cases) {
    UnitPair u(entityClass);
    // With the active flag off the pair finds no active controller, so the name can't reach it by
    // that lookup and has to come from the member that received it.
    u.primary.controller->SetActive(false);
    ASSERT_EQ(u.pair->GetActiveController(), nullptr);
    PeerBytes text(64, 0);
    std::memcpy(text.data(), "Studio A", 8);
    u.Deliver(SCMsg::PresentAlias, text);
    EXPECT_EQ(u.primary.controller->GetAlias(), name) << entityClass;
    EXPECT_EQ(u.pair->GetAlias(), name) << entityClass;
  }
}

TEST(VkSystemController, ControllerEventReportsGoToTheAlarmPane) {
  vktest::MainFrameRecorder frame;
  AlarmPane pane;
  UnitPair u;
  // Event code and expected alarm type: 1 gives 3, 2 gives 1 and 4 gives 2. Codes 3 and 0 have no
  // type of their own and fall back to 0.
  const std::pair<uint32_t, int32_t> cases[] = {{1, 3}, {2, 1}, {4, 2}, {3, 0}, {0, 0}};
  for (const auto& [code, type] : cases) {
    PeerBytes payload = Words({code});
    PeerBytes text(512, 0);
    // The text field follows the code word and is 512 bytes with zero padding; the posted text
    // must end at the first zero.
    std::memcpy(text.data(), "Fan fault", 9);
    payload.insert(payload.end(), text.begin(), text.end());
    u.Deliver(SCMsg::ControllerEventReport, payload);
  }
  pane.window.PumpAll();
  // A hard check, since the loop below indexes five entries.
  ASSERT_EQ(pane.window.Posted_().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(pane.window.Posted_()[i].alarmType, cases[i].second) << cases[i].first;
    EXPECT_EQ(pane.window.Posted_()[i].text, "Fan fault");
    // An event report names the controller that sent it, whereas the fetch timeout is posted with
    // the pair.
    EXPECT_EQ(pane.window.Posted_()[i].device, u.primary.controller);
  }
}

TEST(VkSystemController, SubInfoIsAskedAgainWhileVersionsAreMissing) {
  vktest::UiThreadExecutor window;
  UnitPair u;
  uint32_t now = 1000;
  // The controller reads its time from `now`, which the lambda holds by reference, so adding to
  // the variable moves the clock without waiting.
  u.primary.controller->SetTickSource([&] { return platform::clock::SteadyPoint(std::chrono::milliseconds(now)); });
  u.Deliver(SCMsg::PresentSubInfo, SubInfo("SC-P", {{7, 0}}));
  window.Drain();
  u.primary.controller->SetAllDestStatusReceived(1);
  // Forgets what the sub info itself caused to be sent, so the count starts at zero.
  u.primary.protocol->sent.clear();
  auto requests = [&] {
    auto t = u.Sent();
    return std::count(t.begin(), t.end(), SCMsg::RequestSubInfo);
  };
  u.primary.controller->CheckActive();  // the first time: the tick is taken
  // One millisecond short of a minute after the tick was taken: still too early for a request.
  now += 59999;
  u.primary.controller->CheckActive();
  EXPECT_EQ(requests(), 0);
  // Seven further steps of a minute would allow seven requests. The first five are sent, and the
  // last two show that the limit holds.
  for (int i = 0; i < 7; ++i) {
    now += 60000;
    u.primary.controller->CheckActive();
  }
  EXPECT_EQ(requests(), 5) << "at most five times";
}

// The Ack of Unpair controllers on the redundant controller disconnects the
// pair, but not inside the receive callback that delivered it.
TEST(VkSystemController, UnpairAckDisconnectsThePairOffTheReceivingThread) {
  vktest::MainFrameRecorder frame;
  auto pair = std::make_shared<DisconnectNotingPair>();
  pair->SetEntityClass(4);
  RecordedMember redundant = AddMember(pair, ScRecord(4, "SC-R", kRedundant | kStandby), "10.0.0.22");
  RecordedMember primary = AddMember(pair, ScRecord(4, "SC-P", kPrimary | kActive), "10.0.0.21");
  // The primary receives the same Ack first and must do nothing, which shows that the role of the
  // receiver decides and not the message alone.
  primary.protocol->Deliver(Frame(SCMsg::Ack, Words({SCMsg::UnpairControllers})));
  frame.PumpAll();
  EXPECT_EQ(frame.Count(vkmsg::UM_DEVICE_DISCONNECT), 0u) << "only the redundant controller disconnects";

  redundant.protocol->Deliver(Frame(SCMsg::Ack, Words({SCMsg::UnpairControllers})));
  // The disconnect runs on another thread, so the test waits for its message instead of reading it
  // straight after Deliver.
  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_DEVICE_DISCONNECT));
  // Taking the lock waits for a Disconnect still running, so the fields below are complete when
  // read.
  std::lock_guard<std::mutex> g(pair->m);
  EXPECT_EQ(pair->count, 1);
  EXPECT_NE(pair->thread, std::this_thread::get_id());
  EXPECT_FALSE(pair->insideCompletion);
  EXPECT_EQ(frame.Posted_().back().device, pair);
  // The pair's Disconnect reached the member's own connection, and did so once.
  EXPECT_EQ(redundant.protocol->disconnects, 1);
}

TEST(VkSystemController, FlashRepliesGoToTheDownloadDialog) {
  std::vector<uint32_t> forwarded;
  vktest::FakeDeviceServices services;
  services.flashReplies = [&](const P2MessageHeader& m) { forwarded.push_back(m.Type()); };
  // Held by pointer so that the services can be taken away in the middle of the test, before the
  // last delivery.
  auto servicesScope = std::make_unique<vktest::ScopedDeviceServices>(services);
  UnitPair u;
  for (uint32_t type : {207u, 208u, 209u, 210u, 213u, 214u}) u.Deliver(type);
  // A Nak joins the flash replies when the request it refuses is the flash transfer request.
  u.Deliver(SCMsg::Nak, Words({SCMsg::FlashTransferReq, 1}));
  servicesScope.reset();
  // With the services gone, this reply must be dropped quietly; 207 therefore appears just once in
  // the list.
  u.Deliver(207);
  EXPECT_EQ(forwarded, (std::vector<uint32_t>{207, 208, 209, 210, 213, 214, SCMsg::Nak}));

  P2FlashTransferRequest request{};
  // The first field is translated on sending: 57 goes out as 2 and 3 goes out as 1. Both requests
  // use the same buffer, so the field is written anew before the second.
  platform::PutBE16(request.data(), 57);
  u.primary.controller->SendFlashTransferRequest(request);
  platform::PutBE16(request.data(), 3);
  u.primary.controller->SendFlashTransferRequest(request);
  ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::FlashTransferReq, SCMsg::FlashTransferReq}));
  // Checked in the bytes that were sent, since the translation concerns the message and not the
  // caller's value.
  EXPECT_EQ(platform::GetBE16(u.primary.protocol->sent[0].second.data()), 2);
  EXPECT_EQ(platform::GetBE16(u.primary.protocol->sent[1].second.data()), 1);
}
