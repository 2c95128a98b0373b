// The online-update queue: where relations place a new change, Delete, Undo
// and Redo with their stacks, keeping the queue while another controller is
// shown, and discarding. Scripted items log what is done to them; real
// source items run against a real model.
#include <gtest/gtest.h>

#include <cstring>

#include "OnlineUpdateTestSupport.h"
#include "QueueTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateSrcItem.h"

using namespace qtest;
using Relations = std::map<std::string, std::map<std::string, int>>;

namespace {

// q is declared after the model pair, log, view and frame, so it is destroyed first, while the
// things it and its items point at still exist. Fill rel before adding, because an item gets its
// relations when it is made.
struct Queue {
  outest::ModelPair p{2};
  Log log;
  ScriptedView view;
  FrameFake frame;
  COnlineUpdateQueue q;
  Relations rel;

  // Online update is switched on before the queue is bound, since items added without it are
  // ignored. The frame gets the queue as one of its two panes so that Redo can hand an item back
  // to it.
  explicit Queue(bool smallScale = false) : q(smallScale) {
    p.Model().SetOnlineUpdating(1);
    q.SetController(p.unit.pair);
    q.SetView(&view);
    (smallScale ? frame.ssscPane : frame.pane) = &q;
  }
  // The index operator creates an empty entry for a name that has no relations, so such an item
  // answers nothing about later ones.
  TestItem Item(const std::string& name) { return TestItem(name, rel[name], &log); }
  void Add(const std::string& name, int flag = 1) { q.AddUpdateItem(Item(name), flag); }
  void Add(std::initializer_list<const char*> names) {
    for (const char* n : names) Add(n);
  }
  // Gives a stored queue back as the UI interface does: from the back,
  // oldest first, each entry destroyed once added.
  void ReAdd(COnlineUpdateQueue::ItemStack& undo) {
    // AddUpdateItem gets a reference to the stored entry itself, so the pop has to come after the
    // add. A null entry at the back ends the loop and leaves the rest in place.
    while (!undo.empty() && undo.back()) {
      q.AddUpdateItem(*undo.back(), 1);
      undo.pop_back();
    }
  }
  // The queue holds its own copy of an added item, so a test that changes an item's behaviour
  // later must change the row's copy. The name has to be in the tree, because the result of RowOf
  // is dereferenced unchecked.
  TestItem& Copy(const std::string& name) { return const_cast<TestItem&>(AsTest(*RowOf(q, name)->item)); }
};

}  // namespace

