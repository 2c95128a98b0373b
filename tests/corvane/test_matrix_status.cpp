// The matrix status dialog filled from maps written byte by byte: headings
// by level number, rows by id, the reentry row, the R and C marks with their
// colours, the 8-level rule of board types 9 and 13 and "Refresh"; every
// message it sends to its own window (takes, locks, the lock box, refresh);
// sorting kept in the model; copy.
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include "MatrixFixtures.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "SalvoBlockFixtures.h"
#include "TestPictures.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/status/DlgMatrixStatus.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/messages.h"

namespace matrixstatustest {

using matrixfix::LevelStatus;
using matrixfix::Sent;
using matrixfix::TakeBytes;
using Dlg = VkControl::CDlgMatrixStatus;

// Stands in for the host that would derive from the dialog and handle its messages. They are only
// noted and answered with 0, so a take or lock leaves the grid as it is until a test changes the
// status itself.
class RecordingStatus : public Dlg {
 public:
  using Dlg::Dlg;
  std::vector<Sent> sent;

 protected:
  platform::LRESULT OnMessage(platform::Message& m) override {
    // A range test on message numbers; the refresh request lies within it as well and is recorded
    // with the takes and locks.
    if (m.msg >= vkmsg::WM_SC_TAKE_SWITCH && m.msg <= vkmsg::WM_SC_POWER_OFF) sent.push_back(matrixfix::Capture(m));
    return 0;
  }
};

// The dialog holds pointers to the maps and the model, so both are declared before it and are
// destroyed after it.
struct Page {
  matrixfix::RouterMaps maps;
  std::unique_ptr<CSCCommonCfg> cfg;
  RecordingStatus dlg;
  bool active = false;
  explicit Page(int boardType, bool withModel = true) {
    // Without a model cfg stays null, and InitData is passed that null pointer.
    if (withModel) cfg = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
    // After the level and source ids come the flags for the R and C marks. With R alone the cell
    // reads "(R)  VT5"; with both set, as on level 8, only the C is shown.
    maps.SetStatus(matrixfix::Status(1, true, {{1, 1}, {2, 5, true}, {8, 2, true, true}, {10, 2}}));
    maps.SetStatus(matrixfix::Status(2, false, {{1, 2, true, true}, {2, 1}}));
    maps.SetStatus(matrixfix::Status(4, false, {{1, 1}, {8, 5}, {2, 77}}));  // 77: no such source
    dlg.resize(1200, 600);
    // Set before InitData, because the board type decides which levels and sources the grid is
    // filled with.
    dlg.SetBoardType(boardType);
    dlg.InitData(&maps.levels, &maps.dests, &maps.sources, &maps.status, cfg.get());
    dlg.show();
    dlg.activateWindow();
    active = vktest::WaitForWindowActive(&dlg);
  }
  MySourceCug* Grid() const { return dlg.GetStatusGrid(); }
  MySourceCug* Sources() const { return dlg.GetSourceGrid(); }
  // Reads the colour stored in the cell; what is actually painted is checked separately from a
  // screenshot.
  COLORREF Back(int col, long row) const {
    vkgrid::GridCell cell;
    Grid()->GetCell(col, row, &cell);
    return cell.GetBackColor();
  }
  // A block selection as the user's drags leave it.
  void Select(std::initializer_list<vkgrid::Block> blocks) {
    // SelectRange adds to what is already selected, so the old blocks have to go first. The new
    // ones are added in the order given, which matters for takes.
    Grid()->ClearSelections();
    for (const vkgrid::Block& b : blocks) Grid()->SelectRange(b.startCol, b.startRow, b.endCol, b.endRow);
  }
};

// A right click on a heading cell as the header view reports it.
void HeadingMenu(MySourceCug* g, int col) {
  // Emits the header's signal directly instead of simulating a mouse press. The 5 pixels put the
  // point inside the section, clear of its edge. Any menu answer must be queued before this is
  // called.
  QHeaderView* h = g->horizontalHeader();
  emit h->customContextMenuRequested(QPoint(h->sectionViewportPosition(col) + 5, 5));
  QCoreApplication::processEvents();
}

// One row as texts, to compare in a single step. The lock column is read as a number, so the box
// shows up as "0" or "1".
QStringList Row(const MySourceCug* g, long row) {
  QStringList texts;
  for (int c = 0; c < g->ColCount(); ++c)
    texts << (c == 1 ? QString::number(g->GetCellNumber(1, row)) : g->QuickGetText(c, row));
  return texts;
}

// The slots run in the order declared, and each builds its own page, so no grid, selection or sort
// order carries over from one to the next.
class MatrixStatusTest : public QObject {
  Q_OBJECT

