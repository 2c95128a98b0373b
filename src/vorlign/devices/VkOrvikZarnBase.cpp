/*
 * Runs the router controller's scan and turns incoming replies into stored state and refresh
 * notices. FetchBaseData starts a chain of requests and waits, while HandleRecvMsg, on another
 * thread, passes replies to the family's DispatchReply and signals the wait until EndFetchChain
 * ends it. fetchMode_ decides how a reply is taken: 1 means a single answer, another value a step
 * of the scan. The send methods build big-endian payloads for SendRequest; the store methods keep
 * the status block under statusLock_ or hand crosspoints to StoreSwitch. Change notifications lead
 * to a new request, a stored crosspoint, a delayed board update or a rediscovery.
 */
#include "vorlign/devices/VkOrvikZarnBase.h"

#include <cstdio>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryServices.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"

namespace {

// The same bit as kRediscoveryMask, so what RegisterRediscoveryNotify subscribes to arrives in
// HandleStatChange's first branch.
constexpr uint32_t kFlagRedundancy = 0x20000000;
constexpr uint32_t kFlagCardChange = 0x100000;
constexpr uint32_t kFlagCrosspoint = 0x4000000;
constexpr uint32_t kFlagBoard = 0x400;
constexpr uint32_t kFlagStatus = 0x80000 | 0x40000 | 0x20000;

// Flash-transfer replies that go to the download dialog.
constexpr uint32_t kFlashReplies[] = {P2Msg::FlashTransferAccept, P2Msg::FlashImageReceived, P2Msg::FlashBurnCmpld,
                                      P2Msg::FlashBurnFailed,     P2Msg::FlashChunkAck,      P2Msg::FlashChunkNak};

// Status block lists: count byte, first status word, entry size.
constexpr size_t kPowerCount = 3, kPowerFirst = 5, kPowerStride = 5;
constexpr size_t kFanCount = 148, kFanFirst = 151, kFanStride = 6;

// Router status, asked and answered alike: strobe u8 at 0, count u16 at 1,
// first crosspoint u16 at 3; the answer's sources u16 from 5.
constexpr size_t kRouterStrobe = 0, kRouterCount = 1, kRouterFirst = 3, kRouterSources = 5;
// A take: four bytes of 0xFF, the entry count u16 at 4, the entries from 6;
// the length counts six bytes per entry.
constexpr size_t kTakeCount = 4, kTakeEntries = 6, kTakeLengthPerEntry = 6;

// True when an entry of the list that lies inside the block has bit 31 set.
bool AnyGood(const p2_present_subentity_status_data& block, size_t countAt, size_t first, size_t stride) {
  const size_t count = platform::PayloadReader(block.bytes).U8(countAt);
  for (size_t i = 0; i < count; ++i) {
    // With the fan layout, entry 2 has its status word at 151 + 6 * 2 = 163. The count byte comes
    // from the device, so the check below stops the walk at the end of the block; a count of zero
    // gives false.
    const size_t at = first + stride * i;
    if (at + 4 > sizeof(block.bytes)) break;
    if (platform::PayloadReader(block.bytes).BE32(at) & 0x80000000u) return true;
  }
  return false;
}

}  // namespace

CVkOrvikZarnBase::CVkOrvikZarnBase() = default;
CVkOrvikZarnBase::~CVkOrvikZarnBase() = default;

// --- identity ------------------------------------------------------------------------------------------

std::string CVkOrvikZarnBase::GetModelName() const {
  P2EntityRecord record{};
  GetEntityRecord(record);
  // The text comes from the record's kSerial field, the same bytes GetSerialNumber in the base
  // formats through P2SerialText.
  return platform::ansi::ReadField(record.data() + kSerial, kSerialWidth);
}

// Replaces the base's test of the paired bit: a controller with a known but inactive partner also
// counts as single. The const_cast is there because GetPartnerController is not const.
bool CVkOrvikZarnBase::IsSingle() const {
  auto partner = const_cast<CVkOrvikZarnBase*>(this)->GetPartnerController();
  return !(partner && partner->IsActive());
}

// Returns a copy taken under the lock, so callers can walk the lists while a new status block is
// being stored.
p2_present_subentity_status_data CVkOrvikZarnBase::GetSubEntityStatus() const {
  std::lock_guard<std::mutex> g(statusLock_);
  return status_;
}

// --- requests ---------------------------------------------------------------------------------------------

void CVkOrvikZarnBase::SendModeRequest(uint32_t type, uint16_t id, uint32_t mode, bool withFiller) {
  uint8_t payload[8] = {};
  platform::PutBE16(payload, id);
  // Without filler the mode sits at bytes 2 to 5 of a 6-byte payload. With filler, bytes 2 and 3
  // stay zero and the mode sits at 4 to 7 of 8 bytes. The board requests use the filler form, the
  // entity requests the short one.
  platform::PutBE32(payload + (withFiller ? 4 : 2), mode);
  SendRequest(type, payload, withFiller ? 8 : 6);
}

