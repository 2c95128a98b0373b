// The I/O board settings pages' hosts against two scripted Zarn controllers
// (a framed audio system whose board 2 is an AES input board, type 28) and a
// scripted standalone router on 127.0.0.1: the page filled from the board's
// records, pending edits kept over a notification, what "Apply" and the tick
// send (byte for byte from the message tables: 279 carries the 2,057-byte
// parameter record, 276 and 278 the 8-byte {board, 0, 0}), where the applied
// records are stored, and the units written to the profile on closing.
#include <QTemporaryDir>
#include <QtTest>

#include "../../devices/OrvikSATestSupport.h"
#include "OrvikHostSupport.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "TestSupport.h"
#include "corvane/audio/DlgOrvikIOParam.h"
#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Settings.h"
#include "vkdialog/MyCug.h"
#include "vorlign/controls/OrvikAESIOSettingsCtrl.h"
#include "vorlign/controls/OrvikAnalogIOSettingsCtrl.h"
#include "vorlign/controls/OrvikInputSettingsCtrl.h"
#include "vorlign/controls/OrvikOutputSettingsCtrl.h"
#include "vorlign/controls/OrvikSAInputSettingsCtrl.h"
#include "vorlign/controls/OrvikSAOutputSettingsCtrl.h"
#include "vorlign/controls/VkP2ControlHosts.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace test_orvik_settings_hosts {

using namespace VkControl;
using orvikhost::BoundHost;
constexpr auto Last = orvikhost::LastFrame;
using orvikhost::HostAudioFrame;
using vktest::PeerBytes;
using vktest::ScriptedP2Peer;
using Param = CDlgOrvikIOParam;

// The standalone box as its scan leaves it, controllers on scripted peers.
struct StandaloneBox {
  vktest::Panes panes;
  vktest::ScannedBox box{false, vktest::SADevice(3), vktest::SADevice(3)};
};

int LastUsedUnits() { return platform::settings::GetInt("Settings", "LastUsedDelayUnits", -1); }

class OrvikSettingsHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The profile of this program's run only.
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }

  void registeredHosts() {
    const auto hosts = ProgramHostTypes();
    for (uint32_t code : {69u, 70u, 71u, 72u, 73u, 80u, 81u, 82u, 83u, 84u, 85u, 86u}) QVERIFY(hosts.count(code));
  }

  void framedPage() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    auto board = f.frame.peltoPair->GetSubBoards()->GetBoard(2);
    QVERIFY(board);
    board->SetDelayUnit(2);
    BoundHost<COrvikInputSettingsCtrl> page(board);
    Param* dlg = page.host.GetParamDialog();
    QVERIFY(dlg->IsCreated());
    MyCug* g = dlg->GetGrid();
    QCOMPARE(g->RowCount(), 128L);
    QCOMPARE(g->QuickGetText(-1, 0), QStringLiteral("1  |  1"));
    QCOMPARE(page.host.GetUnitSel(), 2);
    // The script's parameter block starts 0x62: channel 2 has stereo 2 and coarse bits 2.
    QCOMPARE(g->QuickGetText(dlg->ColumnOf(Param::kStereo), 1), QStringLiteral("(L + R)/2"));
    page.host.resize(900, 600);
    vktest::SaveShot(&page.host, "orvik_settings_host_framed_input");

    // A board-data notification while edits are pending leaves the page as it is.
    const int phase = dlg->ColumnOf(Param::kInvertPhase);
    g->QuickSetNumber(phase, 7, 1);
    QVERIFY(page.host.IsDataChanged());
    page.Notify(orvikedit::kBoardDataArrived, 0, 2);
    page.Notify(orvikedit::kParametersArrived, 0, 2);
    QCOMPARE(g->GetCellNumber(phase, 7), 1);
    QVERIFY(page.host.IsDataChanged());

    // "Apply" on the active pair: the active Peltos' Zarn gets 279, both Peltos store.
    const size_t before = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    page.Click(CDlgOrvikIOBoardSettings::IDC_APPLY);
    f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    const auto sent = Last(f.ActivePeer(), P2Msg::PresentBoardParamData);
    QCOMPARE(sent.payload.size(), size_t{2057});
    QCOMPARE(sent.payload[1], uint8_t{2});
    QCOMPARE(sent.payload[9 + (7 ^ 1)] & 0x80, 0x80);  // channel 8's phase
    QVERIFY(std::equal(sent.payload.begin(), sent.payload.end(), page.host.GetEditedParameters().bytes));
    QVERIFY(!page.host.IsDataChanged());
    p2_present_board_parameter_data stored{};
    p2_present_board_data storedBoard{};
    for (auto pelto : {f.frame.pelto}) {
      QCOMPARE(pelto->GetBoardParamData(2, &stored), 0);
      QVERIFY(std::equal(sent.payload.begin(), sent.payload.end(), stored.bytes));
      // The page's board copy (the script's length 0 copies no parameter bytes into it).
      QCOMPARE(pelto->GetBoardData(2, &storedBoard), 0);
      QVERIFY(std::memcmp(storedBoard.bytes, page.host.GetBoardRecord().bytes, sizeof(storedBoard.bytes)) == 0);
    }
    QCOMPARE(f.Settled(P2Msg::PresentBoardParamData), before + 1);  // one per active Pelto

    // Without pending edits a notification reloads the page.
    f.frame.pelto->SetBoardParamData(2, p2_present_board_parameter_data{});
    page.Notify(orvikedit::kParametersArrived, 0, 2);
    QCOMPARE(g->GetCellNumber(phase, 7), 0);
    // A reload hands the page the board's units; heading and texts follow them.
    QCOMPARE(g->QuickGetText(dlg->ColumnOf(Param::kAudioDelay), -1), QStringLiteral("Audio Delay\n(Milliseconds)"));

    // The tick asks for board data, then parameters, of board 2.
    const size_t data = f.ActivePeer().Count(P2Msg::RequestBoardData);
    const size_t params = f.ActivePeer().Count(P2Msg::RequestBoardParamData);
    page.host.RefreshOnTimer();
    f.ActivePeer().AwaitFrames(P2Msg::RequestBoardParamData, params + 1);
    QCOMPARE(f.ActivePeer().Count(P2Msg::RequestBoardData), data + 1);
    QCOMPARE(Last(f.ActivePeer(), P2Msg::RequestBoardData).payload, (PeerBytes{0, 2, 0, 0, 0, 0, 0, 0}));
    QCOMPARE(Last(f.ActivePeer(), P2Msg::RequestBoardParamData).payload, (PeerBytes{0, 2, 0, 0, 0, 0, 0, 0}));
    // Its answer (the script's block starts 0x62) is stored before the records are compared below.
    QVERIFY(vktest::Eventually([&] {
      p2_present_board_parameter_data answer{};
      f.frame.pelto->GetBoardParamData(2, &answer);
      return answer.bytes[9] == 0x62;
    }));

    // The hooks: the active Zarn's offset and base address, the main frame's configuration (none headless).
    QCOMPARE(QString::fromStdString(COrvikFramedEdit::BaseIP(*board)),
             QString::fromStdString(f.frame.active.zarn->GetBaseIP()));
    QCOMPARE(COrvikFramedEdit::MtxOffset(*board), f.frame.active.zarn->GetOutputOffset());
    QCOMPARE(orvikedit::MainFrameMatrixCfgData(), static_cast<COrvikMatrixCfgData*>(nullptr));

    // On an inactive pair nothing is sent or stored.
    f.frame.peltoPair->SetActive(false);
    g->QuickSetNumber(phase, 9, 1);
    const size_t sentBefore = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    QCOMPARE(f.frame.pelto->GetBoardParamData(2, &stored), 0);
    const p2_present_board_parameter_data kept = stored;
    page.Click(CDlgOrvikIOBoardSettings::IDC_APPLY);
    QCOMPARE(f.Settled(P2Msg::PresentBoardParamData), sentBefore);
    QCOMPARE(f.frame.pelto->GetBoardParamData(2, &stored), 0);
    QVERIFY(std::memcmp(stored.bytes, kept.bytes, sizeof(stored.bytes)) == 0);
    QCOMPARE(g->GetCellNumber(phase, 9), 1);  // the page keeps the user's values
  }

  // "Apply" of a full parameter block (2,048 bytes) on a board that reported
  // its health (header at 0x500 of the block: temperature at +5, rail word at
  // +6, supplies and fans at +0x0A): the record sent is the page's, byte for
  // byte; no alarm comes; the board's status stays as reported; the stored
  // board record carries the applied settings.
  void applyChangesSettingsNeverTheReportedHealth() {
    PeerBytes record = vktest::BoardRecord(2, 28, 0, 0, 16, 0);
    const size_t header = 20 + 0x500;
    record[header + 5] = 30;
    platform::PutBE16(&record[header + 6], 0x07FF);  // every rail good
    record[header + 0x0A] = 0x0F;
    PeerBytes params(2057, 0);
    params[1] = 2;
    params[5] = 28;
    platform::PutBE16(&params[7], 2048);
    for (int c = 0; c < 128; ++c) params[9 + 0x100 + c] = 60;
    auto script = orvikhost::ReplaceAnswer(orvikhost::HostZarn(false), P2Msg::PresentBoardData, 2, record);
    HostAudioFrame f(false, orvikhost::ReplaceAnswer(script, P2Msg::PresentBoardParamData, 2, params));
    QVERIFY(f.Start());
    auto board = f.frame.peltoPair->GetSubBoards()->GetBoard(2);
    auto status = [&board] {
      return std::vector<int>{board->IsTemperatureNormal(),
                              board->IsPowerSupply1OK(),
                              board->IsPowerSupply2OK(),
                              board->IsFan1OK(),
                              board->IsFan2OK(),
                              board->GetVIO1Status(),
                              board->GetVIO2Status(),
                              board->Get1pt2VStatus(),
                              board->Get3pt3VStatus(),
                              board->Get24VStatus(),
                              board->Get2pt5VStatus(),
                              board->GetBoardTemperature()};
    };
    const std::vector<int> reported = status();
    QCOMPARE(reported[5], 3);
    f.panes.Alarms();

    BoundHost<COrvikInputSettingsCtrl> page(board);
    page.host.resize(900, 600);
    page.host.show();  // its first showing fills the grid
    Param* dlg = page.host.GetParamDialog();
    dlg->GetGrid()->QuickSetNumber(dlg->ColumnOf(Param::kInvertPhase), 7, 1);  // channel 8
    const size_t before = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    page.Click(CDlgOrvikIOBoardSettings::IDC_APPLY);
    f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    const auto sent = Last(f.ActivePeer(), P2Msg::PresentBoardParamData);
    QCOMPARE(sent.payload.size(), size_t{2057});
    QVERIFY(std::equal(sent.payload.begin(), sent.payload.end(), page.host.GetEditedParameters().bytes));
    QCOMPARE(sent.payload[9 + (7 ^ 1)] & 0x80, 0x80);

    QVERIFY(f.panes.Alarms().empty());
    QCOMPARE(status(), reported);
    p2_present_board_data stored{};
    QCOMPARE(f.frame.pelto->GetBoardData(2, &stored), 0);
    QCOMPARE(stored.bytes[20 + (7 ^ 1)] & 0x80, 0x80);               // the applied phase
    QCOMPARE(platform::GetBE16(&stored.bytes[header + 6]), 0x07FF);  // the reported rails
    QCOMPARE(stored.bytes[header + 5], uint8_t{30});
    vktest::SaveShot(&page.host, "orvik_settings_host_applied");
  }

  // A pair with both Peltos active: each one's active Zarn sends, both store.
  void bothPeltos() {
    vktest::OrvikBranch b;
    b.AddRedundantSide();
    b.AllOnline();
    auto board = b.Board(2);
    QVERIFY(board);
    const PeerBytes boardRecord = vktest::BoardRecord(2, 28, 0, 0, 128, 0);
    PeerBytes params(2057, 0);
    params[1] = 2;
    params[5] = 28;
    params[7] = 0x08;  // 2,048 bytes
    for (auto pelto : {b.primary.pelto, b.redundant.pelto}) {
      pelto->SetBoardData(2, vktest::AsRecord<p2_present_board_data>(boardRecord));
      pelto->SetBoardParamData(2, vktest::AsRecord<p2_present_board_parameter_data>(params));
    }
    BoundHost<COrvikInputSettingsCtrl> page(board);
    page.host.show();
    MyCug* g = page.host.GetParamDialog()->GetGrid();
    QCOMPARE(g->RowCount(), 128L);
    g->QuickSetNumber(page.host.GetParamDialog()->ColumnOf(Param::kInvertPhase), 0, 1);
    page.Click(CDlgOrvikIOBoardSettings::IDC_APPLY);
    for (vktest::OrvikSide* side : {&b.primary, &b.redundant}) {
      std::lock_guard<std::mutex> lock(side->activeProtocol->m);
      size_t count = 0;
      for (const auto& [type, payload] : side->activeProtocol->sent) {
        if (type != P2Msg::PresentBoardParamData) continue;
        ++count;
        QCOMPARE(payload.size(), size_t{2057});
        QCOMPARE(payload[9 + 1], uint8_t{0x80});
      }
      QCOMPARE(count, size_t{1});
      p2_present_board_parameter_data stored{};
      p2_present_board_data storedData{};
      QCOMPARE(side->pelto->GetBoardParamData(2, &stored), 0);
      QCOMPARE(stored.bytes[9 + 1], uint8_t{0x80});
      QCOMPARE(side->pelto->GetBoardData(2, &storedData), 0);
      QCOMPARE(storedData.bytes[20 + 1], uint8_t{0x80});  // the edited block, 2,048 bytes of it
    }
    QCOMPARE(b.primary.standbyProtocol->SentTypes().size(), size_t{0});
  }

  // Closing an input settings page writes "LastUsedDelayUnits", an output settings page does not.
  void closingWritesUnits() {
    HostAudioFrame f;
    QVERIFY(f.Start());
    auto input = f.frame.peltoPair->GetSubBoards()->GetBoard(2);
    auto output = f.frame.peltoPair->GetSubBoards()->GetBoard(3);
    platform::settings::SetInt("Settings", "LastUsedDelayUnits", 0);
    output->SetDelayUnit(1);
    {
      BoundHost<COrvikOutputSettingsCtrl> page(output);
      QCOMPARE(page.host.GetParamDialog()->GetGrid()->RowCount(), 128L);  // the script's board 3 is type 29
      page.host.DoDestroy();
    }
    QCOMPARE(LastUsedUnits(), 0);
    input->SetDelayUnit(2);
    {
      BoundHost<COrvikInputSettingsCtrl> page(input);
      page.host.DoDestroy();
    }
    QCOMPARE(LastUsedUnits(), 2);
    // A board type the page refuses: the AES I/O page shows no "Apply".
    BoundHost<COrvikAESIOSettingsCtrl> refused(input);
    QVERIFY(!refused.Shown(CDlgOrvikIOBoardSettings::IDC_APPLY));
  }

  void standalonePage() {
    StandaloneBox standalone;
    vktest::ScannedBox& box = standalone.box;
    QVERIFY(box.Scan(standalone.panes));
    auto board = box.matrix->FindSubBoard(2);
    QVERIFY(board && board->HasBoardData());
    BoundHost<COrvikSAInputSettingsCtrl> page(board);
    page.host.show();
    MyCug* g = page.host.GetParamDialog()->GetGrid();
    QCOMPARE(g->RowCount(), 128L);
    const int phase = page.host.GetParamDialog()->ColumnOf(Param::kInvertPhase);
    g->QuickSetNumber(phase, 0, 1);
    ScriptedP2Peer& peer = *box.active.peer;
    const size_t before = peer.Count(P2Msg::PresentBoardParamData);
    page.Click(CDlgOrvikIOBoardSettings::IDC_APPLY);
    peer.AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    const auto sent = Last(peer, P2Msg::PresentBoardParamData);
    QCOMPARE(sent.payload.size(), size_t{2057});
    QCOMPARE(sent.payload[9 + 1] & 0x80, 0x80);
    // Exactly one: a ping sent after it is answered after it.
    const size_t pings = peer.Count(P2Msg::RequestPing);
    box.active.zarn->RequestPing();
    peer.AwaitFrames(P2Msg::RequestPing, pings + 1);
    QCOMPARE(peer.Count(P2Msg::PresentBoardParamData), before + 1);
    QCOMPARE(box.standby.peer->Count(P2Msg::PresentBoardParamData), size_t{0});
    // The board keeps the records.
    const p2_present_board_parameter_data params = board->GetBoardParamData();
    QVERIFY(std::equal(sent.payload.begin(), sent.payload.end(), params.bytes));
    p2_present_board_data data{};
    QVERIFY(board->GetBoardData(&data));
    QVERIFY(std::memcmp(data.bytes, page.host.GetBoardRecord().bytes, sizeof(data.bytes)) == 0);
    // The tick: 276 then 278 for board 2.
    const size_t asked = peer.Count(P2Msg::RequestBoardParamData);
    page.host.RefreshOnTimer();
    peer.AwaitFrames(P2Msg::RequestBoardParamData, asked + 1);
    QCOMPARE(Last(peer, P2Msg::RequestBoardData).payload, (PeerBytes{0, 2, 0, 0, 0, 0, 0, 0}));

    // A standalone board without its board record: the page stays empty.
    auto fresh = std::make_shared<CVkOrvikSASubBoard>();
    fresh->SetBoardNumber(2);
    BoundHost<COrvikSAOutputSettingsCtrl> empty(fresh);
    QVERIFY(!empty.host.GetParamDialog()->IsCreated());
    QCOMPARE(empty.host.GetBoardType(), 0u);
  }

 private:
  QTemporaryDir config_;
};

}  // namespace test_orvik_settings_hosts

VK_QTEST_MAIN(test_orvik_settings_hosts::OrvikSettingsHostsTest)
#include "test_orvik_settings_hosts.moc"
