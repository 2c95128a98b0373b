// The consoles of USB converter boxes and the port choice: the received
// text rules, typing and pasting to the transport, the tab captions, the
// "Consoles" pane's text, and a console in the main frame talking to a box
// on a pseudo-terminal bridge; the serial-port selection dialog.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTreeWidget>
#include <QtTest>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "FrameTestSupport.h"
#include "ShellTestSupport.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkComSerialPort.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/shell/DlgSelectSerialPort.h"
#include "vorlign/shell/ShellConsoles.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkConsoleRichEdit.h"
#include "vorlign/shell/VkConsoleTab.h"
#include "vorlign/shell/VkConsoleViewPane.h"
#include "vorlign/shell/VkDlgConsoleDnSerialPort.h"
#include "QtWait.h"

namespace {

// A pane with consoles kept in a list of its own, as the main frame keeps them.
struct PaneRig {
  bool ports = true;
  CVkConsoleViewPane pane{nullptr, [this] { return ports; }};
  CVkConsoleList list;  // goes first: it owns the consoles in the pane's tabs

  CVkDlgConsoleDnSerialPort* Add(VkCommunication::CVkCommunication* transport = nullptr) {
    auto console = std::make_unique<CVkDlgConsoleDnSerialPort>(&pane, [this](CVkDlgConsole* c) { list.Remove(c); });
    CVkDlgConsoleDnSerialPort* raw = console.get();
    raw->SetCommunication(transport);
    raw->OnInitDialog();
    list.Add(std::move(console));
    pane.AddConsole(raw);
    return raw;
  }
};

QString ConsoleText(CVkDlgConsole* console) { return console->GetEdit()->toPlainText(); }

// Reads what reached the box end of a bridge, within the time-out.
std::string ReadBox(int fd, size_t want, int timeoutMs = 10000) {
  std::string got;
  while (got.size() < want) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) break;
    char buffer[256];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<size_t>(n));
  }
  return got;
}

// The consoles the main frame lists, found by key for the transport and protocol.
class FrameConsoleHooks : public VkCommunication::ISerialPortHooks {
 public:
  explicit FrameConsoleHooks(CMainFrame& frame) : frame_(frame) { VkCommunication::SetSerialPortHooks(this); }
  ~FrameConsoleHooks() override { VkCommunication::SetSerialPortHooks(nullptr); }
  platform::HWND GetConsoleByKey(const std::string& key) override { return frame_.GetConsoleDlgByKey(key); }

 private:
  CMainFrame& frame_;
};

}  // namespace

