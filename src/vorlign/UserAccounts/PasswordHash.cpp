/*
 * Makes salts and hash texts and decides whether a new password may be used. SaltedHash joins its
 * parts and leaves the digest to CPasswordDigest; it reads the pepper setting at each call, so
 * hashes stored under another pepper no longer match. ValidatePassword stops at the first check
 * that fails, and counts length through the UTF-8 decoder at the end.
 */
#include "vorlign/UserAccounts/PasswordHash.h"

#include <cstdint>
#include <cstdio>

#include "platform/Settings.h"
#include "vorlign/UserAccounts/DictionaryCheck.h"
#include "vorlign/UserAccounts/OleDateTime.h"
#include "vorlign/UserAccounts/PasswordDigest.h"
#include "vorlign/UserAccounts/RegExCheck.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

constexpr char kSaltAlphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz!#$%&*+=";
static_assert(sizeof kSaltAlphabet - 1 == 70);

// The module's own generator, the runtime's linear congruential one.
class SaltGenerator {
 public:
  explicit SaltGenerator(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    // Unsigned arithmetic wraps at 32 bits. From state 0 the step gives 2531011, whose upper half
    // is 38; GenerateSalt turns that into "c", the character at index 38.
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFFu;
  }

 private:
  uint32_t state_;
};

}  // namespace

std::string Pepper() { return platform::settings::GetString(kUserAccountsSection, kPepperSetting, kDefaultPepper); }

std::string GenerateSalt() {
  SaltGenerator generator(static_cast<uint32_t>(static_cast<uint64_t>(COleDateTime::Now())));
  std::string salt;
  for (size_t i = 0; i < kSaltLength; ++i) salt += kSaltAlphabet[generator.Next() % 70u];
  return salt;
}

std::string SaltedHash(const std::string& salt, const std::string& password) {
  // Stored hashes depend on this order of the parts; another order would make them all fail to
  // match.
  return CPasswordDigest(password + salt + Pepper()).GetDigest();
}

bool ValidatePassword(const std::string& password, std::string& error) {
  // In UTF-16 units, so a character beyond U+FFFF counts as two. The error text is set only when
  // the result is false.
  const long long length = static_cast<long long>(Utf16Length(password));
  char text[160];
  const int minimum = CVkWorkSpace::GetInstance()->GetMinPasswordLength();
  if (length < minimum) {
    std::snprintf(text, sizeof text, "The password is not valid. The password must be at least %d characters.",
                  minimum);
    error = text;
    return false;
  }
  if (length > kMaxPasswordLength) {
    std::snprintf(text, sizeof text, "The password is not valid. The password must be no more than %d characters.",
                  kMaxPasswordLength);
    error = text;
    return false;
  }
  for (const CRegExCheck& rule : PasswordRules()) {
    if (!rule.Check(password)) {
      error = "The password is not valid.";
      return false;
    }
  }
  if (CDictionaryCheck::GetInstance().ContainsWord(password)) {
    error = "The password is not valid. The password must not contain a dictionary word.";
    return false;
  }
  return true;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    uint32_t cp = 0xFFFD;
    size_t n = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4;
    }
    if (n > 1) {
      if (i + n > utf8.size()) {
        n = 1;  // a cut sequence: one replacement character per byte
      } else {
        // Keeps the payload bits of the lead byte: C3 A9 starts with 3, and the next byte makes it
        // (3 << 6) | 0x29 = U+00E9.
        cp = b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
          const auto c = static_cast<unsigned char>(utf8[i + k]);
          if ((c & 0xC0) != 0x80) {
            // Only the lead byte is used up, so the byte that broke the sequence is decoded
            // afresh: C3 41 gives U+FFFD and then "A".
            cp = 0xFFFD;
            n = 1;
            break;
          }
          cp = (cp << 6) | (c & 0x3F);
        }
      }
    }
    i += n;
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      // Splits into a surrogate pair: U+1F600 leaves 0xF600, which gives D83D and DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
    }
  }
  return out;
}

size_t Utf16Length(std::string_view utf8) { return Utf8ToUtf16(utf8).size(); }
