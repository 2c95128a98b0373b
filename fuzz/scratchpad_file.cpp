// A scratchpad file read into a scratchpad of 16 outputs, and the entries
// written back.
// Reaches: tellan::ReadScratchpad tellan::WriteScratchpad
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tellan/ScratchpadFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const uint16_t limit = size % 2 ? 16 : 0xFFFF;
  std::vector<tellan::ScratchpadRow> rows;
  for (const tellan::ScratchpadEntry& e : tellan::ReadScratchpad(text, {1, 16, limit})) {
    if (e.output < 1 || e.output > 16 || e.input > limit) __builtin_trap();
    rows.push_back({e.output, e.input, e.kind == tellan::ScratchpadEntry::Kind::kSync2});
  }
  tellan::WriteScratchpad(rows, "2026-12-16, 01:02:03");
  return 0;
}