class TestUsbConsoles : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>"); }

  void receivedTextRules() {
    struct Case {
      const char* name;
      std::vector<std::string> blocks;
      QString shown;
    };
    const Case cases[] = {
        {"backspace inside a block", {std::string("AB\bC")}, "AC"},
        {"a block of backspaces", {"hello", "\b\b\b"}, "he"},
        {"two CR and LF are one break", {"one\r\r\ntwo"}, "one\ntwo"},
        {"zero bytes are skipped", {std::string("a\0b", 3)}, "ab"},
    };
    for (const Case& c : cases) {
      PaneRig rig;
      CVkDlgConsoleDnSerialPort* console = rig.Add();
      for (const std::string& block : c.blocks) console->OnConsoleRecvChar(static_cast<int>(block.size()), block);
      QVERIFY2(ConsoleText(console) == c.shown, c.name);
    }
    // After 600 lines the last 499 stay.
    PaneRig rig;
    CVkDlgConsoleDnSerialPort* console = rig.Add();
    for (int i = 0; i < 600; ++i) {
      const std::string line = "line " + std::to_string(i) + "\r\n";
      console->OnConsoleRecvChar(static_cast<int>(line.size()), line);
    }
    QCOMPARE(console->GetEdit()->document()->blockCount(), CVkDlgConsole::kMaxLines);
    QVERIFY(ConsoleText(console).startsWith("line 102\n"));
    QVERIFY(ConsoleText(console).endsWith("line 599\n"));
    // An empty block or a zero count shows nothing.
    const QString before = ConsoleText(console);
    console->OnConsoleRecvChar(0, "x");
    console->OnConsoleRecvChar(3, "");
    QCOMPARE(ConsoleText(console), before);
  }

  void typingNeedsATransportAndOnlyASerialOne() {
    PaneRig rig;
    CVkDlgConsoleDnSerialPort* console = rig.Add();
    QCOMPARE(console->GetTitle(), std::string("Console"));
    QCOMPARE(console->OnEditInputChar('a'), 1);
    QVERIFY(ConsoleText(console).isEmpty());
    VkCommunication::CVkComEthernet ethernet;
    QCOMPARE(console->SetCommunication(&ethernet), 0);
    QVERIFY(console->GetKey().empty());
    QVERIFY(console->GetTransport() == nullptr);
    VkCommunication::CVkComSerialPort serial;
    serial.SetDeviceIndex(3);
    QCOMPARE(console->SetCommunication(&serial), 1);
    QCOMPARE(console->GetKey(), std::string("USBXPress 3"));
    QCOMPARE(rig.list.GetConsoleDlgByKey("usbxpress 3"), console->GetHandle());
  }

  void portCloseMarksTheCaptionOnce() {
    PaneRig rig;
    CVkDlgConsoleDnSerialPort* console = rig.Add();
    console->OnConsolePortClose();
    console->OnConsolePortClose();
    QCOMPARE(rig.pane.Tabs()->tabText(0), QString("Console -- Disconnected"));
    QCOMPARE(console->GetTitle(), std::string("Console"));
  }

  void paneTextWithoutBridgeOrTab() {
    PaneRig rig;
    rig.pane.resize(600, 400);
    rig.pane.show();
    QVERIFY(rig.pane.Tabs()->isHidden());
    QCOMPARE(rig.pane.NoConsoleText()->text(), QString("No console window has been opened."));
    CVkDlgConsoleDnSerialPort* console = rig.Add();
    QVERIFY(!rig.pane.Tabs()->isHidden());
    QVERIFY(rig.pane.NoConsoleText()->isHidden());
    const std::string text = "boot ok\r\n> ";
    console->OnConsoleRecvChar(static_cast<int>(text.size()), text);
    shelltest::SaveShot(&rig.pane, "usb_console_pane");
    // No bridge attached: the text shows even with a tab.
    rig.ports = false;
    rig.pane.UpdateLayout();
    QVERIFY(rig.pane.Tabs()->isHidden());
    QVERIFY(!rig.pane.NoConsoleText()->isHidden());
    // Closing the only tab shows the text again.
    rig.ports = true;
    rig.pane.UpdateLayout();
    emit rig.pane.Tabs()->tabCloseRequested(0);
    QCOMPARE(rig.list.Count(), size_t(0));
    QCOMPARE(rig.pane.Tabs()->count(), 0);
    QVERIFY(!rig.pane.NoConsoleText()->isHidden());
    shelltest::SaveShot(&rig.pane, "usb_console_pane_empty");
  }

  void aConsoleInTheFrameTalksToABoxOnItsBridge() {
    platform::usb::PtyBridgeBackend bridges;
    platform::usb::ScopedBackend installed(bridges);
    QCOMPARE(bridges.AddDevice(), 0);
    const int box = bridges.BoxFd(0);
    frametest::TabRig t;
    QCOMPARE(t.Create(), 0);
    CMainFrame& frame = t.Frame();
    FrameConsoleHooks hooks(frame);
    QVERIFY(ConsolePaneOf(frame) != nullptr);

    // Opened on the discovery's transport of port 0, keyed by the port.
    VkCommunication::CVkComSerialPort discoveryPort;
    discoveryPort.SetDeviceIndex(0);
    QVERIFY(OpenSerialConsole(frame, nullptr, &discoveryPort));
    QVERIFY(frame.GetConsoleDlgByKey("USBXPress 0") != 0);
    auto* console = dynamic_cast<CVkDlgConsoleDnSerialPort*>(
        frame.GetConsoleList().FindByHandle(frame.GetConsoleDlgByKey("USBXPress 0")));
    QVERIFY(console != nullptr);
    QVERIFY(!frame.GetSpecificPane(CMainFrame::kPaneConsole)->isHidden());

    // The box's protocol connects: its new transport goes to the console.
    VkProtocol::CVkProtocolWenSerialPort protocol;
    VkProtocol::WEN_COM_PARAM com{"", 0};
    QCOMPARE(protocol.DevIoctrl(VkProtocol::WEN_IOCTRL_CONNECT_COM, &com), S_OK);
    VK_TRY_VERIFY(console->GetTransport() == protocol.GetCommunication());

    // Typed characters go to the box, its answer shows in the console.
    QTest::keyClicks(console->GetEdit(), "ls");
    QTest::keyClick(console->GetEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();  // the posted characters
    QCOMPARE(ReadBox(box, 3), std::string("ls\r"));
    QVERIFY2(ConsoleText(console).isEmpty(), "nothing is echoed locally");
    QCOMPARE(::write(box, "ls\r\nfile.bin\r\n> ", 16), 16);
    VK_TRY_VERIFY(ConsoleText(console).contains("file.bin"));
    // Pasted text goes in one write with its terminating zero.
    QApplication::clipboard()->setText("ver");
    console->OnCommand(CVkConsoleRichEdit::ID_PASTE_TO_HOST);
    QCOMPARE(ReadBox(box, 4), std::string("ver\0", 4));
    console->resize(700, 400);
    shelltest::SaveShot(console, "usb_console_in_frame");
    protocol.DisconnectCom();
    frame.RemoveConsoleWnd(console);
    QCOMPARE(frame.GetConsoleDlgByKey("USBXPress 0"), platform::HWND(0));
  }

  void selectSerialPortDialog() {
    vkui::ModalRecorder modal;
    CDlgSelectSerialPort dialog({0, 2});
    auto* list = dialog.findControl<QTreeWidget>(CDlgSelectSerialPort::IDC_PORT_LIST);
    QVERIFY(list != nullptr);
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(list->topLevelItem(1)->text(0), QString("2"));
    QCOMPARE(list->headerItem()->text(1), QString("Corresponding Device"));
    QVERIFY2(list->topLevelItem(0)->text(1).isEmpty(), "no box answers on the port");
    dialog.show();
    shelltest::SaveShot(&dialog, "select_serial_port");
    dialog.FireCommand(CDlgSelectSerialPort::IDC_SELECT);
    QCOMPARE(int(modal.Boxes().size()), 1);
    QCOMPARE(modal.Boxes()[0].text, QString("A serial port has not been selected."));
    QCOMPARE(modal.Boxes()[0].caption, QString("Prompt"));
    QVERIFY(dialog.m_strSelectedPort.empty());

    // Through the UI services: the chosen row's port, Cancel is none.
    CShellUiServices services;
    modal.AnswerModal([](QDialog& d) {
      auto& select = dynamic_cast<CDlgSelectSerialPort&>(d);
      auto* rows = select.findControl<QTreeWidget>(CDlgSelectSerialPort::IDC_PORT_LIST);
      rows->setCurrentItem(rows->topLevelItem(1));
      select.FireCommand(CDlgSelectSerialPort::IDC_SELECT);
      return select.result();
    });
    std::string chosen;
    QVERIFY(services.SelectSerialPort({0, 5}, chosen));
    QCOMPARE(chosen, std::string("5"));
    chosen.clear();
    QVERIFY(!services.SelectSerialPort({0, 5}, chosen));
    QVERIFY(chosen.empty());
  }
};

VK_SHELL_TEST_MAIN(TestUsbConsoles)
#include "test_usb_consoles.moc"
