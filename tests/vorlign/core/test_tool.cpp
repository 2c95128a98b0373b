// Version, hexadecimal, download-record, name-table, GUID, address and
// code-page helpers.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cctype>
#include <climits>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Ansi.h"
#include "platform/Net.h"
#include "vorlign/core/DeviceVocabulary.h"
#include "vorlign/core/UnicodeSupport.h"
#include "vorlign/core/VkTool.h"

namespace {

// The expected value is the difference of the first pair of numbers that differ, not just its
// sign: "2.0" against "10.0" gives 2 - 10 = -8. Dots and colons both separate numbers, and 04
// equals 4. Where one text ends first, the rest of the other is ignored ("1.2.3" against "1.2" is
// 0), but an empty text still counts as a first number 0, so "7" against "" is 7. "V2" starts with
// a letter and reads as 0.
TEST(CompareVersion, TableOfCases) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"1.10", "1.9", 1},  {"2.0", "10.0", -8},   {"1.2.3", "1.2", 0},
      {"5", "4.9", 1},     {"1.2", "1.2", 0},     {"1.2.3", "1.2.7", -4},
      {"3:1", "3:4", -3},  {"1.2:5", "1.2:2", 3}, {"1.", "1.5", 0},
      {"2.", "1.", 1},     {"", "", 0},           {"7", "", 7},
      {"1.0", "1.0.0", 0}, {"V2", "1", -1},       {"10.04b", "10.4a", 0},
      {" 3.1", "2.9", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVersion(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(CompareVersion, HugeNumbersDoNotOverflow) {
  EXPECT_GT(CompareVersion("99999999999", "-99999999999"), 0);
  // Both numbers lie outside 32 bits. INT_MAX - INT_MIN would wrap to -1 in 32-bit arithmetic and
  // turn the order round, so the exact limit is expected and not just a positive sign.
  EXPECT_EQ(CompareVersion("99999999999", "-99999999999"), INT_MAX);
}

// The count is a number of characters from the start, and the text may end sooner ("12" with count
// 8 is 0x12). A character that is no hexadecimal digit still takes a place with the value 0: "1 2"
// gives 1, 0, 2 = 0x102, and the four characters of "0x10" give 0x0010. Eight digits fill all 32
// bits, so "FFFFFFFF" comes out as -1.
TEST(HexStringToInt, TableOfCases) {
  struct Case {
    const char* text;
    uint8_t count;
    int expected;
  } cases[] = {
      {"1A2B", 2, 0x1A},
      {"1A2B", 4, 0x1A2B},
      {"G1", 2, 1},
      {"ff", 2, 0xFF},
      {"aBcD", 4, 0xABCD},
      {"1A2B", 0, 0},
      {"", 0, 0},
      {"7FFFFFFF", 8, 0x7FFFFFFF},
      {"FFFFFFFF", 8, -1},
      {"0x10", 4, 0x10},
      {"1 2", 3, 0x102},
      {"12", 8, 0x12},
      {"\xC3\xA9"
       "1",
       2, 1},  // one two-byte character, then a digit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HexStringToInt(c.text, c.count), c.expected) << c.text << " count " << int(c.count);
  }
}

// Splits at CRLF and drops the separators; text that ends in CRLF gives no empty last line, and an
// unterminated last line is kept.
std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    size_t eol = text.find("\r\n", at);
    if (eol == std::string::npos) eol = text.size();
    out.push_back(text.substr(at, eol - at));
    at = eol + 2;
  }
  return out;
}

TEST(DownloadRecord, WrittenLinesReadBack) {
  vktest::TempDir dir;
  const auto file = dir / "DownloadStatusRecord.ini";
  struct Record {
    int id;
    int number;
    std::string first;
    std::string second;
    std::string key;
  } records[] = {
      {27, 3, "2.01.05", "1.00", "SN0001"},
      {28, 0, "", "", "SN0001"},
      {27, -1, "Caf\xC3\xA9 build", "x y z", "sn-ab12"},
      {4, 12345, "App", "FPGA", "SN0002"},
  };
  for (const Record& r : records) ASSERT_TRUE(WriteDownloadRecord(file, r.id, r.number, r.first, r.second, r.key));

  std::string raw = vktest::ReadAll(file);
  std::vector<std::string> lines = TextLines(raw);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(raw.substr(raw.size() - 2), "\r\n");
  // The file is in the code page: "é" is one byte.
  EXPECT_NE(raw.find("Caf\xE9 build"), std::string::npos);

  for (size_t i = 0; i < lines.size(); ++i) {
    const Record& r = records[i];
    std::string line = platform::ansi::ToUtf8(lines[i]);
    ASSERT_EQ(line.front(), '[');
    // Start values that no record holds, so an output the parser leaves alone shows up; the second
    // record has empty texts, which must replace "old".
    int number = -99;
    std::string first = "old", second, time;
    ASSERT_TRUE(ParseDownloadRecord(line, r.id, r.key, number, first, second, time)) << line;
    EXPECT_EQ(number, r.number);
    EXPECT_EQ(first, r.first);
    EXPECT_EQ(second, r.second);
    EXPECT_FALSE(time.empty());
    EXPECT_EQ(line.substr(1, time.size()), time);
    // Key compared without case; another identifier or key never matches.
    std::string upperKey = r.key;
    for (char& c : upperKey) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(ParseDownloadRecord(line, r.id, upperKey, number, first, second, time));
    EXPECT_FALSE(ParseDownloadRecord(line, r.id + 100, r.key, number, first, second, time));
    EXPECT_FALSE(ParseDownloadRecord(line, r.id, r.key + "X", number, first, second, time));
  }
}

