// A system-controller pair's configuration commands: online update on and
// off, the stored change items, upload, save, load, send, the close check,
// and the offline pair's exchange with a chosen connected pair.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../devices/ScTransferTestSupport.h"
#include "LogText.h"
#include "SysCtrlUiTestSupport.h"
#include "TestSupport.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

namespace {

using namespace sctui;

// A member whose transfers answer as the test says, without a controller.
class ScriptedTransfers : public CVkSystemController {
 public:
  // An upload that succeeds fills the pair's model with the controller's; one
  // that fails (or is cancelled) leaves it alone.
  int RequestConfiguration(int) override {
    // Counted before the result is looked at, so a failing upload that reached the member is
    // counted too.
    ++requests;
    // The new name marks a model that was filled by an upload; tests look for it to tell the
    // controller's contents from local edits.
    if (auto model = GetConfiguration(); model && requestResult == 1) sctx::Rename(*model, "ON THE CONTROLLER");
    return requestResult;
  }
  // Only counts the call and gives the scripted answer; the model is not touched. The tests use 1
  // for a download that worked and 0 for one that failed.
  int DownloadConfiguration() override {
    ++downloads;
    return downloadResult;
  }
  int requests = 0, downloads = 0;
  // Both transfers succeed unless a test says otherwise.
  int requestResult = 1, downloadResult = 1;
};

// An active pair with one scripted member and a model that is initialized and unmodified, the
// state in which online update may be switched on. Tests then change the one flag they are about.
struct ScriptedPair {
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<ScriptedTransfers> member;
  // Taken once, when the pair is built. After another CreateConfiguration on the pair this still
  // refers to the earlier model.
  std::shared_ptr<CSCCommonCfg> model;
  explicit ScriptedPair(uint32_t entityClass = 4, int version = 2, const std::string& ip = "10.0.0.21") {
    pair->SetEntityClass(static_cast<int32_t>(entityClass));
    auto m = sctest::AddMember<ScriptedTransfers>(pair, sctest::ScRecord(entityClass, "SC-T", kPrimary | kActive), ip);
    // The downcast holds because AddMember was asked to make a ScriptedTransfers just above.
    member = std::static_pointer_cast<ScriptedTransfers>(m.controller);
    protocol = m.protocol;
    pair->SetActive(true);
    pair->CreateConfiguration(version);
    model = pair->GetConfiguration();
    // A version for which the pair makes no model leaves the pointer null, so the flags are set
    // only when there is one.
    if (model) {
      model->SetInitialized(1);
      model->SetModified(0);
    }
  }
  std::shared_ptr<vktest::RecordingP2Protocol> protocol;
};

TEST(SysCtrlTransfer, SwitchingOnlineUpdateOnNeedsTheControllersConfiguration) {
  struct Case {
    uint32_t entityClass;
    const char* text;
  } cases[] = {
      {13,
       "The configuration of GUI is different from the Saltor1500's. If you want to online-update, please "
       "download the configuration to Saltor1500, or upload the configuration from Saltor1500 first."},
      {9,
       "The configuration of GUI is different from the Lunet's. If you want to online-update, please download the "
       "configuration to Lunet, or upload the configuration from Lunet first."},
      {4,
       "The configuration of GUI is different from the system controller's. If you want to online-update, please "
       "download the configuration to system controller, or upload the configuration from system controller "
       "first."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entityClass);
    ScUiEnv env;
    ScriptedPair p(c.entityClass);
    ASSERT_TRUE(p.model);
    // The model stays initialized here; the modified flag alone is enough for the refusal.
    p.model->SetModified(1);
    EXPECT_FALSE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
    // The entity class decides how the text names the device: 13 as Saltor1500, 9 as Lunet, 4 as
    // system controller.
    EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{c.text});
    EXPECT_EQ(p.model->IsOnlineUpdating(), 0);
    // A refusal comes before the window is touched: no pane is shown.
    EXPECT_TRUE(env.frame.calls.empty());
  }
  // Not initialized: refused the same way.
  ScUiEnv env;
  ScriptedPair p;
  // The other half of the condition: the model is unmodified here, and the missing initialization
  // alone refuses.
  p.model->SetInitialized(0);
  EXPECT_FALSE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
  EXPECT_EQ(p.model->IsOnlineUpdating(), 0);
}

TEST(SysCtrlTransfer, SwitchingOnlineUpdateOnAndOff) {
  for (uint32_t entityClass : {4u, 9u}) {
    SCOPED_TRACE(entityClass);
    const bool small = entityClass == 9;
    ScUiEnv env;
    ScriptedPair p(entityClass);
    // Entity class 9 has a pane of its own, so the row has to watch that one and expect the
    // matching show and hide calls.
    RecordingPane& pane = small ? env.frame.smallPane : env.frame.pane;
    // The call works as a switch: it turns online update on when it is off and off when it is on.
    // True means that the switch was made, not that online update is now on.
    ASSERT_TRUE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
    EXPECT_EQ(p.model->IsOnlineUpdating(), 1);
    EXPECT_EQ(env.Pairs().GetConfigurationState(p.pair), 1);
    // The pane is emptied before use, so changes queued for another pair cannot appear under this
    // one.
    EXPECT_EQ(pane.clears, 1);
    EXPECT_EQ(pane.bound, p.pair);
    EXPECT_EQ(env.frame.calls, std::vector<std::string>{small ? "ShowSmallPane" : "ShowPane"});

    // Off: the user keeps the queued changes.
    env.frame.calls.clear();
    // The pane's question decides. When the user does not discard, the call returns false and
    // online update stays on with its pane still open.
    pane.discard = false;
    EXPECT_FALSE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
    EXPECT_EQ(p.model->IsOnlineUpdating(), 1);
    EXPECT_TRUE(env.frame.calls.empty());
    // Off: discarded.
    pane.discard = true;
    EXPECT_TRUE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
    EXPECT_EQ(p.model->IsOnlineUpdating(), 0);
    // One question for each attempt to switch off; switching on asked none.
    EXPECT_EQ(pane.confirms, 2);
    EXPECT_EQ(env.frame.calls, std::vector<std::string>{small ? "HideSmallPane" : "HidePane"});
  }
  ScUiEnv env;
  EXPECT_FALSE(env.Pairs().CheckOnlineUpdateAllowed(nullptr));
  ScriptedPair p;
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
  // Without a main frame there is no pane to bind. The answer is still true, but the model stays
  // out of online update.
  EXPECT_TRUE(env.Pairs().CheckOnlineUpdateAllowed(p.pair)) << "without a main frame";
  EXPECT_EQ(p.model->IsOnlineUpdating(), 0);
  CVkWorkSpace::GetInstance()->SetMainFrame(env.mainFrame.Hwnd());
}

