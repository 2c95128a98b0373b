// Send Update against a scripted system-controller pair on 127.0.0.1: the
// queue goes out parents first, top-level rows in order, then the commit;
// a failed send keeps everything and sends no commit.
#include <gtest/gtest.h>

#include <chrono>

#include "ChangeTakingController.h"
#include "OnlineUpdateTestSupport.h"
#include "LogText.h"
#include "QueueTestSupport.h"
#include "TestSupport.h"
#include "corvane/model/Archive.h"
#include "platform/Clock.h"

using namespace qtest;

namespace {

// Type of the message that ends a batch. The tests expect it with an empty payload, hence the
// {kCommit, ""} entries.
constexpr uint32_t kCommit = outest::kCommitConfig;

// Both queues share one pair and one view, so a box raised by either lands in view.boxes. They
// differ in the constructor flag: sssc is the small-scale pane, which sends its commit even when
// it is empty.
struct SendingController : outest::Controller {
  ScriptedView view;
  COnlineUpdateQueue q;
  COnlineUpdateQueue sssc{true};

  // The model can be null when the pair did not come up. A constructor cannot end a test, so each
  // test asserts the model before it uses it.
  SendingController() {
    if (model) model->SetOnlineUpdating(1);
    for (COnlineUpdateQueue* x : {&q, &sssc}) {
      x->SetController(n.pair);
      x->SetView(&view);
    }
  }
  // A relation of {"b", 2} on a places b below a, which Shape shows as a(b). The type is the
  // message type the device will see, and sendOk false makes the sending of this item fail.
  void Add(const std::string& name, uint32_t type, std::map<std::string, int> rel = {}, bool sendOk = true) {
    TestItem item(name, std::move(rel));
    item.type = type;
    item.sendOk = sendOk;
    q.AddUpdateItem(item, 1);
  }
  // The change messages and commits the device received, as type and text.
  std::vector<std::pair<uint32_t, std::string>> Received() {
    // Pings and other traffic are filtered out, so a test can compare the whole list exactly. The
    // order is that in which the device got the frames.
    std::vector<std::pair<uint32_t, std::string>> out;
    for (const auto& f : device.Frames())
      if (outest::IsChangeOrCommit(f.type)) out.emplace_back(f.type, std::string(f.payload.begin(), f.payload.end()));
    return out;
  }
};

using Received = std::vector<std::pair<uint32_t, std::string>>;

}  // namespace

TEST(OnlineUpdateSend, TheQueueGoesOutParentsFirstThenTheCommit) {
  SendingController c;
  ASSERT_NE(c.model, nullptr);
  c.Add("a", 28, {{"b", 2}});
  c.Add("c", 30);
  c.Add("b", 29);
  // Taking b back and adding it again must leave a single b, still below a, and later a single
  // message for it.
  c.q.OnUndoUpdate();
  c.Add("b", 29);
  c.model->SetModified(1);
  ASSERT_EQ(Shape(c.q), "a(b) c");

  c.q.OnSendUpdate();
  // OnSendUpdate returns before the outcome is known, and the queue is emptied only by that
  // outcome. Waiting for the commit and settling must therefore come before the checks.
  c.device.AwaitFrames(kCommit, 1);
  c.Settle(c.q);
  // b was added after c but goes out before it, because it hangs below a: the walk is a, its child
  // b, then the next top-level row c.
  EXPECT_EQ(c.Received(), (Received{{28, "a"}, {29, "b"}, {30, "c"}, {kCommit, ""}}));
  for (const auto& f : c.device.Frames())
    if (f.type == kCommit) {
      EXPECT_TRUE(f.payload.empty()) << "00 00 00 16 00 00 00 00";
    }
  EXPECT_TRUE(c.q.IsEmpty());
  EXPECT_FALSE(c.q.CanUndo());
  EXPECT_FALSE(c.q.CanRedo());
  EXPECT_EQ(c.model->IsModified(), 0);
  EXPECT_TRUE(c.view.boxes.empty());
}

