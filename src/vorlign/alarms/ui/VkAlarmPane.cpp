/*
 * Runs the alarm pane: posted messages, device events and direct calls become records in the alarm
 * log, and those the workspace filter lets through become report rows. Most device handlers ask
 * the device's UI interface whether the event is wanted, take a text from it or from the
 * catalogue, and pass it down the InsertAlarmLog overloads. Rows hold plain pointers to records
 * owned by the log manager, so adding and removing rows happens under paneLock_. Clicks and
 * commands change the log, the row and the device's alarm count together. OnCreate has to come
 * first, and Close ends the threads.
 */
#include "vorlign/alarms/ui/VkAlarmPane.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "vkdialog/ModalSeam.h"
#include "vkdialog/ReportColumn.h"
#include "vkdialog/ThreadHandover.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/AlarmPaneRules.h"
#include "vorlign/alarms/VkAlarmLogDataManager.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/alarms/VkSystemAlarmEventHook.h"
#include "vorlign/alarms/ui/VkAlarmLogRecord.h"
#include "vorlign/alarms/ui/VkAlarmLogRecordPaintManager.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/EventText.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/DeviceServices.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace VkAlarm {

namespace {

constexpr const char* kSource = "VkAlarmPane";
// The two values passed to the showAlarmFloat hook.
constexpr int kSwHide = 0;
constexpr int kSwShow = 5;
// The tick in DrawBox has fixed offsets up to 10 pixels, so a smaller box would not hold it.
constexpr int kBoxSize = 12;

// The pane's handlers: report, for our own exception its report too, and
// return the failure value.
#define VK_PANE_CATCH(method, failValue) \
  VK_CATCH_RETURN_IN                     \
  (kSource, method, failValue)
#define VK_PANE_CATCH_VOID(method) \
  VK_CATCH_VOID_IN                 \
  (kSource, method)

CVkSystemAlarmDataManager* Catalogue() { return CVkSystemAlarmDataManager::GetInstance(); }
CVkAlarmLogDataManager* Log() { return CVkAlarmLogDataManager::GetInstance(); }
// Read from the workspace at each call, so the pane keeps no copy that could differ after
// OnFilter.
int Filter() { return CVkWorkSpace::GetInstance()->GetAlarmFilter(); }

// Two payload kinds can carry a device. For any other the result is null, which some handlers
// ignore and others pass on as an event without a device.
CVkDevicePtr DeviceOf(const platform::Message& m) {
  if (auto* ref = m.PayloadAs<DeviceRef>()) return ref->device;
  if (auto* notice = m.PayloadAs<AutoRestoreFailedNotice>()) return notice->device;
  return nullptr;
}

// Maps the alarm type to the application log's type. InsertAlarmLog refuses types outside 1 to 3
// before it gets here, so the default is not reached from there.
int LogTypeOf(int32_t alarmType) {
  switch (alarmType) {
    case 1:
      return LOG_TYPE_WARNING;
    case 2:
      return LOG_TYPE_EVENT;
    case 3:
      return LOG_TYPE_INFO;
    default:
      return 0;
  }
}

// The line is also the key that IsRepeatedAlarm gets. It holds no time, so the same alarm raised
// twice gives the same text; adding a time here would make every alarm look new.
std::string AppLogLine(int32_t code, const std::string& message, const std::string& deviceId,
                       const std::string& location, const std::string& name) {
  return "Alarm: " + std::to_string(code) + ", Message: " + message + ", Mac: " + deviceId + ", IP: " + location +
         ", Name: " + name;
}

// Header and text are aligned separately because the Status column centres its header but not its
// cells.
struct Column {
  const char* caption;
  int width;
  Qt::Alignment header;
  Qt::Alignment text;
  int minWidth;
};

constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

void DrawBox(QPainter& painter, const QRect& box, bool checked, bool enabled, const QString& label) {
  painter.save();
  painter.setPen(enabled ? QColor(28, 81, 128) : QColor(160, 160, 160));
  painter.setBrush(enabled ? QColor(255, 255, 255) : QColor(230, 230, 230));
  // A one-pixel outline is drawn one pixel past the rectangle's width and height, so a 12 pixel
  // box needs a rectangle of 11.
  painter.drawRect(box.adjusted(0, 0, -1, -1));
  if (checked) {
    QPen pen(enabled ? QColor(0, 0, 0) : QColor(150, 150, 150));
    pen.setWidth(2);
    painter.setPen(pen);
    // For a box at (0, 0) the tick runs (2, 6), (5, 9), (10, 3).
    painter.drawPolyline(QPolygon({QPoint(box.left() + 2, box.top() + 6), QPoint(box.left() + 5, box.top() + 9),
                                   QPoint(box.left() + 10, box.top() + 3)}));
  }
  // Sets a new pen, since the tick may have left one two pixels wide in another colour.
  painter.setPen(enabled ? QColor(0, 0, 0) : QColor(128, 128, 128));
  // The label starts 20 pixels from the box's left edge: 12 for the box and a gap of 8.
  const QRect text(box.left() + 20, box.top(), 60, painter.fontMetrics().height());
  painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, label);
  painter.restore();
}

}  // namespace

// --- creation ---------------------------------------------------------------------------

CVkAlarmPane::CVkAlarmPane(QWidget* parent, Hooks hooks)
    : QWidget(parent), hooks_(std::move(hooks)), threads_([this] { return GetSafeHwnd(); }) {
  // The toolbar, report and timers do not exist until OnCreate, which is why many methods test
  // report_ for null.
  setObjectName("AlarmPane");
  setWindowTitle("Alarms & Events ");
}

// The threads end first, while the handle they were given is still attached. The handle goes last
// because the hook test compares against it.
CVkAlarmPane::~CVkAlarmPane() {
  threads_.Close();
  // The hook is cleared while it still names this pane; a pane that registered itself later keeps
  // its entry.
  if (auto* hook = dynamic_cast<CVkSystemAlarmEventHook*>(&VkDiscovery::DiscoveryAlarms()))
    if (hook->GetAlarmPaneWindow() == GetSafeHwnd()) hook->SetAlarmPaneWindow(0);
  for (auto& [id, timer] : timers_) timer->stop();
  DetachHandle();
}

// Returns 0, or -1 when the toolbar or any later step fails. The report and the log file have to
// be in place before ShowAlarm fills the rows.
int CVkAlarmPane::OnCreate() {
  VK_TRY
    if (!CreatToolbar()) return -1;
    CreateReport();
    const std::filesystem::path logPath =
        hooks_.alarmLogPath.empty() ? CVkWorkSpace::GetInstance()->GetAlarmLogPath() : hooks_.alarmLogPath;
    // A path given in the hooks takes precedence over the workspace's.
    Log()->SetLogFile(logPath);
    // The one call that counts alarms: the devices get their open major alarms from the log here.
    // Later rebuilds pass false, since a device counted at 3 would otherwise rise to 6.
    ShowAlarm(Filter(), true);
    RefreshDeviceTree();
    RequestNotify();
    // Open durations are brought up to date once a minute, the floating indicator once a second,
    // and ended threads are cleared away once a minute.
    for (auto [id, period] : {std::pair{kTimerDuration, 60000}, {kTimerIndicator, 1000}, {kTimerThreads, 60000}}) {
      auto* timer = new QTimer(this);
      timer->setObjectName(QString("Timer%1").arg(id));
      // id = id makes a plain copy, because a structured binding cannot be captured by name before
      // C++20.
      connect(timer, &QTimer::timeout, this, [this, id = id] { OnTimer(id); });
      timer->start(period);
      timers_[id] = timer;
    }
    // Threads and devices post to this window from now on.
    if (auto* hook = dynamic_cast<CVkSystemAlarmEventHook*>(&VkDiscovery::DiscoveryAlarms()))
      hook->SetAlarmPaneWindow(GetSafeHwnd());
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnCreate()", -1)
}

