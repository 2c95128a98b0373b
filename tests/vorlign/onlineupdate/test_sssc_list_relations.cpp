// Texts, relations, take-overs and merging of the small-scale key list,
// panel, system-parameter, include list and level list items.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TextCaseSupport.h"
#include "SSSCTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSysParamItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdatePanelItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSKListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSVIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcIncListItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSysParamItem.h"

using namespace outest;

namespace {

template <class Item>
Item Updated(int id) {
  // Moves the made item out of its pointer, so the tests can hold it by value and pass its
  // address.
  return std::move(*Made<Item>(kUpd, id));
}

using outest::TextCase;

// Each row makes an item and gives the object type, operation text and description expected from
// it.
const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {"data key list: key types, then values, keys from 1",
       [] {
         auto i = Made<CSSSCOnlineUpdateDKListItem>(kUpd, 3);
         i->newValues.name = "Desk";
         // The setters are called in mixed order on purpose. The description sorts by kind first,
         // then by key: all types, then first values, then second values. Index 0 is printed as
         // Key1.
         i->SetValue1(1, 5, 6);
         i->SetKeyType(0, 0, 1);
         i->SetKeyType(2, 9, 8);
         i->SetValue2(0, 7, 8);
         return i;
       },
       "Data Key List", "Updated data key list \"Desk\"",
       "Updated the following attributes:   Type of Key1( NULL --> SRC )   Type of Key3( NULL --> LEV )"
       "   Value1 of Key2( 5 --> 6 )   Value2 of Key1( 7 --> 8 ) ."},
      {"data key list added",
       [] {
         auto i = std::make_unique<CSSSCOnlineUpdateDKListItem>();
         i->SetOperation(kAdd);
         i->id = 4;
         i->newValues.name = "Desk";
         i->newValues.panelTypeName = "TAPFIELD 32";
         return i;
       },
       "Data Key List", "Added data key list \"Desk\"", "ID: 4, Name: Desk, Panel Type: TAPFIELD 32."},
      {"salvo key list renamed: the old name",
       [] {
         auto i = Made<CSSSCOnlineUpdateSKListItem>(kUpd, 2);
         // With the name flagged as changed, the operation text uses the old name. In the rows
         // without a rename it uses newValues.name.
         i->nameChanged = 1;
         i->oldValues.name = "Old";
         i->newValues.name = "New";
         i->SetSalvoGroup(191, 1, 2);
         return i;
       },
       "Salvo Key List", "Updated salvo key list \"Old\"",
       "Updated the following attributes:   Name( Old --> New )   Salvo ID of Key192( 1 --> 2 ) ."},
      {"panel: addresses, tables, emptied custom message",
       [] {
         auto i = Made<CSSSCOnlineUpdatePanelItem>(kUpd, 0x21);
         i->newValues.name = "DESK";
         i->changed[SSSC_PANEL_ADDRESS] = 1;
         // An address has five bytes; the text shows the last four as octets, so {0, 10, 0, 0, 1}
         // reads 10.0.0.1.
         i->oldValues.address = {0, 10, 0, 0, 1};
         i->newValues.address = {0, 10, 0, 0, 2};
         i->changed[SSSC_PANEL_GATEWAY] = 1;
         i->oldValues.moreAddresses[1] = {0, 10, 0, 0, 254};
         i->newValues.moreAddresses[1] = {0, 10, 0, 1, 254};
         i->changed[SSSC_PANEL_DISPLAY_TYPE2] = 1;
         // Type 5 has a name in the text table and is shown as Feature. Type 6 has none and is
         // shown as its number.
         i->oldValues.displayType2 = 5;
         i->newValues.displayType2 = 6;
         i->changed[SSSC_PANEL_JUSTIFICATION1] = 1;
         i->oldValues.justification1 = 0;
         i->newValues.justification1 = 3;
         i->changed[SSSC_PANEL_CUSTOM_MSG1] = 1;
         // The new message is left empty, and an empty text is shown as NULL.
         i->oldValues.customMsg1 = "HELLO";
         // Flagged last but printed before the display type: the description follows the order of
         // the attributes, not of the calls. The lists appear by name, not by id.
         i->changed[SSSC_PANEL_DATA_KEY_LIST] = 1;
         i->oldValues.dataKeyListName = "Desk keys";
         i->newValues.dataKeyListName = "Studio keys";
         return i;
       },
       "Panel", "Updated panel \"DESK\"",
       "Updated the following attributes:   IP Address( 10.0.0.1 --> 10.0.0.2 )   Gateway( 10.0.0.254 --> 10.0.1.254 )"
       "   Data Key List( Desk keys --> Studio keys )   Display Type 2( Feature --> 6 )"
       "   Justification 1( Default --> Center )   Custom Message1( HELLO --> NULL ) ."},
      {"panel added: address, name and panel type",
       [] {
         auto i = std::make_unique<CSSSCOnlineUpdatePanelItem>();
         i->SetOperation(kAdd);
         // The id of a panel is printed as its address, where the lists print it as ID.
         i->id = 33;
         i->newValues.name = "DESK";
         i->newValues.panelTypeName = "CP 16";
         return i;
       },
       "Panel", "Added panel \"DESK\"", "Address: 33, Name: DESK, Panel Type: CP 16."},
      {"system parameters: sync values other than 1 are 'not defined'",
       [] {
         auto i = std::make_unique<CSSSCOnlineUpdateSysParamItem>();
         i->SetOperation(kUpd);
         i->SetNumber(SYS_ATTR_CHOP_RATE, 10, 20);
         i->SetNumber(SYS_ATTR_SYNC1_DEFINED, 0, 1);
         // Only the value 1 counts as defined, so going from 1 to 2 reads as Defined to Not
         // Defined.
         i->SetNumber(SYS_ATTR_SYNC2_DEFINED, 1, 2);
         i->SetText(SYS_ATTR_SYNC2_NAME, "A", "B");
         i->SetNumber(SYS_ATTR_BEHAVIOR, 0, 3);
         i->SetNumber(SYS_ATTR_KRL_DELAY, 1, 2);  // not the small-scale item's
         return i;
       },
       "System Parameters", "Updated system parameters",
       "Updated the following attributes:   Chop Rate( 10 --> 20 )   Sync1 Status( Not Defined --> Defined )"
       "   Sync2 Status( Defined --> Not Defined )   Sync2 name( A --> B )   Behavior( 0 --> 3 ) ."},
      {"salvo include list: UNDO salvo, entry without a name",
       [] {
         auto i = Made<CSSSCOnlineUpdateSVIncListItem>(kUpd, 1);
         i->newValues.name = "Evening";
         i->undoChanged = 1;
         // The value 0x8000 means that the UNDO salvo is in the list. Its text comes before the
         // members and follows the colon without spaces.
         i->newValues.undo = 0x8000;
         i->SetMember(31, 0, 1, "NIGHT");
         i->SetMember(2, 1, 0, "");
         // Without a recorded name the entry is still described, with empty quotes. Entries are
         // sorted by index, so this one comes before the NIGHT entry that was set first.
         i->memberNames.erase(2);
         // Index 32 is one past the 32 groups the item holds, so this call leaves no trace in the
         // text.
         i->SetMember(32, 0, 1, "behind");
         return i;
       },
       "Salvo List", "Updated salvo include list \"Evening\"",
       "Updated the following attributes:Put UNDO salvo into the list   Remove salvo \"\" from list"
       "   Add salvo \"NIGHT\" into list ."},
      {"source include list: three sources in",
       [] {
         auto i = Made<CSSSCOnlineUpdateSrcIncListItem>(kUpd, 6);
         i->newValues.name = "Studio A";
         // Members are counted from 0 and sources from 1, so index 255 is source 256, the last one
         // the item holds.
         for (size_t s : {4, 5, 255}) i->SetMember(s, 0, 1, "CAM" + std::to_string(s + 1));
         return i;
       },
       "Source Include List", "Updated source include list \"Studio A\"",
       "Updated the following attributes:   Add source \"CAM5\" into list   Add source \"CAM6\" into list"
       "   Add source \"CAM256\" into list ."},
      {"destination include list added",
       [] {
         auto i = std::make_unique<CSSSCOnlineUpdateDesIncListItem>();
         i->SetOperation(kDel);
         i->id = 8;
         i->newValues.name = "Mons";
         return i;
       },
       "Destination Include List", "Deleted destination include list \"Mons\"", "ID: 8, Name: Mons."},
      {"level list: level removed",
       [] {
         auto i = Made<CSSSCOnlineUpdateLevListItem>(kUpd, 2);
         i->newValues.name = "Video";
         // Index 7 is the last of the eight levels. A change from 1 to 0 is worded as a removal,
         // one from 0 to 1 as an addition.
         i->SetMember(7, 1, 0, "KEY");
         return i;
       },
       "Level List", "Updated level list \"Video\"",
       "Updated the following attributes:   Remove level \"KEY\" from list ."},
      {"no operation: empty texts", [] { return std::make_unique<CSSSCOnlineUpdatePanelItem>(); }, "Panel", "", ""},
      {"system parameters without operation", [] { return std::make_unique<CSSSCOnlineUpdateSysParamItem>(); },
       "System Parameters", "", ""},
  };
  return cases;
}

}  // namespace

