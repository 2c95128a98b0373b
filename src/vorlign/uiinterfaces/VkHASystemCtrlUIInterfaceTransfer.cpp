// The configuration commands of a system-controller pair: online update,
// upload, save, load, send and the check for a changed configuration at close.
#include <ctime>
#include <filesystem>
#include <string>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/ConfigurationState.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlUIInterface.h"

namespace {

// The methods below test this before they reach for MainFrameOperations(), so they can also run
// with no main window: they then return early or skip the pane work.
bool HasMainFrame() { return CVkWorkSpace::GetInstance()->GetMainFrame() != 0; }

// The size test has to come first: for a text shorter than the ending, the subtraction of the two
// unsigned sizes would wrap round. "a.c" against ".cfg" stops at 3 < 4, while "run.CFG" goes on to
// compare its last four characters, from position 7 - 4 = 3.
bool EndsWithNoCase(const std::string& text, const char* ending) {
  const std::string_view end(ending);
  return text.size() >= end.size() &&
         platform::EqualsNoCase(std::string_view(text).substr(text.size() - end.size()), end);
}

const char* const kOverwriteOnUpload =
    "The configuration will be up loaded from device and will overwrite the current configuration. \r\nDo you wish to "
    "continue ?";
// Asked before the file is chosen, so it says what either kind of file does.
const char* const kLoadQuestion =
    "Loading a configuration file replaces the current configuration; loading a configuration text file adds its "
    "records to the current configuration, replacing those with the same id. \r\nDo you wish to continue ?";
const char* const kDownloadsRefused = "Downloads are not allowed in Online update mode.";
const char* const kDownloadRunning = "Download in process. Please wait till the download finishes.";
const char* const kOpenFailed = "Failed to open the configuration file.";
const char* const kTextFilter = "Kalder Config Text Files (*.txt;*.dat)|*.txt;*.dat";

// The first filter entry of the save dialog by configuration version; null: no filter list.
const char* ConfigFilterName(int version) {
  // The version picks only the label. SaveConfigurationToFile appends the pattern *.cfg itself,
  // and for a version outside 1 to 5 it leaves the whole filter string empty.
  switch (version) {
    case 1:
    case 2:
      return "Saltor 2000 Config Files (*.cfg)";
    case 3:
      return "Saltor 3000 Config Files (*.cfg)";
    case 4:
      return "Lunet Config Files (*.cfg)";
    case 5:
      return "Saltor 1500 Config Files (*.cfg)";
    default:
      return nullptr;
  }
}

// The proposed name holds two-digit year, full month name, day, hour and minute, so two saves
// within the same minute get the same proposal. It carries no extension, because that depends on
// the format picked in the dialog.
std::string DefaultConfigName() {
  const std::time_t now = platform::clock::NowTimeT();
  std::tm local{};
  // localtime_r fills this local structure instead of the shared one behind localtime, which a
  // call from another thread could overwrite.
  localtime_r(&now, &local);
  char text[64] = {};
  std::strftime(text, sizeof(text), "%y%B%d_%H%M", &local);
  return std::string("SC_") + text;
}

}  // namespace

// --- online update -----------------------------------------------------------------------------

void CVkHASystemCtrlUIInterface::ActivateOnlineUpdate(const CVkDevicePtr& device) {
  // Counterpart of DeactivateOnlineUpdate: hands the undo and redo lists that method stored in the
  // pair back to the pane. With no model, no main frame or online update off it returns before it
  // touches the stored lists.
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair || !HasMainFrame()) return;
  auto model = pair->GetConfiguration();
  if (!model || !model->IsOnlineUpdating()) return;
  const bool small = UsesSmallScalePane(*pair);
  IMainFrameOperations& frame = MainFrameOperations();
  frame.SetOnlineUpdateController(pair, small);
  // The stored list keeps the newest change at the front: the pane gets them
  // in the order they were made.
  auto& undo = pair->GetSavedUndoStack();
  // Taken from the back, a list stored as C, B, A reaches the pane as A, B, C. An item is removed
  // only after its call, since the pane gets it by reference. A null entry at the back ends the
  // loop and stays in the list together with what is in front of it.
  while (!undo.empty() && undo.back()) {
    frame.AddOnlineUpdateItem(*undo.back(), 1, small);
    undo.pop_back();
  }
  frame.RestoreOnlineUpdateRedoStack(pair->GetSavedRedoStack(), small);
  frame.ShowOnlineUpdatePane(true, small);
}

