#pragma once
// A baseline measured in the same run as the figure beside it: both are
// timed over as many runs, so the counter is the ratio to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace vkbench {

// Time of `ours` over time of `baseline`, each run `runs` times (at least once).
template <typename Ours, typename Baseline>
double TimeRatio(benchmark::IterationCount runs, Ours&& ours, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  runs = std::max<benchmark::IterationCount>(runs, 1);
  auto t0 = Clock::now();
  for (benchmark::IterationCount i = 0; i < runs; ++i) baseline();
  const double baselineNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  t0 = Clock::now();
  for (benchmark::IterationCount i = 0; i < runs; ++i) ours();
  const double oursNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  return baselineNs > 0 ? oursNs / baselineNs : 0;
}

// As TimeRatio, with each run of `ours` followed by one of `baseline`: each
// starts from the caches the other left, as a single load in a program does,
// instead of the baseline finding its few megabytes still in cache.
template <typename Ours, typename Baseline>
double AlternatingTimeRatio(benchmark::IterationCount runs, Ours&& ours, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  runs = std::max<benchmark::IterationCount>(runs, 1);
  double oursNs = 0, baselineNs = 0;
  for (benchmark::IterationCount i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    ours();
    const auto t1 = Clock::now();
    baseline();
    oursNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    baselineNs += std::chrono::duration<double, std::nano>(Clock::now() - t1).count();
  }
  return baselineNs > 0 ? oursNs / baselineNs : 0;
}

// Records the ratio as counter `name`; called after the timed loop.
template <typename Ours, typename Baseline>
void ReportRatio(benchmark::State& state, const char* name, benchmark::IterationCount runs, Ours&& ours,
                 Baseline&& baseline) {
  state.counters[name] = TimeRatio(runs, ours, baseline);
}

}  // namespace vkbench