TEST(SSSCListTexts, ObjectTypeOperationAndDescription) { outest::ExpectTexts(TextCases()); }

TEST(SSSCListRelations, IndexesAtOrPastTheCountChangeNothing) {
  CSSSCOnlineUpdateDKListItem keys;
  // Each setter gets the first index past its range, or one far beyond it: 192 and 500 for keys, 8
  // for levels, 32 for groups. All must return without writing to the arrays.
  keys.SetKeyType(192, 1, 2);
  keys.SetValue1(500, 1, 2);
  CSSSCOnlineUpdateSKListItem salvos;
  salvos.SetSalvoGroup(192, 1, 2);
  CSSSCOnlineUpdateLevListItem levels;
  levels.SetMember(8, 0, 1, "L9");
  CSSSCOnlineUpdateSVIncListItem groups;
  groups.SetMember(32, 0, 1, "G33");
  // The operation is needed for a description at all. An update without changes gives just the
  // heading and the full stop, which shows that no flag was set.
  for (COnlineUpdateItem* i : std::initializer_list<COnlineUpdateItem*>{&keys, &salvos, &levels, &groups})
    i->SetOperation(kUpd);
  EXPECT_EQ(keys.GetDescription(), "Updated the following attributes: .");
  EXPECT_EQ(salvos.GetDescription(), "Updated the following attributes: .");
  EXPECT_EQ(levels.GetDescription(), "Updated the following attributes: .");
  EXPECT_EQ(groups.GetDescription(), "Updated the following attributes: .");
  // An ignored index must not leave its name behind either.
  EXPECT_TRUE(levels.memberNames.empty());
}

