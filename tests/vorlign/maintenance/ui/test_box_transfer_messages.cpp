// The messages a box transfer ends with, as the user meets them: the
// transfer starts from the modal "Download Flash File" dialog and runs the
// program's transfer dialog modally over it, against a scripted box on
// 127.0.0.1 that refuses the download (result 1), sees the user cancel
// (result 2), abandons at the application address (result 3), or refuses an
// EDID read. Each message comes above the window the user is in, is the
// active modal window while the transfer dialog is still open, and its OK
// answers it at once.
#include <QAbstractButton>
#include <QLabel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <vector>

#include "../BremtBoxTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "WenTestPeer.h"
#include "WindowRecorder.h"
#include "vkdialog/VkModelessMsg.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkProtocolWen.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkEthernetPalvey.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/maintenance/ui/DlgSelDownloadDev.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/uiinterfaces/SerialPortHookCalls.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkEthernetBremtUIInterface.h"

using namespace bremttest;

namespace boxmessages {

struct Case {
  const char* what;
  uint32_t imageType;   // 35 a software image, 129 an EDID read
  const char* message;  // the start of the message the user gets
  bool prompt;          // the "Prompt" window (else a message box)
  bool aborted;         // the box is told the download was abandoned
};

const Case kCases[] = {
    {"result 1: the box refuses the download", 35, "Download Failed to [Palvey - 127.0.0.1]!", false, false},
    {"result 2: the user cancels", 35, "The download operation has been terminated.", true, true},
    {"result 3: the box abandons at the address", 35, "The download operation has been terminated.", true, true},
    {"an EDID read the box refuses", 129,
     "Failed to upload. Error cause: Device rejected upload request - Bad File Type.", true, false},
};

std::string WriteImage(const vktest::TempDir& dir) {
  const std::string path = (dir / "box.kbn").string();
  std::string bytes(1024, '\0');
  std::memcpy(bytes.data(), "REVIVIR", 7);
  for (size_t i = 0; i < 3000; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
  vktest::WriteAll(path, bytes);
  return path;
}

// The box's answers for the case (index into kCases); `cancel` presses the
// dialog's Cancel while the first data block is answered.
void Script(ScriptedBox& box, size_t which, std::function<void()> cancel) {
  AcceptAll(box, false, Hex("30 34 30 30"));
  switch (which) {
    case 0:
      box.answers[0x21] = {Hex("00 33")};  // CRC error
      break;
    case 1:
      box.answers[0x24] = {Bytes{}, Hex("00 CC")};
      box.betweenWrites = std::move(cancel);
      break;
    case 2:
      box.answers[0x66] = {Hex("30 30 30 30")};  // address 0: only a Dorrin goes on
      break;
    case 3:
      box.answers[0x66] = {Hex("30 30 30 31")};  // a Palvey reads on
      box.answers[0x24] = {Hex("00 77")};
      break;
  }
}

// What the user meets: the message when it shows, with the windows around it.
class User : public QObject {
 public:
  User() { qApp->installEventFilter(this); }
  ~User() override { qApp->removeEventFilter(this); }

  QPointer<QWidget> message;        // the message window, once shown
  QString text;                     // its text
  bool prompt = false;              // the "Prompt" window, not a message box
  QWidget* parentWindow = nullptr;  // the window it belongs to (compared, never used)
  bool parentIsTransfer = false;    // that window is the transfer dialog
  bool aboveOpenTransfer = false;   // the active modal window over the open transfer dialog
  bool answered = false;
  QString shot;
  // Called when the transfer dialog shows.
  std::function<void(CVkDlgDownloadDnSoftware&)> transferShown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && transferShown)
      if (auto* transfer = qobject_cast<CVkDlgDownloadDnSoftware*>(watched)) {
        transferShown(*transfer);
        transferShown = nullptr;
      }
    if (event->type() == QEvent::Show && !message) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        Seen(box, box->text());
      } else if (auto* prompt = qobject_cast<CVkModelessMsg*>(watched)) {
        auto* label = prompt->findControl<QLabel>(CVkModelessMsg::kTextId);
        Seen(prompt, label ? label->text() : QString());
      }
    }
    // Another modal window over the transfer dialog blocks it: the moment
    // at which the message must be the one the user can answer.
    if (event->type() == QEvent::WindowBlocked && message) {
      auto* window = qobject_cast<QWindow*>(watched);
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* transfer = qobject_cast<CVkDlgDownloadDnSoftware*>(w);
            transfer && window && transfer->windowHandle() == window && transfer->isVisible())
          aboveOpenTransfer = aboveOpenTransfer || QApplication::activeModalWidget() == message.data();
    }
    return false;
  }

 private:
  void Seen(QWidget* w, const QString& shown) {
    message = w;
    text = shown;
    prompt = qobject_cast<CVkModelessMsg*>(w) != nullptr;
    parentWindow = w->parentWidget() ? w->parentWidget()->window() : nullptr;
    parentIsTransfer = qobject_cast<CVkDlgDownloadDnSoftware*>(parentWindow) != nullptr;
    // A message box waits in its own loop with the transfer dialog open.
    if (qobject_cast<QMessageBox*>(w)) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* transfer = qobject_cast<CVkDlgDownloadDnSoftware*>(top); transfer && transfer->isVisible())
          aboveOpenTransfer = true;
    }
    QMetaObject::invokeMethod(
        this, [this] { Answer(); }, Qt::QueuedConnection);
  }
  void Answer() {
    if (!message) return;
    QVERIFY(QApplication::activeModalWidget() == message.data());
    while (QGuiApplication::platformName() == QLatin1String("xcb") && !message->windowHandle()->isExposed())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    vktest::SaveShot(message, shot);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
      QGuiApplication::primaryScreen()->grabWindow(0).save(
          QStringLiteral(VK_TEST_OUTPUT_DIR "/%1_screen.png").arg(shot));
    QAbstractButton* ok = nullptr;
    for (QAbstractButton* b : message->findChildren<QAbstractButton*>())
      if (b->text().remove('&') == QLatin1String("OK")) ok = b;
    QVERIFY(ok);
    // The click goes where the user clicks; a window behind a modal one
    // would never get it.
    QCOMPARE(message->childAt(ok->mapTo(message.data(), ok->rect().center())), static_cast<QWidget*>(ok));
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    answered = true;
  }
};

}  // namespace boxmessages

