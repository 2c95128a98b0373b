/*
 * Answers questions about the cards of a matrix frame from the board record each card last
 * received. A new record enters through SetBoardData; readers then pick words out of it under the
 * card's state lock, matrix cards and power supplies directly, input and output cards through a
 * parser chosen from the record. Requests and commands travel the other way: a card climbs from
 * its container to the frame, takes the controller pair or its active controller, and sends
 * through that. A card that is detached or has no record yet answers with fallbacks instead of
 * failing. Rail events come from comparing an old and a new status word, so the order of storing
 * and comparing matters.
 */
#include "vorlign/devices/VkFrameControllerCard.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/ByteOrder.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkFrameControllerInputParser.h"
#include "vorlign/devices/VkFrameControllerOutputParser.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"

namespace {

// The card texts of the events they raise.
struct EventText {
  // One of the vkevent codes; EventTextOf searches the table by it.
  int32_t id;
  const char* text;
};
// Each event id named in the two rail tables below needs an entry here, because RaiseRailEvents
// posts the text found in this table.
constexpr EventText kEventTexts[] = {
    {vkevent::V1Failed, "V1 failed"},        {vkevent::V1Recovered, "V1 recovered"},
    {vkevent::V2Failed, "V2 failed"},        {vkevent::V2Recovered, "V2 recovered"},
    {vkevent::V3Failed, "V3 failed"},        {vkevent::V3Recovered, "V3 recovered"},
    {vkevent::V4Failed, "V4 failed"},        {vkevent::V4Recovered, "V4 recovered"},
    {vkevent::MatrixFanOk, "Matrix fan OK"}, {vkevent::MatrixFanFailed, "Matrix fan failed"},
};

// Linear search over the small table; an id without an entry yields an empty text, never null.
const char* EventTextOf(int32_t id) {
  for (const auto& e : kEventTexts)
    if (e.id == id) return e.text;
  return "";
}

// V1 to V4: bits 4 to 7, set = rail good.
constexpr FCRailEvent kCardRails[] = {{0x10, vkevent::V1Recovered, vkevent::V1Failed, 1},
                                      {0x20, vkevent::V2Recovered, vkevent::V2Failed, 2},
                                      {0x40, vkevent::V3Recovered, vkevent::V3Failed, 3},
                                      {0x80, vkevent::V4Recovered, vkevent::V4Failed, 4}};
// Matrix cards: V1 to V3 as above, bit 7 a fan failure.
constexpr FCRailEvent kMatrixRails[] = {{0x10, vkevent::V1Recovered, vkevent::V1Failed, 1},
                                        {0x20, vkevent::V2Recovered, vkevent::V2Failed, 2},
                                        {0x40, vkevent::V3Recovered, vkevent::V3Failed, 3},
                                        {0x80, vkevent::MatrixFanFailed, vkevent::MatrixFanOk, 4}};

// Indexed by the low four bits of the matrix status word. The nine entries cover 0 to 8;
// GetBoardTypeName checks the range, so 9 to 15 take the stored type text instead.
constexpr const char* kMatrixTypeNames[] = {"HD matrix", "Analog",  "128R Digital", "144X Digital", "72X Digital",
                                            "Unknown",   "Unknown", "Unknown",      "3G 144X"};
// Entry 0 belongs to status bit 0x01 and entry 1 to status bit 0x02.
constexpr const char* kPowerSupplyTypeNames[] = {"AC Power", "DC Power"};

// Matrix card words.
constexpr size_t kMatrixErrors = 20;
// Bits 0 to 3 hold the card type, bits 4 to 6 the rails, bit 7 the fan failure and bit 15 the
// port. For example, 0x8072 is type 2 with three good rails, no fan failure, and not on port A.
constexpr size_t kMatrixStatus = 36;
// The high byte is the revision and the low byte the temperature: 0x0328 reads as revision 3 at 40
// degrees.
constexpr size_t kMatrixInfo = 38;
// Power supply words.
constexpr size_t kPowerErrors = 22;
// Bits 0x01 and 0x02 give the supply type, 0x04 set means a rail fault, and 0x8000 clear means
// port A.
constexpr size_t kPowerStatus = 38;
// The six words from here to the output current hold readings of which only the low 10 bits count;
// take them through Reading, which masks the rest.
constexpr size_t kPowerFeed1Aux = 40;
constexpr size_t kPowerFeed1 = 42;
constexpr size_t kPowerFeed2Aux = 44;
constexpr size_t kPowerFeed2 = 46;
constexpr size_t kPowerOutputVoltage = 48;
constexpr size_t kPowerOutputCurrent = 50;
constexpr size_t kPowerInfo = 52;
// Used as a divisor: 34.5561 raw steps make one volt, so a raw 960 reads as about 27.78.
constexpr double kVoltsPerStep = 34.5561;
// Also a divisor; the largest 10-bit reading, 1023, gives about 0.945.
constexpr double kAuxiliaryPerStep = 1082;

// These four types share the same rail voltages and are the ones with a fan bit, so the rail texts
// and checks treat them as one group.
bool IsMatrixType234or8(int t) { return (t >= 2 && t <= 4) || t == 8; }

}  // namespace

// --- helpers -------------------------------------------------------------------------------

int GetSyncState(uint32_t word) {
  // Only the low byte matters. A zero low nibble means no sync whatever the high nibble holds;
  // otherwise a set high nibble makes the sync bad. So 0x10 gives 0, 0x01 gives 1 and 0x11 gives
  // 2.
  const uint32_t low = word & 0xFF;
  if ((low & 0x0F) == 0) return 0;
  return (low & 0xF0) == 0 ? 1 : 2;
}

std::string GetSyncStateText(uint32_t word) {
  switch (GetSyncState(word)) {
    case 1:
      return "Good Sync";
    case 2:
      return "Bad Sync";
    default:
      return "No Sync";
  }
}

// Returns 0 when the output has no entry, so a caller can't tell a missing entry from one stored
// as 0.
uint16_t GetSwitchInput(const FCSwitchMap& map, uint16_t output) {
  auto it = map.find(output);
  return it == map.end() ? 0 : it->second;
}

// Adds the output or overwrites its earlier input. The map has no lock of its own here, so the
// caller must guard a shared one.
void SetSwitchInput(FCSwitchMap& map, uint16_t output, uint16_t input) { map[output] = input; }

// Reads a big-endian word at a byte offset of the record. An offset whose two bytes don't fit
// gives 0 rather than reading past the end.
uint16_t FCRecordWord(const p2_present_board_data& record, size_t offset) {
  const platform::PayloadReader r(record.bytes);
  return r.Holds(offset, 2) ? r.BE16(offset) : 0;
}

