#pragma once
// The device kinds of the small-scale chassis and the panel network for the
// announcement processing.
#include <cstdint>
#include <functional>

#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace VkDiscovery {

// A CVkSSSC above the announced pair.
P2DeviceKind SSSCKind();
// A CVkDrelm given the announce record and the reduced-view flag (bit 22 of the flag word).
P2DeviceKind DrelmKind();

// Registers the two kinds, each only when the program has a UI object for
// its type code: the registry drops a device without one, so until then a
// small-scale pair stays a plain pair. Called at start-up before the
// announce sink is installed.
void RegisterChassisAndPanelKinds(const std::function<bool(int32_t deviceType)>& hasUiObject);

}  // namespace VkDiscovery
