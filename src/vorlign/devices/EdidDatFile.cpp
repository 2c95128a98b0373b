/*
 * Writes and reads the text dump of one 128-byte EDID block. The reader goes by fixed character
 * positions and skips captions and row labels unread, so it and the writer must keep the same
 * layout. The header and checksum tests are separate, and the reader makes neither.
 */
#include "vorlign/devices/EdidDatFile.h"

#include <cstdio>

namespace VkEdid {
namespace {

constexpr size_t kFirstValue = 126;
constexpr size_t kReadLimit = 1000;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatDat(const Block& block) {
  std::string text = "EDID BYTES:\r\n";
  text += "0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n";
  text += "    " + std::string(48, '-') + "\r\n";
  char cell[8];
  for (int row = 0; row < 8; ++row) {
    std::snprintf(cell, sizeof cell, "%02x | ", row * 16);
    text += cell;
    for (int i = 0; i < 16; ++i) {
      std::snprintf(cell, sizeof cell, i < 15 ? "%02X " : "%02X", block[row * 16 + i]);
      text += cell;
    }
    text += "\r\n";
  }
  return text;
}

bool ParseDat(std::string_view text, Block& block) {
  if (text.size() > kReadLimit) text = text.substr(0, kReadLimit);
  size_t at = kFirstValue;
  for (size_t i = 0; i < block.size(); ++i) {
    if (at + 2 > text.size()) return false;
    const int high = HexDigit(text[at]);
    const int low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) return false;
    block[i] = static_cast<uint8_t>(high * 16 + low);
    // From the last value of a row the step covers its 2 digits, CR LF and the next 5-character
    // label, 9 in all; elsewhere 2 digits and a space.
    at += (i % 16 == 15) ? 9 : 3;
  }
  return true;
}

bool ChecksumOk(const Block& block) {
  unsigned sum = 0;
  for (uint8_t b : block) sum += b;
  return sum % 256 == 0;
}

bool HasHeader(const Block& block) {
  static constexpr uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
  for (int i = 0; i < 8; ++i)
    if (block[i] != kHeader[i]) return false;
  return true;
}

}  // namespace VkEdid
