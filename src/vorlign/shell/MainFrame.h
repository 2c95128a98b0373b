#pragma once
// The program's one top-level window: status bar (text pane 201, progress
// pane 202), the six docking panes 50 to 55, the device child frames as tabs
// of an MDI area, the three timers, the window messages of threads and
// devices, and the orderly close.
#include <QColor>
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
#include <thread>
#include <vector>

#include "corvane/model/OrvikMatrixCfgData.h"
#include "platform/Clock.h"
#include "platform/usb/UsbHotPlug.h"
#include "vkdialog/QtMessageTarget.h"
#include "vorlign/core/OrvikMatrixCfgFile.h"
#include "vorlign/devices/DownloadRecords.h"
#include "vorlign/devices/VkDevice.h"

class CRibbonBar;
class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;
class QUrl;
class QMdiSubWindow;
class QProgressBar;
class QTimer;

namespace VkDiscovery {
class CVkDiscoveryManager;
}
namespace VkAlarm {
class CVkAlarmPane;
}
namespace VkSetting {
class CVkBoardSetting;
}
class CInputIdleWatcher;
class CVkDeviceViewPane;
class CChildFrame;
class CVkDevicePropertiesPane;
class CVkConsoleList;
class IVkConsole;
class IVkAlarmPaneOperations;
class IVkOnlineUpdatePaneOperations;
class COnlineUpdateItem;
class QTabBar;
struct P2_STATUS_NOTIFY;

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
  using Clock = platform::clock::SteadySource;
  Clock clock;                                             // steady clock unless set
  int logoutTimerMs = 10000;                               // timer 1
  int discoveryTimerMs = -1;                               // timer 2; -1: the period of discovery kind 1
  int p2DiscoveryTimerMs = -1;                             // timer 3; -1: the period of discovery kind 3
  VkDiscovery::CVkDiscoveryManager* discovery = nullptr;   // the program's unless set
  std::unique_ptr<platform::usb::IHotPlugSource> hotPlug;  // libusb unless set
  std::string closingPicture;                              // "quit.jpg" beside the program unless set
  std::function<bool(const QUrl&)> openUrl;                // the desktop's handler unless set (help)
  // The command line "/n" is looked for in; the program's own unless set.
  std::optional<std::vector<std::string>> commandLine;
};

class CMainFrame : public QMainWindow, public vkui::QtMessageTarget {
  Q_OBJECT

 public:
  using Clock = platform::clock::SteadySource;

  // The module the main frame's events, tabs and tools report failures under.
  static constexpr const char* kLogModule = "MainFrm";
  // The source its commands report failures under.
  static constexpr const char* kCommandsLogSource = "MainFrame";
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

  // --- device child frames and tabs --------------------------------------------------
  static constexpr int kTabMenu = 308;
  static constexpr int ID_CLOSE_TAB = 32843;
  static constexpr int ID_CLOSE_ALL_TABS = 32844;
  static constexpr int ID_CLOSE_OTHER_TABS = 32845;
  static constexpr int ID_SELECT_TAB_DEVICE = 32846;
  // Opens the device's view as a tab or activates its tab.
  bool LoadDevice(const CVkDevicePtr& device, bool activate, int menuIndex);
  CChildFrame* GetDeviceChildFrame(const CVkDevicePtr& device) const;
  bool IsActiveDeviceChildFrame(const CVkDevicePtr& device) const;
  void SetTableViewData(QMdiSubWindow* tab, const CVkDevicePtr& device);
  std::string GetDeviceViewTitle(const CVkDevicePtr& device) const;
  void FreshDeviceTitle();
  void SetTableViewColor(const CVkDevicePtr& device, int mode);
  // The colour the device's tab is drawn in; invalid when it has no tab.
  QColor GetTabColor(const CVkDevicePtr& device) const;
  // The text colour on a tab of that colour: the more readable of black and white.
  static QColor GetTabTextColor(const QColor& background);
  void ShowAllTabView();
  void SetDeviceFrameConnect(const CVkDevicePtr& device);
  void SetDeviceFrameDirectConnect(const CVkDevicePtr& device);
  void SetDeviceFrameDisconnect(const CVkDevicePtr& device);
  void DestroyDeviceFrame(const CVkDevicePtr& device);
  void DestroyDeviceFrames(const CVkDevicePtr& device);
  void DisconnectCloseView(const CVkDevicePtr& device);
  void DisconnectTiledWnd();
  bool TileView();
  void OnTileHorizontal();
  void OnTileVertical();
  void OnCloseTab();
  void OnCloseOtherTabs();
  void OnSelectDevice();
  void SelectTabDevice();
  // The tab whose header holds the point (tab-bar coordinates); -1 when none.
  int SelectTabAtPoint(const QPoint& point);
  // Menu 308 at a tab header (tab-bar coordinates).
  void OnTabContextMenu(const QPoint& point);
  void UpdateBDXPane();
  void OnSetMenuPane();
  void UpdateChildFrameStyle();
  QTabBar* GetTabBar() const;
  // The tab of the device's view; null when none.
  QMdiSubWindow* FindDeviceTab(const CVkDevicePtr& device) const;
  QMdiSubWindow* GetSelectedTab() const;

