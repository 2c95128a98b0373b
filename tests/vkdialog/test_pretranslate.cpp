// Key presses are offered once to each window between the focused control
// and its top-level window, however far Qt carries them up afterwards.
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "vkdialog/PreTranslate.h"
#include "QtTestMain.h"
#include "QtWait.h"

namespace {

// A window that counts the offers, and while it is asked sends other events
// around, as a handler that reaches a device or redraws does.
class CountingWindow : public QWidget, public vkui::PreTranslateHandler {
 public:
  int offers = 0;
  bool consume = false;
  bool PreTranslateMessage(QKeyEvent*) override {
    ++offers;
    QEvent other(QEvent::User);
    QCoreApplication::sendEvent(this, &other);
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(this, &update);
    return consume;
  }
};

}  // namespace

class TestPreTranslate : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { vkui::InstallPreTranslateFilter(); }

  void aKeyIsOfferedOncePerPress_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("consume");
    QTest::addColumn<int>("pressesReachingTheEdit");
    // The edit leaves Enter to its parents, which Qt then asks again.
    QTest::newRow("Enter, not consumed") << int(Qt::Key_Return) << false << 2;
    QTest::newRow("Enter, consumed") << int(Qt::Key_Return) << true << 0;
    QTest::newRow("a letter, not consumed") << int(Qt::Key_A) << false << 2;
  }
  void aKeyIsOfferedOncePerPress() {
    QFETCH(int, key);
    QFETCH(bool, consume);
    QFETCH(int, pressesReachingTheEdit);
    CountingWindow window;
    window.consume = consume;
    auto* inner = new QWidget(&window);
    auto* edit = new QLineEdit(inner);
    (new QVBoxLayout(inner))->addWidget(edit);
    window.show();
    QVERIFY(vktest::WaitForWindowExposed(&window));
    int reached = 0;
    struct Spy : QObject {
      int* count;
      explicit Spy(int* c) : count(c) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++*count;
        return false;
      }
    } spy(&reached);
    edit->installEventFilter(&spy);
    // Two presses in a row: each is offered once, and the second is not
    // taken for the first carried further up.
    QTest::keyClick(edit, Qt::Key(key));
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(window.offers, 2);
    QCOMPARE(reached, pressesReachingTheEdit);
  }
};

VK_QTEST_MAIN(TestPreTranslate)
#include "test_pretranslate.moc"
