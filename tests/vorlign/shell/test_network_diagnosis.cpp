// The "Auto-Discovery Diagnosis" wizard against scripted devices on
// 127.0.0.1: the ping, the P2 and the Wen identification with their output,
// the busy state while a test runs, and the correction page's advice, list
// entries and subnet-mask downloads.
// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPDiagnose.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>
#include <set>

#include "../devices/ScriptedP2Peer.h"
#include "CommandTestSupport.h"
#include "ShellTestSupport.h"
#include "WenTestPeer.h"
#include "platform/ByteOrder.h"
#include "vkdialog/IPAddressCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/devices/VkDiagnoseP2Controller.h"
#include "vorlign/devices/VkEthernetBremtDevice.h"
#include "vorlign/shell/DlgNetProperties.h"
#include "vorlign/shell/DlgNetworkCorrect.h"
#include "vorlign/shell/DlgNetworkDiagnose.h"

using NetworkCfg::CDlgNetProperties;
using NetworkCfg::CDlgNetworkCorrect;
using NetworkCfg::CDlgNetworkDiagnose;
using Bytes = std::vector<uint8_t>;

namespace {

// The output texts as stored (U+00A8 before "C").
const std::string kPingFailed = "Ping device failed. Please check that the device IP provided is correct.\r\n";
const std::string kPingOk = "Ping device \u00A8C OK\r\n";
const std::string kRetrieveOk = "Retrieve IP configuration from the device \u00A8C OK\r\n";
const std::string kTry = "Try to get net work properties of the device.\r\n";
const std::string kDiscoverOk = "Auto-Discover Device \u00A8C OK\r\n";
const std::string kComplete = "Test is complete. Please press Next button below to diagnose the problem.\r\n";
const std::string kRetrieveFailed = "Retrieve IP configuration from the device \u00A8C Failed\r\n";
const std::string kDiscoverFailed = "Auto-Discover Device \u00A8C Failed\r\n";
const std::string kSorry = "Sorry.This tool cannot resolve this issue.\r\n";

// Each line after one space, and one space after the last.
std::string Output(std::initializer_list<std::string> lines) {
  // The lines "a" and "b" give " a b ", and no lines give a single space, which is also what the
  // page's output holds before a test has run.
  std::string out;
  for (const std::string& l : lines) out += " " + l;
  return out + " ";
}

// A UDP device on 127.0.0.1 answering each datagram from a script.
class UdpResponder {
 public:
  using Script = std::function<std::vector<std::string>(const std::string& datagram)>;
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back. The
  // thread starts last, once the socket is ready to be polled.
  UdpResponder() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The flag makes Serve leave its loop within one poll timeout. The socket is closed after the
  // join, because the thread would otherwise go on polling a closed descriptor.
  ~UdpResponder() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  uint16_t Port() const { return port_; }
  // The script may be replaced while the thread is serving; the next datagram gets the new one.
  void SetScript(Script script) {
    std::lock_guard<std::mutex> g(m_);
    script_ = std::move(script);
  }
  // Returns a copy made under the lock, so a test can walk through it while more datagrams arrive.
  std::vector<std::string> Received() {
    std::lock_guard<std::mutex> g(m_);
    return received_;
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      // The 20 ms timeout bounds how long the destructor waits, since stop_ is looked at between
      // polls.
      if (::poll(&p, 1, 20) <= 0) continue;
      char buffer[4096];
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      const ssize_t n = ::recvfrom(fd_, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 0) continue;
      // The string is built with its length, so zero bytes inside a datagram survive. P2 frames
      // contain them, and so does the end of the Wen discovery request.
      const std::string datagram(buffer, static_cast<size_t>(n));
      Script script;
      {
        std::lock_guard<std::mutex> g(m_);
        // The datagram is recorded before the script is looked at, so a silent device still shows
        // what it was sent.
        received_.push_back(datagram);
        // The script is copied under the lock and called after it is released, so a slow script
        // doesn't block SetScript or Received.
        script = script_;
      }
      if (!script) continue;
      for (const std::string& reply : script(datagram))
        ::sendto(fd_, reply.data(), reply.size(), 0, reinterpret_cast<sockaddr*>(&from), sizeof(from));
    }
  }
  int fd_ = -1;
  uint16_t port_ = 0;
  // Atomic because the destructor writes it on one thread while Serve reads it on another.
  std::atomic<bool> stop_{false};
  std::mutex m_;
  Script script_;
  std::vector<std::string> received_;
  std::thread thread_;
};

