#pragma once
// Pasted key-grid text cut into lines of fields, without Qt: a tab ends a
// field; a CR or an LF ends the field and the line, and one more CR or LF
// right after it belongs to the same line end (CR LF, LF CR and LF LF end one
// line); the last line needs no line end. A line keeps at most maxFields
// fields; empty fields count.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace VkControl {

using DKPasteLine = std::vector<std::string>;

inline std::vector<DKPasteLine> SplitDKPasteText(std::string_view text, size_t maxFields) {
  std::vector<DKPasteLine> lines;
  DKPasteLine line;
  std::string field;
  bool open = false;  // the current line has begun
  auto endField = [&] {
    if (line.size() < maxFields) line.push_back(field);
    field.clear();
  };
  auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t') {
      endField();
      open = true;
    } else if (isBreak(c)) {
      endField();
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      if (i + 1 < text.size() && isBreak(text[i + 1])) ++i;
    } else {
      field.push_back(c);
      open = true;
    }
  }
  if (open) {
    endField();
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace VkControl
