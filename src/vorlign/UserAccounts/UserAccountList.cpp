#include "vorlign/UserAccounts/UserAccountList.h"

#include <algorithm>
#include <system_error>

#include "vorlign/UserAccounts/AccountsFile.h"
#include "vorlign/core/LogFile.h"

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
  if (!file.Open(path, false)) return false;
  const int count = file.ReadAccounts(*this);
  if (file.StoppedEarly()) damagedFile_ = path;
  return count > 0;
}

bool CUserAccountList::KeepDamagedFile(std::string* error) {
  const COleDateTime now = COleDateTime::GetCurrentTime();
  std::filesystem::path copy = damagedFile_;
  copy += ".damaged-" + now.Format("%Y%m%d_%H%M%S");
  std::error_code ec;
  std::filesystem::copy_file(damagedFile_, copy, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec && std::filesystem::exists(damagedFile_)) {
    if (error) *error = ec.message();
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Accounts file [%s] could not be kept aside: %s",
                                      damagedFile_.string().c_str(), ec.message().c_str());
    return false;
  }
  if (!ec)
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Accounts file [%s] was read only in part; kept as [%s].",
                                      damagedFile_.string().c_str(), copy.string().c_str());
  damagedFile_.clear();
  return true;
}

int CUserAccountList::Save(const std::filesystem::path& path, std::string* error) {
  if (!damagedFile_.empty() && damagedFile_ == path && !KeepDamagedFile(error)) return -1;
  CAccountsFile file;
  if (!file.Open(path, true)) {
    if (error) *error = file.GetError();
    return -1;
  }
  const int count = file.WriteAccounts(*this);
  if (count < 0 || !file.Close()) {
    if (error) *error = file.GetError();
    return -1;
  }
  return count;
}
