// How a queued change item relates to a newly added one (CompareWith) and
// how it takes over a dropped superseded item's values (MergeFrom).
#include <gtest/gtest.h>

#include "OnlineUpdateTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateCatItem.h"
#include "vorlign/onlineupdate/OnlineUpdateCompItem.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"
#include "vorlign/onlineupdate/OnlineUpdateTielineItem.h"

using namespace outest::ops;

namespace {

// Sets only the operation, the id and the listed flags, so both value sets keep their defaults and
// a CompareWith result rests on those three alone unless a test fills in more. {0, 4}, for
// example, raises flags 0 and 4. An index must lie within the item's own flags, as nothing here
// checks it.
template <class Item>
Item RelationItem(int32_t op, int32_t id, std::initializer_list<size_t> changed = {}) {
  Item item;
  item.SetOperation(op);
  item.id = id;
  for (size_t i : changed) item.changed[i] = 1;
  return item;
}

}  // namespace

TEST(OnlineUpdateRelations, SameEntityTable) {
  struct Case {
    int32_t queued, added;
    int expected;
  };
  // The order within a pair matters: added then deleted gives 3, deleted then added gives 2. An
  // item without an operation gives 0 on whichever side it stands. Update then update is left out
  // because its result depends on the changed flags, which the next test varies.
  const Case cases[] = {
      {A, A, 1}, {A, D, 3}, {A, U, 2},  //
      {D, A, 2}, {D, D, 1}, {D, U, 1},  //
      {U, A, 1}, {U, D, 3},             //
      {N, A, 0}, {N, D, 0}, {N, U, 0},  //
      {A, N, 0},
  };
  for (const Case& c : cases) {
    // Names the failing pair, since a failure inside the loop would otherwise report the same line
    // for each row.
    SCOPED_TRACE(testing::Message() << c.queued << " then " << c.added);
    const auto queued = RelationItem<COnlineUpdateTielineItem>(c.queued, 5, {1});
    const auto added = RelationItem<COnlineUpdateTielineItem>(c.added, 5, {1});
    EXPECT_EQ(queued.CompareWith(&added), c.expected);
  }
}

TEST(OnlineUpdateRelations, UpdatesSupersedeOnlyWhenTheyShareAChangedAttribute) {
  struct Case {
    std::initializer_list<size_t> queued, added;
    int expected;
  };
  // {0, 4} and {4} share flag 4 and give 3, while {0} and {1} share none and give 0. Two updates
  // without any flag have nothing in common either, so the same id alone is not enough.
  const Case cases[] = {
      {{0}, {1}, 0},
      {{0, 4}, {4}, 3},
      {{6}, {6}, 3},
      {{}, {}, 0},
  };
  for (const Case& c : cases) {
    const auto queued = RelationItem<COnlineUpdateLevItem>(U, 2, c.queued);
    const auto added = RelationItem<COnlineUpdateLevItem>(U, 2, c.added);
    EXPECT_EQ(queued.CompareWith(&added), c.expected);
  }
  // Sources: levels are attributes of their own.
  const auto level3 = RelationItem<COnlineUpdateSrcItem>(U, 9, {4 + 3});
  // The flag of a source level is 4 plus the level number, so level 3 is flag 7 and level 5 is
  // flag 9. Both items change an input, but not the same one, and therefore stay unrelated.
  const auto level5 = RelationItem<COnlineUpdateSrcItem>(U, 9, {4 + 5});
  const auto level3again = RelationItem<COnlineUpdateSrcItem>(U, 9, {4 + 3});
  EXPECT_EQ(level3.CompareWith(&level5), 0);
  EXPECT_EQ(level3.CompareWith(&level3again), 3);
}

TEST(OnlineUpdateRelations, OtherEntitiesAndSupersededItems) {
  const auto queued = RelationItem<COnlineUpdateCatItem>(A, 4);
  const auto otherId = RelationItem<COnlineUpdateCatItem>(D, 5);
  // Has the queued item's id 4 but another class. Added then deleted would give 3 for the same
  // entity, so a 0 here can only come from the class.
  const auto otherClass = RelationItem<COnlineUpdateTielineItem>(D, 4);
  EXPECT_EQ(queued.CompareWith(&otherId), 0);
  EXPECT_EQ(queued.CompareWith(&otherClass), 0);
  EXPECT_EQ(queued.CompareWith(nullptr), 0);

  auto superseded = RelationItem<COnlineUpdateCatItem>(U, 4, {0});
  superseded.SetSuperseded(1);
  // Without the superseded mark, the delete and the update sharing flag 0 would both give 3. With
  // it each operation gives 1, so an item already superseded is not reported as superseded a
  // second time.
  for (int32_t op : {A, D, U}) {
    const auto later = RelationItem<COnlineUpdateCatItem>(op, 4, {0});
    EXPECT_EQ(superseded.CompareWith(&later), 1) << op;
  }
}

