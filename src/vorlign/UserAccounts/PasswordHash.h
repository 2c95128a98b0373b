#pragma once
// Salts, hash texts and the checks a new password must pass.
#include <string>
#include <string_view>

inline constexpr int kMaxPasswordLength = 120;
inline constexpr size_t kSaltLength = 8;

// Settings of Vorlign.ini read by the module (never written by it).
inline constexpr const char* kUserAccountsSection = "UserAccounts";
inline constexpr const char* kPepperSetting = "Pepper";
inline constexpr const char* kDefaultPepper = "K%O^V&A*";

// The pepper appended to every password: [UserAccounts] Pepper.
std::string Pepper();

// 8 characters of the salt alphabet from the module's own generator, seeded
// from the clock's seconds at every call: salts of one second are equal.
std::string GenerateSalt();
// The 88-character hash text of password, salt and pepper.
std::string SaltedHash(const std::string& salt, const std::string& password);
// True when the password may be used; otherwise false with the reason.
bool ValidatePassword(const std::string& password, std::string& error);

// Text lengths as the program counts them: UTF-16 units.
std::u16string Utf8ToUtf16(std::string_view utf8);
size_t Utf16Length(std::string_view utf8);
