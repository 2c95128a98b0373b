#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "platform/Ansi.h"

namespace ansi = platform::ansi;

TEST(Ansi, DefaultCodePageIsWindows1252) {
  EXPECT_EQ(ansi::CodePage(), "WINDOWS-1252");
  EXPECT_FALSE(ansi::SetCodePage("NO-SUCH-CODE-PAGE"));
  EXPECT_EQ(ansi::CodePage(), "WINDOWS-1252");
}

TEST(Ansi, ConvertsBothWaysAndMarksWhatDoesNotFit) {
  struct Case {
    const char* utf8;
    const char* ansi;
  };
  const Case cases[] = {
      {"plain ascii", "plain ascii"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e \xE2\x82\xAC 5",
       "Gr\xFC\xDF"
       "e \x80 5"},  // umlaut, sharp s, euro sign
      {"a\xE4\xB8\xAD"
       "b",
       "a?b"},  // CJK: not in the code page
      {"a\xF0\x9F\x98\x80"
       "b",
       "a?b"},              // four-byte character
      {"a\xC3(b", "a?(b"},  // broken sequence: one '?'
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ansi::FromUtf8(c.utf8), c.ansi) << c.utf8;
  EXPECT_EQ(ansi::ToUtf8("\xE4\xF6\xFC \x80"), "\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC");
  EXPECT_EQ(ansi::ToUtf8("abc"), "abc");
}

// The character a name cannot hold is the one the conversion would mark.
TEST(Ansi, FirstUnheldNamesTheCharacterTheConversionWouldMark) {
  struct Case {
    const char* utf8;
    const char* unheld;
  };
  const Case cases[] = {
      {"RT1", ""},
      {"RT\xC3\x89"
       "1",
       ""},                    // E acute is in the code page
      {"\xE2\x82\xAC 5", ""},  // so is the euro sign
      {"RT\xCE\xA9\xC3\x89"
       "1",
       "\xCE\xA9"},                               // capital omega is not; the first such wins
      {"N\xE4\xB8\xAD\xCE\xA9", "\xE4\xB8\xAD"},  // a CJK character before an omega
      {"a\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes, one character
      {"a\xC3(b", "\xC3"},                        // a broken sequence counts as one
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ansi::FirstUnheld(c.utf8), c.unheld) << c.utf8;
    // Held exactly when the conversion writes no '?' the text did not have.
    const std::string converted = ansi::FromUtf8(c.utf8);
    EXPECT_EQ(converted.find('?') != std::string::npos, *c.unheld != '\0') << c.utf8;
  }
  // Another code page holds other characters.
  ASSERT_TRUE(ansi::SetCodePage("GBK"));
  EXPECT_EQ(ansi::FirstUnheld("N\xE4\xB8\xAD\xCE\xA9"), "");
  EXPECT_EQ(ansi::FirstUnheld("a\xF0\x9F\x98\x80"), "\xF0\x9F\x98\x80");
  ASSERT_TRUE(ansi::SetCodePage("WINDOWS-1252"));
}

namespace {

struct FillCase {
  const char* text;
  size_t width;
  bool nul;
  std::string expected;
};

void ExpectFilled(std::initializer_list<FillCase> cases) {
  for (const FillCase& c : cases) {
    char field[16];
    std::memset(field, 'z', sizeof(field));
    ansi::FillField(field, c.width, c.text, c.nul);
    EXPECT_EQ(std::string(field, c.width), c.expected) << c.text << " " << c.width << " " << c.nul;
    EXPECT_EQ(field[c.width], 'z') << "wrote past the field";
  }
}

}  // namespace

TEST(Ansi, FillFieldCutsAndZeroFills) {
  ExpectFilled({
      {"ABCDEFGHIJ", 8, true, std::string("ABCDEFG\0", 8)},
      {"ABCDEFGHIJ", 8, false, "ABCDEFGH"},
      {"AB", 6, true, std::string("AB\0\0\0\0", 6)},
      {"AB", 6, false, std::string("AB\0\0\0\0", 6)},
      {"ABCDEFGH", 8, false, "ABCDEFGH"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC", 2, false, "\xE4\xF6"},  // cut by bytes after conversion
      {"", 3, true, std::string(3, '\0')},
      {"X", 1, true, std::string(1, '\0')},
  });
  char untouched = 'z';
  ansi::FillField(&untouched, 0, "abc", false);
  EXPECT_EQ(untouched, 'z');
}

TEST(Ansi, ReadFieldStopsAtNulOrWidth) {
  const char withNul[] = {'A', 'B', '\0', 'C', 'D'};
  EXPECT_EQ(ansi::ReadField(withNul, sizeof(withNul)), "AB");
  const char full[] = {'\xE4', 'b', 'c'};
  EXPECT_EQ(ansi::ReadField(full, sizeof(full)),
            "\xC3\xA4"
            "bc");
  EXPECT_EQ(ansi::ReadField(full, 0), "");
}

// In a double-byte code page a field never ends in half a character.
TEST(Ansi, FillFieldKeepsWholeCharactersOfAMultiByteCodePage) {
  ASSERT_TRUE(ansi::SetCodePage("GBK"));
  // U+4E2D U+6587 are D6D0 and CEC4 in GBK.
  ExpectFilled({
      {"\xE4\xB8\xAD\xE6\x96\x87", 3, false, std::string("\xD6\xD0\0", 3)},
      {"\xE4\xB8\xAD\xE6\x96\x87", 4, false, "\xD6\xD0\xCE\xC4"},
      {"A\xE4\xB8\xAD\xE6\x96\x87", 4, true, std::string("A\xD6\xD0\0", 4)},
      {"\xE4\xB8\xAD"
       "AB",
       3, false,
       "\xD6\xD0"
       "A"},
      {"\xE4\xB8\xAD", 1, false, std::string(1, '\0')},
  });
  ASSERT_TRUE(ansi::SetCodePage("WINDOWS-1252"));
}
