#pragma once
// The accounts in file order, and their file.
#include <filesystem>
#include <string>
#include <vector>

#include "vorlign/UserAccounts/UserAccount.h"

class CUserAccountList {
 public:
  CUserAccount* Find(const std::string& name);
  const CUserAccount* Find(const std::string& name) const;
  bool Exists(const std::string& name) const { return Find(name) != nullptr; }
  void Lock(const std::string& name);
  void Unlock(const std::string& name);
  bool IsLocked(const std::string& name) const;
  void Delete(const std::string& name);
  void Add(const CUserAccount& account) { accounts_.push_back(account); }
  void GetUserNames(std::vector<std::string>& names) const;

  // True when the file opened and at least one account was read. A file
  // that is there but cannot be opened counts as read only in part.
  bool Load(const std::filesystem::path& path);
  // The count written; -1 when the file could not be written (the old one
  // stays, and error receives the system's reason). A file whose reading
  // stopped at a line that is no record is first copied aside, as every
  // damaged file of the program is ("<name>.damaged-YYYYmmdd_HHMMSS", never
  // over an earlier copy), so the lines after it are kept.
  int Save(const std::filesystem::path& path, std::string* error = nullptr);

  const std::vector<CUserAccount>& Accounts() const { return accounts_; }

 private:
  bool KeepDamagedFile(std::string* error);

  std::vector<CUserAccount> accounts_;
  std::filesystem::path damagedFile_;  // read only up to a bad line; not yet kept
};
