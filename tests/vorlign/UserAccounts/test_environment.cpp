// Every user-accounts test process gets its own data and settings folders,
// and reads its local times in UTC.
#include <cstdlib>
#include <ctime>

#include "VkTestEnvironment.h"

namespace {

class AccountsEnvironment : public vktest::VkTestEnvironment {
 public:
  AccountsEnvironment() : vktest::VkTestEnvironment("vkaccounts") {}
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    vktest::VkTestEnvironment::SetUp();
  }
};

[[maybe_unused]] ::testing::Environment* const g_accountsEnvironment =
    ::testing::AddGlobalTestEnvironment(new AccountsEnvironment);

}  // namespace
