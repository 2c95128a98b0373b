// Demonstration mode with the example templates: the main window's start-up
// discovery lists the simulated frame and Bremt boxes in the device tree, and
// the discovery timer finds them again without listing them twice; every
// example device opens from the tree in both level modes; a rename survives
// rediscovery and a restart.
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>
#include <QtTest>

#include "vkdialog/PropertyGrid.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/ui/WenPChildFrame.h"
#include "vorlign/bdx/ui/WenPEditEx.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/devices/VkHABremtDevice.h"
#include "vorlign/devices/VkFrame.h"
#include "vorlign/devices/VkPanel.h"
#include "vorlign/devices/VkSlot.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"

#include "ShellTestSupport.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/maintenance/VkDeviceTemplateManager.h"
#include "vorlign/maintenance/VkDiscoveryWenPSimulate.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkDeviceTreeCtrl.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "QtWait.h"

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

using shelltest::FindDeviceItem;

QTreeWidgetItem* TopLevel(QTreeWidgetItem* item) {
  while (item && item->parent()) item = item->parent();
  return item;
}

std::shared_ptr<CVkSlot> CardIn(const CVkDevicePtr& device, int number) {
  auto slot = std::dynamic_pointer_cast<CVkSlot>(device);
  return slot && slot->GetSlotNumber() == number ? slot : nullptr;
}

// Delivers what was posted so far (and what that posts in turn).
void DeliverPosted() {
  for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
}

size_t Occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The edit of the open view that shows the parameter.
VkControl::CWenPEditEx* EditOf(CWenPMenuView& view, const std::string& wenName) {
  for (auto& [id, control] : view.GetControls()) {
    VkBDXData::CVkControlDefine* define = control ? control->GetControlDefine() : nullptr;
    if (define && define->GetWenName() == wenName) return dynamic_cast<VkControl::CWenPEditEx*>(control.get());
  }
  return nullptr;
}

