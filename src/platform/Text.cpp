/*
 * Parses a leading number from text independently of the process locale. The three readers share
 * one course: skip white space, take a sign, consume digits, then report through SetUsed how far
 * they came. A count of 0 is how a caller tells a text without a number from a real zero.
 */
#include "platform/Text.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>

#include "platform/NumberFormat.h"

namespace platform {

namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

size_t SkipSpace(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  return i;
}

void SetUsed(size_t* used, size_t n) {
  if (used != nullptr) *used = n;
}

}  // namespace

int32_t ReadInt(std::string_view s, size_t* used) {
  size_t i = SkipSpace(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  const size_t digits = i;
  // This is 2^31, one more than INT32_MAX, so that "-2147483648" survives the clamp. Holding value
  // there also keeps value * 10 well within 64 bits however many digits follow.
  constexpr int64_t kLimit = static_cast<int64_t>(INT32_MAX) + 1;
  int64_t value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    value = value * 10 + (s[i] - '0');
    if (value > kLimit) value = kLimit;
  }
  if (i == digits) {
    SetUsed(used, 0);
    return 0;
  }
  SetUsed(used, i);
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  return static_cast<int32_t>(value);
}

double ReadReal(std::string_view s, size_t* used) {
  size_t i = SkipSpace(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Only the decimal form: a letter after the sign is no number here.
  if (i >= s.size() || !(IsDigit(s[i]) || (s[i] == '.' && i + 1 < s.size() && IsDigit(s[i + 1])))) {
    SetUsed(used, 0);
    return 0.0;
  }
  double value = 0.0;
  // The sign was consumed above because from_chars accepts no '+'.
  const char* first = s.data() + i;
  const auto r = std::from_chars(first, s.data() + s.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Beyond a double: let the C library say whether it over- or underflowed.
    static const locale_t cLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string number(first, r.ptr);
    // With "1e999" this gives infinity, which the next line turns into DBL_MAX; "1e-999" gives 0.
    value = cLocale != nullptr ? std::fabs(::strtod_l(number.c_str(), nullptr, cLocale)) : DBL_MAX;
    if (!std::isfinite(value)) value = DBL_MAX;
  } else if (r.ec != std::errc()) {
    SetUsed(used, 0);
    return 0.0;
  }
  SetUsed(used, static_cast<size_t>(r.ptr - s.data()));
  return negative ? -value : value;
}

uint32_t ReadHex(std::string_view s, size_t* used) {
  size_t i = SkipSpace(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // The prefix is skipped only when a hexadecimal digit follows: "0xg" reads as the single digit
  // 0, with a count of 1.
  if (i + 2 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && HexDigit(s[i + 2]) >= 0) i += 2;
  const size_t digits = i;
  uint64_t value = 0;
  bool overflow = false;
  for (; i < s.size() && HexDigit(s[i]) >= 0; ++i) {
    value = value * 16 + static_cast<uint64_t>(HexDigit(s[i]));
    if (value > UINT32_MAX) {
      // Remembered apart from value, so that a minus sign does not negate the clamped 0xFFFFFFFF
      // into 1.
      overflow = true;
      value = UINT32_MAX;
    }
  }
  if (i == digits) {
    SetUsed(used, 0);
    return 0;
  }
  SetUsed(used, i);
  if (overflow) return UINT32_MAX;
  const uint32_t v = static_cast<uint32_t>(value);
  return negative ? static_cast<uint32_t>(0u - v) : v;
}

}  // namespace platform
