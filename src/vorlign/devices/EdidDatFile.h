#pragma once
// EDID data files (.dat): a hexadecimal dump of one 128-byte EDID block,
// single-byte text with CR LF line ends.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace VkEdid {

using Block = std::array<uint8_t, 128>;

// The whole file text of a block.
std::string FormatDat(const Block& block);

// Reads the 128 values from the start of a file (at most its first 1000
// bytes are looked at); false when the text ends before the last value or
// a value is not two hexadecimal digits.
bool ParseDat(std::string_view text, Block& block);

// The EDID block checksum: the bytes add up to 0 modulo 256.
bool ChecksumOk(const Block& block);

// The fixed header 00 FF FF FF FF FF FF 00.
bool HasHeader(const Block& block);

}  // namespace VkEdid
