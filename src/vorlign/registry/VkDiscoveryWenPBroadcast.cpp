#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"

#include <arpa/inet.h>

#include "platform/Net.h"
#include "vorlign/communication/VkProtocol.h"
#include "vorlign/core/VkException.h"
#include "vorlign/registry/VkDBHarnwell.h"

namespace VkDiscovery {

CVkDiscoveryWenPBroadcast::CVkDiscoveryWenPBroadcast(NetworkCfg::CVkSubnetManager* subnets)
    : CVkDiscoveryP2Ethernet(subnets) {
  SetDestinationPort(WEN_BROADCAST_PORT);
}

CVkDiscoveryWenPBroadcast::~CVkDiscoveryWenPBroadcast() {
  // The threads call into this class: they end before its members go.
  VK_TRY
    StopDiscoveryThread();
  VK_CATCH_VOID("CVkDiscoveryWenPBroadcast::~CVkDiscoveryWenPBroadcast()")
}

void CVkDiscoveryWenPBroadcast::SendDiscoveryPacket(const std::string& address, int flag) {
  VK_TRY
    if (flag != 0) {
      SendDatagram(address, GetDestinationPort(), kFullInquiry, sizeof(kFullInquiry));
    } else {
      SendDatagram(address, GetDestinationPort(), kShortInquiry, sizeof(kShortInquiry));
    }
  VK_CATCH_VOID("CVkDiscoveryWenPBroadcast::SendDiscoveryPacket()")
}

int CVkDiscoveryWenPBroadcast::ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in&) {
  VK_TRY
    if (data == nullptr || length <= 0) return 0;
    CVkDevicePtr device;
    std::shared_ptr<VkProtocol::CVkProtocol> protocol;
    const std::string_view text(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    const int32_t kind = m_parser.DiscoveryParseMessage(text, device, protocol);
    if (kind == WEN_REPLY_CHANGE_IP) {
      m_change.OnAnswer(m_parser.GetChangeIPRecord());
    } else if (device) {
      device->SetDeviceIndex(DISCOVERY_WENP_BROADCAST);
      CVkDBHarnwell::GetInstance()->AddDevice(device, std::move(protocol));
    }
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPBroadcast::ProcessDiscoveryMessage()", 0)
}

std::string CVkDiscoveryWenPBroadcast::DirectedBroadcast(const std::string& currentIP, const std::string& newSubnet) {
  const uint32_t address = ~::inet_addr(newSubnet.c_str()) | ::inet_addr(currentIP.c_str());
  return platform::net::AddressText(address);
}

int32_t CVkDiscoveryWenPBroadcast::ChangeDeviceIP(CHANGE_IP_PARAM* param) {
  VK_TRY
    if (param == nullptr) return WEN_CHANGE_IP_BAD_DATA;
    const std::vector<uint8_t> request = CVkWenPChangeIP::BuildRequest(*param);
    if (request.empty()) return WEN_CHANGE_IP_BAD_DATA;
    std::unique_lock<std::mutex> change = m_change.Begin(param->serial);
    struct Ending {
      CVkWenPChangeIP& change;
      ~Ending() { change.End(); }
    } ending{m_change};
    // Send errors are not reported; without a socket nothing goes out.
    SendDatagram(DirectedBroadcast(param->currentIP, param->newSubnet), GetDestinationPort(), request.data(),
                 request.size());
    CHANGE_IP_PARAM answer;
    if (!m_change.WaitAnswer(m_nChangeWaitMs.load(), answer)) {
      CVkWenPChangeIP::LogTimeout(*param);
      return WEN_CHANGE_IP_TIMEOUT;
    }
    return CVkWenPChangeIP::TakeAnswer(answer, *param);
  VK_CATCH_RETURN("CVkDiscoveryWenPBroadcast::ChangeDeviceIP()", WEN_CHANGE_IP_OTHER)
}

}  // namespace VkDiscovery
