// How small-scale change items relate to newer ones, take over a dropped
// item's values, and what their three texts say.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "SSSCTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateBlockItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateDesItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvEntryItem.h"
#include "vorlign/onlineupdate/SSSCOnlineUpdateSvgItem.h"

using namespace outest;

namespace {

// An item of the class with the id, operation and one changed flag (-1: none).
using RelationMake = std::function<std::unique_ptr<COnlineUpdateItem>(int id, int32_t op, int flag)>;

// Gives every class the same creation signature so that one table can drive them all. The lambda
// states its return type because the concrete pointer has to be converted to the base pointer on
// return; the flag is set before that, through the concrete class.
template <class Item>
RelationMake Maker() {
  return [](int id, int32_t op, int flag) -> std::unique_ptr<COnlineUpdateItem> {
    auto i = Made<Item>(op, id);
    // The check keeps -1 from being cast to size_t, which would turn it into a huge index.
    if (flag >= 0) i->changed[static_cast<size_t>(flag)] = 1;
    return i;
  };
}

// Two different attributes of one class. The queued item gets flagA; the new one gets flagA when a
// row asks for the same flag and flagB otherwise.
struct SSSCClassCase {
  const char* name;
  RelationMake make;
  int flagA;
  int flagB;  // -1: the class has one attribute only
};

// For sources and destinations, flags 0 to 3 are plain attributes and 4 + n stands for level n, so
// 4 + 3 is level 3. The salvo entry uses two source flags and not its destination, because two
// destination changes do not give the 3 that the standard table expects for equal flags.
const std::vector<SSSCClassCase>& Classes() {
  static const std::vector<SSSCClassCase> classes = {
      {"level", Maker<CSSSCOnlineUpdateLevItem>(), 0, 1},
      {"component", Maker<CSSSCOnlineUpdateCompItem>(), SSSC_COMP_NETMASK, SSSC_COMP_GATEWAY},
      {"category", Maker<CSSSCOnlineUpdateCatItem>(), 0, -1},
      {"source", Maker<CSSSCOnlineUpdateSrcItem>(), 4 + 3, 2},
      {"destination", Maker<CSSSCOnlineUpdateDesItem>(), 3, 4},
      {"block", Maker<CSSSCOnlineUpdateBlockItem>(), 0, 1},
      {"salvo group", Maker<CSSSCOnlineUpdateSvgItem>(), 0, 2},
      {"salvo entry", Maker<CSSSCOnlineUpdateSvEntryItem>(), SSSC_ENTRY_FIRST_SOURCE + 3, SSSC_ENTRY_FIRST_SOURCE},
  };
  return classes;
}

// expected is the value CompareWith returns on the queued item, with 0 for unrelated items. In the
// rows below a superseded queued item gives 1 whatever the operations are. sameFlag decides the
// result for two Updated items: 3 when they change the same attribute, 0 when they do not.
struct Row {
  int32_t queued;
  bool superseded;
  int32_t added;
  bool sameFlag;
  int expected;
};

// The family's table for a new item of the same class and id.
const std::vector<Row> kStandard = {
    {kAdd, true, kAdd, false, 1},   {kUpd, true, kDel, false, 1},   {kDel, true, kUpd, true, 1},
    {kAdd, false, kAdd, false, 1},  {kAdd, false, kDel, false, 3},  {kAdd, false, kUpd, false, 2},
    {kDel, false, kAdd, false, 2},  {kDel, false, kDel, false, 1},  {kDel, false, kUpd, false, 1},
    {kUpd, false, kAdd, false, 1},  {kUpd, false, kDel, false, 3},  {kUpd, false, kUpd, true, 3},
    {kUpd, false, kUpd, false, 0},  {kNone, false, kAdd, false, 0}, {kNone, false, kUpd, true, 0},
    {kAdd, false, kNone, false, 0}, {kUpd, false, kNone, true, 0},
};

}  // namespace

