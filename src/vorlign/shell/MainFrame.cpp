/*
 * Runs the main window from its creation to its close. OnCreate installs the shell's services,
 * loads the workspace, settles the login and calls Initial, which loads the data, fills the panes
 * and starts timers, discovery and USB hot-plug. From then on work arrives through the message
 * table, the timers and the hooks given to the panes. OnClose first lets the open tabs refuse,
 * then stops the timers and discovery, saves the files and ends the remaining threads while
 * messages are still served. The flags closing_, closed_ and signalled_ decide what a further
 * close request does.
 */
#include "vorlign/shell/MainFrame.h"

#include <unistd.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QShowEvent>
#include <QDir>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>
#include <cerrno>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <pugixml.hpp>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/Text.h"
#include "platform/usb/UsbHotPlug.h"
#include "vkdialog/ModalSeam.h"
#include "vkdialog/ThreadHandover.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/VkAlarmDataManager.h"
#include "vorlign/alarms/ui/DlgAlarmDefine.h"
#include "vorlign/alarms/ui/DlgSysAlarmDefine.h"
#include "vorlign/alarms/ui/VkAlarmPane.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/communication/VkDiscoveryManager.h"
#include "vorlign/communication/VkSubnetManager.h"
#include "vorlign/communication/VkUsbPortDiscovery.h"
#include "vorlign/core/DamagedFile.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/UiServices.h"
#include "vorlign/core/VkLocalFileZip.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/OrvikMatrixCfgFile.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/maintenance/VkAutoRestore.h"
#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/InputIdleWatcher.h"
#include "vorlign/shell/ShellDialogLayout.h"
#include "vorlign/shell/ShellStartup.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/shell/VkConsoleList.h"
#include "vorlign/shell/ShellConsoles.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/shell/VkSplashScreen.h"
#include "vorlign/uiinterfaces/MainFrameOperations.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

constexpr const char* kAppTitle = "Vorlign";
// LoadData appends this to title_ itself, so the plain title set again after the last tab closes
// still carries it.
constexpr const char* kDemoSuffix = " [Demonstration Mode]";
// These two ids are used only when the options bring no hot-plug source of their own.
constexpr uint16_t kBridgeVendorId = 0x13A2;
constexpr uint16_t kBridgeProductId = 0x1000;

// The docking panes: id, title, first size.
struct PaneRow {
  int id;
  const char* title;
  int width;
  int height;
};
// Initial creates the panes from these rows, and both sizing methods read their widths and
// heights. ApplyFirstDocking fetches the six ids with operator[], which would yield a null pane
// for an id without a row.
constexpr PaneRow kPanes[] = {
    {CMainFrame::kPaneDeviceView, "Devices View", 280, 500},
    {CMainFrame::kPaneAlarm, "Alarms & Events ", 200, 220},
    {CMainFrame::kPaneProperties, "Device Properties", 280, 200},
    {CMainFrame::kPaneConsole, "Consoles", 200, 220},
    {CMainFrame::kPaneOnlineUpdate, "Online Update", 200, 220},
    {CMainFrame::kPaneSSSCOnlineUpdate, "Online Update", 200, 220},
};

void Log(int type, const char* text) { CLogFile::GetInstance()->WriteLog(type, "%s", text); }

// Port 3 gives "USBXPress 3". OnCurDeviceChange compares this text with the devices' key values,
// so its form must stay the same as theirs.
std::string PortName(uint32_t port) { return "USBXPress " + std::to_string(port); }

// Sorts the devices for OnCurDeviceChange: one of these two types does not count as the user of a
// newly added port, but is the kind told when its port is removed. The device must not be null.
bool IsBremtPair(const CVkDevicePtr& device) {
  int32_t type = device->GetDeviceType();
  return type == DeviceType::HADorrin || type == DeviceType::HAPalvey;
}

}  // namespace

// --- docking pane -------------------------------------------------------------------

CDockingPane::CDockingPane(int id, const QString& title, QWidget* parent) : QDockWidget(title, parent), id_(id) {
  // Qt's saveState and restoreState know a dock by its object name. The name must therefore be
  // unique and the same in every run, or the saved layout no longer finds the pane.
  setObjectName(QString::number(id));
  // An empty window with the pane's title; the frame sets the contents of
  // the panes that have them.
  auto* content = new QWidget(this);
  content->setObjectName(QString("PaneWindow%1").arg(id));
  setWidget(content);
}

// Asks the frame with code 3 before closing; an answer of -1 keeps the pane open. Under a parent
// that is not a CMainFrame the pane closes without asking.
void CDockingPane::closeEvent(QCloseEvent* e) {
  auto* frame = qobject_cast<CMainFrame*>(parentWidget());
  if (frame && frame->OnDockingPaneNotify(3, this) == -1) {
    e->ignore();
    return;
  }
  QDockWidget::closeEvent(e);
}

// --- creation -----------------------------------------------------------------------

CMainFrame::CMainFrame() : CMainFrame(Options()) {}

// Sets only the title, the icon and the empty holders. Panes, services, timers and threads wait
// for OnCreate, which can tell its caller that it failed.
CMainFrame::CMainFrame(Options options)
    : options_(std::move(options)),
      title_(kAppTitle),
      consoles_(std::make_unique<CVkConsoleList>()),
      orvikMatrixCfgData_(std::make_unique<COrvikMatrixCfgData>()) {
  setObjectName("MainFrame");
  setWindowTitle(title_);
  // Every window of the program, device views and dialogs included, carries its icon.
  QApplication::setWindowIcon(shellui::ProgramIcon());
  setWindowIcon(QApplication::windowIcon());
}

// Must cope with a frame whose OnCreate failed halfway and with one that went through OnClose, so
// the steps test what exists. After an orderly close the timer map is empty and hotPlugStarted_ is
// false, and nothing is stopped twice there.
CMainFrame::~CMainFrame() {
  DetachHandle();
  deviceViewWindow_ = 0;
  // The tabs go with the window, after this object's members.
  for (auto& entry : tabDevices_) disconnect(entry.first, &QObject::destroyed, this, nullptr);
  tabDevices_.clear();
  if (watchedTabBar_) watchedTabBar_->removeEventFilter(this);
  KillTimers();
  if (hotPlugStarted_ && options_.hotPlug) options_.hotPlug->Stop();
  JoinAutoRestoreThreads();
  // The alarm pane's connect threads reach the services removed below: they end
  // first, also when the window goes without an orderly close.
  if (alarmPaneWidget_) alarmPaneWidget_->Close();
  UninstallShellServices(*this);
}

std::chrono::steady_clock::time_point CMainFrame::Now() const { return platform::clock::SteadyNow(options_.clock); }

// The frame's own calls go through here, so that a manager given in the options replaces the
// shared one for enabling, starting and stopping alike.
VkDiscovery::CVkDiscoveryManager* CMainFrame::Discovery() const {
  return options_.discovery ? options_.discovery : VkDiscovery::CVkDiscoveryManager::GetInstance();
}

