// A system-controller pair brought online by a scripted controller on
// 127.0.0.1 and opened through the main frame: its tab shows the menu tree
// of its shipped description under the UI interface's type name, the
// system controller's toolbar and the file label.
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include "../../devices/ScTransferTestSupport.h"
#include "ViewTestSupport.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtTestMain.h"

// Brings a NetworkPair online against a ScriptedP2Peer, opens it with CMainFrame::LoadDevice and
// reads the menu tree, toolbar and page back from the child frame. The order matters: the pair
// must be active with its pane loaded, and the CP2ChildFrame template registered, before
// LoadDevice can build the tab. Teardown runs the other way, from the device's frame through the
// main frame to the pair.
class OpenControllerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }

  void openedPairShowsItsMenusAndToolbar() {
    vktest::ScriptedUiServices services;
    vktest::ScopedUiServices servicesScope{services};
    vktest::ScriptedP2Peer device{sctest::SystemControllerScript(sctest::SubInfo("SC-1", {{45, 0x0200}}))};
    std::unique_ptr<sctx::NetworkPair> n;
    {
      // The recorder catches the main-frame messages only while the pair is checked. Its block
      // ends before the rig creates a real main frame.
      vktest::MainFrameRecorder recorder;
      n = std::make_unique<sctx::NetworkPair>(device, 4, "SC-1", "10.0.0.21");
      n->pair->QueuePairCheck(nullptr);
      QVERIFY(recorder.WaitFor(vkmsg::UM_NEW_DEVICE_FOUND));
    }
    QVERIFY(n->pair->IsActive());
    QVERIFY(n->pair->GetBDXPane());

    viewtest::UIScope ui;
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1000, 640);
    main.show();
    QVERIFY(main.LoadDevice(n->pair, true, -1));
    auto* frame = qobject_cast<CP2ChildFrame*>(main.GetDeviceChildFrame(n->pair));
    QVERIFY(frame);
    CP2MenuTreeView* tree = frame->GetMenuTree();
    QCOMPARE(tree->GetRootItem()->text(0), QString("System Controller"));
    QStringList menus;
    for (int i = 0; i < tree->GetRootItem()->childCount(); ++i) menus << tree->GetRootItem()->child(i)->text(0);
    QCOMPARE(menus, (QStringList{"Information", "Status", "Configuration", "Redundancy"}));
    QCOMPARE(tree->GetTree()->currentItem()->text(0), QString("Information"));
    QCOMPARE(frame->GetMenuView()->GetMenu(), tree->GetSelectedMenu());
    QList<int> ids;
    // Separators carry no command, so they are skipped. The list keeps the toolbar's order, so a
    // moved button fails the comparison as well as a missing one.
    for (QAction* action : tree->GetToolBar()->actions())
      if (!action->isSeparator()) ids << action->property("ctrlId").toInt();
    QCOMPARE(ids, (QList<int>{203, 204, 205, 250, 252, 264, 272, 32829, 32833, 32836}));
    auto* label = tree->GetToolBar()->findChild<QLabel*>();
    QVERIFY(label && label->property("ctrlId").toInt() == CVkMenuTreeView::ID_FILE_LABEL);
    QCOMPARE(frame->GetMenuPane()->windowTitle(), QString("Menu of System Controller"));
    // The Information page shows the controller's information host.
    QCOMPARE(frame->GetMenuView()->GetControls().size(), size_t(1));
    shelltest::SaveShot(&main, "open_controller_main_frame");

    // Opening it again activates the same tab.
    QVERIFY(main.LoadDevice(n->pair, true, -1));
    // LoadDevice returns true for a reused tab too, so only the window count tells it from a
    // second one.
    QCOMPARE(main.GetMdiArea()->subWindowList().size(), 1);
    // The views go before the pair they show. The template table is a singleton, so the factory is
    // cleared once no frame needs it.
    main.DestroyDeviceFrame(n->pair);
    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
    n.reset();
  }
};

VK_QTEST_MAIN(OpenControllerTest)
#include "test_open_controller.moc"
