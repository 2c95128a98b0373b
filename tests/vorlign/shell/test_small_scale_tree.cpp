// A small-scale chassis with its controller pair and I/O boards, a panel
// network and a control panel in the device tree, through the program's own
// UI interfaces: their groups, names and order, in both tree modes, and the
// properties of the chassis and the panel network.
#include <QtTest>

#include <cstring>

#include "../devices/SystemControllerTestSupport.h"
#include "FrameTestSupport.h"
#include "vkshared/messages.h"
#include "vorlign/devices/VkDrelm.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSSSC.h"
#include "vorlign/devices/VkSSSCSubBoard.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace {

// A board-data record: input and output offsets and counts, big-endian at 6 to 13.
p2_present_board_data BoardData(uint16_t inCount, uint16_t outCount) {
  // Each count is split into two bytes, high byte first: 32 goes in as 0 and 32, and 300 would go
  // in as 1 and 44. The record starts zeroed, so the offset bytes stay 0, and the ranges expected
  // in the tree begin at 1.
  p2_present_board_data r{};
  r.bytes[10] = uint8_t(inCount >> 8), r.bytes[11] = uint8_t(inCount);
  r.bytes[12] = uint8_t(outCount >> 8), r.bytes[13] = uint8_t(outCount);
  return r;
}

// The devices of one site, put together by the constructor before the registry or the tree sees
// them. The chassis gets the controller pair and two boards as children; the network and the panel
// stand alone. The test later looks up tree items by these same pointers.
struct Installation {
  std::shared_ptr<CVkSSSC> chassis = std::make_shared<CVkSSSC>();
  std::shared_ptr<CVkHASystemcontroller> pair = std::make_shared<CVkHASystemcontroller>();
  std::shared_ptr<CVkDrelm> network = std::make_shared<CVkDrelm>();
  std::shared_ptr<CVkPanel> panel = std::make_shared<CVkPanel>();
  sctest::RecordedMember primary, redundant;

  Installation() {
    pair->SetEntityClass(9);
    chassis->AddChildDevice(pair);
    // Both members get the same record apart from serial number and status. The status flags are
    // what the expected texts "Primary - Active" and "Redundant - Standby" tell apart.
    auto record = [](const char* serial, uint32_t status) {
      p2_announce_data r = vktest::AnnounceRecord(9, 2, serial, status);
      r.bytes[78] = 0, r.bytes[79] = 32, r.bytes[81] = 16;
      return r;
    };
    primary = sctest::AddMember(pair, record("SS-P", sctest::kPrimary | sctest::kActive), "10.0.0.5");
    redundant = sctest::AddMember(pair, record("SS-R", sctest::kRedundant | sctest::kStandby), "10.0.0.6");
    pair->SetActive(true);
    auto data = BoardData(32, 16);
    // Board data is stored on the pair, not on the boards, under the numbers that the boards below
    // take as their keys: 1 has 32 inputs and 16 outputs, 2 has 16 of each.
    pair->GetBoardDataMap().SetData(1, &data);
    auto second = BoardData(16, 16);
    pair->GetBoardDataMap().SetData(2, &second);
    for (int n : {2, 1}) {
      auto board = std::make_shared<CVkSSSCSubBoard>();
      board->SetBoardKey(n);
      board->SetBoardType(53);
      board->SetAlias("Board " + std::to_string(n));
      chassis->AddChildDevice(board);
      board->SetActive(true);
    }
    chassis->SetIPAddress("10.0.0.5");
    chassis->SetAlias("Studio B");
    chassis->SetDiscovered(true);
    chassis->SetActive(true);

    p2_announce_data net = vktest::AnnounceRecord(3, 37, "NET-1", 0);
    const uint8_t mask[4] = {255, 255, 255, 0}, gateway[4] = {10, 0, 0, 254};
    // Mask and gateway are patched into the raw record at their byte positions, so this has to
    // come before the record is handed to the network.
    std::memcpy(net.bytes + 106, mask, 4);
    std::memcpy(net.bytes + 123, gateway, 4);
    network->SetEntityRecord(net);
    network->SetIPAddress("10.0.0.40");
    network->SetAlias("Desk Network");
    network->SetDiscovered(true);
    network->SetActive(true);

    panel->SetIPAddress("10.0.0.60");
    panel->SetMACAddress("00-1B-2C-3D-4E-60");
    panel->SetPanelType("KP-3200");
    panel->SetAlias("Gallery Panel");
    panel->SetDiscovered(true);
    panel->SetActive(true);
  }
};

}  // namespace

class TestSmallScaleTree : public QObject {
  Q_OBJECT