// Returns 0 when the window is ready and -1 when it is not; CHarnwellApp then drops the frame and
// ends the start. The order matters: services before the workspace, the login before any pane, the
// central area and the bars before Initial.
int CMainFrame::OnCreate() {
  VK_TRY
    // Every interface non-UI code reaches the window through, before the
    // workspace builds the authority.
    InstallShellServices(*this);
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // Only E_ABORT ends the start here. A damaged file does not: it is dealt with just below.
    if (ws->LoadWorkSpace() == E_ABORT) return -1;
    CVkAuthority* authority = CVkAuthority::GetInstance();
    // A damaged file, or one without a usable password for either user,
    // locks nobody out, also when the authority was built before the file
    // was read.
    const std::string noUsers = ws->IsWorkSpaceFileDamaged() ? std::string() : CVkAuthority::UnusableUsersNotice(*ws);
    if ((ws->IsWorkSpaceFileDamaged() || !noUsers.empty()) && authority->GetPasswordMode() != 0) {
      authority->ReadINI();
      authority->LoginAsEngineering();
    }
    // The workspace read the auto-logout values after it built the authority.
    authority->ApplyStoredAutoLogout();
    // noUsers was left empty for a damaged file, so this box comes only for a file that was read
    // but has no usable user.
    if (!noUsers.empty()) UiServices().MessageBox(noUsers, kProgramTitle, MB_OK | MB_ICONWARNING);

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName("MdiArea");
    mdi_->setViewMode(QMdiArea::TabbedView);
    mdi_->setTabsClosable(true);
    mdi_->setTabsMovable(true);
    mdi_->setDocumentMode(true);
    setCentralWidget(mdi_);
    if (!CreateRibbonBar() || !CreateStatusBar()) return -1;
    LoadCommandBarsState();
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);

    Initial();
    ConnectCommandRules();
    Log(LOG_TYPE_INFO, "End: CMainFrame::OnCreate()");
    return 0;
  VK_CATCH_RETURN("CMainFrame::OnCreate()", -1)
}

// Builds a text pane that stretches over the free width and, at the right end, a progress bar of
// fixed width. The bar stays hidden until UM_SET_PROGRESS_VISIBLE arrives.
bool CMainFrame::CreateStatusBar() {
  VK_TRY
    QStatusBar* bar = statusBar();
    bar->setObjectName("StatusBar");
    statusPane_ = new QLabel(bar);
    statusPane_->setObjectName(QString::number(kStatusText));
    statusPane_->setProperty("ctrlId", kStatusText);
    QFont bold = statusPane_->font();
    bold.setBold(true);
    statusPane_->setFont(bold);
    statusPane_->setStyleSheet("color: rgb(54, 95, 145);");
    bar->addWidget(statusPane_, 1);
    progress_ = new QProgressBar(bar);
    progress_->setObjectName(QString::number(kStatusProgress));
    progress_->setProperty("ctrlId", kStatusProgress);
    progress_->setFixedWidth(150);
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    progress_->setVisible(false);
    bar->addPermanentWidget(progress_);
    return true;
  VK_CATCH_RETURN("CMainFrame::CreateStatusBar()", false)
}

// Fills the data managers from the workspace's files and chooses the kinds of discovery. Discovery
// is only enabled here; Initial starts it once the panes are there to show what is found.
void CMainFrame::LoadData() {
  VK_TRY
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // A command line given in the options decides alone; without one the workspace looks at its
    // own arguments. Either the argument or the workspace's ignore setting is enough to leave the
    // device file unread.
    const bool noLoad = options_.commandLine ? CVkWorkSpace::HasNoDeviceLoadArgument(*options_.commandLine)
                                             : ws->HasNoDeviceLoadArgument();
    if (!noLoad && ws->GetIgnoreDeviceXML() != 1)
      CVkDBHarnwell::GetInstance()->LoadDevicesFromXML(ws->GetDevicesXMLPath());
    VkAlarm::CVkAlarmDataManager* alarms = VkAlarm::CVkAlarmDataManager::GetInstance();
    alarms->SetFilePath(ws->GetAlarmDefinePath());
    alarms->LoadAlarmDefine();
    VkAlarm::CVkSystemAlarmDataManager* events = VkAlarm::CVkSystemAlarmDataManager::GetInstance();
    events->SetFilePath(ws->GetSystemAlarmPath());
    events->SetShippedFilePath(platform::ProgramFolder() / "SystemAlarm.xml");
    events->LoadSysAlarmDefine();
    NetworkCfg::CVkSubnetManager* subnets = NetworkCfg::CVkSubnetManager::GetInstance();
    subnets->SetFilePath(ws->GetSubnetPath());
    subnets->Init();
    orvikMatrixCfgFile_ = std::make_unique<COrvikMatrixCfgFile>(ws->GetAudioMatrixCfgPath());
    orvikMatrixCfgFile_->Load(*orvikMatrixCfgData_);
    VkDiscovery::CVkDiscoveryManager* discovery = Discovery();
    // Demonstration mode enables the simulated discovery and none of the real ones. StartTimers
    // keeps to this by leaving out the P2 timer, whose tick would enable two real ones.
    if (ws->IsDemonstrationMode()) {
      title_ += kDemoSuffix;
      setWindowTitle(title_);
      discovery->EnableDiscovery(VkDiscovery::DISCOVERY_WENP_SIMULATE);
    } else {
      discovery->EnableDiscovery(VkDiscovery::DISCOVERY_WENP_ETHERNET);
      discovery->EnableDiscovery(VkDiscovery::DISCOVERY_P2_ETHERNET);
      discovery->EnableDiscovery(VkDiscovery::DISCOVERY_WENP_BROADCAST);
      discovery->EnableDiscovery(VkDiscovery::DISCOVERY_WENP_SERIALPORT);
    }
  VK_CATCH_VOID("CMainFrame::LoadData()")
}

// Keeps one pane for each id: a second call returns the first pane and ignores the title. The
// panes are children of the frame, which deletes them; panes_ only points to them.
CDockingPane* CMainFrame::FindOrCreatePane(int id, const QString& title) {
  auto it = panes_.find(id);
  if (it != panes_.end()) return it->second;
  auto* pane = new CDockingPane(id, title, this);
  // The class name is the key under which CHarnwellApp set the control font. Without it Qt would
  // give the general application font.
  pane->setFont(QApplication::font("QDockWidget"));
  panes_[id] = pane;
  return pane;
}

// Places the six panes as for a first start. splitDockWidget divides the space of its first pane
// and moves the second into the other part, so the first has to be docked before each split.
// Initial must have created the panes already.
void CMainFrame::ApplyFirstDocking() {
  CDockingPane* view = panes_[kPaneDeviceView];
  CDockingPane* props = panes_[kPaneProperties];
  CDockingPane* alarm = panes_[kPaneAlarm];
  CDockingPane* console = panes_[kPaneConsole];
  CDockingPane* online = panes_[kPaneOnlineUpdate];
  CDockingPane* sssc = panes_[kPaneSSSCOnlineUpdate];
  addDockWidget(Qt::LeftDockWidgetArea, props);
  addDockWidget(Qt::LeftDockWidgetArea, view);
  splitDockWidget(view, props, Qt::Vertical);  // 50 above 52
  addDockWidget(Qt::BottomDockWidgetArea, alarm);
  addDockWidget(Qt::BottomDockWidgetArea, console);
  addDockWidget(Qt::BottomDockWidgetArea, online);
  splitDockWidget(online, alarm, Qt::Horizontal);  // 54 left of 51
  addDockWidget(Qt::BottomDockWidgetArea, sssc);
  splitDockWidget(sssc, online, Qt::Horizontal);  // 55 left of 54
  QList<QDockWidget*> docks;
  QList<int> widths, heights;
  for (const PaneRow& row : kPanes) {
    docks << panes_[row.id];
    widths << row.width;
    heights << row.height;
  }
  // At this point the window does not have its final size yet, so showEvent applies the sizes once
  // more at the first show if no saved layout was loaded.
  resizeDocks(docks, widths, Qt::Horizontal);
  resizeDocks(docks, heights, Qt::Vertical);
}

