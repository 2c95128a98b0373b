/*
 * Writes a numbered text log and a small backtrace file when the process faults or an exception is
 * reported. InstallExceptionFilter prepares the signal handler; on a fault it builds an exception
 * record from the signal, resets and fills the shared log state, writes the dump, then the log,
 * and raises the signal again. The log is built line by line through WriteExceptionLog, which
 * picks its file name on the first write after a reset. The memory map read from /proc serves both
 * to name the module at fault and to check addresses before they are dumped.
 */
#include "vorlign/core/CrashLog.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/Ansi.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// Process-wide crash-log state; unguarded, the nesting flag is its only protection.
struct CrashState {
  // Set when a log starts and cleared by ResetExceptionLog alone, so a second
  // TopLevelExceptionFilter call before a reset adds a single line.
  uint16_t nesting = 0;
  // While true, the next line written picks a new numbered file; later lines append to that one.
  bool firstWrite = true;
  char path[4096] = {};  // kept whole: a cut path would name another file
  char product[261] = {};
  char version[261] = {};
  char build[261] = {};
  // Joined to the file name without a separator, so it has to end in a slash.
  char folder[261] = {};
};
CrashState g_crash;

// The machine context of the fault being written, if any.
const ucontext_t* g_context = nullptr;

// A null source becomes an empty text; a longer one is cut to size - 1 bytes and still terminated.
void CopyCut(char* dst, size_t size, const char* src) { std::snprintf(dst, size, "%s", src ? src : ""); }

// Anything stat can reach counts, folders included; a path it fails on for whatever reason counts
// as free.
bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// One line of the memory map; the address range is half-open, and path is empty for anonymous
// memory.
struct Region {
  uintptr_t begin = 0;
  uintptr_t end = 0;
  bool readable = false;
  unsigned long offset = 0;
  std::string path;
};

// An unopenable map gives an empty list; then no module is found and no address counts as
// readable.
std::vector<Region> ReadMaps() {
  std::vector<Region> out;
  FILE* f = std::fopen("/proc/self/maps", "r");
  if (!f) return out;
  char line[512];
  while (std::fgets(line, sizeof(line), f)) {
    Region r;
    char perms[8] = {};
    unsigned long b = 0, e = 0, off = 0;
    int consumed = 0;
    // The skipped device and inode fields and %n do not add to the result, so 4 means both
    // addresses, the permissions and the offset were read. consumed then points just past the
    // inode, and the rest of the line is taken as the path, which keeps paths containing spaces
    // whole.
    if (std::sscanf(line, "%lx-%lx %7s %lx %*s %*s%n", &b, &e, perms, &off, &consumed) < 4) continue;
    r.begin = b;
    r.end = e;
    r.readable = perms[0] == 'r';
    r.offset = off;
    const char* p = line + consumed;
    while (*p == ' ') ++p;
    r.path = p;
    while (!r.path.empty() && (r.path.back() == '\n' || r.path.back() == ' ')) r.path.pop_back();
    out.push_back(std::move(r));
  }
  std::fclose(f);
  return out;
}

// Modules: file-backed mappings starting at offset 0 begin an entry; later
// mappings of the same file extend it. At most 99 entries.
struct Module {
  std::string path;
  uintptr_t base;
  uintptr_t size;
};

// Relies on the map being sorted by address, with the mappings of one file following each other.
std::vector<Module> BuildModuleList(const std::vector<Region>& maps) {
  std::vector<Module> mods;
  for (const auto& r : maps) {
    // Leaves out anonymous memory and bracketed names such as [stack] and [heap].
    if (r.path.empty() || r.path[0] != '/') continue;
    if (r.offset == 0 && (mods.empty() || mods.back().path != r.path)) {
      if (mods.size() >= 99) break;
      mods.push_back({r.path, r.begin, r.end - r.begin});
    } else if (!mods.empty() && mods.back().path == r.path) {
      // The size runs from the base to the end of the latest mapping, gaps included: 1000-2000
      // followed by 3000-4000 (hex) of the same file gives size 3000.
      mods.back().size = r.end - mods.back().base;
    }
  }
  return mods;
}

