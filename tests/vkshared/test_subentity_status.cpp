// The sub-entity status readers: entries at their places, and counts that
// claim more entries than the record holds.
#include <gtest/gtest.h>

#include <cstring>

#include "vkshared/SubEntityStatus.h"

namespace test_subentity_status {

using p2subentity::List;

// A record written from its table: rail count at 2, rails from 84 in 8-byte
// entries, power supplies (count 3) from 4 in 5-byte entries, fans (count
// 148) from 149 in 6-byte entries, temperature at 221.
p2_present_subentity_status_data TwoRails() {
  p2_present_subentity_status_data r{};
  r.bytes[2] = 2;
  const uint8_t rails[] = {0x40, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00,   // rail bit 30, good
                           0x08, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};  // rail bit 27, high
  std::memcpy(r.bytes + 84, rails, sizeof rails);
  r.bytes[221] = 0x00;
  r.bytes[222] = 0x2D;  // 45 degrees
  return r;
}

}  // namespace test_subentity_status

using namespace test_subentity_status;

TEST(SubEntityStatus, ReadsEntriesAtTheirPlaces) {
  auto r = TwoRails();
  ASSERT_EQ(p2subentity::EntryCount(r, List::Rails), 2u);
  p2subentity::RailEntry e;
  ASSERT_TRUE(p2subentity::GetRail(r, 0, &e));
  EXPECT_EQ(e.rails, 0x40000000u);
  EXPECT_EQ(e.state, 0x80000000u);
  ASSERT_TRUE(p2subentity::GetRail(r, 1, &e));
  EXPECT_EQ(e.rails, 0x08000000u);
  EXPECT_EQ(e.state, 0x40000000u);
  EXPECT_FALSE(p2subentity::GetRail(r, 2, &e));
  EXPECT_EQ(p2subentity::Temperature(r), 45);
  r.bytes[3] = 1;
  r.bytes[148] = 1;
  EXPECT_EQ(p2subentity::Entry(r, List::PowerSupplies, 0), r.bytes + 4);
  EXPECT_EQ(p2subentity::Entry(r, List::Fans, 0), r.bytes + 149);
}

TEST(SubEntityStatus, CountsOf255StopAtTheRecordsEnd) {
  // (259 - 84) / 8 = 21 rails, (259 - 4) / 5 = 51 supplies, (259 - 149) / 6 = 18 fans.
  const struct {
    List list;
    size_t countAt;
    size_t fit;
    size_t stride;
  } cases[] = {{List::Rails, 2, 21, 8}, {List::PowerSupplies, 3, 51, 5}, {List::Fans, 148, 18, 6}};
  for (const auto& c : cases) {
    p2_present_subentity_status_data r{};
    r.bytes[c.countAt] = 255;
    EXPECT_EQ(p2subentity::EntryCount(r, c.list), c.fit);
    for (size_t i = 0; i < 255; ++i) {
      const uint8_t* e = p2subentity::Entry(r, c.list, i);
      if (i < c.fit) {
        ASSERT_NE(e, nullptr);
        EXPECT_LE(e + c.stride, r.bytes + sizeof r.bytes);
      } else {
        EXPECT_EQ(e, nullptr);
      }
    }
  }
  p2_present_subentity_status_data r{};
  r.bytes[2] = 255;
  p2subentity::RailEntry e;
  size_t read = 0;
  while (p2subentity::GetRail(r, read, &e)) ++read;
  EXPECT_EQ(read, 21u);
}
