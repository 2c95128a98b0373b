// The restore selections' files: settings XML of frames and boxes, and
// whole-system files whose index is written here field by field.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ContainerTestSupport.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "vorlign/maintenance/RestoreSelection.h"
#include "vorlign/maintenance/SettingOperation.h"

using namespace VkSetting;

namespace restorefilestest {

// Two frames, the first named twice, with cards of two types.
const char* const kFramesFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Setting SaveType=\"SaveSomeFrames\">\n"
    "<Frame ID=\"{F-1}\">\n"
    "<Board BDXType=\"SDI-IN_1.0\" SlotNum=\"3\"><Para ParaName=\"GAIN\" Value=\"12\"/></Board>\n"
    "<Board BDXType=\"SDI-OUT_1.0\" SlotNum=\"5\"><Para ParaName=\"LEVEL\" Value=\"4\"/></Board>\n"
    "</Frame>\n"
    "<Frame ID=\"{F-2}\">\n"
    "<Board BDXType=\"SDI-IN_1.0\" SlotNum=\"7\"><Para ParaName=\"GAIN\" Value=\"9\"/></Board>\n"
    "</Frame>\n"
    "<Frame ID=\"{F-1}\">\n"
    "<Board BDXType=\"SDI-IN_1.0\" SlotNum=\"9\"><Para ParaName=\"GAIN\" Value=\"1\"/></Board>\n"
    "</Frame>\n"
    "</Setting>\n";

// One box, saved under the type that goes with code 6 in BoxFileCountsOnlyItsOwnSaveType.
const char* const kBoxesFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Setting SaveType=\"SaveSomeDorrines\">\n"
    "<Dorrin DorrinType=\"D\" DorrinSerialNum=\"S-1\" DorrinModel=\"M\"><Para ParaName=\"A\" Value=\"1\"/></Dorrin>\n"
    "</Setting>\n";

// One frame and one box, which give the counts 1 and 1 of the full file in WholeSystemFiles.
const char* const kSystemXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Setting SaveType=\"SaveSystem\">\n"
    "<Frame ID=\"{F-1}\">\n"
    "<Board BDXType=\"SDI-IN_1.0\" SlotNum=\"3\"><Para ParaName=\"GAIN\" Value=\"12\"/></Board>\n"
    "</Frame>\n"
    "<Dorrin DorrinType=\"D\" DorrinSerialNum=\"S-1\" DorrinModel=\"M\"><Para ParaName=\"A\" Value=\"1\"/></Dorrin>\n"
    "</Setting>\n";

// A container: the zlib blobs one after another, then the index (count, 1,024
// names of 64 bytes, 1,024 stored sizes, 1,024 uncompressed sizes, all
// little-endian).
std::string Vws(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string blobs;
  std::string index(vktest::kContainerTrailer, '\0');
  vktest::PutLe32(index, 0, static_cast<uint32_t>(entries.size()));
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string blob = vktest::Deflate(entries[i].second);
    blobs += blob;
    // Copied without a terminator: the index is filled with zeros beforehand, so a name shorter
    // than 64 bytes ends in one anyway.
    std::memcpy(&index[4 + 64 * i], entries[i].first.data(), entries[i].first.size());
    // The count takes 4 bytes and the names 1,024 * 64 = 65,536, so the stored sizes start at
    // 0x10004. Their 4,096 bytes put the uncompressed sizes at 0x11004. No blob position is
    // written; it follows from the stored sizes before it.
    vktest::PutLe32(index, 0x10004 + 4 * i, static_cast<uint32_t>(blob.size()));
    vktest::PutLe32(index, 0x11004 + 4 * i, static_cast<uint32_t>(entries[i].second.size()));
  }
  return blobs + index;
}

// Flattens the result into pairs of frame ID and slot number, in order, so that one comparison
// covers both grouping and sequence.
std::vector<std::pair<std::string, int>> Boards(const CVkFrameSettingVector& frames) {
  std::vector<std::pair<std::string, int>> out;
  for (int f = 0; f < frames.GetFrameSettingCount(); ++f)
    for (int b = 0; b < frames.GetFrameSetting(f)->GetBoardSettingCount(); ++b)
      out.emplace_back(frames.GetFrameSetting(f)->GetID(), frames.GetFrameSetting(f)->GetBoardSetting(b)->SlotNum);
  return out;
}

// Opens a whole-system file as a user who is not root: the frames read, -1
// when it was refused; nullopt when no such user can be had.
std::optional<int> FramesReadUnprivileged(const std::string& path, std::string& why) {
  // The tests that use this depend on file permissions, which do not hold root back.
  const auto result = vktest::RunUnprivileged(
      [&] {
        std::string p = path;
        CVkFrameSettingVector frames;
        CVkBfsSettingVector boxes;
        int saveType = -1;
        std::vector<std::string> names;
        // The callback has a single int for both outcomes. 100 stands for a refusal and cannot be
        // mistaken for a count here, as the files used hold at most one frame.
        if (!OpenSystemRestoreFile(p, frames, boxes, saveType, names)) return 100;
        return frames.GetFrameSettingCount();
      },
      why);
  if (!result) return std::nullopt;
  return *result == 100 ? -1 : *result;
}

