// Word arrays through the archive (swapped a whole window at a time, else
// field by field across a window's end) and the text normalisation of a load,
// around the eight-byte steps both take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "TestSupport.h"

using corvane::Archive;
using corvane::ArchiveException;

namespace {

// 16-bit words 0x0102, 0x0304, ... and 32-bit words 0x01020304, ... as they
// stand in the stream.
std::vector<uint8_t> StreamBytes(size_t count, size_t width) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < count * width; ++i) bytes.push_back(static_cast<uint8_t>(i + 1));
  return bytes;
}

uint16_t Word16(size_t i) { return static_cast<uint16_t>(((2 * i + 1) << 8) | (2 * i + 2)); }
uint32_t Word32(size_t i) {
  const uint32_t b = static_cast<uint32_t>(4 * i);
  return ((b + 1) << 24) | ((b + 2) << 16) | ((b + 3) << 8) | (b + 4);
}

}  // namespace

TEST(ArchiveWords, ArraysLoadAndStoreInStreamOrder) {
  for (size_t count : {0, 1, 2, 3, 4, 5, 7, 8, 9, 17}) {
    const auto in16 = StreamBytes(count, 2);
    std::vector<uint16_t> w16(count + 1, 0xEEEE);
    {
      Archive ar(in16.data(), in16.size());
      ar.Xfer16Array(w16.data(), count);
      EXPECT_EQ(ar.Position(), in16.size()) << count;
    }
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(w16[i], Word16(i)) << count << " word " << i;
    EXPECT_EQ(w16[count], 0xEEEE) << "nothing past the array";

    const auto in32 = StreamBytes(count, 4);
    std::vector<uint32_t> w32(count + 1, 0xEEEEEEEE);
    {
      Archive ar(in32.data(), in32.size());
      ar.Xfer32Array(w32.data(), count);
    }
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(w32[i], Word32(i)) << count << " word " << i;
    EXPECT_EQ(w32[count], 0xEEEEEEEE);

    // Stored back, into a large buffer and into one the arrays overrun.
    for (size_t bufferSize : {Archive::kDefaultBufferSize, size_t(64)}) {
      std::vector<uint8_t> out16, out32;
      {
        Archive ar(out16, bufferSize);
        ar.WriteU8(0xAA);  // the arrays start at an odd offset
        ar.Xfer16Array(w16.data(), count);
        ar.Close();
      }
      {
        Archive ar(out32, bufferSize);
        ar.WriteU8(0xAA);
        ar.Xfer32Array(w32.data(), count);
        ar.Close();
      }
      auto expected16 = in16, expected32 = in32;
      expected16.insert(expected16.begin(), 0xAA);
      expected32.insert(expected32.begin(), 0xAA);
      EXPECT_EQ(out16, expected16) << count << " " << bufferSize;
      EXPECT_EQ(out32, expected32) << count << " " << bufferSize;
    }
  }
}

TEST(ArchiveWords, ArraysCrossTheFileWindowAndStopAtTheEnd) {
  vktest::TempDir dir;
  const auto path = dir / "words.cfg";
  const size_t kLead = (size_t(1) << 20) - 3;  // the arrays start 3 bytes before the window ends
  const auto words = StreamBytes(9, 4);
  {
    std::vector<uint8_t> bytes(kLead, 0x11);
    bytes.insert(bytes.end(), words.begin(), words.end());
    vktest::WriteAll(path, std::string(bytes.begin(), bytes.end()));
  }
  {
    Archive ar(path, Archive::load);
    ASSERT_TRUE(ar.IsOpen());
    ar.Skip(kLead);
    std::vector<uint32_t> w32(9);
    ar.Xfer32Array(w32.data(), 9);
    for (size_t i = 0; i < 9; ++i) EXPECT_EQ(w32[i], Word32(i)) << i;
  }
  {
    Archive ar(path, Archive::load);
    ar.Skip(kLead);
    std::vector<uint16_t> w16(18);
    ar.Xfer16Array(w16.data(), 18);
    for (size_t i = 0; i < 18; ++i) EXPECT_EQ(w16[i], Word16(i)) << i;
  }
  // One word more than the stream holds.
  const auto shortStream = StreamBytes(5, 2);
  std::vector<uint16_t> w16(6);
  Archive ar(shortStream.data(), shortStream.size() - 1);
  EXPECT_THROW(ar.Xfer16Array(w16.data(), 5), ArchiveException);
  Archive ar32(shortStream.data(), 7);
  std::vector<uint32_t> w32(2);
  EXPECT_THROW(ar32.Xfer32Array(w32.data(), 2), ArchiveException);
}

