// The six list kinds: the operations they share (lookups, new ids, setters,
// deletions, name rules) run over every kind from one table, then what each
// kind's validator tests, and the clearing of lists when what they name goes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RouterTestFixture.h"

using cfgtest::Add;
using cfgtest::Ids;
using routertest::ModWatch;
using routertest::Put;

namespace {

// Runs one set of typed tests over six list kinds through static adapters, which give the
// differently named operations of CSCCommonCfg a common set of names, then checks the validators
// and clearing steps with plain tests. ListCfg makes Is_Name_ALL callable from outside the class.
// Records are mostly put straight into the model with Add, which bypasses validation and notices,
// so what ModWatch counts belongs to the operation under test. Posts() returns the notices since
// its previous call, so moving or adding a call changes what later expectations see.
class ListCfg : public TestCfg {
 public:
  using CSCCommonCfg::Is_Name_ALL;
};

// Builds a record by value with just an id and a name. T must have both fields and must tolerate
// having its bytes zeroed.
template <class T>
T Make(uint16_t id, const char* name) {
  T r;
  // Clearing comes before the two assignments, so flags, keys and values a test does not set read
  // as zero instead of being indeterminate. The cast to void* keeps compilers from warning about
  // memset on a class type.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  r.id = id;
  Put(r.name, name);
  return r;
}

// --- one entry per list kind ------------------------------------------------------------------------

#define LIST_KIND(Kind, Rec, Held, MaxGet, MaxSet, GetP, ById, ByName, IdByName, NameById, NewId, Valid, Set, Del, \
                  AllRefused)                                                                                      \
  struct Kind {                                                                                                    \
    using Record = Rec;                                                                                            \
    static constexpr bool kRefusesAll = AllRefused;                                                                \
    static CfgRecordArray<Rec>& Held_(CSCCommonCfg& c) { return c.Held(); }                                        \
    static int Max(CSCCommonCfg& c) { return c.MaxGet(); }                                                         \
    static void SetMax(CSCCommonCfg& c, int n) { c.MaxSet(n); }                                                    \
    static Rec* Get(CSCCommonCfg& c, uint16_t id) { return c.GetP(id); }                                           \
    static int CopyById(CSCCommonCfg& c, uint16_t id, Rec* out) { return c.ById(id, out); }                        \
    static int CopyByName(CSCCommonCfg& c, const std::string& n, Rec* out) { return c.ByName(n, out); }            \
    static uint16_t IdOf(CSCCommonCfg& c, const char* n) { return c.IdByName(n); }                                 \
    static std::string NameOf(CSCCommonCfg& c, uint16_t id) { return c.NameById(id); }                             \
    static int New(CSCCommonCfg& c, uint16_t& id) { return c.NewId(id); }                                          \
    static int IsValid(CSCCommonCfg& c, Rec* r) { return c.Valid(r); }                                             \
    static int Store(CSCCommonCfg& c, Rec* r) { return c.Set(r); }                                                 \
    static int Delete(CSCCommonCfg& c, uint16_t id) { return c.Del(id); }                                          \
  };

// Arguments are matched by position, so their order must follow the macro's parameters. Some swaps
// would still compile: Valid and Set both take a record pointer and return an int. The last
// argument tells the shared setter test whether the kind's validator refuses the names "ALL" and
// "all"; the two key-list kinds accept them.
LIST_KIND(LevelListKind, p2_com_level_list_data, GetLevListsInfo, GetMaxLevelListCount, SetMaxLevelListCount,
          Config_Get_LevelList, Config_Get_LevelListData_ByID, Config_Get_LevelList_ByName,
          Config_Get_LevelListID_ByName, Config_Get_LevelListName_ByID, Config_Get_NewLevelListID,
          Config_IsLevelListValid, Config_Set_LevelListData, Config_Delete_LevelList, true)
LIST_KIND(SrcIncKind, p2_com_source_inc_list_data, GetSrcIncListsInfo, GetMaxSrcIncludeListCount,
          SetMaxSrcIncludeListCount, Config_Get_SrcIncList, Config_Get_SrcIncListData_ByID,
          Config_Get_SrcIncList_ByName, Config_Get_SrcIncListID_ByName, Config_Get_SrcIncListName_ByID,
          Config_Get_NewSrcIncListID, Config_IsSrcIncListValid, Config_Set_SrcIncListData, Config_Delete_SrcIncList,
          true)
LIST_KIND(DestIncKind, p2_com_dest_inc_list_data, GetDestIncListsInfo, GetMaxDestIncludeListCount,
          SetMaxDestIncludeListCount, Config_Get_DestIncList, Config_Get_DestIncListData_ByID,
          Config_Get_DestIncList_ByName, Config_Get_DestIncListID_ByName, Config_Get_DestIncListName_ByID,
          Config_Get_NewDestIncListID, Config_IsDestIncListValid, Config_Set_DestIncListData, Config_Delete_DestIncList,
          true)
