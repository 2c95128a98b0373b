// The panel status dialogs filled from panel status records written byte by
// byte: the server order (each panel server, then the panels at its address,
// then the rest), the cells of on- and off-line panels, status messages for
// listed and unlisted panels, heading sorts, the "Reset" buttons, the panel
// network's row removal and append, and the small-scale page's 80 rows and
// port 18002.
#include <QtTest>

#include "QtTestMain.h"
#include "QtWait.h"
#include "SalvoPanelFixtures.h"
#include "TestPictures.h"
#include "corvane/model/SCCommonCfg.h"
#include "corvane/status/DlgDrelmPanelStatus.h"
#include "corvane/status/DlgPanelStatus.h"
#include "corvane/status/DlgSSSCPanelStatus.h"
#include "vkdialog/GridCellTypes.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/PanelModelNames.h"
#include "vkshared/messages.h"

namespace panelstatustest {

using statusfix::Ip;
using statusfix::Panel;
using statusfix::Sent;

// Wraps a status dialog so a test can drive it and see what it sends. Status and Press go in
// through the dialog's own window with SendMessage, which returns after the handler has run, so
// rows and return value can be checked at once.
template <class Base>
class Recording : public Base {
 public:
  using Base::Base;
  std::vector<Sent> sent;
  // The layout of word differs between the dialogs: the standard page and the panel network take
  // bit 15 as on-line, the small-scale page bit 14. The result is the dialog's own answer, 0 or -1
  // in these tests.
  platform::LRESULT Status(uint32_t word, uint32_t address) {
    return platform::SendMessage(this->GetSafeHwnd(), vkmsg::UM_PANEL_STATUS_CHANGED, word, address);
  }
  // What the grid posts when a "Reset" cell is clicked.
  void Press(long row) { platform::SendMessage(this->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED, 5, row); }

 protected:
  // The button message is kept in sent and answered with 0, so Base does not see it. Everything
  // else must go on to Base, or the status messages and cell presses sent by the helpers above
  // would reach no handler.
  platform::LRESULT OnMessage(platform::Message& m) override {
    if (m.msg == vkmsg::WM_SC_PANEL_STATUS_BUTTON) {
      sent.push_back(statusfix::Capture(m));
      return 0;
    }
    return Base::OnMessage(m);
  }
};

using Standard = Recording<VkControl::CDlgPanelStatus>;
using Network = Recording<VkControl::CDlgDrelmPanelStatus>;

// Counts the "Reset All" command in place of the page's own action; single "Reset" buttons are
// still recorded in sent by the base.
class SmallScale : public Recording<VkControl::CDlgSSSCPanelStatus> {
 public:
  using Recording::Recording;
  int resetAll = 0;

 protected:
  void DoResetAllPanels() override { ++resetAll; }
};

// The status word of a status message: id, on-line bit 15, port from bit 16.
uint32_t Word(uint16_t id, bool online, uint16_t port) { return id | (online ? 0x8000u : 0u) | (uint32_t(port) << 16); }

// Column 0 holds the panel id, so one comparison of this list checks which panels have a row and
// in what order.
std::vector<long> Ids(const MyCug* g) {
  std::vector<long> ids;
  for (long row = 0; row < g->RowCount(); ++row) ids.push_back(g->GetCellNumber(0, row));
  return ids;
}

QStringList Row(const MyCug* g, long row) { return statusfix::GridRow(g, row); }
COLORREF Back(const MyCug* g, int col, long row) { return statusfix::BackOf(g, col, row); }

// A cell counts as a button when it has the grid's button type and is not read-only; a read-only
// cell of that type gives false.
bool IsButton(const MyCug* g, int col, long row) {
  vkgrid::GridCell cell;
  g->GetCellIndirect(col, row, &cell);
  return cell.GetCellType() == g->m_nButtonIndex && !cell.GetReadOnly();
}

using StatusMap = CMapIdToPtr<p2_com_present_panel_status_data>;

// Replaces the whole content of the map. The key is read back from the first two bytes of the
// record, high byte first: bytes 0x01 and 0x2C give 0x012C, id 300. Key and record therefore
// cannot disagree.
void Fill(StatusMap& map, std::initializer_list<p2_com_present_panel_status_data> records) {
  map.RemoveAll();
  for (const auto& r : records) map.SetData(static_cast<uint16_t>((r.bytes[0] << 8) | r.bytes[1]), &r);
}

// Each private slot is run by Qt Test as a test of its own and builds its own map and dialog, so
// their order does not matter. Q_OBJECT in a .cpp file needs the .moc include at the end.
class PanelStatusTest : public QObject {
  Q_OBJECT

