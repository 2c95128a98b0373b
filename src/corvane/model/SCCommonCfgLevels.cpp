// Levels and components: the two sections held by id.
#include <cstring>
#include <limits>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;
using namespace corvane::cfgtext;

namespace {

// Uses find and not operator[], so looking up an unknown id does not insert an empty entry. The
// map keeps ownership, and the pointer is good only until that entry is erased or the map is
// cleared.
template <class T>
T* FindById(CfgRecordMap<T>& map, uint16_t id) {
  auto it = map.find(id);
  return it != map.end() ? it->second.get() : nullptr;
}

// The lowest id from 1 upwards that the map does not use; 1 when it is within
// the limit.
template <class T>
int LowestFreeId(const CfgRecordMap<T>& map, int limit, uint16_t& id) {
  // Counts up alongside the keys, which the map yields in ascending order, and stops at the first
  // gap: keys 1, 2 and 4 give 3. A key of 0 is passed over. The 32-bit counter can reach 65536
  // when all ids are taken, where a 16-bit one would wrap.
  uint32_t candidate = 1;
  for (const auto& [key, rec] : map) {
    if (key < candidate) continue;
    if (key != candidate) break;
    ++candidate;
  }
  // id is written even when the result is 0, so callers must check the result before using it.
  id = static_cast<uint16_t>(candidate);
  return candidate <= 0xFFFF && static_cast<int64_t>(candidate) <= limit ? 1 : 0;
}

// Overwrites the stored record in place (pointers handed out stay valid) or
// inserts a copy.
template <class T>
void StoreRecord(CfgRecordMap<T>& map, const T& rec) {
  auto it = map.find(rec.id);
  if (it != map.end() && it->second) {
    // A caller may edit the record it got by pointer and pass that same record back. Then there is
    // nothing to copy.
    if (it->second.get() != &rec) *it->second = rec;
  } else {
    // Also covers a key whose pointer is empty: the entry gets a new record.
    map[rec.id] = std::make_unique<T>(rec);
  }
}

// First record of the map whose field (selected by the member pointer) holds the text.
template <class T, size_t N, class Match>
T* FindByField(CfgRecordMap<T>& map, char (T::*field)[N], Match&& match) {
  // The walk goes by ascending id, so when several records hold the same text the one with the
  // lowest id is returned.
  for (auto& [id, rec] : map)
    if (rec && match(Field(rec.get()->*field))) return rec.get();
  return nullptr;
}

// The iterators of a map section: each copies a record over the argument,
// the first, the last, or the one after or before the argument's id. 0 when
// there is none (or the argument's id is not held).
template <class T>
int CopyFirst(CfgRecordMap<T>& map, T* out) {
  // The empty check has to come first, because begin() of an empty map can't be dereferenced.
  if (!out || map.empty()) return 0;
  return CopyOut(map.begin()->second.get(), out);
}

template <class T>
int CopyLast(CfgRecordMap<T>& map, T* out) {
  if (!out || map.empty()) return 0;
  return CopyOut(map.rbegin()->second.get(), out);
}

template <class T>
int CopyNext(CfgRecordMap<T>& map, T* rec) {
  if (!rec) return 0;
  auto it = map.find(rec->id);
  // The comparison also performs the step. The argument is both cursor and result: with ids 1, 3
  // and 7 held, a record with id 3 becomes record 7, and the next call returns 0 and leaves it as
  // it is.
  if (it == map.end() || ++it == map.end()) return 0;
  return CopyOut(it->second.get(), rec);
}

template <class T>
int CopyPrev(CfgRecordMap<T>& map, T* rec) {
  if (!rec) return 0;
  auto it = map.find(rec->id);
  // begin() has no predecessor, so this check must precede the decrement.
  if (it == map.end() || it == map.begin()) return 0;
  --it;
  return CopyOut(it->second.get(), rec);
}

}  // namespace

// --- levels ---------------------------------------------------------------------

p2_com_level_data* CSCCommonCfg::Config_Get_Level(uint16_t id) { return FindById(db_.levels, id); }