void CMainFrame::ApplyFirstDockSizes() {
  // Sizes only count once the window has its own: the panes open at start.
  QList<QDockWidget*> docks;
  QList<int> widths, heights;
  for (const PaneRow& row : kPanes) {
    CDockingPane* pane = GetSpecificPane(row.id);
    // A hidden or floating pane takes no room in the dock areas, so its row is left out. The three
    // lists must stay the same length and in the same order.
    if (!pane || pane->isHidden() || pane->isFloating()) continue;
    docks << pane;
    widths << row.width;
    heights << row.height;
  }
  resizeDocks(docks, widths, Qt::Horizontal);
  resizeDocks(docks, heights, Qt::Vertical);
}

void CMainFrame::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // Queued: the main window is mapped first, so that the window manager
  // stacks each floating pane, its transient, above it.
  if (!heldFloatingPanes_.empty()) vkui::InvokeQueued(this, [this] { ShowHeldFloatingPanes(); });
  // Set by Initial only when no saved layout could be loaded. It is cleared at the first show, so
  // that showing the window again later does not undo the sizes the user has dragged.
  if (!firstDocking_) return;
  firstDocking_ = false;
  ApplyFirstDockSizes();
}

void CMainFrame::ShowHeldFloatingPanes() {
  std::vector<CDockingPane*> panes;
  // The list is emptied before any pane is shown. If two show events have each queued a call, the
  // second finds nothing to do.
  panes.swap(heldFloatingPanes_);
  for (CDockingPane* pane : panes) {
    pane->show();
    pane->raise();
  }
}

HRESULT CMainFrame::Initial() {
  VK_TRY
    Log(LOG_TYPE_INFO, "Start: CMainFrame::Initial()");
    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // RefreshPanes does nothing while the workspace has no main window, so the handle is set
    // before data are loaded and panes attached.
    ws->SetMainFrame(GetSafeHwnd());
    // Comes before the panes because AttachDeviceViewPane builds its tree at once and needs the
    // devices that are loaded here.
    LoadData();

    // All panes must exist before LoadLayout runs: restoreState places only docks it can find by
    // name.
    for (const PaneRow& row : kPanes) FindOrCreatePane(row.id, row.title);
    AttachDeviceViewPane();
    AttachPropertiesPane();
    AttachAlarmPane();
    AttachOnlineUpdatePanes();
    ::AttachConsolePane(*this);
    ApplyFirstDocking();
    firstDocking_ = !LoadLayout();  // a saved layout overrides the first docking

    // The console pane floats at its default rectangle and starts closed,
    // whatever the layout said; so do both online-update panes.
    CDockingPane* console = panes_[kPaneConsole];
    // Floating first, so that the rectangle below applies to a window of its own in screen
    // coordinates. On a screen of 1920 by 1080 at the origin the centre is (959, 539) and the pane
    // opens at (559, 239).
    console->setFloating(true);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect r = screen->geometry();
      console->setGeometry(r.center().x() - 400, r.center().y() - 300, 800, 600);
    }
    setFocus();
    console->hide();
    panes_[kPaneOnlineUpdate]->hide();
    panes_[kPaneSSSCOnlineUpdate]->hide();
    // A pane the layout left floating is a window of its own: shown before
    // the main window, it would be stacked under it. It waits for the main
    // window to show.
    for (const auto& [id, pane] : panes_) {
      // The console and update panes hidden above are passed over here and so stay closed. Only
      // floating panes that the layout left open go on the list.
      if (!pane->isFloating() || pane->isHidden()) continue;
      heldFloatingPanes_.push_back(pane);
      pane->hide();
    }
    CDockingPane* view = panes_[kPaneDeviceView];
    // A docked pane is not visible before the main window is, so isHidden is asked: it tells
    // whether the pane itself was closed.
    if (!view->isHidden()) view->raise();

    if (ws->GetRightToLeft() != 0) ApplyLayoutDirection(Qt::RightToLeft);

    // Made before the timers, since the logout tick measures against it. Its idle time counts from
    // this moment until the first input.
    if (!idle_) idle_ = std::make_unique<CInputIdleWatcher>(options_.clock);
    StartTimers();
    // Starts the first search at once; the timer repeats it only after a full period.
    Discovery()->StartAllDiscovery();
    if (!options_.hotPlug) options_.hotPlug = platform::usb::MakeLibusbHotPlugSource(kBridgeVendorId, kBridgeProductId);
    // The callback keeps the window's handle and posts to it, so the ports are compared when the
    // window handles WM_DEVICECHANGE and not inside the callback.
    platform::HWND self = GetSafeHwnd();
    hotPlugStarted_ = options_.hotPlug->Start([self] { platform::PostMessage(self, vkmsg::WM_DEVICECHANGE); });
    // The result is kept in hotPlugStarted_, so that OnClose and the destructor stop only a source
    // that did start. Without hot-plug the program runs on.
    if (!hotPlugStarted_)
      Log(LOG_TYPE_WARNING, "USB hot-plug is not available: USB bridges plugged in later are not noticed.");
    else
      Log(LOG_TYPE_INFO, "USB hot-plug is available: USB bridges are noticed when plugged in or removed.");
    Log(LOG_TYPE_INFO, "End: CMainFrame::Initial()");
    return S_OK;
  VK_CATCH_RETURN("CMainFrame::Initial()", E_FAIL)
}

// Creates each timer as a child of the frame and sends its ticks to OnTimer with its id. An id may
// be started only once until KillTimers has run, since timers_ holds one pointer for each.
void CMainFrame::StartTimers() {
  auto start = [this](int id, int periodMs) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QString("Timer%1").arg(id));
    connect(timer, &QTimer::timeout, this, [this, id] { OnTimer(id); });
    timer->start(periodMs);
    timers_[id] = timer;
  };
  using VkDiscovery::CVkDiscoveryManager;
  start(kTimerLogout, options_.logoutTimerMs);
  // A period of 0 or more in the options is used as it stands; a negative one asks the discovery
  // manager for its interval. The P2 timer follows the same rule.
  start(kTimerDiscovery, options_.discoveryTimerMs >= 0
                             ? options_.discoveryTimerMs
                             : CVkDiscoveryManager::GetDiscoveryInterval(VkDiscovery::DISCOVERY_WENP_ETHERNET));
  if (!CVkWorkSpace::GetInstance()->IsDemonstrationMode()) {
    start(kTimerP2Discovery, options_.p2DiscoveryTimerMs >= 0
                                 ? options_.p2DiscoveryTimerMs
                                 : CVkDiscoveryManager::GetDiscoveryInterval(VkDiscovery::DISCOVERY_P2_ETHERNET));
  }
}

// Deleting a timer also stops it, so no further tick reaches the frame. The map is emptied as
// well, which lets both OnClose and the destructor call this.
void CMainFrame::KillTimers() {
  for (auto& [id, timer] : timers_) delete timer;
  timers_.clear();
}

