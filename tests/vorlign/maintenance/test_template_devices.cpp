// The simulated devices under the program's UI objects, as in demonstration
// mode with a main window: the frame and the two boxes are listed in the
// registry once, however often discovery runs, and deleting a template takes
// its device away again.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../uiinterfaces/BremtUiTestSupport.h"
#include "TemplateTestSupport.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/maintenance/DeviceTemplateHooks.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"

namespace {

using namespace vktest;

class TemplateDevices : public ::testing::Test {
 protected:
  TemplateDevices() {
    VkTemplate::InstallDeviceTemplates();
    folder_.AddShipped();
  }
  ~TemplateDevices() override {
    for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList()) d->Disconnect();
    VkTemplate::RemoveDeviceTemplates();
  }

  // Registered devices by type, and the identifiers of each type.
  static std::map<int32_t, std::vector<std::string>> Listed() {
    std::map<int32_t, std::vector<std::string>> listed;
    for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
      if (!d->IsDeleted()) listed[d->GetDeviceType()].push_back(d->GetGUID());
    return listed;
  }

  WorkModeScope demo_{1};
  TemplateFolderScope folder_;
  BremtUiEnv env_;
  VkDiscovery::CVkDiscoveryWenPSimulate discovery_;
};

TEST_F(TemplateDevices, TwoStartsListOneFrameAndOnePairOfEachBox) {
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    ASSERT_EQ(discovery_.StartDiscovery(), 0);
    env_.mainFrame.PumpAll();
    const auto listed = Listed();
    const std::map<int32_t, std::vector<std::string>> expected = {
        {DeviceType::Frame, {kFrameID}},
        {DeviceType::Panel, {kPanelID}},
        {DeviceType::HADorrin, {kDorrinID}},
        {DeviceType::HAPalvey, {kPalveyID}},
    };
    EXPECT_EQ(listed, expected) << "one of each, no duplicate on the second start";
  }
  // Each pair holds its box, online, under its name.
  for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList()) {
    if (d->GetDeviceType() == DeviceType::Frame) {
      EXPECT_EQ(d->GetChildCount(), 21);
      continue;
    }
    if (d->GetDeviceType() == DeviceType::Panel) {
      EXPECT_EQ(d->GetAlias(), "Control Panel 1");
      continue;
    }
    SCOPED_TRACE(d->GetGUID());
    CVkDevicePtr active = d->GetActiveMember();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->GetGUID(), d->GetGUID());
    EXPECT_EQ(d->GetChildCount(), 1);
  }
}

TEST_F(TemplateDevices, DeletingATemplateTakesItsDeviceAway) {
  ASSERT_EQ(discovery_.StartDiscovery(), 0);
  auto* templates = VkTemplate::CVkDeviceTemplateManager::GetInstance();
  const std::string path =
      VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(folder_.Folder(), std::string(kDorrinID) + ".tml");
  ASSERT_EQ(templates->DeleteTemplate(path), 1);  // the recording main frame has its pane
  std::filesystem::remove(path);
  env_.mainFrame.PumpAll();
  const auto listed = Listed();
  EXPECT_EQ(listed.count(DeviceType::HADorrin), 0u);
  EXPECT_EQ(listed.count(DeviceType::HAPalvey), 1u);
  EXPECT_EQ(templates->IPIsExist("192.0.2.21"), 0);
  ASSERT_EQ(discovery_.StartDiscovery(), 0);
  EXPECT_EQ(Listed().count(DeviceType::HADorrin), 0u) << "not found again";
}

}  // namespace
