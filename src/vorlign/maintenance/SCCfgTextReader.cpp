// The import: a check pass over the whole file, then one record a line, each
// applied before the next line is read.
#include "vorlign/maintenance/SCCfgTextReader.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>

#include "corvane/model/SCCommonCfg.h"
#include "platform/Text.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/maintenance/SCCfgTextFile.h"

namespace {

// Ties a word of the text file to the number the code switches on. Record keys, sub-kinds, panel
// models and option words share this one numbering.
struct Keyword {
  int code;
  const char* text;
};

// The panel models have no fixed designations: "PANEL" and their code.
constexpr Keyword kKeywords[] = {
    {1, "SYS"},      {2, "LEV"},      {3, "CMP"},      {4, "CAT"},      {5, "SRC"},      {6, "DST"},
    {7, "RTY"},      {8, "TIE"},      {9, "SRN"},      {10, "SRD"},     {11, "SVG"},     {12, "SVE"},
    {13, "LNK"},     {14, "PRT"},     {15, "PNL"},     {16, "LST"},     {17, "P1E"},     {18, "YSM"},
    {19, "TRK"},     {20, "NONE"},    {21, "KOVA"},    {22, "HEXA"},    {23, "CR"},      {24, "LF"},
    {25, "CL"},      {26, "A"},       {27, "C"},       {28, "D"},       {29, "E"},       {30, "G"},
    {31, "L"},       {32, "P"},       {33, "S"},       {34, "U"},       {35, "CFGID"},   {36, "CHOPRATE"},
    {37, "CASE"},    {38, "ON"},      {39, "OFF"},     {40, "DK"},      {41, "SK"},      {42, "SLVI"},
    {43, "SRCI"},    {44, "DSTI"},    {45, "SFT"},     {46, "PANEL46"}, {47, "PANEL47"}, {48, "PANEL48"},
    {49, "PANEL49"}, {50, "PANEL50"}, {51, "PANEL51"}, {52, "PANEL52"}, {53, "PANEL53"}, {54, "PANEL54"},
    {55, "PANEL55"}, {56, "PANEL56"}, {57, "PANEL57"}, {58, "PANEL58"}, {59, "PANEL59"}, {60, "PANEL60"},
    {61, "PANEL61"}, {62, "SSRC"},    {63, "SDST"},    {64, "STL"},     {65, "RCT"},     {66, "BLK"},
    {70, "PANEL70"}, {71, "PANEL71"}, {72, "PANEL72"}, {73, "PANEL73"}, {74, "PANEL74"}, {75, "PANEL75"},
    {76, "KRLDLY"},  {77, "PANEL77"}, {78, "DSC"},
};
// Codes 1 to 66 and 70 to 78 make 66 + 9 = 75 entries. The assertion catches an entry lost or
// added by accident, but not a wrong code.
static_assert(std::size(kKeywords) == 75);

// Groups the panel models by the fields their records hold. Status and None have no row in
// kLayoutFields: the first is read by ParseStatusPanel, the second has no fields read.
enum class Layout { Basic, Full, Crosspoint, Multibus, Preview, Status, Expansion, None, Compact };

// Maps a panel keyword's code to the values stored in the model: the type for the panel itself and
// the types for the key lists made for it.
struct PanelType {
  int code;
  int32_t panelType;  // the status model's type is chosen by its displays
  Layout layout;
  int32_t dataKeyType;   // 0: stays 0
  int32_t salvoKeyType;  // 0: stays 0
};

// Code 59 has type 0 here because ParseStatusPanel sets its type later from the displays it finds.
// Code 73 is a known keyword without a layout, so its record needs just the one field from
// kMinimumFields.
constexpr PanelType kPanelTypes[] = {
    {46, 17, Layout::Basic, 17, 0},  {47, 3, Layout::Basic, 3, 0},       {48, 4, Layout::Basic, 4, 0},
    {49, 16, Layout::Basic, 16, 0},  {50, 7, Layout::Full, 7, 7},        {51, 20, Layout::Crosspoint, 0, 0},
    {52, 5, Layout::Multibus, 5, 0}, {53, 9, Layout::Full, 9, 9},        {54, 10, Layout::Full, 10, 10},
    {55, 11, Layout::Full, 11, 11},  {56, 12, Layout::Full, 12, 12},     {57, 14, Layout::Basic, 14, 0},
    {58, 6, Layout::Preview, 6, 0},  {59, 0, Layout::Status, 0, 0},      {60, 18, Layout::Full, 18, 18},
    {61, 19, Layout::Full, 19, 19},  {70, 22, Layout::Expansion, 22, 0}, {71, 21, Layout::Expansion, 21, 0},
    {72, 24, Layout::Basic, 24, 0},  {73, 0, Layout::None, 0, 0},        {74, 23, Layout::Basic, 23, 0},
    {75, 15, Layout::Basic, 15, 0},  {77, 8, Layout::Compact, 8, 0},
};

// Null covers both an unknown word, which has code 0, and a keyword that is no panel model.
const PanelType* PanelTypeOf(int code) {
  for (const PanelType& t : kPanelTypes)
    if (t.code == code) return &t;
  return nullptr;
}

// The fields each panel layout reads from field 6 on, in file order (fields 1
// to 5: type, name, id, requester code, lock priority). The status layout
// reads its displays instead; a panel of no layout reads none.
using PF = CSCCfgTextReader::PanelField;
// The array has room for the longest layout, so shorter rows end in zero-filled slots that look
// like real enum values. Readers must stop at the count.
struct LayoutFieldRow {
  Layout layout;
  size_t count;
  PF fields[9];
};
constexpr LayoutFieldRow kLayoutFields[] = {
    {Layout::Basic, 5, {PF::StatusLevel, PF::StatusMethod, PF::LevelList, PF::DataKeyList, PF::DefaultDest}},
    {Layout::Full,
     9,
     {PF::StatusLevel, PF::StatusMethod, PF::LevelList, PF::DataKeyList, PF::SalvoKeyList, PF::SourceList, PF::DestList,
      PF::SalvoList, PF::DefaultDest}},
    {Layout::Compact,
     7,
     {PF::StatusLevel, PF::StatusMethod, PF::LevelList, PF::DataKeyList, PF::SourceList, PF::DestList,
      PF::DefaultDest}},
    {Layout::Expansion, 1, {PF::DataKeyList}},
    {Layout::Crosspoint,
     6,
     {PF::StatusLevel, PF::StatusMethod, PF::LevelList, PF::SourceList, PF::DestList, PF::DefaultDest}},
    {Layout::Multibus,
     7,
     {PF::StatusLevel, PF::StatusMethod, PF::LevelList, PF::DataKeyList, PF::SourceList, PF::DestList, PF::SalvoList}},
    {Layout::Preview, 5, {PF::StatusLevel, PF::StatusMethod, PF::LevelList, PF::DataKeyList, PF::SourceList}},
};

// Returns null for Status and None, which callers have to handle before they use a row.
const LayoutFieldRow* LayoutFieldsOf(Layout layout) {
  for (const LayoutFieldRow& row : kLayoutFields)
    if (row.layout == layout) return &row;
  return nullptr;
}

// Fields a panel layout reads after the key, before its displays (status).
size_t LayoutFields(Layout layout) {
  // Five common fields come before the layout's own, so Basic needs 5 + 5 = 10 fields and Full 5 +
  // 9 = 14. A status panel needs just the common five, since its displays may be absent.
  if (const LayoutFieldRow* row = LayoutFieldsOf(layout)) return 5 + row->count;
  return layout == Layout::Status ? 5 : 1;
}

// Fields a record kind reads before any per-level, per-key or per-entry run.
struct MinimumFields {
  // The number leaves out the record key itself, which is field 0. A TIE record needs 5: name,
  // destination level, output, source level and input.
  int code;
  size_t fields;
};
// A code that is not listed needs 0 fields, so an unknown or unread key passes the length test and
// is reported by Dispatch with its real reason.
constexpr MinimumFields kMinimumFields[] = {
    {1, 2},  {2, 4},  {3, 6},  {4, 1},  {5, 2},  {6, 2},  {7, 3},  {8, 5},  {9, 2},  {10, 1},
    {11, 2}, {12, 3}, {13, 2}, {14, 7}, {15, 1}, {16, 2}, {45, 3}, {64, 4}, {66, 1}, {78, 3},
};

// The words that can open a display in a status panel record. ParseStatusPanel treats any other
// word as a display that is not set.
constexpr const char* kStatusKeywords[] = {"LEV", "DST", "CST", "STS"};

// Fills a fixed-width field and cuts longer text. With a width of 8, "LEVEL" gives five characters
// and three zeros, while a text of eight or more fills the field and leaves no terminating zero.
// Such fields must be read with their size as the limit, as ParseSrdRecord does.
void Copy(char* target, size_t width, const std::string& text) {
  std::memset(target, 0, width);
  std::memcpy(target, text.data(), std::min(width, text.size()));
}

// The comparison is exact, so keywords in lower case or with spaces around them are not
// recognised.
bool Is(const std::string& field, const char* text) { return field == text; }

// A record whose name, nickname and engineering name all come from one field.
template <class Record>
void SetNames(Record& record, const std::string& text) {
  // Each name is cut to the width of its own field, so the three can end up with different
  // lengths.
  Copy(record.name, sizeof record.name, text);
  Copy(record.nickName, sizeof record.nickName, text);
  Copy(record.engName, sizeof record.engName, text);
}

}  // namespace

