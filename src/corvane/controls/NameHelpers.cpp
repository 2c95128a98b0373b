/*
 * Converts between fixed-width, zero-filled char fields and strings, and raises the number at the
 * end of a name. For the next name the digit run is split off, reduced modulo 65536, raised by one
 * and appended again without leading zeros. No state is kept between calls.
 */
#include "corvane/controls/NameHelpers.h"

#include <algorithm>
#include <cstring>

#include "corvane/model/CfgFieldText.h"
#include "platform/Ansi.h"
#include "platform/NumberFormat.h"

namespace VkControl {

namespace {

// Start of the trailing run of digits (text.size() when there is none).
size_t TrailingDigits(const std::string& text) {
  size_t start = text.size();
  while (start > 0 && platform::IsDigit(text[start - 1])) --start;
  return start;
}

// The low 16 bits of a run of decimal digits.
uint16_t Low16(const std::string& digits) {
  uint16_t v = 0;
  // Wrapping at each digit gives the same result as reducing the full value once, so a run of any
  // length works: "65537" yields 1.
  for (char c : digits) v = static_cast<uint16_t>(v * 10u + static_cast<unsigned>(c - '0'));
  return v;
}

}  // namespace

std::string CStringFromCharBuf(const char* buffer, size_t n) {
  if (!buffer || n == 0) return std::string();
  return platform::ansi::ReadField(buffer, n);
}

int CopyCharBuf(const char* source, size_t sourceLength, char* destination, size_t destinationSize) {
  if (!destination || destinationSize == 0) return 0;
  // A null source counts as empty, so the whole destination is cleared.
  const size_t count = source ? std::min(sourceLength, destinationSize - 1) : 0;
  if (count) std::memcpy(destination, source, count);
  std::memset(destination + count, 0, destinationSize - count);
  return 0;
}

bool IsAllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!platform::IsDigit(c)) return false;
  return true;
}

bool IsIncrementableName(const std::string& text) {
  if (text.empty()) return false;
  if (IsAllDigits(text)) return true;
  const size_t start = TrailingDigits(text);
  // Any non-zero digit makes the run's full value non-zero.
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] != '0') return true;
  return false;
}

bool IncrementName(std::string& text, size_t maxLength) {
  if (text.empty()) return false;
  const size_t start = IsAllDigits(text) ? 0 : TrailingDigits(text);
  const uint16_t v = Low16(text.substr(start));
  // "Cam000" and "Cam65536" both come out as 0 and are refused.
  if (v == 0) return false;
  // "Cam007" becomes "Cam8", and "Cam65535" wraps to "Cam0".
  const std::string candidate = text.substr(0, start) + std::to_string(static_cast<uint16_t>(v + 1));
  if (corvane::cfgtext::WideLength(candidate) > maxLength) return false;
  text = candidate;
  return true;
}

}  // namespace VkControl
