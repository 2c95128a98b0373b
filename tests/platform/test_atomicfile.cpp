// Files rewritten whole: the new content appears at once or not at all, the
// old file survives every failure, and temporaries of earlier runs go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "Unprivileged.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// ReadFile's result is dropped, so comparing the returned text with something not empty is the
// only check a caller gets that the file was there.
std::string Read(const fs::path& p) {
  std::string s;
  platform::ReadFile(p, s);
  return s;
}

// The stream is a temporary, so the file is flushed and closed when the statement ends; the next
// line can read it or change its mode. An existing file is cut to the new text, and a failure to
// open it is not reported.
void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p, std::ios::binary) << text; }

// Sorted because a directory_iterator gives entries in no set order. Callers compare the whole
// list, so a single forgotten temporary makes them fail. Folders are listed too, but not what is
// in them.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// Looks at the folder between the steps: during the writes the target still reads "old", and after
// Commit it holds both pieces joined while the temporary's name is gone.
TEST(AtomicFile, CommitReplacesTheTargetAndLeavesNoTemporary) {
  vktest::TempDir dir;
  const fs::path target = dir / "router.cfg";
  Touch(target, "old");
  platform::AtomicFile file;
  ASSERT_TRUE(file.Open(target));
  // A sibling of the target is on the same filesystem, which a rename needs in order to replace a
  // file in one step.
  EXPECT_EQ(file.TempPath().parent_path(), target.parent_path());
  EXPECT_TRUE(platform::AtomicFile::IsTempOf(file.TempPath(), target)) << file.TempPath();
  EXPECT_TRUE(file.Write("new "));
  EXPECT_TRUE(file.Write(std::string_view("content")));
  EXPECT_EQ(Read(target), "old") << "untouched until committed";
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(Read(target), "new content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"router.cfg"});
}

// Goes through a writer dropped without a commit, one discarded, and targets that cannot be
// opened. The folder listing is compared as well as the content, since a failure that kept the old
// file could still leave a temporary behind.
TEST(AtomicFile, EveryFailureKeepsTheOldFile) {
  vktest::TempDir dir;
  const fs::path target = dir / "router.cfg";
  Touch(target, "old");
  {
    // Given up (or destroyed) before the commit.
    platform::AtomicFile file;
    // Neither Commit nor Discard follows, so cleaning up is left to the destructor at the end of
    // this block.
    ASSERT_TRUE(file.Open(target));
    file.Write("half");
  }
  {
    platform::AtomicFile file;
    ASSERT_TRUE(file.Open(target));
    file.Write("half");
    file.Discard();
    EXPECT_FALSE(file.Commit()) << "nothing left to commit";
  }
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"router.cfg"});

  // The target is a folder that holds a file: refused before anything is
  // written.
  const fs::path folder = dir / "busy";
  // Gives "busy" an entry of its own, so that it is not an empty folder; the check after the
  // refusals looks for that entry.
  fs::create_directories(folder / "inside");
  platform::AtomicFile file;
  EXPECT_FALSE(file.Open(folder));
  // After a refused Open the same object must answer false to Write and Commit, so a caller that
  // checks only Commit still learns of the failure.
  EXPECT_FALSE(file.Write("x"));
  EXPECT_FALSE(file.Commit());
  EXPECT_FALSE(platform::WriteFileAtomic(folder, "x"));
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"busy", "router.cfg"}));

  // No folder to put the temporary in.
  EXPECT_FALSE(file.Open(dir / "missing" / "router.cfg"));
  // The parent folder is not created on the way; a caller has to make it first.
  EXPECT_FALSE(platform::WriteFileAtomic(dir / "missing" / "router.cfg", "x"));
}