// A line reads "[time] identifier @#@ number @!@ first #$# second $#$ key". The "] ", "@#@" and
// "$#$" marks are required, and without one of them there is no match. Without "@!@" the match
// stands but number keeps its old value, and without "#$#" the number is read while both texts
// come back empty. Blanks around the parts are trimmed, as is the carriage return after the key.
TEST(DownloadRecord, ParseTableOfLines) {
  struct Case {
    const char* line;
    int id;
    const char* key;
    bool matches;
    int number;  // -99: left as it was
    const char* first;
    const char* second;
    const char* time;
  } cases[] = {
      {"[1/2/2024 3:04:05 PM] 7 @#@ 2 @!@ A #$# B $#$ key\r", 7, "KEY", true, 2, "A", "B", "1/2/2024 3:04:05 PM"},
      {"[t] 7 @#@ 2 @!@ A #$# B key", 7, "key", false, -99, "", "", ""},      // no "$#$"
      {"[t] 7 @#@ 2 @!@ A #$# B $#$ key", 8, "key", false, -99, "", "", ""},  // other identifier
      {"[t]7 @#@ 2 @!@ A #$# B $#$ key", 7, "key", false, -99, "", "", ""},   // no "] "
      {"[t] 7 2 @!@ A #$# B $#$ key", 7, "key", false, -99, "", "", ""},      // no "@#@"
      {"[t] 7 @#@ 5 $#$ key", 7, "key", true, -99, "", "", "t"},              // no "@!@"
      {"[t] 7 @#@ 5 @!@ A $#$ key", 7, "key", true, 5, "", "", "t"},          // no "#$#"
      {"[t]  7  @#@  9  @!@   one two  #$#  three  $#$   key  ", 7, "key", true, 9, "one two", "three", "t"},
      {"] 7 @#@ 1 @!@ A #$# B $#$ k", 7, "k", true, 1, "A", "B", ""},  // no "["
  };
  for (const Case& c : cases) {
    int number = -99;
    // A matching line has to clear first even when it carries no texts; "stale" would otherwise
    // survive in the two rows without "@!@" or "#$#".
    std::string first = "stale", second, time;
    EXPECT_EQ(ParseDownloadRecord(c.line, c.id, c.key, number, first, second, time), c.matches) << c.line;
    if (!c.matches) continue;
    EXPECT_EQ(number, c.number) << c.line;
    EXPECT_EQ(first, c.first) << c.line;
    EXPECT_EQ(second, c.second) << c.line;
    EXPECT_EQ(time, c.time) << c.line;
  }
}

TEST(DownloadRecord, FileThatCannotBeOpenedFails) {
  vktest::TempDir dir;
  EXPECT_FALSE(WriteDownloadRecord(dir / "missing" / "x.ini", 1, 1, "a", "b", "k"));
}

TEST(Names, BoardTypes) {
  EXPECT_EQ(GetBoardTypeName(0), "Unknown Matrix");
  EXPECT_EQ(GetBoardTypeName(44), "Orvik Analog Input AES Input_board");
  EXPECT_EQ(GetBoardTypeName(66), std::string(BoardTypeNameTable[66]));
  EXPECT_FALSE(GetBoardTypeName(66).empty());
  // 66 is the last index of the table; one past it, and -1 turned into the largest unsigned value,
  // must give an empty name and not read outside the table.
  EXPECT_EQ(GetBoardTypeName(67), "");
  EXPECT_EQ(GetBoardTypeName(static_cast<unsigned>(-1)), "");
}

