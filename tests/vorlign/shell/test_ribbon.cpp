// The ribbon and the command table: the layout in both work modes, the
// enable and check rules and what makes them change, every command reaching
// its handler, the styles, right-to-left, help, and the ribbon's minimised
// state kept in the settings.
#include <QApplication>
#include <QDockWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "../uiinterfaces/FakeUIInterface.h"
#include "CommandTestSupport.h"
#include "ScriptedUiServices.h"
#include "ShellTestSupport.h"
#include "platform/Settings.h"
#include "vkdialog/ModalRecorder.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "QtWait.h"

namespace {

// One ribbon group: its string id and the command ids of its buttons from first to last. The
// expected tables and ReadRibbon() both use this shape, so that Describe() can turn either into
// text for one comparison.
struct GroupLayout {
  int group;
  std::vector<int> ids;
};
struct TabLayout {
  QString caption;
  std::vector<GroupLayout> groups;
};

// The ribbon with WorkMode 0. The order of tabs, groups and ids counts, because the comparison is
// made on the joined text. The captions keep their "&" as the tab text does.
const std::vector<TabLayout> kNormalRibbon = {
    {"&Settings", {{71, {73, 86}}}},
    {"&View", {{75, {59393, 76, 97, 77, 87, 102, 72}}, {78, {79, 57651, 57652, 99}}, {80, {81}}, {104, {106}}}},
    {"&Tools", {{83, {84, 85, 108, 107}}}},
    {"&Help", {{89, {109, 90, 91}}}},
};

// The ribbon with WorkMode 1. Against the normal one, Settings loses 86 and gains group 92 with
// 93, while View loses 102 and the whole group 104. Tools and Help are the same.
const std::vector<TabLayout> kDemonstrationRibbon = {
    {"&Settings", {{71, {73}}, {92, {93}}}},
    {"&View", {{75, {59393, 76, 97, 77, 87, 72}}, {78, {79, 57651, 57652, 99}}, {80, {81}}}},
    {"&Tools", {{83, {84, 85, 108, 107}}}},
    {"&Help", {{89, {109, 90, 91}}}},
};

// Reads the layout back from the live widgets: each tab page's direct children are its groups, and
// each group's direct tool buttons are its commands. Qt lists children in the order they were
// added, which gives the order the tables expect.
std::vector<TabLayout> ReadRibbon(CRibbonBar* ribbon) {
  std::vector<TabLayout> tabs;
  for (int i = 0; i < ribbon->count(); ++i) {
    TabLayout tab{ribbon->tabText(i), {}};
    for (QWidget* group : ribbon->widget(i)->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      // A direct child without the stringId property would read as group 0, so a stray widget on a
      // tab page shows up as a difference in the layout.
      GroupLayout g{group->property("stringId").toInt(), {}};
      for (QToolButton* b : group->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        g.ids.push_back(CRibbonBar::ControlId(b));
      tab.groups.push_back(g);
    }
    tabs.push_back(tab);
  }
  return tabs;
}

// Flattens a layout to one line, so that a failed QCOMPARE prints both ribbons in readable form.
// The first normal tab becomes "&Settings:71{73,86}", and tabs are joined by " | ".
QString Describe(const std::vector<TabLayout>& tabs) {
  QStringList out;
  for (const TabLayout& t : tabs) {
    QStringList groups;
    for (const GroupLayout& g : t.groups) {
      QStringList ids;
      for (int id : g.ids) ids << QString::number(id);
      groups << QString("%1{%2}").arg(g.group).arg(ids.join(","));
    }
    out << t.caption + ":" + groups.join(" ");
  }
  return out.join(" | ");
}

// Gives the first action that carries the command id, or null when there is none. The callers use
// the result at once, so they ask for ids that stand in a menu.
QAction* MenuItem(CMainFrame& frame, int id) {
  QList<QAction*> items = frame.FindCommandActions(id);
  return items.isEmpty() ? nullptr : items.first();
}

// A frame that cannot build its ribbon.
class FrameWithoutRibbon : public CMainFrame {
 public:
  using CMainFrame::CMainFrame;

 protected:
  bool CreateRibbonBar() override { return false; }
};

// The USB box UI that opens consoles without a device.
class CountingConsoleUI : public vktest::FakeUIInterface {
 public:
  // Counts the call and then leaves the answer to the base fake, so a test can tell how often a
  // console was asked for.
  bool OpenNewConsole(const CVkDevicePtr& device) override {
    ++consoles;
    return vktest::FakeUIInterface::OpenNewConsole(device);
  }
  // The count is not set back between commands: the first console command is checked for 1 and the
  // next one for 2.
  int consoles = 0;
};

}  // namespace

class TestRibbon : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init() before each test function. The workspace object and the application's
  // direction outlive a single test, so what an earlier test left on disk or in memory is put back
  // here.
  void init() {
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
    // The settings file keeps the ribbon's minimised state. Left over from an earlier test, it
    // would make the next frame start with a minimised ribbon.
    std::filesystem::remove(platform::settings::SettingsFile());
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><Options StyleINI=\"OFFICE2007SILVER.INI\"/>");
    // The work mode and direction are also set on the shared workspace object itself, besides the
    // file written above.
    CVkWorkSpace::GetInstance()->SetWorkMode(0);
    CVkWorkSpace::GetInstance()->SetRightToLeft(0);
    QApplication::setLayoutDirection(Qt::LeftToRight);  // a test that turned the program leaves it so
    shelltest::ResetAuthority(0);
  }

  // Each mode gets its own rig inside the loop, so the first frame is gone before the second is
  // built from the rewritten workspace.
  void layoutInBothWorkModes() {
    for (int mode : {0, 1}) {
      shelltest::WriteWorkspace(mode == 0 ? "<Configure WorkMode=\"0\"/><Options StyleINI=\"OFFICE2007SILVER.INI\"/>"
                                          : "<Configure WorkMode=\"1\"/><Options StyleINI=\"OFFICE2007SILVER.INI\"/>");
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      CMainFrame& frame = *rig.frame;
      QCOMPARE(Describe(ReadRibbon(frame.GetRibbonBar())), Describe(mode == 0 ? kNormalRibbon : kDemonstrationRibbon));
      // The system button's File popup holds Exit.
      QToolButton* system = frame.GetRibbonBar()->GetSystemButton();
      QVERIFY(system && system->menu());
      QCOMPARE(system->menu()->title(), QString("&File"));
      QCOMPARE(system->menu()->actions().size(), 1);
      QCOMPARE(system->menu()->actions()[0]->text(), QString("E&xit"));
      // The action's data holds the command id. 57665 is the command that closes the frame.
      QCOMPARE(system->menu()->actions()[0]->data().toInt(), 57665);
      // Appearance: the Style popup and Right To Left.
      QToolButton* appearance = shelltest::Control(frame, 232);
      QVERIFY(appearance && appearance->menu());
      QCOMPARE(appearance->text(), QString("Appearance"));
      QList<QAction*> options = appearance->menu()->actions();
      QCOMPARE(options.size(), 3);
      QCOMPARE(options[0]->text(), QString("Style"));
      QVERIFY(options[1]->isSeparator());
      QCOMPARE(options[2]->text(), QString("Right To Left"));
      QCOMPARE(options[2]->data().toInt(), 32803);
      QStringList styles;
      // Id and caption are joined into one string, so a wrong order, a wrong id and a wrong text
      // all fail the same comparison. The captions are compared letter for letter.
      for (QAction* a : options[0]->menu()->actions()) styles << QString("%1 %2").arg(a->data().toInt()).arg(a->text());
      QCOMPARE(styles, QStringList({"32798 Blue", "32799 Black", "32800 Silver", "32801 Aqua", "32802 Demostration"}));
      // One "&" shows of "Alarms && Events".
      QCOMPARE(shelltest::Control(frame, 77)->text(), QString("Alarms && Events"));
      QVERIFY(!shelltest::Control(frame, 77)->toolTip().isEmpty());
      // The style commands: disabled in demonstration mode; the style INI's
      // command carries the check mark; "Demostration" never does.
      QCOMPARE(frame.GetCurrentStyleCommand(), 32800);
      // Enabled and checked are independent: in demonstration mode the four styles cannot be
      // chosen, but 32800 keeps its check mark because the workspace still names the silver style.
      for (int id : {32798, 32799, 32800, 32801}) {
        QCOMPARE(frame.GetCommandUI(id).enabled, mode == 0);
        QCOMPARE(MenuItem(frame, id)->isEnabled(), mode == 0);
        QCOMPARE(MenuItem(frame, id)->isChecked(), id == 32800);
      }
      QVERIFY(!MenuItem(frame, 32802)->isEnabled());
      QVERIFY(!MenuItem(frame, 32802)->isChecked());
      QVERIFY(MenuItem(frame, 32803)->isEnabled());
      // The Tools commands stand enabled for every user in every mode.
      for (int id : {84, 85, 107, 108}) {
        QVERIFY2(shelltest::Control(frame, id), qPrintable(QString::number(id)));
        QVERIFY2(shelltest::Control(frame, id)->isEnabled(), qPrintable(QString::number(id)));
      }
      // 86 is on the ribbon in normal mode only and 93 in demonstration mode only, so each is
      // looked up just in its own mode.
      if (mode == 0) QVERIFY(shelltest::Control(frame, 86)->isEnabled());
      if (mode == 1) QVERIFY(shelltest::Control(frame, 93)->isEnabled());
      // Every large command shows its picture at the full size.
      for (QToolButton* b : frame.GetRibbonBar()->findChildren<QToolButton*>())
        if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon && !b->icon().isNull())
          QVERIFY2(std::max(b->icon().actualSize(b->iconSize()).width(),
                            b->icon().actualSize(b->iconSize()).height()) == b->iconSize().width(),
                   qPrintable(b->text()));
      frame.resize(1100, 700);
      frame.show();
      QVERIFY(vktest::WaitForWindowExposed(&frame));
      // Tab 1 is View, the tab with the most groups, so the saved picture shows the most of the
      // layout.
      frame.GetRibbonBar()->setCurrentIndex(1);
      shelltest::SaveShot(frame.GetRibbonBar(), mode == 0 ? "shell_ribbon_normal" : "shell_ribbon_demonstration");
      if (mode == 0) shelltest::SaveShot(&frame, "shell_ribbon_frame");
    }
  }

  void styleCommandsKeepTheStyleSetting() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    // The workspace starts with silver. Silver therefore comes last, so that each of the four
    // commands really changes the style.
    const struct {
      int id;
      const char* ini;
    } styles[] = {{32798, "OFFICE2007BLUE.INI"},
                  {32799, "OFFICE2007BLACK.INI"},
                  {32801, "OFFICE2007AQUA.INI"},
                  {32800, "OFFICE2007SILVER.INI"}};
    for (const auto& s : styles) {
      MenuItem(frame, s.id)->trigger();
      QCOMPARE(CVkWorkSpace::GetInstance()->GetStyleINI(), std::string(s.ini));
      QCOMPARE(frame.GetCurrentStyleCommand(), s.id);
      // The check mark moves with the choice: after each command exactly one of the four items is
      // checked.
      for (int id : {32798, 32799, 32800, 32801}) QCOMPARE(MenuItem(frame, id)->isChecked(), id == s.id);
    }
    // 32802 stands in the Style popup, but running it is refused.
    QVERIFY(!frame.OnCommand(32802));
    // An unknown style name checks nothing.
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/><Options StyleINI=\"MINE.INI\"/>");
    // A second frame is created so that the rewritten workspace is used; the first one was set up
    // with the silver style.
    shelltest::FrameRig other;
    QCOMPARE(other.Create(), 0);
    QCOMPARE(other.frame->GetCurrentStyleCommand(), 0);
  }

  void consoleIsDisabledForFactory() {
    // Password mode has to be on before the frame is created. With it off the program starts
    // logged in as Engineering, and there would be no login to make.
    shelltest::ResetAuthority(1);
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    QVERIFY(shelltest::Control(frame, 106)->isEnabled());  // nobody logged in
    vkui::ModalRecorder modal;
    // The answer is set up before the command runs, because the login dialog is modal and
    // OnCommand() returns only after it has closed. The script fills the name and password fields
    // and presses OK.
    modal.AnswerModal([](QDialog& d) {
      return shelltest::TypeAndOk(d, {{1021, "Factory"}, {1024, shelltest::kFactoryPassword}});
    });
    // 112 works both ways: with nobody logged in it opens the login, and with a user logged in it
    // logs out, as the second call below does.
    QVERIFY(frame.OnCommand(112));
    QCOMPARE(CVkAuthority::GetInstance()->GetCurrentUserLevel(), 0);
    QVERIFY(!shelltest::Control(frame, 106)->isEnabled());
    // The rule is checked in three places: on the ribbon button, in the command's state and in
    // OnCommand(), which must refuse even when called past the button.
    QVERIFY(!frame.GetCommandUI(106).enabled);
    QVERIFY(!frame.OnCommand(106));                        // a disabled command does not run
    QVERIFY(shelltest::Control(frame, 102)->isEnabled());  // Console View: always allowed
    QVERIFY(frame.OnCommand(112));                         // logout
    QVERIFY(shelltest::Control(frame, 106)->isEnabled());
  }

  void tabCommandsFollowTheActiveTab() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    // Without a tab there is nothing to close or to switch to, so both commands start disabled.
    QVERIFY(!shelltest::Control(frame, 79)->isEnabled());
    QVERIFY(!shelltest::Control(frame, 81)->isEnabled());
    QMdiArea* mdi = frame.GetMdiArea();
    QMdiSubWindow* first = mdi->addSubWindow(new QWidget);
    first->setWindowTitle("Frame A");
    first->show();
    QMdiSubWindow* second = mdi->addSubWindow(new QWidget);
    second->setWindowTitle("Frame B");
    second->show();
    QMdiSubWindow* untitled = mdi->addSubWindow(new QWidget);  // a view that has no title
    untitled->show();
    mdi->setActiveSubWindow(second);
    QVERIFY(shelltest::Control(frame, 79)->isEnabled());
    QVERIFY(shelltest::Control(frame, 81)->isEnabled());
    // Switch Windows lists the tabs, the current one checked, and goes there.
    QMenu* list = shelltest::Control(frame, 81)->menu();
    // The list is filled when the menu is about to show. Sending the signal by hand fills it
    // without opening a popup that would wait for the user.
    QMetaObject::invokeMethod(list, "aboutToShow");
    QCOMPARE(list->actions().size(), 3);
    // Entries are numbered from 1 with the digit as access key. The third tab has no title and so
    // gets the "(Untitled)" text.
    QCOMPARE(list->actions()[0]->text(), QString("&1 Frame A"));
    QCOMPARE(list->actions()[2]->text(), QString("&3 (Untitled)"));
    QVERIFY(list->actions()[1]->isChecked());
    list->actions()[0]->trigger();
    QCOMPARE(mdi->currentSubWindow(), first);
    // Close All releases each tab's device and closes every tab.
    vktest::FakeManager fakes({static_cast<uint16_t>(DeviceType::Dorrin)});
    vktest::ScopedManager scope(*fakes.manager);
    auto device = vktest::MakeDevice("A", DeviceType::Dorrin);
    // Just the first of the three tabs is given a device, so closing all of them must lead to
    // exactly one ViewDisconnect.
    frame.SetTabDevice(first, device);
    QVERIFY(frame.OnCommand(79));
    // A closed sub-window may leave the list only once events have been handled, so the test waits
    // for the list to empty before it looks at the commands.
    VK_TRY_VERIFY(mdi->subWindowList().isEmpty());
    QCOMPARE(fakes.Ui(DeviceType::Dorrin)->CallNames(), std::vector<std::string>{"ViewDisconnect"});
    QVERIFY(!shelltest::Control(frame, 79)->isEnabled());
    QVERIFY(!shelltest::Control(frame, 81)->isEnabled());
    // With the last tab gone the command is refused again, as it was disabled at the start.
    QVERIFY(!frame.OnCommand(79));
  }

  void paneChecksFollowTheDocks() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    // Maps each View command to the pane it shows or hides. Pane 53 is the one that starts closed,
    // so 102 is the one that starts unchecked.
    const std::map<int, int> panes = {{76, 50}, {77, 51}, {97, 52}, {102, 53}};
    for (const auto& [command, pane] : panes) QCOMPARE(shelltest::Control(frame, command)->isChecked(), pane != 53);
    // Closing the pane directly goes past the command, so the check mark has to follow the dock's
    // own visibility and not a count of clicks.
    frame.GetSpecificPane(51)->close();  // by the pane's own close box
    QVERIFY(!shelltest::Control(frame, 77)->isChecked());
    QTest::mouseClick(shelltest::Control(frame, 77), Qt::LeftButton);
    QVERIFY(!frame.GetSpecificPane(51)->isHidden());
    QVERIFY(shelltest::Control(frame, 77)->isChecked());
    QTest::mouseClick(shelltest::Control(frame, 76), Qt::LeftButton);
    QVERIFY(frame.GetSpecificPane(50)->isHidden());
    QVERIFY(!shelltest::Control(frame, 76)->isChecked());
    // Showing a pane from code must bring the check mark back as well, not just a click on the
    // button.
    frame.GetSpecificPane(50)->show();
    QVERIFY(shelltest::Control(frame, 76)->isChecked());
    // The status bar and the ribbon itself.
    QVERIFY(shelltest::Control(frame, 59393)->isChecked());
    QVERIFY(frame.OnCommand(59393));
    QVERIFY(frame.statusBar()->isHidden());
    QVERIFY(!shelltest::Control(frame, 59393)->isChecked());
    // The tick of 72 means that the ribbon is open in full, so minimising the ribbon clears it.
    QVERIFY(shelltest::Control(frame, 72)->isChecked());
    QVERIFY(frame.OnCommand(72));
    QVERIFY(frame.GetRibbonBar()->IsMinimized());
    QVERIFY(!shelltest::Control(frame, 72)->isChecked());
    shelltest::SaveShot(&frame, "shell_ribbon_minimised");
    // A double click on a tab brings it back.
    QTabBar* tabs = frame.GetRibbonBar()->tabBar();
    QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    QVERIFY(!frame.GetRibbonBar()->IsMinimized());
    QVERIFY(shelltest::Control(frame, 72)->isChecked());
  }

  void aDoubleClickTogglesTheRibbonAndAClickOnlySelects() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    CRibbonBar* ribbon = frame.GetRibbonBar();
    QTabBar* tabs = ribbon->tabBar();
    // What a real double click delivers: press, release, double click, release.
    auto doubleClick = [tabs](int index) {
      // The place is worked out at each call from the tab's present rectangle, so it is right for
      // a minimised ribbon too.
      const QPoint at = tabs->tabRect(index).center();
      QTest::mousePress(tabs, Qt::LeftButton, {}, at);
      QTest::mouseRelease(tabs, Qt::LeftButton, {}, at);
      QTest::mouseDClick(tabs, Qt::LeftButton, {}, at);
      QTest::mouseRelease(tabs, Qt::LeftButton, {}, at);
    };
    // The 600 ms wait before the click keeps it apart from the click before. Sent at once, it
    // could be taken for the second half of a double click.
    auto click = [tabs](int index) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center(), 600); };
    doubleClick(0);
    QVERIFY(ribbon->IsMinimized());
    QCOMPARE(frame.GetCommandUI(72).checked, 0);
    // A click on another tab of the minimised ribbon selects it and nothing more.
    click(1);
    QCOMPARE(ribbon->currentIndex(), 1);
    QVERIFY(ribbon->IsMinimized());
    QCOMPARE(frame.GetCommandUI(72).checked, 0);
    // The first double click minimised the ribbon and the single click left it so, which is why
    // this one opens it.
    doubleClick(1);
    QVERIFY(!ribbon->IsMinimized());
    QCOMPARE(frame.GetCommandUI(72).checked, 1);
    // Minimised through View's tick: a click keeps it so, and the tick agrees.
    QVERIFY(frame.OnCommand(72));
    QVERIFY(ribbon->IsMinimized());
    // The ribbon was minimised by the command this time and not by a double click; a single click
    // must treat both the same.
    click(2);
    QVERIFY(ribbon->IsMinimized());
    QVERIFY(!shelltest::Control(frame, 72)->isChecked());
    doubleClick(2);
    QVERIFY(!ribbon->IsMinimized());
    QVERIFY(shelltest::Control(frame, 72)->isChecked());
  }

  void everyCommandReachesItsHandler() {
    // The manager's factory hands this pointer over in a unique_ptr, so the manager owns the
    // object and the test just looks at it. The factory must not run twice, or two owners would
    // delete the same object.
    auto* console = new CountingConsoleUI;
    CVkDeviceUIInterfaceManager manager({{static_cast<uint16_t>(DeviceType::Dorrin),
                                          [console] { return std::unique_ptr<CVkDeviceUIInterface>(console); }}});
    CVkDeviceUIInterfaceManager::Install(&manager);
    // Declared after the manager, the rig is destroyed before it, so the frame does not outlive
    // the device interfaces it works with.
    shelltest::FrameRig rig;
    std::vector<QUrl> opened;
    // Set before Create() so that the frame uses it. It records the address and reports success,
    // and no browser is started.
    rig.options.openUrl = [&opened](const QUrl& url) {
      opened.push_back(url);
      return true;
    };
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    // Records each modal dialog, so that commands which open one can be checked by the class name
    // of the last dialog seen.
    vkui::ModalRecorder modal;
    // The help file for command 90.
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // Remembered so that the clean-up at the end removes the help folder only if this test made
    // it.
    const bool helpFolderWasThere = std::filesystem::exists(ws->GetHelpPath());
    // The process id keeps the name apart from that of another test process running at the same
    // time.
    std::string helpName = "vorlign-test-help-" + std::to_string(::getpid()) + ".html";
    shelltest::WriteFile(ws->GetHelpPath() / helpName, "<html/>");
    const std::string helpFile = (ws->GetHelpPath() / helpName).string();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" HelpFile=\"" + helpName + "\"/>");
    // The frame already exists, so the new HelpFile setting has to be loaded into the shared
    // workspace by hand.
    ws->LoadWorkSpace();

    vktest::ScriptedUiServices files;
    files.QueueFile("");  // the diagnostic zip: cancelled
    // Gives an empty name as long as no dialog has been recorded, so a command that opens nothing
    // fails its check and back() is not called on an empty list.
    auto lastModal = [&modal] { return modal.Modals().empty() ? QString() : modal.Modals().back().className; };
    // Builds the check for a pane command. The pane number is captured by value because the
    // returned function outlives this call. Panes 50, 51 and 52 start open, so one run must leave
    // them hidden.
    auto paneToggles = [&frame](int pane) {
      return [&frame, pane] { return frame.GetSpecificPane(pane)->isHidden(); };
    };
    // Each id with what shows that its handler ran.
    const std::vector<std::pair<int, std::function<bool()>>> cases = {
        {73, [&] { return lastModal() == "CVkDlgInit"; }},
        {112, [&] { return lastModal() == "CVkDlgChangePwd" || CVkAuthority::GetInstance()->IsLoggedOut(); }},
        {181, [&] { return lastModal() == "CVkDlgLogin"; }},
        {113, [&] { return lastModal() == "CVkDlgChangePwd"; }},
        {182, [&] { return lastModal() == "CVkDlgChangePwd"; }},
        {76, paneToggles(50)},
        {77, paneToggles(51)},
        {97, paneToggles(52)},
        {102, [&] { return console->consoles == 1; }},
        {72, [&] { return frame.GetRibbonBar()->IsMinimized(); }},
        {99, [&] { return !frame.GetSpecificPane(51)->isHidden(); }},
        {81, [] { return true; }},
        {35001, [] { return true; }},
        {232, [] { return true; }},
        {57664, [] { return true; }},
        {106, [&] { return console->consoles == 2; }},
        {90, [&] { return opened.size() == 1 && opened[0] == QUrl::fromLocalFile(QString::fromStdString(helpFile)); }},
        {32798, [&] { return ws->GetStyleINI() == "OFFICE2007BLUE.INI"; }},
        {32799, [&] { return ws->GetStyleINI() == "OFFICE2007BLACK.INI"; }},
        {32800, [&] { return ws->GetStyleINI() == "OFFICE2007SILVER.INI"; }},
        {32801, [&] { return ws->GetStyleINI() == "OFFICE2007AQUA.INI"; }},
        {32803, [&] { return frame.isRightToLeft() && ws->GetRightToLeft() == 1; }},
        {59393, [&] { return frame.statusBar()->isHidden(); }},
        {32844, [&] { return frame.GetMdiArea()->subWindowList().isEmpty(); }},
        {79, [&] { return frame.GetMdiArea()->subWindowList().isEmpty(); }},
        {109, [&] { return files.FileDialogs().size() == 1 && files.FileDialogs()[0].save; }},
        {84, [&] { return !files.BoxTexts().empty() || !files.FileDialogs().empty(); }},
        {85, [&] { return !files.BoxTexts().empty() || !files.FileDialogs().empty(); }},
        {107, [&] { return lastModal() == "CVkDownloadFileDialog"; }},
        {108, [&] { return lastModal() == "CVkDlgSelectCfgDevType" || !files.BoxTexts().empty(); }},
        {86, [&] { return lastModal() == "NetworkCfg::CDlgNetworkCfg"; }},
        {91, [&] { return lastModal() == "CVkDlgAbout"; }},
        {93, [&] { return lastModal().contains("CDlgTemplateManager"); }},
        {87, [&] { return frame.GetMdiArea()->currentSubWindow()->widget()->findChild<QDockWidget*>()->isHidden(); }},
        {57651, [&] { return ws->GetTiledViews() == 1; }},
        {57652, [&] { return ws->GetTiledViews() == 1; }},
        {32846, [] { return true; }},
        {32845, [] { return true; }},
        {32843, [] { return true; }},
        {57665, [&] { return frame.IsClosed(); }},
    };
    std::set<int> covered;
    // The order of the list matters. 112 needs a user logged in and leaves none, the two console
    // commands are counted one after the other, and 57665 closes the frame, so it has to stand
    // last.
    for (const auto& [id, ran] : cases) {
      // The scripted file services are in place just for these four commands. They are cleared
      // first so that a check sees the boxes and file dialogs of its own command and not those of
      // an earlier one.
      if (id == 109 || id == 84 || id == 85 || id == 108) {
        files.Clear();
        SetUiServices(&files);
      }
      covered.insert(id);
      // 99 restores the default layout. Pane 51 is closed beforehand, since a pane that was open
      // already would prove nothing.
      if (id == 99) frame.GetSpecificPane(51)->close();
      if (id == 87) {
        // The menu-tree command needs an active device view.
        QMdiSubWindow* tab = frame.GetMdiArea()->addSubWindow(new CChildFrame);
        tab->show();
        frame.GetMdiArea()->setActiveSubWindow(tab);
      }
      // 79 and 81 are disabled without a tab. For the two commands checked by an empty tab list, a
      // tab must be there first, or the check would hold without any work done.
      if (id == 79 || id == 32844 || id == 81) {
        QMdiSubWindow* tab = frame.GetMdiArea()->addSubWindow(new QWidget);
        tab->show();
        frame.GetMdiArea()->setActiveSubWindow(tab);
      }
      if (id == 112) {
        // Logged in as Engineering (password mode off): 112 logs out.
        QVERIFY(!CVkAuthority::GetInstance()->IsLoggedOut());
      }
      // 112 has logged the user out by now, so a login is made before the password command is
      // tried.
      if (id == 113) CVkAuthority::GetInstance()->LoginAsEngineering();
      // First the command must be accepted, then its effect must be visible. Both checks print the
      // id, since the loop alone would not tell which command failed.
      QVERIFY2(frame.OnCommand(id), qPrintable(QString::number(id)));
      QVERIFY2(ran(), qPrintable(QString::number(id)));
      if (id == 109 || id == 84 || id == 85 || id == 108) SetUiServices(nullptr);
    }
    // Every command with a handler is in the list above.
    std::set<int> handled;
    for (int id : CMainFrame::GetCommandIds())
      if (CMainFrame::HasCommandHandler(id)) handled.insert(id);
    // The sets must match both ways: a new handler without a case above fails here, and so does a
    // case whose id has no handler.
    QCOMPARE(covered, handled);
    // The manager is a local object, so its installed pointer is taken back before the function
    // ends.
    CVkDeviceUIInterfaceManager::Install(nullptr);
    std::filesystem::remove(helpFile);
    if (!helpFolderWasThere) std::filesystem::remove(ws->GetHelpPath());
  }

  void helpByF1AndItsFailure() {
    shelltest::FrameRig rig;
    std::vector<QUrl> opened;
    // Records the address like a working desktop but answers false, so the second half of the test
    // can tell that opening was tried and then failed.
    rig.options.openUrl = [&opened](const QUrl& url) {
      opened.push_back(url);
      return false;  // the desktop has no handler
    };
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    // Key presses go to the active window, so the test waits for the frame to become active before
    // it sends F1.
    QVERIFY(vktest::WaitForWindowActive(&frame));
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" HelpFile=\"missing.chm\"/>");
    ws->LoadWorkSpace();
    vkui::ModalRecorder modal;
    QTest::keyClick(&frame, Qt::Key_F1);
    QVERIFY(opened.empty());  // no such file: nothing is opened
    const std::string missing = (ws->GetHelpPath() / "missing.chm").string();
    QVERIFY(shelltest::LogText().find("Cannot open the help file [" + missing + "].") != std::string::npos);
    // The user is told which file is missing.
    QCOMPARE(modal.Boxes().size(), size_t(1));
    QCOMPARE(modal.Boxes()[0].text, QString::fromStdString("The help file " + missing + " was not found."));
    QCOMPARE(modal.Boxes()[0].caption, QString("Vorlign"));
    // The file is there but the desktop cannot open it: logged as well.
    const std::string name = "vorlign-f1-" + std::to_string(::getpid()) + ".html";
    const bool folderWasThere = std::filesystem::exists(ws->GetHelpPath());
    shelltest::WriteFile(ws->GetHelpPath() / name, "<html/>");
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\" HelpFile=\"" + name + "\"/>");
    ws->LoadWorkSpace();
    // This time F1 goes to the ribbon and not to the frame, so help must also work when a child
    // widget gets the key.
    QTest::keyClick(frame.GetRibbonBar(), Qt::Key_F1);
    // One entry in all: the first F1 did not get as far as opening anything, the second did.
    QCOMPARE(opened.size(), size_t(1));
    QCOMPARE(opened[0].toLocalFile().toStdString(), (ws->GetHelpPath() / name).string());
    QVERIFY(shelltest::LogText().find("Cannot open the help file [" + (ws->GetHelpPath() / name).string() + "].") !=
            std::string::npos);
    // The log line is the same for both failures, but the user's message differs: a file that was
    // not found here reads as one that cannot be opened.
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[1].text,
             QString::fromStdString("Cannot open the help file " + (ws->GetHelpPath() / name).string() + "."));
    std::filesystem::remove(ws->GetHelpPath() / name);
    if (!folderWasThere) std::filesystem::remove(ws->GetHelpPath());
  }

  // 32803 is a toggle: the first run turns everything to the right, the second turns it back. Each
  // run must change the widgets, the workspace value and the check mark together.
  void rightToLeftTurnsTheFrameAndTheTabs() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    QVERIFY(frame.GetCommandUI(32803).enabled);
    QCOMPARE(frame.GetCommandUI(32803).checked, 0);
    QVERIFY(frame.OnCommand(32803));
    QCOMPARE(frame.layoutDirection(), Qt::RightToLeft);
    QCOMPARE(frame.GetMdiArea()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(frame.GetRibbonBar()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(CVkWorkSpace::GetInstance()->GetRightToLeft(), 1);
    QVERIFY(MenuItem(frame, 32803)->isChecked());
    // The whole window turns: panes, the tree inside, popup menus, floating panes.
    for (int pane : {50, 51, 52, 53}) QVERIFY(frame.GetSpecificPane(pane)->isRightToLeft());
    QVERIFY(frame.GetDeviceViewPane()->findChild<QTreeWidget*>()->isRightToLeft());
    QVERIFY(qobject_cast<QMenu*>(MenuItem(frame, 32803)->parent())->isRightToLeft());
    // A menu without a parent takes the application's direction, so this shows that the whole
    // program was turned and not just the frame.
    QMenu popup;
    QVERIFY(popup.isRightToLeft());
    frame.resize(1000, 600);
    frame.show();
    shelltest::SaveShot(&frame, "shell_ribbon_right_to_left");
    QVERIFY(frame.OnCommand(32803));
    QCOMPARE(frame.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(frame.GetMdiArea()->layoutDirection(), Qt::LeftToRight);
    // The application's direction is shared by the whole process, so the second run has to turn it
    // back too.
    QCOMPARE(QApplication::layoutDirection(), Qt::LeftToRight);
    QVERIFY(!frame.GetSpecificPane(53)->isRightToLeft());
    QCOMPARE(CVkWorkSpace::GetInstance()->GetRightToLeft(), 0);
    QVERIFY(!MenuItem(frame, 32803)->isChecked());
  }

  // Each block is one run of the program: its frame is closed and destroyed before the next is
  // created, so the state can pass between them only through the settings.
  void minimisedStateIsKeptAcrossRuns() {
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      QVERIFY(!rig.frame->GetRibbonBar()->IsMinimized());
      QVERIFY(rig.frame->OnCommand(72));
      QVERIFY(rig.frame->OnClose());
    }
    // The default of -1 tells a value that was not written from a written 0 or 1.
    QCOMPARE(platform::settings::GetInt("VlgCommandBars", "RibbonMinimized", -1), 1);
    {
      shelltest::FrameRig rig;
      QCOMPARE(rig.Create(), 0);
      QVERIFY(rig.frame->GetRibbonBar()->IsMinimized());
      // A ribbon that starts minimised must also start with its tick cleared, before any command
      // has run.
      QVERIFY(!rig.frame->GetCommandUI(72).checked);
      QVERIFY(rig.frame->OnCommand(72));
      QVERIFY(rig.frame->OnClose());
    }
    // Must be 0 and not -1: opening the ribbon again overwrites the kept value.
    QCOMPARE(platform::settings::GetInt("VlgCommandBars", "RibbonMinimized", -1), 0);
  }

  // The rig lends its options only; its own Create() is not called. OnCreate() runs directly on
  // the derived frame and must pass the ribbon's failure on as -1.
  void aFailedRibbonFailsTheFrame() {
    shelltest::FrameRig rig;
    FrameWithoutRibbon frame(std::move(rig.options));
    QCOMPARE(frame.OnCreate(), -1);
  }
};

VK_SHELL_TEST_MAIN(TestRibbon)
#include "test_ribbon.moc"
