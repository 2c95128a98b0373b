// Reentries of the router database: a source and a destination at once,
// sharing both name spaces and id spaces; validation, lookups, the setter and
// the deletion with its cascade.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RouterTestFixture.h"
#include "platform/Ansi.h"

using cfgtest::Add;
using routertest::Put;
using routertest::RouterTest;

namespace {

// The record starts as zeros, so whatever is not set below stays 0. The numbers are the ids plus
// 1000, srcId 10 giving srcNumber 1010, so a check that was handed an id instead of a number shows
// up.
p2_com_reentry_data MakeReentry(uint16_t id, const char* name, const char* nick, const char* eng, uint16_t srcId,
                                uint16_t destId) {
  p2_com_reentry_data r;
  std::memset(&r, 0, sizeof r);
  r.id = id;
  Put(r.name, name);
  Put(r.nickName, nick);
  Put(r.engName, eng);
  r.srcId = srcId;
  r.srcNumber = static_cast<uint16_t>(srcId + 1000);
  r.destId = destId;
  r.destNumber = static_cast<uint16_t>(destId + 1000);
  return r;
}

class Reentries : public RouterTest {
 protected:
  // The records go straight into the lists, past the setters, so the model still counts as
  // unmodified. Nicknames and English names are filled in throughout, because an empty one left
  // here would clash with an empty one under test.
  void SetUp() override {
    RouterTest::SetUp();
    auto& s = Source(1, "Cam 1");
    Put(s.nickName, "CAM1");
    Put(s.engName, "C1");
    auto& d = Dest(1, "Mon 1");
    Put(d.nickName, "MON1");
    Put(d.engName, "M1");
    auto& both = Source(2, "Shared");
    Put(both.nickName, "SHS");
    Put(both.engName, "SH");
    auto& both2 = Dest(2, "Shared");
    Put(both2.nickName, "SHD");
    Put(both2.engName, "SH");
    Add(cfg.GetReentriesInfo()) = MakeReentry(5, "Loop", "LP", "L", 100, 200);
  }
  // Shares no name or id with the fixture's records, so it is valid as it stands and a refusal
  // comes from what the test changes.
  static p2_com_reentry_data Candidate() { return MakeReentry(6, "Loop 2", "LP2", "L2", 101, 201); }
};

}  // namespace

// Each row makes one change to a valid record, so the result belongs to that change alone. The
// limits are tried from both sides: reentry id 256 passes and 257 fails, source id 4800 passes and
// 4801 fails.
TEST_F(Reentries, ValidatorTable) {
  struct Case {
    const char* what;
    void (*change)(p2_com_reentry_data&);
    int expected;
  };
  // The last row swaps in the stored reentry 5 unchanged. Its names and ids are in use, but by
  // itself, so it has to pass; otherwise a stored reentry could never be edited.
  const Case cases[] = {
      {"valid", [](p2_com_reentry_data&) {}, 1},
      {"name of a source only", [](p2_com_reentry_data& r) { Put(r.name, "Cam 1"); }, 0},
      {"name of a destination only", [](p2_com_reentry_data& r) { Put(r.name, "Mon 1"); }, 0},
      {"name of a source and of a destination", [](p2_com_reentry_data& r) { Put(r.name, "Shared"); }, 0},
      {"name of another reentry", [](p2_com_reentry_data& r) { Put(r.name, "Loop"); }, 0},
      {"nickname of a source only", [](p2_com_reentry_data& r) { Put(r.nickName, "CAM1"); }, 0},
      {"English name of a destination only", [](p2_com_reentry_data& r) { Put(r.engName, "M1"); }, 0},
      {"nickname of another reentry", [](p2_com_reentry_data& r) { Put(r.nickName, "LP"); }, 0},
      {"English name of both sides", [](p2_com_reentry_data& r) { Put(r.engName, "SH"); }, 0},
      {"English name of another reentry", [](p2_com_reentry_data& r) { Put(r.engName, "L"); }, 0},
      {"empty English name, no other empty one", [](p2_com_reentry_data& r) { Put(r.engName, ""); }, 1},
      {"full-width name", [](p2_com_reentry_data& r) { Put(r.name, "abcdefghijklmnopqrstuvwxyz012345"); }, 1},
      {"id 0", [](p2_com_reentry_data& r) { r.id = 0; }, 0},
      {"id above the maximum", [](p2_com_reentry_data& r) { r.id = 257; }, 0},
      {"id at the maximum", [](p2_com_reentry_data& r) { r.id = 256; }, 1},
      {"source id of a source", [](p2_com_reentry_data& r) { r.srcId = 1; }, 0},
      {"source id of another reentry", [](p2_com_reentry_data& r) { r.srcId = 100; }, 0},
      {"source id 0", [](p2_com_reentry_data& r) { r.srcId = 0; }, 0},
      {"source id above the maximum", [](p2_com_reentry_data& r) { r.srcId = 4801; }, 0},
      {"source id at the maximum", [](p2_com_reentry_data& r) { r.srcId = 4800; }, 1},
      {"destination id of a destination", [](p2_com_reentry_data& r) { r.destId = 1; }, 0},
      {"destination id of another reentry", [](p2_com_reentry_data& r) { r.destId = 200; }, 0},
      {"destination id 0", [](p2_com_reentry_data& r) { r.destId = 0; }, 0},
      {"destination id above the maximum", [](p2_com_reentry_data& r) { r.destId = 4801; }, 0},
      {"an edit of the stored reentry", [](p2_com_reentry_data& r) { r = MakeReentry(5, "Loop", "LP", "L", 100, 200); },
       1},
  };
  for (const Case& c : cases) {
    p2_com_reentry_data r = Candidate();
    c.change(r);
    EXPECT_EQ(cfg.Config_IsReentryValid(&r), c.expected) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsReentryValid(nullptr), 0);
}