int CSCCommonCfg::Config_Get_Level_ByID(uint16_t id, p2_com_level_data* out) {
  return CopyOut(FindById(db_.levels, id), out);
}

int CSCCommonCfg::Config_Get_Level_ByName(const char* name, p2_com_level_data* out) {
  if (!out) return 0;
  // The output is cleared before the search, so a miss does not leave an earlier result in it. For
  // the same reason name must not point into *out.
  Clear(out);
  auto* rec = FindByField(db_.levels, &p2_com_level_data::name, [&](std::string_view f) { return Equals(f, name); });
  return CopyOut(rec, out);
}

int CSCCommonCfg::Config_Get_Level_ByName(const std::string& name, p2_com_level_data* out) {
  std::string ansi = ToAnsi(name);
  return Config_Get_Level_ByName(ansi.c_str(), out);
}

int CSCCommonCfg::Config_Get_Level_ByNickName(const char* nickName, p2_com_level_data* out) {
  if (!out) return 0;
  Clear(out);
  auto* rec =
      FindByField(db_.levels, &p2_com_level_data::nickName, [&](std::string_view f) { return Equals(f, nickName); });
  return CopyOut(rec, out);
}

// Returns 0 when no level has the name, so 0 can't serve as the id of a real level for callers of
// this lookup.
uint16_t CSCCommonCfg::Config_Get_LevelID_ByName(const char* name) {
  auto* rec = FindByField(db_.levels, &p2_com_level_data::name, [&](std::string_view f) { return Equals(f, name); });
  return rec ? rec->id : 0;
}

uint16_t CSCCommonCfg::Config_Get_LevelID_ByNickName(const char* nickName) {
  auto* rec =
      FindByField(db_.levels, &p2_com_level_data::nickName, [&](std::string_view f) { return Equals(f, nickName); });
  return rec ? rec->id : 0;
}

int CSCCommonCfg::Config_Get_LevelNickName_ByID(uint16_t id, std::string& nickName) {
  // The caller's string is changed only when the level is found.
  auto* rec = FindById(db_.levels, id);
  if (!rec) return 0;
  nickName = corvane::cfgtext::Text(rec->nickName);
  return 1;
}

std::string CSCCommonCfg::GetLevelName(int id) {
  // The range is checked before the cast to 16 bits. Without it, 65537 would wrap to 1 and return
  // the text of level 1. The text returned is the nickName, not the name field.
  if (id < 0 || id > std::numeric_limits<uint16_t>::max()) return "NONE";
  auto* rec = FindById(db_.levels, static_cast<uint16_t>(id));
  return rec ? corvane::cfgtext::Text(rec->nickName) : std::string("NONE");
}

uint16_t CSCCommonCfg::Config_Get_FirstValidLevelId() {
  for (auto& [id, rec] : db_.levels) {
    if (id == 0) continue;
    // Keys ascend, so once one exceeds the limit no later key can be within it.
    if (static_cast<int>(id) > maxLevelCount_) break;
    if (rec) return id;
  }
  return 0;
}

int CSCCommonCfg::Config_Get_New_LevelID(uint16_t& id) { return LowestFreeId(db_.levels, maxLevelCount_, id); }

// Finds a level other than id that has this number. Leaving out id lets a level be checked against
// the rest without clashing with itself.
const p2_com_level_data* CSCCommonCfg::Config_Get_Level_ByNumber(uint16_t number, uint16_t id) {
  for (auto& [key, rec] : db_.levels)
    if (rec && key != id && rec->levelNumber == number) return rec.get();
  return nullptr;
}

uint16_t CSCCommonCfg::Config_Get_New_LevelNumber(uint16_t id) {
  // These variants' files carry no level number: loading numbers each level by its id.
  if (configureVersion_ == SC_CONFIGURE_V1 || configureVersion_ == SC_CONFIGURE_TARVO) return id;
  // The level's own id is the first choice for its number, provided no other level uses it.
  if (id != 0 && !Config_Get_Level_ByNumber(id, id)) return id;
  // Otherwise the lowest number not used by another level is taken. For id 3, if other levels have
  // numbers 3 and 1, the result is 2. The search ends at 0xFFFF, so the cast can't wrap.
  uint32_t number = 1;
  while (number < 0xFFFF && Config_Get_Level_ByNumber(static_cast<uint16_t>(number), id)) ++number;
  return static_cast<uint16_t>(number);
}