// Reserves room up front, since the same vector is refilled for each record of the file.
CSCCfgTextReader::CSCCfgTextReader() { fields_.reserve(1024); }

// Returns 0 when the word is not in the table. Argument words such as "ON" have codes too, so a
// non-zero result does not prove that the word is a record key; Dispatch sorts that out.
int CSCCfgTextReader::KeywordCode(const std::string& keyword) {
  for (const Keyword& k : kKeywords)
    if (keyword == k.text) return k.code;
  return 0;
}

// A position past the end gives a shared empty string, so parsers can read optional fields without
// a bounds test. The string is static because a reference is returned. A reference to a real field
// lasts until the next record is read.
const std::string& CSCCfgTextReader::F(size_t k) const {
  static const std::string empty;
  return k < fields_.size() ? fields_[k] : empty;
}

// Keeps the low 16 bits of the number, so 65537 becomes 1. Where that matters, as for sources and
// destinations, the field is checked with IsNumberField first.
uint16_t CSCCfgTextReader::NumberOf(const std::string& field) {
  return static_cast<uint16_t>(platform::ReadInt(field));
}

uint16_t CSCCfgTextReader::Number(size_t k) const { return NumberOf(F(k)); }

// Gives the number of fields a record must have before ImportLines lets Dispatch see it. The
// sub-kind tests come first because their numbers replace the smaller general one from the table.
size_t CSCCfgTextReader::RequiredFields(int code) const {
  // Kinds whose sub-kind reads further fixed fields.
  if (code == 45 && Is(F(3), "SDST")) return 4;
  // A P1E link reads protocol, name, checksum and terminator, and a YSM link one field more. TRK
  // reads protocol and name, which the table's 2 already covers.
  if (code == 13 && Is(F(1), "P1E")) return 4;
  if (code == 13 && Is(F(1), "YSM")) return 5;
  if (code == 16 && (Is(F(1), "DK") || Is(F(1), "SK"))) return 3;
  if (code == 15)
    if (const PanelType* type = PanelTypeOf(KeywordCode(F(1))); type && type->layout != Layout::None)
      return LayoutFields(type->layout);
  for (const MinimumFields& m : kMinimumFields)
    if (m.code == code) return m.fields;
  return 0;
}

// Limits the number of levels to the range from 0 to P2_MAX_LEVELS. The upper bound keeps
// PerLevel's index within the per-level arrays, and the lower one keeps a negative count from
// turning into a huge unsigned value.
size_t CSCCfgTextReader::LevelRoom() const {
  return static_cast<size_t>(std::clamp(model_->GetMaxLevelCount(), 0, static_cast<int>(P2_MAX_LEVELS)));
}

// Hands the callback a zero-based level index and the field's text. An empty field is passed over
// but keeps its place: with first = 3, the fields "1,,3" set index 0 to 1 and index 2 to 3, and
// index 1 keeps its zero. Empty fields beyond the last level are not reported, since that test
// comes first.
void CSCCfgTextReader::PerLevel(size_t first, const std::function<void(size_t, const std::string&)>& set) {
  const size_t room = LevelRoom();
  for (size_t k = first; k < fields_.size(); ++k) {
    if (F(k).empty()) continue;
    if (k - first >= room) {
      Skip("more per-level fields than the configuration has levels; the rest were ignored");
      return;
    }
    set(k - first, F(k));
  }
}

// Notes a line once, with the first reason given. Comparing with the last entry is enough because
// lines are handled in ascending order. The noted record may still have been imported in part, for
// example when it had too many per-level fields.
void CSCCfgTextReader::Skip(const std::string& why) {
  if (!skipped_.empty() && skipped_.back() == line_) return;
  skipped_.push_back(line_);
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "Configuration text [%s] line %d: %s", path_.c_str(), line_,
                                    why.c_str());
}

// Used when the model's setter reports failure. The setters do not agree on their result: those
// for levels, components and tielines give 0 for success, the others used here give non-zero, so
// each call site has its own test.
void CSCCfgTextReader::Refused(const char* what) {
  Skip(std::string("the configuration refused the ") + what + "; the record was not imported");
}

// Used when the model has no new ID to give. Parsers ask for the ID before they fill the record,
// so nothing has been stored for it at that point.
void CSCCfgTextReader::Full(const char* what) {
  Skip(std::string("the configuration has no room for another ") + what + "; the record was skipped");
}

void CSCCfgTextReader::NotRead() { Skip("records of this kind are not read; the record was skipped"); }

// Checks every line's length before the model is touched, so an over-long line near the end cannot
// leave a half-imported configuration. ReadRecord gives such a line no fields, which ImportLines
// would take for the end of the records. Skipped records do not make the result false; they are
// found in the list of skipped lines.
bool CSCCfgTextReader::ReadFile(const std::string& path) {
  VK_TRY
    error_.clear();
    skipped_.clear();
    stoppedAt_ = 0;
    stoppedAtMark_ = false;
    path_ = path;
    {
      // Lives in its own block so that the file is closed before ImportLines opens it again from
      // the start.
      CSCCfgTextFile check;
      if (!check.Open(path)) {
        error_ = "Failed to read [" + path + "]: " + check.Error();
        return false;
      }
      std::string line;
      while (check.ReadLine(line)) {
        if (check.TooLong()) {
          error_ = "Line " + std::to_string(check.LineCount()) + " of [" + path + "] is longer than 8191 characters.";
          return false;
        }
      }
      // ReadLine returns false both at the end of the file and on a read fault; the error text
      // tells them apart.
      if (!check.Error().empty()) {
        error_ = "Failed to read [" + path + "]: " + check.Error();
        return false;
      }
    }
    ImportLines(path);
    return error_.empty();
  VK_CATCH_RETURN("CSCCfgTextReader::ReadFile()", false)
}

