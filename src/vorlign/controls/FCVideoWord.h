#pragma once
// The output video word of the HD-to-SD converter page (plain C++): bit 31
// for 16:9 or bit 30 for 4:3, then bit 29 safe graticule, 28 side crop and
// 27 focus mode; every other bit 0.
#include <cstdint>

namespace VkControl {

constexpr uint32_t FcOutputVideoWord(bool aspect4x3, bool safeGraticule, bool sideCrop, bool focusMode) {
  uint32_t word = aspect4x3 ? 0x40000000u : 0x80000000u;
  if (safeGraticule) word |= 0x20000000u;
  if (sideCrop) word |= 0x10000000u;
  if (focusMode) word |= 0x08000000u;
  return word;
}

}  // namespace VkControl
