// Blocking entries of the router database: validation, new ids, the pair
// lookup and the deletions that remove every entry naming an id.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RouterTestFixture.h"

using cfgtest::Add;
using routertest::RouterTest;

namespace {

// Gives each reference rule an id that breaks it: 50 and 60 are known only through reentries,
// while source 3 and destination 8 have records of their own and are used by a reentry too.
class Blocking : public RouterTest {
 protected:
  void SetUp() override {
    // The base binds the notify window, without which Notices() would stay at zero.
    RouterTest::SetUp();
    Source(1, "s1");
    Source(3, "s3");
    Dest(7, "d7");
    Dest(8, "d8");
    Reentry(1, 3, 60);  // source 3 is also a reentry's source id
    Reentry(2, 50, 8);  // destination 8 is also a reentry's destination id
  }
};

}  // namespace

TEST_F(Blocking, ValidatorTable) {
  struct Case {
    const char* what;
    p2_blocking_data rec;
    int expected;
  };
  // Records read id, source, destination. Each rejected row departs from the valid {1, 1, 7} in
  // one value only, so a failure points at a single rule.
  const Case cases[] = {
      {"valid", {1, 1, 7}, 1},
      {"id at the maximum", {4800, 1, 7}, 1},
      {"id 0", {0, 1, 7}, 0},
      {"id above the maximum", {4801, 1, 7}, 0},
      {"no such source", {1, 2, 7}, 0},
      {"a reentry's source id only", {1, 50, 7}, 0},
      {"source that a reentry also uses", {1, 3, 7}, 0},
      {"no such destination", {1, 1, 9}, 0},
      {"a reentry's destination id only", {1, 1, 60}, 0},
      {"destination that a reentry also uses", {1, 1, 8}, 0},
  };
  for (const Case& c : cases) {
    // The validator takes a pointer to non-const, and the table is const.
    p2_blocking_data b = c.rec;
    EXPECT_EQ(cfg.Config_IsBlockingValid(&b), c.expected) << c.what;
  }
  EXPECT_EQ(cfg.Config_IsBlockingValid(nullptr), 0);

  // The same pair may appear in several entries.
  Add(cfg.GetBlocksInfo()) = {1, 1, 7};
  p2_blocking_data again = {2, 1, 7};
  EXPECT_EQ(cfg.Config_IsBlockingValid(&again), 1);
}

TEST_F(Blocking, SetLookupsAndPlainDeletion) {
  Notices();
  // Source 2 does not exist, so the set is refused, and a refused set must not post a modified
  // notice.
  p2_blocking_data bad = {1, 2, 7};
  EXPECT_EQ(cfg.Config_Set_BlockingData(&bad), 0);
  EXPECT_EQ(Notices(), 0u);

  p2_blocking_data b = {1, 1, 7};
  EXPECT_EQ(cfg.Config_Set_BlockingData(&b), 1);
  EXPECT_EQ(Notices(), 1u);
  p2_blocking_data* held = cfg.Config_Get_Blocking(1);
  ASSERT_NE(held, nullptr);
  // Sets the same id again with equal values. The pointer held from before must still be the
  // stored record, which shows that a set on a known id reuses the record instead of replacing it
  // or adding a second.
  b.destId = 7;
  b.srcId = 1;
  EXPECT_EQ(cfg.Config_Set_BlockingData(&b), 1);
  EXPECT_EQ(cfg.Config_Get_Blocking(1), held);
  EXPECT_EQ(cfg.GetBlocksInfo().size(), 1u);

  // The nines show that a failed lookup leaves the caller's record untouched.
  p2_blocking_data out = {9, 9, 9};
  EXPECT_EQ(cfg.Config_Get_BlockingData_ByID(2, &out), 0);
  EXPECT_EQ(out.id, 9);
  EXPECT_EQ(cfg.Config_Get_BlockingData_ByID(1, &out), 1);
  EXPECT_EQ(out.destId, 7);
  // Drops the notice count of the second set, so that the deletions below start from zero.
  Notices();

  // Deleting an id that is not there still returns 1; only the lack of a notice tells it from a
  // real deletion.
  EXPECT_EQ(cfg.Config_Delete_BlockingData(2), 1);
  EXPECT_EQ(Notices(), 0u);
  EXPECT_EQ(cfg.Config_Delete_BlockingData(1), 1);
  EXPECT_EQ(Notices(), 1u);
  EXPECT_TRUE(cfg.GetBlocksInfo().empty());
}

