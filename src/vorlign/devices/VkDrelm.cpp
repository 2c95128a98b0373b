/*
 * Fetches a panel network's records one request at a time and keeps copies for the user interface.
 * HandleRecvMsg sorts incoming messages; a reply that belongs to the step in fetchStep_ triggers
 * the next request, and a refusal skips that step so the chain goes on. FetchPanelNetworkData
 * starts the chain and sleeps until CompleteFetch signals its end; after that, status-change
 * notices feed the same store functions. Records are copied in and out under the state lock, while
 * the step, done and heartbeat values are atomics. Incoming messages also drive the heartbeat that
 * CheckActive polls and CheckActiveBySync waits on.
 */
#include "vorlign/devices/VkDrelm.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "corvane/model/P2StatusRecords.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "vkshared/P2MessageType.h"
#include "vkshared/P2SubInfo.h"
#include "vorlign/core/DeviceDescriptions.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

// Reg stat notif ex: the notifications a panel network is asked for.
constexpr uint32_t kNotifyWord0 = 0x791E45B0;
constexpr uint32_t kNotifyWord1 = 0x80000000;
constexpr uint32_t kNotifyWord4 = 0xE0000000;
constexpr size_t kNotifySize = 32;

// Request panel stat coll: start, count, mode.
constexpr uint16_t kPanelStart = 1;
constexpr uint16_t kPanelCount = 1024;
constexpr uint32_t kPanelMode = 1;

// Stat change notif ex.
constexpr uint32_t kPanelStatusChange = 0x20;
constexpr size_t kStatChangeData = 40;

// The range test relies on the codes from FlashTransferAccept to FlashBurnFailed being
// consecutive; the two chunk answers are compared singly.
bool IsFlashReply(uint32_t type) {
  return (type >= P2Msg::FlashTransferAccept && type <= P2Msg::FlashBurnFailed) || type == P2Msg::FlashChunkAck ||
         type == P2Msg::FlashChunkNak;
}

}  // namespace

// Searches the table by request code for a refusal and by reply code for an answer. Null means the
// type is no part of the fetch.
const CVkDrelm::FetchStep* CVkDrelm::FindStep(uint32_t type, bool byRequest) {
  for (const FetchStep& row : FetchSteps())
    if ((byRequest ? row.request : row.reply) == type) return &row;
  return nullptr;
}

std::span<const CVkDrelm::FetchStep> CVkDrelm::FetchSteps() {
  // Step numbers must stay consecutive from 1, because the handlers reach the next row by adding 1
  // to the current step.
  static const FetchStep kSteps[] = {
      {1, P2Msg::PresentSubInfo, P2Msg::RequestSubInfo, 0, &CVkDrelm::StoreSubInfo},
      {2, P2Msg::PresentConnectedSc, P2Msg::RequestConnectedSc, DRELM_REFRESH_CONNECTED_SC,
       &CVkDrelm::StoreConnectedController},
      {3, P2Msg::PresentUserInfo, P2Msg::RequestUserInfo, DRELM_REFRESH_USER_INFO, &CVkDrelm::StoreUserInfo},
      {4, P2Msg::PresentButtonLedLevels, P2Msg::RequestButtonLedLevels, DRELM_REFRESH_LED_LEVELS,
       &CVkDrelm::StoreLedLevels},
      {5, P2Msg::PresentAlias, P2Msg::RequestAlias, DRELM_REFRESH_ALIAS, &CVkDrelm::StoreAlias},
  };
  return kSteps;
}

CVkDrelm::CVkDrelm() {
  SetDeviceType(DeviceType::Drelm);
  // This name stands until the device presents an alias that is not empty.
  SetAlias("Drelm");
}

CVkDrelm::~CVkDrelm() = default;

// --- records -----------------------------------------------------------------------------

