// The configuration file: the stream a model saves and loads, which is also
// what a bulk transfer carries. No header, no markers, no counts: every
// enabled section is exactly its limit of fixed-size records.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include "corvane/model/SCCommonCfg.h"

using corvane::Archive;

// --- whole stream ----------------------------------------------------------------

std::vector<uint8_t> CSCCommonCfg::StoreImage(size_t expectedSize) {
  // Storing through Serialize marks the model as unmodified. An image built in memory is not a
  // saved file, so the flag is noted here and put back on both ways out.
  const int modified = IsModified();
  std::vector<uint8_t> image;
  image.reserve(expectedSize);
  try {
    Archive ar(image, Archive::kDefaultBufferSize);
    Serialize(ar);
    ar.Close();
  } catch (...) {
    if (IsModified() != modified) SetModified(modified);
    throw;
  }
  if (IsModified() != modified) SetModified(modified);
  return image;
}

// One routine runs both ways, the archive's direction deciding which. It returns 0 either way; a
// failure comes out as an exception.
int CSCCommonCfg::Serialize(Archive& ar) {
  if (ar.IsStoring()) {
    SerializeSections(ar);
    // Reached only when the sections were written without throwing, so a failed save leaves the
    // modified flag as it was.
    SetModified(0);
    return 0;
  }
  LoadAtomically([&] { SerializeSections(ar); });
  initialized_ = 1;
  return 0;
}

// A plain Serialize loads over a copy of the current records, so a section that is switched off
// keeps its content; here it ends up empty. The archive must be a loading one.
int CSCCommonCfg::LoadReplacing(Archive& ar) {
  int result = 0;
  // Serialize nests a second LoadAtomically. On failure the inner one restores the cleared
  // database and rethrows, and the outer one then brings back the records from before the call.
  LoadAtomically([&] {
    db_.Clear();
    result = Serialize(ar);
  });
  return result;
}

// The body works on a clone while the originals wait aside. On failure the originals move back; on
// success the clone stays, so a record pointer taken before the load must be fetched again. Only
// db_ is rolled back, not other members that body changes.
void CSCCommonCfg::LoadAtomically(const std::function<void()>& body) {
  // Not restored on failure: the notes of a failed load stay readable until the next load starts.
  loadDrops_ = {};
  Database original = std::move(db_);
  try {
    // Inside the try because db_ has already been moved from: if cloning throws, the model must
    // still come back.
    db_ = original.Clone();
    body();
  } catch (...) {
    db_ = std::move(original);
    throw;
  }
}

void CSCCommonCfg::NoteLoadDrop(const char* section, uint16_t id, const std::string& why) {
  LogLine("Configuration load: %s record with id %u dropped: %s", section, unsigned{id}, why.c_str());
  // count takes in every drop, while first keeps the text of the earliest: after three drops count
  // is 3 and first still describes the first. Shortfalls share the same counter.
  if (loadDrops_.count++ == 0)
    loadDrops_.first = std::string(section) + " record with id " + std::to_string(id) + " (" + why + ")";
}

void CSCCommonCfg::NoteLoadShortfall(const std::string& what) {
  LogLine("Configuration load: %s", what.c_str());
  if (loadDrops_.count++ == 0) loadDrops_.first = what;
}

