#pragma once
// The transport of every TCP connection to a device. Connects with one
// blocking call, then reads and writes asynchronously on the completion pool.
// At most one send is in flight; further sends wait in order. Each finished
// transfer goes to the owner's receive callback, which re-arms receives and
// retires sends with PostReceive, PostSend and CompleteSend.
//
// Lifetime: a pending transfer keeps the connection's state (socket, request)
// alive, never the transport; once the destructor has returned no completion
// reaches the transport or its owner, and a completion already running on
// another thread has finished. So the owner may free its receive buffer as
// soon as the transport is destroyed. Likewise, once WaitForStaleCompletions
// has returned no completion of a closed connection runs on another thread,
// so the owner may reset its receive state before it connects again.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "vorlign/communication/VkCommunication.h"

namespace VkCommunication {

class CVkIOCP;

class CVkComEthernet : public CVkCommunication {
 public:
  CVkComEthernet();
  ~CVkComEthernet() override;

  // Resolve, connect, register with the pool. 0 on success or when already
  // connected, E_FAIL on failure (the socket is then closed).
  HRESULT CreateHandle() override;
  // Unregister, close, free the queued requests. Always 0.
  HRESULT CloseHandle() override;
  bool IsOpen() override;
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  bool IsClosed() override { return !IsOpen(); }
  // Queues a copy and starts it when no send is in flight: 0, or E_ABORT when
  // posting the send fails (the transport is then closed).
  HRESULT Write(const char* data, int length) override;
  // Posts one receive into the caller's buffer; the result of PostReceive.
  int Read(char* buffer, int length) override;

  // Device host name or dotted IPv4 text, and TCP port (low 16 bits used);
  // set by the creator before CreateHandle. A merge may set them again while
  // another thread connects: that connect uses the address it found first.
  std::string GetHost() const;
  int32_t GetPort() const;
  void SetHostAndPort(const std::string& host, int32_t port);

  // 0 when posted; otherwise the transport closes and the result is E_ABORT.
  // A request of an earlier connection is not posted: E_FAIL.
  HRESULT PostSend(IO_REQUEST* request);
  // As PostSend; the bytes received at once (always 0: the completion
  // reports them).
  int PostReceive(IO_REQUEST* request);
  // Frees a finished send and starts the next queued one. 0.
  HRESULT CompleteSend(IO_REQUEST* request);

  // The completion function registered with the pool.
  static int32_t OnIOCompletion(CVkCommunication* transport, uint32_t bytes, IO_REQUEST* request, int32_t error);

  // The pool this transport uses; the process's one unless set (tests).
  void SetIOCP(CVkIOCP* iocp) { iocp_ = iocp; }

  // A derived transport calls it first in its destructor, before its own
  // members go.
  void StopCompletions() override;
  void WaitForStaleCompletions() override;

 private:
  struct Impl;
  struct Completion;
  void OnTransferFailed(IO_REQUEST* request, int32_t error);
  HRESULT PostTransfer(IO_REQUEST* request, int32_t kind);

  mutable std::mutex addressLock_;  // guards host and port
  std::string host_;
  int32_t port_ = 0;
  std::shared_ptr<Impl> impl_;
  CVkIOCP* iocp_ = nullptr;
};

}  // namespace VkCommunication
