// Send Update against a scripted controller that refuses change messages
// or the commit: the answers go to the items in sending order; the refused
// items stay with their undo and the model stays modified, one box names
// them, the items the controller took are cleared. Both panes' queues.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>

#include "ChangeTakingController.h"
#include "OnlineUpdateTestSupport.h"
#include "QueueTestSupport.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"

namespace onlineupdate_refusals {

using namespace qtest;

constexpr uint32_t kCommit = outest::kCommitConfig;
constexpr uint32_t kNakCause = 5;

// This decides whether an answer can be matched by position. With an answer for each message the
// n-th answer of a type belongs to the n-th item of that type; with Naks alone the position says
// nothing.
enum class Answers {
  EveryItem,  // an Ack or a Nak for every change message
  OnlyNaks,   // a Nak for a refused one, nothing for the others
};

// Refuses the change messages whose text is named, and the commit when told.
vktest::ScriptedP2Peer::Script Refusing(std::set<std::string> refused, bool refuseCommit, Answers answers) {
  auto base = outest::TakingChanges();
  // The captures are copies, since the script runs after this function has returned.
  return [=](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    // The commit is handled first because IsChangeOrCommit matches it too; otherwise it would be
    // answered like an item. A commit that is taken gets no answer at all.
    if (f.type == kCommit) {
      if (!refuseCommit) return {};
      return {vktest::PeerFrame(SCMsg::Nak, vktest::PeerWords32({kCommit, kNakCause}))};
    }
    if (outest::IsChangeOrCommit(f.type)) {
      // A scripted item sends its name as the payload, which lets the script refuse one of several
      // messages that share a type.
      if (refused.count(std::string(f.payload.begin(), f.payload.end())))
        return {vktest::PeerFrame(SCMsg::Nak, vktest::PeerWords32({f.type, kNakCause}))};
      if (answers == Answers::EveryItem) return {vktest::PeerFrame(SCMsg::Ack, vktest::PeerWords32({f.type, 0}))};
      return {};
    }
    return base(f);
  };
}

// The view is declared before the queue that points at it, so it outlives the queue. The
// constructor tolerates a missing model, and each test checks for one before going on.
struct RefusingController : outest::Controller {
  ScriptedView view;
  COnlineUpdateQueue q;