bool CMainFrame::HasTimer(int id) const { return timers_.count(id) != 0; }

void CMainFrame::OnTimer(int id) {
  VK_TRY
    switch (id) {
      case kTimerLogout: {
        CVkAuthority* authority = CVkAuthority::GetInstance();
        // Nothing to do without passwords, with auto-logout off, or when the user is out already.
        // The last test keeps the refreshes below from running again at each tick after a logout.
        if (authority->GetPasswordMode() == 0 || authority->m_bAutoLogout == 0 || authority->IsLoggedOut()) break;
        // The setting is in minutes: 10 gives 600000 ms. The value is widened before multiplying,
        // because from 35792 minutes on the product no longer fits into 32 bits.
        auto limit = std::chrono::milliseconds(static_cast<int64_t>(authority->GetAutoLogoutTime()) * 60000);
        // The idle time must exceed the limit, and it is looked at only on a tick. The logout
        // therefore comes at the first tick after the limit has passed, up to one timer period
        // late.
        if (idle_ && idle_->IdleTime() > limit) {
          authority->Logout();
          UpdateLoginMenu();
          RefreshFramesForAuthority();
          RefreshPropertyViewPane();
          UpdateCommandUI();
        }
        break;
      }
      case kTimerDiscovery:
        Discovery()->StartAllDiscovery();
        break;
      case kTimerP2Discovery:
        Discovery()->EnableAndStartDiscovery(VkDiscovery::DISCOVERY_P2_ETHERNET);
        Discovery()->EnableAndStartDiscovery(VkDiscovery::DISCOVERY_WENP_BROADCAST);
        break;
      default:
        break;
    }
  VK_CATCH_VOID("CMainFrame::OnTimer()")
}

// --- layout and placement -------------------------------------------------------------

bool CMainFrame::LoadLayout() {
  std::string text;
  // Each failure on the way, from a missing file to a state that Qt rejects, gives false. Initial
  // takes that as the sign to keep the first docking and to size the panes at the first show.
  if (!platform::ReadFile(CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath(), text)) return false;
  pugi::xml_document doc;
  if (!doc.load_string(text.c_str())) return false;
  pugi::xml_node layout = doc.child("WorkspaceLayout");
  if (!layout) return false;
  QByteArray state = QByteArray::fromBase64(QByteArray(layout.child_value()));
  return !state.isEmpty() && restoreState(state);
}

bool CMainFrame::SaveLayout() {
  // Base64 uses only letters, digits, +, / and =, so the state can stand between the XML tags
  // without escaping. LoadLayout decodes it again.
  QByteArray state = saveState().toBase64();
  std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<WorkspaceLayout>";
  text.append(state.constData(), static_cast<size_t>(state.size()));
  text += "</WorkspaceLayout>\n";
  const std::filesystem::path file = CVkWorkSpace::GetInstance()->GetWorkspaceLayoutPath();
  // Cleared so that the reason given below cannot be an error left over from some earlier call.
  errno = 0;
  if (platform::WriteFileAtomic(file, text)) return true;
  vkfiles::ReportSaveFailure("The window layout file", file, vkfiles::WriteFailureReason(file, errno),
                             "The panes open as they were at the last start.");
  return false;
}

// The argument is not used: the stored ShowCmd decides how the window opens. The geometry is set
// before the window is shown, so that a maximised window has a normal size to return to.
void CMainFrame::ShowWithSavedPlacement(int) {
  VK_TRY
    std::string geometry = platform::settings::GetString("Settings", "WindowPos", "");
    if (geometry.empty() || !restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)))) {
      // First run: most of the screen.
      if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Four fifths of the free area, centred in it. An area of 1920 by 1040 gives a window of
        // 1536 by 832, set in by 192 and 104 pixels from the area's corner.
        QRect area = screen->availableGeometry();
        QSize size(area.width() * 4 / 5, area.height() * 4 / 5);
        setGeometry(QRect(
            area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size));
      }
    }
    // SavePlacement writes 3 for a maximised window and 1 otherwise. A missing value counts as 1,
    // and whatever is not 3 opens the normal window.
    int show = platform::settings::GetInt("Settings", "ShowCmd", 1);
    if (show == 3) {
      showMaximized();
    } else {
      showNormal();
    }
  VK_CATCH_VOID("CMainFrame::ShowWithSavedPlacement()")
}

void CMainFrame::SavePlacement() {
  errno = 0;
  // The second write is tried only if the first succeeded, so errno belongs to the write that
  // failed.
  if (platform::settings::SetString("Settings", "WindowPos", saveGeometry().toBase64().toStdString()) &&
      platform::settings::SetInt("Settings", "ShowCmd", isMaximized() ? 3 : 1))
    return;
  // Copied at once, because the calls that follow to find and test the file may change errno.
  const int error = errno;
  const std::filesystem::path file = platform::settings::SettingsFile();
  if (file.empty()) return;  // no configuration folder: nothing to name
  // One that is there but cannot be read the settings tell themselves, once.
  std::error_code ec;
  if (std::filesystem::exists(file, ec) &&
      (!std::filesystem::is_regular_file(file, ec) || ::access(file.c_str(), R_OK) != 0))
    return;
  vkfiles::ReportSaveFailure("The settings file", file, vkfiles::WriteFailureReason(file, error),
                             "The window's place and the ribbon's state of this run are not kept.");
}

// --- panes ------------------------------------------------------------------------------

CDockingPane* CMainFrame::GetSpecificPane(int id) {
  VK_TRY
    auto it = panes_.find(id);
    // An unknown id gives null and adds nothing to the map, as panes_[id] would.
    return it == panes_.end() ? nullptr : it->second;
  VK_CATCH_RETURN("CMainFrame::GetSpecificPane()", nullptr)
}

// Switches a pane: an open one closes, a closed one opens and comes to the front. An unknown id
// does nothing.
void CMainFrame::ShowHidePane(int id) {
  VK_TRY
    CDockingPane* pane = GetSpecificPane(id);
    if (!pane) return;
    if (!pane->isHidden()) {
      // close() and not hide(), so that CDockingPane::closeEvent runs and an online-update pane
      // can refuse.
      pane->close();
      return;
    }
    // The console pane opens only if a new console could be opened for it; otherwise it stays
    // closed.
    if (id == kPaneConsole && !UIInterfaces().ForSerialBox(nullptr).Call(&CVkDeviceUIInterface::OpenNewConsole)) return;
    pane->show();
    pane->raise();
  VK_CATCH_VOID("CMainFrame::ShowHidePane()")
}

// Unlike ShowHidePane this never closes the pane, and it leaves one that is already open where it
// is, without raising it.
void CMainFrame::SHowAlarmPane() {
  CDockingPane* pane = GetSpecificPane(kPaneAlarm);
  if (pane && pane->isHidden()) pane->show();
}

void CMainFrame::RefreshPanes() {
  // The device properties pane follows the device view pane's selection; both
  // panes bring their own refresh.
  if (CVkWorkSpace::GetInstance()->GetMainFrame() == 0) return;
  if (propertiesPane_) propertiesPane_->Refresh(deviceView_);
}

