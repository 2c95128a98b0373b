// An audio frame opened in the running shell against two scripted Zarn
// controllers on 127.0.0.1: the matrix's, the Pelto pair's and the Zarn pair's views list
// their pages, the pages show the scanned records, a board type changed
// and sent reaches the active Zarn as "Present Orvik matrix config", and an
// All Call on the Crosspoints page as "Take physical switch"; the board
// container's and a board's pages show the boards.
#include <QAbstractButton>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "AudioShellSupport.h"
#include "OrvikHostSupport.h"
#include "QtTestMain.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/OrvikIOBoardInfoCtrl.h"
#include "vorlign/controls/OrvikIOBoardSummaryCtrl.h"
#include "vorlign/controls/OrvikPeltoInfoCtrl.h"
#include "vorlign/controls/OrvikPeltoPortCfgCtrl.h"
#include "vorlign/controls/OrvikPeltoStatusCtrl.h"
#include "vorlign/controls/OrvikPeltoSummaryCtrl.h"
#include "vorlign/controls/OrvikSystemInfoCtrl.h"
#include "vorlign/controls/OrvikZarnInfoCtrl.h"
#include "vorlign/controls/OrvikZarnStatusCtrl.h"
#include "vorlign/controls/OrvikZarnSwitchCtrl.h"

