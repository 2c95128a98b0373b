// Log lines written per second: each line goes through to the file (write(2),
// no user-space buffer) as the log writes it, with roll-over and pruning.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "Baseline.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

namespace fs = std::filesystem;

// A temporary data folder, so the benchmark never writes into the user's.
struct BenchFolder {
  BenchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "vklogbench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
    fs::create_directories(root / "data" / "Kova" / "Vorlign" / "WorkSpace");
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    logFolder = CVkWorkSpace::GetInstance()->GetLogPath();
  }
  ~BenchFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
  fs::path logFolder;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

CLogFile& Log() {
  static CLogFile* log = [] {
    auto* l = new CLogFile;
    l->SetLogFile(Folder().logFolder, "VlgLog");
    l->WriteLog(LOG_TYPE_EVENT, "benchmark start");
    return l;
  }();
  return *log;
}

// A typical line: a formatted UTF-8 text converted to the code page.
// "vs_plain" (one thread): time ratio to a plain formatted write of the same
// line, with its time stamp, through write(2) to a file, in the same run.
void BM_WriteLog(benchmark::State& state) {
  CLogFile& log = Log();
  int i = 0;
  for (auto _ : state) {
    log.WriteLog(LOG_TYPE_INFO, "CVkProtocolP2::DevIoctrl: send message type 0x%08X length %d to %s", 0x10004, ++i,
                 "192.168.100.21");
  }
  state.SetItemsProcessed(state.iterations());
  if (state.threads() != 1) return;
  const fs::path plainPath = Folder().root / "plain.log";
  const int fd = ::open(plainPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  int j = 0;
  state.counters["vs_plain"] = vkbench::TimeRatio(
      state.iterations(),
      [&] {
        log.WriteLog(LOG_TYPE_INFO, "CVkProtocolP2::DevIoctrl: send message type 0x%08X length %d to %s", 0x10004, ++i,
                     "192.168.100.21");
      },
      [&] {
        char line[256];
        const time_t now = ::time(nullptr);
        tm local{};
        ::localtime_r(&now, &local);
        const int n = std::snprintf(line, sizeof line,
                                    "%04d-%02d-%02d %02d:%02d:%02d [INFO] [%d] CVkProtocolP2::DevIoctrl: send message "
                                    "type 0x%08X length %d to %s\n",
                                    local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                    local.tm_sec, 1, 0x10004, ++j, "192.168.100.21");
        benchmark::DoNotOptimize(::write(fd, line, static_cast<size_t>(n)));
      });
  ::close(fd);
}
BENCHMARK(BM_WriteLog);
BENCHMARK(BM_WriteLog)->Threads(4)->UseRealTime();

// A narrow line with a 16-byte hex dump, as the Wen traffic is logged.
void BM_WriteLogAHexDump(benchmark::State& state) {
  CLogFile& log = Log();
  const uint8_t bytes[16] = {0x01, 0x67, 0x65, 0x74, 0x20, 0x6E, 0x61, 0x6D, 0x65, 0x04, 0, 1, 2, 3, 4, 5};
  std::string dump = CLogFile::FormatHexDump(bytes, sizeof(bytes));
  for (auto _ : state) {
    log.WriteLogA(LOG_TYPE_DEBUG, "USB receive: %s", dump.c_str());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteLogAHexDump);

// A line below the minimum type costs only the comparison.
void BM_DroppedLine(benchmark::State& state) {
  CLogFile log;
  log.SetLogFile(Folder().logFolder / "never", "VlgLog");
  for (auto _ : state) log.WriteLog(LOG_TYPE_NETWORK, "dropped %d", 1);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DroppedLine);

}  // namespace

BENCHMARK_MAIN();