// A name matches when it is the target's full name, then ".tmp-", then at least one character, all
// of them hex digits or dashes. So "1f2e-9a-0" and "7" go, while an empty tail, "XYZ" and "12.bak"
// stay, and "xrouter.cfg" is another target.
TEST(AtomicFile, OpeningRemovesStaleTemporariesOfItsOwnTargetOnly) {
  struct Case {
    const char* name;
    bool removed;
  } cases[] = {
      {"router.cfg.tmp-1f2e-9a-0", true}, {"router.cfg.tmp-7", true},
      {"router.cfg.tmp-", false},         {"router.cfg.tmp123456", false},
      {"router.cfg.tmp-12.bak", false},   {"router.cfg.tmp-XYZ", false},
      {"other.cfg.tmp-1f2e-9a-0", false}, {"router.cfg", false},
      {"xrouter.cfg.tmp-1", false},
  };
  vktest::TempDir dir;
  const fs::path target = dir / "router.cfg";
  for (const auto& k : cases) Touch(dir / k.name);
  fs::create_directories(dir / "router.cfg.tmp-99");  // a folder is never a temporary
  ASSERT_TRUE(platform::WriteFileAtomic(target, "new"));
  // The row for "router.cfg" itself counts as not removed: its content was replaced, but the name
  // is still there.
  for (const auto& k : cases) EXPECT_EQ(!fs::exists(dir / k.name), k.removed) << k.name;
  EXPECT_TRUE(fs::is_directory(dir / "router.cfg.tmp-99"));
  EXPECT_EQ(Read(target), "new");
}

// Here no target is given, so whatever precedes ".tmp-" is accepted as a file name as long as it
// is not empty: "Subnet.xml.tmp-7" goes and ".tmp-12" stays.
TEST(AtomicFile, AFolderSweepRemovesTheStaleTemporariesOfEveryFile) {
  struct Case {
    const char* name;
    bool removed;
  } cases[] = {
      {"WorkSpace.xml.tmp-1f2e-9a-0", true},
      {"Subnet.xml.tmp-7", true},
      {"Vorlign.ini.tmp-3-0-1", true},
      {"WorkSpace.xml", false},
      {"notes.tmp-XYZ", false},
      {".tmp-12", false},
      {"Subnet.xml.tmp-", false},
      {"Subnet.xml.tmp-12.bak", false},
  };
  vktest::TempDir dir;
  for (const auto& k : cases) Touch(dir / k.name, "");  // a kill leaves 0 bytes
  fs::create_directories(dir / "Devices.xml.tmp-99");   // a folder is never a temporary
  // Opened before the sweep so that its temporary exists while the sweep runs. That name has the
  // same form as a leftover's, so the sweep must tell the two apart by more than the name.
  platform::AtomicFile writing;
  ASSERT_TRUE(writing.Open(dir / "Devices.xml"));  // this process's own writer stays
  platform::AtomicFile::RemoveStaleTempsIn(dir.Path());
  for (const auto& k : cases) EXPECT_EQ(!fs::exists(dir / k.name), k.removed) << k.name;
  EXPECT_TRUE(fs::is_directory(dir / "Devices.xml.tmp-99"));
  EXPECT_TRUE(fs::exists(writing.TempPath()));
  platform::AtomicFile::RemoveStaleTempsIn(dir / "missing");  // no folder: nothing happens
}

// The second Open looks for leftovers of the same target and must spare the first writer's
// temporary. The names must differ, or both writers would fill one file. Each Commit replaces the
// target whole, so the later one decides the content.
TEST(AtomicFile, AWriterInProgressIsNotStale) {
  vktest::TempDir dir;
  const fs::path target = dir / "Devices.xml";
  platform::AtomicFile first, second;
  ASSERT_TRUE(first.Open(target));
  ASSERT_TRUE(second.Open(target));
  EXPECT_NE(first.TempPath(), second.TempPath());
  EXPECT_TRUE(fs::exists(first.TempPath()));
  first.Write("first");
  second.Write("second");
  EXPECT_TRUE(first.Commit());
  EXPECT_TRUE(second.Commit());
  EXPECT_EQ(Read(target), "second");
}