// The same record is checked four times: it passes while no other nickname is empty, then fails as
// an empty one turns up among the sources, the destinations and the reentries in turn. Each added
// record is removed before the next step, so a refusal has one cause.
TEST_F(Reentries, AnEmptyNameConflictsWithAnyOtherEmptyName) {
  p2_com_reentry_data r = Candidate();
  Put(r.nickName, "");
  EXPECT_EQ(cfg.Config_IsReentryValid(&r), 1);
  Source(3, "Cam 3");  // an empty nickname on the source side
  EXPECT_EQ(cfg.Config_IsReentryValid(&r), 0);
  cfg.GetSourcesInfo().pop_back();
  Dest(3, "Mon 3");  // on the destination side
  EXPECT_EQ(cfg.Config_IsReentryValid(&r), 0);
  cfg.GetDestinationsInfo().pop_back();
  Put(cfg.Config_Get_Reentry(5)->nickName, "");  // another reentry's empty nickname
  EXPECT_EQ(cfg.Config_IsReentryValid(&r), 0);
}

// Sources, destinations and reentries number their records each on their
// own: only the reentry itself is skipped, whatever ids coincide.
TEST_F(Reentries, OnlyTheReentryItselfIsSkippedInTheNameChecks) {
  struct Case {
    uint16_t reentryId, sourceId, destId;
    bool sourceHasTheName, destHasTheName;
    int expected;
  };
  // In the first row reentry 6 meets a source that is also numbered 6 and has its name; a check
  // that skipped id 6 among the sources too would wrongly accept it. The last row has three equal
  // ids and no shared name, and shows that equal ids alone are no conflict.
  const Case cases[] = {
      {6, 6, 7, true, false, 0}, {6, 7, 6, false, true, 0},  {6, 6, 6, true, true, 0},   {6, 8, 9, true, false, 0},
      {6, 8, 9, false, true, 0}, {6, 8, 9, false, false, 1}, {6, 6, 6, false, false, 1},
  };
  for (const Case& c : cases) {
    // The three texts of a side match the reentry's or differ from them together, so one expected
    // value serves the whole-record check and the three single-field checks.
    auto& source = Source(c.sourceId, c.sourceHasTheName ? "Twin" : "Cam X");
    Put(source.nickName, c.sourceHasTheName ? "TWIN" : "CAMX");
    Put(source.engName, c.sourceHasTheName ? "TW" : "CX");
    auto& dest = Dest(c.destId, c.destHasTheName ? "Twin" : "Mon X");
    Put(dest.nickName, c.destHasTheName ? "TWIN" : "MONX");
    Put(dest.engName, c.destHasTheName ? "TW" : "MX");
    const std::string what = std::to_string(c.reentryId) + "/" + std::to_string(c.sourceId) + "/" +
                             std::to_string(c.destId) + (c.sourceHasTheName ? " source" : "") +
                             (c.destHasTheName ? " destination" : "");
    p2_com_reentry_data r = MakeReentry(c.reentryId, "Twin", "TWIN", "TW", 101, 201);
    EXPECT_EQ(cfg.Config_IsReentryValid(&r), c.expected) << what;
    EXPECT_EQ(cfg.Config_IsValidReentryName("Twin", c.reentryId), c.expected) << what;
    EXPECT_EQ(cfg.Config_IsValidReentryNickName("TWIN", c.reentryId), c.expected) << what;
    EXPECT_EQ(cfg.Config_IsValidReentryEngName("TW", c.reentryId), c.expected) << what;
    // The source's and the destination's own checks skip no reentry either.
    Add(cfg.GetReentriesInfo()) = r;
    // The stored reentry blocks the name even where it has the same id as the source. In the rows
    // where neither side has the name, the reentry is its sole holder, so the 0 comes from it.
    EXPECT_EQ(cfg.Config_IsValidSourceName("Twin", c.sourceId), 0) << what;
    EXPECT_EQ(cfg.Config_IsValidDestEngName("TW", c.destId), 0) << what;
    cfg.GetReentriesInfo().pop_back();
    cfg.GetSourcesInfo().pop_back();
    cfg.GetDestinationsInfo().pop_back();
  }
  // The reentry's own record is skipped; with id 0 none is.
  EXPECT_EQ(cfg.Config_IsValidReentryName("Loop", 5), 1);
  EXPECT_EQ(cfg.Config_IsValidReentryName("Loop", 0), 0);
  EXPECT_EQ(cfg.Config_IsValidReentryName("Loop", 6), 0);
  EXPECT_EQ(cfg.Config_IsValidReentryNickName(std::string(9, 'x'), 6), 0);
  // The single-field check refuses an empty text outright, while the whole-record check accepts an
  // empty English name that no other record has. The two cannot stand in for each other.
  EXPECT_EQ(cfg.Config_IsValidReentryEngName("", 6), 0);
}

