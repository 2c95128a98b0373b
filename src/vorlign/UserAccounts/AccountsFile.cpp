/*
 * Turns accounts into CSV records and back on top of the line reader and writer of CCSVFile.
 * Reading takes a line's fields through ParseAccount, and AccountFields builds the same field
 * order for writing, so the two must change together. A reading loop ends at the first line that
 * does not parse, and stoppedEarly_ keeps that apart from the end of the file.
 */
#include "vorlign/UserAccounts/AccountsFile.h"

#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/UserAccounts/UserAccount.h"
#include "vorlign/UserAccounts/UserAccountList.h"

namespace {

// Field 0 is flag and name, 1 the current password. History takes 2 to 21 as password and time
// pairs, successes 22 to 31, failures 32 to 41. These starts rest on lists of 10 entries.
constexpr size_t kHistoryFirst = 2;
constexpr size_t kSuccessFirst = 22;
constexpr size_t kFailureFirst = 32;

// Salt (first 8 characters) and hash (the rest) of a password field of at
// least 9 characters.
bool SplitPassword(const std::string& field, CPassword& password) {
  // Steps over whole UTF-8 characters: bytes of the form 10xxxxxx continue the one before. A salt
  // with two-byte characters is therefore longer in bytes than in characters.
  size_t pos = 0;
  for (size_t n = 0; n < kSaltLength; ++n) {
    if (pos >= field.size()) return false;
    ++pos;
    while (pos < field.size() && (static_cast<unsigned char>(field[pos]) & 0xC0) == 0x80) ++pos;
  }
  // Nothing left after the salt means no hash, so the field is refused.
  if (pos >= field.size()) return false;
  password.salt = field.substr(0, pos);
  password.hash = field.substr(pos);
  return true;
}

bool ParseTime(const std::string& field, COleDateTime& time) { return !field.empty() && time.ParseDateTime(field); }

}  // namespace

bool CAccountsFile::ParseAccount(const std::vector<std::string>& f, CUserAccount& account) {
  // This check covers every index used below; fields past the last one are ignored.
  if (f.size() < kFieldCount) return false;
  // The flag needs at least one character of name after it.
  if (f[0].size() < 2) return false;
  account.SetAdmin(f[0][0] == '+');
  account.SetLocked(f[0][0] == '-');
  account.SetName(f[0].substr(1));
  CPassword current;  // created now: the file does not keep it
  if (!SplitPassword(f[1], current)) return false;
  account.Current() = current;
  // The lists are gathered here and handed over once all fields have parsed. Flags, name and
  // current password are already set by then, so after false the account is half filled and should
  // be dropped.
  std::vector<CPassword> history;
  for (size_t i = 0; i < CUserAccount::kListSize; ++i) {
    CPassword entry;
    if (!SplitPassword(f[kHistoryFirst + 2 * i], entry) || !ParseTime(f[kHistoryFirst + 2 * i + 1], entry.created))
      return false;
    history.push_back(entry);
  }
  std::vector<CLoginAttempt> successes, failures;
  for (size_t i = 0; i < CUserAccount::kListSize; ++i) {
    // The result is not stored: the column a time stands in decides between 1 and 0.
    CLoginAttempt success(NeverDate(), 1), failure(NeverDate(), 0);
    if (!ParseTime(f[kSuccessFirst + i], success.when) || !ParseTime(f[kFailureFirst + i], failure.when)) return false;
    successes.push_back(success);
    failures.push_back(failure);
  }
  account.History() = std::move(history);
  account.Successes() = std::move(successes);
  account.Failures() = std::move(failures);
  return true;
}

std::vector<std::string> CAccountsFile::AccountFields(const CUserAccount& account) {
  std::vector<std::string> f;
  f.reserve(kFieldCount);
  f.push_back((account.IsAdmin() ? "+" : account.IsLocked() ? "-" : "@") + account.GetName());
  f.push_back(account.GetPasswordText());
  // Every account keeps 10 entries of each list. Should one hold fewer, or
  // an entry without a password, the gaps are written so that the line still
  // reads back: the current password, and the never-date.
  for (size_t i = 0; i < CUserAccount::kListSize; ++i) {
    const auto& h = account.History();
    const bool have = i < h.size() && !h[i].salt.empty() && !h[i].hash.empty();
    f.push_back(have ? h[i].salt + h[i].hash : account.GetPasswordText());
    f.push_back((i < h.size() ? h[i].created : NeverDate()).FormatStored());
  }
  for (const auto* list : {&account.Successes(), &account.Failures()})
    for (size_t i = 0; i < CUserAccount::kListSize; ++i)
      f.push_back((i < list->size() ? (*list)[i].when : NeverDate()).FormatStored());
  return f;
}

bool CAccountsFile::ReadAccount(CUserAccount& account) {
  std::vector<std::string> fields;
  // The end of the file leaves stoppedEarly_ as it was; ReadAccounts clears it before its loop.
  if (!ReadData(fields)) return false;
  if (ParseAccount(fields, account)) return true;
  // An empty line lands here too, since it splits into no fields.
  stoppedEarly_ = true;
  return false;
}

bool CAccountsFile::WriteAccount(const CUserAccount& account) { return WriteData(AccountFields(account)); }

int CAccountsFile::ReadAccounts(CUserAccountList& list) {
  stoppedEarly_ = false;
  int count = 0;
  for (;;) {
    // A fresh account each round, so a failed parse leaves nothing behind in the list.
    CUserAccount account;
    if (!ReadAccount(account)) break;
    list.Add(account);
    ++count;
  }
  return count;
}

int CAccountsFile::WriteAccounts(const CUserAccountList& list) {
  int count = 0;
  for (const CUserAccount& account : list.Accounts()) {
    // A record without a name would fail ParseAccount and end a later read at that line.
    if (account.GetName().empty()) continue;
    if (!WriteAccount(account)) return -1;
    ++count;
  }
  return count;
}
