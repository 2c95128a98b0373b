// Reentries, tielines, tieline sources, sync-reference definitions and
// blocking entries of the router database.
#include <stdexcept>
#include <string_view>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/CfgRecordOps.h"
#include "corvane/model/SCCommonCfg.h"

using namespace corvane::cfgrecords;
using namespace corvane::cfgtext;

namespace {

// A reentry is listed among the sources and among the destinations: its name
// must be free among both and among the other reentries. The id is the
// reentry's own; sources and destinations number their records on their own,
// so none of them is skipped.
template <size_t N>
bool ReentryFieldFree(const CSCCommonCfg::Database& db, char (p2_com_source_data::*srcField)[N],
                      char (p2_com_destination_data::*destField)[N], char (p2_com_reentry_data::*reentryField)[N],
                      std::string_view ansi, uint16_t id) {
  return !FieldUsed(db.sources, srcField, ansi, 0) && !FieldUsed(db.destinations, destField, ansi, 0) &&
         !FieldUsed(db.reentries, reentryField, ansi, id);
}

// A reentry text as typed: it fits its field and is free (1), or not (0).
template <size_t N>
int ReentryTextValid(const CSCCommonCfg::Database& db, char (p2_com_source_data::*srcField)[N],
                     char (p2_com_destination_data::*destField)[N], char (p2_com_reentry_data::*reentryField)[N],
                     const std::string& text, uint16_t id) {
  // The length is judged on the text as typed, while the search compares its ANSI form with the
  // stored fields.
  if (!LengthOk(text, N)) return 0;
  return ReentryFieldFree(db, srcField, destField, reentryField, ToAnsi(text), id) ? 1 : 0;
}

}  // namespace

// --- reentries -------------------------------------------------------------------

p2_com_reentry_data* CSCCommonCfg::Config_Get_Reentry(uint16_t id) { return FindById(db_.reentries, id); }

// The record is copied to the caller, whereas Config_Get_Reentry hands out a pointer into the
// database.
int CSCCommonCfg::Config_GetReentryData_ByID(uint16_t id, p2_com_reentry_data* out) {
  return CopyOut(Config_Get_Reentry(id), out);
}

// The first reentry with this source id wins. Without a match the result is 0 and the caller's
// record keeps its old content.
int CSCCommonCfg::Config_GetReentryData_BySrcID(uint16_t srcId, p2_com_reentry_data* out) {
  if (!out) return 0;
  for (const auto& r : db_.reentries)
    if (r && r->srcId == srcId) {
      *out = *r;
      return 1;
    }
  return 0;
}

// Works like the lookup by source id, but on the destination side of the reentry.
int CSCCommonCfg::Config_GetReentryData_ByDestID(uint16_t destId, p2_com_reentry_data* out) {
  if (!out) return 0;
  for (const auto& r : db_.reentries)
    if (r && r->destId == destId) {
      *out = *r;
      return 1;
    }
  return 0;
}

int CSCCommonCfg::Config_GetReentryData_ByEngName(const std::string& engName, p2_com_reentry_data* out) {
  return CopyOut(FindByField(db_.reentries, &p2_com_reentry_data::engName, ToAnsi(engName)), out);
}

int CSCCommonCfg::Config_Get_NewReentryID(uint16_t& id) { return NewId(db_.reentries, maxReentryCount_, id); }

// exceptId names the reentry being edited, so that it does not clash with itself; 0 excludes
// nothing and every stored reentry counts.
int CSCCommonCfg::Config_IsExisting_ReentrySrc(uint16_t srcId, uint16_t exceptId) {
  for (const auto& r : db_.reentries)
    if (r && r->srcId == srcId && (exceptId == 0 || r->id != exceptId)) return 1;
  return 0;
}

int CSCCommonCfg::Config_IsExisting_ReentryDest(uint16_t destId, uint16_t exceptId) {
  for (const auto& r : db_.reentries)
    if (r && r->destId == destId && (exceptId == 0 || r->id != exceptId)) return 1;
  return 0;
}

