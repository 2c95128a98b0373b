// The library dialog base: Escape and Enter never close it, read-only fields
// are light grey on a white dialog, EnableChildControl switches the controls,
// and modal runs and boxes go through the seam.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "VkDialogTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MySourceCug.h"
#include "QtTestMain.h"
#include "QtWait.h"

using vktest::RecordingDialog;

namespace {

// Counts the Escape presses that reach a control.
class KeySpy : public QObject {
 public:
  int escapes = 0;
  // Returning false lets the event go on to the control, so the spy counts without changing
  // behaviour. A count of zero means the key was taken before it was delivered to the watched
  // control.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) ++escapes;
    return false;
  }
};

// A plain dialog on the common base: the standard translation of Enter and Escape.
class PlainDialog : public vkui::DialogBase {
 public:
  PlainDialog() : vkui::DialogBase(200) {}
  ~PlainDialog() override { DetachHandle(); }
};

class TimerDialog : public VkControl::CDialogEx {
 public:
  TimerDialog() : VkControl::CDialogEx(300) {}
  ~TimerDialog() override { DetachHandle(); }
  std::vector<int> fired;

 protected:
  // Stopping the timer on its first shot keeps the list at one entry. A 1 ms timer left running
  // could add a second before the test looks, and the wait for a size of exactly 1 could then miss
  // it.
  void OnTimer(int id) override {
    fired.push_back(id);
    KillTimer(id);
  }
};

// A library dialog with one control of each kind the tests need. The controls created with the
// dialog as parent are deleted by it, so the pointers are valid only as long as the Form lives.
struct Form {
  RecordingDialog dialog;
  QLineEdit* edit;
  QLineEdit* readOnly;
  QLabel* label;
  QPushButton* ok;
  QPushButton* cancel;
  QCheckBox* check;
  MyCug* grid;
  MySourceCug* list;

  Form() {
    dialog.resize(420, 260);
    label = new QLabel(QStringLiteral("Name"), &dialog);
    label->setGeometry(10, 10, 60, 20);
    vkui::SetCtrlId(label, 1100);
    edit = new QLineEdit(QStringLiteral("editable"), &dialog);
    edit->setGeometry(80, 10, 120, 24);
    vkui::SetCtrlId(edit, 1101);
    readOnly = new QLineEdit(QStringLiteral("fixed"), &dialog);
    readOnly->setGeometry(80, 40, 120, 24);
    // Apart from its text, place and id, this flag is the only difference from the editable field,
    // so a difference in background comes from it.
    readOnly->setReadOnly(true);
    vkui::SetCtrlId(readOnly, 1102);
    check = new QCheckBox(QStringLiteral("Option"), &dialog);
    check->setGeometry(80, 70, 120, 20);
    vkui::SetCtrlId(check, 1103);
    ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setGeometry(220, 10, 80, 24);
    // The standard ids tie the two buttons to the dialog's OK and Cancel handling; with other ids
    // a click would not end a modal run with IDCANCEL.
    vkui::SetCtrlId(ok, IDOK);
    cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    cancel->setGeometry(220, 40, 80, 24);
    vkui::SetCtrlId(cancel, IDCANCEL);
    // The placeholders must exist before AttachGrid is called, because the grids are attached by
    // these ids. Afterwards a lookup of 1208 yields the grid itself.
    vktest::AddPlaceholder(&dialog, 1208, QRect(10, 100, 200, 130), QStringLiteral("Grid"));
    vktest::AddPlaceholder(&dialog, 1209, QRect(220, 100, 190, 130), QStringLiteral("List"));
    grid = new MyCug;
    grid->AttachGrid(&dialog, 1208);
    grid->SetColCount(2);
    grid->SetRowCount(3);
    // Grid coordinates are given as column first, then row.
    grid->QuickSetText(0, 0, QStringLiteral("A"));
    list = new MySourceCug;
    list->AttachGrid(&dialog, 1209);
    list->SetColCount(1);
    list->SetRowCount(3);
  }
};

}  // namespace

class TestDialogEx : public QObject {
  Q_OBJECT

