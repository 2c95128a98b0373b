// The audio routers announced by scripted P2 controllers on 127.0.0.1: two
// framed Zarn pairs and a standalone router show in the tree through the
// program's own UI interfaces and open as tabs; the standalone router's scan
// is written to Devices.xml and comes back after a restart.
#include <QtTest>

#include "../devices/OrvikSATestSupport.h"
#include "FrameTestSupport.h"
#include "vorlign/bdx/ui/P2ChildFrame.h"
#include "vorlign/communication/VkComEthernet.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/registry/VkP2AnnounceProcessor.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace audio_router_tree {

void Below(QTreeWidgetItem* item, const QString& prefix, QStringList& out) {
  for (int i = 0; i < item->childCount(); ++i) {
    const QString path = prefix.isEmpty() ? item->child(i)->text(0) : prefix + "/" + item->child(i)->text(0);
    out << path;
    Below(item->child(i), path, out);
  }
}

// The texts of every item of the tree, "group/device/child", depth first.
QStringList TreePaths(CVkDeviceTreeCtrl& tree) {
  QStringList out;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    out << tree.topLevelItem(i)->text(0);
    Below(tree.topLevelItem(i), tree.topLevelItem(i)->text(0), out);
  }
  return out;
}

// Every pair of the framed system below its matrices.
std::vector<std::shared_ptr<CVkOrvikHAZarn>> FramedPairs() {
  std::vector<std::shared_ptr<CVkOrvikHAZarn>> out;
  std::function<void(const CVkDevicePtr&)> walk = [&](const CVkDevicePtr& d) {
    if (auto pair = std::dynamic_pointer_cast<CVkOrvikHAZarn>(d)) out.push_back(pair);
    CVkDeviceList children;
    d->GetChildren(children);
    for (const CVkDevicePtr& c : children) walk(c);
  };
  for (const auto& matrix : shelltest::RegisteredOfType<CVkOrvikMatrix>()) walk(matrix);
  return out;
}

// Scripted controllers at their announced addresses, reached on 127.0.0.1.
struct Peers {
  std::map<std::string, std::unique_ptr<vktest::ScriptedP2Peer>> byHost;
  void Add(const std::string& host, vktest::ScriptedP2Peer::Script script) {
    byHost[host] = std::make_unique<vktest::ScriptedP2Peer>(std::move(script));
  }
  std::unique_ptr<VkCommunication::CVkCommunication> Transport(const std::string& host) {
    auto tcp = std::make_unique<VkCommunication::CVkComEthernet>();
    auto it = byHost.find(host);
    tcp->SetHostAndPort("127.0.0.1", it != byHost.end() ? it->second->Port() : 1);
    return tcp;
  }
};

void DisconnectAll(const std::vector<CVkDevicePtr>& devices) {
  for (const CVkDevicePtr& d : devices)
    if (d) d->Disconnect();
}

}  // namespace audio_router_tree

class TestAudioRouterTree : public QObject {
  Q_OBJECT