 private slots:
  // Model 37 is the panel server here. In the first case server 5 leads its address with 3 and 8,
  // server 9 leads its address with 2, and 7 (no address) and 11 (an address without a server)
  // come last by id. With two servers at one address, 8 is listed once, after panel 4, under
  // server 3.
  void serverOrderAsATable() {
    const uint32_t a5 = Ip(10, 0, 0, 5), a9 = Ip(10, 0, 0, 9);
    const struct {
      const char* name;
      std::vector<p2_com_present_panel_status_data> records;
      std::vector<long> rows;
    } cases[] = {
        {"servers at shared and lone addresses",
         {Panel(2, 5, 1, a9, 1), Panel(3, 5, 1, a5, 1), Panel(5, 37, 1, a5, 1), Panel(7, 5, 1, 0, 0),
          Panel(8, 6, 2, a5, 0), Panel(9, 37, 1, a9, 1), Panel(11, 5, 1, Ip(10, 0, 0, 1), 1)},
         {5, 3, 8, 9, 2, 7, 11}},
        {"a server alone", {Panel(1, 5, 1, a9, 1), Panel(4, 37, 1, a5, 1), Panel(6, 5, 1, 0, 1)}, {4, 1, 6}},
        {"no server", {Panel(6, 5, 1, a5, 1), Panel(2, 5, 1, a5, 0)}, {2, 6}},
        {"two servers at one address",
         {Panel(3, 37, 1, a5, 1), Panel(4, 5, 1, a5, 1), Panel(8, 37, 1, a5, 1)},
         {3, 4, 8}},
        {"nothing", {}, {}},
    };
    // Map and dialog are new for each case, so no row can carry over from the one before; the case
    // name is printed when the order is wrong.
    for (const auto& c : cases) {
      StatusMap map;
      for (const auto& r : c.records) map.SetData(static_cast<uint16_t>((r.bytes[0] << 8) | r.bytes[1]), &r);
      Standard dlg;
      dlg.InitData(&map, nullptr);
      QVERIFY2(Ids(dlg.GetGrid()) == c.rows, c.name);
    }
  }

