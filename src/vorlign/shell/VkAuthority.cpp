/*
 * Keeps the users' stored password texts, checks logins against them and decides whether passwords
 * are asked for at all. ReadINI fills the user map from the workspace, sorting each text with
 * ClassifyStoredText and putting a default password in place of one that cannot be used. Matches
 * picks the comparison by the same classification, and Login turns an old MD5 text into a salted
 * one after a successful match. New texts go into the map and, for the two built-in users, into
 * the workspace object, whose next save makes them last. The password mode must be read before the
 * first current user is chosen, as the constructor does.
 */
#include "vorlign/shell/VkAuthority.h"

#include <sodium.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "corvane/model/MD5Digest.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

constexpr const char* kEngineering = "Engineering";
constexpr const char* kFactory = "Factory";
// Marks a salted hash of an old MD5 text.
constexpr std::string_view kSaltedLegacyPrefix = "md5:";

// The cost of new hashes only. Each salted text carries its own parameters, so texts made at
// another cost can still be verified.
std::atomic<unsigned long long> g_opsLimit{crypto_pwhash_OPSLIMIT_INTERACTIVE};
std::atomic<size_t> g_memLimit{crypto_pwhash_MEMLIMIT_INTERACTIVE};

bool SodiumReady() {
  // sodium_init gives 0 the first time, 1 if already initialised and -1 on failure. The static
  // runs it once, and a failure stays for the rest of the run.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

// The UTF-16LE bytes of a UTF-8 text; a malformed byte counts as U+FFFD.
std::vector<uint8_t> Utf16le(const std::string& text, size_t& units) {
  std::vector<uint8_t> out;
  // Counts 16-bit units, not bytes or characters: a character outside the basic plane adds two.
  units = 0;
  auto unit = [&](uint32_t u) {
    out.push_back(static_cast<uint8_t>(u & 0xFF));
    out.push_back(static_cast<uint8_t>(u >> 8));
    ++units;
  };
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    uint32_t cp = 0xFFFD;
    // The lead byte's high bits give the length: 110 for two bytes, 1110 for three, 11110 for
    // four. 0xE2 >> 4 is 14, so three bytes. A continuation byte standing alone gives 0 and is
    // replaced.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > text.size()) {
      ++i;
    } else {
      // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x7F >> 2 = 0x1F,
      // leaving 3; then (3 << 6) | 0x29 = 0xE9.
      cp = len == 1 ? c : c & (0x7F >> len);
      bool ok = true;
      for (size_t k = 1; k < len; ++k) {
        unsigned char n = static_cast<unsigned char>(text[i + k]);
        if ((n & 0xC0) != 0x80) ok = false;
        cp = (cp << 6) | (n & 0x3F);
      }
      if (!ok) cp = 0xFFFD;
      // After a bad sequence only one byte is skipped, so a valid character that begins inside it
      // is still read.
      i += ok ? len : 1;
    }
    // Written as a surrogate pair. U+1F600 leaves 0xF600, whose upper part 0x3D gives D83D and
    // whose lower part 0x200 gives DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
  }
  return out;
}

