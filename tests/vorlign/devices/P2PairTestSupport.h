#pragma once
// Helpers of the P2 controller, pair and announcement tests: a protocol that
// records, a controller that learns its identity from its device and records
// its steps, and a main frame that collects what devices post.
#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ScriptedP2Peer.h"
#include "WindowRecorder.h"
#include "platform/Ansi.h"
#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkP2HADevice.h"

namespace vktest {

// The device answers a ping with this frame, its payload the identity it reports.
inline constexpr uint32_t kIdentityReply = 900;

// A protocol without a network: connected on request, records what is sent.
class RecordingP2Protocol : public VkProtocol::CVkProtocol {
 public:
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    std::lock_guard<std::mutex> g(m);
    switch (code) {
      case VkProtocol::P2_IOCTRL_SEND: {
        std::unique_ptr<P2Message> message(static_cast<P2Message*>(argument));
        sent.push_back(
            {message->Type(), std::vector<uint8_t>(message->Payload(), message->Payload() + message->Length())});
        return 0;
      }
      case VkProtocol::P2_IOCTRL_CONNECT:
        ++connects;
        connected = connectResult >= 0;
        return connectResult;
      case VkProtocol::P2_IOCTRL_DISCONNECT:
        ++disconnects;
        connected = false;
        return 0;
      case VkProtocol::P2_IOCTRL_IS_CONNECTED:
        *static_cast<int32_t*>(argument) = connected ? 1 : 0;
        return 0;
      default:
        return E_FAIL;
    }
  }
  int32_t ReceiveBuff(void*) override { return 0; }
  // Hands a frame to the device as the protocol's worker would.
  void Deliver(const PeerBytes& frame) { DeliverMessage(frame.data()); }

  std::vector<uint32_t> SentTypes() {
    std::lock_guard<std::mutex> g(m);
    std::vector<uint32_t> t;
    for (const auto& s : sent) t.push_back(s.first);
    return t;
  }

  std::mutex m;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> sent;
  bool connected = false;
  int32_t connectResult = 0;
  int connects = 0;
  int disconnects = 0;
};

// Steps of the controllers of one test, in order ("connect 10.0.0.21", "init 10.0.0.21").
class StepLog {
 public:
  void Add(const std::string& s) {
    std::lock_guard<std::mutex> g(m_);
    steps_.push_back(s);
  }
  std::vector<std::string> Steps() const {
    std::lock_guard<std::mutex> g(m_);
    return steps_;
  }

 private:
  mutable std::mutex m_;
  std::vector<std::string> steps_;
};

// A controller as a family would make it: it initialises by pinging its
// device and takes the identity the device reports in its answer.
class ScriptedController : public CVkP2Controller {
 public:
  explicit ScriptedController(std::shared_ptr<StepLog> log = nullptr) : log_(std::move(log)) {}

  int Connect() override {
    Note("connect " + GetIPAddress());
    return CVkP2Controller::Connect();
  }
  bool InitializeController() override {
    Note("init " + GetIPAddress());
    if (onInitialize) return onInitialize(*this);
    return CheckActiveBySync() == 1;
  }
  std::string GetModelName() const override {
    std::lock_guard<std::mutex> g(identityLock_);
    return identity_;
  }
  void HandleRecvMsg(const P2MessageHeader* message) override {
    if (message->Type() == kIdentityReply) {
      const auto* payload = reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE;
      std::lock_guard<std::mutex> g(identityLock_);
      identity_ = platform::ansi::ReadField(payload, std::min<size_t>(message->Length(), 32));
    }
    if (onReceive) onReceive(*this, message->Type());
    CVkP2Controller::HandleRecvMsg(message);
  }
  void SetReportedIdentity(const std::string& identity) {
    std::lock_guard<std::mutex> g(identityLock_);
    identity_ = identity;
  }
  // Lends out the waits of the base.
  bool WaitTestSignal(int64_t timeoutMs) { return WaitForSignal(testSignal_, timeoutMs); }
  void SetTestSignal() { Signal(testSignal_); }

  std::function<bool(ScriptedController&)> onInitialize;
  std::function<void(ScriptedController&, uint32_t type)> onReceive;

 private:
  void Note(const std::string& s) {
    if (log_) log_->Add(s);
  }
  std::shared_ptr<StepLog> log_;
  mutable std::mutex identityLock_;
  std::string identity_;
  bool testSignal_ = false;
};

// A device script that answers every ping with the identity.
inline ScriptedP2Peer::Script AnswerPingWith(const std::string& identity) {
  return [identity](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (f.type != P2Msg::RequestPing) return {};
    PeerBytes payload(32, 0);
    std::memcpy(payload.data(), identity.data(), std::min<size_t>(identity.size(), 31));
    return {PeerFrame(kIdentityReply, payload)};
  };
}

// An announce record: entity class and subtype, serial, status word, matrix
// size. Offset 46 holds the word's bytes most significant first.
inline p2_announce_data AnnounceRecord(uint32_t entityClass, uint32_t subtype, const std::string& serial,
                                       uint32_t status, uint16_t inputs = 0, uint16_t outputs = 0) {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, entityClass);
  platform::PutBE32(r.bytes + 4, subtype);
  platform::ansi::FillField(r.bytes + 8, 32, serial, true);
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(r.bytes + 40, mac, 6);
  const uint8_t word[4] = {static_cast<uint8_t>(status >> 24), static_cast<uint8_t>(status >> 16),
                           static_cast<uint8_t>(status >> 8), static_cast<uint8_t>(status)};
  std::memcpy(r.bytes + 46, word, 4);
  platform::PutBE16(r.bytes + 66, inputs);
  platform::PutBE16(r.bytes + 68, outputs);
  return r;
}

inline uint32_t NetworkAddress(const std::string& ip) { return ::inet_addr(ip.c_str()); }

// Points the controller's TCP transport at a port of 127.0.0.1.
inline void RedirectTransport(CVkDevice& device, uint16_t port) {
  auto protocol = device.GetProtocol();
  auto* tcp = dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication());
  tcp->SetHostAndPort("127.0.0.1", port);
}

}  // namespace vktest
