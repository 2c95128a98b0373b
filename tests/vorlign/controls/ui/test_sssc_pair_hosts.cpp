// The status and information hosts of a small-scale chassis's controller
// pair (classes 9 and 13) on scripted controllers (recording protocols):
// what each page is filled with, which notification refreshes or rebuilds
// which page, the P2 messages each command sends to the active controller,
// and nothing sent (one log line) without one.
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>

#include "../../../corvane/MatrixFixtures.h"
#include "../../../corvane/SalvoPanelFixtures.h"
#include "LogText.h"
#include "QtTestMain.h"
#include "SSSCHostSupport.h"
#include "TestPictures.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/MySourceCug.h"
#include "vkshared/messages.h"
#include "vorlign/controls/SCinSSSCMatrixPresetCtrl.h"
#include "vorlign/controls/SCinSSSCMatrixStatusCtrl.h"
#include "vorlign/controls/SCinSSSCPanelStatusCtrl.h"
#include "vorlign/controls/SCinSSSCSalvoStatusCtrl.h"
#include "vorlign/controls/SCinSSSCSysInfoCtrl.h"
#include "QtWait.h"

namespace ssscpairtest {

using namespace ssschost;

// The pair's router maps (the matrix fixtures and destination 5, MON5),
// salvo groups 3 and 7, panels 5 and 12 on-line.
void Fill(CVkHASystemcontroller& pair) {
  matrixfix::RouterMaps maps;
  matrixfix::CopyRecords(maps.levels, pair.GetLevelMap());
  matrixfix::CopyRecords(maps.dests, pair.GetDestinationMap());
  matrixfix::CopyRecords(maps.sources, pair.GetSourceMap());
  // Added to the fixtures' own destinations, so that the tests can find one row by a name they
  // chose themselves.
  const auto mon5 = matrixfix::Dest(5, "MON5", {{1, 5}});
  pair.GetDestinationMap().SetData(5, &mon5);
  statusfix::Put(pair.GetSalvoGroupMap(), 3, statusfix::Group(3, "MORNING"));
  statusfix::Put(pair.GetSalvoGroupMap(), 7, statusfix::Group(7, "NEWS"));
  // The last argument is the on-line flag; the notification test later replaces panel 12 with the
  // same record and a 0 there to get "Off-Line".
  statusfix::Put(pair.GetPanelStatusMap(), 5, statusfix::Panel(5, 37, 1, statusfix::Ip(10, 0, 0, 5), 1));
  statusfix::Put(pair.GetPanelStatusMap(), 12, statusfix::Panel(12, 6, 2, statusfix::Ip(10, 0, 0, 5), 1));
}

// The five pages of a pair, each in a view of its own.
struct PairPages {
  Page<VkControl::CSCinSSSCMatrixStatusCtrl> matrix;
  Page<VkControl::CSCinSSSCMatrixPresetCtrl> preset;
  Page<VkControl::CSCinSSSCPanelStatusCtrl> panels;
  Page<VkControl::CSCinSSSCSalvoStatusCtrl> salvo;
  Page<VkControl::CSCinSSSCSysInfoCtrl> info;
  explicit PairPages(const CVkDevicePtr& pair) : matrix(pair), preset(pair), panels(pair), salvo(pair), info(pair) {}
  // One page that failed to show makes this false, so a test can check all five before it touches
  // a host.
  bool Shown() const { return matrix.shown && preset.shown && panels.shown && salvo.shown && info.shown; }
};

// A take request as the small-scale dialogs hand it over: four 0xFF bytes,
// the destination and 8 sources, host order (22 bytes).
std::vector<uint8_t> EightLevelTake(uint16_t dest, std::array<uint16_t, 8> sources) {
  // 4 + 2 + 8 * 2 = 22 bytes. The 0xFF fill supplies the first four; the copies overwrite the
  // other 18 without swapping bytes, because the conversion to big-endian is the host's work and
  // is checked on the sent message.
  std::vector<uint8_t> b(22, 0xFF);
  std::memcpy(b.data() + 4, &dest, 2);
  std::memcpy(b.data() + 6, sources.data(), 16);
  return b;
}

// The hosts are driven directly, by RefreshNotify(), window messages, button commands and timer
// ticks. The results are read from the grids and edits, or from the recording protocols of the
// primary and redundant controllers, which TakeSent() empties as it reads them.
class SsscPairHostsTest : public QObject {
  Q_OBJECT

