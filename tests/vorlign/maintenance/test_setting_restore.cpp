// Restores of card settings onto a scripted Wen frame on 127.0.0.1: what the
// report lists, the alias question, the sends in order, refused and unsafe
// sends, cancel, and a save changed on the device and restored.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LogText.h"
#include "ScriptedUiServices.h"
#include "SettingTestSupport.h"
#include "TestSupport.h"
#include "vkshared/messages.h"
#include "vorlign/maintenance/SettingOperation.h"
#include "vorlign/maintenance/VkSettingLoader.h"

using namespace VkSetting;
using namespace vktest;

namespace {

std::unique_ptr<CVkBoardSetting> Card(const std::string& type, int slot,
                                      std::vector<std::pair<std::string, std::string>> paras) {
  auto board = std::make_unique<CVkBoardSetting>(type, slot);
  for (const auto& [n, v] : paras) board->AddSetting(n, v);
  return board;
}

// The frame ID differs from {FRAME-9}, the one the test frame answers to. Codes 1 and 2 restore
// the card all the same, so they do not depend on a matching ID.
CVkFrameSettingVector OneCard(std::vector<std::pair<std::string, std::string>> paras) {
  CVkFrameSettingVector frames;
  auto frame = std::make_unique<CVkFrameSetting>("{OTHER}");
  frame->AddBoardSetting(Card("SDI-IN_1.0", 3, std::move(paras)));
  frames.AddFrameSetting(std::move(frame));
  return frames;
}

// The set lines the device got, in order.
std::vector<std::string> SetLines(WenTestPeer& peer, size_t count) {
  std::vector<std::string> lines;
  vktest::Eventually([&] {
    // Each poll rebuilds the list from ServedLines(), so a line is not counted twice. A count of 0
    // is met at the first look, which suits a test that expects no send.
    lines.clear();
    for (const auto& l : peer.ServedLines())
      if (l.rfind("set ", 0) == 0) lines.push_back(l);
    return lines.size() >= count;
  });
  return lines;
}

class SettingRestoreTest : public ::testing::Test {
 protected:
  SettingRestoreTest() {
    // Names the parameter that counts as the alias of this card type; the next line gives it the
    // caption Alias. Tests whose saved card has no ALIAS entry see no alias question.
    f_.services.aliases["SDI-IN_1.0"] = "ALIAS";
    f_.services.panes["SDI-IN_1.0"].emplace_back("ALIAS", "Alias");
    f_.AddSlot(9, "SDI-IN", true);
  }
  // The operation of a restore of the settings onto the devices.
  std::unique_ptr<SettingOperation> Restore(int code, const CVkDeviceList& devices,
                                            const CVkFrameSettingVector& frames) {
    // The settings have to be in place before AddRestoreDeviceInfo, which lists the devices that
    // match them. They are passed by address, so the tests declare the frames before the
    // operation, which keeps them alive until it is destroyed.
    auto op = std::make_unique<SettingOperation>(kSettingModeRestore, code, devices);
    op->SetDialog(dialog_.Hwnd());
    op->SetParameterPause(std::chrono::milliseconds(0));
    op->SetRestoreSettings(&frames, nullptr);
    op->AddRestoreDeviceInfo();
    return op;
  }

  ScriptedFrame f_;
  ScriptedUiServices ui_;
  ScopedUiServices uiScope_{ui_};
  RecordingDialog dialog_;
};

}  // namespace

TEST_F(SettingRestoreTest, OneCardOntoThreeSlots) {
  const auto frames = OneCard({{"GAIN", "12"}, {"MODE", "Auto"}});
  auto op = Restore(1, {f_.Slot(3), f_.Slot(7), f_.Slot(9)}, frames);
  EXPECT_EQ(op->GetCaption(), "Restore - Card Configuration");
  // Only the first slot is listed, with the saved card's parameters.
  const auto rows = op->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Device(), f_.frame);
  ASSERT_EQ(rows[0].children.size(), 1u);
  EXPECT_EQ(rows[0].children[0].Device(), f_.Slot(3));
  ASSERT_EQ(rows[0].children[0].children.size(), 2u);
  EXPECT_EQ(rows[0].children[0].children[0].caption, "Gain");
  EXPECT_EQ(rows[0].children[0].children[1].caption, "<No Define!>");
  EXPECT_EQ(rows[0].children[0].children[1].value, "Auto");

  f_.Slot(7)->SetActive(true);
  ASSERT_TRUE(op->StartRestore());
  // Three slots times two parameters gives 6, which is also the number of sends and of progress
  // messages below.
  EXPECT_EQ(op->GetCounter(), 6);
  ASSERT_TRUE(op->WaitDone(vktest::kForever));
  // After Join the worker thread has ended, so nothing more can be posted once WM_CLOSE is found
  // to be the last message.
  op->Join();
  const auto lines = SetLines(f_.peer, 6);
  const std::vector<std::string> expected = {"set 3.GAIN = \"12\"\r\n", "set 3.MODE = \"Auto\"\r\n",
                                             "set 7.GAIN = \"12\"\r\n", "set 7.MODE = \"Auto\"\r\n",
                                             "set 9.GAIN = \"12\"\r\n", "set 9.MODE = \"Auto\"\r\n"};
  EXPECT_EQ(lines, expected);
  const auto posted = dialog_.Take();
  EXPECT_EQ(CountOf(posted, vkmsg::UM_SETTING_PROGRESS), 6u);
  EXPECT_EQ(posted.back().msg, vkmsg::WM_CLOSE);
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The restore is complete."});
}

