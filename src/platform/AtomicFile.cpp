/*
 * Replaces a file through a temporary beside it, which Open creates, Write fills and Commit
 * renames into place. Discard is the common way out: failures, reopening and the destructor all
 * pass through it, so it accepts any state. The names being written are kept in a process-wide set
 * under one lock, which the stale-file cleanup consults before deleting. Cleanup recognises
 * temporaries purely by their name pattern.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr std::string_view kTempMark = ".tmp-";

// Temporaries this process is writing: never stale.
std::mutex& LiveLock() {
  // Built on first use, so it is ready even for a writer that runs during static initialisation.
  static std::mutex lock;
  return lock;
}
std::set<std::string>& Live() {
  static std::set<std::string> live;
  return live;
}

// The counter separates calls within a process, and the random seed separates runs that get the
// same process id. Process 4660 with seed 0xab starts with "1234-ab-0"; IsTempOf accepts just
// these characters, so both must change together.
std::string UniqueSuffix() {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  char text[48];
  std::snprintf(text, sizeof text, "%x-%x-%x", static_cast<unsigned>(::getpid()), seed, counter.fetch_add(1));
  return text;
}

bool SyncFolder(const fs::path& folder) {
  // A target given as a bare file name has an empty parent path, which means the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

AtomicFile::~AtomicFile() { Discard(); }

bool AtomicFile::Open(const fs::path& target) {
  Discard();
  target_ = target;
  failed_ = false;
  // The rename would replace what the user may not write (a file made
  // read-only, or a folder): refused like a folder we may not write. The
  // replacement keeps the old file's permissions.
  mode_t mode = 0644;
  bool keepMode = false;
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0) {
    if (!S_ISREG(old.st_mode)) {
      errno = EISDIR;
      return false;
    }
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return false;
    mode = old.st_mode & 07777;
    keepMode = true;
  }
  RemoveStaleTemps(target);
  // Only a name collision is worth another try, and each try draws a new suffix; other errors end
  // the loop.
  for (int attempt = 0; attempt < 8; ++attempt) {
    fs::path name = target;
    name += std::string(kTempMark) + UniqueSuffix();
    // O_EXCL makes an existing name fail with EEXIST instead of opening somebody else's file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      {
        std::lock_guard<std::mutex> g(LiveLock());
        Live().insert(name.string());
      }
      fd_ = fd;
      temp_ = std::move(name);
      // The new file is created 0644 less the umask; a replaced one takes
      // the old file's mode.
      if (keepMode && ::fchmod(fd_, mode) != 0) {
        Discard();
        return false;
      }
      return true;
    }
    if (errno != EEXIST) break;
  }
  return false;
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The flag stays set until the next Open, so Commit refuses a file with a gap even if later
      // writes succeed.
      failed_ = true;
      return false;
    }
    // A write may take fewer bytes than asked; the loop goes on with the remainder.
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) return false;
  // Data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  bool ok = !failed_ && ::fsync(fd_) == 0;
  if (::close(fd_) != 0) ok = false;
  // Cleared even when close failed, so that Discard does not close the descriptor number again.
  fd_ = -1;
  if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) {
    Discard();
    return false;
  }
  {
    std::lock_guard<std::mutex> g(LiveLock());
    Live().erase(temp_.string());
  }
  temp_.clear();
  // The rename is durable once the folder is on disk; the new file is in
  // place either way.
  return SyncFolder(target_.parent_path());
}

void AtomicFile::Discard() noexcept {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    try {
      std::lock_guard<std::mutex> g(LiveLock());
      Live().erase(temp_.string());
    } catch (...) {
      // Only a failing lock: the name stays marked live, which is harmless.
    }
    temp_.clear();
  }
}

bool AtomicFile::IsTempOf(const fs::path& candidate, const fs::path& target) {
  if (candidate.parent_path() != target.parent_path()) return false;
  const std::string name = candidate.filename().string();
  const std::string prefix = target.filename().string() + std::string(kTempMark);
  // Needs at least one character after the mark: for "a.cfg", "a.cfg.tmp-" is rejected and
  // "a.cfg.tmp-1f-2-0" accepted.
  if (target.filename().empty() || name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-')) return false;
  }
  return true;
}

void AtomicFile::RemoveStaleTemps(const fs::path& target) {
  std::error_code ec;
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    // Rebuilt from the target's own parent path because a bare name is scanned as ".", giving
    // "./name", which would match neither IsTempOf's folder check nor the live set.
    const fs::path candidate = target.parent_path() / it->path().filename();
    if (!IsTempOf(candidate, target) || !it->is_regular_file(ec)) continue;
    {
      std::lock_guard<std::mutex> g(LiveLock());
      if (Live().count(candidate.string()) != 0) continue;
    }
    fs::remove(it->path(), ec);
  }
}

void AtomicFile::RemoveStaleTempsIn(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return;
  std::set<fs::path> targets;
  for (fs::directory_iterator end; it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The last mark counts, so "a.tmp-1.tmp-2" belongs to the target "a.tmp-1".
    const size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) continue;
    const fs::path target = folder / name.substr(0, mark);
    if (IsTempOf(folder / name, target)) targets.insert(target);
  }
  // The set holds each target once, however many temporaries it left, and deletion waits until the
  // listing is done.
  for (const fs::path& target : targets) RemoveStaleTemps(target);
}

}  // namespace platform
