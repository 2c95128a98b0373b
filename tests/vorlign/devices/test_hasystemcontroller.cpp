// The redundant system controller: against a scripted system controller on
// 127.0.0.1 it initialises its member and creates the model its class and
// version call for; the model's limits, its replacement on the user-interface
// thread, the capability failures, the load prompt and the forwarding to the
// active member.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "LogText.h"
#include "SystemControllerTestSupport.h"
#include "TestSupport.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vkshared/messages.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/ProcessGlobals.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

using namespace sctest;
using vktest::ScriptedP2Peer;

namespace {

// A pair with one active member connected to the device on 127.0.0.1.
struct ConnectedHAPair {
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> member = std::make_shared<CVkSystemController>();
  ConnectedHAPair(ScriptedP2Peer& device, uint32_t entityClass, const std::string& serial, Limits limits = {}) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    member->SetEntityRecord(ScRecord(entityClass, serial, kPrimary | kActive, limits));
    member->AttachProtocol(nullptr, "10.0.0.21");
    vktest::RedirectTransport(*member, device.Port());
    member->SetDiscovered(true);
    pair->AddChildDevice(member);
  }
  // In the tests the device is declared before this struct and so destroyed after it. The
  // disconnect therefore happens while the scripted device is still there.
  ~ConnectedHAPair() { pair->Disconnect(); }
};

// Gives the model's dynamic type as text, so that a failed comparison prints a readable name. A
// null model fails each cast and comes out as "none".
const char* VariantName(CSCCommonCfg* model) {
  if (dynamic_cast<CSystemCtrlConfig_V3*>(model)) return "V3";
  if (dynamic_cast<CSystemCtrlConfig_V2*>(model)) return "V2";
  if (dynamic_cast<CSystemCtrlConfig_V1*>(model)) return "V1";
  if (dynamic_cast<CSystemCtrlConfig_Melko*>(model)) return "Melko";
  if (dynamic_cast<CSystemCtrlConfig_Tarvo*>(model)) return "Tarvo";
  return "none";
}

}  // namespace