// A name is accepted if it is unused or already belongs to the level being edited. Level 4 may
// keep its own name when 4 is passed as id. With id 0, as for a level not yet stored, a name that
// is already held is refused.
int CSCCommonCfg::Config_IsValidLevelName(const std::string& name, uint16_t id) {
  if (!LengthOk(name, sizeof(p2_com_level_data::name))) return 0;
  p2_com_level_data found;
  if (!Config_Get_Level_ByName(name, &found)) return 1;
  return found.id == id && id != 0 ? 1 : 0;
}

int CSCCommonCfg::Config_IsValidLevelNickName(const std::string& nickName, uint16_t id) {
  if (!LengthOk(nickName, sizeof(p2_com_level_data::nickName))) return 0;
  std::string ansi = ToAnsi(nickName);
  p2_com_level_data found;
  if (!Config_Get_Level_ByNickName(ansi.c_str(), &found)) return 1;
  return found.id == id && id != 0 ? 1 : 0;
}

// Returns 0 or the first failing rule: -1 null, -2 id out of range, -3 nickname taken, -4 name
// taken, -7 chopMode and portLevel both set. The stored record with the same id is skipped, so a
// level can be saved again under its own names.
int CSCCommonCfg::Config_IsLevelValid(p2_com_level_data* level) {
  if (!level) return -1;
  if (!InRange(level->id, maxLevelCount_)) return -2;
  for (auto& [id, rec] : db_.levels) {
    if (!rec || id == level->id) continue;
    if (Field(rec->nickName) == Field(level->nickName)) return -3;
    if (Field(rec->name) == Field(level->name)) return -4;
  }
  if (level->chopMode && level->portLevel) return -7;
  return 0;
}

// Any code from the check is passed on with nothing stored, and the modified flag is set only
// after a store.
int CSCCommonCfg::Config_Set_LevelData(p2_com_level_data* level) {
  if (!level) return -1;
  int code = Config_IsLevelValid(level);
  if (code != 0) return code;
  StoreRecord(db_.levels, *level);
  SetModified(1);
  return 0;
}

int CSCCommonCfg::Config_Delete_Level(uint16_t id) {
  // An id that isn't held returns 0 before anything that refers to it is touched.
  if (db_.levels.find(id) == db_.levels.end()) return 0;
  // The class-qualified calls run this class's versions even if a derived class overrides them.
  // Everything that refers to the level is handled first and the level itself is erased last, so
  // these steps can still look it up.
  CSCCommonCfg::Config_Delete_Component_ByLevID(id);
  CSCCommonCfg::Config_Clear_Source_ByLevID(id);
  CSCCommonCfg::Config_Clear_Destination_ByLevID(id);
  CSCCommonCfg::Config_Delete_Tieline_ByLevID(id);
  CSCCommonCfg::Config_Delete_TielineSrc_ByLevID(id);
  CSCCommonCfg::Config_Delete_SalvoEntry_ByLevID(id);
  CSCCommonCfg::Config_Clear_LevelList_ByLevID(id);
  CSCCommonCfg::Config_Clear_DKList_Values(P2_KEY_LEVEL, id);
  CSCCommonCfg::Config_Clear_PanelData_ByLevID(id);
  _p2_data_key_com key{P2_KEY_LEVEL, id, 0};
  DeleteImage(key);
  db_.levels.erase(id);
  SetModified(1);
  return 1;
}