void CVkDrelm::SetEntityRecord(const p2_announce_data& record) {
  VK_TRY
    {
      std::lock_guard<std::recursive_mutex> g(StateLock());
      std::memcpy(entity_.data(), record.bytes, entity_.size());
    }
    // The texts are parsed from the argument after the lock is released, so a reader can briefly
    // see the new record beside the old texts.
    SetMACAddress(CVkP2Controller::MacText(record.bytes + CVkP2Controller::kMac));
    SetGUID(platform::ansi::ReadField(record.bytes + CVkP2Controller::kSerial, CVkP2Controller::kSerialWidth));
    SetPortText(std::to_string(platform::PayloadReader(record.bytes).BE16(p2_announce_data::kPanelId)));
    SetModelText(std::string(EntitySubTypeDescription(record.EntityClass(), record.EntitySubtype())));
  VK_CATCH_VOID("CVkDrelm::SetEntityRecord()")
}

void CVkDrelm::GetEntityRecord(P2EntityRecord& record) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  record = entity_;
}

uint32_t CVkDrelm::GetEntitySubtype() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return platform::PayloadReader(entity_).BE32(CVkP2Controller::kEntitySubtype);
}

void CVkDrelm::SetSubInfo(const P2SubInfoRecord& record) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  subInfo_ = record;
}

void CVkDrelm::GetSubInfo(P2SubInfoRecord* record) const {
  if (record == nullptr) return;
  std::lock_guard<std::recursive_mutex> g(StateLock());
  *record = subInfo_;
}

void CVkDrelm::GetConnectedController(ConnectedControllerRecord* record) const {
  if (record == nullptr) return;
  std::lock_guard<std::recursive_mutex> g(StateLock());
  *record = connectedController_;
}

void CVkDrelm::GetUserInfo(UserInfoRecord* record) const {
  if (record == nullptr) return;
  std::lock_guard<std::recursive_mutex> g(StateLock());
  *record = userInfo_;
}

void CVkDrelm::SetUserInfo(const UserInfoRecord& record) {
  {
    std::lock_guard<std::recursive_mutex> g(StateLock());
    userInfo_ = record;
  }
  // Sent outside the lock, so a slow send does not hold up readers. GetUserInfo already returns
  // the new record before the device has answered.
  SendPayload(P2Msg::SetUserInfo, record.data(), static_cast<uint32_t>(record.size()));
}

void CVkDrelm::SetLedLevels(uint32_t value) {
  ledLevels_ = value;
  uint8_t bytes[4];
  // The word is copied without a byte swap, matching StoreLedLevels, so value must already be in
  // network order, as GetLedLevels returns it.
  std::memcpy(bytes, &value, sizeof bytes);
  SendPayload(P2Msg::SetButtonLedLevels, bytes, sizeof bytes);
}

// Changes only the device: the local alias follows when StoreAlias receives it back. An empty
// alias is not sent, and any other goes out in a fixed 64-byte field.
void CVkDrelm::SendSetAlias(const std::string& alias) {
  VK_TRY
    if (alias.empty()) return;
    uint8_t payload[64] = {};
    platform::ansi::FillField(payload, sizeof payload, alias, true);
    SendPayload(P2Msg::SetAlias, payload, sizeof payload);
  VK_CATCH_VOID("CVkDrelm::SendSetAlias()")
}

std::string CVkDrelm::GetModelText() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return modelText_;
}

void CVkDrelm::SetModelText(const std::string& text) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  modelText_ = text;
}

std::string CVkDrelm::GetPortText() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return portText_;
}

void CVkDrelm::SetPortText(const std::string& text) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  portText_ = text;
}

// --- overrides ------------------------------------------------------------------------------

int CVkDrelm::IsConnectionValid() {
  VK_TRY
    return GetProtocol() ? P2IsConnected() : 0;
  VK_CATCH_RETURN("CVkDrelm::IsConnectionValid()", 0)
}

