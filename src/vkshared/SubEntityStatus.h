#pragma once
// Entries of a controller's sub-entity status record by index. The record's
// counts come from the device (up to 255 each) and may claim more entries
// than the 259 bytes hold: only entries lying wholly inside are read.
#include <cstddef>
#include <cstdint>

#include "vkshared/P2BoardRecords.h"

namespace p2subentity {

enum class List { Rails, PowerSupplies, Fans };

// Count byte, first entry and entry size of each list.
struct ListLayout {
  size_t countAt;
  size_t first;
  size_t stride;
};
ListLayout LayoutOf(List list);

// The entries of the list that the record holds: the count byte, cut to the
// entries that fit.
size_t EntryCount(const p2_present_subentity_status_data& record, List list);
// The bytes of entry i, or null when i is not below EntryCount.
const uint8_t* Entry(const p2_present_subentity_status_data& record, List list, size_t i);

// A rail entry: rail bits and state bits (both big-endian on the wire).
struct RailEntry {
  uint32_t rails = 0;
  uint32_t state = 0;
};
bool GetRail(const p2_present_subentity_status_data& record, size_t i, RailEntry* out);

// The 32-bit status word of entry i (top bit: good): rails at +4, power
// supplies at +1, fans at +2 of their entries. False when i is not below
// EntryCount.
bool GetStatusWord(const p2_present_subentity_status_data& record, List list, size_t i, uint32_t* out);
// The status word of a list's first entry place, whatever the count says
// (the place always lies inside the record).
uint32_t FirstStatusWord(const p2_present_subentity_status_data& record, List list);
inline bool IsGood(uint32_t statusWord) { return (statusWord & 0x80000000u) != 0; }

// The temperature in degrees Celsius.
uint16_t Temperature(const p2_present_subentity_status_data& record);

}  // namespace p2subentity
