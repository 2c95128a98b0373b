// A box transfer that does not end well, through the program's own path: the
// box's download (as the firmware selection starts it) runs the program's
// transfer dialog, against a scripted box that refuses the application
// address, closes its connection in the middle, or sees the user cancel. The
// dialog closes and says the transfer failed, and the program goes on
// (the next case runs in the same process). An Ethernet box takes the TCP
// console connection on 127.0.0.1; a USB box its bridge (a pseudo-terminal).
#include <QtTest>
#include <atomic>
#include <fstream>
#include <functional>

#include "../BremtBoxTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestSupport.h"
#include "WenTestPeer.h"
#include "WindowRecorder.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/uiinterfaces/SerialPortHookCalls.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkEthernetBremtUIInterface.h"

using namespace bremttest;

namespace boxends {

// How the scripted box ends the transfer.
enum class End { RefusesAddress, ClosesMidway, UserCancels };

struct Case {
  const char* what;
  End end;
  const char* warning;  // the start of the failure box; null when none is shown
};

const Case kCases[] = {
    {"refuses the application address", End::RefusesAddress, "Download Failed to [Palvey - "},
    {"closes in the middle", End::ClosesMidway, "Download Failed to [Palvey - "},
    {"the user cancels", End::UserCancels, nullptr},
};

// An image: the 1024-byte header, then 3000 payload bytes (three blocks).
std::string WriteImage(const vktest::TempDir& dir) {
  const std::string path = (dir / "box.kbn").string();
  std::string bytes(1024, '\0');
  std::memcpy(bytes.data(), "REVIVIR", 7);
  for (size_t i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
  vktest::WriteAll(path, bytes);
  return path;
}

// Whether the case ends by the box falling silent or going away, so that
// only the transfer's wait for a reply can end it.
bool EndsInSilence(End end) { return end == End::RefusesAddress || end == End::ClosesMidway; }

// The program's hooks the path needs, for one scope. A box that falls silent
// is given up after a short wait; otherwise the wait is the program's own, so
// that no load can outlast it.
struct ProgramPath {
  CUiInterfaceCalls calls;
  CSerialPortHookCalls serialHooks;
  CShellUiServices ui;
  explicit ProgramPath(bool silentBox) {
    SetDeviceUiCalls(&calls);
    VkCommunication::SetSerialPortHooks(&serialHooks);
    SetUiServices(&ui);
    VkSetting::BremtTransferTiming timing;
    timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
    if (silentBox) timing.replyWait = std::chrono::milliseconds(1500);
    CVkDlgDownloadDnSoftware::SetTiming(timing);
  }
  ~ProgramPath() {
    CVkDlgDownloadDnSoftware::SetTiming({});
    SetUiServices(nullptr);
    VkCommunication::SetSerialPortHooks(nullptr);
    SetDeviceUiCalls(nullptr);
  }
};

// The box's script for the case; `cancel` presses the dialog's Cancel and
// `close` drops the connection, both while the first data block is answered.
void Script(ScriptedBox& box, End end, bool serial, std::function<void()> cancel, std::function<void()> close) {
  AcceptAll(box, serial, Hex("30 34 30 30"));
  switch (end) {
    case End::RefusesAddress:
      box.answers.erase(0x66);
      break;
    case End::ClosesMidway:
      box.answers[0x24] = {Bytes{}, Hex("00 CC")};
      box.betweenWrites = std::move(close);
      break;
    case End::UserCancels:
      box.answers[0x24] = {Bytes{}, Hex("00 CC")};
      box.betweenWrites = std::move(cancel);
      break;
  }
}

}  // namespace boxends

class TestBoxTransferEnds : public QObject {
  Q_OBJECT

  // Runs the box's download with the dialog answered as a user sees it;
  // `started` is called once the dialog shows. Whether it went through, and
  // the dialog's closing checked.
  bool RunDownload(const std::shared_ptr<CVkDevice>& device, vkui::ModalRecorder& recorder,
                   std::function<void(CVkDlgDownloadDnSoftware&)> started, int& shown) {
    ended = -1;
    recorder.AnswerModal([&](QDialog& dialog) {
      auto& transfer = dynamic_cast<CVkDlgDownloadDnSoftware&>(dialog);
      ++shown;
      started(transfer);
      transfer.show();
      vktest::EventuallyInLoop([&] { return transfer.isHidden(); });
      ended = transfer.GetResult();
      return transfer.result();
    });
    vktest::TempDir dir;
    FLASH_IMAGE_INFO record;
    record.boardType = 52;
    record.imageType = 35;
    record.imageLength = 3000;
    return device->DoDownload(boxends::WriteImage(dir), record, true) != 0;
  }

  int ended = -1;  // the dialog's own result once it closed

