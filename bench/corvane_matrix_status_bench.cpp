// Speed of the matrix status page on a full router: 4,800 destinations and
// sources on 17 levels, each destination with a status on every level. The
// page filled from the maps, a sort by a level column, and a status refresh
// of every destination, one row at a time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "corvane/status/DlgMatrixStatus.h"
#include "vkdialog/MySourceCug.h"
#include "platform/ByteOrder.h"
#include "WindowBenchMain.h"

namespace {

constexpr unsigned kCount = 4800, kLevels = 17;

template <class T>
T Record(uint16_t id, const char* format, size_t nameOffset) {
  // The record is laid out as bytes and then copied into T, so T must be trivially copyable and
  // nameOffset + 8 must not pass its end. The id goes first, high byte first: 4800 is stored as 12
  // C0 in hexadecimal. The name is cut to 8 characters and has no ending zero when it uses them
  // all.
  uint8_t b[sizeof(T)] = {};
  platform::PutBE16(b, id);
  char name[16];
  std::snprintf(name, sizeof name, format, id);
  std::memcpy(b + nameOffset, name, std::min<size_t>(std::strlen(name), 8));
  T r;
  std::memcpy(&r, b, sizeof r);
  return r;
}

struct FullRouter {
  CMapIdToPtr<p2_com_level_data> levels;
  CMapIdToPtr<p2_com_destination_data> dests;
  CMapIdToPtr<p2_com_source_data> sources;
  CMapIdToPtr<ComDstStatus> status;
  FullRouter() {
    for (uint16_t id = 1; id <= kLevels; ++id) {
      auto level = Record<p2_com_level_data>(id, "LEV%u", 36);
      // Levels carry their number a second time, in the two bytes after the id and in the same
      // byte order.
      platform::PutBE16(reinterpret_cast<uint8_t*>(&level) + 2, id);
      levels.SetData(id, &level);
    }
    for (uint16_t id = 1; id <= kCount; ++id) {
      const auto d = Record<p2_com_destination_data>(id, "D%u", 44);
      dests.SetData(id, &d);
      const auto s = Record<p2_com_source_data>(id, "S%u", 44);
      sources.SetData(id, &s);
      ComDstStatus st{};
      // Status records are filled through their fields in the machine's own byte order, unlike the
      // records made by Record.
      st.destId = id;
      for (unsigned l = 0; l < kLevels; ++l) {
        // Sources stay within 1 to 4800 and are not in row order, which gives the sort real work:
        // on the first level destination 1 has source 8, destination 685 has 4796 and destination
        // 686 starts over at 3.
        st.levels[l].source = static_cast<uint16_t>((id * 7 + l) % kCount + 1);
        // Sets the flag on every fifth level, shifted by row: for destination 1 those are indexes
        // 4, 9 and 14.
        st.levels[l].flag1 = (id + l) % 5 == 0;
      }
      status.SetData(id, &st);
    }
  }
};

struct Page {
  // Declared before the dialog so the maps, whose addresses Fill passes on, outlive it.
  FullRouter router;
  VkControl::CDlgMatrixStatus dlg;
  Page() { dlg.resize(1400, 900); }
  // Separate from the constructor, so a benchmark can build the page untimed and time the filling
  // alone.
  void Fill() { dlg.InitData(&router.levels, &router.dests, &router.sources, &router.status, nullptr); }
};

void BM_FillFromTheMaps(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<Page>();
    state.ResumeTiming();
    page->Fill();
    state.PauseTiming();
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillFromTheMaps)->Unit(benchmark::kMillisecond);

void BM_SortByALevel(benchmark::State& state) {
  auto page = std::make_unique<Page>();
  page->Fill();
  int direction = 1;
  for (auto _ : state) {
    // Switches between 2 and 1, starting with 2, so no pass sorts rows that are already in the
    // order it asks for.
    direction = 3 - direction;
    page->dlg.GetStatusGrid()->SortByColumn(4, kCount, direction);
  }
}
BENCHMARK(BM_SortByALevel)->Unit(benchmark::kMillisecond);

void BM_RefreshEveryDestination(benchmark::State& state) {
  auto page = std::make_unique<Page>();
  page->Fill();
  // One iteration refreshes all 4,800 rows, so the time of a single refresh is the reported figure
  // divided by 4,800. The status map does not change between passes.
  for (auto _ : state)
    for (uint16_t id = 1; id <= kCount; ++id) page->dlg.RefreshStatus(id);
}
BENCHMARK(BM_RefreshEveryDestination)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vkbench::RunWindowBenchmarks(argc, argv); }
