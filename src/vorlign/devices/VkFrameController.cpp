/*
 * Talks to one frame controller and holds a copy of that controller's own board record; what it
 * learns about cards, crosspoints, confidence and video is passed on to the parent pair or to the
 * pair's matrix frame. The start-up fetch is a chain driven by replies: InitializeController sends
 * the first request and waits, while the message handler stores each answer and sends the next
 * request until FinishFetch. Afterwards the same handler treats board records as answers to single
 * fetches and posts refresh messages. fetchKind_ chooses between the two modes, so it is set
 * before a request goes out.
 */
#include "vorlign/devices/VkFrameController.h"

#include <algorithm>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/messages.h"
#include "vorlign/core/UnicodeSupport.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"

namespace {

// Board classes read by the start-up fetch after the own record, each from
// its first board to the one the controller refuses: step -> {next step, class}.
struct FetchRound {
  int step;
  int next;
  // The class to ask for next, from board 1, when a board request is refused in this step; it is
  // not the class that was refused.
  uint16_t boardClass;
};
// Input has no row because its round is started directly when the own record arrives, in step 2.
// Its refusal matches {2, 4, Output}: the step becomes 4 and output board 1 is requested; the
// refusal that ends the outputs then matches step 4 and starts the matrix cards. A row's next
// value must be the step of the following row, or the chain stops there.
constexpr FetchRound kFetchRounds[] = {
    {2, 4, FCBoardKind::Output},        {4, 5, FCBoardKind::Matrix}, {5, 6, FCBoardKind::OutputOption},
    {6, 7, FCBoardKind::OutputMonitor}, {7, 8, FCBoardKind::Power},
};

// The steps from here on have no row in the table, so a refused board request that arrives this
// late starts nothing.
constexpr int kStepChangeover = 9;
constexpr int kStepCrosspoints = 10;
constexpr int kStepConfidence = 11;
constexpr int kStepVideo = 12;
constexpr int kStepSnmp = 13;
// Must equal the next value of the last table row: a refusal in this step means that the power
// cards are done and the board rounds are over.
constexpr int kStepLastRound = 8;

// The same six classes that StoreCardRecord can file; a class added to one list is needed in the
// other as well.
bool IsCardClass(uint32_t c) {
  return c == FCBoardKind::Input || c == FCBoardKind::Output || c == FCBoardKind::Matrix ||
         c == FCBoardKind::OutputMonitor || c == FCBoardKind::Power || c == FCBoardKind::OutputOption;
}

// A value that did not arrive whole reads as zero.
uint32_t PayloadLong(const uint8_t* p, uint32_t n, size_t offset) {
  const platform::PayloadReader r(p, n);
  return r.Holds(offset, 4) ? r.BE32(offset) : 0;
}

uint16_t PayloadWord(const uint8_t* p, uint32_t n, size_t offset) {
  const platform::PayloadReader r(p, n);
  return r.Holds(offset, 2) ? r.BE16(offset) : 0;
}

}  // namespace

CVkFrameController::CVkFrameController() { SetDeviceType(DeviceType::FrameController); }

CVkFrameController::~CVkFrameController() = default;

// --- own record --------------------------------------------------------------------------------

uint16_t CVkFrameController::RecordWord(size_t offset) const {
  // The mutex is recursive, so a method that already holds the state lock can call this one.
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return PayloadWord(record_.bytes, sizeof record_.bytes, offset);
}

uint32_t CVkFrameController::RecordLong(size_t offset) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return PayloadLong(record_.bytes, sizeof record_.bytes, offset);
}

// Copies the whole record under one lock. Separate getter calls each take the lock anew, so values
// that must belong to the same record should be read from one such copy.
p2_frame_controller_board_data CVkFrameController::GetBoardRecord() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return record_;
}

P2FrameSnmpBlock CVkFrameController::GetSNMPBlock() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return snmp_;
}

