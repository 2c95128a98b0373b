// The split bar: its place in per cent, the layout of the two children
// around it, dragging, replacing the second child and who owns what.
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QtTest>

#include "vkdialog/SplitManager.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "VkDialogPictures.h"

using vktest::SavePng;

namespace {
constexpr unsigned kVisible = 0x10000000;
}  // namespace

class TestSplitManager : public QObject {
  Q_OBJECT

  struct Setup {
    // Declared first, so it exists when the widgets below take it as their parent. It deletes
    // those still alive at the end; a widget deleted earlier has already taken itself off its list
    // of children.
    QWidget parent;
    QLabel* first = new QLabel(QStringLiteral("first"), &parent);
    QLabel* second = new QLabel(QStringLiteral("second"), &parent);
    CSplitManager* bar = new CSplitManager(&parent);
    // With the parent 400 pixels wide, the default of 40 per cent puts a vertical bar at x = 160.
    // The tests below work from that number.
    explicit Setup(int orientation, unsigned position = 40) {
      parent.resize(400, 300);
      first->setAutoFillBackground(true);
      second->setAutoFillBackground(true);
      first->setStyleSheet(QStringLiteral("background: #dde8f5"));
      second->setStyleSheet(QStringLiteral("background: #f5e8dd"));
      // Both panes are handed over here, but the bar is not created: each test calls Create itself
      // or asks for the layout without it.
      bar->SetOrientation(orientation);
      bar->SetFirstPane(first, position, 101);
      bar->SetSecondPane(second, 102);
    }
  };

 private slots:
  void PositionIsKeptWithinPerCent() {
    CSplitManager bar;
    QLabel child;
    // A null child is refused with 0; a real one gives 1.
    QCOMPARE(bar.SetFirstPane(nullptr, 50, 1), 0);
    QCOMPARE(bar.SetSecondPane(nullptr, 1), 0);
    // The child may live on the stack because the bar does not delete its first pane.
    QCOMPARE(bar.SetFirstPane(&child, 150, 1), 1);
    QCOMPARE(bar.GetPosition(), 100);
    bar.SetFirstPane(&child, 0, 1);
    QCOMPARE(bar.GetPosition(), 0);
    bar.SetFirstPane(&child, 37, 1);
    QCOMPARE(bar.GetPosition(), 37);
    // As unsigned, -5 is 4294967291. That is above 100, so it ends at the upper limit and not at
    // 0.
    bar.SetFirstPane(&child, static_cast<unsigned>(-5), 1);  // a negative value taken unsigned
    QCOMPARE(bar.GetPosition(), 100);
  }

  void CreateNeedsParentAndBothChildren() {
    QWidget parent;
    CSplitManager* bar = new CSplitManager;
    // Fails for want of a parent; the next call has a parent but no panes.
    QCOMPARE(bar->Create(QString(), kVisible, nullptr, 7), 0);
    QCOMPARE(bar->Create(QString(), kVisible, &parent, 7), 0);
    // The bar was made without a parent, so the test frees it.
    delete bar;
  }

