// The board status refresh of a system controller: the board fetch steps
// queued for the small-scale classes, and the sub-information request sent
// at once by an online controller.
#include <gtest/gtest.h>

#include <deque>

#include "SystemControllerTestSupport.h"

using namespace sctest;

TEST(VkSystemController, RefreshBoardStatusQueuesTheBoardStepsOfTheSmallClasses) {
  const std::deque<uint32_t> boardSteps = {3, 4, 5, 6, 7, 8, 9};
  const struct {
    uint32_t entityClass;
    bool online;
    std::deque<uint32_t> queued;
    bool sent;
  } cases[] = {
      {9, true, boardSteps, true},    {13, true, boardSteps, true}, {4, true, {}, true},
      {13, false, boardSteps, false}, {4, false, {}, false},
  };
  for (const auto& c : cases) {
    UnitPair u(c.entityClass);
    u.primary.controller->SetActive(c.online);
    u.primary.controller->RefreshBoardStatus();
    EXPECT_EQ(u.primary.controller->GetRequestQueue(), c.queued) << c.entityClass << " " << c.online;
    if (!c.sent) {
      EXPECT_TRUE(u.Sent().empty()) << c.entityClass;
      EXPECT_EQ(u.primary.controller->GetFetchState(), 0);
      continue;
    }
    ASSERT_EQ(u.Sent(), (std::vector<uint32_t>{SCMsg::RequestSubInfo})) << c.entityClass;
    // Sub-entity 1 (16-bit) and 1 (32-bit), big-endian.
    EXPECT_EQ(u.primary.protocol->sent[0].second, (PeerBytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x01}));
    EXPECT_EQ(u.primary.controller->GetFetchState(), 1);
  }
}
