// Two boxes of the program in the order things happened: the scripted
// controller on 127.0.0.1 drops the connection in the middle of Send Update
// and comes back with its own configuration while the user has not yet
// answered the box that says so. The box that says the list
// of changes was cleared waits until that box is answered, and then shows.
#include <QAbstractButton>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <vector>

#include "../../../corvane/SourceEditorFixtures.h"
#include "ConfigPageShell.h"
#include "QtTestMain.h"
#include "vorlign/controls/SCSourceEditorCtrl.h"
#include "vorlign/shell/ShellUiServices.h"

namespace boxordershell {

constexpr uint32_t kSetSrc = 40;

bool OnRealScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A picture of the box; on a real X server one of the whole screen too.
void Shot(QWidget* w, const QString& name) {
  while (OnRealScreen() && w && (!w->windowHandle() || !w->windowHandle()->isExposed()))
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  shelltest::SaveShot(w, name);
  if (OnRealScreen())
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(VK_TEST_OUTPUT_DIR "/%1_screen.png").arg(name));
}

// The user at the program's boxes: each shown box is recorded with the boxes
// still open under it, and answered with its default button from its own
// event loop, after `beforeAnswer` of its text has run.
class User : public QObject {
 public:
  struct Box {
    QString text;
    QStringList openUnder;  // the texts of the other boxes open when it showed
  };
  User() { qApp->installEventFilter(this); }
  ~User() override { qApp->removeEventFilter(this); }

  std::vector<Box> boxes;
  QStringList answered;
  std::function<void(QMessageBox&)> beforeAnswer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* box = qobject_cast<QMessageBox*>(watched);
    if (!box) return false;
    Box seen{box->text(), {}};
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* other = qobject_cast<QMessageBox*>(w); other && other != box && other->isVisible())
        seen.openUnder << other->text();
    boxes.push_back(seen);
    QMetaObject::invokeMethod(
        this, [this, b = QPointer<QMessageBox>(box)] { Answer(b); }, Qt::QueuedConnection);
    return false;
  }

 private:
  void Answer(const QPointer<QMessageBox>& box) {
    if (!box) return;
    Shot(box, QStringLiteral("box_order_%1").arg(answered.size() + 1));
    if (beforeAnswer) beforeAnswer(*box);
    if (!box) return;
    const QString text = box->text();
    QAbstractButton* button = box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
    QVERIFY(button);
    // Clicked where the user clicks.
    QCOMPARE(box->childAt(button->mapTo(box.data(), button->rect().center())), static_cast<QWidget*>(button));
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    answered << text;
  }
};

// The main frame installs the program's own services: boxes as the user gets them.
struct Shell : pagetest::ConfigPageShell {
  bool Open() { return OpenWith(*srctest::MakeModel(SC_CONFIGURE_V2), QSize(1300, 800)) && ShowSources(); }
  bool ShowSources() { return ShowPage("Sources") && Editor() != nullptr; }
  VkControl::CSCSourceEditorCtrl* Editor() { return Page<VkControl::CSCSourceEditorCtrl>(); }
  QPushButton* SendButton() {
    for (QPushButton* b : Pane()->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Send Update")) return b;
    return nullptr;
  }
};

}  // namespace boxordershell

class BoxOrderShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void theFailureIsAnsweredBeforeTheClearedListShows() {
    using namespace boxordershell;
    User user;
    Shell s;
    QVERIFY(s.Open());
    s.Command(CVkMenuTreeView::ID_ONLINE_UPDATE);
    QVERIFY(s.ShowSources());
    srctest::TypeInto(s.Editor()->GetGrid(), srctest::kColPanel, 0, "PNL1");
    CVkOnlineUpdateViewPane* pane = s.Pane();
    QVERIFY(pane && s.SendButton());

    // While the failure is on the screen, the controller comes back with its
    // own configuration: the program has its next box to show.
    bool cameBack = false;
    user.beforeAnswer = [&](QMessageBox& box) {
      if (!pagetest::IsSendLeftByTheClose(box.text())) return;
      QVERIFY(s.ControllerComesBack());
      while (CShellUiServices::GetHeldBoxCount() == 0 && user.boxes.size() < 2) QCoreApplication::processEvents();
      cameBack = true;
      QCOMPARE(user.boxes.size(), size_t(1));
    };
    s.device.CloseAfter(kSetSrc);
    s.SendButton()->click();
    pagetest::AwaitSendOutcome(pane);
    while (user.answered.size() < 2) QCoreApplication::processEvents();
    QVERIFY(cameBack);

    QCOMPARE(user.boxes.size(), size_t(2));
    QVERIFY2(pagetest::IsSendLeftByTheClose(user.boxes[0].text), qPrintable(user.boxes[0].text));
    QVERIFY2(user.boxes[1].text.contains("The list of changes has been cleared."), qPrintable(user.boxes[1].text));
    QVERIFY2(QFileInfo::exists(user.boxes[1].text.section('"', 1, 1)), qPrintable(user.boxes[1].text));
    // Each box alone on the screen, answered in the order shown.
    QVERIFY2(user.boxes[1].openUnder.isEmpty(), qPrintable(user.boxes[1].openUnder.join('\n')));
    QCOMPARE(user.answered, (QStringList{user.boxes[0].text, user.boxes[1].text}));
    QCOMPARE(CShellUiServices::GetHeldBoxCount(), size_t(0));
    QVERIFY(pane->Queue().IsEmpty());
  }
};

VK_QTEST_MAIN(BoxOrderShellTest)
#include "test_box_order_shell.moc"
