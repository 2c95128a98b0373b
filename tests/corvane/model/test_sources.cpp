// Categories, sources and destinations: look-ups, name checks over the
// reentries, validators, new ids and numbers, setters and the modified notice.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RouterTestFixture.h"

using cfgtest::Add;
using routertest::ModWatch;
using routertest::Put;

namespace {

// Each test builds its own `TestCfg`, fills its arrays directly with the helpers below, and then
// calls the look-ups, checks, setters or deletions. Filling past the setters allows models the
// validators would refuse, such as two sources with one id. Reentries run through most source and
// destination tests: each has a source id and a destination id, so its ids and names count on both
// sides. Tests of changes attach a `ModWatch`, whose `Posts()` gives the number of notices since
// the last read, and read it once after seeding.
p2_category_data Cat(uint16_t id, const std::string& name) {
  p2_category_data c;
  std::memset(&c, 0, sizeof c);
  c.id = id;
  Put(c.name, name);
  return c;
}

// Both record types have these fields under the same names, so one template fills either.
template <class T>
T Named(uint16_t id, uint16_t number, const std::string& name, const std::string& nick, const std::string& eng) {
  T r;
  // The fields not set here, such as inputs, outputs and any bytes between, become zero, so
  // records compare and copy predictably.
  std::memset(&r, 0, sizeof r);
  r.id = id;
  r.number = number;
  Put(r.name, name);
  Put(r.nickName, nick);
  Put(r.engName, eng);
  return r;
}

// The number comes last here but second in `Named`, since few tests need one.
p2_com_source_data Src(uint16_t id, const std::string& name, const std::string& nick = "", const std::string& eng = "",
                       uint16_t number = 0) {
  return Named<p2_com_source_data>(id, number, name, nick, eng);
}

p2_com_destination_data Dst(uint16_t id, const std::string& name, const std::string& nick = "",
                            const std::string& eng = "", uint16_t number = 0) {
  return Named<p2_com_destination_data>(id, number, name, nick, eng);
}

// The array owns a heap copy of the record. Pointers to a record therefore stay good while the
// array grows, and the caller's record can be changed without affecting the stored one.
template <class T>
void AddRec(CfgRecordArray<T>& array, const T& rec) {
  array.push_back(std::make_unique<T>(rec));
}

// The reentry's own id is separate from the two ids it occupies among the sources and the
// destinations. The stored record is returned so that a test can set further fields, such as the
// numbers.
p2_com_reentry_data& AddReentry(TestCfg& cfg, uint16_t id, const std::string& name, const std::string& nick,
                                const std::string& eng, uint16_t srcId, uint16_t destId) {
  auto& r = Add(cfg.GetReentriesInfo(), id);
  Put(r.name, name);
  Put(r.nickName, nick);
  Put(r.engName, eng);
  r.srcId = srcId;
  r.destId = destId;
  return r;
}

}  // namespace

// --- categories ---------------------------------------------------------------------------

TEST(Categories, LookupsByIdIndexAndName) {
  TestCfg cfg;
  AddRec(cfg.GetCatsInfo(), Cat(5, "CAMS"));
  AddRec(cfg.GetCatsInfo(), Cat(2, "MICS"));
  AddRec(cfg.GetCatsInfo(), Cat(9, "FULLNAME"));

  // The look-up returns the stored record itself, not a copy, so writing through the pointer
  // changes the model.
  EXPECT_EQ(cfg.Config_Get_Category(2), cfg.GetCatsInfo()[1].get());
  EXPECT_EQ(cfg.Config_Get_Category(3), nullptr);

  // The id 77 is in no stored category, so it shows that a failed look-up by id leaves the output
  // alone.
  p2_category_data out = Cat(77, "KEEP");
  EXPECT_EQ(cfg.Config_Get_CategoryData_ByID(3, &out), 0);
  EXPECT_EQ(out.id, 77);
  EXPECT_EQ(cfg.Config_Get_CategoryData_ByID(-1, &out), 0);
  // Cut to 16 bits, 0x10005 would be 5 and would wrongly find "CAMS".
  EXPECT_EQ(cfg.Config_Get_CategoryData_ByID(0x10005, &out), 0) << "the integer is compared whole";
  EXPECT_EQ(cfg.Config_Get_CategoryData_ByID(5, &out), 1);
  EXPECT_EQ(out.id, 5);

  // Unlike the look-up by id, the one by index clears the output when it fails. Index 3 is one
  // past the last of the three records.
  for (int index : {-1, 3}) {
    // The record is filled again on each pass, or the second index would find it already cleared
    // by the first.
    out = Cat(77, "KEEP");
    EXPECT_EQ(cfg.Config_Get_CategoryData_ByIndex(index, &out), 0) << index;
    EXPECT_EQ(out.id, 0) << "cleared";
    EXPECT_EQ(out.name[0], 0);
  }
  EXPECT_EQ(cfg.Config_Get_CategoryData_ByIndex(1, &out), 1);
  EXPECT_EQ(out.id, 2) << "insertion order";

  EXPECT_EQ(cfg.Config_Get_CategoryID_ByName("MICS"), 2);
  EXPECT_EQ(cfg.Config_Get_CategoryID_ByName(std::string("CAMS")), 5);
  EXPECT_EQ(cfg.Config_Get_CategoryID_ByName("cams"), 0);
  EXPECT_EQ(cfg.Config_Get_CategoryID_ByName("FULLNAME"), 9) << "an 8-byte name without terminator";
  EXPECT_EQ(cfg.Config_Get_CategoryName_ByID(9), "FULLNAME");
  // An unknown id yields an empty text rather than an error.
  EXPECT_EQ(cfg.Config_Get_CategoryName_ByID(4), "");
}

