#pragma once
// Message numbers, grouped by receiver. A number means something only to its
// receiver: the same value can have another meaning elsewhere.
#include <cstdint>

#include "platform/Messages.h"

namespace vkmsg {

using platform::WM_USER;

// --- configuration model's notify window -----------------------------------
inline constexpr uint32_t UM_CONFIG_MODIFIED = 0x2349;

// --- library grids (MyCug) --------------------------------------------------
// wParam non-zero enables, zero disables: all cells white or light grey.
inline constexpr uint32_t WM_MYCUG_ENABLE = 0x155C;

// --- alarm pane --------------------------------------------------------------
inline constexpr uint32_t UM_BDX_FILE_FAILED = 0x80C;  // payload DeviceRef: the main device

// --- main frame ---------------------------------------------------------------
inline constexpr uint32_t UM_DEVICE_DISCONNECT = 0x465;  // from a protocol: payload weak_ptr<VkProtocol::IVkProtocolUser>

}  // namespace vkmsg