// A reentry takes an id from the same range as the real sources, so the id must belong neither to
// a source nor to another reentry. If reentry 3 already holds source id 40, the call (40, 3) gives
// 1 and (40, 5) gives 0.
int CSCCommonCfg::Config_IsValid_ReentrySrcID(uint16_t srcId, uint16_t reentryId) {
  if (srcId < 1 || srcId > maxSrcCount_) return 0;
  if (Config_Get_Source(srcId)) return 0;
  return Config_IsExisting_ReentrySrc(srcId, reentryId) ? 0 : 1;
}

// The same rule on the destination side: the id lies in 1 to maxDestCount_, no destination has it
// and no other reentry uses it.
int CSCCommonCfg::Config_IsValid_ReentryDestID(uint16_t destId, uint16_t reentryId) {
  if (destId < 1 || destId > maxDestCount_) return 0;
  if (Config_Get_Destination(destId)) return 0;
  return Config_IsExisting_ReentryDest(destId, reentryId) ? 0 : 1;
}

int CSCCommonCfg::Config_IsValidRentrySourceNumber(int, uint16_t, std::string&) { return 1; }

int CSCCommonCfg::Config_IsValidRentryDestNumber(int, uint16_t, std::string&) { return 1; }

// Passing the reentry's own id lets an unchanged name be accepted again while it is edited. The
// nickname and English name checks work the same way, each against its own field.
int CSCCommonCfg::Config_IsValidReentryName(const std::string& name, uint16_t id) {
  return ReentryTextValid(db_, &p2_com_source_data::name, &p2_com_destination_data::name, &p2_com_reentry_data::name,
                          name, id);
}

int CSCCommonCfg::Config_IsValidReentryNickName(const std::string& nickName, uint16_t id) {
  return ReentryTextValid(db_, &p2_com_source_data::nickName, &p2_com_destination_data::nickName,
                          &p2_com_reentry_data::nickName, nickName, id);
}

int CSCCommonCfg::Config_IsValidReentryEngName(const std::string& engName, uint16_t id) {
  return ReentryTextValid(db_, &p2_com_source_data::engName, &p2_com_destination_data::engName,
                          &p2_com_reentry_data::engName, engName, id);
}

// Returns 1 for a record that may be stored and 0 at the first rule broken, with no hint as to
// which one. The record need not be in the database yet; nothing is changed here.
int CSCCommonCfg::Config_IsReentryValid(p2_com_reentry_data* reentry) {
  if (!reentry) return 0;
  const uint16_t id = reentry->id;
  // The fields are compared whole, as they stand (up to the first NUL).
  using R = p2_com_reentry_data;
  using S = p2_com_source_data;
  using D = p2_com_destination_data;
  if (!ReentryFieldFree(db_, &S::engName, &D::engName, &R::engName, Field(reentry->engName), id)) return 0;
  if (!ReentryFieldFree(db_, &S::nickName, &D::nickName, &R::nickName, Field(reentry->nickName), id)) return 0;
  if (!ReentryFieldFree(db_, &S::name, &D::name, &R::name, Field(reentry->name), id)) return 0;
  if (!InRange(id, maxReentryCount_)) return 0;
  // The record's own id is passed along so that saving an existing reentry with the same source
  // and destination ids is not taken for a duplicate.
  if (!Config_IsValid_ReentrySrcID(reentry->srcId, id)) return 0;
  if (!Config_IsValid_ReentryDestID(reentry->destId, id)) return 0;
  std::string message;
  if (!Config_IsValidRentrySourceNumber(reentry->srcNumber, id, message)) return 0;
  if (!Config_IsValidRentryDestNumber(reentry->destNumber, id, message)) return 0;
  return 1;
}

// A null record is refused by the validator, so it needs no test of its own here.
int CSCCommonCfg::Config_Set_ReentryData(p2_com_reentry_data* reentry) {
  if (!Config_IsReentryValid(reentry)) return 0;
  StoreRecord(db_.reentries, *reentry);
  SetModified(1);
  return 1;
}