// Matches the length and digits of what GetMD5 returns, in either letter case.
bool IsHexText(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The whole form the hash writes: parameters the library reads, then the
// 16-byte salt and the 32-byte hash in unpadded Base64. A text cut short
// inside its hash still parses, but matches no password.
bool IsWholeSaltedText(const char* text) {
  // Only a negative result matters here: it means the text cannot be parsed. A text made with
  // other cost parameters gives 1 and is accepted.
  if (crypto_pwhash_str_needs_rehash(text, crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) < 0)
    return false;
  const std::string_view whole(text);
  const size_t hash = whole.rfind('$');
  // Position 0 is refused as well, since the next search starts at hash - 1 and would wrap round.
  if (hash == std::string_view::npos || hash == 0) return false;
  const size_t salt = whole.rfind('$', hash - 1);
  if (salt == std::string_view::npos) return false;
  auto base64 = [](std::string_view part) {
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/') return false;
    return true;
  };
  const std::string_view saltText = whole.substr(salt + 1, hash - salt - 1);
  const std::string_view hashText = whole.substr(hash + 1);
  // Unpadded Base64 carries 6 bits a character: 128 bits of salt need 22 characters and 256 bits
  // of hash need 43.
  return saltText.size() == 22 && hashText.size() == 43 && base64(saltText) && base64(hashText);
}

// Also true for an empty text, so ClassifyStoredText handles that case first.
bool IsHexDigits(const std::string& text) {
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// An old text in the lowercase form GetMD5 gives.
std::string LowerHex(std::string text) {
  // The cast keeps a negative char out of tolower, whose behaviour is undefined for it.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

CVkAuthority* CVkAuthority::GetInstance() {
  // Built on the first call, so the stored users and the password mode are read at that moment.
  static CVkAuthority authority;
  return &authority;
}

CVkAuthority::CVkAuthority(CVkWorkSpace* workspace) : m_pWorkSpace(workspace) {
  VK_TRY
    ReadINI();
    // With the password mode off the program starts as Engineering without a login; otherwise
    // nobody is logged in. ReadINI has to come first, because it sets the mode and fills the map
    // that LoginAsEngineering looks in.
    if (m_nPasswordMode != 0) {
      m_curUser.Set("", "", AUTHORITY_LEVEL_NOBODY);
    } else {
      LoginAsEngineering();
    }
  VK_CATCH_VOID("CVkAuthority::CVkAuthority()")
}

CVkAuthority::~CVkAuthority() {
  VK_TRY
    m_mapUsers.clear();
  VK_CATCH_VOID("CVkAuthority::~CVkAuthority()")
}

CVkWorkSpace* CVkAuthority::Workspace() const { return m_pWorkSpace ? m_pWorkSpace : CVkWorkSpace::GetInstance(); }

// The result is compared with texts already stored, both passwords and the password mode, so any
// change to the encoding, the byte count or the lowercase digits would stop them from matching.
std::string CVkAuthority::GetMD5(const std::string& text) {
  VK_TRY
    size_t units = 0;
    std::vector<uint8_t> wide = Utf16le(text, units);
    // n bytes of the 2n the wide text has: the form stored files hold.
    uint8_t digest[16];
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, wide.data(), units);
    MD5Final(digest, &context);
    char hex[33];
    // Each call writes two digits and a terminator that the next one overwrites; the last
    // terminator lands in hex[32], hence 33 characters.
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    return std::string(hex, 32);
  VK_CATCH_RETURN("CVkAuthority::GetMD5()", std::string())
}

void CVkAuthority::SetHashCost(unsigned long long opsLimit, size_t memLimit) {
  g_opsLimit = opsLimit;
  g_memLimit = memLimit;
}

std::string CVkAuthority::HashPassword(const std::string& password) {
  // An empty result means failure, here or when the hash cannot get its memory. Callers must test
  // for it and must not store it.
  if (!SodiumReady()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, password.data(), password.size(), g_opsLimit.load(), g_memLimit.load()) != 0) return {};
  return out;
}

// The order matters. Both salted forms are recognised by their prefix first, then exactly 32 hex
// digits count as Legacy, and hex digits of any other length as Damaged: 31 digits are Damaged,
// and so is a word like "cafe", while "default" is Other.
CVkAuthority::StoredText CVkAuthority::ClassifyStoredText(const std::string& text) {
  if (text.empty()) return StoredText::Empty;
  if (text.rfind(crypto_pwhash_STRPREFIX, 0) == 0)
    return IsWholeSaltedText(text.c_str()) ? StoredText::Salted : StoredText::Damaged;
  if (text.rfind(kSaltedLegacyPrefix, 0) == 0 &&
      text.compare(kSaltedLegacyPrefix.size(), std::strlen(crypto_pwhash_STRPREFIX), crypto_pwhash_STRPREFIX) == 0)
    return IsWholeSaltedText(text.c_str() + kSaltedLegacyPrefix.size()) ? StoredText::SaltedLegacy
                                                                        : StoredText::Damaged;
  if (IsHexText(text)) return StoredText::Legacy;
  // Hex digits of another length: an old text cut short (or run on).
  if (IsHexDigits(text)) return StoredText::Damaged;
  return StoredText::Other;
}

// Other counts as usable, because ReadINI answers such a word with the default password.
bool CVkAuthority::IsUsableStoredText(const std::string& text) {
  const StoredText kind = ClassifyStoredText(text);
  return kind != StoredText::Empty && kind != StoredText::Damaged;
}

std::string CVkAuthority::UnusableUsersNotice(const CVkWorkSpace& workspace) {
  const std::string engineering = workspace.GetEngineering();
  const std::string factory = workspace.GetFactory();
  // One usable text is enough for no notice, matching ReadINI, which turns the password mode off
  // only when neither user has one.
  if (IsUsableStoredText(engineering) || IsUsableStoredText(factory)) return {};
  const std::string file = workspace.GetWorkSpacePath().string();
  std::error_code ec;
  std::string text;
  // With the error code given, exists does not throw; a path that cannot be examined is reported
  // as not found.
  if (!std::filesystem::exists(workspace.GetWorkSpacePath(), ec)) {
    text = "The workspace file " + file + " was not found.\n";
  } else {
    auto what = [](const std::string& stored) {
      // Both texts are unusable at this point, so one that is not empty must be damaged.
      return stored.empty() ? std::string("no password") : std::string("a damaged password text");
    };
    text = "The workspace file " + file + " holds no usable password for the users Engineering and Factory (" +
           "Engineering: " + what(engineering) + "; Factory: " + what(factory) + ").\n";
  }
  return text +
         "Vorlign starts with the password mode off, and the users Engineering and Factory have their default "
         "passwords.";
}

std::string CVkAuthority::GetDefaultPassword(const std::string& name) {
  // The settings can override the built-in default. The name must match exactly, and any other
  // name gives an empty text.
  if (name == kEngineering) return platform::settings::GetString("Authority", "EngineeringPassword", "752");
  if (name == kFactory) return platform::settings::GetString("Authority", "FactoryPassword", "5148670");
  return {};
}

bool CVkAuthority::Matches(const std::string& stored, const std::string& password) const {
  switch (ClassifyStoredText(stored)) {
    case StoredText::Salted:
      // The salt and the cost are read from the stored text itself, so changed limits do not
      // affect the check.
      return SodiumReady() && crypto_pwhash_str_verify(stored.c_str(), password.data(), password.size()) == 0;
    case StoredText::SaltedLegacy: {
      // Login salted the lowercase MD5 text and not the password, so the typed password must go
      // through the same MD5 step before it is verified.
      const std::string old = GetMD5(password);  // lowercase, as wrapped
      return SodiumReady() &&
             crypto_pwhash_str_verify(stored.c_str() + kSaltedLegacyPrefix.size(), old.data(), old.size()) == 0;
    }
    default:
      // Case is ignored because an old stored text may have uppercase digits, while GetMD5 gives
      // lowercase.
      return platform::EqualsNoCase(stored, GetMD5(password));
  }
}

int32_t CVkAuthority::LevelOf(const std::string& name) const {
  if (platform::EqualsNoCase(name, kEngineering)) return AUTHORITY_LEVEL_ENGINEERING;
  if (platform::EqualsNoCase(name, kFactory)) return AUTHORITY_LEVEL_FACTORY;
  // Users added under other names have no level of their own.
  return AUTHORITY_LEVEL_NOBODY;
}

// Checks a password without changing the current user or upgrading the stored text, unlike Login.
int32_t CVkAuthority::IsValidUser(const std::string& name, const std::string& password) {
  VK_TRY
    auto it = m_mapUsers.find(name);
    if (it == m_mapUsers.end() || !Matches(it->second, password)) return AUTHORITY_LEVEL_NOBODY;
    return LevelOf(name);
  VK_CATCH_RETURN("CVkAuthority::IsValidUser()", AUTHORITY_LEVEL_NOBODY)
}

int32_t CVkAuthority::Login(const std::string& name, const std::string& password) {
  VK_TRY
    auto it = m_mapUsers.find(name);
    // An unknown name and a wrong password give the same answer, and the current user stays as it
    // was.
    if (it == m_mapUsers.end() || !Matches(it->second, password)) return AUTHORITY_LEVEL_NOBODY;
    if (ClassifyStoredText(it->second) == StoredText::Legacy) {
      // The old text accepts near-misses too, so the text typed may not be
      // the user's password: the old text itself is salted, never the typed
      // one, here and in the workspace's text, so the next save keeps it.
      std::string salted = HashPassword(LowerHex(it->second));
      // A failed hash does not stop the login: the old text stays and the next login tries again.
      if (salted.empty()) {
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Password of user [%s] could not be hashed; kept.",
                                          name.c_str());
      } else {
        salted.insert(0, kSaltedLegacyPrefix);
        it->second = salted;
        if (name == kEngineering) Workspace()->SetEngineering(salted);
        if (name == kFactory) Workspace()->SetFactory(salted);
      }
    }
    int32_t level = LevelOf(name);
    // Comes after the upgrade, so the current user holds the text that is now in the map.
    m_curUser.Set(name, it->second, level);
    return level;
  VK_CATCH_RETURN("CVkAuthority::Login()", AUTHORITY_LEVEL_NOBODY)
}

