// Salvo groups and salvo entries of the router database, with the clearing of
// salvo keys and salvo include flags that a group's deletion needs.
#include <string_view>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;
using namespace corvane::cfgtext;

namespace {

// Compares without regard to ASCII case, so "undo" and "Undo" both match. The length test comes
// first, so the loop reads exactly four characters, and a longer text such as "UNDO 1" is refused.
bool IsUndoText(const std::string& text) {
  static constexpr char kUndo[] = "UNDO";
  if (text.size() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    char c = text[i];
    // Only a to z are folded, by plain arithmetic, so the result does not depend on the locale:
    // 'n' becomes 'N', while a digit stays as it is and fails the comparison.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != kUndo[i]) return false;
  }
  return true;
}

}  // namespace

// --- salvo groups ----------------------------------------------------------------

p2_salvo_group_data* CSCCommonCfg::Config_Get_SalvoGrp(uint16_t id) { return FindById(db_.salvoGroups, id); }

int CSCCommonCfg::Config_Get_SalvoGrpData_ByID(uint16_t id, p2_salvo_group_data* out) {
  return CopyOut(Config_Get_SalvoGrp(id), out);
}

int CSCCommonCfg::Config_GetSVGrpData_ByName(const std::string& name, p2_salvo_group_data* out) {
  return CopyOut(FindByField(db_.salvoGroups, &p2_salvo_group_data::name, ToAnsi(name)), out);
}

int CSCCommonCfg::Config_GetSVGrpData_ByNickName(const std::string& nickName, p2_salvo_group_data* out) {
  return CopyOut(FindByField(db_.salvoGroups, &p2_salvo_group_data::nickName, ToAnsi(nickName)), out);
}

int CSCCommonCfg::Config_GetSVGrpData_ByEngName(const std::string& engName, p2_salvo_group_data* out) {
  return CopyOut(FindByField(db_.salvoGroups, &p2_salvo_group_data::engName, ToAnsi(engName)), out);
}

uint16_t CSCCommonCfg::Config_Get_SalvoGrpID_ByName(const char* name) { return IdByName(db_.salvoGroups, name); }

uint16_t CSCCommonCfg::Config_Get_SalvoGrpID_ByEngName(const std::string& engName) {
  // The undo salvo wins over a group that happens to carry the same name.
  if (IsUndoText(engName)) return UNDO_SALVO_ID;
  const p2_salvo_group_data* g = FindByField(db_.salvoGroups, &p2_salvo_group_data::engName, ToAnsi(engName));
  return g ? g->id : 0;
}

// engName is written only when the group exists; on a return of 0 the caller's string keeps its
// old text.
int CSCCommonCfg::Config_Get_SalvoGrpEngName_ByID(uint16_t id, std::string& engName) {
  const p2_salvo_group_data* g = Config_Get_SalvoGrp(id);
  if (!g) return 0;
  engName = Text(g->engName);
  return 1;
}

int CSCCommonCfg::Config_GetSVGrpCount() { return static_cast<int>(db_.salvoGroups.size()); }

int CSCCommonCfg::Config_Get_NewSalvoGrpID(uint16_t& id) { return NewId(db_.salvoGroups, maxSalvoGrpCount_, id); }

int CSCCommonCfg::Config_IsValidSvgName(const std::string& name, uint16_t id) {
  return IsValidFieldText(db_.salvoGroups, &p2_salvo_group_data::name, name, id);
}

int CSCCommonCfg::Config_IsValidSvgNickName(const std::string& nickName, uint16_t id) {
  return IsValidFieldText(db_.salvoGroups, &p2_salvo_group_data::nickName, nickName, id);
}

int CSCCommonCfg::Config_IsValidSvgEngName(const std::string& engName, uint16_t id) {
  return IsValidFieldText(db_.salvoGroups, &p2_salvo_group_data::engName, engName, id);
}

// The group that already holds the same id is left out of the comparisons, so a group can be
// stored again under its own names.
int CSCCommonCfg::Config_IsSalvoGrpValid(p2_salvo_group_data* group) {
  if (!group || !InRange(group->id, maxSalvoGrpCount_)) return 0;
  // Each field is taken whole: its length always passes, so an empty field
  // fails only against another group's empty field of the same kind.
  const uint16_t id = group->id;
  const auto& groups = db_.salvoGroups;
  if (FieldUsed(groups, &p2_salvo_group_data::engName, Field(group->engName), id)) return 0;
  if (FieldUsed(groups, &p2_salvo_group_data::nickName, Field(group->nickName), id)) return 0;
  if (FieldUsed(groups, &p2_salvo_group_data::name, Field(group->name), id)) return 0;
  return 1;
}

