#include "vorlign/communication/VkProtocolP2.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkIOCP.h"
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
// A read between frames asks for up to this much: many small frames come in
// one completion; the frames past the first wait in the read-ahead area.
constexpr size_t kReadAhead = 64 * 1024;
// After a frame of up to this size a read between frames asks for as much as
// that frame held, so a stream of 64 KB payloads takes one read per frame
// rather than a second one for the header's 8 bytes.
constexpr size_t kLargestReadAhead = kReadAhead + P2_HEADER_SIZE;
constexpr size_t kAheadArea = kLargestReadAhead - P2_HEADER_SIZE;
constexpr size_t kMappedSize = P2_MESSAGE_BUFFER_SIZE + kAheadArea;

size_t PageSize() {
  static const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return page;
}

// Hands whole pages of the region back to the system (they read as zero
// afterwards). False when that failed; the caller zeroes instead.
bool GiveBack(uint8_t* start, size_t length) {
  const size_t page = PageSize();
  const size_t span = (length + page - 1) / page * page;
  return ::madvise(start, span, MADV_DONTNEED) == 0;
}

// Message types whose dump shows Key (16-bit) and Sel (32-bit).
constexpr uint32_t kKeySel32Types[] = {P2Msg::RequestSubInfo,   P2Msg::LockDest,
                                       P2Msg::UnlockDest,       P2Msg::ResetPanel,
                                       P2Msg::RequestAudioData, P2Msg::RequestAudioConvData,
                                       P2Msg::RequestDestStat,  P2Msg::RequestSubentityStat,
                                       P2Msg::RequestSfpStat};
