// Records come from pooled slots: the structs keep their layout, records are
// made and freed as before (alone, in batches, from many threads), a slot is
// handed out again only once freed, and a load, whole or broken off, leaves
// no slot behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <thread>
#include <type_traits>
#include <vector>

#include "ConfigFixtures.h"
#include "corvane/model/CfgRecordPool.h"

using corvane::CfgRecordPool;
using namespace cfgtest;

namespace {

template <class... T>
constexpr bool PlainRecords() {
  return ((std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && std::is_aggregate_v<T>)&&...);
}
static_assert(PlainRecords<
              p2_com_level_data, p2_com_component_data, p2_category_data, p2_com_source_data, p2_com_destination_data,
              p2_com_reentry_data, p2_tieline_data, p2_tieline_source_data, p2_com_sync_reference_def_data,
              p2_blocking_data, p2_salvo_group_data, p2_com_salvo_entry_data, p2_com_level_list_data,
              p2_com_data_key_list_data, p2_salvo_key_list_data, p2_feature_key_list_data, p2_salvo_inc_list_data,
              p2_com_source_inc_list_data, p2_com_dest_inc_list_data, p2_com_softsource_data, p2_softdest_data,
              p2_softfeature_data, p2_com_panel_data, p2_touch_panel_data_key_list_complete_data>());
static_assert(sizeof(p2_blocking_data) == 6 && sizeof(p2_softdest_data) == 8 && sizeof(p2_softfeature_data) == 10);

// A size no record type has, so that nothing else shares its slots.
constexpr size_t kOddSize = 4093;

}  // namespace

TEST(RecordPool, SlotsAreDistinctAndReusedOnlyOnceFreed) {
  const size_t before = CfgRecordPool::LiveCount(kOddSize);
  std::vector<void*> slots(40);
  CfgRecordPool::AllocateMany(kOddSize, slots.data(), slots.size());
  slots.push_back(CfgRecordPool::Allocate(kOddSize));
  EXPECT_EQ(CfgRecordPool::LiveCount(kOddSize), before + 41);
  std::set<void*> distinct(slots.begin(), slots.end());
  EXPECT_EQ(distinct.size(), slots.size());
  for (void* p : slots) std::memset(p, 0xA5, kOddSize);  // every byte of every slot is usable

  void* freed = slots[7];
  CfgRecordPool::Free(freed, kOddSize);
  void* again = CfgRecordPool::Allocate(kOddSize);
  EXPECT_EQ(again, freed);
  slots[7] = nullptr;  // a batch passes over null slots
  CfgRecordPool::FreeMany(kOddSize, slots.data(), slots.size());
  CfgRecordPool::Free(again, kOddSize);
  CfgRecordPool::Free(nullptr, kOddSize);
  EXPECT_EQ(CfgRecordPool::LiveCount(kOddSize), before);
}

TEST(RecordPool, SizesAboveThePoolGoToTheHeap) {
  const size_t big = CfgRecordPool::kMaxPooledSize + 1;
  std::vector<void*> slots(3);
  CfgRecordPool::AllocateMany(big, slots.data(), slots.size());
  slots.push_back(CfgRecordPool::Allocate(big));
  for (void* p : slots) std::memset(p, 0, big);
  EXPECT_EQ(CfgRecordPool::LiveCount(big), 0u);
  CfgRecordPool::Free(slots.back(), big);
  slots.pop_back();
  CfgRecordPool::FreeMany(big, slots.data(), slots.size());
}

TEST(RecordPool, RecordsAreMadeAndFreedThroughThePoolAsBefore) {
  const size_t before = CfgRecordPool::LiveCount(sizeof(p2_com_source_data));
  {
    CfgRecordArray<p2_com_source_data> sources;
    sources.push_back(std::make_unique<p2_com_source_data>());
    EXPECT_EQ(sources[0]->id, 0);  // make_unique still value-initialises
    p2_com_source_data model{};
    model.id = 9;
    std::memcpy(model.name, "CAM 9", 5);
    sources.push_back(std::make_unique<p2_com_source_data>(model));
    sources.push_back(std::unique_ptr<p2_com_source_data>(new p2_com_source_data(model)));
    EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(p2_com_source_data)), before + 3);
    EXPECT_EQ(std::memcmp(sources[1].get(), &model, sizeof model), 0);
    sources.erase(sources.begin());
    EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(p2_com_source_data)), before + 2);
  }
  EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(p2_com_source_data)), before);
}