 private slots:
  // Two kinds of reaction are tested: codes that rebuild a whole page, counted by its host's
  // inits, and codes that only update a cell or a list from the pair's maps.
  void notificationsAsATable() {
    Site site(13);
    Fill(*site.pair);
    PairPages pages(site.pair);
    QVERIFY(pages.Shown());
    auto& matrix = pages.matrix;
    auto& preset = pages.preset;
    auto& panels = pages.panels;
    auto& salvo = pages.salvo;
    auto& info = pages.info;
    // The list also holds codes that no page's row names, such as 32, 0x4000 and 0x1111111B; for
    // these no init counter may move.
    const std::vector<uint32_t> codes = {32,         0x2000,     0x4000,     0x8000000, 0x11111112,
                                         0x11111113, 0x11111115, 0x1111111B, 0x20000000};
    // Each row gives a host, its init counter and the codes that must raise it. 0x20000000
    // rebuilds all five pages, 0x11111112 all but the preset page, and 0x11111113 and 0x11111115
    // the information page alone. An empty result means that the table holds.
    const std::string mismatch = RebuildMismatch(
        {
            {"matrix status", matrix.host, &matrix.host->inits, {0x11111112, 0x20000000}},
            {"matrix preset", preset.host, &preset.host->inits, {0x20000000}},
            {"panel status", panels.host, &panels.host->inits, {0x11111112, 0x20000000}},
            {"salvo status", salvo.host, &salvo.host->inits, {0x11111112, 0x20000000}},
            {"system information", info.host, &info.host->inits, {0x11111112, 0x11111113, 0x11111115, 0x20000000}},
        },
        codes);
    QVERIFY2(mismatch.empty(), mismatch.c_str());

    // The dialog calls: destination 5's row (bit 15 cleared), the panel's
    // status message with both arguments, the salvo entries.
    MySourceCug* g = matrix.host->GetStatusGrid();
    // The row is looked up by name, so the test does not depend on where the grid puts MON5; -1
    // means not found.
    long row5 = -1;
    for (long r = 0; r < g->RowCount(); ++r)
      if (g->QuickGetText(0, r) == "MON5") row5 = r;
    QVERIFY(row5 >= 0);
    for (uint32_t code : {0x4000u, 0x8000000u}) {
      // The cell is blanked for each code, otherwise the text left by the first code would let the
      // second one pass without any refresh.
      g->QuickSetText(2, row5, QString());
      const auto status = matrixfix::Status(5, false, {{1, 2}});
      site.pair->GetDestStatusMap().SetData(5, &status);
      // 0x8005 with bit 15 cleared is 5, the destination whose status was just stored. Its source
      // 2 on level 1 gives the "CAM2" expected below.
      const P2_STATUS_NOTIFY n{code, 0, 0x8005};
      matrix.host->RefreshNotify(&n);
      QCOMPARE(g->QuickGetText(2, row5), QString("CAM2"));
    }
    MyCug* pg = panels.host->GetGrid();
    QCOMPARE(pg->GetCellNumber(0, 1), 12);
    // The map is changed before the notification is sent, because the new state is in the record;
    // the notification carries only the code, the panel id and the address.
    statusfix::Put(site.pair->GetPanelStatusMap(), 12, statusfix::Panel(12, 6, 2, statusfix::Ip(10, 0, 0, 5), 0));
    const P2_STATUS_NOTIFY off{32, 12, statusfix::Ip(10, 0, 0, 5)};
    panels.host->RefreshNotify(&off);
    // Polled, since the cell need not have changed by the time RefreshNotify() returns.
    VK_TRY_COMPARE(pg->QuickGetText(3, 1), QString("Off-Line"));
    // Row 1 is group 7, to which entry 10 belongs. The entry is stored after the selection,
    // because selecting a group requests its entries and a fetch empties the entry map.
    salvo.host->GetGroupGrid()->GotoCell(0, 1);
    statusfix::Put(site.pair->GetSalvoEntryMap(), 10, statusfix::Entry(10, 7, 2, {{1, 2}}));
    const P2_STATUS_NOTIFY entries{0x2000, 0, 0};
    salvo.host->RefreshNotify(&entries);
    QCOMPARE(salvo.host->GetEntryGrid()->QuickGetText(1, 0), QString("CAM2"));
    vktest::SavePng(*matrix.host, "sssc_pair_matrix_status_host");
    vktest::SavePng(*preset.host, "sssc_pair_matrix_preset_host");
    vktest::SavePng(*panels.host, "sssc_pair_panel_status_host");
    vktest::SavePng(*salvo.host, "sssc_pair_salvo_status_host");
  }