// The check comes before the store, so a refused group leaves the section as it was.
int CSCCommonCfg::Config_Set_SalvoGrpData(p2_salvo_group_data* group) {
  if (!Config_IsSalvoGrpValid(group)) return 0;
  StoreRecord(db_.salvoGroups, *group);
  return 1;
}

// Everything that refers to the group is cleared before the group itself goes, so no entry, key or
// flag is left naming a missing group. An unknown id returns 0 and changes nothing, whereas the
// entry deletions below return 1 even when they find nothing.
int CSCCommonCfg::Config_Delete_SalvoGrp(uint16_t id) {
  if (!Config_Get_SalvoGrp(id)) return 0;
  Config_Delete_SalvoEntry_ByGrpID(id);
  Config_Clear_SalvoKeyList_BySvgID(id);
  Config_Clear_SalvoIncludeList_BySvgID(id);
  // The data-key lists' salvo keys too: a later group given the id would
  // take them over.
  ClearDataKeyValues(P2_KEY_SALVO, id);
  RemoveFirst(db_.salvoGroups, id);
  SetModified(1);
  return 1;
}

// Each list is walked to its end because several keys may name the same group. With keys 5, 7, 5
// and group 5 the result is 0, 7, 0. The modified flag is raised only when a key really changes.
int CSCCommonCfg::Config_Clear_SalvoKeyList_BySvgID(uint16_t groupId) {
  const size_t keys = KeyWidth(P2_MAX_PANEL_KEYS);
  for (auto& list : db_.salvoKeyLists) {
    if (!list) continue;
    for (size_t k = 0; k < keys; ++k)
      if (list->salvoGroupId[k] == groupId) {
        list->salvoGroupId[k] = 0;
        SetModified(1);
      }
  }
  return 1;
}

// Group ids start at 1 and the flags at index 0, so group 3 owns flags[2]. Unlike the key lists
// above, each list present raises the modified flag, even if its flag was already 0 or the id has
// no flag.
int CSCCommonCfg::Config_Clear_SalvoIncludeList_BySvgID(uint16_t groupId) {
  for (auto& list : db_.salvoIncLists) {
    if (!list) continue;
    // The flags have room for P2_MAX_SALVO_GROUPS groups only.
    if (groupId >= 1 && groupId <= P2_MAX_SALVO_GROUPS) list->flags[groupId - 1] = 0;
    SetModified(1);
  }
  return 1;
}

// --- salvo entries ------------------------------------------------------------------

p2_com_salvo_entry_data* CSCCommonCfg::Config_Get_SalvoEntry(uint16_t id) { return FindById(db_.salvoEntries, id); }

int CSCCommonCfg::Config_Get_SalvoEntryData_ByID(uint16_t id, p2_com_salvo_entry_data* out) {
  return CopyOut(Config_Get_SalvoEntry(id), out);
}

// Reuses the caller's vector: elements are overwritten from the front and appended once it is
// full, but it is never shrunk. With five elements passed in and three entries in the group, the
// result is 3 and the last two elements keep their old content, so callers must go by the returned
// count and not by out.size().
int CSCCommonCfg::Config_Get_SalvoEntryData_ByGrpID(uint16_t groupId, std::vector<p2_com_salvo_entry_data>& out) {
  size_t n = 0;
  for (const auto& e : db_.salvoEntries) {
    if (!e || e->salvoGroupId != groupId) continue;
    if (n < out.size())
      out[n] = *e;
    else
      out.push_back(*e);
    ++n;
  }
  return static_cast<int>(n);
}

int CSCCommonCfg::Config_Get_NewSalvoEntryID(uint16_t& id) { return NewId(db_.salvoEntries, maxSalvoEntryCount_, id); }

// An entry is empty when none of its levels has a source. Null returns 0, so it does not count as
// empty.
int CSCCommonCfg::Config_IsEmptySalvoEntry(p2_com_salvo_entry_data* entry) {
  if (!entry) return 0;
  for (size_t l = 0; l < LevelWidth(); ++l)
    if (entry->source[l] != 0) return 0;
  return 1;
}

