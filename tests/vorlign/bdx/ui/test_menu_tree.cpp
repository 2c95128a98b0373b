// The menu tree of a device frame: which menus it shows for a user level and
// in which order, what it selects for an alarm, what it loads, what a
// disconnected device allows, and the system controller's toolbar against a
// UI interface that answers as the test says.
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include "ViewTestSupport.h"
#include "vorlign/bdx/VkMenuCondition.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/shell/VkTreeCtrl.h"
#include "QtTestMain.h"

using viewtest::Steps;
using Tree = CVkMenuTreeView;

namespace {

// A menu view that records the menus it is asked to load.
class LoadingView : public viewtest::StubView {
 public:
  // Stands in for the base's loading: no page is built. menu_ is set here because the base method
  // that would otherwise handle the menu is not called. A null menu is logged as "(null)", so such
  // a call still counts in the list.
  void LoadMenu(VkBDXData::CVkBDXMenu* menu) override {
    loaded.push_back(menu ? menu->GetText() : std::string("(null)"));
    menu_ = menu;
  }
  std::vector<std::string> loaded;
};

// The captions under an item, depth first, sub-menus indented by "-".
void Collect(QTreeWidgetItem* item, const std::string& indent, std::vector<std::string>& out) {
  for (int i = 0; i < item->childCount(); ++i) {
    out.push_back(indent + item->child(i)->text(0).toStdString());
    Collect(item->child(i), indent + "-", out);
  }
}

// Member order matters here: the tree is declared last and so destroyed first, while the view and
// the pair it was given in Load still exist. The UI scope and the box recorder are in place before
// all of them and outlive them.
struct MenuTreeRig {
  viewtest::UIScope ui;
  vkui::ModalRecorder boxes;
  std::shared_ptr<viewtest::TestPair> pair;
  LoadingView view;
  CP2MenuTreeView tree;
  explicit MenuTreeRig(const std::string& xml, int32_t type = 6) : pair(std::make_shared<viewtest::TestPair>(type)) {
    // The step log is shared by all rigs, so it is emptied here and CountSteps counts only what
    // happened since this rig was built. Two rigs alive at once would mix their steps.
    Steps().clear();
    pair->pane = viewtest::LoadPane(xml);
    // The tree has to be tall enough for the items that tests click, since a click goes to the
    // item's place in the viewport.
    tree.resize(260, 300);
    view.resize(400, 300);
  }
  // With the default of -1 no alarm picks a menu and the first one is selected. Conditions,
  // orders, user level and configuration are set up by the tests before this call, as the tree is
  // built from them.
  void Load(int alarm = -1) { tree.LoadView(&view, pair, alarm); }
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    if (tree.GetRootItem()) Collect(tree.GetRootItem(), "", out);
    return out;
  }
  // The empty string means that no item is current.
  std::string Selected() {
    QTreeWidgetItem* item = tree.GetTree()->currentItem();
    return item ? item->text(0).toStdString() : std::string();
  }
  // The search covers all depths and takes the first hit, so captions looked up this way have to
  // be unique within a tree. Null when there is none.
  QTreeWidgetItem* Item(const std::string& caption) {
    const auto found =
        tree.GetTree()->findItems(QString::fromStdString(caption), Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
  }
  // A configuration with the given parts present.
  std::shared_ptr<CSCCommonCfg> Configure(bool levels, bool sources, bool destinations, const std::string& path = "") {
    // This puts a new model into the pair. A model fetched earlier is then no longer the pair's
    // current one, so the pointer is read again right after.
    pair->CreateConfiguration(2);
    auto model = pair->GetConfiguration();
    if (!model) return nullptr;
    model->SetMaxLevelCount(16);
    if (levels) {
      p2_com_level_data level;
      // Clears the fields that are not set below. The cast to void* keeps compilers from warning
      // about memset on a class type.
      std::memset(static_cast<void*>(&level), 0, sizeof level);
      level.id = 1;
      level.levelNumber = 1;
      std::strcpy(level.name, "Video");
      std::strcpy(level.nickName, "VID");
      model->Config_Set_LevelData(&level);
    }
    // One default entry is enough, since the question before sending depends only on whether the
    // parts are present. The model owns the entry.
    if (sources) model->GetSourcesInfo().push_back(std::make_unique<p2_com_source_data>());
    if (destinations) model->GetDestinationsInfo().push_back(std::make_unique<p2_com_destination_data>());
    model->SetPathName(path);
    return model;
  }
};

// The levels are written in different ways on purpose: "L0" and "L1" restrict a menu, while the
// lower-case "l1" and "L2" leave it open to everyone.
const char* kLevels = R"(<Card>
<Menu Name="Open"/>
<Menu Name="Engineering" AuthLevel="L1"/>
<Menu Name="Factory" AuthLevel="L0"><Menu Name="Inside"/></Menu>
<Menu Name="Lower" AuthLevel="l1"/>
<Menu Name="Other" AuthLevel="L2"/>
</Card>)";

