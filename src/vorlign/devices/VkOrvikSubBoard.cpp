/*
 * Models one I/O board of the framed audio system and turns its data into display text, health
 * flags and version strings. Port names and ranges come from the small Fields copy kept under
 * fieldsLock_, combined with a table row for the board type and the pair's output offset.
 * Temperature, supply, fan and version getters instead fetch the full record from the HAPelto pair
 * on each call and decode it, using zeros when no record is available. Requests, downloads and
 * messages climb the tree to the HAZarn pair or its active Zarn. Most lookups return null on a gap
 * in the tree, and callers answer with a default or do nothing.
 */
#include "vorlign/devices/VkOrvikSubBoard.h"

#include <cstdio>

#include "corvane/model/OrvikBoardData.h"
#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkOrvikHAPelto.h"
#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikPelto.h"
#include "vorlign/devices/VkOrvikZarn.h"

namespace orviksubboard {

// How a kind names its ports.
enum PortShape {
  kIn = 1,           // name1[in]
  kOut = 2,          // name1[out]
  kInOut = 3,        // name1[in]/name2[out]
  kInHalves = 4,     // name1[first half of in]/name2[second half]
  kOutHalves = 5,    // the same over the outputs
  kTimeCodeIn = 6,   // 64 inputs from the first
  kTimeCodeOut = 7,  // 64 outputs from the first
  kInTwice = 8,      // name1[in] / name2[in]
  kOutTwice = 9,     // name1[out]/name2[out]
};

// Searched by type, first match wins, so a second row with the same type would never be found.
// Kinds with one range keep their name in the first name slot, even for outputs, and leave the
// second null. Kinds that print two names must fill both, because Named builds a std::string from
// the pointer and null is not allowed there.
constexpr OrvikBoardKind kBoardKinds[] = {
    {28, "AES Input", "Orvik_Normal_Input_1.0.0", "AES Input", nullptr, kIn, 0},
    {29, "AES Output", "Orvik_Normal_Output_1.0.0", "AES Output", nullptr, kOut, 0},
    {30, "Analog Input", "Orvik_Normal_Input_1.0.0", "Analog Input", nullptr, kIn, 0},
    {31, "Analog Output", "Orvik_Normal_Output_1.0.0", "Analog Output", nullptr, kOut, 0},
    {32, "Time Code Input", "Orvik_TimeCode_Input_1.0.0", "Time Code Input", nullptr, kTimeCodeIn, 0},
    {33, "Time Code Output", "Orvik_TimeCode_Output_1.0.0", "Time Code Output", nullptr, kTimeCodeOut, 0},
    {37, "MADI Input", "Orvik_Normal_Input_1.0.0", "MADI Input", nullptr, kIn, 0},
    {38, "MADI Output", "Orvik_Normal_Output_1.0.0", "MADI Output", nullptr, kOut, 0},
    {39, "MADI I/O", "Orvik_Normal_IOBoard_1.0.0", "MADI In", "MADI Out", kInOut, 0},
    {40, "AES I/O", "Orvik_Normal_IOBoard_1.0.0", "AES In", "AES Out", kInOut, 0},
    {41, "Analog I/O", "Orvik_Normal_IOBoard_1.0.0", "Analog In", "Analog Out", kInOut, 0},
    {42, "Analog In / AES Out", "Orvik_Normal_IOBoard_1.0.0", "Analog In", "AES Out", kInOut, 0},
    {43, "AES In / Analog Out", "Orvik_Normal_IOBoard_1.0.0", "AES In", "Analog Out", kInOut, 0},
    {44, "Analog In / AES In", "Orvik_DoubleInput_IOBoard_1.0.0", "Analog In", "AES In", kInHalves, 0},
    {45, "Analog Out / AES Out", "Orvik_DoubleOutput_IOBoard_1.0.0", "Analog Out", "AES Out", kOutHalves, 0},
    {47, "128 Ch. Deembedder", "Orvik_Demux_Input_1.0.0", "128 Ch. Deembedder", nullptr, kIn, 0},
    {48, "128 Ch. Embedder", "Orvik_Mux_Output_1.0.0", "128 Ch. Embedder", nullptr, kOut, 0},
    {59, "256 Ch. Deembedder", "Orvik_Demux_Input_1.0.0", "256 Ch. Deembedder", nullptr, kIn, 0},
    {60, "256 Ch. Embedder", "Orvik_Mux_Output_1.0.0", "256 Ch. Embedder", nullptr, kOut, 0},
    {63, "128 Ch. Deembedder II", "Orvik_Demux_Input_1.0.0", "128 Ch. Deembedder II", nullptr, kIn, 0},
    {64, "128 Ch. Embedder II", "Orvik_Mux_Output_1.0.0", "128 Ch. Embedder II", nullptr, kOut, 0},
    {65, "256 Ch. Deembedder II", "Orvik_Demux_Input_1.0.0", "256 Ch. Deembedder II", nullptr, kIn, 0},
    {66, "256 Ch. Embedder II", "Orvik_Mux_Output_1.0.0", "256 Ch. Embedder II", nullptr, kOut, 0},
};

// Same layout for standalone boards, but types 44 and 45 show the whole range under both names
// instead of splitting it. With ports 1 to 16, type 44 reads "Analog In[1-16] / AES In[1-16]" here
// and "Analog In[1-8]/AES In[9-16]" with the table above.
constexpr OrvikBoardKind kStandaloneBoardKinds[] = {
    {28, "AES Input", "OrvikSA_Normal_Input_1.0.0", "AES Input", nullptr, kIn, 0},
    {29, "AES Output", "OrvikSA_Normal_Output_1.0.0", "AES Output", nullptr, kOut, 0},
    {30, "Analog Input", "OrvikSA_Normal_Input_1.0.0", "Analog Input", nullptr, kIn, 0},
    {31, "Analog Output", "OrvikSA_Normal_Output_1.0.0", "Analog Output", nullptr, kOut, 0},
    {40, "AES I/O", "OrvikSA_Normal_IOBoard_1.0.0", "AES In", "AES Out", kInOut, 0},
    {41, "Analog I/O", "OrvikSA_Normal_IOBoard_1.0.0", "Analog In", "Analog Out", kInOut, 0},
    {42, "Analog Input / AES Output", "OrvikSA_Normal_IOBoard_1.0.0", "Analog In", "AES Out", kInOut, 0},
    {43, "AES Input / Analog Output", "OrvikSA_Normal_IOBoard_1.0.0", "AES In", "Analog Out", kInOut, 0},
    {44, "Analog Input / AES Input", "OrvikSA_DoubleInput_IOBoard_1.0.0", "Analog In", "AES In", kInTwice, 0},
    {45, "Analog Output / AES Output", "OrvikSA_DoubleOutput_IOBoard_1.0.0", "Analog Out", "AES Out", kOutTwice, 0},
};

// Boards whose Altera version is one byte.
constexpr uint32_t kOneByteAlteraTypes[] = {47, 48, 59, 60, 63, 64, 65, 66};

// Both ends are inclusive and counted from 1. A count of 0 makes last one less than first.
struct Range {
  int first;
  int last;
};

std::string Named(const char* name, Range r) {
  return std::string(name) + "[" + std::to_string(r.first) + "-" + std::to_string(r.last) + "]";
}
std::string RangeText(Range r) { return std::to_string(r.first) + " to " + std::to_string(r.last); }

// The board's record, or zeros; the decoder reads the data area.
p2_present_board_data RecordOrZeros(const CVkOrvikSubBoard& board) {
  p2_present_board_data record{};
  // Cleared again on failure, so nothing the failed call may have written reaches the decoder.
  if (board.GetBoardData(&record) != 0) record = p2_present_board_data{};
  return record;
}

// Builds the decoder over a copy of the board's record and asks it.
template <class F>
auto Decode(const CVkOrvikSubBoard& board, F read) {
  p2_present_board_data record = RecordOrZeros(board);
  // The decoder's board type comes from the record itself, not from fields_, so type and data area
  // belong together; without a record the type is 0.
  const COrvikBoardData view(static_cast<int>(platform::PayloadReader(record.bytes).BE32(P2BoardRecord::kBoardType)),
                             record.bytes + P2BoardRecord::kData, board.IsEnhanced() ? 1 : 0, 0);
  // The view was built on a pointer into the local record, so read must return a value of its own
  // and nothing that points into the record.
  return read(view);
}

}  // namespace orviksubboard

