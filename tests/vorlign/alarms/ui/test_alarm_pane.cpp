// The "Alarms & Events " pane on the offscreen platform: entries posted by
// threads, the storing rules (type 0, blocked devices, repeats, the filter,
// the full log), acknowledging and fixing by click, Delete, Clear All, the
// alarm indicator, the device events of every message and operation, the
// connect threads, and pictures of the pane.
#include <sys/stat.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include "../../uiinterfaces/FakeUIInterface.h"
#include "vkdialog/ModalRecorder.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/VkAlarmLogDataManager.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/alarms/ui/VkAlarmLogRecord.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "QtTestMain.h"
#include "TestPictures.h"
#include "WallClock.h"
#include "QtWait.h"

namespace fs = std::filesystem;
using VkAlarm::CVkAlarmLogData;
using VkAlarm::CVkAlarmLogRecord;
using VkAlarm::CVkAlarmPane;
using VkAlarm::CVkDateTime;

namespace {

constexpr int kType = 7;  // the device type the fake UI interface serves

// Every folder of the process in a temporary one, before the workspace and
// the log are first used.
QString IsolatePaneFolders() {
  // The static object lives until the process ends, so the folder outlasts every pane and log made
  // by the tests. Constructing it here, on the first call, means the random part of the name is
  // chosen once and later calls would return the same path.
  static QTemporaryDir root(QDir::tempPath() + "/vorlign-alarmpane-XXXXXX");
  const QString base = root.path();
  QDir().mkpath(base + "/data/Kova/Vorlign/WorkSpace");
  QDir().mkpath(base + "/config");
  // The runtime folder needs owner-only rights, which is why mode 0700 is set on it right after
  // creation: the XDG rules demand that mode for XDG_RUNTIME_DIR, and Qt checks it when it looks
  // up the runtime location.
  QDir().mkpath(base + "/run");
  ::chmod((base + "/run").toUtf8().constData(), 0700);
  // The variables must be set before anything asks for a standard path, because a singleton that
  // has already resolved its folder would go on using the user's real one. That is why this runs
  // first in initTestCase.
  qputenv("XDG_DATA_HOME", (base + "/data").toUtf8());
  qputenv("XDG_CONFIG_HOME", (base + "/config").toUtf8());
  qputenv("XDG_RUNTIME_DIR", (base + "/run").toUtf8());
  return base;
}

// The types of the events used here; 301006 is defined as no alarm.
const char* const kSystemAlarms =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SystemAlarms>\n"
    "<Alarm ID=\"100009\" Type=\"3\"/><Alarm ID=\"200001\" Type=\"1\"/><Alarm ID=\"200002\" Type=\"3\"/>"
    "<Alarm ID=\"200003\" Type=\"3\"/><Alarm ID=\"200004\" Type=\"3\"/><Alarm ID=\"200005\" Type=\"1\"/>"
    "<Alarm ID=\"200006\" Type=\"1\"/><Alarm ID=\"200007\" Type=\"2\"/><Alarm ID=\"200008\" Type=\"3\"/>"
    "<Alarm ID=\"300001\" Type=\"1\"/><Alarm ID=\"300002\" Type=\"1\"/><Alarm ID=\"301001\" Type=\"3\"/>"
    "<Alarm ID=\"301002\" Type=\"2\"/><Alarm ID=\"301003\" Type=\"3\"/><Alarm ID=\"301005\" Type=\"3\"/>"
    "<Alarm ID=\"301006\" Type=\"0\"/><Alarm ID=\"301008\" Type=\"1\"/><Alarm ID=\"301009\" Type=\"2\"/>"
    "<Alarm ID=\"400003\" Type=\"2\"/><Alarm ID=\"400004\" Type=\"2\"/><Alarm ID=\"400005\" Type=\"3\"/>"
    "<Alarm ID=\"402001\" Type=\"3\"/><Alarm ID=\"402005\" Type=\"2\"/><Alarm ID=\"402006\" Type=\"3\"/>"
    "<Alarm ID=\"402034\" Type=\"2\"/><Alarm ID=\"402035\" Type=\"3\"/><Alarm ID=\"402036\" Type=\"2\"/>"
    "<Alarm ID=\"402037\" Type=\"3\"/><Alarm ID=\"402040\" Type=\"1\"/><Alarm ID=\"403027\" Type=\"1\"/>"
    "</SystemAlarms>\n";

// One line of the alarm log file: number|code|type|raised|message|device
// id|location|name|fixed|acknowledged|fixed flag.
std::string LogLine(int seq, int code, int type, const char* raised, const std::string& message, const char* fixed,
                    int acknowledged, int isFixed) {
  // snprintf cuts the line off at 511 characters, which would also lose the closing \r\n, so
  // messages passed in have to stay short.
  char text[512];
  std::snprintf(text, sizeof(text), "%06d|%06d|%d|%s|%s|%s|%s|%s|%s|%d|%d\r\n", seq, code, type, raised,
                message.c_str(), "00-11-22-33-44-55", "10.0.0.5", "Frame A", fixed, acknowledged, isFixed);
  return text;
}

// The UI interface with a download format and a port message set by the test.
class PaneUI : public vktest::FakeUIInterface {
 public:
  std::string fpgaFormat = "FPGA download [%s]";
  // Empty by default, and the pane stores no alarm for an empty port message. A test that sets it
  // has to clear it again if later steps count on that.
  std::string portMessage;
  std::string GetFPGADownloadAlarmMsg(const CVkDevicePtr&) override { return fpgaFormat; }
  std::string GetPortConfigErrorAlarmMsg(const CVkDevicePtr&) override { return portMessage; }
};

// A device whose description is set by the test (null: the load fails and
// the failure is posted to the pane) and whose DeviceOnline waits until the
// test opens the gate.
class ConnectDevice : public vktest::FakeDevice {
 public:
  ConnectDevice() : FakeDevice("{CONNECT}", kType) {}
  std::shared_ptr<VkBDXData::CVkBDXPane> GetBDXPane() override {
    // The device passes itself on through shared_from_this, so it must be owned by a shared_ptr;
    // the tests create it with make_shared. With paneWindow left at 0 a missing description stays
    // silent.
    if (!description && paneWindow != 0) PostDeviceMessage(paneWindow, vkmsg::UM_BDX_FILE_FAILED, shared_from_this());
    return description;
  }
  // The entry is counted before the wait and the online count raised after it, so a test can tell
  // a thread held at the gate (Entered() is 1, online is 0) from one that has passed. The wait
  // gives up the mutex, which lets Open and Entered run from the test thread meanwhile.
  void DeviceOnline() override {
    std::unique_lock<std::mutex> lock(mutex);
    ++entered;
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
    ++online;
  }
  // The gate stays open once opened. Called before a connect thread starts, it makes the wait in
  // DeviceOnline return at once, and any number of later threads pass as well.
  void Open() {
    std::lock_guard<std::mutex> lock(mutex);
    open = true;
    changed.notify_all();
  }
  int Entered() {
    std::lock_guard<std::mutex> lock(mutex);
    return entered;
  }
  std::shared_ptr<VkBDXData::CVkBDXPane> description;
  platform::HWND paneWindow = 0;
  // Atomic because the test thread reads it directly, without taking the mutex as Entered() does.
  std::atomic<int> online{0};

