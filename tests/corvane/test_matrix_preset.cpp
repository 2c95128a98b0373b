// The matrix preset dialogs (standard and small-scale) filled from maps
// written byte by byte: their columns and lists; Take All and Take Selected
// as a table of captured messages and pauses; the lists' double clicks,
// clearing, paste, "Get Matrix Current"; and the preset files saved, loaded
// across the two dialogs, with a wrong header, a name that is not ASCII and
// a file that cannot be written.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "MatrixFixtures.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "corvane/status/DlgMatrixPreset.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkshared/messages.h"

namespace matrixpresettest {

using matrixfix::Sent;
using matrixfix::TakeBytes;
using Dlg = VkControl::CDlgMatrixPreset;

// Records the messages and, as message 0 with the milliseconds, the pauses.
template <class Base>
class Recording : public Base {
 public:
  // Messages and pauses share this one list, so a comparison with an expected list also checks
  // where each pause falls between two messages.
  std::vector<Sent> sent;
  Recording() {
    // The pause is noted instead of waited for, so a take runs through at once. The callback holds
    // this object's address, so a Recording must stay where it was constructed.
    this->SetPause([this](int ms) { sent.push_back({0, static_cast<uintptr_t>(ms), 0, {}}); });
  }

 protected:
  // The filter is a number range, so any message numbered between the two ends is captured too.
  // Base's own handler is not called: nothing is switched or locked, and the status maps stay as
  // the test set them.
  platform::LRESULT OnMessage(platform::Message& m) override {
    if (m.msg >= vkmsg::WM_SC_TAKE_SWITCH && m.msg <= vkmsg::WM_SC_POWER_OFF) sent.push_back(matrixfix::Capture(m));
    return 0;
  }
};

// These four builders spell out expected entries. A take carries its data in the bytes with both
// parameters 0, a lock or unlock carries the destination id in the first parameter, and a pause
// has message number 0 with the milliseconds there.
Sent Take(std::vector<uint8_t> bytes) { return {vkmsg::WM_SC_TAKE_SWITCH, 0, 0, std::move(bytes)}; }
Sent Lock(uint16_t d) { return {vkmsg::WM_SC_LOCK_DEST, d, 0, {}}; }
Sent Unlock(uint16_t d) { return {vkmsg::WM_SC_UNLOCK_DEST, d, 0, {}}; }
Sent Pause(int ms) { return {0, static_cast<uintptr_t>(ms), 0, {}}; }

// One filled and shown dialog of either kind. The dialog is given pointers into maps, so maps has
// to stay declared before dlg: members are destroyed in reverse order, and the dialog then goes
// first.
template <class Base>
struct Page {
  matrixfix::RouterMaps maps;
  Recording<Base> dlg;
  bool active = false;
  // The flag is only handed on to InitData; the file test passes 1 and then checks the title of
  // the save dialog.
  explicit Page(int flag = 0) {
    // Each pair is a level id and a source id, after the destination id and its lock state. Here
    // destination 1 (MON1) is locked, with source 1 (CAM1) on level 1 (VIDEO) and source 5 (VT5)
    // on level 2 (AUD1).
    maps.SetStatus(matrixfix::Status(1, true, {{1, 1}, {2, 5}, {8, 2}, {10, 2}}));
    maps.SetStatus(matrixfix::Status(2, false, {{1, 2}, {2, 1}}));
    maps.SetStatus(matrixfix::Status(3, false, {}));
    maps.SetStatus(matrixfix::Status(4, false, {{1, 1}, {8, 5}}));
    // The name is stored as the single byte E9, as the ANSI code page has it, and the tests expect
    // it back as U+00E9. Destination 5 gets no status record, unlike the other four.
    maps.dests.SetData(5, &Keep(matrixfix::Dest(5, "MON\xE9")));
    dlg.resize(1300, 700);
    dlg.InitData(&maps.levels, &maps.dests, &maps.sources, &maps.status, flag);
    dlg.show();
    dlg.activateWindow();
    active = vktest::WaitForWindowActive(&dlg);
  }
  // Gives the record static storage, so the pointer passed to SetData outlives the temporary it
  // was built from. There is one slot for each kind of Page, and a further call overwrites what an
  // earlier pointer refers to.
  static const p2_com_destination_data& Keep(const p2_com_destination_data& d) {
    static p2_com_destination_data kept;
    kept = d;
    return kept;
  }
  MyCug* Grid() const { return dlg.GetPresetGrid(); }
  // Finds a column by its heading, which is row -1, because the two dialogs order their levels
  // differently: AUD1 is column 4 in the standard dialog and column 3 in the small-scale one. The
  // search starts at 2, behind the name and the lock box.
  int Col(const QString& level) const {
    for (int c = 2; c < Grid()->ColCount(); ++c)
      if (Grid()->QuickGetText(c, -1) == level) return c;
    // No such level. At turns this into "-", which cannot be mistaken for an empty cell; Put does
    // not check it, so its level must be a heading of the grid.
    return -1;
  }
  void Put(long row, const QString& level, const QString& source) { Grid()->QuickSetText(Col(level), row, source); }
  QString At(long row, const QString& level) const {
    return Col(level) < 0 ? QString("-") : Grid()->QuickGetText(Col(level), row);
  }
  // Rows 0 MON1 (locked now; lock box on; CAM2 on VIDEO, an unknown source
  // on AUD1, VT5 on AUD10), 1 VTR1 (lock box on, no source), 2 an unknown
  // destination, 3 MONé (no status record; CAM1 on VIDEO).
  void FillTakeRows() {
    MyCug* g = Grid();
    g->QuickSetText(0, 0, "MON1");
    // Grid calls take the column first, then the row: this ticks the lock box in column 1 of row
    // 0.
    g->QuickSetNumber(1, 0, 1);
    Put(0, "VIDEO", "CAM2");
    Put(0, "AUD1", "NOPE");
    Put(0, "AUD10", "VT5");
    g->QuickSetText(0, 1, "VTR1");
    g->QuickSetNumber(1, 1, 1);
    g->QuickSetText(0, 2, "ZZZ");
    Put(2, "VIDEO", "CAM1");
    // Decoded from UTF-8 to the same character that byte E9 stands for in the destination map, so
    // the row can be matched with destination 5.
    g->QuickSetText(0, 3, QString::fromUtf8("MON\xC3\xA9"));
    Put(3, "VIDEO", "CAM1");
  }
  void Override(bool on) {
    auto* box = dlg.template findControl<QCheckBox>(Dlg::IDC_OVERRIDE);
    box->setChecked(on);
  }
  // Six rows at most: the standard grid has five and is returned whole, while of the small-scale
  // grid's 256 rows only the first six come back.
  QStringList Column0() const {
    QStringList names;
    for (long r = 0; r < Grid()->RowCount() && r < 6; ++r) names << Grid()->QuickGetText(0, r);
    return names;
  }
};

std::string FileText(const QString& path) {
  // Binary mode keeps CR LF as it is on disk, which the tests compare. A file that cannot be
  // opened gives an empty string, so the comparison fails rather than the read.
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const QString& path, const std::string& bytes) {
  // Binary again, so that a lone LF, a CR LF and the byte E9 reach the file unchanged. The stream
  // closes on return, before the dialog opens the file.
  std::ofstream out(path.toStdString(), std::ios::binary);
  out << bytes;
}

// QtTest runs the private slots one after the other in the order they are declared. Each builds
// its own pages; the clipboard is the one thing that outlives them, so a test that uses it sets or
// clears it first.
class MatrixPresetTest : public QObject {
  Q_OBJECT

