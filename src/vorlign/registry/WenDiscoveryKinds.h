#pragma once
// Registers the Wen broadcast (type 4) and multicast (type 1) discoveries
// with the discovery manager. Call at start-up, before the manager is first
// used: it builds its objects once.
namespace VkDiscovery {

void RegisterWenDiscoveryKinds();

}  // namespace VkDiscovery
