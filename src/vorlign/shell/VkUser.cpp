/*
 * Holds one user's name, password text and level as plain copies, which Set replaces together
 * without any lock.
 */
#include "vorlign/shell/VkUser.h"

#include <utility>

CVkUser::CVkUser(std::string name, std::string password, int32_t level)
    : name_(std::move(name)), password_(std::move(password)), level_(level) {}

CVkUser::~CVkUser() = default;

void CVkUser::Set(const std::string& name, const std::string& password, int32_t level) {
  name_ = name;
  password_ = password;
  level_ = level;
}
