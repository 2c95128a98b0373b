// Every core test process gets its own data folder: the workspace, the log
// and the crash files land in a temporary folder, never in the user's.
#include <filesystem>

#include "VkTestEnvironment.h"

namespace {

class CoreEnvironment : public vktest::VkTestEnvironment {
 public:
  // A crash child re-executed by a test brings its own folder.
  CoreEnvironment() : VkTestEnvironment("vkcore", "VK_TEST_ROOT") {}

 protected:
  void Prepare() override {
    // The data and workspace folders exist, as after installation.
    std::filesystem::create_directories(Root() / "data" / "Kova" / "Vorlign" / "WorkSpace");
    VkTestEnvironment::Prepare();
  }
};

[[maybe_unused]] ::testing::Environment* const g_coreEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace
