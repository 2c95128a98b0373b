// Transfers started from the ribbon of the running frame, as a user starts
// them: Offline Configuration, then Send on the offline controller's view, to
// a system controller scripted on 127.0.0.1; and Update Firmware with a box
// image to a Palvey box scripted on the far end of a USB bridge. Every dialog
// on the way is the program's own, answered like a user would.
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstring>
#include <functional>
#include <memory>

#include "../devices/ScTransferTestSupport.h"
#include "../maintenance/BremtBoxTestSupport.h"
#include "../maintenance/FlashImageTestSupport.h"
#include "../maintenance/ui/TransferDialogTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "ShellTestSupport.h"
#include "platform/usb/PtyBridgeBackend.h"
#include "vkdialog/ListCtrl.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/VkListCtrlEx.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/VkMenuTreeView.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkHAPalvey.h"
#include "vorlign/devices/VkHASystemControllerVT.h"
#include "vorlign/devices/VkUSBPalvey.h"
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"
#include "vorlign/maintenance/ui/DlgSelDownloadDev.h"
#include "vorlign/maintenance/ui/VkDlgDownloadCfgSelDev.h"
#include "vorlign/maintenance/ui/VkDlgDownloadDnSoftware.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/RibbonBar.h"
#include "vorlign/shell/ShellDeviceServices.h"
#include "vorlign/shell/ShellStartup.h"
#include "vorlign/shell/VkDlgSelectCfgDevType.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace test_ribbon_transfers {

// The program's device services without the registry's ping thread.
class Services : public CShellDeviceServices {
 public:
  void StopPingThread() override {}
  void StartPingThread() override {}
};

// Brings the tab of the ribbon's control forward and clicks it; false when
// the ribbon has no enabled control of the id.
bool ClickRibbon(CMainFrame& frame, int id) {
  CRibbonBar* ribbon = frame.GetRibbonBar();
  const QList<QToolButton*> controls = ribbon->FindControls(id);
  if (controls.isEmpty()) return false;
  QToolButton* control = controls.front();
  for (int i = 0; i < ribbon->count(); ++i)
    if (ribbon->widget(i)->isAncestorOf(control)) ribbon->setCurrentIndex(i);
  if (!control->isVisible() || !control->isEnabled()) return false;
  QTest::mouseClick(control, Qt::LeftButton);
  return true;
}

// Clicks the tool button of a view's command; false when it is missing or greyed.
bool ClickTool(CVkMenuTreeView& view, int id) {
  QAction* action = view.FindCommand(id);
  if (action == nullptr || !action->isEnabled()) return false;
  for (QToolButton* button : view.GetToolBar()->findChildren<QToolButton*>()) {
    if (button->defaultAction() != action) continue;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
  }
  return false;
}

// Shows a modal transfer dialog and lets it run until it closes itself;
// opened sees it once it is shown.
template <class Dialog>
int RunUntilClosed(QDialog& shown, int& count, const std::function<void(Dialog&)>& opened = nullptr) {
  auto& dialog = dynamic_cast<Dialog&>(shown);
  ++count;
  dialog.show();
  if (opened) opened(dialog);
  vktest::EventuallyInLoop([&] { return dialog.isHidden(); });
  return dialog.result();
}

// The running frame with the program's services and device views.
struct Program {
  shelltest::FrameRig rig;
  Services services;
  bool Start() {
    CP2ChildFrame::RegisterTemplate();
    CWenPChildFrame::RegisterTemplate();
    if (rig.Create() != 0) return false;
    InstallShellServices(*rig.frame);
    SetDeviceServices(&services);
    rig.frame->resize(1200, 800);
    rig.frame->show();
    return vktest::WaitForWindowExposed(rig.frame.get());
  }
  ~Program() {
    if (!rig.frame) return;
    rig.frame->GetMdiArea()->closeAllSubWindows();
    UninstallShellServices(*rig.frame);
    SetDeviceServices(nullptr);
  }
};

