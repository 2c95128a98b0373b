// The pane cache: one read per type, independent copies, no caching of a
// failed read, and the shipped descriptions.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BDXDump.h"
#include "TestSupport.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"
#include "vorlign/bdx/VkBDXPaneManager.h"
#include "vorlign/core/VkWorkSpace.h"

using namespace VkBDXData;

namespace {

namespace fs = std::filesystem;

const char* kCard = R"(<Card><Protocol Type="WenP"><WenStrings><Parameter><Names Parameter="Name" WenName="A001"/>
<Default Default="first"/></Parameter></WenStrings></Protocol><Menu Name="M $Name$"/></Card>)";

// Each test uses types of its own: the cache lives for the whole process.
std::string Type(const std::string& name) {
  return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" + name;
}

// A repeated run starts from an empty cache, as the first one does.
class BDXPaneManager : public ::testing::Test {
 protected:
  void SetUp() override { CVkBDXPaneManager::GetInstance()->ClearMap(); }
};

TEST_F(BDXPaneManager, OneReadPerTypeIndependentCopies) {
  vktest::TempDir dir;
  const fs::path file = dir / "Card.xml";
  vktest::WriteAll(file, kCard);
  CVkBDXPaneManager* manager = CVkBDXPaneManager::GetInstance();

  CVkBDXPane first(Type("Card"));
  ASSERT_TRUE(manager->LoadBDXControl(file, &first));
  fs::remove(file);  // a second read would fail now
  CVkBDXPane second(Type("Card"));
  ASSERT_TRUE(manager->LoadBDXControl(file, &second));
  EXPECT_EQ(bdxdump::Pane(first), bdxdump::Pane(second));

  EXPECT_TRUE(first.SetParaValue("A001", "changed"));
  CVkBDXPane third(Type("Card"));
  ASSERT_TRUE(manager->LoadBDXControl(file, &third));
  CVkBDXMenu* menu = nullptr;
  ASSERT_TRUE(second.GetMenu(0, menu));
  EXPECT_EQ(menu->GetText(), "M first");
  ASSERT_TRUE(third.GetMenu(0, menu));
  EXPECT_EQ(menu->GetText(), "M first");
  ASSERT_TRUE(first.GetMenu(0, menu));
  EXPECT_EQ(menu->GetText(), "M changed");
}

TEST_F(BDXPaneManager, FailedReadIsNotCached) {
  vktest::TempDir dir;
  const fs::path file = dir / "Late.xml";
  CVkBDXPane pane(Type("Late"));
  pane.SetWenName("kept");
  EXPECT_FALSE(CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, &pane));
  EXPECT_EQ(pane.GetWenName(), "kept") << "a failure leaves the pane alone";
  vktest::WriteAll(file, kCard);
  EXPECT_TRUE(CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, &pane));
  EXPECT_EQ(pane.GetMenuCount(), 1);
  EXPECT_FALSE(CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, nullptr));
}

TEST_F(BDXPaneManager, KeysAreExactFileNamesAreNot) {
  vktest::TempDir dir;
  vktest::WriteAll(dir / "MixedCase.XML", kCard);
  vktest::WriteAll(dir / "Other.xml", "<Card><Menu Name=\"A\"/><Menu Name=\"B\"/></Card>");
  CVkBDXPaneManager* manager = CVkBDXPaneManager::GetInstance();
  CVkBDXPane upper(Type("KEY"));
  ASSERT_TRUE(manager->LoadBDXControl(dir / "mixedcase.xml", &upper)) << "found ignoring the name's case";
  CVkBDXPane lower(Type("key"));
  ASSERT_TRUE(manager->LoadBDXControl(dir / "Other.xml", &lower)) << "another key reads its own file";
  EXPECT_EQ(upper.GetMenuCount(), 1);
  EXPECT_EQ(lower.GetMenuCount(), 2);
}

TEST_F(BDXPaneManager, DefaultDescriptionIsCachedUnderTheDevicesType) {
  const fs::path folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
  CVkBDXPaneManager* manager = CVkBDXPaneManager::GetInstance();
  CVkBDXPane own(Type("Broken"));
  EXPECT_FALSE(manager->LoadBDXControl(folder / (Type("Broken") + ".xml"), &own));
  ASSERT_TRUE(manager->LoadBDXControl(folder / "DefaultDevice.xml", &own));
  CVkBDXPane later(Type("Broken"));
  ASSERT_TRUE(manager->LoadBDXControl(folder / (Type("Broken") + ".xml"), &later));
  EXPECT_EQ(bdxdump::Pane(later), bdxdump::Pane(own));
}

