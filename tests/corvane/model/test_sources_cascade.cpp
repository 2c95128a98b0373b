// Deleting a source or a destination: every step of the two cascades, what
// they leave alone, and the clearing steps on their own with their notices.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "RouterTestFixture.h"

using cfgtest::Add;
using cfgtest::Ids;
using routertest::ModWatch;

namespace {

void AddSource(TestCfg& cfg, uint16_t id) {
  auto& s = Add(cfg.GetSourcesInfo(), id);
  std::snprintf(s.name, sizeof s.name, "Source %u", id);
}

void AddDest(TestCfg& cfg, uint16_t id) {
  auto& d = Add(cfg.GetDestinationsInfo(), id);
  std::snprintf(d.name, sizeof d.name, "Dest %u", id);
}

p2_com_salvo_entry_data& AddEntry(TestCfg& cfg, uint16_t id, uint16_t dest,
                                  std::vector<std::pair<size_t, uint16_t>> sources) {
  auto& e = Add(cfg.GetSalvoEntriesInfo(), id);
  e.salvoGroupId = 1;
  e.destId = dest;
  for (auto [level, src] : sources) e.source[level - 1] = src;
  return e;
}

p2_com_data_key_list_data& AddKeys(TestCfg& cfg, uint16_t id,
                                   std::vector<std::tuple<size_t, p2_key_type, uint16_t, uint16_t>> keys) {
  auto& l = Add(cfg.GetDataKeyListsInfo(), id);
  l.panelType = 9;
  for (auto [k, type, v1, v2] : keys) {
    l.keyType[k] = static_cast<uint32_t>(type);
    l.value1[k] = v1;
    l.value2[k] = v2;
  }
  return l;
}

// Source 7 named by every kind of record that refers to sources; source 3 beside it.
void PopulateForSource(TestCfg& cfg) {
  AddSource(cfg, 3);
  AddSource(cfg, 7);
  AddDest(cfg, 7);
  AddDest(cfg, 1);
  AddDest(cfg, 2);
  Add(cfg.GetBlocksInfo()) = {1, 7, 1};
  Add(cfg.GetBlocksInfo()) = {2, 7, 2};
  Add(cfg.GetBlocksInfo()) = {3, 3, 1};
  Add(cfg.GetTielineSrcsInfo()) = {1, 7, 2, 1, 4};
  Add(cfg.GetTielineSrcsInfo()) = {2, 3, 2, 1, 5};
  Add(cfg.GetTielineSrcsInfo()) = {3, 7, 3, 1, 6};
  auto& t = Add(cfg.GetTielinesInfo(), 1);
  t.destLevel = 1;
  t.srcLevel = 2;
  t.inputNumber = 7;
  t.outputNumber = 7;
  AddEntry(cfg, 1, 1, {{1, 7}});          // only source 7: deleted
  AddEntry(cfg, 2, 2, {{1, 7}, {2, 3}});  // keeps source 3
  AddEntry(cfg, 3, 7, {{3, 7}, {4, 7}});  // both levels cleared: deleted
  AddEntry(cfg, 4, 1, {{2, 3}});          // visited, unchanged
  for (uint16_t id = 1; id <= 2; ++id) {
    auto& l = Add(cfg.GetSrcIncListsInfo(), id);
    l.flags[6] = id == 1;  // source 7
    l.flags[2] = 1;        // source 3
  }
  auto& soft = Add(cfg.GetSoftSourcesInfo(), 1);
  soft.source[0] = 7;
  soft.source[1] = 3;
  soft.source[4] = 7;
  AddKeys(cfg, 1, {{0, P2_KEY_SOURCE, 7, 0}});                                 // emptied: deleted
  AddKeys(cfg, 2, {{0, P2_KEY_SOURCE, 7, 9}, {1, P2_KEY_DESTINATION, 7, 0}});  // a destination key stays
  AddKeys(cfg, 3, {{0, P2_KEY_SOURCE, 3, 0}});
}

// Destination 7 named by every kind of record that refers to destinations.
void PopulateForDest(TestCfg& cfg) {
  AddDest(cfg, 3);
  AddDest(cfg, 7);
  AddSource(cfg, 7);
  Add(cfg.GetBlocksInfo()) = {1, 1, 7};
  Add(cfg.GetBlocksInfo()) = {2, 2, 7};
  Add(cfg.GetBlocksInfo()) = {3, 1, 3};
  AddEntry(cfg, 1, 7, {{1, 1}});
  AddEntry(cfg, 2, 3, {{1, 7}});  // source 7 on destination 3: stays
  AddEntry(cfg, 3, 7, {{2, 2}});
  for (uint16_t id = 1; id <= 3; ++id) {
    auto& l = Add(cfg.GetDestIncListsInfo(), id);
    l.flags[6] = id != 2;  // destination 7
    l.flags[2] = 1;
  }
  Add(cfg.GetSoftDestsInfo()) = {1, 10, 0, 7};
  Add(cfg.GetSoftDestsInfo()) = {2, 10, 1, 3};
  Add(cfg.GetSoftDestsInfo()) = {3, 11, 0, 7};
  auto& p = Add(cfg.GetPanelsInfo(), 10);
  p.defaultDest = 7;
  p.dest1 = 7;
  p.dest2 = 7;
  p.level1 = 1;
  p.level2 = 2;
  auto& q = Add(cfg.GetPanelsInfo(), 11);
  q.defaultDest = 3;
  AddKeys(cfg, 1, {{0, P2_KEY_DESTINATION, 7, 0}});
  AddKeys(cfg, 2, {{0, P2_KEY_DESTINATION, 3, 7}, {1, P2_KEY_SOURCE, 7, 0}});
  auto& sync7 = Add(cfg.GetSyncRefsInfo());
  sync7.destId = 7;
  auto& sync3 = Add(cfg.GetSyncRefsInfo());
  sync3.destId = 3;
}

}  // namespace

