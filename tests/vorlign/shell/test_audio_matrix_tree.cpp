// An audio matrix in the device tree follows the controller pair whose router
// database lists its address: under its own group while no controller lists
// it, under the pair's item once the pair's component carries the address,
// through a rebuilt tree in either order, and back to its group when the
// component's address changes or the pair is deleted. At one and at two levels.
#include <QtTest>
#include <cstring>
#include <memory>

#include "../../support/ScriptedUiServices.h"
#include "../devices/SystemControllerTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "FrameTestSupport.h"
#include "QtWait.h"
#include "corvane/model/P2ConfigRecords.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkOrvikMatrix.h"
#include "vorlign/registry/OrvikDeviceKinds.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDeviceViewPane.h"

namespace audio_matrix_tree {

// The main frame at a tree level, with the registry emptied before and after.
struct TreeRig {
  vktest::RegistryScope registry;
  shelltest::FrameRig rig;
  CVkDBHarnwell* db = CVkDBHarnwell::GetInstance();
  bool Create(int level) {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"" + std::to_string(level) +
                              "\"/>");
    RegisterOrvikDeviceKinds();
    if (rig.Create() != 0) return false;
    db->SetMainWnd(rig.frame->GetSafeHwnd());
    rig.frame->resize(1024, 700);
    rig.frame->show();
    return vktest::WaitForWindowExposed(rig.frame.get());
  }
  CMainFrame& Main() { return *rig.frame; }
  CVkDeviceViewPane& Pane() { return *rig.frame->GetDeviceViewPane(); }
  CVkDeviceTreeCtrl& Tree() { return *Pane().GetTree(); }
};

platform::LRESULT Send(CMainFrame& frame, uint32_t msg, const CVkDevicePtr& device) {
  return platform::SendMessage(frame.GetSafeHwnd(), msg, 0, 0, platform::MakePayload(DeviceRef{device}));
}

// The device of the item's parent; null under a group item or at the top.
CVkDevicePtr DeviceAbove(CVkDeviceTreeCtrl& tree, QTreeWidgetItem* item) {
  const CVkDeviceTreeData* data = item && item->parent() ? tree.GetVkItemData(item->parent()) : nullptr;
  return data ? data->device : nullptr;
}

int ItemsOf(CVkDeviceTreeCtrl& tree, const CVkDevicePtr& device) {
  int count = 0;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    const CVkDeviceTreeData* data = tree.GetVkItemData(item);
    if (data && data->device == device) ++count;
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i));
  return count;
}

int EmptyGroups(CVkDeviceTreeCtrl& tree) {
  int count = 0;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    const CVkDeviceTreeData* data = tree.GetVkItemData(item);
    if (!(data && data->device) && item->childCount() == 0) ++count;
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < tree.topLevelItemCount(); ++i) walk(tree.topLevelItem(i));
  return count;
}

// The item is where a mouse reaches it once its branch is open.
bool Reachable(CVkDeviceTreeCtrl& tree, QTreeWidgetItem* item) {
  for (QTreeWidgetItem* above = item->parent(); above; above = above->parent()) above->setExpanded(true);
  tree.scrollToItem(item);
  const QRect rect = tree.visualItemRect(item);
  return rect.isValid() && tree.itemAt(rect.center()) == item;
}

}  // namespace audio_matrix_tree

class TestAudioMatrixTree : public QObject {
  Q_OBJECT

