/*
 * Turns doubles into text and integers independently of the process locale. A format is checked
 * first and replaced by the fallback if it fails, then printed while the calling thread is
 * switched to the "C" locale. The integer route truncates with saturation and needs no locale
 * switch.
 */
#include "platform/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>

namespace platform {

namespace {

bool IsFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }

// The "C" locale, made once; uselocale switches only the calling thread.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

template <class T>
T Trunc(double value) {
  if (std::isnan(value)) return 0;
  // The largest int64_t rounds up to 2^63 as a double, so >= also catches 2^63 itself, which the
  // cast below could not represent.
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  return static_cast<T>(value);
}

}  // namespace

bool IsSafeDoubleFormat(std::string_view f) {
  int conversions = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] != '%') continue;
    ++i;
    if (i < f.size() && f[i] == '%') continue;
    while (i < f.size() && IsFlag(f[i])) ++i;
    int digits = 0;
    while (i < f.size() && IsDigit(f[i])) ++i, ++digits;
    if (digits > 2) return false;
    if (i < f.size() && f[i] == '.') {
      ++i;
      digits = 0;
      while (i < f.size() && IsDigit(f[i])) ++i, ++digits;
      if (digits > 2) return false;
    }
    if (i < f.size() && f[i] == 'l') ++i;
    if (i >= f.size()) return false;
    const char c = f[i];
    if (c != 'e' && c != 'E' && c != 'f' && c != 'F' && c != 'g' && c != 'G') return false;
    ++conversions;
  }
  // FormatDouble passes exactly one double, so a format with no conversion or with two is refused.
  // "%5.2lf mm" passes; "%d" and "%*f" fail at the conversion letter.
  return conversions == 1;
}

std::string FormatDouble(std::string_view format, double value, std::string_view fallback) {
  std::string f(IsSafeDoubleFormat(format) ? format : fallback);
  const locale_t c = CLocale();
  const locale_t old = c ? uselocale(c) : static_cast<locale_t>(nullptr);
  std::string out;
  // The first call only measures. The second writes into a buffer with one extra byte for the
  // terminating zero, which the resize then cuts off.
  const int size = std::snprintf(nullptr, 0, f.c_str(), value);
  if (size > 0) {
    out.assign(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(out.data(), out.size(), f.c_str(), value);
    out.resize(static_cast<size_t>(size));
  }
  if (c) uselocale(old);
  return out;
}

int64_t TruncToInt64(double value) { return Trunc<int64_t>(value); }
int32_t TruncToInt32(double value) { return Trunc<int32_t>(value); }

std::string FormatWithDecimals(double value, int32_t decimals, std::string_view format) {
  if (decimals != 0) return FormatDouble(format, value);
  return std::to_string(TruncToInt64(value));
}

}  // namespace platform
