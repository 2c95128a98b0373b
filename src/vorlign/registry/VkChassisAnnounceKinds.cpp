/*
 * Supplies the creating functions for two device kinds and registers each one that the caller's
 * predicate accepts.
 */
#include "vorlign/registry/VkChassisAnnounceKinds.h"

#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkSSSC.h"

namespace VkDiscovery {

namespace {

// As a mask this is 0x400000, so the other flags do not affect the test.
constexpr uint32_t kReducedViewBit = 1u << 22;

}  // namespace

P2DeviceKind SSSCKind() {
  P2DeviceKind kind;
  kind.create = []() -> CVkDevicePtr { return std::make_shared<CVkSSSC>(); };
  return kind;
}

P2DeviceKind DrelmKind() {
  P2DeviceKind kind;
  kind.create = []() -> CVkDevicePtr { return std::make_shared<CVkDrelm>(); };
  kind.apply = [](const CVkDevicePtr& device, const p2_announce_data& record) {
    auto drelm = std::dynamic_pointer_cast<CVkDrelm>(device);
    if (!drelm) return;
    drelm->SetEntityRecord(record);
    // Written in both cases, so a record without the bit clears an earlier reduced view.
    drelm->SetReducedView((record.Flags() & kReducedViewBit) != 0);
  };
  return kind;
}

void RegisterChassisAndPanelKinds(const std::function<bool(int32_t deviceType)>& hasUiObject) {
  // Calling an empty std::function throws, so without a predicate nothing is registered.
  if (!hasUiObject) return;
  if (hasUiObject(DeviceType::SSSC)) CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::SSSC, SSSCKind());
  if (hasUiObject(DeviceType::Drelm)) CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::Drelm, DrelmKind());
}

}  // namespace VkDiscovery