TEST(OnlineUpdateSend, AFailedSendKeepsEveryRowAndSendsNoCommit) {
  SendingController c;
  ASSERT_NE(c.model, nullptr);
  c.Add("a", 28);
  // a is accepted before b fails, so the batch breaks off in the middle. This failure is reported
  // within OnSendUpdate itself, so nothing has to be awaited.
  c.Add("b", 29, {}, false);
  c.model->SetModified(1);
  c.q.OnSendUpdate();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(c.view.boxes[0].text, "Failed to send the updated items.");
  EXPECT_EQ(c.view.boxes[0].type, MB_OK | MB_ICONERROR);
  EXPECT_EQ(Shape(c.q), "a b");
  EXPECT_EQ(c.model->IsModified(), 1);

  // The flag has to be set on the item in the row, as the one made in Add is long gone. The cast
  // is needed because the row is reached as const.
  const_cast<TestItem&>(AsTest(*RowOf(c.q, "b")->item)).sendOk = true;
  // The second try starts again at the first row instead of resuming at b, so the controller reads
  // a twice.
  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommit, 1);
  c.Settle(c.q);
  EXPECT_EQ(c.Received(), (Received{{28, "a"}, {28, "a"}, {29, "b"}, {kCommit, ""}}))
      << "the first try's message stays sent, without a commit";
}

TEST(OnlineUpdateSend, AnEmptyFirstPaneSendsNothingAnEmptySmallScalePaneOnlyTheCommit) {
  SendingController c;
  ASSERT_NE(c.model, nullptr);
  c.model->SetModified(1);
  // An empty first pane returns without a commit, so the model stays modified. The single commit
  // in the final list then has to come from the small-scale pane, which also clears the modified
  // flag.
  c.q.OnSendUpdate();
  EXPECT_EQ(c.model->IsModified(), 1);
  c.sssc.OnSendUpdate();
  c.device.AwaitFrames(kCommit, 1);
  c.Settle(c.sssc);
  EXPECT_EQ(c.Received(), (Received{{kCommit, ""}}));
  EXPECT_EQ(c.model->IsModified(), 0);
}

TEST(OnlineUpdateSend, NothingIsSentOutsideOnlineUpdate) {
  SendingController c;
  ASSERT_NE(c.model, nullptr);
  c.Add("a", 28);
  // With the mode off both panes must stay silent, even the small-scale one that would otherwise
  // send a bare commit. The exact list at the end proves it: one a and one commit, both from the
  // later send.
  c.model->SetOnlineUpdating(0);
  c.q.OnSendUpdate();
  c.sssc.OnSendUpdate();
  EXPECT_EQ(Shape(c.q), "a");
  c.model->SetOnlineUpdating(1);
  c.q.OnSendUpdate();
  c.device.AwaitFrames(kCommit, 1);
  c.Settle(c.q);
  EXPECT_EQ(c.Received(), (Received{{28, "a"}, {kCommit, ""}}));
}

TEST(OnlineUpdateSend, APairWithoutAnActiveMemberKeepsTheQueueAndSaysSo) {
  sctest::UnitPair unit(4, {}, sctest::kStandby);
  unit.pair->SetActive(false);
  unit.pair->CreateConfiguration(2);
  // The mode is switched on so that the refusal comes from the missing active member and not from
  // the check for online updating.
  unit.pair->GetConfiguration()->SetOnlineUpdating(1);
  ScriptedView view;
  // The first pane needs a row, because an empty one sends nothing and has nothing to report. The
  // small-scale pane fails on its commit alone, so it is tested empty.
  for (bool smallScale : {false, true}) {
    SCOPED_TRACE(smallScale);
    COnlineUpdateQueue q(smallScale);
    q.SetController(unit.pair);
    q.SetView(&view);
    view.boxes.clear();
    if (!smallScale) {
      TestItem item("a", {});
      item.type = 28;
      q.AddUpdateItem(item, 1);
    }
    q.OnSendUpdate();
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].text, "Failed to send the updated items.");
    EXPECT_EQ(Shape(q), smallScale ? "" : "a");
  }
  EXPECT_TRUE(unit.Sent().empty());
}

