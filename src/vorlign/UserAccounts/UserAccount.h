#pragma once
// One named account: flags, the password in force, the last 10 passwords and
// the last 10 successful and failed logins (oldest first).
#include <cstdint>
#include <string>
#include <vector>

#include "vorlign/UserAccounts/LoginAttempt.h"
#include "vorlign/UserAccounts/Password.h"

// [UserAccounts] DefaultAdminPassword of Vorlign.ini (never written by the program).
inline constexpr const char* kDefaultAdminPasswordSetting = "DefaultAdminPassword";
inline constexpr const char* kDefaultAdminPassword = "mirkpol";

// The accounts file keeps one account a line: a name may hold no line break
// or other control character (C0, DEL, C1, the line and paragraph
// separators). Names already in the file are read as they are.
bool IsAccountNameAllowed(const std::string& name);
inline constexpr const char* kAccountNameRefusal =
    "The username must not contain a line break or another control character.";

class CUserAccount {
 public:
  static constexpr size_t kListSize = 10;

  CUserAccount();
  CUserAccount(const std::string& name, const std::string& password, bool admin, bool locked);

  void SetPassword(const std::string& password);
  bool CheckPassword(const std::string& password) const;
  bool IsPasswordInHistory(const std::string& password) const;
  void AddLoginAttempt(int32_t result);
  COleDateTime GetLastLoginTime(int32_t kind) const;
  COleDateTime GetLastPasswordChange() const;
  bool HasNeverLoggedIn() const;
  int CountRecentFailures() const;
  void InitHistory(const std::string& password);
  // "admin", an administrator whose history holds the setting's password.
  void MakeDefaultAdmin();

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  bool IsAdmin() const { return admin_; }
  void SetAdmin(bool admin) { admin_ = admin; }
  bool IsLocked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  const std::string& GetSalt() const { return current_.salt; }
  const std::string& GetHash() const { return current_.hash; }
  std::string GetPasswordText() const { return current_.salt + current_.hash; }

  // The records as they are read and written.
  CPassword& Current() { return current_; }
  const CPassword& Current() const { return current_; }
  std::vector<CLoginAttempt>& Successes() { return successes_; }
  const std::vector<CLoginAttempt>& Successes() const { return successes_; }
  std::vector<CLoginAttempt>& Failures() { return failures_; }
  const std::vector<CLoginAttempt>& Failures() const { return failures_; }
  std::vector<CPassword>& History() { return history_; }
  const std::vector<CPassword>& History() const { return history_; }

 private:
  void AddAttempt(const CLoginAttempt& attempt);

  std::string name_;
  bool admin_ = false;
  bool locked_ = false;
  CPassword current_;
  std::vector<CLoginAttempt> successes_;
  std::vector<CLoginAttempt> failures_;
  std::vector<CPassword> history_;
};
