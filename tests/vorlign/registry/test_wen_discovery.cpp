// Wen broadcast and multicast discovery against scripted UDP peers on
// 127.0.0.1: the inquiries, the devices the replies become, the change of a
// device's address with its answers, and the diagnosis of one address.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"
#include "../devices/WenDeviceTestSupport.h"
#include "LogText.h"
#include "WenDiscoveryTestSupport.h"
#include "WenTestPeer.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkEthernetDorrin.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"
#include "vorlign/registry/WenDiscoveryKinds.h"

namespace {

using namespace vktest;
using VkDiscovery::CVkDiscoveryWenPBroadcast;
using VkDiscovery::CVkDiscoveryWenPDiagnose;
using VkDiscovery::CVkDiscoveryWenPEthernet;
namespace P = VkProtocol;

// The explicit length of 17 keeps the closing NUL in the string: 16 characters of text plus the
// NUL. Built from the literal alone, the constant would end before it, and the byte comparisons
// below would miss the NUL on the wire.
const std::string kFullInquiry("[Send Discovery]\0", 17);
// 13 characters of text plus the NUL make 14.
const std::string kShortInquiry("[Rediscovery]\0", 14);
// The tests do not pass this address to the discovery as its group, so it has to equal the group
// the discovery uses by default. A peer joined to another group would hear nothing.
constexpr const char* kGroup = "239.192.253.1";

// A subnet manager that searches 127.0.0.1 from 127.0.0.1.
struct LoopbackSubnets {
  NetworkCfg::CVkSubnetManager subnets;
  explicit LoopbackSubnets(const std::string& local = "127.0.0.1") {
    subnets.SetLocalAddr(local);
    subnets.SetSubnets({{"127.0.0.1", true}});
  }
};

// The log keeps growing over the tests of one process, so callers take a count before the step and
// compare it with the count after. The search resumes one character past a hit, so overlapping
// hits would count too.
size_t CountInLog(const std::string& needle) {
  const std::string text = LogText();
  size_t n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// A missing protocol, or one whose communication is not Ethernet, gives {"", -1}. That equals no
// expected pair, so the comparison fails with readable values instead of a null pointer being
// followed.
std::pair<std::string, int32_t> Target(const std::shared_ptr<P::CVkProtocol>& protocol) {
  auto* tcp = protocol ? dynamic_cast<VkCommunication::CVkComEthernet*>(protocol->GetCommunication()) : nullptr;
  if (tcp == nullptr) return {"", -1};
  return {tcp->GetHost(), tcp->GetPort()};
}

// Connects the protocol to the device's address and asks the scripted Wen
// device there for "Mode".
std::string GetModeThrough(const std::shared_ptr<P::CVkProtocol>& protocol, const CVkDevicePtr& device,
                           WenTestPeer& wen) {
  P::WEN_CONNECT_PARAM connect{device->GetIPAddress(), device->GetGUID(), device->GetPort()};
  // The connect and the accept run one after the other on this thread, so the connect has to
  // succeed while the connection still waits in the peer's listen queue. The || keeps Accept from
  // waiting for a connection that was not made.
  if (protocol->DevIoctrl(P::WEN_IOCTRL_CONNECT, &connect) != S_OK || !wen.Accept()) return "not connected";
  // Serving starts after the connection is accepted. A line other than the exact "get Mode\r\n"
  // gets no answer, so a wrongly written request shows up as an empty value.
  wen.StartServing([](const std::string& line) -> std::vector<std::string> {
    if (line == "get Mode\r\n") return {"[get Mode = Auto]\r\n"};
    return {};
  });
  P::WEN_GET_PARAM get{"", "Mode", ""};
  // The result is not looked at: if the request fails, the value stays empty and the caller's
  // comparison with "Auto" fails.
  protocol->DevIoctrl(P::WEN_IOCTRL_GET_VALUE, &get);
  wen.StopServing();
  protocol->DevIoctrl(P::WEN_IOCTRL_DISCONNECT, nullptr);
  return get.value;
}

// A device the registry knows by its MAC text.
CVkDevicePtr KnownDevice(const std::string& mac, const std::string& ip) {
  // The registry is a singleton that outlives the test, so a device added here is still known to
  // later tests. Callers therefore use a MAC text of their own and mark the device deleted when
  // they are done.
  auto device = std::make_shared<CVkEthernetDorrin>();
  device->SetMACAddress(mac);
  device->SetIPAddress(ip);
  CVkDBHarnwell::GetInstance()->AppendDevice(device);
  return device;
}

// The registry moves a device on a discovery thread, after it closed its
// views; true once the device has the address.
bool WaitForAddress(const CVkDevicePtr& device, const std::string& ip) {
  // Callers first wait for the moved notice and then poll here, because the notice alone does not
  // say that the new address is already set.
  return vktest::Eventually([&] { return device->GetIPAddress() == ip; });
}

// --- broadcast ---------------------------------------------------------------------------

TEST(WenBroadcastDiscovery, SweepsSendTheFullThenTheShortInquiry) {
  // The order of these locals matters: they are destroyed in reverse, so the discovery goes first,
  // while the subnet manager it points to and the recording UI still exist.
  RecordingDeviceUi ui;
  UdpPeer peer;
  ASSERT_TRUE(peer.Ok());
  LoopbackSubnets net;
  CVkDiscoveryWenPBroadcast discovery(&net.subnets);
  // The port has to be set before the start, which sends the first inquiry at once; the peer
  // listens on a port chosen at run time.
  discovery.SetDestinationPort(peer.Port());
  ASSERT_EQ(discovery.StartDiscovery(), S_OK);
  EXPECT_EQ(peer.Receive()->bytes, kFullInquiry);
  // The start has used up the full inquiry, so a further sweep sends the short one.
  discovery.SendDiscoveryToAll();
  EXPECT_EQ(peer.Receive()->bytes, kShortInquiry);
  // Setting the flag brings the full inquiry back for the next sweep. The inquiry to a single
  // address after it is the short one again.
  discovery.SetFullDiscovery(1);
  discovery.SendDiscoveryToAll();
  EXPECT_EQ(peer.Receive()->bytes, kFullInquiry);
  discovery.SendDiscoveryToIP("127.0.0.1", 0);
  EXPECT_EQ(peer.Receive()->bytes, kShortInquiry);
}

TEST(WenBroadcastDiscovery, RepliesReachTheRegistryWiredToTheirAddress) {
  RecordingDeviceUi ui;
  UdpPeer peer;
  ASSERT_TRUE(peer.Ok());
  // Four listeners on four ports: a device wired to another reply's port shows up as a wrong
  // target instead of passing by chance.
  WenTestPeer frameWen, boxWen, panelWen, palveyWen;
  LoopbackSubnets net;
  CVkDiscoveryWenPBroadcast discovery(&net.subnets);
  discovery.SetDestinationPort(peer.Port());
  ASSERT_EQ(discovery.StartDiscovery(), S_OK);
  // The sender of the inquiry is the discovery's own socket, and that is the address the replies
  // have to go to.
  auto inquiry = peer.Receive();
  ASSERT_TRUE(inquiry);
  const std::string port = std::to_string(frameWen.Port());
  const std::vector<std::string> replies = {
      "[Frame]\nName=F1\nIP=127.0.0.1\nPort=" + port + "\nSerial=FR-1\n[Slot 1]\nModel=M1\n[Slot 2]\n",
      "[Panel]\nName=CP\nSerial=PN-1\nIP=127.0.0.1\nPort=" + std::to_string(panelWen.Port()) + "\n",
      "[Dorrin]\nSerial=DS-1\nIPAddr=127.0.0.1\nMACAddr=00-D0\nIPPort=" + std::to_string(boxWen.Port()) + "\n",
      "[Palvey]\nIPAddr=127.0.0.1\nMACAddr=00-E0\nIPPort=" + std::to_string(palveyWen.Port()) + "\nDHCP=On\n",
  };
  // One at a time: the queue keeps one datagram per sender and length.
  for (size_t i = 0; i < replies.size(); ++i) {
    ASSERT_TRUE(peer.SendTo(inquiry->sender, replies[i]));
    // Waiting for i + 1 devices before the next reply also fixes the order: added[0] is the frame,
    // added[1] the panel, added[2] the Dorrin and added[3] the Palvey. The checks below depend on
    // these positions.
    ASSERT_TRUE(ui.WaitForAdded(i + 1)) << replies[i];
  }
  const auto added = ui.AddedDevices();
  ASSERT_EQ(added.size(), 4u);
  // Devices found by broadcast carry 4, the same number that selects the broadcast discovery in a
  // change request. Those found by multicast carry 1.
  for (const auto& a : added) EXPECT_EQ(a.device->GetDeviceIndex(), 4);

  auto frame = std::dynamic_pointer_cast<CVkFrame>(added[0].device);
  ASSERT_NE(frame, nullptr);
  // The target is compared before connecting, so a wrong address or port is told apart from a
  // connection that fails.
  EXPECT_EQ(Target(added[0].protocol), (std::pair<std::string, int32_t>{"127.0.0.1", frameWen.Port()}));
  EXPECT_EQ(GetModeThrough(added[0].protocol, frame, frameWen), "Auto");

  ASSERT_NE(std::dynamic_pointer_cast<CVkPanel>(added[1].device), nullptr);
  EXPECT_EQ(Target(added[1].protocol), (std::pair<std::string, int32_t>{"127.0.0.1", panelWen.Port()}));

  auto dorrin = std::dynamic_pointer_cast<CVkEthernetDorrin>(added[2].device);
  ASSERT_NE(dorrin, nullptr);
  // Frames and panels arrive with their protocol beside them. A box arrives without one and holds
  // its connection as its view protocol, which is why the next check goes through the device.
  EXPECT_EQ(added[2].protocol, nullptr);
  EXPECT_EQ(GetModeThrough(dorrin->GetViewProtocol(), dorrin, boxWen), "Auto");

  auto palvey = std::dynamic_pointer_cast<CVkEthernetPalvey>(added[3].device);
  ASSERT_NE(palvey, nullptr);
  EXPECT_EQ(Target(palvey->GetViewProtocol()), (std::pair<std::string, int32_t>{"127.0.0.1", palveyWen.Port()}));
  discovery.StopDiscoveryThread();
}

TEST(WenBroadcastDiscovery, DirectedBroadcastOfTheNewMask) {
  struct Case {
    const char* ip;
    const char* mask;
    const char* expected;
  };
  const Case cases[] = {
      {"10.1.2.3", "255.255.0.0", "10.1.255.255"},
      {"127.0.0.5", "255.0.0.0", "127.255.255.255"},
      {"192.168.1.20", "255.255.255.0", "192.168.1.255"},
      {"10.1.2.3", "", "10.1.2.3"},  // inet_addr of "" is all ones
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVkDiscoveryWenPBroadcast::DirectedBroadcast(c.ip, c.mask), c.expected) << c.ip << " " << c.mask;
}

// A change of address against a device listening on 127.255.255.255: it
// answers the request with the scripted texts.
struct ChangeRig {
  RecordingDeviceUi ui;
  UdpPeer device{"127.255.255.255"};
  LoopbackSubnets net;
  // Declared after net because it is built with a pointer into it, and destroyed before it for the
  // same reason.
  CVkDiscoveryWenPBroadcast discovery{&net.subnets};
  sockaddr_in requestSender{};  // the discovery's socket, from the last request

  ChangeRig() {
    discovery.SetDestinationPort(device.Port());
    // A generous limit costs nothing when an answer comes, since the answer ends the wait. Tests
    // of silence set a short one.
    discovery.SetChangeWait(10000);
  }
  bool Open() {
    // A return value of 1 means that the socket was made.
    if (discovery.CreateUDPSocket("127.0.0.1") != 1 || !device.Ok()) return false;
    // The two threads are started directly instead of through StartDiscovery, which would send an
    // inquiry. The first datagram the device receives is therefore the change request.
    discovery.StartMessageProcessThread();
    discovery.StartMessageRecvThread();
    return true;
  }
  // Runs the change while the device answers its request with the texts.
  int32_t Change(CHANGE_IP_PARAM& request, std::vector<std::string> answers, std::string* received = nullptr) {
    std::string got;
    // ChangeDeviceIP blocks its caller until an answer or the time-out, so the device has to
    // answer from a second thread.
    std::thread responder([&] {
      auto d = device.Receive();
      if (!d) return;
      got = d->bytes;
      // Kept so that a test can send an answer after the change has already timed out. Like got,
      // it is written on the responder thread and read after the join, so it needs no lock.
      requestSender = d->sender;
      for (const std::string& a : answers) device.SendTo(d->sender, a);
    });
    const int32_t result = discovery.ChangeDeviceIP(&request);
    // The join has to come before got is copied and before this function returns, because the
    // thread uses locals of this function by reference.
    responder.join();
    if (received != nullptr) *received = got;
    return result;
  }
};

CHANGE_IP_PARAM Request(const std::string& serial = "AA-BB-CC") {
  CHANGE_IP_PARAM r;
  // An answer is matched to the waiting change by this text, so a test that expects a result other
  // than a time-out has to answer with the same serial.
  r.serial = serial;
  r.currentIP = "127.0.0.5";
  r.newIP = "127.0.0.9";
  r.newSubnet = "255.0.0.0";
  r.newGateway = "127.0.0.1";
  r.dhcp = "Off";
  // 4 selects the broadcast discovery when the request goes through the protocol; the multicast
  // test there sets 1.
  r.discoveryType = 4;
  return r;
}

// The new address, mask and gateway are fixed, whatever the request asked for. A test can thus
// tell the values of the answer from those of the request.
std::string Answer(const std::string& serial, const std::string& status) {
  return "[Change IP Response]\nSerial=" + serial +
         "\nNew IP=127.0.0.9\nNew Subnet=255.0.0.0\nNew Gateway=127.0.0.1\n"
         "Status=" +
         status + "\n";
}

TEST(WenBroadcastChangeIP, TheRequestGoesToTheDirectedBroadcastWithItsExactText) {
  ChangeRig rig;
  ASSERT_TRUE(rig.Open());
  CHANGE_IP_PARAM request = Request();
  std::string received;
  EXPECT_EQ(rig.Change(request, {Answer("AA-BB-CC", "Done")}, &received), 0);
  // The length counts 130 characters of text and the closing NUL. The fields are written as "Key =
  // value" with blanks around the sign, while the answers come without them.
  EXPECT_EQ(received, std::string("[Change IP]\nCurrent IP = 127.0.0.5\nSerial = AA-BB-CC\nNew IP = 127.0.0.9\n"
                                  "New Subnet = 255.0.0.0\nNew Gateway = 127.0.0.1\nDHCP = Off\n\0",
                                  131));
}

TEST(WenBroadcastChangeIP, AnswersMapToResults) {
  struct Case {
    const char* status;
    int32_t result;
  };
  // The comparison minds case, so "done" is as unknown as an empty status and gives -1. The value
  // 3 is absent because it stands for the time-out, which no status text produces.
  const Case cases[] = {{"Done", 0}, {"NoSupport", 1}, {"Error", 2}, {"Bad Data", 4}, {"done", -1}, {"", -1}};
  ChangeRig rig;
  ASSERT_TRUE(rig.Open());
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // A MAC of its own for each case, AA-00-00 to AA-00-05, keeps a device or log line of an
    // earlier case from matching a later one.
    const std::string mac = "AA-00-0" + std::to_string(n++);
    auto known = KnownDevice(mac, "127.0.0.5");
    CHANGE_IP_PARAM request = Request(mac);
    request.newIP = "127.0.0.77";  // the answer's texts are taken
    // This needle is the beginning of the longer one counted below. After "Done" the longer text
    // must be there once more, and after another status the count must not change.
    const size_t before = CountInLog("Change IP address OK: Mac [" + mac + "]");
    EXPECT_EQ(rig.Change(request, {Answer(mac, c.status)}), c.result);
    EXPECT_EQ(request.status, c.status);
    EXPECT_EQ(request.newIP, "127.0.0.9");
    EXPECT_EQ(request.newSubnet, "255.0.0.0");
    EXPECT_EQ(request.newGateway, "127.0.0.1");
    const bool done = c.result == 0;
    EXPECT_EQ(CountInLog("Change IP address OK: Mac [" + mac +
                         "], New IP [127.0.0.9], New NM[255.0.0.0], New GW[127.0.0.1]."),
              before + (done ? 1 : 0));
    // No waiting is needed here: when the awaited answer says "Done", the known device has its new
    // address by the time ChangeDeviceIP returns. With another status it keeps the old one.
    EXPECT_EQ(known->GetIPAddress(), done ? "127.0.0.9" : "127.0.0.5");
    known->SetDeleted(true);
  }
}

TEST(WenBroadcastChangeIP, SilenceTimesOutAndLateOrOtherAnswersReachTheRegistry) {
  ChangeRig rig;
  ASSERT_TRUE(rig.Open());
  auto other = KnownDevice("OT-HE-R1", "127.0.0.6");
  auto late = KnownDevice("LA-TE-01", "127.0.0.7");

  // Another serial's "Done" moves that device while the wait goes on.
  CHANGE_IP_PARAM request = Request("AA-BB-CC");
  // The foreign answer goes first, since the request's own answer ends the wait. The result 2
  // shows that the foreign "Done" was not taken as the result of this change.
  EXPECT_EQ(rig.Change(request, {Answer("OT-HE-R1", "Done"), Answer("AA-BB-CC", "Error")}), 2);
  // The count of moved devices runs on over the whole test, so the second move further down waits
  // for 2.
  ASSERT_TRUE(rig.ui.WaitForMoved(1));
  EXPECT_TRUE(WaitForAddress(other, "127.0.0.9"));

  // Silence: 3 after the wait, with the Event line.
  rig.discovery.SetChangeWait(100);
  CHANGE_IP_PARAM silent = Request("LA-TE-01");
  silent.currentIP = "127.0.0.7";
  const std::string line = "Time out when changing IP address of [LA-TE-01] from [127.0.0.7] to [127.0.0.9]";
  const size_t before = CountInLog(line);
  // With no texts to send, the responder still receives the request and stores its sender, which
  // the late answer below needs.
  EXPECT_EQ(rig.Change(silent, {}), 3);
  EXPECT_EQ(CountInLog(line), before + 1);
  // A time-out must leave the registry untouched, because nothing has confirmed the new address.
  EXPECT_EQ(late->GetIPAddress(), "127.0.0.7");
  // Its answer after the time-out counts as unsolicited.
  ASSERT_TRUE(rig.device.SendTo(rig.requestSender, Answer("LA-TE-01", "Done")));
  ASSERT_TRUE(rig.ui.WaitForMoved(2));
  EXPECT_TRUE(WaitForAddress(late, "127.0.0.9"));
  other->SetDeleted(true);
  late->SetDeleted(true);
}

TEST(WenBroadcastChangeIP, WithoutASocketTheChangeTimesOut) {
  RecordingDeviceUi ui;
  LoopbackSubnets net;
  CVkDiscoveryWenPBroadcast discovery(&net.subnets);
  // Without a socket there is neither a request nor an answer, so the call lasts the whole wait
  // before it returns 3. A null request is refused with 4.
  discovery.SetChangeWait(20);
  CHANGE_IP_PARAM request = Request();
  EXPECT_EQ(discovery.ChangeDeviceIP(&request), 3);
  EXPECT_EQ(discovery.ChangeDeviceIP(nullptr), 4);
}

TEST(WenBroadcastChangeIP, ALineBreakInAFieldIsNotSent) {
  ChangeRig rig;
  ASSERT_TRUE(rig.Open());
  struct Case {
    const char* what;
    std::function<void(CHANGE_IP_PARAM&)> spoil;
  };
  // The request is a list of lines, so a line break within a value would start a line of its own:
  // the first case would add "Status = Done" to the text. The NUL case gives a length of 4,
  // because otherwise the string would end at "On".
  const Case cases[] = {
      {"LF in New IP", [](CHANGE_IP_PARAM& r) { r.newIP = "127.0.0.9\nStatus = Done"; }},
      {"CR in Serial", [](CHANGE_IP_PARAM& r) { r.serial += "\r"; }},
      {"NUL in DHCP", [](CHANGE_IP_PARAM& r) { r.dhcp = std::string("On\0x", 4); }},
      {"LF in Current IP", [](CHANGE_IP_PARAM& r) { r.currentIP = "\n"; }},
      {"LF in New Gateway", [](CHANGE_IP_PARAM& r) { r.newGateway = "1\n2"; }},
      {"LF in New Subnet", [](CHANGE_IP_PARAM& r) { r.newSubnet = "\n"; }},
  };
  const std::string line = "Change IP request not sent: a field holds a line break or a NUL.";
  for (const Case& c : cases) {
    CHANGE_IP_PARAM request = Request();
    c.spoil(request);
    const size_t before = CountInLog(line);
    // Called directly and not through rig.Change, whose responder would sit waiting for a datagram
    // that is not sent. The result 4 is shared with the "Bad Data" status and the null request, so
    // the log line is checked as well.
    EXPECT_EQ(rig.discovery.ChangeDeviceIP(&request), 4) << c.what;
    EXPECT_EQ(CountInLog(line), before + 1) << c.what;
  }
  // The first bytes the device gets are those of a valid request.
  CHANGE_IP_PARAM valid = Request();
  std::string received;
  EXPECT_EQ(rig.Change(valid, {Answer("AA-BB-CC", "NoSupport")}, &received), 1);
  EXPECT_EQ(received.rfind("[Change IP]\nCurrent IP = 127.0.0.5\n", 0), 0u);
}

TEST(WenProtocolChangeIP, TheDiscoveryTypeChoosesTheDiscovery) {
  // The kinds have to be registered before the manager is first asked for, because it takes its
  // discoveries when it is built. If another test has built it already, the casts give null and
  // the test is skipped.
  VkDiscovery::RegisterWenDiscoveryKinds();
  auto* manager = VkDiscovery::CVkDiscoveryManager::GetInstance();
  auto* broadcast = dynamic_cast<CVkDiscoveryWenPBroadcast*>(manager->GetWenPBroadcastDiscovery());
  auto* multicast = dynamic_cast<CVkDiscoveryWenPEthernet*>(manager->GetWenPEthernetDiscovery());
  if (broadcast == nullptr || multicast == nullptr) GTEST_SKIP() << "the manager was built before this test";
  WorkModeScope normal(0);
  // The manager's discovery outlives the test and checks the address of its
  // last socket against the PC's adapters on the next run, where loopback
  // is none: for this test 127.0.0.1 is an adapter.
  struct LoopbackAdapter {
    LoopbackAdapter() {
      NetworkCfg::CVkSubnetManager::GetInstance()->SetInterfaceSource([] {
        platform::net::LocalInterface lo;
        lo.name = "test0";
        lo.address = htonl(0x7F000001);
        lo.mask = htonl(0xFF000000);
        lo.up = true;
        return std::vector<platform::net::LocalInterface>{lo};
      });
    }
    // The destructor puts the default source back on each way out of the test, including the early
    // returns of a skip or a failed assertion.
    ~LoopbackAdapter() { NetworkCfg::CVkSubnetManager::GetInstance()->SetInterfaceSource(nullptr); }
  } loopbackAdapter;
  RecordingDeviceUi ui;
  UdpPeer broadcastPeer("127.255.255.255");
  UdpPeer multicastPeer("0.0.0.0");
  ASSERT_TRUE(broadcastPeer.Ok() && multicastPeer.Ok());
  if (!multicastPeer.JoinOnLoopback(kGroup)) GTEST_SKIP() << "the loopback interface carries no multicast here";
  broadcast->SetDestinationPort(broadcastPeer.Port());
  ASSERT_EQ(broadcast->CreateUDPSocket("127.0.0.1"), 1);
  broadcast->StartMessageProcessThread();
  broadcast->StartMessageRecvThread();
  broadcast->SetChangeWait(10000);
  multicast->SetHostAddressSource([] { return std::vector<std::string>{"127.0.0.1"}; });
  multicast->SetSendPort(multicastPeer.Port());
  // Kept short because this change is certain to time out: no receive thread of the multicast
  // discovery runs.
  multicast->SetChangeWait(50);

  P::CVkProtocolWen protocol;
  CHANGE_IP_PARAM byBroadcast = Request();
  std::thread responder([&] {
    if (auto d = broadcastPeer.Receive()) broadcastPeer.SendTo(d->sender, Answer("AA-BB-CC", "NoSupport"));
  });
  // The result 1 can only come from the "NoSupport" that the broadcast peer sends, so it shows
  // which discovery carried the request.
  EXPECT_EQ(protocol.DevIoctrl(P::WEN_IOCTRL_CHANGE_IP, &byBroadcast), 1);
  responder.join();

  CHANGE_IP_PARAM byMulticast = Request();
  byMulticast.discoveryType = 1;
  EXPECT_EQ(protocol.DevIoctrl(P::WEN_IOCTRL_CHANGE_IP, &byMulticast), 3) << "no receive thread runs";
  // The time-out alone would not show that something was sent. The datagram received on the group
  // does.
  auto got = multicastPeer.Receive();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->bytes.rfind("[Change IP]\nCurrent IP = 127.0.0.5\n", 0), 0u);
  // The discovery belongs to the manager and does not end with this scope, so its threads are
  // stopped by hand before the peers and the recording UI are gone.
  broadcast->StopDiscoveryThread();
}

