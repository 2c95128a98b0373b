// An audio frame's AES input board (type 28, board 2 of the scripted Zarn
// controllers on 127.0.0.1) opened in the running shell: its Input Settings
// page shows one row per channel, and "Set All Levels To Unity" chosen from
// the grid's menu, then "Apply", reach the active Zarn as "Present board
// param data" (279) whose 128 gain bytes (block offset 0x100 on) are all 60.
#include <QPushButton>
#include <QtTest>

#include "../../bdx/ui/ViewTestSupport.h"
#include "OrvikHostSupport.h"
#include "QtTestMain.h"
#include "ScriptedUiServices.h"
#include "corvane/audio/DlgOrvikIOParam.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/MyCug.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/controls/OrvikInputSettingsCtrl.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ShellMainFrameOperations.h"
#include "QtWait.h"

namespace test_orvik_settings_shell {

using Param = VkControl::CDlgOrvikIOParam;

class OrvikSettingsShellTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    shelltest::IsolateFolders();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
  }

  void inputSettingsReachTheZarn() {
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    orvikhost::HostAudioFrame f;
    shelltest::FrameRig rig;
    QVERIFY(f.Start());
    CP2ChildFrame::RegisterTemplate();
    QCOMPARE(rig.Create(), 0);
    CShellMainFrameOperations operations(*rig.frame);
    SetMainFrameOperations(&operations);
    rig.frame->resize(1500, 1000);
    rig.frame->show();
    auto board = f.frame.peltoPair->GetSubBoards()->GetBoard(2);
    QVERIFY(rig.frame->LoadDevice(board, true, -1));
    auto* view = qobject_cast<CP2ChildFrame*>(rig.frame->GetDeviceChildFrame(board));
    QVERIFY(view);
    QVERIFY(viewtest::ChoosePage(*view, QStringLiteral("Input Settings")));
    auto* page = viewtest::PageHost<VkControl::COrvikInputSettingsCtrl>(*view);
    QVERIFY(page && page->isVisible());
    Param* dlg = page->GetParamDialog();
    QVERIFY(dlg->IsCreated() && dlg->isVisible());
    MyCug* g = dlg->GetGrid();
    QCOMPARE(g->RowCount(), 128L);
    QCOMPARE(g->QuickGetText(dlg->ColumnOf(Param::kLevelValue), 0), QStringLiteral("-6.0"));  // the script's gain 0
    shelltest::SaveShot(rig.frame.get(), "orvik_settings_shell_input_before");

    // The user right-clicks a level cell and chooses "Set All Levels To Unity".
    vkui::ModalRecorder menus;
    menus.AnswerMenus({Param::ID_SET_UNITY});
    const int value = dlg->ColumnOf(Param::kLevelValue);
    const QRect cell = g->CellRect(value, 3);
    QTest::mouseClick(g->viewport(), Qt::RightButton, {}, cell.center());
    VK_TRY_COMPARE(g->QuickGetText(value, 127), QStringLiteral("0.0"));
    QCOMPARE(menus.Menus().size(), size_t{1});
    QCOMPARE(menus.Menus()[0].items[0].text, QStringLiteral("Set All Levels To Unity"));
    shelltest::SaveShot(rig.frame.get(), "orvik_settings_shell_input_unity");

    const size_t before = f.ActivePeer().Count(P2Msg::PresentBoardParamData);
    page->findControl<QPushButton>(VkControl::CDlgOrvikIOBoardSettings::IDC_APPLY)->click();
    f.ActivePeer().AwaitFrames(P2Msg::PresentBoardParamData, before + 1);
    const auto frames = f.ActivePeer().Frames();
    auto last = std::find_if(frames.rbegin(), frames.rend(),
                             [](const auto& fr) { return fr.type == P2Msg::PresentBoardParamData; });
    QCOMPARE(last->payload.size(), size_t{2057});
    for (size_t at = 9 + 0x100; at < 9 + 0x180; ++at) QCOMPARE(last->payload[at], uint8_t{60});
    QCOMPARE(last->payload[9 + 0x180], uint8_t{0});  // past the 128 channels

    // The page's matrix configuration is the main frame's.
    QCOMPARE(VkControl::orvikedit::MainFrameMatrixCfgData(), &rig.frame->GetOrvikMatrixCfgData());
    SetMainFrameOperations(nullptr);
    rig.frame->DestroyDeviceFrame(board);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
};

}  // namespace test_orvik_settings_shell

VK_QTEST_MAIN(test_orvik_settings_shell::OrvikSettingsShellTest)
#include "test_orvik_settings_shell.moc"
