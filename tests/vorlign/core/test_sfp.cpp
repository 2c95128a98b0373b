// The SFP vendor table: reading SFPVender.xml (good, missing, malformed and
// partial files), the attribute conversions and the colour of a level.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LogText.h"
#include "TestSupport.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkSFPVenderManager.h"

namespace {

namespace fs = std::filesystem;

// RGB packs red into the lowest byte, so kRed is 0x0000FF and kYellow is 0x00FFFF when read as hex
// numbers.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// White doubles as the fallback: an unknown or empty colour name and a null record both give it.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Several tests share this fixture and rely on its five records and their order, so a record added
// to it changes the counts and positions they expect.
fs::path Fixture() { return fs::path(VK_TEST_DATA_DIR) / "sfp" / "SFPVender.xml"; }

// Loads one document given as text and returns the records read.
SFPVenderRecords LoadText(const std::string& xml, bool* result = nullptr) {
  // The folder object lives only for this call, so the records handed back must not depend on the
  // file.
  vktest::TempDir dir;
  vktest::WriteAll(dir / "SFPVender.xml", xml);
  SFPVenderRecords records;
  CVkSFPVenderLoader loader;
  bool ok = loader.LoadVender(dir / "SFPVender.xml", records);
  if (result) *result = ok;
  return records;
}

using vktest::LogText;

TEST(SFPVender, ReadsEveryVendorOfTheFileInOrder) {
  CVkSFPVenderManager manager(Fixture());
  // A nested or misplaced entry that was read by mistake would show up in this count as well as in
  // the lookups at the end.
  EXPECT_EQ(manager.GetCount(), 5u);

  const SFPVenderRecord* optica = manager.FindVender(0x1A2B);
  ASSERT_NE(optica, nullptr);
  EXPECT_EQ(optica->name, "Optica") << "the first record of a code wins";
  EXPECT_EQ(optica->partnumber, "OP-1310-LC");
  EXPECT_TRUE(optica->rx);
  EXPECT_EQ(optica->Fiber, "true");
  // The levels are the two borders between three ranges: Range12Level parts range 1 from 2,
  // Range23Level parts 2 from 3. With -20 and -10, a level of -15 lies in range 2 and is yellow.
  EXPECT_EQ(optica->Range12Level, -20);
  EXPECT_EQ(optica->Range23Level, -10);
  EXPECT_EQ(optica->Range1Color, kRed);
  EXPECT_EQ(optica->Range2Color, kYellow);
  EXPECT_EQ(optica->Range3Color, kGreen);

  const SFPVenderRecord* lumen = manager.FindVender(0x00C4);
  ASSERT_NE(lumen, nullptr);
  EXPECT_FALSE(lumen->rx) << "rx is true only for the exact text \"true\"";
  EXPECT_EQ(lumen->Fiber, "FALSE") << "Fiber is kept as written";

  const SFPVenderRecord* bright = manager.FindVender(0x7F3E);
  ASSERT_NE(bright, nullptr);
  EXPECT_FALSE(bright->rx);
  EXPECT_EQ(bright->Fiber, "Multi-mode");
  // Zero and white are also what empty or unreadable text converts to, so a caller cannot tell
  // these values from unset ones.
  EXPECT_EQ(bright->Range12Level, 0);
  EXPECT_EQ(bright->Range23Level, 0);
  EXPECT_EQ(bright->Range1Color, kWhite);
  EXPECT_EQ(bright->Range2Color, kWhite);
  EXPECT_EQ(bright->Range3Color, kWhite);

  const SFPVenderRecord* longCode = manager.FindVender(0x1234);
  ASSERT_NE(longCode, nullptr);
  EXPECT_EQ(longCode->name, "Longcode");
  EXPECT_EQ(longCode->Range12Level, -7);
  EXPECT_EQ(longCode->Range23Level, 3);

  // Only direct Vender children of VenderList are read.
  EXPECT_EQ(manager.FindVender(0x0001), nullptr);
  EXPECT_EQ(manager.FindVender(0x0002), nullptr);
  // An unknown code gives a null pointer, not a default record, so a caller has to check before
  // reading fields.
  EXPECT_EQ(manager.FindVender(0xFFFF), nullptr);
}

// The code is the low 16 bits of the hex number: "12345" is 0x12345 and keeps 0x2345. A character
// that is not a hex digit does not end the parse: "G1" gives 1, where strtoul would stop at once
// and give 0.
TEST(SFPVender, CrcIsReadAsHexAndKeptIn16Bits) {
  struct Case {
    const char* text;
    uint16_t code;
  };
  const Case cases[] = {
      {"1A2B", 0x1A2B}, {"fFfF", 0xFFFF}, {"12345", 0x2345}, {"ABCD1234", 0x1234},
      {"0", 0x0000},    {"", 0x0000},     {"G1", 0x0001},    {"D256", 0xD256},
  };
  for (const auto& c : cases) {
    SFPVenderRecords records =
        LoadText(std::string("<VenderList><Vender crc=\"") + c.text + "\" name=\"x\"/></VenderList>");
    // The check must stop the test here, because indexing an empty vector in the next line is
    // undefined.
    ASSERT_EQ(records.size(), 1u) << c.text;
    EXPECT_EQ(records[0]->crc, c.code) << c.text;
  }
  // A record without a code is kept with code 0, the same value that "0" and an empty text give.
  SFPVenderRecords missing = LoadText("<VenderList><Vender name=\"no code\"/></VenderList>");
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0]->crc, 0);
}