// Sets the values that hold unless a later record changes them. Index 2 is port 3, which
// ParsePrtRecord does not accept, so no PRT record alters these port settings.
void CSCCfgTextReader::SetSystemDefaults() {
  p2_com_system_parms_data* p = model_->GetSystemParamData();
  p->chopRate = 1;
  p->krlDelay = 50;
  p2_com_serial_port_info& port = p->serialPorts[2];
  port.protocol = 4;
  port.checksum = 1;
  port.terminator = 0;
  port.requestorCode = 0;
  port.lockPriority = 0;
  port.portType = 2;
  port.baudRate = 2;
  port.stopBits = 1;
  port.flowControl = 1;
}

// Reads one record ahead and runs until a line gives no fields. Because each record is applied at
// once, a lookup by name finds just what earlier lines or the existing model hold: levels must
// precede the components, sources and lists that name them.
void CSCCfgTextReader::ImportLines(const std::string& path) {
  VK_TRY
    if (!model_) return;
    path_ = path;
    stoppedAt_ = 0;
    stoppedAtMark_ = false;
    CSCCfgTextFile file;
    if (!file.Open(path)) {
      error_ = "Failed to read [" + path + "]: " + file.Error();
      return;
    }
    file.ReadRecord(fields_);
    line_ = file.LineCount();
    bool first = true;
    while (!fields_.empty()) {
      // The defaults are set when the first record has been found, so a file without records
      // leaves the system parameters alone. They come before the first Dispatch, so that they
      // cannot overwrite what a SYS record sets.
      if (first) SetSystemDefaults();
      first = false;
      const int code = KeywordCode(fields_[0]);
      if (FieldCount() < RequiredFields(code))
        Skip("a field is missing; the record was skipped");
      else
        Dispatch(code);
      const int before = file.LineCount();
      file.ReadRecord(fields_);
      line_ = file.LineCount();
      if (line_ == before) line_ = 0;  // the end of the file
    }
    if (line_ > 0) NoteStop(file);
    file.Close();
  VK_CATCH_VOID("CSCCfgTextReader::ImportLines()")
}

// Sends a record to its parser by the code of its key. The length test has already been made, so
// parsers can rely on their fixed fields being there, though these may be empty.
void CSCCfgTextReader::Dispatch(int code) {
  switch (code) {
    case 1:
      ParseSysRecord();
      break;
    case 2:
      ParseLevRecord();
      break;
    case 3:
      ParseCmpRecord();
      break;
    case 4:
      ParseCatRecord();
      break;
    case 5:
      ParseSrcRecord();
      break;
    case 6:
      ParseDstRecord();
      break;
    case 7:
      ParseRtyRecord();
      break;
    case 8:
      ParseTieRecord();
      break;
    case 9:
      ParseSrnRecord();
      break;
    case 10:
      ParseSrdRecord();
      break;
    case 11:
      ParseSvgRecord();
      break;
    case 12:
      ParseSveRecord();
      break;
    case 13:
      ParseLnkRecord();
      break;
    case 14:
      ParsePrtRecord();
      break;
    case 15:
      ParsePnlRecord();
      break;
    case 16:
      ParseLstRecord();
      break;
    case 45:
      ParseSftRecord();
      break;
    case 64:
      ParseStlRecord();
      break;
    case 66:
      ParseBlkRecord();
      break;
    case 78:
      ParseDscRecord();
      break;
    case 0:
      // The key is not in the keyword table at all, whereas the default case below handles words
      // the table knows but that open no record read here.
      Skip("the record key is unknown; the record was skipped");
      break;
    default:
      NotRead();  // RCT and the keywords that are no record key
      break;
  }
}

namespace {
// Spaces, tabs and line ends count as blank, so a last line holding just those causes no warning.
bool Blank(const std::string& line) { return line.find_first_not_of(" \t\r\n") == std::string::npos; }
}  // namespace

void CSCCfgTextReader::NoteStop(CSCCfgTextFile& file) {
  // Blank lines at the end lose nothing; any other text from here on is not read.
  const bool mark = line_ == 1 && file.LastLine().rfind("\xEF\xBB\xBF", 0) == 0;
  bool rest = !Blank(file.LastLine());
  std::string line;
  while (!rest && file.ReadLine(line)) rest = !Blank(line);
  if (!rest) return;
  stoppedAt_ = line_;
  stoppedAtMark_ = mark;
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING,
                                    "Configuration text [%s] line %d: a blank line or a line that does not begin "
                                    "with \"(\" ends the records; the rest of the file was not read",
                                    path_.c_str(), line_);
}

// --- system, levels, components, categories ------------------------------------

void CSCCfgTextReader::ParseSysRecord() {
  // The pointer leads into the model's own parameters, so the assignments below take effect
  // directly, without a setter that could refuse them.
  p2_com_system_parms_data* p = model_->GetSystemParamData();
  const std::string& key = F(1);
  if (Is(key, "CFGID")) {
    Copy(p->name, sizeof p->name, F(2));
  } else if (Is(key, "CHOPRATE")) {
    p->chopRate = Number(2);
  } else if (Is(key, "KRLDLY")) {
    // The delay has a lower limit of 50, the same as the default: 20 is stored as 50 and 80 stays
    // 80.
    p->krlDelay = std::max<uint16_t>(Number(2), 50);
  } else if (!Is(key, "CASE")) {
    // CASE is a known key whose value is not used, so it passes without a warning.
    Skip("the system keyword is unknown; the record was skipped");
  }
}

void CSCCfgTextReader::ParseLevRecord() { ReadLevel(true); }

// Stores a level under the ID from field 2. The flag decides whether the level number is set to
// the same value or stays 0, which is how the two readers differ.
void CSCCfgTextReader::ReadLevel(bool numbered) {
  p2_com_level_data level{};
  Copy(level.name, sizeof level.name, F(1));
  Copy(level.nickName, sizeof level.nickName, F(1));
  level.id = Number(2);
  if (numbered) level.levelNumber = level.id;
  level.numInputs = Number(3);
  level.numOutputs = Number(4);
  // The option is looked at when the record has exactly five fields after the key: "C" sets the
  // chop mode, "P" marks a port level, and another word sets neither.
  if (FieldCount() == 5) {
    if (Is(F(5), "C"))
      level.chopMode = 1;
    else if (Is(F(5), "P"))
      level.portLevel = 1;
  }
  if (model_->Config_Set_LevelData(&level) != 0) Refused("level");
}

namespace {
// Turns the type word of a component into the model's number, with 0 for a word it does not know.
// ReadComponent receives this function or the next one as a parameter, so both need the same
// signature.
int32_t TextComponentType(const std::string& type) {
  return Is(type, "KRL") ? 1 : Is(type, "DSK") ? 2 : Is(type, "YTV") ? 3 : 0;
}
int32_t SmallScaleTextComponentType(const std::string& type) {
  return Is(type, "P2C") ? 1 : Is(type, "ORVIK") ? 2 : Is(type, "WMH") ? 3 : 0;
}
}  // namespace

void CSCCfgTextReader::ParseCmpRecord() { ReadComponent(TextComponentType, true); }

