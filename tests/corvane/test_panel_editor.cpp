// The panel editor driven like a user: the panel grid's layout in both
// interfaces, address, name, type, IP and description edits, Add with the
// panel-id dialog, Delete, the panel-specific grid's layouts and edits, the
// panel-id dialog on its own, and a panel removed behind the page.
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QtTest>

#include "PanelEditorFixtures.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "corvane/panelconfig/DlgSetPanelID.h"
#include "corvane/panelconfig/NumberEdit.h"
#include "vkshared/PanelModelNames.h"

using namespace paneltest;
using VkControl::CDlgPanelEditor;
using VkControl::CDlgSetPanelID;

namespace paneleditortest {

// Maps each type code to its display text in the order given, so a comparison with the drop-down
// checks the order of the entries as well as their presence.
QStringList TypeTexts(std::initializer_list<int> ranges) {
  QStringList out;
  for (int code : ranges) out << QString::fromStdString(VkControl::PanelTypeText(static_cast<uint32_t>(code)));
  return out;
}

// Answers the panel-id dialog: types the text (when given) and presses OK;
// the dialog's own result tells whether it closed.
std::function<int(QDialog&)> AnswerId(const QString& text) {
  // The text is captured by value, so the returned function stays usable after AnswerId has
  // returned. Null and empty differ here: a null text leaves the proposed id in the field, while
  // an empty but non-null one clears the field and types nothing.
  return [text](QDialog& d) {
    // The cast is unchecked, so this answer may be registered only where the next modal dialog is
    // the panel-id dialog.
    auto& dlg = static_cast<CDlgSetPanelID&>(d);
    if (!text.isNull()) {
      dlg.GetIdEdit()->clear();
      QTest::keyClicks(dlg.GetIdEdit(), text);
    }
    // The result is reset first so that a value left from before cannot pass for acceptance. If
    // the dialog refuses the id, the 0 stays and the function reports IDCANCEL.
    dlg.setResult(0);
    dlg.FireCommand(IDOK);
    return dlg.result() == IDOK ? int(IDOK) : int(IDCANCEL);
  };
}

}  // namespace paneleditortest

using namespace paneleditortest;

