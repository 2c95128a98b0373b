/*
 * Produces configurations with predictable contents and moves them through the archive as bytes.
 * FillModel walks each section's ids with ForIds and derives most field values from the id, so a
 * record's expected contents can be computed again after a round trip. SaveToBytes writes a model
 * out, and LoadFromBytes reads the bytes into another one, for which EmptyTwin supplies a receiver
 * with matching limits. The section table lets a test switch sections off together and on one at a
 * time.
 */
#pragma once
// A concrete configuration for tests and benchmarks (the base leaves the
// status handlers pure) and a filler that puts records into every section,
// using only the fields the configuration file carries.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "corvane/model/Archive.h"
#include "corvane/model/SCCommonCfg.h"

class TestCfg : public CSCCommonCfg {
 public:
  TestCfg() = default;
  using CSCCommonCfg::GetKeyLimitRow;
  // The four status handlers ignore their data, so a status message leaves no trace in this model.
  void HandleAllDstSrcStatusPresent(protocol2_com_data*) override {}
  void HandleAllDestStatusPresent(p2_com_all_dest_status_data*) override {}
  void HandleDstSrcStatusPresent(p2_com_present_dst_src_status*) override {}
  void HandleDestStatusPresent(p2_com_present_dest_status_data*) override {}

  void SetFileVersionWord(uint32_t v) { fileVersion_ = v; }
  // Levels and Components hand out the live maps of the database, so changes made through them
  // bypass the checks of any setter. FillModel takes a TestCfg because it needs them.
  CfgRecordMap<p2_com_level_data>& Levels() { return db_.levels; }
  CfgRecordMap<p2_com_component_data>& Components() { return db_.components; }
};

