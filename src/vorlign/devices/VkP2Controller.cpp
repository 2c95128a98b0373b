/*
 * Keeps the state a P2 controller shares with its callers: the entity record with its status word,
 * the sub-information, the network parameters and the heartbeat. AttachProtocol builds the
 * connection, Connect opens it, and SendRequest frames what goes out. HandleRecvMsg notes life
 * signs, stores network parameters and signals waiters; WaitForSignal sleeps until that signal, a
 * timeout or the thread's stop flag. A caller must reset a signal before it sends the request
 * whose answer sets it. Records are guarded by the recursive StateLock, waits by waitLock_ and
 * ping counts by pingLock_.
 */
#include "vorlign/devices/VkP2Controller.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Net.h"
#include "vkshared/messages.h"
#include "vorlign/devices/P2SerialText.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkP2HADevice.h"

namespace {

// The stop flag of the pair worker running on this thread, if any.
thread_local const std::atomic<bool>* t_waitStop = nullptr;

}  // namespace

// False means there is no main frame window to post to, as before it is created or after it is
// gone.
bool PostToMainFrame(uint32_t msg, const CVkDevicePtr& device) {
  platform::HWND frame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (frame == 0 || !platform::IsWindow(frame)) return false;
  return PostDeviceMessage(frame, msg, device, 0);
}

bool PostP2Refresh(const CVkDevicePtr& device, uint32_t code, uint32_t value, uint32_t flags, int32_t port) {
  platform::HWND frame = CVkWorkSpace::GetInstance()->GetMainFrame();
  if (frame == 0 || !platform::IsWindow(frame)) return false;
  // wParam carries just the device's address; the payload carries the device pointer with the
  // details of the change.
  return platform::PostMessage(frame, vkmsg::UM_P2_REFRESH, reinterpret_cast<platform::WPARAM>(device.get()), 0,
                               platform::MakePayload(P2RefreshNotice{device, code, value, flags, port}));
}

// Installs a stop flag for waits on the current thread. The flag must outlive the scope, and the
// scope must end on the thread it began on, as the pointer is thread-local.
CVkP2Controller::WaitStopScope::WaitStopScope(const std::atomic<bool>* stop) : previous_(t_waitStop) {
  t_waitStop = stop;
}

// Restoring the earlier flag, not null, lets scopes nest.
CVkP2Controller::WaitStopScope::~WaitStopScope() { t_waitStop = previous_; }

bool CVkP2Controller::IsWaitStopRequested() { return t_waitStop != nullptr && t_waitStop->load(); }

CVkP2Controller::CVkP2Controller() = default;

CVkP2Controller::~CVkP2Controller() = default;

// --- waits -----------------------------------------------------------------------

void CVkP2Controller::WakeWaits() {
  // Taking the lock orders the wake after a waiter's look at its flag.
  std::lock_guard<std::mutex> g(waitLock_);
  // Waiters look at their stop flag when woken, so whoever sets one calls this afterwards;
  // otherwise a waiter sleeps on until its signal or timeout. All are woken because the signals
  // share one condition variable.
  waitCv_.notify_all();
}

// A negative timeout waits without limit and zero just looks. The result is the signal itself: a
// stop or timeout gives false, but a signal already set gives true even when a stop is asked. The
// signal is not cleared here.
bool CVkP2Controller::WaitForSignal(bool& signal, int64_t timeoutMs) {
  const std::atomic<bool>* stop = t_waitStop;
  std::unique_lock<std::mutex> lk(waitLock_);
  auto ready = [&] { return signal || (stop != nullptr && stop->load()); };
  if (timeoutMs < 0) {
    waitCv_.wait(lk, ready);
  } else {
    waitCv_.wait_for(lk, std::chrono::milliseconds(timeoutMs), ready);
  }
  return signal;
}

void CVkP2Controller::Signal(bool& signal) {
  std::lock_guard<std::mutex> g(waitLock_);
  // The flag stays set until ResetSignal, so a signal given before the wait begins is not lost.
  signal = true;
  waitCv_.notify_all();
}