  // Classes 9 and 13 share the same hosts, so the board type, the hidden refresh button and the
  // move behaviour are checked for both.
  void theMatrixPageOfEachClass() {
    for (uint32_t entityClass : {9u, 13u}) {
      Site site(entityClass);
      Fill(*site.pair);
      Page<VkControl::CSCinSSSCMatrixStatusCtrl> matrix(site.pair);
      QCOMPARE(matrix.host->GetBoardType(), static_cast<int>(entityClass));
      // isVisibleTo() asks whether the button would show if its host were shown, so the result
      // does not depend on the state of the enclosing view.
      QVERIFY(!matrix.host->findControl(VkControl::CDlgMatrixStatus::IDC_REFRESH)->isVisibleTo(matrix.host));
      // The matrix pages move with the view; the others keep their place.
      matrix.host->MoveControl({10, 20, 610, 420});
      // The rectangle passed in is left, top, right, bottom, while QRect takes a width and height:
      // 610 - 10 = 600 and 420 - 20 = 400.
      QCOMPARE(matrix.host->geometry(), QRect(10, 20, 600, 400));
      Page<VkControl::CSCinSSSCSalvoStatusCtrl> salvo(site.pair);
      // Taken before the same move, so the comparison shows that the salvo page ignored it.
      const QRect before = salvo.host->geometry();
      salvo.host->MoveControl({10, 20, 610, 420});
      QCOMPARE(salvo.host->geometry(), before);
    }
  }