TEST(SysCtrlTransfer, ADiscardEndsUnmodifiedUnlessEditsOutsideTheListRemain) {
  struct Case {
    const char* what;
    bool renamed;     // system parameters edited, the edit queued
    bool levelAdded;  // a level stored by an edit that queued nothing
    const char* box;  // what the user is told after the discard
  } cases[] = {
      {"every edit queued", true, false, nullptr},
      {"nothing edited", false, false, nullptr},
      {"an edit without a queued item", true, true,
       "Online update has ended. Changes that were not in the list of changes remain in the levels, so the "
       "configuration stays modified: send it to the controller, save it, or get the configuration from the "
       "controller to drop them."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    ScriptedPair p;
    // The model starts with the name that the discard will restore, so undoing the queued edit
    // brings back exactly the state online update began with.
    sctx::Rename(*p.model, "ON THE CONTROLLER");
    ASSERT_TRUE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
    if (c.renamed) sctx::Rename(*p.model, "EDITED");
    // The discard set up below restores the name only. The level therefore outlives it, and the
    // model still differs from what it was when online update began.
    if (c.levelAdded) {
      p2_com_level_data level{};
      level.id = 3;
      level.levelNumber = 3;
      std::strcpy(level.name, "Level 3");
      ASSERT_EQ(p.model->Config_Set_LevelData(&level), 0);
    }
    // Marked by hand, as an edit in a page would leave it.
    if (c.renamed || c.levelAdded) p.model->SetModified(1);
    // Discarding undoes the queued edit.
    env.frame.pane.onDiscard = [&] { sctx::Rename(*p.model, "ON THE CONTROLLER"); };
    // Clears the recorded boxes, so that what is read below was shown by the switch-off alone.
    env.ui.Clear();
    ASSERT_TRUE(env.Pairs().CheckOnlineUpdateAllowed(p.pair));
    EXPECT_EQ(p.model->IsOnlineUpdating(), 0);
    EXPECT_EQ(env.ui.BoxTexts(), c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
    // With no edit left over, the modified flag is dropped. In the last row it stays, because the
    // added level is still in the model.
    EXPECT_EQ(p.model->IsModified(), c.box ? 1 : 0);

    // Online Update again.
    env.ui.Clear();
    // The next switch-on depends on that flag: an unmodified model is accepted, one still modified
    // is refused, so the expected answer is the absence of a box.
    EXPECT_EQ(env.Pairs().CheckOnlineUpdateAllowed(p.pair), c.box == nullptr);
    EXPECT_EQ(p.model->IsOnlineUpdating(), c.box ? 0 : 1);
    if (!c.box) {
      EXPECT_TRUE(env.ui.BoxTexts().empty());
      EXPECT_EQ(p.model->IsModified(), 0) << "nothing modified";
    }
  }
}

TEST(SysCtrlTransfer, AControllerBackWithItsOwnConfigurationKeepsTheReplacedChangesAndEndsOnlineUpdate) {
  struct Case {
    const char* what;
    bool online;
    bool modified;
    bool shown;  // the pair's view is the active one
    bool folderWritable;
  } cases[] = {
      {"online update with changes, shown", true, true, true, true},
      {"online update with changes, not shown", true, true, false, true},
      {"online update without changes", true, false, true, true},
      {"changes outside online update", false, true, true, true},
      {"nothing to keep", false, false, true, true},
      {"the folder cannot take the file", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    // The replacement happens inside the pair, which reaches the UI through these installed calls.
    // The object is local, so it is taken out again right after the one call that needs it.
    CUiInterfaceCalls calls;
    SetDeviceUiCalls(&calls);
    vktest::TempDir folder;
    // A file where the folder should be: nothing can be written below it.
    const std::filesystem::path target = c.folderWritable ? folder.Path() : folder / "taken";
    if (!c.folderWritable) std::ofstream(target) << "x";
    CVkWorkSpace::GetInstance()->SetCurRouterConfigPath(target);
    ScriptedPair p;
    env.frame.activeTab = c.shown;
    // One stored change, put there to see whether the replacement empties the pair's own list.
    p.pair->GetSavedUndoStack().push_back(Item(1));
    if (c.online) p.model->SetOnlineUpdating(1);
    sctx::Rename(*p.model, "EDITED");
    // Set after the rename, so that the row alone decides whether the model counts as modified.
    p.model->SetModified(c.modified ? 1 : 0);
    env.frame.calls.clear();
    // Holds on to the replaced model, which is compared and examined after the pair has let go of
    // it.
    auto old = p.model;

    // The event under test: a second CreateConfiguration replaces the model while the first may
    // hold unsent changes.
    p.pair->CreateConfiguration(2);
    SetDeviceUiCalls(nullptr);
    ASSERT_NE(p.pair->GetConfiguration(), old);
    EXPECT_EQ(p.pair->GetConfiguration()->IsOnlineUpdating(), 0);
    // The queue goes with online update: from the pane when shown, else the stored lists.
    EXPECT_EQ(env.frame.pane.clears, c.online && c.shown ? 1 : 0);
    EXPECT_EQ(env.frame.calls, c.online && c.shown ? std::vector<std::string>{"HidePane"} : std::vector<std::string>{});
    // The stored list is emptied in each online row, shown or not. Outside online update it keeps
    // its item.
    EXPECT_EQ(p.pair->GetSavedUndoStack().empty(), c.online);

    const auto boxes = env.ui.BoxTexts();
    // Only the modified flag decides whether there is something to keep. An unmodified model is
    // replaced without a box, even when online update was on.
    if (!c.modified) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    const std::string lead =
        "The system controller 10.0.0.21 came back, and the configuration shown here has been set aside: the "
        "controller's configuration must be read again with Get from controller (opening one of its pages "
        "offers it too). ";
    // Finding the text at position 0 means that the box begins with it; what follows depends on
    // the row.
    EXPECT_EQ(boxes[0].rfind(lead, 0), 0u) << boxes[0];
    EXPECT_EQ(boxes[0].find("The list of changes has been cleared.") != std::string::npos, c.online);
    if (!c.folderWritable) {
      EXPECT_NE(boxes[0].find("could not be kept"), std::string::npos) << boxes[0];
      EXPECT_NE(vktest::LogLineWith("Failed to keep the unsent changes of [10.0.0.21]"), "");
      // Without a file there is nothing to load back, so the row ends with the box and the log
      // line.
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder.Path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".cfg");
    // After the address the name goes on with a space and a part that is not checked here.
    EXPECT_EQ(files[0].filename().string().rfind("Unsent changes of 10.0.0.21 ", 0), 0u);
    EXPECT_NE(boxes[0].find("have been kept in the file \"" + files[0].string() + "\"; Load From File loads them."),
              std::string::npos)
        << boxes[0];
    EXPECT_NE(vktest::LogLineWith("Unsent changes of [10.0.0.21] kept in " + files[0].string()), "");
    EXPECT_EQ(old->IsModified(), 1) << "the kept model was left as it was";

    // Load From File takes the kept file into the new model.
    env.ui.Clear();
    env.ui.QueueFile(files[0].string());
    ASSERT_TRUE(env.Pairs().LoadConfigurationFromFile(p.pair));
    // The new model takes the edited name from the file, so the changes survive the replacement.
    EXPECT_STREQ(p.pair->GetConfiguration()->GetSystemParamData()->name, "EDITED");
  }
}

TEST(SysCtrlTransfer, ActivationHandsTheStoredItemsBackOldestFirst) {
  ScUiEnv env;
  ScriptedPair p;
  p.model->SetOnlineUpdating(1);
  // The pane stores its undo stack newest first.
  for (int32_t op : {1, 2, 3}) p.pair->GetSavedUndoStack().push_front(Item(op));
  // The redo entry has its own way back: it is counted by the pane as restored and not as an added
  // item.
  p.pair->GetSavedRedoStack().push_back(Item(9));
  env.Pairs().ActivateOnlineUpdate(p.pair);
  // Pushing 1, 2, 3 to the front leaves 3, 2, 1 in the list. It is read from the back, so the pane
  // receives the changes in the order in which they were made.
  EXPECT_EQ(env.frame.pane.added, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(env.frame.pane.flags, (std::vector<int>{1, 1, 1}));
  // The items move to the pane. Left in the pair, they would be handed over a second time at the
  // next activation.
  EXPECT_TRUE(p.pair->GetSavedUndoStack().empty());
  EXPECT_EQ(env.frame.pane.restoredRedo, 1u);
  EXPECT_EQ(env.frame.pane.bound, p.pair);
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"ShowPane"});

  // Deactivation takes the queue back into the pair.
  env.frame.calls.clear();
  // The queue held by the pane is returned to the pair, so hiding the pane loses no change.
  env.frame.pane.queuedUndo = {Item(4), Item(5)};
  env.Pairs().DeactivateOnlineUpdate(p.pair);
  EXPECT_EQ(p.pair->GetSavedUndoStack().size(), 2u);
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"HidePane"});

  // A null entry ends the hand-back; nothing happens while online update is off.
  p.pair->GetSavedUndoStack().push_front(nullptr);
  env.frame.pane.added.clear();
  env.Pairs().ActivateOnlineUpdate(p.pair);
  EXPECT_EQ(env.frame.pane.added, (std::vector<int32_t>{4, 5}));
  // Reading starts at the back, so 4 and 5 reach the pane before the null at the front is met. The
  // null entry is what remains.
  EXPECT_EQ(p.pair->GetSavedUndoStack().size(), 1u);
  p.model->SetOnlineUpdating(0);
  env.frame.pane.added.clear();
  env.Pairs().ActivateOnlineUpdate(p.pair);
  EXPECT_TRUE(env.frame.pane.added.empty());
}

