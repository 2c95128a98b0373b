// The standard system-parameter page driven like a user: the page as the
// model and its capability flags fill it (the default requestor codes
// shown, not written, while it fills, the fixed third port, the small-scale
// variants), a default code that reaches the model only by the user's edit,
// one table of edits with what the model stores, the status line and the
// hook, the "Modify" button, and the mended faults: the Delete key on
// read-only cells, address texts that are no address, and the online
// question before a configuration is bound.
#include <QLabel>
#include <QtTest>
#include <functional>

#include "SysParamFixtures.h"
#include "QtTestMain.h"

namespace test_sysparam_editor {

using namespace systest;
using Dlg = VkControl::CDlgSysParamEditor;
// Expected in the status line for a refused entry other than the KRL delay, such as an emptied
// chop rate or protocol cell. A refused Telnet port uses a message box instead and leaves the
// status line empty.
const QString kRefused = QStringLiteral("Required data missing, unable to add system parameters data.");
const QString kKrlRange = QStringLiteral("The KRL delay must be from 50 to 100.");
const QString kTelnetRange = QStringLiteral("The Telnet port must be a number from 0 to 65535.");

// One shown page on its own model. The online flag is put on the model before InitData hands it to
// the editor, so the page is already filled in that state; Show comes last, once the grids exist.
struct Page : ShownPage<RecordingSysParamEditor> {
  explicit Page(SC_CONFIGURE_VERSION v = SC_CONFIGURE_V1, Flags flags = {}, const SysBytes& bytes = StandardBytes(),
                bool online = false)
      : ShownPage(MakeSysModel(v, bytes, flags)) {
    cfg->SetOnlineUpdating(online ? 1 : 0);
    editor->InitData(cfg.get(), flags.krl, flags.sync, flags.net);
    Show();
  }
  MySourceCug* Ports() const { return editor->GetPortsGrid(); }
  MyCug* Sync() const { return editor->GetSyncGrid(); }
  MyCug* Net() const { return editor->GetNetGrid(); }
  QString Status() const { return editor->GetStatusLine()->text(); }
  // Refers to the live model data, not a snapshot. A test that needs the values from before an
  // action has to copy the record, as variantsAndFlags does.
  const p2_com_system_parms_data& Stored() const { return *cfg->GetSystemParamData(); }
};

// Each test builds its own page or editor, so model, recorded hooks and message boxes start empty
// and can be compared as whole lists. Qt Test runs a test with a matching _data function once for
// each row of that table.
class SysParamEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this once before the first test, so the first page starts with no window of the
  // application active.
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  void thePageShowsTheParametersAndDefaultRequestorCodesWithoutWritingThem() {
    Page p;
    // QVERIFY leaves the test function when it fails, so none of the clicks and key presses below
    // run on a page that did not become active.
    QVERIFY(p.active);
    QCOMPARE(p.Edit(Dlg::IDC_NAME)->text(), QString("STUDIO A"));
    QCOMPARE(p.Edit(Dlg::IDC_NAME)->maxLength(), 31);
    QCOMPARE(p.Edit(Dlg::IDC_CHOPRATE)->text(), QString("12"));
    // The stored delay of 10 lies outside the 50 to 100 that an edit must keep to. Filling the
    // page shows it as it is; the range applies to what the user types.
    QCOMPARE(p.Edit(Dlg::IDC_KRLDELAY)->text(), QString("10"));
    QVERIFY(p.Edit(Dlg::IDC_KRLDELAY)->isVisible());
    QCOMPARE(RowTexts(p.Sync(), 0, 2), (QStringList{"1", "SYNCA"}));
    // Column 0 of the sync grid is the check box, read as a number, and column 1 the name. Row 1
    // is the second reference, so both references start as defined.
    QCOMPARE(p.Sync()->GetCellNumber(0, 1), 1);
    QCOMPARE(p.Sync()->QuickGetText(1, 1), QString("SYNCB"));
    // Ports 1, 2 and 4 as stored, unset requestor codes as 1024 + row and a
    // lock priority above 255 as 0; the third port fixed.
    QCOMPARE(RowTexts(p.Ports(), 0, 10),
             (QStringList{"YSM", "HEX", "CR", "1024", "0", "RS232", "38400", "1", "RTS/CTS", "Modify"}));
    // Port 2 stores 65535 as its requestor code, which counts as unset just like 0, so row 1 shows
    // 1024 + 1 = 1025.
    QCOMPARE(RowTexts(p.Ports(), 1, 10),
             (QStringList{"P1E", "Kova", "CRLF", "1025", "5", "RS422", "9600", "2", "XON/XOFF", "Modify"}));
    // The third port stores code 77 but shows 1024 + 2 = 1026: its row is fixed and does not
    // follow the stored code.
    QCOMPARE(RowTexts(p.Ports(), 2, 10),
             (QStringList{"KRL", "None", "None", "1026", "0", "RS422", "38400", "1", "None", "Modify"}));
    QCOMPARE(RowTexts(p.Ports(), 3, 10),
             (QStringList{"SMS7000", "None", "None", "1027", "0", "RS232", "9600", "1", "None", "Modify"}));
    // A drop-list cell's parameter is separate from its text. In the encoding and terminator
    // columns it is the place in the option list: HEX is 2 in None, Kova, HEX, and CR is 1 in
    // None, CR, LF, CRLF. "SMS7000" is missing from row 0's protocol list, yet its cell carries 5.
    QCOMPARE(p.Ports()->GetCellParam(0, 3), 5L);
    QCOMPARE(p.Ports()->GetCellParam(1, 0), 2L);
    QCOMPARE(p.Ports()->GetCellParam(2, 0), 1L);
    // All ten columns of the fixed port must refuse edits, the "Modify" cell included. The check
    // on row 1 below shows that the lock belongs to this row and not to the whole grid.
    for (int col = 0; col < 10; ++col) QVERIFY(ReadOnly(p.Ports(), col, 2));
    QVERIFY(!ReadOnly(p.Ports(), 0, 1));
    vkgrid::GridCell modify;
    p.Ports()->GetCellIndirect(Dlg::kColFilter, 2, &modify);
    QCOMPARE(modify.GetTextColor(), COLORREF(RGB(0xBC, 0xB1, 0xC6)));
    QCOMPARE(Options(p.Ports(), 0, 0), (QStringList{"None", "P1E", "P2-Serial", "YSM", "KRL", "AutoPatch"}));
    QCOMPARE(Options(p.Ports(), 1, 0), (QStringList{"None", "Kova", "HEX"}));
    QCOMPARE(Options(p.Ports(), 2, 0), (QStringList{"None", "CR", "LF", "CRLF"}));
    QCOMPARE(Options(p.Ports(), 8, 0), (QStringList{"None", "RTS/CTS", "XON/XOFF"}));
    // Row -1 is the heading row and column -1 the side heading. Ports are numbered from 1 there,
    // so row 3 reads "Port 4".
    QCOMPARE(p.Ports()->QuickGetText(3, -1), QString("Requestor\nCode"));
    QCOMPARE(p.Ports()->QuickGetText(-1, 3), QString("Port 4"));
    // The defaults are only shown: the model keeps its codes, unmodified.
    QCOMPARE(PortOf(*p.cfg, 0).requestorCode, uint16_t(0));
    QCOMPARE(PortOf(*p.cfg, 1).requestorCode, uint16_t(65535));
    QCOMPARE(PortOf(*p.cfg, 2).requestorCode, uint16_t(77));
    QCOMPARE(PortOf(*p.cfg, 3).requestorCode, uint16_t(0));
    // The stored priority of 300 is shown as 0 in row 0, but the model keeps 300 until the user
    // edits that cell.
    QCOMPARE(PortOf(*p.cfg, 0).lockPriority, uint16_t(300));
    QCOMPARE(p.cfg->IsModified(), 0);
    QVERIFY(p.editor->hooks.isEmpty());
    QCOMPARE(RowTexts(p.Net(), 0, 1), QStringList{"192.168.1.10"});
    QCOMPARE(p.Net()->QuickGetText(0, 1), QString("255.255.255.0"));
    QCOMPARE(p.Net()->QuickGetText(0, 2), QString("192.168.1.1"));
    QCOMPARE(p.Net()->QuickGetText(0, 3), QString("23"));
    QCOMPARE(p.Status(), QString());
    QVERIFY(p.Ports()->isEnabled() && p.Net()->isEnabled());
    // Strict comparisons from the KRL edit down to the network grid: each block must start below
    // the bottom edge of the one before, so no two of them overlap.
    QVERIFY(p.Sync()->y() > p.Edit(Dlg::IDC_KRLDELAY)->geometry().bottom());
    QVERIFY(p.Ports()->y() > p.Sync()->geometry().bottom());
    QVERIFY(p.Net()->y() > p.Ports()->geometry().bottom());
    SaveShot(p.editor.get(), "sysparam_editor_all_flags");
  }

