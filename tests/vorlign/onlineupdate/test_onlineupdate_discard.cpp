// Switching online update off while a Send Update's outcome is awaited, and
// after a send the controller took in part: the discard waits for the
// outcome (which the window thread runs only when it is pumped, here by the
// wait), undoes only what the controller did not take, and the model ends
// at the controller's state, unmodified, without a box that names a change
// the controller took; after the close question's download nothing is left
// to send or undo. Level updates against a scripted controller on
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
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"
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
  bool ConfirmDiscardOnlineUpdates(bool, const std::function<void()>& settled) override {
    return pane->ConfirmDiscardUpdates(settled);
  }
  bool AwaitOnlineUpdateAnswer(const CVkDevicePtr& controller, bool) override {
    return pane->AwaitSendAnswer(controller);
  }
  bool SetOnlineUpdateController(const CVkDevicePtr& controller, bool) override {
    pane->SetController(controller);
    return true;
  }
  void ShowOnlineUpdatePane(bool show, bool) override { calls.push_back(show ? "Show" : "Hide"); }
  // Whether the pair's view is the selected tab.
  bool shown = false;
  bool IsActiveDeviceChildFrame(const CVkDevicePtr&) override { return shown; }
  void StoreOnlineUpdateStacks(OnlineUpdateItemStack& redo, OnlineUpdateItemStack& undo, bool) override {
    pane->StoreUpdateStacks(redo, undo);
  }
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
  enum class Peer { TakesAll, RefusesTheSecond };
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
    c.device.SetScript(Answering(k.peer == Peer::RefusesTheSecond ? std::set<int>{2} : std::set<int>{}, true));
    ASSERT_TRUE(c.Toggle()) << "online update on";
    c.Rename(1);
    c.Rename(2);
    c.q.OnSendUpdate();
    c.device.AwaitFrames(kCommit, 1);
    ASSERT_TRUE(c.q.IsAwaitingDelivery());
    // The window thread runs the outcome only while the wait lets it.
    c.view.whileWaiting = [&c] { c.uiThread->Pump(); };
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

namespace {

// When the controller answers the commit of a Send Update (its items are
// answered at once): within the time-out, after it, never, or the connection
// goes after the time-out instead.
enum class Answer { InTime, Late, Never, Dropped };

vktest::ScriptedP2Peer::Script AnsweringTheCommit(Answer answer) {
  auto base = outest::TakingChanges();
  return [=](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == kSetLevel) return {vktest::PeerFrame(SCMsg::Ack, vktest::PeerWords32({kSetLevel, 0}))};
    if (answer == Answer::InTime && f.type == kCommit)
      return {vktest::PeerFrame(SCMsg::Ack, vktest::PeerWords32({kCommit, 0}))};
    if (answer != Answer::InTime && (f.type == kCommit || f.type == SCMsg::RequestPing)) return {};
    return base(f);
  };
}

const std::string kNotAnswered =
    "The system controller has not answered Send Update yet, so whether it takes the updated items is not known: "
    "they stay in the list until its answer comes.";
const std::string kLost =
    "The connection to the system controller went before it answered Send Update, so whether it took the updated "
    "items is not known. The updated items stay in the list: Send Update sends them again, to the partner "
    "controller if it has taken over. If this controller comes back instead, the changes are kept in a file "
    "and its configuration must be read again.";
const std::string kNothingSentTwice =
    "The system controller has not answered the last Send Update yet: nothing is sent until its answer has come.";
const std::string kKeptUnknown =
    "The changes shown here (it had not answered Send Update, so whether it took them is not known) have been kept "
    "in the file";

// The pair loses its controller and takes the configuration it comes back with.
void ComesBack(Discarding& c) {
  ASSERT_TRUE(ControllerGoes(c));
  c.n.member->SetActive(false);
  c.n.pair->SetActive(false);
  c.n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(vktest::Eventually([&] {
    c.uiThread->Pump();
    auto now = c.n.pair->GetConfiguration();
    return now && now != c.model;
  }));
}

}  // namespace