  void VerticalLayoutAroundTheBar() {
    Setup s(CSplitManager::kVertical);
    QCOMPARE(s.bar->Create(QString(), kVisible, &s.parent, 55), 1);
    QCOMPARE(s.bar->parentWidget(), &s.parent);
    // 40 per cent of 400 is 160. The bar takes 5 pixels from there, and the second child gets 400
    // - 165 = 235.
    QCOMPARE(s.bar->geometry(), QRect(160, 0, 5, 300));
    QCOMPARE(s.first->geometry(), QRect(0, 0, 160, 300));
    QCOMPARE(s.second->geometry(), QRect(165, 0, 235, 300));
    QCOMPARE(s.first->parentWidget(), &s.parent);
    QVERIFY(!s.first->isWindow());
    s.parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&s.parent));
    SavePng(s.parent, "split_manager_vertical");
  }

  void HorizontalLayoutAroundTheBar() {
    Setup s(CSplitManager::kHorizontal, 50);
    QCOMPARE(s.bar->Create(QString(), kVisible, &s.parent, 55), 1);
    QCOMPARE(s.bar->geometry(), QRect(0, 150, 400, 5));
    QCOMPARE(s.first->geometry(), QRect(0, 0, 400, 150));
    QCOMPARE(s.second->geometry(), QRect(0, 155, 400, 145));
    // Layout works from the size passed in, though the parent is still 300 high: 50 per cent of
    // 500 is 250, plus 5 for the bar gives 255, leaving 245.
    s.bar->Layout(400, 500);
    QCOMPARE(s.second->geometry(), QRect(0, 255, 400, 245));
  }

  void FullPositionLeavesTheSecondChildNoWidth() {
    Setup s(CSplitManager::kVertical, 100);
    // Works out the rectangles before Create has been called.
    const CSplitManager::SplitLayout l = s.bar->ComputeLayout(400, 300);
    QCOMPARE(l.bar.left(), 400 - 5);
    // The bar is pulled back to 395 to stay inside, but the second child is still counted from
    // 400, so it starts beyond the right edge and has no width left.
    QCOMPARE(l.second.left(), 400 + 5);
    QVERIFY(l.second.width() <= 0);
    QCOMPARE(l.first.width(), 395);
  }

  void DragMovesTheBarAndKeepsThePlace() {
    Setup s(CSplitManager::kVertical);
    s.bar->Create(QString(), kVisible, &s.parent, 55);
    s.parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&s.parent));
    // Mouse points are relative to the bar, which is 5 pixels wide. The press is 2 pixels in, and
    // that offset is taken off again during the drag.
    QTest::mousePress(s.bar, Qt::LeftButton, {}, QPoint(2, 100));
    QVERIFY(s.bar->IsDragging());
    // Built by hand so that the event carries the held left button. In the parent the mouse is at
    // 160 - 58 = 102, less the offset of 2 gives 100.
    QMouseEvent move(QEvent::MouseMove, QPointF(-58, 100), s.bar->mapToGlobal(QPointF(-58, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.bar, &move);
    QCOMPARE(s.bar->GetDragRect(), QRect(100, 0, 5, 300));
    // The same point is used again, which fits a bar that stays at 160 until the button is
    // released.
    QTest::mouseRelease(s.bar, Qt::LeftButton, {}, QPoint(-58, 100));
    QVERIFY(!s.bar->IsDragging());
    QCOMPARE(s.bar->geometry(), QRect(100, 0, 5, 300));
    // 100 of 400 pixels is 25 per cent.
    QCOMPARE(s.bar->GetPosition(), 25);
    QCOMPARE(s.first->geometry(), QRect(0, 0, 100, 300));
    QCOMPARE(s.second->geometry(), QRect(105, 0, 295, 300));
  }

  void DragPastTheLeftEdgeStopsThere() {
    Setup s(CSplitManager::kVertical);
    s.bar->Create(QString(), kVisible, &s.parent, 55);
    s.parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&s.parent));
    QTest::mousePress(s.bar, Qt::LeftButton, {}, QPoint(2, 100));
    const QRect before = s.bar->GetDragRect();
    QMouseEvent move(QEvent::MouseMove, QPointF(-300, 100), s.bar->mapToGlobal(QPointF(-300, 100)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(s.bar, &move);
    // The mouse is at 160 - 300 = -140, outside the parent, so the drag rectangle stays where it
    // was.
    QCOMPARE(s.bar->GetDragRect(), before);
    QTest::mouseRelease(s.bar, Qt::LeftButton, {}, QPoint(-300, 100));
    // On release the place is limited to the edge and not thrown away, so the bar goes to 0.
    QCOMPARE(s.bar->geometry().left(), 0);
    QCOMPARE(s.bar->GetPosition(), 0);
  }

  void DragToTheRightEdgeCountsTheRightEdge() {
    Setup s(CSplitManager::kVertical);
    s.bar->Create(QString(), kVisible, &s.parent, 55);
    s.parent.show();
    QVERIFY(vktest::WaitForWindowExposed(&s.parent));
    QTest::mousePress(s.bar, Qt::LeftButton, {}, QPoint(2, 100));
    // Released at 160 + 500 = 660 with no move event in between, so the release alone must work
    // out the place. It is held at 400 - 5 = 395.
    QTest::mouseRelease(s.bar, Qt::LeftButton, {}, QPoint(500, 100));
    QCOMPARE(s.bar->geometry(), QRect(395, 0, 5, 300));
    // 395 of 400 would be only 98 per cent in whole numbers; a bar touching the right edge counts
    // as 100.
    QCOMPARE(s.bar->GetPosition(), 100);
  }

  void ReplacingTheSecondChildKeepsItsPlace() {
    Setup s(CSplitManager::kVertical);
    s.bar->Create(QString(), kVisible, &s.parent, 55);
    QPointer<QLabel> old = s.second;
    const QRect place = s.second->geometry();
    auto* replacement = new QLabel(QStringLiteral("third"), &s.parent);
    QCOMPARE(s.bar->ReplaceSecondPane(replacement, 103), 1);
    // The bar deletes the child it replaces, so pointers to the old one must not be used after the
    // call.
    QVERIFY(old.isNull());
    QCOMPARE(replacement->geometry(), place);
    QCOMPARE(s.bar->GetSecondPane(), replacement);
  }

  void DestroyingTheBarDeletesOnlyTheSecondChild() {
    Setup s(CSplitManager::kVertical);
    s.bar->Create(QString(), kVisible, &s.parent, 55);
    QPointer<QLabel> first = s.first;
    QPointer<QLabel> second = s.second;
    // The second child goes with the bar, while the first stays with the parent, which frees it
    // when s ends.
    delete s.bar;
    QVERIFY(second.isNull());
    QVERIFY(!first.isNull());
  }
};

VK_QTEST_MAIN(TestSplitManager)
#include "test_controls_splitmanager.moc"
