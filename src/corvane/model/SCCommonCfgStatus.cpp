// The controller's collection and status messages: the dispatcher, the
// status-table operations, the accessors of the pair's maps, and the entry
// readers the variants share (each variant gives its entry forms).
#include <algorithm>
#include <cstring>

#include "corvane/model/SCCommonCfg.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"

namespace {

constexpr size_t kCollectionCount = P2StatusCollection::kCount;
constexpr size_t kCollectionEntries = P2StatusCollection::kEntries;
constexpr size_t kStatusCount = P2StatusCollection::kFullCount;
constexpr size_t kStatusEntries = P2StatusCollection::kFullEntries;

// The entries of a body, or none when the count does not fit the bytes that
// arrived: a count the payload cannot hold is refused whole rather than read
// past the message.
struct Entries {
  platform::PayloadReader first{nullptr, 0};  // the entries from the first on
  size_t count = 0;
  bool valid = true;
  platform::PayloadReader At(size_t i, size_t entrySize) const { return first.From(i * entrySize); }
};

// Yields no entries in several cases that still count as valid: no body, a body too short for the
// count, and a count of 0. Only a count larger than the payload can hold clears valid, and count
// then stays 0, so a plain loop over the entries does nothing.
Entries ReadEntries(const protocol2_com_data* body, size_t countOffset, size_t entriesOffset, size_t entrySize) {
  Entries e;
  if (!body) return e;
  const platform::PayloadReader payload(body->bytes, body->length);
  if (!payload.Holds(countOffset, 2)) return e;
  const size_t count = payload.BE16(countOffset);
  if (count == 0) return e;
  // Holds guards the subtraction, which would wrap around for a payload that ends before the
  // entries. Dividing avoids the overflow that count times size could cause. With 100 bytes of
  // entries at 24 bytes each, four fit and a count of 5 is refused.
  if (!payload.Holds(entriesOffset, 0) || (payload.Held() - entriesOffset) / entrySize < count) {
    e.valid = false;
    return e;
  }
  e.first = payload.From(entriesOffset);
  e.count = count;
  return e;
}

// Fills the raw bytes, padding included, so T must be a plain record that tolerates being
// overwritten this way.
template <class T>
T Zeroed() {
  T r;
  std::memset(static_cast<void*>(&r), 0, sizeof r);
  return r;
}

// Record fields are copied as bytes: records in the maps keep the byte order
// they arrived in.
template <class T>
void Put(T& record, size_t offset, const platform::PayloadReader& from, size_t size) {
  from.Copy(0, reinterpret_cast<uint8_t*>(&record) + offset, size);
}

// Id of an entry or record, in the PC's order.
uint16_t IdOf(const platform::PayloadReader& entry) { return entry.BE16(0); }

// Entry sizes of the forms.
constexpr size_t kLevelShort = 305;
// The two level forms differ in length, so the form must be known before entries are counted or
// located.
constexpr size_t kLevelRecord = 325;
// An entry has a two-byte id, two more bytes for the number in the numbered form, 48 bytes of
// names and two bytes per level. With 8 levels that makes 68 bytes numbered and 66 without.
size_t NamedSize(size_t levels, bool numbered) { return (numbered ? 52 : 50) + 2 * levels; }
size_t ReentrySize(int form) { return form == 2 ? 58 : 54; }
size_t PanelSize(bool full) { return full ? 64 : 24; }
size_t SalvoSize(size_t levels) { return 6 + 2 * levels; }
size_t DstSrcSize(size_t levels) { return 2 + 2 * levels; }
size_t DestSize(size_t levels) { return 6 + 4 * levels; }

// The entry may describe more or fewer levels than the record has room for. The smaller count
// limits the copy, and levels that were not sent stay zero.
p2_com_present_dst_src_status DstSrcCopy(const platform::PayloadReader& entry, size_t levels) {
  auto copy = Zeroed<p2_com_present_dst_src_status>();
  entry.Copy(0, copy.bytes, DstSrcSize(std::min(levels, p2_com_present_dst_src_status::kLevels)));
  return copy;
}

p2_com_present_dest_status_data DestCopy(const platform::PayloadReader& entry, size_t levels) {
  auto copy = Zeroed<p2_com_present_dest_status_data>();
  entry.Copy(0, copy.bytes, DestSize(std::min(levels, p2_com_present_dest_status_data::kLevels)));
  return copy;
}

// A source or destination record from either entry form.
template <class T>
T NamedRecord(const platform::PayloadReader& entry, size_t levels, bool numbered, bool keepNumber) {
  auto r = Zeroed<T>();
  // Limits what is copied to the record's room. The distance between entries still follows the
  // full level count, so entries with more levels are stepped over correctly.
  const size_t n = std::min(levels, P2_MAX_LEVELS);
  Put(r, 0, entry, 2);
  if (numbered) {
    // When the number is sent but not to be kept, the record's number stays 0; the names sit at
    // the same offset either way.
    if (keepNumber) Put(r, 2, entry.From(2), 2);
    Put(r, 4, entry.From(4), 48 + 2 * n);  // name, nickname, English name, per-level values
  } else {
    // Without a number the names follow the id directly, so they move from offset 2 in the entry
    // to offset 4 in the record.
    Put(r, 4, entry.From(2), 48 + 2 * n);
  }
  return r;
}

// A source or destination collection: every entry with its id into the map;
// the count and the last id (also of an empty entry) drive the paging.
template <class T>
void CollectNamed(const protocol2_com_data* body, size_t levels, bool numbered, bool keepNumber, CMapIdToPtr<T>* map,
                  int& count, int& lastId) {
  count = 0;
  lastId = 0;
  const size_t size = NamedSize(levels, numbered);
  const Entries e = ReadEntries(body, kCollectionCount, kCollectionEntries, size);
  // Taken from the message, so it includes entries with id 0 and is set even when there is no map
  // to fill. A refused body gives 0.
  count = static_cast<int>(e.count);
  for (size_t i = 0; i < e.count; ++i) {
    const platform::PayloadReader entry = e.At(i, size);
    const uint16_t id = IdOf(entry);
    // Set before the test for id 0, since the paging has to follow entries that are not stored.
    lastId = id;
    if (id == 0 || !map) continue;
    auto r = NamedRecord<T>(entry, levels, numbered, keepNumber);
    map->SetData(id, &r);
  }
}

}  // namespace

