// Tielines, tieline sources and sync-reference definitions of the router
// database: validators and their codes, setters, lookups and deletions, and
// the modified notice each one posts.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "RouterTestFixture.h"

using cfgtest::Add;
using routertest::NameCheck;
using routertest::Put;
using routertest::RouterTest;

namespace {

// The output belongs to destLevel and the input to srcLevel, so the signal leaves destLevel and
// enters srcLevel. With the arguments 1, 5, 2, 6, output 5 of level 1 feeds input 6 of level 2.
// Swapping the two pairs reverses the tieline.
p2_tieline_data MakeTieline(uint16_t id, const char* eng, const char* nick, const char* name, uint16_t destLevel,
                            uint16_t output, uint16_t srcLevel, uint16_t input) {
  p2_tieline_data t;
  std::memset(&t, 0, sizeof t);
  t.id = id;
  Put(t.engName, eng);
  Put(t.nickName, nick);
  Put(t.name, name);
  t.destLevel = destLevel;
  t.outputNumber = output;
  t.srcLevel = srcLevel;
  t.inputNumber = input;
  return t;
}

}  // namespace

// --- tielines ------------------------------------------------------------------

class Tielines : public RouterTest {
 protected:
  void SetUp() override {
    // The base set-up runs first, since the calls below already work on the fixture's
    // configuration.
    RouterTest::SetUp();
    Level(1);
    Level(2);
    // Port arrays are indexed by level minus one, so output[0] belongs to level 1 and input[1] on
    // the next line to level 2.
    Dest(1).output[0] = 3;   // output 3 of level 1 is a destination's
    Source(1).input[1] = 4;  // input 4 of level 2 is a source's
    Add(cfg.GetTielinesInfo()) = MakeTieline(1, "T1", "TL1", "Tieline 1", 1, 5, 2, 6);
  }
  // Output 7 and input 8 are free and the names are unused, so the unchanged candidate validates
  // as 0 and a case has to break just the rule it is about.
  p2_tieline_data Candidate() { return MakeTieline(2, "T2", "TL2", "Tieline 2", 1, 7, 2, 8); }
};

TEST_F(Tielines, ValidatorGivesTheFirstCodeThatApplies) {
  struct Case {
    const char* what;
    void (*change)(p2_tieline_data&);
    int code;
  };
  // Rows with two faults fix the order of the tests: a taken English name wins over a taken
  // nickname (-3, not -4), and a taken output over a taken input (-12, not -13). The last row
  // repeats stored tieline 1 in full and gets 0, so a record must not be compared with the one
  // that has its own id.
  const Case cases[] = {
      {"valid", [](p2_tieline_data&) {}, 0},
      {"id 0", [](p2_tieline_data& t) { t.id = 0; }, -2},
      {"id above the maximum", [](p2_tieline_data& t) { t.id = 257; }, -2},
      {"id at the maximum", [](p2_tieline_data& t) { t.id = 256; }, 0},
      {"empty English name", [](p2_tieline_data& t) { Put(t.engName, ""); }, -3},
      {"English name of another", [](p2_tieline_data& t) { Put(t.engName, "T1"); }, -3},
      {"English and nickname of another",
       [](p2_tieline_data& t) {
         Put(t.engName, "T1");
         Put(t.nickName, "TL1");
       },
       -3},
      {"empty nickname", [](p2_tieline_data& t) { Put(t.nickName, ""); }, -4},
      {"nickname of another", [](p2_tieline_data& t) { Put(t.nickName, "TL1"); }, -4},
      {"empty name", [](p2_tieline_data& t) { Put(t.name, ""); }, -5},
      {"name of another", [](p2_tieline_data& t) { Put(t.name, "Tieline 1"); }, -5},
      {"no output level", [](p2_tieline_data& t) { t.destLevel = 9; }, -6},
      {"output 0", [](p2_tieline_data& t) { t.outputNumber = 0; }, -7},
      {"output above the level's outputs", [](p2_tieline_data& t) { t.outputNumber = 11; }, -7},
      {"output a destination uses", [](p2_tieline_data& t) { t.outputNumber = 3; }, -8},
      {"no input level", [](p2_tieline_data& t) { t.srcLevel = 9; }, -9},
      {"input 0", [](p2_tieline_data& t) { t.inputNumber = 0; }, -10},
      {"input above the level's inputs", [](p2_tieline_data& t) { t.inputNumber = 11; }, -10},
      {"input a source uses", [](p2_tieline_data& t) { t.inputNumber = 4; }, -11},
      {"output of another tieline", [](p2_tieline_data& t) { t.outputNumber = 5; }, -12},
      {"input of another tieline", [](p2_tieline_data& t) { t.inputNumber = 6; }, -13},
      {"output and input of another",
       [](p2_tieline_data& t) {
         t.outputNumber = 5;
         t.inputNumber = 6;
       },
       -12},
      {"an edit of the stored tieline",
       [](p2_tieline_data& t) { t = MakeTieline(1, "T1", "TL1", "Tieline 1", 1, 5, 2, 6); }, 0},
  };
  for (const Case& c : cases) {
    // Rebuilt for every row, so a change made by one case does not carry over to the next.
    p2_tieline_data t = Candidate();
    c.change(t);
    EXPECT_EQ(cfg.Config_IsTielineValid(&t), c.code) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsTielineValid(nullptr), -1);
}