// A P2 frame is an 8 byte header, type and then payload length, both big endian, followed by the
// payload. An Announce with its 191 bytes makes a datagram of 199.
std::string Frame(uint32_t type, const Bytes& payload) {
  Bytes f(8);
  platform::PutBE32(f.data(), type);
  platform::PutBE32(f.data() + 4, static_cast<uint32_t>(payload.size()));
  f.insert(f.end(), payload.begin(), payload.end());
  return std::string(f.begin(), f.end());
}

// The Announce (type 4) of a controller: entity class, sub type, serial,
// MAC, the primary position in the status word.
std::string Announce(uint32_t entityClass, const std::string& serial) {
  // The record starts zeroed, so gaps between the fields and the rest of the serial read as zero.
  // The serial has the 32 bytes from 8 up to the MAC at 40, and a longer one would be partly
  // overwritten.
  Bytes r(191, 0);
  platform::PutBE32(r.data(), entityClass);
  platform::PutBE32(r.data() + 4, 1);
  std::memcpy(r.data() + 8, serial.data(), serial.size());
  const uint8_t mac[6] = {0x00, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F};
  std::memcpy(r.data() + 40, mac, 6);
  platform::PutBE32(r.data() + 46, 0x9000);
  return Frame(4, r);
}

// Present net params (255): mask at 18, gateway at 35, the kept word at 51.
vktest::PeerBytes NetParams(const uint8_t (&mask)[4]) {
  // The parameter's array reference fixes the mask at four bytes, matching the copy. The word at
  // 51 has no meaning to the tests beyond being recognisable when downloadToAP2Controller expects
  // it back unchanged.
  vktest::PeerBytes p(59, 0);
  std::memcpy(p.data() + 18, mask, 4);
  const uint8_t gateway[4] = {127, 0, 0, 254};
  std::memcpy(p.data() + 35, gateway, 4);
  platform::PutBE32(p.data() + 51, 0xA1B2C3D4);
  return vktest::PeerFrame(255, p);
}

std::string WenReply(const char* kind, uint16_t port) {
  // The reply says DHCP=On whatever the kind, so the "Off" expected for a Dorrin box must come
  // from the program. IPPort tells the dialog where to open its TCP connection.
  return std::string("[") + kind +
         "]\nIPAddr=127.0.0.1\nSubnet=255.0.0.0\nGateway=127.0.0.254\nDHCP=On\n"
         "Serial=WS-7\nMACAddr=00-AA-BB\nIPPort=" +
         std::to_string(port) + "\n";
}