 private:
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int entered = 0;
};

// What the pane asked of the main frame.
struct FrameRecord {
  // Arguments of showAlarmFloat in call order. 0 hides the indicator and 5 is the value seen while
  // a major is unacknowledged, so tests look at front() for the first request and back() for the
  // current state.
  std::vector<int> floats;
  int stops = 0;
  int tabs = 0;
  int items = 0;
  std::vector<std::pair<CVkDevicePtr, int>> loads;
};

// Counts matches that do not overlap, since the search resumes behind the whole match: "aa" occurs
// twice in "aaaa". The part must not be empty, or the position would not advance and the loop
// would not end.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// The log data is one object for the whole process and not a member of the pane, so what a test
// finds in it depends on the pane that was created last and the log file that pane was given.
VkAlarm::CVkAlarmLogDataManager* LogData() { return VkAlarm::CVkAlarmLogDataManager::GetInstance(); }

}  // namespace

// QtTest calls initTestCase once, then runs each test slot between init and cleanup, so every test
// starts with a fresh manager, clock and pane over its own log file. The tests drive the pane by
// direct calls, window messages and simulated input, then compare the rows shown, the stored log,
// the log file and the calls recorded in frame_.
class TestAlarmPane : public QObject {
  Q_OBJECT

 private:
  QString base_;
  int fileNumber_ = 0;
  // Declared before scope_, which refers to the manager, so that even without cleanup the scope
  // would be destroyed first.
  std::unique_ptr<CVkDeviceUIInterfaceManager> manager_;
  std::unique_ptr<vktest::ScopedManager> scope_;
  // Not owned: the manager's factory in init fills it in, and it is valid only as long as manager_
  // lives. Tests use it to change the fake's answers and to read its calls.
  PaneUI* ui_ = nullptr;
  FrameRecord frame_;
  std::unique_ptr<CVkAlarmPane> pane_;
  fs::path logPath_;

  // A new pane over a new log file holding `content`.
  void MakePane(const std::string& content = {}) {
    // The old pane goes first, while the log data and the frame record it uses still belong to it.
    // Creating the new one earlier would put two panes on the same shared log data.
    pane_.reset();
    // The counter gives each pane a file of its own, AlarmLog1.log, AlarmLog2.log and so on, so no
    // entry leaks from one test into the next. Without content no file is written and the pane
    // starts from a path that does not exist.
    logPath_ = fs::path(base_.toStdString()) / ("AlarmLog" + std::to_string(++fileNumber_) + ".log");
    if (!content.empty()) vktest::WriteAll(logPath_, content);
    // Cleared before the hooks are handed over, because OnCreate already calls some of them;
    // clearing later would wipe the first hide request that builtWithColumnsToolbarAndTimers
    // checks.
    frame_ = FrameRecord();
    CVkAlarmPane::Hooks hooks;
    hooks.showAlarmFloat = [this](int show) { frame_.floats.push_back(show); };
    hooks.stopFlashWindow = [this] { ++frame_.stops; };
    hooks.showAllTabView = [this] { ++frame_.tabs; };
    hooks.refreshAllDeviceItemState = [this] { ++frame_.items; };
    // Reports success without loading anything; the device and the alarm code are kept, the flag
    // in between is ignored.
    hooks.loadDevice = [this](const CVkDevicePtr& device, bool, int code) {
      frame_.loads.push_back({device, code});
      return true;
    };
    hooks.alarmLogPath = logPath_;
    pane_ = std::make_unique<CVkAlarmPane>(nullptr, std::move(hooks));
    // On failure QCOMPARE returns from this helper and not from the test that called it, so the
    // test is marked as failed but its remaining lines may still run.
    QCOMPARE(pane_->OnCreate(), 0);
    pane_->resize(1100, 360);
  }

  std::shared_ptr<vktest::FakeDevice> Device(const std::string& guid = "{DEV}") {
    auto device = vktest::MakeDevice(guid, kType);
    device->SetIPAddress("10.0.0.9");
    return device;
  }

  // The store appends at the end while the report shows new entries at the top, so this entry
  // corresponds to row 0 when nothing is filtered. The pointer is borrowed and ends with the
  // entry, for instance on Delete.
  CVkAlarmLogData* Newest() const {
    const auto& list = LogData()->GetAlarmLogList();
    return list.empty() ? nullptr : list.back().get();
  }
  // Counts entries hidden by the filter too, so it can exceed the number of rows in the report.
  size_t Stored() const { return LogData()->GetAlarmLogList().size(); }
  // A missing row or cell gives a null string, which QCOMPARE treats as equal to an empty caption.
  // Where an empty cell is expected, the row's existence has to be established separately.
  QString Cell(int row, int column) const {
    CVkAlarmLogRecord* r = pane_->GetRow(row);
    return r && r->GetItem(column) ? r->GetItem(column)->GetCaption(nullptr) : QString();
  }
  // The status cell has two click areas: acknowledging near the left edge, fixing to the right of
  // the middle. For a cell 130 pixels wide starting at x = 900 the points are 905 and 900 + 65 +
  // 15 = 980.
  QPoint StatusPoint(int row, bool fixArea) const {
    const QRect cell = pane_->GetReportControl()->GetCellRect(pane_->GetRow(row), CVkAlarmLogRecord::kStatus);
    return QPoint(fixArea ? cell.left() + cell.width() / 2 + 15 : cell.left() + 5, cell.center().y());
  }
  // Sent to the viewport because that is the widget of a scroll area that receives the mouse. The
  // cell needs real geometry, so tests show the pane and wait for exposure before clicking.
  void Click(int row, bool fixArea) {
    QTest::mouseClick(pane_->GetReportControl()->viewport(), Qt::LeftButton, {}, StatusPoint(row, fixArea));
  }
  // Read from disk on each call, so it shows what the pane has written by now and not what it
  // holds in memory.
  std::string FileText() const { return vktest::ReadAll(logPath_); }

