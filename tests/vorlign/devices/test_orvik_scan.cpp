// Two scripted Zarn controllers on 127.0.0.1 under a built frame: the pair
// worker brings them up, the active member's scan fills the Pelto and brings
// the chain online, the standby stops after the alias, and a silent device
// ends the fetch cycle with a time-out.
#include <gtest/gtest.h>

#include "FakeDeviceServices.h"
#include "OrvikTestSupport.h"
#include "TestSupport.h"
#include "vorlign/registry/VkDBHarnwell.h"

using namespace vktest;

namespace {

// Returns the list up to and including the first `last`. When `last` is missing the whole list
// comes back, without stepping past the end, so a failed comparison shows everything that was
// sent.
std::vector<uint32_t> UpTo(const std::vector<uint32_t>& types, uint32_t last) {
  auto it = std::find(types.begin(), types.end(), last);
  return std::vector<uint32_t>(types.begin(), it == types.end() ? it : it + 1);
}

TEST(OrvikScan, ActiveMemberFillsThePeltoAndBringsTheChainOnline) {
  // Declared ahead of the frame, so it is destroyed after it and can still take what the frame
  // posts while closing.
  Panes panes;
  ScannedFrame f(false, ZarnDevice(), ZarnDevice());
  f.zarnPair->QueuePairCheck(nullptr);
  ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, f.zarnPair));
  // The two members are scanned separately, so each end is awaited on its own. Without this wait
  // the standby's frames, compared at the end of the test, might be incomplete.
  ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_P2_DISCOVER_STANDBY, f.standby.zarn));
  // The second registration goes out as the chain ends and may still be on its way.
  ASSERT_TRUE(f.active.peer->WaitForFrames(P2Msg::RegStatNotify, 2));

  // The snapshot is taken after the wait for the second registration. Taken earlier, it could lack
  // that frame and the search for it below would fail now and then.
  const auto frames = f.active.peer->Frames();
  ASSERT_GE(frames.size(), 3u);
  EXPECT_EQ(frames[0].type, P2Msg::RegStatNotify);
  EXPECT_EQ(frames[0].payload, PeerBE32(0x20000000));
  using namespace P2Msg;
  // Sixteen requests in fixed order. Boards are asked for one by one until a Nak, so three boards
  // cost four requests, first for their data and then again for their parameters.
  const std::vector<uint32_t> expected = {RegStatNotify,
                                          RequestNetParams,
                                          RequestSubInfo,
                                          RequestSubentityStat,
                                          RequestAlias,
                                          RequestBoardData,
                                          RequestBoardData,
                                          RequestBoardData,
                                          RequestBoardData,  // 1, 2, 3, Nak
                                          RequestBoardParamData,
                                          RequestBoardParamData,
                                          RequestBoardParamData,
                                          RequestBoardParamData,  // the same
                                          RequestMultiPhysicalRouterStat,
                                          RequestSfpStat,
                                          RequestOrvikMatrixConfig};
  auto types = PeerFrameTypes(*f.active.peer);
  // Cut to the shorter of the two lengths, so a scan that stopped early shows up as a mismatch
  // instead of a read past the end.
  auto head = std::vector<uint32_t>(types.begin(), types.begin() + std::min(types.size(), expected.size()));
  EXPECT_EQ(head, expected);
  // The new port configuration has the boards scanned again before the
  // fetch ends and the notifications are registered.
  const std::vector<uint32_t> rescan = {RequestBoardData,      RequestBoardData,         RequestBoardData,
                                        RequestBoardData,      RequestBoardParamData,    RequestBoardParamData,
                                        RequestBoardParamData, RequestBoardParamData,    RequestMultiPhysicalRouterStat,
                                        RequestSfpStat,        RequestOrvikMatrixConfig, RegStatNotify};
  // 16 frames of the first pass and 12 of the second, so at least 28 are needed before the slice
  // below may be taken.
  ASSERT_GE(types.size(), expected.size() + rescan.size());
  EXPECT_EQ(std::vector<uint32_t>(types.begin() + static_cast<long>(expected.size()),
                                  types.begin() + static_cast<long>(expected.size() + rescan.size())),
            rescan);
  // The last byte is 1 here and 0 on a Saltor1500, which is how the two kinds of frame differ in
  // this request.
  EXPECT_EQ(frames[2].payload, (PeerBytes{0, 1, 0, 0, 0, 1}));  // 7 {1, 1}
  EXPECT_EQ(frames[3].payload, (PeerBytes{0, 1, 0, 0, 0, 1}));  // 202 {1, 1}
  // The notifications are registered once the chain has ended.
  bool registered = false;
  // Type and value must both match, because the opening registration has the same type but carries
  // 0x20000000.
  for (const auto& fr : frames) registered |= fr.type == RegStatNotify && fr.payload == PeerBE32(0x641E0500);
  EXPECT_TRUE(registered);

  // The Pelto holds the records, SFP block, crosspoints and configuration.
  p2_present_board_data record{};
  // A result of 0 means that a record is held. Boards 1 and 3 are the first and last that
  // answered.
  EXPECT_EQ(f.pelto->GetBoardData(1, &record), 0);
  EXPECT_EQ(f.pelto->GetBoardData(3, &record), 0);
  p2_present_board_parameter_data params{};
  ASSERT_EQ(f.pelto->GetBoardParamData(2, &params), 0);
  EXPECT_EQ(params.bytes[9], 0x62);
  p2_present_sfp_data sfp{};
  f.pelto->GetStatusBlock(&sfp);
  EXPECT_EQ(sfp.bytes[4], 0x12);
  EXPECT_EQ(f.pelto->GetSwitchMap(), (CVkOrvikPelto::SwitchMap{{1, 5}, {2, 6}}));
  EXPECT_EQ(f.pelto->GetMatrixConfiguration().bytes[7], 28);
  EXPECT_EQ(f.matrix->GetAlias(), "Studio");

  // Present boards online, absent ones not; the chain online.
  auto boards = f.peltoPair->GetSubBoards();
  EXPECT_TRUE(boards->IsActive());
  EXPECT_TRUE(boards->GetBoard(2)->IsActive());
  EXPECT_EQ(boards->GetBoard(3)->GetPortNamesText(), "AES Output[1-16]");
  // The fourth board request got the Nak, so board 4 has no record and must stay offline while its
  // container is online.
  EXPECT_FALSE(boards->GetBoard(4)->IsActive());
  // The pointers are of different classes, so each is converted to the common device pointer to
  // fit in one list.
  for (CVkDevicePtr d :
       {CVkDevicePtr(f.matrix), CVkDevicePtr(f.peltoPair), CVkDevicePtr(f.pelto), CVkDevicePtr(f.zarnPair)})
    EXPECT_TRUE(d->IsActive()) << d->GetDeviceType();
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_DEVICE_RECONNECT, f.matrix));
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_DEVICE_RECONNECT, f.peltoPair));
  EXPECT_TRUE(panes.WaitForDevice(vkmsg::UM_DEVICE_RECONNECT, f.pelto));

  // The standby stops after the alias.
  auto standbyTypes = PeerFrameTypes(*f.standby.peer);
  // UpTo drops whatever came after the alias, so this line checks only the order. The count below
  // runs over the uncut list and proves that no board was asked for at any time.
  EXPECT_EQ(UpTo(standbyTypes, RequestAlias), (std::vector<uint32_t>{RegStatNotify, RequestNetParams, RequestSubInfo,
                                                                     RequestSubentityStat, RequestAlias}));
  EXPECT_EQ(std::count(standbyTypes.begin(), standbyTypes.end(), RequestBoardData), 0);
}