// An edit as the level editor makes it: the first level renamed, or a level
// added where there is none.
void EditLevel(CSCCommonCfg& model, const char* name) {
  p2_com_level_data level{};
  if (!model.Get_First_Level_Data(&level)) {
    level.id = 1;
    level.levelNumber = 1;
    level.numInputs = 8;
    level.numOutputs = 8;
  }
  std::memset(level.name, 0, sizeof level.name);
  std::memset(level.nickName, 0, sizeof level.nickName);
  std::strncpy(level.name, name, sizeof level.name - 1);
  std::strncpy(level.nickName, name, sizeof level.nickName);
  QCOMPARE(model.Config_Set_LevelData(&level), 0);
}

// Answers the program's own file dialog with the path from inside the
// dialog's loop, noting how many boxes came before it; gives up once the
// command that should have shown it is over.
class FileDialogAnswer {
 public:
  FileDialogAnswer(const QString& path, const vkui::ModalRecorder& modal) : path_(path), modal_(modal) { Arm(); }
  ~FileDialogAnswer() { *over_ = true; }
  FileDialogAnswer(const FileDialogAnswer&) = delete;
  FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;
  int shown = 0;
  size_t boxesBefore = 0;

 private:
  void Arm() {
    QTimer::singleShot(0, [this, over = over_] {
      if (*over) return;
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) {
        Arm();
        return;
      }
      ++shown;
      boxesBefore = modal_.Boxes().size();
      dialog->selectFile(path_);
      static_cast<QDialog*>(dialog)->accept();  // as its Open or Save button does
    });
  }
  QString path_;
  const vkui::ModalRecorder& modal_;
  std::shared_ptr<bool> over_ = std::make_shared<bool>(false);
};

}  // namespace test_ribbon_transfers

using namespace test_ribbon_transfers;

