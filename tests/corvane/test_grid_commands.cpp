// The grid commands of the source and destination pages: the context menu,
// copy, cut, paste, delete, the fills, the increments, add range and column
// locking, as tables over both editors with the hooks and stored records;
// and the mends (updated rows reported as updates, the target's own record
// excepted from the duplicate test, tieline sources kept online).
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "SourceEditorFixtures.h"
#include "corvane/editors/DlgAddItemRange.h"
#include "QtTestMain.h"

using srctest::DestPage;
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
using srctest::MakeDestModel;
using srctest::Put;
using srctest::SaveShot;
using srctest::SourceCommandPage;

namespace test_grid_commands {

// One expected level value after a command. The level is one-based, as the model counts it, so the
// check reads array slot level - 1, and id is the record id, not the grid row.
struct CmdValue {
  uint16_t id;
  uint16_t level;
  int value;
};

using CmdSetup = std::function<void(CSCCommonCfg&)>;

// One command over one block of either editor and what it leaves.
struct CmdCase {
  const char* name;
  bool dest;
  SC_CONFIGURE_VERSION version;
  // Menu command id. As the tables use them, 2001 is copy and increment, 2002 auto increment, 2003
  // to 2006 fill down, up, right and left, 2007 copy, 2008 cut, 2009 paste, 2010 delete, 2011
  // select all, 2012 auto increment block, and 2014 add range.
  int command;
  // Start column, start row, end column, end row, zero-based with both ends included: {kColAud, 0,
  // kColAud, 2} is three rows of one column.
  vkgrid::Block block;
  QString clipboard;
  // Compared as a whole list in call order, so an empty list asserts that the editor reported
  // nothing, and a hook called three times has to be listed three times.
  QStringList hooks;  // "Levels 2", "Add 4", "EngName 3" ...
  QStringList boxes;
  std::vector<CmdValue> values;
  // Last and defaulted, so that a row needing no change to the model can leave it out. It runs
  // before the page is built, because the page takes ownership of the model.
  CmdSetup setup = nullptr;
};

// Runs one case on a fresh model and page. The checks are QtTest macros, which return only from
// this function when they fail, so a failed case skips its own remaining checks while the caller's
// loop goes on with the next case. That is why the messages carry the case name.
template <class Page>
void RunCmdCase(const CmdCase& c) {
  vkui::ModalRecorder recorder;
  auto cfg = MakeDestModel(c.version);
  if (c.setup) c.setup(*cfg);
  Page p(std::move(cfg));
  // A null QString means the case does not touch the clipboard, which then keeps what an earlier
  // case left there; null is distinct from an empty text, which would be set.
  if (!c.clipboard.isNull()) QGuiApplication::clipboard()->setText(c.clipboard);
  // Queued for every case, though only the row deletions ask a question. Without it a case that
  // deletes rows would have no Yes to go on with.
  recorder.AnswerBoxes({IDYES});
  p.Command(recorder, c.command, c.block.startCol, c.block.startRow, c.block.endCol, c.block.endRow);
  QStringList hooks, boxes;
  for (const auto& h : p.editor->calls) hooks << QStringLiteral("%1 %2").arg(h.hook).arg(h.id);
  for (const auto& b : recorder.Boxes()) boxes << b.text;
  QVERIFY2(hooks == c.hooks, qPrintable(QString::fromLatin1(c.name) + ": " + hooks.join(", ")));
  QVERIFY2(boxes == c.boxes, qPrintable(QString::fromLatin1(c.name) + ": " + boxes.join(" | ")));
  for (const CmdValue& v : c.values) {
    const auto stored = p.Stored(v.id);
    int value = 0;
    // Sources hold input and destinations hold output, so the choice has to be made at compile
    // time: the branch for the other record type would not compile for this page.
    if constexpr (std::is_same_v<typename Page::Record, p2_com_source_data>)
      value = stored.input[v.level - 1];
    else
      value = stored.output[v.level - 1];
    QVERIFY2(value == v.value,
             qPrintable(QStringLiteral("%1: id %2 level %3 holds %4").arg(c.name).arg(v.id).arg(v.level).arg(value)));
  }
}

void RunCmd(const CmdCase& c) {
  if (c.dest)
    RunCmdCase<DestPage>(c);
  else
    RunCmdCase<SourceCommandPage>(c);
}

// Stores a further destination, for cases that need more rows than the standard model has. The
// number is derived from the id, so id 4 becomes number 204, and levels other than VID and AUD
// stay 0 from the initialiser.
void CmdAddDest(CSCCommonCfg& cfg, uint16_t id, const char* name, uint16_t vid, uint16_t aud) {
  p2_com_destination_data d{};
  d.id = id;
  d.number = static_cast<uint16_t>(200 + id);
  Put(d.engName, name);
  Put(d.nickName, name);
  Put(d.name, name);
  d.output[kVid - 1] = vid;
  d.output[kAud - 1] = aud;
  // A refused record would make the case test a different model, so the run is aborted here
  // instead of failing later with a misleading message.
  if (!cfg.Config_Set_DestData(&d)) qFatal("destination refused");
}

// The source counterpart, numbered from 100, so id 7 becomes number 107. All its inputs stay 0,
// which leaves only the names to matter in a copy and increment.
void CmdAddSource(CSCCommonCfg& cfg, uint16_t id, const char* name) {
  p2_com_source_data s{};
  s.id = id;
  s.number = static_cast<uint16_t>(100 + id);
  Put(s.engName, name);
  Put(s.nickName, name);
  Put(s.name, name);
  if (!cfg.Config_Set_SrcData(&s)) qFatal("source refused");
}

// The blank at the end belongs to the expected text. Message texts are compared exactly, so
// trimming it would fail the cases that use it.
const QString kRepeatedPaste =
    QStringLiteral("The Paste data has repeated output, the repeated output will be set 0. ");
const QString kRepeatedIncr =
    QStringLiteral("The Auto Increment has repeated output, the repeated output will be set 0. ");

// Flattens the first recorded menu to its ids in order, with -1 standing for a separator. With no
// menu shown the result is empty, which matches none of the expected lists, so the caller's check
// returns before it indexes the first menu.
std::vector<int> CmdMenuIds(const vkui::ModalRecorder& r) {
  std::vector<int> ids;
  if (!r.Menus().empty())
    for (const auto& item : r.Menus()[0].items) ids.push_back(item.id);
  return ids;
}

}  // namespace test_grid_commands