// Drives the whole start-up over a real connection, once per class and version pair. With class 4
// the reported version picks the variant: 0x0200 for 45 gives V2, 0x0300 gives V3 and an empty
// list gives V1. Classes 9 and 13 get Tarvo and Melko with an empty list.
TEST(VkHASystemcontroller, ScriptedControllerInitialisesAndTheModelFollowsItsClassAndVersion) {
  // The limits are in the order levels, sources, destinations, panels, and 0 means the controller
  // sets none. {4, 0, 9999, 100} on V2 gives 4 levels, the variant's own 4800 sources, 4800
  // destinations because 9999 is above the variant's own, and 100 panels. A limit can lower a
  // value but not raise it.
  struct Case {
    uint32_t entityClass;
    std::vector<std::pair<uint16_t, uint16_t>> versions;
    const char* variant;
    Limits limits;
    int levels, sources, destinations, panels;
    uint32_t mask;
  } cases[] = {
      {4, {{45, 0x0200}}, "V2", {4, 0, 9999, 100}, 4, 4800, 4800, 100, CVkSystemController::kNotifyMask},
      {4, {{45, 0x0300}}, "V3", {}, 17, 4800, 4800, 256, CVkSystemController::kNotifyMask},
      {4, {}, "V1", {20, 1000, 0, 0}, 16, 1000, 2400, 256, CVkSystemController::kNotifyMask},
      {9, {}, "Tarvo", {0, 64, 0, 0}, 8, 64, 256, 80, CVkSystemController::kNotifyMaskSmall},
      {13, {}, "Melko", {2, 0, 0, 0}, 2, 256, 256, 80, CVkSystemController::kNotifyMaskSmall},
  };
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    // A fresh recorder for each case, so a message posted for the previous controller cannot
    // satisfy the wait below.
    vktest::MainFrameRecorder frame;
    PeerBytes subInfo = SubInfo("SC-1", {});
    // The version list is written by hand into the reply: the count at offset 38, then four bytes
    // per entry from offset 40. For {45, 0x0300} the 45 lands at offset 40 and 0x0300 at 42. A
    // second entry would start at 44.
    platform::PutBE16(subInfo.data() + 38, static_cast<uint16_t>(c.versions.size()));
    for (size_t i = 0; i < c.versions.size(); ++i) {
      platform::PutBE16(subInfo.data() + 40 + 4 * i, c.versions[i].first);
      platform::PutBE16(subInfo.data() + 42 + 4 * i, c.versions[i].second);
    }
    ScriptedP2Peer device(SystemControllerScript(subInfo));
    ConnectedHAPair n(device, c.entityClass, "SC-1", c.limits);
    n.pair->QueuePairCheck(nullptr);
    // The check runs in the background, so the member and the model may be read only after this
    // message has arrived. ASSERT leaves the test here, because the checks below mean nothing
    // without a finished start-up.
    ASSERT_TRUE(frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    EXPECT_TRUE(n.member->IsActive());
    EXPECT_TRUE(n.member->IsInitEnded());

    // Holding the shared pointer keeps this model alive for the checks even if the pair were to
    // replace it meanwhile.
    auto model = n.pair->GetConfiguration();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(VariantName(model.get()), c.variant);
    EXPECT_EQ(model->GetMaxLevelCount(), c.levels);
    EXPECT_EQ(model->GetMaxSrcCount(), c.sources);
    EXPECT_EQ(model->GetMaxDestCount(), c.destinations);
    EXPECT_EQ(model->GetMaxPanelCount(), c.panels);

    // Registered for status changes once the start-up requests ran out.
    ASSERT_TRUE(device.WaitForFrames(SCMsg::RegStatNotify, 2));
    std::vector<uint32_t> masks;
    for (const auto& f : device.Frames())
      if (f.type == SCMsg::RegStatNotify) masks.push_back(platform::GetBE32(f.payload.data()));
    // The whole list is compared, so both the order and the number of registrations count: first
    // 0x20000000, then the mask of the class, which is the small one for classes 9 and 13. The
    // mask is the big-endian word at the start of the payload.
    EXPECT_EQ(masks, (std::vector<uint32_t>{0x20000000, c.mask}));

    // A ping request of the controller is answered.
    device.Push(PeerFrame(SCMsg::RequestPing));
    EXPECT_TRUE(device.WaitForFrames(SCMsg::PresentPing, 1));
  }
  // The box list spans the five cases, so a capability failure in one of them would show up here.
  EXPECT_TRUE(ui.Boxes().empty());
}

// The record announces SC-1 while the device at that address reports another name. The start-up
// has to end in the conflict message, with the member marked and left inactive.
TEST(VkHASystemcontroller, ReportedModelNameOtherThanTheAnnouncedSerialIsAnIPConflict) {
  vktest::MainFrameRecorder frame;
  ScriptedP2Peer device(SystemControllerScript(SubInfo("SOMEONE-ELSE")));
  ConnectedHAPair n(device, 4, "SC-1");
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_IP_CONFLICT_FOUND));
  // The message carries the pair and not the member that found the conflict, so a receiver has to
  // work from the pair.
  EXPECT_EQ(frame.Posted_().back().device, n.pair);
  EXPECT_TRUE(n.member->IsIPConflict());
  EXPECT_FALSE(n.member->IsActive());
  EXPECT_EQ(frame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u);
}

// The connection itself succeeds, so what runs out here is the wait for a reply and not the
// connect. The timeout goes to the alarm pane's window, while the main frame hears nothing.
TEST(VkHASystemcontroller, SilentControllerDuringTheFetchPostsTheTimeout) {
  vktest::MainFrameRecorder frame;
  AlarmPane pane;
  ScriptedP2Peer device;  // accepts, never answers
  ConnectedHAPair n(device, 4, "SC-1");
  // Has to be set before the check is queued, because the check starts the fetch that uses it. The
  // short time also keeps the test quick.
  n.member->SetInitTimeout(std::chrono::milliseconds(100));
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(pane.window.WaitFor(vkmsg::UM_P2_FETCH_TIMEOUT));
  EXPECT_EQ(pane.window.Posted_()[0].device, n.pair);
  // Waiting for the device to see the close makes sure that the failed start-up has dropped the
  // connection before the member's state is read.
  ASSERT_TRUE(device.WaitForClientClose()) << "the member is disconnected again";
  EXPECT_FALSE(n.member->IsActive());
  // Messages still waiting for the main frame are taken in first; otherwise a late new-device
  // message could be missed by the count.
  frame.PumpAll();
  EXPECT_EQ(frame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u);
  EXPECT_EQ(pane.window.Count(vkmsg::UM_P2_FETCH_TIMEOUT), 1u);
}

