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
#include "QtTestMain.h"
#include "corvane/model/Archive.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"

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