TEST_F(Tielines, EachOtherTielineIsTestedForOutputThenInput) {
  // Tieline 1 shares the input and, later in the array, tieline 3 the output.
  Add(cfg.GetTielinesInfo()) = MakeTieline(3, "T3", "TL3", "Tieline 3", 1, 9, 2, 2);
  p2_tieline_data t = Candidate();
  // Output 9 clashes with tieline 3 and input 6 with tieline 1. Tieline 1 comes first in the array
  // and is tested for both, so -13 is returned before tieline 3 is reached. Two separate passes,
  // outputs first, would give -12 instead.
  t.outputNumber = 9;
  t.inputNumber = 6;
  EXPECT_EQ(cfg.Config_IsTielineValid(&t), -13);
}

TEST_F(Tielines, NameChecks) {
  // The number after the text is the id of the record that wants the name: "Tieline 1" is fine for
  // id 1, which holds it, and refused for id 2. Id 0 matches no stored tieline, so a taken name
  // fails and the free "T9" passes. Names may have 32 characters and nicknames 8, and the nickname
  // row with a two-byte character shows that characters are counted, not bytes.
  const NameCheck cases[] = {
      {&CSCCommonCfg::Config_IsValidTielineName, "Tieline 1", 1, 1},
      {&CSCCommonCfg::Config_IsValidTielineName, "Tieline 1", 2, 0},
      {&CSCCommonCfg::Config_IsValidTielineName, "Tieline 1", 0, 0},
      {&CSCCommonCfg::Config_IsValidTielineName, "", 2, 0},
      {&CSCCommonCfg::Config_IsValidTielineName, std::string(32, 'x'), 2, 1},
      {&CSCCommonCfg::Config_IsValidTielineName, std::string(33, 'x'), 2, 0},
      {&CSCCommonCfg::Config_IsValidTielineNickName, "TL1", 1, 1},
      {&CSCCommonCfg::Config_IsValidTielineNickName, "TL1", 0, 0},
      {&CSCCommonCfg::Config_IsValidTielineNickName, "12345678", 2, 1},
      {&CSCCommonCfg::Config_IsValidTielineNickName, "123456789", 2, 0},
      {&CSCCommonCfg::Config_IsValidTielineNickName,
       "\xC3\x9C"
       "1234567",
       2, 1},  // 8 characters, 9 bytes
      {&CSCCommonCfg::Config_IsValidTielineEngName, "T1", 1, 1},
      {&CSCCommonCfg::Config_IsValidTielineEngName, "T1", 2, 0},
      {&CSCCommonCfg::Config_IsValidTielineEngName, "T1", 0, 0},
      {&CSCCommonCfg::Config_IsValidTielineEngName, "T9", 0, 1},
      {&CSCCommonCfg::Config_IsValidTielineEngName, "", 1, 0},
      {&CSCCommonCfg::Config_IsValidTielineEngName, "123456789", 2, 0},
  };
  // The row holds a pointer to a member function, so one loop can run all three checks, which
  // share a signature.
  for (const NameCheck& c : cases) EXPECT_EQ((cfg.*c.check)(c.text, c.id), c.expected) << c.text << " / " << c.id;
}