// --- the model -------------------------------------------------------------------------

TEST(VkHASystemcontroller, ModelLimitsAreCappedByTheControllersOwn) {
  // The version 2 model has 17 levels and 256 panels of its own. A controller limit of 0 leaves
  // these alone, 4 levels or 3 panels lower them, and 18 levels or 300 panels are above them and
  // change nothing. The third and fourth cases sit on and just over the edge.
  struct Case {
    Limits limits;
    int levels, panels;
  } cases[] = {{{0, 0, 0, 0}, 17, 256}, {{4, 0, 0, 0}, 4, 256}, {{17, 0, 0, 300}, 17, 256}, {{18, 0, 0, 3}, 17, 3}};
  for (const auto& c : cases) {
    UnitPair u(4, c.limits);
    u.pair->CreateConfiguration(2);
    auto model = u.pair->GetConfiguration();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetMaxLevelCount(), c.levels);
    EXPECT_EQ(model->GetMaxPanelCount(), c.panels);
    EXPECT_EQ(u.pair->GetConfigureVersion(), 2);
  }
  UnitPair u;
  // The version number is kept even though no model could be made for it. A caller must therefore
  // test the model pointer and not take a stored version as proof that a model exists.
  u.pair->CreateConfiguration(6);
  EXPECT_EQ(u.pair->GetConfiguration(), nullptr) << "no variant for version 6";
  EXPECT_EQ(u.pair->GetConfigureVersion(), 6);
}

// A capability file cannot make a model larger than its variant's files: a
// limit above the variant's own is capped to it, with a log line.
TEST(VkHASystemcontroller, CapabilityLimitsAboveTheVariantsOwnAreCapped) {
  vktest::TempDir folder;
  // Builds one capability item per limit, each asking for 65535, so that a limit left out of the
  // capping would stand out against the variant's own value.
  std::string items;
  for (const char* name : {"Level",
                           "Component",
                           "Category",
                           "Source",
                           "Destination",
                           "Reentry",
                           "Tieline",
                           "TielineSource",
                           "SyncReference",
                           "Block",
                           "SalvoGroup",
                           "SalvoEntry",
                           "LevelList",
                           "DataKeyList",
                           "SalvoKeyList",
                           "FeatureKeyList",
                           "SalvoIncludeList",
                           "SourceIncludeList",
                           "DestinationIncludeList",
                           "SoftSource",
                           "SoftDestination",
                           "SoftFeature"})
    items += std::string("<Item Name=\"") + name + "\" Enabled=\"True\" MaxCount=\"65535\"/>";
  // A panel item carries three limits, the panels, the keys per panel and the panel addresses, so
  // it is written apart from the loop.
  items += "<Item Name=\"Panel\" Enabled=\"True\" MaxCount=\"65535\" MaxKeyCount=\"65535\" MaxAddress=\"65535\"/>";
  vktest::WriteAll(folder / "systemcontroller_1.0.1.xml",
                   "<Card><Protocol Type=\"Saltor2000_V2\">" + items + "</Protocol></Card>");
  UnitPair u;
  // The folder has to be set before the model is created, since the file is read during the
  // creation.
  u.pair->SetCapabilityFolder(folder.Path());
  u.pair->CreateConfiguration(2);
  auto model = u.pair->GetConfiguration();
  ASSERT_NE(model, nullptr);
  // A second model of the same variant, made directly and without the pair, supplies the reference
  // values. The test thus needs no numbers of its own and follows the variant if its sizes change.
  auto own = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
  EXPECT_EQ(model->GetMaxSrcCount(), own->GetMaxSrcCount());
  EXPECT_EQ(model->GetMaxDestCount(), own->GetMaxDestCount());
  EXPECT_EQ(model->GetMaxSoftFeatCount(), own->GetMaxSoftFeatCount());
  EXPECT_EQ(model->GetMaxPanelKeysCount(), own->GetMaxPanelKeysCount());
  EXPECT_EQ(model->GetMaxPanelAddressCount(), own->GetMaxPanelAddressCount());
  // Guards the comparisons above: if the variant's own source limit were 65535 too, they would
  // hold without capping anything.
  EXPECT_LT(model->GetMaxSrcCount(), 65535);
  const std::string log = vktest::LogText();
  // The expected log line is built from the reference model's number, so the text has to name both
  // the requested limit and the one put in its place.
  EXPECT_NE(log.find("Capability file: Source limit 65535 is above the configuration's own " +
                     std::to_string(own->GetMaxSrcCount())),
            std::string::npos);
}