// --- dispatcher and table operations --------------------------------------------------

void CSCCommonCfg::HandleConfigParams(IConfigStatusDevice* device, int type, protocol2_com_data* body) {
  // Without a device nothing is changed. Otherwise both device pointers are set before the
  // dispatch, because the status handling reaches the pending updates through statusDevice_; they
  // stay set after the call, also for a type that is ignored.
  if (!device) return;
  statusDevice_ = device;
  device_ = device->GetStatusDeviceObject();
  switch (type) {
    case P2Msg::PresentAllDestStat:
      HandleAllDestStatusPresent(body);
      break;
    case P2Msg::PresentDestStat: {  // one entry, what did not arrive reads as zero
      auto entry = Zeroed<p2_com_present_dest_status_data>();
      if (body) platform::PayloadReader(body->bytes, body->length).Copy(0, entry.bytes, sizeof entry.bytes);
      HandleDestStatusPresent(&entry);
      break;
    }
    case P2Msg::PresentDstSrcStat: {
      auto entry = Zeroed<p2_com_present_dst_src_status>();
      if (body) platform::PayloadReader(body->bytes, body->length).Copy(0, entry.bytes, sizeof entry.bytes);
      HandleDstSrcStatusPresent(&entry);
      break;
    }
    case P2Msg::PresentAllDstSrcStat:
      HandleAllDstSrcStatusPresent(body);
      break;
    case P2Msg::PresentLevelColl:
      HandlePresentLevelCollection(body);
      break;
    default:
      break;
  }
}

// Updates the lock and the two flags per level but keeps the sources already in the table.
// AddDstSrcStatusToTable does the reverse, so the two messages can arrive in either order and
// together fill one entry.
void CSCCommonCfg::AddDestStatusToTable(const p2_com_present_dest_status_data* body) {
  CMapIdToPtr<ComDstStatus>* map = GetStatusData();
  if (!body || !map) return;
  const uint16_t id = body->DestId();
  if (id == 0) return;
  auto entry = Zeroed<ComDstStatus>();
  // A non-zero result means that the destination has no entry yet, so a fresh one is started. It
  // is zeroed again so that nothing the failed lookup may have left in it is kept.
  if (map->GetData(id, &entry) != 0) {
    entry = Zeroed<ComDstStatus>();
    entry.destId = id;
  }
  // Either of the two bits is enough. A status word of 0x20000000 gives locked 1, and a word with
  // neither bit clears an earlier lock.
  entry.locked = (body->StatusWord() & (0x40000000u | 0x20000000u)) ? 1 : 0;
  // All levels are rewritten, so a level that was missing from the message arrives as zero and
  // loses its flags. A level word of 0x30000000 sets both.
  for (size_t l = 0; l < p2_com_present_dest_status_data::kLevels; ++l) {
    const uint32_t word = body->LevelWord(l);
    entry.levels[l].flag1 = (word & 0x20000000u) ? 1 : 0;
    entry.levels[l].flag2 = (word & 0x10000000u) ? 1 : 0;
  }
  map->SetData(id, &entry);
}

