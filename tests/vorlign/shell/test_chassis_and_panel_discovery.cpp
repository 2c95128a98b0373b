// Through the running program with scripted units on 127.0.0.1: a small-scale
// chassis announced by its controller pair is brought online by the pair
// check with its boards built and shown, and a Wen panel's reply to the
// broadcast inquiry reaches the registry and the tree.
#include <QtTest>

#include "../devices/SystemControllerTestSupport.h"
#include "../registry/WenDiscoveryTestSupport.h"
#include "FrameTestSupport.h"
#include "WenTestPeer.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace chassis_and_panel_discovery {

// Climbs parent links until an item has none, then returns the text in column 0 of that top-level
// item. The tests use it to see which group a device ended up under, however deep it sits. The
// item must not be null, so callers first check that FindItem found one.
QString TopText(QTreeWidgetItem* item) {
  while (item->parent()) item = item->parent();
  return item->text(0);
}

}  // namespace chassis_and_panel_discovery

class TestChassisAndPanelDiscovery : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs init before each test function, so both tests start from a freshly written
  // workspace instead of what the previous one left.
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"0\"/>"); }

  // Feeds two announcement records straight into the announce processor, then follows the result
  // from registry to pair, boards and tree items.
  void chassisComesOnlineWithItsBoards() {
    vktest::RegistryScope registry;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(1000, 760);
    rig.frame->show();

    // A class 13 chassis: two boards. Each controller's sub information names
    // the serial it announced, or the pair check takes it for an address conflict.
    vktest::ScriptedP2Peer primary(sctest::SystemControllerScript(sctest::SubInfo("SS-P"), "Studio C"));
    vktest::ScriptedP2Peer redundant(sctest::SystemControllerScript(sctest::SubInfo("SS-R"), "Studio C"));
    // The factory lambda holds both scripted peers by reference, so they are declared before the
    // processor and outlive it.
    VkDiscovery::CVkP2AnnounceProcessor processor([&](const std::string& host, int32_t) {
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.20" ? primary.Port() : redundant.Port());
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
    // The standby controller is announced before the active one, yet both records must end up as
    // one registered chassis, not two.
    processor.AddEntityToMap("10.0.0.21", vktest::NetworkAddress("10.0.0.21"),
                             sctest::ScRecord(13, "SS-R", sctest::kRedundant | sctest::kStandby));
    processor.AddEntityToMap("10.0.0.20", vktest::NetworkAddress("10.0.0.20"),
                             sctest::ScRecord(13, "SS-P", sctest::kPrimary | sctest::kActive));

    VK_TRY_COMPARE(shelltest::RegisteredOfType<CVkSSSC>().size(), size_t(1));
    auto chassis = shelltest::RegisteredOfType<CVkSSSC>()[0];
    VK_TRY_VERIFY(chassis->IsActive());
    VK_TRY_COMPARE(chassis->CountSubBoards(), 2);
    auto pair = chassis->GetHASystemController();
    // QVERIFY leaves the test function on failure, so the lines below never dereference a null
    // pair.
    QVERIFY(pair);
    VK_TRY_VERIFY(pair->IsActive());
    QVERIFY(primary.Count(SCMsg::RequestSubInfo) >= 1);

    CVkDeviceViewPane& pane = *rig.frame->GetDeviceViewPane();
    VK_TRY_VERIFY(pane.FindItem(chassis) != nullptr);
    for (int i = 0; i < 2; ++i) {
      auto board = chassis->GetSubBoard(i);
      // Board types follow the slot index: slot 0 must report 56 and slot 1 must report 57.
      QCOMPARE(board->GetBoardType(), 56 + i);
      VK_TRY_VERIFY(pane.FindItem(board) != nullptr);
      QCOMPARE(pane.FindItem(board)->parent(), pane.FindItem(chassis));
    }
    VK_TRY_VERIFY(pane.FindItem(pair) != nullptr);
    QCOMPARE(chassis_and_panel_discovery::TopText(pane.FindItem(chassis)), QString("Routers"));
    pane.GetTree()->expandAll();
    qInfo() << "chassis:" << shelltest::ChildTexts(pane.FindItem(chassis));
    pane.resize(420, 600);
    shelltest::SaveShot(&pane, "chassis_discovered");

    // The worker is stopped and the chassis disconnected while the scripted peers still exist. The
    // frame is then released explicitly, because the rig was declared before the peers and
    // processor and would otherwise outlive them.
    pair->StopPairWorker();
    chassis->Disconnect();
    rig.frame.reset();
  }

  void wenPanelReplyReachesTheRegistryAndTheTree() {
    vktest::RegistryScope registry;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    rig.frame->resize(1000, 760);
    rig.frame->show();

    // The broadcast inquiry goes to a scripted UDP peer on 127.0.0.1, which
    // answers as a panel whose Wen port is a scripted peer too.
    vktest::UdpPeer peer;
    QVERIFY(peer.Ok());
    vktest::WenTestPeer panelWen;
    NetworkCfg::CVkSubnetManager subnets;
    subnets.SetLocalAddr("127.0.0.1");
    subnets.SetSubnets({{"127.0.0.1", true}});
    VkDiscovery::CVkDiscoveryWenPBroadcast discovery(&subnets);
    // The peer's port is known only at run time, so it has to be set before StartDiscovery sends
    // the inquiry.
    discovery.SetDestinationPort(peer.Port());
    QVERIFY(discovery.StartDiscovery() == S_OK);
    auto inquiry = peer.Receive();
    QVERIFY(inquiry);
    const std::string reply =
        "[Panel]\nName=Gallery Panel\nSerial=PN-7\nIP=127.0.0.1\nPort=" + std::to_string(panelWen.Port()) + "\n";
    // The reply goes back to the address the inquiry came from, which is known only once that
    // datagram has been received.
    QVERIFY(peer.SendTo(inquiry->sender, reply));

    VK_TRY_COMPARE(shelltest::RegisteredOfType<CVkPanel>().size(), size_t(1));
    auto panel = shelltest::RegisteredOfType<CVkPanel>()[0];
    QCOMPARE(QString::fromStdString(panel->GetAlias()), QString("Gallery Panel"));
    QCOMPARE(QString::fromStdString(panel->GetIPAddress()), QString("127.0.0.1"));
    CVkDeviceViewPane& pane = *rig.frame->GetDeviceViewPane();
    VK_TRY_VERIFY(pane.FindItem(panel) != nullptr);
    QCOMPARE(pane.FindItem(panel)->text(0), QString("Gallery Panel"));
    QCOMPARE(chassis_and_panel_discovery::TopText(pane.FindItem(panel)), QString("Panels"));

    // Discovery stops first, while the subnet manager it points to and the UDP peer are still
    // alive; the panel and the frame follow.
    discovery.StopDiscoveryThread();
    panel->Disconnect();
    rig.frame.reset();
  }
};

VK_SHELL_TEST_MAIN(TestChassisAndPanelDiscovery)
#include "test_chassis_and_panel_discovery.moc"
