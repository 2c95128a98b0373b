/*
 * Turns scratchpad rows into text, and text back into the changes it asks for. WriteScratchpad and
 * ReadScratchpad work in memory alone, and SaveScratchpad puts finished text on disk. Reading cuts
 * the text into lines, splits each at its commas and keeps the valid ones within the range; the
 * split fields are views into the caller's text, while the returned entries hold plain values.
 */
#include "tellan/ScratchpadFile.h"

#include <algorithm>
#include <cstdio>

#include "platform/AtomicFile.h"
#include "platform/Text.h"

namespace tellan {

namespace {

constexpr std::string_view kEol = "\r\n";

// A number field as the file's numbers are read: leading blanks skipped,
// non-numeric text 0, taken as 16 bits.
uint16_t Field16(std::string_view field) { return static_cast<uint16_t>(platform::ReadInt(field)); }

bool InRange(uint16_t output, const ScratchpadRange& range) {
  return output >= range.firstOutput && output <= range.lastOutput;
}

// Lines shorter than the keyword's fields are ignored like the other
// malformed lines (never read past their fields).
void ReadLine(std::string_view line, const ScratchpadRange& range, std::vector<ScratchpadEntry>& out) {
  const std::vector<std::string_view> fields = SplitCommas(line);
  if (fields.size() < 2) return;
  if (fields[0] == "SWX") {
    if (fields.size() < 3 || fields.size() > 4) return;
    const uint16_t output = Field16(fields[1]);
    const uint16_t input = Field16(fields[2]);
    if (input == 0 || !InRange(output, range)) return;
    // An input above the limit is lowered, not dropped: with a limit of 128, "SWX,5,200,1" gives
    // output 5 the input 128. The fourth field is not looked at.
    out.push_back({ScratchpadEntry::Kind::kInput, output, std::min(input, range.inputLimit)});
  } else if (fields[0] == "SYN") {
    if (fields.size() != 3) return;
    const uint16_t output = Field16(fields[1]);
    const auto flag = static_cast<uint8_t>(platform::ReadInt(fields[2]));
    // A line with flag 0 yields no entry, so an entry can tick Sync2 but not clear it.
    if (flag != 1 || !InRange(output, range)) return;
    out.push_back({ScratchpadEntry::Kind::kSync2, output, 0});
  }
}

}  // namespace

std::string ScratchpadTime(std::time_t when) {
  std::tm local{};
  if (!localtime_r(&when, &local)) return {};
  char text[64];
  const size_t n = std::strftime(text, sizeof(text), "%Y-%m-%d, %H:%M:%S", &local);
  return std::string(text, n);
}

std::string WriteScratchpad(const std::vector<ScratchpadRow>& rows, std::string_view time) {
  std::string text = "#Scratchpad File for KRL utility,  created: ";
  text += time;
  text += kEol;
  // Large enough: the longest line, "SWX,65535,65535,1", has 17 characters.
  char line[64];
  for (const ScratchpadRow& row : rows) {
    std::snprintf(line, sizeof(line), "SYN,%d,%d", row.output, row.sync2 ? 1 : 0);
    text += line;
    text += kEol;
    if (row.input == 0) continue;
    std::snprintf(line, sizeof(line), "SWX,%d,%d,1", row.output, row.input);
    text += line;
    text += kEol;
  }
  return text;
}

bool SaveScratchpad(const std::filesystem::path& path, std::string_view text) {
  platform::AtomicFile file;
  // Stops at the first failure, so Commit runs only after the whole text was written.
  return file.Open(path) && file.Write(text) && file.Commit();
}

// The views borrow from the line's characters, which must outlive them. "SYN,5,1" gives three
// fields; an empty line gives one empty field.
std::vector<std::string_view> SplitCommas(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t comma = line.find(','); comma != std::string_view::npos; comma = line.find(',', start)) {
    fields.push_back(line.substr(start, comma - start));
    start = comma + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

std::vector<ScratchpadEntry> ReadScratchpad(std::string_view text, const ScratchpadRange& range) {
  std::vector<ScratchpadEntry> entries;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    // Without a line feed, end is npos and substr takes the rest, so a last line that lacks one is
    // still read.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // CR LF as text mode reads it.
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    ReadLine(line, range, entries);
  }
  return entries;
}

}  // namespace tellan