// Code 3 is what CDockingPane::closeEvent sends. Only the two online-update panes are asked
// through QueryClose, and -1 is the one answer that keeps a pane open. An exception on the way
// gives 0, which lets the pane close.
int CMainFrame::OnDockingPaneNotify(int code, CDockingPane* pane) {
  VK_TRY
    if (code == 1) return 1;
    if (code == 3 && pane && (pane->GetId() == kPaneOnlineUpdate || pane->GetId() == kPaneSSSCOnlineUpdate))
      return pane->QueryClose() ? 0 : -1;
    return 0;
  VK_CATCH_RETURN("CMainFrame::OnDockingPaneNotify()", 0)
}

void CMainFrame::OnWindowDefaultLayout() {
  VK_TRY
    CDockingPane* view = GetSpecificPane(kPaneDeviceView);
    CDockingPane* alarm = GetSpecificPane(kPaneAlarm);
    CDockingPane* props = GetSpecificPane(kPaneProperties);
    // The three panes are arranged together or not at all.
    if (!view || !alarm || !props) return;
    // Tiled views go back to tabs first (their connections with them).
    if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) DisconnectTiledWnd();
    if (mdi_->viewMode() != QMdiArea::TabbedView) {
      mdi_->setViewMode(QMdiArea::TabbedView);
      // QMdiArea makes a new tab bar whenever it enters the tabbed view, so the watch on the old
      // bar is of no use any more.
      WatchTabBar();
    }
    for (CDockingPane* pane : {alarm, view, props}) pane->setFloating(false);
    addDockWidget(Qt::BottomDockWidgetArea, alarm);
    addDockWidget(Qt::LeftDockWidgetArea, view);
    splitDockWidget(view, props, Qt::Vertical);
    for (CDockingPane* pane : {alarm, view, props}) pane->show();
    // Has to follow the show() calls, since ApplyFirstDockSizes leaves out hidden panes.
    ApplyFirstDockSizes();
    // Each child frame restores its own default layout; the last is maximised.
    QList<QMdiSubWindow*> tabs = mdi_->subWindowList();
    for (QMdiSubWindow* tab : tabs)
      if (auto* frame = qobject_cast<CChildFrame*>(tab->widget())) frame->SetDefaultLayout();
    if (!tabs.isEmpty()) tabs.last()->showMaximized();
  VK_CATCH_VOID("CMainFrame::OnWindowDefaultLayout()")
}

void CMainFrame::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  // At a width of 1000 pixels the text may take 820. The 180 held back cover the progress bar's
  // 150 and 30 more for the margins.
  int cx = e->size().width();
  // The text pane takes the width less 180 pixels (a bound, so the window can
  // still shrink); a narrower window keeps the last width.
  if (statusPane_ && cx > 180) statusPane_->setMaximumWidth(cx - 180);
}

// --- status ------------------------------------------------------------------------------

void CMainFrame::SetStatusText(const std::string& text) {
  // The text is posted as the message's payload, and the label changes only when the window
  // handles it. Right after this call GetStatusPaneText may still give the old text.
  platform::PostMessage(GetSafeHwnd(), vkmsg::UM_SET_STATUS_TEXT, 0, 0, platform::MakePayload(text));
}

QString CMainFrame::GetStatusPaneText() const { return statusPane_ ? statusPane_->text() : QString(); }

// --- tabs --------------------------------------------------------------------------------

void CMainFrame::SetTabDevice(QMdiSubWindow* tab, const CVkDevicePtr& device) {
  // A null tab is ignored. A known tab only gets its new device: connecting to destroyed a second
  // time would run OnTabDestroyed twice.
  if (!tab) return;
  if (tabDevices_.find(tab) == tabDevices_.end())
    connect(tab, &QObject::destroyed, this, [this, tab] { OnTabDestroyed(tab); });
  tabDevices_[tab] = device;
}

// The tab serves only as a key here. When Qt sends destroyed, the sub-window part of the object is
// already gone, so nothing may be called on it.
void CMainFrame::OnTabDestroyed(QMdiSubWindow* tab) {
  auto it = tabDevices_.find(tab);
  if (it == tabDevices_.end()) return;
  // Copied because erasing the entry destroys the one in the map. The entry goes before the search
  // below, or the closing tab would find itself. Only when no other tab shows the same device is
  // it closed in the tree.
  const CVkDevicePtr device = it->second;
  tabDevices_.erase(it);
  // The view is closed whatever the frame told: its tree item is no longer
  // opened, so a rebuilt tree does not open it again.
  for (const auto& [other, shown] : tabDevices_)
    if (shown == device) return;
  if (deviceView_ && device) deviceView_->CloseDevice(device);
}

// Null for a tab that was never given a device, so callers must test the result.
CVkDevicePtr CMainFrame::GetTabDevice(QMdiSubWindow* tab) const {
  auto it = tabDevices_.find(tab);
  return it == tabDevices_.end() ? nullptr : it->second;
}

// --- messages ----------------------------------------------------------------------------

const std::vector<CMainFrame::HandlerRow>& CMainFrame::Handlers() {
  // Built at the first call and then shared. HandleMessage takes the first row that fits, so a
  // second row for the same message would never be reached.
  static const std::vector<HandlerRow> rows = {
      {vkmsg::UM_SET_STATUS_TEXT, &CMainFrame::OnSetStatusText},
      {vkmsg::UM_SET_PROGRESS_POS, &CMainFrame::OnSetProgressPos},
      {vkmsg::UM_SET_PROGRESS_VISIBLE, &CMainFrame::OnSetProgressVisible},
      {vkmsg::UM_SET_PROGRESS_RANGE, &CMainFrame::OnSetProgressRange},
      {vkmsg::UM_REMOVE_DEVICE, &CMainFrame::OnRemoveDevice},
      {vkmsg::UM_REFRESH, &CMainFrame::OnRefresh},
      {vkmsg::UM_DEVICE_VIEW_OPENED, &CMainFrame::OnDeviceViewOpened},
      {vkmsg::UM_DEVICE_VIEW_CLOSED, &CMainFrame::OnDeviceViewClosed},
      {vkmsg::UM_SET_ALARM_STATUS, &CMainFrame::OnSetAlarmStatus},
      {vkmsg::UM_DEVICE_ITEM_REFRESH, &CMainFrame::OnDeviceItemRefresh},
      {vkmsg::UM_STANDBY_CONFIG_INVALID, &CMainFrame::OnStandbyConfigInvalid},
      {vkmsg::UM_P2_REFRESH, &CMainFrame::OnP2Refresh},
      {vkmsg::UM_FRESH_DEVICE_TITLE, &CMainFrame::OnFreshDeviceTitle},
      {vkmsg::WM_DEVICECHANGE, &CMainFrame::OnDeviceChangeMessage},
      {vkmsg::WM_COMMAND, &CMainFrame::OnCommandMessage},
      // Device registry and tree.
      {vkmsg::UM_DEVICE_IP_CHANGED, &CMainFrame::OnDeviceIPChanged},
      // Device events, consoles.
      {vkmsg::UM_NEW_DEVICE_FOUND, &CMainFrame::OnNewDeviceFound},
      {vkmsg::UM_DEVICE_RECONNECT, &CMainFrame::OnDeviceReconnect},
      {vkmsg::UM_DEVICE_DISCONNECT, &CMainFrame::OnDeviceDisconnect},
      {vkmsg::UM_BOARD_OFFLINE, &CMainFrame::OnBoardOffLine},
      {vkmsg::UM_DEVICE_NAME_CHANGED, &CMainFrame::OnDeviceNameChanged},
      {vkmsg::UM_DEVICE_INSERT, &CMainFrame::OnDeviceInsert},
      {vkmsg::UM_DEVICE_FROM_OTHER_SUBNET, &CMainFrame::OnDeviceDiscoveredFromOtherSubnet},
      {vkmsg::UM_IP_CONFLICT_FOUND, &CMainFrame::OnIPConflictFound},
      {vkmsg::UM_DEVICE_DELETED, &CMainFrame::OnDeviceDeleted},
      {vkmsg::UM_DEVICE_REPLACE, &CMainFrame::OnDeviceReplace},
      {vkmsg::UM_ALARM_NOTIFIED, &CMainFrame::OnAlarmNotified},
      {vkmsg::UM_FC_CARD_CHANGED, &CMainFrame::OnFCCardChanged},
      {vkmsg::UM_P2_DUAL_CHANGE, &CMainFrame::OnP2DualChange},
      {vkmsg::UM_ORVIK_CARD_CHANGED, &CMainFrame::OnOrvikCardChanged},
      {vkmsg::UM_P2_REQUEST_PING_FAILED, &CMainFrame::OnP2RequestPingFaild},
      {vkmsg::UM_P2_DISCOVER_STANDBY, &CMainFrame::OnP2DiscoverStandby},
      {vkmsg::UM_COMM_RECV_CHAR, &CMainFrame::OnCommRecvChar},
  };
  return rows;
}