// Readable length from an address: grows by 32 up to 8192 while readable.
size_t ReadableLength(const std::vector<Region>& maps, uintptr_t addr) {
  // Walks the sorted regions from a, moving cur to the end of each region that holds it. A gap
  // leaves cur short of end and an unreadable region stops at once, so a range over several
  // adjoining readable regions passes.
  auto readable = [&](uintptr_t a, size_t n) {
    uintptr_t end = a + n;
    uintptr_t cur = a;
    for (const auto& r : maps) {
      if (r.begin <= cur && cur < r.end) {
        if (!r.readable) return false;
        cur = r.end;
        if (cur >= end) return true;
      }
    }
    return cur >= end;
  };
  // With readable memory ending 80 bytes after addr, the steps to 32 and 64 pass and 96 fails, so
  // the result is 64. 0 means that not even 32 bytes can be read.
  size_t len = 0;
  while (len < 8192 && readable(addr, len + 32)) len += 32;
  return len;
}

// Raw reads of the stack: sanitizer red zones are part of what is dumped.
__attribute__((no_sanitize("address", "undefined"))) void DumpMemory(uintptr_t addr, size_t len) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(addr);
  // Writes whole rows of 16 bytes; lengths from ReadableLength are multiples of 32, so no tail is
  // dropped.
  for (size_t i = 0; i + 16 <= len; i += 16) {
    const uint8_t* b = p + i;
    WriteExceptionLog("%08lX  %02X %02X %02X %02X  %02X %02X %02X %02X  %02X %02X %02X %02X  %02X %02X %02X %02X",
                      static_cast<unsigned long>(addr + i), b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9],
                      b[10], b[11], b[12], b[13], b[14], b[15]);
  }
}

// The first module that a word of the readable stack points into, or null.
__attribute__((no_sanitize("address", "undefined"))) const Module* ModuleFromStack(const std::vector<Module>& mods,
                                                                                   uintptr_t sp, size_t len) {
  // The caller passes a length checked by ReadableLength, since the words are read straight from
  // memory. Scanning upwards from the stack pointer meets the most recent calls first, but any
  // word that happens to lie inside a module matches, not just return addresses.
  const uintptr_t* words = reinterpret_cast<const uintptr_t*>(sp);
  for (size_t i = 0; i < len / sizeof(uintptr_t); ++i) {
    uintptr_t w = words[i];
    for (const auto& m : mods)
      if (m.base < w && w < m.base + m.size) return &m;
  }
  return nullptr;
}

const char* const kStars = "*****************************************************************";

}  // namespace

// The old path stays in place, but firstWrite makes the next line replace it. The texts are
// emptied too, so SetExceptionLogInfo has to come after this call.
void ResetExceptionLog() {
  g_crash.nesting = 0;
  g_crash.firstWrite = true;
  g_crash.product[0] = g_crash.version[0] = g_crash.build[0] = g_crash.folder[0] = '\0';
}

int SetExceptionLogInfo(const char* productName, const char* fileVersion, const char* buildNumber, const char* folder) {
  // Checked before the first copy, so a refused call leaves the earlier texts untouched.
  if (!productName || !fileVersion || !buildNumber) return -1;
  CopyCut(g_crash.product, sizeof(g_crash.product), productName);
  CopyCut(g_crash.version, sizeof(g_crash.version), fileVersion);
  CopyCut(g_crash.build, sizeof(g_crash.build), buildNumber);
  CopyCut(g_crash.folder, sizeof(g_crash.folder), folder ? folder : "/");
  return 0;
}

// The pattern takes one int: "excptn%.2d.log" with 7 gives "excptn07.log". The folder is put in
// front as it is, so it needs its trailing slash.
std::string NextNumberedFile(const std::string& folder, const char* pattern) {
  char name[64];
  std::string candidate;
  for (int i = 0; i <= 98; ++i) {
    std::snprintf(name, sizeof(name), pattern, i);
    candidate = folder + name;
    if (!FileExists(candidate)) return candidate;
  }
  return candidate;  // all exist: 98 is overwritten
}

