// Demonstration mode under the program's own UI objects: the shipped
// templates' devices reach the registry and stay there, once each, when they
// are found again, also after their template was renamed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../devices/WenDeviceTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "TemplateTestSupport.h"
#include "WindowRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/devices/VkHABremtDevice.h"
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

// A box whose template is renamed (the template manager's Open, Save and
// Exit) is found again under the new name: its pair stays one device and takes
// the name, nothing is reported as connected, and the simulated box answers
// its alias with the name too.
TEST(DemoRegistry, ABoxWhoseTemplateIsRenamedStaysOneDeviceUnderTheNewName) {
  const struct {
    const char* id;
    int32_t pairType;
    const char* oldName;
    const char* newName;
  } cases[] = {{vktest::kPalveyID, DeviceType::HAPalvey, "Palvey TX 1", "Palvey Page"},
               {vktest::kDorrinID, DeviceType::HADorrin, "Dorrin RX 1", "Dorrin Studio"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oldName);
    vktest::WorkModeScope demo(1);
    vktest::TemplateFolderScope folder;
    vktest::MainFrameRecorder mainFrame;
    vktest::RegistryScope registry;
    CVkDeviceUIInterfaceManager manager;  // the program's objects
    vktest::ScopedManager scope(manager);
    folder.AddShipped();
    VkDiscovery::CVkDiscoveryWenPSimulate discovery;
    auto pairs = [&c] {
      std::vector<std::shared_ptr<CVkHABremtDevice>> out;
      for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
        if (d && d->GetDeviceType() == c.pairType) out.push_back(std::dynamic_pointer_cast<CVkHABremtDevice>(d));
      return out;
    };
    ASSERT_EQ(discovery.StartDiscovery(), 0);
    mainFrame.PumpAll();
    const auto first = pairs();
    ASSERT_EQ(first.size(), 1u);
    ASSERT_TRUE(first[0]);
    EXPECT_EQ(first[0]->GetAlias(), c.oldName);
    auto member = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(first[0]->GetActiveMember());
    ASSERT_TRUE(member);
    std::string alias;
    ASSERT_GE(member->GetParaByAlarm("A001", alias), 0);
    EXPECT_EQ(alias, c.oldName) << "the box answers the name the tree shows";

    const std::string path =
        VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(folder.Folder(), std::string(c.id) + ".tml");
    auto deviceTemplate = VkTemplate::CVkDeviceTemplateManager::GetInstance()->GetTemplate(path);
    ASSERT_TRUE(deviceTemplate);
    deviceTemplate->SetName(c.newName);
    ASSERT_EQ(VkTemplate::CVkDeviceTemplateManager::GetInstance()->SaveTemplate(path), 1);
    mainFrame.Clear();
    ASSERT_EQ(discovery.StartDiscovery(), 0);
    mainFrame.PumpAll();

    EXPECT_EQ(pairs(), first) << "found again, kept once";
    EXPECT_EQ(first[0]->GetAlias(), c.newName);
    EXPECT_EQ(first[0]->CVkDevice::GetAlias(), c.newName);
    CVkDeviceList members;
    first[0]->GetChildren(members);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0], member);
    EXPECT_EQ(member->GetAlias(), c.newName);
    // The box itself has no tree item: it is only named as renamed.
    std::vector<uint32_t> posted;
    for (const auto& p : mainFrame.Posted_())
      if (p.device == member) posted.push_back(p.msg);
    EXPECT_EQ(posted, std::vector<uint32_t>{vkmsg::UM_DEVICE_NAME_CHANGED});
    EXPECT_EQ(mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 0u);
    ASSERT_GE(member->GetParaByAlarm("A001", alias), 0);
    EXPECT_EQ(alias, c.newName);
    CVkDBHarnwell::GetInstance()->Release();
  }
}

}  // namespace
