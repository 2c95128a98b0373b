#pragma once
// A test process's own data folder: XDG_DATA_HOME, XDG_CONFIG_HOME and
// XDG_RUNTIME_DIR point into a temporary folder, so the workspace and the log
// land there, never in the user's folders. Each test folder that runs against
// vorlign_core registers one in a file of its own. Header-only: vktestsupport
// does not link vorlign_core, whose log and workspace this reaches.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "TestSupport.h"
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
    const char* given = rootVariable_ ? std::getenv(rootVariable_) : nullptr;
    if (given)
      home_.emplace(IsolatedHome::Existing{given});
    else
      home_.emplace(prefix_);
    Prepare();
  }

  void TearDown() override {
    CLogFile::GetInstance()->Close();
    home_.reset();
  }

 protected:
  // Makes the folders the tests expect and starts the log: by default in the
  // workspace's log folder, made beforehand.
  virtual void Prepare() {
    const std::filesystem::path log = CVkWorkSpace::GetInstance()->GetLogPath();
    std::filesystem::create_directories(log);
    CLogFile::GetInstance()->SetLogFile(log, "VlgLog");
  }

  const std::filesystem::path& Root() const { return home_->Root(); }

 private:
  std::string prefix_;
  const char* rootVariable_;
  std::optional<IsolatedHome> home_;
};

}  // namespace vktest