// Finds the handler by comparing the message with the rows in turn. A message without a row is
// answered with 0 and has no effect, so a new message needs a row in Handlers as well as its
// method.
platform::LRESULT CMainFrame::HandleMessage(platform::Message& m) {
  for (const HandlerRow& row : Handlers())
    if (row.msg == m.msg) return (this->*row.handler)(m);
  return 0;  // not ours: the payload goes with the message
}

namespace {
// Null when the message carries no DeviceRef. The handlers for opened, closed and removed devices
// pass the result on without testing it.
CVkDevicePtr DeviceOf(const platform::Message& m) {
  if (auto* ref = m.PayloadAs<DeviceRef>()) return ref->device;
  return nullptr;
}
}  // namespace

// The last text is kept in statusText_, so a message without a text payload leaves the shown text
// as it is, and a text that comes before the label exists is not lost.
platform::LRESULT CMainFrame::OnSetStatusText(platform::Message& m) {
  if (const std::string* text = m.PayloadAs<std::string>()) statusText_ = *text;
  if (statusPane_) statusPane_->setText(QString::fromStdString(statusText_));
  return 0;
}

// QProgressBar ignores a value outside its range, which CreateStatusBar sets to 0 to 100.
platform::LRESULT CMainFrame::OnSetProgressPos(platform::Message& m) {
  if (progress_) progress_->setValue(static_cast<int>(m.wParam));
  return 0;
}

platform::LRESULT CMainFrame::OnSetProgressVisible(platform::Message& m) {
  VK_TRY
    if (progress_) progress_->setVisible(m.wParam != 0);
    return 0;
  VK_CATCH_RETURN("CMainFrame::OnSetProgressVisible()", E_FAIL)
}

platform::LRESULT CMainFrame::OnDeviceViewOpened(platform::Message& m) {
  if (deviceView_) deviceView_->OpenDevice(DeviceOf(m));
  return 0;
}

platform::LRESULT CMainFrame::OnDeviceViewClosed(platform::Message& m) {
  if (deviceView_) deviceView_->CloseDevice(DeviceOf(m));
  // The closing tab is the last one: the frame shows its plain title again.
  if (mdi_ && mdi_->subWindowList().size() == 1) setWindowTitle(title_);
  return 0;
}

platform::LRESULT CMainFrame::OnRemoveDevice(platform::Message& m) {
  if (deviceView_) deviceView_->RemoveDeviceFromTree(DeviceOf(m));
  return 0;
}

platform::LRESULT CMainFrame::OnStandbyConfigInvalid(platform::Message&) {
  vkui::MessageBox(this, "An invalid configuration prevents the standby controller from becoming active. ");
  return 0;
}

platform::LRESULT CMainFrame::OnDeviceChangeMessage(platform::Message&) { return OnCurDeviceChange(); }

// Only the low 16 bits hold the command id: 0x00010234 runs command 0x0234. A command that is not
// carried out answers E_FAIL.
platform::LRESULT CMainFrame::OnCommandMessage(platform::Message& m) {
  return OnCommand(static_cast<int>(m.wParam & 0xFFFF)) ? 0 : E_FAIL;
}

// Brings discovery and devices in line with the USB ports that came or went. A new port is probed
// unless it is in use. For a port that has gone, a running probe is stopped and devices of the two
// special types with that port are told.
platform::LRESULT CMainFrame::OnCurDeviceChange() {
  VK_TRY
    std::vector<uint32_t> added;
    std::vector<uint32_t> removed;
    CVkDBHarnwell::GetChangedUSBXPressPorts(added, removed);
    // Null when the serial discovery does not offer this interface. New ports are then not probed,
    // but the devices on removed ports are still told.
    auto* usb = dynamic_cast<VkDiscovery::IVkUsbPortDiscovery*>(Discovery()->GetWenPSerialPortDiscovery());
    CVkDeviceList devices = CVkDBHarnwell::GetInstance()->GetLiveDeviceList();
    for (uint32_t n : added) {
      auto port = static_cast<uint16_t>(n);
      if (usb) {
        VkCommunication::CVkCommunication* open = usb->GetWenPSerialPortCommunication(port);
        // A port that discovery already has open must not be probed a second time.
        if (open) continue;
      }
      const std::string name = PortName(n);
      // A port counts as in use when an active device has its name as key, upper and lower case
      // being the same. A device of the two types in IsBremtPair does not block the probe.
      bool inUse = false;
      for (const auto& device : devices)
        if (device->IsActive() && !IsBremtPair(device) && platform::EqualsNoCase(device->GetKeyValue(), name))
          inUse = true;
      if (inUse || !usb) continue;
      usb->DoStartDiscovery(port);
    }
    for (uint32_t n : removed) {
      auto port = static_cast<uint16_t>(n);
      if (usb) {
        std::vector<uint16_t> probing;
        usb->GetAllDiscoveryingPort(probing);
        // Stops the probe only if this port is among those being probed. This comes before the
        // devices are told, so the port's thread is dealt with first.
        if (std::find(probing.begin(), probing.end(), port) != probing.end()) usb->StopOneDiscoveryComThread(port);
      }
      const std::string name = PortName(n);
      for (const auto& device : devices)
        if (IsBremtPair(device) && platform::EqualsNoCase(device->GetKeyValue(), name)) device->OnUSBMemberRemoved();
    }
    return 0;
  VK_CATCH_RETURN("CMainFrame::OnCurDeviceChange()", E_FAIL)
}

// --- device registry and tree --------------------------------------------------------------

