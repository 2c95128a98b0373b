// Demonstration mode with the example templates: the main window's start-up
// discovery lists the simulated frame and Bremt boxes in the device tree, and
// the discovery timer finds them again without listing them twice.
#include <QApplication>
#include <QTreeWidget>
#include <QtTest>

#include "ShellTestSupport.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceViewPane.h"

namespace {

// Every item of the tree as "group/child/..." paths, in tree order.
void Paths(QTreeWidgetItem* item, const QString& prefix, QStringList& out) {
  const QString path = prefix.isEmpty() ? item->text(0) : prefix + "/" + item->text(0);
  out << path;
  for (int i = 0; i < item->childCount(); ++i) Paths(item->child(i), path, out);
}

QStringList TreePaths(QTreeWidget& tree) {
  QStringList out;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) Paths(tree.topLevelItem(i), QString(), out);
  return out;
}

}  // namespace

class TestDemonstrationDevices : public QObject {
  Q_OBJECT

 private slots:
  void exampleTemplatesAppearInTheDeviceTreeOnce() {
    shelltest::UseExampleTemplates();

    // The program's own discovery manager, built by the start-up as in the
    // program, with the simulated discovery registered before it.
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    QVERIFY(dynamic_cast<VkDiscovery::CVkDiscoveryWenPSimulate*>(
        VkDiscovery::CVkDiscoveryManager::GetInstance()->GetDiscovery(VkDiscovery::DISCOVERY_WENP_SIMULATE)));
    rig.frame->resize(1100, 700);
    rig.frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.frame.get()));
    CVkDeviceTreeCtrl& tree = *rig.frame->GetDeviceViewPane()->GetTree();

    auto has = [&](const QString& path) { return TreePaths(tree).contains(path); };
    QTRY_VERIFY_WITH_TIMEOUT(has("Dorrines/Dorrin RX 1") && has("Palvey Modules/Palvey TX 1"), 10000);
    tree.expandAll();
    const QStringList first = TreePaths(tree);
    qInfo() << "device tree:" << first;
    QCOMPARE(first.filter(QRegularExpression("^Dorrines/[^/]+$")).size(), 1);
    QCOMPARE(first.filter(QRegularExpression("^Palvey Modules/[^/]+$")).size(), 1);
    shelltest::SaveShot(rig.frame.get(), "shell_demonstration_devices");

    // The discovery timer builds every device again; the registry merges them.
    rig.frame->OnTimer(2);
    QTest::qWait(300);
    tree.expandAll();
    QCOMPARE(TreePaths(tree), first);

    rig.frame.reset();
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }
};

VK_SHELL_TEST_MAIN(TestDemonstrationDevices)
#include "test_demonstration_devices.moc"