// Stores a component and, if asked, also enters its ID in the list kept by its level. The
// component goes first, so the level never lists one that the model refused.
void CSCCfgTextReader::ReadComponent(int32_t (*type)(const std::string& keyword), bool listOnLevel) {
  p2_com_component_data comp{};
  if (!model_->Config_Get_New_CompID(comp.id)) {
    Full("component");
    return;
  }
  Copy(comp.name, sizeof comp.name, F(1));
  Copy(comp.nickName, sizeof comp.nickName, F(1));
  // The level is looked up by name and must already exist. A level ID of 0 is treated as no level
  // below, and the component is then stored without being listed.
  comp.levelId = model_->Config_Get_LevelID_ByName(F(2).c_str());
  comp.inputOffset = Number(3);
  comp.outputOffset = Number(4);
  comp.compType = type(F(5));
  comp.strobe = Number(6);
  // A component the model refuses must not be listed on its level.
  if (model_->Config_Set_ComponentData(&comp) != 0) {
    Refused("component");
    return;
  }
  // A copy of the level is fetched, extended by one ID and written back, so the level's other
  // values are kept.
  p2_com_level_data level{};
  if (listOnLevel && comp.levelId && model_->Config_Get_Level_ByID(comp.levelId, &level)) {
    if (level.compCount >= sizeof level.compIds / sizeof level.compIds[0]) {  // packed: no reference to the array
      Skip("the level already lists eight components; the component was not added to it");
      // The component itself stays in the model; just its entry in the full level list is missing.
      return;
    }
    level.compIds[level.compCount++] = comp.id;
    if (model_->Config_Set_LevelData(&level) != 0) {
      // The component was already stored, so it is removed again when the level cannot be updated.
      // Otherwise it would name a level that does not list it.
      model_->Config_Delete_Component(comp.id);
      Refused("level of the component");
    }
  }
}

void CSCCfgTextReader::ParseCatRecord() {
  p2_category_data cat{};
  if (!model_->Config_Get_NewCatID(cat.id)) {
    Full("category");
    return;
  }
  std::string name = F(1);
  // The first tilde stands for a space, so "VTR~A" becomes "VTR A". Further tildes stay as they
  // are.
  const size_t tilde = name.find('~');
  if (tilde != std::string::npos) name[tilde] = ' ';
  Copy(cat.name, sizeof cat.name, name);
  if (!model_->Config_Set_CategoryData(&cat)) Refused("category");
}

// --- sources, destinations, reentries, tielines, sync references -----------------

void CSCCfgTextReader::ParseSrcRecord() { ReadSource(true); }

// Accepts 0 to 65535 in plain digits, with spaces or tabs around them; signs and empty fields are
// refused. The limit of five digits comes before the conversion, so the number cannot overflow
// there, and it also refuses "000012" for its six digits.
bool CSCCfgTextReader::IsNumberField(const std::string& field) {
  const size_t first = field.find_first_not_of(" \t");
  if (first == std::string::npos) return false;
  const size_t last = field.find_last_not_of(" \t");
  const std::string digits = field.substr(first, last - first + 1);
  if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  return std::stoul(digits) <= 0xFFFF;
}

// Checks the ID and the level values of a source or destination record before anything is stored,
// so a bad value rejects the whole record rather than leaving it half filled. The first fault
// found is the one reported.
bool CSCCfgTextReader::SideNumbersValid(const char* what, bool inputs) {
  if (!IsNumberField(F(2))) {
    Skip(std::string("the ") + what + "'s id \"" + F(2) + "\" is not a number; the record was not imported");
    return false;
  }
  // Each level's value as the editors check a cell: a number its level holds.
  const size_t room = LevelRoom();
  // Stops at the last level the configuration holds. Fields beyond it are not checked here, and
  // PerLevel reports them when the record is read.
  for (size_t k = 3; k < fields_.size() && k - 3 < room; ++k) {
    if (F(k).empty()) continue;
    // The field's position gives the level ID: field 3 belongs to level 1 and field 5 to level 3.
    const uint16_t levelId = static_cast<uint16_t>(k - 3 + 1);
    if (!IsNumberField(F(k))) {
      Skip(std::string("the ") + what + "'s value \"" + F(k) + "\" on level " + std::to_string(levelId) +
           " is not a number; the record was not imported");
      return false;
    }
    const p2_com_level_data* level = model_->Config_Get_Level(levelId);
    // Without a level of that ID there is no size to check against, so the value is accepted as it
    // is.
    if (!level) continue;
    const uint16_t value = NumberOf(F(k));
    // An input is judged by the model's own rule, while an output must simply not exceed the
    // level's number of outputs, so output 0 passes.
    const bool held =
        inputs ? model_->Config_IsValidSourceInput(value, level->numInputs) != 0 : value <= level->numOutputs;
    if (!held) {
      Skip(std::string("the ") + what + "'s value " + std::to_string(value) + " lies outside level " +
           std::to_string(levelId) + "'s " + std::to_string(inputs ? level->numInputs : level->numOutputs) +
           (inputs ? " inputs" : " outputs") + "; the record was not imported");
      return false;
    }
  }
  return true;
}

// Reads name, ID and one input per level. The values are checked first, because NumberOf alone
// would turn an out-of-range number into a different valid one.
void CSCCfgTextReader::ReadSource(bool numbered) {
  if (!SideNumbersValid("source", true)) return;
  p2_com_source_data src{};
  src.id = Number(2);
  if (numbered) src.number = src.id;
  SetNames(src, F(1));
  PerLevel(3, [&](size_t level, const std::string& field) { src.input[level] = NumberOf(field); });
  if (!model_->Config_Set_SrcData(&src)) Refused("source");
}

void CSCCfgTextReader::ParseDstRecord() { ReadDest(true); }

// The counterpart of ReadSource, with outputs in place of inputs. Levels whose field is empty keep
// output 0.
void CSCCfgTextReader::ReadDest(bool numbered) {
  if (!SideNumbersValid("destination", false)) return;
  p2_com_destination_data dst{};
  dst.id = Number(2);
  if (numbered) dst.number = dst.id;
  SetNames(dst, F(1));
  PerLevel(3, [&](size_t level, const std::string& field) { dst.output[level] = NumberOf(field); });
  if (!model_->Config_Set_DestData(&dst)) Refused("destination");
}

void CSCCfgTextReader::ParseRtyRecord() {
  // The record starts zeroed and receives a fresh ID. The file gives one number for each end,
  // which is stored both as the ID and as the number of that source or destination.
  p2_com_reentry_data r{};
  if (!model_->Config_Get_NewReentryID(r.id)) {
    Full("reentry");
    return;
  }
  SetNames(r, F(1));
  r.srcId = r.srcNumber = Number(2);
  r.destId = r.destNumber = Number(3);
  if (!model_->Config_Set_ReentryData(&r)) Refused("reentry");
}

void CSCCfgTextReader::ParseTieRecord() {
  p2_tieline_data t{};
  if (!model_->Config_Get_NewTielineID(t.id)) {
    Full("tieline");
    return;
  }
  SetNames(t, F(1));
  // Both levels are given by name and looked up at once, so their LEV records have to stand
  // earlier in the file.
  t.destLevel = model_->Config_Get_LevelID_ByName(F(2).c_str());
  t.outputNumber = Number(3);
  t.srcLevel = model_->Config_Get_LevelID_ByName(F(4).c_str());
  t.inputNumber = Number(5);
  if (model_->Config_Set_TielineData(&t) != 0) Refused("tieline");
}

void CSCCfgTextReader::ParseStlRecord() {
  p2_tieline_source_data t{};
  if (!model_->Config_Get_New_TielineSrcID(t.id)) {
    Full("tieline source");
    return;
  }
  // The source and the two levels come by name. The lookup results are stored without a test here,
  // so it is left to the model to refuse the record.
  t.srcId = model_->Config_GetSrcID_ByName(F(1).c_str());
  t.level = model_->Config_Get_LevelID_ByName(F(2).c_str());
  t.otherLevel = model_->Config_Get_LevelID_ByName(F(3).c_str());
  t.inputNumber = Number(4);
  if (!model_->Config_Set_TielineSrcData(&t)) Refused("tieline source");
}

