// Saves of card settings against a scripted Wen frame on 127.0.0.1: what the
// report lists, what the files hold, the failed-read question, the auto-save
// and cancel.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "SettingTestSupport.h"
#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/VkBDXContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/maintenance/SettingOperation.h"
#include "vorlign/maintenance/VkSettingLoader.h"

using namespace VkSetting;

using namespace vktest;

namespace {

// Runs card-setting saves against a scripted frame and checks what the user, the dialog and the
// disk get to see. A saving test scripts answers by slot and parameter, builds a SettingOperation
// from a mode, an operation code, devices and a path, and calls AddSaveDeviceInfo to fill the row
// tree before anything is read. The save then runs either on a worker through StartSave, WaitDone
// and Join, or directly on the test's thread through SaveSettingThreadFunc. Posted messages are
// collected in dialog_, message boxes and their queued answers in ui_, and written files are
// loaded back through CVkSettingLoader.
class SettingSaveTest : public ::testing::Test {
 protected:
  vktest::TempDir dir_;
  vktest::ScriptedUiServices ui_;
  // Declared after ui_ because it refers to it: members are built in this order and destroyed in
  // reverse, so the scope ends while ui_ still exists.
  vktest::ScopedUiServices uiScope_{ui_};
  RecordingDialog dialog_;
};

}  // namespace

TEST_F(SettingSaveTest, SavableParametersOfThePanes) {
  ScriptedFrame f;
  std::vector<SavableParameter> params;
  ASSERT_TRUE(SettingOperation::GetSavableParameters(f.Slot(3), false, params));
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].wenName, "GAIN");
  EXPECT_EQ(params[0].displayName, "Gain");
  EXPECT_EQ(params[1].wenName, "MODE");
  // MODE carries no display name in its pane, so the listing shows this placeholder instead of
  // leaving the name blank.
  EXPECT_EQ(params[1].displayName, "<No Define!>");

  // Boxes fall back to the BDX parameter name.
  f.services.panes["BOX_1"] = {{"RATE", "", true, false, "Rate"}, {"X", "", true, false, ""}};
  // Panes are looked up by model and version joined with an underscore, so model "BOX" with
  // version "1" finds the "BOX_1" entry.
  auto box = std::make_shared<CVkSlot>();
  box->SetModel("BOX");
  box->SetVersion("1");
  ASSERT_TRUE(SettingOperation::GetSavableParameters(box, true, params));
  // The vector still held two entries from the first call. A count of two rather than four shows
  // that the call replaces the contents instead of appending.
  ASSERT_EQ(params.size(), 2u);
  EXPECT_EQ(params[0].displayName, "Rate");
  EXPECT_EQ(params[1].displayName, "<No Define!>");

  auto bare = std::make_shared<CVkSlot>();
  bare->SetModel("NONE");
  // No pane is registered here for this model, which is reported as false rather than as an empty
  // list.
  EXPECT_FALSE(SettingOperation::GetSavableParameters(bare, false, params));
}

