// Soft sources, destinations and features: lookups, the ranges their
// validators test, which setters mark the configuration modified, and what
// becomes of them when their source or destination is deleted.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "ConfigFixtures.h"

using cfgtest::Add;
using cfgtest::Ids;

namespace {

// Zeroing the record first leaves the source of each of the 17 levels at 0, so a test fills in
// just the levels it needs.
p2_com_softsource_data SoftSource(uint16_t id, uint16_t panel, uint16_t key) {
  p2_com_softsource_data s;
  std::memset(&s, 0, sizeof s);
  s.id = id;
  s.panelId = panel;
  s.key = key;
  return s;
}

// The configuration stays empty, so the table shows that the validator tests ranges and not
// existence: source 77 passes although no source was added.
TEST(SoftKeys, SoftSourceValidationTable) {
  TestCfg cfg;
  struct Case {
    const char* what;
    uint16_t id, panel, key;
    size_t level;  // 1 to 17, 0: none
    uint16_t source;
    int valid;
  } const cases[] = {
      {"plain", 1, 5, 0, 0, 0, 1},
      {"id 0", 0, 5, 0, 0, 0, 0},
      {"last id", 192, 5, 0, 0, 0, 1},
      {"id above the soft-source maximum", 193, 5, 0, 0, 0, 0},
      {"panel 0", 1, 0, 0, 0, 0, 1},
      {"highest panel address", 1, 1023, 0, 0, 0, 1},
      {"panel above the address maximum", 1, 1024, 0, 0, 0, 0},
      {"last key index", 1, 5, 191, 0, 0, 1},
      {"key index at the panel-key maximum", 1, 5, 192, 0, 0, 0},
      {"source that does not exist", 1, 5, 0, 3, 77, 1},
      {"source maximum on level 17", 1, 5, 0, 17, 4800, 1},
      {"source above the maximum", 1, 5, 0, 17, 4801, 0},
  };
  for (const Case& c : cases) {
    auto s = SoftSource(c.id, c.panel, c.key);
    // Levels count from 1 in the table and from 0 in the record, so level 17 goes to source[16].
    // Level 0 leaves the sources as they are.
    if (c.level) s.source[c.level - 1] = c.source;
    EXPECT_EQ(cfg.Config_IsSoftSourceValid(&s), c.valid) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsSoftSourceValid(nullptr), 0);

  // Levels beyond the level maximum are not looked at.
  auto s = SoftSource(1, 5, 0);
  // Entry 4 is level 5, and 9999 is above the source maximum of 4800. With four levels the check
  // ends at entry 3 and the record passes; raising the count brings the failure back.
  s.source[4] = 9999;
  EXPECT_EQ(cfg.Config_IsSoftSourceValid(&s), 0);
  cfg.SetMaxLevelCount(4);
  EXPECT_EQ(cfg.Config_IsSoftSourceValid(&s), 1);
  cfg.SetMaxLevelCount(100);  // never past the record's 17 levels
  EXPECT_EQ(cfg.Config_IsSoftSourceValid(&s), 0);
}

// Each row lists id, panel, key and destination. Destination 0 is within the range, and as with
// sources the record need not exist.
TEST(SoftKeys, SoftDestValidationTable) {
  TestCfg cfg;
  struct Case {
    const char* what;
    p2_softdest_data d;
    int valid;
  } const cases[] = {
      {"destination 0 accepted", {1, 5, 0, 0}, 1},
      {"destination that does not exist", {1, 5, 0, 4800}, 1},
      {"destination above the maximum", {1, 5, 0, 4801}, 0},
      {"id 0", {0, 5, 0, 1}, 0},
      {"id above the maximum", {193, 5, 0, 1}, 0},
      {"panel above the address maximum", {1, 1024, 0, 1}, 0},
      {"key index at the panel-key maximum", {1, 5, 192, 1}, 0},
      {"last key index", {192, 1023, 191, 1}, 1},
  };
  for (const Case& c : cases) {
    // The table is const, so the validator is given a modifiable copy of the row.
    p2_softdest_data d = c.d;
    EXPECT_EQ(cfg.Config_IsSoftDestValid(&d), c.valid) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsSoftDestValid(nullptr), 0);
}

// The two setters differ: storing a soft source leaves the modified flag alone, while storing a
// soft destination sets it. Code that relies on the flag to decide on a save has to allow for
// that.
TEST(SoftKeys, SoftSourceStoresWithoutMarkingSoftDestMarks) {
  TestCfg cfg;
  auto s = SoftSource(3, 10, 4);
  s.source[0] = 12;
  ASSERT_EQ(cfg.Config_Set_SoftSourceData(&s), 1);
  EXPECT_EQ(cfg.IsModified(), 0);
  // The pointer is kept across the second store to show that replacing a record with the same id
  // neither moves it nor adds another.
  p2_com_softsource_data* held = cfg.Config_Get_SoftSource(3);
  ASSERT_NE(held, nullptr);
  s.source[0] = 13;
  ASSERT_EQ(cfg.Config_Set_SoftSourceData(&s), 1);
  EXPECT_EQ(cfg.Config_Get_SoftSource(3), held);  // overwritten in place
  // The unary plus hands the macro a promoted copy of the field instead of a reference to the
  // field itself.
  EXPECT_EQ(+held->source[0], 13);
  EXPECT_EQ(cfg.GetSoftSourcesInfo().size(), 1u);
  auto bad = SoftSource(0, 10, 4);
  EXPECT_EQ(cfg.Config_Set_SoftSourceData(&bad), 0);
  EXPECT_EQ(cfg.Config_Set_SoftSourceData(nullptr), 0);
  EXPECT_EQ(cfg.IsModified(), 0);

  p2_softdest_data d = {2, 10, 5, 0};
  ASSERT_EQ(cfg.Config_Set_SoftDestData(&d), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  // The flag is cleared so that the refused store below can be seen to leave it at 0. Key 192 is
  // one past the last index, and the stored record keeps key 5.
  cfg.SetModified(0);
  p2_softdest_data badDest = {2, 10, 192, 0};
  EXPECT_EQ(cfg.Config_Set_SoftDestData(&badDest), 0);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(+cfg.Config_Get_SoftDest(2)->key, 5);

  // Deletions mark only when something went.
  EXPECT_EQ(cfg.Config_Delete_SoftSource(9), 1);
  EXPECT_EQ(cfg.Config_Delete_SoftDest(9), 1);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(cfg.Config_Delete_SoftSource(3), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  cfg.SetModified(0);
  EXPECT_EQ(cfg.Config_Delete_SoftDest(2), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_TRUE(cfg.GetSoftSourcesInfo().empty());
  EXPECT_TRUE(cfg.GetSoftDestsInfo().empty());
}

TEST(SoftKeys, LookupsByIdAndByPanelAndKey) {
  TestCfg cfg;
  Add(cfg.GetSoftSourcesInfo()) = SoftSource(1, 10, 4);
  // Records 1 and 2 share panel 10 and key 4, and differ in id and in the source on level 3, so
  // the lookup by panel and key has two candidates.
  auto second = SoftSource(2, 10, 4);
  second.source[2] = 99;
  Add(cfg.GetSoftSourcesInfo()) = second;
  Add(cfg.GetSoftSourcesInfo()) = SoftSource(4, 11, 4);
  Add(cfg.GetSoftDestsInfo()) = {1, 10, 4, 7};
  Add(cfg.GetSoftDestsInfo()) = {3, 10, 5, 8};
  Add(cfg.GetSoftFeatsInfo()) = {6, 1, 2, 3};

  EXPECT_EQ(+cfg.Config_Get_SoftSource(2)->source[2], 99);
  EXPECT_EQ(cfg.Config_Get_SoftSource(3), nullptr);
  EXPECT_EQ(+cfg.Config_Get_SoftDest(3)->destId, 8);
  EXPECT_EQ(cfg.Config_Get_SoftDest(2), nullptr);
  EXPECT_EQ(+cfg.Config_Get_SoftFeat(6)->value6, 3u);
  EXPECT_EQ(cfg.Config_Get_SoftFeat(1), nullptr);

  p2_com_softsource_data s = SoftSource(0, 0, 0);
  ASSERT_EQ(cfg.Config_Get_SoftSource_ByPanelID_and_Key(10, 4, &s), 1);
  EXPECT_EQ(+s.id, 1);  // the first match
  // A miss returns 0 and leaves the caller's record untouched, so s still holds the match from the
  // call before.
  EXPECT_EQ(cfg.Config_Get_SoftSource_ByPanelID_and_Key(11, 5, &s), 0);
  EXPECT_EQ(+s.id, 1);
  // Panel 10 and key 4 do have a match, so the 0 comes from the null output pointer.
  EXPECT_EQ(cfg.Config_Get_SoftSource_ByPanelID_and_Key(10, 4, nullptr), 0);

  p2_softdest_data d = {};
  ASSERT_EQ(cfg.Config_Get_SoftDest_ByPanelID_and_Key(10, 5, &d), 1);
  EXPECT_EQ(+d.destId, 8);
  EXPECT_EQ(cfg.Config_Get_SoftDest_ByPanelID_and_Key(11, 5, &d), 0);

  uint16_t id = 0;
  // The new id is the lowest one free: soft sources 1, 2 and 4 are taken, which gives 3, and soft
  // destinations 1 and 3 give 2.
  EXPECT_EQ(cfg.Config_GetNewSoftSourceID(id), 1);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(cfg.Config_GetNewSoftDestID(id), 1);
  EXPECT_EQ(id, 2);
  // With a maximum of 1 the sole candidate is id 1, which is taken. The call returns 0 and id
  // keeps the 2 from before.
  cfg.SetMaxSoftDestCount(1);
  EXPECT_EQ(cfg.Config_GetNewSoftDestID(id), 0);
  EXPECT_EQ(id, 2);
}

TEST(SoftKeys, DeletedSourceIsClearedDeletedDestinationTakesItsSoftDestinations) {
  TestCfg cfg;
  for (uint16_t id : {7, 8}) {
    Add(cfg.GetSourcesInfo(), id);
    Add(cfg.GetDestinationsInfo(), id);
  }
  // Source 7 is on levels 1 and 4 and source 8 on level 5, so the deletion has to clear each match
  // and spare the other entry.
  auto a = SoftSource(1, 10, 0);
  a.source[0] = 7;
  a.source[3] = 7;
  a.source[4] = 8;
  Add(cfg.GetSoftSourcesInfo()) = a;
  Add(cfg.GetSoftDestsInfo()) = {1, 10, 0, 7};
  Add(cfg.GetSoftDestsInfo()) = {2, 10, 1, 8};
  Add(cfg.GetSoftDestsInfo()) = {3, 11, 0, 7};

  // Deleting the source keeps the soft source itself and sets its matching entries to 0, which the
  // validator accepts as a value.
  ASSERT_EQ(cfg.Config_Delete_Source(7), 1);
  ASSERT_EQ(Ids(cfg.GetSoftSourcesInfo()), std::vector<uint16_t>{1});
  const auto* s = cfg.Config_Get_SoftSource(1);
  EXPECT_EQ(+s->source[0], 0);
  EXPECT_EQ(+s->source[3], 0);
  EXPECT_EQ(+s->source[4], 8);

  // Soft destinations 1 and 3 name destination 7 and go with it, though they are on different
  // panels. Number 2 names destination 8 and stays.
  ASSERT_EQ(cfg.Config_Delete_Destination(7), 1);
  EXPECT_EQ(Ids(cfg.GetSoftDestsInfo()), std::vector<uint16_t>{2});
}

}  // namespace