TEST(SourceDeletion, EveryCascadeStepReachesItsRecords) {
  TestCfg cfg;
  ModWatch watch(cfg);
  PopulateForSource(cfg);

  ASSERT_EQ(cfg.Config_Delete_Source(7), 1);

  // 1. every blocking entry of the source
  EXPECT_EQ(Ids(cfg.GetBlocksInfo()), std::vector<uint16_t>{3});
  // 2. every tieline source of the source
  EXPECT_EQ(Ids(cfg.GetTielineSrcsInfo()), std::vector<uint16_t>{2});
  // 3. the source cleared on every level of every salvo entry; emptied entries deleted
  ASSERT_EQ(Ids(cfg.GetSalvoEntriesInfo()), (std::vector<uint16_t>{2, 4}));
  EXPECT_EQ(cfg.GetSalvoEntriesInfo()[0]->source[0], 0);
  EXPECT_EQ(cfg.GetSalvoEntriesInfo()[0]->source[1], 3);
  // 4. the source's flag in every source include list
  for (auto& l : cfg.GetSrcIncListsInfo()) {
    EXPECT_EQ(l->flags[6], 0);
    EXPECT_EQ(l->flags[2], 1);
  }
  // 5. soft sources keep their record, with 0 on the source's levels, while
  // they name another source
  ASSERT_EQ(cfg.GetSoftSourcesInfo().size(), 1u);
  auto& soft = *cfg.GetSoftSourcesInfo()[0];
  EXPECT_EQ(soft.source[0], 0);
  EXPECT_EQ(soft.source[1], 3);
  EXPECT_EQ(soft.source[4], 0);
  // 6. source keys naming it; emptied lists deleted; destination keys stay
  ASSERT_EQ(Ids(cfg.GetDataKeyListsInfo()), (std::vector<uint16_t>{2, 3}));
  auto& dk2 = *cfg.GetDataKeyListsInfo()[0];
  EXPECT_EQ(dk2.keyType[0], 0u);
  EXPECT_EQ(dk2.value1[0], 0);
  EXPECT_EQ(dk2.value2[0], 9);
  EXPECT_EQ(dk2.keyType[1], static_cast<uint32_t>(P2_KEY_DESTINATION));
  EXPECT_EQ(dk2.value1[1], 7);
  // 7. the source itself; tielines and destinations are not touched
  EXPECT_EQ(cfg.Config_Get_Source(7), nullptr);
  EXPECT_NE(cfg.Config_Get_Source(3), nullptr);
  EXPECT_EQ(cfg.GetTielinesInfo().size(), 1u);
  EXPECT_NE(cfg.Config_Get_Destination(7), nullptr);
  EXPECT_EQ(cfg.IsModified(), 1);

  // Two blocking entries, two tieline sources, four salvo entries visited, one
  // include flag, two soft-source levels, the data-key lists once, the source.
  EXPECT_EQ(watch.Posts(), 2u + 2 + 4 + 1 + 2 + 1 + 1);
}

