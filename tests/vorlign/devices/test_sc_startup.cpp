// The first start-up of a system controller under a window thread that runs
// posted work later, on a thread of its own: the model is put in place there
// while the controller answers, the request list still runs to its end, and
// a reply that comes before the model is applied once it is in place. A
// fetch asked for again (Refresh of Matrix Status) sends no request twice.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ScriptedP2Peer.h"
#include "SystemControllerTestSupport.h"
#include "TestSupport.h"
#include "UiThreadExecutor.h"
#include "corvane/model/SystemCtrlConfig_Melko.h"
#include "corvane/model/SystemCtrlConfig_Tarvo.h"
#include "corvane/model/SystemCtrlConfig_V1.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "corvane/model/SystemCtrlConfig_V3.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkSSSC.h"

namespace test_sc_startup {

using namespace sctest;
using vktest::ScriptedP2Peer;

// Entry sizes of a variant's collection and status messages.
struct Forms {
  size_t level;   // 305: id, name at 2, nickname at 34; 325: id, number, name at 4, nickname at 36
  size_t record;  // a source or destination entry
  bool second;    // second form: the number at 2 moves the texts on by 2
  size_t levels;  // per-level values of a status entry
  size_t panel;   // a panel status entry
};
constexpr Forms kV1{305, 82, false, 16, 24};
constexpr Forms kV2{325, 86, true, 17, 64};
constexpr Forms kTarvo{305, 66, false, 8, 24};
constexpr Forms kMelko{325, 68, true, 8, 64};

// A collection body: a word, the entry count, a word, the entries.
PeerBytes Collection(const std::vector<PeerBytes>& entries) {
  PeerBytes body(6, 0);
  platform::PutBE16(body.data() + 2, static_cast<uint16_t>(entries.size()));
  for (const auto& e : entries) body.insert(body.end(), e.begin(), e.end());
  return body;
}

// A status body: the entry count, then the entries.
PeerBytes StatusList(const std::vector<PeerBytes>& entries) {
  PeerBytes body(2, 0);
  platform::PutBE16(body.data(), static_cast<uint16_t>(entries.size()));
  for (const auto& e : entries) body.insert(body.end(), e.begin(), e.end());
  return body;
}

// A level, source or destination entry with its name and nickname.
PeerBytes Named(size_t size, bool second, uint16_t id, const std::string& nickname) {
  PeerBytes e(size, 0);
  platform::PutBE16(e.data(), id);
  if (second) platform::PutBE16(e.data() + 2, id);
  const size_t name = second ? 4 : 2;
  std::memcpy(e.data() + name, nickname.data(), nickname.size());
  std::memcpy(e.data() + name + 32, nickname.data(), nickname.size());
  return e;
}

// Destination status: id, status word, a zero word per level.
PeerBytes DestStatus(const Forms& f, uint16_t dest, uint32_t status) {
  PeerBytes e(6 + 4 * f.levels, 0);
  platform::PutBE16(e.data(), dest);
  platform::PutBE32(e.data() + 2, status);
  return e;
}

// Destination sources: id, the source of level 1, no source on the others.
PeerBytes DstSrc(const Forms& f, uint16_t dest, uint16_t source) {
  PeerBytes e(2 + 2 * f.levels, 0);
  platform::PutBE16(e.data(), dest);
  platform::PutBE16(e.data() + 2, source);
  return e;
}

PeerBytes BoardRecord(size_t size, uint16_t board, uint16_t subtype) {
  PeerBytes r(size, 0);
  platform::PutBE16(r.data(), board);
  platform::PutBE32(r.data() + 2, subtype);
  return r;
}

// A controller that answers every start-up request: two boards of each kind
// it is asked for, two levels, destinations 1 and 2 (sources 5 and 7 on
// level 1, neither locked), sources 5 and 7, panel 3 and salvo group 9.
ScriptedP2Peer::Script FullController(PeerBytes subInfo, Forms f) {
  auto base = SystemControllerScript(std::move(subInfo));
  return [base, f](const ScriptedP2Peer::Frame& frame) -> std::vector<PeerBytes> {
    const uint8_t* p = frame.payload.data();
    switch (frame.type) {
      case SCMsg::RequestPairControllerStatus:
        return {PeerFrame(SCMsg::PresentPairControllerStatus, PeerBytes(127, 0))};
      case SCMsg::RequestBoardData:
        if (platform::GetBE32(p + 4) == 2) return {Nak(frame.type)};  // nothing after board 2
        return {PeerFrame(SCMsg::PresentBoardData, BoardRecord(2068, platform::GetBE16(p), platform::GetBE16(p + 2)))};
      case SCMsg::RequestBoardParamData: {
        const uint16_t board = platform::GetBE16(p), subtype = platform::GetBE16(p + 2);
        if (platform::GetBE32(p + 4) == 2 && board == 1)
          return {PeerFrame(SCMsg::PresentBoardParamData, BoardRecord(2057, 2, subtype))};
        if (platform::GetBE32(p + 4) == 2) return {Nak(frame.type)};
        return {PeerFrame(SCMsg::PresentBoardParamData, BoardRecord(2057, board, subtype))};
      }
      case SCMsg::RequestSfpStat:
        return {PeerFrame(SCMsg::PresentSfpStat, PeerBytes(516, 0))};
      case SCMsg::RequestSubentityStat:
        return {PeerFrame(SCMsg::PresentSubentityStat, BoardRecord(259, 1, 0))};
      case SCMsg::RequestLevelColl:
        return {PeerFrame(SCMsg::PresentLevelColl,
                          Collection({Named(f.level, f.second, 1, "LVL1"), Named(f.level, f.second, 2, "LVL2")}))};
      case SCMsg::RequestDestColl:
        return {PeerFrame(SCMsg::PresentDestColl,
                          Collection({Named(f.record, f.second, 1, "DST1"), Named(f.record, f.second, 2, "DST2")}))};
      case SCMsg::RequestSrcColl:
        return {PeerFrame(SCMsg::PresentSrcColl,
                          Collection({Named(f.record, f.second, 5, "SRC5"), Named(f.record, f.second, 7, "SRC7")}))};
      case SCMsg::RequestReentryColl:
        return {PeerFrame(SCMsg::PresentReentryColl, Collection({}))};
      case SCMsg::RequestAllDstSrcStat:
        return {PeerFrame(SCMsg::PresentAllDstSrcStat, StatusList({DstSrc(f, 1, 5), DstSrc(f, 2, 7)}))};
      case SCMsg::RequestAllDestStat:
        return {PeerFrame(SCMsg::PresentAllDestStat, StatusList({DestStatus(f, 1, 0), DestStatus(f, 2, 0)}))};
      case SCMsg::RequestPanelStatColl: {
        PeerBytes panel(f.panel, 0);
        platform::PutBE16(panel.data(), 3);
        return {PeerFrame(SCMsg::PresentPanelStatColl, Collection({panel}))};
      }
      case SCMsg::RequestSalvoGroupColl: {
        PeerBytes group(50, 0);
        platform::PutBE16(group.data(), 9);
        return {PeerFrame(SCMsg::PresentSalvoGroupColl, Collection({group}))};
      }
      default:
        return base(frame);
    }
  };
}

// The requests of the status fetch behind the sub information, by class.
std::vector<uint32_t> FetchRequests(uint32_t entityClass) {
  std::vector<uint32_t> types = {SCMsg::RequestLevelColl,    SCMsg::RequestDestColl,      SCMsg::RequestSrcColl,
                                 SCMsg::RequestReentryColl,  SCMsg::RequestAllDstSrcStat, SCMsg::RequestAllDestStat,
                                 SCMsg::RequestPanelStatColl};
  if (entityClass == 4) types.push_back(SCMsg::RequestSortNamesState);
  types.push_back(SCMsg::RequestSalvoGroupColl);
  return types;
}

std::vector<uint32_t> Registrations(ScriptedP2Peer& device) {
  std::vector<uint32_t> masks;
  for (const auto& f : device.Frames())
    if (f.type == SCMsg::RegStatNotify) masks.push_back(platform::GetBE32(f.payload.data()));
  return masks;
}

const char* VariantName(CSCCommonCfg* model) {
  if (dynamic_cast<CSystemCtrlConfig_V3*>(model)) return "V3";
  if (dynamic_cast<CSystemCtrlConfig_V2*>(model)) return "V2";
  if (dynamic_cast<CSystemCtrlConfig_V1*>(model)) return "V1";
  if (dynamic_cast<CSystemCtrlConfig_Melko*>(model)) return "Melko";
  if (dynamic_cast<CSystemCtrlConfig_Tarvo*>(model)) return "Tarvo";
  return "none";
}

// A pair whose active primary talks to one device on 127.0.0.1 and, when
// given, whose standby redundant member talks to another; small-scale pairs
// sit in their chassis.
struct StartUpPair {
  std::shared_ptr<CVkSSSC> chassis;
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkSystemController> active;
  std::shared_ptr<CVkSystemController> standby;
  StartUpPair(uint32_t entityClass, ScriptedP2Peer& activeDevice, ScriptedP2Peer* standbyDevice) {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    active = Member(entityClass, "SC-1", kPrimary | kActive, "10.0.0.21", activeDevice);
    if (standbyDevice) standby = Member(entityClass, "SC-2", kRedundant | kStandby, "10.0.0.22", *standbyDevice);
    if (entityClass != 4) {
      chassis = std::make_shared<CVkSSSC>();
      chassis->SetIPAddress("10.0.0.20");
      chassis->AddChildDevice(pair);
    }
  }
  ~StartUpPair() { pair->Disconnect(); }
  std::shared_ptr<CVkSystemController> Member(uint32_t entityClass, const std::string& serial, uint32_t status,
                                              const std::string& ip, ScriptedP2Peer& device) {
    auto member = std::make_shared<CVkSystemController>();
    member->SetEntityRecord(ScRecord(entityClass, serial, status));
    member->AttachProtocol(nullptr, ip);
    vktest::RedirectTransport(*member, device.Port());
    member->SetDiscovered(true);
    pair->AddChildDevice(member);
    return member;
  }
};

PeerBytes SubInfoOf(const std::string& name, const std::vector<std::pair<uint16_t, uint16_t>>& versions,
                    uint32_t entityType) {
  PeerBytes info = SubInfo(name, {}, entityType);
  platform::PutBE16(info.data() + 38, static_cast<uint16_t>(versions.size()));
  for (size_t i = 0; i < versions.size(); ++i) {
    platform::PutBE16(info.data() + 40 + 4 * i, versions[i].first);
    platform::PutBE16(info.data() + 42 + 4 * i, versions[i].second);
  }
  return info;
}

// The window thread is held until the model has been built and a status
// change has come: nothing that fills the model is asked for before it is in
// place, the status change waits for it, and once the window thread runs the
// list goes on to its end and the registration.
TEST(ScStartUp, RequestListRunsToItsEndWhileTheModelWaitsForTheWindowThread) {
  struct Case {
    const char* name;
    uint32_t entityClass;
    std::vector<std::pair<uint16_t, uint16_t>> versions;
    uint32_t entityType;  // 62: the extended fetch, the handshake ends with the alias
    Forms forms;
    bool withStandby;
    const char* variant;
    uint32_t mask;
  } cases[] = {
      {"V1 single", 4, {}, 0, kV1, false, "V1", 0x79004020},
      {"V1 pair", 4, {}, 0, kV1, true, "V1", 0x79004020},
      {"V2 single", 4, {{45, 0x0200}}, 0, kV2, false, "V2", 0x79004020},
      {"V2 pair", 4, {{45, 0x0200}}, 0, kV2, true, "V2", 0x79004020},
      {"V3 single", 4, {{45, 0x0300}}, 62, kV2, false, "V3", 0x79004020},
      {"V3 pair", 4, {{45, 0x0300}}, 62, kV2, true, "V3", 0x79004020},
      {"Tarvo in its chassis", 9, {}, 0, kTarvo, false, "Tarvo", 0x791E45B0},
      {"Melko in its chassis", 13, {}, 0, kMelko, false, "Melko", 0x791E45B0},
  };
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vktest::UiThreadExecutor window;
    vktest::MainFrameRecorder frame;
    window.Hold();
    ScriptedP2Peer device(FullController(SubInfoOf("SC-1", c.versions, c.entityType), c.forms));
    std::optional<ScriptedP2Peer> standbyDevice;
    if (c.withStandby) standbyDevice.emplace(FullController(SubInfoOf("SC-2", c.versions, c.entityType), c.forms));
    StartUpPair n(c.entityClass, device, standbyDevice ? &*standbyDevice : nullptr);
    n.pair->QueuePairCheck(nullptr);

    // The model is built and handed to the window thread, which is held.
    ASSERT_TRUE(vktest::Eventually([&] { return window.Posted() > 0 && n.pair->IsModelOnItsWay(); }));
    EXPECT_EQ(n.pair->GetConfiguration(), nullptr);
    // Destination 1 is locked before the model is there; the ping behind it
    // shows the change was received.
    device.Push(PeerFrame(SCMsg::PresentDestStat, DestStatus(c.forms, 1, 0x40000000)));
    device.Push(PeerFrame(SCMsg::RequestPing));
    ASSERT_TRUE(device.WaitForFrames(SCMsg::PresentPing, 1));
    for (uint32_t type : FetchRequests(c.entityClass))
      EXPECT_EQ(device.Count(type), 0u) << type << " asked for before the model is in place";

    window.Release();
    ASSERT_TRUE(device.WaitForFrames(SCMsg::RegStatNotify, 2));
    EXPECT_EQ(Registrations(device), (std::vector<uint32_t>{0x20000000, c.mask}));
    for (uint32_t type : FetchRequests(c.entityClass)) EXPECT_EQ(device.Count(type), 1u) << type;
    ASSERT_TRUE(frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    EXPECT_TRUE(n.active->GetRequestQueue().empty());

    auto model = n.pair->GetConfiguration();
    ASSERT_NE(model, nullptr);
    EXPECT_STREQ(VariantName(model.get()), c.variant);
    EXPECT_EQ(n.active->GetLevelName(1), "LVL1");
    EXPECT_EQ(n.active->GetLevelName(2), "LVL2");
    EXPECT_EQ(n.active->GetDestinationName(1), "DST1");
    EXPECT_EQ(n.active->GetDestinationName(2), "DST2");
    EXPECT_EQ(n.active->GetSourceName(5), "SRC5");
    EXPECT_EQ(n.active->GetSourceName(7), "SRC7");
    ComDstStatus status{};
    ASSERT_EQ(n.pair->GetDestStatusMap().GetData(1, &status), 0);
    EXPECT_EQ(uint16_t{status.levels[0].source}, 5);
    EXPECT_EQ(uint32_t{status.locked}, 1u) << "the change that came before the model follows the snapshot";
    ASSERT_EQ(n.pair->GetDestStatusMap().GetData(2, &status), 0);
    EXPECT_EQ(uint16_t{status.levels[0].source}, 7);
    EXPECT_EQ(uint32_t{status.locked}, 0u);
    EXPECT_EQ(n.pair->GetPanelStatusMap().GetCount(), 1);
    p2_salvo_group_data group{};
    EXPECT_EQ(n.pair->GetSalvoGroupMap().GetData(9, &group), 0);

    if (standbyDevice) {
      // The standby ends its handshake and registers for rediscovery only.
      ASSERT_TRUE(vktest::Eventually([&] { return n.standby->IsInitEnded() && n.standby->IsActive(); }));
      EXPECT_EQ(Registrations(*standbyDevice), (std::vector<uint32_t>{0x20000000}));
      EXPECT_EQ(standbyDevice->Count(SCMsg::RequestLevelColl), 0u);
    }
  }
  EXPECT_TRUE(ui.Boxes().empty());
}

// Refresh asks for the fetch again while the start-up's own fetch waits for
// the model, and once more after the start-up: every request goes out once
// per fetch.
TEST(ScStartUp, AFetchAskedForAgainSendsNoRequestTwice) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  vktest::UiThreadExecutor window;
  vktest::MainFrameRecorder frame;
  window.Hold();
  ScriptedP2Peer device(FullController(SubInfoOf("SC-1", {{45, 0x0200}}, 0), kV2));
  StartUpPair n(4, device, nullptr);
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(vktest::Eventually([&] { return window.Posted() > 0 && n.pair->IsModelOnItsWay(); }));

