// The owner-drawn tab control: pages follow their tabs, a disabled tab
// cannot be selected, pages fill the control below the tabs, and tabs take
// their colours.
#include <QDir>
#include <QLabel>
#include <QtTest>

#include "vkdialog/XTabCtrl.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

namespace {
// Tells whether at least one pixel of the area has exactly this colour. QRect::right() and
// bottom() name the last column and row inside the rectangle, hence the <= in both loops. Points
// outside the image are skipped, so an area reaching over the edge is harmless. The comparison
// includes the alpha byte, so the image needs opaque pixels to match a qRgb value.
bool HasColor(const QImage& image, const QRect& area, QRgb color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.valid(x, y) && image.pixel(x, y) == color) return true;
  return false;
}
}  // namespace

class TestXTabCtrl : public QObject {
  Q_OBJECT

  struct Tabs {
    CXTabCtrl tabs;
    // The index of a page equals the index of its tab, because the constructor adds them in that
    // order; the tests rely on this when they pair pages[i] with tab i.
    QLabel* pages[3];
    Tabs() {
      const char* names[] = {"General", "Levels", "Panels"};
      for (int i = 0; i < 3; ++i) {
        pages[i] = new QLabel(QString::fromLatin1(names[i]) + QStringLiteral(" page"));
        tabs.AddTab(pages[i], QString::fromLatin1(names[i]));
      }
      // The page rectangle expected further down is worked out from this 320 by 200 size.
      tabs.resize(320, 200);
    }
  };

 private slots:
  void SelectingShowsTheTabsPage() {
    Tabs t;
    t.tabs.show();
    QVERIFY(vktest::WaitForWindowExposed(&t.tabs));
    QCOMPARE(t.tabs.currentIndex(), 0);
    QVERIFY(t.pages[0]->isVisible());
    QVERIFY(!t.pages[1]->isVisible());
    QTest::mouseClick(&t.tabs, Qt::LeftButton, {}, t.tabs.tabRect(1).center());
    QCOMPARE(t.tabs.currentIndex(), 1);
    QVERIFY(!t.pages[0]->isVisible());
    QVERIFY(t.pages[1]->isVisible());
    QCOMPARE(t.tabs.GetPage(2), t.pages[2]);
  }

  void DisabledTabLeavesThePreviousOneSelected() {
    Tabs t;
    t.tabs.show();
    QVERIFY(vktest::WaitForWindowExposed(&t.tabs));
    t.tabs.EnableTab(2, false);
    QVERIFY(!t.tabs.IsTabEnabled(2));
    // Only tabs 0 to 2 exist, so index 7 must be answered with false.
    QVERIFY(!t.tabs.IsTabEnabled(7));
    QTest::mouseClick(&t.tabs, Qt::LeftButton, {}, t.tabs.tabRect(2).center());
    QCOMPARE(t.tabs.currentIndex(), 0);
    QVERIFY(t.pages[0]->isVisible());
    QVERIFY(!t.pages[2]->isVisible());
    // Selecting by code is refused just as the click was; the same call succeeds once the tab is
    // enabled again.
    t.tabs.setCurrentIndex(2);
    QCOMPARE(t.tabs.currentIndex(), 0);
    t.tabs.EnableTab(2, true);
    t.tabs.setCurrentIndex(2);
    QVERIFY(t.pages[2]->isVisible());
  }

  void PagesFillTheAreaBelowTheTabs() {
    Tabs t;
    t.tabs.show();
    QVERIFY(vktest::WaitForWindowExposed(&t.tabs));
    // Corners (4, 24) and (W - 8, H - 28): 308 by 148 in a 320 by 200 control.
    const QRect expected(4, 24, 308, 148);
    for (QLabel* page : t.pages) QCOMPARE(page->geometry(), expected);
    t.tabs.resize(400, 300);
    // Both margins stay fixed: 400 - 12 = 388 and 300 - 52 = 248. Page 1 is hidden at this moment,
    // so this also shows that a resize reaches pages that are not on view.
    QCOMPARE(t.pages[1]->geometry(), QRect(4, 24, 388, 248));
  }

  void TabsTakeTheirColours() {
    Tabs t;
    t.tabs.SetSelectedColor(RGB(255, 0, 0));
    t.tabs.SetDisabledColor(RGB(0, 0, 255));
    t.tabs.SetNormalColor(RGB(0, 160, 0));
    t.tabs.EnableTab(2, false);
    t.tabs.show();
    QVERIFY(vktest::WaitForWindowExposed(&t.tabs));
    // RGB32 gives opaque pixels, which HasColor needs. The tab rectangles are used directly as
    // image coordinates, which fits a device pixel ratio of 1.
    const QImage image = t.tabs.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // One pixel within 39 steps of the target on each channel is enough, so text drawn with
    // smoothed edges still counts: (30, 150, 20) passes for (0, 160, 0).
    auto tinted = [&](int tab, int r, int g, int b) {
      const QRect area = t.tabs.tabRect(tab);
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
          const QColor c(image.pixel(x, y));
          if (qAbs(c.red() - r) < 40 && qAbs(c.green() - g) < 40 && qAbs(c.blue() - b) < 40) return true;
        }
      return false;
    };
    QVERIFY(tinted(0, 255, 0, 0));
    QVERIFY(tinted(1, 0, 160, 0));
    QVERIFY(tinted(2, 0, 0, 255));
    QVERIFY(!HasColor(image, t.tabs.tabRect(1), qRgb(255, 0, 0)));
    SavePng(t.tabs, "xtab_ctrl");
  }

  void MouseOverLightsAnEnabledTab() {
    Tabs t;
    t.tabs.SetMouseOverColor(RGB(0, 0, 255));
    t.tabs.show();
    QVERIFY(vktest::WaitForWindowExposed(&t.tabs));
    // Delivers a move event straight to the control and returns after it was handled, so the real
    // cursor need not move and no waiting is needed.
    auto move = [&](QPoint pos) {
      QMouseEvent e(QEvent::MouseMove, QPointF(pos), t.tabs.mapToGlobal(QPointF(pos)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
      QApplication::sendEvent(&t.tabs, &e);
    };
    // A tab under the cursor while painting became the mouse-over tab; the
    // first move elsewhere clears it, the next one picks the tab.
    move(t.tabs.tabRect(1).center());
    move(t.tabs.tabRect(1).center() + QPoint(1, 0));
    QCOMPARE(t.tabs.GetMouseOverTab(), 1);
    // Leaving the tab clears it.
    move(QPoint(300, 150));
    // -1 stands for no tab. The point (300, 150) lies well below the tab row, as the pages begin
    // at y 24.
    QCOMPARE(t.tabs.GetMouseOverTab(), -1);
  }
};

VK_QTEST_MAIN(TestXTabCtrl)
#include "test_controls_xtabctrl.moc"
