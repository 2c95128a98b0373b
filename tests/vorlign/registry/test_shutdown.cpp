// The program's orderly shut-down of the device model against a framed
// audio system, a frame-controller pair and a system-controller pair on
// 127.0.0.1: every connection closes, and the pair workers end, before the
// completion pool ends; the devices the registry still lists at the end of
// the process have nothing left open.
#include <gtest/gtest.h>

#include "../uiinterfaces/FakeUIInterface.h"
#include "ScriptedInstallation.h"
#include "vorlign/registry/VkDBHarnwell.h"

using VkCommunication::CVkIOCP;

TEST(DeviceModelShutDown, EveryConnectionClosesBeforeTheCompletionPoolEnds) {
  vktest::Panes panes;
  vktest::PoolWatch watch;
  // As in the program: the registry exists before the first connection.
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  registry->Release();
  registry->StopPingThread();  // no pass takes a device offline meanwhile
  CVkIOCP* pool = CVkIOCP::GetInstance();
  {
    vktest::ScriptedInstallation site;
    // The audio system's pair worker scans it and stays for later checks.
    site.audio.zarnPair->QueuePairCheck(nullptr);
    ASSERT_TRUE(panes.WaitForDevice(vkmsg::UM_NEW_DEVICE_FOUND, site.audio.zarnPair));
    ASSERT_TRUE(site.ConnectAll());
    for (const auto& device : site.TopLevel()) registry->AppendDevice(device);
    EXPECT_EQ(pool->RegisteredCount(), site.Peers().size());
    EXPECT_GT(watch.Running(), 0);

    registry->ShutDownConnections();
    EXPECT_TRUE(site.AllClosed());
    EXPECT_EQ(watch.Running(), 0);
    EXPECT_EQ(watch.RegisteredAtEnd(), 0u);
    EXPECT_EQ(pool->RegisteredCount(), 0u);
    EXPECT_FALSE(pool->IsInitialised());
    for (const auto& controller : site.Controllers()) EXPECT_EQ(controller->IsConnectionValid(), 0);
    // The devices stay listed until the registry lets them go.
    EXPECT_EQ(registry->GetDeviceList().size(), site.TopLevel().size());
  }
  // Left listed on purpose: the process's end destroys them with nothing open.
}