TEST(Categories, NewIdNameCheckAndValidator) {
  TestCfg cfg;
  // A small limit lets the test use up all the ids: valid ones are 1 to 4.
  cfg.SetMaxCatCount(4);
  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_NewCatID(id), 1);
  EXPECT_EQ(id, 1);
  // Id 3 is left out on purpose, since the lowest gap is to be proposed, not the id after the
  // highest.
  for (uint16_t i : {1, 2, 4}) AddRec(cfg.GetCatsInfo(), Cat(i, "C" + std::to_string(i)));
  EXPECT_EQ(cfg.Config_Get_NewCatID(id), 1);
  EXPECT_EQ(id, 3);
  AddRec(cfg.GetCatsInfo(), Cat(3, "C3"));
  // The id is written even on failure: with 1 to 4 taken the search ends at 5. Callers must test
  // the result before using it.
  EXPECT_EQ(cfg.Config_Get_NewCatID(id), 0);
  EXPECT_EQ(id, 5) << "the limit plus one";

  struct NameCase {
    std::string text;
    uint16_t id;
    int expected;
  };
  // A name passes when it has 1 to 8 characters and no other category holds it. "C2" is accepted
  // for id 2, its owner, but not for id 3 or for a new record with id 0.
  const NameCase names[] = {
      {"", 0, 0}, {"C9", 0, 1}, {"C2", 0, 0}, {"C2", 2, 1}, {"C2", 3, 0}, {"12345678", 0, 1}, {"123456789", 0, 0},
  };
  for (const auto& c : names) {
    std::string text = c.text;
    EXPECT_EQ(cfg.Config_IsValidCategoryName(text, c.id), c.expected) << c.text << " " << c.id;
  }

  struct RecCase {
    p2_category_data rec;
    int expected;
  };
  // Ids 1 to 4 are stored, so the accepted rows are edits of existing categories. The last one
  // passes with an empty name, which the separate name check refuses.
  const RecCase recs[] = {
      {Cat(0, "NEW"), 0}, {Cat(5, "NEW"), 0}, {Cat(4, "NEW"), 1}, {Cat(4, "C4"), 1}, {Cat(4, "C1"), 0}, {Cat(3, ""), 1},
  };
  for (const auto& c : recs) {
    p2_category_data r = c.rec;
    EXPECT_EQ(cfg.Config_IsCategoryValid(&r), c.expected) << r.id << " " << r.name;
  }
  EXPECT_EQ(cfg.Config_IsCategoryValid(nullptr), 0);
}

