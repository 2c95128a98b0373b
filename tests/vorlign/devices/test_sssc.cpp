// The small-scale chassis and its I/O boards: the answers without a pair,
// the boards the active controller's sub information builds, the board
// texts from the pair's board records, GUID lookups and the way a board's
// messages take.
#include <gtest/gtest.h>

#include "SystemControllerTestSupport.h"
#include "TestSupport.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"

using namespace sctest;

namespace {

// A chassis holding a pair of the class with an active primary controller at 10.0.0.21.
struct Chassis {
  // The chassis is built first and gets the pair as a child in the constructor. Tests look boards
  // up on the chassis and deliver messages through `unit`.
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  UnitPair unit;
  // The chassis address ends in .20 and the controller's in .21, so a board that reports .20 must
  // have taken it from the chassis.
  explicit Chassis(uint32_t entityClass) : unit(entityClass) {
    chassis->SetIPAddress("10.0.0.20");
    chassis->AddChildDevice(unit.pair);
  }
  // Puts a board under the chassis without any sub info, so a test can choose key and type freely.
  // Both are set before the board is added.
  std::shared_ptr<CVkSSSCSubBoard> AddBoard(int key, int type) {
    auto board = std::make_shared<CVkSSSCSubBoard>();
    board->SetBoardKey(key);
    board->SetBoardType(type);
    chassis->AddChildDevice(board);
    return board;
  }
  // A board data record: input and output offsets and counts, FPGA version bytes.
  void PutBoardData(uint16_t key, uint16_t in0, uint16_t out0, uint16_t inN, uint16_t outN, uint8_t fpgaHigh = 0,
                    uint8_t fpgaLow = 0) {
    // The record starts zeroed and the same key is written into its first two bytes and used as
    // the map key. Offsets are zero-based here; the texts made from them start at one.
    p2_present_board_data record{};
    platform::PutBE16(record.bytes + 0, key);
    platform::PutBE16(record.bytes + 6, in0);
    platform::PutBE16(record.bytes + 8, out0);
    platform::PutBE16(record.bytes + 10, inN);
    platform::PutBE16(record.bytes + 12, outN);
    record.bytes[278] = fpgaHigh;
    record.bytes[279] = fpgaLow;
    unit.pair->GetBoardDataMap().SetData(key, &record);
  }
};

// Takes the ready sub info payload and overwrites its first six bytes: the board id as a
// big-endian u16 at 0, the board type as a big-endian u32 at 2.
PeerBytes OneBoardSubInfo(uint16_t boardId, uint32_t boardType) {
  PeerBytes info = SubInfo("SSSC");
  platform::PutBE16(info.data(), boardId);
  platform::PutBE32(info.data() + 2, boardType);
  return info;
}

}  // namespace