TEST_F(Tielines, EnglishNameCheckTakesOnlyTheFirstTielineWithTheName) {
  // Adding to the list directly goes round the validator, which would refuse a second "T1" with
  // -3.
  Add(cfg.GetTielinesInfo()) = MakeTieline(3, "T1", "TL3", "Tieline 3", 1, 9, 2, 2);
  EXPECT_EQ(cfg.Config_IsValidTielineEngName("T1", 1), 1);
  // Tieline 3 holds the name itself, yet the search stops at tieline 1, whose id differs from 3,
  // so the answer is 0.
  EXPECT_EQ(cfg.Config_IsValidTielineEngName("T1", 3), 0);
}

TEST_F(Tielines, SetReturnsZeroStoresInPlaceAndMarksModified) {
  // Reading the notice count also resets it. This call throws away what the set-up posted, so the
  // later counts cover just the steps between two reads.
  Notices();
  EXPECT_EQ(cfg.Config_Set_TielineData(nullptr), -1);
  p2_tieline_data bad = Candidate();
  // Input 4 of level 2 is taken by source 1, so the setter hands on the validator's -11 and stores
  // nothing.
  bad.inputNumber = 4;
  EXPECT_EQ(cfg.Config_Set_TielineData(&bad), -11);
  EXPECT_EQ(cfg.GetTielinesInfo().size(), 1u);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.IsModified(), 0);

  p2_tieline_data t = Candidate();
  // Success is 0 here because the setter returns the validator's code. The tieline source and sync
  // reference setters return 1 for success, so callers cannot treat the results alike.
  EXPECT_EQ(cfg.Config_Set_TielineData(&t), 0);
  EXPECT_EQ(cfg.GetTielinesInfo().size(), 2u);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(Notices(), 1u);

  p2_tieline_data* held = cfg.Config_Get_Tieline(1);
  // The edit is made on a copy, so the stored record still has output 5 until the setter accepts
  // the new value.
  p2_tieline_data edit = *held;
  edit.outputNumber = 10;
  EXPECT_EQ(cfg.Config_Set_TielineData(&edit), 0);
  // An edit must write into the existing record, not replace it, so that pointers obtained earlier
  // stay usable.
  EXPECT_EQ(cfg.Config_Get_Tieline(1), held);
  EXPECT_EQ(held->outputNumber, 10);
  EXPECT_EQ(cfg.GetTielinesInfo().size(), 2u);
}

TEST_F(Tielines, LookupsAndNewIds) {
  p2_tieline_data out;
  // The fill pattern makes any write visible: the id still reads 0xABAB after the miss, so a
  // caller must check the result before using the buffer.
  std::memset(&out, 0xAB, sizeof out);
  EXPECT_EQ(cfg.Config_Get_TielineData_ByID(9, &out), 0);
  EXPECT_EQ(out.id, 0xABAB) << "left as it was";
  EXPECT_EQ(cfg.Config_Get_TielineData_ByID(1, &out), 1);
  EXPECT_EQ(out.inputNumber, 6);
  EXPECT_EQ(cfg.Config_GetTielineData_ByEngName("t1", &out), 0) << "case-sensitive";
  // Cleared because the lookup by id already left 1 in the buffer; without this, the id check
  // below could pass on old data.
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetTielineData_ByEngName("T1", &out), 1);
  EXPECT_EQ(out.id, 1);

  EXPECT_EQ(cfg.Config_IsExistingTieline(2, 1), 1) << "source side first, then destination side";
  EXPECT_EQ(cfg.Config_IsExistingTieline(1, 2), 0);

  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_NewTielineID(id), 1);
  EXPECT_EQ(id, 2);
  // Id 1 is taken and the limit is now 1, so no id is free. Callers have to go by the result 0,
  // because the id left behind, 2, is beyond the limit.
  cfg.SetMaxTielineCount(1);
  EXPECT_EQ(cfg.Config_Get_NewTielineID(id), 0);
  EXPECT_EQ(id, 2) << "the limit plus one";
}