// The filter commands are five consecutive ids starting at ID_SHOW_ALL, so ID_SHOW_ALL + 2 is
// filter 2. The text has a single ampersand, which Qt would take as a shortcut mark, so callers
// that show it double it. An unknown id gives an empty text.
QString CVkAlarmPane::CommandText(int id) {
  switch (id) {
    case ID_SHOW_ALL:
      return "Show All";
    case ID_SHOW_ALL + 1:
      return "Filter by Major&Minor";
    case ID_SHOW_ALL + 2:
      return "Filter by Major";
    case ID_SHOW_ALL + 3:
      return "Filter by Minor";
    case ID_SHOW_ALL + 4:
      return "Filter by Event";
    case ID_CLEAR_ALL:
      return "Clear All";
    case ID_ALARM_CONFIGURE:
      return "Alarm Configure";
    case ID_DELETE:
      return "Delete";
    case ID_SYSTEM_ALARM:
      return "System Alarm";
    default:
      return QString();
  }
}

bool CVkAlarmPane::CreatToolbar() {
  // The floating indicator starts hidden; the one-second timer shows it when an unacknowledged
  // major alarm exists.
  if (hooks_.showAlarmFloat) hooks_.showAlarmFloat(kSwHide);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("AlarmToolBar");
  toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto addButton = [this](const QString& caption, int id) {
    auto* button = new QToolButton(toolbar_);
    button->setText(caption);
    button->setProperty("ctrlId", id);
    // Buttons, filter menu and context menu all end in OnCommand, so a command behaves the same
    // from each.
    connect(button, &QToolButton::clicked, this, [this, id] { OnCommand(id); });
    toolbar_->addWidget(button);
  };
  addButton("Clear", ID_CLEAR_ALL);
  addButton("Delete", ID_DELETE);
  filterButton_ = new QToolButton(toolbar_);
  filterButton_->setProperty("ctrlId", ID_FILTER);
  filterButton_->setPopupMode(QToolButton::MenuButtonPopup);
  filterMenu_ = new QMenu(filterButton_);
  // Five entries, one for each filter value from 0 to 4. OnCommand gets the value back by
  // subtracting ID_SHOW_ALL, so ids and filters must stay in step.
  for (int filter = 0; filter <= 4; ++filter) {
    const int id = ID_SHOW_ALL + filter;
    // The menu shows one ampersand of "Major&&Minor".
    QAction* action = filterMenu_->addAction(CommandText(id).replace("&", "&&"));
    action->setProperty("ctrlId", id);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  }
  // A checkable action toggles itself when clicked, so the marks are set afresh from the workspace
  // each time the menu opens. That leaves one entry marked, also when the filter was changed
  // elsewhere.
  connect(filterMenu_, &QMenu::aboutToShow, this, [this] {
    for (QAction* action : filterMenu_->actions())
      action->setChecked(action->property("ctrlId").toInt() == ID_SHOW_ALL + Filter());
  });
  filterButton_->setMenu(filterMenu_);
  // A stored filter outside 0 to 4 would give an empty caption. Clamping turns 9 into 4, "Filter
  // by Event".
  filterButton_->setText(CommandText(ID_SHOW_ALL + std::clamp(Filter(), 0, 4)).replace("&", "&&"));
  toolbar_->addWidget(filterButton_);
  return true;
}

void CVkAlarmPane::CreateReport() {
  report_ = new vkreport::ReportControl(this);
  report_->setObjectName("AlarmReport");
  report_->setProperty("ctrlId", kReportId);
  report_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  report_->SetMultipleSelection(true);
  report_->SetAutoCheckItems(false);
  // Close takes this receiver away again.
  report_->SetNotifyReceiver(this);
  int index = 0;
  // The order has to follow CVkAlarmLogRecord::Column: the running index becomes the column's item
  // index, and painting and clicking compare that with kStatus, which is 6.
  static const Column kColumns[] = {
      {"Date - Time", 120, kLeft, kLeft, 80},   {"Type", 60, kLeft, kLeft, 40},
      {"Message", 350, kLeft, kLeft, 120},      {"Frame - Slot", 150, kLeft, kLeft, 80},
      {"Name / Alias", 150, kLeft, kLeft, 100}, {"Duration", 80, kRight, kRight, 60},
      {"Status", 130, kCentre, kRight, 130},
  };
  for (const Column& c : kColumns) {
    auto* column = report_->AddColumn(std::make_unique<vkreport::ReportColumn>(index++, c.caption, c.width, true));
    column->SetHeaderAlignment(c.header);
    column->SetAlignment(c.text);
    column->SetMinWidth(c.minWidth);
    column->SetEditable(false);
  }
  report_->SetPaintManager(std::make_unique<CVkAlarmLogRecordPaintManager>(this));
  // Room for the status boxes, 4 pixels below the row's top, and their labels.
  report_->SetMinimumRowHeight(std::max(kBoxSize + 8, report_->fontMetrics().height() + 6));
  // Mouse presses arrive at the scroll area's viewport and key presses at the control itself, so
  // eventFilter is installed on both.
  report_->viewport()->installEventFilter(this);
  report_->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar_);
  layout->addWidget(report_, 1);
}

void CVkAlarmPane::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

// Null before the report is built, for an index without a record, and for a record of another
// class.
CVkAlarmLogRecord* CVkAlarmPane::GetRow(int index) const {
  return report_ ? dynamic_cast<CVkAlarmLogRecord*>(report_->GetRowRecord(index)) : nullptr;
}

bool CVkAlarmPane::IsTimerActive(int id) const {
  auto it = timers_.find(id);
  return it != timers_.end() && it->second->isActive();
}

// --- entries ------------------------------------------------------------------------------

std::string CVkAlarmPane::FormatDuration(int64_t seconds) { return VkAlarm::FormatDuration(seconds); }

// The VkAlarm:: qualifier reaches the free function. Without it the name would find this member,
// which would then call itself without end.
bool CVkAlarmPane::IsShownByFilter(int filter, int32_t type) { return VkAlarm::IsShownByFilter(filter, type); }

// The caller holds paneLock_ and calls Populate afterwards, so ShowAlarm can add many rows and lay
// them out once.
void CVkAlarmPane::InsertRow(CVkAlarmLogData* record, const CVkDevicePtr& device, int position) {
  report_->InsertRecord(position, std::make_unique<CVkAlarmLogRecord>(record, device));
}

