#pragma once
// Bremt pairs and boxes for the tests: a pair with its members added as the
// user-interface layer adds them, each box with a recording protocol.
#include <memory>
#include <string>
#include <vector>

#include "WenDeviceTestSupport.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkUSBBremtDevice.h"

namespace vktest {

// Adds the box to the pair with its active-member flag and online state.
template <class Box>
std::shared_ptr<Box> AddMember(const std::shared_ptr<CVkHABremtDevice>& pair, std::shared_ptr<Box> box, bool active,
                               bool online) {
  box->SetMemberActive(active ? 1 : 0);
  pair->AddChildDevice(box);
  box->SetActive(online);
  return box;
}

inline std::shared_ptr<RecordingProtocol> GiveProtocol(CVkDevice& box) {
  auto protocol = std::make_shared<RecordingProtocol>();
  protocol->connected = true;
  box.SetProtocol(protocol);
  return protocol;
}

inline std::vector<uint32_t> Codes(RecordingProtocol& protocol) {
  std::vector<uint32_t> codes;
  for (const auto& c : protocol.Commands()) codes.push_back(c.code);
  return codes;
}

inline std::vector<uint32_t> Numbers(const ParaWindow& window) {
  std::vector<uint32_t> numbers;
  for (const auto& p : window.Posted_()) numbers.push_back(p.msg);
  return numbers;
}

}  // namespace vktest