// Moves the queued changes into the pair and hides the pane. The model's online update flag stays
// on, and that flag is what lets ActivateOnlineUpdate take the lists up again later.
void CVkHASystemCtrlUIInterface::DeactivateOnlineUpdate(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair || !HasMainFrame()) return;
  auto model = pair->GetConfiguration();
  if (!model || !model->IsOnlineUpdating()) return;
  const bool small = UsesSmallScalePane(*pair);
  IMainFrameOperations& frame = MainFrameOperations();
  frame.StoreOnlineUpdateStacks(pair->GetSavedRedoStack(), pair->GetSavedUndoStack(), small);
  frame.ShowOnlineUpdatePane(false, small);
}

// Besides checking, this does the switch: online update goes on when it was off, and off when it
// was on. True means the pane was set to the new state; false means no pair or model, a refusal,
// or a user who kept the mode. With no main frame it answers true and changes nothing.
bool CVkHASystemCtrlUIInterface::CheckOnlineUpdateAllowed(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return false;
  if (!HasMainFrame()) return true;
  auto model = pair->GetConfiguration();
  if (!model) return false;
  // The guard applies only to switching on. Online update builds on what the controller holds, so
  // a model that is modified or was never initialized has no common starting point with it. With
  // the mode already on, a modified model passes and goes on to the switch-off branch.
  if (!model->IsOnlineUpdating() && (model->IsModified() || !model->IsInitialized())) {
    switch (KindOf(*pair)) {
      case ControllerKind::Saltor1500:
        Box("The configuration of GUI is different from the Saltor1500's. If you want to online-update, please "
            "download the configuration to Saltor1500, or upload the configuration from Saltor1500 first.",
            MB_OK);
        break;
      case ControllerKind::Lunet:
        Box("The configuration of GUI is different from the Lunet's. If you want to online-update, please download "
            "the configuration to Lunet, or upload the configuration from Lunet first.",
            MB_OK);
        break;
      case ControllerKind::SystemController:
        Box("The configuration of GUI is different from the system controller's. If you want to online-update, "
            "please download the configuration to system controller, or upload the configuration from system "
            "controller first.",
            MB_OK);
        break;
    }
    return false;
  }
  // The wanted state is fixed here because both branches below change the flag it is read from;
  // the pane calls at the end still need the original decision.
  const bool on = !model->IsOnlineUpdating();
  const bool small = UsesSmallScalePane(*pair);
  IMainFrameOperations& frame = MainFrameOperations();
  if (on) {
    model->SetOnlineUpdating(1);
    if (frame.HasOnlineUpdatePane(small)) frame.ClearOnlineUpdates(small);
    // The mark is the state SettleDiscardedChanges compares with when the mode ends. It has to be
    // set before the first edit, or that edit would count as something the controller already
    // holds.
    pair->MarkControllerState();
  } else {
    // Online update ends once the discard has settled the model, before any
    // of its boxes: what arrives meanwhile (the controller's own
    // configuration) finds it still on, or settled.
    bool settled = false;
    // Does its work once at most: ConfirmDiscardOnlineUpdates may call it part-way, and the plain
    // call further down then finds it done. It captures locals by reference, so it must not be
    // kept or called after this method has returned.
    auto settle = [&] {
      if (settled) return;
      settled = true;
      model->SetOnlineUpdating(0);
      SettleDiscardedChanges(*pair, *model);
    };
    if (frame.HasOnlineUpdatePane(small) && !frame.ConfirmDiscardOnlineUpdates(small, settle)) {
      // The end was refused after the model had already been settled, so the flag goes back on to
      // agree with the false result and the pane that stays open.
      if (settled) model->SetOnlineUpdating(1);
      return false;
    }
    // Does the work when there was no pane to ask, or when the discard was confirmed without
    // running the callback.
    settle();
  }
  frame.ShowOnlineUpdatePane(on, small);
  if (on) frame.SetOnlineUpdateController(pair, small);
  return true;
}

