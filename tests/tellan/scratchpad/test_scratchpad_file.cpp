// The scratchpad file: which lines reach a row (written from the file's
// line table), the save byte for byte, and a save read back.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Paths.h"
#include "tellan/ScratchpadFile.h"

namespace {

using tellan::ScratchpadEntry;
using Kind = ScratchpadEntry::Kind;

constexpr tellan::ScratchpadRange kOutputs1To16{1, 16, 16};

ScratchpadEntry Input(uint16_t output, uint16_t input) { return {Kind::kInput, output, input}; }
ScratchpadEntry Sync2(uint16_t output) { return {Kind::kSync2, output, 0}; }

struct LineCase {
  const char* line;
  std::vector<ScratchpadEntry> applied;  // empty: ignored
};

const LineCase kLines[] = {
    {"SWX,3,5,1", {Input(3, 5)}},
    {"SWX,3,5", {Input(3, 5)}},         // the level is not needed
    {"SWX,3,5,7", {Input(3, 5)}},       // nor read
    {"SWX,3,5,1,9", {}},                // five fields
    {"swx,3,5,1", {}},                  // keyword compared exactly
    {" SWX,3,5,1", {}},                 // nothing trimmed
    {"SWX,3,40,1", {Input(3, 16)}},     // above the input limit
    {"SWX,3,70000,1", {Input(3, 16)}},  // 16 bits (4464), then the limit
    {"SWX,65539,5,1", {Input(3, 5)}},   // the output as 16 bits
    {"SWX, 3,5,1", {Input(3, 5)}},      // leading blanks of a number skipped
    {"SWX,3,0,1", {}},                  // input 0
    {"SWX,3,abc,1", {}},                // non-numeric: 0
    {"SWX,0,5,1", {}},                  // below the first output
    {"SWX,17,5,1", {}},                 // above the last output
    {"SWX,5", {}},                      // too few fields
    {"SWX,", {}},
    {"SWX", {}},
    {"SYN,3,1", {Sync2(3)}},
    {"SYN,3,257", {Sync2(3)}},  // the flag's low byte
    {"SYN,3,0", {}},            // 0 changes nothing
    {"SYN,3,2", {}},
    {"SYN,3,1,0", {}},  // four fields
    {"SYN,3", {}},
    {"SYN,20,1", {}},
    {"syn,3,1", {}},
    {"#SWX,3,5,1", {}},  // comment
    {"", {}},
    {"XPT,3,5,1", {}},
    {",,,", {}},
};

}  // namespace

TEST(ScratchpadFile, EachLineReachesARowOrIsIgnored) {
  for (const LineCase& c : kLines) {
    EXPECT_EQ(tellan::ReadScratchpad(c.line, kOutputs1To16), c.applied) << c.line;
    // The same with its line end, either kind.
    EXPECT_EQ(tellan::ReadScratchpad(std::string(c.line) + "\r\n", kOutputs1To16), c.applied) << c.line;
    EXPECT_EQ(tellan::ReadScratchpad(std::string(c.line) + "\n", kOutputs1To16), c.applied) << c.line;
  }
  // Without a fixed range the 16-bit value stays.
  EXPECT_EQ(tellan::ReadScratchpad("SWX,3,70000,1", {1, 16, 65535}), std::vector{Input(3, 4464)});
}

TEST(ScratchpadFile, FieldsEndAtEveryComma) {
  using Fields = std::vector<std::string_view>;
  EXPECT_EQ(tellan::SplitCommas("SWX,1,2,1"), (Fields{"SWX", "1", "2", "1"}));
  EXPECT_EQ(tellan::SplitCommas("a,,b,"), (Fields{"a", "", "b", ""}));
  EXPECT_EQ(tellan::SplitCommas(" a , b"), (Fields{" a ", " b"}));
  EXPECT_EQ(tellan::SplitCommas(""), (Fields{""}));
}

TEST(ScratchpadFile, WholeFilesInEitherLineEndWithCommentsBetween) {
  const std::vector<ScratchpadEntry> expected = {Sync2(1), Input(1, 7), Input(2, 9), Sync2(4)};
  const char* files[] = {
      "#Scratchpad File for KRL utility,  created: 2026-12-16, 01:02:03\r\nSYN,1,1\r\nSWX,1,7,1\r\n"
      "# a note\r\nSYN,2,0\r\nSWX,2,9,1\r\n\r\nSYN,4,1\r\n",
      "#Scratchpad File for KRL utility,  created: \nSYN,1,1\nSWX,1,7,1\n# a note\nSYN,2,0\nSWX,2,9,1\n\nSYN,4,1",
  };
  for (const char* text : files) EXPECT_EQ(tellan::ReadScratchpad(text, kOutputs1To16), expected) << text;
  // A lone CR ends no line: these are one SYN line of five fields.
  EXPECT_TRUE(tellan::ReadScratchpad("SYN,3,1\rSWX,3,4\n", kOutputs1To16).empty());
}

TEST(ScratchpadFile, SaveWritesTheHeaderThenEachRowsLines) {
  const std::vector<tellan::ScratchpadRow> rows = {{1, 5, false}, {2, 0, true}, {3, 16, true}, {4, 0, false}};
  const std::string expected =
      "#Scratchpad File for KRL utility,  created: 2026-12-16, 01:02:03\r\n"
      "SYN,1,0\r\n"
      "SWX,1,5,1\r\n"
      "SYN,2,1\r\n"
      "SYN,3,1\r\n"
      "SWX,3,16,1\r\n"
      "SYN,4,0\r\n";
  EXPECT_EQ(tellan::WriteScratchpad(rows, "2026-12-16, 01:02:03"), expected);
  // No rows: the header alone; no time: an empty time text.
  EXPECT_EQ(tellan::WriteScratchpad({}, ""), "#Scratchpad File for KRL utility,  created: \r\n");
}

TEST(ScratchpadFile, TimeIsTheLocalTimeInTheHeadersForm) {
  vktest::ScopedEnv tz("TZ", "UTC");
  tzset();
  EXPECT_EQ(tellan::ScratchpadTime(0), "1970-01-01, 00:00:00");
  EXPECT_EQ(tellan::ScratchpadTime(1797382923), "2026-12-16, 01:02:03");
}

TEST(ScratchpadFile, SavedFileReplacesALongerOneWholeAndReadsBack) {
  vktest::TempDir dir;
  const auto file = dir / "pad.spd";
  ASSERT_TRUE(platform::WriteFileAtomic(file, std::string(5000, 'x') + "\r\nSWX,9,9,1\r\n"));
  const std::vector<tellan::ScratchpadRow> rows = {{1, 12, true}, {2, 0, false}, {3, 3, false}};
  const std::string text = tellan::WriteScratchpad(rows, "2026-12-16, 01:02:03");
  ASSERT_TRUE(tellan::SaveScratchpad(file, text));
  std::string back;
  ASSERT_TRUE(platform::ReadFile(file, back));
  EXPECT_EQ(back, text);
  EXPECT_EQ(tellan::ReadScratchpad(back, kOutputs1To16), (std::vector{Sync2(1), Input(1, 12), Input(3, 3)}));
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ScratchpadFile, SaveThatCannotWriteFailsAndKeepsNothing) {
  vktest::TempDir dir;
  EXPECT_FALSE(tellan::SaveScratchpad(dir / "missing" / "pad.spd", "SYN,1,0\r\n"));
  // A folder in the file's place.
  std::filesystem::create_directory(dir / "taken.spd");
  EXPECT_FALSE(tellan::SaveScratchpad(dir / "taken.spd", "SYN,1,0\r\n"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken.spd"));
}
