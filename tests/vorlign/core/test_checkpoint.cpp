/*
 * Exercises two small diagnostic helpers through their public calls. A checkpoint trace keeps the
 * latest line number and one growing text of notes, which can be saved and rolled back, and its
 * formatted form puts the number before the notes. A log file object writes stamped lines once it
 * has been opened on a path. The file tests work in a temporary folder and read the result back
 * from disk.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "TestSupport.h"
#include "vorlign/core/CheckpointTrace.h"
#include "vorlign/core/TestLogFile.h"

namespace {

TEST(CheckpointTrace, LatestLineAndNotesInOrder) {
  CCheckpointTrace trace;
  trace.AddCheckpoint(841, " pController=%p", reinterpret_cast<void*>(0x1234));
  trace.AddCheckpoint(849, " IP=%s", "192.168.1.10");
  std::string text = trace.FormatLastCheckpoint();
  // The number is padded to four places and comes from the latest call, 849, while the notes of
  // both calls stay.
  EXPECT_EQ(text, " 849  pController=0x1234 IP=192.168.1.10");
  EXPECT_EQ(trace.GetLine(), 849);
}

TEST(CheckpointTrace, NewTraceShowsLineZero) {
  CCheckpointTrace trace;
  EXPECT_STREQ(trace.FormatLastCheckpoint(), "   0 ");
  CCheckpointTrace withLine(12345);
  // Four places is a minimum: five digits are shown whole, still with one space after them.
  EXPECT_STREQ(withLine.FormatLastCheckpoint(), "12345 ");
}

TEST(CheckpointTrace, RestoreDropsTheNotesOfEarlierPasses) {
  CCheckpointTrace trace;
  trace.AddCheckpoint(10, " nDevice=%i", 3);
  trace.SaveText();
  for (int pass = 0; pass < 3; ++pass) {
    trace.RestoreText();
    trace.AddCheckpoint(20, " @@ device=%i", pass);
    trace.AddCheckpoint(21, "%s", "");  // an empty checkpoint only moves the line
  }
  EXPECT_STREQ(trace.FormatLastCheckpoint(), "  21  nDevice=3 @@ device=2");
}

TEST(CheckpointTrace, LongNoteIsCutWithoutSplittingACharacter) {
  CCheckpointTrace trace;
  std::string ascii(2000, 'a');
  trace.AddCheckpoint(1, "%s", ascii.c_str());
  EXPECT_EQ(trace.GetText().size(), 1023u);
  CCheckpointTrace wide;
  std::string umlauts;
  for (int i = 0; i < 600; ++i) umlauts += "\xC3\xA4";  // 1200 bytes, 2 per character
  wide.AddCheckpoint(2, "xy%s", umlauts.c_str());       // the 1023rd byte starts a character
  // The two letters leave 1021 of the 1023 bytes. 510 whole characters fill 1020, so the half
  // character is dropped and 2 + 1020 = 1022 remain.
  EXPECT_EQ(wide.GetText().size(), 1022u);
  EXPECT_EQ(wide.GetText().back(), '\xA4');
}

TEST(TestLogFile, OpenEmptiesAndLinesAreStamped) {
  vktest::TempDir dir;
  auto path = dir / "discovery.txt";
  vktest::WriteAll(path, "old content\n");
  CTestLogFile file;
  EXPECT_FALSE(file.WriteLine("not open"));
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(file.GetFileName(), path);
  EXPECT_EQ(vktest::ReadAll(path), "");
  ASSERT_TRUE(file.WriteLine("found 10.0.0.5"));
  ASSERT_TRUE(file.WriteLine("second"));
  // Written through: readable while the file is open.
  std::string text = vktest::ReadAll(path);
  // "Mon dd yyyy-hh:mm:ss  text\n"
  ASSERT_GT(text.size(), 23u);
  static const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  EXPECT_NE(months.find(text.substr(0, 3)), std::string::npos) << text;
  EXPECT_EQ(text[3], ' ');
  EXPECT_EQ(text[6], ' ');
  EXPECT_EQ(text[11], '-');
  EXPECT_EQ(text.substr(14, 1) + text.substr(17, 1), "::");
  // The stamp fills positions 0 to 19 and two spaces follow, so the caller's text starts at 22.
  EXPECT_EQ(text.substr(20, 2), "  ");
  for (size_t i : {4u, 5u, 7u, 10u, 12u, 13u, 15u, 16u, 18u, 19u})
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(text[i]))) << text;
  EXPECT_EQ(text.substr(22, 15), "found 10.0.0.5\n");
  EXPECT_EQ(text.substr(text.size() - 7), "second\n");
  EXPECT_FALSE(file.Open(dir / "missing" / "x.txt"));
}

TEST(TestLogFile, TwoSingletons) {
  EXPECT_EQ(CDiscoveryFile::GetInstance(), CDiscoveryFile::GetInstance());
  EXPECT_EQ(CConnectFile::GetInstance(), CConnectFile::GetInstance());
  // Both pointers are cast to the common base so that they can be compared.
  EXPECT_NE(static_cast<CTestLogFile*>(CDiscoveryFile::GetInstance()),
            static_cast<CTestLogFile*>(CConnectFile::GetInstance()));
}

}  // namespace