// Yes takes the controller's configuration, and the open pages show it; an
// upload that fails or is cancelled leaves the model as it was, which the
// controller no longer holds, so online update ends as on No.
TEST(SysCtrlTransfer, ChangedOnTheController) {
  struct Case {
    bool yes, activeTab, uploads;
  } cases[] = {{true, true, true},   {true, false, true},  {true, true, false},
               {true, false, false}, {false, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.yes ? "yes" : "no") + (c.activeTab ? " shown" : " hidden") +
                 (c.yes && !c.uploads ? ", the upload fails" : ""));
    ScUiEnv env;
    env.frame.activeTab = c.activeTab;
    env.frame.childFrame = 7;
    ScriptedPair p(9, 2, "10.0.0.44");
    // On "no" the upload is never asked for, so those rows carry false and share the expectations
    // of a failed upload.
    p.member->requestResult = c.uploads ? 1 : 0;
    // Online update, the file name, the loaded flag and an edit are all in place beforehand, so
    // each one can be seen to go after an upload or to stay without one.
    p.model->SetOnlineUpdating(1);
    p.model->SetPathName("/cfg/saved1.cfg");
    p.model->SetLoadedFromFile(1);
    sctx::Rename(*p.model, "EDITED");
    p.pair->GetSavedUndoStack().push_back(Item(1));
    env.ui.QueueAnswer(c.yes ? IDYES : IDNO);
    env.Pairs().OnConfigurationChanged(p.pair);
    EXPECT_EQ(env.ui.BoxTexts(),
              std::vector<std::string>{"The configuration information of Lunet \"10.0.0.44\" has been changed, do "
                                       "you want to update it from device? If yes, your change will be lost. If no, "
                                       "this Lunet will exit the Online-Update status."});
    EXPECT_EQ(p.member->requests, c.yes ? 1 : 0);
    // What comes from the controller is no longer the loaded file.
    EXPECT_EQ(p.model->GetPathName(), c.uploads ? "" : "/cfg/saved1.cfg");
    EXPECT_EQ(p.model->IsLoadedfromFile(), c.uploads ? 0 : 1);
    EXPECT_EQ(sctx::SystemNameOf(*p.model), c.uploads ? "ON THE CONTROLLER" : "EDITED");
    // Online update goes on only when the controller's configuration really arrived; with "yes"
    // and a failed upload it ends just as with "no".
    EXPECT_EQ(p.model->IsOnlineUpdating(), c.uploads ? 1 : 0);
    // A shown pair has its queue in the pane, and that is cleared whichever way the question ends.
    EXPECT_EQ(env.frame.smallPane.clears, c.activeTab ? 1 : 0);
    // The pair's stored list is emptied only for a hidden pair whose upload succeeded; a shown
    // pair keeps the stored item.
    EXPECT_EQ(p.pair->GetSavedUndoStack().empty(), c.uploads && !c.activeTab);
    std::vector<std::string> calls;
    // A successful upload redraws the pages and leaves the pane open. Without one the pane is
    // hidden if it was shown, and a hidden pair causes no frame call at all.
    if (c.uploads) calls = {"RefreshMenuTree"};
    if (!c.uploads && c.activeTab) calls = {"HideSmallPane"};
    EXPECT_EQ(env.frame.calls, calls);
  }
}

