// What the shell installs for non-UI code: boxes, file filters and progress
// on the GUI thread (also when asked from a worker), the UI-thread executor,
// the controller-network reader and the authority factory.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTreeView>
#include <QtTest>
#include <atomic>
#include <thread>

#include "ShellTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkAuthorityInterface.h"
#include "vorlign/core/UiExecutor.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkAuthority.h"
#include "QtWait.h"

class TestUiServices : public QObject {
  Q_OBJECT

 private slots:
  void filters_data() {
    QTest::addColumn<QString>("mfc");
    QTest::addColumn<QString>("qt");
    QTest::newRow("with pattern in text") << "Text (*.txt)|*.txt|All Files (*.*)|*.*||"
                                          << "Text (*.txt);;All Files (*.*)";
    QTest::newRow("pattern added") << "Firmware|*.kbn;*.bin||"
                                   << "Firmware (*.kbn *.bin)";
    QTest::newRow("empty") << ""
                           << "";
  }
  void filters() {
    QFETCH(QString, mfc);
    QFETCH(QString, qt);
    QCOMPARE(CShellUiServices::ToQtFilter(mfc.toStdString()), qt);
  }

  // The file dialogs show their column titles and names in full.
  void fileDialogColumnsAreNotElided_data() {
    QTest::addColumn<bool>("open");
    QTest::newRow("open") << true;
    QTest::newRow("save") << false;
  }

  void fileDialogColumnsAreNotElided() {
    QFETCH(bool, open);
    QTemporaryDir folder;
    const std::string name = "Whole_System_Configure.vws";
    shelltest::WriteFile(std::filesystem::path(folder.path().toStdString()) / name, "x");
    std::unique_ptr<QFileDialog> dialog = CShellUiServices::MakeFileDialog(
        open, "Files", folder.path().toStdString(), CShellUiServices::ToQtFilter("VWS Files(*.vws)|*.vws||"));
    dialog->show();
    QVERIFY(vktest::WaitForWindowExposed(dialog.get()));
    auto* view = dialog->findChild<QTreeView*>("treeView");
    QVERIFY(view);
    QHeaderView* header = view->header();
    const QFontMetrics metrics(header->font());
    for (int i = 0; i < header->count(); ++i) {
      if (header->isSectionHidden(i)) continue;
      const QString title = header->model()->headerData(i, Qt::Horizontal).toString();
      QVERIFY2(header->sectionSize(i) >= metrics.horizontalAdvance(title) + 20, qPrintable(title));
    }
    QVERIFY(header->sectionSize(0) >= view->fontMetrics().horizontalAdvance(QString::fromStdString(name)) + 30);
    shelltest::SaveShot(dialog.get(), open ? "shell_file_dialog_open" : "shell_file_dialog_save");
  }

  void servicesAreInstalledWithTheFrame() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      QVERIFY(dynamic_cast<CShellUiServices*>(&UiServices()));
      QCOMPARE(CVkDBHarnwell::GetInstance()->GetMainWnd(), rig.frame->GetSafeHwnd());
      QCOMPARE(CVkWorkSpace::GetInstance()->GetMainFrame(), rig.frame->GetSafeHwnd());
      QCOMPARE(VkAuthority(), static_cast<IVkAuthority*>(CVkAuthority::GetInstance()));

      // A box asked from a worker is shown on the GUI thread and answered.
      vkui::ModalRecorder boxes;
      boxes.AnswerBoxes({IDNO});
      std::atomic<int> answer{0};
      std::thread worker([&] { answer = UiServices().MessageBox("Proceed?", "Vorlign", MB_YESNO); });
      VK_TRY_COMPARE(answer.load(), IDNO);
      worker.join();
      QCOMPARE(boxes.Boxes().size(), size_t(1));
      QCOMPARE(boxes.Boxes()[0].text, QString("Proceed?"));