 private slots:
  void columnsAndLists() {
    Page<Dlg> std;
    QStringList headings;
    for (int c = 0; c < std.Grid()->ColCount(); ++c) headings << std.Grid()->QuickGetText(c, -1);
    // AUD2 has no column here: the standard dialog shows one column for a level number, and AUD1
    // has the same number with a lower id.
    QCOMPARE(headings, (QStringList{"Destinations", "Lock", "VIDEO", "TC", "AUD1", "AUD8", "AUD10"}));
    // One row for each of the five destinations. The L suffix matters, as QCOMPARE wants the same
    // type on both sides and RowCount returns a long.
    QCOMPARE(std.Grid()->RowCount(), 5L);
    vkgrid::GridCell box;
    std.Grid()->GetCell(1, 4, &box);
    QCOMPARE(box.GetCellType(), vkgrid::kCellTypeCheckBox);
    QCOMPARE(std.dlg.GetSourceList()->RowCount(), 4L);
    QCOMPARE(std.dlg.GetDestList()->QuickGetText(0, 4), QString("MON\u00E9"));
    vkgrid::GridCell shaded;
    std.dlg.GetDestList()->GetCell(0, 1, &shaded);
    QCOMPARE(shaded.GetBackColor(), Dlg::kShade);

    Page<VkControl::CDlgSSSCMatrixPreset> small;
    headings.clear();
    for (int c = 0; c < small.Grid()->ColCount(); ++c) headings << small.Grid()->QuickGetText(c, -1);
    // By id, both levels numbered 3.
    QCOMPARE(headings, (QStringList{"Destinations", "Lock", "VIDEO", "AUD1", "AUD2", "AUD8", "AUD10", "TC"}));
    QCOMPARE(small.Grid()->RowCount(), 256L);
    // Column -1 is the row heading, which counts from 1, so the last row, 255, reads 256.
    QCOMPARE(small.Grid()->QuickGetText(-1, 255), QString("256"));
    QCOMPARE(small.dlg.GetSourceList()->RowCount(), 4L);
    vktest::SavePng(std.dlg, "matrix_preset");
    vktest::SavePng(small.dlg, "matrix_preset_small_scale");
  }

