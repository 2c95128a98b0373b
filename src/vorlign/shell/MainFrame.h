#pragma once
// The program's one top-level window: status bar (text pane 201, progress
// pane 202), the six docking panes 50 to 55, the device child frames as tabs
// of an MDI area, the three timers, the window messages of threads and
// devices, and the orderly close.
#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/usb/UsbHotPlug.h"
#include "vkdialog/QtMessageTarget.h"
#include "vorlign/devices/VkDevice.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QTimer;

namespace VkDiscovery {
class CVkDiscoveryManager;
}
class CInputIdleWatcher;
class CVkDeviceViewPane;

// A docking pane: its id is its object name; its close can be refused.
class CDockingPane : public QDockWidget {
  Q_OBJECT
 public:
  CDockingPane(int id, const QString& title, QWidget* parent);
  int GetId() const { return id_; }
  // Asked before the user's close goes on; false keeps the pane open.
  void SetCloseQuery(std::function<bool()> query) { closeQuery_ = std::move(query); }
  bool QueryClose() const { return !closeQuery_ || closeQuery_(); }

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  int id_;
  std::function<bool()> closeQuery_;
};

// What the program gives the main frame by default and tests replace.
struct CMainFrameOptions {
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  Clock clock;                       // steady clock unless set
  int logoutTimerMs = 10000;         // timer 1
  int discoveryTimerMs = -1;         // timer 2; -1: the period of discovery kind 1
  int p2DiscoveryTimerMs = -1;       // timer 3; -1: the period of discovery kind 3
  VkDiscovery::CVkDiscoveryManager* discovery = nullptr;  // the program's unless set
  std::unique_ptr<platform::usb::IHotPlugSource> hotPlug;  // libusb unless set
  std::string closingPicture;        // "quit.jpg" beside the program unless set
  // The command line "/n" is looked for in; the program's own unless set.
  std::optional<std::vector<std::string>> commandLine;
};

class CMainFrame : public QMainWindow, public vkui::QtMessageTarget {
  Q_OBJECT

 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  static constexpr int kPaneDeviceView = 50;
  static constexpr int kPaneAlarm = 51;
  static constexpr int kPaneProperties = 52;
  static constexpr int kPaneConsole = 53;
  static constexpr int kPaneOnlineUpdate = 54;
  static constexpr int kPaneSSSCOnlineUpdate = 55;
  static constexpr int kStatusText = 201;
  static constexpr int kStatusProgress = 202;
  static constexpr int ID_WINDOW_DEFAULT_LAYOUT = 99;
  static constexpr int kTimerLogout = 1;
  static constexpr int kTimerDiscovery = 2;
  static constexpr int kTimerP2Discovery = 3;

  using Options = CMainFrameOptions;

  CMainFrame();
  explicit CMainFrame(Options options);
  ~CMainFrame() override;

  // --- creation (in the program: OnCreate, then ShowWithSavedPlacement) --------
  // 0, or -1 when the window cannot be used (the workspace folder is unusable).
  int OnCreate();
  HRESULT Initial();
  void LoadData();
  void ShowWithSavedPlacement(int showCommand = 0);

  // --- panes --------------------------------------------------------------------
  void ShowHidePane(int id);
  void SHowAlarmPane();
  CDockingPane* GetSpecificPane(int id);
  void RefreshPanes();
  void OnWindowDefaultLayout();
  // The docking framework's notification: code 1 shown, 3 close asked; -1
  // refuses the close.
  int OnDockingPaneNotify(int code, CDockingPane* pane);

  // --- timers, status -------------------------------------------------------------
  void OnTimer(int id);
  bool HasTimer(int id) const;
  // From any thread: the text travels with UM_SET_STATUS_TEXT.
  void SetStatusText(const std::string& text);
  QString GetStatusPaneText() const;
  QProgressBar* GetProgressControl() const { return progress_; }
  const QString& GetFrameTitle() const { return title_; }

  // --- device tabs ----------------------------------------------------------------
  QMdiArea* GetMdiArea() const { return mdi_; }
  // The device a tab shows (its data word); set by whoever opens the tab.
  void SetTabDevice(QMdiSubWindow* tab, const CVkDevicePtr& device);
  CVkDevicePtr GetTabDevice(QMdiSubWindow* tab) const;

