#include "vorlign/devices/VkHASystemControllerVT.h"

#include "platform/ByteOrder.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"

namespace {

struct OfflineNames {
  int version;
  const char* oldInterface;
  const char* newInterface;
  const char* alias;
};

constexpr OfflineNames kOfflineNames[] = {
    {1, "SystemcontrollerVT_1.0.0", "SystemcontrollerVT_1.0.0.1", "SC V1 Offline Configuration"},
    {2, "SystemcontrollerVT_1.0.1", "SystemcontrollerVT_1.0.1.1", "SC V2 Offline Configuration"},
    {3, "SystemcontrollerVT_1.1.0", "SystemcontrollerVT_1.1.0.1", "SC V3 Offline Configuration"},
    {4, "SCinSSSCVT_1.0.0", "SCinSSSCVT_1.0.0", "Tarvo Offline Configuration"},
    {5, "SCMelkoVT_1.0.0", "SCMelkoVT_1.0.0", "Melko Offline Configuration"},
};

// Null for a version outside the table; both callers turn that into an empty text.
const OfflineNames* FindNames(int version) {
  for (const auto& names : kOfflineNames)
    if (names.version == version) return &names;
  return nullptr;
}

}  // namespace

CVkHASystemControllerVT::CVkHASystemControllerVT() {
  SetDeviceType(DeviceType::HASystemControllerVT);
  // Version 1 names the new pair until SetOfflineAlias is called for the version it is given
  // later.
  CVkDevice::SetAlias(AliasOfVersion(1));
}

CVkHASystemControllerVT::~CVkHASystemControllerVT() = default;

std::string CVkHASystemControllerVT::BDXTypeOfVersion(int version, bool oldInterface) {
  const OfflineNames* names = FindNames(version);
  if (names == nullptr) return std::string();
  return oldInterface ? names->oldInterface : names->newInterface;
}

std::string CVkHASystemControllerVT::AliasOfVersion(int version) {
  const OfflineNames* names = FindNames(version);
  return names != nullptr ? names->alias : std::string();
}

std::string CVkHASystemControllerVT::GetBDXType() const {
  return BDXTypeOfVersion(GetConfigureVersion(), CVkWorkSpace::GetInstance()->GetInterfaceUseOldStyle() != 0);
}

std::shared_ptr<VkBDXData::CVkBDXPane> CVkHASystemControllerVT::GetBDXPane() { return CVkDevice::GetBDXPane(); }

void CVkHASystemControllerVT::SetOfflineAlias() {
  const std::string alias = AliasOfVersion(GetConfigureVersion());
  if (!alias.empty()) SetAlias(alias);
}

void CVkHASystemControllerVT::AddOfflineMember() {
  VK_TRY
    auto member = std::make_shared<CVkSystemController>();
    P2EntityRecord record{};
    // The class goes into the first four bytes in big-endian order, as records from the network
    // carry it; the rest stays zero.
    platform::PutBE32(record.data(), static_cast<uint32_t>(GetEntityClass()));
    member->SetEntityRecord(record.data(), record.size());
    // Online state and active role are separate marks, and both are set before the pair takes the
    // member in, so it never shows up half prepared.
    member->SetActive(true);
    member->SetActiveStandbyBits(P2_STATUS_ACTIVE);
    AddChildDevice(member);
  VK_CATCH_VOID("CVkHASystemControllerVT::AddOfflineMember()")
}
