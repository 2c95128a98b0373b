// The small-scale chassis's and I/O boards' hosts and the panel network's
// Panel Status host, on scripted devices (controllers and a panel network on
// recording protocols): which notifications rebuild which page, the texts
// each page shows, which board records the board pages read, and the P2
// messages each command sends (nothing, and one log line, without an active
// controller).
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "../../../corvane/SalvoPanelFixtures.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "SSSCHostSupport.h"
#include "TestPictures.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/VkRegisteredMessages.h"
#include "vkshared/messages.h"
#include "vorlign/controls/DrelmPanelStatusCtrl.h"
#include "vorlign/controls/SSSCIOBrdConfigCtrl.h"
#include "vorlign/controls/SSSCIOBrdInfoCtrl.h"
#include "vorlign/controls/SSSCIOBrdStatusCtrl.h"
#include "vorlign/controls/SSSCInfoCtrl.h"
#include "vorlign/controls/SSSCStatusCtrl.h"
#include "vorlign/core/VkTool.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "QtWait.h"

namespace ssschosttest {

using namespace ssschost;

// The status page with its kept records readable.
class BoardStatusProbe : public VkControl::CSSSCIOBrdStatusCtrl {
 public:
  using CSSSCIOBrdStatusCtrl::CSSSCIOBrdStatusCtrl;
  using CSSSCIOBrdStatusCtrl::m_BoardData;
  using CSSSCIOBrdStatusCtrl::m_BoardData2;
  using CSSSCIOBrdStatusCtrl::m_BoardParameterData;
};

// Reads the record's first two bytes as a big-endian number, so bytes 0x00 0x05 give 5. The caller
// must pass at least two bytes, since nothing here checks the length.
uint16_t IdOf(const uint8_t* record) { return static_cast<uint16_t>(record[0] << 8 | record[1]); }

// Panel status records of a panel network: panels 12 and 20 on-line.
void PutPanels(CMapIdToPtr<p2_com_present_panel_status_data>& map) {
  // The last argument is the on-line flag: 1 here, and 0 where a later test takes panel 20 off the
  // list. The map key repeats the id in the record, so a second Put under 20 replaces that panel's
  // record.
  statusfix::Put(map, 12, statusfix::Panel(12, 6, 1, statusfix::Ip(10, 0, 0, 41), 1));
  statusfix::Put(map, 20, statusfix::Panel(20, 6, 2, statusfix::Ip(10, 0, 0, 41), 1));
}

// The slots share no fields. Every one builds its own Site, so records, boards and recorded
// messages from one test cannot reach another.
class SsscHostsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs a page and its rebuild counter with the codes that must rebuild it.
  // RebuildMismatch tries them against the whole code list and returns a text, empty when all rows
  // agree, which becomes the failure message.
  void notificationsAsATable() {
    Site site(13);
    // The key is the composite form (type << 8) | 1: type 56 is 0x38, which gives 0x3801.
    auto board = site.AddBoard(0x3801, 56);
    Network net;
    // The panels go into the map before the page is built, so its first fill already lists both.
    PutPanels(net.drelm->GetPanelStatusMap());
    Page<VkControl::CSSSCInfoCtrl> info(site.chassis);
    Page<VkControl::CSSSCStatusCtrl> status(site.chassis);
    Page<VkControl::CSSSCIOBrdInfoCtrl> boardInfo(board);
    Page<VkControl::CSSSCIOBrdConfigCtrl> boardConfig(board);
    Page<VkControl::CSSSCIOBrdStatusCtrl> boardStatus(board);
    Page<VkControl::CDrelmPanelStatusCtrl> panels(net.drelm);
    QVERIFY(info.shown && status.shown && boardInfo.shown && boardConfig.shown && boardStatus.shown && panels.shown);
    // The list is wider than any row's expected set, so a page that rebuilds too often fails as
    // well. 32, 0x2000, 0x4000 and 0x8000000 are expected by no row.
    const std::vector<uint32_t> codes = {32,         0x2000,     0x4000,     0x8000000,  0x11111112,
                                         0x11111113, 0x11111115, 0x1111111B, 0x1111111D, 0x20000000};
    const std::string mismatch = RebuildMismatch(
        {
            {"chassis information", info.host, &info.host->inits, {0x11111113, 0x11111115, 0x20000000}},
            {"chassis status", status.host, &status.host->inits, {0x11111113, 0x11111115, 0x1111111B, 0x20000000}},
            {"board information",
             boardInfo.host,
             &boardInfo.host->inits,
             {0x11111112, 0x11111113, 0x11111115, 0x20000000}},
            {"board configuration", boardConfig.host, &boardConfig.host->inits, {0x11111113, 0x11111115, 0x20000000}},
            {"board status", boardStatus.host, &boardStatus.host->inits, {0x11111112, 0x20000000}},
            {"panel network's panels", panels.host, &panels.host->inits, {0x11111112, 0x1111111D, 0x20000000}},
        },
        codes);
    QVERIFY2(mismatch.empty(), mismatch.c_str());
    // A panel's status reaches the panel network's page through the dialog's
    // own message: an off-line panel leaves the list.
    MyCug* g = panels.host->GetGrid();
    // One row for each on-line panel, 12 and 20.
    QCOMPARE(g->RowCount(), 2L);
    // The changed record must be stored before the notification goes out, because the notification
    // carries no on-line flag of its own that the list could use. The code sent is 32, which
    // rebuilds no page in the table above, yet the list still has to follow.
    statusfix::Put(net.drelm->GetPanelStatusMap(), 20, statusfix::Panel(20, 6, 2, statusfix::Ip(10, 0, 0, 41), 0));
    const P2_STATUS_NOTIFY off{32, 0x8000 | 20, statusfix::Ip(10, 0, 0, 41)};
    panels.host->RefreshNotify(&off);
    // This comparison waits for the value, as the row goes away once the dialog's own message has
    // been handled. A plain QCOMPARE could look at the grid too early.
    VK_TRY_COMPARE(g->RowCount(), 1L);
    // Checks that the right row went: the one left shows panel 12 in its first cell.
    QCOMPARE(g->GetCellNumber(0, 0), 12);
  }