  void edits_data() {
    // The first word picks the kind of control, the numbers after it are column and row. "choose 8
    // 1" takes an option in column 8 of port 2, "check 0 1" clicks the box of sync reference 2.
    QTest::addColumn<QString>("target");  // an edit, a cell "grid col row", a choice or a check box
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("stored");
    // Means refused through the status line. Entries turned down by a message box have false here
    // and their text in "box", so a row with false may still leave the model unchanged.
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("hook");
    QTest::addColumn<QString>("box");
    QTest::newRow("KRL 4") << "krl"
                           << "4"
                           << "krl"
                           << "10" << true << ""
                           << "";
    // Below 50 the files would not keep it: refused with the least value named.
    QTest::newRow("KRL 5") << "krl"
                           << "5"
                           << "krl"
                           << "10" << true << ""
                           << "";
    QTest::newRow("KRL 40") << "krl"
                            << "40"
                            << "krl"
                            << "10" << true << ""
                            << "";
    QTest::newRow("KRL 49") << "krl"
                            << "49"
                            << "krl"
                            << "10" << true << ""
                            << "";
    // The lowest delay that is kept. The hook text is the parameter's name, the old value and the
    // new one, here from 10 to 50.
    QTest::newRow("KRL 50") << "krl"
                            << "50"
                            << "krl"
                            << "50" << false << "KRLDelay 10 50"
                            << "";
    QTest::newRow("KRL 100") << "krl"
                             << "100"
                             << "krl"
                             << "100" << false << "KRLDelay 10 100"
                             << "";
    QTest::newRow("KRL 101") << "krl"
                             << "101"
                             << "krl"
                             << "10" << true << ""
                             << "";
    QTest::newRow("empty chop rate") << "chop"
                                     << ""
                                     << "chop"
                                     << "12" << true << ""
                                     << "";
    // Typing the value already stored is accepted without a message, but it is no change, so no
    // hook is reported.
    QTest::newRow("unchanged chop rate") << "chop"
                                         << "12"
                                         << "chop"
                                         << "12" << false << ""
                                         << "";
    QTest::newRow("chop rate 40") << "chop"
                                  << "40"
                                  << "chop"
                                  << "40" << false << "ChopRate 12 40"
                                  << "";
    QTest::newRow("name") << "name"
                          << "STUDIO B"
                          << "name"
                          << "STUDIO B" << false << "CfgName STUDIO A STUDIO B"
                          << "";
    // The code is kept in 16 bits: 70000 - 65536 = 4464 is stored, with no message.
    QTest::newRow("requestor 70000") << "ports 3 0"
                                     << "70000"
                                     << "req0"
                                     << "4464" << false << ""
                                     << "";
    QTest::newRow("requestor 0") << "ports 3 0"
                                 << "0"
                                 << "req0"
                                 << "0" << false << ""
                                 << "Invalid requestor code value.";
    // 65535 marks an unset code, as port 2 shows, so it cannot be entered as a real one. The model
    // keeps its 0.
    QTest::newRow("requestor 65535") << "ports 3 0"
                                     << "65535"
                                     << "req0"
                                     << "0" << false << ""
                                     << "Invalid requestor code value.";
    // The check sees the 16-bit value: 65536 - 65536 = 0, which is turned down like a typed 0.
    QTest::newRow("requestor 65536") << "ports 3 0"
                                     << "65536"
                                     << "req0"
                                     << "0" << false << ""
                                     << "Invalid requestor code value.";
    // One above the largest lock priority of 255. The message box appears and port 2 keeps its
    // stored 5.
    QTest::newRow("lock priority 256") << "ports 4 1"
                                       << "256"
                                       << "lock1"
                                       << "5" << false << ""
                                       << "Invalid lock priority value.";
    QTest::newRow("lock priority 255") << "ports 4 1"
                                       << "255"
                                       << "lock1"
                                       << "255" << false << ""
                                       << "";
    // The stored number is not the place in the list: AutoPatch is at place 5, counted from 0, but
    // is stored as 7.
    QTest::newRow("AutoPatch") << "choose 0 0"
                               << "AutoPatch"
                               << "proto0"
                               << "7" << false << ""
                               << "";
    QTest::newRow("AutoPatch on SMS7000") << "choose 0 3"
                                          << "AutoPatch"
                                          << "proto3"
                                          << "7" << false << ""
                                          << "";
    // Here too the model has its own numbering: RTS/CTS is at place 1 in the list and is stored as
    // 2.
    QTest::newRow("flow control") << "choose 8 1"
                                  << "RTS/CTS"
                                  << "flow1"
                                  << "2" << false << ""
                                  << "";
    // The name is cut to the eight characters the record holds, and the hook reports the cut name
    // rather than the typed one.
    QTest::newRow("10-character sync name") << "sync 1 0"
                                            << "ABCDEFGHIJ"
                                            << "sync1name"
                                            << "ABCDEFGH" << false << "Sync1Name SYNCA ABCDEFGH"
                                            << "";
    // A click toggles the box, and the second reference starts as defined, so it goes from 1 to 0.
    QTest::newRow("sync 2 undefined") << "check 0 1"
                                      << ""
                                      << "sync2defined"
                                      << "0" << false << "SyncValid2 1 0"
                                      << "";
    QTest::newRow("telnet port") << "net 0 3"
                                 << "2323"
                                 << "telnet"
                                 << "2323" << false << ""
                                 << "";
    QTest::newRow("telnet port 65535") << "net 0 3"
                                       << "65535"
                                       << "telnet"
                                       << "65535" << false << ""
                                       << "";
    // Zero is a valid Telnet port here, unlike a requestor code, where 0 means unset.
    QTest::newRow("telnet port 0") << "net 0 3"
                                   << "0"
                                   << "telnet"
                                   << "0" << false << ""
                                   << "";
    // Kept whole or not at all: never its low 16 bits (99999 would be 34463).
    QTest::newRow("telnet port 65536") << "net 0 3"
                                       << "65536"
                                       << "telnet"
                                       << "23" << false << "" << kTelnetRange;
    QTest::newRow("telnet port 99999") << "net 0 3"
                                       << "99999"
                                       << "telnet"
                                       << "23" << false << "" << kTelnetRange;
  }
  void edits() {
    QFETCH(QString, target);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    QFETCH(QString, stored);
    QFETCH(bool, refused);
    QFETCH(QString, hook);
    QFETCH(QString, box);
    Page p;
    QVERIFY(p.active);
    const QStringList t = target.split(' ');
    // The second control handed to TypeEdit must differ from the one being edited. The name edit
    // serves for the others; when the name itself is typed, the chop rate edit takes its place.
    QWidget* elsewhere = p.Edit(Dlg::IDC_NAME);
    QLineEdit* edit = nullptr;
    if (t[0] == "krl") edit = p.Edit(Dlg::IDC_KRLDELAY);
    if (t[0] == "chop") edit = p.Edit(Dlg::IDC_CHOPRATE);
    if (t[0] == "name") {
      edit = p.Edit(Dlg::IDC_NAME);
      elsewhere = p.Edit(Dlg::IDC_CHOPRATE);
    }
    if (edit) TypeEdit(edit, typed, elsewhere);
    // Whatever is not a port or network target falls through to the sync grid. That covers "sync"
    // and "check"; for plain edits the pointer is set but not used.
    MyCug* grid = t[0] == "ports" || t[0] == "choose" ? p.Ports() : t[0] == "net" ? p.Net() : p.Sync();
    const int col = t.size() > 1 ? t[1].toInt() : 0;
    const long row = t.size() > 2 ? t[2].toLong() : 0;
    if (t[0] == "ports" || t[0] == "sync" || t[0] == "net") TypeCell(grid, col, row, typed);
    if (t[0] == "choose") Choose(grid, col, row, typed);
    if (t[0] == "check") ClickCell(grid, col, row);
    const p2_com_system_parms_data& s = p.Stored();
    // Stays empty if a row names an unknown field. As no row expects an empty stored value, a
    // misspelt field fails at the comparison instead of passing unnoticed.
    QString now;
    if (field == "krl") now = QString::number(s.krlDelay);
    if (field == "chop") now = QString::number(s.chopRate);
    if (field == "name") now = Field(s.name, 32);
    if (field == "req0") now = QString::number(s.serialPorts[0].requestorCode);
    if (field == "lock1") now = QString::number(s.serialPorts[1].lockPriority);
    if (field == "proto0") now = QString::number(s.serialPorts[0].protocol);
    if (field == "proto3") now = QString::number(s.serialPorts[3].protocol);
    if (field == "flow1") now = QString::number(s.serialPorts[1].flowControl);
    if (field == "sync1name") now = Field(s.syncRef1Name, 8);
    if (field == "sync2defined") now = QString::number(s.syncRef2Valid);
    if (field == "telnet") now = QString::number(s.telnetPort);
    QCOMPARE(now, stored);
    // A refused KRL delay names its range, other refused edits give the general text, and entries
    // that were accepted or answered by a box leave the line empty.
    QCOMPARE(p.Status(), !refused ? QString() : field == "krl" ? kKrlRange : kRefused);
    if (refused) QCOMPARE(p.editor->GetStatusLine()->GetTextColor(), COLORREF(RGB(255, 0, 0)));
    // The whole list is compared, so a change reported twice fails just like one not reported.
    QCOMPARE(p.editor->hooks, hook.isEmpty() ? QStringList() : QStringList{hook});
    QCOMPARE(p.Boxes(), box.isEmpty() ? QStringList() : QStringList{box});
    // The page shows what the model holds: a refused number is put back, a
    // refused cell shows the stored value, a sync name its kept 8 characters.
    if (edit && edit != p.Edit(Dlg::IDC_NAME)) QCOMPARE(edit->text(), stored);
    // Port 1's unset requestor code shows as its default.
    const QString shown = field == "req0" && stored == "0" ? QStringLiteral("1024") : stored;
    // A port cell is compared only where a box refused the entry. Typed 65536 leaves the stored
    // code 0, so the cell must go back to 1024; typed priority 256 must go back to 5.
    if ((t[0] == "ports" && !box.isEmpty()) || t[0] == "sync") QCOMPARE(grid->QuickGetText(col, row), shown);
    // The eight characters fill the field completely, so the bytes are compared by length and no
    // terminating zero is expected.
    if (field == "sync1name") QCOMPARE(std::memcmp(s.syncRef1Name, "ABCDEFGH", 8), 0);
    if (field == "telnet") QCOMPARE(grid->QuickGetText(col, row), stored);
  }