int WriteExceptionLog(const char* format, ...) {
  FILE* f = nullptr;
  if (g_crash.firstWrite) {
    // Cleared before the file is opened, so after a failed open the later lines try the same path
    // again instead of searching for another number.
    g_crash.firstWrite = false;
    std::string path = NextNumberedFile(g_crash.folder, "excptn%.2d.log");
    CopyCut(g_crash.path, sizeof(g_crash.path), path.c_str());
    f = std::fopen(g_crash.path, "wb");
  } else {
    f = std::fopen(g_crash.path, "ab");
  }
  if (!f) {
    std::fputs("Cannot open file\n", stdout);
    return -1;
  }
  va_list args;
  va_start(args, format);
  std::vfprintf(f, format, args);
  va_end(args);
  std::fputs("\r\n", f);
  // Opened and closed for each line, so the lines already written survive if the process dies
  // halfway through the log.
  std::fclose(f);
  return 0;
}

std::string ExceptionCauseText(const VK_EXCEPTION_POINTERS* p) {
  // A null record gives code 0, so p is known to be non-null inside the access violation branch.
  uint32_t code = p ? p->code : 0;
  if (code == 0xC0000005) {
    if (p->numberParameters == 0) return "EXCEPTION_ACCESS_VIOLATION (unknown access mode)";
    // The first parameter is the access mode set by the signal handler: 0 for a read, otherwise a
    // write.
    return p->parameters[0] == 0 ? "EXCEPTION_ACCESS_VIOLATION (attempting to read)"
                                 : "EXCEPTION_ACCESS_VIOLATION (attempting to write)";
  }
  if (const char* cause = ExceptionCodeCause(code)) return cause;
  char buf[64];
  std::snprintf(buf, sizeof(buf), "UnKnown Exception Code %08X", code);
  return buf;
}

// Finds its folder through the workspace and does not use the crash-log state, so it works whether
// or not SetExceptionLogInfo was called.
int WriteMiniDump(const VK_EXCEPTION_POINTERS* pointers) {
  std::string folder = CVkWorkSpace::GetInstance()->GetLogPath().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  std::string name = NextNumberedFile(folder, "VorlignDump%.2d.dmp");
  // Truncation matters once all numbers are taken, when the file numbered 98 is written anew.
  int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return 0;
  char head[320];
  int n = std::snprintf(head, sizeof(head),
                        "Vorlign dump\npid %d thread %d\nsignal %d\ncode %08X address %016lX fault address %016lX\n"
                        "backtrace:\n",
                        static_cast<int>(::getpid()), static_cast<int>(::gettid()), pointers ? pointers->signal : 0,
                        pointers ? pointers->code : 0, static_cast<unsigned long>(pointers ? pointers->address : 0),
                        static_cast<unsigned long>(pointers ? pointers->parameters[1] : 0));
  int result = 0;
  // A short or failed write of the header is remembered for the result, but the backtrace is still
  // attempted.
  if (::write(fd, head, static_cast<size_t>(n)) != n) result = errno;
  void* frames[64];
  // backtrace_symbols_fd writes straight to the descriptor without calling malloc, which matters
  // when the fault happened inside the allocator.
  int count = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, count, fd);
  ::close(fd);
  return result;
}

