// Configuration text export and import of a second-version model with every
// source, destination and sync-reference slot filled (goal: under 1 s each).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SystemCtrlConfig_V2.h"
#include "vorlign/maintenance/SCCfgTextReader.h"
#include "vorlign/maintenance/SCCfgTextWriter.h"

namespace {

// The name cut to the field, zero-filled, as the record holds it.
template <size_t N>
void Name(char (&field)[N], const char* prefix, unsigned id) {
  const std::string text = prefix + std::to_string(id);
  std::memset(field, 0, N);
  // At most N - 1 characters are copied, so the last byte stays zero and the field is always
  // terminated: "S4800" in a field of four bytes would become "S48".
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

CSystemCtrlConfig_V2& FullModel() {
  // Built on the first call and shared by both benchmarks, so filling it is never timed as long as
  // the call comes before the loop. It is not deleted and lives until the process ends.
  static CSystemCtrlConfig_V2* model = [] {
    auto* m = new CSystemCtrlConfig_V2;
    using corvane::cfgrecords::StoreRecord;
    p2_com_system_parms_data* p = m->GetSystemParamData();
    // Both references are marked valid because the sync-reference records below point at 1 and 2.
    p->syncRef1Valid = p->syncRef2Valid = 1;
    Name(p->syncRef1Name, "R", 1);
    Name(p->syncRef2Name, "R", 2);
    for (unsigned id = 1; id <= 17; ++id) {
      p2_com_level_data l{};
      l.id = l.levelNumber = static_cast<uint16_t>(id);
      Name(l.name, "L", id);
      Name(l.nickName, "L", id);
      l.numInputs = l.numOutputs = 4800;
      m->Config_Set_LevelData(&l);
    }
    for (int id = 1; id <= m->GetMaxSrcCount(); ++id) {
      p2_com_source_data s{};
      s.id = s.number = static_cast<uint16_t>(id);
      Name(s.name, "S", id);
      Name(s.nickName, "S", id);
      Name(s.engName, "S", id);
      // A source uses its own number as input on each level: source 12 has input 12 throughout.
      // Destinations do the same with their outputs, so no two share an output on a level.
      for (auto& input : s.input) input = static_cast<uint16_t>(id);
      StoreRecord(m->GetSourcesInfo(), s);
    }
    for (int id = 1; id <= m->GetMaxDestCount(); ++id) {
      p2_com_destination_data d{};
      d.id = d.number = static_cast<uint16_t>(id);
      Name(d.name, "D", id);
      Name(d.nickName, "D", id);
      Name(d.engName, "D", id);
      for (auto& output : d.output) output = static_cast<uint16_t>(id);
      StoreRecord(m->GetDestinationsInfo(), d);
    }
    for (int id = 1; id <= m->GetMaxSyncRefCount(); ++id) {
      p2_com_sync_reference_def_data s{};
      s.destId = static_cast<uint16_t>(id);
      // Alternates between the two references by level, shifted by one for each destination:
      // destination 1 gets 2, 1, 2 and so on, destination 2 gets 1, 2, 1.
      for (size_t l = 0; l < P2_MAX_LEVELS; ++l) s.reference[l] = static_cast<uint16_t>(1 + (id + l) % 2);
      StoreRecord(m->GetSyncRefsInfo(), s);
    }
    return m;
  }();
  return *model;
}

std::string BenchFile() {
  // The process id keeps runs at the same time apart. Both benchmarks of one process use the same
  // path, so each writes the file before reading it and removes it when done.
  return (std::filesystem::temp_directory_path() / ("cfgtext_bench_" + std::to_string(::getpid()) + ".txt")).string();
}

void BM_Export(benchmark::State& state) {
  CSystemCtrlConfig_V2& model = FullModel();
  const std::string path = BenchFile();
  for (auto _ : state) {
    CSCCfgTextWriter writer(&model);
    if (!writer.WriteFile(path)) state.SkipWithError(writer.GetError().c_str());
  }
  // The size has to be taken before the file is removed; this overload of file_size throws when
  // the file is missing.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Export)->Unit(benchmark::kMillisecond);

void BM_Import(benchmark::State& state) {
  const std::string path = BenchFile();
  // The file is written once, ahead of the loop, and each pass reads that same text.
  CSCCfgTextWriter writer(&FullModel());
  writer.WriteFile(path);
  for (auto _ : state) {
    // Creating and freeing the large model happens with the clock stopped, so the figure is the
    // reader's work alone. Each pass gets an empty model, never one filled by the pass before.
    state.PauseTiming();
    auto model = std::make_unique<CSystemCtrlConfig_V2>();
    state.ResumeTiming();
    CSCCfgTextReader reader;
    reader.SetConfiguration(model.get());
    if (!reader.ReadFile(path)) state.SkipWithError(reader.GetError().c_str());
    state.PauseTiming();
    model.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_Import)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
