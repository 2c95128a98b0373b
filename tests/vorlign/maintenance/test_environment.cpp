// Every maintenance test process gets its own data folder: the workspace, the
// template folder and the log land in a temporary folder.
#include "VkTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new vktest::VkTestEnvironment("vkmaintenance"));

}  // namespace
