// Status and collection messages a system controller receives reach its
// pair's configuration model and land in the pair's maps.
#include <gtest/gtest.h>

#include "SystemControllerTestSupport.h"

using namespace sctest;

namespace {

// Builds a 74-byte status record: the destination number sits big-endian in bytes 0 and 1, the
// status word in bytes 2 to 5, and the rest stays zero.
PeerBytes DestStatus(uint16_t dest, uint32_t status) {
  PeerBytes p(74, 0);
  platform::PutBE16(p.data(), dest);
  platform::PutBE32(p.data() + 2, status);
  return p;
}

ComDstStatus StatusOf(UnitPair& u, uint16_t dest) {
  ComDstStatus s{};
  EXPECT_EQ(u.pair->GetDestStatusMap().GetData(dest, &s), 0) << dest;
  return s;
}

}  // namespace

TEST(SystemControllerModel, StatusMessagesReachTheModelAndHeldUpdatesFollowTheSnapshot) {
  UnitPair u;
  u.pair->CreateConfiguration(2);
  ASSERT_NE(u.pair->GetConfiguration(), nullptr);

  // No full status has arrived yet, so the update is parked in the pending list and the map stays
  // empty.
  u.Deliver(SCMsg::PresentDestStat, DestStatus(3, 0x20000000));
  EXPECT_EQ(u.pair->GetDestStatusMap().GetCount(), 0) << "held until the first full status";
  EXPECT_EQ(u.primary.controller->PendingDestStatus().Size(), 1u);

  // The prefix 0, 2 matches the two records that follow, so the message is 2 + 2 * 74 = 150 bytes
  // long.
  PeerBytes all{0, 2};
  for (uint16_t d : {3, 4}) {
    PeerBytes e = DestStatus(d, 0);
    all.insert(all.end(), e.begin(), e.end());
  }
  u.Deliver(SCMsg::PresentAllDestStat, all);
  EXPECT_EQ(u.primary.controller->GetInitialStatusFlag(), 1);
  EXPECT_EQ(u.primary.controller->PendingDestStatus().Size(), 0u);
  EXPECT_EQ(uint32_t{StatusOf(u, 3).locked}, 1u) << "the held update overrides the snapshot";
  EXPECT_EQ(uint32_t{StatusOf(u, 4).locked}, 0u);

  u.Deliver(SCMsg::PresentDestStat, DestStatus(4, 0x40000000));
  EXPECT_EQ(uint32_t{StatusOf(u, 4).locked}, 1u) << "after the snapshot updates go straight to the table";
}

TEST(SystemControllerModel, CollectionsFillTheMapsAndOverlongCountsAreRefused) {
  UnitPair u;
  u.pair->CreateConfiguration(2);
  // A six-byte header with the entry count in bytes 2 and 3, followed by one 86-byte entry: number
  // at offset 0, name at offset 4.
  PeerBytes coll{0, 0, 0, 1, 0, 0};
  PeerBytes entry(86, 0);
  platform::PutBE16(entry.data(), 21);
  std::memcpy(entry.data() + 4, "Cam 21", 6);
  coll.insert(coll.end(), entry.begin(), entry.end());
  u.Deliver(SCMsg::PresentSrcColl, coll);
  p2_com_source_data src{};
  ASSERT_EQ(u.pair->GetSourceMap().GetData(21, &src), 0);
  EXPECT_EQ(std::string(src.name, 6), "Cam 21");

  platform::PutBE16(coll.data() + 2, 0xFFFF);  // 65,535 entries announced, one sent
  // Offset 6 is the number of the first entry. Changing 21 to 22 makes a partial import visible,
  // since 21 is already in the map.
  platform::PutBE16(coll.data() + 6, 22);
  // Forget what the accepted message caused to be sent, so that the count below covers the refused
  // one alone.
  u.primary.protocol->sent.clear();
  u.Deliver(SCMsg::PresentSrcColl, coll);
  EXPECT_NE(u.pair->GetSourceMap().GetData(22, &src), 0);
  const auto sent = u.Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), SCMsg::RequestSrcColl), 0) << "no next page of a refused message";
}
