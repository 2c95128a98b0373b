// The export writes SYS, LEV, CMP, CAT, SRC, DST, RTY, TIE, STL, SRN and SRD
// blocks in that order (the reduced writer leaves out RTY, TIE and STL); ids
// are walked up to the model's maximum counts.
#include "vorlign/maintenance/SCCfgTextWriter.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "corvane/model/CfgFieldText.h"
#include "corvane/model/SCCommonCfg.h"
#include "vorlign/core/VkException.h"

namespace {

// Thrown by the name check to abandon the export; the message is the user's text.
struct TextFormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The buffer may pass this by the length of one line, because the size is checked after each
// append.
constexpr size_t kFlushSize = 64 * 1024;

std::string Num(unsigned value) { return std::to_string(value); }

void DropTrailingCommas(std::string& line) {
  while (!line.empty() && line.back() == ',') line.pop_back();
}

// The default case covers type 1 as well as every unknown value, so asking for type 1 yields the
// fallback keyword. WriteCmpLines relies on that.
const char* CmpTypeKeyword(int32_t type) {
  switch (type) {
    case 2:
      return "DSK";
    case 3:
      return "YTV";
    default:
      return "KRL";
  }
}

const char* SmallScaleCmpTypeKeyword(int32_t type) {
  switch (type) {
    case 2:
      return "ORVIK";
    case 3:
      return "WMH";
    default:
      return "P2C";
  }
}

}  // namespace

// The earlier error, notice and component list are cleared first, so one writer can be used again.
// Bad names and failed writes arrive here as TextFormatError from any depth of the section
// writers, and the file is then left uncommitted.
bool CSCCfgTextWriter::WriteFile(const std::string& path) {
  VK_TRY
    success_ = 1;
    error_.clear();
    notice_.clear();
    defaultTyped_.clear();
    platform::AtomicFile file;
    if (!file.Open(path)) {
      error_ = "Failed to open the configuration file.";
      return false;
    }
    // Flush writes through this borrowed pointer to a local object, so it is reset to null on the
    // normal path and in the handler below before that object goes out of scope.
    file_ = &file;
    // An export abandoned by an exception can leave records in the buffer; without this they would
    // open the next file.
    buffer_.clear();
    try {
      WriteSections();
      // Line flushes only at the threshold, so the last records, or all of a small configuration,
      // are still in the buffer here.
      Flush();
    } catch (const TextFormatError& e) {
      file_ = nullptr;
      error_ = e.what();
      return false;
    }
    file_ = nullptr;
    if (!file.Commit()) {
      error_ = "Failed to open the configuration file.";
      return false;
    }
    // The notice is built only after the commit, so a failed export reports an error and no
    // notice.
    if (!defaultTyped_.empty()) notice_ = DefaultTypedNotice();
    return success_ != 0;
  VK_CATCH_RETURN("CSCCfgTextWriter::WriteFile()", false)
}

void CSCCfgTextWriter::WriteSections() {
  WriteSysRecords();
  WriteLevRecords();
  WriteCmpRecords();
  WriteCatRecords();
  WriteSrcRecords();
  WriteDstRecords();
  WriteRtyRecords();
  WriteTieRecords();
  WriteStlRecords();
  WriteSrnRecords();
  WriteSrdRecords();
}

// Since this may flush, a write failure can surface as an exception from any record, not just at
// the end.
void CSCCfgTextWriter::Line(std::string_view text) {
  buffer_.append(text);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) Flush();
}

// Without a file the text stays buffered. The buffer is emptied only after a successful write.
void CSCCfgTextWriter::Flush() {
  if (!file_ || buffer_.empty()) return;
  if (!file_->Write(buffer_)) throw TextFormatError("Failed to open the configuration file.");
  buffer_.clear();
}

// Kind and id serve only the error message: source 12 named "A,B" is reported as SRC 12 "A,B".
// Refusing commas also means that DropTrailingCommas can never cut into a name at the end of a
// line. The result is a view and owns nothing, so callers use or copy it while the record behind
// it still exists.
std::string_view CSCCfgTextWriter::Name(const char* kind, unsigned id, const char* field, size_t width) {
  const std::string_view name = corvane::cfgtext::Field(field, width);
  if (name.find_first_of("(),\r\n") != std::string_view::npos)
    throw TextFormatError("The configuration cannot be written as text: " + std::string(kind) + " " +
                          std::to_string(id) + " \"" + std::string(name) +
                          "\" holds a character the text format cannot carry.");
  return name;
}

