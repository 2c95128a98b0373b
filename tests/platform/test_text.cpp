// The lenient integer reader of files and settings: white space, sign, digits
// up to the first other character, saturation beyond 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/Text.h"

TEST(Text, ToIntLenientReadsLikeTheWindowsConversion) {
  struct Case {
    std::string text;
    int32_t expected;
  };
  // Digits must follow the sign directly, so "- 5" reads as 0. One step beyond the range
  // saturates: 2147483648 gives INT32_MAX. The text built with length 3 holds '7', a NUL and '8',
  // and reading stops at the NUL with 7.
  for (const Case& c : {Case{"", 0}, Case{"abc", 0}, Case{"-", 0}, Case{"+", 0}, Case{"42", 42}, Case{"  \t\n17", 17},
                        Case{"-17", -17}, Case{"+17", 17}, Case{"12ab3", 12}, Case{"0011", 11}, Case{"- 5", 0},
                        Case{"9437184", 9437184}, Case{"2147483647", INT32_MAX}, Case{"2147483648", INT32_MAX},
                        Case{"-2147483648", INT32_MIN}, Case{"-2147483649", INT32_MIN},
                        Case{"99999999999999999999999", INT32_MAX}, Case{"-99999999999999999999999", INT32_MIN},
                        Case{std::string("7\0" "8", 3), 7}, Case{"\v\f\r3", 3}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::ToIntLenient(c.text), c.expected);
  }
}

TEST(Text, TrimAndCaseBlindCompare) {
  EXPECT_EQ(platform::Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(platform::Trim("   "), "");
  EXPECT_TRUE(platform::EqualsNoCase("13a2", "13A2"));
  EXPECT_FALSE(platform::EqualsNoCase("1000", "1001"));
  // A common beginning is not enough; the lengths must agree too.
  EXPECT_FALSE(platform::EqualsNoCase("abc", "abcd"));
}
