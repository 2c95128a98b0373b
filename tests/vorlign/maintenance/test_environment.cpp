// Every maintenance test process gets its own data folder: the workspace,
// the log and the download records land in a temporary folder.
#include <filesystem>

#include "VkTestEnvironment.h"

namespace {

class MaintenanceEnvironment : public vktest::VkTestEnvironment {
 public:
  MaintenanceEnvironment() : VkTestEnvironment("vkmaintenance") {}

 protected:
  void Prepare() override {
    std::filesystem::create_directories(CVkWorkSpace::GetInstance()->GetDownloadRecordFile().parent_path());
    VkTestEnvironment::Prepare();
  }
};

[[maybe_unused]] ::testing::Environment* const g_maintenanceEnvironment =
    ::testing::AddGlobalTestEnvironment(new MaintenanceEnvironment);

}  // namespace
