#pragma once
// A P2 protocol for the dispatch targets: sends go nowhere, the connection
// is always up, and received frames are handed to the device.
#include <cstdint>
#include <vector>

#include "vkshared/P2Records.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/communication/VkProtocolP2.h"

namespace vkfuzz {

class SilentP2Protocol : public VkProtocol::CVkProtocol {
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

}  // namespace vkfuzz
