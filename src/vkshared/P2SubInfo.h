#pragma once
// The sub-information record of a P2 device ("Present sub info"): 128 bytes,
// big-endian, ending in a table of version entries. The device model and the
// panel information page read it alike.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/ByteOrder.h"

namespace P2SubInfo {

inline constexpr size_t kSize = 128;
// Field offsets.
inline constexpr size_t kBoardNumber = 0;     // u16
inline constexpr size_t kEntityType = 2;      // u32
inline constexpr size_t kModelName = 6;       // narrow text
inline constexpr size_t kModelNameSize = 32;  //
inline constexpr size_t kVersionCount = 38;   // u16
inline constexpr size_t kVersionEntries = 40;
// A version entry: {u16 id, u16 value: major in the high byte, minor in the low}.
inline constexpr size_t kVersionEntrySize = 4;
inline constexpr size_t kVersionId = 0;
inline constexpr size_t kVersionValue = 2;
inline constexpr size_t kMaxVersionEntries = (kSize - kVersionEntries) / kVersionEntrySize;
static_assert(kMaxVersionEntries == 22);

// The value of the first version entry with the id. The count comes from the
// device: never past the entries the record holds, nor past what arrived of
// a shorter copy.
inline bool FindVersion(const platform::PayloadReader& record, uint16_t id, uint16_t& value) {
  const size_t count = std::min<size_t>(record.BE16(kVersionCount), kMaxVersionEntries);
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kVersionEntries + kVersionEntrySize * i;
    if (!record.Holds(entry, kVersionEntrySize)) break;
    if (record.BE16(entry + kVersionId) != id) continue;
    value = record.BE16(entry + kVersionValue);
    return true;
  }
  return false;
}

}  // namespace P2SubInfo
