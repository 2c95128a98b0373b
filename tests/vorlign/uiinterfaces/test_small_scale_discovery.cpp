// Announcements of small-scale controllers and panel networks, with the
// program's UI objects: the kinds are registered at start-up, a chassis (not
// a bare pair) and a panel network reach the registry, and a second
// announcement merges. Transports point at scripted units on 127.0.0.1.
#include <gtest/gtest.h>

#include "../devices/ScriptedP2Peer.h"
#include "SmallScaleUiTestSupport.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/registry/VkChassisAnnounceKinds.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"

namespace {

using namespace sctui;
using VkDiscovery::CVkP2AnnounceProcessor;
using vktest::PeerBytes;
using vktest::ScriptedP2Peer;

constexpr uint32_t kActivePrimary = 0x0100 | 0x1000 | 0x8000;

// The result holds shared pointers, so a device found here stays alive even after the registry is
// released.
std::vector<CVkDevicePtr> OfType(int32_t type) {
  std::vector<CVkDevicePtr> found;
  for (const auto& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
    if (d->GetDeviceType() == type) found.push_back(d);
  return found;
}

// Registers the two kinds as the start-up does, and takes them back.
struct StartUpKinds {
  std::vector<int32_t> registered;
  StartUpKinds() {
    // A kind is accepted only if the manager already has a UI object for its type. The test
    // environment must therefore exist before this struct is created.
    VkDiscovery::RegisterChassisAndPanelKinds([this](int32_t type) {
      const bool has = CVkDeviceUIInterfaceManager::GetInstance()->ForType(type).Get() != nullptr;
      if (has) registered.push_back(type);
      return has;
    });
  }
  // The registrations are static and would outlast the test; empty handlers take their place.
  ~StartUpKinds() {
    CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::SSSC, {});
    CVkP2AnnounceProcessor::RegisterDeviceKind(DeviceType::Drelm, {});
  }
};

}  // namespace

TEST(SmallScaleDiscovery, ChassisAndPanelNetworksReachTheRegistry) {
  ScUiEnv env;
  StartUpKinds kinds;
  EXPECT_EQ(kinds.registered, (std::vector<int32_t>{DeviceType::SSSC, DeviceType::Drelm}));

  ScriptedP2Peer controller(sctest::SystemControllerScript(sctest::SubInfo("Lunet")));
  // The registration message gets no answer and everything else is refused, which is enough for
  // the network to become active.
  ScriptedP2Peer network([](const ScriptedP2Peer::Frame& f) -> std::vector<PeerBytes> {
    if (f.type == P2Msg::RegStatNotifEx) return {};
    return {sctest::Nak(f.type)};
  });
  // The announced address is ignored, since both scripted units listen on the loopback address.
  // Only the port chooses between them.
  CVkP2AnnounceProcessor processor([&](const std::string&, int32_t port) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    // Panel networks announce their own port; controllers use 18002.
    tcp->SetHostAndPort("127.0.0.1", port == 18002 ? controller.Port() : network.Port());
    return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
  });

  for (uint32_t entityClass : {9u, 13u}) {
    SCOPED_TRACE(entityClass);
    // Emptying the registry keeps the first pass's chassis out of the second pass's count.
    CVkDBHarnwell::GetInstance()->Release();
    // The processor is shared by both passes, so the second unit announces from an address of its
    // own.
    const std::string ip = entityClass == 9 ? "127.0.0.1" : "127.0.0.3";
    const p2_announce_data record =
        vktest::AnnounceRecord(entityClass, 2, "SSSC-" + std::to_string(entityClass), kActivePrimary);
    processor.AddEntityToMap(ip, vktest::NetworkAddress(ip), record);
    auto chassis = OfType(DeviceType::SSSC);
    ASSERT_EQ(chassis.size(), 1u);
    EXPECT_TRUE(OfType(DeviceType::HASystemController).empty()) << "not a bare pair";
    auto sssc = std::dynamic_pointer_cast<CVkSSSC>(chassis[0]);
    ASSERT_NE(sssc->GetHASystemController(), nullptr);
    EXPECT_EQ(sssc->GetIPAddress(), ip);
    processor.AddEntityToMap(ip, vktest::NetworkAddress(ip), record);
    EXPECT_EQ(OfType(DeviceType::SSSC).size(), 1u) << "announced again: merged";
    // The worker is stopped before its connection is closed, so the unit is quiet when the next
    // pass releases the registry.
    sssc->GetHASystemController()->StopPairWorker();
    sssc->GetHASystemController()->Disconnect();
  }

  CVkDBHarnwell::GetInstance()->Release();
  p2_announce_data net = vktest::AnnounceRecord(3, 37, "NET-1", 0);
  // The port is stored high byte first, 5000 as 0x13 0x88. As it is not 18002, the factory above
  // connects to the network peer.
  platform::PutBE16(net.bytes + 143, 5000);
  processor.AddEntityToMap("127.0.0.1", vktest::NetworkAddress("127.0.0.1"), net);
  auto networks = OfType(DeviceType::Drelm);
  ASSERT_EQ(networks.size(), 1u);
  EXPECT_TRUE(networks[0]->IsActive());
  env.mainFrame.PumpAll();
  EXPECT_GE(env.mainFrame.Count(vkmsg::UM_NEW_DEVICE_FOUND), 1u);
  // The connection is taken down while the scripted peer is still alive.
  networks[0]->DeleteProtocol();
}