// The order of these calls is the format. Both sides need the same switches and limits: with one
// section more or less, all that follows is read from the wrong place.
void CSCCommonCfg::SerializeSections(Archive& ar) {
  SerializeVersion(ar);
  if (enableSysParam_) SerializeSysParms(ar);
  if (enableSnmpParam_) SerializeSNMPData(ar);
  if (enableLevels_) SerializeLevels(ar);
  if (enableComponents_) SerializeComponents(ar);
  if (enableCategories_) SerializeCategories(ar);
  if (enableSources_) SerializeSources(ar);
  if (enableDestinations_) SerializeDestinations(ar);
  if (enableReentries_) SerializeReentries(ar);
  if (enableTielines_) SerializeTielines(ar);
  if (enableTielineSrcs_) SerializeTielineSources(ar);
  if (enableSyncrefDefs_) SerializeSyncRefDefs(ar);
  if (enableBlocks_) SerializeBlockingData(ar);
  if (enableSalvoGroups_) SerializeSalvoGroups(ar);
  if (enableSalvoEntries_) SerializeSalvoEntries(ar);
  if (enableLevLists_) SerializeLevelLists(ar);
  if (enableDataKeyLists_) SerializeDataKeyLists(ar);
  if (enableSalvoKeyLists_) SerializeSalvoKeyLists(ar);
  if (enableFeatKeyLists_) SerializeFeatureKeyLists(ar);
  if (enableSalvoIncLists_) SerializeSalvoIncLists(ar);
  if (enableSrcIncLists_) SerializeSourceIncLists(ar);
  if (enableDestIncLists_) SerializeDestIncLists(ar);
  if (enableSoftSrcs_) SerializeSoftSources(ar);
  if (enableSoftDests_) SerializeSoftDests(ar);
  if (enableSoftFeats_) SerializeSoftFeatures(ar);
  if (enablePanels_) SerializePanels(ar);
}

// On loading, the stored version is neither compared nor kept, and fileVersion_ holds its value.
// Its four bytes still have to be passed, or the next section would start four bytes early.
void CSCCommonCfg::SerializeVersion(Archive& ar) {
  if (!ContainsVersionInConfiguration()) return;
  if (ar.IsStoring())
    ar.WriteU32(fileVersion_);
  else
    ar.Skip(4);
}

// --- texts -----------------------------------------------------------------------

// Keeps the text up to the first zero byte, round-tripped through the code
// page, and clears everything after it.
void CSCCommonCfg::TranslateString(char* field, int width) {
  if (!field || width <= 0) return;
  Archive::LoadText(field, field, static_cast<size_t>(width));
}

void CSCCommonCfg::SerializeNetInfo(Archive& ar, p2_network_info* info) {
  ar.XferBytes(info->address, sizeof info->address);
  ar.XferBytes(info->netmask, sizeof info->netmask);
  ar.XferBytes(info->gateway, sizeof info->gateway);
  ar.Xfer32(&info->value32);
  ar.Xfer16(&info->value16);
}

// --- system parameters and SNMP -------------------------------------------------------

void CSCCommonCfg::SerializeSerialPort(Archive& ar, p2_com_serial_port_info* port) {
  // Order and widths are the layout: four 32-bit numbers, two 16-bit ones and four 32-bit ones, so
  // 16 + 4 + 16 = 36 bytes a port.
  ar.Xfer32(&port->protocol);
  ar.Xfer32(&port->checksum);
  ar.Xfer32(&port->terminator);
  ar.Xfer32(&port->filter);
  ar.Xfer16(&port->requestorCode);
  ar.Xfer16(&port->lockPriority);
  ar.Xfer32(&port->portType);
  ar.Xfer32(&port->baudRate);
  ar.Xfer32(&port->stopBits);
  ar.Xfer32(&port->flowControl);
}

void CSCCommonCfg::SerializeSysParms(Archive& ar) {
  p2_com_system_parms_data& p = db_.sysParams;
  XferText(ar, p.name, sizeof p.name);
  ar.Xfer16(&p.chopRate);
  // The same switch is tested twice because the sync reference fields lie between the delay and
  // the ports in the stream; merging the two blocks would change the layout.
  if (enableKrlSysParam_) {
    XferKrlDelay(ar, &p.krlDelay);
  }
  if (enableSyncSysParam_) SerializeSyncRefParms(ar);
  if (enableKrlSysParam_) {
    for (int i = 0; i < 4; ++i) SerializeSerialPort(ar, &p.serialPorts[i]);
  }
  if (enableNetSysParam_) SerializeNetParms(ar);
  ar.Xfer32(&p.behavior);
}

void CSCCommonCfg::XferKrlDelay(Archive& ar, uint16_t* delay) {
  ar.Xfer16(delay);
  // The minimum is applied on loading only; storing writes the delay as it is held.
  if (ar.IsLoading() && *delay < kMinKrlDelay) *delay = kMinKrlDelay;
}

