// The Delay and Mux/Demux pages' hosts against two scripted Zarn
// controllers (board 2 an AES I/O board, board 3 a 128-channel
// de-embedder) and a scripted standalone router on 127.0.0.1: what "Apply"
// sends ("Present board param data", 279, the 2,057-byte parameter record:
// delay on and element at block 0x80 + p(c), amounts at 0x180 + 2(c - 1),
// the delay mode at 0x282, the group table at 0x2C0 + p(n)), the units the
// board and the profile keep, and pending edits over a notification.
#include <QComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include "OrvikDelaySupport.h"
#include "OrvikSAHostSupport.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "platform/Settings.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/StatusDisplay.h"
#include "vorlign/controls/OrvikIOBoardDelayCtrl.h"
#include "vorlign/controls/OrvikInputSettingsCtrl.h"
#include "vorlign/controls/OrvikMuxDemuxCtrl.h"
#include "vorlign/controls/OrvikMuxDemuxTimecodeCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardDelayCtrl.h"
#include "vorlign/devices/VkOrvikSASubBoard.h"

namespace test_orvik_delay_hosts {

using namespace VkControl;
using orvikhost::BoundHost;
constexpr auto Last = orvikhost::LastFrame;
using vktest::ScriptedP2Peer;
using Delay = CDlgOrvikIOBrdDelay;
using Mux = CDlgOrvikMuxDelay;

int LastUsedUnits() { return platform::settings::GetInt("Settings", "LastUsedDelayUnits", -1); }

void Choose(QComboBox* combo, int index) {
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

// The mux/demux host with its board hook at hand.
class MuxHost : public COrvikMuxDemuxCtrl {
 public:
  using COrvikMuxDemuxCtrl::GetBoardParameterData;
};

class OrvikDelayHostsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toLocal8Bit());
  }

  // A framed AES I/O board: units from the board, a pending edit kept, "Apply", the units kept.
  void framedDelay() {
    orvikdelay::DelayFrame f;
    QVERIFY(f.Start());
    auto board = f.frame.peltoPair->GetSubBoards()->GetBoard(2);
    QVERIFY(board);
    platform::settings::SetInt("Settings", "LastUsedDelayUnits", 0);
    board->SetDelayUnit(1);
    {
      BoundHost<COrvikIOBoardDelayCtrl> page(board);
      COrvikIOBoardDelayCtrl& dlg = page.host;
      const int offset = f.frame.active.zarn->GetOutputOffset();
      QCOMPARE(dlg.findControl<CStatusDisplay>(Delay::IDC_FRAME)->text(),
               QString::asprintf("AES Input/Output Delay - Inputs %d to %d / Outputs %d to %d", offset + 1, offset + 64,
                                 offset + 1, offset + 64));
      QCOMPARE(dlg.GetUnitsCombo()->currentIndex(), 1);
      QCOMPARE(dlg.GetGrid()->RowCount(), 128L);
      Choose(dlg.GetModeCombo(), 1);
      QCOMPARE(dlg.GetGrid()->RowCount(), 64L);
      dlg.GetGrid()->ChooseDropListItem(Delay::kChannelCol, 5, 3);
      dlg.GetGrid()->ChooseDropListItem(Delay::kDelayCol, 5, 12);
      QVERIFY(dlg.IsDataChanged());
      // A notification while the edit is pending leaves the page as it is.
      page.Notify(orvikedit::kBoardDataArrived, 0, 2);
      page.Notify(orvikedit::kParametersArrived, 0, 2);
      QCOMPARE(dlg.GetGrid()->RowCount(), 64L);
      QCOMPARE(dlg.GetGrid()->GetCellParam(Delay::kChannelCol, 5), 3L);
      Choose(dlg.GetUnitsCombo(), 2);
      page.host.resize(1000, 700);
      vktest::SaveShot(&page.host, "orvik_delay_host_framed");

      const size_t before = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
      page.Click(Delay::IDC_APPLY);
      f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
      const auto sent = Last(f.ActivePeer(), P2Msg::PresentBoardParamData);
      QCOMPARE(sent.payload.size(), size_t{2057});
      QCOMPARE(sent.payload[9 + 0x83], uint8_t{0x8A});
      QCOMPARE(sent.payload[9 + 0x185], uint8_t{12});
      QCOMPARE(sent.payload[9 + 0x282], uint8_t{1});
      QCOMPARE(f.Settled(P2Msg::PresentBoardParamData), before + 1);  // one per active Pelto
      p2_present_board_parameter_data stored{};
      QCOMPARE(f.frame.pelto->GetBoardParamData(2, &stored), 0);
      QVERIFY(std::equal(sent.payload.begin(), sent.payload.end(), stored.bytes));
      QCOMPARE(board->GetDelayUnit(), 2);
      QVERIFY(!dlg.IsDataChanged());
      // Without pending edits a notification reloads the page from the stored records.
      page.Notify(orvikedit::kParametersArrived, 0, 2);
      QCOMPARE(dlg.GetGrid()->GetCellParam(Delay::kChannelCol, 5), 3L);
      page.host.DoDestroy();
    }
    QCOMPARE(LastUsedUnits(), 2);
    // The board's next pages open with those units.
    BoundHost<COrvikIOBoardDelayCtrl> again(board);
    QCOMPARE(again.host.GetUnitsCombo()->currentIndex(), 2);
    QCOMPARE(again.host.GetGrid()->GetCellParam(Delay::kChannelCol, 5), 3L);
    BoundHost<COrvikInputSettingsCtrl> settings(board);
    QCOMPARE(settings.host.GetUnitSel(), 2);

    // An inactive pair: nothing sent, but the board keeps the units chosen.
    f.frame.peltoPair->SetActive(false);
    Choose(again.host.GetUnitsCombo(), 0);
    const size_t sentBefore = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    again.Click(Delay::IDC_APPLY);
    QCOMPARE(f.Settled(P2Msg::PresentBoardParamData), sentBefore);
    QCOMPARE(board->GetDelayUnit(), 0);
  }

  // A standalone board: one controller sends once; the board keeps records and units.
  void standaloneDelay() {
    orviksahost::HostSABox s;
    QVERIFY(s.Start());
    auto board = s.box.matrix->FindSubBoard(2);
    QVERIFY(board && board->HasBoardData());
    BoundHost<COrvikSAIOBoardDelayCtrl> page(board);
    MyCug* g = page.host.GetGrid();
    QCOMPARE(g->RowCount(), 128L);
    g->ChooseDropListItem(Delay::kChannelCol, 0, 1);
    Choose(page.host.GetUnitsCombo(), 1);
    const size_t before = s.ActivePeer().Count(P2Msg::PresentBoardParamData);
    page.Click(Delay::IDC_APPLY);
    QCOMPARE(s.Settled(P2Msg::PresentBoardParamData), before + 1);
    QCOMPARE(s.box.standby.peer->Count(P2Msg::PresentBoardParamData), size_t{0});
    const auto sent = Last(s.ActivePeer(), P2Msg::PresentBoardParamData);
    QCOMPARE(sent.payload[9 + 0x81], uint8_t{0x80});
    const p2_present_board_parameter_data params = board->GetBoardParamData();
    QVERIFY(std::equal(sent.payload.begin(), sent.payload.end(), params.bytes));
    QCOMPARE(board->GetDelayUnit(), 1);
    page.host.DoDestroy();
    QCOMPARE(LastUsedUnits(), 1);
    // A board without its board record leaves the page empty.
    auto fresh = std::make_shared<CVkOrvikSASubBoard>();
    fresh->SetBoardNumber(2);
    BoundHost<COrvikSAIOBoardDelayCtrl> empty(fresh);
    QCOMPARE(empty.host.GetBoardType(), 0u);
    QCOMPARE(empty.host.GetModeCombo()->count(), 0);
  }

  // The mux/demux hosts: property types, the board hook, an applied group, units untouched.
  void muxDemux() {
    orvikdelay::DelayFrame f;
    QVERIFY(f.Start());
    auto board = f.frame.peltoPair->GetSubBoards()->GetBoard(3);
    QVERIFY(board);
    board->SetDelayUnit(2);
    platform::settings::SetInt("Settings", "LastUsedDelayUnits", 0);
    {
      BoundHost<COrvikMuxDemuxTimecodeCtrl> timecode(board);
      QCOMPARE(timecode.host.GetPropertyType(), 1);
      QCOMPARE(timecode.host.GetGrid()->RowCount(), 16L);
      timecode.host.DoDestroy();
    }
    BoundHost<COrvikMuxDemuxCtrl> page(board);
    MyCug* g = page.host.GetGrid();
    QCOMPARE(page.host.GetPropertyType(), 0);
    QCOMPARE(g->RowCount(), 64L);
    const int group = page.host.ColumnOf(Mux::kGroup);
    g->ChooseDropListItem(group, 0, 2);
    QVERIFY(page.host.IsDataChanged());
    page.Notify(orvikedit::kBoardDataArrived, 0, 3);
    QCOMPARE(g->GetCellParam(group, 0), 2L);
    page.host.resize(1000, 800);
    vktest::SaveShot(&page.host, "orvik_mux_host_demux");
    const size_t before = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    page.Click(Mux::IDC_APPLY);
    f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    const auto sent = Last(f.ActivePeer(), P2Msg::PresentBoardParamData);
    QCOMPARE(sent.payload[1], uint8_t{3});
    QCOMPARE(sent.payload[9 + 0x2C0], uint8_t{0x80});  // entry p(2): Orvik group 1 fed by row 0
    page.host.DoDestroy();
    QCOMPARE(LastUsedUnits(), 0);
    QCOMPARE(board->GetDelayUnit(), 2);

    // The board hook: the board's parameter record, 0 without a board.
    MuxHost unbound;
    p2_present_board_parameter_data out{};
    QCOMPARE(unbound.GetBoardParameterData(&out), 0);
    MuxHost bound;
    bound.SetDevice(board);
    QCOMPARE(bound.GetBoardParameterData(&out), 1);
    QCOMPARE(out.bytes[1], uint8_t{3});
    QCOMPARE(out.bytes[9 + 0x2C0], uint8_t{0x80});
  }

 private:
  QTemporaryDir config_;
};

}  // namespace test_orvik_delay_hosts

VK_QTEST_MAIN(test_orvik_delay_hosts::OrvikDelayHostsTest)
#include "test_orvik_delay_hosts.moc"