// Call it before sending the request; after it, the reset could wipe out an answer that has
// already come.
void CVkP2Controller::ResetSignal(bool& signal) {
  std::lock_guard<std::mutex> g(waitLock_);
  signal = false;
}

// --- records -----------------------------------------------------------------------

uint32_t CVkP2Controller::EntityBE32(size_t offset) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return platform::PayloadReader(entity_).BE32(offset);
}

uint16_t CVkP2Controller::EntityBE16(size_t offset) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return platform::PayloadReader(entity_).BE16(offset);
}

// Expects six readable bytes; the 17 characters and the terminator fit the buffer.
std::string CVkP2Controller::MacText(const uint8_t* mac) {
  char text[24];
  std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
  return text;
}

void CVkP2Controller::SetEntityRecord(const p2_announce_data& record) {
  SetEntityRecord(record.bytes, p2_announce_data::kSize);
}

// The record is replaced as a whole: bytes the data lacks become zero and do not keep their old
// value. The copy is prepared outside the lock, so readers see either the old record or the new
// one.
void CVkP2Controller::SetEntityRecord(const uint8_t* data, size_t length) {
  VK_TRY
    P2EntityRecord copy{};
    platform::PayloadReader(data, length).Copy(0, copy.data(), copy.size());
    {
      std::lock_guard<std::recursive_mutex> g(StateLock());
      entity_ = copy;
    }
    // Taken from the local copy, so the state lock need not be held while the MAC address is set.
    SetMACAddress(MacText(copy.data() + kMac));
  VK_CATCH_VOID("CVkP2Controller::SetEntityRecord()")
}

void CVkP2Controller::GetEntityRecord(P2EntityRecord& record) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  record = entity_;
}

// As with the entity record, a short block leaves zeros behind and no remains of the one before.
void CVkP2Controller::SetSubInfo(const uint8_t* data, size_t length) {
  P2SubInfoRecord copy{};
  platform::PayloadReader(data, length).Copy(0, copy.data(), copy.size());
  std::lock_guard<std::recursive_mutex> g(StateLock());
  subInfo_ = copy;
}

void CVkP2Controller::GetSubInfo(P2SubInfoRecord* record) const {
  if (record == nullptr) return;
  std::lock_guard<std::recursive_mutex> g(StateLock());
  *record = subInfo_;
}

// --- status word -------------------------------------------------------------------
// Kept in the record as the device sent it (big-endian), read in host order.

uint32_t CVkP2Controller::ReadStatusWordLocked() const { return p2_announce_data::ReadStatusWord(entity_.data()); }

// The caller holds StateLock across the read and the write; otherwise a change made between them
// would be lost.
void CVkP2Controller::WriteStatusWordLocked(uint32_t word) { p2_announce_data::WriteStatusWord(entity_.data(), word); }

uint32_t CVkP2Controller::GetStatusWord() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return ReadStatusWordLocked();
}

// Replaces the whole word, role and position bits included; the methods below change just their
// own bits.
void CVkP2Controller::SetStatusWord(uint32_t word) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  WriteStatusWordLocked(word);
}

void CVkP2Controller::AddStatusBits(uint32_t bits) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  WriteStatusWordLocked(ReadStatusWordLocked() | bits);
}

// Changes this controller alone and does not tell the partner. SetRedundancyStatus relies on that
// when it calls this on the partner, or the two would call each other in turn.
void CVkP2Controller::SetActiveStandbyBits(uint32_t bits) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  WriteStatusWordLocked((ReadStatusWordLocked() & ~P2_STATUS_ROLE_BITS) | (bits & P2_STATUS_ROLE_BITS));
}

void CVkP2Controller::SetPositionBits(uint32_t bits) {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  WriteStatusWordLocked((ReadStatusWordLocked() & ~P2_STATUS_POSITION_BITS) | (bits & P2_STATUS_POSITION_BITS));
}