CVkOrvikSubBoard::CVkOrvikSubBoard() { SetDeviceType(DeviceType::OrvikSubBoard); }

CVkOrvikSubBoard::~CVkOrvikSubBoard() = default;

// Pulls the type, starts and counts out of the big-endian record. It is a pure conversion: nothing
// is stored until the result is passed to SetFields.
CVkOrvikSubBoard::Fields CVkOrvikSubBoard::FieldsOf(const p2_present_board_data& record) {
  const platform::PayloadReader r(record.bytes);
  Fields f;
  f.type = r.BE32(P2BoardRecord::kBoardType);
  f.inputStart = r.BE16(P2BoardRecord::kInputStart);
  f.outputStart = r.BE16(P2BoardRecord::kOutputStart);
  f.inputCount = r.BE16(P2BoardRecord::kInputCount);
  f.outputCount = r.BE16(P2BoardRecord::kOutputCount);
  return f;
}

// The result points into a constant table and stays valid for the life of the program; null means
// the type has no row, and callers supply their own fallback text.
const OrvikBoardKind* CVkOrvikSubBoard::FindBoardKind(uint32_t type) {
  for (const auto& kind : orviksubboard::kBoardKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

// Kept apart from FindBoardKind because the same type number has a different view name and, for 44
// and 45, a different port layout on standalone boards.
const OrvikBoardKind* CVkOrvikSubBoard::FindStandaloneBoardKind(uint32_t type) {
  for (const auto& kind : orviksubboard::kStandaloneBoardKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

CVkOrvikSubBoard::Fields CVkOrvikSubBoard::GetFields() const {
  // Returns a copy made under the lock, so one call yields type, starts and counts from the same
  // update. Code that needs several of them should take one copy and work from it.
  std::lock_guard<std::mutex> g(fieldsLock_);
  return fields_;
}

void CVkOrvikSubBoard::SetFields(const Fields& fields) {
  std::lock_guard<std::mutex> g(fieldsLock_);
  fields_ = fields;
}

void CVkOrvikSubBoard::SetBoardType(uint32_t type) {
  // Replaces the type alone; starts and counts keep their values until the next SetFields.
  std::lock_guard<std::mutex> g(fieldsLock_);
  fields_.type = type;
}

// --- tree ----------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikHAPelto> CVkOrvikSubBoard::GetHAPelto() const {
  CVkDevicePtr container = GetParent();
  // The pair sits two levels up, with a container between. The container is checked because it is
  // dereferenced; the cast itself copes with a null grandparent.
  return container ? std::dynamic_pointer_cast<CVkOrvikHAPelto>(container->GetParent()) : nullptr;
}

std::shared_ptr<CVkOrvikHAZarn> CVkOrvikSubBoard::GetHAZarn() const {
  auto pair = GetHAPelto();
  // The way to the controllers leads through the active Pelto, so without one this is null and the
  // requests below are not sent.
  auto pelto = pair ? pair->GetActivePelto() : nullptr;
  return pelto ? pelto->GetHAZarn() : nullptr;
}

std::shared_ptr<CVkOrvikZarn> CVkOrvikSubBoard::GetActiveZarn() const {
  auto zarnPair = GetHAZarn();
  return zarnPair ? zarnPair->GetActiveZarn() : nullptr;
}

uint16_t CVkOrvikSubBoard::GetMtxOffset() const {
  VK_TRY
    auto pair = GetHAPelto();
    // Narrowed to 16 bits, so an offset of 65536 would come back as 0. The text getters add this
    // output offset to input and output ranges alike.
    return pair ? static_cast<uint16_t>(pair->GetOutputOffset()) : 0;
  VK_CATCH_RETURN("CVkOrvikSubBoard::GetMtxOffset()", 0)
}

std::string CVkOrvikSubBoard::GetIPAddress() const {
  CVkDevicePtr parent = GetParent();
  return parent ? parent->GetIPAddress() : std::string();
}

// --- ports -----------------------------------------------------------------------------------

int CVkOrvikSubBoard::GetFirstInput() const { return GetFields().inputStart + 1; }
// Starts are stored from 0 and shown from 1: start 16 with count 16 gives first 17 and last 32.
// With count 0 the last port falls below the first. The matrix offset is not included here, unlike
// in the port texts.
int CVkOrvikSubBoard::GetLastInput() const { return GetFirstInput() + GetFields().inputCount - 1; }
int CVkOrvikSubBoard::GetFirstOutput() const { return GetFields().outputStart + 1; }
int CVkOrvikSubBoard::GetLastOutput() const { return GetFirstOutput() + GetFields().outputCount - 1; }

std::string CVkOrvikSubBoard::GetBDXType() const {
  const OrvikBoardKind* kind = FindBoardKind(GetBoardType());
  // A type without a table row still gets a usable view name.
  return kind ? kind->bdxType : "Orvik_NoCfg_IOBoard_1.0.0";
}

std::string CVkOrvikSubBoard::GetBoardTypeName() const {
  const OrvikBoardKind* kind = FindBoardKind(GetBoardType());
  // GetDisplayName compares against this exact word, so the two must change together.
  return kind ? kind->typeName : "Unknown";
}

std::string CVkOrvikSubBoard::FormatPortNames(const OrvikBoardKind& kind, const Fields& f, int m) {
  // The sums are done in int, so a large offset plus start does not wrap at 16 bits. For example m
  // 128, start 16 and count 16 give 145 to 160.
  const orviksubboard::Range in{m + f.inputStart + 1, m + f.inputStart + f.inputCount};
  const orviksubboard::Range out{m + f.outputStart + 1, m + f.outputStart + f.outputCount};
  switch (kind.ranges) {
    case orviksubboard::kIn:
      return orviksubboard::Named(kind.inName, in);
    case orviksubboard::kOut:
      return orviksubboard::Named(kind.inName, out);
    case orviksubboard::kInOut:
      return orviksubboard::Named(kind.inName, in) + "/" + orviksubboard::Named(kind.outName, out);
    case orviksubboard::kInHalves:
      // The first half is rounded down and the second takes the rest. Ports 1 to 32 become 1-16
      // and 17-32; with 5 ports from 1 they become 1-2 and 3-5.
      return orviksubboard::Named(kind.inName, {in.first, in.first + f.inputCount / 2 - 1}) + "/" +
             orviksubboard::Named(kind.outName, {in.first + f.inputCount / 2, in.last});
    case orviksubboard::kOutHalves:
      return orviksubboard::Named(kind.inName, {out.first, out.first + f.outputCount / 2 - 1}) + "/" +
             orviksubboard::Named(kind.outName, {out.first + f.outputCount / 2, out.last});
    case orviksubboard::kTimeCodeIn:
      // Always spans 64 ports and ignores the count in the record: start 0 gives 1-64 whatever
      // inputCount says.
      return orviksubboard::Named(kind.inName, {in.first, in.first + 63});
    case orviksubboard::kTimeCodeOut:
      return orviksubboard::Named(kind.inName, {out.first, out.first + 63});
    case orviksubboard::kInTwice:
      return orviksubboard::Named(kind.inName, in) + " / " + orviksubboard::Named(kind.outName, in);
    case orviksubboard::kOutTwice:
      return orviksubboard::Named(kind.inName, out) + "/" + orviksubboard::Named(kind.outName, out);
    default:
      return "Unknown";
  }
}

std::string CVkOrvikSubBoard::FormatPortRange(const OrvikBoardKind& kind, const Fields& f, int m) {
  const orviksubboard::Range in{m + f.inputStart + 1, m + f.inputStart + f.inputCount};
  const orviksubboard::Range out{m + f.outputStart + 1, m + f.outputStart + f.outputCount};
  // Must cover the same shapes as FormatPortNames. Halved and doubled kinds need only one range
  // here, since the halves together fill it and the doubled names share it.
  switch (kind.ranges) {
    case orviksubboard::kIn:
    case orviksubboard::kInHalves:
    case orviksubboard::kInTwice:
      return orviksubboard::RangeText(in);
    case orviksubboard::kOut:
    case orviksubboard::kOutHalves:
    case orviksubboard::kOutTwice:
      return orviksubboard::RangeText(out);
    case orviksubboard::kInOut:
      return orviksubboard::RangeText(in) + " / " + orviksubboard::RangeText(out);
    case orviksubboard::kTimeCodeIn:
      return orviksubboard::RangeText({in.first, in.first + 63});
    case orviksubboard::kTimeCodeOut:
      return orviksubboard::RangeText({out.first, out.first + 63});
    default:
      return "N/A";
  }
}

std::string CVkOrvikSubBoard::GetPortNamesText() const {
  // Kind and numbers are taken from one copy, so a concurrent update cannot pair one board's name
  // with another's ports.
  const Fields f = GetFields();
  const OrvikBoardKind* kind = FindBoardKind(f.type);
  return kind ? FormatPortNames(*kind, f, GetMtxOffset()) : "Unknown";
}

std::string CVkOrvikSubBoard::GetPortRangeText() const {
  const Fields f = GetFields();
  const OrvikBoardKind* kind = FindBoardKind(f.type);
  return kind ? FormatPortRange(*kind, f, GetMtxOffset()) : "N/A";
}

std::string CVkOrvikSubBoard::GetDisplayName() const {
  // Port labels run one behind the board number: board 2 is shown as "Port1".
  const std::string port = "Port" + std::to_string(GetBoardNumber() - 1);
  // Stops here for an unlisted type, which would otherwise read "Port1 - Unknown".
  if (GetBoardTypeName() == "Unknown") return port;
  return port + " - " + GetPortNamesText();
}

std::string CVkOrvikSubBoard::GetDescriptionInfo() const {
  // The description is looked up by board type code, then joined to the display name, giving text
  // such as "description : Port1 - AES Input[1-16]".
  return DeviceServices().GetEntityTypeDescription(static_cast<int32_t>(GetBoardType())) + " : " + GetDisplayName();
}

// --- records --------------------------------------------------------------------------------

int CVkOrvikSubBoard::GetBoardData(p2_present_board_data* out) const {
  auto pair = GetHAPelto();
  // The records live in the pair and are looked up by board number. The -1 for a missing pair is
  // nonzero, which RecordOrZeros takes as failure.
  return pair ? pair->GetBoardData(GetBoardNumber(), out) : -1;
}

int CVkOrvikSubBoard::GetBoardParamData(p2_present_board_parameter_data* out) const {
  auto pair = GetHAPelto();
  return pair ? pair->GetBoardParamData(GetBoardNumber(), out) : -1;
}

int CVkOrvikSubBoard::GetBoardTemperature() const {
  // Like the other decoded getters, this fetches and decodes the record anew on each call; without
  // a record the result is what the decoder makes of zeros.
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.GetBoardTemp(); });
}
// The limit itself is not normal: 99 passes, 100 does not.
bool CVkOrvikSubBoard::IsTemperatureNormal() const { return GetBoardTemperature() < 100; }
bool CVkOrvikSubBoard::IsPowerSupply1OK() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) {
    // On boards that IsMadiBoard accepts, the VIO2 status stands in for the first fan controller's
    // supply status. Either way any nonzero status counts as OK.
    return IsMadiBoard(GetBoardType()) ? view.GetVIO2Status() != 0 : view.GetFanCtlr1PSStatus() != 0;
  });
}
bool CVkOrvikSubBoard::IsPowerSupply2OK() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) {
    // Same choice for the second supply, with the 24V status as the MADI source.
    return IsMadiBoard(GetBoardType()) ? view.Get24VStatus() != 0 : view.GetFanCtlr2PSStatus() != 0;
  });
}
bool CVkOrvikSubBoard::IsFan1OK() const {
  // Read from the fan controller for every board type, with no MADI branch as in the supply
  // checks.
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.GetFanCtlr1FanStatus() != 0; });
}
bool CVkOrvikSubBoard::IsFan2OK() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.GetFanCtlr2FanStatus() != 0; });
}
int CVkOrvikSubBoard::GetVIO1Status() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.GetVIO1Status(); });
}
int CVkOrvikSubBoard::GetVIO2Status() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.GetVIO2Status(); });
}
int CVkOrvikSubBoard::Get1pt2VStatus() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.Get1pt2VStatus(); });
}
int CVkOrvikSubBoard::Get3pt3VStatus() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.Get3pt3VStatus(); });
}
int CVkOrvikSubBoard::Get24VStatus() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.Get24VStatus(); });
}
int CVkOrvikSubBoard::Get2pt5VStatus() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) {
    // For MADI boards the VIO1 status is returned in place of the 2.5V one, so there this equals
    // GetVIO1Status.
    return IsMadiBoard(GetBoardType()) ? view.GetVIO1Status() : view.Get2pt5VStatus();
  });
}
std::string CVkOrvikSubBoard::GetSyncReferenceText() const {
  return orviksubboard::Decode(
      *this, [&](const COrvikBoardData& view) { return GetSignalFormatName(view.GetSyncReference()); });
}
std::string CVkOrvikSubBoard::GetCPLDVersionText() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return std::to_string(view.GetCPLDRev()); });
}
std::string CVkOrvikSubBoard::GetVirtex4VersionText() const {
  return orviksubboard::Decode(*this,
                               [&](const COrvikBoardData& view) { return std::to_string(view.GetVirtex4Rev()); });
}
std::string CVkOrvikSubBoard::GetSerialNumber() const {
  return orviksubboard::Decode(*this, [&](const COrvikBoardData& view) { return view.GetSerialNumber(); });
}

