#pragma once
// The fixture of the announcement tests: a registry, a fake UI-interface
// manager and an announce processor whose transports go nowhere (nothing
// connects in these tests); the hosts and ports it asked for are kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../devices/P2PairTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace vktest {

class AnnounceProcessorTest : public ::testing::Test {
 protected:
  AnnounceProcessorTest() : processor(MakeProcessor()) {}

  // A new processor; it takes the device kinds registered by then.
  std::unique_ptr<VkDiscovery::CVkP2AnnounceProcessor> MakeProcessor() {
    return std::make_unique<VkDiscovery::CVkP2AnnounceProcessor>([this](const std::string& host, int32_t port) {
      transports.emplace_back(host, port);
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort(host, port);
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
  }

  void Announce(const std::string& ip, const p2_announce_data& record) {
    processor->AddEntityToMap(ip, NetworkAddress(ip), record);
  }

  // The devices of the type handed to the registry's AddDevice, and whether
  // each came with a protocol.
  std::vector<std::pair<CVkDevicePtr, bool>> Handed(int32_t type) {
    std::vector<std::pair<CVkDevicePtr, bool>> all;
    FakeUIInterface* u = ui.Ui(static_cast<uint16_t>(type));
    for (const auto& c : u->Calls())
      if (c.op == "AddDeviceIntoList") all.emplace_back(c.device, u->lastProtocol != nullptr);
    return all;
  }
  // The devices alone.
  std::vector<CVkDevicePtr> HandedOf(int32_t type) {
    std::vector<CVkDevicePtr> all;
    for (const auto& handed : Handed(type)) all.push_back(handed.first);
    return all;
  }

  RegistryScope registry;
  FakeManager ui{AllDeviceTypes()};
  ScopedManager uiScope{*ui.manager};
  std::vector<std::pair<std::string, int32_t>> transports;
  std::unique_ptr<VkDiscovery::CVkP2AnnounceProcessor> processor;
};

}  // namespace vktest
