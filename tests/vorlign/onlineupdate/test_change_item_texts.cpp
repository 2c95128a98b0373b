// The three texts of the block, salvo, list, key-list, panel and
// system-parameter change items, over the cases the editors make.
#include <gtest/gtest.h>

#include <functional>

#include "TextCaseSupport.h"
#include "ChangeItemFixtures.h"

using namespace outest;

namespace {

using outest::TextCase;

// Index 2 is level 3. Clearing memberNames removes the name but not the change, so the description
// still lists the level, with "" in place of its name. The call with index 17 comes after the
// clearing and must add neither a change nor a name, as the last level has index 16.
std::unique_ptr<COnlineUpdateItem> LevelListMovingLevel3(bool named) {
  auto i = List<COnlineUpdateLevListItem>(ONLINE_UPDATE_UPDATED, 2, "Desk levels", {});
  i->SetMember(2, 0, 1, "Audio");
  if (!named) i->memberNames.clear();
  i->SetMember(17, 0, 1, "past the levels");  // ignored
  return i;
}

// Starts from the fixture's panel and lets the callback mark the changes. Values the callback
// leaves alone are the fixture's, which is why rows show texts such as "Desk 1" or "Level" that
// they never set.
std::unique_ptr<COnlineUpdateItem> Panel1(std::function<void(COnlineUpdatePanelItem&)> change) {
  auto i = Panel(ONLINE_UPDATE_UPDATED);
  change(*i);
  return i;
}

// The operation is set before the callback because an item without one has empty texts, as the
// table's last row shows.
std::unique_ptr<COnlineUpdateItem> SysChange(std::function<void(COnlineUpdateSysParamItem&)> change) {
  auto i = std::make_unique<COnlineUpdateSysParamItem>();
  i->SetOperation(ONLINE_UPDATE_UPDATED);
  change(*i);
  return i;
}

// After the factory come the object type, the operation text and the description. Added and
// deleted items describe themselves by id and names; updated ones list their changes as old -->
// new. An updated item that was renamed is titled with its old name, otherwise with its current
// one. A block has no texts for an update, so both are empty.
const TextCase kChangeItemTextCases[] = {
    {"block added", [] { return Block(ONLINE_UPDATE_ADDED); }, "Source-Dest Block",
     "Added block of destination \"MON1\"", "ID: 17, Destination: MON1, Source: CAM1."},
    {"block deleted", [] { return Block(ONLINE_UPDATE_DELETED); }, "Source-Dest Block",
     "Deleted block of destination \"MON1\"", "ID: 17, Destination: MON1, Source: CAM1."},
    {"block updated", [] { return Block(ONLINE_UPDATE_UPDATED); }, "Source-Dest Block", "", ""},
    {"salvo group added", [] { return SalvoGroup(ONLINE_UPDATE_ADDED); }, "Salvo Group", "Added salvo group \"GRP3\"",
     "ID: 3, Name: GRP3."},
    {"salvo group renamed",
     [] {
       // The description follows the order of the attributes, not of the assignments: changed[1],
       // the nickname, is printed before changed[2], the engineering name, although it is set
       // later. The title takes the old engineering name.
       auto i = SalvoGroup(ONLINE_UPDATE_UPDATED);
       i->oldValues.engName = "OLD3";
       i->changed[2] = 1;
       i->oldValues.nickName = "g";
       i->changed[1] = 1;
       return i;
     },
     "Salvo Group", "Updated salvo group \"OLD3\"",
     "Updated the following attributes:   Nickname( g --> G3 )   Engineering Name( OLD3 --> GRP3 ) ."},
    {"salvo entry added", [] { return SalvoEntry(ONLINE_UPDATE_ADDED); }, "Salvo Entry", "Added salvo entry",
     "ID: 257, Salvo Group: Evening."},
    {"salvo entry deleted", [] { return SalvoEntry(ONLINE_UPDATE_DELETED); }, "Salvo Entry", "Deleted salvo entry",
     "ID: 257, Salvo Group: Evening."},
    {"salvo entry updated",
     [] {
       // changed[17] is the destination and is printed first, then the levels by index, so level
       // index 1 comes before 4. With its name erased, index 1 prints "" but keeps its change from
       // 7 to 8.
       auto i = SalvoEntry(ONLINE_UPDATE_UPDATED);
       i->SetLevelSource(4, 1, 2, "Video");
       i->SetLevelSource(1, 7, 8, "");
       i->levelNames.erase(1);
       i->changed[17] = 1;
       i->oldValues.destName = "MON1";
       i->newValues.destName = "MON2";
       // Index 17 is one past the last level and in `changed` it is the destination's place. The
       // call must be ignored there, not taken for a level.
       i->SetLevelSource(17, 0, 0, "ignored");
       return i;
     },
     "Salvo Entry", "Updated salvo entry",
     "Updated the following attributes of Salvo (ID: 257, Salvo Group: Evening):   Destination( MON1 --> MON2 )"
     "   Source on Level \"\"( 7 --> 8 )   Source on Level \"Video\"( 1 --> 2 ) ."},
    {"level list added", [] { return List<COnlineUpdateLevListItem>(ONLINE_UPDATE_ADDED, 2, "Desk", {}); },
     "Level List", "Added level list \"Desk\"", "ID: 2, Name: Desk."},
    {"level list moving level 3", [] { return LevelListMovingLevel3(true); }, "Level List",
     "Updated level list \"Desk levels\"", "Updated the following attributes:   Add level \"Audio\" into list ."},
    {"level list member without a name", [] { return LevelListMovingLevel3(false); }, "Level List",
     "Updated level list \"Desk levels\"", "Updated the following attributes:   Add level \"\" into list ."},
    {"salvo include list renamed, UNDO put in, group removed",
     [] {
       // The new undo value decides the wording: 0x8000 prints that UNDO is put into the list.
       // This sentence has no spaces in front of it, unlike the other entries, so it follows the
       // name's closing bracket directly. Member 9 goes from 1 to 0 and is therefore reported as
       // removed.
       auto i = List<COnlineUpdateSVIncListItem>(ONLINE_UPDATE_UPDATED, 4, "New", {});
       i->oldValues.name = "Old";
       i->nameChanged = 1;
       i->undoChanged = 1;
       i->newValues.undo = 0x8000;
       i->SetMember(9, 1, 0, "Evening");
       return i;
     },
     "Salvo List", "Updated salvo include list \"Old\"",
     "Updated the following attributes:   Name( Old --> New )Put UNDO salvo into the list"
     "   Remove salvo \"Evening\" from list ."},
    {"salvo include list taking the UNDO out",
     [] {
       auto i = List<COnlineUpdateSVIncListItem>(ONLINE_UPDATE_UPDATED, 4, "S", {});
       i->undoChanged = 1;
       // Only the old value carries 0x8000, so the text reports that UNDO is removed.
       i->oldValues.undo = 0x8000;
       return i;
     },
     "Salvo List", "Updated salvo include list \"S\"",
     "Updated the following attributes:Remove UNDO salvo from the list ."},
    {"source include list deleted",
     [] { return List<COnlineUpdateSrcIncListItem>(ONLINE_UPDATE_DELETED, 7, "Cams", {}); }, "Source Include List",
     "Deleted source include list \"Cams\"", "ID: 7, Name: Cams."},
    {"destination include list",
     [] {
       auto i = List<COnlineUpdateDesIncListItem>(ONLINE_UPDATE_UPDATED, 8, "Mons", {});
       // 4799 is the last index of the 4800 destinations. The next call, one past it, has to leave
       // no trace in the description.
       i->SetMember(4799, 0, 1, "Last");
       i->SetMember(4800, 0, 1, "past");
       return i;
     },
     "Destination Include List", "Updated destination include list \"Mons\"",
     "Updated the following attributes:   Add destination \"Last\" into list ."},
    {"data key list added", [] { return DataKeys(ONLINE_UPDATE_ADDED); }, "Data Key List",
     "Added data key list \"Keys\"", "ID: 9, Name: Keys, Panel Type: TX-48."},
    {"data key list value and types",
     [] {
       // The output is grouped as panel, types, first values, second values, whatever the order of
       // the calls. Key 1 goes from 0 to 9, neither of which has a name, so it prints NULL twice
       // and still counts as a change. Index 2015 is the last one accepted and prints as Key2016.
       auto i = DataKeys(ONLINE_UPDATE_UPDATED);
       i->SetValue1(5, 12, 40);
       i->SetKeyType(0, 0, 9);
       i->SetKeyType(2, 4, 5);
       i->SetValue2(2015, 1, 2);
       i->SetValue2(2016, 1, 2);  // ignored
       i->panelTypeChanged = 1;
       i->oldValues.panelTypeName = "TX-72";
       return i;
     },
     "Data Key List", "Updated data key list \"Keys\"",
     "Updated the following attributes:   Panel Name( TX-72 --> TX-48 )   Type of Key1( NULL --> NULL )"
     "   Type of Key3( FEAT --> SSRC )   Value1 of Key6( 12 --> 40 )   Value2 of Key2016( 1 --> 2 ) ."},
    {"salvo key list",
     [] {
       auto i = SalvoKeys(ONLINE_UPDATE_UPDATED);
       // Index 19 prints as Key20, since the texts count keys from 1. A group of 0 is shown as the
       // number, not as NULL.
       i->SetSalvoGroup(19, 0, 3);
       return i;
     },
     "Salvo Key List", "Updated salvo key list \"SK\"",
     "Updated the following attributes:   Salvo ID of Key20( 0 --> 3 ) ."},
    {"panel deleted", [] { return Panel(ONLINE_UPDATE_DELETED); }, "Panel", "Deleted panel \"Desk 1\"",
     "Address: 12, Name: Desk 1, Panel Type: TX-48."},
    {"panel display type",
     [] {
       // Only the old value is set here; "Level" is the text of the fixture's own display type.
       return Panel1([](COnlineUpdatePanelItem& i) {
         i.changed[PANEL_ATTR_DISPLAY_TYPE1] = 1;
         i.oldValues.displayType1 = 0;
       });
     },
     "Panel", "Updated panel \"Desk 1\"", "Updated the following attributes:   Display Type 1( Default --> Level ) ."},
    {"panel values outside their tables, custom message from empty",
     [] {
       // Numbers without an entry in their table are printed as they are, above the range (7) as
       // well as below it (-1). An empty custom message prints as NULL.
       return Panel1([](COnlineUpdatePanelItem& i) {
         i.changed[PANEL_ATTR_DISPLAY_TYPE2] = 1;
         i.newValues.displayType2 = 7;
         i.changed[PANEL_ATTR_JUSTIFICATION1] = 1;
         i.oldValues.justification1 = -1;
         i.changed[PANEL_ATTR_CUSTOM_MSG1] = 1;
       });
     },
     "Panel", "Updated panel \"Desk 1\"",
     "Updated the following attributes:   Display Type 2( Default --> 7 )   Justification 1( -1 --> Left )"
     "   Custom Message1( NULL --> Hello ) ."},
    {"panel lists in their order, address and rename",
     [] {
       return Panel1([](COnlineUpdatePanelItem& i) {
         // The flags are set out of order on purpose of the check: the description still runs
         // name, address, level list, salvo list.
         for (size_t a : {PANEL_ATTR_SALVO_INC_LIST, PANEL_ATTR_LEVEL_LIST, PANEL_ATTR_ADDRESS, PANEL_ATTR_NAME})
           i.changed[a] = 1;
         i.oldValues.name = "Old";
         i.oldValues.levelListName = "L1";
         i.newValues.levelListName = "L2";
         // The old salvo list name stays empty and prints as nothing between the bracket and the
         // arrow, where an empty custom message would print NULL.
         i.newValues.salvoIncListName = "S2";
         // Five bytes, of which the first is not shown: the text takes the four after it,
         // 192.168.1.10.
         i.oldValues.address = {0, 192, 168, 1, 10};
       });
     },
     "Panel", "Updated panel \"Old\"",
     "Updated the following attributes:   Name( Old --> Desk 1 )   IP Address( 192.168.1.10 --> 10.1.1.9 )"
     "   Level List( L1 --> L2 )   Salvo List(  --> S2 ) ."},
    {"system parameters, port 2's baud rate",
     [] {
       // Ports count from 1, so SysPortAttribute(2, ...) prints as Port2. The stored values are
       // codes: 1 is shown as 9600 BPS and 2 as 38400 BPS.
       return SysChange(
           [](COnlineUpdateSysParamItem& i) { i.SetNumber(SysPortAttribute(2, SYS_PORT_BAUD_RATE), 1, 2); });
     },
     "System Parameters", "Updated system parameters",
     "Updated the following attributes:   Baud Rate of Port2( 9600 BPS --> 38400 BPS ) ."},
    {"system parameters, protocol, sync, address, a value outside the table",
     [] {
       // The calls are out of order, and the description sorts them: chop rate, sync states,
       // ports, then the address. Protocol codes 2 and 4 have names, while flow control 9 has none
       // and prints as a number. An empty old address block prints as 0.0.0.0.
       return SysChange([](COnlineUpdateSysParamItem& i) {
         i.SetNumber(SysPortAttribute(1, SYS_PORT_PROTOCOL), 2, 4);
         i.SetNumber(SysPortAttribute(4, SYS_PORT_FLOW_CONTROL), 3, 9);
         i.SetNumber(SYS_ATTR_SYNC1_DEFINED, 0, 1);
         i.SetNumber(SYS_ATTR_SYNC2_DEFINED, 1, 0);
         i.SetBlock(SYS_ATTR_IP_ADDRESS, {}, {0, 192, 168, 1, 10});
         // The chop rate is a number, so setting it as text must neither mark a change nor disturb
         // the SetNumber that follows.
         i.SetText(SYS_ATTR_CHOP_RATE, "not", "a text");  // ignored
         i.SetNumber(SYS_ATTR_CHOP_RATE, 25, 30);
       });
     },
     "System Parameters", "Updated system parameters",
     "Updated the following attributes:   Chop Rate( 25 --> 30 )   Sync1 Status( Not Defined --> Defined )"
     "   Sync2 Status( Defined --> Not Defined )   Protocol of Port1( P2-Serial --> KRL )"
     "   Flow Control of Port4( XON/XOFF --> 9 )   IP Address( 0.0.0.0 --> 192.168.1.10 ) ."},
    {"system parameters not updated", [] { return std::make_unique<COnlineUpdateSysParamItem>(); }, "System Parameters",
     "", ""},
};

}  // namespace

