// The accounts file: hand-written lines read, accounts written and read back,
// a file read only in part kept aside, and times the same under every locale.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "AccountsTestSupport.h"
#include "LogText.h"
#include "vorlign/UserAccounts/AccountsFile.h"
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
  std::string line = first + "," + kPassword;
  for (int i = 0; i < 10; ++i) line += "," + kPassword + "," + historyTime;
  for (int i = 0; i < 10; ++i) line += ",12/13/2026 11:59:59 PM";
  for (int i = 0; i < 9; ++i) line += ",1/1/2000";
  return line + "," + lastField;
}

std::string Line41(const std::string& first) {
  const std::string full = Line(first);
  return full.substr(0, full.rfind(','));
}

fs::path TempFolder() {
  const fs::path dir = fs::temp_directory_path() / ("vk-accounts-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ReadCase {
  const char* what;
  std::string text;
  int count;
  bool stoppedEarly;
  std::vector<std::string> names;
};

TEST(AccountsFile, ReadsHandWrittenLines) {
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
  EXPECT_TRUE(admin.IsPasswordInHistory("mirkpol"));
  EXPECT_EQ(admin.Current().created, COleDateTime::GetCurrentTime()) << "the file does not keep it";
  EXPECT_EQ(admin.GetLastPasswordChange(), COleDateTime(2026, 12, 14, 9, 5, 7));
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
    a.InitHistory("secret");
    list.Add(a);
  }
  CUserAccount lockedAdmin("boss", "secret", true, true);
  lockedAdmin.InitHistory("secret");
  list.Add(lockedAdmin);
  CUserAccount nameless;
  list.Add(nameless);
  ASSERT_EQ(list.Save(path), 5) << "the account without a name is not written";

  const std::string text = ReadAll(path);
  EXPECT_EQ(text.rfind("\"@Smith, Anna\",", 0), 0u) << text.substr(0, 40);
  EXPECT_NE(text.find("\n\"@say \"\"hi\"\"\","), std::string::npos);
  EXPECT_NE(text.find("\n+boss,"), std::string::npos) << "an administrator is always written with '+'";
  EXPECT_EQ(text.find('\r'), std::string::npos);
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

TEST(AccountsFile, TheNeverDateAndOtherTimesReadBackUnderAnotherLocale) {
  struct Case {
    COleDateTime time;
    const char* text;
  };
  const Case cases[] = {
      {NeverDate(), "1/1/2000"},
      {COleDateTime(2026, 12, 14, 0, 0, 1), "12/14/2026 12:00:01 AM"},
      {COleDateTime(2026, 7, 4, 12, 30, 0), "7/4/2026 12:30:00 PM"},
      {COleDateTime(1999, 1, 31, 23, 59, 59), "1/31/1999 11:59:59 PM"},
  };
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const Case& c : cases) {
    std::setlocale(LC_ALL, "C");
    const std::string written = c.time.FormatStored();
    EXPECT_EQ(written, c.text);
    std::setlocale(LC_ALL, "C.UTF-8");
    COleDateTime back(1900, 1, 1, 0, 0, 0);
    EXPECT_TRUE(back.ParseDateTime(written)) << written;
    EXPECT_EQ(back, c.time) << written;
  }
  std::setlocale(LC_ALL, before.c_str());
}

TEST(AccountsFile, AFileReadInPartIsKeptAsideBeforeTheNextSave) {
  accountstest::FixedClock clock;
  const fs::path dir = TempFolder() / "damaged";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path path = dir / "accounts.csv";
  const std::string original = Line("+a") + "\n" + Line("@b") + "\n" + Line41("@c") + "\n" + Line("@d") + "\n";
  std::ofstream(path, std::ios::binary) << original;

  CUserAccountList list;
  ASSERT_TRUE(list.Load(path));
  EXPECT_EQ(list.Accounts().size(), 2u);
  const fs::path copy = dir / "accounts.csv.damaged-20261214_120000";
  EXPECT_FALSE(fs::exists(copy)) << "nothing is written while reading";

  ASSERT_EQ(list.Save(path), 2);
  EXPECT_EQ(ReadAll(copy), original);
  EXPECT_NE(vktest::LogText().find("was read only in part; kept as [" + copy.string() + "]"), std::string::npos);
  EXPECT_EQ(ReadAll(path).find("@c"), std::string::npos);

  // Kept once: the next save writes over the file without a second copy.
  clock.Advance(5);
  ASSERT_EQ(list.Save(path), 2);
  EXPECT_FALSE(fs::exists(dir / "accounts.csv.damaged-20261214_120005"));
}

TEST(AccountsFile, ASaveThatFailsReportsWhyAndKeepsTheOldFile) {
  accountstest::FixedClock clock;
  CUserAccountList list;
  CUserAccount a("anna", "pw", false, false);
  a.InitHistory("pw");
  list.Add(a);
  std::string error;
  EXPECT_EQ(list.Save("/nonexistent-folder/accounts.csv", &error), -1);
  EXPECT_EQ(error, "No such file or directory");

  CUserAccountList none;
  EXPECT_FALSE(none.Load("/nonexistent-folder/accounts.csv"));
  const fs::path empty = TempFolder() / "empty.csv";
  std::ofstream(empty, std::ios::binary) << "";
  EXPECT_FALSE(none.Load(empty)) << "no account read";
}

TEST(CSVFile, SplitsAndJoinsFields) {
  struct Case {
    std::string line;
    std::vector<std::string> fields;
  };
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
  EXPECT_EQ(CCSVFile::JoinLine({"x,y", "say \"a\"", "plain", ""}), "\"x,y\",\"say \"\"a\"\"\",plain,");
}

}  // namespace