void CVkAuthority::LoginAsEngineering() {
  auto it = m_mapUsers.find(kEngineering);
  // Asks for no password. If the map has no such user, the level is still given, with an empty
  // password text.
  m_curUser.Set(kEngineering, it == m_mapUsers.end() ? std::string() : it->second, AUTHORITY_LEVEL_ENGINEERING);
}

void CVkAuthority::Logout() { m_curUser.Set("", "", AUTHORITY_LEVEL_NOBODY); }

void CVkAuthority::GetCurrentUser(CVkUser& user) const {
  user.Set(m_curUser.GetName(), m_curUser.GetPassword(), m_curUser.GetLevel());
}

int32_t CVkAuthority::SetAutoLogoutTime(int32_t minutes) {
  int32_t previous = m_nAutoLogoutMinutes;
  // Changes only this object; WriteINI passes the value on to the workspace.
  m_nAutoLogoutMinutes = minutes;
  return previous;
}

HRESULT CVkAuthority::AddUser(const std::string& name, const std::string& hashText) {
  VK_TRY
    if (name.empty() || hashText.empty()) return E_FAIL;
    // Takes a stored text, not a password, and replaces the text of a user who already exists.
    m_mapUsers[name] = hashText;
    return S_OK;
  VK_CATCH_RETURN("CVkAuthority::AddUser()", E_FAIL)
}

