/*
 * Checks that a named lock has one holder at a time, and where the file behind it lies.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"
#include "platform/InstanceLock.h"

namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  vktest::IsolatedHome home;
  platform::InstanceLock first;
  platform::InstanceLock second;
  ASSERT_TRUE(first.Acquire("KOVA-VORLIGN-SINGLEINSTANCE"));
  // XDG_RUNTIME_DIR must be set by now, since getenv otherwise gives null and no path can be built
  // from that.
  EXPECT_EQ(platform::InstanceLock::LockFile("KOVA-VORLIGN-SINGLEINSTANCE"),
            std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / "KOVA-VORLIGN-SINGLEINSTANCE");
  // Both objects live in one process, so the lock must belong to the holder, not to the process.
  EXPECT_FALSE(second.Acquire("KOVA-VORLIGN-SINGLEINSTANCE"));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_TRUE(second.Acquire("OTHER-GUARD"));  // another name is another guard
  second.Release();
  first.Release();
  EXPECT_TRUE(second.Acquire("KOVA-VORLIGN-SINGLEINSTANCE"));
}

// Without a folder per user, the user id in the name keeps two users' locks apart.
TEST(InstanceLock, WithoutRuntimeFolderTheNameCarriesTheUser) {
  vktest::ScopedEnv run("XDG_RUNTIME_DIR", std::nullopt);
  std::filesystem::path file = platform::InstanceLock::LockFile("KOVA-VORLIGN-SINGLEINSTANCE");
  EXPECT_EQ(file.filename().string(), "KOVA-VORLIGN-SINGLEINSTANCE-" + std::to_string(::getuid()));
}

}  // namespace