class RestoreFiles : public ::testing::Test {
 protected:
  vktest::IsolatedHome home;
  vktest::TempDir dir;
  // Answers file dialogs from a queue and records each one. A dialog that finds the queue empty
  // counts as cancelled.
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices scope{ui};

  // Writing the same name again replaces the earlier file, which WholeSystemFiles relies on.
  std::string Write(const std::string& name, const std::string& bytes) {
    vktest::WriteAll(dir / name, bytes);
    return (dir / name).string();
  }
};

}  // namespace restorefilestest

using namespace restorefilestest;

TEST_F(RestoreFiles, BoardFileKeepsTheTypeAndMergesFramesOfOneId) {
  const std::string path = Write("frames.xml", kFramesFile);
  struct Case {
    std::string type;
    int count;
    std::vector<std::pair<std::string, int>> boards;
  };
  // Slot 9 stands in the file after frame {F-2}, but it is listed with slot 3 because the second
  // {F-1} element is merged into the first.
  const std::vector<Case> cases = {
      {"SDI-IN_1.0", 3, {{"{F-1}", 3}, {"{F-1}", 9}, {"{F-2}", 7}}},
      {"SDI-OUT_1.0", 1, {{"{F-1}", 5}}},
      {"OTHER", 0, {}},  // another type: read, nothing matched
  };
  for (const auto& c : cases) {
    // A fresh copy for each call, since the open functions take the path by reference and may fill
    // it in.
    std::string p = path;
    CVkFrameSettingVector out;
    int count = 0;
    EXPECT_TRUE(OpenBoardRestoreFile(c.type, p, out, count)) << c.type;
    EXPECT_EQ(count, c.count) << c.type;
    EXPECT_EQ(Boards(out), c.boards) << c.type;
  }
  // With a path given, the user is not asked.
  EXPECT_TRUE(ui.FileDialogs().empty());
}

TEST_F(RestoreFiles, AnEmptyPathAsksInTheSavedConfigsFolder) {
  const std::string path = Write("frames.xml", kFramesFile);
  std::string p;
  CVkFrameSettingVector out;
  int count = 0;
  // The cancelled dialog leaves the path empty, so the next call asks again.
  EXPECT_FALSE(OpenBoardRestoreFile("SDI-IN_1.0", p, out, count));  // cancelled
  ui.QueueFile(path);
  int saveType = -1;
  EXPECT_TRUE(OpenFrameRestoreFile(p, out, saveType));
  EXPECT_EQ(p, path);
  // 4 is the code for the file's SaveType, SaveSomeFrames.
  EXPECT_EQ(saveType, 4);
  // The cancelled dialog is recorded too, and both must start in the same folder with the same
  // filter.
  ASSERT_EQ(ui.FileDialogs().size(), 2u);
  for (const auto& d : ui.FileDialogs()) {
    EXPECT_EQ(d.initialPath, SavedConfigsFolder());
    EXPECT_EQ(d.filter, "XML Files(*.xml)|*.xml|All Files(*.*)|*.*||");
  }
}

TEST_F(RestoreFiles, UnreadableSettingsFilesFail) {
  const std::string bad = Write("bad.xml", "<Setting><Frame");
  std::string p = bad;
  CVkFrameSettingVector out;
  // An old entry in the output shows what each function does to it on failure: the board version
  // leaves it alone, the frame version clears it.
  out.AddFrameSetting(std::make_unique<CVkFrameSetting>("{OLD}"));
  int count = 0;
  EXPECT_FALSE(OpenBoardRestoreFile("SDI-IN_1.0", p, out, count));
  EXPECT_EQ(out.GetFrameSettingCount(), 1);  // untouched
  int saveType = -1;
  EXPECT_FALSE(OpenFrameRestoreFile(p, out, saveType));
  EXPECT_EQ(out.GetFrameSettingCount(), 0);  // emptied
  std::string missing = (dir / "missing.xml").string();
  EXPECT_FALSE(OpenFrameRestoreFile(missing, out, saveType));
}

TEST_F(RestoreFiles, BoxFileCountsOnlyItsOwnSaveType) {
  const std::string path = Write("boxes.xml", kBoxesFile);
  // The file's save type belongs to 6. With 8 the call still succeeds, but the box is neither
  // counted nor kept.
  for (const auto& [code, count] : std::vector<std::pair<int, int>>{{6, 1}, {8, 0}}) {
    std::string p = path;
    CVkBfsSettingVector out;
    int n = 0;
    EXPECT_TRUE(OpenBremtRestoreFile(p, out, n, code));
    EXPECT_EQ(n, count) << code;
    EXPECT_EQ(out.GetDorrinSettingCount(), count) << code;
  }
}

