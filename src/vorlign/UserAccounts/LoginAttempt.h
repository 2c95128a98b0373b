#pragma once
// One login attempt of an account: when, and 1 for success or 0 for failure.
#include <cstdint>

#include "vorlign/UserAccounts/OleDateTime.h"

class CLoginAttempt {
 public:
  // Now, with the given result.
  explicit CLoginAttempt(int32_t result = 0) : when(COleDateTime::GetCurrentTime()), result(result) {}
  CLoginAttempt(const COleDateTime& when, int32_t result) : when(when), result(result) {}

  COleDateTime when;
  int32_t result = 0;
};
