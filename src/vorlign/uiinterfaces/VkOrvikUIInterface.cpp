/*
 * Labels a device with its parent's display name, or with empty text when there is no device.
 */
#include "vorlign/uiinterfaces/VkOrvikUIInterface.h"

#include "vorlign/core/VkException.h"

std::string CVkOrvikUIInterface::GetDeviceTypeInfo(const CVkDevicePtr& device) {
  VK_TRY
    return device ? COrvikUiTools::ShowNameOf(device->GetParent()) : std::string();
  VK_CATCH_RETURN((std::string(table_.className) + "::GetDeviceTypeInfo()").c_str(), std::string())
}