  // A Telnet port that is not a number (pasted: the keys take digits only)
  // is refused with the message; the old value stays, in the model and on
  // the page opened again.
  void aTelnetPortThatIsNoNumberIsRefused() {
    // A new page for each text, so that the list of boxes holds exactly the one message this text
    // raised.
    for (const QString& text : {QStringLiteral("abc"), QStringLiteral("12a"), QString(), QStringLiteral("-1")}) {
      Page p;
      QVERIFY(p.active);
      // The cell is made current first, because its text is then set directly, past the key
      // filter. CheckForChangedData commits it as closing the page would.
      p.Net()->GotoCell(0, 3);
      p.Net()->QuickSetText(0, 3, text);
      p.editor->CheckForChangedData();
      const uint16_t stored = p.Stored().telnetPort;
      QCOMPARE(stored, uint16_t(23));
      QCOMPARE(p.Boxes(), QStringList{kTelnetRange});
      QCOMPARE(p.Net()->QuickGetText(0, 3), QStringLiteral("23"));
      // A second editor on the same model reads the stored port, which shows that 23 did not
      // survive merely in the first grid's cell.
      RecordingSysParamEditor again;
      again.InitData(p.cfg.get(), true, true, true);
      QCOMPARE(again.GetNetGrid()->QuickGetText(0, 3), QStringLiteral("23"));
    }
  }

