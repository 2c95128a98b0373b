/*
 * Tests the INI settings store: the text functions that look up or replace one value in a string,
 * and the file functions that do the same on the settings file. The file tests create an
 * IsolatedHome first, because SettingsFile resolves below its root. The later tests hold the store
 * to one rule: a file that exists but cannot be read is not overwritten, and the failure reaches
 * the installed handler once. That handler is shared between calls, so the order in which it is
 * set and removed matters.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "Unprivileged.h"
#include "platform/Settings.h"

namespace {

namespace settings = platform::settings;

TEST(Settings, LookupInIniText) {
  // Mixes line ends, a space before '=' and an indented name. The value loses its outer spaces but
  // keeps the inner one, giving "secret word". The same key under [zip2] shows that section names
  // are compared whole and not by prefix.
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
  // The read before this one found no file. This one must see the new text, so the earlier default
  // may not be kept for later calls.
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
    // Lines come out ending in LF even where they came in with CRLF. A replaced line takes the
    // caller's spelling of the name, while its section header and lines such as "Other = 5" stay
    // as they were. A new key goes before the blank line that closes its section, and a new
    // section gets a blank line in front.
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
    // "?" is no value in the table, so a lost write cannot pass as the default.
    EXPECT_EQ(settings::GetStringFromText(out, c.section, c.name, "?"), c.value) << c.what;
  }
  // With no text before it, a new section gets no blank line in front; a section without entries
  // takes the key right below its header.
  EXPECT_EQ(settings::SetStringInText("", "State", "A", "1"), "[State]\nA=1\n");
  EXPECT_EQ(settings::SetStringInText("[State]\n", "State", "A", "1"), "[State]\nA=1\n");
}

TEST(Settings, FileWritesAreWholeAndReadBack) {
  vktest::IsolatedHome home;
  EXPECT_EQ(settings::GetInt("State", "Online-Update-Remind", 1), 1);
  ASSERT_TRUE(settings::SetInt("State", "Online-Update-Remind", 7));  // creates folder and file
  ASSERT_TRUE(settings::SetString("Zip", "BDXPassword", "w"));
  EXPECT_EQ(settings::GetInt("State", "Online-Update-Remind", 1), 7);
  // The second write had to read the first one's result back and keep it, with the new section
  // appended behind a blank line.
  EXPECT_EQ(vktest::ReadAll(settings::SettingsFile()), "[State]\nOnline-Update-Remind=7\n\n[Zip]\nBDXPassword=w\n");
  vktest::WriteAll(settings::SettingsFile(), "[State]\nOnline-Update-Remind=x1\n");
  EXPECT_EQ(settings::GetInt("State", "Online-Update-Remind", 1), 1);  // no number: the default
  // Nothing but the settings file is left in its folder.
  int files = 0;
  // Counting the entries would show a temporary file that a write left behind.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(settings::SettingsFile().parent_path()))
    ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace

namespace {

// What the handler heard: "file|reason" per call.
struct Heard {
  std::vector<std::string> calls;
  // The handler holds a pointer to this object, so the Heard must live for as long as the handler
  // is installed.
  settings::ReadFailureHandler Handler() {
    return [this](const std::filesystem::path& file, const std::string& reason) {
      calls.push_back(file.string() + "|" + reason);
    };
  }
};

}  // namespace

TEST(Settings, ASettingsFileThatCannotBeReadIsNeverRewrittenAndIsToldOnce) {
  vktest::IsolatedHome home;
  const auto file = settings::SettingsFile();
  // A folder where the file belongs: unreadable for every user, root too.
  std::filesystem::create_directories(file / "inside");
  Heard before;
  settings::SetReadFailureHandler(before.Handler());
  settings::SetReadFailureHandler(nullptr);  // removed: hears nothing
  // This read and the two writes below fail while no handler is set. The default still comes back,
  // and both writes report failure.
  EXPECT_EQ(settings::GetString("Authority", "EngineeringPassword", "752"), "752");
  EXPECT_FALSE(settings::SetString("State", "Online-Update-Remind", "1"));
  EXPECT_FALSE(settings::SetInt("Settings", "ShowCmd", 3));
  EXPECT_TRUE(std::filesystem::is_directory(file / "inside"));
  EXPECT_TRUE(before.calls.empty());

  // Seen before the handler came: handed over at once, and only once.
  Heard heard;
  // The three earlier failures arrive here as a single call, and the two failing calls below add
  // nothing, so heard ends with one entry.
  settings::SetReadFailureHandler(heard.Handler());
  EXPECT_FALSE(settings::SetString("State", "Online-Update-Remind", "1"));
  EXPECT_EQ(settings::GetString("State", "Online-Update-Remind", "dflt"), "dflt");
  EXPECT_EQ(heard.calls, std::vector<std::string>{file.string() + "|Is a directory"});

  // A handler set anew (the next start) hears the next failure, once.
  Heard next;
  settings::SetReadFailureHandler(next.Handler());
  // What heard was already told is not handed over again; only a fresh failure reaches the new
  // handler.
  EXPECT_TRUE(next.calls.empty());
  EXPECT_FALSE(settings::SetString("State", "Online-Update-Remind", "1"));
  EXPECT_FALSE(settings::SetString("State", "Online-Update-Remind", "1"));
  EXPECT_EQ(next.calls, std::vector<std::string>{file.string() + "|Is a directory"});

  // A missing file is a first run: written, and nothing is told.
  std::filesystem::remove_all(file);
  Heard none;
  settings::SetReadFailureHandler(none.Handler());
  EXPECT_TRUE(settings::SetString("State", "Online-Update-Remind", "1"));
  EXPECT_EQ(vktest::ReadAll(file), "[State]\nOnline-Update-Remind=1\n");
  EXPECT_TRUE(none.calls.empty());
  settings::SetReadFailureHandler(nullptr);
}

namespace {

// As a user who is not root: a file the user may write but not read (mode
// 0200) keeps its bytes. 0 when all held, else the step.
int WriteOnlySettingsSteps(const std::filesystem::path& file, const std::string& original) {
  std::vector<std::string> heard;
  settings::SetReadFailureHandler(
      [&heard](const std::filesystem::path&, const std::string& reason) { heard.push_back(reason); });
  // The file holds 4711 for this name, so getting 752 shows that the read really failed and fell
  // back to the default.
  if (settings::GetString("Authority", "EngineeringPassword", "752") != "752") return 1;
  // Writing one value means keeping the other lines, which cannot be done when they cannot be
  // read. The write must fail although the mode would allow it.
  if (settings::SetString("State", "Online-Update-Remind", "1")) return 2;
  if (settings::SetString("Settings", "WindowPos", "abc")) return 3;
  settings::SetReadFailureHandler(nullptr);
  // The owner may change the mode even without read permission, and ReadAll needs it to compare
  // the bytes.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (vktest::ReadAll(file) != original) return 4;
  // One failed read and two failed writes make a single report.
  if (heard != std::vector<std::string>{"Permission denied"}) return 5;
  return 0;
}

}  // namespace

TEST(Settings, AWriteOnlySettingsFileKeepsItsBytes) {
  vktest::IsolatedHome home;
  const auto file = settings::SettingsFile();
  std::filesystem::create_directories(file.parent_path());
  const std::string original = "[Authority]\nEngineeringPassword=4711\n[Settings]\nWindowPos=xyz\n";
  vktest::WriteAll(file, original);
  // Open to the unprivileged child that runs the steps when we are root.
  for (auto dir = file.parent_path(); dir != home.Root().parent_path(); dir = dir.parent_path())
    std::filesystem::permissions(dir, std::filesystem::perms::all);
  // Mode 0200 gives its right to the owner alone, and changing the mode takes ownership, so under
  // root the file is handed to another user before the steps run.
  if (::geteuid() == 0 && ::chown(file.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot hand the file over";
  std::filesystem::permissions(file, std::filesystem::perms::owner_write);
  std::string why;
  // An empty result means that the steps could not be run, for the reason in why; a value is the
  // number of the failed step, or 0.
  const std::optional<int> failed =
      vktest::RunUnprivileged([&] { return WriteOnlySettingsSteps(file, original); }, why);
  if (!failed) GTEST_SKIP() << "file modes cannot be checked: " << why;
  EXPECT_EQ(*failed, 0) << "the step that failed (see WriteOnlySettingsSteps)";
  // The steps restore the mode themselves only when they get past step 3, so it is set again
  // before the bytes are read.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(vktest::ReadAll(file), original);
}
