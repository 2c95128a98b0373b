// Accounts: passwords and their history, login attempts, recent failures,
// the default administrator, and the list's operations.
#include <gtest/gtest.h>

#include <filesystem>

#include "AccountsTestSupport.h"
#include "platform/Settings.h"
#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/UserAccounts/UserAccountList.h"

namespace {

TEST(UserAccount, ANewAccountIsEmptyAndHasNeverLoggedIn) {
  CUserAccount a;
  EXPECT_TRUE(a.GetName().empty());
  EXPECT_FALSE(a.IsAdmin());
  EXPECT_FALSE(a.IsLocked());
  EXPECT_TRUE(a.GetSalt().empty());
  // The password history has ten places from the start, with empty entries where nothing was kept
  // yet.
  EXPECT_EQ(a.History().size(), 10u);
  for (const CPassword& p : a.History()) EXPECT_TRUE(p.salt.empty() && p.hash.empty());
  EXPECT_TRUE(a.HasNeverLoggedIn());
  EXPECT_EQ(a.GetLastLoginTime(0), NeverDate());
}

TEST(UserAccount, TheFirstPasswordIsNotPushedIntoTheHistory) {
  accountstest::FixedClock clock;
  CUserAccount a("anna", "first", false, false);
  // A new account has no earlier password to keep, so the constructor leaves the ten history
  // entries empty.
  for (const CPassword& p : a.History()) EXPECT_TRUE(p.salt.empty());
  EXPECT_TRUE(a.CheckPassword("first"));
  clock.Advance(60);
  // Moves "first" from the current place into the history, which stays at ten entries. The new
  // password is not in the history until another one replaces it.
  a.SetPassword("second");
  EXPECT_TRUE(a.CheckPassword("second"));
  EXPECT_FALSE(a.CheckPassword("first"));
  EXPECT_TRUE(a.IsPasswordInHistory("first"));
  EXPECT_FALSE(a.IsPasswordInHistory("second"));
  EXPECT_EQ(a.History().size(), 10u);
  // The clock moved by 60 seconds after the account was made, so this is the time of the second
  // password.
  EXPECT_EQ(a.GetLastPasswordChange(), COleDateTime::GetCurrentTime());
}

TEST(UserAccount, ListsKeepTheLastTen) {
  accountstest::FixedClock clock;
  CUserAccount a;
  // Eleven successes from noon to noon + 10 seconds. The list keeps ten, so the one at noon drops
  // out and the front is noon + 1.
  for (int i = 0; i < 11; ++i) {
    a.AddLoginAttempt(1);
    clock.Advance(1);
  }
  ASSERT_EQ(a.Successes().size(), 10u);
  EXPECT_EQ(a.Successes().front().when, COleDateTime::FromTime(accountstest::kNoon + 1));
  EXPECT_EQ(a.GetLastLoginTime(1), COleDateTime::FromTime(accountstest::kNoon + 10));
  EXPECT_TRUE(a.Failures().empty());
  a.AddLoginAttempt(0);
  // The loop moves the clock once more after its last success, so this failure is at noon + 11 and
  // cannot be mistaken for it.
  EXPECT_EQ(a.GetLastLoginTime(0), COleDateTime::GetCurrentTime());
}

TEST(UserAccount, InitHistoryFillsEveryList) {
  accountstest::FixedClock clock;
  CUserAccount a("anna", "pw", false, false);
  a.InitHistory("pw");
  EXPECT_EQ(a.History().size(), 10u);
  EXPECT_EQ(a.Successes().size(), 10u);
  EXPECT_EQ(a.Failures().size(), 10u);
  // Hashes "pw" again with the entry's own salt, so this holds whether or not the entries share
  // one.
  for (const CPassword& p : a.History()) EXPECT_EQ(p.hash, SaltedHash(p.salt, "pw"));
  EXPECT_TRUE(a.IsPasswordInHistory("pw"));
  // The ten successes carry the never date, so a full list does not count as a login.
  EXPECT_TRUE(a.HasNeverLoggedIn());
  EXPECT_EQ(a.GetLastLoginTime(0), NeverDate());
}

TEST(UserAccount, RecentFailuresCountAgainstTheWindowSetting) {
  // The window is -1 minutes: no failure is ever recent.
  accountstest::FixedClock clock;
  CUserAccount a("anna", "pw", false, false);
  a.InitHistory("pw");
  // This failure has the current time, the most recent there can be, and is still not counted.
  a.AddLoginAttempt(0);
  EXPECT_EQ(a.CountRecentFailures(), 0);
}

TEST(UserAccount, TheDefaultAdministratorTakesItsPasswordFromTheSettings) {
  accountstest::FixedClock clock;
  CUserAccount builtIn;
  builtIn.MakeDefaultAdmin();
  EXPECT_EQ(builtIn.GetName(), "admin");
  EXPECT_TRUE(builtIn.IsAdmin());
  EXPECT_TRUE(builtIn.CheckPassword("mirkpol"));
  EXPECT_TRUE(builtIn.HasNeverLoggedIn());

  ASSERT_TRUE(platform::settings::SetString("UserAccounts", "DefaultAdminPassword", "s3cret!"));
  CUserAccount configured;
  configured.MakeDefaultAdmin();
  // Removed once the account is made, so that the setting does not reach later tests. The checks
  // below still hold because the account took its password in MakeDefaultAdmin.
  std::filesystem::remove(platform::settings::SettingsFile());
  EXPECT_TRUE(configured.CheckPassword("s3cret!"));
  EXPECT_FALSE(configured.CheckPassword("mirkpol"));
}

TEST(UserAccountList, OperationsOnNamesThatDoNotExistDoNothing) {
  accountstest::FixedClock clock;
  CUserAccountList list;
  list.Add(CUserAccount("anna", "pw", false, false));
  // Differs from the first name in one capital letter, so a comparison that ignored case would
  // lock or delete the wrong account below.
  list.Add(CUserAccount("Anna", "pw", true, false));
  list.Lock("nobody");
  list.Unlock("nobody");
  list.Delete("nobody");
  EXPECT_EQ(list.Find("nobody"), nullptr);
  EXPECT_FALSE(list.IsLocked("nobody"));
  list.Lock("anna");
  EXPECT_TRUE(list.IsLocked("anna"));
  EXPECT_FALSE(list.IsLocked("Anna")) << "names compare exactly";
  list.Unlock("anna");
  EXPECT_FALSE(list.IsLocked("anna"));
  list.Delete("anna");
  std::vector<std::string> names;
  list.GetUserNames(names);
  // Deleting "anna" leaves "Anna" as the one account, and the calls with "nobody" added nothing.
  EXPECT_EQ(names, std::vector<std::string>{"Anna"});
}

}  // namespace
