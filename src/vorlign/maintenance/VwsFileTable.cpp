/*
 * Converts the container index between its arrays in memory and its fixed-size disk image. Clear
 * gives the three arrays their full length, and both conversions walk all kMaxEntries entries
 * whatever count says, so the arrays must not be shortened.
 */
#include "vorlign/maintenance/VwsFileTable.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"

namespace VkSetting {

VWS_FILE_TABLE::VWS_FILE_TABLE() { Clear(); }

void VWS_FILE_TABLE::Clear() {
  count = 0;
  names.assign(kMaxEntries, std::array<char, kNameSize>{});
  storedSizes.assign(kMaxEntries, 0);
  uncompressedSizes.assign(kMaxEntries, 0);
}

// The index is checked against the 1,024 entries of the table, not against count.
std::string VWS_FILE_TABLE::GetName(int index) const {
  if (index < 0 || index >= kMaxEntries) return std::string();
  return platform::ansi::ReadField(names[static_cast<size_t>(index)].data(), kNameSize);
}

void VWS_FILE_TABLE::SetName(int index, const std::string& utf8) {
  if (index < 0 || index >= kMaxEntries) return;
  // One zero byte always stays, so a reader finds the name's end.
  platform::ansi::FillField(names[static_cast<size_t>(index)].data(), kNameSize, utf8, true);
}

// Entry 2, for example, has its name at 4 + 2 * 64 = 132, its stored size at 0x1000C and its
// uncompressed size at 0x1100C.
std::vector<uint8_t> VWS_FILE_TABLE::ToBytes() const {
  std::vector<uint8_t> bytes(kSize, 0);
  platform::PutLE32(bytes.data(), static_cast<uint32_t>(count));
  for (size_t i = 0; i < static_cast<size_t>(kMaxEntries); ++i) {
    std::copy(names[i].begin(), names[i].end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(kNamesOffset + i * kNameSize));
    platform::PutLE32(bytes.data() + kStoredSizesOffset + i * 4, static_cast<uint32_t>(storedSizes[i]));
    platform::PutLE32(bytes.data() + kUncompressedSizesOffset + i * 4, static_cast<uint32_t>(uncompressedSizes[i]));
  }
  return bytes;
}

// The caller must supply kSize readable bytes. A negative count or one above 1,024 passes through,
// so check it before using it as a loop bound.
VWS_FILE_TABLE VWS_FILE_TABLE::FromBytes(const uint8_t* bytes) {
  VWS_FILE_TABLE table;
  const platform::PayloadReader in(bytes, kSize);
  table.count = static_cast<int32_t>(in.LE32(0));
  for (size_t i = 0; i < static_cast<size_t>(kMaxEntries); ++i) {
    in.Copy(kNamesOffset + i * kNameSize, table.names[i].data(), kNameSize);
    table.storedSizes[i] = static_cast<int32_t>(in.LE32(kStoredSizesOffset + i * 4));
    table.uncompressedSizes[i] = static_cast<int32_t>(in.LE32(kUncompressedSizesOffset + i * 4));
  }
  return table;
}

}  // namespace VkSetting