// Decides whether the model still counts as modified once online update is over, by comparing its
// sections with the mark set when the mode began or when a newer configuration was taken over.
// CheckOnlineUpdateAllowed turns the flag off before it calls this, because the box below may keep
// the user waiting.
void CVkHASystemCtrlUIInterface::SettleDiscardedChanges(CVkHASystemcontroller& pair, CSCCommonCfg& model) {
  VK_TRY
    // Back to what the controller holds, the model is not modified; what the
    // discard could not undo (edits that queued nothing) keeps it modified.
    std::vector<std::string> differing;
    // Without a comparison nothing is concluded, and the modified flag stays as it is.
    if (!pair.SectionsChangedSinceMark(differing)) return;
    if (differing.empty()) {
      if (model.IsModified()) model.SetModified(0);
      return;
    }
    if (!model.IsModified()) return;  // what the controller itself reported
    Box("Online update has ended. Changes that were not in the list of changes remain in the " +
            vkconfig::JoinedNames(differing) +
            ", so the configuration stays modified: send it to the controller, save it, or get the configuration "
            "from the controller to drop them.",
        MB_OK | MB_ICONINFORMATION);
  VK_CATCH_VOID("CVkHASystemCtrlUIInterface::SettleDiscardedChanges()")
}

// Handles a configuration changed on the controller while online update is on. Only a Yes followed
// by a successful upload keeps the mode on, with a new mark and empty change lists; the other
// answers and a failed upload switch it off.
void CVkHASystemCtrlUIInterface::OnConfigurationChanged(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair || !HasMainFrame()) return;
  auto model = pair->GetConfiguration();
  if (!model || !model->IsOnlineUpdating()) return;
  const std::string ip = pair->GetIPAddress();
  std::string question;
  switch (KindOf(*pair)) {
    case ControllerKind::Saltor1500:
      question = "The configuration information of Saltor1500 \"" + ip +
                 "\" has been changed, do you want to update it from device? If yes, your change will be lost. If "
                 "no, this Saltor1500 will exit the Online-Update status.";
      break;
    case ControllerKind::Lunet:
      question = "The configuration information of Lunet \"" + ip +
                 "\" has been changed, do you want to update it from device? If yes, your change will be lost. If "
                 "no, this Lunet will exit the Online-Update status.";
      break;
    case ControllerKind::SystemController:
      question = "The configuration information of System Controller \"" + ip +
                 "\" has been changed, do you want to update it from device? If yes, your change will be lost. If "
                 "no, this System Controller will exit the Online-Update status.";
      break;
  }
  const bool small = UsesSmallScalePane(*pair);
  IMainFrameOperations& frame = MainFrameOperations();
  // Read before the question and the upload, both of which take time, so that the clean-up
  // afterwards follows the frame that was active when the change was reported.
  const bool shown = frame.IsActiveDeviceChildFrame(pair);
  // The order of the two conditions matters: the upload is requested only after a Yes. A request
  // that returns 0 falls through to the same ending as a No.
  if (Box(question, MB_YESNO | MB_ICONWARNING) == IDYES && pair->RequestConfiguration(1) != 0) {
    // What comes from the controller is no longer the file's.
    model->SetPathName("");
    model->SetLoadedFromFile(0);
    // What a later discard goes back to.
    pair->MarkControllerState();
    // Queued changes wait in one of two places: in the pane while this pair's frame is active, or
    // in the pair once DeactivateOnlineUpdate has stored them. ClearOnlineUpdates is not told
    // which pair is meant, so calling it for a pair in the background could empty the list of
    // another controller.
    if (shown) {
      frame.ClearOnlineUpdates(small);
    } else {
      pair->ClearStoredUpdateStacks();
    }
    // The open pages show what came.
    if (platform::HWND child = frame.GetDeviceChildFrame(pair)) frame.RefreshMenuTree(child);
    return;
  }
  // No, or an upload that failed or was cancelled (the model stays as it
  // was, which the controller no longer holds): online update ends.
  model->SetOnlineUpdating(0);
  if (shown) {
    frame.ClearOnlineUpdates(small);
    frame.ShowOnlineUpdatePane(false, small);
  }
}

