#pragma once
// The accounts file: one account a line, 42 fields (flag and name, the
// current password, 10 history entries with their times, 10 success and 10
// failure times). Each password field is the 8-character salt followed by
// the hash text.
#include "vorlign/UserAccounts/CSVFile.h"

class CUserAccount;
class CUserAccountList;

class CAccountsFile : public CCSVFile {
 public:
  static constexpr size_t kFieldCount = 42;

  using CCSVFile::CCSVFile;

  // True when a whole record was read; false at the end or at a line that
  // is no record (StoppedEarly then tells which).
  bool ReadAccount(CUserAccount& account);
  bool WriteAccount(const CUserAccount& account);
  // Appends records until one does not read; the count read.
  int ReadAccounts(CUserAccountList& list);
  // Every account with a name; the count written, -1 on a write fault.
  int WriteAccounts(const CUserAccountList& list);

  // The last read stopped at a line that is no record, not at the end.
  bool StoppedEarly() const { return stoppedEarly_; }

  static bool ParseAccount(const std::vector<std::string>& fields, CUserAccount& account);
  static std::vector<std::string> AccountFields(const CUserAccount& account);

 private:
  bool stoppedEarly_ = false;
};
