// A description file's number format, checked and used with a value.
// Reaches: platform::FormatDouble IsSafeDoubleFormat platform::FormatWithDecimals platform::TruncToInt32
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/NumberFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  const std::string format(reinterpret_cast<const char*>(data + sizeof value), size - sizeof value);
  platform::FormatDouble(format, value);
  platform::FormatWithDecimals(value, static_cast<int32_t>(size % 4), format);
  platform::TruncToInt32(value);
  return 0;
}