HRESULT CVkAuthority::ModifyUser(const std::string& name, const std::string& newPassword) {
  VK_TRY
    auto it = m_mapUsers.find(name);
    if (it == m_mapUsers.end()) return E_FAIL;
    // Hashed before anything is changed, so a failure leaves the old password in force.
    std::string salted = HashPassword(newPassword);
    if (salted.empty()) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Password of user [%s] could not be hashed; not changed.",
                                        name.c_str());
      return E_FAIL;
    }
    it->second = salted;
    // The workspace keeps the stored texts: the new password outlives the run.
    if (name == kEngineering) Workspace()->SetEngineering(salted);
    if (name == kFactory) Workspace()->SetFactory(salted);
    return S_OK;
  VK_CATCH_RETURN("CVkAuthority::ModifyUser()", E_FAIL)
}

HRESULT CVkAuthority::ReadINI() {
  VK_TRY
    CVkWorkSpace* ws = Workspace();
    m_mapUsers.clear();
    // The password mode is on unless the workspace holds exactly the MD5 text of "0"; an empty or
    // garbled mode text leaves it on.
    m_nPasswordMode = 1;
    if (ws->IsWorkSpaceFileDamaged()) return UseDefaultsForDamagedWorkspace();
    std::string mode = ws->GetPasswordMode();
    if (!mode.empty() && platform::EqualsNoCase(mode, GetMD5("0"))) m_nPasswordMode = 0;
    int usable = 0;
    // The comparisons with kEngineering in this loop compare pointers, which works because the
    // names come from the same constants.
    for (const char* name : {kEngineering, kFactory}) {
      std::string stored = name == kEngineering ? ws->GetEngineering() : ws->GetFactory();
      switch (ClassifyStoredText(stored)) {
        case StoredText::Salted:
        case StoredText::SaltedLegacy:
        case StoredText::Legacy:
          m_mapUsers[name] = stored;
          ++usable;
          break;
        case StoredText::Other:
          // A word in place of a stored text: the settings' password, at
          // every start, as long as the word stays.
          UseDefaultPassword(name);
          ++usable;
          break;
        case StoredText::Empty:
        case StoredText::Damaged:
          // Nobody is locked out by a lost text: the default password, which
          // WriteINI hands to the workspace for the next save.
          CLogFile::GetInstance()->WriteLog(
              LOG_TYPE_EVENT, "User [%s] has no usable stored password; the default password applies.", name);
          UseDefaultPassword(name);
          break;
      }
    }
    // Runs after both users are sorted. With one text empty and the other damaged, usable is 0 and
    // the mode goes off; a single Legacy text makes it 1 and the mode stays on.
    if (usable == 0 && m_nPasswordMode != 0) {
      m_nPasswordMode = 0;
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "No user has a usable stored password: password mode off.");
    }
    if (m_nPasswordMode != 0) {
      m_bAutoLogout = ws->GetTimeOut();
      // The minutes are read only when automatic logout is on; otherwise the present value stays.
      if (m_bAutoLogout != 0) m_nAutoLogoutMinutes = ws->GetAutoLogout();
    }
    return S_OK;
  VK_CATCH_RETURN("CVkAuthority::ReadINI()", E_FAIL)
}

