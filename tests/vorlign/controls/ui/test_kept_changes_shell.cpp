// Online update in the running shell, with the program's own boxes and file
// dialog, against a scripted controller on 127.0.0.1 that drops the
// connection in the middle of Send Update: the user is told once and the
// change stays queued; when the controller comes back with its own
// configuration the change is kept in a file named in a box and in the log,
// and Load From File brings it back. Every step leaves a picture; on a real
// X server (QT_QPA_PLATFORM=xcb) a picture of the whole screen as well.
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <deque>
#include <map>

#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "vkdialog/MySourceCug.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/shell/ShellUiServices.h"

namespace keptchangesshell {

constexpr uint32_t kSetSrc = 40, kCommitConfig = 22;

bool OnRealScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// Serves the window's events until the window is on the screen: at once
// offscreen, once the window manager has mapped it on a real X server.
void AwaitExposed(QWidget* w) {
  while (OnRealScreen() && w && (!w->windowHandle() || !w->windowHandle()->isExposed()))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// A picture of the widget; on a real X server also one of the whole screen,
// as the user sees it (frames of the window manager included).
void Shot(QWidget* w, const QString& name) {
  AwaitExposed(w->window());
  w->window()->repaint();
  shelltest::SaveShot(w, name);
  if (!OnRealScreen()) return;
  const QString path = QStringLiteral(VK_TEST_OUTPUT_DIR "/%1_screen.png").arg(name);
  QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(path));
}

// The user at the program's boxes and file dialogs: every one shown is
// recorded and pictured, then answered from inside its own event loop (a box
// with its default button unless an answer is queued for its text, a file
// dialog with the next queued file).
class User : public QObject {
 public:
  struct Box {
    QString text;
    QString caption;
    QMessageBox::Icon icon;
  };
  User() { qApp->installEventFilter(this); }
  ~User() override { qApp->removeEventFilter(this); }

  std::vector<Box> boxes;
  std::vector<QString> fileDialogs;  // their titles
  std::deque<QString> files;
  std::map<QString, QMessageBox::StandardButton> answers;  // by the box's text
  QString nextShot;                                        // the name of the next picture of a box or dialog

  QStringList BoxTexts() const {
    QStringList texts;
    for (const Box& b : boxes) texts << b.text;
    return texts;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    if (auto* box = qobject_cast<QMessageBox*>(watched)) {
      boxes.push_back({box->text(), box->windowTitle(), box->icon()});
      QMetaObject::invokeMethod(
          this, [this, b = QPointer<QMessageBox>(box)] { Answer(b); }, Qt::QueuedConnection);
    } else if (auto* dialog = qobject_cast<QFileDialog*>(watched)) {
      fileDialogs.push_back(dialog->windowTitle());
      QMetaObject::invokeMethod(
          this, [this, d = QPointer<QFileDialog>(dialog)] { Choose(d); }, Qt::QueuedConnection);
    }
    return false;
  }

 private:
  QString ShotName(const QString& fallback) {
    QString name = nextShot.isEmpty() ? fallback : nextShot;
    nextShot.clear();
    return name;
  }
  void Answer(const QPointer<QMessageBox>& box) {
    if (!box) return;
    Shot(box, ShotName(QStringLiteral("kept_changes_box_%1").arg(boxes.size())));
    if (!box) return;
    const auto it = answers.find(box->text());
    QAbstractButton* button = it != answers.end() ? box->button(it->second) : box->defaultButton();
    if (!button) button = box->buttons().value(0);
    if (button) button->click();
  }
  void Choose(const QPointer<QFileDialog>& dialog) {
    if (!dialog) return;
    if (files.empty()) {
      dialog->reject();
      return;
    }
    dialog->selectFile(files.front());
    files.pop_front();
    Shot(dialog, ShotName(QStringLiteral("kept_changes_file_dialog_%1").arg(fileDialogs.size())));
    // Open, as the dialog's own button does.
    if (dialog) static_cast<QDialog*>(dialog.data())->accept();
  }
};

// The path a box names between the quotes after "file ".
QString NamedFile(const QString& text) {
  const int open = text.indexOf(QLatin1String("file \""));
  if (open < 0) return {};
  const int close = text.indexOf('"', open + 6);
  return close < 0 ? QString() : text.mid(open + 6, close - open - 6);
}

// The shell with the program's own services: boxes and file dialogs as the
// user gets them.
struct Shell : pagetest::ConfigPageShell {
  CShellUiServices real;
  vktest::ScopedUiServices realScope{real};