  explicit RefusingController(bool smallScale) : q(smallScale) {
    if (model) model->SetOnlineUpdating(1);
    q.SetController(n.pair);
    q.SetView(&view);
  }
  void Add(const std::string& name, uint32_t type, std::map<std::string, int> rel = {}) {
    TestItem item(name, std::move(rel));
    item.type = type;
    q.AddUpdateItem(item, 1);
  }
  // The outcome comes after OnSendUpdate has returned, so this waits for the commit to reach the
  // device and then lets the queue settle. The frame count runs from the start of the connection,
  // so this fits the first commit of a test and not a later one.
  void Send() {
    q.OnSendUpdate();
    device.AwaitFrames(kCommit, 1);
    Settle(q);
  }
};

// This is how one item appears in the box: a line break, the operation text, a colon and the
// description.
std::string Line(const std::string& name) { return "\nOp " + name + ": About " + name; }

// With c refused, the three messages of type 29 are answered Ack, Nak, Ack, and the second answer
// belongs to c. If the Nak arrives alone, it could mean b, c or e, so all three are kept, while a,
// d and f, whose types got no Nak, are cleared.
TEST(OnlineUpdateRefusals, RefusedItemsStayWithTheirUndoAndOneBoxNamesThem) {
  // Three items share a message type: their answers are told apart only by
  // their order.
  const std::vector<std::pair<std::string, uint32_t>> items = {{"a", 28}, {"b", 29}, {"c", 29},
                                                               {"d", 30}, {"e", 29}, {"f", 30}};
  const std::string all = Line("a") + Line("b") + Line("c") + Line("d") + Line("e") + Line("f");
  const std::string refusedItems = "The system controller refused these updated items; they stay in the list:";
  struct Case {
    const char* what;
    std::set<std::string> refused;
    bool refuseCommit;
    Answers answers;
    std::string left;  // the queue afterwards
    std::string box;   // empty: none
  };
  const Case cases[] = {
      {"none refused", {}, false, Answers::EveryItem, "", ""},
      {"one refused", {"c"}, false, Answers::EveryItem, "c", refusedItems + Line("c")},
      {"items 2 to 6 refused",
       {"b", "c", "d", "e", "f"},
       false,
       Answers::EveryItem,
       "b c d e f",
       refusedItems + Line("b") + Line("c") + Line("d") + Line("e") + Line("f")},
      {"all refused", {"a", "b", "c", "d", "e", "f"}, false, Answers::EveryItem, "a b c d e f", refusedItems + all},
      {"the commit refused",
       {},
       true,
       Answers::EveryItem,
       "a b c d e f",
       "The system controller refused the commit; the updated items stay in the list:" + all},
      {"a Nak that cannot be tied to one item keeps every item of its type",
       {"c"},
       false,
       Answers::OnlyNaks,
       "b c e",
       refusedItems + Line("b") + Line("c") + Line("e")},
      {"no answers but to the ping", {}, false, Answers::OnlyNaks, "", ""},
  };
  // Each case gets a fresh controller and queue for either pane, so the frame counts and the
  // modified flag do not carry over.
  for (bool smallScale : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (smallScale ? ", small-scale pane" : ", system-controller pane"));
      RefusingController c(smallScale);
      ASSERT_NE(c.model, nullptr);
      c.device.SetScript(Refusing(k.refused, k.refuseCommit, k.answers));
      for (const auto& [name, type] : items) c.Add(name, type);
      // The flag is set by hand because scripted items do not touch the model. It must be cleared
      // after full success and stay set after any refusal.
      c.model->SetModified(1);
      ASSERT_EQ(Shape(c.q), "a b c d e f");

      c.Send();
      EXPECT_EQ(Shape(c.q), k.left);
      if (k.box.empty()) {
        EXPECT_TRUE(c.view.boxes.empty());
        EXPECT_EQ(c.model->IsModified(), 0);
        EXPECT_FALSE(c.q.CanUndo());
        continue;
      }
      ASSERT_EQ(c.view.boxes.size(), 1u) << "told once";
      EXPECT_EQ(c.view.boxes[0].text, k.box);
      EXPECT_EQ(c.view.boxes[0].type, MB_OK | MB_ICONERROR);
      EXPECT_EQ(c.model->IsModified(), 1);
      std::string undo;
      // The undo stack is joined with blanks to compare with the shape. That works because the
      // items are unrelated, so the shape is a flat list in the order of adding.
      for (const std::string& name : Names(c.q.UndoStack())) undo += (undo.empty() ? "" : " ") + name;
      EXPECT_EQ(undo, k.left) << "every item kept can be undone";

      // The next Send Update carries only what was kept.
      c.device.SetScript(Refusing({}, false, Answers::EveryItem));
      c.view.boxes.clear();
      // Frames already received are skipped below, so that the messages of the first send do not
      // count as sent again.
      const size_t before = c.device.Frames().size();
      c.q.OnSendUpdate();
      // The count includes the commit of the first send, so the second one is awaited as 2.
      c.device.AwaitFrames(kCommit, 2);
      c.Settle(c.q);
      std::string again;
      const auto frames = c.device.Frames();
      for (size_t i = before; i < frames.size(); ++i)
        if (frames[i].type != kCommit && outest::IsChangeOrCommit(frames[i].type))
          again += (again.empty() ? "" : " ") + std::string(frames[i].payload.begin(), frames[i].payload.end());
      EXPECT_EQ(again, k.left);
      EXPECT_TRUE(c.view.boxes.empty());
      EXPECT_EQ(Shape(c.q), "");
      EXPECT_EQ(c.model->IsModified(), 0);
    }
  }
}

// With no items queued, a modified model still makes Send Update send a commit. The box then has
// no list of items, and the model stays modified so that the commit can be sent again.
TEST(OnlineUpdateRefusals, ACommitAloneThatIsRefusedKeepsTheModelModified) {
  RefusingController c(true);
  ASSERT_NE(c.model, nullptr);
  c.device.SetScript(Refusing({}, true, Answers::EveryItem));
  c.model->SetModified(1);
  c.Send();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text, "The system controller refused the commit.");
  EXPECT_EQ(c.model->IsModified(), 1);
}

// b carries the change of a, so both share one fate. If b is refused, a stays above it with its
// mark, although the box names b alone, the item that was really sent. If b is taken, both go. c
// is cleared either way.
TEST(OnlineUpdateRefusals, ASupersededItemStaysWithTheRefusedItemThatCarriesItsChange) {
  for (bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "the superseding item refused" : "the superseding item taken");
    RefusingController c(false);
    ASSERT_NE(c.model, nullptr);
    c.device.SetScript(
        Refusing(refuse ? std::set<std::string>{"b"} : std::set<std::string>{}, false, Answers::EveryItem));
    c.Add("a", 28, {{"b", RelationSupersedes}});
    c.Add("b", 28);
    c.Add("c", 29);
    c.model->SetModified(1);
    ASSERT_EQ(Shape(c.q), "a*(b!) c");
    c.Send();
    EXPECT_EQ(c.device.Count(28), 1u) << "a superseded item sends nothing";
    if (!refuse) {
      EXPECT_EQ(Shape(c.q), "");
      EXPECT_TRUE(c.view.boxes.empty());
      continue;
    }
    EXPECT_EQ(Shape(c.q), "a*(b!)");
    ASSERT_EQ(c.view.boxes.size(), 1u);
    EXPECT_EQ(c.view.boxes[0].text,
              "The system controller refused these updated items; they stay in the list:" + Line("b"));
    EXPECT_EQ(c.model->IsModified(), 1);
  }
}

