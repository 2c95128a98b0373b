// The I/O boards of a small-scale chassis under their UI object: names from
// the chassis's board records, order, menu, properties and firmware fit.
#include <gtest/gtest.h>

#include "SmallScaleUiTestSupport.h"

namespace {

using namespace sctui;
using namespace sssctest;

// The object belongs to env, so the reference must not outlive it. The type has to be registered
// with this very class, as the cast result is used unchecked.
CVkSSSCSubBoardUIInterface& SubBoardUi(ScUiEnv& env) {
  return *dynamic_cast<CVkSSSCSubBoardUIInterface*>(env.manager.ForType(DeviceType::SSSCSubBoard).Get());
}

// A board-data record: input offset, output offset, input count, output count
// as big-endian words at bytes 6, 8, 10 and 12.
p2_present_board_data BoardData(uint16_t inOffset, uint16_t outOffset, uint16_t inCount, uint16_t outCount) {
  // Bytes that are not set stay zero. The narrowing cast keeps the low byte, so an offset of 16 is
  // stored as 0x00 0x10.
  p2_present_board_data r{};
  r.bytes[6] = uint8_t(inOffset >> 8), r.bytes[7] = uint8_t(inOffset);
  r.bytes[8] = uint8_t(outOffset >> 8), r.bytes[9] = uint8_t(outOffset);
  r.bytes[10] = uint8_t(inCount >> 8), r.bytes[11] = uint8_t(inCount);
  r.bytes[12] = uint8_t(outCount >> 8), r.bytes[13] = uint8_t(outCount);
  return r;
}

// A board-parameter record with the board type at bytes 4 and 5.
p2_present_board_parameter_data Parameters(uint16_t boardType) {
  p2_present_board_parameter_data r{};
  r.bytes[4] = uint8_t(boardType >> 8);
  r.bytes[5] = uint8_t(boardType);
  return r;
}

// Number and type are set before the board joins the chassis. The number counts from 0 and selects
// the chassis record the board reads.
std::shared_ptr<CVkSSSCSubBoard> AddBoard(Chassis& unit, int number, int type) {
  auto board = std::make_shared<CVkSSSCSubBoard>();
  board->SetBoardKey(number);
  board->SetBoardType(type);
  unit.chassis->AddChildDevice(board);
  return board;
}

}  // namespace

TEST(SSSCSubBoardUi, ShowNamesFromTheBoardRecords) {
  ScUiEnv env;
  Chassis unit(13, "10.0.0.5");
  // Ranges are shown from 1: offset 16 with 16 inputs gives 17 to 32, and offset 32 with 8 outputs
  // gives 33 to 40.
  auto melko = BoardData(16, 32, 16, 8);
  unit.pair->GetBoardDataMap().SetData(1, &melko);  // board 0 of type 56 reads record 1
  auto tarvo = BoardData(0, 0, 32, 16);
  unit.pair->GetBoardDataMap().SetData(2, &tarvo);  // board 2 of another type reads record 2
  // Boards 5 and 4 have no record in the map, so their names fall back to the plain text without
  // type or ranges.
  struct Case {
    int number, type;
    const char* name;
  } cases[] = {{0, 56, "I/O Board [Melko] In[17-32] Out[33-40]"},
               {2, 53, "I/O Board [Tarvo 3] In[1-32] Out[1-16]"},
               {5, 53, "I/O Board"},
               {4, 57, "I/O Board"}};
  for (const auto& c : cases) {
    auto board = AddBoard(unit, c.number, c.type);
    EXPECT_EQ(SubBoardUi(env).GetDeviceShowName(board), c.name) << c.number;
  }
  // A board without a chassis has nowhere to look up a record. It keeps the plain name, and its
  // log name is empty.
  auto orphan = std::make_shared<CVkSSSCSubBoard>();
  EXPECT_EQ(SubBoardUi(env).GetDeviceShowName(orphan), "I/O Board");
  EXPECT_EQ(SubBoardUi(env).GetDeviceViewTitle(orphan), "I/O Board");
  EXPECT_EQ(SubBoardUi(env).GetAlarmLogName(orphan), "");
}