TEST(VkSSSC, WithoutAPairEverythingAnswersEmpty) {
  auto chassis = std::make_shared<CVkSSSC>();
  EXPECT_EQ(chassis->GetDeviceType(), DeviceType::SSSC);
  EXPECT_EQ(chassis->GetAlias(), "");
  EXPECT_EQ(chassis->CheckActive(), 0);
  EXPECT_EQ(chassis->CheckActiveBySync(), 0);
  EXPECT_EQ(chassis->IsConnectionValid(), 1);
  EXPECT_EQ(chassis->GetBDXType(), "SSSC_1.0.0");
  EXPECT_EQ(chassis->GetGUID(), "");
  EXPECT_EQ(chassis->GetSerialNumber(), "");
  EXPECT_EQ(chassis->GetOffsetInfo(), "N/A");
  EXPECT_EQ(chassis->GetSCEntityType(), 0);
  EXPECT_EQ(chassis->GetSCEntitySubtype(), 0);
  EXPECT_EQ(chassis->GetMaxInputs(), 0);
  EXPECT_EQ(chassis->GetMaxOutputs(), 0);
  EXPECT_EQ(chassis->GetBoardCount(), 0);
  EXPECT_EQ(chassis->CountSubBoards(), 0);
  EXPECT_EQ(chassis->GetFirstSubBoard(), nullptr);
  EXPECT_EQ(chassis->GetControllerCPLDVersionString(), "");
  p2_present_board_data data{};
  EXPECT_FALSE(chassis->GetBoardData(&data, 1));
  // The buffer stays uninitialised because both calls have to refuse, so just the return value is
  // checked.
  uint8_t cpld[CVkSSSC::kCPLDVersionSize];
  EXPECT_FALSE(chassis->GetCPLDVersionString(cpld));
  EXPECT_FALSE(chassis->GetCPLDVersionString(nullptr));
  std::string version;
  EXPECT_FALSE(chassis->GetVersionInfo(version, 3));
  // The old entry shows that GetIPArray empties the caller's vector even when it has nothing to
  // put in it.
  std::vector<std::string> addresses{"stale"};
  chassis->GetIPArray(addresses);
  EXPECT_TRUE(addresses.empty());

  auto board = std::make_shared<CVkSSSCSubBoard>();
  EXPECT_EQ(board->GetBoardKey(), -1);
  EXPECT_EQ(board->GetBoardType(), 0);
  EXPECT_EQ(board->GetGUID(), "");
  EXPECT_EQ(board->GetOffsetInfo(), "N/A");
  EXPECT_EQ(board->GetFPGAVersionString(), "N/A");
  EXPECT_LT(board->SendP2TCPMessage(P2Message::Create(P2Msg::RequestPing, 0)), 0);
  // A parent alone is not enough: the chassis has no pair, so offsets and sending give the same
  // answers as for the loose board above.
  chassis->AddChildDevice(board);
  EXPECT_EQ(board->GetOffsetInfo(), "N/A");
  EXPECT_LT(board->SendP2TCPMessage(P2Message::Create(P2Msg::RequestPing, 0)), 0);
}

TEST(VkSSSC, AnswersThroughItsPair) {
  Chassis c(13);
  P2EntityRecord record{};
  // The record is read, changed and set again so its other fields survive. Big-endian u16 values
  // at 78, 80 and 86 come back as the maximum inputs, the maximum outputs and the board count.
  c.unit.primary.controller->GetEntityRecord(record);
  platform::PutBE16(record.data() + 78, 64);
  platform::PutBE16(record.data() + 80, 32);
  platform::PutBE16(record.data() + 86, 2);
  c.unit.primary.controller->SetEntityRecord(record.data(), record.size());
  EXPECT_EQ(c.chassis->GetSCEntityType(), 13);
  EXPECT_EQ(c.chassis->GetSCEntitySubtype(), 1);
  EXPECT_EQ(c.chassis->GetMaxInputs(), 64);
  EXPECT_EQ(c.chassis->GetMaxOutputs(), 32);
  EXPECT_EQ(c.chassis->GetBoardCount(), 2);
  EXPECT_EQ(c.chassis->GetSerialNumber(), "SC-P");
  EXPECT_EQ(c.chassis->GetGUID(), c.unit.pair->GetBaseIP());
  const std::string alias = c.chassis->GetAlias();
  EXPECT_FALSE(alias.empty()) << "the model name of the pair's entity";
  // The qualified call picks the CVkDevice version of GetAlias, which shows that the base device
  // holds the model name as well.
  EXPECT_EQ(c.chassis->CVkDevice::GetAlias(), alias);
  std::vector<std::string> addresses;
  c.chassis->GetIPArray(addresses);
  EXPECT_EQ(addresses.size(), 1u);
  EXPECT_EQ(CVkSSSC::GetControllerModelText(1), "Pelto");
  EXPECT_EQ(CVkSSSC::GetControllerModelText(2), "Tarvo 3");
  EXPECT_EQ(CVkSSSC::GetControllerModelText(13), "Melko 3");
  // Class 4 has no chassis model text and gives an empty string, not a placeholder.
  EXPECT_EQ(CVkSSSC::GetControllerModelText(4), "");
}

