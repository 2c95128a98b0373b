// USB discovery: the chunk handling of one port as a table over the
// scripted in-memory bridge, then scripted boxes on pseudo-terminal bridges
// found, connected and re-probed as the shell does it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LogText.h"
#include "TestSupport.h"
#include "UsbBoxTestSupport.h"
#include "WenDiscoveryTestSupport.h"
#include "platform/Messages.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "platform/usb/ScriptedBridgeBackend.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/registry/VkDiscoveryWenPSerialPort.h"

namespace {

using platform::usb::PtyBridgeBackend;
using platform::usb::ScopedBackend;
using platform::usb::ScriptedBridgeBackend;
using VkDiscovery::CVkDiscoveryWenPSerialPort;
using vktest::LogText;
using vktest::RecordingDeviceUi;
using vktest::ScriptedUsbBox;

// SOH opens a discovery reply and EOT closes it; ETX opens a serial-number answer and ACK closes
// it. They are strings, not characters, so that + joins them with literals in the tables below.
const std::string SOH(1, '\x01');
const std::string ETX(1, '\x03');
const std::string EOT(1, '\x04');
const std::string ACK(1, '\x06');

// The alias deliberately ends in two double quotes: ReplyFillsTheBox expects one of them to be
// removed and the pair around the name to stay.
const std::string kDorrinIni =
    "[Dorrin]\r\nAlias = \"Studio A\"\"\r\nType = 2\r\nSerial = D100\r\nIPAddr = 10.0.0.7\r\n"
    "MACAddr = 00-11-22-33-44-55\r\nAPPVER = 1.2\r\nSFPPorts = 4\r\nFPGAVER = 9.9\r\n";
// The section name picks the device class: [PalveyDL] becomes a CVkUSBPalvey that reports itself
// as DL, where [Dorrin] becomes a CVkDorrin.
const std::string kPalveyIni = "[PalveyDL]\r\nSerial = P200\r\nFPGAVER = 3.1\r\nSTYPE = 7\r\nDHCP = On\r\n";

// The main frame as a queue the test pumps: console text arrives here.
class RecordingMainFrame {
 public:
  // The handler runs while the target is being pumped and appends the text in the order of the
  // messages. A message whose payload is of another type gives null and is passed over.
  RecordingMainFrame()
      : target_([this](platform::Message& m) -> platform::LRESULT {
          if (m.msg == vkmsg::UM_COMM_RECV_CHAR)
            if (auto* r = m.PayloadAs<VkProtocol::COMM_RECV_CHAR>()) console += r->text;
          return 0;
        }) {
    target_.TakeOwnership();
    CVkWorkSpace::GetInstance()->SetMainFrame(target_.GetSafeHwnd());
  }
  // The workspace outlives this object, so its handle is cleared here, before target_ is
  // destroyed, and no later text is addressed to a target that is gone.
  ~RecordingMainFrame() { CVkWorkSpace::GetInstance()->SetMainFrame(0); }
  platform::QueueTarget& Target() { return target_; }
  std::string console;

 private:
  platform::QueueTarget target_;
};

// One port of the discovery over the in-memory bridge, fed by hand.
struct OnePort {
  // The order of the members matters. They are destroyed in reverse, so the discovery goes first,
  // while the bridge, the device list and the main frame it reports to still exist.
  ScriptedBridgeBackend bridges;
  ScopedBackend installed{bridges};
  RecordingDeviceUi ui;
  RecordingMainFrame frame;
  CVkDiscoveryWenPSerialPort discovery;
  VkCommunication::CVkComSerialPort* port = nullptr;

