// The simulated discovery over a template folder holding the shipped example
// templates: what each device kind is built with and how it reaches the
// registry, the connected frame answering through the simulator, and the
// address questions of demonstration mode.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "../devices/WenDeviceTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "TemplateTestSupport.h"
#include "vorlign/communication/VkComSimulate.h"
#include "vorlign/communication/VkComSimulateSerialPort.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSimulatorStore.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/maintenance/DeviceTemplateHooks.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"

namespace {

using namespace vktest;
using VkDiscovery::CVkDiscoveryWenPSimulate;
namespace C = VkCommunication;
namespace P = VkProtocol;

// A UI-interface manager whose objects for frames, panels and Ethernet boxes
// record what the registry hands them.
struct RecordingUi {
  // Maps device type numbers to fakes: 1 is the frame, 3 the panel, 5 the Dorrin box and 20 the
  // Palvey box. The tests below use the same numbers.
  CVkDeviceUIInterfaceManager manager{{
      {1, [] { return std::make_unique<FakeUIInterface>(); }},
      {3, [] { return std::make_unique<FakeUIInterface>(); }},
      {5, [] { return std::make_unique<FakeUIInterface>(); }},
      {20, [] { return std::make_unique<FakeUIInterface>(); }},
  }};
  // Declared after the manager it points to, so that it is undone first.
  ScopedManager scope{manager};

  // Call it only with one of the four types registered above, because the result of the cast is
  // dereferenced at once.
  FakeUIInterface& Of(int type) { return *dynamic_cast<FakeUIInterface*>(manager.ForType(type).Get()); }
  // Keeps the order of the calls and does not drop repeats, so a device kind handed over twice
  // appears twice.
  std::vector<CVkDevicePtr> Added(int type) {
    std::vector<CVkDevicePtr> out;
    for (const auto& c : Of(type).Calls())
      if (c.op == "AddDeviceIntoList") out.push_back(c.device);
    return out;
  }
};

// A loopback port nobody listens on: bound for a moment, then let go.
uint16_t ClosedLoopbackPort() {
  // The port in the address stays 0, which lets the system choose a free one. getsockname then
  // writes the chosen number back into the same structure, in network byte order, hence the ntohs
  // at the end.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(a);
  if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 ||
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) != 0)
    ADD_FAILURE() << "no loopback socket";
  ::close(s);
  return ntohs(a.sin_port);
}

// Gives null both for a missing protocol and for a transport of another class, so one call checks
// the presence and the kind of the connection.
template <class T>
T* TransportOf(const std::shared_ptr<P::CVkProtocol>& protocol) {
  return protocol ? dynamic_cast<T*>(protocol->GetCommunication()) : nullptr;
}

// Each test fills the template folder and then calls StartDiscovery, which reads the folder at
// that moment and hands the devices it builds to the recorders in ui_. The tests then look at the
// recorded devices and protocols instead of at a real registry. The discovery object comes last,
// so it is destroyed before the recorders and the folder.
class SimulatedDiscovery : public ::testing::Test {
 protected:
  TemplateFolderScope folder_;
  RecordingUi ui_;
  CVkDiscoveryWenPSimulate discovery_;
};

TEST_F(SimulatedDiscovery, EmptyFolderFailsAndBuildsNothing) {
  EXPECT_EQ(discovery_.StartDiscovery(), E_FAIL);
  folder_.Write("notes.txt", "not a template");
  std::filesystem::create_directory(folder_.Folder() / "folder.tml");
  // Neither a file with another ending nor a directory whose name ends in .tml counts as a
  // template, so the folder still counts as empty.
  EXPECT_EQ(discovery_.StartDiscovery(), E_FAIL);
  std::filesystem::remove_all(folder_.Folder());
  EXPECT_EQ(discovery_.StartDiscovery(), E_FAIL) << "no folder at all";
  for (int type : {1, 3, 5, 20}) EXPECT_TRUE(ui_.Of(type).Calls().empty());
  // Stopping and resetting return 0 even though no start has succeeded.
  EXPECT_EQ(discovery_.StopDiscoveryThread(), 0);
  EXPECT_EQ(discovery_.ResetDiscovery(nullptr), 0);
}

