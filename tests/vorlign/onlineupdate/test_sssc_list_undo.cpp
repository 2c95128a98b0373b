// Undo and redo of the small-scale key list, panel, system-parameter,
// include list and level list items against real Tarvo (entity class 9) and
// Melko (13) models.
#include <gtest/gtest.h>

#include <memory>

#include "SSSCTestSupport.h"
#include "corvane/model/CfgFieldText.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"

using namespace outest;
using corvane::cfgtext::Field;

namespace {

// The buffer is cleared bytewise and then given a value1 equal to the key's index, so a changed
// key stands out by number: key 190 must still read 190. Calls with id 0 and an empty name make a
// target for a Get call. The zeros expected at key 192 after a rebuild can then come only from the
// model, since the buffer itself held 192 and type 4 there.
std::unique_ptr<p2_com_data_key_list_data> UndoDataKeys(uint16_t id, const std::string& name) {
  auto r = std::make_unique<p2_com_data_key_list_data>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof *r);
  r->id = id;
  Put(r->name, name);
  r->panelType = 1;
  for (size_t k = 0; k < P2_MAX_DATA_KEYS; ++k) {
    r->keyType[k] = 4;  // a feature key: names no record
    r->value1[k] = static_cast<uint16_t>(k);
    r->value2[k] = 7;
  }
  return r;
}

// Each text differs from the ones the items carry as old values, so a check can tell an untouched
// field from a restored one.
p2_com_panel_data UndoPanel(uint16_t address) {
  auto r = Record<p2_com_panel_data>(address);
  Put(r.name, "DESK");
  r.panelType = 2;
  r.requesterCode = 1;
  r.lockPriority = 4;
  Put(r.customMsg1, "ONE");
  Put(r.customMsg2, "TWO");
  Put(r.description, "now");
  return r;
}

// The parameter is the entity class handed to SmallPair, so each case runs once against either
// model.
class SSSCListUndo : public testing::TestWithParam<uint32_t> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(BothModels, SSSCListUndo, testing::Values(9u, 13u));

TEST_P(SSSCListUndo, DataKeyRenameUndoesToExactlyTheOldNameAndRedoKeepsOtherKeys) {
  SmallPair p(GetParam());
  auto stored = UndoDataKeys(2, "A much longer list name");
  // For the lists and panels in these tests, nonzero from Config_Set and Config_Get means success.
  // Config_Set_LevelData is the other way round and gives 0 when the level was stored.
  ASSERT_NE(p.Model().Config_Set_DataKeyListData(stored.get()), 0);
  CSSSCOnlineUpdateDKListItem item;
  item.InitUpdateItem(stored.get());
  item.nameChanged = 1;
  item.oldValues.name = "Short";
  item.newValues.name = "A much longer list name";
  // The stored value of key 191 is 191, while the item says 0 before and 500 after. Neither
  // matches the model, so the 0 after undo and the 500 after redo must have come from the item.
  item.SetValue1(191, 0, 500);
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  auto now = UndoDataKeys(0, "");
  ASSERT_NE(p.Model().Config_GetDKListData_ByID(2, now.get()), 0);
  EXPECT_EQ(Field(now->name), "Short");
  // "Short" fills bytes 0 to 4. Byte 5 held the "h" of "much", so without a terminator written
  // there the old name would show through behind the new one.
  EXPECT_EQ(now->name[5], 0);
  EXPECT_EQ(now->value1[191], 0);
  EXPECT_EQ(now->value1[190], 190) << "an unflagged key keeps its value";

  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_GetDKListData_ByID(2, now.get()), 0);
  EXPECT_EQ(Field(now->name), "A much longer list name");
  EXPECT_EQ(now->value1[191], 500);
  // Indexes count from zero: 191 is the last key the item can carry, and 192 is the first one that
  // must come through both directions unchanged.
  EXPECT_EQ(now->value1[192], 192) << "keys behind the 192nd are never changed";
}