TEST(OrvikScan, Saltor1500ScansInItsOwnOrder) {
  Panes panes;
  ScannedFrame f(true, ZarnDevice(), ZarnDevice());
  f.zarnPair->QueuePairCheck(nullptr);
  ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, f.zarnPair));
  using namespace P2Msg;
  const auto frames = f.active.peer->Frames();
  auto types = PeerFrameTypes(*f.active.peer);
  // Cutting at the first matrix configuration request leaves out the second pass over the boards,
  // so the result does not depend on how far that pass had come when the frames were read.
  EXPECT_EQ(UpTo(types, RequestOrvikMatrixConfig),
            (std::vector<uint32_t>{RegStatNotify, RequestNetParams, RequestSubInfo, RequestSubentityStat, RequestAlias,
                                   RequestBoardData, RequestBoardData, RequestBoardData, RequestBoardData,
                                   RequestBoardParamData, RequestBoardParamData, RequestBoardParamData,
                                   RequestBoardParamData, RequestMultiPhysicalRouterStat, RequestOrvikMatrixConfig}));
  EXPECT_EQ(frames[2].payload, (PeerBytes{0, 1, 0, 0, 0, 0}));        // 7 {1, 0}
  // Five requests come before the boards, so index 5 is the first board data request. It has eight
  // bytes here.
  EXPECT_EQ(frames[5].payload, (PeerBytes{0, 1, 0, 0, 0, 0, 0, 0}));  // 276 {1, 0}
  // Counted over the uncut list, so an SFP request in a later pass would be caught as well.
  EXPECT_EQ(std::count(types.begin(), types.end(), RequestSfpStat), 0);
  EXPECT_TRUE(f.zarnPair->IsSaltor1500());
  EXPECT_TRUE(f.peltoPair->GetSubBoards()->GetBoard(2)->IsActive());
}

