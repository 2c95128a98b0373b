#pragma once
// Wen multicast discovery (type 1): sends "[Send Discovery]" to the group
// 239.192.253.1 port 2531 once from every address of the PC and receives the
// devices' INI replies on port 2530 with a thread of its own. It also
// changes the address of the devices the broadcast discovery did not find.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Result.h"
#include "vorlign/communication/VkChangeIPParam.h"
#include "vorlign/communication/VkDiscovery.h"
#include "vorlign/registry/VkWenPChangeIP.h"
#include "vorlign/registry/VkWenPCmdParser.h"

namespace NetworkCfg {
class CVkSubnetManager;
}

namespace VkDiscovery {

inline constexpr const char* WEN_MULTICAST_GROUP = "239.192.253.1";
inline constexpr uint16_t WEN_MULTICAST_SEND_PORT = 2531;
inline constexpr uint16_t WEN_MULTICAST_RECEIVE_PORT = 2530;

class CVkDiscoveryWenPEthernet : public CVkDiscovery, public IVkChangeDeviceIP {
 public:
  static constexpr char kInquiry[] = "[Send Discovery]";  // sent with its NUL: 17 bytes
  static constexpr size_t kMaxMessage = 16384;
  static constexpr int64_t kReceiveTimeoutMs = 1000;
  static constexpr int64_t kChangeWaitMs = 10000;
  // The addresses the inquiry goes out from (the subnet manager's host
  // addresses unless replaced).
  using HostAddressSource = std::function<std::vector<std::string>()>;

  explicit CVkDiscoveryWenPEthernet(NetworkCfg::CVkSubnetManager* subnets = nullptr);
  ~CVkDiscoveryWenPEthernet() override;

  // Starts the receive thread when none exists, then sends the inquiry:
  // the result of SendMulticastPackage.
  HRESULT StartDiscovery() override;
  // Ends and joins the thread (within one receive time-out), closes the
  // socket. 0.
  HRESULT StopDiscoveryThread() override;
  HRESULT ResetDiscovery(const std::shared_ptr<CVkDevice>& device) override;

  HRESULT StartDiscoveryThread();
  HRESULT SendDiscovery();
  // The text with its NUL to the group, once from every host address with a
  // time-to-live of 1. 0, or E_FAIL at the first failure.
  HRESULT SendMulticastPackage(const std::string& text);
  // 0 done, 1 not supported, 2 error, 3 time-out, 4 bad data, -1 other.
  int32_t ChangeDeviceIP(CHANGE_IP_PARAM* param) override;

  // Makes the receive thread re-create its socket before its next receive.
  void SetResetFlag() { reset_ = true; }
  bool IsResetPending() const { return reset_.load(); }

  // Injection for tests and tools.
  void SetHostAddressSource(HostAddressSource source);
  void SetGroup(const std::string& group);
  void SetSendPort(uint16_t port) { sendPort_ = port; }
  // 0 binds an ephemeral port; GetReceivePort tells which.
  void SetReceivePort(uint16_t port) { receivePort_ = port; }
  uint16_t GetReceivePort() const { return boundPort_.load(); }
  void SetReceiveTimeout(int64_t milliseconds) { receiveTimeoutMs_ = milliseconds; }
  void SetChangeWait(int64_t milliseconds) { changeWaitMs_ = milliseconds; }
  bool IsThreadRunning() const { return running_.load(); }
  bool IsSocketOpen() const;

 private:
  NetworkCfg::CVkSubnetManager& Subnets() const;
  std::string Group() const;
  // Opens the receive socket on the local address; -1 on failure.
  int CreateReceiveSocket(const std::string& localAddress);
  void CloseReceiveSocket();
  void DiscoveryThread();
  void ProcessMessage(const char* data, size_t length);

  NetworkCfg::CVkSubnetManager* subnets_;
  std::atomic<int> socket_{-1};
  CVkWenPCmdParser parser_;  // used on the receive thread only
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> stop_{false};
  std::atomic<bool> reset_{false};
  CVkWenPChangeIP change_;
  std::mutex startStopLock_;
  mutable std::mutex configLock_;
  HostAddressSource hostAddresses_;
  std::string group_ = WEN_MULTICAST_GROUP;
  std::atomic<uint16_t> sendPort_{WEN_MULTICAST_SEND_PORT};
  std::atomic<uint16_t> receivePort_{WEN_MULTICAST_RECEIVE_PORT};
  std::atomic<uint16_t> boundPort_{0};
  std::atomic<int64_t> receiveTimeoutMs_{kReceiveTimeoutMs};
  std::atomic<int64_t> changeWaitMs_{kChangeWaitMs};
};

}  // namespace VkDiscovery