std::string CVkDrelm::GetBDXType() const {
  return GetEntitySubtype() == kPanelServerSubtype ? "Drelm_1.0.1" : "Drelm_1.0.0";
}

std::string CVkDrelm::GetDescriptionInfo() const {
  VK_TRY
    return std::string(EntityTypeDescription(DeviceType::Drelm));
  VK_CATCH_RETURN("CVkDrelm::GetDescriptionInfo()", std::string())
}

// Shows the high byte, a dot and the low byte in decimal: 0x010A becomes "1.10". When the sub
// information has no such version, text stays untouched and the result is false.
bool CVkDrelm::GetVersionInfo(std::string& text, int versionId) const {
  P2SubInfoRecord info;
  GetSubInfo(&info);
  uint16_t value = 0;
  if (!P2SubInfo::FindVersion(platform::PayloadReader(info), static_cast<uint16_t>(versionId), value)) return false;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d.%d", value >> 8, value & 0xFF);
  text = buffer;
  return true;
}

// Takes ownership of the message; without a message or a protocol it is dropped and E_FAIL
// returned.
int CVkDrelm::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  if (!message || !GetProtocol()) return E_FAIL;
  return P2Send(std::move(message));
}

int CVkDrelm::SendPayload(uint32_t type, const uint8_t* payload, uint32_t length) {
  VK_TRY
    auto message = P2Message::Create(type, payload, length);
    return SendP2TCPMessage(std::move(message));
  VK_CATCH_RETURN("CVkDrelm::SendPayload()", E_FAIL)
}

void CVkDrelm::SendFlashTransferRequest(const P2FlashTransferRequest& request) {
  NoteFlashRequestSender();
  // The caller's request is const, so the board type is set to 1 in a copy, whatever the caller
  // had put there.
  P2FlashTransferRequest copy = request;
  platform::PutBE16(copy.data() + P2FlashRequest::kBoardType, 1);
  SendPayload(P2Msg::FlashTransferReq, copy.data(), static_cast<uint32_t>(copy.size()));
}

void CVkDrelm::EndDownload() {
  // A panel server keeps its connection after a download. Other subtypes are disconnected and
  // marked inactive, after which RefreshPanelNetwork does nothing until they are active again.
  if (GetEntitySubtype() == kPanelServerSubtype) return;
  P2Disconnect();
  SetActive(false);
}

// Step 1 has its own sender because this request carries a two-byte payload, while RequestStep
// sends requests without one.
int CVkDrelm::RequestSubInfo() {
  uint8_t p[2];
  platform::PutBE16(p, 1);
  return SendPayload(P2Msg::RequestSubInfo, p, sizeof p);
}

// --- IPanelDevice ---------------------------------------------------------------------------

void CVkDrelm::ResetAllPanels() { SendPayload(P2Msg::ResetAllPanels, nullptr, 0); }

// Both the answer and a refusal lead to a request for the connected controller, so a call outside
// the fetch refreshes that record too.
void CVkDrelm::RequestPanelStatusData() {
  uint8_t p[8];
  platform::PutBE16(p, kPanelStart);
  platform::PutBE16(p + 2, kPanelCount);
  platform::PutBE32(p + 4, kPanelMode);
  SendPayload(P2Msg::RequestPanelStatColl, p, sizeof p);
}

void CVkDrelm::ResetPanel(uint16_t panel, uint32_t value) {
  uint8_t p[6];
  platform::PutBE16(p, panel);
  platform::PutBE32(p + 2, value);
  SendPayload(P2Msg::ResetPanel, p, sizeof p);
}

// --- the fetch ----------------------------------------------------------------------------------

void CVkDrelm::RefreshPanelNetwork() {
  if (IsActive()) StartFetch();
}

void CVkDrelm::StartFetch() {
  fetchStep_ = 1;
  RequestSubInfo();
}

void CVkDrelm::PostRefresh(uint32_t id, uint32_t value, uint32_t flags) {
  PostP2Refresh(shared_from_this(), id, value, flags);
}

