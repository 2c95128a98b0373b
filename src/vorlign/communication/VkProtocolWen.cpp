/*
 * Speaks a line-based text protocol with a device: commands are checked, built as lines and
 * written to the transport, and incoming bytes are cut into lines, parsed and routed. Callers
 * enter through DevIoctrl or the operations behind it, received data through ReceiveBuff. TCP data
 * passes through m_ring and simulator data through m_lineBuffer, and both paths meet in
 * InterpretLine. There a reply either fills the pending map of a waiting GetValue, wakes a waiting
 * ping, or goes to the device's callback. Connect has to come first, because it resets the receive
 * state and the commands fail while no connection is open. The counted subscriptions in
 * m_mapNotify are guarded by m_notifyLock, the pending values by m_pendingLock.
 */
#include "vorlign/communication/VkProtocolWen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Ansi.h"
#include "platform/Paths.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/UnicodeSupport.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/core/VkWorkSpace.h"

namespace VkProtocol {

using VkCommunication::CVkComEthernet;
using VkCommunication::CVkComSimulate;
using VkCommunication::IO_REQUEST;

namespace {

// A password's set: the log and the debug dump show this in place of the value.
constexpr char kMaskedValue[] = "********";
// Thread-local, so the mark travels from DevIoctrl through SetValue down to WriteText without a
// parameter, and a set running on another thread at the same time is not affected.
thread_local bool t_secretSet = false;
thread_local std::string t_maskedLine;

// Must outlive the whole SetValue call. The destructor also runs when an exception leaves the
// call, so the next set on this thread starts unmasked. Scopes do not nest: the end of an inner
// one would clear the mark of the outer one too.
struct SecretScope {
  explicit SecretScope(bool secret) {
    t_secretSet = secret;
    t_maskedLine.clear();
  }
  ~SecretScope() {
    t_secretSet = false;
    t_maskedLine.clear();
  }
};
// Compaction threshold of the simulator's line buffer: once no more than this many bytes remain
// behind the read position, the unread bytes move to the front.
constexpr int32_t kHalfLineBuffer = 8192;
constexpr char kDeclarationFile[] = ".wendecl";

bool HasNul(const std::string& text) { return text.find('\0') != std::string::npos; }

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line;
  return text;
}

}  // namespace

// The zeros matter: VkInterfaceRecvOneLine finds the end of the unread bytes by looking for the
// first NUL.
CVkProtocolWen::CVkProtocolWen() { std::memset(m_lineBuffer, 0, sizeof(m_lineBuffer)); }

CVkProtocolWen::~CVkProtocolWen() {
  VK_TRY
    Disconnect();
    // The transport goes first: it waits for deliveries still running on its
    // threads, which use this object's members.
    ResetCommunication();
  VK_CATCH_VOID("CVkProtocolWen::~CVkProtocolWen()")
}

// Returns a copy made under the lock, because Connect may replace the string while another thread
// is formatting a log line with it.
std::string CVkProtocolWen::GetDeviceHost() const {
  std::lock_guard<std::mutex> g(m_deviceLock);
  return m_strDeviceHost;
}

std::string CVkProtocolWen::GetDeviceId() const {
  std::lock_guard<std::mutex> g(m_deviceLock);
  return m_strDeviceId;
}

// The address is the key WenAddress builds from prefix and name. An unknown address gives 0, and
// no stored entry holds 0, since cancelling erases an entry when its count runs out.
int32_t CVkProtocolWen::GetNotifyCount(const std::string& address) const {
  std::lock_guard<platform::CriticalSection> g(m_notifyLock);
  auto it = m_mapNotify.find(address);
  return it == m_mapNotify.end() ? 0 : it->second;
}

size_t CVkProtocolWen::GetNotifyTableSize() const {
  std::lock_guard<platform::CriticalSection> g(m_notifyLock);
  return m_mapNotify.size();
}

// ---------------------------------------------------------------------------
// Control entry