// Only the controller's answer ends a send: the time-out passing says so
// and keeps the rows; a late answer settles them as one in time, also after
// a discard; a dropped connection leaves the decision to the configuration
// the controller comes back with. Nothing is sent twice and no box calls a
// change unsent that the controller may have committed.
TEST(OnlineUpdateDiscard, TheCommitsAnswerDecidesTheSendWhenEverItComes) {
  enum class User { LeavesOn, DiscardsDuringTheWait };
  struct Case {
    const char* what;
    Answer answer;
    User user;
    std::vector<std::string> boxes;  // what the queue says, in order
    bool taken;                      // the renames end as the controller's, unmodified
    size_t rows;                     // rows left at the end
    bool onlineUpdate;               // online update still on at the end
  };
  const std::string sinceDiscarded =
      kNotAnswered + " Online update stays on; the changes made since have been discarded.";
  const Case cases[] = {
      {"in time, left on", Answer::InTime, User::LeavesOn, {}, true, 0, true},
      {"late, left on", Answer::Late, User::LeavesOn, {kNotAnswered, kNothingSentTwice}, true, 0, true},
      {"never, left on", Answer::Never, User::LeavesOn, {kNotAnswered, kNothingSentTwice}, false, 2, true},
      {"dropped, left on", Answer::Dropped, User::LeavesOn, {kNotAnswered, kNothingSentTwice, kLost}, false, 2, true},
      {"in time, discarded",
       Answer::InTime,
       User::DiscardsDuringTheWait,
       {"The system controller took the updated items before online update ended; they stay in its configuration."},
       true,
       0,
       false},
      {"late, discarded",
       Answer::Late,
       User::DiscardsDuringTheWait,
       {sinceDiscarded, kNothingSentTwice},
       true,
       0,
       true},
      {"never, discarded",
       Answer::Never,
       User::DiscardsDuringTheWait,
       {sinceDiscarded, kNothingSentTwice},
       false,
       2,
       true},
      {"dropped, discarded",
       Answer::Dropped,
       User::DiscardsDuringTheWait,
       {sinceDiscarded, kNothingSentTwice, kLost},
       false,
       2,
       true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Discarding c(3);
    ASSERT_NE(c.model, nullptr);
    c.device.SetScript(AnsweringTheCommit(k.answer));
    ASSERT_TRUE(c.Toggle());
    c.Rename(1);
    c.Rename(2);
    c.q.OnSendUpdate();
    c.device.AwaitFrames(kCommit, 1);
    c.device.AwaitFrames(SCMsg::RequestPing, 2);
    c.Rename(3);  // queued while the answer is awaited
    auto timeOut = [&c] {
      c.ticks += CVkSystemController::kDeliveryTimeoutMs;
      c.n.member->CheckDelivery();
      c.uiThread->Pump();
    };
    if (k.user == User::DiscardsDuringTheWait) {
      c.view.answers = {IDYES};
      c.view.whileWaiting = [&c, &k, &timeOut] {
        if (k.answer != Answer::InTime) timeOut();
        c.uiThread->Pump();
      };
      EXPECT_EQ(c.Toggle(), k.answer == Answer::InTime);
      EXPECT_EQ(c.view.waits.size(), 1u);
      // Undone at once: the change the send did not carry.
      EXPECT_EQ(c.Name(3), Old(3));
    } else if (k.answer == Answer::InTime) {
      c.Settle(c.q);
    } else {
      timeOut();
      EXPECT_TRUE(c.q.IsAwaitingDelivery()) << "the time-out is no outcome";
      EXPECT_EQ(c.Rows(), 3u);
    }
    if (k.answer != Answer::InTime) {
      ASSERT_TRUE(c.q.IsOutcomeLate());
      EXPECT_EQ(c.model->IsOnlineUpdating(), 1);
      EXPECT_EQ(c.model->IsModified(), 1);
      c.q.OnSendUpdate();
    }
    if (k.answer == Answer::Late) {
      c.device.Push(vktest::PeerFrame(SCMsg::Ack, vktest::PeerWords32({kCommit, 0})));
      c.Settle(c.q);
    }
    if (k.answer == Answer::Dropped) {
      ASSERT_TRUE(ControllerGoes(c));
      c.n.member->CheckDelivery();
      c.Settle(c.q);
    }
    EXPECT_EQ(c.device.Count(kSetLevel), 2u) << "nothing sent twice";
    EXPECT_EQ(c.device.Count(kCommit), 1u);
    EXPECT_EQ(c.QueueBoxes(), k.boxes);
    EXPECT_TRUE(c.ui.BoxTexts().empty());
    EXPECT_EQ(c.model->IsOnlineUpdating(), k.onlineUpdate ? 1 : 0);
    EXPECT_EQ(c.q.IsAwaitingDelivery(), k.answer == Answer::Never);
    // Level 3 was queued after the send: a discard undid it, otherwise it waits.
    const bool thirdQueued = k.user == User::LeavesOn;
    EXPECT_EQ(c.Rows(), k.rows + (thirdQueued ? 1 : 0));
    EXPECT_EQ(c.Name(1), New(1));
    EXPECT_EQ(c.Name(2), New(2)) << "nothing the controller may hold is undone";
    EXPECT_EQ(c.Name(3), thirdQueued ? New(3) : Old(3));
    EXPECT_EQ(c.model->IsModified(), k.taken && !thirdQueued ? 0 : 1);
    if (k.taken) {
      std::vector<std::string> differing;
      ASSERT_TRUE(c.n.pair->SectionsChangedSinceMark(differing));
      EXPECT_EQ(differing, thirdQueued ? std::vector<std::string>{"levels"} : std::vector<std::string>{})
          << "the renames are the controller's";
    }
    if (k.answer == Answer::Dropped) {
      // The configuration the controller comes back with decides; the
      // changes are kept without being called unsent.
      ComesBack(c);
      const auto kept = c.ui.BoxTexts();
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_NE(kept[0].find(kKeptUnknown), std::string::npos) << kept[0];
      EXPECT_EQ(kept[0].find("not sent"), std::string::npos) << kept[0];
      EXPECT_EQ(c.n.pair->GetConfiguration()->IsModified(), 0);
    }
  }
}

namespace {

// The queue's boxes on a view that lets the test act while one is open.
class ActingView : public ScriptedView {
 public:
  std::function<void(const std::string&)> onBox;
  std::function<void()> onPrompt;
  int MessageBox(const std::string& text, const std::string& caption, unsigned type) override {
    if (onBox) onBox(text);
    return ScriptedView::MessageBox(text, caption, type);
  }
  int YesNoPrompt(const std::string& question) override {
    if (onPrompt) onPrompt();
    return ScriptedView::YesNoPrompt(question);
  }
};

}  // namespace

// The controller comes back with its own configuration while the box that
// tells what became of a discarded send is open: the model was settled and
// online update ended before that box, so nothing is kept as unsent and no
// box contradicts it. Online update stays on while the question and the
// wait are open.
TEST(OnlineUpdateDiscard, AConfigurationArrivingWhileTheDiscardsBoxIsOpenFindsTheModelSettled) {
  enum class Peer { TakesAll, RefusesTheSecond, DropsTheConnection };
  struct Case {
    const char* what;
    Peer peer;
    std::string box;  // the discard's box
  };
  const Case cases[] = {
      {"taken", Peer::TakesAll,
       "The system controller took the updated items before online update ended; they stay in its configuration."},
      {"the second refused", Peer::RefusesTheSecond, ""},
      {"the connection goes during the wait", Peer::DropsTheConnection,
       "The connection to the system controller went before it answered Send Update, so whether it took the "
       "updated items is not known. The updated items have been discarded here; Get from controller shows "
       "whether the controller (or its partner, if that has taken over) holds them."},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Discarding c(2);
    ASSERT_NE(c.model, nullptr);
    ActingView view;
    c.q.SetView(&view);
    const bool drops = k.peer == Peer::DropsTheConnection;
    c.device.SetScript(drops ? AnsweringTheCommit(Answer::Never)
                             : Answering(k.peer == Peer::RefusesTheSecond ? std::set<int>{2} : std::set<int>{}, true));
    ASSERT_TRUE(c.Toggle());
    c.Rename(1);
    c.Rename(2);
    c.q.OnSendUpdate();
    c.device.AwaitFrames(kCommit, 1);

    std::vector<int> onlineWhileAsked;
    view.onPrompt = [&] { onlineWhileAsked.push_back(c.model->IsOnlineUpdating()); };
    bool gone = false;
    view.whileWaiting = [&] {
      onlineWhileAsked.push_back(c.model->IsOnlineUpdating());
      if (drops && !gone) {
        gone = true;
        ASSERT_TRUE(ControllerGoes(c));
        c.n.member->CheckDelivery();
      }
      c.uiThread->Pump();
    };
    struct Seen {
      int online = -1, modified = -1;
      bool replaced = false;
    } seen;
    view.onBox = [&](const std::string&) {
      seen.online = c.model->IsOnlineUpdating();
      seen.modified = c.model->IsModified();
      ComesBack(c);
      seen.replaced = c.n.pair->GetConfiguration() != c.model;
    };
    view.answers = {IDYES};
    EXPECT_TRUE(c.Toggle());
    EXPECT_EQ(onlineWhileAsked.empty(), false);
    for (int online : onlineWhileAsked) EXPECT_EQ(online, 1) << "on until the discard has settled";
    const std::string box =
        k.peer == Peer::RefusesTheSecond
            ? "The system controller refused these updated items; they have been discarded:" + c.lines[1] +
                  "\nThe updated items it took stay in its configuration."
            : k.box;
    std::vector<std::string> boxes;
    for (const auto& b : view.boxes) boxes.push_back(b.text);
    ASSERT_EQ(boxes, std::vector<std::string>{box});
    EXPECT_TRUE(seen.replaced) << "the configuration came while the box was open";
    EXPECT_EQ(seen.online, 0);
    EXPECT_EQ(seen.modified, 0) << "settled before the box";
    EXPECT_TRUE(c.ui.BoxTexts().empty()) << "nothing kept as unsent";
    EXPECT_EQ(c.n.pair->GetConfiguration()->IsModified(), 0);
    EXPECT_EQ(c.model->IsModified(), 0);
  }
}

// Closing the controller's tab, or the program (both ask the pair's
// CheckForChangedConfiguration), while the answer to a Send Update is
// awaited: the close waits for it with the discard's wait (Cancel stops the
// close), then asks only when changes remain, and never downloads what was
// sent: the changes whose answer never came are offered for a file only.
TEST(OnlineUpdateDiscard, AClosingViewWaitsForTheAnswerAndNeverSendsTheChangesASecondTime) {
  struct Case {
    const char* what;
    Answer answer;
    bool queuedSince;      // a change queued after the send
    bool stopWait;         // the user stops the wait
    std::string question;  // empty: none
    bool closes;
  };
  const std::string send =
      "The Configuration for the System Controller 10.0.0.21 has been Changed. Send it to the Board?";
  const std::string save =
      "The Configuration for the System Controller 10.0.0.21 has been Changed. Save it to a local file?";
  const Case cases[] = {
      {"answered during the wait", Answer::InTime, false, false, "", true},
      {"answered, a change queued since", Answer::InTime, true, false, send, true},
      {"past the time-out", Answer::Never, false, false, save, true},
      {"the connection goes during the wait", Answer::Dropped, false, false, save, true},
      {"the wait stopped", Answer::Never, false, true, "", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Discarding c(3);
    ASSERT_NE(c.model, nullptr);
    c.device.SetScript(AnsweringTheCommit(k.answer));
    ASSERT_TRUE(c.Toggle());
    c.Rename(1);
    c.Rename(2);
    c.q.OnSendUpdate();
    c.device.AwaitFrames(kCommit, 1);
    if (k.queuedSince) c.Rename(3);
    bool gone = false;
    c.view.whileWaiting = [&] {
      if (k.answer == Answer::Never) {
        c.ticks += CVkSystemController::kDeliveryTimeoutMs;
        c.n.member->CheckDelivery();
      }
      if (k.answer == Answer::Dropped && !gone) {
        gone = true;
        ASSERT_TRUE(ControllerGoes(c));
        c.n.member->CheckDelivery();
      }
      c.uiThread->Pump();
    };
    c.view.stopWait = k.stopWait;
    c.ui.QueueAnswer(IDNO);

    EXPECT_EQ(c.pairs.CheckForChangedConfiguration(c.n.pair), k.closes);
    EXPECT_EQ(c.view.waits, std::vector<std::string>{"Waiting for the system controller to answer Send Update..."});
    EXPECT_EQ(c.ui.BoxTexts(), k.question.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.question});
    if (!k.question.empty()) {
      EXPECT_EQ(c.ui.Boxes()[0].type, MB_YESNOCANCEL | MB_ICONWARNING);
    }
    // Nothing was sent again: no second update, no download.
    EXPECT_EQ(c.device.Count(kSetLevel), 2u);
    EXPECT_EQ(c.device.Count(kCommit), 1u);
    EXPECT_EQ(c.device.Count(122) + c.device.Count(123), 0u);
    EXPECT_EQ(c.Name(1), New(1));
    EXPECT_EQ(c.Name(2), New(2));
    EXPECT_EQ(c.model->IsModified(), k.answer == Answer::InTime && !k.queuedSince ? 0 : 1);
    if (k.answer == Answer::Dropped) {
      EXPECT_EQ(c.QueueBoxes(), std::vector<std::string>{kLost}) << "the outcome's box shows as usual";
    } else {
      EXPECT_TRUE(c.QueueBoxes().empty()) << "the close says it itself";
    }
    // A second close asks nothing more of the wait.
    if (k.answer == Answer::Never && !k.stopWait) {
      c.ui.QueueAnswer(IDNO);
      EXPECT_TRUE(c.pairs.CheckForChangedConfiguration(c.n.pair));
      EXPECT_EQ(c.view.waits.size(), 1u);
    }
  }
}

namespace {

// The commit answered in time, and both messages of a download acknowledged.
vktest::ScriptedP2Peer::Script TakingDownloads() {
  auto base = AnsweringTheCommit(Answer::InTime);
  return [base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == SCMsg::InitBulkConfig || f.type == SCMsg::TransmitBulkConfig)
      return {vktest::PeerFrame(SCMsg::Ack, vktest::PeerWords32({f.type}))};
    return base(f);
  };
}

}  // namespace