TEST(OrvikScan, SilentDeviceEndsTheFetchWithATimeout) {
  Panes panes;
  // Empty scripts leave both devices without answers.
  ScannedFrame f(false, {}, {});
  // Both gaps are shortened before the check is queued, since the worker may begin to fetch at
  // once. The time-out then comes quickly enough for the test's own wait.
  f.active.zarn->SetFetchGap(std::chrono::milliseconds(100));
  f.standby.zarn->SetFetchGap(std::chrono::milliseconds(100));
  f.zarnPair->QueuePairCheck(nullptr);
  // The message must name the pair. A time-out posted for some other device does not end the wait.
  EXPECT_TRUE(panes.pane.WaitUntil([&] {
    for (const auto& p : panes.pane.Posted_())
      if (p.msg == vkmsg::UM_P2_FETCH_TIMEOUT && p.device == f.zarnPair) return true;
    return false;
  }));
  EXPECT_FALSE(f.zarnPair->IsActive());
  EXPECT_FALSE(f.active.zarn->IsActive());
}

}  // namespace

// --- Devices.xml of a scanned audio system ---------------------------------------------

// The matrix has no connection of its own; disconnecting it closes its
// frames: both Zarn connections, and the pair worker ends.
TEST(OrvikScan, DisconnectingTheMatrixClosesItsZarnControllers) {
  Panes panes;
  ScannedFrame f(false, ZarnDevice(), ZarnDevice());
  f.zarnPair->QueuePairCheck(nullptr);
  ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, f.zarnPair));
  ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_P2_DISCOVER_STANDBY, f.standby.zarn));
  // The standby is connected explicitly and both connections are checked first. Otherwise the
  // closing checks below could pass on a connection that was never open.
  ASSERT_EQ(f.standby.zarn->Connect(), 0);
  ASSERT_EQ(f.active.zarn->IsConnectionValid(), 1);
  ASSERT_EQ(f.standby.zarn->IsConnectionValid(), 1);
  ASSERT_TRUE(f.zarnPair->IsPairWorkerRunning());

  EXPECT_EQ(f.matrix->Disconnect(), 0);
  // The close is confirmed from the peers' side first, then from the controllers' own state.
  EXPECT_TRUE(f.active.peer->WaitForClientClose());
  EXPECT_TRUE(f.standby.peer->WaitForClientClose());
  EXPECT_EQ(f.active.zarn->IsConnectionValid(), 0);
  EXPECT_EQ(f.standby.zarn->IsConnectionValid(), 0);
  // There is no wait here: the worker must already have ended when this line is reached.
  EXPECT_FALSE(f.zarnPair->IsPairWorkerRunning());
}

