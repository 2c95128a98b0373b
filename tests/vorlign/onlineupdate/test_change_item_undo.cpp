// Undo and redo of the block, salvo, list, key-list, panel and
// system-parameter change items against the real models of configuration
// versions 1 and 2.
#include <gtest/gtest.h>

#include "ChangeItemFixtures.h"
#include "OnlineUpdateTestSupport.h"

using namespace outest;

namespace {

// Taking the array by reference keeps its full width N, so the bytes behind the terminator are
// compared too and the tail of an earlier, longer text cannot go unnoticed.
template <size_t N>
Bytes FieldBytes(const char (&f)[N]) {
  return Bytes(f, f + N);
}

// Zero-fills to the field's width and copies at most that many bytes: "Desk" at width 32 gives 4
// characters and 28 zeros, while a text of 32 or more characters fills the field with no
// terminator.
Bytes Padded(const std::string& s, size_t width) {
  Bytes b(width, 0);
  std::memcpy(b.data(), s.data(), std::min(width, s.size()));
  return b;
}

}  // namespace

TEST(ChangeItemUndo, RenameBackToAShorterNameLeavesExactlyThatName) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ModelPair p(version);
    auto stored = Record<p2_com_level_list_data>(2);
    // 29 characters, so an undo that copied only "Desk" and its terminator would leave old letters
    // behind in the field.
    Put(stored.name, "A much longer level list name");
    ASSERT_EQ(p.Model().Config_Set_LevelListData(&stored), 1);

    COnlineUpdateLevListItem item;
    item.InitUpdateItem(&stored);
    item.oldValues.name = "Desk";
    item.nameChanged = 1;
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    p2_com_level_list_data now{};
    ASSERT_EQ(p.Model().Config_Get_LevelListData_ByID(2, &now), 1);
    EXPECT_EQ(FieldBytes(now.name), Padded("Desk", 32));

    item.newValues.name = kLongName;
    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    ASSERT_EQ(p.Model().Config_Get_LevelListData_ByID(2, &now), 1);
    EXPECT_EQ(FieldBytes(now.name), Padded(kLongName, 32)) << "cut to 32 characters";
  }
}

TEST(ChangeItemUndo, UndoEntryIsStoredInHostOrder) {
  ModelPair p(2);
  auto stored = Record<p2_salvo_inc_list_data>(4);
  Put(stored.name, "Salvos");
  // Only the top bit is set, so a swap of the two bytes would show up as 0x0080.
  stored.value16 = 0x8000;
  ASSERT_EQ(p.Model().Config_Set_SvIncListData(&stored), 1);

  COnlineUpdateSVIncListItem item;
  item.InitUpdateItem(&stored);
  EXPECT_EQ(item.newValues.undo, 0x8000);
  item.undoChanged = 1;
  item.oldValues.undo = 0;
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_salvo_inc_list_data now{};
  ASSERT_EQ(p.Model().Config_Get_SvIncListData_ByID(4, &now), 1);
  EXPECT_EQ(now.value16, 0);
  ASSERT_TRUE(item.RedoUpdate(p.Pair()));
  ASSERT_EQ(p.Model().Config_Get_SvIncListData_ByID(4, &now), 1);
  EXPECT_EQ(now.value16, 0x8000);
  // Reads the two bytes of value16 straight from the record at offset 34, since comparing the
  // number alone would not tell how it is laid out.
  const uint8_t* raw = reinterpret_cast<const uint8_t*>(&now) + 34;
  EXPECT_EQ(raw[0], 0x00);
  EXPECT_EQ(raw[1], 0x80) << "little-endian host order in the model";
}

