/*
 * Reads and writes 32-bit numbers at byte offsets in a string, and packs or unpacks blobs with
 * zlib directly. Callers must keep offset + 4 within the string, as nothing checks it.
 */
#pragma once
// Settings container tests: little-endian fields of the index written and
// read by hand, and zlib blobs made and opened without the code under test.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vktest {

inline constexpr size_t kContainerTrailer = 73732;

inline uint32_t Le32(const std::string& bytes, size_t offset) {
  // Unsigned bytes keep values from 0x80 up from being sign-extended into the higher bits.
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + offset);
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline void PutLe32(std::string& bytes, size_t offset, uint32_t v) {
  for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string Inflate(const std::string& blob, size_t size) {
  // The spare byte exposes content that is too long: with size 10, an 11-byte content comes back
  // as 11 bytes, and a longer one fails the Z_OK check.
  std::string out(size + 1, '\0');
  uLongf length = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(blob.data()),
                       static_cast<uLong>(blob.size())),
            Z_OK);
  out.resize(length);
  return out;
}

inline std::string Deflate(std::string_view content) {
  uLongf length = compressBound(static_cast<uLong>(content.size()));
  std::string out(length, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(content.data()),
                     static_cast<uLong>(content.size())),
            Z_OK);
  out.resize(length);
  return out;
}

}  // namespace vktest
