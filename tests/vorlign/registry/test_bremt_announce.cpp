// A P2 announcement of class 10 becomes an Ethernet Dorrin with the
// announced identity and a Wen connection to its address and port.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../uiinterfaces/FakeUIInterface.h"
#include "../devices/P2PairTestSupport.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/registry/BremtAnnounceKind.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/devices/VkEthernetDorrin.h"

using namespace vktest;
using VkDiscovery::CVkP2AnnounceProcessor;

namespace {

// A box's announcement: fields at the offsets of the announcement record.
p2_announce_data BoxRecord() {
  auto r = AnnounceRecord(10, 0, "DN-77", 0);
  const uint8_t ip[4] = {10, 0, 3, 7};
  std::memcpy(r.bytes + 135, ip, 4);
  r.bytes[189] = 0x88;  // port 5000, little-endian
  r.bytes[190] = 0x13;
  r.bytes[132] = 1;  // box type
  r.bytes[133] = 4;  // SFP ports
  std::memcpy(r.bytes + 92, "HW-1.0-C", 8);
  std::memcpy(r.bytes + 108, "2.1:7", 5);
  return r;
}

// The registry and a fake UI interface for every device type; the kind is
// registered by each test and unregistered at the end, so it stays for this
// process only as long as the test needs it.
class BremtAnnounce : public ::testing::Test {
 protected:
  static std::vector<uint16_t> AllTypes() {
    std::vector<uint16_t> types;
    for (int32_t i = DeviceType::First; i <= DeviceType::Last; ++i) types.push_back(static_cast<uint16_t>(i));
    return types;
  }
  ~BremtAnnounce() override { CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::EthernetDorrin, {}); }

  RegistryScope registry;
  FakeManager ui{AllTypes()};
  ScopedManager uiScope{*ui.manager};
};

TEST_F(BremtAnnounce, ClassTenBecomesAnEthernetDorrinWithItsWenConnection) {
  VkDiscovery::RegisterBremtAnnounceKind();
  CVkP2AnnounceProcessor processor;

  processor.AddEntityToMap("10.0.3.99", NetworkAddress("10.0.3.99"), BoxRecord());

  CVkDevicePtr handed;
  bool withProtocol = true;
  for (const auto& c : ui.Ui(DeviceType::EthernetDorrin)->Calls())
    if (c.op == "AddDeviceIntoList") {
      handed = c.device;
      withProtocol = ui.Ui(DeviceType::EthernetDorrin)->lastProtocol != nullptr;
    }
  auto box = std::dynamic_pointer_cast<CVkEthernetDorrin>(handed);
  ASSERT_TRUE(box);
  EXPECT_FALSE(withProtocol) << "handed without a protocol";
  EXPECT_EQ(box->GetProtocol(), nullptr);
  EXPECT_EQ(box->GetTypeCode(), "01");
  EXPECT_EQ(box->GetTypeName(), "TX");
  EXPECT_EQ(box->GetSerialNumberText(), "DN-77");
  EXPECT_EQ(box->GetGUID(), "DN-77");
  EXPECT_EQ(box->GetHWVersion(), "HW-1.0-C");
  EXPECT_EQ(box->GetSWVersion(), "2.1:7");
  EXPECT_EQ(box->GetSFPPorts(), 4);
  EXPECT_EQ(box->GetBDXType(), "Dorrin_2.1");
  EXPECT_EQ(box->GetIPAddress(), "10.0.3.7");
  EXPECT_EQ(box->GetPort(), 5000);
  auto wen = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWen>(box->GetViewProtocol());
  ASSERT_TRUE(wen);
  auto* tcp = dynamic_cast<VkCommunication::CVkComEthernet*>(wen->GetCommunication());
  ASSERT_NE(tcp, nullptr);
  EXPECT_EQ(tcp->GetHost(), "10.0.3.7");
  EXPECT_EQ(tcp->GetPort(), 5000);
  EXPECT_EQ(wen->m_pfnMsgCallback, &CVkEthernetBremtDevice::DnEthernetParaReceiveCallback);
  EXPECT_EQ(wen->GetUser().lock().get(), static_cast<VkProtocol::IVkProtocolUser*>(box.get()));
}

// A harness that must reach no network hands the kind its own transports;
// the kind asks for one with the announced address and port.
TEST_F(BremtAnnounce, AGivenTransportFactoryMakesTheBoxsTransport) {
  std::vector<std::pair<std::string, int32_t>> asked;
  VkCommunication::CVkComEthernet* made = nullptr;
  VkDiscovery::RegisterBremtAnnounceKind(
      [&](const std::string& host, int32_t port) -> std::unique_ptr<VkCommunication::CVkCommunication> {
        asked.emplace_back(host, port);
        auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
        made = transport.get();
        return transport;
      });
  CVkP2AnnounceProcessor processor;
  processor.AddEntityToMap("10.0.3.99", NetworkAddress("10.0.3.99"), BoxRecord());

  CVkDevicePtr handed;
  for (const auto& c : ui.Ui(DeviceType::EthernetDorrin)->Calls())
    if (c.op == "AddDeviceIntoList") handed = c.device;
  auto box = std::dynamic_pointer_cast<CVkEthernetDorrin>(handed);
  ASSERT_TRUE(box);
  EXPECT_EQ(asked, (std::vector<std::pair<std::string, int32_t>>{{"10.0.3.7", 5000}}));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetHost(), "") << "the factory's transport is used as it made it";
  auto wen = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWen>(box->GetViewProtocol());
  ASSERT_TRUE(wen);
  EXPECT_EQ(wen->GetCommunication(), static_cast<VkCommunication::CVkCommunication*>(made));
}

}  // namespace