// The pane keeps plain menus and conditions in separate lists: A is menu 0, B is menu 1, and the
// condition is number 0 of its own list. Only their order values say how they interleave in the
// tree.
const char* kMerge = R"(<Card><Protocol Type="WenP"/>
<Menu Name="A"/>
<MenuConditionIf pName="LOCAL.ALIAS" Condition="Equal" Value="x">
  <Menu Name="IfMenu"/>
  <MenuConditionElse><Menu Name="ElseMenu"/></MenuConditionElse>
</MenuConditionIf>
<Menu Name="B"/>
</Card>)";

// First has a page, Status has only sub-menus, and Alarmed sits in the else-branch of a condition
// that does not hold, so it is shown. Finding it by its alarm number therefore means searching the
// branches of conditions as well as the plain menus.
const char* kStatusPages = R"(<Card><Protocol Type="WenP"/>
<Menu Name="First"><UControl Type="SCInformation"/></Menu>
<Menu Name="Status">
  <Menu Name="Matrix"><UControl Type="SCMatrixStatus"/></Menu>
  <Menu Name="Panels"><UControl Type="SCPanelStatus"/></Menu>
</Menu>
<MenuConditionIf pName="LOCAL.ALIAS" Condition="Equal" Value="never">
  <MenuConditionElse>
    <Menu Name="Alarmed"><AssociatedAlarm><AlarmID>401001</AlarmID></AssociatedAlarm><UControl Type="SCSalvoStatus"/></Menu>
  </MenuConditionElse>
</MenuConditionIf>
</Card>)";

}  // namespace

class MenuTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { shelltest::IsolateFolders(); }
  // The user level is shared by the whole process. Qt Test calls this after each test and each
  // data row, also after a failed one, so a level never carries over to the next.
  void cleanup() { viewtest::SetUserLevel(999); }

  // Level 0 sees everything, level 1 everything but L0, and 999 neither L0 nor L1. When Factory is
  // hidden, its sub-menu Inside goes with it and is not moved up.
  void accessLevelsFilterMenus_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("factory") << 0 << QStringList{"Open", "Engineering", "Factory", "-Inside", "Lower", "Other"};
    QTest::newRow("engineering") << 1 << QStringList{"Open", "Engineering", "Lower", "Other"};
    QTest::newRow("nobody") << 999 << QStringList{"Open", "Lower", "Other"};
  }
  void accessLevelsFilterMenus() {
    QFETCH(int, level);
    QFETCH(QStringList, captions);
    viewtest::SetUserLevel(level);
    MenuTreeRig rig(kLevels);
    rig.Load();
    QCOMPARE(rig.tree.GetRootItem()->text(0), QString("System Controller"));
    QStringList got;
    for (const auto& c : rig.Captions()) got << QString::fromStdString(c);
    QCOMPARE(got, captions);
  }

  // The lower order comes first and a menu wins a tie against a condition. With A at 3, the
  // condition at 1 and B at 5, the result is ElseMenu, A, B. An order of 29999 ends the list, and
  // 30000 does so too, so the test for the end is not for that one value alone.
  void menusAndConditionsMergeByOrder_data() {
    QTest::addColumn<int>("menuA");
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("menuB");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("file order") << 0 << 1 << 2 << "" << QStringList{"A", "ElseMenu", "B"};
    QTest::newRow("condition holds") << 0 << 1 << 2 << "x" << QStringList{"A", "IfMenu", "B"};
    QTest::newRow("tie: menu first") << 0 << 0 << 5 << "" << QStringList{"A", "ElseMenu", "B"};
    QTest::newRow("condition earlier") << 3 << 1 << 5 << "" << QStringList{"ElseMenu", "A", "B"};
    QTest::newRow("29999 ends the list") << 0 << 1 << 29999 << "" << QStringList{"A", "ElseMenu"};
    QTest::newRow("beyond the end key") << 0 << 1 << 30000 << "" << QStringList{"A", "ElseMenu"};
  }
  void menusAndConditionsMergeByOrder() {
    QFETCH(int, menuA);
    QFETCH(int, condition);
    QFETCH(int, menuB);
    QFETCH(QString, alias);
    QFETCH(QStringList, captions);
    MenuTreeRig rig(kMerge);
    VkBDXData::CVkBDXPane& pane = *rig.pair->pane;
    // These setters have to run before Load, which reads the orders and evaluates the condition
    // while it builds the tree.
    viewtest::MenuAt(pane, 0)->SetOrder(menuA);
    viewtest::MenuAt(pane, 1)->SetOrder(menuB);
    VkBDXData::CVkMenuCondition* c = nullptr;
    pane.GetMenuCondition(0, c);
    c->SetOrder(static_cast<uint32_t>(condition));
    if (!alias.isEmpty()) pane.SetParaValue("LOCAL.ALIAS", alias.toStdString());
    rig.Load();
    QStringList got;
    for (const auto& caption : rig.Captions()) got << QString::fromStdString(caption);
    QCOMPARE(got, captions);
  }

  void alarmCodeSelectsItsMenu() {
    MenuTreeRig rig(kStatusPages);
    rig.Load(401001);
    QCOMPARE(rig.Selected(), std::string("Alarmed"));
    // One entry only: the tree goes straight to the alarm's menu and does not load the first menu
    // on the way.
    QCOMPARE(rig.view.loaded, std::vector<std::string>{"Alarmed"});
    shelltest::SaveShot(&rig.tree, "menu_tree_alarm_selected");
  }

  void unknownAlarmCodeKeepsThePreviousOrTheFirstMenu() {
    MenuTreeRig rig(kStatusPages);
    // With nothing selected yet, an unknown code falls back to the first menu. Later, when Panels
    // is selected, another unknown code leaves it alone, and only a known code moves the
    // selection.
    rig.Load(123);
    QCOMPARE(rig.Selected(), std::string("First"));
    rig.tree.GetTree()->setCurrentItem(rig.Item("Panels"));
    QCOMPARE(rig.Selected(), std::string("Panels"));
    rig.tree.SelectMenu(987);
    QCOMPARE(rig.Selected(), std::string("Panels"));
    rig.tree.SelectMenu(401001);
    QCOMPARE(rig.Selected(), std::string("Alarmed"));
  }

  void menuWithoutPageLoadsItsFirstSubMenu() {
    MenuTreeRig rig(kStatusPages);
    rig.Load();
    // Load has already logged the first menu; clearing leaves only what the selection of Status
    // causes.
    rig.view.loaded.clear();
    rig.tree.GetTree()->setCurrentItem(rig.Item("Status"));
    QCOMPARE(rig.view.loaded, std::vector<std::string>{"Matrix"});
    // The selected menu is the sub-menu whose page is shown, not the Status menu that was picked.
    // Refresh starts from it, so it loads Matrix again.
    QCOMPARE(rig.tree.GetSelectedMenu()->GetText(), std::string("Matrix"));
    // Refresh reloads what the selected item shows.
    rig.tree.OnCommand(Tree::ID_REFRESH);
    QCOMPARE(rig.view.loaded, (std::vector<std::string>{"Matrix", "Matrix"}));
  }

  void disconnectedTreeRefusesSelectionAndDisablesCommands() {
    MenuTreeRig rig(kStatusPages);
    rig.Load();
    // Item rectangles and clicks on the viewport need a tree that is shown and laid out.
    rig.tree.show();
    rig.tree.SetConnected(false);
    rig.tree.UpdateCommandStates();
    QVERIFY(!rig.tree.FindCommand(Tree::ID_REFRESH)->isEnabled());
    QVERIFY(!rig.tree.FindCommand(Tree::ID_LOAD_FROM_FILE)->isEnabled());
    QVERIFY(rig.tree.FindCommand(Tree::ID_SAVE_TO_FILE)->isEnabled());
    // Disconnected, the tree puts the selection back to the item it had. The view must not be
    // asked for the refused menu either, so the log still holds only the first load.
    rig.tree.GetTree()->setCurrentItem(rig.Item("Matrix"));
    QCOMPARE(rig.Selected(), std::string("First"));
    // Nor by a click.
    QTreeWidget* widget = rig.tree.GetTree();
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(rig.Item("Panels")).center());
    QCOMPARE(rig.Selected(), std::string("First"));
    // Current item and selection are separate states in Qt, so a refused click has to leave both
    // untouched.
    QVERIFY(!rig.Item("Panels")->isSelected());
    QCOMPARE(rig.view.loaded, std::vector<std::string>{"First"});
    rig.tree.SetConnected(true);
    rig.tree.UpdateCommandStates();
    QVERIFY(rig.tree.FindCommand(Tree::ID_REFRESH)->isEnabled());
    // The same click works once connected, which shows that the refused one did hit the item.
    QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, widget->visualItemRect(rig.Item("Panels")).center());
    QCOMPARE(rig.Selected(), std::string("Panels"));
  }

  void toolbarFollowsTheDeviceType_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("version");
    QTest::addColumn<QList<int>>("ids");
    const QList<int> all{203, 204, 205, 250, 252, 264, 272, 32829, 32833, 32836};
    // The same list without 264, which a pair of the third version and a virtual pair do not
    // offer.
    const QList<int> noOnline{203, 204, 205, 250, 252, 272, 32829, 32833, 32836};
    QTest::newRow("pair") << 6 << 2 << all;
    QTest::newRow("pair, third version") << 6 << 3 << noOnline;
    QTest::newRow("small-scale controller") << 35 << 0 << all;
    QTest::newRow("virtual pair") << 40 << 0 << noOnline;
    // Version 0 in this table means that no configuration is created. A type that is not a
    // controller gets just the first three commands.
    QTest::newRow("other P2 device") << 9 << 0 << QList<int>{203, 204, 205};
  }
  void toolbarFollowsTheDeviceType() {
    QFETCH(int, type);
    QFETCH(int, version);
    QFETCH(QList<int>, ids);
    MenuTreeRig rig(kStatusPages, type);
    if (version) rig.pair->CreateConfiguration(version);
    rig.Load();
    QList<int> got;
    // Separators are actions as well and are skipped. An action without a ctrlId would enter the
    // list as 0 and fail the comparison, so the order and the completeness of the toolbar are both
    // checked.
    for (QAction* action : rig.tree.GetToolBar()->actions())
      if (!action->isSeparator()) got << action->property("ctrlId").toInt();
    QCOMPARE(got, ids);
    if (type == 6 && version == 2) {
      QCOMPARE(rig.tree.FindCommand(Tree::ID_SEND_TO_CONTROLLER)->text(), QString("Send to controller"));
      QVERIFY(rig.tree.FindCommand(Tree::ID_ONLINE_UPDATE)->isCheckable());
      QCOMPARE(rig.tree.FindCommand(Tree::ID_LOADED_FROM_FILE)->toolTip(), QString("Loaded From File"));
    }
  }

  // The question names just the parts that are missing, in the order levels, sources,
  // destinations: two are joined by "or", and three get a comma as well. With nothing missing
  // there is no question at all.
  void sendAsksWhatIsMissing_data() {
    QTest::addColumn<bool>("levels");
    QTest::addColumn<bool>("sources");
    QTest::addColumn<bool>("destinations");
    QTest::addColumn<QString>("question");
    QTest::newRow("levels and destinations")
        << false << true << false
        << "The current configuration has no levels or desternations.  Send this configuration to the controller?";
    QTest::newRow("all three") << false << false << false
                               << "The current configuration has no levels, sources or desternations.  Send this "
                                  "configuration to the controller?";
    QTest::newRow("sources") << true << false << true
                             << "The current configuration has no sources.  Send this configuration to the controller?";
    QTest::newRow("nothing") << true << true << true << "";
  }
  void sendAsksWhatIsMissing() {
    QFETCH(bool, levels);
    QFETCH(bool, sources);
    QFETCH(bool, destinations);
    QFETCH(QString, question);
    // A fresh rig for each answer also empties the step log, so the count of sends belongs to this
    // answer alone.
    for (const int answer : {IDNO, IDYES}) {
      MenuTreeRig rig(kStatusPages);
      QVERIFY(rig.Configure(levels, sources, destinations));
      rig.Load();
      // The answer is queued first, because the box opens and has to be answered inside OnCommand.
      rig.boxes.AnswerBoxes({answer});
      rig.tree.OnCommand(Tree::ID_SEND_TO_CONTROLLER);
      if (question.isEmpty()) {
        QVERIFY(rig.boxes.Boxes().empty());
        QCOMPARE(viewtest::CountSteps("ui:Send"), 1);
        // Without a box the answer plays no part, so a second round would only repeat this one.
        break;
      }
      QCOMPARE(static_cast<int>(rig.boxes.Boxes().size()), 1);
      QCOMPARE(rig.boxes.Boxes()[0].text, question);
      QCOMPARE(rig.boxes.Boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
      QCOMPARE(viewtest::CountSteps("ui:Send"), answer == IDYES ? 1 : 0);
    }
  }

  // Both commands work on the pair's configuration. With none created they have to return before
  // they reach the UI interface, so neither a send nor a save is logged.
  void noConfigurationMeansNoSend() {
    MenuTreeRig rig(kStatusPages);
    rig.Load();
    rig.tree.OnCommand(Tree::ID_SEND_TO_CONTROLLER);
    rig.tree.OnCommand(Tree::ID_SAVE_TO_FILE);
    QCOMPARE(viewtest::CountSteps("ui:Send") + viewtest::CountSteps("ui:Save"), 0);
  }

  void saveUpdatesTheFileLabelEvenWhenCancelled() {
    for (const bool saved : {false, true}) {
      MenuTreeRig rig(kStatusPages);
      // The two paths also cover both separators: the label shows what follows the last slash or
      // the last backslash.
      QVERIFY(rig.Configure(true, true, true, saved ? "/srv/configs/studio.cfg" : "C:\\Configs\\old.cfg"));
      rig.Load();
      rig.ui.ui->saveResult = saved;
      rig.tree.OnCommand(Tree::ID_SAVE_TO_FILE);
      QCOMPARE(viewtest::CountSteps("ui:Save"), 1);
      auto* label = rig.tree.GetToolBar()->findChild<QLabel*>();
      QVERIFY(label);
      QCOMPARE(label->property("ctrlId").toInt(), static_cast<int>(Tree::ID_FILE_LABEL));
      QCOMPARE(label->text(), saved ? QString("File: studio.cfg") : QString("File: old.cfg"));
      if (saved) {
        rig.tree.show();
        shelltest::SaveShot(&rig.tree, "menu_tree_toolbar");
      }
    }
  }

  void commandStatesFollowTheTable() {
    MenuTreeRig rig(kStatusPages);
    auto model = rig.Configure(true, true, true);
    QVERIFY(model);
    rig.Load();
    // FindCommand's result is used without a null check, so ask only for ids that this toolbar
    // has. A version 2 system controller has the full set.
    const auto enabled = [&rig](int id) { return rig.tree.FindCommand(id)->isEnabled(); };
    rig.tree.UpdateCommandStates();
    QVERIFY(enabled(Tree::ID_REFRESH) && enabled(Tree::ID_SEND_TO_CONTROLLER) && enabled(Tree::ID_GET_FROM_CONTROLLER));
    QVERIFY(!enabled(Tree::ID_CANCEL));
    QVERIFY(!enabled(Tree::ID_HELP));
    QVERIFY(!rig.tree.FindCommand(Tree::ID_ONLINE_UPDATE)->isChecked());
    QVERIFY(!rig.tree.FindCommand(Tree::ID_LOADED_FROM_FILE)->isChecked());

    // Online update: transfers off, the check mark on.
    model->SetOnlineUpdating(1);
    // Cancel, Help and the loaded-from-file mark were all off above. They come on now that the
    // pair has a help document, the view is busy and the UI interface reports the configuration
    // command as enabled.
    rig.pair->help = "/usr/share/doc/vorlign/controller.pdf";
    rig.view.SetBusy(true);
    rig.ui.ui->configCommandEnabled = true;
    rig.tree.UpdateCommandStates();
    QVERIFY(!enabled(Tree::ID_SEND_TO_CONTROLLER) && !enabled(Tree::ID_GET_FROM_CONTROLLER));
    QVERIFY(rig.tree.FindCommand(Tree::ID_ONLINE_UPDATE)->isChecked());
    QVERIFY(enabled(Tree::ID_CANCEL) && enabled(Tree::ID_HELP));
    QVERIFY(rig.tree.FindCommand(Tree::ID_LOADED_FROM_FILE)->isChecked());

    // Disconnected: the check mark goes, the transfers stay off.
    rig.tree.SetConnected(false);
    // Online updating ends at the same time, so it can no longer be what keeps the transfers off:
    // the lost connection alone does. Saving needs no connection and stays available.
    model->SetOnlineUpdating(0);
    rig.tree.UpdateCommandStates();
    QVERIFY(!rig.tree.FindCommand(Tree::ID_ONLINE_UPDATE)->isChecked());
    QVERIFY(!enabled(Tree::ID_SEND_TO_CONTROLLER) && !enabled(Tree::ID_REFRESH));
    QVERIFY(enabled(Tree::ID_SAVE_TO_FILE));
  }

  // Every controller's toolbar names its file after a load (an offline one
  // too), shows nothing without one, and the indicator carries its caption.
  void fileLabelAndIndicatorOfEveryController_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("system controller") << 6;
    QTest::newRow("offline controller") << 40;
  }
  void fileLabelAndIndicatorOfEveryController() {
    QFETCH(int, type);
    MenuTreeRig rig(kStatusPages, type);
    QVERIFY(rig.Configure(true, true, true, ""));
    rig.Load();
    auto* label = rig.tree.GetToolBar()->findChild<QLabel*>();
    QVERIFY(label);
    rig.tree.OnCommand(Tree::ID_SAVE_TO_FILE);  // refused or not: no file yet
    QCOMPARE(label->text(), QString());
    rig.pair->GetConfiguration()->SetPathName("/srv/offline.cfg");
    rig.tree.OnCommand(Tree::ID_SAVE_TO_FILE);  // the label follows the configuration's file
    QCOMPARE(label->text(), QString("File: offline.cfg"));
    QToolButton* indicator = nullptr;
    // QToolBar makes a QToolButton for each plain action, so the indicator's button is found
    // through its default action.
    for (QToolButton* b : rig.tree.GetToolBar()->findChildren<QToolButton*>())
      if (b->defaultAction() == rig.tree.FindCommand(Tree::ID_LOADED_FROM_FILE)) indicator = b;
    QVERIFY(indicator);
    QCOMPARE(indicator->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    QCOMPARE(indicator->text(), QString("Loaded From File"));
  }

  // The controller came back and its configuration was taken: the label no
  // longer names the file loaded into the model it replaced.
  void aModelPutInPlaceLeavesTheLabelWithItsOwnFile() {
    MenuTreeRig rig(kStatusPages);
    QVERIFY(rig.Configure(true, true, true, "/srv/configs/saved1.cfg"));
    rig.Load();
    rig.ui.ui->loadResult = true;
    rig.tree.OnCommand(Tree::ID_LOAD_FROM_FILE);
    auto* label = rig.tree.GetToolBar()->findChild<QLabel*>();
    QCOMPARE(label->text(), QString("File: saved1.cfg"));
    rig.tree.UpdateCommandStates();
    QCOMPARE(label->text(), QString("File: saved1.cfg"));  // the same model keeps its label
    // The new model has no path yet. The next state update notices that the pair holds another
    // model and clears the label, though no command was run.
    rig.pair->CreateConfiguration(2);
    rig.tree.UpdateCommandStates();
    QCOMPARE(label->text(), QString());
    rig.pair->CreateConfiguration(2);
    rig.pair->GetConfiguration()->SetPathName("/srv/configs/next.cfg");
    rig.tree.UpdateCommandStates();
    QCOMPARE(label->text(), QString("File: next.cfg"));
    // The same model taken from the controller names no file any more.
    rig.pair->GetConfiguration()->SetPathName("");
    rig.tree.UpdateCommandStates();
    QCOMPARE(label->text(), QString());
  }

  void transferCommandsRefreshOnlyOnSuccess() {
    MenuTreeRig rig(kStatusPages);
    QVERIFY(rig.Configure(true, true, true, "/srv/a.cfg"));
    rig.Load();
    rig.view.loaded.clear();
    // While the interface reports failure, neither command may reload the page, so the log stays
    // empty. On success each of them reloads the selected menu once, which gives First twice.
    rig.ui.ui->uploadResult = false;
    rig.ui.ui->loadResult = false;
    rig.tree.OnCommand(Tree::ID_GET_FROM_CONTROLLER);
    rig.tree.OnCommand(Tree::ID_LOAD_FROM_FILE);
    QVERIFY(rig.view.loaded.empty());
    rig.ui.ui->uploadResult = true;
    rig.ui.ui->loadResult = true;
    rig.tree.OnCommand(Tree::ID_GET_FROM_CONTROLLER);
    rig.tree.OnCommand(Tree::ID_LOAD_FROM_FILE);
    QCOMPARE(rig.view.loaded, (std::vector<std::string>{"First", "First"}));
    QCOMPARE(rig.tree.GetToolBar()->findChild<QLabel*>()->text(), QString("File: a.cfg"));
    rig.ui.ui->onlineAllowed = false;
    rig.tree.OnCommand(Tree::ID_ONLINE_UPDATE);
    // Still two entries: a refused online update does not reload. RefreshIfOnlineUpdateAllowed
    // returns 0 in that case, and 1 together with a third load once it is allowed.
    QCOMPARE(rig.view.loaded.size(), size_t(2));
    QCOMPARE(rig.tree.RefreshIfOnlineUpdateAllowed(), 0);
    rig.ui.ui->onlineAllowed = true;
    QCOMPARE(rig.tree.RefreshIfOnlineUpdateAllowed(), 1);
    QCOMPARE(rig.view.loaded.size(), size_t(3));
  }
};

VK_QTEST_MAIN(MenuTreeTest)
#include "test_menu_tree.moc"
