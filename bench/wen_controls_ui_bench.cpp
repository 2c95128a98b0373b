// A Wen device page of 500 rows of mixed kinds: building it, and refreshing
// it for one parameter, as every device notification does.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <vector>

#include "../tests/vorlign/bdx/ui/WenTestSupport.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "WindowBenchMain.h"

namespace {

// Builds one zone of rows and shows it in a host view in two ways. Creation makes a new host in
// every iteration, so its construction and destruction count in the time, while the page itself is
// built once beforehand. Refresh keeps one host and changes a single value before each call.
constexpr int kRows = 500;

// The controls are defined on raw pointers to the contents, so the contents must outlive the zone:
// they are declared first and therefore destroyed last. Growth of the vector moves only the owning
// pointers, and the addresses already handed out stay valid.
struct Page {
  std::vector<std::unique_ptr<VkBDXData::CVkBDXContent>> contents;
  std::unique_ptr<VkBDXData::CVkBDXZone> zone = std::make_unique<VkBDXData::CVkBDXZone>("Bench");

  Page() {
    zone->SetVisible(true);
    for (int i = 0; i < kRows; ++i) {
      const std::string code = std::string("p").append(std::to_string(i));
      uint32_t type = 0;
      // Content kind and control type repeat every eight rows; 500 rows give 63 of each of the
      // first four cases and 62 of each of the others. Type 4 appears twice, once over a text and
      // once over a level.
      switch (i % 8) {
        case 0:
          contents.push_back(wentest::Switch(code, {{"0", "Off"}, {"1", "On"}}, "0", "1")), type = 1;
          break;
        case 1:
          contents.push_back(wentest::Level(code)), type = 2;
          break;
        case 2:
          contents.push_back(wentest::Text(code, "", "text")), type = 4;
          break;
        case 3:
          contents.push_back(wentest::Level(code)), type = 4;
          break;
        case 4:
          contents.push_back(wentest::Text(code, "", "status")), type = 7;
          break;
        case 5:
          contents.push_back(wentest::Switch(code, {{"0", "A"}, {"1", "B"}, {"2", "C"}}, "0", "2")), type = 8;
          break;
        case 6:
          contents.push_back(wentest::Switch(code, {{"0", "No"}, {"1", "Yes"}}, "0", "1")), type = 12;
          break;
        default:
          contents.push_back(wentest::Switch(code, {{"on", "Off"}, {"off", "On"}}, "on", "on")), type = 3;
          break;
      }
      auto d = wentest::Define(type, contents.back().get(), 150, 22, "Row " + std::to_string(i));
      d->SetOrder(uint32_t(i));
      zone->AddControl(std::move(d));
    }
  }
};

void BM_CreatePage(benchmark::State& state) {
  Page page;
  for (auto _ : state) {
    wentest::HostView host;
    host.CreateZone(page.zone.get(), 3, 3, true);
    benchmark::DoNotOptimize(host.GetControls().size());
  }
}
BENCHMARK(BM_CreatePage)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RefreshForOneCode(benchmark::State& state) {
  Page page;
  wentest::HostView host;
  host.CreateZone(page.zone.get(), 3, 3, true);
  for (auto _ : state) {
    // Row 17 is a level row (17 % 8 = 1) with the code "p17", the code passed to RefreshZone. Its
    // value flips between "1" and "0", so each refresh has a real change to show.
    page.contents[17]->SetValue(page.contents[17]->GetValue() == "1" ? "0" : "1");
    host.RefreshZone(page.zone.get(), 3, 3, true, true, "p17");
  }
}
BENCHMARK(BM_RefreshForOneCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vkbench::RunWindowBenchmarks(argc, argv); }