using namespace test_grid_commands;

class TestGridCommands : public QObject {
  Q_OBJECT

 private slots:
  // QtTest calls this before the other slots. Pointing XDG_CONFIG_HOME at a temporary directory
  // keeps settings written by the pages out of the user's own configuration and keeps the user's
  // settings from influencing the results.
  void initTestCase() {
    QVERIFY(configHome_.isValid());
    qputenv("XDG_CONFIG_HOME", configHome_.path().toLocal8Bit());
  }

  void theMenuOffersItsEntriesByColumnPermissionVariantAndEditor() {
    // The full offline list for a name column. The online rows are spelled out instead of being
    // built from it because entries drop out of the middle: 2008 goes in every online case, and
    // 2010 goes as well when the column holds names.
    const std::vector<int> common = {2007, 2008, 2009, 2010, 2011, -1, 2001, -1, 2014};
    // The tail comes first in the argument list but is appended last. The head is taken by value,
    // so growing it leaves the common list unchanged for the next row.
    auto with = [&](std::vector<int> tail, std::vector<int> head) {
      head.insert(head.end(), tail.begin(), tail.end());
      return head;
    };
    // Each row varies one or more of editor, version, online state and column. Level columns add
    // the fills and increments; 2003 and 2004 are offered for sources but not for destinations,
    // and the number column lacks 2009 because numbers are not pasted.
    struct CmdMenuCase {
      const char* name;
      bool dest;
      SC_CONFIGURE_VERSION version;
      bool online;
      int col;
      std::vector<int> ids;
    } cases[] = {
        {"source level offline", false, SC_CONFIGURE_V2, false, kColVid,
         with({2002, 2012, -1, 2003, 2004, 2005, 2006, -1, 1000}, common)},
        {"source level online",
         false,
         SC_CONFIGURE_V2,
         true,
         kColVid,
         {2007, 2009, 2010, 2011, -1, 2001, -1, 2014, 2002, 2012, -1, 2003, 2004, 2005, 2006}},
        {"source level Tarvo", false, SC_CONFIGURE_TARVO, false, kColVid,
         with({2002, 2012, -1, 2003, 2004, 2005, 2006}, common)},
        {"source name offline", false, SC_CONFIGURE_V1, false, kColName, common},
        {"source name online", false, SC_CONFIGURE_V2, true, kColName, {2007, 2009, 2011, -1, 2001, -1, 2014}},
        {"source number", false, SC_CONFIGURE_V2, false, kColNumber, {2007, 2008, 2010, 2011, -1, 2001, -1, 2014}},
        {"destination level offline", true, SC_CONFIGURE_V2, false, kColAud,
         with({2002, 2012, -1, 2005, 2006, -1, 1000}, common)},
        {"destination level online",
         true,
         SC_CONFIGURE_V2,
         true,
         kColAud,
         {2007, 2009, 2010, 2011, -1, 2001, -1, 2014, 2002, 2012, -1, 2005, 2006}},
        {"destination level Tarvo", true, SC_CONFIGURE_TARVO, false, kColAud,
         with({2002, 2012, -1, 2005, 2006, -1, 1000}, common)},
        {"destination name online", true, SC_CONFIGURE_V1, true, kColPanel, {2007, 2009, 2011, -1, 2001, -1, 2014}},
    };
    for (const CmdMenuCase& c : cases) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeDestModel(c.version);
      // Set before the page is built, so the page sees the online state from its start.
      cfg->SetOnlineUpdating(c.online ? 1 : 0);
      std::vector<vkui::MenuItem> items;
      if (c.dest) {
        DestPage p(std::move(cfg));
        p.Click(c.col, 0, Qt::RightButton);
      } else {
        SourceCommandPage p(std::move(cfg));
        p.Click(c.col, 0, Qt::RightButton);
      }
      QVERIFY2(CmdMenuIds(recorder) == c.ids, c.name);
      for (const auto& item : recorder.Menus()[0].items) {
        // A separator must not carry a text, otherwise it would be an entry with an id no command
        // answers to.
        if (item.id == -1) QVERIFY2(item.text.isEmpty(), c.name);
        // In a Qt menu text a single ampersand marks the shortcut letter; the doubled one is shown
        // as one plain ampersand.
        if (item.id == 2001) QVERIFY2(item.text == "Copy && Increment", c.name);
      }
    }
  }

  void lockColumnsFromTheTopHeading() {
    vkui::ModalRecorder recorder;
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    QHeaderView* top = p.grid->horizontalHeader();
    // Five pixels inside the section's left edge, so the point belongs to the panel column and not
    // to the border with its neighbour.
    const QPoint at(top->sectionViewportPosition(kColPanel) + 5, top->height() / 2);
    // One answer for each of the two menus below. Both are 2013: the same command locks and
    // unlocks, and only its text and effect change with the grid's state.
    recorder.AnswerMenus({2013, 2013});
    emit top->customContextMenuRequested(at);
    QCOMPARE(recorder.Menus()[0].items.size(), size_t(1));
    QCOMPARE(recorder.Menus()[0].items[0].text, QStringLiteral("Lock Columns"));
    // Choosing it on the panel column locks three columns; the second choice must bring the count
    // back to 0 and not merely clear the flag.
    QCOMPARE(p.grid->LockedColumns(), 3);
    QCOMPARE(p.grid->IsLockColumns(), 1);
    emit top->customContextMenuRequested(at);
    QCOMPARE(recorder.Menus()[1].items[0].text, QStringLiteral("Unlock Columns"));
    QCOMPARE(p.grid->LockedColumns(), 0);
    QCOMPARE(p.grid->IsLockColumns(), 0);
  }

  void fillsAndIncrements() {
    // Worked values: auto increment starts from the first row's output, 4 on AUD, and writes 5 and
    // 6 below it without reporting the first row. The block form counts across and then down, so a
    // 1 in the first cell gives 1, 2, 3 in row 0 and 4, 5, 6 in row 1. Fill down reads the top row
    // and fill up the bottom row, and an empty row there ends the command with a message and no
    // hook.
    const CmdCase cases[] = {
        // The start is raised to the first level column; the row that holds
        // the value already reports nothing more than its change.
        {"fill right",
         false,
         SC_CONFIGURE_V2,
         2005,
         {kColPanel, 0, kColTc, 1},
         QString(),
         {"Levels 1", "Levels 2"},
         {},
         {{1, kVid, 1}, {1, kTc, 1}, {2, kVid, 2}, {2, kTc, 2}}},
        {"fill right, destination level check",
         true,
         SC_CONFIGURE_V2,
         2005,
         {kColAud, 1, kColTc, 1},
         QString(),
         {"Levels 2"},
         {},
         {{2, kVid, 0}, {2, kTc, 0}, {2, kAud, 20}}},
        {"fill left",
         true,
         SC_CONFIGURE_V1,
         2006,
         {kColAud, 2, kColTc, 2},
         QString(),
         {"Levels 3"},
         {},
         {{3, kAud, 0}, {3, kVid, 0}}},
        {"fill of one column ends",
         true,
         SC_CONFIGURE_V1,
         2005,
         {kColAud, 0, kColAud, 2},
         QString(),
         {},
         {},
         {{1, kAud, 4}}},
        {"fill down",
         false,
         SC_CONFIGURE_V2,
         2003,
         {kColAud, 0, kColVid, 1},
         QString(),
         {"Levels 2"},
         {},
         {{2, kAud, 1}, {2, kVid, 1}}},
        {"fill up",
         false,
         SC_CONFIGURE_V2,
         2004,
         {kColAud, 0, kColAud, 1},
         QString(),
         {"Levels 1"},
         {},
         {{1, kAud, 2}}},
        {"fill down from an empty row",
         false,
         SC_CONFIGURE_V2,
         2003,
         {kColAud, 3, kColAud, 4},
         QString(),
         {},
         {"The first row of the selected area must contain a valid source."},
         {}},
        {"fill up to an empty row",
         false,
         SC_CONFIGURE_V2,
         2004,
         {kColAud, 2, kColAud, 3},
         QString(),
         {},
         {"The bottom row of the selected area must contain a valid source."},
         {}},
        {"auto increment",
         true,
         SC_CONFIGURE_V1,
         2002,
         {kColAud, 0, kColAud, 2},
         QString(),
         {"Levels 2", "Levels 3"},
         {},
         {{2, kAud, 5}, {3, kAud, 6}}},
        // Row 2 conflicts with its own VID 6 (a shared component): it gets 0,
        // row 3 counts on from 6.
        {"auto increment over a conflict",
         true,
         SC_CONFIGURE_V2,
         2002,
         {kColAud, 0, kColAud, 3},
         QString(),
         {"Levels 2", "Levels 3", "Levels 4"},
         {kRepeatedIncr},
         {{2, kAud, 5}, {3, kAud, 0}, {4, kAud, 7}},
         [](CSCCommonCfg& cfg) {
           // The change goes through the returned pointer into the model itself, so the page built
           // afterwards starts with the conflicting VID.
           cfg.Config_Get_Destination(3)->output[kVid - 1] = 6;
           // The block spans rows 0 to 3, and this record gives row 3 something to number, which
           // is what shows that counting goes on to 7 after the refused 6.
           CmdAddDest(cfg, 4, "MON4", 0, 0);
         }},
        {"auto increment from an empty row",
         true,
         SC_CONFIGURE_V2,
         2002,
         {kColAud, 3, kColAud, 4},
         QString(),
         {},
         {"The first row of the selected area must contain a valid destination."},
         {}},
        {"auto increment block",
         false,
         SC_CONFIGURE_V2,
         2012,
         {kColAud, 0, kColTc, 1},
         QString(),
         {"Levels 1", "Levels 2"},
         {},
         {{1, kAud, 1}, {1, kVid, 2}, {1, kTc, 3}, {2, kAud, 4}, {2, kVid, 5}, {2, kTc, 6}}},
        {"auto increment block of one column ends",
         false,
         SC_CONFIGURE_V2,
         2012,
         {kColTc, 0, kColTc, 1},
         QString(),
         {},
         {},
         {{1, kTc, 0}}},
        {"auto increment block from 0 over two columns",
         true,
         SC_CONFIGURE_V2,
         2012,
         {kColVid, 2, kColTc, 2},
         QString(),
         {},
         {},
         {{3, kTc, 0}}},
    };
    // Model and page are rebuilt for each case, so the rows do not depend on each other's results
    // or on their order.
    for (const CmdCase& c : cases) RunCmd(c);
  }

  void pasteAndDelete() {
    // Parsing rules by example: "6\n\n7" fills two rows, while "6\r\n\r\n7" fills three and writes
    // 0 in the middle one. A comma inside a number is dropped, so "1,024" becomes 1024, which is
    // why that case first raises the level to 2048 outputs. "17" is refused with a message and the
    // stored 4 stays, whereas a repeated output is replaced by 0. A pasted new row is reported as
    // one Add with id 51, not as separate name and level changes.
    const CmdCase cases[] = {
        {"paste a line",
         false,
         SC_CONFIGURE_V2,
         2009,
         {kColAud, 0, kColTc, 0},
         "7\t8\t9",
         {"Levels 1"},
         {},
         {{1, kAud, 7}, {1, kVid, 8}, {1, kTc, 9}}},
        // One cell over three selected columns is pasted three times.
        {"paste repeated across",
         false,
         SC_CONFIGURE_V2,
         2009,
         {kColAud, 1, kColTc, 1},
         "5",
         {"Levels 2", "Levels 2", "Levels 2"},
         {},
         {{2, kAud, 5}, {2, kVid, 5}, {2, kTc, 5}}},
        {"paste wider than the selection",
         false,
         SC_CONFIGURE_V2,
         2009,
         {kColAud, 0, kColAud, 0},
         "1\t2\t3\t4\t5\t6\t7",
         {},
         {},
         {{1, kAud, 1}}},
        {"two line feeds are one break",
         true,
         SC_CONFIGURE_V1,
         2009,
         {kColTc, 0, kColTc, 0},
         "6\n\n7",
         {"Levels 1", "Levels 2"},
         {},
         {{1, kTc, 6}, {2, kTc, 7}}},
        {"CR LF twice leaves an empty line",
         true,
         SC_CONFIGURE_V1,
         2009,
         {kColTc, 0, kColTc, 0},
         "6\r\n\r\n7",
         {"Levels 1", "Levels 2", "Levels 3"},
         {},
         {{1, kTc, 6}, {2, kTc, 0}, {3, kTc, 7}}},
        {"a last line ending in a tab",
         false,
         SC_CONFIGURE_V2,
         2009,
         {kColAud, 0, kColAud, 0},
         "9\t",
         {"Levels 1"},
         {},
         {{1, kAud, 9}}},
        {"letters and commas",
         true,
         SC_CONFIGURE_V1,
         2009,
         {kColAud, 0, kColTc, 0},
         "1,024\tab\t12",
         {"Levels 1"},
         {},
         {{1, kAud, 1024}, {1, kVid, 1}, {1, kTc, 12}},
         [](CSCCommonCfg& cfg) { cfg.Config_Get_Level(kAud)->numOutputs = 2048; }},
        // Refused as a typed value is: the stored output stays.
        {"above the level",
         true,
         SC_CONFIGURE_V1,
         2009,
         {kColAud, 0, kColAud, 0},
         "17",
         {"Levels 1"},
         {QStringLiteral("The value in this field is larger than defined by the level definition.")},
         {{1, kAud, 4}}},
        {"another component's output",
         true,
         SC_CONFIGURE_V2,
         2009,
         {kColTc, 0, kColTc, 0},
         "9",
         {"Levels 1"},
         {},
         {{1, kTc, 9}}},
        {"a repeated output",
         true,
         SC_CONFIGURE_V2,
         2009,
         {kColAud, 2, kColAud, 2},
         "2",
         {"Levels 3"},
         {kRepeatedPaste},
         {{3, kAud, 0}}},
        {"a new row",
         false,
         SC_CONFIGURE_V2,
         2009,
         {kColName, 3, kColAud, 3},
         "CAM9\tPNL9\tCAMERA 9\t4",
         {"Add 51"},
         {},
         {{51, kAud, 4}}},
        {"a name only stores nothing", true, SC_CONFIGURE_V2, 2009, {kColName, 3, kColName, 3}, "MON9", {}, {}, {}},
        {"a duplicate name",
         false,
         SC_CONFIGURE_V2,
         2009,
         {kColName, 0, kColName, 0},
         "CAM1",
         {"Levels 1"},
         {"The incremental name( CAM1 ) is a duplicate."},
         {}},
        {"below the last row", false, SC_CONFIGURE_V2, 2009, {kColAud, 22, kColAud, 22}, "1\n2", {}, {}, {}},
        {"delete level cells",
         true,
         SC_CONFIGURE_V2,
         2010,
         {kColAud, 0, kColVid, 1},
         QString(),
         {"Levels 1", "Levels 2"},
         {},
         {{1, kAud, 0}, {1, kVid, 0}, {2, kAud, 0}, {2, kVid, 0}}},
        {"delete rows",
         true,
         SC_CONFIGURE_V2,
         2010,
         {kColName, 0, kColLong, 1},
         QString(),
         {},
         {"The selected area will cause the deletion of the selected destinations.\nDo you wish to continue?"},
         {}},
        {"cut rows",
         false,
         SC_CONFIGURE_V2,
         2008,
         {kColName, 1, kColName, 1},
         QString(),
         {},
         {"The selected area will cause the deletion of the selected sources.\nDo you wish to continue?"},
         {}},
    };
    for (const CmdCase& c : cases) RunCmd(c);
  }

  // The block starts in the number column, so the first pasted cell lines up with it. The 999 has
  // to be consumed and dropped: CAMX must still land in the name column and not shift left.
  void ctrlVFromTheNumberColumnNeverRenumbersAndAnEmptyClipboardIsSaid() {
    vkui::ModalRecorder recorder;
    SourceCommandPage p(MakeDestModel(SC_CONFIGURE_V2));
    QGuiApplication::clipboard()->setText(QStringLiteral("999\tCAMX"));
    p.grid->ClearSelections();
    p.grid->GotoCell(kColNumber, 0);
    p.grid->SelectRange(kColNumber, 0, kColName, 0);
    p.grid->setFocus();
    QTest::keyClick(p.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(p.Stored(1).number, uint16_t(101));
    QCOMPARE(FieldOf(p.Stored(1).engName, 8), QStringLiteral("CAMX"));
    // The dropped number is not reported either; the one pasted row gives exactly these two hooks,
    // and no box is shown for the skipped cell.
    QCOMPARE(p.editor->Hooks(), QStringList({"EngName", "Levels"}));
    QVERIFY(recorder.Boxes().empty());
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(p.grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(recorder.Boxes().size(), size_t(1));
    QCOMPARE(recorder.Boxes()[0].text, QStringLiteral("Unable to get data from clipboard."));
    // Still the two calls of the first paste, so the failed one changed nothing.
    QCOMPARE(p.editor->calls.size(), size_t(2));
  }

  // Rows 0 and 1 are MON1 and MON2. Once they are gone the remaining REC1 has to move up to row 0
  // with an empty row under it, which proves that the grid was reloaded from the model and not
  // merely blanked.
  void deletingRowsRebuildsTheGrid() {
    vkui::ModalRecorder recorder;
    DestPage p(MakeDestModel(SC_CONFIGURE_V2));
    recorder.AnswerBoxes({IDYES});
    p.Command(recorder, 2010, kColName, 0, kColName, 1);
    QCOMPARE(p.cfg->GetDestinationsInfo().size(), size_t(1));
    QCOMPARE(p.Text(kColName, 0), QStringLiteral("REC1"));
    QCOMPARE(p.Text(kColName, 1), QString());
    // The suffix matters: QCOMPARE wants both sides of the same type, and the row count is a long.
    QCOMPARE(p.grid->RowCount(), 23L);
    // Deleting whole rows goes through none of the recorded hooks, unlike clearing level cells,
    // which reports Levels for each row.
    QVERIFY(p.editor->calls.empty());
    // No leaves everything.
    recorder.AnswerBoxes({IDNO});
    p.Command(recorder, 2010, kColName, 0, kColName, 0);
    QCOMPARE(p.cfg->GetDestinationsInfo().size(), size_t(1));
  }

  void copyAndCutTakeOneBlock() {
    vkui::ModalRecorder recorder;
    SourceCommandPage p(MakeDestModel(SC_CONFIGURE_V2));
    // A known text, so that the comparison after the copy cannot pass on something left over from
    // another test.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    p.Command(recorder, 2007, kColName, 0, kColPanel, 1);
    // Tabs part the columns and line feeds part the rows, with no line feed after the last one.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CAM1\tCAM1\nCAM2\tCAM2"));
    // Adds a second block to the one still selected by the copy above, leaving two blocks that do
    // not touch.
    p.grid->SelectRange(kColAud, 2, kColAud, 2);
    recorder.AnswerMenus({2007});
    // The click falls inside the first block, so the selection survives it and the copy command
    // meets both blocks.
    p.Click(kColName, 0, Qt::RightButton);
    QCOMPARE(recorder.Boxes().back().text, QStringLiteral("The selected area must be one contiguous block.\n"));
    // The refused copy must leave the earlier text in place instead of copying one of the two
    // blocks.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CAM1\tCAM1\nCAM2\tCAM2"));
    // Cut on level cells copies and clears them.
    p.Command(recorder, 2008, kColAud, 0, kColAud, 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1\n2"));
    QCOMPARE(p.Stored(1).input[kAud - 1], uint16_t(0));
    // Select All takes every cell.
    p.Command(recorder, 2011, kColAud, 0, kColAud, 0);
    // Starting from a single cell, the selection has to become one block reaching the last column
    // and row, counted from zero.
    const auto blocks = p.grid->SelectedBlocks();
    QCOMPARE(blocks.size(), size_t(1));
    QCOMPARE(blocks[0].endCol, p.grid->ColCount() - 1);
    QCOMPARE(blocks[0].endRow, p.grid->RowCount() - 1);
  }

  // A cut whose text the clipboard did not take keeps the rows and the
  // level cells and says so; once the clipboard takes it they go.
  void aCutKeepsItsCellsWhenTheClipboardFails() {
    // Installs a clipboard writer for one round of the loop. The writer is static to the grid
    // class and the lambda refers to locals of the round, so it has to be taken out on every way
    // out of the round, including the return of a failed check.
    struct ClipboardScope {
      explicit ClipboardScope(vkgrid::GridCtrl::ClipboardWriter w) {
        vkgrid::GridCtrl::SetClipboardWriter(std::move(w));
      }
      // An empty writer is put back, so later tests do not call into the lambda of a finished
      // round.
      ~ClipboardScope() { vkgrid::GridCtrl::SetClipboardWriter({}); }
    };
    const QString kAsk = QStringLiteral(
        "The selected area will cause the deletion of the selected destinations.\nDo you wish to continue?");
    const QString kRefused = QStringLiteral("Unable to copy data to clipboard.");
    // The order of the boxes is part of the rule: for rows the question comes first and the
    // refusal after it, because copying is tried only after a Yes and deleting only after a
    // successful copy. Level cells are cut without a question.
    const struct {
      const char* name;
      bool rows;  // destination rows, else source level cells
      bool takes;
      QStringList boxes;
      QString written;
    } cases[] = {
        {"rows, the clipboard refuses", true, false, {kAsk, kRefused}, QStringLiteral("MON1\nMON2")},
        {"rows, the clipboard takes", true, true, {kAsk}, QStringLiteral("MON1\nMON2")},
        {"levels, the clipboard refuses", false, false, {kRefused}, QStringLiteral("1\n2")},
        {"levels, the clipboard takes", false, true, {}, QStringLiteral("1\n2")},
    };
    for (const auto& c : cases) {
      QStringList written;
      // Declared after the list it fills, and therefore destroyed before it, so the writer is gone
      // before its captured list is.
      ClipboardScope scope([&](const QString& text) {
        written << text;
        return c.takes;
      });
      vkui::ModalRecorder recorder;
      recorder.AnswerBoxes({IDYES});
      QStringList boxes;
      if (c.rows) {
        DestPage p(MakeDestModel(SC_CONFIGURE_V2));
        p.Command(recorder, 2008, kColName, 0, kColName, 1);
        // A refused clipboard keeps all three destinations. A successful cut removes MON1 and
        // MON2, leaving REC1 to move up to row 0.
        QVERIFY2(p.cfg->GetDestinationsInfo().size() == (c.takes ? 1u : 3u), c.name);
        QVERIFY2(p.Text(kColName, 0) == QString::fromLatin1(c.takes ? "REC1" : "MON1"), c.name);
      } else {
        SourceCommandPage p(MakeDestModel(SC_CONFIGURE_V2));
        p.Command(recorder, 2008, kColAud, 0, kColAud, 1);
        QVERIFY2(p.Stored(1).input[kAud - 1] == (c.takes ? 0 : 1), c.name);
        QVERIFY2(p.Stored(2).input[kAud - 1] == (c.takes ? 0 : 2), c.name);
        // Only the refused cut must be silent; after a successful one hooks are expected and are
        // not compared here.
        QVERIFY2(c.takes || p.editor->calls.empty(), c.name);
      }
      for (const auto& b : recorder.Boxes()) boxes << b.text;
      QVERIFY2(boxes == c.boxes, qPrintable(QString::fromLatin1(c.name) + ": " + boxes.join(" | ")));
      // Exactly one write, also when it is refused, so the cut does not try a second time.
      QVERIFY2(written == QStringList{c.written}, qPrintable(QString::fromLatin1(c.name) + ": " + written.join(" | ")));
    }
  }

  void onlineDeletingIsRefusedAndKeysSkipThePermissionTests() {
    vkui::ModalRecorder recorder;
    auto cfg = MakeDestModel(SC_CONFIGURE_V2);
    cfg->SetOnlineUpdating(1);
    SourceCommandPage p(std::move(cfg));
    p.grid->GotoCell(kColName, 1);
    p.grid->setFocus();
    // Online, Delete on a name cell does nothing at all, not even a question or a refusal.
    QTest::keyClick(p.grid, Qt::Key_Delete);
    QVERIFY(recorder.Boxes().empty());
    recorder.AnswerBoxes({IDYES});
    // The menu does not offer cut online, but the key reaches it all the same. It asks, copies and
    // only then meets the refusal to delete, so two boxes appear and the clipboard holds CAM2
    // although the three sources remain.
    QTest::keyClick(p.grid, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(recorder.Boxes().size(), size_t(2));
    QCOMPARE(recorder.Boxes()[1].text, QStringLiteral("Cannot delete source in online mode."));
    QCOMPARE(p.cfg->GetSourcesInfo().size(), size_t(3));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("CAM2"));
    QVERIFY(p.editor->calls.empty());
  }

  void onlineDeleteOnATielineCellKeepsTheTielineSource() {
    // Both modes run on the same cell, so the offline round shows that the delete does work there
    // and that the online result is a real exception.
    for (bool online : {true, false}) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeDestModel(SC_CONFIGURE_V2);
      cfg->SetOnlineUpdating(online ? 1 : 0);
      SourceCommandPage p(std::move(cfg));
      // Checks the starting point: the cell shows a tieline input, not a plain number, otherwise
      // the delete would test the ordinary path.
      QCOMPARE(p.Text(kColVid, 2), QStringLiteral("5 On AUD"));
      p.Command(recorder, 2010, kColVid, 2, kColVid, 2);
      // Without a change item for it the controller would keep the
      // tieline source while the model lost it.
      QCOMPARE(p.cfg->GetTielineSrcsInfo().size(), size_t(online ? 1 : 0));
      QCOMPARE(p.Text(kColVid, 2), online ? QStringLiteral("5 On AUD") : QStringLiteral("0"));
    }
  }

  void copyAndIncrement() {
    // In the first case row 1 already holds the name the count arrives at, so it is not reported;
    // id 3 gets its three names updated and keeps input 3, and the empty rows become ids 51 and 52
    // with input 0. CAMERA99 cannot grow because CAMERA100 has nine characters and the field takes
    // eight.
    const CmdCase cases[] = {
        // Existing rows are updated, empty rows added.
        {"over rows with and without records",
         false,
         SC_CONFIGURE_V2,
         2001,
         {kColName, 0, kColName, 4},
         QString(),
         {"EngName 3", "NickName 3", "Name 3", "Add 51", "Add 52"},
         {},
         {{3, kAud, 3}, {51, kAud, 0}, {52, kAud, 0}}},
        {"from a name that cannot grow",
         false,
         SC_CONFIGURE_V2,
         2001,
         {kColName, 0, kColName, 1},
         QString(),
         {},
         {"Can't increase this name"},
         {},
         [](CSCCommonCfg& cfg) { Put(cfg.Config_Get_Source(1)->engName, "CAMERA99"); }},
        {"from a level column",
         true,
         SC_CONFIGURE_V2,
         2001,
         {kColAud, 0, kColAud, 1},
         QString(),
         {},
         {"The selected block must start in one of the name columns."},
         {}},
        {"from an empty row",
         true,
         SC_CONFIGURE_V2,
         2001,
         {kColName, 3, kColName, 4},
         QString(),
         {},
         {"The first row of the selected area must contain a valid destination."},
         {}},
        // Row 3 (id 7) would become VTR2, which id 4 holds: the duplicate
        // test excepts the target's id 7, not the row's index + 1.
        {"a name of another record",
         false,
         SC_CONFIGURE_V2,
         2001,
         {kColName, 2, kColName, 3},
         QString(),
         {},
         {"The incremental name( VTR2 ) is a duplicate."},
         {},
         [](CSCCommonCfg& cfg) {
           // Id 7 is added before id 4 so that it takes row 3. In the other order row 3 would be
           // id 4 itself, already named VTR2, and the case would no longer tell the record's id
           // from its row index + 1.
           CmdAddSource(cfg, 7, "X1");
           CmdAddSource(cfg, 4, "VTR2");
         }},
    };
    for (const CmdCase& c : cases) RunCmd(c);

    // The table compares levels only, so the names and numbers are checked on a run of their own.
    // The long name counts up along with the short one, and an updated record keeps its own
    // number, 103.
    vkui::ModalRecorder recorder;
    SourceCommandPage p(MakeDestModel(SC_CONFIGURE_V2));
    p.Command(recorder, 2001, kColName, 0, kColName, 2);
    QCOMPARE(FieldOf(p.Stored(2).engName, 8), QStringLiteral("CAM2"));
    QCOMPARE(FieldOf(p.Stored(3).name, 32), QStringLiteral("CAMERA 3"));
    QCOMPARE(p.Stored(3).number, uint16_t(103));
    QCOMPARE(p.Text(kColName, 2), QStringLiteral("CAM3"));
  }

  void addRange() {
    // The names list may be shorter than the count: five names from CAMERA98 end after CAMERA99,
    // since the next would not fit. A start of 0 stays 0 for each record, while a start of 15
    // gives 15, 16 and then 0, as the AUD level ends at 16.
    struct CmdRangeCase {
      const char* name;
      bool dest;
      QString count, base;
      int aud;  // start output or input on AUD
      QStringList names;
      std::vector<int> auds;
    } cases[] = {
        {"three sources", false, "3", "CAM5", 5, {"CAM5", "CAM6", "CAM7"}, {5, 6, 7}},
        {"names that stop growing", true, "5", "CAMERA98", 0, {"CAMERA98", "CAMERA99"}, {0, 0}},
        {"outputs that pass the level", true, "3", "OUT1", 15, {"OUT1", "OUT2", "OUT3"}, {15, 16, 0}},
    };
    for (const CmdRangeCase& c : cases) {
      vkui::ModalRecorder recorder;
      auto cfg = MakeDestModel(SC_CONFIGURE_V2);
      // The handler plays the user while the dialog is open. The cast relies on the add range
      // command opening this dialog and no other; the title check further down covers only which
      // editor it was opened for.
      recorder.AnswerModal([&](QDialog& d) {
        auto& dlg = static_cast<VkControl::CDlgAddItemRange&>(d);
        dlg.GetCountEdit()->setText(c.count);
        dlg.GetGrid()->QuickSetText(0, 0, c.base);
        // Row 0 holds the base name, so the search starts at 1. The AUD row is found by the level
        // id stored as the parameter of its side heading, column -1, so the test does not depend
        // on the order of the levels.
        for (long r = 1; r < dlg.GetGrid()->RowCount(); ++r)
          if (dlg.GetGrid()->GetCellParam(-1, r) == kAud) dlg.GetGrid()->QuickSetNumber(0, r, c.aud);
        dlg.FireCommand(IDOK);
        return dlg.result();
      });
      QStringList names;
      std::vector<int> auds;
      // A generic lambda, because the two pages are unrelated types to it. A failed check inside
      // it returns only from the lambda, and the comparisons after it still run.
      auto collect = [&](auto& p) {
        recorder.AnswerBoxes({IDOK});
        p.Command(recorder, 2014, kColName, 0, kColName, 0);
        for (const auto& h : p.editor->calls) {
          // The records added are collected from the hooks, in the order reported, so a record
          // stored without an Add would be missing from the names and fail the comparison below.
          QVERIFY2(h.hook == "Add", c.name);
          const auto s = p.Stored(h.id);
          names << FieldOf(s.engName, 8);
          if constexpr (std::is_same_v<std::decay_t<decltype(s)>, p2_com_source_data>)
            auds.push_back(s.input[kAud - 1]);
          else
            auds.push_back(s.output[kAud - 1]);
        }
        // The standard model fills rows 0 to 2, so the first added record stands in row 3, and the
        // cursor must be moved to its name.
        QVERIFY2(p.grid->CurrentRow() == 3 && p.grid->CurrentCol() == kColName, c.name);
        QVERIFY2(p.Text(kColName, 3) == c.names[0], c.name);
      };
      if (c.dest) {
        DestPage p(std::move(cfg));
        collect(p);
      } else {
        SourceCommandPage p(std::move(cfg));
        collect(p);
      }
      // The size is tested first so that the title is read only when a dialog was recorded.
      QVERIFY2(recorder.Modals().size() == 1 &&
                   recorder.Modals()[0].title == (c.dest ? "Add A Range Of Destinations" : "Add A Range Of Sources"),
               c.name);
      QVERIFY2(names == c.names, qPrintable(QString::fromLatin1(c.name) + ": " + names.join(',')));
      QVERIFY2(auds == c.auds, c.name);
    }
  }

 private:
  // Lives as long as the test object, so the directory exists for all the tests and is removed
  // with its contents at the end.
  QTemporaryDir configHome_;
};

// The moc file is included after this because the Q_OBJECT class is defined in a source file and
// not in a header; without it the class's meta object, through which QtTest finds the slots, would
// not be linked in.
VK_QTEST_MAIN(TestGridCommands)
#include "test_grid_commands.moc"