      // Work handed to the UI thread by the device model runs there.
      std::atomic<bool> onGui{false};
      std::thread device([&] { UiExecutor().Post([&] { onGui = QThread::currentThread() == qApp->thread(); }); });
      device.join();
      VK_TRY_VERIFY(onGui.load());
    }
    // The frame gone, the headless defaults answer again.
    QVERIFY(!dynamic_cast<CShellUiServices*>(&UiServices()));
    QCOMPARE(CVkDBHarnwell::GetInstance()->GetMainWnd(), platform::HWND(0));
  }

  // Once the program closes, a worker asking the window goes on with the
  // default answer rather than wait for a GUI thread that joins it without
  // serving (a dialog's loop ended by the quit): the one asking already and
  // every later one. Its work never runs; a new window serves again.
  void workersAreNotKeptWaitingOnceTheHandOversEnd() {
    CShellUiServices services;
    vkui::ModalRecorder boxes;
    boxes.AnswerBoxes({IDYES, IDYES});
    std::atomic<int> waiting{0};
    std::atomic<int> later{0};
    std::thread asking([&] { waiting = services.MessageBox("Proceed?", "Vorlign", MB_YESNO); });
    // Queued and waiting: this thread serves nothing from here on.
    while (CShellUiServices::GetWaitingHandOverCount() == 0) std::this_thread::yield();
    CShellUiServices::EndHandOvers();
    asking.join();
    std::thread after([&] { later = services.MessageBox("Again?", "Vorlign", MB_YESNO); });
    after.join();
    QCOMPARE(waiting.load(), IDCANCEL);
    QCOMPARE(later.load(), IDCANCEL);
    QCOMPARE(CShellUiServices::GetWaitingHandOverCount(), size_t(0));
    // The dropped request stays dropped when the events are served.
    QCoreApplication::processEvents();
    QVERIFY(boxes.Boxes().empty());
    // On the GUI thread itself nothing waits: the box is shown.
    QCOMPARE(services.MessageBox("Here?", "Vorlign", MB_YESNO), IDYES);
    QCOMPARE(boxes.Boxes().size(), size_t(1));

    CShellUiServices::ResumeHandOvers();
    std::atomic<int> served{0};
    std::thread resumed([&] { served = services.MessageBox("Now?", "Vorlign", MB_YESNO); });
    VK_TRY_COMPARE(served.load(), IDYES);
    resumed.join();
    QCOMPARE(boxes.Boxes().size(), size_t(2));
  }

  // A loop on the GUI thread that polls the progress keeps the dialog alive:
  // its Cancel works.
  void progressPolledOnTheGuiThread() {
    CShellUiServices services;
    std::unique_ptr<IProgress> progress = services.BeginProgress("Uploading configuration");
    auto* dialog = qApp->findChild<QProgressDialog*>("ProgressDialog");
    if (!dialog) {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w)) dialog = d;
    }
    QVERIFY(dialog);
    // The loop lets events through: nothing else may take input meanwhile.
    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
    progress->SetRange(0, 10);
    progress->SetText("Block 1");
    progress->SetPos(3);
    QCOMPARE(dialog->value(), 3);
    QCOMPARE(dialog->labelText(), QString("Block 1"));
    QVERIFY(!progress->IsCancelled());
    QPushButton* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QMetaObject::invokeMethod(cancel, "click", Qt::QueuedConnection);  // the user's click, queued
    bool cancelled = false;
    for (int i = 0; i < 100 && !cancelled; ++i) cancelled = progress->IsCancelled();
    QVERIFY(cancelled);
    // From a worker the updates are queued to the dialog.
    std::thread worker([&] { progress->SetPos(7); });
    worker.join();
    VK_TRY_COMPARE(dialog->value(), 7);
    progress.reset();
    QCoreApplication::processEvents();
  }
};

VK_SHELL_TEST_MAIN(TestUiServices)
#include "test_ui_services.moc"
