// Two scripted standalone controllers on 127.0.0.1 under a built box: the
// pair worker brings them up, the active member's scan makes and fills the
// boards and the matrix and brings the box online, the standby stops after
// the subentity status, and Naks move the scan on or leave it to the watchdog.
#include <gtest/gtest.h>

#include "FakeDeviceServices.h"
#include "OrvikSATestSupport.h"

using namespace vktest;

namespace {

const ScriptedP2Peer::Frame* FindFrame(const std::vector<ScriptedP2Peer::Frame>& frames, uint32_t type) {
  for (const auto& f : frames)
    if (f.type == type) return &f;
  return nullptr;
}

TEST(OrvikSAScan, ActiveMemberMakesAndFillsTheBoardsAndBringsTheBoxOnline) {
  struct Case {
    bool large;
    uint16_t lastBoard;
  };
  for (const Case c : {Case{false, 2}, Case{true, 3}}) {
    Panes panes;
    ScannedBox box(c.large, SADevice(c.lastBoard), SADevice(c.lastBoard));
    box.pair->QueuePairCheck(nullptr);
    ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, box.matrix)) << c.large;
    ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_P2_DISCOVER_STANDBY, box.standby.zarn));

    using namespace P2Msg;
    std::vector<uint32_t> expected = {RegStatNotify, RequestNetParams, RequestSubInfo, RequestSubentityStat};
    for (int i = 0; i <= c.lastBoard; ++i) expected.push_back(RequestBoardData);  // 1 .. last, then the Nak
    for (int i = 0; i <= c.lastBoard; ++i) expected.push_back(RequestBoardParamData);
    for (uint32_t t : {RequestMultiPhysicalRouterStat, RequestSfpStat, RequestAlias, RegStatNotify})
      expected.push_back(t);
    // The last request may still be on its way when the main frame hears of the box.
    EXPECT_TRUE(box.active.peer->WaitForFrames(P2Msg::RegStatNotify, 2));
    const auto frames = box.active.peer->Frames();
    EXPECT_EQ(PeerFrameTypes(*box.active.peer), expected);
    ASSERT_EQ(frames.size(), expected.size());
    EXPECT_EQ(frames[0].payload, PeerBE32(0x20000000));
    EXPECT_EQ(frames[2].payload, (PeerBytes{0, 1, 0, 0, 0, 1}));        // 7 {1, 1}
    EXPECT_EQ(frames[3].payload, (PeerBytes{0, 1, 0, 0, 0, 0}));        // 202 {1, 0}
    EXPECT_EQ(frames[4].payload, (PeerBytes{0, 1, 0, 0, 0, 0, 0, 1}));  // 276 {1, 1}
    EXPECT_EQ(frames[5].payload, (PeerBytes{0, 1, 0, 0, 0, 0, 0, 2}));  // 276 {1, 2}
    const auto* crosspoints = FindFrame(frames, RequestMultiPhysicalRouterStat);
    ASSERT_NE(crosspoints, nullptr);
    const uint8_t size = c.large ? 128 : 64;
    EXPECT_EQ(crosspoints->payload, (PeerBytes{3, 0, size, 0, 1}));  // outputs 1 .. count
    EXPECT_EQ(FindFrame(frames, RequestSfpStat)->payload, (PeerBytes{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(frames.back().payload, PeerBE32(0x241E0400));
    EXPECT_EQ(FindFrame(frames, SetAlias), nullptr);

    // The boards made and filled, the matrix's records, map and SFP block.
    EXPECT_EQ(box.matrix->GetChildCount(), 1 + (c.large ? 2 : 1));
    for (uint16_t n = 2; n <= c.lastBoard; ++n) {
      auto board = box.matrix->FindSubBoard(n);
      ASSERT_NE(board, nullptr) << n;
      EXPECT_TRUE(board->IsActive());
      EXPECT_EQ(board->GetBoardType(), 26u + n);
      EXPECT_EQ(board->GetBoardParamData().bytes[9], 0x60 + n);
    }
    EXPECT_EQ(box.matrix->GetBoardData().bytes[5], 27);
    EXPECT_EQ(box.matrix->GetBoardParamData().bytes[9], 0x61);
    EXPECT_EQ(box.matrix->GetSfpStatus().bytes[4], 0x12);
    EXPECT_EQ(box.matrix->GetSwitchMap(), (CVkOrvikSAMatrix::SwitchMap{{1, 5}, {2, 6}}));
    EXPECT_EQ(box.active.zarn->GetSubEntityStatus().bytes[7], 0x33);
    // The controller's alias replaced the size's in the pair and both controllers.
    EXPECT_EQ(box.matrix->GetAlias(), "Studio");
    EXPECT_EQ(box.active.zarn->GetAlias(), "Studio");
    EXPECT_EQ(box.standby.zarn->GetAlias(), "Studio");
    for (CVkDevicePtr d : {CVkDevicePtr(box.matrix), CVkDevicePtr(box.pair)}) EXPECT_TRUE(d->IsActive());

    // The standby stops after the subentity status.
    EXPECT_TRUE(box.standby.peer->WaitForFrames(P2Msg::RegStatNotify, 2));
    EXPECT_EQ(PeerFrameTypes(*box.standby.peer), (std::vector<uint32_t>{RegStatNotify, RequestNetParams, RequestSubInfo,
                                                                        RequestSubentityStat, RegStatNotify}));
    EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_DEVICE_RECONNECT, box.standby.zarn));
    const auto pairCodes = panes.Refresh(box.pair);
    EXPECT_NE(std::find(pairCodes.begin(), pairCodes.end(), P2_REFRESH_MEMBER_STATE), pairCodes.end());
    const auto matrixCodes = panes.Refresh(box.matrix);
    EXPECT_NE(std::find(matrixCodes.begin(), matrixCodes.end(), P2_REFRESH_MEMBER_STATE), matrixCodes.end());
  }
}

TEST(OrvikSAScan, NakOfTheSfpRequestMovesOnToTheAlias) {
  Panes panes;
  ScannedBox box(false, SADevice(2, {P2Msg::RequestSfpStat}), SADevice(2));
  box.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, box.matrix));
  auto types = PeerFrameTypes(*box.active.peer);
  auto sfp = std::find(types.begin(), types.end(), P2Msg::RequestSfpStat);
  ASSERT_NE(sfp, types.end());
  ASSERT_NE(sfp + 1, types.end());
  EXPECT_EQ(*(sfp + 1), P2Msg::RequestAlias);
  EXPECT_EQ(box.matrix->GetAlias(), "Studio");
}

TEST(OrvikSAScan, NakOfTheSubInfoRequestWaitsForTheWatchdog) {
  Panes panes;
  ScannedBox box(false, SADevice(2, {P2Msg::RequestSubInfo}), SADevice(2, {P2Msg::RequestSubInfo}));
  box.active.zarn->SetFetchGap(std::chrono::milliseconds(100));
  box.standby.zarn->SetFetchGap(std::chrono::milliseconds(100));
  box.pair->QueuePairCheck(nullptr);
  EXPECT_TRUE(panes.pane.WaitUntil([&] {
    for (const auto& p : panes.pane.Posted_())
      if (p.msg == vkmsg::UM_P2_FETCH_TIMEOUT && p.device == box.pair) return true;
    return false;
  }));
  auto types = PeerFrameTypes(*box.active.peer);
  EXPECT_EQ(std::count(types.begin(), types.end(), P2Msg::RequestSubentityStat), 0);
  EXPECT_FALSE(box.matrix->IsActive());
  EXPECT_FALSE(box.active.zarn->IsActive());
}

}  // namespace