TEST(SSSCListRelations, DataKeyTakeOverOfKey9sTypeButNotItsValue) {
  auto queued = Updated<CSSSCOnlineUpdateDKListItem>(3);
  // The queued item changes the types of keys 5 and 9 and the first value of key 9. The new item
  // changes only the type of key 5, and that common key is what makes it supersede the queued one.
  queued.SetKeyType(4, 1, 2);
  queued.SetKeyType(8, 3, 4);
  queued.SetValue1(8, 10, 11);
  auto added = Updated<CSSSCOnlineUpdateDKListItem>(3);
  added.SetKeyType(4, 2, 5);
  EXPECT_EQ(queued.RelateNewItem(&added), RelationSupersedes);
  // The type change of key 9 exists only in the queued item, so it moves to the new one with its
  // old value 3 and new value 4. Otherwise it would be lost along with the superseded item.
  EXPECT_EQ(added.keyTypeChanged[8], 1);
  EXPECT_EQ(added.oldValues.keyType[8], 3);
  EXPECT_EQ(added.newValues.keyType[8], 4);
  EXPECT_EQ(added.value1Changed[8], 0) << "a value change made only by the first is not taken over";
  // For the common key 5 the new item keeps its own old value 2, shown as DST; the queued item's
  // old value 1 does not replace it.
  EXPECT_EQ(added.GetDescription(),
            "Updated the following attributes:   Type of Key5( DST --> SSRC )   Type of Key9( CAT --> FEAT ) .");

  // Two renames supersede without any key change moving.
  auto renamed = Updated<CSSSCOnlineUpdateDKListItem>(3);
  renamed.nameChanged = 1;
  // Only the first rename carries a key change. The relation comes from the common name change,
  // and the key change stays where it is.
  renamed.SetKeyType(0, 1, 2);
  auto renamedAgain = Updated<CSSSCOnlineUpdateDKListItem>(3);
  renamedAgain.nameChanged = 1;
  EXPECT_EQ(renamed.RelateNewItem(&renamedAgain), RelationSupersedes);
  EXPECT_EQ(renamedAgain.keyTypeChanged[0], 0);

  // No common key: unrelated, nothing moves.
  auto other = Updated<CSSSCOnlineUpdateDKListItem>(3);
  // Index 100 is touched by no change of the queued item, so the two can stand side by side.
  other.SetValue2(100, 1, 2);
  EXPECT_EQ(queued.RelateNewItem(&other), RelationNone);
  EXPECT_EQ(other.keyTypeChanged[4], 0);
  // The system controllers' item of the same list is another class.
  COnlineUpdateDKListItem systemController;
  systemController.SetOperation(kUpd);
  systemController.id = 3;
  systemController.SetKeyType(4, 2, 5);
  // The same id and the same changed key do not matter here: items of different classes are never
  // related by them.
  EXPECT_EQ(queued.RelateNewItem(&systemController), RelationNone);
}