LIST_KIND(SvIncKind, p2_salvo_inc_list_data, GetSalvoIncListsInfo, GetMaxSalvoIncludeListCount,
          SetMaxSalvoIncludeListCount, Config_Get_SvIncList, Config_Get_SvIncListData_ByID, Config_Get_SvIncList_ByName,
          Config_Get_SvIncListID_ByName, Config_Get_SvIncListName_ByID, Config_Get_NewSvIncListID,
          Config_IsSvIncListValid, Config_Set_SvIncListData, Config_Delete_SvIncList, true)
LIST_KIND(DataKeyKind, p2_com_data_key_list_data, GetDataKeyListsInfo, GetMaxDatakeyListCount, SetMaxDatakeyListCount,
          Config_Get_DataKeyList, Config_GetDKListData_ByID, Config_Get_DataKeyList_ByName,
          Config_Get_DataKeyListID_ByName, Config_Get_DataKeyListName_ByID, Config_GetNewDataKeyListID,
          Config_IsDataKeyListValid, Config_Set_DataKeyListData, Config_Delete_DataKeyList, false)
LIST_KIND(SalvoKeyKind, p2_salvo_key_list_data, GetSalvoKeyListsInfo, GetMaxSalvoKeyListCount, SetMaxSalvoKeyListCount,
          Config_Get_SalvoKeyList, Config_GetSKListData_ByID, Config_Get_SalvoKeyList_ByName,
          Config_Get_SalvoKeyListID_ByName, Config_Get_SalvoKeyListName_ByID, Config_GetNewSalvoKeyListID,
          Config_IsSalvoKeyListValid, Config_Set_SalvoKeyListData, Config_Delete_SalvoKeyList, false)
#undef LIST_KIND

template <class Kind>
class ListFamily : public ::testing::Test {
 protected:
  using Rec = typename Kind::Record;
  ListCfg cfg;
  // Must stay below cfg: members are built in declaration order and destroyed in reverse, so the
  // watch is attached to a finished model and goes away before it.
  ModWatch watch{cfg};

  // Stores a record directly (no validation, no notice).
  Rec& Hold(uint16_t id, const char* name) { return Add(Kind::Held_(cfg)) = Make<Rec>(id, name); }
};

using ListKinds = ::testing::Types<LevelListKind, SrcIncKind, DestIncKind, SvIncKind, DataKeyKind, SalvoKeyKind>;
// Instantiates the TYPED_TESTs below once for each kind in ListKinds. A new list kind needs a
// LIST_KIND row and an entry in that type list to be covered.
TYPED_TEST_SUITE(ListFamily, ListKinds);

// Id 4 is held twice, so the results show which record wins: a lookup by id stops at the first in
// storage order, while a lookup by name can still reach the second.
TYPED_TEST(ListFamily, LookupsFindTheFirstListByIdOrName) {
  using Kind = TypeParam;
  using Rec = typename TestFixture::Rec;
  // The fixture is a dependent base class here, so its members have to be named through this->.
  auto& cfg = this->cfg;
  this->Hold(4, "Studio A");
  this->Hold(2, "R\xE9gie");  // the code page's e-acute
  this->Hold(4, "Studio A twin");

  // Compares addresses: the lookup hands out the stored record itself, not a copy.
  EXPECT_EQ(Kind::Get(cfg, 4), Kind::Held_(cfg)[0].get());
  EXPECT_EQ(Kind::Get(cfg, 3), nullptr);

  // The odd id 77 is a marker. If it survives the failed copy, the output was left alone.
  Rec out = Make<Rec>(77, "untouched");
  EXPECT_EQ(Kind::CopyById(cfg, 9, &out), 0);
  EXPECT_EQ(+out.id, 77);
  // List 4 exists, so the null output is the only reason for the 0.
  EXPECT_EQ(Kind::CopyById(cfg, 4, nullptr), 0);
  ASSERT_EQ(Kind::CopyById(cfg, 4, &out), 1);
  EXPECT_STREQ(out.name, "Studio A");

  // Wide texts are converted to the code page; narrow ones compared as they are.
  ASSERT_EQ(Kind::CopyByName(cfg, "R\xC3\xA9gie", &out), 1);
  EXPECT_EQ(+out.id, 2);
  EXPECT_EQ(Kind::CopyByName(cfg, "nothing", &out), 0);
  // Still the id from the successful copy before, so a failed lookup by name does not clear the
  // output either.
  EXPECT_EQ(+out.id, 2);
  EXPECT_EQ(Kind::CopyByName(cfg, "Studio A", nullptr), 0);
  EXPECT_EQ(Kind::IdOf(cfg, "R\xE9gie"), 2);
  // The stored name has the single byte E9, while this argument spells the same letter as the
  // UTF-8 pair C3 A9. This lookup does not convert, so it finds nothing and returns 0, which is no
  // valid list id.
  EXPECT_EQ(Kind::IdOf(cfg, "R\xC3\xA9gie"), 0);
  // The twin is found by its own name, yet its id 4 leads back to "Studio A" when looked up by id.
  EXPECT_EQ(Kind::IdOf(cfg, "Studio A twin"), 4);
  EXPECT_EQ(Kind::IdOf(cfg, nullptr), 0);
  // Reading a name converts the other way: the stored E9 comes back as C3 A9.
  EXPECT_EQ(Kind::NameOf(cfg, 2), "R\xC3\xA9gie");
  EXPECT_EQ(Kind::NameOf(cfg, 3), "");

  // A name that fills its 32 bytes reads to the field width.
  Rec full = Make<Rec>(6, "");
  // Leaves no terminating zero in the field, so reading the name or comparing it has to stop at 32
  // bytes instead of searching for a zero.
  std::memset(full.name, 'N', sizeof full.name);
  Add(Kind::Held_(cfg)) = full;
  EXPECT_EQ(Kind::NameOf(cfg, 6), std::string(32, 'N'));
  EXPECT_EQ(Kind::IdOf(cfg, std::string(32, 'N').c_str()), 6);
  EXPECT_EQ(this->watch.Posts(), 0u);
}

