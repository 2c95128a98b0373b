#pragma once
// Corvane's string table: the texts its dialogs name by string number. One
// line per string, in number order; add new strings where their number
// falls.
#include <string_view>

namespace VkControl {

struct CorvaneStringEntry {
  unsigned id;
  std::string_view text;
};

inline constexpr CorvaneStringEntry kCorvaneStrings[] = {
    {40400, "ALL"},
    {40401, "UNDO"},
    // Value texts of a serial port's settings, looked up as base + value.
    {40416, "None"},
    {40417, "P1E"},
    {40418, "P2-Serial"},
    {40419, "YSM"},
    {40420, "KRL"},
    {40421, "SMS7000"},
    {40422, "LightHouse"},
    {40423, "AutoPatch"},
    {40430, "None"},
    {40431, "Kova"},
    {40432, "HEX"},
    {40433, "None"},
    {40434, "CR"},
    {40435, "LF"},
    {40436, "CRLF"},
    {40438, "RS232"},
    {40439, "RS422"},
    {40441, "9600"},
    {40442, "38400"},
    {40444, "1"},
    {40445, "2"},
    {40447, "None"},
    {40448, "RTS/CTS"},
    {40449, "XON/XOFF"},
    {40848, "Default"},
    {40849, "Level"},
    {40850, "Group"},
    {40851, ""},
    {40852, "Custom"},
    {40853, "Level"},
    {40854, "Destination"},
    {40855, "Status"},
    {40856, "Feature"},
    {40857, ""},
    {40858, "Left"},
    {40859, "Right"},
    {40860, "Center"},
    // Key types of panel keys, looked up as base + type.
    {40992, "UNKNOWN"},
    {40993, "SRC"},
    {40994, "DST"},
    {40995, "CAT"},
    {40996, "FEAT"},
    {40997, "SSRC"},
    {40998, "SDST"},
    {40999, "SFEAT"},
    {41000, "LEV"},
    {41001, "SVG"},
    {41002, "PAGE"},
    {41003, "TAKE"},
    {41004, "PRESET MODE"},
    {41005, "LOCK"},
    {41006, "CLEAR"},
};

// The text of a string number; empty when the table has none.
constexpr std::string_view CorvaneString(unsigned id) {
  for (const CorvaneStringEntry& entry : kCorvaneStrings)
    if (entry.id == id) return entry.text;
  return {};
}

// String numbers the code names.
inline constexpr unsigned IDS_ALL = 40400;
inline constexpr unsigned IDS_UNDO = 40401;
// Bases of the serial-port value texts; the "none chosen" value 0 of the
// fields based on 40429, 40437, 40440, 40443 and 40446 has no text.
inline constexpr unsigned IDS_PROTOCOL_BASE = 40416;
inline constexpr unsigned IDS_CHECKSUM_BASE = 40429;
inline constexpr unsigned IDS_TERMINATOR_BASE = 40433;
inline constexpr unsigned IDS_PORTTYPE_BASE = 40437;
inline constexpr unsigned IDS_SPEED_BASE = 40440;
inline constexpr unsigned IDS_STOPBITS_BASE = 40443;
inline constexpr unsigned IDS_FLOWCONTROL_BASE = 40446;
// Status methods 0 to 2 follow this number.
inline constexpr unsigned IDS_STATUS_METHOD = 40848;
// Display types 0 to 5 of a status panel's displays follow this number.
inline constexpr unsigned IDS_DISPLAY_TYPE = 40851;
// Justifications 0 to 3 follow this number.
inline constexpr unsigned IDS_JUSTIFICATION = 40857;
// Key types 0 to 14 follow this number.
inline constexpr unsigned IDS_KEY_TYPE = 40992;

}  // namespace VkControl
