// A standalone audio router opened in the running shell against two scripted
// controllers on 127.0.0.1: the router's Status page, its controller pair's
// Crosspoints page and a board's Information and Status pages show what the
// scan brought.
#include <QLineEdit>
#include <QtTest>

#include "AudioShellSupport.h"
#include "OrvikSAHostSupport.h"
#include "QtTestMain.h"
#include "vkdialog/MyCug.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/controls/OrvikSAIOBoardInfoCtrl.h"
#include "vorlign/controls/OrvikSAIOBoardStatusCtrl.h"
#include "vorlign/controls/OrvikSAMatrixStatusCtrl.h"
#include "vorlign/controls/OrvikSAZarnSwitchCtrl.h"

namespace test_audio_standalone_pages {

using StandaloneShell = audioshell::AudioShell<orviksahost::HostSABox>;

// One session goes from the router to its controller pair and then to one of its boards. Each step
// opens the device first, because pages are chosen from the menu of the opened view, and then
// compares the shown controls with the scripted box or with the device object.
class AudioStandalonePagesTest : public QObject {
  Q_OBJECT

 private slots:
  // The folders are isolated first, then the workspace is written, both before the shell starts.
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void routerPairAndBoardPages() {
    StandaloneShell sh;
    QVERIFY(sh.Start());
    QVERIFY(sh.Open(sh.f.box.matrix));
    QVERIFY(sh.Show("Status"));
    auto* status = sh.Page<VkControl::COrvikSAMatrixStatusCtrl>();
    QVERIFY(status && status->isVisible());
    QCOMPARE(status->findControl<QLineEdit>(VkControl::CDlgOrvikSAStatus::IDC_IO_SIZE)->text(),
             QStringLiteral("64 X 64"));
    shelltest::SaveShot(sh.rig.frame.get(), "audio_page_sa_status");

    QVERIFY(sh.Open(sh.f.box.pair));
    QVERIFY(sh.Show("Crosspoints"));
    auto* crosspoints = sh.Page<VkControl::COrvikSAZarnSwitchCtrl>();
    QVERIFY(crosspoints && crosspoints->isVisible());
    // One record for each of 64, the same size that the Status page gives as "64 X 64".
    QCOMPARE(crosspoints->GetReport()->GetRecordCount(), 64);
    shelltest::SaveShot(sh.rig.frame.get(), "audio_page_sa_crosspoints");

    // The board is looked up through the router and tested for null before the shell is asked to
    // open it.
    auto board = sh.f.box.matrix->FindSubBoard(2);
    QVERIFY(board);
    QVERIFY(sh.Open(board));
    QVERIFY(sh.Show("Information"));
    auto* info = sh.Page<VkControl::COrvikSAIOBoardInfoCtrl>();
    QVERIFY(info && info->isVisible());
    // The expected text is read from the board object, so this proves that page and model agree
    // and does not fix a particular type name.
    QCOMPARE(info->findControl<QLineEdit>(VkControl::CDlgOrvikSAIOBrdInfo::IDC_TYPE)->text(),
             QString::fromStdString(board->GetBoardTypeName()));
    shelltest::SaveShot(sh.rig.frame.get(), "audio_page_sa_ioboard_information");
    QVERIFY(sh.Show("Status"));
    auto* boardStatus = sh.Page<VkControl::COrvikSAIOBoardStatusCtrl>();
    QVERIFY(boardStatus && boardStatus->isVisible());
    QCOMPARE(boardStatus->findControl<QLineEdit>(VkControl::CDlgOrvikSAIOBrdStatus::IDC_VIO1)->text(),
             QStringLiteral("Low"));
    // isHidden tells only whether the grid itself was hidden, whatever its parents do; the page's
    // own visibility was checked above.
    QVERIFY(!boardStatus->GetPowerGrid()->isHidden());
    shelltest::SaveShot(sh.rig.frame.get(), "audio_page_sa_ioboard_status");
  }
};

}  // namespace test_audio_standalone_pages

VK_QTEST_MAIN(test_audio_standalone_pages::AudioStandalonePagesTest)
#include "test_audio_standalone_pages.moc"