  // Each case performs one action and lists the message types it must send to the primary
  // controller, with the payload of the first. An empty type list means that nothing may go out.
  void commandsAsATable() {
    Site site(13);
    Fill(*site.pair);
    PairPages pages(site.pair);
    auto& matrix = pages.matrix;
    auto& preset = pages.preset;
    auto& panels = pages.panels;
    auto& salvo = pages.salvo;
    auto& info = pages.info;
    vkui::ModalRecorder modal;
    // Takes a plain QWidget so that one helper serves all the hosts; the dynamic_cast gets to the
    // dialog base that holds the window handle. The payload is owned by the caller until it is
    // moved into the message.
    const auto send = [](QWidget* host, uint32_t msg, platform::WPARAM w, platform::LPARAM l,
                         std::unique_ptr<platform::Payload> payload = nullptr) {
      platform::SendMessage(dynamic_cast<VkControl::CDialogEx*>(host)->GetSafeHwnd(), msg, w, l, std::move(payload));
    };
    // The take on the wire: FF FF FF FF, destination 5, sources of levels 1
    // to 8, levels 9 to 17 zero, big-endian.
    PeerBytes take(40, 0);
    // The wire form is longer than the dialog's request: 4 + 2 + 17 * 2 = 40 bytes, with room for
    // 17 levels instead of 8.
    take[0] = take[1] = take[2] = take[3] = 0xFF;
    take[5] = 5;
    // The low byte of level n's source is at 5 + 2n: 7 for level 1 and 21 for level 8. Bytes 22 to
    // 39, levels 9 to 17, stay zero, so 0xFF from the request must not spill into them.
    for (int level = 1; level <= 8; ++level) take[5 + 2 * level] = static_cast<uint8_t>(level);
    const struct {
      const char* what;
      std::function<void()> act;
      std::vector<uint32_t> types;
      PeerBytes payload;
    } cases[] = {
        {"matrix status: 8-level take",
         [&] {
           // The sources differ from one another, so a swapped or shifted level would show up in
           // the payload.
           send(matrix.host, vkmsg::WM_SC_TAKE_SWITCH, 0, 0,
                platform::MakePayload(EightLevelTake(5, {1, 2, 3, 4, 5, 6, 7, 8})));
         },
         {P2Msg::TakeSwitch},
         take},
        {"matrix preset: 8-level take",
         [&] {
           send(preset.host, vkmsg::WM_SC_TAKE_SWITCH, 0, 0,
                platform::MakePayload(EightLevelTake(5, {1, 2, 3, 4, 5, 6, 7, 8})));
         },
         {P2Msg::TakeSwitch},
         take},
        {"matrix status: lock",
         [&] { send(matrix.host, vkmsg::WM_SC_LOCK_DEST, 5, 0); },
         {P2Msg::LockDest},
         PeerBytes{0, 5, 0, 0, 0, 0}},
        {"matrix preset: unlock",
         [&] { send(preset.host, vkmsg::WM_SC_UNLOCK_DEST, 5, 0); },
         {P2Msg::UnlockDest},
         PeerBytes{0, 5, 0, 0, 0, 0}},
        {"matrix status: refresh has no handler",
         [&] { send(matrix.host, vkmsg::WM_SC_REFRESH_MATRIX, 0, 0); },
         {},
         {}},
        {"salvo: fire group 7",
         [&] { send(salvo.host, vkmsg::WM_SC_FIRE_SALVO, 7, 0, platform::MakePayload(std::string("NEWS"))); },
         {P2Msg::TakeSalvo},
         PeerBytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x07}},
        {"salvo: fetch group 3",
         [&] { send(salvo.host, vkmsg::WM_SC_FETCH_SALVO_ENTRIES, 3, 0); },
         {P2Msg::RequestSalvoEntriesByGroup},
         PeerBytes{0, 3, 0, 0, 0, 0, 0, 1}},
        {"panel: reset of panel 12",
         [&] { send(panels.host, vkmsg::WM_SC_PANEL_STATUS_BUTTON, 12, 0); },
         {P2Msg::ResetPanel},
         PeerBytes{0x00, 0x0C, 0x00, 0x00, 0x00, 0x00}},
        {"panel: Reset All Panels, No",
         [&] {
           // The answer is queued before the command runs, since the box is opened and answered
           // inside FireCommand(). With "No" the command must end there.
           modal.AnswerBoxes({IDNO});
           panels.host->FireCommand(VkControl::CDlgSSSCPanelStatus::IDC_RESET_ALL);
         },
         {},
         {}},
        {"panel: Reset All Panels, Yes",
         [&] {
           // The same command with the other answer; the message it sends has an empty payload.
           modal.AnswerBoxes({IDYES});
           panels.host->FireCommand(VkControl::CDlgSSSCPanelStatus::IDC_RESET_ALL);
         },
         {P2Msg::ResetAllPanels},
         {}},
        {"panel: the tick",
         [&] { panels.host->RefreshOnTimer(); },
         {P2Msg::RequestPanelStatColl},
         PeerBytes{0, 1, 0x04, 0x00, 0, 0, 0, 1}},
        {"information: the tick", [&] { info.host->RefreshOnTimer(); }, {}, {}},
    };
    // The cases share one site and one set of pages, so each pass first restores the state that an
    // earlier case may have changed.
    for (const auto& c : cases) {
      // Discards whatever was sent before this case, including traffic from opening the pages, so
      // that the next read holds this action's messages alone.
      TakeSent(*site.primary.protocol);
      // The fetch case empties this map, so the entry is put back each time; without it the count
      // check at the end of the loop would mean nothing for later cases.
      statusfix::Put(site.pair->GetSalvoEntryMap(), 10, statusfix::Entry(10, 7, 2, {{1, 2}}));
      c.act();
      const auto sent = TakeSent(*site.primary.protocol);
      std::vector<uint32_t> types;
      for (const auto& [type, payload] : sent) types.push_back(type);
      // The whole list is compared, so an additional message or a different order fails as well as
      // a missing one.
      QVERIFY2(types == c.types, c.what);
      // Only the first payload is compared, and only if something was sent; for the reset of all
      // panels this checks that it is empty.
      if (!sent.empty()) QVERIFY2(sent.front().second == c.payload, c.what);
      // Commands go to the active controller alone, which here is the primary unit.
      QVERIFY2(TakeSent(*site.redundant.protocol).empty(), c.what);
      // The pair's salvo entries are emptied before a fetch, and only then.
      const bool fetch = !c.types.empty() && c.types[0] == P2Msg::RequestSalvoEntriesByGroup;
      // Comparing two booleans checks both directions: a fetch must leave the map empty, and any
      // other command must leave entry 10 in it.
      QVERIFY2((site.pair->GetSalvoEntryMap().GetCount() == 0) == fetch, c.what);
    }
    // One box each from the "No" and "Yes" cases; the other commands must not ask anything.
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[0].text, QString("Are you sure to reset all panels?"));
    QCOMPARE(modal.Boxes()[0].caption, QString("Warning"));
    QCOMPARE(modal.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
  }

