// The flat image whose MD5 digest identifies a configuration. Built into one
// zeroed block: each record is copied into its slot as held, then the fields
// the image carries big-endian are rewritten through the byte accessors.
#include <cstring>
#include <new>

#include "corvane/model/MD5Digest.h"
#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"

using platform::PutBE16;
using platform::PutBE32;

namespace {

// Slots the image fills for a section: its live limit, at most the room.
template <size_t N>
size_t LiveSlots(int limit) {
  // Clamping comes before the cast, so a negative limit gives 0 slots instead of a huge unsigned
  // number. With N of 256, a limit of -1 gives 0, 100 gives 100 and 300 gives 256.
  return std::min(static_cast<size_t>(std::clamp(limit, 0, 0xFFFF)), N);
}

// Host-order values (possibly unaligned inside a packed record) to big-endian.
void PutBE16Array(uint8_t* at, const void* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint16_t v;
    // count is in elements, not bytes: element 2 is read from bytes 4 and 5 of the source and
    // written to the same offsets of the slot.
    std::memcpy(&v, static_cast<const uint8_t*>(values) + 2 * i, 2);
    PutBE16(at + 2 * i, v);
  }
}

void PutBE32Array(uint8_t* at, const void* values, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    uint32_t v;
    std::memcpy(&v, static_cast<const uint8_t*>(values) + 4 * i, 4);
    PutBE32(at + 4 * i, v);
  }
}

// Places the records of an array section. Walking backwards lets the first
// record of a repeated id win, as the lookup by id finds it first.
template <class T, size_t N, size_t S, class Fix>
void PlaceArray(uint8_t (&slots)[N][S], const CfgRecordArray<T>& records, int limit, Fix&& fix) {
  // Both the whole-record copy and the offsetof positions used by the fix callbacks depend on the
  // slot having exactly the record's layout.
  static_assert(S == sizeof(T), "slot is the record");
  const size_t live = LiveSlots<N>(limit);
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    const T* r = it->get();
    if (!r) continue;
    const uint16_t id = RecordKey(*r);
    // Ids are one-based. With 64 live slots, id 1 goes to slot 0 and id 64 to slot 63, while 0 and
    // 65 are skipped. A slot that no record claims stays zero.
    if (id == 0 || id > live) continue;
    uint8_t* slot = slots[id - 1];
    // The copy must come before fix, which overwrites selected fields inside the slot. fix reads
    // its values from the record and not from the slot, so each one is converted from host order
    // exactly once.
    std::memcpy(slot, r, S);
    fix(slot, *r);
  }
}

// The map counterpart of PlaceArray. A key occurs once, so the direction of the walk does not
// matter. The slot is chosen by the map key, while the id bytes written by the callbacks come from
// the record.
template <class T, size_t N, size_t S, class Fix>
void PlaceMap(uint8_t (&slots)[N][S], const CfgRecordMap<T>& records, int limit, Fix&& fix) {
  static_assert(S == sizeof(T), "slot is the record");
  const size_t live = LiveSlots<N>(limit);
  for (const auto& [id, r] : records) {
    if (!r || id == 0 || id > live) continue;
    uint8_t* slot = slots[id - 1];
    std::memcpy(slot, r.get(), S);
    fix(slot, *r);
  }
}

// Lays the fields out by hand at fixed offsets, without gaps, from 0 up to byte 262. Moving or
// widening one field shifts those after it and so changes the digest of a configuration whose data
// is the same.
void PackSystemParams(uint8_t* out, const p2_com_system_parms_data& p) {
  std::memcpy(out + 0, p.name, 32);
  PutBE16(out + 32, p.chopRate);
  PutBE16(out + 34, p.krlDelay);
  out[36] = p.syncRef1Valid;
  out[37] = p.syncRef2Valid;
  std::memcpy(out + 38, p.syncRef1Name, 8);
  std::memcpy(out + 46, p.syncRef2Name, 8);
  for (int i = 0; i < 4; ++i) {
    const p2_com_serial_port_info& s = p.serialPorts[i];
    // Each port takes 36 bytes: three 32-bit values, the filter, two 16-bit values and four more
    // 32-bit values. Port 3 starts at 54 + 108 = 162 and ends at 197, just before the address at
    // 198.
    uint8_t* q = out + 54 + 36 * i;
    PutBE32(q + 0, static_cast<uint32_t>(s.protocol));
    PutBE32(q + 4, static_cast<uint32_t>(s.checksum));
    PutBE32(q + 8, static_cast<uint32_t>(s.terminator));
    PutBE32(q + 12, s.filter);
    PutBE16(q + 16, s.requestorCode);
    PutBE16(q + 18, s.lockPriority);
    PutBE32(q + 20, static_cast<uint32_t>(s.portType));
    PutBE32(q + 24, static_cast<uint32_t>(s.baudRate));
    PutBE32(q + 28, static_cast<uint32_t>(s.stopBits));
    PutBE32(q + 32, static_cast<uint32_t>(s.flowControl));
  }
  // The three address fields are copied at their full width of 17 bytes, so bytes after a
  // terminator also reach the digest.
  std::memcpy(out + 198, p.ctrlAddress, 17);
  std::memcpy(out + 215, p.subnetMask, 17);
  std::memcpy(out + 232, p.defaultGateway, 17);
  PutBE32(out + 249, p.netFlags);
  PutBE16(out + 253, p.telnetPort);
  PutBE32(out + 255, p.netFilters);
  PutBE32(out + 259, p.behavior);
}