// Storing a category sets the modified flag and posts a notice, while deleting one that no data
// key names does neither.
TEST(Categories, SetterMarksModifiedButDeletionsDoNot) {
  TestCfg cfg;
  ModWatch watch(cfg);
  auto cat = Cat(3, "CAMS");
  EXPECT_EQ(cfg.Config_Set_CategoryData(&cat), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  // The pointer is kept to show that storing id 3 again overwrites the record in place and adds no
  // second one.
  p2_category_data* stored = cfg.Config_Get_Category(3);
  cat = Cat(3, "CAMERAS");
  EXPECT_EQ(cfg.Config_Set_CategoryData(&cat), 1);
  EXPECT_EQ(cfg.Config_Get_Category(3), stored);
  EXPECT_EQ(cfg.Config_Get_CategoryName_ByID(3), "CAMERAS");
  EXPECT_EQ(cfg.GetCatsInfo().size(), 1u);
  auto bad = Cat(0, "X");
  EXPECT_EQ(cfg.Config_Set_CategoryData(&bad), 0);
  EXPECT_EQ(cfg.Config_Set_CategoryData(nullptr), 0);
  watch.Posts();

  // The flag is reset and the notices are read, so that anything seen at the end could only come
  // from the deletions.
  cfg.SetModified(0);
  watch.Posts();
  auto other = Cat(4, "MICS");
  AddRec(cfg.GetCatsInfo(), other);
  EXPECT_EQ(cfg.Config_Delete_Category_ByID(3), 1);
  EXPECT_EQ(cfg.Config_Delete_Category_ByID(3), 0);
  std::string mics = "MICS", none = "NONE";
  EXPECT_EQ(cfg.Config_Delete_Category_ByName(none), 0);
  // Deletion by name matches the stored text; the unknown name before it returned 0 and removed
  // nothing.
  EXPECT_EQ(cfg.Config_Delete_Category_ByName(mics), 1);
  EXPECT_TRUE(cfg.GetCatsInfo().empty());
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);
}

// A category key names up to two categories: it loses the deleted one and
// goes when it names none; a list left empty goes with its panels' references.
TEST(Categories, DeletionClearsTheDataKeyValuesThatNameIt) {
  TestCfg cfg;
  ModWatch watch(cfg);
  AddRec(cfg.GetCatsInfo(), Cat(3, "CAT"));
  AddRec(cfg.GetCatsInfo(), Cat(9, "NINE"));
  auto& dk = Add(cfg.GetDataKeyListsInfo(), 1);
  // Key 0 names categories 3 and 9, and key 1 only 9. Deleting 3 therefore edits one key and
  // removes none.
  dk.keyType[0] = P2_KEY_CATEGORY;
  dk.value1[0] = 3;
  dk.value2[0] = 9;
  dk.keyType[1] = P2_KEY_CATEGORY;
  dk.value1[1] = 9;
  dk.keyType[2] = P2_KEY_SOURCE;  // a source key with the same value stays
  dk.value1[2] = 3;
  auto& panel = Add(cfg.GetPanelsInfo(), 4);
  panel.dataKeyListId = 1;
  panel.dataKeyListIdCopy = 1;
  watch.Posts();

  EXPECT_EQ(cfg.Config_Delete_Category_ByID(3), 1);
  EXPECT_EQ(dk.keyType[0], static_cast<uint32_t>(P2_KEY_CATEGORY));
  // Category 9 stays in the second value and is not moved up to the first, so readers must cope
  // with a category key whose first value is 0.
  EXPECT_EQ(dk.value1[0], 0);
  EXPECT_EQ(dk.value2[0], 9);
  EXPECT_EQ(dk.value1[2], 3);
  // Deleting a category posts nothing by itself, as the test before shows, so this single notice
  // comes from the change to the key list.
  EXPECT_EQ(watch.Posts(), 1u);

  // The source key is emptied by hand so that category 9 is all the list still names; otherwise
  // the list would stay.
  dk.keyType[2] = 0;
  std::string nine = "NINE";
  // Both remaining keys go with category 9, and so does the list. `dk` refers to a removed record
  // from here on and must not be read.
  EXPECT_EQ(cfg.Config_Delete_Category_ByName(nine), 1);
  EXPECT_TRUE(cfg.GetDataKeyListsInfo().empty()) << "no key left";
  EXPECT_EQ(panel.dataKeyListId, 0);
  EXPECT_EQ(panel.dataKeyListIdCopy, 0);
  EXPECT_EQ(watch.Posts(), 1u);
}

// --- new source and destination ids and numbers -----------------------------------------------

