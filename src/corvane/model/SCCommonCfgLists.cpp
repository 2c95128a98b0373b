// Level lists, include lists, key lists and soft keys of the router database.
// Deleting a list clears the panels' references to it. The clearing steps
// that deletions of levels, sources, destinations and salvo groups run over
// the lists live with those deletions.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;
using namespace corvane::cfgtext;

namespace {

// Another list of the kind (other id) with the same name field text. An empty
// name is never a clash.
template <class T>
bool NameTaken(const CfgRecordArray<T>& records, const T& list) {
  // Field gives the text held in the name field, and both sides of the comparison go through it,
  // so names are compared as text and not as whole arrays.
  const std::string_view name = Field(list.name);
  if (name.empty()) return false;
  // Slots can be null and are skipped. The list's own id is left out of the comparison, so storing
  // an edited list under its unchanged name is not refused as a duplicate of itself.
  for (const auto& r : records)
    if (r && r->id != list.id && Field(r->name) == name) return true;
  return false;
}

// One key number within a row's range of a key type (1 to 9).
bool InKeyRange(const SysConfig_PanelKeyLimitData& row, int keyType, size_t keyNumber) {
  // Key types count from 1 and the limits array from 0, hence the minus one. keyType must be 1 to
  // 9 here; 0 would read before the array.
  const p2_key_limit& range = row.limits[keyType - 1];
  // Both ends belong to the range. Panel type 5 has destination keys 9 to 24, so key 8 fails while
  // 9 and 24 pass. An unused column is {0, 0}, which no key can match because callers count keys
  // from 1.
  return keyNumber >= range.low && keyNumber <= range.high;
}

}  // namespace

// Shared removal for the list kinds that a panel refers to through a single id field. The member
// pointer picks that field, so it has to belong to the same kind as the array passed in; a
// mismatched pair would compile and clear the wrong references. Data-key lists do not come through
// here but through RemoveDataKeyListAt.
template <class T>
void CSCCommonCfg::RemoveListNamedByPanels(CfgRecordArray<T>& lists, uint16_t id, uint16_t p2_com_panel_data::*field) {
  // An unknown id ends here, so neither the panels nor the modified mark are touched when nothing
  // was removed.
  if (!RemoveFirst(lists, id)) return;
  // A damaged file may hold the id twice: what names it then names the other.
  if (!FindById(lists, id)) ClearPanelListRefs(field, id);
  SetModified(1);
}

// Exact match on two spellings only, so "All" counts as an ordinary name. Null gives 0. The level
// and include list checks use it to keep the word from being taken as a list name.
int CSCCommonCfg::Is_Name_ALL(const char* name) {
  if (!name) return 0;
  return (std::strcmp(name, "ALL") == 0 || std::strcmp(name, "all") == 0) ? 1 : 0;
}

// --- level lists ------------------------------------------------------------------------------

p2_com_level_list_data* CSCCommonCfg::Config_Get_LevelList(uint16_t id) { return FindById(db_.levelLists, id); }

int CSCCommonCfg::Config_Get_LevelListData_ByID(uint16_t id, p2_com_level_list_data* out) {
  return CopyOut(Config_Get_LevelList(id), out);
}

int CSCCommonCfg::Config_Get_LevelList_ByName(const std::string& name, p2_com_level_list_data* out) {
  return CopyOut(FindByName(db_.levelLists, ToAnsi(name)), out);
}

uint16_t CSCCommonCfg::Config_Get_LevelListID_ByName(const char* name) { return IdByName(db_.levelLists, name); }

std::string CSCCommonCfg::Config_Get_LevelListName_ByID(uint16_t id) { return NameOf(Config_Get_LevelList(id)); }

int CSCCommonCfg::Config_Get_NewLevelListID(uint16_t& id) { return NewId(db_.levelLists, maxLevelListCount_, id); }

// Accepts a list only if its id is in range, its name is neither ALL nor used by another list, and
// each flagged level within the checked width exists. It changes nothing, so it can also be called
// on its own before a store.
int CSCCommonCfg::Config_IsLevelListValid(p2_com_level_list_data* list) {
  // The null test has to stay first, since the rest of the condition reads through the pointer.
  if (!list || !InRange(list->id, maxLevelListCount_)) return 0;
  // The field text is copied into a std::string because Is_Name_ALL runs strcmp, which needs a
  // terminated string. The temporary lives until the call has returned.
  if (Is_Name_ALL(std::string(Field(list->name)).c_str())) return 0;
  if (NameTaken(db_.levelLists, *list)) return 0;
  // The flags have room for P2_MAX_LEVELS levels.
  const size_t levels = LevelWidth();
  // Flags are indexed from 0 and level ids start at 1, so flags[4] set means that level 5 must
  // exist.
  for (size_t l = 0; l < levels; ++l)
    if (list->flags[l] && !Config_Get_Level(static_cast<uint16_t>(l + 1))) return 0;
  return 1;
}

