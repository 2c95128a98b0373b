#pragma once
#include <cstdint>

// One crosspoint of a take, as the crosspoint scratchpad fills it and the
// frame and audio controllers send it.
struct FcTakeSwitchData {
  uint16_t output = 0;
  uint16_t input = 0;
  uint8_t sync2 = 0;  // 1: switch on sync 2, 0: on sync 1

  bool operator==(const FcTakeSwitchData&) const = default;
};
