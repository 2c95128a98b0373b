// The firmware file dialog's column step over a folder of 1,000 .kbn files:
// every header is read again and both texts are rebuilt.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstring>
#include <fstream>
#include <string>

#include "vorlign/shell/VkDownloadFileDialog.h"

namespace {

// Writes a file of 1,040 bytes that is zero except for the header bytes set below.
void WriteImage(const std::string& path, uint32_t board, uint16_t major) {
  std::string bytes(1024 + 16, '\0');
  // Eight bytes take in the seven letters and the terminating zero.
  std::memcpy(bytes.data(), "REVIVIR", 8);
  // Only the low byte is stored, which is enough for the boards 7 and 50 used here; a value above
  // 255 would be cut.
  bytes[11] = static_cast<char>(board);
  bytes[15] = 3;
  bytes[29] = 16;
  bytes[291] = static_cast<char>(major);
  bytes[293] = 1;
  std::ofstream(path, std::ios::binary) << bytes;
}

void BM_RefreshFolder(benchmark::State& state) {
  int argc = 1;
  char name[] = "bench";
  char* argv[] = {name, nullptr};
  static QApplication* app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
  (void)app;
  QTemporaryDir dir;
  // Odd files get board 50 and even ones 7, with major versions cycling from 0 to 9: image999 has
  // board 50 and major 9.
  for (int i = 0; i < 1000; ++i)
    WriteImage((dir.path() + QString("/image%1.kbn").arg(i)).toStdString(), i % 2 ? 50 : 7, i % 10);
  CVkDownloadColumnsModel model;
  for (auto _ : state) {
    model.RefreshFolder(dir.path());
    // Asks for one text from the refreshed model, so the result is used.
    benchmark::DoNotOptimize(model.VersionText("image999.kbn"));
  }
}
BENCHMARK(BM_RefreshFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