  void theChassisPages() {
    // Class 13 with both units; class 9 with its primary unit only.
    {
      Site site(13);
      // The three flags are +24V, fan and the chassis's own rail, as the texts below show: true,
      // false, true gives "+24V = OK", "FAN = ERROR" and "OK" in 1910. The last argument holds the
      // temperature in its low bits: 0x00A5 is shown as 37, which is 0x25, so bit 0x80 is left out
      // of the number.
      Site::Report(site.primary, SubStatus(true, false, true, 0x00A5));
      Site::Report(site.redundant, SubStatus(false, true, false, 0x0030));
      Page<VkControl::CSSSCInfoCtrl> info(site.chassis, QSize(700, 200));
      QVERIFY(info.shown);
      QCOMPARE(EditText(info.host, 1806), QString("Tarvo 3"));  // board 1's type 53
      QCOMPARE(EditText(info.host, 1808), QString("SS-P"));
      QCOMPARE(EditText(info.host, 1810), QString("7"));
      vktest::SavePng(*info.host, "sssc_info_host");
      Page<VkControl::CSSSCStatusCtrl> status(site.chassis, QSize(700, 360));
      QVERIFY(status.shown);
      QCOMPARE(GroupTitle(status.host, 1912), QString("Melko 3"));
      QCOMPARE(GroupTitle(status.host, 2049), QString("SALTOR1500 PRIMARY"));
      QCOMPARE(GroupTitle(status.host, 2050), QString("SALTOR1500 REDUNDANT"));
      // The class decides which of these two controls is visible: 2052 for class 13, 2051 for the
      // class 9 chassis further down.
      QVERIFY(Shown(status.host, 2052) && !Shown(status.host, 2051));
      QCOMPARE(EditText(status.host, 1898), QString("Active"));
      QCOMPARE(EditText(status.host, 1900), QString("+24V = OK"));
      QCOMPARE(EditText(status.host, 1901), QString("FAN = ERROR"));
      QCOMPARE(EditText(status.host, 1903), QString("Standby"));
      QCOMPARE(EditText(status.host, 1905), QString("+24V = ERROR"));
      QCOMPARE(EditText(status.host, 1907), QString("FAN = OK"));
      // The chassis's own record is the active unit's.
      QCOMPARE(EditText(status.host, 1909), QString("64 X 32"));
      QCOMPARE(EditText(status.host, 1910), QString("OK"));
      // The trailing space belongs to the text, and the comparison is exact. The 37 comes from the
      // primary's 0x00A5; the redundant unit's 0x0030 would have given 48.
      QCOMPARE(EditText(status.host, 1911), QString("37 "));
      vktest::SavePng(*status.host, "sssc_status_host_saltor1500");
      // A failing rail on the active unit, reported: the page follows.
      Site::Report(site.primary, SubStatus(true, true, false, 0x0021));
      // The new record is already stored when this is sent, so the page has something fresh to
      // read. The checks follow at once without waiting, which means RefreshNotify must update
      // this page before it returns.
      const P2_STATUS_NOTIFY arrived{SC_REFRESH_SUB_ENTITY, 0, 0};
      status.host->RefreshNotify(&arrived);
      QCOMPARE(EditText(status.host, 1910), QString("ERROR"));
      QCOMPARE(EditText(status.host, 1911), QString("33 "));
      QCOMPARE(EditText(status.host, 1901), QString("FAN = OK"));
    }
    {
      // The two flags say whether the primary and the redundant unit are present.
      Site site(9, true, false);
      // Record 1 supplies the matrix name, so storing type 30 there sets the group title checked
      // below.
      site.PutBoard(Board(1, 30, 4, 4), 1);
      Page<VkControl::CSSSCStatusCtrl> status(site.chassis, QSize(700, 360));
      QVERIFY(status.shown);
      QCOMPARE(GroupTitle(status.host, 1912), QString::fromStdString(GetBoardTypeName(30)));
      QCOMPARE(GroupTitle(status.host, 2049), QString("LUNET PRIMARY"));
      QVERIFY(Shown(status.host, 2051) && !Shown(status.host, 2052));
      QCOMPARE(EditText(status.host, 1898), QString("Active"));
      // No status was reported for this unit. The zeros read as a failed +24V here, while the same
      // zeros read as "OK" in 1910, so the two fields take a cleared bit in opposite ways.
      QCOMPARE(EditText(status.host, 1900), QString("+24V = ERROR"));
      // 1914 is the "not found" control of the redundant unit and takes the place of its state
      // field 1903. 1913 does the same for the primary.
      QVERIFY(Shown(status.host, 1914) && !Shown(status.host, 1903));
      // No sub-entity status: zeros.
      QCOMPARE(EditText(status.host, 1910), QString("OK"));
      QCOMPARE(EditText(status.host, 1911), QString("0 "));
      vktest::SavePng(*status.host, "sssc_status_host_lunet");
    }
    {
      // Neither a pair nor records: zeros, "Unknown Matrix", both units not found.
      auto bare = std::make_shared<CVkSSSC>();
      Page<VkControl::CSSSCStatusCtrl> status(bare, QSize(700, 360));
      QCOMPARE(GroupTitle(status.host, 1912), QString("Unknown Matrix"));
      QCOMPARE(EditText(status.host, 1909), QString("0 X 0"));
      QVERIFY(Shown(status.host, 1913) && Shown(status.host, 1914));
      Page<VkControl::CSSSCInfoCtrl> info(bare, QSize(700, 200));
      QCOMPARE(EditText(info.host, 1806), QString("Unknown Matrix"));
      QCOMPARE(EditText(info.host, 1810), QString());
      // Another kind of device binds nothing: the pages stay empty.
      Page<VkControl::CSSSCInfoCtrl> other(std::make_shared<CVkDrelm>(), QSize(700, 200));
      QCOMPARE(EditText(other.host, 1806), QString());
    }
  }