TEST_F(BDXPaneManager, ConcurrentRequestsReadOnce) {
  vktest::TempDir dir;
  const fs::path file = dir / "Shared.xml";
  vktest::WriteAll(file, kCard);
  std::vector<std::unique_ptr<CVkBDXPane>> panes;
  for (int i = 0; i < 8; ++i) panes.push_back(std::make_unique<CVkBDXPane>(Type("Shared")));
  std::vector<std::thread> threads;
  std::atomic<int> loaded{0};
  for (auto& pane : panes) {
    threads.emplace_back([&, p = pane.get()] {
      if (CVkBDXPaneManager::GetInstance()->LoadBDXControl(file, p)) ++loaded;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(loaded.load(), 8);
  for (auto& pane : panes) EXPECT_EQ(bdxdump::Pane(*pane), bdxdump::Pane(*panes[0]));
}

// Every shipped description loads; every control type is known, so no
// page shows a hole; DefaultDevice.xml is one menu with the default page.
TEST(BDXShippedFiles, EveryFileLoads) {
  const fs::path folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".xml") continue;
    ++files;
    CVkBDXPane pane(entry.path().stem().string());
    ASSERT_TRUE(CVkBDXPaneLoader().LoadBDF(entry.path(), &pane)) << entry.path();
    const std::string dump = bdxdump::Pane(pane);
    // Text parameters are contents of type 0 too; only controls count here.
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
      if (line.find("control ") != std::string::npos) {
        EXPECT_EQ(line.find(" type=0 "), std::string::npos) << entry.path() << ": " << line;
      }
    }
    EXPECT_GT(pane.GetMenuCount() + pane.GetMenuConditionCount(), 0) << entry.path();
  }
  EXPECT_GE(files, 9);

  CVkBDXPane fallback("Any");
  ASSERT_TRUE(CVkBDXPaneLoader().LoadBDF(folder / "DefaultDevice.xml", &fallback));
  EXPECT_EQ(bdxdump::Pane(fallback),
            "pane Any alias= tree=1 paras=[]\n"
            "menu 0 text=Information auth= alarms=[] paras=[]\n"
            "  zone 0 id=guid name= font= size= color= w=-1 h=-1 visible=0 horizontal=0\n"
            "    control 0 type=118 id=guid pName= label= w=0 h=0 border=1 align=0 editable=1 vertical=0 bound=-\n");
}

// The descriptions of the example templates' cards and boxes: every control,
// meter and condition finds its parameter, so the page shows values rather
// than holes, and each has the parameter table, a tab control and a condition.
TEST(BDXShippedFiles, CardAndBoxDescriptionsBindEveryParameter) {
  const fs::path folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
  struct Case {
    const char* type;
    const char* alias;
    std::vector<const char*> codes;
  };
  const std::vector<Case> cases = {
      {"HFC-600_2.1.0", "ALIAS", {"FRAME.TEMP", "PSU1.STATUS", "NET.IP"}},
      {"HDA-1104_1.2.0", "ALIAS", {"EQ.CABLE", "INPUT.STATUS", "INPUT.FORMAT"}},
      {"HVC-2200_1.0.3", "ALIAS", {"PROC.GAIN", "CONV.MODE", "INPUT.FORMAT"}},
      // A box's direction is sent only when its description holds "3100".
      {"Dorrin_2.0.1", "A001", {"3100", "3004", "3009", "3111", "A004"}},
      {"Palvey_1.4.0", "A001", {"3100", "3004", "3009", "3111", "A004"}},
  };
  std::set<int> types;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CVkBDXPane pane(c.type);
    ASSERT_TRUE(CVkBDXPaneLoader().LoadBDF(folder / (std::string(c.type) + ".xml"), &pane));
    const std::string dump = bdxdump::Pane(pane);
    EXPECT_EQ(pane.GetWenName(), c.alias);
    for (const char* code : c.codes)
      EXPECT_NE(dump.find(std::string(" code=") + code + " "), std::string::npos) << code;
    EXPECT_NE(dump.find("code=LOCAL.CARDMODEL "), std::string::npos);
    EXPECT_NE(dump.find(" tab 0 "), std::string::npos) << dump;
    EXPECT_NE(dump.find("condition "), std::string::npos) << dump;
    // A zone condition's parameter is watched by its menu.
    bool watched = false;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("menu ", 0) == 0 && line.find("paras=[]") == std::string::npos) watched = true;
      const bool named = line.find(" pName= ") == std::string::npos && line.find(" pName=") != std::string::npos;
      const bool definition =
          line.find("control ") != std::string::npos || line.find("condition ") != std::string::npos;
      if (line.find("control ") != std::string::npos && line.find(" type=") != std::string::npos)
        types.insert(std::atoi(line.c_str() + line.find(" type=") + 6));
      if (definition && named) {
        EXPECT_EQ(line.find("bound=-"), std::string::npos) << line;
      }
      // Meter parameters and text placeholders alike.
      EXPECT_EQ(line.find(":-"), std::string::npos) << "an unbound parameter: " << line;
    }
    EXPECT_TRUE(watched) << dump;
  }
  // Together they show every kind of Wen control.
  EXPECT_EQ(types, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 14}));
}

// The offline configuration reads its capabilities from the offline
// controllers' descriptions.
TEST(BDXShippedFiles, OfflineCapabilitiesLoad) {
  const fs::path folder = CVkWorkSpace::GetInstance()->GetBDXFilesPath();
  SysCtrlCfgMap full;
  SSSCCtrlCfgMap compact;
  for (const char* name : {"SystemcontrollerVT_1.0.0.xml", "SystemcontrollerVT_1.0.1.xml"})
    EXPECT_TRUE(CVkBDXPaneLoader().LoadSysCtrlCfgBDF(folder / name, full)) << name;
  for (const char* name : {"SCinSSSCVT_1.0.0.xml", "SCMelkoVT_1.0.0.xml"})
    EXPECT_TRUE(CVkBDXPaneLoader().LoadSSSCCtrlCfgBDF(folder / name, compact)) << name;
  EXPECT_FALSE(full.empty());
  EXPECT_FALSE(compact.empty());
}

}  // namespace
