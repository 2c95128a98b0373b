// Undo and redo of small-scale change items against real Tarvo (entity
// class 9) and Melko (13) models.
#include <gtest/gtest.h>

#include "SSSCTestSupport.h"
#include "corvane/model/CfgFieldText.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvgItem.h"

using namespace outest;
using corvane::cfgtext::Field;

namespace {

// Builds a level whose number equals its id, with fixed counts (32 inputs, 16 outputs) and a
// description derived from the nickname: "VID" gives "desc VID". A test can therefore tell which
// fields an undo or redo has touched.
p2_com_level_data SSSCLevelRecord(uint16_t id, const std::string& nick, const std::string& name) {
  auto r = Record<p2_com_level_data>(id);
  r.levelNumber = id;
  Put(r.nickName, nick);
  Put(r.name, name);
  r.numInputs = 32;
  r.numOutputs = 16;
  Put(r.description, "desc " + nick);
  return r;
}

// The parameter is the entity class that each test hands to its own SmallPair. The fixture holds
// no state, so nothing carries over from one test or model to the next.
class SSSCUndo : public testing::TestWithParam<uint32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothModels, SSSCUndo, testing::Values(9u, 13u));

TEST_P(SSSCUndo, UpdatedLevelUndoesToExactlyTheOldNameAndRedoesOnlyItsFlags) {
  SmallPair p(GetParam());
  auto stored = SSSCLevelRecord(1, "VID", "A much longer current name");
  ASSERT_EQ(p.Model().Config_Set_LevelData(&stored), 0);

  CSSSCOnlineUpdateLevItem item;
  item.InitUpdateItem(&stored);
  // The flags pick the fields that undo and redo write: index 1 goes with the name, index 0 with
  // the nickname. Only the flagged field needs values in oldValues and newValues.
  item.changed[1] = 1;
  item.oldValues.name = "Short";
  item.newValues.name = "A much longer current name";
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_com_level_data now{};
  ASSERT_EQ(p.Model().Config_Get_Level_ByID(1, &now), 1);
  EXPECT_EQ(Field(now.name), "Short");
  // "Short" fills indexes 0 to 4. Index 5 held the "h" of "much" before, so a copy of the five
  // letters alone would leave it there.
  EXPECT_EQ(now.name[5], 0) << "the field was cleared first";

  // Elsewhere the record changes meanwhile: redo touches the name only.
  now.numInputs = 99;
  Put(now.description, "changed meanwhile");
  // The model now differs from the record the item was made with. A redo that stored that whole
  // record would bring back 32 inputs and fail the check for 99.
  ASSERT_EQ(p.Model().Config_Set_LevelData(&now), 0);
  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  ASSERT_EQ(p.Model().Config_Get_Level_ByID(1, &now), 1);
  EXPECT_EQ(Field(now.name), "A much longer current name");
  EXPECT_EQ(now.numInputs, 99);
  EXPECT_EQ(Field(now.description), "changed meanwhile");
}

TEST_P(SSSCUndo, VanishedLevelStillSendsButCannotBeUndoneOrRedone) {
  SmallPair p(GetParam());
  auto stored = SSSCLevelRecord(2, "AUD", "Audio");
  CSSSCOnlineUpdateLevItem item;
  item.InitUpdateItem(&stored);  // never in the model
  item.changed[0] = 1;
  item.oldValues.nickName = "OLD";
  ASSERT_TRUE(item.SendUpdate(p.Pair()));
  ASSERT_EQ(p.Sent().size(), 1u);
  // The nickname starts at byte 36 of the frame for class 13 and at byte 34 for class 9. "A" comes
  // from the record's "AUD"; sending the old value would give "O".
  EXPECT_EQ(p.Sent()[0].second.at(GetParam() == 13 ? 36 : 34), 'A') << "its own nickname";
  // Sending works from the item's own record, but undoing or redoing an update needs the level in
  // the model, and without it both give false. A null pair gives false too.
  EXPECT_FALSE(item.UndoUpdate(p.Pair()));
  EXPECT_FALSE(item.RedoUpdate(p.Pair()));
  EXPECT_FALSE(item.UndoUpdate(nullptr));
}