  bool Open() { return OpenWith(*srctest::MakeModel(SC_CONFIGURE_V2), QSize(1300, 800)) && ShowSources(); }
  bool ShowSources() { return ShowPage("Sources") && Editor() != nullptr; }
  VkControl::CSCSourceEditorCtrl* Editor() { return Page<VkControl::CSCSourceEditorCtrl>(); }
  QPushButton* SendButton() {
    for (QPushButton* b : Pane()->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Send Update")) return b;
    return nullptr;
  }
};

}  // namespace keptchangesshell

class KeptChangesShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void aFailedSendAndTheControllersReturnKeepTheChangeForLoadFromFile() {
    using namespace keptchangesshell;
    User user;
    Shell s;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QCOMPARE(s.n->pair->GetConfiguration()->IsOnlineUpdating(), 1);
    QVERIFY(s.ShowSources());
    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "PNL1");
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane);
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    QVERIFY(s.SendButton());

    // The controller reads the change and closes before the commit.
    s.device.CloseAfter(kSetSrc);
    user.nextShot = "kept_changes_2_failed_send_box";
    s.SendButton()->click();
    pagetest::AwaitSendOutcome(pane);
    QCOMPARE(user.boxes.size(), size_t(1));
    QVERIFY2(pagetest::IsSendLeftByTheClose(user.boxes[0].text), qPrintable(user.boxes[0].text));
    const bool sendFailed = user.boxes[0].text == pagetest::kSendFailed;
    QCOMPARE(user.boxes[0].icon,
             user.boxes[0].text == pagetest::kSendFailed ? QMessageBox::Critical : QMessageBox::Warning);
    QCOMPARE(s.device.Count(kSetSrc), size_t(1));
    QCOMPARE(s.device.Count(kCommitConfig), size_t(0));
    QCOMPARE(pane->Queue().Root().Children().size(), size_t(1));
    QVERIFY(pane->Queue().CanUndo());
    QCOMPARE(s.n->pair->GetConfiguration()->IsModified(), 1);
    QVERIFY2(s.Title().startsWith('*'), qPrintable(s.Title()));
    Shot(s.rig.frame.get(), "kept_changes_1_failed_send_frame");

    // Back with its own configuration: the change goes into a file.
    user.boxes.clear();
    user.nextShot = "kept_changes_3_kept_file_box";
    const auto model = s.ControllerComesBack();
    QVERIFY(model);
    QCOMPARE(model->IsModified(), 0);
    p2_com_source_data stored{};
    model->Config_GetSrcData_ById(1, &stored);
    QVERIFY(srctest::FieldOf(stored.nickName, 8) != QString("PNL1"));
    // The box comes on the window's thread once the new model is in place.
    while (user.boxes.empty()) QCoreApplication::processEvents();
    QCOMPARE(user.boxes.size(), size_t(1));
    QCOMPARE(user.boxes[0].icon, QMessageBox::Warning);
    const QString kept = NamedFile(user.boxes[0].text);
    QVERIFY2(QFileInfo::exists(kept), qPrintable(user.boxes[0].text));
    QVERIFY2(user.boxes[0].text.contains("The list of changes has been cleared."), qPrintable(user.boxes[0].text));
    // A send the controller may have read keeps its change as unconfirmed, not unsent.
    const std::string kind = sendFailed ? "Unsent changes of " : "Unconfirmed changes of ";
    QVERIFY2(QFileInfo(kept).fileName().startsWith(QString::fromStdString(kind + "10.0.0.21 ")), qPrintable(kept));
    QVERIFY(!vktest::LogLineWith(kind + "[10.0.0.21] kept in " + kept.toStdString()).empty());
    QVERIFY(pane->Queue().IsEmpty());
    QVERIFY(!s.PaneShown());
    QCOMPARE(s.Editor()->GetShownCfg(), model);
    Shot(s.rig.frame.get(), "kept_changes_4_after_return_frame");

    // Load From File of the kept file brings the change back.
    user.boxes.clear();
    user.files.push_back(kept);
    user.nextShot = "kept_changes_5_load_from_file_dialog";
    s.Command(CVkMenuTreeView::ID_LOAD_FROM_FILE);
    QCOMPARE(user.fileDialogs.size(), size_t(1));
    QVERIFY2(user.boxes.empty(), qPrintable(user.BoxTexts().join('\n')));
    QVERIFY(s.ShowSources());
    QCOMPARE(s.Editor()->GetGrid()->QuickGetText(srctest::kColPanel, 0), QString("PNL1"));
    QVERIFY(s.n->pair->GetConfiguration()->Config_GetSrcData_ById(1, &stored));
    QCOMPARE(srctest::FieldOf(stored.nickName, 8), QString("PNL1"));
    // The kept file's long name fits the menu tree's pane, in full in its tooltip.
    QLabel* label = nullptr;
    for (QLabel* l : s.frame->GetMenuTree()->GetToolBar()->findChildren<QLabel*>())
      if (l->property("ctrlId").toInt() == CVkMenuTreeView::ID_FILE_LABEL) label = l;
    QVERIFY(label);
    QCOMPARE(label->toolTip(), "File: " + QFileInfo(kept).fileName());
    QVERIFY2(label->geometry().right() < s.frame->GetMenuTree()->width(), qPrintable(label->text()));
    Shot(s.rig.frame.get(), "kept_changes_6_loaded_from_file_frame");
  }
};

VK_QTEST_MAIN(KeptChangesShellTest)
#include "test_kept_changes_shell.moc"