class TestBoxTransferMessages : public QObject {
  Q_OBJECT

 private slots:
  void everyMessageIsAnsweredAboveTheDialogItStartedFrom() {
    using namespace boxmessages;
    // The object that serves every Ethernet Palvey.
    auto& ui = dynamic_cast<CVkEthernetBremtUIInterface&>(
        *UIInterfaces().For(std::make_shared<CVkEthernetPalvey>()).operator->());
    ui.SetRestartWait([](const std::string&) { return true; }, [](std::chrono::milliseconds) {});
    ui.SetDiscoveryReset([](const CVkDevicePtr&) {});
    CUiInterfaceCalls calls;
    CSerialPortHookCalls serialHooks;
    CShellUiServices services;
    SetDeviceUiCalls(&calls);
    VkCommunication::SetSerialPortHooks(&serialHooks);
    SetUiServices(&services);
    VkSetting::BremtTransferTiming timing;
    timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
    CVkDlgDownloadDnSoftware::SetTiming(timing);

    for (size_t which = 0; which < std::size(kCases); ++which) {
      const Case& c = kCases[which];
      vktest::MainFrameRecorder mainFrame;
      vktest::WenTestPeer monitor;
      vktest::WenTestPeer console;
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

      // The window the user starts the transfer from.
      VkSetting::CDlgSelDownloadDev selection;
      selection.SetRootDevices([] { return CVkDeviceList(); });
      selection.setWindowModality(Qt::ApplicationModal);
      selection.show();
      QVERIFY(vktest::WaitForWindowActive(&selection));

      User user;
      user.shot = QStringLiteral("box_transfer_message_%1").arg(which + 1);
      ScriptedBox box;
      TcpEnd end(console);
      std::atomic<VkSetting::BremtTransfer*> running{nullptr};
      Script(box, which, [&] { running.load()->Cancel(); });
      // The box starts once the transfer dialog runs.
      user.transferShown = [&](CVkDlgDownloadDnSoftware& dialog) {
        running = dialog.GetTransfer();
        QVERIFY(console.Accept());
        box.Start(end);
      };
      vktest::TempDir dir;
      FLASH_IMAGE_INFO record;
      record.boardType = 52;
      record.imageType = c.imageType;
      record.imageLength = c.imageType == 35 ? 3000 : 128;
      // As the selection's Download does, from inside its event.
      const bool done = palvey->DoDownload(WriteImage(dir), record, true) != 0;
      QVERIFY2(!user.transferShown, c.what);
      vktest::EventuallyInLoop([&] { return user.answered; });
      box.Join();

      QVERIFY2(!done, c.what);
      QVERIFY2(user.text.startsWith(c.message), qPrintable(QString("%1: %2").arg(c.what, user.text)));
      QCOMPARE(user.prompt, c.prompt);
      // Above the window the user is in: the transfer dialog while it
      // waits for the answer, else the window it was started from.
      if (c.prompt)
        QCOMPARE(user.parentWindow, static_cast<QWidget*>(&selection));
      else
        QVERIFY2(user.parentIsTransfer, c.what);
      QVERIFY2(user.aboveOpenTransfer, c.what);
      // Answered: gone, and the selection is the window the user is in.
      vktest::EventuallyInLoop([&] { return user.message.isNull() || user.message->isHidden(); });
      QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&selection));
      QCOMPARE(box.PacketsOf(0xAA).size(), size_t(c.aborted ? 1 : 0));
      palvey->ClearMonitorProtocol();
    }
    CVkDlgDownloadDnSoftware::SetTiming({});
    SetUiServices(nullptr);
    VkCommunication::SetSerialPortHooks(nullptr);
    SetDeviceUiCalls(nullptr);
    ui.SetConsolePort(CVkEthernetBremtUIInterface::kConsolePort);
    ui.SetRestartWait(nullptr, nullptr);
    ui.SetDiscoveryReset(nullptr);
  }
};

VK_QTEST_MAIN(TestBoxTransferMessages)
#include "test_box_transfer_messages.moc"
