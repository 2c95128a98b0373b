// The "Devices View" pane and its tree: groups and order in one- and
// two-level mode, the display filter, the sort commands and callback, the
// look of items by device state, the clicks of the multi-selection, batch
// configuration and the messages devices post to the pane.
// Ahead of Qt, which takes the word "slots" for itself.
#include "vorlign/registry/VkDiscoveryWenPBroadcast.h"
#include "vorlign/registry/VkDiscoveryWenPEthernet.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QtTest>

#include "DeviceTreeSupport.h"
#include "ShellTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include <thread>
#include "vorlign/shell/PictureEx.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

using treetest::Make;
using HTREEITEM = CVkDeviceTreeCtrl::HTREEITEM;

namespace {

// A Wen device outside any batch selection: records the parameters set on it.
class WenDevice : public CVkWenPDevice {
 public:
  int SetPara(const std::string& name, const std::string& value, uint8_t) override {
    set.push_back(name + "=" + value);
    return 0;
  }
  std::vector<std::string> set;
};

QStringList Texts(QTreeWidgetItem* parent, const QTreeWidget& tree) {
  QStringList texts;
  const int n = parent ? parent->childCount() : tree.topLevelItemCount();
  for (int i = 0; i < n; ++i) texts << (parent ? parent->child(i) : tree.topLevelItem(i))->text(0);
  return texts;
}

// Whether some pixel of the item's row has exactly this colour.
bool RowHasColour(CVkDeviceTreeCtrl& tree, HTREEITEM item, QColor colour) {
  const QImage image = tree.viewport()->grab().toImage();
  const QRect r = tree.visualItemRect(item);
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)) == colour) return true;
  return false;
}

const QColor kSelectedBack(0x31, 0x6A, 0xC5);

// A discovery kind that sends nothing: each start records whether it was to
// ask in full (and takes the request back), or to make its socket anew.
template <class Kind>
class AskingDiscovery : public Kind {
 public:
  using Kind::Kind;
  HRESULT StartDiscovery() override {
    if constexpr (std::is_base_of_v<VkDiscovery::CVkDiscoveryP2Ethernet, Kind>) {
      asked.push_back(this->SetFullDiscovery(0) != 0);
    } else {
      asked.push_back(this->IsResetPending());
    }
    return S_OK;
  }
  HRESULT StopDiscoveryThread() override { return S_OK; }
  std::vector<bool> asked;
};

}  // namespace

class TestDeviceTree : public QObject {
  Q_OBJECT

  struct Rig {
    treetest::Interfaces ui;
    vktest::RegistryScope registry;
    std::vector<std::pair<CVkDevicePtr, int>> loads;
    int titleRefreshes = 0;
    std::unique_ptr<CVkDeviceViewPane> pane;
    Rig() {
      CVkDeviceViewPane::Hooks hooks;
      hooks.loadDevice = [this](const CVkDevicePtr& d, int flag) {
        loads.push_back({d, flag});
        return true;
      };
      hooks.freshDeviceTitle = [this] { ++titleRefreshes; };
      hooks.wait = [](std::chrono::milliseconds) {};
      pane = std::make_unique<CVkDeviceViewPane>(nullptr, hooks);
      pane->resize(320, 420);
    }
    CVkDeviceTreeCtrl& tree() { return *pane->GetTree(); }
    void Add(const CVkDevicePtr& d) { CVkDBHarnwell::GetInstance()->AppendDevice(d); }
    HTREEITEM Group(const char* name) {
      for (int i = 0; i < tree().topLevelItemCount(); ++i)
        if (tree().topLevelItem(i)->text(0) == name) return tree().topLevelItem(i);
      return nullptr;
    }
    QPoint At(HTREEITEM item) { return tree().visualItemRect(item).center(); }
    void Click(HTREEITEM item, Qt::KeyboardModifiers keys = Qt::NoModifier) {
      QTest::mouseClick(tree().viewport(), Qt::LeftButton, keys, At(item));
    }
  };

 private slots:
  void init() {
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    ws->SetTreeDisplay(0);
    ws->SetTreeLevel(0);
    ws->SetSortTreeType(1);
    ws->SetTreeSortOrder(0);
    ws->SetShowAlarmedDeviceInRed(1);
  }

