#pragma once
// Small text helpers shared by every layer.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Without leading and trailing white space (blank, tab, CR, LF, VT, FF).
inline std::string_view Trim(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// Equal when compared without regard to ASCII letter case.
inline bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Sign (-1, 0, 1) of a comparison without regard to ASCII letter case; a
// text that is a prefix of the other sorts first.
inline int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Characters, not bytes, of a UTF-8 text: a sequence counts once.
inline size_t CharacterCount(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// Lenient number readers, the same whatever the process locale (a decimal
// comma locale must not read "2.5" as 2). Each skips leading white space and
// reads the longest leading number; a text without one gives 0. `used`, when
// given, receives the count of characters read (0 when no number was found).

// Like _wtoi: an optional sign and decimal digits; clamped to 32 bits.
int32_t ReadInt(std::string_view s, size_t* used = nullptr);
// Like atof, decimal forms only ("1.5", ".5", "2.", "1e-3"): no hexadecimal
// or "inf"/"nan" spellings, so the result is always finite; a value beyond
// the range of a double reads as the largest one of its sign.
double ReadReal(std::string_view s, size_t* used = nullptr);
// Like wcstoul with base 16 and a 32-bit unsigned long: an optional sign
// (a minus negates modulo 2^32), an optional "0x", hexadecimal digits;
// 0xFFFFFFFF when the digits do not fit.
uint32_t ReadHex(std::string_view s, size_t* used = nullptr);

}  // namespace platform