// --- multicast ------------------------------------------------------------------------------

// A multicast discovery on loopback: it sends to a device joined to the group
// on lo and receives on an ephemeral port.
struct MulticastRig {
  RecordingDeviceUi ui;
  UdpPeer device{"0.0.0.0"};  // a socket bound to 127.0.0.1 gets nothing sent to the group
  LoopbackSubnets net;
  CVkDiscoveryWenPEthernet discovery;
  bool joined = false;

  // The discovery gets a pointer into net, so net has to stay declared before it: members are
  // built in the order of declaration, whatever the order in this list.
  explicit MulticastRig(const std::string& local = "127.0.0.1") : net(local), discovery(&net.subnets) {
    joined = device.Ok() && device.JoinOnLoopback(kGroup);
    discovery.SetHostAddressSource([] { return std::vector<std::string>{"127.0.0.1"}; });
    discovery.SetSendPort(device.Port());
    // Port 0 lets the system choose a free port, so the real number is known once the socket is
    // open. Reply therefore asks for it at the time of sending.
    discovery.SetReceivePort(0);
    // The receive thread comes back at least this often when nothing arrives, which keeps stopping
    // it quick.
    discovery.SetReceiveTimeout(50);
    discovery.SetChangeWait(10000);
  }
  // Stopping here ends the receive thread while the members it works with still exist.
  ~MulticastRig() { discovery.StopDiscoveryThread(); }
  // Answers go straight to the discovery's own port and not to the group.
  bool Reply(const std::string& text) { return device.SendTo("127.0.0.1", discovery.GetReceivePort(), text); }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in. In a
// helper it would leave the helper and the test would run on.
#define SKIP_WITHOUT_LOOPBACK_MULTICAST(rig) \
  if (!(rig).joined) GTEST_SKIP() << "the loopback interface carries no multicast here"

TEST(WenMulticastDiscovery, OneStartSendsOneInquiryFromEveryAddress) {
  MulticastRig rig;
  SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
  rig.discovery.SetHostAddressSource([] { return std::vector<std::string>{"127.0.0.1", "127.0.0.2"}; });
  EXPECT_EQ(rig.discovery.StartDiscovery(), S_OK);
  std::vector<std::string> senders;
  for (int i = 0; i < 2; ++i) {
    auto d = rig.device.Receive();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->bytes, kFullInquiry);
    // A time to live of 1 keeps a multicast datagram from being forwarded by routers.
    EXPECT_EQ(d->ttl, 1);
    senders.push_back(d->SenderText());
  }
  // Sorted because the test does not fix which address sends first.
  std::sort(senders.begin(), senders.end());
  EXPECT_EQ(senders, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
  EXPECT_FALSE(rig.device.Receive(50)) << "one datagram per address";
  // Not a multicast group: nothing is sent.
  rig.discovery.SetGroup("127.0.0.1");
  EXPECT_EQ(rig.discovery.SendDiscovery(), E_FAIL);
}

TEST(WenMulticastDiscovery, RepliesBecomeDevicesOfType1) {
  for (const char* local : {"127.0.0.1", "0.0.0.0"}) {
    SCOPED_TRACE(local);
    MulticastRig rig(local);
    SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
    rig.discovery.StartDiscovery();
    if (!rig.discovery.IsSocketOpen()) {
      ASSERT_STREQ(local, "0.0.0.0") << "the loopback socket opens";
      GTEST_SKIP() << "no interface takes the group for any address here";
    }
    ASSERT_TRUE(rig.Reply("[Panel]\nName=CP\nSerial=PN-2\nIP=127.0.0.1\nPort=6000\n"));
    ASSERT_TRUE(rig.ui.WaitForAdded(1));
    auto added = rig.ui.AddedDevices();
    EXPECT_NE(std::dynamic_pointer_cast<CVkPanel>(added[0].device), nullptr);
    EXPECT_EQ(added[0].device->GetDeviceIndex(), 1);
  }
}

TEST(WenMulticastDiscovery, AFullSizedDatagramIsLoggedAndStillParsed) {
  MulticastRig rig;
  SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
  rig.discovery.StartDiscovery();
  // The "#" turns the filler into a comment line, so the cut does not damage a field. The parser
  // splits the long line into pieces, and the later ones hold neither "=" nor a section header and
  // are skipped as well.
  std::string text = "[Panel]\nName=BIG\nIP=127.0.0.1\n#";
  // The head is 31 characters long, so 16453 filler characters bring the text to 16484, 100 more
  // than the receive buffer takes.
  text += std::string(16384 + 100 - text.size(), 'x');  // arrives cut to 16384 bytes
  const std::string line = "Max data received. Increase MAX_MSG_SIZE in discovery.";
  const size_t before = CountInLog(line);
  ASSERT_TRUE(rig.Reply(text));
  ASSERT_TRUE(rig.ui.WaitForAdded(1));
  EXPECT_EQ(CountInLog(line), before + 1);
  EXPECT_EQ(std::dynamic_pointer_cast<CVkPanel>(rig.ui.AddedDevices()[0].device)->GetPanelType(), "BIG");
}

// The receive thread re-creates its socket after a change's request once its
// receive returns; a long receive time-out keeps the answers on the socket
// that is open when they are sent.
constexpr int64_t kLongReceiveMs = 3000;

TEST(WenMulticastDiscovery, AChangeTimesOutAndItsLateAnswerMovesTheDevice) {
  MulticastRig rig;
  SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
  // Set before the start so that the thread's first receive already uses it.
  rig.discovery.SetReceiveTimeout(kLongReceiveMs);
  rig.discovery.StartDiscovery();
  // Takes the inquiry out of the socket; otherwise the later Receive would return it in place of
  // the change request.
  ASSERT_TRUE(rig.device.Receive());  // the inquiry
  auto known = KnownDevice("MC-00-01", "127.0.0.5");
  rig.discovery.SetChangeWait(100);
  CHANGE_IP_PARAM request = Request("MC-00-01");
  request.discoveryType = 1;
  // The change gives up after 100 ms while the thread's receive can go on for 3000 ms, so the late
  // answer still meets the same open socket.
  EXPECT_EQ(rig.discovery.ChangeDeviceIP(&request), 3);
  auto got = rig.device.Receive();
  ASSERT_TRUE(got);
  EXPECT_EQ(got->bytes.rfind("[Change IP]\nCurrent IP = 127.0.0.5\nSerial = MC-00-01\n", 0), 0u);
  EXPECT_EQ(got->ttl, 1);
  EXPECT_EQ(known->GetIPAddress(), "127.0.0.5");
  ASSERT_TRUE(rig.Reply(Answer("MC-00-01", "Done")));
  ASSERT_TRUE(rig.ui.WaitForMoved(1));
  EXPECT_TRUE(WaitForAddress(known, "127.0.0.9"));
  known->SetDeleted(true);
}

TEST(WenMulticastDiscovery, AnAnswerInTimeEndsTheChange) {
  MulticastRig rig;
  SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
  rig.discovery.SetReceiveTimeout(kLongReceiveMs);
  rig.discovery.StartDiscovery();
  ASSERT_TRUE(rig.device.Receive());
  CHANGE_IP_PARAM request = Request("MC-00-02");
  // The answer ends the wait: a long one keeps a loaded machine from timing out.
  rig.discovery.SetChangeWait(30000);
  // An answer that lands while the receive thread remakes its socket is lost,
  // as it would be from a device; a device that gets no commit answers again.
  std::atomic<bool> ended{false};
  std::thread responder([&] {
    if (!rig.device.Receive()) return;
    // Repeats the answer every 200 ms until the change has returned, so a single lost datagram
    // does not decide the test.
    while (!ended) {
      rig.Reply(Answer("MC-00-02", "Bad Data"));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  EXPECT_EQ(rig.discovery.ChangeDeviceIP(&request), 4);
  // Must come before the join: the responder's loop ends on this flag alone once it has received
  // the request.
  ended = true;
  responder.join();
  EXPECT_EQ(request.status, "Bad Data");
}

TEST(WenMulticastDiscovery, StopJoinsTheThreadAndAStartAfterwardsWorks) {
  MulticastRig rig;
  SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
  rig.discovery.StartDiscovery();
  ASSERT_TRUE(rig.device.Receive());
  EXPECT_TRUE(rig.discovery.IsThreadRunning());
  // The thread and the socket are both gone when the stop returns, so the checks after it need no
  // polling.
  EXPECT_EQ(rig.discovery.StopDiscoveryThread(), S_OK);
  EXPECT_FALSE(rig.discovery.IsThreadRunning());
  EXPECT_FALSE(rig.discovery.IsSocketOpen());
  rig.discovery.StartDiscovery();
  // The second start sends an inquiry of its own, and the reply after it shows that the new socket
  // is being read.
  ASSERT_TRUE(rig.device.Receive());
  ASSERT_TRUE(rig.Reply("[Panel]\nName=CP\nIP=127.0.0.1\n"));
  EXPECT_TRUE(rig.ui.WaitForAdded(1));
}

TEST(WenMulticastDiscovery, AReceiveErrorEndsTheThreadUntilStopped) {
  MulticastRig rig;
  SKIP_WITHOUT_LOOPBACK_MULTICAST(rig);
  rig.discovery.SetGroup("127.0.0.1");  // no group: the receive socket is not made
  rig.discovery.StartDiscovery();
  // The result is left unused because the next line makes the same check and carries the message.
  vktest::Eventually([&] { return !rig.discovery.IsThreadRunning(); });
  EXPECT_FALSE(rig.discovery.IsThreadRunning()) << "the thread ends by itself";
  rig.discovery.StartDiscovery();
  EXPECT_FALSE(rig.discovery.IsThreadRunning()) << "an ended thread is not started again before a stop";
  // The stop clears the state of the ended thread even though there is nothing left to interrupt.
  EXPECT_EQ(rig.discovery.StopDiscoveryThread(), S_OK);
  // On Linux 9 is EBADF, which a receive on a socket that was not made gives. The log may hold
  // such lines from other tests, hence at least one and not exactly one.
  EXPECT_GE(CountInLog("Discovery received error: error code 9 ["), 1u);
}

// --- diagnosis ------------------------------------------------------------------------------

TEST(WenDiagnose, AnAnswerAtOnceIdentifiesTheDevice) {
  struct Case {
    const char* reply;
    const char* kind;
  };
  const Case cases[] = {
      {"[Palvey]\nIPAddr=127.0.0.1\nSubnet=255.0.0.0\nGateway=127.0.0.254\nDHCP=On\nSerial=PS-1\nMACAddr=00-AA\n"
       "IPPort=5000\n",
       "Palvey"},
      {"[Dorrin]\nIPAddr=127.0.0.1\nSubnet=255.0.0.0\nGateway=127.0.0.254\nSerial=PS-1\nMACAddr=00-AA\n"
       "IPPort=5000\n",
       "Dorrin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RecordingDeviceUi ui;
    UdpPeer device;
    LoopbackSubnets net;
    CVkDiscoveryWenPDiagnose diagnose(&net.subnets);
    diagnose.SetDestinationPort(device.Port());
    diagnose.SetTargetAddress("127.0.0.1");
    // One step is long enough for the answer to fall within the first. The progress callback is
    // called for steps that pass without an answer, so positions must stay empty.
    diagnose.SetWaitStep(10000);
    std::thread responder([&] {
      if (auto d = device.Receive()) {
        EXPECT_EQ(d->bytes, kFullInquiry);
        device.SendTo(d->sender, c.reply);
      }
    });
    diagnose.StartDiscovery();
    std::vector<int> positions;
    // Blocks this thread until the answer is in or the steps are used up, which is why the device
    // answers from a thread of its own.
    EXPECT_TRUE(diagnose.CheckActiveBySync([&](int p) { positions.push_back(p); }));
    responder.join();
    EXPECT_TRUE(positions.empty());
    const VkDiscovery::WEN_DIAGNOSE_RESULT r = diagnose.GetResult();
    EXPECT_EQ(r.ip, "127.0.0.1");
    EXPECT_EQ(r.subnet, "255.0.0.0");
    EXPECT_EQ(r.gateway, "127.0.0.254");
    // The Dorrin reply above has no DHCP line, so this field is compared for the Palvey alone.
    if (c.kind == std::string("Palvey")) {
      EXPECT_EQ(r.dhcp, "On");
    }
    EXPECT_EQ(r.serial, "PS-1");
    EXPECT_EQ(r.mac, "00-AA");
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.port, 5000);
    // The diagnosis goes through the same kind of reply as a discovery, but its device must not
    // reach the registry's UI.
    EXPECT_TRUE(ui.AddedDevices().empty()) << "the diagnosis keeps what it finds";
  }
}

TEST(WenDiagnose, SilenceGivesFalseAfterTenSteps) {
  UdpPeer device;
  LoopbackSubnets net;
  CVkDiscoveryWenPDiagnose diagnose(&net.subnets);
  diagnose.SetDestinationPort(device.Port());
  diagnose.SetTargetAddress("127.0.0.1");
  diagnose.SetWaitStep(1);
  diagnose.StartDiscovery();
  std::vector<int> positions;
  EXPECT_FALSE(diagnose.CheckActiveBySync([&](int p) { positions.push_back(p); }));
  // The progress starts at 60 and rises by 4 with each step: 60 + 4 * 9 = 96 for the tenth.
  EXPECT_EQ(positions, (std::vector<int>{60, 64, 68, 72, 76, 80, 84, 88, 92, 96}));
  // The inquiry has been waiting in the peer's socket since the start, so it can still be read
  // after the wait is over.
  EXPECT_EQ(device.Receive()->bytes, kFullInquiry);
}

}  // namespace
