// Deleting a level: every step of the cascade, the key picture through the
// virtual table, and the modified notices each step posts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "RouterTestFixture.h"

using cfgtest::Add;
using cfgtest::Ids;
using routertest::ModWatch;

namespace {

// Records the pictures dropped through the virtual table.
class PictureCfg : public TestCfg {
 public:
  void DeleteImage(_p2_data_key_com& key) override {
    dropped.push_back(key);
    TestCfg::DeleteImage(key);
  }
  std::vector<_p2_data_key_com> dropped;
};

void AddLevel(TestCfg& cfg, uint16_t id) {
  auto& r = Add(cfg.Levels(), id);
  r.levelNumber = id;
  std::snprintf(r.name, sizeof r.name, "Level %u", id);
  std::snprintf(r.nickName, sizeof r.nickName, "L%u", id);
  r.numInputs = 64;
  r.numOutputs = 64;
}

void AddComp(TestCfg& cfg, uint16_t id, uint16_t level) {
  auto& r = Add(cfg.Components(), id);
  r.levelId = level;
  r.strobe = 1;
}

p2_button_image Picture(int32_t type, uint16_t v1) {
  p2_button_image image;
  std::memset(&image, 0, sizeof image);
  image.key = {type, v1, 0};
  return image;
}

bool HasPicture(CSCCommonCfg& cfg, int32_t type, uint16_t v1) {
  p2_button_image image = Picture(type, v1);
  return cfg.GetImage(image);
}

// A model whose every section names level 2 somewhere (and levels 1 and 3 elsewhere).
void Populate(PictureCfg& cfg) {
  for (uint16_t l = 1; l <= 3; ++l) AddLevel(cfg, l);
  AddComp(cfg, 1, 2);
  AddComp(cfg, 2, 1);
  AddComp(cfg, 3, 2);

  for (uint16_t id = 1; id <= 2; ++id) {
    auto& s = Add(cfg.GetSourcesInfo(), id);
    auto& d = Add(cfg.GetDestinationsInfo(), id);
    for (size_t l = 0; l < 3; ++l) {
      s.input[l] = static_cast<uint16_t>(10 * (l + 1) + id);
      d.output[l] = static_cast<uint16_t>(100 * (l + 1) + id);
    }
  }

  auto tieline = [&](uint16_t id, uint16_t destLevel, uint16_t srcLevel) {
    auto& t = Add(cfg.GetTielinesInfo(), id);
    t.destLevel = destLevel;
    t.srcLevel = srcLevel;
    t.outputNumber = id;
    t.inputNumber = id;
  };
  tieline(1, 2, 1);
  tieline(2, 1, 3);
  tieline(3, 3, 2);

  auto tielineSrc = [&](uint16_t id, uint16_t level, uint16_t other) {
    Add(cfg.GetTielineSrcsInfo()) = {id, 1, level, other, 5};
  };
  tielineSrc(1, 2, 1);
  tielineSrc(2, 3, 1);
  tielineSrc(3, 1, 2);

  auto entry = [&](uint16_t id, std::vector<std::pair<size_t, uint16_t>> sources) {
    auto& e = Add(cfg.GetSalvoEntriesInfo(), id);
    e.salvoGroupId = 1;
    e.destId = id;
    for (auto [level, src] : sources) e.source[level - 1] = src;
  };
  entry(1, {{2, 1}});          // only level 2: deleted
  entry(2, {{1, 2}, {2, 1}});  // keeps level 1
  entry(3, {{3, 2}});          // not on level 2

  for (uint16_t id = 1; id <= 3; ++id) {
    auto& list = Add(cfg.GetLevListsInfo(), id);
    list.flags[0] = id == 1;
    list.flags[1] = id != 3;
    list.flags[2] = 1;
  }

  auto dk = [&](uint16_t id) -> p2_com_data_key_list_data& {
    auto& list = Add(cfg.GetDataKeyListsInfo(), id);
    list.panelType = 9;
    return list;
  };
  {
    auto& l = dk(1);  // its only key names level 2: deleted
    l.keyType[0] = P2_KEY_LEVEL;
    l.value1[0] = 2;
  }
  {
    auto& l = dk(2);  // a source key with value 2 keeps the list
    l.keyType[0] = P2_KEY_LEVEL;
    l.value1[0] = 2;
    l.keyType[1] = P2_KEY_SOURCE;
    l.value1[1] = 2;
  }
  {
    auto& l = dk(3);  // second value names level 2: type cleared, so the list is empty
    l.keyType[0] = P2_KEY_LEVEL;
    l.value1[0] = 3;
    l.value2[0] = 2;
  }
  {
    auto& l = dk(4);  // a key beyond the panel-key limit is carried unchanged
    l.keyType[0] = P2_KEY_LEVEL;
    l.value1[0] = 3;
    l.keyType[192] = P2_KEY_LEVEL;
    l.value1[192] = 2;
  }

  auto panel = [&](uint16_t id, uint16_t status, uint16_t level1, uint16_t dest1, uint16_t level2, uint16_t dest2) {
    auto& p = Add(cfg.GetPanelsInfo(), id);
    p.statusLevel = status;
    p.level1 = level1;
    p.dest1 = dest1;
    p.level2 = level2;
    p.dest2 = dest2;
    p.defaultDest = 1;
  };
  panel(10, 2, 1, 1, 1, 1);  // status level 2: deleted
  panel(11, 1, 2, 5, 3, 6);
  panel(12, 0, 3, 8, 2, 7);
  panel(13, 2, 0, 0, 0, 0);

  for (auto [type, v] :
       std::vector<std::pair<int32_t, uint16_t>>{{P2_KEY_LEVEL, 2}, {P2_KEY_LEVEL, 3}, {P2_KEY_SOURCE, 2}}) {
    auto image = Picture(type, v);
    cfg.UpdateImage(image);
  }
}

}  // namespace