  // Port 1 has no requestor code (0) and shows 1024: what reaches the model.
  void aDefaultRequestorCodeReachesTheModelOnlyByAnEdit() {
    const struct {
      const char* name;
      std::function<void(Page&)> act;
      // Expected code in the model afterwards; 0 means it still has none and the cell keeps
      // showing the default.
      int stored;
      int protocol;  // port 1's
      bool modified;
    } cases[] = {
        {"the default cell current as the page closes",
         [](Page& p) {
           // Making the cell current and then committing is the path on which a merely displayed
           // 1024 could slip into the model. Without typing, the code must stay 0 and the model
           // unmodified.
           p.Ports()->GotoCell(Dlg::kColRequestor, 0);
           p.editor->CheckForChangedData();
         },
         0, 3, false},
        {"the default typed again", [](Page& p) { TypeCell(p.Ports(), Dlg::kColRequestor, 0, "1024"); }, 1024, 3, true},
        {"another code typed", [](Page& p) { TypeCell(p.Ports(), Dlg::kColRequestor, 0, "2000"); }, 2000, 3, true},
        {"another cell of the port chosen", [](Page& p) { Choose(p.Ports(), 0, 0, "P1E"); }, 0, 1, true},
    };
    for (const auto& c : cases) {
      Page p;
      QVERIFY(p.active);
      c.act(p);
      QVERIFY2(PortOf(*p.cfg, 0).requestorCode == c.stored, c.name);
      QVERIFY2(PortOf(*p.cfg, 0).protocol == c.protocol, c.name);
      QVERIFY2(p.cfg->IsModified() == (c.modified ? 1 : 0), c.name);
      // The cell shows the stored code, or the default while there is none.
      QVERIFY2(p.Ports()->GetCellNumber(Dlg::kColRequestor, 0) == (c.stored ? c.stored : 1024), c.name);
      QVERIFY2(p.Boxes().isEmpty(), c.name);
      QVERIFY2(p.editor->hooks.isEmpty(), c.name);
    }
  }

