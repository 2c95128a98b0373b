/*
 * Reads the lists of a status record by byte offset. LayoutOf gives the places of a list,
 * EntryCount cuts the device's count to what fits, and the indexed readers check the index against
 * it before they touch an entry. FirstStatusWord and Temperature read fixed places and ignore the
 * counts.
 */
#include "vkshared/SubEntityStatus.h"

#include "platform/ByteOrder.h"

namespace p2subentity {

ListLayout LayoutOf(List list) {
  switch (list) {
    case List::Rails:
      return {2, 84, 8};
    case List::PowerSupplies:
      return {3, 4, 5};
    case List::Fans:
      return {148, 149, 6};
  }
  return {2, 84, 8};
}

size_t EntryCount(const p2_present_subentity_status_data& record, List list) {
  const ListLayout l = LayoutOf(list);
  const size_t claimed = platform::PayloadReader(record.bytes).U8(l.countAt);
  // Whole entries from the list's start to the end of the record: with 259 bytes, rails have (259
  // - 84) / 8 = 21 places, so a claimed 255 becomes 21.
  const size_t fit = (sizeof(record.bytes) - l.first) / l.stride;
  return claimed < fit ? claimed : fit;
}

const uint8_t* Entry(const p2_present_subentity_status_data& record, List list, size_t i) {
  if (i >= EntryCount(record, list)) return nullptr;
  const ListLayout l = LayoutOf(list);
  return record.bytes + l.first + l.stride * i;
}

bool GetRail(const p2_present_subentity_status_data& record, size_t i, RailEntry* out) {
  if (!out || i >= EntryCount(record, List::Rails)) return false;
  const ListLayout l = LayoutOf(List::Rails);
  const platform::PayloadReader r(record.bytes);
  out->rails = r.BE32(l.first + l.stride * i);
  out->state = r.BE32(l.first + l.stride * i + 4);
  return true;
}

namespace {

// Offset inside an entry, added to the entry's start. For rails it is the word GetRail returns as
// state.
size_t StatusWordAt(List list) {
  switch (list) {
    case List::Rails:
      return 4;
    case List::PowerSupplies:
      return 1;
    case List::Fans:
      return 2;
  }
  return 0;
}

}  // namespace

bool GetStatusWord(const p2_present_subentity_status_data& record, List list, size_t i, uint32_t* out) {
  if (!out || i >= EntryCount(record, list)) return false;
  const ListLayout l = LayoutOf(list);
  *out = platform::PayloadReader(record.bytes).BE32(l.first + l.stride * i + StatusWordAt(list));
  return true;
}

uint32_t FirstStatusWord(const p2_present_subentity_status_data& record, List list) {
  // With no index to check, this reads byte 88 for rails, 5 for power supplies and 151 for fans.
  return platform::PayloadReader(record.bytes).BE32(LayoutOf(list).first + StatusWordAt(list));
}

uint16_t Temperature(const p2_present_subentity_status_data& record) {
  return platform::PayloadReader(record.bytes).BE16(221);
}

}  // namespace p2subentity