// With components A and B and the keyword KRL, this gives "2 components were written as KRL, ...
// and will read back as KRL: A, B." WriteFile calls it only for a list that is not empty.
std::string CSCCfgTextWriter::DefaultTypedNotice() const {
  const size_t count = defaultTyped_.size();
  std::string names;
  for (const std::string& name : defaultTyped_) names += (names.empty() ? "" : ", ") + name;
  return std::to_string(count) + (count == 1 ? " component was" : " components were") + " written as " +
         defaultKeyword_ + ", a type the text file has no keyword for, and will read back as " + defaultKeyword_ +
         ": " + names + ".";
}

// An unknown level gives an empty name, so the record keeps its commas and the later fields keep
// their positions.
std::string_view CSCCfgTextWriter::LevelNick(uint16_t levelId) {
  const p2_com_level_data* level = model_->Config_Get_Level(levelId);
  return level ? Name("LEV", level->id, level->nickName, sizeof level->nickName) : std::string_view();
}

void CSCCfgTextWriter::WriteSysRecords() { WriteSysLines(true); }

void CSCCfgTextWriter::WriteSysLines(bool krlDelay) {
  if (!model_) return;
  const p2_com_system_parms_data* p = model_->GetSystemParamData();
  // The system has no id of its own; the 0 appears only in the message for a refused name.
  Line("(SYS,CFGID," + std::string(Name("SYS", 0, p->name, sizeof p->name)) + ")");
  Line("(SYS,CHOPRATE," + Num(p->chopRate) + ")");
  Line("(SYS,CASE,OFF)");
  if (krlDelay) Line("(SYS,KRLDLY," + Num(p->krlDelay) + ")");
}

void CSCCfgTextWriter::WriteLevRecords() {
  if (!model_) return;
  p2_com_level_data level{};
  // The same record is passed back to fetch the next level, so the body leaves it unchanged.
  for (int found = model_->Get_First_Level_Data(&level); found; found = model_->Get_Next_Level_Data(&level)) {
    std::string line = "(LEV," + std::string(Name("LEV", level.id, level.nickName, sizeof level.nickName)) + "," +
                       Num(level.id) + "," + Num(level.numInputs) + "," + Num(level.numOutputs);
    // One flag at most is written, and chopMode wins over portLevel. A level with neither ends
    // after its output count, as in "(LEV,VID,1,128,64)".
    if (level.chopMode)
      line += ",C";
    else if (level.portLevel)
      line += ",P";
    Line(line + ")");
  }
}

void CSCCfgTextWriter::WriteCmpRecords() { WriteCmpLines(CmpTypeKeyword); }

// The keyword function is the only difference between the two writers here; the level lookup and
// the fallback for unknown types are shared.
void CSCCfgTextWriter::WriteCmpLines(const char* (*typeKeyword)(int32_t type)) {
  if (!model_) return;
  // Levels list their components unless the lowest level lists none; then
  // the component's own level id is used.
  p2_com_level_data first{};
  // Decided once for all components from the first level alone. With no levels at all this is
  // false, and each component's own levelId is looked up.
  const bool byLists = model_->Get_First_Level_Data(&first) && first.compCount > 0;
  p2_com_component_data comp{};
  for (int found = model_->Get_First_Comp_Data(&comp); found; found = model_->Get_Next_Comp_Data(&comp)) {
    std::string_view levelNick;
    if (!byLists) {
      levelNick = LevelNick(comp.levelId);
    } else {
      p2_com_level_data level{};
      // The first level that lists the component wins. If none does, the level field stays empty;
      // the component's own levelId is not tried.
      for (int more = model_->Get_First_Level_Data(&level); more; more = model_->Get_Next_Level_Data(&level)) {
        // Packed record: its members are read one by one, never through a pointer.
        const size_t count = std::min<size_t>(level.compCount, sizeof level.compIds / sizeof level.compIds[0]);
        bool lists = false;
        // The count is capped at the array's length, so an oversized compCount cannot lead past
        // compIds.
        for (size_t i = 0; i < count && !lists; ++i) lists = level.compIds[i] == comp.id;
        if (lists) {
          // Looked up again by id because the local level record ends with this block, while
          // levelNick is used after it.
          levelNick = LevelNick(level.id);
          break;
        }
      }
    }
    const std::string_view nick = Name("CMP", comp.id, comp.nickName, sizeof comp.nickName);
    // Types 1 to 3 have keywords; any other is written as type 1's and reads back as it.
    if (comp.compType < 1 || comp.compType > 3) {
      // A component of type 7 gets "KRL" from the standard function. Both the keyword and the
      // nickname are kept for the notice, which WriteFile builds once the file is in place.
      defaultKeyword_ = typeKeyword(1);
      defaultTyped_.emplace_back(nick);
    }
    Line("(CMP," + std::string(nick) + "," + std::string(levelNick) + "," + Num(comp.inputOffset) + "," +
         Num(comp.outputOffset) + "," + typeKeyword(comp.compType) + "," + Num(comp.strobe) + ")");
  }
}