TEST_F(SettingRestoreTest, NoToTheAliasQuestionLeavesAliasesOut) {
  const auto frames = OneCard({{"ALIAS", "Cam"}, {"GAIN", "1"}});
  auto op = Restore(2, {f_.Slot(3), f_.Slot(9)}, frames);
  // Queued before the start, because the restore asks its question while it runs. With the alias
  // left out, one parameter remains for each of two slots, so the counter is 2.
  ui_.QueueAnswer(IDNO);
  ASSERT_TRUE(op->StartRestore());
  ASSERT_TRUE(op->WaitDone(vktest::kForever));
  op->Join();
  ASSERT_GE(ui_.Boxes().size(), 1u);
  EXPECT_EQ(ui_.Boxes()[0].text, "Do you want to restore the alias of the board?");
  EXPECT_EQ(ui_.Boxes()[0].caption, "Restore");
  EXPECT_EQ(op->GetCounter(), 2);
  EXPECT_EQ(SetLines(f_.peer, 2), (std::vector<std::string>{"set 3.GAIN = \"1\"\r\n", "set 9.GAIN = \"1\"\r\n"}));
  EXPECT_FALSE(op->IsAliasRestored());

  // Asked once per operation: the next press does not ask again.
  ui_.Clear();
  ASSERT_TRUE(op->StartRestore());
  ASSERT_TRUE(op->WaitDone(vktest::kForever));
  op->Join();
  EXPECT_EQ(ui_.BoxTexts(), std::vector<std::string>{"The restore is complete."});
}

TEST_F(SettingRestoreTest, RefusedAndUnsafeSendsAreCounted) {
  // UNKNOWN is not in the card's description: the frame refuses it. The
  // values holding a line end or EOT are never sent.
  const auto frames = OneCard({{"GAIN", "1"},
                               {"UNKNOWN", "2"},
                               {"MODE", "a\x04set 3.GAIN = 99"},
                               {"LOCALX\r\nset 3.GAIN = 98", "3"},
                               {"MODE", "ok"}});
  auto op = Restore(1, {f_.Slot(3)}, frames);
  ASSERT_TRUE(op->StartRestore());
  ASSERT_TRUE(op->WaitDone(vktest::kForever));
  op->Join();
  EXPECT_EQ(SetLines(f_.peer, 2), (std::vector<std::string>{"set 3.GAIN = \"1\"\r\n", "set 3.MODE = \"ok\"\r\n"}));
  // UNKNOWN is refused by the frame, and the value with \x04 and the name with a line break are
  // held back, so the failures are 1 + 2 = 3. The last MODE still goes out: a failure does not
  // stop the parameters after it.
  EXPECT_EQ(ui_.BoxTexts(),
            (std::vector<std::string>{"The restore is complete.", "Failed to restore [3] parameters."}));
  EXPECT_NE(LogText().find("Failed to restore parameter [UNKNOWN]"), std::string::npos);

  EXPECT_TRUE(SettingOperation::IsSendable("GAIN", "a b\t\"c\""));
  for (const char* bad : {"\r", "\n", "\x01", "\x04"}) EXPECT_FALSE(SettingOperation::IsSendable("GAIN", bad));
  // The length is given because the constructor from a plain C string would stop at the NUL and
  // test just "GA".
  EXPECT_FALSE(SettingOperation::IsSendable(std::string("GA\0IN", 5), "1"));
}