// Clears whatever refers to the reentry's source and destination ids, then removes the record. An
// unknown id gives 0 and changes nothing, unlike the tieline and blocking deletions below, which
// report 1 even then.
int CSCCommonCfg::Config_Delete_Reentry(uint16_t id) {
  const p2_com_reentry_data* reentry = Config_Get_Reentry(id);
  if (!reentry) return 0;
  SetModified(1);
  // Both ids are copied out first, so the long cleanup that follows does not have to read them
  // through a pointer into the database.
  const uint16_t srcId = reentry->srcId;
  const uint16_t destId = reentry->destId;
  // Salvo entries, include lists, key values and soft sources or destinations hold plain ids. A
  // leftover would point at nothing now, and at the wrong record once the id is given out again.
  Config_Delete_SalvoEntry_BySrcID(srcId);
  Config_Delete_SalvoEntry_ByDestID(destId);
  Config_Clear_Source_IncList_SourceFlags(srcId);
  Config_Clear_Dest_IncList_DestFlags(destId);
  Config_Clear_DKList_Values(P2_KEY_SOURCE, srcId);
  Config_Clear_DKList_Values(P2_KEY_DESTINATION, destId);
  Config_Clear_SoftSrc_SourceIDs(srcId);
  Config_Clear_SoftDest_DestIDs(destId);
  // Blocks, tieline sources and sync references take no reentry, but one read
  // from a file or a controller would name the next record given the id.
  Config_Delete_Blocking_Source(srcId);
  Config_Delete_Blocking_Destination(destId);
  Config_Delete_TielineSrc_BySrcID(srcId);
  Config_Delete_SyncRefDef_ByDestId(destId);
  // Unlike a destination's deletion, the panels' two level destinations go too.
  for (auto& p : db_.panels) {
    if (!p) continue;
    // Valid destination ids start at 1, so 0 leaves the panel field naming no destination.
    if (p->defaultDest == destId) p->defaultDest = 0;
    if (p->dest1 == destId) p->dest1 = 0;
    if (p->dest2 == destId) p->dest2 = 0;
  }
  // Its key pictures are made under its source and destination ids.
  for (_p2_data_key_com key :
       {_p2_data_key_com{P2_KEY_SOURCE, srcId, 0}, _p2_data_key_com{P2_KEY_DESTINATION, destId, 0}})
    DeleteImage(key);
  // The record goes last, after the references to its ids have been cleared.
  RemoveFirst(db_.reentries, id);
  return 1;
}

// --- tielines -----------------------------------------------------------------------

p2_tieline_data* CSCCommonCfg::Config_Get_Tieline(uint16_t id) { return FindById(db_.tielines, id); }

int CSCCommonCfg::Config_Get_TielineData_ByID(uint16_t id, p2_tieline_data* out) {
  return CopyOut(Config_Get_Tieline(id), out);
}

int CSCCommonCfg::Config_GetTielineData_ByEngName(const std::string& engName, p2_tieline_data* out) {
  return CopyOut(FindByField(db_.tielines, &p2_tieline_data::engName, ToAnsi(engName)), out);
}

int CSCCommonCfg::Config_Get_NewTielineID(uint16_t& id) { return NewId(db_.tielines, maxTielineCount_, id); }

int CSCCommonCfg::Config_IsValidTielineName(const std::string& name, uint16_t id) {
  return IsValidFieldText(db_.tielines, &p2_tieline_data::name, name, id);
}

int CSCCommonCfg::Config_IsValidTielineNickName(const std::string& nickName, uint16_t id) {
  return IsValidFieldText(db_.tielines, &p2_tieline_data::nickName, nickName, id);
}

// Id 0 never counts as the owner of a name. If tieline 4 holds the name, the result is 1 for id 4
// but 0 for id 5 and for id 0.
int CSCCommonCfg::Config_IsValidTielineEngName(const std::string& engName, uint16_t id) {
  if (!LengthOk(engName, sizeof(p2_tieline_data::engName))) return 0;
  // Only the first tieline with the name decides.
  p2_tieline_data found;
  if (!Config_GetTielineData_ByEngName(engName, &found)) return 1;
  return (found.id == id && id != 0) ? 1 : 0;
}

// Direction matters: a tieline with srcLevel 2 and destLevel 1 answers the call (2, 1), not (1,
// 2).
int CSCCommonCfg::Config_IsExistingTieline(uint16_t srcSideLevel, uint16_t destSideLevel) {
  for (const auto& t : db_.tielines)
    if (t && t->srcLevel == srcSideLevel && t->destLevel == destSideLevel) return 1;
  return 0;
}