bool CVkP2Controller::IsSingle() const { return (GetStatusWord() & P2_STATUS_PAIRED) == 0; }

// The paired bit is tested first, so an unpaired controller reads "Single" whatever its role bits
// say.
std::string CVkP2Controller::GetRedundancyStateText() const {
  uint32_t word = GetStatusWord();
  if ((word & P2_STATUS_PAIRED) == 0) return "Single";
  return (word & P2_STATUS_ACTIVE) ? "Active" : "Standby";
}

std::string CVkP2Controller::GetPositionText() const { return IsPrimaryController() ? "Primary" : "Redundant"; }

void CVkP2Controller::SetRedundancyStatus(uint32_t word) {
  VK_TRY
    const uint32_t current = GetStatusWord();
    // The partner gets the opposite role when this one's role changes: standby if the new role is
    // exactly active, active otherwise. A repeated report of the same role leaves the partner
    // alone.
    if ((word & P2_STATUS_ROLE_BITS) != (current & P2_STATUS_ROLE_BITS)) {
      // Not under this controller's lock: the partner is another device.
      if (auto partner = GetPartnerController())
        partner->SetActiveStandbyBits((word & P2_STATUS_ROLE_BITS) == P2_STATUS_ACTIVE ? P2_STATUS_STANDBY
                                                                                       : P2_STATUS_ACTIVE);
    }
    // Role and paired bits come from the new word, so they can be cleared; the other bits are kept
    // and can only be added to. An active, paired controller that gets a word with just the
    // standby bit ends up standby and unpaired, its position bits intact.
    SetStatusWord(word | (current & ~(P2_STATUS_ROLE_BITS | P2_STATUS_PAIRED)));
  VK_CATCH_VOID("CVkP2Controller::SetRedundancyStatus()")
}

// --- entity fields -----------------------------------------------------------------

int CVkP2Controller::GetP2EntityType() const { return static_cast<int>(EntityBE32(kEntityType)); }
int CVkP2Controller::GetP2EntitySubtype() const { return static_cast<int>(EntityBE32(kEntitySubtype)); }
int CVkP2Controller::GetEntityField50() const { return static_cast<int>(EntityBE32(kProtocols)); }
int CVkP2Controller::GetEntityField54() const { return static_cast<int>(EntityBE32(kMaxMessageLength)); }
uint16_t CVkP2Controller::GetEntityField58() const { return EntityBE16(kSubEntityCount); }

std::string CVkP2Controller::GetSerialNumber() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  // Formatted under the lock because it reads straight from the stored record.
  return P2SerialText(entity_.data() + kSerial, kSerialWidth);
}

// --- sub-information -----------------------------------------------------------------

int32_t CVkP2Controller::GetSubInfoEntityType() const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return static_cast<int32_t>(platform::PayloadReader(subInfo_).BE32(kSubInfoEntityType));
}

bool CVkP2Controller::FindVersionEntry(const P2SubInfoRecord& info, uint16_t id, uint16_t& value) {
  return P2SubInfo::FindVersion(platform::PayloadReader(info), id, value);
}

// Searches the stored sub-information under the lock; the static form above works on a record the
// caller holds.
bool CVkP2Controller::FindVersionEntry(uint16_t id, uint16_t& value) const {
  std::lock_guard<std::recursive_mutex> g(StateLock());
  return FindVersionEntry(subInfo_, id, value);
}

// Zero stands for a missing entry as well as a stored zero; use FindVersionEntry or GetVersionInfo
// to tell them apart.
uint16_t CVkP2Controller::GetVersionValue(int versionId) const {
  uint16_t value = 0;
  return FindVersionEntry(static_cast<uint16_t>(versionId), value) ? value : 0;
}

