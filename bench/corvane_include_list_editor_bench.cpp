// Speed of the source include-list editor on a full configuration (4,800
// sources, 256 reentries): every available source selected and moved into
// the list, with the refresh of both grids the move causes.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "corvane/listeditors/DlgSrcListEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/MySourceCug.h"
#include "WindowBenchMain.h"

namespace {

template <size_t N>
void PutListBenchText(char (&field)[N], const char* format, unsigned n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  std::memset(field, 0, N);
  // Copies at most N characters; a text of that length leaves the field without an ending zero.
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

std::unique_ptr<CSCCommonCfg> FullListModel() {
  auto c = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
  for (unsigned id = 1; id <= 4800; ++id) {
    auto s = std::make_unique<p2_com_source_data>();
    std::memset(static_cast<void*>(s.get()), 0, sizeof *s);
    s->id = static_cast<uint16_t>(id);
    s->number = static_cast<uint16_t>(id);
    PutListBenchText(s->engName, "S%u", id);
    PutListBenchText(s->name, "SOURCE %u", id);
    c->GetSourcesInfo().push_back(std::move(s));
  }
  for (unsigned id = 1; id <= 256; ++id) {
    auto r = std::make_unique<p2_com_reentry_data>();
    std::memset(static_cast<void*>(r.get()), 0, sizeof *r);
    r->id = static_cast<uint16_t>(id);
    PutListBenchText(r->engName, "R%u", id);
    // Spreads the reentries over the range: 18 for the first, 256 * 18 = 4608 for the last, still
    // within the 4,800 sources.
    r->srcId = static_cast<uint16_t>(id * 18);
    r->destId = static_cast<uint16_t>(id * 18);
    c->GetReentriesInfo().push_back(std::move(r));
  }
  auto list = std::make_unique<p2_com_source_inc_list_data>();
  std::memset(static_cast<void*>(list.get()), 0, sizeof *list);
  list->id = 1;
  // Copies the 11 characters without an ending zero; whatever follows them in the field is zero
  // from the memset.
  std::memcpy(list->name, "ALL SOURCES", 11);
  c->GetSrcIncListsInfo().push_back(std::move(list));
  return c;
}

// Moves a whole grid with one command: all rows are selected first, then the editor's own move
// command is fired, so the refresh after a move is part of what is measured.
class ListBenchEditor : public VkControl::CDlgSrcListEditor {
 public:
  void MoveAll(bool into) {
    MySourceCug* grid = into ? GetAvailableGrid() : GetListGrid();
    // Selects column 0 from the first row to the last. The row count is read at each call, because
    // moves change it.
    grid->SelectRange(0, 0, 0, grid->RowCount() - 1);
    FireCommand(into ? Family().moveIn : Family().moveOut);
  }
};

void BM_MoveEverySourceIntoAList(benchmark::State& state) {
  // Built once for all passes and declared before the editor, which holds a pointer to it for its
  // whole life.
  auto cfg = FullListModel();
  ListBenchEditor editor;
  editor.InitData(cfg.get());
  for (auto _ : state) {
    editor.MoveAll(true);
    state.PauseTiming();
    benchmark::DoNotOptimize(editor.GetListGrid()->GetLastUsedRow());
    // Moving everything back, with the clock stopped, restores the empty list; without it the next
    // pass would find nothing left to move in.
    editor.MoveAll(false);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MoveEverySourceIntoAList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vkbench::RunWindowBenchmarks(argc, argv); }
