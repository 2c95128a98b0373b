#pragma once
// Numbers as text for devices and the screen, the same whatever the process
// locale: a decimal-comma locale must not send "64,000" to a device.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// An ASCII decimal digit, whatever the locale.
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Literal text around exactly one %[flags][width][.precision][l](e|E|f|F|g|G)
// ("%%" allowed); width and precision of at most two digits. Formats that come
// from description files are checked with it before use.
bool IsSafeDoubleFormat(std::string_view format);

// printf of one double, always with "." as the decimal point. A format that
// fails IsSafeDoubleFormat is replaced by the fallback.
std::string FormatDouble(std::string_view format, double value, std::string_view fallback = "%.3lf");

// A real truncated toward zero, saturated at the integer's limits; NaN gives 0.
int64_t TruncToInt64(double value);
int32_t TruncToInt32(double value);

// The device texts of a numeric parameter: with decimals the content's format,
// without them the truncated number as "%ld" prints it.
std::string FormatWithDecimals(double value, int32_t decimals, std::string_view format);

}  // namespace platform
