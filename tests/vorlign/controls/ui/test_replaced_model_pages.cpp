// A system controller (a scripted controller on 127.0.0.1) comes back with
// its own configuration while the Sources page of its pair is open: the page
// is built again on the pair's new model at once, without the offer to load
// it, so nothing typed afterwards can go to the dropped model (with a box
// open over the page, once the box has gone); the file label
// no longer names the file the dropped model was loaded from; after online
// update ended this way its pane is hidden, and the box about kept changes
// comes only once the list of changes is empty.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <filesystem>

#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "corvane/model/Archive.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/maintenance/ui/DlgCfgUploadProgress.h"
#include "vorlign/shell/ShellDeviceServices.h"

namespace replacedmodel {

const char* const kLoadOffer = "Load configuration from System Controller?";

// The program's boxes answered from a script, each also noting whether the
// online update list had rows while it was shown.
struct ProbingRecorder : vkui::ModalRecorder {
  std::function<bool()> listHasRows;
  std::vector<bool> rowsAtBox;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned type) override {
    rowsAtBox.push_back(listHasRows && listHasRows());
    return ModalRecorder::MessageBox(parent, text, caption, type);
  }
  QStringList BoxTexts() const {
    QStringList texts;
    for (const Box& b : Boxes()) texts << b.text;
    return texts;
  }
};

struct Shell : pagetest::ConfigPageShell {
  ProbingRecorder probing;

  bool Open() { return OpenWith(*srctest::MakeModel(SC_CONFIGURE_V2), QSize(1300, 800)) && ShowSources(); }
  bool ShowSources() { return ShowPage("Sources") && Editor() != nullptr; }
  VkControl::CSCSourceEditorCtrl* Editor() { return Page<VkControl::CSCSourceEditorCtrl>(); }
  QString FileLabel() {
    for (QLabel* label : frame->GetMenuTree()->GetToolBar()->findChildren<QLabel*>())
      if (label->property("ctrlId").toInt() == CVkMenuTreeView::ID_FILE_LABEL) return label->text();
    return QStringLiteral("<no label>");
  }
  bool LoadedFromFileChecked() {
    QAction* action = frame->GetMenuTree()->FindCommand(CVkMenuTreeView::ID_LOADED_FROM_FILE);
    return action && action->isChecked();
  }
  bool Offered() { return probing.BoxTexts().contains(QString(kLoadOffer)); }
};

// Chooses the file in the next file dialog the program shows, from inside
// the dialog's own event loop.
class FileChooser : public QObject {
 public:
  explicit FileChooser(QString file) : file_(std::move(file)) { qApp->installEventFilter(this); }
  ~FileChooser() override { qApp->removeEventFilter(this); }
  int shown = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* dialog = event->type() == QEvent::Show ? qobject_cast<QFileDialog*>(watched) : nullptr;
    if (!dialog) return false;
    ++shown;
    QMetaObject::invokeMethod(
        this,
        [this, d = QPointer<QFileDialog>(dialog)] {
          if (!d) return;
          d->selectFile(file_);
          static_cast<QDialog*>(d.data())->accept();
        },
        Qt::QueuedConnection);
    return false;
  }

 private:
  QString file_;
};

// The program's device services (the transfers' progress dialog) without
// the registry's ping thread; the dialog closes by itself when it is done.
struct TransferServices : CShellDeviceServices {
  TransferServices() {
    SetDeviceServices(this);
    CVkWorkSpace::GetInstance()->SetMessageMode(1);
  }
  ~TransferServices() override {
    CVkWorkSpace::GetInstance()->SetMessageMode(0);
    SetDeviceServices(nullptr);
  }
  void StopPingThread() override {}
  void StartPingThread() override {}
};

