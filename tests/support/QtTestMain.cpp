#include "QtTestMain.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "TestSupport.h"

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
  // The program's own data, configuration and runtime folders, made before
  // anything runs and removed at the end, so no test reads or writes the
  // user's workspace or log (a test's own isolation may nest inside).
  vktest::IsolatedHome folders;
  // The test sees the program's name followed by the Qt Test options.
  argv[1] = argv[0];
  return found->second(argc - 1, argv + 1);
}