void CVkOrvikZarnBase::SendSubInfoRequest(uint16_t entity, uint32_t mode) {
  SendModeRequest(P2Msg::RequestSubInfo, entity, mode, false);
}
void CVkOrvikZarnBase::SendSubentityStatusRequest(uint16_t entity, uint32_t mode) {
  SendModeRequest(P2Msg::RequestSubentityStat, entity, mode, false);
}
void CVkOrvikZarnBase::SendBoardDataRequest(uint16_t board, uint32_t mode) {
  SendModeRequest(P2Msg::RequestBoardData, board, mode, true);
}
void CVkOrvikZarnBase::SendBoardParamDataRequest(uint16_t board, uint32_t mode) {
  SendModeRequest(P2Msg::RequestBoardParamData, board, mode, true);
}
void CVkOrvikZarnBase::SendSfpStatusRequest(uint16_t entity, uint32_t mode) {
  SendModeRequest(P2Msg::RequestSfpStat, entity, mode, false);
}
void CVkOrvikZarnBase::RequestAudioData(uint16_t entity, uint32_t mode) {
  SendModeRequest(P2Msg::RequestAudioData, entity, mode, false);
}
void CVkOrvikZarnBase::RequestAudioConvData(uint16_t entity, uint32_t mode) {
  SendModeRequest(P2Msg::RequestAudioConvData, entity, mode, false);
}

void CVkOrvikZarnBase::SendMultiRouterStatusRequest(uint8_t strobe, uint16_t first, uint16_t count) {
  // The request is the answer's head without the sources, so the offset of the first source, 5, is
  // also the request's length.
  uint8_t payload[kRouterSources];
  payload[kRouterStrobe] = strobe;
  platform::PutBE16(payload + kRouterCount, count);
  platform::PutBE16(payload + kRouterFirst, first);
  SendRequest(P2Msg::RequestMultiPhysicalRouterStat, payload, sizeof(payload));
}

void CVkOrvikZarnBase::SendSetBoardParameterData(const p2_present_board_parameter_data& record) {
  SendRequest(P2Msg::PresentBoardParamData, record.bytes, sizeof(record.bytes));
}

void CVkOrvikZarnBase::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  // Noted before the request goes out, because the reply is handled on another thread and may
  // arrive at once.
  NoteFlashRequestSender();
  // The audio controller wants the board number of the first word repeated
  // in the reserved one; the caller's request stays as it was built.
  P2FlashTransferRequest copy = request;
  platform::PutBE16(copy.data() + P2FlashRequest::kReserved,
                    platform::PayloadReader(copy).BE16(P2FlashRequest::kBoardType));
  SendRequest(P2Msg::FlashTransferReq, copy.data(), static_cast<uint32_t>(copy.size()));
}

void CVkOrvikZarnBase::RegisterRediscoveryNotify() { RegisterStatusNotify(kRediscoveryMask); }

void CVkOrvikZarnBase::RequestBoardData(uint16_t board) {
  // Mode 1 must be set before sending, so that HandleRecvMsg dispatches the reply as a single
  // answer and not as a scan step. The two requests below do the same.
  fetchMode_ = 1;
  SendBoardDataRequest(board, 0);
}

void CVkOrvikZarnBase::RequestBoardParamData(uint16_t board) {
  fetchMode_ = 1;
  SendBoardParamDataRequest(board, 0);
}

void CVkOrvikZarnBase::RequestOwnStatus() {
  fetchMode_ = 1;
  SendSubentityStatusRequest(1, 0);
}

// --- takes ------------------------------------------------------------------------------------------------------

void CVkOrvikZarnBase::SendTake(const std::vector<FcTakeSwitchData>& list, const uint8_t* strobe, uint32_t takeType,
                                size_t stride, int logType, const char* format) {
  const size_t n = list.size();
  // The length field counts six bytes per entry whatever the entry size.
  auto message = P2Message::Create(takeType, static_cast<uint32_t>(kTakeEntries + kTakeLengthPerEntry * n));
  if (!message) return;
  uint8_t* p = message->Payload();
  std::memset(p, 0xFF, kTakeCount);
  // The count field has 16 bits, so a list must stay below 65536 entries for it to be true.
  platform::PutBE16(p + kTakeCount, static_cast<uint16_t>(n));
  std::string lines;
  for (size_t i = 0; i < n; ++i) {
    uint8_t* e = p + kTakeEntries + stride * i;
    // A null strobe means the controller's own level strobe, which FetchBaseData took from the
    // entity record.
    e[0] = strobe ? *strobe : GetLevelStrobe();
    // Output and input are placed from the end of the entry, so one loop serves different strides.
    // With stride 5 they lie at bytes 1 and 3, right after the strobe; with stride 6 at 2 and 4,
    // leaving byte 1 unwritten here.
    platform::PutBE16(e + stride - 4, list[i].output);
    platform::PutBE16(e + stride - 2, list[i].input);
    char line[64];
    std::snprintf(line, sizeof(line), "Input: %d, Output: %d\r\n", list[i].input, list[i].output);
    lines += line;
  }
  const std::string ip = GetIPAddress();
  // The caller's format must take the address, the entry count and the lines, in that order.
  CLogFile::GetInstance()->WriteLog(logType, format, ip.c_str(), static_cast<int>(n), lines.c_str());
  SendP2TCPMessage(std::move(message));
}

