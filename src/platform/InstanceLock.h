#pragma once
// The single-instance guard: an advisory lock (flock) on a file named after
// the guard in $XDG_RUNTIME_DIR, else in the temporary folder with the user
// id in the name, so the guard holds per user. The lock goes with the
// process, also when it dies.
#include <filesystem>
#include <string>

namespace platform {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the guard; false when another holds it
  // (or the file cannot be opened). Creates nothing else.
  bool Acquire(const std::string& name);
  void Release();
  bool IsHeld() const { return fd_ >= 0; }

  // The file that carries the guard of that name.
  static std::filesystem::path LockFile(const std::string& name);

 private:
  int fd_ = -1;
};

}  // namespace platform
