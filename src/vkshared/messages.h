#pragma once
// Message numbers, grouped by receiver. A number means something only to its
// receiver: the same value can have another meaning elsewhere.
#include <cstdint>

#include "platform/Messages.h"

namespace vkmsg {

using platform::WM_USER;

// --- configuration model's notify window -----------------------------------
inline constexpr uint32_t UM_CONFIG_MODIFIED = 0x2349;

}  // namespace vkmsg