  // --- device events ---------------------------------------------------------------
  HRESULT InsertOrUpdateDeviceItem(const CVkDevicePtr& device);
  void CloseDeviceView(const CVkDevicePtr& device);
  void ConnectChildFrames(const CVkDevicePtr& device);
  void DisconnectChildFrames(const CVkDevicePtr& device);
  void ShowAlarmFloat(int show);
  void StopFlashing();
  int GetFlashState() const { return flashState_; }
  // The alarm pane's operations (the empty default until a pane is set). Not owned.
  void SetAlarmPane(IVkAlarmPaneOperations* pane);
  IVkAlarmPaneOperations& AlarmPane() const;
  // Starts the card auto-restore for a replaced board (empty: nothing runs).
  void SetAutoRestoreStarter(std::function<void(const CVkDevicePtr&)> starter) {
    autoRestoreStarter_ = std::move(starter);
  }

  // --- the audio matrix configuration ------------------------------------------------
  // The program's one holder. No file is named for it: it lives for the run,
  // with the defaults it is built with.
  COrvikMatrixCfgData& GetOrvikMatrixCfgData() { return *orvikMatrixCfgData_; }

  // --- consoles and online-update hand-offs ----------------------------------------
  // Any thread: the message handle of the console with that key; 0 when none.
  platform::HWND GetConsoleDlgByKey(const std::string& key) const;
  void AddConsoleDlg(std::unique_ptr<IVkConsole> console);
  void ActivateConsoleDlg(IVkConsole* console);
  void RemoveConsoleWnd(IVkConsole* console);
  void RemoveAllConsoleWnds();
  CVkConsoleList& GetConsoleList() const { return *consoles_; }
  void ShowOnlineUpdatePane(bool show);
  void ShowSSSCOnlineUpdatePane(bool show);
  // The width an online-update pane opens with at least (half the window at most).
  static constexpr int kWidePaneWidth = 600;
  void AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag);
  void AddSSSCOnlineUpdateItem(const COnlineUpdateItem& item, int flag);
  IVkOnlineUpdatePaneOperations* SetOnlineUpdateController(const CVkDevicePtr& controller);
  void SetSSSCOnlineUpdateController(const CVkDevicePtr& controller);
  // The panes' operations once they exist (not owned; null: none yet).
  void SetOnlineUpdatePanes(IVkOnlineUpdatePaneOperations* pane, IVkOnlineUpdatePaneOperations* ssscPane);
  // The pane handed over (small-scale or not); null while there is none.
  IVkOnlineUpdatePaneOperations* GetOnlineUpdatePane(bool smallScale) const {
    return smallScale ? ssscOnlineUpdatePane_ : onlineUpdatePane_;
  }

  // --- alarm pane ---------------------------------------------------------------------
  // The "Alarms & Events " pane in dock 51; null before Initial.
  VkAlarm::CVkAlarmPane* GetAlarmPaneWidget() const { return alarmPaneWidget_; }
  // Its window, for threads and devices that post to it; 0 while none.
  platform::HWND GetAlarmPaneWindow() const { return alarmPaneWindow_.load(); }

  // The "Device Properties" pane in dock 52; null before Initial.
  CVkDevicePropertiesPane* GetDevicePropertiesPane() const { return propertiesPane_; }

  // --- messages -------------------------------------------------------------------
  platform::LRESULT HandleMessage(platform::Message& m) override;
  platform::LRESULT OnCurDeviceChange();
  // Runs a command by id (WM_COMMAND): false when the id has no handler or
  // its update rule disables it.
  bool OnCommand(int id);

  // --- commands, ribbon and login popup --------------------------------------------
  // What a command's update rule says: enabled, check mark (-1: none), text
  // (empty: unchanged).
  struct CmdUI {
    bool enabled = true;
    int checked = -1;
    QString text;
  };
  // The ids of the command table, in its order.
  static std::vector<int> GetCommandIds();
  // Whether the id has a handler yet (commands of later work stand disabled).
  static bool HasCommandHandler(int id);
  CmdUI GetCommandUI(int id) const;
  // Applies every update rule to the ribbon's controls and the menus' items.
  void UpdateCommandUI();
  CRibbonBar* GetRibbonBar() const { return ribbon_; }
  // The command items of the frame's menus (system button, Appearance, login).
  QList<QAction*> FindCommandActions(int id) const;
  QToolButton* GetLoginPopup() const { return loginPopup_; }
  int GetCurrentStyleCommand() const { return currentStyle_; }

  void AddLoginMenu();
  void UpdateLoginMenu();
  void RemoveLoginMenu();
  void AddChangePwdMenu();
  void RemoveChangePwdMenu();
  void RefreshFramesForAuthority();

  void OnSettings();
  void OnLogin();
  void OnChangePwd();
  void OnOptionsStyle(int id);
  void OnRightToLeft();
  void ApplyLayoutDirection(Qt::LayoutDirection direction);
  void OnToggleRibbon();
  void OnHelp();
  void OnConsole();
  void OnFileCloseAll();
  void OnAbout();
  // Command 86: the network configuration dialog, modal, without a parent.
  void OnNetworkSettings();
  // Command 93 (demonstration mode): the template manager, modal, without a parent.
  void OnTemplateManager();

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

  // --- tools commands, firmware images and card auto-restore ----------------------
  // Reads and checks a firmware image; one message box for a fault.
  bool ReadFlashImageInfo(const std::string& path, FLASH_IMAGE_INFO& info);
  // Command 107: the firmware file dialog, then DownloadFlashImage.
  void OnUpdateFirmware();
  // The header check of the firmware path, then the firmware update dialog.
  void DownloadFlashImage();
  const std::string& GetFirmwarePath() const { return firmwarePath_; }
  // Command 108.
  void OnOfflineConfiguration();
  // Model name to entity type and configuration version (0, 0 when unknown).
  static void GetVirtualControllerType(const std::string& model, int32_t& entityType, int& version);
  // Commands 84 and 85: the device tree's whole-system save and restore.
  void OnSaveWholeSystem();
  void OnRestoreWholeSystem();
  // The restore of a replaced auto-restore card, on a thread of its own.
  void StartAutoRestore(const CVkDevicePtr& slot);
  int AutoRestoreThreadFunc(const CVkDevicePtr& slot);
  // Waits for the auto-restore threads (the close does before the devices go).
  void JoinAutoRestoreThreads();
  // Tests replace the loader and the pause between parameters.
  void SetAutoRestoreHooks(std::function<bool(const std::string&, VkSetting::CVkBoardSetting&)> load,
                           std::function<void(std::chrono::milliseconds)> pause) {
    autoRestoreLoad_ = std::move(load);
    autoRestorePause_ = std::move(pause);
  }

  // --- close ----------------------------------------------------------------------
  // The orderly close; false when it was refused or failed (the frame stays).
  bool OnClose();
  bool IsClosed() const { return closed_; }
  // SIGINT or SIGTERM: the boxes and dialogs open end, innermost first, and
  // the frame closes as Exit does without asking anything; each changed
  // configuration is kept in a file of its own in the workspace folder.
  void CloseOnSignal();
  bool IsClosingOnSignal() const { return signalled_; }

 signals:
  // The close went through; the program's loop ends.
  void frameClosed();

 protected:
  // Builds the ribbon; false (after a report) fails the frame's creation.
  virtual bool CreateRibbonBar();
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowWidePane(CDockingPane* pane, bool show);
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
  // Device events.
  platform::LRESULT OnNewDeviceFound(platform::Message& m);
  platform::LRESULT OnDeviceReconnect(platform::Message& m);
  platform::LRESULT OnDeviceDisconnect(platform::Message& m);
  platform::LRESULT OnBoardOffLine(platform::Message& m);
  platform::LRESULT OnDeviceNameChanged(platform::Message& m);
  platform::LRESULT OnDeviceInsert(platform::Message& m);
  platform::LRESULT OnDeviceDiscoveredFromOtherSubnet(platform::Message& m);
  platform::LRESULT OnIPConflictFound(platform::Message& m);
  platform::LRESULT OnDeviceDeleted(platform::Message& m);
  platform::LRESULT OnDeviceReplace(platform::Message& m);
  platform::LRESULT OnAlarmNotified(platform::Message& m);
  platform::LRESULT OnFCCardChanged(platform::Message& m);
  platform::LRESULT OnP2DualChange(platform::Message& m);
  platform::LRESULT OnOrvikCardChanged(platform::Message& m);
  platform::LRESULT OnP2RequestPingFaild(platform::Message& m);
  platform::LRESULT OnP2DiscoverStandby(platform::Message& m);
  platform::LRESULT OnCommRecvChar(platform::Message& m);
  // Tools commands and card auto-restore.
  platform::LRESULT OnSetProgressRange(platform::Message& m);
  void PostControllerEvent(const CVkDevicePtr& controller, int32_t primaryCode, int32_t redundantCode);
  void InsertOrUpdatePairItems(const CVkDevicePtr& controller);
  void AttachPropertiesPane();
  void AttachAlarmPane();
  // The two online-update panes into docks 54 and 55.
  void AttachOnlineUpdatePanes();
  void PaintTabs(QTabBar* bar);
  void OnTabDestroyed(QMdiSubWindow* tab);
  void WatchTabBar();
  void LeaveTiledMode();
  void TileSubWindows(bool horizontal);

  bool CreateStatusBar();
  CDockingPane* FindOrCreatePane(int id, const QString& title);
  void ApplyFirstDocking();
  // The first sizes of the open panes (a new layout, Default Layout).
  void ApplyFirstDockSizes();
  // Shows the floating panes the saved layout held back until the main window showed.
  void ShowHeldFloatingPanes();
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

  // One row per command: handler (null: wired by later work, disabled) and
  // update rule (null: always enabled).
  struct CommandRow {
    int id;
    void (*handler)(CMainFrame&, int id);
    void (*update)(const CMainFrame&, CmdUI&);
  };
  static const std::vector<CommandRow>& Commands();
  static const CommandRow* FindCommand(int id);
  QObject* RulesContext();
  QMenu* NewCommandMenu(const QString& title);
  void BuildSystemMenu();
  void BuildAppearanceMenu();
  QMenu* BuildSwitchWindowsMenu();
  void ConnectCommandRules();
  void LoadCommandBarsState();
  void SaveCommandBarsState();
  void RefreshPropertyViewPane();
  void ReloadDeviceTree();

  CRibbonBar* ribbon_ = nullptr;
  QToolButton* loginPopup_ = nullptr;
  QList<QMenu*> commandMenus_;
  int currentStyle_ = 0;
  // The context of the connections that re-run the rules; it goes before the
  // panes and tabs, whose destruction would otherwise call the dying frame.
  std::unique_ptr<QObject> commandRules_;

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
  bool signalled_ = false;
  // No saved layout: the panes take their first sizes once the window shows.
  bool firstDocking_ = false;
  // Floating panes of the saved layout, shown after the main window.
  std::vector<CDockingPane*> heldFloatingPanes_;
  // Device registry and tree.
  CVkDeviceViewPane* deviceView_ = nullptr;
  std::atomic<platform::HWND> deviceViewWindow_{0};
  // Device child frames, tabs and device events.
  CVkDevicePropertiesPane* propertiesPane_ = nullptr;
  std::map<QMdiSubWindow*, QColor> tabColors_;
  QPointer<QTabBar> watchedTabBar_;
  IVkAlarmPaneOperations* alarmPane_ = nullptr;
  IVkOnlineUpdatePaneOperations* onlineUpdatePane_ = nullptr;
  IVkOnlineUpdatePaneOperations* ssscOnlineUpdatePane_ = nullptr;
  std::function<void(const CVkDevicePtr&)> autoRestoreStarter_;
  std::unique_ptr<CVkConsoleList> consoles_;
  int flashState_ = 0;
  // Alarm pane.
  VkAlarm::CVkAlarmPane* alarmPaneWidget_ = nullptr;
  std::atomic<platform::HWND> alarmPaneWindow_{0};
  // Tools commands and card auto-restore.
  std::string firmwarePath_;
  std::vector<std::thread> autoRestoreThreads_;
  std::function<bool(const std::string&, VkSetting::CVkBoardSetting&)> autoRestoreLoad_;
  std::function<void(std::chrono::milliseconds)> autoRestorePause_;
  std::unique_ptr<COrvikMatrixCfgData> orvikMatrixCfgData_;
  // Its file, read by LoadData and written by the close.
  std::unique_ptr<COrvikMatrixCfgFile> orvikMatrixCfgFile_;
};
