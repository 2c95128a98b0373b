// Devices take their panes from the description files through the device
// services the headless default gives, as the program's do: each device its
// own copy, the default description for a type without a file. The shipped
// descriptions give their meters what the meters need.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "BDXControls.h"
#include "BDXDump.h"
#include "vorlign/bdx/VkBDXControlContent.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkBDXPaneManager.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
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
  void SetUp() override { VkBDXData::CVkBDXPaneManager::GetInstance()->ClearMap(); }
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

namespace {

const VkBDXData::CVkBDXControlContent* Numeric(const VkBDXData::CVkBDXContent* content) {
  if (!content || content->GetType() != VkBDXData::BDX_CONTENT_CONTROL) return nullptr;
  return dynamic_cast<const VkBDXData::CVkBDXControlContent*>(content);
}

}  // namespace

// A meter takes its value from its own parameter and its scale from exactly
// four more (minimum, low limit, high limit, maximum), all numeric; with fewer
// it never leaves its drawing defaults. Every shipped description is held to
// that, so an example cannot fall back to a bare meter again.
TEST(ShippedDescriptions, EveryMeterHasItsValueAndFourScaleParameters) {
  std::set<std::string> withBarMeters;
  const fs::path folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".xml") continue;
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    CVkBDXPane pane(entry.path().stem().string());
    ASSERT_TRUE(VkBDXData::CVkBDXPaneLoader().LoadBDF(entry.path(), &pane));
    for (const VkBDXData::CVkControlDefine* meter : bdxcontrols::OfTypes(pane, {10, 11})) {
      SCOPED_TRACE(meter->GetOwnLabel());
      if (meter->GetType() == 11) withBarMeters.insert(file);
      EXPECT_NE(Numeric(meter->GetContent()), nullptr) << "the shown value is a numeric parameter";
      const auto* multi = dynamic_cast<const VkBDXData::CVkMultiParaDefine*>(meter);
      ASSERT_NE(multi, nullptr);
      ASSERT_EQ(multi->GetParameterCount(), 4);
      double scale[4] = {};
      for (int i = 0; i < 4; ++i) {
        const auto* content = Numeric(multi->GetParameterContent(i));
        ASSERT_NE(content, nullptr) << "scale parameter " << multi->GetParameterName(i) << " is numeric";
        scale[i] = content->GetDefaultNumber();
      }
      if (meter->GetType() == 11) {
        EXPECT_LE(scale[0], scale[1]);
        EXPECT_LE(scale[1], scale[2]);
        EXPECT_LE(scale[2], scale[3]);
      }
      EXPECT_LT(scale[0], scale[3]);
    }
  }
  EXPECT_EQ(withBarMeters,
            (std::set<std::string>{"Dorrin_2.0.1.xml", "HDA-1104_1.2.0.xml", "HFC-600_2.1.0.xml", "Palvey_1.4.0.xml"}));
}