// Fills 57 bytes: three texts of 17, then 4 and 2 bytes for the numbers. PackSnmp relies on this
// size, placing its second block at 232 + 57 = 289.
void PackNetwork(uint8_t* out, const p2_network_info& n) {
  std::memcpy(out + 0, n.address, 17);
  std::memcpy(out + 17, n.netmask, 17);
  std::memcpy(out + 34, n.gateway, 17);
  PutBE32(out + 51, n.value32);
  PutBE16(out + 55, n.value16);
}

void PackSnmp(uint8_t* out, const p2_com_snmp_data& s) {
  PutBE32(out + 0, s.value0);
  PutBE32(out + 4, s.value1);
  // The texts start at 8 and have to end by 232, because the first network block is written there
  // afterwards.
  std::memcpy(out + 8, s.texts, sizeof s.texts);
  PackNetwork(out + 232, s.net[0]);
  PackNetwork(out + 289, s.net[1]);
}

}  // namespace

// The caller owns the returned image and gets null when the block can't be allocated. The
// configuration itself is only read.
std::unique_ptr<p2_com_configuration_1_0> CSCCommonCfg::GetCfg() const {
  // One zeroed block for the whole image.
  std::unique_ptr<p2_com_configuration_1_0> image(new (std::nothrow) p2_com_configuration_1_0());
  if (!image) return nullptr;
  p2_com_configuration_1_0& c = *image;
  // Per-level arrays are converted only for their first L entries. Entries beyond that keep the
  // bytes they received from the record copy, in host order.
  const size_t L = LevelWidth();

  PackSystemParams(c.sysParams, db_.sysParams);
  PackSnmp(c.snmp, db_.snmp);

  // Only these three fields are converted. The others, levelNumber among them, stay as copied, and
  // converting one more would change the digest.
  PlaceMap(c.levels, db_.levels, maxLevelCount_, [](uint8_t* s, const p2_com_level_data& r) {
    PutBE16(s + offsetof(p2_com_level_data, id), r.id);
    PutBE16(s + offsetof(p2_com_level_data, numInputs), r.numInputs);
    PutBE16(s + offsetof(p2_com_level_data, numOutputs), r.numOutputs);
  });
  PlaceMap(c.components, db_.components, maxCompCount_, [](uint8_t* s, const p2_com_component_data& r) {
    PutBE16(s + offsetof(p2_com_component_data, id), r.id);
    PutBE32(s + offsetof(p2_com_component_data, compType), static_cast<uint32_t>(r.compType));
    PutBE16(s + offsetof(p2_com_component_data, levelId), r.levelId);
    PutBE16(s + offsetof(p2_com_component_data, inputOffset), r.inputOffset);
    PutBE16(s + offsetof(p2_com_component_data, outputOffset), r.outputOffset);
    PutBE16(s + offsetof(p2_com_component_data, strobe), r.strobe);
  });
  // Writing the id at the start of the slot relies on id being the record's first member, as in
  // the sections below that do the same.
  PlaceArray(c.categories, db_.categories, maxCatCount_,
             [](uint8_t* s, const p2_category_data& r) { PutBE16(s, r.id); });
  PlaceArray(c.sources, db_.sources, maxSrcCount_, [L](uint8_t* s, const p2_com_source_data& r) {
    PutBE16(s, r.id);
    PutBE16Array(s + offsetof(p2_com_source_data, input), r.input, L);
  });
  PlaceArray(c.destinations, db_.destinations, maxDestCount_, [L](uint8_t* s, const p2_com_destination_data& r) {
    PutBE16(s, r.id);
    PutBE16Array(s + offsetof(p2_com_destination_data, output), r.output, L);
  });
  PlaceArray(c.reentries, db_.reentries, maxReentryCount_, [](uint8_t* s, const p2_com_reentry_data& r) {
    PutBE16(s, r.id);
    PutBE16(s + offsetof(p2_com_reentry_data, srcId), r.srcId);
    PutBE16(s + offsetof(p2_com_reentry_data, destId), r.destId);
  });
  PlaceArray(c.tielines, db_.tielines, maxTielineCount_, [](uint8_t* s, const p2_tieline_data& r) {
    PutBE16(s, r.id);
    // Treats four neighbouring 16-bit fields, starting at destLevel, as one array. They have to
    // stay adjacent and in this order. The sections below that pass the address of id with a count
    // depend on the same thing.
    PutBE16Array(s + offsetof(p2_tieline_data, destLevel), &r.destLevel, 4);
  });
  PlaceArray(c.tielineSources, db_.tielineSources, maxTielineSrcCount_,
             [](uint8_t* s, const p2_tieline_source_data& r) { PutBE16Array(s, &r.id, 5); });
  PlaceArray(c.syncRefs, db_.syncRefs, maxSyncRefCount_, [L](uint8_t* s, const p2_com_sync_reference_def_data& r) {
    // The leading two bytes of this record come from destId, where the other array sections have
    // id.
    PutBE16(s, r.destId);
    PutBE16Array(s + offsetof(p2_com_sync_reference_def_data, reference), r.reference, L);
  });
  PlaceArray(c.blocks, db_.blocks, maxBlockCount_,
             [](uint8_t* s, const p2_blocking_data& r) { PutBE16Array(s, &r.id, 3); });
  PlaceArray(c.salvoGroups, db_.salvoGroups, maxSalvoGrpCount_,
             [](uint8_t* s, const p2_salvo_group_data& r) { PutBE16(s, r.id); });
  PlaceArray(c.salvoEntries, db_.salvoEntries, maxSalvoEntryCount_, [L](uint8_t* s, const p2_com_salvo_entry_data& r) {
    PutBE16Array(s, &r.id, 3);
    PutBE16Array(s + offsetof(p2_com_salvo_entry_data, source), r.source, L);
  });
  PlaceArray(c.levelLists, db_.levelLists, maxLevelListCount_,
             [](uint8_t* s, const p2_com_level_list_data& r) { PutBE16(s, r.id); });

  // Data-key lists take their packed form: the file form for 192 keys.
  {
    const size_t K = KeyWidth(P2_MAX_PANEL_KEYS);
    // The slot count is written out here because PlaceArray, which deduces it, can't be used for a
    // slot that differs from the record. It has to agree with the size of dataKeyLists.
    const size_t live = LiveSlots<256>(maxDatakeyListCount_);
    for (auto it = db_.dataKeyLists.rbegin(); it != db_.dataKeyLists.rend(); ++it) {
      const p2_com_data_key_list_data* r = it->get();
      if (!r || r->id == 0 || r->id > live) continue;
      uint8_t* s = c.dataKeyLists[r->id - 1];
      // Key entries from K onwards are not written below, so they remain zero. In the sections
      // made by record copy, such entries keep the record's own bytes.
      std::memset(s, 0, P2_CFG_DATAKEY_SLOT);
      PutBE16(s + 0, r->id);
      std::memcpy(s + 2, r->name, sizeof r->name);
      PutBE32(s + 34, static_cast<uint32_t>(r->panelType));
      // The three key arrays are placed by the maximum key count and not by K, so their positions
      // do not depend on the panel width. With 192 keys they start at 38, 806 and 1190, and the
      // last one ends at byte 1573.
      PutBE32Array(s + 38, r->keyType, K);
      PutBE16Array(s + 38 + 4 * P2_MAX_PANEL_KEYS, r->value1, K);
      PutBE16Array(s + 38 + 6 * P2_MAX_PANEL_KEYS, r->value2, K);
    }
  }

  const size_t K = KeyWidth(P2_MAX_PANEL_KEYS);
  PlaceArray(c.salvoKeyLists, db_.salvoKeyLists, maxSalvoKeyListCount_,
             [K](uint8_t* s, const p2_salvo_key_list_data& r) {
               PutBE16(s, r.id);
               PutBE16Array(s + offsetof(p2_salvo_key_list_data, salvoGroupId), r.salvoGroupId, K);
               PutBE32(s + offsetof(p2_salvo_key_list_data, panelType), static_cast<uint32_t>(r.panelType));
             });
  PlaceArray(c.featureKeyLists, db_.featureKeyLists, maxFeatKeyListCount_,
             [K](uint8_t* s, const p2_feature_key_list_data& r) {
               PutBE16(s, r.id);
               PutBE16Array(s + offsetof(p2_feature_key_list_data, value16), r.value16, K);
               PutBE32Array(s + offsetof(p2_feature_key_list_data, value32), r.value32, K);
               PutBE32(s + offsetof(p2_feature_key_list_data, final32), r.final32);
             });
  PlaceArray(c.salvoIncLists, db_.salvoIncLists, maxSalvoIncludeListCount_,
             [](uint8_t* s, const p2_salvo_inc_list_data& r) {
               PutBE16(s, r.id);
               PutBE16(s + offsetof(p2_salvo_inc_list_data, value16), r.value16);
             });
  PlaceArray(c.srcIncLists, db_.srcIncLists, maxSrcIncludeListCount_,
             [](uint8_t* s, const p2_com_source_inc_list_data& r) { PutBE16(s, r.id); });
  PlaceArray(c.destIncLists, db_.destIncLists, maxDestIncludeListCount_,
             [](uint8_t* s, const p2_com_dest_inc_list_data& r) { PutBE16(s, r.id); });
  PlaceArray(c.softSources, db_.softSources, maxSoftSourceCount_, [L](uint8_t* s, const p2_com_softsource_data& r) {
    PutBE16Array(s, &r.id, 3);
    PutBE16Array(s + offsetof(p2_com_softsource_data, source), r.source, L);
  });
  PlaceArray(c.softDests, db_.softDests, maxSoftDestCount_,
             [](uint8_t* s, const p2_softdest_data& r) { PutBE16Array(s, &r.id, 4); });
  PlaceArray(c.softFeatures, db_.softFeatures, maxSoftFeatCount_, [](uint8_t* s, const p2_softfeature_data& r) {
    PutBE16Array(s, &r.id, 3);
    PutBE32(s + offsetof(p2_softfeature_data, value6), r.value6);
  });
  PlaceArray(c.panels, db_.panels, maxPanelCount_, [](uint8_t* s, const p2_com_panel_data& r) {
    PutBE16(s, r.id);
    PutBE32(s + offsetof(p2_com_panel_data, panelType), static_cast<uint32_t>(r.panelType));
    // Two runs of neighbouring fields are converted as arrays, 16-bit ones from requesterCode and
    // 32-bit ones from statusMethod. A field added to either run needs its count raised too, or it
    // stays in host order.
    PutBE16Array(s + offsetof(p2_com_panel_data, requesterCode), &r.requesterCode, P2_PANEL_WORD_COUNT);
    PutBE32Array(s + offsetof(p2_com_panel_data, statusMethod), &r.statusMethod, P2_PANEL_DWORD_COUNT);
  });
  return image;
}

// Returns 1 for a match. 0 stands for a mismatch, a null signature or a digest that could not be
// obtained, so callers can't tell these apart. The image is built only if KeptDigest calls the
// lambda.
int CSCCommonCfg::IsSignatureMatch(const p2_present_signature_data* signature) {
  uint8_t digest[16];
  if (!signature || !KeptDigest([&](uint8_t* d) { return ImageDigest(GetCfg(), d); }, digest)) return 0;
  return SameDigest(digest, signature->digest) ? 1 : 0;
}

// Returns 0 when the digests are equal and -1 when they differ or either one can't be made, which
// is the reverse of IsSignatureMatch. The -1 gives no ordering. Both images are built anew on each
// call, without KeptDigest.
int CSCCommonCfg::Compare(CSCCommonCfg& other) {
  // One image at a time: each is freed before the next is built.
  uint8_t mine[16];
  uint8_t theirs[16];
  if (!ImageDigest(GetCfg(), mine)) return -1;
  if (!ImageDigest(other.GetCfg(), theirs)) return -1;
  return SameDigest(mine, theirs) ? 0 : -1;
}