// A relation code is what a queued item answers about the new one: none or 0 is unrelated, 1 lets
// the search go on below the row without taking the change, 2 takes it as a child, and 3 also
// marks the row superseded. In a shape, parentheses hold children, * marks a superseded row and !
// a superseding one. With a answering 1 and its child b answering 2 for c, the result is a(b(c)).
TEST(OnlineUpdateQueue, NewChangesGoWhereTheirRelationsPlaceThem) {
  struct Case {
    const char* title;
    Relations rel;
    std::string shape;
  };
  // The last cases rank competing answers. If a and b both answer 3 for c, c becomes a's child and
  // b is marked as well, a*(b* c!). If a answers 2 and its child b answers 3, c goes below b
  // instead.
  const Case cases[] = {
      {"unrelated changes stay at the top", {}, "a b c"},
      {"a dependent change goes below", {{"a", {{"c", 2}}}}, "a(c) b"},
      {"of two top-level candidates with code 2 the later wins", {{"a", {{"c", 2}}}, {"b", {{"c", 2}}}}, "a b(c)"},
      {"a related row whose children answer 0 leads to the top", {{"a", {{"b", 2}, {"c", 1}}}}, "a(b) c"},
      {"a related row's dependent child takes it", {{"a", {{"b", 2}, {"c", 1}}}, {"b", {{"c", 2}}}}, "a(b(c))"},
      {"an unrelated row is not looked below", {{"a", {{"b", 2}}}, {"b", {{"c", 2}}}}, "a(b) c"},
      {"a superseding change is red below the one it supersedes", {{"a", {{"c", 3}}}}, "a*(c!) b"},
      {"when both answer 3 the parent stays", {{"a", {{"b", 2}, {"c", 3}}}, {"b", {{"c", 3}}}}, "a*(b* c!)"},
      {"a deeper 3 beats its parent's 2", {{"a", {{"b", 2}, {"c", 2}}}, {"b", {{"c", 3}}}}, "a(b*(c!))"},
      {"a deeper 2 below a 3 loses", {{"a", {{"b", 2}, {"c", 3}}}, {"b", {{"c", 2}}}}, "a*(b c!)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Queue t;
    t.rel = c.rel;
    bool bUnderA = c.rel.count("a") && c.rel.at("a").count("b");
    t.Add({"a", "b", "c"});
    EXPECT_EQ(Shape(t.q), c.shape);
    // The undo stack keeps the order of adding, whatever place the tree gave each row.
    EXPECT_EQ(Names(t.q.UndoStack()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(AsTest(*t.q.GetSelectedRow()->item).name, "c") << "the new row is selected";
    // Row a must be open when something was put directly below it, either b or c; otherwise the
    // new row would be hidden.
    EXPECT_EQ(RowOf(t.q, "a")->expanded, bUnderA || RowOf(t.q, "c")->GetParent() == RowOf(t.q, "a"));
    EXPECT_EQ(t.view.depth, 0);
  }
}

// The row keeps operation type, operation and description in one string with "?" between them, and
// the colour stays the plain one because nothing is superseded here.
TEST(OnlineUpdateQueue, RowsShowTheThreeTextsOfTheirItemOnce) {
  Queue t;
  t.Add("a");
  const auto* row = RowOf(t.q, "a");
  EXPECT_EQ(row->text, "Test?Op a?About a");
  EXPECT_EQ(row->GetColumnText(0), "Test");
  EXPECT_EQ(row->GetColumnText(1), "Op a");
  EXPECT_EQ(row->GetColumnText(2), "About a");
  EXPECT_EQ(row->colour, COnlineUPDTreeListRow::kWindowTextColour);
}

TEST(OnlineUpdateQueue, ColumnTextsLiveInOneStringSplitAtTheSeparator) {
  struct Case {
    std::string text;
    int column;
    std::string value, after, column2;
  };
  const Case cases[] = {
      {"", 0, "x", "x", ""},         {"a?b?c", 1, "XY", "a?XY?c", "c"},
      {"a", 2, "z", "a??z", "z"},    {"a?b", 1, "q?r", "a?q?r", "r"},  // a "?" in a text splits it
      {"a?b?c", 0, "", "?b?c", "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    COnlineUPDTreeListRow row;
    row.text = c.text;
    row.SetColumnText(c.column, c.value);
    EXPECT_EQ(row.text, c.after);
    EXPECT_EQ(row.GetColumnText(2), c.column2);
    EXPECT_EQ(row.GetColumnText(7), "");
  }
}

TEST(OnlineUpdateQueue, AnItemIsIgnoredWithoutAControllerInOnlineUpdate) {
  Queue t;
  t.p.Model().SetOnlineUpdating(0);
  t.Add("a");
  EXPECT_TRUE(t.q.IsEmpty());
  t.p.Model().SetOnlineUpdating(1);
  t.q.SetController(nullptr);
  t.Add("a");
  EXPECT_TRUE(t.q.IsEmpty());
  // A pair that is gone counts as none.
  Queue u;
  auto gone = std::make_shared<CVkHASystemcontroller>();
  gone->CreateConfiguration(2);
  gone->GetConfiguration()->SetOnlineUpdating(1);
  // This pair is in online update, so its destruction is the one reason left for the item to be
  // ignored. It also shows that the queue does not keep its pair alive.
  u.q.SetController(gone);
  gone.reset();
  u.Add("a");
  EXPECT_TRUE(u.q.IsEmpty());
  EXPECT_TRUE(t.view.boxes.empty());
}

// An editor marks its item with the configuration it changed: only the bound
// pair's own configuration reaches its queue, also after the item was stored
// with the pair and given back; an item no editor marked is the queue's own.
TEST(OnlineUpdateQueue, OnlyAnEditOfTheBoundPairsConfigurationIsQueued) {
  Queue t;
  outest::ModelPair other{2};
  const std::shared_ptr<CSCCommonCfg> own = t.p.unit.pair->GetConfiguration();
  const std::shared_ptr<CSCCommonCfg> copyOfOwn(CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr));
  struct Case {
    const char* title;
    std::shared_ptr<CSCCommonCfg> madeIn;
    bool marked;
    bool queued;
  };
  const Case cases[] = {
      {"an edit of the pair's configuration", own, true, true},
      {"an edit of another controller's configuration", other.unit.pair->GetConfiguration(), true, false},
      {"an edit of an offline configuration of the same kind", copyOfOwn, true, false},
      {"an edit in an editor that shows no configuration", nullptr, true, false},
      {"an item no editor marked", nullptr, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // Each case starts from an empty queue. Clearing drops the rows without undoing them, which is
    // why the log can still be expected empty at the end.
    t.q.ClearAllUpdates();
    TestItem item = t.Item("a");
    if (c.marked) item.SetMadeIn(c.madeIn);
    t.q.AddUpdateItem(item, 1);
    EXPECT_EQ(Shape(t.q), c.queued ? "a" : "");
    if (!c.queued) continue;
    // Stored with the pair and given back, the copy is still the pair's.
    auto& pair = *t.p.unit.pair;
    // The mark has to survive the copy into the pair's lists, or giving the item back would treat
    // an edited item as one that was never marked.
    t.q.StoreUpdateStacks(pair.GetSavedRedoStack(), pair.GetSavedUndoStack());
    EXPECT_EQ(pair.GetSavedUndoStack().front()->HasMadeIn(), c.marked);
    t.ReAdd(pair.GetSavedUndoStack());
    EXPECT_EQ(Shape(t.q), "a");
  }
  EXPECT_TRUE(t.log.empty()) << "nothing was sent or undone";
  EXPECT_TRUE(t.view.boxes.empty());
}

TEST(OnlineUpdateQueue, AnItemThatThrowsIsReportedAndLeavesTheQueueAsItWas) {
  Queue t;
  t.Add("a");
  // The exception comes from a, which is asked for its relation to b while b is being placed. The
  // depth of 0 afterwards shows that the view's change bracket was closed in spite of the throw.
  t.Copy("a").throwOnCompare = true;
  t.Add("b");
  EXPECT_EQ(Shape(t.q), "a");
  EXPECT_EQ(t.view.depth, 0);
}

// Each command calls the throwing item once, and the log is written before the throw. After the
// first "undo b" the entries come from Delete, Undo, Redo, the discard and Send, in that order.
// The row a and the redo entry b must outlive all five.
TEST(OnlineUpdateQueue, CommandsOfAnItemThatThrowsAreReportedAndKeepTheRow) {
  Queue t;
  t.Add({"a", "b"});
  t.q.OnUndoUpdate();
  t.Copy("a").throwOnChange = true;
  const_cast<TestItem&>(AsTest(*t.q.RedoStack().back())).throwOnChange = true;
  t.q.SelectRow(RowOf(t.q, "a"));
  // One yes is for the box of the delete, the other for the discard prompt. Without them neither
  // command would reach the item.
  t.view.answers = {IDYES, IDYES};
  t.q.OnDeleteUpdate();
  EXPECT_TRUE(t.q.CanRedo()) << "the throw ends the command before it empties the stacks";
  t.q.OnUndoUpdate();
  t.q.OnRedoUpdate();
  EXPECT_FALSE(t.q.ConfirmDiscardUpdates());
  t.q.OnSendUpdate();
  EXPECT_EQ(Shape(t.q), "a");
  EXPECT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(t.log, (Log{"undo b", "undo a", "undo a", "redo b", "undo a", "send a"}));
  EXPECT_EQ(t.view.depth, 0);
  for (const auto& [type, payload] : t.p.Sent()) EXPECT_EQ(type, SCMsg::RequestPing) << "no change, no commit";
}

// Children go before their parent, and the last child first, so no change is undone while one that
// was built on it still stands. The delete then empties both stacks, although the unrelated row e
// stays in the tree.
TEST(OnlineUpdateQueue, DeletingARowAsksThenUndoesItsChildrenLastToFirstThenItself) {
  Queue t;
  t.rel = {{"a", {{"b", 2}, {"c", 2}, {"d", 2}}}};
  t.Add({"a", "b", "c", "d", "e"});
  ASSERT_EQ(Shape(t.q), "a(b c d) e");

  t.q.SelectRow(RowOf(t.q, "a"));
  // No answer is scripted yet, and the view then declines, so neither the tree nor the log may
  // change.
  t.q.OnDeleteUpdate();  // declined
  ASSERT_EQ(t.view.boxes.size(), 1u);
  EXPECT_EQ(t.view.boxes[0].text, "This update and all its child update items will be lost. Do you wish to proceed?");
  EXPECT_EQ(t.view.boxes[0].caption, "Prompt");
  EXPECT_EQ(t.view.boxes[0].type, MB_YESNO | MB_ICONWARNING);
  EXPECT_EQ(Shape(t.q), "a(b c d) e");
  EXPECT_TRUE(t.log.empty());

  t.view.answers = {IDYES};
  t.q.OnDeleteUpdate();
  EXPECT_EQ(t.log, (Log{"undo d", "undo c", "undo b", "undo a"}));
  EXPECT_EQ(Shape(t.q), "e");
  EXPECT_GE(t.frame.refreshes, 1) << "the pair's child frame is refreshed";
  EXPECT_FALSE(t.q.CanUndo()) << "e stays, but on neither stack";
  EXPECT_FALSE(t.q.CanRedo());
  EXPECT_FALSE(t.view.boxInsideChange);

  t.Add("f");
  EXPECT_TRUE(t.q.CanUndo());
  // The new edit starts a fresh undo stack; e does not return to it.
  EXPECT_EQ(Names(t.q.UndoStack()), (std::vector<std::string>{"f"}));
}

// c is undone and its row removed before b fails, so the tree is left as a(b), and a is not tried.
// A returned failure differs from a throw here: the stacks are still emptied, whereas a throw
// leaves them as they were.
TEST(OnlineUpdateQueue, AFailedUndoStopsTheDeleteWhereItIsAndStillEmptiesTheStacks) {
  Queue t;
  t.rel = {{"a", {{"b", 2}, {"c", 2}}}};
  t.Add({"a", "b", "c", "x"});
  t.q.SelectRow(RowOf(t.q, "x"));
  t.p.Model().SetOnlineUpdating(1);
  t.q.OnUndoUpdate();  // x onto the redo stack
  ASSERT_TRUE(t.q.CanRedo());
  t.Copy("b").undoOk = false;
  t.q.SelectRow(RowOf(t.q, "a"));
  t.view.answers = {IDYES};
  t.log.clear();
  t.q.OnDeleteUpdate();
  EXPECT_EQ(t.log, (Log{"undo c", "undo b"}));
  EXPECT_EQ(Shape(t.q), "a(b)");
  ASSERT_EQ(t.view.boxes.size(), 2u);
  EXPECT_EQ(t.view.boxes[1].text, "Failed to delete this item.");
  EXPECT_EQ(t.view.boxes[1].type, MB_OK | MB_ICONERROR);
  EXPECT_FALSE(t.q.CanUndo());
  EXPECT_FALSE(t.q.CanRedo());
  // The error box must open after the view's change bracket has been closed.
  EXPECT_FALSE(t.view.boxInsideChange);
}

// The change of a superseded row lives on in the rows below it, so nothing is lost: no question is
// asked and nothing is undone. Each child merges the deleted item in tree order, and the children
// then stand between z and y where a stood. d loses its red colour because nothing is superseded
// by it any more.
TEST(OnlineUpdateQueue, DeletingASupersededRowMergesItIntoItsChildrenWhichTakeItsPlace) {
  Queue t;
  t.rel = {{"a", {{"b", 2}, {"c", 2}, {"d", 3}}}};
  t.Add({"z", "a", "b", "c", "d", "y"});
  ASSERT_EQ(Shape(t.q), "z a*(b c d!) y");

  t.q.SelectRow(RowOf(t.q, "a"));
  t.log.clear();
  t.q.OnDeleteUpdate();
  EXPECT_TRUE(t.view.boxes.empty()) << "nothing asked";
  EXPECT_EQ(t.log, (Log{"merge b<-a", "merge c<-a", "merge d<-a"})) << "nothing undone";
  EXPECT_EQ(Shape(t.q), "z b c d y");
  EXPECT_FALSE(t.q.CanUndo());
}

// Deleting q moves r up to p, and p's answer at that moment decides the marks, not the one given
// when r was added. Since p now answers 3, p becomes superseded and r stays red.
TEST(OnlineUpdateQueue, ChildrenMovedUpAreAskedAgainByTheirNewParent) {
  Queue t;
  t.rel = {{"p", {{"q", 2}, {"r", 1}}}, {"q", {{"r", 3}}}};
  t.Add({"p", "q", "r"});
  ASSERT_EQ(Shape(t.q), "p(q*(r!))");
  t.Copy("p").relations["r"] = 3;  // p now finds r superseding it
  t.q.SelectRow(RowOf(t.q, "q"));
  t.q.OnDeleteUpdate();
  EXPECT_EQ(Shape(t.q), "p*(r!)");
  // The pointer must lead to the item held by r's row, not to a temporary copy.
  EXPECT_EQ(RowOf(t.q, "p")->item->GetSupersedingItem(), RowOf(t.q, "r")->item.get());
}

// b is superseded, so its part of the delete is a merge into c and not an undo. c then moves up to
// a and is undone there, before a itself. That is why "undo b" is missing from the log.
TEST(OnlineUpdateQueue, DeletingARowWhoseSupersededChildHasChildrenUndoesThemAll) {
  Queue t;
  t.rel = {{"a", {{"b", 2}, {"c", 2}}}, {"b", {{"c", 3}}}};
  t.Add({"a", "b", "c"});
  ASSERT_EQ(Shape(t.q), "a(b*(c!))");
  t.q.SelectRow(RowOf(t.q, "a"));
  t.view.answers = {IDYES};
  t.log.clear();
  t.q.OnDeleteUpdate();
  EXPECT_EQ(t.log, (Log{"merge c<-b", "undo c", "undo a"}));
  EXPECT_TRUE(t.q.IsEmpty());
}

// Redo does not remember the old place. It hands the item back to be placed like a new one, so
// with a and c both answering 2 the later row c takes b, which had been below a.
TEST(OnlineUpdateQueue, UndoTakesTheNewestRowAndRedoPutsItWhereRelationsNowPlaceIt) {
  Queue t;
  t.rel = {{"a", {{"b", 2}}}};
  t.Add({"a", "c", "b"});
  ASSERT_EQ(Shape(t.q), "a(b) c");
  t.q.OnUndoUpdate();
  EXPECT_EQ(t.log, (Log{"undo b"}));
  EXPECT_EQ(Shape(t.q), "a c");
  EXPECT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(Names(t.q.UndoStack()), (std::vector<std::string>{"a", "c"}));

  t.Copy("c").relations["b"] = 2;  // c now takes b too, and is the later
  t.q.OnRedoUpdate();
  EXPECT_EQ(t.log, (Log{"undo b", "redo b"}));
  EXPECT_EQ(Shape(t.q), "a c(b)");
  EXPECT_FALSE(t.q.CanRedo());
  // The false stands for the normal pane as opposed to the small-scale one.
  EXPECT_EQ(t.frame.handedTo, (std::vector<bool>{false}));
  EXPECT_GE(t.frame.refreshes, 2);
}

// c had superseded both a and b, so undoing it has to lift both marks, not just that of its
// parent.
TEST(OnlineUpdateQueue, UndoOfTheSupersedingRowReleasesWhatItSuperseded) {
  Queue t;
  t.rel = {{"a", {{"b", 2}, {"c", 3}}}, {"b", {{"c", 3}}}};
  t.Add({"a", "b", "c"});
  ASSERT_EQ(Shape(t.q), "a*(b* c!)");
  t.q.OnUndoUpdate();
  EXPECT_EQ(Shape(t.q), "a(b)");
}

// The first two calls meet empty stacks and must do nothing. After that the online-update state
// alone decides, so the log ends up with the single undo made while it was on. OnCommand answers
// false for an id it does not handle.
TEST(OnlineUpdateQueue, UndoAndRedoWaitForOnlineUpdateAndForSomethingToTake) {
  Queue t;
  t.q.OnUndoUpdate();
  t.q.OnRedoUpdate();
  t.Add("a");
  t.p.Model().SetOnlineUpdating(0);
  t.q.OnUndoUpdate();
  EXPECT_EQ(Shape(t.q), "a");
  t.p.Model().SetOnlineUpdating(1);
  EXPECT_TRUE(t.q.OnCommand(COnlineUpdateQueue::ID_ONLINE_UPD_UNDO));
  EXPECT_TRUE(t.q.IsEmpty());
  t.p.Model().SetOnlineUpdating(0);
  t.q.OnRedoUpdate();
  EXPECT_TRUE(t.q.CanRedo());
  EXPECT_FALSE(t.q.OnCommand(1));
  EXPECT_EQ(t.log, (Log{"undo a"}));
}

TEST(OnlineUpdateQueue, ANewEditClearsTheRedoStackARedoneOneDoesNot) {
  Queue t;
  t.Add({"a", "b", "c"});
  t.q.OnUndoUpdate();
  t.q.OnUndoUpdate();
  // The back of the redo stack is the next to be redone: c was undone first and b last, so Redo
  // takes b and leaves c.
  EXPECT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"c", "b"}));
  t.q.OnRedoUpdate();
  EXPECT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"c"}));
  t.Add("d");
  EXPECT_FALSE(t.q.CanRedo());
}