TEST(Sources, NewIdIsTheHighestIdOfSourcesAndReentriesPlusOne) {
  // The same ids are loaded on both sides, so one expected result serves sources and destinations.
  struct Case {
    std::vector<uint16_t> sources;
    std::vector<uint16_t> reentrySrcIds;
    int limit;
    uint16_t id;
    int result;
  };
  // The proposal is one above the highest id in use, whichever array holds it: sources 1, 2, 7 and
  // a reentry's 9 give 10. With 4800 taken the call fails but still writes 4801, even though
  // thousands of lower ids are free.
  const Case cases[] = {
      {{}, {}, 4800, 1, 1},     {{1, 2, 7}, {9}, 4800, 10, 1}, {{1, 2, 7}, {}, 4800, 8, 1},  // gaps are not reused
      {{12}, {3}, 4800, 13, 1}, {{4800}, {}, 4800, 4801, 0},   {{}, {4799}, 4800, 4800, 1},
  };
  for (const auto& c : cases) {
    TestCfg cfg;
    cfg.SetMaxSrcCount(c.limit);
    cfg.SetMaxDestCount(c.limit);
    for (uint16_t id : c.sources) {
      AddRec(cfg.GetSourcesInfo(), Src(id, "S" + std::to_string(id)));
      AddRec(cfg.GetDestinationsInfo(), Dst(id, "D" + std::to_string(id)));
    }
    uint16_t n = 0;
    for (uint16_t id : c.reentrySrcIds) {
      ++n;
      // The running number is the reentry's own id and must not influence the result; the id from
      // the case is used on both sides.
      AddReentry(cfg, n, "R" + std::to_string(n), "", "", id, id);
    }
    uint16_t got = 0;
    EXPECT_EQ(cfg.Config_Get_NewSrcID(got), c.result);
    EXPECT_EQ(got, c.id);
    got = 0;
    EXPECT_EQ(cfg.Config_Get_NewDestID(got), c.result);
    EXPECT_EQ(got, c.id);
  }
}

// One reentry with source id 20 and destination id 5 gives 21 and 6. Mixing up the two fields
// would swap the answers.
TEST(Sources, NewIdsOfTheTwoSidesUseTheirOwnReentryIds) {
  TestCfg cfg;
  AddReentry(cfg, 1, "R", "", "", 20, 5);
  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_NewSrcID(id), 1);
  EXPECT_EQ(id, 21);
  EXPECT_EQ(cfg.Config_Get_NewDestID(id), 1);
  EXPECT_EQ(id, 6);
}

// Numbers, unlike ids, fill gaps, and those of the reentries count as taken. Only 1 to the limit
// minus one are tried, so limit 5 with 1 to 4 taken is refused, and limit 1 leaves nothing to try.
TEST(Sources, NewNumberIsTheLowestFreeBelowTheLimit) {
  struct Case {
    std::vector<uint16_t> numbers;
    std::vector<uint16_t> reentryNumbers;
    int limit;
    int result;
    uint16_t number;
  };
  const Case cases[] = {
      {{}, {}, 4800, 1, 1},     {{1, 2, 4}, {3}, 4800, 1, 5},
      {{2, 3}, {}, 4800, 1, 1}, {{1, 2, 3, 4}, {}, 5, 0, 0},  // 5 is free but never proposed
      {{1, 2, 3}, {}, 5, 1, 4}, {{}, {}, 1, 0, 0},
  };
  for (const auto& c : cases) {
    TestCfg cfg;
    cfg.SetMaxSrcCount(c.limit);
    cfg.SetMaxDestCount(c.limit);
    uint16_t id = 0;
    for (uint16_t n : c.numbers) {
      ++id;
      AddRec(cfg.GetSourcesInfo(), Src(id, "S" + std::to_string(id), "", "", n));
      AddRec(cfg.GetDestinationsInfo(), Dst(id, "D" + std::to_string(id), "", "", n));
    }
    for (uint16_t n : c.reentryNumbers) {
      // The ids go on from those of the sources. Here only the numbers matter, so all reentries
      // share one name and the ids 100.
      auto& r = AddReentry(cfg, ++id, "R", "", "", 100, 100);
      r.srcNumber = n;
      r.destNumber = n;
    }
    uint16_t got = 0;
    EXPECT_EQ(cfg.Config_Get_NewSrcNumber(got), c.result);
    EXPECT_EQ(got, c.number);
    got = 0;
    EXPECT_EQ(cfg.Config_Get_NewDestNumber(got), c.result);
    EXPECT_EQ(got, c.number);
  }
}