TEST(SSSCListRelations, UpdatesSupersedeOnlyWhereTheyMeet) {
  // Each case builds an earlier item a and a later item b and returns how a sees b. The lambda
  // runs inside the loop, under the trace with the name of its case.
  struct Case {
    const char* name;
    std::function<int()> relation;
    int expected;
  };
  const std::vector<Case> cases = {
      {"salvo keys, different keys",
       [] {
         auto a = Updated<CSSSCOnlineUpdateSKListItem>(1);
         // Changes at index 1 and index 2 have no key in common, so both updates must be kept.
         a.SetSalvoGroup(1, 0, 1);
         auto b = Updated<CSSSCOnlineUpdateSKListItem>(1);
         b.SetSalvoGroup(2, 0, 1);
         return a.CompareWith(&b);
       },
       RelationNone},
      {"salvo keys, the same key",
       [] {
         auto a = Updated<CSSSCOnlineUpdateSKListItem>(1);
         // Both items change index 2, from 0 to 1 and then from 1 to 3. The later one therefore
         // replaces the earlier.
         a.SetSalvoGroup(2, 0, 1);
         auto b = Updated<CSSSCOnlineUpdateSKListItem>(1);
         b.SetSalvoGroup(2, 1, 3);
         return a.CompareWith(&b);
       },
       RelationSupersedes},
      {"panels, different attributes",
       [] {
         auto a = Updated<CSSSCOnlineUpdatePanelItem>(5);
         // For panels the comparison goes attribute by attribute: two custom messages are two
         // attributes, while the same netmask flag in the next case is a meeting point.
         a.changed[SSSC_PANEL_CUSTOM_MSG1] = 1;
         auto b = Updated<CSSSCOnlineUpdatePanelItem>(5);
         b.changed[SSSC_PANEL_CUSTOM_MSG2] = 1;
         return a.CompareWith(&b);
       },
       RelationNone},
      {"panels, both the netmask",
       [] {
         auto a = Updated<CSSSCOnlineUpdatePanelItem>(5);
         a.changed[SSSC_PANEL_NETMASK] = 1;
         auto b = Updated<CSSSCOnlineUpdatePanelItem>(5);
         b.changed[SSSC_PANEL_NETMASK] = 1;
         return a.CompareWith(&b);
       },
       RelationSupersedes},
      {"panel added, then updated",
       [] {
         CSSSCOnlineUpdatePanelItem a;
         // An update following the addition of the same panel depends on it, even though it has no
         // changed attribute. Sharing an attribute matters only between two updates.
         a.SetOperation(kAdd);
         a.id = 5;
         auto b = Updated<CSSSCOnlineUpdatePanelItem>(5);
         return a.CompareWith(&b);
       },
       RelationDependent},
      {"system parameters: chop rate, then a sync name",
       [] {
         CSSSCOnlineUpdateSysParamItem a;
         a.SetOperation(kUpd);
         a.SetNumber(SYS_ATTR_CHOP_RATE, 1, 2);
         CSSSCOnlineUpdateSysParamItem b;
         b.SetOperation(kUpd);
         b.SetText(SYS_ATTR_SYNC1_NAME, "A", "B");
         return a.CompareWith(&b);
       },
       RelationNone},
      {"system parameters: two chop rates",
       [] {
         CSSSCOnlineUpdateSysParamItem a;
         a.SetOperation(kUpd);
         a.SetNumber(SYS_ATTR_CHOP_RATE, 1, 2);
         // A copy has the same changed attribute, and that alone decides; equal old and new values
         // do not make the two unrelated.
         CSSSCOnlineUpdateSysParamItem b = a;
         return a.CompareWith(&b);
       },
       RelationSupersedes},
      {"system parameters: superseded",
       [] {
         CSSSCOnlineUpdateSysParamItem a;
         a.SetOperation(kUpd);
         // Once marked as superseded, the item answers RelationRelated although neither side has a
         // changed attribute.
         a.SetSuperseded(1);
         CSSSCOnlineUpdateSysParamItem b;
         b.SetOperation(kUpd);
         return a.CompareWith(&b);
       },
       RelationRelated},
      {"system parameters and the system controllers' item",
       [] {
         CSSSCOnlineUpdateSysParamItem a;
         a.SetOperation(kUpd);
         a.SetNumber(SYS_ATTR_CHOP_RATE, 1, 2);
         COnlineUpdateSysParamItem b;
         b.SetOperation(kUpd);
         // The same attribute with the same values, but in an item of another class, gives no
         // relation.
         b.SetNumber(SYS_ATTR_CHOP_RATE, 1, 2);
         return a.CompareWith(&b);
       },
       RelationNone},
      {"source lists, different sources",
       [] {
         auto a = Updated<CSSSCOnlineUpdateSrcIncListItem>(6);
         a.SetMember(1, 0, 1, "S2");
         auto b = Updated<CSSSCOnlineUpdateSrcIncListItem>(6);
         b.SetMember(2, 0, 1, "S3");
         return a.CompareWith(&b);
       },
       RelationNone},
      {"source lists, the same source",
       [] {
         auto a = Updated<CSSSCOnlineUpdateSrcIncListItem>(6);
         a.SetMember(1, 0, 1, "S2");
         auto b = Updated<CSSSCOnlineUpdateSrcIncListItem>(6);
         // The first item adds the source and the second removes it. The direction plays no part,
         // only that both touch index 1.
         b.SetMember(1, 1, 0, "S2");
         return a.CompareWith(&b);
       },
       RelationSupersedes},
      {"salvo lists, both the UNDO word",
       [] {
         auto a = Updated<CSSSCOnlineUpdateSVIncListItem>(6);
         // The UNDO word counts as a change of its own, so two lists can meet there without any
         // common member.
         a.undoChanged = 1;
         auto b = Updated<CSSSCOnlineUpdateSVIncListItem>(6);
         b.undoChanged = 1;
         return a.CompareWith(&b);
       },
       RelationSupersedes},
      {"level lists of other ids",
       [] {
         auto a = Updated<CSSSCOnlineUpdateLevListItem>(1);
         // Both lists are renamed, which would make them meet if they were the same list, but the
         // ids 1 and 2 differ.
         a.nameChanged = 1;
         auto b = Updated<CSSSCOnlineUpdateLevListItem>(2);
         b.nameChanged = 1;
         return a.CompareWith(&b);
       },
       RelationNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.relation(), c.expected);
  }
}