// Rebuilds the rows from the log for the given filter. With countAlarms set it also adds to the
// devices' alarm counts, which is right once per start and not on a rebuild.
void CVkAlarmPane::ShowAlarm(int filter, bool countAlarms) {
  VK_TRY
    if (!report_) return;
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    report_->BeginUpdate();
    // The old rows go before any new one is made, so none is left pointing at a record that the
    // log has dropped.
    report_->ResetContent();
    CVkDBHarnwell* registry = CVkDBHarnwell::GetInstance();
    for (const auto& record : Log()->GetAlarmLogList()) {
      if (!IsShownByFilter(filter, record->GetAlarmType())) continue;
      CVkDevicePtr device = registry->GetDevice(record->GetDeviceID());
      if (countAlarms && device && record->GetAlarmType() == 2 && !record->GetFixed()) device->AddAlarmCount(1);
      // Inserting at 0 each time reverses the log's order: records A, B, C show as C, B, A, with
      // the last one on top.
      InsertRow(record.get(), device, 0);
    }
    report_->Populate();
    report_->EndUpdate();
    VK_PANE_CATCH_VOID("CVkAlarmPane::ShowAlarm()")
}

// Checks the type, writes the application log, makes room in a full alarm log and stores a new
// record. Type 0 is dropped without a trace and an unknown type with a warning, both returning
// false. True does not promise a row: blocked and repeated alarms return it too, and the filter
// may hide the new record.
bool CVkAlarmPane::InsertAlarmLog(const CVkDevicePtr& device, int32_t code, int32_t type, const std::string& message,
                                  const std::string& deviceId, const std::string& location, const std::string& name) {
  VK_TRY
    if (type == 0) return false;
    if (type < 0 || type > 3) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_WARNING, "Alarm: %d dropped, unknown alarm type %d.", code, type);
      return false;
    }
    const std::string line = AppLogLine(code, message, deviceId, location, name);
    // The line is passed as an argument to "%s" and not as the format, because a percent sign in a
    // message or a device name would otherwise be read as a directive.
    CLogFile::GetInstance()->WriteLog(LogTypeOf(type), "%s", line.c_str());
    // This comes after the line is written, so a blocked or repeated alarm still appears in the
    // application log though it makes no record.
    if (device && (device->IsBlocked() || device->IsRepeatedAlarm(line))) return true;
    {
      // The mutex is recursive: ShowAlarm and the record overload called in this block lock it
      // again on the same thread.
      std::lock_guard<std::recursive_mutex> guard(paneLock_);
      if (Log()->IsLogFull()) {
        std::filesystem::path backupPath;
        // The backup frees the rows' records: the rows go with one rebuild.
        const bool backedUp = Log()->BackupLog(backupPath);
        ShowAlarm(Filter(), false);
        // The note tells the user how the backup went. It goes straight to the record overload,
        // which does not test for a full log, so one backup cannot set off another.
        auto note = std::make_unique<CVkAlarmLogData>();
        const CVkDateTime now = CVkDateTime::GetCurrentTime();
        note->SetRaisedTime(now);
        if (backedUp) {
          note->SetAlarmCode(vkevent::AlarmLogBackedUp);
          // The catalogue decides how the note is classed, so the test for type 3 has to follow.
          note->SetAlarmType(Catalogue()->GetAlarmType(vkevent::AlarmLogBackedUp));
          note->SetMessage(
              FormatEventText(Catalogue()->GetAlarmText(vkevent::AlarmLogBackedUp), {backupPath.string()}));
          if (note->GetAlarmType() == 3) {
            note->SetAcknowledged(1);
            note->SetFixed(1);
            note->SetFixedTime(now);
          }
        } else {
          // This note does not depend on the catalogue: it is a major alarm with code 0, left
          // unacknowledged, so the indicator timer finds it.
          note->SetAlarmType(2);
          note->SetAlarmCode(0);
          note->SetMessage("Alarm log file backup failed. Contact the Administrator or restart Vorlign.");
        }
        // No device belongs to the note, so no alarm count changes.
        InsertAlarmLog(note, nullptr);
      }
    }
    auto record = std::make_unique<CVkAlarmLogData>();
    const CVkDateTime now = CVkDateTime::GetCurrentTime();
    record->SetRaisedTime(now);
    record->SetAlarmType(type);
    record->SetAlarmCode(code);
    record->SetMessage(message);
    // Id, location and name are stored as texts, so the entry stays readable when the device is
    // gone.
    record->SetDeviceID(deviceId);
    record->SetLocation(location);
    record->SetName(name);
    // Type 3 is an event with nothing to settle. Marking it acknowledged and fixed at once keeps
    // it out of the alarm counts and the indicator, and the duration timer passes over it.
    if (type == 3) {
      record->SetAcknowledged(1);
      record->SetFixed(1);
      record->SetFixedTime(now);
    }
    return InsertAlarmLog(record, device);
    VK_PANE_CATCH("CVkAlarmPane::InsertAlarmLog()", false)
}

// Takes the id, address and name from the device's UI interface. Callers that already hold these
// texts use the longer overload.
bool CVkAlarmPane::InsertAlarmLog(const CVkDevicePtr& device, int32_t code, int32_t type, const std::string& message) {
  VK_TRY
    const DeviceUI ui = UIInterfaces().For(device);
    return InsertAlarmLog(device, code, type, message, ui.Call(&CVkDeviceUIInterface::GetAlarmLogDevID),
                          ui.Call(&CVkDeviceUIInterface::GetAlarmLogIPAddr),
                          ui.Call(&CVkDeviceUIInterface::GetAlarmLogName));
    VK_PANE_CATCH("CVkAlarmPane::InsertAlarmLog()", false)
}

// The last step for every new entry: stores the record, adds its row if the filter lets it
// through, and counts it. False means that nothing was stored, and then there is no row and no
// count either.
bool CVkAlarmPane::InsertAlarmLog(std::unique_ptr<CVkAlarmLogData>& record, const CVkDevicePtr& device) {
  VK_TRY
    if (!record || !report_) return false;
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    // The plain pointer is taken first because the log may empty the unique_ptr when it accepts
    // the record.
    CVkAlarmLogData* raw = record.get();
    if (!Log()->InsertLog(record)) return false;
    const bool shown = IsShownByFilter(Filter(), raw->GetAlarmType());
    // Read before the insertion, which moves every row down by one.
    const int top = report_->GetTopRowIndex();
    if (shown) InsertRow(raw, device, 0);
    // Outside the filter test on purpose: a major alarm that is not shown still counts for its
    // device.
    if (raw->GetAlarmType() == 2 && !raw->GetFixed()) StatusChange(device, +1);
    if (shown) {
      report_->Populate();
      // A user at the top stays there and sees the new alarm. One who has scrolled keeps the same
      // rows in view: top row 5 becomes 6.
      report_->SetTopRow(top == 0 ? 0 : top + 1);
    }
    return true;
    VK_PANE_CATCH("CVkAlarmPane::InsertAlarmLog()", false)
}

