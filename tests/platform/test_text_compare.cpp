// Comparing texts without regard to case, and counting UTF-8 characters.
#include <gtest/gtest.h>

#include <string>

#include "platform/Text.h"

namespace {

TEST(TextCompare, CompareNoCaseGivesTheSign) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"Router", "router", 0}, {"", "", 0},      {"abc", "abd", -1}, {"ABD", "abc", 1},
      {"ab", "abc", -1},       {"abc", "AB", 1}, {"", "a", -1},      {"a_", "A[", 1},  // '_' above '[' once lowered
  };
  for (const Case& c : cases) EXPECT_EQ(platform::CompareNoCase(c.a, c.b), c.sign) << c.a << " / " << c.b;
}

TEST(TextCompare, CharacterCountCountsEachSequenceOnce) {
  EXPECT_EQ(platform::CharacterCount(""), 0u);
  EXPECT_EQ(platform::CharacterCount("Frame 1"), 7u);
  EXPECT_EQ(platform::CharacterCount("\xC3\xA9t\xC3\xA9"), 3u);         // two-byte sequences
  EXPECT_EQ(platform::CharacterCount("\xE6\x97\xA5\xE6\x9C\xAC"), 2u);  // three-byte sequences
  EXPECT_EQ(platform::CharacterCount("\xF0\x9F\x98\x80!"), 2u);         // a four-byte sequence
}

}  // namespace
