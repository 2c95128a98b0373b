// A system-controller pair announced by its two controllers, each a scripted
// P2 device on 127.0.0.1: the program's own UI interfaces put it under
// "Routers" with its controllers below it, primary first, and show its
// properties.
#include <QtTest>

#include "../devices/SystemControllerTestSupport.h"
#include "FrameTestSupport.h"
#include "QtWait.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"
#include "vorlign/shell/VkDeviceViewPane.h"

namespace {

QTreeWidgetItem* Group(QTreeWidget& tree, const QString& name) {
  for (int i = 0; i < tree.topLevelItemCount(); ++i)
    if (tree.topLevelItem(i)->text(0) == name) return tree.topLevelItem(i);
  return nullptr;
}

// A system controller that answers the start-up of its pair.
vktest::ScriptedP2Peer::Script ControllerScript(const std::string& serial) {
  auto base = sctest::SystemControllerScript(sctest::SubInfo(serial, {{45, 0x0200}}), "Studio Router");
  return [base](const vktest::ScriptedP2Peer::Frame& f) -> std::vector<vktest::PeerBytes> {
    if (f.type == SCMsg::RequestPairControllerStatus)
      return {vktest::PeerFrame(SCMsg::PresentPairControllerStatus, vktest::PeerBytes(127, 0))};
    return base(f);
  };
}

}  // namespace

class TestSysCtrlTree : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"0\"/>"); }

  void announcedPairAppearsUnderRoutersWithItsControllers() {
    vktest::RegistryScope registry;
    shelltest::FrameRig rig;
    frametest::RecordingAlarmPane alarms;
    QCOMPARE(rig.Create(), 0);
    rig.frame->SetAlarmPane(&alarms);
    CVkDBHarnwell::GetInstance()->SetMainWnd(rig.frame->GetSafeHwnd());
    rig.frame->resize(1000, 700);
    rig.frame->show();

    vktest::ScriptedP2Peer primary(ControllerScript("SC-P"));
    vktest::ScriptedP2Peer redundant(ControllerScript("SC-R"));
    VkDiscovery::CVkP2AnnounceProcessor processor([&](const std::string& host, int32_t) {
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primary.Port() : redundant.Port());
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
    // The answers to the P2 inquiry: the standby redundant unit, then the active primary one.
    const p2_announce_data standby = sctest::ScRecord(4, "SC-R", sctest::kRedundant | sctest::kStandby);
    const p2_announce_data active = sctest::ScRecord(4, "SC-P", sctest::kPrimary | sctest::kActive);
    processor.AddEntityToMap("10.0.0.22", ::inet_addr("10.0.0.22"), standby);
    processor.AddEntityToMap("10.0.0.21", ::inet_addr("10.0.0.21"), active);

    auto devices = CVkDBHarnwell::GetInstance()->GetLiveDeviceList();
    QCOMPARE(devices.size(), size_t(1));
    auto pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(devices[0]);
    QVERIFY(pair);
    CVkDeviceViewPane* pane = rig.frame->GetDeviceViewPane();
    QVERIFY(pane);
    VK_TRY_VERIFY(pane->FindItem(pair) != nullptr);

    QTreeWidget& tree = *pane->GetTree();
    QTreeWidgetItem* routers = Group(tree, "Routers");
    QVERIFY(routers);
    QTreeWidgetItem* item = pane->FindItem(pair);
    QCOMPARE(item->parent(), routers);
    VK_TRY_COMPARE(shelltest::ChildTexts(item), QStringList({"Primary - Active", "Redundant - Standby"}));
    tree.expandAll();
    shelltest::SaveShot(pane, "sysctrl_tree");

    // The pair's properties.
    tree.setCurrentItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
    CVkDevicePropertiesPane* properties = rig.frame->GetDevicePropertiesPane();
    QVERIFY(properties);
    QTest::qWait(50);
    properties->resize(380, 320);
    shelltest::SaveShot(properties, "sysctrl_properties");

    pair->Disconnect();
    CVkDBHarnwell::GetInstance()->SetMainWnd(0);
  }
};

VK_SHELL_TEST_MAIN(TestSysCtrlTree)
#include "test_sysctrl_tree.moc"
