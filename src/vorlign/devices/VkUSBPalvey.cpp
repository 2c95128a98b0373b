/*
 * Adds the Palvey identity to the USB Bremt box: device type, BDX type, alias and version texts,
 * most of it delegated to shared Bremt helpers.
 */
#include "vorlign/devices/VkUSBPalvey.h"

CVkUSBPalvey::CVkUSBPalvey(bool palveyDL) : BremtPalveyVersions(palveyDL) { SetDeviceType(DeviceType::USBPalvey); }

CVkUSBPalvey::~CVkUSBPalvey() = default;

std::string CVkUSBPalvey::GetSType() const {
  // The copy is made under the lock, so a concurrent SetSType() cannot change the text halfway
  // through.
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  return subType_;
}

void CVkUSBPalvey::SetSType(const std::string& subType) {
  std::lock_guard<std::recursive_mutex> guard(StateLock());
  subType_ = subType;
}

std::string CVkUSBPalvey::GetBDXType() const { return BremtBDXType(GetModel(), GetSWVersion()); }

std::string CVkUSBPalvey::GetAlias() const { return AliasOr("Palvey"); }

int32_t CVkUSBPalvey::GetSubInfoEntityType() const { return BremtVariant(GetTypeCode()); }

// The answer travels in text; the return value is false on every path and says nothing about it.
bool CVkUSBPalvey::GetVersionInfo(std::string& text, int versionId) const {
  BremtVersions versions;
  versions.application = GetSWVersion();
  versions.boot = GetBootVersion();
  FillVersions(versions);
  BremtVersionText(BremtVersionTable::PalveyUsb, versions, versionId, text);
  return false;
}
