// Wen reply lines per second: reading one line, cutting a received stream
// into lines, and the whole receive path of the protocol (ring, line and
// hand-over to the device's callback).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkWenLine.h"

namespace {

// Feeds a fixed set of reply lines to three stages of the receive path, each timed separately: the
// parser on single lines, the ring on a byte stream, and the protocol's HandleLine up to the
// device callback. The stream is built from the same lines, so the stages see the same text.
// Results go to DoNotOptimize or a counter, so the work cannot be optimized away.
const std::vector<std::string>& Lines() {
  static const std::vector<std::string> lines = {
      "[get 3.Gain = 12]\r",
      "[get 12.InputName = \"Camera 1 Studio A\" ]\r",
      "[set 1.Mode=2]",
      "[get VideoStandard = 1080i50]\r",
      "[get 4.AudioLevel = -18.5]\r",
      "[error 2.Delay = out of range]\r",
  };
  return lines;
}

// Adds a line feed to each line, so five lines end in CR LF and the "[set 1.Mode=2]" line ends in
// LF alone.
std::string Stream() {
  std::string text;
  for (const std::string& line : Lines()) text += line + "\n";
  return text;
}

void BM_ParseWenReply(benchmark::State& state) {
  const auto& lines = Lines();
  VkProtocol::WenReply reply;
  size_t i = 0;
  for (auto _ : state) {
    VkProtocol::ParseWenReply(lines[i], reply);
    benchmark::DoNotOptimize(reply.value.data());
    if (++i == lines.size()) i = 0;
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
  state.SetLabel("lines");
}
BENCHMARK(BM_ParseWenReply);

// Receives of 1,400 bytes (one Ethernet segment) cut into lines.
void BM_RingCutLines(benchmark::State& state) {
  std::string stream;
  while (stream.size() < 1400) stream += Stream();
  // One Stream() is 168 bytes, so 1,400 bytes hold eight of them, one more line and the first 37
  // bytes of the next: each receive ends in the middle of a line.
  stream.resize(1400);
  VkProtocol::CVkWenLineRing ring;
  int64_t lines = 0;
  for (auto _ : state) {
    size_t at = 0;
    while (at < stream.size()) {
      // The copy is bounded by the ring's free space, so one receive may take several passes; the
      // complete lines are read out after each Commit, before more bytes are copied in.
      const int32_t n = std::min<int32_t>(static_cast<int32_t>(stream.size() - at), ring.FreeLength());
      std::memcpy(ring.FreeStart(), stream.data() + at, static_cast<size_t>(n));
      ring.Commit(n);
      at += static_cast<size_t>(n);
      while (auto line = ring.ReadLine()) {
        benchmark::DoNotOptimize(line.get());
        ++lines;
      }
    }
  }
  state.SetItemsProcessed(lines);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}
BENCHMARK(BM_RingCutLines);

class Sink : public VkProtocol::IVkProtocolUser {
 public:
  // The user pointer brings back the Sink given to SetUser, since a static function has no object
  // of its own. Only replies with a non-empty value are counted.
  static int32_t Callback(VkProtocol::IVkProtocolUser* user, const void* message) {
    auto* reply = static_cast<const VkProtocol::WEN_PARA_REPLY*>(message);
    static_cast<Sink*>(user)->count += reply->value.size() > 0 ? 1 : 0;
    return 0;
  }
  int64_t count = 0;
};

// Every line as the TCP path interprets it: notifications to the device.
void BM_HandleLine(benchmark::State& state) {
  auto sink = std::make_shared<Sink>();
  VkProtocol::CVkProtocolWen protocol;
  protocol.SetUser(sink);
  protocol.m_pfnMsgCallback = &Sink::Callback;
  // The first five lines only; the "[error ...]" line is left out.
  const std::vector<std::string> lines = {Lines()[0], Lines()[1], Lines()[2], Lines()[3], Lines()[4]};
  std::vector<char> buffer(256);
  size_t i = 0;
  for (auto _ : state) {
    const std::string& line = lines[i];
    // The line is copied anew for every call, so a change made to the buffer cannot reach a later
    // iteration. The extra byte is the terminating null; the longest line needs 43 of the 256
    // bytes.
    std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
    protocol.HandleLine(buffer.data());
    if (++i == lines.size()) i = 0;
  }
  benchmark::DoNotOptimize(sink->count);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_HandleLine);

}  // namespace

BENCHMARK_MAIN();
