#pragma once
// The serial number of a P2 entity record as text: each byte one character
// up to the first zero (at most the field's 32 bytes); a byte outside
// 0x20..0x7F is shown as '?', never through the code page.
#include <cstddef>
#include <cstdint>
#include <string>

inline std::string P2SerialText(const uint8_t* field, size_t width = 32) {
  std::string text;
  for (size_t i = 0; i < width && field[i] != 0; ++i) {
    const uint8_t b = field[i];
    text += (b < 0x20 || b > 0x7F) ? '?' : static_cast<char>(b);
  }
  return text;
}
