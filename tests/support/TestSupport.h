#pragma once
// Helpers shared by the tests: a temporary folder removed at the end, and
// environment variables set for one test.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace vktest {

class TempDir {
 public:
  // prefix names the folder, so a left-over one tells whose it was.
  explicit TempDir(const std::string& prefix = "vktest");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Sets (or with nullopt unsets) a variable; restores the old value on exit.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR at a temporary
// folder, so a test never touches the user's folders; restores them at the end.
class IsolatedHome {
 public:
  explicit IsolatedHome(const std::string& prefix = "vktest");
  // A folder handed over by a parent process: used as it is, left in place.
  struct Existing {
    std::filesystem::path root;
  };
  explicit IsolatedHome(Existing existing);
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path DataFolder() const { return root_ / "data" / "Kova" / "Vorlign"; }

 private:
  std::optional<TempDir> owned_;
  std::filesystem::path root_;
  ScopedEnv data_;
  ScopedEnv config_;
  ScopedEnv runtime_;
};

// The process's one isolated home, made on first use with the program's
// workspace folder in it; for test mains that isolate before anything runs.
const IsolatedHome& ProcessHome();

std::string ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::string& bytes);

// How often `part` occurs in `text`, overlaps counted.
inline size_t CountOccurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Looks at a condition that another thread makes true until it holds or a
// generous bound has passed (a loaded CI machine may be slow, never this
// slow); the condition's last value. For state that signals no event.
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    // A short pause rather than a spin: the thread awaited needs the core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vktest
