// The Delay page of an audio frame's AES I/O board (board 2 of the scripted
// Zarn controllers on 127.0.0.1) in the running shell, at 1024 x 700 and
// 1600 x 1000: the user clicks row 1's I/O Channel cell, opens its drop list
// with the cell's button and clicks "Input 5". The cell shows the input, and
// the screen outside the device view's visible area is as it was before: the
// row headings that lie below the view (the grid is taller than the view at
// 1024 x 700) are not drawn over the alarm pane.
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMdiArea>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include "AudioShellSupport.h"
#include "OrvikDelaySupport.h"
#include "QtTestMain.h"
#include "vkdialog/MyCug.h"
#include "vorlign/controls/OrvikIOBoardDelayCtrl.h"
#include "vorlign/shell/ShellMainFrameOperations.h"

namespace test_delay_grid_drop_list {

using Delay = VkControl::CDlgOrvikIOBrdDelay;
using DelayShell = audioshell::AudioShell<orvikdelay::DelayFrame>;

// Everything the window has to paint, painted: the screen as the user sees it.
QImage Screen() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The points of `area` outside `keep` whose colour differs between the two pictures.
int ChangedOutside(const QImage& before, const QImage& after, const QRect& area, const QRect& keep) {
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (!keep.contains(x, y) && before.pixel(x, y) != after.pixel(x, y)) ++changed;
  return changed;
}

// A left click where the mouse reaches the point of `w` (main-window widgets only).
bool ClickAt(QWidget* w, const QPoint& local) {
  QWidget* window = w->window();
  QWidget* reached = window->childAt(w->mapTo(window, local));
  if (reached != w) return false;
  QTest::mouseClick(reached, Qt::LeftButton, {}, local);
  return true;
}

class DelayGridDropListTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void choosingAnInputDrawsNothingOutsideThePage_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("gridBelowView");
    QTest::newRow("1024x700") << QSize(1024, 700) << true;
    QTest::newRow("1600x1000") << QSize(1600, 1000) << false;
  }

  void choosingAnInputDrawsNothingOutsideThePage() {
    QFETCH(QSize, size);
    QFETCH(bool, gridBelowView);
    DelayShell s;
    QVERIFY(s.Start());
    CShellMainFrameOperations operations(*s.rig.frame);
    SetMainFrameOperations(&operations);
    s.rig.frame->resize(size);
    auto* delay = orvikdelay::OpenAesDelay(s);
    QVERIFY(delay);
    MyCug* g = delay->GetGrid();
    QCOMPARE(g->RowCount(), 128L);

    // The device view's visible area, on the screen.
    QScrollArea* view = nullptr;
    for (QWidget* p = delay->parentWidget(); p && !view; p = p->parentWidget()) view = qobject_cast<QScrollArea*>(p);
    QVERIFY(view);
    const QRect visible(view->viewport()->mapToGlobal(QPoint(0, 0)), view->viewport()->size());
    const QRect gridOnScreen(g->mapToGlobal(QPoint(0, 0)), g->size());
    QCOMPARE(gridOnScreen.bottom() > visible.bottom(), gridBelowView);

    // Row 1's I/O Channel cell, then its button.
    const QRect cell = g->CellRect(Delay::kChannelCol, 0);
    QVERIFY(ClickAt(g->viewport(), cell.center()));
    QCOMPARE(g->CurrentRow(), 0L);
    const QImage before = Screen();
    QVERIFY(ClickAt(g->viewport(), QPoint(cell.right() - 7, cell.center().y())));
    QListWidget* list = g->DropList();
    QVERIFY(list && list->isVisible());

    // "Input 5", where the mouse reaches it in the list.
    QListWidgetItem* item = list->item(5);
    QVERIFY(item);
    const QString chosen = item->text();
    QVERIFY(chosen.startsWith(QStringLiteral("Input ")));
    const QRect itemRect = list->visualItemRect(item);
    QVERIFY(list->viewport()->rect().contains(itemRect.center()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, itemRect.center());
    QCOMPARE(g->QuickGetText(Delay::kChannelCol, 0), chosen);
    QVERIFY(!g->DropList());

    const QImage after = Screen();
    const QRect window(s.rig.frame->mapToGlobal(QPoint(0, 0)), s.rig.frame->size());
    QCOMPARE(ChangedOutside(before, after, window & after.rect(), visible), 0);
    SetMainFrameOperations(nullptr);
  }
};

}  // namespace test_delay_grid_drop_list

VK_QTEST_MAIN(test_delay_grid_drop_list::DelayGridDropListTest)
#include "test_delay_grid_drop_list.moc"
