// Undo and redo of change items against the real models of configuration
// versions 1 and 2, each through the model operation of its class with that
// operation's own success convention.
#include <gtest/gtest.h>

#include "OnlineUpdateTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/OnlineUpdateReentryItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

using namespace outest;

namespace {

// Gives the level 32 inputs and outputs, so a test can tell attributes that survive an operation
// from ones that come back as zero.
p2_com_level_data LevelRecord(uint16_t id, uint16_t number, const char* nick, const char* name) {
  auto r = Record<p2_com_level_data>(id);
  r.levelNumber = number;
  Put(r.nickName, nick);
  Put(r.name, name);
  r.numInputs = 32;
  r.numOutputs = 32;
  return r;
}

}  // namespace

TEST(OnlineUpdateUndo, LongNameUndoneToAShorterOneLeavesNoneOfItsCharacters) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ModelPair p(version);
    // The name has 31 characters, so one zero byte is left in the 32-byte field.
    auto stored = LevelRecord(2, 2, "VID", "A very long level name of 32 ch");
    ASSERT_EQ(p.Model().Config_Set_LevelData(&stored), 0);

    COnlineUpdateLevItem item;
    item.InitUpdateItem(&stored);
    item.oldValues.name = "Short";
    // Flag 1 marks the name as changed. The undo writes back flagged attributes only, which is why
    // numInputs must still be 32 afterwards.
    item.changed[1] = 1;
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    p2_com_level_data now{};
    ASSERT_EQ(p.Model().Config_Get_Level_ByID(2, &now), 1);
    // Compares the whole field and not a C string. Writing "Short" and its terminator over the
    // first six bytes would leave " long level name of 32 ch" behind them, and a string comparison
    // would stop before seeing it.
    Bytes expected(32, 0);
    std::memcpy(expected.data(), "Short", 5);
    EXPECT_EQ(Bytes(now.name, now.name + 32), expected);
    // The unary plus yields a temporary int, so the assertion binds no reference to the record's
    // field and prints a number on failure.
    EXPECT_EQ(+now.numInputs, 32) << "unchanged attributes stay";

    // The redo writes newValues, which InitUpdateItem filled from the stored record, so the long
    // name returns.
    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    ASSERT_EQ(p.Model().Config_Get_Level_ByID(2, &now), 1);
    EXPECT_EQ(std::string(now.name, 31), "A very long level name of 32 ch");
  }
}

TEST(OnlineUpdateUndo, AddedDestinationUndoneAndRedoneHasAllOutputsNumberZeroAndZeroTail) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ModelPair p(version);
    auto stored = Record<p2_com_destination_data>(7);
    stored.number = 70;
    Put(stored.name, "Monitor seven");
    Put(stored.nickName, "MON7");
    Put(stored.engName, "MON-7");
    // Gives each of the 17 levels its own output, 100 for index 0 up to 116 for index 16, so a
    // lost or shifted entry shows in the byte comparison.
    for (size_t l = 0; l < 17; ++l) stored.output[l] = static_cast<uint16_t>(100 + l);
    stored.reentryMark = 1;
    ASSERT_EQ(p.Model().Config_Set_DestData(&stored), 1);

    COnlineUpdateDesItem item;
    item.InitAddItem(&stored);
    // Undoing an addition deletes the record by its id. The lookup below then answers 0, and a
    // second undo fails because the id is gone.
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    p2_com_destination_data now{};
    EXPECT_EQ(p.Model().Config_GetDestData_ById(7, &now), 0);
    EXPECT_FALSE(item.UndoUpdate(p.Pair())) << "nothing left to delete";

    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    ASSERT_EQ(p.Model().Config_GetDestData_ById(7, &now), 1);
    // The redo rebuilds the destination from the item's values. Number 70 and reentry mark 1 come
    // back as 0, while names and outputs must match. Comparing all bytes also requires the rest of
    // the record to be zero.
    auto expected = stored;
    expected.number = 0;
    expected.reentryMark = 0;
    EXPECT_EQ(BytesOf(now), BytesOf(expected));
  }
}

