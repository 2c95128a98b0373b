#pragma once
// Wen parameters of the Bremt boxes that the device code sets itself.

namespace bremt {

// The box's direction, set from its type code ("00" gives "0", "01" "1").
inline constexpr const char* kDirectionParameter = "3100";

}  // namespace bremt
