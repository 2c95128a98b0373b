// Switching online update off while a Send Update's outcome is awaited, and
// after a send the controller took in part: the discard waits for the
// outcome (which the window thread runs only when it is pumped, here by the
// wait), undoes only what the controller did not take, and the model ends
// at the controller's state, unmodified, without a box that names a change
// the controller took. Level updates against a scripted controller on
// 127.0.0.1, switched on and off through the pair's own UI.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChangeTakingController.h"
#include "OnlineUpdateTestSupport.h"
#include "QueueTestSupport.h"
#include "TestSupport.h"
#include "platform/Clock.h"
#include "vorlign/onlineupdate/OnlineUpdateLevItem.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

namespace onlineupdate_discard {

using namespace qtest;

constexpr uint32_t kCommit = outest::kCommitConfig;
constexpr uint32_t kSetLevel = 28;
constexpr uint32_t kNakCause = 5;

// The first pane of the main frame is the queue under test.
class PaneFrame : public FrameFake {
 public:
  std::vector<std::string> calls;
  bool HasOnlineUpdatePane(bool) override { return true; }
  void ClearOnlineUpdates(bool) override { pane->ClearAllUpdates(); }
  bool ConfirmDiscardOnlineUpdates(bool) override { return pane->ConfirmDiscardUpdates(); }
  bool SetOnlineUpdateController(const CVkDevicePtr& controller, bool) override {
    pane->SetController(controller);
    return true;
  }
  void ShowOnlineUpdatePane(bool show, bool) override { calls.push_back(show ? "Show" : "Hide"); }
};

// A controller that answers each "Set level" in turn: Ack, or Nak for the
// numbers (1 the first) in `refused`; `pinged` false: it never answers a ping.
vktest::ScriptedP2Peer::Script Answering(std::set<int> refused, bool pinged) {
  auto base = outest::TakingChanges();
  auto seen = std::make_shared<std::atomic<int>>(0);
  return [=](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == SCMsg::RequestPing && !pinged) return {};
    if (f.type != kSetLevel) return base(f);
    const bool nak = refused.count(++*seen) != 0;
    return {vktest::PeerFrame(nak ? SCMsg::Nak : SCMsg::Ack, vktest::PeerWords32({kSetLevel, nak ? kNakCause : 0}))};
  };
}

std::string Old(int id) { return "Level " + std::to_string(id); }
std::string New(int id) { return "Renamed " + std::to_string(id); }

struct Discarding : outest::Controller {
  ScriptedView view;
  COnlineUpdateQueue q;
  PaneFrame paneFrame;
  CVkHASystemCtrlUIInterface pairs;
  std::atomic<uint32_t> ticks{1000};
  std::vector<std::string> lines;  // the refused-box lines of the levels, by id - 1

  explicit Discarding(int levels) {
    paneFrame.pane = &q;
    q.SetView(&view);
    n.member->SetTickSource([this] { return platform::clock::SteadyPoint(std::chrono::milliseconds(ticks.load())); });
    if (!model) return;
    for (int id = 1; id <= levels; ++id) Store(id, Old(id));
    model->SetInitialized(1);
    model->SetModified(0);
  }
  void Store(int id, const std::string& name) {
    auto level = outest::Record<p2_com_level_data>(static_cast<uint16_t>(id));
    level.levelNumber = static_cast<uint16_t>(id);
    outest::Put(level.nickName, "LV" + std::to_string(id));
    outest::Put(level.name, name);
    ASSERT_EQ(model->Config_Set_LevelData(&level), 0);
  }
  std::string Name(int id) {
    const p2_com_level_data* level = model->Config_Get_Level(static_cast<uint16_t>(id));
    return level ? level->name : "(none)";
  }
  // What a level page does on a rename in online update.
  void Rename(int id) {
    Store(id, New(id));
    COnlineUpdateLevItem item;
    item.InitUpdateItem(model->Config_Get_Level(static_cast<uint16_t>(id)));
    item.changed[1] = 1;  // the name
    item.oldValues.name = Old(id);
    item.newValues.name = New(id);
    lines.push_back("\n" + item.GetOperationText() + ": " + item.GetDescription());
    q.AddUpdateItem(item, 1);
    model->SetModified(1);
  }
  // The pair's "Online Update" command.
  bool Toggle() { return pairs.CheckOnlineUpdateAllowed(n.pair); }
  size_t Rows() {
    size_t count = 0;
    q.ForEachRow([&count](const COnlineUPDTreeListRow&) { ++count; });
    return count;
  }
  std::vector<std::string> QueueBoxes() {
    std::vector<std::string> out;
    for (const auto& b : view.boxes) out.push_back(b.text);
    return out;
  }
};

