// The main frame's alarm pane opens the alarm dialogs: command 207 the
// alarm-define dialog, command 220 and the pane's menu entry "System Alarm"
// the system-alarm types dialog; each runs modally without a parent.
#include <QtTest>

#include "ShellTestSupport.h"
#include "vkdialog/ModalRecorder.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "QtTestMain.h"

class TestAlarmDialogs : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    shelltest::WriteWorkspace("<Configure WorkMode=\"0\"/>");
    std::filesystem::remove(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath());
  }

  void paneCommandsOpenTheDialogs() {
    shelltest::FrameRig rig;
    QCOMPARE(rig.Create(), 0);
    VkAlarm::CVkAlarmPane* pane = rig.frame->GetAlarmPaneWidget();
    QVERIFY(pane != nullptr);
    vkui::ModalRecorder modal;
    QVERIFY(pane->OnCommand(VkAlarm::CVkAlarmPane::ID_ALARM_CONFIGURE));
    QVERIFY(pane->OnCommand(VkAlarm::CVkAlarmPane::ID_SYSTEM_ALARM));
    // The menu entry of the pane's report.
    modal.AnswerMenus({VkAlarm::CVkAlarmPane::ID_SYSTEM_ALARM});
    vkreport::ReportControl* report = pane->GetReportControl();
    report->Notify(vkreport::REPORT_NM_RCLICK, nullptr, nullptr, nullptr, -1, report->mapToGlobal(QPoint(5, 5)));
    QCOMPARE(modal.Menus().size(), size_t(1));
    const std::pair<const char*, const char*> expected[] = {
        {"VkAlarm::CDlgAlarmDefine", "Alarm Configure"},
        {"VkAlarm::CDlgSysAlarmDefine", "System Alarm Types"},
        {"VkAlarm::CDlgSysAlarmDefine", "System Alarm Types"},
    };
    QCOMPARE(modal.Modals().size(), size_t(3));
    for (size_t i = 0; i < 3; ++i) {
      QCOMPARE(modal.Modals()[i].className, QString(expected[i].first));
      QCOMPARE(modal.Modals()[i].title, QString(expected[i].second));
    }
  }
};

VK_QTEST_MAIN(TestAlarmDialogs)
#include "test_alarm_dialogs.moc"
