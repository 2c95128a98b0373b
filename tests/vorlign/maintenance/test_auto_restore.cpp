// The card auto-restore run: what it posts to the alarm pane and the main
// frame, and what it writes to the card, with a fake loader and no pauses.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/maintenance/VkAutoRestore.h"
#include "vorlign/maintenance/VkSettingData.h"

namespace {

using VkSetting::AutoRestoreTargets;
using VkSetting::CVkBoardSetting;

// Stands in for a real card and overrides the two answers these tests depend on: the type string,
// which the run compares with the type in the loaded file, and the path, which must reach the
// loader unchanged.
class Card : public CVkDevice {
 public:
  std::string GetBDXType() const override { return "AnalogCard_1.0.0"; }
  std::string GetAutoSaveFilePath() override { return "/saved/card.xml"; }
};

// What is kept of a message once it has been handled. The payload is reduced to whether it held a
// DeviceRef, so no test depends on the payload outliving its message.
struct Posted {
  uint32_t msg;
  platform::WPARAM wParam;
  bool hasDevice;
};

// A message target that notes what is posted to it. The handler captures this, so a Recorder has
// to stay where it was built.
struct Recorder {
  Recorder()
      : target([this](platform::Message& m) -> platform::LRESULT {
          seen.push_back({m.msg, m.wParam, m.PayloadAs<DeviceRef>() != nullptr});
          return 0;
        }) {
    target.TakeOwnership();
  }
  // Posted messages reach seen only when the queue is pumped here, so call this after the run.
  // Moving seen out leaves it empty, and a second call returns only what was posted since.
  std::vector<Posted> Drain() {
    target.PumpAll();
    return std::move(seen);
  }
  platform::QueueTarget target;
  std::vector<Posted> seen;
};

std::vector<uint32_t> Numbers(const std::vector<Posted>& posted) {
  std::vector<uint32_t> out;
  for (const auto& p : posted) out.push_back(p.msg);
  return out;
}

// Wires a run to two recorders and to fakes that capture this; tests set the plain fields before
// the run to choose what the fakes do. The stopping callback is left unset, so the run has to work
// without one.
struct Fixture {
  Fixture() {
    targets.alarmPane = alarm.target.GetSafeHwnd();
    targets.mainFrame = frame.target.GetSafeHwnd();
    targets.load = [this](const std::string& path, CVkBoardSetting& board) {
      loadedPath = path;
      if (!fileThere) return false;
      board.SetBDXType(fileType);
      // Entry i is named p followed by i and has the value 2 * i, so p3 is written as "p3=6" and a
      // swapped or skipped entry shows up.
      for (int i = 0; i < entries; ++i) board.AddSetting("p" + std::to_string(i), std::to_string(i * 2));
      return true;
    };
    targets.setPara = [this](const CVkDevicePtr&, const std::string& name, const std::string& value) {
      // Recorded before the throw or the refusal, so written counts attempts, including the one
      // that fails.
      written.push_back(name + "=" + value);
      if (throwAt >= 0 && static_cast<int>(written.size()) == throwAt) throw std::runtime_error("lost");
      return failAll ? -1 : 0;
    };
    targets.pause = [this](std::chrono::milliseconds ms) { pausedMs += static_cast<int>(ms.count()); };
    targets.typeMismatch = [this](const CVkDevicePtr&, const std::string& type) { mismatch.push_back(type); };
  }
  Recorder alarm, frame;
  AutoRestoreTargets targets;
  std::shared_ptr<Card> card = std::make_shared<Card>();
  bool fileThere = true;
  std::string fileType = "AnalogCard_1.0.0";
  int entries = 0;
  // Counts writes from 1; -1 never throws.
  int throwAt = -1;
  bool failAll = false;
  std::string loadedPath;
  std::vector<std::string> written;
  std::vector<std::string> mismatch;
  int pausedMs = 0;
};

// The type is compared before anything is posted or written: neither window hears of the run, and
// the mismatch callback gets the file's type, not the card's.
TEST(AutoRestore, AnotherCardTypeGetsNothingWritten) {
  Fixture f;
  f.fileType = "VideoCard_2.0.0";
  f.entries = 3;
  EXPECT_EQ(VkSetting::RunAutoRestore(f.card, f.targets), 1);
  EXPECT_EQ(f.mismatch, std::vector<std::string>{"VideoCard_2.0.0"});
  EXPECT_TRUE(f.written.empty());
  EXPECT_TRUE(f.alarm.Drain().empty());
  EXPECT_TRUE(f.frame.Drain().empty());
  EXPECT_EQ(f.loadedPath, "/saved/card.xml");
}

TEST(AutoRestore, MissingFilePostsTheFileFailureOnly) {
  Fixture f;
  f.fileThere = false;
  EXPECT_EQ(VkSetting::RunAutoRestore(f.card, f.targets), 1);
  const auto alarm = f.alarm.Drain();
  ASSERT_EQ(Numbers(alarm), std::vector<uint32_t>{vkmsg::UM_AUTO_RESTORE_FILE_FAILED});
  EXPECT_TRUE(alarm[0].hasDevice);
  EXPECT_TRUE(f.frame.Drain().empty());
  EXPECT_TRUE(f.mismatch.empty());
}

// With no entries the run still counts as a success, and the bar gets a range of 0 with no
// position messages in between.
TEST(AutoRestore, EmptyFileShowsAndHidesTheBar) {
  Fixture f;
  EXPECT_EQ(VkSetting::RunAutoRestore(f.card, f.targets), 0);
  EXPECT_EQ(Numbers(f.alarm.Drain()),
            (std::vector<uint32_t>{vkmsg::UM_AUTO_RESTORE_STARTED, vkmsg::UM_AUTO_RESTORE_FINISHED}));
  const auto frame = f.frame.Drain();
  ASSERT_EQ(Numbers(frame), (std::vector<uint32_t>{vkmsg::UM_SET_PROGRESS_RANGE, vkmsg::UM_SET_PROGRESS_VISIBLE,
                                                   vkmsg::UM_SET_PROGRESS_VISIBLE}));
  EXPECT_EQ(frame[0].wParam, 0u);
  EXPECT_EQ(frame[1].wParam, 1u);
  EXPECT_EQ(frame[2].wParam, 0u);
}

TEST(AutoRestore, FiftyEntriesInOrderWithProgress) {
  Fixture f;
  f.entries = 50;
  f.failAll = true;  // a refused parameter does not stop the loop
  EXPECT_EQ(VkSetting::RunAutoRestore(f.card, f.targets), 0);
  ASSERT_EQ(f.written.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(f.written[i], "p" + std::to_string(i) + "=" + std::to_string(i * 2));
  // 50 entries at 10 ms each; the fake adds the pauses up instead of sleeping.
  EXPECT_EQ(f.pausedMs, 500);
  const auto frame = f.frame.Drain();
  // 53 is the range, the show, 50 positions and the hide.
  ASSERT_EQ(frame.size(), 53u);
  EXPECT_EQ(frame[0].msg, vkmsg::UM_SET_PROGRESS_RANGE);
  EXPECT_EQ(frame[0].wParam, 50u);
  for (int i = 0; i < 50; ++i) {
    // Positions start at index 2, after the range and the show, and count finished entries:
    // frame[2] carries 1 and frame[51] carries 50.
    EXPECT_EQ(frame[2 + i].msg, vkmsg::UM_SET_PROGRESS_POS);
    EXPECT_EQ(frame[2 + i].wParam, static_cast<platform::WPARAM>(i + 1));
  }
  EXPECT_EQ(frame[52].msg, vkmsg::UM_SET_PROGRESS_VISIBLE);
  EXPECT_EQ(frame[52].wParam, 0u);
}

// The exception is caught inside the run and becomes result 1. The third write throws before its
// position is posted, and neither the hide nor the finished message follows.
TEST(AutoRestore, ThrowMidLoopLeavesTheBarVisible) {
  Fixture f;
  f.entries = 5;
  f.throwAt = 3;
  EXPECT_EQ(VkSetting::RunAutoRestore(f.card, f.targets), 1);
  EXPECT_EQ(Numbers(f.alarm.Drain()), std::vector<uint32_t>{vkmsg::UM_AUTO_RESTORE_STARTED});
  const auto frame = f.frame.Drain();
  ASSERT_EQ(frame.size(), 4u);  // range, visible 1, positions 1 and 2
  EXPECT_EQ(frame.back().msg, vkmsg::UM_SET_PROGRESS_POS);
  EXPECT_EQ(frame.back().wParam, 2u);
}

TEST(AutoRestore, ClosingStopsTheLoop) {
  Fixture f;
  f.entries = 10;
  std::atomic<bool> closing{false};
  f.targets.stopping = [&closing] { return closing.load(); };
  f.targets.pause = [&](std::chrono::milliseconds) {
    // The flag goes up during the pause after the fourth write, so the run must ask stopping again
    // before the fifth; six of the ten entries stay unwritten.
    if (f.written.size() == 4) closing = true;
  };
  EXPECT_EQ(VkSetting::RunAutoRestore(f.card, f.targets), 1);
  EXPECT_EQ(f.written.size(), 4u);
  EXPECT_EQ(Numbers(f.alarm.Drain()), std::vector<uint32_t>{vkmsg::UM_AUTO_RESTORE_STARTED});
}

}  // namespace