TEST(SysCtrlTransfer, RefusalsInOnlineUpdateModeAndDuringADownload) {
  ScUiEnv env;
  ScriptedPair p;
  p.model->SetOnlineUpdating(1);
  auto& ui = env.Pairs();
  EXPECT_FALSE(ui.UploadConfiguration(p.pair));
  EXPECT_FALSE(ui.SaveConfigurationToFile(p.pair));
  EXPECT_FALSE(ui.LoadConfigurationFromFile(p.pair));
  EXPECT_FALSE(ui.SendConfigurationToController(p.pair));
  EXPECT_EQ(env.ui.BoxTexts(),
            (std::vector<std::string>{"Uploading configuration from Controller is not allowed in Online update mode.",
                                      "Downloads are not allowed in Online update mode.",
                                      "Load configuration from file is not allowed in Online update mode.",
                                      "Downloads are not allowed in Online update mode."}));
  // The mode is checked first: no file is asked for and the member is never called.
  EXPECT_TRUE(env.ui.FileDialogs().empty());
  EXPECT_EQ(p.member->requests + p.member->downloads, 0);

  env.ui.Clear();
  p.model->SetOnlineUpdating(0);
  // A second, separate guard: online update is off by now, so the refusal comes from the running
  // download alone.
  p.model->SetDownloading(1);
  EXPECT_FALSE(ui.SendConfigurationToController(p.pair));
  EXPECT_EQ(env.ui.BoxTexts(),
            std::vector<std::string>{"Download in process. Please wait till the download finishes."});
  p.model->SetDownloading(0);
}

TEST(SysCtrlTransfer, UploadAndSendAskFirst) {
  struct Case {
    uint32_t entityClass;
    const char* upload;
    const char* send;
  } cases[] = {
      {4, "Load configuration from System Controller?",
       "Sending (downloading) the configuration will replace the configuration currently on the System Controller. "
       "Continue?"},
      {9, "Load configuration from Lunet?",
       "Sending (downloading) the configuration will replace the configuration currently on the Lunet. Continue?"},
      {13, "Load configuration from Saltor 1500?",
       "Sending (downloading) the configuration will replace the configuration currently on the Saltor 1500. "
       "Continue?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entityClass);
    ScUiEnv env;
    ScriptedPair p(c.entityClass);
    // The loaded flag and the path tie the model to a file; both must survive a declined upload
    // and be gone after an accepted one.
    p.model->SetLoadedFromFile(1);
    p.model->SetPathName("/cfg/saved1.cfg");
    // Declined: nothing happens.
    EXPECT_FALSE(env.Pairs().UploadConfiguration(p.pair));
    // No answer was queued for the call above, and the unanswered prompt counts as declined.
    EXPECT_EQ(p.model->GetPathName(), "/cfg/saved1.cfg");
    ASSERT_EQ(env.ui.Prompts().size(), 1u);
    EXPECT_EQ(env.ui.Prompts()[0].text, c.upload);
    EXPECT_EQ(env.ui.Prompts()[0].caption, "Confirm Load Configuration");
    EXPECT_EQ(p.member->requests, 0);
    // The command follows the loaded-from-file flag, so it is still enabled after the declined
    // upload and goes out after the accepted one.
    EXPECT_TRUE(env.Pairs().IsConfigCommandEnabled(p.pair));
    // Accepted.
    env.ui.Clear();
    env.ui.QueueAnswer(IDYES);
    EXPECT_TRUE(env.Pairs().UploadConfiguration(p.pair));
    EXPECT_EQ(p.member->requests, 1);
    EXPECT_FALSE(env.Pairs().IsConfigCommandEnabled(p.pair)) << "no longer loaded from a file";
    EXPECT_EQ(p.model->GetPathName(), "");

    env.ui.Clear();
    env.ui.QueueAnswer(IDNO);
    EXPECT_FALSE(env.Pairs().SendConfigurationToController(p.pair));
    EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{c.send});
    EXPECT_EQ(p.member->downloads, 0);
    env.ui.QueueAnswer(IDYES);
    // The upload has already emptied the path, so a new one is needed to see that sending clears
    // it too.
    p.model->SetPathName("/somewhere/x.cfg");
    EXPECT_TRUE(env.Pairs().SendConfigurationToController(p.pair));
    // One download in all: the declined question before it did not reach the member.
    EXPECT_EQ(p.member->downloads, 1);
    EXPECT_EQ(p.model->GetPathName(), "");
  }
  // A modified model warns that the upload overwrites it.
  ScUiEnv env;
  ScriptedPair p;
  // With unsaved edits the question changes: it warns of the overwrite instead of naming the
  // controller.
  p.model->SetModified(1);
  env.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(env.Pairs().UploadConfiguration(p.pair));
  EXPECT_EQ(env.ui.BoxTexts(),
            std::vector<std::string>{"The configuration will be up loaded from device and will overwrite the current "
                                     "configuration. \r\nDo you wish to continue ?"});
  env.ui.Clear();
  env.ui.QueueAnswer(IDNO);
  EXPECT_FALSE(env.Pairs().LoadConfigurationFromFile(p.pair));
  // Asked before the file is chosen, it says what either kind of file does.
  EXPECT_EQ(env.ui.BoxTexts(),
            std::vector<std::string>{"Loading a configuration file replaces the current configuration; loading a "
                                     "configuration text file adds its records to the current configuration, "
                                     "replacing those with the same id. \r\nDo you wish to continue ?"});
  // The refusal comes before the file dialog, so the user picks no file for a load that will not
  // happen.
  EXPECT_TRUE(env.ui.FileDialogs().empty());
}