// Here 0 means valid and a negative code tells which rule failed first, the reverse of the 1 and 0
// of the reentry checks. Codes -3 to -5 concern the texts, -6 to -8 the output side, -9 to -11 the
// input side, and -12 and -13 clashes with other tielines.
int CSCCommonCfg::Config_IsTielineValid(p2_tieline_data* tieline) {
  if (!tieline) return -1;
  const uint16_t id = tieline->id;
  if (!InRange(id, maxTielineCount_)) return -2;
  // This validator, unlike the others, rejects empty names.
  const std::string engName = Text(tieline->engName);
  if (!Config_IsValidTielineEngName(engName, id)) return -3;
  const std::string nickName = Text(tieline->nickName);
  if (!Config_IsValidTielineNickName(nickName, id)) return -4;
  const std::string name = Text(tieline->name);
  if (!Config_IsValidTielineName(name, id)) return -5;

  const p2_com_level_data* outLevel = Config_Get_Level(tieline->destLevel);
  if (!outLevel) return -6;
  // Outputs count from 1. On a level with 16 outputs, 16 passes while 0 and 17 give -7.
  if (tieline->outputNumber == 0 || tieline->outputNumber > outLevel->numOutputs) return -7;
  // Per-level arrays have room for P2_MAX_LEVELS levels only.
  const size_t outIndex = static_cast<size_t>(tieline->destLevel) - 1;
  // The index is unsigned, so level 0 would wrap to a huge value and this single test covers both
  // ends. A tieline on level 2, output 5, is refused with -8 if a destination has 5 in output[1].
  if (outIndex < P2_MAX_LEVELS)
    for (const auto& d : db_.destinations)
      if (d && d->output[outIndex] == tieline->outputNumber) return -8;

  // The input side repeats the same steps with srcLevel: the level must exist, the number must lie
  // within its inputs, and no source may already use that input.
  const p2_com_level_data* inLevel = Config_Get_Level(tieline->srcLevel);
  if (!inLevel) return -9;
  if (tieline->inputNumber == 0 || tieline->inputNumber > inLevel->numInputs) return -10;
  const size_t inIndex = static_cast<size_t>(tieline->srcLevel) - 1;
  if (inIndex < P2_MAX_LEVELS)
    for (const auto& s : db_.sources)
      if (s && s->input[inIndex] == tieline->inputNumber) return -11;

  for (const auto& t : db_.tielines) {
    // The stored copy of the same tieline is skipped, otherwise saving it again would clash with
    // its own output and input.
    if (!t || t->id == id) continue;
    // An output can feed one tieline and an input can receive one. The same number on a different
    // level is no clash.
    if (t->destLevel == tieline->destLevel && t->outputNumber == tieline->outputNumber) return -12;
    if (t->srcLevel == tieline->srcLevel && t->inputNumber == tieline->inputNumber) return -13;
  }
  return 0;
}

// Passes the validator's code on to the caller, so success is 0 here and not 1. Nothing is stored
// or flagged unless the code is 0.
int CSCCommonCfg::Config_Set_TielineData(p2_tieline_data* tieline) {
  if (!tieline) return -1;
  const int code = Config_IsTielineValid(tieline);
  if (code != 0) return code;
  StoreRecord(db_.tielines, *tieline);
  SetModified(1);
  return 0;
}

// Reports 1 whether or not the tieline existed; the modified flag is raised only if one was
// removed.
int CSCCommonCfg::Config_Delete_Tieline(uint16_t id) {
  if (RemoveFirst(db_.tielines, id)) SetModified(1);
  return 1;
}

// A tieline needs both of its levels, so losing either end removes it.
int CSCCommonCfg::Config_Delete_Tieline_ByLevID(uint16_t levelId) {
  RemoveEvery(
      db_.tielines, [&](const p2_tieline_data& t) { return t.destLevel == levelId || t.srcLevel == levelId; },
      [this] { SetModified(1); });
  return 1;
}

// --- tieline sources -------------------------------------------------------------------

p2_tieline_source_data* CSCCommonCfg::Config_Get_TielineSource(uint16_t id) { return FindById(db_.tielineSources, id); }

int CSCCommonCfg::Config_Get_New_TielineSrcID(uint16_t& id) {
  return NewId(db_.tielineSources, maxTielineSrcCount_, id);
}