// Message types whose dump shows Key and Sel, both 16-bit.
constexpr uint32_t kKeySel16Types[] = {P2Msg::RequestDestColl,
                                       P2Msg::RequestSrcColl,
                                       P2Msg::RequestLevelColl,
                                       P2Msg::RequestReentryColl,
                                       P2Msg::RequestPanelStatColl,
                                       P2Msg::RequestSalvoGroupColl,
                                       P2Msg::RequestSalvoEntriesByGroup,
                                       P2Msg::RequestBoardData,
                                       P2Msg::RequestBoardParamData,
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

// Watches the buffers that hold pages past the keep-resident limit and trims
// those whose connection received nothing for a whole pass.
class CVkProtocolP2::IdleTrim {
 public:
  static IdleTrim& Get() {
    // Never destroyed: protocols that outlive static destruction still
    // find it.
    static IdleTrim* trim = new IdleTrim;
    return *trim;
  }
  void Watch(CVkProtocolP2* protocol) {
    std::lock_guard<std::mutex> g(lock_);
    watched_.emplace_back(protocol, protocol->m_nActivity.load());
    if (!thread_.joinable()) thread_ = platform::StartThread("P2 idle trim", [this] { Run(); });
    wake_.notify_one();
  }
  void Forget(CVkProtocolP2* protocol) {
    std::lock_guard<std::mutex> g(lock_);
    watched_.erase(std::remove_if(watched_.begin(), watched_.end(), [&](const auto& w) { return w.first == protocol; }),
                   watched_.end());
  }
  void Pass() {
    std::lock_guard<std::mutex> g(lock_);
    PassLocked();
  }

 private:
  static constexpr std::chrono::milliseconds kInterval{250};
  void Run() {
    std::unique_lock<std::mutex> g(lock_);
    for (;;) {
      wake_.wait(g, [&] { return !watched_.empty(); });
      wake_.wait_for(g, kInterval);
      PassLocked();
    }
  }
  void PassLocked() {
    for (auto it = watched_.begin(); it != watched_.end();) {
      CVkProtocolP2* p = it->first;
      const uint64_t activity = p->m_nActivity.load();
      // Busy since the last pass, or in a completion right now: next pass.
      std::unique_lock<std::mutex> receive(p->m_receiveLock, std::try_to_lock);
      if (activity != it->second || !receive.owns_lock()) {
        it->second = activity;
        ++it;
        continue;
      }
      p->TrimBuffer();
      p->m_bTrimWatched = false;
      it = watched_.erase(it);
    }
  }
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<std::pair<CVkProtocolP2*, uint64_t>> watched_;
  std::thread thread_;
};

void CVkProtocolP2::TrimIdleBuffers() { IdleTrim::Get().Pass(); }

CVkProtocolP2::CVkProtocolP2() { InitMessageNames(); }

CVkProtocolP2::~CVkProtocolP2() {
  Disconnect();
  // Waits for completions still running on other threads before the buffer
  // and the receive state go.
  ResetCommunication();
  IdleTrim::Get().Forget(this);
  if (m_pBuffer != nullptr) ::munmap(m_pBuffer, kMappedSize);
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
  // Address space only: untouched pages cost nothing and read as zero. The
  // read-ahead area follows the message buffer.
  void* p = ::mmap(nullptr, kMappedSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  m_pBuffer = static_cast<uint8_t*>(p);
  m_nDirty = 0;
  m_nArmedEnd = 0;
  m_nTouched = 0;
  m_nAheadDirty = 0;
  m_nFilled = 0;
  m_nLastSize = 0;
  return true;
}

void CVkProtocolP2::ClearBuffer() {
  // A read of the last connection may have written up to its armed end.
  const size_t dirty = std::min<size_t>(std::max({m_nDirty, m_nArmedEnd, m_nTouched}), P2_MESSAGE_BUFFER_SIZE);
  m_nArmedEnd = 0;
  m_nTouched = 0;
  if (m_pBuffer == nullptr || dirty == 0) return;
  if (dirty <= kKeepResident) {
    std::memset(m_pBuffer, 0, dirty);
  } else {
    std::memset(m_pBuffer, 0, kKeepResident);
    if (!GiveBack(m_pBuffer + kKeepResident, dirty - kKeepResident))
      std::memset(m_pBuffer + kKeepResident, 0, dirty - kKeepResident);
  }
  m_nDirty = 0;
}

void CVkProtocolP2::TrimBuffer() {
  if (m_pBuffer == nullptr) return;
  const size_t page = PageSize();
  // Never where the posted read may be writing right now.
  const size_t keep = (std::max(kKeepResident, m_nArmedEnd) + page - 1) / page * page;
  const size_t touched = std::max(m_nTouched, m_nDirty);
  if (touched > keep && keep < P2_MESSAGE_BUFFER_SIZE && GiveBack(m_pBuffer + keep, touched - keep)) {
    m_nDirty = std::min(m_nDirty, keep);
    m_nTouched = keep;
  }
  // The read-ahead area holds nothing between completions.
  if (m_nAheadDirty != 0 && GiveBack(m_pBuffer + P2_MESSAGE_BUFFER_SIZE, m_nAheadDirty)) m_nAheadDirty = 0;
}

void CVkProtocolP2::Arm(IO_REQUEST* request, size_t offset, uint32_t length) {
  request->wsaBuf.buf = reinterpret_cast<char*>(m_pBuffer + offset);
  request->wsaBuf.len = length;
  request->bytesWanted = static_cast<int32_t>(length);
  m_nArmedEnd = offset + length;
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
    // A send completion of the closed connection may still be on a worker:
    // starting the receives after this, it would tie them to its own
    // connection and the new one would hear nothing.
    m_pCommunication->WaitForStaleCompletions();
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
      // The first finished send starts the receive cycle.
      if (m_bReceiveNotStarted.exchange(false)) {
        std::lock_guard<std::mutex> g(m_receiveLock);
        if (!EnsureBuffer()) return E_ABORT;
        ClearBuffer();
        m_nFilled = 0;
        m_nLastSize = 0;
        m_nReceiveConnection = request->connection;
        m_nArmedEnd = kReadAhead;
        transport->Read(reinterpret_cast<char*>(m_pBuffer), static_cast<int>(kReadAhead));
      }
      if (request->wsaBuf.len != 0) return transport->PostSend(request);
      transport->CompleteSend(request);
      return E_FAIL;
    }

    std::lock_guard<std::mutex> g(m_receiveLock);
    if (request->connection != m_nReceiveConnection) return E_FAIL;
    m_nActivity.fetch_add(1, std::memory_order_relaxed);
    // The bytes of this read follow those already at the buffer's start.
    m_nFilled += static_cast<size_t>(request->bytesWanted) - request->wsaBuf.len;
    m_nDirty = std::max(m_nDirty, m_nFilled);
    Delivery delivery;
    // Read once for all frames of this read.
    delivery.dump = CLogFile::GetInstance()->GetLogLevel() == 2;
    const bool delivered = DeliverFrames(request->connection, delivery);
    if (delivery.held) VkCommunication::CVkIOCP::ReleaseAfterCompletion(std::move(delivery.user));
    if (!delivered) return E_ABORT;
    if (!transport->IsOpen() || request->connection != m_nReceiveConnection) return E_FAIL;

    // Between frames read ahead; inside a frame read only its rest, so that a
    // large payload lands in place.
    size_t ahead = kReadAhead;
    if (m_nLastSize > ahead && m_nLastSize <= kLargestReadAhead) ahead = m_nLastSize;
    size_t want = ahead - m_nFilled;
    if (m_nFilled >= P2_HEADER_SIZE)
      want = P2_HEADER_SIZE + platform::PayloadReader(m_pBuffer, m_nFilled).BE32(4) - m_nFilled;
    Arm(request, m_nFilled, static_cast<uint32_t>(want));
    if ((m_nDirty > kKeepResident || m_nTouched > kKeepResident || m_nAheadDirty != 0) && !m_bTrimWatched) {
      m_bTrimWatched = true;
      IdleTrim::Get().Watch(this);
    }
    transport->PostReceive(request);
    return E_FAIL;
  VK_CATCH_RETURN("CVkProtocolP2::ReceiveBuff()", E_FAIL)
}

bool CVkProtocolP2::DeliverFrames(uint64_t connection, Delivery& delivery) {
  // ahead/aheadSize: whole bytes waiting in the read-ahead area.
  uint8_t* const ahead = m_pBuffer + P2_MESSAGE_BUFFER_SIZE;
  size_t aheadAt = 0, aheadSize = 0;
  for (;;) {
    if (m_nFilled < P2_HEADER_SIZE) break;
    const platform::PayloadReader header(m_pBuffer, m_nFilled);
    const uint32_t type = header.BE32(0);
    const uint32_t length = header.BE32(4);
    // The length comes from the peer: a frame larger than the buffer ends the
    // connection instead of overrunning it.
    if (length > P2_MAX_PAYLOAD) {
      m_nCurType = type;
      CLogFile::GetInstance()->WriteLog(
          LOG_TYPE_EVENT,
          "P2 message of type %u from device [%s] announces %u payload bytes, more than %u; connection closed.", type,
          DeviceAddress().c_str(), length, P2_MAX_PAYLOAD);
      return false;
    }
    const size_t size = P2_HEADER_SIZE + static_cast<size_t>(length);
    if (m_nFilled < size) break;
    if (m_nFilled > size) {
      // Only the first frame of a read is at the start: the rest waits.
      aheadAt = 0;
      aheadSize = m_nFilled - size;
      std::memcpy(ahead, m_pBuffer + size, aheadSize);
      m_nAheadDirty = std::max(m_nAheadDirty, aheadSize);
    }
    m_nCurType = type;
    DeliverAtStart(size, delivery);
    m_nFilled = 0;
    // The callback may have closed the connection: nothing more for it.
    if (!m_pCommunication || !m_pCommunication->IsOpen() || connection != m_nReceiveConnection) return true;
    // Each waiting frame in turn is moved to the start; a partial one stays
    // there as the start of the next read.
    while (aheadSize - aheadAt >= P2_HEADER_SIZE) {
      const uint32_t next = platform::PayloadReader(ahead + aheadAt, aheadSize - aheadAt).BE32(4);
      if (next > P2_MAX_PAYLOAD || aheadSize - aheadAt < P2_HEADER_SIZE + static_cast<size_t>(next)) break;
      const size_t nextSize = P2_HEADER_SIZE + static_cast<size_t>(next);
      std::memcpy(m_pBuffer, ahead + aheadAt, nextSize);
      aheadAt += nextSize;
      m_nCurType = platform::PayloadReader(m_pBuffer, nextSize).BE32(0);
      DeliverAtStart(nextSize, delivery);
      if (!m_pCommunication || !m_pCommunication->IsOpen() || connection != m_nReceiveConnection) return true;
    }
    if (aheadSize == aheadAt) break;
    // A partial or overlong frame: its bytes become the start of the buffer,
    // and the loop checks its header.
    m_nFilled = aheadSize - aheadAt;
    std::memmove(m_pBuffer, ahead + aheadAt, m_nFilled);
    m_nDirty = std::max(m_nDirty, m_nFilled);
    aheadAt = aheadSize = 0;
  }
  return true;
}

void CVkProtocolP2::DeliverAtStart(size_t size, Delivery& delivery) {
  // The device reads zeros past the payload.
  if (m_nDirty > size) {
    std::memset(m_pBuffer + size, 0, m_nDirty - size);
    m_nTouched = std::max(m_nTouched, m_nDirty);
  }
  m_nDirty = size;
  m_nLastSize = size;
  if (delivery.dump && size > P2_HEADER_SIZE) DumpMessage(m_pBuffer, size, true);
  // Held once for all frames of the read.
  if (!delivery.held) {
    delivery.user = m_user.lock();
    delivery.held = true;
  }
  // The callback must copy what it keeps: the buffer is reused next.
  DeliverMessageTo(delivery.user.get(), m_pBuffer);
}

void CVkProtocolP2::DumpMessage(const uint8_t* message, size_t size, bool received) {
  // Only level 2 shows the traffic; the text is not made otherwise.
  if (message == nullptr || CLogFile::GetInstance()->GetLogLevel() != 2) return;
  std::string text = FormatMessage(message, size, GetMessageName(platform::PayloadReader(message, size).BE32(0)));
  if (text.empty()) return;
  // Written as a Debug line: level 2 drops Network lines.
  CLogFile::GetInstance()->WriteLog(LOG_TYPE_DEBUG, "LOCAL %s %s %s", received ? "<=" : "=>", DeviceAddress().c_str(),
                                    text.c_str());
}

std::string CVkProtocolP2::FormatMessage(const uint8_t* message, size_t size, const char* name) {
  if (message == nullptr || size < P2_HEADER_SIZE) return std::string();
  const platform::PayloadReader header(message, P2_HEADER_SIZE);
  const uint32_t type = header.BE32(0);
  if (type > P2_LAST_NAMED_TYPE) return std::string();
  const uint32_t length = header.BE32(4);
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