void CSCCfgTextReader::ParseSrnRecord() {
  p2_com_system_parms_data* p = model_->GetSystemParamData();
  const uint16_t number = Number(2);
  if (number == 1) {
    // The valid flag and the name are set together. A later record with the same number replaces
    // the name.
    p->syncRef1Valid = 1;
    Copy(p->syncRef1Name, sizeof p->syncRef1Name, F(1));
  } else if (number == 2) {
    p->syncRef2Valid = 1;
    Copy(p->syncRef2Name, sizeof p->syncRef2Name, F(1));
  } else {
    Skip("a sync reference is numbered 1 or 2; the record was skipped");
  }
}

void CSCCfgTextReader::ParseSrdRecord() {
  const p2_com_system_parms_data* p = model_->GetSystemParamData();
  // A name that fills its field has no terminating zero, so the length search is limited to the
  // field's size.
  const std::string ref1(p->syncRef1Name, strnlen(p->syncRef1Name, sizeof p->syncRef1Name));
  const std::string ref2(p->syncRef2Name, strnlen(p->syncRef2Name, sizeof p->syncRef2Name));
  p2_com_sync_reference_def_data def{};
  def.destId = model_->Config_Get_DestReentryId_ByName(F(1).c_str());
  PerLevel(2, [&](size_t level, const std::string& field) {
    // Each level stores which reference it uses: 1 or 2 for the name that matches, 0 for another
    // text. A reference that was never named is empty here, but PerLevel passes on no empty field,
    // so it cannot match by accident. The SRN records must come before this one.
    def.reference[level] = field == ref1 ? 1 : field == ref2 ? 2 : 0;
  });
  if (!model_->Config_Set_SyncRefData(&def)) Refused("sync reference definition");
}

// --- salvos, blocks, descriptions, soft keys --------------------------------------

void CSCCfgTextReader::ParseSvgRecord() {
  p2_salvo_group_data group{};
  // The group's ID comes from the file, unlike an entry's, which the model assigns. Entries refer
  // to the group by name, so this record has to come before them.
  group.id = Number(2);
  SetNames(group, F(1));
  if (!model_->Config_Set_SalvoGrpData(&group)) Refused("salvo group");
}

void CSCCfgTextReader::ParseSveRecord() {
  p2_com_salvo_entry_data entry{};
  if (!model_->Config_Get_NewSalvoEntryID(entry.id)) {
    Full("salvo entry");
    return;
  }
  // The group comes from field 1 and the destination from field 3; field 2 is counted but not
  // read. From field 4 on there is one source name per level, and a level with an empty field
  // keeps source 0.
  entry.salvoGroupId = model_->Config_Get_SalvoGrpID_ByName(F(1).c_str());
  entry.destId = model_->Config_Get_DestReentryId_ByName(F(3).c_str());
  PerLevel(4, [&](size_t level, const std::string& field) {
    entry.source[level] = model_->Config_Get_SrcReentryID_ByName(field.c_str());
  });
  if (!model_->Config_Set_SalvoEntryData(&entry)) Refused("salvo entry");
}

void CSCCfgTextReader::ParseBlkRecord() {
  const uint16_t destId = model_->Config_Get_DestReentryId_ByName(F(1).c_str());
  // Each field after the destination becomes a blocking record with its own ID, so three sources
  // make three records. An empty field also makes one, with source 0.
  for (size_t k = 2; k < fields_.size(); ++k) {
    p2_blocking_data block{};
    if (!model_->Config_Get_New_BlockingID(block.id)) {
      Full("block");
      // Records stored for earlier fields stay in the model when the IDs run out; a refusal below,
      // by contrast, goes on with the next field.
      return;
    }
    block.destId = destId;
    block.srcId = F(k).empty() ? 0 : model_->Config_Get_SrcReentryID_ByName(F(k).c_str());
    if (!model_->Config_Set_BlockingData(&block)) Refused("block");
  }
}

void CSCCfgTextReader::ParseDscRecord() {
  // Adds a description to an item that already exists. The item is fetched whole, changed and
  // stored again, so its other values are kept. Levels and components are found by name, panels by
  // the number in field 2.
  const std::string& kind = F(1);
  const char* const notFound = "the described item was not found; the record was skipped";
  if (Is(kind, "LEV")) {
    p2_com_level_data level{};
    if (!model_->Config_Get_Level_ByName(F(2).c_str(), &level)) return Skip(notFound);
    Copy(level.description, sizeof level.description, F(3));
    if (model_->Config_Set_LevelData(&level) != 0) Refused("description");
  } else if (Is(kind, "CMP")) {
    p2_com_component_data comp{};
    if (!model_->Config_Get_Component_ByName(F(2).c_str(), &comp)) return Skip(notFound);
    Copy(comp.description, sizeof comp.description, F(3));
    if (model_->Config_Set_ComponentData(&comp) != 0) Refused("description");
  } else if (Is(kind, "PNL")) {
    p2_com_panel_data panel{};
    if (!model_->Config_Get_PanelData_ByPhysicalId(Number(2), &panel)) return Skip(notFound);
    Copy(panel.description, sizeof panel.description, F(3));
    if (!model_->Config_Set_PanelData(&panel)) Refused("description");
  } else {
    NotRead();
  }
}

void CSCCfgTextReader::ParseSftRecord() {
  // The kind stands in field 3, after the panel and the key. SSRC goes on with one source name per
  // level, while SDST has a single destination in field 4, which is why RequiredFields asks for
  // four fields there.
  const std::string& kind = F(3);
  if (Is(kind, "SSRC")) {
    p2_com_softsource_data soft{};
    if (!model_->Config_GetNewSoftSourceID(soft.id)) return Full("soft source");
    soft.panelId = Number(1);
    soft.key = Number(2);
    PerLevel(4, [&](size_t level, const std::string& field) {
      soft.source[level] = model_->Config_Get_SrcReentryID_ByName(field.c_str());
    });
    if (!model_->Config_Set_SoftSourceData(&soft)) Refused("soft source");
  } else if (Is(kind, "SDST")) {
    p2_softdest_data soft{};
    if (!model_->Config_GetNewSoftDestID(soft.id)) return Full("soft destination");
    soft.panelId = Number(1);
    soft.key = Number(2);
    soft.destId = model_->Config_Get_DestReentryId_ByName(F(4).c_str());
    if (!model_->Config_Set_SoftDestData(&soft)) Refused("soft destination");
  } else {
    NotRead();
  }
}

// --- serial links and ports ----------------------------------------------------------

void CSCCfgTextReader::ParseLnkRecord() {
  // Collects a serial link for later use; nothing goes into the model here. ParsePrtRecord looks
  // the link up by name, so a port's LNK record must precede its PRT record.
  CSCCfgTextLink link;
  const std::string& protocol = F(1);
  if (Is(protocol, "P1E")) {
    link = {F(2), protocol, F(3), F(4), {}};
  } else if (Is(protocol, "YSM")) {
    link = {F(2), protocol, F(3), F(4), F(5)};
  } else if (Is(protocol, "TRK")) {
    // A TRK link has no checksum or terminator. Their texts stay empty, match none of the words
    // tested in ParsePrtRecord, and so leave those port settings unchanged.
    link = {F(2), protocol, {}, {}, {}};
  } else {
    Skip("the link protocol is unknown; the link was not defined");
  }
  // The first definition of a name stays in force.
  links_.emplace(link.name, link);
}

