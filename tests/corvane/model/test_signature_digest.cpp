// The signature check keeps its image digest: a check after any change of a
// record (of every kind), of the system parameters or of the SNMP settings
// compares against the changed model, and the kept digest is that of the
// unchanged model until then.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "corvane/model/MD5Digest.h"

namespace {

p2_present_signature_data Fresh(TestCfg& cfg) {
  p2_present_signature_data s{};
  auto image = cfg.GetCfg();
  MD5Digest(image.get(), sizeof *image, s.digest);
  return s;
}

// Flips a bit of the first record's first byte (its key's low byte, in host
// order): a change the image shows.
template <class T>
void ChangeFirst(CfgRecordArray<T>& records) {
  ASSERT_FALSE(records.empty());
  reinterpret_cast<uint8_t*>(records.front().get())[0] ^= 0x02;
}

TEST(SignatureDigest, AChangeOfEachRecordKindMakesTheKeptDigestStale) {
  struct Kind {
    const char* name;
    std::function<void(TestCfg&)> change;
  };
  const std::vector<Kind> kinds = {
      {"system parameters", [](TestCfg& c) { c.GetSystemParamData()->chopRate ^= 1; }},
      {"SNMP settings", [](TestCfg& c) { c.GetSnmpParamData()->value1 ^= 1; }},
      {"levels", [](TestCfg& c) { c.Levels().begin()->second->numInputs ^= 1; }},
      {"components", [](TestCfg& c) { c.Components().begin()->second->compType ^= 1; }},
      {"categories", [](TestCfg& c) { ChangeFirst(c.GetCatsInfo()); }},
      {"sources", [](TestCfg& c) { ChangeFirst(c.GetSourcesInfo()); }},
      {"destinations", [](TestCfg& c) { ChangeFirst(c.GetDestinationsInfo()); }},
      {"reentries", [](TestCfg& c) { ChangeFirst(c.GetReentriesInfo()); }},
      {"tielines", [](TestCfg& c) { ChangeFirst(c.GetTielinesInfo()); }},
      {"tieline sources", [](TestCfg& c) { ChangeFirst(c.GetTielineSrcsInfo()); }},
      {"sync references", [](TestCfg& c) { ChangeFirst(c.GetSyncRefsInfo()); }},
      {"blocks", [](TestCfg& c) { ChangeFirst(c.GetBlocksInfo()); }},
      {"salvo groups", [](TestCfg& c) { ChangeFirst(c.GetSvgInfo()); }},
      {"salvo entries", [](TestCfg& c) { ChangeFirst(c.GetSalvoEntriesInfo()); }},
      {"level lists", [](TestCfg& c) { ChangeFirst(c.GetLevListsInfo()); }},
      {"data key lists", [](TestCfg& c) { ChangeFirst(c.GetDataKeyListsInfo()); }},
      {"salvo key lists", [](TestCfg& c) { ChangeFirst(c.GetSalvoKeyListsInfo()); }},
      {"feature key lists", [](TestCfg& c) { ChangeFirst(c.GetFeatKeyListsInfo()); }},
      {"salvo include lists", [](TestCfg& c) { ChangeFirst(c.GetSalvoIncListsInfo()); }},
      {"source include lists", [](TestCfg& c) { ChangeFirst(c.GetSrcIncListsInfo()); }},
      {"destination include lists", [](TestCfg& c) { ChangeFirst(c.GetDestIncListsInfo()); }},
      {"soft sources", [](TestCfg& c) { ChangeFirst(c.GetSoftSourcesInfo()); }},
      {"soft destinations", [](TestCfg& c) { ChangeFirst(c.GetSoftDestsInfo()); }},
      {"soft features", [](TestCfg& c) { ChangeFirst(c.GetSoftFeatsInfo()); }},
      {"panels", [](TestCfg& c) { ChangeFirst(c.GetPanelsInfo()); }},
      {"a record added", [](TestCfg& c) { cfgtest::Add(c.GetSourcesInfo(), 2); }},
      {"a record removed", [](TestCfg& c) { c.GetDestinationsInfo().pop_back(); }},
  };
  TestCfg cfg;
  cfgtest::FillModel(cfg, 97);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const p2_present_signature_data before = Fresh(cfg);
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 1);  // kept from here on
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 1);
    kind.change(cfg);
    const p2_present_signature_data after = Fresh(cfg);
    ASSERT_NE(std::memcmp(before.digest, after.digest, 16), 0) << "the change must show in the image";
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 0);
    EXPECT_EQ(cfg.IsSignatureMatch(&after), 1);
  }
}

// A source record (86 bytes) is taken in blocks of four words and a rest:
// a change in each word of a block and in the rest must show.
TEST(SignatureDigest, AChangeAnywhereInARecordMakesTheKeptDigestStale) {
  static_assert(sizeof(p2_com_source_data) == 86);
  TestCfg cfg;
  cfgtest::FillModel(cfg, 97);
  for (size_t offset : {4, 12, 20, 28, 36, 44, 52, 60, 64, 72, 80, 85}) {
    SCOPED_TRACE(offset);
    const p2_present_signature_data before = Fresh(cfg);
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 1);
    reinterpret_cast<uint8_t*>(cfg.GetSourcesInfo().front().get())[offset] ^= 0x02;
    const p2_present_signature_data after = Fresh(cfg);
    ASSERT_NE(std::memcmp(before.digest, after.digest, 16), 0) << "the change must show in the image";
    EXPECT_EQ(cfg.IsSignatureMatch(&before), 0);
    EXPECT_EQ(cfg.IsSignatureMatch(&after), 1);
  }
}

TEST(SignatureDigest, ALoadedModelIsComparedAsLoaded) {
  TestCfg source;
  cfgtest::FillModel(source, 53);
  const auto bytes = cfgtest::SaveToBytes(source);
  const p2_present_signature_data sourceSignature = Fresh(source);
  TestCfg cfg;
  const p2_present_signature_data empty = Fresh(cfg);
  EXPECT_EQ(cfg.IsSignatureMatch(&empty), 1);
  cfgtest::LoadFromBytes(cfg, bytes);
  EXPECT_EQ(cfg.IsSignatureMatch(&empty), 0);
  EXPECT_EQ(cfg.IsSignatureMatch(&sourceSignature), 1);
  cfg.ClearData();
  EXPECT_EQ(cfg.IsSignatureMatch(&empty), 1);
  EXPECT_EQ(cfg.IsSignatureMatch(nullptr), 0);
}

}  // namespace