TEST_P(SSSCUndo, RefusedStoreGivesFalseAndLeavesTheModelUnchanged) {
  SmallPair p(GetParam());
  auto a = SSSCLevelRecord(1, "VID", "Video");
  auto b = SSSCLevelRecord(2, "AUD", "Audio");
  ASSERT_EQ(p.Model().Config_Set_LevelData(&a), 0);
  ASSERT_EQ(p.Model().Config_Set_LevelData(&b), 0);
  // Level 2 was renamed from "VID"; that nickname is level 1's now.
  CSSSCOnlineUpdateLevItem item;
  item.InitUpdateItem(&b);
  item.changed[0] = 1;
  item.oldValues.nickName = "VID";
  // The undo would give level 2 the nickname "VID" while level 1 still holds it, so the store
  // refuses, and the item passes that on as false.
  EXPECT_FALSE(item.UndoUpdate(p.Pair()));
  p2_com_level_data now{};
  ASSERT_EQ(p.Model().Config_Get_Level_ByID(2, &now), 1);
  EXPECT_EQ(Field(now.nickName), "AUD");

  // An Added level redone under a nickname another level took.
  CSSSCOnlineUpdateLevItem added;
  auto c = SSSCLevelRecord(3, "VID", "Third");
  added.InitAddItem(&c);
  // Level 3 was never stored, so this redo has to create it. The clash with level 1 over "VID"
  // stops that, and the lookup below finds no level 3.
  EXPECT_FALSE(added.RedoUpdate(p.Pair()));
  EXPECT_EQ(p.Model().Config_Get_Level_ByID(3, &now), 0);
}

TEST_P(SSSCUndo, AddedSourceUndoneAndRedoneComesBackWithItsNamesAndEightLevels) {
  SmallPair p(GetParam());
  auto src = Record<p2_com_source_data>(4);
  src.number = 4;
  Put(src.name, "Camera four");
  Put(src.nickName, "CAM4");
  Put(src.engName, "C4");
  // The levels get the inputs 10 to 17, each different, so a lost or swapped level shows up in the
  // comparison at the end.
  for (uint16_t l = 0; l < 8; ++l) src.input[l] = static_cast<uint16_t>(10 + l);
  // Success is nonzero here, whereas Config_Set_LevelData and Config_Set_ComponentData give 0 for
  // it. Mixing up the two conventions turns a check round.
  ASSERT_NE(p.Model().Config_Set_SrcData(&src), 0);
  CSSSCOnlineUpdateSrcItem item;
  item.InitAddItem(&src);

  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_com_source_data now{};
  EXPECT_EQ(p.Model().Config_GetSrcData_ById(4, &now), 0);
  // The undo has removed source 4 from the model, so the redo has to rebuild the names and inputs
  // from what the item holds.
  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  ASSERT_EQ(p.Model().Config_GetSrcData_ById(4, &now), 1);
  EXPECT_EQ(Field(now.name), "Camera four");
  EXPECT_EQ(Field(now.nickName), "CAM4");
  EXPECT_EQ(Field(now.engName), "C4");
  for (uint16_t l = 0; l < 8; ++l) EXPECT_EQ(now.input[l], 10 + l) << l;
}

TEST_P(SSSCUndo, ComponentAddressIsReplacedWhole) {
  SmallPair p(GetParam());
  auto level = SSSCLevelRecord(1, "VID", "Video");
  ASSERT_EQ(p.Model().Config_Set_LevelData(&level), 0);
  auto comp = Record<p2_com_component_data>(3);
  comp.levelId = 1;
  Put(comp.name, "Frame");
  Put(comp.nickName, "FR");
  comp.strobe = 1;
  // Fills all 17 bytes with a value that the old address does not contain, so any byte the undo
  // leaves alone fails the memcmp.
  std::memset(comp.net.netmask, 0x77, 17);
  ASSERT_EQ(p.Model().Config_Set_ComponentData(&comp), 0);

  CSSSCOnlineUpdateCompItem item;
  item.InitUpdateItem(&comp);
  item.changed[SSSC_COMP_NETMASK] = 1;
  item.oldValues.moreAddresses[0] = {0, 255, 255, 0, 0};
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_com_component_data now{};
  ASSERT_EQ(p.Model().Config_Get_Component_ByID(3, &now), 1);
  // The twelve elements not listed are zero, so the comparison also requires the tail of the old
  // address to be zero rather than 0x77.
  const uint8_t expected[17] = {0, 255, 255, 0, 0};
  EXPECT_EQ(std::memcmp(now.net.netmask, expected, 17), 0);
  EXPECT_EQ(now.levelId, 1);
}