// Takes away the row that points at this record and leaves the log as it is. A record hidden by
// the filter has no row, and then nothing happens.
void CVkAlarmPane::DeleteAlarmByAlarmData(CVkAlarmLogData* record) {
  VK_TRY
    if (!report_ || !record) return;
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    for (int i = 0; i < report_->GetRecordCount(); ++i) {
      auto* row = dynamic_cast<CVkAlarmLogRecord*>(report_->GetRecord(i));
      if (row && row->GetAlarmLogData() == record) {
        report_->RemoveRecord(row);
        // Ends at once, since the removal has shifted the positions the loop was counting.
        return;
      }
    }
    VK_PANE_CATCH_VOID("CVkAlarmPane::DeleteAlarmByAlarmData()")
}

// Changes the device's count and then tells both windows, so that they read the new number. A
// delta of -1 becomes DecreaseAlarmCount(1), which takes the amount without a sign. Without a
// device there is nothing to count or to tell.
void CVkAlarmPane::StatusChange(const CVkDevicePtr& device, int delta) {
  VK_TRY
    if (!device) return;
    if (delta > 0) device->AddAlarmCount(delta);
    if (delta < 0) device->DecreaseAlarmCount(-delta);
    if (hooks_.mainFrameWindow) PostDeviceMessage(hooks_.mainFrameWindow(), vkmsg::UM_SET_ALARM_STATUS, device);
    if (hooks_.deviceViewPaneWindow)
      PostDeviceMessage(hooks_.deviceViewPaneWindow(), vkmsg::UM_SET_ALARM_STATUS, device);
    VK_PANE_CATCH_VOID("CVkAlarmPane::StatusChange()")
}

// For changes that touch many devices at once, as at the start and after clearing; a change to a
// single device goes through StatusChange. Each hook may be unset.
void CVkAlarmPane::RefreshDeviceTree() {
  VK_TRY
    if (hooks_.refreshAllDeviceItemState) hooks_.refreshAllDeviceItemState();
    if (hooks_.showAllTabView) hooks_.showAllTabView();
    if (hooks_.stopFlashWindow) hooks_.stopFlashWindow();
    VK_PANE_CATCH_VOID("CVkAlarmPane::RefreshDeviceTree()")
}

void CVkAlarmPane::SetDuration(CVkAlarmLogRecord* row, const std::string& text) {
  if (!row) return;
  if (auto* item = row->GetItem(CVkAlarmLogRecord::kDuration)) item->SetCaption(QString::fromStdString(text));
}

// Takes the notice over and frees it on return. Its texts are used as they stand, without asking
// the device's interface.
void CVkAlarmPane::InsertAlarm(std::unique_ptr<ALARM_NOTIFY_INFO> info) {
  if (!info) return;
  InsertAlarmLog(info->device, info->code, info->type, info->message, info->deviceId, info->location, info->name);
}

// --- device events ---------------------------------------------------------------------------

void CVkAlarmPane::InsertEvent(const CVkDevicePtr& device, int32_t code, const std::string& message) {
  // The catalogue gives the type for the code. An event with type 0 there goes no further, since
  // InsertAlarmLog drops that type.
  InsertAlarmLog(device, code, Catalogue()->GetAlarmType(code), message);
}

// The count says how many arguments to fill in, and not whether they are empty: an empty address
// still takes its place in the text. With a count of 0 the catalogue text is used unchanged.
void CVkAlarmPane::InsertCatalogueEvent(const CVkDevicePtr& device, int32_t code, const std::string& argument,
                                        const std::string& argument2, int arguments) {
  const std::string format = Catalogue()->GetAlarmText(code);
  std::string message = format;
  if (arguments == 1) message = FormatEventText(format, {argument});
  if (arguments == 2) message = FormatEventText(format, {argument, argument2});
  InsertEvent(device, code, message);
}

void CVkAlarmPane::DeviceIPChanged(const CVkDevicePtr& device, const std::string& oldIP) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().ipChanged) return;
    // The device has to carry its new address by now: the first argument is the old address, the
    // second is read from the device.
    InsertCatalogueEvent(device, vkevent::IpChanged, oldIP, device ? device->GetIPAddress() : std::string(), 2);
    VK_PANE_CATCH_VOID("CVkAlarmPane::DeviceIPChanged()")
}

void CVkAlarmPane::DeviceFromOtherSubnet(const CVkDevicePtr& device) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().discoveredByOther) return;
    InsertCatalogueEvent(device, vkevent::DifferentSubnet, device ? device->GetIPAddress() : std::string(), {}, 1);
    VK_PANE_CATCH_VOID("CVkAlarmPane::DeviceFromOtherSubnet()")
}

void CVkAlarmPane::DeviceIPConflict(const CVkDevicePtr& device) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().ipConflict) return;
    InsertCatalogueEvent(device, vkevent::IpConflict, device ? device->GetIPAddress() : std::string(), {}, 1);
    VK_PANE_CATCH_VOID("CVkAlarmPane::DeviceIPConflict()")
}

void CVkAlarmPane::DeviceNameConflict(const CVkDevicePtr& device, const std::string& name) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().nameConflict) return;
    InsertCatalogueEvent(device, vkevent::NameConflict, name, {}, 1);
    VK_PANE_CATCH_VOID("CVkAlarmPane::DeviceNameConflict()")
}

// The text comes from the device's interface, the type still from the catalogue through
// InsertEvent.
void CVkAlarmPane::SetDeviceDisconnect(const CVkDevicePtr& device) {
  VK_TRY
    const DeviceUI ui = UIInterfaces().For(device);
    if (!ui.Call(&CVkDeviceUIInterface::NeedDisconnectAlarm)) return;
    InsertEvent(device, vkevent::Disconnected, ui.Call(&CVkDeviceUIInterface::GetDevDisconnectAlarmMsg));
    VK_PANE_CATCH_VOID("CVkAlarmPane::SetDeviceDisconnect()")
}

void CVkAlarmPane::SetDeviceInsert(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !UIInterfaces().For(device)->Alarms().insert) return;
    InsertCatalogueEvent(device, vkevent::CardFound);
    VK_PANE_CATCH_VOID("CVkAlarmPane::SetDeviceInsert()")
}

void CVkAlarmPane::SetDeviceOffline(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !UIInterfaces().For(device)->Alarms().offline) return;
    InsertCatalogueEvent(device, vkevent::CardOffline);
    VK_PANE_CATCH_VOID("CVkAlarmPane::SetDeviceOffline()")
}

// Shares the code CardOnline with ReplaceUnSameDevice. For the same kind of card the catalogue
// text will do.
void CVkAlarmPane::ReplaceSameDevice(const CVkDevicePtr& device) {
  VK_TRY
    if (!device || !UIInterfaces().For(device)->Alarms().replaceSame) return;
    InsertCatalogueEvent(device, vkevent::CardOnline);
    VK_PANE_CATCH_VOID("CVkAlarmPane::ReplaceSameDevice()")
}

// Needs both devices: the entry belongs to the new one, while its interface uses the old one to
// word the message.
void CVkAlarmPane::ReplaceUnSameDevice(const CVkDevicePtr& oldDevice, const CVkDevicePtr& newDevice) {
  VK_TRY
    if (!oldDevice || !newDevice) return;
    const DeviceUI ui = UIInterfaces().For(newDevice);
    if (!ui->Alarms().replaceUnSame) return;
    InsertEvent(newDevice, vkevent::CardOnline, ui.Call(&CVkDeviceUIInterface::GetReplaceUnSameAlarmMsg, oldDevice));
    VK_PANE_CATCH_VOID("CVkAlarmPane::ReplaceUnSameDevice()")
}