TEST(LevelDeletion, EveryCascadeStepReachesItsRecords) {
  PictureCfg cfg;
  ModWatch watch(cfg);
  Populate(cfg);

  ASSERT_EQ(cfg.Config_Delete_Level(2), 1);

  // 1. components of the level
  EXPECT_EQ(cfg.Components().size(), 1u);
  EXPECT_NE(cfg.Config_Get_Component(2), nullptr);
  // 2. inputs and outputs on the level, records kept
  ASSERT_EQ(cfg.GetSourcesInfo().size(), 2u);
  ASSERT_EQ(cfg.GetDestinationsInfo().size(), 2u);
  for (uint16_t id = 1; id <= 2; ++id) {
    auto& s = *cfg.GetSourcesInfo()[id - 1];
    auto& d = *cfg.GetDestinationsInfo()[id - 1];
    EXPECT_EQ(s.input[0], 10 + id);
    EXPECT_EQ(s.input[1], 0);
    EXPECT_EQ(s.input[2], 30 + id);
    EXPECT_EQ(d.output[0], 100 + id);
    EXPECT_EQ(d.output[1], 0);
    EXPECT_EQ(d.output[2], 300 + id);
  }
  // 3. tielines and tieline sources on either side of the level
  EXPECT_EQ(Ids(cfg.GetTielinesInfo()), std::vector<uint16_t>{2});
  EXPECT_EQ(Ids(cfg.GetTielineSrcsInfo()), std::vector<uint16_t>{2});
  // 4. salvo entries: the source on the level cleared, entries left empty deleted
  ASSERT_EQ(Ids(cfg.GetSalvoEntriesInfo()), (std::vector<uint16_t>{2, 3}));
  EXPECT_EQ(cfg.GetSalvoEntriesInfo()[0]->source[0], 2);
  EXPECT_EQ(cfg.GetSalvoEntriesInfo()[0]->source[1], 0);
  EXPECT_EQ(cfg.GetSalvoEntriesInfo()[1]->source[2], 2);
  // 5. the level's flag in every level list
  ASSERT_EQ(cfg.GetLevListsInfo().size(), 3u);
  for (auto& list : cfg.GetLevListsInfo()) {
    EXPECT_EQ(list->flags[0], list->id == 1 ? 1 : 0);
    EXPECT_EQ(list->flags[1], 0);
    EXPECT_EQ(list->flags[2], 1);
  }
  // 6. level keys naming the level; lists left empty deleted
  ASSERT_EQ(Ids(cfg.GetDataKeyListsInfo()), (std::vector<uint16_t>{2, 4}));
  auto& dk2 = *cfg.GetDataKeyListsInfo()[0];
  EXPECT_EQ(dk2.keyType[0], 0u);
  EXPECT_EQ(dk2.value1[0], 0);
  EXPECT_EQ(dk2.keyType[1], static_cast<uint32_t>(P2_KEY_SOURCE));
  EXPECT_EQ(dk2.value1[1], 2) << "a source key with the same value stays";
  auto& dk4 = *cfg.GetDataKeyListsInfo()[1];
  EXPECT_EQ(dk4.keyType[192], static_cast<uint32_t>(P2_KEY_LEVEL));
  EXPECT_EQ(dk4.value1[192], 2) << "keys beyond the panel-key limit are not touched";
  // 7. panels with the level as status level deleted; level 1 and 2 cleared with their destination
  ASSERT_EQ(Ids(cfg.GetPanelsInfo()), (std::vector<uint16_t>{11, 12}));
  auto& p11 = *cfg.GetPanelsInfo()[0];
  EXPECT_EQ(p11.level1, 0);
  EXPECT_EQ(p11.dest1, 0);
  EXPECT_EQ(p11.level2, 3);
  EXPECT_EQ(p11.dest2, 6);
  auto& p12 = *cfg.GetPanelsInfo()[1];
  EXPECT_EQ(p12.level1, 3);
  EXPECT_EQ(p12.dest1, 8);
  EXPECT_EQ(p12.level2, 0);
  EXPECT_EQ(p12.dest2, 0);
  // 8. the level's key picture, through the virtual table
  ASSERT_EQ(cfg.dropped.size(), 1u);
  EXPECT_EQ(cfg.dropped[0], (_p2_data_key_com{P2_KEY_LEVEL, 2, 0}));
  EXPECT_FALSE(HasPicture(cfg, P2_KEY_LEVEL, 2));
  EXPECT_TRUE(HasPicture(cfg, P2_KEY_LEVEL, 3));
  EXPECT_TRUE(HasPicture(cfg, P2_KEY_SOURCE, 2));
  // 9. the level itself
  EXPECT_EQ(cfg.Config_Get_Level(2), nullptr);
  EXPECT_EQ(cfg.CfgGetLevelCount(), 2);
  EXPECT_EQ(cfg.IsModified(), 1);

  // Notices, step by step: two components, sources, destinations, two
  // tielines, two tieline sources, three salvo entries visited, three level
  // lists, the data-key lists once, none for the panels, the level itself.
  EXPECT_EQ(watch.Posts(), 2u + 1 + 1 + 2 + 2 + 3 + 3 + 1 + 0 + 1);
}