TEST(ArchiveWords, TextsAreCutAtTheirFirstZeroWhereverItFalls) {
  struct Case {
    std::string field;     // as read, the whole width
    std::string expected;  // after normalisation
  };
  const std::string z(1, '\0');
  const Case cases[] = {
      {"ABCDEFG" + z + "garbage!", "ABCDEFG" + std::string(9, '\0')},  // zero in the first word
      {"ABCDEFGH" + z + "xyzuvw", "ABCDEFGH" + std::string(7, '\0')},  // first byte of the second
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},                        // no zero at all
      {"ABCDEFGHIJKL" + z, "ABCDEFGHIJKL" + z},                        // odd width
      {z + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", std::string(9, '\0')},  // empty text
      {"AB" + z + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "AB" + std::string(14, '\0')},
      {"ABCDEFGHIJKLMN" + z + "\x80", "ABCDEFGHIJKLMN" + std::string(2, '\0')},  // a high byte past the text
      {"ABCDEFGHIJKCaf\xE9" + z, "ABCDEFGHIJKCaf\xE9" + z},                      // a high byte in the second word
      {"Caf\xE9" + z + "zz", "Caf\xE9" + std::string(3, '\0')},
  };
  for (const Case& c : cases) {
    std::string field = c.field;
    CSCCommonCfg::TranslateString(field.data(), static_cast<int>(field.size()));
    EXPECT_EQ(field, c.expected) << c.field;
  }
}

// A load cleans a text up on its way from the stream: from a window at an
// odd address into a field at an odd address, and when the field straddles
// the end of a file archive's window (copied first, cleaned up in place).
// A store writes the field as it stands.
TEST(ArchiveWords, TextsLoadCleanedFromAnyAddressAndAcrossTheFileWindow) {
  struct Case {
    std::string field;     // the stream bytes, the whole width
    std::string expected;  // the field after the load
  };
  const std::string z(1, '\0');
  const std::string full32 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  const Case cases[] = {
      {"ABCDEFGH", "ABCDEFGH"},                          // full width, no terminator
      {full32, full32},                                  // four words, no terminator
      {std::string(256, 'D'), std::string(256, 'D')},    // a full description
      {"0123456789ABCDEFG", "0123456789ABCDEFG"},        // odd width, full
      {"0123456789ABCDEF" + z, "0123456789ABCDEF" + z},  // the zero past the last word
      {"0123456" + z + "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", "0123456" + std::string(10, '\0')},
      {"01234567" + z + "abcdefg", "01234567" + std::string(8, '\0')},  // zero opens the second word
      {"012345678" + z + "abcdef", "012345678" + std::string(7, '\0')},
      {z + full32.substr(0, 31), std::string(32, '\0')},          // empty text
      {"ab" + z, "ab" + z},                                       // shorter than a word
      {"a" + z + "\x80", "a" + std::string(2, '\0')},             // a high byte past the text
      {"Caf\xE9" + z + "zzz", "Caf\xE9" + std::string(4, '\0')},  // not plain ASCII
      {"ABCDEFGHCaf\xE9XYZ" + z, "ABCDEFGHCaf\xE9XYZ" + z},       // ... in the second word
  };
  vktest::TempDir dir;
  const auto path = dir / "texts.cfg";
  const size_t window = size_t(1) << 20;
  for (const Case& c : cases) {
    const size_t width = c.field.size();
    std::vector<char> stream(width + 2, 'S');
    std::memcpy(stream.data() + 1, c.field.data(), width);
    std::vector<char> out(width + 2, 'X');
    {
      Archive ar(reinterpret_cast<const uint8_t*>(stream.data()) + 1, width);
      ar.XferText(out.data() + 1, width);
      EXPECT_EQ(std::string(out.data() + 1, width), c.expected) << c.field;
      EXPECT_EQ(out[0], 'X');
      EXPECT_EQ(out[width + 1], 'X') << "nothing written past the field";
      EXPECT_THROW(ar.ReadU8(), ArchiveException);
    }
    {
      std::string file(window - 3, 'P');
      file += c.field;
      vktest::WriteAll(path, file);
      Archive ar(path, Archive::load);
      ASSERT_TRUE(ar.IsOpen());
      ar.Skip(window - 3);
      std::fill(out.begin(), out.end(), 'X');
      ar.XferText(out.data() + 1, width);
      EXPECT_EQ(std::string(out.data() + 1, width), c.expected) << "across the window: " << c.field;
      EXPECT_EQ(out[width + 1], 'X');
    }
    {
      std::vector<uint8_t> bytes;
      Archive ar(bytes);
      std::string field = c.field;
      ar.XferText(field.data(), width);
      ar.Close();
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.field) << "stored as it stands";
    }
  }
  // A text the stream holds only part of.
  const std::string part = "ABCDE";
  Archive ar(reinterpret_cast<const uint8_t*>(part.data()), part.size());
  char field[8];
  EXPECT_THROW(ar.XferText(field, sizeof field), ArchiveException);
}
