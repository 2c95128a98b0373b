/*
 * Holds one I/O board's status and parameter records and turns them into texts for display.
 * SetBoardData stores the latest record; the text getters then copy it out under the lock and
 * decode the copy, using the shared board-kind tables and formatters of CVkOrvikSubBoard. Until
 * the first record arrives, type and port ranges come from the fallback fields, and the
 * record-based texts are empty, "N/A" or "0". The board has no connection, so requests climb to
 * the matrix, across to its controller pair and from there to the active controller.
 */
#include "vorlign/devices/VkOrvikSASubBoard.h"

#include "corvane/model/OrvikBoardData.h"
#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAZarn.h"

namespace {

// The record's data area as the decoder reads it (the plain layout).
constexpr size_t kSerialFirst = 1920;
// An upper limit, since the text ends earlier at a zero byte. It has to stay even, because the
// reader swaps bytes in pairs.
constexpr size_t kSerialLength = 32;

}  // namespace

CVkOrvikSASubBoard::CVkOrvikSASubBoard() { SetDeviceType(DeviceType::OrvikSASubBoard); }

CVkOrvikSASubBoard::~CVkOrvikSASubBoard() = default;

// --- fields and records -------------------------------------------------------------------------

CVkOrvikSASubBoard::Fields CVkOrvikSASubBoard::GetFields() const {
  // The mutex is not recursive, and GetBoardType and the other field getters all come through
  // here, so none of them may be called while lock_ is held.
  std::lock_guard<std::mutex> g(lock_);
  // It is one source or the other, never a mix: once a record is held, all fields come from it.
  if (!record_) return fallback_;
  return CVkOrvikSubBoard::FieldsOf(*record_);
}

// This and the four setters below change only the fallbacks. After the first record the values are
// still stored, but GetFields no longer returns them.
void CVkOrvikSASubBoard::SetBoardType(uint16_t type) {
  std::lock_guard<std::mutex> g(lock_);
  fallback_.type = type;
}
void CVkOrvikSASubBoard::SetInputOffset(uint16_t start) {
  std::lock_guard<std::mutex> g(lock_);
  fallback_.inputStart = start;
}
void CVkOrvikSASubBoard::SetInputCount(uint16_t count) {
  std::lock_guard<std::mutex> g(lock_);
  fallback_.inputCount = count;
}
void CVkOrvikSASubBoard::SetOutputOffset(uint16_t start) {
  std::lock_guard<std::mutex> g(lock_);
  fallback_.outputStart = start;
}
void CVkOrvikSASubBoard::SetOutputCount(uint16_t count) {
  std::lock_guard<std::mutex> g(lock_);
  fallback_.outputCount = count;
}

bool CVkOrvikSASubBoard::HasBoardData() const {
  std::lock_guard<std::mutex> g(lock_);
  return record_ != nullptr;
}

bool CVkOrvikSASubBoard::GetBoardData(p2_present_board_data* out) const {
  std::lock_guard<std::mutex> g(lock_);
  // On false the caller's buffer is left untouched, which is why the callers here zero theirs
  // first.
  if (!record_ || !out) return false;
  *out = *record_;
  return true;
}

void CVkOrvikSASubBoard::SetBoardData(const p2_present_board_data& record) {
  std::lock_guard<std::mutex> g(lock_);
  // Allocated once and overwritten afterwards. It is never released again before destruction, so
  // HasBoardData stays true after the first record.
  if (!record_) record_ = std::make_unique<p2_present_board_data>();
  *record_ = record;
}

p2_present_board_parameter_data CVkOrvikSASubBoard::GetBoardParamData() const {
  std::lock_guard<std::mutex> g(lock_);
  return params_;
}

void CVkOrvikSASubBoard::SetBoardParamData(const p2_present_board_parameter_data& record) {
  std::lock_guard<std::mutex> g(lock_);
  params_ = record;
}

// --- tree ------------------------------------------------------------------------------------------