TEST(SysCtrlTransfer, SaveNames) {
  // The filter index decides the format: 1 writes a configuration file, 2 a text file. An
  // extension that fits the format is kept in any letter case. Otherwise one is added and the
  // typed one stays, so "h.cfg" under filter 2 becomes "h.cfg.dat".
  struct Case {
    int filter;
    std::string chosen, saved;
    bool text;
  } cases[] = {
      {1, "a.cfg", "a.cfg", false},     {1, "b.CFG", "b.CFG", false},    {1, "c", "c.cfg", false},
      {1, "d.txt", "d.txt.cfg", false}, {2, "e.txt", "e.txt", true},     {2, "f.DAT", "f.DAT", true},
      {2, "g.Txt", "g.Txt", true},      {2, "h.cfg", "h.cfg.dat", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    ScUiEnv env;
    vktest::TempDir folder;
    ScriptedPair p;
    env.ui.filterIndex = c.filter;
    env.ui.QueueFile((folder / c.chosen).string());
    EXPECT_TRUE(env.Pairs().SaveConfigurationToFile(p.pair));
    const std::string saved = (folder / c.saved).string();
    if (c.text) {
      // Text goes out through the device services, whose double only notes the path, so no file is
      // looked for on disk.
      EXPECT_EQ(env.services.written, std::vector<std::string>{saved});
    } else {
      EXPECT_TRUE(std::filesystem::exists(saved));
      // A configuration file becomes the model's path; for text only the writer's record is
      // checked.
      EXPECT_EQ(p.model->GetPathName(), saved);
    }
    // Either format moves the current configuration folder to the one just used.
    EXPECT_EQ(CVkWorkSpace::GetInstance()->GetCurRouterConfigPath(), folder.Path());
  }
}

// A text file written with what it could not carry says so; one written
// whole shows nothing.
TEST(SysCtrlTransfer, ATextExportShowsWhatItCouldNotCarry) {
  for (const std::string& notice : {std::string(), std::string("1 component was written as KRL")}) {
    ScUiEnv env;
    vktest::TempDir folder;
    ScriptedPair p;
    env.services.notice = notice;
    env.ui.filterIndex = 2;
    env.ui.QueueFile((folder / "router.txt").string());
    // The notice is information and no failure: the save answers true with it and without it.
    EXPECT_TRUE(env.Pairs().SaveConfigurationToFile(p.pair));
    EXPECT_EQ(env.ui.BoxTexts(), notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{notice});
  }
}

TEST(SysCtrlTransfer, SavedConfigurationLoadsBackUnchanged) {
  ScUiEnv env;
  vktest::TempDir folder;
  CVkWorkSpace::GetInstance()->SetCurRouterConfigPath(folder.Path());
  ScriptedPair p;
  sctx::Rename(*p.model, "SAVED AND LOADED");
  p.model->SetModified(1);
  // Zeroed so that the 1 read after the save can only have been set by it.
  p.member->SetTransferResult(0);
  // Typed without an extension; the save adds ".cfg", and that is the name opened for reading
  // below.
  env.ui.QueueFile((folder / "router").string());
  ASSERT_TRUE(env.Pairs().SaveConfigurationToFile(p.pair));
  auto dialogs = env.ui.FileDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].title, "Save Config File as ...");
  EXPECT_EQ(dialogs[0].filter,
            "Saltor 2000 Config Files (*.cfg)|*.cfg|Kalder Config Text Files (*.txt;*.dat)|*.txt;*.dat||");
  // The dialog opens in the folder set at the start of the test, with a proposed name that begins
  // with "SC_".
  EXPECT_EQ(std::filesystem::path(dialogs[0].initialPath).parent_path(), folder.Path());
  EXPECT_EQ(std::filesystem::path(dialogs[0].initialPath).filename().string().rfind("SC_", 0), 0u);
  EXPECT_EQ(p.member->GetTransferResult(), 1);
  EXPECT_EQ(p.model->IsModified(), 0);

  // The file is read straight into a separate model, without the UI's load, so the comparison
  // tests what the save wrote.
  auto loaded = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
  corvane::Archive ar(folder / "router.cfg", corvane::Archive::load);
  ASSERT_TRUE(ar.IsOpen());
  loaded->Serialize(ar);
  EXPECT_EQ(sctx::ImageOf(*loaded), sctx::ImageOf(*p.model));
  EXPECT_STREQ(loaded->GetSystemParamData()->name, "SAVED AND LOADED");
}

