// The status requests of a system controller: against a scripted controller
// on 127.0.0.1 the whole start-up list runs to its end and fills the maps;
// refused requests move the queue on, including those the refusal table
// names no rule for; the nickname readers and the board-parameter sender.
#include <gtest/gtest.h>

#include <algorithm>

#include "ScTransferTestSupport.h"
#include "TestSupport.h"

using namespace sctest;
using sctx::NetworkPair;
using vktest::ScriptedP2Peer;

namespace {

PeerBytes SaltorBoardRecord(size_t size, uint16_t board, uint16_t subtype) {
  PeerBytes r(size, 0);
  platform::PutBE16(r.data(), board);
  platform::PutBE32(r.data() + 2, subtype);
  return r;
}

// A Saltor 1500 controller that answers every start-up request: two boards
// of each subtype, an SFP and a sub-entity status, empty collections and two
// salvo groups.
ScriptedP2Peer::Script Saltor1500Script() {
  auto base = SystemControllerScript(SubInfo("SC-1"));
  return [base](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    const uint8_t* p = f.payload.data();
    switch (f.type) {
      case SCMsg::RequestPairControllerStatus: {
        PeerBytes status(127, 0);
        status[0] = 0xAB;
        return {PeerFrame(SCMsg::PresentPairControllerStatus, status)};
      }
      case SCMsg::RequestBoardData: {
        const uint16_t board = platform::GetBE16(p), subtype = platform::GetBE16(p + 2);
        if (platform::GetBE32(p + 4) == 2) return {Nak(f.type)};  // nothing after board 2
        return {PeerFrame(SCMsg::PresentBoardData, SaltorBoardRecord(2068, board, subtype))};
      }
      case SCMsg::RequestBoardParamData: {
        const uint16_t board = platform::GetBE16(p), subtype = platform::GetBE16(p + 2);
        if (platform::GetBE32(p + 4) == 2 && board == 1)
          return {PeerFrame(SCMsg::PresentBoardParamData, SaltorBoardRecord(2057, 2, subtype))};
        if (platform::GetBE32(p + 4) == 2) return {Nak(f.type)};
        return {PeerFrame(SCMsg::PresentBoardParamData, SaltorBoardRecord(2057, board, subtype))};
      }
      case SCMsg::RequestSfpStat: {
        PeerBytes sfp(516, 0);
        sfp[515] = 0x5F;
        return {PeerFrame(SCMsg::PresentSfpStat, sfp)};
      }
      case SCMsg::RequestSubentityStat:
        return {PeerFrame(SCMsg::PresentSubentityStat, SaltorBoardRecord(259, 1, 0))};
      case SCMsg::RequestLevelColl:
        return {PeerFrame(SCMsg::PresentLevelColl, PeerBytes(8, 0))};
      case SCMsg::RequestDestColl:
        return {PeerFrame(SCMsg::PresentDestColl, PeerBytes(8, 0))};
      case SCMsg::RequestSrcColl:
        return {PeerFrame(SCMsg::PresentSrcColl, PeerBytes(8, 0))};
      case SCMsg::RequestReentryColl:
        return {PeerFrame(SCMsg::PresentReentryColl, PeerBytes(8, 0))};
      case SCMsg::RequestAllDstSrcStat:
        return {PeerFrame(SCMsg::PresentAllDstSrcStat, PeerBytes(8, 0))};
      case SCMsg::RequestAllDestStat:
        return {PeerFrame(SCMsg::PresentAllDestStat, PeerBytes(8, 0))};
      case SCMsg::RequestPanelStatColl:
        return {PeerFrame(SCMsg::PresentPanelStatColl, PeerBytes(8, 0))};
      case SCMsg::RequestSalvoGroupColl: {
        PeerBytes groups(6 + 2 * 50, 0);
        platform::PutBE16(groups.data() + 2, 2);
        platform::PutBE16(groups.data() + 6, 3);
        platform::PutBE16(groups.data() + 56, 4);
        return {PeerFrame(SCMsg::PresentSalvoGroupColl, groups)};
      }
      default:
        return base(f);
    }
  };
}

bool IsSubsequence(const std::vector<uint32_t>& whole, const std::vector<uint32_t>& part) {
  auto it = whole.begin();
  for (uint32_t t : part) {
    it = std::find(it, whole.end(), t);
    if (it == whole.end()) return false;
    ++it;
  }
  return true;
}

}  // namespace

TEST(ScRequests, StartUpListOfASaltor1500RunsToItsEndAndFillsTheMaps) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  vktest::MainFrameRecorder frame;
  ScriptedP2Peer device(Saltor1500Script());
  NetworkPair n(device, 13, "SC-1", "10.0.0.21");
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
  // Registered for status changes once the queue ran out.
  ASSERT_TRUE(device.WaitForFrames(SCMsg::RegStatNotify, 2));

  std::vector<uint32_t> types;
  for (const auto& f : device.Frames()) types.push_back(f.type);
  EXPECT_TRUE(IsSubsequence(
      types, {SCMsg::RequestNetParams, SCMsg::RequestSubInfo, SCMsg::RequestPairControllerStatus, SCMsg::RequestAlias,
              SCMsg::RequestBoardData, SCMsg::RequestBoardParamData, SCMsg::RequestSfpStat, SCMsg::RequestSubentityStat,
              SCMsg::RequestLevelColl, SCMsg::RequestDestColl, SCMsg::RequestSrcColl, SCMsg::RequestReentryColl,
              SCMsg::RequestAllDstSrcStat, SCMsg::RequestAllDestStat, SCMsg::RequestPanelStatColl,
              SCMsg::RequestSalvoGroupColl, SCMsg::RegStatNotify}));
  EXPECT_EQ(device.Count(SCMsg::RequestSortNamesState), 0u) << "code 17 is not queued for class 13";
  EXPECT_TRUE(n.member->GetRequestQueue().empty());
  EXPECT_TRUE(n.member->AreNotificationsRegistered());

  for (uint16_t key : {56 * 256 + 1, 56 * 256 + 2, 57 * 256 + 1, 57 * 256 + 2}) {
    SCOPED_TRACE(key);
    p2_present_board_data board;
    p2_present_board_parameter_data params;
    EXPECT_TRUE(n.member->GetBoardData(key, &board));
    EXPECT_TRUE(n.member->GetBoardParameterData(key, &params));
  }
  EXPECT_EQ(n.pair->GetSalvoGroupMap().GetCount(), 2);
  p2_present_subentity_status_data sub;
  EXPECT_EQ(n.member->GetSubStatusData(1, &sub), 0);
  uint8_t sfp[516];
  ASSERT_EQ(n.member->GetBoardSfpData(sfp), 1);
  EXPECT_EQ(sfp[515], 0x5F);
  EXPECT_EQ(n.member->GetPairStatus()[0], 0xAB);
}