// Cleans up after the model itself was exchanged, so it neither reads nor sets an online update
// flag. The stored lists are cleared whether or not the frame is active; otherwise
// ActivateOnlineUpdate could put changes made to the old model into the pane for the new one.
void CVkHASystemCtrlUIInterface::EndOnlineUpdateOfReplacedModel(const std::shared_ptr<CVkHASystemcontroller>& pair) {
  VK_TRY
    if (!pair || !HasMainFrame()) return;
    const bool small = UsesSmallScalePane(*pair);
    IMainFrameOperations& frame = MainFrameOperations();
    if (frame.IsActiveDeviceChildFrame(pair)) {
      frame.ClearOnlineUpdates(small);
      frame.ShowOnlineUpdatePane(false, small);
    }
    pair->ClearStoredUpdateStacks();
  VK_CATCH_VOID("CVkHASystemCtrlUIInterface::EndOnlineUpdateOfReplacedModel()")
}

// Empties both places where changes can wait, but leaves the pane visible and the mode on, unlike
// EndOnlineUpdateOfReplacedModel. Without a main frame only the lists stored in the pair are
// dropped.
void CVkHASystemCtrlUIInterface::DropChangesTakenByDownload(const std::shared_ptr<CVkHASystemcontroller>& pair) {
  VK_TRY
    if (!pair) return;
    if (HasMainFrame() && MainFrameOperations().IsActiveDeviceChildFrame(pair))
      MainFrameOperations().ClearOnlineUpdates(UsesSmallScalePane(*pair));
    pair->ClearStoredUpdateStacks();
  VK_CATCH_VOID("CVkHASystemCtrlUIInterface::DropChangesTakenByDownload()")
}

// The state reported is the online update flag, not whether the model is modified. A device of
// another type and a pair without a model give 0 too, just like a mode that is off.
int CVkHASystemCtrlUIInterface::GetConfigurationState(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  auto model = pair ? pair->GetConfiguration() : nullptr;
  return model ? model->IsOnlineUpdating() : 0;
}

// --- transfers ---------------------------------------------------------------------------------

bool CVkHASystemCtrlUIInterface::UploadConfiguration(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return false;
  auto model = pair->GetConfiguration();
  if (model && model->IsOnlineUpdating()) {
    Box("Uploading configuration from Controller is not allowed in Online update mode.", MB_OK);
    return false;
  }
  // A missing or unmodified model has no edits to lose, so a plain confirmation is enough; a
  // modified one gets the warning that it will be overwritten.
  if (!model || !model->IsModified()) {
    const char* question = "Load configuration from System Controller?";
    if (KindOf(*pair) == ControllerKind::Saltor1500) question = "Load configuration from Saltor 1500?";
    if (KindOf(*pair) == ControllerKind::Lunet) question = "Load configuration from Lunet?";
    if (UiServices().YesNoPrompt(question, "Confirm Load Configuration") != IDYES) return false;
  } else if (Box(kOverwriteOnUpload, MB_YESNO | MB_ICONWARNING) != IDYES) {
    return false;
  }
  // A failed or cancelled upload leaves the model, its file and its mark as they were.
  if (pair->RequestConfiguration(1) == 0) return false;
  if (model) {
    model->SetPathName("");
    model->SetLoadedFromFile(0);
  }
  return true;
}

