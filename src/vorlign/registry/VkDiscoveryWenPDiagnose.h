#pragma once
// Identifies the one Wen device at an address for the network-properties
// dialog: sends one full inquiry to the target and waits for its reply.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/Sync.h"
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"

namespace VkDiscovery {

// What the device at the target told about itself.
struct WEN_DIAGNOSE_RESULT {
  std::string ip;  // the target address, replaced by the device's address
  std::string subnet;
  std::string gateway;
  std::string dhcp;
  std::string serial;
  std::string mac;
  std::string kind;  // "Palvey", "Dorrin", or empty for other devices
  int32_t port = 0;
};

class CVkDiscoveryWenPDiagnose : public CVkDiscoveryWenPBroadcast {
 public:
  static constexpr int kWaitCount = 10;
  static constexpr int kProgressBase = 60;
  static constexpr int kProgressStep = 4;

  explicit CVkDiscoveryWenPDiagnose(NetworkCfg::CVkSubnetManager* subnets = nullptr);
  ~CVkDiscoveryWenPDiagnose() override;

  // One "[Send Discovery]" to the target: 1 (nothing sent without a target).
  int SendDiscoveryToAll() override;
  int ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in& sender) override;

  void SetTargetAddress(const std::string& address);
  WEN_DIAGNOSE_RESULT GetResult() const;

  // Waits for the reply at most ten times the step (1000 ms); after the
  // i-th time-out (from 0) sets the progress to 60 + 4 x i. True as soon as
  // the device answered, false after the tenth time-out.
  using ProgressSetter = std::function<void(int position)>;
  bool CheckActiveBySync(const ProgressSetter& setPosition);
  void SetWaitStep(int64_t milliseconds) { m_nWaitStep = milliseconds; }

 private:
  platform::Event m_hIdentifyEvent{true, false};
  mutable std::mutex m_lock;
  WEN_DIAGNOSE_RESULT m_result;
  std::atomic<int64_t> m_nWaitStep{1000};
};

}  // namespace VkDiscovery