void CSCCfgTextWriter::WriteCatRecords() {
  if (!model_) return;
  // The second bound protects the cast: id 65536 would wrap to 0 as a 16-bit value. Ids with no
  // category are skipped, so gaps in the numbering leave no line.
  for (int id = 1; id <= model_->GetMaxCatCount() && id <= 0xFFFF; ++id)
    if (const p2_category_data* cat = model_->Config_Get_Category(static_cast<uint16_t>(id)))
      Line("(CAT," + std::string(Name("CAT", cat->id, cat->name, sizeof cat->name)) + ")");
}

namespace {
// Limits the loops over the per-level arrays to P2_MAX_LEVELS entries. A negative count becomes 0
// here; cast directly to size_t it would be huge.
size_t LevelSlots(const CSCCommonCfg& model) {
  return static_cast<size_t>(std::clamp(model.GetMaxLevelCount(), 0, static_cast<int>(P2_MAX_LEVELS)));
}
}  // namespace

void CSCCfgTextWriter::WriteSrcRecords() {
  if (!model_) return;
  const size_t levels = LevelSlots(*model_);
  for (int id = 1; id <= model_->GetMaxSrcCount() && id <= 0xFFFF; ++id) {
    const p2_com_source_data* src = model_->Config_Get_Source(static_cast<uint16_t>(id));
    if (!src) continue;
    std::string line =
        "(SRC," + std::string(Name("SRC", src->id, src->engName, sizeof src->engName)) + "," + Num(src->id);
    for (size_t l = 0; l < levels; ++l) {
      line += ',';
      // A zero input leaves the field empty, but its comma stays, since a field's position tells
      // its level.
      if (src->input[l]) line += Num(src->input[l]);
    }
    // Inputs 5, 0, 7, 0 give ",5,,7," and are cut to ",5,,7". The gap in the middle must stay.
    // With no inputs the trimming stops at the id, which is always present.
    DropTrailingCommas(line);
    Line(line + ")");
  }
}

// Built like the SRC lines, from the outputs: destination MON1 with id 4 and outputs 0, 3 becomes
// "(DST,MON1,4,,3)".
void CSCCfgTextWriter::WriteDstRecords() {
  if (!model_) return;
  const size_t levels = LevelSlots(*model_);
  for (int id = 1; id <= model_->GetMaxDestCount() && id <= 0xFFFF; ++id) {
    const p2_com_destination_data* dst = model_->Config_Get_Destination(static_cast<uint16_t>(id));
    if (!dst) continue;
    std::string line =
        "(DST," + std::string(Name("DST", dst->id, dst->engName, sizeof dst->engName)) + "," + Num(dst->id);
    for (size_t l = 0; l < levels; ++l) {
      line += ',';
      if (dst->output[l]) line += Num(dst->output[l]);
    }
    DropTrailingCommas(line);
    Line(line + ")");
  }
}

// The source and destination are written as ids here, whereas TIE, STL and SRD records refer to
// other records by name.
void CSCCfgTextWriter::WriteRtyRecords() {
  if (!model_) return;
  for (int id = 1; id <= model_->GetMaxReentryCount() && id <= 0xFFFF; ++id)
    if (const p2_com_reentry_data* r = model_->Config_Get_Reentry(static_cast<uint16_t>(id)))
      Line("(RTY," + std::string(Name("RTY", r->id, r->engName, sizeof r->engName)) + "," + Num(r->srcId) + "," +
           Num(r->destId) + ")");
}

// The destination level is paired with the output number and comes first; the source level with
// the input number follows.
void CSCCfgTextWriter::WriteTieRecords() {
  if (!model_) return;
  for (int id = 1; id <= model_->GetMaxTielineCount() && id <= 0xFFFF; ++id)
    if (const p2_tieline_data* t = model_->Config_Get_Tieline(static_cast<uint16_t>(id)))
      Line("(TIE," + std::string(Name("TIE", t->id, t->engName, sizeof t->engName)) + "," +
           std::string(LevelNick(t->destLevel)) + "," + Num(t->outputNumber) + "," +
           std::string(LevelNick(t->srcLevel)) + "," + Num(t->inputNumber) + ")");
}