TEST(SSSCRelations, StandardTableForEveryClass) {
  for (const SSSCClassCase& c : Classes()) {
    for (const Row& r : kStandard) {
      // A class with a single attribute cannot have two updates to different attributes; flagB is
      // -1 there and the new item would carry no flag at all.
      if (c.flagB < 0 && r.queued == kUpd && r.added == kUpd && !r.sameFlag) continue;
      SCOPED_TRACE(std::string(c.name) + " queued " + std::to_string(r.queued) + (r.superseded ? "*" : "") + " new " +
                   std::to_string(r.added) + (r.sameFlag ? " same flag" : ""));
      auto queued = c.make(5, r.queued, c.flagA);
      queued->SetSuperseded(r.superseded);
      auto added = c.make(5, r.added, r.sameFlag ? c.flagA : c.flagB);
      // Overrides the row even where the queued block is superseded, so the check of the new
      // item's operation wins over that rule.
      int expected = r.expected;
      // A new Updated block relates to nothing.
      if (std::string(c.name) == "block" && r.added == kUpd) expected = 0;
      EXPECT_EQ(queued->CompareWith(added.get()), expected);
    }
    SCOPED_TRACE(c.name);
    // By the table, an Added item met by a delete of the same class and id gives 3. The items
    // below are deletes too, so their 0 comes from the differing id or class and not from the
    // operation.
    auto queued = c.make(5, kAdd, c.flagA);
    EXPECT_EQ(queued->CompareWith(nullptr), 0);
    EXPECT_EQ(queued->CompareWith(c.make(6, kDel, -1).get()), 0) << "another id";
    COnlineUpdateLevItem other;  // the other family's level, same id
    other.SetOperation(kDel);
    other.id = 5;
    EXPECT_EQ(queued->CompareWith(&other), 0) << "another class";
  }
}

// A level is related to components through newValues.levelId, and a salvo group to entries through
// newValues.group. The ids of parent and child differ here, so a match by id would not pass.
TEST(SSSCRelations, ParentsTakeTheirChildren) {
  struct Case {
    const char* name;
    int32_t op;
    bool superseded;
    int expected;
  };
  const Case cases[] = {{"superseded", kUpd, true, 1},
                        {"added", kAdd, false, 2},
                        {"deleted", kDel, false, 1},
                        {"updated", kUpd, false, 1},
                        {"no operation", kNone, false, 0}};
  // The result follows the state of the parent. The component is Updated and the entry Added, yet
  // both are expected to give the same value. An Updated parent gives 1 even though parent and
  // child share no changed attribute.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSSSCOnlineUpdateLevItem level;
    level.SetOperation(c.op);
    level.SetSuperseded(c.superseded);
    level.id = 2;
    CSSSCOnlineUpdateCompItem component;
    component.SetOperation(kUpd);
    component.id = 9;
    component.newValues.levelId = 2;
    EXPECT_EQ(level.CompareWith(&component), c.expected);
    // Moving the child to another parent removes the relation in each state, also when the parent
    // is superseded.
    component.newValues.levelId = 3;
    EXPECT_EQ(level.CompareWith(&component), 0) << "a component of another level";

    CSSSCOnlineUpdateSvgItem group;
    group.SetOperation(c.op);
    group.SetSuperseded(c.superseded);
    group.id = 4;
    CSSSCOnlineUpdateSvEntryItem entry;
    entry.SetOperation(kAdd);
    entry.id = 30;
    entry.newValues.group = 4;
    EXPECT_EQ(group.CompareWith(&entry), c.expected);
    entry.newValues.group = 5;
    EXPECT_EQ(group.CompareWith(&entry), 0);
  }
  // Children do not look back at their parents.
  CSSSCOnlineUpdateCompItem component;
  // The component has the level's id and also belongs to that level, so both ways of matching
  // would succeed; 0 shows that the relation runs from parent to child alone.
  component.SetOperation(kAdd);
  component.id = 2;
  component.newValues.levelId = 2;
  CSSSCOnlineUpdateLevItem level;
  level.SetOperation(kAdd);
  level.id = 2;
  EXPECT_EQ(component.CompareWith(&level), 0);
}