  OnePort() {
    bridges.AddDevice();
    // The interval is long so that the sender does not repeat its request while a test is running;
    // it has to be set before the start.
    discovery.SetSendInterval(600000);
    discovery.StartDiscovery();
    // The port is looked up after the start. The cast gives null if there is no such transport,
    // which ChunksOfOnePort checks before it feeds anything.
    port = dynamic_cast<VkCommunication::CVkComSerialPort*>(discovery.GetWenPSerialPortCommunication(0));
  }
  // Calls the receive callback directly on the test's thread, as if the port had delivered the
  // bytes. The record needs a writable buffer, hence the copy, which lives just until the call
  // returns. The length is passed along, so the control bytes need no special care.
  void Feed(const std::string& bytes) {
    std::string copy = bytes;
    VkCommunication::SERIAL_RECEIVE_DATA record{copy.data(), static_cast<int32_t>(copy.size()), port};
    EXPECT_EQ(CVkDiscoveryWenPSerialPort::COMRecvMsgCallBack(&discovery, &record), 0);
  }
  // Console text waits in the queue as messages, so it has to be pumped before it can be read.
  std::string Console() {
    frame.Target().PumpAll();
    return frame.console;
  }
};

// Each row gets a new OnePort, so no half-received reply or port name carries over. Within a row
// the chunks go to the same port one after the other, which tests what it remembers between them.
TEST(UsbDiscovery, ChunksOfOnePort) {
  struct Case {
    const char* name;
    std::vector<std::string> chunks;
    size_t boxes;          // handed to the registry
    std::string console;   // text posted to the main frame
    std::string portName;  // the transport's serial-number text
    const char* logLine;   // a line the log gains, or null
  };
  // The 16400 filler characters push the reply past the size limit before its EOT arrives. The
  // good reply sent after it must still give one box, so the port has to recover.
  const std::string big = SOH + "[Dorrin]\r\nAlias = " + std::string(16400, 'x') + EOT;
  // In the two-chunk answer, "up" and "ok" lie outside ETX and ACK and go to the console as
  // "upok", while "77", the part behind the equals sign, becomes the port name. Without an equals
  // sign the whole text counts, as with "X55". In the ack-before-etx row the second chunk first
  // completes "S=12", then passes "mid" on and opens "S=9"; the last answer wins, so the name is
  // "9". Sixty characters are too many for an answer and reach the console with both control
  // bytes.
  const Case cases[] = {
      {"reply over three chunks",
       {SOH + "[Dorrin]\r\nSer", "ial = D1\r\nAPP", "VER = 2\r\n" + EOT},
       1,
       "",
       "",
       nullptr},
      {"console text before a reply", {"abc" + SOH + "[Dorrin]\r\nSerial = D2\r\n", EOT}, 1, "abc", "", nullptr},
      {"serial-number answer", {ETX + "SerialNum=1234" + ACK}, 0, "", "1234", nullptr},
      {"serial-number answer over two chunks",
       {"up" + ETX + "SerialNum=", "77" + ACK + "ok"},
       0,
       "upok",
       "77",
       nullptr},
      {"answer without equals sign", {ETX + "X55" + ACK}, 0, "", "X55", nullptr},
      {"ack before etx closes, then opens",
       {ETX + "S=1", "2" + ACK + "mid" + ETX + "S=9", ACK},
       0,
       "mid",
       "9",
       nullptr},
      {"a long stretch is not an answer",
       {ETX + std::string(60, 'q') + ACK},
       0,
       ETX + std::string(60, 'q') + ACK,
       "",
       nullptr},
      {"echoed request", {SOH + "[Send Discovery]\r\n" + kDorrinIni + EOT}, 1, "", "", nullptr},
      {"console text behind a reply", {SOH + kPalveyIni + EOT + "tail>"}, 1, "tail>", "", nullptr},
      {"bad section", {SOH + "[Bogus]\r\nSerial = 1\r\n" + EOT, SOH + kDorrinIni + EOT}, 1, "", "", "Parse Error"},
      {"too long a reply",
       {big, SOH + kDorrinIni + EOT},
       1,
       "",
       "",
       "Max Data Received from COM. Increase MAX_MSG_SIZE in discovery."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OnePort p;
    ASSERT_NE(p.port, nullptr);
    // The log keeps lines from earlier tests and rows, so the row compares the count before and
    // after instead of looking for the line.
    const size_t before = c.logLine ? vktest::CountOccurrences(LogText(), c.logLine) : 0;
    for (size_t i = 0; i < c.chunks.size(); ++i) {
      p.Feed(c.chunks[i]);
      // The check depends on the row's name, so rename the two together. After chunks one and two
      // no box may exist yet, since the EOT comes with the third.
      if (i + 1 < c.chunks.size() && std::string(c.name) == "reply over three chunks") {
        EXPECT_TRUE(p.ui.AddedDevices().empty()) << "parsed once, after the last chunk";
      }
    }
    EXPECT_EQ(p.ui.AddedDevices().size(), c.boxes);
    EXPECT_EQ(p.Console(), c.console);
    EXPECT_EQ(p.port->GetPortName(), c.portName);
    if (c.logLine) {
      EXPECT_EQ(vktest::CountOccurrences(LogText(), c.logLine), before + 1);
    }
  }
}

// Follows one reply into the device, its protocol, the state of the port and the temporary file.
// The echoed request in front must not disturb the fields.
TEST(UsbDiscovery, ReplyFillsTheBox) {
  OnePort p;
  p.Feed(SOH + "[Send Discovery]\r\n" + kDorrinIni + EOT);
  ASSERT_EQ(p.ui.AddedDevices().size(), 1u);
  auto added = p.ui.AddedDevices()[0];
  auto dorrin = std::dynamic_pointer_cast<CVkDorrin>(added.device);
  ASSERT_NE(dorrin, nullptr);
  EXPECT_EQ(dorrin->GetDeviceType(), DeviceType::Dorrin);
  EXPECT_EQ(dorrin->GetSerialNumberText(), "D100");
  EXPECT_EQ(dorrin->GetIPAddress(), "10.0.0.7");
  EXPECT_EQ(dorrin->GetAlias(), "\"Studio A\"") << "the last double quote is removed";
  EXPECT_EQ(dorrin->GetPortNumber(), 0);
  EXPECT_EQ(dorrin->GetDeviceIndex(), VkDiscovery::DISCOVERY_WENP_SERIALPORT);
  EXPECT_FALSE(dorrin->GetGUID().empty());
  auto protocol = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWenSerialPort>(added.protocol);
  ASSERT_NE(protocol, nullptr);
  EXPECT_EQ(protocol->GetCommunication(), nullptr) << "the protocol opens its own transport";
  EXPECT_FALSE(p.port->IsOpen()) << "the discovery's handle on the port is closed";
  // A reply goes through this file on its way to the parser, and the file must be gone once
  // parsing has succeeded.
  EXPECT_FALSE(std::filesystem::exists(CVkWorkSpace::GetInstance()->GetSerialPortFilePath()));

  OnePort q;
  q.Feed(SOH + kPalveyIni + EOT);
  ASSERT_EQ(q.ui.AddedDevices().size(), 1u);
  auto palvey = std::dynamic_pointer_cast<CVkUSBPalvey>(q.ui.AddedDevices()[0].device);
  ASSERT_NE(palvey, nullptr);
  EXPECT_TRUE(palvey->IsPalveyDL());
  EXPECT_EQ(palvey->GetFPGAVersion(), "3.1");
  EXPECT_EQ(palvey->GetSType(), "7");

  // A reply that does not parse leaves its file for inspection.
  OnePort r;
  r.Feed(SOH + "[Bogus]\r\n" + EOT);
  EXPECT_TRUE(std::filesystem::exists(CVkWorkSpace::GetInstance()->GetSerialPortFilePath()));
  // The file was left on purpose, so the test removes it itself and it does not stay behind in the
  // workspace.
  std::filesystem::remove(CVkWorkSpace::GetInstance()->GetSerialPortFilePath());
}

// Answers which ports download and which console is open.
class PortHooks : public VkCommunication::ISerialPortHooks {
 public:
  // The hooks are registered for the whole process, so one PortHooks may be alive at a time; the
  // destructor takes the registration back to null.
  PortHooks() { VkCommunication::SetSerialPortHooks(this); }
  ~PortHooks() override { VkCommunication::SetSerialPortHooks(nullptr); }
  bool IsDeviceDownloading(uint16_t port) override { return port == downloading; }
  platform::HWND GetConsoleByKey(const std::string& key) override { return key == consoleKey ? console : 0; }
  // No port number equals -1, because the unsigned 16-bit port is widened to int for the
  // comparison. The default therefore means that nothing is downloading.
  int downloading = -1;
  std::string consoleKey;
  platform::HWND console = 0;
};

TEST(UsbDiscovery, NoRequestToAPortBeingDownloaded) {
  ScriptedBridgeBackend bridges;
  ScopedBackend installed(bridges);
  bridges.AddDevice();
  bridges.AddDevice();
  // Declared before the discovery, so the hooks are still registered when the discovery is
  // destroyed.
  PortHooks hooks;
  hooks.downloading = 1;
  // The stop must come after the sender's first pass, not before it began.
  auto firstWrite = std::make_shared<std::promise<void>>();
  // A promise may be fulfilled just once and a second set_value would throw, so call_once lets the
  // first write through and ignores later ones. The hook holds both objects through shared
  // pointers, which keeps them alive as long as a copy of the hook exists.
  auto once = std::make_shared<std::once_flag>();
  bridges.SetWriteHook([firstWrite, once] { std::call_once(*once, [&] { firstWrite->set_value(); }); });
  CVkDiscoveryWenPSerialPort discovery;
  discovery.SetSendInterval(600000);
  discovery.StartDiscovery();
  EXPECT_TRUE(discovery.IsSenderRunning());
  EXPECT_NE(LogText().find("Send discovery COM thread started, thread id: 0x"), std::string::npos);
  firstWrite->get_future().wait();
  discovery.StopDiscoveryThread();  // the write under way ends before the sender does
  bridges.SetWriteHook(nullptr);
  // The whole output is compared, so port 0 got exactly one request and nothing besides it.
  EXPECT_EQ(bridges.Written(0), CVkDiscoveryWenPSerialPort::Request());
  EXPECT_EQ(CVkDiscoveryWenPSerialPort::Request().size(), 18u);
  // Port 1 is the one reported as downloading. A request written there would land in the middle of
  // the download.
  EXPECT_EQ(bridges.Written(1), "");
  std::vector<uint16_t> open;
  discovery.GetAllDiscoveryingPort(open);
  EXPECT_TRUE(open.empty()) << "a stop closes every port";
  EXPECT_EQ(discovery.GetPortCount(), 2u) << "the entries stay";
}

// Runs the whole path with real transports: the discovery finds both boxes and lets go of their
// ports, one box connects through its own protocol, and then the other port is probed again.
TEST(UsbDiscovery, TwoBoxesOnTwoPortsAreFoundConnectedAndProbedAgain) {
  PtyBridgeBackend bridges;
  ScopedBackend installed(bridges);
  // The indexes are asserted because the box descriptors, the port numbers and the console key
  // below rely on them.
  ASSERT_EQ(bridges.AddDevice(), 0);
  ASSERT_EQ(bridges.AddDevice(), 1);
  RecordingDeviceUi ui;
  PortHooks hooks;
  platform::QueueTarget mainFrame;
  CVkWorkSpace::GetInstance()->SetMainFrame(mainFrame.GetSafeHwnd());
  platform::WPARAM attachedTo = 0;
  // Keeps the wParam of the attach message, which is compared further down with the address of the
  // transport.
  platform::QueueTarget console([&](platform::Message& m) -> platform::LRESULT {
    if (m.msg == vkmsg::UM_CONSOLE_ATTACH_COMM) attachedTo = m.wParam;
    return 0;
  });
  console.TakeOwnership();
  // The key names port 1, the port the Palvey connects on, so connecting has to find this console
  // and offer it the transport.
  hooks.consoleKey = "USBXPress 1";
  hooks.console = console.GetSafeHwnd();
  {
    ScriptedUsbBox dorrin(bridges.BoxFd(0), kDorrinIni, true);
    ScriptedUsbBox palvey(bridges.BoxFd(1), kPalveyIni);
    CVkDiscoveryWenPSerialPort discovery;
    discovery.SetSendInterval(600000);
    discovery.StartDiscovery();
    // The discovery must have handed over both boxes before the list is copied; the copy in added
    // does not grow afterwards.
    ASSERT_TRUE(ui.WaitForAdded(2));
    auto added = ui.AddedDevices();
    std::shared_ptr<CVkUSBBremtDevice> boxes[2];
    std::shared_ptr<VkProtocol::CVkProtocolWenSerialPort> protocols[2];
    // The two boxes may be reported in either order, so they are sorted by port number before
    // anything is compared.
    for (auto& a : added) {
      auto box = std::dynamic_pointer_cast<CVkUSBBremtDevice>(a.device);
      ASSERT_NE(box, nullptr);
      // The port number is the index into two arrays of two, so 2 or more has to end the test
      // here.
      ASSERT_LT(box->GetPortNumber(), 2);
      boxes[box->GetPortNumber()] = box;
      protocols[box->GetPortNumber()] = std::dynamic_pointer_cast<VkProtocol::CVkProtocolWenSerialPort>(a.protocol);
      EXPECT_EQ(box->GetDeviceIndex(), VkDiscovery::DISCOVERY_WENP_SERIALPORT);
    }
    ASSERT_TRUE(boxes[0] && boxes[1]);
    EXPECT_EQ(boxes[0]->GetDeviceType(), DeviceType::Dorrin);
    EXPECT_EQ(boxes[1]->GetDeviceType(), DeviceType::USBPalvey);
    EXPECT_EQ(boxes[0]->GetSerialNumberText(), "D100");
    EXPECT_EQ(boxes[1]->GetSerialNumberText(), "P200");
    EXPECT_NE(boxes[0]->GetGUID(), boxes[1]->GetGUID());
    std::vector<uint16_t> open;
    discovery.GetAllDiscoveryingPort(open);
    EXPECT_TRUE(open.empty()) << "the discovery's handles are closed once the boxes are found";

    // The Palvey connects through its protocol: a new transport on its pty.
    ASSERT_NE(protocols[1], nullptr);
    // The box talks through its protocol, so it needs one before GetPara can ask for a value.
    boxes[1]->SetProtocol(protocols[1]);
    protocols[1]->SetValueTimeout(5000);
    VkProtocol::WEN_COM_PARAM com{"", 1};
    EXPECT_EQ(protocols[1]->DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT_COM, &com), S_OK);
    auto* transport = dynamic_cast<VkCommunication::CVkComSerialPort*>(protocols[1]->GetCommunication());
    ASSERT_NE(transport, nullptr);
    EXPECT_TRUE(transport->IsOpen());
    EXPECT_EQ(transport->GetDeviceIndex(), 1);
    std::string value;
    // A full round trip: the request goes out over the newly opened port, and the scripted box
    // answers GAIN with 5.
    EXPECT_EQ(boxes[1]->GetPara("GAIN", value), S_OK);
    EXPECT_EQ(value, "5");
    EXPECT_TRUE(protocols[1]->ConnectionCheck("", 1, VkProtocol::WEN_CHECK_USB_PING, 0, nullptr));
    // The console open for the port got the transport.
    console.PumpAll();
    EXPECT_EQ(attachedTo, reinterpret_cast<platform::WPARAM>(transport));

    // Probed again: the port opens and the box answers a new request.
    const int before = dorrin.Requests();
    EXPECT_EQ(discovery.ResetDiscovery(boxes[0]), 0);
    EXPECT_TRUE(dorrin.WaitForRequests(before + 1));
    // The interface counts reports, not different boxes: the box on port 0, found again, raises
    // the count from 2 to 3.
    EXPECT_TRUE(ui.WaitForAdded(3));
    // A null device is turned down with 1, where the successful reset above returned 0.
    EXPECT_EQ(discovery.ResetDiscovery(std::shared_ptr<CVkDevice>()), 1);

    // Added, removed and added again as the shell does it: one entry.
    discovery.StopOneDiscoveryComThread(0);
    discovery.DoStartDiscovery(uint16_t{0});
    discovery.StopOneDiscoveryComThread(0);
    discovery.DoStartDiscovery(uint16_t{0});
    // Starting a port that already has an entry uses it again, so two more starts leave the count
    // at 2 and not at 4.
    EXPECT_EQ(discovery.GetPortCount(), 2u);
    ASSERT_NE(discovery.GetWenPSerialPortCommunication(0), nullptr);
    EXPECT_TRUE(discovery.GetWenPSerialPortCommunication(0)->IsOpen());
    // The box lets go of the protocol first. The local shared pointer still holds it, so it can
    // then be disconnected.
    boxes[1]->SetProtocol(nullptr);
    protocols[1]->DisconnectCom();
  }
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
}

}  // namespace

