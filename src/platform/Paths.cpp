/*
 * Works out the program's folders from the environment and the running executable, and reads and
 * writes whole files. The folder functions only compute paths and create nothing; an empty path
 * means that no base was found.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/AtomicFile.h"

namespace platform {

namespace fs = std::filesystem;

static fs::path SelfExe() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : p;
}

fs::path ProgramFolder() { return SelfExe().parent_path(); }

std::string ProgramFileName() { return SelfExe().filename().string(); }

static fs::path EnvPath(const char* name) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset, so the callers' defaults apply.
  return (v && *v) ? fs::path(v) : fs::path();
}

fs::path DataFolder() {
  fs::path base = EnvPath("XDG_DATA_HOME");
  if (base.empty()) {
    fs::path home = EnvPath("HOME");
    if (home.empty()) return {};
    base = home / ".local" / "share";
  }
  return base / "Kova" / "Vorlign";
}

fs::path SavedConfigsFolder() {
  fs::path data = DataFolder();
  if (data.empty()) data = ProgramFolder();
  return data / "SavedConfigs";
}

fs::path ConfigHome() {
  fs::path base = EnvPath("XDG_CONFIG_HOME");
  if (!base.empty()) return base;
  fs::path home = EnvPath("HOME");
  return home.empty() ? fs::path() : home / ".config";
}

fs::path RuntimeFolder() {
  fs::path run = EnvPath("XDG_RUNTIME_DIR");
  if (!run.empty()) return run;
  std::error_code ec;
  return fs::temp_directory_path(ec);
}

bool WriteFileAtomic(const fs::path& path, std::string_view bytes) {
  AtomicFile file;
  // The chain stops at the first failure, so Commit is reached only after a complete write.
  return file.Open(path) && file.Write(bytes) && file.Commit();
}

bool ReadFile(const fs::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  // Assigned only after the read has succeeded, so the caller's string is unchanged on failure.
  out = ss.str();
  return true;
}

std::string UserName() {
  // The account entry of the effective user comes first; USER is consulted only when there is
  // none.
  if (const passwd* pw = ::getpwuid(::geteuid())) return pw->pw_name;
  const char* u = std::getenv("USER");
  return u ? u : "";
}

}  // namespace platform