namespace test_audio_frame_pages {

using AudioShell = audioshell::AudioShell<orvikhost::HostAudioFrame>;

// One test function walks a single shell session through four kinds of device, and each step
// builds on the one before: a device is opened, a page is chosen by its menu name, and the page's
// host is then looked up by class. The shell and its scripted peers live for the whole walk, so
// frames from earlier steps are still there later. That is why the message checks compare counts
// from before and after an action, or search the frames from the newest back. A failed check
// returns from the function and ends the walk there.
class AudioFramePagesTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest runs this once before the test functions, so the folders and the workspace are in place
  // before a shell is built and started.
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void peltoAndZarnPages() {
    AudioShell s;
    QVERIFY(s.Start());
    QVERIFY(s.Open(s.f.frame.peltoPair));
    // Each page is chosen once before its contents are looked at, so a page that cannot be shown
    // fails here with its name in the message.
    for (const char* page : {"Information", "Status", "Port Configuration"}) {
      QVERIFY2(s.Show(page), page);
    }
    QVERIFY(s.Show("Information"));
    auto* info = s.Page<VkControl::COrvikPeltoInfoCtrl>();
    // The lookup gives null when the shown page has no host of that class, so the pointer is
    // tested before it is used.
    QVERIFY(info && info->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_information");
    QVERIFY(s.Show("Status"));
    auto* status = s.Page<VkControl::COrvikPeltoStatusCtrl>();
    QVERIFY(status && status->isVisible());
    // The sign before the C is U+02DA, the ring above, and not the degree sign U+00B0, which would
    // not compare equal. The escape takes exactly four hex digits, so the C after it is a plain
    // letter.
    QCOMPARE(status->GetGrid(true, VkControl::CDlgOrvikPeltoStatus::kTemperature)->QuickGetText(0, 0),
             QStringLiteral("35 \u02DAC"));
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_status");

    // A board type changed and sent reaches the active Zarn.
    QVERIFY(s.Show("Port Configuration"));
    auto* ports = s.Page<VkControl::COrvikPeltoPortCfgCtrl>();
    QVERIFY(ports && ports->isVisible());
    MyCug* grid = ports->GetGrid();
    grid->ChooseDropListItem(0, 4, 1);  // port 3: AES input
    // Checked before sending, so a choice the page did not take is told apart from a message that
    // went wrong. The index counts from 0, so 2 is port 3.
    QCOMPARE(ports->GetConfiguredOption(2), 1);
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_port_configuration");
    // Taken before the command. Waiting for one more than this count means that an earlier message
    // of the same type cannot end the wait.
    const size_t sent = s.f.ActivePeer().Count(P2Msg::PresentOrvikMatrixConfig);
    ports->FireCommand(VkControl::CDlgOrvikPeltoPortCfg::IDC_SEND);
    s.f.ActivePeer().AwaitFrames(P2Msg::PresentOrvikMatrixConfig, sent + 1);
    // The frames are kept in a local copy, so both reverse iterators below belong to the same
    // container. Searching from the back finds the newest message of the type.
    const auto frames = s.f.ActivePeer().Frames();
    auto last = std::find_if(frames.rbegin(), frames.rend(),
                             [](const auto& fr) { return fr.type == P2Msg::PresentOrvikMatrixConfig; });
    QCOMPARE(last->payload.size(), size_t{362});
    QCOMPARE(last->payload[2 + 30 + 5], uint8_t{28});  // port 3's board type
    // The offset is 2 + 30 + 6 = 38. Bytes 38 and 39 hold the input number with the high byte
    // first: 0 * 256 + 128 = 128.
    QCOMPARE(last->payload[2 + 30 + 6], uint8_t{0});   // its first input 129 - 0 - 1 = 128
    QCOMPARE(last->payload[2 + 30 + 7], uint8_t{128});

    QVERIFY(s.Open(s.f.frame.zarnPair));
    QVERIFY(s.Show("Information"));
    auto* zarnInfo = s.Page<VkControl::COrvikZarnInfoCtrl>();
    QVERIFY(zarnInfo && zarnInfo->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_zarn_information");
    QVERIFY(s.Show("Status"));
    auto* zarnStatus = s.Page<VkControl::COrvikZarnStatusCtrl>();
    QVERIFY(zarnStatus && zarnStatus->isVisible());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_zarn_status");
    // A take on the Crosspoints page reaches the active Zarn as "Take physical switch".
    QVERIFY(s.Show("Crosspoints"));
    auto* crosspoints = s.Page<VkControl::COrvikZarnSwitchCtrl>();
    QVERIFY(crosspoints && crosspoints->isVisible());
    QCOMPARE(crosspoints->GetReport()->GetRecordCount(), 512);
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_zarn_crosspoints");
    // The count before the click is the base for an exact comparison, so a click that sends
    // nothing fails, and so does one that sends two takes.
    const size_t takes = s.f.Settled(P2Msg::TakePhysicalSwitch);
    // The three fields get different numbers, so values that changed places would show in the
    // payload. Counted from 0, the payload below has 1 at byte 5, 5 at byte 8 and 2 at byte 10.
    crosspoints->findControl<QLineEdit>(6176)->setText("2");
    crosspoints->findControl<QLineEdit>(6177)->setText("1");
    crosspoints->findControl<QLineEdit>(6178)->setText("5");
    crosspoints->findControl<QAbstractButton>(6181)->click();
    QCOMPARE(s.f.Settled(P2Msg::TakePhysicalSwitch), takes + 1);
    const auto taken = s.f.ActivePeer().Frames();
    auto take =
        std::find_if(taken.rbegin(), taken.rend(), [](const auto& fr) { return fr.type == P2Msg::TakePhysicalSwitch; });
    QCOMPARE(take->payload, (vktest::PeerBytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 1, 3, 0, 5, 0, 2, 0}));

    // The matrix's pages.
    QVERIFY(s.Open(s.f.frame.matrix));
    QVERIFY(s.Show("System Information"));
    auto* system = s.Page<VkControl::COrvikSystemInfoCtrl>();
    QVERIFY(system && system->isVisible());
    // The field reads "None" for a matrix that is tied to no controller pair;
    // test_audio_matrix_owner.cpp checks the same field in both states.
    QCOMPARE(system->findControl<QLineEdit>(VkControl::CDlgOrvikSystemInfo::IDC_SYSCTRL_IP)->text(),
             QStringLiteral("None"));
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_system_information");
    QVERIFY(s.Show("Pelto Summary"));
    auto* summary = s.Page<VkControl::COrvikPeltoSummaryCtrl>();
    QVERIFY(summary && summary->isVisible());
    QCOMPARE(summary->GetReport()->GetRecordCount(), 8);
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_pelto_summary");

    // The frame's I/O ports and a board.
    auto boards = s.f.frame.peltoPair->GetSubBoards();
    QVERIFY(s.Open(boards));
    QVERIFY(s.Show("Boards Summary"));
    auto* portsSummary = s.Page<VkControl::COrvikIOBoardSummaryCtrl>();
    QVERIFY(portsSummary && portsSummary->isVisible());
    // The expected count comes from the board container itself, so the check is that the page has
    // one row for each board, not that the frame has a fixed size.
    QCOMPARE(portsSummary->GetReport()->GetRecordCount(), boards->GetBoardCount());
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_ioports_summary");
    QVERIFY(s.Open(boards->GetBoard(2)));
    QVERIFY(s.Show("Information"));
    auto* board = s.Page<VkControl::COrvikIOBoardInfoCtrl>();
    QVERIFY(board && board->isVisible());
    QCOMPARE(board->GetPictureId(), 921);
    shelltest::SaveShot(s.rig.frame.get(), "audio_page_ioboard_information");
  }
};

}  // namespace test_audio_frame_pages

// The .moc include after this line is needed because the Q_OBJECT class is defined in a source
// file; without it the class's meta-object code would be missing at link time.
VK_QTEST_MAIN(test_audio_frame_pages::AudioFramePagesTest)
#include "test_audio_frame_pages.moc"