// Covers an empty model, a gap between used ids and a limit that leaves no id free.
TYPED_TEST(ListFamily, NewIdIsTheLowestUnusedWithinTheLimit) {
  using Kind = TypeParam;
  auto& cfg = this->cfg;
  uint16_t id = 0;
  EXPECT_EQ(Kind::New(cfg, id), 1);
  EXPECT_EQ(id, 1);
  this->Hold(1, "a");
  this->Hold(2, "b");
  this->Hold(4, "c");
  EXPECT_EQ(Kind::New(cfg, id), 1);
  // With 1, 2 and 4 in use, the gap at 3 is taken before 5.
  EXPECT_EQ(id, 3);
  Kind::SetMax(cfg, 2);
  // Under a limit of 2, ids 1 and 2 are both used, so the call fails. The id holds 3 here just as
  // it did after the success above, so callers must go by the return value.
  EXPECT_EQ(Kind::New(cfg, id), 0);
  EXPECT_EQ(id, 3);  // the limit plus one
  EXPECT_EQ(this->watch.Posts(), 0u);
}

// The order of the blocks matters: the table only validates, so list 5 is the sole record until
// the first successful Store, and the notice counts build on that.
TYPED_TEST(ListFamily, SetterValidatesOverwritesInPlaceOrAppends) {
  using Kind = TypeParam;
  using Rec = typename TestFixture::Rec;
  auto& cfg = this->cfg;
  // Read from the model because the limit belongs to the kind; the "Beyond" and "Last" rows are
  // derived from it.
  const int max = Kind::Max(cfg);

  struct Case {
    uint16_t id;
    const char* name;
    int valid;
  };
  // Gives the table a name to collide with. Id 5 may keep "Taken", while id 1 may not use it.
  this->Hold(5, "Taken");
  // Valid ids run from 1 to max inclusive. Only the exact spellings "ALL" and "all" depend on the
  // kind; "All" is an ordinary name everywhere.
  const Case cases[] = {
      {0, "Zero", 0},
      {static_cast<uint16_t>(max + 1), "Beyond", 0},
      {static_cast<uint16_t>(max), "Last", 1},
      {1, "Taken", 0},  // another list's name
      {5, "Taken", 1},  // its own name
      {1, "", 1},
      {1, "All", 1},
      {1, "ALL", Kind::kRefusesAll ? 0 : 1},
      {1, "all", Kind::kRefusesAll ? 0 : 1},
  };
  for (const Case& c : cases) {
    Rec r = Make<Rec>(c.id, c.name);
    EXPECT_EQ(Kind::IsValid(cfg, &r), c.valid) << c.id << " " << c.name;
  }
  {
    Rec r = Make<Rec>(1, "ALL");
    // "ALL" and its zero fill bytes 0 to 3, so the extra text starts at byte 4, behind the
    // terminator. The name must still count as "ALL".
    std::memcpy(r.name + 4, "garbage", 7);  // text ends at the first zero byte
    EXPECT_EQ(Kind::IsValid(cfg, &r), Kind::kRefusesAll ? 0 : 1);
  }
  EXPECT_EQ(Kind::IsValid(cfg, nullptr), 0);
  EXPECT_EQ(Kind::Store(cfg, nullptr), 0);

  // A refused record changes nothing and posts nothing.
  Rec bad = Make<Rec>(1, "Taken");
  EXPECT_EQ(Kind::Store(cfg, &bad), 0);
  // Only list 5 is left in the model, so the refused record was neither appended nor written over
  // another one.
  EXPECT_EQ(Ids(Kind::Held_(cfg)), std::vector<uint16_t>{5});
  EXPECT_EQ(this->watch.Posts(), 0u);
  EXPECT_EQ(cfg.IsModified(), 0);

  // Empty names may repeat.
  Rec empty1 = Make<Rec>(1, "");
  Rec empty2 = Make<Rec>(2, "");
  EXPECT_EQ(Kind::Store(cfg, &empty1), 1);
  EXPECT_EQ(Kind::Store(cfg, &empty2), 1);
  // New lists go to the end in the order they are stored; the array is not sorted by id.
  EXPECT_EQ(Ids(Kind::Held_(cfg)), (std::vector<uint16_t>{5, 1, 2}));
  EXPECT_EQ(cfg.IsModified(), 1);
  // One notice for each of the two stores.
  EXPECT_EQ(this->watch.Posts(), 2u);

  // Overwriting keeps the stored record where it is.
  Rec* held = Kind::Get(cfg, 5);
  Rec renamed = Make<Rec>(5, "Renamed");
  EXPECT_EQ(Kind::Store(cfg, &renamed), 1);
  // The address is unchanged, so pointers obtained earlier stay usable after an overwrite and show
  // the new contents.
  EXPECT_EQ(Kind::Get(cfg, 5), held);
  EXPECT_STREQ(held->name, "Renamed");
  EXPECT_EQ(Ids(Kind::Held_(cfg)), (std::vector<uint16_t>{5, 1, 2}));
  // Counts from the previous Posts() call, so this is the overwrite alone.
  EXPECT_EQ(this->watch.Posts(), 1u);
}