std::shared_ptr<CVkOrvikSAHAZarn> CVkOrvikSASubBoard::GetSAHAZarn() const {
  // The pair is a sibling and not an ancestor, so the way to it leads through the parent matrix. A
  // board outside a matrix gets null, and its requests then go nowhere.
  auto matrix = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(GetParent());
  return matrix ? matrix->GetSAHAZarn() : nullptr;
}

std::shared_ptr<CVkOrvikSAZarn> CVkOrvikSASubBoard::GetActiveZarn() const {
  auto pair = GetSAHAZarn();
  return pair ? pair->GetActiveZarn() : nullptr;
}

std::string CVkOrvikSASubBoard::GetIPAddress() const {
  CVkDevicePtr parent = GetParent();
  return parent ? parent->GetIPAddress() : std::string();
}

std::string CVkOrvikSASubBoard::GetGUID() const {
  VK_TRY
    CVkDevicePtr parent = GetParent();
    // The matrix's GUID plus the board number, so board 2 ends in "_2" and board 3 in "_3". It is
    // unique among siblings only while their numbers differ.
    return parent ? parent->GetGUID() + "_" + std::to_string(GetBoardNumber()) : std::string();
  VK_CATCH_RETURN("CVkOrvikSASubBoard::GetGUID()", std::string())
}

// --- texts -------------------------------------------------------------------------------------------

std::string CVkOrvikSASubBoard::GetBDXType() const {
  const OrvikBoardKind* kind = CVkOrvikSubBoard::FindStandaloneBoardKind(GetBoardType());
  // A type that is not in the table, such as an unset fallback, still gets a usable type name
  // here.
  return kind ? kind->bdxType : "OrvikSA_NoCfg_IOBoard_1.0.0";
}

std::string CVkOrvikSASubBoard::GetBoardTypeName() const {
  const OrvikBoardKind* kind = CVkOrvikSubBoard::FindStandaloneBoardKind(GetBoardType());
  return kind ? kind->typeName : "Unknown";
}

std::string CVkOrvikSASubBoard::GetPortNamesText() const {
  // The fields are taken once, so the type and the ranges belong to the same record even if a new
  // one arrives meanwhile.
  const Fields f = GetFields();
  const OrvikBoardKind* kind = CVkOrvikSubBoard::FindStandaloneBoardKind(f.type);
  return kind ? CVkOrvikSubBoard::FormatPortNames(*kind, f, 0) : std::string();
}

std::string CVkOrvikSASubBoard::GetPortRangeText() const {
  const Fields f = GetFields();
  const OrvikBoardKind* kind = CVkOrvikSubBoard::FindStandaloneBoardKind(f.type);
  return kind ? CVkOrvikSubBoard::FormatPortRange(*kind, f, 0) : "N/A";
}

std::string CVkOrvikSASubBoard::GetDisplayName() const {
  // The order matters: an offline board may still hold an old record, and its port names must not
  // be shown as if it were online.
  if (!IsActive()) return "Offline";
  if (GetBoardTypeName() == "Unknown") return "Unknown";
  return GetPortNamesText();
}

std::string CVkOrvikSASubBoard::GetDescriptionInfo() const {
  return DeviceServices().GetEntityTypeDescription(static_cast<int32_t>(GetBoardType())) + " : " + GetDisplayName();
}

std::string CVkOrvikSASubBoard::GetSyncReferenceText() const {
  p2_present_board_data record{};
  if (!GetBoardData(&record)) return std::string();
  // Offsets in the record count from kData, the start of the data area, and not from the start of
  // the message.
  return GetSignalFormatName(record.bytes[P2BoardRecord::kData + 1291]);
}

std::string CVkOrvikSASubBoard::GetCPLDVersionText() const {
  p2_present_board_data record{};
  return GetBoardData(&record) ? std::to_string(record.bytes[P2BoardRecord::kData + 1311]) : "N/A";
}

std::string CVkOrvikSASubBoard::GetV4VersionText() const {
  p2_present_board_data record{};
  return GetBoardData(&record) ? std::to_string(record.bytes[P2BoardRecord::kData + 1310]) : "N/A";
}

