/*
 * Finds and changes accounts by exact name and moves the list to and from its file through
 * CAccountsFile. Searches run from the front and take the first match; an unknown name changes
 * nothing. Load notes in damagedFile_ a file it could not read in full, and Save to that path must
 * first have a copy made.
 */
#include "vorlign/UserAccounts/UserAccountList.h"

#include <algorithm>
#include <system_error>

#include "vorlign/UserAccounts/AccountsFile.h"
#include "vorlign/core/DamagedFile.h"

// The pointer leads into the vector, so a later Add or Delete can leave it dangling.
CUserAccount* CUserAccountList::Find(const std::string& name) {
  for (CUserAccount& a : accounts_)
    if (a.GetName() == name) return &a;
  return nullptr;
}

const CUserAccount* CUserAccountList::Find(const std::string& name) const {
  return const_cast<CUserAccountList*>(this)->Find(name);
}

void CUserAccountList::Lock(const std::string& name) {
  if (CUserAccount* a = Find(name)) a->SetLocked(true);
}

void CUserAccountList::Unlock(const std::string& name) {
  if (CUserAccount* a = Find(name)) a->SetLocked(false);
}

bool CUserAccountList::IsLocked(const std::string& name) const {
  const CUserAccount* a = Find(name);
  return a != nullptr && a->IsLocked();
}

void CUserAccountList::Delete(const std::string& name) {
  auto it =
      std::find_if(accounts_.begin(), accounts_.end(), [&](const CUserAccount& a) { return a.GetName() == name; });
  if (it != accounts_.end()) accounts_.erase(it);
}

void CUserAccountList::GetUserNames(std::vector<std::string>& names) const {
  for (const CUserAccount& a : accounts_) names.push_back(a.GetName());
}

bool CUserAccountList::Load(const std::filesystem::path& path) {
  CAccountsFile file;
  if (!file.Open(path, false)) {
    // A file that is there but cannot be read is never written over from
    // nothing: the save first has to keep a copy of it.
    std::error_code ec;
    // With the error code, exists does not throw; a failed query counts as no file.
    if (std::filesystem::exists(path, ec)) damagedFile_ = path;
    return false;
  }
  const int count = file.ReadAccounts(*this);
  // The mark is set even when accounts were read and the result is true.
  if (file.StoppedEarly()) damagedFile_ = path;
  return count > 0;
}

bool CUserAccountList::KeepDamagedFile(std::string* error) {
  std::string why;
  const std::filesystem::path copy = vkfiles::KeepDamagedFile(damagedFile_, "Accounts file", &why);
  // Nothing to keep when the file is gone; a copy that failed keeps the
  // file from being written over.
  if (copy.empty() && !why.empty()) {
    if (error) *error = why;
    return false;
  }
  // Cleared only once the copy is settled, so a failed one is tried again at the next save and a
  // finished one is not repeated.
  damagedFile_.clear();
  return true;
}

int CUserAccountList::Save(const std::filesystem::path& path, std::string* error) {
  // Must come before the file is opened for writing. Saving to another path skips the copy and
  // leaves the mark in place.
  if (!damagedFile_.empty() && damagedFile_ == path && !KeepDamagedFile(error)) return -1;
  CAccountsFile file;
  if (!file.Open(path, true)) {
    if (error) *error = file.GetError();
    return -1;
  }
  const int count = file.WriteAccounts(*this);
  // A failed close also gives -1, even after all accounts were written.
  if (count < 0 || !file.Close()) {
    if (error) *error = file.GetError();
    return -1;
  }
  return count;
}