TEST_P(SSSCListUndo, AddedKeyListsAreRemovedAndRebuiltWithoutTheKeysBehindThe192nd) {
  SmallPair p(GetParam());
  auto stored = UndoDataKeys(3, "Desk");
  ASSERT_NE(p.Model().Config_Set_DataKeyListData(stored.get()), 0);
  CSSSCOnlineUpdateDKListItem added;
  // Undoing an addition takes the record out of the model, so redo has only the item's own copy to
  // build from. That is why the keys from index 192 on come back as zero here, while an update,
  // which edits the existing record, leaves them alone.
  added.InitAddItem(stored.get());
  ASSERT_TRUE(added.UndoUpdate(p.Pair()));
  auto now = UndoDataKeys(0, "");
  EXPECT_EQ(p.Model().Config_GetDKListData_ByID(3, now.get()), 0);
  ASSERT_TRUE(added.RedoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_GetDKListData_ByID(3, now.get()), 0);
  EXPECT_EQ(Field(now->name), "Desk");
  EXPECT_EQ(now->value1[191], 191);
  EXPECT_EQ(now->value1[192], 0);
  EXPECT_EQ(now->keyType[192], 0u);

  // Panel type 7 has a salvo key 44.
  const size_t last = 43;
  auto salvo = Record<p2_salvo_key_list_data>(4);
  Put(salvo.name, "Salvos");
  salvo.panelType = 7;
  salvo.salvoGroupId[last] = 9;
  ASSERT_NE(p.Model().Config_Set_SalvoKeyListData(&salvo), 0);
  CSSSCOnlineUpdateSKListItem keys;
  keys.InitUpdateItem(&salvo);
  // Key 44 has index 43. The item's new value 9 equals what is stored, so only a real write of the
  // old value gives the 3 checked below.
  keys.SetSalvoGroup(last, 3, 9);
  ASSERT_TRUE(keys.UndoUpdate(p.Pair()));
  p2_salvo_key_list_data back{};
  ASSERT_NE(p.Model().Config_GetSKListData_ByID(4, &back), 0);
  EXPECT_EQ(back.salvoGroupId[last], 3);
}

TEST_P(SSSCListUndo, PanelDescriptionUndoLeavesBothMessagesAndAMessageUndoRestoresOnlyItself) {
  SmallPair p(GetParam());
  auto stored = UndoPanel(0x21);
  ASSERT_NE(p.Model().Config_Set_PanelData(&stored), 0);

  CSSSCOnlineUpdatePanelItem description;
  description.InitUpdateItem(&stored);
  description.changed[SSSC_PANEL_DESCRIPTION] = 1;
  // All three old texts are filled, but only the description is flagged. "X" and "Y" are there to
  // turn up in the messages if undo ever copied an unflagged value.
  description.oldValues.description = "before";
  description.oldValues.customMsg1 = "X";
  description.oldValues.customMsg2 = "Y";
  ASSERT_TRUE(description.UndoUpdate(p.Pair()));
  p2_com_panel_data now{};
  ASSERT_NE(p.Model().Config_Get_PanelData_ByPhysicalId(0x21, &now), 0);
  EXPECT_EQ(Field(now.description), "before");
  EXPECT_EQ(Field(now.customMsg1), "ONE");
  EXPECT_EQ(Field(now.customMsg2), "TWO");

  CSSSCOnlineUpdatePanelItem message;
  // This item starts from the panel as the first undo left it. The description must therefore stay
  // "before", neither the original "now" nor the unflagged "old".
  message.InitUpdateItem(&now);
  message.changed[SSSC_PANEL_CUSTOM_MSG2] = 1;
  message.oldValues.customMsg2 = "OLD2";
  message.oldValues.customMsg1 = "OLD1";
  message.oldValues.description = "old";
  ASSERT_TRUE(message.UndoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_Get_PanelData_ByPhysicalId(0x21, &now), 0);
  EXPECT_EQ(Field(now.customMsg2), "OLD2");
  EXPECT_EQ(Field(now.customMsg1), "ONE");
  EXPECT_EQ(Field(now.description), "before");
}

TEST_P(SSSCListUndo, PanelAddressesGoToThePlainFieldAndTheNetworkBlock) {
  SmallPair p(GetParam());
  auto stored = UndoPanel(0x22);
  // The network block has an address of its own besides the panel's plain one. Filling it with
  // 0x55 makes a write to the wrong one of the two visible in the last check.
  std::memset(stored.net.address, 0x55, 17);
  ASSERT_NE(p.Model().Config_Set_PanelData(&stored), 0);
  CSSSCOnlineUpdatePanelItem item;
  item.InitUpdateItem(&stored);
  item.changed[SSSC_PANEL_ADDRESS] = 1;
  // Five bytes are restored as they stand, leading zero included: index 1 must read 10 and index 4
  // must read 5. The mask is kept apart in moreAddresses[0] and lands in the network block, where
  // index 2 must read 255.
  item.oldValues.address = {0, 10, 0, 0, 5};
  item.changed[SSSC_PANEL_NETMASK] = 1;
  item.oldValues.moreAddresses[0] = {0, 255, 255, 0, 0};
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_com_panel_data now{};
  ASSERT_NE(p.Model().Config_Get_PanelData_ByPhysicalId(0x22, &now), 0);
  EXPECT_EQ(static_cast<uint8_t>(now.address[1]), 10);
  EXPECT_EQ(static_cast<uint8_t>(now.address[4]), 5);
  EXPECT_EQ(static_cast<uint8_t>(now.net.netmask[2]), 255);
  EXPECT_EQ(static_cast<uint8_t>(now.net.address[1]), 0x55) << "the block's address copy is not the item's";
}

