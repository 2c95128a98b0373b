/*
 * Sends text inquiries as UDP datagrams through the P2 base class and passes what comes back to
 * m_change together with the parser. A change of address uses the same channel: Run gets a
 * callback that broadcasts the request, and the answer arrives through ProcessDiscoveryMessage.
 * m_change is therefore the meeting point of the caller that changes an address and the thread
 * that processes replies.
 */
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"

#include <arpa/inet.h>

#include "platform/Net.h"
#include "vorlign/core/VkException.h"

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
    m_change.HandReply(m_parser, ReplyText(data, length), DISCOVERY_WENP_BROADCAST);
    return 0;
  VK_CATCH_RETURN("CVkDiscoveryWenPBroadcast::ProcessDiscoveryMessage()", 0)
}

std::string_view CVkDiscoveryWenPBroadcast::ReplyText(const uint8_t* data, int length) {
  // The view does not copy, so it is valid only as long as the receive buffer. The length must not
  // be negative, since the cast would turn it into a huge size; the callers check this first.
  return std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
}

std::string CVkDiscoveryWenPBroadcast::DirectedBroadcast(const std::string& currentIP, const std::string& newSubnet) {
  const uint32_t address =
      ~platform::net::NetworkOrderAddress(newSubnet) | platform::net::NetworkOrderAddress(currentIP);
  return platform::net::AddressText(address);
}

int32_t CVkDiscoveryWenPBroadcast::ChangeDeviceIP(CHANGE_IP_PARAM* param) {
  VK_TRY
    return m_change.Run(param, m_nChangeWaitMs.load(), [&](const std::vector<uint8_t>& request) {
      // Send errors are not reported; without a socket nothing goes out.
      SendDatagram(DirectedBroadcast(param->currentIP, param->newSubnet), GetDestinationPort(), request.data(),
                   request.size());
    });
  VK_CATCH_RETURN("CVkDiscoveryWenPBroadcast::ChangeDeviceIP()", WEN_CHANGE_IP_OTHER)
}

}  // namespace VkDiscovery
