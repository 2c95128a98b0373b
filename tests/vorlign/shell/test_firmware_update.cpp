// Update Firmware end to end: the running frame with the program's services,
// a system controller scripted on 127.0.0.1 that takes a flash image, the
// device selection, the flash transfer up to "Flash burn cmpld", the record
// it leaves and the Revert Download list.
#include <QFileDialog>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

#include "../devices/SystemControllerTestSupport.h"
#include "../maintenance/FlashImageTestSupport.h"
#include "FrameTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/VkListCtrlEx.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/maintenance/ui/DlgDownloadKBNProgress.h"
#include "vorlign/maintenance/ui/DlgRevertDownload.h"
#include "vorlign/maintenance/ui/DlgSelDownloadDev.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/shell/ShellStartup.h"
#include "QtWait.h"

namespace {

// A system controller (sub-information entity type 7, version 3 at 2.9) that
// takes a flash image in chunks of 1024 bytes and burns it.
vktest::ScriptedP2Peer::Script FlashingController() {
  // Answers everything the flash cases below don't handle, such as the exchanges that bring the
  // link up; the default branch passes those frames on to it.
  auto base = sctest::SystemControllerScript(sctest::SubInfo("SC-P", {{3, 0x0209}}, 7), "Studio Router");
  // The byte count sits behind a shared pointer because the lambda is not mutable and may be
  // copied; every copy then adds to the same total.
  auto received = std::make_shared<uint32_t>(0);
  return [base, received](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    switch (f.type) {
      case SCMsg::RequestPairControllerStatus:
        return {vktest::PeerFrame(SCMsg::PresentPairControllerStatus, vktest::PeerBytes(127, 0))};
      case P2Msg::FlashTransferReq:
        *received = 0;
        return {vktest::PeerFrame(P2Msg::FlashTransferAccept, sctest::Words({0, 1024}))};
      case P2Msg::FlashChunk: {
        *received += vktest::PeerLong(f.payload, 2);
        std::vector<vktest::PeerBytes> out = {vktest::PeerFrame(P2Msg::FlashChunkAck)};
        // The acknowledgement goes out first, and the burn message follows it in the same reply
        // once the total reaches 3000. With full chunks the total runs 1024, 2048, and the third
        // chunk needs at least 952 bytes to get there.
        if (*received >= 3000) out.push_back(vktest::PeerFrame(P2Msg::FlashBurnCmpld));
        return out;
      }
      default:
        return base(f);
    }
  };
}

// Counts the lines that are not empty. A file that can't be opened reads as zero lines, so the
// count also works before any record was written.
size_t Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  size_t n = 0;
  for (std::string line; std::getline(in, line);) n += !line.empty();
  return n;
}

}  // namespace

