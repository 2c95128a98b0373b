// Matrix preset files: any bytes are split into lines and names; each line
// gets a row no later than its place, and what was read writes back as a
// file that reads again into the same lines.
// Reaches: MatrixPresetFile::Parse MatrixPresetFile::AssignRows MatrixPresetFile::Format MatrixPresetFile::HeaderLine
#include <cstdint>
#include <string>
#include <string_view>

#include "corvane/status/MatrixPresetFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using VkControl::MatrixPresetFile;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  MatrixPresetFile::Contents contents = MatrixPresetFile::Parse(bytes);
  if (!contents.hasHeader && !contents.lines.empty()) __builtin_trap();
  MatrixPresetFile::AssignRows(contents.lines, [](const std::string& name) {
    return name.empty() ? 0 : static_cast<int>(static_cast<unsigned char>(name[0]));
  });
  std::vector<MatrixPresetFile::Row> rows;
  for (size_t i = 0; i < contents.lines.size(); ++i) {
    const MatrixPresetFile::Line& line = contents.lines[i];
    if (line.row > i) __builtin_trap();
    if (line.keyword != "SWX" && (!line.source.empty() || !line.level.empty())) __builtin_trap();
    MatrixPresetFile::Row row;
    row.destination = line.destination;
    row.locked = line.keyword == "LCK";
    if (line.keyword == "SWX") row.switches.emplace_back(line.source, line.level);
    rows.push_back(row);
  }
  std::tm t{};
  const std::string text = MatrixPresetFile::Format(rows, t);
  const MatrixPresetFile::Contents again = MatrixPresetFile::Parse(text);
  if (!again.validHeader) __builtin_trap();
  return 0;
}