// Searches a table of 4-byte entries, the id in the first word and the value in the second. Leaves
// value untouched when the id is not found.
bool CVkFrameController::FindVersion(uint16_t id, uint16_t& value) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  const platform::PayloadReader r(record_.bytes);
  const size_t count = r.BE16(FCOwnRecord::kVersionCount);
  for (size_t i = 0; i < count; ++i) {
    const size_t at = FCOwnRecord::kVersions + 4 * i;
    // The count comes from the controller and may exceed what the record can hold, so each entry
    // is checked against the end before it is read.
    if (at + 4 > sizeof(record_.bytes) - 1) break;  // the table ends with the record
    if (r.BE16(at) == id) {
      value = r.BE16(at + 2);
      return true;
    }
  }
  return false;
}

std::string CVkFrameController::GetBDXType() const {
  return IsNewFirmware() ? "FrameController_5.255" : "FrameController_1.0.0";
}

std::string CVkFrameController::GetModelName() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  // The text comes from the 32-byte field at kSerial in the own record.
  return platform::ansi::ReadField(record_.bytes + FCOwnRecord::kSerial, 32);
}

int32_t CVkFrameController::GetSubInfoEntityType() const {
  return static_cast<int32_t>(RecordLong(FCOwnRecord::kEntityType));
}

// The result is true in every case, so it does not tell whether a version was found; text changes
// only for an id from 21 to 23 that is in the table.
bool CVkFrameController::GetVersionInfo(std::string& text, int versionId) const {
  if (versionId < 21 || versionId > 23) return true;
  uint16_t value = 0;
  if (FindVersion(static_cast<uint16_t>(versionId), value)) text = FormatVersion(value);
  return true;
}

uint16_t CVkFrameController::GetVersionValue(int versionId) const {
  uint16_t value = 0;
  // The range check comes before the cast because the cast would wrap: 65557 would be looked up as
  // 21. A result of 0 can mean a bad id, a missing entry or a stored zero.
  if (versionId < 0 || versionId > 0xFFFF || !FindVersion(static_cast<uint16_t>(versionId), value)) return 0;
  return value;
}

uint32_t CVkFrameController::GetFrameType() const { return RecordLong(FCOwnRecord::kFrameType); }
uint16_t CVkFrameController::GetInputCardSize() const { return RecordWord(FCOwnRecord::kInputSlots); }
uint16_t CVkFrameController::GetOutputCardSize() const { return RecordWord(FCOwnRecord::kOutputSlots); }
uint16_t CVkFrameController::GetMatrixCardSize() const { return RecordWord(FCOwnRecord::kMatrixSlots); }

uint16_t CVkFrameController::GetPowerCardSize() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return record_.bytes[FCOwnRecord::kPowerSlots];
}

uint16_t CVkFrameController::GetPortsPerOutputCard() const { return RecordWord(FCOwnRecord::kPortsPerOutputCard); }

// The thresholds are seven consecutive 16-bit words. Their order is not uniform: high comes before
// low for the voltage, but low before high for both powers, so the offsets cannot be derived from
// the names.
uint16_t CVkFrameController::GetSFPTempHighThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds); }
uint16_t CVkFrameController::GetSFPVoltageHighThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds + 2); }
uint16_t CVkFrameController::GetSFPVoltageLowThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds + 4); }
uint16_t CVkFrameController::GetSFPRxPowerLowThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds + 6); }
uint16_t CVkFrameController::GetSFPRxPowerHighThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds + 8); }
uint16_t CVkFrameController::GetSFPTxPowerLowThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds + 10); }
uint16_t CVkFrameController::GetSFPTxPowerHighThreshold() const { return RecordWord(FCOwnRecord::kSfpThresholds + 12); }

uint32_t CVkFrameController::GetSync1Status() const { return RecordLong(FCOwnRecord::kSync1Status); }
uint32_t CVkFrameController::GetSync2Status() const { return RecordLong(FCOwnRecord::kSync2Status); }
std::string CVkFrameController::GetSync1StatusText() const { return GetSyncStateText(GetSync1Status()); }
std::string CVkFrameController::GetSync2StatusText() const { return GetSyncStateText(GetSync2Status()); }

std::string CVkFrameController::SyncFormatText(size_t statusOffset, size_t formatOffset) const {
  // The format word is looked at only when the sync state is 1; any other state gives the
  // not-available text, whatever the format word holds.
  if (GetSyncState(RecordLong(statusOffset)) != 1) return FC_TEXT_NA;
  return GetSignalFormatName(static_cast<int>(RecordLong(formatOffset)));
}

