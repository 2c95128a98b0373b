#pragma once
// What the workspace needs of the authority (password mode): its mode flag
// and its user table. The authority object of the shell implements it; the
// shell installs a factory at start-up, so the authority is built when the
// workspace first asks for the password mode. Without one, password mode is
// off.
#include <functional>
#include <map>
#include <string>

class IVkAuthority {
 public:
  virtual ~IVkAuthority() = default;
  // 1 when logins are required, 0 when off. The authority decides it from the
  // workspace's PasswordMode text, so it is asked after that text is read.
  virtual int GetPasswordMode() = 0;
  // User key -> stored password text; SaveWorkSpace writes each entry as an
  // attribute of the Authority element.
  virtual std::map<std::string, std::string> GetUserTable() = 0;
  // Whether the user may change device settings; the authority allows every command.
  virtual bool IsCommandAllowed() const { return true; }
};

// The registered authority; when none is registered yet, the one the
// installed factory builds (then registered). Null without either. Not owned.
IVkAuthority* VkAuthority();
// Whether the user may change device settings: the authority's answer, yes
// without an authority.
bool VkCommandAllowed();
void SetVkAuthority(IVkAuthority* authority);
// Builds the authority on first use (null removes the factory).
void SetVkAuthorityFactory(std::function<IVkAuthority*()> factory);
