// The lenient number readers: what _wtoi, atof and wcstoul base 16 read.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

#include "platform/Text.h"

namespace {

struct IntCase {
  const char* text;
  int32_t value;
  // Characters consumed, counting leading white space and the sign: "  -17xyz" uses 5. It is 0
  // when no number was found, which tells "abc" from a real zero.
  size_t used;
};

TEST(TextNumbers, ReadIntLikeWtoi) {
  const IntCase cases[] = {
      {"42", 42, 2},
      {"  -17xyz", -17, 5},
      {"+8", 8, 2},
      {"\t\n 3", 3, 4},
      {"", 0, 0},
      {"abc", 0, 0},
      {"-", 0, 0},
      {"2.5", 2, 1},
      {"99999999999", INT32_MAX, 11},
      {"-99999999999", INT32_MIN, 12},
      {"-2147483648", INT32_MIN, 11},
      {"0x1F", 0, 1},
  };
  for (const auto& c : cases) {
    // No case expects 99, so a reader that leaves the count unset fails.
    size_t used = 99;
    EXPECT_EQ(platform::ReadInt(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

struct RealCase {
  const char* text;
  double value;
  // An exponent without digits is given back, so "1e" reads 1 and uses 1. "1e-400" is too small
  // for a double and becomes 0, yet all 6 characters count.
  size_t used;
};

TEST(TextNumbers, ReadRealLikeAtofWithoutLocale) {
  const RealCase cases[] = {
      {"2.5", 2.5, 3},    {" -0.125 dB", -0.125, 7},
      {".5", 0.5, 2},     {"2.", 2.0, 2},
      {"1e3", 1000.0, 3}, {"1e", 1.0, 1},
      {"+3", 3.0, 2},     {"", 0.0, 0},
      {"dB", 0.0, 0},     {"2,5", 2.0, 1},
      {"inf", 0.0, 0},    {"nan", 0.0, 0},
      {"-.", 0.0, 0},     {"0x10", 0.0, 1},
      {"1e-400", 0.0, 6},
  };
  for (const auto& c : cases) {
    size_t used = 99;
    EXPECT_DOUBLE_EQ(platform::ReadReal(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
  // Overflow stops at the largest finite double instead of becoming infinity.
  EXPECT_EQ(platform::ReadReal("1e999"), DBL_MAX);
  EXPECT_EQ(platform::ReadReal("-1e999"), -DBL_MAX);
}

struct HexCase {
  const char* text;
  // A minus sign wraps modulo 2^32, so "-1" gives 0xFFFFFFFF, and nine digits saturate to the same
  // value. A "0x" with no hex digit behind it reads only the 0.
  uint32_t value;
  size_t used;
};

TEST(TextNumbers, ReadHexLikeWcstoulBase16) {
  const HexCase cases[] = {
      {"B001", 0xB001, 4}, {"3a0f", 0x3A0F, 4},   {"0x1F", 0x1F, 4},     {"  ff!", 0xFF, 4},
      {"", 0, 0},          {"LOCAL.ALIAS", 0, 0}, {"-1", 0xFFFFFFFF, 2}, {"123456789", 0xFFFFFFFF, 9},
      {"0x", 0, 1},        {"0xg", 0, 1},
  };
  for (const auto& c : cases) {
    size_t used = 99;
    EXPECT_EQ(platform::ReadHex(c.text, &used), c.value) << c.text;
    EXPECT_EQ(used, c.used) << c.text;
  }
}

TEST(TextNumbers, ReadersStopAtTheViewsEnd) {
  const std::string text = "12345";
  // The string goes on behind the view, so a reader that looked for a terminator would return
  // 12345.
  EXPECT_EQ(platform::ReadInt(std::string_view(text).substr(0, 2)), 12);
  EXPECT_DOUBLE_EQ(platform::ReadReal(std::string_view(text).substr(0, 3)), 123.0);
  EXPECT_EQ(platform::ReadHex(std::string_view(text).substr(0, 1)), 1u);
}

}  // namespace
