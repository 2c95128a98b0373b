/*
 * Registers a device kind for each of the audio system's announced types. A shared template
 * supplies the creating function, and the types that need more add a hook before they are
 * registered: a test for a known pair, or a step that applies the announce record.
 */
#include "vorlign/registry/OrvikDeviceKinds.h"

#include "vorlign/devices/VkOrvikHAZarn.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/devices/VkOrvikSAHAZarn.h"
#include "vorlign/devices/VkOrvikSAMatrix.h"
#include "vorlign/devices/VkOrvikSAZarn.h"
#include "vorlign/devices/VkOrvikSaltor1500.h"
#include "vorlign/devices/VkOrvikZarn.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace {

// Sets the creating function alone; a caller adds its hooks to the returned copy.
template <class T>
VkDiscovery::P2DeviceKind Kind() {
  VkDiscovery::P2DeviceKind kind;
  kind.create = []() -> CVkDevicePtr { return std::make_shared<T>(); };
  return kind;
}

// A standby is handed on at once when its system is in place already.
bool ZarnInPlace(const CVkDevicePtr& controller) {
  // Null or a controller of another class fails the cast and counts as not in place.
  auto zarn = std::dynamic_pointer_cast<CVkOrvikZarn>(controller);
  return zarn && zarn->FindDiscoverdZarn() == 1;
}

}  // namespace

void RegisterOrvikDeviceKinds() {
  // The registry is asked each time the source is called, so its list is not read during
  // registration.
  CVkOrvikMatrix::SetDeviceListSource([] { return CVkDBHarnwell::GetInstance()->GetDeviceList(); });
  using VkDiscovery::CVkP2AnnounceProcessor;
  auto zarn = Kind<CVkOrvikZarn>();
  zarn.isPairKnown = ZarnInPlace;
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::OrvikZarn, zarn);
  auto saltor = Kind<CVkOrvikSaltor1500>();
  saltor.isPairKnown = ZarnInPlace;
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::OrvikSaltor1500, saltor);
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::OrvikHAZarn, Kind<CVkOrvikHAZarn>());

  // Standalone routers: the pair's base IP tells whether the box is in place.
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::OrvikSAZarn, Kind<CVkOrvikSAZarn>());
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::OrvikSAHAZarn, Kind<CVkOrvikSAHAZarn>());
  auto matrix = Kind<CVkOrvikSAMatrix>();
  matrix.apply = [](const CVkDevicePtr& device, const p2_announce_data& record) {
    // A record recognised as a 64 matrix sets type 0, any other type 1.
    if (auto box = std::dynamic_pointer_cast<CVkOrvikSAMatrix>(device))
      box->SetMatrixType(CVkP2AnnounceProcessor::IsStandaloneMatrix64(record) ? 0 : 1);
  };
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::OrvikSAMatrix, matrix);
}