void CVkDrelm::CompleteFetch() {
  fetchStep_ = 0;
  // The flag must be set before the event, since the waiting thread reads it as soon as it wakes.
  fetchDone_ = 1;
  fetchDoneEvent_.Set();
  // The words not written below stay zero. Registration comes last, when the records have been
  // fetched or refused.
  uint8_t p[kNotifySize] = {};
  platform::PutBE32(p, kNotifyWord0);
  platform::PutBE32(p + 4, kNotifyWord1);
  platform::PutBE32(p + 16, kNotifyWord4);
  SendPayload(P2Msg::RegStatNotifEx, p, sizeof p);
}

// Callers are serialized by fetchLock_, as they share one step counter and one event. The flag and
// the event are cleared before the first request, otherwise a quick reply could be lost or an old
// signal taken for completion.
bool CVkDrelm::FetchPanelNetworkData() {
  std::lock_guard<std::mutex> serial(fetchLock_);
  fetchDone_ = 0;
  fetchDoneEvent_.Reset();
  StartFetch();
  // The timeout applies to each wait, not to the whole fetch. A wake without the done flag ends
  // the fetch if the application is closing and otherwise waits again.
  while (fetchDoneEvent_.Wait(fetchTimeoutMs_.load())) {
    if (fetchDone_.load() == 1) return true;
    if (CVkWorkSpace::GetInstance()->IsAppClosing()) return false;
    fetchDoneEvent_.Reset();
  }
  // Reads the flag once more, so a fetch that completes just as the wait times out still counts.
  return fetchDone_.load() == 1;
}

void CVkDrelm::StoreSubInfo(const uint8_t* payload, uint32_t length) {
  SetSubInfo(platform::PayloadReader(payload, length).Array<P2SubInfo::kSize>());
}

void CVkDrelm::StoreConnectedController(const uint8_t* payload, uint32_t length) {
  const auto record = platform::PayloadReader(payload, length).Array<kConnectedControllerSize>();
  std::lock_guard<std::recursive_mutex> g(StateLock());
  connectedController_ = record;
}

void CVkDrelm::StoreUserInfo(const uint8_t* payload, uint32_t length) {
  const auto record = platform::PayloadReader(payload, length).Array<kUserInfoSize>();
  std::lock_guard<std::recursive_mutex> g(StateLock());
  userInfo_ = record;
}

void CVkDrelm::StoreLedLevels(const uint8_t* payload, uint32_t length) {
  const auto bytes = platform::PayloadReader(payload, length).Array<4>();
  uint32_t raw = 0;
  std::memcpy(&raw, bytes.data(), sizeof raw);
  ledLevels_ = raw;
}

void CVkDrelm::StoreAlias(const uint8_t* payload, uint32_t length) {
  const std::string alias = payload != nullptr ? platform::ansi::ReadField(payload, length) : std::string();
  // An empty or absent alias keeps the current one.
  if (!alias.empty()) SetAlias(alias);
}

// Stores the payload first, so late or unasked replies update the record too. Only a reply to the
// current step moves the fetch on; outside its step it is announced to the user interface instead.
void CVkDrelm::HandleReply(const FetchStep& row, const uint8_t* payload, uint32_t length) {
  (this->*row.store)(payload, length);
  const bool inStep = fetchStep_.load() == row.step;
  if (row.reply == P2Msg::PresentAlias) {
    // The alias is the last step. It completes a fetch somebody waits for; otherwise the single
    // refresh message tells the user interface that new data is there.
    if (inStep && fetchDone_.load() == 0)
      CompleteFetch();
    else
      PostRefresh(DRELM_REFRESH_ALIAS, 0, 0);
    fetchStep_ = 0;
    return;
  }
  if (!inStep) {
    if (row.refreshOutside != 0) PostRefresh(row.refreshOutside, 0, 0);
    return;
  }
  // The step advances before the next request is sent, so a fast answer already finds its own step
  // current.
  fetchStep_ = row.step + 1;
  // Panel servers get an extra request between steps 1 and 2. The step is already 2 here, and the
  // handler of the panel collection, or of its refusal, sends the request of step 2.
  if (row.reply == P2Msg::PresentSubInfo && GetEntitySubtype() == kPanelServerSubtype) {
    RequestPanelStatusData();
    return;
  }
  RequestStep(row.step + 1);
}