bool CVkP2Controller::GetVersionInfo(std::string& text, int versionId) const {
  VK_TRY
    uint16_t value = 0;
    // A missing entry leaves the caller's text untouched.
    if (!FindVersionEntry(static_cast<uint16_t>(versionId), value)) return false;
    text = FormatVersion(value);
    return true;
  VK_CATCH_RETURN("CVkP2Controller::GetVersionInfo()", false)
}

// The high byte is the major number and the low byte the minor, both decimal: 0x010A gives "1.10".
std::string CVkP2Controller::FormatVersion(uint16_t value) {
  return std::to_string(value >> 8) + "." + std::to_string(value & 0xFF);
}

// A missing version reads "0.0" here; GetOptionalVersionText gives an empty string instead.
std::string CVkP2Controller::GetVersionText(int versionId) const { return FormatVersion(GetVersionValue(versionId)); }

std::string CVkP2Controller::GetOptionalVersionText(int versionId) const {
  uint16_t value = GetVersionValue(versionId);
  return value == 0 ? std::string() : FormatVersion(value);
}

std::string CVkP2Controller::GetFirmwareVersionText() const {
  // The entity type in the sub-information picks the entry: type 62 keeps this version under id
  // 51, the others under id 5.
  return FormatVersion(GetVersionValue(GetSubInfoEntityType() == 62 ? 51 : 5));
}

std::string CVkP2Controller::GetExtendedVersionText() const {
  uint16_t a = GetVersionValue(56), b = GetVersionValue(57);
  char text[32];
  // Two entries make three numbers: 0x0102 and 0x0300 give "1.2.3". The low byte of the second is
  // not shown.
  std::snprintf(text, sizeof(text), "%d.%d.%d", a >> 8, a & 0xFF, b >> 8);
  return text;
}

// --- tree and identity --------------------------------------------------------------

CVkDevicePtr CVkP2Controller::GetMainDevice() { return GetParent(); }

CVkDevicePtr CVkP2Controller::GetPairDevice() { return GetParent(); }

// Null when the parent is not a pair, when this controller has neither position, or when the pair
// has no such partner, so callers must check.
std::shared_ptr<CVkP2Controller> CVkP2Controller::GetPartnerController() {
  VK_TRY
    auto pair = std::dynamic_pointer_cast<CVkP2HADevice>(GetParent());
    if (!pair) return nullptr;
    if (IsPrimaryController()) return pair->GetRedundantController();
    if (IsRedundantController()) return pair->GetPrimaryController();
    return nullptr;
  VK_CATCH_RETURN("CVkP2Controller::GetPartnerController()", nullptr)
}

// Both controllers of a pair share the parent's identifier, and the suffix keeps them apart: "_0"
// for the primary, "_1" otherwise. Connect opens the connection under this name.
std::string CVkP2Controller::GetGUID() const {
  VK_TRY
    CVkDevicePtr parent = GetParent();
    std::string base = parent ? parent->GetGUID() : std::string();
    return base + "_" + (IsPrimaryController() ? "0" : "1");
  VK_CATCH_RETURN("CVkP2Controller::GetGUID()", std::string())
}

// The redundant controller has the address one above the primary's, so its last number is moved
// down by one.
std::string CVkP2Controller::GetBaseIP() const {
  VK_TRY
    return platform::net::ShiftLastNumber(GetIPAddress(), IsPrimaryController() ? 0 : -1);
  VK_CATCH_RETURN("CVkP2Controller::GetBaseIP()", std::string())
}

