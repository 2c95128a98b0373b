// Every alarms test process gets its own data folder: the workspace and the
// log land in a temporary folder, never in the user's.
#include "VkTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_alarmsEnvironment =
    ::testing::AddGlobalTestEnvironment(new vktest::VkTestEnvironment("vkalarms"));

}  // namespace