// The two groups of methods answer in opposite senses: Config_IsExisting gives 1 when a stored
// reentry holds the id, Config_IsValid gives 1 when the id may be used. In both, the second
// argument is the reentry to leave out of the search.
TEST_F(Reentries, IdSpaceChecks) {
  struct Case {
    const char* what;
    int (CSCCommonCfg::*check)(uint16_t, uint16_t);
    uint16_t a, b;
    int expected;
  };
  // Id 100 belongs to reentry 5: leaving out 5 finds no holder, leaving out 6 or, with 0, nobody
  // still finds one. The validity checks also look at the sources or destinations and at the id
  // range.
  const Case cases[] = {
      {"source id used by reentry 5", &CSCCommonCfg::Config_IsExisting_ReentrySrc, 100, 0, 1},
      {"... but reentry 5 excepted", &CSCCommonCfg::Config_IsExisting_ReentrySrc, 100, 5, 0},
      {"... another excepted", &CSCCommonCfg::Config_IsExisting_ReentrySrc, 100, 6, 1},
      {"unused source id", &CSCCommonCfg::Config_IsExisting_ReentrySrc, 101, 0, 0},
      {"destination id used", &CSCCommonCfg::Config_IsExisting_ReentryDest, 200, 0, 1},
      {"destination id of reentry 5, excepted", &CSCCommonCfg::Config_IsExisting_ReentryDest, 200, 5, 0},
      {"source id is a source's", &CSCCommonCfg::Config_IsValid_ReentrySrcID, 1, 6, 0},
      {"source id of reentry 5 for reentry 5", &CSCCommonCfg::Config_IsValid_ReentrySrcID, 100, 5, 1},
      {"source id of reentry 5 for reentry 6", &CSCCommonCfg::Config_IsValid_ReentrySrcID, 100, 6, 0},
      {"source id 0", &CSCCommonCfg::Config_IsValid_ReentrySrcID, 0, 6, 0},
      {"free source id", &CSCCommonCfg::Config_IsValid_ReentrySrcID, 4800, 6, 1},
      {"destination id is a destination's", &CSCCommonCfg::Config_IsValid_ReentryDestID, 1, 6, 0},
      {"destination id of reentry 5 for reentry 5", &CSCCommonCfg::Config_IsValid_ReentryDestID, 200, 5, 1},
      {"free destination id above the maximum", &CSCCommonCfg::Config_IsValid_ReentryDestID, 4801, 6, 0},
  };
  for (const Case& c : cases) EXPECT_EQ((cfg.*c.check)(c.a, c.b), c.expected) << c.what;
}