std::string CVkFrameController::GetSync1FormatText() const {
  return SyncFormatText(FCOwnRecord::kSync1Status, FCOwnRecord::kSync1Format);
}

std::string CVkFrameController::GetSync2FormatText() const {
  return SyncFormatText(FCOwnRecord::kSync2Status, FCOwnRecord::kSync2Format);
}

int CVkFrameController::GetFanCount() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  // The count byte comes from the controller; the cap keeps loops over the fans inside the
  // kMaxFans entries.
  return std::min<int>(record_.bytes[FCOwnRecord::kFanCount], static_cast<int>(FCOwnRecord::kMaxFans));
}

// Each fan entry takes 6 bytes and its 32-bit word starts at byte 2, so fan 2 is read at kFans +
// 14. The index is checked against kMaxFans, not against the reported count; outside that range
// the result is 0.
uint32_t CVkFrameController::GetFanWord(int fan) const {
  if (fan < 0 || fan >= static_cast<int>(FCOwnRecord::kMaxFans)) return 0;
  return RecordLong(FCOwnRecord::kFans + 6 * static_cast<size_t>(fan) + 2);
}

// --- links -------------------------------------------------------------------------------------------

std::shared_ptr<CVkHAFrameController> CVkFrameController::GetPair() const {
  // Null when there is no parent or the parent is of another type; the accessors below then fall
  // back to an empty map, null or 0.
  return std::dynamic_pointer_cast<CVkHAFrameController>(GetParent());
}

std::shared_ptr<CVkMatrixFrame> CVkFrameController::GetMatrixFrame() const {
  auto pair = GetPair();
  return pair ? pair->GetMatrixFrame() : nullptr;
}

FCSwitchMap CVkFrameController::GetSwitchMap() const {
  auto frame = GetMatrixFrame();
  return frame ? frame->GetSwitchMap() : FCSwitchMap{};
}

CMapIdToBool CVkFrameController::GetConfidenceMap() const {
  auto frame = GetMatrixFrame();
  return frame ? frame->GetConfidenceMap() : CMapIdToBool{};
}

CMapIdToBool CVkFrameController::GetFanStatusMap() const {
  auto frame = GetMatrixFrame();
  return frame ? frame->GetFanStatusMap() : CMapIdToBool{};
}

// Unlike the map getters above, this hands out a pointer to the frame's map instead of a map by
// value. It is null without a matrix frame, and holding it does not keep the frame alive.
CMapIdToPtr<p2_video_data>* CVkFrameController::GetVideoDataMap() const {
  auto frame = GetMatrixFrame();
  return frame ? &frame->GetVideoDataMap() : nullptr;
}

uint16_t CVkFrameController::GetLastOutputNumber() const {
  auto pair = GetPair();
  return pair ? pair->GetLastOutputNumber() : 0;
}

// --- requests ------------------------------------------------------------------------------------------

int CVkFrameController::SendPayload(uint32_t type, const uint8_t* payload, uint32_t length) {
  VK_TRY
    return SendRequest(type, payload, length);
  VK_CATCH_RETURN("CVkFrameController::SendPayload()", E_FAIL)
}

// On the wire the board number comes before the class, the reverse of the argument order. Single
// fetches use mode 0, a round starts at board 1 with mode 1, and mode 2 goes out with the number
// of the board just received to carry the round on.
int CVkFrameController::RequestBoardData(uint16_t boardClass, uint16_t board, uint32_t mode) {
  uint8_t p[8];
  platform::PutBE16(p, board);
  platform::PutBE16(p + 2, boardClass);
  platform::PutBE32(p + 4, mode);
  return SendPayload(P2Msg::RequestBoardData, p, sizeof(p));
}

int CVkFrameController::FetchOwnBoardData() {
  // Set before the request is sent, because the handler chooses by this value what to do with the
  // reply. The most recent fetch decides: while this kind is set, board records of other classes
  // are dropped.
  fetchKind_ = kFetchOwnRecord;
  return RequestBoardData(FCBoardKind::FrameController, 1, 0);
}

int CVkFrameController::FetchOtherBoardData(uint16_t boardClass, uint16_t board) {
  fetchKind_ = kFetchSingleCard;
  return RequestBoardData(boardClass, board, 0);
}

