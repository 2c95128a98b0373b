// The audio system's overview hosts against scripted controllers on
// 127.0.0.1: the matrix's System Information and Pelto Summary, the I/O
// Ports summary, a board's Information page, the Crosspoints pages of a Zarn
// and a standalone pair, and the standalone router's Status, controller and
// board pages. Requests are checked byte for byte from the message tables.
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "OrvikHostSupport.h"
#include "OrvikSAHostSupport.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "tellan/ScratchRecord.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/SliderCtrlEx.h"
#include "vorlign/controls/OrvikIOBoardInfoCtrl.h"
#include "vorlign/controls/OrvikIOBoardSummaryCtrl.h"
#include "vorlign/controls/OrvikPeltoSummaryCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardInfoCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardStatusCtrl.h"
#include "vorlign/controls/OrvikSAMatrixStatusCtrl.h"
#include "vorlign/controls/OrvikSAZarnInfoCtrl.h"
#include "vorlign/controls/OrvikSAZarnStatusCtrl.h"
#include "vorlign/controls/OrvikSAZarnSwitchCtrl.h"
#include "vorlign/controls/OrvikSystemInfoCtrl.h"
#include "vorlign/controls/OrvikZarnSwitchCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/core/VkTool.h"

namespace test_orvik_overview_hosts {

using vktest::PeerBytes;
using namespace VkControl;
using orvikhost::BoundHost;
using orvikhost::HostAudioFrame;
using orviksahost::HostSABox;

// Collects the captions of one row in column order, as each column's GetCaption gives them, so a
// check compares the text offered to the user and not the fields behind it. The row is a
// zero-based position in the report, which is not the same as the record's id.
QStringList RowTexts(vkreport::ReportControl* report, int row) {
  QStringList texts;
  vkreport::ReportRecord* record = report->GetRecord(row);
  for (int c = 0; c < report->GetColumnCount(); ++c) texts << record->GetItem(c)->GetCaption(report->GetColumn(c));
  return texts;
}

// The crosspoint pages must fill their report with CScratchRecord rows. With any other record type
// the cast gives null and the call dereferences it, so this helper and Output below fit those
// pages only.
QString Status(vkreport::ReportControl* report, int row) {
  return dynamic_cast<CScratchRecord*>(report->GetRecord(row))->GetStatusText();
}
uint16_t Output(vkreport::ReportControl* report, int row) {
  return dynamic_cast<CScratchRecord*>(report->GetRecord(row))->GetOutput();
}

// "Take physical switch": four bytes 0xFF, the count, 5-byte entries {strobe,
// output, input}; the length counts six bytes per entry.
PeerBytes TakeRequest(std::initializer_list<std::array<uint16_t, 3>> entries) {
  // Six header bytes come first: four 0xFF, a zero, then the entry count in one byte, which limits
  // this helper to 255 entries.
  PeerBytes p{0xFF, 0xFF, 0xFF, 0xFF, 0, static_cast<uint8_t>(entries.size())};
  // Output and input go high byte first. The entry {3, 65, 3} becomes 03 00 41 00 03.
  for (const auto& e : entries)
    p.insert(p.end(), {static_cast<uint8_t>(e[0]), static_cast<uint8_t>(e[1] >> 8), static_cast<uint8_t>(e[1]),
                       static_cast<uint8_t>(e[2] >> 8), static_cast<uint8_t>(e[2])});
  // Pads with zeros up to the length the message declares. Two entries fill 6 + 10 = 16 bytes and
  // grow to 18; an empty list stays at the bare six-byte header.
  p.resize(6 + 6 * entries.size(), 0);
  return p;
}

// Copies the payloads of one message type in the order the peer holds its frames, so back() is the
// latest request and the tail of the list belongs to the last action. The tests call Settled
// before they read it.
std::vector<PeerBytes> Payloads(vktest::ScriptedP2Peer& peer, uint32_t type) {
  std::vector<PeerBytes> out;
  for (const auto& f : peer.Frames())
    if (f.type == type) out.push_back(f.payload);
  return out;
}

// A board-data record of the type with the standard header's health fields.
p2_present_board_data BoardRecord(uint16_t board, uint32_t type, uint16_t rails, uint8_t fans, uint8_t temperature) {
  // The qualified call picks the shared builder, which takes more arguments than this wrapper of
  // the same name. The 20 added to each offset below skips the bytes in front of the record's own
  // header, so the rails land at 20 + 0x506 and the following byte, high byte first.
  PeerBytes r = vktest::BoardRecord(board, type, 0, 0, 16, 16);
  r[20 + 0x505] = temperature;
  platform::PutBE16(&r[20 + 0x506], rails);
  r[20 + 0x50A] = fans;
  return vktest::AsRecord<p2_present_board_data>(r);
}

// Each slot builds its own frame, box or branch and binds pages to its devices, so no slot depends
// on another and they may run in any order. The usual path is to compare the page as first filled,
// change the device and call Notify with a code and its arguments, then compare again.
// RefreshOnTimer stands for the periodic tick, whose effect is seen in the requests that reach the
// scripted peer or the recording protocol.
class TestOrvikOverviewHosts : public QObject {
  Q_OBJECT