// Types without a name, inside the range (46, 49) or outside it (88, -1), give an empty text and
// 0. A 0 alone does not mean an unknown type: type 1 has a name and translates to 0.
TEST(Names, ImageTypes) {
  struct Case {
    int type;
    const char* name;
    int translated;
  } cases[] = {
      {0, "", 0},
      {1, "Saltor2000 Main Mfg.", 0},
      {2, "Saltor2000 Main Boot", 3},
      {9, "Saltor1000 Mfg.", 0},
      {16, "Brisal Input Bd. - SD/HD/MultiRate", 0},
      {23, "Brisal Matrix Bd. - 72X72/144X144", 0},
      {26, "Brisal Frame Controller App.", 23},
      {36, "Palvey FPGA Tx", 30},
      {37, "Palvey FPGA Rx", 31},
      {46, "", 0},
      {49, "", 0},
      {50, "Tarvo 3 FPGA", 26},
      {61, "Saltor3000 Main App.", 51},
      {74, "Brisal 3G+ Input.", 0},
      {78, "Brisal Matrix 3G 144X.", 0},
      {80, "PalveyDL App.", 52},
      {87, "Tapfield 72 Amulet Display.", 61},
      {88, "", 0},
      {-1, "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetImageTypeName(c.type), c.name) << c.type;
    EXPECT_EQ(TranslateImageType(c.type), c.translated) << c.type;
  }
  // Implementer-named types still have names; the network variants pair up.
  for (int t : {42, 43, 44, 45, 62, 71, 72, 73, 79}) EXPECT_FALSE(GetImageTypeName(t).empty()) << t;
  EXPECT_EQ(TranslateImageType(42), 30);
  EXPECT_EQ(TranslateImageType(43), 31);
  EXPECT_EQ(TranslateImageType(44), 30);
  EXPECT_EQ(TranslateImageType(45), 31);
  EXPECT_EQ(TranslateImageType(72), 48);
  EXPECT_EQ(TranslateImageType(79), 50);
}

TEST(Names, SignalFormats) {
  const char* expected[] = {"Unknown",  "525i_59_94",  "625i_50",  "720p_60",  "720p_59_94",    "720p_50",
                            "1080i_60", "1080i_59_94", "10801_50", "1080p_30", "1080p_29_97",   "1080p_25",
                            "1080p_24", "1080p_23_98", "AES_48",   "AES_96",   "Primary_Pelto", "Redundant_Pelto"};
  for (int i = 0; i < 18; ++i) EXPECT_EQ(GetSignalFormatName(i), expected[i]) << i;
  EXPECT_EQ(GetSignalFormatName(18), "N/A");
  EXPECT_EQ(GetSignalFormatName(-1), "N/A");
}

TEST(CreateGUID, UpperCaseWithoutBraces) {
  std::string a = CreateGUID();
  ASSERT_EQ(a.size(), 36u);
  for (size_t i = 0; i < a.size(); ++i) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      EXPECT_EQ(a[i], '-');
    } else {
      EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(a[i])) && !std::islower(static_cast<unsigned char>(a[i])));
    }
  }
  EXPECT_NE(a, CreateGUID());
}

TEST(NetworkOrderAddress, NetworkByteOrderOrNone) {
  uint32_t v = platform::net::NetworkOrderAddress("192.168.1.2");
  // Looking at the bytes in memory checks the order on any host; on a little-endian machine the
  // same value reads as the number 0x0201A8C0.
  const auto* b = reinterpret_cast<const uint8_t*>(&v);
  EXPECT_EQ(b[0], 192);
  EXPECT_EQ(b[1], 168);
  EXPECT_EQ(b[2], 1);
  EXPECT_EQ(b[3], 2);
  EXPECT_EQ(platform::net::NetworkOrderAddress("no address"), INADDR_NONE);
  EXPECT_EQ(platform::net::NetworkOrderAddress(""), INADDR_NONE);
}

// The side called UNICODE holds UTF-8 text here, and the side called ASCII holds one byte per
// character, with é as 0xE9 and € as 0x80.
TEST(UnicodeSupport, CodePageConversions) {
  auto narrow = UNICODEtoASCII("Caf\xC3\xA9 \xE2\x82\xAC");  // "Café €"
  ASSERT_NE(narrow, nullptr);
  EXPECT_STREQ(narrow.get(), "Caf\xE9 \x80");
  // The result has six characters, its terminator at index 6 and a second zero at index 7.
  EXPECT_EQ(narrow[std::strlen(narrow.get()) + 1], '\0');  // zero one byte beyond

  char buffer[8];
  std::memset(buffer, 'x', sizeof(buffer));
  // Four code-page bytes and the terminator need exactly 5.
  EXPECT_TRUE(UNICODEtoASCIIBuffer("Caf\xC3\xA9", buffer, 5));
  EXPECT_STREQ(buffer, "Caf\xE9");
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_FALSE(UNICODEtoASCIIBuffer("Caf\xC3\xA9", buffer, 4));  // terminator does not fit
  // The failed call must not have written even a part; the length is given because the buffer now
  // has no terminator.
  EXPECT_EQ(std::string(buffer, sizeof(buffer)), std::string(8, 'x'));

  EXPECT_EQ(ASCIItoUNICODEString("Caf\xE9"), "Caf\xC3\xA9");
  EXPECT_EQ(ASCIItoUNICODEString(nullptr), "");
  auto wide = ASCIItoUNICODE("\x80 5");
  ASSERT_NE(wide, nullptr);
  EXPECT_STREQ(wide.get(), "\xE2\x82\xAC 5");
  EXPECT_EQ(ASCIItoUNICODE(nullptr), nullptr);

  char utf8[8];
  // é takes two bytes in UTF-8, so the four characters need five bytes and a terminator: 6 fits, 5
  // does not.
  EXPECT_TRUE(ASCIItoUNICODEBuffer("Caf\xE9", utf8, 6));
  EXPECT_STREQ(utf8, "Caf\xC3\xA9");
  EXPECT_FALSE(ASCIItoUNICODEBuffer("Caf\xE9", utf8, 5));
}

}  // namespace
