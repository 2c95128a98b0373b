#pragma once
// The crosspoint scratchpad's file (*.spd): a comment header, then per row
// a "SYN" line with its Sync2 flag and, when the row holds an input, an
// "SWX" line with it. Plain text, lines ending in CR LF; the reader also
// takes LF alone. Plain C++, so the codec runs without a window.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tellan {

// One row as it is saved: input 0 writes no SWX line.
struct ScratchpadRow {
  uint16_t output = 0;
  uint16_t input = 0;
  bool sync2 = false;
};

// The local time as the header gives it ("%Y-%m-%d, %H:%M:%S"); empty when
// it cannot be converted.
std::string ScratchpadTime(std::time_t when);
// The whole file: header with the time text, then each row's lines in order.
std::string WriteScratchpad(const std::vector<ScratchpadRow>& rows, std::string_view time);
// Writes the text whole through a temporary renamed over the target, so a
// longer old file leaves nothing behind and a failure keeps it; false when
// any step failed.
bool SaveScratchpad(const std::filesystem::path& path, std::string_view text);

// The fields of a line: every comma ends one, empty fields count, nothing
// is trimmed.
std::vector<std::string_view> SplitCommas(std::string_view line);

// What a scratchpad of outputs first..last, whose inputs go up to the limit,
// takes from a file.
struct ScratchpadRange {
  uint16_t firstOutput = 0;
  uint16_t lastOutput = 0;
  uint16_t inputLimit = 0xFFFF;
};

// One line that changes a row: its input (clamped to the limit), or its
// Sync2 ticked.
struct ScratchpadEntry {
  enum class Kind { kInput, kSync2 };
  Kind kind = Kind::kInput;
  uint16_t output = 0;
  uint16_t input = 0;  // kInput only
  bool operator==(const ScratchpadEntry&) const = default;
};

// The lines of a file's text that change a row of the range, in file order.
// Empty and "#" lines are skipped; a keyword other than "SWX" or "SYN"
// (compared exactly), an SWX line of other than 3 or 4 fields, a SYN line
// of other than 3, an input of 0, a Sync2 flag other than 1 and an output
// outside the range are ignored.
std::vector<ScratchpadEntry> ReadScratchpad(std::string_view text, const ScratchpadRange& range);

}  // namespace tellan