std::string CVkOrvikSASubBoard::GetAlteraVersionString() const {
  VK_TRY
    p2_present_board_data record{};
    if (!GetBoardData(&record)) return "N/A";
    return CVkOrvikSubBoard::FormatAlteraVersion(GetBoardType(), record, 0);
  VK_CATCH_RETURN("CVkOrvikSASubBoard::GetAlteraVersionString()", std::string())
}

std::string CVkOrvikSASubBoard::GetSerialNumber() const {
  p2_present_board_data record{};
  if (!GetBoardData(&record)) return std::string();
  // Byte pairs are swapped: character k is data byte first + (k XOR 1).
  const uint8_t* data = record.bytes + P2BoardRecord::kData;
  std::string text;
  for (size_t k = 0; k < kSerialLength; ++k) {
    // Character 0 is read from data byte 1921, character 1 from 1920, and the last one, 31, from
    // 1950. Stored bytes B A D C therefore read as "ABCD".
    const uint8_t c = data[kSerialFirst + (k ^ 1)];
    // The end is tested in text order, after the swap. Testing in storage order could stop one
    // character early when the text has an odd length.
    if (c == 0) break;
    text.push_back(static_cast<char>(c));
  }
  return text;
}

bool CVkOrvikSASubBoard::GetVersionInfo(std::string& text, int versionId) const {
  p2_present_board_data record{};
  // Only id 14 has a version here. Other ids, and a board without a record, give "0" and still
  // answer true, so the result does not tell whether a version was found.
  if (versionId != 14 || !GetBoardData(&record)) {
    text = "0";
    return true;
  }
  // The decoder works on the local copy, so the lock is not held while it reads and a new record
  // cannot change the bytes under it.
  const COrvikBoardData view(static_cast<int>(GetBoardType()), record.bytes + P2BoardRecord::kData, 0, 0);
  // Three revisions joined by dots: 3, 1 and 7 give "3.1.7".
  text = std::to_string(view.GetPRIFPGARevision()) + "." + std::to_string(view.GetCyclone0Rev()) + "." +
         std::to_string(view.GetCyclone2Rev());
  return true;
}

// --- requests ------------------------------------------------------------------------------------------

void CVkOrvikSASubBoard::FetchBoardData() {
  // Without an active controller nothing is requested and the caller is not told. The answer does
  // not come back through this call; the record is stored by SetBoardData.
  if (auto zarn = GetActiveZarn()) zarn->RequestBoardData(GetBoardNumber());
}

void CVkOrvikSASubBoard::FetchBoardParamData() {
  if (auto zarn = GetActiveZarn()) zarn->RequestBoardParamData(GetBoardNumber());
}

int CVkOrvikSASubBoard::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  auto pair = GetSAHAZarn();
  // The message is owned by this call, so without a pair it is destroyed here and the caller
  // cannot send it again.
  return pair ? pair->SendP2TCPMessage(std::move(message)) : E_FAIL;
}

void CVkOrvikSASubBoard::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  VK_TRY
    P2FlashTransferRequest copy = request;
    // The board's number, not its type, goes into this field, high byte first: board 3 is written
    // as 0 and 3. It is written to a copy because the caller's request is const.
    platform::PutBE16(copy.data() + P2FlashRequest::kBoardType, GetBoardNumber());
    if (auto pair = GetSAHAZarn()) pair->SendFlashTransferRequest(copy);
  VK_CATCH_VOID("CVkOrvikSASubBoard::SendFlashTransferRequest()")
}

void CVkOrvikSASubBoard::BeginDownload() {
  // The download state belongs to the active controller, since the board has no connection to hold
  // it on.
  if (auto zarn = GetActiveZarn()) zarn->BeginDownload();
}

void CVkOrvikSASubBoard::EndDownload() {
  if (auto zarn = GetActiveZarn()) zarn->EndDownload();
}