  // Each board is opened on the probe page, and the ids inside the records it kept tell which
  // stored records it chose. The type and key together decide: key 4 of type 56 leads to records 4
  // and 5, while key 3 of type 53 leads to 1 and 2.
  void theBoardPagesReadTheirRecords() {
    Site site(13);
    Site::Report(site.primary, SubStatus(true, true, true, 0x002A));
    // Board type 56 with id 4: records 4 and 5, parameters 5; another type
    // with id 3: records 1 and 2, parameters 2.
    site.PutBoard(Board(4, 56, 4, 4), 4);
    site.PutBoard(Board(5, 56, 4, 4), 5);
    site.PutParameters(Parameters(5, 56), 5);
    // Parameters 4 are stored as well, so a page that took the first record's id instead of the
    // second's would find a record and fail on its id, 4 instead of 5.
    site.PutParameters(Parameters(4, 56), 4);
    const struct {
      int key, type;
      uint16_t first, second, parameters;
      QString version;
    } cases[] = {
        {4, 56, 4, 5, 5, "9"},
        {3, 53, 1, 2, 2, "7"},
    };
    // In both rows the parameters carry the id of the second board record, 5 and 2.
    for (const auto& c : cases) {
      auto board = site.AddBoard(c.key, c.type);
      Page<BoardStatusProbe> status(board, QSize(900, 700));
      QVERIFY(status.shown);
      QCOMPARE(IdOf(status.host->m_BoardData.bytes), c.first);
      QCOMPARE(IdOf(status.host->m_BoardData2.bytes), c.second);
      QCOMPARE(IdOf(status.host->m_BoardParameterData.bytes), c.parameters);
      Page<VkControl::CSSSCIOBrdInfoCtrl> info(board, QSize(900, 200));
      // The expected text comes from the same lookup by type, so this checks that the page passes
      // the right type, not the wording.
      QCOMPARE(EditText(info.host, 1834), QString::fromStdString(CVkDBHarnwell::GetBoardEntityTypeDescription(c.type)));
      QCOMPARE(EditText(info.host, 1838), QString::fromStdString(board->GetOffsetInfo()));
      QCOMPARE(EditText(info.host, 1840), c.version);
      const std::string name = "sssc_ioboard_" + std::to_string(c.type);
      vktest::SavePng(*status.host, (name + "_status_host").c_str());
      vktest::SavePng(*info.host, (name + "_info_host").c_str());
    }
    // The configuration page reads boards 1 and 2 of the chassis.
    auto other = site.AddBoard(3, 53);
    // The board's key is 3, but what the page reads are the chassis's records 1 and 2, which the
    // Site already holds.
    Page<VkControl::CSSSCIOBrdConfigCtrl> config(other, QSize(900, 700));
    QVERIFY(config.shown);
    QCOMPARE(config.host->GetOutputGrid()->RowCount(), 4L);
    vktest::SavePng(*config.host, "sssc_ioboard_config_host");
    // A board without a chassis: nothing is read.
    auto loose = std::make_shared<CVkSSSCSubBoard>();
    Page<BoardStatusProbe> alone(loose, QSize(900, 700));
    // Id 0 means the kept record was left zeroed, as the records stored in these tests have ids
    // from 1 up. The braces give the literal the type IdOf returns, which QCOMPARE needs on both
    // sides.
    QCOMPARE(IdOf(alone.host->m_BoardData.bytes), uint16_t{0});
  }