TEST(Sources, NewNumberRefusesWhenOneToTheLimitMinusOneAreTaken) {
  TestCfg cfg;
  for (uint16_t n = 1; n <= 4799; ++n) AddRec(cfg.GetSourcesInfo(), Src(n, "", "", "", n));
  uint16_t got = 0;
  EXPECT_EQ(cfg.Config_Get_NewSrcNumber(got), 0) << "4800 is free but never proposed";
  // Index 4798 holds number 4799. Changing it to 6000 frees 4799, and the new value lies outside
  // the range that is searched.
  cfg.GetSourcesInfo()[4798]->number = 6000;
  EXPECT_EQ(cfg.Config_Get_NewSrcNumber(got), 1);
  EXPECT_EQ(got, 4799);
}

// --- name checks over sources, destinations and reentries -----------------------------------------

TEST(Sources, NameChecksCoverTheReentries) {
  TestCfg cfg;
  // The source and the destination share id 3 but no text, so a check that looked at the wrong
  // side would show up in the results.
  AddRec(cfg.GetSourcesInfo(), Src(3, "Camera", "CAM", "C1"));
  AddRec(cfg.GetDestinationsInfo(), Dst(3, "Monitor", "MON", "M1"));
  AddReentry(cfg, 5, "Loop", "LP", "L1", 40, 41);
  // The two expected results differ wherever a text is taken on one side only, since sources and
  // destinations may carry the same name.
  struct Case {
    int field;  // 0 name, 1 nickname, 2 English name
    std::string text;
    uint16_t id;
    int src;
    int dest;
  };
  // A reentry's texts are taken on both sides whatever id is passed: "Loop" is refused even for id
  // 5, the reentry's own. Names may have up to 32 characters, nicknames and English names up to 8,
  // and an empty text is refused.
  const Case cases[] = {
      {0, "", 0, 0, 0},
      {0, "Camera", 0, 0, 1},
      {0, "Camera", 3, 1, 1},  // the source's own id is skipped
      {0, "Camera", 4, 0, 1},
      {0, "Monitor", 4, 1, 0},
      {0, "Monitor", 3, 1, 1},
      {0, "Loop", 0, 0, 0},
      {0, "Loop", 3, 0, 0},
      {0, "Loop", 5, 0, 0},  // source 5 is not reentry 5: no reentry is skipped
      {0, std::string(32, 'x'), 0, 1, 1},
      {0, std::string(33, 'x'), 0, 0, 0},
      {1, "CAM", 0, 0, 1},
      {1, "CAM", 3, 1, 1},
      {1, "LP", 9, 0, 0},
      {1, "LP", 5, 0, 0},
      {1, std::string(8, 'x'), 0, 1, 1},
      {1, std::string(9, 'x'), 0, 0, 0},
      {2, "M1", 7, 1, 0},
      {2, "L1", 7, 0, 0},
      {2, "L1", 5, 0, 0},
      {2, "", 5, 0, 0},
      {2, std::string(9, 'x'), 0, 0, 0},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    // The case's field number picks one of three checks, and the same text and id then go to the
    // matching check of the other side.
    int src = c.field == 0   ? cfg.Config_IsValidSourceName(text, c.id)
              : c.field == 1 ? cfg.Config_IsValidSourceNickName(text, c.id)
                             : cfg.Config_IsValidSourceEngName(text, c.id);
    int dest = c.field == 0   ? cfg.Config_IsValidDestName(text, c.id)
               : c.field == 1 ? cfg.Config_IsValidDestNickName(text, c.id)
                              : cfg.Config_IsValidDestEngName(text, c.id);
    EXPECT_EQ(src, c.src) << c.field << " '" << c.text << "' " << c.id;
    EXPECT_EQ(dest, c.dest) << c.field << " '" << c.text << "' " << c.id;
  }
}

// --- record validation -------------------------------------------------------------------------