TEST(VkSSSC, TwoBoardChassisBuildsItsBoardsOnce) {
  Chassis c(13);
  // The second round delivers the same sub info again. The count has to stay at 2; a rebuild that
  // just appended would give 4.
  for (int round = 0; round < 2; ++round) {
    c.unit.Deliver(SCMsg::PresentSubInfo, SubInfo("MELKO"));
    ASSERT_EQ(c.chassis->CountSubBoards(), 2) << round;
    for (int i = 0; i < 2; ++i) {
      auto board = c.chassis->GetSubBoard(i);
      EXPECT_EQ(board->GetBoardType(), 56 + i);
      // The key is the type in the high byte and board number 1 in the low byte: type 56 gives
      // 0x3801, type 57 gives 0x3901.
      EXPECT_EQ(board->GetBoardKey(), ((56 + i) << 8) | 1);
      EXPECT_EQ(board->GetIPAddress(), "10.0.0.20");
      EXPECT_EQ(board->GetSerialNumber(), "SC-P");
      // In this class the sub info creates the boards inactive, unlike the one-board chassis
      // below, whose board is active at once.
      EXPECT_FALSE(board->IsActive());
    }
  }
  EXPECT_EQ(c.chassis->FindSubBoard(0x3901), c.chassis->GetSubBoard(1));
  EXPECT_EQ(c.unit.pair->FindChassisSubBoard(0x3801), c.chassis->GetSubBoard(0));
  EXPECT_EQ(c.unit.pair->FindChassisSubBoard(0x3802), nullptr);
}

TEST(VkSSSC, OneBoardChassisLeavesAnOnlineBoardAlone) {
  Chassis c(9);
  // The upper half 0xABCD of the type word must be ignored: what is left, 0x001E, is type 30.
  c.unit.Deliver(SCMsg::PresentSubInfo, OneBoardSubInfo(5, 0xABCD001E));
  ASSERT_EQ(c.chassis->CountSubBoards(), 1);
  auto board = c.chassis->GetFirstSubBoard();
  EXPECT_EQ(board->GetBoardKey(), 5);
  EXPECT_EQ(board->GetBoardType(), 30);
  EXPECT_TRUE(board->IsActive());

  // While the board is active, a sub info naming id 6 and type 31 changes neither its key nor its
  // type.
  c.unit.Deliver(SCMsg::PresentSubInfo, OneBoardSubInfo(6, 31));
  EXPECT_EQ(board->GetBoardKey(), 5);
  EXPECT_EQ(board->GetBoardType(), 30);

  // Once inactive, the same board object is reused: the count stays 1, and the pointer taken
  // earlier now shows key 6 and is active again.
  board->SetActive(false);
  c.unit.Deliver(SCMsg::PresentSubInfo, OneBoardSubInfo(6, 31));
  ASSERT_EQ(c.chassis->CountSubBoards(), 1);
  EXPECT_EQ(board->GetBoardKey(), 6);
  EXPECT_TRUE(board->IsActive());

  // A plain system controller builds nothing.
  Chassis plain(4);
  plain.unit.pair->BuildChassisBoards(plain.unit.primary.controller);
  EXPECT_EQ(plain.chassis->CountSubBoards(), 0);
}

TEST(VkSSSC, CardChangeReachesItsBoard) {
  vktest::MainFrameRecorder mainFrame;
  Chassis c(13);
  c.unit.Deliver(SCMsg::PresentSubInfo, SubInfo("MELKO"));
  ASSERT_NE(c.unit.pair->GetConfiguration(), nullptr);
  auto board = c.chassis->FindSubBoard(0x3801);
  ASSERT_NE(board, nullptr);
  // Boards built from sub info start inactive, so both flags are raised first; otherwise the
  // checks for false below would prove nothing.
  board->SetActive(true);
  board->SetDiscovered(true);
  // Board 1 of subtype 56 taken out.
  c.unit.Deliver(SCMsg::StatChangeNotify, Words({(1u << 16) | 56, 0, P2StatChange::CardChange}));
  // The first word holds board number 1 in its high half and subtype 56 in its low half, which
  // together name key (56 << 8) | 1 = 0x3801.
  EXPECT_FALSE(board->IsActive());
  EXPECT_FALSE(board->IsDiscovered());
  ASSERT_TRUE(mainFrame.WaitFor(vkmsg::UM_DEVICE_DISCONNECT));
  EXPECT_EQ(mainFrame.Posted_().back().device, board);
}

