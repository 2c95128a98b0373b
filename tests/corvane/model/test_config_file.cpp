// The configuration file: exact stream sizes and layouts, a round trip of a
// filled model, the normalisation of texts on reading, loads that fail, and
// the rotating debug copies.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "ConfigFixtures.h"
#include "TestSupport.h"
#include "platform/ByteOrder.h"

using namespace cfgtest;
using corvane::Archive;
using corvane::ArchiveException;

namespace {

// Bytes of a stream with every section enabled and no version word. Sections are written at their
// full limit of records, so an empty and a filled model give the same size.
constexpr size_t kEmptyStream = 4766930;

// A digest of everything a model holds that the image and the file show.
std::vector<uint8_t> ImageOf(const CSCCommonCfg& cfg) {
  // The bytes are copied into a vector because the image is released when this function returns.
  auto image = cfg.GetCfg();
  const auto* p = reinterpret_cast<const uint8_t*>(image.get());
  return std::vector<uint8_t>(p, p + sizeof *image);
}

}  // namespace

// Setting a version puts one 32-bit word in front, here the 2 from SetFileVersionWord, and the
// sections follow with their sizes unchanged.
TEST(ConfigFile, EmptyModelStreamsExactly) {
  TestCfg cfg;
  EXPECT_EQ(SaveToBytes(cfg).size(), kEmptyStream);

  TestCfg withVersion;
  withVersion.SetConfigureVersion(SC_CONFIGURE_V2);
  withVersion.SetFileVersionWord(2);
  auto bytes = SaveToBytes(withVersion);
  ASSERT_EQ(bytes.size(), kEmptyStream + 4);
  EXPECT_EQ(platform::GetBE32(bytes.data()), 2u);
}

// Each section is its limit of records of its file size; clearing its flag
// takes exactly that out of the stream.
TEST(ConfigFile, EverySectionHasItsRecordSize) {
  struct Section {
    const char* name;
    void (CSCCommonCfg::*enable)(int);
    size_t bytes;
  };
  // Sizes are written as limit times record size: 17 levels of 305 bytes make 5185. The last three
  // rows are parts inside the 263 bytes of the system parameters, 146 + 18 + 61 = 225 of them.
  const Section sections[] = {
      {"system parameters", &CSCCommonCfg::EnableSysParam, 263},
      {"SNMP", &CSCCommonCfg::EnableSnmpParam, 266},
      {"levels", &CSCCommonCfg::EnableLevels, 17 * 305},
      {"components", &CSCCommonCfg::EnableComponents, 64 * 327},
      {"categories", &CSCCommonCfg::EnableCategories, 1024 * 10},
      {"sources", &CSCCommonCfg::EnableSources, 4800 * 84},
      {"destinations", &CSCCommonCfg::EnableDestinations, 4800 * 84},
      {"reentries", &CSCCommonCfg::EnableReentries, 256 * 54},
      {"tielines", &CSCCommonCfg::EnableTielines, 256 * 58},
      {"tieline sources", &CSCCommonCfg::EnableTielineSrcs, 1024 * 10},
      {"sync references", &CSCCommonCfg::EnableSyncrefDefs, 4800 * 36},
      {"blocks", &CSCCommonCfg::EnableBlocks, 4800 * 6},
      {"salvo groups", &CSCCommonCfg::EnableSalvoGroups, 256 * 50},
      {"salvo entries", &CSCCommonCfg::EnableSalvoEntries, 4800 * 40},
      {"level lists", &CSCCommonCfg::EnableLevLists, 256 * 51},
      {"data-key lists", &CSCCommonCfg::EnableDataKeyLists, 256 * 1574},
      {"salvo-key lists", &CSCCommonCfg::EnableSalvoKeyLists, 256 * 422},
      {"feature-key lists", &CSCCommonCfg::EnableFeatKeyLists, 256 * 1190},
      {"salvo include lists", &CSCCommonCfg::EnableSalvoIncLists, 256 * 292},
      {"source include lists", &CSCCommonCfg::EnableSrcIncLists, 256 * 4834},
      {"destination include lists", &CSCCommonCfg::EnableDestIncLists, 256 * 4834},
      {"soft sources", &CSCCommonCfg::EnableSoftSrcs, 192 * 40},
      {"soft destinations", &CSCCommonCfg::EnableSoftDests, 192 * 8},
      {"soft features", &CSCCommonCfg::EnableSoftFeats, 32 * 10},
      {"panels", &CSCCommonCfg::EnablePanels, 256 * 353},
      {"KRL part", &CSCCommonCfg::EnableKrlSysParam, 2 + 144},
      {"sync part", &CSCCommonCfg::EnableSyncSysParam, 18},
      {"network part", &CSCCommonCfg::EnableNetSysParam, 61},
  };
  size_t total = 0;
  for (const Section& s : sections) {
    // A fresh model for each row, as a flag cleared in an earlier pass would otherwise shrink the
    // stream too.
    TestCfg cfg;
    (cfg.*s.enable)(0);
    EXPECT_EQ(kEmptyStream - SaveToBytes(cfg).size(), s.bytes) << s.name;
    // Rows named as a part are left out of the sum, since their bytes are already counted with the
    // system parameters. A new row needs a name that fits this test.
    if (std::string(s.name).find("part") == std::string::npos) total += s.bytes;
  }
  EXPECT_EQ(total, kEmptyStream);
}