void CSCCommonCfg::AddDstSrcStatusToTable(const p2_com_present_dst_src_status* body) {
  CMapIdToPtr<ComDstStatus>* map = GetStatusData();
  if (!body || !map) return;
  const uint16_t id = body->DestId();
  if (id == 0) return;
  auto entry = Zeroed<ComDstStatus>();
  if (map->GetData(id, &entry) != 0) {
    entry = Zeroed<ComDstStatus>();
    entry.destId = id;
  }
  // Only the sources are replaced; lock and flags from the destination status stay. Levels missing
  // from the message are zero in the copy and so reset the source to 0.
  for (size_t l = 0; l < p2_com_present_dst_src_status::kLevels; ++l) entry.levels[l].source = body->Source(l);
  map->SetData(id, &entry);
}

void CSCCommonCfg::AddPanelStatusToTable(unsigned int word0, unsigned int address) {
  CMapIdToPtr<p2_com_present_panel_status_data>* map = GetPanelStatusData();
  if (!map) return;
  // The id is in the low 15 bits and the port in bits 16 to 23; bit 15 is masked off. A word0 of
  // 0x00058003 gives panel 3 and port 5.
  const uint16_t id = static_cast<uint16_t>(word0 & 0x7FFF);
  if (id == 0) return;
  p2_com_present_panel_status_data record;
  if (map->GetData(id, &record) != 0) return;  // panels are only updated here, never added
  record.SetPort(static_cast<uint8_t>((word0 >> 16) & 0xFF));
  record.SetAddress(address);
  map->SetData(id, &record);
}

// Like the other map accessors below, returns null while no controller is attached, so each caller
// has to test the pointer. The maps belong to the controller and are changed in place.
CMapIdToPtr<p2_com_level_data>* CSCCommonCfg::GetLevelData() const {
  return controller_ ? &controller_->ConfigLevelMap() : nullptr;
}
int CSCCommonCfg::GetLevelCount() const {
  const CMapIdToPtr<p2_com_level_data>* map = GetLevelData();
  return map ? map->GetCount() : 0;
}
CMapIdToPtr<p2_com_destination_data>* CSCCommonCfg::GetDstData() const {
  return controller_ ? &controller_->ConfigDestinationMap() : nullptr;
}
CMapIdToPtr<p2_com_source_data>* CSCCommonCfg::GetSrcData() const {
  return controller_ ? &controller_->ConfigSourceMap() : nullptr;
}
CMapIdToPtr<ComDstStatus>* CSCCommonCfg::GetStatusData() const {
  return controller_ ? &controller_->ConfigDestStatusMap() : nullptr;
}
CMapIdToPtr<p2_salvo_group_data>* CSCCommonCfg::GetSalvoGroupData() const {
  return controller_ ? &controller_->ConfigSalvoGroupMap() : nullptr;
}
CMapIdToPtr<p2_com_salvo_entry_data>* CSCCommonCfg::GetSalvoEntryData() const {
  return controller_ ? &controller_->ConfigSalvoEntryMap() : nullptr;
}
CMapIdToPtr<p2_com_present_panel_status_data>* CSCCommonCfg::GetPanelStatusData() const {
  return controller_ ? &controller_->ConfigPanelStatusMap() : nullptr;
}

// --- collections ------------------------------------------------------------------------

void CSCCommonCfg::CollectLevels(const protocol2_com_data* body, const StatusLayout& layout) {
  CMapIdToPtr<p2_com_level_data>* map = GetLevelData();
  const size_t size = layout.levelRecordForm ? kLevelRecord : kLevelShort;
  const Entries e = ReadEntries(body, kCollectionCount, kCollectionEntries, size);
  if (!map) return;
  for (size_t i = 0; i < e.count; ++i) {
    const platform::PayloadReader entry = e.At(i, size);
    // The map key is the id in the PC's order, while the id inside the record keeps the order it
    // arrived in.
    const uint16_t id = IdOf(entry);
    if (id == 0) continue;
    auto r = Zeroed<p2_com_level_data>();
    if (layout.levelRecordForm) {
      // In this form the entry has the record's own offsets, so both blocks are copied straight
      // across. The fields from compCount up to the description are not taken and stay zero.
      Put(r, 0, entry, offsetof(p2_com_level_data, compCount));
      Put(r, offsetof(p2_com_level_data, description), entry.From(offsetof(p2_com_level_data, description)),
          sizeof r.description);
    } else {
      Put(r, 0, entry, 2);                           // id
      Put(r, 2, entry, 2);                           // level number := id
      // These 47 bytes fill the entry from offset 2 to 48, which is why the description is read
      // from 49 below. In the record they start at 4, behind the id and the level number.
      Put(r, 4, entry.From(2), 32 + 8 + 2 + 2 + 3);  // name, nickname, inputs, outputs, three flag bytes
      Put(r, offsetof(p2_com_level_data, description), entry.From(49), sizeof r.description);
    }
    map->SetData(id, &r);
  }
}

