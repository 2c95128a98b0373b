/*
 * Passes questions about description, DHCP and versions on to whichever member is active at that
 * moment and keeps no copy, so answers follow a change-over at once.
 */
#include "vorlign/devices/VkHAPalvey.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkBremtBox.h"

CVkHAPalvey::CVkHAPalvey() { SetDeviceType(DeviceType::HAPalvey); }

CVkHAPalvey::~CVkHAPalvey() = default;

std::string CVkHAPalvey::GetBDXType() const {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->GetBDXType() : std::string();
  VK_CATCH_RETURN("CVkHAPalvey::GetBDXType()", std::string())
}

std::string CVkHAPalvey::GetDHCP() const {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->GetDHCP() : std::string();
  VK_CATCH_RETURN("CVkHAPalvey::GetDHCP()", std::string())
}

// A fixed value, so it is known without an active member, unlike the answers around it.
int32_t CVkHAPalvey::GetSubInfoEntityType() const { return kPalveyVariant; }

bool CVkHAPalvey::GetVersionInfo(std::string& text, int versionId) const {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->GetVersionInfo(text, versionId) : false;
  VK_CATCH_RETURN("CVkHAPalvey::GetVersionInfo()", false)
}