 private slots:
  // Checks only that an entry exists for each code, not which page it creates, so two swapped
  // entries would still pass here.
  void registeredHosts() {
    const auto hosts = ProgramHostTypes();
    for (uint32_t code : {59u, 60u, 65u, 67u, 68u, 74u, 75u, 76u, 77u, 78u, 79u}) QVERIFY(hosts.count(code));
  }

  // Start is not called on the frame. The page must fall back to "None" both for a matrix in this
  // state and for no device at all, and a notification must not change that.
  void systemInformationWithoutOwner() {
    HostAudioFrame f;
    BoundHost<COrvikSystemInfoCtrl> page(f.frame.matrix);
    QCOMPARE(page.Text(CDlgOrvikSystemInfo::IDC_SYSCTRL_IP), QStringLiteral("None"));
    BoundHost<COrvikSystemInfoCtrl> unbound(nullptr);
    QCOMPARE(unbound.Text(CDlgOrvikSystemInfo::IDC_SYSCTRL_IP), QStringLiteral("None"));
    page.Notify(0x11111112);
    QCOMPARE(page.Text(CDlgOrvikSystemInfo::IDC_SYSCTRL_IP), QStringLiteral("None"));
  }

  // The report lists two rows per pair whether or not the hardware is there: four pairs give 8
  // rows. Pair n has its primary at row 2(n - 1) and its redundant member at 2n - 1, so pair 3
  // occupies rows 4 and 5.
  void peltoSummary() {
    HostAudioFrame f;
    // A failing QVERIFY returns from the slot, so nothing below runs against a frame that did not
    // start.
    QVERIFY(f.Start());
    BoundHost<COrvikPeltoSummaryCtrl> page(f.frame.matrix);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRecordCount(), 8);
    // The reading comes from the device rather than a constant, so the row is checked against
    // whatever the scripted record supplied. The degree sign is U+02DA, not the more common
    // U+00B0, and the comparison depends on it.
    const QString temperature = QString::number(f.frame.pelto->GetBoardTemperature()) + QStringLiteral(" \u02DAC");
    QCOMPARE(RowTexts(report, 0),
             (QStringList{"Pelto1", "Primary", "Yes", QString::fromStdString(f.frame.pelto->GetIPAddress()),
                          QString::fromStdString(f.frame.peltoPair->GetOutputRangeText()),
                          QString(),  // the record holds no serial: zeros, none shown
                          QString::fromStdString(f.frame.pelto->GetSyncReferenceText()), temperature,
                          QString::fromStdString(f.frame.pelto->GetPowerStatusText())}));
    // The inactive redundant Pelto, then three missing pairs.
    QCOMPARE(RowTexts(report, 1), (QStringList{"Pelto1", "Redundant", "No", "-", "-", "-", "-", "-", "-"}));
    for (int frame = 2; frame <= 4; ++frame) {
      const QString name = QStringLiteral("Pelto%1").arg(frame);
      QCOMPARE(RowTexts(report, 2 * (frame - 1)), (QStringList{name, "Primary", "No", "-", "-", "-", "-", "-", "-"}));
      QCOMPARE(RowTexts(report, 2 * frame - 1), (QStringList{name, "Redundant", "No", "-", "-", "-", "-", "-", "-"}));
      // Here the record id equals the row index, unlike the I/O Ports summary, where the id is the
      // board number.
      QCOMPARE(report->GetRecord(2 * frame - 1)->GetId(), int64_t(2 * frame - 1));
    }
    // Resizing a widget to its own size marks it as explicitly sized, so show() keeps the dialog's
    // size instead of adjusting it to the size hint. The pictures in the other tests rely on the
    // same step.
    page.host.resize(page.host.size());
    page.host.show();
    vktest::SaveShot(&page.host, QStringLiteral("orvik_host_pelto_summary"));

    // A row refreshed by its id.
    f.frame.pelto->SetActive(false);
    // The last argument is the row id, here 0 for the first primary. The row is built again from
    // the device, so the active column follows SetActive while the name stays.
    page.Notify(0x11111113, 0, 0);
    QCOMPARE(RowTexts(report, 0)[2], QStringLiteral("No"));
    QCOMPARE(RowTexts(report, 0)[0], QStringLiteral("Pelto1"));
    f.frame.pelto->SetActive(true);
    page.Notify(0x11111112, 0, 0);
    QCOMPARE(RowTexts(report, 0)[2], QStringLiteral("Yes"));
    page.Notify(0x11111115, 0, 0);  // not a refresh code
    QCOMPARE(report->GetRecordCount(), 8);

    // The tick: only the present and active member asks for board 1.
    const size_t before = f.Settled(P2Msg::RequestBoardData);
    page.host.RefreshOnTimer();
    QCOMPARE(f.Settled(P2Msg::RequestBoardData), before + 1);
    // The board number sits in the first two bytes, high byte first, and the rest of the
    // eight-byte request is zero.
    QCOMPARE(Payloads(f.ActivePeer(), P2Msg::RequestBoardData).back(), (PeerBytes{0, 1, 0, 0, 0, 0, 0, 0}));
  }