// Computes the first address of the system a controller belongs to. Subtypes 7 and 9 of type 2 may
// be one frame of a larger matrix and are traced back through their output offset; a 64x64 or
// 128x128 of subtype 7 stands alone and takes the plain pair rule at the end.
int CVkP2Controller::GetSystemBaseIP(std::string& text) const {
  VK_TRY
    const int type = GetP2EntityType();
    const int subtype = GetP2EntitySubtype();
    const uint32_t ip = platform::net::HostOrderAddress(GetIPAddress());
    if (type == 2 && (subtype == 7 || subtype == 9)) {
      const uint16_t inputs = EntityBE16(kInputCount), outputs = EntityBE16(kOutputCount);
      const bool standalone = (inputs == 64 && outputs == 64) || (inputs == 128 && outputs == 128);
      if (subtype == 9 || !standalone) {
        const uint32_t block = subtype == 9 ? 1536 : 512;
        const uint32_t step = subtype == 9 ? 20 : 16;
        // Two addresses are passed for each full block of outputs; the division drops the
        // remainder. For subtype 9 with offset 3072 that is 2 * (3072 / 1536) = 4. The capability
        // bit takes off another 10 and the redundant position 1, so the base lies 15 below this
        // address.
        uint32_t base = ip - 2 * (EntityBE16(kOutputOffset) / block);
        if (EntityBE32(kCapability) & 0x20) base -= step / 2;
        if (IsRedundantController()) base -= 1;
        text = platform::net::HostOrderAddressText(base);
        return 1;
      }
    }
    text = platform::net::HostOrderAddressText(IsPrimaryController() ? ip : ip - 1);
    return 1;
  VK_CATCH_RETURN("CVkP2Controller::GetSystemBaseIP()", 1)
}

// --- connection -------------------------------------------------------------------

int CVkP2Controller::Connect() {
  VK_TRY
    if (!GetProtocol()) return 0;
    // An open connection is left as it is, so repeated calls neither reconnect nor reset the ping
    // counts.
    if (P2IsConnected()) return 0;
    // Counted from zero before connecting, so answers on the new connection are not measured
    // against pings of the old one.
    StartPingCount();
    return P2Connect(GetGUID(), GetIPAddress(), GetPort());
  VK_CATCH_RETURN("CVkP2Controller::Connect()", E_FAIL)
}

int CVkP2Controller::Disconnect() {
  VK_TRY
    if (!GetProtocol()) return 0;
    if (P2IsConnected()) P2Disconnect();
    return 0;
  VK_CATCH_RETURN("CVkP2Controller::Disconnect()", E_FAIL)
}

// True while the connection open now is the one recorded at start-up. After a reconnect the epochs
// differ and this is false, although the controller is connected.
bool CVkP2Controller::IsStartedConnectionOpen() {
  VK_TRY
    return startUpEpoch_.load() == connectionEpoch_.load() && P2IsConnected() != 0;
  VK_CATCH_RETURN("CVkP2Controller::IsStartedConnectionOpen()", false)
}

int CVkP2Controller::IsConnectionValid() {
  VK_TRY
    if (!GetProtocol()) return 0;
    return P2IsConnected();
  VK_CATCH_RETURN("CVkP2Controller::IsConnectionValid()", 0)
}

int CVkP2Controller::SendP2TCPMessage(std::unique_ptr<P2Message> message) {
  // Without a protocol the message is freed here, unsent.
  return P2Send(std::move(message));
}

// Copies the payload into the message, so callers may pass a local buffer. A negative result means
// failure, which SendCountedPing relies on.
int CVkP2Controller::SendRequest(uint32_t type, const uint8_t* payload, uint32_t length) {
  auto message = P2Message::Create(type, length);
  if (!message) return E_FAIL;
  if (payload != nullptr && length > 0) std::memcpy(message->Payload(), payload, length);
  return SendP2TCPMessage(std::move(message));
}

// --- heartbeat ----------------------------------------------------------------------

void CVkP2Controller::HandleRecvMsg(const P2MessageHeader* message) {
  if (message == nullptr) return;
  // Any message proves the controller alive, not just a ping answer, and sets the missed checks
  // back to zero.
  alive_ = 1;
  missCount_ = 0;
  if (message->Type() == P2Msg::PresentPing) ++pingAnswers_;
  Signal(aliveSignal_);
  if (netParamWait_.load() && message->Type() == P2Msg::PresentNetParams) {
    // Stored before the signal, so a caller returning from WaitNetParams reads the new values.
    HandlePresentNetParams(reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE, message->Length());
    Signal(netParamSignal_);
  }
}

