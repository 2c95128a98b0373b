#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "platform/Settings.h"

namespace {

namespace settings = platform::settings;

TEST(Settings, LookupInIniText) {
  const char* ini =
      "; comment\n"
      "[State]\r\n"
      "Online-Update-Remind = 1\r\n"
      "[Zip]\n"
      "  BDXPassword =  secret word \n"
      "Other=x\n"
      "[zip2]\n"
      "BDXPassword=wrong\n";
  struct Case {
    const char* section;
    const char* name;
    const char* expected;
  } cases[] = {
      {"Zip", "BDXPassword", "secret word"},
      {"zip", "bdxpassword", "secret word"},  // names compare without case
      {"State", "Online-Update-Remind", "1"},
      {"Zip", "Missing", "dflt"},
      {"Missing", "BDXPassword", "dflt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(settings::GetStringFromText(ini, c.section, c.name, "dflt"), c.expected) << c.section << "/" << c.name;
  }
  EXPECT_EQ(settings::GetStringFromText("", "Zip", "BDXPassword", "vqlemt"), "vqlemt");
}

TEST(Settings, ReadsTheFileUnderTheConfigurationFolder) {
  vktest::IsolatedHome home;
  EXPECT_EQ(settings::SettingsFile(), home.Root() / "config" / "Kova Applications" / "Vorlign.ini");
  EXPECT_EQ(settings::GetString("Zip", "BDXPassword", "vqlemt"), "vqlemt");  // no file yet
  std::filesystem::create_directories(settings::SettingsFile().parent_path());
  vktest::WriteAll(settings::SettingsFile(), "[Zip]\nBDXPassword=other\n");
  EXPECT_EQ(settings::GetString("Zip", "BDXPassword", "vqlemt"), "other");
}

}  // namespace
