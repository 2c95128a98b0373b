// CRC-32 throughput beside zlib's on the same sizes, and the table-driven
// path of another polynomial. "vs_zlib" is the time ratio, measured in the run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <vector>

#include "Baseline.h"
#include "vorlign/core/KovaCrc32.h"

namespace {

std::vector<uint8_t> Data(size_t n) {
  std::mt19937 gen(42);
  std::vector<uint8_t> v(n);
  for (uint8_t& b : v) b = static_cast<uint8_t>(gen());
  return v;
}

void BM_ClsCrc32(benchmark::State& state) {
  const std::vector<uint8_t> data = Data(static_cast<size_t>(state.range(0)));
  ClsCrc32 crc;
  for (auto _ : state) benchmark::DoNotOptimize(crc.Calculate(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));

  // The baseline, timed after the loop over as many runs, so the ratio is read directly.
  state.counters["vs_zlib"] = vkbench::TimeRatio(
      state.iterations(), [&] { benchmark::DoNotOptimize(crc.Calculate(data.data(), data.size())); },
      [&] { benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size()))); });
}
BENCHMARK(BM_ClsCrc32)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

void BM_CKovaCrc32CustomPolynomial(benchmark::State& state) {
  const std::vector<uint8_t> data = Data(static_cast<size_t>(state.range(0)));
  CKovaCrc32 crc(0x82F63B78u);
  for (auto _ : state) benchmark::DoNotOptimize(crc.Calculate(data.data(), data.size()));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_CKovaCrc32CustomPolynomial)->Arg(1 << 20);

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<uint8_t> data = Data(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ZlibCrc32)->Arg(64)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace

BENCHMARK_MAIN();
