#pragma once
// A rectangle in pixels of a device pane: where a control or tab control was
// last placed.
#include <cstdint>

namespace VkBDXData {

struct BDX_RECT {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace VkBDXData