// The frame must see true here. Handing the item to the other pane would lose it, because this
// queue is not set there.
TEST(OnlineUpdateQueue, TheSmallScaleQueueGivesRedoneItemsToItsOwnPane) {
  Queue t(true);
  t.Add("a");
  t.q.OnUndoUpdate();
  t.q.OnRedoUpdate();
  EXPECT_EQ(t.frame.handedTo, (std::vector<bool>{true}));
  EXPECT_EQ(Shape(t.q), "a");
}

// Storing replaces what the lists held, so "old" is gone, and it reverses both stacks: undo a, b
// becomes b, a. Restoring the redo list reverses it again, and c, d returns to d, c with c next to
// be redone.
TEST(OnlineUpdateQueue, StoringAndRestoringGivesTheStacksTheirOrderBack) {
  Queue t;
  t.Add({"a", "b", "c", "d"});
  t.q.OnUndoUpdate();
  t.q.OnUndoUpdate();
  ASSERT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"d", "c"}));
  COnlineUpdateQueue::ItemStack redo, undo;
  redo.push_back(std::make_shared<TestItem>("old", std::map<std::string, int>{}));
  t.q.StoreUpdateStacks(redo, undo);
  EXPECT_EQ(Names(redo), (std::vector<std::string>{"c", "d"}));
  EXPECT_EQ(Names(undo), (std::vector<std::string>{"b", "a"})) << "newest first";
  EXPECT_TRUE(t.q.IsEmpty());
  EXPECT_FALSE(t.q.CanUndo());
  EXPECT_FALSE(t.q.CanRedo());

  t.q.RestoreRedoStack(redo);
  EXPECT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"d", "c"}));
}