TEST(ChangeItemUndo, AddedSalvoKeyListComesBackWithItsTwentyKeys) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ModelPair p(version);
    auto stored = Record<p2_salvo_key_list_data>(6);
    Put(stored.name, "Twenty");
    stored.panelType = 7;
    // The keys hold 1 to 20, all different, so a key that is lost, repeated or moved changes the
    // byte comparison at the end.
    for (uint16_t k = 0; k < 20; ++k) stored.salvoGroupId[k] = static_cast<uint16_t>(k + 1);
    ASSERT_EQ(p.Model().Config_Set_SalvoKeyListData(&stored), 1);

    COnlineUpdateSKListItem item;
    // Undo of an added item deletes the record and redo stores it again. By then the model has no
    // copy, so all twenty keys must come from the item itself.
    item.InitAddItem(&stored);
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    p2_salvo_key_list_data now{};
    EXPECT_EQ(p.Model().Config_GetSKListData_ByID(6, &now), 0);
    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    ASSERT_EQ(p.Model().Config_GetSKListData_ByID(6, &now), 1);
    EXPECT_EQ(BytesOf(now), BytesOf(stored));
  }
}

TEST(ChangeItemUndo, AddedPanelComesBackEqualInAllAttributes) {
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    ModelPair p(version);
    // Level 3 and destination 11 are stored before the panel, which refers to them through
    // statusLevel and defaultDest.
    auto level = Record<p2_com_level_data>(3);
    level.levelNumber = 3;
    Put(level.name, "Audio");
    Put(level.nickName, "AUD");
    // This setter reports success as 0, whereas the list, destination, panel and salvo group
    // setters used here return 1.
    ASSERT_EQ(p.Model().Config_Set_LevelData(&level), 0);
    auto dest = Record<p2_com_destination_data>(11);
    Put(dest.name, "Monitor");
    Put(dest.nickName, "MON");
    Put(dest.engName, "MON-11");
    ASSERT_EQ(p.Model().Config_Set_DestData(&dest), 1);

    auto panel = Record<p2_com_panel_data>(12);
    Put(panel.name, "Desk 1");
    panel.panelType = 7;
    const uint8_t address[17] = {0x01, 10, 1, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x44};
    std::memcpy(panel.net.address, address, 17);
    panel.requesterCode = 0x0101;
    panel.lockPriority = 2;
    panel.statusLevel = 3;
    panel.levelListId = 4;
    panel.dataKeyListId = 9;
    panel.salvoKeyListId = 10;
    panel.featureKeyListId = 7;
    panel.salvoIncListId = 8;
    panel.srcIncListId = 5;
    panel.destIncListId = 6;
    panel.defaultDest = 11;
    // The paired attributes get different values (14 and 15, 12 and 13, 2 and 3, 1 and 3), so an
    // item that swaps the two halves of a pair fails the comparison.
    panel.level1 = 14;
    panel.level2 = 15;
    panel.dest1 = 12;
    panel.dest2 = 13;
    panel.statusMethod = 1;
    panel.displayType1 = 2;
    panel.displayType2 = 3;
    panel.justification1 = 1;
    panel.justification2 = 3;
    Put(panel.customMsg1, "Hello");
    Put(panel.customMsg2, "World");
    Put(panel.description, "Studio desk");
    ASSERT_EQ(p.Model().Config_Set_PanelData(&panel), 1);
    // The record as the model holds it, not the one passed in, feeds the item and is the
    // yardstick, so anything the store itself adjusts does not count as a difference.
    p2_com_panel_data held{};
    ASSERT_EQ(p.Model().Config_Get_PanelData_ByPhysicalId(12, &held), 1);

    COnlineUpdatePanelItem item;
    item.InitAddItem(&held);
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    p2_com_panel_data now{};
    EXPECT_EQ(p.Model().Config_Get_PanelData_ByPhysicalId(12, &now), 0);
    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    ASSERT_EQ(p.Model().Config_Get_PanelData_ByPhysicalId(12, &now), 1);
    EXPECT_EQ(BytesOf(now), BytesOf(held));
  }
}

