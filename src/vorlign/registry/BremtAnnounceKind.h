#pragma once
// The device kind of a Bremt box that answers the P2 inquiry: an Ethernet
// Dorrin with the announcement's identity and a Wen connection to the box.
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace VkDiscovery {

// Registers the kind with the announce processors made after the call
// (start-up, before the announce sink is installed). The box's transport
// comes from `transports` (announced host and port) when given, else it is
// a TCP connection to them; a harness that must reach no network gives one.
void RegisterBremtAnnounceKind(CVkP2AnnounceProcessor::TransportFactory transports = nullptr);

}  // namespace VkDiscovery