  // --- messages -------------------------------------------------------------------
  platform::LRESULT HandleMessage(platform::Message& m) override;
  platform::LRESULT OnCurDeviceChange();
  // Runs a command by id (WM_COMMAND).
  bool OnCommand(int id);

  // --- device registry and tree ------------------------------------------------------
  // The "Devices View" pane in dock 50; null before Initial.
  CVkDeviceViewPane* GetDeviceViewPane() const { return deviceView_; }
  // Its window, for devices that post to it from any thread; 0 while none.
  platform::HWND GetDeviceViewPaneWindow() const { return deviceViewWindow_.load(); }
  // The selected tab's device is selected in the tree (UM_DEVICE_CHANGED).
  void LocateDevice();
  // Diagnostic Information (command 109): the device list into snapshot.xml,
  // then the log, workspace and template folders into a zip file the user
  // chooses. False when cancelled or failed.
  bool OnFileZip();

  // --- close ----------------------------------------------------------------------
  // The orderly close; false when it was refused or failed (the frame stays).
  bool OnClose();
  bool IsClosed() const { return closed_; }

 signals:
  // The close went through; the program's loop ends.
  void frameClosed();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  using Handler = platform::LRESULT (CMainFrame::*)(platform::Message&);
  struct HandlerRow {
    uint32_t msg;
    Handler handler;
  };
  static const std::vector<HandlerRow>& Handlers();

  platform::LRESULT OnSetStatusText(platform::Message& m);
  platform::LRESULT OnSetProgressPos(platform::Message& m);
  platform::LRESULT OnSetProgressVisible(platform::Message& m);
  platform::LRESULT OnDeviceViewOpened(platform::Message& m);
  platform::LRESULT OnDeviceViewClosed(platform::Message& m);
  platform::LRESULT OnRemoveDevice(platform::Message& m);
  platform::LRESULT OnSetAlarmStatus(platform::Message& m);
  platform::LRESULT OnDeviceItemRefresh(platform::Message& m);
  platform::LRESULT OnFreshDeviceTitle(platform::Message& m);
  platform::LRESULT OnStandbyConfigInvalid(platform::Message& m);
  platform::LRESULT OnRefresh(platform::Message& m);
  platform::LRESULT OnP2Refresh(platform::Message& m);
  platform::LRESULT OnDeviceChangeMessage(platform::Message& m);
  platform::LRESULT OnCommandMessage(platform::Message& m);
  // Device registry and tree.
  platform::LRESULT OnDeviceIPChanged(platform::Message& m);
  void AttachDeviceViewPane();
  void CloseDeviceTabs(const CVkDevicePtr& device);

  bool CreateStatusBar();
  CDockingPane* FindOrCreatePane(int id, const QString& title);
  void ApplyFirstDocking();
  bool LoadLayout();
  bool SaveLayout();
  void SavePlacement();
  void StartTimers();
  void KillTimers();
  std::chrono::steady_clock::time_point Now() const;
  VkDiscovery::CVkDiscoveryManager* Discovery() const;
  // Runs blocking work on a helper thread while this thread keeps handling
  // messages, so a worker that sends to the frame never waits for ever.
  void RunServingMessages(const std::function<void()>& work);

  Options options_;
  QString title_;
  QMdiArea* mdi_ = nullptr;
  QLabel* statusPane_ = nullptr;
  QProgressBar* progress_ = nullptr;
  std::map<int, CDockingPane*> panes_;
  std::map<int, QTimer*> timers_;
  std::map<QMdiSubWindow*, CVkDevicePtr> tabDevices_;
  std::unique_ptr<CInputIdleWatcher> idle_;
  std::string statusText_;
  bool hotPlugStarted_ = false;
  bool closing_ = false;
  bool closed_ = false;
  // Device registry and tree.
  CVkDeviceViewPane* deviceView_ = nullptr;
  std::atomic<platform::HWND> deviceViewWindow_{0};
};