TEST(SSSCSubBoardUi, TitlesAndTexts) {
  ScUiEnv env;
  ScUiEnv::SortType(1);
  Chassis unit(9, "10.0.0.5");
  auto board = AddBoard(unit, 0, 53);
  board->SetIPAddress("10.0.0.5");
  auto& ui = SubBoardUi(env);
  // The chassis has no alias yet, so its type name stands in. Once the alias is set below, the
  // title uses that.
  EXPECT_EQ(ui.GetMenuTreeTitle(board), "MenuTree - Tarvo 3 - I/O Board");
  EXPECT_EQ(ui.GetMenuTreeTypeName(board), "Tarvo 3 I/O Board");
  EXPECT_EQ(ui.GetDeviceViewTitle(board), "Tarvo 3 - I/O Board");
  EXPECT_EQ(ui.GetDeviceTypeInfo(board), "Tarvo 3") << "the chassis's show name";
  unit.chassis->SetAlias("Studio");
  EXPECT_EQ(ui.GetMenuTreeTitle(board), "MenuTree - Studio - I/O Board");
  EXPECT_EQ(ui.GetAlarmLogName(board), "Studio");
  EXPECT_EQ(ui.GetAlarmTypeName(board), "_SSSC_Sub_Board");
  EXPECT_EQ(ui.GetDevConnectAlarmMsg(board), "I/O Card connected.");
  // The dots of the address become underscores in the file name.
  EXPECT_EQ(ui.GetFirstSelDevSaveRestoreFileName(board), "Save_10_0_0_5_SSSCSubBoard");
  // The code is passed by pointer and could be changed by the call, so it starts from a value that
  // would reveal a write.
  int code = 7;
  EXPECT_EQ(ui.GetDiscoveryDevAlarmMsg(&code), "");
  EXPECT_EQ(code, 7) << "the code is not written";
  EXPECT_FALSE(ui.IsDeviceBelongToItem(0x10302));
  EXPECT_TRUE(ui.IsDeviceBelongToItem(0x10200));
  EXPECT_EQ(ui.AddDeviceIntoList(board, nullptr), 0);

  // A chassis without a pair: no type name, its alias names it.
  auto bare = std::make_shared<CVkSSSC>();
  bare->SetAlias("Bare");
  auto lone = std::make_shared<CVkSSSCSubBoard>();
  bare->AddChildDevice(lone);
  EXPECT_EQ(ui.GetMenuTreeTypeName(lone), "");
  EXPECT_EQ(ui.GetMenuTreeTitle(lone), "MenuTree - Bare - I/O Board");
  // Type 57 with kind 60 can fit a board, but the decision needs the records of a pair and this
  // chassis has none.
  EXPECT_FALSE(ui.IsMatchedFileType(lone, 57, 60));
}

TEST(SSSCSubBoardUi, OrderIsCaseSensitiveAndReversedWhenDescending) {
  ScUiEnv env;
  Chassis unit(13, "10.0.0.5");
  auto low = BoardData(0, 0, 8, 8);
  // Only board 1 has a record, so board 9 keeps the plain name and the two names differ.
  unit.pair->GetBoardDataMap().SetData(1, &low);
  auto a = AddBoard(unit, 1, 53);  // "I/O Board [Tarvo 3] ..."
  auto b = AddBoard(unit, 9, 53);  // "I/O Board"
  auto& ui = SubBoardUi(env);
  // The plain "I/O Board" is the beginning of the longer name and therefore sorts before it.
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 1, 0), 1);
  EXPECT_EQ(ui.CompareTreeDevItem(b, a, 0, 1, 0), -1);
  EXPECT_EQ(ui.CompareTreeDevItem(a, b, 0, 1, 1), -1);
  auto controller = std::make_shared<vktest::FakeDevice>("{SC}", DeviceType::SCinSSSC);
  EXPECT_EQ(ui.CompareTreeDevItem(a, controller, 0, 1, 0), -1) << "a controller goes after the boards";
  EXPECT_EQ(ui.CompareTreeDevItem(a, controller, 0, 1, 1), 1);
  // 255 stands for "not comparable": the chassis is neither a board nor a controller, and a null
  // device has no name to compare.
  EXPECT_EQ(ui.CompareTreeDevItem(a, unit.chassis, 0, 1, 0), 255);
  EXPECT_EQ(ui.CompareTreeDevItem(nullptr, a, 0, 1, 0), 255);
}