TEST(ChangeItemTexts, ObjectTypeOperationAndDescription) { outest::ExpectTexts(kChangeItemTextCases); }

// Checks both sides of each table's end. Display types have names up to 5 and justifications up to
// 3, and the next value prints as its number. Key types have names from 1 to 8; 0 and 9 both give
// NULL, so the number of an unknown key type cannot be read from the text.
TEST(ChangeItemTexts, TablesShowValuesOutsideThemAsNumbersAndKeyTypesAsNull) {
  EXPECT_EQ(COnlineUpdatePanelItem::DisplayTypeText(5), "Feature");
  EXPECT_EQ(COnlineUpdatePanelItem::DisplayTypeText(6), "6");
  EXPECT_EQ(COnlineUpdatePanelItem::JustificationText(3), "Center");
  EXPECT_EQ(COnlineUpdatePanelItem::JustificationText(4), "4");
  EXPECT_EQ(COnlineUpdateDKListItem::KeyTypeText(0), "NULL");
  EXPECT_EQ(COnlineUpdateDKListItem::KeyTypeText(1), "SRC");
  EXPECT_EQ(COnlineUpdateDKListItem::KeyTypeText(8), "LEV");
  EXPECT_EQ(COnlineUpdateDKListItem::KeyTypeText(9), "NULL");
}
