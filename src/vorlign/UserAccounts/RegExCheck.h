#pragma once
// One password rule: a pattern and whether a password must match it. The
// patterns are only kept; the check passes every password.
#include <string>
#include <vector>

class CRegExCheck {
 public:
  CRegExCheck() = default;
  CRegExCheck(std::string pattern, bool mustMatch) : pattern_(std::move(pattern)), mustMatch_(mustMatch) {}

  const std::string& GetPattern() const { return pattern_; }
  bool GetMustMatch() const { return mustMatch_; }

  bool Check(const std::string& password) const;

 private:
  std::string pattern_;
  bool mustMatch_ = false;
};

// The module's rule list, empty until InitPasswordRules.
std::vector<CRegExCheck>& PasswordRules();
// Appends the seven rules.
void InitPasswordRules();