// Counts the records that deleting the level would remove, by running the deletion on a clone and
// comparing section sizes. An unknown id returns the reach as constructed, without cloning.
CSCCommonCfg::LevelDeletionReach CSCCommonCfg::GetLevelDeletionReach(uint16_t id) {
  LevelDeletionReach reach;
  if (db_.levels.find(id) == db_.levels.end()) return reach;
  // The deletion itself runs on a copy, so the answer is what it would do in
  // this variant; the records stay where they are (pointers handed out keep
  // pointing at them), and nobody is told of the copy's changes.
  auto lock = WorkerLock();
  // Moving the database aside leaves the records where they are on the heap, and the clone then
  // takes its place as the working data.
  Database held = std::move(db_);
  const platform::HWND notifyWnd = notifyWnd_;
  const int modified = modified_;
  // The destructor puts the database, window and modified flag back on every way out, including an
  // exception from Clone or the deletion. It is declared after the lock and the held data, so it
  // runs while the lock is still taken and the data still exists.
  struct Restore {
    CSCCommonCfg& cfg;
    Database& held;
    platform::HWND notifyWnd;
    int modified;
    ~Restore() {
      cfg.db_ = std::move(held);
      cfg.notifyWnd_ = notifyWnd;
      cfg.modified_ = modified;
    }
  } restore{*this, held, notifyWnd, modified};
  db_ = held.Clone();
  // Cleared before the deletion starts, so that changes to the clone have no window to be reported
  // to.
  notifyWnd_ = 0;
  // The sizes are unsigned, so the comparison prevents a wrap if a section grew. 12 before and 9
  // after gives 3.
  auto gone = [](size_t before, size_t after) { return before > after ? before - after : 0; };
  const size_t components = db_.components.size();
  const size_t panels = db_.panels.size();
  const size_t tielines = db_.tielines.size();
  const size_t tielineSources = db_.tielineSources.size();
  const size_t salvoEntries = db_.salvoEntries.size();
  const size_t dataKeyLists = db_.dataKeyLists.size();
  // Called without class qualification, so if the method is virtual the override of the actual
  // object is what gets measured. Records that are merely cleared of the level, and not removed,
  // do not show up in the counts.
  Config_Delete_Level(id);
  reach.components = gone(components, db_.components.size());
  reach.panels = gone(panels, db_.panels.size());
  reach.tielines = gone(tielines, db_.tielines.size());
  reach.tielineSources = gone(tielineSources, db_.tielineSources.size());
  reach.salvoEntries = gone(salvoEntries, db_.salvoEntries.size());
  reach.dataKeyLists = gone(dataKeyLists, db_.dataKeyLists.size());
  return reach;
}

// Shifts the levels between the two numbers by one to make room for a level moving from oldNumber
// to newNumber. A level that holds oldNumber is not given newNumber here; that is left to the
// caller.
void CSCCommonCfg::Config_Set_Level_Number(const int& oldNumber, const int& newNumber) {
  const int from = oldNumber;  // the arguments may alias a level's own fields
  const int to = newNumber;
  for (auto& [id, rec] : db_.levels) {
    if (!rec) continue;
    int n = rec->levelNumber;
    if (from > to) {
      // Moving from 5 to 2 turns 2, 3 and 4 into 3, 4 and 5. A number raised by the first test is
      // already above the target, so the second test can't raise it again.
      if (n > to && n < from) ++n;
      if (n == to) ++n;
    } else {
      // Moving from 2 to 5 turns 3, 4 and 5 into 2, 3 and 4. A number lowered by the first test is
      // below the target, so it is not lowered twice.
      if (n > from && n < to) --n;
      if (n == to) --n;
    }
    rec->levelNumber = static_cast<uint16_t>(n);
  }
}

// Drops the levels alone. Unlike Config_Delete_Level, it leaves records that refer to them in
// place and does not set the modified flag.
void CSCCommonCfg::Clear_Level_Data() { db_.levels.clear(); }

int CSCCommonCfg::Get_First_Level_Data(p2_com_level_data* level) { return CopyFirst(db_.levels, level); }

int CSCCommonCfg::Get_Last_Level_Data(p2_com_level_data* level) { return CopyLast(db_.levels, level); }