  // As the Matrix Status page's Refresh does.
  auto refresh = [&] {
    n.active->QueueStatusFetchSteps();
    n.active->ReloadCollections();
  };
  refresh();
  ASSERT_TRUE(device.WaitForFrames(SCMsg::RequestLevelColl, 1));
  window.Release();
  ASSERT_TRUE(device.WaitForFrames(SCMsg::RegStatNotify, 2));
  for (uint32_t type : FetchRequests(4)) ASSERT_TRUE(device.WaitForFrames(type, 1)) << type;
  ASSERT_TRUE(vktest::Eventually([&] { return n.active->GetRequestQueue().empty(); }));
  for (uint32_t type : FetchRequests(4)) EXPECT_EQ(device.Count(type), 1u) << type;
  EXPECT_EQ(n.active->GetLevelName(2), "LVL2");

  refresh();
  for (uint32_t type : FetchRequests(4)) ASSERT_TRUE(device.WaitForFrames(type, 2)) << type;
  // A ping behind the last reply: what the fetch sends has been sent.
  device.Push(PeerFrame(SCMsg::RequestPing));
  ASSERT_TRUE(device.WaitForFrames(SCMsg::PresentPing, 1));
  for (uint32_t type : FetchRequests(4)) EXPECT_EQ(device.Count(type), 2u) << type;
  EXPECT_EQ(Registrations(device), (std::vector<uint32_t>{0x20000000, 0x79004020}));
  EXPECT_EQ(n.active->GetLevelName(2), "LVL2");
  EXPECT_EQ(n.pair->GetDestStatusMap().GetCount(), 2);
}