namespace {

// A variant whose reentry number checks refuse one number and record calls.
class NumberCheckingCfg : public TestCfg {
 public:
  int Config_IsValidRentrySourceNumber(int number, uint16_t id, std::string&) override {
    calls.push_back({'S', number, id});
    return number != refused;
  }
  int Config_IsValidRentryDestNumber(int number, uint16_t id, std::string&) override {
    calls.push_back({'D', number, id});
    return number != refused;
  }
  struct Call {
    char side;
    int number;
    uint16_t id;
  };
  std::vector<Call> calls;
  // The numbers checked come from unsigned 16-bit fields, so -1 matches none of them and nothing
  // is refused until a test sets this.
  int refused = -1;
};

}  // namespace

TEST(ReentryNumbers, TheNumberChecksGoThroughTheVirtualTable) {
  NumberCheckingCfg cfg;
  std::string message;
  // The qualified name bypasses virtual dispatch and runs the base method, so this call is not
  // logged. The count of two further down relies on that.
  EXPECT_EQ(static_cast<TestCfg&>(cfg).TestCfg::Config_IsValidRentrySourceNumber(0, 1, message), 1)
      << "the base accepts every number";
  p2_com_reentry_data r = MakeReentry(3, "R", "R", "R", 10, 20);
  EXPECT_EQ(cfg.Config_IsReentryValid(&r), 1);
  // One validation makes two calls, source side first. MakeReentry turned the ids 10 and 20 into
  // the numbers 1010 and 1020, and both calls carry the reentry's id 3.
  ASSERT_EQ(cfg.calls.size(), 2u);
  EXPECT_EQ(cfg.calls[0].side, 'S');
  EXPECT_EQ(cfg.calls[0].number, 1010);
  EXPECT_EQ(cfg.calls[0].id, 3);
  EXPECT_EQ(cfg.calls[1].side, 'D');
  EXPECT_EQ(cfg.calls[1].number, 1020);

  cfg.refused = 1020;
  EXPECT_EQ(cfg.Config_IsReentryValid(&r), 0);
  cfg.refused = 1010;
  // The log still holds the four calls of the two validations above; without clearing it the count
  // of one below would not hold.
  cfg.calls.clear();
  EXPECT_EQ(cfg.Config_Set_ReentryData(&r), 0);
  EXPECT_EQ(cfg.calls.size(), 1u) << "the destination number is not checked after a refusal";
  EXPECT_TRUE(cfg.GetReentriesInfo().empty());
}

TEST_F(Reentries, LookupsAndNewId) {
  p2_com_reentry_data out;
  // This pattern reads as 0xABAB in a 16-bit field, so a failed lookup that wrote to its output
  // would be noticed.
  std::memset(&out, 0xAB, sizeof out);
  EXPECT_EQ(cfg.Config_GetReentryData_ByID(6, &out), 0);
  EXPECT_EQ(out.id, 0xABAB);
  // The ids are swapped on purpose: 200 is the destination id and 100 the source id, and neither
  // lookup may find the other kind. The text "l" misses the stored "L", so case counts.
  EXPECT_EQ(cfg.Config_GetReentryData_BySrcID(200, &out), 0);
  EXPECT_EQ(cfg.Config_GetReentryData_ByDestID(100, &out), 0);
  EXPECT_EQ(cfg.Config_GetReentryData_ByEngName("l", &out), 0);
  EXPECT_EQ(out.id, 0xABAB);

  EXPECT_EQ(cfg.Config_GetReentryData_ByID(5, &out), 1);
  EXPECT_EQ(out.srcId, 100);
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetReentryData_BySrcID(100, &out), 1);
  EXPECT_EQ(out.id, 5);
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetReentryData_ByDestID(200, &out), 1);
  EXPECT_EQ(out.id, 5);
  std::memset(&out, 0, sizeof out);
  EXPECT_EQ(cfg.Config_GetReentryData_ByEngName("L", &out), 1);
  EXPECT_EQ(out.id, 5);

  // The text is converted to the code page before it is compared.
  auto& r = Add(cfg.GetReentriesInfo(), 1);
  platform::ansi::FillField(r.engName, sizeof r.engName, "R\xC3\xBC", false);  // "Rü"
  // The two UTF-8 bytes C3 BC have become the single byte FC in the record, so comparing the
  // caller's text with it unconverted would find nothing.
  EXPECT_EQ(static_cast<unsigned char>(r.engName[1]), 0xFC);
  EXPECT_EQ(cfg.Config_GetReentryData_ByEngName("R\xC3\xBC", &out), 1);
  EXPECT_EQ(out.id, 1);

  uint16_t id = 0;
  // Ids 1 and 5 are taken, so the lowest free one is 2. Once the maximum drops to 1 the call fails
  // and leaves the 2 in id untouched.
  EXPECT_EQ(cfg.Config_Get_NewReentryID(id), 1);
  EXPECT_EQ(id, 2);
  cfg.SetMaxReentryCount(1);
  EXPECT_EQ(cfg.Config_Get_NewReentryID(id), 0);
  EXPECT_EQ(id, 2);
}

