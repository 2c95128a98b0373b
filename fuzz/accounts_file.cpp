// The accounts file: read, written back and read again.
// Reaches: CUserAccountList::Load CAccountsFile::ReadAccounts CAccountsFile::ReadAccount CAccountsFile::ParseAccount
// Reaches: CCSVFile::ReadData CCSVFile::SplitLine COleDateTime::ParseDateTime CUserAccountList::Save
// Reaches: CAccountsFile::WriteAccounts CAccountsFile::AccountFields CCSVFile::JoinLine CUserAccount::CheckPassword
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "vorlign/UserAccounts/OleDateTime.h"
#include "vorlign/UserAccounts/UserAccountList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  const auto path = vkfuzz::WriteScratch("accounts.csv", data, size);
  CUserAccountList list;
  list.Load(path);
  if (!list.Accounts().empty()) {
    const auto copy = path.parent_path() / "accounts-copy.csv";
    list.Save(copy);
    CUserAccountList again;
    again.Load(copy);
    if (again.Accounts().size() != list.Accounts().size()) __builtin_trap();
    list.Accounts().front().CheckPassword("mirkpol");
  }
  COleDateTime time;
  time.ParseDateTime(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