  void takesAsATable() {
    using Rows = std::vector<Sent>;
    // Row 0 as the standard dialog sends it: CAM2 (2) on level 1 and VT5 (5) on level 10. NOPE on
    // AUD1 is no known source, so that level is left out.
    const auto full0 = TakeBytes(1, {{1, 2}, {10, 5}});
    const auto fullVtr = TakeBytes(2, {});
    // With 8 levels, AUD10 (level 10) no longer fits, and only CAM2 on level 1 remains of the same
    // row.
    const auto small0 = TakeBytes(1, {{1, 2}}, 8);
    const auto smallVtr = TakeBytes(2, {}, 8);
    const auto smallMon3 = TakeBytes(5, {{1, 1}}, 8);
    // In the standard dialog a row whose destination is locked in the status map is passed over,
    // or with override unlocked first and given 400 ms. The small-scale dialog sends no pauses,
    // unlocks each known row under override, and ends a row with Lock or Unlock as its box says.
    // ZZZ is dropped by both, and MONé, which has no status record, by the standard one.
    const struct {
      const char* what;
      bool small;
      bool override;
      bool all;
      Rows expected;
    } cases[] = {
        {"standard, locked row skipped", false, false, true, {Take(fullVtr), Pause(100), Lock(2), Pause(100)}},
        {"standard, override",
         false,
         true,
         true,
         {Unlock(1), Pause(400), Take(full0), Pause(100), Lock(1), Pause(100), Take(fullVtr), Pause(100), Lock(2),
          Pause(100)}},
        {"small-scale: every known row, lock as the row says",
         true,
         false,
         true,
         {Take(small0), Lock(1), Take(smallVtr), Lock(2), Take(smallMon3), Unlock(5)}},
        {"small-scale, override",
         true,
         true,
         true,
         {Unlock(1), Take(small0), Lock(1), Unlock(2), Take(smallVtr), Lock(2), Unlock(5), Take(smallMon3), Unlock(5)}},
        {"standard, selected names and locks only",
         false,
         false,
         false,
         {Take(fullVtr), Pause(100), Lock(2), Pause(100)}},
        {"small-scale, selected names and locks only", true, false, false, {Take(smallVtr), Lock(2)}},
    };
    for (const auto& c : cases) {
      // A new recorder for each case, made before the click, so that the count of one box below
      // belongs to this case alone.
      vkui::ModalRecorder modal;
      std::vector<Sent> sent;
      // Generic because the two pages are different types. For the same reason findControl needs
      // the template keyword inside.
      auto run = [&](auto& p) {
        p.FillTakeRows();
        p.Override(c.override);
        p.Grid()->ClearSelections();
        // Only the name and lock cells of row 1 (VTR1) are selected. The Take All cases have the
        // same selection and still expect row 0, which shows that they ignore it.
        p.Grid()->SelectRange(0, 1, 1, 1);
        QTest::mouseClick(p.dlg.template findControl<QPushButton>(c.all ? Dlg::IDC_TAKE_ALL : Dlg::IDC_TAKE_SELECTED),
                          Qt::LeftButton);
        // Copied out because the page, with its list, is destroyed at the end of the branch that
        // made it.
        sent = p.dlg.sent;
      };
      if (c.small) {
        Page<VkControl::CDlgSSSCMatrixPreset> p;
        run(p);
      } else {
        Page<Dlg> p;
        run(p);
      }
      QVERIFY2(sent == c.expected, c.what);
      QCOMPARE(modal.Boxes().size(), size_t(1));
      QCOMPARE(modal.Boxes()[0].text, QString(c.all ? "Take All is complete." : "Take Selected is complete."));
    }
    // Nothing to take: nothing sent, still complete.
    vkui::ModalRecorder modal;
    Page<Dlg> empty;
    empty.dlg.FireCommand(Dlg::IDC_TAKE_ALL);
    QVERIFY(empty.dlg.sent.empty());
    QCOMPARE(modal.Boxes().back().text, QString("Take All is complete."));
  }

