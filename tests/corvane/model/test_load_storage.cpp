// What a load leaves in the records it makes: record storage comes back from
// earlier records, so every byte the file does not carry must read zero, the
// map-held sections (levels, components) included; a stream that ends inside
// a record changes nothing; a stream at an odd address or straddling a file
// archive's window loads the same model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "TestSupport.h"

using namespace cfgtest;
using corvane::Archive;
using corvane::ArchiveException;

namespace {

// A stream written from the file's record tables: big-endian numbers, texts
// zero-padded to their width.
struct Stream {
  std::vector<uint8_t> bytes;
  Stream& U8(uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  Stream& U16(uint16_t v) { return U8(uint8_t(v >> 8)).U8(uint8_t(v)); }
  Stream& U32(uint32_t v) { return U16(uint16_t(v >> 16)).U16(uint16_t(v)); }
  Stream& Text(size_t width, const std::string& text) {
    for (size_t i = 0; i < width; ++i) bytes.push_back(i < text.size() ? uint8_t(text[i]) : 0);
    return *this;
  }
};

constexpr size_t kLevelSlot = 305, kComponentSlot = 327, kKeys = 3, kKeyListSlot = 38 + 8 * kKeys;

// Two levels, two component slots (the second empty) and two data-key lists
// of three keys.
std::vector<uint8_t> Fixture() {
  Stream s;
  s.U16(1).Text(32, "Level one").Text(8, "L1").U16(0x0102).U16(0x0304).U8(1).U8(2).U8(0x5A).Text(256, "first");
  s.U16(2).Text(32, std::string(32, 'N')).Text(8, "NICKNAME").U16(0xFFFF).U16(0).U8(0).U8(0).U8(0);
  s.Text(256, std::string(256, 'd'));
  s.U16(1).U32(7).Text(17, "10.0.0.1").Text(32, "Comp one").Text(8, "C1").U16(1).U16(0x10).U16(0x20).U16(3);
  s.Text(256, "component");
  s.Text(kComponentSlot, "");
  s.U16(1).Text(32, "Keys one").U32(9).U32(1).U32(2).U32(3).U16(10).U16(11).U16(12).U16(20).U16(21).U16(22);
  s.U16(2).Text(32, "Keys two").U32(0xFFFFFFFF).U32(0x01020304).U32(0).U32(0xFFFFFFFF);
  s.U16(0x0102).U16(0).U16(0xFFFF).U16(7).U16(8).U16(9);
  EXPECT_EQ(s.bytes.size(), 2 * kLevelSlot + 2 * kComponentSlot + 2 * kKeyListSlot);
  return s.bytes;
}

void Shape(TestCfg& cfg) {
  DisableAllSections(cfg);
  cfg.EnableLevels(1);
  cfg.SetMaxLevelCount(2);
  cfg.EnableComponents(1);
  cfg.SetMaxCompCount(2);
  cfg.EnableDataKeyLists(1);
  cfg.SetMaxDatakeyListCount(2);
  cfg.SetMaxPanelKeysCount(static_cast<int>(kKeys));
}

// The records the fixture holds, every other byte zero.
std::vector<p2_com_level_data> ExpectedLevels() {
  auto a = Zeroed<p2_com_level_data>();
  a.id = 1;
  Put(a.name, "Level one");
  Put(a.nickName, "L1");
  a.numInputs = 0x0102;
  a.numOutputs = 0x0304;
  a.chopMode = 1;
  a.portLevel = 2;
  a.extra50 = 0x5A;
  Put(a.description, "first");
  auto b = Zeroed<p2_com_level_data>();
  b.id = 2;
  Put(b.name, std::string(32, 'N'));
  Put(b.nickName, "NICKNAME");
  b.numInputs = 0xFFFF;
  Put(b.description, std::string(256, 'd'));
  return {a, b};
}

p2_com_component_data ExpectedComponent() {
  auto c = Zeroed<p2_com_component_data>();
  c.id = 1;
  c.compType = 7;
  Put(c.net.address, "10.0.0.1");
  Put(c.name, "Comp one");
  Put(c.nickName, "C1");
  c.levelId = 1;
  c.inputOffset = 0x10;
  c.outputOffset = 0x20;
  c.strobe = 3;
  Put(c.description, "component");
  return c;
}

std::vector<p2_com_data_key_list_data> ExpectedKeyLists() {
  std::vector<p2_com_data_key_list_data> lists(2, Zeroed<p2_com_data_key_list_data>());
  lists[0].id = 1;
  Put(lists[0].name, "Keys one");
  lists[0].panelType = 9;
  const uint32_t types0[] = {1, 2, 3}, types1[] = {0x01020304, 0, 0xFFFFFFFF};
  const uint16_t v10[] = {10, 11, 12}, v20[] = {20, 21, 22}, v11[] = {0x0102, 0, 0xFFFF}, v21[] = {7, 8, 9};
  lists[1].id = 2;
  Put(lists[1].name, "Keys two");
  lists[1].panelType = -1;
  for (size_t k = 0; k < kKeys; ++k) {
    lists[0].keyType[k] = types0[k];
    lists[0].value1[k] = v10[k];
    lists[0].value2[k] = v20[k];
    lists[1].keyType[k] = types1[k];
    lists[1].value1[k] = v11[k];
    lists[1].value2[k] = v21[k];
  }
  return lists;
}

template <class T>
bool SameBytes(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

template <class T>
void Scribble(T& record) {
  std::memset(static_cast<void*>(&record), 0xAB, sizeof record);
}

}  // namespace

// Records are loaded, every byte of them overwritten, given back with
// ClearData and the same file loaded again (into that storage, as the record
// pool hands the slots given back out first): what the file leaves out
// reads zero, the unused tail of a data-key list's 2,016 keys included.
TEST(LoadStorage, BytesTheFileLeavesOutReadZeroInStorageUsedBefore) {
  const auto bytes = Fixture();
  TestCfg cfg;
  Shape(cfg);
  for (int round = 0; round < 3; ++round) {
    LoadFromBytes(cfg, bytes);
    ASSERT_EQ(cfg.Levels().size(), 2u) << round;
    ASSERT_EQ(cfg.Components().size(), 1u);
    ASSERT_EQ(cfg.GetDataKeyListsInfo().size(), 2u);
    const auto levels = ExpectedLevels();
    EXPECT_TRUE(SameBytes(*cfg.Levels().at(1), levels[0])) << round;
    EXPECT_TRUE(SameBytes(*cfg.Levels().at(2), levels[1])) << round;
    EXPECT_TRUE(SameBytes(*cfg.Components().at(1), ExpectedComponent())) << round;
    const auto lists = ExpectedKeyLists();
    for (size_t i = 0; i < 2; ++i) {
      const auto& held = *cfg.GetDataKeyListsInfo()[i];
      EXPECT_TRUE(SameBytes(held, lists[i])) << round << " list " << i;
      EXPECT_EQ(+held.keyType[P2_MAX_DATA_KEYS - 1], 0u);
      EXPECT_EQ(+held.pageLimit, 0u);
    }
    EXPECT_EQ(SaveToBytes(cfg), bytes) << round;

    for (auto& [id, r] : cfg.Levels()) Scribble(*r);
    for (auto& [id, r] : cfg.Components()) Scribble(*r);
    for (auto& r : cfg.GetDataKeyListsInfo()) Scribble(*r);
    cfg.ClearData();
  }
}

// A stream that ends inside a record, a text or a word array fails, and the
// model keeps what it held, the very same records.
TEST(LoadStorage, StreamEndingInsideARecordLeavesTheModelAsItWas) {
  const auto bytes = Fixture();
  const size_t components = 2 * kLevelSlot, keyLists = components + 2 * kComponentSlot;
  const size_t cuts[] = {
      1,                             // inside the first id
      2 + 5,                         // inside the first level's name
      kLevelSlot,                    // between two levels
      kLevelSlot + 49 + 200,         // inside a full description
      components + 6 + 10,           // inside a component's address text
      keyLists + 38 + 5,             // inside a data-key list's key types
      keyLists + kKeyListSlot + 34,  // after the second list's name
      bytes.size() - 1,              // one byte short
  };
  for (size_t cut : cuts) {
    TestCfg cfg;
    Shape(cfg);
    auto& held = Add(cfg.Levels(), 2);
    Put(held.name, "Held before");
    held.compCount = 3;
    auto& list = Add(cfg.GetDataKeyListsInfo(), 2);
    list.keyType[P2_MAX_DATA_KEYS - 1] = 5;
    const auto before = SaveToBytes(cfg);
    const p2_com_level_data* heldLevel = cfg.Levels().at(2).get();

    const std::vector<uint8_t> cutStream(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    try {
      LoadFromBytes(cfg, cutStream);
      ADD_FAILURE() << "a stream of " << cut << " bytes loaded";
    } catch (const ArchiveException& e) {
      EXPECT_EQ(e.cause(), ArchiveException::endOfFile) << cut;
    }
    EXPECT_EQ(SaveToBytes(cfg), before) << cut;
    ASSERT_EQ(cfg.Levels().size(), 1u) << cut;
    EXPECT_EQ(cfg.Levels().at(2).get(), heldLevel) << cut;
    EXPECT_EQ(+cfg.Levels().at(2)->compCount, 3) << cut;
    ASSERT_EQ(cfg.GetDataKeyListsInfo().size(), 1u) << cut;
    EXPECT_EQ(+cfg.GetDataKeyListsInfo()[0]->keyType[P2_MAX_DATA_KEYS - 1], 5u) << cut;
  }
}

// The same stream at an odd address, and a full configuration through a
// file archive, whose 1 MB windows end inside records and texts, load the
// model that stores the same bytes again.
TEST(LoadStorage, OddAddressesAndFileWindowsLoadTheSameModel) {
  TestCfg source;
  FillModel(source, 1);
  const auto bytes = SaveToBytes(source);
  ASSERT_EQ(bytes.size(), 4766930u);

  std::vector<uint8_t> shifted(bytes.size() + 1);
  std::memcpy(shifted.data() + 1, bytes.data(), bytes.size());
  TestCfg fromMemory;
  {
    Archive ar(shifted.data() + 1, bytes.size());
    fromMemory.Serialize(ar);
  }
  EXPECT_TRUE(SaveToBytes(fromMemory) == bytes);

  vktest::TempDir dir;
  const auto path = dir / "full.cfg";
  vktest::WriteAll(path, std::string(bytes.begin(), bytes.end()));
  TestCfg fromFile;
  {
    Archive ar(path, Archive::load);
    ASSERT_TRUE(ar.IsOpen());
    fromFile.Serialize(ar);
  }
  EXPECT_TRUE(SaveToBytes(fromFile) == bytes);
}
