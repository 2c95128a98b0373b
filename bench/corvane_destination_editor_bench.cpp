// Speed of the destination editor's grid commands on a full second-version
// configuration: 4,800 destinations on 17 levels, a paste of every output
// (each one asked for conflicts) and an Auto Increment down all rows.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <cstdio>
#include <cstring>
#include <memory>

#include "corvane/editors/DlgDestinationEditor.h"
#include "corvane/model/SCCommonCfg.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "WindowBenchMain.h"

namespace {

constexpr unsigned kDestinations = 4800, kLevels = 17;

template <size_t N>
void Put(char (&field)[N], const char* format, unsigned n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  std::memset(field, 0, N);
  // Copies at most N characters; a text that long fills the field and leaves no ending zero, so
  // such a field must be read by its size.
  std::memcpy(field, text, std::min(std::strlen(text), N));
}

// Destinations without outputs, but the first row's output n on level n.
std::unique_ptr<CSCCommonCfg> FullModel() {
  auto c = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
  for (unsigned id = 1; id <= kLevels; ++id) {
    p2_com_level_data level{};
    level.id = static_cast<uint16_t>(id);
    level.levelNumber = static_cast<uint16_t>(id);
    Put(level.nickName, "LEV%u", id);
    Put(level.name, "Level %u", id);
    level.numInputs = 8000;
    level.numOutputs = 8000;
    c->Config_Set_LevelData(&level);
  }
  for (unsigned id = 1; id <= kDestinations; ++id) {
    auto d = std::make_unique<p2_com_destination_data>();
    // Clearing the whole record makes every output not set below read as 0.
    std::memset(static_cast<void*>(d.get()), 0, sizeof *d);
    d->id = static_cast<uint16_t>(id);
    d->number = static_cast<uint16_t>(id);
    Put(d->engName, "D%u", id);
    Put(d->nickName, "P%u", id);
    Put(d->name, "DESTINATION %u", id);
    // Only the first row has outputs, 1 to 17 across the levels; they are the values the increment
    // starts from, while the other rows begin at 0.
    if (id == 1)
      for (unsigned l = 0; l < kLevels; ++l) d->output[l] = static_cast<uint16_t>(l + 1);
    c->GetDestinationsInfo().push_back(std::move(d));
  }
  return c;
}

// Every row's outputs: row r, level l gets r + 1 (unique per level).
QString PasteText() {
  QString text;
  for (unsigned r = 0; r < kDestinations; ++r) {
    for (unsigned l = 0; l < kLevels; ++l) {
      // Tabs stand between cells only, so a line has exactly 17 cells and no empty one at its end.
      if (l) text += QLatin1Char('\t');
      // The number depends on the row alone: the first line holds 1 in all its cells, the last
      // 4800, which is below the 8000 outputs each level allows.
      text += QString::number(r + 1);
    }
    text += QLatin1String("\r\n");
  }
  return text;
}

struct Page {
  // Declared before the editor, so it is destroyed after it: the editor is given a plain pointer
  // to this configuration.
  std::unique_ptr<CSCCommonCfg> cfg = FullModel();
  VkControl::CDlgDestinationEditor editor;
  Page() {
    editor.InitData(cfg.get());
    MySourceCug* grid = editor.GetGrid();
    grid->GotoCell(4, 0);
    // Column comes before row in these calls. The selection runs from column 4 of the first row to
    // the last column of row 4799, the area that both commands work on.
    grid->SelectRange(4, 0, grid->ColCount() - 1, static_cast<long>(kDestinations) - 1);
  }
};

void BM_PasteAllOutputs(benchmark::State& state) {
  // Records the message boxes raised during the run; a single one marks the benchmark as failed,
  // because the command then did not take its plain path.
  vkui::ModalRecorder boxes;
  // Set once, as the text is the same in each pass. The clipboard needs the application object
  // that main creates first.
  QGuiApplication::clipboard()->setText(PasteText());
  for (auto _ : state) {
    state.PauseTiming();
    // A new page per pass: the paste changes the outputs, so a second one on the same page would
    // start from filled rows.
    auto page = std::make_unique<Page>();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    state.ResumeTiming();
    // The key goes straight to the handler, without the event loop, so waiting for events is not
    // part of the time.
    page->editor.PreTranslateMessage(&paste);
    state.PauseTiming();
    if (!boxes.Boxes().empty()) state.SkipWithError("the paste raised a message");
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PasteAllOutputs)->Unit(benchmark::kMillisecond);

void BM_AutoIncrementAllRows(benchmark::State& state) {
  vkui::ModalRecorder boxes;
  for (auto _ : state) {
    state.PauseTiming();
    auto page = std::make_unique<Page>();
    // The notification is filled in by hand and passed to the handler directly, so no menu has to
    // open. Its column, 4, is the one where the page's selection starts.
    MyCugNotify command;
    command.hdr.idFrom = VkControl::CDlgDestinationEditor::IDC_GRID;
    command.hdr.code = MYCUG_MENUCOMMAND;
    command.word1 = 4;
    command.word3 = 1;  // the cells
    command.word4 = VkControl::ID_GRID_AUTO_INCR;
    state.ResumeTiming();
    page->editor.OnGridNotify(command);
    state.PauseTiming();
    if (!boxes.Boxes().empty()) state.SkipWithError("the increment raised a message");
    page.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoIncrementAllRows)->Unit(benchmark::kMillisecond);

}  // namespace

// The page benchmarks build widgets, which need a QApplication first; BENCHMARK_MAIN would not
// create one.
int main(int argc, char** argv) { return vkbench::RunWindowBenchmarks(argc, argv); }