TEST(Sources, RecordValidatorTestsIdNameAndReentries) {
  // The record validator is looser than the single name checks: it tests the id range, the name
  // and clashes with reentries, but neither nickname nor English name.
  struct Case {
    const char* what;
    p2_com_source_data rec;
    int expected;
  };
  // For a name held by several records the first one found decides. "Twin" is first met on id 2,
  // so an edit of source 2 passes while source 4, which holds the name too, is refused.
  const Case cases[] = {
      {"new", Src(8, "Fresh"), 1},
      {"id 0", Src(0, "Fresh"), 0},
      {"id above the limit", Src(4801, "Fresh"), 0},
      {"id at the limit", Src(4800, "Fresh"), 1},
      {"edit of source 2 under its name", Src(2, "Camera"), 1},
      {"another source's name", Src(8, "Camera"), 0},
      {"the first match decides: source 2 stops the visit", Src(2, "Twin"), 1},
      {"the first match decides: source 4 is not the first", Src(4, "Twin"), 0},
      {"a reentry's name", Src(8, "Loop"), 0},
      {"a reentry's name under that reentry's id", Src(5, "Loop"), 0},
      {"a reentry's source id", Src(40, "Fresh"), 0},
      {"a reentry's destination id is another space", Src(41, "Fresh"), 1},
      {"nickname and English name are not checked", Src(8, "Fresh", "CAM", "C1"), 1},
      {"an empty name against an empty one", Src(8, ""), 0},
  };
  for (const auto& c : cases) {
    TestCfg cfg;
    // Id 2 is stored twice, which the setter would not do; the second record puts "Twin" under id
    // 2 ahead of source 4.
    AddRec(cfg.GetSourcesInfo(), Src(2, "Camera", "CAM", "C1"));
    AddRec(cfg.GetSourcesInfo(), Src(2, "Twin"));  // a second record of id 2 after it
    AddRec(cfg.GetSourcesInfo(), Src(4, "Twin"));
    // The empty name makes a further nameless source a duplicate, as the last row expects.
    AddRec(cfg.GetSourcesInfo(), Src(6, ""));
    AddReentry(cfg, 5, "Loop", "LP", "L1", 40, 41);
    p2_com_source_data r = c.rec;
    EXPECT_EQ(cfg.Config_IsSourceValid(&r), c.expected) << c.what;
  }
  TestCfg cfg;
  EXPECT_EQ(cfg.Config_IsSourceValid(nullptr), 0);
}

// This mirrors the source validator, but the reentry blocks its destination id 41 here and leaves
// 40, its source id, free.
TEST(Destinations, RecordValidatorUsesTheReentryDestinationIds) {
  TestCfg cfg;
  AddRec(cfg.GetDestinationsInfo(), Dst(2, "Monitor"));
  AddReentry(cfg, 5, "Loop", "LP", "L1", 40, 41);
  struct Case {
    p2_com_destination_data rec;
    int expected;
  };
  const Case cases[] = {
      {Dst(8, "Fresh"), 1},   {Dst(41, "Fresh"), 0}, {Dst(40, "Fresh"), 1},   {Dst(8, "Monitor"), 0},
      {Dst(2, "Monitor"), 1}, {Dst(8, "Loop"), 0},   {Dst(4801, "Fresh"), 0}, {Dst(0, "Fresh"), 0},
  };
  for (const auto& c : cases) {
    p2_com_destination_data r = c.rec;
    EXPECT_EQ(cfg.Config_IsDestValid(&r), c.expected) << r.id << " " << r.name;
  }
  EXPECT_EQ(cfg.Config_IsDestValid(nullptr), 0);
}

TEST(Sources, NumberChecksAcceptEveryNumberInTheBase) {
  TestCfg cfg;
  std::string message = "unchanged";
  // The values go below zero and beyond 16 bits, and none is refused. The message is not written,
  // so callers cannot count on a text in it.
  for (int n : {-1, 0, 1, 4800, 70000}) {
    EXPECT_EQ(cfg.Config_IsValidSourceNumber(n, 1, message), 1);
    EXPECT_EQ(cfg.Config_IsValidDestNumber(n, 1, message), 1);
  }
  EXPECT_EQ(message, "unchanged");
}

// --- setters ---------------------------------------------------------------------------------------