TEST(SSSCListRelations, MergeTakesValuesButNotDisplayNames) {
  auto kept = Updated<CSSSCOnlineUpdatePanelItem>(5);
  // The kept item goes from 2 to 3 and the dropped one started at 1. After the merge the change
  // reads from 1 to 3: the old value comes from the dropped item, the new one stays.
  kept.changed[SSSC_PANEL_LOCK_PRIORITY] = 1;
  kept.oldValues.lockPriority = 2;
  kept.newValues.lockPriority = 3;
  auto dropped = Updated<CSSSCOnlineUpdatePanelItem>(5);
  dropped.changed[SSSC_PANEL_LOCK_PRIORITY] = 1;
  dropped.changed[SSSC_PANEL_GATEWAY] = 1;
  dropped.oldValues.lockPriority = 1;
  dropped.oldValues.moreAddresses[1] = {0, 1, 2, 3, 4};
  // This new address must not survive. The gateway is changed only in the dropped item, so what
  // the kept item takes over is the old address 1.2.3.4.
  dropped.newValues.moreAddresses[1] = {0, 9, 9, 9, 9};
  dropped.changed[SSSC_PANEL_DEFAULT_DEST] = 1;
  // The name is for display only. Though the attribute is flagged, the kept item's name stays
  // empty.
  dropped.oldValues.defaultDestName = "MON 1";
  kept.MergeFrom(&dropped);
  EXPECT_EQ(kept.oldValues.lockPriority, 1);
  EXPECT_EQ(kept.newValues.lockPriority, 3);
  EXPECT_EQ(kept.newValues.moreAddresses[1][1], 1) << "the kept new value takes the dropped item's old one";
  EXPECT_EQ(kept.newValues.defaultDestName, "");

  auto list = Updated<CSSSCOnlineUpdateSVIncListItem>(1);
  list.SetMember(0, 0, 1, "A");
  auto droppedList = Updated<CSSSCOnlineUpdateSVIncListItem>(1);
  // The dropped item took the member out and the kept one put it back, so the merged old value
  // becomes 1.
  droppedList.SetMember(0, 1, 0, "A");
  droppedList.undoChanged = 1;
  // Only the dropped item changed the UNDO word, so its old 0x8000 becomes the kept item's new
  // value. Member 1 follows the same rule and ends at 1.
  droppedList.oldValues.undo = 0x8000;
  droppedList.SetMember(1, 1, 0, "B");
  list.MergeFrom(&droppedList);
  EXPECT_EQ(list.oldValues.members[0], 1);
  EXPECT_EQ(list.newValues.undo, 0x8000);
  EXPECT_EQ(list.newValues.members[1], 1);
  EXPECT_EQ(list.memberNames.count(1), 0u) << "names are not taken over";

  CSSSCOnlineUpdateSysParamItem sys;
  sys.SetOperation(kUpd);
  // Here 5 to 6 merges with the dropped 4 to 5, and the old value becomes 4. The parameter name,
  // changed only in the dropped item, gives its old text "Before" as the new text.
  sys.SetNumber(SYS_ATTR_CHOP_RATE, 5, 6);
  CSSSCOnlineUpdateSysParamItem droppedSys;
  droppedSys.SetOperation(kUpd);
  droppedSys.SetNumber(SYS_ATTR_CHOP_RATE, 4, 5);
  droppedSys.SetText(SYS_ATTR_NAME, "Before", "After");
  sys.MergeFrom(&droppedSys);
  EXPECT_EQ(sys.oldValues.numbers[SYS_ATTR_CHOP_RATE], 4);
  EXPECT_EQ(sys.newValues.texts[0], "Before");
}