// A refused list returns 0 before the database or the modified mark is touched.
int CSCCommonCfg::Config_Set_LevelListData(p2_com_level_list_data* list) {
  if (!Config_IsLevelListValid(list)) return 0;
  StoreRecord(db_.levelLists, *list);
  SetModified(1);
  return 1;
}

// Returns 1 for an unknown id too, so the result does not tell whether a list was removed.
int CSCCommonCfg::Config_Delete_LevelList(uint16_t id) {
  RemoveListNamedByPanels(db_.levelLists, id, &p2_com_panel_data::levelListId);
  return 1;
}

// --- source include lists -----------------------------------------------------------------------

p2_com_source_inc_list_data* CSCCommonCfg::Config_Get_SrcIncList(uint16_t id) { return FindById(db_.srcIncLists, id); }

int CSCCommonCfg::Config_Get_SrcIncListData_ByID(uint16_t id, p2_com_source_inc_list_data* out) {
  return CopyOut(Config_Get_SrcIncList(id), out);
}

int CSCCommonCfg::Config_Get_SrcIncList_ByName(const std::string& name, p2_com_source_inc_list_data* out) {
  return CopyOut(FindByName(db_.srcIncLists, ToAnsi(name)), out);
}

uint16_t CSCCommonCfg::Config_Get_SrcIncListID_ByName(const char* name) { return IdByName(db_.srcIncLists, name); }

std::string CSCCommonCfg::Config_Get_SrcIncListName_ByID(uint16_t id) { return NameOf(Config_Get_SrcIncList(id)); }

int CSCCommonCfg::Config_Get_NewSrcIncListID(uint16_t& id) {
  return NewId(db_.srcIncLists, maxSrcIncludeListCount_, id);
}

int CSCCommonCfg::Config_IsSrcIncListValid(p2_com_source_inc_list_data* list) {
  if (!list || !InRange(list->id, maxSrcIncludeListCount_)) return 0;
  if (Is_Name_ALL(std::string(Field(list->name)).c_str())) return 0;
  if (NameTaken(db_.srcIncLists, *list)) return 0;
  // The smaller of the configured source count and the compile-time maximum bounds the loop. Flags
  // past it are not looked at and cannot make the list invalid.
  const size_t sources = std::min(SlotCount(maxSrcCount_), P2_MAX_SOURCES);
  for (size_t s = 0; s < sources; ++s) {
    if (!list->flags[s]) continue;
    const auto id = static_cast<uint16_t>(s + 1);
    // A flagged id may be an ordinary source or a reentry source. The list is refused only if both
    // lookups fail.
    if (!Config_Get_Source(id) && !Config_IsExisting_ReentrySrc(id, 0)) return 0;
  }
  return 1;
}

