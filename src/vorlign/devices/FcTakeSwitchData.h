#pragma once
#include <cstdint>

// One crosspoint of a take, as the switch views fill it: sync is the
// 0-based sync input.
struct FcTakeSwitchData {
  uint16_t output = 0;
  uint16_t input = 0;
  uint8_t sync = 0;
};