// The source id is tried as a real source first and then as the source side of a reentry. If
// neither is found, the name field is empty and the line is still written.
void CSCCfgTextWriter::WriteStlRecords() {
  if (!model_) return;
  for (int id = 1; id <= model_->GetMaxTielineSrcCount() && id <= 0xFFFF; ++id) {
    const p2_tieline_source_data* t = model_->Config_Get_TielineSource(static_cast<uint16_t>(id));
    if (!t) continue;
    std::string_view source;
    // Declared outside the if because source may be a view into this record, which must last until
    // the copy below.
    p2_com_reentry_data reentry{};
    if (const p2_com_source_data* src = model_->Config_Get_Source(t->srcId))
      source = Name("SRC", src->id, src->engName, sizeof src->engName);
    else if (model_->Config_GetReentryData_BySrcID(t->srcId, &reentry))
      source = Name("RTY", reentry.id, reentry.engName, sizeof reentry.engName);
    const std::string sourceName(source);
    Line("(STL," + sourceName + "," + std::string(LevelNick(t->level)) + "," + std::string(LevelNick(t->otherLevel)) +
         "," + Num(t->inputNumber) + ")");
  }
}

// The closing number is the reference's fixed slot: if only the second is valid, it is still
// written with 2.
void CSCCfgTextWriter::WriteSrnRecords() {
  if (!model_) return;
  const p2_com_system_parms_data* p = model_->GetSystemParamData();
  if (p->syncRef1Valid) Line("(SRN," + std::string(Name("SRN", 1, p->syncRef1Name, sizeof p->syncRef1Name)) + ",1)");
  if (p->syncRef2Valid) Line("(SRN," + std::string(Name("SRN", 2, p->syncRef2Name, sizeof p->syncRef2Name)) + ",2)");
}

void CSCCfgTextWriter::WriteSrdRecords() {
  if (!model_) return;
  const p2_com_system_parms_data* p = model_->GetSystemParamData();
  // An invalid reference gets an empty name, so levels that point to it are written as empty
  // fields.
  const std::string ref1 = p->syncRef1Valid ? std::string(Name("SRN", 1, p->syncRef1Name, sizeof p->syncRef1Name)) : "";
  const std::string ref2 = p->syncRef2Valid ? std::string(Name("SRN", 2, p->syncRef2Name, sizeof p->syncRef2Name)) : "";
  const size_t levels = LevelSlots(*model_);
  for (int id = 1; id <= model_->GetMaxSyncRefCount() && id <= 0xFFFF; ++id) {
    const p2_com_sync_reference_def_data* def = model_->Config_Get_SyncRefDef(static_cast<uint16_t>(id));
    if (!def) continue;
    std::string dest;
    p2_com_reentry_data reentry{};
    // A destination id may belong to a reentry instead, so that is the second lookup. The name is
    // copied into dest, which therefore does not depend on either record.
    if (const p2_com_destination_data* d = model_->Config_Get_Destination(def->destId))
      dest = Name("DST", d->id, d->engName, sizeof d->engName);
    else if (model_->Config_GetReentryData_ByDestID(def->destId, &reentry))
      dest = Name("RTY", reentry.id, reentry.engName, sizeof reentry.engName);
    std::string line = "(SRD," + dest;
    for (size_t l = 0; l < levels; ++l) {
      // With names REFA and REFB, references 1, 0, 2, 0 for MON1 give "(SRD,MON1,REFA,,REFB)". Any
      // value other than 1 or 2 leaves its field empty.
      line += ",";
      if (def->reference[l] == 1)
        line += ref1;
      else if (def->reference[l] == 2)
        line += ref2;
    }
    DropTrailingCommas(line);
    Line(line + ")");
  }
}

// --- the reduced writer ----------------------------------------------------------------

void CSmallScaleCfgTextWriter::WriteSections() {
  // SYS and CMP resolve to this class's overrides; the other sections are the base class's own.
  WriteSysRecords();
  WriteLevRecords();
  WriteCmpRecords();
  WriteCatRecords();
  WriteSrcRecords();
  WriteDstRecords();
  WriteSrnRecords();
  WriteSrdRecords();
}

void CSmallScaleCfgTextWriter::WriteSysRecords() { WriteSysLines(false); }

// Components of unknown type fall back to "P2C" here, and the notice names that keyword too.
void CSmallScaleCfgTextWriter::WriteCmpRecords() { WriteCmpLines(SmallScaleCmpTypeKeyword); }