// For an exception reported without a signal g_context is null, so the log ends after the memory
// map with a note in place of registers and stack.
int TopLevelExceptionFilter(const VK_EXCEPTION_POINTERS* p) {
  if (g_crash.nesting) {
    WriteExceptionLog("Nested exception");
    return 0;
  }
  // Set before the first line is written, so a further call made while this log is being written
  // stops at the check above.
  g_crash.nesting = 1;
  std::time_t now = std::time(nullptr);
  char timeText[64];
  ctime_r(&now, timeText);
  WriteExceptionLog("Kova Exception Handler Ver 1.0");
  WriteExceptionLog("Product Name          : %s", g_crash.product);
  WriteExceptionLog("File Version          : %s", g_crash.version);
  WriteExceptionLog("Build Number          : %s", g_crash.build);
  WriteExceptionLog("Exception Time        : %s", timeText);
  WriteExceptionLog("Exception Cause       : %s", ExceptionCauseText(p).c_str());
  WriteExceptionLog("Exception Flags       : %s",
                    (p && p->flags != 0) ? "Noncontinuable exception" : "Continuable exception");
  // The address of the faulting code rather than of the data it touched, as it is compared with
  // the module ranges below.
  uintptr_t fault = p ? p->address : 0;
  WriteExceptionLog("Exception Address     : %08lxh", static_cast<unsigned long>(fault));

  std::vector<Region> maps = ReadMaps();
  std::vector<Module> mods = BuildModuleList(maps);
  // Both stay 0 without a machine context or on other processors, which turns off the stack search
  // and the dumps.
  uintptr_t sp = 0, bp = 0;
#if defined(__x86_64__)
  if (g_context) {
    sp = static_cast<uintptr_t>(g_context->uc_mcontext.gregs[REG_RSP]);
    bp = static_cast<uintptr_t>(g_context->uc_mcontext.gregs[REG_RBP]);
  }
#endif
  bool found = false;
  for (const auto& m : mods) {
    if (m.base < fault && fault < m.base + m.size) {
      WriteExceptionLog("DLL/Exe that caused GP: %s", m.path.c_str());
      std::printf("DLL/Exe that caused GP: %s\n", m.path.c_str());
      found = true;
      break;
    }
  }
  // A jump to a bad address leaves the fault outside every module; the stack then often still
  // holds an address of the caller.
  if (!found) {
    if (g_context && sp) {
      size_t len = ReadableLength(maps, sp);
      if (len == 0) {
        WriteExceptionLog("STACK not accessible, So cannot locate the DLL causing GP..");
        // Nothing was located here; the flag just keeps the general "Cannot trace" line from
        // following this one.
        found = true;
      } else if (const Module* m = ModuleFromStack(mods, sp, len)) {
        WriteExceptionLog("DLL/Exe that caused GP: %s (From STACK Trace)", m->path.c_str());
        found = true;
      }
    }
    if (!found) WriteExceptionLog("Cannot trace the Stack to locate the DLL/EXE caused the GP.");
  }

  WriteExceptionLog("%s", kStars);
  WriteExceptionLog("                     M E M O R Y   M A P");
  WriteExceptionLog("%s", kStars);
  WriteExceptionLog("%-8s %10s", "BASEADDR", "MODULENAME");
  WriteExceptionLog("----------------------------------------------");
  for (const auto& m : mods) WriteExceptionLog("%08lX %.298s", static_cast<unsigned long>(m.base), m.path.c_str());
  WriteExceptionLog("%s", "");

  WriteExceptionLog("%s", kStars);
  WriteExceptionLog("              S T A C K   &  R E G I S T E R   D U M P ");
  WriteExceptionLog("%s", kStars);
#if defined(__x86_64__)
  if (g_context) {
    const greg_t* r = g_context->uc_mcontext.gregs;
    WriteExceptionLog("Rax - %016llX Rbx - %016llX Rcx - %016llX Rdx - %016llX", (unsigned long long)r[REG_RAX],
                      (unsigned long long)r[REG_RBX], (unsigned long long)r[REG_RCX], (unsigned long long)r[REG_RDX]);
    WriteExceptionLog("Rsi - %016llX Rdi - %016llX", (unsigned long long)r[REG_RSI], (unsigned long long)r[REG_RDI]);
    WriteExceptionLog("Rbp - %016llX Rip - %016llX Flags - %016llX Rsp - %016llX", (unsigned long long)r[REG_RBP],
                      (unsigned long long)r[REG_RIP], (unsigned long long)r[REG_EFL], (unsigned long long)r[REG_RSP]);
  }
#endif
  WriteExceptionLog("%s", "");
  if (!g_context || sp == 0) {
    WriteExceptionLog("STACK not accessible");
    return 0;
  }
  size_t spLen = ReadableLength(maps, sp);
  if (spLen == 0) {
    WriteExceptionLog("STACK not accessible");
  } else {
    WriteExceptionLog("SP:-");
    DumpMemory(sp, spLen);
  }
  // Optimised code may use this register for ordinary values, so it is checked like any other
  // address before it is dumped.
  size_t bpLen = bp ? ReadableLength(maps, bp) : 0;
  if (bpLen == 0) {
    WriteExceptionLog("BASE POINTER Address NOT accessible");
  } else {
    WriteExceptionLog("BP:-");
    DumpMemory(bp, bpLen);
  }
  return 0;
}

