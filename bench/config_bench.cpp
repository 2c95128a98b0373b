// Speed of the configuration model's heavy paths on a full configuration:
// building the 4,825,670-byte flat image and its MD5 signature, and saving and
// loading the configuration file (in memory and through a file), the file
// paths beside a plain write with fsync and rename / a plain read.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "../tests/corvane/model/ConfigFixtures.h"
#include "Baseline.h"
#include "corvane/model/MD5Digest.h"

namespace {

TestCfg& FullModel() {
  static TestCfg* cfg = [] {
    auto* c = new TestCfg;
    cfgtest::FillModel(*c, 1);
    return c;
  }();
  return *cfg;
}

std::filesystem::path BenchFile() {
  return std::filesystem::temp_directory_path() / ("config_bench_" + std::to_string(::getpid()) + ".cfg");
}

void BM_BuildImage(benchmark::State& state) {
  TestCfg& cfg = FullModel();
  for (auto _ : state) {
    auto image = cfg.GetCfg();
    benchmark::DoNotOptimize(image.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof(p2_com_configuration_1_0)));
}
BENCHMARK(BM_BuildImage)->Unit(benchmark::kMillisecond);

// The figure alone: OpenSSL is not linked, and is not added for a baseline.
void BM_ImageMD5(benchmark::State& state) {
  auto image = FullModel().GetCfg();
  uint8_t digest[16];
  for (auto _ : state) {
    MD5Digest(image.get(), sizeof *image, digest);
    benchmark::DoNotOptimize(digest);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(sizeof *image));
}
BENCHMARK(BM_ImageMD5)->Unit(benchmark::kMillisecond);

// What a signature check costs: the image, its digest, the comparison.
void BM_SignatureCheck(benchmark::State& state) {
  TestCfg& cfg = FullModel();
  p2_present_signature_data sig{};
  for (auto _ : state) benchmark::DoNotOptimize(cfg.IsSignatureMatch(&sig));
}
BENCHMARK(BM_SignatureCheck)->Unit(benchmark::kMillisecond);

void BM_SaveToMemory(benchmark::State& state) {
  TestCfg& cfg = FullModel();
  std::vector<uint8_t> bytes;
  bytes.reserve(5 << 20);
  for (auto _ : state) {
    bytes.clear();  // keeps its memory: the measure is the model's, not the allocator's
    corvane::Archive ar(bytes);
    cfg.Serialize(ar);
    ar.Close();
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * 4766930);
}
BENCHMARK(BM_SaveToMemory)->Unit(benchmark::kMillisecond);

bool PlainLoad(const std::filesystem::path& path, std::vector<uint8_t>& bytes);

// "vs_plain_read": time ratio to one read of the same bytes from a file, in
// the same run: what decoding into the model costs beyond getting the bytes.
// "..._alternating": the same with the runs interleaved (see Baseline.h).
void BM_LoadFromMemory(benchmark::State& state) {
  const auto bytes = cfgtest::SaveToBytes(FullModel());
  TestCfg cfg;
  const auto load = [&] {
    cfg.ClearData();
    cfgtest::LoadFromBytes(cfg, bytes);
  };
  for (auto _ : state) load();
  const auto path = BenchFile();
  {
    corvane::Archive ar(path, corvane::Archive::store);
    FullModel().Serialize(ar);
    ar.Close();
  }
  std::vector<uint8_t> read(bytes.size());
  const auto plain = [&] { benchmark::DoNotOptimize(PlainLoad(path, read)); };
  state.counters["vs_plain_read"] = vkbench::TimeRatio(state.iterations(), load, plain);
  state.counters["vs_plain_read_alternating"] = vkbench::AlternatingTimeRatio(state.iterations(), load, plain);
  std::filesystem::remove(path);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMillisecond);

// The baselines: the same bytes written at once, synced and renamed into
// place; read back at once.
bool PlainSave(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  const std::string temp = path.string() + ".plain";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  return ok && std::rename(temp.c_str(), path.c_str()) == 0;
}

bool PlainLoad(const std::filesystem::path& path, std::vector<uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  ::close(fd);
  return ok;
}

// "vs_plain": time ratio to PlainSave of the same bytes, in the same run.
void BM_SaveFile(benchmark::State& state) {
  TestCfg& cfg = FullModel();
  const auto path = BenchFile();
  for (auto _ : state) {
    corvane::Archive ar(path, corvane::Archive::store);
    cfg.Serialize(ar);
    ar.Close();
  }
  const auto bytes = cfgtest::SaveToBytes(cfg);
  const auto plainPath = path.string() + ".baseline";
  state.counters["vs_plain"] = vkbench::TimeRatio(
      state.iterations(),
      [&] {
        corvane::Archive ar(path, corvane::Archive::store);
        cfg.Serialize(ar);
        ar.Close();
      },
      [&] { benchmark::DoNotOptimize(PlainSave(plainPath, bytes)); });
  std::filesystem::remove(path);
  std::filesystem::remove(plainPath);
  state.SetBytesProcessed(int64_t(state.iterations()) * 4766930);
}
BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond);

void BM_LoadFile(benchmark::State& state) {
  const auto path = BenchFile();
  {
    corvane::Archive ar(path, corvane::Archive::store);
    FullModel().Serialize(ar);
    ar.Close();
  }
  TestCfg cfg;
  const auto load = [&] {
    cfg.ClearData();
    corvane::Archive ar(path, corvane::Archive::load);
    cfg.Serialize(ar);
  };
  for (auto _ : state) load();
  // "vs_plain": time ratio to one read of the same file, in the same run
  // ("vs_plain_alternating": interleaved, see Baseline.h).
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  const auto plain = [&] { benchmark::DoNotOptimize(PlainLoad(path, bytes)); };
  state.counters["vs_plain"] = vkbench::TimeRatio(state.iterations(), load, plain);
  state.counters["vs_plain_alternating"] = vkbench::AlternatingTimeRatio(state.iterations(), load, plain);
  std::filesystem::remove(path);
  state.SetBytesProcessed(int64_t(state.iterations()) * 4766930);
}
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
