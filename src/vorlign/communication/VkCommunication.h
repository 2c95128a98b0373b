#pragma once
// Base of the transports: moves bytes over one link and reports every
// arrival (and, for TCP, every finished send) to its owner through a plain
// callback. The transport does not know the protocol that owns it.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Result.h"

namespace VkCommunication {

// (owner, event) -> result code. What the event points to depends on the
// transport: for TCP it is the IO_REQUEST of the finished transfer.
using RECEIVE_CALLBACK = int32_t (*)(void* owner, void* event);

// Bytes still to transfer and where they start.
struct WSABUF {
  uint32_t len = 0;
  char* buf = nullptr;
};

inline constexpr int32_t IO_KIND_RECEIVE = 0;
inline constexpr int32_t IO_KIND_SEND = 1;

// One transfer of the TCP transport. After every completion the buffer
// pointer has moved forward by the bytes transferred and the length has
// dropped by them, so the bytes transferred since arming are bytes wanted
// minus length, and a receive's bytes end just before the buffer pointer.
struct IO_REQUEST {
  WSABUF wsaBuf;
  int32_t bytesWanted = 0;
  // A send's private copy of the data; null for a receive (the buffer
  // belongs to the caller).
  std::unique_ptr<char[]> ownedBuffer;
  int32_t kind = IO_KIND_RECEIVE;
  // Connection the request was made for; a request of an earlier connection
  // is never posted again.
  uint64_t connection = 0;
};

class CVkCommunication {
 public:
  CVkCommunication();
  virtual ~CVkCommunication();
  CVkCommunication(const CVkCommunication&) = delete;
  CVkCommunication& operator=(const CVkCommunication&) = delete;

  virtual HRESULT CreateHandle() = 0;
  // Safe to call when closed.
  virtual HRESULT CloseHandle() = 0;
  virtual bool IsOpen() = 0;
  virtual bool IsSendPending() = 0;
  virtual bool IsReceivePending() = 0;
  virtual bool IsReady() = 0;
  virtual bool IsClosed();
  // The calling thread's last socket error.
  virtual int32_t GetLastErrorCode();
  virtual HRESULT Write(const char* data, int length) = 0;
  virtual int Read(char* buffer, int length) = 0;
  virtual std::string GetLocalAddress();
  // Closes and waits for completions running on other threads; none reaches
  // this transport afterwards. Safe to call more than once.
  virtual void StopCompletions() {}
  // Waits for completions of connections closed before the call that still
  // run on other threads, so the owner can reset what they use before it
  // connects again. The transport stays usable.
  virtual void WaitForStaleCompletions() {}

  // Wired by whoever pairs the transport with a protocol: the owner is the
  // protocol, the callback VkProtocol::CVkProtocol::ReceiveCallback.
  void* m_pOwner = nullptr;
  RECEIVE_CALLBACK m_pfnReceiveCallback = nullptr;
  // Local end of the link as dotted IPv4 text (TCP only).
  std::string m_strLocalAddress;

  // The last socket error of the calling thread, as the transports record it.
  static void SetLastSocketError(int32_t code);
};

}  // namespace VkCommunication
