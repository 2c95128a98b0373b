// Every communication test process gets its own data folder, so the log and
// the workspace land in a temporary folder, never in the user's.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "CommTestSupport.h"
#include "TestSupport.h"
#include "VkTestEnvironment.h"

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
