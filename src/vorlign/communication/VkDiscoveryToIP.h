#pragma once
// A discovery that can ask one address directly; the Wen broadcast discovery
// implements it beside CVkDiscovery.
#include <string>

namespace VkDiscovery {

class IVkDiscoveryToIP {
 public:
  virtual ~IVkDiscoveryToIP() = default;
  virtual void SendDiscoveryToIP(const std::string& address, int flag) = 0;
};

}  // namespace VkDiscovery