// The mark and the pointer refer to another item of the queue's own tree, which storing empties,
// so the stored copies must not carry them. Adding a and then b again lets a's answer of 3 set the
// marks anew.
TEST(OnlineUpdateQueue, StoredCopiesLoseTheirSupersededMarkAndComeBackByRelation) {
  Queue t;
  t.rel = {{"a", {{"b", 3}}}};
  t.Add({"a", "b"});
  ASSERT_EQ(Shape(t.q), "a*(b!)");
  COnlineUpdateQueue::ItemStack redo, undo;
  t.q.StoreUpdateStacks(redo, undo);
  for (const auto& i : undo) {
    EXPECT_EQ(i->IsSuperseded(), 0);
    EXPECT_EQ(i->GetSupersedingItem(), nullptr);
  }
  t.ReAdd(undo);
  EXPECT_EQ(Shape(t.q), "a*(b!)");
}

// The delete of x takes a, b and c off the undo stack, so storing has to collect them from the
// tree. Read from the back the list is a, b, c, e: parents come before their children, which lets
// b find a again, and the newer edit e comes last.
TEST(OnlineUpdateQueue, RowsLeftByADeleteAreStoredAsTheOldestInTreeOrder) {
  Queue t;
  t.rel = {{"a", {{"b", 2}}}};
  t.Add({"a", "b", "c", "x"});
  t.q.SelectRow(RowOf(t.q, "x"));
  t.view.answers = {IDYES};
  t.q.OnDeleteUpdate();
  t.Add("e");
  ASSERT_EQ(Shape(t.q), "a(b) c e");
  COnlineUpdateQueue::ItemStack redo, undo;
  t.q.StoreUpdateStacks(redo, undo);
  EXPECT_EQ(Names(undo), (std::vector<std::string>{"e", "c", "b", "a"}));
  t.ReAdd(undo);
  EXPECT_EQ(Shape(t.q), "a(b) c e");
}