// Meant to be called at intervals. A message since the last check gives 1 at once; otherwise the
// miss is counted and a ping sent. With a limit of 3, two silent checks ping and still return 1,
// and the third returns 0 without a ping.
int CVkP2Controller::CheckActive() {
  VK_TRY
    if (!GetProtocol() || !P2IsConnected()) return 0;
    // The exchange reads and clears the mark in one step, so a message arriving meanwhile counts
    // for the next check.
    if (alive_.exchange(0) != 0) return 1;
    // A silent check.
    if (++missCount_ >= missLimit_.load()) return 0;
    RequestPing();
    return 1;
  VK_CATCH_RETURN("CVkP2Controller::CheckActive()", 0)
}

int CVkP2Controller::CheckActiveBySync() {
  VK_TRY
    if (!P2IsConnected()) return 0;
    // One check at a time, as a second would clear the signal the first is waiting for.
    std::lock_guard<std::mutex> serial(syncCheckLock_);
    ResetSignal(aliveSignal_);
    RequestPing();
    return WaitForSignal(aliveSignal_, responseTimeoutMs_.load()) ? 1 : 0;
  VK_CATCH_RETURN("CVkP2Controller::CheckActiveBySync()", 0)
}

void CVkP2Controller::RequestPing() { SendCountedPing(); }

// Returns the ping's number on this connection, or 0 if it could not be sent. Sending and counting
// share the lock, so the numbers follow the order of sending.
uint64_t CVkP2Controller::SendCountedPing() {
  std::lock_guard<std::mutex> g(pingLock_);
  if (SendRequest(P2Msg::RequestPing, nullptr, 0) < 0) return 0;
  return ++pingsWritten_;
}

void CVkP2Controller::StartPingCount() {
  std::lock_guard<std::mutex> g(pingLock_);
  pingsWritten_ = 0;
  pingAnswers_ = 0;
  // The new epoch marks work tied to the earlier connection as outdated; see
  // IsStartedConnectionOpen.
  ++connectionEpoch_;
}

void CVkP2Controller::RegisterStatusNotify(uint32_t mask) {
  uint8_t payload[4];
  platform::PutBE32(payload, mask);
  SendRequest(P2Msg::RegStatNotify, payload, sizeof(payload));
}

// Does nothing here; FetchBaseData of the router controllers calls it once the scan has ended, for
// a derived class to subscribe to more.
void CVkP2Controller::RegisterNotifications() {}

void CVkP2Controller::RegisterRediscoveryNotify() { RegisterStatusNotify(P2StatChange::DualChange); }

void CVkP2Controller::StartRediscovery() { DeviceServices().StartRediscovery(); }

// A controller without a scan is ready at once.
bool CVkP2Controller::InitializeController() { return true; }

void CVkP2Controller::SetCtlRedundancy(const P2CtlRedundancyRecord& record) {
  SendRequest(P2Msg::SetCtlRedundancy, record.data(), static_cast<uint32_t>(record.size()));
}

void CVkP2Controller::RequestAlias() {
  uint8_t payload[64] = {};
  SendRequest(P2Msg::RequestAlias, payload, sizeof(payload));
}

void CVkP2Controller::SendSetAlias(const std::string& alias) {
  VK_TRY
    if (alias.empty()) return;
    uint8_t payload[64] = {};
    // At most 63 bytes of the converted text and a terminating zero.
    platform::ansi::FillField(payload, sizeof(payload), alias, true);
    SendRequest(P2Msg::SetAlias, payload, sizeof(payload));
  VK_CATCH_VOID("CVkP2Controller::SendSetAlias()")
}

// --- network parameters --------------------------------------------------------------

void CVkP2Controller::RequestNetParams() {
  // Cleared before the request, so that WaitNetParams does not take an earlier answer for this
  // one.
  if (netParamWait_.load()) ResetSignal(netParamSignal_);
  SendRequest(P2Msg::RequestNetParams, nullptr, 0);
}