uint32_t FCRecordLong(const p2_present_board_data& record, size_t offset) {
  const platform::PayloadReader r(record.bytes);
  return r.Holds(offset, 4) ? r.BE32(offset) : 0;
}

// Compares model codes, and for model 30 also the 3G bit, since cards with and without 3G share
// that code. A null record matches nothing, not even another null.
bool IsSameInputModel(const p2_present_board_data* a, const p2_present_board_data* b) {
  if (a == nullptr || b == nullptr) return false;
  const uint16_t model = FCRecordWord(*a, FCBoardRecord::kModelCode);
  if (model != FCRecordWord(*b, FCBoardRecord::kModelCode)) return false;
  return model != 30 || IsInput3GCard(a) == IsInput3GCard(b);
}

// Same rule as for inputs, but here 44 is the code shared by cards with and without 3G.
bool IsSameOutputModel(const p2_present_board_data* a, const p2_present_board_data* b) {
  if (a == nullptr || b == nullptr) return false;
  const uint16_t model = FCRecordWord(*a, FCBoardRecord::kModelCode);
  if (model != FCRecordWord(*b, FCBoardRecord::kModelCode)) return false;
  return model != 44 || IsOutput3GCard(a) == IsOutput3GCard(b);
}

// The 3G mark is the top bit of the word at offset 40 on input cards; output cards keep theirs at
// offset 54, so the two tests can't be swapped.
bool IsInput3GCard(const p2_present_board_data* record) {
  return record != nullptr && (FCRecordWord(*record, 40) & 0x8000) != 0;
}

bool IsOutput3GCard(const p2_present_board_data* record) {
  return record != nullptr && (FCRecordWord(*record, 54) & 0x8000) != 0;
}

// Takes the low four bits of the word at offset 36, so 0x8072 gives 2. A null record gives 0,
// which a real card may also report.
uint16_t GetInputBoardType(const p2_present_board_data* record) {
  return record == nullptr ? 0 : FCRecordWord(*record, 36) & 0x0F;
}

// --- card base -------------------------------------------------------------------------------

CVkFrameControllerSubBoard::CVkFrameControllerSubBoard() = default;

CVkFrameControllerSubBoard::~CVkFrameControllerSubBoard() = default;

std::string CVkFrameControllerSubBoard::GetTypeText() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return typeText_;
}

// This text is the fallback of GetBoardTypeName when the record or parser yields no type name.
void CVkFrameControllerSubBoard::SetTypeText(const std::string& text) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  typeText_ = text;
}

// A card is its own main device. It must already be owned by a shared_ptr, so don't call this from
// a constructor.
CVkDevicePtr CVkFrameControllerSubBoard::GetMainDevice() { return shared_from_this(); }

// The address is that of the frame, two levels up through the container. Empty while either level
// is missing.
std::string CVkFrameControllerSubBoard::GetIPAddress() const {
  CVkDevicePtr parent = GetParent();
  CVkDevicePtr frame = parent ? parent->GetParent() : nullptr;
  return frame ? frame->GetIPAddress() : std::string();
}

// Built from the MAC address of the active controller and the board number, as in "<mac>_5".
// Without an active controller the result is empty, so it can't serve as a key before the card is
// attached.
std::string CVkFrameControllerSubBoard::GetGUID() const {
  VK_TRY
    auto controller = GetActiveFrameController();
    if (!controller) return {};
    return controller->GetMACAddress() + "_" + std::to_string(GetBoardNumber());
  VK_CATCH_RETURN_IN("VkFrameControllerCard", "CVkFrameControllerSubBoard::GetGUID()", std::string())
}

// The kind long of the record; 0 before a record has arrived.
int32_t CVkFrameControllerSubBoard::GetSubInfoEntityType() const {
  uint32_t kind = 0;
  ReadLong(FCBoardRecord::kKind, kind);
  return static_cast<int32_t>(kind);
}

std::string CVkFrameControllerSubBoard::GetDescriptionInfo() const {
  return DeviceServices().GetEntityTypeDescription(GetDeviceType()) + " : " + GetBoardName();
}

// A card reports the pair's serial number with its own board number appended, not a serial read
// from its record.
std::string CVkFrameControllerSubBoard::GetSerialNumber() const {
  VK_TRY
    auto pair = GetHAFrameController();
    if (!pair) return {};
    return pair->GetSerialNumber() + "_" + std::to_string(GetBoardNumber());
  VK_CATCH_RETURN_IN("VkFrameControllerCard", "CVkFrameControllerSubBoard::GetSerialNumber()", std::string())
}

// Ownership of the message moves to the pair. Without a pair it is destroyed here and the caller
// gets E_FAIL.
int CVkFrameControllerSubBoard::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  auto pair = GetHAFrameController();
  return pair ? pair->SendP2TCPMessage(std::move(message)) : E_FAIL;
}

// Addresses the download to this card: both header words are overwritten with the board number in
// a copy, so the caller's request stays as it was. Nothing is sent without a pair.
void CVkFrameControllerSubBoard::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  auto pair = GetHAFrameController();
  if (!pair) return;
  P2FlashTransferRequest copy = request;
  platform::PutBE16(copy.data() + P2FlashRequest::kBoardType, GetBoardNumber());
  platform::PutBE16(copy.data() + P2FlashRequest::kReserved, GetBoardNumber());
  pair->SendFlashTransferRequest(copy);
}

// Marks the active controller as downloading, not the card. EndDownload looks the active
// controller up again instead of remembering this one.
void CVkFrameControllerSubBoard::BeginDownload() {
  if (auto controller = GetActiveFrameController()) controller->BeginDownload();
}

void CVkFrameControllerSubBoard::EndDownload() {
  if (auto controller = GetActiveFrameController()) controller->EndDownload();
}

// The first record creates the buffer and returns its address; later ones are assigned into that
// same buffer and return null. Null therefore means "updated in place", not failure, and holders
// of the buffer keep seeing the current record.
const p2_present_board_data* CVkFrameControllerSubBoard::SetBoardData(const p2_present_board_data& record) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  if (boardData_) {
    boardData_->Assign(record);
    return nullptr;
  }
  boardData_ = std::make_shared<CVkBoardRecordBuffer>(record);
  return boardData_->Address();
}