bool CVkOrvikSubBoard::GetVersionInfo(std::string& text, int versionId) const {
  // Only id 14 is decoded. Other ids yield "0" and still return true, so the return value does not
  // tell a caller whether the id was known.
  if (versionId != 14) {
    text.assign(1, '0');  // operator=(const char*) trips GCC 12's -Wrestrict at -O3
    return true;
  }
  text = orviksubboard::Decode(*this, [](const COrvikBoardData& view) {
    // Joins three revisions, the PRI FPGA first, then Cyclone 0 and Cyclone 2. Values 3, 1 and 2
    // give "3.1.2".
    std::string version = std::to_string(view.GetPRIFPGARevision());
    version += '.';
    version += std::to_string(view.GetCyclone0Rev());
    version += '.';
    version += std::to_string(view.GetCyclone2Rev());
    return version;
  });
  return true;
}

std::string CVkOrvikSubBoard::FormatAlteraVersion(uint32_t type, const p2_present_board_data& record, int enhanced) {
  const uint8_t* data = record.bytes + P2BoardRecord::kData;
  // These types are settled first, so the byte 1280 test below never applies to them. The byte is
  // printed as a number, not a character: a value of 7 gives "7".
  for (uint32_t t : orviksubboard::kOneByteAlteraTypes)
    if (t == type) return std::to_string(data[1301]);
  // Values 15, 16 and 17 at this position yield "N/A" before the decoder is built.
  if (data[1280] >= 15 && data[1280] <= 17) return "N/A";
  // The decoder is pointed at a local copy, which keeps the caller's const record out of its
  // reach.
  p2_present_board_data copy = record;
  const COrvikBoardData view(static_cast<int>(type), copy.bytes + P2BoardRecord::kData, enhanced, 0);
  return std::to_string(view.GetCyclone0Rev()) + "." + std::to_string(view.GetCyclone1Rev()) + "." +
         std::to_string(view.GetCyclone2Rev()) + "." + std::to_string(view.GetCyclone3Rev());
}

