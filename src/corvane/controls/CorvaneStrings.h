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
    {40401, "UNDO"},
};

// The text of a string number; empty when the table has none.
constexpr std::string_view CorvaneString(unsigned id) {
  for (const CorvaneStringEntry& entry : kCorvaneStrings)
    if (entry.id == id) return entry.text;
  return {};
}

// String numbers the code names.
inline constexpr unsigned IDS_UNDO = 40401;

}  // namespace VkControl