TEST(ChangeItemUndo, UpdatedPanelUndoesOnlyItsFlaggedCustomMessage) {
  ModelPair p(2);
  auto panel = Record<p2_com_panel_data>(12);
  panel.requesterCode = 1;
  Put(panel.customMsg1, "New");
  Put(panel.description, "Keep me");
  ASSERT_EQ(p.Model().Config_Set_PanelData(&panel), 1);
  COnlineUpdatePanelItem item;
  item.InitUpdateItem(&panel);
  // Only this attribute is flagged. The description set below differs from the stored one without
  // a flag, so undo must start from the model's record and leave "Keep me" alone.
  item.changed[PANEL_ATTR_CUSTOM_MSG1] = 1;
  // An empty old value is still a value to write: it has to clear "New" to eight zero bytes rather
  // than be skipped as absent.
  item.oldValues.customMsg1 = "";
  item.newValues.description = "not flagged";
  ASSERT_TRUE(item.UndoUpdate(p.Pair()));
  p2_com_panel_data now{};
  ASSERT_EQ(p.Model().Config_Get_PanelData_ByPhysicalId(12, &now), 1);
  EXPECT_EQ(FieldBytes(now.customMsg1), Padded("", 8));
  EXPECT_EQ(FieldBytes(now.description), Padded("Keep me", 256));
}

TEST(ChangeItemUndo, SystemParametersAreWrittenInPlaceWithoutMarkingTheModel) {
  // Both starting values are needed: with 0 alone an undo that clears the flag would pass, with 1
  // alone one that sets it would.
  for (int modified : {0, 1}) {
    SCOPED_TRACE(modified);
    ModelPair p(2);
    // This points at the model's own parameters, so the checks below see what undo and redo write
    // without fetching the record again.
    p2_com_system_parms_data* held = p.Model().GetSystemParamData();
    Put(held->name, "A longer system name");
    held->serialPorts[1].baudRate = 2;
    p.Model().SetModified(modified);

    COnlineUpdateSysParamItem item;
    item.InitUpdateItem(held);
    item.SetText(SYS_ATTR_NAME, "Short", "A longer system name");
    // Ports count from 1 in the attribute and from 0 in the array, so port 2 is serialPorts[1].
    // The old value comes before the new one: undo writes 1, redo writes 2.
    item.SetNumber(SysPortAttribute(2, SYS_PORT_BAUD_RATE), 1, 2);
    item.SetBlock(SYS_ATTR_DEFAULT_GATEWAY, {0, 10, 0, 0, 1}, {0, 10, 0, 0, 254});
    ASSERT_TRUE(item.UndoUpdate(p.Pair()));
    EXPECT_EQ(FieldBytes(held->name), Padded("Short", 32));
    EXPECT_EQ(held->serialPorts[1].baudRate, 1);
    EXPECT_EQ(static_cast<uint8_t>(held->defaultGateway[4]), 1);
    EXPECT_EQ(p.Model().IsModified(), modified);
    ASSERT_TRUE(item.RedoUpdate(p.Pair()));
    EXPECT_EQ(FieldBytes(held->name), Padded("A longer system name", 32));
    EXPECT_EQ(held->serialPorts[1].baudRate, 2);
    // Without the cast, 254 would read as -2 where the element is a signed char.
    EXPECT_EQ(static_cast<uint8_t>(held->defaultGateway[4]), 254);
    EXPECT_EQ(p.Model().IsModified(), modified);
  }
  COnlineUpdateSysParamItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  EXPECT_FALSE(item.UndoUpdate(nullptr));
  // A controller without a model must be refused just like a null one, not dereferenced.
  CVkHASystemcontroller noModel;
  EXPECT_FALSE(item.RedoUpdate(&noModel));
}