// The slots that build a PanelPage act on the editor by typing, choosing or firing commands, then
// compare up to four things: the text in the grids, the record from Stored(), the message boxes in
// boxes, and the hook calls logged in editor->calls. An edit that changes the model but logs the
// wrong call fails just like one that stores the wrong value.
class PanelEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this slot by its name once, before the first test, so the run starts with no
  // active window.
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  // Builds one page per combination of variant and interface and compares its columns, headings,
  // type list and read-only cells with the table's row.
  void panelGridLayout() {
    // The third variant offers the types of the first plus 37 and 38. Codes such as 8, 13 and 18
    // are in neither list, so their appearing in the drop-down fails the comparison.
    const QStringList v3Types =
        TypeTexts({3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 37, 38});
    const QStringList v1Types =
        TypeTexts({3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26});
    // 33 is left out between 32 and 34 because its text equals that of 29; the list shows that
    // text once, under the lower code.
    const QStringList tarvoTypes = TypeTexts({29, 30, 31, 32, 34, 35, 36});
    const struct {
      SC_CONFIGURE_VERSION version;
      bool old;
      const char* heading0;
      // Width 0 means the column is hidden. The first variant shows no IP column (column 3), and
      // the new interface shows no salvo column (column 5).
      int ipWidth, salvoWidth;
      QStringList types;
    } cases[] = {
        {SC_CONFIGURE_V1, true, "\nAddress", 0, 100, v1Types},
        {SC_CONFIGURE_V3, true, "\nAddress", 100, 100, v3Types},
        {SC_CONFIGURE_V3, false, "\nAddress", 100, 0, v3Types},
        {SC_CONFIGURE_TARVO, false, "\nPanel ID", 100, 0, tarvoTypes},
    };
    for (const auto& c : cases) {
      PanelPage p(MakePanelModel(c.version, c.old));
      const QString label = QStringLiteral("v%1 old %2").arg(int(c.version)).arg(c.old);
      // Opening the page and moving through the panels changes nothing.
      for (const PanelSpec& s : kPanels) p.Select(s.id);
      QVERIFY2(p.cfg->IsModified() == 0, qPrintable(label));
      QCOMPARE(p.Grid()->ColCount(), 8);
      // Row -1 addresses the column headings, just as column -1 addresses the row headings in the
      // property grids. The leading line break is part of the heading's text and has to match too.
      QCOMPARE(p.Grid()->QuickGetText(0, -1), QString::fromLatin1(c.heading0));
      QCOMPARE(p.Grid()->QuickGetText(7, -1), QStringLiteral("\nDescription"));
      QVERIFY2(p.Grid()->ColWidth(3) == c.ipWidth, qPrintable(label));
      QVERIFY2(p.Grid()->ColWidth(5) == c.salvoWidth, qPrintable(label));
      QCOMPARE(p.Grid()->ColWidth(0), 50);
      QCOMPARE(p.Grid()->ColWidth(7), 200);
      // QCOMPARE wants the same type on both sides, hence the cast of the array size to the long
      // that RowCount returns.
      QCOMPARE(p.Grid()->RowCount(), long(std::size(kPanels)));
      // The label holds one type text per line. Empty parts are skipped so that a line break at
      // either end does not count as a type.
      QCOMPARE(p.editor->BuildPanelDropdownLabel().split('\n', Qt::SkipEmptyParts), c.types);
      // The text 29 and 33 share gives the lower code.
      QCOMPARE(p.editor->PanelTypeStringToEnum(QString::fromStdString(VkControl::PanelTypeText(33))), 29u);
      const long row = p.RowOf(1);
      vkgrid::GridCell cell;
      p.Grid()->GetCellIndirect(1, row, &cell);
      // The name can be edited in the list only in the old interface. In the new one the list
      // serves for choosing a panel, and the properties grid takes the edits.
      QVERIFY2(cell.GetReadOnly() == !c.old, qPrintable(label));
      // The same cell object is filled again, now from column 4. That column shows the name of the
      // data key list and is read-only in both interfaces, because the list is chosen in the
      // panel-specific grid.
      p.Grid()->GetCellIndirect(4, row, &cell);
      QVERIFY(cell.GetReadOnly());
      QCOMPARE(p.Grid()->QuickGetText(4, row), QStringLiteral("DK9"));
      QCOMPARE(p.Properties()->isVisible(), !c.old);
    }
  }

  // Saves pictures of both interfaces in two variants for viewing. Nothing is compared here, so a
  // changed look does not fail the test.
  void pictures() {
    for (auto version : {SC_CONFIGURE_V3, SC_CONFIGURE_TARVO}) {
      for (bool old : {true, false}) {
        PanelPage p(MakePanelModel(version, old));
        p.Select(version == SC_CONFIGURE_V3 ? 1 : 4);
        vktest::SaveShot(p.editor.get(),
                         QStringLiteral("panel_editor_v%1_%2").arg(int(version)).arg(old ? "old" : "new"));
      }
    }
    // Panel 3 gets a picture of its own because its panel-specific grid has two columns, one for
    // each display.
    PanelPage p(MakePanelModel(SC_CONFIGURE_V3, false));
    p.Select(3);
    vktest::SaveShot(p.editor.get(), QStringLiteral("panel_editor_v3_stat26"));
  }

  // Types into the address cell of panel 1 on a fresh page for each case. The outcome decides
  // which checks follow, since the same cell can move, delete or create a panel.
  void addressEdits() {
    enum Outcome { kRestored, kReaddressed, kDeleted, kNoEdit };
    const struct {
      const char* name;
      const char* text;
      bool online;
      Outcome outcome;
    } cases[] = {
        {"own address", "1", false, kRestored},
        {"used address", "2", false, kRestored},
        {"above maximum", "2000", false, kRestored},
        {"free address", "9", false, kReaddressed},
        {"cleared", "", false, kDeleted},
        {"letters dropped", "1a.", false, kRestored},
        {"online readdress", "9", true, kNoEdit},
        {"online clearing", "", true, kNoEdit},
    };
    for (const auto& c : cases) {
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
      // The mode has to be set before typing, because the address cell's key filter depends on it.
      p.cfg->SetOnlineUpdating(c.online ? 1 : 0);
      const long row = p.RowOf(1);
      PanelPage::TypeInto(p.Grid(), 0, row, QString::fromLatin1(c.text));
      const QString label = QString::fromLatin1(c.name);
      // No address edit in the table may log a hook call or raise a message box, whether it is
      // accepted or refused. This is checked before the switch because the deletion case goes on
      // to add a panel, which does log a call.
      QVERIFY2(p.editor->calls.isEmpty(), qPrintable(label + ": " + p.editor->calls.join(';')));
      // The message argument may be evaluated even when the check passes, so the first box is read
      // only if there is one.
      QVERIFY2(p.boxes.Boxes().empty(),
               qPrintable(label + ": " + (p.boxes.Boxes().empty() ? QString() : p.boxes.Boxes()[0].text)));
      switch (c.outcome) {
        case kRestored:
          QVERIFY2(p.Grid()->QuickGetText(0, row) == QStringLiteral("1"), qPrintable(label));
          // Address 9 is checked as well, so a refused edit that still left a second record behind
          // would be noticed.
          QVERIFY2(p.Stored(1) && !p.Stored(9), qPrintable(label));
          break;
        case kNoEdit:  // online the filter drops every digit; what is left is refused silently
          QVERIFY2(p.Stored(1) && !p.Stored(9), qPrintable(label));
          QVERIFY2(!p.Grid()->QuickGetText(0, row).contains(QLatin1Char('9')), qPrintable(label));
          break;
        case kReaddressed:
          QVERIFY(!p.Stored(1));
          QVERIFY(p.Stored(9));
          // P9 is the name panel 1 had before the edit. Finding it at address 9 shows that the
          // record moved with its data; a newly added panel would be called Panel-9.
          QCOMPARE(QString::fromLatin1(p.Stored(9)->name), QStringLiteral("P9"));
          // The cell's parameter holds the address the row stands for, so it has to follow the
          // text; a stale 1 would tie the row to a panel that is gone.
          QCOMPARE(p.Grid()->GetCellParam(0, row), 9L);
          break;
        case kDeleted:
          QVERIFY(!p.Stored(1));
          // The emptied row stays, and typing a free address creates a panel again.
          QCOMPARE(p.Grid()->RowCount(), long(std::size(kPanels)));
          QCOMPARE(p.Grid()->QuickGetText(1, row), QString());
          // Parameter 0 marks a row without a panel. That is why the next address typed here
          // creates a panel instead of moving one.
          QCOMPARE(p.Grid()->GetCellParam(0, row), 0L);
          PanelPage::TypeInto(p.Grid(), 0, row, QStringLiteral("12"));
          QVERIFY(p.Stored(12));
          // The new panel gets the third variant's default type 9 and its own address as requestor
          // code, the same defaults that the Add button gives.
          QCOMPARE(p.Stored(12)->panelType, 9);
          QCOMPARE(p.Stored(12)->requesterCode, uint16_t(12));
          QCOMPARE(p.editor->calls, QStringList{"AddPanel 12"});
          break;
      }
    }
  }

  // The address cell takes only a decimal number, typed or pasted, in the
  // panel list (old interface) and in the properties' Address row: other
  // text is refused with a message, and every cell shows the stored address,
  // also after the page is opened again. A number past 16 bits is no other
  // address.
  void addressTextsThatAreNoNumber() {
    // Typing delivers the text key by key and pasting delivers it in one piece, so both ways into
    // the cell need cases. A pasted "1,2" loses its separator and ends as address 12.
    enum How { kTyped, kPasted };
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      bool oldInterface;
      uint16_t panel;
      How how;
      const char* text;
      uint16_t stored;  // the panel's address afterwards
      const char* box;  // nullptr: none
    } cases[] = {
        {"list, dotted, typed", SC_CONFIGURE_V3, true, 1, kTyped, "10.0.0.50", 1,
         R"(The panel address "10.0.0.50" is not a decimal number.)"},
        {"list, dotted, pasted", SC_CONFIGURE_V3, true, 1, kPasted, "10.0.0.50", 1,
         R"(The panel address "10.0.0.50" is not a decimal number.)"},
        {"list, letters, pasted", SC_CONFIGURE_V3, true, 1, kPasted, "12ab", 1,
         R"(The panel address "12ab" is not a decimal number.)"},
        {"list, past 16 bits", SC_CONFIGURE_V3, true, 1, kTyped, "65546", 1, nullptr},
        {"list, a free address", SC_CONFIGURE_V3, true, 1, kTyped, "12", 12, nullptr},
        {"list, a free address pasted with a separator", SC_CONFIGURE_V3, true, 1, kPasted, "1,2", 12, nullptr},
        {"properties, dotted, typed", SC_CONFIGURE_V3, false, 1, kTyped, "10.0.0.50", 1,
         R"(The panel address "10.0.0.50" is not a decimal number.)"},
        {"properties, letters, typed", SC_CONFIGURE_V3, false, 1, kTyped, "abc", 1,
         R"(The panel address "abc" is not a decimal number.)"},
        {"properties, a free address", SC_CONFIGURE_V3, false, 1, kTyped, "12", 12, nullptr},
        {"small scale list, dotted, typed", SC_CONFIGURE_TARVO, true, 4, kTyped, "10.0.0.50", 4,
         R"(The panel address "10.0.0.50" is not a decimal number.)"},
        {"small scale properties, dotted, pasted", SC_CONFIGURE_MELKO, false, 4, kPasted, "10.0.0.50", 4,
         R"(The panel address "10.0.0.50" is not a decimal number.)"},
    };
    for (const auto& c : cases) {
      const QString label = QString::fromLatin1(c.name);
      PanelPage p(MakePanelModel(c.version, c.oldInterface));
      QVERIFY2(p.active, c.name);
      p.Select(c.panel);
      // The cast gives both branches of the conditional one pointer type. In the properties grid
      // the address is row 0, whichever panel is selected; in the list the row has to be looked
      // up.
      MyCug* grid = c.oldInterface ? static_cast<MyCug*>(p.Grid()) : p.Properties();
      const long row = c.oldInterface ? p.RowOf(c.panel) : 0;
      if (!c.oldInterface) QVERIFY2(grid->QuickGetText(-1, row) == QStringLiteral("Address"), c.name);
      // Reached by the mouse: a double click opens the cell's editor.
      const QPoint at = grid->CellRect(0, row).center();
      // QTest sends mouse events straight to the given widget, even if another one covers it. This
      // check makes sure that a user's click at that point would reach the grid too.
      QVERIFY2(p.editor->childAt(grid->viewport()->mapTo(p.editor.get(), at)) == grid->viewport(), c.name);
      if (c.how == kTyped) {
        PanelPage::TypeInto(grid, 0, row, QString::fromLatin1(c.text));
      } else {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(c.text));
        // A double click's first press chooses the cell.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        QLineEdit* edit = grid->EditCtrl();
        // The keys below go to this editor directly, so it must be open and hold the focus first;
        // otherwise the paste would prove nothing about what a user can do.
        QVERIFY2(edit && grid->IsEditing() && QApplication::focusWidget() == edit, c.name);
        // Selecting everything makes the paste replace the old address. Without it the clipboard
        // text would be inserted next to the 1 or 4 already there.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Return);
        // Two rounds, so that work queued while the first one runs is also done before the model
        // is read.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
      }
      QStringList boxes;
      for (const auto& b : p.boxes.Boxes()) boxes << b.text;
      // The whole list is compared, so a second message box fails the case just as a missing one
      // does.
      QVERIFY2(boxes == (c.box ? QStringList{QString::fromLatin1(c.box)} : QStringList{}),
               qPrintable(label + ": " + boxes.join('|')));
      QVERIFY2(p.Stored(c.stored), c.name);
      // When the address changed, the old one must be free again; otherwise the edit would have
      // copied the panel instead of moving it.
      QVERIFY2(c.stored == c.panel || !p.Stored(c.panel), c.name);
      // This also catches a number cut to 16 bits: 65546 - 65536 = 10, so a truncated address
      // would turn up as panel 10.
      QVERIFY2(!p.Stored(10), c.name);  // nor the first number of the text
      const QString shown = QString::number(c.stored);
      const long listRow = p.RowOf(c.stored);
      // RowOf gives -1 for an address that is not listed, and row -1 is the heading row, so the
      // row is tested before its text is read.
      QVERIFY2(listRow >= 0 && p.Grid()->QuickGetText(0, listRow) == shown,
               qPrintable(label + ": " + p.Grid()->QuickGetText(0, listRow)));
      if (!c.oldInterface)
        QVERIFY2(p.Properties()->QuickGetText(0, 0) == shown,
                 qPrintable(label + ": " + p.Properties()->QuickGetText(0, 0)));
      p.Reopen();
      // The properties grid shows the selected panel, so the panel has to be chosen again after
      // reopening before its Address row can be compared.
      p.Select(c.stored);
      QVERIFY2(p.Grid()->QuickGetText(0, p.RowOf(c.stored)) == shown, c.name);
      if (!c.oldInterface) QVERIFY2(p.Properties()->QuickGetText(0, 0) == shown, c.name);
    }
  }

  // Requestor code and lock priority: the first three variants take them
  // (a lock priority past 255 refused with its message); in the small-scale
  // variants the cells cannot be edited, by the mouse or the keyboard. The
  // model and the page opened again show the same value.
  void requestorAndLockPriorityWhereKept() {
    const QString badLock = QStringLiteral("Invalid lock priority value.");
    const struct {
      const char* name;
      SC_CONFIGURE_VERSION version;
      uint16_t panel;
      const char* heading;
      const char* typed;
      bool editable;
      // Where the edit is refused or cannot start, this is the value from before it: lock priority
      // 5, or requestor code 4 for panel 4.
      uint16_t stored;
      QString box;
    } cases[] = {
        {"first variant, requestor code", SC_CONFIGURE_V1, 1, "Requestor Code", "55", true, 55, {}},
        {"third variant, requestor code", SC_CONFIGURE_V3, 1, "Requestor Code", "55", true, 55, {}},
        {"third variant, lock priority", SC_CONFIGURE_V3, 1, "Lock Priority", "77", true, 77, {}},
        {"third variant, lock priority 300", SC_CONFIGURE_V3, 1, "Lock Priority", "300", true, 5, badLock},
        {"Tarvo-Lunet, requestor code", SC_CONFIGURE_TARVO, 4, "Requestor Code", "55", false, 4, {}},
        {"Tarvo-Lunet, lock priority", SC_CONFIGURE_TARVO, 4, "Lock Priority", "77", false, 5, {}},
        {"Tarvo-Lunet, lock priority 300", SC_CONFIGURE_TARVO, 4, "Lock Priority", "300", false, 5, {}},
        {"Melko, requestor code", SC_CONFIGURE_MELKO, 4, "Requestor Code", "55", false, 4, {}},
        {"Melko, lock priority", SC_CONFIGURE_MELKO, 4, "Lock Priority", "77", false, 5, {}},
    };
    for (const auto& c : cases) {
      const QString label = QString::fromLatin1(c.name);
      PanelPage p(MakePanelModel(c.version, false));
      QVERIFY2(p.active, c.name);
      p.Select(c.panel);
      const QString heading = QString::fromLatin1(c.heading);
      const bool requestor = heading == QLatin1String("Requestor Code");
      // Reads the model afresh at each call. A missing panel gives 0, which no case expects, so
      // the check fails instead of following a null pointer.
      auto field = [&] {
        const p2_com_panel_data* stored = p.Stored(c.panel);
        return stored ? (requestor ? stored->requesterCode : stored->lockPriority) : uint16_t(0);
      };
      // The row is found by its heading because the rows of this grid depend on the panel's type.
      // It is looked up again after the edit and after reopening, so the checks do not rely on the
      // old number.
      const long row = p.SpecificRow(heading);
      QVERIFY2(row >= 0, c.name);
      MyCug* grid = p.Specific();
      const QPoint at = grid->CellRect(0, row).center();
      QVERIFY2(p.editor->childAt(grid->viewport()->mapTo(p.editor.get(), at)) == grid->viewport(), c.name);
      // A double click's first press chooses the cell.
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
      // Both halves matter: the click must have landed on the wanted row, and the editor must open
      // exactly where the variant allows it. Without the first, a click that missed would look
      // like a read-only cell.
      QVERIFY2(grid->CurrentRow() == row && grid->IsEditing() == c.editable, c.name);
      if (grid->IsEditing()) {
        QLineEdit* edit = grid->EditCtrl();
        // The typed digits must replace the old value; appended to a 5, "77" would become 577 and
        // be refused.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Return);
      } else {
        // Nor does a key typed on the cell open it.
        grid->setFocus();
        QTest::keyClicks(grid, c.typed);
        QVERIFY2(!grid->IsEditing(), c.name);
        QTest::keyClick(grid, Qt::Key_Return);
      }
      QCoreApplication::processEvents();
      QCoreApplication::processEvents();
      QStringList boxes;
      for (const auto& b : p.boxes.Boxes()) boxes << b.text;
      QVERIFY2(boxes == (c.box.isEmpty() ? QStringList{} : QStringList{c.box}),
               qPrintable(label + ": " + boxes.join('|')));
      QVERIFY2(field() == c.stored, qPrintable(label + ": " + QString::number(field())));
      QVERIFY2(grid->QuickGetText(0, p.SpecificRow(heading)) == QString::number(c.stored),
               qPrintable(label + ": " + grid->QuickGetText(0, p.SpecificRow(heading))));
      p.Reopen();
      p.Select(c.panel);
      QVERIFY2(p.Specific()->QuickGetText(0, p.SpecificRow(heading)) == QString::number(c.stored), c.name);
    }
  }

  // Unlike in the third variant, where the emptied row stays for a new address, clearing an
  // address here rebuilds the list without that row.
  void smallScaleClearingRepopulates() {
    PanelPage p(MakePanelModel(SC_CONFIGURE_TARVO, true));
    PanelPage::TypeInto(p.Grid(), 0, p.RowOf(4), QString());
    QVERIFY(!p.Stored(4));
    QCOMPARE(p.Grid()->RowCount(), long(std::size(kPanels)) - 1);
    QCOMPARE(p.RowOf(4), -1L);
    QVERIFY(p.editor->calls.isEmpty());
  }

  // Runs several edits on one page, so the later steps build on the earlier ones and the hook
  // calls are compared once at the end, in order.
  void nameTypeDescription() {
    PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
    const long row = p.RowOf(1);
    PanelPage::TypeInto(p.Grid(), 1, row, QStringLiteral("LONGNAME12"));
    QCOMPARE(p.Grid()->QuickGetText(1, row), QStringLiteral("LONGNAME"));
    // The length is given because a name that fills all eight characters may have no terminator
    // behind it.
    QCOMPARE(QString::fromLatin1(p.Stored(1)->name, 8), QStringLiteral("LONGNAME"));
    PanelPage::TypeInto(p.Grid(), 7, row, QStringLiteral("front row"));
    QCOMPARE(QString::fromLatin1(p.Stored(1)->description), QStringLiteral("front row"));
    // A control panel: lists reset, status kept.
    PanelPage::Choose(p.Grid(), 2, row, QStringLiteral("CP3216"));
    QCOMPARE(p.Stored(1)->panelType, 14);
    // 0xFFFF is the ALL entry of the level list, and 0 is the NONE entry of the data key list. The
    // name of the data key list therefore disappears from column 4 as well.
    QCOMPARE(p.Stored(1)->levelListId, uint16_t(0xFFFF));
    QCOMPARE(p.Stored(1)->dataKeyListId, uint16_t(0));
    QCOMPARE(p.Stored(1)->statusMethod, 1);
    QCOMPARE(p.Grid()->QuickGetText(4, row), QString());
    // A status panel: status level and method 0.
    PanelPage::Choose(p.Grid(), 2, row, QStringLiteral("CP6464XY"));
    QCOMPARE(p.Stored(1)->statusLevel, uint16_t(0));
    QCOMPARE(p.Stored(1)->statusMethod, 0);
    QCOMPARE(p.SpecificHeadings().mid(0, 4),
             (QStringList{"Display Type", "Justification", "Dest/Level/Message", "Level"}));
    // Each call names the old and the new value. The second type change has to start from 14,
    // which shows that the first one had reached the model before the next edit began.
    QCOMPARE(p.editor->calls,
             (QStringList{"Name P9>LONGNAME", "Description P9 panel>front row", "PanelType 9>14", "PanelType 14>26"}));
  }

  // A refused address gives one warning and puts the old text back. An accepted one must reach
  // both copies in the record and log its hook call.
  void ipEdits() {
    const struct {
      uint16_t panel;
      const char* text;
      const char* box;
      const char* cell;
      // Null means that no hook call is expected and the stored address must stay as it was, even
      // where the cell shows the new text.
      const char* hook;
    } cases[] = {
        {4, "abc", "The IP address abc is not valid.", "10.0.0.4", nullptr},
        {4, "255.255.255.255", "The IP address 255.255.255.255 is not valid.", "10.0.0.4", nullptr},
        {4, "10.0.0.7", "The IP address 10.0.0.7 is already in use by the Tapfield 72 \"TOUCH\" at address 7.",
         "10.0.0.4", nullptr},
        {4, "10.0.0.9", nullptr, "10.0.0.9", "IPAddr"},
        {5, "10.0.0.9", nullptr, "10.0.0.9", nullptr},  // kind byte 1: left alone
    };
    for (const auto& c : cases) {
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
      const long row = p.RowOf(c.panel);
      PanelPage::TypeInto(p.Grid(), 3, row, QString::fromLatin1(c.text));
      QCOMPARE(p.Grid()->QuickGetText(3, row), QString::fromLatin1(c.cell));
      if (c.box) {
        QCOMPARE(p.boxes.Boxes().size(), size_t(1));
        QCOMPARE(p.boxes.Boxes()[0].text, QString::fromLatin1(c.box));
        QCOMPARE(p.boxes.Boxes()[0].caption, QStringLiteral("Error"));
        QCOMPARE(p.boxes.Boxes()[0].type, unsigned(MB_ICONWARNING));
      } else {
        QVERIFY(p.boxes.Boxes().empty());
      }
      const auto* stored = p.Stored(c.panel);
      if (c.hook) {
        QCOMPARE(p.editor->calls.size(), 1);
        QVERIFY(p.editor->calls[0].startsWith(QLatin1String(c.hook)));
        const uint8_t expected[] = {0, 10, 0, 0, 9};
        QVERIFY(std::memcmp(stored->net.address, expected, 5) == 0);
        // The record holds the address twice, and both copies must agree over these 17 bytes, not
        // just in the five compared above.
        QVERIFY(std::memcmp(stored->address, stored->net.address, 17) == 0);
      } else {
        QVERIFY(p.editor->calls.isEmpty());
        QCOMPARE(uint8_t(stored->net.address[4]), uint8_t(c.panel));
      }
    }
    // A control panel's IP cell takes no text.
    PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
    PanelPage::TypeInto(p.Grid(), 3, p.RowOf(1), QStringLiteral("10.0.0.9"));
    QCOMPARE(p.Grid()->QuickGetText(3, p.RowOf(1)), QString());
    QVERIFY(p.editor->calls.isEmpty());
  }

  // Each block registers its answer before firing the command, because the dialog runs inside
  // FireCommand and is already closed when that returns.
  void addPanel() {
    {  // An empty first-variant configuration.
      // The third argument false leaves the panels out of the model, so the first free id is 1.
      PanelPage p(MakePanelModel(SC_CONFIGURE_V1, true, false));
      int proposed = -1;
      p.boxes.AnswerModal([&](QDialog& d) {
        // The proposed id is read before AnswerId presses OK. The null text passed on there keeps
        // the proposal unchanged.
        proposed = static_cast<CDlgSetPanelID&>(d).GetIdEdit()->text().toInt();
        return AnswerId(QString())(d);
      });
      p.editor->FireCommand(CDlgPanelEditor::IDC_ADD_PANEL);
      QCOMPARE(proposed, 1);
      const auto* added = p.Stored(1);
      QVERIFY(added);
      QCOMPARE(QString::fromLatin1(added->name, 7), QStringLiteral("Panel-1"));
      QCOMPARE(added->panelType, 9);
      QCOMPARE(added->requesterCode, uint16_t(1));
      QCOMPARE(added->statusMethod, 1);
      QCOMPARE(added->statusLevel, uint16_t(1));
      QCOMPARE(p.editor->calls, QStringList{"AddPanel 1"});
      QVERIFY(p.cfg->IsModified());
      QCOMPARE(p.Grid()->QuickGetText(1, p.RowOf(1)), QStringLiteral("Panel-1"));
    }
    {  // The third variant: netmask and gateway from the system parameters.
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
      // The model holds them least significant byte first.
      const uint8_t mask[] = {0, 0x00, 0xFF, 0xFF, 0xFF};
      const uint8_t gateway[] = {0, 0x01, 0x00, 0x00, 0x0A};
      std::memcpy(p.cfg->GetSystemParamData()->subnetMask, mask, 5);
      std::memcpy(p.cfg->GetSystemParamData()->defaultGateway, gateway, 5);
      p.boxes.AnswerModal(AnswerId(QStringLiteral("20")));
      p.editor->FireCommand(CDlgPanelEditor::IDC_ADD_PANEL);
      const auto* added = p.Stored(20);
      QVERIFY(added);
      // The panel's record holds the parts in reading order, so adding must reverse bytes 1 to 4
      // and leave byte 0 in place: 01 00 00 0A becomes 0A 00 00 01, which is 10.0.0.1.
      const uint8_t wantMask[] = {0, 0xFF, 0xFF, 0xFF, 0x00};
      const uint8_t wantGateway[] = {0, 0x0A, 0x00, 0x00, 0x01};
      QVERIFY(std::memcmp(added->net.netmask, wantMask, 5) == 0);
      QVERIFY(std::memcmp(added->net.gateway, wantGateway, 5) == 0);
      QCOMPARE(QString::fromLatin1(added->name, 8), QStringLiteral("Panel-20"));
    }
    {  // The new interface: the page shows the added panel.
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, false));
      // Another panel is selected first, so the checks below can pass only if adding moves the
      // selection to the new one.
      p.Select(4);
      p.boxes.AnswerModal(AnswerId(QStringLiteral("9")));
      p.editor->FireCommand(CDlgPanelEditor::IDC_ADD_PANEL);
      QVERIFY(p.Stored(9));
      QCOMPARE(p.Stored(9)->requesterCode, uint16_t(9));
      // List, current record, panel-specific grid and properties are checked separately, since
      // each could go on showing panel 4.
      QCOMPARE(p.Grid()->CurrentRow(), p.RowOf(9));
      QCOMPARE(p.editor->GetCurrentPanel().id, uint16_t(9));
      QCOMPARE(p.Specific()->QuickGetText(0, p.SpecificRow(QStringLiteral("Requestor Code"))), QStringLiteral("9"));
      QCOMPARE(p.Properties()->QuickGetText(0, 1), QStringLiteral("Panel-9"));
    }
    {  // Tarvo: a Drelm panel.
      PanelPage p(MakePanelModel(SC_CONFIGURE_TARVO, true, false));
      p.boxes.AnswerModal(AnswerId(QString()));
      p.editor->FireCommand(CDlgPanelEditor::IDC_ADD_PANEL);
      QVERIFY(p.Stored(1));
      QCOMPARE(p.Stored(1)->panelType, 29);
    }
    {  // Cancel adds nothing.
      PanelPage p(MakePanelModel(SC_CONFIGURE_V1, true, false));
      // No answer is registered, so the dialog ends as cancelled. The count of one modal shows
      // that it did open and that the command did not simply do nothing.
      p.editor->FireCommand(CDlgPanelEditor::IDC_ADD_PANEL);
      QCOMPARE(p.boxes.Modals().size(), size_t(1));
      QVERIFY(p.cfg->GetPanelsInfo().empty());
      QVERIFY(p.editor->calls.isEmpty());
    }
    {  // The panel limit.
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
      // With the limit equal to the present number of panels, the next Add is one too many. The
      // refusal must come before the id dialog opens, hence the check for no modals.
      p.cfg->SetMaxPanelCount(static_cast<int>(std::size(kPanels)));
      p.editor->FireCommand(CDlgPanelEditor::IDC_ADD_PANEL);
      QCOMPARE(p.boxes.Boxes().size(), size_t(1));
      QCOMPARE(p.boxes.Boxes()[0].text,
               QStringLiteral("Maximum number of panels already configured, unable to add new panel."));
      QVERIFY(p.boxes.Modals().empty());
    }
  }

  // Deleting asks for no confirmation and logs no hook call; in online mode it is refused with a
  // message.
  void deletePanel() {
    {
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, false));
      p.cfg->SetOnlineUpdating(1);
      p.Select(1);
      p.editor->FireCommand(CDlgPanelEditor::IDC_DEL_PANEL);
      QCOMPARE(p.boxes.Boxes().size(), size_t(1));
      QCOMPARE(p.boxes.Boxes()[0].text, QStringLiteral("Cannot delete panel data in online mode."));
      QVERIFY(p.Stored(1));
    }
    {
      PanelPage p(MakePanelModel(SC_CONFIGURE_V3, false));
      p.Select(2);
      p.editor->FireCommand(CDlgPanelEditor::IDC_DEL_PANEL);
      QVERIFY(!p.Stored(2));
      QCOMPARE(p.Grid()->RowCount(), long(std::size(kPanels)) - 1);
      QVERIFY(p.boxes.Boxes().empty());
      QVERIFY(p.editor->calls.isEmpty());
    }
    {  // The only panel: the form empties.
      auto cfg = MakePanelModel(SC_CONFIGURE_V3, false, false);
      AddPanel(*cfg, kPanels[0]);
      // The page takes over the model here, so from now on it is reached through p.cfg; the local
      // cfg no longer owns it.
      PanelPage p(std::move(cfg));
      p.Select(1);
      p.editor->FireCommand(CDlgPanelEditor::IDC_DEL_PANEL);
      QVERIFY(p.cfg->GetPanelsInfo().empty());
      // Id 0 stands for no current panel. The form must not keep the deleted record, or a later
      // edit could work on a panel that is gone.
      QCOMPARE(p.editor->GetCurrentPanel().id, uint16_t(0));
      QCOMPARE(p.Grid()->RowCount(), 0L);
    }
  }

  void specificGridLayouts() {
    const struct {
      uint16_t panel;
      int cols;
      // -1 means that neither the number of rows nor the headings are checked for this panel.
      long rows;
      QStringList first;
      bool salvoRow;
    } cases[] = {
        {6, 1, 0, {}, false},
        {8, 1, 2, {"", ""}, false},
        {9, 1, 2, {"Requestor Code", "Lock Priority"}, false},
        {2, 1, 6, {"Display Type", "Justification", "Dest/Level/Message", "Level", "", ""}, false},
        {3, 2, 6, {"Display Type", "Justification", "Dest/Level/Message", "Level", "", ""}, false},
        {7, 1, -1, {}, false},
    };
    // Makes a new model for each page, since a page takes its model over. Panels 8 and 9 are added
    // only here, because other tests count on address 9 being free.
    auto model = [] {
      auto cfg = MakePanelModel(SC_CONFIGURE_V3, false);
      AddPanel(*cfg, {8, "UNK", 0, {0, 0, 0, 0}, 0});
      AddPanel(*cfg, {9, "ANY", 1, {0, 0, 0, 0}, 0});
      return cfg;
    };
    for (const auto& c : cases) {
      PanelPage p(model());
      p.Select(c.panel);
      const QString label = QString::number(c.panel);
      QVERIFY2(p.Specific()->ColCount() == c.cols, qPrintable(label));
      if (c.rows >= 0) {
        QVERIFY2(p.Specific()->RowCount() == c.rows, qPrintable(label + ": " + p.SpecificHeadings().join(',')));
        // The complete list of headings is compared, including the empty ones of rows without a
        // title.
        QCOMPARE(p.SpecificHeadings(), c.first);
      }
      QCOMPARE(p.SpecificRow(QStringLiteral("Salvo Key List")) >= 0, c.salvoRow);
    }
    // Type 9 lists its settings and ends with requestor code and lock priority.
    PanelPage p(model());
    p.Select(1);
    const QStringList headings = p.SpecificHeadings();
    QVERIFY(headings.endsWith(QStringLiteral("Lock Priority")));
    QVERIFY(headings.contains(QStringLiteral("Requestor Code")));
    QCOMPARE(p.Properties()->RowCount(), 5L);
    QCOMPARE(p.Properties()->QuickGetText(-1, 3), QStringLiteral("IP Address"));
    QCOMPARE(p.Properties()->RowHeight(4), 64);
  }

  // One page serves all the steps, so their order matters: old values in the expected calls come
  // from earlier choices. The log is cleared between steps, so each comparison sees only its own
  // calls.
  void specificEdits() {
    PanelPage p(MakePanelModel(SC_CONFIGURE_V3, false));
    p.Select(1);
    const long dk = p.SpecificRow(QStringLiteral("Data Key List"));
    QVERIFY(dk >= 0);
    {
      QCOMPARE(PanelPage::Options(p.Specific(), 0, dk), (QStringList{"NONE", "DK9"}));
      PanelPage::Choose(p.Specific(), 0, dk, QStringLiteral("NONE"));
      QCOMPARE(p.Stored(1)->dataKeyListId, uint16_t(0));
      QCOMPARE(p.Grid()->QuickGetText(4, p.RowOf(1)), QString());
      // The call gives the old and new id, then the old and new name. NONE has id 0 and an empty
      // name, so nothing follows the last sign.
      QCOMPARE(p.editor->calls.value(0), QStringLiteral("DKList 1>0 DK9>"));
    }
    p.editor->calls.clear();
    const long ll = p.SpecificRow(QStringLiteral("Level List"));
    QVERIFY(ll >= 0);
    {
      QCOMPARE(p.Specific()->QuickGetText(0, ll), QStringLiteral("ALL"));
      PanelPage::Choose(p.Specific(), 0, ll, QStringLiteral("LL1"));
      QCOMPARE(p.Stored(1)->levelListId, uint16_t(1));
      PanelPage::Choose(p.Specific(), 0, ll, QStringLiteral("ALL"));
      QCOMPARE(p.Stored(1)->levelListId, uint16_t(0xFFFF));
      // 65535 is 0xFFFF, the id of ALL. The first call has no old name although the cell already
      // shows ALL; once ALL has been chosen in the grid, its name is passed on.
      QCOMPARE(p.editor->calls, (QStringList{"LevelList 65535>1 >LL1", "LevelList 1>65535 LL1>ALL"}));
    }
    p.editor->calls.clear();
    const long src = p.SpecificRow(QStringLiteral("Source Incl. List"));
    QVERIFY(src >= 0);
    // Source lists offer ALL next to NONE, while the data key and salvo key lists offer NONE
    // alone, so the fixed entries differ from row to row.
    QCOMPARE(PanelPage::Options(p.Specific(), 0, src), (QStringList{"NONE", "ALL", "SL1"}));
    PanelPage::Choose(p.Specific(), 0, src, QStringLiteral("SL1"));
    PanelPage::Choose(p.Specific(), 0, src, QStringLiteral("ALL"));
    QCOMPARE(p.Stored(1)->srcIncListId, uint16_t(0xFFFF));
    const long sk = p.SpecificRow(QStringLiteral("Salvo Key List"));
    QVERIFY(sk >= 0);
    QCOMPARE(PanelPage::Options(p.Specific(), 0, sk), (QStringList{"NONE", "SK9"}));
    PanelPage::Choose(p.Specific(), 0, sk, QStringLiteral("SK9"));
    QCOMPARE(p.Stored(1)->salvoKeyListId, uint16_t(1));
    QCOMPARE(p.editor->calls, (QStringList{"SourceList 0>1 >SL1", "SourceList 1>65535 SL1>ALL", "SKList 0>1 >SK9"}));
    p.editor->calls.clear();
    const long method = p.SpecificRow(QStringLiteral("Status Method"));
    QVERIFY(method >= 0);
    {
      PanelPage::Choose(p.Specific(), 0, method, QStringLiteral("Group"));
      QCOMPARE(p.Stored(1)->statusMethod, 2);
      QCOMPARE(p.editor->calls, QStringList{"StatusMethod 1>2"});
    }
    p.editor->calls.clear();
    const long requestor = p.SpecificRow(QStringLiteral("Requestor Code"));
    // 0 is no valid requestor code: the old 1 stays, with neither a stored change nor a hook call.
    PanelPage::TypeInto(p.Specific(), 0, requestor, QStringLiteral("0"));
    QCOMPARE(p.Stored(1)->requesterCode, uint16_t(1));
    QVERIFY(p.editor->calls.isEmpty());
    PanelPage::TypeInto(p.Specific(), 0, requestor, QStringLiteral("33"));
    QCOMPARE(p.Stored(1)->requesterCode, uint16_t(33));
    QCOMPARE(p.editor->calls, QStringList{"Requester"});
    p.editor->calls.clear();

    // A status panel's second display: the hook sees the old message.
    p.Select(3);
    // Column 1 belongs to the second display and row 2 holds its message. The nine letters are cut
    // to eight, both in the call and in the record.
    PanelPage::TypeInto(p.Specific(), 1, 2, QStringLiteral("BYEBYEBYE"));
    QCOMPARE(p.editor->calls, QStringList{"CustomMsg2 WORLD>BYEBYEBY"});
    // The record handed to the hook must still hold the old message while the model already holds
    // the new one; a hook given the updated record could not tell what changed.
    QCOMPARE(QString::fromLatin1(p.editor->records.back().customMsg2, 5), QStringLiteral("WORLD"));
    QCOMPARE(QString::fromLatin1(p.Stored(3)->customMsg2, 8), QStringLiteral("BYEBYEBY"));
    // "Status" turns row 2 into destinations and row 3 into levels.
    p.editor->calls.clear();
    // Column 0 changes the first display. Rows 2 and 3 get other contents with the display type,
    // so their options must be read after this choice.
    PanelPage::Choose(p.Specific(), 0, 0, QStringLiteral("Status"));
    QCOMPARE(p.editor->calls, QStringList{"PanelDisplay1 1>4"});
    QCOMPARE(PanelPage::Options(p.Specific(), 0, 2), (QStringList{"MON1", "MON2", "RENT1"}));
    QCOMPARE(PanelPage::Options(p.Specific(), 0, 3), (QStringList{"VID", "AUD"}));
    p.editor->calls.clear();
    PanelPage::Choose(p.Specific(), 0, 2, QStringLiteral("MON2"));
    QCOMPARE(p.editor->calls, QStringList{"DispDest1 0>2 NONE>MON2"});
    // As with the message, the hook's record keeps destination 0 from before the edit, while the
    // model has 2 for MON2.
    QCOMPARE(p.editor->records.back().dest1, uint16_t(0));
    QCOMPARE(p.Stored(3)->dest1, uint16_t(2));
  }

  void panelIdDialog() {
    auto cfg = MakePanelModel(SC_CONFIGURE_V3, false);
    CDlgSetPanelID dlg;
    dlg.SetCommConfig(cfg.get());
    dlg.SetNewPanelID(8);
    // Shown without a modal run, so the keys can be typed from here and the field read after each
    // step.
    dlg.show();
    // Letters, signs, blanks and '.' are dropped key by key.
    dlg.GetIdEdit()->clear();
    QTest::keyClicks(dlg.GetIdEdit(), QStringLiteral("a-+ .1x2"));
    QCOMPARE(dlg.GetIdEdit()->text(), QStringLiteral("12"));
    // Backspace is no digit either, but the filter has to let it through or a wrong number could
    // not be corrected.
    QTest::keyClick(dlg.GetIdEdit(), Qt::Key_Backspace);
    QCOMPARE(dlg.GetIdEdit()->text(), QStringLiteral("1"));
    dlg.hide();
    const struct {
      const char* text;
      // True only where the dialog may close with OK. The proposed 8 is free, 1 is in use, and 0,
      // 2000 and 70000 are outside the range.
      bool closes;
    } cases[] = {{nullptr, true}, {"1", false}, {"2000", false}, {"0", false}, {"70000", false}, {"", false}};
    for (const auto& c : cases) {
      // A recorder of its own for each case keeps the box counts below apart; with a shared one
      // the second refusal would already count two.
      vkui::ModalRecorder rec;
      CDlgSetPanelID d;
      d.SetCommConfig(cfg.get());
      d.SetNewPanelID(8);
      rec.AnswerModal([&](QDialog& q) {
        // The picture is taken before the answer is given, while the dialog still shows the
        // proposed id.
        if (!c.text) vktest::SavePng(q, "panel_id_dialog");
        return AnswerId(c.text ? QString::fromLatin1(c.text) : QString())(q);
      });
      const int result = d.DoModal();
      QVERIFY2((result == IDOK) == c.closes, c.text ? c.text : "proposed");
      if (c.closes) {
        QCOMPARE(d.GetNewPanelID(), 8);
        QVERIFY(rec.Boxes().empty());
      } else if (c.text && *c.text) {
        QCOMPARE(rec.Boxes().size(), size_t(1));
        // An id in use and an id out of range give the same message, so the test cannot tell from
        // the text which rule refused it.
        QCOMPARE(rec.Boxes()[0].text,
                 QStringLiteral("The Panel ID is exist or out the max. Please enter another one."));
      } else {
        QCOMPARE(rec.Boxes().size(), size_t(1));  // the exchange's own prompt
      }
    }
  }

  void panelRemovedBehindThePage() {
    PanelPage p(MakePanelModel(SC_CONFIGURE_V3, true));
    // The row is noted while panel 4 still exists. The model is then changed directly, past the
    // editor, so the list still shows a row whose panel is gone.
    const long row = p.RowOf(4);
    p.Select(1);
    // An undo in the online-update pane removes the panel meanwhile.
    p.cfg->Config_Delete_Panel(4);
    PanelPage::TypeInto(p.Grid(), 3, row, QStringLiteral("10.0.0.44"));
    // The edit must be dropped: it may neither bring the panel back nor log a call for a record
    // that no longer exists.
    QVERIFY(!p.Stored(4));
    QVERIFY(p.editor->calls.isEmpty());
  }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file;
// without it the class would lack its meta-object code and its slots could not be found.
VK_QTEST_MAIN(PanelEditorTest)
#include "test_panel_editor.moc"