// --- fetch cycle ----------------------------------------------------------------------------------------------------

bool CVkOrvikZarnBase::FetchBaseData() {
  // One scan at a time: a second caller would reset the signal and the done flag the first is
  // waiting on.
  std::lock_guard<std::mutex> cycle(fetchLock_);
  VK_TRY
    levelStrobe_ = GetStrobe();
    RegisterRediscoveryNotify();
    ResetSignal(fetchSignal_);
    // The done flag, the mode and the signal are set up before the first request leaves, since its
    // reply may come before this thread waits.
    fetchDone_ = 0;
    fetchMode_ = 2;
    RequestNetParams();
    for (;;) {
      // The gap limits the silence between two messages, not the whole scan. With 20000 ms, a scan
      // of many replies may take minutes as long as none is more than 20 s behind the last.
      const bool signalled = WaitForSignal(fetchSignal_, fetchGapMs_.load());
      if (fetchDone_.load()) break;
      // A stop ends the wait without a signal too, so it is checked before the timeout; otherwise
      // a shutdown would be reported as a fetch timeout.
      if (IsWaitStopRequested() || CVkWorkSpace::GetInstance()->IsAppClosing()) return false;
      if (!signalled) {
        PostDeviceMessage(DeviceServices().GetAlarmPaneWindow(), vkmsg::UM_P2_FETCH_TIMEOUT, GetParent());
        return false;
      }
      // The chain may have ended between the look above and the reset, its
      // signal taken by the reset: look again, or the fetch waits out a gap.
      ResetSignal(fetchSignal_);
      if (fetchDone_.load()) break;
    }
    RegisterNotifications();
    // The scan is over; later replies are dispatched as single answers.
    fetchMode_ = 1;
    return true;
  VK_CATCH_RETURN((TraceName() + "::FetchBaseData()").c_str(), true)
}

void CVkOrvikZarnBase::EndFetchChain() {
  // The flag goes up before the signal, so the waiter that wakes finds the chain ended.
  fetchDone_ = 1;
  Signal(fetchSignal_);
}

// --- receiving -------------------------------------------------------------------------------------------------------

void CVkOrvikZarnBase::HandleRecvMsg(const P2MessageHeader* message) {
  VK_TRY
    if (message == nullptr) return;
    // The base goes first: it marks the controller alive and stores network parameters before the
    // family sees the reply.
    CVkP2Controller::HandleRecvMsg(message);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE;
    const size_t n = message->Length();
    if (fetchMode_.load() == 1) {
      DispatchReply(message->Type(), p, n, false);
    } else {
      // Signalled before the dispatch, so a message of a type the scan does not use also restarts
      // the gap.
      Signal(fetchSignal_);
      if (!CVkWorkSpace::GetInstance()->IsAppClosing()) DispatchReply(message->Type(), p, n, true);
    }
    if (download_.load()) HandleFetchDownloadDataRecvMsg(message);
  VK_CATCH_VOID((TraceName() + "::HandleRecvMsg()").c_str())
}

// Passes on the flash replies while a download runs. A Nak counts only if it answers a flash
// transfer request; one for another request is left out. The result is 0 either way.
int CVkOrvikZarnBase::HandleFetchDownloadDataRecvMsg(const P2MessageHeader* message) {
  const uint32_t type = message->Type();
  const uint8_t* p = reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE;
  bool forward = type == P2Msg::Nak &&
                 platform::PayloadReader(p, message->Length()).BE32(P2Answer::kType) == P2Msg::FlashTransferReq;
  for (uint32_t t : kFlashReplies) forward = forward || t == type;
  if (forward) OfferFlashReply(*message);
  return 0;
}

// --- storing
// ------------------------------------------------------------------------------------------------------------

