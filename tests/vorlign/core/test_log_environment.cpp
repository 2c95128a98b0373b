// Every core test process gets its own data folder: the workspace, the log
// and the crash files land in a temporary folder, never in the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

namespace fs = std::filesystem;

class CoreEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // Made here, not at start-up, so listing the tests leaves nothing behind.
    // A crash child re-executed by a test brings its own folder.
    if (const char* given = std::getenv("VK_TEST_ROOT")) {
      root_ = given;
      owned_ = false;
    } else {
      std::string tmpl = (fs::temp_directory_path() / "vkcore-XXXXXX").string();
      if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
      root_ = tmpl;
      owned_ = true;
    }
    // The data and workspace folders exist, as after installation.
    fs::create_directories(root_ / "data" / "Kova" / "Vorlign" / "WorkSpace");
    fs::create_directories(root_ / "config");
    fs::create_directories(root_ / "run");
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    CLogFile::GetInstance()->SetLogFile(CVkWorkSpace::GetInstance()->GetLogPath(), "VlgLog");
  }
  void TearDown() override {
    CLogFile::GetInstance()->Close();
    if (owned_) {
      std::error_code ec;
      fs::remove_all(root_, ec);
    }
  }

 private:
  fs::path root_;
  bool owned_ = true;
};

[[maybe_unused]] ::testing::Environment* const g_coreEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
