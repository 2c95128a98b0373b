// How queued block, salvo, list, key-list, panel and system-parameter items
// relate to a new item, how a superseded one hands its values to its
// children, and how the items copy.
#include <gtest/gtest.h>

#include <functional>

#include "ChangeItemFixtures.h"
#include "OnlineUpdateTestSupport.h"
#include "QueueTestSupport.h"

using namespace outest;
using namespace outest::ops;

namespace {

// `expected` is what the queued item's CompareWith answers about the added one. The order of the
// two matters: a block added and then deleted gives 3, deleted and then added gives 2.
struct RelationCase {
  const char* name;
  // The rows hold factories, so each item is built while its row runs and belongs to that run
  // alone.
  std::function<std::unique_ptr<COnlineUpdateItem>()> queued;
  std::function<std::unique_ptr<COnlineUpdateItem>()> added;
  int expected;
};

// Returns a factory for an item of class T with the given operation and id. `f` is copied into the
// factory and applied to each item it makes. It is optional, and the check is needed because
// calling an empty std::function throws.
template <class T>
std::function<std::unique_ptr<COnlineUpdateItem>()> With(int32_t op, int32_t id, std::function<void(T&)> f = {}) {
  return [=] {
    auto i = Made<T>(op, id);
    if (f) f(*i);
    return std::unique_ptr<COnlineUpdateItem>(std::move(i));
  };
}

// Entries all get id 1 and differ by group only. The group is set before `f` runs, so `f` may
// still change it.
std::function<std::unique_ptr<COnlineUpdateItem>()> Entry(int32_t op, int32_t group,
                                                          std::function<void(COnlineUpdateSvEntryItem&)> f = {}) {
  return With<COnlineUpdateSvEntryItem>(op, 1, [=](COnlineUpdateSvEntryItem& e) {
    e.salvoGroupId = group;
    if (f) f(e);
  });
}

// Changes one attribute from 0 to 1, so two of these items can meet only through the attribute
// itself.
std::function<std::unique_ptr<COnlineUpdateItem>()> Sys(size_t attribute) {
  return [=] {
    auto i = std::make_unique<COnlineUpdateSysParamItem>();
    i->SetOperation(U);
    i->SetNumber(attribute, 0, 1);
    return std::unique_ptr<COnlineUpdateItem>(std::move(i));
  };
}

// Two updates of one object give 3 when both changed the same thing and 0 when they did not; entry
// updates that share only the destination, changed[17], also give 0. A salvo group compares its id
// with the entry's salvoGroupId, not with the entry's own id: group 1 and entry 1 of group 2 give
// 0. Equal ids in different classes do not relate. Added and then updated depends on the class: 0
// for a block, 2 for a level list. Indexes count from 0, so SetMember(11, ...) is source 12.
const RelationCase kChangeItemRelationCases[] = {
    {"block added, then deleted", With<COnlineUpdateBlockItem>(A, 1), With<COnlineUpdateBlockItem>(D, 1), 3},
    {"block added, then updated", With<COnlineUpdateBlockItem>(A, 1), With<COnlineUpdateBlockItem>(U, 1), 0},
    {"block deleted, then added", With<COnlineUpdateBlockItem>(D, 1), With<COnlineUpdateBlockItem>(A, 1), 2},
    {"salvo group added, then an entry of it", With<COnlineUpdateSvgItem>(A, 5), Entry(A, 5), 2},
    {"salvo group deleted, then an entry of it", With<COnlineUpdateSvgItem>(D, 5), Entry(U, 5), 1},
    {"salvo group updated, then an entry of it", With<COnlineUpdateSvgItem>(U, 5), Entry(D, 5), 1},
    {"superseded salvo group, then an entry of it",
     With<COnlineUpdateSvgItem>(A, 5, [](COnlineUpdateSvgItem& g) { g.SetSuperseded(1); }), Entry(A, 5), 1},
    {"salvo group, then an entry of another group", With<COnlineUpdateSvgItem>(A, 5), Entry(A, 6), 0},
    {"salvo group 1, then salvo entry 1 of group 2", With<COnlineUpdateSvgItem>(A, 1), Entry(A, 2), 0},
    {"entry updates that both changed only the destination",
     Entry(U, 5, [](COnlineUpdateSvEntryItem& e) { e.changed[17] = 1; }),
     Entry(U, 5, [](COnlineUpdateSvEntryItem& e) { e.changed[17] = 1; }), 0},
    {"entry updates that both changed level 2",
     Entry(U, 5, [](COnlineUpdateSvEntryItem& e) { e.SetLevelSource(1, 0, 1, ""); }),
     Entry(U, 5, [](COnlineUpdateSvEntryItem& e) { e.SetLevelSource(1, 1, 2, ""); }), 3},
    {"source include list updates of different sources",
     With<COnlineUpdateSrcIncListItem>(U, 7, [](auto& l) { l.SetMember(11, 0, 1, ""); }),
     With<COnlineUpdateSrcIncListItem>(U, 7, [](auto& l) { l.SetMember(12, 0, 1, ""); }), 0},
    {"source include list updates both of source 12",
     With<COnlineUpdateSrcIncListItem>(U, 7, [](auto& l) { l.SetMember(11, 0, 1, ""); }),
     With<COnlineUpdateSrcIncListItem>(U, 7, [](auto& l) { l.SetMember(11, 1, 0, ""); }), 3},
    {"include lists of another id", With<COnlineUpdateSrcIncListItem>(A, 7), With<COnlineUpdateSrcIncListItem>(D, 8),
     0},
    {"a source list and a destination list of one id", With<COnlineUpdateSrcIncListItem>(A, 7),
     With<COnlineUpdateDesIncListItem>(D, 7), 0},
    {"salvo include list UNDO changed twice",
     With<COnlineUpdateSVIncListItem>(U, 4, [](auto& l) { l.undoChanged = 1; }),
     With<COnlineUpdateSVIncListItem>(U, 4, [](auto& l) { l.undoChanged = 1; }), 3},
    {"level list added, then updated", With<COnlineUpdateLevListItem>(A, 2), With<COnlineUpdateLevListItem>(U, 2), 2},
    {"salvo key lists, panel type changed twice",
     With<COnlineUpdateSKListItem>(U, 6, [](auto& l) { l.panelTypeChanged = 1; }),
     With<COnlineUpdateSKListItem>(U, 6, [](auto& l) { l.panelTypeChanged = 1; }), 3},
    {"salvo key lists, different keys", With<COnlineUpdateSKListItem>(U, 6, [](auto& l) { l.SetSalvoGroup(0, 0, 1); }),
     With<COnlineUpdateSKListItem>(U, 6, [](auto& l) { l.SetSalvoGroup(1, 0, 1); }), 0},
    {"panels that both changed the lock priority",
     With<COnlineUpdatePanelItem>(U, 12, [](auto& p) { p.changed[PANEL_ATTR_LOCK_PRIORITY] = 1; }),
     With<COnlineUpdatePanelItem>(U, 12, [](auto& p) { p.changed[PANEL_ATTR_LOCK_PRIORITY] = 1; }), 3},
    {"panels that changed different attributes",
     With<COnlineUpdatePanelItem>(U, 12, [](auto& p) { p.changed[PANEL_ATTR_LOCK_PRIORITY] = 1; }),
     With<COnlineUpdatePanelItem>(U, 12, [](auto& p) { p.changed[PANEL_ATTR_CUSTOM_MSG2] = 1; }), 0},
    {"system parameters, chop rate twice", Sys(SYS_ATTR_CHOP_RATE), Sys(SYS_ATTR_CHOP_RATE), 3},
    {"system parameters, different attributes", Sys(SYS_ATTR_CHOP_RATE), Sys(SYS_ATTR_BEHAVIOR), 0},
    {"system parameters and a panel", Sys(SYS_ATTR_CHOP_RATE), With<COnlineUpdatePanelItem>(U, 12), 0},
};

}  // namespace