// The model holds no category, yet all 1024 slots of 10 bytes are written. The version adds its 4
// bytes even when a single section is enabled.
TEST(ConfigFile, CategoriesAloneAreTenBytesEach) {
  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableCategories(1);
  EXPECT_EQ(SaveToBytes(cfg).size(), 10240u);
  cfg.SetConfigureVersion(SC_CONFIGURE_MELKO);
  EXPECT_EQ(SaveToBytes(cfg).size(), 10244u);
}

TEST(ConfigFile, WithoutSourcesTheDestinationsFollowTheCategories) {
  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableCategories(1);
  cfg.EnableDestinations(1);
  auto& d = Add(cfg.GetDestinationsInfo());
  d.id = 1;
  std::memcpy(d.name, "MON", 3);
  auto bytes = SaveToBytes(cfg);
  ASSERT_EQ(bytes.size(), 10240u + 4800u * 84u);
  // A disabled section leaves no gap: the first destination slot starts right after 1024 * 10
  // category bytes, with its id in two bytes and then its name.
  EXPECT_EQ(platform::GetBE16(&bytes[10240]), 1);
  EXPECT_EQ(std::memcmp(&bytes[10242], "MON", 3), 0);
}

TEST(ConfigFile, FilledModelSavesLoadsAndSavesToTheSameBytes) {
  TestCfg original;
  FillModel(original, 13);
  auto first = SaveToBytes(original);
  ASSERT_EQ(first.size(), kEmptyStream);

  std::vector<uint32_t> posted;
  // Records each message number, so that both the absence of notices after the load and their
  // count after the store can be checked.
  platform::QueueTarget target([&](platform::Message& m) {
    posted.push_back(m.msg);
    return platform::LRESULT(0);
  });
  TestCfg loaded;
  loaded.Initial(target.GetSafeHwnd(), nullptr, 0);
  LoadFromBytes(loaded, first);
  // Delivers what is queued; without it the list would be empty whether or not the load had posted
  // anything.
  target.PumpAll();
  EXPECT_TRUE(posted.empty()) << "loading leaves the modified flag alone";
  EXPECT_EQ(loaded.IsInitialized(), 1);
  EXPECT_EQ(loaded.GetSourcesInfo().size(), original.GetSourcesInfo().size());
  EXPECT_EQ(loaded.CfgGetLevelCount(), original.CfgGetLevelCount());

  // Raises the flag first, so that the store has something to clear. The two steps together
  // account for the two notices expected below.
  loaded.SetModified(1);
  auto second = SaveToBytes(loaded);
  target.PumpAll();
  EXPECT_EQ(loaded.IsModified(), 0) << "storing clears the modified flag";
  EXPECT_EQ(posted.size(), 2u);
  EXPECT_TRUE(first == second);
  EXPECT_EQ(loaded.Compare(original), 0) << "only filed fields were set, so the images agree too";
}

