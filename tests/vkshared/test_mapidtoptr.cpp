/*
 * Exercises two maps keyed by 16-bit ids, one holding copies of records and one holding flags. A
 * walk starts with GetFirst and passes the id just received to GetNext until -1 comes back. The
 * record map reports 0 for success and fills the buffer, while the flag map returns the id itself.
 * One test walks the record map while a second thread changes it, and uses the repeated fill byte
 * to detect mixed copies.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "vkshared/MapIdToPtr.h"

namespace {

// A record whose body is one repeated byte: a torn copy shows as mixed bytes.
struct Rec {
  uint16_t id;
  uint8_t fill[254];
};

Rec Make(uint16_t id, uint8_t fill) {
  Rec r{};
  r.id = id;
  std::memset(r.fill, fill, sizeof r.fill);
  return r;
}

bool Whole(const Rec& r) {
  for (uint8_t b : r.fill)
    if (b != r.fill[0]) return false;
  return true;
}

}  // namespace

TEST(MapIdToPtr, IdZeroAndNullRecordAreIgnored) {
  CMapIdToPtr<Rec> map;
  Rec r = Make(0, 1);
  map.SetData(0, &r);
  map.SetData(4, nullptr);
  EXPECT_EQ(map.GetCount(), 0);
  Rec out = Make(9, 9);
  EXPECT_EQ(map.GetData(0, &out), -1);
  EXPECT_EQ(out.id, 9) << "buffer untouched";
  EXPECT_EQ(map.GetFirst(&out), -1);
}

TEST(MapIdToPtr, StoringAnIdTwiceKeepsTheSecondCopy) {
  CMapIdToPtr<Rec> map;
  Rec a = Make(5, 1), b = Make(5, 2);
  map.SetData(5, &a);
  map.SetData(5, &b);
  b.fill[0] = 77;  // the map holds its own copy
  Rec out{};
  ASSERT_EQ(map.GetData(5, &out), 0);
  EXPECT_EQ(out.fill[0], 2);
  EXPECT_EQ(map.GetCount(), 1);
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_EQ(map.GetData(5, &out), -1);
}

TEST(MapIdToPtr, WalkVisitsIdsInAscendingOrder) {
  CMapIdToPtr<Rec> map;
  // The ids go in unsorted, so the ascending result comes from the map and not from the insertion
  // order.
  for (uint16_t id : {9, 3, 7}) {
    Rec r = Make(id, static_cast<uint8_t>(id));
    map.SetData(id, &r);
  }
  std::vector<uint16_t> seen;
  Rec r{};
  // The id in the filled record is the cursor for the next step, so the loop body must leave it
  // unchanged.
  for (int rc = map.GetFirst(&r); rc == 0; rc = map.GetNext(r.id, &r)) seen.push_back(r.id);
  EXPECT_EQ(seen, (std::vector<uint16_t>{3, 7, 9}));
  EXPECT_EQ(map.GetNext(9, &r), -1) << "last id";
  EXPECT_EQ(map.GetNext(5, &r), -1) << "absent id, even with larger ids stored";
  EXPECT_EQ(map.GetNext(0, &r), -1);
}

// A reader walks while a writer inserts and replaces: no crash, every record
// copied whole, ids strictly ascending within one walk.
TEST(MapIdToPtr, WalkWhileAnotherThreadInsertsSeesWholeRecords) {
  CMapIdToPtr<Rec> map;
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    for (int round = 0; round < 200; ++round) {
      for (uint16_t id = 1; id <= 64; ++id) {
        Rec r = Make(id, static_cast<uint8_t>(round));
        map.SetData(id, &r);
      }
      // Empties the map after rounds 49, 99, 149 and 199. A walk whose current id has just been
      // removed ends early, which the checks allow.
      if (round % 50 == 49) map.RemoveAll();
    }
    stop = true;
  });
  int walks = 0;
  bool allWhole = true, ascending = true;
  // Guarantees at least one walk even if the writer finishes before the reader starts.
  while (!stop.load() || walks == 0) {
    Rec r{};
    int last = 0;
    for (int rc = map.GetFirst(&r); rc == 0; rc = map.GetNext(r.id, &r)) {
      allWhole = allWhole && Whole(r);
      // last starts at 0, below the smallest id, and the strict comparison also catches an id
      // returned twice.
      ascending = ascending && r.id > last;
      last = r.id;
    }
    ++walks;
  }
  // The writer uses locals by reference, and destroying a thread that is still joinable would
  // terminate the program, so it is joined first.
  writer.join();
  EXPECT_TRUE(allWhole);
  EXPECT_TRUE(ascending);
}

TEST(MapIdToBool, FlagsAndWalk) {
  CMapIdToBool map;
  bool flag = true;
  EXPECT_FALSE(map.GetFlag(3, flag));
  EXPECT_TRUE(flag) << "out value untouched for an absent id";
  EXPECT_EQ(map.GetFirst(flag), -1);

  map.SetFlag(7, false);
  map.SetFlag(3, true);
  map.SetFlag(7, true);
  ASSERT_TRUE(map.GetFlag(7, flag));
  EXPECT_TRUE(flag);

  std::vector<int> ids;
  // The id comes back as an int so that -1 lies outside the 16-bit range. The cast is therefore
  // lossless inside the loop.
  for (int id = map.GetFirst(flag); id != -1; id = map.GetNext(static_cast<uint16_t>(id), flag)) ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<int>{3, 7}));
  EXPECT_EQ(map.GetNext(5, flag), -1);
}