class TestRibbonTransfers : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" IgnoreDeviceXML=\"1\"/><DeviceTree sort=\"1\" Level=\"0\"/>");
  }

  // Offline Configuration of a second-version controller, then Send on its
  // view: the choice of the connected controller, the warning and the
  // progress dialog; the controller receives the offline configuration.
  void offlineConfigurationIsSentFromTheRibbon() {
    vktest::RegistryScope registry;
    Program program;
    QVERIFY(program.Start());
    CMainFrame& frame = *program.rig.frame;
    CVkWorkSpace::GetInstance()->SetMessageMode(1);

    vktest::ScriptedP2Peer device(sctx::AcknowledgingController());
    sctx::NetworkPair n(device, 4, "SC-1", "10.0.0.21");
    n.pair->SetActive(true);
    CVkDBHarnwell::GetInstance()->AppendDevice(n.pair);
    n.pair->QueuePairCheck(nullptr);
    VK_TRY_VERIFY(n.pair->GetConfiguration() != nullptr);

    vkui::ModalRecorder modal;
    modal.AnswerModal([](QDialog& d) {
      auto& dialog = static_cast<vkui::DialogBase&>(d);
      dialog.show();
      auto* models = dialog.findControl<QComboBox>(CVkDlgSelectCfgDevType::IDC_TYPE);
      models->setCurrentIndex(models->findText("Saltor2000_V2"));
      dialog.FireCommand(CVkDlgSelectCfgDevType::IDC_OK);
      return dialog.result();
    });
    QVERIFY(ClickRibbon(frame, 108));
    QCOMPARE(modal.Modals().size(), size_t(1));
    QCOMPARE(frame.GetMdiArea()->subWindowList().size(), 1);
    std::shared_ptr<CVkHASystemControllerVT> offline;
    for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
      if (auto vt = std::dynamic_pointer_cast<CVkHASystemControllerVT>(d)) offline = vt;
    QVERIFY(offline && offline->GetConfiguration());
    sctx::Rename(*offline->GetConfiguration(), "EDITED OFFLINE");

    auto* view = frame.GetMdiArea()->subWindowList().first()->findChild<CVkMenuTreeView*>();
    QVERIFY(view);
    QStringList rows;
    modal.AnswerModal(transfertest::TakeFirstController(rows));
    modal.AnswerBoxes({IDYES, IDYES});
    QString opening;
    int progressShown = 0;
    modal.AnswerModal([&](QDialog& dialog) {
      return RunUntilClosed<CDlgCfgUploadProgress>(dialog, progressShown, [&](CDlgCfgUploadProgress& progress) {
        opening = progress.GetText()->text();
        shelltest::SaveShot(&frame, "ribbon_offline_view");
        shelltest::SaveShot(&progress, "ribbon_offline_send_progress");
      });
    });
    QVERIFY(ClickTool(*view, CVkMenuTreeView::ID_SEND_TO_CONTROLLER));

    QCOMPARE(rows, QStringList{"SC: <Router> - <10.0.0.21>"});
    QCOMPARE(progressShown, 1);
    QCOMPARE(opening, QString("Downloading configuration to SC: [Router - 10.0.0.21]. Please wait..."));
    QStringList boxes;
    for (const auto& b : modal.Boxes()) boxes << b.text;
    QVERIFY2(boxes.contains("Sending (downloading) the configuration will replace the configuration currently on "
                            "the System Controller. Continue?"),
             qPrintable(boxes.join(" | ")));
    QVERIFY(!sctx::LastPayload(device, SCMsg::TransmitBulkConfig).empty());
    QCOMPARE(n.member->GetTransferResult(), 1);
    QCOMPARE(sctx::SystemNameOf(*n.pair->GetConfiguration()), std::string("EDITED OFFLINE"));

    CVkDBHarnwell::GetInstance()->RemoveDevice(n.pair);
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
  }

  // An offline configuration of every kind, as a user goes through it: the
  // tab title gets a "*" after an edit, loses it when the configuration is
  // saved to a .cfg file or loaded from one, and gets it back when a text
  // file's records are added to it. The load question, asked while there are
  // unsaved changes, comes before the file dialog and says what each kind of
  // file does.
  void offlineTitleMarksAConfigurationThatDiffersFromItsFile() {
    const QString question =
        "Loading a configuration file replaces the current configuration; loading a configuration text file adds "
        "its records to the current configuration, replacing those with the same id. \r\nDo you wish to continue ?";
    const struct {
      const char* model;
      const char* title;
    } kinds[] = {
        {"Saltor2000_V1", "SC V1 Offline Configuration"}, {"Saltor2000_V2", "SC V2 Offline Configuration"},
        {"Saltor3000", "SC V3 Offline Configuration"},    {"Tarvo-Lunet", "Tarvo Offline Configuration"},
        {"Melko", "Melko Offline Configuration"},
    };
    for (const auto& kind : kinds) {
      const QString label = QString::fromLatin1(kind.model);
      vktest::RegistryScope registry;
      Program program;
      QVERIFY(program.Start());
      CMainFrame& frame = *program.rig.frame;
      vkui::ModalRecorder modal;
      modal.AnswerModal([&kind](QDialog& d) {
        auto& dialog = static_cast<vkui::DialogBase&>(d);
        dialog.show();
        auto* models = dialog.findControl<QComboBox>(CVkDlgSelectCfgDevType::IDC_TYPE);
        models->setCurrentIndex(models->findText(kind.model));
        dialog.FireCommand(CVkDlgSelectCfgDevType::IDC_OK);
        return dialog.result();
      });
      QVERIFY2(ClickRibbon(frame, 108), kind.model);
      std::shared_ptr<CVkHASystemControllerVT> offline;
      for (const CVkDevicePtr& d : CVkDBHarnwell::GetInstance()->GetDeviceList())
        if (auto vt = std::dynamic_pointer_cast<CVkHASystemControllerVT>(d)) offline = vt;
      QVERIFY2(offline && offline->GetConfiguration(), kind.model);
      CSCCommonCfg& model = *offline->GetConfiguration();
      QCOMPARE(frame.GetMdiArea()->subWindowList().size(), 1);
      QMdiSubWindow* tab = frame.GetMdiArea()->subWindowList().first();
      auto* view = tab->findChild<CVkMenuTreeView*>();
      QVERIFY2(view, kind.model);
      // What the tab shows: its title and the tab bar's text.
      auto shown = [&] {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QString title = tab->windowTitle();
        QTabBar* bar = frame.GetTabBar();
        return bar && bar->count() == 1 && bar->tabText(0) != title ? title + " | " + bar->tabText(0) : title;
      };
      const QString clean = QString::fromLatin1(kind.title);
      const QString marked = "*" + clean;
      QVERIFY2(shown() == clean, qPrintable(label + ": " + shown()));

      EditLevel(model, "EDITED1");
      QVERIFY2(shown() == marked, qPrintable(label + ", edited: " + shown()));

      QTemporaryDir dir;
      const QString saved = dir.path() + "/offline.cfg";
      modal.Clear();
      modal.AnswerBoxes({IDYES});  // the check for levels, sources and destinations
      {
        FileDialogAnswer file(saved, modal);
        QVERIFY2(ClickTool(*view, CVkMenuTreeView::ID_SAVE_TO_FILE), kind.model);
        QCOMPARE(file.shown, 1);
      }
      QVERIFY2(QFileInfo::exists(saved), kind.model);
      QCOMPARE(model.IsModified(), 0);
      QVERIFY2(shown() == clean, qPrintable(label + ", saved: " + shown()));

      EditLevel(model, "EDITED2");
      QVERIFY2(shown() == marked, qPrintable(label + ", edited again: " + shown()));

      modal.Clear();
      modal.AnswerBoxes({IDYES});
      {
        FileDialogAnswer file(saved, modal);
        QVERIFY2(ClickTool(*view, CVkMenuTreeView::ID_LOAD_FROM_FILE), kind.model);
        QStringList boxes;
        for (const auto& b : modal.Boxes()) boxes << b.text;
        QVERIFY2(boxes == QStringList{question}, qPrintable(label + ": " + boxes.join(" | ")));
        QCOMPARE(file.shown, 1);
        QCOMPARE(file.boxesBefore, size_t(1));  // the question came first
      }
      p2_com_level_data level{};
      QVERIFY2(model.Get_First_Level_Data(&level) && QString::fromLatin1(level.name) == "EDITED1", kind.model);
      QVERIFY2(shown() == clean, qPrintable(label + ", loaded: " + shown()));

      // Nothing unsaved: the text file is chosen without a question.
      const QString text = dir.path() + "/records.txt";
      {
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("(LEV,EDITED1,1,8,8)\n(SYS,CFGID,FROMTEXT)\n");
      }
      modal.Clear();
      {
        FileDialogAnswer file(text, modal);
        QVERIFY2(ClickTool(*view, CVkMenuTreeView::ID_LOAD_FROM_FILE), kind.model);
        QCOMPARE(file.shown, 1);
      }
      QVERIFY2(modal.Boxes().empty(), qPrintable(label + ": " + QString::number(modal.Boxes().size()) + " boxes"));
      QVERIFY2(QString::fromLatin1(model.GetSystemParamData()->name) == "FROMTEXT", kind.model);
      QVERIFY2(shown() == marked, qPrintable(label + ", text loaded: " + shown()));
      model.SetModified(0);  // closes without the question
    }
  }

  // Update Firmware with a Palvey application image: the file dialog, the
  // device selection with the box's row, and the box transfer dialog over
  // the box's serial protocol; the box takes the whole image.
  void updateFirmwareGoesToAUsbBoxFromTheRibbon() {
    using namespace bremttest;
    platform::usb::PtyBridgeBackend bridges;
    platform::usb::ScopedBackend installed(bridges);
    QCOMPARE(bridges.AddDevice(), 0);
    vktest::RegistryScope registry;
    Program program;
    QVERIFY(program.Start());
    CMainFrame& frame = *program.rig.frame;
    VkSetting::BremtTransferTiming timing;
    timing.clearPause = timing.finishPause = timing.uploadStep = std::chrono::milliseconds(0);
    CVkDlgDownloadDnSoftware::SetTiming(timing);

    auto pair = std::make_shared<CVkHAPalvey>();
    auto usbBox = std::make_shared<CVkUSBPalvey>();
    usbBox->SetMemberActive(1);
    usbBox->SetAlias("USB Box");
    usbBox->SetTypeCode("01");
    pair->AddChildDevice(usbBox);
    usbBox->SetActive(true);
    pair->SetActive(true);
    auto protocol = std::make_shared<VkProtocol::CVkProtocolWenSerialPort>();
    usbBox->WireProtocol(*protocol);
    usbBox->SetProtocol(protocol);
    QCOMPARE(protocol->ConnectCom("", 0), S_OK);
    CVkDBHarnwell::GetInstance()->AppendDevice(pair);

    PtyEnd end(bridges.BoxFd(0));
    ScriptedBox box;
    AcceptAll(box, true, Hex("30 34 30 30"));
    box.Start(end);

    QTemporaryDir dir;
    flashtest::ImageLayout layout;
    layout.board = 52;
    layout.type = 35;  // a Palvey application
    layout.body = flashtest::Body(600);
    const QString path = dir.path() + "/palvey.kbn";
    flashtest::WriteFile(path.toStdString(), flashtest::FileBytes(layout));

    vkui::ModalRecorder modal;
    modal.AnswerModal([path](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return IDOK;
    });
    QStringList listed;
    int transferShown = 0;
    modal.AnswerModal([&](QDialog& d) {
      auto& selection = dynamic_cast<VkSetting::CDlgSelDownloadDev&>(d);
      selection.show();
      CVkListCtrlEx* list = selection.GetList();
      for (int i = 0; i < list->GetItemCount(); ++i)
        listed << list->GetItemText(i, 0) + " / " + list->GetItemText(i, 1);
      if (list->GetItemCount() != 1) return IDCANCEL;
      selection.FireCommand(VkSetting::CDlgSelDownloadDev::IDC_SELECT_ALL);
      selection.FireCommand(VkSetting::CDlgSelDownloadDev::IDC_DOWNLOAD);
      return IDCANCEL;
    });
    modal.AnswerModal([&](QDialog& d) {
      return RunUntilClosed<CVkDlgDownloadDnSoftware>(d, transferShown, [](CVkDlgDownloadDnSoftware& transfer) {
        shelltest::SaveShot(&transfer, "ribbon_box_transfer");
      });
    });
    QVERIFY(ClickRibbon(frame, 107));
    end.stop = true;
    box.Join();

    QCOMPARE(listed.size(), 1);
    QVERIFY2(listed[0].contains("USB Box"), qPrintable(listed[0]));
    QCOMPARE(transferShown, 1);
    QCOMPARE(box.Commands(), std::vector<std::string>{"loadPrgm"});
    QCOMPARE(box.PacketsOf(0x66).size(), size_t(1));  // the application's address is asked
    Bytes received;
    for (const Bytes& p : box.PacketsOf(0x24)) received.insert(received.end(), p.begin() + 5, p.end());
    QVERIFY(received == layout.body);
    QCOMPARE(box.PacketsOf(0x55).size(), size_t(1));
    QStringList boxes;
    for (const auto& b : modal.Boxes()) boxes << b.text;
    QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(" | ")));

    CVkDlgDownloadDnSoftware::SetTiming({});
    usbBox->SetProtocol(nullptr);
    protocol->DisconnectCom();
    CVkDBHarnwell::GetInstance()->RemoveDevice(pair);
  }
};

VK_SHELL_TEST_MAIN(TestRibbonTransfers)
#include "test_ribbon_transfers.moc"