void CSCCfgTextReader::ParsePrtRecord() {
  const uint16_t port = Number(2);
  if (port != 1 && port != 2 && port != 4)
    return Skip("only ports 1, 2 and 4 are set from a file; the record was skipped");
  // Stands in when field 5 names no known link: protocol 1, checksum 2 and terminator 3 after the
  // translations below.
  CSCCfgTextLink link{"", "P1E", "KOVA", "CL", ""};
  if (auto it = links_.find(F(5)); it != links_.end()) link = it->second;
  // The file counts ports from 1 and the array from 0, so port 4 is index 3. The test above keeps
  // the index within 0, 1 and 3.
  p2_com_serial_port_info& info = model_->GetSystemParamData()->serialPorts[port - 1];
  // In these chains a word or number that is not listed changes nothing, and the port keeps the
  // value it had.
  if (link.protocol == "P1E")
    info.protocol = 1;
  else if (link.protocol == "YSM")
    info.protocol = 3;
  if (link.checksum == "KOVA")
    info.checksum = 2;
  else if (link.checksum == "HEXA")
    info.checksum = 3;
  else if (link.checksum == "NONE")
    info.checksum = 1;
  if (link.terminator == "CL")
    info.terminator = 3;
  else if (link.terminator == "CR")
    info.terminator = 1;
  else if (link.terminator == "LF")
    info.terminator = 2;
  info.requestorCode = Number(3);
  info.lockPriority = Number(4);
  // Stored as a code, not as the speed itself: 38400 becomes 2 and 9600 becomes 1.
  const int32_t speed = platform::ReadInt(F(6));
  if (speed == 38400)
    info.baudRate = 2;
  else if (speed == 9600)
    info.baudRate = 1;
  const int32_t stopBits = platform::ReadInt(F(7));
  if (stopBits == 2)
    info.stopBits = 2;
  else if (stopBits == 1)
    info.stopBits = 1;
  // Port type and flow control follow from the port number and are not read from the file.
  info.portType = port == 4 ? 2 : 1;
  info.flowControl = port == 4 ? 1 : 2;
}

// --- lists -------------------------------------------------------------------------------

void CSCCfgTextReader::ParseLstRecord() {
  // The second field selects the kind of list. The include lists name their members in any order,
  // while the key lists depend on position.
  const std::string& kind = F(1);
  if (Is(kind, "LEV"))
    ParseLevelList();
  else if (Is(kind, "SRCI"))
    ParseSrcIncList();
  else if (Is(kind, "DSTI"))
    ParseDestIncList();
  else if (Is(kind, "SLVI"))
    ParseSalvoIncList();
  else if (Is(kind, "DK"))
    ParseDataKeyList();
  else if (Is(kind, "SK"))
    ParseSalvoKeyList();
  else
    NotRead();
}

// Builds a list as one flag per level ID: a level with ID 4 sets flags[3]. The order and
// repetition of names in the record make no difference.
void CSCCfgTextReader::ParseLevelList() {
  p2_com_level_list_data list{};
  if (!model_->Config_Get_NewLevelListID(list.id)) return Full("level list");
  Copy(list.name, sizeof list.name, F(2));
  for (size_t k = 3; k < fields_.size(); ++k) {
    if (F(k).empty()) continue;
    const uint16_t id = model_->Config_Get_LevelID_ByName(F(k).c_str());
    // The range test guards the array in both directions: an ID of 0 would give index -1. A name
    // whose ID falls outside sets no flag, and the list is still stored.
    if (id >= 1 && id <= std::size(list.flags)) list.flags[id - 1] = 1;
  }
  if (!model_->Config_Set_LevelListData(&list)) Refused("level list");
}

void CSCCfgTextReader::ParseSrcIncList() {
  // Held on the heap rather than the stack. make_unique zeroes the record, which the flags rely
  // on, since just the named members are set.
  auto list = std::make_unique<p2_com_source_inc_list_data>();
  if (!model_->Config_Get_NewSrcIncListID(list->id)) return Full("source include list");
  Copy(list->name, sizeof list->name, F(2));
  for (size_t k = 3; k < fields_.size(); ++k) {
    if (F(k).empty()) continue;
    const uint16_t id = model_->Config_GetSrcID_ByName(F(k).c_str());
    if (id >= 1 && id <= std::size(list->flags)) list->flags[id - 1] = 1;
  }
  if (!model_->Config_Set_SrcIncListData(list.get())) Refused("source include list");
}

void CSCCfgTextReader::ParseDestIncList() {
  auto list = std::make_unique<p2_com_dest_inc_list_data>();
  if (!model_->Config_Get_NewDestIncListID(list->id)) return Full("destination include list");
  Copy(list->name, sizeof list->name, F(2));
  for (size_t k = 3; k < fields_.size(); ++k) {
    if (F(k).empty()) continue;
    // Works like the source list, but with destination IDs; an ID beyond the array is passed over
    // here too.
    const uint16_t id = model_->Config_GetDestID_ByName(F(k).c_str());
    if (id >= 1 && id <= std::size(list->flags)) list->flags[id - 1] = 1;
  }
  if (!model_->Config_Set_DestIncListData(list.get())) Refused("destination include list");
}

void CSCCfgTextReader::ParseSalvoIncList() {
  p2_salvo_inc_list_data list{};
  if (!model_->Config_Get_NewSvIncListID(list.id)) return Full("salvo include list");
  Copy(list.name, sizeof list.name, F(2));
  for (size_t k = 3; k < fields_.size(); ++k) {
    if (F(k).empty()) continue;
    if (Is(F(k), "UNDO")) {
      // UNDO is not a salvo group and has no flag of its own, so it is kept as the top bit of
      // value16.
      list.value16 |= 0x8000;
      continue;
    }
    const uint16_t id = model_->Config_Get_SalvoGrpID_ByName(F(k).c_str());
    if (id >= 1 && id <= std::size(list.flags)) list.flags[id - 1] = 1;
  }
  if (!model_->Config_Set_SvIncListData(&list)) Refused("salvo include list");
}

// Gives the panel type stored with a data-key list. An unknown keyword gives 0, and so does a
// model such as PANEL51 that has none in the table.
int32_t CSCCfgTextReader::DataKeyListPanelType(const std::string& keyword) const {
  const PanelType* t = PanelTypeOf(KeywordCode(keyword));
  return t ? t->dataKeyType : 0;
}

// Salvo keys are known to fewer models: the Full layouts have a type in the table, and the rest
// give 0.
int32_t CSCCfgTextReader::SalvoKeyListPanelType(const std::string& keyword) const {
  const PanelType* t = PanelTypeOf(KeywordCode(keyword));
  return t ? t->salvoKeyType : 0;
}

