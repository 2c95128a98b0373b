// An audio frame with an AES I/O board (board 2) and a 128-channel
// de-embedder (board 3) of the scripted Zarn controllers on 127.0.0.1,
// opened in the running shell: on the AES I/O board's Delay page, channel 3
// on element 5 in "64 Channels" and "Apply" reach the active Zarn as
// "Present board param data" (279) with 0x8A at block offset 0x83 (delay on,
// element 5 x 2) and the mode 1 at 0x282; on the de-embedder's Mux/Demux
// page an Orvik group chosen for a row reaches it in the group table (entry
// 0x2C0 + p(n) = 0x80 | row).
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "AudioShellSupport.h"
#include "OrvikDelaySupport.h"
#include "QtTestMain.h"
#include "vkdialog/MyCug.h"
#include "vorlign/controls/OrvikIOBoardDelayCtrl.h"
#include "vorlign/controls/OrvikMuxDemuxCtrl.h"
#include "vorlign/shell/ShellMainFrameOperations.h"

namespace test_orvik_delay_shell {

using Delay = VkControl::CDlgOrvikIOBrdDelay;
using Mux = VkControl::CDlgOrvikMuxDelay;
using DelayShell = audioshell::AudioShell<orvikdelay::DelayFrame>;

vktest::ScriptedP2Peer::Frame LastParams(vktest::ScriptedP2Peer& peer) {
  return orvikhost::LastFrame(peer, P2Msg::PresentBoardParamData);
}

class OrvikDelayShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void delayAndGroupsReachTheZarn() {
    DelayShell s;
    QVERIFY(s.Start());
    CShellMainFrameOperations operations(*s.rig.frame);
    SetMainFrameOperations(&operations);
    auto* delay = orvikdelay::OpenAesDelay(s);
    QVERIFY(delay);
    MyCug* g = delay->GetGrid();
    QCOMPARE(g->RowCount(), 128L);
    // The user picks "64 Channels", then channel 3 for element 5 (row 6 on screen) and a delay.
    QComboBox* mode = delay->GetModeCombo();
    mode->setCurrentIndex(1);
    emit mode->activated(1);
    QCOMPARE(g->RowCount(), 64L);
    g->ChooseDropListItem(Delay::kChannelCol, 5, 3);
    g->ChooseDropListItem(Delay::kDelayCol, 5, 2);
    const int offset = s.f.frame.active.zarn->GetOutputOffset();
    QCOMPARE(g->QuickGetText(Delay::kChannelCol, 5), QStringLiteral("Input %1").arg(offset + 3));
    shelltest::SaveShot(s.rig.frame.get(), "orvik_delay_shell_delay");
    size_t before = s.f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    delay->findControl<QPushButton>(Delay::IDC_APPLY)->click();
    s.f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    auto sent = LastParams(s.f.ActivePeer());
    QCOMPARE(sent.payload.size(), size_t{2057});
    QCOMPARE(sent.payload[1], uint8_t{2});
    QCOMPARE(sent.payload[9 + 0x83], uint8_t{0x8A});
    QCOMPARE(sent.payload[9 + 0x185], uint8_t{2});
    QCOMPARE(sent.payload[9 + 0x282], uint8_t{1});

    auto demux = s.f.frame.peltoPair->GetSubBoards()->GetBoard(3);
    QVERIFY(demux);
    QVERIFY(s.Open(demux));
    QVERIFY(s.Show(QStringLiteral("Mux/Demux")));
    auto* mux = s.Page<VkControl::COrvikMuxDemuxCtrl>();
    QVERIFY(mux && mux->isVisible());
    MyCug* m = mux->GetGrid();
    QCOMPARE(m->RowCount(), 64L);
    const int group = mux->ColumnOf(Mux::kGroup);
    m->ChooseDropListItem(group, 5, 3);
    QCOMPARE(m->QuickGetText(group, 5), QStringLiteral("Orvik Channel %1 - %2").arg(offset + 9).arg(offset + 12));
    shelltest::SaveShot(s.rig.frame.get(), "orvik_delay_shell_mux");
    before = s.f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    mux->findControl<QPushButton>(Mux::IDC_APPLY)->click();
    s.f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    sent = LastParams(s.f.ActivePeer());
    QCOMPARE(sent.payload[1], uint8_t{3});
    QCOMPARE(sent.payload[9 + 0x2C3], uint8_t{0x85});  // Orvik group 2 (entry p(3)) fed by row 5
    SetMainFrameOperations(nullptr);
  }
};

}  // namespace test_orvik_delay_shell

VK_QTEST_MAIN(test_orvik_delay_shell::OrvikDelayShellTest)
#include "test_orvik_delay_shell.moc"
