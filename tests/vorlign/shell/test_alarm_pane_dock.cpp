// The "Alarms & Events " pane in the main frame: closed with its dock while
// alarms come, then shown again from the View menu. A user who was at the
// top sees the newest alarm at the top.
#include <QScrollBar>
#include <QtTest>
#include <string>

#include "ShellTestSupport.h"
#include "QtWait.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/ui/VkAlarmLogRecord.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/shell/MainFrame.h"

namespace alarmpanedock {

QString TopShown(VkAlarm::CVkAlarmPane& pane) {
  vkreport::ReportControl* report = pane.GetReportControl();
  VkAlarm::CVkAlarmLogRecord* row = pane.GetRow(report->GetRowIndex(report->RecordOf(report->indexAt(QPoint(1, 1)))));
  return row ? row->GetItem(VkAlarm::CVkAlarmLogRecord::kMessage)->GetCaption(nullptr) : QString();
}

}  // namespace alarmpanedock

class TestAlarmPaneDock : public QObject {
  Q_OBJECT

 private slots:
  void atTheTopTheNewestAlarmIsOnTopWhenTheDockIsShownAgain() {
    shelltest::FrameRig rig;
    rig.options.discovery = nullptr;
    QCOMPARE(rig.Create(), 0);
    CMainFrame& main = *rig.frame;
    main.resize(1200, 760);
    main.show();
    QVERIFY(vktest::WaitForWindowExposed(&main));
    VkAlarm::CVkAlarmPane& pane = *main.GetAlarmPaneWidget();
    vkreport::ReportControl* report = pane.GetReportControl();
    int alarms = 0;
    auto insert = [&](int count, int type = 1) {
      for (int i = 0; i < count; ++i)
        pane.InsertAlarmLog(nullptr, 400003, type, "Alarm " + std::to_string(++alarms) + ".", "ID-1", "10.0.0.9",
                            "Frame A");
    };
    insert(40);
    QCoreApplication::processEvents();
    QVERIFY(report->verticalScrollBar()->maximum() > 0);
    QCOMPARE(report->verticalScrollBar()->value(), 0);
    // The user clicks the newest alarm, then closes the pane with its X.
    const QRect top = report->visualRect(report->IndexOf(report->GetRowRecord(0), 0));
    QTest::mouseClick(report->viewport(), Qt::LeftButton, {}, QPoint(top.left() + 5, top.center().y()));
    QVERIFY(alarmpanedock::TopShown(pane).endsWith("Alarm 40."));
    main.ShowHidePane(CMainFrame::kPaneAlarm);
    QVERIFY(main.GetSpecificPane(CMainFrame::kPaneAlarm)->isHidden());
    insert(2, 2);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    // View > "Alarms & Events".
    main.ShowHidePane(CMainFrame::kPaneAlarm);
    QVERIFY(vktest::WaitForWindowExposed(&main));
    VK_TRY_VERIFY(report->isVisible() && report->viewport()->height() > 100);
    QCoreApplication::processEvents();
    shelltest::SaveShot(&main, "alarm_pane_dock_shown_again");
    QCOMPARE(report->verticalScrollBar()->value(), 0);
    QVERIFY2(alarmpanedock::TopShown(pane).endsWith("Alarm 42."), qPrintable(alarmpanedock::TopShown(pane)));
  }
};

VK_SHELL_TEST_MAIN(TestAlarmPaneDock)
#include "test_alarm_pane_dock.moc"