 private slots:
  void aMatrixSitsUnderThePairThatListsIt_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("one level") << 0;
    QTest::newRow("two levels") << 1;
  }
  void aMatrixSitsUnderThePairThatListsIt() {
    using namespace audio_matrix_tree;
    QFETCH(int, level);
    TreeRig t;
    QVERIFY(t.Create(level));
    CMainFrame& main = t.Main();
    CVkDBHarnwell* db = t.db;
    CVkDeviceViewPane& pane = t.Pane();
    CVkDeviceTreeCtrl& tree = t.Tree();

    // The pair's router database lists an audio router at 10.0.0.1.
    sctest::UnitPair u;
    u.pair->SetAlias("Studio Router");
    u.pair->CreateConfiguration(2);
    std::shared_ptr<CSCCommonCfg> model = u.pair->GetConfiguration();
    QVERIFY(model);
    QVERIFY(sctest::FillAudioRouterDatabase(*model, {10, 0, 0, 1}));
    model->SetInitialized(1);
    db->AppendDevice(u.pair);
    QCOMPARE(Send(main, vkmsg::UM_NEW_DEVICE_FOUND, u.pair), 0);
    VK_TRY_VERIFY(pane.FindItem(u.pair) != nullptr);

    auto matrix = std::make_shared<CVkOrvikMatrix>();
    matrix->SetIPAddress("10.1.1.9");
    matrix->SetAlias("Audio Router");
    matrix->SetActive(true);
    db->AppendDevice(matrix);
    QCOMPARE(Send(main, vkmsg::UM_NEW_DEVICE_FOUND, matrix), 0);
    QTreeWidgetItem* item = pane.FindItem(matrix);
    QVERIFY(item);
    QCOMPARE(DeviceAbove(tree, item), CVkDevicePtr());
    QVERIFY(item->parent());
    const QString group = item->parent()->text(0);

    // The component now carries the matrix's address, as the page stores it:
    // the model's change reaches the main frame, and the matrix moves.
    p2_com_component_data listed = sctest::AudioComponent({10, 1, 1, 9});
    QCOMPARE(model->Config_Set_ComponentData(&listed), 0);
    model->SetModified(1);
    VK_TRY_VERIFY(DeviceAbove(tree, pane.FindItem(matrix)) == CVkDevicePtr(u.pair));
    QCOMPARE(ItemsOf(tree, matrix), 1);
    QVERIFY(Reachable(tree, pane.FindItem(matrix)));
    // No group is left empty behind it.
    QCOMPARE(EmptyGroups(tree), 0);
    shelltest::SaveShot(&main, level == 0 ? "audio_matrix_under_pair" : "audio_matrix_under_pair_two_levels");

    // A rebuilt tree, with the registry in either order.
    pane.ReloadDeviceTree();
    QCOMPARE(DeviceAbove(tree, pane.FindItem(matrix)), CVkDevicePtr(u.pair));
    pane.ShowDeviceList({matrix, u.pair});
    QCOMPARE(DeviceAbove(tree, pane.FindItem(matrix)), CVkDevicePtr(u.pair));
    QCOMPARE(ItemsOf(tree, matrix), 1);

    // Another address: back to its group.
    p2_com_component_data moved = sctest::AudioComponent({10, 1, 1, 10});
    QCOMPARE(model->Config_Set_ComponentData(&moved), 0);
    model->SetModified(1);
    VK_TRY_VERIFY(pane.FindItem(matrix) && DeviceAbove(tree, pane.FindItem(matrix)) == nullptr);
    QCOMPARE(pane.FindItem(matrix)->parent()->text(0), group);
    QCOMPARE(ItemsOf(tree, matrix), 1);

    // Listed again, then the pair, gone offline, deleted with the tree's
    // Delete: its item goes, the matrix's stays.
    QCOMPARE(model->Config_Set_ComponentData(&listed), 0);
    model->SetModified(1);
    VK_TRY_VERIFY(DeviceAbove(tree, pane.FindItem(matrix)) == CVkDevicePtr(u.pair));
    u.pair->SetActive(false);
    tree.setCurrentItem(pane.FindItem(u.pair));
    QVERIFY(tree.OnMenuCommand(CVkDeviceTreeCtrl::ID_DELETE));
    QCOMPARE(pane.FindItem(u.pair), nullptr);
    VK_TRY_VERIFY(pane.FindItem(matrix) != nullptr);
    QCOMPARE(DeviceAbove(tree, pane.FindItem(matrix)), CVkDevicePtr());
    QCOMPARE(pane.FindItem(matrix)->parent()->text(0), group);
    QCOMPARE(ItemsOf(tree, matrix), 1);
    QVERIFY(Reachable(tree, pane.FindItem(matrix)));
    QVERIFY(!matrix->IsDeleted());
  }

  // Delete All Inactive with a matrix under its pair, both offline: both go,
  // none comes back.
  void deleteAllInactiveTakesAMatrixShownUnderItsPair() {
    using namespace audio_matrix_tree;
    TreeRig t;
    QVERIFY(t.Create(0));
    CVkDBHarnwell* db = t.db;
    CVkDeviceViewPane& pane = t.Pane();
    CVkDeviceTreeCtrl& tree = t.Tree();
    sctest::UnitPair u;
    u.pair->CreateConfiguration(2);
    QVERIFY(sctest::FillAudioRouterDatabase(*u.pair->GetConfiguration(), {10, 1, 1, 9}));
    u.pair->GetConfiguration()->SetInitialized(1);
    auto matrix = std::make_shared<CVkOrvikMatrix>();
    matrix->SetIPAddress("10.1.1.9");
    matrix->SetActive(true);
    db->AppendDevice(u.pair);
    db->AppendDevice(matrix);
    pane.ReloadDeviceTree();
    QCOMPARE(DeviceAbove(tree, pane.FindItem(matrix)), CVkDevicePtr(u.pair));
    u.pair->SetActive(false);
    matrix->SetActive(false);
    vktest::ScriptedUiServices ui;
    vktest::ScopedUiServices scope(ui);
    ui.QueueAnswer(IDYES);
    QVERIFY(tree.OnMenuCommand(CVkDeviceTreeCtrl::ID_DELETE_ALL_INACTIVE));
    QVERIFY(u.pair->IsDeleted());
    QVERIFY(matrix->IsDeleted());
    // The deletes' messages find nothing to bring back.
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
    QCOMPARE(pane.FindItem(matrix), nullptr);
    QCOMPARE(pane.FindItem(u.pair), nullptr);
  }
};

VK_SHELL_TEST_MAIN(TestAudioMatrixTree)
#include "test_audio_matrix_tree.moc"