// Leaving the controller's tab and selecting it again, as its UI interface
// does: the queue into the pair's stored lists, then back oldest first.
TEST(OnlineUpdateQueue, LeavingAndReturningToTheControllerKeepsTheChangesAndTheRedo) {
  Queue t;
  t.rel = {{"a", {{"b", 2}}}};
  t.Add({"a", "b", "c", "d"});
  t.q.OnUndoUpdate();
  ASSERT_EQ(Shape(t.q), "a(b) c");
  auto& pair = *t.p.unit.pair;
  t.q.StoreUpdateStacks(pair.GetSavedRedoStack(), pair.GetSavedUndoStack());
  EXPECT_TRUE(t.q.IsEmpty());

  t.ReAdd(pair.GetSavedUndoStack());
  // The redo stack is restored after the adds because adding an item as a new edit clears it.
  t.q.RestoreRedoStack(pair.GetSavedRedoStack());
  EXPECT_EQ(Shape(t.q), "a(b) c");
  EXPECT_EQ(Names(t.q.RedoStack()), (std::vector<std::string>{"d"}));
  t.q.OnRedoUpdate();
  EXPECT_EQ(Shape(t.q), "a(b) c d");
}

// The question is asked through the view's prompt rather than a message box. After the no, both
// the rows and the redo stack are untouched. After the yes, b is undone before a, on which it
// depends, and c is not undone a second time.
TEST(OnlineUpdateQueue, DiscardUndoesEverythingAfterAYesAndKeepsAllOnANo) {
  Queue t;
  EXPECT_TRUE(t.q.ConfirmDiscardUpdates()) << "an empty queue asks nothing";
  EXPECT_TRUE(t.view.prompts.empty());
  t.rel = {{"a", {{"b", 2}}}};
  t.Add({"a", "b", "c"});
  t.q.OnUndoUpdate();
  EXPECT_FALSE(t.q.ConfirmDiscardUpdates());
  EXPECT_EQ(t.view.prompts, (std::vector<std::string>{"Exit On-Line Update and Discard all changes ?"}));
  EXPECT_EQ(Shape(t.q), "a(b)");
  EXPECT_TRUE(t.q.CanRedo());

  t.view.answers = {IDYES};
  t.log.clear();
  EXPECT_TRUE(t.q.ConfirmDiscardUpdates());
  EXPECT_EQ(t.log, (Log{"undo b", "undo a"}));
  EXPECT_TRUE(t.q.IsEmpty());
  EXPECT_FALSE(t.q.CanRedo());
}