namespace cfgtest {

template <class T>
T& Add(CfgRecordArray<T>& array) {
  array.push_back(std::make_unique<T>());
  // The bytewise clear also covers padding and default member values, so T must be a plain record
  // without owning members.
  std::memset(static_cast<void*>(array.back().get()), 0, sizeof(T));
  return *array.back();
}

// A zeroed record with the id, appended.
template <class T>
T& Add(CfgRecordArray<T>& array, uint16_t id) {
  T& r = Add(array);
  r.id = id;
  return r;
}

// A zeroed record with the id, held under it (replacing one held there).
template <class T>
T& Add(CfgRecordMap<T>& map, uint16_t id) {
  auto r = std::make_unique<T>();
  std::memset(static_cast<void*>(r.get()), 0, sizeof(T));
  r->id = id;
  // The reference is taken before the pointer is moved into the map; the record itself does not
  // move, so it stays valid. A reference to a record replaced under the same id does not.
  T& held = *r;
  map[id] = std::move(r);
  return held;
}

// A button picture of the key, every byte `fill` but the key.
inline p2_button_image Picture(int32_t type, uint16_t v1, uint16_t v2, uint8_t fill) {
  p2_button_image image;
  // The fill repeats in wider fields: 0x11 turns the 32-bit customFlag into 0x11111111. The key is
  // assigned afterwards because the fill covers it too.
  std::memset(&image, fill, sizeof image);
  image.key = {type, v1, v2};
  return image;
}

// An empty model of the same variant with the same limits and flags.
inline std::unique_ptr<CSCCommonCfg> EmptyTwin(CSCCommonCfg& cfg) {
  auto twin = CSCCommonCfg::CreateConfiguration(cfg.GetConfigureVersion(), nullptr);
  // The copy carries over limits and flags together with the records, so the clearing has to come
  // second.
  twin->CopyFrom(&cfg, 1);
  twin->ClearData();
  return twin;
}

// The keys of the records in the order they are held.
template <class T>
std::vector<uint16_t> Ids(CfgRecordArray<T>& array) {
  std::vector<uint16_t> ids;
  // RecordKey is used instead of the id member because record types differ in what identifies
  // them; FillModel identifies sync references by destId, for example.
  for (auto& r : array) ids.push_back(RecordKey(*r));
  return ids;
}

template <size_t N>
void Text(char (&field)[N], const char* format, unsigned n) {
  // The buffer is larger than the field so that snprintf's own terminator does not shorten the
  // text before N characters. A text that fills the field is stored without a terminator: in a
  // field of 4, "CAM%u" with 12 becomes "CAM1". Readers must therefore stop at the field's width.
  // The format must take exactly one unsigned value.
  char buf[N + 16];
  std::snprintf(buf, sizeof buf, format, n);
  std::memset(field, 0, N);
  std::memcpy(field, buf, std::min(std::strlen(buf), N));
}

// Salts keep the fields of one record apart: id 1 gives 8 with salt 1 and 9 with salt 2. Values
// may repeat between records, since id 1 with salt 7 and id 2 with salt 0 both give 14, and
// results above 65535 wrap.
inline uint16_t U16(unsigned id, unsigned salt) { return static_cast<uint16_t>(id * 7 + salt); }

// Ids 1, 1 + step, ... and always the last id of the limit.
template <class Fn>
void ForIds(int limit, unsigned step, Fn&& fn) {
  // With limit 10 and step 4 the loop visits 1, 5 and 9, and the line after it adds 10. With limit
  // 9 the loop already ends on 9, and the remainder test keeps it from being visited twice. Both
  // limit and step must be at least 1; a step of 0 would not advance.
  for (unsigned id = 1; id <= static_cast<unsigned>(limit); id += step) fn(id);
  if (step > 1 && (static_cast<unsigned>(limit) - 1) % step != 0) fn(static_cast<unsigned>(limit));
}

// Fills every section; step 1 fills every slot (a full configuration).
inline void FillModel(TestCfg& cfg, unsigned step) {
  // Expects a model without records: array sections are appended to without looking for an id
  // already held, so a second call would duplicate them.
  p2_com_system_parms_data& p = *cfg.GetSystemParamData();
  Text(p.name, "Router Config %u", 1);
  p.chopRate = 25;
  p.krlDelay = 60;
  p.syncRef1Valid = 1;
  Text(p.syncRef1Name, "REF%u", 1);
  Text(p.syncRef2Name, "REF%u", 2);
  for (int i = 0; i < 4; ++i) {
    p2_com_serial_port_info& s = p.serialPorts[i];
    s.protocol = 4;
    s.checksum = i % 4;
    s.terminator = 3;
    // The four bytes of the filter differ from each other, so a swapped byte order changes the
    // value.
    s.filter = 0x01020304u + i;
    s.requestorCode = static_cast<uint16_t>(100 + i);
    s.lockPriority = 7;
    s.portType = 2;
    s.baudRate = 1;
    s.stopBits = 2;
    s.flowControl = 3;
  }
  Text(p.ctrlAddress, "192.168.%u.10", 4);
  Text(p.subnetMask, "255.255.255.%u", 0);
  Text(p.defaultGateway, "192.168.%u.1", 4);
  p.netFlags = 0x80000001u;
  p.telnetPort = 23;
  p.netFilters = 0xA5A5A5A5u;
  p.behavior = 1;

  p2_com_snmp_data& s = *cfg.GetSnmpParamData();
  s.value0 = 0xDEADBEEFu;
  s.value1 = 42;
  for (unsigned i = 0; i < 7; ++i) Text(s.texts[i], "snmp text %u", i);
  Text(s.address1, "10.0.0.%u", 1);
  Text(s.address2, "10.0.0.%u", 2);
  // Must follow the two address texts above, which are the source of the copy.
  std::memcpy(s.net[0].address, s.address1, 17);  // loading copies them there
  std::memcpy(s.net[1].address, s.address2, 17);

  // L and K bound the per-level and per-key loops below. Array elements past these counts keep the
  // zeros from Add.
  const size_t L = static_cast<size_t>(cfg.GetMaxLevelCount());
  const size_t K = static_cast<size_t>(cfg.GetMaxPanelKeysCount());
  ForIds(cfg.GetMaxLevelCount(), step, [&](unsigned id) {
    auto r = std::make_unique<p2_com_level_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = static_cast<uint16_t>(id);
    Text(r->name, "Level %u", id);
    Text(r->nickName, "LV%u", id);
    r->numInputs = U16(id, 64);
    r->numOutputs = U16(id, 32);
    r->chopMode = id & 1;
    r->extra50 = 0x5A;
    Text(r->description, "The level numbered %u", id);
    // emplace keeps a record already held under the id, unlike the map form of Add, which replaces
    // it.
    cfg.Levels().emplace(r->id, std::move(r));
  });
  ForIds(cfg.GetMaxCompCount(), step, [&](unsigned id) {
    auto r = std::make_unique<p2_com_component_data>();
    std::memset(r.get(), 0, sizeof *r);
    r->id = static_cast<uint16_t>(id);
    r->compType = static_cast<int32_t>(id % 12);
    Text(r->net.address, "172.16.0.%u", id);
    Text(r->name, "Component %u", id);
    Text(r->nickName, "CMP%u", id);
    // Adding 1 after the remainder keeps the level within 1 to 17 and off zero: id 16 gives 17 and
    // id 17 gives 1. The strobe below runs from 1 to 62 in the same way.
    r->levelId = static_cast<uint16_t>(1 + id % 17);
    r->inputOffset = U16(id, 1);
    r->outputOffset = U16(id, 2);
    r->strobe = static_cast<uint16_t>(1 + id % 62);
    Text(r->description, "component %u", id);
    cfg.Components().emplace(r->id, std::move(r));
  });
  ForIds(cfg.GetMaxCatCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetCatsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "CAT%u", id);
  });
  ForIds(cfg.GetMaxSrcCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSourcesInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Camera source %u", id);
    Text(r.nickName, "CAM%u", id);
    Text(r.engName, "C%u", id);
    for (size_t l = 0; l < L; ++l) r.input[l] = U16(id, static_cast<unsigned>(l));
  });
  ForIds(cfg.GetMaxDestCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetDestinationsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Monitor %u", id);
    Text(r.nickName, "MON%u", id);
    Text(r.engName, "M%u", id);
    for (size_t l = 0; l < L; ++l) r.output[l] = U16(id, static_cast<unsigned>(l) + 3);
  });
  ForIds(cfg.GetMaxReentryCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetReentriesInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Reentry %u", id);
    Text(r.nickName, "RE%u", id);
    Text(r.engName, "R%u", id);
    // Both ids count down, so reentry 1 gets source 4799 and destination 4699. They stay above
    // zero as long as the reentry id is below 4700.
    r.srcId = static_cast<uint16_t>(4800 - id);
    r.destId = static_cast<uint16_t>(4700 - id);
  });
  ForIds(cfg.GetMaxTielineCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetTielinesInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Tieline %u", id);
    Text(r.nickName, "TL%u", id);
    Text(r.engName, "T%u", id);
    r.destLevel = 1;
    r.outputNumber = U16(id, 0);
    r.srcLevel = 2;
    r.inputNumber = U16(id, 5);
  });
  ForIds(cfg.GetMaxTielineSrcCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetTielineSrcsInfo());
    // The braces assign by member position and set the id as well, which is why Add is called
    // without one. Reordering the struct's members would shift these values; the same holds for
    // the blocks, soft destinations and soft features below.
    r = {static_cast<uint16_t>(id), U16(id, 1), 3, 4, U16(id, 9)};
  });
  ForIds(cfg.GetMaxSyncRefCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSyncRefsInfo());
    r.destId = static_cast<uint16_t>(id);
    for (size_t l = 0; l < L; ++l) r.reference[l] = static_cast<uint16_t>((id + l) % 3);
  });
  ForIds(cfg.GetMaxBlockCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetBlocksInfo());
    r = {static_cast<uint16_t>(id), U16(id, 11), U16(id, 13)};
  });
  ForIds(cfg.GetMaxSalvoGrpCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSvgInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Salvo %u", id);
    Text(r.nickName, "SV%u", id);
    Text(r.engName, "S%u", id);
  });
  ForIds(cfg.GetMaxSalvoEntryCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSalvoEntriesInfo(), static_cast<uint16_t>(id));
    // Groups run from 1 to 256: entry 255 gets group 256 and entry 256 gets group 1.
    r.salvoGroupId = static_cast<uint16_t>(1 + id % 256);
    r.destId = U16(id, 17);
    for (size_t l = 0; l < L; ++l) r.source[l] = U16(id, static_cast<unsigned>(l) * 2);
  });
  ForIds(cfg.GetMaxLevelListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetLevListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Level list %u", id);
    for (size_t l = 0; l < L; ++l) r.flags[l] = (id + l) & 1;
  });
  ForIds(cfg.GetMaxDatakeyListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetDataKeyListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Keys %u", id);
    r.panelType = static_cast<int32_t>(id % 39);
    for (size_t k = 0; k < K; ++k) {
      r.keyType[k] = static_cast<uint32_t>((id + k) % 10);
      r.value1[k] = U16(id, static_cast<unsigned>(k));
      r.value2[k] = static_cast<uint16_t>(k);
    }
  });
  ForIds(cfg.GetMaxSalvoKeyListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSalvoKeyListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Salvo keys %u", id);
    // Without the added 1 used for salvo entries, group ids here run from 0 to 255, so a key may
    // hold 0.
    for (size_t k = 0; k < K; ++k) r.salvoGroupId[k] = static_cast<uint16_t>((id + k) % 256);
    r.panelType = 7;
  });
  ForIds(cfg.GetMaxFeatKeyListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetFeatKeyListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Features %u", id);
    for (size_t k = 0; k < K; ++k) {
      r.value16[k] = static_cast<uint16_t>(k + id);
      // The key index sits in the upper half and the list id in the lower: key 3 of list 5 holds
      // 0x00030005, which shows where a misplaced value came from.
      r.value32[k] = 0x10000u * static_cast<uint32_t>(k) + id;
    }
    r.final32 = 0xCAFEF00Du;
  });
  ForIds(cfg.GetMaxSalvoIncludeListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSalvoIncListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Salvo include %u", id);
    r.value16 = U16(id, 99);
    // List 1 sets flags 2, 5, 8 and so on, and each following id moves the pattern down by one, so
    // neighbouring lists differ while lists 1 and 4 are alike.
    for (size_t g = 0; g < 256; ++g) r.flags[g] = ((g + id) % 3) == 0;
  });
  ForIds(cfg.GetMaxSrcIncludeListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSrcIncListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Source include %u", id);
    for (size_t i = 0; i < 4800; ++i) r.flags[i] = ((i + id) % 5) == 0;
  });
  ForIds(cfg.GetMaxDestIncludeListCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetDestIncListsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "Dest include %u", id);
    // The divisor 7, against 5 for the source lists, gives source and destination lists of the
    // same id different patterns: list 1 starts at flag 6 here and at flag 4 there.
    for (size_t i = 0; i < 4800; ++i) r.flags[i] = ((i + id) % 7) == 0;
  });
  ForIds(cfg.GetMaxSoftSourceCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSoftSourcesInfo(), static_cast<uint16_t>(id));
    r.panelId = U16(id, 1);
    r.key = static_cast<uint16_t>(id % 192);
    for (size_t l = 0; l < L; ++l) r.source[l] = U16(id, static_cast<unsigned>(l) + 40);
  });
  ForIds(cfg.GetMaxSoftDestCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSoftDestsInfo());
    r = {static_cast<uint16_t>(id), U16(id, 2), static_cast<uint16_t>(id % 192), U16(id, 3)};
  });
  ForIds(cfg.GetMaxSoftFeatCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetSoftFeatsInfo());
    r = {static_cast<uint16_t>(id), U16(id, 4), U16(id, 5), 0x01000000u + id};
  });
  ForIds(cfg.GetMaxPanelCount(), step, [&](unsigned id) {
    auto& r = Add(cfg.GetPanelsInfo(), static_cast<uint16_t>(id));
    Text(r.name, "PNL%u", id);
    r.panelType = static_cast<int32_t>(id % 39);
    Text(r.net.address, "10.1.1.%u", id);
    // The panel's 16-bit fields are filled as one run starting at requesterCode, which relies on
    // them lying next to each other in the record. Panel 1 gets 7, 8, 9 and so on, so two swapped
    // neighbours are noticed. Copying through memcpy avoids writing through a wrongly typed
    // pointer.
    auto* words = reinterpret_cast<uint8_t*>(&r) + offsetof(p2_com_panel_data, requesterCode);
    for (size_t w = 0; w < P2_PANEL_WORD_COUNT; ++w) {
      uint16_t v = U16(id, static_cast<unsigned>(w));
      std::memcpy(words + 2 * w, &v, 2);
    }
    // Copied over the run of 32-bit fields that begins at statusMethod. If the count grew past
    // five, the added fields would be zero; a smaller count would not compile.
    int32_t dwords[P2_PANEL_DWORD_COUNT] = {1, 2, 3, 2, 1};
    std::memcpy(&r.statusMethod, dwords, sizeof dwords);
    Text(r.customMsg1, "MSG%u", id);
    Text(r.customMsg2, "ALT%u", id);
    Text(r.description, "Panel at address %u", id);
  });
}

