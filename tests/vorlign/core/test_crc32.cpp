/*
 * Compares two CRC-32 classes with zlib and with published check values. Calculate starts a new
 * checksum and Update carries on from the running one, so data may be fed in pieces and must give
 * the same result as in one go. The polynomial decides whether a shared table is used or one is
 * built for the object.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vorlign/core/KovaCrc32.h"

namespace {

// The generator's sequence is fixed by the C++ standard, so a seed gives the same bytes on every
// run and platform.
std::vector<uint8_t> RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(gen());
  return v;
}

uint32_t ZlibCrc(const std::vector<uint8_t>& v) {
  // The inner call with a null buffer returns zlib's starting value. The length is cast to zlib's
  // narrower type, which the inputs here easily fit.
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), v.data(), static_cast<uInt>(v.size())));
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

TEST(Crc32, EqualsZlibOnATableOfInputs) {
  std::vector<uint8_t> everyByte(256);
  for (size_t i = 0; i < everyByte.size(); ++i) everyByte[i] = static_cast<uint8_t>(i);
  const std::vector<std::vector<uint8_t>> inputs = {
      Bytes(""),
      Bytes("a"),
      Bytes("abc"),
      Bytes("123456789"),
      everyByte,
      RandomBytes(1000, 1),
      RandomBytes(1 << 20, 2),
      RandomBytes(3 * 1024 * 1024 + 7, 3),
  };
  ClsCrc32 core;
  CKovaCrc32 kova;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::vector<uint8_t>& in = inputs[i];
    // An empty vector may return a null pointer, and null is a case of its own, so a valid pointer
    // is passed with length 0.
    const uint8_t* p = in.empty() ? reinterpret_cast<const uint8_t*>("") : in.data();
    EXPECT_EQ(core.Calculate(p, in.size()), ZlibCrc(in)) << "input " << i;
    EXPECT_EQ(kova.Calculate(p, in.size()), ZlibCrc(in)) << "input " << i;
  }
  EXPECT_EQ(core.Calculate("123456789", 9), 0xCBF43926u);
}

TEST(Crc32, NullBufferAndEmptyLengthGiveZero) {
  ClsCrc32 crc;
  EXPECT_EQ(crc.Calculate(nullptr, 10), 0u);
  EXPECT_EQ(crc.Update(nullptr, 10), 0u);
  EXPECT_EQ(crc.Calculate("x", 0), 0u);
  CKovaCrc32 kova;
  EXPECT_EQ(kova.Calculate(nullptr, 10), 0u);
  EXPECT_EQ(kova.Calculate("x", 0), 0u);
}

TEST(Crc32, PiecesGiveTheCrcOfTheWhole) {
  ClsCrc32 crc;
  EXPECT_EQ(crc.Calculate("1234", 4), 0x9BE3E0A3u);
  // Continues after "1234", so the result is the check value of all nine digits.
  EXPECT_EQ(crc.Update("56789", 5), 0xCBF43926u);

  std::vector<uint8_t> data = RandomBytes(100000, 4);
  CKovaCrc32 kova;
  uint32_t r = kova.Calculate(data.data(), 1);
  for (size_t at = 1; at < data.size();) {
    // The pieces vary in size: 2 bytes at position 1, 4 at 3, 8 at 7, and up to 977 later. The
    // minimum keeps the last one inside the data.
    size_t n = std::min<size_t>(data.size() - at, 1 + at % 977);
    r = kova.Update(data.data() + at, n);
    at += n;
  }
  EXPECT_EQ(r, ZlibCrc(data));
  // Reset starts the running register over.
  kova.Reset();
  // Without the reset, Update would carry on from the checksum of the first pass.
  EXPECT_EQ(kova.Update(data.data(), data.size()), ZlibCrc(data));
}

TEST(Crc32, PolynomialSelectsOrBuildsItsTable) {
  ClsCrc32 byDefault;
  ClsCrc32 standard(0xEDB88320u);
  EXPECT_FALSE(byDefault.HasOwnTable());
  EXPECT_FALSE(standard.HasOwnTable());
  std::vector<uint8_t> data = RandomBytes(5000, 5);
  EXPECT_EQ(byDefault.Calculate(data.data(), data.size()), standard.Calculate(data.data(), data.size()));
  EXPECT_EQ(ClsCrc32::StandardTable()[1], 0x77073096u);

  // CRC-32C (Castagnoli), reflected 0x82F63B78: check value 0xE3069283.
  CKovaCrc32 castagnoli(0x82F63B78u);
  EXPECT_TRUE(castagnoli.HasOwnTable());
  EXPECT_EQ(castagnoli.Calculate("123456789", 9), 0xE3069283u);
  castagnoli.BuildTable(0x82F63B78u);  // a second build reuses the table
  EXPECT_EQ(castagnoli.Calculate("123456789", 9), 0xE3069283u);
  // The same object can change its polynomial, and results must then follow the new table and not
  // the one built before.
  castagnoli.BuildTable(0xEDB88320u);
  EXPECT_EQ(castagnoli.Calculate("123456789", 9), 0xCBF43926u);
}

// Known check values, the input split at several points: the running register
// carries across pieces for the zlib path and for a table of its own alike.
TEST(Crc32, KnownValuesSplitAtSeveralPoints) {
  struct Case {
    uint32_t polynomial;
    const char* input;
    uint32_t crc;
  };
  const Case cases[] = {
      {0xEDB88320u, "123456789", 0xCBF43926u},
      {0xEDB88320u, "The quick brown fox jumps over the lazy dog", 0x414FA339u},
      {0xEDB88320u, "a", 0xE8B7BE43u},
      {0x82F63B78u, "123456789", 0xE3069283u},
      {0x82F63B78u, "a", 0xC1D04330u},
  };
  for (const Case& c : cases) {
    const size_t n = std::strlen(c.input);
    // Tries each pair of split points, 55 for the nine digits. Pieces may be empty, as when first
    // is 0 or second equals first, and an empty piece must leave the running register unchanged.
    for (size_t first = 0; first <= n; ++first) {
      for (size_t second = first; second <= n; ++second) {
        CKovaCrc32 crc(c.polynomial);
        crc.Calculate(c.input, first);
        crc.Update(c.input + first, second - first);
        EXPECT_EQ(crc.Update(c.input + second, n - second), c.crc) << c.input << " split at " << first << "," << second;
      }
    }
    ClsCrc32 whole(c.polynomial);
    EXPECT_EQ(whole.Calculate(c.input, n), c.crc) << c.input;
  }
}

}  // namespace