int32_t CVkProtocolWen::DevIoctrl(uint32_t code, void* argument) {
  VK_TRY
    // Texts of a record reach the operations as C strings: a NUL inside one
    // would silently cut it.
    auto refuseNul = [this] {
      LogRefused("a prefix, name or value holds CR, LF or NUL");
      return E_FAIL;
    };
    // The code alone decides what the argument is cast to, so a caller must pair each code with
    // its own record type. Where a record is needed, null gives E_FAIL, except for the address
    // change, which passes null on and returns -1.
    switch (code) {
      case WEN_IOCTRL_CONNECT: {
        auto* p = static_cast<WEN_CONNECT_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        return Connect(p->deviceId.c_str(), p->host.c_str(), p->port);
      }
      case WEN_IOCTRL_DISCONNECT:
        return Disconnect();
      case WEN_IOCTRL_IS_CONNECTED:
        if (argument == nullptr) return E_FAIL;
        *static_cast<int32_t*>(argument) = IsConnected() ? 1 : 0;
        return S_OK;
      case WEN_IOCTRL_CONNECTION_CHECK: {
        auto* p = static_cast<WEN_CHECK_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        // The S_OK that follows only says that the check was carried out; whether the device
        // answered is in p->result.
        p->result = ConnectionCheck(p->host.c_str(), p->port, p->mode, p->dataLength, p->data) ? 1 : 0;
        return S_OK;
      }
      case WEN_IOCTRL_REQUEST_NOTIFY:
      case WEN_IOCTRL_CANCEL_NOTIFY: {
        auto* p = static_cast<WEN_PARA_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        if (HasNul(p->prefix) || HasNul(p->name)) return refuseNul();
        return code == WEN_IOCTRL_REQUEST_NOTIFY ? RequestNotify(p->prefix.c_str(), p->name.c_str())
                                                 : CancelNotify(p->prefix.c_str(), p->name.c_str());
      }
      case WEN_IOCTRL_REQUEST_NOTIFY_LIST:
      case WEN_IOCTRL_CANCEL_NOTIFY_LIST: {
        auto* p = static_cast<WEN_PARA_LIST_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        // Only the prefix is passed on as a C string. The names stay std::string, so CheckTexts
        // sees their full length and finds a NUL inside them itself.
        if (HasNul(p->prefix)) return refuseNul();
        return code == WEN_IOCTRL_REQUEST_NOTIFY_LIST ? RequestNotify(p->prefix.c_str(), p->names)
                                                      : CancelNotify(p->prefix.c_str(), p->names);
      }
      case WEN_IOCTRL_CANCEL_ALL_NOTIFY:
        return CancelAllNotify();
      case WEN_IOCTRL_SET_VALUE: {
        auto* p = static_cast<WEN_SET_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        if (HasNul(p->prefix) || HasNul(p->name) || HasNul(p->value)) return refuseNul();
        // Lives until SetValue has returned, so it covers both the log entry and the write.
        const SecretScope masked(p->secret);
        return SetValue(p->prefix.c_str(), p->name.c_str(), p->value.c_str(), p->replyFlag);
      }
      case WEN_IOCTRL_SET_VALUES: {
        auto* p = static_cast<WEN_SET_LIST_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        if (HasNul(p->prefix)) return refuseNul();
        return SetValue(p->prefix.c_str(), p->values, p->replyFlag);
      }
      case WEN_IOCTRL_GET_VALUE: {
        auto* p = static_cast<WEN_GET_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        if (HasNul(p->prefix) || HasNul(p->name)) return refuseNul();
        return GetValue(p->prefix.c_str(), p->name.c_str(), p->value);
      }
      case WEN_IOCTRL_GET_VALUES: {
        auto* p = static_cast<WEN_GET_LIST_PARAM*>(argument);
        if (p == nullptr) return E_FAIL;
        if (HasNul(p->prefix)) return refuseNul();
        // p->values is input and output: its keys name what to read, and its entries hold the
        // answers afterwards.
        return GetValue(p->prefix.c_str(), p->values, p->notify, p->sets);
      }
      case WEN_IOCTRL_CHANGE_IP:
        return ChangeDeviceIP(static_cast<CHANGE_IP_PARAM*>(argument));
      default:
        return E_FAIL;
    }
  VK_CATCH_RETURN("CVkProtocolWen::DevIoctrl()", E_FAIL)
}

// ---------------------------------------------------------------------------
// Connection

HRESULT CVkProtocolWen::Connect(const char* id, const char* host, int32_t port) {
  VK_TRY(void)
    port;  // the transport already has host and port
    if (!m_pCommunication) return E_FAIL;
    // A completion of the closed connection may still be cutting lines out of
    // the ring on a worker: it finishes before the receive state starts anew.
    m_pCommunication->WaitForStaleCompletions();
    // Receive loops remember this number before they hand out a line. When it has changed after
    // the callback, they stop, since the buffers then belong to the new connection.
    m_nConnects.fetch_add(1);
    std::memset(m_lineBuffer, 0, sizeof(m_lineBuffer));
    // A size other than zero also tells VkInterfaceRecvOneLine that a connection was set up; with
    // zero it returns -3 without reading.
    m_nLineBufferSize = kLineBufferSize;
    m_nLineRead = 0;
    m_ring.Reset();
    // Lets ReceiveBuff post the first TCP read when the first send of this connection completes.
    // It has to be set before the handle is opened, like the rest of the receive state.
    m_bFirstReadPending = true;
    {
      std::lock_guard<std::mutex> g(m_deviceLock);
      m_strDeviceId = id != nullptr ? id : "";
      m_strDeviceHost = host != nullptr ? host : "";
    }
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      m_mapNotify.clear();  // subscriptions do not survive a new connection
    }
    // Comes last: once the handle is open, events can arrive on other threads, and they need the
    // empty buffers and tables prepared above.
    return m_pCommunication->CreateHandle();
  VK_CATCH_RETURN("CVkProtocolWen::Connect()", E_FAIL)
}

HRESULT CVkProtocolWen::Disconnect() {
  VK_TRY
    std::lock_guard<platform::CriticalSection> g(m_connectionLock);
    // Checked under m_connectionLock, so that two threads disconnecting together do not both close
    // the handle. With nothing open the call succeeds and does nothing. m_notifyLock is taken
    // inside m_connectionLock here; keep that order if another method ever needs both.
    if (IsConnected()) {
      {
        std::lock_guard<platform::CriticalSection> n(m_notifyLock);
        m_mapNotify.clear();
      }
      m_pCommunication->CloseHandle();
    }
    return S_OK;
  VK_CATCH_RETURN("CVkProtocolWen::Disconnect()", E_FAIL)
}

bool CVkProtocolWen::IsConnected() { return m_pCommunication && m_pCommunication->IsOpen(); }

bool CVkProtocolWen::ConnectionCheck(const char* host, int32_t port, int32_t mode, int32_t length, const char* data) {
  VK_TRY
    if (CVkWorkSpace::GetInstance()->IsDemonstrationMode()) return true;
    if (mode == WEN_CHECK_TCP_CONNECT) return TryTCPConnect(host, port);
    if (mode == WEN_CHECK_PING) return PingDevice(host) != 0;
    if (mode != WEN_CHECK_TEXT_PING || !m_pCommunication) return false;

    CLogFile* log = CLogFile::GetInstance();
    // One ping at a time: InterpretLine sets the same event for whichever ping response arrives,
    // so two pings under way together could not tell their answers apart.
    const PingTurn turn(*this);
    // A late answer to an earlier ping that timed out is not this one's.
    m_evtPing.Reset();
    log->WriteLog(LOG_TYPE_INFO, "TCP ping started");
    const int32_t n = std::max(length, 0);
    // A null text with a positive length counts as a failed send. A negative length has become 0
    // above, and the write then carries no bytes.
    const HRESULT written = (data == nullptr && n > 0) ? E_FAIL : m_pCommunication->Write(data, n);
    if (log->GetMinimumType() <= LOG_TYPE_DEBUG)
      log->WriteLog(LOG_TYPE_DEBUG, "CVkProtocolWen::ConnectionCheck Write: \n%s",
                    CLogFile::FormatHexDump(reinterpret_cast<const uint8_t*>(data), data ? n : 0).c_str());
    bool result = false;
    if (written != S_OK) {
      log->WriteLog(LOG_TYPE_EVENT, "Failed to send out when check active by write tcp ping.");
    } else if (!m_evtPing.Wait(m_nPingTimeoutMs.load())) {
      // An unanswered ping does more than fail the check: it closes the connection, so later
      // commands return E_FAIL until Connect is called again.
      m_pCommunication->CloseHandle();
      log->WriteLog(LOG_TYPE_EVENT, "Time out when check active by write tcp ping.");
    } else {
      m_evtPing.Reset();
      result = true;
    }
    log->WriteLog(LOG_TYPE_INFO, "TCP ping end");
    return result;
  VK_CATCH_RETURN("CVkProtocolWen::ConnectionCheck()", false)
}