TEST(VkHASystemcontroller, UnreadableCapabilityFileIsReportedOncePerVersion) {
  vktest::TempDir empty;
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  // The run's record of shown failures (this test run again in one process
  // shows nothing more).
  int marker = 0;
  // The record of shown failures belongs to the process and outlives the pairs. Whether version 2
  // is already in it decides how many boxes to expect: one on a first run, none on a repeat.
  const bool shownBefore = ConfiguredControllerMap().Lookup(2, marker);
  // Two separate pairs fail on the same version. Both still get a usable model with the variant's
  // defaults, because a missing file costs the limits and not the model.
  for (int i = 0; i < 2; ++i) {
    UnitPair u;
    u.pair->SetCapabilityFolder(empty.Path());
    u.pair->CreateConfiguration(2);
    ASSERT_NE(u.pair->GetConfiguration(), nullptr);
    EXPECT_EQ(u.pair->GetConfiguration()->GetMaxLevelCount(), 17) << "the variant's defaults";
  }
  if (!shownBefore) {
    ASSERT_EQ(ui.Boxes().size(), 1u) << "once per version for the whole run, not once per pair";
    EXPECT_EQ(ui.Boxes()[0].text,
              "Failed to load BDX file " + (empty / "systemcontroller_1.0.1.xml").string() + " of system controller");
  }
  EXPECT_TRUE(ConfiguredControllerMap().Lookup(2, marker));
  EXPECT_EQ(ui.Boxes().size(), shownBefore ? 0u : 1u);

  ui.Clear();
  UnitPair unknownClass(4);
  // Class 0 has no capability option to look up, which is a different failure with its own text.
  // The pair is built as class 4 and changed before the model is created, so the creation sees the
  // unknown class.
  unknownClass.pair->SetEntityClass(0);
  unknownClass.pair->CreateConfiguration(1);
  EXPECT_EQ(ui.BoxTexts(),
            (std::vector<std::string>{"Failed to get the configuration option of this device from BDX file."}));
}