TEST(SSSCSubBoardUi, FirmwareFit) {
  // The first two rows fit: class 13, kind 60, and types 56 and 57 accepting each other's image.
  // Each later row changes one value of the first: the kind, the class, the board's parameter
  // type, then the image type.
  struct Case {
    int entityClass;
    int parameterType;
    int imageType, imageKind;
    bool fits;
  } cases[] = {{13, 56, 57, 60, true}, {13, 57, 56, 60, true},  {13, 56, 57, 61, false},
               {9, 56, 57, 60, false}, {13, 53, 57, 60, false}, {13, 56, 54, 60, false}};
  for (const auto& c : cases) {
    ScUiEnv env;
    Chassis unit(static_cast<uint32_t>(c.entityClass), "10.0.0.5");
    auto parameters = Parameters(static_cast<uint16_t>(c.parameterType));
    unit.pair->GetBoardParameterMap().SetData(3, &parameters);  // board 2 reads record 3
    // The board's own type is 56 in every row, yet the row with 53 in the record is refused. The
    // type in the parameter record decides, not the one set here.
    auto board = AddBoard(unit, 2, 56);
    EXPECT_EQ(SubBoardUi(env).IsMatchedFileType(board, c.imageType, c.imageKind), c.fits)
        << c.entityClass << " " << c.parameterType << " " << c.imageType << "/" << c.imageKind;
  }
}

TEST(SSSCSubBoardUi, MenuAndProperties) {
  ScUiEnv env;
  Chassis unit(13, "10.0.0.5");
  auto data = BoardData(16, 32, 16, 8);
  unit.pair->GetBoardDataMap().SetData(1, &data);
  auto board = AddBoard(unit, 0, 56);
  // Two menus are used because the inactive case is about commands not being touched, which a menu
  // already changed could not show.
  Menu active, inactive;
  board->SetActive(true);
  SubBoardUi(env).ResetTreeMenuItem(board, &active);
  EXPECT_EQ(active.enabled, (std::set<uint32_t>{ID_BOARD_REVERT_DOWNLOAD, ID_BOARD_REVERT_LAST_UPDATE}));
  EXPECT_EQ(active.greyed,
            (std::set<uint32_t>{ID_BOARD_DELETE, ID_BOARD_RESTORE, ID_BOARD_SAVE, ID_BOARD_SAVE_AUTO_RESTORE}));
  board->SetActive(false);
  SubBoardUi(env).ResetTreeMenuItem(board, &inactive);
  EXPECT_TRUE(inactive.enabled.empty()) << "the revert commands keep the tree's state";

  // The group title takes the board's alias, while the Type row below still comes from the board
  // type.
  board->SetAlias("Slot A");
  VK_DEV_PROPERTY_GROUP_ARRAY groups;
  VK_DEV_PROPERTY_ITEM* ipItem = nullptr;
  ASSERT_TRUE(SubBoardUi(env).GetDevPropertyItems(board, groups, ipItem));
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->title, "Slot A Properties");
  ASSERT_EQ(groups[0]->items.size(), 2u);
  EXPECT_EQ(groups[0]->items[0]->name, "Type");
  EXPECT_EQ(groups[0]->items[0]->value, "Melko I/O Board");
  EXPECT_EQ(groups[0]->items[1]->name, "I/O Range");
  EXPECT_EQ(groups[0]->items[1]->value, board->GetOffsetInfo());
  EXPECT_EQ(groups[0]->items[1]->readOnly, 1);
  // The pointer stays null even though the call succeeds, so a caller has to check it before use.
  EXPECT_EQ(ipItem, nullptr) << "a board has no address item";
  // The change is accepted without an effect being checked; a board offers no editable name among
  // its two properties.
  EXPECT_TRUE(SubBoardUi(env).DevPropChangeUIHandle(board, "Name", 0, board, "x"));
}
