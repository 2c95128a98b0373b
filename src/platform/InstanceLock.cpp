/*
 * Guards a name by locking a file and keeping its descriptor in fd_, which stays -1 while the
 * guard is not held.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

InstanceLock::~InstanceLock() { Release(); }

std::filesystem::path InstanceLock::LockFile(const std::string& name) {
  const char* run = std::getenv("XDG_RUNTIME_DIR");
  if (run && *run) return std::filesystem::path(run) / name;
  std::error_code ec;
  std::filesystem::path tmp = std::filesystem::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  // The temporary folder is shared by every user.
  return tmp / (name + "-" + std::to_string(::getuid()));
}

bool InstanceLock::Acquire(const std::string& name) {
  if (fd_ >= 0) return true;
  int fd = ::open(LockFile(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // LOCK_NB makes a lock held elsewhere fail at once instead of blocking. The descriptor is closed
  // on that path and fd_ stays -1, so IsHeld remains false.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void InstanceLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