void CSCCfgTextReader::ParseDataKeyList() {
  auto list = std::make_unique<p2_com_data_key_list_data>();
  if (!model_->Config_GetNewDataKeyListID(list->id)) return Full("data-key list");
  list->panelType = DataKeyListPanelType(F(2));
  Copy(list->name, sizeof list->name, F(3));
  size_t key = 0;
  // Entries differ in length, so the key index and the field index advance separately. In
  // "LEV,Video,CAT,VTR,A,,SRC,Cam1" from field 4 on, LEV is key 0, CAT at field 6 is key 1, the
  // empty field 9 is key 2 and SRC at field 10 is key 3.
  for (size_t k = 4; k < fields_.size(); ++key) {
    const std::string& kind = F(k);
    // An empty or unknown word takes one field and leaves an unused key, which keeps the following
    // keys in their places. SSRC and SDST also take one, as no name follows them.
    size_t used = 1;
    uint32_t type = P2_KEY_NONE;
    uint16_t value1 = 0, value2 = 0;
    if (Is(kind, "LEV")) {
      type = P2_KEY_LEVEL;
      value1 = model_->Config_Get_LevelID_ByName(F(k + 1).c_str());
      used = 2;
    } else if (Is(kind, "CAT")) {
      type = P2_KEY_CATEGORY;
      value1 = model_->Config_Get_CategoryID_ByName(F(k + 1).c_str());
      value2 = model_->Config_Get_CategoryID_ByName(F(k + 2).c_str());
      used = 3;
    } else if (Is(kind, "SRC")) {
      type = P2_KEY_SOURCE;
      value1 = model_->Config_Get_SrcReentryID_ByName(F(k + 1).c_str());
      used = 2;
    } else if (Is(kind, "DST")) {
      type = P2_KEY_DESTINATION;
      value1 = model_->Config_Get_DestReentryId_ByName(F(k + 1).c_str());
      used = 2;
    } else if (Is(kind, "SSRC")) {
      type = P2_KEY_SOFT_SOURCE;
    } else if (Is(kind, "SDST")) {
      type = P2_KEY_SOFT_DESTINATION;
    }
    // Tested before the three writes below, so the key index stays within the arrays.
    if (key >= P2_MAX_DATA_KEYS) {
      Skip("more keys than the list has room for; the rest were ignored");
      break;
    }
    list->keyType[key] = type;
    list->value1[key] = value1;
    list->value2[key] = value2;
    k += used;
  }
  if (!model_->Config_Set_DataKeyListData(list.get())) Refused("data-key list");
}

void CSCCfgTextReader::ParseSalvoKeyList() {
  p2_salvo_key_list_data list{};
  if (!model_->Config_GetNewSalvoKeyListID(list.id)) return Full("salvo-key list");
  list.panelType = SalvoKeyListPanelType(F(2));
  Copy(list.name, sizeof list.name, F(3));
  for (size_t k = 4; k < fields_.size(); ++k) {
    // Each key takes exactly one field here, so the position follows directly from it, and an
    // empty field leaves that key at 0.
    const size_t key = k - 4;
    if (key >= std::size(list.salvoGroupId)) {
      Skip("more keys than the list has room for; the rest were ignored");
      break;
    }
    if (F(k).empty()) continue;
    // UNDO is stored as 0xFFFF in place of a group ID, unlike in the salvo include list, where it
    // is a bit.
    list.salvoGroupId[key] = Is(F(k), "UNDO") ? 0xFFFF : model_->Config_Get_SalvoGrpID_ByName(F(k).c_str());
  }
  if (!model_->Config_Set_SalvoKeyListData(&list)) Refused("salvo-key list");
}

// --- panels --------------------------------------------------------------------------------

uint16_t CSCCfgTextReader::ListId(size_t k, int kind) {
  const std::string& name = F(k);
  // ALL selects everything and is stored as 0xFFFF. Key lists, kinds D and K, have no such choice,
  // so the word is looked up there like any other name.
  if (kind != 'D' && kind != 'K' && Is(name, "ALL")) return 0xFFFF;
  switch (kind) {
    case 'L':
      return model_->Config_Get_LevelListID_ByName(name.c_str());
    case 'S':
      return model_->Config_Get_SrcIncListID_ByName(name.c_str());
    case 'T':
      return model_->Config_Get_DestIncListID_ByName(name.c_str());
    case 'V':
      return model_->Config_Get_SvIncListID_ByName(name.c_str());
    case 'D':
      return model_->Config_Get_DataKeyListID_ByName(name.c_str());
    case 'K':
      return model_->Config_Get_SalvoKeyListID_ByName(name.c_str());
    default:
      return 0;
  }
}

namespace {
// Turns the option words of a panel record into the model's numbers; 0 means that the word was
// empty or not known.
int32_t StatusMethod(const std::string& text) { return text == "DEF" ? 1 : text == "GRP" ? 2 : 0; }
int32_t Justification(const std::string& text) { return text == "L" ? 1 : text == "R" ? 2 : text == "C" ? 3 : 0; }
}  // namespace

// Reads the fields in the order the caller's list gives, starting at field 6. For the Basic
// layout, field 8 is the level list and field 10 the default destination; for Expansion, field 6
// is the data-key list. Changing the order in a table changes how files are read.
void CSCCfgTextReader::ParsePanelFields(p2_com_panel_data& panel, std::span<const PanelField> fields) {
  size_t k = 6;
  for (PanelField field : fields) {
    switch (field) {
      case PanelField::StatusLevel:
        panel.statusLevel = model_->Config_Get_LevelID_ByName(F(k).c_str());
        break;
      case PanelField::StatusMethod:
        panel.statusMethod = StatusMethod(F(k));
        break;
      case PanelField::LevelList:
        panel.levelListId = ListId(k, 'L');
        break;
      case PanelField::DataKeyList:
        panel.dataKeyListId = ListId(k, 'D');
        break;
      case PanelField::SalvoKeyList:
        panel.salvoKeyListId = ListId(k, 'K');
        break;
      case PanelField::SourceList:
        panel.srcIncListId = ListId(k, 'S');
        break;
      case PanelField::DestList:
        panel.destIncListId = ListId(k, 'T');
        break;
      case PanelField::SalvoList:
        panel.salvoIncListId = ListId(k, 'V');
        break;
      case PanelField::DefaultDest:
        panel.defaultDest = model_->Config_Get_DestReentryId_ByName(F(k).c_str());
        break;
    }
    // Moves on after each listed field, also when its text is empty, so an omitted value does not
    // shift the ones behind it.
    ++k;
  }
}

// Reads up to two displays of different lengths, one after the other. The fields
// "LEV,L,Video,DST,R,Mon" give a level display from field 6 and a destination display from field
// 9.
void CSCCfgTextReader::ParseStatusPanel(p2_com_panel_data& panel) {
  // A display's fields as values: the record is packed, so no member is
  // reached through a pointer.
  struct Display {
    int32_t type = 0;
    int32_t justification = 0;
    uint16_t level = 0;
    uint16_t dest = 0;
    std::string message;
  } displays[2];
  size_t k = 6;
  for (Display& d : displays) {
    if (k >= fields_.size()) break;
    const std::string& keyword = F(k);
    const auto* found = std::find_if(std::begin(kStatusKeywords), std::end(kStatusKeywords),
                                     [&](const char* s) { return keyword == s; });
    // An empty or unknown word uses up one field and one of the two displays, whose type stays 0.
    // The next display then starts at the following field.
    if (found == std::end(kStatusKeywords)) {
      ++k;
      continue;
    }
    d.justification = Justification(F(k + 1));
    if (Is(keyword, "LEV")) {
      d.type = 2;
      d.level = model_->Config_Get_LevelID_ByName(F(k + 2).c_str());
      k += 3;
    } else if (Is(keyword, "DST")) {
      d.type = 3;
      d.dest = model_->Config_Get_DestReentryId_ByName(F(k + 2).c_str());
      k += 3;
    } else if (Is(keyword, "CST")) {
      d.type = 1;
      d.message = F(k + 2);
      k += 3;
    } else {  // STS
      // STS names both a destination and a level, so it takes four fields where the other kinds
      // take three.
      d.type = 4;
      d.dest = model_->Config_Get_DestReentryId_ByName(F(k + 2).c_str());
      d.level = model_->Config_Get_LevelID_ByName(F(k + 3).c_str());
      k += 4;
    }
  }
  panel.displayType1 = displays[0].type;
  panel.justification1 = displays[0].justification;
  panel.level1 = displays[0].level;
  panel.dest1 = displays[0].dest;
  Copy(panel.customMsg1, sizeof panel.customMsg1, displays[0].message);
  panel.displayType2 = displays[1].type;
  panel.justification2 = displays[1].justification;
  panel.level2 = displays[1].level;
  panel.dest2 = displays[1].dest;
  Copy(panel.customMsg2, sizeof panel.customMsg2, displays[1].message);
  // Replaces the 0 from the panel table: 26 when both displays are set, 25 when just the first is,
  // and 0 when the first is not set, whatever the second holds.
  panel.panelType = displays[0].type && displays[1].type ? 26 : displays[0].type ? 25 : 0;
}