// A model replaced while someone holds the old one: the new one is built on
// the receiving thread, put in place on the user-interface thread, and the
// old one lives until its holder lets go.
TEST(VkHASystemcontroller, ModelIsReplacedOnTheUserInterfaceThread) {
  vktest::TempDir empty;
  ThreadNotingUi ui;
  vktest::ScopedUiServices uiScope(ui);
  // Work meant for the user-interface thread waits in this queue until Pump is called, which lets
  // the test look at the state before and after the swap.
  PumpedUiThread uiThread;
  UnitPair u;
  u.pair->CreateConfiguration(1);
  EXPECT_EQ(u.pair->GetConfiguration(), nullptr) << "not in place before the UI thread ran";
  uiThread.Pump();
  // This pointer plays the editor that keeps working on the old model. The weak pointer beside it
  // tells when that model is really destroyed without keeping it alive.
  auto editorsModel = u.pair->GetConfiguration();
  ASSERT_NE(editorsModel, nullptr);
  std::weak_ptr<CSCCommonCfg> old = editorsModel;

  // An empty folder makes the next load fail on purpose. The failure box is what shows on which
  // thread the user is told.
  u.pair->SetCapabilityFolder(empty.Path());
  int marker = 0;
  const bool shownBefore = ConfiguredControllerMap().Lookup(3, marker);
  // The reply is delivered on a thread of its own, like a real receive. Joining it before the
  // checks means the new model has been built and queued by then, so nothing below races with it.
  std::thread io([&] { u.Deliver(SCMsg::PresentSubInfo, SubInfo("SC-P", {{45, 0x0300}})); });
  io.join();
  // Delivery must not touch the model in place: the pair still returns the old pointer and exactly
  // one piece of work is waiting.
  EXPECT_EQ(u.pair->GetConfiguration(), editorsModel) << "still the old model";
  EXPECT_TRUE(ui.Boxes().empty()) << "no box on the receiving thread";
  ASSERT_EQ(uiThread.Pending(), 1u);

  uiThread.Pump();
  auto replaced = u.pair->GetConfiguration();
  ASSERT_NE(replaced, nullptr);
  EXPECT_NE(replaced, editorsModel);
  EXPECT_EQ(replaced->GetConfigureVersion(), SC_CONFIGURE_V3);
  EXPECT_EQ(u.pair->GetConfigureVersion(), 3);
  EXPECT_FALSE(old.expired()) << "the editor still holds the old model";
  // The pair let go of the old model at the swap, so the test's pointer is its last owner.
  // Dropping it has to end the old model's life; a further hidden owner would keep the weak
  // pointer valid.
  editorsModel.reset();
  EXPECT_TRUE(old.expired());
  // As in the test before, the box for version 3 appears just once per process, so a repeated run
  // expects none.
  ASSERT_EQ(ui.Threads().size(), shownBefore ? 0u : 1u);
  for (auto id : ui.Threads()) EXPECT_EQ(id, std::this_thread::get_id()) << "the box on the UI thread";
}

TEST(VkHASystemcontroller, LoadPromptIsNotAskedAgainAfterNoUntilANewModel) {
  vktest::MainFrameRecorder frame;
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  struct Case {
    uint32_t entityClass;
    const char* question;
  } cases[] = {{4, "Load configuration from System Controller?"},
               {9, "Load configuration from Lunet?"},
               {13, "Load configuration from Saltor 1500?"}};
  for (const auto& c : cases) {
    ui.Clear();
    UnitPair u(c.entityClass);
    // Nobody answers the upload the Yes starts: its dialog gives up at once.
    u.primary.controller->SetTransferTimeouts(std::chrono::milliseconds(20), std::chrono::milliseconds(20));
    // Picks a version that fits the class: 2 for class 4, 4 for class 9 and 5 for class 13.
    u.pair->CreateConfiguration(c.entityClass == 4 ? 2 : c.entityClass == 9 ? 4 : 5);
    ui.Clear();
    // One answer is queued for two prompts. After the No the second call has to return without
    // asking, so one box is expected in total.
    ui.QueueAnswer(IDNO);
    u.pair->PromptLoadConfiguration();
    u.pair->PromptLoadConfiguration();
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text, c.question);
    EXPECT_EQ(ui.Boxes()[0].caption, "Confirm Load Configuration");
    EXPECT_EQ(u.pair->IsUploadingConfigure(), 0);
    // A No must leave no trace on the wire and must not set the upload mark either.
    EXPECT_TRUE(u.Sent().empty());

    // Creating a model forgets the earlier No, even when the version is the same as before.
    u.pair->CreateConfiguration(c.entityClass == 4 ? 2 : c.entityClass == 9 ? 4 : 5);
    ui.Clear();
    ui.QueueAnswer(IDYES);
    u.pair->PromptLoadConfiguration();
    EXPECT_EQ(ui.Boxes().size(), 1u) << "a new model asks again";
    // The Yes leads to exactly one bulk request, sent to the active member.
    EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestBulkConfig}));
  }
}

TEST(VkHASystemcontroller, DownloadWhileOneRunsIsRefused) {
  UnitPair u;
  u.pair->CreateConfiguration(2);
  auto model = u.pair->GetConfiguration();
  // Marks a download as running by hand. Both calls return 0, so the return value does not tell a
  // refusal from a failed start; the flag does.
  model->SetDownloading(1);
  EXPECT_EQ(u.pair->DownloadConfiguration(), 0);
  EXPECT_EQ(model->IsDownloading(), 1) << "the running download's flag stays";
  model->SetDownloading(0);
  // With the flag cleared the call gets past the refusal and fails later. It must not leave the
  // flag at 1, or later downloads would be refused for good.
  EXPECT_EQ(u.pair->DownloadConfiguration(), 0) << "the dialog is not there";
  EXPECT_EQ(model->IsDownloading(), 0);
}

