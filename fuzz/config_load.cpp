// Configuration files of every variant. The input's head chooses the variant,
// the sections it has and small limits for them (as a capability file does),
// the rest is the file. A load that fails must leave the model as it was; a
// load that succeeds must store what the next load of that store stores.
//
// The third variant's main block is megabytes whatever the limits: each of
// its stores and loads takes tens of milliseconds under the sanitizers. Its
// inputs are loaded and their record counts checked every time; the stores
// and the second load run for one input in 64 (chosen by the input's
// bytes, so a finding replays). The small variants run every check.
// Reaches: CSCCommonCfg::Serialize CSCCommonCfg::LoadAtomically CSCCommonCfg::SerializeSections
// Reaches: CSCCommonCfg::SerializeSysParms CSCCommonCfg::SerializeSNMPData CSCCommonCfg::SerializeComponents
// Reaches: CSCCommonCfg::SerializeTielines CSCCommonCfg::SerializeSalvoEntries CSCCommonCfg::SerializeDataKeyLists
// Reaches: CSystemCtrlConfig_V1::SerializeLevels CSystemCtrlConfig_V1::SerializeSources
// Reaches: CSystemCtrlConfig_V1::SerializePanels CSystemCtrlConfig_V2::SerializeLevels
// Reaches: CSystemCtrlConfig_V2::SerializeDestinations CSystemCtrlConfig_V2::SerializePanels
// Reaches: CSystemCtrlConfig_V3::Serialize CSystemCtrlConfig_V3::SerializeMainCfg
// Reaches: CSystemCtrlConfig_V3::SerializePanels CSystemCtrlConfig_V3::SerializeGlobalOptions
// Reaches: CSystemCtrlConfig_V3::SerializeOffsetPanelConfig CSystemCtrlConfig_V3::SerializeTouchDatakeyList
// Reaches: CSystemCtrlConfig_V3::SerializeImageList CSystemCtrlConfig_V3::SerializeTouchPanelConfig
// Reaches: CSystemCtrlConfig_Melko::SerializeSysParms CSystemCtrlConfig_Melko::SerializePanels
// Reaches: CSystemCtrlConfig_Tarvo::SerializeSysParms CSystemCtrlConfig_Tarvo::SerializePanels
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "FuzzConfigShape.h"
#include "FuzzSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V3.h"

namespace {

// Head: variant byte, the section shape (vkfuzz::kShapeSize bytes).
constexpr size_t kHeadSize = 1 + vkfuzz::kShapeSize;

std::unique_ptr<CSCCommonCfg> Shaped(SC_CONFIGURE_VERSION version, const uint8_t* head) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  if (!cfg) std::abort();
  vkfuzz::Shape(*cfg, head);
  return cfg;
}

// True when the bytes loaded whole; a load that throws must have changed
// nothing. The third variant answers 0 when its touch-data total does not
// match its blocks: it keeps what it read before the mismatch and leaves the
// rest unread, so such a load is not a whole one.
bool Load(CSCCommonCfg& cfg, SC_CONFIGURE_VERSION version, const uint8_t* data, size_t size, bool full) {
  const std::vector<size_t> counts = vkfuzz::ConfigCounts(cfg);
  const std::vector<uint8_t> before = full ? vkfuzz::StoreConfig(cfg) : std::vector<uint8_t>();
  try {
    corvane::Archive ar(data, size);
    const int result = cfg.Serialize(ar);
    return version != SC_CONFIGURE_V3 || result != 0;
  } catch (const corvane::ArchiveException&) {
    if (vkfuzz::ConfigCounts(cfg) != counts) __builtin_trap();
    if (full && vkfuzz::StoreConfig(cfg) != before) __builtin_trap();
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  if (size < kHeadSize) return 0;
  const auto version = static_cast<SC_CONFIGURE_VERSION>(SC_CONFIGURE_V1 + data[0] % 5);
  const uint8_t* head = data + 1;
  const uint8_t* file = data + kHeadSize;
  size_t fileSize = size - kHeadSize;

  // The third variant's main block has a fixed size of megabytes: the input
  // gives its used part (a 16-bit length first), the zeros that pad it and its
  // CRC are added, then the rest of the input follows.
  // The padded image is kept from input to input: only the bytes the last
  // input wrote are zeroed again (zero-filling megabytes per input cost more
  // than the load).
  if (version == SC_CONFIGURE_V3) {
    if (fileSize < 2) return 0;
    const size_t used = std::min<size_t>((size_t{file[0]} << 8 | file[1]), fileSize - 2);
    const size_t block = CSystemCtrlConfig_V3::kMainBlockSize;
    if (used > block) return 0;
    static std::vector<uint8_t> padded(block + 4, 0);
    static size_t lastUsed = 0;
    std::fill(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(lastUsed), 0);
    padded.resize(block + 4);
    std::copy(file + 2, file + 2 + used, padded.begin());
    lastUsed = used;
    padded.insert(padded.end(), file + 2 + used, file + fileSize);
    file = padded.data();
    fileSize = padded.size();
  }

  const bool full = version != SC_CONFIGURE_V3 || vkfuzz::Sampled(data, size, 64);
  auto cfg = Shaped(version, head);
  if (!Load(*cfg, version, file, fileSize, full)) return 0;
  if (!full) return 0;
  const std::vector<uint8_t> first = vkfuzz::StoreConfig(*cfg);

  auto again = Shaped(version, head);
  if (!Load(*again, version, first.data(), first.size(), full)) __builtin_trap();
  const std::vector<uint8_t> second = vkfuzz::StoreConfig(*again);
  if (second != first) __builtin_trap();
  // What a load holds is what its store wrote: nothing was held that the
  // store left out.
  if (vkfuzz::ConfigCounts(*again) != vkfuzz::ConfigCounts(*cfg)) __builtin_trap();

  // A cut copy that fails leaves the loaded model as it was.
  if (!first.empty()) Load(*again, version, first.data(), first.size() - 1, full);
  return 0;
}