  void modifyOpensTheStatusFilterOfAYsmPortOnly() {
    Page p;
    QVERIFY(p.active);
    // Row 3 shows "KRL": nothing opens.
    ClickCell(p.Ports(), Dlg::kColFilter, 2);
    QVERIFY(p.modal.Modals().empty());
    // Port 2 made KRL: nothing opens either.
    Choose(p.Ports(), 0, 1, "KRL");
    // The choice did reach the model, so the missing dialog below is due to the protocol and not
    // to a lost edit.
    QCOMPARE(PortOf(*p.cfg, 1).protocol, 4);
    ClickCell(p.Ports(), Dlg::kColFilter, 1);
    QVERIFY(p.modal.Modals().empty());
    // Port 1 is YSM: the filter opens with its word; a box checked and OK.
    p.modal.AnswerModal([](QDialog& d) {
      auto& filter = dynamic_cast<CStatusFilterDlg&>(d);
      // QTest's checking macros return without a value and cannot stand in a handler that returns
      // an int. A wrong starting state answers Cancel instead, which the comparison with IDOK
      // below catches. Box 1095 is bit 31, set in the stored word; box 1112 is bit 14, still
      // clear.
      if (!filter.Box(1095)->isChecked() || filter.Box(1112)->isChecked()) return int(IDCANCEL);
      filter.Box(1112)->setChecked(true);
      filter.accept();
      return filter.result();
    });
    ClickCell(p.Ports(), Dlg::kColFilter, 0);
    QCOMPARE(p.modal.Modals().size(), size_t(1));
    QCOMPARE(p.modal.Modals()[0].title, QString("YSM Status Filter Selection"));
    QCOMPARE(p.modal.Modals()[0].answer, int(IDOK));
    // The word that came in, bit 31, plus the newly checked bit 14, gives 0x80004000.
    QCOMPARE(PortOf(*p.cfg, 0).filter, 0x80000000u | (1u << 14));
    QVERIFY(p.editor->hooks.isEmpty());
  }

