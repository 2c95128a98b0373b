// EDID data files: the dump written from a block reads back to it; a
// hand-written file gives its values; short files and bad digits are refused.
#include <gtest/gtest.h>

#include <string>

#include "vorlign/devices/EdidDatFile.h"

namespace {

// Written by hand in the file's layout (CR LF line ends).
const char kFixture[] =
    "EDID BYTES:\r\n"
    "0x   00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\r\n"
    "    ------------------------------------------------\r\n"
    "00 | 00 FF FF FF FF FF FF 00 4C 2D 0E 0E 00 00 00 00\r\n"
    "10 | 2A 1C 01 04 A5 3C 22 78 3A 4B A5 A8 55 4C 9E 26\r\n"
    "20 | 0F 50 54 BF EF 80 71 4F 81 00 81 C0 81 80 95 00\r\n"
    "30 | A9 C0 B3 00 01 01 04 74 00 30 F2 70 5A 80 B0 58\r\n"
    "40 | 8A 00 56 50 21 00 00 1A 00 00 00 FD 00 1D 4B 1E\r\n"
    "50 | 87 3C 00 0A 20 20 20 20 20 20 00 00 00 FC 00 55\r\n"
    "60 | 32 38 45 35 39 30 0A 20 20 20 20 20 00 00 00 FF\r\n"
    "70 | 00 48 54 50 4B 37 30 30 30 35 31 0A 20 20 01 00\r\n";

// Picks values from the first, second, sixth and last rows: 0x5F is the last value of the row
// labelled 50. Formatting the block must give the text back byte for byte, including the CR LF
// ends.
TEST(EdidDatFile, HandWrittenFixture) {
  VkEdid::Block block{};
  ASSERT_TRUE(VkEdid::ParseDat(kFixture, block));
  EXPECT_TRUE(VkEdid::HasHeader(block));
  EXPECT_EQ(block[8], 0x4C);
  EXPECT_EQ(block[16], 0x2A);
  EXPECT_EQ(block[0x5F], 0x55);
  EXPECT_EQ(block[127], 0x00);
  EXPECT_EQ(VkEdid::FormatDat(block), kFixture);
}

TEST(EdidDatFile, WrittenBlockReadsBack) {
  VkEdid::Block block{};
  // The factor 37 is odd, so all 128 bytes differ modulo 256 and a swapped or repeated value would
  // show.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 37 + 5);
  const std::string text = VkEdid::FormatDat(block);
  EXPECT_EQ(text.substr(0, 13), "EDID BYTES:\r\n");
  // The three heading lines take 13 + 54 + 54 = 121 characters and the row label five more, so the
  // first value starts at 126.
  EXPECT_EQ(text.substr(126 - 5, 5), "00 | ");
  VkEdid::Block back{};
  ASSERT_TRUE(VkEdid::ParseDat(text, back));
  EXPECT_EQ(back, block);
}

TEST(EdidDatFile, RefusedFiles) {
  const std::string good = kFixture;
  struct Case {
    const char* name;
    std::string text;
  };
  std::string badHex = good;
  // Values are three characters apart, so this hits the first digit of the sixth value.
  badHex[126 + 3 * 5] = 'G';
  std::string oneDigit = good;
  oneDigit[126 + 1] = ' ';
  // Cutting three characters removes CR LF and one digit, leaving the last value half written.
  const Case cases[] = {
      {"ends before the last value", good.substr(0, good.size() - 3)},
      {"empty", ""},
      {"not a hexadecimal digit", badHex},
      {"one digit", oneDigit},
  };
  for (const Case& c : cases) {
    VkEdid::Block block{};
    EXPECT_FALSE(VkEdid::ParseDat(c.text, block)) << c.name;
  }
}

TEST(EdidDatFile, Checksum) {
  VkEdid::Block block{};
  ASSERT_TRUE(VkEdid::ParseDat(kFixture, block));
  EXPECT_TRUE(VkEdid::ChecksumOk(block));
  // Byte 20 goes from 0xA5 to 0xA4, which moves the sum of the block by one; it must be 0 modulo
  // 256.
  block[20] ^= 0x01;
  EXPECT_FALSE(VkEdid::ChecksumOk(block));
  VkEdid::Block zero{};
  // An all-zero block sums to 0 and passes, which is why the header is a separate check.
  EXPECT_TRUE(VkEdid::ChecksumOk(zero));
  EXPECT_FALSE(VkEdid::HasHeader(zero));
  zero[5] = 1;
  EXPECT_FALSE(VkEdid::ChecksumOk(zero));
}

}  // namespace
