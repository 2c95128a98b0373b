// The salvo editor driven like a user: adding groups with the first free
// default name, the full-groups text by variant, the entry grid's edits
// (used and cleared destinations, sources without a destination, mistyped
// names kept out of the model), double-clicked destinations and sources with
// blocks respected (never for reentries), group renames and deletes, and the
// page read-only during an online update.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOption>
#include <QtTest>

#include "SalvoBlockFixtures.h"
#include "QtTestMain.h"

namespace salvotest {
using SalvoDlg = VkControl::CDlgSalvoEditor;

namespace salvoeditortest {

// One salvo editor shown on its own model, with shortcuts for driving it as a user would. Every
// test builds its own page, so edits, hooks and boxes never carry over from one data row to the
// next, and checks active before it sends any input.
struct SalvoPage : ShownEditor<RecordingSalvoEditor> {
  explicit SalvoPage(SC_CONFIGURE_VERSION version, bool online = false)
      : ShownEditor(MakeSalvoModel(version), online) {}
  // Takes over a model the test has already changed. Extra groups, blocks or a lower group limit
  // go into the model first, so that the editor is filled from them.
  explicit SalvoPage(std::unique_ptr<CSCCommonCfg> model, bool online = false)
      : ShownEditor(std::move(model), online) {}
  MySourceCug* Entries() const { return editor->GetEntryGrid(); }
  MySourceCug* Dests() const { return editor->GetDestGrid(); }
  MySourceCug* Sources() const { return editor->GetSourceGrid(); }
  vkui::ListCtrl* Groups() const { return Control<vkui::ListCtrl>(SalvoDlg::IDC_GROUPS); }
  QString Status() const { return editor->GetStatusLine()->text(); }
  QString Cell(int col, long row) const { return Entries()->QuickGetText(col, row); }
  // An empty text means "clear this cell" and takes another helper than typing, so a data row can
  // ask for either with the same column.
  void Type(int col, long row, const QString& text) {
    if (text.isEmpty())
      EmptyCell(Entries(), col, row);
    else
      srctest::TypeInto(Entries(), col, row, text);
  }
  // Replaces the whole text of a field and then leaves it. The Delete key matters when text is
  // empty: keyClicks would send nothing and the old text would stay. Moving the focus to the group
  // list ends the edit, which is when the editor is expected to take the new text over.
  void TypeField(int id, const QString& text) {
    auto* edit = Control<QLineEdit>(id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    Groups()->setFocus();
    QCoreApplication::processEvents();
  }
  // Double-clicks the named row of a list grid.
  void Pick(MySourceCug* grid, const QString& name) {
    // The first row with the name is used, and the return after the double click keeps the loop
    // from reaching QFAIL. QFAIL itself returns only from Pick: the test is marked as failed, but
    // the calling function goes on with its next line.
    for (long r = 0; r < grid->RowCount(); ++r)
      if (grid->QuickGetText(0, r) == name) return DoubleClickCell(grid, 0, r);
    QFAIL(qPrintable("no row " + name));
  }
};

}  // namespace salvoeditortest

using salvoeditortest::SalvoPage;

// Qt Test runs the private slots in order and calls a slot once for each row of its _data partner.
// Since this Q_OBJECT class is declared in a .cpp file, the .moc include at the end is needed for
// it to link.
class SalvoEditorTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  // RENT1 is listed both as a destination and as a source for versions 1 and 2, and in neither
  // list for Tarvo.
  void thePageShowsGroupsEntriesAndPickers_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QStringList>("dests");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("V1") << 1 << QStringList{"MON1", "MON2", "REC1", "RENT1"}
                        << QStringList{"CAM1", "CAM2", "VTR1", "RENT1"};
    QTest::newRow("V2") << 2 << QStringList{"MON1", "MON2", "REC1", "RENT1"}
                        << QStringList{"CAM1", "CAM2", "VTR1", "RENT1"};
    QTest::newRow("Tarvo") << 4 << QStringList{"MON1", "MON2", "REC1"} << QStringList{"CAM1", "CAM2", "VTR1"};
  }
  void thePageShowsGroupsEntriesAndPickers() {
    QFETCH(int, version);
    QFETCH(QStringList, dests);
    QFETCH(QStringList, sources);
    SalvoPage p(static_cast<SC_CONFIGURE_VERSION>(version));
    QVERIFY(p.active);
    QCOMPARE(ListRows(p.Groups()), (QStringList{"NEWS", "SPORT"}));
    QCOMPARE(SelectedListRow(p.Groups()), 0);
    QCOMPARE(p.Control<QLineEdit>(SalvoDlg::IDC_NAME)->text(), QString("NEWS SALVO"));
    QCOMPARE(p.Control<QLineEdit>(SalvoDlg::IDC_NUMBER)->text(), QString("1"));
    MySourceCug* grid = p.Entries();
    QCOMPARE(grid->ColCount(), 4);
    // Row -1 is the heading row of the grid. The AUD heading also carries the level's id as its
    // cell parameter, checked two lines below.
    QCOMPARE(grid->QuickGetText(kColDest, -1), QString("Destination"));
    QCOMPARE(grid->QuickGetText(kColAud, -1), QString("AUD"));
    QCOMPARE(grid->GetCellParam(kColAud, -1), long(kAud));
    QCOMPARE(grid->QuickGetText(kColVid, -1), QString("VID"));
    // NEWS has two entries, in rows 0 and 1, yet the grid has 23 rows. Row 2 is the first free
    // one, where the editing tests type their new entries.
    QCOMPARE(grid->RowCount(), 3L + 20);
    QCOMPARE(ColumnTexts(grid, kColDest, 3), (QStringList{"MON1", "MON2", ""}));
    QCOMPARE(ColumnTexts(grid, kColAud, 3), (QStringList{"CAM2", "", ""}));
    QCOMPARE(ColumnTexts(grid, kColVid, 3), (QStringList{"CAM1", "VTR1", ""}));
    QCOMPARE(FilledRows(p.Dests()), dests);
    QCOMPARE(FilledRows(p.Sources()), sources);
    QCOMPARE(p.Dests()->RowCount(), long(dests.size()));
    // The fourth source row is RENT1 and its cell parameter is the source's id. Tarvo has only
    // three sources, so there is no such row to check.
    if (version != 4) QCOMPARE(p.Sources()->GetCellParam(0, 3), long(kRent));
    QVERIFY(p.Dests()->height() <= 150);
    // The second group is loaded on selection.
    ClickListRow(p.Groups(), 1);
    // SPORT has a single entry. The blank second row shows that MON2, which stood there for NEWS,
    // was cleared when the other group was loaded.
    QCOMPARE(ColumnTexts(grid, kColDest, 2), (QStringList{"REC1", ""}));
    QCOMPARE(p.Control<QLineEdit>(SalvoDlg::IDC_ENGNAME)->text(), QString("SPORT"));
    if (version == 2) SaveShot(p.editor.get(), "salvo_editor");
    // Filling the page and switching groups must not be recorded as edits.
    QVERIFY(p.editor->hooks.isEmpty());
  }