namespace {

// Written by the fatal handler and read by the watchdog, which may interrupt it at any point.
volatile sig_atomic_t g_fatalSignal = 0;

// Should writing the crash files hang (a lock held by the faulting thread),
// the process still ends with the signal that brought it down.
void WatchdogHandler(int) {
  int sig = g_fatalSignal ? static_cast<int>(g_fatalSignal) : SIGABRT;
  ::signal(sig, SIG_DFL);
  // A signal is blocked while its own handler runs, so it has to be unblocked for the raise to end
  // the process at once. Should that fail, the exit status follows the shell's convention: signal
  // 11 gives 139.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
  ::_exit(128 + sig);
}

void FatalSignalHandler(int sig, siginfo_t* info, void* ctx) {
  // Stored before the alarm is armed, so the watchdog knows which signal to end with if writing
  // takes longer than 10 seconds.
  g_fatalSignal = sig;
  ::signal(SIGALRM, WatchdogHandler);
  ::alarm(10);
  VK_EXCEPTION_POINTERS p;
  p.signal = sig;
  p.flags = 1;  // a fault is never continued here
  p.address = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
  const ucontext_t* uc = static_cast<const ucontext_t*>(ctx);
#if defined(__x86_64__)
  // For a memory fault si_addr is the data address; the instruction pointer replaces it so that
  // the module search finds the code at fault. The data address is kept in parameters[1].
  if (uc) p.address = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#endif
  switch (sig) {
    case SIGSEGV:
      p.code = 0xC0000005;
      p.numberParameters = 2;
#if defined(__x86_64__)
      // Bit 1 of the x86 page fault error code is set for a write: 6 gives 1, while 4, a read from
      // user mode, gives 0.
      p.parameters[0] = uc ? ((uc->uc_mcontext.gregs[REG_ERR] & 2) ? 1 : 0) : 0;
#endif
      p.parameters[1] = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
      break;
    case SIGFPE:
      // Integer division by zero and the remaining arithmetic faults share the last code.
      p.code = (info && (info->si_code == FPE_FLTDIV)) ? 0xC000008E
               : (info && info->si_code == FPE_INTOVF) ? 0xC0000095
                                                       : 0xC0000094;
      break;
    case SIGILL:
      p.code = 0xC000001D;
      break;
    case SIGBUS:
      p.code = 0xC0000006;
      break;
    default:
      // Keeps the signal number in the low bits: SIGABRT, 6, becomes E0000006.
      p.code = 0xE0000000u | static_cast<uint32_t>(sig);
      break;
  }
  // Has to be set before TopLevelExceptionFilter runs, which takes the registers and the stack
  // pointer from it.
  g_context = uc;
  // As for a reported exception: the crash log and the dump go to the log folder.
  ResetExceptionLog();
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  std::string folder = ws->GetLogPath().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  SetExceptionLogInfo(platform::ansi::FromUtf8(ws->GetProgramName()).c_str(), ws->GetFileVersion().c_str(),
                      ws->GetBuildNumber().c_str(), platform::ansi::FromUtf8(folder).c_str());
  WriteMiniDump(&p);
  TopLevelExceptionFilter(&p);
  // The context belongs to this handler call and must not be used after it. The signal raised
  // below stays pending while it is blocked here, so the alarm is still cancelled and the process
  // ends when the handler returns.
  g_context = nullptr;
  // Let the process die with the same signal, so the system's core dump happens.
  ::signal(sig, SIG_DFL);
  ::raise(sig);
  ::alarm(0);
}

}  // namespace

// Does the preparations that are unsuitable inside a handler first and installs the handlers last.
void InstallExceptionFilter() {
  ResetExceptionLog();
  InstallThreadExceptionReporter();
  void* warm[2];
  ::backtrace(warm, 2);  // loads the unwinder now, not inside the handler
  // Called ahead so that any set-up on first use happens here and not during a fault.
  CVkWorkSpace::GetInstance();
  // Lets the handler run when the normal stack is used up. It is static because the system keeps
  // using it after this function returns, and sigaltstack applies to the calling thread.
  static char altStack[64 * 1024];
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = sizeof(altStack);
  ::sigaltstack(&ss, nullptr);
  struct sigaction sa {};
  sa.sa_sigaction = FatalSignalHandler;
  // SA_RESETHAND puts the default action back on entry, so the same signal does not start the
  // handler a second time.
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  // No further signals are blocked during the handler; the watchdog depends on SIGALRM getting
  // through.
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::sigaction(sig, &sa, nullptr);
}