// Range tests come first, then the lookups of the records the entry refers to. The group, the
// destination, the sources and their levels must therefore be stored before the entry.
int CSCCommonCfg::Config_IsSalvoEntryValid(p2_com_salvo_entry_data* entry) {
  if (!entry) return 0;
  if (!InRange(entry->id, maxSalvoEntryCount_) || !InRange(entry->salvoGroupId, maxSalvoGrpCount_) ||
      !InRange(entry->destId, maxDestCount_))
    return 0;
  const size_t levels = LevelWidth();
  // Source 0 means that the entry sets nothing on this level, so it passes here and is skipped in
  // the lookups below.
  for (size_t l = 0; l < levels; ++l)
    if (entry->source[l] != 0 && entry->source[l] > maxSrcCount_) return 0;
  if (!Config_Get_SalvoGrp(entry->salvoGroupId)) return 0;
  // A group may hold one entry per destination. If entry 4 has group 2 and destination 9, an entry
  // 6 with the same pair is refused, while entry 4 itself may be stored again.
  for (const auto& e : db_.salvoEntries)
    if (e && e->id != entry->id && e->salvoGroupId == entry->salvoGroupId && e->destId == entry->destId) return 0;
  // Reentries share the id space of the destinations, so a reentry is accepted as the target too;
  // the sources below are treated the same way.
  if (!Config_Get_Destination(entry->destId) && !Config_IsExisting_ReentryDest(entry->destId, 0)) return 0;
  for (size_t l = 0; l < levels; ++l) {
    const uint16_t src = entry->source[l];
    if (src == 0) continue;
    if (!Config_Get_Source(src) && !Config_IsExisting_ReentrySrc(src, 0)) return 0;
    // The array index is the level id minus one: a source at index 0 needs level 1 to exist.
    if (!Config_Get_Level(static_cast<uint16_t>(l + 1))) return 0;
  }
  return 1;
}

int CSCCommonCfg::Config_Set_SalvoEntryData(p2_com_salvo_entry_data* entry) {
  if (!Config_IsSalvoEntryValid(entry)) return 0;
  StoreRecord(db_.salvoEntries, *entry);
  return 1;
}

int CSCCommonCfg::Config_Delete_SalvoEntry_ByID(uint16_t id) {
  if (RemoveFirst(db_.salvoEntries, id)) SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SalvoEntry_ByGrpID(uint16_t groupId) {
  RemoveEvery(db_.salvoEntries, [&](const p2_com_salvo_entry_data& e) { return e.salvoGroupId == groupId; });
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SalvoEntry_ByDestID(uint16_t destId) {
  RemoveEvery(db_.salvoEntries, [&](const p2_com_salvo_entry_data& e) { return e.destId == destId; });
  SetModified(1);
  return 1;
}

// Takes the source out of every entry and drops the entries that have no source left. An entry
// with sources 5, 0, 8 becomes 0, 0, 8 for source 5 and stays; one with only source 5 is erased.
int CSCCommonCfg::Config_Delete_SalvoEntry_BySrcID(uint16_t srcId) {
  auto& entries = db_.salvoEntries;
  const size_t levels = LevelWidth();
  // Walks from the back because erasing shifts the later elements down; those have been visited
  // already, so no entry is skipped.
  for (size_t i = entries.size(); i-- > 0;) {
    p2_com_salvo_entry_data* e = entries[i].get();
    if (!e) continue;
    for (size_t l = 0; l < levels; ++l)
      if (e->source[l] == srcId) e->source[l] = 0;
    if (Config_IsEmptySalvoEntry(e)) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    // Raised for each entry visited, whether or not it named the source.
    SetModified(1);
  }
  return 1;
}

int CSCCommonCfg::Config_Delete_SalvoEntry_ByLevID(uint16_t levelId) {
  // The per-level sources have room for P2_MAX_LEVELS levels; no other level
  // can have a source to clear.
  if (levelId < 1 || levelId > P2_MAX_LEVELS) return 1;
  auto& entries = db_.salvoEntries;
  for (size_t i = entries.size(); i-- > 0;) {
    // The raw pointer is used only up to the erase below, which destroys the record it points to.
    p2_com_salvo_entry_data* e = entries[i].get();
    if (!e) continue;
    e->source[levelId - 1] = 0;
    // An entry that sets nothing on the remaining levels has no effect left, so it goes with the
    // level's source.
    if (Config_IsEmptySalvoEntry(e)) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    SetModified(1);
  }
  return 1;
}