// The alarm definitions a first start installs, so that alarms are raised and
// logged as in the program; the alarm log starts empty.
void InstallFirstStartAlarms() {
  std::error_code ec;
  std::filesystem::copy_file(std::filesystem::path(VK_TEST_DATA_DIR) / ".." / ".." / "data" / "SystemAlarm.xml",
                             CVkWorkSpace::GetInstance()->GetWorkSpaceFolder() / "SystemAlarm.xml",
                             std::filesystem::copy_options::overwrite_existing, ec);
  std::filesystem::remove(CVkWorkSpace::GetInstance()->GetAlarmLogPath(), ec);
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
    QVERIFY(vktest::WaitForWindowExposed(rig.frame.get()));
    CVkDeviceTreeCtrl& tree = *rig.frame->GetDeviceViewPane()->GetTree();

    auto has = [&](const QString& path) { return TreePaths(tree).contains(path); };
    VK_TRY_VERIFY(has("Dorrines/Dorrin RX 1") && has("Palvey Modules/Palvey TX 1"));
    tree.expandAll();
    const QStringList first = TreePaths(tree);
    qInfo() << "device tree:" << first;
    QCOMPARE(first.filter(QRegularExpression("^Dorrines/[^/]+$")).size(), 1);
    QCOMPARE(first.filter(QRegularExpression("^Palvey Modules/[^/]+$")).size(), 1);
    shelltest::SaveShot(rig.frame.get(), "shell_demonstration_devices");

    // The discovery timer builds every device again; the registry merges them.
    rig.frame->OnTimer(2);
    DeliverPosted();
    tree.expandAll();
    QCOMPARE(TreePaths(tree), first);

    rig.frame.reset();
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }

  // Every shipped example device in both level modes: the frame under
  // "Harnwell Frames" with its cards, the boxes, the panel under "Panels";
  // each opens from the tree, the panel's tab with its name, and no
  // description alarm is raised for what is shipped.
  void everyExampleDeviceOpensFromTheTreeInBothLevels() {
    shelltest::UseExampleTemplates();
    CWenPChildFrame::RegisterTemplate();
    CVkWorkSpace::GetInstance()->SetTreeLevel(0);
    InstallFirstStartAlarms();
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1280, 860);
    main.show();
    QVERIFY(vktest::WaitForWindowExposed(&main));
    CVkDeviceViewPane& pane = *main.GetDeviceViewPane();
    CVkDeviceTreeCtrl& tree = *pane.GetTree();

    auto isFrame = [](const CVkDevicePtr& d) { return std::dynamic_pointer_cast<CVkFrame>(d) != nullptr; };
    auto isPanel = [](const CVkDevicePtr& d) { return std::dynamic_pointer_cast<CVkPanel>(d) != nullptr; };
    auto card = [](int number) { return [number](const CVkDevicePtr& d) { return CardIn(d, number) != nullptr; }; };
    auto named = [](const char* alias) { return [alias](const CVkDevicePtr& d) { return d->GetAlias() == alias; }; };
    VK_TRY_VERIFY(FindDeviceItem(tree, card(1)) && FindDeviceItem(tree, card(3)) && FindDeviceItem(tree, isPanel) &&
                  FindDeviceItem(tree, named("Dorrin RX 1")) && FindDeviceItem(tree, named("Palvey TX 1")));
    // Opens the item as a double click does; the view device's tab.
    auto open = [&](QTreeWidgetItem* item) -> QMdiSubWindow* {
      tree.setCurrentItem(item);
      pane.OnTreeDblClk();
      CChildFrame* frame = main.GetDeviceChildFrame(tree.GetVkItemData(item)->device);
      if (!frame) return nullptr;
      for (QMdiSubWindow* tab : main.GetMdiArea()->subWindowList())
        if (tab->widget() == frame) return tab;
      return nullptr;
    };

    for (int level : {0, 1}) {
      const QByteArray mode = level == 0 ? "1 Level" : "2 Levels";
      QVERIFY(pane.OnCommand(level == 0 ? CVkDeviceViewPane::ID_ONE_LEVEL : CVkDeviceViewPane::ID_TWO_LEVELS));
      tree.expandAll();
      QTreeWidgetItem* frameItem = FindDeviceItem(tree, isFrame);
      QVERIFY2(frameItem, mode);
      QCOMPARE(TopLevel(frameItem)->text(0), QString("Harnwell Frames"));
      // Every card but the frame controller, which the frame's own item shows.
      CVkDeviceList frameSlots;
      tree.GetVkItemData(frameItem)->device->GetChildren(frameSlots);
      QCOMPARE(frameSlots.size(), size_t(21));
      for (const CVkDevicePtr& slot : frameSlots) {
        const int number = std::static_pointer_cast<CVkSlot>(slot)->GetSlotNumber();
        QTreeWidgetItem* item = FindDeviceItem(tree, [&](const CVkDevicePtr& d) { return d == slot; });
        QVERIFY2((item != nullptr) == (number != 21), mode + " slot " + QByteArray::number(number));
        if (level == 0 && item) QCOMPARE(item->parent(), frameItem);
      }
      for (const char* group : {"Dorrines", "Palvey Modules", "Panels"})
        QVERIFY2(!tree.findItems(group, Qt::MatchExactly).isEmpty(), qPrintable(mode + " " + group));
      QCOMPARE(TopLevel(FindDeviceItem(tree, isPanel))->text(0), QString("Panels"));
      pane.show();
      shelltest::SaveShot(&main, level == 0 ? "demonstration_one_level" : "demonstration_two_levels");

      // The frame (its controller card), the cards and the boxes open.
      for (const auto& test : std::vector<std::function<bool(const CVkDevicePtr&)>>{
               isFrame, card(1), card(3), named("Dorrin RX 1"), named("Palvey TX 1")}) {
        QTreeWidgetItem* item = FindDeviceItem(tree, test);
        QVERIFY2(item, mode);
        QVERIFY2(open(item), qPrintable(mode + " " + item->text(0)));
      }
      // The panel's tab carries its name.
      QMdiSubWindow* panelTab = open(FindDeviceItem(tree, isPanel));
      QVERIFY2(panelTab, mode);
      QCOMPARE(panelTab->windowTitle(), QString("Control Panel 1"));
    }
    DeliverPosted();
    const std::string alarms = shelltest::ReadFile(CVkWorkSpace::GetInstance()->GetAlarmLogPath());
    QVERIFY2(alarms.find("Discovered new panel.") != std::string::npos, alarms.c_str());
    QVERIFY2(alarms.find("No configuration file") == std::string::npos, alarms.c_str());
    QVERIFY(shelltest::LogText().find("BDXFiles/.xml") == std::string::npos);

    rig.frame.reset();
    CVkWorkSpace::GetInstance()->SetTreeLevel(0);
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }

  // A simulated box renamed in the properties keeps its name when the
  // discovery timer builds it again, stays one tree item, and has it after a
  // restart.
  void aRenameSurvivesRediscoveryAndRestart() {
    shelltest::UseExampleTemplates();
    auto palveyItems = [](CVkDeviceTreeCtrl& tree) {
      tree.expandAll();
      return TreePaths(tree).filter(QRegularExpression("^Palvey Modules/"));
    };
    {
      shelltest::FrameRig rig;
      rig.options.discovery = nullptr;
      QCOMPARE(rig.Create(), 0);
      rig.frame->resize(1100, 700);
      rig.frame->show();
      QVERIFY(vktest::WaitForWindowExposed(rig.frame.get()));
      CVkDeviceViewPane& pane = *rig.frame->GetDeviceViewPane();
      CVkDeviceTreeCtrl& tree = *pane.GetTree();
      auto palvey = [](const CVkDevicePtr& d) { return d->GetAlias().rfind("Palvey", 0) == 0; };
      VK_TRY_VERIFY(FindDeviceItem(tree, palvey));
      QTreeWidgetItem* item = FindDeviceItem(tree, palvey);
      const CVkDevicePtr box = tree.GetVkItemData(item)->device;
      tree.ClearSelection();
      tree.SelectItem(item);
      vkprop::PropertyGridItem* name = rig.frame->GetDevicePropertiesPane()->GetGrid()->FindItem("Name");
      QVERIFY(name);
      name->OnValueChanged("Palvey Studio B");
      QCOMPARE(box->GetAlias(), std::string("Palvey Studio B"));
      DeliverPosted();
      const QStringList renamed = palveyItems(tree);
      QCOMPARE(renamed.size(), 1);

      // The discovery timer builds every device again from its template.
      rig.frame->OnTimer(2);
      DeliverPosted();
      QCOMPARE(box->GetAlias(), std::string("Palvey Studio B"));
      CVkDeviceList members;
      box->GetChildren(members);
      for (const CVkDevicePtr& member : members) QCOMPARE(member->GetAlias(), std::string("Palvey Studio B"));
      QCOMPARE(palveyItems(tree), renamed);
      QVERIFY(renamed.first().contains("Palvey Studio B"));
    }
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();

    // A restart builds it from its template again.
    shelltest::FrameRig restarted;
    restarted.options.discovery = nullptr;
    QCOMPARE(restarted.Create(), 0);
    CVkDeviceTreeCtrl& tree = *restarted.frame->GetDeviceViewPane()->GetTree();
    VK_TRY_VERIFY(!palveyItems(tree).isEmpty());
    QCOMPARE(palveyItems(tree).size(), 1);
    QVERIFY(palveyItems(tree).first().contains("Palvey Studio B"));
    restarted.frame.reset();
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }

  // A simulated box opened on a first start shows in its Alias field the name
  // the tree shows; a new name typed there and left with Tab stays one tree
  // item under that name when the box is found again, nothing is logged as
  // connected, and the template keeps the name.
  void aBoxRenamedInItsViewStaysOneItem() {
    shelltest::UseExampleTemplates();
    CWenPChildFrame::RegisterTemplate();
    InstallFirstStartAlarms();
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1280, 860);
    main.show();
    QVERIFY(vktest::WaitForWindowExposed(&main));
    CVkDeviceViewPane& pane = *main.GetDeviceViewPane();
    CVkDeviceTreeCtrl& tree = *pane.GetTree();
    auto named = [](const std::string& alias) {
      return [alias](const CVkDevicePtr& d) { return d->GetAlias() == alias; };
    };
    VK_TRY_VERIFY(FindDeviceItem(tree, named("Dorrin RX 1")) && FindDeviceItem(tree, named("Palvey TX 1")));

    const struct {
      const char* group;
      const char* oldName;
      const char* newName;
      const char* connected;
      const char* id;
    } cases[] = {
        {"Palvey Modules", "Palvey TX 1", "Palvey Page", "Palvey connected.", "2F3E4D5C-6B7A-4981-A0B1-C2D3E4F5A6B7"},
        {"Dorrines", "Dorrin RX 1", "Dorrin Page", "Dorrin connected.", "8A7B6C5D-4E3F-4210-8F9E-A1B2C3D4E5F6"}};
    for (const auto& c : cases) {
      QTreeWidgetItem* item = FindDeviceItem(tree, named(c.oldName));
      QVERIFY2(item, c.oldName);
      const CVkDevicePtr pair = tree.GetVkItemData(item)->device;
      tree.setCurrentItem(item);
      pane.OnTreeDblClk();
      auto* frame = qobject_cast<CWenPChildFrame*>(main.GetDeviceChildFrame(pair));
      QVERIFY2(frame, c.oldName);
      CWenPMenuView& view = *frame->GetMenuView();
      VK_TRY_VERIFY(!view.GetControls().empty() && !view.IsBusy() && view.GetLoaderCount() == 0);
      VkControl::CWenPEditEx* alias = EditOf(view, "A001");
      QVERIFY2(alias, c.oldName);
      VK_TRY_COMPARE(alias->text(), QString(c.oldName));
      if (std::string(c.group) == "Palvey Modules") shelltest::SaveShot(&main, "demonstration_alias_first_open");

      // Typed and left with Tab.
      alias->setFocus();
      alias->OnSetfocus();
      alias->setText(c.newName);
      alias->OnKillfocus();
      VK_TRY_VERIFY(pair->GetAlias() == c.newName);
      DeliverPosted();
      const std::string before = shelltest::ReadFile(CVkWorkSpace::GetInstance()->GetAlarmLogPath());

      // Found again, as Refresh or the discovery timer does.
      main.OnTimer(2);
      DeliverPosted();
      tree.expandAll();
      const QStringList items = TreePaths(tree).filter(QRegularExpression("^" + QString(c.group) + "/"));
      QCOMPARE(
          items,
          QStringList{QString(c.group) + "/" +
                      QString::fromStdString(UIInterfaces().For(pair).Call(&CVkDeviceUIInterface::GetDeviceShowName))});
      QVERIFY2(items.first().contains(c.newName), qPrintable(items.join(", ")));
      QCOMPARE(pair->GetAlias(), std::string(c.newName));
      CVkDeviceList members;
      pair->GetChildren(members);
      for (const CVkDevicePtr& member : members) {
        QCOMPARE(member->GetAlias(), std::string(c.newName));
        QVERIFY(!FindDeviceItem(tree, [&](const CVkDevicePtr& d) { return d == member; }));
      }
      const std::string after = shelltest::ReadFile(CVkWorkSpace::GetInstance()->GetAlarmLogPath());
      QCOMPARE(Occurrences(after, c.connected), Occurrences(before, c.connected));
      const std::string path = VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(
          CVkWorkSpace::GetInstance()->GetTemplatePath(), std::string(c.id) + ".tml");
      auto deviceTemplate = VkTemplate::CVkDeviceTemplateManager::GetInstance()->GetTemplate(path);
      QVERIFY(deviceTemplate);
      QCOMPARE(deviceTemplate->GetName(), std::string(c.newName));
      if (std::string(c.group) == "Palvey Modules") shelltest::SaveShot(&main, "demonstration_renamed_in_view");
    }

    rig.frame.reset();
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }

  // A simulated box whose template only moves to another address: the box
  // and its pair, which is reached at its active member's address, both take
  // it when the box is found again; still one tree item, under its name.
  void anAddressOnlyChangeMovesTheBoxAndItsPair() {
    shelltest::UseExampleTemplates();
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    CVkDeviceTreeCtrl& tree = *main.GetDeviceViewPane()->GetTree();
    auto dorrin = [](const CVkDevicePtr& d) { return d->GetAlias() == "Dorrin RX 1"; };
    VK_TRY_VERIFY(FindDeviceItem(tree, dorrin));
    const CVkDevicePtr pair = tree.GetVkItemData(FindDeviceItem(tree, dorrin))->device;
    const CVkDevicePtr member = pair->GetActiveMember();
    QVERIFY(member);
    QCOMPARE(pair->GetIPAddress(), std::string("192.0.2.21"));
    const std::string path = VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(
        CVkWorkSpace::GetInstance()->GetTemplatePath(), "8A7B6C5D-4E3F-4210-8F9E-A1B2C3D4E5F6.tml");
    auto deviceTemplate = VkTemplate::CVkDeviceTemplateManager::GetInstance()->GetTemplate(path);
    QVERIFY(deviceTemplate);
    deviceTemplate->SetIP("192.0.2.41");
    QVERIFY(VkTemplate::CVkDeviceTemplateManager::GetInstance()->SaveTemplate(path));

    main.OnTimer(2);
    DeliverPosted();
    QCOMPARE(member->GetIPAddress(), std::string("192.0.2.41"));
    QCOMPARE(pair->GetIPAddress(), std::string("192.0.2.41"));
    QCOMPARE(pair->GetGateway(), std::string("192.0.2.1"));
    tree.expandAll();
    QCOMPARE(TreePaths(tree).filter(QRegularExpression("^Dorrines/")).size(), qsizetype(1));
    QVERIFY(FindDeviceItem(tree, [&](const CVkDevicePtr& d) { return d == pair; }));

    rig.frame.reset();
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }

  // A card of the simulated frame and its controller card, named anew in the
  // Alias field of their view and left with Tab: after the frame is found
  // again and after a restart each is one tree item under the new name, its
  // tab and its menu tree carry it, and the frame's template keeps it.
  void aRenamedCardStaysOneItemUnderItsName_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("newName");
    QTest::newRow("HDA-1104 in slot 1") << 1 << "DA Left";
    QTest::newRow("controller card HFC-600") << 21 << "Main Controller";
  }
  void aRenamedCardStaysOneItemUnderItsName() {
    QFETCH(int, slot);
    QFETCH(QString, newName);
    const std::string name = newName.toStdString();
    shelltest::UseExampleTemplates();
    CWenPChildFrame::RegisterTemplate();
    const std::string framePath = VkTemplate::CVkDeviceTemplateManager::TemplateFilePath(
        CVkWorkSpace::GetInstance()->GetTemplatePath(), "5C1E2B7A-3D4F-4A81-9B0C-1F2E3D4C5B6A.tml");
    auto isCard = [slot](const CVkDevicePtr& d) { return CardIn(d, slot) != nullptr; };
    auto isFrame = [](const CVkDevicePtr& d) { return std::dynamic_pointer_cast<CVkFrame>(d) != nullptr; };
    // The controller card is shown as its frame: the frame's item, tab and menu tree.
    auto shownBy = [&](CVkDeviceTreeCtrl& tree) {
      tree.expandAll();
      return slot == 21 ? FindDeviceItem(tree, isFrame) : FindDeviceItem(tree, isCard);
    };
    // Items whose text is the name, or the slot's "Slot n: " and the name.
    auto itemsNamed = [&](CVkDeviceTreeCtrl& tree, const QString& text) {
      tree.expandAll();
      return TreePaths(tree).filter(QRegularExpression("(^|/|: )" + QRegularExpression::escape(text) + "$")).size();
    };
    auto openTab = [&](CMainFrame& main, QTreeWidgetItem* item) -> QMdiSubWindow* {
      CVkDeviceViewPane& pane = *main.GetDeviceViewPane();
      pane.GetTree()->setCurrentItem(item);
      pane.OnTreeDblClk();
      return main.findChild<QMdiArea*>()->activeSubWindow();
    };
    {
      shelltest::FrameRig rig;
      rig.options.discovery = nullptr;
      QCOMPARE(rig.Create(), 0);
      CMainFrame& main = *rig.frame;
      main.resize(1280, 860);
      main.show();
      QVERIFY(vktest::WaitForWindowExposed(&main));
      CVkDeviceTreeCtrl& tree = *main.GetDeviceViewPane()->GetTree();
      VK_TRY_VERIFY(FindDeviceItem(tree, isFrame));
      tree.expandAll();
      QTreeWidgetItem* frameItem = FindDeviceItem(tree, isFrame);
      const auto simulated = std::dynamic_pointer_cast<CVkFrame>(tree.GetVkItemData(frameItem)->device);
      // The controller card has no item of its own: its frame's opens it.
      if (slot != 21) VK_TRY_VERIFY(FindDeviceItem(tree, isCard));
      const auto card = slot == 21 ? simulated->GetFrameSlot() : CardIn(simulated->GetSlot(slot), slot);
      QVERIFY(card);
      const std::string model = card->GetModel();
      QMdiSubWindow* tab = openTab(main, slot == 21 ? frameItem : FindDeviceItem(tree, isCard));
      QVERIFY(tab);
      auto* frame = qobject_cast<CWenPChildFrame*>(tab->widget());
      QVERIFY(frame);
      CWenPMenuView& view = *frame->GetMenuView();
      VK_TRY_VERIFY(!view.GetControls().empty() && !view.IsBusy() && view.GetLoaderCount() == 0);
      VkControl::CWenPEditEx* alias = EditOf(view, "ALIAS");
      QVERIFY(alias);
      alias->setFocus();
      alias->OnSetfocus();
      alias->setText(newName);
      alias->OnKillfocus();
      VK_TRY_VERIFY(card->GetAlias() == name);
      DeliverPosted();

      // Refresh and the discovery timer build the frame again from its template.
      for (int round = 0; round < 2; ++round) {
        main.OnTimer(2);
        DeliverPosted();
        QCOMPARE(card->GetAlias(), name);
        QTreeWidgetItem* shown = shownBy(tree);
        QVERIFY(shown);
        QCOMPARE(itemsNamed(tree, QString::fromStdString(model)), qsizetype(0));
        if (slot != 21) {
          QVERIFY2(shown->text(0).contains(newName), qPrintable(shown->text(0)));
          QCOMPARE(itemsNamed(tree, newName), qsizetype(1));
          QVERIFY2(tab->windowTitle().contains(newName), qPrintable(tab->windowTitle()));
        } else {
          // The frame keeps its own item and tab ("<frame> - HFC-600"), once.
          QCOMPARE(tab->windowTitle(), shown->text(0) + " - " + QString::fromStdString(model));
          QCOMPARE(TreePaths(tree).filter(QRegularExpression("^Harnwell Frames/[^/]+$")).size(), qsizetype(1));
        }
        QVERIFY2(frame->GetMenuPane()->windowTitle().contains(newName),
                 qPrintable(frame->GetMenuPane()->windowTitle()));
        QCOMPARE(alias->text(), newName);
      }
      auto deviceTemplate = VkTemplate::CVkDeviceTemplateManager::GetInstance()->GetTemplate(framePath);
      QVERIFY(deviceTemplate);
      bool kept = false;
      for (int32_t i = 0; i < deviceTemplate->GetSlotCount(); ++i)
        if (deviceTemplate->GetSlot(i)->GetSlotNum() == slot) kept = deviceTemplate->GetSlot(i)->GetName() == name;
      QVERIFY(kept);
      shelltest::SaveShot(&main, slot == 21 ? "demonstration_controller_renamed" : "demonstration_card_renamed");
    }
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();

    // A restart: the saved tree and the template agree on the name.
    {
      shelltest::FrameRig restarted;
      restarted.options.discovery = nullptr;
      QCOMPARE(restarted.Create(), 0);
      CMainFrame& main = *restarted.frame;
      main.resize(1280, 860);
      main.show();
      QVERIFY(vktest::WaitForWindowExposed(&main));
      CVkDeviceTreeCtrl& tree = *main.GetDeviceViewPane()->GetTree();
      VK_TRY_VERIFY(shownBy(tree));
      if (slot != 21) VK_TRY_VERIFY(shownBy(tree)->text(0).contains(newName));
      main.OnTimer(2);
      DeliverPosted();
      if (slot != 21) QCOMPARE(itemsNamed(tree, newName), qsizetype(1));
      QMdiSubWindow* tab = openTab(main, shownBy(tree));
      QVERIFY(tab);
      auto* frame = qobject_cast<CWenPChildFrame*>(tab->widget());
      QVERIFY(frame);
      VK_TRY_VERIFY(!frame->GetMenuView()->GetControls().empty() && !frame->GetMenuView()->IsBusy());
      DeliverPosted();
      if (slot != 21) {
        QVERIFY2(shownBy(tree)->text(0).contains(newName), qPrintable(shownBy(tree)->text(0)));
        QVERIFY2(tab->windowTitle().contains(newName), qPrintable(tab->windowTitle()));
      }
      QVERIFY2(frame->GetMenuPane()->windowTitle().contains(newName), qPrintable(frame->GetMenuPane()->windowTitle()));
      // The card answers with its name, not its description's default.
      VkControl::CWenPEditEx* alias = EditOf(*frame->GetMenuView(), "ALIAS");
      QVERIFY(alias);
      VK_TRY_VERIFY(alias->text() == newName);
    }
    CDocTemplateTable::Instance().RegisterChildFrameFactory("WenPDevice", nullptr);
    VkTemplate::CVkDeviceTemplateManager::GetInstance()->ClearMap();
    CVkDBHarnwell::GetInstance()->Release();
  }
};

VK_SHELL_TEST_MAIN(TestDemonstrationDevices)
#include "test_demonstration_devices.moc"
