// Every description test process gets its own data folder, so the log that
// failure reports write lands in a temporary folder.
#include "VkTestEnvironment.h"

namespace {

[[maybe_unused]] ::testing::Environment* const g_bdxEnvironment =
    ::testing::AddGlobalTestEnvironment(new vktest::VkTestEnvironment("vkbdx"));

}  // namespace