TEST(VkHASystemcontroller, BoardRecordsAndTheirKeys) {
  UnitPair u(13);
  p2_present_board_parameter_data parameters{};
  // The parameter record starts with the 16-bit board number, followed by the 32-bit type at
  // offset 2. Both are big-endian.
  platform::PutBE16(parameters.bytes, 1);
  platform::PutBE32(parameters.bytes + 2, 56);
  u.pair->SendBoardParameterData(parameters);
  p2_present_board_parameter_data back{};
  // Type 56 goes into the key above the board number: 56 * 256 + 1 = 0x3801. The plain number 1
  // therefore finds nothing until a record of type 7 is stored for the same board.
  EXPECT_TRUE(u.pair->GetBoardParameterData(0x3801, &back));
  EXPECT_FALSE(u.pair->GetBoardParameterData(1, &back));
  platform::PutBE32(parameters.bytes + 2, 7);
  u.pair->SendBoardParameterData(parameters);
  EXPECT_TRUE(u.pair->GetBoardParameterData(1, &back)) << "other types under the plain id";

  p2_present_board_data board{};
  platform::PutBE16(board.bytes, 3);
  u.pair->SendBoardData(board);
  p2_present_board_data out{};
  // A mark in the output buffer shows that a failed lookup leaves the caller's data alone.
  out.bytes[5] = 0xAB;
  EXPECT_FALSE(u.pair->GetBoardData(9, &out));
  EXPECT_EQ(out.bytes[5], 0xAB) << "unchanged when not found";
  EXPECT_TRUE(u.pair->GetBoardData(3, &out));
  ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::PresentBoardParamData, SCMsg::PresentBoardParamData,
                                             SCMsg::PresentBoardData}));
  // The records go out at full length whatever they contain: 2057 bytes for the parameters and
  // 2068 for the board data. The record delivered below has the same 2068 bytes.
  EXPECT_EQ(u.primary.protocol->sent[0].second.size(), 2057u);
  EXPECT_EQ(u.primary.protocol->sent[2].second.size(), 2068u);

  // A board-data record received in the sweep lands under its key.
  u.primary.controller->StartBoardDataRequest(1);
  PeerBytes record(2068, 0);
  platform::PutBE16(record.data(), 1);
  platform::PutBE32(record.data() + 2, 57);
  u.Deliver(SCMsg::PresentBoardData, record);
  // Subtype 57 is combined with the board number in the same way: 57 * 256 + 1 = 14593.
  EXPECT_TRUE(u.pair->GetBoardData(57 * 256 + 1, &out));
  EXPECT_EQ(u.Sent().back(), SCMsg::RequestBoardData);
  EXPECT_EQ(platform::GetBE16(u.primary.protocol->sent.back().second.data() + 2), 57) << "board 2 of subtype 57";
}

TEST(VkHASystemcontroller, WithoutAnActiveMemberNothingIsForwarded) {
  // The member is there but on standby, so the pair has someone to talk to and still must not use
  // it.
  UnitPair u(4, {}, kStandby);
  // A model is created first, so the zeros below come from the lack of an active member and not
  // from the lack of a model. Whatever the set-up sent is then dropped, so the final check sees
  // just the calls of this test.
  u.pair->CreateConfiguration(1);
  u.primary.protocol->sent.clear();
  EXPECT_EQ(u.pair->GetActiveSystemController(), nullptr);
  EXPECT_EQ(u.pair->RequestConfiguration(1), 0);
  EXPECT_EQ(u.pair->RequestConfigNoDlg(), 0);
  EXPECT_EQ(u.pair->DownloadConfiguration(), 0);
  EXPECT_EQ(u.pair->DownloadConfigurationNoDlg(), 0);
  EXPECT_EQ(u.pair->LoadConfiguration(), 0);
  EXPECT_EQ(u.pair->IsUploadingConfigure(), 0);
  EXPECT_EQ(u.pair->GetMaxLevelNumber(), 0);
  EXPECT_EQ(u.pair->GetBoardCount(), 0);
  EXPECT_FALSE(u.pair->IsActiveModel62Flagged());
  p2_present_subentity_status_data status{};
  EXPECT_FALSE(u.pair->GetSubStatusData(1, &status));
  u.pair->ResetAllPanels();
  u.pair->ResetPanel(3, 1);
  u.pair->RequestPanelStatusData();
  u.pair->SendBoardData(p2_present_board_data{});
  // The commands above return nothing, so an empty send list is the proof that they were dropped.
  EXPECT_TRUE(u.Sent().empty());
}

