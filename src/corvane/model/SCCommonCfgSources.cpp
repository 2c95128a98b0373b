// Categories, sources and destinations: sections held in insertion order.
// Sources and destinations share their name spaces and id spaces with the
// reentries (a reentry is a source and a destination at once).
#include <algorithm>
#include <vector>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;
using namespace corvane::cfgtext;

namespace {

// The two sides of the router: what differs between sources and destinations.
struct SourceSide {
  using Record = p2_com_source_data;
  // The accessors for the reentry fields let one template treat a reentry as a source here and as
  // a destination in DestSide.
  static uint16_t ReentryId(const p2_com_reentry_data& r) { return r.srcId; }
  static uint16_t ReentryNumber(const p2_com_reentry_data& r) { return r.srcNumber; }
  // Gives the templates one name for the per-level array, which is called input in a source and
  // output in a destination.
  static uint16_t* PerLevel(Record& r) { return r.input; }
};

// Counterpart of SourceSide with the same member names. The templates below compile against either
// struct, so a member they start to use has to exist in both.
struct DestSide {
  using Record = p2_com_destination_data;
  static uint16_t ReentryId(const p2_com_reentry_data& r) { return r.destId; }
  static uint16_t ReentryNumber(const p2_com_reentry_data& r) { return r.destNumber; }
  static uint16_t* PerLevel(Record& r) { return r.output; }
};

// Name check over one side and the reentries. The id is the side's own: the
// record of the side with that id is skipped (with id 0 none is), no reentry
// is, since reentries number their records on their own.
template <class Side, size_t N, size_t M>
int IsValidSideName(CfgRecordArray<typename Side::Record>& records, CfgRecordArray<p2_com_reentry_data>& reentries,
                    char (Side::Record::*field)[N], char (p2_com_reentry_data::*reentryField)[M],
                    const std::string& text, uint16_t id) {
  // The text is measured against the side's field only; equal sizes make that one length check
  // hold for the reentry field as well.
  static_assert(N == M);
  if (!LengthOk(text, N)) return 0;
  const std::string ansi = ToAnsi(text);
  // The text is free only if neither the side nor the reentries use it. The conditional applies to
  // the whole "or", so a hit in either place gives 0.
  return FieldUsed(records, field, ansi, id) || FieldUsed(reentries, reentryField, ansi, 0) ? 0 : 1;
}

// Decides whether a record may be stored, either as a new one or in place of the one with its id.
// Only the name and the id are compared; nickname and English name have their own checks, which
// the caller has to run.
template <class Side>
int IsSideRecordValid(CfgRecordArray<typename Side::Record>& records, CfgRecordArray<p2_com_reentry_data>& reentries,
                      const typename Side::Record* rec, int limit) {
  if (!rec || !InRange(rec->id, limit)) return 0;
  const std::string_view name = Field(rec->name);
  // The first record that carries the same name decides. If source 3 is "CAM1", storing id 3 as
  // "CAM1" passes this loop, while storing id 4 as "CAM1" is refused.
  for (auto& r : records) {
    if (!r || Field(r->name) != name) continue;
    if (r->id == rec->id) break;  // the record replaces itself
    return 0;
  }
  // No reentry is exempt: a reentry with the same name, or with the same id on this side, always
  // blocks the record. A source 7 is refused while a reentry has srcId 7, because a lookup by id
  // could not tell the two apart.
  for (auto& r : reentries)
    if (r && (Field(r->name) == name || Side::ReentryId(*r) == rec->id)) return 0;
  return 1;
}

// The highest id of the side and of the reentries on that side, plus one.
template <class Side>
int NewSideId(CfgRecordArray<typename Side::Record>& records, CfgRecordArray<p2_com_reentry_data>& reentries, int limit,
              uint16_t& id) {
  // Kept in 32 bits so that adding one to 65535 gives 65536 and not 0, which would pass the limit
  // test below.
  uint32_t highest = 0;
  for (auto& r : records)
    if (r) highest = std::max<uint32_t>(highest, r->id);
  for (auto& r : reentries)
    if (r) highest = std::max<uint32_t>(highest, Side::ReentryId(*r));
  const uint32_t candidate = highest + 1;
  // The id is written even when the limit is exceeded, so callers must look at the result first.
  // Gaps are not filled: ids 1, 2 and 9 give 10, and with a limit of 9 the same call returns 0
  // with id set to 10.
  id = static_cast<uint16_t>(candidate);
  return static_cast<int64_t>(candidate) <= limit ? 1 : 0;
}

// The lowest number from 1 that no record and no reentry of the side uses;
// numbers from the limit upwards are never proposed.
template <class Side>
int NewSideNumber(CfgRecordArray<typename Side::Record>& records, CfgRecordArray<p2_com_reentry_data>& reentries,
                  int limit, uint16_t& number) {
  // Number 0 is never proposed and the limit itself is excluded, so a limit of 1 or less leaves no
  // candidate. Returning here also keeps a negative limit from being cast to a huge size.
  if (limit <= 1) return 0;
  // Numbers are 16 bits wide, so 0x10000 slots cover them all however large the limit is.
  const size_t top = static_cast<size_t>(std::min(limit, 0x10000));
  std::vector<bool> used(top, false);
  // Records whose number is at or above top are left out: they cannot collide with a proposal and
  // would index past the vector.
  for (auto& r : records)
    if (r && r->number < top) used[r->number] = true;
  for (auto& r : reentries)
    if (r && Side::ReentryNumber(*r) < top) used[Side::ReentryNumber(*r)] = true;
  // Unlike the ids, gaps are filled. With a limit of 5 and the numbers 1, 2 and 4 in use the
  // result is 3; once 3 is taken too, the call returns 0 and number keeps its old value.
  for (size_t n = 1; n < top; ++n) {
    if (!used[n]) {
      number = static_cast<uint16_t>(n);
      return 1;
    }
  }
  return 0;
}

// Sets one level's entry to 0 in every record. Level ids outside the
// record's per-level room are ignored: writing there would overrun the record
// (or, for 0, its English name).
template <class Side>
void ClearLevel(CfgRecordArray<typename Side::Record>& records, uint16_t levelId) {
  if (levelId == 0 || levelId > P2_MAX_LEVELS) return;
  for (auto& r : records)
    if (r) Side::PerLevel(*r)[levelId - 1] = 0;
}

}  // namespace