 private slots:
  void theGridOverBoardTypes() {
    // Source 77 on MON3 is unknown and leaves AUD1 blank on both boards. On board 13 MON1's AUD8
    // loses the name CAM2 but keeps its mark, "(C)  ", and VTR1's CAM1 on AUD1 goes altogether.
    const struct {
      int board;
      QList<QStringList> rows;
      bool refresh;
    } cases[] = {
        {0,
         {{"MON1", "1", "CAM1", "", "(R)  VT5", "(C)  CAM2", "CAM2", ""},
          {"VTR1", "0", "(C)  CAM2", "", "CAM1", "", "", ""},
          {"RE1", "0", "", "", "", "", "", ""},
          {"MON3", "0", "CAM1", "", "", "VT5", "", ""}},
         true},
        // 8 levels; a source only where it has an input and the destination
        // an output on the level; level 10 stays empty.
        {13,
         {{"MON1", "1", "CAM1", "", "(R)  VT5", "(C)  ", "", ""},
          {"VTR1", "0", "(C)  CAM2", "", "", "", "", ""},
          {"RE1", "0", "", "", "", "", "", ""},
          {"MON3", "0", "CAM1", "", "", "VT5", "", ""}},
         false},
    };
    for (const auto& c : cases) {
      Page p(c.board);
      MySourceCug* g = p.Grid();
      QCOMPARE(g->ColCount(), 8);  // 6 level records + 2
      QStringList headings;
      QList<long> params;
      for (int col = 0; col < g->ColCount(); ++col) {
        headings << g->QuickGetText(col, -1);
        // The heading of a level column carries the level id, which takes use. Columns 0 and 1 are
        // entered as 0 without being read.
        params << (col >= 2 ? g->GetCellParam(col, -1) : 0);
      }
      // By level number; of AUD1 and AUD2 (both number 3) the lower id.
      QCOMPARE(headings, (QStringList{"Destinations", "Lock", "VIDEO", "TC", "AUD1", "AUD8", "AUD10", ""}));
      // Six level records give six columns, but AUD1 and AUD2 share one, so the last is left
      // without a heading and with -1 for its id. TC comes second by number although its id is 18.
      QCOMPARE(params, (QList<long>{0, 0, 1, 18, 2, 8, 10, -1}));
      QCOMPARE(g->RowCount(), 4L);
      for (long row = 0; row < 4; ++row) QCOMPARE(Row(g, row), c.rows[row]);
      QCOMPARE(g->GetCellParam(0, 3), 4L);
      // Asks whether the button would show if the dialog did, so the answer does not depend on the
      // window itself being on screen.
      QCOMPARE(p.dlg.findControl(Dlg::IDC_REFRESH)->isVisibleTo(&p.dlg), c.refresh);
      // Marked cells on red, the others in their row's colour.
      QCOMPARE(p.Back(4, 0), Dlg::kMarkRed);
      QCOMPARE(p.Back(5, 0), Dlg::kMarkRed);
      QCOMPARE(p.Back(2, 1), Dlg::kMarkRed);
      // Unmarked cells keep the stripes: row 0 is white and row 1 green.
      QCOMPARE(p.Back(2, 0), kGridWhite);
      QCOMPARE(p.Back(4, 1), kGridStripeGreen);
      // The reentry's name in bold italic.
      vkgrid::GridCell name;
      g->GetCell(0, 2, &name);
      // The pointer is tested first, as a cell need not have a font of its own; VTR1 below may
      // have none at all.
      QVERIFY(name.GetFont() && name.GetFont()->bold() && name.GetFont()->italic());
      QCOMPARE(name.GetFont()->pixelSize(), 12);
      g->GetCell(0, 1, &name);
      QVERIFY(!name.GetFont() || !name.GetFont()->bold());
      vkgrid::GridCell box;
      g->GetCell(1, 0, &box);
      QCOMPARE(box.GetCellType(), vkgrid::kCellTypeCheckBox);
      QCOMPARE(box.GetLabelText(), QString("Locked"));
      QCOMPARE(box.GetCellTypeEx(), vkgrid::kCheckBoxCross);
      // The sources in ascending id.
      QCOMPARE(p.Sources()->RowCount(), 4L);
      QCOMPARE(p.Sources()->QuickGetText(0, 2), QString("VT5"));
      QCOMPARE(p.Sources()->GetCellParam(0, 2), 5L);
      // The red is what the user sees.
      const QImage shot = g->grab().toImage();
      // CellRect is relative to the viewport, but the picture covers the whole grid with its
      // headings, so the rectangle is shifted by the viewport's position.
      const QRect marked = g->CellRect(4, 0).translated(g->viewport()->pos());
      // Three pixels in from the corner, to miss the grid line and hit plain background.
      QCOMPARE(QColor(shot.pixel(marked.left() + 3, marked.top() + 3)), QColor(255, 80, 80));
      if (c.board == 0)
        vktest::SavePng(p.dlg, "matrix_status_board0");
      else
        vktest::SavePng(p.dlg, "matrix_status_board13");
    }
  }

