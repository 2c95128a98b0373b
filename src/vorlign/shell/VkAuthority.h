#pragma once
// Who may use the program. In password mode nobody is logged in until a user
// gives a name and password; with it off "Engineering" is current from the
// start. Two users are built in, "Engineering" (level 1) and "Factory"
// (level 0); 999 means nobody.
//
// Passwords are held as salted slow hashes (Argon2id strings). A stored text
// of 32 hex digits is an old MD5 text, which also accepts near-misses of the
// password (it hashes only its first half and its length): at its first
// successful login it is replaced by a salted hash of that old text itself
// ("md5:" and the Argon2id string), checked through the old form, so a login
// never changes which passwords are the user's. The built-in users' default
// passwords are the settings [Authority] EngineeringPassword and
// FactoryPassword of Vorlign.ini, which the program never writes.
//
// Nobody is locked out by the workspace file: a user whose stored text is
// missing, empty or damaged has the default password, and when neither
// built-in user has a usable text the password mode is off.
//
// Only the user-interface thread uses the authority.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/Result.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/shell/VkUser.h"

class CVkWorkSpace;

inline constexpr int32_t AUTHORITY_LEVEL_FACTORY = 0;
inline constexpr int32_t AUTHORITY_LEVEL_ENGINEERING = 1;
inline constexpr int32_t AUTHORITY_LEVEL_NOBODY = 999;

class CVkAuthority : public IVkAuthority {
 public:
  // What a stored password text is.
  // Damaged: the start of a stored text that cannot be read (cut short).
  // Other: a word in place of a stored text, the default password's mark.
  enum class StoredText { Empty, Salted, SaltedLegacy, Legacy, Other, Damaged };

  // The program's authority, built on first use from the workspace's texts.
  static CVkAuthority* GetInstance();

  // An authority over that workspace (the program's when null); reads its
  // texts at once.
  explicit CVkAuthority(CVkWorkSpace* workspace = nullptr);
  ~CVkAuthority() override;
  CVkAuthority(const CVkAuthority&) = delete;
  CVkAuthority& operator=(const CVkAuthority&) = delete;

  // 32 lowercase hex digits: MD5 of the first n bytes of the text's UTF-16LE
  // form, n its length in characters (the form old workspace files hold).
  static std::string GetMD5(const std::string& text);
  // A salted hash string of the password; empty when hashing failed.
  static std::string HashPassword(const std::string& password);
  // The cost of new hashes (interactive limits unless changed; tests lower it).
  static void SetHashCost(unsigned long long opsLimit, size_t memLimit);
  static StoredText ClassifyStoredText(const std::string& text);
  // Whether the text gives its user a password of their own or the
  // settings' one (not missing, empty or damaged).
  static bool IsUsableStoredText(const std::string& text);
  // When neither built-in user has a usable text in the workspace: the box
  // that says so and what the run does instead; empty otherwise.
  static std::string UnusableUsersNotice(const CVkWorkSpace& workspace);
  // The default password of a built-in user from the settings; empty for
  // any other name.
  static std::string GetDefaultPassword(const std::string& name);

  int32_t IsValidUser(const std::string& name, const std::string& password);
  int32_t Login(const std::string& name, const std::string& password);
  void LoginAsEngineering();
  void Logout();
  void GetCurrentUser(CVkUser& user) const;
  int32_t GetCurrentUserLevel() const { return m_curUser.GetLevel(); }
  bool IsLoggedOut() const { return m_curUser.GetLevel() == AUTHORITY_LEVEL_NOBODY; }

  int GetPasswordMode() override { return m_nPasswordMode; }
  void SetPasswordMode(int mode) { m_nPasswordMode = mode; }
  int32_t GetAutoLogoutTime() const { return m_nAutoLogoutMinutes; }
  int32_t SetAutoLogoutTime(int32_t minutes);
  bool IsCommandAllowed() const { return true; }

  HRESULT AddUser(const std::string& name, const std::string& hashText);
  HRESULT ModifyUser(const std::string& name, const std::string& newPassword);
  std::map<std::string, std::string> GetUserTable() override { return m_mapUsers; }

  // The stored texts; after a workspace file that could not be read, or
  // one without a usable text for either user, the password mode off and
  // the default passwords instead.
  HRESULT ReadINI();
  // Also gives each built-in user whose workspace text is missing, empty or
  // damaged the password it has now, so the save never writes a user
  // without one.
  void WriteINI();
  // The stored auto-logout flag and minutes, once the workspace has read
  // them (it reads them after it built the authority).
  void ApplyStoredAutoLogout();

  // Auto-logout enabled; read by the main frame's idle check, written by the
  // options dialog.
  int m_bAutoLogout = 0;

 private:
  HRESULT UseDefaultsForDamagedWorkspace();
  void UseDefaultPassword(const char* name);
  bool Matches(const std::string& stored, const std::string& password) const;
  int32_t LevelOf(const std::string& name) const;
  CVkWorkSpace* Workspace() const;

  std::map<std::string, std::string> m_mapUsers;
  int m_nPasswordMode = 1;
  CVkUser m_curUser{"", "", AUTHORITY_LEVEL_NOBODY};
  int32_t m_nAutoLogoutMinutes = 5;
  CVkWorkSpace* m_pWorkSpace;
};