// A port nothing listens on.
uint16_t ClosedPort() {
  // The socket is bound just to obtain a free port number and is closed without ever listening, so
  // a TCP connection to that port is refused.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  socklen_t len = sizeof(a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

// The members' order matters: the sheet comes last and so is destroyed first, while the subnet
// manager and the peers it was given are still alive.
struct DiagnosisRig {
  NetworkCfg::CVkSubnetManager subnets;
  UdpResponder p2Udp;
  UdpResponder wenUdp;
  vktest::ScriptedP2Peer p2Tcp;
  vktest::WenTestPeer wenTcp;
  std::set<std::string> unreachable;
  // The mask the scripted controller reports. It is read anew for each answer, so a test can
  // change it between two diagnoses.
  uint8_t mask[4] = {255, 255, 255, 0};
  std::unique_ptr<CDlgNetProperties> sheet;

  // A small step shortens the tests that wait out a silent device. A controller port of 0 means
  // the scripted TCP peer; another value sends the connection elsewhere, such as to a closed port.
  explicit DiagnosisRig(int64_t stepMs = 300, uint16_t controllerPort = 0) {
    platform::net::LocalInterface lo;
    lo.name = "test0";
    lo.address = ::inet_addr("127.0.0.1");
    lo.mask = ::inet_addr("255.0.0.0");
    lo.gateway = ::inet_addr("127.0.0.254");
    lo.up = true;
    subnets.SetInterfaceSource([lo] { return std::vector<platform::net::LocalInterface>{lo}; });
    subnets.SetLocalAddr("127.0.0.1");
    // Request 254 is answered with the present net params, frame 255. Other frames, such as the
    // download 256, are recorded by the peer but get no reply.
    p2Tcp.SetScript([this](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
      if (f.type == 254) return {NetParams(mask)};
      return {};
    });
    NetworkCfg::DiagnoseOptions o;
    // No real ping is sent: an address answers unless a test has put it into the unreachable set.
    o.ping = [this](const std::string& a) { return unreachable.count(a) == 0; };
    o.subnets = &subnets;
    o.p2DiscoveryPort = p2Udp.Port();
    o.wenDiscoveryPort = wenUdp.Port();
    o.controllerPort = controllerPort != 0 ? controllerPort : p2Tcp.Port();
    o.waitStepMs = stepMs;
    o.responseTimeoutMs = 3000;
    o.changeWaitMs = 3000;
    // The sheet is created last, once the options hold the ports of peers that are already
    // running.
    sheet = std::make_unique<CDlgNetProperties>("Auto-Discovery Diagnosis", nullptr, 0, o);
    sheet->show();
  }
  CDlgNetworkDiagnose& Page() { return *sheet->DiagnosePage(); }
  CDlgNetworkCorrect& Correct() { return *sheet->CorrectPage(); }
  // The device is silent until this is called. The fourth byte is the low byte of the big endian
  // frame type, so the script answers type 3 with an Announce; the size check guards the access.
  void AnswerP2(uint32_t entityClass) {
    p2Udp.SetScript([entityClass](const std::string& d) -> std::vector<std::string> {
      if (d.size() >= 4 && d[3] == 3) return {Announce(entityClass, "RT-1")};
      return {};
    });
  }
  // The lambda keeps the pointer and not a copy of the text, so the caller's string must live as
  // long as the script is in use.
  void AnswerWen(const char* kind) {
    const uint16_t port = wenTcp.Port();
    wenUdp.SetScript([kind, port](const std::string& d) -> std::vector<std::string> {
      // rfind with position 0 tests for a prefix without searching the rest of the datagram.
      if (d.rfind("[Send Discovery]", 0) == 0) return {WenReply(kind, port)};
      return {};
    });
  }
  // The address is a number with the first part in the highest byte, so 0x7F000001 is 127.0.0.1.
  // The command returns when the test has finished, which is why callers can check the output
  // right after it.
  void Diagnose(uint32_t address = 0x7F000001) {
    Page().AddressControl()->SetAddress(address);
    Page().FireCommand(CDlgNetworkDiagnose::IDC_DIAGNOSE);
  }
  bool NextEnabled() { return sheet->Button(CDlgNetProperties::ID_WIZNEXT)->isEnabled(); }
  bool BackEnabled() { return sheet->Button(CDlgNetProperties::ID_WIZBACK)->isEnabled(); }
};

QString Label(vkui::DialogBase& page, int id) { return page.findControl<QLabel>(id)->text(); }

}  // namespace

