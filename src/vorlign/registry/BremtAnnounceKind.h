#pragma once
// The device kind of a Bremt box that answers the P2 inquiry: an Ethernet
// Dorrin with the announcement's identity and a Wen connection to the box.

namespace VkDiscovery {

// Registers the kind with the announce processors made after the call
// (start-up, before the announce sink is installed).
void RegisterBremtAnnounceKind();

}  // namespace VkDiscovery
