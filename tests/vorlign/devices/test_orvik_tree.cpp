// The framed audio system's tree: the matrix's index-to-frame lookups, the
// Pelto pair's frame numbers, ranges, addresses and choice of Pelto, the
// Zarn's and the pair's positions and addresses, the I/O boards' names and
// ranges, and the settings container of a frame.
#include <gtest/gtest.h>

#include "FakeDeviceServices.h"
#include "LogText.h"
#include "OrvikTestSupport.h"
#include "corvane/model/Archive.h"
#include "platform/Clock.h"

using namespace vktest;

namespace {

// A second frame of the same system moved under the first branch's matrix.
std::shared_ptr<CVkOrvikHAPelto> AddFrame(OrvikBranch& system, uint16_t outputOffset, OrvikBranch& holder) {
  // This shared pointer keeps the pair alive while it has no parent. It is removed from the old
  // matrix before it is added to the new one, so it is never a child of both.
  auto pair = holder.peltoPair;
  holder.matrix->RemoveChildDevice(pair.get());
  system.matrix->AddChildDevice(pair);
  (void)outputOffset;
  return pair;
}

TEST(OrvikMatrix, ControllerIndexesFindTheirFrame) {
  OrvikBranch a("10.1.1.10", 0);
  a.AddRedundantSide("10.1.1.10", 0);
  OrvikBranch b("10.1.1.10", 512);
  // An offset of 512 is one full block of a standard frame, which makes this the second frame.
  auto pairB = AddFrame(a, 512, b);
  a.AllOnline();
  EXPECT_EQ(a.peltoPair->GetIPAddress(), "10.1.1.10");
  // Each frame takes two addresses, so the second starts two above the system's base: 10 + 2 = 12.
  EXPECT_EQ(pairB->GetIPAddress(), "10.1.1.12");
  EXPECT_EQ(a.matrix->GetMAXControllerCount(), 16);
  // Indexes 0 to 7 are the primary side and 8 to 15 the redundant side, two for each frame. Index
  // 3 gives 3 / 2 = 1, the second frame; index 10 gives (10 - 8) / 2 = 1, the second frame again.
  const struct {
    int index;
    std::shared_ptr<CVkOrvikHAPelto> pair;
  } cases[] = {{0, a.peltoPair}, {1, a.peltoPair}, {2, pairB}, {3, pairB},
               {8, a.peltoPair}, {9, a.peltoPair}, {10, pairB}};
  for (const auto& c : cases) EXPECT_EQ(a.matrix->GetHAPeltoDevByIP(c.index), c.pair) << c.index;
  EXPECT_EQ(a.matrix->GetPeltoDevByIP(0), a.primary.pelto);
  EXPECT_EQ(a.matrix->GetPeltoDevByIP(1), a.primary.pelto);
  EXPECT_EQ(a.matrix->GetPeltoDevByIP(3), pairB->GetPrimaryPelto());
  // The pair lookup ignores the side, but this one does not: 8 and 9 belong to the first frame's
  // redundant Pelto.
  EXPECT_EQ(a.matrix->GetPeltoDevByIP(8), a.redundant.pelto);
  EXPECT_EQ(a.matrix->GetPeltoDevByIP(9), a.redundant.pelto);
  // This lookup takes frame numbers, which start at 1, not controller indexes, which start at 0.
  EXPECT_EQ(a.matrix->GetHAPeltoDev(1), a.peltoPair);
  EXPECT_EQ(a.matrix->GetHAPeltoDev(2), pairB);

  // Without a dot there is no last number to count from, so both lookups answer null.
  a.matrix->SetIPAddress("nodots");
  EXPECT_EQ(a.matrix->GetHAPeltoDevByIP(0), nullptr);
  EXPECT_EQ(a.matrix->GetPeltoDevByIP(0), nullptr);
}

TEST(OrvikMatrix, WithoutPairsItAnswersForItself) {
  auto matrix = std::make_shared<CVkOrvikMatrix>();
  matrix->SetIPAddress("10.1.1.10");
  EXPECT_EQ(matrix->GetAlias(), "Orvik Audio");
  matrix->SetAlias("Studio");
  EXPECT_EQ(matrix->GetAlias(), "Studio");
  // The list starts with an entry to show that the call empties it and does not merely append.
  std::vector<std::string> ips{"x"};
  matrix->GetIPArray(ips);
  EXPECT_TRUE(ips.empty());
  EXPECT_EQ(matrix->GetShowParentDevice(), nullptr);
  EXPECT_EQ(matrix->GetMAXControllerCount(), 0);
  EXPECT_EQ(matrix->CheckActive(), 0);
  EXPECT_EQ(matrix->GetGUID(), "10.1.1.10");
  EXPECT_EQ(matrix->GetSerialNumber(), "10.1.1.10OrvikMatrix");
}

TEST(OrvikMatrix, AliasComesFromTheLeadPairAndIPsFromEveryController) {
  OrvikBranch a("10.1.1.10", 0);
  a.AddRedundantSide("10.1.1.10", 0);
  // Pairs exist here, but with none online there is no lead pair to take the alias from, so the
  // default name stands.
  EXPECT_EQ(a.matrix->GetAlias(), "Orvik Audio");  // no pair online
  a.AllOnline();
  a.primary.zarnPair->SetAlias("Lead");
  a.redundant.zarnPair->SetAlias("Other");
  EXPECT_EQ(a.matrix->GetLeadZarnPair(), a.primary.zarnPair);
  EXPECT_EQ(a.matrix->GetAlias(), "Lead");
  std::vector<std::string> ips;
  a.matrix->GetIPArray(ips);
  // The primary side comes first. The redundant side lies eight addresses higher: 10 + 8 = 18, and
  // its second controller is at 19.
  EXPECT_EQ(ips, (std::vector<std::string>{"10.1.1.10", "10.1.1.11", "10.1.1.18", "10.1.1.19"}));
}

TEST(OrvikMatrix, SilentPairIsTakenDownAndLookedForSixHundredSeconds) {
  MainFrameRecorder frame;
  RecordingUiCalls ui;
  OrvikBranch a("10.1.1.10", 0);
  a.AllOnline();
  auto now = CVkDevice::Clock::now();
  // The source reads `now` by reference, so adding to the variable moves the clock. `now` is
  // declared first and therefore outlives the source.
  platform::clock::ScopedSource wallClock([&now] { return now; });
  a.primary.activeProtocol->connected = false;  // the active Zarn no longer answers
  EXPECT_EQ(a.matrix->CheckActive(), 0);
  // Posted messages are delivered before the state and the number of disconnect notices are
  // checked.
  frame.PumpAll();
  EXPECT_FALSE(a.peltoPair->IsActive());
  EXPECT_TRUE(a.peltoPair->IsDisconnected());
  EXPECT_EQ(frame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
  a.matrix->CheckActive();
  now += std::chrono::seconds(600);
  a.matrix->CheckActive();
  now += std::chrono::seconds(1);
  a.matrix->CheckActive();
  // The four checks run at 0, 0, 600 and 601 seconds and may start just two searches between them.
  // The last two stand on either side of the limit, so a changed comparison there alters the
  // count.
  EXPECT_EQ(ui.Discovery().size(), 2u);
}

TEST(OrvikHAPelto, FrameNumbersRangesAndAddresses) {
  struct Case {
    bool saltor;
    uint16_t offset;
    std::string matrixIp;
    int frame;
    std::string range;
    std::string baseIp;
    std::string guid;
  };
  // The frame number is the offset divided by the block size, plus one: 1024 / 512 + 1 = 3, and
  // 3072 / 1536 + 1 = 3 on a Saltor1500. The range runs from offset + 1 to offset + block size, so
  // 3072 gives 3073 to 4608.
  const Case cases[] = {
      {false, 0, "10.1.1.10", 1, "1 - 512", "10.1.1.10", "10.1.1.10_1"},
      {false, 1024, "10.1.1.20", 3, "1025 - 1536", "10.1.1.20", "10.1.1.20_3"},
      {true, 3072, "10.1.1.10", 3, "3073 - 4608", "10.1.1.10", "10.1.1.10_3"},
  };
  for (const auto& c : cases) {
    OrvikBranch b(c.matrixIp, c.offset, c.saltor);
    b.AllOnline();
    EXPECT_EQ(b.peltoPair->GetFrameNumber(), c.frame) << c.offset;
    EXPECT_EQ(b.peltoPair->GetIORangeText(), c.range);
    EXPECT_EQ(b.peltoPair->GetOutputRangeText(), c.range);
    EXPECT_EQ(b.peltoPair->GetBaseIPText(), c.baseIp);
    EXPECT_EQ(b.peltoPair->GetGUID(), c.guid);
    // Pelto and board container extend the pair's GUID with their own endings, so they stay
    // distinct within one frame.
    EXPECT_EQ(b.primary.pelto->GetGUID(), c.guid + "_0");
    EXPECT_EQ(b.peltoPair->GetSubBoards()->GetGUID(), c.guid + "_BOARDS");
    // The search starts at the matrix and has to go down through the pair to reach the Pelto.
    EXPECT_EQ(b.matrix->FindChildByGUID(c.guid + "_0"), b.primary.pelto);
  }
  // Without a Pelto nothing is divided.
  auto matrix = std::make_shared<CVkOrvikMatrix>();
  matrix->SetIPAddress("10.1.1.10");
  auto pair = std::make_shared<CVkOrvikHAPelto>();
  pair->SetIPAddress("10.1.1.24");
  matrix->AddChildDevice(pair);
  EXPECT_EQ(pair->GetFrameNumber(), 0);
  EXPECT_EQ(pair->GetIORangeText(), "");
  EXPECT_EQ(pair->GetBaseIPText(), "");
  // The GUID is built from the matrix's address and frame number 0, not from the pair's own
  // 10.1.1.24.
  EXPECT_EQ(pair->GetGUID(), "10.1.1.10_0");
  EXPECT_EQ(pair->GetMAXControllerCount(), 0);
}

TEST(OrvikHAPelto, BoardsAreMadeOnceByKind) {
  OrvikBranch standard;
  // I/O boards are numbered from 2, because board 1 is the Pelto's own. Eight boards are therefore
  // 2 to 9, and the 24 of the enhanced kind end at 25.
  EXPECT_EQ(standard.peltoPair->GetSubBoards()->GetBoardCount(), 8);
  EXPECT_EQ(standard.peltoPair->GetSubBoards()->GetAlias(), "I/O Ports");
  EXPECT_NE(standard.Board(2), nullptr);
  EXPECT_NE(standard.Board(9), nullptr);
  EXPECT_EQ(standard.Board(10), nullptr);
  EXPECT_FALSE(standard.Board(2)->IsEnhanced());
  OrvikBranch enhanced("10.1.1.10", 0, true);
  EXPECT_EQ(enhanced.peltoPair->GetSubBoards()->GetBoardCount(), 24);
  EXPECT_TRUE(enhanced.Board(25)->IsEnhanced());
  // A container in place: nothing is added, even when boards are missing.
  auto boards = standard.peltoPair->GetSubBoards();
  boards->RemoveChildDevice(standard.Board(5).get());
  standard.peltoPair->InitSubBoards();
  EXPECT_EQ(boards->GetBoardCount(), 7);
  EXPECT_EQ(boards->FindChildByGUID("nothing"), nullptr);
  EXPECT_EQ(std::make_shared<CVkOrvikSubBoards>()->FindChildByGUID("x"), nullptr);
}

TEST(OrvikHAPelto, PeltoForBoardFollowsPresenceAndPath) {
  // Builds a record for board 3 in which presence and path are set independently of each other.
  auto rec = [](bool present, bool path) {
    auto r = BoardRecord(3, 28, 0, 0, 16, 0, present ? 0x40000000 : 0);
    if (path) r[1313] = 0x04;
    return AsRecord<p2_present_board_data>(r);
  };
  enum Who { P, R };
  struct Case {
    const char* name;
    // Bit 0 stands for present and bit 1 for path, so 3 is both and 2 is a path without presence.
    int primary;    // -1 no record, else 0/1/2/3 = present + path bits
    int redundant;  // same
    Who answer;
  };
  // Taken together, the redundant Pelto answers in two of these cases: when the primary has no
  // record, and when both are present with their paths set. In the other four the primary answers,
  // even where neither board is present.
  const Case cases[] = {
      {"primary present, path clear", 1, 3, P},       {"both present, both paths set", 3, 3, R},
      {"primary path set, redundant clear", 3, 1, P}, {"neither present", 0, 0, P},
      {"primary without record", -1, -1, R},          {"redundant without record", 2, -1, P},
  };
  for (const auto& c : cases) {
    OrvikBranch b;
    b.AddRedundantSide();
    // The check for a negative value matters: -1 has all bits set, so without it "no record" would
    // be stored as present with path.
    if (c.primary >= 0) b.primary.pelto->SetBoardData(3, rec(c.primary & 1, c.primary & 2));
    if (c.redundant >= 0) b.redundant.pelto->SetBoardData(3, rec(c.redundant & 1, c.redundant & 2));
    auto expected = c.answer == P ? b.primary.pelto : b.redundant.pelto;
    EXPECT_EQ(b.peltoPair->GetPeltoForBoard(3), expected) << c.name;
  }
  OrvikBranch b;
  b.AddRedundantSide();
  p2_present_board_data out{};
  // With no record on either side the pair reports -1 and does not pass off a zeroed record as
  // data.
  EXPECT_EQ(b.peltoPair->GetBoardData(3, &out), -1);
  EXPECT_EQ(b.primary.pelto->GetBoardData(0, &out), -1);
}

TEST(OrvikHAPelto, MembersFollowTheirZarnPairsAndOnlineState) {
  OrvikBranch b;
  b.AddRedundantSide();
  EXPECT_EQ(b.peltoPair->GetPrimaryPelto(), b.primary.pelto);
  EXPECT_EQ(b.peltoPair->GetRedundantPelto(), b.redundant.pelto);
  // Both members offline: the pair offline answers the primary, online none.
  EXPECT_EQ(b.peltoPair->GetActivePelto(), b.primary.pelto);
  // Setting the pair online does not set its members online, so now there is no active Pelto to
  // return.
  b.peltoPair->SetActive(true);
  EXPECT_EQ(b.peltoPair->GetActivePelto(), nullptr);
  b.redundant.pelto->SetActive(true);
  EXPECT_EQ(b.peltoPair->GetActivePelto(), b.redundant.pelto);
  EXPECT_EQ(b.peltoPair->GetStandbyPelto(), b.primary.pelto);
  EXPECT_EQ(b.redundant.pelto->GetRedundancyStateText(), "Active");
  EXPECT_EQ(b.primary.pelto->GetRedundancyStateText(), "Standby");
  // A Pelto without a parent pair cannot be the active one, so it reads as standby.
  EXPECT_EQ(std::make_shared<CVkOrvikPelto>()->GetRedundancyStateText(), "Standby");
  // The argument is a controller index: 3 lies on the primary side and 8 is the first on the
  // redundant side.
  EXPECT_EQ(b.peltoPair->GetHAZarn(3), b.primary.zarnPair);
  EXPECT_EQ(b.peltoPair->GetHAZarn(8), b.redundant.zarnPair);
}

TEST(OrvikZarn, PositionsAndBaseAddresses) {
  struct Case {
    bool saltor;
    uint32_t status;
    uint16_t offset;
    bool redundantPelto;
    std::string ip;
    int position;
    std::string orvikBase, peltoBase;
  };
  const Case cases[] = {
      {false, kZarnPrimaryActive, 0, false, "10.1.1.10", 0, "10.1.1.10", "10.1.1.10"},
      {false, kZarnRedundantStandby, 1024, false, "10.1.1.15", 5, "10.1.1.10", "10.1.1.14"},
      {false, kZarnRedundantStandby, 512, true, "10.1.1.21", 11, "10.1.1.10", "10.1.1.12"},
      {true, kZarnRedundantStandby, 3072, false, "10.1.1.15", 5, "10.1.1.10", "10.1.1.14"},
      {true, kZarnPrimaryActive, 0, true, "10.1.1.20", 10, "10.1.1.10", "10.1.1.10"},
  };
  for (const auto& c : cases) {
    std::shared_ptr<CVkOrvikZarn> z =
        c.saltor ? std::make_shared<CVkOrvikSaltor1500>() : std::make_shared<CVkOrvikZarn>();
    // The class and the last argument of the record change together, so the object always matches
    // the kind its record names.
    z->SetEntityRecord(ZarnRecord(c.status, c.offset, c.redundantPelto, c.saltor ? 9 : 7));
    z->SetIPAddress(c.ip);
    EXPECT_EQ(z->GetControllerOffset(), c.position) << c.ip;
    EXPECT_EQ(z->GetOrvikBaseIP(), c.orvikBase) << c.ip;
    EXPECT_EQ(z->GetPeltoBaseIP(), c.peltoBase) << c.ip;
  }
  auto z = std::make_shared<CVkOrvikZarn>();
  z->SetIPAddress("nodot");
  EXPECT_EQ(z->GetOrvikBaseIP(), "");
  EXPECT_EQ(z->GetAlias(), "Saltor1000");
  EXPECT_EQ(std::make_shared<CVkOrvikSaltor1500>()->GetAlias(), "Saltor1500");
}

TEST(OrvikHAZarn, PositionIsThePrimarySlotsAndNothingWithoutActiveMember) {
  auto pair = std::make_shared<CVkOrvikHAZarn>();
  // With no member the pair falls back to an empty address and position 0, so callers can ask
  // before any controller is known.
  EXPECT_FALSE(pair->IsSaltor1500());
  EXPECT_EQ(pair->GetOrvikBaseIP(), "");
  EXPECT_EQ(pair->GetControllerOffset(), 0);
  auto z = std::make_shared<CVkOrvikZarn>();
  z->SetEntityRecord(ZarnRecord(0x4000 | 0x1000, 512, false));  // redundant slot, active: position 3
  z->SetIPAddress("10.1.1.13");
  pair->AddChildDevice(z);
  EXPECT_EQ(z->GetControllerOffset(), 3);
  // The pair reports the slot of its primary even when the redundant one is active: the member is
  // at 3, the pair at 2. The base address still uses the member's own position: 13 - 3 = 10.
  EXPECT_EQ(pair->GetControllerOffset(), 2);
  EXPECT_EQ(pair->GetOrvikBaseIP(), "10.1.1.10");
  EXPECT_EQ(pair->GetRedundancyKind(), 5);
}

TEST(OrvikPelto, BaseAddressInTheRedundantPosition) {
  for (bool saltor : {false, true}) {
    OrvikBranch b("10.0.0.10", 0, saltor);
    // In the redundant position half the controller count is taken off the address: 18 - 16 / 2 =
    // 10, or 18 - 20 / 2 = 8 for a Saltor1500. With 0x8000 the address is used as it stands.
    b.primary.pelto->SetPositionBits(0x4000);
    b.primary.active->SetIPAddress("10.0.0.18");
    EXPECT_EQ(b.primary.zarnPair->GetBaseIP(), "10.0.0.18");
    EXPECT_EQ(b.primary.pelto->GetBaseIP(), saltor ? "10.0.0.8" : "10.0.0.10");
    b.primary.pelto->SetPositionBits(0x8000);
    EXPECT_EQ(b.primary.pelto->GetBaseIP(), "10.0.0.18");
  }
  EXPECT_EQ(std::make_shared<CVkOrvikPelto>()->GetBaseIP(), "");
}

TEST(OrvikPelto, ConstantsByClass) {
  auto standard = std::make_shared<CVkOrvikPelto>();
  auto enhanced = std::make_shared<CVkOrvikEPelto>();
  EXPECT_EQ(standard->GetDeviceType(), 25);
  EXPECT_EQ(enhanced->GetDeviceType(), 41);
  // Other results in these tests follow from these values: block size gives frame numbers and
  // ranges, and half the controller count is where the redundant side starts.
  EXPECT_EQ(standard->GetIOBlockSize(), 512);
  EXPECT_EQ(enhanced->GetIOBlockSize(), 1536);
  EXPECT_EQ(standard->GetMAXControllerCount(), 16);
  EXPECT_EQ(enhanced->GetMAXControllerCount(), 20);
  EXPECT_EQ(standard->GetPortCount(), 8);
  EXPECT_EQ(enhanced->GetPortCount(), 24);
  EXPECT_FALSE(standard->IsEPelto());
  EXPECT_TRUE(enhanced->IsEPelto());
  EXPECT_EQ(standard->GetBDXType(), "OrvikPelto_1.0.0");
  EXPECT_EQ(enhanced->GetBDXType(), "OrvikPelto_1.0.0");
  p2_present_sfp_data sfp{};
  // The enhanced Pelto answers with these two bytes although no SFP data was ever stored in it.
  enhanced->GetStatusBlock(&sfp);
  EXPECT_EQ(sfp.bytes[2], 0);
  EXPECT_EQ(sfp.bytes[3], 4);
  const auto config = standard->GetMatrixConfiguration();
  // Until a configuration arrives the Pelto returns one filled with zeros. The assertion leaves
  // the test at the first other value, so a bad block is not reported byte by byte.
  for (uint8_t b : config.bytes) ASSERT_EQ(b, 0);
  EXPECT_EQ(standard->GetPowerStatusText(), "ERROR");
  EXPECT_EQ(standard->GetBoardTemperature(), 0);
}

TEST(OrvikPelto, MessageWithoutActiveZarnIsFreedAndFails) {
  auto pelto = std::make_shared<CVkOrvikPelto>();
  // The test keeps no handle on the message: it is handed over with the call, whatever the result.
  // A negative result is the only sign of failure.
  EXPECT_LT(pelto->SendP2TCPMessage(P2Message::Create(P2Msg::RequestPing, 0)), 0);
  EXPECT_EQ(pelto->Connect(), 1);
  EXPECT_EQ(pelto->CheckActive(), 0);
  OrvikBranch b;
  b.AllOnline();
  EXPECT_GE(b.primary.pelto->SendP2TCPMessage(P2Message::Create(P2Msg::RequestPing, 0)), 0);
  // A Pelto has no connection of its own here; the message goes out through the active Zarn's
  // protocol.
  EXPECT_EQ(b.primary.activeProtocol->SentTypes(), std::vector<uint32_t>{P2Msg::RequestPing});
}

TEST(OrvikSubBoard, NamesAndRangesByKind) {
  struct Case {
    uint32_t type;
    uint16_t number, inStart, inCount, outStart, outCount, offset;
    std::string typeName, names, range, display, bdx;
  };
  // Starts are zero-based and the frame's offset is added: 512 + 16 + 1 = 529, and 16 ports end at
  // 544. Double boards split their ports in half, 1-8 and 9-16. The time code board spans 64 ports
  // although its count is 8. The port in the display name is the board number less one.
  const Case cases[] = {
      {28, 2, 16, 16, 0, 0, 512, "AES Input", "AES Input[529-544]", "529 to 544", "Port1 - AES Input[529-544]",
       "Orvik_Normal_Input_1.0.0"},
      {44, 2, 0, 16, 0, 0, 0, "Analog In / AES In", "Analog In[1-8]/AES In[9-16]", "1 to 16",
       "Port1 - Analog In[1-8]/AES In[9-16]", "Orvik_DoubleInput_IOBoard_1.0.0"},
      {45, 4, 0, 0, 32, 16, 0, "Analog Out / AES Out", "Analog Out[33-40]/AES Out[41-48]", "33 to 48",
       "Port3 - Analog Out[33-40]/AES Out[41-48]", "Orvik_DoubleOutput_IOBoard_1.0.0"},
      {32, 2, 64, 8, 0, 0, 0, "Time Code Input", "Time Code Input[65-128]", "65 to 128",
       "Port1 - Time Code Input[65-128]", "Orvik_TimeCode_Input_1.0.0"},
      {40, 5, 0, 64, 64, 64, 0, "AES I/O", "AES In[1-64]/AES Out[65-128]", "1 to 64 / 65 to 128",
       "Port4 - AES In[1-64]/AES Out[65-128]", "Orvik_Normal_IOBoard_1.0.0"},
      {60, 2, 0, 0, 0, 256, 0, "256 Ch. Embedder", "256 Ch. Embedder[1-256]", "1 to 256",
       "Port1 - 256 Ch. Embedder[1-256]", "Orvik_Mux_Output_1.0.0"},
      {50, 3, 0, 8, 0, 8, 0, "Unknown", "Unknown", "N/A", "Port2", "Orvik_NoCfg_IOBoard_1.0.0"},
  };
  for (const auto& c : cases) {
    OrvikBranch b("10.1.1.10", c.offset);
    b.AllOnline();
    auto board = b.Board(c.number);
    ASSERT_NE(board, nullptr);
    // SetFields takes both starts before both counts, while the table lists each start beside its
    // count.
    board->SetFields({c.type, c.inStart, c.outStart, c.inCount, c.outCount});
    EXPECT_EQ(board->GetMtxOffset(), c.offset);
    EXPECT_EQ(board->GetBoardTypeName(), c.typeName) << c.type;
    EXPECT_EQ(board->GetPortNamesText(), c.names) << c.type;
    EXPECT_EQ(board->GetBoardPortText(), c.names);
    EXPECT_EQ(board->GetPortRangeText(), c.range) << c.type;
    EXPECT_EQ(board->GetDisplayName(), c.display) << c.type;
    EXPECT_EQ(board->GetBDXType(), c.bdx) << c.type;
  }
}

TEST(OrvikSubBoard, MadiBoardsReportSuppliesOnTheRails) {
  OrvikBranch b;
  b.AllOnline();
  auto record = BoardRecord(2, 38, 0, 0, 0, 128);
  record[20 + 0x506] = 0x02;  // 24 V state 2
  record[20 + 0x507] = 0x01;  // VIO2 state 1
  b.primary.pelto->SetBoardData(2, AsRecord<p2_present_board_data>(record));
  auto board = b.Board(2);
  // The type is set on the board, apart from the record in the Pelto. The same bytes are therefore
  // read one way as type 38 and another way as type 28 below.
  board->SetBoardType(38);
  EXPECT_TRUE(board->IsPowerSupply1OK());
  EXPECT_TRUE(board->IsPowerSupply2OK());
  board->SetBoardType(28);
  EXPECT_FALSE(board->IsPowerSupply1OK());  // fan controller bits clear
  // No record: the decoder sees zeros.
  EXPECT_EQ(b.Board(3)->GetBoardTemperature(), 0);
  EXPECT_EQ(b.Board(3)->GetAlteraVersionString(), "0.0.0.0");
}

TEST(OrvikPelto, SettingsRoundTripThroughAMemoryArchive) {
  MainFrameRecorder frame;
  OrvikBranch source;
  source.AllOnline();
  // A record is 9 header bytes and 2,048 parameter bytes, 2,057 in all. Board and length are
  // big-endian, so 4,000 is stored as 0x0F, 0xA0. The fill always covers the whole parameter area,
  // whatever the length says, so bytes copied beyond it can be detected.
  auto params = [](uint16_t board, uint16_t length, uint8_t fill) {
    std::vector<uint8_t> r(2057, 0);
    r[0] = static_cast<uint8_t>(board >> 8);
    r[1] = static_cast<uint8_t>(board);
    r[5] = 28;
    r[7] = static_cast<uint8_t>(length >> 8);
    r[8] = static_cast<uint8_t>(length);
    for (size_t i = 9; i < r.size(); ++i) r[i] = fill;
    return AsRecord<p2_present_board_parameter_data>(r);
  };
  // The pair reads a board's records from the Pelto that holds its board data.
  for (uint16_t board : {2, 3})
    source.primary.pelto->SetBoardData(board, AsRecord<p2_present_board_data>(BoardRecord(board, 28, 0, 0, 16, 0)));
  source.primary.pelto->SetBoardParamData(2, params(2, 2048, 0x11));
  source.primary.pelto->SetBoardParamData(3, params(3, 2048, 0x22));

  std::vector<uint8_t> bytes;
  {
    corvane::Archive out(bytes);
    EXPECT_EQ(source.peltoPair->Serialize(out), 1);
    // Closed before the vector is measured, so that everything written has reached it.
    out.Close();
  }
  // A count of four bytes and a record for each of the eight boards make 16,460 bytes. Only two
  // boards have parameters, yet all are written.
  ASSERT_EQ(bytes.size(), 4 + 8 * 2057u);
  EXPECT_EQ(bytes[0], 8);  // little-endian count
  EXPECT_EQ(bytes[1], 0);
  // Skips the count and the first record's header. The first record is board 2, which was filled
  // with 0x11.
  EXPECT_EQ(bytes[4 + 9], 0x11);

  // Three records, the third with a length of 4,000: restored, compared and sent.
  std::vector<uint8_t> three{3, 0, 0, 0};
  // The length of 4,000 is larger than the parameter area of 2,048 bytes, so a copy that trusted
  // it would run past the record.
  for (auto r : {params(2, 2048, 0x11), params(4, 16, 0x44), params(5, 4000, 0x55)})
    three.insert(three.end(), r.bytes, r.bytes + sizeof(r.bytes));
  OrvikBranch target;
  target.AllOnline();
  {
    corvane::Archive in(std::span<const uint8_t>(three.data(), three.size()));
    EXPECT_EQ(target.primary.pelto->Serialize(in), 1);
  }
  EXPECT_EQ(target.primary.activeProtocol->SentTypes(),
            (std::vector<uint32_t>{P2Msg::PresentBoardParamData, P2Msg::PresentBoardParamData,
                                   P2Msg::PresentBoardParamData}));
  p2_present_board_data data{};
  // No board data was stored in this Pelto beforehand; restoring alone creates the record.
  // Parameters start at byte 20 of it, so 20 + 2047 is their last byte.
  ASSERT_EQ(target.primary.pelto->GetBoardData(5, &data), 0);
  EXPECT_EQ(data.bytes[20 + 2047], 0x55);  // 2,048 bytes copied, no more
  ASSERT_EQ(target.primary.pelto->GetBoardData(4, &data), 0);
  EXPECT_EQ(data.bytes[20 + 15], 0x44);
  // Board 4 has a length of 16, so the seventeenth byte stays 0 although the record holds 0x44
  // there too.
  EXPECT_EQ(data.bytes[20 + 16], 0);

  // An entry that is not whole, or names a board the frame lacks, is refused
  // before anything is stored or sent, and nothing is reported as a fault.
  auto entry = [&](uint32_t count, std::vector<p2_present_board_parameter_data> records) {
    std::vector<uint8_t> bytes{uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    for (const auto& r : records) bytes.insert(bytes.end(), r.bytes, r.bytes + sizeof(r.bytes));
    return bytes;
  };
  auto withExtra = entry(1, {params(2, 16, 0x11)});
  withExtra.push_back(0);
  struct Refused {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  // Several cases begin with a whole record for board 2 and fail only later, such as the one cut
  // 100 bytes into its second record. They show that the entire entry is checked before its first
  // board is used. The frame has boards 2 to 9, so 10 is one past the end.
  const Refused refused[] = {
      {"two boards announced, one held", entry(2, {params(2, 16, 0x11)}), "it ends after 1 of its 2 boards"},
      {"a record cut short", std::vector<uint8_t>(three.begin(), three.begin() + 4 + 2057 + 100),
       "it ends after 1 of its 3 boards"},
      {"no whole count", {1, 0, 0}, "it ends before its board count"},
      {"bytes after the last record", withExtra, "it holds bytes after its last board"},
      {"the Pelto's own board", entry(2, {params(2, 16, 0x11), params(1, 16, 0x11)}),
       "board 1 is not a board of the frame"},
      {"a board past the last", entry(1, {params(10, 16, 0x11)}), "board 10 is not a board of the frame"},
      {"board 0 with parameters", entry(1, {params(0, 16, 0x11)}), "board 0 is not a board of the frame"},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.what);
    // A new tree for each case, so nothing stored or sent in an earlier one can affect the checks.
    OrvikBranch early;
    early.AllOnline();
    const std::string before = vktest::LogText();
    {
      corvane::Archive in(std::span<const uint8_t>(c.bytes.data(), c.bytes.size()));
      EXPECT_EQ(early.primary.pelto->Serialize(in), 0);
    }
    // Only the text added since `before` is searched, because the log also holds the messages of
    // earlier cases.
    const std::string log = vktest::LogText().substr(before.size());
    EXPECT_EQ(vktest::CountOccurrences(log, std::string("are not restored: ") + c.why + "."), 1u) << log;
    EXPECT_EQ(vktest::CountOccurrences(log, "Exception"), 0u) << log;
    p2_present_board_parameter_data p{};
    // Board 2 is the one that the valid leading records name, so -1 here means that not even those
    // were stored.
    EXPECT_EQ(early.primary.pelto->GetBoardParamData(2, &p), -1);
    EXPECT_TRUE(early.primary.activeProtocol->SentTypes().empty());
  }

  // The zero records a save writes for boards without parameters are passed over.
  OrvikBranch placeholders;
  placeholders.AllOnline();
  // An entirely zero record also names board 0, which is refused above when it has a length of 16.
  // Here the length is 0 as well, so it is skipped and only board 3 is stored and sent.
  const auto saved =
      entry(3, {p2_present_board_parameter_data{}, params(3, 16, 0x33), p2_present_board_parameter_data{}});
  {
    corvane::Archive in(std::span<const uint8_t>(saved.data(), saved.size()));
    EXPECT_EQ(placeholders.primary.pelto->Serialize(in), 1);
  }
  EXPECT_EQ(placeholders.primary.activeProtocol->SentTypes(), std::vector<uint32_t>{P2Msg::PresentBoardParamData});
  p2_present_board_parameter_data p{};
  EXPECT_EQ(placeholders.primary.pelto->GetBoardParamData(0, &p), -1);
  EXPECT_EQ(placeholders.primary.pelto->GetBoardParamData(3, &p), 0);

  // Without a board container nothing is read, not even the count.
  auto lone = std::make_shared<CVkOrvikPelto>();
  corvane::Archive in(std::span<const uint8_t>(three.data(), three.size()));
  EXPECT_EQ(lone->Serialize(in), 0);
  uint8_t first = 0;
  // The next byte read is still 3, the low byte of the count, so the refused call left the archive
  // where it was.
  EXPECT_EQ(in.Read(&first, 1), 1u);
  EXPECT_EQ(first, 3);
}

}  // namespace