// --- categories -------------------------------------------------------------------

p2_category_data* CSCCommonCfg::Config_Get_Category(uint16_t id) { return FindById(db_.categories, id); }

// Compares as int, so an id outside 16 bits matches nothing; narrowed first, 65537 would find
// category 1. When no category matches, out is left as it was.
int CSCCommonCfg::Config_Get_CategoryData_ByID(int id, p2_category_data* out) {
  for (auto& r : db_.categories)
    if (r && static_cast<int>(r->id) == id) return CopyOut(r.get(), out);
  return 0;
}

// The index is the position in the section, not an id, so it may name another category after a
// deletion. out is cleared before the range check, so a bad index leaves an empty record and not
// stale data.
int CSCCommonCfg::Config_Get_CategoryData_ByIndex(int index, p2_category_data* out) {
  if (!out) return 0;
  Clear(out);
  if (index < 0 || static_cast<size_t>(index) >= db_.categories.size()) return 0;
  return CopyOut(db_.categories[static_cast<size_t>(index)].get(), out);
}

uint16_t CSCCommonCfg::Config_Get_CategoryID_ByName(const char* name) { return IdByName(db_.categories, name); }

// Converts the text and passes it on to the overload above. The local string has to outlive that
// call, because c_str() points into it.
uint16_t CSCCommonCfg::Config_Get_CategoryID_ByName(const std::string& name) {
  std::string ansi = ToAnsi(name);
  return Config_Get_CategoryID_ByName(ansi.c_str());
}