int CSCCommonCfg::Get_Next_Level_Data(p2_com_level_data* level) { return CopyNext(db_.levels, level); }

int CSCCommonCfg::Get_Prev_Level_Data(p2_com_level_data* level) { return CopyPrev(db_.levels, level); }

// Levels ordered by number, then id: levels sharing a number each get their
// turn, so a page walking them shows every level.
int CSCCommonCfg::Get_First_Level_Data_ByLevelNum(p2_com_level_data* level) {
  if (!level) return 0;
  const p2_com_level_data* best = nullptr;
  // The strict comparison keeps the earlier record on a tie, so the lowest id wins among equal
  // numbers.
  for (auto& [id, rec] : db_.levels)
    if (rec && (!best || rec->levelNumber < best->levelNumber)) best = rec.get();
  return CopyOut(best, level);
}

int CSCCommonCfg::Get_Next_Level_Data_ByLevelNum(p2_com_level_data* level) {
  if (!level) return 0;
  // The number and id together are the cursor. Only their values are compared, so the walk can
  // continue even if that level has since been deleted, which Get_Next_Level_Data can't do.
  const uint16_t after = level->levelNumber;
  const uint16_t afterId = level->id;
  // Accepts only pairs strictly after the cursor, so the walk moves forward and ends. With ids 1
  // and 4 numbered 2 and id 3 numbered 5, the order is 1, 4, 3.
  const auto later = [&](const p2_com_level_data& r) {
    return r.levelNumber > after || (r.levelNumber == after && r.id > afterId);
  };
  const p2_com_level_data* best = nullptr;
  // The map is walked by id, so the first of equal numbers found is the lowest id.
  for (auto& [id, rec] : db_.levels)
    if (rec && later(*rec) && (!best || rec->levelNumber < best->levelNumber)) best = rec.get();
  return CopyOut(best, level);
}

// --- components -------------------------------------------------------------------

p2_com_component_data* CSCCommonCfg::Config_Get_Component(uint16_t id) { return FindById(db_.components, id); }

int CSCCommonCfg::Config_Get_Component_ByID(uint16_t id, p2_com_component_data* out) {
  return CopyOut(FindById(db_.components, id), out);
}

int CSCCommonCfg::Config_Get_Component_ByName(const char* name, p2_com_component_data* out) {
  if (!out) return 0;
  Clear(out);
  auto* rec =
      FindByField(db_.components, &p2_com_component_data::name, [&](std::string_view f) { return Equals(f, name); });
  return CopyOut(rec, out);
}

int CSCCommonCfg::Config_Get_Component_ByName(const std::string& name, p2_com_component_data* out) {
  std::string ansi = ToAnsi(name);
  return Config_Get_Component_ByName(ansi.c_str(), out);
}

int CSCCommonCfg::Config_Get_Component_ByNickName(const std::string& nickName, p2_com_component_data* out) {
  if (!out) return 0;
  Clear(out);
  std::string ansi = ToAnsi(nickName);
  auto* rec =
      FindByField(db_.components, &p2_com_component_data::nickName, [&](std::string_view f) { return f == ansi; });
  return CopyOut(rec, out);
}

// Follows the same rule as Config_IsValidLevelName: a name already in use is accepted only for the
// component that holds it, and not for id 0.
int CSCCommonCfg::Config_IsValidCompName(const std::string& name, uint16_t id) {
  if (!LengthOk(name, sizeof(p2_com_component_data::name))) return 0;
  p2_com_component_data found;
  if (!Config_Get_Component_ByName(name, &found)) return 1;
  return found.id == id && id != 0 ? 1 : 0;
}

int CSCCommonCfg::Config_IsValidCompNickName(const std::string& nickName, uint16_t id) {
  if (!LengthOk(nickName, sizeof(p2_com_component_data::nickName))) return 0;
  p2_com_component_data found;
  if (!Config_Get_Component_ByNickName(nickName, &found)) return 1;
  return found.id == id && id != 0 ? 1 : 0;
}