TEST_F(RestoreFiles, WholeSystemFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
    int frames;
    int boxes;
    std::vector<std::string> entries;
  };
  // Two controller names that differ only in case stay separate entries. The frames and boxes come
  // from the entry named @#$.
  const std::string full = Vws({{"SC-1", "cfg one"}, {"@#$", kSystemXml}, {"sc-1", "cfg two"}});
  // The damaged blob keeps its length, so the index still fits: the four bytes replaced lie just
  // behind the 2-byte zlib header. A file without a settings entry is read as long as it has some
  // entry, while one with no entry at all is refused.
  const std::vector<Case> cases = {
      {"full", full, true, 1, 1, {"SC-1", "@#$", "sc-1"}},
      {"controllers only", Vws({{"SC-1", "cfg"}}), true, 0, 0, {"SC-1"}},
      {"no entry", Vws({}), false, 0, 0, {}},
      {"shorter than its index", full.substr(full.size() - 100), false, 0, 0, {}},
      {"damaged blob", Vws({{"@#$", kSystemXml}}).replace(2, 4, "XXXX"), false, 0, 0, {}},
      {"not settings", Vws({{"@#$", "<Other/>"}}), false, 0, 0, {}},
  };
  for (const auto& c : cases) {
    std::string path = Write("system.vws", c.bytes);
    CVkFrameSettingVector frames;
    CVkBfsSettingVector boxes;
    int saveType = -1;
    std::vector<std::string> names;
    EXPECT_EQ(OpenSystemRestoreFile(path, frames, boxes, saveType, names), c.read) << c.name;
    EXPECT_EQ(frames.GetFrameSettingCount(), c.frames) << c.name;
    EXPECT_EQ(boxes.GetDorrinSettingCount(), c.boxes) << c.name;
    // A refused file must leave the list of names empty.
    EXPECT_EQ(names, c.entries) << c.name;
    // Only a file with a settings entry says how it was saved.
    if (c.frames > 0) {
      EXPECT_EQ(saveType, 0) << c.name;
    }
  }
  // Nothing is written beside the user's file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(RestoreFiles, AWriteProtectedWholeSystemFileIsRefused) {
  ::chmod(dir.Path().c_str(), 0755);
  // Mode 0755 on the folder lets the other user in, and 0444 still lets that user read the file. A
  // refusal therefore comes from the missing write permission alone.
  const std::string path = Write("locked.vws", Vws({{"SC-1", "cfg"}}));
  ::chmod(path.c_str(), 0444);
  std::string why;
  const auto frames = FramesReadUnprivileged(path, why);
  if (!frames) GTEST_SKIP() << why;
  EXPECT_EQ(*frames, -1);  // refused
}

TEST_F(RestoreFiles, AFolderWhereNothingCanBeCreatedStillOpens) {
  const std::string path = Write("system.vws", Vws({{"@#$", kSystemXml}}));
  ::chmod(dir.Path().c_str(), 0555);
  ::chmod(path.c_str(), 0666);
  // The reverse of the test above: the file may be written, but its folder takes no new files, so
  // opening must not depend on creating one there.
  std::string why;
  const auto frames = FramesReadUnprivileged(path, why);
  ::chmod(dir.Path().c_str(), 0755);
  // The folder is writable again before this possible skip, so that the fixture can still remove
  // it.
  if (!frames) GTEST_SKIP() << why;
  EXPECT_EQ(*frames, 1);
}

TEST(SettingProgress, UpperBoundByModeAndCode) {
  struct Case {
    int mode, code, controllers, routers, counter, upper;
  };
  // Each controller adds 100 to the counter, and a whole-system save 20 more: 100 + 30 + 20 = 150.
  // Restoring audio routers counts 3 * 100 and leaves out the counter of 99. The automatic save
  // takes the counter alone, whatever controllers and routers there are.
  const std::vector<Case> cases = {
      {kSettingModeSave, 10, 2, 0, 0, 200},       // two controllers
      {kSettingModeSave, 0, 1, 0, 30, 150},       // whole system: + 20
      {kSettingModeRestore, 0, 1, 0, 30, 130},    // whole-system restore: no 20
      {kSettingModeSave, 4, 0, 0, 70000, 70000},  // no 16-bit cut
      {kSettingModeRestore, 13, 0, 3, 99, 300},   // audio routers
      {kSettingModeAutoSave, 1, 5, 5, 12, 12},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SettingOperation::ProgressUpperBound(c.mode, c.code, c.controllers, c.routers, c.counter), c.upper)
        << c.mode << "/" << c.code;
}