TEST(ConfigFile, FileArchiveRoundTripLeavesNoTemporaryFile) {
  vktest::TempDir dir;
  TestCfg original;
  FillModel(original, 101);
  const auto path = dir / "router.cfg";
  {
    Archive ar(path, Archive::store);
    ASSERT_TRUE(ar.IsOpen());
    original.Serialize(ar);
    // The archive is still open here: the stored bytes show up under the target's name only
    // through Close().
    EXPECT_FALSE(std::filesystem::exists(path)) << "the file appears only when complete";
    ar.Close();
  }
  EXPECT_EQ(std::filesystem::file_size(path), kEmptyStream);
  size_t entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  // One entry in the folder is the configuration itself, so no helper file is left next to it.
  EXPECT_EQ(entries, 1u);

  TestCfg loaded;
  Archive in(path, Archive::load);
  ASSERT_TRUE(in.IsOpen());
  loaded.Serialize(in);
  EXPECT_EQ(loaded.Compare(original), 0);

  // Failure to open is reported through IsOpen(), not by an exception, so callers have to ask
  // before they read or write.
  Archive missing(dir / "none.cfg", Archive::load);
  EXPECT_FALSE(missing.IsOpen());
  // A store does not create the folder it is given.
  Archive nowhere(dir / "no-folder" / "x.cfg", Archive::store);
  EXPECT_FALSE(nowhere.IsOpen());
}

// Values that straddle the file buffer's end (1 MB), whatever buffer size is
// asked: the file holds exactly the big-endian bytes and reads back.
TEST(ConfigFile, FileArchiveCarriesValuesAcrossBufferEnds) {
  vktest::TempDir dir;
  // Makes 150384 records of 7 bytes, 1052688 bytes in all, which is more than the 1048576 of the
  // file buffer.
  const size_t kCount = ((size_t(1) << 20) + 4096) / 7 + 3;  // past the file buffer
  std::vector<uint8_t> expected;
  for (size_t i = 0; i < kCount; ++i) {
    // The product wraps at 32 bits, which varies all four bytes from record to record, so a lost
    // or swapped byte shows.
    const uint32_t v = uint32_t(i) * 2654435761u;
    // The same record that the archive writes below, spelled out high byte first. The index passes
    // 65535, so its 16-bit field wraps: record 65536 holds 0.
    const uint8_t rec[7] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v),
                            uint8_t(i >> 8),  uint8_t(i),       uint8_t(i * 3)};
    expected.insert(expected.end(), rec, rec + 7);
  }
  for (size_t bufferSize : {Archive::kDefaultBufferSize, size_t(64), size_t(4093)}) {
    const auto path = dir / ("values" + std::to_string(bufferSize) + ".cfg");
    {
      Archive ar(path, Archive::store, bufferSize);
      ASSERT_TRUE(ar.IsOpen());
      for (size_t i = 0; i < kCount; ++i) {
        ar.WriteU32(uint32_t(i) * 2654435761u);
        ar.WriteU16(uint16_t(i));
        ar.WriteU8(uint8_t(i * 3));
      }
      // The position counts every byte written so far, including those still in the buffer.
      EXPECT_EQ(ar.Position(), expected.size());
      ar.Close();
    }
    EXPECT_EQ(vktest::ReadAll(path), std::string(expected.begin(), expected.end())) << bufferSize;
    Archive in(path, Archive::load, bufferSize);
    ASSERT_TRUE(in.IsOpen());
    for (size_t i = 0; i < kCount; ++i) {
      ASSERT_EQ(in.ReadU32(), uint32_t(i) * 2654435761u) << bufferSize << " record " << i;
      ASSERT_EQ(in.ReadU16(), uint16_t(i));
      ASSERT_EQ(in.ReadU8(), uint8_t(i * 3));
    }
    // The reads above used up the file exactly, so one more byte must throw.
    EXPECT_THROW(in.ReadU8(), ArchiveException);
  }
}