TEST_F(SimulatedDiscovery, TemplateFilesEndInTmlInAnyCaseInNameOrder) {
  // The ending must be exactly ".tml" apart from case: "d.tmlx" is too long, and "tml" has no dot
  // and so no ending at all.
  for (const char* name : {"b.tml", "A.TML", "c.Tml", "d.tmlx", "e.xml", "tml"}) folder_.Write(name, "<Device/>");
  std::filesystem::create_directory(folder_.Folder() / "f.tml");
  // The result holds bare file names without the folder, and the directory "f.tml" is left out.
  const std::vector<std::filesystem::path> expected = {"A.TML", "b.tml", "c.Tml"};
  EXPECT_EQ(CVkDiscoveryWenPSimulate::TemplateFiles(folder_.Folder()), expected);
}

TEST_F(SimulatedDiscovery, GatewayIsTheAddressEndingInOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"192.168.5.20", "192.168.5.1"}, {"192.0.2.10", "192.0.2.1"}, {"10.1", "10.1"}, {"", "1"}, {"host", "1"}};
  for (const auto& [ip, gateway] : cases) EXPECT_EQ(CVkDiscoveryWenPSimulate::GatewayOf(ip), gateway) << ip;
}

TEST_F(SimulatedDiscovery, ShippedTemplatesReachTheRegistryAsFrameBoxesAndPanel) {
  folder_.AddShipped();
  folder_.Write("0-broken.tml", "<Device Name=");
  // The unfinished XML file is passed over: the start still returns 0 and the valid templates are
  // built.
  ASSERT_EQ(discovery_.StartDiscovery(), 0);

  // The frame.
  auto frames = ui_.Added(1);
  ASSERT_EQ(frames.size(), 1u);
  auto frame = std::dynamic_pointer_cast<CVkFrame>(frames[0]);
  ASSERT_TRUE(frame);
  // The template's one identifier serves as both GUID and MAC address, here and for the boxes and
  // the panel below.
  EXPECT_EQ(frame->GetGUID(), kFrameID);
  EXPECT_EQ(frame->GetMACAddress(), kFrameID);
  EXPECT_EQ(frame->GetIPAddress(), "192.0.2.10");
  EXPECT_EQ(frame->GetPort(), 5005);
  // The qualified call reads the alias stored in the base class, past any override; the plain
  // GetAlias further down shows what the frame itself reports.
  EXPECT_EQ(frame->CVkDevice::GetAlias(), "Studio A Frame");
  // The controller card sits in the last slot, as in a real frame: the
  // frame keeps its own name and its slot list is not "ready".
  EXPECT_EQ(frame->GetAlias(), "Studio A Frame");
  EXPECT_EQ(frame->GetIncludedSlots(), 21);
  EXPECT_EQ(frame->GetTotalSlots(), 21);
  EXPECT_FALSE(frame->IsLastSlotEmpty());
  EXPECT_EQ(frame->GetBDXType(), "HFC-600_2.1.0") << "described by its controller card";
  CVkDeviceList slots;
  frame->GetChildren(slots);
  // Slots without a card exist as well, as inactive entries with empty model and version, so the
  // list has its full length of 21.
  ASSERT_EQ(slots.size(), 21u);
  struct SlotCase {
    // The index counts from 0 and the slot number from 1, so index 20 is slot 21, the controller.
    int index;
    int number;
    const char* model;
    const char* version;
    bool active;
  } slotCases[] = {{0, 1, "HDA-1104", "1.2.0", true},
                   {1, 2, "", "", false},
                   {2, 3, "HVC-2200", "1.0.3", true},
                   {3, 4, "", "", false},
                   {20, 21, "HFC-600", "2.1.0", true}};
  for (const SlotCase& c : slotCases) {
    SCOPED_TRACE(c.number);
    auto slot = std::dynamic_pointer_cast<CVkSlot>(slots[c.index]);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->GetSlotNumber(), c.number);
    EXPECT_EQ(slot->GetModel(), c.model);
    EXPECT_EQ(slot->CVkDevice::GetAlias(), c.model);
    EXPECT_EQ(slot->GetVersion(), c.version);
    EXPECT_EQ(slot->IsActive(), c.active);
  }
  // The frame's protocol is passed to the UI object next to the device, so it is taken from the
  // recorder and not from the frame.
  auto frameProtocol = ui_.Of(1).lastProtocol;
  ASSERT_TRUE(frameProtocol);
  auto* frameSim = TransportOf<C::CVkComSimulate>(frameProtocol);
  ASSERT_NE(frameSim, nullptr);
  // Rules out the serial-port transport, which belongs to the view connections of the boxes.
  EXPECT_EQ(TransportOf<C::CVkComSimulateSerialPort>(frameProtocol), nullptr);
  // The key ties the connection to this device's values: the simulator store is asked with the
  // same identifier in the get-and-set test.
  EXPECT_EQ(frameSim->m_strDeviceKey, kFrameID);
  // The frame is cast to the user interface before comparing, because a base-class pointer need
  // not have the same address as the object itself.
  EXPECT_EQ(frameProtocol->GetUser().lock().get(), dynamic_cast<P::IVkProtocolUser*>(frame.get()));
  EXPECT_EQ(frameProtocol->m_pfnMsgCallback, &CVkFrame::ParaReceiveCallback);

  // The boxes: a Dorrin RX and a Palvey TX, each with its view connection.
  struct BoxCase {
    int type;
    const char* id;
    const char* ip;
    const char* alias;
    const char* typeCode;
    const char* hw;
    const char* sw;
  } boxCases[] = {{5, kDorrinID, "192.0.2.21", "Dorrin RX 1", "00", "C", "2.0.1"},
                  {20, kPalveyID, "192.0.2.22", "Palvey TX 1", "01", "B", "1.4.0"}};
  for (const BoxCase& c : boxCases) {
    SCOPED_TRACE(c.type);
    auto added = ui_.Added(c.type);
    ASSERT_EQ(added.size(), 1u);
    // Both kinds of box share this base class, so one loop can check them; their concrete classes
    // are checked after it.
    auto box = std::dynamic_pointer_cast<CVkEthernetBremtDevice>(added[0]);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->GetDeviceType(), c.type);
    EXPECT_EQ(ui_.Of(c.type).lastProtocol, nullptr) << "handed over without a protocol";
    EXPECT_EQ(box->GetAlias(), c.alias);
    EXPECT_EQ(box->GetTypeCode(), c.typeCode);
    EXPECT_EQ(box->GetSerialNumberText(), c.id);
    EXPECT_EQ(box->GetGUID(), c.id);
    EXPECT_EQ(box->CVkDevice::GetGUID(), c.id);
    EXPECT_EQ(box->GetMACAddress(), c.id);
    EXPECT_EQ(box->GetIPAddress(), c.ip);
    EXPECT_EQ(box->GetSubNet(), "255.255.255.0");
    EXPECT_EQ(box->GetGateway(), "192.0.2.1");
    EXPECT_EQ(box->GetPort(), 5005);
    EXPECT_EQ(box->GetSFPPorts(), 4);
    EXPECT_EQ(box->GetMaxRate(), "3 Gbps");
    EXPECT_EQ(box->GetXPntCtrls(), "Enabled");
    EXPECT_EQ(box->GetHWVersion(), c.hw);
    EXPECT_EQ(box->GetSWVersion(), c.sw);
    // The box carries its own view connection, which is why none is handed over with it.
    auto view = box->GetViewProtocol();
    ASSERT_TRUE(view);
    EXPECT_NE(dynamic_cast<P::CVkProtocolWenSerialPort*>(view.get()), nullptr);
    auto* sim = TransportOf<C::CVkComSimulateSerialPort>(view);
    ASSERT_NE(sim, nullptr);
    EXPECT_EQ(sim->m_strDeviceKey, c.id);
    // The view connection must report back to this very box, just as the frame's protocol does to
    // the frame.
    EXPECT_EQ(view->GetUser().lock().get(), dynamic_cast<P::IVkProtocolUser*>(box.get()));
  }
  EXPECT_NE(std::dynamic_pointer_cast<CVkEthernetPalvey>(ui_.Added(20)[0]), nullptr);
  EXPECT_NE(std::dynamic_pointer_cast<CVkEthernetDorrin>(ui_.Added(5)[0]), nullptr);

  // The control panel.
  auto panels = ui_.Added(3);
  ASSERT_EQ(panels.size(), 1u);
  auto panel = std::dynamic_pointer_cast<CVkPanel>(panels[0]);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->GetPanelType(), "KP-1600");
  EXPECT_EQ(panel->GetIPAddress(), "192.0.2.30");
  EXPECT_EQ(panel->GetAlias(), "Control Panel 1");
  EXPECT_EQ(panel->GetGUID(), kPanelID);
  EXPECT_EQ(panel->GetMACAddress(), kPanelID);
  EXPECT_EQ(panel->GetSubNet(), "255.255.255.0");
  EXPECT_EQ(panel->GetGateway(), "192.0.2.1");
  // The panel is treated like the frame: its protocol arrives at the UI object and uses the plain
  // simulated transport.
  auto* panelSim = TransportOf<C::CVkComSimulate>(ui_.Of(3).lastProtocol);
  ASSERT_NE(panelSim, nullptr);
  EXPECT_EQ(panelSim->m_strDeviceKey, kPanelID);
}

