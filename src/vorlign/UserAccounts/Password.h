#pragma once
// A password as an account keeps it: salt, hash text and when it was set.
#include <string>

#include "vorlign/UserAccounts/OleDateTime.h"

class CPassword {
 public:
  CPassword() : created(COleDateTime::GetCurrentTime()) {}
  CPassword(std::string salt, std::string hash, const COleDateTime& created)
      : salt(std::move(salt)), hash(std::move(hash)), created(created) {}

  std::string salt;
  std::string hash;
  COleDateTime created;
};