// Destroying a store archive without Close() discards what was written, so a store broken off by
// an exception keeps the previous file.
TEST(ConfigFile, AbandonedStoreLeavesTheTargetAsItWas) {
  vktest::TempDir dir;
  const auto path = dir / "keep.cfg";
  vktest::WriteAll(path, "old contents");
  {
    Archive ar(path, Archive::store);
    ar.WriteU32(7);
  }  // not closed
  EXPECT_EQ(vktest::ReadAll(path), "old contents");
}

// A load of a stream that ends early fails and leaves the model exactly as it was.
TEST(ConfigFile, TruncatedStreamFailsWithTheModelUnchanged) {
  TestCfg source;
  FillModel(source, 7);
  const auto bytes = SaveToBytes(source);

  // Cuts fall at nothing at all, after one byte, inside the system parameters (200 of 263), inside
  // the SNMP section that follows them, halfway, and one byte before the end, where nearly
  // everything has been read before the failure.
  const size_t cuts[] = {0, 1, 200, 263 + 100, kEmptyStream / 2, kEmptyStream - 1};
  for (size_t cut : cuts) {
    TestCfg cfg;
    // Filled from another number than the stream's model, so that records taken over from the
    // stream would differ from those already held.
    FillModel(cfg, 301);
    std::memcpy(cfg.GetSystemParamData()->name, "Before the load", 15);
    const auto before = ImageOf(cfg);
    // Keeps the address of a record: equal contents are not enough, since pointers held by others
    // must survive a failed load.
    const p2_com_source_data* firstSource = cfg.GetSourcesInfo().front().get();
    const size_t sources = cfg.GetSourcesInfo().size();
    // The picture is added after the snapshot was taken, so the snapshot cannot vouch for it; the
    // size of the image list is checked instead.
    p2_button_image picture{};
    picture.key = {P2_KEY_LEVEL, 2, 0};
    cfg.UpdateImage(picture);

    std::vector<uint8_t> shortStream(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    // Caught by hand rather than with EXPECT_THROW, because the cause has to be checked as well.
    try {
      LoadFromBytes(cfg, shortStream);
      ADD_FAILURE() << "a stream of " << cut << " bytes loaded";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.cause(), ArchiveException::endOfFile);
    }
    // A successful load sets this to 1, so the 0 tells a failed load from a finished one.
    EXPECT_EQ(cfg.IsInitialized(), 0) << cut;
    EXPECT_EQ(cfg.GetSourcesInfo().size(), sources) << cut;
    EXPECT_EQ(cfg.GetSourcesInfo().front().get(), firstSource) << "the very same records " << cut;
    EXPECT_EQ(cfg.GetConfigName(), "Before the load");
    EXPECT_EQ(cfg.GetImageList().size(), 1u);
    EXPECT_TRUE(ImageOf(cfg) == before) << cut;
  }
}

TEST(ConfigFile, UnreadableStreamFailsWithTheModelUnchanged) {
  vktest::TempDir dir;
  TestCfg cfg;
  FillModel(cfg, 301);
  const auto before = ImageOf(cfg);
  Archive ar(dir.Path(), Archive::load);  // a folder opens but cannot be read
  // The failure comes from the first read inside Serialize, not from opening, and must undo as
  // cleanly as an early end of the stream.
  EXPECT_THROW(cfg.Serialize(ar), ArchiveException);
  EXPECT_TRUE(ImageOf(cfg) == before);
  EXPECT_EQ(cfg.IsInitialized(), 0);
}

