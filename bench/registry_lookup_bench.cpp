// Registry look-up by identifier at 10, 100 and 1,000 devices, beside a plain
// hash map from identifier to device ("vs_map", measured in the same run).
#include <benchmark/benchmark.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "Baseline.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace {

// Fills the registry singleton and a hash map with the same devices, then walks the identifiers in
// a circle so that each look-up asks for the next one. The timed loop measures the registry alone;
// ReportRatio then gets one closure for the registry and one for the map. The registry outlives a
// run, so it is released before filling and again at the end, and one device count does not add to
// the next.
class Device : public CVkDevice {
 public:
  explicit Device(const std::string& id) { SetGUID(id); }
  int Disconnect() override { return 0; }
};

void BM_RegistryGetDirectDevID(benchmark::State& state) {
  CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
  registry->Release();
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> ids;
  std::unordered_map<std::string, CVkDevicePtr> map;
  for (int i = 0; i < count; ++i) {
    ids.push_back("00-A0-B1-" + std::to_string(100000 + i));
    auto device = std::make_shared<Device>(ids.back());
    registry->AppendDevice(device);
    map.emplace(ids.back(), device);
  }
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(registry->GetDirectDevID(ids[next]));
    if (++next == ids.size()) next = 0;
  }
  // Each closure has its own cursor, so the order in which the two are called cannot make either
  // skip an identifier.
  size_t o = 0, b = 0;
  vkbench::ReportRatio(
      state, "vs_map", state.iterations(),
      [&] {
        benchmark::DoNotOptimize(registry->GetDirectDevID(ids[o]));
        if (++o == ids.size()) o = 0;
      },
      [&] {
        benchmark::DoNotOptimize(map.find(ids[b])->second);
        if (++b == ids.size()) b = 0;
      });
  registry->Release();
}
BENCHMARK(BM_RegistryGetDirectDevID)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
