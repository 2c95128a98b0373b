#pragma once
// The vendor checksum an SFP module reports: 0xFFFF and 0xD256 stand for no
// module or no vendor data.
#include <cstdint>

inline bool IsValidSfpVendorCrc(uint16_t crc) { return crc != 0xFFFF && crc != 0xD256; }