TEST(RecordPool, SourceHandsOutZeroedRecordsAndGivesBackTheRest) {
  using T = p2_com_dest_inc_list_data;
  const size_t before = CfgRecordPool::LiveCount(sizeof(T));
  {
    // Slots that held data are handed out again, zeroed.
    CfgRecordArray<T> dirty;
    for (int i = 0; i < 70; ++i) {
      dirty.push_back(std::make_unique<T>());
      std::memset(static_cast<void*>(dirty.back().get()), 0xFF, sizeof(T));
    }
    corvane::CfgFreeRecords(dirty);
    EXPECT_TRUE(dirty.empty());
    EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(T)), before);
  }
  const T zero{};
  {
    corvane::CfgRecordSource<T> source(100);
    std::vector<std::unique_ptr<T>> taken;
    for (int i = 0; i < 100; ++i) {
      taken.push_back(source.Take());
      ASSERT_EQ(std::memcmp(taken.back().get(), &zero, sizeof(T)), 0) << i;
    }
    taken.push_back(source.Take());  // one past the expected count
    EXPECT_EQ(std::memcmp(taken.back().get(), &zero, sizeof(T)), 0);
    taken.erase(taken.begin() + 3, taken.end());
    EXPECT_GE(CfgRecordPool::LiveCount(sizeof(T)), before + 3);
  }
  EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(T)), before);

  // Null entries are passed over; records held elsewhere are untouched.
  CfgRecordArray<T> mixed;
  mixed.push_back(std::make_unique<T>());
  mixed.push_back(nullptr);
  mixed.push_back(std::make_unique<T>());
  corvane::CfgFreeRecords(mixed);
  EXPECT_TRUE(mixed.empty());
  EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(T)), before);
}

TEST(RecordPool, ThreadsTakeAndFreeWithoutSharingASlot) {
  const size_t before = CfgRecordPool::LiveCount(kOddSize);
  constexpr int kThreads = 4, kRounds = 200;
  std::vector<std::thread> threads;
  std::vector<int> faults(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &faults] {
      std::vector<void*> held(16);
      for (int round = 0; round < kRounds; ++round) {
        CfgRecordPool::AllocateMany(kOddSize, held.data(), held.size());
        // Each slot carries its owner's mark while held; another thread
        // writing into it would change the mark.
        for (void* p : held) std::memset(p, t + 1, kOddSize);
        for (void* p : held) {
          const auto* b = static_cast<const unsigned char*>(p);
          if (b[0] != t + 1 || b[kOddSize - 1] != t + 1) ++faults[t];
        }
        if (round % 2)
          CfgRecordPool::FreeMany(kOddSize, held.data(), held.size());
        else
          for (void* p : held) CfgRecordPool::Free(p, kOddSize);
      }
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(faults, std::vector<int>(kThreads, 0));
  EXPECT_EQ(CfgRecordPool::LiveCount(kOddSize), before);
}

// Loading decodes each record straight into a pooled one. The fixture is the
// first variant's sources section with three slots of one level, 52 bytes
// each (id, name 32, nick name 8, engineering name 8, input of level 1).
namespace {

std::vector<uint8_t> ThreeSourceSlots() {
  std::vector<uint8_t> f(3 * 52, 0);
  auto put = [&f](size_t slot, uint16_t id, const char* name, uint16_t input) {
    uint8_t* r = f.data() + slot * 52;
    r[0] = uint8_t(id >> 8);
    r[1] = uint8_t(id);
    std::memcpy(r + 2, name, std::strlen(name));
    r[50] = uint8_t(input >> 8);
    r[51] = uint8_t(input);
  };
  put(0, 2, "VTR 2", 0x0102);
  // slot 1 is empty
  put(2, 1, "CAM 1", 0xA0B0);
  f[2 * 52 + 2 + 7] = 'x';  // after the name's first zero: cleared by the load
  return f;
}

std::unique_ptr<CSCCommonCfg> SourcesOnly() {
  auto cfg = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V1, nullptr);
  DisableAllSections(*cfg);
  cfg->EnableSources(1);
  cfg->SetMaxLevelCount(1);
  cfg->SetMaxSrcCount(3);
  return cfg;
}

}  // namespace

