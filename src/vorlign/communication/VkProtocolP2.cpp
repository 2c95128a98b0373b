#include "vorlign/communication/VkProtocolP2.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/ByteOrder.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkTool.h"

namespace VkProtocol {

using VkCommunication::CVkComEthernet;
using VkCommunication::IO_REQUEST;

namespace {

// Up to this many bytes of a message are zeroed in place after it; pages
// beyond are handed back to the system, so a large transfer does not stay
// resident.
constexpr size_t kKeepResident = 64 * 1024;

// Message types whose dump shows Key (16-bit) and Sel (32-bit).
constexpr uint32_t kKeySel32Types[] = {P2Msg::RequestSubInfo,      P2Msg::LockDest,          P2Msg::UnlockDest,
                                       P2Msg::ResetPanel,          P2Msg::RequestAudioData,  P2Msg::RequestAudioConvData,
                                       P2Msg::RequestDestStat,     P2Msg::RequestSubentityStat, P2Msg::RequestSfpStat};
// Message types whose dump shows Key and Sel, both 16-bit.
constexpr uint32_t kKeySel16Types[] = {
    P2Msg::RequestDestColl,       P2Msg::RequestSrcColl,           P2Msg::RequestLevelColl,
    P2Msg::RequestReentryColl,    P2Msg::RequestPanelStatColl,     P2Msg::RequestSalvoGroupColl,
    P2Msg::RequestSalvoEntriesByGroup, P2Msg::RequestBoardData,   P2Msg::RequestBoardParamData,
    P2Msg::RequestVideoData};
// One letter per flag bit of a Stat change notify, from bit 15 upwards.
constexpr char kStatFlagLetters[] = "*C&CLP?RI!YCF$^prSV12#@T~CpcfS%/";

template <size_t N>
bool Contains(const uint32_t (&table)[N], uint32_t v) {
  return std::find(std::begin(table), std::end(table), v) != std::end(table);
}


// Appends printf-style text; the dump text stops at 255 characters.
void Append(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& text, const char* format, ...) {
  constexpr size_t kMaxText = 255;
  if (text.size() >= kMaxText) return;
  char piece[kMaxText + 1];
  va_list args;
  va_start(args, format);
  int n = std::vsnprintf(piece, sizeof(piece), format, args);
  va_end(args);
  if (n <= 0) return;
  text.append(piece, std::min<size_t>(static_cast<size_t>(n), std::min(sizeof(piece) - 1, kMaxText - text.size())));
}

}  // namespace

struct CVkProtocolP2::NameSlots {
  char slot[P2_LAST_NAMED_TYPE + 1][P2_MESSAGE_NAME_MAX + 1];
};

CVkProtocolP2::CVkProtocolP2() { InitMessageNames(); }

CVkProtocolP2::~CVkProtocolP2() {
  Disconnect();
  // Waits for completions still running on other threads before the buffer
  // and the receive state go.
  ResetCommunication();
  if (m_pBuffer != nullptr) ::munmap(m_pBuffer, P2_MESSAGE_BUFFER_SIZE);
}

void CVkProtocolP2::InitMessageNames() { m_names.reset(); }

void CVkProtocolP2::SetMessageName(uint32_t type, const char* name) {
  if (type > P2_LAST_NAMED_TYPE) return;
  if (!m_names) {
    m_names = std::make_unique<NameSlots>();
    for (uint32_t t = 0; t <= P2_LAST_NAMED_TYPE; ++t)
      std::memcpy(m_names->slot[t], P2DefaultMessageName(t), P2_MESSAGE_NAME_MAX + 1);
  }
  std::memset(m_names->slot[type], 0, P2_MESSAGE_NAME_MAX + 1);
  if (name != nullptr) std::strncpy(m_names->slot[type], name, P2_MESSAGE_NAME_MAX);
}

const char* CVkProtocolP2::GetMessageName(uint32_t type) const {
  if (type > P2_LAST_NAMED_TYPE) return nullptr;
  return m_names ? m_names->slot[type] : P2DefaultMessageName(type);
}

std::string CVkProtocolP2::DeviceAddress() const {
  std::lock_guard<std::mutex> g(m_addressLock);
  return m_strDeviceAddress;
}

bool CVkProtocolP2::EnsureBuffer() {
  if (m_pBuffer != nullptr) return true;
  // Address space only: untouched pages cost nothing and read as zero.
  void* p = ::mmap(nullptr, P2_MESSAGE_BUFFER_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                   -1, 0);
  if (p == MAP_FAILED) return false;
  m_pBuffer = static_cast<uint8_t*>(p);
  m_nDirty = 0;
  return true;
}

void CVkProtocolP2::ClearBuffer() {
  if (m_pBuffer == nullptr || m_nDirty == 0) return;
  const size_t dirty = std::min<size_t>(m_nDirty, P2_MESSAGE_BUFFER_SIZE);
  if (dirty <= kKeepResident) {
    std::memset(m_pBuffer, 0, dirty);
  } else {
    std::memset(m_pBuffer, 0, kKeepResident);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t end = std::min<size_t>((dirty + page - 1) / page * page, P2_MESSAGE_BUFFER_SIZE);
    if (::madvise(m_pBuffer + kKeepResident, end - kKeepResident, MADV_DONTNEED) != 0)
      std::memset(m_pBuffer + kKeepResident, 0, dirty - kKeepResident);
  }
  m_nDirty = 0;
}

void CVkProtocolP2::Arm(IO_REQUEST* request, size_t offset, uint32_t length) {
  request->wsaBuf.buf = reinterpret_cast<char*>(m_pBuffer + offset);
  request->wsaBuf.len = length;
  request->bytesWanted = static_cast<int32_t>(length);
  m_nDirty = std::max(m_nDirty, offset + length);
}

int32_t CVkProtocolP2::DevIoctrl(uint32_t code, void* argument) {
  // Ownership of a message passes with the call: it is freed whatever happens.
  std::unique_ptr<P2Message> message;
  if (code == P2_IOCTRL_SEND) message.reset(static_cast<P2Message*>(argument));
  VK_TRY
  switch (code) {
    case P2_IOCTRL_CONNECT:
      return Connect(static_cast<const P2_CONNECT_PARAM*>(argument));
    case P2_IOCTRL_DISCONNECT:
      return Disconnect();
    case P2_IOCTRL_IS_CONNECTED:
      if (argument != nullptr)
        *static_cast<int32_t*>(argument) = (m_pCommunication && m_pCommunication->IsOpen()) ? 1 : 0;
      return S_OK;
    case P2_IOCTRL_CONNECTION_CHECK: {
      auto* check = static_cast<P2_CONNECTION_CHECK_PARAM*>(argument);
      if (check == nullptr) return E_FAIL;
      if (check->mode == 0) {
        check->result = TryTCPConnect(check->host.c_str(), check->port) ? 1 : 0;
      } else {
        check->result = PingDevice(check->host.c_str()) != 0 ? 1 : 0;
      }
      return S_OK;
    }
    case P2_IOCTRL_SEND: {
      if (!message) return E_FAIL;
      // The header's length must not reach past the message.
      const size_t length = P2_HEADER_SIZE + static_cast<size_t>(message->Length());
      if (length > message->Size() || length > static_cast<size_t>(INT_MAX)) return E_FAIL;
      return Send(message->Data(), static_cast<int>(length));
    }
    default:
      return E_FAIL;
  }
  VK_CATCH_RETURN("CVkProtocolP2::DevIoctrl()", E_FAIL)
}

HRESULT CVkProtocolP2::Connect(const P2_CONNECT_PARAM* param) {
  VK_TRY
  if (!m_pCommunication) return E_FAIL;
  if (!EnsureBuffer()) return E_FAIL;
  m_bExpectingHeader = true;
  m_bReceiveNotStarted = true;
  {
    std::lock_guard<std::mutex> g(m_addressLock);
    m_strDeviceAddress = param != nullptr ? param->address : std::string();
  }
  return m_pCommunication->CreateHandle();
  VK_CATCH_RETURN("CVkProtocolP2::Connect()", E_FAIL)
}

HRESULT CVkProtocolP2::Disconnect() {
  VK_TRY
  if (!m_pCommunication || !m_pCommunication->IsOpen()) return S_OK;
  HRESULT result = m_pCommunication->CloseHandle();
  m_bReceiveNotStarted = true;
  return result;
  VK_CATCH_RETURN("CVkProtocolP2::Disconnect()", E_FAIL)
}

HRESULT CVkProtocolP2::Send(const uint8_t* message, int length) {
  if (message == nullptr || length < static_cast<int>(P2_HEADER_SIZE) || !m_pCommunication) return E_FAIL;
  DumpMessage(message, static_cast<size_t>(length), false);
  return m_pCommunication->Write(reinterpret_cast<const char*>(message), length);
}

int32_t CVkProtocolP2::ReceiveBuff(void* event) {
  VK_TRY
  auto* request = static_cast<IO_REQUEST*>(event);
  auto* transport = dynamic_cast<CVkComEthernet*>(m_pCommunication.get());
  if (request == nullptr || transport == nullptr || !transport->IsOpen()) return E_FAIL;

  if (request->kind == VkCommunication::IO_KIND_SEND) {
    // The first finished send starts the receive cycle with a header read.
    if (m_bReceiveNotStarted.exchange(false)) {
      std::lock_guard<std::mutex> g(m_receiveLock);
      if (!EnsureBuffer()) return E_ABORT;
      ClearBuffer();
      m_bExpectingHeader = true;
      m_nReceiveConnection = request->connection;
      m_nDirty = P2_HEADER_SIZE;
      transport->Read(reinterpret_cast<char*>(m_pBuffer), static_cast<int>(P2_HEADER_SIZE));
    }
    if (request->wsaBuf.len != 0) return transport->PostSend(request);
    transport->CompleteSend(request);
    return E_FAIL;
  }

  std::lock_guard<std::mutex> g(m_receiveLock);
  if (request->connection != m_nReceiveConnection) return E_FAIL;
  // Receive: go on until the asked bytes are all there.
  if (request->wsaBuf.len != 0) return transport->PostReceive(request) == E_ABORT ? E_ABORT : S_OK;

  uint32_t length = platform::GetBE32(m_pBuffer + 4);
  if (m_bExpectingHeader) {
    m_nCurType = platform::GetBE32(m_pBuffer);
    // The length comes from the peer: a frame larger than the buffer ends the
    // connection instead of overrunning it.
    if (length > P2_MAX_PAYLOAD) {
      CLogFile::GetInstance()->WriteLog(
          LOG_TYPE_EVENT, "P2 message of type %u from device [%s] announces %u payload bytes, more than %u; connection closed.",
          m_nCurType.load(), DeviceAddress().c_str(), length, P2_MAX_PAYLOAD);
      return E_ABORT;
    }
    if (length != 0) m_bExpectingHeader = false;
  } else {
    DumpMessage(m_pBuffer, P2_HEADER_SIZE + static_cast<size_t>(length), true);
    m_bExpectingHeader = true;
  }

  if (m_bExpectingHeader) {
    // The callback must copy what it keeps: the buffer is cleared next.
    DeliverMessage(m_pBuffer);
    ClearBuffer();
    Arm(request, 0, P2_HEADER_SIZE);
  } else {
    Arm(request, P2_HEADER_SIZE, length);
  }
  transport->PostReceive(request);
  return E_FAIL;
  VK_CATCH_RETURN("CVkProtocolP2::ReceiveBuff()", E_FAIL)
}

void CVkProtocolP2::DumpMessage(const uint8_t* message, size_t size, bool received) {
  // Only level 2 shows the traffic; the text is not made otherwise.
  if (message == nullptr || CLogFile::GetInstance()->GetLogLevel() != 2) return;
  std::string text = FormatMessage(message, size, GetMessageName(platform::GetBE32(message)));
  if (text.empty()) return;
  // Written as a Debug line: level 2 drops Network lines.
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_DEBUG, "LOCAL %s %s %s", received ? "<=" : "=>",
                                    DeviceAddress().c_str(), text.c_str());
}