void CVkP2Controller::HandlePresentNetParams(const uint8_t* payload, size_t length) {
  VK_TRY
    // A short reply: the fields it does not carry read as zero.
    const platform::PayloadReader reply(payload, length);
    uint8_t p[P2_NET_PARAMS_SIZE];
    reply.Copy(0, p, sizeof p);
    SetSubNet(platform::net::AddressTextAt(p + 18));
    SetGateway(platform::net::AddressTextAt(p + 35));
    // Kept because SetNetParams must send a complete block: this word goes back as the device
    // reported it.
    netParamWord_ = reply.BE32(51);
  VK_CATCH_VOID("CVkP2Controller::HandlePresentNetParams()")
}

// Call after RequestNetParams. Zero means no answer in time, a stop, or waiting not yet enabled by
// AttachProtocol.
int CVkP2Controller::WaitNetParams() {
  VK_TRY
    if (!netParamWait_.load()) return 0;
    return WaitForSignal(netParamSignal_, responseTimeoutMs_.load()) ? 1 : 0;
  VK_CATCH_RETURN("CVkP2Controller::CheckActiveBySync()", 0)
}

// Takes the addresses in host order and writes them big-endian, mask and gateway at the offsets
// HandlePresentNetParams reads them from.
void CVkP2Controller::SetNetParams(uint32_t ip, uint32_t mask, uint32_t gateway) {
  VK_TRY
    uint8_t p[P2_NET_PARAMS_SIZE] = {};
    platform::PutBE32(p + 1, ip);
    platform::PutBE32(p + 18, mask);
    platform::PutBE32(p + 35, gateway);
    platform::PutBE32(p + 51, netParamWord_.load());
    platform::PutBE16(p + 55, P2_TCP_PORT);
    SendRequest(P2Msg::SetNetParams, p, sizeof(p));
  VK_CATCH_VOID("CVkP2Controller::SetNetParams()")
}

int CVkP2Controller::ChangeIPAddress(const std::string& ip, const std::string& subnet, const std::string& gateway,
                                     const std::string&, int) {
  VK_TRY
    SetNetParams(platform::net::HostOrderAddress(ip), platform::net::HostOrderAddress(subnet),
                 platform::net::HostOrderAddress(gateway));
    // Zero says the request was handed over, not that the device accepted it; the last two
    // parameters are not used.
    return 0;
  VK_CATCH_RETURN("CVkP2Controller::ChangeIPAddress()", 0)
}

void CVkP2Controller::AttachProtocol(const p2_announce_data* record, const std::string& ip) {
  VK_TRY
    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort(ip, attachPort_.load());
    auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
    protocol->AttachCommunication(std::move(transport));
    // Wired before SetProtocol makes it visible, so no other thread finds a protocol half set up.
    WireProtocol(*protocol);
    if (record != nullptr) {
      // The record only; the MAC text stays as it is.
      std::lock_guard<std::recursive_mutex> g(StateLock());
      std::memcpy(entity_.data(), record->bytes, entity_.size());
    }
    SetIPAddress(ip);
    SetPort(attachPort_.load());
    StartPingCount();
    SetProtocol(protocol);
    // From here on, network parameter replies are stored and WaitNetParams really waits.
    netParamWait_ = 1;
  VK_CATCH_VOID("CVkP2Controller::AttachProtocol()")
}

// Drops the result of the post: with no main frame the notice is simply lost.
void CVkP2Controller::PostStatChangeNotify(const CVkDevicePtr& device, uint32_t id, uint32_t value, uint32_t flags) {
  VK_TRY
    PostP2Refresh(device, id, value, flags);
  VK_CATCH_VOID("CVkP2Controller::PostStatChangeNotify()")
}

void CVkP2Controller::PostStatChangeNotifyToPair(uint32_t id, uint32_t value, uint32_t flags) {
  PostStatChangeNotify(GetPairDevice(), id, value, flags);
}