TEST_F(SimulatedDiscovery, EveryStartBuildsEveryDeviceAgain) {
  folder_.AddShipped();
  ASSERT_EQ(discovery_.StartDiscovery(), 0);
  ASSERT_EQ(discovery_.StartDiscovery(), 0);
  auto frames = ui_.Added(1);
  ASSERT_EQ(frames.size(), 2u);
  // Two separate objects with the same GUID: discovery does not look for devices it has built
  // before, so telling duplicates apart is left to whoever receives them.
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_EQ(frames[0]->GetGUID(), frames[1]->GetGUID());
}

TEST_F(SimulatedDiscovery, ConnectedFrameAnswersGetAndSetThroughTheSimulator) {
  // Demonstration mode has to be on before the frame is built and connected, and stays on until
  // the test ends.
  WorkModeScope demo(1);
  FakeDeviceServices services;
  services.paneTemplate.contents = {{"1001", 1, "0"}, {"1002", 2, ""}};
  ScopedDeviceServices servicesScope(services);
  folder_.AddShipped();
  ASSERT_EQ(discovery_.StartDiscovery(), 0);
  auto frame = std::dynamic_pointer_cast<CVkFrame>(ui_.Added(1).at(0));
  ASSERT_TRUE(frame);
  // The recorder only notes the protocol and does not attach it, so the test does so itself before
  // connecting.
  frame->SetProtocol(ui_.Of(1).lastProtocol);
  ASSERT_EQ(frame->Connect(), S_OK);
  auto controller = frame->GetSlot(2);
  ASSERT_TRUE(controller);
  // Each set is read back before the next: a set refills the card's
  // description, which in demonstration mode writes its defaults again.
  const std::pair<const char*, const char*> values[] = {{"1001", "42"}, {"1002", "Studio"}};
  for (const auto& [name, text] : values) {
    SCOPED_TRACE(name);
    EXPECT_EQ(frame->SetPara(controller.get(), name, text, 1), S_OK);
    std::string value;
    EXPECT_EQ(frame->GetPara(controller.get(), name, value), S_OK);
    EXPECT_EQ(value, text);
    // Stored for the frame controller's slot of this device.
    C::SimulatorParam param;
    // Asks the store directly, past frame and protocol, to show that the value was kept under this
    // device's identifier and slot 2 and not merely echoed back.
    ASSERT_TRUE(C::SimulatorStore::GetInstance().GetParam(kFrameID, 2, name, param));
    EXPECT_EQ(param.value, text);
  }
  EXPECT_EQ(frame->Disconnect(), S_OK);
  // Detaches the protocol, which the recorder still holds, once the connection is closed.
  frame->SetProtocol(nullptr);
}