// Two lists share id 3, with another between them, to show that one call removes one record and
// keeps the order of the rest.
TYPED_TEST(ListFamily, DeletionRemovesTheFirstListWithTheId) {
  using Kind = TypeParam;
  auto& cfg = this->cfg;
  this->Hold(3, "first");
  this->Hold(7, "other");
  this->Hold(3, "second");

  EXPECT_EQ(Kind::Delete(cfg, 9), 1);  // nothing to delete: still 1, nothing marked
  EXPECT_EQ(this->watch.Posts(), 0u);
  EXPECT_EQ(cfg.IsModified(), 0);

  EXPECT_EQ(Kind::Delete(cfg, 3), 1);
  EXPECT_EQ(this->watch.Posts(), 1u);
  EXPECT_EQ(cfg.IsModified(), 1);
  ASSERT_EQ(Ids(Kind::Held_(cfg)), (std::vector<uint16_t>{7, 3}));
  // With the first list 3 gone, the same id now leads to the one that was stored behind it.
  EXPECT_STREQ(Kind::Get(cfg, 3)->name, "second");
}

// --- what each validator tests --------------------------------------------------------------------

// Records the validators look for: levels 1 and 2, source 5 and a reentry with
// source id 9 and destination id 12, destination 6, category 3, salvo group 4.
void AddReferencedRecords(TestCfg& cfg) {
  for (uint16_t id : {1, 2}) Add(cfg.Levels(), id);
  Add(cfg.GetSourcesInfo(), 5);
  Add(cfg.GetDestinationsInfo(), 6);
  auto& reentry = Add(cfg.GetReentriesInfo(), 1);
  // Neither 9 nor 12 has a source or destination record of its own, so a list naming them can only
  // be valid through this reentry.
  reentry.srcId = 9;
  reentry.destId = 12;
  Add(cfg.GetCatsInfo(), 3);
  Add(cfg.GetSvgInfo(), 4);
}

