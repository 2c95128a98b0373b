// Devices take their panes from the description files through the device
// services the headless default gives, as the program's do: each device its
// own copy, the default description for a type without a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "BDXDump.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkBDXPaneManager.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDevice.h"

namespace fs = std::filesystem;
using VkBDXData::CVkBDXPane;

namespace {

class TypedDevice : public CVkDevice {
 public:
  explicit TypedDevice(std::string type) : type_(std::move(type)) {}
  std::string GetBDXType() const override { return type_; }

 private:
  std::string type_;
};

std::string FileDump(const std::string& file, const std::string& type) {
  CVkBDXPane pane(type);
  EXPECT_TRUE(VkBDXData::CVkBDXPaneLoader().LoadBDF(CVkWorkSpace::GetInstance()->GetBDXFilesPath() / file, &pane));
  return bdxdump::Pane(pane);
}

// The descriptions are cached per type for the whole process: a repeated
// run starts from an empty cache, as the first one does.
class DevicePanes : public ::testing::Test {
 protected:
  void SetUp() override { CVkBDXPaneManager::GetInstance()->ClearMap(); }
};

}  // namespace

TEST_F(DevicePanes, TwoDevicesOfOneTypeGetEqualIndependentPanes) {
  SetDeviceServices(nullptr);
  const std::string type = "SystemController_1.0.0";
  auto first = std::make_shared<TypedDevice>(type);
  auto second = std::make_shared<TypedDevice>(type);
  auto a = first->GetBDXPane();
  auto b = second->GetBDXPane();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(bdxdump::Pane(*a), FileDump(type + ".xml", type));
  EXPECT_EQ(bdxdump::Pane(*a), bdxdump::Pane(*b));
  EXPECT_GT(a->GetMenuCount() + a->GetMenuConditionCount(), 0);
  // The menu-pane flag lives in each pane: -1 (never set) and 1 are shown.
  EXPECT_TRUE(first->IsMenuPaneVisible());
  first->SetMenuPaneVisible(false);
  EXPECT_FALSE(first->IsMenuPaneVisible());
  EXPECT_TRUE(second->IsMenuPaneVisible());
  first->SetMenuPaneVisible(true);
  EXPECT_EQ(a->GetMenuTreeVisible(), 1);
}

TEST_F(DevicePanes, ATypeWithoutAFileFallsBackToTheDefaultDescription) {
  SetDeviceServices(nullptr);
  auto device = std::make_shared<TypedDevice>("NoSuchCard_9.9.9");
  EXPECT_EQ(device->GetBDXPane(), nullptr);
  auto pane = device->LoadDefaultBDXPane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(bdxdump::Pane(*pane), FileDump("DefaultDevice.xml", "NoSuchCard_9.9.9"));
  EXPECT_EQ(device->GetBDXPane(), pane) << "kept once loaded";
}

TEST_F(DevicePanes, ATypeLeavingTheFolderOpensNothing) {
  SetDeviceServices(nullptr);
  auto device = std::make_shared<TypedDevice>("../BDXFiles/SystemController_1.0.0");
  EXPECT_EQ(device->GetBDXPath(), "");
  EXPECT_EQ(device->GetBDXPane(), nullptr);
}
