/*
 * Fills in what sets the Dorrin model apart from the common Ethernet box: device type, model name
 * and variant.
 */
#include "vorlign/devices/VkEthernetDorrin.h"

#include "vorlign/core/VkException.h"

CVkEthernetDorrin::CVkEthernetDorrin() { SetDeviceType(DeviceType::EthernetDorrin); }

CVkEthernetDorrin::~CVkEthernetDorrin() = default;

std::string CVkEthernetDorrin::GetBDXType() const { return BremtBDXType(kModel, GetSWVersion()); }

std::string CVkEthernetDorrin::GetAlias() const { return AliasOr(kModel); }

int32_t CVkEthernetDorrin::GetSubInfoEntityType() const { return BremtVariant(GetTypeCode()); }

// Maximum rate and crosspoint controls are copied on top of the shared identity values; DHCP and
// device index stay as they were.
void CVkEthernetDorrin::CopyFrom(CVkEthernetBremtDevice& other) {
  VK_TRY
    CopyIdentityFrom(other);
    SetMaxRate(other.GetMaxRate());
    SetXPntCtrls(other.GetXPntCtrls());
  VK_CATCH_VOID("CVkEthernetDorrin::CopyFrom()")
}