TEST(OnlineUpdateDiscard, SwitchingOffWhileTheOutcomeIsAwaitedWaitsForItAndUndoesOnlyWhatTheControllerDidNotTake) {
  enum class Peer { TakesAll, RefusesTheSecond, NeverAnswers };
  struct Case {
    const char* what;
    Peer peer;
    bool stopWait;            // the user stops the wait
    std::vector<bool> taken;  // per level: the controller committed its rename
    std::string queueBox;     // what the queue says (empty: nothing)
    unsigned boxType;
  };
  const std::string waitingText = "Waiting for the system controller to answer Send Update...";
  const Case cases[] = {
      {"every item acknowledged",
       Peer::TakesAll,
       false,
       {true, true},
       "The system controller took the updated items before online update ended; they stay in its configuration.",
       MB_OK | MB_ICONINFORMATION},
      {"the second item refused", Peer::RefusesTheSecond, false, {true, false}, "", MB_OK | MB_ICONERROR},
      {"no answer",
       Peer::NeverAnswers,
       false,
       {false, false},
       "Failed to send the updated items. They have been discarded.",
       MB_OK | MB_ICONERROR},
      {"the wait stopped by the user",
       Peer::TakesAll,
       true,
       {true, true},
       "Online update stays on: the system controller has not answered Send Update yet. Switch Online Update off "
       "again once its answer has come.",
       MB_OK | MB_ICONWARNING},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Discarding c(2);
    ASSERT_NE(c.model, nullptr);
    c.device.SetScript(
        Answering(k.peer == Peer::RefusesTheSecond ? std::set<int>{2} : std::set<int>{}, k.peer != Peer::NeverAnswers));
    ASSERT_TRUE(c.Toggle()) << "online update on";
    c.Rename(1);
    c.Rename(2);
    c.q.OnSendUpdate();
    c.device.AwaitFrames(kCommit, 1);
    ASSERT_TRUE(c.q.IsAwaitingDelivery());
    // The window thread runs the outcome only while the wait lets it.
    c.view.whileWaiting = [&c, &k] {
      if (k.peer == Peer::NeverAnswers) {
        c.ticks += CVkSystemController::kDeliveryTimeoutMs;
        c.n.member->CheckDelivery();
      }
      c.uiThread->Pump();
    };
    c.view.stopWait = k.stopWait;
    c.view.answers = {IDYES};
    c.paneFrame.calls.clear();

    EXPECT_EQ(c.Toggle(), !k.stopWait);
    EXPECT_EQ(c.view.prompts, std::vector<std::string>{"Exit On-Line Update and Discard all changes ?"});
    EXPECT_EQ(c.view.waits, std::vector<std::string>{waitingText});
    const std::string box =
        k.peer == Peer::RefusesTheSecond
            ? "The system controller refused these updated items; they have been discarded:" + c.lines[1] +
                  "\nThe updated items it took stay in its configuration."
            : k.queueBox;
    ASSERT_EQ(c.QueueBoxes(), std::vector<std::string>{box});
    EXPECT_EQ(c.view.boxes[0].type, k.boxType);
    EXPECT_TRUE(c.ui.BoxTexts().empty()) << "nothing named as left in the sources";
    EXPECT_EQ(c.device.Count(kCommit), 1u);

    if (k.stopWait) {
      // Nothing was undone, and online update goes on until the outcome comes.
      EXPECT_EQ(c.model->IsOnlineUpdating(), 1);
      EXPECT_EQ(c.Rows(), 2u);
      EXPECT_EQ(c.Name(1), New(1));
      EXPECT_EQ(c.Name(2), New(2));
      EXPECT_TRUE(c.paneFrame.calls.empty());
      c.Settle(c.q);
      EXPECT_EQ(c.Rows(), 0u);
      EXPECT_EQ(c.view.boxes.size(), 1u) << "the outcome itself says nothing";
      EXPECT_TRUE(c.Toggle()) << "an empty list ends online update without a question";
      EXPECT_EQ(c.view.prompts.size(), 1u);
    }
    EXPECT_EQ(c.model->IsOnlineUpdating(), 0);
    EXPECT_EQ(c.paneFrame.calls, std::vector<std::string>{"Hide"});
    EXPECT_EQ(c.Rows(), 0u);
    EXPECT_FALSE(c.q.CanUndo());
    EXPECT_FALSE(c.q.CanRedo());
    // The model holds what the controller committed, and is not modified.
    for (int id = 1; id <= 2; ++id) EXPECT_EQ(c.Name(id), k.taken[id - 1] ? New(id) : Old(id)) << id;
    EXPECT_EQ(c.model->IsModified(), 0);
    EXPECT_TRUE(c.ui.BoxTexts().empty());
  }
}

