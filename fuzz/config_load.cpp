// Configuration files of every variant. The input's head chooses the variant,
// the sections it has and small limits for them (as a capability file does),
// the rest is the file. A load that fails must leave the model as it was; a
// load that succeeds must store what the next load of that store stores.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/model/SystemCtrlConfig_V3.h"

namespace {

using Enable = void (CSCCommonCfg::*)(int);
using Limit = void (CSCCommonCfg::*)(int);

struct Section {
  Enable enable;
  Limit limit;  // null: the section has no record count
};

constexpr Section kSections[] = {
    {&CSCCommonCfg::EnableSysParam, nullptr},
    {&CSCCommonCfg::EnableKrlSysParam, nullptr},
    {&CSCCommonCfg::EnableSyncSysParam, nullptr},
    {&CSCCommonCfg::EnableNetSysParam, nullptr},
    {&CSCCommonCfg::EnableSnmpParam, nullptr},
    {&CSCCommonCfg::EnableLevels, &CSCCommonCfg::SetMaxLevelCount},
    {&CSCCommonCfg::EnableComponents, &CSCCommonCfg::SetMaxCompCount},
    {&CSCCommonCfg::EnableCategories, &CSCCommonCfg::SetMaxCatCount},
    {&CSCCommonCfg::EnableSources, &CSCCommonCfg::SetMaxSrcCount},
    {&CSCCommonCfg::EnableDestinations, &CSCCommonCfg::SetMaxDestCount},
    {&CSCCommonCfg::EnableReentries, &CSCCommonCfg::SetMaxReentryCount},
    {&CSCCommonCfg::EnableTielines, &CSCCommonCfg::SetMaxTielineCount},
    {&CSCCommonCfg::EnableTielineSrcs, &CSCCommonCfg::SetMaxTielineSrcCount},
    {&CSCCommonCfg::EnableSyncrefDefs, &CSCCommonCfg::SetMaxSyncRefCount},
    {&CSCCommonCfg::EnableBlocks, &CSCCommonCfg::SetMaxBlockCount},
    {&CSCCommonCfg::EnableSalvoGroups, &CSCCommonCfg::SetMaxSalvoGrpCount},
    {&CSCCommonCfg::EnableSalvoEntries, &CSCCommonCfg::SetMaxSalvoEntryCount},
    {&CSCCommonCfg::EnableLevLists, &CSCCommonCfg::SetMaxLevelListCount},
    {&CSCCommonCfg::EnableDataKeyLists, &CSCCommonCfg::SetMaxDatakeyListCount},
    {&CSCCommonCfg::EnableSalvoKeyLists, &CSCCommonCfg::SetMaxSalvoKeyListCount},
    {&CSCCommonCfg::EnableFeatKeyLists, &CSCCommonCfg::SetMaxFeatKeyListCount},
    {&CSCCommonCfg::EnableSalvoIncLists, &CSCCommonCfg::SetMaxSalvoIncludeListCount},
    {&CSCCommonCfg::EnableSrcIncLists, &CSCCommonCfg::SetMaxSrcIncludeListCount},
    {&CSCCommonCfg::EnableDestIncLists, &CSCCommonCfg::SetMaxDestIncludeListCount},
    {&CSCCommonCfg::EnableSoftSrcs, &CSCCommonCfg::SetMaxSoftSourceCount},
    {&CSCCommonCfg::EnableSoftDests, &CSCCommonCfg::SetMaxSoftDestCount},
    {&CSCCommonCfg::EnableSoftFeats, &CSCCommonCfg::SetMaxSoftFeatCount},
    {&CSCCommonCfg::EnablePanels, &CSCCommonCfg::SetMaxPanelCount},
};

// Head: variant byte, one byte per section (bit 7 on, bits 0-3 the limit),
// the panel key count.
constexpr size_t kHeadSize = 1 + std::size(kSections) + 1;

std::unique_ptr<CSCCommonCfg> Shaped(SC_CONFIGURE_VERSION version, const uint8_t* head) {
  auto cfg = CSCCommonCfg::CreateConfiguration(version, nullptr);
  if (!cfg) std::abort();
  CSCCommonCfg& model = *cfg;
  const uint8_t* shape = head;
  for (const Section& section : kSections) {
    std::invoke(section.enable, model, (*shape & 0x80) != 0 ? 1 : 0);
    if (section.limit) std::invoke(section.limit, model, *shape & 0x0F);
    ++shape;
  }
  cfg->SetMaxPanelKeysCount(head[std::size(kSections)] & 0x7F);
  return cfg;
}

std::vector<uint8_t> Store(CSCCommonCfg& cfg) {
  std::vector<uint8_t> bytes;
  corvane::Archive ar(bytes);
  cfg.Serialize(ar);
  ar.Close();
  return bytes;
}

// True when the bytes loaded whole; a load that throws must have changed
// nothing. The third variant answers 0 when its touch-data total does not
// match its blocks: it keeps what it read before the mismatch and leaves the
// rest unread, so such a load is not a whole one.
bool Load(CSCCommonCfg& cfg, SC_CONFIGURE_VERSION version, const uint8_t* data, size_t size) {
  const std::vector<uint8_t> before = Store(cfg);
  try {
    corvane::Archive ar(data, size);
    const int result = cfg.Serialize(ar);
    return version != SC_CONFIGURE_V3 || result != 0;
  } catch (const corvane::ArchiveException&) {
    if (Store(cfg) != before) __builtin_trap();
    return false;
  }
}

// How many records each section holds.
std::vector<size_t> Counts(CSCCommonCfg& c) {
  return {static_cast<size_t>(c.CfgGetLevelCount()),
          c.GetCatsInfo().size(),
          c.GetSourcesInfo().size(),
          c.GetDestinationsInfo().size(),
          c.GetReentriesInfo().size(),
          c.GetTielinesInfo().size(),
          c.GetTielineSrcsInfo().size(),
          c.GetSyncRefsInfo().size(),
          c.GetBlocksInfo().size(),
          c.GetSvgInfo().size(),
          c.GetSalvoEntriesInfo().size(),
          c.GetLevListsInfo().size(),
          c.GetDataKeyListsInfo().size(),
          c.GetSalvoKeyListsInfo().size(),
          c.GetFeatKeyListsInfo().size(),
          c.GetSalvoIncListsInfo().size(),
          c.GetSrcIncListsInfo().size(),
          c.GetDestIncListsInfo().size(),
          c.GetSoftSourcesInfo().size(),
          c.GetSoftDestsInfo().size(),
          c.GetSoftFeatsInfo().size(),
          c.GetPanelsInfo().size(),
          c.GetImageList().size()};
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
  std::vector<uint8_t> padded;
  if (version == SC_CONFIGURE_V3) {
    if (fileSize < 2) return 0;
    const size_t used = std::min<size_t>((size_t{file[0]} << 8 | file[1]), fileSize - 2);
    const size_t block = CSystemCtrlConfig_V3::kMainBlockSize;
    if (used > block) return 0;
    padded.assign(file + 2, file + 2 + used);
    padded.resize(block + 4, 0);
    padded.insert(padded.end(), file + 2 + used, file + fileSize);
    file = padded.data();
    fileSize = padded.size();
  }

  auto cfg = Shaped(version, head);
  if (!Load(*cfg, version, file, fileSize)) return 0;
  const std::vector<uint8_t> first = Store(*cfg);

  auto again = Shaped(version, head);
  if (!Load(*again, version, first.data(), first.size())) __builtin_trap();
  const std::vector<uint8_t> second = Store(*again);
  if (second != first) __builtin_trap();
  // What a load holds is what its store wrote: nothing was held that the
  // store left out.
  if (Counts(*again) != Counts(*cfg)) __builtin_trap();

  // A cut copy that fails leaves the loaded model as it was.
  if (!first.empty()) Load(*again, version, first.data(), first.size() - 1);
  return 0;
}
