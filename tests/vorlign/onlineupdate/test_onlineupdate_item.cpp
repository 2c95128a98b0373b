// The change-item base, construction, copying through the item's own class
// and the initialisers that fill an item from a record of the model.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <typeinfo>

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

// One row per item class, pairing a factory with the text its items must answer from
// GetObjectType. The same text labels the trace, so a failure inside a loop names the class it
// came from.
struct ClassCase {
  const char* objectType;
  std::function<std::unique_ptr<COnlineUpdateItem>()> make;
};

// The fresh-item test and the duplicate test both walk this table, so a class added here is
// covered by both without further code.
const ClassCase kClasses[] = {
    {"Level", [] { return std::make_unique<COnlineUpdateLevItem>(); }},
    {"Component", [] { return std::make_unique<COnlineUpdateCompItem>(); }},
    {"Category", [] { return std::make_unique<COnlineUpdateCatItem>(); }},
    {"Source", [] { return std::make_unique<COnlineUpdateSrcItem>(); }},
    {"Destination", [] { return std::make_unique<COnlineUpdateDesItem>(); }},
    {"Reentry", [] { return std::make_unique<COnlineUpdateReentryItem>(); }},
    {"Tieline", [] { return std::make_unique<COnlineUpdateTielineItem>(); }},
};

}  // namespace

// The base item answers true for a null pair, unlike the classes in the table, which refuse one.
// With no operation set, its operation is -1 and its texts are empty.
TEST(OnlineUpdateItem, BaseItemAnswersTheBaseDefaults) {
  COnlineUpdateItem item;
  EXPECT_EQ(item.GetOperation(), -1);
  EXPECT_EQ(item.IsSuperseded(), 0);
  EXPECT_EQ(item.GetSupersedingItem(), nullptr);
  EXPECT_EQ(item.GetObjectType(), "");
  EXPECT_EQ(item.GetOperationText(), "");
  EXPECT_EQ(item.GetDescription(), "");
  EXPECT_EQ(item.CompareWith(&item), 0);
  EXPECT_TRUE(item.SendUpdate(nullptr));
  EXPECT_TRUE(item.UndoUpdate(nullptr));
  EXPECT_TRUE(item.RedoUpdate(nullptr));
  EXPECT_EQ(COnlineUpdateItem::GetBoolText(0), "FALSE");
  EXPECT_EQ(COnlineUpdateItem::GetBoolText(1), "TRUE");
  // Any value other than zero reads as TRUE, not just 1.
  EXPECT_EQ(COnlineUpdateItem::GetBoolText(-7), "TRUE");
}

TEST(OnlineUpdateItem, FreshItemsOfEveryClassDoNothing) {
  // One pair serves all the classes, so the two checks after the loop cover every send, undo and
  // redo made inside it.
  ModelPair p(2);
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.objectType);
    auto item = c.make();
    EXPECT_EQ(item->GetOperation(), -1);
    EXPECT_EQ(item->GetObjectType(), c.objectType);
    EXPECT_EQ(item->GetOperationText(), "");
    EXPECT_EQ(item->GetDescription(), "");
    auto other = c.make();
    EXPECT_EQ(item->CompareWith(other.get()), 0);
    // With operation -1 there is nothing to send, and that counts as success as long as there is a
    // pair.
    EXPECT_TRUE(item->SendUpdate(p.Pair()));
    EXPECT_TRUE(item->UndoUpdate(p.Pair()));
    EXPECT_TRUE(item->RedoUpdate(p.Pair()));
    // A null pair is refused even though the item has no operation, so callers can't take a true
    // answer for granted on an idle item.
    EXPECT_FALSE(item->SendUpdate(nullptr));
    EXPECT_FALSE(item->UndoUpdate(nullptr));
    EXPECT_FALSE(item->RedoUpdate(nullptr));
  }
  EXPECT_TRUE(p.Sent().empty());
  EXPECT_EQ(p.Model().IsModified(), 0);
}

TEST(OnlineUpdateItem, DuplicateMakesAnItemOfTheSameClassWithTheSameState) {
  for (const ClassCase& c : kClasses) {
    SCOPED_TRACE(c.objectType);
    auto item = c.make();
    item->SetOperation(ONLINE_UPDATE_DELETED);
    item->SetSuperseded(1);
    // The link to the superseding item is a plain pointer. The copy must point at this very
    // object, not at a duplicate of it.
    COnlineUpdateItem newer;
    item->SetSupersedingItem(&newer);
    auto copy = item->Duplicate();
    // Duplicate hands back a base pointer, so the dynamic type is compared here. A class that
    // inherited its parent's Duplicate would fail on this line.
    EXPECT_EQ(typeid(*copy), typeid(*item));
    EXPECT_TRUE(copy->IsSameClass(item.get()));
    EXPECT_EQ(copy->GetObjectType(), c.objectType);
    EXPECT_EQ(copy->GetOperation(), ONLINE_UPDATE_DELETED);
    EXPECT_EQ(copy->IsSuperseded(), 1);
    EXPECT_EQ(copy->GetSupersedingItem(), &newer);
  }
}