TEST_F(SettingSaveTest, ListingsByOperationCode) {
  ScriptedFrame f;
  struct Case {
    int code;
    CVkDeviceList devices;
    std::string caption;
    std::vector<std::vector<std::string>> rows;  // per top row: its child rows' parameter codes joined
  };
  // For the card listing the slots are passed as 5, 7, 3 and come back as LEVEL (slot 5) and then
  // GAIN,MODE (slot 3): the order of the given list is kept, not the slot order. Code 11 lists
  // nothing and gets the general caption.
  const std::vector<Case> cases = {
      {4, {f.frame}, "Save - System Configuration", {{"GAIN,MODE", "LEVEL", "NAME"}}},
      {3, {f.frame}, "Save - Frame Configuration", {{"GAIN,MODE", "LEVEL", "NAME"}}},
      // Cards are grouped under one frame row; the offline slot is left out.
      {1, {f.Slot(5), f.Slot(7), f.Slot(3)}, "Save - Card Configuration", {{"LEVEL", "GAIN,MODE"}}},
      {11, {f.frame}, "Setting", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // The path may stay empty because only the listing is built; no save is started in this test.
    SettingOperation op(kSettingModeSave, c.code, c.devices, "");
    op.AddSaveDeviceInfo();
    EXPECT_EQ(op.GetCaption(), c.caption);
    const auto rows = op.Rows();
    // Must be an ASSERT, since the loop below indexes c.rows with the same r.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      // The top row is the frame even when only slots were passed in, as for code 1.
      EXPECT_EQ(rows[r].Device(), f.frame);
      EXPECT_TRUE(rows[r].expanded);
      EXPECT_EQ(rows[r].caption, "UnCheck All");
      std::vector<std::string> children;
      for (const auto& slot : rows[r].children) {
        std::string codes;
        for (const auto& p : slot.children) {
          EXPECT_TRUE(p.checked);
          EXPECT_TRUE(p.saveRow);
          // Building the list reads nothing from the devices; values arrive only once a save runs.
          EXPECT_EQ(p.fetchState, kFetchNotRead);
          // Joins the codes with commas: the first gives "GAIN", the second makes it "GAIN,MODE".
          codes += (codes.empty() ? "" : ",") + p.para;
        }
        children.push_back(codes);
      }
      EXPECT_EQ(children, c.rows[r]);
    }
  }

  // Slots-ready frames list the controller card only.
  f.AddSlot(22, "", true);
  // The added slot 22 has an empty model and is now the last one. The check has to follow AddSlot
  // so that the frame sees it and reports its slots as ready.
  f.frame->CheckLastSlotEmpty();
  ASSERT_TRUE(f.frame->IsSlotsReady());
  SettingOperation op(kSettingModeSave, 4, {f.frame}, "");
  op.AddSaveDeviceInfo();
  ASSERT_EQ(op.Rows().size(), 1u);
  ASSERT_EQ(op.Rows()[0].children.size(), 1u);
  // The single remaining card is the one the frame names as its own controller, with its one
  // parameter, instead of the three cards listed before.
  EXPECT_EQ(op.Rows()[0].children[0].Device(), f.frame->GetFrameSlot());
  EXPECT_EQ(op.Rows()[0].children[0].children.size(), 1u);
}

// "UnCheck All" only where there is something below to uncheck: a card whose
// description has nothing to save and a frame without a listed card show no
// caption, and unchecking them leaves it empty.
TEST_F(SettingSaveTest, OnlyRowsWithChildrenOfferCheckAll) {
  ScriptedFrame f;
  f.services.panes["SDI-MON_1.0"] = {{"STATUS", "Status", false}};  // shown read-only only
  f.AddSlot(9, "SDI-MON", true);
  SettingOperation op(kSettingModeSave, 3, {f.frame}, "");
  op.AddSaveDeviceInfo();
  auto rows = op.Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].caption, "UnCheck All");
  std::vector<std::pair<std::string, size_t>> slots;
  for (const auto& slot : rows[0].children) slots.emplace_back(slot.caption, slot.children.size());
  // Slot 9 was added after the others and is listed last, at index 3, although its number is below
  // 21. Its only parameter is not savable, so it has no children and no caption, yet the card
  // itself is still listed.
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"UnCheck All", 2}, {"UnCheck All", 1}, {"UnCheck All", 1}, {"", 0}};
  EXPECT_EQ(slots, expected);
  EXPECT_EQ(rows[0].children[3].Device(), f.Slot(9));
  EXPECT_TRUE(rows[0].children[3].checked);
  // The argument is a path of row indices: frame, then card, then parameter. {0, 3} is therefore
  // slot 9 under the first frame, and {0} is the whole frame.
  op.SetRowChecked({0, 3}, false);
  op.SetRowChecked({0}, false);
  // The earlier result is a copy, so the rows have to be fetched again to see the new check marks.
  rows = op.Rows();
  EXPECT_EQ(rows[0].caption, "Check All");
  EXPECT_FALSE(rows[0].children[3].checked);
  EXPECT_EQ(rows[0].children[3].caption, "");

  // Every card offline: the frame row stands alone.
  for (int n : {3, 5, 9, 21}) f.Slot(n)->SetActive(false);
  SettingOperation bare(kSettingModeSave, 3, {f.frame}, "");
  bare.AddSaveDeviceInfo();
  ASSERT_EQ(bare.Rows().size(), 1u);
  // A frame without an active card still gets its row, so an empty listing has to be recognised by
  // the missing children and not by an empty Rows().
  EXPECT_TRUE(bare.Rows()[0].children.empty());
  EXPECT_EQ(bare.Rows()[0].caption, "");
}

