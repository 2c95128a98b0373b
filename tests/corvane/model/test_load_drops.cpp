// A load keeps only what the next store writes: records above a section's
// highest id, or with an id already read, are dropped with one log line each,
// so a model never holds a record that its next save or download would lose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ConfigFixtures.h"
#include "corvane/model/ConfigHost.h"
#include "platform/ByteOrder.h"

using namespace cfgtest;
using platform::PutBE16;

namespace {

class LogCapture : public IConfigLog {
 public:
  LogCapture() { CSCCommonCfg::SetLog(this); }
  ~LogCapture() { CSCCommonCfg::SetLog(nullptr); }
  void ConfigLog(const char* line) override { lines.emplace_back(line); }
  bool Has(const std::string& a, const std::string& b) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
    });
  }
  std::vector<std::string> lines;
};

std::unique_ptr<CSCCommonCfg> Shaped(SC_CONFIGURE_VERSION version, SectionEnable only) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  DisableAllSections(*cfg);
  (cfg.get()->*only)(1);
  cfg->SetMaxLevelCount(1);
  return cfg;
}

std::vector<uint16_t> SourceIds(CSCCommonCfg& cfg) { return Ids(cfg.GetSourcesInfo()); }

struct DropVariant {
  SC_CONFIGURE_VERSION version;
  size_t head;    // the version word
  size_t record;  // a source record with one level
};
// Sources are 50 + 2L bytes in the first-version form, 52 + 2L where the
// record carries its number.
const DropVariant kDropVariants[] = {
    {SC_CONFIGURE_V1, 0, 52},    {SC_CONFIGURE_V2, 4, 54},    {SC_CONFIGURE_V3, 4, 54},
    {SC_CONFIGURE_TARVO, 0, 52}, {SC_CONFIGURE_MELKO, 4, 54},
};

}  // namespace

TEST(LoadDrops, SourceAboveTheLimitAndRepeatedIdAreDroppedInEveryVariant) {
  for (const DropVariant& c : kDropVariants) {
    SCOPED_TRACE(c.version);
    auto cfg = Shaped(c.version, &CSCCommonCfg::EnableSources);
    cfg->SetMaxSrcCount(3);
    for (uint16_t id : {1, 2, 3}) Text(Add(cfg->GetSourcesInfo(), id).name, "Camera source %u", id);
    std::vector<uint8_t> file = SaveToBytes(*cfg);
    ASSERT_GE(file.size(), c.head + 3 * c.record);
    PutBE16(file.data() + c.head, 0xFFFF);            // slot 1 holds 65535
    PutBE16(file.data() + c.head + 2 * c.record, 2);  // slot 3 repeats id 2

    LogCapture log;
    auto loaded = EmptyTwin(*cfg);
    LoadFromBytes(*loaded, file);
    EXPECT_EQ(SourceIds(*loaded), std::vector<uint16_t>{2});
    EXPECT_TRUE(log.Has("sources", "65535")) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.Has("sources", "id 2 ")) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(log.lines.size(), 2u);
    // The loader is told, to refuse such a file.
    EXPECT_EQ(loaded->GetLoadDrops().count, 2u);
    EXPECT_EQ(loaded->GetLoadDrops().first, "sources record with id 65535 (above the highest id 3)");

    // What the load holds is what the store writes, and stays so.
    const std::vector<uint8_t> first = SaveToBytes(*loaded);
    auto again = EmptyTwin(*cfg);
    LoadFromBytes(*again, first);
    EXPECT_EQ(SourceIds(*again), SourceIds(*loaded));
    EXPECT_TRUE(SaveToBytes(*again) == first);
    EXPECT_EQ(again->GetLoadDrops().count, 0u);
    // Each load counts its own.
    loaded->ClearData();
    LoadFromBytes(*loaded, first);
    EXPECT_EQ(loaded->GetLoadDrops().count, 0u);
    EXPECT_EQ(loaded->GetLoadDrops().first, "");
  }
}

TEST(LoadDrops, MapSectionsDropIdsAboveTheLimit) {
  TestCfg cfg;
  DisableAllSections(cfg);
  cfg.EnableLevels(1);
  cfg.SetMaxLevelCount(2);
  // Two 305-byte level records: ids 9 and 2.
  std::vector<uint8_t> file(2 * 305, 0);
  PutBE16(file.data(), 9);
  PutBE16(file.data() + 305, 2);
  LogCapture log;
  LoadFromBytes(cfg, file);
  EXPECT_EQ(cfg.Levels().size(), 1u);
  EXPECT_EQ(cfg.Levels().count(2), 1u);
  EXPECT_TRUE(log.Has("levels", "id 9 ")) << ::testing::PrintToString(log.lines);
  EXPECT_EQ(cfg.GetLoadDrops().count, 1u);
  EXPECT_EQ(cfg.GetLoadDrops().first, "levels record with id 9 (above the highest id 2)");
}

// A panel's id is its address: it may exceed the panel limit, not the highest
// panel address.
TEST(LoadDrops, PanelsAreCheckedAgainstTheHighestPanelAddress) {
  for (SC_CONFIGURE_VERSION version : {SC_CONFIGURE_V2, SC_CONFIGURE_TARVO}) {
    SCOPED_TRACE(version);
    auto cfg = Shaped(version, &CSCCommonCfg::EnablePanels);
    cfg->SetMaxPanelCount(3);
    cfg->SetMaxPanelAddressCount(500);
    const size_t head = version == SC_CONFIGURE_V2 ? 4 : 0;
    std::vector<uint8_t> file = SaveToBytes(*cfg);
    const size_t record = (file.size() - head) / 3;
    PutBE16(file.data() + head, 300);
    PutBE16(file.data() + head + record, 600);
    PutBE16(file.data() + head + 2 * record, 300);

    LogCapture log;
    auto loaded = EmptyTwin(*cfg);
    LoadFromBytes(*loaded, file);
    EXPECT_EQ(Ids(loaded->GetPanelsInfo()), std::vector<uint16_t>{300});
    EXPECT_TRUE(log.Has("panels", "600")) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.Has("panels", "id 300 ")) << ::testing::PrintToString(log.lines);
    EXPECT_EQ(loaded->GetLoadDrops().count, 2u);
    EXPECT_EQ(loaded->GetLoadDrops().first, "panels record with id 600 (above the highest id 500)");

    const std::vector<uint8_t> first = SaveToBytes(*loaded);
    auto again = EmptyTwin(*cfg);
    LoadFromBytes(*again, first);
    EXPECT_EQ(Ids(again->GetPanelsInfo()), std::vector<uint16_t>{300});
  }
}
