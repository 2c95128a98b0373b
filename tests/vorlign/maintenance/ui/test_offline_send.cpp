// An offline configuration sent to a system controller scripted on
// 127.0.0.1 through the program's own services: the choice of the
// controller, the warning, and the progress dialog, answered like a user
// would; the controller receives the offline configuration.
#include <QLabel>
#include <QtTest>

#include "../../devices/ScTransferTestSupport.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TransferDialogTestSupport.h"
#include "ScriptedUiServices.h"
#include "TestSupport.h"
#include "WindowRecorder.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/ShellDeviceServices.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkHASystemCtrlVTUIInterface.h"

namespace test_offline_send {

using vktest::ScriptedP2Peer;

// The program's device services without the registry's ping thread.
class Services : public CShellDeviceServices {
 public:
  // Both overrides are empty, so a request to start or stop pinging does nothing here and adds no
  // traffic of its own to the scripted exchange.
  void StopPingThread() override {}
  void StartPingThread() override {}
};

}  // namespace test_offline_send

using namespace test_offline_send;

class TestOfflineSend : public QObject {
  Q_OBJECT

 private slots:
  void sendShowsTheChoiceAndTheProgressAndTheControllerGetsIt() {
    vkui::ModalRecorder recorder;
    CShellUiServices ui;
    Services services;
    SetDeviceServices(&services);
    vktest::MainFrameRecorder frame;
    // The workspace is a singleton, so the mode set here would outlast the test; the last line
    // sets it to 0 again.
    CVkWorkSpace::GetInstance()->SetMessageMode(1);

    ScriptedP2Peer device(sctx::AcknowledgingController());
    sctx::NetworkPair n(device, 4, "SC-1", "10.0.0.21");
    // The check is only queued, so the test waits for the frame's message before it asks the pair
    // for its configuration.
    n.pair->QueuePairCheck(nullptr);
    QVERIFY(frame.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    QVERIFY(n.pair->GetConfiguration());
    n.pair->SetActive(true);
    CVkDBHarnwell::GetInstance()->AppendDevice(n.pair);

    auto offline = std::make_shared<CVkHASystemControllerVT>();
    offline->CreateConfiguration(2);
    // The new name exists only in the offline object, so finding it on the pair at the end proves
    // that it travelled there.
    sctx::Rename(*offline->GetConfiguration(), "EDITED OFFLINE");
    // The program's boxes and dialogs from here on (the set-up's go unseen:
    // the test has no capability files).
    vktest::ScopedUiServices uiScope(ui);

    // The answers are queued in the order the dialogs come, before the send starts, because the
    // send returns only after they have all been answered.
    QStringList rows;
    recorder.AnswerModal(transfertest::TakeFirstController(rows));
    recorder.AnswerBoxes({IDYES});
    QString opening;
    recorder.AnswerModal([&](QDialog& dialog) {
      auto& progress = dynamic_cast<CDlgCfgUploadProgress&>(dialog);
      progress.show();
      // The text is read before the event loop turns again, so it is still the opening one.
      opening = progress.GetText()->text();
      // The dialog is left to close by itself, and its own result goes back as the modal answer.
      vktest::EventuallyInLoop([&] { return progress.isHidden(); });
      return progress.result();
    });
    auto* offlineUi = dynamic_cast<CVkHASystemCtrlVTUIInterface*>(
        CVkDeviceUIInterfaceManager::GetInstance()->ForType(DeviceType::HASystemControllerVT).Get());
    QVERIFY(offlineUi);
    QVERIFY(offlineUi->SendConfigurationToController(offline));

    QCOMPARE(rows, QStringList{"SC: <Router> - <10.0.0.21>"});
    QCOMPARE(opening, QString("Downloading configuration to SC: [Router - 10.0.0.21]. Please wait..."));
    QCOMPARE(recorder.Boxes().front().text,
             QString("Sending (downloading) the configuration will replace the configuration currently on the "
                     "System Controller. Continue?"));
    QVERIFY(!sctx::LastPayload(device, SCMsg::TransmitBulkConfig).empty());
    QCOMPARE(n.member->GetTransferResult(), 1);
    QCOMPARE(sctx::SystemNameOf(*n.pair->GetConfiguration()), std::string("EDITED OFFLINE"));

    CVkDBHarnwell::GetInstance()->RemoveDevice(n.pair);
    // The services object is a local, so the global pointer is cleared before it goes out of
    // scope.
    SetDeviceServices(nullptr);
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
  }
};

// The test class is defined in this .cpp, so its moc output has to be included below it.
VK_QTEST_MAIN(TestOfflineSend)
#include "test_offline_send.moc"