// Writes one of two formats, chosen by the filter entry the user picked: the archive, which
// becomes the model's file, or a text export, which leaves the model's path alone. False covers a
// cancelled dialog as well as a refused or failed write.
bool CVkHASystemCtrlUIInterface::SaveConfigurationToFile(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  auto model = pair ? pair->GetConfiguration() : nullptr;
  if (!model) return false;
  if (model->IsOnlineUpdating()) {
    Box(kDownloadsRefused, MB_OK);
    return false;
  }
  // Labels and patterns alternate between bars, with a double bar at the end. Version 4 gives
  // "Lunet Config Files (*.cfg)|*.cfg|Kalder Config Text Files (*.txt;*.dat)|*.txt;*.dat||". The
  // order of the entries counts, because entry 1 is taken as the archive below and another index
  // as text.
  std::string filter;
  if (const char* first = ConfigFilterName(static_cast<int>(model->GetConfigureVersion())))
    filter = std::string(first) + "|*.cfg|" + kTextFilter + "||";
  auto* workspace = CVkWorkSpace::GetInstance();
  const std::string initial = (workspace->GetCurRouterConfigPath() / DefaultConfigName()).string();
  std::string chosen;
  // Starts at the archive entry, so an index the dialog does not change leads to the .cfg format.
  int filterIndex = 1;
  if (!UiServices().SaveFileDialogWithFilter("Save Config File as ...", filter, initial, chosen, filterIndex))
    return false;
  // Remembered before anything is written, so the next dialog starts in this folder even when the
  // write fails.
  workspace->SetCurRouterConfigPath(std::filesystem::path(chosen).parent_path());

  if (filterIndex != 1) {
    // A typed .txt or .dat is kept and anything else gets .dat added, not exchanged: "site.cfg"
    // becomes "site.cfg.dat".
    if (!EndsWithNoCase(chosen, ".txt") && !EndsWithNoCase(chosen, ".dat")) chosen += ".dat";
    return WriteConfigurationTextFile(chosen, model);
  }
  // Letter case does not matter here: "site" becomes "site.cfg", while "SITE.CFG" stays as typed.
  if (!EndsWithNoCase(chosen, ".cfg")) chosen += ".cfg";
  // Storing clears the modified flag: a failed write gives it back, and the
  // old file, the path and the transfer flag stay as they were.
  const int modified = model->IsModified();
  try {
    corvane::Archive ar(std::filesystem::path(chosen), corvane::Archive::store, 4096);
    // Nothing has been serialized at this point, so the modified flag needs no restoring on this
    // way out.
    if (!ar.IsOpen()) {
      Box(kOpenFailed, MB_OK);
      return false;
    }
    model->Serialize(ar);
    // Closed inside the try, so that an exception from the last write is treated like one from
    // Serialize, before the path below is recorded.
    ar.Close();
  } catch (const std::exception& e) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Save configuration to %s failed: %s", chosen.c_str(), e.what());
    if (model->IsModified() != modified) model->SetModified(modified);
    Box(kOpenFailed, MB_OK);
    return false;
  }
  // Reached only when the archive was written and closed without an exception. The path and the
  // transfer result are therefore set here and not earlier.
  model->SetPathName(chosen);
  if (auto active = pair->GetActiveSystemController()) active->SetTransferResult(1);
  return true;
}

bool CVkHASystemCtrlUIInterface::WriteConfigurationTextFile(const std::string& path,
                                                            const std::shared_ptr<CSCCommonCfg>& model) {
  if (!model) return false;
  std::string error;
  // A text can come back with success too. The file then counts as written, the text is logged and
  // shown as a notice, and the result stays true.
  if (DeviceServices().WriteConfigurationText(*model, path, error)) {
    if (!error.empty()) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Save configuration to %s: %s", path.c_str(), error.c_str());
      Box(error, MB_OK | MB_ICONINFORMATION);
    }
    return true;
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Save configuration to %s failed: %s", path.c_str(), error.c_str());
  // A failure that brings no text of its own falls back to the general message, so the box is not
  // empty.
  Box(error.empty() ? kOpenFailed : error, MB_OK);
  return false;
}

