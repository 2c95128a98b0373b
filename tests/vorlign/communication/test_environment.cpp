// Every communication test process gets its own data folder, so the log and
// the workspace land in a temporary folder, never in the user's.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "CommTestSupport.h"
#include "TestSupport.h"
#include "VkTestEnvironment.h"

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

class CommunicationEnvironment : public vktest::VkTestEnvironment {
 public:
  CommunicationEnvironment() : VkTestEnvironment("vkcomm") {}

 protected:
  // The log in a folder of its own, which LogText reads whole.
  void Prepare() override {
    std::filesystem::create_directories(Root() / "log");
    CLogFile::GetInstance()->SetLogFile(Root() / "log", "VlgLog");
  }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new CommunicationEnvironment);

}  // namespace