// Defaults for cards without a status word. GetBoardStatus reports success but leaves the caller's
// variable untouched, so callers must initialise it, as the rail methods do with 0.
bool CVkFrameControllerSubBoard::SetBoardStatus(uint16_t) { return true; }
bool CVkFrameControllerSubBoard::GetBoardStatus(uint16_t&) const { return true; }
bool CVkFrameControllerSubBoard::GetBoardInfo(uint16_t&) const { return true; }
int CVkFrameControllerSubBoard::GetImageType() const { return 0; }
bool CVkFrameControllerSubBoard::IsPortA() const { return true; }
uint16_t CVkFrameControllerSubBoard::GetErrorCount() const { return 0; }
// FC_TEXT_NA tells RaiseRailEvents that the rail doesn't exist, so a card that keeps these
// defaults raises no rail events from kCardRails.
std::string CVkFrameControllerSubBoard::GetRail1Text() const { return FC_TEXT_NA; }
std::string CVkFrameControllerSubBoard::GetRail2Text() const { return FC_TEXT_NA; }
std::string CVkFrameControllerSubBoard::GetRail3Text() const { return FC_TEXT_NA; }
std::string CVkFrameControllerSubBoard::GetRail4Text() const { return FC_TEXT_NA; }
// A rail the card doesn't have counts as normal, so it can't show up as a fault.
bool CVkFrameControllerSubBoard::IsRail1Normal() const { return true; }
bool CVkFrameControllerSubBoard::IsRail2Normal() const { return true; }
bool CVkFrameControllerSubBoard::IsRail3Normal() const { return true; }
bool CVkFrameControllerSubBoard::IsRail4Normal() const { return true; }
bool CVkFrameControllerSubBoard::AreRailsNormal() const { return true; }
int CVkFrameControllerSubBoard::GetTemperature() const { return 0; }

// Goes through the virtual getters, so each card class answers for its own rails. Anything other
// than 1 to 3 is taken as rail 4.
std::string CVkFrameControllerSubBoard::RailText(int rail) const {
  switch (rail) {
    case 1:
      return GetRail1Text();
    case 2:
      return GetRail2Text();
    case 3:
      return GetRail3Text();
    default:
      return GetRail4Text();
  }
}

// Posts one event for each table bit that differs between the two words. With kCardRails, going
// from 0x30 to 0x10 changes only 0x20, now clear, so "V2 failed" is posted; the way back posts "V2
// recovered".
void CVkFrameControllerSubBoard::RaiseRailEvents(uint16_t oldWord, uint16_t newWord, const FCRailEvent* events,
                                                 size_t count, bool consultTexts) {
  VK_TRY
    CVkDevicePtr self = shared_from_this();
    for (size_t i = 0; i < count; ++i) {
      const FCRailEvent& e = events[i];
      // Skips rails this card doesn't have, judged by the text from the current record. Matrix
      // cards pass false because their fourth entry is the fan, not a rail.
      if (consultTexts && RailText(e.rail) == FC_TEXT_NA) continue;
      // XOR leaves the changed bits only, so an unchanged failure isn't reported again.
      if (((oldWord ^ newWord) & e.bit) == 0) continue;
      // The table decides which event a set bit means; for the matrix fan a set bit is the
      // failure.
      const int32_t id = (newWord & e.bit) != 0 ? e.whenSet : e.whenClear;
      PostSystemEvent(id, self, EventTextOf(id));
    }
  VK_CATCH_VOID_IN("VkFrameControllerCard", "CVkFrameControllerSubBoard::RaiseRailEvents()")
}

// Compares the stored word with the incoming one, so call it before SetBoardStatus stores newWord;
// afterwards both words would be equal and no event would be raised.
void CVkFrameControllerSubBoard::RaiseRailAlarms(uint16_t newWord) {
  uint16_t stored = 0;
  if (!GetBoardStatus(stored)) return;
  RaiseRailEvents(stored, newWord, kCardRails, std::size(kCardRails), true);
}

// Counterpart for when the new record is already stored: the caller passes the status word it
// saved beforehand.
void CVkFrameControllerSubBoard::RaiseRailAlarmsSince(uint16_t oldWord) {
  uint16_t stored = 0;
  if (!GetBoardStatus(stored)) return;
  RaiseRailEvents(oldWord, stored, kCardRails, std::size(kCardRails), true);
}

// Sends eight big-endian bytes through the pair: board in 0 to 1, command in 2 to 5, value in 6 to
// 7. The result of the send isn't passed on.
void CVkFrameControllerSubBoard::SetPowerManagement(uint32_t command, uint16_t value, uint16_t board) {
  VK_TRY
    uint8_t payload[8] = {};
    // Only command 3 uses the board argument; every other command addresses this card and ignores
    // it.
    platform::PutBE16(payload + 0, command == 3 ? board : GetBoardNumber());
    platform::PutBE32(payload + 2, command);
    platform::PutBE16(payload + 6, value);
    SendP2TCPMessage(P2Message::Create(P2Msg::SetPowerManagement, payload, sizeof(payload)));
  VK_CATCH_VOID_IN("VkFrameControllerCard", "CVkFrameControllerSubBoard::SetPowerManagement()")
}

// The version id passed is 0, which the card classes shown here ignore, as they have a single
// revision. Empty when there is none.
std::string CVkFrameControllerSubBoard::GetRevisionText() const {
  std::string text;
  return GetVersionInfo(text, 0) ? text : std::string();
}

// Needs a record: without one the card counts as not powered on, even though no power-off flag was
// seen.
bool CVkFrameControllerSubBoard::IsPoweredOn() const {
  uint32_t flags = 0;
  return ReadLong(FCBoardRecord::kFlags, flags) && (flags & FCBoardRecord::kPoweredOff) == 0;
}

// The parent is the container and its parent the frame. A missing level, or a grandparent of
// another class, gives null.
std::shared_ptr<CVkMatrixFrame> CVkFrameControllerSubBoard::GetMatrixFrame() const {
  CVkDevicePtr parent = GetParent();
  return std::dynamic_pointer_cast<CVkMatrixFrame>(parent ? parent->GetParent() : nullptr);
}

std::shared_ptr<CVkHAFrameController> CVkFrameControllerSubBoard::GetHAFrameController() const {
  auto frame = GetMatrixFrame();
  return frame ? frame->GetHAFrameController() : nullptr;
}

// Looked up on each call and not cached, so a request goes to the controller the pair names as
// active at that moment.
std::shared_ptr<CVkFrameController> CVkFrameControllerSubBoard::GetActiveFrameController() const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetActiveFrameController() : nullptr;
}

// Hands out a private copy made under the lock, so the caller can read it at leisure while new
// records arrive. Null before the first record.
std::unique_ptr<p2_present_board_data> CVkFrameControllerSubBoard::GetBoardData() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return boardData_ ? std::make_unique<p2_present_board_data>(boardData_->Copy()) : nullptr;
}

bool CVkFrameControllerSubBoard::HasBoardData() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return boardData_ != nullptr;
}

// Shares the live buffer, unlike GetBoardData: its content changes with each new record.
std::shared_ptr<CVkBoardRecordBuffer> CVkFrameControllerSubBoard::RecordBuffer() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return boardData_;
}

uint16_t CVkFrameControllerSubBoard::GetModelCode() const { return WordOrZero(FCBoardRecord::kModelCode); }

