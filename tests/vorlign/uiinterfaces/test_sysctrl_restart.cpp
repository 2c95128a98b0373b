// A system controller that restarts while the ping thread reports it
// offline: each connection runs the start-up once, and an offline the window
// thread handles after the reconnection starts no second one on the new
// connection.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "../devices/ScTransferTestSupport.h"
#include "LogText.h"
#include "SysCtrlUiTestSupport.h"
#include "TestSupport.h"
#include "UiThreadExecutor.h"
#include "vkshared/messages.h"

namespace {

using sctui::ScUiEnv;
using vktest::ScriptedP2Peer;

// The pair as the restarted controller announces it again.
std::shared_ptr<CVkHASystemcontroller> Announcement() {
  auto pair = std::make_shared<CVkHASystemcontroller>();
  pair->SetEntityClass(4);
  auto member = std::make_shared<CVkSystemController>();
  member->SetEntityRecord(sctest::ScRecord(4, "SC-1", sctest::kPrimary | sctest::kActive));
  member->SetIPAddress("10.0.0.21");
  member->SetDiscovered(true);
  pair->AddChildDevice(member);
  return pair;
}

void WaitIdle(CVkP2HADevice& pair) {
  vktest::Eventually([&] { return pair.WaitPairWorkerIdle(std::chrono::seconds(1)); });
}

TEST(SysCtrlRestart, ALateOfflineStartsNoSecondStartUpOnALiveConnection) {
  ScUiEnv env;
  vktest::UiThreadExecutor window;
  ScriptedP2Peer device(sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}})));
  sctx::NetworkPair n(device, 4, "SC-1", "10.0.0.21");
  auto startUps = [&] { return device.Count(SCMsg::RequestNetParams); };
  n.pair->QueuePairCheck(nullptr);
  ASSERT_TRUE(env.mainFrame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
  WaitIdle(*n.pair);
  ASSERT_EQ(device.Accepted(), 1);
  ASSERT_EQ(startUps(), 1u);
  const size_t subInfos = device.Count(SCMsg::RequestSubInfo);

  // The controller restarts: its connection goes, and the ping thread finds
  // the pair silent and takes it offline. The window thread has not yet got
  // to the disconnect notice.
  ASSERT_TRUE(device.CloseClient());
  vktest::Eventually([&] { return n.member->IsConnectionValid() == 0; });
  EXPECT_EQ(n.pair->CheckActive(), 0);
  env.Pairs().DoPingFail(n.pair);
  EXPECT_EQ(vktest::LogOccurrences("Device 10.0.0.21 is offline."), 1u);
  EXPECT_FALSE(n.member->IsActive());

  // Back again, it announces itself: a new connection with its own start-up.
  n.pair->QueuePairCheck(Announcement());
  ASSERT_TRUE(env.mainFrame.WaitFor(vkmsg::UM_DEVICE_RECONNECT));
  WaitIdle(*n.pair);
  EXPECT_EQ(device.Accepted(), 2);
  EXPECT_EQ(startUps(), 2u);
  EXPECT_EQ(device.Count(SCMsg::RequestSubInfo), 2 * subInfos);
  ASSERT_TRUE(n.member->IsActive());

  // Only now the window thread handles the disconnect notice, as the device
  // view pane does: the pair, and with it the member, inactive and
  // undiscovered, while the new connection stays open.
  ASSERT_EQ(env.mainFrame.Count(vkmsg::UM_DEVICE_DISCONNECT), 1u);
  for (const auto& posted : env.mainFrame.Posted_())
    if (posted.msg == vkmsg::UM_DEVICE_DISCONNECT) {
      ASSERT_EQ(posted.device, n.pair);
      posted.device->SetActive(false);
      posted.device->SetDiscovered(false);
    }
  ASSERT_FALSE(n.member->IsActive());
  ASSERT_NE(n.member->IsConnectionValid(), 0);

  // The next announcement (the answer to the ping thread's discovery) finds
  // the member inactive on its open connection: it comes back without a
  // second start-up there, and the window hears that it is online.
  n.pair->QueuePairCheck(Announcement());
  ASSERT_TRUE(env.mainFrame.WaitUntil([&] { return env.mainFrame.Count(vkmsg::UM_DEVICE_RECONNECT) == 2; }));
  WaitIdle(*n.pair);
  EXPECT_EQ(device.Accepted(), 2);
  EXPECT_EQ(startUps(), 2u) << "one start-up per connection";
  EXPECT_EQ(device.Count(SCMsg::RequestSubInfo), 2 * subInfos);
  EXPECT_TRUE(n.member->IsActive());
  EXPECT_TRUE(n.pair->IsActive());
  EXPECT_NE(n.member->IsConnectionValid(), 0);
  EXPECT_EQ(n.pair->CheckActive(), 1);
}

}  // namespace