namespace {

// The controller closes the connection and we notice it.
bool ControllerGoes(Discarding& c) {
  return c.device.CloseClient() && vktest::Eventually([&] { return c.n.member->IsConnectionValid() == 0; });
}

}  // namespace

TEST(OnlineUpdateDiscard, AChangeTheControllerTookIsNeverNamedAsLeftOverOrUnsent) {
  for (bool undoFirst : {true, false}) {
    SCOPED_TRACE(undoFirst ? "one refused row undone before the discard" : "discarded at once");
    Discarding c(4);
    ASSERT_NE(c.model, nullptr);
    c.device.SetScript(Answering({2, 3, 4}, true));
    ASSERT_TRUE(c.Toggle());
    for (int id = 1; id <= 4; ++id) c.Rename(id);
    c.q.OnSendUpdate();
    c.device.AwaitFrames(kCommit, 1);
    c.Settle(c.q);
    ASSERT_EQ(c.QueueBoxes(), std::vector<std::string>{"The system controller refused these updated items; they "
                                                       "stay in the list:" +
                                                       c.lines[1] + c.lines[2] + c.lines[3]});
    EXPECT_EQ(c.Rows(), 3u);
    EXPECT_EQ(c.model->IsModified(), 1);
    if (undoFirst) {
      c.q.OnUndoUpdate();
      EXPECT_EQ(c.Name(4), Old(4));
    }

    c.view.answers = {IDYES};
    EXPECT_TRUE(c.Toggle());
    EXPECT_TRUE(c.view.waits.empty()) << "nothing awaited";
    EXPECT_EQ(c.model->IsOnlineUpdating(), 0);
    EXPECT_EQ(c.QueueBoxes().size(), 1u);
    EXPECT_TRUE(c.ui.BoxTexts().empty()) << "the change the controller took is not left in the sources";
    EXPECT_EQ(c.Name(1), New(1));
    for (int id = 2; id <= 4; ++id) EXPECT_EQ(c.Name(id), Old(id)) << id;
    EXPECT_EQ(c.model->IsModified(), 0);
    EXPECT_TRUE(c.pairs.CheckForChangedConfiguration(c.n.pair)) << "nothing to save at close";
    EXPECT_TRUE(c.ui.BoxTexts().empty());

    // The controller restarts and the pair takes its configuration: nothing
    // is kept as unsent.
    ASSERT_TRUE(ControllerGoes(c));
    c.n.member->SetActive(false);
    c.n.pair->SetActive(false);
    c.n.pair->QueuePairCheck(nullptr);
    ASSERT_TRUE(vktest::Eventually([&] {
      c.uiThread->Pump();
      auto now = c.n.pair->GetConfiguration();
      return now && now != c.model;
    }));
    EXPECT_TRUE(c.ui.BoxTexts().empty());
    EXPECT_EQ(c.n.pair->GetConfiguration()->IsModified(), 0);
  }
}