TEST_P(SSSCListUndo, UndoWordIsStoredInHostOrder) {
  SmallPair p(GetParam());
  auto stored = Record<p2_salvo_inc_list_data>(2);
  Put(stored.name, "Evening");
  // 0x8000 has unequal bytes, so a swapped store would read back as 0x0080. The undo value 0 looks
  // the same in either order, which leaves it to the redo to prove the order.
  stored.value16 = 0x8000;
  ASSERT_NE(p.Model().Config_Set_SvIncListData(&stored), 0);
  CSSSCOnlineUpdateSVIncListItem item;
  item.InitUpdateItem(&stored);
  item.undoChanged = 1;
  item.oldValues.undo = 0;
  item.newValues.undo = 0x8000;
  EXPECT_EQ(item.GetDescription(), "Updated the following attributes:Put UNDO salvo into the list .");
  p2_salvo_inc_list_data now{};
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_Get_SvIncListData_ByID(2, &now), 0);
  EXPECT_EQ(now.value16, 0);
  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_Get_SvIncListData_ByID(2, &now), 0);
  uint8_t bytes[2];
  std::memcpy(bytes, &now.value16, 2);
  const uint16_t host = 0x8000;
  EXPECT_EQ(std::memcmp(bytes, &host, 2), 0);
  EXPECT_EQ(now.value16, 0x8000);
}

TEST_P(SSSCListUndo, LevelListUndoAndRedoLeaveLevels9To17) {
  SmallPair p(GetParam());
  auto stored = Record<p2_com_level_list_data>(3);
  Put(stored.name, "Levels");
  // The levels go in before the list because the list's flags refer to them.
  for (uint16_t l = 1; l <= P2_MAX_LEVELS; ++l) {
    // The model takes as many levels as its kind has; flags past them are not checked.
    auto level = Record<p2_com_level_data>(l);
    Put(level.name, "Level " + std::to_string(l));
    Put(level.nickName, "L" + std::to_string(l));
    level.numInputs = level.numOutputs = 8;
    static_cast<void>(p.Model().Config_Set_LevelData(&level));
  }
  for (size_t l = 0; l < P2_MAX_LEVELS; ++l) stored.flags[l] = 1;
  ASSERT_NE(p.Model().Config_Set_LevelListData(&stored), 0);
  CSSSCOnlineUpdateLevListItem item;
  item.InitUpdateItem(&stored);
  item.SetMember(7, 0, 1, "L8");
  // Had the item accepted index 8, undo would clear that flag, and the loop below would find 0
  // instead of 1.
  item.SetMember(8, 0, 1, "L9");  // outside the item
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_com_level_list_data now{};
  ASSERT_NE(p.Model().Config_Get_LevelListData_ByID(3, &now), 0);
  EXPECT_EQ(now.flags[7], 0);
  for (size_t l = 8; l < P2_MAX_LEVELS; ++l) EXPECT_EQ(now.flags[l], 1) << l;
  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_Get_LevelListData_ByID(3, &now), 0);
  EXPECT_EQ(now.flags[7], 1);

  // A rebuilt list has nothing behind the eighth level.
  CSSSCOnlineUpdateLevListItem added;
  // The source record still has all its flags set, but the item keeps eight of them. After removal
  // and rebuild, flag 7 is 1 and those from index 8 on are 0.
  added.InitAddItem(&stored);
  ASSERT_TRUE(added.UndoUpdate(p.Pair()));
  EXPECT_EQ(p.Model().Config_Get_LevelListData_ByID(3, &now), 0);
  ASSERT_TRUE(added.RedoUpdate(p.Pair()));
  ASSERT_NE(p.Model().Config_Get_LevelListData_ByID(3, &now), 0);
  EXPECT_EQ(now.flags[7], 1);
  for (size_t l = 8; l < P2_MAX_LEVELS; ++l) EXPECT_EQ(now.flags[l], 0) << l;

  auto src = Record<p2_com_source_inc_list_data>(4);
  Put(src.name, "Sources");
  // Flags count from zero, so index 255 belongs to source 256, the number added to the model
  // below. It is the last flag to survive a rebuild; index 256 is set as well and must come back
  // as 0.
  src.flags[255] = 1;
  src.flags[256] = 1;  // past what these models check
  ASSERT_TRUE(AddSourceAndDestination(p.Model(), 256));
  ASSERT_NE(p.Model().Config_Set_SrcIncListData(&src), 0);
  CSSSCOnlineUpdateSrcIncListItem srcAdded;
  srcAdded.InitAddItem(&src);
  ASSERT_TRUE(srcAdded.UndoUpdate(p.Pair()));
  ASSERT_TRUE(srcAdded.RedoUpdate(p.Pair()));
  auto back = Record<p2_com_source_inc_list_data>(0);
  ASSERT_NE(p.Model().Config_Get_SrcIncListData_ByID(4, &back), 0);
  EXPECT_EQ(back.flags[255], 1);
  EXPECT_EQ(back.flags[256], 0);
}