// A flag's index is the id minus one, so flags[1] stands for level 2. The steps reuse one record
// per kind and change a single thing at a time, so each result has one cause.
TEST(ListValidation, IncludeFlagsMustNameExistingRecords) {
  ListCfg cfg;
  AddReferencedRecords(cfg);

  auto level = Make<p2_com_level_list_data>(1, "Levels");
  level.flags[1] = 1;
  EXPECT_EQ(cfg.Config_IsLevelListValid(&level), 1);
  level.flags[2] = 1;  // level 3 does not exist
  EXPECT_EQ(cfg.Config_IsLevelListValid(&level), 0);
  // Only flags[0] and flags[1] are read now. The flag for the missing level 3 is still set, but no
  // longer counts.
  cfg.SetMaxLevelCount(2);  // beyond the level maximum flags are not looked at
  EXPECT_EQ(cfg.Config_IsLevelListValid(&level), 1);

  auto src = Make<p2_com_source_inc_list_data>(1, "Sources");
  src.flags[5 - 1] = 1;
  src.flags[9 - 1] = 1;  // a reentry's source id
  EXPECT_EQ(cfg.Config_IsSrcIncListValid(&src), 1);
  // Id 6 exists in this model, but only as a destination, which the source validator does not
  // accept.
  src.flags[6 - 1] = 1;  // a destination's id, not a source's
  EXPECT_EQ(cfg.Config_IsSrcIncListValid(&src), 0);

  // Destination 12: valid through the reentry, or as a destination of its
  // own, and invalid once neither exists.
  auto dest = Make<p2_com_dest_inc_list_data>(1, "Destinations");
  dest.flags[12 - 1] = 1;
  dest.flags[6 - 1] = 1;
  EXPECT_EQ(cfg.Config_IsDestIncListValid(&dest), 1);
  // Removes the only thing backing destination 12; destination 6 still has its own record.
  cfg.GetReentriesInfo().clear();
  EXPECT_EQ(cfg.Config_IsDestIncListValid(&dest), 0);
  Add(cfg.GetDestinationsInfo(), 12);
  EXPECT_EQ(cfg.Config_IsDestIncListValid(&dest), 1);
  // No destination 4800 exists, and the default limit reaches this flag, so the list is refused
  // until the limit drops to 100.
  dest.flags[4800 - 1] = 1;
  EXPECT_EQ(cfg.Config_IsDestIncListValid(&dest), 0);
  cfg.SetMaxDestCount(100);
  EXPECT_EQ(cfg.Config_IsDestIncListValid(&dest), 1);
  cfg.SetMaxDestCount(60000);  // a limit beyond the flags' room reads no further than the record
  EXPECT_EQ(cfg.Config_IsDestIncListValid(&dest), 0);

  auto salvo = Make<p2_salvo_inc_list_data>(1, "Salvos");
  salvo.value16 = 0xBEEF;  // not tested
  salvo.flags[4 - 1] = 1;
  EXPECT_EQ(cfg.Config_IsSvIncListValid(&salvo), 1);
  // Salvo group 256 does not exist, and its flag is looked at both under the default limit and
  // under the raised one.
  salvo.flags[256 - 1] = 1;
  EXPECT_EQ(cfg.Config_IsSvIncListValid(&salvo), 0);
  cfg.SetMaxSalvoGrpCount(1000);
  EXPECT_EQ(cfg.Config_IsSvIncListValid(&salvo), 0);
  // Once this flag is cleared the list is valid even with the limit at 1000, so the refusal before
  // came from flag 256 and not from anything read behind the flags.
  salvo.flags[256 - 1] = 0;
  EXPECT_EQ(cfg.Config_IsSvIncListValid(&salvo), 1);
}

// The whole text has to match: mixed case, a trailing blank, a shorter or a longer text all give
// 0, and so does a null pointer.
TEST(ListValidation, IsNameAllTakesOnlyTheTwoSpellings) {
  EXPECT_EQ(ListCfg::Is_Name_ALL("ALL"), 1);
  EXPECT_EQ(ListCfg::Is_Name_ALL("all"), 1);
  for (const char* other : {"All", "aLL", "ALL ", "AL", "", "ALLE"}) EXPECT_EQ(ListCfg::Is_Name_ALL(other), 0) << other;
  EXPECT_EQ(ListCfg::Is_Name_ALL(nullptr), 0);
}

// One row sets a single key in an otherwise empty list. The types leave room for hostile-looking
// numbers: panelType is signed for the -1 rows, and keyType is 32 bits wide for 0xFFFFFFFF.
struct DataKeyCase {
  const char* what;
  int32_t panelType;
  size_t key;  // key number, from 1
  uint32_t keyType;
  // Goes to value1, and w to value2. The category rows show that both values can be tested, with 0
  // accepted as no category.
  uint16_t v;
  uint16_t w;
  // Expected from the validator and from the setter alike.
  int valid;
};