void CVkDrelm::RequestStep(int step) {
  for (const FetchStep& row : FetchSteps())
    if (row.step == step) SendPayload(row.request, nullptr, 0);
}

// A refusal counts as an answer without data: the old record stays and the next step is requested.
// If step 3 is refused, fetchStep_ becomes 4 and the LED levels are asked for.
void CVkDrelm::HandleNak(uint32_t refused) {
  if (refused == P2Msg::RequestPanelStatColl) {
    SendPayload(P2Msg::RequestConnectedSc, nullptr, 0);
    return;
  }
  const FetchStep* row = FindStep(refused, true);
  if (row == nullptr) return;
  const bool inStep = fetchStep_.load() == row->step;
  if (row->request == P2Msg::RequestAlias) {
    // A refused alias must still complete the fetch, or FetchPanelNetworkData would wait until its
    // timeout.
    if (inStep && fetchDone_.load() == 0)
      CompleteFetch();
    else
      fetchStep_ = 0;
    return;
  }
  if (!inStep) return;
  fetchStep_ = row->step + 1;
  RequestStep(row->step + 1);
}

void CVkDrelm::HandlePanelStatusCollection(const uint8_t* payload, uint32_t length) {
  const platform::PayloadReader collection(payload, length);
  const uint16_t count = collection.BE16(P2StatusCollection::kCount);
  // The collection replaces the whole map, so panels missing from it disappear.
  panelStatusMap_.RemoveAll();
  for (size_t i = 0; i < count; ++i) {
    const size_t offset = P2StatusCollection::kEntries + i * kPanelStatusSize;
    // The count comes from the message; this stops the loop once the payload has no more entries,
    // however large the count is.
    if (offset >= length) break;
    p2_com_present_panel_status_data record{};
    collection.Copy(offset, record.bytes, sizeof record.bytes);
    const uint16_t id = collection.BE16(offset);
    // Id 0 marks no panel and is skipped, as in HandleStatChange.
    if (id != 0) panelStatusMap_.SetData(id, &record);
  }
  // Resumes the fetch at step 2, which HandleReply left to this handler.
  SendPayload(P2Msg::RequestConnectedSc, nullptr, 0);
  PostRefresh(DRELM_REFRESH_PANEL_COLLECTION, 0, 0);
}

