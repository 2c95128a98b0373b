/*
 * Gives the USB Dorrin box its type code, names and version texts, handing its software and boot
 * versions to the shared Bremt helpers.
 */
#include "vorlign/devices/VkDorrin.h"

CVkDorrin::CVkDorrin() { SetDeviceType(DeviceType::Dorrin); }

CVkDorrin::~CVkDorrin() = default;

std::string CVkDorrin::GetBDXType() const { return BremtBDXType("Dorrin", GetSWVersion()); }

std::string CVkDorrin::GetAlias() const { return AliasOr("Dorrin"); }

int32_t CVkDorrin::GetSubInfoEntityType() const { return BremtVariant(GetTypeCode()); }

bool CVkDorrin::GetVersionInfo(std::string& text, int versionId) const {
  BremtVersions versions;
  versions.application = GetSWVersion();
  versions.boot = GetBootVersion();
  BremtVersionText(BremtVersionTable::Dorrin, versions, versionId, text);
  // False for every versionId, so the result says nothing about text.
  return false;
}