TEST_F(SettingSaveTest, UncheckingARowUnchecksEverythingBelow) {
  ScriptedFrame f;
  SettingOperation op(kSettingModeSave, 4, {f.frame}, "");
  op.AddSaveDeviceInfo();
  op.SetRowChecked({0}, false);
  auto rows = op.Rows();
  EXPECT_EQ(rows[0].caption, "Check All");
  EXPECT_EQ(rows[0].children[0].caption, "Check All");
  // Only the frame row was unchecked, but the change reaches two levels down to the parameters,
  // and the captions of both upper levels switch with it.
  EXPECT_FALSE(rows[0].children[0].children[1].checked);
  EXPECT_EQ(op.GetSelectParaCount(), 0);
  op.SetRowChecked({0}, true);
  // Frame 0, card 0, parameter 1, which is MODE of slot 3.
  op.SetRowChecked({0, 0, 1}, false);
  rows = op.Rows();
  // One unchecked parameter does not flip the captions above it, because GAIN and the other cards
  // are still checked. The count drops from four to three.
  EXPECT_EQ(rows[0].caption, "UnCheck All");
  EXPECT_EQ(rows[0].children[0].caption, "UnCheck All");
  EXPECT_EQ(op.GetSelectParaCount(), 3);
}

TEST_F(SettingSaveTest, SaveWritesWhatTheDevicesAnswered) {
  ScriptedFrame f;
  f.Answer("3.GAIN", "12");
  // Text answers come back in quotes. The saved file holds the bare text, as the check for "Auto
  // mode" further down shows.
  f.Answer("3.MODE", "\"Auto mode\"");
  f.Answer("5.LEVEL", "-3");
  f.Answer("21.NAME", "\"Studio A\"");
  const std::string path = (dir_.Path() / "frames.xml").string();
  SettingOperation op(kSettingModeSave, 4, {f.frame}, path);
  op.SetDialog(dialog_.Hwnd());
  op.AddSaveDeviceInfo();
  ASSERT_TRUE(op.StartSave());
  // StartSave returns while the worker is still busy, so messages, boxes and the file may be
  // examined only after the wait and the join.
  ASSERT_TRUE(op.WaitDone(vktest::kForever));
  op.Join();

  const auto posted = dialog_.Take();
  // One progress message for each checked parameter: GAIN, MODE, LEVEL and NAME. The wParam is the
  // running count, from 1 to 4.
  ASSERT_EQ(CountOf(posted, vkmsg::UM_SETTING_PROGRESS), 4u);
  EXPECT_EQ(posted[0].wParam, 1u);
  EXPECT_EQ(posted[3].wParam, 4u);
  // Closing comes last, after the progress messages, and happens exactly once.
  EXPECT_EQ(posted.back().msg, vkmsg::WM_CLOSE);
  EXPECT_EQ(CountOf(posted, vkmsg::WM_CLOSE), 1u);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file has been saved."});

  CVkFrameSettingVector frames;
  int type = -1;
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
  // The file records the operation code it was saved with, here 4 for the system configuration.
  EXPECT_EQ(type, 4);
  ASSERT_EQ(frames.GetFrameSettingCount(), 1);
  const CVkFrameSetting& saved = *frames.GetFrameSetting(0);
  EXPECT_EQ(saved.GetID(), "{FRAME-9}");
  // One board for each listed card, in row order: slot 3, slot 5 and slot 21, hence index 2 for
  // NAME below.
  ASSERT_EQ(saved.GetBoardSettingCount(), 3);
  EXPECT_EQ(saved.GetBoardSetting(0)->GetBDXType(), "SDI-IN_1.0");
  EXPECT_EQ(saved.GetBoardSetting(0)->SlotNum, 3);
  EXPECT_EQ(Entries(*saved.GetBoardSetting(0)),
            (std::vector<std::pair<std::string, std::string>>{{"GAIN", "12"}, {"MODE", "Auto mode"}}));
  EXPECT_EQ(saved.GetBoardSetting(2)->GetValue("NAME"), "Studio A");

  const auto rows = op.Rows();
  // The answers are also kept in the operation's own rows, so a dialog can show each value and its
  // fetch state after the run.
  EXPECT_EQ(rows[0].children[0].children[0].value, "12");
  EXPECT_EQ(rows[0].children[0].children[0].fetchState, kFetchRead);
}