std::string CVkOrvikSubBoard::GetAlteraVersionString() const {
  // The type comes from the stored fields while the data may be all zeros, so type 47 without a
  // record gives "0". An exception gives an empty string.
  VK_TRY
    return FormatAlteraVersion(GetBoardType(), orviksubboard::RecordOrZeros(*this), IsEnhanced() ? 1 : 0);
  VK_CATCH_RETURN("CVkOrvikSubBoard::GetAlteraVersionString()", std::string())
}

// --- requests ------------------------------------------------------------------------------------

void CVkOrvikSubBoard::FetchBoardData() {
  // Only sends the request, and returns nothing to the caller; without an active Zarn it does
  // nothing.
  if (auto zarn = GetActiveZarn()) zarn->RequestBoardData(GetBoardNumber());
}

void CVkOrvikSubBoard::FetchBoardParamData() {
  // Follows the same route as FetchBoardData, for the parameter record.
  if (auto zarn = GetActiveZarn()) zarn->RequestBoardParamData(GetBoardNumber());
}

void CVkOrvikSubBoard::ResetBDXPane() { ReleaseBDXPane(); }

int CVkOrvikSubBoard::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  auto zarnPair = GetHAZarn();
  // Ownership passes to the pair. Without one the message is destroyed on return and the caller
  // gets E_FAIL, so it cannot be sent again from here.
  return zarnPair ? zarnPair->SendP2TCPMessage(std::move(message)) : E_FAIL;
}

void CVkOrvikSubBoard::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  VK_TRY
    P2FlashTransferRequest copy = request;
    // The slot named kBoardType receives this board's number, not its type code, as two big-endian
    // bytes: board 5 is written as 00 05. Whatever the caller had there is overwritten.
    platform::PutBE16(copy.data() + P2FlashRequest::kBoardType, GetBoardNumber());
    if (auto zarnPair = GetHAZarn()) zarnPair->SendFlashTransferRequest(copy);
  VK_CATCH_VOID("CVkOrvikSubBoard::SendFlashTransferRequest()")
}

void CVkOrvikSubBoard::BeginDownload() {
  // Forwarded to the Zarn that is active at this moment; the board keeps no download state of its
  // own.
  if (auto zarn = GetActiveZarn()) zarn->BeginDownload();
}

void CVkOrvikSubBoard::EndDownload() {
  // Looks the active Zarn up again instead of remembering the one BeginDownload used, and does
  // nothing if there is none.
  if (auto zarn = GetActiveZarn()) zarn->EndDownload();
}
