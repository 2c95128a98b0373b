// The pane operations of the main frame: show and hide by id, the alarm
// pane's show and its place in dock 51, the online-update panes whose close
// can be refused, the default layout command, and the status pane's width.
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QResizeEvent>
#include <QtTest>

#include "../onlineupdate/QueueTestSupport.h"
#include "../uiinterfaces/FakeUIInterface.h"
#include "ShellTestSupport.h"
#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/alarms/VkSystemAlarmEventHook.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkHASystemcontroller.h"
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"
#include "vorlign/onlineupdate/ui/VkSSSCOnlineUpdateViewPane.h"
#include "QtWait.h"

namespace {

// The USB box UI's answer to opening a console without a device.
class DeviceLessConsoleUI : public vktest::FakeUIInterface {
 public:
  bool OpenNewConsole(const CVkDevicePtr&) override { return opens; }
  bool opens = false;
};

}  // namespace

class TestPanes : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
  }

  void showHideByIdAndTheConsoleRule() {
    auto ui = new DeviceLessConsoleUI;
    CVkDeviceUIInterfaceManager manager(
        {{static_cast<uint16_t>(DeviceType::Dorrin), [ui] { return std::unique_ptr<CVkDeviceUIInterface>(ui); }}});
    CVkDeviceUIInterfaceManager::Install(&manager);
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    frame.ShowHidePane(52);
    QVERIFY(frame.GetSpecificPane(52)->isHidden());
    frame.ShowHidePane(52);
    QVERIFY(!frame.GetSpecificPane(52)->isHidden());
    frame.ShowHidePane(53);  // no console may open
    QVERIFY(frame.GetSpecificPane(53)->isHidden());
    ui->opens = true;
    frame.ShowHidePane(53);
    QVERIFY(!frame.GetSpecificPane(53)->isHidden());
    frame.ShowHidePane(53);
    QVERIFY(frame.GetSpecificPane(53)->isHidden());
    frame.ShowHidePane(77);  // no such pane: nothing
    frame.GetSpecificPane(51)->close();
    frame.SHowAlarmPane();
    QVERIFY(!frame.GetSpecificPane(51)->isHidden());
    CVkDeviceUIInterfaceManager::Install(nullptr);
  }

  void onlineUpdatePaneCloseCanBeRefused() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    for (int id : {54, 55}) {
      CDockingPane* pane = frame.GetSpecificPane(id);
      bool allowed = false;
      pane->SetCloseQuery([&allowed] { return allowed; });
      pane->show();
      QVERIFY(!pane->close());
      QVERIFY(!pane->isHidden());
      QCOMPARE(frame.OnDockingPaneNotify(3, pane), -1);
      allowed = true;
      QCOMPARE(frame.OnDockingPaneNotify(3, pane), 0);
      QVERIFY(pane->close());
      QVERIFY(pane->isHidden());
    }
    // Other panes are never refused; the show notification answers 1.
    CDockingPane* alarm = frame.GetSpecificPane(51);
    alarm->SetCloseQuery([] { return false; });
    QCOMPARE(frame.OnDockingPaneNotify(3, alarm), 0);
    QCOMPARE(frame.OnDockingPaneNotify(1, alarm), 1);
    QCOMPARE(frame.OnDockingPaneNotify(2, alarm), 0);
  }

  void onlineUpdatePanesTakeTheHandOffs() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.show();
    auto* pane = qobject_cast<CVkOnlineUpdateViewPane*>(frame.GetSpecificPane(54)->widget());
    auto* sssc = qobject_cast<CVkSSSCOnlineUpdateViewPane*>(frame.GetSpecificPane(55)->widget());
    QVERIFY(pane && sssc);
    QVERIFY(!pane->Queue().IsSmallScale());
    QVERIFY(sssc->Queue().IsSmallScale());
    QCOMPARE(frame.GetOnlineUpdatePane(false), static_cast<IVkOnlineUpdatePaneOperations*>(pane));
    QCOMPARE(frame.GetOnlineUpdatePane(true), static_cast<IVkOnlineUpdatePaneOperations*>(sssc));

    // A pair without a model is not in online update: its items wait nowhere.
    auto pair = std::make_shared<CVkHASystemcontroller>();
    qtest::Log log;
    QCOMPARE(frame.SetOnlineUpdateController(pair), static_cast<IVkOnlineUpdatePaneOperations*>(pane));
    frame.SetSSSCOnlineUpdateController(pair);
    QCOMPARE(pane->Queue().GetController(), pair);
    QCOMPARE(sssc->Queue().GetController(), pair);
    frame.AddOnlineUpdateItem(qtest::TestItem("a", {}, &log), 1);
    frame.AddSSSCOnlineUpdateItem(qtest::TestItem("b", {}, &log), 1);
    QVERIFY(pane->Queue().IsEmpty());
    QVERIFY(sssc->Queue().IsEmpty());
    QVERIFY(log.empty());
  }

  // An online-update pane opens wide enough to read its first columns, also
  // when it shares the bottom row with the alarm pane.
  void onlineUpdatePanesOpenReadable() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.resize(1600, 1000);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    for (int id : {54, 55}) {
      CDockingPane* pane = frame.GetSpecificPane(id);
      QVERIFY(pane->isHidden());
      if (id == 54)
        frame.ShowOnlineUpdatePane(true);
      else
        frame.ShowSSSCOnlineUpdatePane(true);
      QCoreApplication::processEvents();
      frame.layout()->activate();
      QVERIFY(!pane->isHidden());
      QVERIFY(!pane->isFloating());
      // Its first two columns (object type and operation, 200 pixels each) show.
      QVERIFY2(pane->width() > 400, qPrintable(QString::number(pane->width())));
      QVERIFY(frame.GetSpecificPane(51)->width() > 0);
      if (id == 54)
        frame.ShowOnlineUpdatePane(false);
      else
        frame.ShowSSSCOnlineUpdatePane(false);
      QVERIFY(pane->isHidden());
    }
  }

  // A first start (no saved layout): the open panes take their first sizes in
  // the window as shown, and the device groups are open.
  void firstStartGivesThePanesTheirSizes() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.resize(1600, 1000);
    frame.show();
    QVERIFY(vktest::WaitForWindowExposed(&frame));
    VK_TRY_COMPARE(frame.GetSpecificPane(51)->height(), 220);
    QCOMPARE(frame.GetSpecificPane(50)->width(), 280);
    QCOMPARE(frame.GetSpecificPane(52)->width(), 280);
    shelltest::SaveShot(&frame, "shell_first_start_panes");
    // Moved by the user, then Default Layout: the first sizes again.
    frame.resizeDocks({frame.GetSpecificPane(51)}, {400}, Qt::Vertical);
    VK_TRY_VERIFY(frame.GetSpecificPane(51)->height() > 300);
    QVERIFY(frame.OnCommand(CMainFrame::ID_WINDOW_DEFAULT_LAYOUT));
    VK_TRY_COMPARE(frame.GetSpecificPane(51)->height(), 220);
  }

  void defaultLayoutDocksTheThreePanes() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.resize(1000, 700);
    frame.show();
    frame.GetSpecificPane(50)->setFloating(true);
    frame.GetSpecificPane(51)->close();
    frame.addDockWidget(Qt::RightDockWidgetArea, frame.GetSpecificPane(52));
    QVERIFY(frame.OnCommand(CMainFrame::ID_WINDOW_DEFAULT_LAYOUT));
    QCOMPARE(frame.dockWidgetArea(frame.GetSpecificPane(51)), Qt::BottomDockWidgetArea);
    QCOMPARE(frame.dockWidgetArea(frame.GetSpecificPane(50)), Qt::LeftDockWidgetArea);
    QCOMPARE(frame.dockWidgetArea(frame.GetSpecificPane(52)), Qt::LeftDockWidgetArea);
    QVERIFY(!frame.GetSpecificPane(50)->isFloating());
    QVERIFY(!frame.GetSpecificPane(51)->isHidden());
    QVERIFY(!frame.OnCommand(12345));
    shelltest::SaveShot(&frame, "shell_default_layout");
  }

  void alarmPaneLivesInDockFiftyOneUntilTheClose() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    VkAlarm::CVkAlarmPane* pane = frame.GetAlarmPaneWidget();
    QVERIFY(pane != nullptr);
    QCOMPARE(frame.GetSpecificPane(51)->widget(), static_cast<QWidget*>(pane));
    QCOMPARE(&frame.AlarmPane(), static_cast<IVkAlarmPaneOperations*>(pane));
    QVERIFY(frame.GetAlarmPaneWindow() != 0);
    QCOMPARE(frame.GetAlarmPaneWindow(), pane->GetSafeHwnd());
    // Discovery and the devices post their events to it, through the
    // system-alarm hook the start-up installs.
    VkDiscovery::IDiscoveryAlarms& hook = VkDiscovery::DiscoveryAlarms();
    QVERIFY(dynamic_cast<VkAlarm::CVkSystemAlarmEventHook*>(&hook) != nullptr);
    QCOMPARE(hook.GetAlarmPaneWindow(), pane->GetSafeHwnd());
    QVERIFY(frame.OnClose());
    QCOMPARE(frame.GetAlarmPaneWindow(), platform::HWND(0));
    QCOMPARE(VkDiscovery::DiscoveryAlarms().GetAlarmPaneWindow(), platform::HWND(0));
    QVERIFY(shelltest::LogText().find("Ready to close alarm pane") != std::string::npos);
  }

  void narrowWindowKeepsTheTextPaneWidth() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& frame = *rig.frame;
    frame.resize(800, 600);
    frame.show();
    auto* pane = frame.findChild<QLabel*>("201");
    QVERIFY(pane);
    const int wide = pane->maximumWidth();
    QCOMPARE(wide, frame.width() - 180);
    QResizeEvent narrow(QSize(150, 600), frame.size());  // below the docks' own minimum
    QApplication::sendEvent(&frame, &narrow);
    QCOMPARE(pane->maximumWidth(), wide);
  }
};

VK_SHELL_TEST_MAIN(TestPanes)
#include "test_panes.moc"