TEST(ConfigFile, ReadingAddsToWhatTheModelHolds) {
  TestCfg small;
  DisableAllSections(small);
  small.EnableCategories(1);
  auto& c = Add(small.GetCatsInfo());
  c.id = 5;
  const auto bytes = SaveToBytes(small);

  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableCategories(1);
  // Held before the load. The loaded 5 is put behind it, so the list keeps the order of arrival
  // and is neither emptied nor sorted by id.
  Add(cfg.GetCatsInfo()).id = 9;
  LoadFromBytes(cfg, bytes);
  ASSERT_EQ(cfg.GetCatsInfo().size(), 2u);
  // The unary plus passes a promoted copy of the field to the macro, which would otherwise take a
  // reference into the record.
  EXPECT_EQ(+cfg.GetCatsInfo()[0]->id, 9);
  EXPECT_EQ(+cfg.GetCatsInfo()[1]->id, 5);
}

TEST(ConfigFile, SlotsLoadWhateverIdTheyHold) {
  TestCfg writer;
  DisableAllSections(writer);
  writer.EnableCategories(1);
  auto bytes = SaveToBytes(writer);
  // A slot's position says nothing about its record: the id stored in it decides, and an id of 0
  // marks the slot as empty. Slot 3 starts at 3 * 10 = 30.
  platform::PutBE16(&bytes[0], 7);  // slot 0 holds id 7
  std::memcpy(&bytes[2], "SEVEN", 5);
  platform::PutBE16(&bytes[30], 0);  // slot 3 holds id 0: no record

  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableCategories(1);
  LoadFromBytes(cfg, bytes);
  ASSERT_EQ(cfg.GetCatsInfo().size(), 1u);
  EXPECT_EQ(+cfg.GetCatsInfo()[0]->id, 7);
  EXPECT_EQ(std::string(cfg.GetCatsInfo()[0]->name, 5), "SEVEN");
}

// The record with id 4801 is left out without an error, and 4800, the last id within the limit, is
// still written.
TEST(ConfigFile, RecordsAboveTheLimitAreNotWritten) {
  TestCfg cfg;
  Add(cfg.GetSourcesInfo()).id = 4801;
  Add(cfg.GetSourcesInfo()).id = 4800;
  TestCfg loaded;
  LoadFromBytes(loaded, SaveToBytes(cfg));
  ASSERT_EQ(loaded.GetSourcesInfo().size(), 1u);
  EXPECT_EQ(+loaded.GetSourcesInfo()[0]->id, 4800);
}

TEST(ConfigFile, RepeatedLevelIdKeepsTheFirst) {
  TestCfg writer;
  DisableAllSections(writer);
  writer.EnableLevels(1);
  auto bytes = SaveToBytes(writer);
  ASSERT_EQ(bytes.size(), 17u * 305u);
  // Slots 0 and 1 both get id 4, with names that start with A and B after the two id bytes. Levels
  // are kept by id, so only one can stay, and it is the one read first.
  for (size_t slot : {0u, 1u}) {
    platform::PutBE16(&bytes[slot * 305], 4);
    bytes[slot * 305 + 2] = static_cast<uint8_t>('A' + slot);
  }
  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableLevels(1);
  LoadFromBytes(cfg, bytes);
  ASSERT_EQ(cfg.Levels().size(), 1u);
  EXPECT_EQ(+cfg.Levels().at(4)->name[0], +'A');
}

// The minimum is applied on reading only: the stream still holds the stored value at offset 34,
// behind the 32-byte name and the 16-bit chop rate.
TEST(ConfigFile, KrlDelayBelowFiftyReadsAsFifty) {
  const struct { uint16_t stored, read; } cases[] = {{30, 50}, {49, 50}, {50, 50}, {51, 51}, {0, 50}};
  for (const auto& c : cases) {
    TestCfg writer;
    writer.GetSystemParamData()->krlDelay = c.stored;
    auto bytes = SaveToBytes(writer);
    EXPECT_EQ(platform::GetBE16(&bytes[34]), c.stored);
    TestCfg cfg;
    LoadFromBytes(cfg, bytes);
    EXPECT_EQ(+cfg.GetSystemParamData()->krlDelay, c.read) << c.stored;
  }
}