TEST_F(SettingSaveTest, RefusedReadIsAskedOnce) {
  ScriptedFrame f;
  f.Answer("3.GAIN", "12");
  f.Answer("5.LEVEL", "1");
  f.Answer("21.NAME", "N");  // 3.MODE never answers
  // Without this the unanswered MODE read would hold up each run for the full normal wait.
  f.ShortenTheReadWait();
  const std::string path = (dir_.Path() / "x.xml").string();
  SettingOperation op(kSettingModeSave, 4, {f.frame}, path);
  op.SetDialog(dialog_.Hwnd());
  op.AddSaveDeviceInfo();

  // No: the dialog stays open for the failed reads.
  ui_.QueueAnswer(IDNO);
  ASSERT_TRUE(op.StartSave());
  // The answer was queued before the start because the question is asked during the run, when the
  // test can no longer step in.
  ASSERT_TRUE(op.WaitDone(vktest::kForever));
  op.Join();
  auto posted = dialog_.Take();
  // Answering No sends one failure message in place of the close message, which is how the dialog
  // learns to stay open.
  EXPECT_EQ(CountOf(posted, vkmsg::UM_SETTING_FETCH_FAILED), 1u);
  EXPECT_EQ(CountOf(posted, vkmsg::WM_CLOSE), 0u);
  ASSERT_EQ(ui_.Boxes().size(), 1u);
  // The number in brackets counts the failed reads: only MODE stayed without an answer.
  EXPECT_EQ(ui_.Boxes()[0].text, "Failed to get value of [1] parameters, continue save operation?");
  EXPECT_EQ(ui_.Boxes()[0].caption, "Save");
  EXPECT_EQ(ui_.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
  // The question comes before the writing, so No leaves no file behind.
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(op.Rows()[0].children[0].children[1].fetchState, kFetchFailed);

  // Still refused: Yes saves it empty.
  ui_.Clear();
  ui_.QueueAnswer(IDYES);
  // The same operation can be started again after Join. It tries the failed read again and asks
  // again, since MODE still does not answer.
  ASSERT_TRUE(op.StartSave());
  ASSERT_TRUE(op.WaitDone(vktest::kForever));
  op.Join();
  posted = dialog_.Take();
  EXPECT_EQ(CountOf(posted, vkmsg::WM_CLOSE), 1u);
  EXPECT_EQ(ui_.BoxTexts(), (std::vector<std::string>{"Failed to get value of [1] parameters, continue save operation?",
                                                      "The file has been saved."}));
  CVkFrameSettingVector frames;
  int type = -1;
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
  // The failed parameter loads back as empty text, while the values that were read are unaffected.
  EXPECT_EQ(frames.GetFrameSetting(0)->GetBoardSetting(0)->GetValue("MODE"), "");
  EXPECT_EQ(frames.GetFrameSetting(0)->GetBoardSetting(0)->GetValue("GAIN"), "12");

  // Not asked again; a later answer is read and saved.
  ui_.Clear();
  f.Answer("3.MODE", "7");
  // No answer is queued this time; with every read successful the only box is the final notice.
  ASSERT_TRUE(op.StartSave());
  ASSERT_TRUE(op.WaitDone(vktest::kForever));
  op.Join();
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file has been saved."});
  // A fresh container keeps the frames of the previous load out of the comparison.
  CVkFrameSettingVector again;
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, again, type));
  EXPECT_EQ(again.GetFrameSetting(0)->GetBoardSetting(0)->GetValue("MODE"), "7");
}

TEST_F(SettingSaveTest, FailedWriteSaysSo) {
  ScriptedFrame f;
  f.Answer("5.LEVEL", "1");
  // The folder "missing" is never created, so the path cannot be opened for writing.
  SettingOperation op(kSettingModeSave, 2, {f.Slot(5)}, (dir_.Path() / "missing" / "x.xml").string());
  op.SetDialog(dialog_.Hwnd());
  op.AddSaveDeviceInfo();
  // Runs the worker's function on this thread, so no wait is needed. It returns 1 although the
  // write failed: the outcome is told by the message box, not by the return value.
  EXPECT_EQ(op.SaveSettingThreadFunc(), 1);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file was not saved successfully."});
  EXPECT_EQ(CountOf(dialog_.Take(), vkmsg::WM_CLOSE), 1u);
}