// Ranges used: panel 3 sources 1-24; panel 5 sources and soft sources 1-8,
// destinations and soft destinations 9-24; panel 7 categories 1-44 and salvos
// 1-44; panel 9 everything but features on 1-72; panel 29 no salvo keys.
const DataKeyCase kDataKeyCases[] = {
    {"source on the last source key", 3, 24, P2_KEY_SOURCE, 5, 0, 1},
    {"source beyond the source keys", 3, 25, P2_KEY_SOURCE, 5, 0, 0},
    {"source 0", 3, 1, P2_KEY_SOURCE, 0, 0, 1},
    {"reentry source id", 3, 1, P2_KEY_SOURCE, 9, 0, 1},
    {"missing source", 3, 1, P2_KEY_SOURCE, 7, 0, 0},
    {"source above the source maximum", 3, 1, P2_KEY_SOURCE, 4801, 0, 0},
    {"source on a source-less panel", 20, 1, P2_KEY_SOURCE, 0, 0, 0},
    {"destination in range", 5, 9, P2_KEY_DESTINATION, 6, 0, 1},
    {"destination below its range", 5, 8, P2_KEY_DESTINATION, 6, 0, 0},
    {"reentry destination id", 5, 24, P2_KEY_DESTINATION, 12, 0, 1},
    {"missing destination", 5, 10, P2_KEY_DESTINATION, 11, 0, 0},
    {"category in both values", 7, 44, P2_KEY_CATEGORY, 3, 3, 1},
    {"category 0 and 3", 7, 1, P2_KEY_CATEGORY, 0, 3, 1},
    {"missing second category", 7, 1, P2_KEY_CATEGORY, 3, 5, 0},
    {"category beyond its keys", 7, 45, P2_KEY_CATEGORY, 3, 0, 0},
    {"feature: no test", 3, 100, P2_KEY_FEATURE, 999, 999, 1},
    {"soft feature: no test", 3, 100, P2_KEY_SOFT_FEATURE, 999, 0, 1},
    {"soft source in range", 5, 8, P2_KEY_SOFT_SOURCE, 999, 0, 1},
    {"soft source out of range", 5, 9, P2_KEY_SOFT_SOURCE, 0, 0, 0},
    {"soft destination in range", 5, 9, P2_KEY_SOFT_DESTINATION, 999, 0, 1},
    {"soft destination out of range", 5, 8, P2_KEY_SOFT_DESTINATION, 0, 0, 0},
    {"level", 9, 72, P2_KEY_LEVEL, 2, 0, 1},
    {"missing level", 9, 1, P2_KEY_LEVEL, 3, 0, 0},
    {"level above the level maximum", 9, 1, P2_KEY_LEVEL, 18, 0, 0},
    {"level beyond its keys", 9, 73, P2_KEY_LEVEL, 2, 0, 0},
    {"salvo group", 9, 1, P2_KEY_SALVO, 4, 0, 1},
    {"undo salvo", 7, 44, P2_KEY_SALVO, 0xFFFF, 0, 1},
    {"salvo 300 above 256", 7, 1, P2_KEY_SALVO, 300, 0, 0},
    {"missing salvo group", 7, 1, P2_KEY_SALVO, 5, 0, 0},
    {"salvo on a panel without salvo keys", 29, 1, P2_KEY_SALVO, 0, 0, 0},
    {"page within the page limit", 3, 150, P2_KEY_PAGE, 3, 0, 1},
    {"page above the page limit", 3, 1, P2_KEY_PAGE, 4, 0, 0},
    {"take", 3, 192, P2_KEY_TAKE, 9, 9, 1},
    {"clear", 3, 192, P2_KEY_CLEAR, 9, 9, 1},
    {"key type 15", 9, 1, 15, 0, 0, 0},
    {"key type 15 beyond the panel-key maximum", 9, 193, 15, 0, 0, 1},
    {"huge key type", 9, 1, 0xFFFFFFFFu, 0, 0, 0},
    {"panel type 38", 38, 192, P2_KEY_SOURCE, 5, 0, 1},
    {"panel type 39", 39, 1, P2_KEY_NONE, 0, 0, 0},
    {"panel type without a row, no keys", 1, 1, P2_KEY_NONE, 0, 0, 1},
    {"panel type without a row, a source key", 0, 1, P2_KEY_SOURCE, 0, 0, 0},
    {"negative panel type, a level key", -1, 1, P2_KEY_LEVEL, 0, 0, 0},
    {"negative panel type, a feature key", -1, 1, P2_KEY_FEATURE, 0, 0, 1},
};