  void aStatusUpdateRewritesTheMarksOfItsRow() {
    Page p(0);
    // The new record unlocks MON1, puts CAM2 on VIDEO, keeps VT5 on AUD1 without its mark, and
    // says nothing about levels 8 and 10, whose cells must therefore become empty.
    p.maps.SetStatus(matrixfix::Status(1, false, {{1, 2}, {2, 5, false, false}}));
    p.dlg.RefreshStatus(1);
    QCOMPARE(Row(p.Grid(), 0), (QStringList{"MON1", "0", "CAM2", "", "VT5", "", "", ""}));
    // Removing the mark also has to bring back the row's own colour.
    QCOMPARE(p.Back(4, 0), kGridWhite);
    p.dlg.RefreshStatus(99);  // no such row: nothing
    // After a sort has moved the rows, an update still finds its own row.
    QTest::mouseDClick(p.Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(p.Grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QCoreApplication::processEvents();
    // The destination id in column 0 moves with its row, so it finds MON1 wherever the sort has
    // put it.
    long mon1 = -1;
    for (long row = 0; row < p.Grid()->RowCount(); ++row)
      if (p.Grid()->GetCellParam(0, row) == 1) mon1 = row;
    // Fails both if the row was not found (-1) and if it is still at the top (0), where the rest
    // would prove nothing.
    QVERIFY(mon1 > 0);
    p.maps.SetStatus(matrixfix::Status(1, true, {{1, 5}}));
    p.dlg.RefreshStatus(1);
    QCOMPARE(p.Grid()->QuickGetText(0, mon1), QString("MON1"));
    QCOMPARE(p.Grid()->QuickGetText(1, mon1), QString("1"));
    QCOMPARE(p.Grid()->QuickGetText(2, mon1), QString("VT5"));
    // The row now at the top is still unlocked, so the update did not land at MON1's old position.
    QCOMPARE(p.Grid()->QuickGetText(1, 0), QString("0"));
    p.dlg.ClearGrids();
    QCOMPARE(p.Grid()->QuickGetText(0, 0), QString());
    // The id is reset together with the text; otherwise a blank row could still be taken or
    // locked.
    QCOMPARE(p.Grid()->GetCellParam(0, 0), -1L);
    QCOMPARE(p.Sources()->QuickGetText(0, 0), QString());
  }

  void takesAsATable() {
    using B = vkgrid::Block;
    // Blocks are start column, start row, end column, end row; source rows 0, 1 and 2 are CAM1,
    // CAM2 and VT5. In the first case columns 2 to 7 hold the levels 1, 18, 2, 8, 10 and none, so
    // CAM2 goes to 1, 2, 8 and 10. A lone name cell is skipped only as the first block: as the
    // second it sends a take for MON1 with no source set.
    const struct {
      const char* what;
      int board;
      std::vector<B> blocks;
      long sourceRow;
      std::vector<Sent> expected;
    } cases[] = {
        {"two rows over every level column",
         0,
         {{2, 0, 7, 1}},
         1,
         {{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(1, {{1, 2}, {2, 2}, {8, 2}, {10, 2}})},
          {vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(2, {{1, 2}, {2, 2}, {8, 2}, {10, 2}})}}},
        {"a first name cell is skipped",
         0,
         {{0, 0, 0, 0}, {4, 3, 4, 3}},
         2,
         {{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(4, {{2, 5}})}}},
        {"only a name cell sends nothing", 0, {{0, 0, 0, 0}}, 2, {}},
        {"names and locks only: every source 0",
         0,
         {{0, 1, 1, 1}},
         0,
         {{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(2, {})}}},
        {"the level above 17 is never written",
         0,
         {{3, 0, 3, 0}},
         0,
         {{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(1, {})}}},
        {"8 levels: 22 bytes, level 10 left out",
         13,
         {{2, 0, 6, 0}},
         2,
         {{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(1, {{1, 5}, {2, 5}, {8, 5}}, 8)}}},
        {"a later first block of one cell counts",
         0,
         {{4, 3, 4, 3}, {0, 0, 0, 0}},
         2,
         {{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(4, {{2, 5}})},
          {vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(1, {})}}},
    };
    for (const auto& c : cases) {
      Page p(c.board);
      p.Grid()->ClearSelections();
      // Added in the listed order, as the first and the last case differ in whether the name cell
      // comes first.
      for (const B& b : c.blocks) p.Grid()->SelectRange(b.startCol, b.startRow, b.endCol, b.endRow);
      salvotest::DoubleClickCell(p.Sources(), 0, c.sourceRow);
      // The whole list is compared, so one take too many fails like a missing one, and the case's
      // name is printed.
      QVERIFY2(p.dlg.sent == c.expected, c.what);
    }
  }

  void takeButtonTakesTheCurrentSource() {
    Page p(0);
    p.Grid()->ClearSelections();
    // MON3's VIDEO cell, with CAM2 as the current source: one take for destination 4, level 1,
    // source 2.
    p.Grid()->SelectRange(2, 3, 2, 3);
    p.Sources()->GotoCell(0, 1);
    QTest::mouseClick(p.dlg.findControl<QPushButton>(Dlg::IDC_TAKE), Qt::LeftButton);
    QCOMPARE(p.dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_TAKE_SWITCH, 0, 0, TakeBytes(4, {{1, 2}})}}));
    // The button hands the focus back to the grid. A widget reports focus only in an active
    // window, which is why Page waits for activation.
    QVERIFY(p.Grid()->hasFocus());
    // After "Refresh" cleared the grids a source cell names nothing.
    p.dlg.sent.clear();
    // The source rows are still there to be clicked, but their ids are gone, so the double click
    // has nothing to send.
    p.dlg.ClearGrids();
    salvotest::DoubleClickCell(p.Sources(), 0, 1);
    QVERIFY(p.dlg.sent.empty());
  }

