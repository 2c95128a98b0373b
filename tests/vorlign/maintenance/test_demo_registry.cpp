// Demonstration mode under the program's own UI objects: the shipped
// templates' devices reach the registry and stay there, once each, when they
// are found again.
#include <gtest/gtest.h>

#include "../uiinterfaces/FakeUIInterface.h"
#include "TemplateTestSupport.h"
#include "WindowRecorder.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

TEST(DemoRegistry, TheSimulatedFrameStaysInTheRegistryOnce) {
  vktest::TemplateFolderScope folder;
  vktest::MainFrameRecorder mainFrame;
  vktest::RegistryScope registry;
  CVkDeviceUIInterfaceManager manager;  // the program's objects
  vktest::ScopedManager scope(manager);
  folder.AddShipped();
  VkDiscovery::CVkDiscoveryWenPSimulate discovery;
  auto frames = [] {
    std::vector<CVkDevicePtr> out;
    for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
      if (d && d->GetDeviceType() == DeviceType::Frame) out.push_back(d);
    return out;
  };
  ASSERT_EQ(discovery.StartDiscovery(), 0);
  mainFrame.PumpAll();
  auto first = frames();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(manager.For(first[0]).Call(&CVkDeviceUIInterface::GetDeviceShowName).empty(), false);
  ASSERT_EQ(discovery.StartDiscovery(), 0);
  mainFrame.PumpAll();
  EXPECT_EQ(frames(), first) << "found again, kept once";
  CVkDBHarnwell::GetInstance()->Release();
}

}  // namespace