// When the outcome arrives the queue itself is empty, so it has to be applied to the lists stored
// with the pair: a and c are removed from them and b stays.
TEST(OnlineUpdateRefusals, TheOutcomeFindsRefusedItemsStoredWithThePair) {
  RefusingController c(false);
  ASSERT_NE(c.model, nullptr);
  c.device.SetScript(Refusing({"b"}, false, Answers::EveryItem));
  c.Add("a", 28);
  c.Add("b", 29);
  c.Add("c", 30);
  c.model->SetModified(1);
  auto& storedUndo = c.n.pair->GetSavedUndoStack();
  auto& storedRedo = c.n.pair->GetSavedRedoStack();
  c.q.OnSendUpdate();
  // Another view is shown before the outcome comes.
  c.q.StoreUpdateStacks(storedRedo, storedUndo);
  c.device.AwaitFrames(kCommit, 1);
  c.Settle(c.q);
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text,
            "The system controller refused these updated items; they stay in the list:" + Line("b"));
  ASSERT_EQ(storedUndo.size(), 1u);
  EXPECT_EQ(AsTest(*storedUndo.front()).name, "b");
  EXPECT_EQ(c.model->IsModified(), 1);
  // Shown again: the refused item is back in the queue and can be sent anew.
  c.q.AddUpdateItem(*storedUndo.back(), 1);
  storedUndo.clear();
  EXPECT_EQ(Shape(c.q), "b");
}

// The controller answers the a of a batch that ended without a commit only
// after the next Send Update began: that Nak is not taken for the new a's.
TEST(OnlineUpdateRefusals, ALateAnswerToAnEarlierBatchRefusesNothing) {
  RefusingController c(false);
  ASSERT_NE(c.model, nullptr);
  auto held = std::make_shared<std::atomic<int>>(0);  // 1: the Nak of the first a waits
  auto taking = Refusing({}, false, Answers::EveryItem);
  c.device.SetScript([taking, held](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == 28 && held->load() == 0) {
      held->store(1);
      return {};
    }
    if (f.type == SCMsg::RequestPing && held->load() == 1) {
      held->store(2);
      // The Nak is sent ahead of the ping's answer in the same reply, so it reaches the queue
      // before that answer does.
      return {vktest::PeerFrame(SCMsg::Nak, vktest::PeerWords32({28, kNakCause})),
              vktest::PeerFrame(SCMsg::PresentPing)};
    }
    return taking(f);
  });
  c.Add("a", 28);
  TestItem b("b", {});
  b.type = 29;
  b.sendOk = false;  // cannot be handed over: the batch ends without a commit
  c.q.AddUpdateItem(b, 1);
  c.model->SetModified(1);
  c.q.OnSendUpdate();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text, "Failed to send the updated items.");
  // This makes sure the first a has reached the device before the second send begins.
  c.device.AwaitFrames(28, 1);

  // Both items are still queued after the failed batch, so the second send carries a again
  // together with b.
  const_cast<TestItem&>(AsTest(*RowOf(c.q, "b")->item)).sendOk = true;
  c.view.boxes.clear();
  c.Send();
  EXPECT_EQ(held->load(), 2) << "the Nak came within the second send";
  EXPECT_TRUE(c.view.boxes.empty());
  EXPECT_EQ(Shape(c.q), "");
  EXPECT_EQ(c.model->IsModified(), 0);
}

// A real level item: its undo puts the controller's old value back in the model.
TEST(OnlineUpdateRefusals, ARefusedLevelUpdateCanBeUndoneInTheModel) {
  RefusingController c(false);
  ASSERT_NE(c.model, nullptr);
  auto level = outest::Record<p2_com_level_data>(3);
  level.levelNumber = 3;
  outest::Put(level.name, "Audio left");
  outest::Put(level.nickName, "AUDL");
  // For levels the test takes 0 as success, the reverse of the source setter.
  ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);
  auto base = outest::TakingChanges();
  // A real item sends a level record and not its name, so this script refuses by message type
  // instead of by text.
  c.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == 28) return {vktest::PeerFrame(SCMsg::Nak, vktest::PeerWords32({28, kNakCause}))};
    return base(f);
  });

  outest::Put(level.name, "Audio right");
  ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);
  COnlineUpdateLevItem item;
  item.InitUpdateItem(&level);
  // The flag, the old and the new value together describe the edit; the undo writes the old value
  // back.
  item.changed[1] = 1;  // the name
  item.oldValues.name = "Audio left";
  item.newValues.name = "Audio right";
  c.q.AddUpdateItem(item, 1);
  c.model->SetModified(1);
  c.Send();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text, "The system controller refused these updated items; they stay in the list:\n" +
                                      item.GetOperationText() + ": " + item.GetDescription());
  ASSERT_FALSE(c.q.IsEmpty());
  EXPECT_EQ(c.model->IsModified(), 1);
  c.q.OnUndoUpdate();
  EXPECT_TRUE(c.q.IsEmpty());
  const p2_com_level_data* back = c.model->Config_Get_Level(3);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back->name, "Audio left");
}

}  // namespace onlineupdate_refusals
