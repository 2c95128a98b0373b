// The "Alarms & Events " pane hidden (its dock closed) while alarms come, then
// shown again: a user who was at the top sees the newest alarm at the top; a
// user who had scrolled down sees the same rows as before.
#include <sys/stat.h>

#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <filesystem>
#include <memory>
#include <string>

#include "../../uiinterfaces/FakeUIInterface.h"
#include "QtTestMain.h"
#include "QtWait.h"
#include "TestPictures.h"
#include "WallClock.h"
#include "vkdialog/ReportControl.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/alarms/ui/VkAlarmLogRecord.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/core/VkWorkSpace.h"

namespace alarmpanereshown {

namespace fs = std::filesystem;

constexpr int kType = 7;  // the device type the fake UI interface serves

// The temporary root is static, so the folders last until the process ends and are then removed.
// The variables are set before the fixture touches the catalogue or a pane, which keeps the user's
// own files out of the run.
QString IsolateFolders() {
  static QTemporaryDir root(QDir::tempPath() + "/vorlign-alarmreshown-XXXXXX");
  const QString base = root.path();
  QDir().mkpath(base + "/data/Kova/Vorlign/WorkSpace");
  QDir().mkpath(base + "/config");
  // mkpath follows the umask, while a runtime folder must be open to its owner only, hence the
  // chmod to 0700.
  QDir().mkpath(base + "/run");
  ::chmod((base + "/run").toUtf8().constData(), 0700);
  qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
  qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
  qputenv("XDG_RUNTIME_DIR", (base + "/run").toUtf8());
  return base;
}

const char* const kSystemAlarms =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SystemAlarms>\n"
    "<Alarm ID=\"100009\" Type=\"3\"/><Alarm ID=\"400003\" Type=\"1\"/>\n"
    "</SystemAlarms>\n";

}  // namespace alarmpanereshown

// Both tests start from a new dock with 40 alarms in its pane, numbered in order of arrival, so a
// message tells which alarm a row holds.
class TestAlarmPaneReshown : public QObject {
  Q_OBJECT

 private:
  QString base_;
  int fileNumber_ = 0;
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager_;
  std::unique_ptr<vktest::ScopedManager> scope_;
  std::unique_ptr<QWidget> dock_;  // stands for the pane's dock window
  // Owned by dock_ through Qt's parent link, so it dangles once dock_ is reset; cleanup sets it to
  // null there.
  VkAlarm::CVkAlarmPane* pane_ = nullptr;
  int alarms_ = 0;

  // Goes on from the last number used: after the 40 of init, Insert(2) adds Alarm 41 and Alarm 42.
  // A failed QVERIFY leaves this helper only, and the caller runs on with the test already marked
  // as failed.
  void Insert(int count) {
    auto device = vktest::MakeDevice("{DEV}", alarmpanereshown::kType);
    for (int i = 0; i < count; ++i) {
      const std::string text = "Alarm " + std::to_string(++alarms_) + ".";
      QVERIFY(pane_->InsertAlarmLog(device, 400003, 1, text, "ID-1", "10.0.0.9", "Frame A"));
    }
  }
  QString Message(VkAlarm::CVkAlarmLogRecord* row) const {
    return row ? row->GetItem(VkAlarm::CVkAlarmLogRecord::kMessage)->GetCaption(nullptr) : QString();
  }
  // The row the user sees at the top of the report.
  QString TopShown() const {
    // Goes from a point just inside the report's top left corner to the model index, its record,
    // that record's row and the pane's row. A null row gives an empty string, which matches no
    // expected text.
    vkreport::ReportControl* report = pane_->GetReportControl();
    return Message(pane_->GetRow(report->GetRowIndex(report->RecordOf(report->indexAt(QPoint(1, 1))))));
  }
  static QString Text(int alarm) { return QString("[400003]Alarm %1.").arg(alarm); }

