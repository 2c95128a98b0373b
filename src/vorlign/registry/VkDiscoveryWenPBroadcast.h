#pragma once
// Wen broadcast discovery (type 4): sends a text inquiry to UDP port 18005
// on every selected subnet and turns the INI replies into frames, panels and
// Bremt boxes for the registry. The same channel carries the change of a
// device's IP address, sent as a directed broadcast. Socket, threads and
// queue are the P2 discovery's.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "vorlign/communication/VkChangeIPParam.h"
#include "vorlign/communication/VkDiscoveryP2Ethernet.h"
#include "vorlign/registry/VkWenPChangeIP.h"
#include "vorlign/registry/VkWenPCmdParser.h"

namespace VkDiscovery {

inline constexpr uint16_t WEN_BROADCAST_PORT = 18005;

class CVkDiscoveryWenPBroadcast : public CVkDiscoveryP2Ethernet, public IVkChangeDeviceIP {
 public:
  static constexpr char kFullInquiry[] = "[Send Discovery]";  // sent with its NUL: 17 bytes
  static constexpr char kShortInquiry[] = "[Rediscovery]";    // 14 bytes
  static constexpr int64_t kChangeWaitMs = 2000;

  explicit CVkDiscoveryWenPBroadcast(NetworkCfg::CVkSubnetManager* subnets = nullptr);
  ~CVkDiscoveryWenPBroadcast() override;

  // "[Send Discovery]" when the flag is non-zero, else "[Rediscovery]", to
  // the destination port of the address; errors are not reported.
  void SendDiscoveryPacket(const std::string& address, int flag) override;
  // Devices go to the registry with discovery type 4; an answer of a change
  // of address ends the waiting change or reaches the registry. 0.
  int ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in& sender) override;
  // 0 done, 1 not supported, 2 error, 3 time-out, 4 bad data, -1 other.
  int32_t ChangeDeviceIP(CHANGE_IP_PARAM* param) override;

  // How long a change waits for its answer (2000 ms unless changed).
  void SetChangeWait(int64_t milliseconds) { m_nChangeWaitMs = milliseconds; }
  // (NOT mask) OR address, both read as inet_addr reads them.
  static std::string DirectedBroadcast(const std::string& currentIP, const std::string& newSubnet);

 protected:
  // The received bytes as text.
  static std::string_view ReplyText(const uint8_t* data, int length);

  CVkWenPCmdParser m_parser;  // used on the processing thread only

 private:
  CVkWenPChangeIP m_change;
  std::atomic<int64_t> m_nChangeWaitMs{kChangeWaitMs};
};

}  // namespace VkDiscovery