TEST(SourceDeletion, AnAbsentSourceChangesNothing) {
  TestCfg cfg;
  ModWatch watch(cfg);
  PopulateForSource(cfg);
  Add(cfg.GetReentriesInfo()) = {1, {}, {}, {}, 9, 0, 9, 0};
  EXPECT_EQ(cfg.Config_Delete_Source(9), 0) << "a reentry's source id is not a source";
  EXPECT_EQ(cfg.GetBlocksInfo().size(), 3u);
  EXPECT_EQ(cfg.GetSalvoEntriesInfo().size(), 4u);
  EXPECT_EQ(cfg.GetDataKeyListsInfo().size(), 3u);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}

TEST(DestinationDeletion, EveryCascadeStepReachesItsRecords) {
  TestCfg cfg;
  ModWatch watch(cfg);
  PopulateForDest(cfg);

  ASSERT_EQ(cfg.Config_Delete_Destination(7), 1);

  // 1. every blocking entry of the destination
  EXPECT_EQ(Ids(cfg.GetBlocksInfo()), std::vector<uint16_t>{3});
  // 2. every salvo entry of the destination
  EXPECT_EQ(Ids(cfg.GetSalvoEntriesInfo()), std::vector<uint16_t>{2});
  // 3. the flag in every destination include list
  for (auto& l : cfg.GetDestIncListsInfo()) {
    EXPECT_EQ(l->flags[6], 0);
    EXPECT_EQ(l->flags[2], 1);
  }
  // 4. every soft destination of the destination
  EXPECT_EQ(Ids(cfg.GetSoftDestsInfo()), std::vector<uint16_t>{2});
  // 5. the panels' default destination only; destination 1 and 2 stay
  auto& p = *cfg.GetPanelsInfo()[0];
  EXPECT_EQ(p.defaultDest, 0);
  EXPECT_EQ(p.dest1, 7);
  EXPECT_EQ(p.dest2, 7);
  EXPECT_EQ(cfg.GetPanelsInfo()[1]->defaultDest, 3);
  // 6. destination keys naming it, first and second values
  ASSERT_EQ(Ids(cfg.GetDataKeyListsInfo()), std::vector<uint16_t>{2});
  auto& dk2 = *cfg.GetDataKeyListsInfo()[0];
  EXPECT_EQ(dk2.keyType[0], 0u);
  EXPECT_EQ(dk2.value1[0], 3);
  EXPECT_EQ(dk2.value2[0], 0);
  EXPECT_EQ(dk2.value1[1], 7) << "a source key with the same value stays";
  // 7. the destination's sync-reference definitions
  EXPECT_EQ(Ids(cfg.GetSyncRefsInfo()), std::vector<uint16_t>{3});
  // 8. the destination itself
  EXPECT_EQ(cfg.Config_Get_Destination(7), nullptr);
  EXPECT_NE(cfg.Config_Get_Destination(3), nullptr);
  EXPECT_NE(cfg.Config_Get_Source(7), nullptr);
  EXPECT_EQ(cfg.IsModified(), 1);

  // Two blocking entries, the salvo entries once, two include flags, two soft
  // destinations, one default destination, the data-key lists once, one
  // sync-reference definition, the destination.
  EXPECT_EQ(watch.Posts(), 2u + 1 + 2 + 2 + 1 + 1 + 1 + 1);
}

