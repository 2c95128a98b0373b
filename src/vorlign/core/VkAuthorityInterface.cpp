/*
 * Holds one process-wide authority pointer that is read without a lock, and fills it from the
 * installed factory the first time it is needed.
 */
#include "vorlign/core/VkAuthorityInterface.h"

#include <atomic>
#include <mutex>

namespace {
std::atomic<IVkAuthority*> g_authority{nullptr};
std::mutex g_factoryLock;
std::function<IVkAuthority*()> g_factory;
}  // namespace

IVkAuthority* VkAuthority() {
  if (IVkAuthority* a = g_authority.load()) return a;
  std::function<IVkAuthority*()> factory;
  {
    std::lock_guard<std::mutex> guard(g_factoryLock);
    // Copied so that the factory runs outside the lock; one that calls SetVkAuthorityFactory would
    // otherwise deadlock.
    factory = g_factory;
  }
  if (!factory) return nullptr;
  IVkAuthority* built = factory();
  IVkAuthority* expected = nullptr;
  // Succeeds only while the pointer is still null, so an authority registered in the meantime
  // wins.
  g_authority.compare_exchange_strong(expected, built);
  return g_authority.load();
}

bool VkCommandAllowed() {
  IVkAuthority* authority = VkAuthority();
  return authority == nullptr || authority->IsCommandAllowed();
}

void SetVkAuthority(IVkAuthority* authority) { g_authority = authority; }

void SetVkAuthorityFactory(std::function<IVkAuthority*()> factory) {
  std::lock_guard<std::mutex> guard(g_factoryLock);
  g_factory = std::move(factory);
}