// Counts the ping before waiting for the turn, so waiting pings are counted too. With one ping
// running and two blocked on m_pingLock the count is 3, and m_evtPingIdle stays reset until the
// last of them has finished.
CVkProtocolWen::PingTurn::PingTurn(CVkProtocolWen& wen) : wen_(wen) {
  {
    std::lock_guard<std::mutex> g(wen_.m_pingCountLock);
    ++wen_.m_nPendingPings;
    wen_.m_evtPingIdle.Reset();
  }
  turn_ = std::unique_lock<std::mutex>(wen_.m_pingLock);
}

CVkProtocolWen::PingTurn::~PingTurn() {
  // The count drops before the next ping takes its turn (turn_ goes after).
  std::lock_guard<std::mutex> g(wen_.m_pingCountLock);
  // Set under the same lock that guards the count, so a ping starting at this moment cannot have
  // its reset of the event overtaken by this set.
  if (--wen_.m_nPendingPings == 0) wen_.m_evtPingIdle.Set();
}

int32_t CVkProtocolWen::GetPendingPings() const {
  std::lock_guard<std::mutex> g(m_pingCountLock);
  return m_nPendingPings;
}

// Returns -1 for a null record, for a discovery that cannot change addresses and after an
// exception, and 5 when, in normal work mode, IsSameIPWithPC reports a match for the new address.
// Otherwise the result is the one of the discovery object.
int32_t CVkProtocolWen::ChangeDeviceIP(CHANGE_IP_PARAM* param) {
  VK_TRY
    if (param == nullptr) return -1;
    if (CVkWorkSpace::GetInstance()->IsNormalWorkMode() && IsSameIPWithPC(param->newIP.c_str()) > 0) return 5;
    auto* manager = VkDiscovery::CVkDiscoveryManager::GetInstance();
    VkDiscovery::CVkDiscovery* discovery = param->discoveryType == VkDiscovery::DISCOVERY_WENP_BROADCAST
                                               ? manager->GetWenPBroadcastDiscovery()
                                               : manager->GetWenPEthernetDiscovery();
    // The cast also covers a null discovery: dynamic_cast of a null pointer gives null, which ends
    // in the -1 below.
    auto* changer = dynamic_cast<VkDiscovery::IVkChangeDeviceIP*>(discovery);
    if (changer == nullptr) return -1;
    return changer->ChangeDeviceIP(param);
  VK_CATCH_RETURN("CVkProtocolWen::ChangeDeviceIP()", -1)
}

// ---------------------------------------------------------------------------
// Sending

void CVkProtocolWen::LogRefused(const char* reason) {
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Wen command to [%s] refused: %s; nothing sent.",
                                    GetDeviceHost().c_str(), reason);
}

// The lines are the protocol's only framing: a line feed inside a value would end the command
// early and turn the rest into a line of its own. A null prefix skips the prefix checks, and the
// texts are still examined.
bool CVkProtocolWen::CheckTexts(const char* prefix, std::initializer_list<std::string_view> texts) {
  if (prefix != nullptr) {
    if (!IsWenSafeText(prefix)) {
      LogRefused("a prefix, name or value holds CR, LF or NUL");
      return false;
    }
    // The limit applies to the converted bytes that go on the wire, not to the UTF-8 form. An "é"
    // takes two bytes in UTF-8 but only one in a code page such as 1252.
    if (platform::ansi::FromUtf8(prefix).size() > WEN_PREFIX_MAX) {
      LogRefused("the prefix is longer than three characters");
      return false;
    }
  }
  for (std::string_view text : texts) {
    if (!IsWenSafeText(text)) {
      LogRefused("a prefix, name or value holds CR, LF or NUL");
      return false;
    }
  }
  return true;
}

// One byte of the buffer stays reserved, so with the 100-byte buffer a line of 99 bytes passes and
// one of 100 is refused. Callers run this before they touch the subscription table, so a refused
// command changes no count.
bool CVkProtocolWen::LinesFit(const std::vector<std::string>& lines, size_t bufferSize) {
  for (const std::string& line : lines) {
    if (platform::ansi::FromUtf8(line).size() + 1 > bufferSize) {
      LogRefused(bufferSize == WEN_COMMAND_BUFFER ? "the command is longer than its 100-byte buffer"
                                                  : "a command is longer than the 1028-byte batch buffer");
      return false;
    }
  }
  return true;
}

HRESULT CVkProtocolWen::WriteText(const std::string& ansi, std::optional<uint8_t> replyFlag) {
  if (!m_pCommunication) return E_FAIL;
  // The reply flag only has an effect when the simulator stands in for the device in demonstration
  // mode. With another transport the flag is ignored and the plain write below is used.
  if (replyFlag && CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
    if (auto* simulator = dynamic_cast<CVkComSimulate*>(m_pCommunication.get())) {
      if (!t_secretSet) return simulator->Write(ansi.c_str(), static_cast<int>(ansi.size()), *replyFlag != 0);
      // The debug dump shows the line with its value masked.
      return simulator->Write(ansi.c_str(), static_cast<int>(ansi.size()), *replyFlag != 0, &t_maskedLine);
    }
  }
  return m_pCommunication->Write(ansi.data(), static_cast<int>(ansi.size()));
}