  void groupsAndOrderInOneLevel() {
    Rig rig;
    auto charlie = Make("Charlie", "10.0.0.3", 7);
    auto alpha = Make("Alpha", "10.0.0.9", 7);
    auto bravo = Make("Bravo", "10.0.0.2", 7);
    auto delta = Make("Delta", "10.0.0.1", 9);
    for (auto& d : {charlie, delta, alpha, bravo}) rig.Add(d);
    rig.pane->ReloadDeviceTree();
    CVkDeviceTreeCtrl& tree = rig.tree();
    QCOMPARE(Texts(nullptr, tree), QStringList({"Frames", "Routers"}));
    HTREEITEM frames = rig.Group("Frames");
    QCOMPARE(Texts(frames, tree), QStringList({"Alpha", "Bravo", "Charlie"}));
    QCOMPARE(tree.GetVkItemData(frames)->key, 0x10000);
    QCOMPARE(tree.GetVkItemData(rig.Group("Routers"))->key, 0x10200);
    QCOMPARE(tree.GetItemImage(rig.Group("Routers")), 1);
    QVERIFY(frames->isExpanded());
    HTREEITEM item = rig.pane->FindItem(alpha);
    QCOMPARE(tree.GetVkItemData(item)->device, CVkDevicePtr(alpha));
    QCOMPARE(tree.GetVkItemData(item)->key, 7);
    QCOMPARE(tree.GetItemImage(item), 6);

    // A device that has an item, inserted again, moves to its sorted place.
    alpha->SetAlias("Zulu");
    QCOMPARE(rig.pane->InsertDeviceItem(frames, alpha), E_FAIL);
    QCOMPARE(Texts(frames, tree), QStringList({"Bravo", "Charlie", "Zulu"}));
    QCOMPARE(rig.pane->InsertDeviceItem(alpha), S_OK);  // has an item: nothing
    QCOMPARE(frames->childCount(), 3);

    // Descending order reverses the inserts.
    CVkWorkSpace::GetInstance()->SetTreeSortOrder(1);
    rig.pane->ReloadDeviceTree();
    QCOMPARE(Texts(rig.Group("Frames"), tree), QStringList({"Zulu", "Charlie", "Bravo"}));

    // A 255 comparison leaves a new device out.
    rig.ui.ui[7]->a.compareOverride = 255;
    auto echo = Make("Echo", "10.0.0.5", 7);
    QCOMPARE(rig.pane->InsertDeviceItem(echo), E_FAIL);
    QCOMPARE(rig.pane->FindItem(echo), nullptr);
    rig.ui.ui[7]->a.compareOverride = 0;
    // An empty group name gives no item.
    rig.ui.ui[9]->a.groupKey = 0x10300;
    rig.ui.ui[9]->a.groupName.clear();
    QCOMPARE(rig.pane->InsertDeviceItem(Make("Golf", "10.0.0.7", 9)), E_FAIL);
    QCOMPARE(tree.topLevelItemCount(), 2);
  }

  // Devices found after the tree was built (a first start): their groups open
  // as a rebuilt tree's do; a group the user closed stays closed.
  void groupsOfFoundDevicesOpen_data() {
    QTest::addColumn<int>("level");
    QTest::newRow("one level") << 0;
    QTest::newRow("two levels") << 1;
  }

  void groupsOfFoundDevicesOpen() {
    QFETCH(int, level);
    CVkWorkSpace::GetInstance()->SetTreeLevel(level);
    Rig rig;
    rig.pane->ReloadDeviceTree();
    QCOMPARE(rig.tree().topLevelItemCount(), 0);
    auto alpha = Make("Alpha", "10.0.0.9", 7);
    QCOMPARE(rig.pane->InsertDeviceItem(alpha), S_OK);
    HTREEITEM frames = rig.Group("Frames");
    QVERIFY(frames);
    QVERIFY(frames->isExpanded());
    frames->setExpanded(false);
    QCOMPARE(rig.pane->InsertDeviceItem(Make("Bravo", "10.0.0.2", 7)), S_OK);
    QVERIFY(!frames->isExpanded());
    QCOMPARE(rig.pane->InsertDeviceItem(Make("Delta", "10.0.0.1", 9)), S_OK);
    QVERIFY(rig.Group("Routers")->isExpanded());
  }

  void twoLevelsAndTheDisplayFilter() {
    Rig rig;
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    ws->SetTreeLevel(1);
    auto box = Make("Box", "10.0.0.4", 7);
    auto card = Make("Card", "10.0.0.5", 9);
    box->AddChildDevice(card);
    rig.ui.ui[7]->a.childItems = true;
    auto lone = Make("Lone", "10.0.0.6", 7, false);
    lone->SetDiscovered(true);
    for (auto& d : {box, lone}) rig.Add(d);
    rig.pane->ReloadDeviceTree();
    CVkDeviceTreeCtrl& tree = rig.tree();
    HTREEITEM frames = rig.Group("Frames");
    QVERIFY(frames);
    QCOMPARE(Texts(frames, tree), QStringList({"Frame Controllers"}));
    HTREEITEM types = frames->child(0);
    QCOMPARE(tree.GetVkItemData(types)->key, 80);
    QCOMPARE(Texts(types, tree), QStringList({"Box", "Lone"}));
    // The card goes under a type item named after its parent, inside the box.
    HTREEITEM boxItem = rig.pane->FindItem(box);
    // The card's type item is the box's own item (its text is the box's name).
    QCOMPARE(Texts(boxItem, tree), QStringList({"Card"}));
    rig.pane->ExpandAllTreeItem();
    rig.pane->GetTree()->expandAll();
    rig.pane->show();
    shelltest::SaveShot(rig.pane.get(), "device_tree_two_levels");

    // Active devices only: the inactive one and later the box going inactive
    // lose their items; emptied groups go.
    ws->SetTreeDisplay(1);
    rig.pane->ReloadDeviceTree();
    QCOMPARE(rig.pane->FindItem(lone), nullptr);
    QVERIFY(rig.pane->FindItem(box));
    box->SetActive(false);
    card->SetActive(false);
    rig.pane->SetDeviceItemState(box, 0);
    QCOMPARE(rig.pane->FindItem(box), nullptr);
    QCOMPARE(rig.Group("Frames"), nullptr);
    QCOMPARE(tree.RecordCount(), size_t(tree.topLevelItemCount()));  // records went with their items
    // Inactive only.
    ws->SetTreeDisplay(2);
    rig.pane->ReloadDeviceTree();
    QVERIFY(rig.pane->FindItem(lone));
    QVERIFY(rig.pane->FindItem(box));
    ws->SetTreeDisplay(0);
    ws->SetTreeLevel(0);
  }