TEST_F(Reentries, SetStoresInPlaceAndMarksModified) {
  Notices();
  p2_com_reentry_data bad = Candidate();
  // Source 1 already has this id, so the record is refused. A refused or null record must neither
  // send a notice nor mark the model modified.
  bad.srcId = 1;
  EXPECT_EQ(cfg.Config_Set_ReentryData(&bad), 0);
  EXPECT_EQ(cfg.Config_Set_ReentryData(nullptr), 0);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.IsModified(), 0);

  p2_com_reentry_data r = Candidate();
  EXPECT_EQ(cfg.Config_Set_ReentryData(&r), 1);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_EQ(cfg.IsModified(), 1);
  p2_com_reentry_data* held = cfg.Config_Get_Reentry(6);
  ASSERT_NE(held, nullptr);
  // Source id 101 is by now held by the stored reentry 6, and the second set passes because a
  // reentry is skipped in the search for its own ids. It writes into the existing record, so a
  // pointer fetched earlier stays good and shows destination 300.
  r.destId = 300;
  EXPECT_EQ(cfg.Config_Set_ReentryData(&r), 1);
  EXPECT_EQ(cfg.Config_Get_Reentry(6), held);
  EXPECT_EQ(held->destId, 300);
  EXPECT_EQ(cfg.GetReentriesInfo().size(), 2u);
}

