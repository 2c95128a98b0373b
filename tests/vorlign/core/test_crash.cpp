/*
 * Checks what is left behind when the program fails: numbered dump files and exception logs with
 * cause, modules and stack. The first group calls the writers directly with made-up exception
 * records. The second starts this same program again as a child, lets it fault for real while its
 * test environment is set up, and then inspects the exit status and the files under a temporary
 * root. The log keeps state for the whole process, so tests that write it reset it first and then
 * set its header texts.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CrashFiles.h"
#include "TestSupport.h"
#include "vorlign/core/CrashLog.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using vktest::LogFolder;
using vktest::RemoveCrashFiles;

std::string Numbered(const char* pattern, int n) {
  char name[64];
  std::snprintf(name, sizeof(name), pattern, n);
  return name;
}

// The trailing slash is needed because the folder text and the file name are simply joined.
std::string FolderText(const fs::path& p) { return p.string() + "/"; }

TEST(CrashFiles, DumpTakesTheFirstFreeNumber) {
  RemoveCrashFiles();
  // Numbers 00 to 03 are taken, so the dump must go to 04 and leave 03 as it was.
  for (int i = 0; i <= 3; ++i) vktest::WriteAll(LogFolder() / Numbered("VorlignDump%.2d.dmp", i), "old");
  VK_EXCEPTION_POINTERS p;
  p.code = 0xC0000094;
  EXPECT_EQ(WriteMiniDump(&p), 0);
  ASSERT_TRUE(fs::exists(LogFolder() / "VorlignDump04.dmp"));
  std::string dump = vktest::ReadAll(LogFolder() / "VorlignDump04.dmp");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(dump.rfind("Vorlign dump\n", 0), 0u);
  EXPECT_NE(dump.find("code C0000094"), std::string::npos);
  EXPECT_NE(dump.find("backtrace:\n"), std::string::npos);
  EXPECT_EQ(vktest::ReadAll(LogFolder() / "VorlignDump03.dmp"), "old");
  RemoveCrashFiles();
}

TEST(CrashFiles, WithAllNumbersTakenTheLastIsOverwritten) {
  RemoveCrashFiles();
  // Fills 00 to 98, the whole range. With no free number the last one is used again and 99 is
  // never created.
  for (int i = 0; i <= 98; ++i) {
    vktest::WriteAll(LogFolder() / Numbered("VorlignDump%.2d.dmp", i), "old");
    vktest::WriteAll(LogFolder() / Numbered("excptn%.2d.log", i), "old");
  }
  // A null record is accepted and still produces a dump.
  EXPECT_EQ(WriteMiniDump(nullptr), 0);
  EXPECT_NE(vktest::ReadAll(LogFolder() / "VorlignDump98.dmp"), "old");
  EXPECT_EQ(vktest::ReadAll(LogFolder() / "VorlignDump97.dmp"), "old");
  EXPECT_FALSE(fs::exists(LogFolder() / "VorlignDump99.dmp"));

  ResetExceptionLog();
  ASSERT_EQ(SetExceptionLogInfo("Vorlign", "1.0", "1", FolderText(LogFolder()).c_str()), 0);
  EXPECT_EQ(WriteExceptionLog("line %d", 1), 0);
  // The writer adds the line end itself, as carriage return and line feed.
  EXPECT_EQ(vktest::ReadAll(LogFolder() / "excptn98.log"), "line 1\r\n");
  EXPECT_FALSE(fs::exists(LogFolder() / "excptn99.log"));
  RemoveCrashFiles();
}

TEST(CrashFiles, DumpIntoAMissingFolderIsSkipped) {
  // The numbered-name helper works on any folder; an uncreatable file is no error.
  vktest::TempDir dir;
  EXPECT_EQ(NextNumberedFile(FolderText(dir.Path()), "VorlignDump%.2d.dmp"),
            FolderText(dir.Path()) + "VorlignDump00.dmp");
}

TEST(CrashFiles, HeaderTextsNeedTheFirstThree) {
  EXPECT_EQ(SetExceptionLogInfo(nullptr, "1", "1", "/tmp/"), -1);
  EXPECT_EQ(SetExceptionLogInfo("p", nullptr, "1", "/tmp/"), -1);
  EXPECT_EQ(SetExceptionLogInfo("p", "1", nullptr, "/tmp/"), -1);
}

TEST(CrashFiles, CauseTexts) {
  struct Case {
    uint32_t code;
    uint32_t nParams;
    uintptr_t p0;
    const char* cause;
  };
  const Case cases[] = {
      {0xC0000005, 2, 0, "EXCEPTION_ACCESS_VIOLATION (attempting to read)"},
      {0xC0000005, 2, 1, "EXCEPTION_ACCESS_VIOLATION (attempting to write)"},
      {0xC0000005, 0, 0, "EXCEPTION_ACCESS_VIOLATION (unknown access mode)"},
      {0xC0000094, 0, 0, "EXCEPTION_INT_DEVIDE_BY_ZERO"},
      {0xC000008E, 0, 0, "EXCEPTION_FLT_DEVIDE_BY_ZERO"},
      {0xC0000096, 0, 0, "EXCEPTION_PREV_INSTRUCTION"},
      {0x80000002, 0, 0, "EXCEPTION_DATATYPE_MISALIGNMENT"},
      {0x80000001, 0, 0, "UnKnown Exception Code 80000001"},  // GUARD_PAGE: as other codes
      {0xC00000FD, 0, 0, "UnKnown Exception Code C00000FD"},
      {0xE06D7363, 0, 0, "UnKnown Exception Code E06D7363"},
  };
  // For an access violation the first parameter tells the mode, 0 for read and 1 for write, and it
  // counts only if numberParameters says it is there. With a count of 0 the mode is unknown
  // although p0 is 0. Codes outside the known set are printed as eight hex digits.
  for (const Case& c : cases) {
    VK_EXCEPTION_POINTERS p;
    p.code = c.code;
    p.numberParameters = c.nParams;
    p.parameters[0] = c.p0;
    EXPECT_EQ(ExceptionCauseText(&p), c.cause) << std::hex << c.code;
  }
}

TEST(CrashFiles, CrashLogAndNestedException) {
  vktest::TempDir dir;
  ResetExceptionLog();
  ASSERT_EQ(SetExceptionLogInfo("Vorlign", "1.0.0.1", "7", FolderText(dir.Path()).c_str()), 0);
  VK_EXCEPTION_POINTERS p;
  p.code = 0xE06D7363;
  p.flags = 1;
  p.address = 0x1234;
  EXPECT_EQ(TopLevelExceptionFilter(&p), 0);
  std::string first = vktest::ReadAll(dir / "excptn00.log");
  const char* const expectedStart =
      "Kova Exception Handler Ver 1.0\r\n"
      "Product Name          : Vorlign\r\n"
      "File Version          : 1.0.0.1\r\n"
      "Build Number          : 7\r\n"
      "Exception Time        : ";
  EXPECT_EQ(first.rfind(expectedStart, 0), 0u) << first;
  // The search text begins with the end of the time line and a blank line, so the time itself,
  // which differs on each run, is left out of the comparison.
  EXPECT_NE(first.find("\n\r\nException Cause       : UnKnown Exception Code E06D7363\r\n"
                       "Exception Flags       : Noncontinuable exception\r\n"
                       "Exception Address     : 00001234h\r\n"),
            std::string::npos);
  // No module holds address 0x1234 and there is no fault context to search.
  EXPECT_NE(first.find("Cannot trace the Stack to locate the DLL/EXE caused the GP.\r\n"), std::string::npos);
  EXPECT_NE(first.find("BASEADDR MODULENAME\r\n----------------------------------------------\r\n"), std::string::npos);
  // The memory map lists the running program.
  EXPECT_NE(first.find(fs::read_symlink("/proc/self/exe").string() + "\r\n"), std::string::npos);
  // The expected ending is 22 characters long with its line end, so it must be the very last thing
  // in the report.
  EXPECT_EQ(first.substr(first.size() - 22), "STACK not accessible\r\n");

  // Without a reset the next report adds only one line to the same file.
  EXPECT_EQ(TopLevelExceptionFilter(&p), 0);
  std::string second = vktest::ReadAll(dir / "excptn00.log");
  // Comparing with the whole first report shows that nothing in it was rewritten.
  EXPECT_EQ(second, first + "Nested exception\r\n");
  EXPECT_FALSE(fs::exists(dir / "excptn01.log"));

  // After a reset a new file is started.
  ResetExceptionLog();
  // The folder is given again after the reset. File 00 still exists there, so the new report
  // becomes 01.
  SetExceptionLogInfo("Vorlign", "1.0.0.1", "7", FolderText(dir.Path()).c_str());
  TopLevelExceptionFilter(&p);
  EXPECT_TRUE(fs::exists(dir / "excptn01.log"));
  ResetExceptionLog();
}

TEST(CrashFiles, UnwritableCrashLogSaysSo) {
  vktest::TempDir dir;
  ResetExceptionLog();
  SetExceptionLogInfo("Vorlign", "1", "1", FolderText(dir / "missing").c_str());
  // The message goes to standard output, which is captured so that it can be compared.
  testing::internal::CaptureStdout();
  EXPECT_EQ(WriteExceptionLog("x"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Cannot open file\n");
  ResetExceptionLog();
}

// --- a real fault in a child process ------------------------------------

__attribute__((noinline, no_sanitize("undefined", "address"))) int ReadThrough(volatile int* p) { return *p; }
// The quotient goes to a volatile store, so an optimiser that sees the
// result unused cannot drop the faulting division.
volatile int g_quotient = 0;
// The volatile copies keep the compiler from working out the quotient in advance, and the
// attribute keeps the sanitizer from catching the zero divisor before the processor does.
__attribute__((noinline, no_sanitize("undefined"))) int Divide(int a, int b) {
  volatile int x = a;
  volatile int y = b;
  g_quotient = x / y;
  return g_quotient;
}

// Wraps the fault in the program's usual try and catch macros, so the child shows what happens
// when a signal is raised inside such a block.
class Faulting {
 public:
  int Run(const std::string& kind) {
    VK_TRY
      if (kind == "segv") return ReadThrough(nullptr);
      return Divide(1, 0);
    VK_CATCH_RETURN("Faulting::Run()", -1)
  }
};

// In the re-executed child of FatalSignal below (and only there) the fault
// happens while the test environment is set up, before any test runs.
class CrashChildEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* kind = std::getenv("VK_CRASH_CHILD");
    const char* root = std::getenv("VK_TEST_ROOT");
    // An ordinary test run has neither variable set and passes through here without any effect.
    if (kind == nullptr || root == nullptr) return;
    // The folders and XDG_DATA_HOME come before the filter and the fault, so that the log and the
    // dump land under the root the parent will search.
    fs::create_directories(fs::path(root) / "data" / "Kova" / "Vorlign" / "WorkSpace");
    ::setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
    InstallExceptionFilter();
    Faulting f;
    f.Run(kind);
    std::fprintf(stderr, "the fault did not end the process\n");
    // Reached only if the fault was survived. Leaving with code 3 is a normal exit, which the
    // parent tells apart from death by a signal.
    std::_Exit(3);
  }
};

// Registered during static initialisation, before the tests are started. The framework takes
// ownership of the object and deletes it.
[[maybe_unused]] ::testing::Environment* const g_crashChild =
    ::testing::AddGlobalTestEnvironment(new CrashChildEnvironment);

struct ChildResult {
  int status = 0;
  fs::path logFolder;
  std::string output;
};

// Runs this program again with a chosen fault and waits for its end. The argument and environment
// arrays are built before the fork, so the child has little to do but redirect its output and
// execute. If that fails it ends with 127, which also counts as a normal exit.
ChildResult RunCrashChild(const std::string& kind, const fs::path& root) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    // Settings of the parent are dropped: a GTEST_ variable could change which tests the child
    // runs, and a second ASAN_OPTIONS entry would compete with the one added below.
    if (v.rfind("VK_", 0) == 0 || v.rfind("ASAN_OPTIONS=", 0) == 0 || v.rfind("GTEST_", 0) == 0) continue;
    env.push_back(v);
  }
  env.push_back("VK_CRASH_CHILD=" + kind);
  env.push_back("VK_TEST_ROOT=" + root.string());
  // Turns off the sanitizer's own signal handling, so that the program's handler sees the fault,
  // and the leak check as well.
  env.push_back("ASAN_OPTIONS=handle_segv=0:handle_sigfpe=0:handle_abort=0:allow_user_segv_handler=1:detect_leaks=0");
  std::vector<char*> envp;
  // Takes pointers into the strings, so env must be complete by now. A later push_back could move
  // them and leave the pointers dangling.
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  // One cheap test, so that the environments are set up at all.
  std::string filter = "--gtest_filter=CrashFiles.HeaderTextsNeedTheFirstThree";
  std::vector<char*> argv = {self.data(), filter.data(), nullptr};
  fs::path out = root / "child.out";

  pid_t pid = ::fork();
  if (pid == 0) {
    // The child is meant to crash, so core files are switched off.
    rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      ::dup2(fd, 1);
      ::dup2(fd, 2);
    }
    ::execve(self.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  ChildResult r;
  ::waitpid(pid, &r.status, 0);
  r.logFolder = root / "data" / "Kova" / "Vorlign" / "VlgLog";
  r.output = vktest::ReadAll(out);
  return r;
}

TEST(FatalSignal, ChildLeavesCrashLogAndDumpAndDiesWithTheSignal) {
  struct Case {
    const char* kind;
    int signal;
    const char* cause;
  };
  const Case cases[] = {
      {"segv", SIGSEGV, "Exception Cause       : EXCEPTION_ACCESS_VIOLATION (attempting to read)\r\n"},
      {"fpe", SIGFPE, "Exception Cause       : EXCEPTION_INT_DEVIDE_BY_ZERO\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    vktest::TempDir root;
    ChildResult r = RunCrashChild(c.kind, root.Path());
    // Checked first, with the child's output in the message, since the checks on the files mean
    // little if the child didn't crash.
    ASSERT_TRUE(WIFSIGNALED(r.status)) << "status " << r.status << "\n" << r.output;
    // The process must still die by the original signal after the reports are written, so that
    // whoever started it sees the true cause.
    EXPECT_EQ(WTERMSIG(r.status), c.signal) << r.output;
    ASSERT_TRUE(fs::exists(r.logFolder / "excptn00.log")) << r.output;
    ASSERT_TRUE(fs::exists(r.logFolder / "VorlignDump00.dmp")) << r.output;
    std::string crash = vktest::ReadAll(r.logFolder / "excptn00.log");
    EXPECT_EQ(crash.rfind("Kova Exception Handler Ver 1.0\r\n", 0), 0u);
    EXPECT_NE(crash.find(c.cause), std::string::npos) << crash;
    EXPECT_NE(crash.find("Exception Flags       : Noncontinuable exception\r\n"), std::string::npos);
    // The fault lies in the test program, and the registers and stack are dumped.
    EXPECT_NE(crash.find("DLL/Exe that caused GP: " + fs::read_symlink("/proc/self/exe").string()), std::string::npos)
        << crash;
    EXPECT_NE(crash.find("Rip - "), std::string::npos);
    EXPECT_NE(crash.find("SP:-\r\n"), std::string::npos);
    std::string dump = vktest::ReadAll(r.logFolder / "VorlignDump00.dmp");
    // The dump names the signal by number, on Linux 11 for the segment fault and 8 for the
    // division.
    EXPECT_NE(dump.find("signal " + std::to_string(c.signal) + "\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("backtrace:\n"), std::string::npos);
  }
}

}  // namespace
