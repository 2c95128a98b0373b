/*
 * Fills in the Palvey side of the Ethernet box, with the extra versions kept in
 * BremtPalveyVersions and merged with the common ones when a version text is asked for.
 */
#include "vorlign/devices/VkEthernetPalvey.h"

#include "vorlign/core/VkException.h"

CVkEthernetPalvey::CVkEthernetPalvey(bool palveyDL) : BremtPalveyVersions(palveyDL) {
  SetDeviceType(DeviceType::EthernetPalvey);
}

CVkEthernetPalvey::~CVkEthernetPalvey() = default;

std::string CVkEthernetPalvey::GetBDXType() const { return BremtBDXType(GetModel(), GetSWVersion()); }

std::string CVkEthernetPalvey::GetAlias() const { return AliasOr("Palvey"); }

int32_t CVkEthernetPalvey::GetSubInfoEntityType() const { return kPalveyVariant; }

bool CVkEthernetPalvey::GetVersionInfo(std::string& text, int versionId) const {
  BremtVersions versions;
  versions.application = GetSWVersion();
  versions.boot = GetBootVersion();
  // Adds the Palvey versions to the two common ones, so it must run before the table picks the
  // text for versionId.
  FillVersions(versions);
  BremtVersionText(BremtVersionTable::PalveyEthernet, versions, versionId, text);
  return true;
}

void CVkEthernetPalvey::CopyFrom(CVkEthernetBremtDevice& other) {
  VK_TRY
    CopyIdentityFrom(other);
    SetDHCP(other.GetDHCP());
    SetDeviceIndex(other.GetDeviceIndex());
    SetMaxRate(other.GetMaxRate());
    SetXPntCtrls(other.GetXPntCtrls());
    // Only another Palvey box has the extra versions; for a different model the cast is null and
    // the ones held here stay.
    if (auto* palvey = dynamic_cast<CVkEthernetPalvey*>(&other)) CopyVersionsFrom(*palvey);
    SetDHCP(other.GetDHCP());
    SetDeviceIndex(other.GetDeviceIndex());
  VK_CATCH_VOID("CVkEthernetPalvey::CopyFrom()")
}
