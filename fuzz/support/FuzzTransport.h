#pragma once
// Transports for the fuzz targets: the receive loops under test run as the
// program runs them, but the bytes come from the input instead of a socket
// or a USB bridge, on the target's own thread, so a finding replays alike.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>

#include "FuzzSupport.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkCommunication.h"

namespace vkfuzz {

// A TCP transport without a socket: always open, writes go nowhere (but are
// announced to onWrite, which may answer at once), and the receive the owner
// arms is kept so that Receive completes it as the completion pool would.
class LoopbackEthernet : public VkCommunication::CVkComEthernet {
 public:
  HRESULT CreateHandle() override { return S_OK; }
  // Re-arming a receive finds no socket and closes the transport: the
  // double stays open, the receive stays armed.
  HRESULT CloseHandle() override { return S_OK; }
  bool IsOpen() override { return true; }
  HRESULT Write(const char* data, int length) override {
    if (onWrite) onWrite(std::string_view(data, length > 0 ? static_cast<size_t>(length) : 0));
    return S_OK;
  }
  int Read(char* buffer, int length) override {
    receive_.kind = VkCommunication::IO_KIND_RECEIVE;
    receive_.wsaBuf.buf = buffer;
    receive_.wsaBuf.len = static_cast<uint32_t>(length);
    receive_.bytesWanted = length;
    return 0;
  }

  // A finished send, as the pool reports it: the owner's first one arms the
  // receive.
  void CompleteOneSend() {
    VkCommunication::IO_REQUEST send;
    send.kind = VkCommunication::IO_KIND_SEND;
    CVkComEthernet::OnIOCompletion(this, 0, &send, 0);
  }
  // Room in the armed receive (0 before the first send).
  size_t Room() const { return receive_.wsaBuf.buf == nullptr ? 0 : receive_.wsaBuf.len; }
  // The bytes (at most Room) arrive in the armed receive; the owner's
  // callback runs. The bytes taken.
  size_t Receive(std::string_view bytes) {
    const size_t n = std::min(bytes.size(), Room());
    if (n == 0) return 0;
    std::memcpy(receive_.wsaBuf.buf, bytes.data(), n);
    CVkComEthernet::OnIOCompletion(this, static_cast<uint32_t>(n), &receive_, 0);
    return n;
  }
  // Up to `wanted` bytes of the input arrive; the input gives up no more
  // than the armed receive has room for.
  size_t ReceiveFrom(Input& in, size_t wanted) { return Receive(in.Take(std::min(wanted, Room()))); }

  std::function<void(std::string_view)> onWrite;

 private:
  VkCommunication::IO_REQUEST receive_;
};

// A serial link double: writes are announced to onWrite, nothing is read.
class LoopbackSerial : public VkCommunication::CVkCommunication {
 public:
  HRESULT CreateHandle() override { return S_OK; }
  HRESULT CloseHandle() override { return S_OK; }
  bool IsOpen() override { return true; }
  bool IsSendPending() override { return false; }
  bool IsReceivePending() override { return false; }
  bool IsReady() override { return true; }
  HRESULT Write(const char* data, int length) override {
    if (onWrite) onWrite(std::string_view(data, length > 0 ? static_cast<size_t>(length) : 0));
    return S_OK;
  }
  int Read(char*, int) override { return 0; }

  std::function<void(std::string_view)> onWrite;
};

}  // namespace vkfuzz