TEST_F(Tielines, DeletionsRemoveTielinesButNotTielineSources) {
  Add(cfg.GetTielinesInfo()) = MakeTieline(2, "T2", "TL2", "n2", 3, 1, 4, 1);
  Add(cfg.GetTielinesInfo()) = MakeTieline(3, "T3", "TL3", "n3", 4, 2, 1, 2);
  // This source reaches level 2 from level 1, the route that tieline 1 provides.
  Add(cfg.GetTielineSrcsInfo()) = {1, 1, 2, 1, 3};
  Notices();

  // Deleting an unknown id also returns 1. The notice count, not the result, shows whether
  // anything was removed.
  EXPECT_EQ(cfg.Config_Delete_Tieline(9), 1);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.Config_Delete_Tieline(1), 1);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(cfg.Config_Get_Tieline(1), nullptr);
  // The tieline source stays although the tieline it depended on is gone, so code that deletes a
  // tieline must deal with such records separately.
  EXPECT_EQ(cfg.GetTielineSrcsInfo().size(), 1u);

  // Level 4 is the input side of tieline 2 and the output side of tieline 3.
  EXPECT_EQ(cfg.Config_Delete_Tieline_ByLevID(4), 1);
  EXPECT_TRUE(cfg.GetTielinesInfo().empty());
  EXPECT_EQ(Notices(), 2u) << "one notice per deleted tieline";
  EXPECT_EQ(cfg.Config_Delete_Tieline_ByLevID(4), 1);
  EXPECT_EQ(Notices(), 0u);
}

// --- tieline sources -----------------------------------------------------------------

class TielineSources : public RouterTest {
 protected:
  void SetUp() override {
    RouterTest::SetUp();
    Level(1, 10, 10);
    Level(2);
    Level(3);
    // The three sources differ in where they have direct inputs, because a tieline source is
    // refused on a level its source already reaches directly. Source 5 has none, so it can be used
    // with either direction between levels 1 and 2.
    Source(1).input[0] = 4;  // an input on level 1 only
    Source(3).input[1] = 4;  // an input on level 2
    Source(5);               // no inputs
    Reentry(1, 2, 900);      // source id 2 is a reentry's
    // Level 1 feeds level 2.
    Add(cfg.GetTielinesInfo()) = MakeTieline(1, "T1", "TL1", "Tieline 1", 1, 5, 2, 6);
    // Level 4 (absent) feeds level 3.
    Add(cfg.GetTielinesInfo()) = MakeTieline(2, "T2", "TL2", "Tieline 2", 4, 5, 3, 6);
  }
};