void CSCCommonCfg::SerializeSyncRefParms(Archive& ar) {
  p2_com_system_parms_data& p = db_.sysParams;
  ar.Xfer8(&p.syncRef1Valid);
  ar.Xfer8(&p.syncRef2Valid);
  XferText(ar, p.syncRef1Name, sizeof p.syncRef1Name);
  XferText(ar, p.syncRef2Name, sizeof p.syncRef2Name);
}

void CSCCommonCfg::SerializeNetParms(Archive& ar) {
  p2_com_system_parms_data& p = db_.sysParams;
  ar.XferBytes(p.ctrlAddress, sizeof p.ctrlAddress);
  ar.XferBytes(p.subnetMask, sizeof p.subnetMask);
  ar.XferBytes(p.defaultGateway, sizeof p.defaultGateway);
  ar.Xfer32(&p.netFlags);
  ar.Xfer16(&p.telnetPort);
  ar.Xfer32(&p.netFilters);
}

void CSCCommonCfg::SerializeSNMPTexts(Archive& ar) {
  p2_com_snmp_data& s = db_.snmp;
  ar.Xfer32(&s.value0);
  ar.Xfer32(&s.value1);
  for (int i = 0; i < 7; ++i) {
    // The sixth and seventh texts are taken as they stand.
    if (i < 5)
      XferText(ar, s.texts[i], sizeof s.texts[i]);
    else
      ar.XferBytes(s.texts[i], sizeof s.texts[i]);
  }
}

void CSCCommonCfg::SerializeSNMPData(Archive& ar) {
  SerializeSNMPTexts(ar);
  p2_com_snmp_data& s = db_.snmp;
  ar.XferBytes(s.address1, sizeof s.address1);
  ar.XferBytes(s.address2, sizeof s.address2);
  // The addresses inside net are not in the stream. They are filled from the two just read, so
  // both copies agree after a load; each net address needs room for the bytes copied.
  if (ar.IsLoading()) {
    std::memcpy(s.net[0].address, s.address1, sizeof s.address1);
    std::memcpy(s.net[1].address, s.address2, sizeof s.address2);
  }
}

// --- record sections -------------------------------------------------------------------

void CSCCommonCfg::LevelBaseForm(Archive& a, p2_com_level_data& r) {
  // A form lists the fields once for both directions, so storing and loading keep the same layout.
  // Moving a line or changing its width makes files already saved unreadable.
  a.Xfer16(&r.id);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  a.Xfer16(&r.numInputs);
  a.Xfer16(&r.numOutputs);
  a.Xfer8(&r.chopMode);
  a.Xfer8(&r.portLevel);
  a.Xfer8(&r.extra50);
  XferText(a, r.description, sizeof r.description);
}

void CSCCommonCfg::SourceBaseForm(Archive& a, p2_com_source_data& r, size_t levels) {
  a.Xfer16(&r.id);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  XferText(a, r.engName, sizeof r.engName);
  // levels is the number of words in the stream and must not exceed the room in input; entries
  // beyond it are not carried.
  a.Xfer16Array(r.input, levels);
}

void CSCCommonCfg::DestinationBaseForm(Archive& a, p2_com_destination_data& r, size_t levels) {
  a.Xfer16(&r.id);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  XferText(a, r.engName, sizeof r.engName);
  a.Xfer16Array(r.output, levels);
}

void CSCCommonCfg::ReentryBaseForm(Archive& a, p2_com_reentry_data& r) {
  a.Xfer16(&r.id);
  XferText(a, r.name, sizeof r.name);
  XferText(a, r.nickName, sizeof r.nickName);
  XferText(a, r.engName, sizeof r.engName);
  a.Xfer16(&r.srcId);
  a.Xfer16(&r.destId);
}

void CSCCommonCfg::PanelTailForm(Archive& a, p2_com_panel_data& r) {
  // The runs of words span several members: addressed from the record, so
  // the optimiser does not take them for one two-byte member.
  auto* record = reinterpret_cast<uint8_t*>(&r);
  // Both runs rely on their members lying side by side without padding, from requesterCode and
  // from statusMethod on. The fixed offsets in SCCommonCfgAssemble.cpp read the same members, so a
  // change to the struct touches both.
  a.Xfer16Array(record + offsetof(p2_com_panel_data, requesterCode), P2_PANEL_WORD_COUNT);
  a.Xfer32Array(record + offsetof(p2_com_panel_data, statusMethod), P2_PANEL_DWORD_COUNT);
  XferText(a, r.customMsg1, sizeof r.customMsg1);
  XferText(a, r.customMsg2, sizeof r.customMsg2);
  XferText(a, r.description, sizeof r.description);
}

