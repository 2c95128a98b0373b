// Software for a USB box through the program's own path: the box's download
// (as the firmware selection starts it) goes to its UI object, which runs
// the program's transfer dialog over the box's serial protocol on a
// pseudo-terminal bridge; a scripted box answers. For a Dorrin the bridge's
// receive thread hands the bytes to the dialog, for a Palvey its protocol.
#include <QtTest>
#include <fstream>

#include "../BremtBoxTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/communication/VkSerialPortHooks.h"
#include "vorlign/devices/DeviceUiCalls.h"
#include "vorlign/devices/VkDorrin.h"
#include "vorlign/devices/VkHADorrin.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/uiinterfaces/SerialPortHookCalls.h"
#include "vorlign/uiinterfaces/UiInterfaceCalls.h"

using namespace bremttest;

namespace test_box_software {

// An image: the 1024-byte header, then the payload bytes 0, 1, 2...
std::string WriteImage(const vktest::TempDir& dir, size_t payload) {
  const std::string path = (dir / "box.kbn").string();
  std::string bytes(1024, '\0');
  std::memcpy(bytes.data(), "REVIVIR", 7);
  for (size_t i = 0; i < payload; ++i) bytes.push_back(static_cast<char>(i & 0xFF));
  vktest::WriteAll(path, bytes);
  return path;
}

// The program's hooks the path needs, for one scope.
struct ProgramPath {
  CUiInterfaceCalls calls;
  CSerialPortHookCalls serialHooks;
  CShellUiServices ui;
  ProgramPath() {
    SetDeviceUiCalls(&calls);
    VkCommunication::SetSerialPortHooks(&serialHooks);
    SetUiServices(&ui);
    VkSetting::BremtTransferTiming timing;
    timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
    CVkDlgDownloadDnSoftware::SetTiming(timing);
  }
  ~ProgramPath() {
    CVkDlgDownloadDnSoftware::SetTiming({});
    SetUiServices(nullptr);
    VkCommunication::SetSerialPortHooks(nullptr);
    SetDeviceUiCalls(nullptr);
  }
};

}  // namespace test_box_software

using namespace test_box_software;

class TestBoxSoftware : public QObject {
  Q_OBJECT

  // Downloads a 600-byte image to a box of the pair over bridge 0; the
  // dialog's end code and the box's record.
  template <class Pair, class Box>
  void Download(std::shared_ptr<Box> usbBox, uint32_t imageType, const Bytes& address, bool asksAddress) {
    platform::usb::PtyBridgeBackend bridges;
    platform::usb::ScopedBackend installed(bridges);
    QCOMPARE(bridges.AddDevice(), 0);
    vktest::MainFrameRecorder frame;
    vkui::ModalRecorder recorder;
    ProgramPath program;

    auto pair = std::make_shared<Pair>();
    usbBox->SetMemberActive(1);
    pair->AddChildDevice(usbBox);
    usbBox->SetActive(true);
    pair->SetActive(true);
    usbBox->SetAlias("USB Box");
    auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
    usbBox->WireProtocol(*protocol);
    usbBox->SetProtocol(protocol);
    QCOMPARE(protocol->ConnectCom("", 0), S_OK);
    QVERIFY(usbBox->GetCommunication() && usbBox->GetCommunication()->IsOpen());

    PtyEnd end(bridges.BoxFd(0));
    ScriptedBox box;
    AcceptAll(box, true, address);
    box.Start(end);

    int shown = 0;
    recorder.AnswerModal([&](QDialog& dialog) {
      auto& transfer = dynamic_cast<CVkDlgDownloadDnSoftware&>(dialog);
      ++shown;
      transfer.show();
      vktest::EventuallyInLoop([&] { return transfer.isHidden(); });
      return transfer.result();
    });
    vktest::TempDir dir;
    FLASH_IMAGE_INFO record;
    record.boardType = 52;
    record.imageType = imageType;
    record.imageLength = 600;
    const int result = usbBox->DoDownload(WriteImage(dir, 600), record, true);
    end.stop = true;
    box.Join();
    QCOMPARE(shown, 1);
    QCOMPARE(result, 1);
    QCOMPARE(box.Commands(), std::vector<std::string>{"loadPrgm"});
    QCOMPARE(box.PacketsOf(0x66).size(), size_t(asksAddress ? 1 : 0));
    size_t sent = 0;
    for (const Bytes& p : box.PacketsOf(0x24)) sent += p.size() - 5;
    QCOMPARE(sent, size_t(600));
    QCOMPARE(box.PacketsOf(0x55).size(), size_t(1));
    QVERIFY(recorder.Boxes().empty());
    usbBox->SetProtocol(nullptr);
    protocol->DisconnectCom();
  }

 private slots:
  void dorrinBootloaderGoesOverTheBridgesReceiveThread() {
    Download<CVkHADorrin>(std::make_shared<CVkDorrin>(), 27, Hex("30 30 30 30"), false);
  }

  void palveyApplicationGoesOverItsProtocol() {
    Download<CVkHAPalvey>(std::make_shared<CVkUSBPalvey>(), 35, Hex("30 34 30 30"), true);
  }
};

VK_QTEST_MAIN(TestBoxSoftware)
#include "test_box_software.moc"