// The controller's own configuration: the pair's model with source 1's
// panel name "CAM9", as Init and Transmit bulk config carry it.
struct ControllersConfiguration {
  vktest::PeerBytes announce, block;
  explicit ControllersConfiguration(const CSCCommonCfg& model) {
    auto controllers = CSCCommonCfg::CreateConfiguration(model.GetConfigureVersion(), nullptr);
    controllers->CopyFrom(&model, 1);
    p2_com_source_data src{};
    controllers->Config_GetSrcData_ById(1, &src);
    srctest::Put(src.nickName, "CAM9");
    controllers->Config_Set_SrcData(&src);
    const std::vector<uint8_t> image = sctx::ImageOf(*controllers);
    block = sctx::Compress(image);
    announce = vktest::PeerFrame(
        SCMsg::InitBulkConfig,
        sctx::InitPayload(static_cast<uint32_t>(block.size()), static_cast<uint32_t>(image.size()), sctx::Crc(image)));
  }
  // The controller's answers: the announcement (held back while `hold`),
  // and the block once the announcement is acknowledged.
  vktest::ScriptedP2Peer::Script Answering(bool hold) const {
    auto base = sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}));
    return [base, hold, announce = announce, block = block](const vktest::ScriptedP2Peer::Frame& f) {
      if (f.type == SCMsg::RequestBulkConfig)
        return hold ? std::vector<vktest::PeerBytes>{} : std::vector<vktest::PeerBytes>{announce};
      if (f.type == SCMsg::Ack && platform::GetBE32(f.payload.data()) == SCMsg::InitBulkConfig)
        return std::vector<vktest::PeerBytes>{vktest::PeerFrame(SCMsg::TransmitBulkConfig, block)};
      return base(f);
    };
  }
};

// Source 1's panel name as the model holds it.
QString PanelName(const std::shared_ptr<CSCCommonCfg>& model) {
  p2_com_source_data stored{};
  if (!model || !model->Config_GetSrcData_ById(1, &stored)) return {};
  return srctest::FieldOf(stored.nickName, 8);
}

// Writes the model as a configuration file.
bool WriteConfigFile(CSCCommonCfg& model, const std::filesystem::path& path) {
  corvane::Archive ar(path, corvane::Archive::store, 4096);
  if (!ar.IsOpen()) return false;
  model.Serialize(ar);
  ar.Close();
  return true;
}

}  // namespace replacedmodel

class ReplacedModelPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theOpenPageShowsTheNewModelWithoutOfferingToLoadIt() {
    replacedmodel::Shell s;
    QVERIFY(s.Open());
    std::weak_ptr<CSCCommonCfg> dropped = s.n->pair->GetConfiguration();
    QCOMPARE(s.Editor()->GetShownCfg(), dropped.lock());
    // Were the offer made, it is declined rather than starting a transfer.
    s.probing.AnswerBoxes({IDNO});

    const auto model = s.ControllerComesBack();
    QVERIFY(model);
    QVERIFY(s.Editor());
    QCOMPARE(s.Editor()->GetShownCfg(), model);
    QVERIFY2(dropped.expired(), "a page still holds the dropped model");
    QVERIFY(!s.Offered());
    QCOMPARE(model->IsInitialized(), 0);
    QCOMPARE(s.Editor()->GetGrid()->QuickGetText(srctest::kColName, 0), QString());