 private slots:
  void initTestCase() {
    base_ = IsolatePaneFolders();
    const fs::path alarms = fs::path(base_.toStdString()) / "SystemAlarm.xml";
    vktest::WriteAll(alarms, kSystemAlarms);
    auto* catalogue = VkAlarm::CVkSystemAlarmDataManager::GetInstance();
    catalogue->SetFilePath(alarms);
    // The definitions are loaded once for all tests, before the first pane exists, because the
    // device events take their types from them. If this fails QtTest runs none of the test
    // functions.
    QVERIFY(catalogue->LoadSysAlarmDefine());
  }

  void init() {
    std::vector<CVkDeviceUIInterfaceManager::UIInterfaceRow> rows;
    rows.push_back({kType, [this] {
                      auto object = std::make_unique<PaneUI>();
                      // The raw pointer must be taken before the move in the return statement,
                      // which leaves the local unique_ptr empty.
                      ui_ = object.get();
                      return std::unique_ptr<CVkDeviceUIInterface>(std::move(object));
                    }});
    manager_ = std::make_unique<CVkDeviceUIInterfaceManager>(rows);
    scope_ = std::make_unique<vktest::ScopedManager>(*manager_);
    // The workspace is shared by the whole process, so a filter or closing flag left behind by an
    // earlier test would otherwise decide what this one sees.
    CVkWorkSpace::GetInstance()->SetAlarmFilter(0);
    CVkWorkSpace::GetInstance()->SetShowAlarmInRed(1);
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
    // Frozen before the pane is built, so raised times and durations are exact: an entry made now
    // reads "Dec 14-10:00:00" and "0h 00m". Tests move time on by installing another source.
    platform::clock::SetSource([] { return vktest::LocalTime(2026, 12, 14, 10, 0, 0); });
    MakePane();
  }

  // Runs after failed tests as well. The pane goes first because it still uses the UI interface,
  // then the scope, then the manager the scope refers to; the closing flag and the clock are
  // shared state and are put back for the next test.
  void cleanup() {
    pane_.reset();
    scope_.reset();
    manager_.reset();
    platform::clock::SetSource({});
    CVkWorkSpace::GetInstance()->SetAppClosing(0);
  }

  // --- building and entering ---------------------------------------------------------

  void builtWithColumnsToolbarAndTimers() {
    vkreport::ReportControl* report = pane_->GetReportControl();
    QCOMPARE(report->property("ctrlId").toInt(), 154);
    QCOMPARE(report->GetColumnCount(), 7);
    const char* captions[] = {"Date - Time", "Type", "Message", "Frame - Slot", "Name / Alias", "Duration", "Status"};
    for (int i = 0; i < 7; ++i) QCOMPARE(report->GetColumn(i)->GetCaption(), QString(captions[i]));
    QCOMPARE(report->GetColumn(6)->GetMinWidth(), 130);
    QCOMPARE(pane_->GetFilterButton()->text(), QString("Show All"));
    QCOMPARE(pane_->GetFilterMenu()->actions().size(), 5);
    // The doubled ampersand is Qt's escape in menu texts; the user sees a single one. A lone &
    // would turn the next letter into a shortcut.
    QCOMPARE(pane_->GetFilterMenu()->actions()[1]->text(), QString("Filter by Major&&Minor"));
    // The indicator is hidden first; the tree and tabs are refreshed.
    QVERIFY(!frame_.floats.empty());
    QCOMPARE(frame_.floats.front(), 0);
    QCOMPARE(frame_.stops, 1);
    // Later tests call these timers by hand through OnTimer instead of waiting: 1 brings the
    // durations up to date, 2 sets the indicator and 3 removes finished connect threads.
    for (int id : {1, 2, 3}) QVERIFY(pane_->IsTimerActive(id));
  }