TEST(ChangeItemRelations, QueuedItemAnswersTheNewOne) {
  for (const RelationCase& c : kChangeItemRelationCases) {
    SCOPED_TRACE(c.name);
    auto queued = c.queued();
    auto added = c.added();
    // Asks the queued item about the new one, not the other way round. EXPECT lets the remaining
    // rows run after a mismatch.
    EXPECT_EQ(queued->CompareWith(added.get()), c.expected);
  }
}

namespace {

// A queued data key list update that changed the types of keys 1 and 2.
std::unique_ptr<COnlineUpdateDKListItem> QueuedTypes() {
  auto q = Made<COnlineUpdateDKListItem>(U, 9);
  q->SetKeyType(0, 1, 2);
  q->SetKeyType(1, 3, 4);
  // A change of a second attribute, at key 6. It lets the test below tell whether only the
  // attribute where two items meet is taken over, or everything the queued item changed.
  q->SetValue2(5, 7, 8);
  return q;
}

}  // namespace

// RelateNewItem goes further than CompareWith: when it answers 3 it also writes into the new item.
// The attributes are handled separately, so a meeting at one key's type moves the changes of other
// keys' types but no second values.
TEST(ChangeItemRelations, DataKeyUpdateTakesOverTheChangesOfTheAttributeWhereTheyMeet) {
  // They meet at key 2's type: the new item takes key 1's type change over.
  auto queued = QueuedTypes();
  auto added = Made<COnlineUpdateDKListItem>(U, 9);
  added->SetKeyType(1, 4, 5);
  added->SetValue2(2, 0, 6);
  EXPECT_EQ(queued->RelateNewItem(added.get()), 3);
  // Key 1 was changed by the queued item alone. Its flag, old value 1 and new value 2 all have to
  // arrive, since the description prints old and new for each flagged key.
  EXPECT_EQ(added->keyTypeChanged[0], 1);
  EXPECT_EQ(added->oldValues.keyType[0], 1);
  EXPECT_EQ(added->newValues.keyType[0], 2);
  EXPECT_EQ(added->newValues.keyType[1], 5) << "its own change of key 2 stays";
  EXPECT_EQ(added->newValues.value2[2], 6);
  EXPECT_EQ(added->value2Changed[5], 0) << "second values did not meet";

  // They meet only at a second value: only second-value changes move.
  auto queued2 = QueuedTypes();
  auto other = Made<COnlineUpdateDKListItem>(U, 9);
  // Index 5 is the one second value the queued item changed as well, so the two meet there and the
  // type changes of keys 1 and 2 stay behind.
  other->SetValue2(5, 8, 9);
  EXPECT_EQ(queued2->RelateNewItem(other.get()), 3);
  EXPECT_EQ(other->keyTypeChanged[0], 0);
  EXPECT_EQ(other->keyTypeChanged[1], 0);

  // They do not meet: nothing moves.
  auto apart = Made<COnlineUpdateDKListItem>(U, 9);
  // The queued item has no first-value change at all, so the answer is 0 and the new item must
  // come out unaltered.
  apart->SetValue1(7, 0, 1);
  EXPECT_EQ(QueuedTypes()->RelateNewItem(apart.get()), 0);
  EXPECT_EQ(apart->keyTypeChanged[0], 0);
}