TEST_P(SSSCListUndo, VanishedRecordsFailAndANullPairFails) {
  SmallPair p(GetParam());
  CSSSCOnlineUpdatePanelItem panel;
  // The operation has to be set by hand because no record initialises this item. Left without one,
  // undo would have nothing to do and return true, as the last check shows, and the missing panel
  // would go unnoticed.
  panel.SetOperation(ONLINE_UPDATE_UPDATED);
  panel.id = 0x40;
  panel.changed[SSSC_PANEL_NAME] = 1;
  EXPECT_FALSE(panel.UndoUpdate(p.Pair()));
  EXPECT_FALSE(panel.RedoUpdate(nullptr));
  CSSSCOnlineUpdateLevListItem list;
  list.SetOperation(ONLINE_UPDATE_UPDATED);
  list.id = 9;
  list.nameChanged = 1;
  EXPECT_FALSE(list.UndoUpdate(p.Pair()));
  CSSSCOnlineUpdateSysParamItem sys;
  // A null pair fails even for an item without an operation, so the pair is tested before the
  // operation is.
  EXPECT_FALSE(sys.UndoUpdate(nullptr));
  EXPECT_TRUE(sys.UndoUpdate(p.Pair())) << "no operation: nothing to do";
}

TEST_P(SSSCListUndo, SystemParametersChangeInPlaceWithoutMarkingTheModel) {
  SmallPair p(GetParam());
  // This refers to the model's live record, so the checks below see each undo and redo at once,
  // without a Get call.
  auto& sys = *p.Model().GetSystemParamData();
  Put(sys.name, "A much longer configuration name");
  sys.chopRate = 30;
  sys.krlDelay = 4;
  // Starting from 0 shows that the items don't set the modified mark, and starting from 1 that
  // they don't clear it. The closing redo puts the long name and rate 30 back, so the second pass
  // meets the values its item expects.
  for (int modified : {0, 1}) {
    SCOPED_TRACE(modified);
    p.Model().SetModified(modified);
    CSSSCOnlineUpdateSysParamItem item;
    item.InitUpdateItem(&sys);
    item.SetText(SYS_ATTR_NAME, "Short", "A much longer configuration name");
    item.SetNumber(SYS_ATTR_CHOP_RATE, 25, 30);
    item.SetNumber(SYS_ATTR_SYNC2_DEFINED, 0, 1);
    item.SetText(SYS_ATTR_SYNC1_NAME, "REFERENCE", "R");
    // Four different bytes, so a swapped or shortened copy of the word would not compare equal.
    item.SetNumber(SYS_ATTR_BEHAVIOR, 0x01020304, 0);
    item.SetNumber(SYS_ATTR_KRL_DELAY, 9, 4);  // not the small-scale item's
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    EXPECT_EQ(Field(sys.name), "Short");
    EXPECT_EQ(sys.name[5], 0);
    EXPECT_EQ(sys.chopRate, 25);
    EXPECT_EQ(sys.syncRef2Valid, 0);
    EXPECT_EQ(Field(sys.syncRef1Name), "REFERENC") << "cut to its field";
    EXPECT_EQ(static_cast<uint32_t>(sys.behavior), 0x01020304u);
    EXPECT_EQ(sys.krlDelay, 4);
    EXPECT_EQ(p.Model().IsModified(), modified);
    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    EXPECT_EQ(Field(sys.name), "A much longer configuration name");
    EXPECT_EQ(sys.chopRate, 30);
    EXPECT_EQ(sys.syncRef2Valid, 1);
    EXPECT_EQ(p.Model().IsModified(), modified);
  }
}
