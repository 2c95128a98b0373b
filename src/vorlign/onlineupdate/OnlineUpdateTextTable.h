#pragma once
// A value's text from a table indexed by value; a value outside the table
// shows as its decimal number.
#include <cstddef>
#include <cstdint>
#include <string>

namespace onlineupdate {

template <size_t N>
std::string TableText(const char* const (&table)[N], int32_t value) {
  if (value >= 0 && static_cast<size_t>(value) < N && table[value] != nullptr) return table[value];
  return std::to_string(value);
}

}  // namespace onlineupdate