TEST_F(SimulatedDiscovery, DemonstrationModeReachesTemplateAddressesOnly) {
  folder_.AddShipped();
  // Installed before the start so that the address questions below can find the loaded templates.
  VkTemplate::InstallDeviceTemplates();
  ASSERT_EQ(discovery_.StartDiscovery(), 0);  // loads the templates
  auto* templates = VkTemplate::CVkDeviceTemplateManager::GetInstance();
  // Adds a template for the loopback address, so that the same address can be asked in both modes:
  // reachable in demonstration mode through its template, not reachable outside it.
  ASSERT_EQ(templates->AddTemplate("local.tml", MakeTemplate("L", "Dorrin", "127.0.0.1", "Local", "00")), 1);
  const uint16_t closedPort = ClosedLoopbackPort();
  {
    WorkModeScope demo(1);
    for (const char* host : {"192.0.2.10", "192.0.2.21", "127.0.0.1"}) {
      SCOPED_TRACE(host);
      // 0 means reachable and -1 not. The 192.0.2.x addresses are reserved for documentation, so a
      // success has to come from the template list and not from a real host.
      EXPECT_EQ(_ping(host), 0);
      EXPECT_TRUE(TryTCPConnect(host, 5005));
      EXPECT_TRUE(P::CVkProtocolWenSerialPort().ConnectionCheck(host, 0, P::WEN_CHECK_USB_PING, 0, nullptr));
    }
    // Same network as the templates, but no template has this address: the whole address must
    // match, not just its first part.
    EXPECT_EQ(_ping("192.0.2.200"), -1);
    EXPECT_FALSE(TryTCPConnect("192.0.2.200", 5005));
    EXPECT_FALSE(P::CVkProtocolWenSerialPort().ConnectionCheck("192.0.2.200", 0, P::WEN_CHECK_USB_PING, 0, nullptr));
  }
  {
    // Outside demonstration mode the network answers (here: nobody listens).
    WorkModeScope normal(0);
    // Uses the port found closed above rather than 5005, which some program on the machine might
    // be using; the short limit keeps the test quick.
    EXPECT_FALSE(TryTCPConnect("127.0.0.1", closedPort, std::chrono::milliseconds(500)));
    EXPECT_FALSE(P::CVkProtocolWenSerialPort().ConnectionCheck("127.0.0.1", 0, P::WEN_CHECK_USB_PING, 0, nullptr));
  }
  VkTemplate::RemoveDeviceTemplates();
  // After removal there is no address source left, so later tests do not inherit the templates of
  // this one.
  EXPECT_EQ(VkTemplate::GetDeviceTemplateAddresses(), nullptr);
}

TEST_F(SimulatedDiscovery, RegisteredAsTypeZeroOfTheDiscoveryManager) {
  VkTemplate::InstallDeviceTemplates();
  // Built after the templates are installed, and expected to offer the simulated discovery under
  // its own type.
  VkDiscovery::CVkDiscoveryManager manager;
  EXPECT_NE(dynamic_cast<CVkDiscoveryWenPSimulate*>(manager.GetDiscovery(VkDiscovery::DISCOVERY_WENP_SIMULATE)),
            nullptr);
  folder_.AddShipped();
  manager.EnableDiscovery(VkDiscovery::DISCOVERY_WENP_SIMULATE);
  // Starts what was enabled before, so the enabling call has to come first. The devices reach the
  // same recorders as with a direct start.
  manager.StartAllDiscovery();
  EXPECT_EQ(ui_.Added(1).size(), 1u);
  EXPECT_EQ(ui_.Added(5).size(), 1u);
  EXPECT_EQ(ui_.Added(20).size(), 1u);
  // Undoes the installation, which is shared by the whole program and would otherwise carry over
  // into the next test.
  VkTemplate::RemoveDeviceTemplates();
}

}  // namespace
