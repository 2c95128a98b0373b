// Every device test process gets its own data folder: the workspace, the log
// and the download records land in a temporary folder, never in the user's.
#include <filesystem>

#include "VkTestEnvironment.h"

namespace {

class DevicesEnvironment : public vktest::VkTestEnvironment {
 public:
  DevicesEnvironment() : VkTestEnvironment("vkdevices") {}

 protected:
  void Prepare() override {
    std::filesystem::create_directories(CVkWorkSpace::GetInstance()->GetDownloadRecordFile().parent_path());
    VkTestEnvironment::Prepare();
  }
};

[[maybe_unused]] ::testing::Environment* const g_devicesEnvironment =
    ::testing::AddGlobalTestEnvironment(new DevicesEnvironment);

}  // namespace