// Only b, whose undo fails, is left, while a is undone. The redo entry c stays too, unlike after a
// failed delete, which empties the stacks.
TEST(OnlineUpdateQueue, ADiscardThatFailsKeepsTheRestAndTheRedoStack) {
  Queue t;
  t.Add({"a", "b", "c"});
  t.q.OnUndoUpdate();
  t.Copy("b").undoOk = false;
  t.q.DiscardAllUpdates();
  EXPECT_EQ(Shape(t.q), "b");
  EXPECT_TRUE(t.q.CanRedo());
}

// The single "undo b" comes from the explicit Undo before. Clearing and closing call nothing on
// the items, so the model keeps the change of a.
TEST(OnlineUpdateQueue, ClearingAndClosingDropTheQueueWithoutUndo) {
  for (bool close : {false, true}) {
    Queue t;
    t.Add({"a", "b"});
    t.q.OnUndoUpdate();
    close ? t.q.OnClose() : t.q.ClearAllUpdates();
    EXPECT_TRUE(t.q.IsEmpty());
    EXPECT_FALSE(t.q.CanUndo());
    EXPECT_FALSE(t.q.CanRedo());
    EXPECT_EQ(t.log, (Log{"undo b"}));
  }
}

// Undoing a leaves no rows but one redo entry, so this covers a queue that has nothing to send and
// still has something to clear.
TEST(OnlineUpdateQueue, SendingAnEmptyQueueSucceedsClearsTheModifiedFlagAndTheStacks) {
  Queue t;
  t.Add("a");
  t.q.OnUndoUpdate();
  t.p.Model().SetModified(1);
  EXPECT_TRUE(t.q.SendAllUpdates());
  EXPECT_EQ(t.p.Model().IsModified(), 0);
  EXPECT_FALSE(t.q.CanRedo());
}