// The model no longer refuses a level number 0 (files and imports may hold
// one), so the second version keeps a rebuilt level as the first does.
TEST(OnlineUpdateUndo, RebuiltLevelIsKeptWithLevelNumberZeroByBothVersions) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ModelPair p(version);
    // A second level that no item touches. The last check of the loop finds it still stored after
    // level 3 was added, deleted and added again.
    auto other = LevelRecord(1, 1, "OTHER", "Other level");
    ASSERT_EQ(p.Model().Config_Set_LevelData(&other), 0);
    // This record is never stored directly. Level 3 enters the model only through the items built
    // from it.
    auto level = LevelRecord(3, 3, "AUD", "Audio");
    level.numInputs = 8;

    COnlineUpdateLevItem deleted;
    deleted.InitDeleteItem(&level);
    COnlineUpdateLevItem added;
    added.InitAddItem(&level);
    p.Model().SetModified(0);
    // Undoing a deletion adds the level again, although the model never held it in this test.
    EXPECT_TRUE(deleted.UndoUpdate(p.Pair()));
    p2_com_level_data now{};
    EXPECT_EQ(p.Model().Config_Get_Level_ByID(3, &now), 1);
    // Inputs and outputs stay zero here, although the item was built from a record with 8 and 32.
    auto expected = Record<p2_com_level_data>(3);
    Put(expected.nickName, "AUD");
    Put(expected.name, "Audio");
    EXPECT_EQ(BytesOf(now), BytesOf(expected)) << "id, nickname and name only; level number 0";
    // Deletes level 3 again, so that the redo of the addition below starts from a model without
    // it.
    ASSERT_TRUE(deleted.RedoUpdate(p.Pair()));
    EXPECT_TRUE(added.RedoUpdate(p.Pair()));
    EXPECT_EQ(p.Model().Config_Get_Level_ByID(3, &now), 1);
    EXPECT_EQ(+now.levelNumber, 0);
    // Unlike the undone deletion, the redone addition carries the input count: 8 comes back
    // instead of 0.
    EXPECT_EQ(+now.numInputs, 8);
    EXPECT_EQ(+now.extra50, 0);
    EXPECT_EQ(+now.compCount, 0);
    EXPECT_EQ(p.Model().Config_Get_Level_ByID(1, &now), 1);
  }
}

TEST(OnlineUpdateUndo, CategoryNameOverEightCharactersIsCutInPayloadModelAndItem) {
  ModelPair p(2);
  COnlineUpdateCatItem item;
  item.SetOperation(ONLINE_UPDATE_ADDED);
  item.id = 3;
  // The name has 13 characters. The first eight fill the model's field completely, so there is no
  // terminator and the checks compare eight raw bytes.
  item.newValues.name = "CAMERAS-NORTH";
  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  p2_category_data now{};
  ASSERT_EQ(p.Model().Config_Get_CategoryData_ByID(3, &now), 1);
  EXPECT_EQ(Bytes(now.name, now.name + 8), Text("CAMERAS-"));
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  EXPECT_EQ(item.newValues.name, "CAMERAS-");
  // The payload is ten bytes long: the id big-endian at 0, then the eight name bytes from 2.
  EXPECT_EQ(p.Sent().at(0).second, Payload(10, {{0, {0x00, 0x03}}, {2, Text("CAMERAS-")}}));
}

TEST(OnlineUpdateUndo, UpdatedItemsOfEntitiesThatLeftTheModelAnswerZero) {
  ModelPair p(2);
  COnlineUpdateReentryItem reentry;
  reentry.SetOperation(ONLINE_UPDATE_UPDATED);
  reentry.id = 9;
  reentry.changed[0] = 1;
  COnlineUpdateSrcItem source;
  source.SetOperation(ONLINE_UPDATE_UPDATED);
  source.id = 9;
  source.changed[4] = 1;
  // Neither id 9 was stored, so there is no record to apply the flagged attribute to, and both
  // directions must fail for both classes.
  for (COnlineUpdateItem* item : std::initializer_list<COnlineUpdateItem*>{&reentry, &source}) {
    EXPECT_FALSE(item->UndoUpdate(p.Pair()));
    EXPECT_FALSE(item->RedoUpdate(p.Pair()));
  }
  // A failed undo or redo must not mark the configuration as modified.
  EXPECT_EQ(p.Model().IsModified(), 0);
}

