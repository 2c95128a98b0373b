// Speed of the source editor on a full second-version configuration: 4,800
// sources on 17 levels, filled into the grid and sorted by a column.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "corvane/editors/DlgSourceEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"
#include "WindowBenchMain.h"

namespace {

// Writes the formatted number into a fixed-size field and zeroes the rest of it, so no stale bytes
// follow the text.
template <size_t N>
void Put(char (&field)[N], const char* format, unsigned n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  std::memset(field, 0, N);
  // The copy stops at N bytes. A text that fills the whole field therefore has no terminating zero
  // after it.
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

// The model is built on the first call and kept for the whole run, so both benchmarks work on the
// same configuration and neither pays for it inside its loop.
CSCCommonCfg& FullModel() {
  static std::unique_ptr<CSCCommonCfg> cfg = [] {
    auto c = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
    for (unsigned id = 1; id <= 17; ++id) {
      p2_com_level_data level{};
      level.id = static_cast<uint16_t>(id);
      // Level numbers run against the ids: id 1 gets number 17 and id 17 gets number 1.
      level.levelNumber = static_cast<uint16_t>(18 - id);
      Put(level.nickName, "LEV%u", id);
      Put(level.name, "Level %u", id);
      level.numInputs = 4800;
      level.numOutputs = 4800;
      c->Config_Set_LevelData(&level);
    }
    for (unsigned id = 1; id <= 4800; ++id) {
      auto s = std::make_unique<p2_com_source_data>();
      std::memset(static_cast<void*>(s.get()), 0, sizeof *s);
      s->id = static_cast<uint16_t>(id);
      // Numbers fall as ids rise, from 4800 for id 1 to 1 for id 4800, so ordering by number
      // reverses the order of insertion.
      s->number = static_cast<uint16_t>(4801 - id);
      Put(s->engName, "S%u", id);
      Put(s->nickName, "P%u", id);
      Put(s->name, "SOURCE %u", id);
      // Inputs are consecutive and wrap to stay within 0 to 4799: id 4799 gets 4799, then 0, 1 and
      // so on up to 15.
      for (unsigned l = 0; l < 17; ++l) s->input[l] = static_cast<uint16_t>((id + l) % 4800);
      c->GetSourcesInfo().push_back(std::move(s));
    }
    return c;
  }();
  return *cfg;
}

void BM_FillSourceEditor(benchmark::State& state) {
  CSCCommonCfg& cfg = FullModel();
  for (auto _ : state) {
    auto editor = std::make_unique<VkControl::CDlgSourceEditor>();
    editor->InitData(&cfg);
    benchmark::DoNotOptimize(editor->GetGrid()->RowCount());
    state.PauseTiming();  // destruction is not part of the fill
    editor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FillSourceEditor)->Unit(benchmark::kMillisecond);

void BM_SortSourceEditor(benchmark::State& state) {
  // The editor is filled once, outside the loop. Each sort starts from the row order the previous
  // click left behind.
  VkControl::CDlgSourceEditor editor;
  editor.InitData(&FullModel());
  MyCugNotify click;
  click.hdr.idFrom = VkControl::CDlgSourceEditor::IDC_GRID;
  click.hdr.code = MYCUG_THDCLICK;
  click.word2 = -1;
  int col = 0;
  for (auto _ : state) {
    // The column for this click is stored before col moves on, so the first click goes to column 0
    // and the one after the last column wraps back to 0.
    click.word1 = col;
    col = (col + 1) % editor.GetGrid()->ColCount();  // each click sorts another column
    editor.OnGridNotify(click);
  }
}
BENCHMARK(BM_SortSourceEditor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vkbench::RunWindowBenchmarks(argc, argv); }