TEST(LevelDeletion, AnAbsentLevelChangesNothing) {
  PictureCfg cfg;
  ModWatch watch(cfg);
  Populate(cfg);
  EXPECT_EQ(cfg.Config_Delete_Level(7), 0);
  EXPECT_EQ(cfg.CfgGetLevelCount(), 3);
  EXPECT_EQ(cfg.Components().size(), 3u);
  EXPECT_EQ(cfg.GetPanelsInfo().size(), 4u);
  EXPECT_EQ(cfg.GetDataKeyListsInfo().size(), 4u);
  EXPECT_TRUE(cfg.dropped.empty());
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}

TEST(LevelDeletion, WorksWithoutANotifyWindowAndOnAnEmptyModel) {
  TestCfg cfg;
  AddLevel(cfg, 17);
  EXPECT_EQ(cfg.Config_Delete_Level(17), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(cfg.CfgGetLevelCount(), 0);
}

// --- the clearing steps on their own ------------------------------------------------------

TEST(LevelClearing, LevelListsMarkOncePerListSetOrNot) {
  TestCfg cfg;
  ModWatch watch(cfg);
  for (uint16_t id = 1; id <= 4; ++id) {
    auto& list = Add(cfg.GetLevListsInfo(), id);
    list.flags[4] = id % 2;
  }
  EXPECT_EQ(cfg.Config_Clear_LevelList_ByLevID(5), 1);
  for (auto& list : cfg.GetLevListsInfo()) EXPECT_EQ(list->flags[4], 0);
  EXPECT_EQ(watch.Posts(), 4u);
  EXPECT_EQ(cfg.Config_Clear_LevelList_ByLevID(17), 1);
  EXPECT_EQ(watch.Posts(), 4u);
}

TEST(LevelClearing, SourcesAndDestinationsMarkOnceEvenWhenEmpty) {
  TestCfg cfg;
  ModWatch watch(cfg);
  EXPECT_EQ(cfg.Config_Clear_Source_ByLevID(3), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  cfg.SetModified(0);
  watch.Posts();
  EXPECT_EQ(cfg.Config_Clear_Destination_ByLevID(3), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(watch.Posts(), 1u);
}

TEST(LevelClearing, PerLevelEntriesOutsideTheRecordAreNotWritten) {
  TestCfg cfg;
  auto& s = Add(cfg.GetSourcesInfo(), 1);
  std::memcpy(s.engName, "ENGLISH!", 8);
  for (auto& v : s.input) v = 9;
  auto& d = Add(cfg.GetDestinationsInfo(), 1);
  std::memcpy(d.engName, "ENGLISH!", 8);
  for (auto& v : d.output) v = 9;
  d.reentryMark = 0x01010101;

  for (uint16_t bad : {0, 18, 0xFFFF}) {
    EXPECT_EQ(cfg.Config_Clear_Source_ByLevID(bad), 1);
    EXPECT_EQ(cfg.Config_Clear_Destination_ByLevID(bad), 1);
  }
  EXPECT_EQ(std::memcmp(s.engName, "ENGLISH!", 8), 0);
  EXPECT_EQ(std::memcmp(d.engName, "ENGLISH!", 8), 0);
  EXPECT_EQ(+d.reentryMark, 0x01010101u);
  for (auto v : s.input) EXPECT_EQ(v, 9);
  EXPECT_EQ(cfg.Config_Clear_Source_ByLevID(17), 1);
  EXPECT_EQ(s.input[16], 0);
  EXPECT_EQ(s.input[15], 9);
}

TEST(LevelClearing, PanelsByLevelMarkNothing) {
  TestCfg cfg;
  ModWatch watch(cfg);
  auto& p = Add(cfg.GetPanelsInfo(), 1);
  p.statusLevel = 4;
  auto& q = Add(cfg.GetPanelsInfo(), 2);
  q.level1 = 4;
  q.dest1 = 9;
  EXPECT_EQ(cfg.Config_Clear_PanelData_ByLevID(4), 1);
  EXPECT_EQ(Ids(cfg.GetPanelsInfo()), std::vector<uint16_t>{2});
  EXPECT_EQ(cfg.GetPanelsInfo()[0]->dest1, 0);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}