namespace {

// Console text is posted, never sent: the thread that handles the main
// frame's messages can close a streaming port without pumping them.
TEST(UsbDiscovery, AStreamingPortClosesOnTheMessageThread) {
  PtyBridgeBackend bridges;
  ScopedBackend installed(bridges);
  ASSERT_EQ(bridges.AddDevice(), 0);
  RecordingDeviceUi ui;
  // A plain counter is enough: the handler runs on the test's thread while it pumps, not on the
  // thread that receives the bytes.
  size_t texts = 0;
  platform::QueueTarget mainFrame([&](platform::Message& m) -> platform::LRESULT {
    if (m.msg == vkmsg::UM_COMM_RECV_CHAR && m.PayloadAs<VkProtocol::COMM_RECV_CHAR>()) ++texts;
    return 0;
  });
  mainFrame.TakeOwnership();
  CVkWorkSpace::GetInstance()->SetMainFrame(mainFrame.GetSafeHwnd());
  {
    ScriptedUsbBox box(bridges.BoxFd(0), "");
    // The box keeps sending, so text is likely to be arriving at the moment the port is closed,
    // which is the situation under test.
    box.SetStreaming(true);
    CVkDiscoveryWenPSerialPort discovery;
    discovery.SetSendInterval(600000);
    discovery.StartDiscovery();
    ASSERT_TRUE(vktest::Eventually([&] { return mainFrame.PumpOne(100); }))
        << "console text arrives as a posted message";
    EXPECT_GT(texts, 0u);
    // If the receiver sent its text and waited for an answer, it would wait for this thread while
    // this thread waits for the receiver to end, and neither would go on.
    discovery.StopOneDiscoveryComThread(0);  // on the message thread, messages unhandled
    EXPECT_FALSE(discovery.GetWenPSerialPortCommunication(0)->IsOpen());

    // The same for the serial protocol's own transport.
    VkProtocol::CVkProtocolWenSerialPort protocol;
    // Port 0 can be opened again here because the discovery has just closed it.
    VkProtocol::WEN_COM_PARAM com{"", 0};
    ASSERT_EQ(protocol.DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT_COM, &com), S_OK);
    ASSERT_TRUE(vktest::Eventually([&] { return mainFrame.PumpOne(100); }));
    EXPECT_EQ(protocol.DevIoctrl(VkProtocol::WEN_IOCTRL_DISCONNECT_COM, nullptr), S_OK);
    // Disconnecting closes the transport but keeps the object, so the protocol can still be asked
    // for it.
    EXPECT_FALSE(protocol.GetCommunication()->IsOpen());
  }
  // The workspace must forget the handle before mainFrame is destroyed at the end of the test.
  CVkWorkSpace::GetInstance()->SetMainFrame(0);
}

}  // namespace
