// MyCug driven by keys and clicks: every notification reaches the parent
// dialog with the right code, column and row, and the helpers behave as the
// dialogs rely on.
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include "VkDialogTestSupport.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/messages.h"
#include "QtTestMain.h"
#include "QtWait.h"

using vktest::RecordingDialog;

namespace {

// The values are the grid's column numbers and are compared directly with the columns in
// notifications. Their order must match the headings, the column defaults and the column count of
// 7 in the fixture.
enum Col { kText = 0, kDrop = 1, kCheck = 2, kButton = 3, kSlider = 4, kSpin = 5, kRadio = 6 };
constexpr int kGridId = 1208;

// A shown dialog with a grid of seven columns, one per cell type, and five rows, plus a line edit
// to move the focus to. `dialog` has to stay the first member, since `other` is created as its
// child. Tests change the grid freely, because each builds a fixture of its own.
struct MyCugFixture {
  RecordingDialog dialog;
  MyCug* grid = new MyCug;
  QLineEdit* other = new QLineEdit(&dialog);
  bool active = false;

  MyCugFixture() {
    dialog.resize(660, 300);
    // The placeholder must exist before AttachGrid, which gives the grid its place and id.
    vktest::AddPlaceholder(&dialog, kGridId, QRect(10, 10, 640, 160), QStringLiteral("Grid"));
    other->setGeometry(10, 200, 120, 24);
    vkui::SetCtrlId(other, 1300);
    grid->AttachGrid(&dialog, kGridId);
    // The index returned for each added type is what SetCellType takes below and what the grid
    // reports in its notifications, so the types are added before the column defaults that use
    // them.
    grid->m_nButtonIndex = grid->AddCellType(&grid->m_buttonType);
    grid->m_nSliderIndex = grid->AddCellType(&grid->m_sliderType);
    grid->m_nSpinButtonIndex = grid->AddCellType(&grid->m_spinButtonType);
    grid->m_nRadioIndex = grid->AddCellType(&grid->m_radioType);
    grid->SetDefColWidth(80);
    grid->SetColCount(7);
    grid->SetRowCount(5);
    grid->SetMultiSelect(true);
    const char* heads[] = {"Text", "Drop", "Check", "Button", "Slider", "Spin", "Radio"};
    // Row -1 is the top heading.
    for (int c = 0; c < 7; ++c) grid->QuickSetText(c, -1, QString::fromLatin1(heads[c]));
    vkgrid::GridCell def;
    def.SetCellType(vkgrid::kCellTypeDropList);
    // A line feed ends each entry, the last one included; the tests for the drop list show what
    // happens without it.
    def.SetLabelText(QStringLiteral("Alpha\nBeta\nGamma\n"));
    grid->SetColDefault(kDrop, def);
    def = vkgrid::GridCell();
    def.SetCellType(vkgrid::kCellTypeCheckBox);
    def.SetLabelText(QStringLiteral("Locked"));
    grid->SetColDefault(kCheck, def);
    // A fresh cell drops the "Locked" label. From here on the same cell is reused with only its
    // type changed, so the radio column, which needs a label again, comes last.
    def = vkgrid::GridCell();
    def.SetCellType(grid->m_nButtonIndex);
    grid->SetColDefault(kButton, def);
    def.SetCellType(grid->m_nSliderIndex);
    grid->SetColDefault(kSlider, def);
    def.SetCellType(grid->m_nSpinButtonIndex);
    grid->SetColDefault(kSpin, def);
    def.SetCellType(grid->m_nRadioIndex);
    def.SetLabelText(QStringLiteral("A\nB\nC\n"));
    grid->SetColDefault(kRadio, def);
    // The drop cells get no text here, which the copy test relies on for its empty cell.
    for (long r = 0; r < 5; ++r) {
      grid->QuickSetText(kText, r, QStringLiteral("row %1").arg(r));
      grid->QuickSetText(kButton, r, QStringLiteral("Reset"));
      grid->QuickSetNumber(kSpin, r, 5);
    }
    dialog.show();
    dialog.activateWindow();
    // Focus goes only to an active window.
    active = vktest::WaitForWindowActive(&dialog);
    // Whatever the setup reported is discarded, so a test counts only the notifications it causes
    // itself.
    dialog.notes.clear();
  }

  // Gives a point in viewport coordinates: the cell's centre, or an offset from its top left
  // corner. An offset of (0, 0) counts as none and gives the centre.
  QPoint CellPoint(int col, long row, QPoint offset = QPoint()) const {
    const QRect r = grid->CellRect(col, row);
    return offset.isNull() ? r.center() : r.topLeft() + offset;
  }
  // Mouse events go to the viewport, where CellRect's coordinates apply, and not to the grid
  // widget around it.
  void Click(int col, long row, Qt::MouseButton b = Qt::LeftButton, QPoint offset = QPoint()) {
    QTest::mouseClick(grid->viewport(), b, Qt::NoModifier, CellPoint(col, row, offset));
  }
  // Goes to the grid itself; keys meant for an open editor are sent to EditCtrl() instead.
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(grid, static_cast<Qt::Key>(key), mods);
  }
  // A failed comparison returns from this helper only and is still recorded against the running
  // test.
  void Current(int col, long row) const {
    QCOMPARE(grid->CurrentCol(), col);
    QCOMPARE(grid->CurrentRow(), row);
  }
};

}  // namespace

// The dialog records notifications in order of arrival, and an entry in `answers` decides what it
// returns for a code. Most codes carry the column in w1 and the row in w2; MYCUG_CELLTYPE puts the
// cell type in w1 and moves column and row to w2 and w3. Code 7 and the button message are posted,
// so tests have to let the event loop run before they look for them.
class TestMyCug : public QObject {
  Q_OBJECT

 private slots:
  // Holds only while MyCug has its own Q_OBJECT; without it the static meta object would be the
  // base class's and carry that name.
  void initTestCase() { QCOMPARE(QString::fromLatin1(MyCug::staticMetaObject.className()), QStringLiteral("MyCug")); }