TEST(SSSCListRelations, CopiesAreOfTheirOwnClass) {
  auto keys = Updated<CSSSCOnlineUpdateDKListItem>(3);
  keys.SetKeyType(191, 1, 2);
  auto copy = keys.Duplicate();
  // Checked before the cast below: Duplicate returns a pointer to the base class, and the
  // static_cast is only valid if the copy really is of the derived class.
  ASSERT_TRUE(keys.IsSameClass(copy.get()));
  EXPECT_EQ(static_cast<CSSSCOnlineUpdateDKListItem&>(*copy).keyTypeChanged[191], 1);

  CSSSCOnlineUpdateSysParamItem sys;
  sys.SetOperation(kUpd);
  sys.SetNumber(SYS_ATTR_BEHAVIOR, 1, 2);
  auto sysCopy = sys.Duplicate();
  ASSERT_TRUE(sys.IsSameClass(sysCopy.get()));
  // Equal descriptions show that the copy has the same operation, flags and values without
  // comparing them one by one.
  EXPECT_EQ(sysCopy->GetDescription(), sys.GetDescription());

  auto list = Updated<CSSSCOnlineUpdateLevListItem>(2);
  list.SetMember(3, 0, 1, "L4");
  auto listCopy = list.Duplicate();
  // The names are copied with the flags. at() throws if the entry is absent, so a missing name
  // fails the test instead of reading as an empty one.
  EXPECT_EQ(static_cast<CSSSCOnlineUpdateLevListItem&>(*listCopy).memberNames.at(3), "L4");
}