// The folder counts as well as the name: the same file name under "/e" is no temporary of a target
// in "/d". In "1g" the g is no hex digit, while "ff" is a valid tail.
TEST(AtomicFile, TemporaryNamesOfATarget) {
  struct Case {
    const char* candidate;
    const char* target;
    bool temp;
  } cases[] = {
      {"/d/a.xml.tmp-1-2-3", "/d/a.xml", true}, {"/e/a.xml.tmp-1-2-3", "/d/a.xml", false},
      {"/d/a.xml.tmp-", "/d/a.xml", false},     {"/d/a.xml.tmp-1g", "/d/a.xml", false},
      {"/d/b.xml.tmp-1", "/d/a.xml", false},    {"a.xml.tmp-ff", "a.xml", true},
  };
  for (const auto& k : cases)
    EXPECT_EQ(platform::AtomicFile::IsTempOf(k.candidate, k.target), k.temp) << k.candidate << " of " << k.target;
}

namespace {

// As a user who is not root: a read-only target is refused and kept, a
// writable one is replaced with its own mode. 0 when all held, else the step.
int ReadOnlyTargetSteps(const fs::path& dir) {
  // The folder itself is writable, so a rename over the read-only file would succeed; the refusal
  // has to come from looking at the target's own mode.
  const fs::path locked = dir / "Devices.xml";
  Touch(locked, "old");
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (platform::WriteFileAtomic(locked, "new")) return 1;
  if (Read(locked) != "old") return 2;
  if ((fs::status(locked).permissions() & fs::perms::all) !=
      (fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read))
    return 3;
  if (Names(dir) != std::vector<std::string>{"Devices.xml"}) return 4;

  const fs::path kept = dir / "WorkSpace.xml";
  Touch(kept, "old");
  // Mode 0640 differs from the 0644 that a new file gets under the common umask 022, so finding it
  // again afterwards shows that it was carried over from the old file.
  fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  if (!platform::WriteFileAtomic(kept, "new")) return 5;
  if (Read(kept) != "new") return 6;
  if ((fs::status(kept).permissions() & fs::perms::all) !=
      (fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read))
    return 7;
  if (Names(dir) != (std::vector<std::string>{"Devices.xml", "WorkSpace.xml"})) return 8;
  return 0;
}

}  // namespace

// Root passes the permission checks that this test is about, so the steps run as another user.
// Where that cannot be arranged the test is skipped, not failed.
TEST(AtomicFile, AReadOnlyTargetIsKeptAndAReplacedOneKeepsItsMode) {
  vktest::TempDir root;
  const fs::path dir = root / "folder";
  fs::create_directories(dir);
  // Open to the unprivileged child that runs the steps when we are root.
  fs::permissions(root.Path(), fs::perms::all);
  // The child must pass through the outer folder and create files in this one, so both are opened
  // up.
  fs::permissions(dir, fs::perms::all);
  std::string why;
  // The step's number is what comes back from the child; expectations recorded in a child process
  // would not reach this one. An empty result means that the steps did not run, and why holds the
  // reason.
  const std::optional<int> failed = vktest::RunUnprivileged([&] { return ReadOnlyTargetSteps(dir); }, why);
  if (!failed) GTEST_SKIP() << "file modes cannot be checked: " << why;
  EXPECT_EQ(*failed, 0) << "the step that failed (see ReadOnlyTargetSteps)";
}

TEST(AtomicFile, ANewFileIsCreatedWithTheUsualMode) {
  vktest::TempDir dir;
  // The umask belongs to the whole process, so it is fixed for this one write and put back at
  // once. A mode of 0666 less 022 gives the expected 0644; a temporary left at mkstemp's 0600
  // would fail here.
  const mode_t old = ::umask(022);
  EXPECT_TRUE(platform::WriteFileAtomic(dir / "new.xml", "x"));
  ::umask(old);
  EXPECT_EQ(fs::status(dir / "new.xml").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}
