#pragma once
// Router records of a system controller as its maps hold them, written byte
// by byte at their documented offsets (network byte order, the reentry flag
// and the destination status in the PC's order), and a recorder of the
// messages a matrix dialog sends to its own window.
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vkshared/MapIdToPtr.h"

namespace matrixfix {

inline void Be16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void Name(uint8_t* p, const std::string& bytes) {
  std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), 8));
}

// Level: id u16 at 0, number u16 at 2, nickname 8 bytes at 36.
inline p2_com_level_data Level(uint16_t id, uint16_t number, const std::string& nick) {
  uint8_t b[325] = {};
  Be16(b, id);
  Be16(b + 2, number);
  Name(b + 36, nick);
  p2_com_level_data r;
  static_assert(sizeof r == sizeof b);
  std::memcpy(&r, b, sizeof b);
  return r;
}

// Destination: id u16 at 0, English name at 44, outputs u16 at 52 + 2(L-1),
// reentry flag u32 at 86 in the PC's order.
inline p2_com_destination_data Dest(uint16_t id, const std::string& name,
                                    std::vector<std::pair<int, uint16_t>> outputs = {}, bool reentry = false) {
  uint8_t b[90] = {};
  Be16(b, id);
  Name(b + 44, name);
  for (auto [level, port] : outputs) Be16(b + 52 + 2 * (level - 1), port);
  const uint32_t flag = reentry ? 1 : 0;
  std::memcpy(b + 86, &flag, 4);
  p2_com_destination_data r;
  static_assert(sizeof r == sizeof b);
  std::memcpy(&r, b, sizeof b);
  return r;
}

// Source: id u16 at 0, English name at 44, inputs u16 at 52 + 2(L-1).
inline p2_com_source_data Source(uint16_t id, const std::string& name,
                                 std::vector<std::pair<int, uint16_t>> inputs = {}) {
  uint8_t b[86] = {};
  Be16(b, id);
  Name(b + 44, name);
  for (auto [level, port] : inputs) Be16(b + 52 + 2 * (level - 1), port);
  p2_com_source_data r;
  static_assert(sizeof r == sizeof b);
  std::memcpy(&r, b, sizeof b);
  return r;
}

// One level of a destination status: source, R flag, C flag.
struct LevelStatus {
  int level;
  uint16_t source;
  bool r = false;
  bool c = false;
};

// Destination status in the PC's order: destination u16 at 0, locked u32 at
// 2, per level id L from offset 6 + 10(L-1): source u16, R u32, C u32.
inline ComDstStatus Status(uint16_t dest, bool locked, std::vector<LevelStatus> levels) {
  uint8_t b[176] = {};
  std::memcpy(b, &dest, 2);
  const uint32_t lock = locked ? 1 : 0;
  std::memcpy(b + 2, &lock, 4);
  for (const LevelStatus& l : levels) {
    uint8_t* p = b + 6 + 10 * (l.level - 1);
    const uint32_t r = l.r, c = l.c;
    std::memcpy(p, &l.source, 2);
    std::memcpy(p + 2, &r, 4);
    std::memcpy(p + 6, &c, 4);
  }
  ComDstStatus s;
  static_assert(sizeof s == sizeof b);
  std::memcpy(&s, b, sizeof b);
  return s;
}

// The maps of a small router: levels VIDEO (id 1, number 1), AUD1 (id 2,
// number 3), AUD2 (id 3, number 3: same number, not shown by number), TC (id
// 18, number 2: above the take's levels) and AUD8 (id 8, number 4);
// destinations MON1 (id 1), VTR1 (id 2), RE1 (id 3, a reentry) and MON3 (id
// 4); sources CAM1 (1), CAM2 (2), VT5 (5), RE1 (9).
struct RouterMaps {
  CMapIdToPtr<p2_com_level_data> levels;
  CMapIdToPtr<p2_com_destination_data> dests;
  CMapIdToPtr<p2_com_source_data> sources;
  CMapIdToPtr<ComDstStatus> status;

  template <class T>
  static void Put(CMapIdToPtr<T>& map, uint16_t id, const T& r) {
    map.SetData(id, &r);
  }
  RouterMaps() {
    Put(levels, 1, Level(1, 1, "VIDEO"));
    Put(levels, 2, Level(2, 3, "AUD1"));
    Put(levels, 3, Level(3, 3, "AUD2"));
    Put(levels, 18, Level(18, 2, "TC"));
    Put(levels, 8, Level(8, 4, "AUD8"));
    Put(levels, 10, Level(10, 5, "AUD10"));
    Put(dests, 1, Dest(1, "MON1", {{1, 1}, {2, 1}}));
    Put(dests, 2, Dest(2, "VTR1", {{1, 2}}));
    Put(dests, 3, Dest(3, "RE1", {}, true));
    Put(dests, 4, Dest(4, "MON3", {{1, 4}, {8, 4}}));
    Put(sources, 1, Source(1, "CAM1", {{1, 1}, {2, 1}}));
    Put(sources, 2, Source(2, "CAM2", {{1, 2}}));
    Put(sources, 5, Source(5, "VT5", {{2, 5}, {8, 5}}));
    Put(sources, 9, Source(9, "RE1"));
  }
  void SetStatus(const ComDstStatus& s) { status.SetData(s.destId, &s); }
};

// A message a dialog sent to its own window, with the take's bytes.
struct Sent {
  uint32_t msg = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const Sent&) const = default;
};

inline Sent Capture(const platform::Message& m) {
  Sent s{m.msg, m.wParam, m.lParam, {}};
  if (auto* b = m.PayloadAs<std::vector<uint8_t>>()) s.bytes = *b;
  return s;
}

// The bytes of a take: FF FF FF FF, destination and sources in the PC's order.
inline std::vector<uint8_t> TakeBytes(uint16_t dest, std::initializer_list<std::pair<int, uint16_t>> sources,
                                      int levels = 17) {
  std::vector<uint8_t> b(6 + 2 * levels, 0);
  b[0] = b[1] = b[2] = b[3] = 0xFF;
  std::memcpy(b.data() + 4, &dest, 2);
  for (auto [level, source] : sources) std::memcpy(b.data() + 6 + 2 * (level - 1), &source, 2);
  return b;
}

// Copies every record of one map into another (a controller's maps filled
// from the fixture's); the first field of each record is its id, big-endian.
template <class T>
void CopyRecords(const CMapIdToPtr<T>& from, CMapIdToPtr<T>& to) {
  T r{};
  for (int found = from.GetFirst(&r); found == 0;) {
    const uint16_t id = platform::GetBE16(reinterpret_cast<const uint8_t*>(&r));
    to.SetData(id, &r);
    found = from.GetNext(id, &r);
  }
}

}  // namespace matrixfix