std::string CSCCommonCfg::Config_Get_CategoryName_ByID(uint16_t id) { return NameOf(FindById(db_.categories, id)); }

// Proposes the lowest free id, unlike the sources and destinations, which go past the highest. Ids
// 1, 2 and 4 give 3.
int CSCCommonCfg::Config_Get_NewCatID(uint16_t& id) {
  std::vector<bool> used(0x10000, false);
  for (auto& r : db_.categories)
    if (r) used[r->id] = true;
  // Starts at 1, so id 0 is never proposed. If every id is taken the loop stops at 65536, and the
  // bound is tested before the vector is read at that index.
  uint32_t candidate = 1;
  while (candidate <= 0xFFFF && used[candidate]) ++candidate;
  // Written even when the result is 0; a candidate of 65536 would arrive here as id 0.
  id = static_cast<uint16_t>(candidate);
  return static_cast<int64_t>(candidate) <= maxCatCount_ ? 1 : 0;
}

int CSCCommonCfg::Config_IsValidCategoryName(const std::string& name, uint16_t id) {
  return IsValidFieldText(db_.categories, &p2_category_data::name, name, id);
}

// A category may keep its own name: only records with another id are compared.
int CSCCommonCfg::Config_IsCategoryValid(p2_category_data* cat) {
  if (!cat || !InRange(cat->id, maxCatCount_)) return 0;
  for (auto& r : db_.categories)
    if (r && r->id != cat->id && Field(r->name) == Field(cat->name)) return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_CategoryData(p2_category_data* cat) {
  if (!Config_IsCategoryValid(cat)) return 0;
  StoreRecord(db_.categories, *cat);
  SetModified(1);
  return 1;
}

// The record goes first, because ClearCategoryKeys leaves the keys alone as long as it still finds
// a category with the id.
int CSCCommonCfg::Config_Delete_Category_ByID(uint16_t id) {
  if (!RemoveFirst(db_.categories, id)) return 0;
  ClearCategoryKeys(id);
  return 1;
}

int CSCCommonCfg::Config_Delete_Category_ByName(const std::string& name) {
  const std::string ansi = ToAnsi(name);
  const p2_category_data* found = FindByName(db_.categories, ansi);
  if (!found) return 0;
  // The id is copied now because removing the record destroys what found points to.
  const uint16_t id = found->id;
  // Matches by address and not by id, so exactly the record found by name is removed, even if
  // another record has the same id.
  RemoveFirstWhere(db_.categories, [found](const p2_category_data& r) { return &r == found; });
  ClearCategoryKeys(id);
  return 1;
}

void CSCCommonCfg::ClearCategoryKeys(uint16_t id) {
  // A damaged file may hold the id twice: the keys then name the other.
  if (id == 0 || FindById(db_.categories, id)) return;
  if (ClearDataKeyValues(P2_KEY_CATEGORY, id)) SetModified(1);
}

// --- sources ----------------------------------------------------------------------

p2_com_source_data* CSCCommonCfg::Config_Get_Source(uint16_t id) { return FindById(db_.sources, id); }

int CSCCommonCfg::Config_GetSrcData_ById(uint16_t id, p2_com_source_data* out) {
  return ClearAndCopyOut(FindById(db_.sources, id), out);
}

int CSCCommonCfg::Config_GetSrcData_ByName(const std::string& name, p2_com_source_data* out) {
  return CopyOut(FindByField(db_.sources, &p2_com_source_data::name, ToAnsi(name)), out);
}

int CSCCommonCfg::Config_GetSrcData_ByEngName(const std::string& engName, p2_com_source_data* out) {
  return CopyOut(FindByField(db_.sources, &p2_com_source_data::engName, ToAnsi(engName)), out);
}

uint16_t CSCCommonCfg::Config_GetSrcID_ByName(const char* name) { return IdByName(db_.sources, name); }

int CSCCommonCfg::Config_Get_SourceEngname_ByID(uint16_t id, std::string& engName) {
  p2_com_source_data* rec = FindById(db_.sources, id);
  if (!rec) return 0;
  engName = Text(rec->engName);
  return 1;
}

uint16_t CSCCommonCfg::Config_Get_SrcReentryID_ByName(const std::string& name) {
  return Config_Get_SrcReentryID_ByName(ToAnsi(name).c_str());
}

// A source wins over a reentry of the same name, and 0 reports that neither was found. The null
// test is needed because a std::string must not be built from a null pointer.
uint16_t CSCCommonCfg::Config_Get_SrcReentryID_ByName(const char* name) {
  const std::string ansi = name ? name : "";
  if (auto* s = FindByField(db_.sources, &p2_com_source_data::name, ansi)) return s->id;
  if (auto* r = FindByField(db_.reentries, &p2_com_reentry_data::name, ansi)) return r->srcId;
  return 0;
}

uint16_t CSCCommonCfg::Config_Get_SrcReentryId_ByEngName(const std::string& engName) {
  const std::string ansi = ToAnsi(engName);
  if (auto* s = FindByField(db_.sources, &p2_com_source_data::engName, ansi)) return s->id;
  if (auto* r = FindByField(db_.reentries, &p2_com_reentry_data::engName, ansi)) return r->srcId;
  return 0;
}

// Returns the English name, not the name field, of the source or else of the reentry with that
// source id. The result is an empty string when neither exists.
std::string CSCCommonCfg::Config_Get_SrcReentryName_ById(uint16_t id) {
  if (auto* s = FindById(db_.sources, id)) return Text(s->engName);
  for (auto& r : db_.reentries)
    if (r && r->srcId == id) return Text(r->engName);
  return std::string();
}

int CSCCommonCfg::Config_Get_Current_Source_Count() { return static_cast<int>(db_.sources.size()); }

int CSCCommonCfg::Config_Get_NewSrcID(uint16_t& id) {
  return NewSideId<SourceSide>(db_.sources, db_.reentries, maxSrcCount_, id);
}

int CSCCommonCfg::Config_Get_NewSrcNumber(uint16_t& number) {
  return NewSideNumber<SourceSide>(db_.sources, db_.reentries, maxSrcCount_, number);
}

int CSCCommonCfg::Config_IsValidSourceName(const std::string& name, uint16_t id) {
  return IsValidSideName<SourceSide>(db_.sources, db_.reentries, &p2_com_source_data::name, &p2_com_reentry_data::name,
                                     name, id);
}

int CSCCommonCfg::Config_IsValidSourceNickName(const std::string& nickName, uint16_t id) {
  return IsValidSideName<SourceSide>(db_.sources, db_.reentries, &p2_com_source_data::nickName,
                                     &p2_com_reentry_data::nickName, nickName, id);
}

int CSCCommonCfg::Config_IsValidSourceEngName(const std::string& engName, uint16_t id) {
  return IsValidSideName<SourceSide>(db_.sources, db_.reentries, &p2_com_source_data::engName,
                                     &p2_com_reentry_data::engName, engName, id);
}

// Accepts every number and leaves the string argument untouched.
int CSCCommonCfg::Config_IsValidSourceNumber(int, uint16_t, std::string&) { return 1; }

// Inputs up to the level's own count pass, 0 included. The fixed ranges pass whatever that count
// is, and the last of them only for configuration versions V2 and V3. With levelInputs at 128,
// input 129 is refused, 4100 is accepted and 16001 depends on the version.
int CSCCommonCfg::Config_IsValidSourceInput(uint16_t input, uint16_t levelInputs) const {
  if (input <= levelInputs) return 1;
  if (input >= 4097 && input <= 4128) return 1;
  if (input >= 8193 && input <= 10241) return 1;
  const bool numbered = configureVersion_ == SC_CONFIGURE_V2 || configureVersion_ == SC_CONFIGURE_V3;
  return numbered && input >= 16001 && input <= 16032 ? 1 : 0;
}

int CSCCommonCfg::Config_IsSourceValid(p2_com_source_data* src) {
  return IsSideRecordValid<SourceSide>(db_.sources, db_.reentries, src, maxSrcCount_);
}

int CSCCommonCfg::Config_Set_SrcData(p2_com_source_data* src) {
  if (!Config_IsSourceValid(src)) return 0;
  StoreRecord(db_.sources, *src);
  SetModified(1);
  return 1;
}

// Clears what refers to the source before removing the record, since a later source given the same
// id would otherwise inherit those references. Salvo entries that lose their last source here are
// erased as well. An unknown id returns 0 before anything is touched.
int CSCCommonCfg::Config_Delete_Source(uint16_t id) {
  if (!FindById(db_.sources, id)) return 0;
  // The qualified names bind these calls to this class's own versions, even where a derived class
  // overrides them.
  CSCCommonCfg::Config_Delete_Blocking_Source(id);
  CSCCommonCfg::Config_Delete_TielineSrc_BySrcID(id);
  CSCCommonCfg::Config_Delete_SalvoEntry_BySrcID(id);
  CSCCommonCfg::Config_Clear_Source_IncList_SourceFlags(id);
  CSCCommonCfg::Config_Clear_SoftSrc_SourceIDs(id);
  CSCCommonCfg::Config_Clear_DKList_Values(P2_KEY_SOURCE, id);
  RemoveFirst(db_.sources, id);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Clear_Source_ByLevID(uint16_t levelId) {
  ClearLevel<SourceSide>(db_.sources, levelId);
  // Raised even when the level id is out of range and ClearLevel changed nothing.
  SetModified(1);
  return 1;
}

// --- destinations -------------------------------------------------------------------

p2_com_destination_data* CSCCommonCfg::Config_Get_Destination(uint16_t id) { return FindById(db_.destinations, id); }

int CSCCommonCfg::Config_GetDestData_ById(uint16_t id, p2_com_destination_data* out) {
  return ClearAndCopyOut(FindById(db_.destinations, id), out);
}

int CSCCommonCfg::Config_GetDestData_ByName(const std::string& name, p2_com_destination_data* out) {
  return CopyOut(FindByField(db_.destinations, &p2_com_destination_data::name, ToAnsi(name)), out);
}

int CSCCommonCfg::Config_GetDestData_ByEngName(const std::string& engName, p2_com_destination_data* out) {
  return CopyOut(FindByField(db_.destinations, &p2_com_destination_data::engName, ToAnsi(engName)), out);
}

uint16_t CSCCommonCfg::Config_GetDestID_ByName(const char* name) { return IdByName(db_.destinations, name); }

int CSCCommonCfg::Config_Get_DestEngname_ByID(uint16_t id, std::string& engName) {
  p2_com_destination_data* rec = FindById(db_.destinations, id);
  if (!rec) return 0;
  engName = Text(rec->engName);
  return 1;
}

uint16_t CSCCommonCfg::Config_Get_DestReentryId_ByName(const std::string& name) {
  return Config_Get_DestReentryId_ByName(ToAnsi(name).c_str());
}

// Same order as on the source side: destinations first, then reentries, here answering with the
// reentry's destId. 0 means that nothing matched.
uint16_t CSCCommonCfg::Config_Get_DestReentryId_ByName(const char* name) {
  const std::string ansi = name ? name : "";
  if (auto* d = FindByField(db_.destinations, &p2_com_destination_data::name, ansi)) return d->id;
  if (auto* r = FindByField(db_.reentries, &p2_com_reentry_data::name, ansi)) return r->destId;
  return 0;
}

uint16_t CSCCommonCfg::Config_Get_DestReentryId_ByEngName(const std::string& engName) {
  const std::string ansi = ToAnsi(engName);
  if (auto* d = FindByField(db_.destinations, &p2_com_destination_data::engName, ansi)) return d->id;
  if (auto* r = FindByField(db_.reentries, &p2_com_reentry_data::engName, ansi)) return r->destId;
  return 0;
}

// As with the sources, the text returned is the English name, and it is empty for an unknown id.
std::string CSCCommonCfg::Config_Get_DestReentryName_ById(uint16_t id) {
  if (auto* d = FindById(db_.destinations, id)) return Text(d->engName);
  for (auto& r : db_.reentries)
    if (r && r->destId == id) return Text(r->engName);
  return std::string();
}

int CSCCommonCfg::Config_Get_Current_Destination_Count() { return static_cast<int>(db_.destinations.size()); }

int CSCCommonCfg::Config_Get_NewDestID(uint16_t& id) {
  return NewSideId<DestSide>(db_.destinations, db_.reentries, maxDestCount_, id);
}

int CSCCommonCfg::Config_Get_NewDestNumber(uint16_t& number) {
  return NewSideNumber<DestSide>(db_.destinations, db_.reentries, maxDestCount_, number);
}

int CSCCommonCfg::Config_IsValidDestName(const std::string& name, uint16_t id) {
  return IsValidSideName<DestSide>(db_.destinations, db_.reentries, &p2_com_destination_data::name,
                                   &p2_com_reentry_data::name, name, id);
}

int CSCCommonCfg::Config_IsValidDestNickName(const std::string& nickName, uint16_t id) {
  return IsValidSideName<DestSide>(db_.destinations, db_.reentries, &p2_com_destination_data::nickName,
                                   &p2_com_reentry_data::nickName, nickName, id);
}

int CSCCommonCfg::Config_IsValidDestEngName(const std::string& engName, uint16_t id) {
  return IsValidSideName<DestSide>(db_.destinations, db_.reentries, &p2_com_destination_data::engName,
                                   &p2_com_reentry_data::engName, engName, id);
}

int CSCCommonCfg::Config_IsValidDestNumber(int, uint16_t, std::string&) { return 1; }

int CSCCommonCfg::Config_IsDestValid(p2_com_destination_data* dest) {
  return IsSideRecordValid<DestSide>(db_.destinations, db_.reentries, dest, maxDestCount_);
}

int CSCCommonCfg::Config_Set_DestData(p2_com_destination_data* dest) {
  if (!Config_IsDestValid(dest)) return 0;
  StoreRecord(db_.destinations, *dest);
  SetModified(1);
  return 1;
}

// Follows the pattern of Config_Delete_Source: references first, the record last. Salvo entries
// for the destination are erased whole, since an entry has just one destination. Panels that have
// it as their default are handled here too.
int CSCCommonCfg::Config_Delete_Destination(uint16_t id) {
  if (!FindById(db_.destinations, id)) return 0;
  CSCCommonCfg::Config_Delete_Blocking_Destination(id);
  CSCCommonCfg::Config_Delete_SalvoEntry_ByDestID(id);
  CSCCommonCfg::Config_Clear_Dest_IncList_DestFlags(id);
  CSCCommonCfg::Config_Clear_SoftDest_DestIDs(id);
  CSCCommonCfg::Config_Clear_PanelDefDest(id);
  CSCCommonCfg::Config_Clear_DKList_Values(P2_KEY_DESTINATION, id);
  CSCCommonCfg::Config_Delete_SyncRefDef_ByDestId(id);
  RemoveFirst(db_.destinations, id);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Clear_Destination_ByLevID(uint16_t levelId) {
  ClearLevel<DestSide>(db_.destinations, levelId);
  SetModified(1);
  return 1;
}