  void listsFillTheSelection() {
    Page<Dlg> p;
    MyCug* g = p.Grid();
    g->GotoCell(0, 0);
    QTest::mouseDClick(p.dlg.GetDestList()->viewport(), Qt::LeftButton, {},
                       p.dlg.GetDestList()->CellRect(0, 1).center());
    // Lets work queued by the double click run before the grid is read.
    QCoreApplication::processEvents();
    QCOMPARE(g->QuickGetText(0, 0), QString("VTR1"));
    // Having written VTR1 into row 0, the grid moves on to row 1 and the list from row 1 to row 2,
    // so repeated double clicks fill consecutive rows.
    QCOMPARE(g->CurrentRow(), 1L);
    QCOMPARE(p.dlg.GetDestList()->CurrentRow(), 2L);
    // Sources go only into rows that name a destination.
    g->ClearSelections();
    // Columns 2 and 3 (VIDEO and TC) of rows 0 and 1. Row 0 now has a name and takes CAM1 in both
    // columns; row 1 has none and stays empty.
    g->SelectRange(2, 0, 3, 1);
    QTest::mouseDClick(p.dlg.GetSourceList()->viewport(), Qt::LeftButton, {},
                       p.dlg.GetSourceList()->CellRect(0, 0).center());
    QCoreApplication::processEvents();
    QCOMPARE(p.At(0, "VIDEO"), QString("CAM1"));
    QCOMPARE(p.At(0, "TC"), QString("CAM1"));
    QCOMPARE(p.At(1, "VIDEO"), QString());
    // A destination while column 0 is not selected writes nothing.
    g->ClearSelections();
    g->SelectRange(2, 3, 2, 3);
    QTest::mouseDClick(p.dlg.GetDestList()->viewport(), Qt::LeftButton, {},
                       p.dlg.GetDestList()->CellRect(0, 0).center());
    QCOMPARE(g->QuickGetText(0, 3), QString());
    // Clear Selected from a name clears the whole row; the Delete key too.
    g->ClearSelections();
    g->SelectRange(0, 0, 0, 0);
    p.dlg.FireCommand(Dlg::IDC_CLEAR_SELECTED);
    QCOMPARE(g->QuickGetText(0, 0), QString());
    QCOMPARE(p.At(0, "TC"), QString());
    // The id kept with the TC cell has to go along with its text; -1 means that the cell names
    // nothing.
    QCOMPARE(g->GetCellParam(3, 0), -1L);
    // Put writes straight into the grid, so this source can stand in a row without a destination,
    // which a double click would refuse.
    p.Put(2, "AUD1", "CAM2");
    g->GotoCell(p.Col("AUD1"), 2);
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Delete);
    QCOMPARE(p.At(2, "AUD1"), QString());
  }