void CVkOrvikZarnBase::StoreCrosspoints(Bytes p, size_t n) {
  // The count is bounded by the payload: with n = 11 and a count of 5, sources at 5, 7 and 9 are
  // stored and the rest skipped. One refresh follows the whole block rather than one per
  // crosspoint.
  const platform::PayloadReader r(p, n);
  const uint16_t count = r.BE16(kRouterCount);
  const uint16_t first = r.BE16(kRouterFirst);
  for (size_t i = 0; i < count && kRouterSources + 2 * i + 2 <= n; ++i)
    StoreSwitch(static_cast<uint16_t>(first + i), r.BE16(kRouterSources + 2 * i));
  PostStatChangeNotifyToPair(P2_REFRESH_CROSSPOINTS, 0, 0);
}

// Blocks of entities other than 1 are refused and leave the stored status as it was.
bool CVkOrvikZarnBase::StoreStatusBlock(Bytes p, size_t n) {
  if (platform::PayloadReader(p, n).BE16(0) != 1) return false;
  std::lock_guard<std::mutex> g(statusLock_);
  status_ = P2RecordFromPayload<p2_present_subentity_status_data>(p, n);
  return true;
}

// --- notifications
// ----------------------------------------------------------------------------------------------------------

void CVkOrvikZarnBase::HandleStatChange(Bytes p, size_t n) {
  const platform::PayloadReader r(p, n);
  const uint32_t first = r.BE32(P2StatChange::kWord0);
  const uint32_t second = r.BE32(P2StatChange::kWord1);
  const uint32_t flags = r.BE32(P2StatChange::kFlags);
  // The order of the tests matters when several bits are set: 0x20000400 is handled as a
  // redundancy change and the board bit is ignored.
  if (flags & kFlagRedundancy) {
    HandleRedundancyChange(first);
  } else if (flags & kFlagCardChange) {
    // Card and crosspoint changes are taken by the active controller of the pair, so the standby
    // does not repeat the work.
    if (IsActiveController()) HandleCardChange(first, second);
  } else if (flags & kFlagCrosspoint) {
    if (IsActiveController()) HandlePhysicalSwitch(first, second);
  } else if (flags & kFlagBoard) {
    RequestBoardUpdate(static_cast<uint16_t>(first));
  } else if (flags & kFlagStatus) {
    // Entity 1 is the controller itself and has a status block; other numbers are boards, whose
    // record is fetched instead.
    if (static_cast<uint16_t>(first) == 1)
      RequestOwnStatus();
    else
      RequestBoardData(static_cast<uint16_t>(first));
  } else {
    HandleOtherNotification(flags, first, second);
  }
}

bool CVkOrvikZarnBase::HandleOtherNotification(uint32_t, uint32_t, uint32_t) { return false; }

void CVkOrvikZarnBase::HandleRedundancyChange(uint32_t first) {
  if (first != 0) {
    // The new role is stored before the notices go out, so their receivers read it. With a zero
    // word the roles stay and only the rediscovery runs.
    SetRedundancyStatus(first);
    PostStatChangeNotifyToPair(P2_REFRESH_ROLE_CHANGE, 0, 0);
    PostStatChangeNotify(GetSystemDevice(), P2_REFRESH_ROLE_CHANGE, 0, 0);
    PostToMainFrame(vkmsg::UM_P2_DUAL_CHANGE, shared_from_this());
  }
  StartRediscovery();
}

void CVkOrvikZarnBase::HandlePhysicalSwitch(uint32_t input, uint32_t output) {
  // StoreSwitch takes the output first, the reverse of this method's parameters.
  StoreSwitch(static_cast<uint16_t>(output), static_cast<uint16_t>(input));
  PostStatChangeNotifyToPair(P2_REFRESH_ONE_CROSSPOINT, output, input);
}

void CVkOrvikZarnBase::HandleCardChange(uint32_t board, uint32_t code) {
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  // The board settles for 3 s; a timer, so the receiving worker goes on.
  std::weak_ptr<CVkDevice> weak = weak_from_this();
  // The weak pointer keeps the timer from holding the device alive; if it is gone after the delay,
  // nothing is done.
  RunAfterDelay(kCardChangeDelay, [weak, board, code] {
    auto self = std::dynamic_pointer_cast<CVkOrvikZarnBase>(weak.lock());
    if (!self) return;
    if (board == 1) {
      // The controller's own board: its record and status.
      self->RequestBoardData(1);
      self->RequestOwnStatus();
      return;
    }
    self->FinishCardChange(static_cast<uint16_t>(board), code);
  });
}

// --- health and identity ---------------------------------------------------------------------------

bool CVkOrvikZarnBase::IsPowerSupplyOK() const {
  // One good supply is enough for true, and a status block not yet received gives false, as its
  // count is zero.
  return AnyGood(GetSubEntityStatus(), kPowerCount, kPowerFirst, kPowerStride);
}
bool CVkOrvikZarnBase::IsFanOK() const { return AnyGood(GetSubEntityStatus(), kFanCount, kFanFirst, kFanStride); }

std::string CVkOrvikZarnBase::GetEntityClassText() const {
  return std::string(EntityClassDescription(GetP2EntityType()));
}
