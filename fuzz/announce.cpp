// Discovery datagrams into the announcement processor: a run of datagrams
// from senders the input picks, as P2 discovery hands them over. The device
// kinds start-up registers are registered (frame controllers, the audio
// system, Bremt boxes, chassis and panel networks), so every announcement
// reaches its reader. Devices are made and wired but nothing connects (their
// transports are never opened, and no registry view takes them).
#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdint>
#include <memory>

#include "FuzzSupport.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/registry/BremtAnnounceKind.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkChassisAnnounceKinds.h"
#include "vorlign/registry/VkFrameControllerKinds.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace {

// Discovery without its socket or threads: only the datagram path.
class Discovery : public VkDiscovery::CVkDiscoveryP2Ethernet {
 public:
  using CVkDiscoveryP2Ethernet::CVkDiscoveryP2Ethernet;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vkfuzz::Init();
  // As start-up registers them, before any processor is made.
  static const bool registered = [] {
    RegisterFrameControllerKinds();
    RegisterOrvikDeviceKinds();
    VkDiscovery::RegisterBremtAnnounceKind();
    VkDiscovery::RegisterChassisAndPanelKinds([](int32_t) { return true; });
    return true;
  }();
  (void)registered;
  static Discovery discovery;
  vkfuzz::Input in(data, size);
  auto processor = std::make_shared<VkDiscovery::CVkP2AnnounceProcessor>([](const std::string& host, int32_t port) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    tcp->SetHostAndPort(host, port);
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });
  discovery.SetAnnounceSink(processor);
  // Each datagram: the sender's last address byte, a 16-bit length, the bytes.
  // Senders share 10.0.0.x so pair members meet.
  while (in.Size() > 0) {
    const uint8_t host = in.Byte();
    const size_t length = in.Word();
    const std::string_view bytes = in.Take(length);
    sockaddr_in sender{};
    sender.sin_family = AF_INET;
    sender.sin_addr.s_addr = htonl((10u << 24) | host);
    discovery.ProcessDiscoveryMessage(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                      sender);
  }
  discovery.SetAnnounceSink(nullptr);
  processor->ClearPendingPairs();
  return 0;
}
