/*
 * Checks how folders are derived from environment variables and from the running executable, and
 * that files are written and read back whole. The variables are replaced through scoped objects,
 * so the order of the declarations in a block matters: each must stand before the call that reads
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "platform/Paths.h"

namespace fs = std::filesystem;

TEST(Paths, DataFolderFollowsTheEnvironment) {
  {
    vktest::ScopedEnv data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(platform::DataFolder(), fs::path("/srv/data/Kova/Vorlign"));
  }
  {
    vktest::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    vktest::ScopedEnv home("HOME", "/home/op");
    EXPECT_EQ(platform::DataFolder(), fs::path("/home/op/.local/share/Kova/Vorlign"));
    vktest::ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(platform::ConfigHome(), fs::path("/home/op/.config"));
  }
  {
    // An empty variable counts as unset. With HOME missing too there is nothing to build on, and
    // the result is an empty path that callers must check for.
    vktest::ScopedEnv data("XDG_DATA_HOME", "");
    vktest::ScopedEnv home("HOME", std::nullopt);
    EXPECT_TRUE(platform::DataFolder().empty());
  }
  vktest::ScopedEnv run("XDG_RUNTIME_DIR", "/run/user/1000");
  EXPECT_EQ(platform::RuntimeFolder(), fs::path("/run/user/1000"));
}

TEST(Paths, SavedConfigsIsInTheDataFolderElseBesideTheProgram) {
  {
    vktest::ScopedEnv data("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(platform::SavedConfigsFolder(), fs::path("/srv/data/Kova/Vorlign/SavedConfigs"));
  }
  vktest::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
  vktest::ScopedEnv home("HOME", std::nullopt);
  EXPECT_EQ(platform::SavedConfigsFolder(), platform::ProgramFolder() / "SavedConfigs");
}

TEST(Paths, ProgramFolderIsTheExecutablesFolder) {
  EXPECT_EQ(platform::ProgramFolder(), fs::read_symlink("/proc/self/exe").parent_path());
  // Ties this test to the name of its own executable; renaming that breaks it.
  EXPECT_EQ(platform::ProgramFileName(), "test_platform");
}

TEST(Paths, WriteFileAtomicReplacesWholeAndLeavesNothingElse) {
  vktest::TempDir dir;
  fs::path file = dir / "Devices.xml";
  ASSERT_TRUE(platform::WriteFileAtomic(file, "first version"));
  // The explicit length keeps the NUL and what follows it. The 12 bytes are one fewer than "first
  // version" has, so a tail left from the old content would show.
  ASSERT_TRUE(platform::WriteFileAtomic(file, std::string("second\0bytes", 12)));
  std::string back;
  ASSERT_TRUE(platform::ReadFile(file, back));
  EXPECT_EQ(back, std::string("second\0bytes", 12));
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1);
  // Empty content is a valid write and leaves a file of 0 bytes.
  EXPECT_TRUE(platform::WriteFileAtomic(file, ""));
  EXPECT_EQ(fs::file_size(file), 0u);
}

TEST(Paths, FailedWritesLeaveNoFile) {
  vktest::TempDir dir;
  EXPECT_FALSE(platform::WriteFileAtomic(dir / "missing" / "x.xml", "data"));
  std::string out = "unchanged";
  EXPECT_FALSE(platform::ReadFile(dir / "absent", out));
  // The failed write must not have created the parent folder either.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}