  void theGridTakesThePlaceholdersPlaceAndId() {
    MyCugFixture f;
    QVERIFY(f.active);
    // The id now finds the grid, not the placeholder.
    QCOMPARE(f.dialog.findControl(kGridId), static_cast<QWidget*>(f.grid));
    QCOMPARE(f.grid->geometry(), QRect(10, 10, 640, 160));
    QVERIFY(f.grid->isVisible());
    vktest::SaveShot(&f.dialog, QStringLiteral("mycug_cell_types"));
  }

  void typingIntoNonTextCellsNeverOpensTheEditor() {
    MyCugFixture f;
    f.grid->setFocus();
    // These columns are not offered for editing at all: the parent is not even asked, as the count
    // of 0 below shows.
    for (int col : {kDrop, kCheck, kButton}) {
      f.grid->GotoCell(col, 1);
      QTest::keyClicks(f.grid, QStringLiteral("x"));
      QVERIFY(!f.grid->IsEditing());
    }
    QCOMPARE(f.dialog.Count(MYCUG_EDITSTART), size_t(0));
    f.grid->GotoCell(kText, 1);
    QTest::keyClicks(f.grid, QStringLiteral("x"));
    QVERIFY(f.grid->IsEditing());
    const auto starts = f.dialog.Codes(MYCUG_EDITSTART);
    QCOMPARE(starts.size(), size_t(1));
    QCOMPARE(starts[0].id, kGridId);
    QCOMPARE(starts[0].w1, intptr_t(kText));
    QCOMPARE(starts[0].w2, intptr_t(1));
    // The third word is the editor itself, so the parent can reach it while the edit starts.
    QCOMPARE(starts[0].w3, reinterpret_cast<intptr_t>(f.grid->EditCtrl()));
    // The key that opened the editor is also its first character and replaces the cell's old text.
    QCOMPARE(f.grid->EditCtrl()->text(), QStringLiteral("x"));
  }

  void anEditStartRefusedByTheParentOpensNoEditor() {
    MyCugFixture f;
    // A result other than 0 refuses the edit. The parent is asked once and no editor opens.
    f.dialog.answers[MYCUG_EDITSTART] = [](MyCugNotify&) { return 1; };
    f.grid->setFocus();
    f.grid->GotoCell(kText, 0);
    QTest::keyClicks(f.grid, QStringLiteral("z"));
    QVERIFY(!f.grid->IsEditing());
    QCOMPARE(f.dialog.Count(MYCUG_EDITSTART), size_t(1));
  }

  // The parent is asked about a typed character and refuses it with 1, while a full stop and
  // Backspace pass without a question. The list of what was asked proves both halves.
  void aFullStopIsAcceptedEvenWhenTheParentRejectsEveryOtherCharacter() {
    MyCugFixture f;
    std::vector<int32_t> asked;
    f.dialog.answers[MYCUG_EDITVERIFY] = [&asked](MyCugNotify& n) {
      asked.push_back(*n.CharCode());
      return 1;
    };
    f.grid->setFocus();
    f.grid->GotoCell(kText, 2);
    QTest::keyClicks(f.grid, QStringLiteral("a"));  // starts the edit; 'a' itself is rejected
    QVERIFY(f.grid->IsEditing());
    QLineEdit* edit = f.grid->EditCtrl();
    // The b and the 5 are refused and the two dots go in, which leaves "..".
    QTest::keyClicks(edit, QStringLiteral(".b5."));
    QCOMPARE(edit->text(), QStringLiteral(".."));
    QTest::keyClick(edit, Qt::Key_Backspace);  // never asked either
    QCOMPARE(edit->text(), QStringLiteral("."));
    // Three questions for the whole test: the 'a' that opened the editor, then 'b' and '5'.
    QCOMPARE(asked, (std::vector<int32_t>{'a', 'b', '5'}));
    const auto verifies = f.dialog.Codes(MYCUG_EDITVERIFY);
    QCOMPARE(verifies.size(), size_t(3));
    QCOMPARE(verifies[1].w1, intptr_t(kText));
    QCOMPARE(verifies[1].w2, intptr_t(2));
  }

  void escapeDuringAnEditSendsNoCode7AndKeepsTheDialogOpen() {
    MyCugFixture f;
    f.grid->setFocus();
    f.grid->GotoCell(kText, 3);
    QTest::keyClicks(f.grid, QStringLiteral("q"));
    QVERIFY(f.grid->IsEditing());
    // Sent to the editor, which must use up the key; a QDialog that received it would close.
    QTest::keyClick(f.grid->EditCtrl(), Qt::Key_Escape);
    QVERIFY(!f.grid->IsEditing());
    // Code 7 travels through the queue, so its absence means something only after the queue has
    // been emptied.
    QCoreApplication::processEvents();
    QCOMPARE(f.dialog.Count(MYCUG_EDITFINISH), size_t(0));
    // The cell keeps its old text and the typed q is dropped.
    QCOMPARE(f.grid->QuickGetText(kText, 3), QStringLiteral("row 3"));
    QVERIFY(f.dialog.isVisible());
  }

  void movingTheFocusAwayCommitsTheEditAndPostsCode7() {
    MyCugFixture f;
    f.grid->setFocus();
    // The grid must really hold the focus first, or moving it away would not be a loss to report.
    VK_TRY_VERIFY(f.grid->hasFocus());
    f.grid->GotoCell(kText, 4);
    QTest::keyClicks(f.grid, QStringLiteral("n"));
    QTest::keyClicks(f.grid->EditCtrl(), QStringLiteral("ew"));
    // Drops the notes of the start of the edit, leaving those caused by its end.
    f.dialog.notes.clear();
    f.other->setFocus();
    // Stored at once (code 8), reported later through the queue.
    QCOMPARE(f.grid->QuickGetText(kText, 4), QStringLiteral("new"));
    QCOMPARE(f.dialog.Count(MYCUG_SETCELL), size_t(1));
    // Still 0 here, because the event loop has not run since the focus moved; the wait that
    // follows lets it arrive.
    QCOMPARE(f.dialog.Count(MYCUG_EDITFINISH), size_t(0));
    VK_TRY_COMPARE(f.dialog.Count(MYCUG_EDITFINISH), size_t(1));
    const auto finish = f.dialog.Codes(MYCUG_EDITFINISH).front();
    QCOMPARE(finish.id, kGridId);
    QCOMPARE(finish.w1, intptr_t(kText));
    QCOMPARE(finish.w2, intptr_t(4));
    // A parent that handles the late code 7 still finds the editor at this address, with the
    // committed text in it.
    QCOMPARE(finish.w3, reinterpret_cast<intptr_t>(f.grid->EditCtrl()));
    QCOMPARE(f.grid->EditCtrl()->text(), QStringLiteral("new"));  // the editor outlives the edit
    QCOMPARE(f.dialog.Count(MYCUG_KILLFOCUS), size_t(1));
  }