  void withoutAnActiveControllerNothingIsSent() {
    // Starts a fresh log, so that the exact counts at the end cover this test alone.
    vktest::FreshLog();
    // Both units are present but neither is active, so there are two protocols that could wrongly
    // receive a command.
    Site site(13, false, true);
    Fill(*site.pair);
    Page<VkControl::CSCinSSSCMatrixStatusCtrl> matrix(site.pair);
    Page<VkControl::CSCinSSSCPanelStatusCtrl> panels(site.pair);
    Page<VkControl::CSCinSSSCSalvoStatusCtrl> salvo(site.pair);
    // Both protocols are emptied after the pages are built, so the checks below see only what the
    // commands send.
    TakeSent(*site.primary.protocol);
    TakeSent(*site.redundant.protocol);
    platform::SendMessage(matrix.host->GetSafeHwnd(), vkmsg::WM_SC_TAKE_SWITCH, 0, 0,
                          platform::MakePayload(EightLevelTake(5, {1, 0, 0, 0, 0, 0, 0, 0})));
    platform::SendMessage(panels.host->GetSafeHwnd(), vkmsg::WM_SC_PANEL_STATUS_BUTTON, 12, 0);
    vkui::ModalRecorder modal;
    modal.AnswerBoxes({IDYES});
    // The question is still asked and answered "Yes" here, so it is the missing active controller,
    // not the user, that stops the reset.
    panels.host->FireCommand(VkControl::CDlgSSSCPanelStatus::IDC_RESET_ALL);
    // The tick must send nothing either; no log line is asked of it below, only of the four
    // commands.
    panels.host->RefreshOnTimer();
    platform::SendMessage(salvo.host->GetSafeHwnd(), vkmsg::WM_SC_FIRE_SALVO, 7, 0,
                          platform::MakePayload(std::string("NEWS")));
    QVERIFY(TakeSent(*site.primary.protocol).empty());
    QVERIFY(TakeSent(*site.redundant.protocol).empty());
    if (!vktest::LogText().empty()) {
      // Exactly one line per command is required, so a command that logs twice fails too. The
      // check is made only when the log has text.
      for (const char* command : {"Take switch", "Reset panel", "Reset all panels", "Take salvo"}) {
        const std::string line = std::string("No active system controller: ") + command + " not sent";
        QVERIFY2(vktest::LogOccurrences(line) == 1, command);
      }
    }
  }