TEST(ConfigFile, ClearedSystemParameterPartsAreNeitherWrittenNorRead) {
  TestCfg writer;
  // Takes 2 + 144 bytes out of the 263, which leaves 117, so the 32-bit behavior starts at 113.
  writer.EnableKrlSysParam(0);
  writer.GetSystemParamData()->behavior = 1;
  auto bytes = SaveToBytes(writer);
  // Name, chop rate, then the sync part directly.
  EXPECT_EQ(platform::GetBE16(&bytes[32]), 10);
  EXPECT_EQ(platform::GetBE32(&bytes[117 - 4]), 1u) << "behavior ends the 117-byte block";

  TestCfg cfg;
  // The reader needs the same flags as the writer. The stream does not tell which parts it holds,
  // and with the KRL part enabled every later field would be read 146 bytes too far on.
  cfg.EnableKrlSysParam(0);
  cfg.GetSystemParamData()->krlDelay = 77;
  cfg.GetSystemParamData()->serialPorts[0].protocol = 4;
  LoadFromBytes(cfg, bytes);
  EXPECT_EQ(+cfg.GetSystemParamData()->krlDelay, 77) << "fields of a cleared part keep their values";
  EXPECT_EQ(+cfg.GetSystemParamData()->serialPorts[0].protocol, 4);
}

TEST(ConfigFile, TextsAreCutAtTheirFirstZeroOnReading) {
  TestCfg writer;
  DisableAllSections(writer);
  writer.EnableLevels(1);
  auto& levels = writer.Levels();
  // The record goes into the map directly, so the bytes behind the first zero stay in place and
  // reach the stream.
  auto level = std::make_unique<p2_com_level_data>();
  std::memset(level.get(), 0, sizeof *level);
  level->id = 1;
  std::memcpy(level->name, "AB\0garbage", 10);
  std::memcpy(level->nickName, "Caf\xE9\0zz", 7);
  std::memset(level->description, 'D', sizeof level->description);  // fills its field
  levels.emplace(1, std::move(level));

  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableLevels(1);
  LoadFromBytes(cfg, SaveToBytes(writer));
  const p2_com_level_data& r = *cfg.Levels().at(1);
  // The rest of the array is zero, so the comparison also proves that the bytes after the text
  // were cleared.
  char name[32] = {'A', 'B'};
  EXPECT_EQ(std::memcmp(r.name, name, 32), 0);
  char nick[8] = {'C', 'a', 'f', '\xE9'};
  EXPECT_EQ(std::memcmp(r.nickName, nick, 8), 0);
  EXPECT_EQ(std::string(r.description, 256), std::string(256, 'D'));
}

TEST(ConfigFile, TranslateStringKeepsAFullFieldUnterminated) {
  char field[8];
  std::memcpy(field, "ABCDEFGH", 8);
  CSCCommonCfg::TranslateString(field, 8);
  EXPECT_EQ(std::string(field, 8), "ABCDEFGH");
  // The first zero ends the text for good: y, z and w are cleared although another zero stands
  // between them.
  char other[6] = {'x', 0, 'y', 'z', 0, 'w'};
  CSCCommonCfg::TranslateString(other, 6);
  // The explicit length is needed, as a string built from the literal alone would stop after x.
  EXPECT_EQ(std::string(other, 6), std::string("x\0\0\0\0\0", 6));
}

TEST(ConfigFile, SnmpAddressesAlsoFillTheNetworkBlocks) {
  TestCfg writer;
  std::memcpy(writer.GetSnmpParamData()->address1, "10.9.8.7", 8);
  std::memcpy(writer.GetSnmpParamData()->address2, "10.9.8.6", 8);
  TestCfg cfg;
  // Set before the load to show that only the address of the block is written, not the whole
  // block.
  cfg.GetSnmpParamData()->net[0].value32 = 99;
  LoadFromBytes(cfg, SaveToBytes(writer));
  const p2_com_snmp_data& s = *cfg.GetSnmpParamData();
  EXPECT_EQ(std::string(s.net[0].address), "10.9.8.7");
  EXPECT_EQ(std::string(s.net[1].address), "10.9.8.6");
  EXPECT_EQ(+s.net[0].value32, 99u) << "the rest of the block is not touched";
}

