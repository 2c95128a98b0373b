#pragma once
// A P2 protocol for the fuzz targets: sends go nowhere, received frames are
// handed to the device.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/Ansi.h"
#include "platform/ByteOrder.h"
#include "platform/Messages.h"
#include "vorlign/core/VkWorkSpace.h"

#include "vkshared/P2Announce.h"
#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"

namespace vkfuzz {

class SilentProtocol : public VkProtocol::CVkProtocol {
 public:
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    switch (code) {
      case VkProtocol::P2_IOCTRL_SEND:
        delete static_cast<P2Message*>(argument);
        return 0;
      case VkProtocol::P2_IOCTRL_IS_CONNECTED:
        *static_cast<int32_t*>(argument) = 1;
        return 0;
      case VkProtocol::P2_IOCTRL_CONNECT:
      case VkProtocol::P2_IOCTRL_DISCONNECT:
        return 0;
      default:
        return E_FAIL;
    }
  }
  int32_t ReceiveBuff(void*) override { return 0; }
  void Deliver(const std::vector<uint8_t>& frame) { DeliverMessage(frame.data()); }
};

// A device whose protocol goes nowhere: retries and time-outs are not run,
// so each input starts afresh.
template <class Device>
std::shared_ptr<SilentProtocol> WireSilent(Device& device) {
  device.SetDelayRunner([](std::chrono::milliseconds, std::function<void()>) {});
  auto protocol = std::make_shared<SilentProtocol>();
  device.WireProtocol(*protocol);
  device.SetProtocol(protocol);
  return protocol;
}

// The main frame, made once: what is posted to it is dropped when pumped.
inline platform::QueueTarget& DroppingMainFrame() {
  static platform::QueueTarget* mainFrame = [] {
    auto* target = new platform::QueueTarget([](platform::Message&) -> platform::LRESULT { return 0; });
    target->TakeOwnership();
    CVkWorkSpace::GetInstance()->SetMainFrame(target->GetSafeHwnd());
    return target;
  }();
  return *mainFrame;
}

// Delivers the rest of the input as messages {type u16, payload length u16, payload}.
// A target may take some messages itself (its own steps between messages):
// step gets each first and returns true for those it took.
inline void DeliverMessages(Input& in, SilentProtocol& protocol,
                            const std::function<bool(uint16_t type, std::string_view payload)>& step = {}) {
  std::vector<uint8_t> frame;
  while (in.Size() >= 4) {
    const uint16_t type = in.Word();
    const std::string_view payload = in.Take(in.Word());
    if (step && step(type, payload)) continue;
    frame.assign(P2_HEADER_SIZE, 0);
    platform::PutBE32(frame.data(), type);
    platform::PutBE32(frame.data() + 4, static_cast<uint32_t>(payload.size()));
    frame.insert(frame.end(), payload.begin(), payload.end());
    protocol.Deliver(frame);
  }
}

// The entity record of an active primary controller of the class.
inline p2_announce_data ActiveControllerRecord(uint32_t entityClass) {
  p2_announce_data r{};
  platform::PutBE32(r.bytes + 0, entityClass);
  platform::PutBE32(r.bytes + 4, 1);
  platform::ansi::FillField(r.bytes + 8, 32, "SC-FUZZ", true);
  platform::PutBE32(r.bytes + 46, 0x0100 | 0x1000 | 0x8000);
  return r;
}

}  // namespace vkfuzz
