// The third controller model's system-parameter page driven like a user:
// "<Untitled>" for an empty name, a protocol choice locking, opening and
// presetting its row, the status filter of a YSM port, the serial
// interface's address two above the controller's, silent refusals that
// hold until the offending value is corrected, and the Delete key on the
// read-only address grid.
#include <QtTest>

#include "SysParamFixtures.h"
#include "QtTestMain.h"

namespace test_sysparam_saltor3000 {

using namespace systest;
using Dlg = VkControl::CDlgSysParamEditorSaltor3000;

// Builds a bound, visible system-parameter page for each test and drives it through its grids and
// edits, then compares the cells with the bytes in the model. Page makes the model from a byte
// block, hands it to the recording editor and shows it; the tests type, choose or press keys and
// read the result back through Stored() or PortOf(). The editor's hooks list collects a line for a
// recorded name or rate change, so an empty list is itself a check. Expected codes and texts
// depend on what StandardBytes() holds, so changing that block shifts many tables here.
struct Page : ShownPage<RecordingSaltor> {
  explicit Page(const SysBytes& bytes = StandardBytes(), Flags flags = {}, bool online = false,
                const QString& address = "192.168.1.10")
      : ShownPage(MakeSysModel(SC_CONFIGURE_V3, bytes, flags)) {
    // The online state goes into the model before InitData binds the editor to it, and Show()
    // comes last so the page appears with its data and addresses already filled in.
    cfg->SetOnlineUpdating(online ? 1 : 0);
    editor->InitData(cfg.get(), flags.krl, flags.sync);
    editor->InitNetInfo(flags.net, address, "255.255.255.0", "192.168.1.1");
    Show();
  }
  MySourceCug* Ports() const { return editor->GetPortsGrid(); }
  MyCug* Net() const { return editor->GetNetGrid(); }
  const p2_com_system_parms_data& Stored() const { return *cfg->GetSystemParamData(); }
  COLORREF Back(int col, long row) const {
    vkgrid::GridCell c;
    Ports()->GetCellIndirect(col, row, &c);
    return c.GetBackColor();
  }
  COLORREF TextColor(int col, long row) const {
    vkgrid::GridCell c;
    Ports()->GetCellIndirect(col, row, &c);
    return c.GetTextColor();
  }
  // Columns 1 to 6 locked (true) or open.
  QList<bool> Locks(long row) const {
    // Entry 0 of the list is column 1, so a true in fifth place means column 5, the stop bits. The
    // protocol in column 0 and the filter in column 7 are left out and checked on their own.
    QList<bool> out;
    for (int col = 1; col < 7; ++col) out << ReadOnly(Ports(), col, row);
    return out;
  }
};

class SysParamSaltor3000Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QApplication::setActiveWindow(nullptr); }

  void thePageShowsPortsAndTheSerialInterfaceAddress() {
    Page p;
    QVERIFY(p.active);
    QCOMPARE(p.Edit(Dlg::IDC_NAME)->text(), QString("STUDIO A"));
    QCOMPARE(p.Edit(Dlg::IDC_CHOPRATE)->text(), QString("12"));
    QCOMPARE(p.Edit(Dlg::IDC_SYNC1_NAME)->text(), QString("SYNCA"));
    QCOMPARE(p.Ports()->RowCount(), 8L);
    // Rows count from 0 and -1 addresses a heading, so row 7 is "Port 8" and (4, -1) is the
    // caption of the speed column, whose leading line break is part of the text.
    QCOMPARE(p.Ports()->QuickGetText(-1, 7), QString("Port 8"));
    QCOMPARE(p.Ports()->QuickGetText(4, -1), QString("\nBaud Rate"));
    // The position in this list is not the stored code: "YSM" is third but stored as 3, "KRL"
    // fourth but stored as 4, "AutoPatch" fifth but stored as 7. "SMS7000" is not offered,
    // although row 3 shows it from its stored setting.
    QCOMPARE(Options(p.Ports(), 0, 0), (QStringList{"None", "P1E", "YSM", "KRL", "AutoPatch"}));
    QCOMPARE(RowTexts(p.Ports(), 0, 8), (QStringList{"YSM", "HEX", "CR", "RS232", "38400", "1", "RTS/CTS", "Modify"}));
    QCOMPARE(p.Locks(0), (QList<bool>{false, false, false, false, true, false}));
    // The lock shows in the background too: locked column 5 is grey, open column 1 is white.
    QCOMPARE(p.Back(5, 0), COLORREF(RGB(0xE6, 0xE6, 0xE6)));
    QCOMPARE(p.Back(1, 0), COLORREF(RGB(0xFF, 0xFF, 0xFF)));
    // A stored "None" row is locked but shows its stored settings.
    QCOMPARE(p.Locks(2), (QList<bool>(6, true)));
    QCOMPARE(p.TextColor(Dlg::kColFilter, 2), COLORREF(RGB(0xBC, 0xB1, 0xC6)));
    // SMS7000 keeps its row open.
    QCOMPARE(RowTexts(p.Ports(), 3, 2), (QStringList{"SMS7000", "None"}));
    QCOMPARE(p.Locks(3), (QList<bool>(6, false)));
    QCOMPARE(p.Net()->QuickGetText(0, 0), QString("192.168.1.12"));
    QCOMPARE(p.Net()->QuickGetText(0, 1), QString("255.255.255.0"));
    QCOMPARE(p.Net()->QuickGetText(0, 2), QString("192.168.1.1"));
    QVERIFY(ReadOnly(p.Net(), 0, 0));
    QVERIFY(p.Net()->isVisible());
    QVERIFY(p.Ports()->y() > p.Control(Dlg::IDC_NET_GROUP)->geometry().bottom());
    QCOMPARE(p.Ports()->x(), p.Control(Dlg::IDC_FRAME)->x() + 10);
    // Loading must not count as editing: filling the page records no change and leaves the model
    // unmodified.
    QVERIFY(p.editor->hooks.isEmpty());
    QCOMPARE(p.cfg->IsModified(), 0);
    SaveShot(p.editor.get(), "sysparam_saltor3000");
  }

  void theAddressShown_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plus two") << "192.168.1.10"
                              << "192.168.1.12";
    QTest::newRow("over a byte") << "10.0.0.255"
                                 << "10.0.1.1";
    QTest::newRow("no address") << "abc"
                                << "abc";
  }
  void theAddressShown() {
    QFETCH(QString, address);
    QFETCH(QString, shown);
    Page p(StandardBytes(), {}, false, address);
    QCOMPARE(p.Net()->QuickGetText(0, 0), shown);
  }

  void protocolChoices_data() {
    QTest::addColumn<long>("row");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QList<int>>("stored");  // protocol, checksum, terminator, type, speed, stop bits, flow
    QTest::addColumn<QStringList>("texts");  // columns 1 to 6
    QTest::addColumn<QList<bool>>("locks");
    QTest::addColumn<bool>("modifyActive");
    // Port 5 starts with codes 2, 1, 1, 1, 2, 3, which read "Kova", "CR", "RS232", "9600", "2",
    // "XON/XOFF". "KRL" turns that into 2, 0, 2, 2, 1, 1 and locks all six columns.
    QTest::newRow("KRL on Port 5") << 4L << "KRL" << QList<int>{4, 2, 0, 2, 2, 1, 1}
                                   << QStringList{"Kova", "None", "RS422", "38400", "1", "None"} << QList<bool>(6, true)
                                   << false;
    // Port 1 held a YSM row, so the terminator moves from CR (1) to CRLF (3) and the flow control
    // from RTS/CTS (2) to XON/XOFF (3). Only the terminator, column 2, is locked.
    QTest::newRow("P1E on Port 1") << 0L << "P1E" << QList<int>{1, 3, 3, 1, 2, 1, 3}
                                   << QStringList{"HEX", "CRLF", "RS232", "38400", "1", "XON/XOFF"}
                                   << QList<bool>{false, true, false, false, false, false} << false;
    QTest::newRow("YSM on Port 5") << 4L << "YSM" << QList<int>{3, 3, 1, 1, 2, 1, 2}
                                   << QStringList{"HEX", "CR", "RS232", "38400", "1", "RTS/CTS"}
                                   << QList<bool>{false, false, false, false, true, false} << true;
    // None locks and empties the row; the stored settings stay.
    QTest::newRow("None on Port 5") << 4L << "None" << QList<int>{0, 2, 1, 1, 1, 2, 3}
                                    << QStringList{"", "None", "", "", "", ""} << QList<bool>(6, true) << false;
    // AutoPatch also keeps the six stored codes and blanks the cells, but unlike "None" it leaves
    // them open and the filter cell active.
    QTest::newRow("AutoPatch on Port 5") << 4L << "AutoPatch" << QList<int>{7, 2, 1, 1, 1, 2, 3}
                                         << QStringList{"", "", "", "", "", ""} << QList<bool>(6, false) << true;
  }
  void protocolChoices() {
    QFETCH(long, row);
    QFETCH(QString, choice);
    QFETCH(QList<int>, stored);
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, locks);
    QFETCH(bool, modifyActive);
    Page p;
    QVERIFY(p.active);
    Choose(p.Ports(), 0, row, choice);
    const p2_com_serial_port_info& port = PortOf(*p.cfg, static_cast<int>(row));
    QCOMPARE((QList<int>{port.protocol, port.checksum, port.terminator, port.portType, port.baudRate, port.stopBits,
                         port.flowControl}),
             stored);
    // RowTexts starts at the protocol in column 0; mid(1) drops it so that the rest lines up with
    // columns 1 to 6.
    QCOMPARE(RowTexts(p.Ports(), row, 7).mid(1), texts);
    QCOMPARE(p.Locks(row), locks);
    // The filter cell has two signs of its state that must agree: black text when it can be
    // clicked, pale text and read-only when it cannot.
    QCOMPARE(p.TextColor(Dlg::kColFilter, row), modifyActive ? COLORREF(0) : COLORREF(RGB(0xBC, 0xB1, 0xC6)));
    QCOMPARE(ReadOnly(p.Ports(), Dlg::kColFilter, row), !modifyActive);
    QVERIFY(p.editor->hooks.isEmpty());
    QVERIFY(p.Boxes().isEmpty());
    if (choice == "KRL") SaveShot(p.editor.get(), "sysparam_saltor3000_krl_port5");
  }

  void noneShowsTheStoredSettingsAgainWhenReopened() {
    // The model outlives the first editor, whose block ends before a second one binds to it. The
    // second therefore has only the stored bytes to fill its row from, and shows all six settings
    // beside "None".
    auto cfg = MakeSysModel(SC_CONFIGURE_V3);
    {
      RecordingSaltor editor;
      editor.InitData(cfg.get(), true, true);
      editor.GetPortsGrid()->GotoCell(0, 4);
      editor.GetPortsGrid()->ChooseDropListItem(0, 4, 0);
      QCOMPARE(PortOf(*cfg, 4).protocol, 0);
    }
    RecordingSaltor again;
    again.InitData(cfg.get(), true, true);
    QCOMPARE(RowTexts(again.GetPortsGrid(), 4, 7),
             (QStringList{"None", "Kova", "CR", "RS232", "9600", "2", "XON/XOFF"}));
    QVERIFY(ReadOnly(again.GetPortsGrid(), 1, 4));
  }

  void ysmOpensTheFilterCaptionedYsm() {
    Page p;
    QVERIFY(p.active);
    Choose(p.Ports(), 0, 4, "YSM");
    // The answer is queued before the click because the dialog runs inside ClickCell; queued
    // afterwards it would come too late.
    p.modal.AnswerModal([](QDialog& d) {
      auto& f = dynamic_cast<CStatusFilterDlg&>(d);
      f.Box(1113)->setChecked(true);
      f.accept();
      return f.result();
    });
    ClickCell(p.Ports(), Dlg::kColFilter, 4);
    QCOMPARE(p.modal.Modals().size(), size_t(1));
    QVERIFY(p.modal.Modals()[0].title.startsWith("YSM "));
    // Box 1113 sets bit 13, and the exact comparison also proves that no other filter bit is set.
    QCOMPARE(PortOf(*p.cfg, 4).filter, 1u << 13);
    // A "KRL" row opens nothing.
    Choose(p.Ports(), 0, 5, "KRL");
    ClickCell(p.Ports(), Dlg::kColFilter, 5);
    QCOMPARE(p.modal.Modals().size(), size_t(1));
    QVERIFY(p.editor->hooks.isEmpty());
  }

  void theNameAndSyncNames() {
    SysBytes bytes = StandardBytes();
    // The name occupies the first 32 bytes of the block, so zeroing them gives an empty name.
    std::memset(bytes.b.data(), 0, 32);
    Page p(bytes);
    QVERIFY(p.active);
    QLineEdit* name = p.Edit(Dlg::IDC_NAME);
    QCOMPARE(name->text(), QString("<Untitled>"));
    // Typing the placeholder back in counts as no change: nothing is recorded and the stored name
    // stays empty rather than becoming "<Untitled>".
    TypeEdit(name, "<Untitled>", p.Edit(Dlg::IDC_CHOPRATE));
    QVERIFY(p.editor->hooks.isEmpty());
    QCOMPARE(Field(p.Stored().name, 32), QString());
    TypeEdit(p.Edit(Dlg::IDC_SYNC2_NAME), "ABCDEFGHIJ", name);
    QCOMPARE(p.Edit(Dlg::IDC_SYNC2_NAME)->text(), QString("ABCDEFGH"));
    // Eight letters fill the field with no room for a closing zero, so the bytes are compared
    // directly and not as a C string.
    QCOMPARE(std::memcmp(p.Stored().syncRef2Name, "ABCDEFGH", 8), 0);
    TypeEdit(name, "EVENING", p.Edit(Dlg::IDC_CHOPRATE));
    QCOMPARE(Field(p.Stored().name, 32), QString("EVENING"));
    // Each record holds the old value and then the new one. The old name was empty, hence the two
    // spaces before EVENING.
    QCOMPARE(p.editor->hooks, (QStringList{"Sync2Name SYNCB ABCDEFGH", "CfgName  EVENING"}));
  }

  void aChopRateOfLettersIsRefusedSilentlyAndHoldsBack() {
    Page p;
    QVERIFY(p.active);
    QLineEdit* chop = p.Edit(Dlg::IDC_CHOPRATE);
    TypeEdit(chop, "abc", p.Edit(Dlg::IDC_NAME));
    QCOMPARE(chop->text(), QString("abc"));
    QCOMPARE(p.Stored().chopRate, uint16_t(12));
    QVERIFY(p.Boxes().isEmpty());
    // While the rate still reads "abc", a sync name and a protocol choice are entered, and neither
    // reaches the model.
    TypeEdit(p.Edit(Dlg::IDC_SYNC1_NAME), "REF", p.Edit(Dlg::IDC_NAME));
    Choose(p.Ports(), 0, 6, "P1E");
    QCOMPARE(Field(p.Stored().syncRef1Name, 8), QString("SYNCA"));
    QCOMPARE(PortOf(*p.cfg, 6).protocol, 0);
    QVERIFY(p.editor->hooks.isEmpty());
    // A valid rate lets everything through again.
    TypeEdit(chop, "25", p.Edit(Dlg::IDC_NAME));
    QCOMPARE(p.Stored().chopRate, uint16_t(25));
    QCOMPARE(Field(p.Stored().syncRef1Name, 8), QString("REF"));
    QCOMPARE(PortOf(*p.cfg, 6).protocol, 1);
    // The old value recorded here is 0, not the 12 the model held, and the sync name and protocol
    // stored along with the rate add no records of their own.
    QCOMPARE(p.editor->hooks, QStringList{"ChopRate 0 25"});
  }

  void deleteOnTheAddressGridChangesNothing() {
    Page p;
    QVERIFY(p.active);
    // This must be a copy: Stored() returns a reference to the live data, which would compare
    // equal to itself whatever Delete did.
    const p2_com_system_parms_data before = p.Stored();
    for (long row = 0; row < 3; ++row) PressDelete(p.Net(), 0, row);
    QCOMPARE(p.Net()->QuickGetText(0, 0), QString("192.168.1.12"));
    QCOMPARE(std::memcmp(p.Stored().ctrlAddress, before.ctrlAddress, 51), 0);
    // A locked port cell keeps its setting too; later edits are stored.
    PressDelete(p.Ports(), 1, 2);
    QCOMPARE(PortOf(*p.cfg, 2).checksum, 0);
    TypeEdit(p.Edit(Dlg::IDC_CHOPRATE), "30", p.Edit(Dlg::IDC_NAME));
    QCOMPARE(p.editor->hooks, QStringList{"ChopRate 12 30"});
  }

  void withoutFlagsAndOnline() {
    Flags flags;
    flags.krl = false;
    flags.sync = false;
    flags.net = false;
    Page p(StandardBytes(), flags, true);
    QVERIFY(p.active);
    // With the flags off, stored values are hidden, not erased: Port 1 still holds a protocol but
    // its cell is blank, as are the sync edits.
    QCOMPARE(p.Ports()->QuickGetText(0, 0), QString());
    QCOMPARE(p.Edit(Dlg::IDC_SYNC1_NAME)->text(), QString());
    QVERIFY(!p.Net()->isVisible());
    QCOMPARE(p.editor->IsOnlineUpdate(), true);
    // Leaving the page keeps the sync names it did not show.
    TypeEdit(p.Edit(Dlg::IDC_SYNC1_NAME), "", p.Edit(Dlg::IDC_NAME));
    p.editor->close();
    QCOMPARE(Field(p.Stored().syncRef1Name, 8), QString("SYNCA"));
    QCOMPARE(Field(p.Stored().syncRef2Name, 8), QString("SYNCB"));
    QVERIFY(p.editor->hooks.isEmpty());
    // The default flags are used here so that the address grid is shown, and both grids are then
    // disabled by the online state alone.
    Page online(StandardBytes(), {}, true);
    QVERIFY(!online.Ports()->isEnabled());
    QVERIFY(!online.Net()->isEnabled());
    // An editor with no model bound must answer false instead of reaching for one.
    RecordingSaltor unbound;
    QCOMPARE(unbound.IsOnlineUpdate(), false);
  }

  void valueTexts() {
    // The arguments are column and stored code. A code with no text, such as speed 3, gives an
    // empty string, and so does the filter column, whose "Modify" is not a value text.
    QCOMPARE(Dlg::LoadColumnString(0, 7), QString("AutoPatch"));
    QCOMPARE(Dlg::LoadColumnString(1, 0), QString());
    QCOMPARE(Dlg::LoadColumnString(2, 0), QString("None"));
    QCOMPARE(Dlg::LoadColumnString(4, 2), QString("38400"));
    QCOMPARE(Dlg::LoadColumnString(4, 3), QString());
    QCOMPARE(Dlg::LoadColumnString(6, 3), QString("XON/XOFF"));
    QCOMPARE(Dlg::LoadColumnString(7, 1), QString());
  }
};

}  // namespace test_sysparam_saltor3000

// The .moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
VK_QTEST_MAIN(test_sysparam_saltor3000::SysParamSaltor3000Test)
#include "test_sysparam_saltor3000.moc"
