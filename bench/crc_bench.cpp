// CRC-32 throughput beside zlib's on the same sizes, and the table-driven
// path of another polynomial. "vs_zlib" is the time ratio, measured in the run.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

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

  // The baseline, timed here over as many runs, so the ratio is read directly.
  state.PauseTiming();
  const auto runs = std::max<benchmark::IterationCount>(state.iterations(), 1);
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  for (benchmark::IterationCount i = 0; i < runs; ++i)
    benchmark::DoNotOptimize(crc32(0L, data.data(), static_cast<uInt>(data.size())));
  const double zlibNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  t0 = Clock::now();
  for (benchmark::IterationCount i = 0; i < runs; ++i) benchmark::DoNotOptimize(crc.Calculate(data.data(), data.size()));
  const double oursNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  state.ResumeTiming();
  state.counters["vs_zlib"] = zlibNs > 0 ? oursNs / zlibNs : 0;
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
