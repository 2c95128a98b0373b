// Every registry test process gets its own data folder: the workspace and
// the log land in a temporary folder, never in the user's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

namespace fs = std::filesystem;

// Points the process's XDG data, config and runtime folders at a fresh temporary folder before any
// test runs, then opens the log under the workspace's log path. googletest calls SetUp before the
// first test and TearDown after the last; TearDown closes the log before it deletes the tree that
// SetUp recorded in root_.
class RegistryEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "vkregistry-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root_ = tmpl;
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "run");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);

    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    fs::create_directories(ws->GetLogPath());
    CLogFile::GetInstance()->SetLogFile(ws->GetLogPath(), "VlgLog");
  }
  void TearDown() override {
    CLogFile::GetInstance()->Close();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  fs::path root_;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new RegistryEnvironment);

}  // namespace