TEST(OrvikScan, ScannedSystemIsSavedAndComesBackOffline) {
  Panes panes;
  vktest::TempDir dir;
  CVkDBHarnwell* db = CVkDBHarnwell::GetInstance();
  // The registry is a single instance shared by the tests. It is emptied so that the saved file
  // holds this matrix alone, which the count of one device after loading relies on.
  db->Release();
  {
    // The inner scope destroys the scanned frame before the file is loaded, so the objects
    // examined later can only come from the XML.
    ScannedFrame f(false, ZarnDevice(), ZarnDevice());
    f.zarnPair->QueuePairCheck(nullptr);
    ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, f.zarnPair));
    ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_P2_DISCOVER_STANDBY, f.standby.zarn));
    // Only the matrix is registered. Pairs, controllers and boards reach the file as its
    // descendants.
    db->AppendDevice(f.matrix);
    ASSERT_TRUE(db->SaveDevicesToXML(dir / "scanned.xml"));
    db->Release();
  }
  const std::string scanned = ReadAll(dir / "scanned.xml");
  EXPECT_NE(scanned.find("<devicetype>Zarn</devicetype>"), std::string::npos) << scanned;

  // A fresh registry: the same tree, offline, the members in their stored roles.
  ASSERT_TRUE(db->LoadDevicesFromXML(dir / "scanned.xml"));
  auto devices = db->GetDeviceList();
  ASSERT_EQ(devices.size(), 1u);
  auto matrix = std::dynamic_pointer_cast<CVkOrvikMatrix>(devices[0]);
  ASSERT_NE(matrix, nullptr);
  CVkDeviceList pairs;
  matrix->GetChildren(pairs);
  ASSERT_EQ(pairs.size(), 1u);
  auto peltoPair = std::dynamic_pointer_cast<CVkOrvikHAPelto>(pairs[0]);
  ASSERT_NE(peltoPair, nullptr);
  auto pelto = peltoPair->GetPrimaryPelto();
  ASSERT_NE(pelto, nullptr);
  auto zarnPair = pelto->GetHAZarn();
  ASSERT_NE(zarnPair, nullptr);
  ASSERT_NE(zarnPair->GetActiveZarn(), nullptr);
  // The scan ran with .10 as the active member and .11 as the standby, and those roles must
  // survive although both members are now offline.
  EXPECT_EQ(zarnPair->GetActiveZarn()->GetIPAddress(), "10.1.1.10");
  ASSERT_NE(zarnPair->GetRedundantZarn(), nullptr);
  EXPECT_EQ(zarnPair->GetRedundantZarn()->GetIPAddress(), "10.1.1.11");
  ASSERT_NE(peltoPair->GetSubBoards(), nullptr);
  // Eight boards come back although the scan got only three board records: absent boards are part
  // of the stored tree too.
  EXPECT_EQ(peltoPair->GetSubBoards()->GetChildCount(), 8);
  for (CVkDevicePtr d : {CVkDevicePtr(matrix), CVkDevicePtr(pelto), CVkDevicePtr(zarnPair->GetActiveZarn())}) {
    EXPECT_FALSE(d->IsActive());
    // Loading opens no connection, so there is no protocol object yet.
    EXPECT_EQ(d->GetProtocol(), nullptr);
  }
  ASSERT_TRUE(db->SaveDevicesToXML(dir / "again.xml"));
  // Saving the loaded tree must give the same text again. A value that is written but not read
  // back, or a changed order of devices, would show here.
  EXPECT_EQ(ReadAll(dir / "again.xml"), scanned);
  db->Release();
}
