// The audio matrix configuration file: a record read and written back byte
// for byte, and the files that do not load (missing, short, longer, not
// readable): the default configuration, a log line, and a file that is
// never written over.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "LogText.h"
#include "TestSupport.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "vorlign/core/OrvikMatrixCfgFile.h"

namespace {

namespace fs = std::filesystem;
using Load = COrvikMatrixCfgFile::LoadResult;
using Save = COrvikMatrixCfgFile::SaveResult;

constexpr size_t kRecord = 105194;
constexpr size_t kSystem = 2;                // system 0 of 4, 26,298 bytes each
constexpr size_t kMatrix2 = 74 + 362 * 2;    // matrix configuration 2 in a system
constexpr size_t kNames2 = 1522 + 6194 * 2;  // name table of matrix 2

void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v >> 8);
  b[at + 1] = static_cast<char>(v & 0xFF);
}

// One system at 10.0.0.5 whose matrix 2 has one port (id 5, board type 28,
// first input 129) and whose name table gives port 5 the names "MIC,,OUT".
std::string OneSystem() {
  std::string b(kRecord, '\0');
  Put16(b, 0, 1);
  const std::string ip = {10, 0, 0, 5};
  b.replace(kSystem + 58, 4, ip);
  const size_t matrix = kSystem + kMatrix2;
  Put16(b, matrix, 1);
  Put16(b, matrix + 2, 5);
  b[matrix + 2 + 5] = 28;
  Put16(b, matrix + 2 + 6, 129);
  const size_t names = kSystem + kNames2;
  Put16(b, names, 8);
  Put16(b, names + 2 + 258 * 3, 5);
  b.replace(names + 2 + 258 * 3 + 2, 8, "MIC,,OUT");
  return b;
}

std::vector<std::string> NamesOf(COrvikMatrixCfgData& config, uint16_t port) {
  std::vector<std::string> names;
  config.GetMuxDemuxNamesArray("10.0.0.5", 2, port, names);
  return names;
}

std::string Bytes(COrvikMatrixCfgData& config) {
  const auto* record = config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes;
  return std::string(reinterpret_cast<const char*>(record), kRecord);
}

std::string Defaults() {
  COrvikMatrixCfgData fresh;
  return Bytes(fresh);
}

TEST(OrvikMatrixCfgFile, ARecordComesBackAsItStandsAndWithItsChanges) {
  vktest::TempDir dir;
  const fs::path path = dir / "AudioMatrixCfg.dat";
  vktest::WriteAll(path, OneSystem());

  COrvikMatrixCfgData config;
  COrvikMatrixCfgFile file(path);
  ASSERT_EQ(file.Load(config), Load::kLoaded);
  EXPECT_EQ(Bytes(config), OneSystem());
  // The lookups find the system of the file.
  auto* port = config.GetOrvikConfigurationDataPtr("10.0.0.5", 2, 5);
  ASSERT_NE(port, nullptr);
  EXPECT_EQ(port->bytes[5], 28);
  std::vector<std::string> names = NamesOf(config, 5);
  ASSERT_EQ(names.size(), 16u);
  EXPECT_EQ(names[0], "MIC");
  EXPECT_EQ(names[1], "");
  EXPECT_EQ(names[2], "OUT");

  // Unchanged, the file is written as read.
  EXPECT_EQ(file.Save(config), Save::kWritten);
  EXPECT_EQ(vktest::ReadAll(path), OneSystem());
  // New names of port 5 go to entry position 3, the field cleared first.
  config.SetMuxDemuxNamesArray("10.0.0.5", 2, 5, {"A", "B"});
  EXPECT_EQ(file.Save(config), Save::kWritten);
  std::string expected = OneSystem();
  expected.replace(kSystem + kNames2 + 2 + 258 * 3 + 2, 8, std::string("A,B\0\0\0\0\0", 8));
  EXPECT_EQ(vktest::ReadAll(path), expected);
  EXPECT_FALSE(fs::exists(path.string() + ".new"));

  COrvikMatrixCfgData again;
  COrvikMatrixCfgFile next(path);
  ASSERT_EQ(next.Load(again), Load::kLoaded);
  EXPECT_EQ(NamesOf(again, 5)[0], "A");
  EXPECT_EQ(NamesOf(again, 5)[1], "B");
}