// What a fetch asked for again adds to the queue: the steps 11 to 18 not
// waiting already (17 not for the small classes); step 10 goes at once.
TEST(ScStartUp, AFetchAskedForAgainQueuesOnlyTheStepsNotWaiting) {
  struct Case {
    const char* name;
    uint32_t entityClass;
    int taken;  // codes the queue has run after its reset; -1: emptied
    std::deque<uint32_t> queued;
  } cases[] = {
      {"empty", 4, -1, {11, 12, 13, 14, 15, 16, 17, 18}},
      {"start-up list waiting", 4, 0, {1, 2, 3, 11, 12, 13, 14, 15, 16, 17, 18}},
      {"fetch half run", 4, 7, {14, 15, 16, 17, 18, 11, 12, 13}},
      {"small class, empty", 13, -1, {11, 12, 13, 14, 15, 16, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UnitPair u(c.entityClass);
    auto& controller = *u.primary.controller;
    controller.ResetRequestQueue();
    const int taken = c.taken < 0 ? static_cast<int>(controller.GetRequestQueue().size()) : c.taken;
    for (int i = 0; i < taken; ++i) controller.RunNextRequest();
    u.primary.protocol->sent.clear();

    controller.QueueStatusFetchSteps();
    controller.ReloadCollections();
    EXPECT_EQ(controller.GetRequestQueue(), c.queued);
    EXPECT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestLevelColl}));
    EXPECT_EQ(controller.GetFetchState(), 10);
  }
}

}  // namespace test_sc_startup
