/*
 * Maps panel type codes to display texts through one table indexed by code. Each entry also
 * carries a group, and the two model-name functions differ only in which groups they let through
 * and in how they write the server's name. A code past the table yields an empty string
 * everywhere.
 */
#include "vkshared/PanelModelNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace VkControl {

namespace {

// Selects which name functions show a type; kNone entries have a text but no model name.
enum class Group { kNone, kControlPanel, kNetwork, kServer, kTouch };

struct PanelType {
  const char* text;
  Group group;
};

// clang-format off
constexpr std::array<PanelType, kPanelTypeCount> kPanelTypes = {{
    {"UNKNOWN", Group::kNone},
    {"Any", Group::kNone},
    {"Test", Group::kNone},
    {"CP0801", Group::kControlPanel},
    {"CP0802", Group::kControlPanel},
    {"CP1601", Group::kControlPanel},
    {"CP1602", Group::kControlPanel},
    {"CP1604", Group::kControlPanel},
    {"CP1608", Group::kControlPanel},
    {"CP1616", Group::kControlPanel},
    {"CP3201", Group::kControlPanel},
    {"CP3202", Group::kControlPanel},
    {"CP3204", Group::kControlPanel},
    {"CP3208", Group::kControlPanel},
    {"CP3216", Group::kControlPanel},
    {"CP3232", Group::kControlPanel},
    {"CP6401", Group::kControlPanel},
    {"CP6402", Group::kControlPanel},
    {"CP6404", Group::kControlPanel},
    {"CP6408", Group::kControlPanel},
    {"CP6416", Group::kControlPanel},
    {"CP6432", Group::kControlPanel},
    {"CP6464", Group::kControlPanel},
    {"CP0816XY", Group::kControlPanel},
    {"CP1616XY", Group::kControlPanel},
    {"CP3232XY", Group::kControlPanel},
    {"CP6464XY", Group::kControlPanel},
    {"CP1604LCD", Group::kControlPanel},
    {"CP3204LCD", Group::kControlPanel},
    {"Drelm3232XY", Group::kNetwork},
    {"Drelm1604", Group::kNetwork},
    {"Drelm1616", Group::kNetwork},
    {"Drelm3232", Group::kNetwork},
    {"Drelm3232XY", Group::kNetwork},
    {"Drelm6464TP", Group::kNetwork},
    {"Drelm6464XY", Group::kNetwork},
    {"Drelm6404", Group::kNetwork},
    {"PanelServer", Group::kServer},
    {"Tapfield 72", Group::kTouch},
}};
// clang-format on
static_assert(kPanelTypes[kPanelTypeCount - 1].text != nullptr, "one entry per code");

// Codes past the table fall into kNone, so the switches below need no range check of their own.
Group GroupOf(uint32_t code) { return code < kPanelTypeCount ? kPanelTypes[code].group : Group::kNone; }

std::string Upper(std::string text) {
  // The parameter is unsigned char because toupper is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

// The position in the table is the code, so inserting or reordering entries would rename the types
// after them.
std::string PanelTypeText(uint32_t code) { return code < kPanelTypeCount ? kPanelTypes[code].text : std::string(); }

// Network panels give an empty string here: code 29 has no name, 37 gives "PANELSERVER" and 38
// "Tapfield 72".
std::string GetPanelModelName(uint32_t code) {
  switch (GroupOf(code)) {
    case Group::kControlPanel:
    case Group::kTouch:
      return PanelTypeText(code);
    case Group::kServer:
      return Upper(PanelTypeText(code));
    default:
      return std::string();
  }
}

// Here code 29 gives "Drelm3232XY" and 37 "PanelServer", while the touch panel, 38, gives an empty
// string.
std::string GetPanelModelNameWithNetwork(uint32_t code) {
  switch (GroupOf(code)) {
    case Group::kControlPanel:
    case Group::kNetwork:
    case Group::kServer:
      return PanelTypeText(code);
    default:
      return std::string();
  }
}

}  // namespace VkControl