TEST_F(SettingRestoreTest, CancelStopsBeforeTheNextParameter) {
  const auto frames = OneCard({{"GAIN", "1"}, {"MODE", "2"}});
  auto op = Restore(1, {f_.Slot(3)}, frames);
  // Runs the steps by hand instead of through StartRestore. The thread function is called on the
  // test's own thread after Cancel, so the cancel is surely in place before the first parameter.
  // It returns 1 and still signals that it is done, so WaitDone(0) succeeds at once.
  ASSERT_TRUE(op->GetRestoreParaList());
  op->Cancel();
  EXPECT_EQ(op->RestoreSettingThreadFunc(), 1);
  EXPECT_TRUE(op->WaitDone(0));
  EXPECT_TRUE(SetLines(f_.peer, 0).empty());
  EXPECT_EQ(CountOf(dialog_.Take(), vkmsg::WM_CLOSE), 0u);
  EXPECT_TRUE(ui_.Boxes().empty());
}

TEST_F(SettingRestoreTest, FrameRestoreListsMatchingCardsOnly) {
  CVkFrameSettingVector frames;
  auto frame = std::make_unique<CVkFrameSetting>("{FRAME-9}");
  frame->AddBoardSetting(Card("SDI-IN_1.0", 9, {{"GAIN", "4"}}));
  frame->AddBoardSetting(Card("SDI-OUT_1.0", 3, {{"LEVEL", "4"}}));  // slot 3 holds another card
  frame->AddBoardSetting(Card("SDI-OUT_1.0", 5, {{"LEVEL", "5"}}));
  frames.AddFrameSetting(std::move(frame));
  auto op = Restore(4, {f_.frame}, frames);
  EXPECT_EQ(op->GetCaption(), "Restore - System Configuration");
  auto rows = op->Rows();
  ASSERT_EQ(rows.size(), 1u);
  // Of the cards saved for slots 9, 3 and 5, the one for slot 3 is left out for its type. The rows
  // follow slot order, 5 before 9, and not the order in which the cards were saved.
  ASSERT_EQ(rows[0].children.size(), 2u);
  EXPECT_EQ(rows[0].children[0].Device(), f_.Slot(5));
  EXPECT_EQ(rows[0].children[1].Device(), f_.Slot(9));

  // Code 4 looks the frame up by its GUID; code 3 takes the first frame.
  CVkFrameSettingVector other;
  auto renamed = std::make_unique<CVkFrameSetting>("{ELSEWHERE}");
  renamed->AddBoardSetting(Card("SDI-OUT_1.0", 5, {{"LEVEL", "5"}}));
  other.AddFrameSetting(std::move(renamed));
  EXPECT_TRUE(Restore(4, {f_.frame}, other)->Rows().empty());
  EXPECT_EQ(Restore(3, {f_.frame}, other)->Rows().size(), 1u);
}

TEST_F(SettingRestoreTest, SavedValuesComeBackEndToEnd) {
  f_.Answer("3.GAIN", "12");
  // The device answers MODE in quotes and GAIN without. Both go back in a single pair of quotes,
  // so the quotes must not end up as part of the saved value.
  f_.Answer("3.MODE", "\"Auto\"");
  TempDir dir;
  const std::string path = (dir.Path() / "card.xml").string();
  {
    SettingOperation save(kSettingModeSave, 1, {f_.Slot(3)}, path);
    save.AddSaveDeviceInfo();
    // Left unchecked, the alias stays out of the file, so the restore below sends two parameters
    // and has no alias to ask about.
    save.SetRowChecked({0, 0, 2}, false);  // the alias
    ASSERT_TRUE(save.StartSave());
    ASSERT_TRUE(save.WaitDone(vktest::kForever));
  }
  // Changed on the device, then restored from the file.
  f_.Answer("3.GAIN", "0");
  CVkFrameSettingVector frames;
  int type = -1;
  ASSERT_TRUE(CVkSettingLoader().LoadSetting(path, frames, type));
  EXPECT_EQ(type, 1);
  // The code read from the file serves as the restore code. GAIN goes back as 12 although the
  // device now answers 0, which shows that the value comes from the file.
  auto op = Restore(type, {f_.Slot(3)}, frames);
  ASSERT_TRUE(op->StartRestore());
  ASSERT_TRUE(op->WaitDone(vktest::kForever));
  op->Join();
  EXPECT_EQ(SetLines(f_.peer, 2), (std::vector<std::string>{"set 3.GAIN = \"12\"\r\n", "set 3.MODE = \"Auto\"\r\n"}));
}
