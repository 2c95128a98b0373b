#pragma once
// Control type codes of a description's controls: 1 to 14 generic controls,
// 15 to 120 whole-page controls of the P2 device views, 0 for a name the
// table lacks.
#include <cstdint>

namespace VkBDXData {

enum BDX_CONTROL_TYPE : uint32_t {
  BDX_CONTROL_UNKNOWN = 0,
  BDX_CONTROL_COMBOBOX = 1,
  BDX_CONTROL_SLIDER = 2,
  BDX_CONTROL_BUTTON = 3,
  BDX_CONTROL_EDITBOX = 4,
  BDX_CONTROL_PASSWORDBOX = 5,
  BDX_CONTROL_IPADDRESS = 6,
  BDX_CONTROL_STATIC = 7,
  BDX_CONTROL_RADIOBUTTONGROUP = 8,
  BDX_CONTROL_VKMETER = 10,
  BDX_CONTROL_VKBARMETER = 11,
  BDX_CONTROL_CHECKBOX = 12,
  BDX_CONTROL_PICTURE = 14,
  BDX_CONTROL_FIRST_PAGE = 15,
  BDX_CONTROL_LAST_PAGE = 120,
};

}  // namespace VkBDXData