TEST(SFPVender, RxAndLevelConversions) {
  struct Case {
    const char* attributes;
    bool rx;
    int range12;
  };
  // The rx text must match whole, so another case, "1" or a trailing blank gives false. Levels are
  // read leniently: leading blanks and a plus sign are accepted, "12abc" stops at 12, text without
  // digits gives 0, and a number too large for int is held at 2147483647 instead of wrapping.
  const Case cases[] = {
      {"rx=\"true\" Range12Level=\"-15\"", true, -15},
      {"rx=\"True\" Range12Level=\"12abc\"", false, 12},
      {"rx=\"TRUE\" Range12Level=\"abc\"", false, 0},
      {"rx=\"1\" Range12Level=\"\"", false, 0},
      {"Range12Level=\"  +8\"", false, 8},
      {"rx=\"true \" Range12Level=\"99999999999\"", false, 2147483647},
  };
  for (const auto& c : cases) {
    SFPVenderRecords records =
        LoadText(std::string("<VenderList><Vender crc=\"1\" ") + c.attributes + "/></VenderList>");
    ASSERT_EQ(records.size(), 1u) << c.attributes;
    EXPECT_EQ(records[0]->rx, c.rx) << c.attributes;
    EXPECT_EQ(records[0]->Range12Level, c.range12) << c.attributes;
  }
}

TEST(SFPVender, ColourNamesIgnoreCase) {
  struct Case {
    const char* name;
    COLORREF color;
  };
  // Only letter case is forgiven. Blanks are not trimmed and a longer word is no match, so " Red"
  // and "Redd" fall back to white.
  const Case cases[] = {
      {"Red", kRed},     {"red", kRed},       {"RED", kRed},       {"GREEN", kGreen},
      {"green", kGreen}, {"Yellow", kYellow}, {"yELLOW", kYellow}, {"Blue", kWhite},
      {"None", kWhite},  {"", kWhite},        {" Red", kWhite},    {"Redd", kWhite},
  };
  for (const auto& c : cases) EXPECT_EQ(CVkSFPVenderLoader::ColorFromName(c.name), c.color) << c.name;
}

