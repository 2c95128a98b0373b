/*
 * Draws 16 random bytes, four from each 32-bit draw, stamps the version and variant bits into them
 * and prints them as braced hex.
 */
#include "platform/Guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace platform {

std::string NewGuid() {
  std::random_device rd;
  std::array<uint8_t, 16> b{};
  for (size_t i = 0; i < b.size(); i += 4) {
    uint32_t r = rd();
    for (size_t k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
  }
  b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
  // Keeps the low six bits and sets the top two to 10, so this byte prints with 8, 9, A or B
  // first.
  b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant

  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(38);
  out.push_back('{');
  for (size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kHex[b[i] >> 4]);
    out.push_back(kHex[b[i] & 0x0F]);
  }
  out.push_back('}');
  return out;
}

}  // namespace platform
