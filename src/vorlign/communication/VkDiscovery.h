#pragma once
// Base of the discovery kinds: each finds devices of one kind and hands them
// to the device registry.
#include <cstdint>
#include <memory>

#include "platform/Result.h"

class CVkDevice;

namespace VkDiscovery {

// Discovery types, as the manager, the log and the devices know them.
inline constexpr int DISCOVERY_WENP_SIMULATE = 0;
inline constexpr int DISCOVERY_WENP_ETHERNET = 1;
inline constexpr int DISCOVERY_WENP_SERIALPORT = 2;
inline constexpr int DISCOVERY_P2_ETHERNET = 3;
inline constexpr int DISCOVERY_WENP_BROADCAST = 4;

class CVkDiscovery {
 public:
  CVkDiscovery() = default;
  virtual ~CVkDiscovery();
  CVkDiscovery(const CVkDiscovery&) = delete;
  CVkDiscovery& operator=(const CVkDiscovery&) = delete;

  // Starts (or restarts) the discovery and sends a first inquiry.
  virtual HRESULT StartDiscovery() = 0;
  // Stops the threads and closes the sockets or ports; a later start works again.
  virtual HRESULT StopDiscoveryThread() = 0;
  // Restarts discovery for one device; only the USB discovery acts.
  virtual HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>& device) = 0;
};

}  // namespace VkDiscovery
