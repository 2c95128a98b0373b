// A grid's headings repaint themselves when their text changes (the grid no
// longer announces heading changes to its views, which would lay them out
// again while the window paints and draw the headings outside the grid's
// scroll area; the Delay page's test in the shell shows that fault): a
// changed heading shows at once in the side heading, the top heading and the
// locked columns' top heading, on the screen the test reads back.
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QScreen>
#include <QtTest>

#include "QtTestMain.h"
#include "QtWait.h"
#include "vkdialog/GridCtrl.h"

namespace test_grid_heading_paint {

// Everything the window has to paint, painted: the screen as the user sees it.
QImage Screen() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The points of `area` whose colour differs between the pictures.
int Changed(const QImage& before, const QImage& after, const QRect& area) {
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (before.pixel(x, y) != after.pixel(x, y)) ++changed;
  return changed;
}

// A section of a heading, on the screen.
QRect SectionOnScreen(QHeaderView* h, int section) {
  const int at = h->sectionViewportPosition(section);
  const QRect local = h->orientation() == Qt::Horizontal ? QRect(at, 0, h->sectionSize(section), h->height())
                                                         : QRect(0, at, h->width(), h->sectionSize(section));
  return local.translated(h->viewport()->mapToGlobal(QPoint(0, 0)));
}

class GridHeadingPaintTest : public QObject {
  Q_OBJECT

 private slots:
  void changedHeadingsShowAtOnce() {
    vkgrid::GridCtrl grid;
    grid.resize(300, 200);
    grid.SetColCount(2);
    grid.SetRowCount(5);
    for (long r = 0; r < 5; ++r) grid.QuickSetText(-1, r, QString::number(r + 1));
    grid.LockColumns(1);
    grid.show();
    QVERIFY(vktest::WaitForWindowExposed(&grid));
    QHeaderView* lockedTop = nullptr;
    for (QHeaderView* h : grid.findChildren<QHeaderView*>())
      if (h->orientation() == Qt::Horizontal && h != grid.horizontalHeader()) lockedTop = h;
    QVERIFY(lockedTop && lockedTop->isVisible());
    const struct {
      int col;
      long row;
      QHeaderView* heading;
      int section;
    } cases[] = {{-1, 2, grid.verticalHeader(), 2}, {0, -1, lockedTop, 0}, {1, -1, grid.horizontalHeader(), 1}};
    for (const auto& c : cases) {
      const QImage before = Screen();
      grid.QuickSetText(c.col, c.row, QStringLiteral("Changed"));
      const QImage after = Screen();
      QVERIFY2(Changed(before, after, SectionOnScreen(c.heading, c.section)) > 0,
               qPrintable(QStringLiteral("%1/%2").arg(c.col).arg(c.row)));
    }
    // A new heading default shows on every heading.
    const QImage before = Screen();
    vkgrid::GridCell bold;
    QFont font = grid.font();
    font.setBold(true);
    bold.SetFont(font);
    grid.SetHeadingDefault(bold);
    const QImage after = Screen();
    QVERIFY(Changed(before, after, SectionOnScreen(grid.verticalHeader(), 0)) > 0);
    QVERIFY(Changed(before, after, SectionOnScreen(grid.horizontalHeader(), 1)) > 0);
  }
};

}  // namespace test_grid_heading_paint

VK_QTEST_MAIN(test_grid_heading_paint::GridHeadingPaintTest)
#include "test_grid_heading_paint.moc"