  // Serials shorter than their 32-byte field (written pair-swapped at
  // 0x280 after the header): the pages show them up to the first zero, the
  // devices keep the whole field.
  void serialsShowUpToTheirFirstZero() {
    // The index i ^ 1 swaps the two bytes of each pair: character 0 goes to offset 1 and character
    // 1 to offset 0. With the seven characters of "AESIN-2" the last one, index 6, lands at offset
    // 7 and offset 6 keeps the zero it had, which after swapping back ends the text.
    auto withSerial = [](PeerBytes record, const std::string& serial) {
      for (size_t i = 0; i < serial.size(); ++i) record[20 + 0x500 + 0x280 + (i ^ 1)] = static_cast<uint8_t>(serial[i]);
      return record;
    };
    const PeerBytes own = withSerial(orvikhost::OwnBoardRecord(false), "PELTO-EMU-080");
    const PeerBytes board = withSerial(vktest::BoardRecord(2, 28, 0, 0, 16, 16), "AESIN-2");
    auto script = orvikhost::ReplaceAnswer(orvikhost::HostZarn(false), P2Msg::PresentBoardData, 1, own);
    // The second replacement is applied to the result of the first, so the script carries both
    // changed records. Starting again from HostZarn here would lose the serial of board 1.
    HostAudioFrame f(false, orvikhost::ReplaceAnswer(script, P2Msg::PresentBoardData, 2, board));
    QVERIFY(f.Start());
    QCOMPARE(f.frame.pelto->GetSerialNumber().size(), size_t(32));

    BoundHost<COrvikPeltoSummaryCtrl> summary(f.frame.matrix);
    QCOMPARE(RowTexts(summary.host.GetReport(), 0)[5], QStringLiteral("PELTO-EMU-080"));
    // The row refresh formats the serial again, so the cut at the first zero has to hold on this
    // path as well as on the first fill.
    summary.Notify(0x11111112, 0, 0);
    QCOMPARE(RowTexts(summary.host.GetReport(), 0)[5], QStringLiteral("PELTO-EMU-080"));
    BoundHost<COrvikIOBoardInfoCtrl> info(f.frame.peltoPair->GetSubBoards()->GetBoard(2));
    QCOMPARE(info.Text(CDlgOrvikIOBrdInfo::IDC_SERIAL), QStringLiteral("AESIN-2"));
  }