HRESULT CVkProtocolWen::SendLines(const std::vector<std::string>& lines, size_t bufferSize, bool writeEmpty,
                                  std::optional<uint8_t> replyFlag) {
  std::vector<std::string> ansi;
  ansi.reserve(lines.size());
  for (const std::string& line : lines) ansi.push_back(platform::ansi::FromUtf8(line));
  // The whole batch is measured before the first write, so one line that is too long keeps all the
  // others from being sent as well.
  for (const std::string& line : ansi) {
    if (line.size() + 1 > bufferSize) {
      LinesFit(lines, bufferSize);  // logs the refusal
      return E_FAIL;
    }
  }
  // An empty batch normally succeeds without touching the transport; with writeEmpty a write of no
  // bytes is made, and its result is returned.
  if (ansi.empty()) return writeEmpty ? WriteText(std::string(), replyFlag) : S_OK;
  // A batch that does not fit in one buffer goes out in several writes, cut
  // at line ends.
  std::string chunk;
  for (const std::string& line : ansi) {
    // For the 1028-byte buffer and lines of 500, 500 and 100 bytes, the first two make a chunk of
    // 1000. Adding the third would give 1000 + 100 + 1 = 1101, so the chunk is written and the
    // third line goes out in a write of its own.
    if (!chunk.empty() && chunk.size() + line.size() + 1 > bufferSize) {
      const HRESULT r = WriteText(chunk, replyFlag);
      // Chunks written before the failing one are already out and are not taken back.
      if (r != S_OK) return r;
      chunk.clear();
    }
    chunk += line;
  }
  return WriteText(chunk, replyFlag);
}

// Only the first request for an address is sent to the device; later ones raise its count.
// CancelNotify counts down in the same way, so an address requested three times is cleared at the
// device with the third cancel.
HRESULT CVkProtocolWen::RequestNotify(const char* prefix, const char* name) {
  VK_TRY
    if (prefix == nullptr || name == nullptr || !IsConnected()) return E_FAIL;
    if (!CheckTexts(prefix, {name})) return E_FAIL;
    const std::string key = WenAddress(prefix, name);
    const std::vector<std::string> lines{WenNotifyLine(key)};
    if (!LinesFit(lines, WEN_COMMAND_BUFFER)) return E_FAIL;
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      auto it = m_mapNotify.find(key);
      if (it != m_mapNotify.end()) {
        ++it->second;
        return S_OK;
      }
      // The entry is made under the lock, but the line is written after the lock is released, so a
      // slow transport does not hold up other users of the table.
      m_mapNotify.emplace(key, 1);
    }
    return SendLines(lines, WEN_COMMAND_BUFFER, false);
  VK_CATCH_RETURN("CVkProtocolWen::RequestNotify()", E_FAIL)
}

// Counts the subscriptions and appends to lines the commands that the device still needs; the
// caller sends them. What lines already holds is kept, which GetValue relies on. All names are
// checked before the first count changes, so a false return leaves the table as it was.
bool CVkProtocolWen::SubscribeLines(const char* prefix, const StringVec& names, std::vector<std::string>& lines) {
  std::vector<std::string> all;
  for (const std::string& name : names) {
    if (!CheckTexts(prefix, {name})) return false;
    all.push_back(WenNotifyLine(WenAddress(prefix, name)));
  }
  if (!LinesFit(all, WEN_BATCH_BUFFER)) return false;
  std::lock_guard<platform::CriticalSection> g(m_notifyLock);
  for (size_t i = 0; i < names.size(); ++i) {
    // A name given twice, or one already subscribed, adds to the count without a second line. For
    // A, B, A with B already at 1, only the line for A is appended, and both counts end at 2.
    auto [it, inserted] = m_mapNotify.emplace(WenAddress(prefix, names[i]), 1);
    if (inserted) {
      lines.push_back(all[i]);
    } else {
      ++it->second;
    }
  }
  return true;
}

HRESULT CVkProtocolWen::RequestNotify(const char* lpszPrefix, const StringVec& vecPara) {
  VK_TRY
    if (lpszPrefix == nullptr || vecPara.empty() || !IsConnected()) return E_FAIL;
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "RequestNotify: %s, %d", lpszPrefix,
                                      static_cast<int>(vecPara.size()));
    std::vector<std::string> batch;
    if (!SubscribeLines(lpszPrefix, vecPara, batch)) return E_FAIL;
    // All names were subscribed already: their counts went up and the device needs no command.
    if (batch.empty()) return S_OK;
    return SendLines(batch, WEN_BATCH_BUFFER, false);
  VK_CATCH_RETURN("CVkProtocolWen::RequestNotify(LPCTSTR lpszPrefix, const StringVec &vecPara)", E_FAIL)
}

HRESULT CVkProtocolWen::CancelNotify(const char* prefix, const char* name) {
  VK_TRY
    if (prefix == nullptr || name == nullptr || !IsConnected()) return E_FAIL;
    if (!CheckTexts(prefix, {name})) return E_FAIL;
    const std::string key = WenAddress(prefix, name);
    const std::vector<std::string> lines{WenClearLine(key)};
    if (!LinesFit(lines, WEN_COMMAND_BUFFER)) return E_FAIL;
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      auto it = m_mapNotify.find(key);
      if (it != m_mapNotify.end()) {
        // With other holders left, the device must keep notifying, so nothing is sent. An address
        // missing from the table falls through, and its clear line is sent all the same.
        if (--it->second > 0) return S_OK;
        m_mapNotify.erase(it);
      }
    }
    return SendLines(lines, WEN_COMMAND_BUFFER, false);
  VK_CATCH_RETURN("CVkProtocolWen::CancelNotify()", E_FAIL)
}