TEST(VkSSSCSubBoard, OffsetAndFpgaTexts) {
  struct Case {
    int type;
    const char* offsets;
  };
  // A range runs from offset + 1 to offset + count. Input offset 16 with count 8 gives 17 to 24,
  // output offset 32 with count 16 gives 33 to 48. Types 32 and 33 ignore the counts and span 64:
  // 16 + 64 = 80 and 32 + 64 = 96.
  const Case cases[] = {
      {28, "17 to 24"},
      {44, "17 to 24"},
      {29, "33 to 48"},
      {45, "33 to 48"},
      {40, "17 to 24 / 33 to 48"},
      {53, "17 to 24 / 33 to 48"},
      {32, "17 to 80"},
      {33, "33 to 96"},
      {99, "N/A"},
  };
  for (const Case& k : cases) {
    // A fresh chassis for each type keeps the board and record of the case before out of the
    // lookup.
    Chassis c(9);
    auto board = c.AddBoard(7, k.type);
    c.PutBoardData(7, 16, 32, 8, 16);
    EXPECT_EQ(board->GetOffsetInfo(), k.offsets) << k.type;
  }
  // Types 56 and 57 read the record under the next key.
  Chassis c(13);
  auto board = c.AddBoard(0x3801, 56);
  c.PutBoardData(0x3801, 0, 0, 1, 1, 0x01, 0x07);
  // The record under the board's own key does not supply offsets, so the text stays N/A until
  // 0x3802 has one.
  EXPECT_EQ(board->GetOffsetInfo(), "N/A");
  c.PutBoardData(0x3802, 100, 200, 10, 20);
  EXPECT_EQ(board->GetOffsetInfo(), "101 to 110 / 201 to 220");
  EXPECT_EQ(c.chassis->GetOffsetInfo(), "101 to 110 / 201 to 220");
  // The FPGA version does come from the board's own key 0x3801. The bytes 0x01 and 0x07 give "7",
  // the low byte in decimal.
  EXPECT_EQ(board->GetFPGAVersionString(), "7");
  auto second = c.AddBoard(0x3901, 57);
  EXPECT_EQ(second->GetFPGAVersionString(), "N/A");
  // No record gives N/A, while a record with both version bytes zero gives an empty text. A
  // nonzero high byte is enough for a text: 0x02 and 0x00 give "0".
  c.PutBoardData(0x3901, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(second->GetFPGAVersionString(), "");
  c.PutBoardData(0x3901, 0, 0, 0, 0, 0x02, 0x00);
  EXPECT_EQ(second->GetFPGAVersionString(), "0");
}

TEST(VkSSSC, GuidLookupsAndBoardMessages) {
  Chassis c(13);
  auto board = c.AddBoard(0x3801, 56);
  const std::string base = c.chassis->GetGUID();
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(c.unit.pair->GetGUID(), base + "_HA");
  // The suffix is the board key in decimal: 0x3801 is 14337.
  EXPECT_EQ(board->GetGUID(), base + "_14337");
  EXPECT_EQ(board->GetBDXType(), "SSSC_IOBoard_1.0.0");

  EXPECT_EQ(c.chassis->FindChildByGUID(base), nullptr) << "no underscore";
  EXPECT_EQ(c.chassis->FindChildByGUID(base + "_14337"), board);
  EXPECT_EQ(c.chassis->FindChildByGUID(base + "_14338"), nullptr);
  // Three parts: the pair is found by the first two, the controller by the pair.
  const std::string controllerGuid = c.unit.primary.controller->GetGUID();
  EXPECT_EQ(controllerGuid, base + "_HA_0");
  EXPECT_EQ(c.chassis->FindChildByGUID(controllerGuid), c.unit.primary.controller);
  // The first two parts do find the pair, but no controller in it matches the last part, so the
  // result is null and not the pair.
  EXPECT_EQ(c.chassis->FindChildByGUID(base + "_HA_7"), nullptr);

  // A board speaks through the pair's active controller.
  EXPECT_GE(board->SendP2TCPMessage(P2Message::Create(P2Msg::RequestBoardData, 0)), 0);
  // The message leaves through the controller's recorded protocol once and with its type
  // unchanged.
  EXPECT_EQ(c.unit.Sent(), std::vector<uint32_t>{P2Msg::RequestBoardData});
}
