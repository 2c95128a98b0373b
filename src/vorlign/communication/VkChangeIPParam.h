#pragma once
// One change of a Wen device's IP address and its answer, and what the Wen
// discoveries that carry such a change offer the protocols.
#include <cstdint>
#include <string>

// Filled by the caller; the discovery that carries the change writes the
// answer's status (and may overwrite other fields with the answer).
struct CHANGE_IP_PARAM {
  std::string serial;  // identifies the device; the Wen boxes put their MAC text here
  std::string currentIP;
  std::string newIP;
  std::string newSubnet;
  std::string newGateway;
  std::string status;
  std::string dhcp;
  // Which discovery found the device: 4 the broadcast discovery, any other
  // value the multicast discovery.
  int32_t discoveryType = 0;
};

namespace VkDiscovery {

// Implemented by the Wen broadcast and multicast discoveries.
class IVkChangeDeviceIP {
 public:
  virtual ~IVkChangeDeviceIP() = default;
  // 0 done, 1 not supported, 2 error, 3 time-out, 4 bad data, -1 an answer
  // with any other status.
  virtual int32_t ChangeDeviceIP(CHANGE_IP_PARAM* param) = 0;
};

}  // namespace VkDiscovery