TEST(ChangeItemUndo, RefusedStoreOrVanishedRecordFailsAndLeavesTheModel) {
  ModelPair p(2);
  // A salvo group whose name another group holds is refused.
  auto first = Record<p2_salvo_group_data>(1);
  Put(first.name, "Taken");
  Put(first.nickName, "T1");
  Put(first.engName, "T1");
  ASSERT_EQ(p.Model().Config_Set_SalvoGrpData(&first), 1);
  // Undoing a delete stores the group again. Group 1 already holds "Taken" and "T1", so the model
  // refuses the store and the undo has to pass that failure on.
  auto group = SalvoGroup(ONLINE_UPDATE_DELETED, "Taken");
  group->newValues.engName = "T1";
  EXPECT_FALSE(group->UndoUpdate(p.Pair()));
  p2_salvo_group_data now{};
  EXPECT_EQ(p.Model().Config_Get_SalvoGrpData_ByID(3, &now), 0);

  // A level list that names a level the model lacks.
  auto list = List<COnlineUpdateLevListItem>(ONLINE_UPDATE_ADDED, 2, "Desk", {4});
  EXPECT_FALSE(list->RedoUpdate(p.Pair()));
  EXPECT_TRUE(p.Model().GetLevListsInfo().empty());

  // Updated items whose record is gone.
  const int modified = p.Model().IsModified();
  auto sk = SalvoKeys(ONLINE_UPDATE_UPDATED);
  sk->SetSalvoGroup(0, 1, 2);
  EXPECT_FALSE(sk->UndoUpdate(p.Pair()));
  auto dk = DataKeys(ONLINE_UPDATE_UPDATED);
  EXPECT_FALSE(dk->RedoUpdate(p.Pair()));
  auto panel = Panel(ONLINE_UPDATE_UPDATED);
  EXPECT_FALSE(panel->UndoUpdate(p.Pair()));
  auto entry = SalvoEntry(ONLINE_UPDATE_UPDATED);
  EXPECT_FALSE(entry->UndoUpdate(p.Pair()));
  EXPECT_EQ(p.Model().IsModified(), modified);

  // An Updated block changes nothing and succeeds; deleting a gone list succeeds.
  EXPECT_TRUE(Block(ONLINE_UPDATE_UPDATED)->UndoUpdate(p.Pair()));
  // Having nothing to change does not excuse a missing pair: the null check applies to this case
  // as well.
  EXPECT_FALSE(Block(ONLINE_UPDATE_UPDATED)->UndoUpdate(nullptr));
  EXPECT_TRUE(List<COnlineUpdateSrcIncListItem>(ONLINE_UPDATE_ADDED, 9, "x", {})->UndoUpdate(p.Pair()));
}

TEST(ChangeItemUndo, SalvoGroupAndEntryComeAndGo) {
  ModelPair p(2);
  // The entry names destination 0x0203, so that destination is put into the model first.
  auto dest = Record<p2_com_destination_data>(0x0203);
  Put(dest.name, "Monitor");
  ASSERT_EQ(p.Model().Config_Set_DestData(&dest), 1);
  auto group = SalvoGroup(ONLINE_UPDATE_DELETED);
  // The entry belongs to group 5, so the group is restored under that id before the entry is.
  group->id = 5;
  ASSERT_TRUE(group->UndoUpdate(p.Pair()));
  auto entry = SalvoEntry(ONLINE_UPDATE_DELETED);
  // No level is stored in this test, so the entry's level values are zeroed to keep it from naming
  // one the model lacks.
  for (auto& s : entry->newValues.levels) s = 0;
  ASSERT_TRUE(entry->UndoUpdate(p.Pair()));
  p2_com_salvo_entry_data now{};
  ASSERT_EQ(p.Model().Config_Get_SalvoEntryData_ByID(0x0101, &now), 1);
  EXPECT_EQ(now.salvoGroupId, 5) << "the rebuilt record carries its group";
  EXPECT_EQ(now.destId, 0x0203);
  // Redo of a deleted item deletes once more, which is why the entry can no longer be found
  // afterwards.
  ASSERT_TRUE(entry->RedoUpdate(p.Pair()));
  EXPECT_EQ(p.Model().Config_Get_SalvoEntryData_ByID(0x0101, &now), 0);
}