TEST(DestinationDeletion, AnAbsentDestinationChangesNothing) {
  TestCfg cfg;
  ModWatch watch(cfg);
  PopulateForDest(cfg);
  EXPECT_EQ(cfg.Config_Delete_Destination(5), 0);
  EXPECT_EQ(cfg.GetBlocksInfo().size(), 3u);
  EXPECT_EQ(cfg.GetSoftDestsInfo().size(), 3u);
  EXPECT_EQ(cfg.GetSyncRefsInfo().size(), 2u);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}

// --- the clearing steps on their own ------------------------------------------------------

TEST(SourceClearing, IncludeListsMarkOncePerClearedFlag) {
  TestCfg cfg;
  ModWatch watch(cfg);
  for (uint16_t id = 1; id <= 3; ++id) {
    auto& s = Add(cfg.GetSrcIncListsInfo(), id);
    s.flags[4799] = id != 2;
    auto& d = Add(cfg.GetDestIncListsInfo(), id);
    d.flags[0] = 1;
  }
  EXPECT_EQ(cfg.Config_Clear_Source_IncList_SourceFlags(4800), 1);
  EXPECT_EQ(watch.Posts(), 2u);
  for (auto& l : cfg.GetSrcIncListsInfo()) EXPECT_EQ(l->flags[4799], 0);
  EXPECT_EQ(cfg.Config_Clear_Dest_IncList_DestFlags(1), 1);
  EXPECT_EQ(watch.Posts(), 3u);
  EXPECT_EQ(cfg.Config_Clear_Dest_IncList_DestFlags(1), 1);
  EXPECT_EQ(watch.Posts(), 0u) << "nothing left to clear";
  for (uint16_t bad : {0, 4801}) {  // outside the flag array: not written
    EXPECT_EQ(cfg.Config_Clear_Source_IncList_SourceFlags(bad), 1);
    EXPECT_EQ(cfg.Config_Clear_Dest_IncList_DestFlags(bad), 1);
  }
  EXPECT_EQ(watch.Posts(), 0u);
}