TEST(SSSCRelations, EntryUpdatesSupersedeOnlyThroughTheSameLevelsSource) {
  CSSSCOnlineUpdateSvEntryItem first;
  first.SetOperation(kUpd);
  first.id = 8;
  first.changed[SSSC_ENTRY_DESTINATION] = 1;
  // Copied before any level change is set, so at this point the two items share the destination
  // flag and nothing else.
  CSSSCOnlineUpdateSvEntryItem second = first;
  EXPECT_EQ(first.CompareWith(&second), 0) << "two destination changes stay unrelated";
  // SetLevelChange takes level index, old value, new value and level name, and sets the flag of
  // that level. Both items now change level 2, and this common source flag turns the result from 0
  // into 3.
  first.SetLevelChange(2, 1, 2, "B");
  second.SetLevelChange(2, 2, 3, "B");
  EXPECT_EQ(first.CompareWith(&second), 3);
}

// Eight levels have the indices 0 to 7. Index 8 is the first one refused and 100 lies far outside;
// neither may touch flags, values or names. Index 7 is still accepted and sets flag 4 + 7 = 11.
TEST(SSSCRelations, LevelIndexAtOrPastEightChangesNothing) {
  CSSSCOnlineUpdateSrcItem item;
  item.SetOperation(kUpd);
  const CSSSCOnlineUpdateSrcItem before = item;
  item.SetLevelChange(8, 1, 2, "ninth");
  item.SetLevelChange(100, 1, 2, "far");
  EXPECT_EQ(item.changed, before.changed);
  EXPECT_EQ(item.newValues.levels, before.newValues.levels);
  EXPECT_TRUE(item.levelNames.empty());
  item.SetLevelChange(7, 1, 2, "eighth");
  EXPECT_EQ(item.changed[4 + 7], 1);
  EXPECT_EQ(item.newValues.levels[7], 2);
}

// Merging joins two successive changes into one. removed goes from level 1 to 2 and child from 2
// to 3, so child ends as 1 to 3: the old value comes from the dropped item, the new one stays.
// Values the child did not change, such as the name, are taken over.
TEST(SSSCRelations, MergeTakesValuesButNotDisplayNames) {
  CSSSCOnlineUpdateCompItem removed;
  removed.SetOperation(kUpd);
  removed.id = 4;
  removed.changed[SSSC_COMP_LEVEL] = 1;
  removed.oldValues.levelId = 1;
  removed.oldValues.levelName = "L1";
  removed.newValues.levelId = 2;
  removed.newValues.levelName = "L2";
  removed.newValues.name = "Renamed earlier";
  CSSSCOnlineUpdateCompItem child;
  child.SetOperation(kUpd);
  child.id = 4;
  child.changed[SSSC_COMP_LEVEL] = 1;
  child.oldValues.levelId = 2;
  child.oldValues.levelName = "L2";
  child.newValues.levelId = 3;
  child.newValues.levelName = "L3";
  child.MergeFrom(&removed);
  EXPECT_EQ(child.oldValues.levelId, 1);
  // After the merge the old level id is 1 while the name beside it is still that of level 2, so
  // the names cannot be used to identify a level.
  EXPECT_EQ(child.oldValues.levelName, "L2") << "level names stay the child's";
  EXPECT_EQ(child.newValues.levelId, 3);
  EXPECT_EQ(child.newValues.name, "Renamed earlier");

  // Entries: destination and sources, not the names.
  CSSSCOnlineUpdateSvEntryItem gone;
  gone.SetOperation(kUpd);
  gone.id = 7;
  gone.newValues.destination = 12;
  gone.newValues.destinationName = "D12";
  // gone changes level 1 from 20 to 21 and entry from 21 to 22, which merges to 20 to 22. The
  // destination is not flagged in entry, so 12 is taken over, but its display name stays empty.
  gone.SetLevelChange(1, 20, 21, "gone's");
  CSSSCOnlineUpdateSvEntryItem entry;
  entry.SetOperation(kUpd);
  entry.id = 7;
  entry.SetLevelChange(1, 21, 22, "mine");
  entry.MergeFrom(&gone);
  EXPECT_EQ(entry.oldValues.levels[1], 20);
  EXPECT_EQ(entry.newValues.destination, 12);
  EXPECT_EQ(entry.newValues.destinationName, "");
  EXPECT_EQ(entry.levelNames.at(1), "mine");

  // Blocks do not merge.
  CSSSCOnlineUpdateBlockItem blockGone;
  blockGone.SetOperation(kUpd);
  blockGone.newValues.srcId = 5;
  CSSSCOnlineUpdateBlockItem block;
  block.SetOperation(kUpd);
  block.MergeFrom(&blockGone);
  EXPECT_EQ(block.newValues.srcId, 0);
}

