// Wen discovery replies per second: 1,000 replies of 21-slot frames parsed
// through the frame temporary file into frames with their slots and Wen
// connections, as a sweep's replies arrive (one every 20 s sweep).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/registry/VkWenPCmdParser.h"

namespace {

namespace fs = std::filesystem;

// A data folder of its own, so the temporary file and the log stay out of
// the user's folders.
struct Setup {
  fs::path root;
  Setup() {
    std::string tmpl = (fs::temp_directory_path() / "wen-discovery-bench-XXXXXX").string();
    if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
    root = tmpl;
    ::setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    fs::create_directories(CVkWorkSpace::GetInstance()->GetLogPath());
    fs::create_directories(CVkWorkSpace::GetInstance()->GetFrameFilePath().parent_path());
    CLogFile::GetInstance()->SetLogFile(CVkWorkSpace::GetInstance()->GetLogPath(), "VlgLog");
  }
  ~Setup() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

std::string FrameReply(int n) {
  std::string text = "[Frame]\nName=Frame " + std::to_string(n) + "\nIP=10.2." + std::to_string(n / 250) + "." +
                     std::to_string(n % 250) + "\nPort=5005\nSerial=FR-" + std::to_string(n) +
                     "\nTotalSlots=21\nIncludedSlots=21\n";
  for (int slot = 1; slot <= 21; ++slot) {
    text += "[Slot " + std::to_string(slot) + "]\nModel=" + std::string(slot == 2 ? "HFC-600" : "SDI-IN") +
            "\nSerial=C-" + std::to_string(n) + "-" + std::to_string(slot) + "\nVersion=2.1\nAlias=Card " +
            std::to_string(slot) + "\n";
  }
  return text;
}

void BM_ParseFrameReplies(benchmark::State& state) {
  static Setup setup;
  std::vector<std::string> replies;
  for (int n = 0; n < 1000; ++n) replies.push_back(FrameReply(n));
  VkDiscovery::CVkWenPCmdParser parser;
  for (auto _ : state) {
    for (const std::string& reply : replies) {
      CVkDevicePtr device;
      std::shared_ptr<VkProtocol::CVkProtocol> protocol;
      parser.DiscoveryParseMessage(reply, device, protocol);
      benchmark::DoNotOptimize(device.get());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(replies.size()));
  state.SetLabel("1000 replies of 21-slot frames; items = replies");
}
BENCHMARK(BM_ParseFrameReplies)->Unit(benchmark::kMillisecond);

// The reading alone (temporary file and INI rules into the records), without
// building devices and connections.
void BM_ReadFrameReplies(benchmark::State& state) {
  static Setup setup;
  std::vector<std::string> replies;
  for (int n = 0; n < 1000; ++n) replies.push_back(FrameReply(n));
  VkDiscovery::CVkWenPReplyReader reader;
  for (auto _ : state) {
    for (const std::string& reply : replies) {
      reader.ReadReply(reply);
      benchmark::DoNotOptimize(reader.TakeFrameRecord().get());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(replies.size()));
}
BENCHMARK(BM_ReadFrameReplies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