TEST(SysCtrlTransfer, AFailedSaveLeavesEverythingAsItWas) {
  ScUiEnv env;
  vktest::TempDir folder;
  // A folder where the file would go: the write cannot be put in place.
  std::filesystem::create_directory(folder / "taken.cfg");
  // Two ways to fail: the first path lies in a folder that does not exist, the second is itself a
  // folder.
  struct Case {
    std::string chosen;
  } cases[] = {{(folder / "missing" / "x.cfg").string()}, {(folder / "taken.cfg").string()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    env.ui.Clear();
    ScriptedPair p;
    // Path, modified flag and transfer result get values that a successful save would change, so a
    // save that marked its success too early would show.
    p.model->SetPathName("/old/path.cfg");
    p.model->SetModified(1);
    p.member->SetTransferResult(0);
    env.ui.QueueFile(c.chosen);
    EXPECT_FALSE(env.Pairs().SaveConfigurationToFile(p.pair));
    EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"Failed to open the configuration file."});
    EXPECT_EQ(p.model->GetPathName(), "/old/path.cfg");
    EXPECT_EQ(p.model->IsModified(), 1);
    EXPECT_EQ(p.member->GetTransferResult(), 0);
  }
  // The failed save must not have removed or replaced what stood at the target path.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "taken.cfg"));

  // The text writer's answer is the save's.
  ScriptedPair p;
  // The text writer now reports failure, and the UI has to pass on both its answer and its
  // message.
  env.services.writes = false;
  env.ui.filterIndex = 2;
  env.ui.Clear();
  env.ui.QueueFile((folder / "t.txt").string());
  EXPECT_FALSE(env.Pairs().SaveConfigurationToFile(p.pair));
  EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"cannot write"}) << "the writer's text is shown";
  EXPECT_EQ(env.ui.Boxes()[0].caption, "Vorlign");
  // Cancelled dialog.
  EXPECT_FALSE(env.Pairs().SaveConfigurationToFile(p.pair));
}

TEST(SysCtrlTransfer, CloseCheckOffersSaveWhenOnlineUpdateIsOff) {
  ScUiEnv env;
  ScriptedPair p(4, 2, "10.0.0.21");
  // True lets the close go on. An unmodified model needs no question.
  EXPECT_TRUE(env.Pairs().CheckForChangedConfiguration(p.pair)) << "unchanged";
  EXPECT_TRUE(env.ui.BoxTexts().empty());
  p.model->SetModified(1);
  const std::string save =
      "The Configuration for the System Controller 10.0.0.21 has been Changed. Save it to a local file?";
  struct Case {
    int answer;
    bool result;
  } cases[] = {{IDCANCEL, false}, {IDNO, true}};
  for (const auto& c : cases) {
    env.ui.Clear();
    env.ui.QueueAnswer(c.answer);
    EXPECT_EQ(env.Pairs().CheckForChangedConfiguration(p.pair), c.result) << c.answer;
    EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{save});
  }
  // Yes, but the save is cancelled: the close stops and nothing is lost.
  env.ui.Clear();
  env.ui.QueueAnswer(IDYES);
  // Yes was answered but no file is queued, so the file dialog ends as cancelled and the save
  // fails.
  EXPECT_FALSE(env.Pairs().CheckForChangedConfiguration(p.pair));
  EXPECT_EQ(p.member->downloads, 0) << "never sent";
  // Yes and saved.
  vktest::TempDir folder;
  env.ui.Clear();
  env.ui.QueueAnswer(IDYES);
  env.ui.QueueFile((folder / "kept.cfg").string());
  EXPECT_TRUE(env.Pairs().CheckForChangedConfiguration(p.pair));
  EXPECT_TRUE(std::filesystem::exists(folder / "kept.cfg"));
}

TEST(SysCtrlTransfer, CloseCheckNamesAControllerWithoutAddress) {
  ScUiEnv env;
  // The empty address is the point here: the question has to name the controller by its alias
  // instead.
  ScriptedPair p(4, 1, "");
  p.pair->SetAlias("SC V1 Offline Configuration");
  p.model->SetModified(1);
  env.ui.QueueAnswer(IDNO);
  EXPECT_TRUE(env.Pairs().CheckForChangedConfiguration(p.pair));
  ASSERT_EQ(env.ui.Boxes().size(), 1u);
  EXPECT_EQ(env.ui.Boxes()[0].text,
            "The Configuration for the System Controller SC V1 Offline Configuration has been Changed. Save it to a "
            "local file?");
  EXPECT_EQ(env.ui.Boxes()[0].caption, "Vorlign");
}

TEST(SysCtrlTransfer, CloseCheckSendsDuringOnlineUpdate) {
  for (uint32_t entityClass : {13u, 9u}) {
    ScUiEnv env;
    ScriptedPair p(entityClass, 2, "10.0.0.21");
    p.model->SetModified(1);
    // Online update turns the offer round: the question is about sending to the board, not about
    // saving to a file.
    p.model->SetOnlineUpdating(1);
    env.ui.QueueAnswer(IDYES);
    // The send fails first. The model stays modified, so the second check asks again and needs an
    // answer of its own.
    p.member->downloadResult = 0;
    EXPECT_FALSE(env.Pairs().CheckForChangedConfiguration(p.pair)) << "a failed send stops the close";
    const std::string name = entityClass == 13 ? "Saltor1500" : "Lunet";
    EXPECT_EQ(env.ui.BoxTexts(), std::vector<std::string>{"The Configuration for the " + name +
                                                          " 10.0.0.21 has been Changed. Send it to the Board?"});
    p.member->downloadResult = 1;
    env.ui.QueueAnswer(IDYES);
    EXPECT_TRUE(env.Pairs().CheckForChangedConfiguration(p.pair));
    // One download for each Yes, the failed one included.
    EXPECT_EQ(p.member->downloads, 2);
  }
}

