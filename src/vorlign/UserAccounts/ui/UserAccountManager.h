#pragma once
// The entry point of the user-accounts module: the accounts, the logged-in
// user, the login sequence (banner, login, forced change, summary) and the
// account commands. Nothing in the program creates one; a shell wires it in.
#include <filesystem>
#include <string>
#include <vector>

#include "vorlign/UserAccounts/UserAccountList.h"

class QWidget;

class CUserAccountManager {
 public:
  const std::string& GetCurrentUserName() const { return currentUser_; }
  void SetCurrentUserName(const std::string& name) { currentUser_ = name; }
  CUserAccount* GetCurrentAccount() { return accounts_.Find(currentUser_); }

  CUserAccount* FindAccount(const std::string& name) { return accounts_.Find(name); }
  bool AccountExists(const std::string& name) const { return accounts_.Exists(name); }
  // False, with the refusal logged and in `refusal`, for a name the
  // accounts file cannot keep on one line.
  bool AddAccount(const CUserAccount& account, std::string* refusal = nullptr);
  void DeleteAccountByName(const std::string& name) { accounts_.Delete(name); }
  void LockAccount(const std::string& name) { accounts_.Lock(name); }
  void UnlockAccountByName(const std::string& name) { accounts_.Unlock(name); }
  void GetUserNames(std::vector<std::string>& names) const { accounts_.GetUserNames(names); }
  const CUserAccountList& Accounts() const { return accounts_; }

  void SetFilePath(const std::filesystem::path& path) { filePath_ = path; }
  const std::filesystem::path& GetFilePath() const { return filePath_; }
  bool LoadAccounts();
  // True when at least one account was written.
  bool SaveAccounts();
  // The system's reason when the last save could not write the file; empty
  // when it wrote.
  const std::string& GetSaveError() const { return saveError_; }
  // For the dialogs: saves, and when the file could not be written shows one
  // box naming it and the reason; false then.
  bool SaveAccountsOrReport(QWidget* parent);
  bool LoadDictionary();

  bool IsCurrentUserAdmin();

  // Administrator commands; each returns false.
  bool CreateAccount();
  bool DeleteAccount();
  bool UnlockAccount();
  bool SecuritySettings();

  bool ChangePassword();
  // Mode 1: must be changed; 2: expired.
  bool ChangePasswordForced(int mode);
  // True when a user is logged in at the end of the sequence.
  bool Login(bool timedOut);

 private:
  std::string currentUser_;
  CUserAccountList accounts_;
  std::filesystem::path filePath_;
  std::string saveError_;
};
