/*
 * Lets the announce processor build a device from a Bremt announcement. One function creates an
 * empty box; the other copies the announced identity into it and gives it a protocol with its own
 * transport.
 */
#include "vorlign/registry/BremtAnnounceKind.h"

#include <memory>
#include <utility>

#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/core/VkException.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace VkDiscovery {

void RegisterBremtAnnounceKind(CVkP2AnnounceProcessor::TransportFactory transports) {
  P2DeviceKind kind;
  kind.create = []() -> CVkDevicePtr { return std::make_shared<CVkEthernetDorrin>(); };
  // The factory is moved into the closure, which is stored with the kind, so it stays usable after
  // this function returns.
  kind.apply = [transports = std::move(transports)](const CVkDevicePtr& device, const p2_announce_data& record) {
    VK_TRY
      auto box = std::dynamic_pointer_cast<CVkEthernetDorrin>(device);
      // A device of another class is left as it is.
      if (!box) return;
      const P2BremtAnnounce info = CVkP2AnnounceProcessor::ReadBremtAnnounce(record);
      box->SetTypeCode(info.typeCode);
      box->SetSerialNumber(info.serial);
      box->SetHWVersion(info.hardwareVersion);
      box->SetSWVersion(info.applicationVersion);
      box->SetBootVersion(info.bootVersion);
      box->SetSFPPorts(info.sfpPortCount);
      box->SetMaxRate(info.maximumRate);
      box->SetXPntCtrls(info.crosspointControls);
      // A Wen connection to the address and port the box announced; nothing
      // is connected yet.
      auto protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
      protocol->AttachCommunication(CVkP2AnnounceProcessor::MakeTransport(transports, info.ip, info.port));
      // WireProtocol gets a plain reference, while SetViewProtocol is handed the shared pointer;
      // the local one ends with this block.
      box->WireProtocol(*protocol);
      box->SetViewProtocol(protocol);
    VK_CATCH_VOID("CVkP2AnnounceProcessor::AddEntityToMap()")
  };
  CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::EthernetDorrin, std::move(kind));
}

}  // namespace VkDiscovery