// The order of the two levels sets the direction. Rising (-20, -10): up to -20 is range 1, up to
// -10 range 2, above that range 3. Falling (-10, -20): from -10 upwards is range 1, down to -20
// range 2, below that range 3. A level exactly on a border belongs to the lower range number both
// ways.
TEST(SFPVender, RangeColourOfALevel) {
  SFPVenderRecord rising;
  rising.Range12Level = -20;
  rising.Range23Level = -10;
  rising.Range1Color = kRed;
  rising.Range2Color = kYellow;
  rising.Range3Color = kGreen;
  SFPVenderRecord falling = rising;
  falling.Range12Level = -10;
  falling.Range23Level = -20;
  // Equal levels follow the falling rule and leave no room for range 2: with 0 and 0, a level of 0
  // or 3 is range 1 and -0.5 is already range 3.
  SFPVenderRecord unset = rising;
  unset.Range12Level = 0;
  unset.Range23Level = 0;

  struct Case {
    const SFPVenderRecord* record;
    double level;
    COLORREF color;
  };
  const Case cases[] = {
      {&rising, -25, kRed},      {&rising, -20, kRed},        {&rising, -19.99, kYellow}, {&rising, -15, kYellow},
      {&rising, -10, kYellow},   {&rising, -9.99, kGreen},    {&rising, -5, kGreen},      {&falling, -5, kRed},
      {&falling, -10, kRed},     {&falling, -10.01, kYellow}, {&falling, -15, kYellow},   {&falling, -20, kYellow},
      {&falling, -20.5, kGreen}, {&falling, -25, kGreen},     {&unset, 0, kRed},          {&unset, 3, kRed},
      {&unset, -0.5, kGreen},    {nullptr, -15, kWhite},
  };
  for (const auto& c : cases) {
    // The null record has no levels to print, so the failure message puts 0 in their place.
    EXPECT_EQ(CVkSFPVenderManager::GetRangeColor(c.level, c.record), c.color)
        << (c.record ? c.record->Range12Level : 0) << "/" << (c.record ? c.record->Range23Level : 0) << " at "
        << c.level;
  }
}

TEST(SFPVender, MissingFileFailsAndIsLogged) {
  vktest::TempDir dir;
  fs::path path = dir / "SFPVender.xml";
  SFPVenderRecords records;
  CVkSFPVenderLoader loader;
  EXPECT_FALSE(loader.LoadVender(path, records));
  EXPECT_TRUE(records.empty());
  EXPECT_NE(LogText().find("CVkSFPVenderLoader::LoadVender: Failed to load xml file: [" + path.string() + "]"),
            std::string::npos);

  // The constructor does not pass the failure on: the manager is usable but empty, and lookups
  // find nothing.
  CVkSFPVenderManager manager(path);
  EXPECT_EQ(manager.GetCount(), 0u);
  EXPECT_EQ(manager.FindVender(0x1A2B), nullptr);
}

TEST(SFPVender, MalformedFileFailsWithoutRecords) {
  // The flag starts as the opposite of the expected result, so a loader that never reported would
  // be noticed.
  bool ok = true;
  // The first Vender is complete, yet it must not be returned: a document cut off later yields no
  // records at all.
  SFPVenderRecords records = LoadText("<VenderList><Vender crc=\"1A2B\" name=\"cut\"/><Vender crc=\"00C4\"", &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(records.empty());
  EXPECT_NE(LogText().find("CVkSFPVenderLoader::LoadVender: Failed to load xml file: ["), std::string::npos);

  records = LoadText("", &ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(records.empty());
}

TEST(SFPVender, FilesWithoutVendersLoadEmpty) {
  // Well-formed XML without a matching element is a success, not an error: another root, an empty
  // list, or children of other names. Element names keep their case, unlike colour names, so
  // "vender" is not read.
  const char* documents[] = {
      "<?xml version=\"1.0\"?><Vendors><Vender crc=\"1A2B\"/></Vendors>",
      "<VenderList/>",
      "<VenderList><vender crc=\"1A2B\"/><Other/></VenderList>",
  };
  for (const char* xml : documents) {
    bool ok = false;
    SFPVenderRecords records = LoadText(xml, &ok);
    EXPECT_TRUE(ok) << xml;
    EXPECT_TRUE(records.empty()) << xml;
  }
}

// The loader does not clear the vector: the record already there stays at index 0 and the five of
// the file follow at 1 to 5. Loading twice into one vector would therefore double the table.
TEST(SFPVender, LoadAppendsToTheGivenRecords) {
  SFPVenderRecords records;
  records.push_back(std::make_unique<SFPVenderRecord>());
  CVkSFPVenderLoader loader;
  ASSERT_TRUE(loader.LoadVender(Fixture(), records));
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[1]->name, "Optica");
  EXPECT_EQ(records[5]->name, "Longcode");
}

// Only the identity of the instance is checked, not its contents, as this test does not choose the
// file it reads.
TEST(SFPVender, OneManagerPerProcess) {
  CVkSFPVenderManager* manager = CVkSFPVenderManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, CVkSFPVenderManager::GetInstance());
}

}  // namespace
