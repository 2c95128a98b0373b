// The start-up function installs every hook at once; a hook left out keeps
// the program's own non-UI implementation or the headless default, and
// removing them restores the defaults.
#include <gtest/gtest.h>

#include "../devices/FakeDeviceServices.h"
#include "ScriptedUiServices.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/devices/ControllerNetworkReader.h"
#include "vorlign/devices/VkSystemController.h"
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"
#include "vorlign/uiinterfaces/ProgramHooks.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

namespace {

// Counts what is posted and drops the function without running it. That sets it apart from the
// headless executor, which runs the function at once.
struct QueueingExecutor : IUiExecutor {
  int posted = 0;
  void Post(std::function<void()>) override { ++posted; }
};

// Changes nothing in the headless answers; the test needs only an object of its own whose address
// it can recognise.
struct NoDeviceUi : HeadlessDeviceUiCalls {};

}  // namespace

// Installed hooks are used by address, not copied, as the comparisons show. The local objects must
// therefore stay alive until RemoveProgramHooks has run.
TEST(ProgramHooks, InstallsEveryHookAndRemovesThemAgain) {
  vktest::ScriptedUiServices ui;
  QueueingExecutor executor;
  HeadlessMainFrameOperations mainFrame;
  vktest::FakeDeviceServices devices;
  VkDiscovery::HeadlessDiscoveryAlarms alarms;
  NoDeviceUi deviceUi;
  ProgramHooks hooks;
  hooks.ui = &ui;
  hooks.uiExecutor = &executor;
  hooks.mainFrame = &mainFrame;
  hooks.devices = &devices;
  hooks.discoveryAlarms = &alarms;
  hooks.deviceUi = &deviceUi;
  hooks.announceSink = false;
  InstallProgramHooks(hooks);
  EXPECT_EQ(&UiServices(), &ui);
  EXPECT_EQ(&MainFrameOperations(), &mainFrame);
  EXPECT_EQ(&DeviceServices(), &devices);
  EXPECT_EQ(&VkDiscovery::DiscoveryAlarms(), &alarms);
  EXPECT_EQ(&DeviceUiCalls(), &deviceUi);
  UiExecutor().Post([] {});
  EXPECT_EQ(executor.posted, 1);

  RemoveProgramHooks();
  EXPECT_NE(&UiServices(), &ui);
  EXPECT_NE(&MainFrameOperations(), &mainFrame);
  EXPECT_NE(&DeviceServices(), &devices);
  EXPECT_NE(&VkDiscovery::DiscoveryAlarms(), &alarms);
  EXPECT_EQ(dynamic_cast<HeadlessDeviceUiCalls*>(&DeviceUiCalls()), &DeviceUiCalls()) << "headless again";
  bool ran = false;
  // Capturing ran by reference and reading it on the next line works only because the headless
  // executor calls the function before Post returns.
  UiExecutor().Post([&] { ran = true; });
  EXPECT_TRUE(ran) << "headless: at once on the caller";
  // Still 1, so the second post did not reach the removed executor.
  EXPECT_EQ(executor.posted, 1);
}

TEST(ProgramHooks, LeftOutHooksGetTheProgramsOwnCalls) {
  ProgramHooks hooks;
  hooks.announceSink = false;
  InstallProgramHooks(hooks);
  // The two omissions end differently: the device UI calls get the program's real implementation,
  // while the UI services fall back to the headless one.
  EXPECT_NE(dynamic_cast<CUiInterfaceCalls*>(&DeviceUiCalls()), nullptr);
  EXPECT_NE(dynamic_cast<HeadlessUiServices*>(&UiServices()), nullptr);
  RemoveProgramHooks();
}

TEST(ProgramHooks, ControllerNetworkComesFromTheDevice) {
  // The reader takes its values from the fields of the device object, so the test needs no
  // connection.
  CVkSystemController device;
  device.SetIPAddress("192.168.4.10");
  device.SetSubNet("255.255.255.0");
  device.SetGateway("192.168.4.1");
  CControllerNetworkReader reader;
  CSystemCtrlConfig_V3::ControllerNetwork net;
  ASSERT_TRUE(reader.ReadControllerNetwork(&device, net));
  EXPECT_EQ(net.address, "192.168.4.10");
  EXPECT_EQ(net.subnetMask, "255.255.255.0");
  EXPECT_EQ(net.gateway, "192.168.4.1");
  // Failure is reported by the return value, both for a null device and for a controller whose
  // address was never set. Callers have to check it before using net.
  EXPECT_FALSE(reader.ReadControllerNetwork(nullptr, net));
  CVkSystemController unknown;
  EXPECT_FALSE(reader.ReadControllerNetwork(&unknown, net)) << "no address yet";
}

TEST(ProgramHooks, StartUpRegistersTheWenDiscoveries) {
  ProgramHooks hooks;
  hooks.announceSink = false;
  InstallProgramHooks(hooks);
  // The manager builds its objects from the factories registered so far.
  VkDiscovery::CVkDiscoveryManager manager(VkDiscovery::CVkDiscoveryManager::RegisteredFactories());
  // For the two Wen discoveries the concrete class is checked, since a non-null pointer alone
  // would not show which factory built the object. For the P2 discovery it is enough that one
  // exists.
  EXPECT_NE(dynamic_cast<VkDiscovery::CVkDiscoveryWenPEthernet*>(manager.GetWenPEthernetDiscovery()), nullptr);
  EXPECT_NE(manager.GetP2EthernetDiscovery(), nullptr);
  EXPECT_NE(dynamic_cast<VkDiscovery::CVkDiscoveryWenPBroadcast*>(manager.GetWenPBroadcastDiscovery()), nullptr);
  // The manager is destroyed at the end of the scope, so it outlives the hooks for a moment.
  RemoveProgramHooks();
}