class TestNetworkDiagnosis : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>"); }

  void sheetAndPages() {
    DiagnosisRig rig;
    QCOMPARE(rig.sheet->windowTitle(), QString("Auto-Discovery Diagnosis"));
    QCOMPARE(rig.sheet->GetActiveIndex(), 0);
    QVERIFY(rig.sheet->m_pWenPDiagnose && rig.sheet->m_pP2Diagnose && rig.sheet->m_pController && rig.sheet->m_pBox);
    // The sheet's kind starts at 0, but the page's own kind starts at -1, meaning nothing has been
    // identified yet.
    QCOMPARE(rig.sheet->m_nDeviceKind, 0);
    QCOMPARE(rig.Page().GetDeviceKind(), -1);
    QVERIFY(!rig.NextEnabled());
    QVERIFY(!rig.BackEnabled());
    QVERIFY(rig.sheet->Button(CDlgNetProperties::ID_WIZFINISH)->isEnabled());
    QVERIFY(rig.Page().findControl(CDlgNetworkDiagnose::IDC_SUBTYPE)->isHidden());
    QVERIFY(rig.Page().findControl(CDlgNetworkDiagnose::IDC_PROTOCOL)->isHidden());
    QVERIFY(rig.Correct().findControl(CDlgNetworkCorrect::IDC_RESULT)->isHidden());

    // Without an address nothing but the box happens.
    vkui::ModalRecorder modal;
    // The address field is still empty, so the page must ask for an address and stop before it
    // sends anything.
    rig.Page().FireCommand(CDlgNetworkDiagnose::IDC_DIAGNOSE);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("Input the IP address of a device to diagnose."));
    QCOMPARE(rig.Page().GetOutputText(), std::string(" "));
    QVERIFY(rig.p2Udp.Received().empty());
  }

  void aFailedPingStopsTheTest() {
    DiagnosisRig rig;
    rig.unreachable.insert("127.0.0.9");
    rig.Diagnose(0x7F000009);
    QCOMPARE(rig.Page().GetOutputText(), Output({kPingFailed}));
    QCOMPARE(rig.Page().Progress()->value(), 0);
    QVERIFY(!rig.NextEnabled());
    // No discovery may go out after a failed ping, so the device side must have seen no datagram.
    QVERIFY(rig.p2Udp.Received().empty());
  }

  // The entity class in the Announce decides the type name shown. The remaining results are the
  // same for both rows.
  void aP2DeviceIsIdentified_data() {
    QTest::addColumn<uint>("entityClass");
    QTest::addColumn<QString>("type");
    QTest::newRow("matrix") << 2u << "Matrix";
    QTest::newRow("small chassis") << 9u << "SSSC";
  }
  void aP2DeviceIsIdentified() {
    QFETCH(uint, entityClass);
    QFETCH(QString, type);
    DiagnosisRig rig;
    rig.AnswerP2(entityClass);
    rig.Diagnose();
    // The line kTry is absent here; it belongs to the Wen path, which a P2 answer makes
    // unnecessary.
    QCOMPARE(rig.Page().GetOutputText(), Output({kPingOk, kRetrieveOk, kDiscoverOk, kComplete}));
    QCOMPARE(rig.Page().GetDeviceType(), type.toStdString());
    QCOMPARE(rig.Page().GetSerial(), std::string("RT-1"));
    QCOMPARE(rig.Page().GetSubnetMask(), std::string("255.255.255.0"));
    QCOMPARE(rig.Page().GetGateway(), std::string("127.0.0.254"));
    QCOMPARE(rig.Page().GetBroadcast(), std::string("127.0.0.255"));
    QCOMPARE(rig.sheet->m_strBroadcast, std::string("127.0.0.255"));
    QCOMPARE(rig.Page().GetDeviceKind(), 0);
    QCOMPARE(rig.sheet->m_nDeviceKind, 0);
    QCOMPARE(Label(rig.Page(), CDlgNetworkDiagnose::IDC_MASK), QString("255.255.255.0"));
    QCOMPARE(Label(rig.Page(), CDlgNetworkDiagnose::IDC_TYPE), type);
    QCOMPARE(rig.Page().Progress()->value(), 100);
    QVERIFY(rig.NextEnabled());
    if (entityClass == 2) shelltest::SaveShot(rig.sheet.get(), "network_diagnose_page");
  }

  // The device announces itself over UDP but its TCP port refuses. Discovery counts as passed,
  // while the line for the IP configuration is left out and the mask, gateway and broadcast stay
  // empty. The page's kind remains -1, yet Next is enabled.
  void aP2DeviceRefusingTcpStillCounts() {
    DiagnosisRig rig(300, ClosedPort());
    rig.AnswerP2(2);
    rig.Diagnose();
    QCOMPARE(rig.Page().GetOutputText(), Output({kPingOk, kDiscoverOk, kComplete}));
    QCOMPARE(rig.Page().GetSubnetMask(), std::string());
    QCOMPARE(rig.Page().GetGateway(), std::string());
    QCOMPARE(rig.Page().GetBroadcast(), std::string());
    QCOMPARE(rig.Page().GetDeviceKind(), -1);
    QVERIFY(rig.NextEnabled());
  }

  void aWenDeviceIsIdentified_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("deviceKind");
    QTest::addColumn<QString>("dhcp");
    QTest::newRow("Palvey") << "Palvey" << 1 << "On";
    QTest::newRow("Dorrin") << "Dorrin" << 2 << "Off";  // a Dorrin box reports no DHCP state
  }
  void aWenDeviceIsIdentified() {
    QFETCH(QString, kind);
    QFETCH(int, deviceKind);
    QFETCH(QString, dhcp);
    DiagnosisRig rig(100);
    // This string has to outlive the script, as AnswerWen stores the pointer to its text.
    const std::string k = kind.toStdString();
    // No P2 script is set, so the P2 discovery goes unanswered and the Wen identification has to
    // succeed on its own.
    rig.AnswerWen(k.c_str());
    rig.Diagnose();
    QCOMPARE(rig.Page().GetOutputText(), Output({kPingOk, kRetrieveOk, kTry, kDiscoverOk, kComplete}));
    QCOMPARE(rig.Page().GetDeviceType(), k);
    QCOMPARE(rig.Page().GetDeviceKind(), deviceKind);
    QCOMPARE(rig.sheet->m_nDeviceKind, deviceKind);
    QCOMPARE(rig.Page().GetSerial(), std::string("WS-7"));
    QCOMPARE(QString::fromStdString(rig.Page().GetDHCP()), dhcp);
    QCOMPARE(rig.Page().GetBroadcast(), std::string("127.255.255.255"));
    const CHANGE_IP_PARAM& c = rig.sheet->m_changeIP;
    // The change request names the box by its MACAddr value, not by the "WS-7" that the page shows
    // as its serial.
    QCOMPARE(c.serial, std::string("00-AA-BB"));
    QCOMPARE(c.currentIP, std::string("127.0.0.1"));
    // The new address starts out as the current one, so a later download changes just what the
    // user edits.
    QCOMPARE(c.newIP, std::string("127.0.0.1"));
    QCOMPARE(c.newSubnet, std::string("255.0.0.0"));
    QCOMPARE(c.newGateway, std::string("127.0.0.254"));
    QCOMPARE(QString::fromStdString(c.dhcp), dhcp);
    // Accepting the connection proves that the dialog really connected to the port given in the
    // reply.
    QVERIFY(rig.wenTcp.Accept());
    QVERIFY(rig.NextEnabled());

    // The box keeps its first connection: a second test fails there.
    rig.Diagnose();
    // The UDP reply still arrives, hence the first success line. The TCP step then fails, and that
    // alone turns the discovery into a failure.
    QCOMPARE(rig.Page().GetOutputText(),
             Output({kPingOk, kRetrieveOk, kTry, kRetrieveFailed, kDiscoverFailed, kSorry}));
  }

  // Neither protocol has a script, so both discoveries time out. The 20 ms step keeps the waiting
  // short.
  void silenceFailsAndTheSheetWaits() {
    DiagnosisRig rig(20);
    std::vector<int> positions;
    connect(rig.Page().Progress(), &QProgressBar::valueChanged, this, [&](int v) { positions.push_back(v); });
    // The defaults are the opposite of what is expected, so the checks fail if the timer below
    // never fires during the test.
    struct During {
      bool busy = false, next = true, finish = true, cancel = true, diagnose = true, visibleAfterClose = false;
    } during;
    // The zero timer fires once Diagnose turns the event loop, which lets the lambda see the sheet
    // in the middle of a running test.
    QTimer::singleShot(0, this, [&] {
      during.busy = rig.sheet->IsBusy();
      during.next = rig.NextEnabled();
      during.finish = rig.sheet->Button(CDlgNetProperties::ID_WIZFINISH)->isEnabled();
      during.cancel = rig.sheet->Button(IDCANCEL)->isEnabled();
      during.diagnose = rig.Page().findControl(CDlgNetworkDiagnose::IDC_DIAGNOSE)->isEnabled();
      // Both ways of closing the sheet must be ignored while it is busy, because the test still
      // running uses the sheet and its pages.
      rig.sheet->close();
      rig.sheet->reject();
      during.visibleAfterClose = rig.sheet->isVisible();
    });
    rig.Diagnose();
    QVERIFY(during.busy);
    QVERIFY(!during.next && !during.finish && !during.cancel && !during.diagnose);
    QVERIFY(during.visibleAfterClose);
    QCOMPARE(rig.Page().GetOutputText(), Output({kPingOk, kRetrieveFailed, kDiscoverFailed, kSorry}));
    QVERIFY(!rig.NextEnabled());
    QVERIFY(rig.sheet->Button(IDCANCEL)->isEnabled());
    QVERIFY(rig.Page().findControl(CDlgNetworkDiagnose::IDC_DIAGNOSE)->isEnabled());
    // The bar moved while the test waited.
    const std::vector<int> expected = {10, 15, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56,
                                       60, 64, 68, 72, 76, 80, 84, 88, 92, 96, 100};
    QCOMPARE(positions, expected);
    // Each discovery request goes out once and isn't repeated during the wait.
    QCOMPARE(rig.p2Udp.Received().size(), size_t(1));
    QCOMPARE(rig.wenUdp.Received().size(), size_t(1));
    // The request includes its terminating zero: 16 characters and one zero byte make 17. The
    // length is given because the string would otherwise end before the zero.
    QCOMPARE(rig.wenUdp.Received()[0], std::string("[Send Discovery]\0", 17));
  }

  void correctionPageFollowsTheLatestTest() {
    DiagnosisRig rig;
    rig.AnswerP2(2);
    rig.Diagnose();
    rig.sheet->FireCommand(CDlgNetProperties::ID_WIZNEXT);
    QCOMPARE(rig.sheet->GetActiveIndex(), 1);
    CDlgNetworkCorrect& page = rig.Correct();
    QCOMPARE(page.GetPcIP(), std::string("127.0.0.1"));
    QCOMPARE(page.GetPcMask(), std::string("255.0.0.0"));
    QCOMPARE(page.GetPcGateway(), std::string("127.0.0.254"));
    QCOMPARE(page.GetDeviceIP(), std::string("127.0.0.1"));
    QCOMPARE(page.GetDeviceMask(), std::string("255.255.255.0"));
    QCOMPARE(page.GetDeviceGateway(), std::string("127.0.0.254"));
    QCOMPARE(page.GetBroadcast(), std::string("127.0.0.255"));
    QCOMPARE(Label(page, CDlgNetworkCorrect::IDC_DEVICE_ADDRESS), QString("127.0.0.1"));
    QVERIFY(rig.BackEnabled());
    QVERIFY(!rig.NextEnabled());
    shelltest::SaveShot(rig.sheet.get(), "network_correct_page");

    rig.sheet->FireCommand(CDlgNetProperties::ID_WIZBACK);
    QCOMPARE(rig.sheet->GetActiveIndex(), 0);
    // Going back disables Next until another test has passed, so old results can't be carried
    // forward.
    QVERIFY(!rig.NextEnabled());
    rig.mask[1] = 255;
    rig.mask[2] = 0;
    rig.mask[3] = 0;
    rig.Diagnose();
    rig.sheet->FireCommand(CDlgNetProperties::ID_WIZNEXT);
    // The page object is the same as before, so it must reload its values when it is shown again
    // and not keep those of its first visit.
    QCOMPARE(page.GetDeviceMask(), std::string("255.255.0.0"));
    QCOMPARE(page.GetBroadcast(), std::string("127.0.255.255"));
  }

  void linkModesGiveTheirAdvice() {
    // The PC side is 127.0.0.1 with 255.0.0.0.
    DiagnosisRig rig;
    rig.AnswerP2(2);
    rig.Diagnose();
    rig.sheet->FireCommand(CDlgNetProperties::ID_WIZNEXT);
    CDlgNetworkCorrect& page = rig.Correct();
    auto& c = *rig.sheet->m_pController;
    QCOMPARE(page.GetLinkMode(), 0);
    QCOMPARE(page.GetAdvice(), std::string(CDlgNetworkCorrect::kSameRouterAdvice));
    // A lambda, so that the button's state is read afresh after each click.
    const auto download = [&] { return page.findControl(CDlgNetworkCorrect::IDC_DOWNLOAD)->isEnabled(); };
    struct Step {
      int radio;
      const char* deviceMask;
      const char* advice;
      bool download;
    } steps[] = {
        {CDlgNetworkCorrect::IDC_MODE_DIRECT, "255.255.255.0", CDlgNetworkCorrect::kMasksDifferAdvice, true},
        {CDlgNetworkCorrect::IDC_MODE_DIFFERENT_ROUTER, "255.0.0.0", CDlgNetworkCorrect::kDifferentRouterAdvice, true},
        {CDlgNetworkCorrect::IDC_MODE_DIRECT, "255.0.0.0", CDlgNetworkCorrect::kMasksEqualAdvice, false},
        {CDlgNetworkCorrect::IDC_MODE_SAME_ROUTER, "255.0.0.0", CDlgNetworkCorrect::kSameRouterAdvice, true},
    };
    for (const Step& s : steps) {
      // The mask is changed before the click, as the click is what makes the page work out its
      // advice again. Each row picks another mode than the one before, so the radio button really
      // changes.
      c.SetSubNet(s.deviceMask);
      shelltest::Click(page, s.radio);
      QCOMPARE(page.GetAdvice(), std::string(s.advice));
      QCOMPARE(download(), s.download);
    }
    QCOMPARE(page.GetLinkMode(), 0);
  }

  void addEntriesToTheList() {
    struct Case {
      uint32_t position;
      const char* partner;
    } cases[] = {{0x8000, "10.0.0.11"}, {0x4000, "10.0.0.9"}};
    for (const Case& k : cases) {
      DiagnosisRig rig;
      vkui::ModalRecorder modal;
      auto& c = *rig.sheet->m_pController;
      c.SetIPAddress("10.0.0.10");
      c.SetSubNet("255.255.255.0");
      c.SetPositionBits(k.position);
      // The fields a diagnosis would fill are set by hand, so this test runs without one. They
      // must be in place before the correction page is activated.
      rig.sheet->m_nDeviceKind = 0;
      rig.sheet->m_strBroadcast = "10.0.0.255";
      rig.sheet->SetActivePage(1);
      rig.Correct().FireCommand(CDlgNetworkCorrect::IDC_ADD_IP);
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, QString("Both of the primary and redundant IP addresses will add to the list."));
      QCOMPARE(modal.Boxes()[0].type, unsigned(MB_OK | MB_ICONINFORMATION));
      // A key is the entry's address, then the device's address and mask in brackets, then an
      // empty pair of brackets.
      NetworkCfg::SubnetMap expected = {{"10.0.0.10[10.0.0.10/255.255.255.0][]", true},
                                        {std::string(k.partner) + "[" + k.partner + "/255.255.255.0][]", true}};
      QVERIFY(rig.subnets.GetSubnets() == expected);
      QCOMPARE(rig.sheet->m_strPartner, std::string(k.partner));
      // Adding the same subnet twice must leave a single entry, because the map is keyed by the
      // whole text.
      rig.Correct().FireCommand(CDlgNetworkCorrect::IDC_ADD_SUBNET);
      rig.Correct().FireCommand(CDlgNetworkCorrect::IDC_ADD_SUBNET);
      // A subnet entry starts with the broadcast address, while the brackets still hold the
      // device's own address.
      expected["10.0.0.255[10.0.0.10/255.255.255.0][]"] = true;
      QVERIFY(rig.subnets.GetSubnets() == expected);
    }
    // A Wen device: its own address only, without the box.
    DiagnosisRig rig;
    vkui::ModalRecorder modal;
    // For this kind the page takes address and mask from the change request and not from the P2
    // controller. There is no partner to add.
    rig.sheet->m_nDeviceKind = 2;
    rig.sheet->m_changeIP.currentIP = "10.0.0.10";
    rig.sheet->m_changeIP.newSubnet = "255.0.0.0";
    rig.sheet->SetActivePage(1);
    rig.Correct().FireCommand(CDlgNetworkCorrect::IDC_ADD_IP);
    QVERIFY(modal.Boxes().empty());
    QVERIFY(rig.subnets.GetSubnets() == (NetworkCfg::SubnetMap{{"10.0.0.10[10.0.0.10/255.0.0.0][]", true}}));
  }

  void downloadToAP2Controller() {
    DiagnosisRig rig;
    rig.AnswerP2(2);
    rig.Diagnose();
    rig.sheet->FireCommand(CDlgNetProperties::ID_WIZNEXT);
    CDlgNetworkCorrect& page = rig.Correct();
    page.NewMaskControl()->SetAddress(255, 255, 0, 0);
    vkui::ModalRecorder modal;
    // The first answer is No, and the download must then end without a frame 256 reaching the
    // controller.
    modal.AnswerBoxes({IDNO});
    page.FireCommand(CDlgNetworkCorrect::IDC_DOWNLOAD);
    QCOMPARE(modal.Boxes()[0].text, QString("Are you sure want to change the device subnet mask?"));
    QCOMPARE(modal.Boxes()[0].type, unsigned(MB_YESNO | MB_ICONWARNING));
    QCOMPARE(rig.p2Tcp.Count(256), size_t(0));
    modal.AnswerBoxes({IDYES});
    page.FireCommand(CDlgNetworkCorrect::IDC_DOWNLOAD);
    // The frame reaches the peer after the command was fired, so the test waits for it before
    // looking at the frames.
    rig.p2Tcp.AwaitFrames(256, 1);
    vktest::PeerBytes sent;
    for (const auto& f : rig.p2Tcp.Frames())
      if (f.type == 256) sent = f.payload;
    // Base (the controller's own address: sub type 1), new mask, gateway,
    // the word the device gave, port 18002.
    vktest::PeerBytes expected(59, 0);
    const uint8_t base[4] = {127, 0, 0, 1}, mask[4] = {255, 255, 0, 0}, gateway[4] = {127, 0, 0, 254};
    // The layout is that of NetParams, with the base address added at offset 1. Bytes not filled
    // in here must be sent as zero.
    std::memcpy(expected.data() + 1, base, 4);
    std::memcpy(expected.data() + 18, mask, 4);
    std::memcpy(expected.data() + 35, gateway, 4);
    const uint8_t word[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    std::memcpy(expected.data() + 51, word, 4);
    // The port is big endian: 0x46 is 70 and 0x52 is 82, so 70 * 256 + 82 gives 18002.
    expected[55] = 0x46;
    expected[56] = 0x52;
    QCOMPARE(sent, expected);
  }

  void downloadToAWenDevice_data() {
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("result");
    // The Status line of the device's answer alone decides the result shown; the rest of the
    // answer is the same in both rows.
    QTest::newRow("done") << "Done"
                          << "Succeed";
    QTest::newRow("error") << "Error"
                           << "Failed";
  }
  void downloadToAWenDevice() {
    QFETCH(QString, status);
    QFETCH(QString, result);
    DiagnosisRig rig(100);
    rig.AnswerWen("Dorrin");
    rig.Diagnose();
    QVERIFY(rig.NextEnabled());
    rig.sheet->FireCommand(CDlgNetProperties::ID_WIZNEXT);
    CDlgNetworkCorrect& page = rig.Correct();
    QCOMPARE(page.GetPcIP(), std::string("127.0.0.1"));
    QCOMPARE(page.GetDeviceMask(), std::string("255.0.0.0"));
    // The answer carries the same serial as the request, the box's MACAddr value from the
    // discovery reply.
    const std::string answer =
        "[Change IP Response]\nSerial=00-AA-BB\nNew IP=127.0.0.1\nNew Subnet=255.255.255.255\n"
        "New Gateway=127.0.0.254\nStatus=" +
        status.toStdString() + "\n";
    // This replaces the discovery script, so it can be set only after the diagnosis has finished.
    rig.wenUdp.SetScript([answer](const std::string& d) -> std::vector<std::string> {
      if (d.rfind("[Change IP]", 0) == 0) return {answer};
      return {};
    });
    // An all-ones mask keeps the directed broadcast on the device's address.
    page.NewMaskControl()->SetAddress(255, 255, 255, 255);
    vkui::ModalRecorder modal;
    modal.AnswerBoxes({IDYES});
    page.FireCommand(CDlgNetworkCorrect::IDC_DOWNLOAD);
    // The discovery requests are in the list as well, so the loop picks out the change request and
    // keeps the last one.
    std::string request;
    for (const std::string& d : rig.wenUdp.Received())
      if (d.rfind("[Change IP]", 0) == 0) request = d;
    // The request has spaces around the equals sign, unlike the device's replies, so the search
    // text must have them too.
    QVERIFY(request.find("New Subnet = 255.255.255.255\n") != std::string::npos);
    QVERIFY(request.find("Serial = 00-AA-BB\n") != std::string::npos);
    // The new mask stays in the sheet's change request in both rows, even when the device reports
    // an error.
    QCOMPARE(rig.sheet->m_changeIP.newSubnet, std::string("255.255.255.255"));
    QCOMPARE(page.GetResult(), result.toStdString());
    QCOMPARE(Label(page, CDlgNetworkCorrect::IDC_RESULT), result);
    // The result label keeps its text but is hidden again by the time the command returns, so the
    // text is checked apart from its visibility.
    QVERIFY(page.findControl(CDlgNetworkCorrect::IDC_RESULT)->isHidden());
  }
};

VK_SHELL_TEST_MAIN(TestNetworkDiagnosis)
#include "test_network_diagnosis.moc"