void CVkAlarmPane::LoadParaFailed(const CVkDevicePtr& device, const std::string& menu, const std::string& label) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().loadParaFailed) return;
    // The text takes the label first and then the menu, the reverse of this method's parameters.
    InsertCatalogueEvent(device, vkevent::MenuParameterUnreadable, label, menu, 2);
    VK_PANE_CATCH_VOID("CVkAlarmPane::LoadParaFailed()")
}

// Files the entry under the device that GetViewDevice names, which need not be the one passed in.
// There is no flag to ask here, unlike in the two auto-restore failures below.
void CVkAlarmPane::LoadBDXFileFailed(const CVkDevicePtr& device) {
  VK_TRY
    const DeviceUI ui = UIInterfaces().For(device);
    InsertEvent(ui.Call(&CVkDeviceUIInterface::GetViewDevice), vkevent::NoConfigurationFile,
                ui.Call(&CVkDeviceUIInterface::GetLoadBDXFailedAlarmMsg));
    VK_PANE_CATCH_VOID("CVkAlarmPane::LoadBDXFileFailed()")
}

void CVkAlarmPane::LoadAutoRestroeFileFailed(const CVkDevicePtr& device) {
  VK_TRY
    const DeviceUI ui = UIInterfaces().For(device);
    if (!ui->Alarms().loadAutoRestoreFailed) return;
    InsertEvent(ui.Call(&CVkDeviceUIInterface::GetViewDevice), vkevent::NoAutoRestoreFile,
                ui.Call(&CVkDeviceUIInterface::GetLoadAutoRestoreFailedAlarmMsg));
    VK_PANE_CATCH_VOID("CVkAlarmPane::LoadAutoRestroeFileFailed()")
}

// The interface gets a pointer to the text, which is valid for the length of the call.
void CVkAlarmPane::AutoRestroeFailed(const CVkDevicePtr& device, const std::string& text) {
  VK_TRY
    const DeviceUI ui = UIInterfaces().For(device);
    if (!ui->Alarms().autoRestoreFailed) return;
    InsertEvent(ui.Call(&CVkDeviceUIInterface::GetViewDevice), vkevent::AutoRestoreFailed,
                ui.Call(&CVkDeviceUIInterface::GetAutoRestoreFailedAlarmMsg, &text));
    VK_PANE_CATCH_VOID("CVkAlarmPane::AutoRestroeFailed()")
}

void CVkAlarmPane::AutoRestoreDeviceStarted(const CVkDevicePtr& device) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().autoRestoreStarted) return;
    InsertCatalogueEvent(device, vkevent::AutoRestoreStarted);
    VK_PANE_CATCH_VOID("CVkAlarmPane::AutoRestoreDeviceStarted()")
}

void CVkAlarmPane::AutoRestoreDeviceFinished(const CVkDevicePtr& device) {
  VK_TRY
    if (!UIInterfaces().For(device)->Alarms().autoRestoreFinished) return;
    InsertCatalogueEvent(device, vkevent::AutoRestoreFinished);
    VK_PANE_CATCH_VOID("CVkAlarmPane::AutoRestoreDeviceFinished()")
}

// Two separate codes, so the catalogue can class blocking and unblocking differently.
void CVkAlarmPane::SetBlockedAlarm(const CVkDevicePtr& device, bool blocked) {
  VK_TRY
    InsertCatalogueEvent(device, blocked ? vkevent::AlarmsBlocked : vkevent::AlarmsUnblocked);
    VK_PANE_CATCH_VOID("CVkAlarmPane::SetBlockedAlarm()")
}

// Drops the result of LogDiscovery, which OnDiscoveryDevice returns to the sender.
void CVkAlarmPane::DiscoveryDevice(const CVkDevicePtr& device) {
  VK_TRY
    LogDiscovery(device);
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnDiscoveryDevice()")
}

// False means that the device's interface does not want discovery alarms. True says that the event
// was passed on, not that a row was made.
bool CVkAlarmPane::LogDiscovery(const CVkDevicePtr& device) {
  const DeviceUI ui = UIInterfaces().For(device);
  if (!ui->Alarms().discovery) return false;
  // The UI interface chooses the event.
  int code = 0;
  // The interface writes the code through the pointer while it makes the message, so this call has
  // to come before InsertEvent.
  const std::string message = ui->GetDiscoveryDevAlarmMsg(&code);
  InsertEvent(device, code, message);
  return true;
}

void CVkAlarmPane::OrvikPortConfigError(const CVkDevicePtr& device) {
  VK_TRY
    if (!device) return;
    const std::string message = UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetPortConfigErrorAlarmMsg);
    // An empty message means there is nothing to report, and no entry is made.
    if (message.empty()) return;
    InsertEvent(device, vkevent::OrvikPortConfigError, message);
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnOrvikPortConfigurationError()")
}

// --- threads ------------------------------------------------------------------------------------

void CVkAlarmPane::SetDeviceConnect(const CVkDevicePtr& device) { threads_.SetDeviceConnect(device); }

void CVkAlarmPane::RemoveExitedThreadHandle() { threads_.RemoveExitedThreadHandle(); }

// Deleted devices can still be in the registry's list and are passed over.
void CVkAlarmPane::RequestNotify() {
  VK_TRY
    for (const CVkDevicePtr& device : CVkDBHarnwell::GetInstance()->GetDeviceList())
      if (device && !device->IsDeleted()) UIInterfaces().For(device).Call(&CVkDeviceUIInterface::RequestAlarmNotify, 1);
    VK_PANE_CATCH_VOID("CVkAlarmPane::RequestNotify()")
}

// Can be called twice. The threads end first because they may still post to this window; after
// that the timers stop and the hook forgets the pane.
void CVkAlarmPane::Close() {
  VK_TRY
    // Threads may wait for this thread: keep serving messages while they end.
    // Threads start on this thread only, so none can start meanwhile; with none
    // (a second close, as the main window's end makes) no messages are served.
    if (threads_.GetThreadCount() > 0) {
      // User input is held back meanwhile, so no click or key reaches a pane that is half closed.
      vkui::RunServingEvents([this] { threads_.Close(); }, QEventLoop::ExcludeUserInputEvents);
    }
    for (auto& [id, timer] : timers_) timer->stop();
    if (auto* hook = dynamic_cast<CVkSystemAlarmEventHook*>(&VkDiscovery::DiscoveryAlarms()))
      if (hook->GetAlarmPaneWindow() == GetSafeHwnd()) hook->SetAlarmPaneWindow(0);
    // OnStatusClick tests this and changes nothing after closing.
    closed_ = true;
    if (report_) report_->SetNotifyReceiver(nullptr);
    VK_PANE_CATCH_VOID("CVkAlarmPane::Close()")
}

// --- messages ------------------------------------------------------------------------------------

