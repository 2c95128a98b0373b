// The closing splash: its window, requests and automatic progress, and the
// timed picture dialog.
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

#include "ShellTestSupport.h"
#include "platform/Paths.h"
#include "vorlign/shell/DlgSplashScreen.h"
#include "vorlign/shell/VkSplashScreen.h"
#include "QtWait.h"

namespace {

// Falls back to a plain 400 x 240 picture when quit.jpg cannot be loaded from the program folder.
// Size checks must therefore use the returned image's own width and height.
QImage Picture() {
  QImage image(QString::fromStdString((platform::ProgramFolder() / "quit.jpg").string()));
  if (image.isNull()) {
    image = QImage(400, 240, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
  }
  return image;
}

// Time moves only when a test changes now. The closure keeps a pointer to this object, so the
// clock is declared before the splash that uses it and is destroyed after it.
struct ManualClock {
  std::chrono::steady_clock::time_point now{std::chrono::hours(2)};
  CVkSplashScreen::Clock Get() {
    return [this] { return now; };
  }
};

}  // namespace

class TestSplash : public QObject {
  Q_OBJECT

 private slots:
  void windowAndTexts() {
    QImage image = Picture();
    CVkSplashScreen splash;
    splash.SetImage(&image);
    QImage other(10, 10, QImage::Format_RGB32);
    splash.SetImage(&other);  // the first picture stays
    splash.SetTitle("Closing Vorlign. Please wait...");
    splash.Show();
    QWidget* w = splash.Window();
    QVERIFY(w);
    splash.SetTitle("ignored after Show");
    QCOMPARE(w->windowTitle(), QString("Closing Vorlign. Please wait..."));
    // The window is 35 pixels higher than the picture. With the 400 x 240 fallback it is 400 x
    // 275, and the bar checked below lies at 4, 255 with size 392 x 16, which leaves 4 pixels
    // under it.
    QCOMPARE(w->size(), QSize(image.width(), image.height() + 35));
    QCOMPARE(w->windowType(), Qt::Window);

    splash.SetText(10, "Stopping discovery thread...");
    auto* bar = w->findChild<QProgressBar*>();
    QVERIFY(bar);
    QCOMPARE(bar->geometry(), QRect(4, w->height() - 20, w->width() - 8, 16));
    QCOMPARE(splash.GetPosition(), 10);
    QCOMPARE(splash.GetTextDrawCount(), 1);
    splash.SetText(30, "Stopping discovery thread...");  // the same text: not drawn again
    QCOMPARE(splash.GetPosition(), 30);
    QCOMPARE(splash.GetTextDrawCount(), 1);
    splash.SetText(40, "Saving device tree....");
    QCOMPARE(splash.GetTextDrawCount(), 2);
    QCOMPARE(splash.GetStatusText(), std::string("Saving device tree...."));
    shelltest::SaveShot(w, "shell_splash");
    splash.Hide();
    QVERIFY(!splash.Window());
    splash.SetText(50, "dropped");  // no window: the request is dropped
    QVERIFY(!splash.Window());
  }

  void emptyTitleGivesAToolWindow() {
    QImage image = Picture();
    CVkSplashScreen splash;
    splash.SetImage(&image);
    splash.Show();
    QVERIFY(splash.Window());
    QCOMPARE(splash.Window()->windowType(), Qt::Tool);
  }

  void withoutPictureNothingIsShown() {
    CVkSplashScreen splash;
    splash.SetImage(nullptr);
    splash.Show();
    QVERIFY(!splash.Window());
    splash.SetText(10, "x");
    // Without a window there is nothing to advance, so the request must not leave the progress
    // running.
    splash.SetAutoProgress(0, 50, 5);
    QVERIFY(!splash.IsAutoProgressRunning());
    QImage image = Picture();
    CVkSplashScreen colour;
    colour.SetImage(&image);
    colour.Show();
    colour.SetBarColor(Qt::green);  // makes the bar, at 0
    QVERIFY(colour.Window()->findChild<QProgressBar*>());
    QCOMPARE(colour.GetPosition(), 0);
  }