int CSCCommonCfg::Config_Get_New_CompID(uint16_t& id) { return LowestFreeId(db_.components, maxCompCount_, id); }

// Returns 0 or the first failing rule, but the codes are not shared with Config_IsLevelValid: -7
// here is an output offset beyond the level, there a conflict of two modes.
int CSCCommonCfg::Config_IsCompValid(p2_com_component_data* comp) {
  if (!comp) return -1;
  if (!InRange(comp->id, maxCompCount_)) return -2;
  for (auto& [id, rec] : db_.components) {
    if (!rec || id == comp->id) continue;
    if (Field(rec->nickName) == Field(comp->nickName)) return -3;
    if (Field(rec->name) == Field(comp->name)) return -4;
  }
  // Only this variant ties a component to its level, so there the level has to be stored first. An
  // offset equal to the count passes: with 64 inputs, 64 is accepted and 65 gives -6.
  if (configureVersion_ == SC_CONFIGURE_V1) {
    const p2_com_level_data* level = FindById(db_.levels, comp->levelId);
    if (!level) return -5;
    if (comp->inputOffset > level->numInputs) return -6;
    if (comp->outputOffset > level->numOutputs) return -7;
  }
  if (comp->compType < 0 || comp->compType > 11) return -8;
  // Valid strobes are 1 to 62.
  if (comp->strobe == 0 || comp->strobe > 62) return -9;
  return 0;
}

int CSCCommonCfg::Config_Set_ComponentData(p2_com_component_data* comp) {
  if (!comp) return -1;
  int code = Config_IsCompValid(comp);
  if (code != 0) return code;
  StoreRecord(db_.components, *comp);
  SetModified(1);
  return 0;
}

int CSCCommonCfg::Config_Delete_Component(uint16_t id) {
  // erase reports how many entries it removed, so an unknown id returns 0 and leaves the modified
  // flag alone.
  if (db_.components.erase(id) == 0) return 0;
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_Component_ByLevID(uint16_t levelId) {
  for (auto it = db_.components.begin(); it != db_.components.end();) {
    if (it->second && it->second->levelId == levelId) {
      // Erasing invalidates the iterator, so the loop continues from the one erase returns and
      // steps forward only when nothing was removed.
      it = db_.components.erase(it);
      SetModified(1);
    } else {
      ++it;
    }
  }
  // The result is 1 even when no component belonged to the level.
  return 1;
}

void CSCCommonCfg::Clear_Component_Data() { db_.components.clear(); }

int CSCCommonCfg::Get_First_Comp_Data(p2_com_component_data* comp) { return CopyFirst(db_.components, comp); }

int CSCCommonCfg::Get_Last_Comp_Data(p2_com_component_data* comp) { return CopyLast(db_.components, comp); }

int CSCCommonCfg::Get_Next_Comp_Data(p2_com_component_data* comp) { return CopyNext(db_.components, comp); }

int CSCCommonCfg::Get_Prev_Comp_Data(p2_com_component_data* comp) { return CopyPrev(db_.components, comp); }

int CSCCommonCfg::IsDuplciatedComponent(p2_com_component_data& first, p2_com_component_data& second) {
  // Records with equal ids are not reported, so a component is not a duplicate of itself.
  if (first.compType != second.compType || first.id == second.id) return 0;
  // Compares net byte for byte and not as text.
  const bool sameNet = std::memcmp(&first.net, &second.net, sizeof first.net) == 0;
  const bool sameOffsets = first.inputOffset == second.inputOffset && first.outputOffset == second.outputOffset;
  // The type decides which fields must agree: type 1 ignores net, type 5 ignores the strobe, and
  // the rest need net, offsets and strobe alike. Two components with the same net and offsets but
  // strobes 3 and 9 are duplicates as type 5, but not as type 2.
  switch (first.compType) {
    case 1:
      return first.strobe == second.strobe && sameOffsets ? 1 : 0;
    case 5:
      return sameNet && sameOffsets ? 1 : 0;
    default:
      return sameNet && sameOffsets && first.strobe == second.strobe ? 1 : 0;
  }
}