HRESULT CVkProtocolWen::CancelNotify(const char* lpszPrefix, const StringVec& vecPara) {
  VK_TRY
    if (lpszPrefix == nullptr || vecPara.empty() || !IsConnected()) return E_FAIL;
    std::vector<std::string> all;
    for (const std::string& name : vecPara) {
      if (!CheckTexts(lpszPrefix, {name})) return E_FAIL;
      all.push_back(WenClearLine(WenAddress(lpszPrefix, name)));
    }
    if (!LinesFit(all, WEN_BATCH_BUFFER)) return E_FAIL;
    std::vector<std::string> batch;
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      // Names that still have a holder are left out of the batch. If A has a count of 2 and is
      // listed twice, the first pass lowers it to 1 and the second erases it, so one clear line
      // goes out.
      for (size_t i = 0; i < vecPara.size(); ++i) {
        auto it = m_mapNotify.find(WenAddress(lpszPrefix, vecPara[i]));
        if (it != m_mapNotify.end()) {
          if (--it->second > 0) continue;
          m_mapNotify.erase(it);
        }
        batch.push_back(all[i]);
      }
    }
    // Written even when empty.
    return SendLines(batch, WEN_BATCH_BUFFER, true);
  VK_CATCH_RETURN("CVkProtocolWen::CancelNotify(LPCTSTR lpszPrefix, const StringVec &vecPara)", E_FAIL)
}

HRESULT CVkProtocolWen::CancelAllNotify() {
  VK_TRY
    if (!IsConnected()) return E_FAIL;
    {
      std::lock_guard<platform::CriticalSection> g(m_notifyLock);
      // Drops the counts regardless of how many holders each address had, so the next
      // RequestNotify for an address writes its line to the device again.
      m_mapNotify.clear();
    }
    return SendLines({WEN_CLEAR_ALL_LINE}, WEN_COMMAND_BUFFER, false);
  VK_CATCH_RETURN("CVkProtocolWen::CancelAllNotify()", E_FAIL)
}

HRESULT CVkProtocolWen::SetValue(const char* prefix, const char* name, const char* value, uint8_t replyFlag) {
  VK_TRY
    if (prefix == nullptr || name == nullptr || value == nullptr || !IsConnected()) return E_FAIL;
    if (!CheckTexts(prefix, {name, value})) return E_FAIL;
    const std::vector<std::string> lines{WenSetLine(prefix, name, value)};
    if (!LinesFit(lines, WEN_COMMAND_BUFFER)) return E_FAIL;
    if (t_secretSet) t_maskedLine = WenSetLine(prefix, name, kMaskedValue);
    CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Command Type: Set Value, Device IP: %s, Command: %s\n",
                                      GetDeviceHost().c_str(),
                                      t_secretSet ? t_maskedLine.c_str() : lines.front().c_str());
    // Converted only after the log entry above has used the UTF-8 form. WriteText hands this text
    // to the simulator next to the real line, which is in ANSI as well.
    if (t_secretSet) t_maskedLine = platform::ansi::FromUtf8(t_maskedLine);
    return SendLines(lines, WEN_COMMAND_BUFFER, false, replyFlag);
  VK_CATCH_RETURN("CVkProtocolWen::SetValue()", E_FAIL)
}

// The lines are measured against the batch buffer here, not the 100-byte one of a single set.
// SendLines does the measuring before it writes, so one line that is too long stops the whole
// batch.
HRESULT CVkProtocolWen::SetValue(const char* prefix, const WenValueMap& values, uint8_t replyFlag) {
  VK_TRY
    if (prefix == nullptr || values.empty() || !IsConnected()) return E_FAIL;
    std::vector<std::string> lines;
    lines.reserve(values.size());
    for (const auto& [name, value] : values) {
      if (!CheckTexts(prefix, {name, value})) return E_FAIL;
      lines.push_back(WenSetLine(prefix, name, value));
    }
    return SendLines(lines, WEN_BATCH_BUFFER, false, replyFlag);
  VK_CATCH_RETURN("CVkProtocolWen::SetValue()", E_FAIL)
}

// ---------------------------------------------------------------------------
// Reading values

HRESULT CVkProtocolWen::GetValue(const char* prefix, WenValueMap& values) {
  return GetValue(prefix, values, StringVec(), WenValueMap());
}

// The entries of values should come in holding WEN_ERROR_VALUE, which marks them as unanswered:
// the wait ends when no entry holds it any more, so an entry with other content counts as answered
// from the start. Names in sets are written first, then the gets, then the new subscriptions.
HRESULT CVkProtocolWen::GetValue(const char* prefix, WenValueMap& values, const StringVec& notify,
                                 const WenValueMap& sets) {
  VK_TRY
    if (prefix == nullptr || values.empty() || !IsConnected()) return E_FAIL;
    std::vector<std::string> lines;
    lines.reserve(sets.size() + values.size() + notify.size());
    // Each set keeps the limit of a set of its own.
    for (const auto& [name, value] : sets) {
      if (!CheckTexts(prefix, {name, value})) return E_FAIL;
      lines.push_back(WenSetLine(prefix, name, value));
      if (!LinesFit({lines.back()}, WEN_COMMAND_BUFFER)) return E_FAIL;
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "Command Type: Set Value, Device IP: %s, Command: %s\n",
                                        GetDeviceHost().c_str(), lines.back().c_str());
    }
    std::vector<std::string> gets;
    for (const auto& entry : values) {
      if (!CheckTexts(prefix, {entry.first})) return E_FAIL;
      // A name that is also being set gets no get line of its own: the reply to its set fills the
      // pending entry.
      if (sets.count(entry.first) == 0) gets.push_back(WenGetLine(prefix, entry.first));
    }
    if (!LinesFit(gets, WEN_BATCH_BUFFER)) return E_FAIL;
    lines.insert(lines.end(), gets.begin(), gets.end());
    // Copied before the subscription lines are added, so the time-out entry in the log lists only
    // the sets and gets.
    const std::vector<std::string> awaited = lines;
    if (!notify.empty()) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_INFO, "RequestNotify: %s, %d", prefix,
                                        static_cast<int>(notify.size()));
      // The last step that can refuse the call, because it changes counts: a bad set or get above
      // has already returned with the table untouched.
      if (!SubscribeLines(prefix, notify, lines)) return E_FAIL;
    }

    // In demonstration mode the simulator answers the sets only when asked to.
    const std::optional<uint8_t> answerSets = sets.empty() ? std::nullopt : std::optional<uint8_t>(1);
    return AwaitValues(
        prefix, values, true, [&] { return SendLines(lines, WEN_BATCH_BUFFER, false, answerSets); },
        [&] {
          CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Time out when getting slot[%s]'s value[%s] from [%s]",
                                            prefix, Joined(awaited).c_str(), GetDeviceHost().c_str());
        });
  VK_CATCH_RETURN("CVkProtocolWen::GetValue()", E_FAIL)
}