 private slots:
  void escapeIsSwallowedBeforeAnyControl() {
    Form f;
    f.dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&f.dialog));
    KeySpy spy;
    f.edit->installEventFilter(&spy);
    f.edit->setFocus();
    // The key is sent once to a focused control and once to the dialog itself, since both routes
    // must end without a cancel and without the edit seeing it.
    QTest::keyClick(f.edit, Qt::Key_Escape);
    QTest::keyClick(&f.dialog, Qt::Key_Escape);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(spy.escapes, 0);
    QCOMPARE(f.dialog.cancels, 0);
  }

  // Three routes lead to OK: Return in an edit, Return on the OK button and the IDOK command. The
  // dialog must still be visible after each one, and the counter ends at 1 + 1 + 1 = 3.
  void enterNeverClosesALibraryDialog() {
    Form f;
    f.dialog.show();
    f.edit->setFocus();
    QTest::keyClick(f.edit, Qt::Key_Return);
    QVERIFY(f.dialog.isVisible());
    f.ok->setFocus();
    QTest::keyClick(f.ok, Qt::Key_Return);
    QVERIFY(f.dialog.isVisible());
    f.dialog.FireCommand(IDOK);
    QVERIFY(f.dialog.isVisible());
    QCOMPARE(f.dialog.oks, 3);  // each reached OnOK, which does nothing
  }

  void cancelButtonEndsAModalLibraryDialogWithIdCancel() {
    Form f;
    // DoModal blocks until the dialog ends, so the steps are queued beforehand and run inside its
    // event loop. Queued after the call, they would never get a chance to close it.
    QTimer::singleShot(0, &f.dialog, [&f] {
      // Escape during the modal run leaves it running; Cancel ends it.
      QTest::keyClick(f.edit, Qt::Key_Escape);
      QVERIFY(f.dialog.isVisible());
      f.cancel->click();
    });
    QCOMPARE(f.dialog.DoModal(), IDCANCEL);
    QVERIFY(!f.dialog.isVisible());
  }

  void theStandardTranslationClosesAPlainDialog() {
    PlainDialog d;
    QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Escape); });
    QCOMPARE(d.DoModal(), IDCANCEL);
    // Queued only after the first run has ended, otherwise that run would receive this key too.
    // The same dialog object is run twice, so a closed dialog must be able to start again.
    QTimer::singleShot(0, &d, [&d] { QTest::keyClick(&d, Qt::Key_Return); });
    QCOMPARE(d.DoModal(), IDOK);
  }

  void readOnlyFieldsAreLightGreyOnAWhiteDialog() {
    Form f;
    f.dialog.show();
    QVERIFY(vktest::WaitForWindowExposed(&f.dialog));
    const QImage shot = f.dialog.grab().toImage();
    // The point (5, 5) is bare dialog surface, as the nearest control starts at (10, 10).
    QCOMPARE(shot.pixelColor(5, 5), QColor(255, 255, 255));
    // The sample lies 8 pixels in from the right edge and 6 below the top, here (192, 46). That is
    // clear of the frame and of the short text, which starts at the left, so it shows pure
    // background.
    const QPoint inReadOnly = f.readOnly->geometry().topLeft() + QPoint(f.readOnly->width() - 8, 6);
    const QPoint inEditable = f.edit->geometry().topLeft() + QPoint(f.edit->width() - 8, 6);
    QCOMPARE(shot.pixelColor(inReadOnly), QColor(0xE6, 0xE6, 0xE6));
    // An editable field keeps the base colour of its palette, so the expected value is read from
    // there and not written as a constant.
    QCOMPARE(shot.pixelColor(inEditable), f.edit->palette().color(QPalette::Base));
    // The same field turns grey as soon as it becomes read-only.
    f.edit->setReadOnly(true);
    // A fresh grab is enough: the colour follows the read-only state at painting time, with no
    // further call to the dialog.
    QCOMPARE(f.dialog.grab().toImage().pixelColor(inEditable), QColor(0xE6, 0xE6, 0xE6));
    vktest::SaveShot(&f.dialog, QStringLiteral("dialog_ex"));
  }

  void enableChildControlSwitchesControlsAndGreysMyCugCells() {
    Form f;
    f.dialog.show();
    // Cell (1, 1) gets a colour of its own first, to show that switching off and on again does not
    // bring it back: it turns grey, then white.
    f.grid->QuickSetBackColor(1, 1, RGB(255, 0, 0));
    f.dialog.EnableChildControl(false);
    QVERIFY(!f.edit->isEnabled());
    QVERIFY(!f.readOnly->isEnabled());
    QVERIFY(!f.ok->isEnabled());
    QVERIFY(!f.check->isEnabled());
    QVERIFY(f.label->isEnabled());
    QVERIFY(f.grid->isEnabled());  // the grid stays usable as a window
    // All 2 by 3 cells are checked, including the coloured one and those that never had a text.
    for (long r = 0; r < f.grid->RowCount(); ++r) {
      for (int c = 0; c < f.grid->ColCount(); ++c) {
        vkgrid::GridCell cell;
        f.grid->GetCell(c, r, &cell);
        QCOMPARE(cell.GetBackColor(), kGridDisabledGrey);
      }
    }
    // Column 1, row 2 has no text, so its centre shows the background alone. CellRect counts from
    // the grid's viewport, which is why the point is mapped to the dialog before the pixel is
    // read.
    const QRect cell = f.grid->CellRect(1, 2);
    const QPoint inCell = f.grid->viewport()->mapTo(&f.dialog, cell.center() + QPoint(0, 0));
    QCOMPARE(vktest::PixelOf(&f.dialog, inCell), QColor(0xE6, 0xE6, 0xE6));
    // A MySourceCug is left alone.
    vkgrid::GridCell listCell;
    f.list->GetCell(0, 0, &listCell);
    QCOMPARE(listCell.GetBackColor(), kGridWhite);
    vktest::SaveShot(&f.dialog, QStringLiteral("dialog_ex_disabled"));

    f.dialog.EnableChildControl(true);
    QVERIFY(f.edit->isEnabled() && f.ok->isEnabled() && f.check->isEnabled());
    vkgrid::GridCell red;
    f.grid->GetCell(1, 1, &red);
    QCOMPARE(red.GetBackColor(), kGridWhite);  // also the cell that was red
  }

  void controlsAreFoundByIdAndSizesConvertFromDialogUnits() {
    Form f;
    // QCOMPARE needs both sides to have the same type, and the plain lookup returns a QWidget
    // pointer. The template form below returns the button type directly and needs no cast.
    QCOMPARE(f.dialog.findControl(1101), static_cast<QWidget*>(f.edit));
    QCOMPARE(f.dialog.findControl<QPushButton>(IDCANCEL), f.cancel);
    QCOMPARE(f.dialog.findControl(1208), static_cast<QWidget*>(f.grid));
    QVERIFY(f.dialog.findControl(4711) == nullptr);
    // A grid answers with the class name Static and not one of its own, which matters to code that
    // picks controls by class name.
    QCOMPARE(vkui::WindowClassName(f.grid), QStringLiteral("Static"));
    QCOMPARE(vkui::WindowClassName(f.readOnly), QStringLiteral("Edit"));
    const QSize size = f.dialog.MapDialogSize(QSize(343, 243));
    // The pixel size depends on the dialog font, so only growth is checked. The next line tests
    // proportion: four horizontal units are one average character width, so eight must give
    // exactly twice as many pixels.
    QVERIFY(size.width() > 343 && size.height() > 243);
    QCOMPARE(f.dialog.DluToPixelsX(8), 2 * f.dialog.DluToPixelsX(4));
  }

  void messageBoxesAndModalRunsGoThroughTheSeam() {
    vkui::ModalRecorder recorder;
    // One answer is prepared for two boxes. The first box takes IDNO; the second finds none left
    // and gets IDOK.
    recorder.AnswerBoxes({IDNO});
    Form f;
    QCOMPARE(f.dialog.MessageBox(QStringLiteral("Do you wish to continue?"), QStringLiteral("Q"), MB_YESNO), IDNO);
    QCOMPARE(f.dialog.MessageBox(QStringLiteral("Unable to add source data.")), IDOK);
    QCOMPARE(recorder.Boxes().size(), size_t(2));
    QCOMPARE(recorder.Boxes()[1].text, QStringLiteral("Unable to add source data."));
    QCOMPARE(recorder.Boxes()[0].type, static_cast<unsigned>(MB_YESNO));

    PlainDialog inner;
    // The script gets the dialog in place of a real modal run, and its return value becomes the
    // result of DoModal. It serves one run only. The title it sets appears in the record, so the
    // record must hold the title as it is after the script.
    recorder.AnswerModal([](QDialog& d) {
      d.setWindowTitle(QStringLiteral("answered"));
      return IDOK;
    });
    QCOMPARE(inner.DoModal(), IDOK);
    QCOMPARE(inner.DoModal(), IDCANCEL);  // no script: cancelled
    QCOMPARE(recorder.Modals().size(), size_t(2));
    QCOMPARE(recorder.Modals()[0].title, QStringLiteral("answered"));
  }

  void timersFireByTheirId() {
    TimerDialog d;
    d.SetTimer(7, 1);
    // The timer fires from the event loop, so the test has to wait for it here instead of
    // comparing at once.
    VK_TRY_COMPARE(d.fired.size(), size_t(1));
    QCOMPARE(d.fired.front(), 7);
  }
};

VK_QTEST_MAIN(TestDialogEx)
#include "test_dialog_ex.moc"
