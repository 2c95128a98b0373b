#pragma once
// The vendor checksum an SFP module reports (the low 16 bits of the value):
// 0xFFFF and 0xD256 stand for no module or no vendor data.
#include <cstdint>

inline bool IsValidSfpVendorCrc(uint32_t value) {
  const uint32_t crc = value & 0xFFFFu;
  return crc != 0xFFFFu && crc != 0xD256u;
}