void CSCCfgTextReader::ParsePnlRecord() {
  p2_com_panel_data panel{};
  const PanelType* type = PanelTypeOf(KeywordCode(F(1)));
  if (type && type->layout != Layout::None) {
    // For a status panel this is a preliminary 0, which ParseStatusPanel overwrites, so the
    // assignment has to come before that call.
    panel.panelType = type->panelType;
    Copy(panel.name, sizeof panel.name, F(2));
    panel.id = Number(3);
    panel.requesterCode = Number(4);
    panel.lockPriority = Number(5);
    if (type->layout == Layout::Status)
      ParseStatusPanel(panel);
    else if (const LayoutFieldRow* row = LayoutFieldsOf(type->layout))
      ParsePanelFields(panel, std::span<const PanelField>(row->fields, row->count));
  }
  if (!model_->Config_Set_PanelData(&panel)) Refused("panel");
}

// --- the reduced reader ----------------------------------------------------------------------

namespace {

// The small-scale family's panel models: their designations as keywords.
struct SmallScalePanel {
  // The codes go on after 78, the last one in kKeywords, so they cannot be confused with the
  // general keywords.
  int code;
  const char* keyword;
  int32_t panelType;
  bool dataKeys;  // a data-key list knows the model
};
constexpr SmallScalePanel kSmallScalePanels[] = {
    {79, "DRELM3232XY", 29, true}, {80, "DRELM1604", 30, true},    {81, "DRELM1616", 31, true},
    {82, "DRELM3232", 32, true},   {83, "DRELM6464TP", 34, false}, {84, "DRELM6464XY", 35, false},
    {85, "DRELM6404", 36, false},  {86, "PANELSERVER", 37, false},
};

// Compares whole keywords exactly and returns null for a word that names no model of this family.
const SmallScalePanel* SmallScalePanelOf(const std::string& keyword) {
  for (const SmallScalePanel& p : kSmallScalePanels)
    if (keyword == p.keyword) return &p;
  return nullptr;
}

// Every model of the family has one layout from field 6 on.
constexpr CSCCfgTextReader::PanelField kSmallScalePanelFields[] = {
    PF::StatusLevel, PF::StatusMethod, PF::DataKeyList, PF::SalvoKeyList, PF::DefaultDest,
};

}  // namespace

// These designations are not in the general keyword table, so KeywordCode gives 0 for them and the
// family needs its own lookup.
int CSmallScaleCfgTextReader::PanelKeywordCode(const std::string& keyword) {
  const SmallScalePanel* p = SmallScalePanelOf(keyword);
  return p ? p->code : 0;
}

// Sets just the chop rate. This reader takes neither KRLDLY nor PRT records, so the delay and the
// serial port stay as the model has them.
void CSmallScaleCfgTextReader::SetSystemDefaults() { model_->GetSystemParamData()->chopRate = 1; }

// Stops the kinds this family does not keep before the base class can store them. The other codes
// go through the base switch.
void CSmallScaleCfgTextReader::Dispatch(int code) {
  switch (code) {
    case 7:       // RTY
    case 8:       // TIE
    case 14:      // PRT
    case 45:      // SFT
    case 64:      // STL
      NotRead();  // not kept by this family
      break;
    default:
      CSCCfgTextReader::Dispatch(code);
      break;
  }
}

size_t CSmallScaleCfgTextReader::RequiredFields(int code) const {
  switch (code) {
    case 7:
    case 8:
    case 14:
    case 45:
    case 64:
      // With 0, even a short record of these kinds gets past the length test, so it is reported as
      // a kind that is not read and not as one with a missing field.
      return 0;  // skipped whatever they hold
    case 15:
      // A known model needs the five common fields and the five of the family's layout, 10 in all;
      // for another word the model field is enough.
      return PanelKeywordCode(F(1)) ? 5 + std::size(kSmallScalePanelFields) : 1;
    default:
      return CSCCfgTextReader::RequiredFields(code);
  }
}

void CSmallScaleCfgTextReader::ParseSysRecord() {
  p2_com_system_parms_data* p = model_->GetSystemParamData();
  const std::string& key = F(1);
  if (Is(key, "CFGID")) {
    // Written over the old name: a shorter one leaves the old name's tail.
    const std::string& name = F(2);
    std::memcpy(p->name, name.data(), std::min(sizeof p->name, name.size()));
  } else if (Is(key, "CHOPRATE")) {
    p->chopRate = Number(2);
  } else if (!Is(key, "CASE")) {
    Skip("the system keyword is not read; the record was skipped");
  }
}

// Passes false, so the level keeps its ID but its level number stays 0.
void CSmallScaleCfgTextReader::ParseLevRecord() { ReadLevel(false); }

// Uses the family's own type words and does not enter the component in its level's list.
void CSmallScaleCfgTextReader::ParseCmpRecord() { ReadComponent(SmallScaleTextComponentType, false); }

// As with levels, the ID is stored and the separate number stays 0; the checks of the values are
// the same as in the base reader.
void CSmallScaleCfgTextReader::ParseSrcRecord() { ReadSource(false); }

void CSmallScaleCfgTextReader::ParseDstRecord() { ReadDest(false); }

void CSmallScaleCfgTextReader::ParseLstRecord() {
  // Key lists are read by the base parsers, which get the panel type from the two functions below.
  // The level and include lists are reported as not read.
  const std::string& kind = F(1);
  if (Is(kind, "DK"))
    ParseDataKeyList();
  else if (Is(kind, "SK"))
    ParseSalvoKeyList();
  else
    NotRead();
}

// Models marked as having no data keys give 0, as unknown words do. There is no fallback to the
// general panel table, unlike for salvo keys.
int32_t CSmallScaleCfgTextReader::DataKeyListPanelType(const std::string& keyword) const {
  const SmallScalePanel* p = SmallScalePanelOf(keyword);
  return p && p->dataKeys ? p->panelType : 0;
}

int32_t CSmallScaleCfgTextReader::SalvoKeyListPanelType(const std::string& keyword) const {
  if (const SmallScalePanel* p = SmallScalePanelOf(keyword)) return p->panelType;
  // A general model word still counts for salvo-key lists, so "PANEL50" gives 7 here as in the
  // base reader.
  return CSCCfgTextReader::SalvoKeyListPanelType(keyword);
}

void CSmallScaleCfgTextReader::ParsePnlRecord() {
  p2_com_panel_data panel{};
  if (const SmallScalePanel* type = SmallScalePanelOf(F(1))) {
    panel.panelType = type->panelType;
    Copy(panel.name, sizeof panel.name, F(2));
    panel.id = Number(3);
    panel.requesterCode = Number(4);
    panel.lockPriority = Number(5);
    // The family's fields run from 6 to 10: status level, status method, data-key list, salvo-key
    // list and default destination. There is no level list, so fields 8 and 9 differ in meaning
    // from the base layouts.
    ParsePanelFields(panel, kSmallScalePanelFields);
  }
  if (!model_->Config_Set_PanelData(&panel)) Refused("panel");
}