// A real source: its add, an update below it, a delete that supersedes both.
TEST(OnlineUpdateQueue, SourceAddUpdateAndDeleteChainAndTheUndoOfTheDelete) {
  Queue t;
  auto src = outest::Record<p2_com_source_data>(7);
  outest::Put(src.name, "Camera 7");
  outest::Put(src.engName, "CAM7");
  // For sources the test takes a non-zero result as success.
  ASSERT_NE(t.p.Model().Config_Set_SrcData(&src), 0);

  COnlineUpdateSrcItem add;
  add.InitAddItem(&src);
  t.q.AddUpdateItem(add, 1);
  COnlineUpdateSrcItem update;
  update.InitUpdateItem(&src);
  // The flags from index 4 on belong to the levels, so index 4 goes with levels[0].
  update.changed[4] = 1;
  update.oldValues.levels[0] = 0;
  update.newValues.levels[0] = 3;
  t.q.AddUpdateItem(update, 1);
  const auto& top = t.q.Root().Children();
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(top[0]->Children().size(), 1u) << "the update lands below the add";
  EXPECT_EQ(top[0]->Children()[0]->colour, COnlineUPDTreeListRow::kWindowTextColour);

  COnlineUpdateSrcItem del;
  del.InitDeleteItem(&src);
  t.q.AddUpdateItem(del, 1);
  ASSERT_EQ(top.size(), 1u);
  ASSERT_EQ(top[0]->Children().size(), 2u) << "the delete is the add's last child";
  // This reference points into the tree. The undo below removes the row, so it must not be used
  // after that.
  const auto& delRow = *top[0]->Children()[1];
  EXPECT_EQ(delRow.colour, COnlineUpdateQueue::kSupersedingColour);
  EXPECT_EQ(top[0]->GetImage(), 1);
  EXPECT_EQ(top[0]->Children()[0]->GetImage(), 1);
  EXPECT_EQ(delRow.GetImage(), 0);
  EXPECT_EQ(top[0]->item->GetSupersedingItem(), delRow.item.get()) << "pointing at the tree's own copy";

  t.q.OnUndoUpdate();
  ASSERT_EQ(top[0]->Children().size(), 1u);
  EXPECT_EQ(top[0]->GetImage(), 0);
  EXPECT_EQ(top[0]->Children()[0]->GetImage(), 0);
}

