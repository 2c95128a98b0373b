// The clearing steps that the deletion cascades of levels, sources,
// destinations, reentries, categories and salvo groups run over level lists,
// include lists, data-key lists, soft keys and panels: nothing is left naming
// a record that is gone.
#include <algorithm>

#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;

namespace {

// Clears one id's flag in every include list of a kind; an id beyond the
// flags' room is in none. onCleared runs for each flag that was set.
template <class T, class OnCleared>
void ClearIncludeFlag(CfgRecordArray<T>& lists, uint16_t id, size_t room, OnCleared&& onCleared) {
  if (id == 0 || id > room) return;
  for (auto& list : lists) {
    if (!list || !list->flags[id - 1]) continue;
    list->flags[id - 1] = 0;
    onCleared();
  }
}

}  // namespace

int CSCCommonCfg::Config_Clear_LevelList_ByLevID(uint16_t levelId) {
  // Flags are indexed by the level id; ids outside the record's room are not
  // written (they would overrun the record).
  const bool inRange = levelId >= 1 && levelId <= P2_MAX_LEVELS;
  for (auto& list : db_.levelLists) {
    if (!list) continue;
    if (inRange) list->flags[levelId - 1] = 0;
    SetModified(1);
  }
  return 1;
}

int CSCCommonCfg::Config_Clear_Source_IncList_SourceFlags(uint16_t srcId) {
  ClearIncludeFlag(db_.srcIncLists, srcId, P2_MAX_SOURCES, [this] { SetModified(1); });
  return 1;
}

int CSCCommonCfg::Config_Clear_Dest_IncList_DestFlags(uint16_t destId) {
  ClearIncludeFlag(db_.destIncLists, destId, P2_MAX_DESTINATIONS, [this] { SetModified(1); });
  return 1;
}

int CSCCommonCfg::Config_IsEmptyDKList(p2_com_data_key_list_data* list) {
  if (!list) return 0;
  const size_t keys = KeyWidth(P2_MAX_DATA_KEYS);
  for (size_t k = 0; k < keys; ++k)
    if (list->keyType[k] != 0 && (list->value1[k] != 0 || list->value2[k] != 0)) return 0;
  return 1;
}

int CSCCommonCfg::Config_Clear_DKList_Values(p2_key_type keyType, uint16_t value) {
  ClearDataKeyValues(keyType, value);
  SetModified(1);
  return 1;
}

bool CSCCommonCfg::ClearDataKeyValues(p2_key_type keyType, uint16_t value) {
  const size_t keys = KeyWidth(P2_MAX_DATA_KEYS);
  const uint32_t type = static_cast<uint32_t>(keyType);
  // A category key may name two categories: it keeps the other one.
  const bool keepsOther = keyType == P2_KEY_CATEGORY;
  bool changed = false;
  for (size_t i = db_.dataKeyLists.size(); i-- > 0;) {
    p2_com_data_key_list_data* list = db_.dataKeyLists[i].get();
    if (!list) continue;
    bool cleared = false;
    for (size_t k = 0; k < keys; ++k) {
      if (list->keyType[k] != type) continue;
      const bool first = list->value1[k] == value;
      const bool second = list->value2[k] == value;
      if (!first && !second) continue;
      if (first) list->value1[k] = 0;
      if (second) list->value2[k] = 0;
      if (!keepsOther || (list->value1[k] == 0 && list->value2[k] == 0)) list->keyType[k] = 0;
      cleared = true;
    }
    changed = changed || cleared;
    if (cleared && Config_IsEmptyDKList(list)) RemoveDataKeyListAt(i);
  }
  return changed;
}

void CSCCommonCfg::RemoveDataKeyListAt(size_t index) {
  if (index >= db_.dataKeyLists.size()) return;
  const uint16_t id = db_.dataKeyLists[index] ? db_.dataKeyLists[index]->id : 0;
  db_.dataKeyLists.erase(db_.dataKeyLists.begin() + static_cast<ptrdiff_t>(index));
  // A damaged file may hold the id twice: what names it then names the other.
  if (id == 0 || FindById(db_.dataKeyLists, id)) return;
  ClearPanelListRefs(&p2_com_panel_data::dataKeyListId, id);
  ClearPanelListRefs(&p2_com_panel_data::dataKeyListIdCopy, id);
  for (uint16_t page = 1; page <= P2_MAX_KEY_PAGES; ++page) {
    _p2_data_key_com key{P2_KEY_PAGE, id, page};
    if (db_.images.count(key) != 0) DeleteImage(key);
  }
}

void CSCCommonCfg::ClearPanelListRefs(uint16_t p2_com_panel_data::*field, uint16_t id) {
  if (id == 0) return;
  for (auto& panel : db_.panels) {
    if (panel && (*panel).*field == id) (*panel).*field = 0;
  }
}

int CSCCommonCfg::Config_Clear_SoftSrc_SourceIDs(uint16_t srcId) {
  const size_t levels = LevelWidth();
  for (size_t i = db_.softSources.size(); i-- > 0;) {
    p2_com_softsource_data* soft = db_.softSources[i].get();
    if (!soft) continue;
    bool cleared = false;
    for (size_t l = 0; l < P2_MAX_LEVELS; ++l) {
      if (soft->source[l] != srcId) continue;
      soft->source[l] = 0;
      cleared = true;
      SetModified(1);
    }
    // One that names no source any more goes, as its editor deletes an empty one.
    if (cleared && std::all_of(soft->source, soft->source + levels, [](uint16_t s) { return s == 0; }))
      db_.softSources.erase(db_.softSources.begin() + static_cast<ptrdiff_t>(i));
  }
  return 1;
}

int CSCCommonCfg::Config_Clear_SoftDest_DestIDs(uint16_t destId) {
  RemoveEvery(
      db_.softDests, [&](const p2_softdest_data& soft) { return soft.destId == destId; }, [this] { SetModified(1); });
  return 1;
}

int CSCCommonCfg::Config_Clear_PanelDefDest(uint16_t destId) {
  for (auto& panel : db_.panels) {
    if (!panel || panel->defaultDest != destId) continue;
    panel->defaultDest = 0;
    SetModified(1);
  }
  return 1;
}

int CSCCommonCfg::Config_Clear_PanelData_ByLevID(uint16_t levelId) {
  for (size_t i = db_.panels.size(); i-- > 0;) {
    p2_com_panel_data* panel = db_.panels[i].get();
    if (!panel) continue;
    if (panel->statusLevel == levelId) {
      db_.panels.erase(db_.panels.begin() + static_cast<ptrdiff_t>(i));
      continue;
    }
    if (panel->level1 == levelId) {
      panel->level1 = 0;
      panel->dest1 = 0;
    }
    if (panel->level2 == levelId) {
      panel->level2 = 0;
      panel->dest2 = 0;
    }
  }
  return 1;
}