TEST(SSSCTexts, ObjectTypeOperationAndDescription) {
  CSSSCOnlineUpdateLevItem level;
  level.SetOperation(kUpd);
  level.id = 3;
  // Flags 0, 4 and 5 are nickname, chop mode and port level. The last two are numbers in the item
  // and appear as TRUE or FALSE in the text.
  level.changed[0] = level.changed[4] = level.changed[5] = 1;
  level.oldValues.nickName = "OLD";
  level.newValues.nickName = "NEW";
  level.newValues.chopMode = 1;
  level.oldValues.portLevel = 1;

  CSSSCOnlineUpdateCompItem comp;
  // The nickname is not flagged, so the operation text takes it from newValues. For the level
  // above it is flagged, and the text shows the old name, "OLD", by which the object was known
  // before the change.
  comp.SetOperation(kUpd);
  comp.newValues.nickName = "C1";
  comp.changed[SSSC_COMP_GATEWAY] = comp.changed[SSSC_COMP_TYPE] = 1;
  // The leading byte is left out of the text: {0, 10, 0, 0, 1} is shown as 10.0.0.1.
  comp.oldValues.moreAddresses[1] = {0, 10, 0, 0, 1};
  comp.newValues.moreAddresses[1] = {0, 10, 0, 0, 254};
  comp.oldValues.compTypeName = "Video";
  comp.newValues.compTypeName = "Audio";

  CSSSCOnlineUpdateDesItem des;
  des.SetOperation(kUpd);
  des.newValues.name = "MON1";
  des.changed[3] = 1;
  des.oldValues.number = 4;
  des.newValues.number = 5;
  des.SetLevelChange(3, 1, 2, "Video");
  des.changed[4 + 5] = 1;  // a flagged level the caller did not name
  // Set last but listed first: the description follows the order of the flags, not the order in
  // which they were set. The unnamed level 5 is still listed, with an empty name.
  des.changed[0] = 1;
  des.oldValues.longName = "Monitor";
  des.newValues.longName = "Monitor one";

  CSSSCOnlineUpdateSrcItem src;
  src.SetOperation(kAdd);
  src.id = 12;
  src.newValues.name = "CAM";

  CSSSCOnlineUpdateBlockItem block;
  block.SetOperation(kAdd);
  block.id = 2;
  block.newValues.srcName = "CAM";
  block.newValues.destName = "MON";
  // A copy with the same values, so its empty operation text and description come from the Updated
  // operation alone.
  CSSSCOnlineUpdateBlockItem updatedBlock = block;
  updatedBlock.SetOperation(kUpd);

  CSSSCOnlineUpdateSvgItem group;
  group.SetOperation(kUpd);
  group.changed[2] = 1;
  group.oldValues.engName = "AM";
  group.newValues.engName = "MORN";

  CSSSCOnlineUpdateSvEntryItem entry;
  entry.SetOperation(kUpd);
  entry.id = 6;
  entry.newValues.groupName = "Morning";
  entry.changed[SSSC_ENTRY_DESTINATION] = 1;
  entry.oldValues.destinationName = "MON1";
  entry.newValues.destinationName = "MON2";
  entry.SetLevelChange(0, 3, 4, "Video");
  // The copy keeps its changed flags, yet the text of an Added entry lists id and group and
  // ignores them.
  CSSSCOnlineUpdateSvEntryItem addedEntry = entry;
  addedEntry.SetOperation(kAdd);

  CSSSCOnlineUpdateCatItem cat;

  // The items are held by reference to the base class, so the texts are reached through virtual
  // calls and nothing is sliced. The objects above must outlive the table.
  struct Case {
    const char* name;
    const COnlineUpdateItem& item;
    std::string type, operation, description;
  };
  const Case cases[] = {
      {"level", level, "Level", "Updated level \"OLD\"",
       "Updated the following attributes:   Nickname( OLD --> NEW )   Chop Mode( FALSE --> TRUE )   Port Level( TRUE "
       "--> FALSE ) ."},
      {"component", comp, "Component", "Updated component \"C1\"",
       "Updated the following attributes:   Gateway( 10.0.0.1 --> 10.0.0.254 )   Component Type( Video --> Audio ) ."},
      {"destination", des, "Destination", "Updated destination \"MON1\"",
       "Updated the following attributes:   Long Name( Monitor --> Monitor one )   Number( 4 --> 5 )   Output on "
       "Level \"Video\"( 1 --> 2 )   Output on Level \"\"( 0 --> 0 ) ."},
      {"source", src, "Source", "Added source \"CAM\"", "ID: 12, Name: CAM."},
      {"block", block, "Source-Dest Block", "Added block of destination \"MON\"",
       "ID: 2, Destination: MON, Source: CAM."},
      {"updated block", updatedBlock, "Source-Dest Block", "", ""},
      {"salvo group", group, "Salvo Group", "Updated salvo group \"AM\"",
       "Updated the following attributes:   Engineering Name( AM --> MORN ) ."},
      {"salvo entry", entry, "Salvo Entry", "Updated salvo entry",
       "Updated the following attributes of Salvo (ID: 6, Salvo Group: Morning):   Destination( MON1 --> MON2 )   "
       "Source "
       "on Level \"Video\"( 3 --> 4 ) ."},
      {"added salvo entry", addedEntry, "Salvo Entry", "Added salvo entry", "ID: 6, Salvo Group: Morning."},
      {"no operation", cat, "Category", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.item.GetObjectType(), c.type);
    EXPECT_EQ(c.item.GetOperationText(), c.operation);
    EXPECT_EQ(c.item.GetDescription(), c.description);
  }
}