void CMainFrame::AttachDeviceViewPane() {
  CDockingPane* dock = GetSpecificPane(kPaneDeviceView);
  if (!dock) return;
  // The view is made once; a later call only rebuilds the tree and selects its root. The hooks are
  // the pane's way back to the frame and hold a plain pointer to it.
  if (!deviceView_) {
    CVkDeviceViewPane::Hooks hooks;
    hooks.mainWindow = GetSafeHwnd();
    hooks.freshDeviceTitle = [this] { FreshDeviceTitle(); };
    hooks.locateDevice = [this] { LocateDevice(); };
    hooks.closeDeviceView = [this](const CVkDevicePtr& device) { DestroyDeviceFrames(device); };
    hooks.loadDevice = [this](const CVkDevicePtr& device, int flag) { return LoadDevice(device, flag != 0, -1); };
    hooks.refreshPropertyPane = [this] { RefreshPanes(); };
    deviceView_ = new CVkDeviceViewPane(dock, std::move(hooks));
    dock->setWidget(deviceView_);
    deviceViewWindow_ = deviceView_->GetSafeHwnd();
  }
  deviceView_->ReloadDeviceTree();
  deviceView_->SelectRootItem();
}

void CMainFrame::AttachPropertiesPane() {
  CDockingPane* dock = GetSpecificPane(kPaneProperties);
  // Does nothing when the pane has its contents already, so a second call cannot replace them.
  if (!dock || propertiesPane_) return;
  propertiesPane_ = new CVkDevicePropertiesPane(dock);
  dock->setWidget(propertiesPane_);
}

// --- alarm pane -------------------------------------------------------------------------------

void CMainFrame::AttachAlarmPane() {
  CDockingPane* dock = GetSpecificPane(kPaneAlarm);
  if (!dock || alarmPaneWidget_) return;
  // The hooks capture the frame itself, so they may not run once it is gone. That is why the
  // destructor closes the pane before the frame's members go.
  VkAlarm::CVkAlarmPane::Hooks hooks;
  hooks.showAlarmFloat = [this](int show) { ShowAlarmFloat(show); };
  hooks.stopFlashWindow = [this] { StopFlashing(); };
  hooks.showAllTabView = [this] { ShowAllTabView(); };
  hooks.refreshAllDeviceItemState = [this] {
    if (deviceView_) deviceView_->RefreshAllDeviceItemState();
  };
  hooks.loadDevice = [this](const CVkDevicePtr& device, bool activate, int code) {
    return LoadDevice(device, activate, code);
  };
  hooks.mainFrameWindow = [this] { return GetSafeHwnd(); };
  hooks.deviceViewPaneWindow = [this] { return GetDeviceViewPaneWindow(); };
  // The alarm-define and system-alarm dialogs (207, 220): modal, without a parent.
  hooks.alarmDefine = [] {
    VkAlarm::CDlgAlarmDefine dialog(nullptr);
    dialog.DoModal();
  };
  hooks.systemAlarmDefine = [] {
    VkAlarm::CDlgSysAlarmDefine dialog(nullptr);
    dialog.DoModal();
  };
  alarmPaneWidget_ = new VkAlarm::CVkAlarmPane(dock, std::move(hooks));
  dock->setWidget(alarmPaneWidget_);
  // A failure is only logged: the program starts all the same and the pane stays in its dock.
  if (alarmPaneWidget_->OnCreate() != 0) Log(LOG_TYPE_WARNING, "The alarm pane could not be created.");
  alarmPaneWindow_ = alarmPaneWidget_->GetSafeHwnd();
  SetAlarmPane(alarmPaneWidget_);
}

void CMainFrame::LocateDevice() {
  VK_TRY
    QMdiSubWindow* tab = mdi_ ? mdi_->activeSubWindow() : nullptr;
    CVkDevicePtr device = tab ? GetTabDevice(tab) : nullptr;
    if (device && deviceView_)
      platform::PostMessage(deviceView_->GetSafeHwnd(), vkmsg::UM_DEVICE_CHANGED, 0, 0,
                            platform::MakePayload(DeviceRef{device}));
  VK_CATCH_VOID("CMainFrame::LocateDevice()")
}

// Packs the logs, the workspace and the templates into one zip file that the user names. False
// means cancelled or failed; only a failure is logged and shown.
bool CMainFrame::OnFileZip() {
  VK_TRY
    const std::time_t now = platform::clock::NowTimeT();
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    // The stamp ends with hour and minute: at 14:07 the name offered ends in _1407.zip. Two files
    // made within the same minute are offered the same name.
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M", &local);
    const std::string name = std::string("Vorlign_") + stamp + ".zip";
    QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (desktop.isEmpty()) desktop = QDir::homePath();
    std::string chosen;
    if (!UiServices().SaveFileDialog("", "Zip Files(*.zip)|*.zip||", desktop.toStdString() + "/" + name, chosen))
      return false;
    std::filesystem::path target(chosen);
    // A name typed without extension still becomes a zip file.
    if (!target.has_extension()) target += ".zip";

    CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
    // Written before any folder is packed, so that the present device list is on disk by then.
    CVkDBHarnwell::GetInstance()->SaveDevicesToXML(ws->GetSnapshotPath());
    VkZIP::CVkLocalFileZip zip;
    // After the first failure no more folders are added. Close stands on the left of its && so
    // that it runs in any case, and its own failure counts as well.
    bool ok = zip.Create(target);
    for (const std::filesystem::path& folder : {ws->GetLogPath(), ws->GetWorkSpaceFolder(), ws->GetTemplatePath()})
      ok = ok && zip.AddFolder(folder.string());
    ok = zip.Close() && ok;
    if (!ok) {
      CLogFile::GetInstance()->WriteLog(LOG_TYPE_EVENT, "Failed to write the zip file [%s].", target.string().c_str());
      UiServices().MessageBox("Failed to write the zip file " + target.string() + ".", "Vorlign", MB_ICONERROR);
    }
    return ok;
  VK_CATCH_RETURN("CMainFrame::OnFileZip()", false)
}

// --- close --------------------------------------------------------------------------------

void CMainFrame::RunServingMessages(const std::function<void()>& work) {
  // Runs the work while the window goes on handling messages, since a worker may be waiting for
  // the window while this work waits for the worker. Key and mouse input is held back, so the user
  // cannot start anything in between.
  vkui::RunServingEvents(work, QEventLoop::ExcludeUserInputEvents);
}

void CMainFrame::closeEvent(QCloseEvent* e) {
  if (closed_) {
    e->accept();
    return;
  }
  // closing_ is set while OnClose runs further up the stack: its questions and its served messages
  // can bring in another close, which must not start the sequence again. Once closed_ is set, a
  // close is simply accepted.
  if (closing_ || !OnClose()) {
    e->ignore();
    return;
  }
  e->accept();
}

void CMainFrame::CloseOnSignal() {
  if (signalled_) return;  // the first is under way
  // Set before the close begins, because OnClose reads it to decide whether the devices may ask
  // the user.
  signalled_ = true;
  Log(LOG_TYPE_EVENT, "Vorlign was asked to exit by a signal: it closes as Exit does, asking nothing.");
  // The boxes and dialogs open now end first, innermost first, each loop
  // returning before the next ends: a worker waiting for its box goes on
  // before anything waits for the worker.
  QPointer<CMainFrame> self(this);
  // The frame may be gone by the time the last box has ended, so the callback holds a QPointer,
  // which is null then.
  vkui::EndModalsThen([self] {
    if (self) self->close();
  });
}