// The same takeover through the queue. AddUpdateItem works on a copy of the caller's item, so the
// taken-over change has to be looked for in the stored node, not in `added`.
TEST(ChangeItemRelations, TheQueueStoresTheNewItemWithTheChangesItTookOver) {
  qtest::FrameFake frame;
  ModelPair p(2);
  p.Model().SetOnlineUpdating(1);
  COnlineUpdateQueue q;
  q.SetController(p.unit.pair);
  auto queued = QueuedTypes();
  q.AddUpdateItem(*queued, 1);
  COnlineUpdateDKListItem added;
  added.SetOperation(U);
  added.id = 9;
  added.SetKeyType(1, 4, 5);
  q.AddUpdateItem(added, 1);

  EXPECT_EQ(added.keyTypeChanged[0], 0) << "the caller's item stays as it was";
  // The second item does not become another child of the root; it goes under the first one, which
  // stays in the tree marked as superseded.
  ASSERT_EQ(q.Root().Children().size(), 1u);
  const auto& top = *q.Root().Children()[0];
  EXPECT_TRUE(top.item->IsSuperseded());
  ASSERT_EQ(top.Children().size(), 1u);
  const auto& stored = static_cast<const COnlineUpdateDKListItem&>(*top.Children()[0]->item);
  // Compares addresses: the superseding item must be the queue's own stored copy. A pointer to the
  // caller's `added` would dangle once that object is gone.
  EXPECT_EQ(top.item->GetSupersedingItem(), &stored);
  EXPECT_EQ(stored.keyTypeChanged[0], 1);
  EXPECT_EQ(stored.newValues.keyType[0], 2);
  // Key 1 comes from the queued item, 1 to 2. Key 2 is the new item's own change, 4 to 5, and
  // keeps its old value 4 rather than the queued item's 3. The queued second value of key 6 is
  // missing, as it did not meet anything.
  EXPECT_EQ(stored.GetDescription(),
            "Updated the following attributes:   Type of Key1( SRC --> DST )   Type of Key2( FEAT --> SSRC ) .");
}