TEST(SourceClearing, DataKeyValuesFollowTheirRules) {
  struct Case {
    const char* what;
    std::vector<std::tuple<size_t, p2_key_type, uint16_t, uint16_t>> keys;
    p2_key_type type;
    uint16_t value;
    bool deleted;
    uint32_t typeAfter;  // of key 0
    uint16_t v1After, v2After;
  };
  const Case cases[] = {
      {"only key cleared: list deleted", {{0, P2_KEY_SOURCE, 5, 0}}, P2_KEY_SOURCE, 5, true, 0, 0, 0},
      {"other type untouched", {{0, P2_KEY_DESTINATION, 5, 0}}, P2_KEY_SOURCE, 5, false, P2_KEY_DESTINATION, 5, 0},
      {"second value cleared with the type",
       {{0, P2_KEY_LEVEL, 3, 5}, {1, P2_KEY_LEVEL, 4, 0}},
       P2_KEY_LEVEL,
       5,
       false,
       0,
       3,
       0},
      {"both values", {{0, P2_KEY_SOURCE, 5, 5}, {1, P2_KEY_SOURCE, 6, 0}}, P2_KEY_SOURCE, 5, false, 0, 0, 0},
      {"category keys: nothing cleared is asked",
       {{0, P2_KEY_CATEGORY, 3, 9}},
       P2_KEY_SOURCE,
       3,
       false,
       P2_KEY_CATEGORY,
       3,
       9},
      {"a list already empty is kept when nothing was cleared", {}, P2_KEY_SOURCE, 5, false, 0, 0, 0},
      {"beyond the panel-key limit: kept", {{192, P2_KEY_SOURCE, 5, 0}}, P2_KEY_SOURCE, 5, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    TestCfg cfg;
    ModWatch watch(cfg);
    AddKeys(cfg, 1, c.keys);
    EXPECT_EQ(cfg.Config_Clear_DKList_Values(c.type, c.value), 1) << c.what;
    EXPECT_EQ(watch.Posts(), 1u) << c.what << ": once, also when nothing changed";
    if (c.deleted) {
      EXPECT_TRUE(cfg.GetDataKeyListsInfo().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(cfg.GetDataKeyListsInfo().size(), 1u) << c.what;
    auto& l = *cfg.GetDataKeyListsInfo()[0];
    EXPECT_EQ(l.keyType[0], c.typeAfter) << c.what;
    EXPECT_EQ(l.value1[0], c.v1After) << c.what;
    EXPECT_EQ(l.value2[0], c.v2After) << c.what;
  }
}

TEST(SourceClearing, EmptyDataKeyList) {
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_IsEmptyDKList(nullptr), 0);
  auto& l = AddKeys(cfg, 1, {{0, P2_KEY_SOURCE, 0, 0}, {1, P2_KEY_NONE, 4, 4}});
  EXPECT_EQ(cfg.Config_IsEmptyDKList(&l), 1) << "a type without values, values without a type";
  l.value2[0] = 1;
  EXPECT_EQ(cfg.Config_IsEmptyDKList(&l), 0);
  l.value2[0] = 0;
  l.keyType[191] = P2_KEY_SOURCE;
  l.value1[191] = 1;
  EXPECT_EQ(cfg.Config_IsEmptyDKList(&l), 0);
  cfg.SetMaxPanelKeysCount(191);
  EXPECT_EQ(cfg.Config_IsEmptyDKList(&l), 1) << "only keys below the panel-key limit count";
}

TEST(SourceClearing, SoftKeysAndPanelDefaults) {
  TestCfg cfg;
  ModWatch watch(cfg);
  auto& a = Add(cfg.GetSoftSourcesInfo(), 1);
  a.source[0] = 5;
  a.source[16] = 5;
  auto& b = Add(cfg.GetSoftSourcesInfo(), 2);
  b.source[3] = 5;
  b.source[4] = 6;
  Add(cfg.GetSoftSourcesInfo(), 3).source[2] = 6;
  EXPECT_EQ(cfg.Config_Clear_SoftSrc_SourceIDs(5), 1);
  EXPECT_EQ(watch.Posts(), 3u) << "once per cleared entry";
  EXPECT_EQ(Ids(cfg.GetSoftSourcesInfo()), (std::vector<uint16_t>{2, 3})) << "one left naming no source goes";
  EXPECT_EQ(b.source[3], 0);
  EXPECT_EQ(b.source[4], 6);

  Add(cfg.GetSoftDestsInfo()) = {1, 1, 0, 5};
  Add(cfg.GetSoftDestsInfo()) = {2, 1, 1, 6};
  Add(cfg.GetSoftDestsInfo()) = {3, 2, 0, 5};
  EXPECT_EQ(cfg.Config_Clear_SoftDest_DestIDs(5), 1);
  EXPECT_EQ(watch.Posts(), 2u) << "once per deletion";
  EXPECT_EQ(Ids(cfg.GetSoftDestsInfo()), std::vector<uint16_t>{2});

  for (uint16_t id = 1; id <= 3; ++id) {
    auto& p = Add(cfg.GetPanelsInfo(), id);
    p.defaultDest = id == 2 ? 9 : 5;
  }
  EXPECT_EQ(cfg.Config_Clear_PanelDefDest(5), 1);
  EXPECT_EQ(watch.Posts(), 2u) << "once per change";
  EXPECT_EQ(cfg.GetPanelsInfo()[0]->defaultDest, 0);
  EXPECT_EQ(cfg.GetPanelsInfo()[1]->defaultDest, 9);
  EXPECT_EQ(cfg.Config_Clear_PanelDefDest(5), 1);
  EXPECT_EQ(watch.Posts(), 0u);
}