void CVkAuthority::UseDefaultPassword(const char* name) {
  std::string salted = HashPassword(GetDefaultPassword(name));
  // Without a hash the user gets no entry, and since ReadINI cleared the map, that name cannot log
  // in by password.
  if (salted.empty()) {
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Password of user [%s] could not be hashed.", name);
    return;
  }
  m_mapUsers[name] = salted;
}

// Nothing of a damaged file is trusted, and nobody is locked out by it: the
// password mode is off and each built-in user has the default password,
// also in the workspace's texts, so the next save keeps them.
HRESULT CVkAuthority::UseDefaultsForDamagedWorkspace() {
  CVkWorkSpace* ws = Workspace();
  m_nPasswordMode = 0;
  // Stores the one text that ReadINI takes as mode off, so the choice holds after the next save.
  ws->SetPasswordMode(GetMD5("0"));
  for (const char* name : {kEngineering, kFactory}) {
    UseDefaultPassword(name);
    auto it = m_mapUsers.find(name);
    // No entry means the hash failed; the workspace text is then left alone.
    if (it == m_mapUsers.end()) continue;
    if (name == kEngineering) ws->SetEngineering(it->second);
    if (name == kFactory) ws->SetFactory(it->second);
  }
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                    "The workspace file could not be read: password mode off, default passwords.");
  return S_OK;
}

void CVkAuthority::WriteINI() {
  VK_TRY
    CVkWorkSpace* ws = Workspace();
    // The mode is stored as the MD5 text of its number, the form that ReadINI compares with.
    ws->SetPasswordMode(GetMD5(std::to_string(m_nPasswordMode)));
    for (const char* name : {kEngineering, kFactory}) {
      const bool engineering = name == kEngineering;
      auto it = m_mapUsers.find(name);
      // Only a missing or damaged text is filled in. A usable one is kept, including a word of
      // kind Other, so the settings' password goes on applying at each start.
      if (it == m_mapUsers.end() || IsUsableStoredText(engineering ? ws->GetEngineering() : ws->GetFactory())) continue;
      if (engineering) {
        ws->SetEngineering(it->second);
      } else {
        ws->SetFactory(it->second);
      }
    }
    // With the password mode off, the workspace's automatic logout values are left as they are.
    if (m_nPasswordMode != 0) {
      if (m_bAutoLogout != 0) {
        ws->SetTimeOut(m_bAutoLogout);
        ws->SetAutoLogout(m_nAutoLogoutMinutes);
      } else {
        ws->SetTimeOut(0);
      }
    }
  VK_CATCH_VOID("CVkAuthority::WriteINI()")
}

// Takes over the workspace's automatic logout values again without reading the users or the
// password mode anew; with the mode off nothing changes.
void CVkAuthority::ApplyStoredAutoLogout() {
  VK_TRY
    if (m_nPasswordMode == 0) return;
    CVkWorkSpace* ws = Workspace();
    m_bAutoLogout = ws->GetTimeOut();
    if (m_bAutoLogout != 0) m_nAutoLogoutMinutes = ws->GetAutoLogout();
  VK_CATCH_VOID("CVkAuthority::ApplyStoredAutoLogout()")
}