    // Opening a page as the user does still offers to load the new model.
    QVERIFY(s.ShowPage("Levels"));
    QVERIFY(s.Offered());
  }

  // A box open over the page (one of its own, or a transfer it started) is
  // not pulled from under: the page is built again once the box has gone.
  void aReturnWhileABoxIsOpenBuildsThePageAgainOnceTheBoxHasGone() {
    replacedmodel::Shell s;
    QVERIFY(s.Open());
    s.probing.AnswerBoxes({IDNO});
    VkControl::CSCSourceEditorCtrl* before = s.Editor();
    std::weak_ptr<CSCCommonCfg> dropped = s.n->pair->GetConfiguration();
    std::shared_ptr<CSCCommonCfg> model;
    bool pageKept = false;
    QMessageBox box(QMessageBox::Information, "Vorlign", "A box over the page", QMessageBox::Ok, s.frame);
    QTimer::singleShot(0, &box, [&] {
      model = s.ControllerComesBack();
      pageKept = s.Editor() == before;
      box.accept();
    });
    box.exec();
    QVERIFY(model);
    QVERIFY(pageKept);
    QCoreApplication::processEvents();
    QVERIFY(s.Editor());
    QCOMPARE(s.Editor()->GetShownCfg(), model);
    QVERIFY2(dropped.expired(), "a page still holds the dropped model");
    QVERIFY(!s.Offered());
  }

  void theFileLabelNoLongerNamesTheFileOfTheDroppedModel() {
    replacedmodel::Shell s;
    QVERIFY(s.Open());
    const std::filesystem::path file = std::filesystem::path(VK_TEST_OUTPUT_DIR) / "saved1.cfg";
    QVERIFY(replacedmodel::WriteConfigFile(*srctest::MakeModel(SC_CONFIGURE_V2), file));
    {
      replacedmodel::FileChooser chooser(QString::fromStdString(file.string()));
      s.Command(CVkMenuTreeView::ID_LOAD_FROM_FILE);
      QCOMPARE(chooser.shown, 1);
    }
    QCOMPARE(s.FileLabel(), QString("File: saved1.cfg"));
    QVERIFY(s.LoadedFromFileChecked());

    s.probing.AnswerBoxes({IDNO});
    QVERIFY(s.ControllerComesBack());
    QCOMPARE(s.FileLabel(), QString());
    QVERIFY(!s.LoadedFromFileChecked());
  }

  // The controller reports a configuration other than the one shown, in
  // online update: Yes takes it, and the open page shows it at once; what is
  // typed next goes into the model the page shows.
  void theConfigurationTakenOnTheControllersReportShowsOnTheOpenPage() {
    replacedmodel::Shell s;
    QVERIFY(s.Open());
    replacedmodel::TransferServices services;
    const auto model = s.n->pair->GetConfiguration();
    const replacedmodel::ControllersConfiguration controllers(*model);
    s.device.SetScript(controllers.Answering(false));
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(model->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowSources());
    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "PNL1");
    QCOMPARE(s.Pane()->Queue().Root().Children().size(), size_t(1));

    s.probing.Clear();
    s.probing.AnswerBoxes({IDYES});
    bool uploaded = false;
    s.probing.AnswerModal([&](QDialog& dialog) {
      auto& progress = dynamic_cast<CDlgCfgUploadProgress&>(dialog);
      progress.show();
      vktest::EventuallyInLoop([&] { return progress.isHidden(); });
      uploaded = true;
      return progress.result();
    });
    // Its signature is not the one of the model shown.
    s.device.Push(vktest::PeerFrame(SCMsg::PresentSig, vktest::PeerBytes(16, 0xAB)));
    while (!uploaded) QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(s.probing.BoxTexts().size(), qsizetype(1));
    QVERIFY2(s.probing.BoxTexts()[0].contains("has been changed, do you want to update it from device?"),
             qPrintable(s.probing.BoxTexts()[0]));
    QCOMPARE(s.n->pair->GetConfiguration(), model);
    QCOMPARE(replacedmodel::PanelName(model), QString("CAM9"));
    QCOMPARE(model->IsModified(), 0);
    QVERIFY(s.Pane()->Queue().IsEmpty());
    QVERIFY(s.Editor());
    QCOMPARE(s.Editor()->GetGrid()->QuickGetText(srctest::kColPanel, 0), QString("CAM9"));

    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "PNL2");
    QCOMPARE(replacedmodel::PanelName(model), QString("PNL2"));
    QCOMPARE(s.Pane()->Queue().Root().Children().size(), size_t(1));
  }

  // Get from controller, Cancel while the controller holds its answer: the
  // page keeps the edit, the model and the "*" are as they were before Yes,
  // and the answer that comes afterwards is logged and dropped; what is
  // typed next goes into the model the page shows.
  void aCancelledGetFromControllerLeavesThePageTheModelAndTheMarkAsTheyWere() {
    replacedmodel::Shell s;
    QVERIFY(s.Open());
    replacedmodel::TransferServices services;
    const auto model = s.n->pair->GetConfiguration();
    const replacedmodel::ControllersConfiguration controllers(*model);
    s.device.SetScript(controllers.Answering(true));
    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "M1");
    QCOMPARE(replacedmodel::PanelName(model), QString("M1"));
    QCOMPARE(model->IsModified(), 1);
    const QString title = s.Title();
    QVERIFY2(title.startsWith('*'), qPrintable(title));
    vktest::FreshLog();

    s.probing.Clear();
    s.probing.AnswerBoxes({IDYES});
    QString endText;
    s.probing.AnswerModal([&](QDialog& dialog) {
      auto& progress = dynamic_cast<CDlgCfgUploadProgress&>(dialog);
      progress.show();
      s.device.AwaitFrames(SCMsg::RequestBulkConfig, 1);
      // Cancel, where the mouse reaches it.
      QPushButton* cancel = nullptr;
      for (QPushButton* b : progress.findChildren<QPushButton*>())
        if (b->text() == QLatin1String("Cancel")) cancel = b;
      if (!cancel || progress.childAt(cancel->geometry().center()) != cancel) return -1;
      QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
      vktest::EventuallyInLoop([&] { return progress.isHidden(); });
      endText = progress.GetText()->text();
      return progress.result();
    });
    s.Command(CVkMenuTreeView::ID_GET_FROM_CONTROLLER);
    QCOMPARE(s.probing.BoxTexts(),
             QStringList{"The configuration will be up loaded from device and will overwrite the current "
                         "configuration. \r\nDo you wish to continue ?"});
    QCOMPARE(s.probing.Modals().size(), size_t(1));
    QCOMPARE(s.probing.Modals()[0].answer, IDCANCEL);
    QCOMPARE(endText, QString("The upload failed."));
    QCOMPARE(s.n->pair->GetConfiguration(), model);
    QCOMPARE(replacedmodel::PanelName(model), QString("M1"));
    QCOMPARE(model->IsModified(), 1);
    QCOMPARE(s.Title(), title);
    QCOMPARE(s.Editor()->GetGrid()->QuickGetText(srctest::kColPanel, 0), QString("M1"));

    // The answer comes after all: dropped, not read.
    s.device.Push(controllers.announce);
    s.device.Push(vktest::PeerFrame(SCMsg::TransmitBulkConfig, controllers.block));
    const std::string dropped = " came after the upload was cancelled or timed out; dropped.";
    while (vktest::LogOccurrences(dropped) < 2) QCoreApplication::processEvents();
    QCOMPARE(vktest::LogOccurrences("Finished uploading configuration"), size_t(0));
    QCOMPARE(replacedmodel::PanelName(model), QString("M1"));
    QCOMPARE(model->IsModified(), 1);
    QCOMPARE(s.Title(), title);
    QCOMPARE(s.Editor()->GetGrid()->QuickGetText(srctest::kColPanel, 0), QString("M1"));
    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "M2");
    QCOMPARE(replacedmodel::PanelName(model), QString("M2"));
  }

  void aReturnThatEndsOnlineUpdateEmptiesAndHidesItsPaneBeforeTheBox() {
    replacedmodel::Shell s;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.PaneShown());
    QVERIFY(s.ShowSources());
    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "PNL1");
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    s.probing.listHasRows = [pane] { return !pane->Queue().IsEmpty(); };
    s.probing.Clear();
    s.probing.rowsAtBox.clear();

    const auto model = s.ControllerComesBack();
    QVERIFY(model);
    const QStringList texts = s.probing.BoxTexts();
    QCOMPARE(texts.size(), qsizetype(1));
    QVERIFY2(texts[0].contains("The list of changes has been cleared."), qPrintable(texts[0]));
    QCOMPARE(s.probing.rowsAtBox, std::vector<bool>{false});
    QVERIFY(pane->Queue().IsEmpty());
    QVERIFY(!s.PaneShown());
    QCOMPARE(s.Editor()->GetShownCfg(), model);
    QCOMPARE(model->IsOnlineUpdating(), 0);
  }
};

VK_QTEST_MAIN(ReplacedModelPagesTest)
#include "test_replaced_model_pages.moc"
