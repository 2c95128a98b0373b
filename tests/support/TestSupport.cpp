/*
 * Temporary folders, scoped environment variables, whole-file reads and writes, and a poll-based
 * wait for tests. The scoped types change process-wide state in their constructors and undo it in
 * their destructors, so they have to nest. An isolated home combines them: its variables point
 * into a root folder whose subfolders are made last.
 */
#include "TestSupport.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vktest {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
  std::string tmpl = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X's in place, so tmpl holds the real folder name only after this call.
  if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code the removal cannot throw out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // A variable that was unset leaves old_ empty, so the destructor unsets it again; one set to ""
  // is restored as "".
  if (const char* v = std::getenv(name_.c_str())) old_ = v;
  if (value)
    ::setenv(name_.c_str(), value->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

ScopedEnv::~ScopedEnv() {
  if (old_)
    ::setenv(name_.c_str(), old_->c_str(), 1);
  else
    ::unsetenv(name_.c_str());
}

namespace {
void MakeHomeFolders(const fs::path& root) {
  for (const char* sub : {"data", "config", "run"}) fs::create_directories(root / sub);
  // Qt refuses a runtime folder others may read.
  ::chmod((root / "run").c_str(), 0700);
}
}  // namespace

// The variables are members declared after owned_, so they are restored before the folder is
// deleted.
IsolatedHome::IsolatedHome(const std::string& prefix)
    : owned_(std::in_place, prefix),
      root_(owned_->Path()),
      data_("XDG_DATA_HOME", (root_ / "data").string()),
      config_("XDG_CONFIG_HOME", (root_ / "config").string()),
      runtime_("XDG_RUNTIME_DIR", (root_ / "run").string()) {
  MakeHomeFolders(root_);
}

// owned_ stays empty here, so no destructor deletes the folder.
IsolatedHome::IsolatedHome(Existing existing)
    : root_(std::move(existing.root)),
      data_("XDG_DATA_HOME", (root_ / "data").string()),
      config_("XDG_CONFIG_HOME", (root_ / "config").string()),
      runtime_("XDG_RUNTIME_DIR", (root_ / "run").string()) {
  MakeHomeFolders(root_);
}

namespace {
struct ProcessHomeHolder {
  // The member home is built before this body runs, so its data folder can already be used.
  ProcessHomeHolder() { fs::create_directories(home.DataFolder() / "WorkSpace"); }
  IsolatedHome home{"vorlign-test"};
};
}  // namespace

const IsolatedHome& ProcessHome() {
  static const ProcessHomeHolder holder;
  return holder.home;
}

std::string ReadAll(const fs::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool WaitReadable(int fd, int timeoutMs, const std::source_location& at) {
  if (fd < 0) return false;  // nothing ever comes on no descriptor
  const TimeLeft time(timeoutMs);
  const auto noteAt = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool noted = false;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    // Without a time-out, a minute at a time, so the note can be written.
    const int r = ::poll(&p, 1, timeoutMs < 0 ? (noted ? -1 : 60000) : time.Ms());
    // Hang-up and error events also count: true means a read will not block, not that bytes are
    // there.
    if (r > 0) return true;
    // After a signal the loop polls again with only the time that is left.
    if (r < 0 && errno != EINTR) return false;
    if (timeoutMs >= 0 && time.Over()) return false;
    if (!noted && timeoutMs < 0 && std::chrono::steady_clock::now() >= noteAt) {
      std::fprintf(stderr, "still waiting for data at %s:%u\n", at.file_name(), static_cast<unsigned>(at.line()));
      noted = true;
    }
  }
}

}  // namespace vktest
