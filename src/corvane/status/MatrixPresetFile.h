#pragma once
// A matrix preset file (".preset"): 8-bit text naming destinations, sources
// and levels by their names. A header line, then per preset row with a
// destination "LCK,<destination>" when it is to be locked and one
// "SWX,<destination>,<source>,<level>" per level cell that names a source.
// Lines end with CR LF when written; on reading a line ends at LF and a CR
// before it is dropped. Names are UTF-8 inside and the program's ANSI code
// page in the file, so a name read from a record writes back as the same
// bytes. Plain code: the preset dialogs put the rows in and out of their grid.
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VkControl {

class MatrixPresetFile {
 public:
  static constexpr std::string_view kHeaderMark = "#MATRIX STATUS Preset";
  static constexpr std::string_view kExtension = "preset";

  // One preset row as saved: its destination, its lock and its level cells
  // (source name, level name) from left to right.
  struct Row {
    std::string destination;
    bool locked = false;
    std::vector<std::pair<std::string, std::string>> switches;
  };

  // One line after the header as read: its keyword ("LCK", "SWX" or any
  // other), the destination name, and for SWX the source and level names.
  struct Line {
    std::string keyword;
    std::string destination;
    std::string source;
    std::string level;
    size_t row = 0;  // the preset row it fills (AssignRows)
  };

  struct Contents {
    bool hasHeader = false;    // the file had a first line
    bool validHeader = false;  // it starts with the header mark
    std::vector<Line> lines;
  };

  // "#MATRIX STATUS Preset, created: MM/DD/YY HH:MM:SS".
  static std::string HeaderLine(const std::tm& localTime);
  // The whole file's bytes.
  static std::string Format(const std::vector<Row>& rows, const std::tm& localTime);
  // Writes the file whole (a temporary renamed over the target); false when
  // it could not be created or written, the old file then kept.
  static bool Write(const std::filesystem::path& path, const std::vector<Row>& rows, const std::tm& localTime);

  // Splits the file's bytes into lines; the first line is the header and
  // never data.
  static Contents Parse(std::string_view bytes);
  // The file read and parsed; nothing when it cannot be opened.
  static std::optional<Contents> Read(const std::filesystem::path& path);
  // Gives each line its preset row: a line whose destination id (from the
  // lookup) differs from the previous line's starts the next row, so
  // consecutive lines of one destination fill one row.
  static void AssignRows(std::vector<Line>& lines, const std::function<int(const std::string&)>& destIdOf);

  // The name with its extension forced to "preset": appended after a name
  // without one (after a final "."), any other extension replaced.
  static std::filesystem::path ForceExtension(const std::filesystem::path& chosen);
};

}  // namespace VkControl