  // The chassis of a Saltor 1500 pair builds its boards with the keys
  // (type << 8) | 1, and the controller stores the board records it reports
  // under the same form of key: board 0x3801's status page reads records 1
  // and 2 of type 56, not the chassis's plain boards 1 and 2, and an output
  // edit comes back on the next rebuild.
  void aChassisBuiltBoardReadsItsRecordsByItsCompositeKey() {
    Site site(13);  // plain records 1 and 2 of type 53 already stored
    site.pair->BuildChassisBoards(site.primary.controller);
    auto board = site.chassis->GetSubBoard(0);
    QVERIFY(board);
    // 56 is 0x38 and 57 is 0x39, so the first board gets 0x3801 and the second 0x3901.
    QCOMPARE(board->GetBoardKey(), 0x3801);
    QCOMPARE(site.chassis->GetSubBoard(1)->GetBoardKey(), 0x3901);
    // Wraps a record in a frame and delivers it on the primary's protocol, so the controller
    // itself picks the storage key. Putting it straight into the map, as the other tests do, would
    // skip the step under test.
    const auto report = [&](uint32_t type, const uint8_t* record, size_t size) {
      site.primary.protocol->Deliver(sctest::Frame(type, PeerBytes(record, record + size)));
    };
    // The ids 1 and 2 repeat those of the plain type 53 records on purpose of the check: a page
    // that ignored the type would find records here too, but the wrong ones.
    const p2_present_board_data first = Board(1, 56, 8, 8), second = Board(2, 56, 8, 6);
    const p2_present_board_parameter_data parameters = Parameters(2, 56);
    report(P2Msg::PresentBoardData, first.bytes, sizeof first.bytes);
    report(P2Msg::PresentBoardData, second.bytes, sizeof second.bytes);
    report(P2Msg::PresentBoardParamData, parameters.bytes, sizeof parameters.bytes);

    Page<BoardStatusProbe> status(board, QSize(900, 700));
    QVERIFY(status.shown);
    const auto& shown = *status.host;
    // Whole records are compared because the id alone proves nothing: the plain record 1 would
    // pass an id check as well.
    QCOMPARE(PeerBytes(std::begin(shown.m_BoardData.bytes), std::end(shown.m_BoardData.bytes)),
             PeerBytes(std::begin(first.bytes), std::end(first.bytes)));
    QCOMPARE(PeerBytes(std::begin(shown.m_BoardData2.bytes), std::end(shown.m_BoardData2.bytes)),
             PeerBytes(std::begin(second.bytes), std::end(second.bytes)));
    QCOMPARE(IdOf(shown.m_BoardParameterData.bytes), uint16_t{2});
    // Byte 5 holds the board type. It separates this record from the plain parameters, which also
    // have id 2.
    QCOMPARE(shown.m_BoardParameterData.bytes[5], uint8_t{56});

    // Drops whatever was sent while the page was being built, so the count below covers the edit
    // alone.
    TakeSent(*site.primary.protocol);
    status.host->GetOutputGrid()->ChooseDropListItem(0, 0, 3);
    const auto sent = TakeSent(*site.primary.protocol);
    QCOMPARE(sent.size(), size_t(1));
    QCOMPARE(sent[0].first, uint32_t{P2Msg::PresentBoardParamData});
    QVERIFY(sent[0].second != PeerBytes(std::begin(parameters.bytes), std::end(parameters.bytes)));
    // Rebuilding makes the page read its records again. If the edit had been sent but not kept in
    // the store, the reported parameters would come back here instead of the edited ones.
    status.host->InitControl();
    QCOMPARE(PeerBytes(std::begin(shown.m_BoardParameterData.bytes), std::end(shown.m_BoardParameterData.bytes)),
             sent[0].second);
  }

