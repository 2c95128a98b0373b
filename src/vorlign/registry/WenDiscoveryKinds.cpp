/*
 * Gives the discovery manager one factory for each of three Wen discovery kinds. Registering
 * constructs no discovery; an object comes into being when its factory is called, and the
 * unique_ptr hands it over to the caller.
 */
#include "vorlign/registry/WenDiscoveryKinds.h"

#include <memory>

#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"
#include "vorlign/registry/VkDiscoveryWenPSerialPort.h"

namespace VkDiscovery {

void RegisterWenDiscoveryKinds() {
  CVkDiscoveryManager::RegisterDiscoveryFactory(DISCOVERY_WENP_ETHERNET, [] {
    // Converted to the base pointer by hand, because the lambda's return type is deduced from this
    // expression.
    return std::unique_ptr<CVkDiscovery>(std::make_unique<CVkDiscoveryWenPEthernet>());
  });
  CVkDiscoveryManager::RegisterDiscoveryFactory(DISCOVERY_WENP_BROADCAST, [] {
    return std::unique_ptr<CVkDiscovery>(std::make_unique<CVkDiscoveryWenPBroadcast>());
  });
  // USB bridges.
  CVkDiscoveryManager::RegisterDiscoveryFactory(DISCOVERY_WENP_SERIALPORT, [] {
    return std::unique_ptr<CVkDiscovery>(std::make_unique<CVkDiscoveryWenPSerialPort>());
  });
}

}  // namespace VkDiscovery