void CSCCommonCfg::SerializeLevels(Archive& ar) { SerializeRecordMap(ar, db_.levels, maxLevelCount_, LevelBaseForm); }

void CSCCommonCfg::SerializeComponents(Archive& ar) {
  SerializeRecordMap(ar, db_.components, maxCompCount_, [](Archive& a, p2_com_component_data& r) {
    a.Xfer16(&r.id);
    a.Xfer32(&r.compType);
    // Of net only the address is stored; netmask and gateway are not part of a component's record.
    a.XferBytes(r.net.address, sizeof r.net.address);
    XferText(a, r.name, sizeof r.name);
    XferText(a, r.nickName, sizeof r.nickName);
    a.Xfer16(&r.levelId);
    a.Xfer16(&r.inputOffset);
    a.Xfer16(&r.outputOffset);
    a.Xfer16(&r.strobe);
    XferText(a, r.description, sizeof r.description);
  });
}

void CSCCommonCfg::SerializeCategories(Archive& ar) {
  SerializeRecordArray(ar, db_.categories, maxCatCount_, [](Archive& a, p2_category_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
  });
}

void CSCCommonCfg::SerializeSources(Archive& ar) { SerializeSourcesAs(ar, SourceBaseForm); }

void CSCCommonCfg::SerializeDestinations(Archive& ar) { SerializeDestinationsAs(ar, DestinationBaseForm); }

void CSCCommonCfg::SerializeReentries(Archive& ar) {
  SerializeRecordArray(ar, db_.reentries, maxReentryCount_, ReentryBaseForm);
}

void CSCCommonCfg::SerializeTielines(Archive& ar) {
  SerializeRecordArray(ar, db_.tielines, maxTielineCount_, [](Archive& a, p2_tieline_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    XferText(a, r.nickName, sizeof r.nickName);
    XferText(a, r.engName, sizeof r.engName);
    a.Xfer16(&r.destLevel);
    a.Xfer16(&r.outputNumber);
    a.Xfer16(&r.srcLevel);
    a.Xfer16(&r.inputNumber);
  });
}

void CSCCommonCfg::SerializeTielineSources(Archive& ar) {
  // Taken as five consecutive 16-bit words from the record's start, 10 bytes, so the struct must
  // begin with exactly these and no padding.
  SerializeRecordArray(ar, db_.tielineSources, maxTielineSrcCount_,
                       [](Archive& a, p2_tieline_source_data& r) { a.Xfer16Array(&r, 5); });
}

void CSCCommonCfg::SerializeSyncRefDefs(Archive& ar) {
  // The level width sets the size of the record: at 16 levels it is 2 + 32 = 34 bytes. It is read
  // once and captured, so the records of the section share one width.
  const size_t levels = LevelWidth();
  SerializeRecordArray(ar, db_.syncRefs, maxSyncRefCount_, [levels](Archive& a, p2_com_sync_reference_def_data& r) {
    a.Xfer16(&r.destId);
    a.Xfer16Array(r.reference, levels);
  });
}

void CSCCommonCfg::SerializeBlockingData(Archive& ar) {
  SerializeRecordArray(ar, db_.blocks, maxBlockCount_, [](Archive& a, p2_blocking_data& r) { a.Xfer16Array(&r, 3); });
}

void CSCCommonCfg::SerializeSalvoGroups(Archive& ar) {
  SerializeRecordArray(ar, db_.salvoGroups, maxSalvoGrpCount_, [](Archive& a, p2_salvo_group_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    XferText(a, r.nickName, sizeof r.nickName);
    XferText(a, r.engName, sizeof r.engName);
  });
}

