/*
 * Holds one rule list for the whole program, created at the first call of PasswordRules.
 * InitPasswordRules appends without clearing, so a second call would list every rule twice.
 */
#include "vorlign/UserAccounts/RegExCheck.h"

bool CRegExCheck::Check(const std::string& /*password*/) const { return true; }

std::vector<CRegExCheck>& PasswordRules() {
  static std::vector<CRegExCheck> rules;
  return rules;
}

void InitPasswordRules() {
  static const CRegExCheck kRules[] = {
      {"[A-Z]", true},
      {"[a-z]", true},
      {"\\d", true},
      {"[^a-zA-Z0-9]", true},
      {"^[\\!-~]+$", true},
      {"\\d\\d\\d-\\d\\d\\d\\d", false},
      {"\\d-\\d\\d?-\\d", false},
  };
  for (const CRegExCheck& rule : kRules) PasswordRules().push_back(rule);
}