int CSCCommonCfg::Config_Set_SrcIncListData(p2_com_source_inc_list_data* list) {
  if (!Config_IsSrcIncListValid(list)) return 0;
  StoreRecord(db_.srcIncLists, *list);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SrcIncList(uint16_t id) {
  RemoveListNamedByPanels(db_.srcIncLists, id, &p2_com_panel_data::srcIncListId);
  return 1;
}

// --- destination include lists -------------------------------------------------------------------

p2_com_dest_inc_list_data* CSCCommonCfg::Config_Get_DestIncList(uint16_t id) { return FindById(db_.destIncLists, id); }

int CSCCommonCfg::Config_Get_DestIncListData_ByID(uint16_t id, p2_com_dest_inc_list_data* out) {
  return CopyOut(Config_Get_DestIncList(id), out);
}

int CSCCommonCfg::Config_Get_DestIncList_ByName(const std::string& name, p2_com_dest_inc_list_data* out) {
  return CopyOut(FindByName(db_.destIncLists, ToAnsi(name)), out);
}

uint16_t CSCCommonCfg::Config_Get_DestIncListID_ByName(const char* name) { return IdByName(db_.destIncLists, name); }

std::string CSCCommonCfg::Config_Get_DestIncListName_ByID(uint16_t id) { return NameOf(Config_Get_DestIncList(id)); }

int CSCCommonCfg::Config_Get_NewDestIncListID(uint16_t& id) {
  return NewId(db_.destIncLists, maxDestIncludeListCount_, id);
}

int CSCCommonCfg::Config_IsDestIncListValid(p2_com_dest_inc_list_data* list) {
  if (!list || !InRange(list->id, maxDestIncludeListCount_)) return 0;
  if (Is_Name_ALL(std::string(Field(list->name)).c_str())) return 0;
  if (NameTaken(db_.destIncLists, *list)) return 0;
  // Same bound as for sources: the configured destination count, held to P2_MAX_DESTINATIONS so
  // that the index stays within the compile-time maximum.
  const size_t dests = std::min(SlotCount(maxDestCount_), P2_MAX_DESTINATIONS);
  for (size_t d = 0; d < dests; ++d) {
    if (!list->flags[d]) continue;
    const auto id = static_cast<uint16_t>(d + 1);
    // Flag d stands for destination d + 1, and a reentry destination of that id is as good as an
    // ordinary one.
    if (!Config_Get_Destination(id) && !Config_IsExisting_ReentryDest(id, 0)) return 0;
  }
  return 1;
}

int CSCCommonCfg::Config_Set_DestIncListData(p2_com_dest_inc_list_data* list) {
  if (!Config_IsDestIncListValid(list)) return 0;
  StoreRecord(db_.destIncLists, *list);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_DestIncList(uint16_t id) {
  RemoveListNamedByPanels(db_.destIncLists, id, &p2_com_panel_data::destIncListId);
  return 1;
}

// --- salvo include lists ------------------------------------------------------------------------

p2_salvo_inc_list_data* CSCCommonCfg::Config_Get_SvIncList(uint16_t id) { return FindById(db_.salvoIncLists, id); }

int CSCCommonCfg::Config_Get_SvIncListData_ByID(uint16_t id, p2_salvo_inc_list_data* out) {
  return CopyOut(Config_Get_SvIncList(id), out);
}

int CSCCommonCfg::Config_Get_SvIncList_ByName(const std::string& name, p2_salvo_inc_list_data* out) {
  return CopyOut(FindByName(db_.salvoIncLists, ToAnsi(name)), out);
}

uint16_t CSCCommonCfg::Config_Get_SvIncListID_ByName(const char* name) { return IdByName(db_.salvoIncLists, name); }

std::string CSCCommonCfg::Config_Get_SvIncListName_ByID(uint16_t id) { return NameOf(Config_Get_SvIncList(id)); }

int CSCCommonCfg::Config_Get_NewSvIncListID(uint16_t& id) {
  return NewId(db_.salvoIncLists, maxSalvoIncludeListCount_, id);
}

// Follows the same steps as the other include lists, but salvo groups have no reentry counterpart,
// so a flagged group must be found by Config_Get_SalvoGrp itself.
int CSCCommonCfg::Config_IsSvIncListValid(p2_salvo_inc_list_data* list) {
  if (!list || !InRange(list->id, maxSalvoIncludeListCount_)) return 0;
  if (Is_Name_ALL(std::string(Field(list->name)).c_str())) return 0;
  if (NameTaken(db_.salvoIncLists, *list)) return 0;
  // Only groups up to the smaller of the two limits are checked; flags[0] stands for group 1.
  const size_t groups = std::min(SlotCount(maxSalvoGrpCount_), P2_MAX_SALVO_GROUPS);
  for (size_t g = 0; g < groups; ++g)
    if (list->flags[g] && !Config_Get_SalvoGrp(static_cast<uint16_t>(g + 1))) return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_SvIncListData(p2_salvo_inc_list_data* list) {
  if (!Config_IsSvIncListValid(list)) return 0;
  StoreRecord(db_.salvoIncLists, *list);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SvIncList(uint16_t id) {
  RemoveListNamedByPanels(db_.salvoIncLists, id, &p2_com_panel_data::salvoIncListId);
  return 1;
}

// --- data-key lists ---------------------------------------------------------------------------

p2_com_data_key_list_data* CSCCommonCfg::Config_Get_DataKeyList(uint16_t id) { return FindById(db_.dataKeyLists, id); }

int CSCCommonCfg::Config_GetDKListData_ByID(uint16_t id, p2_com_data_key_list_data* out) {
  return CopyOut(Config_Get_DataKeyList(id), out);
}

int CSCCommonCfg::Config_Get_DataKeyList_ByName(const std::string& name, p2_com_data_key_list_data* out) {
  return CopyOut(FindByName(db_.dataKeyLists, ToAnsi(name)), out);
}

uint16_t CSCCommonCfg::Config_Get_DataKeyListID_ByName(const char* name) { return IdByName(db_.dataKeyLists, name); }

std::string CSCCommonCfg::Config_Get_DataKeyListName_ByID(uint16_t id) { return NameOf(Config_Get_DataKeyList(id)); }

int CSCCommonCfg::Config_GetNewDataKeyListID(uint16_t& id) { return NewId(db_.dataKeyLists, maxDatakeyListCount_, id); }

// Checks the list's own fields first, then each key by its type: whether the panel model allows
// that type at that position, and whether the ids it carries exist. One bad key refuses the whole
// list. Unlike the level and include lists, the name ALL is not refused here.
int CSCCommonCfg::Config_IsDataKeyListValid(p2_com_data_key_list_data* list) {
  if (!list || !InRange(list->id, maxDatakeyListCount_) || list->panelType > P2_PANEL_SUBTYPE_LAST) return 0;
  if (NameTaken(db_.dataKeyLists, *list)) return 0;
  // A panel type without a row has no key ranges at all.
  SysConfig_PanelKeyLimitData row{};
  // GetKeyLimitRow searches by this field, so it must be set before the call. On a miss the row is
  // left as it was, with zeroed limits, which is why the return value can be ignored. Panel types
  // 0 and 1 are such cases: a source key is then refused at any position, while a take key still
  // passes.
  row.panelType = list->panelType;
  GetKeyLimitRow(&row);

  const size_t keys = KeyWidth(P2_MAX_DATA_KEYS);
  for (size_t k = 0; k < keys; ++k) {
    // Key numbers in the limit table count from 1, so array entry 0 is key 1.
    const size_t n = k + 1;
    // What value1 means depends on the key type: a source, destination, category, level or salvo
    // group id, or a page number. value2 is examined for category keys only.
    const uint16_t v = list->value1[k];
    const uint16_t w = list->value2[k];
    switch (list->keyType[k]) {
      case P2_KEY_NONE:
      case P2_KEY_FEATURE:
      case P2_KEY_SOFT_FEATURE:
      case P2_KEY_TAKE:
      case P2_KEY_PRESET_MODE:
      case P2_KEY_LOCK:
      case P2_KEY_CLEAR:
        // These types pass at any position and their values are not examined, even for the feature
        // types, which do have columns in the limit table.
        break;
      case P2_KEY_SOURCE:
        // The position is checked even when no source is assigned. On panel type 5 source keys are
        // 1 to 8, so a source key at position 9 is refused whatever its value.
        if (!InKeyRange(row, P2_KEY_SOURCE, n) || v > maxSrcCount_) return 0;
        // 0 means that no source is assigned and skips the lookup.
        if (v != 0 && !Config_Get_Source(v) && !Config_IsExisting_ReentrySrc(v, 0)) return 0;
        break;
      case P2_KEY_DESTINATION:
        if (!InKeyRange(row, P2_KEY_DESTINATION, n) || v > maxDestCount_) return 0;
        if (v != 0 && !Config_Get_Destination(v) && !Config_IsExisting_ReentryDest(v, 0)) return 0;
        break;
      case P2_KEY_CATEGORY:
        // A category key carries two category ids. Either may be 0, and each one that is not must
        // be within the limit and exist.
        if (!InKeyRange(row, P2_KEY_CATEGORY, n) || v > maxCatCount_ || w > maxCatCount_) return 0;
        if ((v != 0 && !Config_Get_Category(v)) || (w != 0 && !Config_Get_Category(w))) return 0;
        break;
      case P2_KEY_SOFT_SOURCE:
        // Only the position counts for soft keys; the values stored with them are not checked
        // here.
        if (!InKeyRange(row, P2_KEY_SOFT_SOURCE, n)) return 0;
        break;
      case P2_KEY_SOFT_DESTINATION:
        if (!InKeyRange(row, P2_KEY_SOFT_DESTINATION, n)) return 0;
        break;
      case P2_KEY_LEVEL:
        if (!InKeyRange(row, P2_KEY_LEVEL, n) || v > maxLevelCount_) return 0;
        if (v != 0 && !Config_Get_Level(v)) return 0;
        break;
      case P2_KEY_SALVO:
        if (!InKeyRange(row, P2_KEY_SALVO, n)) return 0;
        // The undo id and 0 leave before the group limit and the lookup, as neither has to name an
        // existing group. Moving this test below the next line would make such keys depend on the
        // group table.
        if (v == UNDO_SALVO_ID || v == 0) break;
        if (v > maxSalvoGrpCount_ || !Config_Get_SalvoGrp(v)) return 0;
        break;
      case P2_KEY_PAGE:
        // Measured against the list's own pageLimit and not the panel model, so there is no
        // position check. With a pageLimit of 4, values 0 to 4 pass and 5 is refused.
        if (v > list->pageLimit) return 0;
        break;
      default:  // no such key type
        return 0;
    }
  }
  return 1;
}

int CSCCommonCfg::Config_Set_DataKeyListData(p2_com_data_key_list_data* list) {
  if (!Config_IsDataKeyListValid(list)) return 0;
  StoreRecord(db_.dataKeyLists, *list);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_DataKeyList(uint16_t id) {
  // Walks by index because RemoveDataKeyListAt takes a position, not an id.
  for (size_t i = 0; i < db_.dataKeyLists.size(); ++i) {
    if (!db_.dataKeyLists[i] || db_.dataKeyLists[i]->id != id) continue;
    RemoveDataKeyListAt(i);
    SetModified(1);
    // Only the first match is removed. The loop must not go on, since the removal changes the
    // array that i points into.
    break;
  }
  return 1;
}

// --- salvo-key lists -------------------------------------------------------------------------

p2_salvo_key_list_data* CSCCommonCfg::Config_Get_SalvoKeyList(uint16_t id) { return FindById(db_.salvoKeyLists, id); }

int CSCCommonCfg::Config_GetSKListData_ByID(uint16_t id, p2_salvo_key_list_data* out) {
  return CopyOut(Config_Get_SalvoKeyList(id), out);
}

int CSCCommonCfg::Config_Get_SalvoKeyList_ByName(const std::string& name, p2_salvo_key_list_data* out) {
  return CopyOut(FindByName(db_.salvoKeyLists, ToAnsi(name)), out);
}

uint16_t CSCCommonCfg::Config_Get_SalvoKeyListID_ByName(const char* name) { return IdByName(db_.salvoKeyLists, name); }

std::string CSCCommonCfg::Config_Get_SalvoKeyListName_ByID(uint16_t id) { return NameOf(Config_Get_SalvoKeyList(id)); }

int CSCCommonCfg::Config_GetNewSalvoKeyListID(uint16_t& id) {
  return NewId(db_.salvoKeyLists, maxSalvoKeyListCount_, id);
}

int CSCCommonCfg::Config_IsSalvoKeyListValid(p2_salvo_key_list_data* list) {
  if (!list || !InRange(list->id, maxSalvoKeyListCount_)) return 0;
  // As with data-key lists, ALL is not a reserved name here.
  if (NameTaken(db_.salvoKeyLists, *list) || list->panelType > P2_PANEL_SUBTYPE_LAST) return 0;
  SysConfig_PanelKeyLimitData row{};
  row.panelType = list->panelType;
  // The result can be ignored for the same reason as in the data-key check: without a row the
  // limits stay zero, and then only a list with no groups on its checked keys passes.
  GetKeyLimitRow(&row);
  // The groups themselves need not exist.
  const size_t keys = KeyWidth(P2_MAX_PANEL_KEYS);
  // A group id of 0 is an empty key and is allowed anywhere. Panel type 7 has salvo keys 1 to 44,
  // so a group in entry 43 passes and one in entry 44, which is key 45, is refused.
  for (size_t k = 0; k < keys; ++k)
    if (list->salvoGroupId[k] != 0 && !InKeyRange(row, P2_KEY_SALVO, k + 1)) return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_SalvoKeyListData(p2_salvo_key_list_data* list) {
  if (!Config_IsSalvoKeyListValid(list)) return 0;
  StoreRecord(db_.salvoKeyLists, *list);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SalvoKeyList(uint16_t id) {
  RemoveListNamedByPanels(db_.salvoKeyLists, id, &p2_com_panel_data::salvoKeyListId);
  return 1;
}

// --- feature-key lists -----------------------------------------------------------------------

p2_feature_key_list_data* CSCCommonCfg::Config_Get_FeatKeyList(uint16_t id) {
  return FindById(db_.featureKeyLists, id);
}

int CSCCommonCfg::Config_Get_FeatKeyList_ByName(const std::string& name, p2_feature_key_list_data* out) {
  return CopyOut(FindByName(db_.featureKeyLists, ToAnsi(name)), out);
}

// --- soft keys ------------------------------------------------------------------------------

p2_com_softsource_data* CSCCommonCfg::Config_Get_SoftSource(uint16_t id) { return FindById(db_.softSources, id); }

p2_softdest_data* CSCCommonCfg::Config_Get_SoftDest(uint16_t id) { return FindById(db_.softDests, id); }

p2_softfeature_data* CSCCommonCfg::Config_Get_SoftFeat(uint16_t id) { return FindById(db_.softFeatures, id); }

// Returns the first record in array order that has both numbers. The validity check does not
// demand that a panel and key pair be unique, so a later record with the same pair is not reached.
// Without a match it returns 0 and leaves out untouched.
int CSCCommonCfg::Config_Get_SoftSource_ByPanelID_and_Key(uint16_t panelId, uint16_t key, p2_com_softsource_data* out) {
  for (const auto& s : db_.softSources)
    if (s && s->panelId == panelId && s->key == key) return CopyOut(s.get(), out);
  return 0;
}

int CSCCommonCfg::Config_Get_SoftDest_ByPanelID_and_Key(uint16_t panelId, uint16_t key, p2_softdest_data* out) {
  for (const auto& s : db_.softDests)
    if (s && s->panelId == panelId && s->key == key) return CopyOut(s.get(), out);
  return 0;
}

int CSCCommonCfg::Config_GetNewSoftSourceID(uint16_t& id) { return NewId(db_.softSources, maxSoftSourceCount_, id); }

int CSCCommonCfg::Config_GetNewSoftDestID(uint16_t& id) { return NewId(db_.softDests, maxSoftDestCount_, id); }

// Checks number ranges only. The panel and the sources named need not exist, unlike the ids in a
// data-key list.
int CSCCommonCfg::Config_IsSoftSourceValid(p2_com_softsource_data* soft) {
  if (!soft || !InRange(soft->id, maxSoftSourceCount_)) return 0;
  // Panel id 0 passes and the panel limit itself is allowed. The key is counted from 0, so the key
  // limit itself is already too high.
  if (soft->panelId > maxPanelAddressCount_ || soft->key >= maxPanelKeysCount_) return 0;
  const size_t levels = LevelWidth();
  // One source id is held per level; 0 passes, and so does a different source on each level.
  for (size_t l = 0; l < levels; ++l)
    if (soft->source[l] > maxSrcCount_) return 0;
  return 1;
}

// Same id, panel and key ranges as for a soft source, but with a single destination id for the
// whole key. 0 is allowed and the destination is not looked up.
int CSCCommonCfg::Config_IsSoftDestValid(p2_softdest_data* soft) {
  if (!soft || !InRange(soft->id, maxSoftDestCount_)) return 0;
  if (soft->panelId > maxPanelAddressCount_ || soft->key >= maxPanelKeysCount_) return 0;
  return soft->destId <= maxDestCount_ ? 1 : 0;
}

int CSCCommonCfg::Config_Set_SoftSourceData(p2_com_softsource_data* soft) {
  if (!Config_IsSoftSourceValid(soft)) return 0;
  StoreRecord(db_.softSources, *soft);
  return 1;
}

int CSCCommonCfg::Config_Set_SoftDestData(p2_softdest_data* soft) {
  if (!Config_IsSoftDestValid(soft)) return 0;
  // Reached only with a record that passed the check, so a refused one neither alters the array
  // nor sets the modified mark.
  StoreRecord(db_.softDests, *soft);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SoftSource(uint16_t id) {
  // The modified mark is set only if a record was really removed, while the caller gets 1 in both
  // cases.
  if (RemoveFirst(db_.softSources, id)) SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SoftDest(uint16_t id) {
  // RemoveFirst takes out one record at most, so a second record with the same id would stay
  // behind.
  if (RemoveFirst(db_.softDests, id)) SetModified(1);
  return 1;
}