// Registers the expected names, sends, and sleeps until InterpretLine has filled them in.
// m_getLock admits one get at a time, since there is a single pending prefix and map. Do not get
// here from the message callback: its thread holds m_pendingLock and is the one that interprets
// the lines, so the answer could not be taken in before the time-out.
HRESULT CVkProtocolWen::AwaitValues(const std::string& prefix, WenValueMap& values, bool waitUnsent,
                                    const std::function<HRESULT()>& send, const std::function<void()>& onLate) {
  std::lock_guard<std::mutex> one(m_getLock);
  {
    // Registered before anything is sent, because a reply can arrive on another thread before send
    // returns, and an unregistered one would go to the device's callback instead.
    std::lock_guard<std::recursive_mutex> g(m_pendingLock);
    m_strPendingPrefix = prefix;
    m_mapPending = values;
  }
  // Empties the pending map on every way out, exceptions included. A reply that comes later then
  // goes to the device's callback like an unasked value.
  struct ClearPending {
    CVkProtocolWen& self;
    ~ClearPending() {
      std::lock_guard<std::recursive_mutex> g(self.m_pendingLock);
      self.m_strPendingPrefix.clear();
      self.m_mapPending.clear();
    }
  } clearPending{*this};

  // Clears a signal left by an earlier get. After the send it would be too late for this, as it
  // could wipe out the signal of a quick answer.
  m_evtValue.Reset();
  const HRESULT result = send();
  // With waitUnsent the wait also follows a failed send; SendLines may have written earlier chunks
  // by then, and their replies are still collected.
  while (result == S_OK || waitUnsent) {
    // The time limit starts again with each signal, so it bounds the silence between answers and
    // not the whole call. Three values answered one by one may take almost three times the limit.
    const bool answered = m_evtValue.Wait(m_nValueTimeoutMs.load());
    // Reset before the map is examined: an answer arriving in between is either seen in the map or
    // has set the event again, so no wake-up is lost.
    m_evtValue.Reset();
    if (!answered) {
      onLate();
      break;
    }
    std::lock_guard<std::recursive_mutex> g(m_pendingLock);
    const bool open = std::any_of(m_mapPending.begin(), m_mapPending.end(),
                                  [](const auto& entry) { return entry.second == WEN_ERROR_VALUE; });
    if (!open) break;
  }
  std::lock_guard<std::recursive_mutex> g(m_pendingLock);
  // Also done after a time-out, so the caller gets the answers that did arrive. The result is that
  // of the send alone: S_OK with entries still at WEN_ERROR_VALUE means these were not answered.
  values = m_mapPending;
  return result;
}

HRESULT CVkProtocolWen::GetValue(const char* prefix, const char* name, std::string& value) {
  VK_TRY
    if (prefix == nullptr || name == nullptr) return E_FAIL;
    // The mark makes the wait treat the name as open, and it is what the check below recognises as
    // no answer. In that case the call returns E_FAIL and leaves the caller's value unchanged.
    WenValueMap values{{name, WEN_ERROR_VALUE}};
    const HRESULT result = GetValue(prefix, values);
    if (result != S_OK) return result;
    auto it = values.find(name);
    if (it == values.end() || it->second == WEN_ERROR_VALUE) return E_FAIL;
    value = it->second;
    return S_OK;
  VK_CATCH_RETURN("CVkProtocolWen::GetValue()", E_FAIL)
}

// ---------------------------------------------------------------------------
// Receiving

int32_t CVkProtocolWen::ReceiveBuff(void* event) {
  // Determined outside the guarded block because the catch at the end needs it to choose its
  // return value.
  const bool simulated = dynamic_cast<CVkComSimulate*>(m_pCommunication.get()) != nullptr;
  VK_TRY
    if (simulated) {
      if (!IsConnected()) return E_ABORT;
      // Only -1, a closed connection, is reported as offline. No complete line yet, a time-out and
      // the other negative results all end in S_OK.
      if (VkInterfaceRX() == -1) {
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Recv thread found device [%s] offline, device ID: %s",
                                          GetDeviceHost().c_str(), GetDeviceId().c_str());
        return E_ABORT;
      }
      return S_OK;
    }

    auto* request = static_cast<IO_REQUEST*>(event);
    auto* transport = dynamic_cast<CVkComEthernet*>(m_pCommunication.get());
    if (request == nullptr || transport == nullptr || !IsConnected()) return E_ABORT;

    if (request->kind == VkCommunication::IO_KIND_RECEIVE) {
      const uint64_t connect = m_nConnects.load();
      // wsaBuf.len holds the bytes still outstanding, so the difference is what arrived: with 4096
      // wanted and 3096 left, 1000 bytes are committed to the ring.
      m_ring.Commit(request->bytesWanted - static_cast<int32_t>(request->wsaBuf.len));
      while (std::unique_ptr<char[]> line = ReadLine()) {
        HandleLine(line.get());
        // The device connected anew from its callback: the ring is the new
        // connection's now.
        if (m_nConnects.load() != connect) return S_OK;
      }
      if (m_ring.TakeOverflow()) {
        CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT,
                                          "Line from device [%s] longer than %d bytes without a line end; dropped.",
                                          GetDeviceHost().c_str(), static_cast<int>(CVkWenLineRing::kCapacity));
      }
      // The same request is used again, pointed at the space that is free now that the finished
      // lines are out. bytesWanted must get the same length, because the next completion works out
      // its byte count from it.
      request->wsaBuf.buf = m_ring.FreeStart();
      request->wsaBuf.len = static_cast<uint32_t>(m_ring.FreeLength());
      request->bytesWanted = m_ring.FreeLength();
      transport->PostReceive(request);
      return S_OK;
    }

    // A finished send; the first one of a connection starts the receives.
    if (m_bFirstReadPending.exchange(false)) transport->Read(m_ring.FreeStart(), m_ring.FreeLength());
    // A length other than zero means that only part of the text went out, so the same request is
    // posted again for the rest. Only a fully sent one is completed.
    if (request->wsaBuf.len != 0) return transport->PostSend(request);
    transport->CompleteSend(request);
    return S_OK;
  VK_CATCH_RETURN("CVkProtocolWen::ReceiveBuff()", simulated ? E_ABORT : S_OK)
}