void CVkDrelm::HandleStatChange(const uint8_t* payload, uint32_t length) {
  // A panel network's notification carries two more words behind the three.
  constexpr size_t kWord3 = 12, kFlags2 = 24;
  const platform::PayloadReader notice(payload, length);
  const uint32_t word0 = notice.BE32(P2StatChange::kWord0);
  const uint32_t word1 = notice.BE32(P2StatChange::kWord1);
  const uint32_t flags = notice.BE32(P2StatChange::kFlags);
  const uint32_t word3 = notice.BE32(kWord3);
  const uint32_t flags2 = notice.BE32(kFlags2);
  // Attached data begins after the first 40 bytes. A notice of 40 bytes or fewer passes null and
  // length 0 to the store functions.
  const uint8_t* data = length > kStatChangeData ? payload + kStatChangeData : nullptr;
  const uint32_t dataLength = length > kStatChangeData ? length - static_cast<uint32_t>(kStatChangeData) : 0;

  if (flags & kPanelStatusChange) {
    // Word 0 packs the panel id in bits 0 to 14, the state in bit 15 and the port in bits 16 to
    // 23. For example, 0x00038005 is panel 5, state 1, port 3.
    const uint16_t panel = static_cast<uint16_t>(word0 & 0x7FFF);
    p2_com_present_panel_status_data record{};
    // Only panels already in the map are updated, by changing a copy and writing it back; the
    // refresh below is posted for unknown panels too.
    if (panel != 0 && panelStatusMap_.GetData(panel, &record) == 0) {
      record.SetPort(static_cast<uint8_t>((word0 >> 16) & 0xFF));
      record.SetAddress(word1);
      record.SetState(static_cast<uint8_t>((word0 >> 15) & 1));
      panelStatusMap_.SetData(panel, &record);
    }
    PostRefresh(DRELM_REFRESH_PANEL_STATUS, word0, word1);
  }
  // The lookup cannot return null here or below, as the table has a row for each of these four
  // reply types.
  if (word3 & 0x80000000u) HandleReply(*FindStep(P2Msg::PresentAlias, false), data, dataLength);
  uint32_t as = 0;
  // At most one of these three records is taken from a notice; the highest set bit wins.
  if (flags2 & 0x80000000u)
    as = P2Msg::PresentConnectedSc;
  else if (flags2 & 0x40000000u)
    as = P2Msg::PresentButtonLedLevels;
  else if (flags2 & 0x20000000u)
    as = P2Msg::PresentUserInfo;
  if (as != 0) HandleReply(*FindStep(as, false), data, dataLength);
}

void CVkDrelm::HandleRecvMsg(const P2MessageHeader* message) {
  if (message == nullptr) return;
  VK_TRY
    const uint32_t type = message->Type();
    const uint32_t length = message->Length();
    const uint8_t* payload = reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE;
    if (type == P2Msg::Nak) {
      // A refusal starts with the type of the request it refuses. A refused flash request goes to
      // the flash exchange, not to the fetch.
      const uint32_t refused = platform::PayloadReader(payload, length).BE32(0);
      if (refused == P2Msg::FlashTransferReq)
        OfferFlashReply(*message);
      else
        HandleNak(refused);
    } else if (type == P2Msg::PresentPanelStatColl) {
      HandlePanelStatusCollection(payload, length);
    } else if (type == P2Msg::StatChangeNotifEx) {
      HandleStatChange(payload, length);
    } else if (IsFlashReply(type)) {
      OfferFlashReply(*message);
    } else if (const FetchStep* row = FindStep(type, false)) {
      HandleReply(*row, payload, length);
    }
  VK_CATCH_VOID("CVkDrelm::HandleRecvMsg()")
  alive_ = 1;
  // A message of whatever type counts as a sign of life, not just the answer to a ping, and also
  // wakes CheckActiveBySync.
  missCount_ = 0;
  aliveEvent_.Set();
}

// --- heartbeat ----------------------------------------------------------------------------------

int CVkDrelm::CheckActive() {
  VK_TRY
    if (!IsConnectionValid()) return 0;
    if (alive_.exchange(0) != 0) return 1;
    // A silent device stays silent: past the limit every check fails.
    if (++missCount_ >= missLimit_.load()) return 0;
    SendPayload(P2Msg::RequestPing, nullptr, 0);
    return 1;
  VK_CATCH_RETURN("CVkDrelm::CheckActive()", 0)
}

int CVkDrelm::CheckActiveBySync() {
  VK_TRY
    if (!IsConnectionValid()) return 0;
    std::lock_guard<std::mutex> serial(syncLock_);
    // Cleared before the ping, so only a message arriving from now on ends the wait; syncLock_
    // keeps a second caller from clearing the event meanwhile.
    aliveEvent_.Reset();
    SendPayload(P2Msg::RequestPing, nullptr, 0);
    return aliveEvent_.Wait(syncTimeoutMs_.load()) ? 1 : 0;
  VK_CATCH_RETURN("CVkDrelm::CheckActiveBySync()", 0)
}
