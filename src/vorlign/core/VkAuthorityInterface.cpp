#include "vorlign/core/VkAuthorityInterface.h"

#include <atomic>

namespace {
std::atomic<IVkAuthority*> g_authority{nullptr};
}  // namespace

IVkAuthority* VkAuthority() { return g_authority.load(); }

void SetVkAuthority(IVkAuthority* authority) { g_authority = authority; }