// Runs one firmware update through the real frame and dialogs against the scripted controller,
// then looks for the resulting record in the revert list.
class TestFirmwareUpdate : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"0\"/>"); }

  void updateAndRevertASystemController() {
    vktest::RegistryScope registry;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    // Needs the created frame, and is undone at the end of the test while the rig still holds that
    // frame.
    InstallShellServices(*rig.frame);
    rig.frame->resize(1000, 700);
    rig.frame->show();
    VkSetting::FlashTransferTiming timing;
    // The script reports the burn as complete right behind the last acknowledgement, so no pause
    // is needed here.
    timing.burnPause = std::chrono::milliseconds(0);
    VkSetting::CDlgDownloadKBNProgress::SetTiming(timing, 50);

    vktest::ScriptedP2Peer controller(FlashingController());
    // The factory ignores the address and port it is given and connects to the scripted peer, so
    // the address announced below is never contacted.
    VkDiscovery::CVkP2AnnounceProcessor processor([&](const std::string&, int32_t) {
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort("127.0.0.1", controller.Port());
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
    processor.AddEntityToMap("10.0.0.21", ::inet_addr("10.0.0.21"),
                             sctest::ScRecord(4, "SC-P", sctest::kPrimary | sctest::kActive));
    auto devices = CVkDBHarnwell::GetInstance()->GetLiveDeviceList();
    QCOMPARE(devices.size(), size_t(1));
    auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(devices[0]);
    QVERIFY(pair);
    // The connection comes up in the background. The update starts only when the pair has an
    // active controller and the peer has seen a registration.
    VK_TRY_VERIFY(pair->GetActiveSystemController() && pair->GetActiveSystemController()->IsActive() &&
                  controller.Count(SCMsg::RegStatNotify) > 0);
    // The listing is checked against the description the pair had when it was listed.
    const QString description = QString::fromStdString(pair->GetActiveSystemController()->GetDescriptionInfo());

    QTemporaryDir dir;
    flashtest::ImageLayout layout;
    layout.board = 7;
    layout.type = 2;
    // Matches the 3000 bytes at which the scripted controller reports the burn; a shorter body
    // could leave the progress dialog waiting.
    layout.body = flashtest::Body(3000);
    const QString path = dir.path() + "/controller.kbn";
    flashtest::WriteFile(path.toStdString(), flashtest::FileBytes(layout));
    const auto records = CVkWorkSpace::GetInstance()->GetDownloadRecordFile();
    // Taken before the update, so that records already in the file don't disturb the later check.
    const size_t before = Lines(records);

    vkui::ModalRecorder modal;
    // The answers are queued in the order the dialogs open: file choice, device selection,
    // progress.
    modal.AnswerModal([path](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return IDOK;
    });
    QString action, type;
    modal.AnswerModal([&](QDialog& d) {
      auto& selection = dynamic_cast<VkSetting::CDlgSelDownloadDev&>(d);
      selection.show();
      CVkListCtrlEx* list = selection.GetList();
      if (list->GetItemCount() != 1) return IDCANCEL;
      // The texts are copied out and compared after the command, because QCOMPARE returns without
      // a value and so can't be used in a lambda that returns an int.
      type = list->GetItemText(0, 0);
      action = list->GetItemText(0, 4);
      shelltest::SaveShot(&selection, "firmware_update_selection");
      selection.FireCommand(VkSetting::CDlgSelDownloadDev::IDC_SELECT_ALL);
      // Opens the progress dialog from inside this answer, so the third answer runs before this
      // one returns.
      selection.FireCommand(VkSetting::CDlgSelDownloadDev::IDC_DOWNLOAD);
      return IDCANCEL;
    });
    // The progress dialog runs for real until the controller burnt the image.
    modal.AnswerModal([](QDialog& d) { return d.exec(); });
    // Returns only after all three dialogs have ended, so the checks below see the finished
    // transfer.
    QVERIFY(rig.frame->OnCommand(107));

    QCOMPARE(action, QString("Upgrade"));
    QCOMPARE(type, description);
    // 3000 bytes in chunks of 1024 make two full chunks and one of 952.
    QCOMPARE(controller.Count(P2Msg::FlashChunk), size_t(3));
    QCOMPARE(modal.Modals().size(), size_t(3));
    // Recorded as each ends: the progress inside the selection.
    QCOMPARE(modal.Modals()[1].className, QString("VkSetting::CDlgDownloadKBNProgress"));
    QCOMPARE(modal.Modals()[2].className, QString("VkSetting::CDlgSelDownloadDev"));
    QCOMPARE(modal.Boxes().back().text, QString("The flash file has been downloaded."));
    QCOMPARE(Lines(records), before + 1);

    // Revert Download lists the recorded image.
    QString listed;
    // Only the last row is read, since earlier records may be listed above the new one.
    modal.AnswerModal([&](QDialog& d) {
      auto& revert = dynamic_cast<VkSetting::CDlgRevertDownload&>(d);
      revert.show();
      if (revert.GetList()->GetItemCount() >= 1)
        listed = revert.GetList()->GetItemText(revert.GetList()->GetItemCount() - 1, 4);
      shelltest::SaveShot(&revert, "firmware_update_revert");
      return IDCANCEL;
    });
    pair->ReadDownloadRecord();
    QCOMPARE(listed, path);

    // The timing is static and would outlive this test, so the defaults are put back.
    VkSetting::CDlgDownloadKBNProgress::SetTiming(VkSetting::FlashTransferTiming{});
    // The pair is disconnected while the services and the scripted controller still exist.
    pair->Disconnect();
    UninstallShellServices(*rig.frame);
  }
};

VK_SHELL_TEST_MAIN(TestFirmwareUpdate)
#include "test_firmware_update.moc"