// With 1 and 3 taken the answer is 2, so gaps are filled before the ids grow.
TEST_F(Blocking, NewIdIsTheLowestFreeOneWithinTheMaximum) {
  auto& blocks = cfg.GetBlocksInfo();
  uint16_t id = 0;
  EXPECT_EQ(cfg.Config_Get_New_BlockingID(id), 1);
  EXPECT_EQ(id, 1);
  Add(blocks) = {1, 1, 7};
  Add(blocks) = {3, 1, 7};
  EXPECT_EQ(cfg.Config_Get_New_BlockingID(id), 1);
  EXPECT_EQ(id, 2);

  blocks.clear();
  // Takes all 4800 ids, highest first, so the search cannot lean on the list being in id order.
  for (uint16_t i = 4800; i >= 1; --i) Add(blocks) = {i, 1, 7};
  EXPECT_EQ(cfg.Config_Get_New_BlockingID(id), 0);
  // The id is written even on failure, here one past the maximum, so callers must go by the return
  // value.
  EXPECT_EQ(id, 4801);
}

TEST_F(Blocking, PairLookup) {
  auto& blocks = cfg.GetBlocksInfo();
  // An entry with source 0 does exist, so the 0 returned for it below means that the search was
  // refused, not that nothing matched.
  Add(blocks) = {4, 0, 7};
  Add(blocks) = {5, 1, 7};
  // Holds the same pair as entry 5; the lookup returns the first of the two.
  Add(blocks) = {6, 1, 7};
  EXPECT_EQ(cfg.Config_Get_BlockingId(7, 1), 5) << "destination first, then source";
  EXPECT_EQ(cfg.Config_Get_BlockingId(1, 7), 0);
  EXPECT_EQ(cfg.Config_Get_BlockingId(7, 0), 0) << "no search for source 0";
  EXPECT_EQ(cfg.Config_Get_BlockingId(0, 1), 0);
}

TEST_F(Blocking, DeletionsByReferenceRemoveEveryEntryNamingTheId) {
  auto& blocks = cfg.GetBlocksInfo();
  Add(blocks) = {1, 1, 7};
  Add(blocks) = {2, 3, 7};
  Add(blocks) = {3, 1, 8};
  Add(blocks) = {4, 1, 7};  // the same pair again
  Notices();

  // Entries 1, 3 and 4 name source 1 and go; entry 2 names source 3 and stays.
  EXPECT_EQ(cfg.Config_Delete_Blocking_Source(1), 1);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->id, 2);
  EXPECT_EQ(Notices(), 3u) << "once per removed entry";

  // Both new entries name destination 8 with different sources, so the deletion has to match on
  // the destination alone.
  Add(blocks) = {5, 3, 8};
  Add(blocks) = {6, 1, 8};
  Notices();
  EXPECT_EQ(cfg.Config_Delete_Blocking_Destination(8), 1);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->id, 2);
  EXPECT_EQ(Notices(), 2u);

  // Nothing names the id: nothing changes, nothing is marked.
  EXPECT_EQ(cfg.Config_Delete_Blocking_Source(1), 1);
  EXPECT_EQ(cfg.Config_Delete_Blocking_Destination(9), 1);
  EXPECT_EQ(blocks.size(), 1u);
  EXPECT_EQ(Notices(), 0u);
}

// A source blocked for two destinations, and a destination that blocks two
// sources (a pair twice as well): deleting either leaves no entry naming it,
// and the next record given its id is blocked nowhere.
TEST_F(Blocking, DeletingADestinationOrSourceRemovesEveryEntryNamingIt) {
  struct Case {
    const char* what;
    bool deleteSource;
    uint16_t id;
    std::vector<p2_blocking_data> entries;
    std::vector<uint16_t> left;  // the ids of the entries left
  };
  // In both rows entries 1, 3 and 4 name the deleted id, with 1 and 4 holding the same pair, and
  // entry 2 is the one left.
  const Case cases[] = {
      {"source 1", true, 1, {{1, 1, 7}, {2, 3, 8}, {3, 1, 8}, {4, 1, 7}}, {2}},
      {"destination 7", false, 7, {{1, 1, 7}, {2, 3, 8}, {3, 3, 7}, {4, 1, 7}}, {2}},
  };
  for (const Case& c : cases) {
    auto& blocks = cfg.GetBlocksInfo();
    // The cases share one model, so entries left by the case before must go first.
    blocks.clear();
    for (const p2_blocking_data& e : c.entries) Add(blocks) = e;
    if (c.deleteSource) {
      ASSERT_EQ(cfg.Config_Delete_Source(c.id), 1) << c.what;
      // Puts a new record under the freed id: an entry left behind would now block a source that
      // it was never made for.
      Source(c.id, "new");
      EXPECT_EQ(cfg.Config_Get_BlockingId(7, c.id), 0) << c.what;
      EXPECT_EQ(cfg.Config_Get_BlockingId(8, c.id), 0) << c.what;
    } else {
      ASSERT_EQ(cfg.Config_Delete_Destination(c.id), 1) << c.what;
      Dest(c.id, "new");
      // Sources 1 and 3 are the ones the entries paired with this destination.
      EXPECT_EQ(cfg.Config_Get_BlockingId(c.id, 1), 0) << c.what;
      EXPECT_EQ(cfg.Config_Get_BlockingId(c.id, 3), 0) << c.what;
    }
    EXPECT_EQ(cfgtest::Ids(blocks), c.left) << c.what;
  }
}
