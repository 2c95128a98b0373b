// The offline system controller: always active and virtual, its names by
// configuration version, its offline member, and the capability files the
// offline configuration reads.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/ByteOrder.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkCapabilityFile.h"
#include "vorlign/devices/VkHASystemControllerVT.h"

namespace {

// Creates the virtual offline controller directly, with no network behind it, and checks the names
// it reports, the record its offline member carries and the files those names lead to. The type
// names depend on a setting in the shared CVkWorkSpace instance, so the names test changes it
// inside a scope object whose destructor puts the old value back, even when an assertion leaves
// the block early. The file test reads from the workspace's BDX folder and so needs the capability
// files to be installed there.
struct OldStyleScope {
  // Initialised before the constructor body runs, so it holds the setting from before the change.
  int saved = CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle();
  explicit OldStyleScope(int value) { CVkWorkSpace::GetInstance()->SetInterfaceUseOldStyle(value); }
  ~OldStyleScope() { CVkWorkSpace::GetInstance()->SetInterfaceUseOldStyle(saved); }
};

}  // namespace

TEST(VkHASystemControllerVT, NewObject) {
  auto vt = std::make_shared<CVkHASystemControllerVT>();
  EXPECT_EQ(vt->GetDeviceType(), DeviceType::HASystemControllerVT);
  EXPECT_EQ(vt->GetAlias(), "SC V1 Offline Configuration");
  EXPECT_EQ(vt->CheckActive(), 1) << "never offline on a failed ping";
  EXPECT_TRUE(vt->IsVirtualController());
  EXPECT_TRUE(vt->IsSystemControllerPair());
}

TEST(VkHASystemControllerVT, NamesByConfigurationVersion) {
  struct Case {
    int version;
    const char* oldStyle;
    const char* newStyle;
    const char* alias;
  };
  // Versions 1 to 3 gain a ".1" in the new style, while 4 and 5 read the same in both. Version 6
  // stands for an unknown one.
  const Case cases[] = {
      {1, "SystemcontrollerVT_1.0.0", "SystemcontrollerVT_1.0.0.1", "SC V1 Offline Configuration"},
      {2, "SystemcontrollerVT_1.0.1", "SystemcontrollerVT_1.0.1.1", "SC V2 Offline Configuration"},
      {3, "SystemcontrollerVT_1.1.0", "SystemcontrollerVT_1.1.0.1", "SC V3 Offline Configuration"},
      {4, "SCinSSSCVT_1.0.0", "SCinSSSCVT_1.0.0", "Tarvo Offline Configuration"},
      {5, "SCMelkoVT_1.0.0", "SCMelkoVT_1.0.0", "Melko Offline Configuration"},
      {6, "", "", nullptr},
  };
  for (const Case& c : cases) {
    auto vt = std::make_shared<CVkHASystemControllerVT>();
    vt->SetAlias("Mine");
    vt->CreateConfiguration(c.version);
    {
      OldStyleScope old(1);
      // The style is looked up at each call: the same object gives the other name in the next
      // block.
      EXPECT_EQ(vt->GetBDXType(), c.oldStyle) << c.version;
    }
    {
      OldStyleScope old(0);
      EXPECT_EQ(vt->GetBDXType(), c.newStyle) << c.version;
    }
    vt->SetOfflineAlias();
    // An unknown version leaves the alias alone, so "Mine" survives.
    EXPECT_EQ(vt->GetAlias(), c.alias ? c.alias : "Mine") << c.version;
  }
}

TEST(VkHASystemControllerVT, OfflineMemberCarriesOnlyTheEntityClass) {
  auto vt = std::make_shared<CVkHASystemControllerVT>();
  vt->SetEntityClass(13);
  vt->AddOfflineMember();
  auto member = vt->GetActiveSystemController();
  ASSERT_NE(member, nullptr);
  EXPECT_TRUE(member->IsActive());
  EXPECT_EQ(member->GetStatusWord(), 0x1000u);
  P2EntityRecord record{};
  member->GetEntityRecord(record);
  P2EntityRecord expected{};
  platform::PutBE32(expected.data(), 13);
  expected[46 + 2] = 0x10;  // the active bit of the status word
  // Comparing whole records makes a stray non-zero byte in any other field fail. The status word
  // 0x1000 is big-endian from byte 46, which puts 0x10 at byte 48.
  EXPECT_EQ(record, expected);
  EXPECT_EQ(member->GetMaxLevelNumber(), 0);
  EXPECT_LT(member->SendP2TCPMessage(P2Message::Create(P2Msg::RequestPing, 0)), 0) << "freed unsent";
  EXPECT_EQ(vt->GetP2EntityType(), 13);
}

TEST(VkHASystemControllerVT, CapabilityFilesHoldTheirModelKeys) {
  const auto folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
  // These are the old-style names of versions 1 and 2 with ".xml" added.
  for (auto [file, key] : {std::pair{"SystemcontrollerVT_1.0.0.xml", "Saltor2000_V1"},
                           std::pair{"SystemcontrollerVT_1.0.1.xml", "Saltor2000_V2"}}) {
    VkBDXData::SysCtrlCfgMap map;
    ASSERT_TRUE(VkBDXData::LoadSysCtrlCfgBDF(folder / file, map)) << file;
    EXPECT_EQ(map.count(key), 1u) << file;
  }
  for (auto [file, key] :
       {std::pair{"SCinSSSCVT_1.0.0.xml", "Tarvo-Lunet"}, std::pair{"SCMelkoVT_1.0.0.xml", "Melko"}}) {
    VkBDXData::SSSCCtrlCfgMap map;
    ASSERT_TRUE(VkBDXData::LoadSSSCCtrlCfgBDF(folder / file, map)) << file;
    EXPECT_EQ(map.count(key), 1u) << file;
  }
}
