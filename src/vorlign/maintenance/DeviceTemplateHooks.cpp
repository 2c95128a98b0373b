/*
 * Hooks the template manager and a factory for simulated discovery into the program by two
 * registrations, of which removal undoes just the first.
 */
#include "vorlign/maintenance/DeviceTemplateHooks.h"

#include <memory>

#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"

namespace VkTemplate {

void InstallDeviceTemplates() {
  RegisterDeviceTemplateAddresses(CVkDeviceTemplateManager::GetInstance());
  VkDiscovery::CVkDiscoveryManager::RegisterDiscoveryFactory(VkDiscovery::DISCOVERY_WENP_SIMULATE, [] {
    return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::make_unique<VkDiscovery::CVkDiscoveryWenPSimulate>());
  });
}

void RemoveDeviceTemplates() {
  // The comparison leaves the hook alone when another address source has been registered since.
  if (GetDeviceTemplateAddresses() == CVkDeviceTemplateManager::GetInstance()) RegisterDeviceTemplateAddresses(nullptr);
}

}  // namespace VkTemplate