TEST_F(TielineSources, ValidatorTable) {
  struct Case {
    const char* what;
    p2_tieline_source_data rec;
    int expected;
  };
  // The values are id, source, reached level, origin level and origin input. Thus {1, 1, 2, 1, 3}
  // brings source 1 to level 2 from input 3 of level 1, over tieline 1. The reverse-direction row
  // uses source 5, since source 1 has an input on level 1 and would be refused for that reason.
  // The absent-origin row names levels 3 and 4, which tieline 2 does join, so the missing level is
  // what fails.
  const Case cases[] = {
      {"valid", {1, 1, 2, 1, 3}, 1},
      {"last input of the origin level", {1, 1, 2, 1, 10}, 1},
      {"id 0", {0, 1, 2, 1, 3}, 0},
      {"id above the maximum", {1025, 1, 2, 1, 3}, 0},
      {"id at the maximum", {1024, 1, 2, 1, 3}, 1},
      {"source 0", {1, 0, 2, 1, 3}, 0},
      {"source above the maximum", {1, 4801, 2, 1, 3}, 0},
      {"reached level 0", {1, 1, 0, 1, 3}, 0},
      {"reached level above the maximum", {1, 1, 18, 1, 3}, 0},
      {"origin level 0", {1, 1, 2, 0, 3}, 0},
      {"origin level above the maximum", {1, 1, 2, 18, 3}, 0},
      {"no such source", {1, 4, 2, 1, 3}, 0},
      {"a reentry's source id", {1, 2, 2, 1, 3}, 0},
      {"source has an input on the reached level", {1, 3, 2, 1, 3}, 0},
      {"no tieline between the levels", {1, 1, 3, 1, 3}, 0},
      {"tieline in the other direction only", {1, 5, 1, 2, 3}, 0},
      {"the same levels the right way round", {1, 5, 2, 1, 3}, 1},
      {"origin level absent", {1, 1, 3, 4, 3}, 0},
      {"origin input 0", {1, 1, 2, 1, 0}, 0},
      {"origin input above the level's inputs", {1, 1, 2, 1, 11}, 0},
  };
  for (const Case& c : cases) {
    p2_tieline_source_data r = c.rec;
    EXPECT_EQ(cfg.Config_IsTielineSrcValid(&r), c.expected) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsTielineSrcValid(nullptr), 0);
}

TEST_F(TielineSources, SetAndDeletionsMarkModified) {
  Notices();
  // Reached and origin level are swapped: no tieline leads from level 2 to level 1, so nothing is
  // stored and no notice is posted.
  p2_tieline_source_data bad = {1, 1, 1, 2, 3};
  EXPECT_EQ(cfg.Config_Set_TielineSrcData(&bad), 0);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.Config_Set_TielineSrcData(nullptr), 0);

  p2_tieline_source_data r = {1, 1, 2, 1, 3};
  EXPECT_EQ(cfg.Config_Set_TielineSrcData(&r), 1);
  EXPECT_EQ(Notices(), 1u);
  p2_tieline_source_data* held = cfg.Config_Get_TielineSource(1);
  ASSERT_NE(held, nullptr);
  // With the id kept at 1, the second call has to overwrite the stored record; the pointer and the
  // list size below confirm that none was added.
  r.inputNumber = 7;
  EXPECT_EQ(cfg.Config_Set_TielineSrcData(&r), 1);
  EXPECT_EQ(cfg.Config_Get_TielineSource(1), held);
  EXPECT_EQ(held->inputNumber, 7);
  EXPECT_EQ(cfg.GetTielineSrcsInfo().size(), 1u);

  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_New_TielineSrcID(id), 1);
  EXPECT_EQ(id, 2);

  EXPECT_EQ(cfg.Config_Delete_TielineSrc(5), 1);
  EXPECT_EQ(Notices(), 1u) << "only the setter's notice";
  EXPECT_EQ(cfg.Config_Delete_TielineSrc(1), 1);
  EXPECT_TRUE(cfg.GetTielineSrcsInfo().empty());
  EXPECT_EQ(Notices(), 1u);
}

TEST_F(TielineSources, DeletionByLevelAndBySourceRemoveEveryMatch) {
  auto& list = cfg.GetTielineSrcsInfo();
  // The records go in without validation, so they may name levels and routes that the setter would
  // refuse, such as reached level 4.
  Add(list) = {1, 1, 2, 1, 3};
  Add(list) = {2, 5, 3, 2, 3};  // origin level 2
  Add(list) = {3, 5, 4, 1, 3};
  Add(list) = {4, 1, 4, 3, 3};
  Notices();

  // A match on either side counts: record 1 reaches level 2 and record 2 originates there. Records
  // 3 and 4 keep their order, and each removal posts its own notice.
  EXPECT_EQ(cfg.Config_Delete_TielineSrc_ByLevID(2), 1);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->id, 3);
  EXPECT_EQ(list[1]->id, 4);
  EXPECT_EQ(Notices(), 2u);

  EXPECT_EQ(cfg.Config_Delete_TielineSrc_BySrcID(5), 1);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->id, 4);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(cfg.Config_Delete_TielineSrc_BySrcID(5), 1);
  EXPECT_EQ(Notices(), 0u);
}