std::unique_ptr<char[]> CVkProtocolWen::ReadLine() {
  VK_TRY
    return m_ring.ReadLine();
  VK_CATCH_RETURN("CVkProtocolWen::ReadLine()", nullptr)
}

// Catching here confines an exception to its one line: ReceiveBuff goes on with the next line and
// still posts the next receive.
int32_t CVkProtocolWen::HandleLine(char* line) {
  VK_TRY
    if (line != nullptr) InterpretLine(line, LineSource::Tcp);
    return 0;
  VK_CATCH_RETURN("CVkProtocolWen::HandleLine(): line " + ASCIItoUNICODEString(line), 0)
}

void CVkProtocolWen::InterpretLine(const char* line, LineSource source) {
  CLogFile* log = CLogFile::GetInstance();
  const char* who = source == LineSource::Tcp ? "HandleLine" : "VkInterfaceRX";
  // While a declaration is being captured, all lines belong to it, so value replies and ping
  // responses are neither parsed nor matched until the end frame has come.
  if (m_bDeclCapture || std::strstr(line, "[start frame") != nullptr) {
    CaptureDeclaration(line);
    return;
  }

  WenReply reply;
  ParseWenReply(line, reply);
  if (!reply.leadingBracket) log->WriteLog(LOG_TYPE_EVENT, "%s: No leading '['", who);
  switch (reply.kind) {
    case WenReplyKind::Value: {
      // This comes before the pending map is searched, so GetValue also depends on a callback
      // being set: without one, its answers are dropped here.
      if (m_pfnMsgCallback == nullptr) return;
      WEN_PARA_REPLY record{platform::ansi::ToUtf8(reply.prefix), platform::ansi::ToUtf8(reply.name),
                            platform::ansi::ToUtf8(reply.value)};
      // Held from the search to the delivery, so a get cannot register or finish in between. The
      // mutex is recursive, which lets the callback reach code on this thread that locks it again.
      std::lock_guard<std::recursive_mutex> g(m_pendingLock);
      // The comparison is made in UTF-8, the form in which the caller gave prefix and names. A
      // reply goes either to the waiting get or to the device, not to both.
      auto it = m_strPendingPrefix == record.prefix ? m_mapPending.find(record.name) : m_mapPending.end();
      if (it != m_mapPending.end()) {
        it->second = record.value;
        m_evtValue.Set();
      } else {
        // The record lives on this stack frame, so the receiver has to copy what it wants to keep.
        DeliverMessage(&record);
      }
      return;
    }
    case WenReplyKind::Error: {
      log->WriteLog(LOG_TYPE_EVENT, "%s: Bad parameter set.  error received", who);
      const std::string prefix = platform::ansi::ToUtf8(reply.prefix);
      const std::string name = platform::ansi::ToUtf8(reply.name);
      log->WriteLog(LOG_TYPE_EVENT, "%s: Get error value prefix=[%s]  ParaName=[%s]", who, prefix.c_str(),
                    name.c_str());
      std::lock_guard<std::recursive_mutex> g(m_pendingLock);
      if (m_strPendingPrefix == prefix) {
        auto it = m_mapPending.find(name);
        if (it != m_mapPending.end()) {
          // Keeps the failed parameter recognisable to the caller; the GetValue for a single name
          // turns this mark into E_FAIL.
          it->second = WEN_ERROR_VALUE;
          m_evtValue.Set();
        }
      }
      return;
    }
    case WenReplyKind::NoEquals:
      log->WriteLog(LOG_TYPE_EVENT, "%s: Bad data from server: no '=' in message", who);
      return;
    case WenReplyKind::NoTrailingBracket:
      log->WriteLog(LOG_TYPE_EVENT, "%s: No trailing ']'", who);
      return;
    case WenReplyKind::EndFrame:
      log->WriteLog(LOG_TYPE_EVENT, "%s: 'end frame' received, it is an error", who);
      return;
    case WenReplyKind::PingResponse:
      m_evtPing.Set();
      return;
    case WenReplyKind::None:
      return;
  }
}

void CVkProtocolWen::CaptureDeclaration(const char* line) {
  CLogFile* log = CLogFile::GetInstance();
  const bool starting = !m_bDeclCapture;
  if (starting) {
    log->WriteLog(LOG_TYPE_EVENT, "Getting Declaration");
    m_bDeclCapture = true;
    m_declaration.clear();
    m_bDeclTruncated = false;
  }
  // The TCP path has taken the line end off; the file keeps the lines apart.
  const size_t n = std::strlen(line);
  // Simulator lines still carry their line feed and TCP lines do not: "abc" gets one added and
  // "abc\n" is stored as it is, so both paths give the same file.
  const bool addLineEnd = n == 0 || line[n - 1] != '\n';
  if (m_declaration.size() + n + (addLineEnd ? 1 : 0) <= kDeclarationMaxBytes) {
    m_declaration.append(line, n);
    if (addLineEnd) m_declaration.push_back('\n');
  } else if (!m_bDeclTruncated) {
    // Logged once per declaration. The capture itself goes on, so the remaining lines up to the
    // end frame are still kept away from the reply parser.
    m_bDeclTruncated = true;
    log->WriteLog(LOG_TYPE_EVENT, "Declaration from device [%s] is longer than %d bytes; the rest is not kept.",
                  GetDeviceHost().c_str(), static_cast<int>(kDeclarationMaxBytes));
  }
  // The line that starts a capture never ends it, even if it holds both marks.
  if (starting || std::strstr(line, "[end frame") == nullptr) return;

  // Cleared before the file is written, so a failed write cannot leave the object capturing all
  // later replies.
  m_bDeclCapture = false;
  const std::filesystem::path folder = CVkWorkSpace::GetInstance()->GetTempPath();
  std::error_code ec;
  // The comma expression tests ec and not the return value, because create_directories also
  // returns false when the folder already exists.
  if (folder.empty() || (std::filesystem::create_directories(folder, ec), ec) ||
      !platform::WriteFileAtomic(folder / kDeclarationFile, m_declaration)) {
    log->WriteLog(LOG_TYPE_EVENT, "Declaration file %s could not be written.",
                  (folder / kDeclarationFile).string().c_str());
  }
  m_declaration.clear();
  // clear() alone would keep the capacity, which can be as large as the longest declaration
  // received.
  m_declaration.shrink_to_fit();
  log->WriteLog(LOG_TYPE_EVENT, "Got Declaration");
}

