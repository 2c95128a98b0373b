// Every online-update test process gets its own data folder.
#include "VkTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_onlineUpdateEnvironment =
    ::testing::AddGlobalTestEnvironment(new vktest::VkTestEnvironment("vkonlineupdate"));

}  // namespace
