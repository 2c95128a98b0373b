#pragma once
// The main of a benchmark that drives windows: they run on the offscreen
// platform, so a benchmark needs no display.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

namespace vkbench {

inline int RunWindowBenchmarks(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace vkbench