const std::vector<CVkAlarmPane::HandlerRow>& CVkAlarmPane::Handlers() {
  // Built at the first call and shared by all panes. Four messages name OnFlagEvent, which tells
  // them apart by the message number.
  static const std::vector<HandlerRow> rows = {
      {vkmsg::UM_DISCOVERY_DEVICE, &CVkAlarmPane::OnDiscoveryDevice},
      {vkmsg::UM_CONNECT_DEVICE, &CVkAlarmPane::OnConnectDevice},
      {vkmsg::UM_BDX_FILE_FAILED, &CVkAlarmPane::OnBDXFileFailed},
      {vkmsg::UM_AUTO_RESTORE_FILE_FAILED, &CVkAlarmPane::OnAutoRestoreFileFailed},
      {vkmsg::UM_AUTO_RESTORE_FAILED, &CVkAlarmPane::OnAutoRestoreFailed},
      {vkmsg::UM_AUTO_RESTORE_STARTED, &CVkAlarmPane::OnAutoRestoreStarted},
      {vkmsg::UM_AUTO_RESTORE_FINISHED, &CVkAlarmPane::OnAutoRestoreFinished},
      {vkmsg::UM_DEVICE_BLOCKED, &CVkAlarmPane::OnDeviceBlocked},
      {vkmsg::UM_DEVICE_UNBLOCKED, &CVkAlarmPane::OnDeviceUnBlocked},
      {vkmsg::UM_TEMPERATURE_CHANGE, &CVkAlarmPane::OnFlagEvent},
      {vkmsg::UM_POWER_TEMPERATURE_CHANGE, &CVkAlarmPane::OnFlagEvent},
      {vkmsg::UM_POWER_RAIL_CHANGE, &CVkAlarmPane::OnFlagEvent},
      {vkmsg::UM_POWER_SUPPLY_CHANGE, &CVkAlarmPane::OnFlagEvent},
      {vkmsg::UM_P2_FETCH_TIMEOUT, &CVkAlarmPane::OnP2FetchTimeout},
      {vkmsg::UM_FPGA_DOWNLOAD_NOTIFICATION, &CVkAlarmPane::OnFPGADownloadNotification},
      {vkmsg::UM_ORVIK_PORT_CONFIG_ERROR, &CVkAlarmPane::OnOrvikPortConfigurationError},
      {vkmsg::UM_REFRESH, &CVkAlarmPane::OnRefresh},
      {vkmsg::UM_INSERT_ALARM, &CVkAlarmPane::OnInsertAlarm},
      {vkmsg::UM_ALARM_PANE_NOP, &CVkAlarmPane::OnNop},
  };
  return rows;
}

// The first matching row handles the message. An unlisted message returns 0, the same as many
// handled ones, so a sender cannot tell the two apart.
platform::LRESULT CVkAlarmPane::HandleMessage(platform::Message& m) {
  for (const HandlerRow& row : Handlers())
    if (row.msg == m.msg) return (this->*row.handler)(m);
  return 0;
}

platform::LRESULT CVkAlarmPane::OnNop(platform::Message&) { return E_FAIL; }

// 0 when the event was passed on, 1 when the device does not want it, E_FAIL after an exception.
// OnConnectDevice answers the same way.
platform::LRESULT CVkAlarmPane::OnDiscoveryDevice(platform::Message& m) {
  VK_TRY
    return LogDiscovery(DeviceOf(m)) ? 0 : 1;
    VK_PANE_CATCH("CVkAlarmPane::OnDiscoveryDevice()", E_FAIL)
}

platform::LRESULT CVkAlarmPane::OnConnectDevice(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = DeviceOf(m);
    const DeviceUI ui = UIInterfaces().For(device);
    if (!ui->Alarms().connect) return 1;
    InsertEvent(device, vkevent::Connected, ui.Call(&CVkDeviceUIInterface::GetDevConnectAlarmMsg));
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnConnectDevice()", E_FAIL)
}

// The result is 0 even after a failure, because the method called here catches its own exceptions.
platform::LRESULT CVkAlarmPane::OnBDXFileFailed(platform::Message& m) {
  LoadBDXFileFailed(DeviceOf(m));
  return 0;
}

platform::LRESULT CVkAlarmPane::OnAutoRestoreFileFailed(platform::Message& m) {
  LoadAutoRestroeFileFailed(DeviceOf(m));
  return 0;
}

// DeviceOf accepts either payload, so a message carrying just a device still makes an entry, with
// an empty text.
platform::LRESULT CVkAlarmPane::OnAutoRestoreFailed(platform::Message& m) {
  const auto* notice = m.PayloadAs<AutoRestoreFailedNotice>();
  const std::string text = notice ? notice->text : std::string();
  AutoRestroeFailed(DeviceOf(m), text);
  return 0;
}

platform::LRESULT CVkAlarmPane::OnAutoRestoreStarted(platform::Message& m) {
  AutoRestoreDeviceStarted(DeviceOf(m));
  return 0;
}

platform::LRESULT CVkAlarmPane::OnAutoRestoreFinished(platform::Message& m) {
  AutoRestoreDeviceFinished(DeviceOf(m));
  return 0;
}

// A message without a device is ignored here, where SetBlockedAlarm itself would log an entry
// without one.
platform::LRESULT CVkAlarmPane::OnDeviceBlocked(platform::Message& m) {
  if (CVkDevicePtr device = DeviceOf(m)) SetBlockedAlarm(device, true);
  return 0;
}

platform::LRESULT CVkAlarmPane::OnDeviceUnBlocked(platform::Message& m) {
  if (CVkDevicePtr device = DeviceOf(m)) SetBlockedAlarm(device, false);
  return 0;
}

// One handler for messages that report a state going on or off. The table gives two codes for the
// message, and lParam picks one: non-zero the on code, zero the off code. A message missing from
// the table makes no entry.
platform::LRESULT CVkAlarmPane::OnFlagEvent(platform::Message& m) {
  VK_TRY
    const FlagEventRow* row = FindFlagEvent(m.msg);
    if (!row) return 0;
    const int32_t code = m.lParam != 0 ? row->onCode : row->offCode;
    InsertCatalogueEvent(DeviceOf(m), code);
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnTemperatureChange()", E_FAIL)
}

platform::LRESULT CVkAlarmPane::OnP2FetchTimeout(platform::Message& m) {
  VK_TRY
    if (CVkDevicePtr device = DeviceOf(m)) InsertCatalogueEvent(device, vkevent::ResponseTimeout);
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnP2FetchTimeout()", E_FAIL)
}

platform::LRESULT CVkAlarmPane::OnFPGADownloadNotification(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = DeviceOf(m);
    if (!device) return 0;
    // The status is the low 16 bits of lParam, so 0x10002 reads as 2.
    const auto status = static_cast<uint16_t>(m.lParam & 0xFFFF);
    // Status 0 is logged as an event whatever the catalogue says, so it arrives acknowledged and
    // fixed. Any other status takes the catalogue's type.
    const int32_t type = status == 0 ? 3 : Catalogue()->GetAlarmType(vkevent::BoardDownloadComplete);
    // The format holds the board's own text: it is filled, never formatted.
    const std::string message =
        FillDownloadNotice(UIInterfaces().For(device).Call(&CVkDeviceUIInterface::GetFPGADownloadAlarmMsg),
                           FpgaDownloadStatusText(status));
    InsertAlarmLog(device, vkevent::BoardDownloadComplete, type, message);
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnFPGADownloadNotification()", E_FAIL)
}

