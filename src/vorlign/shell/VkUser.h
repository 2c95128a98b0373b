#pragma once
// Who is using the program: name, the hash text of the user's password (never
// the password typed) and the level (0 Factory, 1 Engineering, 999 nobody).
#include <cstdint>
#include <string>

class CVkUser {
 public:
  CVkUser() = default;
  CVkUser(std::string name, std::string password, int32_t level);
  virtual ~CVkUser();

  const std::string& GetName() const { return name_; }
  const std::string& GetPassword() const { return password_; }
  int32_t GetLevel() const { return level_; }
  void Set(const std::string& name, const std::string& password, int32_t level);

 private:
  std::string name_;
  std::string password_;
  int32_t level_ = 999;
};
