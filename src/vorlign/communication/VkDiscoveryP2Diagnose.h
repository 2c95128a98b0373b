#pragma once
// Identifies the one P2 device at an address for the network-properties
// dialog: sends one inquiry to the target and waits for its Announce.
#include <array>
#include <functional>
#include <mutex>
#include <string>

#include "vorlign/communication/VkDiscoveryP2Ethernet.h"

namespace VkDiscovery {

class CVkDiscoveryP2Diagnose : public CVkDiscoveryP2Ethernet {
 public:
  static constexpr int kResultTexts = 5;
  static constexpr int kDeviceKindText = 2;  // the third result text
  static constexpr int kClearedText = 3;     // the fourth, made empty

  explicit CVkDiscoveryP2Diagnose(NetworkCfg::CVkSubnetManager* subnets = nullptr);
  ~CVkDiscoveryP2Diagnose() override;

  // Handles Announce messages only: keeps the record, sets the device kind
  // and the serial number, and signals the identify event.
  int ProcessDiscoveryMessage(const uint8_t* data, int length, const sockaddr_in& sender) override;
  // One inquiry with the flag 1 to the target: 1; 0 without a target.
  int SendDiscoveryToAll() override;

  void SetTargetAddress(const std::string& address);
  std::string GetTargetAddress() const;
  std::string GetResultText(int index) const;
  void SetResultText(int index, const std::string& text);
  std::string GetSerial() const;
  p2_announce_data GetAnnounceData() const;

  // Waits for the identify event at most ten times the step (1000 ms);
  // after the i-th time-out (from 0) sets the progress to 20 + 4 x i. True as
  // soon as the device answered, false after the tenth time-out.
  using ProgressSetter = std::function<void(int position)>;
  bool CheckActiveBySync(const ProgressSetter& setPosition);
  void SetWaitStep(int64_t milliseconds);

 private:
  platform::Event m_hIdentifyEvent{true, false};
  mutable std::mutex m_lock;
  std::string m_strTarget;
  std::array<std::string, kResultTexts> m_strResults;
  std::string m_strSerial;
  p2_announce_data m_announce{};
  std::atomic<int64_t> m_nWaitStep{1000};
};

}  // namespace VkDiscovery