  void anEditEndedByTabMovesOnWithoutANewEdit() {
    MyCugFixture f;
    f.grid->setFocus();
    f.grid->GotoCell(kText, 0);
    QTest::keyClicks(f.grid, QStringLiteral("7"));
    // Tab commits the text and moves one column on in the same row; the new cell is not opened for
    // editing.
    QTest::keyClick(f.grid->EditCtrl(), Qt::Key_Tab);
    QVERIFY(!f.grid->IsEditing());
    f.Current(kDrop, 0);
    QCOMPARE(f.grid->QuickGetText(kText, 0), QStringLiteral("7"));
    VK_TRY_COMPARE(f.dialog.Count(MYCUG_EDITFINISH), size_t(1));
  }

  void editingANumberCellKeepsItANumber() {
    MyCugFixture f;
    // Starting as the number 12, the cell has to end as the number 9: the typed digit replaces the
    // old value, and the edited text is stored as a number again.
    f.grid->QuickSetNumber(kText, 1, 12);
    f.grid->setFocus();
    f.grid->GotoCell(kText, 1);
    QTest::keyClicks(f.grid, QStringLiteral("9"));
    QTest::keyClick(f.grid->EditCtrl(), Qt::Key_Return);
    vkgrid::GridCell cell;
    f.grid->GetCell(kText, 1, &cell);
    QVERIFY(cell.IsNumber());
    QCOMPARE(f.grid->GetCellNumber(kText, 1), 9);
  }

  // Each case names a start cell, a key and the cell it must reach. Tab and Backtab wrap to the
  // next or previous row, but at the grid's first and last cell they stay in the same row. Home
  // and End go to the first and last row, and Control with an arrow goes to the grid's edge in
  // that direction.
  void tabAndTheMovementKeysFollowTheGridsRules() {
    MyCugFixture f;
    f.grid->setFocus();
    struct Case {
      int col;
      long row;
      int key;
      Qt::KeyboardModifiers mods;
      int toCol;
      long toRow;
    } cases[] = {
        {kRadio, 4, Qt::Key_Tab, Qt::NoModifier, 0, 4},  // last cell of the last row: column 0, same row
        {kRadio, 2, Qt::Key_Tab, Qt::NoModifier, 0, 3},
        {kCheck, 2, Qt::Key_Tab, Qt::NoModifier, kButton, 2},
        {0, 0, Qt::Key_Backtab, Qt::ShiftModifier, kRadio, 0},
        {0, 3, Qt::Key_Backtab, Qt::ShiftModifier, kRadio, 2},
        {kRadio, 1, Qt::Key_End, Qt::NoModifier, kRadio, 4},
        {0, 3, Qt::Key_Home, Qt::NoModifier, 0, 0},
        {kSpin, 3, Qt::Key_Left, Qt::ControlModifier, 0, 3},
        {kSpin, 3, Qt::Key_Up, Qt::ControlModifier, kSpin, 0},
        {kDrop, 1, Qt::Key_Right, Qt::ControlModifier, kRadio, 1},
        {kDrop, 1, Qt::Key_Down, Qt::ControlModifier, kDrop, 4},
        {kDrop, 1, Qt::Key_Down, Qt::NoModifier, kDrop, 2},
    };
    for (const Case& c : cases) {
      f.grid->GotoCell(c.col, c.row);
      // Cleared after the move to the start cell, so the one change counted below is the key's
      // own.
      f.dialog.notes.clear();
      f.Key(c.key, c.mods);
      f.Current(c.toCol, c.toRow);
      const auto changes = f.dialog.Codes(MYCUG_CELLCHANGE);
      QCOMPARE(changes.size(), size_t(1));
      // The change carries the cell left in w1 and w2 and the cell entered in w3 and w4.
      QCOMPARE(changes[0].w1, intptr_t(c.col));
      QCOMPARE(changes[0].w2, intptr_t(c.row));
      QCOMPARE(changes[0].w3, intptr_t(c.toCol));
      QCOMPARE(changes[0].w4, intptr_t(c.toRow));
      // With multiple selection a new block starts at the target.
      QCOMPARE(f.grid->SelectedBlockCount(), 1);
      QCOMPARE(f.grid->SelectedBlocks()[0].startCol, c.toCol);
    }
  }

  void clicksReportPressReleaseAndTheCellChange() {
    MyCugFixture f;
    // The click has to land on another cell, or there would be no cell change to report.
    f.grid->GotoCell(0, 0);
    f.dialog.notes.clear();
    f.Click(kText, 2);
    const auto change = f.dialog.Codes(MYCUG_CELLCHANGE);
    QCOMPARE(change.size(), size_t(1));
    QCOMPARE(change[0].w3, intptr_t(kText));
    QCOMPARE(change[0].w4, intptr_t(2));
    const auto left = f.dialog.Codes(MYCUG_LCLICK);
    // One note for the press, with w3 at 1, and one for the release, with w3 at 0.
    QCOMPARE(left.size(), size_t(2));
    QCOMPARE(left[0].w3, intptr_t(1));
    QCOMPARE(left[1].w3, intptr_t(0));
    QCOMPARE(left[1].w2, intptr_t(2));
    QVERIFY(left[1].w4 != 0 && left[1].w5 != 0);
    // The test never sets the focus itself; the click on a cell brings it to the grid.
    QVERIFY(f.grid->hasFocus());
    QCOMPARE(f.dialog.Count(MYCUG_SETFOCUS), size_t(1));
  }