// MergeFrom hands the values of a dropped item to its child. Where both changed an attribute, the
// child takes the dropped item's old value; where the child changed nothing, it takes the value
// into its new values. Names kept for display are left alone, so after a merge they may belong to
// another value than the one stored beside them.
TEST(ChangeItemRelations, MergeTakesValuesButLeavesDisplayTextsAndNameMaps) {
  auto child = Made<COnlineUpdatePanelItem>(U, 12);
  child->changed[PANEL_ATTR_LEVEL_LIST] = 1;
  child->oldValues.levelList = 1;
  child->oldValues.levelListName = "mine";
  auto dropped = Made<COnlineUpdatePanelItem>(U, 12);
  dropped->changed[PANEL_ATTR_LEVEL_LIST] = 1;
  dropped->oldValues.levelList = 4;
  dropped->oldValues.levelListName = "theirs";
  dropped->newValues.customMsg1 = "msg";
  child->MergeFrom(dropped.get());
  // The old level list moves from 1 to 4, while the text next to it stays "mine".
  EXPECT_EQ(child->oldValues.levelList, 4);
  EXPECT_EQ(child->oldValues.levelListName, "mine");
  EXPECT_EQ(child->newValues.customMsg1, "msg");

  auto list = Made<COnlineUpdateLevListItem>(U, 2);
  list->SetMember(3, 0, 1, "mine");
  auto gone = Made<COnlineUpdateLevListItem>(U, 2);
  gone->SetMember(3, 1, 0, "theirs");
  gone->nameChanged = 1;
  gone->oldValues.name = "First";
  list->MergeFrom(gone.get());
  EXPECT_EQ(list->oldValues.members[3], 1);
  EXPECT_EQ(list->memberNames.at(3), "mine");
  // The dropped list had changed its name away from "First". The child did not touch the name, so
  // that earlier name becomes its new value.
  EXPECT_EQ(list->newValues.name, "First");

  auto sys = Made<COnlineUpdateLevListItem>(A, 2);  // an Added item merges nothing
  sys->newValues.name = "kept";
  // Without the rule for added items this call would replace "kept" with "First", as it did for
  // the updated list above.
  sys->MergeFrom(gone.get());
  EXPECT_EQ(sys->newValues.name, "kept");
}