TEST_F(TielineSources, PerLevelArrayOfOneSource) {
  auto& list = cfg.GetTielineSrcsInfo();
  Add(list) = {1, 1, 2, 1, 3};
  Add(list) = {2, 7, 3, 1, 3};  // another source
  Add(list) = {3, 1, 5, 4, 9};

  // The vector starts too long and full of nines, so the call has to both resize it to the level
  // maximum and clear the entries it does not fill.
  std::vector<p2_tieline_source_data> out(30, p2_tieline_source_data{9, 9, 9, 9, 9});
  EXPECT_EQ(cfg.Config_Get_TielineSourceData(1, out), 2);
  ASSERT_EQ(out.size(), 17u);
  // An entry's index is the reached level minus one: record 1 reaches level 2 and lands at 1,
  // record 3 reaches level 5 and lands at 4. Record 2 belongs to source 7 and is skipped, hence
  // the count of 2.
  for (size_t i = 0; i < out.size(); ++i) {
    if (i == 1) {
      EXPECT_EQ(out[i].id, 1);
    } else if (i == 4) {
      EXPECT_EQ(out[i].id, 3);
      EXPECT_EQ(out[i].inputNumber, 9);
    } else {
      EXPECT_EQ(out[i].id, 0) << i;
      EXPECT_EQ(out[i].level, 0) << i;
    }
  }
  // A source without records still yields a full-length array, so callers can index it by level
  // whatever the count is.
  EXPECT_EQ(cfg.Config_Get_TielineSourceData(2, out), 0);
  EXPECT_EQ(out.size(), 17u);

  // With four levels, reached level 5 would need index 4 of a four-entry array, so the call
  // throws. Source 7 still succeeds, which shows that records of other sources are not
  // range-checked.
  cfg.SetMaxLevelCount(4);
  EXPECT_THROW(cfg.Config_Get_TielineSourceData(1, out), std::invalid_argument) << "reached level 5 of 4";
  EXPECT_EQ(cfg.Config_Get_TielineSourceData(7, out), 1);
  EXPECT_EQ(out.size(), 4u);
  // Reached level 0 would give index -1, so it has to be refused just like a level above the
  // maximum.
  Add(list) = {4, 7, 0, 1, 3};
  EXPECT_THROW(cfg.Config_Get_TielineSourceData(7, out), std::invalid_argument) << "reached level 0";
}

// --- sync-reference definitions -----------------------------------------------------

class SyncRefs : public RouterTest {
 protected:
  void SetUp() override {
    RouterTest::SetUp();
    Dest(7);
    Reentry(1, 100, 8);  // destination id 8 is a reentry's only
  }
  static p2_com_sync_reference_def_data Def(uint16_t destId, uint16_t level = 0, uint16_t ref = 0) {
    p2_com_sync_reference_def_data d;
    std::memset(&d, 0, sizeof d);
    d.destId = destId;
    // Levels count from 1, so level 17 goes into reference[16]. The default level 0 means no
    // reference is set and also keeps the index from becoming -1.
    if (level) d.reference[level - 1] = ref;
    return d;
  }
};

TEST_F(SyncRefs, ValidatorTable) {
  struct Case {
    const char* what;
    p2_com_sync_reference_def_data rec;
    int levelMax;
    int expected;
  };
  // References 0 to 2 are accepted, but only levels up to the current maximum are examined. With a
  // maximum of 8, a 3 on level 9 is ignored while a 3 on level 8 is refused.
  const Case cases[] = {
      {"no references", Def(7), 17, 1},
      {"reference 2 on level 17", Def(7, 17, 2), 17, 1},
      {"reference 3 on level 1", Def(7, 1, 3), 17, 0},
      {"reference 3 on level 17", Def(7, 17, 3), 17, 0},
      {"reference 3 beyond the level maximum", Def(7, 9, 3), 8, 1},
      {"reference 3 on the last level", Def(7, 8, 3), 8, 0},
      {"destination 0", Def(0), 17, 0},
      {"destination above the maximum", Def(4801), 17, 0},
      {"no such destination", Def(9), 17, 0},
      {"a reentry's destination id", Def(8), 17, 0},
  };
  for (const Case& c : cases) {
    // Set again for every row because all rows share one configuration, and a maximum of 8 would
    // otherwise carry over to rows that expect 17.
    cfg.SetMaxLevelCount(c.levelMax);
    p2_com_sync_reference_def_data d = c.rec;
    EXPECT_EQ(cfg.Config_IsSyncRefValid(&d), c.expected) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsSyncRefValid(nullptr), 0);
}