int CVkFrameController::RequestVideoData(uint16_t boardClass, uint16_t board, uint32_t mode) {
  uint8_t p[8];
  platform::PutBE16(p, board);
  platform::PutBE16(p + 2, boardClass);
  platform::PutBE32(p + 4, mode);
  return SendPayload(P2Msg::RequestVideoData, p, sizeof(p));
}

int CVkFrameController::RequestMultiPhysicalRouterStatus() {
  uint8_t p[5];
  // The strobe travels as a single byte, so only its low 8 bits are sent. After it come the output
  // count and the first output, 1, the same places from which StoreCrosspoints reads the reply.
  p[0] = static_cast<uint8_t>(strobe_.load() & 0xFF);
  platform::PutBE16(p + 1, GetOutputCount());
  platform::PutBE16(p + 3, 1);
  return SendPayload(P2Msg::RequestMultiPhysicalRouterStat, p, sizeof(p));
}

int CVkFrameController::RequestConfidence(uint16_t a, uint16_t b, uint16_t c) {
  uint8_t p[6];
  platform::PutBE16(p, a);
  platform::PutBE16(p + 2, b);
  platform::PutBE16(p + 4, c);
  return SendPayload(P2Msg::RequestConfidence, p, sizeof(p));
}

int CVkFrameController::RequestChangeoverMode() {
  const uint8_t p[4] = {};
  return SendPayload(P2Msg::RequestChangeoverMode, p, sizeof(p));
}

int CVkFrameController::RequestSNMPData() {
  const P2FrameSnmpBlock p{};
  return SendPayload(P2Msg::RequestSnmpData, p.data(), static_cast<uint32_t>(p.size()));
}

void CVkFrameController::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  // The sender is noted before the request goes out, so that this is already done when a reply
  // comes in.
  NoteFlashRequestSender();
  SendPayload(P2Msg::FlashTransferReq, request.data(), static_cast<uint32_t>(request.size()));
}

void CVkFrameController::RegisterNotifications() { RegisterStatusNotify(kNotifyMask); }

// --- the start-up fetch ------------------------------------------------------------------------------------

bool CVkFrameController::InitializeController() {
  VK_TRY
    std::lock_guard<std::mutex> fetch(fetchLock_);
    strobe_ = GetStrobe();
    RegisterRediscoveryNotify();
    // The event, the done flag, the kind and the step are all reset before the first request; a
    // quick reply would otherwise be handled with the state of an earlier fetch, or have its own
    // signal wiped out.
    ResetSignal(fetchEvent_);
    fetchDone_ = false;
    fetchKind_ = kFetchStartUp;
    fetchStep_ = 1;
    RequestNetParams();
    for (;;) {
      // The time limit applies to the silence between two messages, not to the whole fetch: with a
      // gap of 5000 ms, forty replies one second apart still succeed.
      const bool signalled = WaitForSignal(fetchEvent_, fetchGapMs_.load());
      // Tested before the time-out, so that a requested stop is not reported as a silent
      // controller.
      if (IsWaitStopRequested()) return false;
      if (fetchDone_.load()) break;
      if (!signalled) {
        // The controller fell silent in the middle of the fetch.
        PostDeviceMessage(DeviceServices().GetAlarmPaneWindow(), vkmsg::UM_P2_FETCH_TIMEOUT, GetParent());
        return false;
      }
      if (CVkWorkSpace::GetInstance()->IsAppClosing()) return false;
      ResetSignal(fetchEvent_);
      // Tested again because FinishFetch may have run between the first test and the reset, which
      // then erased its signal. Without this second look the loop would wait for a message that
      // may never come and report a time-out.
      if (fetchDone_.load()) break;
    }
    RegisterNotifications();
    if (IsActiveController()) CheckInitialSyncAndFans();
    // From here on board records count as answers to single fetches and no longer drive the
    // start-up chain.
    fetchKind_ = kFetchSingleCard;
    return true;
  VK_CATCH_RETURN("CVkFrameController::InitializeController()", false)
}

void CVkFrameController::FinishFetch() {
  // The flag is set before the signal. The other way round, the waiting loop could wake, find the
  // flag still false, reset the event and then sleep through the end of the fetch.
  fetchDone_ = true;
  Signal(fetchEvent_);
}

