// The matrix preset file: the written lines (the documented example, CR LF,
// header only, rows without a destination left out, a name that is not
// ASCII written in the ANSI code page), the extension forced to "preset",
// the lines read back (LF with or without CR, a last line without a break, a
// comma inside a name, a wrong or missing header), the rows lines fill, and
// files that cannot be written or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "corvane/status/MatrixPresetFile.h"
#include "TestSupport.h"

using VkControl::MatrixPresetFile;

namespace {

std::tm ExampleTime() {
  std::tm t{};
  t.tm_year = 111;  // 2011
  t.tm_mon = 2;
  t.tm_mday = 14;
  t.tm_hour = 9;
  t.tm_min = 26;
  t.tm_sec = 53;
  return t;
}

MatrixPresetFile::Row Row(const std::string& dest, bool locked,
                          std::vector<std::pair<std::string, std::string>> switches) {
  MatrixPresetFile::Row r;
  r.destination = dest;
  r.locked = locked;
  r.switches = std::move(switches);
  return r;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(MatrixPresetFile, WritesTheExampleLinesWithCrLf) {
  const std::vector<MatrixPresetFile::Row> rows = {
      Row("VTR1", true, {{"CAM2", "VIDEO"}, {"CAM2", "AUD1"}}),
      Row("", true, {{"CAM9", "VIDEO"}}),  // no destination: not saved
      Row("MON3", false, {{"CAM1", "VIDEO"}}),
  };
  EXPECT_EQ(MatrixPresetFile::Format(rows, ExampleTime()),
            "#MATRIX STATUS Preset, created: 03/14/11 09:26:53\r\n"
            "LCK,VTR1\r\n"
            "SWX,VTR1,CAM2,VIDEO\r\n"
            "SWX,VTR1,CAM2,AUD1\r\n"
            "SWX,MON3,CAM1,VIDEO\r\n");
  EXPECT_EQ(MatrixPresetFile::Format({}, ExampleTime()), "#MATRIX STATUS Preset, created: 03/14/11 09:26:53\r\n");
  std::tm evening = ExampleTime();
  evening.tm_hour = 23;
  evening.tm_year = 100;
  EXPECT_EQ(MatrixPresetFile::HeaderLine(evening), "#MATRIX STATUS Preset, created: 03/14/00 23:26:53");
}

TEST(MatrixPresetFile, NamesTravelInTheAnsiCodePage) {
  const std::string text =
      MatrixPresetFile::Format({Row("MON\xC3\xA9", false, {{"CAM\xC3\xA9", "VID"}})}, ExampleTime());
  EXPECT_NE(text.find("SWX,MON\xE9,CAM\xE9,VID\r\n"), std::string::npos);
  const auto back = MatrixPresetFile::Parse(text);
  ASSERT_EQ(back.lines.size(), 1u);
  EXPECT_EQ(back.lines[0].destination, "MON\xC3\xA9");
  EXPECT_EQ(back.lines[0].source, "CAM\xC3\xA9");
}

TEST(MatrixPresetFile, TheExtensionIsForcedToPreset) {
  const struct {
    const char* chosen;
    const char* forced;
  } cases[] = {
      {"/tmp/a.txt", "/tmp/a.preset"},     {"/tmp/a.", "/tmp/a.preset"},       {"/tmp/a.PRESET", "/tmp/a.preset"},
      {"/tmp/a", "/tmp/a.preset"},         {"/tmp/a.preset", "/tmp/a.preset"}, {"/tmp/d.x/a", "/tmp/d.x/a.preset"},
      {"/tmp/a.b.txt", "/tmp/a.b.preset"},
  };
  for (const auto& c : cases) EXPECT_EQ(MatrixPresetFile::ForceExtension(c.chosen).string(), c.forced) << c.chosen;
}

TEST(MatrixPresetFile, LinesAreSplitIntoKeywordAndNames) {
  const auto c = MatrixPresetFile::Parse(
      "#MATRIX STATUS Preset, created: 01/02/03 04:05:06\r\n"
      "LCK,VTR1\r\n"
      "SWX,VTR1,CAM2,VIDEO\n"
      "SWX,A,B,C,LEV\r\n"  // a comma in the level name stays in it
      "XYZ,MON1,CAM1,VIDEO\r\n"
      "NOCOMMA\r\n"
      "SWX,MON3,CAM1,AUD1");  // the last line without a break
  EXPECT_TRUE(c.hasHeader);
  EXPECT_TRUE(c.validHeader);
  ASSERT_EQ(c.lines.size(), 6u);
  EXPECT_EQ(c.lines[0].keyword, "LCK");
  EXPECT_EQ(c.lines[0].destination, "VTR1");
  EXPECT_EQ(c.lines[1].source, "CAM2");
  EXPECT_EQ(c.lines[1].level, "VIDEO");
  EXPECT_EQ(c.lines[2].destination, "A");
  EXPECT_EQ(c.lines[2].source, "B");
  EXPECT_EQ(c.lines[2].level, "C,LEV");
  EXPECT_EQ(c.lines[3].keyword, "XYZ");
  EXPECT_EQ(c.lines[4].keyword, "");
  EXPECT_EQ(c.lines[4].destination, "NOCOMMA");
  EXPECT_EQ(c.lines[5].level, "AUD1");
}

TEST(MatrixPresetFile, ANameWithACommaIsWrittenAsItIsAndSplitThere) {
  const std::string text = MatrixPresetFile::Format({Row("A,B", true, {{"S", "L"}})}, ExampleTime());
  EXPECT_NE(text.find("\r\nLCK,A,B\r\nSWX,A,B,S,L\r\n"), std::string::npos);
  const auto back = MatrixPresetFile::Parse(text);
  ASSERT_EQ(back.lines.size(), 2u);
  EXPECT_EQ(back.lines[0].destination, "A");
  EXPECT_EQ(back.lines[1].destination, "A");
  EXPECT_EQ(back.lines[1].source, "B");
  EXPECT_EQ(back.lines[1].level, "S,L");
}

TEST(MatrixPresetFile, HeaderCases) {
  EXPECT_FALSE(MatrixPresetFile::Parse("").hasHeader);
  const auto wrong = MatrixPresetFile::Parse("#MATRIX STATUS Prese\r\nLCK,A\r\n");
  EXPECT_TRUE(wrong.hasHeader);
  EXPECT_FALSE(wrong.validHeader);
  EXPECT_EQ(wrong.lines.size(), 1u);  // read all the same
  const auto only = MatrixPresetFile::Parse("#MATRIX STATUS Preset\r\n");
  EXPECT_TRUE(only.validHeader);
  EXPECT_TRUE(only.lines.empty());
}

TEST(MatrixPresetFile, ConsecutiveLinesOfOneDestinationFillOneRow) {
  auto c = MatrixPresetFile::Parse(
      "#MATRIX STATUS Preset\r\nSWX,A,S1,L\r\nLCK,A\r\nSWX,B,S2,L\r\nSWX,A,S3,L\r\nSWX,X,S,L\r\nSWX,Y,S,L\r\n");
  MatrixPresetFile::AssignRows(c.lines, [](const std::string& name) {
    return name == "A" ? 1 : name == "B" ? 2 : 0xFFFF;
  });
  std::vector<size_t> rows;
  for (const auto& line : c.lines) rows.push_back(line.row);
  // A, A | B | A | unknown X and Y share a row.
  EXPECT_EQ(rows, (std::vector<size_t>{0, 0, 1, 2, 3, 3}));
}

TEST(MatrixPresetFile, WriteAndReadThroughFiles) {
  vktest::TempDir dir;
  const auto path = dir.Path() / "one.preset";
  ASSERT_TRUE(MatrixPresetFile::Write(path, {Row("MON1", true, {})}, ExampleTime()));
  EXPECT_EQ(ReadBytes(path), "#MATRIX STATUS Preset, created: 03/14/11 09:26:53\r\nLCK,MON1\r\n");
  const auto read = MatrixPresetFile::Read(path);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->lines.size(), 1u);
  // Neither a file in a folder that does not exist, nor one that is not there.
  EXPECT_FALSE(MatrixPresetFile::Write(dir.Path() / "no" / "x.preset", {}, ExampleTime()));
  EXPECT_FALSE(MatrixPresetFile::Read(dir.Path() / "none.preset").has_value());
}