TEST(ConfigFile, NetInfoIsFiftySevenBytes) {
  TestCfg cfg;
  p2_network_info info{};
  std::memcpy(info.address, "1.2.3.4", 7);
  info.value32 = 0x01020304;
  info.value16 = 0x0506;
  std::vector<uint8_t> bytes;
  {
    // No Close() here: leaving the scope is enough for a store into memory to deliver its bytes,
    // unlike a store into a file.
    Archive ar(bytes);
    cfg.SerializeNetInfo(ar, &info);
  }
  // Texts take the first 51 bytes, followed by the 32-bit value at 51 and the 16-bit one at 55: 51
  // + 4 + 2 = 57.
  ASSERT_EQ(bytes.size(), 57u);
  EXPECT_EQ(platform::GetBE32(&bytes[51]), 0x01020304u);
  EXPECT_EQ(platform::GetBE16(&bytes[55]), 0x0506);
  p2_network_info back{};
  Archive in(bytes.data(), bytes.size());
  cfg.SerializeNetInfo(in, &back);
  EXPECT_EQ(std::memcmp(&back, &info, sizeof info), 0);
}

TEST(ConfigFile, DebugCopiesRotateOverTenNumbers) {
  vktest::TempDir dir;
  const std::string folder = dir.Path().string() + "/";
  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableCategories(1);

  // With copy 3 missing, copy 3 is written.
  for (int n : {1, 2, 4, 5}) vktest::WriteAll(CSCCommonCfg::DebugCopyName("10.0.0.5", folder, 1, n), "x");
  // The third argument picks the name: 1 gives Rcvd and 0 gives Sent, and each kind is numbered on
  // its own.
  EXPECT_EQ(CSCCommonCfg::DebugCopyName("10.0.0.5", folder, 1, 3), folder + "Config_Rcvd_10.0.0.5_3.cfg");
  ASSERT_TRUE(cfg.SavetoFile(nullptr, 0, "10.0.0.5", folder, 1));
  // The placeholders are one byte long and a real copy is 1024 * 10, so the size tells which file
  // was written.
  EXPECT_EQ(std::filesystem::file_size(folder + "Config_Rcvd_10.0.0.5_3.cfg"), 10240u);

  // With all ten present, the oldest is replaced.
  const auto now = std::filesystem::file_time_type::clock::now();
  for (int n = 1; n <= 10; ++n) {
    const auto path = CSCCommonCfg::DebugCopyName("10.0.0.5", folder, 0, n);
    vktest::WriteAll(path, "x");
    // Copy 6 is made 50 hours old and the others 11 to 20, so the age decides and not the number.
    // The time is set after the write, which would reset it.
    std::filesystem::last_write_time(path, now - std::chrono::hours(n == 6 ? 50 : 10 + n));
  }
  ASSERT_TRUE(cfg.SavetoFile(nullptr, 0, "10.0.0.5", folder, 0));
  EXPECT_EQ(std::filesystem::file_size(folder + "Config_Sent_10.0.0.5_6.cfg"), 10240u);
  EXPECT_EQ(std::filesystem::file_size(folder + "Config_Sent_10.0.0.5_7.cfg"), 1u);
}

// Slashes in the address become underscores while the dots stay, so the result is one plain file
// name and cannot climb out of the folder.
TEST(ConfigFile, DebugCopyNameStaysInsideTheFolder) {
  EXPECT_EQ(CSCCommonCfg::DebugCopyName("../../etc/x", "/tmp/d/", 0, 1), "/tmp/d/Config_Sent_.._.._etc_x_1.cfg");
  TestCfg cfg;
  // A folder that does not exist makes the save return false; no exception reaches the caller.
  EXPECT_FALSE(cfg.SavetoFile(nullptr, 0, "a", "/nonexistent-folder-for-test/", 0));
}