void CVkFrameController::HandleRecvMsg(const P2MessageHeader* message) {
  // The base class sees every message first, a null one included.
  CVkP2Controller::HandleRecvMsg(message);
  if (message == nullptr) return;
  VK_TRY
    const uint32_t type = message->Type();
    const uint8_t* p = reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE;
    const uint32_t n = message->Length();
    const int kind = fetchKind_.load();
    if (kind == kFetchOwnRecord || kind == kFetchSingleCard)
      HandleSingleFetchMessage(type, p, n);
    else
      HandleStartUpMessage(type, p, n);
    // Flash replies are offered in addition to the normal handling, and only while a download is
    // running.
    if (downloading_.load() && IsDownloadReply(type, p, n)) OfferFlashReply(*message);
  VK_CATCH_VOID("CVkFrameController::HandleRecvMsg()")
}

bool CVkFrameController::IsDownloadReply(uint32_t type, const uint8_t* p, uint32_t n) {
  switch (type) {
    case P2Msg::FlashTransferAccept:
    case P2Msg::FlashImageReceived:
    case P2Msg::FlashBurnCmpld:
    case P2Msg::FlashBurnFailed:
    case P2Msg::FlashChunkAck:
    case P2Msg::FlashChunkNak:
      return true;
    case P2Msg::Nak:
      // A refusal belongs to the download only when the refused request was the flash transfer; a
      // payload too short to name the request reads as 0.
      return PayloadLong(p, n, 0) == P2Msg::FlashTransferReq;
    case P2Msg::StatChangeNotify:
      // Bit 3 of the long at offset 8 marks a status change that concerns the download, so 0x0C
      // counts and 0x04 does not.
      return (PayloadLong(p, n, 8) & 0x8) != 0;
    default:
      return false;
  }
}

void CVkFrameController::HandleStartUpMessage(uint32_t type, const uint8_t* p, uint32_t n) {
  // Any message restarts the silence limit of InitializeController, even one that does not advance
  // the fetch.
  Signal(fetchEvent_);
  if (CVkWorkSpace::GetInstance()->IsAppClosing()) return;
  auto pair = GetPair();
  switch (type) {
    case P2Msg::PresentNetParams:
      HandlePresentNetParams(p, n);
      // Step 2 covers both the own record and the input cards, so a refusal of either goes on with
      // the output cards.
      fetchStep_ = 2;
      RequestBoardData(FCBoardKind::FrameController, 1, 1);
      break;
    case P2Msg::PresentBoardData: {
      const uint32_t boardClass = PayloadLong(p, n, FCBoardRecord::kKind);
      const uint16_t board = PayloadWord(p, n, FCBoardRecord::kBoardNumber);
      if (boardClass == FCBoardKind::FrameController) {
        StoreOwnRecord(p, n);
        if (IsActiveController()) {
          if (pair) {
            const p2_frame_controller_board_data record = GetBoardRecord();
            const std::string alias = ASCIItoUNICODEString(
                platform::ansi::ReadField(record.bytes + FCOwnRecord::kAlias, FCOwnRecord::kAliasLength).c_str());
            pair->SetAlias(alias);
            pair->SetAlias(alias, kSendAlias);
            pair->SetFrameBoardData(record);
          }
          fetchStep_ = 2;
          RequestBoardData(FCBoardKind::Input, 1, 1);
        } else {
          // A controller that is not active needs nothing beyond its own record, so its fetch ends
          // here without the card rounds.
          FinishFetch();
        }
      } else if (IsCardClass(boardClass)) {
        StoreCardRecord(static_cast<uint16_t>(boardClass), board, P2RecordFromPayload<p2_present_board_data>(p, n));
        // Asks for the board after this one; the round goes on until the controller refuses, and
        // OnStartUpNak then starts the next class.
        RequestBoardData(static_cast<uint16_t>(boardClass), board, 2);
        // The null reference says that there is no earlier record of this card to compare with.
        CheckSFPBoardStatus(static_cast<uint16_t>(boardClass), board, nullptr);
      }
      break;
    }
    case P2Msg::Nak:
      OnStartUpNak(PayloadLong(p, n, 0));
      break;
    case P2Msg::PresentChangeoverMode:
      if (pair) pair->SetChangeoverWord(PayloadLong(p, n, 0));
      fetchStep_ = kStepCrosspoints;
      RequestMultiPhysicalRouterStatus();
      break;
    case P2Msg::PresentMultiPhysicalRouterStat:
      StoreCrosspoints(p, n);
      fetchStep_ = kStepConfidence;
      RequestConfidence(strobe_.load(), 1, GetLastOutputNumber());
      break;
    case P2Msg::PresentConfidence:
      StoreConfidence(p, n);
      fetchStep_ = kStepVideo;
      RequestVideoData(FCBoardKind::Output, 1, 1);
      break;
    case P2Msg::PresentVideoData: {
      const uint16_t card = PayloadWord(p, n, 0);
      if (auto frame = GetMatrixFrame()) {
        const auto record = P2RecordFromPayload<p2_video_data>(p, n);
        frame->GetVideoDataMap().SetData(card, &record);
      }
      // Sent even without a matrix frame, so that the chain still runs on to the refusal that ends
      // it.
      RequestVideoData(FCBoardKind::Output, card, 2);
      break;
    }
    case P2Msg::RequestSnmpData:
    case P2Msg::PresentSnmpData:
      if (pair) pair->SetSNMPConfig(P2RecordFromPayload<P2FrameSnmpBlock>(p, n));
      FinishFetch();
      break;
    case P2Msg::StatChangeNotify:
      HandleStatusChangeNotify(p, n);
      break;
    default:
      break;
  }
}