// False means no record yet, and the output word is then left as it was. The lock is recursive, so
// callers may already hold it.
bool CVkFrameControllerSubBoard::ReadWord(size_t offset, uint16_t& word) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  if (!boardData_) return false;
  word = boardData_->Word(offset);
  return true;
}

bool CVkFrameControllerSubBoard::ReadLong(size_t offset, uint32_t& word) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  if (!boardData_) return false;
  word = boardData_->Long(offset);
  return true;
}

// Changes the local copy of the record only; nothing is sent to the frame. False without a record
// or when the buffer refuses the offset.
bool CVkFrameControllerSubBoard::WriteWord(size_t offset, uint16_t word) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return boardData_ && boardData_->PutWord(offset, word);
}

bool CVkFrameControllerSubBoard::WriteLong(size_t offset, uint32_t word) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return boardData_ && boardData_->PutLong(offset, word);
}

// For readers that don't need to tell "no record" from a stored 0.
uint16_t CVkFrameControllerSubBoard::WordOrZero(size_t offset) const {
  uint16_t word = 0;
  ReadWord(offset, word);
  return word;
}

// Asks the active controller for this card's record. The call is dropped silently when no
// controller is active.
void CVkFrameControllerSubBoard::FetchOwnRecord(uint16_t kind) {
  if (auto controller = GetActiveFrameController()) controller->FetchOtherBoardData(kind, GetBoardNumber());
}

// --- containers ------------------------------------------------------------------------------

CVkFrameControllerSubBoards::CVkFrameControllerSubBoards(int boardKind) : boardKind_(boardKind) {
  SetDeviceType(DeviceType::FrameControllerSubBoards);
}

std::string CVkFrameControllerSubBoards::GetBDXType() const {
  // Kinds 1 to 3 share one pane type and kind 4, the power supplies, has its own; any other kind
  // gives an empty type.
  const int kind = GetBoardKind();
  if (kind >= 1 && kind <= 3) return "Framecontroller_SubBoards_1.0.0";
  if (kind == 4) return "Framecontroller_PowerSupplys_1.0.0";
  return {};
}

// The alias keeps the containers of one frame apart, so two of them must not share one. Empty
// while detached.
std::string CVkFrameControllerSubBoards::GetGUID() const {
  VK_TRY
    CVkDevicePtr parent = GetParent();
    if (!parent) return {};
    return parent->GetGUID() + "_" + GetAlias();
  VK_CATCH_RETURN_IN("VkFrameControllerCard", "CVkFrameControllerSubBoards::GetGUID()", std::string())
}

// Looks at direct children only and works on a list filled by GetChildren. Children that build
// their GUID from the active controller can't be found by it while there is none.
CVkDevicePtr CVkFrameControllerSubBoards::FindChildByGUID(const std::string& guid) const {
  CVkDeviceList children;
  GetChildren(children);
  for (const auto& child : children)
    if (child && child->GetGUID() == guid) return child;
  return nullptr;
}

// Returns the first child card with this number, or null. Children that aren't cards are skipped.
std::shared_ptr<CVkFrameControllerSubBoard> CVkFrameControllerSubBoards::GetBoard(uint16_t boardNumber) const {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    for (const auto& child : children) {
      auto card = std::dynamic_pointer_cast<CVkFrameControllerSubBoard>(child);
      if (card && card->GetBoardNumber() == boardNumber) return card;
    }
    return nullptr;
  VK_CATCH_RETURN_IN("VkFrameControllerCard", "CVkFrameControllerSubBoards::GetBoard()", nullptr)
}

// Adds up the power supplies among the children; others count nothing. Each supply is cut to whole
// watts before adding, so 120.9 and 80.9 give 200, not 201.
int CVkFrameControllerSubBoards::GetOverallPower() const {
  VK_TRY
    CVkDeviceList children;
    GetChildren(children);
    int watts = 0;
    for (const auto& child : children)
      if (auto power = std::dynamic_pointer_cast<CVkFrameControllerPower>(child))
        watts += static_cast<int>(power->GetPower());
    return watts;
  VK_CATCH_RETURN_IN("VkFrameControllerCard", "CVkFrameControllerSubBoards::GetOverallPower()", 0)
}

// --- matrix card -------------------------------------------------------------------------------

CVkFrameControllerMatrix::CVkFrameControllerMatrix() { SetDeviceType(DeviceType::FrameControllerMatrix); }

// The pane with redundancy is chosen only when the pair reports support; without a pair the plain
// one is used.
std::string CVkFrameControllerMatrix::GetBDXType() const {
  auto pair = GetHAFrameController();
  return pair && pair->IsSupportRedundantMatrix() ? "Framecontroller_Matrix_Redundant_1.0.1"
                                                  : "Framecontroller_Matrix_1.0.1";
}

// The version id is ignored: the only version is the high byte of the info word, so 0x0328 gives
// "3.0".
bool CVkFrameControllerMatrix::GetVersionInfo(std::string& text, int) const {
  uint16_t info = 0;
  if (!GetBoardInfo(info)) return false;
  text = std::to_string(info >> 8) + ".0";
  return true;
}

// The pair decides which matrix card is the partner of this board number; null without a pair.
std::shared_ptr<CVkP2Controller> CVkFrameControllerMatrix::GetPartnerController() {
  auto pair = GetHAFrameController();
  return pair ? pair->GetPartnerMatrixCard(GetBoardNumber()) : nullptr;
}

// Stores the given word as a whole, so bits from an earlier call don't survive. It counts only
// until a record arrives, as GetStatusWord prefers the record.
void CVkFrameControllerMatrix::AddStatusBits(uint32_t bits) { positionStatus_ = bits; }

uint32_t CVkFrameControllerMatrix::GetStatusWord() const {
  uint32_t word = 0;
  // The record's flags win, even when they are 0; the position status stands in only while there
  // is no record.
  return ReadLong(FCBoardRecord::kFlags, word) ? word : positionStatus_.load();
}

// Has no effect before the first record, because there is nowhere to write the flags.
void CVkFrameControllerMatrix::SetStatusWord(uint32_t word) { WriteLong(FCBoardRecord::kFlags, word); }

// Tested in this order, so a card that satisfies more than one test shows the first. N/A when none
// applies.
std::string CVkFrameControllerMatrix::GetRedundancyStateText() const {
  if (IsActiveController()) return "Active";
  if (IsStandbyController()) return "Standby";
  if (IsSingle()) return "Single";
  return FC_TEXT_NA;
}

void CVkFrameControllerMatrix::RequestBoardData() { FetchOwnRecord(FCBoardKind::Matrix); }