// Runs the table first, which leaves list 1 named "ALL" in the model; the name check further down
// relies on it.
TEST(ListValidation, DataKeyListKeysFollowTheirPanelType) {
  ListCfg cfg;
  AddReferencedRecords(cfg);
  // With this record present, the row for source 4801 can only fail on the maximum, not on a
  // missing source.
  Add(cfg.GetSourcesInfo(), 4801);  // exists, but above the source maximum

  for (const DataKeyCase& c : kDataKeyCases) {
    // The record has room for 2016 keys, so it is kept on the heap. The name "ALL" is accepted for
    // this kind and does not affect the results.
    auto list = std::make_unique<p2_com_data_key_list_data>(Make<p2_com_data_key_list_data>(1, "ALL"));
    list->panelType = c.panelType;
    // Decides the page rows: page 3 passes and page 4 does not.
    list->pageLimit = 3;
    // The table counts keys from 1 and the array from 0, so key 24 is keyType[23].
    list->keyType[c.key - 1] = c.keyType;
    list->value1[c.key - 1] = c.v;
    list->value2[c.key - 1] = c.w;
    EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), c.valid) << c.what;
    EXPECT_EQ(cfg.Config_Set_DataKeyListData(list.get()), c.valid) << c.what;
  }
  // All rows use id 1, so the first valid one appends the list and later ones overwrite it;
  // refused rows add nothing.
  EXPECT_EQ(cfg.GetDataKeyListsInfo().size(), 1u);

  // Id range and names.
  auto list = std::make_unique<p2_com_data_key_list_data>(Make<p2_com_data_key_list_data>(0, "Other"));
  list->panelType = 9;
  EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), 0);
  list->id = 257;
  EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), 0);
  // The id is in range again, which leaves the name as the only ground for refusal.
  list->id = 2;
  Put(list->name, "ALL");  // taken by list 1
  EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), 0);

  // Only keys below the panel-key maximum count.
  Put(list->name, "Other");
  // Index 49 is key 50, and type 15 is refused on any key that is read. A maximum of 49 stops at
  // key 49, so the same list then passes.
  list->keyType[49] = 15;
  EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), 0);
  cfg.SetMaxPanelKeysCount(49);
  EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), 1);
  cfg.SetMaxPanelKeysCount(5000);  // a limit above the 2016 keys reads no further than the record
  // Key 50 is cleared so that only the bad type in the last key, index 2015, can cause the
  // refusal. That shows the raised limit does reach the end of the record.
  list->keyType[49] = 0;
  list->keyType[2015] = 15;
  EXPECT_EQ(cfg.Config_IsDataKeyListValid(list.get()), 0);
}

// Unlike salvo keys in data-key lists, these are tested by position only: group 77 does not exist
// and still passes on key 44 of panel type 7. Group 0 means an unused key and may stand anywhere,
// yet panel type 39 is refused even with all groups 0.
TEST(ListValidation, SalvoKeyListKeysStayInTheSalvoRange) {
  ListCfg cfg;
  struct Case {
    const char* what;
    int32_t panelType;
    size_t key;
    uint16_t group;
    int valid;
  } const cases[] = {
      {"last salvo key, group not existing", 7, 44, 77, 1},
      {"beyond the salvo keys", 7, 45, 1, 0},
      {"group 0 anywhere", 7, 192, 0, 1},
      {"panel without salvo keys", 29, 1, 1, 0},
      {"panel type 39", 39, 1, 0, 0},
      {"panel type without a row", 1, 1, 1, 0},
      {"undo value", 9, 72, 0xFFFF, 1},
  };
  for (const Case& c : cases) {
    auto list = Make<p2_salvo_key_list_data>(1, "all");
    list.panelType = c.panelType;
    list.salvoGroupId[c.key - 1] = c.group;
    EXPECT_EQ(cfg.Config_IsSalvoKeyListValid(&list), c.valid) << c.what;
  }
  auto list = Make<p2_salvo_key_list_data>(1, "Keys");
  list.panelType = 7;
  // Index 100 is key 101, beyond the 44 salvo keys of panel type 7. A maximum of 100 leaves it
  // unread, which makes the list valid.
  list.salvoGroupId[100] = 3;
  EXPECT_EQ(cfg.Config_IsSalvoKeyListValid(&list), 0);
  cfg.SetMaxPanelKeysCount(100);
  EXPECT_EQ(cfg.Config_IsSalvoKeyListValid(&list), 1);
  cfg.SetMaxPanelKeysCount(5000);
  list.salvoGroupId[100] = 0;
  // Index 191 is key 192. The refusal shows that the keys are read that far once the maximum is
  // raised.
  list.salvoGroupId[191] = 3;
  EXPECT_EQ(cfg.Config_IsSalvoKeyListValid(&list), 0);
}

