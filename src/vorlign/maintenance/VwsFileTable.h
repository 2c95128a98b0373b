#pragma once
// The index at the end of a settings container (.vws, .vds, .vks): entry
// count, names and the stored and uncompressed size of each zlib blob. On
// disk it is 73,732 bytes of little-endian 32-bit integers and 64-byte names
// in the program's code page.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VkSetting {

struct VWS_FILE_TABLE {
  static constexpr int kMaxEntries = 1024;
  static constexpr size_t kNameSize = 64;
  static constexpr size_t kNamesOffset = 4;
  static constexpr size_t kStoredSizesOffset = 0x10004;
  static constexpr size_t kUncompressedSizesOffset = 0x11004;
  static constexpr size_t kSize = 0x12004;

  // A cleared table: no entry, every name and size zero.
  VWS_FILE_TABLE();
  void Clear();

  // The name of entry i as UTF-8 (empty past the count's range).
  std::string GetName(int index) const;
  // Converted to the code page and cut to 63 bytes on a character boundary.
  void SetName(int index, const std::string& utf8);

  // The 73,732 bytes on disk.
  std::vector<uint8_t> ToBytes() const;
  // Reads a table from 73,732 bytes; the values are taken as they are.
  static VWS_FILE_TABLE FromBytes(const uint8_t* bytes);

  int32_t count = 0;
  std::vector<std::array<char, kNameSize>> names;
  std::vector<int32_t> storedSizes;
  std::vector<int32_t> uncompressedSizes;
};

}  // namespace VkSetting
