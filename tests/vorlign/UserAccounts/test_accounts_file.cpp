// The accounts file: hand-written lines read, accounts written and read back,
// a file read only in part kept aside, and times the same under every locale.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AccountsTestSupport.h"
#include "LogText.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "vorlign/UserAccounts/AccountsFile.h"
#include "vorlign/UserAccounts/UserAccount.h"
#include "vorlign/UserAccounts/UserAccountList.h"

namespace fs = std::filesystem;

namespace {

// Salt "abcdefgh" and the hash text of "mirkpol" with the default pepper.
const std::string kPassword =
    "abcdefghNzM5NzRhMWZlZDJhNzg2Y2MwNGJlZmM1N2JhYmVmMTA1ZDdkNjc2MWMwODQ5OTc1MDQ2ZjcyYTk0OGY1MzhmMQ==";

// One line of 42 fields, written out by hand: flag and name, the current
// password, 10 history entries and times, 10 success and 10 failure times.
std::string Line(const std::string& first, const std::string& historyTime = "12/14/2026 9:05:07 AM",
                 const std::string& lastField = "1/1/2000") {
  // The fields add up as 2 (flag with name, password) + 10 * 2 (history entry and time) + 10
  // successes + 10 failures = 42.
  std::string line = first + "," + kPassword;
  for (int i = 0; i < 10; ++i) line += "," + kPassword + "," + historyTime;
  for (int i = 0; i < 10; ++i) line += ",12/13/2026 11:59:59 PM";
  // Nine failure times here and lastField as the tenth, so that a case can spoil the end of the
  // line alone.
  for (int i = 0; i < 9; ++i) line += ",1/1/2000";
  return line + "," + lastField;
}

// Cuts the line at its last comma, which drops the tenth failure time and leaves 41 fields, one
// too few for a record.
std::string Line41(const std::string& first) {
  const std::string full = Line(first);
  return full.substr(0, full.rfind(','));
}

// The process id in the name keeps test processes that run side by side apart. The folder is not
// emptied here, so tests of one process share it and use file or folder names of their own.
fs::path TempFolder() {
  const fs::path dir = fs::temp_directory_path() / ("vk-accounts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// Binary mode returns the bytes as they are on disk, so the comparisons also cover line ends.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One text and what reading it must give: the number ReadAccounts returns, whether it stopped
// before the end of the text, and the names in file order.
struct ReadCase {
  const char* what;
  std::string text;
  int count;
  bool stoppedEarly;
  std::vector<std::string> names;
};

// Reading stops at the first line that does not make a whole account. Accounts before it stay in
// the list, and good lines after it are not read: with a, b, a short c and d, the result is a and
// b.
TEST(AccountsFile, ReadsHandWrittenLines) {
  // Two cases are cut from a good line. "@x," is 3 characters long, so substr(3) starts at the
  // password and leaves the flag alone in front. In "@anna," the comma is at index 5, so a search
  // from 6 finds the comma after the password, and the field keeps just its 8 salt characters.
  const ReadCase cases[] = {
      {"two records", Line("+admin") + "\n" + Line("@anna") + "\n", 2, false, {"admin", "anna"}},
      {"CR LF line ends", Line("+admin") + "\r\n" + Line("-bob") + "\r\n", 2, false, {"admin", "bob"}},
      {"no line end at the end", Line("@anna"), 1, false, {"anna"}},
      {"third line of 41 fields",
       Line("+a") + "\n" + Line("@b") + "\n" + Line41("@c") + "\n" + Line("@d") + "\n",
       2,
       true,
       {"a", "b"}},
      {"a flag without a name", "+," + Line("@x").substr(3) + "\n", 0, true, {}},
      {"a short password field",
       "@anna,abcdefgh" + Line("@anna").substr(Line("@anna").find(',', 6)) + "\n",
       0,
       true,
       {}},
      {"an empty time", Line("@anna", "") + "\n", 0, true, {}},
      {"a time that does not read", Line("@anna", "12/14/2026 9:05 AM") + "\n", 0, true, {}},
      {"a date that does not exist", Line("@anna", "2/30/2026") + "\n", 0, true, {}},
      {"an empty last field", Line("@anna", "12/14/2026", "") + "\n", 0, true, {}},
      {"quoted name with a comma", Line("\"@Smith, Anna\"") + "\n", 1, false, {"Smith, Anna"}},
      {"quoted name with a quote", Line("\"@say \"\"hi\"\"\"") + "\n", 1, false, {"say \"hi\""}},
      {"an empty line ends the reading", Line("@a") + "\n\n" + Line("@b") + "\n", 1, true, {"a"}},
      {"empty file", "", 0, false, {}},
  };
  for (const ReadCase& c : cases) {
    // A new reader and list for each case, so that no count, name or early stop carries over from
    // the case before.
    CAccountsFile file;
    file.OpenText(c.text);
    CUserAccountList list;
    EXPECT_EQ(file.ReadAccounts(list), c.count) << c.what;
    EXPECT_EQ(file.StoppedEarly(), c.stoppedEarly) << c.what;
    std::vector<std::string> names;
    list.GetUserNames(names);
    EXPECT_EQ(names, c.names) << c.what;
  }
}

TEST(AccountsFile, ReadsFlagsPasswordsAndTimes) {
  // The time must stand still, because the creation time is compared below with the current time
  // to the second.
  accountstest::FixedClock clock;
  CAccountsFile file;
  file.OpenText(Line("+admin") + "\n" + Line("-bob") + "\n" + Line("@carol") + "\n" + Line("#dave") + "\n");
  CUserAccountList list;
  ASSERT_EQ(file.ReadAccounts(list), 4);
  struct Expect {
    const char* name;
    bool admin;
    bool locked;
  };
  // '+' marks an administrator and '-' a locked account; '@' and '#' both read as an ordinary,
  // unlocked one.
  const Expect expected[] = {
      {"admin", true, false}, {"bob", false, true}, {"carol", false, false}, {"dave", false, false}};
  for (const Expect& e : expected) {
    const CUserAccount* a = list.Find(e.name);
    ASSERT_NE(a, nullptr) << e.name;
    EXPECT_EQ(a->IsAdmin(), e.admin) << e.name;
    EXPECT_EQ(a->IsLocked(), e.locked) << e.name;
  }
  const CUserAccount& admin = *list.Find("admin");
  EXPECT_EQ(admin.GetSalt(), "abcdefgh");
  EXPECT_EQ(admin.GetPasswordText(), kPassword);
  EXPECT_TRUE(admin.CheckPassword("mirkpol"));
  EXPECT_FALSE(admin.CheckPassword("Mirkpol"));
  // Line puts the current password into the ten history entries too, so the same text is found
  // there.
  EXPECT_TRUE(admin.IsPasswordInHistory("mirkpol"));
  // None of the 42 fields holds a creation time, so the reader leaves the current time in it.
  EXPECT_EQ(admin.Current().created, COleDateTime::GetCurrentTime()) << "the file does not keep it";
  // The time of the last password change comes from the history times, here 9:05:07 AM.
  EXPECT_EQ(admin.GetLastPasswordChange(), COleDateTime(2026, 12, 14, 9, 5, 7));
  // Argument 1 asks for the last success and 0 for the last failure. The failures in the file are
  // 1/1/2000, which is the never date.
  EXPECT_EQ(admin.GetLastLoginTime(1), COleDateTime(2026, 12, 13, 23, 59, 59));
  EXPECT_EQ(admin.GetLastLoginTime(0), NeverDate());
  EXPECT_FALSE(admin.HasNeverLoggedIn());
}

TEST(AccountsFile, WritesNamesWithCommasAndQuotesAndReadsThemBack) {
  accountstest::FixedClock clock;
  const fs::path path = TempFolder() / "names.csv";
  CUserAccountList list;
  const std::vector<std::string> names = {"Smith, Anna", "say \"hi\"", "plain", "Zoë"};
  for (const std::string& name : names) {
    CUserAccount a(name, "secret", false, false);
    // Fills the history and both attempt lists with ten entries each, which gives the record its
    // 42 fields.
    a.InitHistory("secret");
    list.Add(a);
  }
  // The line has room for one flag. For an account that is both administrator and locked '+' is
  // written, so after reading back it is an administrator and not locked.
  CUserAccount lockedAdmin("boss", "secret", true, true);
  lockedAdmin.InitHistory("secret");
  list.Add(lockedAdmin);
  CUserAccount nameless;
  list.Add(nameless);
  // Save returns the number of accounts written: four from the names and "boss".
  ASSERT_EQ(list.Save(path), 5) << "the account without a name is not written";

  const std::string text = ReadAll(path);
  // The flag belongs to the name field, so the quotes go around both. With start position 0, rfind
  // can match just at the beginning of the text, which makes this a prefix check.
  EXPECT_EQ(text.rfind("\"@Smith, Anna\",", 0), 0u) << text.substr(0, 40);
  // A quote inside a quoted field is written twice.
  EXPECT_NE(text.find("\n\"@say \"\"hi\"\"\","), std::string::npos);
  EXPECT_NE(text.find("\n+boss,"), std::string::npos) << "an administrator is always written with '+'";
  EXPECT_EQ(text.find('\r'), std::string::npos);
  // The password was set at the fixed noon and is written with its time, while the never date is
  // written as a date alone.
  EXPECT_NE(text.find(",12/14/2026 12:00:00 PM,"), std::string::npos);
  EXPECT_NE(text.find(",1/1/2000,"), std::string::npos);

  CUserAccountList back;
  ASSERT_TRUE(back.Load(path));
  std::vector<std::string> read;
  back.GetUserNames(read);
  EXPECT_EQ(read, (std::vector<std::string>{"Smith, Anna", "say \"hi\"", "plain", "Zoë", "boss"}));
  EXPECT_TRUE(back.Find("boss")->IsAdmin());
  EXPECT_FALSE(back.Find("boss")->IsLocked());
  EXPECT_TRUE(back.Find("Smith, Anna")->CheckPassword("secret"));
  EXPECT_TRUE(back.Find("Zoë")->HasNeverLoggedIn());
}

// Times are written under one locale and read under another, so neither side may depend on the
// locale of the process.
TEST(AccountsFile, TheNeverDateAndOtherTimesReadBackUnderAnotherLocale) {
  struct Case {
    COleDateTime time;
    const char* text;
  };
  // The cases sit at the edges of the 12-hour clock: one second past midnight is 12:00:01 AM, half
  // past noon is 12:30:00 PM, and a time of exactly midnight is left out.
  const Case cases[] = {
      {NeverDate(), "1/1/2000"},
      {COleDateTime(2026, 12, 14, 0, 0, 1), "12/14/2026 12:00:01 AM"},
      {COleDateTime(2026, 7, 4, 12, 30, 0), "7/4/2026 12:30:00 PM"},
      {COleDateTime(1999, 1, 31, 23, 59, 59), "1/31/1999 11:59:59 PM"},
  };
  // Copied into a string, because a later setlocale call may overwrite the text its pointer refers
  // to.
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const Case& c : cases) {
    std::setlocale(LC_ALL, "C");
    const std::string written = c.time.FormatStored();
    EXPECT_EQ(written, c.text);
    std::setlocale(LC_ALL, "C.UTF-8");
    // Starts from a date that is in none of the cases, so a parse that changes nothing cannot pass
    // as equal.
    COleDateTime back(1900, 1, 1, 0, 0, 0);
    EXPECT_TRUE(back.ParseDateTime(written)) << written;
    EXPECT_EQ(back, c.time) << written;
  }
  // The locale belongs to the whole process, so later tests would run under the changed one
  // without this.
  std::setlocale(LC_ALL, before.c_str());
}

TEST(AccountsFile, AFileReadInPartIsKeptAsideBeforeTheNextSave) {
  accountstest::FixedClock clock;
  const fs::path dir = TempFolder() / "damaged";
  // Copies left by an earlier run would break the checks for files that must not exist yet.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "accounts.csv";
  const std::string original = Line("+a") + "\n" + Line("@b") + "\n" + Line41("@c") + "\n" + Line("@d") + "\n";
  std::ofstream(path, std::ios::binary) << original;

  CUserAccountList list;
  // Load succeeds as soon as one account was read, even though it stopped at the short third line.
  // The list then holds a and b.
  ASSERT_TRUE(list.Load(path));
  EXPECT_EQ(list.Accounts().size(), 2u);
  // The suffix is the fixed clock's date and time, 2026-12-14 12:00:00, which makes the name
  // predictable.
  const fs::path copy = dir / "accounts.csv.damaged-20261214_120000";
  EXPECT_FALSE(fs::exists(copy)) << "nothing is written while reading";

  ASSERT_EQ(list.Save(path), 2);
  EXPECT_EQ(ReadAll(copy), original);
  EXPECT_NE(vktest::LogText().find("Accounts file [" + path.string() + "] could not be read; kept as [" +
                                   copy.string() + "]"),
            std::string::npos);
  // The save writes the list as loaded, so the short line and what followed it now exist in the
  // copy alone.
  EXPECT_EQ(ReadAll(path).find("@c"), std::string::npos);

  // Kept once: the next save writes over the file without a second copy.
  clock.Advance(5);
  // The clock has moved by 5 seconds, so a second copy would get the name ending in 120005, which
  // the next line looks for.
  ASSERT_EQ(list.Save(path), 2);
  EXPECT_FALSE(fs::exists(dir / "accounts.csv.damaged-20261214_120005"));
}

// What a load and the next save leave on disk: a missing or empty file is
// written; a file read only in part is copied aside first, and a second
// damaged start in the same second keeps a second copy (none is written
// over).
TEST(AccountsFile, WhatALoadAndTheNextSaveLeaveOnDisk) {
  // The clock stands still for the whole test, so the copies made in the table's last case and in
  // the second part below get the same time in their names.
  accountstest::FixedClock clock;
  const fs::path dir = TempFolder() / "cases";
  // The second of three lines is short, so one account loads and the good third line is not
  // reached.
  const std::string damaged = Line("+a") + "\n" + Line41("@b") + "\n" + Line("@c") + "\n";
  // The damaged case has to stay last: the folder is emptied before each case, and the part after
  // the loop needs the copy this case leaves there.
  const struct {
    const char* what;
    const char* bytes;  // null: no file
    int loaded;
    std::vector<std::string> copies;
  } cases[] = {
      {"missing", nullptr, 0, {}},
      {"empty", "", 0, {}},
      {"damaged", damaged.c_str(), 1, {"accounts.csv.damaged-20261214_120000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path path = dir / "accounts.csv";
    if (c.bytes) std::ofstream(path, std::ios::binary) << c.bytes;
    CUserAccountList list;
    // Load returns false when it read no account, which covers both the missing and the empty
    // file. The save afterwards still has to work.
    EXPECT_EQ(list.Load(path), c.loaded > 0);
    EXPECT_EQ(list.Accounts().size(), size_t(c.loaded));
    CUserAccount added("new", "pw", false, false);
    added.InitHistory("pw");
    list.Add(added);
    ASSERT_EQ(list.Save(path), c.loaded + 1);
    std::vector<std::string> kept;
    // Collects whatever lies beside the accounts file, so an unexpected extra file fails the case
    // too. Directory order is unspecified, which does not matter while a case has at most one
    // copy.
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path() != path) kept.push_back(e.path().filename());
    EXPECT_EQ(kept, c.copies);
    for (const auto& copy : c.copies) {
      EXPECT_EQ(ReadAll(dir / copy), c.bytes);
    }
  }

  // A second damaged file in the same second: its own copy, the first kept.
  const fs::path path = dir / "accounts.csv";
  // Written over the file the last case saved. Its bytes differ from the first damaged text, so
  // the two copies can be told apart.
  const std::string second = Line("+z") + "\n" + Line41("@y") + "\n";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << second;
  CUserAccountList list;
  ASSERT_TRUE(list.Load(path));
  ASSERT_EQ(list.Save(path), 1);
  EXPECT_EQ(ReadAll(dir / "accounts.csv.damaged-20261214_120000"), damaged);
  // The name with this second is already taken, so the new copy gets "-2" at its end.
  EXPECT_EQ(ReadAll(dir / "accounts.csv.damaged-20261214_120000-2"), second);
}

// A file Vorlign may not read, or read but not write, as a user who is not
// root (root reads and writes it all the same): the save refuses with the
// system's reason and the file stays byte for byte; a damaged read-only file
// is copied aside before the write is refused.
TEST(AccountsFile, AFileThatCannotBeReadOrWrittenIsNeverWrittenOver) {
  const std::string whole = Line("+a") + "\n" + Line("@b") + "\n";
  const std::string damaged = Line("+a") + "\n" + Line41("@b") + "\n";
  // The read-only modes include others_read, because the process without root rights may not own
  // the file. Loaded counts the accounts before the first short line, and copied tells whether a
  // second file must appear.
  const struct {
    const char* what;
    std::string bytes;
    fs::perms mode;
    int loaded;
    bool copied;
  } cases[] = {
      {"unreadable", whole, fs::perms::none, 0, false},
      {"read-only", whole, fs::perms::owner_read | fs::perms::others_read, 2, false},
      {"read-only, damaged", damaged, fs::perms::owner_read | fs::perms::others_read, 1, true},
  };
  vktest::TempDir root("vorlign-accounts-modes");
  // The unprivileged user needs write access to the folder, or the copy of the damaged file could
  // not be created there.
  fs::permissions(root.Path(), fs::perms::all);
  const fs::path path = root / "accounts.csv";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Removing a file takes rights on its folder, not on the file, so the read-only file of the
    // case before is no obstacle.
    for (const auto& e : fs::directory_iterator(root.Path())) fs::remove(e.path());
    std::ofstream(path, std::ios::binary) << c.bytes;
    fs::permissions(path, c.mode);
    std::string why;
    // The callback reports through its return value: 0 for success, or the number of the check
    // that failed, as the message below lists them. An empty result means it could not be run this
    // way, and the test is skipped.
    const auto failed = vktest::RunUnprivileged(
        [&]() -> int {
          CUserAccountList list;
          // The result of Load is not checked here; the number of accounts shows how far it came,
          // 0 for the unreadable file.
          list.Load(path);
          if (list.Accounts().size() != size_t(c.loaded)) return 1;
          CUserAccount added("new", "pw", false, false);
          added.InitHistory("pw");
          list.Add(added);
          std::string error;
          if (list.Save(path, &error) != -1) return 2;
          return error == "Permission denied" ? 0 : 3;
        },
        why);
    if (!failed) GTEST_SKIP() << "needs a user who is not root: " << why;
    EXPECT_EQ(*failed, 0) << "1: accounts read, 2: saved, 3: reason";
    // With no permission bits set, a test that is not run by root could not read the file back
    // either.
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(ReadAll(path), c.bytes);
    std::vector<fs::path> others;
    for (const auto& e : fs::directory_iterator(root.Path()))
      if (e.path() != path) others.push_back(e.path());
    // In the damaged case the one other file is the copy, which must exist although the save
    // itself was refused.
    ASSERT_EQ(others.size(), c.copied ? 1u : 0u);
    if (c.copied) {
      EXPECT_EQ(ReadAll(others[0]), c.bytes);
    }
  }
}

// The file keeps one account a line, so a new name may hold no line break
// or other control character; names of that kind already in the file still
// load, and the accounts after them too.
TEST(AccountsFile, ControlCharactersInNames) {
  // The escapes are UTF-8 bytes. U+2026, which is allowed, and U+2028, which is not, differ just
  // in their third byte, a6 against a8, so the check has to look at whole characters. The NUL case
  // passes its length 3, because the string would otherwise end after "a".
  const struct {
    const char* what;
    std::string name;
    bool allowed;
  } cases[] = {
      {"plain", "anna", true},
      {"comma and quotes", "Smith, \"Bob\"", true},
      {"non-ASCII", "J\xc3\xb6rg \xe2\x80\xa6", true},
      {"line feed", "a\nb", false},
      {"carriage return", "a\rb", false},
      {"tab", "\tx", false},
      {"NUL", std::string("a\0b", 3), false},
      {"DEL", "x\x7f", false},
      {"next line U+0085", "x\xc2\x85", false},
      {"line separator U+2028", "x\xe2\x80\xa8y", false},
      {"paragraph separator U+2029", "x\xe2\x80\xa9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAccountNameAllowed(c.name), c.allowed) << c.what;

  const fs::path path = TempFolder() / "control.csv";
  // Neither a tab nor the byte 1 ends a line, so these names stay whole. "last" proves that
  // reading went on after them.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << Line("+root") << "\n"
                                                          << Line("@ta\tb") << "\n"
                                                          << Line("@x\x01y") << "\n"
                                                          << Line("@last") << "\n";
  CUserAccountList list;
  ASSERT_TRUE(list.Load(path));
  std::vector<std::string> names;
  list.GetUserNames(names);
  EXPECT_EQ(names, (std::vector<std::string>{"root", "ta\tb", "x\x01y", "last"}));
}

TEST(AccountsFile, ASaveThatFailsReportsWhyAndKeepsTheOldFile) {
  accountstest::FixedClock clock;
  CUserAccountList list;
  CUserAccount a("anna", "pw", false, false);
  a.InitHistory("pw");
  list.Add(a);
  std::string error;
  // The folder does not exist, so the file cannot be created. Save then returns -1 and puts the
  // system's reason into error.
  EXPECT_EQ(list.Save("/nonexistent-folder/accounts.csv", &error), -1);
  EXPECT_EQ(error, "No such file or directory");

  CUserAccountList none;
  EXPECT_FALSE(none.Load("/nonexistent-folder/accounts.csv"));
  const fs::path empty = TempFolder() / "empty.csv";
  std::ofstream(empty, std::ios::binary) << "";
  // The file opens without trouble; Load still returns false because it holds no account.
  EXPECT_FALSE(none.Load(empty)) << "no account read";
}

TEST(CSVFile, SplitsAndJoinsFields) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
  // An unclosed quote runs to the end of the line. A comma at the end adds no field, so an
  // accounts line whose last time is empty counts as 41 fields and is refused.
  const Case cases[] = {
      {"", {}},
      {"a,b,c", {"a", "b", "c"}},
      {"a,,c", {"a", "", "c"}},
      {"a,b,", {"a", "b"}},  // no empty last field
      {"\"x,y\",z", {"x,y", "z"}},
      {"\"he said \"\"no\"\"\",2", {"he said \"no\"", "2"}},
      {"\"open", {"open"}},
      {"\"end\"", {"end"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CCSVFile::SplitLine(c.line), c.fields) << c.line;
  // Fields with a comma or a quote are put in quotes, others stay bare. The empty last field shows
  // as the comma at the end.
  EXPECT_EQ(CCSVFile::JoinLine({"x,y", "say \"a\"", "plain", ""}), "\"x,y\",\"say \"\"a\"\"\",plain,");
}

}  // namespace