  // The four labels and their edits stand inside the Information box, below
  // its title; every label shows its text whole and the edits line up.
  void theInformationFieldsLineUpInsideTheirBox() {
    SalvoPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    auto* box = p.Control<QGroupBox>(SalvoDlg::IDC_INFORMATION);
    QVERIFY(box);
    // The box's inside: below the title, within the frame.
    QStyleOptionGroupBox option;
    // The option is filled by hand because QGroupBox keeps its own initStyleOption protected. Both
    // sub-controls are named so that the style lays the title out together with the frame.
    option.initFrom(box);
    option.text = box->title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
    // The contents rectangle is in the box's own coordinates, while the geometry of the labels and
    // edits is in their parent's, so it is moved by the box's position. The top is then pushed
    // below the title: for a box at y 20 with a contents top of 0 and a title bottom of 14, it
    // becomes max(20, 20 + 14 + 1) = 35.
    QRect inside = box->contentsRect().translated(box->pos());
    inside.setTop(std::max(inside.top(), box->y() + title.bottom() + 1));
    const int labels[] = {SalvoDlg::IDC_ENGNAME_LABEL, SalvoDlg::IDC_NICKNAME_LABEL, SalvoDlg::IDC_NAME_LABEL,
                          SalvoDlg::IDC_NUMBER_LABEL};
    const int edits[] = {SalvoDlg::IDC_ENGNAME, SalvoDlg::IDC_NICKNAME, SalvoDlg::IDC_NAME, SalvoDlg::IDC_NUMBER};
    for (int i = 0; i < 4; ++i) {
      auto* label = p.Control<QLabel>(labels[i]);
      QWidget* edit = p.Control<QWidget>(edits[i]);
      QVERIFY(label && edit);
      QVERIFY2(inside.contains(label->geometry()), qPrintable(label->text()));
      QVERIFY2(label->y() >= box->y() + box->contentsRect().top(), qPrintable(label->text()));
      QVERIFY2(inside.contains(edit->geometry()), qPrintable(label->text()));
      // Compares the width the text needs in the label's font with the width it has, so a label
      // whose text is cut off fails even when its rectangle lies inside the box.
      QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
               qPrintable(label->text()));
      QCOMPARE(edit->x(), p.Control<QWidget>(edits[0])->x());
      QCOMPARE(label->x(), p.Control<QWidget>(labels[0])->x());
      QCOMPARE(edit->y(), label->y());
      // QRect::right() is the last column inside the rectangle, so a label that ends directly
      // beside its edit passes and one overlapping it by a pixel fails.
      QVERIFY(label->geometry().right() < edit->x());
    }
    SaveShot(p.editor.get(), "salvo_editor_information");
  }

  // A default name counts as used when any one of the three name fields of a group holds it, hence
  // one row for each field.
  void addingTakesTheFirstUnusedName_data() {
    QTest::addColumn<QString>("usedAs");
    QTest::addColumn<QString>("name");
    QTest::newRow("nothing used") << ""
                                  << "SALVO1";
    QTest::newRow("SALVO1 as engineering name") << "eng"
                                                << "SALVO2";
    QTest::newRow("SALVO1 as nickname") << "nick"
                                        << "SALVO2";
    QTest::newRow("SALVO1 as name") << "name"
                                    << "SALVO2";
  }
  void addingTakesTheFirstUnusedName() {
    QFETCH(QString, usedAs);
    QFETCH(QString, name);
    auto model = MakeSalvoModel(SC_CONFIGURE_V2);
    // Group 3 gets SALVO1 in just the field under test and G3 in the other two, so only that field
    // can make the editor go on to SALVO2.
    if (!usedAs.isEmpty())
      AddGroup(*model, 3, usedAs == "eng" ? "SALVO1" : "G3", usedAs == "nick" ? "SALVO1" : "G3",
               usedAs == "name" ? "SALVO1" : "G3");
    SalvoPage p(std::move(model));
    QVERIFY(p.active);
    p.Click(SalvoDlg::IDC_ADD);
    // The model starts with groups 1 and 2, so the new group gets id 3, or 4 when the test has
    // added a group 3. The number in the default name is counted separately: with nothing used,
    // group 3 is called SALVO1.
    const uint16_t id = usedAs.isEmpty() ? 3 : 4;
    QCOMPARE(p.editor->hooks, QStringList{QStringLiteral("AddSvg %1 %2").arg(id).arg(name)});
    QCOMPARE(ListRows(p.Groups()).last(), name);
    QCOMPARE(SelectedListRow(p.Groups()), p.Groups()->GetItemCount() - 1);
    p2_salvo_group_data g{};
    // Reads the group back from the model, since the list and the fields could show a name that
    // was never stored. The lengths given to FieldOf, 32 and 8, bound the read of each character
    // field.
    QVERIFY(p.cfg->Config_Get_SalvoGrpData_ByID(id, &g));
    QCOMPARE(srctest::FieldOf(g.name, 32), name);
    QCOMPARE(srctest::FieldOf(g.nickName, 8), name);
    QCOMPARE(p.Control<QLineEdit>(SalvoDlg::IDC_ENGNAME)->text(), name);
    // The focus lands in the engineering name so the user can type over the default at once. The
    // blank first entry row below shows that the entries of NEWS are no longer displayed.
    QVERIFY(p.Control<QLineEdit>(SalvoDlg::IDC_ENGNAME)->hasFocus());
    QCOMPARE(p.Cell(kColDest, 0), QString());
    QCOMPARE(p.Status(), QString());
    QCOMPARE(p.cfg->IsModified(), 1);
  }

  // The same refusal is worded differently by variant. The 2 in the Tarvo text is the limit the
  // test sets, not a fixed number.
  void addingWithEveryGroupIdUsed_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("status");
    QTest::newRow("Tarvo") << 4 << "Salvo group items are full, and the max count is 2! So unable to add salvo entry.";
    QTest::newRow("V2") << 2 << "Required data missing, unable to add salvo entry.";
  }
  void addingWithEveryGroupIdUsed() {
    QFETCH(int, version);
    QFETCH(QString, status);
    auto model = MakeSalvoModel(static_cast<SC_CONFIGURE_VERSION>(version));
    // Lowering the limit to 2 makes the model's own two groups fill it. This has to come before
    // the next line, which moves the model into the page.
    model->SetMaxSalvoGrpCount(2);
    SalvoPage p(std::move(model));
    QVERIFY(p.active);
    p.Click(SalvoDlg::IDC_ADD);
    QCOMPARE(p.Status(), status);
    QCOMPARE(p.editor->GetStatusLine()->GetTextColor(), COLORREF(RGB(255, 0, 0)));
    QCOMPARE(ListRows(p.Groups()), (QStringList{"NEWS", "SPORT"}));
    QVERIFY(p.editor->hooks.isEmpty());
    // After the refused Add the editor's current group has id 0, although both groups are still
    // listed.
    QCOMPARE(int(p.editor->GetCurrentGroup().id), 0);
  }

  // Entries read "destination: AUD source/VID source" by id, with 0 for no source. In the hooks, #
  // is the entry, g the group and d the destination, followed by the sources as they are after the
  // edit. A source change ends with the level, as in [1 0->3 AUD]: source 0 became 3 on AUD.
  void entryGridEdits_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("column");  // the edited column's first three rows afterwards
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("hooks");
    // NEWS as the model starts: MON1 (1) takes CAM2 (2) on AUD and CAM1 (1) on VID, MON2 (2) takes
    // only VTR1 (3) on VID.
    const QStringList before{"1: 2/1", "2: 0/3"};
    QTest::newRow("destination used in another row")
        << kColDest << 0 << "MON2" << QStringList{"Destination is already used in this salvo group."}
        << QStringList{"MON1", "MON2", ""} << before << QStringList{};
    // The whole entry goes, sources included, and MON2 moves up into row 0. The model changes but
    // no hook is expected for it.
    QTest::newRow("clearing a destination deletes the entry")
        << kColDest << 0 << "" << QStringList{} << QStringList{"MON2", "", ""} << QStringList{"2: 0/3"}
        << QStringList{};
    // A source needs an entry to belong to, so without a destination the cell goes blank again. No
    // box is shown, just as for the two mistyped names below, where the old text returns.
    QTest::newRow("a source in a row without a destination")
        << kColVid << 2 << "CAM1" << QStringList{} << QStringList{"CAM1", "VTR1", ""} << before << QStringList{};
    QTest::newRow("a mistyped destination is refused")
        << kColDest << 0 << "MONX" << QStringList{} << QStringList{"MON1", "MON2", ""} << before << QStringList{};
    QTest::newRow("a mistyped source is refused")
        << kColVid << 0 << "CAMX" << QStringList{} << QStringList{"CAM1", "VTR1", ""} << before << QStringList{};
    // A new entry is stored as soon as its destination is entered, still without sources: 0/0.
    QTest::newRow("a new entry") << kColDest << 2 << "REC1" << QStringList{} << QStringList{"MON1", "MON2", "REC1"}
                                 << QStringList{"1: 2/1", "2: 0/3", "3: 0/0"}
                                 << QStringList{"AddSve #4 g1 d3 0/0 NEWS"};
    // The entry is changed in place: it keeps its number #1, its sources 2/1 and its position
    // ahead of MON2.
    QTest::newRow("a changed destination")
        << kColDest << 0 << "REC1" << QStringList{} << QStringList{"REC1", "MON2", ""}
        << QStringList{"3: 2/1", "2: 0/3"} << QStringList{"SveDesID #1 g1 d3 2/1 NEWS 1->3 MON1->REC1"};
    QTest::newRow("a changed source") << kColAud << 1 << "VTR1" << QStringList{} << QStringList{"CAM2", "VTR1", ""}
                                      << QStringList{"1: 2/1", "2: 3/3"}
                                      << QStringList{"SveSrcID #2 g1 d2 3/3 NEWS [1 0->3 AUD]"};
    // Emptying a source writes 0 for that level and keeps the entry, unlike emptying a
    // destination.
    QTest::newRow("an emptied source") << kColVid << 0 << "" << QStringList{} << QStringList{"", "VTR1", ""}
                                       << QStringList{"1: 2/0", "2: 0/3"}
                                       << QStringList{"SveSrcID #1 g1 d1 2/0 NEWS [0 1->0 VID]"};
  }
  void entryGridEdits() {
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, column);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, hooks);
    SalvoPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.Type(col, row, typed);
    QCOMPARE(p.Boxes(), boxes);
    QCOMPARE(ColumnTexts(p.Entries(), col, 3), column);
    QCOMPARE(EntriesOf(*p.cfg, 1), entries);
    QCOMPARE(p.editor->hooks, hooks);
    // The modified flag is derived from the expected entries: a refused edit leaves them as they
    // started and must leave the flag at 0 too.
    QCOMPARE(p.cfg->IsModified(), entries == QStringList({"1: 2/1", "2: 0/3"}) ? 0 : 1);
  }

  void doubleClickedDestinationsAndSources() {
    SalvoPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    // A destination goes only into the destination column, and only once.
    ClickCell(p.Entries(), kColVid, 2);
    // Picks go to the cell selected in the entry grid. Here that is a VID cell, so the destination
    // is ignored without a box.
    p.Pick(p.Dests(), "REC1");
    QCOMPARE(p.Cell(kColDest, 2), QString());
    ClickCell(p.Entries(), kColDest, 2);
    p.Pick(p.Dests(), "MON1");
    QCOMPARE(p.Boxes(), QStringList{"Destination is already used in this salvo group."});
    // The refused MON1 leaves the destination cell selected, so the next pick fills it without
    // another click. The single hook below shows that neither of the earlier picks reached the
    // model.
    p.Pick(p.Dests(), "REC1");
    QCOMPARE(p.Cell(kColDest, 2), QString("REC1"));
    QCOMPARE(p.editor->hooks, QStringList{"AddSve #4 g1 d3 0/0 NEWS"});
    // CAM2 onto VID of MON1 and MON2: blocked on MON2.
    p.editor->hooks.clear();
    ClickCell(p.Entries(), kColVid, 0);
    // Shift extends the selection to rows 0 and 1, so one pick is applied to both. The block is
    // judged row by row: MON1 takes CAM2 while MON2 keeps VTR1.
    ClickCell(p.Entries(), kColVid, 1, Qt::ShiftModifier);
    p.Pick(p.Sources(), "CAM2");
    QCOMPARE(p.Boxes().last(), QString("CAM2 is blocked of MON2."));
    QCOMPARE(ColumnTexts(p.Entries(), kColVid, 3), (QStringList{"CAM2", "VTR1", ""}));
    // The result is 2/2 because CAM2 was already the AUD source of MON1 and now replaces CAM1 on
    // VID as well.
    QCOMPARE(p.editor->hooks, QStringList{"SveSrcID #1 g1 d1 2/2 NEWS [0 1->2 VID]"});
    QCOMPARE(EntriesOf(*p.cfg, 1), (QStringList{"1: 2/2", "2: 0/3", "3: 0/0"}));
    QCOMPARE(p.cfg->IsModified(), 1);
  }

  void reentriesAreNeverBlocked() {
    auto model = MakeSalvoModel(SC_CONFIGURE_V2);
    // Every source blocked on MON1.
    AddBlock(*model, 3, kCam1, kMon1);
    // Only CAM1 and CAM2 are added here; the block of VTR1 on MON1 comes with the model, as the
    // last check of this test shows.
    AddBlock(*model, 4, kCam2, kMon1);
    SalvoPage p(std::move(model));
    QVERIFY(p.active);
    ClickCell(p.Entries(), kColAud, 0);
    // RENT1 as a source is accepted on MON1, where every plain source is blocked.
    p.Pick(p.Sources(), "RENT1");
    QCOMPARE(p.Cell(kColAud, 0), QString("RENT1"));
    // The reentry as destination takes any source.
    ClickCell(p.Entries(), kColDest, 2);
    p.Pick(p.Dests(), "RENT1");
    ClickCell(p.Entries(), kColVid, 2);
    p.Pick(p.Sources(), "VTR1");
    QVERIFY(p.Boxes().isEmpty());
    // RENT1 has id 50 on both sides: as the AUD source of MON1 and as the destination of the new
    // entry. MON1 also keeps CAM1 on VID despite the new block, so a block does not remove a
    // source that is already assigned.
    QCOMPARE(EntriesOf(*p.cfg, 1), (QStringList{"1: 50/1", "2: 0/3", "50: 0/3"}));
    // A plain destination still refuses its blocked sources.
    ClickCell(p.Entries(), kColVid, 0);
    p.Pick(p.Sources(), "VTR1");
    QCOMPARE(p.Boxes(), QStringList{"VTR1 is blocked of MON1."});
  }

  // For an accepted name, shown is the typed text; for a refused one it is the old text that must
  // come back. The group list displays engineering names, so listed changes in the first row only.
  void groupRenames_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("hooks");
    QTest::addColumn<QString>("listed");
    QTest::newRow("engineering name") << SalvoDlg::IDC_ENGNAME << "MORNING"
                                      << "MORNING" << QStringList{"SvgEngName 1 NEWS->MORNING"} << "MORNING";
    QTest::newRow("name") << SalvoDlg::IDC_NAME << "Morning news"
                          << "Morning news" << QStringList{"SvgName 1 NEWS SALVO->Morning news"} << "NEWS";
    QTest::newRow("nickname") << SalvoDlg::IDC_NICKNAME << "MORN"
                              << "MORN" << QStringList{"SvgNickName 1 NEWS->MORN"} << "NEWS";
    QTest::newRow("an empty engineering name") << SalvoDlg::IDC_ENGNAME << ""
                                               << "NEWS" << QStringList{} << "NEWS";
    QTest::newRow("a name of the other group") << SalvoDlg::IDC_NAME << "SPORT SALVO"
                                               << "NEWS SALVO" << QStringList{} << "NEWS";
  }
  void groupRenames() {
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, hooks);
    QFETCH(QString, listed);
    SalvoPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    p.TypeField(field, typed);
    QCOMPARE(p.editor->hooks, hooks);
    QCOMPARE(ListRows(p.Groups()).first(), listed);
    // The field itself is read only after a refusal, to see the old text restored. The stored name
    // is compared in both cases further down.
    if (hooks.isEmpty()) QCOMPARE(p.Control<QLineEdit>(field)->text(), shown);
    p2_salvo_group_data g{};
    QVERIFY(p.cfg->Config_Get_SalvoGrpData_ByID(1, &g));
    // Picks the field of the stored group that belongs to the edited control, with that field's
    // own length.
    const QString stored = field == SalvoDlg::IDC_ENGNAME ? srctest::FieldOf(g.engName, 8)
                           : field == SalvoDlg::IDC_NAME  ? srctest::FieldOf(g.name, 32)
                                                          : srctest::FieldOf(g.nickName, 8);
    QCOMPARE(stored, shown);
    // A refused name is put back silently, with nothing in the status line.
    QCOMPARE(p.Status(), QString());
  }

  // The Group Number is the group's id: whatever enables the page's
  // controls, typing into it changes nothing, after an Add too.
  void theGroupNumberStaysReadOnly() {
    for (auto version : {SC_CONFIGURE_V1, SC_CONFIGURE_V2, SC_CONFIGURE_TARVO}) {
      SalvoPage p(version);
      QVERIFY(p.active);
      // The second round goes on with the same page after an Add, so a control update made by
      // adding is covered as well.
      for (bool added : {false, true}) {
        if (added) {
          p.Click(SalvoDlg::IDC_ADD);
        }
        auto* number = p.Control<QLineEdit>(SalvoDlg::IDC_NUMBER);
        QVERIFY(number->isReadOnly());
        const QString shown = number->text();
        // Click, type and Tab away, as a user would; leaving the field is included because other
        // fields are taken over at that point.
        QTest::mouseClick(number, Qt::LeftButton, {}, number->rect().center());
        QTest::keyClicks(number, "999");
        QTest::keyClick(number, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(number->text(), shown);
        const int row = SelectedListRow(p.Groups());
        // Selecting another group and coming back reloads the field from the model, which would
        // reveal a changed id. Before the Add this goes from row 0 to 1 and back; afterwards the
        // new group is in row 2 and the detour is through row 0.
        ClickListRow(p.Groups(), row == 0 ? 1 : 0);
        ClickListRow(p.Groups(), row);
        QCOMPARE(number->text(), shown);
        QVERIFY(number->isReadOnly());
      }
    }
  }

  void closingCommitsThePendingName() {
    SalvoPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    auto* edit = p.Control<QLineEdit>(SalvoDlg::IDC_NAME);
    edit->setFocus();
    edit->selectAll();
    // The selected text is replaced by typing, and the focus stays in the field. Nothing has ended
    // the edit yet, so closing the window is what must commit it.
    QTest::keyClicks(edit, "LATE");
    p.editor->close();
    QCOMPARE(p.editor->hooks, QStringList{"SvgName 1 NEWS SALVO->LATE"});
  }

  // With the group itself deleted, no entries are left for group 1. Deleting entries offline
  // leaves "2: 0/0": MON1 is gone, while MON2 has lost only its VID source.
  void deletingGroupsAndEntries_data() {
    QTest::addColumn<bool>("online");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("group offline") << false << "group" << QStringList{} << QStringList{"SPORT"} << QStringList{};
    QTest::newRow("group online") << true << "group" << QStringList{"Cannot delete salvo group data in online mode."}
                                  << QStringList{"NEWS", "SPORT"} << QStringList{"1: 2/1", "2: 0/3"};
    QTest::newRow("entries offline") << false << "entries" << QStringList{} << QStringList{"NEWS", "SPORT"}
                                     << QStringList{"2: 0/0"};
    QTest::newRow("entries online") << true << "entries"
                                    << QStringList{"Cannot delete salvo entry data in online mode."}
                                    << QStringList{"NEWS", "SPORT"} << QStringList{"1: 2/1", "2: 0/3"};
  }
  void deletingGroupsAndEntries() {
    QFETCH(bool, online);
    QFETCH(QString, action);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, entries);
    SalvoPage p(SC_CONFIGURE_V2);
    QVERIFY(p.active);
    // The mode is switched after the page was filled offline, so the refusal has to come from the
    // delete actions themselves and not from controls disabled while filling.
    p.cfg->SetOnlineUpdating(online ? 1 : 0);
    if (action == "group") {
      p.Click(SalvoDlg::IDC_DELETE);
    } else {
      // Row 0 whole, and the VID source of row 1.
      ClickCell(p.Entries(), kColDest, 0);
      // The range covers all of MON1's cells, and the Ctrl click adds the VID cell of MON2 without
      // dropping them. One Delete key then handles both: a selected destination removes its entry,
      // a source selected alone is just cleared.
      p.Entries()->SelectRange(kColDest, 0, kColVid, 0);
      ClickCell(p.Entries(), kColVid, 1, Qt::ControlModifier);
      QTest::keyClick(p.Entries(), Qt::Key_Delete);
      QCoreApplication::processEvents();
    }
    QCOMPARE(p.Boxes(), boxes);
    QCOMPARE(ListRows(p.Groups()), groups);
    QCOMPARE(EntriesOf(*p.cfg, 1), entries);
    // The next group moves into the first row and must be selected and loaded there, fields and
    // entries alike.
    if (action == "group" && !online) {
      QCOMPARE(SelectedListRow(p.Groups()), 0);
      QCOMPARE(p.Control<QLineEdit>(SalvoDlg::IDC_ENGNAME)->text(), QString("SPORT"));
      QCOMPARE(p.Cell(kColDest, 0), QString("REC1"));
    }
    if (action == "entries" && !online) QCOMPARE(ColumnTexts(p.Entries(), kColDest, 2), (QStringList{"MON2", ""}));
  }

  void filledDuringOnlineUpdateThePageIsReadOnly() {
    // Here the online state is set before the page is filled, unlike in the delete tests. The name
    // field is expected to be read-only, while the buttons and the grids are disabled.
    SalvoPage p(SC_CONFIGURE_V2, true);
    QVERIFY(p.active);
    QVERIFY(p.Control<QLineEdit>(SalvoDlg::IDC_ENGNAME)->isReadOnly());
    QVERIFY(!p.Control(SalvoDlg::IDC_ADD)->isEnabled());
    QVERIFY(!p.Control(SalvoDlg::IDC_DELETE)->isEnabled());
    for (MySourceCug* grid : {p.Entries(), p.Dests(), p.Sources()}) QVERIFY(!grid->isEnabled());
    // The data is still loaded and readable, even though nothing can be edited.
    QCOMPARE(p.Cell(kColDest, 0), QString("MON1"));
    SaveShot(p.editor.get(), "salvo_editor_online");
  }
};

}  // namespace salvotest

VK_QTEST_MAIN(salvotest::SalvoEditorTest)
#include "test_salvo_editor.moc"
