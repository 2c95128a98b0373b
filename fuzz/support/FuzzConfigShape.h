#pragma once
// The shape of a configuration model for the fuzz targets: which sections it
// has and small limits for them, as a capability file gives them. A small
// model stores in kilobytes, so a target runs hundreds of inputs a second.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"
#include "FuzzSupport.h"

namespace vkfuzz {

struct ConfigSection {
  void (CSCCommonCfg::*enable)(int);
  void (CSCCommonCfg::*limit)(int);  // null: the section has no record count
};

inline constexpr ConfigSection kConfigSections[] = {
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

// One byte per section (bit 7 on, bits 0-3 the limit), then the panel key count.
inline constexpr size_t kShapeSize = std::size(kConfigSections) + 1;

inline void Shape(CSCCommonCfg& model, const uint8_t* shape) {
  for (const ConfigSection& section : kConfigSections) {
    std::invoke(section.enable, model, (*shape & 0x80) != 0 ? 1 : 0);
    if (section.limit) std::invoke(section.limit, model, *shape & 0x0F);
    ++shape;
  }
  model.SetMaxPanelKeysCount(*shape & 0x7F);
}

// The model's file bytes.
inline std::vector<uint8_t> StoreConfig(CSCCommonCfg& cfg) {
  std::vector<uint8_t> bytes;
  corvane::Archive ar(bytes);
  cfg.Serialize(ar);
  ar.Close();
  return bytes;
}

// How many records each section holds.
inline std::vector<size_t> ConfigCounts(CSCCommonCfg& c) {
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

// One configuration text import as the text targets run it: any bytes are
// read into a model with every section and at most 15 records of each. A
// file the reader refuses leaves the model as it was (checked in full for
// one input in eight, the record counts every time); for one input in eight
// an imported file is written as text again.
template <typename Model, typename Reader, typename Writer>
int FuzzConfigText(const uint8_t* data, size_t size, const char* inputName, const char* exportName) {
  Init();
  const bool full = Sampled(data, size, 8);
  const auto path = WriteScratch(inputName, data, size);
  Model model;
  static constexpr uint8_t kSmall[kShapeSize] = {0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F,
                                                 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F,
                                                 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x8F, 0x0F};
  Shape(model, kSmall);
  const std::vector<size_t> counts = ConfigCounts(model);
  const std::vector<uint8_t> before = full ? StoreConfig(model) : std::vector<uint8_t>();
  Reader reader;
  reader.SetConfiguration(&model);
  if (!reader.ReadFile(path.string())) {
    if (reader.GetError().empty() || ConfigCounts(model) != counts) __builtin_trap();
    if (full && StoreConfig(model) != before) __builtin_trap();
    return 0;
  }
  if (!full) return 0;
  Writer writer(&model);
  writer.WriteFile((Home::Root() / "scratch" / exportName).string());
  return 0;
}

}  // namespace vkfuzz