// Duplicate is called on an item with a level name, a superseded mark and a changed level, the
// parts easily forgotten when a field is added to the class. Comparing the descriptions also
// covers the changed flags, which have no check of their own.
TEST(SSSCTexts, CopiesAreOfTheirOwnClassAndCarryEveryField) {
  CSSSCOnlineUpdateSrcItem src;
  src.SetOperation(kUpd);
  src.SetSuperseded(1);
  src.id = 9;
  src.SetLevelChange(2, 5, 6, "Audio");
  const auto copy = src.Duplicate();
  // Asserted first because the dynamic_cast to a reference below would throw if the copy had
  // another class.
  ASSERT_TRUE(src.IsSameClass(copy.get()));
  const auto& c = dynamic_cast<const CSSSCOnlineUpdateSrcItem&>(*copy);
  EXPECT_EQ(c.IsSuperseded(), 1);
  EXPECT_EQ(c.id, 9);
  EXPECT_EQ(c.levelNames, src.levelNames);
  EXPECT_EQ(c.newValues.levels[2], 6);
  EXPECT_EQ(c.GetDescription(), src.GetDescription());
  // A different class is not assigned.
  CSSSCOnlineUpdateDesItem des;
  // Source and destination have much the same fields, but CopyFrom looks at the class: the id
  // stays 0 and does not become 9.
  des.CopyFrom(&src);
  EXPECT_EQ(des.id, 0);
}