  void CheckEnd(const boxends::Case& c, bool done, int shown, const vkui::ModalRecorder& recorder, ScriptedBox& box) {
    // The dialog closed and says the transfer did not go through, and the
    // download is not counted as done.
    QCOMPARE(shown, 1);
    QVERIFY2(!done, c.what);
    QVERIFY2(ended == 0, qPrintable(QString("%1: %2").arg(c.what).arg(ended)));
    if (c.warning) {
      QCOMPARE(recorder.Boxes().size(), size_t(1));
      QVERIFY2(recorder.Boxes()[0].text.startsWith(c.warning), qPrintable(recorder.Boxes()[0].text));
    } else {
      QVERIFY2(recorder.Boxes().empty(), c.what);
    }
    // A cancelled download tells the box so.
    QCOMPARE(box.PacketsOf(0xAA).size(), size_t(c.end == boxends::End::UserCancels ? 1 : 0));
    QVERIFY(box.PacketsOf(0x55).empty());
  }

 private slots:
  void anEthernetBoxTransferEndsWithoutTheProgram() {
    auto& ui = dynamic_cast<CVkEthernetBremtUIInterface&>(*UIInterfaces().ForType(DeviceType::EthernetPalvey).Get());
    ui.SetRestartWait([](const std::string&) { return true; }, [](std::chrono::milliseconds) {});
    ui.SetDiscoveryReset([](const CVkDevicePtr&) {});
    for (const boxends::Case& c : boxends::kCases) {
      vktest::MainFrameRecorder frame;
      vkui::ModalRecorder recorder;
      boxends::ProgramPath program(boxends::EndsInSilence(c.end));
      vktest::WenTestPeer monitor;  // the box's monitoring connection
      vktest::WenTestPeer console;  // its console port after the restart
      ui.SetConsolePort(console.Port());

      auto pair = std::make_shared<CVkHAPalvey>();
      auto palvey = std::make_shared<CVkEthernetPalvey>();
      palvey->SetMemberActive(1);
      pair->AddChildDevice(palvey);
      palvey->SetActive(true);
      pair->SetActive(true);
      palvey->SetAlias("Palvey");
      palvey->SetIPAddress("127.0.0.1");
      auto protocol = std::make_shared<VkProtocol::CVkProtocolWen>();
      auto transport = std::make_unique<VkCommunication::CVkComEthernet>();
      transport->SetHostAndPort("127.0.0.1", monitor.Port());
      transport->CreateHandle();
      protocol->AttachCommunication(std::move(transport));
      palvey->SetMonitorProtocol(protocol);
      QVERIFY(monitor.Accept());

      ScriptedBox box;
      TcpEnd end(console);
      std::atomic<VkSetting::BremtTransfer*> running{nullptr};
      boxends::Script(
          box, c.end, false, [&] { running.load()->Cancel(); }, [&] { console.Close(); });
      int shown = 0;
      const bool done = RunDownload(
          palvey, recorder,
          [&](CVkDlgDownloadDnSoftware& dialog) {
            running = dialog.GetTransfer();
            QVERIFY(console.Accept());
            box.Start(end);
          },
          shown);
      box.Join();
      CheckEnd(c, done, shown, recorder, box);
      QCOMPARE(monitor.ReadExactly(9).value_or(""), std::string("loadPrgm\r"));
      palvey->ClearMonitorProtocol();
    }
    ui.SetConsolePort(CVkEthernetBremtUIInterface::kConsolePort);
    ui.SetRestartWait(nullptr, nullptr);
    ui.SetDiscoveryReset(nullptr);
  }

  void aUsbBoxTransferEndsWithoutTheProgram() {
    for (const boxends::Case& c : boxends::kCases) {
      platform::usb::PtyBridgeBackend bridges;
      platform::usb::ScopedBackend installed(bridges);
      QCOMPARE(bridges.AddDevice(), 0);
      vktest::MainFrameRecorder frame;
      vkui::ModalRecorder recorder;
      boxends::ProgramPath program(boxends::EndsInSilence(c.end));

      auto pair = std::make_shared<CVkHAPalvey>();
      auto palvey = std::make_shared<CVkUSBPalvey>();
      palvey->SetMemberActive(1);
      pair->AddChildDevice(palvey);
      palvey->SetActive(true);
      pair->SetActive(true);
      palvey->SetAlias("Palvey");
      auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
      palvey->WireProtocol(*protocol);
      palvey->SetProtocol(protocol);
      QCOMPARE(protocol->ConnectCom("", 0), S_OK);

      auto end = std::make_unique<PtyEnd>(bridges.BoxFd(0));
      ScriptedBox box;
      std::atomic<VkSetting::BremtTransfer*> running{nullptr};
      boxends::Script(
          box, c.end, true, [&] { running.load()->Cancel(); },
          [&] {
            // The box goes silent before the transfer is complete: its status
            // is never answered.
            box.answers.erase(0x23);
          });
      int shown = 0;
      const bool done = RunDownload(
          palvey, recorder,
          [&](CVkDlgDownloadDnSoftware& dialog) {
            running = dialog.GetTransfer();
            box.Start(*end);
          },
          shown);
      end->stop = true;
      box.Join();
      CheckEnd(c, done, shown, recorder, box);
      palvey->SetProtocol(nullptr);
      protocol->DisconnectCom();
    }
  }
};

VK_QTEST_MAIN(TestBoxTransferEnds)
#include "test_box_transfer_ends.moc"
