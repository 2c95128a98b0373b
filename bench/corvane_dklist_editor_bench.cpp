// Speed of the data-key list editor on a full configuration (4,800 sources,
// 4,800 destinations, 256 data-key lists of a 188-key panel): filling the
// page (every picker and the first list), and selecting another list.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <memory>

#include "corvane/listeditors/DlgDKListEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ListCtrlEx.h"
#include "WindowBenchMain.h"

namespace {

template <size_t N>
void PutDKBenchText(char (&field)[N], const char* format, unsigned n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  std::memset(field, 0, N);
  // Copies at most N characters, so a text that fills the field has no ending zero; shorter ones
  // are followed by the zeros set above.
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

std::unique_ptr<CSCCommonCfg> FullDKModel() {
  auto c = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
  for (unsigned id = 1; id <= 4800; ++id) {
    auto s = std::make_unique<p2_com_source_data>();
    // Fields not assigned below must read as 0, so the record is cleared as a whole first.
    std::memset(static_cast<void*>(s.get()), 0, sizeof *s);
    s->id = s->number = static_cast<uint16_t>(id);
    PutDKBenchText(s->engName, "S%u", id);
    PutDKBenchText(s->nickName, "SN%u", id);
    c->GetSourcesInfo().push_back(std::move(s));
    auto d = std::make_unique<p2_com_destination_data>();
    std::memset(static_cast<void*>(d.get()), 0, sizeof *d);
    d->id = d->number = static_cast<uint16_t>(id);
    PutDKBenchText(d->engName, "D%u", id);
    PutDKBenchText(d->nickName, "DN%u", id);
    c->GetDestinationsInfo().push_back(std::move(d));
  }
  for (unsigned id = 1; id <= 256; ++id) {
    auto l = std::make_unique<p2_com_data_key_list_data>();
    std::memset(static_cast<void*>(l.get()), 0, sizeof *l);
    l->id = static_cast<uint16_t>(id);
    PutDKBenchText(l->name, "DK%u", id);
    l->panelType = 7;
    // The first 44 keys select sources and the remaining 144 destinations, which fills all 188.
    for (unsigned k = 0; k < 44; ++k) {
      l->keyType[k] = P2_KEY_SOURCE;
      // The remainder plus 1 stays within 1 to 4800, so each key names an existing source. Key 0
      // of list 1 gets 45; key 0 of list 256 gets 1665, as 256 * 44 = 11264 wraps to 1664.
      l->value1[k] = static_cast<uint16_t>(1 + (id * 44 + k) % 4800);
    }
    for (unsigned k = 44; k < 188; ++k) {
      l->keyType[k] = P2_KEY_DESTINATION;
      // The same wrap for destinations: key 44 of list 1 gets 1 + 188 + 44 = 233.
      l->value1[k] = static_cast<uint16_t>(1 + (id * 188 + k) % 4800);
    }
    c->GetDataKeyListsInfo().push_back(std::move(l));
  }
  return c;
}

void BM_InitData(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto cfg = FullDKModel();
    auto editor = std::make_unique<VkControl::CDlgDKListEditor>();
    // Sized before the clock starts, so InitData meets the same geometry in each pass and the
    // resize is not counted.
    editor->resize(1300, 800);
    state.ResumeTiming();
    editor->InitData(cfg.get());
    state.PauseTiming();
    // The editor goes before the configuration, to which it was given a plain pointer.
    editor.reset();
    cfg.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InitData)->Unit(benchmark::kMillisecond);

void BM_SelectList(benchmark::State& state) {
  // Declared ahead of the editor so that it outlives it.
  auto cfg = FullDKModel();
  VkControl::CDlgDKListEditor editor;
  editor.resize(1300, 800);
  editor.InitData(cfg.get());
  int row = 0;
  for (auto _ : state) {
    // Steps to the next row and wraps after the last, so with more than one list no pass selects
    // the row the previous one did. The remainder needs a filled list, which InitData has provided
    // by now.
    row = (row + 1) % editor.GetListCtrl()->GetItemCount();
    editor.GetListCtrl()->SetItemState(row, vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED,
                                       vkui::LVIS_SELECTED | vkui::LVIS_FOCUSED);
  }
}
BENCHMARK(BM_SelectList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return vkbench::RunWindowBenchmarks(argc, argv); }
