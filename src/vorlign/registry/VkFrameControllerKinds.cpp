/*
 * Replaces or adds three entries in the table of device kinds that each announce processor copies
 * when it is constructed, so a call after that does not reach an existing processor.
 */
#include "vorlign/registry/VkFrameControllerKinds.h"

#include "vorlign/devices/VkFrameController.h"
#include "vorlign/devices/VkHAFramecontroller.h"
#include "vorlign/devices/VkMatrixFrame.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace {

// Leaves apply empty, so the record changes nothing on the new device.
template <class T>
VkDiscovery::P2DeviceKind KindOf() {
  VkDiscovery::P2DeviceKind kind;
  kind.create = []() -> CVkDevicePtr { return std::make_shared<T>(); };
  return kind;
}

}  // namespace

void RegisterFrameControllerKinds() {
  using VkDiscovery::CVkP2AnnounceProcessor;
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::FrameController, KindOf<CVkFrameController>());
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::HAFrameController, KindOf<CVkHAFrameController>());
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::MatrixFrame, KindOf<CVkMatrixFrame>());
}