  // Each row runs one action and names the device that must receive its messages, the message
  // types in order, and a check on the first payload. Both devices are drained before each action,
  // so the rows do not depend on each other's traffic.
  void commandsAsATable() {
    Site site(13);
    auto saltorBoard = site.AddBoard(4, 57);
    site.PutBoard(Board(4, 57, 4, 4), 4);
    // Key 4 of type 57 reads records 4 and 5, so an edit of this board must go out under id 5. The
    // type 53 board edits record 2, and sends board data rather than parameters.
    site.PutBoard(Board(5, 57, 4, 4), 5);
    site.PutParameters(Parameters(5, 57), 5);
    auto plainBoard = site.AddBoard(3, 53);
    Network net;
    PutPanels(net.drelm->GetPanelStatusMap());
    Page<VkControl::CSSSCIOBrdStatusCtrl> saltorStatus(saltorBoard, QSize(900, 700));
    Page<VkControl::CSSSCIOBrdStatusCtrl> plainStatus(plainBoard, QSize(900, 700));
    Page<VkControl::CSSSCIOBrdConfigCtrl> config(plainBoard, QSize(900, 700));
    Page<VkControl::CDrelmPanelStatusCtrl> networkPanels(net.drelm);
    // The same page class also works on a pair, where the commands go out through the pair's
    // active controller. The panels must be in the map before the page is built, or there would be
    // no row to press.
    PutPanels(site.pair->GetPanelStatusMap());
    Page<VkControl::CDrelmPanelStatusCtrl> pairPanels(site.pair);
    // Takes the place of real message boxes: it gives the prepared answers and keeps each box's
    // text, caption and type for the checks after the loop.
    vkui::ModalRecorder modal;
    TakeSent(*site.primary.protocol);

    const auto chooseHd = [](MyCug* grid) { grid->ChooseDropListItem(0, 0, 3); };
    // Sends the message a button cell sends when pressed, with the column and row as its
    // parameters. Column 4 is the reset button and row 0 is panel 12, so the payload begins 0x00
    // 0x0C.
    const auto press = [](QWidget* host, int col, long row) {
      platform::SendMessage(static_cast<VkControl::CDialogEx*>(host)->GetSafeHwnd(), UWM_KOVA_CELLTYPE_BUTTON_PRESSED,
                            col, row);
    };
    const struct {
      const char* what;
      std::function<void()> act;
      vktest::RecordingP2Protocol* device;
      std::vector<uint32_t> types;
      std::function<bool(const PeerBytes&)> payload;
    } cases[] = {
        {"type-57 board: output edit",
         [&] { chooseHd(saltorStatus.host->GetOutputGrid()); },
         site.primary.protocol.get(),
         {P2Msg::PresentBoardParamData},
         [](const PeerBytes& p) { return p.size() == 2057 && IdOf(p.data()) == 5 && p[5] == 57; }},
        {"type-53 board: output edit",
         [&] { chooseHd(plainStatus.host->GetOutputGrid()); },
         site.primary.protocol.get(),
         {P2Msg::PresentBoardData},
         [](const PeerBytes& p) { return p.size() == 2068 && IdOf(p.data()) == 2 && p[5] == 53; }},
        {"configuration: Apply",
         [&] {
           // Edit, move to another cell and Apply must together produce a single board data
           // message, so the edit may not send one of its own as it does on the status page.
           chooseHd(config.host->GetOutputGrid());
           config.host->GetOutputGrid()->GotoCell(0, 1);
           config.host->FireCommand(VkControl::CDlgSSSCIOBrdConfig::IDC_APPLY);
         },
         site.primary.protocol.get(),
         {P2Msg::PresentBoardData},
         [](const PeerBytes& p) { return p.size() == 2068 && IdOf(p.data()) == 2; }},
        {"board status tick",
         [&] { saltorStatus.host->RefreshOnTimer(); },
         site.primary.protocol.get(),
         {P2Msg::RequestSubInfo},
         [](const PeerBytes& p) { return p == PeerBytes{0x00, 0x01, 0x00, 0x00, 0x00, 0x01}; }},
        {"panel network: reset of panel 12",
         [&] { press(networkPanels.host, 4, 0); },
         net.protocol.get(),
         {P2Msg::ResetPanel},
         [](const PeerBytes& p) { return p == PeerBytes{0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}; }},
        {"panel network: Reset All Panels, No",
         [&] {
           // The answer has to be prepared first, because the box is opened and answered inside
           // FireCommand.
           modal.AnswerBoxes({IDNO});
           networkPanels.host->FireCommand(VkControl::CDlgPanelStatus::IDC_RESET_ALL);
         },
         net.protocol.get(),
         {},
         nullptr},
        {"panel network: Reset All Panels, Yes",
         [&] {
           modal.AnswerBoxes({IDYES});
           networkPanels.host->FireCommand(VkControl::CDlgPanelStatus::IDC_RESET_ALL);
         },
         net.protocol.get(),
         {P2Msg::ResetAllPanels},
         [](const PeerBytes& p) { return p.empty(); }},
        {"panel network: Refresh Panel Status",
         [&] { networkPanels.host->FireCommand(VkControl::CDlgPanelStatus::IDC_REFRESH); },
         net.protocol.get(),
         {P2Msg::RequestPanelStatColl},
         [](const PeerBytes& p) { return p.size() == 8; }},
        {"panel network: Sort Panel Lists and the tick do nothing",
         [&] {
           networkPanels.host->findControl<QAbstractButton>(VkControl::CDlgPanelStatus::IDC_SORT_NAMES)->click();
           networkPanels.host->RefreshOnTimer();
         },
         net.protocol.get(),
         {},
         nullptr},
        {"on a pair: reset of panel 12 through its controller",
         [&] { press(pairPanels.host, 4, 0); },
         site.primary.protocol.get(),
         {P2Msg::ResetPanel},
         [](const PeerBytes& p) { return p == PeerBytes{0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}; }},
    };
    for (const auto& c : cases) {
      TakeSent(*site.primary.protocol);
      TakeSent(*net.protocol);
      c.act();
      const auto sent = TakeSent(*c.device);
      std::vector<uint32_t> types;
      for (const auto& [type, payload] : sent) types.push_back(type);
      QVERIFY2(types == c.types, c.what);
      // Rows that expect no messages have a null payload check. The type comparison above has
      // already failed for them if anything was sent, so the null function is not called.
      if (!sent.empty()) QVERIFY2(c.payload(sent.front().second), c.what);
      // The expected device was emptied just above, so anything found now went to the other
      // device, or came late.
      QVERIFY2(TakeSent(*site.primary.protocol).empty() && TakeSent(*net.protocol).empty(), c.what);
    }
    // Two boxes in all, one each for the No and the Yes row, so none of the other commands asks a
    // question.
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[0].text, QString("Are you sure to reset all panels?"));
    QCOMPARE(modal.Boxes()[0].caption, QString("Warning"));
    QCOMPARE(modal.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
    // The page that keeps its place is not moved.
    const QRect before = networkPanels.host->geometry();
    networkPanels.host->MoveControl({5, 5, 50, 50});
    QCOMPARE(networkPanels.host->geometry(), before);
    vktest::SavePng(*networkPanels.host, "drelm_panel_status_host");
  }