bool CVkFrameControllerMatrix::SetBoardStatus(uint16_t word) { return WriteWord(kMatrixStatus, word); }
bool CVkFrameControllerMatrix::GetBoardStatus(uint16_t& word) const { return ReadWord(kMatrixStatus, word); }
bool CVkFrameControllerMatrix::GetBoardInfo(uint16_t& word) const { return ReadWord(kMatrixInfo, word); }

// Returns 9 without a record. That value has no name, rail text or image, so the readers below
// fall through to their fallbacks without a separate check.
int CVkFrameControllerMatrix::BoardType() const {
  uint16_t status = 0;
  return GetBoardStatus(status) ? (status & 0x0F) : 9;
}

// False both for a clear bit and for a missing record, so a caller for whom a clear bit is good
// must check for the record itself.
bool CVkFrameControllerMatrix::StatusBit(uint16_t mask) const {
  uint16_t status = 0;
  return GetBoardStatus(status) && (status & mask) != 0;
}

int CVkFrameControllerMatrix::GetImageType() const {
  // Types without an image of their own, and the 9 of a missing record, give 0.
  switch (BoardType()) {
    case 0:
    case 3:
    case 4:
      return 23;
    case 2:
      return 22;
    case 8:
      return 78;
    default:
      return 0;
  }
}

std::string CVkFrameControllerMatrix::GetBoardTypeName() const {
  const int t = BoardType();
  if (t >= 0 && t < static_cast<int>(std::size(kMatrixTypeNames))) return kMatrixTypeNames[t];
  return GetTypeText();
}

// Gives "Matrix 2[3G 144X]" for board 2 of type 8, and plain "Matrix 2" when the type text is
// FC_TEXT_UNKNOWN.
std::string CVkFrameControllerMatrix::GetBoardName() const {
  const std::string type = GetBoardTypeName();
  if (type == FC_TEXT_UNKNOWN) return "Matrix " + std::to_string(GetBoardNumber());
  return "Matrix " + std::to_string(GetBoardNumber()) + "[" + type + "]";
}

// A clear bit 15 means port A. Without a record the answer is false, so false alone doesn't prove
// the other port.
bool CVkFrameControllerMatrix::IsPortA() const {
  uint16_t status = 0;
  return GetBoardStatus(status) && (status & 0x8000) == 0;
}

uint16_t CVkFrameControllerMatrix::GetErrorCount() const { return WordOrZero(kMatrixErrors); }

// For rails where a set bit is good: shows the nominal voltage, or the alarm text when the bit is
// clear.
std::string CVkFrameControllerMatrix::RailOrAlarm(uint16_t mask, const char* name) const {
  return StatusBit(mask) ? name : FC_TEXT_ALARM;
}

// The record check comes first so that a missing record reads as N/A and not as an alarm. The same
// bit stands for a different voltage on each group of types.
std::string CVkFrameControllerMatrix::GetRail1Text() const {
  if (!HasBoardData()) return FC_TEXT_NA;
  const int t = BoardType();
  if (t == 0) return RailOrAlarm(0x10, "+3.3V");
  if (t == 1) return RailOrAlarm(0x10, "+5.0V");
  if (IsMatrixType234or8(t)) return RailOrAlarm(0x10, "+2.5V");
  return FC_TEXT_NA;
}

std::string CVkFrameControllerMatrix::GetRail2Text() const {
  if (!HasBoardData()) return FC_TEXT_NA;
  const int t = BoardType();
  if (t == 0) return RailOrAlarm(0x20, "+2.5V");
  if (t == 1) return RailOrAlarm(0x20, "-5.0V");
  if (IsMatrixType234or8(t)) return RailOrAlarm(0x20, "+1.2V");
  return FC_TEXT_NA;
}

// Type 1 has no third rail and shows N/A, in line with IsRail3Normal.
std::string CVkFrameControllerMatrix::GetRail3Text() const {
  if (!HasBoardData()) return FC_TEXT_NA;
  const int t = BoardType();
  if (t == 0 || IsMatrixType234or8(t)) return RailOrAlarm(0x40, "+28.0V");
  return FC_TEXT_NA;
}

std::string CVkFrameControllerMatrix::GetRail4Text() const {
  if (!HasBoardData()) return FC_TEXT_NA;
  if (!IsMatrixType234or8(BoardType())) return FC_TEXT_NA;
  // The sense is reversed from the other rails: bit 7 set is the fan failure.
  return StatusBit(0x80) ? FC_TEXT_ALARM : "Fan OK";
}

bool CVkFrameControllerMatrix::IsRail1Normal() const {
  const int t = BoardType();
  // Types 5 to 7 and anything above 8 are never normal here, which includes the 9 of a missing
  // record.
  return (t <= 4 || t == 8) && StatusBit(0x10);
}

bool CVkFrameControllerMatrix::IsRail2Normal() const {
  const int t = BoardType();
  return (t <= 4 || t == 8) && StatusBit(0x20);
}

bool CVkFrameControllerMatrix::IsRail3Normal() const {
  const int t = BoardType();
  // Type 1 has no such rail; answering true keeps it from failing AreRailsNormal.
  if (t == 1) return true;
  return (t == 0 || IsMatrixType234or8(t)) && StatusBit(0x40);
}

bool CVkFrameControllerMatrix::IsRail4Normal() const {
  const int t = BoardType();
  // Types 0 and 1 have no fan bit and so can't fail here.
  if (t == 0 || t == 1) return true;
  uint16_t status = 0;
  // The status is read explicitly because a clear bit is the good state; negating StatusBit would
  // turn a missing record into a healthy fan.
  return IsMatrixType234or8(t) && GetBoardStatus(status) && (status & 0x80) == 0;
}

bool CVkFrameControllerMatrix::AreRailsNormal() const {
  // False without a record, since the first check already fails on type 9.
  return IsRail1Normal() && IsRail2Normal() && IsRail3Normal() && IsRail4Normal();
}

int CVkFrameControllerMatrix::GetTemperature() const {
  uint16_t info = 0;
  return GetBoardInfo(info) ? (info & 0xFF) : 0;
}

// Replaces the card table by the matrix one, where bit 7 is the fan. As in the base, call it
// before the new word is stored.
void CVkFrameControllerMatrix::RaiseRailAlarms(uint16_t newWord) {
  uint16_t stored = 0;
  if (!GetBoardStatus(stored)) return;
  RaiseRailEvents(stored, newWord, kMatrixRails, std::size(kMatrixRails), false);
}

// For use after the new record is stored, with the old status word saved by the caller.
void CVkFrameControllerMatrix::RaiseRailAlarmsSince(uint16_t oldWord) {
  uint16_t stored = 0;
  if (!GetBoardStatus(stored)) return;
  RaiseRailEvents(oldWord, stored, kMatrixRails, std::size(kMatrixRails), false);
}

uint16_t CVkFrameControllerMatrix::GetInputOffset() const { return WordOrZero(FCBoardRecord::kInputOffset); }