  void sortCallbackAndCommands() {
    Rig rig;
    for (auto& d : {Make("b", "10.0.0.20", 7), Make("a", "10.0.0.3", 7), Make("c", "9.0.0.1", 7)}) rig.Add(d);
    rig.pane->ReloadDeviceTree();
    CVkDeviceTreeCtrl& tree = rig.tree();
    QCOMPARE(Texts(rig.Group("Frames"), tree), QStringList({"a", "b", "c"}));
    // The current key again flips the order in place.
    HTREEITEM first = rig.Group("Frames")->child(0);
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_SORT_BY_NAME));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTreeSortOrder(), 1);
    QCOMPARE(Texts(rig.Group("Frames"), tree), QStringList({"c", "b", "a"}));
    QCOMPARE(rig.Group("Frames")->child(2), first);  // the same items
    QCOMPARE(rig.titleRefreshes, 0);
    // Another key rebuilds ascending.
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_SORT_BY_IP));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTreeSortOrder(), 0);
    QCOMPARE(rig.titleRefreshes, 1);
    QCOMPARE(Texts(rig.Group("Frames"), tree), QStringList({"9.0.0.1", "10.0.0.3", "10.0.0.20"}));
    QCOMPARE(rig.pane->GetDropDown(811)->text(), QString("By IP"));
    QVERIFY(rig.pane->GetAction(817)->isChecked());
    QVERIFY(!rig.pane->GetAction(816)->isChecked());
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_SORT_BY_NAME_IP));
    QCOMPARE(rig.pane->GetDropDown(811)->text(), QString("By Name(IP)"));
    QCOMPARE(Texts(rig.Group("Frames"), tree), QStringList({"a(10.0.0.3)", "b(10.0.0.20)", "c(9.0.0.1)"}));

    // The callback's own quirks.
    auto record = [](const std::string& text) {
      CVkDeviceTreeData d;
      d.text = text;
      return d;
    };
    const CVkDeviceTreeData quenby = record("QUENBY FRAMES"), other = record("Abc"), x = record("not"),
                            y = record("an address");
    CVkWorkSpace::GetInstance()->SetSortTreeType(0);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&quenby, &other, &tree), 0);
    QVERIFY(CVkDeviceViewPane::VkDeviceTreeCompareProc(&other, &quenby, &tree) != 0);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&x, &y, &tree), 1);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&y, &x, &tree), 1);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&x, nullptr, &tree), 0);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&x, &y, nullptr), 0);
    const CVkDeviceTreeData low = record("10.0.0.9"), high = record("10.0.1.1");
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&low, &high, &tree), -1);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&low, &low, &tree), 1);  // never 0
    CVkWorkSpace::GetInstance()->SetTreeSortOrder(1);
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&low, &high, &tree), 1);
    CVkWorkSpace::GetInstance()->SetTreeSortOrder(0);
    CVkWorkSpace::GetInstance()->SetSortTreeType(2);
    const CVkDeviceTreeData n1 = record("Box(10.0.0.9)"), n2 = record("Box(10.0.0.10)");
    QCOMPARE(CVkDeviceViewPane::VkDeviceTreeCompareProc(&n1, &n2, &tree), -1);
    // A sort whose callback answers anything ends, in bounds.
    std::vector<int> items(200);
    for (int i = 0; i < 200; ++i) items[static_cast<size_t>(i)] = i;
    unsigned seed = 7;
    VkDeviceTree::SortBySign(items, [&seed](int, int) {
      seed = seed * 1103515245u + 12345u;
      return static_cast<int>((seed >> 16) % 3) - 1;
    });
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 200; ++i) QCOMPARE(sorted[static_cast<size_t>(i)], i);
    CVkWorkSpace::GetInstance()->SetSortTreeType(1);
  }

  void displayAndLevelCommands() {
    Rig rig;
    rig.Add(Make("On", "10.0.0.1", 7));
    rig.Add(Make("Off", "10.0.0.2", 7, false));
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_SHOW_ACTIVE));
    QCOMPARE(rig.pane->GetDropDown(810)->text(), QString("Show Active"));
    QCOMPARE(rig.Group("Frames")->childCount(), 1);
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_SHOW_INACTIVE));
    QCOMPARE(rig.pane->GetDropDown(810)->text(), QString("Show InActivce"));
    QCOMPARE(Texts(rig.Group("Frames"), rig.tree()), QStringList({"Off"}));
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_SHOW_ALL_BUTTON));
    QCOMPARE(rig.pane->GetDropDown(810)->text(), QString("Show All"));
    QCOMPARE(rig.Group("Frames")->childCount(), 2);
    // The Show menu offers two entries; 815 is reached by id only.
    QCOMPARE(rig.pane->GetDropDown(810)->menu()->actions().size(), 2);
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_TWO_LEVELS));
    QCOMPARE(rig.pane->GetDropDown(309)->text(), QString("2 Levels"));
    QCOMPARE(CVkWorkSpace::GetInstance()->GetTreeLevel(), 1);
    QCOMPARE(Texts(rig.Group("Frames"), rig.tree()), QStringList({"Frame Controllers"}));
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_ONE_LEVEL));
    QCOMPARE(rig.pane->GetDropDown(309)->text(), QString("1 Level"));
    // The toolbar: Refresh, Batch configure, Locate Device, a separator,
    // Offline Configuration, then the three drop-downs and the light label.
    QStringList captions;
    for (QAction* a : rig.pane->GetToolBar()->actions()) captions << (a->isSeparator() ? "|" : a->text());
    QCOMPARE(captions.mid(0, 5),
             QStringList({"Refresh", "Batch configure", "Locate Device", "|", "Offline Configuration"}));
    QVERIFY(rig.pane->GetAlarmLight()->IsAnimation());
    QVERIFY(!rig.pane->GetSteadyLight()->IsAnimation());
  }

  // Refresh asks each network discovery anew before it starts them all: P2
  // and the Wen broadcast in full, the Wen multicast with a new socket.
  void refreshAsksEveryDiscoveryAnew() {
    NetworkCfg::CVkSubnetManager subnets;
    subnets.SetMulticast(true);
    AskingDiscovery<VkDiscovery::CVkDiscoveryP2Ethernet>* p2 = nullptr;
    AskingDiscovery<VkDiscovery::CVkDiscoveryWenPBroadcast>* broadcast = nullptr;
    AskingDiscovery<VkDiscovery::CVkDiscoveryWenPEthernet>* multicast = nullptr;
    VkDiscovery::CVkDiscoveryManager::FactoryMap factories;
    factories[VkDiscovery::DISCOVERY_P2_ETHERNET] = [&] {
      auto d = std::make_unique<AskingDiscovery<VkDiscovery::CVkDiscoveryP2Ethernet>>(&subnets);
      p2 = d.get();
      return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
    };
    factories[VkDiscovery::DISCOVERY_WENP_BROADCAST] = [&] {
      auto d = std::make_unique<AskingDiscovery<VkDiscovery::CVkDiscoveryWenPBroadcast>>(&subnets);
      broadcast = d.get();
      return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
    };
    factories[VkDiscovery::DISCOVERY_WENP_ETHERNET] = [&] {
      auto d = std::make_unique<AskingDiscovery<VkDiscovery::CVkDiscoveryWenPEthernet>>(&subnets);
      multicast = d.get();
      return std::unique_ptr<VkDiscovery::CVkDiscovery>(std::move(d));
    };
    VkDiscovery::CVkDiscoveryManager manager(factories, &subnets);
    QVERIFY(p2 && broadcast && multicast);
    for (int type : {VkDiscovery::DISCOVERY_P2_ETHERNET, VkDiscovery::DISCOVERY_WENP_BROADCAST,
                     VkDiscovery::DISCOVERY_WENP_ETHERNET})
      manager.EnableDiscovery(type);
    // A first round takes back the full inquiry every kind starts with.
    manager.StartAllDiscovery();

    Rig rig;
    std::vector<std::chrono::milliseconds> waits;
    CVkDeviceViewPane::Hooks hooks;
    hooks.wait = [&](std::chrono::milliseconds pause) { waits.push_back(pause); };
    hooks.discovery = &manager;
    rig.pane->SetHooks(hooks);
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_REFRESH));
    QCOMPARE(waits, std::vector<std::chrono::milliseconds>({std::chrono::milliseconds(1000)}));
    QCOMPARE(p2->asked, std::vector<bool>({true, true}));
    QCOMPARE(broadcast->asked, std::vector<bool>({true, true}));
    QCOMPARE(multicast->asked, std::vector<bool>({false, true}));
  }

  void stateLooks() {
    Rig rig;
    auto on = Make("Active", "10.0.0.1", 7);
    auto lost = Make("Lost", "10.0.0.2", 7, false);
    lost->SetDiscovered(true);
    auto alarmed = Make("Alarmed", "10.0.0.3", 7);
    alarmed->AddAlarmCount(2);
    auto never = Make("Never", "10.0.0.4", 7, false);
    for (auto& d : {on, lost, alarmed, never}) rig.Add(d);
    rig.pane->ReloadDeviceTree();
    CVkDeviceTreeCtrl& tree = rig.tree();
    HTREEITEM onItem = rig.pane->FindItem(on);
    HTREEITEM lostItem = rig.pane->FindItem(lost);
    HTREEITEM alarmedItem = rig.pane->FindItem(alarmed);
    HTREEITEM neverItem = rig.pane->FindItem(never);
    QVERIFY(tree.GetItemBold(onItem) && !tree.IsItemCut(onItem));
    QVERIFY(!tree.GetItemBold(lostItem) && tree.IsItemCut(lostItem));
    QCOMPARE(tree.GetItemColor(onItem), 0);
    QCOMPARE(tree.GetItemColor(lostItem), 0x4080);
    QCOMPARE(tree.GetItemColor(neverItem), 0);  // never discovered
    QCOMPARE(tree.GetItemColor(alarmedItem), 0x99);
    QCOMPARE(tree.GetItemImage(alarmedItem), 7);
    CVkWorkSpace::GetInstance()->SetShowAlarmedDeviceInRed(0);
    rig.pane->RefreshAllDeviceItemState();
    QCOMPARE(tree.GetItemColor(alarmedItem), 0);
    QCOMPARE(tree.GetItemImage(alarmedItem), 6);
    CVkWorkSpace::GetInstance()->SetShowAlarmedDeviceInRed(1);
    rig.pane->RefreshAllDeviceItemState();

    rig.pane->show();
    QVERIFY(vktest::WaitForWindowExposed(rig.pane.get()));
    QVERIFY(RowHasColour(tree, lostItem, QColor(0x80, 0x40, 0x00)));
    QVERIFY(RowHasColour(tree, alarmedItem, QColor(0x99, 0x00, 0x00)));
    // Selected items that are not the focused caret: white on 0xC56A31.
    rig.Click(onItem);
    rig.Click(lostItem, Qt::ControlModifier);
    QCOMPARE(tree.GetCaretItem(), lostItem);
    QVERIFY(tree.IsSelected(onItem) && tree.IsSelected(lostItem));
    rig.pane->activateWindow();
    tree.setFocus();
    VK_TRY_VERIFY(tree.hasFocus());
    QVERIFY(RowHasColour(tree, onItem, kSelectedBack));
    QVERIFY(!RowHasColour(tree, lostItem, kSelectedBack));  // the focused caret
    QVERIFY(!RowHasColour(tree, neverItem, kSelectedBack));
    shelltest::SaveShot(rig.pane.get(), "device_tree_one_level");
  }

  void clicks() {
    Rig rig;
    std::vector<CVkDevicePtr> d;
    for (const char* name : {"A", "B", "C", "D", "E"}) d.push_back(Make(name, "10.0.0.1", 7));
    for (auto& x : d) rig.Add(x);
    rig.pane->ReloadDeviceTree();
    rig.pane->show();
    QVERIFY(vktest::WaitForWindowExposed(rig.pane.get()));
    CVkDeviceTreeCtrl& tree = rig.tree();
    std::vector<HTREEITEM> it;
    for (auto& x : d) it.push_back(rig.pane->FindItem(x));
    auto selected = [&] {
      QString s;
      for (size_t i = 0; i < it.size(); ++i) s += tree.IsSelected(it[i]) ? "1" : "0";
      return s;
    };

    // Shift-click with no anchor and no caret: the default click only.
    QCOMPARE(tree.GetCaretItem(), nullptr);
    rig.Click(it[1], Qt::ShiftModifier);
    QCOMPARE(tree.GetCaretItem(), it[1]);
    QCOMPARE(selected(), QString("01000"));
    // Shift-click again: the caret was the anchor.
    rig.Click(it[3], Qt::ShiftModifier);
    QCOMPARE(selected(), QString("01110"));
    QCOMPARE(tree.GetCaretItem(), it[3]);
    // Ctrl toggles single items; on the caret it clears the caret first.
    rig.Click(it[0], Qt::ControlModifier);
    QCOMPARE(selected(), QString("11110"));
    QCOMPARE(tree.GetCaretItem(), it[0]);
    rig.Click(it[0], Qt::ControlModifier);
    QCOMPARE(selected(), QString("01110"));
    QCOMPARE(tree.GetCaretItem(), it[0]);
    QCOMPARE(tree.GetAnchor(), it[1]);
    // A plain click selects one item.
    rig.Click(it[4]);
    QCOMPARE(selected(), QString("00001"));
    QCOMPARE(tree.GetAnchor(), nullptr);
    // SelectItems with from = to: that item among those below; the group
    // item (the root) is never cleared.
    HTREEITEM group = rig.Group("Frames");
    group->setSelected(true);
    for (HTREEITEM x : it) x->setSelected(true);
    QCOMPARE(tree.SelectItems(it[2], it[2]), 1);
    QCOMPARE(selected(), QString("00100"));
    QVERIFY(group->isSelected());
    QCOMPARE(tree.GetCaretItem(), it[2]);
    // Walks in visible order.
    QCOMPARE(tree.GetFirstSelectedItem(), group);
    QCOMPARE(tree.GetNextSelectedItem(group), it[2]);
    QCOMPARE(tree.GetPrevSelectedItem(it[2]), group);
    // Neither end reached: 0, and the walk has cleared what it passed.
    QCOMPARE(tree.SelectItems(nullptr, nullptr), 0);
    QCOMPARE(selected(), QString("00000"));

    // Double clicks: a group or an inactive device only toggles.
    const bool open = group->isExpanded();
    tree.DblClick(group, 1);
    QCOMPARE(group->isExpanded(), !open);
    tree.DblClick(group, 1);
    d[3]->SetActive(false);
    tree.DblClick(it[3], 1);
    QVERIFY(rig.loads.empty());
    // An active device opens its view and its item is marked opened.
    rig.Click(it[1]);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, rig.At(it[1]));
    QCOMPARE(rig.loads.size(), size_t(1));
    QCOMPARE(rig.loads[0].first, d[1]);
    QCOMPARE(rig.loads[0].second, 1);
    QCOMPARE(tree.IsOpened(it[1]), 1);
    QVERIFY(d[1]->IsOpened());
    QCOMPARE(rig.pane->GetShownDevice(), d[1]);
    const std::vector<std::string> calls = rig.ui.ui[7]->CallNames();
    QCOMPARE(std::count(calls.begin(), calls.end(), "OnOpenDevice"), 1L);
    // The view closed and opened through the main frame's messages.
    QCOMPARE(rig.pane->CloseDevice(d[1]), S_OK);
    QCOMPARE(tree.IsOpened(it[1]), 0);
    QVERIFY(!d[1]->IsOpened());
    rig.pane->OpenDevice(d[1]);
    QCOMPARE(tree.IsOpened(it[1]), 1);
    QCOMPARE(rig.pane->CloseDevice(nullptr), E_FAIL);

    // Records: an item without one.
    QTreeWidgetItem* bare = tree.InsertItem("bare", nullptr, CVkDeviceTreeCtrl::TVI_LAST);
    QCOMPARE(tree.IsOpened(bare), 0);
    QCOMPARE(tree.OpenItem(bare, 1), 0);
    QCOMPARE(tree.GetVkItemData(bare), nullptr);
    QCOMPARE(tree.RemoveItem(nullptr, 0), E_FAIL);
    QCOMPARE(tree.RemoveItem(bare, 0), S_OK);
    // FindItem from the root behaves alike in both modes.
    QCOMPARE(tree.FindItem(d[2], CVkDeviceTreeCtrl::TVI_ROOT, 1), it[2]);
    QCOMPARE(tree.FindItem(d[2], CVkDeviceTreeCtrl::TVI_ROOT, 0), it[2]);
    auto twin = Make("C", "10.0.0.1", 7);  // the same GUID, another object
    QCOMPARE(tree.FindItem(twin, CVkDeviceTreeCtrl::TVI_ROOT, 1), nullptr);
    QCOMPARE(tree.FindItem(twin, it[2], 1), it[2]);
    QCOMPARE(tree.FindItem(twin, it[2], 0), nullptr);
  }

  void batchConfiguration() {
    vkui::ModalRecorder boxes;
    Rig rig;
    auto a = Make("A", "10.0.0.1", 7);
    auto b = Make("B", "10.0.0.2", 7);
    auto c = Make("C", "10.0.0.3", 7);
    auto off = Make("Off", "10.0.0.4", 7, false);
    auto router = Make("R", "10.0.0.9", 9);
    for (auto& d : {a, b, c, off, router}) rig.Add(d);
    rig.pane->ReloadDeviceTree();
    CVkDeviceTreeCtrl& tree = rig.tree();
    auto select = [&](std::initializer_list<HTREEITEM> items) {
      tree.ClearSelection();
      for (HTREEITEM i : items) tree.SetSelected(i, true);
    };
    auto lastBox = [&] { return boxes.Boxes().empty() ? QString() : boxes.Boxes().back().text; };
    auto item = [&](const CVkDevicePtr& d) { return rig.pane->FindItem(d); };

    struct Case {
      const char* what;
      std::vector<HTREEITEM> selection;
      QString message;
    };
    const Case cases[] = {
        {"nothing", {}, "Please select the devices to be configured."},
        {"a group first", {rig.Group("Frames")}, "Please select the devices to be configured."},
        {"one device",
         {item(a)},
         "Please select more than one device of same type \nand software version to start batch configuration."},
        {"inactive first", {item(off), item(router)}, "The device \"Off\" is inactive. Batch configuration failed."},
        {"inactive later", {item(a), item(off)}, "The device \"Off\" is inactive. Batch configuration failed."},
        {"a group in the selection",
         {item(a), rig.Group("Routers")},
         "The device \"Routers\" has wrong device type. Batch configuration failed."},
        {"another type",
         {item(a), item(router)},
         "The device \"R\" has different device type or version from \"A\"!\nPlease select devices of same type and "
         "software version numbers."},
    };
    for (const Case& test : cases) {
      tree.ClearSelection();
      for (HTREEITEM i : test.selection) tree.SetSelected(i, true);
      boxes.Clear();
      rig.pane->OnBatchConfig();
      QVERIFY2(lastBox() == test.message, test.what);
      QVERIFY2(!rig.pane->IsBatchConfig(), test.what);
    }
    // Different BDX types of the same type code name the second device first.
    std::static_pointer_cast<treetest::Device>(b)->bdxType = "TYPE_2.0";
    select({item(a), item(b)});
    rig.pane->OnBatchConfig();
    QCOMPARE(lastBox(), QString("The device \"B\" has different device type or version from \"A\"!\nPlease select "
                                "devices of same type and software version numbers."));
    std::static_pointer_cast<treetest::Device>(b)->bdxType = "TYPE_1.0";
    rig.ui.ui[7]->a.sameModel = false;
    rig.pane->OnBatchConfig();
    QCOMPARE(lastBox(), QString("The device \"B\" has different device type or model from \"A\"."));
    rig.ui.ui[7]->a.sameModel = true;
    rig.ui.ui[7]->a.batchSupported = false;
    rig.pane->OnBatchConfig();
    QCOMPARE(lastBox(), QString("The device \"A\" is not supported for batch configuration."));
    rig.ui.ui[7]->a.batchSupported = true;

    // All checks pass: the first device opens, the flag is set.
    select({item(a), item(c)});
    boxes.Clear();
    QVERIFY(rig.pane->OnCommand(CVkDeviceViewPane::ID_BATCH_CONFIG));
    QVERIFY(boxes.Boxes().empty());
    QVERIFY(rig.pane->IsBatchConfig());
    QCOMPARE(rig.loads.size(), size_t(1));
    QCOMPARE(rig.loads[0].first, CVkDevicePtr(a));
    QVERIFY(rig.pane->GetAction(CVkDeviceViewPane::ID_BATCH_CONFIG)->isChecked());
    QCOMPARE(rig.pane->GetAction(CVkDeviceViewPane::ID_BATCH_CONFIG)->toolTip(), QString("Stop batch configure"));

    // A parameter set on a selected device reaches every selected device.
    const platform::HWND pane = rig.pane->GetSafeHwnd();
    rig.ui.ui[7]->ClearCalls();
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_DEVICE_SET_PARA, 0, 0,
                                   platform::MakePayload(WenParaNotice{c, "Gain", "3"})),
             platform::LRESULT(0));
    std::vector<CVkDevicePtr> reached;
    for (const auto& call : rig.ui.ui[7]->Calls())
      if (call.op == "OnDeviceSetPara") reached.push_back(call.device);
    QCOMPARE(reached, (std::vector<CVkDevicePtr>{a, c}));
    // On any other device, only that device.
    auto wen = std::make_shared<WenDevice>();
    wen->SetDeviceType(7);
    rig.ui.ui[7]->ClearCalls();
    platform::SendMessage(pane, vkmsg::UM_DEVICE_SET_PARA, 0, 0,
                          platform::MakePayload(WenParaNotice{wen, "Gain", "4"}));
    QCOMPARE(wen->set, std::vector<std::string>{"Gain=4"});
    QVERIFY(rig.ui.ui[7]->CallNames().empty());
    // Without a device or a pair: failure, the record freed.
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_DEVICE_SET_PARA, 0, 0,
                                   platform::MakePayload(WenParaNotice{nullptr, "Gain", std::string(100, 'x')})),
             platform::LRESULT(E_FAIL));
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_DEVICE_SET_PARA), platform::LRESULT(E_FAIL));

    // A plain click ends batch configuration.
    rig.pane->show();
    QVERIFY(vktest::WaitForWindowExposed(rig.pane.get()));
    rig.Click(item(b));
    QVERIFY(!rig.pane->IsBatchConfig());
    QCOMPARE(rig.pane->GetAction(CVkDeviceViewPane::ID_BATCH_CONFIG)->toolTip(), QString("Batch configure"));
    // Outside batch configuration a parameter goes to the device itself.
    platform::SendMessage(pane, vkmsg::UM_DEVICE_SET_PARA, 0, 0,
                          platform::MakePayload(WenParaNotice{wen, "Mute", "1"}));
    QCOMPARE(wen->set.back(), std::string("Mute=1"));
  }

  void messagesAndMainFrameCalls() {
    Rig rig;
    auto box = Make("Box", "10.0.0.4", 7);
    auto card = Make("Card", "10.0.0.5", 9);
    box->AddChildDevice(card);
    rig.ui.ui[7]->a.childItems = true;
    auto other = Make("Other", "10.0.0.6", 7);
    for (auto& d : {box, other}) rig.Add(d);
    rig.pane->ReloadDeviceTree();
    CVkDeviceTreeCtrl& tree = rig.tree();
    const platform::HWND pane = rig.pane->GetSafeHwnd();
    // 0x7E9: the UI interface answers; the pair goes with the message.
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_RECEIVE_PARA, 0, 0,
                                   platform::MakePayload(WenParaNotice{card, "Alias", "Studio"})),
             platform::LRESULT(1));
    QCOMPARE(rig.ui.ui[9]->CallNames().back(), std::string("OnReceivePara"));
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_RECEIVE_PARA), platform::LRESULT(1));
    // 0x807: the device and its ancestors are recoloured.
    card->AddAlarmCount(1);
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_SET_ALARM_STATUS, 0, 0, platform::MakePayload(DeviceRef{card})),
             platform::LRESULT(0));
    QCOMPARE(tree.GetItemColor(rig.pane->FindItem(card)), 0x99);
    QCOMPARE(tree.GetItemColor(rig.pane->FindItem(box)), 0x99);
    QCOMPARE(platform::SendMessage(pane, vkmsg::UM_SET_ALARM_STATUS), platform::LRESULT(E_FAIL));
    // 0x7EC: the device's item becomes the caret.
    QVERIFY(platform::PostMessage(pane, vkmsg::UM_DEVICE_CHANGED, 0, 0, platform::MakePayload(DeviceRef{other})));
    VK_TRY_COMPARE(tree.GetCaretItem(), rig.pane->FindItem(other));
    QCOMPARE(rig.pane->IsSelected(other), 1);
    QCOMPARE(rig.pane->IsSelected(card), 0);
    rig.pane->FindItem(box)->setExpanded(true);
    tree.SelectItem(rig.pane->FindItem(card));
    QCOMPARE(rig.pane->IsSelected(box), 1);  // a selected child
    // Texts.
    rig.pane->SetDeviceItemText(other, "Renamed");
    QCOMPARE(rig.pane->FindItem(other)->text(0), QString("Renamed"));
    rig.pane->SetParentItemText(card, "Box!");
    QCOMPARE(rig.pane->FindItem(box)->text(0), QString("Box!"));
    QCOMPARE(tree.ItemFromHandle(CVkDeviceTreeCtrl::HandleOf(rig.pane->FindItem(card))), rig.pane->FindItem(card));
    QCOMPARE(tree.ItemFromHandle(0x1234), nullptr);
    // A disconnected device is dimmed; SetDeviceItemState on a device without
    // an item still walks its children.
    rig.pane->SetDeviceDisconnect(other);
    QVERIFY(tree.IsItemCut(rig.pane->FindItem(other)));
    rig.pane->RemoveDeviceItem(box);
    QCOMPARE(rig.pane->FindItem(card), nullptr);  // went with the box's item
    auto orphanParent = Make("Parent", "10.0.0.7", 7);
    auto child = Make("Child", "10.0.0.8", 9);
    orphanParent->AddChildDevice(child);
    QCOMPARE(rig.pane->InsertDeviceItem(child), S_OK);
    QVERIFY(rig.pane->FindItem(child));
    child->SetActive(false);
    rig.pane->SetDeviceItemState(orphanParent, 0);
    QVERIFY(tree.IsItemCut(rig.pane->FindItem(child)));
    // Removing a device from the tree deletes it from the registry with its
    // items; emptied groups go.
    std::vector<CVkDevicePtr> closed;
    CVkDeviceViewPane::Hooks hooks;
    hooks.closeDeviceView = [&closed](const CVkDevicePtr& d) { closed.push_back(d); };
    rig.pane->SetHooks(hooks);
    QCOMPARE(rig.pane->RemoveDeviceFromTree(other), 1);
    QVERIFY(other->IsDeleted());
    QCOMPARE(rig.pane->FindItem(other), nullptr);
    QCOMPARE(closed, std::vector<CVkDevicePtr>{other});
    QCOMPARE(rig.pane->RemoveDeviceFromTree(child), 1);
    QCOMPARE(rig.Group("Routers"), nullptr);
    QVERIFY(shelltest::LogText().find("The device [Child] has been deleted from the tree.") != std::string::npos);
    // The alarm lights: blinking or steady.
    rig.pane->show();
    CVkWorkSpace::GetInstance()->SetShowAlarmedBlinkingLight(1);
    rig.pane->ShowAlarmPicture(true);
    QVERIFY(rig.pane->GetAlarmLight()->isVisible() && !rig.pane->GetSteadyLight()->isVisible());
    rig.pane->ShowAlarmPicture(false);
    QVERIFY(!rig.pane->GetAlarmLight()->isVisible() && rig.pane->GetSteadyLight()->isVisible());
    CVkWorkSpace::GetInstance()->SetShowAlarmedBlinkingLight(0);
    rig.pane->ShowAlarmPicture(true);
    QVERIFY(!rig.pane->GetAlarmLight()->isVisible() && rig.pane->GetSteadyLight()->isVisible());
  }

  // The main frame puts the pane into dock 50 with the registry's devices
  // and reaches it through its messages and operations.
  void inTheMainFrame() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" IgnoreDeviceXML=\"1\"/>");
    treetest::Interfaces ui;
    vktest::RegistryScope registry;
    auto a = Make("A", "10.0.0.1", 7);
    auto b = Make("B", "10.0.0.2", 9);
    for (auto& d : {a, b}) CVkDBHarnwell::GetInstance()->AppendDevice(d);
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    CVkDeviceViewPane* pane = frame.GetDeviceViewPane();
    QVERIFY(pane);
    QCOMPARE(frame.GetSpecificPane(50)->widget(), pane);
    QCOMPARE(DeviceServices().GetDeviceViewPaneWindow(), pane->GetSafeHwnd());
    CVkDeviceTreeCtrl& tree = *pane->GetTree();
    QCOMPARE(Texts(nullptr, tree), QStringList({"Frames", "Routers"}));
    QCOMPARE(tree.GetCaretItem(), tree.GetRootItem());  // SelectRootItem
    // Opened and closed views mark the items.
    const platform::HWND hwnd = frame.GetSafeHwnd();
    platform::SendMessage(hwnd, vkmsg::UM_DEVICE_VIEW_OPENED, 0, 0, platform::MakePayload(DeviceRef{a}));
    QCOMPARE(tree.IsOpened(pane->FindItem(a)), 1);
    platform::SendMessage(hwnd, vkmsg::UM_DEVICE_VIEW_CLOSED, 0, 0, platform::MakePayload(DeviceRef{a}));
    QCOMPARE(tree.IsOpened(pane->FindItem(a)), 0);
    // The UI interfaces' texts, from another thread too; a stale handle does nothing.
    std::thread worker([&] { MainFrameOperations().SetDeviceItemText(b, "Router B"); });
    while (pane->FindItem(b)->text(0) != "Router B") QCoreApplication::processEvents();
    worker.join();
    MainFrameOperations().SetDeviceTreeItemText(CVkDeviceTreeCtrl::HandleOf(pane->FindItem(a)), "Item A");
    QCOMPARE(pane->FindItem(a)->text(0), QString("Item A"));
    MainFrameOperations().SetDeviceTreeItemText(0xDEAD0, "nothing");
    // UM_REMOVE_DEVICE removes the device with its item.
    platform::SendMessage(hwnd, vkmsg::UM_REMOVE_DEVICE, 0, 0, platform::MakePayload(DeviceRef{b}));
    QCOMPARE(pane->FindItem(b), nullptr);
    QVERIFY(b->IsDeleted());
    frame.resize(900, 600);
    frame.show();
    shelltest::SaveShot(&frame, "device_tree_main_frame");
  }
};

VK_SHELL_TEST_MAIN(TestDeviceTree)
#include "test_device_tree.moc"