// The close on a signal asks nothing: a changed configuration, an offline
// pair's as well as a controller's (in online update or not), is kept in a
// file of its own in the workspace folder, never over the file the model
// came from; the model stays as it was, nothing is sent, and the log names
// the file, which Load From File loads.
TEST(SysCtrlTransfer, TheSignalsCloseKeepsAChangedConfigurationInAFileOfItsOwn) {
  struct Case {
    const char* what;
    const char* ip;  // empty: an offline pair, named by its alias
    bool modified;
    bool online;
  } cases[] = {
      {"offline, changed", "", true, false},
      {"controller, changed", "10.0.0.21", true, false},
      {"controller in online update, changed", "10.0.0.21", true, true},
      {"unchanged", "10.0.0.21", false, false},
  };
  // This folder is shared by all rows, unlike the temporary ones, so a kept file has to be removed
  // before the next row counts.
  const std::filesystem::path folder = CVkWorkSpace::GetInstance()->GetWorkSpaceFolder();
  // Picks out the kept files by the start of their name, since the workspace folder may hold
  // others.
  auto kept = [&folder] {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      if (e.path().filename().string().rfind("Unsaved changes of ", 0) == 0) files.push_back(e.path());
    return files;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScUiEnv env;
    ScriptedPair p(4, 2, c.ip);
    // The name in the file and in the log is the address, or the alias for a pair that has none.
    const std::string name = *c.ip ? c.ip : "SC V2 Offline Configuration";
    if (!*c.ip) p.pair->SetAlias(name);
    vktest::TempDir user;
    const std::filesystem::path mine = user / "mine.cfg";
    // The model is given this file as its origin. The text in it is no configuration, so an
    // overwrite would show at once when it is read back.
    vktest::WriteAll(mine, "the user's file");
    p.model->SetPathName(mine.string());
    sctx::Rename(*p.model, "EDITED");
    p.model->SetModified(c.modified ? 1 : 0);
    if (c.online) p.model->SetOnlineUpdating(1);

    env.Pairs().KeepChangedConfiguration(p.pair);
    EXPECT_TRUE(env.ui.Boxes().empty()) << "nobody is asked";
    EXPECT_EQ(p.member->downloads, 0);
    EXPECT_EQ(vktest::ReadAll(mine), "the user's file");
    EXPECT_EQ(p.model->GetPathName(), mine.string());
    EXPECT_EQ(p.model->IsModified(), c.modified ? 1 : 0);
    // For an unchanged model the list must be empty, which also shows that the earlier rows
    // cleaned up.
    const std::vector<std::filesystem::path> files = kept();
    if (!c.modified) {
      EXPECT_TRUE(files.empty());
      continue;
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".cfg");
    EXPECT_EQ(files[0].filename().string().rfind("Unsaved changes of " + name + " ", 0), 0u) << files[0];
    EXPECT_NE(vktest::LogLineWith("The changed configuration of [" + name + "] is kept in " + files[0].string() +
                                  "; Load From File loads it."),
              "");
    // Load From File takes the kept file back.
    p.model->SetOnlineUpdating(0);
    // Loading is refused during online update and asks first when the model is modified, so both
    // flags are cleared to get straight to the file.
    p.model->SetModified(0);
    // A different name is put in first, so that "EDITED" can only have come from the kept file.
    sctx::Rename(*p.model, "OTHER");
    env.ui.QueueFile(files[0].string());
    ASSERT_TRUE(env.Pairs().LoadConfigurationFromFile(p.pair));
    EXPECT_EQ(sctx::SystemNameOf(*p.pair->GetConfiguration()), "EDITED");
    // Left in place, the file would be counted with the next row's and break its expected count of
    // one.
    std::filesystem::remove(files[0]);
  }
}

TEST(SysCtrlTransfer, OfflinePairOfAnUnknownTypeRefusesEveryTransfer) {
  ScUiEnv env;
  auto offline = std::make_shared<CVkHASystemControllerVT>();
  // Version 6 is unknown to the exchange. It is refused before the user is asked to choose a pair,
  // so no choice is recorded.
  offline->CreateConfiguration(6);
  EXPECT_FALSE(env.Offline().UploadConfiguration(offline));
  EXPECT_FALSE(env.Offline().SendConfigurationToController(offline));
  EXPECT_EQ(env.ui.BoxTexts(), (std::vector<std::string>{"Unkown configuration type.", "Unkown configuration type."}));
  EXPECT_TRUE(env.ui.choices.empty());
}