platform::LRESULT CVkAlarmPane::OnOrvikPortConfigurationError(platform::Message& m) {
  VK_TRY
    OrvikPortConfigError(DeviceOf(m));
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnOrvikPortConfigurationError()", E_FAIL)
}

platform::LRESULT CVkAlarmPane::OnRefresh(platform::Message& m) {
  VK_TRY
    // The pair goes with the message.
    const auto* pair = m.PayloadAs<WenParaNotice>();
    if (!pair) return UIInterfaces().For(nullptr).Call(&CVkDeviceUIInterface::AlarmRefreshUIHandle, nullptr);
    // A local copy, whose address is valid until the call below returns. The interface's result
    // goes back to the sender.
    const VK_PARA_PAIR values{pair->name, pair->value};
    return UIInterfaces().For(pair->device).Call(&CVkDeviceUIInterface::AlarmRefreshUIHandle, &values);
    VK_PANE_CATCH("CVkAlarmPane::OnRefresh()", E_FAIL)
}

// The texts travel in the payload, so the long overload is used. A message without that payload is
// ignored.
platform::LRESULT CVkAlarmPane::OnInsertAlarm(platform::Message& m) {
  VK_TRY
    if (const auto* info = m.PayloadAs<ALARM_NOTIFY_INFO>())
      InsertAlarmLog(info->device, info->code, info->type, info->message, info->deviceId, info->location, info->name);
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnInsertAlarm()", E_FAIL)
}

// --- commands and timers ----------------------------------------------------------------------------

bool CVkAlarmPane::OnCommand(int id) {
  switch (id) {
    case ID_CLEAR_ALL:
      OnClearAllItem();
      return true;
    case ID_DELETE:
      OnDeleteItem();
      return true;
    case ID_ALARM_CONFIGURE:
      if (hooks_.alarmDefine) hooks_.alarmDefine();
      return true;
    case ID_SYSTEM_ALARM:
      if (hooks_.systemAlarmDefine) hooks_.systemAlarmDefine();
      return true;
    default:
      if (id >= ID_SHOW_ALL && id <= ID_SHOW_ALL + 4) {
        // ID_SHOW_ALL + 3 gives filter 3.
        OnFilter(id - ID_SHOW_ALL);
        return true;
      }
      return false;
  }
}

// The filter is stored before the rows are rebuilt, because later insertions read it from the
// workspace. The button then shows the new choice.
void CVkAlarmPane::OnFilter(int filter) {
  VK_TRY
    CVkWorkSpace::GetInstance()->SetAlarmFilter(filter);
    ShowAlarm(filter, false);
    if (filterButton_) filterButton_->setText(CommandText(ID_SHOW_ALL + filter).replace("&", "&&"));
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnShowAllAlarm()")
}

void CVkAlarmPane::OnTimer(int id) {
  VK_TRY
    switch (id) {
      case kTimerDuration: {
        if (!report_) break;
        std::lock_guard<std::recursive_mutex> guard(paneLock_);
        // Read once, so all rows are measured against the same moment.
        const CVkDateTime now = CVkDateTime::GetCurrentTime();
        report_->BeginUpdate();
        for (int i = 0; i < report_->GetRecordCount(); ++i) {
          auto* row = dynamic_cast<CVkAlarmLogRecord*>(report_->GetRecord(i));
          CVkAlarmLogData* record = row ? row->GetAlarmLogData() : nullptr;
          // A fixed alarm keeps the duration it had when it was fixed, and events, which are
          // stored as fixed, keep their empty cell.
          if (!record || record->GetFixed()) continue;
          SetDuration(row, FormatDuration(now.GetTotalSeconds() - record->GetRaisedTime().GetTotalSeconds()));
        }
        report_->EndUpdate();
        report_->RedrawControl();
        break;
      }
      // Looks at the log and not at the rows, so a major alarm hidden by the filter still brings
      // up the indicator. The first one found settles it.
      case kTimerIndicator: {
        bool unacknowledged = false;
        for (const auto& record : Log()->GetAlarmLogList())
          if (record->GetAlarmType() == 2 && !record->GetAcknowledged()) {
            unacknowledged = true;
            break;
          }
        if (hooks_.showAlarmFloat) hooks_.showAlarmFloat(unacknowledged ? kSwShow : kSwHide);
        break;
      }
      case kTimerThreads:
        RemoveExitedThreadHandle();
        break;
      default:
        break;
    }
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnTimer()")
}

