// The source editor: its look, cell edits with their checks and hooks, new
// rows, tieline sources, sorting, the remembered cell, layout, and the mends
// (Escape never closes the page, é survives, level loops stay inside the
// record, a throwing model leaves the page usable).
#include <QTemporaryDir>
#include <QtTest>

#include "SourceEditorFixtures.h"
#include "corvane/editors/TielineSrcDlg.h"
#include "platform/Settings.h"
#include "QtTestMain.h"
#include "QtWait.h"

using srctest::FieldOf;
using srctest::kAud;
using srctest::kColAud;
using srctest::kColLong;
using srctest::kColName;
using srctest::kColNumber;
using srctest::kColPanel;
using srctest::kColTc;
using srctest::kColVid;
using srctest::kTc;
using srctest::kVid;
using srctest::MakeModel;
using srctest::Page;
using srctest::Put;
using srctest::RecordingSourceEditor;
using srctest::SaveShot;

namespace {

// Expected text whenever a name is refused. One message covers both reasons, so a test tells them
// apart by its input: nine letters for the length, another entry's name for the duplicate.
const QString kBadName = QStringLiteral("The name in this field is too long or is a duplicate.");
// Expected text when a level input is refused, in the V1 as well as the V2 rows of cellEdits.
const QString kBadValue = QStringLiteral("The value in this field is invalid as defined by the level definition.");

// The darkest pixel inside a cell: the colour of its text.
QColor DarkestPixel(MySourceCug* grid, int col, long row) {
  const QImage image = grid->viewport()->grab().toImage();
  // Two pixels are cut from each side so that lines at the cell's edge are not taken for text.
  const QRect r = grid->CellRect(col, row).adjusted(2, 2, -2, -2);
  // Starting from white means that a cell with nothing darker in it comes back as white, which
  // passes neither for grey nor for black text.
  QColor darkest(255, 255, 255);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.lightness() < darkest.lightness()) darkest = c;
    }
  return darkest;
}

// Text drawn in RGB(144, 144, 144), allowing for the font's smoothing.
bool IsGrey(const QColor& c) {
  // Each channel may lie between 132 and 156. Black text fails this, as its darkest pixel is far
  // below 132.
  return qAbs(c.red() - 144) <= 12 && qAbs(c.green() - 144) <= 12 && qAbs(c.blue() - 144) <= 12;
}

// Samples three pixels in from the cell's top left corner, where the background shows and text is
// not expected. The current cell is highlighted, so callers that have just edited a cell move away
// from it before sampling.
QColor BackPixel(MySourceCug* grid, int col, long row) {
  return grid->viewport()->grab().toImage().pixelColor(grid->CellRect(col, row).topLeft() + QPoint(3, 3));
}

