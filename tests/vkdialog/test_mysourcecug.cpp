// MySourceCug: rows in alternating colours whenever the number of rows is
// set, and the current-row highlight moving with the current row.
#include <QtTest>

#include "VkDialogTestSupport.h"
#include "vkdialog/MySourceCug.h"
#include "QtTestMain.h"

using vktest::RecordingDialog;

namespace {

// Returns the cell's own background colour, or 0xDEAD when it has none. No test here sets that
// value as a colour, so a missing colour can't pass for a stripe or highlight.
COLORREF BackOf(const MyCug* grid, int col, long row) {
  vkgrid::GridCell cell;
  grid->GetCell(col, row, &cell);
  return cell.HasBackColor() ? cell.GetBackColor() : 0xDEADu;
}

// Starts each test with one red row that is also the current row. The red differs from both stripe
// colours and the highlight, so a test can tell whether row 0 was repainted.
struct SourceCugFixture {
  RecordingDialog dialog;
  MySourceCug* grid = new MySourceCug;

  SourceCugFixture() {
    dialog.resize(300, 180);
    vktest::AddPlaceholder(&dialog, 1208, QRect(10, 10, 280, 160));
    grid->AttachGrid(&dialog, 1208);
    // The index is stored before any test passes it to QuickSetCellType to make a button cell.
    grid->m_nButtonIndex = grid->AddCellType(&grid->m_buttonType);
    grid->SetColCount(3);
    grid->SetRowCount(1);
    grid->QuickSetBackColor(0, 0, RGB(255, 0, 0));
    grid->QuickSetBackColor(1, 0, RGB(255, 0, 0));
    grid->QuickSetBackColor(2, 0, RGB(255, 0, 0));
    grid->GotoCell(0, 0);
  }

  // QCOMPARE returns from this helper only: the first wrong column ends the loop and fails the
  // test, but the calling test function still runs on.
  void ExpectRow(long row, COLORREF color, int cols = 3) {
    for (int c = 0; c < cols; ++c) QCOMPARE(BackOf(grid, c, row), color);
  }
};

}  // namespace

class TestMySourceCug : public QObject {
  Q_OBJECT

 private slots:
  void fiveRowsWithTheHighlightOffAreStripedAroundTheCurrentRow() {
    SourceCugFixture f;
    QCOMPARE(f.grid->SetRowCount(5), 0);
    f.ExpectRow(0, RGB(255, 0, 0));  // the current row keeps its colours
    // Rows count from 0: odd rows take 0xF0FFF0 and even rows white.
    f.ExpectRow(1, 0xF0FFF0);
    f.ExpectRow(2, 0xFFFFFF);
    f.ExpectRow(3, 0xF0FFF0);
    f.ExpectRow(4, 0xFFFFFF);
    f.dialog.show();
    const QRect cell = f.grid->CellRect(1, 1);
    QCOMPARE(vktest::PixelOf(f.grid->viewport(), cell.center()), QColor(240, 255, 240));
    // Moving on without the highlight changes no colour.
    f.grid->GotoCell(0, 3);
    f.ExpectRow(0, RGB(255, 0, 0));
    f.ExpectRow(3, 0xF0FFF0);
  }

  void theHighlightPaintsTheCurrentRowYellowAndGivesTheStripeBack() {
    SourceCugFixture f;
    f.grid->SetRowHighlight(1);
    f.grid->SetRowCount(5);
    f.ExpectRow(0, 0x1EFFFF);
    f.ExpectRow(1, 0xF0FFF0);
    f.grid->GotoCell(0, 3);
    // Row 0 was red before the highlight, yet it gets the white stripe of an even row, not its
    // red.
    f.ExpectRow(0, 0xFFFFFF);
    f.ExpectRow(3, 0x1EFFFF);
    f.grid->GotoCell(2, 4);
    f.ExpectRow(3, 0xF0FFF0);
    f.ExpectRow(4, 0x1EFFFF);
    f.dialog.show();
    const QRect cell = f.grid->CellRect(0, 4);
    // COLORREF keeps red in the low byte, so 0x1EFFFF is red 255, green 255, blue 30.
    QCOMPARE(vktest::PixelOf(f.grid->viewport(), cell.center()), QColor(255, 255, 30));
    vktest::SaveShot(&f.dialog, QStringLiteral("mysourcecug_highlight"));
  }

  void aButtonCellInTheCurrentRowKeepsItsOwnColour() {
    SourceCugFixture f;
    f.grid->SetRowHighlight(1);
    f.grid->SetRowCount(5);
    f.grid->QuickSetCellType(2, 3, f.grid->m_nButtonIndex);
    f.grid->QuickSetBackColor(2, 3, RGB(0, 0, 255));
    f.grid->GotoCell(0, 3);
    QCOMPARE(BackOf(f.grid, 0, 3), COLORREF(0x1EFFFF));
    QCOMPARE(BackOf(f.grid, 2, 3), RGB(0, 0, 255));
    // Leaving the row gives every cell its stripe, the button included.
    f.grid->GotoCell(0, 1);
    // Row 3 is odd, so the blue button cell turns 0xF0FFF0 as well.
    f.ExpectRow(3, 0xF0FFF0);
    // Setting the row count keeps a button in the current row too.
    f.grid->QuickSetCellType(1, 1, f.grid->m_nButtonIndex);
    f.grid->QuickSetBackColor(1, 1, RGB(0, 0, 255));
    // Row 1 is current here. Its button must stay blue while its neighbour stays yellow, and the
    // new row 5 gets the odd stripe.
    f.grid->SetRowCount(6);
    QCOMPARE(BackOf(f.grid, 1, 1), RGB(0, 0, 255));
    QCOMPARE(BackOf(f.grid, 0, 1), COLORREF(0x1EFFFF));
    QCOMPARE(BackOf(f.grid, 0, 5), COLORREF(0xF0FFF0));
  }

  void plainMyCugHighlightRemovesTheOldRowsOwnColour() {
    RecordingDialog dialog;
    vktest::AddPlaceholder(&dialog, 1208, QRect(0, 0, 200, 120));
    auto* grid = new MyCug;
    grid->AttachGrid(&dialog, 1208);
    grid->SetColCount(2);
    grid->SetRowCount(3);
    grid->SetRowHighlight(1);
    grid->GotoCell(0, 0);
    QCOMPARE(BackOf(grid, 1, 0), COLORREF(0x1EFFFF));
    grid->GotoCell(0, 2);
    // The base grid has no stripe to give back, so BackOf returns its marker value once the
    // highlight leaves row 0.
    QCOMPARE(BackOf(grid, 1, 0), COLORREF(0xDEAD));  // no colour of its own any more
    QCOMPARE(BackOf(grid, 1, 2), COLORREF(0x1EFFFF));
  }
};

VK_QTEST_MAIN(TestMySourceCug)
#include "test_mysourcecug.moc"