  void deleteOnReadOnlyCellsChangesNothing() {
    Page p;
    QVERIFY(p.active);
    // A copy taken before the keys are pressed, to be compared byte for byte with the live port
    // record afterwards.
    const p2_com_serial_port_info third = PortOf(*p.cfg, 2);
    for (int col : {0, 1, 3, 4, 9}) PressDelete(p.Ports(), col, 2);
    // The "Modify" cell of an editable port is read-only as well, so the Delete key must leave it
    // alone there too.
    PressDelete(p.Ports(), Dlg::kColFilter, 0);
    QCOMPARE(std::memcmp(&PortOf(*p.cfg, 2), &third, sizeof third), 0);
    QCOMPARE(RowTexts(p.Ports(), 2, 10),
             (QStringList{"KRL", "None", "None", "1026", "0", "RS422", "38400", "1", "None", "Modify"}));
    QCOMPARE(p.Status(), QString());
    QVERIFY(p.Boxes().isEmpty());
    // Later edits are still stored.
    TypeEdit(p.Edit(Dlg::IDC_CHOPRATE), "40", p.Edit(Dlg::IDC_NAME));
    // Had Delete emptied a required cell, this edit would be refused and the chop rate would stay
    // 12, as the next test shows.
    QCOMPARE(p.Stored().chopRate, uint16_t(40));
    QCOMPARE(p.editor->hooks, QStringList{"ChopRate 12 40"});
  }