// The model is edited first and the item only records the change, as the queue does not apply an
// item when it is added. Undo must bring back 11 and Redo 12.
TEST(OnlineUpdateQueue, UndoThenRedoLeavesTheModelAsAfterTheEdit) {
  Queue t;
  auto src = outest::Record<p2_com_source_data>(5);
  outest::Put(src.name, "Camera 5");
  outest::Put(src.engName, "CAM5");
  src.input[2] = 11;
  ASSERT_NE(t.p.Model().Config_Set_SrcData(&src), 0);
  src.input[2] = 12;  // the edit
  ASSERT_NE(t.p.Model().Config_Set_SrcData(&src), 0);
  p2_com_source_data edited{};
  ASSERT_EQ(t.p.Model().Config_GetSrcData_ById(5, &edited), 1);

  COnlineUpdateSrcItem item;
  item.InitUpdateItem(&src);
  // The flag for levels[2] is at 4 + 2 = 6. Old and new value have to be set at the same level
  // index.
  item.changed[4 + 2] = 1;
  item.oldValues.levels[2] = 11;
  item.newValues.levels[2] = 12;
  t.q.AddUpdateItem(item, 1);

  t.q.OnUndoUpdate();
  p2_com_source_data now{};
  ASSERT_EQ(t.p.Model().Config_GetSrcData_ById(5, &now), 1);
  // The unary plus promotes the value to a plain number, so a failure prints it as one.
  EXPECT_EQ(+now.input[2], 11);
  t.q.OnRedoUpdate();
  ASSERT_EQ(t.p.Model().Config_GetSrcData_ById(5, &now), 1);
  // The whole record is compared, so a redo that disturbed any other field would be noticed.
  EXPECT_EQ(std::memcmp(&now, &edited, sizeof now), 0);
  EXPECT_EQ(t.q.Root().Children().size(), 1u);
}
