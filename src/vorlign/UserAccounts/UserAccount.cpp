/*
 * Keeps the password state and login records of one account and answers questions from them.
 * SetPassword moves the password in force into the history before it replaces it, and AddAttempt
 * sorts logins by result into two lists; both add through PushRolling. NeverDate stands for "no
 * such time" in the queries.
 */
#include "vorlign/UserAccounts/UserAccount.h"

#include "platform/Settings.h"
#include "vorlign/UserAccounts/PasswordHash.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// Lists hold at most 10 entries: the oldest goes first.
template <class T>
void PushRolling(std::vector<T>& list, const T& entry) {
  // At most one entry goes per call: a list of 10 stays at 10, but one already longer keeps its
  // length.
  if (list.size() > CUserAccount::kListSize - 1) list.erase(list.begin());
  list.push_back(entry);
}

}  // namespace

bool IsAccountNameAllowed(const std::string& name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return false;
    // Gives 0 past the end, so a sequence cut off by the end of the name matches neither test. C2
    // 85 is refused; E2 80 A6, an ellipsis, is allowed.
    const auto next = [&](size_t k) { return i + k < name.size() ? static_cast<unsigned char>(name[i + k]) : 0; };
    if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) return false;                       // U+0080..U+009F
    if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) return false;  // U+2028, U+2029
  }
  return true;
}

CUserAccount::CUserAccount() {
  // These placeholders have empty salt and hash but the current time as their date, so
  // GetLastPasswordChange of a new account gives its creation time.
  for (size_t i = 0; i < kListSize; ++i) history_.emplace_back();
}

CUserAccount::CUserAccount(const std::string& name, const std::string& password, bool admin, bool locked)
    : CUserAccount() {
  name_ = name;
  admin_ = admin;
  locked_ = locked;
  SetPassword(password);
}

void CUserAccount::SetPassword(const std::string& password) {
  const COleDateTime now = COleDateTime::GetCurrentTime();
  // The archived entry is dated when it was replaced, not when it was set. The newest history date
  // is therefore the last change, which GetLastPasswordChange relies on. A first password has
  // nothing to archive.
  if (!current_.salt.empty() && !current_.hash.empty())
    PushRolling(history_, CPassword(current_.salt, current_.hash, now));
  current_.salt = GenerateSalt();
  current_.hash = SaltedHash(current_.salt, password);
  current_.created = now;
}

bool CUserAccount::CheckPassword(const std::string& password) const {
  return SaltedHash(current_.salt, password) == current_.hash;
}

bool CUserAccount::IsPasswordInHistory(const std::string& password) const {
  for (const CPassword& entry : history_)
    if (entry.hash == SaltedHash(entry.salt, password)) return true;
  return false;
}

void CUserAccount::AddAttempt(const CLoginAttempt& attempt) {
  PushRolling(attempt.result != 0 ? successes_ : failures_, attempt);
}

void CUserAccount::AddLoginAttempt(int32_t result) { AddAttempt(CLoginAttempt(result)); }

COleDateTime CUserAccount::GetLastLoginTime(int32_t kind) const {
  COleDateTime last = NeverDate();
  for (const CLoginAttempt& a : kind != 0 ? successes_ : failures_)
    if (a.result == kind && a.when > last) last = a.when;
  return last;
}

COleDateTime CUserAccount::GetLastPasswordChange() const {
  COleDateTime last = NeverDate();
  for (const CPassword& p : history_)
    if (p.created > last) last = p.created;
  return last;
}

bool CUserAccount::HasNeverLoggedIn() const { return GetLastLoginTime(1) == NeverDate(); }

int CUserAccount::CountRecentFailures() const {
  const int window = CVkWorkSpace::GetInstance()->GetFailedLoginMinutes();
  int count = 0;
  for (const CLoginAttempt& a : failures_)
    if (a.result == 0 && WholeMinutesSince(a.when) <= window) ++count;
  return count;
}

void CUserAccount::InitHistory(const std::string& password) {
  // Eleven rounds, one more than the list holds: the first archives the former password, if there
  // is one, and the next ten push it and any other older entry out.
  for (size_t i = 0; i <= kListSize; ++i) SetPassword(password);
  for (size_t i = 0; i <= kListSize; ++i) {
    AddAttempt(CLoginAttempt(NeverDate(), 1));
    AddAttempt(CLoginAttempt(NeverDate(), 0));
  }
}

void CUserAccount::MakeDefaultAdmin() {
  name_ = "admin";
  admin_ = true;
  locked_ = false;
  InitHistory(platform::settings::GetString(kUserAccountsSection, kDefaultAdminPasswordSetting, kDefaultAdminPassword));
}