TEST(OnlineUpdateItem, CopiesCarryTheLevelNamesAndAssignmentReplacesThem) {
  COnlineUpdateSrcItem item;
  item.SetOperation(ONLINE_UPDATE_UPDATED);
  item.id = 3;
  item.newValues.name = "CAM";
  // The flag for level index l sits at 4 + l, so these two mark levels 0 and 3, the same keys that
  // are given names below.
  item.changed[4 + 0] = item.changed[4 + 3] = 1;
  item.levelNames[0] = "VIDEO";
  item.levelNames[3] = "AUDIO";
  auto copy = item.Duplicate();
  EXPECT_EQ(copy->GetDescription(), item.GetDescription());
  // Two descriptions that both lacked the names would still be equal, so this looks for one of the
  // names itself.
  EXPECT_NE(item.GetDescription().find("\"AUDIO\""), std::string::npos);

  COnlineUpdateSrcItem empty;
  // The downcast relies on Duplicate keeping the class, which the test above establishes.
  auto& target = static_cast<COnlineUpdateSrcItem&>(*copy);
  // Assignment replaces the names rather than merging them: the entries for 0 and 3 must vanish
  // because the source has none, and the operation falls back to -1.
  target.CopyFrom(&empty);
  EXPECT_TRUE(target.levelNames.empty());
  EXPECT_EQ(target.GetOperation(), -1);

  COnlineUpdateDesItem des;
  des.levelNames[1] = "x";
  COnlineUpdateDesItem other(des);
  EXPECT_EQ(other.levelNames.at(1), "x");

  // An item of another class is not assigned.
  COnlineUpdateCatItem category;
  // The operation is set so that a wrongly accepted assignment would show: des would change from
  // -1 to Added.
  category.SetOperation(ONLINE_UPDATE_ADDED);
  // CopyFrom returns its own object even when it refuses the source, so the return value doesn't
  // tell whether anything was copied.
  EXPECT_EQ(des.CopyFrom(&category), &des);
  EXPECT_EQ(des.GetOperation(), -1);
  EXPECT_EQ(des.levelNames.size(), 1u);
}

TEST(OnlineUpdateItem, InitialisersTakeWhatEachClassTakesFromTheRecord) {
  // The argument becomes the record's id, which the added item must show as 4. The other fields
  // get values different from an item's defaults, so a field that isn't taken can be told from one
  // that is.
  auto level = Record<p2_com_level_data>(4);
  Put(level.name, "Video");
  Put(level.nickName, "VID");
  level.numInputs = 10;
  level.numOutputs = 20;
  level.chopMode = 1;
  level.portLevel = 1;
  Put(level.description, "desc");

  COnlineUpdateLevItem added;
  added.InitAddItem(&level);
  EXPECT_EQ(added.GetOperation(), ONLINE_UPDATE_ADDED);
  EXPECT_EQ(added.id, 4);
  EXPECT_EQ(added.newValues.nickName, "VID");
  EXPECT_EQ(added.newValues.numOutputs, 20);
  EXPECT_EQ(added.newValues.chopMode, 1);
  EXPECT_EQ(added.newValues.description, "desc");

  // An Updated item starts with only id and names. The record holds 10 inputs, yet the item stays
  // at 0 until a caller sets the value or sending fills it from the model.
  COnlineUpdateLevItem updated;
  updated.InitUpdateItem(&level);
  EXPECT_EQ(updated.GetOperation(), ONLINE_UPDATE_UPDATED);
  EXPECT_EQ(updated.newValues.name, "Video");
  EXPECT_EQ(updated.newValues.numInputs, 0) << "only id and names";
  EXPECT_EQ(updated.newValues.description, "");

  COnlineUpdateLevItem deleted;
  deleted.InitDeleteItem(&level);
  EXPECT_EQ(deleted.GetOperation(), ONLINE_UPDATE_DELETED);
  // The record has chop mode 1, so 0 here shows that a delete leaves that value behind.
  EXPECT_EQ(deleted.newValues.chopMode, 0);
  deleted.InitAddItem(nullptr);
  EXPECT_EQ(deleted.GetOperation(), ONLINE_UPDATE_DELETED) << "a null record changes nothing";

  auto comp = Record<p2_com_component_data>(9);
  Put(comp.nickName, "FR9");
  comp.levelId = 2;
  comp.strobe = 5;
  comp.compType = 3;
  comp.net.address[1] = 10;
  COnlineUpdateCompItem compUpdate;
  // For a component the update also takes the level id, while strobe, 5 in the record, stays 0.
  compUpdate.InitUpdateItem(&comp);
  EXPECT_EQ(compUpdate.newValues.levelId, 2);
  EXPECT_EQ(compUpdate.newValues.nickName, "FR9");
  EXPECT_EQ(compUpdate.newValues.strobe, 0);
  COnlineUpdateCompItem compAdd;
  compAdd.InitAddItem(&comp);
  EXPECT_EQ(compAdd.newValues.compType, 3);
  EXPECT_EQ(compAdd.newValues.address[1], 10);
  EXPECT_EQ(compAdd.newValues.levelName, "") << "display names stay empty";

  auto src = Record<p2_com_source_data>(7);
  src.number = 77;
  Put(src.engName, "CAM7");
  // Index 16 is the seventeenth and last level, which a copy loop stopping at 16 entries would
  // miss.
  src.input[16] = 160;
  COnlineUpdateSrcItem srcAdd;
  srcAdd.InitAddItem(&src);
  EXPECT_EQ(srcAdd.newValues.name, "CAM7");
  EXPECT_EQ(srcAdd.newValues.levels[16], 160);
  EXPECT_EQ(srcAdd.newValues.number, 0) << "the number is not taken";

  auto tie = Record<p2_tieline_data>(2);
  tie.destLevel = 1;
  tie.inputNumber = 8;
  COnlineUpdateTielineItem tieDel;
  tieDel.InitDeleteItem(&tie);
  // The record's destination level becomes the item's output level. Unlike a level, a tieline
  // takes these values even for a delete.
  EXPECT_EQ(tieDel.newValues.outputLevel, 1);
  EXPECT_EQ(tieDel.newValues.inputNumber, 8);
  EXPECT_EQ(tieDel.newValues.outputLevelName, "");
}
