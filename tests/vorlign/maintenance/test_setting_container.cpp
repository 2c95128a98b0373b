/*
 * Checks the writer and the reader of settings containers against one file layout: zlib blobs back
 * to back, then an index of fixed size. Some tests save through the writer (open, add, commit),
 * compare the raw bytes with the layout and read the entries back. Others build files by hand with
 * sizes and counts that do not fit, to see which faults stop the reader at opening and which show
 * only when an entry is read. A save takes effect at its commit; before that, a file already at
 * the path keeps its content. Each test works in its own temporary folder.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ContainerTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "platform/Ansi.h"
#include "vorlign/maintenance/SettingContainerReader.h"
#include "vorlign/maintenance/SettingContainerWriter.h"

using namespace VkSetting;
using vktest::ReadAll;
using vktest::WriteAll;

namespace {

using vktest::Deflate;
using vktest::Inflate;
using vktest::kContainerTrailer;
using vktest::Le32;
using vktest::PutLe32;

// The sizes are signed and independent of the real blobs, so that a test can write negative or
// untrue ones.
struct HandEntry {
  std::string name;
  int32_t stored;
  int32_t uncompressed;
};

// Blobs, then a trailer laid out by hand: count, 1,024 names of 64 bytes,
// stored sizes at 0x10004, uncompressed sizes at 0x11004.
std::string HandFile(const std::string& blobs, int32_t count, const std::vector<HandEntry>& entries) {
  std::string trailer(kContainerTrailer, '\0');
  // The count comes from the caller rather than from entries, which allows values such as 1025 or
  // -1 with no entry at all.
  PutLe32(trailer, 0, static_cast<uint32_t>(count));
  for (size_t i = 0; i < entries.size(); ++i) {
    // Replaces as many bytes as it inserts, so the trailer keeps its length and the offsets below
    // stay right.
    trailer.replace(4 + 64 * i, entries[i].name.size(), entries[i].name);
    PutLe32(trailer, 0x10004 + 4 * i, static_cast<uint32_t>(entries[i].stored));
    PutLe32(trailer, 0x11004 + 4 * i, static_cast<uint32_t>(entries[i].uncompressed));
  }
  return blobs + trailer;
}

class SettingContainerTest : public ::testing::Test {
 protected:
  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }
  vktest::TempDir dir_;
};

}  // namespace

TEST_F(SettingContainerTest, TwoEntriesBackToBackWithTheIndexAtTheEnd) {
  const std::string first(5000, 'a');
  const std::string second = "second controller configuration";
  const auto path = Path("two.vks");
  SettingContainerWriter writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_EQ(writer.Add("SN-0001", first), SettingContainerWriter::AddResult::Ok);
  ASSERT_EQ(writer.Add("SN-0002", second), SettingContainerWriter::AddResult::Ok);
  ASSERT_TRUE(writer.Commit());

  const std::string file = ReadAll(path);
  ASSERT_GT(file.size(), kContainerTrailer);
  // The index has a fixed size and is found by counting back from the end of the file.
  const size_t t = file.size() - kContainerTrailer;
  EXPECT_EQ(Le32(file, t), 2u);
  // 7 characters and 57 zeros fill the 64-byte field.
  EXPECT_EQ(file.substr(t + 4, 64), std::string("SN-0001") + std::string(57, '\0'));
  EXPECT_EQ(file.substr(t + 4 + 64, 64), std::string("SN-0002") + std::string(57, '\0'));
  EXPECT_EQ(file.substr(t + 4 + 128, 64), std::string(64, '\0'));
  const uint32_t stored0 = Le32(file, t + 0x10004);
  const uint32_t stored1 = Le32(file, t + 0x10008);
  EXPECT_EQ(Le32(file, t + 0x11004), first.size());
  EXPECT_EQ(Le32(file, t + 0x11008), second.size());
  // The third stored size. Slots past the count stay zero.
  EXPECT_EQ(Le32(file, t + 0x1000C), 0u);
  // The blobs fill everything in front of the index without a gap. The second can therefore be cut
  // out at stored0.
  EXPECT_EQ(stored0 + stored1, t);
  EXPECT_EQ(Inflate(file.substr(0, stored0), first.size()), first);
  EXPECT_EQ(Inflate(file.substr(stored0, stored1), second.size()), second);

  SettingContainerReader reader;
  ASSERT_TRUE(reader.Open(path, true));
  EXPECT_EQ(reader.Count(), 2);
  std::string content;
  // Found although it was saved in capitals: names are compared without regard to case.
  ASSERT_EQ(reader.ReadEntry(reader.FindName("sn-0002"), content), SettingContainerReader::ReadResult::Ok);
  EXPECT_EQ(content, second);
  // Entry 0 is read after entry 1, so reading does not depend on going through the file in order.
  ASSERT_EQ(reader.ReadEntry(0, content), SettingContainerReader::ReadResult::Ok);
  EXPECT_EQ(content, first);
  EXPECT_EQ(reader.FindName("SN-0003"), -1);
}

TEST_F(SettingContainerTest, EmptySelectionIsAnIndexAlone) {
  const auto path = Path("empty.vws");
  SettingContainerWriter writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_TRUE(writer.Commit());
  const std::string file = ReadAll(path);
  // An index of nothing but zeros is a valid container with a count of 0.
  EXPECT_EQ(file, std::string(kContainerTrailer, '\0'));
  SettingContainerReader reader;
  ASSERT_TRUE(reader.Open(path, false));
  EXPECT_EQ(reader.Count(), 0);
  EXPECT_EQ(reader.FindName(kVwsSettingEntryName), -1);
}

TEST_F(SettingContainerTest, NamesAreCutOnACharacterBoundary) {
  SettingContainerWriter writer;
  ASSERT_TRUE(writer.Open(Path("names.vds")));
  ASSERT_EQ(writer.Add(std::string(70, 'x'), "a"), SettingContainerWriter::AddResult::Ok);
  // In this code page the character added below takes two bytes, against three in UTF-8.
  ASSERT_TRUE(platform::ansi::SetCodePage("GBK"));
  // 62 bytes, then a character of two bytes that does not fit.
  const auto result = writer.Add(std::string(62, 'y') + "\xE4\xB8\xAD", "b");
  // Set back before the result is checked, so that a failed assertion does not leave the other
  // code page to later tests.
  ASSERT_TRUE(platform::ansi::SetCodePage("WINDOWS-1252"));
  ASSERT_EQ(result, SettingContainerWriter::AddResult::Ok);
  ASSERT_EQ(writer.Add("Caf\xC3\xA9 - 2", "c"), SettingContainerWriter::AddResult::Ok);
  ASSERT_TRUE(writer.Commit());
  const std::string file = ReadAll(Path("names.vds"));
  const size_t t = file.size() - kContainerTrailer;
  // Of 70 characters 63 are kept, because the last byte of the field stays zero.
  EXPECT_EQ(file.substr(t + 4, 64), std::string(63, 'x') + '\0');
  // 62 + 2 would need the 64th byte, so the character is dropped whole instead of leaving half of
  // it at position 63.
  EXPECT_EQ(file.substr(t + 4 + 64, 64), std::string(62, 'y') + std::string(2, '\0'));
  EXPECT_EQ(file.substr(t + 4 + 128, 9), std::string("Caf\xE9 - 2\0", 9));
  SettingContainerReader reader;
  ASSERT_TRUE(reader.Open(Path("names.vds"), false));
  // Stored as the single byte E9 and handed back as UTF-8.
  EXPECT_EQ(reader.EntryName(2), "Caf\xC3\xA9 - 2");
}

TEST_F(SettingContainerTest, MatchingRules) {
  struct Case {
    const char* entry;
    const char* ip;
    int frame;
    bool orvik;
  };
  // The name is split at its first " - " and the rest compared as a number, so 03 equals 3. In "a
  // - b - 2" the rest is "b - 2", which counts as 0. Without the separator nothing matches, not
  // even frame 0.
  const std::vector<Case> orvikCases = {
      {"10.0.0.1 - 3", "10.0.0.1", 3, true},
      {"10.0.0.1 - 03", "10.0.0.1", 3, true},
      {"10.0.0.1 - 3", "10.0.0.1", 4, false},
      {"10.0.0.1 - 3", "10.0.0.2", 3, false},
      {"10.0.0.1-3", "10.0.0.1", 3, false},
      {"10.0.0.1", "10.0.0.1", 0, false},
      {"Host - 1", "HOST", 1, true},
      {"a - b - 2", "a", 0, true},
      {"", "", 0, false},
  };
  for (const auto& c : orvikCases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(SettingContainerReader::OrvikNameMatches(c.entry, c.ip, c.frame), c.orvik);
  }
  // The frame number plays no part here, but the separator is still required.
  EXPECT_TRUE(SettingContainerReader::OrvikIpMatches("10.0.0.1 - 9", "10.0.0.1"));
  EXPECT_FALSE(SettingContainerReader::OrvikIpMatches("10.0.0.1", "10.0.0.1"));
  EXPECT_TRUE(SettingContainerReader::NameMatches("@#$", "@#$"));
  EXPECT_TRUE(SettingContainerReader::NameMatches("abc123", "ABC123"));
  EXPECT_FALSE(SettingContainerReader::NameMatches("abc123", "abc12"));

  // An unnamed entry still counts in the offsets; duplicates give the first.
  const auto path = Path("match.vds");
  SettingContainerWriter writer;
  ASSERT_TRUE(writer.Open(path));
  ASSERT_EQ(writer.Add("", std::string(300, 'z')), SettingContainerWriter::AddResult::Ok);
  ASSERT_EQ(writer.Add("10.0.0.1 - 2", "pair two"), SettingContainerWriter::AddResult::Ok);
  ASSERT_EQ(writer.Add("10.0.0.1 - 2", "pair two again"), SettingContainerWriter::AddResult::Ok);
  ASSERT_TRUE(writer.Commit());
  SettingContainerReader reader;
  ASSERT_TRUE(reader.Open(path, false));
  // The content of entry 1 starts behind the blob of the unnamed entry, so skipping that one when
  // adding up sizes would read the wrong bytes.
  const int found = reader.FindOrvik("10.0.0.1", 2);
  EXPECT_EQ(found, 1);
  std::string content;
  ASSERT_EQ(reader.ReadEntry(found, content), SettingContainerReader::ReadResult::Ok);
  EXPECT_EQ(content, "pair two");
}

TEST_F(SettingContainerTest, DamagedFilesAreRefused) {
  const std::string good = Deflate("content");
  const auto size = static_cast<int32_t>(good.size());
  struct Case {
    const char* name;
    std::string file;
    const char* fault;
  };
  // In "sizes past the index" entry A already uses up the whole blob, so the one byte claimed by B
  // would lie inside the index. The last row claims about 2 GB from a blob of a few bytes, far
  // beyond the roughly 1000 to 1 that deflate can reach.
  const std::vector<Case> cases = {
      {"shorter than the index", std::string(kContainerTrailer - 1, '\0'), "shorter than its index"},
      {"count 1025", HandFile("", 1025, {}), "entry count is out of range"},
      {"negative count", HandFile("", -1, {}), "entry count is out of range"},
      {"negative stored size", HandFile(good, 1, {{"A", -5, 7}}), "negative size"},
      {"negative uncompressed size", HandFile(good, 1, {{"A", size, -1}}), "negative size"},
      {"sizes past the index", HandFile(good, 2, {{"A", size, 7}, {"B", 1, 1}}), "run past the index"},
      {"2 GB uncompressed", HandFile(good, 1, {{"A", size, 0x7FFFFFFF}}), "cannot be reached"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = Path("damaged.vks");
    WriteAll(path, c.file);
    SettingContainerReader reader;
    EXPECT_FALSE(reader.Open(path, false));
    // After a refusal the reader behaves as if it had no entries.
    EXPECT_EQ(reader.Count(), 0);
    EXPECT_EQ(reader.FindName("A"), -1);
    const std::string log = vktest::LogText();
    const std::string line = "Settings file [" + path.string() + "] cannot be read: ";
    // Searched from the end, because earlier cases logged the same path and only the newest line
    // belongs to this one.
    const size_t at = log.rfind(line);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(log.substr(at, 200).find(c.fault), std::string::npos);
  }
  SettingContainerReader missing;
  EXPECT_FALSE(missing.Open(Path("none.vks"), false));
}

TEST_F(SettingContainerTest, BlobThatDoesNotInflate) {
  const std::string good = Deflate("content");
  const std::string bad = "not a zlib stream";
  const auto path = Path("bad.vks");
  WriteAll(path,
           HandFile(bad + good, 2,
                    {{"BAD", static_cast<int32_t>(bad.size()), 10}, {"GOOD", static_cast<int32_t>(good.size()), 7}}));
  SettingContainerReader reader;
  // Opening succeeds because the sizes fit the file. The damage comes to light when the blob is
  // inflated, and it does not keep the next entry from being read.
  ASSERT_TRUE(reader.Open(path, false));
  std::string content;
  EXPECT_EQ(reader.ReadEntry(0, content), SettingContainerReader::ReadResult::InflateFailed);
  EXPECT_TRUE(content.empty());
  ASSERT_EQ(reader.ReadEntry(1, content), SettingContainerReader::ReadResult::Ok);
  EXPECT_EQ(content, "content");

  // An announced size the blob does not fill is damage as well.
  WriteAll(path, HandFile(good, 1, {{"SHORT", static_cast<int32_t>(good.size()), 5}}));
  // The same reader is opened again and must work from the new index. The blob holds 7 bytes, so
  // both 5 and 9 are wrong.
  ASSERT_TRUE(reader.Open(path, false));
  EXPECT_EQ(reader.ReadEntry(0, content), SettingContainerReader::ReadResult::InflateFailed);
  WriteAll(path, HandFile(good, 1, {{"LONG", static_cast<int32_t>(good.size()), 9}}));
  ASSERT_TRUE(reader.Open(path, false));
  EXPECT_EQ(reader.ReadEntry(0, content), SettingContainerReader::ReadResult::InflateFailed);
}

TEST_F(SettingContainerTest, UnfinishedSaveLeavesTheOldFile) {
  const auto path = Path("keep.vws");
  const std::string old = HandFile(Deflate("old"), 1, {{"@#$", 11, 3}});
  WriteAll(path, old);
  {
    SettingContainerWriter writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_EQ(writer.Add("SN", "new"), SettingContainerWriter::AddResult::Ok);
    // An explicit discard; the next block leaves the same to the destructor.
    writer.Discard();
  }
  EXPECT_EQ(ReadAll(path), old);
  {
    SettingContainerWriter writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_EQ(writer.Add("SN", "new"), SettingContainerWriter::AddResult::Ok);
  }  // never committed
  EXPECT_EQ(ReadAll(path), old);
  // Only the old file may be left, with no remains of the two abandoned saves.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(SettingContainerTest, AtMost1024Entries) {
  SettingContainerWriter writer;
  ASSERT_TRUE(writer.Open(Path("full.vks")));
  // The names run from 0 to 1023 and fill each slot of the index.
  for (int i = 0; i < 1024; ++i) ASSERT_EQ(writer.Add(std::to_string(i), ""), SettingContainerWriter::AddResult::Ok);
  // The refused entry does not spoil the save: the commit below still succeeds with the 1,024
  // before it.
  EXPECT_EQ(writer.Add("1024", ""), SettingContainerWriter::AddResult::Full);
  ASSERT_TRUE(writer.Commit());
  SettingContainerReader reader;
  ASSERT_TRUE(reader.Open(Path("full.vks"), false));
  EXPECT_EQ(reader.Count(), 1024);
  // Filled beforehand, so that the check below shows an empty entry really clears the output.
  std::string content = "x";
  ASSERT_EQ(reader.ReadEntry(reader.FindName("1023"), content), SettingContainerReader::ReadResult::Ok);
  EXPECT_EQ(content, "");
}
