#pragma once
// What the USB transports hand their owner's receive callback: one chunk of
// received bytes, followed by a NUL, valid during the call only.
#include <cstdint>

namespace VkCommunication {

class CVkCommunication;

struct SERIAL_RECEIVE_DATA {
  char* data = nullptr;
  int32_t length = 0;
  CVkCommunication* transport = nullptr;
};

}  // namespace VkCommunication
