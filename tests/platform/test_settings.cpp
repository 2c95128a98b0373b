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
      {"Zip", "BDXPassword", "secret word"},  {"zip", "bdxpassword", "secret word"},  // names compare without case
      {"State", "Online-Update-Remind", "1"}, {"Zip", "Missing", "dflt"},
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

TEST(Settings, WritingOneValueKeepsEveryOtherLine) {
  const std::string ini =
      "; kept comment\r\n"
      "[State]\r\n"
      "Online-Update-Remind=0\r\n"
      "Other = 5\n"
      "\n"
      "[Settings]\n"
      "WindowPos=abc\n";
  struct Case {
    const char* what;
    const char* section;
    const char* name;
    const char* value;
    std::string expected;
  } cases[] = {
      {"replaced in place, case-blind name", "state", "online-update-remind", "1",
       "; kept comment\n[State]\nonline-update-remind=1\nOther = 5\n\n[Settings]\nWindowPos=abc\n"},
      {"added after the section's last line", "State", "New", "x",
       "; kept comment\n[State]\nOnline-Update-Remind=0\nOther = 5\nNew=x\n\n[Settings]\nWindowPos=abc\n"},
      {"new section at the end", "Authority", "EngineeringPassword", "9",
       "; kept comment\n[State]\nOnline-Update-Remind=0\nOther = 5\n\n[Settings]\nWindowPos=abc\n\n"
       "[Authority]\nEngineeringPassword=9\n"},
  };
  for (const Case& c : cases) {
    std::string out = settings::SetStringInText(ini, c.section, c.name, c.value);
    EXPECT_EQ(out, c.expected) << c.what;
    EXPECT_EQ(settings::GetStringFromText(out, c.section, c.name, "?"), c.value) << c.what;
  }
  EXPECT_EQ(settings::SetStringInText("", "State", "A", "1"), "[State]\nA=1\n");
  EXPECT_EQ(settings::SetStringInText("[State]\n", "State", "A", "1"), "[State]\nA=1\n");
}

TEST(Settings, FileWritesAreWholeAndReadBack) {
  vktest::IsolatedHome home;
  EXPECT_EQ(settings::GetInt("State", "Online-Update-Remind", 1), 1);
  ASSERT_TRUE(settings::SetInt("State", "Online-Update-Remind", 7));  // creates folder and file
  ASSERT_TRUE(settings::SetString("Zip", "BDXPassword", "w"));
  EXPECT_EQ(settings::GetInt("State", "Online-Update-Remind", 1), 7);
  EXPECT_EQ(vktest::ReadAll(settings::SettingsFile()), "[State]\nOnline-Update-Remind=7\n\n[Zip]\nBDXPassword=w\n");
  vktest::WriteAll(settings::SettingsFile(), "[State]\nOnline-Update-Remind=x1\n");
  EXPECT_EQ(settings::GetInt("State", "Online-Update-Remind", 1), 1);  // no number: the default
  // Nothing but the settings file is left in its folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(settings::SettingsFile().parent_path()))
    ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