// Every request the queue sends is refused: the queue still runs to its end,
// through the sort-names request (refused as 312, not as its reply 313).
TEST(ScRequests, RefusedRequestsMoveTheQueueOnToItsEnd) {
  UnitPair u(4);
  auto& c = *u.primary.controller;
  c.ResetRequestQueue();
  c.RunNextRequest();
  for (int guard = 0; guard < 40; ++guard) {
    const uint32_t last = u.Sent().back();
    if (last == SCMsg::RegStatNotify) break;
    u.Deliver(SCMsg::Nak, Words({last, 1}));
  }
  EXPECT_EQ(u.Sent(),
            (std::vector<uint32_t>{SCMsg::RequestSubInfo, SCMsg::RequestPairControllerStatus, SCMsg::RequestAlias,
                                   SCMsg::RequestLevelColl, SCMsg::RequestDestColl, SCMsg::RequestSrcColl,
                                   SCMsg::RequestReentryColl, SCMsg::RequestAllDstSrcStat, SCMsg::RequestAllDestStat,
                                   SCMsg::RequestPanelStatColl, SCMsg::RequestSortNamesState,
                                   SCMsg::RequestSalvoGroupColl, SCMsg::RegStatNotify}));
  EXPECT_TRUE(c.GetRequestQueue().empty());
}

// Refusals whose table rule named no move: the network parameters, the alias
// on a standby member and the queue's own sub-entity request outside the
// initialisation. A refused sub-entity request the queue did not send still
// moves nothing.
TEST(ScRequests, RefusalsWithoutARuleOfTheirOwnTakeTheNextCode) {
  struct Case {
    const char* name;
    uint32_t entityClass;
    uint32_t role;
    uint32_t codesRun;  // queue codes run before the refused request
    uint32_t refused;
    bool fromQueue;  // the request is the queue's own (else sent on a change)
    std::vector<uint32_t> expected;
  } cases[] = {
      {"network parameters", 4, kActive, 0, SCMsg::RequestNetParams, false, {SCMsg::RequestSubInfo}},
      {"alias on a standby", 9, kStandby, 3, SCMsg::RequestAlias, true, {SCMsg::RequestBoardData}},
      {"sub-entity status of the queue", 9, kActive, 9, SCMsg::RequestSubentityStat, true, {SCMsg::RequestLevelColl}},
      {"sub-entity status sent on a change", 9, kActive, 8, SCMsg::RequestSubentityStat, false, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    UnitPair u(k.entityClass, {}, k.role);
    auto& c = *u.primary.controller;
    c.ResetRequestQueue();
    for (uint32_t i = 0; i < k.codesRun; ++i) c.RunNextRequest();
    if (k.refused == SCMsg::RequestNetParams) c.RequestNetParams();
    if (k.refused == SCMsg::RequestSubentityStat && !k.fromQueue) c.RequestSubStatusData(1, 0);
    ASSERT_EQ(u.Sent().back(), k.refused);
    u.primary.protocol->sent.clear();
    u.Deliver(SCMsg::Nak, Words({k.refused, 5}));
    EXPECT_EQ(u.Sent(), k.expected);
  }
}

TEST(ScRequests, NicknamesComeFromThePairsMapsAndBoardParametersAreSentAndKept) {
  UnitPair u(4);
  auto& c = *u.primary.controller;
  p2_com_level_data level{};
  level.id = 3;
  std::memcpy(level.nickName, "LEVEL003", 8);  // all eight characters, no terminator
  u.pair->GetLevelMap().SetData(3, &level);
  p2_com_source_data source{};
  std::memcpy(reinterpret_cast<uint8_t*>(&source) + 36, "SRC", 3);
  u.pair->GetSourceMap().SetData(7, &source);
  EXPECT_EQ(c.GetLevelName(3), "LEVEL003");
  EXPECT_EQ(c.GetSourceName(7), "SRC");
  EXPECT_EQ(c.GetDestinationName(7), "");
  EXPECT_EQ(c.GetLevelName(4), "");

  p2_present_board_parameter_data record{};
  platform::PutBE16(record.bytes, 2);
  platform::PutBE32(record.bytes + 2, 57);
  EXPECT_GE(c.SendBoardParamData(record), 0);
  ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::PresentBoardParamData}));
  EXPECT_EQ(u.primary.protocol->sent[0].second.size(), 2057u);
  p2_present_board_parameter_data kept;
  EXPECT_TRUE(c.GetBoardParameterData(57 * 256 + 2, &kept));
}