  void deleteOnAnOpenProtocolIsRefusedUntilChosenAgain() {
    Page p;
    QVERIFY(p.active);
    PressDelete(p.Ports(), 0, 1);
    // Unlike on the fixed port, the cell really is emptied. The model keeps protocol 1, so for now
    // page and model differ.
    QCOMPARE(p.Ports()->QuickGetText(0, 1), QString());
    QCOMPARE(p.Status(), kRefused);
    QCOMPARE(PortOf(*p.cfg, 1).protocol, 1);
    TypeEdit(p.Edit(Dlg::IDC_CHOPRATE), "40", p.Edit(Dlg::IDC_NAME));
    // One empty required cell holds up the other edits too: the typed 40 is not stored and the
    // edit goes back to 12.
    QCOMPARE(p.Stored().chopRate, uint16_t(12));
    QCOMPARE(p.Edit(Dlg::IDC_CHOPRATE)->text(), QString("12"));
    Choose(p.Ports(), 0, 1, "P2-Serial");
    // Choosing an option fills the required cell again, after which the same chop rate edit goes
    // through.
    QCOMPARE(PortOf(*p.cfg, 1).protocol, 2);
    TypeEdit(p.Edit(Dlg::IDC_CHOPRATE), "40", p.Edit(Dlg::IDC_NAME));
    QCOMPARE(p.Stored().chopRate, uint16_t(40));
  }

