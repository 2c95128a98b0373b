// A system-controller pair announced by its two controllers, each a scripted
// P2 device on 127.0.0.1: the program's own UI interfaces put it under
// "Routers" with its controllers below it, primary first, and show its
// properties.
#include <QtTest>
#include <algorithm>

#include "../devices/SystemControllerTestSupport.h"
#include "FrameTestSupport.h"
#include "QtWait.h"
#include "vkdialog/ModalRecorder.h"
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

// The main frame and a pair announced by its two controllers, found in the tree.
struct AnnouncedPair {
  vktest::RegistryScope registry;
  shelltest::FrameRig rig;
  frametest::RecordingAlarmPane alarms;
  vktest::ScriptedP2Peer primary{ControllerScript("SC-P")};
  vktest::ScriptedP2Peer redundant{ControllerScript("SC-R")};
  std::unique_ptr<VkDiscovery::CVkP2AnnounceProcessor> processor;
  std::shared_ptr<CVkHASystemcontroller> pair;
  CVkDeviceViewPane* pane = nullptr;

  bool Announce() {
    if (rig.Create() != 0) return false;
    rig.frame->SetAlarmPane(&alarms);
    CVkDBHarnwell::GetInstance()->SetMainWnd(rig.frame->GetSafeHwnd());
    rig.frame->resize(1000, 700);
    rig.frame->show();
    processor = std::make_unique<VkDiscovery::CVkP2AnnounceProcessor>([this](const std::string& host, int32_t) {
      auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
      tcp->SetHostAndPort("127.0.0.1", host == "10.0.0.21" ? primary.Port() : redundant.Port());
      return std::unique_ptr<VkCommunication::CVkCommunication>(std::move(tcp));
    });
    // The answers to the P2 inquiry: the standby redundant unit, then the active primary one.
    const p2_announce_data standby = sctest::ScRecord(4, "SC-R", sctest::kRedundant | sctest::kStandby);
    const p2_announce_data active = sctest::ScRecord(4, "SC-P", sctest::kPrimary | sctest::kActive);
    processor->AddEntityToMap("10.0.0.22", ::inet_addr("10.0.0.22"), standby);
    processor->AddEntityToMap("10.0.0.21", ::inet_addr("10.0.0.21"), active);
    auto devices = CVkDBHarnwell::GetInstance()->GetLiveDeviceList();
    if (devices.size() != 1) return false;
    pair = std::dynamic_pointer_cast<CVkHASystemcontroller>(devices[0]);
    pane = rig.frame->GetDeviceViewPane();
    if (!pair || !pane) return false;
    // Found, and named by its controller.
    return vktest::EventuallyInLoop([this] { return pane->FindItem(pair) && pair->GetAlias() == "Studio Router"; });
  }
  ~AnnouncedPair() {
    if (pair) pair->Disconnect();
    CVkDBHarnwell::GetInstance()->SetMainWnd(0);
  }
};

}  // namespace

class TestSysCtrlTree : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"0\"/>"); }

  void announcedPairAppearsUnderRoutersWithItsControllers() {
    AnnouncedPair a;
    QVERIFY(a.Announce());
    CVkDeviceViewPane* pane = a.pane;

    QTreeWidget& tree = *pane->GetTree();
    QTreeWidgetItem* routers = Group(tree, "Routers");
    QVERIFY(routers);
    QTreeWidgetItem* item = pane->FindItem(a.pair);
    QCOMPARE(item->parent(), routers);
    VK_TRY_COMPARE(shelltest::ChildTexts(item), QStringList({"Primary - Active", "Redundant - Standby"}));
    tree.expandAll();
    shelltest::SaveShot(pane, "sysctrl_tree");

    // The pair's properties.
    tree.setCurrentItem(item);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
    CVkDevicePropertiesPane* properties = a.rig.frame->GetDevicePropertiesPane();
    QVERIFY(properties);
    QTest::qWait(50);
    properties->resize(380, 320);
    shelltest::SaveShot(properties, "sysctrl_properties");
  }

  // The tree rebuilt under the shown pair (another depth, another sort key):
  // the properties pane shows the pair through its new item, and a rename
  // typed there reaches the controller and the new item.
  void aRenameAfterTheTreeIsRebuiltReachesTheController_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("before");  // the pair's item text after the rebuild
    QTest::addColumn<QString>("after");   // and after the rename
    QTest::newRow("2 Levels") << int(CVkDeviceViewPane::ID_TWO_LEVELS) << "Studio Router"
                              << "Studio B";
    QTest::newRow("Sort by Device Name(IP)")
        << int(CVkDeviceViewPane::ID_SORT_BY_NAME_IP) << "Studio Router (10.0.0.21)"
        << "Studio B (10.0.0.21)";
  }
  void aRenameAfterTheTreeIsRebuiltReachesTheController() {
    QFETCH(int, command);
    QFETCH(QString, before);
    QFETCH(QString, after);
    AnnouncedPair a;
    QVERIFY(a.Announce());
    CVkDeviceTreeCtrl& tree = *a.pane->GetTree();
    tree.expandAll();
    QTreeWidgetItem* old = a.pane->FindItem(a.pair);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(old).center());
    CVkDevicePropertiesPane* properties = a.rig.frame->GetDevicePropertiesPane();
    QCOMPARE(properties->GetGrid()->FindItem("Name")->GetValue(), QString("Studio Router"));

    a.pane->GetAction(command)->trigger();
    QTreeWidgetItem* item = a.pane->FindItem(a.pair);
    QVERIFY(item);
    QCOMPARE(item->text(0), before);
    QCOMPARE(tree.GetCaretItem(), item);
    QVERIFY(tree.IsSelected(item));
    QCOMPARE(properties->GetContext(), CVkPaneHolder::Context(reinterpret_cast<uintptr_t>(a.pair.get())));
    QCOMPARE(properties->GetGrid()->FindItem("Name")->GetValue(), QString("Studio Router"));

    vkui::ModalRecorder modal;
    properties->GetGrid()->FindItem("Name")->OnValueChanged("Studio B");
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(a.pair->GetAlias(), std::string("Studio B"));
    QCOMPARE(a.pane->FindItem(a.pair), item);
    QCOMPARE(item->text(0), after);
    QCOMPARE(properties->GetGrid()->FindItem("Name")->GetValue(), QString("Studio B"));
    // Set alias (305) at the active controller: the name in a 64-byte field.
    a.primary.AwaitFrames(305, 1);
    const auto frames = a.primary.Frames();
    const auto alias = std::find_if(frames.begin(), frames.end(), [](const auto& f) { return f.type == 305; });
    QVERIFY(alias != frames.end());
    QByteArray sent(reinterpret_cast<const char*>(alias->payload.data()), static_cast<int>(alias->payload.size()));
    QByteArray expected("Studio B");
    expected.append(64 - expected.size(), '\0');
    QCOMPARE(sent, expected);
  }
};

VK_SHELL_TEST_MAIN(TestSysCtrlTree)
#include "test_sysctrl_tree.moc"