  void withoutAnActiveControllerNothingIsSent() {
    // Has to come before the actions, as the counts below cover the whole log.
    vktest::FreshLog();
    Site site(13, false, true);  // the active unit is off-line
    auto board = site.AddBoard(3, 53);
    Page<VkControl::CSSSCIOBrdStatusCtrl> status(board, QSize(900, 700));
    Page<VkControl::CDrelmPanelStatusCtrl> panels(site.pair);
    TakeSent(*site.primary.protocol);
    TakeSent(*site.redundant.protocol);
    status.host->GetOutputGrid()->ChooseDropListItem(0, 0, 3);
    status.host->RefreshOnTimer();
    // No panels are put into the pair's map here, so there is no row to press. The panel button
    // message is sent straight to the page with panel 12.
    platform::SendMessage(panels.host->GetSafeHwnd(), vkmsg::WM_SC_PANEL_STATUS_BUTTON, 12, 0);
    QVERIFY(TakeSent(*site.primary.protocol).empty());
    QVERIFY(TakeSent(*site.redundant.protocol).empty());
    // The log checks are skipped when the log text is empty; the checks that nothing was sent hold
    // either way. The edit and the reset each leave one line, while the timer tick leaves no
    // request line.
    if (!vktest::LogText().empty()) {
      QCOMPARE(vktest::LogOccurrences("No active system controller: Present board data not sent"), size_t(1));
      QCOMPARE(vktest::LogOccurrences("No active system controller: Reset panel not sent"), size_t(1));
      QCOMPARE(vktest::LogOccurrences("Request sub info"), size_t(0));
    }
    // The chassis shows the off-line unit as not found.
    Page<VkControl::CSSSCStatusCtrl> chassis(site.chassis, QSize(700, 360));
    QVERIFY(Shown(chassis.host, 1913) && !Shown(chassis.host, 1898));
    // The redundant unit still reads "Standby" with the primary gone: being the one unit left does
    // not make it active.
    QCOMPARE(EditText(chassis.host, 1903), QString("Standby"));
  }
};

}  // namespace ssschosttest

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it, or the meta-object code would be missing at link time.
VK_QTEST_MAIN(ssschosttest::SsscHostsTest)
#include "test_sssc_hosts.moc"