  // The address cell reads address:port, but a panel with address 0 shows its port alone, as panel
  // 7 does with "4". The name comes from the panel list by id, so panel 5, which is not in it, has
  // an empty name cell.
  void cellsOfOnAndOffLinePanels() {
    StatusMap map;
    Fill(map, {Panel(5, 37, 3, Ip(10, 0, 0, 5), 1), Panel(8, 6, 2, Ip(10, 0, 0, 5), 0), Panel(7, 5, 4, 0, 1)});
    VkControl::PanelList panels;
    panels.push_back(statusfix::ConfigPanel(8, "DESK8"));
    panels.push_back(statusfix::ConfigPanel(7, "STUDIO7"));
    Standard dlg;
    dlg.resize(1000, 500);
    dlg.InitData(&map, &panels);
    MyCug* g = dlg.GetGrid();
    const QString server = QString::fromStdString(VkControl::GetPanelModelName(37));
    const QString six = QString::fromStdString(VkControl::GetPanelModelName(6));
    const QString five = QString::fromStdString(VkControl::GetPanelModelName(5));
    QCOMPARE(Row(g, 0), (QStringList{"5", server, "", "On-Line", "10.0.0.5:3", "Reset"}));
    QCOMPARE(Row(g, 1), (QStringList{"8", six, "DESK8", "Off-Line", "10.0.0.5:2", ""}));
    QCOMPARE(Row(g, 2), (QStringList{"7", five, "STUDIO7", "On-Line", "4", "Reset"}));
    // A COLORREF is 0x00BBGGRR, so 0x00FF00 is green for on-line and 0x00FFFF is yellow for
    // off-line. The other cells checked in the off-line row, its empty "Reset" cell included, keep
    // the pale row colour.
    QCOMPARE(Back(g, 3, 0), COLORREF(0x00FF00));
    QCOMPARE(Back(g, 3, 1), COLORREF(0x00FFFF));
    QVERIFY(IsButton(g, 5, 0));
    QVERIFY(!IsButton(g, 5, 1));
    QCOMPARE(Back(g, 0, 1), COLORREF(0xF0FFF0));
    QCOMPARE(Back(g, 5, 1), COLORREF(0xF0FFF0));
    // The window must be up before the click further down, which uses the on-screen rectangle of a
    // cell.
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "panel_status");