// Yes to the close question in online update downloads the whole
// configuration: once the controller has taken it, every change is its own,
// so the queue, the changes stored with the pair and the redo stack go,
// whether the pair's view was shown or not and also after a send whose
// answer was awaited. Nothing is sent again, and switching online update off
// afterwards undoes nothing and says nothing.
TEST(OnlineUpdateDiscard, TheCloseQuestionsDownloadLeavesNothingToSendOrUndo) {
  struct Case {
    const char* what;
    bool shown;      // the pair's view is the selected tab: the rows are in the pane
    bool sentFirst;  // level 1 went with a Send Update whose answer was awaited
  };
  const Case cases[] = {
      {"queued in the view shown", true, false},
      {"stored with the pair while another view is shown", false, false},
      {"after a send whose answer was awaited", true, true},
  };
  const std::string send =
      "The Configuration for the System Controller 10.0.0.21 has been Changed. Send it to the Board?";
  // The program's calls from the devices up to the UI interfaces.
  CUiInterfaceCalls calls;
  SetDeviceUiCalls(&calls);
  struct Uninstall {
    ~Uninstall() { SetDeviceUiCalls(nullptr); }
  } uninstall;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Discarding c(3);
    ASSERT_NE(c.model, nullptr);
    c.device.SetScript(TakingDownloads());
    c.paneFrame.shown = k.shown;
    ASSERT_TRUE(c.Toggle());
    if (k.sentFirst) {
      c.Rename(1);
      c.q.OnSendUpdate();
      c.device.AwaitFrames(kCommit, 1);
      c.Settle(c.q);
      ASSERT_TRUE(c.q.IsEmpty());
    }
    c.Rename(2);
    c.Rename(3);
    c.q.OnUndoUpdate();  // level 3 waits for Redo
    ASSERT_EQ(c.Name(3), Old(3));
    ASSERT_EQ(c.q.RedoStack().size(), 1u);
    if (!k.shown) {
      c.pairs.DeactivateOnlineUpdate(c.n.pair);
      ASSERT_EQ(c.n.pair->GetSavedUndoStack().size(), 1u);
      ASSERT_EQ(c.n.pair->GetSavedRedoStack().size(), 1u);
    }
    const size_t setsBefore = c.device.Count(kSetLevel);

    c.ui.QueueAnswer(IDYES);
    EXPECT_TRUE(c.pairs.CheckForChangedConfiguration(c.n.pair));
    EXPECT_EQ(c.ui.BoxTexts(), std::vector<std::string>{send});
    EXPECT_EQ(c.device.Count(SCMsg::InitBulkConfig), 1u);
    EXPECT_EQ(c.device.Count(SCMsg::TransmitBulkConfig), 1u);
    EXPECT_TRUE(c.q.IsEmpty());
    EXPECT_TRUE(c.q.RedoStack().empty());
    EXPECT_TRUE(c.n.pair->GetSavedUndoStack().empty());
    EXPECT_TRUE(c.n.pair->GetSavedRedoStack().empty());
    EXPECT_EQ(c.model->IsModified(), 0);
    EXPECT_EQ(c.model->IsOnlineUpdating(), 1);

    // Back in the view: Send Update has nothing to send.
    if (!k.shown) c.pairs.ActivateOnlineUpdate(c.n.pair);
    EXPECT_TRUE(c.q.IsEmpty());
    c.q.OnSendUpdate();
    EXPECT_EQ(c.device.Count(kSetLevel), setsBefore);
    EXPECT_EQ(c.device.Count(kCommit), k.sentFirst ? 1u : 0u);

    // Off: nothing is undone, nothing asked or told.
    EXPECT_TRUE(c.Toggle());
    EXPECT_EQ(c.model->IsOnlineUpdating(), 0);
    EXPECT_TRUE(c.view.prompts.empty());
    EXPECT_TRUE(c.QueueBoxes().empty());
    EXPECT_EQ(c.ui.BoxTexts().size(), 1u);
    if (k.sentFirst) {
      EXPECT_EQ(c.Name(1), New(1));
    }
    EXPECT_EQ(c.Name(2), New(2));
    EXPECT_EQ(c.Name(3), Old(3));
    EXPECT_EQ(c.model->IsModified(), 0);
  }
}

}  // namespace onlineupdate_discard