// Each class through its own store convention: 0 for levels, components
// and tielines, 1 for the others; a refused store answers 0.
TEST(OnlineUpdateUndo, EachClassStoresAndDeletesThroughItsModelOperations) {
  ModelPair p(2);
  CSCCommonCfg& m = p.Model();
  // The component and both ends of the tieline below refer to level 1, so it is stored before
  // them.
  auto lev = LevelRecord(1, 1, "VID", "Video");
  ASSERT_EQ(m.Config_Set_LevelData(&lev), 0);

  auto comp = Record<p2_com_component_data>(4);
  Put(comp.nickName, "FR4");
  Put(comp.name, "Frame 4");
  comp.levelId = 1;
  comp.strobe = 2;
  comp.net.address[1] = 10;
  COnlineUpdateCompItem compItem;
  compItem.InitAddItem(&comp);
  ASSERT_TRUE(compItem.RedoUpdate(p.Pair()));
  p2_com_component_data compNow{};
  ASSERT_EQ(m.Config_Get_Component_ByID(4, &compNow), 1);
  EXPECT_EQ(BytesOf(compNow), BytesOf(comp));
  compItem.newValues.strobe = 0;  // refused: strobe 1 to 62
  // The same item now acts as an update with one flagged attribute. Its other values stay as
  // InitAddItem took them.
  compItem.SetOperation(ONLINE_UPDATE_UPDATED);
  compItem.changed[COMP_ATTR_STROBE] = 1;
  EXPECT_FALSE(compItem.RedoUpdate(p.Pair()));
  // A refused store leaves the earlier record in place, so the strobe is still 2.
  ASSERT_EQ(m.Config_Get_Component_ByID(4, &compNow), 1);
  EXPECT_EQ(+compNow.strobe, 2);
  // Strobe 9 lies within the accepted range, so the undo succeeds even though the redo before it
  // was refused.
  compItem.oldValues.strobe = 9;
  ASSERT_TRUE(compItem.UndoUpdate(p.Pair()));
  ASSERT_EQ(m.Config_Get_Component_ByID(4, &compNow), 1);
  EXPECT_EQ(+compNow.strobe, 9);

  auto tie = Record<p2_tieline_data>(2);
  Put(tie.name, "Tie two");
  Put(tie.nickName, "T2");
  Put(tie.engName, "TIE2");
  tie.destLevel = 1;
  tie.outputNumber = 3;
  tie.srcLevel = 1;
  tie.inputNumber = 4;
  COnlineUpdateTielineItem tieItem;
  tieItem.InitAddItem(&tie);
  ASSERT_TRUE(tieItem.RedoUpdate(p.Pair()));
  p2_tieline_data tieNow{};
  ASSERT_EQ(m.Config_Get_TielineData_ByID(2, &tieNow), 1);
  EXPECT_EQ(BytesOf(tieNow), BytesOf(tie));
  ASSERT_TRUE(tieItem.UndoUpdate(p.Pair()));
  EXPECT_EQ(m.Config_Get_TielineData_ByID(2, &tieNow), 0);

  auto re = Record<p2_com_reentry_data>(30);
  Put(re.name, "Reentry 30");
  Put(re.engName, "RE30");
  re.srcId = 300;
  re.srcNumber = 5;
  re.destId = 310;
  re.destNumber = 6;
  ASSERT_EQ(m.Config_Set_ReentryData(&re), 1);
  COnlineUpdateReentryItem reItem;
  reItem.InitUpdateItem(&re);
  // Flag 3 stands for the source number. The undo changes 5 to 4 in the stored record and leaves
  // ids 300 and 310 alone.
  reItem.changed[3] = 1;
  reItem.oldValues.srcNumber = 4;
  ASSERT_TRUE(reItem.UndoUpdate(p.Pair()));
  p2_com_reentry_data reNow{};
  ASSERT_EQ(m.Config_GetReentryData_ByID(30, &reNow), 1);
  auto expected = re;
  expected.srcNumber = 4;
  EXPECT_EQ(BytesOf(reNow), BytesOf(expected)) << "the ids the item does not carry stay";
  // A rebuilt reentry carries no source or destination id, which the model
  // refuses: the redo of an Added reentry answers 0.
  reItem.SetOperation(ONLINE_UPDATE_ADDED);
  // With the operation now Added, the undo deletes the reentry, which leaves the redo nothing but
  // the item's own values to build from.
  ASSERT_TRUE(reItem.UndoUpdate(p.Pair()));
  EXPECT_EQ(m.Config_GetReentryData_ByID(30, &reNow), 0);
  EXPECT_FALSE(reItem.RedoUpdate(p.Pair()));
  EXPECT_EQ(m.Config_GetReentryData_ByID(30, &reNow), 0);

  auto src = Record<p2_com_source_data>(5);
  Put(src.name, "Camera 5");
  Put(src.engName, "CAM5");
  src.input[2] = 12;
  COnlineUpdateSrcItem srcItem;
  srcItem.InitAddItem(&src);
  ASSERT_TRUE(srcItem.RedoUpdate(p.Pair()));
  srcItem.SetOperation(ONLINE_UPDATE_UPDATED);
  // Flags for the levels start at 4, so level index 2 has flag 6. The undo puts 11 in place of 12
  // there, and the neighbouring index 3 stays 0.
  srcItem.changed[4 + 2] = 1;
  srcItem.oldValues.levels[2] = 11;
  ASSERT_TRUE(srcItem.UndoUpdate(p.Pair()));
  p2_com_source_data srcNow{};
  ASSERT_EQ(m.Config_GetSrcData_ById(5, &srcNow), 1);
  EXPECT_EQ(+srcNow.input[2], 11);
  EXPECT_EQ(+srcNow.input[3], 0);
  auto clash = src;
  clash.id = 6;  // same name as source 5: refused
  COnlineUpdateSrcItem clashItem;
  clashItem.InitAddItem(&clash);
  EXPECT_FALSE(clashItem.RedoUpdate(p.Pair()));
}