TEST(VkHASystemcontroller, PanelsAndSubEntityRequestsGoToTheActiveMember) {
  UnitPair u;
  u.pair->ResetAllPanels();
  u.pair->ResetPanel(3, 7);
  u.pair->RequestPanelStatusData();
  u.pair->RequestAllSubStatusData(1, 0);
  ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::ResetAllPanels, SCMsg::ResetPanel, SCMsg::RequestPanelStatColl,
                                             SCMsg::RequestSubentityStat}));
  const auto& reset = u.primary.protocol->sent[1].second;
  // The payload is packed without padding: the 16-bit 3 at offset 0 and the 32-bit 7 at offset 2,
  // six bytes together.
  ASSERT_EQ(reset.size(), 6u);
  EXPECT_EQ(platform::GetBE16(reset.data()), 3);
  EXPECT_EQ(platform::GetBE32(reset.data() + 2), 7u);
  const auto& coll = u.primary.protocol->sent[2].second;
  EXPECT_EQ(platform::GetBE16(coll.data()), 1);
  EXPECT_EQ(platform::GetBE16(coll.data() + 2), 1024);
  EXPECT_EQ(platform::GetBE32(coll.data() + 4), 1u);
  EXPECT_EQ(u.pair->GetPanels(), nullptr) << "no model yet";
  EXPECT_EQ(u.pair->GetRedundancyKind(), 6);
  EXPECT_EQ(u.pair->GetDeviceType(), DeviceType::HASystemController);
  // The qualified name calls the base class version directly and bypasses an override.
  EXPECT_EQ(u.pair->CVkDevice::GetAlias(), "System Controller");
}

// A component record as the router database holds it: the 32-bit type at
// offset 2, the address block at offset 6 (kind byte 0 for IPv4, then the
// address in network byte order from offset 7).
namespace {

// Despite its name this also builds the video components: type 5 counts as audio and type 2 as
// video in the test below. The address is written through a byte pointer. The names are copied
// without a terminator, which works because the record starts out zeroed.
p2_com_component_data AudioComponent(uint16_t id, int32_t type, std::array<uint8_t, 4> address) {
  p2_com_component_data c{};
  c.id = id;
  c.compType = type;
  auto* bytes = reinterpret_cast<uint8_t*>(&c);
  bytes[6] = 0;
  std::memcpy(bytes + 7, address.data(), address.size());
  const std::string nick = "A" + std::to_string(id);
  std::memcpy(c.nickName, nick.data(), nick.size());
  std::memcpy(c.name, nick.data(), nick.size());
  c.inputOffset = id;
  c.outputOffset = id;
  c.strobe = 1;
  return c;
}

}  // namespace