// Returns true when the program may end and false when a device refused or an exception came. The
// questions come first, while everything still runs and a refusal costs nothing. Then the sources
// of new work stop, the files are saved, the threads end and the connections close. A save that
// fails is reported and does not hold up the rest.
bool CMainFrame::OnClose() {
  CVkWorkSpace* ws = CVkWorkSpace::GetInstance();
  std::unique_ptr<CVkSplashScreen> splash;
  closing_ = true;
  try {
    Log(LOG_TYPE_INFO, "Start: CMainFrame::OnClose()");
    SaveCommandBarsState();
    // Every tab's device may refuse (its UI interface asks its own question).
    // Closing on a signal nobody is asked: a changed configuration is kept
    // in a file of its own.
    for (QMdiSubWindow* tab : mdi_ ? mdi_->subWindowList() : QList<QMdiSubWindow*>()) {
      CVkDevicePtr device = GetTabDevice(tab);
      if (auto* frame = qobject_cast<CChildFrame*>(tab->widget())) frame->CheckForChangedData();
      // A tab without a device has no configuration to ask about; its child frame has been checked
      // just before.
      if (!device) continue;
      if (signalled_) {
        // The result is not looked at: a close on a signal cannot be refused by a device.
        UIInterfaces().For(device).Call(&CVkDeviceUIInterface::KeepChangedConfiguration);
      } else if (!UIInterfaces().For(device).Call(&CVkDeviceUIInterface::CheckForChangedConfiguration)) {
        // Given back so that the user can close again later. No timer, thread or connection has
        // been stopped up to here.
        closing_ = false;
        return false;
      }
    }
    // From here on no device can refuse any more; only an exception keeps the window open.
    ws->SetAppClosing(1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (isHidden()) show();

    splash = std::make_unique<CVkSplashScreen>(nullptr, options_.clock);
    std::string picture =
        options_.closingPicture.empty() ? (platform::ProgramFolder() / "quit.jpg").string() : options_.closingPicture;
    QImage image(QString::fromStdString(picture));
    // Without a readable picture the splash window is shown with neither picture nor title, and
    // the close goes on.
    if (!image.isNull()) {
      splash->SetImage(&image);
      splash->SetTitle("Closing Vorlign. Please wait...");
    }
    splash->Show();
    splash->SetText(0, "Preparing to exit...");
    splash->SetAutoProgress(0, 50, 5);

    Log(LOG_TYPE_INFO, "Kill Timer");
    // Before discovery is stopped: messages are served during that wait, and a tick let in there
    // would start the search again.
    KillTimers();
    if (hotPlugStarted_) options_.hotPlug->Stop();
    // Keeps the destructor from stopping the source a second time.
    hotPlugStarted_ = false;
    Log(LOG_TYPE_INFO, "Ready to close all console dialog");
    RemoveAllConsoleWnds();

    splash->SetText(10, "Stopping discovery thread...");
    Log(LOG_TYPE_INFO, "Ready to stop discovery thread");
    VkDiscovery::CVkDiscoveryManager* discovery = Discovery();
    RunServingMessages([discovery] { discovery->StopAllDiscovery(); });

    // Each file that cannot be saved is named with the reason, and stays on
    // disk as it was.
    splash->SetText(30, "Saving layout....");
    Log(LOG_TYPE_INFO, "Ready to save layout");
    SaveLayout();

    splash->SetText(40, "Saving device tree....");
    Log(LOG_TYPE_INFO, "Ready to save device tree");
    const std::filesystem::path devicesFile = ws->GetDevicesXMLPath();
    // May still be empty after a failure; a general reason is then shown in its place.
    std::string devicesError;
    if (!CVkDBHarnwell::GetInstance()->SaveDevicesToXML(devicesFile, &devicesError))
      vkfiles::ReportSaveFailure("The device database", devicesFile,
                                 devicesError.empty() ? "its devices could not be written out" : devicesError,
                                 "The devices found or changed in this run are not kept.");

    splash->SetText(50, "Saving authority...");
    Log(LOG_TYPE_INFO, "Ready to save authority");
    CVkAuthority::GetInstance()->WriteINI();

    splash->SetText(60, "Saving workspace...");
    Log(LOG_TYPE_INFO, "Ready to save workspace");
    ws->SaveWorkSpace();
    // Null when LoadData did not get as far as creating it. Only kFailed is reported; the other
    // results do not count as a failure.
    if (orvikMatrixCfgFile_ &&
        orvikMatrixCfgFile_->Save(*orvikMatrixCfgData_) == COrvikMatrixCfgFile::SaveResult::kFailed)
      vkfiles::ReportSaveFailure("The audio matrix configuration file", orvikMatrixCfgFile_->GetPath(),
                                 orvikMatrixCfgFile_->GetSaveError(),
                                 "The audio matrix names set in this run are not kept.");

    Log(LOG_TYPE_INFO, "Ready to save position");
    SavePlacement();

    splash->SetText(70, "Closing alarm pane...");
    Log(LOG_TYPE_INFO, "Ready to close alarm pane");
    // Ends the pane's connect threads before the connections are shut down further below, so that
    // none of them opens one again afterwards.
    if (alarmPaneWidget_) alarmPaneWidget_->Close();
    alarmPaneWindow_ = 0;

    splash->SetText(80, "Stopping ping thread...");
    Log(LOG_TYPE_INFO, "Ready to stop ping thread");
    // A ping pass may send UM_DEVICE_IP_CHANGED to this window.
    RunServingMessages([] { CVkDBHarnwell::GetInstance()->StopPingThread(); });

    // An auto-restore writes to its card until it has seen the close.
    RunServingMessages([this] { JoinAutoRestoreThreads(); });

    splash->SetText(90, "Disconnecting devices...");
    Log(LOG_TYPE_INFO, "Ready to disconnect all devices.");
    // Every connection of every device closes, and the completion pool ends,
    // here: nothing is left for the destruction of the program's statics.
    RunServingMessages([] { CVkDBHarnwell::GetInstance()->ShutDownConnections(); });

    hide();
    // The online-update panes close: their queues go without undo.
    for (IVkOnlineUpdatePaneOperations* pane : {onlineUpdatePane_, ssscOnlineUpdatePane_})
      if (pane) pane->ClearAllUpdates();
    Log(LOG_TYPE_INFO, "Ready to close MDIFrameWnd");
    // The quit ends every event loop, a box's and a dialog's too: a worker
    // still asking the window would wait for a thread that joins it.
    CShellUiServices::EndHandOvers();
    // Set before the signal goes out, so that a close event caused by whoever receives it is
    // accepted at once.
    closed_ = true;
    emit frameClosed();

    splash->SetText(100, "Vorlign exited successfully.");
    // Takes back the one wait cursor set above; Qt stacks them, so each set needs its restore. The
    // splash window goes with it.
    QApplication::restoreOverrideCursor();
    splash.reset();
    Log(LOG_TYPE_INFO, "End: CMainFrame::OnClose()");
    return true;
  } catch (CVkException& e) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "CMainFrame::OnClose()");
    e.Report();
  } catch (const std::exception& e) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "CMainFrame::OnClose()", e.what());
  } catch (...) {
    ::ReportException(::VkSourceFileText(__FILE__), __LINE__, "CMainFrame::OnClose()");
  }
  // The frame stays open; the user may close it again.
  if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  closing_ = false;
  return false;
}