std::string CVkProtocolP2::FormatMessage(const uint8_t* message, size_t size, const char* name) {
  if (message == nullptr || size < P2_HEADER_SIZE) return std::string();
  const uint32_t type = platform::GetBE32(message);
  if (type > P2_LAST_NAMED_TYPE) return std::string();
  const uint32_t length = platform::GetBE32(message + 4);
  if (name == nullptr) name = "";
  const size_t held = size - P2_HEADER_SIZE;
  const platform::PayloadReader p(message + P2_HEADER_SIZE, held);
  const int t = static_cast<int>(type);

  std::string text;
  if (Contains(kKeySel32Types, type)) {
    Append(text, "<%3i %-20s> Key%5i  Sel%5i\n", t, name, p.BE16(0), static_cast<int32_t>(p.BE32(2)));
  } else if (Contains(kKeySel16Types, type)) {
    Append(text, "<%3i %-20s> Key%5i  Sel%5i\n", t, name, p.BE16(0), p.BE16(2));
  } else if (type == P2Msg::StatChangeNotify) {
    const uint32_t a = p.BE32(0), b = p.BE32(4), f = p.BE32(8), w14 = p.BE32(14), w18 = p.BE32(18);
    const uint16_t h12 = p.BE16(12), h14 = p.BE16(14), h86 = p.BE16(86);
    // Letter i shows bit 15 + i; bits past 31 do not exist, so the last
    // letters always show '.'.
    char flags[33];
    for (int i = 0; i < 32; ++i) {
      const int bit = 15 + i;
      flags[i] = (bit < 32 && ((f >> bit) & 1u) != 0) ? kStatFlagLetters[i] : '.';
    }
    flags[32] = 0;
    Append(text, "<%3i %-20s> %s", t, name, flags);
    if (f & P2StatChange::PhysicalSwitch) {
      Append(text, "  %4i ->%4i  PHYS SWITCH  %4i", static_cast<int>(b & 0xFFFF), static_cast<int>((b >> 16) & 0xFFF),
             static_cast<int>(b >> 28));
    } else if (f & P2StatChange::DstSrcChange) {
      Append(text, "  %4i ->%4i  TAKE SWITCH  %4i", h86, h12, static_cast<int>(b & 0xFFFF));
    } else if (f & P2StatChange::DestLockChange) {
      Append(text, "   ... -> ...  LOCK CHANGE   ...");
    } else {
      Append(text, "   ... -> ...  -----------   ...");
    }
    Append(text, " [%04X %04X - %04X %04X %04X %04X  - %04X %04X %04X %04X]\n", h12, h14, a >> 16, a & 0xFFFF, b >> 16,
           b & 0xFFFF, w14 >> 16, w14 & 0xFFFF, w18 >> 16, w18 & 0xFFFF);
  } else {
    Append(text, "<%3i %-20s>", t, name);
    const size_t shown = std::min<size_t>({8, length, held});
    for (size_t i = 0; i < shown; ++i) Append(text, " %02X", p.U8(i));
    if (length != 0) Append(text, "\n");
  }
  return text;
}

}  // namespace VkProtocol
