// Files rewritten whole: the new content appears at once or not at all, the
// old file survives every failure, and temporaries of earlier runs go.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/AtomicFile.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
  std::string s;
  platform::ReadFile(p, s);
  return s;
}

void Touch(const fs::path& p, const std::string& text = "x") { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(AtomicFile, CommitReplacesTheTargetAndLeavesNoTemporary) {
  vktest::TempDir dir;
  const fs::path target = dir / "router.cfg";
  Touch(target, "old");
  platform::AtomicFile file;
  ASSERT_TRUE(file.Open(target));
  EXPECT_EQ(file.TempPath().parent_path(), target.parent_path());
  EXPECT_TRUE(platform::AtomicFile::IsTempOf(file.TempPath(), target)) << file.TempPath();
  EXPECT_TRUE(file.Write("new "));
  EXPECT_TRUE(file.Write(std::string_view("content")));
  EXPECT_EQ(Read(target), "old") << "untouched until committed";
  EXPECT_TRUE(file.Commit());
  EXPECT_EQ(Read(target), "new content");
  EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"router.cfg"});
}

TEST(AtomicFile, EveryFailureKeepsTheOldFile) {
  vktest::TempDir dir;
  const fs::path target = dir / "router.cfg";
  Touch(target, "old");
  {
    // Given up (or destroyed) before the commit.
    platform::AtomicFile file;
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

  // The rename fails: the target is a folder that holds a file.
  const fs::path folder = dir / "busy";
  fs::create_directories(folder / "inside");
  platform::AtomicFile file;
  ASSERT_TRUE(file.Open(folder));
  file.Write("x");
  EXPECT_FALSE(file.Commit());
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"busy", "router.cfg"}));

  // No folder to put the temporary in.
  EXPECT_FALSE(file.Open(dir / "missing" / "router.cfg"));
  EXPECT_FALSE(platform::WriteFileAtomic(dir / "missing" / "router.cfg", "x"));
}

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
  for (const auto& k : cases) EXPECT_EQ(!fs::exists(dir / k.name), k.removed) << k.name;
  EXPECT_TRUE(fs::is_directory(dir / "router.cfg.tmp-99"));
  EXPECT_EQ(Read(target), "new");
}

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