TEST(SysCtrlTransfer, OfflinePairExchangesItsModelWithTheChosenPair) {
  ScUiEnv env;
  auto offline = std::make_shared<CVkHASystemControllerVT>();
  offline->CreateConfiguration(2);
  auto offlineModel = offline->GetConfiguration();
  ASSERT_TRUE(offlineModel);
  // Cleared so that the modified flag found after the upload comes from the exchange.
  offlineModel->SetModified(0);

  // Nothing chosen.
  EXPECT_FALSE(env.Offline().UploadConfiguration(offline));
  // The choice is narrowed by entity class and version, here 4 and 2. With nothing chosen, the
  // upload ends there.
  EXPECT_EQ(env.ui.choices, (std::vector<std::pair<int32_t, int>>{{4, 2}}));

  ScriptedPair chosen(4, 2, "10.0.0.21");
  env.ui.chosen = chosen.pair;
  env.frame.childFrame = 42;
  env.ui.QueueAnswer(IDYES);
  ASSERT_TRUE(env.Offline().UploadConfiguration(offline));
  EXPECT_EQ(env.ui.BoxTexts().back(), "Load configuration from SC?");
  // The upload runs on the chosen pair's member, and its result is then copied into the offline
  // pair's model, which becomes modified.
  EXPECT_EQ(chosen.member->requests, 1);
  EXPECT_STREQ(offlineModel->GetSystemParamData()->name, "ON THE CONTROLLER");
  EXPECT_EQ(offlineModel->IsModified(), 1);
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"RefreshMenuTree"});

  // The chosen pair in online update refuses the upload.
  chosen.model->SetOnlineUpdating(1);
  env.ui.Clear();
  // It is the chosen pair's mode that counts here; the offline pair itself is not in online
  // update.
  EXPECT_FALSE(env.Offline().UploadConfiguration(offline));
  EXPECT_FALSE(env.Offline().SendConfigurationToController(offline));
  EXPECT_EQ(env.ui.BoxTexts(), (std::vector<std::string>{"Uploads are not allowed in Online update mode.",
                                                         "Downloads are not allowed in Online update mode."}));
  chosen.model->SetOnlineUpdating(0);

  // Send: the offline model replaces the chosen pair's and is downloaded.
  sctx::Rename(*offlineModel, "EDITED OFFLINE");
  env.ui.Clear();
  env.frame.calls.clear();
  env.ui.QueueAnswer(IDYES);
  ASSERT_TRUE(env.Offline().SendConfigurationToController(offline));
  EXPECT_EQ(env.ui.BoxTexts(),
            std::vector<std::string>{"Sending (downloading) the configuration will replace the configuration "
                                     "currently on the System Controller. Continue?"});
  // The chosen pair's own model is overwritten before the download, since it is the chosen pair's
  // member that sends.
  EXPECT_STREQ(chosen.model->GetSystemParamData()->name, "EDITED OFFLINE");
  EXPECT_EQ(chosen.member->downloads, 1);
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"RefreshMenuTree"});
  // A download that fails leaves the copy in the chosen pair's model: its
  // open pages show the copy all the same.
  chosen.member->downloadResult = 0;
  sctx::Rename(*offlineModel, "EDITED AGAIN");
  env.ui.Clear();
  env.frame.calls.clear();
  env.ui.QueueAnswer(IDYES);
  // The answer is true even though the download fails, so it cannot be used to tell whether the
  // controller took the configuration.
  EXPECT_TRUE(env.Offline().SendConfigurationToController(offline));
  EXPECT_STREQ(chosen.model->GetSystemParamData()->name, "EDITED AGAIN");
  EXPECT_EQ(chosen.member->downloads, 2);
  EXPECT_EQ(env.frame.calls, std::vector<std::string>{"RefreshMenuTree"});

  // Types 4 and 5 choose Lunet and Saltor 1500 pairs.
  for (int version : {4, 5}) {
    // Version 4 asks for entity class 9 and version 5 for 13. No pair is offered, so the call
    // stops after the choice that is being checked.
    auto small = std::make_shared<CVkHASystemControllerVT>();
    small->CreateConfiguration(version);
    env.ui.chosen = nullptr;
    env.ui.choices.clear();
    EXPECT_FALSE(env.Offline().SendConfigurationToController(small));
    EXPECT_EQ(env.ui.choices, (std::vector<std::pair<int32_t, int>>{{version == 4 ? 9 : 13, version}}));
  }
}

}  // namespace

TEST(SysCtrlTransfer, ARouterDatabaseSavedAsTextLoadsBackMarkedAsImported) {
  ScUiEnv env;
  // Declared before the scope object that uses it, so it is destroyed after the scope has ended.
  HeadlessDeviceServices realServices;  // the program's reader and writer
  vktest::ScopedDeviceServices servicesScope(realServices);
  vktest::TempDir folder;
  ScriptedPair p;
  ASSERT_TRUE(p.model);
  // Zeroed first, so only the fields set below have contents; the copied names bring no terminator
  // of their own.
  p2_com_source_data src{};
  src.id = src.number = 5;
  std::memcpy(src.name, "CAM1", 4);
  std::memcpy(src.nickName, "CAM1", 4);
  std::memcpy(src.engName, "CAM1", 4);
  // The one input that is set. Its 12 has to appear as the last field of the written line and come
  // back at the same index.
  src.input[1] = 12;
  ASSERT_EQ(p.model->Config_Set_SrcData(&src), 1);

  // Without an extension ".dat" is added; "TXT" and "Dat" are accepted as typed.
  struct Case {
    const char* chosen;
    const char* written;
  } cases[] = {{"router", "router.dat"}, {"keep.TXT", "keep.TXT"}, {"other.Dat", "other.Dat"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    env.ui.filterIndex = 2;
    env.ui.QueueFile((folder / c.chosen).string());
    EXPECT_TRUE(env.Pairs().SaveConfigurationToFile(p.pair));
    const std::string text = vktest::ReadAll(folder / c.written);
    EXPECT_NE(text.find("(SRC,CAM1,5,,12)\r\n"), std::string::npos) << text;
  }

  // Read back into a new model of the pair.
  p.pair->CreateConfiguration(2);
  // This is a new model without the source, so finding source 5 in it below proves that the text
  // was read. p.model still refers to the earlier one.
  auto fresh = p.pair->GetConfiguration();
  // An unmodified model is loaded into without a question, and the flag found set afterwards is
  // then the import's.
  fresh->SetModified(0);
  env.ui.QueueFile((folder / "router.dat").string());
  EXPECT_TRUE(env.Pairs().LoadConfigurationFromFile(p.pair));
  ASSERT_NE(fresh->Config_Get_Source(5), nullptr);
  EXPECT_EQ(fresh->Config_Get_Source(5)->input[1], 12);
  EXPECT_EQ(fresh->IsModified(), 1);
  // A text import leaves the model marked both as modified and as imported from text.
  EXPECT_EQ(fresh->IsImportedFromText(), 1);
}