TEST(FeatureKeyLists, AreLookedUpOnly) {
  ListCfg cfg;
  // The assignment returns the stored record, so a refers to the one in the model. Records are
  // held by pointer, so the second Add does not move it.
  auto& a = Add(cfg.GetFeatKeyListsInfo()) = Make<p2_feature_key_list_data>(3, "Features");
  // A field apart from id and name, to show that the lookup by name copies the record's other
  // contents too.
  a.final32 = 0xABCD;
  Add(cfg.GetFeatKeyListsInfo()) = Make<p2_feature_key_list_data>(4, "Features");
  EXPECT_EQ(cfg.Config_Get_FeatKeyList(3), &a);
  EXPECT_EQ(cfg.Config_Get_FeatKeyList(5), nullptr);
  auto out = Make<p2_feature_key_list_data>(0, "");
  ASSERT_EQ(cfg.Config_Get_FeatKeyList_ByName("Features", &out), 1);
  // Both lists are called "Features"; the first one stored wins.
  EXPECT_EQ(+out.id, 3);
  EXPECT_EQ(+out.final32, 0xABCDu);
  EXPECT_EQ(cfg.Config_Get_FeatKeyList_ByName("None", &out), 0);
  EXPECT_EQ(cfg.Config_Get_FeatKeyList_ByName("Features", nullptr), 0);
}

// --- lists when what they name is deleted ---------------------------------------------------------

TEST(ListClearing, DeletedSourceEmptiesAndDropsDataKeyLists) {
  ListCfg cfg;
  ModWatch watch(cfg);
  for (uint16_t id : {5, 6}) Add(cfg.GetSourcesInfo(), id);
  Add(cfg.GetCatsInfo(), 3);
  Add(cfg.GetCatsInfo(), 9);

  // Its single key names source 5, so clearing that key leaves the list empty and it is deleted.
  auto& only = Add(cfg.GetDataKeyListsInfo()) = Make<p2_com_data_key_list_data>(1, "only source 5");
  only.keyType[0] = P2_KEY_SOURCE;
  only.value1[0] = 5;
  auto& kept = Add(cfg.GetDataKeyListsInfo()) = Make<p2_com_data_key_list_data>(2, "source 6 too");
  kept.keyType[0] = P2_KEY_SOURCE;
  kept.value1[0] = 5;
  kept.keyType[1] = P2_KEY_SOURCE;
  kept.value1[1] = 6;
  kept.keyType[2] = P2_KEY_CATEGORY;
  kept.value1[2] = 3;
  kept.value2[2] = 9;

  ASSERT_EQ(cfg.Config_Delete_Source(5), 1);
  EXPECT_EQ(Ids(cfg.GetDataKeyListsInfo()), std::vector<uint16_t>{2});
  // Fetched again by id, so the checks look at what the model holds after the deletion.
  const auto* list = cfg.Config_Get_DataKeyList(2);
  // The key loses both its type and its value, and the keys behind it do not move up: source 6 is
  // still at index 1.
  EXPECT_EQ(+list->keyType[0], 0u);
  EXPECT_EQ(+list->value1[0], 0);
  EXPECT_EQ(+list->value1[1], 6);

  // A category's deletion clears it from a category key, which keeps its other one.
  ASSERT_EQ(cfg.Config_Delete_Category_ByID(3), 1);
  EXPECT_EQ(+list->keyType[2], static_cast<uint32_t>(P2_KEY_CATEGORY));
  EXPECT_EQ(+list->value1[2], 0);
  // The key stays a category key because its second value still names category 9; only the value
  // that matched 3 became 0.
  EXPECT_EQ(+list->value2[2], 9);
  EXPECT_GT(watch.Posts(), 0u);
}

TEST(ListClearing, SalvoIncludeListsAreMarkedOncePerListSetOrNot) {
  ListCfg cfg;
  ModWatch watch(cfg);
  for (uint16_t id = 1; id <= 3; ++id) {
    auto& list = Add(cfg.GetSalvoIncListsInfo()) = Make<p2_salvo_inc_list_data>(id, "");
    // Only list 2 has the flag set, but three notices are expected below: this step marks the
    // model for each list it visits.
    list.flags[7 - 1] = id == 2;
  }
  EXPECT_EQ(cfg.Config_Clear_SalvoIncludeList_BySvgID(7), 1);
  EXPECT_EQ(watch.Posts(), 3u);
  for (auto& list : cfg.GetSalvoIncListsInfo()) EXPECT_EQ(+list->flags[7 - 1], 0);

  // Source include flags: once per flag actually cleared.
  for (uint16_t id = 1; id <= 3; ++id) {
    auto& list = Add(cfg.GetSrcIncListsInfo()) = Make<p2_com_source_inc_list_data>(id, "");
    // Lists 1 and 3 have the flag and list 2 does not. This step posts only where it clears
    // something, hence two notices.
    list.flags[7 - 1] = id != 2;
  }
  EXPECT_EQ(cfg.Config_Clear_Source_IncList_SourceFlags(7), 1);
  EXPECT_EQ(watch.Posts(), 2u);
}

}  // namespace