// The state marked as the controller's after a send it took in part: the
// model without what it refused, worked out on a copy; left where it was
// when what it refused cannot be undone there.
TEST(OnlineUpdateDiscard, TheControllersStateMovesOnByWhatItTookUnlessTheRestCannotBeUndone) {
  struct Case {
    const char* what;
    bool undoable;                       // the refused change can be undone
    bool away;                           // another view is shown while the outcome is awaited
    std::vector<std::string> differing;  // from the controller's state, after the outcome
  };
  const Case cases[] = {
      {"shown", true, false, {}},
      {"stored with the pair", true, true, {}},
      {"the refused change cannot be undone", false, false, {"levels"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Discarding c(1);
    ASSERT_NE(c.model, nullptr);
    auto base = outest::TakingChanges();
    c.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
      if (f.type != kSetLevel && f.type != 29) return base(f);
      const bool nak = f.type == 29;
      return {vktest::PeerFrame(nak ? SCMsg::Nak : SCMsg::Ack, vktest::PeerWords32({f.type, nak ? kNakCause : 0}))};
    });
    ASSERT_TRUE(c.Toggle());
    c.Rename(1);
    TestItem refused("x", {});
    refused.type = 29;
    refused.undoOk = k.undoable;
    c.q.AddUpdateItem(refused, 1);
    std::vector<std::string> differing;
    ASSERT_TRUE(c.n.pair->SectionsChangedSinceMark(differing));
    ASSERT_EQ(differing, std::vector<std::string>{"levels"});

    c.q.OnSendUpdate();
    if (k.away) c.q.StoreUpdateStacks(c.n.pair->GetSavedRedoStack(), c.n.pair->GetSavedUndoStack());
    c.device.AwaitFrames(kCommit, 1);
    c.Settle(c.q);
    ASSERT_EQ(c.view.boxes.size(), 1u);
    EXPECT_EQ(c.view.boxes[0].text,
              "The system controller refused these updated items; they stay in the list:\nOp x: "
              "About x");
    EXPECT_EQ(c.n.pair->GetSavedUndoStack().size(), k.away ? 1u : 0u);
    EXPECT_EQ(c.Rows(), k.away ? 0u : 1u);
    ASSERT_TRUE(c.n.pair->SectionsChangedSinceMark(differing));
    EXPECT_EQ(differing, k.differing);
    EXPECT_EQ(c.Name(1), New(1)) << "the model itself is left as it was";
    EXPECT_EQ(c.model->IsModified(), 1);
  }
}

TEST(OnlineUpdateDiscard, ChangesQueuedWhileTheOutcomeWasAwaitedAreTheOnlyOnesADiscardTakesBack) {
  Discarding c(3);
  ASSERT_NE(c.model, nullptr);
  c.device.SetScript(Answering({}, true));
  ASSERT_TRUE(c.Toggle());
  c.Rename(1);
  c.Rename(2);
  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommit, 1);
  c.Rename(3);  // queued while the outcome is awaited
  c.Settle(c.q);
  EXPECT_TRUE(c.view.boxes.empty());
  EXPECT_EQ(c.Rows(), 1u);
  c.view.answers = {IDYES};
  EXPECT_TRUE(c.Toggle());
  EXPECT_TRUE(c.ui.BoxTexts().empty());
  EXPECT_EQ(c.Name(1), New(1));
  EXPECT_EQ(c.Name(2), New(2));
  EXPECT_EQ(c.Name(3), Old(3));
  EXPECT_EQ(c.model->IsModified(), 0);
}

TEST(OnlineUpdateDiscard, DeleteUndoAndRedoDoNothingAndAreGreyedWhileTheOutcomeIsAwaited) {
  Discarding c(2);
  ASSERT_NE(c.model, nullptr);
  ASSERT_TRUE(c.Toggle());
  c.Rename(1);
  c.Rename(2);
  c.q.OnUndoUpdate();
  c.q.SelectRow(const_cast<COnlineUPDTreeListRow*>(c.q.Root().Children().front().get()));
  ASSERT_TRUE(c.q.CanDelete() && c.q.CanUndo() && c.q.CanRedo());
  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommit, 1);
  ASSERT_TRUE(c.q.IsAwaitingDelivery());
  EXPECT_FALSE(c.q.CanDelete());
  EXPECT_FALSE(c.q.CanUndo());
  EXPECT_FALSE(c.q.CanRedo());
  c.view.answers = {IDYES};
  for (int id : {COnlineUpdateQueue::ID_ONLINE_UPD_DELETE, COnlineUpdateQueue::ID_ONLINE_UPD_UNDO,
                 COnlineUpdateQueue::ID_ONLINE_UPD_REDO})
    c.q.OnCommand(id);
  EXPECT_EQ(c.Rows(), 1u);
  EXPECT_EQ(c.Name(1), New(1));
  EXPECT_EQ(c.Name(2), Old(2));
  EXPECT_TRUE(c.view.boxes.empty());
  c.Settle(c.q);
  EXPECT_TRUE(c.q.CanDelete());
}

}  // namespace onlineupdate_discard