  void addressCells_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("not an address") << "abc"
                                    << "192.168.1.10"
                                    << "192.168.1.10";
    QTest::newRow("a wildcard") << "10.0.0.x"
                                << "192.168.1.10"
                                << "192.168.1.10";
    // All ones is also the value the classic inet_addr conversion returns for failure, so this row
    // makes sure that a valid address is not taken for bad text.
    QTest::newRow("all ones") << "255.255.255.255"
                              << "255.255.255.255"
                              << "255.255.255.255";
    QTest::newRow("an address") << "10.0.0.5"
                                << "10.0.0.5"
                                << "10.0.0.5";
  }
  void addressCells() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    Page p;
    QVERIFY(p.active);
    TypeCell(p.Net(), 0, 0, typed);
    QCOMPARE(p.Net()->QuickGetText(0, 0), shown);
    const auto* a = reinterpret_cast<const uint8_t*>(p.Stored().ctrlAddress);
    // The record keeps a zero byte in front of the address; the four numbers follow in reading
    // order at bytes 1 to 4.
    QCOMPARE(a[0], uint8_t(0));
    QCOMPARE(QStringLiteral("%1.%2.%3.%4").arg(a[1]).arg(a[2]).arg(a[3]).arg(a[4]), stored);
    // Refused address texts are put back without a word in the status line, and accepted ones
    // report no hook either.
    QCOMPARE(p.Status(), QString());
    QVERIFY(p.editor->hooks.isEmpty());
  }

  void variantsAndFlags_data() {
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("krl");
    QTest::addColumn<bool>("net");
    QTest::addColumn<int>("portRows");  // -1: no port grid
    QTest::addColumn<bool>("krlShown");
    QTest::addColumn<bool>("netShown");
    QTest::newRow("V3 all flags") << 3 << true << true << 4 << true << true;
    QTest::newRow("V1 without KRL") << 1 << false << true << 4 << false << true;
    QTest::newRow("V1 without network") << 1 << true << false << 4 << true << false;
    // All flags are on by intent: the version alone must take away the port grid, the KRL delay
    // and the network grid.
    QTest::newRow("Tarvo") << 4 << true << true << -1 << false << false;
    QTest::newRow("Melko") << 5 << true << true << 1 << false << false;
  }
  void variantsAndFlags() {
    QFETCH(int, version);
    QFETCH(bool, krl);
    QFETCH(bool, net);
    QFETCH(int, portRows);
    QFETCH(bool, krlShown);
    QFETCH(bool, netShown);
    Flags flags;
    flags.krl = krl;
    flags.net = net;
    Page p(static_cast<SC_CONFIGURE_VERSION>(version), flags);
    QVERIFY(p.active);
    QCOMPARE(p.Edit(Dlg::IDC_KRLDELAY)->isVisible(), krlShown);
    QCOMPARE(p.Control(Dlg::IDC_KRLDELAY_LABEL)->isVisible(), krlShown);
    if (portRows < 0) {
      // On this version the grid is not created at all, so the pointer is null rather than
      // pointing to a hidden grid.
      QVERIFY(!p.Ports());
    } else {
      QVERIFY(p.Ports() && p.Ports()->isVisible());
      QCOMPARE(p.Ports()->RowCount(), long(portRows));
      // Without the KRL capability the stored YSM protocol shows as an empty cell in port 1.
      QCOMPARE(p.Ports()->QuickGetText(0, 0), krl ? QString("YSM") : QString());
    }
    // A network grid that does not exist and one that is hidden both count as not shown.
    QCOMPARE(p.Net() != nullptr && p.Net()->isVisible(), netShown);
    if (version == 5) {
      // The list is cut to two protocols on this version, yet the stored YSM still shows in the
      // cell, as checked above.
      QCOMPARE(Options(p.Ports(), 0, 0), (QStringList{"None", "P1E"}));
      QCOMPARE(p.Ports()->RowHeight(0), 50);
      SaveShot(p.editor.get(), "sysparam_editor_melko");
    }
    if (version == 4) SaveShot(p.editor.get(), "sysparam_editor_tarvo");
    // Leaving the page changes no address and reports nothing.
    const p2_com_system_parms_data before = p.Stored();
    // Closing commits what is pending, so this is where a hidden or empty field could overwrite
    // the model. The delay must stay 10 although it lies below the range for edits.
    p.editor->close();
    QCOMPARE(std::memcmp(p.Stored().ctrlAddress, before.ctrlAddress, 51), 0);
    QCOMPARE(p.Stored().krlDelay, before.krlDelay);
    QVERIFY(p.editor->hooks.isEmpty());
  }

  void withoutSyncTheSyncGridIsHidden() {
    Flags flags;
    flags.sync = false;
    Page p(SC_CONFIGURE_V1, flags);
    QVERIFY(p.active);
    // The grid is still created, only hidden, so the pointer may be used even without the sync
    // capability.
    QVERIFY(!p.Sync()->isVisible());
  }

  void onlineThePortAndNetworkGridsAreLocked() {
    Page p(SC_CONFIGURE_V2, {}, StandardBytes(), true);
    QVERIFY(p.active);
    QVERIFY(!p.Ports()->isEnabled());
    QVERIFY(!p.Net()->isEnabled());
    // Only the port and network grids are locked online. The sync names and the plain edits stay
    // open, and a chop rate change still reports its hook.
    QVERIFY(p.Sync()->isEnabled());
    QVERIFY(p.Edit(Dlg::IDC_CHOPRATE)->isEnabled());
    TypeEdit(p.Edit(Dlg::IDC_CHOPRATE), "30", p.Edit(Dlg::IDC_NAME));
    QCOMPARE(p.editor->hooks, QStringList{"ChopRate 12 30"});
  }

  void closingCommitsWhatIsPending() {
    Page p;
    QVERIFY(p.active);
    // The texts are set without moving on to another control, so only closing the page can bring
    // them into the model. The hooks must then arrive with the name before the chop rate.
    p.Edit(Dlg::IDC_NAME)->setText("NIGHT");
    p.Edit(Dlg::IDC_CHOPRATE)->setText("20");
    p.editor->close();
    QCOMPARE(Field(p.Stored().name, 32), QString("NIGHT"));
    QCOMPARE(p.editor->hooks, (QStringList{"CfgName STUDIO A NIGHT", "ChopRate 12 20"}));
  }

  void withoutAConfigurationNothingIsStoredOrAsked() {
    RecordingSysParamEditor editor;
    // The question has to be answered, with false, before any configuration is bound; the same
    // holds after a null one was passed in.
    QCOMPARE(editor.IsOnlineUpdate(), false);
    editor.InitData(nullptr, true, true, true);
    QCOMPARE(editor.IsOnlineUpdate(), false);
    editor.CheckForChangedData();
    QVERIFY(editor.hooks.isEmpty());
    QVERIFY(!editor.GetPortsGrid());
    // A second fill changes nothing.
    auto cfg = MakeSysModel(SC_CONFIGURE_V1);
    // A null configuration does not use up the one fill the editor accepts, so this first real one
    // still builds the grids.
    editor.InitData(cfg.get(), true, true, true);
    MySourceCug* ports = editor.GetPortsGrid();
    auto other = MakeSysModel(SC_CONFIGURE_MELKO);
    editor.InitData(other.get(), true, true, true);
    QCOMPARE(editor.GetPortsGrid(), ports);
    QCOMPARE(editor.GetConfiguration(), cfg.get());
    // The Melko model would give one port row; four rows show that the first configuration is
    // still the bound one.
    QCOMPARE(ports->RowCount(), 4L);
  }
};

}  // namespace test_sysparam_editor

// The test class sits in this source file with Q_OBJECT, so its generated moc code has to be
// included here, after the class.
VK_QTEST_MAIN(test_sysparam_editor::SysParamEditorTest)
#include "test_sysparam_editor.moc"