// Reentry 5 occupies source id 100 and destination id 200, so its deletion has to clean up after
// both. References to these two ids are set up next to neighbours that must survive, which tests
// the sparing as well as the clearing.
TEST_F(Reentries, DeletionClearsReferencesToItsSourceAndDestinationIds) {
  const uint16_t S = 100, D = 200;
  Level(1);
  Level(2);
  // Salvo entries: S alone (deleted), S with another source (kept), of D (deleted).
  auto entry = [&](uint16_t id, uint16_t destId, uint16_t l1, uint16_t l2) {
    auto& e = Add(cfg.GetSalvoEntriesInfo(), id);
    e.salvoGroupId = 1;
    e.destId = destId;
    e.source[0] = l1;
    e.source[1] = l2;
  };
  // An entry survives as long as a slot still names a source: entry 2 loses 100 from its first
  // slot but keeps source 1 in the second, while entry 1 is left with nothing.
  entry(1, 1, S, 0);
  entry(2, 1, S, 1);
  entry(3, D, 1, 0);
  entry(4, 2, 1, 1);
  // Include lists.
  auto& srcInc = Add(cfg.GetSrcIncListsInfo(), 1);
  // Flags are counted from 0 and ids from 1, so id 100 sits at index 99 and flags[0] belongs to id
  // 1, which must stay set.
  srcInc.flags[S - 1] = 1;
  srcInc.flags[0] = 1;
  auto& destInc = Add(cfg.GetDestIncListsInfo(), 1);
  destInc.flags[D - 1] = 1;
  destInc.flags[0] = 1;
  // A data-key list with a source key S, a destination key D and a level key.
  auto& keys = Add(cfg.GetDataKeyListsInfo(), 1);
  keys.keyType[0] = P2_KEY_SOURCE;
  keys.value1[0] = S;
  keys.keyType[1] = P2_KEY_DESTINATION;
  keys.value1[1] = D;
  keys.keyType[2] = P2_KEY_LEVEL;
  keys.value1[2] = 1;
  // Panels naming D as default destination, destination 1 and destination 2.
  auto& p1 = Add(cfg.GetPanelsInfo(), 1);
  p1.defaultDest = D;
  p1.level1 = 1;
  p1.dest1 = D;
  p1.level2 = 2;
  p1.dest2 = D;
  auto& p2 = Add(cfg.GetPanelsInfo(), 2);
  p2.defaultDest = 1;
  p2.dest1 = 1;
  p2.dest2 = 2;
  // Records no validator lets name a reentry, as a file or a controller may
  // hold them, and soft keys, which may; each goes or loses the id.
  Add(cfg.GetBlocksInfo()) = {1, S, 1};
  Add(cfg.GetBlocksInfo()) = {2, 1, D};
  Add(cfg.GetBlocksInfo()) = {3, 1, 1};
  auto& sync = Add(cfg.GetSyncRefsInfo());
  sync.destId = D;
  auto& soft = Add(cfg.GetSoftSourcesInfo(), 1);
  soft.source[0] = S;
  auto& softKept = Add(cfg.GetSoftSourcesInfo(), 2);
  softKept.source[0] = S;
  softKept.source[1] = 1;
  Add(cfg.GetSoftDestsInfo()) = {1, 1, 0, D};
  Add(cfg.GetSoftDestsInfo()) = {2, 1, 1, 1};
  Add(cfg.GetTielineSrcsInfo()) = {1, S, 2, 1, 3};
  // Its key pictures, made under its source and destination ids.
  for (p2_button_image image : {cfgtest::Picture(P2_KEY_SOURCE, S, 0, 1), cfgtest::Picture(P2_KEY_DESTINATION, D, 0, 2),
                                cfgtest::Picture(P2_KEY_SOURCE, 1, 0, 3)})
    cfg.UpdateImage(image);
  // Drops the notices caused by the setup, so that the refused deletion below can be held to
  // exactly zero.
  Notices();

  EXPECT_EQ(cfg.Config_Delete_Reentry(9), 0);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.Config_Delete_Reentry(5), 1);
  EXPECT_GE(Notices(), 1u);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_EQ(cfg.Config_Get_Reentry(5), nullptr);

  const auto& entries = cfg.GetSalvoEntriesInfo();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0]->id, 2);
  EXPECT_EQ(entries[0]->source[0], 0);
  EXPECT_EQ(entries[0]->source[1], 1);
  EXPECT_EQ(entries[1]->id, 4);

  EXPECT_EQ(srcInc.flags[S - 1], 0);
  EXPECT_EQ(srcInc.flags[0], 1);
  EXPECT_EQ(destInc.flags[D - 1], 0);
  EXPECT_EQ(destInc.flags[0], 1);

  ASSERT_EQ(cfg.GetDataKeyListsInfo().size(), 1u);
  // A cleared key leaves an empty slot. The level key stays in slot 2 and does not move up, and
  // the list itself is kept.
  EXPECT_EQ(keys.keyType[0], 0u);
  EXPECT_EQ(keys.value1[0], 0);
  EXPECT_EQ(keys.keyType[1], 0u);
  EXPECT_EQ(keys.value1[1], 0);
  EXPECT_EQ(keys.keyType[2], static_cast<uint32_t>(P2_KEY_LEVEL));

  EXPECT_EQ(p1.defaultDest, 0);
  EXPECT_EQ(p1.dest1, 0);
  EXPECT_EQ(p1.dest2, 0);
  EXPECT_EQ(p1.level1, 1) << "the levels stay";
  EXPECT_EQ(p1.level2, 2);
  EXPECT_EQ(p2.defaultDest, 1);
  EXPECT_EQ(p2.dest1, 1);
  EXPECT_EQ(p2.dest2, 2);

  EXPECT_EQ(cfgtest::Ids(cfg.GetBlocksInfo()), std::vector<uint16_t>{3});
  EXPECT_TRUE(cfg.GetSyncRefsInfo().empty());
  EXPECT_EQ(cfgtest::Ids(cfg.GetSoftSourcesInfo()), std::vector<uint16_t>{2}) << "one left naming nothing goes";
  EXPECT_EQ(softKept.source[0], 0);
  EXPECT_EQ(softKept.source[1], 1);
  EXPECT_EQ(cfgtest::Ids(cfg.GetSoftDestsInfo()), std::vector<uint16_t>{2});
  EXPECT_TRUE(cfg.GetTielineSrcsInfo().empty());
  ASSERT_EQ(cfg.GetImageList().size(), 1u);
  EXPECT_EQ(cfg.GetImageList().begin()->first.value1, 1);
}

// The cascade finds nothing to change here, so the modified mark and the notice have to come from
// removing the reentry itself.
TEST_F(Reentries, DeletionMarksModifiedEvenWhenNothingRefersToIt) {
  Notices();
  EXPECT_EQ(cfg.Config_Delete_Reentry(5), 1);
  EXPECT_EQ(cfg.IsModified(), 1);
  EXPECT_GE(Notices(), 1u);
  EXPECT_TRUE(cfg.GetReentriesInfo().empty());
}
