/*
 * Draws a thousand identifiers and checks the form of each, and that none comes twice.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "platform/Guid.h"

namespace {

TEST(NewGuid, BracedUpperCaseVersion4Form) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string g = platform::NewGuid();
    ASSERT_EQ(g.size(), 38u) << g;
    EXPECT_EQ(g.front(), '{');
    EXPECT_EQ(g.back(), '}');
    for (size_t k = 1; k < 37; ++k) {
      // The opening brace is position 0, so groups of 8, 4, 4, 4 and 12 digits put the dashes at
      // 9, 14, 19 and 24.
      if (k == 9 || k == 14 || k == 19 || k == 24) {
        EXPECT_EQ(g[k], '-') << g;
      } else {
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(g[k])) && !std::islower(static_cast<unsigned char>(g[k])))
            << g;
      }
    }
    EXPECT_EQ(g[15], '4') << g;                                          // version
    EXPECT_NE(std::string("89AB").find(g[20]), std::string::npos) << g;  // variant
    EXPECT_TRUE(seen.insert(g).second) << "repeated " << g;
  }
}

}  // namespace