void CSCCommonCfg::SerializeSalvoEntries(Archive& ar) {
  const size_t levels = LevelWidth();
  SerializeRecordArray(ar, db_.salvoEntries, maxSalvoEntryCount_, [levels](Archive& a, p2_com_salvo_entry_data& r) {
    a.Xfer16(&r.id);
    a.Xfer16(&r.salvoGroupId);
    a.Xfer16(&r.destId);
    a.Xfer16Array(r.source, levels);
  });
}

void CSCCommonCfg::SerializeLevelLists(Archive& ar) {
  const size_t levels = LevelWidth();
  SerializeRecordArray(ar, db_.levelLists, maxLevelListCount_, [levels](Archive& a, p2_com_level_list_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    // One byte per level here, not a word. Byte 0 belongs to level id 1, as
    // Config_Clear_LevelList_ByLevID indexes it.
    a.XferBytes(r.flags, levels);
  });
}

void CSCCommonCfg::SerializeDataKeyLists(Archive& ar) {
  // Key k is spread over three parallel arrays, and the stream holds the types, then the first
  // values, then the second ones: 10 keys take 40 + 20 + 20 bytes.
  const size_t keys = KeyWidth(P2_MAX_DATA_KEYS);
  SerializeRecordArray(ar, db_.dataKeyLists, maxDatakeyListCount_, [keys](Archive& a, p2_com_data_key_list_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    a.Xfer32Array(r.keyType, keys);
    a.Xfer16Array(r.value1, keys);
    a.Xfer16Array(r.value2, keys);
  });
}

void CSCCommonCfg::SerializeSalvoKeyLists(Archive& ar) {
  const size_t keys = KeyWidth(P2_MAX_PANEL_KEYS);
  SerializeRecordArray(ar, db_.salvoKeyLists, maxSalvoKeyListCount_, [keys](Archive& a, p2_salvo_key_list_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer16Array(r.salvoGroupId, keys);
    // Here the panel type follows the keys, while a data-key list has it before them.
    a.Xfer32(&r.panelType);
  });
}

void CSCCommonCfg::SerializeFeatureKeyLists(Archive& ar) {
  const size_t keys = KeyWidth(P2_MAX_PANEL_KEYS);
  SerializeRecordArray(ar, db_.featureKeyLists, maxFeatKeyListCount_, [keys](Archive& a, p2_feature_key_list_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer16Array(r.value16, keys);
    a.Xfer32Array(r.value32, keys);
    a.Xfer32(&r.final32);
  });
}

void CSCCommonCfg::SerializeSalvoIncLists(Archive& ar) {
  // The limit on salvo groups sets the number of flag bytes, so changing it alters this section as
  // well as that of the groups. The cap keeps a limit above P2_MAX_SALVO_GROUPS from running past
  // flags.
  const size_t groups = std::min(SlotCount(maxSalvoGrpCount_), P2_MAX_SALVO_GROUPS);
  SerializeRecordArray(ar, db_.salvoIncLists, maxSalvoIncludeListCount_,
                       [groups](Archive& a, p2_salvo_inc_list_data& r) {
                         a.Xfer16(&r.id);
                         XferText(a, r.name, sizeof r.name);
                         a.Xfer16(&r.value16);
                         a.XferBytes(r.flags, groups);
                       });
}

void CSCCommonCfg::SerializeSourceIncLists(Archive& ar) {
  // Source id n has byte n - 1, the indexing ClearIncludeFlag uses: source 5 is flags[4]. With 100
  // slots, ids above 100 have no byte in the stream.
  const size_t sources = std::min(SlotCount(maxSrcCount_), P2_MAX_SOURCES);
  SerializeRecordArray(ar, db_.srcIncLists, maxSrcIncludeListCount_,
                       [sources](Archive& a, p2_com_source_inc_list_data& r) {
                         a.Xfer16(&r.id);
                         XferText(a, r.name, sizeof r.name);
                         a.XferBytes(r.flags, sources);
                       });
}

