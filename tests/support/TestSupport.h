#pragma once
// Helpers shared by the tests: a temporary folder removed at the end, and
// environment variables set for one test.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <source_location>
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

// Looks at `condition` until it holds, calling `pause` between two looks. It
// never gives up, so a slow machine cannot fail the test: a condition that
// never holds is a hang, which the test's CTest time-out ends, and a note on
// stderr after a minute says which wait it is. Returns true, for the callers'
// assertions.
template <class Condition, class Pause>
bool EventuallyWith(Condition condition, Pause pause, const std::source_location& at) {
  const auto noteAt = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  bool noted = false;
  while (!condition()) {
    if (!noted && std::chrono::steady_clock::now() >= noteAt) {
      std::fprintf(stderr, "still waiting for the condition at %s:%u\n", at.file_name(),
                   static_cast<unsigned>(at.line()));
      noted = true;
    }
    pause();
  }
  return true;
}

// For state that another thread makes true and that signals no event.
template <class Condition>
bool Eventually(Condition condition, const std::source_location& at = std::source_location::current()) {
  // A short pause rather than a spin: the thread awaited needs the core.
  return EventuallyWith(
      condition, [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }, at);
}

// The time-out of a helper's wait for what a test expects: none. An explicit
// short time-out stays for the checks that nothing comes.
inline constexpr int kNoTimeout = -1;

// The milliseconds left of a time-out that started when this was made, for
// waits made of several steps; kNoTimeout stays kNoTimeout.
class TimeLeft {
 public:
  explicit TimeLeft(int timeoutMs)
      : unbounded_(timeoutMs < 0), end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs)) {}
  // kNoTimeout, or the milliseconds left (0 once the time is up).
  int Ms() const {
    if (unbounded_) return kNoTimeout;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
  }
  bool Over() const { return Ms() == 0; }

 private:
  bool unbounded_;
  std::chrono::steady_clock::time_point end_;
};

// Waits until the descriptor can be read (true) or the time-out passes
// (false; at once for no descriptor). With kNoTimeout it never gives up and
// notes on stderr after a minute which wait hangs.
bool WaitReadable(int fd, int timeoutMs, const std::source_location& at = std::source_location::current());

// Waits on `changed` until `condition` holds (true) or the time-out passes
// (false); with kNoTimeout as WaitReadable.
template <class Condition>
bool WaitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, int timeoutMs, Condition condition,
               const std::source_location& at = std::source_location::current()) {
  if (timeoutMs >= 0) return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), condition);
  if (changed.wait_for(lock, std::chrono::minutes(1), condition)) return true;
  std::fprintf(stderr, "still waiting for the condition at %s:%u\n", at.file_name(), static_cast<unsigned>(at.line()));
  changed.wait(lock, condition);
  return true;
}

}  // namespace vktest