 private slots:
  void init() { shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"0\"/>"); }

  void framedPairsAndStandaloneRouterShowOpenAndTheRouterIsReloaded() {
    vktest::RegistryScope registry;
    CP2ChildFrame::RegisterTemplate();
    CVkDBHarnwell* db = CVkDBHarnwell::GetInstance();
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    std::string savedRouter;
    {
      shelltest::FrameRig rig;
      frametest::RecordingAlarmPane alarms;
      QCOMPARE(rig.Create(), 0);
      rig.frame->SetAlarmPane(&alarms);
      db->SetMainWnd(rig.frame->GetSafeHwnd());
      rig.frame->resize(1200, 800);
      rig.frame->show();

      // Frame 1 (outputs 0..) at .10/.11, frame 2 (outputs 512..) at .12/.13,
      // the standalone 64 x 64 router at 10.2.1.20/.21.
      audio_router_tree::Peers peers;
      for (const char* host : {"10.1.1.10", "10.1.1.11", "10.1.1.12", "10.1.1.13"})
        peers.Add(host, vktest::ZarnDevice());
      for (const char* host : {"10.2.1.20", "10.2.1.21"}) peers.Add(host, vktest::SADevice(2));
      VkDiscovery::CVkP2AnnounceProcessor processor(
          [&](const std::string& host, int32_t) { return peers.Transport(host); });
      auto announce = [&](const std::string& host, const p2_announce_data& record) {
        processor.AddEntityToMap(host, vktest::NetworkAddress(host), record);
      };
      // Each standby first: it waits for its active partner and joins its pair.
      announce("10.1.1.11", vktest::ZarnRecord(vktest::kZarnRedundantStandby, 0, false));
      announce("10.1.1.10", vktest::ZarnRecord(vktest::kZarnPrimaryActive, 0, false));
      announce("10.1.1.13", vktest::ZarnRecord(vktest::kZarnRedundantStandby, 512, false));
      announce("10.1.1.12", vktest::ZarnRecord(vktest::kZarnPrimaryActive, 512, false));
      announce("10.2.1.21", vktest::SARecord(vktest::kZarnRedundantStandby, 64));
      announce("10.2.1.20", vktest::SARecord(vktest::kZarnPrimaryActive, 64));

      CVkDeviceViewPane& pane = *rig.frame->GetDeviceViewPane();
      CVkDeviceTreeCtrl& tree = *pane.GetTree();
      VK_TRY_VERIFY(audio_router_tree::FramedPairs().size() == 2 &&
                    shelltest::RegisteredOfType<CVkOrvikSAMatrix>().size() == 1);
      auto router = shelltest::RegisteredOfType<CVkOrvikSAMatrix>()[0];
      // The scan brings the router online with its boards and the controller's alias.
      VK_TRY_VERIFY(router->IsActive() && router->FindSubBoard(2) != nullptr);
      VK_TRY_COMPARE(QString::fromStdString(router->GetAlias()), QString("Studio"));
      const auto pairs = audio_router_tree::FramedPairs();
      for (const auto& pair : pairs) {
        VK_TRY_VERIFY(pair->IsActive());
      }

      // Every announced system has its item; each opens as a tab.
      std::vector<CVkDevicePtr> shown;
      for (const auto& m : shelltest::RegisteredOfType<CVkOrvikMatrix>()) shown.push_back(m);
      shown.push_back(router);
      for (const CVkDevicePtr& d : shown) {
        VK_TRY_VERIFY(pane.FindItem(d) != nullptr);
      }
      for (const auto& pair : pairs) {
        VK_TRY_VERIFY(pane.FindItem(pair) != nullptr);
      }
      tree.expandAll();
      qInfo() << "audio routers:" << audio_router_tree::TreePaths(tree);
      pane.resize(420, 760);
      shelltest::SaveShot(&pane, "audio_router_tree");
      for (const CVkDevicePtr& d : shown) {
        tree.setCurrentItem(pane.FindItem(d));
        pane.OnTreeDblClk();
        VK_TRY_VERIFY(rig.frame->GetDeviceChildFrame(d) != nullptr);
      }
      shelltest::SaveShot(rig.frame.get(), "audio_router_view");

      // The scanned router is written with what the scan gave it.
      QVERIFY(db->SaveDevicesToXML(ws->GetDevicesXMLPath()));
      savedRouter = router->GetGUID();
      audio_router_tree::DisconnectAll(shown);
      db->SetMainWnd(0);
      rig.frame.reset();
    }
    db->Release();

    // A restart reads Devices.xml: the router is back, offline, in the tree.
    shelltest::FrameRig rig;
    rig.options.commandLine = std::vector<std::string>{"vorlign"};
    QCOMPARE(rig.Create(), 0);
    const auto routers = shelltest::RegisteredOfType<CVkOrvikSAMatrix>();
    QCOMPARE(routers.size(), size_t(1));
    const auto router = routers[0];
    QCOMPARE(router->GetGUID(), savedRouter);
    QCOMPARE(QString::fromStdString(router->GetAlias()), QString("Studio"));
    QVERIFY(!router->IsActive());
    QVERIFY(router->FindSubBoard(2) != nullptr);
    CVkDeviceViewPane& pane = *rig.frame->GetDeviceViewPane();
    VK_TRY_VERIFY(pane.FindItem(router) != nullptr);
    rig.frame.reset();
    db->Release();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("P2Device", nullptr);
  }
};

VK_SHELL_TEST_MAIN(TestAudioRouterTree)
#include "test_audio_router_tree.moc"