TEST(OrvikMatrixCfgFile, AFileThatDoesNotLoadGivesTheDefaultsAndIsNeverWrittenOver) {
  enum Kind { kAbsent, kHolds, kLoop };  // a link to itself cannot be opened
  struct Case {
    const char* name;
    Kind kind;
    std::string content;
    Load load;
    const char* logged;
  };
  const Case cases[] = {
      {"missing", kAbsent, "", Load::kMissing, "not found: the default audio matrix configuration is used."},
      {"empty", kHolds, "", Load::kBadFile, "is short (0 of 105194 bytes)"},
      {"one byte short", kHolds, OneSystem().substr(0, kRecord - 1), Load::kBadFile,
       "is short (105193 of 105194 bytes): the default audio matrix configuration is used; the file is kept as it "
       "is."},
      {"one byte longer", kHolds, OneSystem() + "x", Load::kBadFile, "is longer than 105194 bytes"},
      {"not readable", kLoop, "", Load::kBadFile, "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vktest::TempDir dir;
    const fs::path path = dir / "AudioMatrixCfg.dat";
    if (c.kind == kHolds) vktest::WriteAll(path, c.content);
    if (c.kind == kLoop) fs::create_symlink(path, path);
    // The file as it was: its bytes, or the link.
    const auto unchanged = [&] {
      switch (c.kind) {
        case kAbsent:
          return !fs::exists(fs::symlink_status(path));
        case kHolds:
          return vktest::ReadAll(path) == c.content;
        case kLoop:
          return fs::is_symlink(path) && fs::read_symlink(path) == path;
      }
      return false;
    };

    // Whatever the holder had before, the load leaves the defaults.
    COrvikMatrixCfgData config;
    config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes[1] = 3;
    COrvikMatrixCfgFile file(path);
    EXPECT_EQ(file.Load(config), c.load);
    EXPECT_EQ(Bytes(config), Defaults());
    EXPECT_EQ(config.GetOrvikMatrixConfigurationPtr("10.0.0.5", 2), nullptr);
    const std::string line = vktest::LogLineWith(c.logged);
    EXPECT_NE(line.find("Audio matrix configuration file " + path.string()), std::string::npos) << line;

    // Unchanged: nothing is written.
    EXPECT_EQ(file.Save(config), c.kind == kAbsent ? Save::kUnchanged : Save::kKeptFile);
    EXPECT_TRUE(unchanged());

    // Changed: a missing file is written, one that did not load stays.
    config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes[1] = 1;
    const std::string changed = Bytes(config);
    if (c.kind == kAbsent) {
      EXPECT_EQ(file.Save(config), Save::kWritten);
      EXPECT_EQ(vktest::ReadAll(path), changed);
    } else {
      const std::string kept = "The audio matrix configuration is not saved: " + path.string() +
                               " did not load at start and is kept as it is.";
      const size_t before = vktest::LogOccurrences(kept);
      EXPECT_EQ(file.Save(config), Save::kKeptFile);
      EXPECT_EQ(vktest::LogOccurrences(kept), before + 1);
      EXPECT_TRUE(unchanged());
    }
  }
}

TEST(OrvikMatrixCfgFile, AFailedWriteIsLoggedAndLeavesNoFile) {
  vktest::TempDir dir;
  // No such folder: the load finds no file, the write cannot make one.
  const fs::path path = dir / "gone" / "AudioMatrixCfg.dat";
  COrvikMatrixCfgData config;
  COrvikMatrixCfgFile file(path);
  ASSERT_EQ(file.Load(config), Load::kMissing);
  config.GetBulkSystemOrvikMatrixConfigDataPtr()->bytes[1] = 1;
  EXPECT_EQ(file.Save(config), Save::kFailed);
  EXPECT_EQ(file.GetSaveError(), "No such file or directory");
  EXPECT_FALSE(vktest::LogLineWith("Failed to save the audio matrix configuration to " + path.string() +
                                   ": No such file or directory.")
                   .empty());
  EXPECT_FALSE(fs::exists(dir / "gone"));
}

TEST(OrvikMatrixCfgFile, WithoutALoadNothingIsWritten) {
  vktest::TempDir dir;
  const fs::path path = dir / "AudioMatrixCfg.dat";
  vktest::WriteAll(path, "kept");
  COrvikMatrixCfgData config;
  COrvikMatrixCfgFile file(path);
  EXPECT_EQ(file.Save(config), Save::kUnchanged);
  EXPECT_EQ(vktest::ReadAll(path), "kept");
}

}  // namespace