    // "Reset" of row 2, clicked as a user does, and as the grid reports it.
    const QRect cell = g->CellRect(5, 2);
    // The click lands in grid row 2, which holds panel 7. The message must carry the id 7 and not
    // the row number.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    VK_TRY_COMPARE(dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_PANEL_STATUS_BUTTON, 7, 0, {}}}));
    dlg.sent.clear();
    // The same path without the mouse: row 0 holds panel 5. The list was cleared first so that the
    // comparison sees this message alone.
    dlg.Press(0);
    QCOMPARE(dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_PANEL_STATUS_BUTTON, 5, 0, {}}}));
  }

  // Follows one grid through server order, both heading sorts, a message that must leave the sort
  // alone and one that must replace it. The map is changed before each status message, as the
  // dialog takes its rows from there.
  void statusMessagesAndHeadingSorts() {
    StatusMap map;
    Fill(map, {Panel(2, 5, 1, Ip(10, 0, 0, 9), 1), Panel(5, 37, 1, Ip(10, 0, 0, 5), 1),
               Panel(8, 6, 2, Ip(10, 0, 0, 5), 0), Panel(9, 37, 1, Ip(10, 0, 0, 9), 1)});
    Standard dlg;
    dlg.InitData(&map, nullptr);
    MyCug* g = dlg.GetGrid();
    QCOMPARE(Ids(g), (std::vector<long>{5, 8, 9, 2}));
    // A heading double-click sorts, alternately up and down.
    MyCugNotify n;
    // The notification is built by hand as the grid would send it: word1 is the column, here the
    // id column, and word2 is the row, where -1 stands for the headings.
    n.hdr.idFrom = VkControl::CDlgPanelStatus::IDC_PANEL_GRID;
    n.hdr.code = MYCUG_THDCLICK;
    n.word1 = 0;
    n.word2 = -1;
    auto& receiver = static_cast<MyCugNotifyReceiver&>(dlg);
    receiver.OnGridNotify(n);
    QCOMPARE(Ids(g), (std::vector<long>{2, 5, 8, 9}));
    // Direction 1 goes with ascending ids and 2 with descending ones.
    QCOMPARE(dlg.GetSortDirection(), 1);
    receiver.OnGridNotify(n);
    QCOMPARE(Ids(g), (std::vector<long>{9, 8, 5, 2}));
    QCOMPARE(dlg.GetSortDirection(), 2);
    // A panel without a row: -1, nothing re-sorted.
    const auto newcomer = Panel(12, 5, 1, 0, 1);
    // Panel 12 is in the map but has no row yet. The -1 that follows shows that a panel counts as
    // listed by its row, not by its record.
    map.SetData(12, &newcomer);
    QCOMPARE(dlg.Status(Word(12, true, 1), 0), platform::LRESULT(-1));
    QCOMPARE(Ids(g), (std::vector<long>{9, 8, 5, 2}));
    // A listed panel comes on-line: the server order again, with the newcomer.
    const auto eight = Panel(8, 6, 7, Ip(10, 0, 0, 5), 1);
    map.SetData(8, &eight);
    // The word is 8 | 0x8000 | 7 << 16 = 0x00078008. The descending sort gives way to the server
    // order, and panel 12 gets a row at last because the rows are filled from the map again.
    QCOMPARE(dlg.Status(Word(8, true, 7), Ip(10, 0, 0, 5)), platform::LRESULT(0));
    QCOMPARE(Ids(g), (std::vector<long>{5, 8, 9, 2, 12}));
    QCOMPARE(Row(g, 1).mid(3), (QStringList{"On-Line", "10.0.0.5:7", "Reset"}));
    QVERIFY(IsButton(g, 5, 1));
  }

  // This page lists on-line panels, so panel 4 has no row at first. It has five columns, with the
  // port in column 3 and the button in column 4, one to the left of the standard page's.
  void thePanelNetworkShowsItsOnLinePanels() {
    StatusMap map;
    Fill(map, {Panel(3, 30, 1, 0, 1), Panel(4, 31, 2, 0, 0), Panel(6, 30, 3, 0, 1)});
    Network dlg;
    dlg.resize(900, 400);
    dlg.InitData(&map, nullptr);
    MyCug* g = dlg.GetGrid();
    QCOMPARE(g->ColCount(), 5);
    QCOMPARE(g->QuickGetText(3, -1), QString("Port"));
    QCOMPARE(Ids(g), (std::vector<long>{3, 6}));
    QCOMPARE(g->QuickGetText(3, 1), QString("3"));
    QVERIFY(IsButton(g, 4, 0) && IsButton(g, 4, 1));
    // Panel 3 goes off-line: its row goes.
    const auto off = Panel(3, 30, 1, 0, 0);
    // Record and message must agree: the record is set off-line first, then the word 3 is sent
    // with bit 15 clear.
    map.SetData(3, &off);
    QCOMPARE(dlg.Status(3, 0), platform::LRESULT(0));
    QCOMPARE(Ids(g), (std::vector<long>{6}));
    // Panel 4 comes on-line: appended after the last row with an address.
    const auto on = Panel(4, 31, 2, 0, 1);
    map.SetData(4, &on);
    // 4 | 0x8000 is panel 4 with the on-line bit. Its row goes below panel 6, so the rows are not
    // kept in id order here.
    QCOMPARE(dlg.Status(4 | 0x8000, 0), platform::LRESULT(0));
    QCOMPARE(Ids(g), (std::vector<long>{6, 4}));
    QVERIFY(IsButton(g, 4, 1));
    // Not in the map: nothing.
    QCOMPARE(dlg.Status(44, 0), platform::LRESULT(0));
    QCOMPARE(Ids(g), (std::vector<long>{6, 4}));
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "panel_status_network");
  }

  // The page has a fixed set of 80 rows, present even before InitData, where row n holds panel n +
  // 1. The 82 records go two past the end to show that ids 81 and 82 get no row.
  void theSmallScalePage() {
    StatusMap map;
    for (uint16_t id = 1; id <= 82; ++id) {
      // Odd ids are on-line and even ones off-line, and id 2 has no address. The port 9 in every
      // record differs from both 18002 and 0, so a cell showing the record's port would be
      // noticed.
      const auto r = Panel(id, 30, 9, id == 2 ? 0 : Ip(10, 0, 1, static_cast<uint8_t>(id)), id % 2);
      map.SetData(id, &r);
    }
    auto cfg = CSCCommonCfg::CreateConfiguration(SC_CONFIGURE_V2, nullptr);
    cfg->GetPanelsInfo().push_back(statusfix::ConfigPanel(3, "DESK3", Ip(192, 168, 0, 3)));
    SmallScale dlg;
    QCOMPARE(dlg.GetGrid()->RowCount(), 80L);
    dlg.InitData(&map, cfg.get());
    MyCug* g = dlg.GetGrid();
    QCOMPARE(g->RowCount(), 80L);
    QCOMPARE(g->GetCellNumber(0, 79), 80);
    const QString model = QString::fromStdString(VkControl::GetPanelModelNameWithNetwork(30));
    // On-line with an address: port 18002 whatever the record holds.
    QCOMPARE(Row(g, 0), (QStringList{"1", model, "", "On-Line", "10.0.1.1:18002", "Reset"}));
    // Off-line and without an address the cell is "0"; off-line with one, as panel 4 in row 3, it
    // is the address with port 0. The "Reset" button stays in both cases.
    QCOMPARE(Row(g, 1), (QStringList{"2", model, "", "Off-Line", "0", "Reset"}));
    QCOMPARE(Row(g, 2), (QStringList{"3", model, "DESK3", "On-Line", "10.0.1.3:18002", "Reset"}));
    QCOMPARE(Row(g, 3).at(4), QString("10.0.1.4:0"));
    // Status words: id in bits 0-9, on-line bit 14; a configured panel shows
    // its configured address.
    QCOMPARE(dlg.Status(3 | 0x0400, Ip(10, 9, 9, 9)), platform::LRESULT(0));
    QCOMPARE(Row(g, 2).mid(3, 2), (QStringList{"Off-Line", "192.168.0.3:0"}));
    // Panel 4 is not configured, so its cell takes the address from the message. The bit 10 set in
    // the word for panel 3 above lies outside the id: 0x0403 & 0x03FF is 3, and with bit 14 clear
    // the panel is off-line.
    QCOMPARE(dlg.Status(4 | 0x4000, Ip(10, 9, 9, 9)), platform::LRESULT(0));
    QCOMPARE(Row(g, 3).mid(3, 2), (QStringList{"On-Line", "10.9.9.9:18002"}));
    QCOMPARE(dlg.Status(81 | 0x4000, 0), platform::LRESULT(-1));
    // Every row keeps its button; one without a panel sends nothing.
    map.RemoveAll();
    // The map is emptied in place and Refresh must notice it, so the page has to read the caller's
    // map again and not rows kept since InitData.
    dlg.FireCommand(VkControl::CDlgSSSCPanelStatus::IDC_REFRESH);
    QCOMPARE(g->QuickGetText(0, 0), QString());
    QVERIFY(IsButton(g, 5, 79));
    dlg.Press(0);
    QVERIFY(dlg.sent.empty());
    dlg.InitData(&map, cfg.get());
    const auto one = Panel(1, 30, 9, 0, 1);
    // The record is added after InitData, so row 0 can get its id from Refresh alone. The same
    // press that sent nothing before now sends panel 1.
    map.SetData(1, &one);
    dlg.FireCommand(VkControl::CDlgSSSCPanelStatus::IDC_REFRESH);
    dlg.Press(0);
    QCOMPARE(dlg.sent, (std::vector<Sent>{{vkmsg::WM_SC_PANEL_STATUS_BUTTON, 1, 0, {}}}));
    dlg.FireCommand(VkControl::CDlgSSSCPanelStatus::IDC_RESET_ALL);
    QCOMPARE(dlg.resetAll, 1);
    dlg.resize(1000, 560);
    dlg.show();
    QVERIFY(vktest::WaitForWindowExposed(&dlg));
    vktest::SaveShot(&dlg, "panel_status_small_scale");
  }
};

}  // namespace panelstatustest

VK_QTEST_MAIN(panelstatustest::PanelStatusTest)
#include "test_panel_status.moc"
