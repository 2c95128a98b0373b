// Every maintenance test process gets its own data folder, so the log that
// failure lines go to lands in a temporary folder.
#include "VkTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_maintenanceEnvironment =
    ::testing::AddGlobalTestEnvironment(new vktest::VkTestEnvironment("vkmaint"));

}  // namespace