TEST(VkHASystemcontroller, AudioMatrixBelongsToThePairWhoseComponentHasItsAddress) {
  UnitPair u;
  u.pair->CreateConfiguration(2);
  auto model = u.pair->GetConfiguration();
  ASSERT_TRUE(model);
  // Makes a bare device with just a type and an address, the two things the cases below vary.
  auto matrix = [](const std::string& ip, int32_t type = DeviceType::OrvikMatrix) {
    auto device = std::make_shared<CVkDevice>();
    device->SetDeviceType(type);
    device->SetIPAddress(ip);
    return device;
  };
  // A video component at the address first, then the audio one behind it;
  // a video component alone at an address of its own.
  for (p2_com_component_data c : {AudioComponent(1, 2, {10, 1, 1, 9}), AudioComponent(2, 5, {10, 1, 1, 3}),
                                  AudioComponent(3, 5, {10, 1, 1, 9}), AudioComponent(4, 2, {10, 1, 1, 2})})
    ASSERT_EQ(model->Config_Set_ComponentData(&c), 0) << c.id;
  EXPECT_FALSE(u.pair->IsChildOrvikComponent(matrix("10.1.1.9"))) << "not before the model is initialised";
  // Filling in components does not make the model count as initialised. Until this flag is set the
  // pair claims no matrix, even one whose address matches.
  model->SetInitialized(1);
  const struct {
    const char* what;
    CVkDevicePtr device;
    bool listed;
  } cases[] = {
      {"the audio component's address", matrix("10.1.1.9"), true},
      {"the other audio component", matrix("10.1.1.3"), true},
      {"an address no component has", matrix("10.1.1.10"), false},
      {"a video component's address only", matrix("10.1.1.2"), false},
      {"not an audio matrix", matrix("10.1.1.9", DeviceType::OrvikSAMatrix), false},
      {"no device", nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(u.pair->IsChildOrvikComponent(c.device), c.listed) << c.what;
  model->Clear_Component_Data();
  EXPECT_FALSE(u.pair->IsChildOrvikComponent(matrix("10.1.1.9"))) << "no component";
}

TEST(VkHASystemcontroller, AnnouncementsMakeSystemControllerPairsOfTheirClass) {
  VkDiscovery::CVkP2AnnounceProcessor processor;
  for (uint32_t entityClass : {4u, 9u, 13u}) {
    const p2_announce_data record = ScRecord(entityClass, "SC-1", kPrimary | kActive);
    // The cast gives null if the processor made another kind of device for the class, so the null
    // check is also the type check.
    auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(processor.CreatePairDevice(record));
    ASSERT_NE(pair, nullptr) << entityClass;
    EXPECT_EQ(pair->GetEntityClass(), static_cast<int32_t>(entityClass));
    EXPECT_EQ(pair->GetDeviceType(), DeviceType::HASystemController);
    auto controller = std::dynamic_pointer_cast<CVkSystemController>(processor.CreateController(record, "10.0.0.21"));
    ASSERT_NE(controller, nullptr) << entityClass;
    EXPECT_EQ(controller->GetDeviceType(), DeviceType::SystemController);
  }
}

TEST(VkHASystemcontroller, SmallScaleModelTakesTheCompactRecord) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  for (uint32_t entityClass : {9u, 13u}) {
    UnitPair u(entityClass, {4, 0, 0, 0});
    u.pair->CreateConfiguration(2);  // any model; the offline command clears it first
    // Taken before the call and used after it: the small-scale set-up changes this same object in
    // place, so holders of the model see its variant and limits change.
    auto model = u.pair->GetConfiguration();
    // A value that is plainly not the expected 80, so the check below shows that the set-up wrote
    // the limit.
    model->SetMaxLevelListCount(1);
    u.pair->InitSmallScaleConfiguration();
    EXPECT_EQ(model->GetConfigureVersion(), entityClass == 13 ? SC_CONFIGURE_MELKO : SC_CONFIGURE_TARVO);
    EXPECT_EQ(model->GetMaxLevelCount(), 4) << "capped by the controller";
    EXPECT_EQ(model->GetMaxSrcCount(), 256);
    EXPECT_EQ(model->GetMaxLevelListCount(), 80);
    EXPECT_EQ(model->IsEnableLevLists(), entityClass == 13 ? 1 : 0);
  }
  EXPECT_TRUE(ui.Boxes().empty());

  vktest::TempDir empty;
  UnitPair u(9);
  u.pair->CreateConfiguration(4);
  // The folder is switched after the model has been created, so the load inside the set-up is the
  // one that fails and the single box belongs to it.
  u.pair->SetCapabilityFolder(empty.Path());
  // Sets the upload mark as if an upload were running. The failure path has to clear it, or the
  // pair would go on reporting an upload.
  u.primary.controller->SetUploadingConfigure(1);
  u.pair->InitSmallScaleConfiguration();
  EXPECT_EQ(ui.BoxTexts(), (std::vector<std::string>{"Failed to load BDX file of Lunet"}));
  EXPECT_EQ(u.pair->IsUploadingConfigure(), 0) << "the upload mark is cleared";
}
