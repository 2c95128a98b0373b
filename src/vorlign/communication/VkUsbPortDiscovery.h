#pragma once
// What the main frame's device-change handling needs of the USB discovery
// (kind 2): the USB discovery object implements it beside CVkDiscovery.
#include <cstdint>
#include <vector>

namespace VkCommunication {
class CVkCommunication;
}

namespace VkDiscovery {

class IVkUsbPortDiscovery {
 public:
  virtual ~IVkUsbPortDiscovery() = default;
  // The transport the discovery holds for the USB port index, or null.
  virtual VkCommunication::CVkCommunication* GetWenPSerialPortCommunication(uint16_t port) = 0;
  // The port indices being probed.
  virtual void GetAllDiscoveryingPort(std::vector<uint16_t>& ports) = 0;
  // Stops probing one port.
  virtual void StopOneDiscoveryComThread(uint16_t port) = 0;
  // Opens the port and starts its sender thread.
  virtual void DoStartDiscovery(uint16_t port) = 0;
};

}  // namespace VkDiscovery