uint16_t CVkFrameControllerMatrix::GetOutputOffset() const { return WordOrZero(FCBoardRecord::kOutputOffset); }

uint16_t CVkFrameControllerMatrix::GetInputCount() const { return WordOrZero(FCBoardRecord::kInputCount); }

uint16_t CVkFrameControllerMatrix::GetOutputCount() const { return WordOrZero(FCBoardRecord::kOutputCount); }

// --- power supply ---------------------------------------------------------------------------------

CVkFrameControllerPower::CVkFrameControllerPower() { SetDeviceType(DeviceType::FrameControllerPower); }

std::string CVkFrameControllerPower::GetBDXType() const { return "Framecontroller_Power_1.0.0"; }

// Same layout as on the matrix card: the high byte of the info word is the revision and the
// version id is ignored.
bool CVkFrameControllerPower::GetVersionInfo(std::string& text, int) const {
  uint16_t info = 0;
  if (!GetBoardInfo(info)) return false;
  text = std::to_string(info >> 8) + ".0";
  return true;
}

void CVkFrameControllerPower::RequestBoardData() { FetchOwnRecord(FCBoardKind::Power); }

bool CVkFrameControllerPower::SetBoardStatus(uint16_t word) { return WriteWord(kPowerStatus, word); }
bool CVkFrameControllerPower::GetBoardStatus(uint16_t& word) const { return ReadWord(kPowerStatus, word); }
bool CVkFrameControllerPower::GetBoardInfo(uint16_t& word) const { return ReadWord(kPowerInfo, word); }

std::string CVkFrameControllerPower::GetBoardTypeName() const {
  uint16_t status = 0;
  if (GetBoardStatus(status)) {
    // DC is tested first, so a word with both bits set reads as DC. With neither bit set the
    // stored type text is used.
    if (status & 0x02) return kPowerSupplyTypeNames[1];
    if (status & 0x01) return kPowerSupplyTypeNames[0];
  }
  return GetTypeText();
}

std::string CVkFrameControllerPower::GetBoardName() const {
  const std::string type = GetBoardTypeName();
  if (type == FC_TEXT_UNKNOWN) return "Power " + std::to_string(GetBoardNumber());
  return "Power " + std::to_string(GetBoardNumber()) + "[" + type + "]";
}

bool CVkFrameControllerPower::IsPortA() const {
  uint16_t status = 0;
  return GetBoardStatus(status) && (status & 0x8000) == 0;
}

uint16_t CVkFrameControllerPower::GetErrorCount() const { return WordOrZero(kPowerErrors); }

// The supply has one fault bit for everything, 0x04, where set is bad. A missing record counts as
// not normal.
bool CVkFrameControllerPower::AreRailsNormal() const {
  uint16_t status = 0;
  return GetBoardStatus(status) && (status & 0x04) == 0;
}

int CVkFrameControllerPower::GetTemperature() const {
  uint16_t info = 0;
  return GetBoardInfo(info) ? (info & 0xFF) : 0;
}

// Keeps the low 10 bits, so values run from 0 to 1023 and any higher bits can't disturb the
// conversions. False without a record.
bool CVkFrameControllerPower::Reading(size_t offset, uint16_t& value) const {
  if (!ReadWord(offset, value)) return false;
  value &= 0x3FF;
  return true;
}

double CVkFrameControllerPower::GetCurrent() const {
  uint16_t x = 0;
  if (!Reading(kPowerOutputCurrent, x)) return 0;
  const double v = x;
  // Quadratic conversion of the raw reading: 100 gives 1 + 6.954 - 0.16834, about 7.79. The
  // constant term makes a raw 0 differ from the plain 0 returned without a record.
  return v * v * 0.0001 + v * 0.06954 - 0.16834;
}

bool CVkFrameControllerPower::IsCurrentNormal() const {
  uint16_t x = 0;
  // Compares the raw reading, not the converted one; the limit of 264 corresponds to about 25.16
  // in GetCurrent.
  return Reading(kPowerOutputCurrent, x) && x < 264;
}

double CVkFrameControllerPower::GetVoltage() const {
  uint16_t x = 0;
  return Reading(kPowerOutputVoltage, x) ? x / kVoltsPerStep : 0;
}

bool CVkFrameControllerPower::IsVoltageNormal() const {
  uint16_t x = 0;
  // Raw limits again: 960 is about 27.78 V and 1023 about 29.60 V. As 1023 is also the largest
  // value Reading can deliver, only a low reading fails.
  return Reading(kPowerOutputVoltage, x) && x >= 960 && x <= 1023;
}

// The product of the two converted readings; 0 without a record, as both factors are then 0.
double CVkFrameControllerPower::GetPower() const { return GetCurrent() * GetVoltage(); }

double CVkFrameControllerPower::GetFeed1Voltage() const {
  uint16_t x = 0;
  return Reading(kPowerFeed1, x) ? x / kVoltsPerStep : 0;
}

double CVkFrameControllerPower::GetFeed2Voltage() const {
  uint16_t x = 0;
  return Reading(kPowerFeed2, x) ? x / kVoltsPerStep : 0;
}

// Uses the auxiliary divisor, not the feed one; a raw 541 gives 0.5.
double CVkFrameControllerPower::GetFeed1Auxiliary() const {
  uint16_t x = 0;
  return Reading(kPowerFeed1Aux, x) ? x / kAuxiliaryPerStep : 0;
}

double CVkFrameControllerPower::GetFeed2Auxiliary() const {
  uint16_t x = 0;
  return Reading(kPowerFeed2Aux, x) ? x / kAuxiliaryPerStep : 0;
}

// --- output option and monitor ----------------------------------------------------------------------

bool CVkFrameControllerOptionalCard::GetCardData(std::array<uint8_t, 2048>& data) const {
  auto record = GetBoardData();
  if (!record) return false;
  // Copies a fixed 2048 bytes starting at kData, so the record must hold at least that much from
  // there. The source is a private copy, so no lock is held meanwhile; without a record the
  // caller's array is left unchanged.
  std::memcpy(data.data(), record->bytes + FCBoardRecord::kData, data.size());
  return true;
}

CVkFrameControllerOutputOption::CVkFrameControllerOutputOption() {
  SetDeviceType(DeviceType::FrameControllerOutputOption);
}

std::string CVkFrameControllerOutputOption::GetBDXType() const { return "Framecontroller_OutputOption_1.0.0"; }

CVkFrameControllerOutputMonitor::CVkFrameControllerOutputMonitor() {
  SetDeviceType(DeviceType::FrameControllerOutputMonitor);
}

std::string CVkFrameControllerOutputMonitor::GetBDXType() const { return "Framecontroller_OutputMonitor_1.0.0"; }

