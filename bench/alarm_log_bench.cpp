// The alarm log: loading a full log (4000 records), inserting records (one
// open-append-close each) and acknowledging a record near the end of a full
// log (one line rewritten in place).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "vorlign/alarms/VkAlarmLogDataManager.h"

namespace {

namespace fs = std::filesystem;
using VkAlarm::CVkAlarmLogData;
using VkAlarm::CVkAlarmLogDataManager;
using VkAlarm::CVkDateTime;

struct BenchFolder {
  // Each instance gets a folder of its own, so benchmarks never find one another's log; when the
  // folder can't be made the process aborts, since nothing after it could be measured.
  BenchFolder() {
    std::string tmpl = (fs::temp_directory_path() / "vkalarmbench-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so tmpl has to be writable and
    // root may only be taken from it after the call.
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
  }
  ~BenchFolder() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

// A log of `count` major records as the alarm pane writes them.
void WriteLog(const fs::path& path, int count) {
  // Binary mode, so the \r\n written at the end of each record reaches the file unchanged.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::abort();
  for (int i = 0; i < count; ++i) {
    // Only the number and the board vary: i = 17 gives a record that starts with 000017 and names
    // board 1.
    std::fprintf(out,
                 "%06d|402005|2|20260201080000|Power supply error on board %d.|00-11-22-33-44-55|10.0.0.5 - 3|"
                 "Frame A|##############|0|0\r\n",
                 i, i % 16);
  }
  std::fclose(out);
}

std::unique_ptr<CVkAlarmLogData> Record() {
  auto record = std::make_unique<CVkAlarmLogData>();
  record->SetAlarmCode(402005);
  record->SetAlarmType(2);
  record->SetRaisedTime(CVkDateTime(2026, 3, 1, 10, 0, 0));
  record->SetMessage("Power supply error.");
  record->SetDeviceID("00-11-22-33-44-55");
  record->SetLocation("10.0.0.5 - 3");
  record->SetName("Frame A");
  return record;
}

void BM_LoadFullLog(benchmark::State& state) {
  BenchFolder folder;
  const fs::path log = folder.root / "AlarmLog.log";
  WriteLog(log, VkAlarm::AlarmLogFullCount);
  // The manager is created and destroyed inside the loop, so each pass loads from nothing and its
  // teardown counts in the time.
  for (auto _ : state) {
    CVkAlarmLogDataManager manager;
    if (!manager.SetLogFile(log)) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(manager.GetAlarmLogList().size());
  }
}
BENCHMARK(BM_LoadFullLog)->Unit(benchmark::kMillisecond);

void BM_InsertRecord(benchmark::State& state) {
  BenchFolder folder;
  CVkAlarmLogDataManager manager;
  manager.SetLogFile(folder.root / "AlarmLog.log");
  for (auto _ : state) {
    // Building the record is part of the timed work.
    auto record = Record();
    if (!manager.InsertLog(record)) state.SkipWithError("insert failed");
    // The log grows over the passes, so the time is an average from empty to full. Once full it is
    // emptied with the clock stopped, and the next insert starts on a cleared log.
    if (manager.IsLogFull()) {
      state.PauseTiming();
      manager.ClearLog();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertRecord)->Unit(benchmark::kMicrosecond);

void BM_AcknowledgeNearTheEnd(benchmark::State& state) {
  BenchFolder folder;
  const fs::path log = folder.root / "AlarmLog.log";
  WriteLog(log, VkAlarm::AlarmLogFullCount);
  CVkAlarmLogDataManager manager;
  manager.SetLogFile(log);
  bool acknowledged = true;
  for (auto _ : state) {
    if (!manager.ModifyLog(VkAlarm::AlarmLogFullCount - 2, acknowledged, false)) state.SkipWithError("failed");
    // Flipping the value makes each pass ask for the opposite of what the pass before it set.
    acknowledged = !acknowledged;
  }
}
BENCHMARK(BM_AcknowledgeNearTheEnd)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
