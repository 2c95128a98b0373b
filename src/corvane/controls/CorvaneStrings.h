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
// Status methods 0 to 2 follow this number.
inline constexpr unsigned IDS_STATUS_METHOD = 40848;
// Display types 0 to 5 of a status panel's displays follow this number.
inline constexpr unsigned IDS_DISPLAY_TYPE = 40851;
// Justifications 0 to 3 follow this number.
inline constexpr unsigned IDS_JUSTIFICATION = 40857;

}  // namespace VkControl