// A refusal is the normal end of a round, not an error: it tells that no further board or video
// record follows, and moves the fetch on.
void CVkFrameController::OnStartUpNak(uint32_t refused) {
  switch (refused) {
    case P2Msg::RequestBoardData: {
      const int step = fetchStep_.load();
      for (const FetchRound& round : kFetchRounds) {
        if (round.step != step) continue;
        fetchStep_ = round.next;
        RequestBoardData(round.boardClass, 1, 1);
        return;
      }
      // Reached when no row matched. Only step 8 goes on from here; in any other step the refusal
      // is ignored.
      if (step != kStepLastRound) return;
      auto pair = GetPair();
      if (pair && pair->IsSupportRedundantMatrix()) {
        fetchStep_ = kStepChangeover;
        RequestChangeoverMode();
      } else {
        fetchStep_ = kStepCrosspoints;
        RequestMultiPhysicalRouterStatus();
      }
      break;
    }
    case P2Msg::RequestVideoData:
      // Only new firmware is asked for the SNMP block; for older firmware the last video refusal
      // ends the fetch.
      if (IsNewFirmware()) {
        fetchStep_ = kStepSnmp;
        RequestSNMPData();
      } else {
        FinishFetch();
      }
      break;
    case P2Msg::RequestSnmpData:
      FinishFetch();
      break;
    // Not part of the fetch chain: the step stays as it is, and the parent is only told to refresh
    // the role display.
    case P2Msg::SetCtlRedundancy:
      PostStatChangeNotify(GetParent(), P2_REFRESH_ROLE_CHANGE, 0, 0);
      break;
    default:
      break;
  }
}

void CVkFrameController::StoreOwnRecord(const uint8_t* p, uint32_t n) {
  // Decoded before the lock is taken, so the lock covers just the assignment and readers see
  // either the old or the new record, never a mixture.
  const auto record = P2RecordFromPayload<p2_frame_controller_board_data>(p, n, FCOwnRecord::kPayloadStart);
  std::lock_guard<std::recursive_mutex> g(StateLock());
  record_ = record;
}

void CVkFrameController::StoreCardRecord(uint16_t boardClass, uint16_t board, const p2_present_board_data& record) {
  auto pair = GetPair();
  // Card records are kept by the pair, not here, so without a pair they are dropped.
  if (!pair) return;
  switch (boardClass) {
    case FCBoardKind::Input:
      pair->SetInputCardData(board, record);
      break;
    case FCBoardKind::Output:
      pair->SetOutputCardData(board, record);
      break;
    case FCBoardKind::Matrix:
      pair->SetMatrixCardData(board, record);
      break;
    case FCBoardKind::Power:
      pair->SetPowerCardData(board, record);
      break;
    case FCBoardKind::OutputMonitor:
      pair->SetOutputMonitorData(board, record);
      break;
    case FCBoardKind::OutputOption:
      pair->SetOutputOptionData(board, record);
      break;
    default:
      break;
  }
}

