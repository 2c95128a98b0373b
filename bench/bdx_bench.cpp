// Device descriptions: reading a large description (about 1,000 parameters
// and 200 menus) and making one pane copy per card of a large installation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXPaneLoader.h"

namespace {

namespace fs = std::filesystem;

// 400 numeric, 300 switch and 300 text parameters; 200 menus, each a page
// of a zone with four controls, a condition and a tab control.
std::string LargeDescription() {
  std::string xml = "<Card><Protocol Type=\"WenP\"><WenControls>";
  // Holds one formatted element at a time. snprintf would cut an element longer than 511
  // characters and leave broken XML, so the buffer must grow with the templates below.
  char line[512];
  for (int i = 0; i < 400; ++i) {
    // One index numbers the parameter, its WenName and its label; the WenName takes it in
    // hexadecimal, so i = 399 gives N399, B18F and "Gain 399".
    std::snprintf(line, sizeof(line),
                  "<Parameter><Names Parameter=\"N%d\" WenName=\"B%03X\" Label=\"Gain %d\"/><Default Default=\"0\"/>"
                  "<Value Min=\"0\" Max=\"200\" Step=\"1\"/><Display Min=\"-10.0\" Max=\"10.0\" Step=\"0.1\" "
                  "Unit=\"dB\"/><RefPoint Value=\"100\" Display=\"0.0\"/></Parameter>",
                  i, i, i);
    xml += line;
  }
  xml += "</WenControls><WenSwitches>";
  for (int i = 0; i < 300; ++i) {
    // The four values and the four display texts are parallel lists, so they need the same number
    // of entries.
    std::snprintf(line, sizeof(line),
                  "<Parameter><Names Parameter=\"S%d\" WenName=\"3%03X\" Label=\"Mode %d\"/><Default Default=\"1\"/>"
                  "<Value Values=\"0,1,2,3\"/><Display Values=\"Off,On,Auto,Test\"/></Parameter>",
                  i, i, i);
    xml += line;
  }
  xml += "</WenSwitches><WenStrings>";
  for (int i = 0; i < 300; ++i) {
    std::snprintf(line, sizeof(line),
                  "<Parameter><Names Parameter=\"T%d\" WenName=\"A%03X\" Label=\"Name %d\"/>"
                  "<Default Default=\"text\"/></Parameter>",
                  i, i, i);
    xml += line;
  }
  xml += "</WenStrings></Protocol><MenuTree/>";
  for (int m = 0; m < 200; ++m) {
    // The slider takes N(2m) and the meter N(2m+1), so the 200 menus use each of the 400 numeric
    // parameters once between them: menu 199 takes N398 and N399. The switch and text references
    // use m itself, which stays below the 300 that exist. A change of the menu or parameter counts
    // has to keep these references within range.
    std::snprintf(line, sizeof(line),
                  "<Menu Name=\"Menu %d $T%d$\"><Zone Name=\"Z\"><UControl Type=\"Slider\" pName=\"N%d\"/>"
                  "<UControl Type=\"ComboBox\" pName=\"S%d\"/><UControl Type=\"EditBox\" pName=\"T%d\"/>"
                  "<UControl Type=\"VkMeter\"><Parameter pName=\"N%d\"/></UControl>"
                  "<ConditionIf pName=\"S%d\" Condition=\"Equal\" Value=\"1\"><UControl Type=\"Static\" "
                  "Text=\"$N%d$\"/></ConditionIf>",
                  m, m, m * 2, m, m, m * 2 + 1, m, m);
    xml += line;
    // Closes the Zone and the Menu that the formatted part above leaves open.
    xml += "<TabControl><TabPage Name=\"A\"><UControl Type=\"CheckBox\"/></TabPage></TabControl></Zone></Menu>";
  }
  return xml + "</Card>";
}

const fs::path& LargeFile() {
  // A function-local static: the file is written on the first call and the same path serves each
  // later one in the process. The temporary stream is destroyed at the end of its statement, so
  // the data is flushed and the file closed before the path is handed out.
  static const fs::path path = [] {
    const fs::path p = fs::temp_directory_path() / "vorlign_bdx_bench.xml";
    std::ofstream(p, std::ios::binary) << LargeDescription();
    return p;
  }();
  return path;
}

void BM_LoadLargeDescription(benchmark::State& state) {
  for (auto _ : state) {
    // Pane and loader are new in each pass, so the time covers their construction and destruction
    // as well as the parsing.
    VkBDXData::CVkBDXPane pane("Large");
    VkBDXData::CVkBDXPaneLoader loader;
    if (!loader.LoadBDF(LargeFile(), &pane)) state.SkipWithError("the description did not load");
    benchmark::DoNotOptimize(pane.GetContentCount());
  }
  state.SetLabel("1,005 parameters, 200 menus");
}
BENCHMARK(BM_LoadLargeDescription)->Unit(benchmark::kMillisecond);

// Copies of one loaded description; `shown` builds each copy's menu tree as
// showing its device does.
void BenchCopies(benchmark::State& state, int count, bool shown) {
  // Loaded once before the clock starts; only the copying is timed.
  VkBDXData::CVkBDXPane source("Large");
  VkBDXData::CVkBDXPaneLoader().LoadBDF(LargeFile(), &source);
  for (auto _ : state) {
    std::vector<std::unique_ptr<VkBDXData::CVkBDXPane>> copies;
    // Reserving up front keeps regrowth of the vector out of the figure. The copies are destroyed
    // at the end of the pass, within the timed loop.
    copies.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      copies.push_back(std::make_unique<VkBDXData::CVkBDXPane>(source));
      // Called for its effect, the building of the tree; DoNotOptimize keeps the otherwise unused
      // result alive.
      if (shown) benchmark::DoNotOptimize(copies.back()->GetMenuCount());
    }
    // back() needs at least one copy, so count must not be 0.
    benchmark::DoNotOptimize(copies.back()->GetContentCount());
  }
}

// 1,000 copies: one per card of a large installation.
void BM_ThousandPaneCopies(benchmark::State& state) {
  BenchCopies(state, 1000, false);
  state.SetLabel("1,000 copies");
}
BENCHMARK(BM_ThousandPaneCopies)->Unit(benchmark::kMillisecond);

void BM_HundredPaneCopiesShown(benchmark::State& state) {
  // A tenth of the copies of the benchmark above, so the two figures compare only per copy.
  BenchCopies(state, 100, true);
  state.SetLabel("100 copies, each tree built");
}
BENCHMARK(BM_HundredPaneCopiesShown)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
