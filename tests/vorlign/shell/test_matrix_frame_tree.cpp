// A video matrix frame announced by its two frame controllers, each a
// scripted P2 device on 127.0.0.1: through the program's own UI interfaces it
// shows under "Routers" with its controller pair and its card containers
// holding the cards, and it opens as a tab.
#include <QtTest>

#include "../devices/FrameControllerTestSupport.h"
#include "FrameTestSupport.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkFrameControllerKinds.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace {

// The texts of every item below the item, "parent/child", depth first.
void Below(QTreeWidgetItem* item, const QString& prefix, QStringList& out) {
  // The prefix is empty just for direct children, so the starting item's own text stays out of the
  // paths. A child "A" with a child "B" gives "A" and then "A/B".
  for (int i = 0; i < item->childCount(); ++i) {
    const QString path = prefix.isEmpty() ? item->child(i)->text(0) : prefix + "/" + item->child(i)->text(0);
    out << path;
    Below(item->child(i), path, out);
  }
}

// A null item gives an empty list, so the result of a failed FindItem can be passed straight in
// while a check is still polling.
QStringList BelowPaths(QTreeWidgetItem* item) {
  QStringList out;
  if (item) Below(item, QString(), out);
  return out;
}

}  // namespace

class TestMatrixFrameTree : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"0\"/>"); }

  void announcedFrameShowsItsCardsAndOpens() {
    vktest::RegistryScope registry;
    CP2ChildFrame::RegisterTemplate();
    shelltest::FrameRig rig;
    frametest::RecordingAlarmPane alarms;
    QCOMPARE(rig.Create(), 0);
    rig.frame->SetAlarmPane(&alarms);
    // The registry gets the frame's window as its main window. This is set back to 0 before the
    // frame is destroyed.
    CVkDBHarnwell::GetInstance()->SetMainWnd(rig.frame->GetSafeHwnd());
    rig.frame->resize(1200, 800);
    rig.frame->show();

    // The scripts are declared ahead of the peers built from them, so they are destroyed after
    // them.
    fctest::FrameScript primaryScript = fctest::ScriptedFrame("FC-P");
    fctest::FrameScript standbyScript = fctest::ScriptedFrame("FC-R");
    vktest::ScriptedP2Peer primary(primaryScript.Script());
    vktest::ScriptedP2Peer standby(standbyScript.Script());
    RegisterFrameControllerKinds();
    VkDiscovery::CVkP2AnnounceProcessor processor([&](const std::string& host, int32_t) {
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primary.Port() : standby.Port());
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
    // The standby is announced first, so the frame has to be built correctly even when its active
    // controller turns up second.
    processor.AddEntityToMap("10.0.0.22", vktest::NetworkAddress("10.0.0.22"),
                             fctest::FrameAnnounce("FC-R", fctest::kStandbyRedundant, fctest::kRedundantMatrices));
    processor.AddEntityToMap("10.0.0.21", vktest::NetworkAddress("10.0.0.21"),
                             fctest::FrameAnnounce("FC-P", fctest::kActivePrimary, fctest::kRedundantMatrices));

    auto devices = CVkDBHarnwell::GetInstance()->GetLiveDeviceList();
    // Two announces must end in one device, since both controllers belong to the same frame.
    QCOMPARE(devices.size(), size_t(1));
    auto frame = std::dynamic_pointer_cast<CVkMatrixFrame>(devices[0]);
    QVERIFY(frame);
    CVkDeviceViewPane& pane = *rig.frame->GetDeviceViewPane();
    CVkDeviceTreeCtrl& tree = *pane.GetTree();
    VK_TRY_VERIFY(pane.FindItem(frame) != nullptr);
    QTreeWidgetItem* item = pane.FindItem(frame);
    QVERIFY(item->parent());
    QCOMPARE(item->parent()->text(0), QString("Routers"));

    // The pair with both controllers and the card containers with their
    // cards, once the active controller's fetch is done.
    auto pair = frame->GetHAFrameController();
    QVERIFY(pair);
    // The standby controller and the two output cards arrive asynchronously, so both are polled
    // for before the children are counted.
    VK_TRY_VERIFY(pair->GetStandbyFrameController() && frame->GetOutputCardCount() == 2);
    CVkDeviceList containers;
    frame->GetChildren(containers);
    int cards = 0;
    for (const CVkDevicePtr& container : containers) {
      CVkDeviceList held;
      container->GetChildren(held);
      cards += static_cast<int>(held.size());
    }
    QVERIFY(cards >= 2 + 2 + 8 + 1);
    // The tree needs a row for each container and each card. The comparison is "at least" because
    // the controller pair takes rows too.
    VK_TRY_VERIFY(BelowPaths(pane.FindItem(frame)).size() >= static_cast<qsizetype>(containers.size()) + cards);
    const QStringList below = BelowPaths(pane.FindItem(frame));
    qInfo() << "matrix frame:" << below;
    // The paths start below the frame item, so the anchor demands the controller entry at the
    // first level under the frame.
    QVERIFY(!below.filter(QRegularExpression("^Osvar Frame Controller")).isEmpty());
    tree.expandAll();
    pane.resize(420, 760);
    shelltest::SaveShot(&pane, "matrix_frame_tree");

    // A double click opens the frame's view as a tab.
    tree.setCurrentItem(pane.FindItem(frame));
    pane.OnTreeDblClk();
    VK_TRY_VERIFY(rig.frame->GetDeviceChildFrame(frame) != nullptr);
    shelltest::SaveShot(rig.frame.get(), "matrix_frame_view");

    // The pair is disconnected while the scripted peers still run, and the registry lets go of the
    // window before the frame that owns it is deleted.
    pair->Disconnect();
    CVkDBHarnwell::GetInstance()->SetMainWnd(0);
    rig.frame.reset();
    // The template table is a shared instance that outlives this test, so its "P2Device" factory
    // is set to null.
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
};

VK_SHELL_TEST_MAIN(TestMatrixFrameTree)
#include "test_matrix_frame_tree.moc"