void CSCCommonCfg::CollectSources(const protocol2_com_data* body, const StatusLayout& layout, int& count, int& lastId) {
  CollectNamed(body, layout.levels, layout.srcNumbered, layout.srcNumbered, GetSrcData(), count, lastId);
}

void CSCCommonCfg::CollectDestinations(const protocol2_com_data* body, const StatusLayout& layout, int& count,
                                       int& lastId) {
  CollectNamed(body, layout.levels, layout.destNumbered, layout.destNumberTaken, GetDstData(), count, lastId);
}

void CSCCommonCfg::CollectReentries(const protocol2_com_data* body, const StatusLayout& layout, int& count) {
  count = 0;
  // Form 0 means that the variant sends no reentries; the count is already 0 by then.
  if (layout.reentryForm == 0) return;
  const size_t size = ReentrySize(layout.reentryForm);
  const Entries e = ReadEntries(body, kCollectionCount, kCollectionEntries, size);
  count = static_cast<int>(e.count);
  CMapIdToPtr<p2_com_source_data>* sources = GetSrcData();
  CMapIdToPtr<p2_com_destination_data>* destinations = GetDstData();
  // The destination id sits two bytes further on in form 2; the names and the source id have the
  // same place in both forms.
  const size_t destOffset = layout.reentryForm == 2 ? 54 : 52;
  for (size_t i = 0; i < e.count; ++i) {
    const platform::PayloadReader entry = e.At(i, size);
    const uint16_t srcId = IdOf(entry.From(50));
    const uint16_t destId = IdOf(entry.From(destOffset));
    // One reentry becomes a record in both maps, under its source id and its destination id. The
    // sides are tested separately, so a missing id or map on one does not hold back the other.
    // Number and per-level values stay zero.
    if (srcId != 0 && sources) {
      auto r = Zeroed<p2_com_source_data>();
      Put(r, 0, entry.From(50), 2);
      Put(r, 4, entry.From(2), 48);  // name, nickname, English name
      sources->SetData(srcId, &r);
    }
    if (destId != 0 && destinations) {
      auto r = Zeroed<p2_com_destination_data>();
      Put(r, 0, entry.From(destOffset), 2);
      Put(r, 4, entry.From(2), 48);
      r.reentryMark = 1;  // made here, not received: the PC's byte order
      destinations->SetData(destId, &r);
    }
  }
}

void CSCCommonCfg::CollectPanelStatus(const protocol2_com_data* body, const StatusLayout& layout, int& count,
                                      int& lastId) {
  count = 0;
  lastId = 0;
  const size_t size = PanelSize(layout.panelStatusFull);
  const Entries e = ReadEntries(body, kCollectionCount, kCollectionEntries, size);
  count = static_cast<int>(e.count);
  CMapIdToPtr<p2_com_present_panel_status_data>* map = GetPanelStatusData();
  for (size_t i = 0; i < e.count; ++i) {
    const platform::PayloadReader entry = e.At(i, size);
    const uint16_t id = IdOf(entry);
    // Recorded for entries with id 0 as well, as in CollectNamed.
    lastId = id;
    if (id == 0 || !map) continue;
    auto r = Zeroed<p2_com_present_panel_status_data>();
    if (layout.panelStatusFull) {
      entry.Copy(0, r.bytes, sizeof r.bytes);
    } else {
      // The short entry shares only its head with the record; the state byte has another place
      // there and is set on its own.
      entry.Copy(0, r.bytes, p2_com_present_panel_status_data::kShortHead);
      r.SetState(entry.U8(p2_com_present_panel_status_data::kShortState));
    }
    map->SetData(id, &r);
  }
}