TEST_P(SSSCUndo, CategoryGroupBlockAndEntry) {
  SmallPair p(GetParam());
  CSCCommonCfg& m = p.Model();
  auto cat = Record<p2_category_data>(2);
  Put(cat.name, "CAMERAS");
  ASSERT_NE(m.Config_Set_CategoryData(&cat), 0);
  CSSSCOnlineUpdateCatItem catItem;
  catItem.InitUpdateItem(&cat);
  catItem.changed[0] = 1;
  catItem.oldValues.name = "CAM";
  ASSERT_TRUE(catItem.UndoUpdate(p.Pair()));
  // Reads back into the same record, replacing "CAMERAS" with what the model now holds.
  ASSERT_EQ(m.Config_Get_CategoryData_ByID(2, &cat), 1);
  EXPECT_EQ(Field(cat.name), "CAM");

  auto group = Record<p2_salvo_group_data>(1);
  Put(group.name, "Morning");
  Put(group.nickName, "AM");
  Put(group.engName, "MORNING");
  ASSERT_NE(m.Config_Set_SalvoGrpData(&group), 0);
  CSSSCOnlineUpdateSvgItem groupItem;
  groupItem.InitUpdateItem(&group);
  // Index 2 goes with engName here. The name carries no flag, so it must still be "Morning" after
  // the undo.
  groupItem.changed[2] = 1;
  groupItem.oldValues.engName = "AM1";
  ASSERT_TRUE(groupItem.UndoUpdate(p.Pair()));
  ASSERT_NE(m.Config_Get_SalvoGrpData_ByID(1, &group), 0);
  EXPECT_EQ(Field(group.engName), "AM1");
  EXPECT_EQ(Field(group.name), "Morning");

  for (uint16_t id : {5, 6}) ASSERT_TRUE(AddSourceAndDestination(m, id));
  // The three values are the block's id 3, its source 5 and its destination 6, which is why
  // sources and destinations 5 and 6 are added first.
  auto block = p2_blocking_data{3, 5, 6};
  ASSERT_NE(m.Config_Set_BlockingData(&block), 0);
  CSSSCOnlineUpdateBlockItem updatedBlock;
  updatedBlock.InitUpdateItem(&block);
  // For an updated block, undo and redo both give true and the record stays in the model. Only an
  // added block, further down, is removed and created again.
  EXPECT_TRUE(updatedBlock.UndoUpdate(p.Pair()));
  EXPECT_TRUE(updatedBlock.RedoUpdate(p.Pair()));
  EXPECT_FALSE(updatedBlock.UndoUpdate(nullptr));
  p2_blocking_data nowBlock{};
  ASSERT_NE(m.Config_Get_BlockingData_ByID(3, &nowBlock), 0);
  CSSSCOnlineUpdateBlockItem addedBlock;
  addedBlock.InitAddItem(&block);
  ASSERT_TRUE(addedBlock.UndoUpdate(p.Pair()));
  EXPECT_EQ(m.Config_Get_BlockingData_ByID(3, &nowBlock), 0);
  ASSERT_TRUE(addedBlock.RedoUpdate(p.Pair()));
  ASSERT_NE(m.Config_Get_BlockingData_ByID(3, &nowBlock), 0);
  EXPECT_EQ(nowBlock.srcId, 5);
  EXPECT_EQ(nowBlock.destId, 6);

  for (uint16_t l = 1; l <= 8; ++l) {
    auto level = SSSCLevelRecord(l, "L" + std::to_string(l), "Level " + std::to_string(l));
    ASSERT_EQ(m.Config_Set_LevelData(&level), 0);
  }
  auto entry = Record<p2_com_salvo_entry_data>(9);
  entry.salvoGroupId = 1;
  entry.destId = 6;
  entry.source[0] = 5;
  entry.source[7] = 5;
  CSSSCOnlineUpdateSvEntryItem deleted;
  deleted.InitDeleteItem(&entry);
  // Entry 9 was never stored, so finding it afterwards shows that the undo of a deletion created
  // it. The updated item below relies on it being there.
  ASSERT_TRUE(deleted.UndoUpdate(p.Pair())) << "re-creates the entry";
  p2_com_salvo_entry_data nowEntry{};
  ASSERT_NE(m.Config_Get_SalvoEntryData_ByID(9, &nowEntry), 0);
  EXPECT_EQ(nowEntry.salvoGroupId, 1);
  EXPECT_EQ(nowEntry.destId, 6);
  EXPECT_EQ(nowEntry.source[7], 5);
  CSSSCOnlineUpdateSvEntryItem updated;
  updated.InitUpdateItem(&entry);
  // Index 7 changes from 0 to 5, so the undo writes 0 there and leaves the 5 at index 0 alone.
  updated.SetLevelChange(7, 0, 5, "eighth");
  ASSERT_TRUE(updated.UndoUpdate(p.Pair()));
  ASSERT_NE(m.Config_Get_SalvoEntryData_ByID(9, &nowEntry), 0);
  EXPECT_EQ(nowEntry.source[7], 0);
  EXPECT_EQ(nowEntry.source[0], 5);
  // The redo deletes the entry by way of the first item, although the other item's undo has
  // changed its source[7] since.
  ASSERT_TRUE(deleted.RedoUpdate(p.Pair()));
  EXPECT_EQ(m.Config_Get_SalvoEntryData_ByID(9, &nowEntry), 0);
}