namespace {

// The controller closes the connection; we notice it (the pending read ends).
bool ControllerGoes(SendingController& c) {
  // Closing the peer's end is not enough: until the member has noticed, a send could still be
  // accepted and the cases below would vary from run to run.
  return c.device.CloseClient() && vktest::Eventually([&] { return c.n.member->IsConnectionValid() == 0; });
}

}  // namespace

TEST(OnlineUpdateSend, AConnectionThatClosesBeforeOrDuringTheBatchIsReportedOnceAndKeepsTheModelModified) {
  enum class When { BeforeTheBatch, AfterTheFirstItem, BeforeTheCommit };
  struct Case {
    const char* what;
    When when;
    Received received;  // what reached the controller
  };
  // In the last row both items arrive and only the commit is missing. That is still a failed
  // batch, so the rows must stay.
  const Case cases[] = {
      {"before the batch", When::BeforeTheBatch, {}},
      {"after the first item", When::AfterTheFirstItem, {{28, "a"}}},
      {"before the commit", When::BeforeTheCommit, {{28, "a"}, {29, "b"}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SendingController c;
    ASSERT_NE(c.model, nullptr);
    c.Add("a", 28);
    c.Add("b", 29);
    c.model->SetModified(1);
    // Hooks the queued item so that the connection goes right after it was sent. The hook first
    // waits until the device has read that item, type 28 for a and 29 for b; otherwise the
    // received list would depend on timing. A failing ASSERT leaves only the hook, not the test.
    auto closeAfter = [&](const char* name) {
      const_cast<TestItem&>(AsTest(*RowOf(c.q, name)->item)).afterSend = [&c, name] {
        c.device.AwaitFrames(std::string(name) == "a" ? 28 : 29, 1);
        ASSERT_TRUE(ControllerGoes(c));
      };
    };
    if (k.when == When::BeforeTheBatch) {
      ASSERT_TRUE(ControllerGoes(c));
    }
    if (k.when == When::AfterTheFirstItem) closeAfter("a");
    if (k.when == When::BeforeTheCommit) closeAfter("b");

    c.q.OnSendUpdate();
    ASSERT_EQ(c.view.boxes.size(), 1u) << "reported once";
    EXPECT_EQ(c.view.boxes[0].text, "Failed to send the updated items.");
    EXPECT_EQ(c.view.boxes[0].type, MB_OK | MB_ICONERROR);
    EXPECT_EQ(Shape(c.q), "a b") << "the changes stay for another try";
    EXPECT_EQ(c.model->IsModified(), 1);
    EXPECT_EQ(c.model->IsOnlineUpdating(), 1);
    EXPECT_EQ(c.Received(), k.received) << "no commit";
  }
}

TEST(OnlineUpdateSend, APairBackWithANewModelClearsTheChangesItCannotTakeAndSaysHowMany) {
  SendingController c;
  ASSERT_NE(c.model, nullptr);
  c.Add("a", 28, {{"b", 2}});
  c.Add("b", 29);
  c.Add("c", 30);
  ASSERT_EQ(Shape(c.q), "a(b) c");
  c.model->SetModified(1);
  ASSERT_TRUE(ControllerGoes(c));
  c.q.OnSendUpdate();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  EXPECT_EQ(Shape(c.q), "a(b) c");

  // The heartbeat finds the pair gone; then it comes back: the active
  // controller is connected again, presents itself and the pair builds a
  // new, empty model.
  c.n.member->SetActive(false);
  // Member and pair are both marked inactive before the check is queued, so that the check treats
  // the controller as one coming back and not as one that never left.
  c.n.pair->SetActive(false);
  c.n.pair->QueuePairCheck(nullptr);
  // The new model arrives through work that runs on the UI thread, so the wait has to pump it. It
  // is over once the pair holds a configuration other than c.model, which still refers to the old
  // one.
  ASSERT_TRUE(vktest::Eventually([&] {
    c.uiThread->Pump();
    auto now = c.n.pair->GetConfiguration();
    return now && now != c.model;
  }));
  c.view.boxes.clear();
  c.q.OnSendUpdate();
  ASSERT_EQ(c.view.boxes.size(), 1u);
  // The count takes in nested rows: a(b) c has two top-level rows but three changes.
  EXPECT_EQ(c.view.boxes[0].text,
            "3 changes were not sent: the system controller came back with a new configuration. The list of changes "
            "has been cleared.");
  EXPECT_TRUE(c.q.IsEmpty());
  EXPECT_FALSE(c.q.CanUndo());
  EXPECT_FALSE(c.q.CanRedo());
  EXPECT_EQ(c.Received(), Received{}) << "nothing reached the new model's controller";
  EXPECT_EQ(c.model->IsModified(), 1) << "the old model is left as it was, not undone";

  // Once said, a Send Update does nothing more until there are new changes.
  c.view.boxes.clear();
  // The list is empty now, so this call falls under the rule for an empty first pane and must not
  // repeat the message.
  c.q.OnSendUpdate();
  EXPECT_TRUE(c.view.boxes.empty());
}

namespace {

// The path a box names between the quotes after "file ".
std::filesystem::path NamedFile(const std::string& text) {
  // The marker, with its space and opening quote, is 6 characters long, so the path starts at open
  // + 6. Without the marker or a closing quote the result is an empty path, which then fails the
  // caller's folder check.
  const size_t open = text.find("file \"");
  if (open == std::string::npos) return {};
  const size_t from = open + 6;
  const size_t close = text.find('"', from);
  return close == std::string::npos ? std::filesystem::path() : std::filesystem::path(text.substr(from, close - from));
}

// Used when the commit was not written. kLost is for a commit the controller may have read, where
// calling the batch failed would claim too much.
const std::string kFailed = "Failed to send the updated items.";
const std::string kLost =
    "The connection to the system controller went before it answered Send Update, so whether it took the updated "
    "items is not known. The updated items stay in the list: Send Update sends them again, to the partner "
    "controller if it has taken over. If this controller comes back instead, the changes are kept in a file "
    "and its configuration must be read again.";

// The name is what the end of the test looks for in the kept file, so it must be one that no
// untouched level 7 would have.
p2_com_level_data EditedLevel() {
  auto r = outest::Record<p2_com_level_data>(7);
  r.levelNumber = 7;
  outest::Put(r.nickName, "EDIT");
  outest::Put(r.name, "Edited level");
  return r;
}

}  // namespace

TEST(OnlineUpdateSend, ABatchCountsAsSentOnlyOnceTheControllerShowsItReadTheCommit) {
  enum class Peer {
    ClosesAfterItem2,
    NeverAnswers,
    AnswersOnlyAnEarlierPing,
    AcksTheCommit,
    KilledBefore,
    LosesActive
  };
  struct Case {
    const char* what;
    Peer peer;
    Received received;  // what the controller read
    bool sent;          // the batch counts as sent
  };
  // These four entries are the only list of that size in the table, and the wait for the commit
  // further down relies on this.
  const Received all{{28, "a"}, {29, "b"}, {30, "c"}, {kCommit, ""}};
  const Case cases[] = {
      {"the controller closes after item 2", Peer::ClosesAfterItem2, {{28, "a"}, {29, "b"}}, false},
      {"the controller never answers", Peer::NeverAnswers, all, false},
      {"only an earlier heartbeat ping is answered", Peer::AnswersOnlyAnEarlierPing, all, false},
      {"the controller acknowledges the commit", Peer::AcksTheCommit, all, true},
      {"the controller is killed before the send", Peer::KilledBefore, {}, false},
      {"the pair loses its active member", Peer::LosesActive, {}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Keeps a log line of an earlier case from satisfying the log check at the end of this one.
    vktest::FreshLog();
    SendingController c;
    ASSERT_NE(c.model, nullptr);
    std::atomic<uint32_t> ticks{1000};
    // The member's clock stands still unless the test moves it, so the time-out can be hit to the
    // millisecond without waiting.
    c.n.member->SetTickSource(
        [&ticks] { return platform::clock::SteadyPoint(std::chrono::milliseconds(ticks.load())); });
    auto base = outest::TakingChanges();
    switch (k.peer) {
      case Peer::ClosesAfterItem2:
        c.device.CloseAfter(29);
        break;
      case Peer::NeverAnswers:
        // The commit is read as usual and only the ping goes unanswered. The scripts in this
        // switch override single message types and pass the rest to base.
        c.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
          if (f.type == SCMsg::RequestPing) return {};
          return base(f);
        });
        break;
      case Peer::AnswersOnlyAnEarlierPing:
        // The heartbeat's answer comes only once the commit was read.
        c.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
          if (f.type == SCMsg::RequestPing) return {};
          if (f.type == kCommit) return {vktest::PeerFrame(SCMsg::PresentPing)};
          return base(f);
        });
        // Sent and awaited before the batch, so that the pong released by the commit belongs to
        // this ping. Counting any pong as proof would wrongly mark the batch as delivered.
        c.n.member->RequestPing();
        c.device.AwaitFrames(SCMsg::RequestPing, 1);
        break;
      case Peer::AcksTheCommit:
        // Pings are ignored here too, so the acknowledgement naming the commit has to be enough by
        // itself.
        c.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
          if (f.type == SCMsg::RequestPing) return {};
          if (f.type == kCommit) return {vktest::PeerFrame(SCMsg::Ack, vktest::PeerWords32({kCommit, 0}))};
          return base(f);
        });
        break;
      case Peer::KilledBefore:
        ASSERT_TRUE(ControllerGoes(c));
        break;
      case Peer::LosesActive:
        // The connection stays open and only the status bit goes, yet not even the first item may
        // be sent.
        c.n.member->SetStatusWord(c.n.member->GetStatusWord() & ~P2_STATUS_ACTIVE);
        break;
    }
    p2_com_level_data level = EditedLevel();
    ASSERT_EQ(c.model->Config_Set_LevelData(&level), 0);  // the edit the items carry
    c.Add("a", 28);
    c.Add("b", 29);
    c.Add("c", 30);
    c.model->SetModified(1);

    c.q.OnSendUpdate();
    const bool silent = k.peer == Peer::NeverAnswers || k.peer == Peer::AnswersOnlyAnEarlierPing;
    if (silent) {
      c.device.AwaitFrames(kCommit, 1);
      c.device.AwaitFrames(SCMsg::RequestPing, k.peer == Peer::NeverAnswers ? 1 : 2);
      // One millisecond short of the limit nothing may be reported. The step of 1 further down
      // reaches the limit exactly, and only then is the time-out told.
      ticks += CVkSystemController::kDeliveryTimeoutMs - 1;
      c.n.member->CheckDelivery();
      c.uiThread->Pump();
      EXPECT_TRUE(c.q.IsAwaitingDelivery()) << "still within the time-out";
      EXPECT_TRUE(c.view.boxes.empty());
      c.q.OnSendUpdate();
      EXPECT_EQ(c.device.Count(kCommit), 1u) << "no second send while the first is awaited";
      ticks += 1;
      c.n.member->CheckDelivery();
      c.uiThread->Pump();
      EXPECT_TRUE(c.q.IsAwaitingDelivery()) << "a silent controller has not failed";
      EXPECT_EQ(c.view.boxes.size(), 2u) << "the second send is refused, then the time-out is told";
      EXPECT_EQ(Shape(c.q), "a b c");
      // Drops the refusal and the time-out notice, so that the count of one below covers only the
      // box for the lost connection.
      c.view.boxes.clear();
      // Only the connection going ends it.
      ASSERT_TRUE(ControllerGoes(c));
      c.n.member->CheckDelivery();
    }
    c.Settle(c.q);
    if (k.received.size() == 4) {
      c.device.AwaitFrames(kCommit, 1);
    }
    EXPECT_EQ(c.Received(), k.received);
    bool maybeRead = false;
    if (k.sent) {
      EXPECT_TRUE(c.view.boxes.empty());
      EXPECT_EQ(Shape(c.q), "");
      EXPECT_FALSE(c.q.CanUndo());
      EXPECT_EQ(c.model->IsModified(), 0);
    } else {
      ASSERT_EQ(c.view.boxes.size(), 1u) << "told once";
      // A commit the controller may have read is not called a failure; one
      // that was never written is. A controller that closes behind item 2
      // may be seen to go before the commit is written, or after.
      maybeRead = silent || (k.peer == Peer::ClosesAfterItem2 && c.view.boxes[0].text != kFailed);
      // For a close behind item 2 either text is accepted, since the commit may or may not have
      // been written by then. From here on the icon, the box and the file name must all agree with
      // whichever text was shown.
      EXPECT_EQ(c.view.boxes[0].text, maybeRead ? kLost : kFailed);
      EXPECT_EQ(c.view.boxes[0].type, maybeRead ? MB_OK | MB_ICONWARNING : MB_OK | MB_ICONERROR);
      EXPECT_EQ(Shape(c.q), "a b c");
      EXPECT_TRUE(c.q.CanUndo());
      EXPECT_EQ(c.model->IsModified(), 1);
    }

    // The pair comes back (restarted, or its member active again) and takes
    // the controller's configuration.
    c.device.SetScript(outest::TakingChanges());
    if (k.peer == Peer::LosesActive) c.n.member->SetStatusWord(c.n.member->GetStatusWord() | P2_STATUS_ACTIVE);
    ASSERT_TRUE(ControllerGoes(c));
    c.n.member->SetActive(false);
    c.n.pair->SetActive(false);
    c.n.pair->QueuePairCheck(nullptr);
    ASSERT_TRUE(vktest::Eventually([&] {
      c.uiThread->Pump();
      auto now = c.n.pair->GetConfiguration();
      return now && now != c.model;
    }));
    EXPECT_EQ(c.n.pair->GetConfiguration()->IsModified(), 0);
    const auto boxes = c.ui.BoxTexts();
    if (k.sent) {
      EXPECT_TRUE(boxes.empty()) << "nothing to keep";
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    // Both sides must agree: the words "not sent" are absent exactly when the controller may have
    // read the commit.
    EXPECT_EQ(boxes[0].find("not sent") == std::string::npos, maybeRead) << boxes[0];
    const std::filesystem::path kept = NamedFile(boxes[0]);
    EXPECT_EQ(kept.parent_path(), CVkWorkSpace::GetInstance()->GetCurRouterConfigPath()) << boxes[0];
    EXPECT_NE(boxes[0].find("The list of changes has been cleared."), std::string::npos);
    // Changes the controller may have taken are not named unsent, in the file's name either.
    const std::string kind = maybeRead ? "Unconfirmed changes of " : "Unsent changes of ";
    // rfind from position 0 matches only at the start, so this is a prefix test and the rest of
    // the name stays open.
    EXPECT_EQ(kept.filename().string().rfind(kind + "10.0.0.21 ", 0), 0u) << kept;
    EXPECT_NE(vktest::LogLineWith(kind + "[10.0.0.21] kept in " + kept.string()), "");
    // Reads the file back into a fresh configuration, which shows that it can be loaded and holds
    // the edit. The inner block closes the archive before the level is looked up.
    auto loaded = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
    {
      corvane::Archive ar(kept, corvane::Archive::load);
      ASSERT_TRUE(ar.IsOpen());
      loaded->Serialize(ar);
    }
    const p2_com_level_data* back = loaded->Config_Get_Level(7);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "Edited level");
    EXPECT_EQ(c.model->IsModified(), 1) << "keeping the changes leaves the old model as it was";
  }
}