void CSCCommonCfg::CollectSalvoEntries(const protocol2_com_data* body, const StatusLayout& layout, int& count,
                                       int& lastId, int& groupId) {
  count = 0;
  lastId = 0;
  // If the layout does not take the group, the caller's groupId is left untouched and the stored
  // records have group 0.
  if (layout.salvoGroupTaken) groupId = 0;
  const size_t size = SalvoSize(layout.levels);
  const Entries e = ReadEntries(body, kCollectionCount, kCollectionEntries, size);
  count = static_cast<int>(e.count);
  // The group reported is that of the first entry alone; each record below still takes the group
  // from its own entry.
  if (e.count > 0 && layout.salvoGroupTaken) groupId = IdOf(e.first.From(2));
  CMapIdToPtr<p2_com_salvo_entry_data>* map = GetSalvoEntryData();
  const size_t n = std::min(layout.levels, P2_MAX_LEVELS);
  for (size_t i = 0; i < e.count; ++i) {
    const platform::PayloadReader entry = e.At(i, size);
    const uint16_t id = IdOf(entry);
    lastId = id;
    if (id == 0 || !map) continue;
    auto r = Zeroed<p2_com_salvo_entry_data>();
    Put(r, 0, entry, 2);
    if (layout.salvoGroupTaken) Put(r, 2, entry.From(2), 2);
    // Two bytes of destination and two per level, limited to the levels the record can hold.
    Put(r, 4, entry.From(4), 2 + 2 * n);  // destination, sources
    map->SetData(id, &r);
  }
}

// --- routing status ------------------------------------------------------------------------

void CSCCommonCfg::ApplyAllDstSrcStatus(const protocol2_com_data* body, const StatusLayout& layout) {
  const size_t size = DstSrcSize(layout.levels);
  const Entries e = ReadEntries(body, kStatusCount, kStatusEntries, size);
  for (size_t i = 0; i < e.count; ++i) {
    const auto copy = DstSrcCopy(e.At(i, size), layout.levels);
    AddDstSrcStatusToTable(&copy);
  }
}

// Loads the snapshot of all destinations and then ends the waiting phase. The order matters: the
// snapshot goes in first, the held updates are laid over it, and the initial flag is raised last,
// after which single updates go straight to the table.
void CSCCommonCfg::ApplyAllDestStatus(const protocol2_com_data* body, const StatusLayout& layout) {
  const size_t size = DestSize(layout.levels);
  const Entries e = ReadEntries(body, kStatusCount, kStatusEntries, size);
  // A snapshot the payload cannot hold is not a snapshot: the held updates
  // wait for a whole one.
  if (!e.valid) return;
  for (size_t i = 0; i < e.count; ++i) {
    const auto copy = DestCopy(e.At(i, size), layout.levels);
    AddDestStatusToTable(&copy);
  }
  // Without a device there are no held updates to replay, and the table entries above are all
  // there is to do.
  if (!statusDevice_) return;
  if (layout.allDestSetsFetchState) statusDevice_->SetFetchState(19);
  // Updates that came before the snapshot are newer than it.
  p2_com_present_dst_src_status dstSrc;
  while (statusDevice_->PendingDstSrcStatus().Take(dstSrc)) AddDstSrcStatusToTable(&dstSrc);
  p2_com_present_dest_status_data dest;
  while (statusDevice_->PendingDestStatus().Take(dest)) AddDestStatusToTable(&dest);
  statusDevice_->SetInitialStatusFlag(1);
}

// Until the snapshot has been applied, an update is held with the device, since the older snapshot
// would otherwise overwrite it. ApplyAllDestStatus replays it later. With no device set there is
// nowhere to hold it, so it goes straight to the table.
void CSCCommonCfg::ApplyDstSrcStatus(const p2_com_present_dst_src_status* body, const StatusLayout& layout) {
  if (!body) return;
  const auto copy = DstSrcCopy(platform::PayloadReader(body->bytes), layout.levels);
  if (statusDevice_ && !statusDevice_->GetInitialStatusFlag())
    statusDevice_->PendingDstSrcStatus().Put(copy);
  else
    AddDstSrcStatusToTable(&copy);
}

void CSCCommonCfg::ApplyDestStatus(const p2_com_present_dest_status_data* body, const StatusLayout& layout) {
  if (!body) return;
  // The copy drops levels beyond the layout, so what is held or applied contains only levels this
  // variant really sends.
  const auto copy = DestCopy(platform::PayloadReader(body->bytes), layout.levels);
  if (statusDevice_ && !statusDevice_->GetInitialStatusFlag())
    statusDevice_->PendingDestStatus().Put(copy);
  else
    AddDestStatusToTable(&copy);
}
