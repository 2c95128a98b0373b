// Text pasted into the data-key list editor's key grid: the first byte gives
// the number of grid columns, the rest is the clipboard text. Every line keeps
// at most that many fields, and no field holds a tab or a line break.
// Reaches: VkControl::SplitDKPasteText
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "corvane/listeditors/DKPasteText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  vkfuzz::Input in(data, size);
  const size_t columns = in.Byte() % 6;
  const std::string_view text = in.Take(in.Size());
  size_t total = 0;
  for (const auto& line : VkControl::SplitDKPasteText(text, columns)) {
    if (line.size() > columns) __builtin_trap();
    for (const auto& field : line) {
      if (field.find_first_of("\t\r\n") != std::string::npos) __builtin_trap();
      total += field.size();
    }
  }
  if (total > text.size()) __builtin_trap();
  return 0;
}