TEST(Sources, SettersOverwriteInPlaceAppendAndMarkModified) {
  // A setter validates, then overwrites the record with the same id or appends one, sets the
  // modified flag and posts a notice. Refused records do none of this.
  TestCfg cfg;
  ModWatch watch(cfg);
  auto s = Src(4, "Camera");
  EXPECT_EQ(cfg.Config_Set_SrcData(&s), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  EXPECT_EQ(cfg.IsModified(), 1);
  p2_com_source_data* stored = cfg.Config_Get_Source(4);
  ASSERT_NE(stored, nullptr);
  s.input[0] = 12;
  EXPECT_EQ(cfg.Config_Set_SrcData(&s), 1);
  EXPECT_EQ(cfg.Config_Get_Source(4), stored);
  EXPECT_EQ(stored->input[0], 12);
  // The argument is the stored record itself, so source and target of the copy are the same. The
  // call must neither lose the data nor add a second record.
  EXPECT_EQ(cfg.Config_Set_SrcData(stored), 1);
  EXPECT_EQ(cfg.Config_Get_Current_Source_Count(), 1);
  watch.Posts();

  cfg.SetModified(0);
  watch.Posts();
  // The name belongs to source 4, so id 5 is refused, and the checks below confirm that count,
  // flag and notices stay as they were.
  auto clash = Src(5, "Camera");
  EXPECT_EQ(cfg.Config_Set_SrcData(&clash), 0);
  EXPECT_EQ(cfg.Config_Set_SrcData(nullptr), 0);
  EXPECT_EQ(cfg.Config_Get_Current_Source_Count(), 1);
  EXPECT_EQ(cfg.IsModified(), 0);
  EXPECT_EQ(watch.Posts(), 0u);

  auto d = Dst(4, "Camera");  // the other side's name space
  EXPECT_EQ(cfg.Config_Set_DestData(&d), 1);
  EXPECT_EQ(watch.Posts(), 1u);
  d.output[3] = 7;
  // Destinations follow the same rule as sources: the pointer taken before the second call must
  // still be the stored record after it.
  p2_com_destination_data* dstored = cfg.Config_Get_Destination(4);
  EXPECT_EQ(cfg.Config_Set_DestData(&d), 1);
  EXPECT_EQ(cfg.Config_Get_Destination(4), dstored);
  EXPECT_EQ(dstored->output[3], 7);
  EXPECT_EQ(cfg.Config_Get_Current_Destination_Count(), 1);
  auto dclash = Dst(6, "Camera");
  EXPECT_EQ(cfg.Config_Set_DestData(&dclash), 0);
}

// --- look-ups ----------------------------------------------------------------------------------------

TEST(Sources, LookupsAndTheirFallbacksToReentries) {
  TestCfg cfg;
  // The byte C9 is the code-page form of the letter whose UTF-8 form is C3 89; the look-up below
  // is given the latter.
  AddRec(cfg.GetSourcesInfo(), Src(3, "Camera", "CAM", "C\xC9"));
  AddRec(cfg.GetSourcesInfo(), Src(7, "Camera", "CM7", "C7"));
  AddReentry(cfg, 1, "Loop", "LP", "L1", 40, 41);
  // This reentry shares its name with both sources and its English name with source 7, so the
  // tests can tell which array is searched first.
  AddReentry(cfg, 2, "Camera", "LC", "C7", 50, 51);

  p2_com_source_data out;
  // The two kinds of look-up fail differently: by id the whole record is cleared, by name or
  // English name it is left as it was.
  std::memset(&out, 0x44, sizeof out);
  EXPECT_EQ(cfg.Config_GetSrcData_ById(9, &out), 0);
  for (size_t i = 0; i < sizeof out; ++i) ASSERT_EQ(reinterpret_cast<uint8_t*>(&out)[i], 0) << "all zero";
  EXPECT_EQ(cfg.Config_GetSrcData_ById(7, &out), 1);
  EXPECT_EQ(out.id, 7);
  // Output and stored record are the same memory here. Clearing the output before searching would
  // wipe the record that is about to be found.
  EXPECT_EQ(cfg.Config_GetSrcData_ById(7, cfg.Config_Get_Source(7)), 1) << "into the stored record itself";
  EXPECT_EQ(cfg.Config_Get_Source(7)->id, 7);

  std::memset(&out, 0x44, sizeof out);
  std::string missing = "Missing", camera = "Camera", engE = "C\xC3\x89";
  EXPECT_EQ(cfg.Config_GetSrcData_ByName(missing, &out), 0);
  EXPECT_EQ(out.id, 0x4444) << "untouched";
  EXPECT_EQ(cfg.Config_GetSrcData_ByName(camera, &out), 1);
  // Sources 3 and 7 are both called "Camera"; the one stored first is returned.
  EXPECT_EQ(out.id, 3);
  EXPECT_EQ(cfg.Config_GetSrcData_ByEngName(engE, &out), 1) << "converted to ANSI";
  EXPECT_EQ(out.id, 3);
  EXPECT_EQ(cfg.Config_GetSrcID_ByName("Camera"), 3);
  EXPECT_EQ(cfg.Config_GetSrcID_ByName("Loop"), 0) << "sources only";

  std::string eng = "keep";
  // Id 40 belongs to a reentry and this look-up covers sources only, so it fails and keeps the
  // caller's text.
  EXPECT_EQ(cfg.Config_Get_SourceEngname_ByID(40, eng), 0);
  EXPECT_EQ(eng, "keep");
  EXPECT_EQ(cfg.Config_Get_SourceEngname_ByID(3, eng), 1);
  EXPECT_EQ(eng, "C\xC3\x89");

  std::string loop = "Loop", l1 = "L1", c7 = "C7", none = "None";
  EXPECT_EQ(cfg.Config_Get_SrcReentryID_ByName(camera), 3) << "a source comes first";
  EXPECT_EQ(cfg.Config_Get_SrcReentryID_ByName(loop), 40) << "the reentry's source id";
  EXPECT_EQ(cfg.Config_Get_SrcReentryID_ByName(none), 0);
  // Source 7 and reentry 2 both have the English name "C7". The source wins, so the result is 7
  // and not the reentry's source id 50.
  EXPECT_EQ(cfg.Config_Get_SrcReentryId_ByEngName(c7), 7);
  EXPECT_EQ(cfg.Config_Get_SrcReentryId_ByEngName(l1), 40);
  // The text returned is the English name, not the full name, for sources and reentries alike.
  EXPECT_EQ(cfg.Config_Get_SrcReentryName_ById(7), "C7");
  EXPECT_EQ(cfg.Config_Get_SrcReentryName_ById(40), "L1");
  EXPECT_EQ(cfg.Config_Get_SrcReentryName_ById(41), "") << "a destination id is not a source id";
  EXPECT_EQ(cfg.Config_Get_SrcReentryName_ById(99), "");
}

TEST(Destinations, LookupsAndTheirFallbacksToReentries) {
  TestCfg cfg;
  AddRec(cfg.GetDestinationsInfo(), Dst(3, "Monitor", "MON", "M3"));
  // The differing ids 40 and 41 reveal a look-up that takes the source id of a reentry where the
  // destination id is meant.
  AddReentry(cfg, 1, "Loop", "LP", "L1", 40, 41);

  p2_com_destination_data out;
  std::memset(&out, 0x44, sizeof out);
  EXPECT_EQ(cfg.Config_GetDestData_ById(9, &out), 0);
  EXPECT_EQ(out.id, 0);
  // The unary plus makes a plain value of the field, so the macro binds no reference to the member
  // itself.
  EXPECT_EQ(+out.reentryMark, 0u) << "all 90 bytes cleared";
  EXPECT_EQ(cfg.Config_GetDestData_ById(3, &out), 1);
  EXPECT_EQ(out.id, 3);

  std::memset(&out, 0x44, sizeof out);
  std::string monitor = "Monitor", m3 = "M3", loop = "Loop", l1 = "L1", none = "None";
  EXPECT_EQ(cfg.Config_GetDestData_ByName(none, &out), 0);
  EXPECT_EQ(out.id, 0x4444);
  EXPECT_EQ(cfg.Config_GetDestData_ByEngName(m3, &out), 1);
  EXPECT_EQ(out.id, 3);
  EXPECT_EQ(cfg.Config_GetDestID_ByName("Monitor"), 3);
  std::string eng;
  EXPECT_EQ(cfg.Config_Get_DestEngname_ByID(3, eng), 1);
  EXPECT_EQ(eng, "M3");
  EXPECT_EQ(cfg.Config_Get_DestReentryId_ByName(monitor), 3);
  // No destination is called "Loop", so the search goes on to the reentries and returns
  // destination id 41.
  EXPECT_EQ(cfg.Config_Get_DestReentryId_ByName(loop), 41);
  EXPECT_EQ(cfg.Config_Get_DestReentryId_ByEngName(l1), 41);
  EXPECT_EQ(cfg.Config_Get_DestReentryId_ByEngName(none), 0);
  EXPECT_EQ(cfg.Config_Get_DestReentryName_ById(41), "L1");
  // 40 is the reentry's source id, which means nothing on this side, so the text is empty.
  EXPECT_EQ(cfg.Config_Get_DestReentryName_ById(40), "");
  EXPECT_EQ(cfg.Config_Get_DestReentryName_ById(3), "M3");
}