TEST_F(SettingSaveTest, AutoSaveWritesConnectedSlotsOnly) {
  ScriptedFrame f;
  f.Answer("3.GAIN", "12");
  f.Answer("3.MODE", "1");
  f.Answer("5.LEVEL", "4");
  // Auto-save files go to the workspace's save folder and not to dir_. The folder must exist, and
  // leftovers of earlier runs must go, or the exists() checks below would prove nothing.
  std::filesystem::create_directories(CVkWorkSpace::GetInstance()->GetSavePath());
  const std::string path3 = f.Slot(3)->GetAutoSaveFilePath();
  const std::string path5 = f.Slot(5)->GetAutoSaveFilePath();
  std::filesystem::remove(path3);
  std::filesystem::remove(path5);

  // No path is given: in this mode each card is written to the file named by its own
  // GetAutoSaveFilePath.
  SettingOperation op(kSettingModeAutoSave, 1, {f.Slot(3), f.Slot(5)});
  op.SetDialog(dialog_.Hwnd());
  op.AddSaveDeviceInfo();
  // Slot 5 goes offline after its values were read.
  ASSERT_TRUE(op.GetSaveParaList(*std::make_unique<int>(0)));
  // Slot 5 already has its value at this point, yet gets no file: the connection is checked again
  // when writing, not only when listing.
  f.Slot(5)->SetActive(false);
  ui_.Clear();
  EXPECT_EQ(op.SaveSettingThreadFunc(), 1);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file has been autosaved."});
  EXPECT_FALSE(std::filesystem::exists(path5));
  CVkBoardSetting card("", 3);
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path3, card));
  EXPECT_EQ(card.GetBDXType(), "SDI-IN_1.0");
  EXPECT_EQ(Entries(card), (std::vector<std::pair<std::string, std::string>>{{"GAIN", "12"}, {"MODE", "1"}}));
  // Lies outside the temporary folder, so it is removed by hand; this also makes the last check
  // show that the second run wrote nothing.
  std::filesystem::remove(path3);

  // No connected slot: nothing written, still "autosaved".
  f.Slot(3)->SetActive(false);
  ui_.Clear();
  EXPECT_EQ(op.SaveSettingThreadFunc(), 1);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The file has been autosaved."});
  EXPECT_FALSE(std::filesystem::exists(path3));
}

TEST_F(SettingSaveTest, CancelStopsBeforeTheNextParameter) {
  ScriptedFrame f;
  const std::string path = (dir_.Path() / "c.xml").string();
  SettingOperation op(kSettingModeSave, 4, {f.frame}, path);
  op.SetDialog(dialog_.Hwnd());
  op.AddSaveDeviceInfo();
  // Cancelling before the run means that the first check inside it already stops the work, so not
  // a single parameter is read.
  op.Cancel();
  EXPECT_EQ(op.SaveSettingThreadFunc(), 1);
  // A zero wait succeeds, so a cancelled run also marks itself as done and nobody is left waiting
  // for it.
  EXPECT_TRUE(op.WaitDone(0));
  const auto posted = dialog_.Take();
  // A cancelled run posts no close message, shows no box and writes no file.
  EXPECT_EQ(CountOf(posted, vkmsg::WM_CLOSE), 0u);
  EXPECT_EQ(CountOf(posted, vkmsg::UM_SETTING_PROGRESS), 0u);
  EXPECT_TRUE(ui_.Boxes().empty());
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SettingSaveTest, ContainerSaveOfCardsWithoutAFolderEndsAtOnce) {
  ScriptedFrame f;
  f.Answer("3.GAIN", "1");
  f.Answer("3.MODE", "1");
  f.Answer("5.LEVEL", "1");
  f.Answer("21.NAME", "1");
  // The cards are read, then the whole-system container has no folder to go to.
  SettingOperation save(kSettingModeSave, 0, {f.frame}, "system.vws");
  save.SetDialog(dialog_.Hwnd());
  save.AddSaveDeviceInfo();
  // This path returns 0, unlike the saves above that return 1 even when cancelled or when the
  // write fails.
  EXPECT_EQ(save.SaveSettingThreadFunc(), 0);
  EXPECT_TRUE(save.WaitDone(0));
  EXPECT_FALSE(std::filesystem::exists("system.vws"));
  EXPECT_TRUE(ui_.Boxes().empty());
  // The dialog is closed although nothing was saved and no box was shown.
  EXPECT_EQ(CountOf(dialog_.Take(), vkmsg::WM_CLOSE), 1u);
}
