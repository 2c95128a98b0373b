/*
 * Answers for a pair of boxes from two sources: the description is asked of the member active at
 * that moment, while the version text is built from the software and boot versions the pair itself
 * reports, so it needs no lookup of a member.
 */
#include "vorlign/devices/VkHADorrin.h"

#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkBremtBox.h"

CVkHADorrin::CVkHADorrin() { SetDeviceType(DeviceType::HADorrin); }

CVkHADorrin::~CVkHADorrin() = default;

std::string CVkHADorrin::GetBDXType() const {
  VK_TRY
    auto active = FindActiveMember();
    return active ? active->GetBDXType() : std::string();
  VK_CATCH_RETURN("CVkHADorrin::GetBDXType()", std::string())
}

int32_t CVkHADorrin::GetSubInfoEntityType() const { return BremtVariant(GetTypeCode()); }

bool CVkHADorrin::GetVersionInfo(std::string& text, int versionId) const {
  BremtVersions versions;
  versions.application = GetSWVersion();
  versions.boot = GetBootVersion();
  BremtVersionText(BremtVersionTable::Dorrin, versions, versionId, text);
  return false;
}