// --- input and output cards ---------------------------------------------------------------------------
// Without a parser every reader answers its fallback.

template <class Parser>
const p2_present_board_data* CVkFrameControllerIOCard::StoreRecord(const p2_present_board_data& record,
                                                                   std::shared_ptr<Parser> fresh,
                                                                   std::shared_ptr<Parser>& slot) {
  // Stores a record and keeps the parser in step with it. The first parser is taken as it is;
  // later ones replace it only when their kind differs, and when no fresh parser could be made the
  // old one stays.
  bool kindChanged = false;
  const p2_present_board_data* stored = nullptr;
  {
    // Parser, record and pane change under one hold of the lock, so no reader gets the new parser
    // before the record is attached. SetBoardData and RecordBuffer lock again inside, which needs
    // the recursive mutex.
    std::lock_guard<std::recursive_mutex> g(StateLock());
    if (!slot) {
      // The parser was built by the caller before the lock was taken; if it is null, the card
      // stays without one and its readers use their fallbacks.
      slot = std::move(fresh);
    } else if (fresh && fresh->GetParserKind() != slot->GetParserKind()) {
      // Another model in this slot: readers still holding the old parser keep it.
      slot = std::move(fresh);
      kindChanged = true;
    }
    // The qualified call matters: an unqualified one would reach the override that called this
    // method and recurse.
    stored = CVkFrameControllerSubBoard::SetBoardData(record);
    // Must follow the store, because the buffer doesn't exist before the first record.
    if (slot) slot->SetRecord(RecordBuffer());
    // The pane describes the old model.
    if (kindChanged) pane_.reset();
  }
  return stored;
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkFrameControllerIOCard::GetBDXPane() {
  VK_TRY
    {
      std::lock_guard<std::recursive_mutex> g(StateLock());
      if (pane_) return pane_;
    }
    // From here the pane is built without the lock, so other readers aren't held up by the load.
    // Two callers may therefore build one each.
    const std::string type = GetBDXType();
    const std::string path = GetBDXPath();
    IDeviceServices& services = DeviceServices();
    auto pane = path.empty() ? nullptr : services.CreateBDXPane(type);
    // A failed load is reported by the device's own loader.
    if (!pane || !services.LoadBDXControl(path, *pane)) return CVkDevice::GetBDXPane();
    std::lock_guard<std::recursive_mutex> g(StateLock());
    // If another caller stored a pane meanwhile, that one is kept and this one dropped, so both
    // return the same pane.
    if (!pane_) pane_ = pane;
    return pane_;
  VK_CATCH_RETURN_IN("VkFrameControllerCard", "CVkFrameControllerIOCard::GetBDXPane()", nullptr)
}

bool CVkFrameControllerIOCard::GetVersionInfo(std::string& text, int) const {
  // Each reader takes its own shared pointer to the parser. StoreRecord may replace the parser at
  // any time, and this pointer keeps the old one alive until the call ends.
  auto parser = IOParser();
  if (!parser) return false;
  text = std::to_string(parser->GetRevision()) + ".0";
  return true;
}

bool CVkFrameControllerIOCard::SetBoardStatus(uint16_t word) {
  auto parser = IOParser();
  // Written through the parser, which knows where its model keeps the status word; false without
  // one.
  return parser && parser->SetStatusWord(word);
}

bool CVkFrameControllerIOCard::GetBoardStatus(uint16_t& word) const {
  auto parser = IOParser();
  return parser && parser->GetStatusWord(word);
}

bool CVkFrameControllerIOCard::GetBoardInfo(uint16_t& word) const {
  auto parser = IOParser();
  return parser && parser->GetInfoWord(word);
}

int CVkFrameControllerIOCard::GetImageType() const {
  auto parser = IOParser();
  return parser ? parser->GetImageType() : 0;
}

std::string CVkFrameControllerIOCard::GetBoardTypeName() const {
  auto parser = IOParser();
  // Falls back to the text set by SetTypeText until a record has brought a parser.
  return parser ? parser->GetBoardTypeName() : GetTypeText();
}

bool CVkFrameControllerIOCard::IsPortA() const {
  auto parser = IOParser();
  return parser && parser->IsPortA();
}

uint16_t CVkFrameControllerIOCard::GetErrorCount() const {
  auto parser = IOParser();
  return parser ? parser->GetErrorCount() : 0;
}

std::string CVkFrameControllerIOCard::GetRail1Text() const {
  auto parser = IOParser();
  // Without a parser the rail reads as N/A, which also makes RaiseRailEvents skip it.
  return parser ? parser->GetRail1Text() : FC_TEXT_NA;
}

std::string CVkFrameControllerIOCard::GetRail2Text() const {
  auto parser = IOParser();
  return parser ? parser->GetRail2Text() : FC_TEXT_NA;
}

std::string CVkFrameControllerIOCard::GetRail3Text() const {
  auto parser = IOParser();
  return parser ? parser->GetRail3Text() : FC_TEXT_NA;
}

std::string CVkFrameControllerIOCard::GetRail4Text() const {
  auto parser = IOParser();
  return parser ? parser->GetRail4Text() : FC_TEXT_NA;
}

bool CVkFrameControllerIOCard::IsRail1Normal() const {
  auto parser = IOParser();
  // Without a parser the rail counts as not normal, the opposite of the base class default.
  return parser && parser->IsRail1Normal();
}

bool CVkFrameControllerIOCard::IsRail2Normal() const {
  auto parser = IOParser();
  return parser && parser->IsRail2Normal();
}

bool CVkFrameControllerIOCard::IsRail3Normal() const {
  auto parser = IOParser();
  return parser && parser->IsRail3Normal();
}

bool CVkFrameControllerIOCard::IsRail4Normal() const {
  auto parser = IOParser();
  return parser && parser->IsRail4Normal();
}

bool CVkFrameControllerIOCard::AreRailsNormal() const {
  auto parser = IOParser();
  return parser && parser->AreRailsNormal();
}

int CVkFrameControllerIOCard::GetTemperature() const {
  auto parser = IOParser();
  return parser ? parser->GetTemperature() : 0;
}

int CVkFrameControllerIOCard::GetParserKind() const {
  auto parser = IOParser();
  // Returns 0 for "no parser yet".
  return parser ? parser->GetParserKind() : 0;
}

bool CVkFrameControllerIOCard::GetPortFlag(int port) const {
  auto parser = IOParser();
  return parser && parser->GetPortFlag(port);
}

std::string CVkFrameControllerIOCard::GetBDXType() const {
  auto parser = IOParser();
  return parser ? parser->GetBDXType() : std::string();
}

// The set of ignored channels belongs to the card and not to its parser, so it survives a change
// of model in StoreRecord.
bool CVkFrameControllerIOCard::IsIgnorePower(uint16_t channel) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return ignorePower_.count(channel) != 0;
}