bool CVkHASystemCtrlUIInterface::LoadConfigurationFromFile(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return false;
  auto model = pair->GetConfiguration();
  if (model && model->IsOnlineUpdating()) {
    Box("Load configuration from file is not allowed in Online update mode.", MB_OK);
    return false;
  }
  // The question comes up only when there are edits to lose; a missing or unmodified model goes
  // straight on to loading.
  if (model && model->IsModified() && Box(kLoadQuestion, MB_YESNO | MB_ICONWARNING) != IDYES) return false;
  return pair->LoadConfiguration() != 0;
}

// The refusals come before the question, so the user is not asked to confirm a download that
// cannot start: first online update, then a download still running. A pair without a model skips
// both tests.
bool CVkHASystemCtrlUIInterface::SendConfigurationToController(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return false;
  auto model = pair->GetConfiguration();
  if (model && model->IsOnlineUpdating()) {
    Box(kDownloadsRefused, MB_OK);
    return false;
  }
  if (model && model->IsDownloading()) {
    Box(kDownloadRunning, MB_OK);
    return false;
  }
  const char* question =
      "Sending (downloading) the configuration will replace the configuration currently on the System Controller. "
      "Continue?";
  if (KindOf(*pair) == ControllerKind::Saltor1500)
    question =
        "Sending (downloading) the configuration will replace the configuration currently on the Saltor 1500. "
        "Continue?";
  if (KindOf(*pair) == ControllerKind::Lunet)
    question =
        "Sending (downloading) the configuration will replace the configuration currently on the Lunet. Continue?";
  // Asked even when the model is unmodified, because what gets replaced is the configuration on
  // the controller, not the one held here.
  if (Box(question, MB_YESNO | MB_ICONWARNING) != IDYES) return false;
  if (model) {
    // The tie to a file is cut before the download starts and is not put back if the download
    // fails.
    model->SetPathName("");
    model->SetLoadedFromFile(0);
  }
  return pair->DownloadConfiguration() != 0;
}

// Follows where the model came from: it answers true only while the model is marked as loaded from
// a file, and false for a device of another type or a pair without a model.
bool CVkHASystemCtrlUIInterface::IsConfigCommandEnabled(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  auto model = pair ? pair->GetConfiguration() : nullptr;
  return model && model->IsLoadedfromFile() != 0;
}

// A pair in the middle of an upload must not be redrawn, since its model may be only partly
// filled. A device that is no such pair has no upload to wait for and may refresh.
bool CVkHASystemCtrlUIInterface::CanRefreshView(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  return !pair || pair->IsUploadingConfigure() == 0;
}

// True lets the close go on. That is also the answer for another device type, a pair with no
// active controller, an unmodified configuration and the user's No, after which nothing is saved
// here. Cancel, an unanswered update and a Yes that could not be carried out give false.
bool CVkHASystemCtrlUIInterface::CheckForChangedConfiguration(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  if (!pair) return true;
  auto active = pair->GetActiveSystemController();
  if (!active) return true;
  auto model = pair->GetConfiguration();
  // What Send Update sent is the controller's to answer: the close waits for
  // that answer, and its changes are never sent a second time from here.
  if (model && model->IsOnlineUpdating() && HasMainFrame() &&
      !MainFrameOperations().AwaitOnlineUpdateAnswer(pair, UsesSmallScalePane(*pair)))
    return false;
  // Tested after the wait above, so that it sees the state the controller's answer has left
  // behind.
  if (!active->IsConfigurationModified()) return true;
  // Changes whose answer never came may be the controller's already: kept
  // in a file, not downloaded over what it holds.
  const bool send = pair->IsActive() && model && model->IsOnlineUpdating() && !pair->IsSendOutcomeUnknown();
  // An offline controller has no address: it is named by its own name.
  std::string ip = active->GetIPAddress();
  if (ip.empty()) ip = pair->GetAlias();
  std::string subject;
  switch (KindOf(*pair)) {
    case ControllerKind::Saltor1500:
      subject = "Saltor1500";
      break;
    case ControllerKind::Lunet:
      subject = "Lunet";
      break;
    case ControllerKind::SystemController:
      subject = "System Controller";
      break;
  }
  // An offline Lunet with the alias B7 gives "The Configuration for the Lunet B7 has been Changed.
  // Save it to a local file?". With neither address nor alias the extra space is left out too.
  const std::string question = "The Configuration for the " + subject + (ip.empty() ? "" : " " + ip) +
                               " has been Changed. " + (send ? "Send it to the Board?" : "Save it to a local file?");
  const int answer = Box(question, MB_YESNOCANCEL | MB_ICONWARNING);
  if (answer == IDCANCEL) return false;
  if (answer == IDYES) {
    // A Yes whose send or save did not happen keeps the changes: the close stops.
    const bool done = send ? pair->DownloadConfiguration() != 0 : SaveConfigurationToFile(pair);
    if (!done) return false;
  }
  return true;
}

