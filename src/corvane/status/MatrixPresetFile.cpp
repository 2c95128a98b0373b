/*
 * Converts preset rows to the text of a preset file and back. Saving goes from Format through
 * Write, which replaces the target only at the final commit. Loading goes from Read to Parse,
 * which yields plain lines; AssignRows then groups them into preset rows with the caller's id
 * lookup. Text is converted between UTF-8 and the ANSI code page at this boundary.
 */
#include "corvane/status/MatrixPresetFile.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/Ansi.h"
#include "platform/AtomicFile.h"

namespace VkControl {

namespace matrixpresetfile {

// Text before the first comma and after it; a text without one is all rest.
std::pair<std::string, std::string> SplitKeyword(const std::string& line) {
  const size_t comma = line.find(',');
  if (comma == std::string::npos) return {std::string(), line};
  return {line.substr(0, comma), line.substr(comma + 1)};
}

}  // namespace matrixpresetfile

std::string MatrixPresetFile::HeaderLine(const std::tm& t) {
  char stamp[32];
  // The remainders keep each field to two digits, so the stamp fits its buffer. Adding 100 handles
  // years before 1900: tm_year 125 gives 25, and -1 gives 99.
  std::snprintf(stamp, sizeof stamp, "%02d/%02d/%02d %02d:%02d:%02d", (t.tm_mon + 1) % 100, t.tm_mday % 100,
                ((t.tm_year % 100) + 100) % 100, t.tm_hour % 100, t.tm_min % 100, t.tm_sec % 100);
  return std::string(kHeaderMark) + ", created: " + stamp;
}

std::string MatrixPresetFile::Format(const std::vector<Row>& rows, const std::tm& localTime) {
  std::string out = HeaderLine(localTime) + "\r\n";
  for (const Row& row : rows) {
    // A row without a destination writes nothing, not even its lock; a cell without a source is
    // skipped likewise.
    if (row.destination.empty()) continue;
    const std::string dest = platform::ansi::FromUtf8(row.destination);
    if (row.locked) out += "LCK," + dest + "\r\n";
    for (const auto& [source, level] : row.switches) {
      if (source.empty()) continue;
      out += "SWX," + dest + "," + platform::ansi::FromUtf8(source) + "," + platform::ansi::FromUtf8(level) + "\r\n";
    }
  }
  return out;
}

bool MatrixPresetFile::Write(const std::filesystem::path& path, const std::vector<Row>& rows,
                             const std::tm& localTime) {
  platform::AtomicFile file;
  if (!file.Open(path)) return false;
  // Returning before Commit leaves the existing file as it was.
  if (!file.Write(Format(rows, localTime))) return false;
  return file.Commit();
}

MatrixPresetFile::Contents MatrixPresetFile::Parse(std::string_view bytes) {
  Contents contents;
  size_t pos = 0;
  bool first = true;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    // Computed before end is adjusted: a last line without LF ends at the end of the bytes, and
    // pos then stops the loop.
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view raw = bytes.substr(pos, end - pos);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    pos = next;
    if (first) {
      first = false;
      contents.hasHeader = true;
      // A first line shorter than the mark simply compares unequal. It is consumed as the header
      // even when invalid; the caller decides by validHeader.
      contents.validHeader = raw.substr(0, kHeaderMark.size()) == kHeaderMark;
      continue;
    }
    Line line;
    // "SWX,D1,S1,L1" splits into keyword SWX and rest "D1,S1,L1"; the next steps take D1 as
    // destination, S1 as source and L1 as level.
    const auto [keyword, afterKeyword] = matrixpresetfile::SplitKeyword(platform::ansi::ToUtf8(raw));
    line.keyword = keyword;
    std::string rest = afterKeyword;
    // The destination ends at a comma after its first character; without
    // one the whole rest is the destination and the rest stays.
    const size_t comma = rest.find(',');
    if (comma != std::string::npos && comma > 0) {
      line.destination = rest.substr(0, comma);
      rest = rest.substr(comma + 1);
    } else {
      line.destination = rest;
    }
    if (line.keyword == "SWX") {
      const size_t split = rest.find(',');
      // Without a second comma, substr takes the whole rest as the source and the level stays
      // empty.
      line.source = rest.substr(0, split);
      if (split != std::string::npos) line.level = rest.substr(split + 1);
    }
    contents.lines.push_back(std::move(line));
  }
  return contents;
}

std::optional<MatrixPresetFile::Contents> MatrixPresetFile::Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return Parse(bytes);
}

// Only neighbouring lines are compared: ids 5, 5, 7, 5 give rows 0, 0, 1, 2, so a destination that
// comes back later starts a new row. Without a lookup all lines share one id and land in row 0.
void MatrixPresetFile::AssignRows(std::vector<Line>& lines, const std::function<int(const std::string&)>& destIdOf) {
  size_t counter = 0, current = 0;
  int previous = 0;
  for (Line& line : lines) {
    const int id = destIdOf ? destIdOf(line.destination) : 0xFFFF;
    if (id != previous) {
      current = counter++;
      previous = id;
    }
    line.row = current;
  }
}

// Only the text after the last dot counts: "a.b.txt" becomes "a.b.preset", and "show" and "show."
// both become "show.preset". The comparison is case-sensitive, so "x.PRESET" is rewritten too.
std::filesystem::path MatrixPresetFile::ForceExtension(const std::filesystem::path& chosen) {
  std::string name = chosen.filename().string();
  const size_t dot = name.rfind('.');
  // Appending in place: building "." + extension as a temporary trips a
  // false -Wrestrict of GCC 12 at -O3.
  if (dot == std::string::npos) {
    name.push_back('.');
    name.append(kExtension);
  } else if (name.compare(dot + 1, std::string::npos, kExtension) != 0) {
    name.resize(dot + 1);
    name.append(kExtension);
  }
  return chosen.parent_path() / name;
}

}  // namespace VkControl