void CVkFrameController::StoreCrosspoints(const uint8_t* p, uint32_t n) {
  auto frame = GetMatrixFrame();
  const uint16_t count = PayloadWord(p, n, 1);
  const uint16_t first = PayloadWord(p, n, 3);
  if (frame) {
    // Stops at the announced count or at the last complete entry, whichever comes first. With
    // count 3 and a payload of 10 bytes, the entries at 5 and 7 are stored and the one at 9 is
    // left out, as it would need 11 bytes.
    for (uint32_t i = 0; i < count && 5 + 2 * static_cast<size_t>(i) + 2 <= n; ++i)
      frame->SetSwitchInput(static_cast<uint16_t>(first + i), PayloadWord(p, n, 5 + 2 * static_cast<size_t>(i)));
  }
  // Posted even when there is no frame or no entry was stored.
  PostStatChangeNotify(GetParent(), FC_REFRESH_CROSSPOINTS, 0, 0);
}

void CVkFrameController::StoreConfidence(const uint8_t* p, uint32_t n) {
  auto frame = GetMatrixFrame();
  const uint16_t count = PayloadWord(p, n, 2);
  const uint16_t start = PayloadWord(p, n, 4);
  if (!frame || count == 0) return;
  // Each 32-bit word serves four consecutive numbers: with start 1, word 2 sets the flags 9 to 12.
  // The second condition ends the loop at the last word that arrived whole.
  for (uint32_t w = 0; w < count / 4u && 6 + 4 * static_cast<size_t>(w) + 4 <= n; ++w) {
    const uint32_t word = PayloadLong(p, n, 6 + 4 * static_cast<size_t>(w));
    const bool flag = ((word >> (w % 32)) & 1u) != 0;
    for (uint32_t k = 0; k < 4; ++k) frame->SetConfidenceFlag(static_cast<uint16_t>(start + 4 * w + k), flag);
  }
}

// --- single fetches ---------------------------------------------------------------------------------------------

void CVkFrameController::HandleSingleFetchMessage(uint32_t type, const uint8_t* p, uint32_t n) {
  switch (type) {
    case P2Msg::Ack:
      // The pair takes over the SNMP block held here once the controller has acknowledged it, so a
      // refused setting does not reach the pair through this path.
      if (PayloadLong(p, n, 0) == P2Msg::SetSnmpData) {
        if (auto pair = GetPair()) pair->SetSNMPConfig(GetSNMPBlock());
        PostStatChangeNotify(GetParent(), FC_REFRESH_SNMP, 0, 0);
      }
      break;
    case P2Msg::StatChangeNotify:
      HandleStatusChangeNotify(p, n);
      break;
    case P2Msg::PresentMultiPhysicalRouterStat:
      StoreCrosspoints(p, n);
      break;
    case P2Msg::PresentBoardData:
      if (fetchKind_.load() == kFetchOwnRecord)
        RefreshOwnRecord(p, n);
      else
        HandlePresentFetchOtherBoardData(p, n);
      break;
    case P2Msg::PresentVideoData:
      HandlePresentSingleVideoData(p, n);
      break;
    default:
      break;
  }
}

void CVkFrameController::RefreshOwnRecord(const uint8_t* p, uint32_t n) {
  // Records of other classes are dropped here, since a card's reply can still arrive after the own
  // record was requested.
  if (PayloadLong(p, n, FCBoardRecord::kKind) != FCBoardKind::FrameController) return;
  StoreOwnRecord(p, n);
  PostStatChangeNotify(GetParent(), FC_REFRESH_RECORD, FCBoardKind::FrameController, 1);
  // The fan map belongs to the matrix frame; a controller that is not active stores its record but
  // leaves that map alone.
  if (!IsActiveController()) return;
  if (auto frame = GetMatrixFrame()) {
    const int fans = GetFanCount();
    // The status is bit 31 of the fan word: 0x80000001 sets the flag, 0x00000001 clears it.
    for (int i = 0; i < fans; ++i) frame->SetFanStatus(static_cast<uint16_t>(i), (GetFanWord(i) & 0x80000000u) != 0);
  }
  PostStatChangeNotify(GetParent(), FC_REFRESH_FANS, 0, 0);
}

