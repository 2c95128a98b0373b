#pragma once
// A fake device behind a P2 protocol, a transport that tells when it closes,
// and the wiring the device classes will do.
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LogText.h"
#include "P2TestPeer.h"
#include "TestSupport.h"
#include "platform/ByteOrder.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkWorkSpace.h"

namespace vktest {

// Signals the first close of an open connection.
class ObservedEthernet : public VkCommunication::CVkComEthernet {
 public:
  ~ObservedEthernet() override { StopCompletions(); }
  HRESULT CloseHandle() override {
    bool wasOpen = IsOpen();
    HRESULT r = CVkComEthernet::CloseHandle();
    if (wasOpen) closed.Set();
    return r;
  }
  platform::Event closed{true, false};
};

// Runs a step when its owner waits for the completions of the closed
// connection and when it connects.
class SteppedEthernet : public VkCommunication::CVkComEthernet {
 public:
  ~SteppedEthernet() override { StopCompletions(); }
  void WaitForStaleCompletions() override {
    if (onWait) onWait();
    CVkComEthernet::WaitForStaleCompletions();
  }
  HRESULT CreateHandle() override {
    if (onCreate) onCreate();
    return CVkComEthernet::CreateHandle();
  }
  std::function<void()> onWait;
  std::function<void()> onCreate;
};

// Sets an event when the scope ends, so a failed step still lets a held
// completion go before the protocol holding it is destroyed.
struct SetOnExit {
  platform::Event& event;
  ~SetOnExit() { event.Set(); }
};

// Keeps a copy of every message it is given, and checks that the buffer reads
// as zero past the payload.
class FakeProtocolUser : public VkProtocol::IVkProtocolUser {
 public:
  static constexpr size_t kCheckedTail = 64 * 1024;

  static int32_t MsgReceiveCallback(VkProtocol::IVkProtocolUser* user, const void* message) {
    auto* self = dynamic_cast<FakeProtocolUser*>(user);
    if (self == nullptr || message == nullptr) return -1;
    const auto* m = static_cast<const uint8_t*>(message);
    const size_t size = 8 + platform::GetBE32(m + 4);
    bool zeroTail = true;
    for (size_t i = size; i < std::min<size_t>(size + kCheckedTail, P2_MESSAGE_BUFFER_SIZE); ++i)
      if (m[i] != 0) {
        zeroTail = false;
        break;
      }
    if (self->onMessage) self->onMessage(m);
    std::lock_guard<std::mutex> g(self->m_);
    self->messages_.emplace_back(m, m + size);
    if (!zeroTail) ++self->dirtyTails_;
    self->cv_.notify_all();
    return 0;
  }

  bool WaitForMessages(size_t n, int timeoutMs = kNoTimeout) {
    std::unique_lock<std::mutex> g(m_);
    return WaitUntil(cv_, g, timeoutMs, [&] { return messages_.size() >= n; });
  }
  std::vector<Bytes> Messages() {
    std::lock_guard<std::mutex> g(m_);
    return messages_;
  }
  int DirtyTails() {
    std::lock_guard<std::mutex> g(m_);
    return dirtyTails_;
  }

  // Runs inside the callback, before the copy is kept.
  std::function<void(const uint8_t*)> onMessage;
  // Owned like a real device owns its protocol.
  std::shared_ptr<VkProtocol::CVkProtocolP2> protocol;

 private:
  std::mutex m_;
  std::condition_variable cv_;
  std::vector<Bytes> messages_;
  int dirtyTails_ = 0;
};

// Wires a protocol with a transport to 127.0.0.1:port and the device, as a
// P2 controller does.
inline std::shared_ptr<VkProtocol::CVkProtocolP2> MakeP2(const std::shared_ptr<FakeProtocolUser>& device, uint16_t port,
                                                         ObservedEthernet** transportOut = nullptr,
                                                         const std::string& host = "127.0.0.1") {
  auto protocol = std::make_shared<VkProtocol::CVkProtocolP2>();
  auto transport = std::make_unique<ObservedEthernet>();
  transport->SetHostAndPort(host, port);
  if (transportOut) *transportOut = transport.get();
  protocol->AttachCommunication(std::move(transport));
  protocol->SetUser(device);
  protocol->m_pfnMsgCallback = &FakeProtocolUser::MsgReceiveCallback;
  return protocol;
}

inline int32_t SendMessage(VkProtocol::CVkProtocolP2& protocol, uint32_t type, const Bytes& payload) {
  auto m = P2Message::Create(type, payload.data(), static_cast<uint32_t>(payload.size()));
  return protocol.DevIoctrl(VkProtocol::P2_IOCTRL_SEND, m.release());
}

inline int32_t ConnectP2(VkProtocol::CVkProtocolP2& protocol, const std::string& address = "127.0.0.1") {
  VkProtocol::P2_CONNECT_PARAM param;
  param.address = address;
  return protocol.DevIoctrl(VkProtocol::P2_IOCTRL_CONNECT, &param);
}

inline bool IsConnected(VkProtocol::CVkProtocolP2& protocol) {
  int32_t connected = -1;
  protocol.DevIoctrl(VkProtocol::P2_IOCTRL_IS_CONNECTED, &connected);
  return connected == 1;
}

// How often `part` stands in `text`, overlaps counted.
inline size_t Occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The work mode for one test.
class ScopedWorkMode {
 public:
  explicit ScopedWorkMode(int mode) : old_(CVkWorkSpace::GetInstance()->GetWorkMode()) {
    CVkWorkSpace::GetInstance()->SetWorkMode(mode);
  }
  ~ScopedWorkMode() { CVkWorkSpace::GetInstance()->SetWorkMode(old_); }

 private:
  int old_;
};

}  // namespace vktest