  void getMatrixCurrentPasteAndSort() {
    Page<Dlg> p;
    p.dlg.FireCommand(Dlg::IDC_GET_CURRENT);
    // All destinations in id order, including RE1 without sources and MONé without a status
    // record.
    QCOMPARE(p.Column0(), (QStringList{"MON1", "VTR1", "RE1", "MON3", "MON\u00E9"}));
    QCOMPARE(p.Grid()->GetCellNumber(1, 0), 1);
    QCOMPARE(p.At(0, "VIDEO"), QString("CAM1"));
    QCOMPARE(p.At(0, "AUD10"), QString("CAM2"));
    QCOMPARE(p.At(1, "AUD1"), QString("CAM1"));
    // The name cell carries the destination id: row 3 is MON3, id 4.
    QCOMPARE(p.Grid()->GetCellParam(0, 3), 4L);

    vkui::ModalRecorder modal;
    QApplication::clipboard()->clear();
    p.Grid()->ClearSelections();
    p.Grid()->SelectRange(0, 1, 0, 1);
    // The answer has to be queued before the click, because the menu opens while the click is
    // being handled.
    modal.AnswerMenus({Dlg::ID_PASTE});
    QTest::mouseClick(p.Grid()->viewport(), Qt::RightButton, {}, p.Grid()->CellRect(0, 1).center());
    QCOMPARE(modal.Boxes().back().text, QString("Unable to get data from clipboard."));
    QCOMPARE(modal.Menus().back().items.size(), size_t(2));
    // CR LF lines, a field past the last column dropped, a last line without a break.
    QApplication::clipboard()->setText("A1\t1\tS1\tS2\tS3\tS4\tS5\tPAST\r\nB1\t0\tT1");
    modal.AnswerMenus({Dlg::ID_PASTE});
    QTest::mouseClick(p.Grid()->viewport(), Qt::RightButton, {}, p.Grid()->CellRect(0, 1).center());
    // Pasting starts at row 1, so A1 replaces VTR1 and B1 replaces RE1. The first line has eight
    // fields for seven columns: S1 to S5 fill columns 2 to 6 and PAST is dropped. The names are
    // taken as text, known to the maps or not.
    QCOMPARE(p.Column0(), (QStringList{"MON1", "A1", "B1", "MON3", "MON\u00E9"}));
    QCOMPARE(p.At(1, "AUD10"), QString("S5"));
    QCOMPARE(p.At(2, "VIDEO"), QString("T1"));
    QCOMPARE(p.At(0, "VIDEO"), QString("CAM1"));  // not in the text: kept
    // Copy with two blocks.
    p.Grid()->ClearSelections();
    p.Grid()->SelectRange(0, 0, 0, 0);
    p.Grid()->SelectRange(3, 3, 3, 3);
    modal.AnswerMenus({Dlg::ID_COPY});
    QTest::mouseClick(p.Grid()->viewport(), Qt::RightButton, {}, p.Grid()->CellRect(3, 3).center());
    QCOMPARE(modal.Boxes().back().text, QString("The selected area must be one contiguous block.\n"));
    // Heading double clicks: ascending first, then descending.
    QTest::mouseDClick(p.Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(p.Grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // The é sorts behind the digits, which puts MONé last here and first once the order is
    // reversed.
    QCOMPARE(p.Column0(), (QStringList{"A1", "B1", "MON1", "MON3", "MON\u00E9"}));
    QTest::mouseDClick(p.Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                       QPoint(p.Grid()->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    QCOMPARE(p.Column0().first(), QString("MON\u00E9"));
  }

  void filesSavedAndLoadedAcrossBothDialogs() {
    QTemporaryDir dir;
    vkui::ModalRecorder modal;
    Page<Dlg> std(1);
    std.dlg.FireCommand(Dlg::IDC_GET_CURRENT);
    // The boxes are set against the status, MON1 off and VTR1 on, so the LCK line in the file
    // shows that saving reads the grid and not the status map.
    std.Grid()->QuickSetNumber(1, 0, 0);
    std.Grid()->QuickSetNumber(1, 1, 1);
    // The chosen extension is replaced: one.txt is written as one.preset.
    modal.AnswerFiles({dir.filePath("one.txt")});
    std.dlg.FireCommand(Dlg::IDC_SAVE);
    QCOMPARE(modal.Files().back().choice.title, QString("Save Saltor 3000 Preset File..."));
    QCOMPARE(modal.Files().back().choice.filter, QString("Vorlign Preset Files (*.preset)|*.preset||"));
    // The local called std does not get in the way, since a name before :: is looked up among
    // namespaces and types only.
    const std::string text = FileText(dir.filePath("one.preset"));
    // The first line holds the time of creation and changes with every run, so it is cut off and
    // only its beginning is checked.
    const std::string body = text.substr(text.find("\r\n") + 2);
    QVERIFY(text.rfind("#MATRIX STATUS Preset, created: ", 0) == 0);
    // A row's LCK line comes before its SWX lines, which follow the columns. RE1 and MONé have
    // neither a source nor a lock and leave no line.
    QCOMPARE(QString::fromLatin1(body.c_str()),
             QString("SWX,MON1,CAM1,VIDEO\r\nSWX,MON1,VT5,AUD1\r\nSWX,MON1,CAM2,AUD8\r\nSWX,MON1,CAM2,AUD10\r\n"
                     "LCK,VTR1\r\nSWX,VTR1,CAM2,VIDEO\r\nSWX,VTR1,CAM1,AUD1\r\n"
                     "SWX,MON3,CAM1,VIDEO\r\nSWX,MON3,VT5,AUD8\r\n"));

    // Into the small-scale dialog: its columns by id; TC has no file line.
    Page<VkControl::CDlgSSSCMatrixPreset> small;
    modal.AnswerFiles({dir.filePath("one.preset")});
    small.dlg.FireCommand(Dlg::IDC_LOAD);
    QCOMPARE(modal.Files().back().choice.title, QString("Open Vorlign Preset File..."));
    // RE1 was not in the file, so MON3 moves up from row 3 to row 2.
    QCOMPARE(small.Column0().mid(0, 4), (QStringList{"MON1", "VTR1", "MON3", ""}));
    QCOMPARE(small.Grid()->GetCellNumber(1, 1), 1);
    QCOMPARE(small.At(0, "AUD10"), QString("CAM2"));
    QCOMPARE(small.At(2, "AUD8"), QString("VT5"));
    // And its save title.
    modal.AnswerFiles({dir.filePath("two.")});
    small.dlg.FireCommand(Dlg::IDC_SAVE);
    QCOMPARE(modal.Files().back().choice.title, QString("Save Tarvo3 Preset File..."));
    QVERIFY(QFile::exists(dir.filePath("two.preset")));

    // A wrong header: told, read all the same; A, B, A fill three rows; a
    // level no column has is dropped; a name in the ANSI code page.
    WriteFile(dir.filePath("odd.PRESET"),
              "not a preset\nSWX,MON1,CAM1,VIDEO\nSWX,VTR1,CAM2,VIDEO\r\n"
              "SWX,MON1,CAM2,NOLEVEL\r\nLCK,MON\xE9\r\nSWX,MON\xE9,CAM2,AUD8");
    Page<Dlg> other;
    modal.AnswerFiles({dir.filePath("odd.PRESET")});
    // The file is renamed after the answer is queued, so on a case-sensitive file system the load
    // succeeds only if the dialog turns the extension into lower case.
    QFile::rename(dir.filePath("odd.PRESET"), dir.filePath("odd.preset"));
    other.dlg.FireCommand(Dlg::IDC_LOAD);
    QCOMPARE(modal.Boxes().back().text, QString("Not a valid matrix preset file."));
    // A new row starts whenever the name differs from the line before, so MON1 appears twice. Its
    // second line still opens row 2 although NOLEVEL is dropped. The LCK and SWX lines of MONé
    // share row 3.
    QCOMPARE(other.Column0(), (QStringList{"MON1", "VTR1", "MON1", "MON\u00E9", ""}));
    QCOMPARE(other.At(2, "VIDEO"), QString());
    QCOMPARE(other.At(3, "AUD8"), QString("CAM2"));
    QCOMPARE(other.Grid()->GetCellNumber(1, 3), 1);
    // The é row saves back as the same byte.
    modal.AnswerFiles({dir.filePath("back")});
    other.dlg.FireCommand(Dlg::IDC_SAVE);
    QVERIFY(FileText(dir.filePath("back.preset")).find("LCK,MON\xE9\r\nSWX,MON\xE9,CAM2,AUD8\r\n") !=
            std::string::npos);

    // Header only empties the grid; a file that is not there keeps it.
    WriteFile(dir.filePath("empty.preset"), "#MATRIX STATUS Preset, created: 01/01/20 00:00:00\r\n");
    modal.AnswerFiles({dir.filePath("missing.preset")});
    other.dlg.FireCommand(Dlg::IDC_LOAD);
    QCOMPARE(other.Column0().first(), QString("MON1"));
    // Counted after the load of the missing file, so the comparison below covers the header-only
    // file alone, which must raise no box.
    const size_t boxes = modal.Boxes().size();
    modal.AnswerFiles({dir.filePath("empty.preset")});
    other.dlg.FireCommand(Dlg::IDC_LOAD);
    QCOMPARE(other.Column0(), (QStringList{"", "", "", "", ""}));
    QCOMPARE(other.Grid()->GetCellNumber(1, 3), 0);
    QCOMPARE(modal.Boxes().size(), boxes);

    // A preset that cannot be saved is told, naming the file.
    modal.AnswerFiles({dir.filePath("no/such/folder/x")});
    other.dlg.FireCommand(Dlg::IDC_SAVE);
    // The parent folder does not exist, so the file cannot be created. The message carries the
    // final path, with the extension already added.
    QVERIFY(modal.Boxes().back().text.contains(dir.filePath("no/such/folder/x.preset")));
    // Cancelled: nothing.
    modal.AnswerFiles({QString()});
    other.dlg.FireCommand(Dlg::IDC_SAVE);
  }
};

}  // namespace matrixpresettest

// The moc output is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
VK_QTEST_MAIN(matrixpresettest::MatrixPresetTest)
#include "test_matrix_preset.moc"