TEST(RecordPool, LoadsRecordsAtAnyOffsetAndLeavesNoSlotOnAShortStream) {
  const size_t before = CfgRecordPool::LiveCount(sizeof(p2_com_source_data));
  const std::vector<uint8_t> fixture = ThreeSourceSlots();
  for (size_t offset : {0, 1, 3}) {
    SCOPED_TRACE(offset);
    std::vector<uint8_t> buffer(offset, 0xEE);
    buffer.insert(buffer.end(), fixture.begin(), fixture.end());
    auto cfg = SourcesOnly();
    {
      corvane::Archive ar(buffer.data() + offset, fixture.size());
      cfg->Serialize(ar);
    }
    auto& sources = cfg->GetSourcesInfo();
    ASSERT_EQ(Ids(sources), (std::vector<uint16_t>{2, 1}));
    EXPECT_STREQ(sources[0]->name, "VTR 2");
    EXPECT_EQ(sources[0]->input[0], 0x0102);
    EXPECT_EQ(sources[1]->input[0], 0xA0B0);
    EXPECT_EQ(std::count(sources[1]->name, sources[1]->name + 32, '\0'), 32 - 5);
    EXPECT_EQ(sources[1]->input[1], 0);  // past the level width: zero

    // Broken off inside the last record: the model keeps what it held.
    for (size_t cut : {size_t{0}, size_t{51}, size_t{52}, 2 * size_t{52} + 10, fixture.size() - 1}) {
      SCOPED_TRACE(cut);
      corvane::Archive ar(buffer.data() + offset, cut);
      EXPECT_THROW(cfg->Serialize(ar), corvane::ArchiveException);
      EXPECT_EQ(Ids(cfg->GetSourcesInfo()), (std::vector<uint16_t>{2, 1}));
    }
    EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(p2_com_source_data)), before + 2);
  }
  EXPECT_EQ(CfgRecordPool::LiveCount(sizeof(p2_com_source_data)), before);
}

// Every record kind goes back to the pool when the model is cleared and is
// loaded again, byte for byte, from its own file.
TEST(RecordPool, EveryRecordKindRoundTripsAndIsFreedWithTheModel) {
  auto live = [] {
    return std::vector<size_t>{
        CfgRecordPool::LiveCount(sizeof(p2_category_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_source_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_destination_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_reentry_data)),
        CfgRecordPool::LiveCount(sizeof(p2_tieline_source_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_sync_reference_def_data)),
        CfgRecordPool::LiveCount(sizeof(p2_blocking_data)),
        CfgRecordPool::LiveCount(sizeof(p2_salvo_group_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_salvo_entry_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_level_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_data_key_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_salvo_key_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_feature_key_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_salvo_inc_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_source_inc_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_dest_inc_list_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_softsource_data)),
        CfgRecordPool::LiveCount(sizeof(p2_softdest_data)),
        CfgRecordPool::LiveCount(sizeof(p2_softfeature_data)),
        CfgRecordPool::LiveCount(sizeof(p2_com_panel_data)),
    };
  };
  const std::vector<size_t> before = live();
  std::vector<uint8_t> file;
  {
    TestCfg cfg;
    FillModel(cfg, 37);
    file = SaveToBytes(cfg);
    TestCfg loaded;
    LoadFromBytes(loaded, file);
    EXPECT_TRUE(SaveToBytes(loaded) == file);
    LoadFromBytes(loaded, file);  // over a full model: the old records go
    EXPECT_TRUE(SaveToBytes(loaded) == file);
    loaded.ClearData();
    LoadFromBytes(loaded, file);
    EXPECT_TRUE(SaveToBytes(loaded) == file);
  }
  EXPECT_EQ(live(), before);
}