  void locksUnlocksAndTheLockBox() {
    Page p(0);
    // Rows 0 and 1 count through the first block, which reaches the lock column. The second block
    // covers only level cells of row 3, so destination 4 comes from the third, and comes once.
    p.Select({{0, 0, 1, 1}, {2, 3, 3, 3}, {1, 3, 1, 3}});
    QTest::mouseClick(p.dlg.findControl<QPushButton>(Dlg::IDC_LOCK), Qt::LeftButton);
    // Works on the same selection, which the Lock button must have left in place. The current lock
    // state is not looked at: MON1 is locked already and is still sent a lock.
    QTest::mouseClick(p.dlg.findControl<QPushButton>(Dlg::IDC_UNLOCK), Qt::LeftButton);
    QCOMPARE(p.dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_LOCK_DEST, 1, 0, {}},
                                            {vkmsg::WM_SC_LOCK_DEST, 2, 0, {}},
                                            {vkmsg::WM_SC_LOCK_DEST, 4, 0, {}},
                                            {vkmsg::WM_SC_UNLOCK_DEST, 1, 0, {}},
                                            {vkmsg::WM_SC_UNLOCK_DEST, 2, 0, {}},
                                            {vkmsg::WM_SC_UNLOCK_DEST, 4, 0, {}}}));
    p.dlg.sent.clear();
    p.Select({{2, 0, 5, 3}});  // no lock column
    QTest::mouseClick(p.dlg.findControl<QPushButton>(Dlg::IDC_LOCK), Qt::LeftButton);
    QVERIFY(p.dlg.sent.empty());
    // A click on VTR1's box locks VTR1.
    salvotest::ClickCell(p.Grid(), 1, 1);
    QCOMPARE(p.dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_LOCK_DEST, 2, 0, {}}}));
    // The box's own row counts even while another cell is current.
    p.dlg.sent.clear();
    // Makes row 0 current, so that a handler using the current row would send destination 1
    // instead of 4.
    p.Grid()->GotoCell(2, 0);
    // The box's new value is stored before the notification, since the handler reads it to choose:
    // 0 sends an unlock, 1 a lock.
    p.Grid()->QuickSetNumber(1, 3, 0);
    p.Grid()->NotifyCellType(vkgrid::kCellTypeCheckBox, 1, 3, vkgrid::kCheckBoxSet, 0);
    QCOMPARE(p.dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_UNLOCK_DEST, 4, 0, {}}}));
  }

  void refreshAndAHostlessDialog() {
    Page p(0);
    QTest::mouseClick(p.dlg.findControl<QPushButton>(Dlg::IDC_REFRESH), Qt::LeftButton);
    QCOMPARE(p.dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_REFRESH_MATRIX, 0, 0, {}}}));
    // Without a deriving host the messages go nowhere.
    matrixfix::RouterMaps maps;
    // The dialog class itself, never shown and without a model. The commands must pass through
    // without a receiver, and the grid keeps its four rows.
    Dlg plain;
    plain.InitData(&maps.levels, &maps.dests, &maps.sources, &maps.status, nullptr);
    plain.GetStatusGrid()->SelectRange(2, 0, 3, 0);
    plain.FireCommand(Dlg::IDC_REFRESH);
    plain.GetSourceGrid()->GotoCell(0, 0);
    plain.FireCommand(Dlg::IDC_TAKE);
    QCOMPARE(plain.GetStatusGrid()->RowCount(), 4L);
  }

  void sortingIsKeptInTheModel() {
    Page p(0);
    int col = 0, asc = 0;
    p.cfg->GetMatrixSort(col, asc);
    // With -1 stored, the rows stay in ascending id, so MON1 is first.
    QCOMPARE(col, -1);  // a new model: unsorted
    QCOMPARE(p.Grid()->QuickGetText(0, 0), QString("MON1"));
    QTest::mouseDClick(p.Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(p.Grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QCoreApplication::processEvents();
    QCOMPARE(p.dlg.GetSortColumn(), 0);
    // The dialog says 2 for descending where the model stores 0 as its ascending flag; both are
    // checked, as the two scales differ.
    QCOMPARE(p.dlg.GetStatusSortDirection(), 2);
    p.cfg->GetMatrixSort(col, asc);
    QCOMPARE(col, 0);
    QCOMPARE(asc, 0);
    QCOMPARE(p.Grid()->QuickGetText(0, 0), QString("VTR1"));  // descending
    // A rebuild applies the stored sort.
    p.dlg.InitData(&p.maps.levels, &p.maps.dests, &p.maps.sources, &p.maps.status, p.cfg.get());
    // The rebuild fills the rows in id order first, so VTR1 at the top can only come from the sort
    // read back from the model.
    QCOMPARE(p.Grid()->QuickGetText(0, 0), QString("VTR1"));
    // "Unsort" from the heading menu: ascending id again, -1 stored.
    vkui::ModalRecorder modal;
    // Queued ahead, because the menu is opened and answered inside HeadingMenu.
    modal.AnswerMenus({Dlg::ID_UNSORT});
    HeadingMenu(p.Grid(), 2);
    QCoreApplication::processEvents();
    QCOMPARE(modal.Menus().size(), size_t(1));
    QCOMPARE(modal.Menus()[0].items.size(), size_t(2));
    QCOMPARE(modal.Menus()[0].items[0].text, QString("Unsort"));
    QCOMPARE(modal.Menus()[0].items[1].text, QString("Lock Columns"));
    p.cfg->GetMatrixSort(col, asc);
    // Storing -1 makes the next rebuild start unsorted as well.
    QCOMPARE(col, -1);
    QCOMPARE(p.Grid()->QuickGetText(0, 0), QString("MON1"));
    // Lock Columns from the third column: three fixed, then the other text.
    modal.AnswerMenus({Dlg::ID_LOCK_COLUMNS, Dlg::ID_LOCK_COLUMNS});
    HeadingMenu(p.Grid(), 2);
    // The column clicked is included: index 2 fixes columns 0, 1 and 2. GetColumnsLocked is a flag
    // and reads 1, not the count.
    QCOMPARE(p.Grid()->LockedColumns(), 3);
    QCOMPARE(p.Grid()->GetColumnsLocked(), 1);
    // The same command now releases the columns, using the second queued answer. The menu text is
    // read afterwards from the recorder.
    HeadingMenu(p.Grid(), 2);
    QCOMPARE(modal.Menus().back().items[1].text, QString("Unlock Columns"));
    QCOMPARE(p.Grid()->LockedColumns(), 0);

    // Without a model nothing is stored and construction's sort holds.
    Page bare(0, false);
    // The sort column is already 0 here, ascending, where the page with a model began at -1. One
    // double click therefore turns it to descending.
    QCOMPARE(bare.dlg.GetSortColumn(), 0);
    QCOMPARE(bare.Grid()->QuickGetText(0, 0), QString("MON1"));
    QTest::mouseDClick(bare.Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(bare.Grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(bare.Grid()->QuickGetText(0, 0), QString("VTR1"));
  }

  void copyNeedsOneBlock() {
    Page p(0);
    vkui::ModalRecorder modal;
    // The dialog has two grids, so the focus is put on the status grid before Copy is sent.
    p.Grid()->setFocus();
    p.Select({{0, 0, 0, 0}, {2, 2, 2, 2}});
    p.dlg.FireCommand(Dlg::ID_EDIT_COPY);
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString("The selected area must be one contiguous block.\n"));
    p.Select({{0, 0, 2, 1}});
    // Emptied first, so the text found below can only come from this copy.
    QApplication::clipboard()->clear();
    p.dlg.FireCommand(Dlg::ID_EDIT_COPY);
    // Still the one box from before: a single block is copied without a message.
    QCOMPARE(modal.Boxes().size(), size_t(1));
    // Tabs part the cells and a line feed the rows, with none after the last. The lock box is
    // copied as 1 or 0, and a mark stays part of the text.
    QCOMPARE(QApplication::clipboard()->text(), QString("MON1\t1\tCAM1\nVTR1\t0\t(C)  CAM2"));
  }
};

}  // namespace matrixstatustest

// The generated moc code follows directly, as the test class with its Q_OBJECT lives in this
// source file.
VK_QTEST_MAIN(matrixstatustest::MatrixStatusTest)
#include "test_matrix_status.moc"
