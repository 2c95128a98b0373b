#include "QtTestMain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace vktest {
namespace {

std::map<std::string, QtTestRun>& QtTestRuns() {
  static std::map<std::string, QtTestRun> runs;
  return runs;
}

// "…/tests/vkdialog/test_barmeter.cpp" -> "test_barmeter"
std::string SourceName(const char* path) {
  std::string name(path);
  const auto slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  const auto dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

// The program's own data, configuration and runtime folders, made before
// anything runs and removed at the end, so no test reads or writes the
// user's workspace or log (a test's own isolation may nest inside).
class IsolatedFolders {
 public:
  IsolatedFolders() {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "vorlign-qtest-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    root_ = tmpl;
    for (const char* sub : {"data", "config", "run"}) fs::create_directories(root_ / sub);
    ::chmod((root_ / "run").c_str(), 0700);
    ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ / "run").c_str(), 1);
  }
  ~IsolatedFolders() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  IsolatedFolders(const IsolatedFolders&) = delete;
  IsolatedFolders& operator=(const IsolatedFolders&) = delete;

 private:
  std::filesystem::path root_;
};

}  // namespace

bool RegisterQtTest(const char* sourceFile, QtTestRun run) {
  // A second class under one name would never run: stop at once instead.
  if (!QtTestRuns().emplace(SourceName(sourceFile), run).second) {
    std::fprintf(stderr, "%s registers a second Qt test class\n", sourceFile);
    std::abort();
  }
  return true;
}

}  // namespace vktest

int main(int argc, char** argv) {
  const auto& runs = vktest::QtTestRuns();
  const auto found = argc > 1 ? runs.find(argv[1]) : runs.end();
  if (found == runs.end()) {
    std::fprintf(stderr, "usage: %s <test> [Qt Test options]\ntests:", argc > 0 ? argv[0] : "qtest");
    for (const auto& [name, run] : runs) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  vktest::IsolatedFolders folders;
  // The test sees the program's name followed by the Qt Test options.
  argv[1] = argv[0];
  return found->second(argc - 1, argv + 1);
}
