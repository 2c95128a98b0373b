/*
 * Checks how a P2 device talks to its protocol: the parameter records it builds for each call, how
 * failures and exceptions come back as results, and how received frames reach its handler. Most
 * tests attach a scripted protocol that records each call and can be told to fail or throw. The
 * loopback tests put the real protocol and transport on a TCP socket instead, with a small server
 * as the other end. A device must be wired to the protocol to receive and must be given the
 * protocol to send, and the I/O service must be initialized before a transport is used.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "FakeDeviceServices.h"
#include "LogText.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "platform/Sync.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkIOCP.h"
#include "vorlign/communication/VkProtocolP2.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/devices/VkP2Device.h"

using VkProtocol::CVkProtocol;
using namespace VkProtocol;

namespace {

// Builds a frame as it travels: a big-endian type in four bytes, a big-endian payload length in
// four bytes, then the payload. Type 205 with two payload bytes makes 10 bytes.
std::vector<uint8_t> WireFrame(uint32_t type, std::vector<uint8_t> payload) {
  std::vector<uint8_t> f(8);
  platform::PutBE32(f.data(), type);
  platform::PutBE32(f.data() + 4, static_cast<uint32_t>(payload.size()));
  f.insert(f.end(), payload.begin(), payload.end());
  return f;
}

// A protocol that answers from a script and records what it was asked.
class ScriptedIoctlProtocol : public CVkProtocol {
 public:
  int32_t DevIoctrl(uint32_t code, void* argument) override {
    codes.push_back(code);
    // Sending is handled ahead of the general throw check because the caller has already given the
    // message away. Taking ownership first frees it even when the script throws.
    if (code == P2_IOCTRL_SEND) {
      std::unique_ptr<P2Message> message(static_cast<P2Message*>(argument));  // ours now, freed in every case
      if (throwOn == code) throw std::runtime_error("link down");
      sentTypes.push_back(message->Type());
      return sendResult;
    }
    if (throwOn == code) throw std::runtime_error("link down");
    switch (code) {
      case P2_IOCTRL_CONNECT:
        lastConnect = *static_cast<P2_CONNECT_PARAM*>(argument);
        return connectResult;
      case P2_IOCTRL_DISCONNECT:
        return 0;
      case P2_IOCTRL_IS_CONNECTED:
        *static_cast<int32_t*>(argument) = connected;
        return 0;
      case P2_IOCTRL_CONNECTION_CHECK:
        lastCheck = *static_cast<P2_CONNECTION_CHECK_PARAM*>(argument);
        // This call returns its answer through the argument. The return value only says that the
        // call itself worked.
        static_cast<P2_CONNECTION_CHECK_PARAM*>(argument)->result = 1;
        return 0;
      default:
        return E_FAIL;
    }
  }
  int32_t ReceiveBuff(void*) override { return 0; }
  void Deliver(const std::vector<uint8_t>& frame) { DeliverMessage(frame.data()); }

  std::vector<uint32_t> codes;
  std::vector<uint32_t> sentTypes;
  P2_CONNECT_PARAM lastConnect;
  P2_CONNECTION_CHECK_PARAM lastCheck;
  uint32_t throwOn = 0;
  int32_t connectResult = 0;
  int32_t sendResult = 0;
  int32_t connected = 1;
};

// A P2 device that records what it receives, throws on request, and lends
// out the protocol calls of its base.
class TestP2Device : public CVkP2Device {
 public:
  // The throw comes before anything is stored, so a failing message leaves no entry and does not
  // set the event.
  void HandleRecvMsg(const P2MessageHeader* message) override {
    uint32_t type = message->Type();
    const auto* payload = reinterpret_cast<const uint8_t*>(message) + P2_HEADER_SIZE;
    if (type == throwOnType) throw std::runtime_error("bad record");
    std::lock_guard<std::mutex> g(mutex);
    // Copies the payload, so the record stays valid after the frame's buffer is gone.
    received.push_back({type, std::vector<uint8_t>(payload, payload + message->Length())});
    arrived.Set();
  }
  int SendP2TCPMessage(std::unique_ptr<P2Message> message) override { return P2Send(std::move(message)); }
  int Connect() override { return P2Connect(GetGUID(), GetIPAddress(), GetPort()); }
  int Disconnect() override { return P2Disconnect(); }
  int IsConnectionValid() override { return P2IsConnected(); }
  int Check(int mode) { return P2ConnectionCheck(GetIPAddress(), GetPort(), mode); }

  void BeginDownload() override { hooks += "B"; }
  void EndDownload() override { hooks += "E"; }
  void AfterDownload() override { hooks += "A"; }

  std::mutex mutex;
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> received;
  platform::Event arrived{false, false};
  uint32_t throwOnType = 0;
  std::string hooks;
};

std::string CurrentLogText() { return vktest::LogText(); }

// Both steps are needed: WireProtocol directs received messages to the device, and SetProtocol
// gives the device the protocol for its own calls. The pointer is returned so that a test can go
// on scripting it.
std::shared_ptr<ScriptedIoctlProtocol> Attach(const std::shared_ptr<TestP2Device>& d) {
  auto protocol = std::make_shared<ScriptedIoctlProtocol>();
  d->WireProtocol(*protocol);
  d->SetProtocol(protocol);
  return protocol;
}

}  // namespace

TEST(VkP2Device, BaseFreesUnsentMessagesAndIgnoresReceived) {
  auto d = std::make_shared<CVkP2Device>();
  // The base class has no way to send. It still takes the message over and must free it, and the
  // negative result tells the caller that nothing went out.
  EXPECT_LT(d->SendP2TCPMessage(P2Message::Create(224, 0)), 0) << "freed unsent (ASan checks the free)";
  auto frame = WireFrame(7, {1, 2});
  EXPECT_EQ(CVkP2Device::MsgReceiveCallback(d.get(), frame.data()), 0);
  EXPECT_EQ(CVkP2Device::MsgReceiveCallback(nullptr, frame.data()), 0) << "a device that is gone";
  EXPECT_TRUE(d->IsDownloadable());
}

TEST(VkP2Device, ConditionFlags) {
  auto d = std::make_shared<CVkP2Device>();
  // A flag that was never set reads as 0. The key 0x10002 does not fit into 16 bits, so a
  // shortened key would show up here.
  EXPECT_EQ(d->GetConditionFlag(0x10002), 0);
  d->SetConditionFlag(0x10002, 1);
  d->SetConditionFlag(7, 3);
  EXPECT_EQ(d->GetConditionFlag(0x10002), 1);
  EXPECT_EQ(d->GetConditionFlag(7), 3);
  d->SetConditionFlag(7, 0);
  EXPECT_EQ(d->GetConditionFlag(7), 0);
}

TEST(VkP2Device, ProtocolCallsBuildTheirRecords) {
  auto d = std::make_shared<TestP2Device>();
  // The GUID and the IP address differ in their last number, 20 against 21, so a connect record
  // with the two mixed up would be noticed.
  d->SetGUID("10.0.0.20_HA_0");
  d->SetIPAddress("10.0.0.21");
  d->SetPort(18002);
  auto protocol = Attach(d);

  EXPECT_EQ(d->Connect(), 0);
  EXPECT_EQ(protocol->lastConnect.address, "10.0.0.21");
  EXPECT_EQ(protocol->lastConnect.guid, "10.0.0.20_HA_0");
  EXPECT_EQ(protocol->lastConnect.port, 18002);
  EXPECT_EQ(d->IsConnectionValid(), 1);
  // The protocol reports the connection state through its argument, and the device passes it on as
  // its own result.
  protocol->connected = 0;
  EXPECT_EQ(d->IsConnectionValid(), 0);
  EXPECT_EQ(d->Check(1), 1);
  EXPECT_EQ(protocol->lastCheck.mode, 1);
  EXPECT_EQ(protocol->lastCheck.host, "10.0.0.21");
  EXPECT_EQ(d->SendP2TCPMessage(P2Message::Create(224, 0)), 0);
  EXPECT_EQ(protocol->sentTypes, std::vector<uint32_t>{224});
  EXPECT_EQ(d->Disconnect(), 0);
}

// A connect or send whose protocol call fails or throws is a failure.
TEST(VkP2Device, FailingOrThrowingProtocolCallsAreFailures) {
  vktest::ScriptedUiServices ui;
  vktest::ScopedUiServices uiScope(ui);
  auto d = std::make_shared<TestP2Device>();
  // Without a protocol, connect and send fail with a result and not with an exception.
  EXPECT_LT(d->Connect(), 0) << "no protocol";
  EXPECT_LT(d->SendP2TCPMessage(P2Message::Create(224, 0)), 0) << "no protocol: freed unsent";
  EXPECT_EQ(d->IsConnectionValid(), 0);

  auto protocol = Attach(d);
  // Here the calls return errors without throwing, and the device has to pass them on as negative
  // results.
  protocol->connectResult = E_FAIL;
  protocol->sendResult = E_ABORT;
  EXPECT_LT(d->Connect(), 0);
  EXPECT_LT(d->SendP2TCPMessage(P2Message::Create(224, 0)), 0);

  const uint32_t throwing[] = {P2_IOCTRL_CONNECT, P2_IOCTRL_SEND, P2_IOCTRL_DISCONNECT};
  for (uint32_t code : throwing) {
    protocol->throwOn = code;
    int result = code == P2_IOCTRL_CONNECT ? d->Connect()
                 : code == P2_IOCTRL_SEND  ? d->SendP2TCPMessage(P2Message::Create(224, 0))
                                           : d->Disconnect();
    EXPECT_LT(result, 0) << std::hex << code;
  }
  // The connection query turns an exception into 0, since callers read it as yes or no. A negative
  // value would count as true.
  protocol->throwOn = P2_IOCTRL_IS_CONNECTED;
  EXPECT_EQ(d->IsConnectionValid(), 0);
  // Three throwing calls in the loop plus the query make 4 boxes. The failures that were only
  // returned as errors add none.
  EXPECT_EQ(ui.Boxes().size(), 4u) << "every exception is reported";
}

TEST(VkP2Device, RealProtocolWithoutConnectionReportsFailure) {
  auto d = std::make_shared<TestP2Device>();
  d->SetIPAddress("127.0.0.1");
  // This protocol has no transport attached, so it must fail by itself without the help of a
  // script.
  auto protocol = std::make_shared<CVkProtocolP2>();
  d->WireProtocol(*protocol);
  d->SetProtocol(protocol);
  EXPECT_LT(d->Connect(), 0) << "no transport";
  EXPECT_LT(d->SendP2TCPMessage(P2Message::Create(224, 0)), 0) << "not connected";
}

TEST(VkP2Device, ReceiveCallbackReportsAnExceptionAndTheNextMessageArrives) {
  vktest::ScriptedUiServices ui;
  // Supplies the answer for the message box that reports the exception.
  ui.QueueAnswer(IDCANCEL);
  vktest::ScopedUiServices uiScope(ui);
  auto d = std::make_shared<TestP2Device>();
  auto protocol = Attach(d);
  d->throwOnType = 8;

  auto bad = WireFrame(8, {0, 1, 2});
  // The callback is the boundary where an exception from the handler stops: it is logged, shown in
  // a box and turned into -1.
  EXPECT_EQ(CVkP2Device::MsgReceiveCallback(d.get(), bad.data()), -1);
  EXPECT_NE(CurrentLogText().find("MsgReceiveCallback()"), std::string::npos);
  EXPECT_EQ(ui.Boxes().size(), 1u);

  // The same failing frame now takes the way through the protocol. The following frame must still
  // be delivered, so one entry is recorded and not two.
  protocol->Deliver(bad);
  protocol->Deliver(WireFrame(205, {0xAA, 0xBB}));
  ASSERT_EQ(d->received.size(), 1u);
  EXPECT_EQ(d->received[0].first, 205u);
  EXPECT_EQ(d->received[0].second, (std::vector<uint8_t>{0xAA, 0xBB}));
}

TEST(VkP2Device, ProtocolHoldsTheDeviceWeakly) {
  auto d = std::make_shared<TestP2Device>();
  auto protocol = std::make_shared<ScriptedIoctlProtocol>();
  d->WireProtocol(*protocol);
  std::weak_ptr<CVkDevice> weak = d;
  // The protocol is wired and still alive, so expiry here shows that it does not own the device.
  d.reset();
  EXPECT_TRUE(weak.expired());
  protocol->Deliver(WireFrame(205, {}));  // user gone: the callback gets null and does nothing
}

TEST(VkP2Device, DownloadRunsTheDialogBetweenTheHooks) {
  vktest::FakeDeviceServices services;
  vktest::ScopedDeviceServices scope(services);
  auto d = std::make_shared<TestP2Device>();
  FLASH_IMAGE_INFO header;

  services.downloadSucceeds = false;
  EXPECT_EQ(d->DoDownload("/images/a.kbn", header, true), 0);
  // Ending the download is tied to having begun it, whatever the dialog's result. The third hook
  // runs only after success.
  EXPECT_EQ(d->hooks, "BE") << "a cancelled download ends without AfterDownload";

  d->hooks.clear();
  services.downloadSucceeds = true;
  EXPECT_EQ(d->DoDownload("/images/a.kbn", header, true), 1);
  EXPECT_EQ(d->hooks, "BEA");
  // Both runs reached the dialog, the cancelled one included.
  EXPECT_EQ(services.downloads.size(), 2u);
}

// --- over a real TCP connection on 127.0.0.1 -------------------------------------

namespace {

// A one-client server on the loopback address. It binds to port 0 so that the system picks a free
// port, and Port returns the number that was assigned.
class LoopbackServer {
 public:
  LoopbackServer() {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(listen_, 1);
    socklen_t len = sizeof a;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
  }
  ~LoopbackServer() {
    // The peer exists only after a successful Accept; until then it is -1 and must not be closed.
    if (peer_ >= 0) ::close(peer_);
    ::close(listen_);
  }
  int Port() const { return port_; }
  bool Accept() {
    if (!vktest::WaitReadable(listen_, vktest::kNoTimeout)) return false;
    peer_ = ::accept(listen_, nullptr, nullptr);
    return peer_ >= 0;
  }
  bool ReadExactly(size_t n) {
    std::vector<uint8_t> buf(n);
    size_t got = 0;
    while (got < n) {
      if (!vktest::WaitReadable(peer_, vktest::kNoTimeout)) return false;
      // TCP may hand over fewer bytes than asked for, so the loop adds them up. A result of 0
      // means that the peer has closed.
      ssize_t r = ::recv(peer_, buf.data() + got, n - got, 0);
      if (r <= 0) return false;
      got += static_cast<size_t>(r);
    }
    return true;
  }
  // MSG_NOSIGNAL turns a write to a closed connection into an error result, where SIGPIPE would
  // end the test program.
  void Write(const std::vector<uint8_t>& bytes) { (void)::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

 private:
  int listen_ = -1;
  int peer_ = -1;
  int port_ = 0;
};

}  // namespace

TEST(VkP2DeviceLoopback, ExceptionInHandlerDoesNotStopTheConnection) {
  vktest::ScriptedUiServices ui;
  ui.QueueAnswer(IDCANCEL);
  vktest::ScopedUiServices uiScope(ui);
  ASSERT_TRUE(VkCommunication::CVkIOCP::GetInstance()->Init());
  {
    LoopbackServer server;
    auto d = std::make_shared<TestP2Device>();
    d->SetIPAddress("127.0.0.1");
    d->SetPort(server.Port());
    d->throwOnType = 8;

    auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
    transport->SetHostAndPort("127.0.0.1", server.Port());
    auto protocol = std::make_shared<CVkProtocolP2>();
    protocol->AttachCommunication(std::move(transport));
    d->WireProtocol(*protocol);
    d->SetProtocol(protocol);
    // Drops the test's own reference, so the protocol lives on through the device.
    protocol.reset();

    ASSERT_GE(d->Connect(), 0);
    ASSERT_TRUE(server.Accept());
    ASSERT_GE(d->SendP2TCPMessage(P2Message::Create(224, 0)), 0);  // "Request ping" starts the reads
    // The request has no payload, so the header of 8 bytes is the whole frame.
    ASSERT_TRUE(server.ReadExactly(8));

    // The failing frame is 8 + 128 = 136 bytes and the good one 8 + 4 = 12. They go out in one
    // write, so the good one is found only if the receiver steps over exactly 136 bytes despite
    // the exception.
    auto bad = WireFrame(8, std::vector<uint8_t>(128, 0x11));
    auto good = WireFrame(205, {0, 0, 0, 1});
    std::vector<uint8_t> both = bad;
    both.insert(both.end(), good.begin(), good.end());
    server.Write(both);

    ASSERT_TRUE(d->arrived.Wait()) << "the message after the failing one still arrives";
    {
      // Messages arrive on a thread of the I/O service, so the list is read under the same lock
      // that the handler takes.
      std::lock_guard<std::mutex> g(d->mutex);
      ASSERT_EQ(d->received.size(), 1u);
      EXPECT_EQ(d->received[0].first, 205u);
    }
    EXPECT_NE(CurrentLogText().find("MsgReceiveCallback()"), std::string::npos);
    EXPECT_EQ(d->Disconnect(), 0);
    // The protocol and its transport are released here, before the I/O service shuts down below.
    d->DeleteProtocol();
  }
  VkCommunication::CVkIOCP::GetInstance()->Shutdown();
}

TEST(VkP2DeviceLoopback, ConnectToAClosedPortIsAFailure) {
  ASSERT_TRUE(VkCommunication::CVkIOCP::GetInstance()->Init());
  int port;
  {
    // The server closes its socket at the end of this block. Nothing listens on the port
    // afterwards, so the connect is refused.
    LoopbackServer probe;  // a port that was free a moment ago
    port = probe.Port();
  }
  auto d = std::make_shared<TestP2Device>();
  d->SetIPAddress("127.0.0.1");
  auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
  transport->SetHostAndPort("127.0.0.1", port);
  auto protocol = std::make_shared<CVkProtocolP2>();
  protocol->AttachCommunication(std::move(transport));
  d->WireProtocol(*protocol);
  d->SetProtocol(protocol);
  EXPECT_LT(d->Connect(), 0);
  EXPECT_EQ(d->IsConnectionValid(), 0);
  d->DeleteProtocol();
  VkCommunication::CVkIOCP::GetInstance()->Shutdown();
}