TEST(OnlineUpdateRelations, LevelAndItsComponents) {
  auto component = RelationItem<COnlineUpdateCompItem>(A, 40);
  // This field ties a component to its level: it is matched against the level item's id 3, while
  // the component's own id is 40.
  component.newValues.levelId = 3;
  struct Case {
    int32_t op;
    bool superseded;
    int expected;
  };
  // Only a level that is itself being added, and is not superseded, gives 2 for a component added
  // on it. The last row is the first one with the mark set, and falls to 1.
  const Case cases[] = {{A, false, 2}, {D, false, 1}, {U, false, 1}, {N, false, 0}, {A, true, 1}};
  for (const Case& c : cases) {
    auto level = RelationItem<COnlineUpdateLevItem>(c.op, 3);
    level.SetSuperseded(c.superseded);
    EXPECT_EQ(level.CompareWith(&component), c.expected) << c.op << " " << c.superseded;
  }
  auto onOtherLevel = component;
  onOtherLevel.newValues.levelId = 4;
  EXPECT_EQ(RelationItem<COnlineUpdateLevItem>(A, 3).CompareWith(&onOtherLevel), 0);
  // A component's own id is not a level id; a component relates to no level.
  const auto sameIdLevel = RelationItem<COnlineUpdateLevItem>(A, 40);
  EXPECT_EQ(component.CompareWith(&sameIdLevel), 0);
}

TEST(OnlineUpdateRelations, MergeTakesTheDroppedItemsValues) {
  // The kept item is the later edit, MID to NEW, and the dropped one the earlier, FIRST to MID.
  // Together they must read FIRST to NEW. Nickname is changed in both, chopMode only in the
  // dropped item and name in neither, which covers each way a value can be taken over.
  auto kept = RelationItem<COnlineUpdateLevItem>(U, 2, {0});
  kept.oldValues.nickName = "MID";
  kept.newValues.nickName = "NEW";
  kept.newValues.name = "kept name";
  kept.newValues.chopMode = 1;

  auto dropped = RelationItem<COnlineUpdateLevItem>(U, 2, {0, 4});
  dropped.oldValues.nickName = "FIRST";
  dropped.newValues.nickName = "MID";
  dropped.oldValues.chopMode = 0;
  dropped.newValues.chopMode = 1;
  dropped.newValues.name = "dropped name";

  kept.MergeFrom(&dropped);
  EXPECT_EQ(kept.oldValues.nickName, "FIRST") << "changed here: the old value is taken over";
  EXPECT_EQ(kept.newValues.nickName, "NEW");
  EXPECT_EQ(kept.newValues.chopMode, 0) << "unchanged here: the dropped item's old value";
  EXPECT_EQ(kept.newValues.name, "dropped name") << "changed in neither: its new value";
  EXPECT_EQ(kept.changed[4], 0) << "flags stay";
  // chopMode is missing from the text although its new value was just replaced, because the
  // description goes by the flags and flag 4 is still clear.
  EXPECT_EQ(kept.GetDescription(), "Updated the following attributes:   Nickname( FIRST --> NEW ) .");
}

TEST(OnlineUpdateRelations, MergeLeavesDisplayNamesAndTheLevelMap) {
  // The level id follows the dropped item but its display name does not, so after the merge the
  // old values hold id 1 beside the name AUDIO.
  auto kept = RelationItem<COnlineUpdateCompItem>(U, 5, {COMP_ATTR_LEVEL});
  kept.oldValues.levelId = 2;
  kept.oldValues.levelName = "AUDIO";
  auto dropped = RelationItem<COnlineUpdateCompItem>(U, 5, {COMP_ATTR_LEVEL});
  dropped.oldValues.levelId = 1;
  dropped.oldValues.levelName = "VIDEO";
  kept.MergeFrom(&dropped);
  EXPECT_EQ(kept.oldValues.levelId, 1);
  EXPECT_EQ(kept.oldValues.levelName, "AUDIO");

  auto src = RelationItem<COnlineUpdateSrcItem>(U, 5, {4});
  src.levelNames[0] = "mine";
  auto other = RelationItem<COnlineUpdateSrcItem>(U, 5, {4});
  other.oldValues.levels[0] = 7;
  other.levelNames[0] = "theirs";
  other.levelNames[1] = "more";
  src.MergeFrom(&other);
  EXPECT_EQ(src.oldValues.levels[0], 7);
  // Checked before the lookup below, because indexing a map with [] could add the very entry being
  // looked for.
  EXPECT_EQ(src.levelNames.size(), 1u);
  EXPECT_EQ(src.levelNames[0], "mine");
}

TEST(OnlineUpdateRelations, MergeChangesNothingForAnotherClassOrANonUpdate) {
  auto item = RelationItem<COnlineUpdateCatItem>(U, 1, {0});
  item.oldValues.name = "OLD";
  item.newValues.name = "NEW";
  const auto before = item;
  auto added = RelationItem<COnlineUpdateCatItem>(A, 1);
  added.newValues.name = "ADDED";
  auto deleted = RelationItem<COnlineUpdateCatItem>(D, 1);
  auto otherClass = RelationItem<COnlineUpdateTielineItem>(U, 1, {0});
  otherClass.oldValues.name = "TIE";
  // The merges run one after another on the same item, so a change made by any of them would show
  // up. The list type is spelled out because pointers to different classes give no common type to
  // deduce.
  for (const COnlineUpdateItem* other :
       std::initializer_list<const COnlineUpdateItem*>{&added, &deleted, &otherClass, nullptr}) {
    item.MergeFrom(other);
    EXPECT_EQ(item.oldValues.name, before.oldValues.name);
    EXPECT_EQ(item.newValues.name, before.newValues.name);
  }
  // The reverse case: the receiving item is an add, and an update of the same category must leave
  // its value alone.
  auto asAdded = RelationItem<COnlineUpdateCatItem>(A, 1);
  asAdded.newValues.name = "MINE";
  auto update = RelationItem<COnlineUpdateCatItem>(U, 1, {0});
  update.oldValues.name = "X";
  asAdded.MergeFrom(&update);
  EXPECT_EQ(asAdded.newValues.name, "MINE");
}
