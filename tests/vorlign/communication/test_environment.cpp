// Every communication test process gets its own data folder, so the log and
// the workspace land in a temporary folder, never in the user's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <filesystem>

#include "CommTestSupport.h"
#include "TestSupport.h"
#include "vorlign/core/VkWorkSpace.h"

namespace vktest {

std::string LogText() {
  // Every file of the log, oldest first: a line may sit before a roll-over.
  auto current = CLogFile::GetInstance()->CurrentFile();
  if (current.empty()) return std::string();
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(current.parent_path()))
    if (entry.path().filename().string().rfind("VlgLog", 0) == 0) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::string text;
  for (const auto& f : files) text += ReadAll(f);
  return text;
}

}  // namespace vktest

namespace {

namespace fs = std::filesystem;

class CommunicationEnvironment : public ::testing::Environment {
 public:
  CommunicationEnvironment() {
    std::string tmpl = (fs::temp_directory_path() / "vkcomm-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root_ = tmpl;
    for (const char* sub : {"data", "config", "run"}) fs::create_directories(root_ / sub);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
  }
  void SetUp() override {
    fs::create_directories(root_ / "log");
    CLogFile::GetInstance()->SetLogFile(root_ / "log", "VlgLog");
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
    ::testing::AddGlobalTestEnvironment(new CommunicationEnvironment);

}  // namespace