  // The enhanced branch has five pairs, hence 10 rows, and the names change to "EPelto". It runs
  // on protocol objects that record what is sent, so no peer and no waiting are involved.
  void enhancedPeltoSummary() {
    vktest::OrvikBranch branch("10.1.1.10", 0, true);
    branch.AllOnline();
    BoundHost<COrvikPeltoSummaryCtrl> page(branch.matrix);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRecordCount(), 10);
    for (int frame = 1; frame <= 5; ++frame) {
      QCOMPARE(RowTexts(report, 2 * (frame - 1))[0], QStringLiteral("EPelto%1").arg(frame));
      QCOMPARE(RowTexts(report, 2 * frame - 1)[1], QStringLiteral("Redundant"));
    }
    QCOMPARE(RowTexts(report, 0)[2], QStringLiteral("Yes"));
    QCOMPARE(RowTexts(report, 2)[2], QStringLiteral("No"));
    // The tick up to index 20: only the one present module fetches.
    page.host.RefreshOnTimer();
    // The whole list is compared, not a difference, so a second request caused by one of the
    // absent modules would fail the check.
    QCOMPARE(branch.primary.activeProtocol->SentTypes(), (std::vector<uint32_t>{P2Msg::RequestBoardData}));
    QCOMPARE(branch.primary.activeProtocol->sent.back().second, (PeerBytes{0, 1, 0, 0, 0, 0, 0, 0}));
    QVERIFY(branch.primary.standbyProtocol->SentTypes().empty());
  }

  void ioPortsSummary() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    auto boards = f.frame.peltoPair->GetSubBoards();
    QVERIFY(boards);
    BoundHost<COrvikIOBoardSummaryCtrl> page(boards);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRecordCount(), boards->GetBoardCount());
    auto board2 = boards->GetBoard(2);
    // Whether board 2 is active depends on the script, so the expected text is worked out from the
    // board. The first column shows the board number less one: board 2 is listed as "1".
    QCOMPARE(RowTexts(report, 0).mid(0, 3),
             (QStringList{"1", board2->IsActive() ? "Yes" : "No",
                          board2->IsActive() ? QString::fromStdString(board2->GetBoardTypeName()) : "-"}));
    page.host.resize(page.host.size());
    page.host.show();
    vktest::SaveShot(&page.host, QStringLiteral("orvik_host_ioports_summary"));

    // Board 2 becomes a MADI board with its record: its row only.
    board2->SetBoardType(37);
    // The type, the record and the active flag are all in place before the notification, since the
    // row is read from the device at that moment.
    f.frame.peltoPair->SetAllPeltoBoardData(2, BoardRecord(2, 37, 0x03C3, 0, 50));
    board2->SetActive(true);
    // Taken before the notification and compared after it, this row, which belongs to board 3,
    // shows that a refresh for board 2 leaves its neighbour alone.
    const QStringList third = RowTexts(report, 1);
    page.Notify(0x100000, 0, 2);
    QCOMPARE(RowTexts(report, 0)[7], QStringLiteral("-"));
    QCOMPARE(RowTexts(report, 0)[9], QStringLiteral("-"));
    QCOMPARE(RowTexts(report, 0)[5], QStringLiteral("50 \u02DAC"));
    QCOMPARE(RowTexts(report, 1), third);
    // A number the container does not hold refreshes nothing.
    page.Notify(0x11111112, 0, 40);

    // The tick: each active board asks for its own data.
    std::vector<PeerBytes> expected;
    // Board numbers start at 2, so the last one is the count plus 1. The loop also fixes the
    // expected order of the requests, ascending by number.
    for (int n = 2; n <= boards->GetBoardCount() + 1; ++n) {
      auto board = boards->GetBoard(static_cast<uint16_t>(n));
      if (board && board->IsActive()) expected.push_back(PeerBytes{0, static_cast<uint8_t>(n), 0, 0, 0, 0, 0, 0});
    }
    // With no active board the comparisons below would pass without testing anything.
    QVERIFY(!expected.empty());
    const size_t before = f.Settled(P2Msg::RequestBoardData);
    page.host.RefreshOnTimer();
    QCOMPARE(f.Settled(P2Msg::RequestBoardData), before + expected.size());
    const auto sent = Payloads(f.ActivePeer(), P2Msg::RequestBoardData);
    // Compares only the tail of the list, because earlier requests of the same type may stand in
    // front of those the tick sent.
    QCOMPARE(std::vector<PeerBytes>(sent.end() - static_cast<long>(expected.size()), sent.end()), expected);
  }

  // Rows come from the boards actually in the container. Three numbers stand next to each other
  // here: row 0 holds record id 2, the board number, and displays "1".
  void ioPortsSummaryListsTheBoardsItHolds() {
    auto boards = std::make_shared<CVkOrvikSubBoards>();
    for (uint16_t n : {2, 3, 4}) {
      auto board = std::make_shared<CVkOrvikSubBoard>();
      board->SetBoardNumber(n);
      boards->AddChildDevice(board);
    }
    BoundHost<COrvikIOBoardSummaryCtrl> page(boards);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRecordCount(), 3);
    for (int r = 0; r < 3; ++r) {
      QCOMPARE(report->GetRecord(r)->GetId(), int64_t(r + 2));
      QCOMPARE(RowTexts(report, r).mid(0, 3), (QStringList{QString::number(r + 1), "No", "-"}));
    }
  }

  void boardInformationByKind() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    // The start-up's board requests are answered in order: once the answer to
    // a request sent now has been stored, none of theirs can still overwrite
    // the records the cases set.
    f.frame.peltoPair->SetAllPeltoBoardParamData(3, p2_present_board_parameter_data{});
    f.frame.active.zarn->RequestBoardParamData(3);
    // The answer is stored some time after the request, so the condition is polled. The local copy
    // starts at zero on each pass, which keeps a value from an earlier pass from satisfying it.
    QVERIFY(vktest::Eventually([&] {
      p2_present_board_parameter_data params{};
      f.frame.pelto->GetBoardParamData(3, &params);
      return params.bytes[9] == 0x63;
    }));
    auto board = f.frame.peltoPair->GetSubBoards()->GetBoard(2);
    struct Case {
      uint32_t type;
      const char* shot;
    };
    for (const Case c : {Case{37, "orvik_host_ioboard_info_madi"}, Case{59, "orvik_host_ioboard_info_embedder"},
                         Case{28, "orvik_host_ioboard_info_aes"}}) {
      // The same rails, fan byte and temperature serve all three types, so the differences in the
      // checks below come from how the page reads a record for each type. Type 28 comes last and
      // stays set on the board for the checks after the loop.
      board->SetBoardType(c.type);
      // PS1 and fan 1 on; rails: VIO1 Low, VIO2 Good, 1.2 V Good, 3.3 V Good, 24 V High, 2.5 V good.
      f.frame.peltoPair->SetAllPeltoBoardData(2, BoardRecord(2, c.type, 0x06F3, 0x0C, 95));
      BoundHost<COrvikIOBoardInfoCtrl> page(board);
      // The record says 95 degrees while the gauge stops at 80. The lower readings in the other
      // tests, 45 and 33, arrive unchanged.
      QCOMPARE(page.host.GetGauge()->GetValue(), 80.0f);
      QCOMPARE(page.host.findControl<QGroupBox>(CDlgOrvikIOBrdInfo::IDC_TYPE_GROUP)->title(),
               QString::fromStdString(board->GetBoardTypeName()));
      QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_RANGE), QString::fromStdString(board->GetPortRangeText()));
      QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_1V2), QStringLiteral("Good"));
      QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_3V3), QStringLiteral("Good"));
      if (c.type == 37) {
        QCOMPARE(page.host.GetPictureId(), 934);
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_VIO1), QStringLiteral("N/A"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_VIO2), QStringLiteral("N/A"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_24V), QStringLiteral("N/A"));
        // The MADI 2.5 V status is its VIO1 state (0).
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_2V5), QStringLiteral("Error"));
        // Supply A is its VIO2 state, supply B its 24 V state.
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_LEFT_UPPER), QStringLiteral("Power A=Active"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_RIGHT_UPPER), QStringLiteral("Power B=Active"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_LEFT_LOWER), QString());
      } else if (c.type == 59) {
        QCOMPARE(page.host.GetPictureId(), 935);
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_LEFT_UPPER), QString());
        // For this type the supply indicator is hidden and its text is empty, although the
        // record's fan byte 0x0C is the same one that shows the left supply as active on type 28.
        QVERIFY(!page.Shown(CDlgOrvikIOBrdInfo::IDC_LEFT_SUPPLY));
        QCOMPARE(page.host.findControl<QLabel>(CDlgOrvikIOBrdInfo::IDC_24V_LABEL)->text(), QStringLiteral("+28V"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_24V), QStringLiteral("High"));
      } else {
        QCOMPARE(page.host.GetPictureId(), 921);
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_VIO1), QStringLiteral("Low"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_VIO2), QStringLiteral("Good"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_24V), QStringLiteral("High"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_2V5), QStringLiteral("Good"));
        // On this type the supply and fan lines come from the byte 0x0C. Its two set bits give the
        // left side as active, and the two clear ones leave the right side at "N/A"; 0x0F further
        // down turns the right side on too.
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_LEFT_UPPER), QStringLiteral("+24V=Active"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_LEFT_LOWER), QStringLiteral("Fan=Active"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_RIGHT_UPPER), QStringLiteral("+24V=N/A"));
        QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_RIGHT_LOWER), QStringLiteral("Fan=N/A"));
      }
      page.host.resize(page.host.size());
      page.host.show();
      vktest::SaveShot(&page.host, QString::fromLatin1(c.shot));
    }
    // A new record rebuilds the page.
    BoundHost<COrvikIOBoardInfoCtrl> page(board);
    f.frame.peltoPair->SetAllPeltoBoardData(2, BoardRecord(2, 28, 0x07FF, 0x0F, 30));
    // Storing the record is not enough to change the page; this notification, carrying board
    // number 2, makes it read the device again.
    page.Notify(0x11111112, 0, 2);
    QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_VIO1), QStringLiteral("Good"));
    QCOMPARE(page.Text(CDlgOrvikIOBrdInfo::IDC_RIGHT_LOWER), QStringLiteral("Fan=Active"));
    // The tick asks for this board's data.
    const size_t before = f.Settled(P2Msg::RequestBoardData);
    page.host.RefreshOnTimer();
    QCOMPARE(f.Settled(P2Msg::RequestBoardData), before + 1);
    QCOMPARE(Payloads(f.ActivePeer(), P2Msg::RequestBoardData).back(), (PeerBytes{0, 2, 0, 0, 0, 0, 0, 0}));
  }

  void zarnCrosspoints() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    // The controller's outputs 65 .. 128.
    f.frame.active.zarn->SetEntityRecord(vktest::ZarnRecord(vktest::kZarnPrimaryActive, 64, false, 7, "ZARN", 64));
    f.frame.pelto->SetSwitch(65, 7);
    // Output 129 lies just past the controller's range of 65 to 128 and must not add a row. Within
    // the range, the row is the output less 65.
    f.frame.pelto->SetSwitch(129, 3);
    BoundHost<COrvikZarnSwitchCtrl> page(f.frame.zarnPair);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRecordCount(), 64);
    QCOMPARE(Output(report, 0), uint16_t(65));
    QCOMPARE(Output(report, 63), uint16_t(128));
    QCOMPARE(Status(report, 0), QStringLiteral("7"));
    // Output 66 has no crosspoint yet and reads "0" rather than an empty text.
    QCOMPARE(Status(report, 1), QStringLiteral("0"));
    QVERIFY(!page.host.m_bShowSync2Column);
    page.host.resize(page.host.size());
    page.host.show();
    vktest::SaveShot(&page.host, QStringLiteral("orvik_host_zarn_crosspoints"));

    // A map refresh: every row of the range from the map.
    f.frame.pelto->SetSwitch(66, 2);
    f.frame.pelto->SetSwitch(128, 9);
    // The two SetSwitch calls alone do not reach the rows. The outputs chosen are the second and
    // the last of the range, rows 1 and 63, so an error at the upper end would show.
    page.Notify(0x11111116);
    QCOMPARE(Status(report, 1), QStringLiteral("2"));
    QCOMPARE(Status(report, 63), QStringLiteral("9"));
    QCOMPARE(report->GetRecordCount(), 64);
    // One crosspoint.
    page.Notify(0x4000000, 100, 12);
    QCOMPARE(Status(report, 35), QStringLiteral("12"));

    // All Call of input 3 on outputs 65, 66; an empty block still sends.
    page.SetText(6176, "3");
    page.SetText(6178, "65");
    page.SetText(6177, "2");
    page.Send(vkmsg::WM_FCDLG_ALL_CALL);
    page.SetText(6177, "0");
    page.Send(vkmsg::WM_FCDLG_ALL_CALL);
    const size_t takes = f.Settled(P2Msg::TakePhysicalSwitch);
    QCOMPARE(takes, size_t(2));
    QCOMPARE(Payloads(f.ActivePeer(), P2Msg::TakePhysicalSwitch),
             (std::vector<PeerBytes>{TakeRequest({{3, 65, 3}, {3, 66, 3}}), TakeRequest({})}));
    // The rows wait for the controller.
    QCOMPARE(Status(report, 0), QStringLiteral("7"));
    // "Get Status".
    const size_t asked = f.Settled(P2Msg::RequestMultiPhysicalRouterStat);
    page.host.FireCommand(6192);
    QCOMPARE(f.Settled(P2Msg::RequestMultiPhysicalRouterStat), asked + 1);

    // Without an active controller: no take, but one crosspoint still shows.
    f.frame.active.zarn->SetActive(false);
    f.frame.standby.zarn->SetActive(false);
    page.Send(vkmsg::WM_FCDLG_TAKE_ALL);
    page.host.FireCommand(6192);
    page.Notify(0x4000000, 65, 4);
    QCOMPARE(Status(report, 0), QStringLiteral("4"));
    // A map refresh without an active controller leaves the rows as they are: row 0 keeps the 4
    // from the single notification, although the map was given 7 for output 65 at the start.
    page.Notify(0x11111116);
    QCOMPARE(Status(report, 0), QStringLiteral("4"));
    f.frame.active.zarn->SetActive(true);
    // Both totals are the same as before the controllers went inactive, which proves that the take
    // and the "Get Status" command above sent nothing.
    QCOMPARE(f.Settled(P2Msg::TakePhysicalSwitch), size_t(2));
    QCOMPARE(f.ActivePeer().Count(P2Msg::RequestMultiPhysicalRouterStat), asked + 1);
  }

  void standaloneCrosspoints() {
    HostSABox s;
    QVERIFY(s.Start());
    BoundHost<COrvikSAZarnSwitchCtrl> page(s.box.pair);
    vkreport::ReportControl* report = page.host.GetReport();
    QCOMPARE(report->GetRecordCount(), 64);
    QCOMPARE(Output(report, 0), uint16_t(1));
    // The scan's map: outputs 1 and 2 from inputs 5 and 6.
    QCOMPARE(Status(report, 0), QStringLiteral("5"));
    QCOMPARE(Status(report, 1), QStringLiteral("6"));
    // Row 3 is output 4. Only rows with a scratch value go into the take, so one edited row out of
    // 64 yields one entry: output 4, input 9.
    dynamic_cast<CScratchRecord*>(report->GetRecord(3))->SetScratch(9);
    page.Send(vkmsg::WM_FCDLG_TAKE_ALL);
    QCOMPARE(s.Settled(P2Msg::TakePhysicalSwitch), size_t(1));
    QCOMPARE(Payloads(s.ActivePeer(), P2Msg::TakePhysicalSwitch).back(), TakeRequest({{3, 4, 9}}));
    const size_t asked = s.Settled(P2Msg::RequestMultiPhysicalRouterStat);
    page.host.FireCommand(6192);
    QCOMPARE(s.Settled(P2Msg::RequestMultiPhysicalRouterStat), asked + 1);
    QCOMPARE(Payloads(s.ActivePeer(), P2Msg::RequestMultiPhysicalRouterStat).back(), (PeerBytes{3, 0, 64, 0, 1}));
  }

  void standaloneStatus() {
    HostSABox s;
    QVERIFY(s.Start());
    BoundHost<COrvikSAMatrixStatusCtrl> page(s.box.matrix);
    const CDlgOrvikSAStatus& dlg = page.host;
    QCOMPARE(dlg.findControl<QGroupBox>(CDlgOrvikSAStatus::IDC_SYSTEM_GROUP)->title(),
             QString::fromStdString(GetBoardTypeName(27)));
    QCOMPARE(page.Text(CDlgOrvikSAStatus::IDC_IO_SIZE), QStringLiteral("64 X 64"));
    QCOMPARE(page.Text(CDlgOrvikSAStatus::IDC_POWER), QStringLiteral("OK"));
    QCOMPARE(page.Text(CDlgOrvikSAStatus::IDC_TEMPERATURE), QStringLiteral("40 \u02DAC"));
    QCOMPARE(page.Text(1945), QString::fromStdString(s.box.active.zarn->GetRedundancyStateText()));
    QCOMPARE(page.Text(1946), QStringLiteral("+24V = OK"));
    QCOMPARE(page.Text(1947), QStringLiteral("FAN = OK"));
    QVERIFY(!page.Shown(CDlgOrvikSAStatus::IDC_PRI_NOT_FOUND));
    QVERIFY(!page.Shown(CDlgOrvikSAStatus::IDC_RED_NOT_FOUND));
    QCOMPARE(page.Text(1948), QString::fromStdString(s.box.standby.zarn->GetRedundancyStateText()));
    QCOMPARE(page.Text(1949), QStringLiteral("+24V = ERROR"));
    QCOMPARE(page.Text(1950), QStringLiteral("FAN = ERROR"));
    page.host.resize(page.host.size());
    page.host.show();
    vktest::SaveShot(&page.host, QStringLiteral("orvik_host_sa_status"));

    // The standby controller goes: its not-found zone.
    s.box.standby.zarn->SetActive(false);
    // The page picks up the changed state only on a notification. The standby's "not found" zone
    // replaces its texts, so one must be shown and the other hidden.
    page.Notify(0x11111115);
    QVERIFY(page.Shown(CDlgOrvikSAStatus::IDC_RED_NOT_FOUND) && !page.Shown(1948));
    // Without an active controller: size and temperature empty, power "OK".
    s.box.active.zarn->SetActive(false);
    page.Notify(0x20000000);
    QCOMPARE(page.Text(CDlgOrvikSAStatus::IDC_IO_SIZE), QString());
    QCOMPARE(page.Text(CDlgOrvikSAStatus::IDC_POWER), QStringLiteral("OK"));
    QVERIFY(page.Shown(CDlgOrvikSAStatus::IDC_PRI_NOT_FOUND));
    page.host.RefreshOnTimer();  // nothing to ask
    // The controller returns before the next notification, which has to bring the size text back;
    // the tick below also needs an active controller to ask.
    s.box.active.zarn->SetActive(true);
    page.Notify(0x11111118);
    QCOMPARE(page.Text(CDlgOrvikSAStatus::IDC_IO_SIZE), QStringLiteral("64 X 64"));

    // The tick: the parameters, then the data, of board 1.
    const size_t params = s.Settled(P2Msg::RequestBoardParamData);
    const size_t data = s.ActivePeer().Count(P2Msg::RequestBoardData);
    page.host.RefreshOnTimer();
    QCOMPARE(s.Settled(P2Msg::RequestBoardParamData), params + 1);
    QCOMPARE(s.ActivePeer().Count(P2Msg::RequestBoardData), data + 1);
    const auto frames = s.ActivePeer().Frames();
    std::vector<uint32_t> lastTwo;
    // Despite its name the vector collects every request of either type, and only its last two
    // elements are compared. The counts checked just above guarantee at least two, so end() - 2 is
    // valid, and the pair shows that the parameters are asked for before the data.
    for (const auto& fr : frames)
      if (fr.type == P2Msg::RequestBoardParamData || fr.type == P2Msg::RequestBoardData) lastTwo.push_back(fr.type);
    QCOMPARE(std::vector<uint32_t>(lastTwo.end() - 2, lastTwo.end()),
             (std::vector<uint32_t>{P2Msg::RequestBoardParamData, P2Msg::RequestBoardData}));
    QCOMPARE(Payloads(s.ActivePeer(), P2Msg::RequestBoardData).back(), (PeerBytes{0, 1, 0, 0, 0, 0, 0, 0}));
  }

  // The power text walks the rail entries the count claims, but only those
  // lying wholly inside the 259-byte record (at most 21 from offset 84).
  void standalonePowerReadsOnlyWholeEntries() {
    struct Case {
      uint8_t count;
      int clearEntry;  // -1: every entry good
      const char* text;
    };
    // A count of 0 gives "OK". With a count of 2, a clear entry 1 is an error, while a clear entry
    // 2 lies outside the count and is ignored. A count of 255 is cut to the 21 whole entries, so
    // clearing the last of them, index 20, must still be noticed.
    for (const Case c :
         {Case{0, -1, "OK"}, Case{2, 1, "ERROR"}, Case{2, 2, "OK"}, Case{255, -1, "OK"}, Case{255, 20, "ERROR"}}) {
      // make_unique zeroes the record, so an entry skipped by the loop below keeps a clear state.
      auto record = std::make_unique<p2_present_subentity_status_data>();
      record->bytes[2] = c.count;
      for (int i = 0; i < 21; ++i)
        if (i != c.clearEntry) platform::PutBE32(&record->bytes[88 + 8 * i], 0x80000000u);
      // The partial 22nd entry's state would read as clear.
      QCOMPARE(COrvikSAMatrixStatusCtrl::PowerTextOf(*record), QString::fromLatin1(c.text));
    }
    p2_present_subentity_status_data t{};
    // The stored value is 511, yet the text must read 127, so the raw number is not displayed as
    // it stands.
    platform::PutBE16(&t.bytes[221], 0x01FF);
    QCOMPARE(COrvikSAMatrixStatusCtrl::TemperatureTextOf(t), QStringLiteral("127 \u02DAC"));
  }

  void standaloneControllerPages() {
    HostSABox s;
    QVERIFY(s.Start());
    BoundHost<COrvikSAZarnInfoCtrl> info(s.box.pair);
    const auto& p = CDlgOrvikZarnInfo::kPrimary;
    // The edits are addressed by position, and kPrimary and kRedundant use the same positions: 0
    // is the class, 2 the address, 4 the supply and 5 the fan.
    QCOMPARE(info.Text(p.edits[0]), QString::fromStdString(s.box.active.zarn->GetEntityClassText()));
    QCOMPARE(info.Text(p.edits[2]), QStringLiteral("10.2.1.20"));
    QCOMPARE(info.Text(p.edits[4]), QStringLiteral("Active"));
    QCOMPARE(info.Text(p.edits[5]), QStringLiteral("Good"));
    QVERIFY(!info.Shown(p.edits[9]));  // no redboot row
    QVERIFY(!info.Shown(CDlgOrvikZarnInfo::IDC_PRI_NOT_FOUND));
    info.host.resize(info.host.size());
    info.host.show();
    vktest::SaveShot(&info.host, QStringLiteral("orvik_host_sa_zarn_info"));
    // The standby's failed supply and fan.
    QCOMPARE(info.Text(CDlgOrvikZarnInfo::kRedundant.edits[4]), QStringLiteral("Error"));
    QCOMPARE(info.Text(CDlgOrvikZarnInfo::kRedundant.edits[5]), QStringLiteral("Error"));
    // A present but inactive controller: its not-found zone.
    s.box.standby.zarn->SetActive(false);
    info.Notify(0x11111112);
    QVERIFY(info.Shown(CDlgOrvikZarnInfo::IDC_RED_NOT_FOUND));
    QVERIFY(!info.Shown(CDlgOrvikZarnInfo::kRedundant.edits[4]));
    // Made active again before the status page is bound, so that page starts with both controllers
    // in service.
    s.box.standby.zarn->SetActive(true);

    BoundHost<COrvikSAZarnStatusCtrl> status(s.box.pair);
    MyCug* power = status.host.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_POWER);
    // QuickGetText takes column and row here, or row and column, in the grid's own order; what
    // matters is that the two supplies are separate cells, the first active and the second in
    // error.
    QCOMPARE(power->QuickGetText(0, 0), QStringLiteral("Active"));
    QCOMPARE(power->QuickGetText(1, 0), QStringLiteral("Error"));
    QCOMPARE(status.host.GetGrid(CDlgOrvikZarnStatus::IDC_PRI_FAN)->QuickGetText(0, 0), QStringLiteral("Good"));
    status.host.resize(status.host.size());
    status.host.show();
    vktest::SaveShot(&status.host, QStringLiteral("orvik_host_sa_zarn_status"));
    // The page stays with the view.
    status.host.DoDestroy();
    QVERIFY(status.host.isVisible());
  }

  void standaloneBoardPages() {
    HostSABox s;
    QVERIFY(s.Start());
    auto board = s.box.matrix->FindSubBoard(2);
    QVERIFY(board);
    BoundHost<COrvikSAIOBoardInfoCtrl> info(board);
    QCOMPARE(info.Text(CDlgOrvikSAIOBrdInfo::IDC_TYPE), QString::fromStdString(board->GetBoardTypeName()));
    QCOMPARE(info.Text(CDlgOrvikSAIOBrdInfo::IDC_RANGE), QString::fromStdString(board->GetPortRangeText()));
    QCOMPARE(info.Text(CDlgOrvikSAIOBrdInfo::IDC_ALTERA), QString::fromStdString(board->GetAlteraVersionString()));
    info.host.resize(info.host.size());
    info.host.show();
    vktest::SaveShot(&info.host, QStringLiteral("orvik_host_sa_ioboard_info"));

    // Board 2 is of type 28: rails, gauge and both grids.
    BoundHost<COrvikSAIOBoardStatusCtrl> status(board);
    QCOMPARE(status.Text(CDlgOrvikSAIOBrdStatus::IDC_VIO1), QStringLiteral("Low"));
    QCOMPARE(status.Text(CDlgOrvikSAIOBrdStatus::IDC_24V), QStringLiteral("High"));
    QCOMPARE(status.host.GetGauge()->GetValue(), 45.0f);
    // isHidden is used because the host has not been shown yet: isVisible would be false for any
    // child at this point, while isHidden reports only a grid that was hidden explicitly.
    QVERIFY(!status.host.GetPowerGrid()->isHidden() && !status.host.GetFanGrid()->isHidden());
    QCOMPARE(status.host.GetFanGrid()->QuickGetText(1, 0), QStringLiteral("Error"));
    status.host.resize(status.host.size());
    status.host.show();
    vktest::SaveShot(&status.host, QStringLiteral("orvik_host_sa_ioboard_status"));

    // The ticks ask for the board's data.
    const size_t before = s.Settled(P2Msg::RequestBoardData);
    info.host.RefreshOnTimer();
    status.host.RefreshOnTimer();
    // Both pages are bound to the same board and each sends its own request, so two ticks add
    // exactly two.
    QCOMPARE(s.Settled(P2Msg::RequestBoardData), before + 2);
    QCOMPARE(Payloads(s.ActivePeer(), P2Msg::RequestBoardData).back(), (PeerBytes{0, 2, 0, 0, 0, 0, 0, 0}));
  }

  // A board without a record must leave the rails and grids empty instead of showing states read
  // from zeros. This test uses a box without scripted peers, so the record arrives only when the
  // test stores it.
  void standaloneBoardStatusWaitsForItsFirstRecord() {
    vktest::SABox box(true);
    box.AllOnline();
    box.matrix->InitSubBoards();
    auto board = box.matrix->FindSubBoard(3);
    QVERIFY(board && !board->HasBoardData());
    BoundHost<COrvikSAIOBoardStatusCtrl> page(board);
    QCOMPARE(page.Text(CDlgOrvikSAIOBrdStatus::IDC_VIO1), QString());
    QCOMPARE(page.host.GetPowerGrid()->QuickGetText(0, 0), QString());
    // The record arrives: the page waits for the notification.
    box.matrix->SetSubBoardData(3, BoardRecord(3, 29, 0x07FF, 0x0F, 33));
    // Still empty although the device now holds the record: the page does not watch the device and
    // relies on the notification that follows.
    QCOMPARE(page.Text(CDlgOrvikSAIOBrdStatus::IDC_VIO1), QString());
    page.Notify(0x11111112, 0, 3);
    QCOMPARE(page.Text(CDlgOrvikSAIOBrdStatus::IDC_VIO1), QStringLiteral("Good"));
    QCOMPARE(page.host.GetGauge()->GetValue(), 33.0f);
    // Type 29 has no supply or fan grids.
    QVERIFY(page.host.GetPowerGrid()->isHidden() && page.host.GetFanGrid()->isHidden());
    // Without a board the hooks answer false.
    BoundHost<COrvikSAIOBoardStatusCtrl> unbound(nullptr);
    QVERIFY(!unbound.host.IsNeedShowPowerCtrl() && !unbound.host.IsNeedShowFanCtrl());
  }
};

}  // namespace test_orvik_overview_hosts

// The class declares Q_OBJECT inside a .cpp file, so its moc output has to be included after the
// class, as the next line does; without it the meta-object code is not linked.
VK_QTEST_MAIN(test_orvik_overview_hosts::TestOrvikOverviewHosts)
#include "test_orvik_overview_hosts.moc"