// Returns the length of the line including its line feed, 0 when no complete line is there yet or
// an overlong one was dropped, -1 when the connection is closed, -2 on a read time-out and -3 when
// not connected yet or when a read gave nothing on a handle that is not closed. An exception also
// gives -1.
int32_t CVkProtocolWen::VkInterfaceRecvOneLine(std::unique_ptr<char[]>& line) {
  VK_TRY
    line.reset();
    if (m_nLineBufferSize == 0 || !m_pCommunication) return -3;  // not connected yet
    CLogFile* log = CLogFile::GetInstance();
    char* readPos = m_lineBuffer + m_nLineRead;
    // The unread bytes run up to the first NUL, so whatever changes the buffer must leave a NUL
    // right behind the data.
    int32_t pending = static_cast<int32_t>(strnlen(readPos, static_cast<size_t>(kLineBufferSize - m_nLineRead)));
    int32_t freeBytes = kLineBufferSize - m_nLineRead;
    // With 8000 bytes left behind the read position and 300 of them unread, 8000 is not above
    // max(301, 8192), so the 300 bytes move to the front and the whole buffer is available again.
    if (freeBytes <= std::max(pending + 1, kHalfLineBuffer)) {
      std::memmove(m_lineBuffer, readPos, static_cast<size_t>(pending));
      // Without this, remains of lines already handed out would follow the moved bytes and be
      // counted as unread data.
      std::memset(m_lineBuffer + pending, 0, sizeof(m_lineBuffer) - static_cast<size_t>(pending));
      m_nLineRead = 0;
      readPos = m_lineBuffer;
      freeBytes = kLineBufferSize;
    }
    if (freeBytes - pending < 10) log->WriteLog(LOG_TYPE_EVENT, "Wen Buffer Full.");

    // Lines already buffered are served first: if one read brings three lines, the next two calls
    // return without touching the transport.
    const char* lf = static_cast<const char*>(std::memchr(readPos, '\n', static_cast<size_t>(pending)));
    if (lf == nullptr) {
      // One byte is held back for the NUL written behind the data after the read.
      const int32_t want = freeBytes - pending - 1;
      if (want <= 0) {
        // A line that fills the whole buffer: drop it rather than stall.
        log->WriteLog(LOG_TYPE_EVENT, "Line from device [%s] longer than %d bytes without a line end; dropped.",
                      GetDeviceHost().c_str(), static_cast<int>(kLineBufferSize));
        std::memset(m_lineBuffer, 0, sizeof(m_lineBuffer));
        m_nLineRead = 0;
        return 0;
      }
      const int got = m_pCommunication->Read(readPos + pending, want);
      if (got <= 0) {
        const int32_t error = m_pCommunication->GetLastErrorCode();
        if (error == VkCommunication::SIM_ERROR_TIMEOUT) return -2;
        if (!m_pCommunication->IsClosed()) return -3;
        std::string text = std::system_category().message(error);
        if (text.size() > 128) text.resize(128);
        log->WriteLog(LOG_TYPE_EVENT, "Recv error: error code %d [%s]\n", static_cast<int>(error), text.c_str());
        return -1;
      }
      pending += std::min(got, want);
      readPos[pending] = '\0';
      lf = static_cast<const char*>(std::memchr(readPos, '\n', static_cast<size_t>(pending)));
      // The partial line stays in the buffer, and the next call appends to it.
      if (lf == nullptr) return 0;
    }
    const int32_t n = static_cast<int32_t>(lf - readPos) + 1;
    // The extra byte stays zero, as make_unique clears the array, and ends the string: "abc\n"
    // gives n = 4 and an array of 5.
    line = std::make_unique<char[]>(static_cast<size_t>(n) + 1);
    std::memcpy(line.get(), readPos, static_cast<size_t>(n));
    m_nLineRead += n;
    return n;
  VK_CATCH_RETURN("CVkProtocolWen::VkInterfaceRecvOneLine()", -1)
}

// Interprets lines until VkInterfaceRecvOneLine has none to give, then passes on its result of 0
// or below. ReceiveBuff treats only -1 as the loss of the device.
int32_t CVkProtocolWen::VkInterfaceRX() {
  VK_TRY
    const uint64_t connect = m_nConnects.load();
    for (;;) {
      std::unique_ptr<char[]> line;
      const int32_t r = VkInterfaceRecvOneLine(line);
      if (r <= 0) {
        if (r == -1) CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "RX %d", static_cast<int>(r));
        return r;
      }
      CLogFile::GetInstance()->WriteLogA(LOG_TYPE_INFO, "Recv: %s\n", line.get());
      InterpretLine(line.get(), LineSource::Simulator);
      // The device connected anew from its callback: the buffer is the new
      // connection's now.
      if (m_nConnects.load() != connect) return 0;
    }
  VK_CATCH_RETURN("CVkProtocolWen::VkInterfaceRX()", -1)
}

}  // namespace VkProtocol
