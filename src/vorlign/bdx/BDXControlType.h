#pragma once
// Control type codes of a description's controls: 1 to 14 generic controls,
// from 15 on the whole-page controls of the P2 device views, 0 for a name the
// table lacks. The whole-page table also says which host, dialog, library,
// dialog template and control interface belong to each code, whether the
// view refreshes it and whether the view finds its window; the BDX loader
// and the control factory both read it.
#include <cstdint>
#include <string_view>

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
};

// One whole-page control type. Code 110 has a name but no host (its other
// fields are empty).
struct BDX_PAGE_CONTROL {
  uint32_t code;
  std::string_view type;       // the UControl "Type" text
  std::string_view otherType;  // the output variant's text, or empty
  std::string_view host;       // host class
  std::string_view dialog;     // library dialog class
  std::string_view library;    // "Corvane", "Tellan" or "Hollin"
  uint32_t templateId;         // dialog template
  std::string_view controlInterface;
  bool refreshed;  // the view refreshes it with each status notification
  bool reachable;  // the view finds its window (enabling, the close check)
};

// The code of a control type name, compared ignoring case; 0 for a name the
// table lacks.
uint32_t BDXControlTypeFromName(std::string_view name);

// The whole-page control of a code; null for a code the table lacks.
const BDX_PAGE_CONTROL* FindPageControl(uint32_t code);

}  // namespace VkBDXData