inline std::vector<uint8_t> SaveToBytes(CSCCommonCfg& cfg) {
  std::vector<uint8_t> bytes;
  corvane::Archive ar(bytes);
  cfg.Serialize(ar);
  // Closed explicitly because the archive's destructor runs only after the return value has been
  // set up.
  ar.Close();
  return bytes;
}

inline void LoadFromBytes(CSCCommonCfg& cfg, const std::vector<uint8_t>& bytes) {
  // Serialize serves both directions; the archive built from a pointer and a size makes it read.
  // The model is not cleared here, so pass one that is in the state the test wants to load into.
  corvane::Archive ar(bytes.data(), bytes.size());
  cfg.Serialize(ar);
}

// Every section's enable setter, in the order of the file.
using SectionEnable = void (CSCCommonCfg::*)(int);
// The order matches the one in which FillModel fills the sections. A section without an entry here
// would be left enabled by DisableAllSections.
inline constexpr SectionEnable kAllSections[] = {
    &CSCCommonCfg::EnableSysParam,      &CSCCommonCfg::EnableSnmpParam,     &CSCCommonCfg::EnableLevels,
    &CSCCommonCfg::EnableComponents,    &CSCCommonCfg::EnableCategories,    &CSCCommonCfg::EnableSources,
    &CSCCommonCfg::EnableDestinations,  &CSCCommonCfg::EnableReentries,     &CSCCommonCfg::EnableTielines,
    &CSCCommonCfg::EnableTielineSrcs,   &CSCCommonCfg::EnableSyncrefDefs,   &CSCCommonCfg::EnableBlocks,
    &CSCCommonCfg::EnableSalvoGroups,   &CSCCommonCfg::EnableSalvoEntries,  &CSCCommonCfg::EnableLevLists,
    &CSCCommonCfg::EnableDataKeyLists,  &CSCCommonCfg::EnableSalvoKeyLists, &CSCCommonCfg::EnableFeatKeyLists,
    &CSCCommonCfg::EnableSalvoIncLists, &CSCCommonCfg::EnableSrcIncLists,   &CSCCommonCfg::EnableDestIncLists,
    &CSCCommonCfg::EnableSoftSrcs,      &CSCCommonCfg::EnableSoftDests,     &CSCCommonCfg::EnableSoftFeats,
    &CSCCommonCfg::EnablePanels};

// A record with every byte zero.
template <class T>
T Zeroed() {
  T r;
  // Clears padding as well as members, so T must be a plain record that tolerates a bytewise
  // clear.
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return r;
}

// A text field holding the text, zero-padded (cut at the field's width).
template <size_t N>
void Put(char (&field)[N], std::string_view text) {
  std::memset(field, 0, N);
  // Unlike Text, this copies the characters as given, without formatting. A text of N or more
  // characters leaves the field without a terminator.
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

// Clears every enable flag.
inline void DisableAllSections(CSCCommonCfg& cfg) {
  for (SectionEnable e : kAllSections) (cfg.*e)(0);
}

}  // namespace cfgtest
