#pragma once
// A test process's own data folder: XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR point into a temporary folder, so the workspace and the log
// land there, never in the user's folders. Each test folder that runs against
// vorlign_core registers one in a file of its own. Header-only: vktestsupport
// does not link vorlign_core, whose log and workspace this reaches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

namespace vktest {

class VkTestEnvironment : public ::testing::Environment {
 public:
  // prefix names the temporary folder. rootVariable, when given, names a
  // variable that may hand over the folder instead (a re-executed child uses
  // its parent's); such a folder is left in place.
  explicit VkTestEnvironment(std::string prefix, const char* rootVariable = nullptr)
      : prefix_(std::move(prefix)), rootVariable_(rootVariable) {}

  void SetUp() override {
    // Made here, not at start-up, so listing the tests leaves nothing behind.
    namespace fs = std::filesystem;
    const char* given = rootVariable_ ? std::getenv(rootVariable_) : nullptr;
    if (given) {
      root_ = given;
      owned_ = false;
    } else {
      std::string tmpl = (fs::temp_directory_path() / (prefix_ + "-XXXXXX")).string();
      if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
      root_ = tmpl;
      owned_ = true;
    }
    for (const char* sub : {"data", "config", "run"}) fs::create_directories(root_ / sub);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
    Prepare();
  }

  void TearDown() override {
    CLogFile::GetInstance()->Close();
    if (owned_) {
      std::error_code ec;
      std::filesystem::remove_all(root_, ec);
    }
  }

 protected:
  // Makes the folders the tests expect and starts the log: by default in the
  // workspace's log folder, made beforehand.
  virtual void Prepare() {
    const std::filesystem::path log = CVkWorkSpace::GetInstance()->GetLogPath();
    std::filesystem::create_directories(log);
    CLogFile::GetInstance()->SetLogFile(log, "VlgLog");
  }

  const std::filesystem::path& Root() const { return root_; }

 private:
  std::string prefix_;
  const char* rootVariable_;
  std::filesystem::path root_;
  bool owned_ = true;
};

}  // namespace vktest
