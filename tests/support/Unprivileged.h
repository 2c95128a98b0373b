#pragma once
// Runs a check as a user who is not root, for tests where file modes must
// count (root writes a read-only file all the same). Not root: the check runs
// here. Root: it runs in a child that gives up root for "nobody" (65534);
// the folders it needs must be open to that user.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace vktest {

// The check's result (0: passed, another number names the failed step), or
// nullopt with `why` when it could not run without root.
inline std::optional<int> RunUnprivileged(const std::function<int()>& check, std::string& why) {
  if (::geteuid() != 0) return check();
  const pid_t child = ::fork();
  if (child < 0) {
    why = "fork failed";
    return std::nullopt;
  }
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0 || ::geteuid() == 0) ::_exit(200);
    ::_exit(check());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    why = "the unprivileged child did not end normally";
    return std::nullopt;
  }
  if (WEXITSTATUS(status) == 200) {
    why = "cannot give up root here (setuid to 65534 failed)";
    return std::nullopt;
  }
  return WEXITSTATUS(status);
}

}  // namespace vktest