// Saves the changes without asking anything: unlike CheckForChangedConfiguration it shows no box,
// and the outcome goes to the log only. An unmodified configuration writes nothing.
void CVkHASystemCtrlUIInterface::KeepChangedConfiguration(const CVkDevicePtr& device) {
  auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(device);
  auto active = pair ? pair->GetActiveSystemController() : nullptr;
  auto model = pair ? pair->GetConfiguration() : nullptr;
  if (!active || !model || !active->IsConfigurationModified()) return;
  // Never over the user's file: a file of its own beside the workspace.
  std::string name = active->GetIPAddress();
  if (name.empty()) name = pair->GetAlias();
  std::string error;
  const std::filesystem::path kept =
      vkconfig::KeepChanges(*model, CVkWorkSpace::GetInstance()->GetWorkSpaceFolder(), "Unsaved changes", name, error);
  // An empty path is the sign of failure; the reason is then in the error text.
  if (kept.empty()) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "The changed configuration of [%s] could not be kept: %s",
                                      name.c_str(), error.c_str());
    return;
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                    "The changed configuration of [%s] is kept in %s; Load From File loads it.",
                                    name.c_str(), kept.string().c_str());
}

// --- the configuration view's toolbar rules -----------------------------------------------

bool CVkHASystemCtrlUIInterface::HasOnlineUpdate(int32_t deviceType) {
  // The two device types with an online update pane; both toolbar rules below start from this pair
  // of types.
  return deviceType == DeviceType::HASystemController || deviceType == DeviceType::SCinSSSC;
}

// The version matters only for OnlineUpdate on an HASystemController: version 3 is refused there,
// while an SCinSSSC with version 3 is still offered it. The other commands ignore the version and
// are open to two more types, SSSC2 and HASystemControllerVT, which do not get OnlineUpdate.
bool CVkHASystemCtrlUIInterface::OffersToolbarCommand(int32_t deviceType, ToolbarCommand command,
                                                      int configurationVersion) {
  if (command == ToolbarCommand::OnlineUpdate) {
    // The third configuration version is not online updated.
    if (deviceType == DeviceType::HASystemController && configurationVersion == 3) return false;
    return HasOnlineUpdate(deviceType);
  }
  return HasOnlineUpdate(deviceType) || deviceType == DeviceType::SSSC2 ||
         deviceType == DeviceType::HASystemControllerVT;
}

// An HASystemController has its full-size queue cleared only while online update is on. For an
// SCinSSSC the small-scale queue is named whether the mode is on or off, so the flag has no effect
// there.
CVkHASystemCtrlUIInterface::OnlineUpdateQueue CVkHASystemCtrlUIInterface::QueueClearedOnReload(int32_t deviceType,
                                                                                               bool onlineUpdating) {
  if (deviceType == DeviceType::HASystemController)
    return onlineUpdating ? OnlineUpdateQueue::Full : OnlineUpdateQueue::None;
  if (deviceType == DeviceType::SCinSSSC) return OnlineUpdateQueue::SmallScale;
  return OnlineUpdateQueue::None;
}