void CVkFrameController::HandlePresentFetchOtherBoardData(const uint8_t* p, uint32_t n) {
  // Checked before anything is changed, so a record without the valid flag leaves the stored card
  // as it was.
  if ((PayloadLong(p, n, FCBoardRecord::kFlags) & FCBoardRecord::kValid) == 0) return;
  auto pair = GetPair();
  if (!pair) return;
  const uint32_t boardClass = PayloadLong(p, n, FCBoardRecord::kKind);
  const uint16_t board = PayloadWord(p, n, FCBoardRecord::kBoardNumber);
  const auto record = P2RecordFromPayload<p2_present_board_data>(p, n);

  std::shared_ptr<CVkFrameControllerSubBoard> card;
  switch (boardClass) {
    case FCBoardKind::Input:
      card = pair->GetInputCard(board);
      break;
    case FCBoardKind::Output:
      card = pair->GetOutputCard(board);
      break;
    case FCBoardKind::Matrix:
      card = pair->GetMatrixCard(board);
      break;
    case FCBoardKind::Power:
      card = pair->GetPowerCard(board);
      break;
    case FCBoardKind::OutputMonitor:
      // Monitor and option records are filed in the pair by board number; no card object is looked
      // up, so the comparison and activation below do not apply to them.
      pair->SetOutputMonitorData(board, record);
      PostStatChangeNotify(pair, FC_REFRESH_RECORD, boardClass, board);
      return;
    case FCBoardKind::OutputOption:
      pair->SetOutputOptionData(board, record);
      PostStatChangeNotify(pair, FC_REFRESH_RECORD, boardClass, board);
      return;
    default:
      return;
  }
  if (!card) return;

  // Fetched before SetBoardData replaces it: the old record decides between new and reconnected,
  // and the model comparison needs it too.
  std::unique_ptr<p2_present_board_data> old = card->GetBoardData();
  const uint32_t activation = old ? vkmsg::UM_DEVICE_RECONNECT : vkmsg::UM_NEW_DEVICE_FOUND;
  card->SetBoardData(record);
  if (boardClass == FCBoardKind::Input || boardClass == FCBoardKind::Output) {
    const bool same =
        boardClass == FCBoardKind::Input ? IsSameInputModel(old.get(), &record) : IsSameOutputModel(old.get(), &record);
    // The checks get the old record only if the model is unchanged. Values of a different model
    // are no basis for comparison, so the checks then run with null, as in the start-up fetch.
    const p2_present_board_data* reference = same ? old.get() : nullptr;
    if (boardClass == FCBoardKind::Output)
      CheckLockRateBoardStatus(static_cast<uint16_t>(boardClass), board, reference);
    CheckSFPBoardStatus(static_cast<uint16_t>(boardClass), board, reference);
    if (!same) PostToMainFrame(vkmsg::UM_FC_CARD_CHANGED, card);
  }
  PostStatChangeNotify(card, FC_REFRESH_RECORD, boardClass, board);
  PostStatChangeNotify(card->GetParent(), FC_REFRESH_RECORD, boardClass, board);
  // The activation message goes out only on the change from inactive to active, so repeated
  // fetches of an active card post just refreshes. The flag is set before the message is posted.
  if (!card->IsActive()) {
    card->SetActive(true);
    PostToMainFrame(activation, card);
  }
  PostStatChangeNotify(pair, FC_REFRESH_RECORD, boardClass, board);
}

void CVkFrameController::HandlePresentSingleVideoData(const uint8_t* p, uint32_t n) {
  const uint16_t card = PayloadWord(p, n, 0);
  auto frame = GetMatrixFrame();
  if (!frame) return;
  const auto record = P2RecordFromPayload<p2_video_data>(p, n);
  frame->GetVideoDataMap().SetData(card, &record);
  // The record is filed even when no output card has this number; only the refresh is skipped
  // then.
  if (auto output = frame->GetOutputCard(card))
    PostStatChangeNotify(output, FC_REFRESH_VIDEO, FCBoardKind::Output, card);
}