  void theInformationPageOfEachUnit() {
    Site site(13);
    // Versions 43, 46, 44, 37 of the Saltor 1500; 12 of the others.
    const PeerBytes sub = sctest::SubInfo("SS", {{43, 0x0102}, {46, 0x0203}, {44, 0x0304}, {37, 0x0405}, {12, 0x0506}});
    // Set before the page is built, because the page takes its texts from the controller when it
    // is filled.
    site.primary.controller->SetSubInfo(sub.data(), sub.size());
    Site::Report(site.primary, SubStatus(true, false, true, 0));
    Page<VkControl::CSCinSSSCSysInfoCtrl> info(site.pair, QSize(760, 760));
    QVERIFY(info.shown);
    const struct {
      int edit;
      QString text;
    } primary[] = {
        {1873, "Melko 3"}, {1875, "Active"}, {1877, "10.0.0.5"}, {1879, "SS-P"}, {1882, "Active"}, {1902, "Error"},
    };
    // These edits all belong to the primary half; the redundant half has its own ids, with 1885 as
    // the counterpart of the name in 1873.
    for (const auto& c : primary) QCOMPARE(EditText(info.host, c.edit), c.text);
    std::string version;
    // The expected text comes from the controller itself, so the test fixes which version is
    // shown, 43, and not how it is formatted.
    QVERIFY(site.primary.controller->GetVersionInfo(version, 43));
    QCOMPARE(EditText(info.host, 1897), QString::fromStdString(version));
    QVERIFY(Shown(info.host, 2060) && !Shown(info.host, 1870));
    // The redundant unit has no sub-entity status: "Error" twice.
    QCOMPARE(EditText(info.host, 1885), QString("Melko 3"));
    QCOMPARE(EditText(info.host, 1894), QString("Error"));
    vktest::SavePng(*info.host, "sssc_pair_system_info_host_saltor1500");

    // A class 9 pair of subtype 2 with only its primary unit: "Tarvo 3",
    // version 12 alone, the redundant half "System Controller Not Found".
    Site lunet(9, true, false);
    // This unit gets the same five versions, so showing version 12 in the edit that held 43 before
    // is a choice made by the page and not a matter of what is available.
    lunet.primary.controller->SetSubInfo(sub.data(), sub.size());
    Page<VkControl::CSCinSSSCSysInfoCtrl> other(lunet.pair, QSize(760, 760));
    QCOMPARE(EditText(other.host, 1873), QString("Tarvo 3"));
    // The string is reused, so the call is verified first; otherwise the text of version 43 could
    // remain in it.
    QVERIFY(lunet.primary.controller->GetVersionInfo(version, 12));
    QCOMPARE(EditText(other.host, 1897), QString::fromStdString(version));
    QVERIFY(!Shown(other.host, 2060));
    // With no redundant unit the notice 1871 takes the place of that half's fields, and its name
    // edit 1885 is hidden rather than left blank.
    QVERIFY(Shown(other.host, 1871) && !Shown(other.host, 1885));
    vktest::SavePng(*other.host, "sssc_pair_system_info_host_lunet");
  }
};

}  // namespace ssscpairtest

VK_QTEST_MAIN(ssscpairtest::SsscPairHostsTest)
#include "test_sssc_pair_hosts.moc"