  void threadPostsAnAlarmThatAppearsOnTop() {
    auto device = Device();
    // An older row has to be there, otherwise finding the posted alarm in row 0 would say nothing
    // about new entries going on top.
    QVERIFY(pane_->InsertAlarmLog(device, 400003, 1, "First.", "ID-1", "10.0.0.9", "Frame A"));
    // The thread gets copies of the window handle and the device and does not touch the pane
    // itself. All data travels in the payload, so nothing on the thread's stack is needed once it
    // has ended.
    std::thread sender([window = pane_->GetSafeHwnd(), device] {
      ALARM_NOTIFY_INFO info;
      info.device = device;
      info.type = 2;
      info.code = 402005;
      info.message = "Power supply error.";
      info.deviceId = "ID-1";
      info.location = "10.0.0.9-3";
      info.name = "In 3";
      platform::PostMessage(window, vkmsg::UM_INSERT_ALARM, 0, 0, platform::MakePayload(std::move(info)));
    });
    // Joining before the wait cannot lock up, as a posted message is only queued and the sender
    // does not wait for the pane. The row appears when the next line lets the event loop run.
    sender.join();
    VK_TRY_COMPARE(pane_->GetReportControl()->GetRowCount(), 2);
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kMessage), QString("[402005]Power supply error."));
    // The number in the caption is a display rank and not the stored type: type 2 is shown as
    // "3-Major" and type 3 as "1-Event", while the log file keeps the 2.
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kType), QString("3-Major"));
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kLocation), QString("10.0.0.9-3"));
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kName), QString("In 3"));
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDateTime), QString("Dec 14-10:00:00"));
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDuration), QString("0h 00m"));
    QVERIFY(FileText().find("402005|2|20261214100000|Power supply error.|ID-1|10.0.0.9-3|In 3|") != std::string::npos);
    QVERIFY(vktest::LogText().find("Alarm: 402005, Message: Power supply error., Mac: ID-1, IP: 10.0.0.9-3, "
                                   "Name: In 3") != std::string::npos);
    // Two alarms are in the log, yet the count is 1, because the minor one inserted first does not
    // add to the device's alarm count.
    QCOMPARE(device->GetAlarmCount(), 1);
  }

  void typeZeroAndUnknownTypesLeaveNothing() {
    // The application log grows over the whole run, so only the text added after this point may be
    // searched.
    const std::string before = vktest::LogText();
    QVERIFY(!pane_->InsertAlarmLog(Device(), 123, 0, "Never", "", "", ""));
    // Both calls return false, but they differ in the log: type 0 is dropped without a word, an
    // unknown type leaves a line naming code and type.
    QVERIFY(!pane_->InsertAlarmLog(Device(), 124, 7, "Nor this", "", "", ""));
    QCOMPARE(Stored(), size_t(0));
    QCOMPARE(pane_->GetReportControl()->GetRowCount(), 0);
    const std::string added = vktest::LogText().substr(before.size());
    QVERIFY(added.find("Never") == std::string::npos);
    QVERIFY(added.find("Alarm: 124 dropped, unknown alarm type 7.") != std::string::npos);
  }

  void blockedDeviceOnlyReachesTheApplicationLog() {
    auto device = Device();
    device->SetBlocked(true);
    // The result is still true, so a caller cannot tell from it whether an entry was stored.
    QVERIFY(pane_->InsertAlarmLog(device, 400003, 2, "Blocked one.", "B", "", ""));
    QCOMPARE(Stored(), size_t(0));
    QVERIFY(vktest::LogText().find("Message: Blocked one.") != std::string::npos);
    QCOMPARE(device->GetAlarmCount(), 0);
  }

  void thirtyRepeatsStoreTheFirstAndTheTwentySecond() {
    auto device = Device();
    // Suppressed repeats return true like stored ones; only the totals below show the difference.
    // By the test's name calls 1 and 22 are stored, and at the same distance of 21 the next would
    // be call 43, beyond this loop.
    for (int i = 1; i <= 30; ++i) QVERIFY(pane_->InsertAlarmLog(device, 400003, 1, "Same text.", "R", "", ""));
    QCOMPARE(Stored(), size_t(2));
    QCOMPARE(pane_->GetReportControl()->GetRowCount(), 2);
  }

  void filteredMajorIsCountedOnceAndShownLater() {
    pane_->OnCommand(823);  // Filter by Minor
    QCOMPARE(CVkWorkSpace::GetInstance()->GetAlarmFilter(), 3);
    QCOMPARE(pane_->GetFilterButton()->text(), QString("Filter by Minor"));
    auto device = Device();
    // The filter affects the display only: the major is stored and counted for the device although
    // no row appears. Switching back to Show All with 820 builds the row from the store and must
    // not count it a second time.
    QVERIFY(pane_->InsertAlarmLog(device, 402005, 2, "Power supply error.", "F", "", ""));
    QCOMPARE(Stored(), size_t(1));
    QCOMPARE(pane_->GetReportControl()->GetRowCount(), 0);
    QCOMPARE(device->GetAlarmCount(), 1);
    pane_->OnCommand(820);
    QCOMPARE(pane_->GetReportControl()->GetRowCount(), 1);
    QCOMPARE(device->GetAlarmCount(), 1);
  }

  void fixClickOnAnUnacknowledgedMajorAndBack() {
    pane_->show();
    QVERIFY(vktest::WaitForWindowExposed(pane_.get()));
    auto device = Device();
    QVERIFY(pane_->InsertAlarmLog(device, 402005, 2, "Power supply error.", "X", "", ""));
    QCOMPARE(device->GetAlarmCount(), 1);
    platform::clock::SetSource([] { return vktest::LocalTime(2026, 12, 14, 12, 30, 0); });
    // One click in the fix area sets both flags, acknowledged and fixed, since a fixed alarm needs
    // no further acknowledgement. The clock was moved from 10:00 to 12:30 beforehand, so the
    // duration is 2h 30m and the fixed time in the file is 20261214123000.
    Click(0, true);
    CVkAlarmLogRecord* row = pane_->GetRow(0);
    QCOMPARE(int(row->GetStatusItem()->GetFirstFlag()), 1);
    QCOMPARE(int(row->GetStatusItem()->GetSecondFlag()), 1);
    QCOMPARE(int(row->GetAlarmLogData()->GetFixed()), 1);
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDuration), QString("2h 30m"));
    QCOMPARE(device->GetAlarmCount(), 0);
    QVERIFY(FileText().find("|20261214123000|1|1") != std::string::npos);
    // The duration stays frozen once fixed.
    platform::clock::SetSource([] { return vktest::LocalTime(2026, 12, 14, 15, 0, 0); });
    // At 15:00 a running duration would read 5h 00m; the unchanged 2h 30m shows that it is
    // measured up to the fixed time.
    pane_->OnTimer(1);
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDuration), QString("2h 30m"));
    // Undoing the fix leaves the acknowledgement in place. The device count goes back to 1 all the
    // same, so it follows the fixed flag and not the acknowledged one.
    Click(0, true);
    QCOMPARE(int(row->GetStatusItem()->GetFirstFlag()), 1);
    QCOMPARE(int(row->GetStatusItem()->GetSecondFlag()), 0);
    QCOMPARE(device->GetAlarmCount(), 1);
    QVERIFY(FileText().find("|1|0\r\n") != std::string::npos);
  }

  void eventRowsIgnoreClicks() {
    pane_->show();
    QVERIFY(vktest::WaitForWindowExposed(pane_.get()));
    QVERIFY(pane_->InsertAlarmLog(Device(), 200008, 3, "Frame A connected.", "E", "", ""));
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDuration), QString());
    // Events carry both flags from the start and have no duration. Comparing the whole file before
    // and after the two clicks also catches a rewrite that would leave the flags on screen
    // unchanged.
    const std::string file = FileText();
    Click(0, false);
    Click(0, true);
    CVkAlarmLogRecord* row = pane_->GetRow(0);
    QCOMPARE(int(row->GetStatusItem()->GetFirstFlag()), 1);
    QCOMPARE(int(row->GetStatusItem()->GetSecondFlag()), 1);
    QCOMPARE(FileText(), file);
  }

  void indicatorStaysUntilTheLastMajorIsAcknowledged() {
    pane_->show();
    QVERIFY(vktest::WaitForWindowExposed(pane_.get()));
    QVERIFY(pane_->InsertAlarmLog(Device("{A}"), 402005, 2, "First major.", "A", "", ""));
    QVERIFY(pane_->InsertAlarmLog(Device("{B}"), 402005, 2, "Second major.", "B", "", ""));
    pane_->OnTimer(2);
    QCOMPARE(frame_.floats.back(), 5);
    // Row 0 is the second major, being the newer one, and row 1 the first. After both clicks
    // neither is unacknowledged although row 1 is still not fixed, so the indicator depends on
    // acknowledgement alone. It changes when timer 2 is served, hence the call after each step.
    Click(0, true);  // fixed (and acknowledged)
    Click(1, false);
    pane_->OnTimer(2);
    QCOMPARE(frame_.floats.back(), 0);
    Click(1, false);  // unacknowledged again
    pane_->OnTimer(2);
    QCOMPARE(frame_.floats.back(), 5);
  }

  void deleteWithAndWithoutSelection() {
    auto device = Device();
    QVERIFY(pane_->InsertAlarmLog(device, 402005, 2, "Major one.", "D", "", ""));
    QVERIFY(pane_->InsertAlarmLog(device, 400003, 1, "Minor one.", "D", "", ""));
    QVERIFY(pane_->InsertAlarmLog(device, 200008, 3, "Event one.", "D", "", ""));
    vkreport::ReportControl* report = pane_->GetReportControl();
    report->ClearSelection();
    // The delete command with nothing selected must leave all three rows and entries alone.
    pane_->OnCommand(208);
    QCOMPARE(report->GetRowCount(), 3);
    QCOMPARE(Stored(), size_t(3));
    // Rows run from new to old: 0 is the event, 1 the minor, 2 the major. The second call passes
    // true to add to the selection instead of replacing it, so the key removes two rows that are
    // not neighbours.
    report->SelectRecord(pane_->GetRow(2));        // the major
    report->SelectRecord(pane_->GetRow(0), true);  // the event
    QTest::keyClick(report, Qt::Key_Delete);
    QCOMPARE(report->GetRowCount(), 1);
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kMessage), QString("[400003]Minor one."));
    QCOMPARE(Stored(), size_t(1));
    // Deleting the major also takes it off the device's count; the minor that remains contributes
    // nothing.
    QCOMPARE(device->GetAlarmCount(), 0);
    const std::string file = FileText();
    QVERIFY(file.find("Major one.") == std::string::npos && file.find("Event one.") == std::string::npos);
    QVERIFY(file.find("Minor one.") != std::string::npos);
  }

  // The Delete key deletes the selection wherever the focus is in the pane.
  void deleteKeyWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("report") << "report";
    QTest::newRow("Delete button") << "Delete";
    QTest::newRow("Clear button") << "Clear";
    QTest::newRow("filter button") << "filter";
    QTest::newRow("toolbar") << "toolbar";
    QTest::newRow("pane") << "pane";
  }
  void deleteKeyWhereverTheFocusIs() {
    QFETCH(QString, focus);
    auto device = Device();
    QVERIFY(pane_->InsertAlarmLog(device, 400003, 1, "Minor one.", "D", "", ""));
    QVERIFY(pane_->InsertAlarmLog(device, 200008, 3, "Event one.", "D", "", ""));
    pane_->show();
    pane_->activateWindow();
    QVERIFY(vktest::WaitForWindowActive(pane_.get()));
    QWidget* target = pane_.get();
    auto* toolbar = pane_->findChild<QWidget*>("AlarmToolBar");
    QVERIFY(toolbar);
    if (focus == "report") target = pane_->GetReportControl();
    if (focus == "toolbar") target = toolbar;
    // The Delete and Clear buttons are found by their command ids, 208 and 206, and the filter
    // button by its split menu style.
    for (auto* button : toolbar->findChildren<QToolButton*>()) {
      const int id = button->property("ctrlId").toInt();
      if ((focus == "Delete" && id == 208) || (focus == "Clear" && id == 206) ||
          (focus == "filter" && button->popupMode() == QToolButton::MenuButtonPopup))
        target = button;
    }
    // The target starts out as the pane, so a button that was not found would otherwise be tested
    // as the pane and pass unnoticed.
    QVERIFY(focus == "pane" || target != pane_.get());
    target->setFocus();
    // Focus may arrive only after the event loop has run, so it is waited for before the key is
    // sent.
    QVERIFY(vktest::EventuallyInLoop([&] { return QApplication::focusWidget() == target; }));
    vkreport::ReportControl* report = pane_->GetReportControl();
    report->SelectRecord(pane_->GetRow(0));  // the event
    vkui::ModalRecorder modal;
    // The key goes to the focused widget and not straight to the report, because the way from
    // there to the delete command is what is tested. The recorder would show a question box if the
    // focused Clear button had reacted instead.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QVERIFY(modal.Boxes().empty());
    QCOMPARE(report->GetRowCount(), 1);
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kMessage), QString("[400003]Minor one."));
    QCOMPARE(Stored(), size_t(1));
  }

  void clearAllAnsweredYesAndNo() {
    auto device = Device();
    QVERIFY(pane_->InsertAlarmLog(device, 402005, 2, "Major.", "C", "", ""));
    vkui::ModalRecorder modal;
    // The answers are used in order: the first Clear All is refused and must keep the entry, the
    // second is confirmed.
    modal.AnswerBoxes({IDNO, IDYES});
    pane_->OnCommand(206);
    QCOMPARE(Stored(), size_t(1));
    // Taken after the refused attempt, so the single extra stop counted below belongs to the
    // confirmed one.
    const int stops = frame_.stops;
    pane_->OnCommand(206);
    QCOMPARE(modal.Boxes().size(), size_t(2));
    QCOMPARE(modal.Boxes()[1].text, QString("Delete all items?"));
    QCOMPARE(modal.Boxes()[1].caption, QString("Delete All"));
    QCOMPARE(modal.Boxes()[1].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    QCOMPARE(Stored(), size_t(0));
    QCOMPARE(pane_->GetReportControl()->GetRowCount(), 0);
    QCOMPARE(FileText(), std::string());
    QCOMPARE(frame_.stops, stops + 1);
    QVERIFY(ui_->CallNames().end() !=
            std::find(ui_->CallNames().begin(), ui_->CallNames().end(), std::string("ClearAlarmParaMap")));
  }

  void contextMenuRunsTheChosenCommand() {
    QVERIFY(pane_->InsertAlarmLog(Device(), 400003, 1, "Minor.", "M", "", ""));
    vkui::ModalRecorder modal;
    // The recorder answers the menu with 208, the same command the toolbar's Delete uses, so the
    // selected row is removed without a real popup being operated.
    modal.AnswerMenus({208});
    pane_->GetReportControl()->SelectRecord(pane_->GetRow(0));
    vkreport::ReportNotify notify;
    notify.code = vkreport::REPORT_NM_RCLICK;
    pane_->OnReportNotify(notify);
    QCOMPARE(modal.Menus().size(), size_t(1));
    QCOMPARE(modal.Menus()[0].items.size(), size_t(4));
    QCOMPARE(modal.Menus()[0].items[0].text, QString("Delete Alarm"));
    QCOMPARE(Stored(), size_t(0));
  }

  void doubleClickOpensAnOnlineDeviceWithADescription() {
    auto device = Device();
    QVERIFY(pane_->InsertAlarmLog(device, 402005, 2, "Major.", "O", "", ""));
    vkreport::ReportNotify notify;
    notify.code = vkreport::REPORT_NM_DBLCLK;
    notify.record = pane_->GetRow(0);
    pane_->OnReportNotify(notify);
    // The double click has no effect here because the device was not made active. The second
    // device is active and has a description, and its load request carries the code of the clicked
    // alarm.
    QCOMPARE(frame_.loads.size(), size_t(0));  // offline
    auto online = std::make_shared<ConnectDevice>();
    online->description = std::make_shared<VkBDXData::CVkBDXPane>();
    online->SetActive(true);
    QVERIFY(pane_->InsertAlarmLog(online, 400003, 1, "Minor.", "O2", "", ""));
    // The record must be fetched again: the new minor has taken row 0 and the notification still
    // holds the row of the offline device.
    notify.record = pane_->GetRow(0);
    pane_->OnReportNotify(notify);
    QCOMPARE(frame_.loads.size(), size_t(1));
    QCOMPARE(frame_.loads[0].first, CVkDevicePtr(online));
    QCOMPARE(frame_.loads[0].second, 400003);
  }

  void lastYearShowsItsYear() {
    QCOMPARE(QString::fromStdString(CVkAlarmLogRecord::FormatRaisedTime(CVkDateTime(2025, 3, 2, 7, 8, 9), 2026)),
             QString("Mar 02 2025-07:08:09"));
    // Replaces the pane made by init, because an existing log is read when the pane is created.
    MakePane(LogLine(0, 400003, 1, "20251231235959", "Old one.", "##############", 0, 0));
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDateTime), QString("Dec 31 2025-23:59:59"));
    // December 14 is day 348 of 2026, so 347 full days after December 31, 23:59:59 it is December
    // 13, 23:59:59. Up to 10:00:00 another 10 hours and one second pass, and the second is
    // dropped.
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kDuration), QString("347Days 10h 00m"));
  }

  void fullLogIsBackedUpBeforeTheInsertion() {
    std::string content;
    for (int i = 0; i < 4000; ++i)
      content += LogLine(i, 400003, 1, "20261201080000", "Minor " + std::to_string(i), "##############", 0, 0);
    MakePane(content);
    QCOMPARE(Stored(), size_t(4000));
    // The insertion finds 4000 entries and backs the log up first. 2000 old entries stay, the
    // backup event and the new alarm follow: 2000 + 1 + 1 = 2002. The event sits below the new
    // alarm because it was stored before it.
    QVERIFY(pane_->InsertAlarmLog(Device(), 402005, 2, "After the backup.", "F", "", ""));
    QCOMPARE(Stored(), size_t(2002));
    QCOMPARE(pane_->GetReportControl()->GetRowCount(), 2002);
    QCOMPARE(Cell(0, CVkAlarmLogRecord::kMessage), QString("[402005]After the backup."));
    QVERIFY(Cell(1, CVkAlarmLogRecord::kMessage).startsWith("[100009]Backup alarm log file["));
    QCOMPARE(Cell(1, CVkAlarmLogRecord::kType), QString("1-Event"));
    QCOMPARE(Cell(2, CVkAlarmLogRecord::kMessage), QString("[400003]Minor 3999"));
  }

  // --- device events -------------------------------------------------------------------

  void deviceEventTable() {
    // raise triggers the event and the other fields say what the newest entry must look like. For
    // code 0 only the unchanged number of entries is checked, so type and message are ignored.
    struct Case {
      const char* name;
      std::function<void(CVkAlarmPane&, const CVkDevicePtr&)> raise;
      int32_t code;  // 0: nothing is stored
      int32_t type;
      std::string message;
    };
    // Builds a raise function for messages whose payload is just the device. Both arguments are
    // captured by value because the returned lambda outlives this call. SendMessage returns after
    // the pane has handled the message, so the store can be checked immediately.
    auto send = [](uint32_t msg, platform::LPARAM lParam = 0) {
      return [msg, lParam](CVkAlarmPane& pane, const CVkDevicePtr& device) {
        platform::SendMessage(pane.GetSafeHwnd(), msg, 0, lParam, platform::MakePayload(DeviceRef{device}));
      };
    };
    // Types follow the definitions in kSystemAlarms, except 402040: defined as 1, it is stored as
    // 3 when the download finished. For the changes of temperature and power, 0 means recovered
    // and the non-zero values used mean a fault. The download value counts by its low 16 bits:
    // 0x107D1 gives 0x07D1, which is 2001.
    const std::vector<Case> cases = {
        {"ip changed", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.IPChanged(d, "10.0.0.1"); }, 200002, 3,
         "Device IP changed from [10.0.0.1] to [10.0.0.9]."},
        {"other subnet", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.DeviceFromOtherSubnet(d); }, 300002, 1,
         "Found device from a different subnet [10.0.0.9]."},
        {"ip conflict", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.IPConflict(d); }, 200001, 1,
         "IP conflict detected [10.0.0.9]."},
        {"name conflict", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.DeviceNameConflict(d, "Twin"); }, 300001, 1,
         "Name conflict detected, name [Twin]."},
        {"disconnect", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.SetDeviceDisconnect(d); }, 200007, 2,
         "GetDevDisconnectAlarmMsg"},
        {"insert", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.SetDeviceInsert(d); }, 301001, 3,
         "New card is found."},
        {"offline", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.SetDeviceOffline(d); }, 301002, 2, "Card offline."},
        {"replace same", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.ReplaceSameDevice(d); }, 301003, 3,
         "Card online."},
        {"replace other",
         [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.ReplaceUnSameDevice(vktest::MakeDevice("{OLD}", kType), d); },
         301003, 3, "GetReplaceUnSameAlarmMsg"},
        {"parameter failed", [](CVkAlarmPane& p, const CVkDevicePtr& d) { p.LoadParaFailed(d, "Inputs", "Gain"); },
         200005, 1, "Can not read [Gain] in menu [Inputs]."},
        {"discovery", send(vkmsg::UM_DISCOVERY_DEVICE), 402001, 3, "GetDiscoveryDevAlarmMsg"},
        {"connect", send(vkmsg::UM_CONNECT_DEVICE), 200008, 3, "GetDevConnectAlarmMsg"},
        {"description failed", send(vkmsg::UM_BDX_FILE_FAILED), 200006, 1, "GetLoadBDXFailedAlarmMsg"},
        {"restore file failed", send(vkmsg::UM_AUTO_RESTORE_FILE_FAILED), 301008, 1,
         "GetLoadAutoRestoreFailedAlarmMsg"},
        {"restore failed",
         [](CVkAlarmPane& p, const CVkDevicePtr& d) {
           // This message has a payload of its own type, with a name beside the device, so send
           // cannot be used.
           platform::SendMessage(p.GetSafeHwnd(), vkmsg::UM_AUTO_RESTORE_FAILED, 0, 0,
                                 platform::MakePayload(VkAlarm::AutoRestoreFailedNotice{d, "MADI"}));
         },
         301009, 2, "GetAutoRestoreFailedAlarmMsg"},
        {"restore started", send(vkmsg::UM_AUTO_RESTORE_STARTED), 301005, 3, "Card auto-restore started."},
        {"restore finished (type 0)", send(vkmsg::UM_AUTO_RESTORE_FINISHED), 0, 0, ""},
        {"blocked", send(vkmsg::UM_DEVICE_BLOCKED), 200003, 3, "Alarms blocked."},
        {"unblocked", send(vkmsg::UM_DEVICE_UNBLOCKED), 200004, 3, "Alarms un-blocked."},
        {"temperature 5", send(vkmsg::UM_TEMPERATURE_CHANGE, 5), 400004, 2, "Over temperature."},
        {"temperature 0", send(vkmsg::UM_TEMPERATURE_CHANGE, 0), 400005, 3, "Temperature is OK."},
        {"power temperature 1", send(vkmsg::UM_POWER_TEMPERATURE_CHANGE, 1), 402034, 2,
         "Over temperature - Power Supply"},
        {"power temperature 0", send(vkmsg::UM_POWER_TEMPERATURE_CHANGE, 0), 402035, 3,
         "Temperature normal - Power Supply."},
        {"power rail 1", send(vkmsg::UM_POWER_RAIL_CHANGE, 1), 402036, 2, "Power rail failed."},
        {"power rail 0", send(vkmsg::UM_POWER_RAIL_CHANGE, 0), 402037, 3, "Power rail recovered."},
        {"power supply 1", send(vkmsg::UM_POWER_SUPPLY_CHANGE, 1), 402005, 2, "Power supply error."},
        {"power supply 0", send(vkmsg::UM_POWER_SUPPLY_CHANGE, 0), 402006, 3, "Power supply recovered."},
        {"fetch timeout", send(vkmsg::UM_P2_FETCH_TIMEOUT), 400003, 2, "Device response timeout."},
        {"fpga 0", send(vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, 0), 402040, 3, "FPGA download [Finished]"},
        {"fpga 2000", send(vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, 2000), 402040, 1,
         "FPGA download [Failed. Error cause: TX Wait Error.]"},
        {"fpga 2001", send(vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, 0x107D1), 402040, 1,
         "FPGA download [Failed. Error cause: Board not ready timeout.]"},
        {"fpga ffff", send(vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, 0xFFFF), 402040, 1, "FPGA download [Failed.]"},
        {"fpga other", send(vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, 7), 402040, 1, "FPGA download []"},
        {"fpga board text",
         [&](CVkAlarmPane& p, const CVkDevicePtr& d) {
           // The text holds %s and %n of its own, and they must come out unchanged: just the last
           // %s is replaced, giving "FPGA of [In %s%n] Failed." Treating the whole text as a
           // printf format would misread the board name.
           ui_->fpgaFormat = "FPGA of [In %s%n] %s";
           send(vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, 0xFFFF)(p, d);
           ui_->fpgaFormat = "FPGA download [%s]";
         },
         402040, 1, "FPGA of [In %s%n] Failed."},
        {"port config empty", send(vkmsg::UM_ORVIK_PORT_CONFIG_ERROR), 0, 0, ""},
        {"port config",
         [&](CVkAlarmPane& p, const CVkDevicePtr& d) {
           ui_->portMessage = "Port 3 is not configured.";
           send(vkmsg::UM_ORVIK_PORT_CONFIG_ERROR)(p, d);
           // Cleared again so that the state expected by the case with an empty port message is
           // restored.
           ui_->portMessage.clear();
         },
         403027, 1, "Port 3 is not configured."},
    };
    ui_->discoveryEvent = 402001;
    int n = 0;
    for (const Case& c : cases) {
      const size_t before = Stored();
      // A new guid for each case keeps the repeat rule out of the way; several cases raise the
      // same code, and nothing a previous event changed on a device carries over.
      auto device = Device("{EVENT-" + std::to_string(++n) + "}");
      c.raise(*pane_, device);
      // Must come before the checks on Newest(), which would otherwise look at the entry of an
      // earlier case.
      if (c.code == 0) {
        QVERIFY2(Stored() == before, c.name);
        continue;
      }
      QVERIFY2(Stored() == before + 1, c.name);
      QVERIFY2(Newest()->GetAlarmCode() == c.code, c.name);
      QVERIFY2(Newest()->GetAlarmType() == c.type, c.name);
      QVERIFY2(Newest()->GetMessage() == c.message, (std::string(c.name) + ": " + Newest()->GetMessage()).c_str());
    }
    // A predicate that answers no logs nothing; the no-op message answers E_FAIL.
    ui_->answer = false;
    ui_->alarmFlags = UiAlarmFlags{};
    const size_t before = Stored();
    // One event raised by a method and one by a message, so both routes are shown to respect the
    // refusal.
    pane_->SetDeviceInsert(Device("{NO}"));
    platform::SendMessage(pane_->GetSafeHwnd(), vkmsg::UM_CONNECT_DEVICE, 0, 0,
                          platform::MakePayload(DeviceRef{Device("{NO2}")}));
    QCOMPARE(Stored(), before);
    QCOMPARE(platform::SendMessage(pane_->GetSafeHwnd(), vkmsg::UM_ALARM_PANE_NOP), platform::LRESULT(E_FAIL));
  }

  void refreshPassesThePairToTheUiInterface() {
    auto device = Device();
    const platform::LRESULT result = platform::SendMessage(pane_->GetSafeHwnd(), vkmsg::UM_REFRESH, 0, 0,
                                                           platform::MakePayload(WenParaNotice{device, "0x1234", "5"}));
    // The value comes back through SendMessage, so the sender of a refresh gets the UI interface's
    // own result.
    QCOMPARE(result, platform::LRESULT(7));  // the fake's answer
    QCOMPARE(ui_->CallNames().back(), std::string("AlarmRefreshUIHandle"));
  }

  // --- connect threads -------------------------------------------------------------------

  void noThreadWhileClosing() {
    CVkWorkSpace::GetInstance()->SetAppClosing(1);
    // With the closing flag set no thread may start, since nobody would be left to wait for it.
    // The null device on the next line must be ignored as well.
    pane_->SetDeviceConnect(std::make_shared<ConnectDevice>());
    pane_->SetDeviceConnect(nullptr);
    QCOMPARE(pane_->GetConnectThreadCount(), size_t(0));
  }

  void twoReconnectsAreReapedByTimerThree() {
    auto device = std::make_shared<ConnectDevice>();
    device->description = std::make_shared<VkBDXData::CVkBDXPane>();
    // Opened beforehand so that neither thread is held up in DeviceOnline.
    device->Open();
    // The application log may already hold these lines from earlier tests, so the checks below
    // compare with the counts taken here.
    const size_t removed = CountOf(vktest::LogText(), "SetDeviceConnect thread exit and removed.");
    const size_t connected = CountOf(vktest::LogText(), "Alarm: 200008,");
    pane_->SetDeviceConnect(device);
    // The same device again: the pane starts a second thread and does not merge the two requests.
    pane_->SetDeviceConnect(device);
    QCOMPARE(pane_->GetConnectThreadCount(), size_t(2));
    VK_TRY_COMPARE(device->online.load(), 2);
    // The online count rises shortly before a thread really ends, so one call of timer 3 could
    // come too early. The comma expression calls it on each attempt and then looks at the count.
    VK_TRY_VERIFY((pane_->OnTimer(3), pane_->GetConnectThreadCount() == 0));
    QCOMPARE(CountOf(vktest::LogText(), "SetDeviceConnect thread exit and removed."), removed + 2);
    // Both connection events came through the pane's queue; the second, the
    // same text for the same device, only reaches the application log.
    VK_TRY_COMPARE(CountOf(vktest::LogText(), "Alarm: 200008,"), connected + 2);
    QCOMPARE(Stored(), size_t(1));
    QCOMPARE(Newest()->GetAlarmCode(), 200008);
    QVERIFY(vktest::LogText().find("SetDeviceConnectThread->DeviceOnline Finished: ") != std::string::npos);
  }

  void deviceWithoutDescriptionNeverGoesOnline() {
    auto device = std::make_shared<ConnectDevice>();
    // Gives the device a target for its failure message, which it posts from the connect thread
    // when the description is asked for and is null.
    device->paneWindow = pane_->GetSafeHwnd();
    // The gate is open so that a wrong call of DeviceOnline would be counted and not leave Close
    // waiting.
    device->Open();
    pane_->SetDeviceConnect(device);
    VK_TRY_COMPARE(Stored(), size_t(2));
    // Compared as a set, so the order in which the connection event and the failure arrive does
    // not matter.
    std::set<int32_t> codes;
    for (const auto& r : LogData()->GetAlarmLogList()) codes.insert(r->GetAlarmCode());
    QCOMPARE(codes, (std::set<int32_t>{200006, 200008}));
    // Close waits for the connect thread, so the zero read afterwards is final and not just early.
    pane_->Close();
    QCOMPARE(device->Entered(), 0);
  }

  void closeReturnsOnceTheThreadIsReleased() {
    auto device = std::make_shared<ConnectDevice>();
    device->description = std::make_shared<VkBDXData::CVkBDXPane>();
    pane_->SetDeviceConnect(device);
    // Makes sure the thread is already held inside DeviceOnline; otherwise Close might begin
    // before there is anything to wait for.
    VK_TRY_COMPARE(device->Entered(), 1);
    // Released while Close waits and serves messages.
    QTimer::singleShot(0, [device] { device->Open(); });
    // The single-shot timer fires only when events are processed, which next happens inside this
    // call. A Close that blocked without serving events would keep the gate shut and wait for
    // ever.
    pane_->Close();
    // Close has returned only after the released thread went through the rest of DeviceOnline.
    QCOMPARE(device->online.load(), 1);
    QCOMPARE(pane_->GetConnectThreadCount(), size_t(0));
    QVERIFY(vktest::LogText().find("SetDeviceConnect thread exit.") != std::string::npos);
  }

  // --- pictures ---------------------------------------------------------------------------------

  void picturesOfRowsAndFilterMenu() {
    pane_->show();
    QVERIFY(vktest::WaitForWindowExposed(pane_.get()));
    QVERIFY(pane_->InsertAlarmLog(Device("{P1}"), 400003, 1, "Device response timeout.", "P1", "10.0.0.5", "Frame A"));
    QVERIFY(pane_->InsertAlarmLog(Device("{P2}"), 402005, 2, "Power supply error.", "P2", "10.0.0.6-2", "PSU"));
    QVERIFY(pane_->InsertAlarmLog(Device("{P3}"), 200008, 3, "Frame B connected.", "P3", "10.0.0.7", "Frame B"));
    QVERIFY(pane_->InsertAlarmLog(Device("{P4}"), 400004, 2, "Over temperature.", "P4", "10.0.0.8-4", "Slot 4"));
    QVERIFY(pane_->InsertAlarmLog(Device("{P5}"), 402034, 2, "Over temperature - Power Supply", "P5", "10.0.0.9",
                                  "Frame C"));
    // With the newest on top, row 0 is P5, row 1 P4, row 2 the event, row 3 P2 and row 4 P1. P4 is
    // acknowledged here and P5 fixed 65 minutes after it was raised, so the picture shows
    // different states side by side.
    Click(1, false);  // acknowledged
    platform::clock::SetSource([] { return vktest::LocalTime(2026, 12, 14, 11, 5, 0); });
    Click(0, true);  // fixed
    // P2 was not clicked, so this confirms that an unacknowledged major is in the picture too.
    QCOMPARE(int(pane_->GetRow(3)->GetStatusItem()->GetFirstFlag()), 0);
    vktest::SavePng(*pane_, "alarm_pane_rows");
    // popup returns at once, unlike exec, so the test can go on to take the picture while the menu
    // is open.
    pane_->GetFilterMenu()->popup(pane_->mapToGlobal(QPoint(150, 30)));
    QVERIFY(vktest::WaitForWindowExposed(pane_->GetFilterMenu()));
    QCOMPARE(pane_->GetFilterMenu()->actions()[0]->isChecked(), true);
    vktest::SavePng(*pane_->GetFilterMenu(), "alarm_pane_filter_menu");
    pane_->GetFilterMenu()->hide();
  }
};

// Q_OBJECT is used in a source file here, so the moc file included below is needed: it holds the
// meta-object through which QtTest finds the slots.
VK_QTEST_MAIN(TestAlarmPane)
#include "test_alarm_pane.moc"