void CVkAlarmPane::OnClearAllItem() {
  VK_TRY
    if (vkui::MessageBox(this, "Delete all items?", "Delete All", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    // Locked after the question is answered, so other threads do not wait while the box is open.
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    // The file comes first: if it cannot be cleared, rows and counts stay as they are.
    if (!Log()->ClearLog()) {
      vkui::MessageBox(this, "Clear log file failed.", QString(), MB_OK);
      return;
    }
    UIInterfaces().ClearAllAlarmParaMaps();
    if (report_) report_->ResetContent();
    // The counts drop to zero before the tree is refreshed, which would otherwise show the old
    // state.
    CVkDBHarnwell::GetInstance()->ClearDeviceAlarmCount();
    RefreshDeviceTree();
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnClearAllItem()")
}

// Deletes the selected rows and their records. Rows and log numbers are collected first, since
// removing rows changes the selection.
void CVkAlarmPane::OnDeleteItem() {
  VK_TRY
    if (!report_) return;
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    std::vector<vkreport::ReportRecord*> selected = report_->GetSelectedRecords();
    std::vector<int32_t> numbers;
    std::vector<CVkAlarmLogRecord*> rows;
    for (vkreport::ReportRecord* r : selected)
      if (auto* row = dynamic_cast<CVkAlarmLogRecord*>(r); row && row->GetAlarmLogData()) {
        rows.push_back(row);
        // The record's number in the log, not the row's position, which depends on the filter.
        numbers.push_back(row->GetAlarmLogData()->GetIndex());
      }
    if (rows.empty()) return;
    report_->BeginUpdate();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
      CVkAlarmLogRecord* row = *it;
      const CVkAlarmLogData* record = row->GetAlarmLogData();
      // Done while the row still exists, as it has to supply the device. Open major alarms are the
      // ones that were counted, so only they are taken off.
      if (record->GetAlarmType() == 2 && !record->GetFixed()) StatusChange(row->GetDevice(), -1);
      // The rows go before DeleteLog drops the records they point at.
      report_->RemoveRecord(row);
    }
    report_->Populate();
    report_->EndUpdate();
    std::sort(numbers.begin(), numbers.end());
    if (!Log()->DeleteLog(numbers)) vkui::MessageBox(this, "Delete alarm item failed.", QString(), MB_OK);
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnDeleteItem()")
}

// Toggles the box under the click. The cell has two areas, one for each box; a click elsewhere in
// it does nothing. The log file is changed first, then the record, the row's flags and the
// device's count follow together.
void CVkAlarmPane::OnStatusClick(const QPoint& point) {
  VK_TRY
    if (!report_ || closed_) return;
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    const vkreport::ReportHitTest hit = report_->HitTest(point);
    auto* row = dynamic_cast<CVkAlarmLogRecord*>(hit.record);
    if (!row || !row->GetAlarmLogData() || !hit.column || hit.column->GetItemIndex() != CVkAlarmLogRecord::kStatus)
      return;
    CVkAlarmLogData* record = row->GetAlarmLogData();
    // Events are settled from the start, and their boxes are drawn greyed.
    if (record->GetAlarmType() == 3) return;
    CMessageRecordItemAlarmStatus* status = row->GetStatusItem();
    if (!status) return;
    const QRect cell = hit.cellRect;
    const QRect ackArea(cell.left(), cell.top(), kAreaWidth, cell.height());
    // Uses the same left edge as the second box in DrawReportItem: in a cell 130 wide starting at
    // 400 that is 400 + 65 + 10 = 475. A change to one has to be made in the other.
    const QRect fixArea(cell.left() + cell.width() / 2 + 10, cell.top(), kAreaWidth, cell.height());
    if (ackArea.contains(point)) {
      const bool acknowledged = status->GetFirstFlag() == 0;
      // Box and record change only once the file holds the new state.
      if (Log()->ModifyLog(record->GetIndex(), acknowledged, record->GetFixed() != 0)) {
        status->SetFirstFlag(acknowledged ? 1 : 0);
        record->SetAcknowledged(acknowledged ? 1 : 0);
      }
    } else if (fixArea.contains(point)) {
      const bool fixing = status->GetSecondFlag() == 0;
      const CVkDateTime now = CVkDateTime::GetCurrentTime();
      // Fixing an alarm also acknowledges it. Taking the fix back leaves the acknowledgement as it
      // was.
      const bool acknowledged = fixing ? true : status->GetFirstFlag() != 0;
      if (Log()->ModifyLog(record->GetIndex(), now, acknowledged, fixing)) {
        if (fixing) record->SetFixedTime(now);
        // Set in both directions: fixing freezes the duration at this moment, and reopening shows
        // the time since the alarm was raised until the timer takes over.
        SetDuration(row, FormatDuration(now.GetTotalSeconds() - record->GetRaisedTime().GetTotalSeconds()));
        status->SetFirstFlag(acknowledged ? 1 : 0);
        status->SetSecondFlag(fixing ? 1 : 0);
        record->SetAcknowledged(acknowledged ? 1 : 0);
        record->SetFixed(fixing ? 1 : 0);
        // Mirrors the count made at insertion: a fixed major alarm leaves the device's count and a
        // reopened one joins it again.
        if (record->GetAlarmType() == 2) StatusChange(row->GetDevice(), fixing ? -1 : +1);
      }
    } else {
      // Nothing changed, so the row is not redrawn.
      return;
    }
    report_->UpdateRecord(row);
    VK_PANE_CATCH_VOID("CVkAlarmPane::PreTranslateMessage()")
}

// Called by the paint manager for the status column. It reads the item's flags, which
// OnStatusClick sets after the log has accepted a change.
void CVkAlarmPane::DrawReportItem(QPainter& painter, const vkreport::ReportDrawArgs& args) {
  std::lock_guard<std::recursive_mutex> guard(paneLock_);
  auto* row = dynamic_cast<CVkAlarmLogRecord*>(args.record);
  CMessageRecordItemAlarmStatus* status = row ? row->GetStatusItem() : nullptr;
  if (!status) return;
  // Type 3 is drawn greyed, matching the refusal in OnStatusClick. A row without a record counts
  // as enabled.
  const bool enabled = !(row->GetAlarmLogData() && row->GetAlarmLogData()->GetAlarmType() == 3);
  const QRect cell = args.cellRect;
  // In a cell 130 wide the boxes start 10 and 75 pixels from its left edge.
  DrawBox(painter, QRect(cell.left() + 10, cell.top() + 4, kBoxSize, kBoxSize), status->GetFirstFlag() != 0, enabled,
          "Acked");
  DrawBox(painter, QRect(cell.left() + cell.width() / 2 + 10, cell.top() + 4, kBoxSize, kBoxSize),
          status->GetSecondFlag() != 0, enabled, "Fixed");
}

// Right click and double click are handled; any other notification returns 0 untouched.
platform::LRESULT CVkAlarmPane::OnReportNotify(vkreport::ReportNotify& notify) {
  VK_TRY
    if (notify.code == vkreport::REPORT_NM_RCLICK) OnReportItemRClick(notify.point);
    if (notify.code == vkreport::REPORT_NM_DBLCLK)
      OnReportItemDblClick(dynamic_cast<CVkAlarmLogRecord*>(notify.record));
    return 0;
    VK_PANE_CATCH("CVkAlarmPane::OnReportNotify()", 0)
}

void CVkAlarmPane::OnReportItemRClick(const QPoint& globalPoint) {
  const std::vector<vkui::MenuItem> items = {
      {ID_DELETE, "Delete Alarm"}, {ID_CLEAR_ALL, "Clear All"}, {-1, QString()}, {ID_SYSTEM_ALARM, "System Alarm"}};
  const int chosen = vkui::Modal().TrackPopupMenu(this, items, globalPoint);
  // 0 means that the menu was closed without a choice.
  if (chosen != 0) OnCommand(chosen);
}

// Opens the device's view from its alarm. An inactive device, or one without a BDX pane, is left
// alone.
void CVkAlarmPane::OnReportItemDblClick(CVkAlarmLogRecord* row) {
  VK_TRY
    if (!row) return;
    std::lock_guard<std::recursive_mutex> guard(paneLock_);
    CVkDevicePtr device = row->GetDevice();
    if (!device || !device->IsActive() || !device->GetBDXPane()) return;
    // The code goes along to loadDevice; -1 stands for a row without a record.
    const int code = row->GetAlarmLogData() ? row->GetAlarmLogData()->GetAlarmCode() : -1;
    // The main frame is told only after loadDevice reports success. SendMessage waits for its
    // answer, with paneLock_ still held.
    if (hooks_.loadDevice && hooks_.loadDevice(device, true, code) && hooks_.mainFrameWindow)
      platform::SendMessage(hooks_.mainFrameWindow(), vkmsg::UM_DEVICE_VIEW_OPENED, 0, 0,
                            platform::MakePayload(DeviceRef{device}));
    VK_PANE_CATCH_VOID("CVkAlarmPane::OnReportItemDblClick()")
}

bool CVkAlarmPane::eventFilter(QObject* watched, QEvent* event) {
  if (report_ && watched == report_->viewport() && event->type() == QEvent::MouseButtonPress) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    // The press is not consumed, so it goes on to the report, which can still select the row.
    if (mouse->button() == Qt::LeftButton) OnStatusClick(mouse->position().toPoint());
  }
  if (report_ && watched == report_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    OnDeleteItem();
    // Consumed here, so the same key press does not reach keyPressEvent and delete a second time.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Serves the Delete key when the pane itself has the focus; with the focus on the report,
// eventFilter takes it.
void CVkAlarmPane::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Delete) return QWidget::keyPressEvent(e);
  OnDeleteItem();
  e->accept();
}

}  // namespace VkAlarm

#undef VK_PANE_CATCH
#undef VK_PANE_CATCH_VOID
