#pragma once
// The "Alarms & Events " pane: the alarm log as a report with a toolbar
// (Clear, Delete, the filter). Every alarm and event of the program enters
// the log here, by a direct call on the user-interface thread or by a
// message posted from any thread. The pane writes each entry to the
// application log and the alarm log, shows it, keeps the devices' alarm
// counts and the main window's alarm indicator up to date, and lets the user
// filter, acknowledge, fix, delete and clear entries. It also starts the
// threads that bring newly found and reconnected devices online.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "vkdialog/QtMessageTarget.h"
#include "vkdialog/ReportControl.h"
#include "vkdialog/ReportNotify.h"
#include "vorlign/alarms/VkAlarmLogData.h"
#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/alarms/VkDeviceConnectThreads.h"

class QMenu;
class QTimer;
class QToolBar;
class QToolButton;
class QPainter;

namespace VkAlarm {

class CVkAlarmLogRecord;

// The text of UM_AUTO_RESTORE_FAILED, sent with its slot.
struct AutoRestoreFailedNotice {
  CVkDevicePtr device;
  std::string text;
};

class CVkAlarmPane : public QWidget,
                     public vkui::QtMessageTarget,
                     public IVkAlarmPaneOperations,
                     public vkreport::ReportNotifyReceiver {
  Q_OBJECT

 public:
  static constexpr int kReportId = 154;
  static constexpr int ID_CLEAR_ALL = 206;
  static constexpr int ID_ALARM_CONFIGURE = 207;
  static constexpr int ID_DELETE = 208;
  static constexpr int ID_SYSTEM_ALARM = 220;
  static constexpr int ID_FILTER = 819;
  static constexpr int ID_SHOW_ALL = 820;  // 820 + filter, up to 824
  static constexpr int kTimerDuration = 1;
  static constexpr int kTimerIndicator = 2;
  static constexpr int kTimerThreads = 3;
  static constexpr int kAreaWidth = 37;  // of the "Acked" and "Fixed" click areas

  // What the pane asks of the main frame, which fills it in.
  struct Hooks {
    std::function<void(int)> showAlarmFloat;  // SW_SHOW (5) or SW_HIDE (0)
    std::function<void()> stopFlashWindow;
    std::function<void()> showAllTabView;
    std::function<void()> refreshAllDeviceItemState;  // the device view pane's
    std::function<bool(const CVkDevicePtr&, bool, int)> loadDevice;
    std::function<platform::HWND()> mainFrameWindow;
    std::function<platform::HWND()> deviceViewPaneWindow;
    // The alarm-define and system-alarm dialogs (207, 220); nothing while unset.
    std::function<void()> alarmDefine;
    std::function<void()> systemAlarmDefine;
    // The log file; the workspace's when empty.
    std::filesystem::path alarmLogPath;
  };

  explicit CVkAlarmPane(QWidget* parent, Hooks hooks);
  ~CVkAlarmPane() override;

  // Builds toolbar and report, loads the log and starts the timers: 0, or -1
  // when the pane cannot be used.
  int OnCreate();

  // --- entering entries ------------------------------------------------------
  bool InsertAlarmLog(const CVkDevicePtr& device, int32_t code, int32_t type, const std::string& message,
                      const std::string& deviceId, const std::string& location, const std::string& name);
  bool InsertAlarmLog(const CVkDevicePtr& device, int32_t code, int32_t type, const std::string& message);
  // Stores and shows a prepared record; on success the log owns it.
  bool InsertAlarmLog(std::unique_ptr<CVkAlarmLogData>& record, const CVkDevicePtr& device);
  void ShowAlarm(int filter, bool countAlarms);
  void DeleteAlarmByAlarmData(CVkAlarmLogData* record);
  void StatusChange(const CVkDevicePtr& device, int delta);
  void RefreshDeviceTree();
  static std::string FormatDuration(int64_t seconds);
  static bool IsShownByFilter(int filter, int32_t type);
  void SetDuration(CVkAlarmLogRecord* row, const std::string& text);

  // --- device events -----------------------------------------------------------
  void DeviceIPChanged(const CVkDevicePtr& device, const std::string& oldIP);
  void DeviceIPConflict(const CVkDevicePtr& device);
  void LoadParaFailed(const CVkDevicePtr& device, const std::string& menu, const std::string& label) override;
  void LoadBDXFileFailed(const CVkDevicePtr& device);
  void LoadAutoRestroeFileFailed(const CVkDevicePtr& device);
  void AutoRestroeFailed(const CVkDevicePtr& device, const std::string& text);
  void AutoRestoreDeviceStarted(const CVkDevicePtr& device);
  void AutoRestoreDeviceFinished(const CVkDevicePtr& device);
  void SetBlockedAlarm(const CVkDevicePtr& device, bool blocked);
  void RequestNotify();
  void RemoveExitedThreadHandle();
  size_t GetConnectThreadCount() const { return threads_.GetThreadCount(); }

  // --- IVkAlarmPaneOperations ----------------------------------------------------
  void SetDeviceConnect(const CVkDevicePtr& device) override;
  void SetDeviceDisconnect(const CVkDevicePtr& device) override;
  void SetDeviceInsert(const CVkDevicePtr& device) override;
  void SetDeviceOffline(const CVkDevicePtr& device) override;
  void ReplaceSameDevice(const CVkDevicePtr& device) override;
  void ReplaceUnSameDevice(const CVkDevicePtr& oldDevice, const CVkDevicePtr& newDevice) override;
  void DiscoveryDevice(const CVkDevicePtr& device) override;
  void DeviceFromOtherSubnet(const CVkDevicePtr& device) override;
  void IPConflict(const CVkDevicePtr& device) override { DeviceIPConflict(device); }
  void IPChanged(const CVkDevicePtr& device, const std::string& oldAddress) override {
    DeviceIPChanged(device, oldAddress);
  }
  void InsertAlarm(std::unique_ptr<ALARM_NOTIFY_INFO> info) override;
  void OrvikPortConfigError(const CVkDevicePtr& device) override;
  void DeviceNameConflict(const CVkDevicePtr& device, const std::string& name) override;
  // Waits for the connect threads (serving messages meanwhile), then detaches
  // the report.
  void Close() override;

  // --- commands, timers, mouse ----------------------------------------------------
  bool OnCommand(int id);
  void OnTimer(int id);
  void OnClearAllItem();
  void OnDeleteItem();
  // A left click at a point of the report's viewport on the status cell.
  void OnStatusClick(const QPoint& viewportPoint);
  void DrawReportItem(QPainter& painter, const vkreport::ReportDrawArgs& args);

  platform::LRESULT HandleMessage(platform::Message& m) override;
  platform::LRESULT OnReportNotify(vkreport::ReportNotify& notify) override;

  vkreport::ReportControl* GetReportControl() const { return report_; }
  QToolBar* GetToolBar() const { return toolbar_; }
  QToolButton* GetFilterButton() const { return filterButton_; }
  QMenu* GetFilterMenu() const { return filterMenu_; }
  CVkAlarmLogRecord* GetRow(int index) const;
  bool IsTimerActive(int id) const;

  // The menu items of a command (the popup's check marks follow the filter).
  static QString CommandText(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;
  // Delete from any child that leaves the key (toolbar buttons, the pane itself).
  void keyPressEvent(QKeyEvent* e) override;

 private:
  using Handler = platform::LRESULT (CVkAlarmPane::*)(platform::Message&);
  struct HandlerRow {
    uint32_t msg;
    Handler handler;
  };
  static const std::vector<HandlerRow>& Handlers();

  bool CreatToolbar();
  void CreateReport();
  void InsertRow(CVkAlarmLogData* record, const CVkDevicePtr& device, int position);
  void OnFilter(int filter);
  void OnReportItemRClick(const QPoint& globalPoint);
  void OnReportItemDblClick(CVkAlarmLogRecord* row);
  // The discovery event the UI interface chooses; false when none is logged.
  bool LogDiscovery(const CVkDevicePtr& device);
  // The shared steps of an event: log the code with the catalogue's text.
  void InsertEvent(const CVkDevicePtr& device, int32_t code, const std::string& message);
  void InsertCatalogueEvent(const CVkDevicePtr& device, int32_t code, const std::string& argument = {},
                            const std::string& argument2 = {}, int arguments = 0);

  platform::LRESULT OnDiscoveryDevice(platform::Message& m);
  platform::LRESULT OnConnectDevice(platform::Message& m);
  platform::LRESULT OnBDXFileFailed(platform::Message& m);
  platform::LRESULT OnAutoRestoreFileFailed(platform::Message& m);
  platform::LRESULT OnAutoRestoreFailed(platform::Message& m);
  platform::LRESULT OnAutoRestoreStarted(platform::Message& m);
  platform::LRESULT OnAutoRestoreFinished(platform::Message& m);
  platform::LRESULT OnDeviceBlocked(platform::Message& m);
  platform::LRESULT OnDeviceUnBlocked(platform::Message& m);
  platform::LRESULT OnFlagEvent(platform::Message& m);
  platform::LRESULT OnP2FetchTimeout(platform::Message& m);
  platform::LRESULT OnFPGADownloadNotification(platform::Message& m);
  platform::LRESULT OnOrvikPortConfigurationError(platform::Message& m);
  platform::LRESULT OnRefresh(platform::Message& m);
  platform::LRESULT OnInsertAlarm(platform::Message& m);
  platform::LRESULT OnNop(platform::Message& m);

  Hooks hooks_;
  QToolBar* toolbar_ = nullptr;
  QToolButton* filterButton_ = nullptr;
  QMenu* filterMenu_ = nullptr;
  vkreport::ReportControl* report_ = nullptr;
  std::map<int, QTimer*> timers_;
  std::recursive_mutex paneLock_;
  CVkDeviceConnectThreads threads_;
  bool closed_ = false;
};

}  // namespace VkAlarm
