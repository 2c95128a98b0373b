#pragma once
// Salvo groups and entries, panel status records and configured panels as
// the controller's maps and model hold them, written byte by byte at their
// documented offsets (network byte order; the configured panel's id in the
// PC's order), and a recorder of what a status dialog sends to its own
// window, and the texts and colours of a grid row.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MatrixFixtures.h"
#include "corvane/model/P2ConfigRecords.h"
#include "corvane/model/P2StatusRecords.h"
#include "platform/Messages.h"
#include "vkdialog/MyCug.h"

namespace statusfix {

using matrixfix::Be16;
using matrixfix::Name;

inline void Be32(uint8_t* p, uint32_t v) {
  Be16(p, static_cast<uint16_t>(v >> 16));
  Be16(p + 2, static_cast<uint16_t>(v));
}

// Salvo group: id u16 at 0, English name 8 bytes at 42.
inline p2_salvo_group_data Group(uint16_t id, const std::string& name) {
  uint8_t b[50] = {};
  Be16(b, id);
  Name(b + 42, name);
  p2_salvo_group_data r;
  static_assert(sizeof r == sizeof b);
  std::memcpy(&r, b, sizeof b);
  return r;
}

// Salvo entry: id u16 at 0, group u16 at 2, destination u16 at 4, source of
// level id k u16 at 6 + 2(k-1).
inline p2_com_salvo_entry_data Entry(uint16_t id, uint16_t group, uint16_t dest,
                                     std::vector<std::pair<int, uint16_t>> sources) {
  uint8_t b[40] = {};
  Be16(b, id);
  Be16(b + 2, group);
  Be16(b + 4, dest);
  for (auto [level, source] : sources) Be16(b + 6 + 2 * (level - 1), source);
  p2_com_salvo_entry_data r;
  static_assert(sizeof r == sizeof b);
  std::memcpy(&r, b, sizeof b);
  return r;
}

inline constexpr uint32_t Ip(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return (uint32_t(a) << 24) | (uint32_t(b) << 16) | (uint32_t(c) << 8) | d;
}

// Panel status: id u16 at 0, type u32 at 2 (37 = panel server), port byte at
// 6, IPv4 u32 at 7 (0 = none), status byte at 63.
inline p2_com_present_panel_status_data Panel(uint16_t id, uint32_t type, uint8_t port, uint32_t ip, uint8_t status) {
  p2_com_present_panel_status_data r{};
  static_assert(sizeof r == 64);
  Be16(r.bytes, id);
  Be32(r.bytes + 2, type);
  r.bytes[6] = port;
  Be32(r.bytes + 7, ip);
  r.bytes[63] = status;
  return r;
}

// Configured panel: id u16 at 0 in the PC's order, name 8 bytes at 2, IPv4
// u32 at 15.
inline std::unique_ptr<p2_com_panel_data> ConfigPanel(uint16_t id, const std::string& name, uint32_t ip = 0) {
  std::vector<uint8_t> b(sizeof(p2_com_panel_data), 0);
  std::memcpy(b.data(), &id, 2);
  Name(b.data() + 2, name);
  Be32(b.data() + 15, ip);
  auto r = std::make_unique<p2_com_panel_data>();
  std::memcpy(static_cast<void*>(r.get()), b.data(), b.size());
  return r;
}

template <class T>
void Put(CMapIdToPtr<T>& map, uint16_t id, const T& r) {
  map.SetData(id, &r);
}

// A message a dialog sent to its own window, with a text payload.
struct Sent {
  uint32_t msg = 0;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
  std::string text;
  bool operator==(const Sent&) const = default;
};

inline Sent Capture(const platform::Message& m) {
  Sent s{m.msg, m.wParam, m.lParam, {}};
  if (auto* t = m.PayloadAs<std::string>()) s.text = *t;
  return s;
}

// The texts of a grid row (row -1: the headings).
inline QStringList GridRow(const MyCug* g, long row) {
  QStringList out;
  for (int col = 0; col < g->ColCount(); ++col) out << g->QuickGetText(col, row);
  return out;
}

// A cell's own back colour, white when it has none.
inline COLORREF BackOf(const MyCug* g, int col, long row) {
  vkgrid::GridCell cell;
  g->GetCell(col, row, &cell);
  return cell.HasBackColor() ? cell.GetBackColor() : kGridWhite;
}

}  // namespace statusfix