  void theDeleteKeySendsCode4() {
    MyCugFixture f;
    f.grid->setFocus();
    f.grid->GotoCell(kText, 1);
    f.Key(Qt::Key_Delete);
    QCOMPARE(f.dialog.Count(MYCUG_DELETEKEY), size_t(1));
    QVERIFY(!f.grid->IsEditing());
    // The grid only reports the key; the cell keeps its text, and clearing it is left to the
    // parent.
    QCOMPARE(f.grid->QuickGetText(kText, 1), QStringLiteral("row 1"));
  }

  void aDoubleClickSendsCode10ThenStartsEditing() {
    MyCugFixture f;
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, f.CellPoint(kText, 1));
    const auto dbl = f.dialog.Codes(MYCUG_DCLICK);
    QCOMPARE(dbl.size(), size_t(1));
    QCOMPARE(dbl[0].w1, intptr_t(kText));
    QCOMPARE(dbl[0].w2, intptr_t(1));
    QVERIFY(f.grid->IsEditing());
    QCOMPARE(f.dialog.Count(MYCUG_EDITSTART), size_t(1));
    // Closes the editor so that the second double click starts from a grid that is not editing.
    QTest::keyClick(f.grid->EditCtrl(), Qt::Key_Escape);
    f.dialog.notes.clear();
    // A slider cell reports the double click like any other, but no edit follows and the parent is
    // not asked for one.
    QTest::mouseDClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, f.CellPoint(kSlider, 1));
    QCOMPARE(f.dialog.Count(MYCUG_DCLICK), size_t(1));
    QCOMPARE(f.dialog.Count(MYCUG_EDITSTART), size_t(0));
  }

  void aDropListChoiceIsReportedAndStoresTheIndex() {
    MyCugFixture f;
    const QRect r = f.grid->CellRect(kDrop, 0);
    // Four pixels in from the right edge is on the drop button.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.right() - 4, r.center().y()));
    QListWidget* list = f.grid->DropList();
    QVERIFY(list && list->isVisible());
    // The line feed after "Gamma" ends that entry and does not start an empty fourth one.
    QCOMPARE(list->count(), 3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(1)).center());
    const auto types = f.dialog.Codes(MYCUG_CELLTYPE);
    // One choice sends four notes in a fixed order: the list opens, an entry is selected, its text
    // is about to be stored, and the list is done.
    QCOMPARE(types.size(), size_t(4));
    const intptr_t expected[] = {vkgrid::kDropListStart, vkgrid::kDropListSelect, vkgrid::kDropListFinal,
                                 vkgrid::kDropListDone};
    for (size_t i = 0; i < 4; ++i) {
      QCOMPARE(types[i].w1, intptr_t(vkgrid::kCellTypeDropList));
      QCOMPARE(types[i].w2, intptr_t(kDrop));
      QCOMPARE(types[i].w3, intptr_t(0));
      QCOMPARE(types[i].w4, expected[i]);
    }
    // The selection note carries the entry's index, 1 for "Beta". The text goes into the cell and
    // the same index into its parameter.
    QCOMPARE(types[1].w5, intptr_t(1));
    QCOMPARE(f.grid->QuickGetText(kDrop, 0), QStringLiteral("Beta"));
    QCOMPARE(f.grid->GetCellParam(kDrop, 0), 1L);

    // Refusing the text keeps the old one; the index is already stored.
    f.dialog.answers[MYCUG_CELLTYPE] = [](MyCugNotify& n) { return n.word4 == vkgrid::kDropListFinal ? 1 : 0; };
    // The parent now refuses the final step only. End and Return choose "Gamma", so the parameter
    // becomes 2 while the text stays "Beta".
    f.grid->OpenDropList(kDrop, 0);
    list = f.grid->DropList();
    QTest::keyClick(list, Qt::Key_End);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(f.grid->QuickGetText(kDrop, 0), QStringLiteral("Beta"));
    QCOMPARE(f.grid->GetCellParam(kDrop, 0), 2L);
  }

  // The list is as wide as its longest entry, beside its scroll bar when
  // the entries do not all fit; a narrow list keeps the cell's width.
  void aDropListShowsEveryEntryWhole() {
    MyCugFixture f;
    QString many;
    // Makes 64 entries, from "0.017 Frames" to "1.088 Frames"; with "None" in front there are too
    // many to show at once.
    for (int k = 1; k <= 64; ++k) many += QStringLiteral("%1 Frames\n").arg(k * 0.017, 0, 'f', 3);
    const struct {
      QString options;
      bool scrolls;
    } cases[] = {{QStringLiteral("None\n") + many, true},
                 {QStringLiteral("A much longer entry than the cell\nB\n"), false},
                 {QStringLiteral("A\nB\n"), false}};
    for (const auto& c : cases) {
      f.grid->QuickSetLabelText(kDrop, 0, c.options);
      f.grid->OpenDropList(kDrop, 0);
      QListWidget* list = f.grid->DropList();
      QVERIFY(list && list->isVisible());
      // A list of short entries is not made narrower than its cell.
      QVERIFY(list->width() >= f.grid->CellRect(kDrop, 0).width());
      // When the scroll bar shows it takes width from the viewport, so the entries are measured
      // against what is left beside it.
      QCOMPARE(list->verticalScrollBar()->isVisible(), c.scrolls);
      QVERIFY(!list->horizontalScrollBar()->isVisible());
      // The item's text keeps the style's margin on either side.
      const QFontMetrics metrics(list->font());
      // The style's focus margin plus one pixel is what Qt's item views leave on each side of a
      // text; the item must be wide enough for the text and both margins.
      const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
      for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        const QRect item = list->visualItemRect(list->item(i));
        QVERIFY2(item.left() >= 0 && item.right() < list->viewport()->width(), qPrintable(text));
        QVERIFY2(item.width() >= metrics.horizontalAdvance(text) + 2 * margin, qPrintable(text));
      }
      QTest::keyClick(list, Qt::Key_Escape);
      // DropList() is null once the list has closed, so the next case cannot measure the list of
      // the one before.
      QVERIFY(!f.grid->DropList());
    }
  }

  // A drop list with its button hidden draws the button on the current cell,
  // where a click on it opens the list; other cells show no button.
  void aHiddenDropButtonShowsOnTheCurrentCellOnly() {
    MyCugFixture f;
    // The flag belongs to a cell and not to the column, so each row gets it.
    for (long r = 0; r < 5; ++r) f.grid->QuickSetCellTypeEx(kDrop, r, vkgrid::kDropListHideButton);
    // Draws the viewport afresh and looks at one pixel, the centre of the place where the button
    // belongs. It has the palette's button text colour only when the arrow is drawn there.
    const auto arrowShown = [&f](long row) {
      const QRect r = f.grid->CellRect(kDrop, row);
      const QPoint arrow = vkgrid::DropListType::ButtonRect(r).center();
      const QImage shot = f.grid->viewport()->grab().toImage();
      return shot.pixelColor(arrow) == f.grid->palette().color(QPalette::ButtonText);
    };
    f.grid->GotoCell(kText, 1);
    QVERIFY(!arrowShown(1));
    QVERIFY(!arrowShown(2));
    f.grid->GotoCell(kDrop, 1);
    QVERIFY(arrowShown(1));
    QVERIFY(!arrowShown(2));
    const QRect r = f.grid->CellRect(kDrop, 2);
    // Row 2 is not current yet and shows no button, but the click lands where it would be: the
    // same click makes the cell current and opens its list.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.right() - 4, r.center().y()));
    f.Current(kDrop, 2);
    QVERIFY(arrowShown(2));
    QVERIFY(!arrowShown(1));
    QVERIFY(f.grid->DropList() && f.grid->DropList()->isVisible());
  }

  void checkBoxesToggleByClickAndSpaceAndARefusalPutsTheValueBack() {
    MyCugFixture f;
    // A click in the middle of the cell is enough to toggle it.
    f.Click(kCheck, 1);
    auto types = f.dialog.Codes(MYCUG_CELLTYPE);
    QCOMPARE(types.size(), size_t(1));
    QCOMPARE(types[0].w1, intptr_t(vkgrid::kCellTypeCheckBox));
    QCOMPARE(types[0].w2, intptr_t(kCheck));
    QCOMPARE(types[0].w3, intptr_t(1));
    QCOMPARE(types[0].w4, intptr_t(vkgrid::kCheckBoxSet));
    // The last word is the new value, 1 for checked. The Space key toggles the same way and
    // reports 0.
    QCOMPARE(types[0].w5, intptr_t(1));
    QCOMPARE(f.grid->GetCellNumber(kCheck, 1), 1);
    f.Key(Qt::Key_Space);
    QCOMPARE(f.grid->GetCellNumber(kCheck, 1), 0);
    QCOMPARE(f.dialog.Codes(MYCUG_CELLTYPE).back().w5, intptr_t(0));
    // Any answer but 0 is a refusal. The box holds 0, so Space would turn it to 1, and the refusal
    // brings the 0 back.
    f.dialog.answers[MYCUG_CELLTYPE] = [](MyCugNotify&) { return 1; };
    f.Key(Qt::Key_Space);
    QCOMPARE(f.grid->GetCellNumber(kCheck, 1), 0);
    QVERIFY(!f.grid->IsEditing());
  }

  void aButtonClickPostsTheRegisteredMessageAndNoCode9() {
    MyCugFixture f;
    f.Click(kButton, 2);
    // Buttons do not use the cell type notification; their press arrives as a window message with
    // the column in wParam and the row in lParam.
    QCOMPARE(f.dialog.Count(MYCUG_CELLTYPE), size_t(0));
    QVERIFY(f.dialog.messages.empty());  // posted, not sent
    VK_TRY_COMPARE(f.dialog.messages.size(), size_t(1));
    QCOMPARE(f.dialog.messages[0].msg, UWM_KOVA_CELLTYPE_BUTTON_PRESSED);
    QCOMPARE(f.dialog.messages[0].wParam, platform::WPARAM(kButton));
    QCOMPARE(f.dialog.messages[0].lParam, platform::LPARAM(2));
  }

  void sliderSpinAndRadioCellsReportTheirChanges() {
    MyCugFixture f;
    const QRect slider = f.grid->CellRect(kSlider, 0);
    // Three quarters along the track, which is taken to begin and end 4 pixels inside the cell: in
    // a cell 80 wide this is 4 + 72 * 3 / 4 = 58 pixels from its left edge.
    const QPoint at(slider.left() + 4 + (slider.width() - 8) * 3 / 4, slider.center().y());
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    auto last = f.dialog.Codes(MYCUG_CELLTYPE).back();
    QCOMPARE(last.w1, intptr_t(f.grid->m_nSliderIndex));
    QCOMPARE(last.w2, intptr_t(kSlider));
    QCOMPARE(last.w4, intptr_t(vkgrid::kSliderMoved));
    // The cell type itself works out the expected position, so the test does not repeat its scale;
    // the bounds below keep a constant or zero result from passing.
    const int position = vkgrid::SliderType::PositionAt(slider, at);
    QVERIFY(position > 80 && position < 100);
    QCOMPARE(last.w5, intptr_t(position));
    QCOMPARE(f.grid->GetCellNumber(kSlider, 0), position);

    const QRect spin = f.grid->CellRect(kSpin, 3);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      vkgrid::SpinButtonType::UpRect(spin).center());
    last = f.dialog.Codes(MYCUG_CELLTYPE).back();
    QCOMPARE(last.w1, intptr_t(f.grid->m_nSpinButtonIndex));
    QCOMPARE(last.w3, intptr_t(3));
    QCOMPARE(last.w4, intptr_t(vkgrid::kSpinUp));
    // The fixture's 5 goes up by one to 6, and the click on the lower button brings it back to 5.
    QCOMPARE(f.grid->GetCellNumber(kSpin, 3), 6);
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      vkgrid::SpinButtonType::DownRect(spin).center());
    QCOMPARE(f.dialog.Codes(MYCUG_CELLTYPE).back().w4, intptr_t(vkgrid::kSpinDown));
    QCOMPARE(f.grid->GetCellNumber(kSpin, 3), 5);

    const QRect radio = f.grid->CellRect(kRadio, 2);
    // Near the right edge is the last of the three options, whose index is 2.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(radio.right() - 5, radio.center().y()));
    last = f.dialog.Codes(MYCUG_CELLTYPE).back();
    QCOMPARE(last.w1, intptr_t(f.grid->m_nRadioIndex));
    QCOMPARE(last.w4, intptr_t(vkgrid::kRadioClicked));
    QCOMPARE(last.w5, intptr_t(2));
    QCOMPARE(f.grid->GetCellNumber(kRadio, 2), 2);
    f.dialog.answers[MYCUG_CELLTYPE] = [](MyCugNotify&) { return 1; };
    // Near the left edge is option 0; the parent refuses it, so the cell keeps 2.
    QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(radio.left() + 5, radio.center().y()));
    QCOMPARE(f.grid->GetCellNumber(kRadio, 2), 2);
    vktest::SaveShot(&f.dialog, QStringLiteral("mycug_after_clicks"));
  }

  void theContextMenuIsFilledByTheParentAndItsCommandReported() {
    // Takes the place of the real menu and answers with command 2011, so nothing is shown and the
    // click does not block.
    vkui::ModalRecorder recorder;
    recorder.AnswerMenus({2011});
    MyCugFixture f;
    f.grid->EnableMenu(true);
    // The grid asks for the menu's contents on each right click. The parent empties the menu
    // first, since items added to the old ones would pile up.
    f.dialog.answers[MYCUG_MENUSTART] = [&f](MyCugNotify&) {
      f.grid->EmptyMenu();
      f.grid->AddMenuItem(2007, QStringLiteral("Copy"));
      // The id -1 makes a separator, which counts as one of the three items recorded.
      f.grid->AddMenuItem(-1, QString());
      f.grid->AddMenuItem(2011, QStringLiteral("Select All"));
      return 0;
    };
    f.Click(kText, 2, Qt::RightButton);
    // Press and release are reported separately, as for the left button.
    QCOMPARE(f.dialog.Count(MYCUG_RCLICK), size_t(2));
    const auto start = f.dialog.Codes(MYCUG_MENUSTART);
    QCOMPARE(start.size(), size_t(1));
    QCOMPARE(start[0].w1, intptr_t(kText));
    QCOMPARE(start[0].w2, intptr_t(2));
    QCOMPARE(start[0].w3, intptr_t(vkgrid::kSectionGrid));
    const auto command = f.dialog.Codes(MYCUG_MENUCOMMAND);
    QCOMPARE(command.size(), size_t(1));
    // The chosen command's id comes in the fourth word.
    QCOMPARE(command[0].w4, intptr_t(2011));
    QCOMPARE(recorder.Menus().size(), size_t(1));
    QCOMPARE(recorder.Menus()[0].items.size(), size_t(3));
    QVERIFY(recorder.Menus()[0].items[1].IsSeparator());
  }

  void headingsSelectWholeColumnsAndRowsAndReportDoubleClicks() {
    MyCugFixture f;
    QHeaderView* top = f.grid->horizontalHeader();
    // The point is taken from the heading's own layout, 10 pixels inside the section and at half
    // height.
    const QPoint onCol2(top->sectionViewportPosition(kCheck) + 10, top->height() / 2);
    QTest::mouseClick(top->viewport(), Qt::LeftButton, Qt::NoModifier, onCol2);
    // Selecting a column makes its first row the current one; the block runs from there to row 4,
    // the last.
    f.Current(kCheck, 0);
    auto blocks = f.grid->SelectedBlocks();
    QCOMPARE(blocks.size(), size_t(1));
    QCOMPARE(blocks[0].startCol, int(kCheck));
    QCOMPARE(blocks[0].endCol, int(kCheck));
    QCOMPARE(blocks[0].endRow, 4L);
    QTest::mouseDClick(top->viewport(), Qt::LeftButton, Qt::NoModifier, onCol2);
    const auto dbl = f.dialog.Codes(MYCUG_THDCLICK);
    QCOMPARE(dbl.size(), size_t(1));
    QCOMPARE(dbl[0].w1, intptr_t(kCheck));
    // Row -1 says that the double click was on the top heading.
    QCOMPARE(dbl[0].w2, intptr_t(-1));

    QHeaderView* side = f.grid->verticalHeader();
    // A click on a side heading makes column 0 of that row current and selects the row up to the
    // last column.
    QTest::mouseClick(side->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(side->width() / 2, side->sectionViewportPosition(3) + 5));
    f.Current(0, 3);
    blocks = f.grid->SelectedBlocks();
    QCOMPARE(blocks.size(), size_t(1));
    QCOMPARE(blocks[0].startRow, 3L);
    QCOMPARE(blocks[0].endCol, int(kRadio));
  }

  // Every helper that changes cells does so through code 8, once per cell. `stores` is that
  // number: 2 by 2 cells for the range, 5 for a column, 7 * 5 = 35 for the whole grid. The checks
  // after the loop depend on ClearAllCells being the last step.
  void helpersStoreThroughCode8AndClearAsTheDialogsExpect() {
    MyCugFixture f;
    struct Step {
      const char* name;
      std::function<void()> run;
      size_t stores;
    } steps[] = {
        {"SetCellParam", [&] { QCOMPARE(f.grid->SetCellParam(0, 0, 77), 0); }, 1},
        {"SetCellReadOnly", [&] { QCOMPARE(f.grid->SetCellReadOnly(0, 1, true), 0); }, 1},
        {"ClearCell", [&] { f.grid->ClearCell(0, 2); }, 1},
        {"ClearCellRange", [&] { f.grid->ClearCellRange(0, 0, 1, 1); }, 4},
        {"SetColumnBackColor", [&] { QCOMPARE(f.grid->SetColumnBackColor(1, 0xFF), 0); }, 5},
        {"ClearCellBackColors", [&] { f.grid->ClearCellBackColors(); }, 35},
        {"ClearAllCells", [&] { f.grid->ClearAllCells(); }, 35},
    };
    for (const Step& s : steps) {
      // Each step is counted on its own.
      f.dialog.notes.clear();
      s.run();
      QVERIFY2(f.dialog.Count(MYCUG_SETCELL) == s.stores, s.name);
    }
    QCOMPARE(f.grid->GetLastUsedRow(), -1L);  // empty texts do not count
    // A cleared cell has the parameter -1, while a row outside the grid reads as 0. Writing
    // outside the grid, by row or by column, gives kError.
    QCOMPARE(f.grid->GetCellParam(0, 3), -1L);
    QCOMPARE(f.grid->GetCellParam(0, 10), 0L);
    QCOMPARE(f.grid->SetCellParam(0, 10, 1), vkgrid::kError);
    QCOMPARE(f.grid->SetCellReadOnly(9, 0, true), vkgrid::kError);
    f.grid->QuickSetText(3, 2, QStringLiteral("x"));
    QCOMPARE(f.grid->GetLastUsedRow(), 2L);
    f.grid->QuickSetText(0, 0, QStringLiteral("1,024 On L1"));
    // The comma is skipped and the number ends at the first other text, so the 1 of "L1" is not
    // added to 1024.
    QCOMPARE(f.grid->GetCellNumber(0, 0), 1024);
  }

  void selectDropListItemCountsOnlyLinesEndedByALineFeed() {
    MyCugFixture f;
    f.grid->QuickSetLabelText(kDrop, 3, QStringLiteral("One\nTwo\nThree"));
    // "Three" has no line feed after it and is not counted, so index 2 is refused with 1 and the
    // cell stays empty.
    QCOMPARE(f.grid->SelectDropListItem(kDrop, 3, 2), 1);
    QCOMPARE(f.grid->QuickGetText(kDrop, 3), QString());
    QCOMPARE(f.grid->SelectDropListItem(kDrop, 3, 1), 0);
    QCOMPARE(f.grid->QuickGetText(kDrop, 3), QStringLiteral("Two"));
    QCOMPARE(f.grid->GetCellParam(kDrop, 3), 1L);
    QCOMPARE(f.grid->SelectDropListItem(kText, 3, 0), 0);  // not a drop list: left alone
    QCOMPARE(f.grid->QuickGetText(kText, 3), QStringLiteral("row 3"));
    // A row that does not exist gives kError, which is kept apart from the 1 for a missing entry.
    QCOMPARE(f.grid->SelectDropListItem(kDrop, 9, 0), vkgrid::kError);
    // An existing but empty line is a line: taken, not refused.
    f.grid->QuickSetLabelText(kDrop, 3, QStringLiteral("One\n\nThree\n"));
    QCOMPARE(f.grid->SelectDropListItem(kDrop, 3, 1), 0);
    QCOMPARE(f.grid->QuickGetText(kDrop, 3), QString());
    QCOMPARE(f.grid->GetCellParam(kDrop, 3), 1L);
    // Three ended lines have the indexes 0 to 2, so 3 is the first one refused.
    QCOMPARE(f.grid->SelectDropListItem(kDrop, 3, 3), 1);
  }

  void sizesAddTheHeadingsAndFourPixels() {
    MyCugFixture f;
    f.dialog.hide();
    f.grid->SetTopHeadingHeight(22);
    f.grid->SetSideHeadingWidth(20);
    // Heading, rows of 20 and 4 pixels more: 22 + 100 + 4 = 126. The width is 20 + 560 + 4 = 584
    // in the same way.
    QCOMPARE(f.grid->GetTotalRowsHeight(), 22 + 5 * 20 + 4);
    QCOMPARE(f.grid->GetTotalColsWidth(), 20 + 7 * 80 + 4);
    QCOMPARE(f.grid->GetFullHeight(), f.grid->GetTotalRowsHeight());
    QCOMPARE(f.grid->FitHeightToRows(10), 22 + 4);  // below the heading's height
    // Three rows reach 22 + 60 = 82, just below the limit of 83; the extra 4 pixels are added
    // afterwards and do not count against it.
    QCOMPARE(f.grid->FitHeightToRows(83), 22 + 60 + 4);
    QCOMPARE(f.grid->FitHeightToRows(82), 22 + 40 + 4);  // a row must stay below the limit
    // Two columns reach 20 + 160 = 180; a third would make 260 and pass the limit of 200.
    QCOMPARE(f.grid->FitWidthToCols(200), 20 + 160 + 4);
    f.grid->SetTopHeadingRows(0);
    // Without heading rows the heading's height drops out, and as a row of 20 does not fit below
    // 10 only the 4 pixels remain.
    QCOMPARE(f.grid->FitHeightToRows(10), 4);
  }

  void sortingOrdersNumbersTextsAndEmptyCellsAndReportsTheCell() {
    MyCugFixture f;
    f.grid->QuickSetNumber(0, 0, 10);
    f.grid->QuickSetNumber(0, 1, 9);
    f.grid->QuickSetText(0, 2, QStringLiteral("b"));
    f.grid->QuickSetText(0, 3, QString());
    f.grid->QuickSetNumber(0, 4, 100);
    f.grid->QuickSetText(kButton, 1, QStringLiteral("nine"));
    // The cursor is placed before the notes are cleared, so the one cell change counted below
    // comes from the sort.
    f.grid->GotoCell(1, 1);
    f.dialog.notes.clear();
    QCOMPARE(f.grid->SortByColumn(0, 5, vkgrid::kSortAscending), 0);
    // Numbers are ordered by value, so 9 comes before 10 and 100, then come texts, and empty cells
    // are last. Descending is the exact reverse, with the empty cell first.
    const QStringList ascending = {"9", "10", "100", "b", ""};
    for (int r = 0; r < 5; ++r) QCOMPARE(f.grid->QuickGetText(0, r), ascending[r]);
    QCOMPARE(f.grid->QuickGetText(kButton, 0), QStringLiteral("nine"));  // rows move whole
    QCOMPARE(f.dialog.Count(MYCUG_CELLCHANGE), size_t(1));
    f.grid->SortByColumn(0, 5, vkgrid::kSortDescending);
    const QStringList descending = {"", "b", "100", "10", "9"};
    for (int r = 0; r < 5; ++r) QCOMPARE(f.grid->QuickGetText(0, r), descending[r]);
    // The second argument is the number of rows to sort and to keep: with 3, the last two rows are
    // removed.
    f.grid->SortByColumn(0, 3, vkgrid::kSortAscending);
    QCOMPARE(f.grid->RowCount(), 3L);  // the spare rows are gone
  }

  void typeAheadInAReadOnlyColumnFindsTheNextRowStartingWithTheKey() {
    MyCugFixture f;
    vkgrid::GridCell def;
    // In a read-only column a letter cannot start an edit, which leaves it free for the search.
    def.SetReadOnly(true);
    f.grid->SetColDefault(kText, def);
    const QStringList names = {"Bravo", "Alpha", "Baker", "Charlie", "Bingo"};
    for (int r = 0; r < 5; ++r) f.grid->QuickSetText(kText, r, names[r]);
    f.grid->setFocus();
    f.grid->GotoCell(kText, 0);
    f.Key(Qt::Key_B);
    // The search begins below the current row, so "Bravo" in row 0 is passed over and "Baker" is
    // found. Repeating the key reaches "Bingo" and then wraps to the top.
    f.Current(kText, 2);
    QVERIFY(!f.grid->IsEditing());  // read-only: typing does not edit
    f.Key(Qt::Key_B);
    f.Current(kText, 4);
    f.Key(Qt::Key_B);
    f.Current(kText, 0);  // wrapped
    f.Key(Qt::Key_C);
    f.Current(kText, 3);
    f.Key(Qt::Key_Z);
    // No name starts with Z, so the cursor stays where it is.
    f.Current(kText, 3);
  }

  void theCursorPastTheLastRowGrowsTheGridWithinItsMaximum() {
    MyCugFixture f;
    // The grid starts with 5 rows. The first step past the end adds 5 and gives 10; the next would
    // give 15 and is cut to 12, after which the cursor stays on the last row.
    f.grid->SetMaxRows(12);
    f.grid->SetRowGrowStep(5);
    f.grid->setFocus();
    f.grid->GotoCell(kText, 4);
    f.Key(Qt::Key_Down);
    QCOMPARE(f.grid->RowCount(), 10L);
    f.Current(kText, 5);
    f.grid->GotoCell(kText, 9);
    f.Key(Qt::Key_Down);
    QCOMPARE(f.grid->RowCount(), 12L);
    f.grid->GotoCell(kText, 11);
    f.Key(Qt::Key_Down);
    QCOMPARE(f.grid->RowCount(), 12L);
    f.Current(kText, 11);
  }

  void theEnableMessageColoursEveryCell() {
    MyCugFixture f;
    // The message is sent straight to the grid's handle. It changes only the cells' colours: the
    // widget itself stays enabled, as checked below.
    QCOMPARE(platform::SendMessage(f.grid->GetSafeHwnd(), vkmsg::WM_MYCUG_ENABLE, 0, 0), platform::LRESULT(0));
    vkgrid::GridCell cell;
    // The last cell of the last row stands for the whole grid.
    f.grid->GetCell(kRadio, 4, &cell);
    QCOMPARE(cell.GetBackColor(), kGridDisabledGrey);
    QVERIFY(f.grid->isEnabled());
    platform::SendMessage(f.grid->GetSafeHwnd(), vkmsg::WM_MYCUG_ENABLE, 1, 0);
    f.grid->GetCell(kRadio, 4, &cell);
    QCOMPARE(cell.GetBackColor(), kGridWhite);
  }

  void lockedColumnsStayInPlaceWhileTheGridScrollsSideways() {
    MyCugFixture f;
    // At 300 pixels the seven columns of 80 do not fit, which gives the grid something to scroll.
    f.grid->resize(300, 160);
    f.grid->SetLockColumns(1);  // the dialogs' own flag; the grid does not act on it
    QCOMPARE(f.grid->IsLockColumns(), 1);
    QCOMPARE(f.grid->LockColumns(2), vkgrid::kSuccess);
    QCOMPARE(f.grid->LockedColumns(), 2);
    QCoreApplication::processEvents();
    f.grid->horizontalScrollBar()->setValue(f.grid->horizontalScrollBar()->maximum());
    // Without a scroll range the checks below would pass without proving anything.
    QVERIFY(f.grid->horizontalScrollBar()->value() > 0);
    // Column 1 is still where it was before the scroll, on the locked view.
    auto* locked = f.grid->findChild<QTableView*>();
    QVERIFY(locked && locked->isVisible());
    QCOMPARE(locked->geometry().left(), f.grid->viewport()->geometry().left());
    const int y = f.grid->rowViewportPosition(2) + 10;
    // The x of 120 lies in the second locked column, from 80 to 159. Rows of the locked view line
    // up with the grid's, so the y comes from the grid.
    QTest::mouseClick(locked->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, y));
    f.Current(kDrop, 2);
    // Making a locked cell current must not scroll the rest of the grid back to it.
    QCOMPARE(f.grid->horizontalScrollBar()->value(), f.grid->horizontalScrollBar()->maximum());
    const auto left = f.dialog.Codes(MYCUG_LCLICK);
    QVERIFY(!left.empty());
    QCOMPARE(left.front().w1, intptr_t(kDrop));
    // An edit in a locked column opens over the locked view.
    f.grid->GotoCell(kText, 1);
    QCOMPARE(f.grid->StartEdit(), vkgrid::kSuccess);
    QVERIFY(locked->geometry().contains(f.grid->EditCtrl()->geometry()));
    QTest::keyClick(f.grid->EditCtrl(), Qt::Key_Escape);
    vktest::SaveShot(f.grid, QStringLiteral("mycug_locked_columns"));
    // Locking 0 columns unlocks them all; 8 is more than the grid's seven columns and is refused.
    QCOMPARE(f.grid->LockColumns(0), vkgrid::kSuccess);
    QCOMPARE(f.grid->LockColumns(8), vkgrid::kError);
  }

  void copyJoinsCellsWithTabsAndRowsWithLineFeeds() {
    MyCugFixture f;
    // Starts from no blocks, since each SelectRange adds one: the second range below makes two.
    f.grid->ClearSelections();
    f.grid->SelectRange(0, 1, 1, 2);
    f.grid->QuickSetText(kDrop, 1, QStringLiteral("Beta"));
    // The empty drop cell in row 2 still gets its tab, so the columns stay in line, and no line
    // feed follows the last row.
    QCOMPARE(f.grid->SelectionText(), QStringLiteral("row 1\tBeta\nrow 2\t"));
    f.grid->SelectRange(3, 3, 3, 3);
    QCOMPARE(f.grid->GetSelectedBlockCount(), 2);
  }
};

VK_QTEST_MAIN(TestMyCug)
#include "test_mycug.moc"