// Counts the recorded calls of one hook. The comparison yields 0 or 1, which is added to the sum.
int Hooks(const Page& p, const QString& name) {
  int n = 0;
  for (const auto& c : p.editor->calls) n += c.hook == name;
  return n;
}

}  // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot it is named after. Nearly all tests build their own Page on a fresh model, so an edit in
// one cannot reach the next. In that model rows 0 to 2 hold the sources with ids 1 to 3, and
// source 3 takes its VID from a tieline. Level columns stand in the order AUD, VID, TC, while
// stored inputs are indexed by level id minus one.
class TestSourceEditor : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the other slots. The variable has to be set before a page reads
  // or writes settings, or the user's own settings file would be touched.
  void initTestCase() {
    // The remembered cell goes to a settings file of the test's own.
    QVERIFY(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
  }

  // --- look ------------------------------------------------------------------------------

  void theV2PageShowsHeadingsNumbersNamesAndInputs() {
    // Declared before the page, so it is destroyed after it and is still there while the page
    // closes. The check at the end shows that opening and painting the page raised no box.
    vkui::ModalRecorder recorder;
    Page p(SC_CONFIGURE_V2);
    QVERIFY(dynamic_cast<VkControl::CSCCfgDlg*>(p.editor.get()));
    // The grid must be found under its control id, as code that looks controls up by number would
    // do.
    QCOMPARE(p.editor->findControl(1208), static_cast<QWidget*>(p.grid));
    QCOMPARE(p.editor->GetTitle().text(), QStringLiteral("Source Configuration"));
    QVERIFY(p.editor->GetTitle().IsBold());
    const QStringList headings = {"Number", "Name", "Panel Name", "Long Name", "AUD", "VID", "TC"};
    QCOMPARE(p.grid->ColCount(), int(headings.size()));
    // Row -1 is the heading row, here and in the parameter checks below.
    for (int c = 0; c < headings.size(); ++c) QCOMPARE(p.Text(c, -1), headings[c]);
    // A level heading carries the level's id as its parameter, since the column position does not
    // give it: AUD comes first but its id is not the lowest.
    QCOMPARE(p.grid->GetCellParam(kColAud, -1), long(kAud));
    QCOMPARE(p.grid->GetCellParam(kColVid, -1), long(kVid));
    QCOMPARE(p.grid->GetCellParam(kColTc, -1), long(kTc));
    // Numbers differ from the ids; the parameter keeps the id.
    QCOMPARE(p.Text(kColNumber, 0), QStringLiteral("101"));
    QCOMPARE(p.grid->GetCellParam(kColNumber, 0), 1L);
    QCOMPARE(p.Text(kColName, 1), QStringLiteral("CAM2"));
    QCOMPARE(p.Text(kColLong, 2), QStringLiteral("VTR 1"));
    QCOMPARE(p.Text(kColVid, 0), QStringLiteral("1"));
    // Source 3 has no VID input of its own; the cell shows the tieline's input number and the
    // level it comes from.
    QCOMPARE(p.Text(kColVid, 2), QStringLiteral("5 On AUD"));
    QCOMPARE(p.Text(kColTc, 0), QStringLiteral("0"));  // grey 0 where there is no input
    // Three sources and 20 spare rows; the Number column is editable.
    QCOMPARE(p.grid->RowCount(), 23L);
    QCOMPARE(p.Text(kColName, 3), QString());
    QCOMPARE(p.Text(kColTc, 3), QString());
    // GetCellIndirect fills in a whole cell, which is how the read-only flag can be read.
    vkgrid::GridCell number;
    p.grid->GetCellIndirect(kColNumber, 0, &number);
    QVERIFY(!number.GetReadOnly());

    // Rose for an input above the level's count, the stripes elsewhere;
    // grey text for 0, black for an input.
    QCOMPARE(BackPixel(p.grid, kColVid, 1), QColor(255, 86, 136));
    // Row 1 has the green stripe and row 2 the white one. The rose cell checked above is also in
    // row 1, so the warning colour takes precedence over the stripe.
    QCOMPARE(BackPixel(p.grid, kColAud, 1), QColor(240, 255, 240));
    QCOMPARE(BackPixel(p.grid, kColAud, 2), QColor(255, 255, 255));
    QVERIFY(IsGrey(DarkestPixel(p.grid, kColTc, 1)));
    // Black text is smoothed too, so the check asks for a lightness under 60 and not for exactly
    // 0.
    QVERIFY(DarkestPixel(p.grid, kColAud, 1).lightness() < 60);
    SaveShot(p.editor.get(), QStringLiteral("source_editor_v2"));
    QVERIFY(recorder.Boxes().empty());
  }

  // In these two versions a source has no number apart from its id, so the column shows 1 to 3
  // where V2 shows numbers from 101 and must not be edited.
  void v1AndTarvoShowIdsInAReadOnlyNumberColumnAndTarvoNoTielines() {
    for (SC_CONFIGURE_VERSION v : {SC_CONFIGURE_V1, SC_CONFIGURE_TARVO}) {
      Page p(v);
      vkgrid::GridCell number;
      p.grid->GetCellIndirect(kColNumber, 0, &number);
      QVERIFY(number.GetReadOnly());
      QCOMPARE(p.Text(kColNumber, 2), QStringLiteral("3"));
      // A click and a key on the Number cell start no edit.
      p.Type(kColNumber, 0, QStringLiteral("9"));
      QVERIFY(!p.grid->IsEditing());
      QCOMPARE(p.Text(kColNumber, 0), QStringLiteral("1"));
      // The model holds the same tieline in both cases. V1 shows it, while Tarvo falls back to the
      // stored input, which is 0 for a cell fed by a tieline.
      QCOMPARE(p.Text(kColVid, 2), v == SC_CONFIGURE_V1 ? QStringLiteral("5 On AUD") : QStringLiteral("0"));
      if (v == SC_CONFIGURE_TARVO) SaveShot(p.editor.get(), QStringLiteral("source_editor_tarvo"));
    }
  }

  void aTielineFromALevelWithoutRecordNamesItsIdPlusOne() {
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    // Adds a tieline for source 2 on TC, taking input 2 of level 9. No level record has id 9, so
    // the name is made from the id: 9 + 1 gives L10.
    cfg->GetTielineSrcsInfo().push_back(
        std::make_unique<p2_tieline_source_data>(p2_tieline_source_data{5, 2, kTc, 9, 2}));
    Page p(std::move(cfg));
    QCOMPARE(p.Text(kColTc, 1), QStringLiteral("2 On L10"));
  }

  void theGridGrowsByTwentyRowsPastTheLastRow() {
    Page p(SC_CONFIGURE_V2);
    // The page opens with 23 rows, so this goes to row 22. The Down key then has no row to move to
    // until 20 more are added, giving 43 rows with the cursor on row 23.
    p.grid->GotoCell(kColName, p.grid->RowCount() - 1);
    p.grid->setFocus();
    QTest::keyClick(p.grid, Qt::Key_Down);
    QCOMPARE(p.grid->RowCount(), 43L);
    QCOMPARE(p.grid->CurrentRow(), 23L);
  }

  // --- edits -----------------------------------------------------------------------------

  void cellEdits_data() {
    // Each row describes one edit in grid row 0, that is source 1, and everything expected after
    // it: the stored field, the message box, the hook call and the cell's text. The version
    // travels as an int and is cast back in the test.
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");  // the stored field afterwards
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("hook");  // "" none
    QTest::addColumn<QString>("cell");  // the cell afterwards
    const int v2 = SC_CONFIGURE_V2, v1 = SC_CONFIGURE_V1;
    const QString none;
    // A change of case is stored and marks the model as modified, but the hook stays silent. It
    // also shows that a source's own name does not count as a duplicate of itself.
    QTest::newRow("case only") << v2 << kColName << "cam1"
                               << "cam1" << none << none << "cam1";
    QTest::newRow("new name") << v2 << kColName << "CAM9"
                              << "CAM9" << none << "EngName CAM1 CAM9"
                              << "CAM9";
    // Nine letters, one more than the eight the name field holds. The old name stays in the record
    // and comes back in the cell.
    QTest::newRow("9 letters") << v2 << kColName << "CAMERA123"
                               << "CAM1" << kBadName << none << "CAM1";
    QTest::newRow("other source's") << v2 << kColName << "CAM2"
                                    << "CAM1" << kBadName << none << "CAM1";
    // Reentries share the name space with sources, so a reentry's name is refused just like
    // another source's.
    QTest::newRow("reentry's") << v2 << kColName << "RENT1"
                               << "CAM1" << kBadName << none << "CAM1";
    // The panel name is reported through the NickName hook and the long name through the Name
    // hook; the column called Name uses EngName.
    QTest::newRow("panel name") << v2 << kColPanel << "PNL1"
                                << "PNL1" << none << "NickName CAM1 PNL1"
                                << "PNL1";
    QTest::newRow("9 panel") << v2 << kColPanel << "PANELNAME"
                             << "CAM1" << kBadName << none << "CAM1";
    QTest::newRow("long name") << v2 << kColLong << "CAMERA ONE"
                               << "CAMERA ONE" << none << "Name CAMERA 1 CAMERA ONE"
                               << "CAMERA ONE";
    // One letter more than the 32 the long name can hold.
    QTest::newRow("33 long") << v2 << kColLong << QString(33, QLatin1Char('L')) << "CAMERA 1" << kBadName << none
                             << "CAMERA 1";
    // Accepted values, several of them at the edge of a range: 16 is the last plain input here,
    // and 4097 and 4128 are the two ends of another range. The refused values below lie just
    // outside, at 17, 4096, 4129 and 10242. In the hook text AUD has level index 1, its id minus
    // one, not its column.
    for (int ok : {16, 4097, 4128, 8193, 10241, 16001, 16032})
      QTest::newRow(qPrintable(QStringLiteral("input %1").arg(ok)))
          << v2 << kColAud << QString::number(ok) << QString::number(ok) << none
          << QStringLiteral("LevInput 1 1 %1 AUD").arg(ok) << QString::number(ok);
    // A refused value leaves the stored input, and the cell shows it again.
    for (int bad : {17, 4096, 4129, 10242})
      QTest::newRow(qPrintable(QStringLiteral("input %1").arg(bad)))
          << v2 << kColAud << QString::number(bad) << "1" << kBadValue << none << "1";
    // The same value is accepted in V2 above, so the upper ranges depend on the version.
    QTest::newRow("16001 in V1") << v1 << kColAud << "16001"
                                 << "1" << kBadValue << none << "1";
    // Inputs are cut to 16 bits before they are checked: 65552 - 65536 = 16, which is valid and is
    // what gets stored and shown.
    QTest::newRow("65552 is 16") << v2 << kColAud << "65552"
                                 << "16" << none << "LevInput 1 1 16 AUD"
                                 << "16";
    // 70000 - 65536 = 4464, which lies outside the accepted ranges. The refusal therefore concerns
    // the reduced value.
    QTest::newRow("70000 is 4464") << v2 << kColAud << "70000"
                                   << "1" << kBadValue << none << "1";
    // 0 means no input and is always a valid entry for a level cell, with a hook call like any
    // other change.
    QTest::newRow("input 0") << v2 << kColAud << "0"
                             << "0" << none << "LevInput 1 1 0 AUD"
                             << "0";
    // The Order hook reports the old and new number, while the source itself is still identified
    // by its id, 1.
    QTest::newRow("number") << v2 << kColNumber << "200"
                            << "200" << none << "Order 101 200"
                            << "200";
    // The message names the holder of the number by its long name, CAMERA 2, not by its short one.
    QTest::newRow("source's number") << v2 << kColNumber << "102"
                                     << "101"
                                     << "This source number has already been assigned to source [CAMERA 2]" << none
                                     << "101";
    // Numbers are unique across sources and reentries together, and the message says which of the
    // two holds the number.
    QTest::newRow("reentry's number") << v2 << kColNumber << "150"
                                      << "101"
                                      << "This source number has already been assigned to reentry [REENTRY 1]" << none
                                      << "101";
    // The sign has to be seen before the value is narrowed: as an unsigned 16-bit number, -5 would
    // be 65531 and would pass as greater than 0.
    QTest::newRow("number below 1") << v2 << kColNumber << "-5"
                                    << "101"
                                    << "The number in this field must be greater than 0." << none << "101";
    // A number of 0 is completed to the lowest free one first.
    QTest::newRow("number 0") << v2 << kColNumber << "0"
                              << "1" << none << "Order 101 1"
                              << "1";
    // Typing the value already there must leave no trace: no hook, no box and no modified flag.
    QTest::newRow("unchanged") << v2 << kColName << "CAM1"
                               << "CAM1" << none << none << "CAM1";
  }

  // Runs once for each row of cellEdits_data, with a new page each time.
  void cellEdits() {
    QFETCH(int, version);
    QFETCH(int, col);
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    QFETCH(QString, hook);
    QFETCH(QString, cell);
    vkui::ModalRecorder recorder;
    Page p(static_cast<SC_CONFIGURE_VERSION>(version));
    p.Type(col, 0, text);
    // Looked up by id 1, which stays the same even when the edit changes the source's number.
    const p2_com_source_data s = p.Stored(1);
    QString field;
    switch (col) {
      case kColNumber:
        field = QString::number(s.number);
        break;
      case kColName:
        field = FieldOf(s.engName, 8);
        break;
      case kColPanel:
        field = FieldOf(s.nickName, 8);
        break;
      case kColLong:
        field = FieldOf(s.name, 32);
        break;
      // The level rows of the table all edit AUD, so the remaining case reads that level's slot.
      default:
        field = QString::number(s.input[kAud - 1]);
        break;
    }
    QCOMPARE(field, stored);
    // Checks the count before the first box is read, so a missing box fails here instead of
    // indexing an empty list. A second box would fail as well.
    QCOMPARE(recorder.Boxes().size(), size_t(message.isEmpty() ? 0 : 1));
    if (!message.isEmpty()) {
      QCOMPARE(recorder.Boxes()[0].text, message);
      QCOMPARE(recorder.Boxes()[0].type, unsigned(MB_OK));
      // After a refusal the cursor has to stay on the offending cell so that the user can correct
      // it.
      QCOMPARE(p.grid->CurrentCol(), col);
      QCOMPARE(p.grid->CurrentRow(), 0L);
    }
    // Turns the recorded calls into text that can be compared with the hook column of the table.
    QStringList calls;
    for (const auto& c : p.editor->calls) {
      // Hooks receive the source's id, not the number 101 shown in the grid.
      QCOMPARE(c.id, uint16_t(1));
      if (c.hook == QLatin1String("Order")) {
        calls << QStringLiteral("Order %1 %2").arg(c.oldValue).arg(c.newValue);
      } else if (c.hook == QLatin1String("LevInput")) {
        // One edited cell makes one level change, though the hook takes a list of them.
        QCOMPARE(c.changes.size(), size_t(1));
        const auto& ch = c.changes[0];
        calls << QStringLiteral("LevInput %1 %2 %3 %4")
                     .arg(ch.levelIndex)
                     .arg(ch.oldInput)
                     .arg(ch.newInput)
                     .arg(ch.levelName);
      } else {
        calls << QStringLiteral("%1 %2 %3").arg(c.hook, c.oldText, c.newText);
      }
    }
    // The separator makes surplus calls visible: two calls would read "a|b" and match no expected
    // text. With no calls the joined text is empty.
    QCOMPARE(calls.join(QLatin1Char('|')), hook);
    QCOMPARE(p.Text(col, 0), cell);
    // Nothing stored for an unchanged or refused value.
    const bool stores = message.isEmpty() && QTest::currentDataTag() != QLatin1String("unchanged");
    // The "case only" row counts as stored, although it calls no hook.
    QCOMPARE(p.cfg->IsModified(), stores ? 1 : 0);
  }

  // Letters and the minus sign are dropped as they are typed, before the value is checked, so they
  // raise no box.
  void aLevelCellTakesDigitsOnlyKeyByKey() {
    Page p(SC_CONFIGURE_V2);
    p.grid->GotoCell(kColAud, 0);
    p.grid->setFocus();
    // The first key goes to the grid and opens the edit field; the following keys must go to that
    // field, which exists from then on.
    QTest::keyClicks(p.grid, QStringLiteral("1"));
    QLineEdit* edit = p.grid->EditCtrl();
    QVERIFY(p.grid->IsEditing());
    QTest::keyClicks(edit, QStringLiteral("a2b-x3"));
    // Of "1" followed by "a2b-x3" the digits 1, 2 and 3 remain.
    QCOMPARE(edit->text(), QStringLiteral("123"));
    // Ends the edit without storing, so the name cell below starts from a grid that is not
    // editing.
    QTest::keyClick(edit, Qt::Key_Escape);
    // Names take any key.
    p.grid->GotoCell(kColName, 0);
    QTest::keyClicks(p.grid, QStringLiteral("a"));
    QTest::keyClicks(p.grid->EditCtrl(), QStringLiteral("b-1"));
    QCOMPARE(p.grid->EditCtrl()->text(), QStringLiteral("ab-1"));
    QTest::keyClick(p.grid->EditCtrl(), Qt::Key_Escape);
    QVERIFY(p.editor->isVisible());
  }

  // Text colour and background follow separate rules: the text depends on whether the input is 0,
  // the background on whether the input was valid for the level.
  void anInputOfZeroTurnsGreyAndAPositiveOneBlackOnTheRowColour() {
    Page p(SC_CONFIGURE_V2);
    p.Type(kColAud, 1, QStringLiteral("0"));
    QCOMPARE(p.Cell(kColAud, 1).GetTextColor(), COLORREF(RGB(144, 144, 144)));
    // Checked on the painted picture as well as on the cell, since a colour set on the cell proves
    // nothing about the drawing.
    QVERIFY(IsGrey(DarkestPixel(p.grid, kColAud, 1)));
    // A rose cell keeps its colour for 0 and gets the row colour back with a
    // valid input.
    p.Type(kColVid, 1, QStringLiteral("0"));
    QCOMPARE(p.Cell(kColVid, 1).GetTextColor(), COLORREF(RGB(144, 144, 144)));
    p.grid->GotoCell(kColName, 6);  // away from the highlighted current cell
    QCOMPARE(BackPixel(p.grid, kColVid, 1), QColor(255, 86, 136));
    // 7 is within the level's count, so the rose gives way to the green stripe of row 1 and the
    // text turns black.
    p.Type(kColVid, 1, QStringLiteral("7"));
    QCOMPARE(p.Stored(2).input[kVid - 1], uint16_t(7));
    p.grid->GotoCell(kColName, 6);
    QCOMPARE(BackPixel(p.grid, kColVid, 1), QColor(240, 255, 240));
    QVERIFY(DarkestPixel(p.grid, kColVid, 1).lightness() < 60);
  }

  // --- new rows --------------------------------------------------------------------------

  void aNameInAnEmptyRowCreatesASource() {
    // Both versions are run because they number a new source differently: V2 picks a free number,
    // V1 uses the id.
    for (SC_CONFIGURE_VERSION v : {SC_CONFIGURE_V1, SC_CONFIGURE_V2}) {
      vkui::ModalRecorder recorder;
      Page p(v);
      // One name is enough to create the source. It is typed as the panel name here and must also
      // fill the name and the long name.
      p.Type(kColPanel, 3, QStringLiteral("NEW1"));
      QVERIFY(recorder.Boxes().empty());
      QCOMPARE(p.cfg->GetSourcesInfo().size(), size_t(4));
      // The model's next id: one above the sources' and reentries' (50).
      const uint16_t id = static_cast<uint16_t>(p.grid->GetCellParam(kColNumber, 3));
      // The highest id in use is the reentry's 50, not the sources' 3. Taking the next id from the
      // sources alone would give 4 instead of 51.
      QCOMPARE(id, uint16_t(51));
      const p2_com_source_data s = p.Stored(id);
      QCOMPARE(s.id, id);
      QCOMPARE(FieldOf(s.engName, 8), QStringLiteral("NEW1"));
      QCOMPARE(FieldOf(s.nickName, 8), QStringLiteral("NEW1"));
      QCOMPARE(FieldOf(s.name, 32), QStringLiteral("NEW1"));
      // V2 gives the lowest free number; V1 numbers are ids.
      QCOMPARE(p.Text(kColNumber, 3), v == SC_CONFIGURE_V2 ? QStringLiteral("1") : QStringLiteral("51"));
      // The numbers in use start at 101, so the lowest free one is 1.
      if (v == SC_CONFIGURE_V2) QCOMPARE(s.number, uint16_t(1));
      QCOMPARE(p.Text(kColName, 3), QStringLiteral("NEW1"));
      QCOMPARE(p.Text(kColAud, 3), QStringLiteral("0"));
      // Creating a source is reported by a single AddSrc call; the three names it fills in cause
      // no name hooks of their own.
      QCOMPARE(p.editor->calls.size(), size_t(1));
      QCOMPARE(p.editor->calls[0].hook, QStringLiteral("AddSrc"));
      QCOMPARE(p.editor->calls[0].id, id);
    }
  }

  // The names a new row's one name fills in are stored with it: each is
  // checked as if typed in its own cell, and a refused row keeps no names.
  void eachNameANewRowStoresIsChecked_data() {
    // The typed name goes into one column, but the clash may come from a different one, as the row
    // titles say.
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name of source 1's panel name") << kColName << "CAMA" << false;
    QTest::newRow("long name of source 2's name") << kColLong << "CAM2" << false;
    QTest::newRow("panel name of source 3's name") << kColPanel << "VTR1" << false;
    // "CAMERA 1" has exactly eight letters and fits the short fields, so the refusal is due to the
    // duplicate and not to the length.
    QTest::newRow("name of source 1's long name") << kColName << "CAMERA 1" << false;
    QTest::newRow("a free name") << kColName << "CAMB" << true;
    QTest::newRow("a free long name") << kColLong << "CAMERA 9" << true;
  }
  void eachNameANewRowStoresIsChecked() {
    QFETCH(int, col);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    // Set before the page is built, so that the page loads it. It gives source 1 a panel name that
    // differs from its name, which lets a clash with the panel name be told from one with the
    // name.
    Put(cfg->Config_Get_Source(1)->nickName, "CAMA");
    // Outlives the first page, so that the model can be handed to a second one.
    std::unique_ptr<CSCCommonCfg> model;
    {
      vkui::ModalRecorder recorder;
      Page p(std::move(cfg));
      p.Type(col, 3, typed);
      QCOMPARE(p.cfg->GetSourcesInfo().size(), size_t(accepted ? 4 : 3));
      QStringList boxes;
      for (const auto& b : recorder.Boxes()) boxes << b.text;
      QCOMPARE(boxes, accepted ? QStringList() : QStringList{kBadName});
      // The four columns are filled or emptied together: a refused row may not keep a number or a
      // copied name behind.
      for (int c : {kColNumber, kColName, kColPanel, kColLong}) QCOMPARE(p.Text(c, 3).isEmpty(), !accepted);
      if (!accepted) {
        // The cursor returns to the column typed in, even where the clash arose in a field that
        // was filled in from it.
        QCOMPARE(p.grid->CurrentCol(), col);
        QCOMPARE(p.grid->CurrentRow(), 3L);
        QVERIFY(p.editor->calls.empty());
      }
      // The editor goes first, while its model is still in place; only then is the model moved out
      // of the page.
      p.editor.reset();
      model = std::move(p.cfg);
    }
    // Opened again, the page shows what was stored, no two sources alike.
    Page again(std::move(model));
    // Read from a newly built page, so this reflects the stored record and not text left over in
    // the old grid.
    QCOMPARE(again.Text(kColName, 3).isEmpty(), !accepted);
    QCOMPARE(again.Text(kColPanel, 0), QStringLiteral("CAMA"));
    if (accepted) {
      const QString name = again.Text(kColName, 3);
      // Compares the new name with the names and panel names of the three older sources.
      for (long row = 0; row < 3; ++row)
        for (int c : {kColName, kColPanel}) QVERIFY(again.Text(c, row) != name);
    }
  }

  // A row without a name is not a source yet. A number or input typed there stores nothing, and
  // the cursor moves to Name, the field that is needed next.
  void aNumberOrInputInAnEmptyRowStoresNothingAndMovesToName() {
    Page p(SC_CONFIGURE_V2);
    p.Type(kColNumber, 4, QStringLiteral("77"));
    QCOMPARE(p.cfg->GetSourcesInfo().size(), size_t(3));
    QCOMPARE(p.grid->CurrentCol(), kColName);
    QCOMPARE(p.grid->CurrentRow(), 4L);
    p.Type(kColAud, 5, QStringLiteral("3"));
    QCOMPARE(p.cfg->GetSourcesInfo().size(), size_t(3));
    QCOMPARE(p.grid->CurrentCol(), kColName);
    QCOMPARE(p.grid->CurrentRow(), 5L);
    // Neither edit reached the model, so there is no hook call and the modified flag stays 0.
    QVERIFY(p.editor->calls.empty());
    QCOMPARE(p.cfg->IsModified(), 0);
  }

  void aRowTheModelCannotTakeIsEmptied() {
    vkui::ModalRecorder recorder;
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    // The three sources already present use up this limit, so adding a fourth fails inside the
    // model and not in the checks on the name.
    cfg->SetMaxSrcCount(3);  // no free id
    Page p(std::move(cfg));
    p.Type(kColName, 3, QStringLiteral("NEW1"));
    QCOMPARE(recorder.Boxes().size(), size_t(1));
    QCOMPARE(recorder.Boxes()[0].text, QStringLiteral("Unable to add source data."));
    for (int c = 0; c < p.grid->ColCount(); ++c) {
      QCOMPARE(p.Text(c, 3), QString());
      // A parameter of -1 marks a cell with no source behind it. Anything else would make a later
      // edit in this row look for a record that does not exist.
      QCOMPARE(p.grid->GetCellParam(c, 3), -1L);
    }
    QVERIFY(p.editor->calls.empty());
  }

  // --- tieline sources --------------------------------------------------------------------

  void theMenuOffersSetTielineSourceOnlyUnderItsConditions() {
    // The first two cases meet the conditions; each of the others breaks one of them, so a failure
    // points at a single rule. The name is printed by QVERIFY2.
    struct Case {
      const char* name;
      SC_CONFIGURE_VERSION version;
      int col;
      bool online;
      bool enabled;
      bool offered;
    } cases[] = {{"level, offline", SC_CONFIGURE_V2, kColVid, false, true, true},
                 {"V1", SC_CONFIGURE_V1, kColTc, false, true, true},
                 {"name column", SC_CONFIGURE_V2, kColName, false, true, false},
                 {"online", SC_CONFIGURE_V2, kColVid, true, true, false},
                 {"Tarvo", SC_CONFIGURE_TARVO, kColVid, false, true, false},
                 {"Melko", SC_CONFIGURE_MELKO, kColVid, false, true, false},
                 {"no tieline sources", SC_CONFIGURE_V2, kColVid, false, false, false}};
    for (const Case& c : cases) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeModel(c.version);
      // The state is set before the page is built, so the page starts out online or with tieline
      // sources disabled.
      cfg->SetOnlineUpdating(c.online ? 1 : 0);
      cfg->EnableTielineSrcs(c.enabled ? 1 : 0);
      Page p(std::move(cfg));
      p.Click(c.col, 0, Qt::RightButton);
      // The entry closes the cell menu of the grid commands.
      const bool offered = !recorder.Menus().empty() && recorder.Menus()[0].items.back().id == 1000 &&
                           recorder.Menus()[0].items.back().text == QLatin1String("Set Tieline Source");
      // Some cells may show no menu at all, so the expression tests for an empty list before it
      // looks at the last entry.
      QVERIFY2(offered == c.offered, c.name);
    }
  }

  // Online, a cell fed by a tieline cannot be overwritten; offline, the typed input replaces the
  // tieline.
  void onlineATielineCellComesBackOfflineTheInputIsStored() {
    {
      vkui::ModalRecorder recorder;
      auto cfg = MakeModel(SC_CONFIGURE_V2);
      cfg->SetOnlineUpdating(1);
      Page p(std::move(cfg));
      QVERIFY(p.editor->IsOnlineUpdate());
      p.Type(kColVid, 2, QStringLiteral("7"));
      // The edit is undone without a message: the old text returns, and the stored input and the
      // tieline stay as they were.
      QCOMPARE(p.Text(kColVid, 2), QStringLiteral("5 On AUD"));
      QCOMPARE(p.Stored(3).input[kVid - 1], uint16_t(0));
      QCOMPARE(p.cfg->GetTielineSrcsInfo().size(), size_t(1));
      QVERIFY(recorder.Boxes().empty());
      QVERIFY(p.editor->calls.empty());
      // Other cells are edited online as offline.
      p.Type(kColAud, 2, QStringLiteral("9"));
      QCOMPARE(p.Stored(3).input[kAud - 1], uint16_t(9));
      QCOMPARE(Hooks(p, QStringLiteral("LevInput")), 1);
    }
    vkui::ModalRecorder recorder;
    Page p(SC_CONFIGURE_V2);
    // The same edit offline removes the tieline and stores 7. Both have to happen, or the cell
    // would have two sources at once.
    p.Type(kColVid, 2, QStringLiteral("7"));
    QCOMPARE(p.Text(kColVid, 2), QStringLiteral("7"));
    QCOMPARE(p.Stored(3).input[kVid - 1], uint16_t(7));
    QVERIFY(p.cfg->GetTielineSrcsInfo().empty());
    QVERIFY(recorder.Boxes().empty());
    QCOMPARE(p.editor->calls.size(), size_t(1));
    QCOMPARE(p.editor->calls[0].changes[0].levelIndex, 0);
    // The old input is reported as 0, the value stored beneath the tieline, and not as the 5 the
    // cell was showing.
    QCOMPARE(p.editor->calls[0].changes[0].oldInput, 0);
    QCOMPARE(p.editor->calls[0].changes[0].newInput, 7);
    QCOMPARE(p.editor->calls[0].changes[0].levelName, QStringLiteral("VID"));
  }

  void theDialogFlowStoresUnderTheSourceId() {
    vkui::ModalRecorder recorder;
    Page p(SC_CONFIGURE_V2);
    QString caption;
    // -2 is a value currentIndex never returns, so it shows whether the callback ran at all; -1
    // would mean that nothing is selected.
    int startInput = -2;
    // The answers are lined up before the right click, because the menu and the dialog are both
    // handled within that click. 1000 is the id of "Set Tieline Source".
    recorder.AnswerMenus({1000});
    recorder.AnswerModal([&](QDialog& d) {
      auto& dlg = static_cast<CTielineSrcDlg&>(d);
      caption = dlg.windowTitle();
      startInput = dlg.m_cbInput->currentIndex();
      // The level is chosen by its text, so the test does not depend on the order of the list.
      dlg.m_cbLevel->setCurrentIndex(dlg.m_cbLevel->findText(QStringLiteral("TC")));
      // The list starts at input 1, so index 3 stands for input 4, as the cell text "4 On TC"
      // confirms below.
      dlg.m_cbInput->setCurrentIndex(3);
      // Runs the dialog's own OK handling while its controls still exist; the returned IDOK is
      // then what the page sees as the dialog's result.
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    p.Click(kColVid, 0, Qt::RightButton);
    QCOMPARE(recorder.Modals().size(), size_t(1));
    QCOMPARE(caption, QStringLiteral("Tieline Source Definition For Source Group: CAM1"));
    QCOMPARE(startInput, 0);  // a plain input keeps the dialog's first input
    QCOMPARE(p.Text(kColVid, 0), QStringLiteral("4 On TC"));
    QCOMPARE(p.grid->CurrentCol(), kColVid);
    // Storing the tieline clears the plain input, which was 1, so the level has a single source.
    QCOMPARE(p.Stored(1).input[kVid - 1], uint16_t(0));
    const auto& tielines = p.cfg->GetTielineSrcsInfo();
    QCOMPARE(tielines.size(), size_t(2));
    QCOMPARE(tielines[1]->srcId, uint16_t(1));  // the id, not the number 101
    QCOMPARE(tielines[1]->level, kVid);
    QCOMPARE(tielines[1]->otherLevel, kTc);
    QCOMPARE(tielines[1]->inputNumber, uint16_t(4));
    QCOMPARE(tielines[1]->id, uint16_t(2));
    // Setting a tieline through the dialog does not go through the input hook, unlike typing an
    // input.
    QVERIFY(p.editor->calls.empty());
    QVERIFY(recorder.Boxes().empty());
  }

  // Goes through three ways of ending without a new tieline, on the same page, and each must leave
  // input 1 and the one existing tieline in place. A fourth dialog then checks the starting
  // selection.
  void theFlowRestoresTheInputWhenRefusedAndChangesNothingOnCancel() {
    vkui::ModalRecorder recorder;
    Page p(SC_CONFIGURE_V2);
    // No tieline feeds AUD: the model refuses and the input comes back.
    recorder.AnswerModal([](QDialog& d) {
      auto& dlg = static_cast<CTielineSrcDlg&>(d);
      dlg.m_cbInput->setCurrentIndex(2);
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    recorder.AnswerMenus({1000});
    p.Click(kColAud, 0, Qt::RightButton);
    // Had the input been cleared for the tieline and not put back after the refusal, this would be
    // 0.
    QCOMPARE(p.Stored(1).input[kAud - 1], uint16_t(1));
    QCOMPARE(p.Text(kColAud, 0), QStringLiteral("1"));
    QCOMPARE(p.cfg->GetTielineSrcsInfo().size(), size_t(1));
    QVERIFY(recorder.Boxes().empty());

    // OK without an input: input number 0 is refused.
    recorder.AnswerMenus({1000});
    recorder.AnswerModal([](QDialog& d) {
      auto& dlg = static_cast<CTielineSrcDlg&>(d);
      // With nothing selected the index is -1, and index plus one gives input number 0.
      dlg.m_cbInput->setCurrentIndex(-1);
      dlg.FireCommand(IDOK);
      return IDOK;
    });
    p.Click(kColVid, 0, Qt::RightButton);
    QCOMPARE(p.Stored(1).input[kVid - 1], uint16_t(1));
    QCOMPARE(p.Text(kColVid, 0), QStringLiteral("1"));

    // Cancel.
    recorder.AnswerMenus({1000});
    recorder.AnswerModal([](QDialog& d) {
      // Index 5 differs from the one the dialog opens with, so a page that ignored the cancel
      // would show up here.
      static_cast<CTielineSrcDlg&>(d).m_cbInput->setCurrentIndex(5);
      return IDCANCEL;
    });
    p.Click(kColVid, 0, Qt::RightButton);
    QCOMPARE(p.Stored(1).input[kVid - 1], uint16_t(1));
    QCOMPARE(p.cfg->GetTielineSrcsInfo().size(), size_t(1));
    // Confirms that the dialog opened all three times; without it, a missing menu entry would also
    // leave everything unchanged.
    QCOMPARE(recorder.Modals().size(), size_t(3));

    // A tieline cell opens on its input and level.
    int input = -2;
    QString level;
    recorder.AnswerMenus({1000});
    recorder.AnswerModal([&](QDialog& d) {
      auto& dlg = static_cast<CTielineSrcDlg&>(d);
      input = dlg.m_cbInput->currentIndex();
      level = dlg.m_cbLevel->currentText();
      return IDCANCEL;
    });
    p.Click(kColVid, 2, Qt::RightButton);
    // The tieline takes input 5 of AUD, which is index 4 in a list that starts at 1.
    QCOMPARE(input, 4);
    QCOMPARE(level, QStringLiteral("AUD"));
    QVERIFY(p.editor->calls.empty());
  }

  // --- sort, profile, layout ------------------------------------------------------------------

  void headingDoubleClicksSortAscendingThenDescendingWithoutSpareRows() {
    Page p(SC_CONFIGURE_V2);
    QHeaderView* top = p.grid->horizontalHeader();
    // A point ten pixels into the heading and halfway down, clear of the border between two
    // headings, where a double click could mean resizing.
    const QPoint onName(top->sectionViewportPosition(kColName) + 10, top->height() / 2);
    QTest::mouseDClick(top->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    // The 20 spare rows go when the grid is sorted, leaving 3 of 23. Otherwise the empty rows
    // would be sorted among the names.
    QCOMPARE(p.grid->RowCount(), 3L);
    QCOMPARE(p.Text(kColName, 0), QStringLiteral("CAM1"));
    QCOMPARE(p.Text(kColName, 2), QStringLiteral("VTR1"));
    QTest::mouseDClick(top->viewport(), Qt::LeftButton, Qt::NoModifier, onName);
    QCOMPARE(p.Text(kColName, 0), QStringLiteral("VTR1"));
    // The parameter moves with its row. If it stayed behind, an edit in row 0 would change source
    // 1 while showing source 3.
    QCOMPARE(p.grid->GetCellParam(kColNumber, 0), 3L);
    QCOMPARE(p.Text(kColVid, 0), QStringLiteral("5 On AUD"));
    // Any column, the next click goes back to ascending.
    const QPoint onNumber(top->sectionViewportPosition(kColNumber) + 10, top->height() / 2);
    QTest::mouseDClick(top->viewport(), Qt::LeftButton, Qt::NoModifier, onNumber);
    // The direction belongs to the grid as a whole and not to a column: the last sort was
    // descending, so this first click on Number sorts ascending.
    QCOMPARE(p.Text(kColNumber, 0), QStringLiteral("101"));
  }

  void theCurrentCellIsRememberedUnderThePrefix() {
    const QString file = QString::fromStdString(platform::settings::SettingsFile().string());
    // Removes what earlier tests may have written, so that a file found below can only come from
    // this page.
    QFile::remove(file);
    {
      Page p(SC_CONFIGURE_V2);  // empty prefix: nothing written
      p.grid->GotoCell(kColTc, 1);
    }
    QVERIFY(!QFile::exists(file));
    // An unrelated entry, read back below to show that saving the cell keeps the rest of the file.
    QVERIFY(platform::settings::SetString("Other", "keep", "me"));
    {
      Page p(SC_CONFIGURE_V2, QStringLiteral("10.0.0.5"));
      // The inner blocks end each page before the settings are read, so saving on close is covered
      // too.
      p.grid->GotoCell(kColTc, 1);
    }
    // Row 1 is saved as the source's id, 2, and not as the row or the number 102. The level is
    // likewise saved by its id and not by its column.
    QCOMPARE(platform::settings::GetInt("SrcEditor", "10.0.0.5 - DefaultSelSrc", 0), 2);
    QCOMPARE(platform::settings::GetInt("SrcEditor", "10.0.0.5 - DefaultSelLev", 0), int(kTc));
    QCOMPARE(platform::settings::GetString("Other", "keep", ""), std::string("me"));
    {
      Page p(SC_CONFIGURE_V2, QStringLiteral("10.0.0.5"));
      p.editor->SelectDefaultCell();
      QCOMPARE(p.grid->CurrentCol(), kColTc);
      QCOMPARE(p.grid->CurrentRow(), 1L);
      p.grid->GotoCell(kColName, 2);  // a name column saves level 0
    }
    // The fallback is -1 here, so a missing entry cannot pass for the saved 0.
    QCOMPARE(platform::settings::GetInt("SrcEditor", "10.0.0.5 - DefaultSelLev", -1), 0);
    {
      Page p(SC_CONFIGURE_V2, QStringLiteral("10.0.0.5"));
      p.editor->SelectDefaultCell();
      // Level 0 stands for no level, so the cursor comes back to the first column and not to Name,
      // where it was when the page closed. The row is still found through the source.
      QCOMPARE(p.grid->CurrentCol(), 0);
      QCOMPARE(p.grid->CurrentRow(), 2L);
      // Without a prefix nothing is read either.
      Page q(SC_CONFIGURE_V2);
      q.grid->GotoCell(kColName, 0);
      q.editor->SelectDefaultCell();
      // Source 3 is still saved under the other prefix, so a page that read it by mistake would
      // move to row 2.
      QCOMPARE(q.grid->CurrentRow(), 0L);
    }
  }

  void theLayoutFitsTheGridUnderTheCentredTitle() {
    Page p(SC_CONFIGURE_V2);
    p.editor->resize(1000, 700);
    // Resizing a shown window can take effect later, so this waits for the new width and then lets
    // pending layout events run before measuring.
    VK_TRY_COMPARE(p.editor->width(), 1000);
    QCoreApplication::processEvents();
    const int titleH = p.editor->GetTitle().height();
    QCOMPARE(p.grid->geometry().left(), 30);
    // 30 for the margin, then the title, then a gap of 10. The width below loses the margin on
    // both sides: 1000 - 60 = 940.
    QCOMPARE(p.grid->geometry().top(), 30 + 10 + titleH);
    QCOMPARE(p.grid->width(), 1000 - 60);
    // At 700 high there is room for all the rows, so the grid takes its full height and does not
    // stretch to the bottom.
    QCOMPARE(p.grid->height(), p.grid->GetFullHeight());
    QCOMPARE(p.editor->GetTitle().geometry().top(), 30);
    // One pixel either way is allowed, since centring an odd width in an even one has to round.
    QVERIFY(qAbs(p.editor->GetTitle().geometry().center().x() - 500) <= 1);
    // A short page cuts the grid to whole rows.
    p.editor->resize(600, 300);
    VK_TRY_COMPARE(p.editor->height(), 300);
    QCoreApplication::processEvents();
    // What is left for the grid: the page height less both margins, the title and the gap, that is
    // 230 minus the title's height.
    const int room = 300 - 60 - titleH - 10;
    QVERIFY(p.grid->height() <= room);
    // Cutting to whole rows may leave some room unused, but less than 40 pixels plus the
    // horizontal scroll bar. Without this lower bound a grid of no height would pass.
    QVERIFY(p.grid->height() > room - 2 * 20 - p.grid->HScrollHeight());
    QCOMPARE(p.grid->width(), 540);
  }

  // --- keys and mends --------------------------------------------------------------------------

  void keysReachTheCommandsAndEscapeNeverClosesThePage() {
    Page p(SC_CONFIGURE_V2);
    p.grid->GotoCell(kColName, 1);
    p.grid->setFocus();
    QTest::keyClick(p.grid, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(p.grid, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(p.grid, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(p.grid, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(p.grid, Qt::Key_Delete);
    // The paste entry also carries the current cell, column 1 and row 1, where the pasted block is
    // to start.
    QCOMPARE(p.editor->commands, QStringList({"SelectAll", "Copy", "Paste 1 1", "Cut", "Delete"}));
    QTest::keyClick(p.grid, Qt::Key_Escape);
    // QDialog closes on Escape by default, so the page has to stop the key when no cell is being
    // edited.
    QVERIFY(p.editor->isVisible());
    QCOMPARE(p.editor->result(), 0);
    // Escape still ends a cell edit, and only that.
    QTest::keyClicks(p.grid, QStringLiteral("Z"));
    QVERIFY(p.grid->IsEditing());
    QTest::keyClick(p.grid->EditCtrl(), Qt::Key_Escape);
    QVERIFY(!p.grid->IsEditing());
    QVERIFY(p.editor->isVisible());
    // The typed Z is thrown away, the old name returns, and the model is not marked as modified.
    QCOMPARE(p.Text(kColName, 1), QStringLiteral("CAM2"));
    QCOMPARE(p.cfg->IsModified(), 0);
  }

  void aWindows1252NameSurvivesAnEditOfAnotherCell() {
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    p2_com_source_data* s = cfg->Config_Get_Source(1);
    // The byte E9 is é in Windows-1252. On its own it is not valid UTF-8, so reading the record as
    // UTF-8 would lose the letter.
    Put(s->engName, "CAM\xE9");
    Page p(std::move(cfg));
    QCOMPARE(p.Text(kColName, 0), QStringLiteral("CAM\u00E9"));
    p.Type(kColPanel, 0, QStringLiteral("PNL1"));
    // Editing the panel name must leave this byte as it was. Writing the name back as UTF-8 would
    // put the two bytes C3 A9 here and make the name longer.
    QCOMPARE(p.Stored(1).engName[3], '\xE9');
    QCOMPARE(FieldOf(p.Stored(1).nickName, 8), QStringLiteral("PNL1"));
  }

  void aLevelLimitAboveTheRecordStaysInsideIt() {
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    // The limit allows more levels than a source record has input slots, so loops over levels must
    // stop at the smaller of the two.
    cfg->SetMaxLevelCount(20);
    for (uint16_t id : {17, 18}) {
      p2_com_level_data level{};
      level.id = id;
      level.levelNumber = id;
      Put(level.nickName, id == 17 ? "L17" : "L18");
      Put(level.name, id == 17 ? "Level 17" : "Level 18");
      level.numInputs = 16;
      QCOMPARE(cfg->Config_Set_LevelData(&level), 0);
    }
    // Index 16 is the slot of level 17, the last one the record has.
    cfg->Config_Get_Source(1)->input[16] = 9;
    Page p(std::move(cfg));
    // Four fixed columns, the three usual levels and the two added here. Level 18 still gets a
    // column although it cannot be stored.
    QCOMPARE(p.grid->ColCount(), 9);
    QCOMPARE(p.Text(7, 0), QStringLiteral("9"));
    QCOMPARE(p.Text(8, 0), QString());  // level 18 has no slot in the record
    p.Type(7, 0, QStringLiteral("3"));
    QCOMPARE(p.Stored(1).input[16], uint16_t(3));
    p.Type(8, 0, QStringLiteral("3"));
    // The typed 3 is dropped and the cell shows 0, because there is no slot to keep it in. Writing
    // it anyway would run past the end of the record's inputs.
    QCOMPARE(p.Text(8, 0), QStringLiteral("0"));
    // A further edit shows that the page and the record still work after the level without a slot
    // was used.
    p.Type(kColName, 0, QStringLiteral("CAM7"));
    QCOMPARE(FieldOf(p.Stored(1).engName, 8), QStringLiteral("CAM7"));
  }

  void aThrowingModelLeavesThePageUsable() {
    vkui::ModalRecorder recorder;
    auto cfg = MakeModel(SC_CONFIGURE_V2);
    // A loaded file's tieline source naming level 0.
    cfg->GetTielineSrcsInfo().push_back(
        std::make_unique<p2_tieline_source_data>(p2_tieline_source_data{7, 1, 0, 2, 1}));
    Page p(std::move(cfg));
    QCOMPARE(p.Text(kColName, 0), QStringLiteral("CAM1"));
    QCOMPARE(p.Text(kColVid, 0), QStringLiteral("1"));
    QCOMPARE(p.Text(kColVid, 2), QStringLiteral("5 On AUD"));
    // Storing an input also clears the cell's tieline, and that is where this model fails. The
    // failure is reported in one box, while the input is still stored and the hook still called.
    p.Type(kColAud, 0, QStringLiteral("4"));
    QCOMPARE(p.Stored(1).input[kAud - 1], uint16_t(4));
    QCOMPARE(recorder.Boxes().size(), size_t(1));
    QCOMPARE(recorder.Boxes()[0].text, QStringLiteral("Unable to delete tieline source data."));
    QCOMPARE(Hooks(p, QStringLiteral("LevInput")), 1);
    // A later edit on another source goes through, so the failure left no half-finished state
    // behind in the page.
    p.Type(kColName, 1, QStringLiteral("CAM5"));
    QCOMPARE(FieldOf(p.Stored(2).engName, 8), QStringLiteral("CAM5"));
  }

  // Covers loading, layout and painting without a model and, when the editor goes out of scope,
  // closing without one.
  void withoutAConfigurationNothingHappens() {
    vkui::ModalRecorder recorder;
    RecordingSourceEditor editor;
    editor.InitData(nullptr);
    editor.resize(500, 400);
    editor.show();
    QVERIFY(recorder.Boxes().empty());
  }

 private:
  // Qt deletes the directory and the settings file in it along with the test object, after the
  // last test.
  QTemporaryDir configHome_;
};

// Supplies the program's main function. The .moc file is included after it because a class with
// Q_OBJECT that is declared in a .cpp file needs its generated code in that same file.
VK_QTEST_MAIN(TestSourceEditor)
#include "test_source_editor.moc"