void CVkFrameControllerIOCard::SetIgnorePower(uint16_t channel) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  // Adding a channel twice keeps one entry, and clearing one that isn't there does nothing.
  ignorePower_.insert(channel);
}

void CVkFrameControllerIOCard::ClearIgnorePower(uint16_t channel) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  ignorePower_.erase(channel);
}

int CVkFrameControllerIOCard::GetIgnorePowerCount() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return static_cast<int>(ignorePower_.size());
}

uint16_t CVkFrameControllerIOCard::GetIgnorePowerAt(int index) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  // The index runs from 0 to the count less 1. Count and entry are read under separate locks, so
  // the set may shrink between the two calls; a stale index then gives 0 and not an invalid
  // access.
  if (index < 0 || index >= static_cast<int>(ignorePower_.size())) return 0;
  return *std::next(ignorePower_.begin(), index);
}

// Builds names such as "Input 3[type][Inputs:17-24]". With an unknown type both brackets are left
// out and only "Input 3" remains.
std::string CVkFrameControllerIOCard::NameWithRange(const char* kind, const char* rangeName, int first,
                                                    int last) const {
  const std::string type = GetBoardTypeName();
  std::string name = std::string(kind) + " " + std::to_string(GetBoardNumber());
  if (type == FC_TEXT_UNKNOWN) return name;
  char range[96];
  std::snprintf(range, sizeof(range), "[%s:%d-%d]", rangeName, first, last);
  return name + "[" + type + "]" + range;
}

int CVkFrameControllerIOCard::FirstPort(size_t offsetField) const {
  uint16_t offset = 0;
  // The record counts from 0 and the names from 1, so an offset of 16 makes 17 the first port.
  // Without a record the configured start port is used.
  return ReadWord(offsetField, offset) ? offset + 1 : GetStartPort();
}

int CVkFrameControllerIOCard::LastPort(size_t offsetField, size_t countField) const {
  uint16_t count = 0;
  if (!ReadWord(countField, count)) return GetEndPort();
  // With offset 16 and count 8 this is 8 + 17 - 1 = 24. A count of 0 gives one less than the first
  // port, an empty range.
  return count + FirstPort(offsetField) - 1;
}

CVkFrameControllerInput::CVkFrameControllerInput() { SetDeviceType(DeviceType::FrameControllerInput); }

const p2_present_board_data* CVkFrameControllerInput::SetBoardData(const p2_present_board_data& record) {
  // A parser is made for every record, because its kind shows whether the model in the slot has
  // changed; StoreRecord drops it when the kind is the same.
  std::shared_ptr<IVkFrameControllerInputParser> fresh = CreateInputParser(&record);
  return StoreRecord(record, std::move(fresh), parser_);
}

void CVkFrameControllerInput::RequestBoardData() { FetchOwnRecord(FCBoardKind::Input); }

std::string CVkFrameControllerInput::GetBoardName() const {
  return NameWithRange("Input", "Inputs", GetFirstInput(), GetLastInput());
}

uint16_t CVkFrameControllerInput::GetInputOffset() const { return WordOrZero(FCBoardRecord::kInputOffset); }

uint16_t CVkFrameControllerInput::GetInputCount() const { return WordOrZero(FCBoardRecord::kInputCount); }

int CVkFrameControllerInput::GetFirstInput() const { return FirstPort(FCBoardRecord::kInputOffset); }

int CVkFrameControllerInput::GetLastInput() const {
  return LastPort(FCBoardRecord::kInputOffset, FCBoardRecord::kInputCount);
}

// Passed on to the parser; without one the value is lost and not kept for later.
void CVkFrameControllerInput::SetPortSignal(int port, uint16_t value) {
  if (auto parser = GetParser()) parser->SetPortSignal(port, value);
}

// Gives the shared base class its view of the typed parser, so the common readers work for input
// and output cards alike.
std::shared_ptr<IVkFrameControllerIOParser> CVkFrameControllerInput::IOParser() const { return GetParser(); }

// Copies the pointer under the lock, as StoreRecord may be replacing it on another thread.
std::shared_ptr<IVkFrameControllerInputParser> CVkFrameControllerInput::GetParser() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return parser_;
}

CVkFrameControllerOutput::CVkFrameControllerOutput() { SetDeviceType(DeviceType::FrameControllerOutput); }

const p2_present_board_data* CVkFrameControllerOutput::SetBoardData(const p2_present_board_data& record) {
  // Same path as for input cards, with the output parser chosen from the record.
  std::shared_ptr<IVkFrameControllerOutputParser> fresh = CreateOutputParser(&record);
  return StoreRecord(record, std::move(fresh), parser_);
}

std::shared_ptr<IVkFrameControllerIOParser> CVkFrameControllerOutput::IOParser() const { return GetParser(); }

void CVkFrameControllerOutput::RequestBoardData() { FetchOwnRecord(FCBoardKind::Output); }

std::string CVkFrameControllerOutput::GetBoardName() const {
  return NameWithRange("Output", "Outputs", GetFirstOutput(), GetLastOutput());
}

uint16_t CVkFrameControllerOutput::GetOutputOffset() const { return WordOrZero(FCBoardRecord::kOutputOffset); }

uint16_t CVkFrameControllerOutput::GetOutputCount() const { return WordOrZero(FCBoardRecord::kOutputCount); }

int CVkFrameControllerOutput::GetFirstOutput() const { return FirstPort(FCBoardRecord::kOutputOffset); }

int CVkFrameControllerOutput::GetLastOutput() const {
  return LastPort(FCBoardRecord::kOutputOffset, FCBoardRecord::kOutputCount);
}

// Empty without a parser, unlike the rail texts, which read as N/A.
std::string CVkFrameControllerOutput::GetPortStatusText(int port) const {
  auto parser = GetParser();
  return parser ? parser->GetPortStatusText(port) : std::string();
}

bool CVkFrameControllerOutput::IsAspectChangeSupported() const {
  auto parser = GetParser();
  return parser && parser->IsAspectChangeSupported();
}

bool CVkFrameControllerOutput::Is3GCard() const {
  uint16_t info = 0;
  // Same offset and bit as IsOutput3GCard, but read from the card's live record; false without
  // one.
  return ReadWord(54, info) && (info & 0x8000) != 0;
}

// The crosspoints aren't in the card's record, so the pair is asked; 0 when the card has no pair.
uint16_t CVkFrameControllerOutput::GetSwitchedInput(uint16_t output) const {
  auto pair = GetHAFrameController();
  return pair ? pair->GetSwitchInput(output) : 0;
}

std::shared_ptr<IVkFrameControllerOutputParser> CVkFrameControllerOutput::GetParser() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return parser_;
}