 private slots:
  // The number becomes the Level attribute of the workspace. With 1 the chassis is expected under
  // a further group, Small Scale Systems, below Routers.
  void chassisPanelNetworkAndPanel_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("one level") << 0;
    QTest::newRow("two levels") << 1;
  }

  void chassisPanelNetworkAndPanel() {
    QFETCH(int, level);
    // Written before the frame is created, so that the tree mode is already in the file when the
    // frame starts.
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><DeviceTree sort=\"1\" Level=\"" + std::to_string(level) +
                              "\"/>");
    vktest::RegistryScope registry;
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CVkDBHarnwell::GetInstance()->SetMainWnd(rig.frame->GetSafeHwnd());
    rig.frame->resize(1000, 760);
    rig.frame->show();

    Installation site;
    // Each device is in the registry before its message is posted, so a handler that looks there
    // can find it. The casts give the braced list one element type, as the three pointers differ.
    for (const CVkDevicePtr& device :
         {CVkDevicePtr(site.chassis), CVkDevicePtr(site.network), CVkDevicePtr(site.panel)}) {
      CVkDBHarnwell::GetInstance()->AppendDevice(device);
      PostDeviceMessage(rig.frame->GetSafeHwnd(), vkmsg::UM_NEW_DEVICE_FOUND, device, 1);
    }
    CVkDeviceViewPane* pane = rig.frame->GetDeviceViewPane();
    QVERIFY(pane);
    // Posted messages are handled only once the event loop runs, so the items are waited for; a
    // plain check here could come too early.
    VK_TRY_VERIFY(pane->FindItem(site.panel) != nullptr);
    VK_TRY_VERIFY(pane->FindItem(site.network) != nullptr);
    VK_TRY_VERIFY(pane->FindItem(site.chassis) != nullptr);

    QTreeWidget& tree = *pane->GetTree();
    tree.expandAll();
    QTreeWidgetItem* chassis = pane->FindItem(site.chassis);
    // Climbs to the top-level group, so the same check serves both modes however many groups lie
    // between.
    QTreeWidgetItem* top = chassis;
    while (top->parent()) top = top->parent();
    QCOMPARE(top->text(0), QString("Routers"));
    if (level == 1) QCOMPARE(chassis->parent()->text(0), QString("Small Scale Systems"));
    QCOMPARE(chassis->text(0), QString("Studio B"));
    const QStringList children = shelltest::ChildTexts(chassis);
    // The ranges follow from the board data: offset 0 with count 32 gives 1-32, and count 16 gives
    // 1-16.
    QVERIFY2(children.contains("I/O Board [Tarvo 3] In[1-32] Out[1-16]"), qPrintable(children.join(" | ")));
    QVERIFY2(children.contains("I/O Board [Tarvo 3] In[1-16] Out[1-16]"), qPrintable(children.join(" | ")));
    QTreeWidgetItem* pairItem = pane->FindItem(site.pair);
    QVERIFY(pairItem);
    QCOMPARE(pairItem->parent(), chassis);
    QCOMPARE(shelltest::ChildTexts(pairItem), QStringList({"Primary - Active", "Redundant - Standby"}));

    QTreeWidgetItem* network = pane->FindItem(site.network);
    QTreeWidgetItem* panel = pane->FindItem(site.panel);
    QCOMPARE(network->text(0), QString("Desk Network"));
    QCOMPARE(panel->text(0), QString("Gallery Panel"));
    QTreeWidgetItem* networkTop = network;
    while (networkTop->parent()) networkTop = networkTop->parent();
    QTreeWidgetItem* panelTop = panel;
    while (panelTop->parent()) panelTop = panelTop->parent();
    QCOMPARE(networkTop->text(0), QString("Control Panels"));
    QCOMPARE(panelTop->text(0), QString("Panels"));
    shelltest::SaveShot(pane, level == 1 ? "small_scale_tree_two_levels" : "small_scale_tree");

    if (level == 0) {
      CVkDevicePropertiesPane* properties = rig.frame->GetDevicePropertiesPane();
      QVERIFY(properties);
      for (auto [item, name] : {std::pair{chassis, "small_scale_properties"}, std::pair{network, "drelm_properties"}}) {
        tree.setCurrentItem(item);
        // visualItemRect answers in viewport coordinates, so the click goes to the viewport and
        // not to the tree widget.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
        QTest::qWait(50);
        properties->resize(380, 320);
        shelltest::SaveShot(properties, name);
      }
    }
    // The registry is a singleton that outlives this test, while the frame goes with the rig at
    // the end of the function, so its handle is taken back first.
    CVkDBHarnwell::GetInstance()->SetMainWnd(0);
  }
};

VK_SHELL_TEST_MAIN(TestSmallScaleTree)
#include "test_small_scale_tree.moc"