// A tieline source lets a source reach a level where it has no input of its own, by way of an
// input on otherLevel. The checks follow that path: the source exists, it has no input on the
// reached level, a tieline joins the two levels, and the input exists on the origin level.
int CSCCommonCfg::Config_IsTielineSrcValid(p2_tieline_source_data* tielineSrc) {
  if (!tielineSrc) return 0;
  if (!InRange(tielineSrc->id, maxTielineSrcCount_)) return 0;
  if (!InRange(tielineSrc->srcId, maxSrcCount_)) return 0;
  if (!InRange(tielineSrc->level, maxLevelCount_)) return 0;
  if (!InRange(tielineSrc->otherLevel, maxLevelCount_)) return 0;
  const p2_com_source_data* src = Config_Get_Source(tielineSrc->srcId);
  if (!src) return 0;
  const size_t reached = static_cast<size_t>(tielineSrc->level) - 1;
  // A nonzero entry means the source is wired to that level directly, so no tieline is wanted
  // there. Level 0 wraps to a huge index and is refused before the array is read.
  if (reached >= P2_MAX_LEVELS || src->input[reached] != 0) return 0;
  // The reached level is the tieline's srcLevel and the origin its destLevel. Reaching level 2
  // from level 1 thus needs a tieline with srcLevel 2 and destLevel 1, whose output is on level 1
  // and whose input is on level 2.
  if (!Config_IsExistingTieline(tielineSrc->level, tielineSrc->otherLevel)) return 0;
  const p2_com_level_data* origin = Config_Get_Level(tielineSrc->otherLevel);
  if (!origin) return 0;
  // The input number belongs to the origin level, so it is measured against that level's inputs
  // and not those of the reached one.
  if (tielineSrc->inputNumber == 0 || tielineSrc->inputNumber > origin->numInputs) return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_TielineSrcData(p2_tieline_source_data* tielineSrc) {
  if (!Config_IsTielineSrcValid(tielineSrc)) return 0;
  StoreRecord(db_.tielineSources, *tielineSrc);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_TielineSrc(uint16_t id) {
  if (RemoveFirst(db_.tielineSources, id)) SetModified(1);
  return 1;
}

// Both ends count: an entry is of no use once either the reached level or the origin level is
// gone.
int CSCCommonCfg::Config_Delete_TielineSrc_ByLevID(uint16_t levelId) {
  RemoveEvery(
      db_.tielineSources,
      [&](const p2_tieline_source_data& t) { return t.level == levelId || t.otherLevel == levelId; },
      [this] { SetModified(1); });
  return 1;
}

int CSCCommonCfg::Config_Delete_TielineSrc_BySrcID(uint16_t srcId) {
  RemoveEvery(
      db_.tielineSources, [&](const p2_tieline_source_data& t) { return t.srcId == srcId; },
      [this] { SetModified(1); });
  return 1;
}

// Fills a table with one slot per level, indexed by reached level minus 1; levels without an entry
// stay zeroed. The result counts the matching records, so a caller finds the filled slots by
// looking at their content, not by taking the first few.
int CSCCommonCfg::Config_Get_TielineSourceData(uint16_t srcId, std::vector<p2_tieline_source_data>& out) {
  const size_t levels = SlotCount(maxLevelCount_);
  out.clear();
  out.resize(levels, p2_tieline_source_data{});
  int stored = 0;
  for (const auto& t : db_.tielineSources) {
    if (!t || t->srcId != srcId) continue;
    // Slot 0 belongs to level 1, so level 0 or one past the table has no slot. The exception
    // leaves the caller's vector already cleared and perhaps partly filled.
    if (t->level == 0 || t->level > levels)
      throw std::invalid_argument("tieline source with a reached level out of range");
    out[t->level - 1] = *t;
    ++stored;
  }
  return stored;
}

// --- sync-reference definitions ------------------------------------------------------

p2_com_sync_reference_def_data* CSCCommonCfg::Config_Get_SyncRefDef(uint16_t destId) {
  // Definitions have no id of their own: the destination id is the key.
  return FindById(db_.syncRefs, destId);
}

int CSCCommonCfg::Config_Get_SyncRefDef_ByDestId(uint16_t destId, p2_com_sync_reference_def_data* out) {
  if (!out) return 0;
  const p2_com_sync_reference_def_data* def = Config_Get_SyncRefDef(destId);
  if (def == out) return 1;  // the stored record itself: clearing it would wipe it
  // A destination without a definition gives 0 and a cleared record, so no values from an earlier
  // call remain in it.
  Clear(out);
  if (!def) return 0;
  *out = *def;
  return 1;
}

// The destination must exist as a real one; a reentry's destination id does not do. Each reference
// looked at must be 0, 1 or 2.
int CSCCommonCfg::Config_IsSyncRefValid(p2_com_sync_reference_def_data* syncRef) {
  if (!syncRef) return 0;
  if (!InRange(syncRef->destId, maxDestCount_)) return 0;
  if (!Config_Get_Destination(syncRef->destId)) return 0;
  // Levels beyond the level limit are not looked at.
  for (size_t l = 0; l < LevelWidth(); ++l)
    if (syncRef->reference[l] > 2) return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_SyncRefData(p2_com_sync_reference_def_data* syncRef) {
  if (!Config_IsSyncRefValid(syncRef)) return 0;
  StoreRecord(db_.syncRefs, *syncRef);
  SetModified(1);
  return 1;
}

int CSCCommonCfg::Config_Delete_SyncRefDef_ByDestId(uint16_t destId) {
  RemoveEvery(
      db_.syncRefs, [&](const p2_com_sync_reference_def_data& d) { return d.destId == destId; },
      [this] { SetModified(1); });
  return 1;
}

// --- blocking entries ---------------------------------------------------------------

p2_blocking_data* CSCCommonCfg::Config_Get_Blocking(uint16_t id) { return FindById(db_.blocks, id); }

int CSCCommonCfg::Config_Get_BlockingData_ByID(uint16_t id, p2_blocking_data* out) {
  return CopyOut(Config_Get_Blocking(id), out);
}

int CSCCommonCfg::Config_Get_New_BlockingID(uint16_t& id) { return NewId(db_.blocks, maxBlockCount_, id); }

// Finds the entry for exactly this pair; 0 means that the pair is not blocked. Ids of 0 are turned
// away first, so they cannot match a record that holds zeros.
uint16_t CSCCommonCfg::Config_Get_BlockingId(uint16_t destId, uint16_t srcId) {
  if (destId == 0 || srcId == 0) return 0;
  for (const auto& b : db_.blocks)
    if (b && b->destId == destId && b->srcId == srcId) return b->id;
  return 0;
}

// Blocking joins a real source to a real destination. The reentry checks pass 0 as the exception,
// so any reentry holding either id refuses the entry.
int CSCCommonCfg::Config_IsBlockingValid(p2_blocking_data* blocking) {
  if (!blocking) return 0;
  if (!InRange(blocking->id, maxBlockCount_)) return 0;
  if (!Config_Get_Source(blocking->srcId)) return 0;
  if (!Config_Get_Destination(blocking->destId)) return 0;
  if (Config_IsExisting_ReentrySrc(blocking->srcId, 0)) return 0;
  if (Config_IsExisting_ReentryDest(blocking->destId, 0)) return 0;
  return 1;
}

int CSCCommonCfg::Config_Set_BlockingData(p2_blocking_data* blocking) {
  if (!Config_IsBlockingValid(blocking)) return 0;
  StoreRecord(db_.blocks, *blocking);
  SetModified(1);
  return 1;
}

// A missing id still gives 1, without raising the modified flag.
int CSCCommonCfg::Config_Delete_BlockingData(uint16_t id) {
  if (RemoveFirst(db_.blocks, id)) SetModified(1);
  return 1;
}

// Every entry goes: one left behind would block the next record given the id.
int CSCCommonCfg::Config_Delete_Blocking_Source(uint16_t srcId) {
  RemoveEvery(
      db_.blocks, [srcId](const p2_blocking_data& b) { return b.srcId == srcId; }, [this] { SetModified(1); });
  return 1;
}

// The destination side of the same cleanup. Config_Delete_Reentry calls both, because an entry may
// match by either end alone.
int CSCCommonCfg::Config_Delete_Blocking_Destination(uint16_t destId) {
  RemoveEvery(
      db_.blocks, [destId](const p2_blocking_data& b) { return b.destId == destId; }, [this] { SetModified(1); });
  return 1;
}