  void automaticProgress_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QList<int>>("positions");  // after 0, 1, 2 ... seconds
    // The step is the span divided by the seconds, 50 / 5 = 10. The repeated 50s show that the bar
    // stays at the end.
    QTest::newRow("0 to 50 in 5 s") << 0 << 50 << 5 << QList<int>{0, 10, 20, 30, 40, 50, 50, 50};
    // The division drops the remainder: 10 / 3 = 3, so three steps end at 19 and the bar does not
    // reach 20.
    QTest::newRow("integer step") << 10 << 20 << 3 << QList<int>{10, 13, 16, 19, 19};
    // Zero cannot be a divisor: the whole span is taken as one step, a second after the start.
    QTest::newRow("no seconds: one step") << 0 << 40 << 0 << QList<int>{0, 40, 40};
  }
  void automaticProgress() {
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, seconds);
    QFETCH(QList<int>, positions);
    ManualClock clock;
    QImage image = Picture();
    CVkSplashScreen splash(nullptr, clock.Get());
    splash.SetImage(&image);
    splash.Show();
    splash.SetAutoProgress(start, end, seconds);
    for (int i = 0; i < positions.size(); ++i) {
      // The first pass leaves the clock alone, so it checks the position right at the start.
      if (i > 0) clock.now += std::chrono::seconds(1);
      splash.AdvanceAutoProgress();
      QCOMPARE(splash.GetPosition(), positions[i]);
    }
    QVERIFY(!splash.IsAutoProgressRunning());
  }

  void aTextStopsTheAutomaticProgress() {
    ManualClock clock;
    QImage image = Picture();
    CVkSplashScreen splash(nullptr, clock.Get());
    splash.SetImage(&image);
    splash.Show();
    splash.SetAutoProgress(0, 50, 5);
    clock.now += std::chrono::seconds(2);
    // One call after two seconds has to make up both steps, 2 x 10 = 20: the position follows the
    // elapsed time, not the number of calls.
    splash.AdvanceAutoProgress();
    QCOMPARE(splash.GetPosition(), 20);
    splash.SetText(25, "Saving layout....");
    QVERIFY(!splash.IsAutoProgressRunning());
    clock.now += std::chrono::seconds(3);
    // Five seconds have now passed since the start, so a run still active would show 50 here.
    splash.AdvanceAutoProgress();
    QCOMPARE(splash.GetPosition(), 25);
    // A later step may also run behind the automatic one.
    splash.SetAutoProgress(0, 50, 5);
    splash.SetText(10, "Stopping discovery thread...");
    clock.now += std::chrono::seconds(5);
    splash.AdvanceAutoProgress();
    QCOMPARE(splash.GetPosition(), 10);
    splash.SetBarColor(Qt::red);
    QCOMPARE(splash.GetPosition(), 10);
    QCOMPARE(splash.Window()->findChild<QProgressBar*>()->palette().color(QPalette::Highlight), QColor(Qt::red));
  }

  void timedPictureDialogFreesItself() {
    QVERIFY(!DlgSplashScreen::ShowSplashScreen(0));
    // QPointer turns null when the dialog is destroyed, which is how the test sees the deletion
    // without touching freed memory. The long time keeps this dialog open during the checks.
    QPointer<DlgSplashScreen> dialog = DlgSplashScreen::ShowSplashScreen(60000);
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QVERIFY(dialog->findControl(DlgSplashScreen::IDC_PICTURE));
    QCOMPARE(dialog->size(), dialog->MapDialogSize(QSize(221, 219)));
    shelltest::SaveShot(dialog, "shell_dlgsplash");
    delete dialog.data();
    // The short time lets the dialog end and delete itself; the wait below keeps the event loop
    // running meanwhile.
    dialog = DlgSplashScreen::ShowSplashScreen(1);
    VK_TRY_VERIFY(dialog.isNull());
  }
};

VK_SHELL_TEST_MAIN(TestSplash)
#include "test_splash.moc"