TEST(OnlineUpdateSend, TheOutcomeAppliesToTheRowsWhereverTheUserPutThemMeanwhile) {
  struct Case {
    const char* what;
    bool delivered;  // the controller answers the ping after the commit; else the connection goes
    bool back;       // the pair's view is shown again before the outcome
  };
  const Case cases[] = {
      {"delivered while another view is shown", true, false},
      {"delivered after coming back", true, true},
      {"not delivered while another view is shown", false, false},
      {"not delivered after coming back", false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SendingController c;
    ASSERT_NE(c.model, nullptr);
    std::atomic<uint32_t> ticks{1000};
    c.n.member->SetTickSource(
        [&ticks] { return platform::clock::SteadyPoint(std::chrono::milliseconds(ticks.load())); });
    // Without an answer to the ping the batch stays open until the connection goes, which leaves
    // time to move the rows first.
    if (!k.delivered) {
      auto base = outest::TakingChanges();
      c.device.SetScript([base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
        if (f.type == SCMsg::RequestPing) return {};
        return base(f);
      });
    }
    c.Add("a", 28);
    c.Add("b", 29);
    c.Add("c", 30);
    c.q.OnUndoUpdate();  // c waits for Redo
    c.model->SetModified(1);
    // These stacks belong to the pair and not to the queue. While another view is shown they are
    // the only place where the rows exist, so the outcome has to be applied here.
    auto& storedUndo = c.n.pair->GetSavedUndoStack();
    auto& storedRedo = c.n.pair->GetSavedRedoStack();
    // What the pair's window does as another view is shown, and as it is
    // shown again.
    auto away = [&] { c.q.StoreUpdateStacks(storedRedo, storedUndo); };
    // Rows return from the back of the stack, and the shape is "a b" again afterwards, so the
    // first row lies at the back. A null entry ends the loop.
    auto comeBack = [&] {
      while (!storedUndo.empty() && storedUndo.back()) {
        c.q.AddUpdateItem(*storedUndo.back(), 1);
        storedUndo.pop_back();
      }
      c.q.RestoreRedoStack(storedRedo);
    };

    c.q.OnSendUpdate();
    // The one before the batch, the one behind the commit.
    c.device.AwaitFrames(SCMsg::RequestPing, 2);
    // Makes sure the rows move while the outcome is still open; had it arrived already, the cases
    // would test nothing new.
    ASSERT_TRUE(c.q.IsAwaitingDelivery());
    away();
    EXPECT_EQ(Shape(c.q), "");
    // Only a and b: c was undone before the send, so it is in the redo stack and appears in no
    // batch.
    ASSERT_EQ(storedUndo.size(), 2u);
    if (k.back) comeBack();
    if (!k.delivered) {
      ASSERT_TRUE(ControllerGoes(c));
      c.n.member->CheckDelivery();
    }
    c.Settle(c.q);
    EXPECT_EQ(c.Received(), (Received{{28, "a"}, {29, "b"}, {kCommit, ""}}));
    if (k.delivered) {
      EXPECT_TRUE(c.view.boxes.empty());
      // A stored row left behind after delivery would be queued again on coming back and sent
      // twice. The undone c goes as well, so Redo has nothing to offer.
      EXPECT_TRUE(storedUndo.empty()) << "nothing sent is stored to be queued again";
      EXPECT_TRUE(storedRedo.empty());
      EXPECT_EQ(c.model->IsModified(), 0);
    } else {
      ASSERT_EQ(c.view.boxes.size(), 1u) << "told once";
      EXPECT_EQ(c.view.boxes[0].text, kLost);
      EXPECT_EQ(c.model->IsModified(), 1);
    }
    // Cases that have not come back yet do so now, so all rows end on the same checks: nothing
    // returns after a delivery, while a, b and the redo entry return after a loss.
    if (!k.back) comeBack();
    EXPECT_EQ(Shape(c.q), k.delivered ? "" : "a b");
    EXPECT_EQ(c.q.CanUndo(), !k.delivered);
    EXPECT_EQ(c.q.CanRedo(), !k.delivered);
    EXPECT_EQ(c.model->IsModified(), k.delivered ? 0 : 1);
    EXPECT_EQ(c.view.boxes.size(), k.delivered ? 0u : 1u);
  }
}