TEST_F(SyncRefs, SetOverwritesTheDefinitionOfTheDestination) {
  Notices();
  auto bad = Def(7, 1, 3);
  EXPECT_EQ(cfg.Config_Set_SyncRefData(&bad), 0);
  EXPECT_EQ(Notices(), 0u);

  auto d = Def(7, 1, 1);
  EXPECT_EQ(cfg.Config_Set_SyncRefData(&d), 1);
  EXPECT_EQ(Notices(), 1u);
  auto* held = cfg.Config_Get_SyncRefDef(7);
  ASSERT_NE(held, nullptr);
  // The new definition has no reference on level 1. The old value 1 there must become 0, so the
  // setter replaces the whole record and does not merge levels.
  d = Def(7, 2, 2);
  EXPECT_EQ(cfg.Config_Set_SyncRefData(&d), 1);
  EXPECT_EQ(cfg.GetSyncRefsInfo().size(), 1u);
  EXPECT_EQ(cfg.Config_Get_SyncRefDef(7), held);
  EXPECT_EQ(held->reference[0], 0);
  EXPECT_EQ(held->reference[1], 2);
  EXPECT_EQ(cfg.IsModified(), 1);

  p2_com_sync_reference_def_data out;
  // Unlike the tieline lookup by id, a miss here wipes the caller's buffer; the pattern makes that
  // visible up to the last level.
  std::memset(&out, 0xCD, sizeof out);
  EXPECT_EQ(cfg.Config_Get_SyncRefDef_ByDestId(9, &out), 0);
  EXPECT_EQ(out.destId, 0) << "cleared first";
  EXPECT_EQ(out.reference[16], 0);
  EXPECT_EQ(cfg.Config_Get_SyncRefDef_ByDestId(7, &out), 1);
  EXPECT_EQ(out.reference[1], 2);
  EXPECT_EQ(cfg.Config_Get_SyncRefDef(9), nullptr);

  // Copying the stored record into itself leaves it whole.
  EXPECT_EQ(cfg.Config_Get_SyncRefDef_ByDestId(7, held), 1);
  EXPECT_EQ(held->destId, 7);
  EXPECT_EQ(held->reference[1], 2);
}

TEST_F(SyncRefs, DeletionRemovesEveryDefinitionOfTheDestination) {
  auto& defs = cfg.GetSyncRefsInfo();
  // Two definitions for destination 7 can only be set up by adding directly, as the setter
  // overwrites the existing one. The deletion must not stop at the first match, and it posts one
  // notice per record.
  Add(defs) = Def(7, 1, 1);
  Add(defs) = Def(5, 1, 1);
  Add(defs) = Def(7, 1, 2);
  Notices();
  EXPECT_EQ(cfg.Config_Delete_SyncRefDef_ByDestId(7), 1);
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0]->destId, 5);
  EXPECT_EQ(Notices(), 2u);
  EXPECT_EQ(cfg.Config_Delete_SyncRefDef_ByDestId(7), 1);
  EXPECT_EQ(Notices(), 0u);
}

TEST_F(SyncRefs, DeletingTheDestinationDeletesItsDefinition) {
  Add(cfg.GetSyncRefsInfo()) = Def(7, 1, 1);
  // This deletion cascades, whereas deleting a tieline leaves its tieline sources in place.
  EXPECT_EQ(cfg.Config_Delete_Destination(7), 1);
  EXPECT_TRUE(cfg.GetSyncRefsInfo().empty());
}
