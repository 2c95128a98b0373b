// The kept digest of the flat image: a signature check that finds the model
// unchanged since the last one costs a walk of the records, not a new image
// and its MD5.
#include <cstring>

#include "corvane/model/SCCommonCfg.h"

namespace {

// Odd, so multiplying by it modulo 2^64 loses nothing; an even factor would let different states
// fall together.
constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;

// For a fixed word each step can be undone, so two different states stay different. The shift
// brings the high half down, since a multiplication carries changes only upwards.
inline uint64_t Mix(uint64_t h, uint64_t word) {
  h = (h ^ word) * kMultiplier;
  return h ^ (h >> 32);
}

}  // namespace

void CSCCommonCfg::ContentHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  // The size goes in first, so a short tail padded with zeros differs from the same bytes followed
  // by real zeros.
  uint64_t h = Mix(h_, size);
  // Records of 64 bytes and more go through four independent lanes, so
  // the walk is not held to one multiplication's latency per word.
  if (size >= 64) {
    uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
    // 109 bytes make three rounds of 32 and leave 13: one whole word and a tail of 5. The lanes
    // are then folded into h in a fixed order.
    for (; size >= 32; p += 32, size -= 32) {
      uint64_t words[4];
      std::memcpy(words, p, 32);
      for (int i = 0; i < 4; ++i) lane[i] = Mix(lane[i], words[i]);
    }
    for (uint64_t l : lane) h = Mix(h, l);
  }
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t word;
    std::memcpy(&word, p, 8);
    h = Mix(h, word);
  }
  if (size != 0) {
    // Zeroed first, so the bytes past the tail are defined and equal content gives an equal hash.
    uint64_t word = 0;
    std::memcpy(&word, p, size);
    h = Mix(h, word);
  }
  h_ = h;
}

// Whatever can alter the image has to pass through here: if a section or member were left out, it
// could change and KeptDigest would still hand back the old digest.
void CSCCommonCfg::AddContent(ContentHash& hash) const {
  // A section: its size, then each record (with its key, for a map).
  auto AddRecords = [](ContentHash& h, const auto& records) {
    h.Add(records.size());
    for (const auto& entry : records) {
      if constexpr (requires { entry.second; }) {
        h.Add(entry.first);
        h.Add(entry.second != nullptr);
        if (entry.second) h.Add(*entry.second);
      } else {
        // An empty slot adds its own mark, so a record that moves to another slot changes the
        // hash.
        h.Add(entry != nullptr);
        if (entry) h.Add(*entry);
      }
    }
  };
  const Database& d = db_;
  hash.Add(d.sysParams);
  hash.Add(d.snmp);
  AddRecords(hash, d.levels);
  AddRecords(hash, d.components);
  AddRecords(hash, d.categories);
  AddRecords(hash, d.sources);
  AddRecords(hash, d.destinations);
  AddRecords(hash, d.reentries);
  AddRecords(hash, d.tielines);
  AddRecords(hash, d.tielineSources);
  AddRecords(hash, d.syncRefs);
  AddRecords(hash, d.blocks);
  AddRecords(hash, d.salvoGroups);
  AddRecords(hash, d.salvoEntries);
  AddRecords(hash, d.levelLists);
  AddRecords(hash, d.dataKeyLists);
  AddRecords(hash, d.salvoKeyLists);
  AddRecords(hash, d.featureKeyLists);
  AddRecords(hash, d.salvoIncLists);
  AddRecords(hash, d.srcIncLists);
  AddRecords(hash, d.destIncLists);
  AddRecords(hash, d.softSources);
  AddRecords(hash, d.softDests);
  AddRecords(hash, d.softFeatures);
  AddRecords(hash, d.panels);
  AddRecords(hash, d.touchDataKeyLists);
  hash.Add(d.images.size());
  for (const auto& [key, image] : d.images) {
    hash.Add(key);
    hash.Add(image);
  }
  // Limits, section switches, versions and words the image or its stream
  // carries: every member that is plain data, declaration by declaration.
  for (int v : {maxLevelCount_,
                maxCompCount_,
                maxCatCount_,
                maxSrcCount_,
                maxDestCount_,
                maxReentryCount_,
                maxTielineCount_,
                maxTielineSrcCount_,
                maxSyncRefCount_,
                maxBlockCount_,
                maxSalvoGrpCount_,
                maxSalvoEntryCount_,
                maxLevelListCount_,
                maxDatakeyListCount_,
                maxSalvoKeyListCount_,
                maxFeatKeyListCount_,
                maxSalvoIncludeListCount_,
                maxSrcIncludeListCount_,
                maxDestIncludeListCount_,
                maxSoftSourceCount_,
                maxSoftDestCount_,
                maxSoftFeatCount_,
                maxPanelCount_,
                maxPanelKeysCount_,
                maxPanelAddressCount_,
                enableSysParam_,
                enableKrlSysParam_,
                enableSyncSysParam_,
                enableNetSysParam_,
                enableSnmpParam_,
                enableLevels_,
                enableComponents_,
                enableCategories_,
                enableSources_,
                enableDestinations_,
                enableReentries_,
                enableTielines_,
                enableTielineSrcs_,
                enableSyncrefDefs_,
                enableBlocks_,
                enableSalvoGroups_,
                enableSalvoEntries_,
                enableLevLists_,
                enableDataKeyLists_,
                enableSalvoKeyLists_,
                enableFeatKeyLists_,
                enableSalvoIncLists_,
                enableSrcIncLists_,
                enableDestIncLists_,
                enableSoftSrcs_,
                enableSoftDests_,
                enableSoftFeats_,
                enablePanels_,
                startCompType_,
                endCompType_,
                initialized_})
    hash.Add(v);
  hash.Add(p2Type_);
  hash.Add(configureVersion_);
  hash.Add(fileVersion_);
  hash.Add(zippedSize_);
  hash.Add(unzippedSize_);
  hash.Add(unzippedCrc_);
}

// Hashes the model, and runs build only when that hash differs from the kept one or no digest is
// kept. The lock is held while build runs, so build must not call KeptDigest itself. The model
// must not change between the hash and the end of build, or the new digest would be kept under the
// old content.
bool CSCCommonCfg::KeptDigest(const std::function<bool(uint8_t*)>& build, uint8_t digest[16]) {
  ContentHash hash;
  AddContent(hash);
  const uint64_t content = hash.Value();
  std::lock_guard<std::mutex> g(digestLock_);
  if (!digestKept_ || digestContent_ != content) {
    // Dropped before build, which writes straight into digest_: if it fails or throws, a
    // half-written digest is not taken for a kept one next time. The caller's digest is untouched
    // in that case.
    digestKept_ = false;
    if (!build(digest_)) return false;
    digestKept_ = true;
    digestContent_ = content;
  }
  std::memcpy(digest, digest_, sizeof digest_);
  return true;
}