 private slots:
  void initTestCase() {
    base_ = alarmpanereshown::IsolateFolders();
    const auto alarms = alarmpanereshown::fs::path(base_.toStdString()) / "SystemAlarm.xml";
    vktest::WriteAll(alarms, alarmpanereshown::kSystemAlarms);
    auto* catalogue = VkAlarm::CVkSystemAlarmDataManager::GetInstance();
    catalogue->SetFilePath(alarms);
    QVERIFY(catalogue->LoadSysAlarmDefine());
  }

  void init() {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    rows.push_back({alarmpanereshown::kType,
                    [] { return std::unique_ptr<CVkDeviceUIInterface>(std::make_unique<vktest::FakeUIInterface>()); }});
    manager_ = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
    scope_ = std::make_unique<vktest::ScopedManager>(*manager_);
    CVkWorkSpace::GetInstance()->SetAlarmFilter(0);
    // One fixed time for the whole test, so nothing hangs on when it runs.
    platform::clock::SetSource([] { return vktest::LocalTime(2026, 12, 14, 10, 0, 0); });
    VkAlarm::CVkAlarmPane::Hooks hooks;
    // Each test writes its own log, AlarmLog1.log then AlarmLog2.log, so neither meets the other's
    // alarms.
    hooks.alarmLogPath =
        alarmpanereshown::fs::path(base_.toStdString()) / ("AlarmLog" + std::to_string(++fileNumber_) + ".log");
    dock_ = std::make_unique<QWidget>();
    dock_->resize(1100, 300);
    auto* layout = new QVBoxLayout(dock_.get());
    pane_ = new VkAlarm::CVkAlarmPane(dock_.get(), std::move(hooks));
    layout->addWidget(pane_);
    QCOMPARE(pane_->OnCreate(), 0);
    alarms_ = 0;
    // More rows than the report shows.
    Insert(40);
    dock_->show();
    QVERIFY(vktest::WaitForWindowExposed(dock_.get()));
  }

  // The dock goes first and takes the pane with it while the manager still exists; scope_ refers
  // to *manager_, so it goes before manager_.
  void cleanup() {
    dock_.reset();
    pane_ = nullptr;
    scope_.reset();
    manager_.reset();
    platform::clock::SetSource({});
  }

  void atTheTopTheNewestAlarmIsOnTopWhenShownAgain() {
    vkreport::ReportControl* report = pane_->GetReportControl();
    // Without a scroll range the value would be 0 whatever the pane did, and the checks below
    // would prove nothing.
    QVERIFY(report->verticalScrollBar()->maximum() > 0);
    QCOMPARE(report->verticalScrollBar()->value(), 0);
    QCOMPARE(TopShown(), Text(40));
    // The user has clicked the newest row: it is the current one.
    report->SetFocusedRecord(report->GetRowRecord(0));
    dock_->hide();
    Insert(2);
    dock_->show();
    QVERIFY(vktest::WaitForWindowExposed(dock_.get()));
    vktest::SaveShot(dock_.get(), "alarm_pane_reshown_top");
    // The focused Alarm 40 is now the third row. A view that kept to the current row would not be
    // back at 0.
    QCOMPARE(report->verticalScrollBar()->value(), 0);
    QCOMPARE(TopShown(), Text(42));
    // And again, with the pane shown: the new row comes on top.
    Insert(1);
    QCOMPARE(report->verticalScrollBar()->value(), 0);
    QCOMPARE(TopShown(), Text(43));
  }

  void scrolledDownTheSameRowsAreShownAgain() {
    vkreport::ReportControl* report = pane_->GetReportControl();
    // Rows count from 0 with the newest first, so row 5 of 40 alarms is 40 - 5 = Alarm 35.
    report->SetTopRow(5);
    QCOMPARE(TopShown(), Text(35));
    dock_->hide();
    Insert(2);
    dock_->show();
    QVERIFY(vktest::WaitForWindowExposed(dock_.get()));
    // Two newer rows push Alarm 35 from row 5 to row 7, so the scroll position has to move with
    // it. Staying at row 5 would show Alarm 37.
    QCOMPARE(TopShown(), Text(35));
  }
};

VK_QTEST_MAIN(TestAlarmPaneReshown)
#include "test_alarm_pane_reshown.moc"