void CSCCommonCfg::SerializeDestIncLists(Archive& ar) {
  const size_t dests = std::min(SlotCount(maxDestCount_), P2_MAX_DESTINATIONS);
  SerializeRecordArray(ar, db_.destIncLists, maxDestIncludeListCount_,
                       [dests](Archive& a, p2_com_dest_inc_list_data& r) {
                         a.Xfer16(&r.id);
                         XferText(a, r.name, sizeof r.name);
                         a.XferBytes(r.flags, dests);
                       });
}

void CSCCommonCfg::SerializeSoftSources(Archive& ar) {
  const size_t levels = LevelWidth();
  SerializeRecordArray(ar, db_.softSources, maxSoftSourceCount_, [levels](Archive& a, p2_com_softsource_data& r) {
    a.Xfer16(&r.id);
    a.Xfer16(&r.panelId);
    a.Xfer16(&r.key);
    a.Xfer16Array(r.source, levels);
  });
}

void CSCCommonCfg::SerializeSoftDests(Archive& ar) {
  SerializeRecordArray(ar, db_.softDests, maxSoftDestCount_,
                       [](Archive& a, p2_softdest_data& r) { a.Xfer16Array(&r, 4); });
}

void CSCCommonCfg::SerializeSoftFeatures(Archive& ar) {
  SerializeRecordArray(ar, db_.softFeatures, maxSoftFeatCount_, [](Archive& a, p2_softfeature_data& r) {
    // The first three words go as one run; value6 is 32 bits wide and needs its own call.
    a.Xfer16Array(&r, 3);
    a.Xfer32(&r.value6);
  });
}

// Panel ids are addresses and may exceed the panel limit; this section holds
// only the addresses up to the limit (every variant files panels its own way).
void CSCCommonCfg::SerializePanels(Archive& ar) {
  // The fields follow the same order as the payload of AssemblePanelPayload, but the address takes
  // the record's own size here, not networkWidth.
  SerializeRecordArray(ar, db_.panels, maxPanelCount_, [](Archive& a, p2_com_panel_data& r) {
    a.Xfer16(&r.id);
    XferText(a, r.name, sizeof r.name);
    a.Xfer32(&r.panelType);
    a.XferBytes(r.net.address, sizeof r.net.address);
    PanelTailForm(a, r);
  });
}

// --- debug copies of transfers -------------------------------------------------------

std::string CSCCommonCfg::DebugCopyName(const std::string& name, const std::string& folder, int received, int number) {
  // The name comes from the device: it must not reach outside the folder.
  std::string safe = name;
  // The cast matters where char is signed: a byte such as 0xE4 would be negative, count as below
  // 0x20 and be replaced.
  for (char& c : safe)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) c = '_';
  char tail[32];
  std::snprintf(tail, sizeof tail, "_%d.cfg", number);
  // The name a/b, received, as number 3 gives Config_Rcvd_a_b_3.cfg. No separator is added after
  // folder, so it must bring its own.
  return folder + "Config_" + (received ? "Rcvd" : "Sent") + "_" + safe + tail;
}

bool CSCCommonCfg::SavetoFile(const uint8_t* /*data*/, int /*count*/, const std::string& name,
                              const std::string& folder, int received) {
  // The first missing number, else the copy written longest ago.
  std::filesystem::path chosen;
  std::filesystem::file_time_type earliest = std::filesystem::file_time_type::max();
  // Ten numbers serve each name and direction. With 1 to 4 and 6 present, 5 is taken and replaces
  // the candidate chosen so far, whatever the age of the others.
  for (int n = 1; n <= 10; ++n) {
    std::filesystem::path candidate(DebugCopyName(name, folder, received, n));
    std::error_code ec;
    // An error in this check also returns false, so such a number counts as missing and opening
    // the file decides.
    if (!std::filesystem::exists(candidate, ec)) {
      chosen = candidate;
      break;
    }
    auto written = std::filesystem::last_write_time(candidate, ec);
    // A copy whose time cannot be read is passed over. The empty test lets the first readable one
    // in whatever its time.
    if (!ec && (chosen.empty() || written < earliest)) {
      earliest = written;
      chosen = candidate;
    }
  }
  if (chosen.empty()) return false;
  try {
    Archive ar(chosen, Archive::store, 4096);
    if (!ar.IsOpen()) return false;
    Serialize(ar);
    ar.Close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