namespace {

// One class for the copy test, made through the base pointer so that a single loop covers them
// all.
struct CopyCase {
  const char* name;
  std::function<std::unique_ptr<COnlineUpdateItem>()> make;
  const char* objectType;
};

// A plain function template, so Fresh<T> can stand in the table without a lambda for each class.
template <class T>
std::unique_ptr<COnlineUpdateItem> Fresh() {
  return std::make_unique<T>();
}

const CopyCase kCopyCases[] = {
    {"salvo entry", Fresh<COnlineUpdateSvEntryItem>, "Salvo Entry"},
    {"level list", Fresh<COnlineUpdateLevListItem>, "Level List"},
    {"salvo include list", Fresh<COnlineUpdateSVIncListItem>, "Salvo List"},
    {"source include list", Fresh<COnlineUpdateSrcIncListItem>, "Source Include List"},
    {"destination include list", Fresh<COnlineUpdateDesIncListItem>, "Destination Include List"},
};

// Marks member (or level) 0 and 3 changed with names, and the item superseded.
void Fill(COnlineUpdateItem& item, const COnlineUpdateItem* by) {
  // The operation has to be set, because an item left at the default -1 has an empty description
  // and comparing two descriptions would prove nothing.
  item.SetOperation(U);
  item.SetSuperseded(1);
  item.SetSupersedingItem(by);
  if (auto* e = dynamic_cast<COnlineUpdateSvEntryItem*>(&item)) {
    e->SetLevelSource(0, 1, 2, "Video");
    e->SetLevelSource(3, 3, 4, "Audio");
    return;
  }
  // A generic lambda, because SetMember is called on each concrete list class. Both directions are
  // covered: member 0 goes into the list and member 3 out of it.
  auto set = [](auto& l) {
    l.SetMember(0, 0, 1, "First");
    l.SetMember(3, 1, 0, "Fourth");
  };
  if (auto* l = dynamic_cast<COnlineUpdateLevListItem*>(&item)) set(*l);
  if (auto* l = dynamic_cast<COnlineUpdateSVIncListItem*>(&item)) set(*l);
  if (auto* l = dynamic_cast<COnlineUpdateSrcIncListItem*>(&item)) set(*l);
  if (auto* l = dynamic_cast<COnlineUpdateDesIncListItem*>(&item)) set(*l);
}

// How many display names the item's name map holds.
size_t NamesHeld(const COnlineUpdateItem& item) {
  if (auto* e = dynamic_cast<const COnlineUpdateSvEntryItem*>(&item)) return e->levelNames.size();
  if (auto* l = dynamic_cast<const COnlineUpdateLevListItem*>(&item)) return l->memberNames.size();
  if (auto* l = dynamic_cast<const COnlineUpdateSVIncListItem*>(&item)) return l->memberNames.size();
  if (auto* l = dynamic_cast<const COnlineUpdateSrcIncListItem*>(&item)) return l->memberNames.size();
  if (auto* l = dynamic_cast<const COnlineUpdateDesIncListItem*>(&item)) return l->memberNames.size();
  // A class without a branch here counts as 0 names, so a row added to kCopyCases fails the check
  // for 2 until its class is listed above.
  return 0;
}

}  // namespace

TEST(ChangeItemCopies, DefaultsCopiesAndAssignmentOfTheFiveClasses) {
  for (const CopyCase& c : kCopyCases) {
    SCOPED_TRACE(c.name);
    auto fresh = c.make();
    EXPECT_EQ(fresh->GetObjectType(), c.objectType);
    EXPECT_EQ(fresh->GetOperation(), -1);
    EXPECT_EQ(fresh->GetDescription(), "");
    EXPECT_EQ(fresh->GetOperationText(), "");

    auto source = c.make();
    // `fresh` doubles as the superseding item. It lives until the end of the loop body, longer
    // than the copies that point to it.
    Fill(*source, fresh.get());
    auto copy = source->Duplicate();
    EXPECT_TRUE(copy->IsSameClass(source.get()));
    EXPECT_EQ(copy->GetDescription(), source->GetDescription()) << "the name map came along";
    EXPECT_EQ(NamesHeld(*copy), 2u);
    EXPECT_TRUE(copy->IsSuperseded());
    // The copy points to the same superseding item as its source; that item is not duplicated.
    EXPECT_EQ(copy->GetSupersedingItem(), fresh.get());

    // Assigning an item with an empty map empties the target's map.
    auto empty = c.make();
    empty->SetOperation(U);
    // The target holds two names and the superseded mark at this point. Assignment has to replace
    // both, not add to them, or names of the old content would turn up in later descriptions.
    copy->CopyFrom(empty.get());
    EXPECT_EQ(NamesHeld(*copy), 0u);
    EXPECT_EQ(copy->GetDescription(), empty->GetDescription());
    EXPECT_FALSE(copy->IsSuperseded());
  }
}
