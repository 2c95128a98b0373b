/*
 * Loads the parameters a device menu needs on a worker thread, then builds or refreshes the page
 * on the UI thread. The worker walks the zones to collect codes, reading condition parameters on
 * the way because their values choose the branch, and then reads the collected codes in packets
 * into the pane. It reports back through posted messages that HandleMessage() receives. A worker
 * holds lock_ for its whole load, while paraLock_, tabLock_, unreadLock_ and loadersLock_ each
 * guard one small container for a short time. Setting cancel_ stops the walks and the packet
 * loops.
 */
#include "vorlign/bdx/ui/WenPMenuView.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/Messages.h"
#include "platform/Sync.h"
#include "vkshared/messages.h"
#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/bdx/AuthorityConditionTool.h"
#include "vorlign/bdx/BDXControlType.h"
#include "vorlign/bdx/VkBDXMenu.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/VkBDXTab.h"
#include "vorlign/bdx/VkBDXTabPage.h"
#include "vorlign/bdx/VkBDXZone.h"
#include "vorlign/bdx/VkConditionDefine.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/bdx/VkMultiParaDefine.h"
#include "vorlign/controls/VkControl.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/bdx/ui/VkTabCtrl.h"
#include "vorlign/bdx/ui/VkWenPControlFactroy.h"
#include "vorlign/bdx/ui/WenPSliderEx.h"
#include "vorlign/communication/VkWenLine.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

constexpr int kDefaultPackageSize = 20;
constexpr int kToolTipMax = 78;
constexpr const char* kCanceledText = "Loading parameter canceled...";

CLogFile* Log() { return CLogFile::GetInstance(); }

// The id the system gives the calling thread.
unsigned LinuxThreadId() { return static_cast<unsigned>(::syscall(SYS_gettid)); }

// The unsigned subtraction stays right when the tick counter wraps: a start of 0xFFFFFFF0 and a
// current tick of 0x10 give 32.
int Elapsed(uint32_t since) { return static_cast<int>(platform::TickCount() - since); }

// Walks the zones of a menu, a zone or a page.
template <class Holder, class Call>
void ForEachZone(Holder* holder, Call&& call) {
  if (!holder) return;
  for (int i = 0; i < holder->GetZoneCount(); ++i) {
    VkBDXData::CVkBDXZone* zone = nullptr;
    if (holder->GetZone(i, zone) && zone) call(zone);
  }
}

// The zone's controls, conditions, sub-zones and tabs, in that order; stops
// as soon as the view is cancelled.
template <class OnControl, class OnCondition, class OnZone, class OnTab>
void VisitZone(VkBDXData::CVkBDXZone* zone, const std::atomic<bool>& cancel, OnControl&& control,
               OnCondition&& condition, OnZone&& sub, OnTab&& tab) {
  if (!zone) return;
  for (int i = 0; i < zone->GetControlCount(); ++i) {
    if (cancel) return;
    VkBDXData::CVkControlDefine* define = nullptr;
    if (zone->GetControl(i, define) && define) control(define);
  }
  for (int i = 0; i < zone->GetConditionCount(); ++i) {
    if (cancel) return;
    VkBDXData::CVkConditionDefine* c = nullptr;
    if (zone->GetCondition(i, c) && c) condition(c);
  }
  for (int i = 0; i < zone->GetZoneCount(); ++i) {
    if (cancel) return;
    VkBDXData::CVkBDXZone* z = nullptr;
    if (zone->GetZone(i, z) && z) sub(z);
  }
  for (int i = 0; i < zone->GetTabCount(); ++i) {
    if (cancel) return;
    VkBDXData::CVkBDXTab* t = nullptr;
    if (zone->GetTab(i, t) && t) tab(t);
  }
}

// Removes the quotes at both ends, however many, and keeps those inside: ""ab"c" becomes ab"c. A
// text of nothing but quotes becomes empty.
std::string TrimQuotes(const std::string& text) {
  const size_t first = text.find_first_not_of('"');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of('"') - first + 1);
}

}  // namespace

CWenPMenuView::CWenPMenuView(QWidget* parent) : CVkMenuView(parent) {
  setObjectName("WenPMenuView");
  // Children made by the base constructor were added before this filter existed, so they are
  // registered here. Later ones arrive through childEvent() and eventFilter().
  WatchChildren(this);
}

CWenPMenuView::~CWenPMenuView() {
  DetachHandle();
  // Loaders work on a plain pointer to this view, so they must be joined before its members go.
  // After an earlier OnDestroy() this call returns at once.
  OnDestroy();
}

int CWenPMenuView::ParameterPackageSize() {
  // Zero or a negative setting falls back to the default. Cast to size_t in the loaders, a
  // negative size would become huge and put all codes into one packet.
  const int size = CVkWorkSpace::GetInstance()->GetParameterPackageSize();
  return size <= 0 ? kDefaultPackageSize : size;
}

// --- device and menu ------------------------------------------------------------------------

void CWenPMenuView::SetDevice(const CVkDevicePtr& device) {
  // Waits for a running load to end, since the loader keeps lock_ until it has finished.
  std::lock_guard<std::recursive_mutex> guard(lock_);
  shown_ = device;
  // Null for a device of another type, while shown_ still holds it. Reads then count as failed,
  // because ReadPacket() takes a missing device_ as result -1.
  device_ = std::dynamic_pointer_cast<CVkWenPDevice>(device);
  // With no pane kept, the next LoadMenu() or RequestNotify() asks the new device for its
  // description.
  pane_.reset();
  std::lock_guard<std::mutex> unread(unreadLock_);
  // The marks are condition pointers from the earlier description and say nothing about the
  // conditions of the new one.
  unreadConditions_.clear();
}

CVkDevicePtr CWenPMenuView::GetDevice() const { return shown_; }

void CWenPMenuView::SetMenu(VkBDXData::CVkBDXMenu* menu, const CVkDevicePtr& device) {
  menu_ = menu;
  SetDevice(device);
}

std::string CWenPMenuView::GetDeviceText() {
  VK_TRY
    if (!shown_) return std::string();
    return CVkDevice::GetTypeName(shown_->GetDeviceType()) + ":" + shown_->GetAlias() + "/" + shown_->GetIPAddress();
  VK_CATCH_RETURN("CWenPMenuView::GetDeviceText()", std::string())
}

// Returns a copy, so the caller can walk it while a loader replaces the set.
CWenPMenuView::ParaSet CWenPMenuView::GetParaSet() const {
  std::lock_guard<std::mutex> guard(paraLock_);
  return paraSet_;
}

// --- controls -----------------------------------------------------------------------------------

QPoint CWenPMenuView::CreateControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled) {
  // After an exception the position comes back as it was passed in, as if the control took no
  // space.
  VK_TRY
    if (define && define->GetType() == kDefaultInfoType) return CreateDefaultInfo(define, parent, x, y, enabled);
    return CVkWenPControlFactroy::CreateControl(define, this, namedControls_, controls_, x, y, enabled, {});
  VK_CATCH_RETURN("CWenPMenuView::CreateControl()", QPoint(x, y))
}

QPoint CWenPMenuView::CreateDefaultInfo(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y,
                                        bool enabled) {
  // The page a device gets when its own description is missing: the same
  // information page a P2 device view shows, filling the view.
  define->SetPosition(x, y);
  // A control that already exists under this ID is used again; only a failed creation returns the
  // starting point.
  if (namedControls_.count(define->GetControlID()) == 0 &&
      !CVkP2ControlFactory::CreateControl(parent, enabled, define, shown_, namedControls_, controls_))
    return {x, y};
  WatchHost(*define);
  StretchControls();
  return {x + define->GetWidth(), y + define->GetHeight()};
}

QPoint CWenPMenuView::RefreshControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled,
                                     bool show, const std::string& filter) {
  VK_TRY
    // The information page shows nothing that changes.
    if (define && define->GetType() == kDefaultInfoType)
      return show ? CreateDefaultInfo(define, parent, x, y, enabled) : QPoint(x, y);
    return CVkWenPControlFactroy::RefreshControl(define, this, namedControls_, controls_, x, y, enabled, show, filter);
  VK_CATCH_RETURN("CWenPMenuView::RefreshControl()", QPoint(x, y))
}

QPoint CWenPMenuView::CreateTab(VkBDXData::CVkBDXTab* tab, QWidget*, int x, int y, bool enabled) {
  VK_TRY
    if (!tab) return {x, y};
    const QRect rect(x, y, tab->GetWidth(), tab->GetHeight());
    tab->SetPosition(x, y);
    // A tab whose ID already has a control is refreshed in place, so showing it again does not
    // make a second one.
    if (tabCtrls_.count(tab->GetId()) == 0)
      CVkWenPControlFactroy::CreateTab(this, rect, CVkWenPControlFactroy::UIFont(), enabled, tab, tabCtrls_);
    else
      CVkWenPControlFactroy::RefreshZone(this, rect, CVkWenPControlFactroy::UIFont(), enabled, true, tab, tabCtrls_,
                                         std::string());
    // Loaders choose a page by the remembered index and do not ask the widgets, so a newly made
    // tab has to be recorded.
    RememberTabSelections();
    return {x + tab->GetWidth(), y + tab->GetHeight()};
  VK_CATCH_RETURN("CWenPMenuView::CreateTab()", QPoint(x, y))
}

QPoint CWenPMenuView::RefreshTab(VkBDXData::CVkBDXTab* tab, QWidget*, int x, int y, bool enabled, bool show,
                                 const std::string& filter) {
  VK_TRY
    if (!tab) return {x, y};
    tab->SetPosition(x, y);
    const QRect rect(x, y, tab->GetWidth(), tab->GetHeight());
    CVkWenPControlFactroy::RefreshZone(this, rect, CVkWenPControlFactroy::UIFont(), enabled, show, tab, tabCtrls_,
                                       filter);
    return {x + tab->GetWidth(), y + tab->GetHeight()};
  VK_CATCH_RETURN("CWenPMenuView::RefreshTab()", QPoint(x, y))
}

void CWenPMenuView::DestroyControl() {
  VK_TRY
    CancelNotify();
    CVkMenuView::DestroyControl();
    // Rebuilds the remembered indices from the tab controls that are left, so none outlives its
    // tab.
    RememberTabSelections();
  VK_CATCH_VOID("CWenPMenuView::DestroyControl()")
}

void CWenPMenuView::CancelNotify() {
  VK_TRY
    if (device_) device_->CancelAllNotify();
  VK_CATCH_VOID("CWenPMenuView::CancelNotify()")
}

void CWenPMenuView::SetControlEnable(bool enabled) {
  VK_TRY
    for (auto& [id, control] : controls_)
      if (QWidget* w = CVkWenPControlFactroy::GetWnd(control.get())) w->setEnabled(enabled);
    // The controls on a tab page belong to the page's own view, which passes the state on to them.
    for (auto& [id, tabs] : tabCtrls_) {
      if (!tabs) continue;
      for (int i = 0; i < tabs->count(); ++i)
        if (auto* page = dynamic_cast<CVkControlView*>(tabs->widget(i))) page->SetControlEnable(enabled);
    }
  VK_CATCH_VOID("CWenPMenuView::SetControlEnable()")
}

void CWenPMenuView::SetTabNotify(bool notify) {
  VK_TRY
    for (auto& [id, tabs] : tabCtrls_)
      if (tabs) tabs->SetNotifyParent(notify);
  VK_CATCH_VOID("CWenPMenuView::SetTabNotify()")
}

// Only a slider has a tip here: its display value, cut to kToolTipMax characters. Other controls,
// and widgets not found in controls_, give an empty text.
std::string CWenPMenuView::OnToolTipNotify(QWidget* control) {
  VK_TRY
    for (auto& [id, c] : controls_) {
      if (!c || CVkWenPControlFactroy::GetWnd(c.get()) != control) continue;
      const VkBDXData::CVkControlDefine* define = c->GetControlDefine();
      auto* slider = dynamic_cast<VkControl::CWenPSliderEx*>(control);
      if (!define || define->GetType() != VkBDXData::BDX_CONTROL_SLIDER || !slider) return std::string();
      return slider->GetDispValue().left(kToolTipMax).toStdString();
    }
    return std::string();
  VK_CATCH_RETURN("CWenPMenuView::OnToolTipNotify()", std::string())
}

bool CWenPMenuView::IsConditionUnread(const VkBDXData::CVkConditionDefine* condition) const {
  // A separate lock, because lock_ is held for a whole load and asking for one mark must not wait
  // that long.
  std::lock_guard<std::mutex> guard(unreadLock_);
  return unreadConditions_.count(condition) != 0;
}

void CWenPMenuView::MarkConditionUnread(const VkBDXData::CVkConditionDefine* condition, bool unread) {
  std::lock_guard<std::mutex> guard(unreadLock_);
  if (unread)
    unreadConditions_.insert(condition);
  else
    unreadConditions_.erase(condition);
}

// --- focus ---------------------------------------------------------------------------------------

void CWenPMenuView::WatchChildren(QObject* object) {
  // Goes down the whole widget subtree, so clicks on nested widgets are seen too. Registering an
  // object twice does no harm, as Qt keeps a filter only once per object.
  object->installEventFilter(this);
  for (QObject* child : object->children())
    if (child->isWidgetType()) WatchChildren(child);
}

void CWenPMenuView::childEvent(QChildEvent* e) {
  CVkMenuView::childEvent(e);
  // The new child may still be under construction. Once it is watched, the widgets it adds later
  // show up as ChildAdded events in eventFilter().
  if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
}

bool CWenPMenuView::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::ChildAdded) {
    auto* added = static_cast<QChildEvent*>(e)->child();
    if (added && added->isWidgetType()) WatchChildren(added);
  } else if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
    // Qt has already given the focus to a control that takes it by click;
    // taking it back would leave that control unable to be typed into.
    auto* pressed = qobject_cast<QWidget*>(watched);
    // A compound control such as the IP address edit hands its focus to an inner widget, so the
    // comparison has to be made with the focus proxy.
    QWidget* taker = pressed && pressed->focusProxy() ? pressed->focusProxy() : pressed;
    if (!taker || QApplication::focusWidget() != taker) setFocus(Qt::MouseFocusReason);
  }
  return CVkMenuView::eventFilter(watched, e);
}

// --- loading ---------------------------------------------------------------------------------------

void CWenPMenuView::LoadMenu(VkBDXData::CVkBDXMenu* menu) {
  VK_TRY
    ReapLoaders();
    {
      // Blocks while an earlier loader is still working, so the menu and the page do not change
      // under its walk.
      std::lock_guard<std::recursive_mutex> guard(lock_);
      menu_ = menu;
      // Asked once per device: a demonstration card sends its defaults to
      // the simulator each time its description is asked for.
      if (!pane_ && shown_) pane_ = shown_->GetBDXPane();
      ClearPage();
      {
        std::lock_guard<std::mutex> paras(paraLock_);
        // While the set is empty, RefreshMenu() ignores changes of device codes; they count again
        // once the loader has stored the new set.
        paraSet_.clear();
      }
      // OnMenuReload() reads this when the load has ended: true builds the page anew, false
      // refreshes the controls that exist.
      createAfterLoad_ = true;
    }
    // Without a menu, a device or a description there is nothing to read. The page then stays
    // cleared, and neither the wait cursor nor a loader is started.
    if (!menu_ || !shown_ || !pane_) return;
    viewport()->setCursor(Qt::WaitCursor);
    // The guard above has been released by now, so the new thread can take lock_.
    StartLoader("LoadAllThreadFunc", [this] { LoadAllThreadFunc(this); });
  VK_CATCH_VOID("CWenPMenuView::LoadMenu()")
}

// Reads the current menu again without clearing the page. Every collected code goes out once more
// with its report request, and the existing controls are refreshed afterwards.
void CWenPMenuView::RequestNotify() {
  VK_TRY
    ReapLoaders();
    {
      std::lock_guard<std::recursive_mutex> guard(lock_);
      GetMessageLabel()->hide();
      {
        std::lock_guard<std::mutex> paras(paraLock_);
        paraSet_.clear();
      }
      createAfterLoad_ = false;
      if (!pane_ && shown_) pane_ = shown_->GetBDXPane();
    }
    if (!menu_ || !shown_ || !pane_) return;
    // The walk collects only the selected page of each tab, and the widgets may be asked only on
    // the UI thread, so the indices are recorded before the loader starts.
    RememberTabSelections();
    viewport()->setCursor(Qt::WaitCursor);
    StartLoader("LoadAllThreadFunc", [this] { LoadAllThreadFunc(this); });
  VK_CATCH_VOID("CWenPMenuView::RequestNotify()")
}

void CWenPMenuView::StartLoader(const char* name, std::function<void()> body) {
  // Shared by the thread and its entry in loaders_, so the flag stays valid whichever of the two
  // goes first.
  auto done = std::make_shared<std::atomic<bool>>(false);
  std::string label = name;
  std::thread thread = platform::StartThread(label, [label, body = std::move(body), done] {
    // A destructor sets the flag, so it is raised on each way out of the lambda, an early return
    // from the body included.
    struct Done {
      std::atomic<bool>& flag;
      ~Done() { flag = true; }
    } mark{*done};
    Log()->WriteLog(LOG_TYPE_EVENT, "%s started, thread ID: 0x%04x", label.c_str(), LinuxThreadId());
    body();
  });
  std::lock_guard<std::mutex> guard(loadersLock_);
  loaders_.push_back({std::move(thread), done});
}

// Joins only threads whose flag is already up, so the UI thread hardly waits. Loaders still at
// work stay in the list.
void CWenPMenuView::ReapLoaders() {
  // Ended loaders are moved out first, so that loadersLock_ is free again while they are joined.
  std::vector<Loader> ended;
  {
    std::lock_guard<std::mutex> guard(loadersLock_);
    for (auto it = loaders_.begin(); it != loaders_.end();) {
      if (it->done->load()) {
        ended.push_back(std::move(*it));
        it = loaders_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& loader : ended)
    if (loader.thread.joinable()) loader.thread.join();
}

// Waits for every loader, however long it takes. Callers raise cancel_ beforehand, which ends the
// walks and packet loops early, but a device call already under way still has to return.
void CWenPMenuView::JoinLoaders() {
  std::vector<Loader> all;
  {
    std::lock_guard<std::mutex> guard(loadersLock_);
    all.swap(loaders_);
  }
  for (auto& loader : all)
    if (loader.thread.joinable()) loader.thread.join();
}

size_t CWenPMenuView::GetLoaderCount() const {
  std::lock_guard<std::mutex> guard(loadersLock_);
  return loaders_.size();
}

// Has to run on the UI thread because it asks the tab widgets. The map is built new and swapped
// in, so tabs that no longer exist lose their entry.
void CWenPMenuView::RememberTabSelections() {
  std::map<std::string, int> selection;
  for (auto& [id, tabs] : tabCtrls_)
    if (tabs) selection[id] = tabs->currentIndex();
  std::lock_guard<std::mutex> guard(tabLock_);
  tabSelection_.swap(selection);
}

// A result of -1 means no page is remembered. InserTabPara() then takes the first page, while
// InserTabParaForPara() skips the tab.
int CWenPMenuView::SelectedPage(const std::string& tabId) const {
  std::lock_guard<std::mutex> guard(tabLock_);
  auto it = tabSelection_.find(tabId);
  return it == tabSelection_.end() ? -1 : it->second;
}

// Falls back to the code itself when the description has no name for it, or when there is no
// description.
std::string CWenPMenuView::LabelOf(const std::string& code) const {
  std::string label = pane_ ? pane_->GetControlName(code) : std::string();
  return label.empty() ? code : label;
}

void CWenPMenuView::PostMain(uint32_t msg, uintptr_t wParam) const {
  platform::PostMessage(CVkWorkSpace::GetInstance()->GetMainFrame(), msg, wParam, 0);
}

void CWenPMenuView::PostStatus(const std::string& text) const {
  platform::PostMessage(CVkWorkSpace::GetInstance()->GetMainFrame(), vkmsg::UM_SET_STATUS_TEXT, 0, 0,
                        platform::MakePayload(text));
}

void CWenPMenuView::LoadAllThreadFunc(CWenPMenuView* view) {
  VK_TRY
    CWenPMenuView& v = *view;
    // Held until the function ends, so SetDevice() cannot replace device_ or pane_ in the middle
    // of a load. It is recursive, so code called from here may lock it again.
    std::lock_guard<std::recursive_mutex> guard(v.lock_);
    const platform::HWND self = v.GetSafeHwnd();
    v.SetBusyFlag(true);
    v.PostMain(vkmsg::UM_SET_PROGRESS_VISIBLE, 1);
    const uint32_t t0 = platform::TickCount();
    Log()->WriteLog(LOG_TYPE_INFO, "Open menu start: %d.", static_cast<int>(t0));

    ParaSet set;
    bool cancelled = false;
    // The walk does more than collect: InserParaInCondition() reads from the device to learn which
    // branch applies. It can therefore take a while, and cancel_ is looked at after each zone.
    ForEachZone(v.menu_, [&](VkBDXData::CVkBDXZone* zone) {
      // ForEachZone() has no early exit, so the zones left after a cancel are passed over here.
      if (cancelled) return;
      v.InserZonePara(zone, set);
      cancelled = v.cancel_.load();
    });
    // The list is incomplete after a cancel, so it is not stored, and without UM_MENU_RELOAD no
    // page is built from it. The progress bar, status text and busy flag are still put back.
    if (cancelled) {
      {
        std::lock_guard<std::mutex> paras(v.paraLock_);
        v.paraSet_.clear();
      }
      v.PostMain(vkmsg::UM_SET_PROGRESS_VISIBLE, 0);
      v.PostStatus(std::string());
      v.SetBusyFlag(false);
      platform::PostMessage(self, vkmsg::UM_MENU_VIEW_TICK, 0, 0);
      return;
    }
    {
      std::lock_guard<std::mutex> paras(v.paraLock_);
      // Stored before the packets are read, so that a change reported in the meantime already
      // passes the check in RefreshMenu().
      v.paraSet_ = set;
    }
    platform::PostMessage(CVkWorkSpace::GetInstance()->GetMainFrame(), vkmsg::UM_SET_PROGRESS_RANGE, set.size(), 0);

    const size_t size = static_cast<size_t>(ParameterPackageSize());
    std::map<std::string, std::string> packet;
    int count = 0;
    for (const std::string& code : set) {
      if (v.cancel_) break;
      // Each value starts as the error marker. A code whose entry the device leaves untouched is
      // then treated as failed in ApplyParaValues().
      packet[code] = VkProtocol::WEN_ERROR_VALUE;
      // With a package size of 20, 45 codes are read as 20, 20 and 5; the last 5 go out with the
      // call after the loop.
      if (packet.size() >= size) v.ReadPacket(packet, count, LOG_TYPE_INFO);
    }
    if (!packet.empty()) v.ReadPacket(packet, count, LOG_TYPE_INFO);

    Log()->WriteLog(LOG_TYPE_INFO, "Open menu finish: %d. Parameter get: %d, time cost: %d. ",
                    static_cast<int>(platform::TickCount()), static_cast<int>(set.size()), Elapsed(t0));
    v.PostMain(vkmsg::UM_SET_PROGRESS_VISIBLE, 0);
    v.PostStatus(std::string());
    platform::PostMessage(self, vkmsg::UM_MENU_RELOAD, 0, 0);
    // The flag has to fall before the tick is posted, because the tick's handler restores the
    // arrow cursor only when the view is not busy.
    v.SetBusyFlag(false);
    platform::PostMessage(self, vkmsg::UM_MENU_VIEW_TICK, 0, 0);
  VK_CATCH_VOID("CWenPMenuView::LoadAllThreadFunc()")
}

void CWenPMenuView::ReadPacket(std::map<std::string, std::string>& packet, int& count, int logType) {
  const uint32_t start = platform::TickCount();
  // The packet's report requests travel with its reads.
  const int result = device_ ? device_->GetParaAndRequestNotify(packet) : -1;
  Log()->WriteLog(logType, "[%d] Parameters get after [%d] mseconds", static_cast<int>(packet.size()), Elapsed(start));
  // A negative result fails the packet as a whole, so each code in it is reported as failed.
  ApplyParaValues(this, result >= 0, packet);
  // Counted before the packet is cleared and carried from call to call, so the progress goes on:
  // packets of 20, 20 and 5 give 20, 40 and 45.
  count += static_cast<int>(packet.size());
  PostMain(vkmsg::UM_SET_PROGRESS_POS, static_cast<uintptr_t>(count));
  packet.clear();
}

void CWenPMenuView::ApplyParaValues(CWenPMenuView* view, bool succeeded,
                                    const std::map<std::string, std::string>& values) {
  VK_TRY
    if (!view || !view->pane_) return;
    for (const auto& [code, value] : values) {
      const std::string label = view->LabelOf(code);
      view->PostStatus("    Loading parameter: [ " + label + " ]...");
      // Two things must hold: the call succeeded as a whole, and this code got a real value. One
      // failed code does not keep the others from being stored.
      if (succeeded && value != VkProtocol::WEN_ERROR_VALUE) {
        view->pane_->SetParaValue(code, value);
      } else {
        view->pane_->SuccessGetValue(code, false);
        platform::PostMessage(view->GetSafeHwnd(), vkmsg::UM_LOAD_PARA_FAILED, 0, 0, platform::MakePayload(label));
      }
    }
  VK_CATCH_VOID("CWenPMenuView::ApplyParaValues()")
}

// --- collecting a menu's codes -------------------------------------------------------------------

void CWenPMenuView::InserZonePara(VkBDXData::CVkBDXZone* zone, ParaSet& set) {
  // Conditions, sub-zones and tabs lead back to this method with the zones they choose, so the set
  // ends up with the codes of the chosen branches and pages only.
  VK_TRY
    VisitZone(
        zone, cancel_, [&](VkBDXData::CVkControlDefine* d) { InsertControlPara(d, set); },
        [&](VkBDXData::CVkConditionDefine* c) { InserParaInCondition(c, set); },
        [&](VkBDXData::CVkBDXZone* z) { InserZonePara(z, set); },
        [&](VkBDXData::CVkBDXTab* t) { InserTabPara(t, set); });
  VK_CATCH_VOID("CWenPMenuView::InserZonePara()")
}

void CWenPMenuView::InsertControlPara(VkBDXData::CVkControlDefine* define, ParaSet& set) {
  VK_TRY
    const uint32_t type = define->GetType();
    // Type 0, types above 12 and buttons add nothing to the set.
    if (type < 1 || type > 12 || type == VkBDXData::BDX_CONTROL_BUTTON) return;
    if (type == VkBDXData::BDX_CONTROL_STATIC || type == VkBDXData::BDX_CONTROL_VKMETER ||
        type == VkBDXData::BDX_CONTROL_VKBARMETER) {
      InsertStringPara(define, set);
      return;
    }
    // Local content is not read from the device, so its code stays out of the set.
    if (define->IsLocalContent()) {
      // A password is never kept from one showing to the next.
      if (type == VkBDXData::BDX_CONTROL_PASSWORDBOX && define->GetContent()) define->SetValue(define->GetDefault());
      return;
    }
    const std::string code = define->GetWenName();
    if (code.empty()) {
      Log()->WriteLog(LOG_TYPE_WARNING, "In BDX[%s]: pName [%s] hasn's corresponding parameter",
                      device_ ? device_->GetBDXType().c_str() : "", define->GetPName().c_str());
      return;
    }
    // Controls that share a code share one entry, so it is read and its reports are requested
    // once.
    set.insert(code);
  VK_CATCH_VOID("CWenPMenuView::InsertControlPara()")
}

void CWenPMenuView::InsertStringPara(VkBDXData::CVkControlDefine* define, ParaSet& set) {
  VK_TRY
    if (!define->IsLocalContent()) {
      const std::string code = define->GetWenName();
      if (code.empty())
        Log()->WriteLog(LOG_TYPE_WARNING, "In BDX[%s]: pName [%s] hasn's corresponding parameter",
                        device_ ? device_->GetBDXType().c_str() : "", define->GetPName().c_str());
      else
        set.insert(code);
    }
    // A text can show several parameters. Device codes among them are collected even when the
    // text's own content is local; empty and local names are passed over.
    if (auto* multi = dynamic_cast<VkBDXData::CVkMultiParaDefine*>(define)) {
      for (int i = 0; i < multi->GetParameterCount(); ++i) {
        const std::string code = multi->GetParameterWenName(i);
        if (!code.empty() && !VkBDXData::IsLocalPara(code)) set.insert(code);
      }
    }
  VK_CATCH_VOID("CWenPMenuView::InsertStringPara()")
}

void CWenPMenuView::InserParaInCondition(VkBDXData::CVkConditionDefine* condition, ParaSet& set) {
  VK_TRY
    if (CAuthorityConditionTool::IsAuthorityCondition(*condition)) {
      // An authority condition has no parameter to read. Its if zone is collected without being
      // evaluated here, and its else zone is not.
      InserZonePara(condition->GetIfZone(), set);
      return;
    }
    const std::string code = condition->GetWenName();
    if (code.empty()) {
      Log()->WriteLog(LOG_TYPE_WARNING, "In BDX[%s]: pName [%s] hasn's corresponding parameter",
                      device_ ? device_->GetBDXType().c_str() : "", condition->GetPName().c_str());
      return;
    }
    if (!VkBDXData::IsLocalPara(code)) {
      set.insert(code);
      const std::string label = LabelOf(code);
      PostStatus("    Loading parameter: [ " + label + " ]...");
      std::string value;
      // Read at once and not in a packet, because the walk cannot go on before the value has
      // chosen a branch. The code is in the set as well, so the packets read it again together
      // with its report request.
      const int result = device_ ? device_->GetPara(code, value) : -1;
      VkBDXData::CVkBDXContent* content = condition->GetContent();
      // Unread, neither branch is read, notified or shown.
      MarkConditionUnread(condition, result < 0);
      if (result < 0) {
        if (content) content->SetReceived(false);
        platform::PostMessage(GetSafeHwnd(), vkmsg::UM_LOAD_PARA_FAILED, 0, 0, platform::MakePayload(label));
        return;
      }
      if (content) {
        // The value has to be in the content before the condition is evaluated below.
        content->SetValue(value);
        content->SetReceived(true);
      }
    }
    // A condition on a local parameter gets here without a device read and is decided by the value
    // it already has.
    InserZonePara(condition->Evaluate() ? condition->GetIfZone() : condition->GetElseZone(), set);
  VK_CATCH_VOID("CWenPMenuView::InserParaInCondition()")
}

void CWenPMenuView::InserTabPara(VkBDXData::CVkBDXTab* tab, ParaSet& set) {
  VK_TRY
    if (tab->GetPageCount() == 0) return;
    const int selected = SelectedPage(tab->GetId());
    VkBDXData::CVkBDXTabPage* page = nullptr;
    // A tab with no remembered page counts as showing its first one. Only the chosen page is
    // collected, and an index the tab no longer has adds nothing.
    if (!tab->GetPage(selected < 0 ? 0 : selected, page) || !page) return;
    ForEachZone(page, [&](VkBDXData::CVkBDXZone* zone) { InserZonePara(zone, set); });
  VK_CATCH_VOID("CWenPMenuView::InserTabPara()")
}

// The walk after a single code has changed. It differs from InserZonePara() in that conditions on
// other codes are decided by the values already held, without reading them from the device again.
void CWenPMenuView::InserZoneParaForPara(VkBDXData::CVkBDXZone* zone, ParaSet& set, const std::string& code) {
  VK_TRY
    VisitZone(
        zone, cancel_, [&](VkBDXData::CVkControlDefine* d) { InsertControlPara(d, set); },
        [&](VkBDXData::CVkConditionDefine* c) { InserParaInConditionForPara(c, set, code); },
        [&](VkBDXData::CVkBDXZone* z) { InserZoneParaForPara(z, set, code); },
        [&](VkBDXData::CVkBDXTab* t) { InserTabParaForPara(t, set, code); });
  VK_CATCH_VOID("CWenPMenuView::InserZoneParaForPara()")
}

void CWenPMenuView::InserParaInConditionForPara(VkBDXData::CVkConditionDefine* condition, ParaSet& set,
                                                const std::string& code) {
  VK_TRY
    if (CAuthorityConditionTool::IsAuthorityCondition(*condition)) {
      InserZoneParaForPara(condition->GetIfZone(), set, code);
      return;
    }
    const std::string own = condition->GetWenName();
    // Added even if the condition is still unread, so that a later report of this code passes the
    // check in RefreshMenu() and can decide the condition.
    if (!VkBDXData::IsLocalPara(own)) set.insert(own);
    // The changed value decides a condition that could not be read; one
    // still unread keeps both branches out.
    if (own == code)
      MarkConditionUnread(condition, false);
    else if (IsConditionUnread(condition))
      return;
    VkBDXData::CVkBDXZone* zone = condition->Evaluate() ? condition->GetIfZone() : condition->GetElseZone();
    // The branch that has just appeared is read whole, nested conditions too.
    if (own == code)
      InserZonePara(zone, set);
    else
      InserZoneParaForPara(zone, set, code);
  VK_CATCH_VOID("CWenPMenuView::InserParaInConditionForPara()")
}

void CWenPMenuView::InserTabParaForPara(VkBDXData::CVkBDXTab* tab, ParaSet& set, const std::string& code) {
  VK_TRY
    const int selected = SelectedPage(tab->GetId());
    // Unlike the full walk, this one does not assume the first page for a tab without a remembered
    // index.
    if (selected < 0) return;
    VkBDXData::CVkBDXTabPage* page = nullptr;
    if (!tab->GetPage(selected, page) || !page) return;
    ForEachZone(page, [&](VkBDXData::CVkBDXZone* zone) { InserZoneParaForPara(zone, set, code); });
  VK_CATCH_VOID("CWenPMenuView::InserTabParaForPara()")
}

// --- a value changed ---------------------------------------------------------------------------

void CWenPMenuView::RefreshMenu(const std::string& code) {
  VK_TRY
    if (!VkBDXData::IsLocalPara(code)) {
      std::lock_guard<std::mutex> guard(paraLock_);
      // Drops reports of device codes the menu does not use at present, such as a late one from a
      // branch that has gone. Local codes skip this check.
      if (paraSet_.count(code) == 0) return;
    }
    // A code tested by a condition can change which zones are shown, so the set has to be worked
    // out again on a loader. For other codes a refresh of the view is enough.
    if (menu_ && device_ && menu_->HasConditionPara(code)) {
      ReapLoaders();
      RememberTabSelections();
      // A std::function must be copyable and a unique_ptr is not, so the arguments are wrapped in
      // a shared_ptr and moved out when the thread runs.
      auto args = std::make_shared<std::unique_ptr<LoadParaArgs>>(std::make_unique<LoadParaArgs>());
      (*args)->view = this;
      (*args)->code = code;
      StartLoader("LoadParaThreadFunc", [args] { LoadParaThreadFunc(std::move(*args)); });
    } else {
      RefreshView(code);
    }
    GetMessageLabel()->hide();
  VK_CATCH_VOID("CWenPMenuView::RefreshMenu()")
}

void CWenPMenuView::LoadParaThreadFunc(std::unique_ptr<LoadParaArgs> args) {
  VK_TRY
    if (!args || !args->view) return;
    CWenPMenuView& v = *args->view;
    const std::string& code = args->code;
    const platform::HWND self = v.GetSafeHwnd();
    {
      std::lock_guard<std::recursive_mutex> guard(v.lock_);
      v.SetBusyFlag(true);
      v.PostMain(vkmsg::UM_SET_PROGRESS_VISIBLE, 1);
      // Used on both ways out. The busy flag falls before the tick is posted, as the tick's
      // handler checks it.
      const auto finish = [&] {
        v.PostMain(vkmsg::UM_SET_PROGRESS_VISIBLE, 0);
        v.PostStatus(std::string());
        v.SetBusyFlag(false);
        platform::PostMessage(self, vkmsg::UM_MENU_VIEW_TICK, 0, 0);
      };

      ParaSet fresh;
      bool cancelled = false;
      ForEachZone(v.menu_, [&](VkBDXData::CVkBDXZone* zone) {
        if (cancelled) return;
        v.InserZoneParaForPara(zone, fresh, code);
        cancelled = v.cancel_.load();
      });
      // paraSet_ has not been touched yet, so after a cancel the old set stays in force and no
      // reports are cancelled here.
      if (cancelled) {
        finish();
        return;
      }

      // What the old set holds and the new one too stays; the rest is gone.
      ParaSet kept;
      ParaSet gone;
      {
        std::lock_guard<std::mutex> paras(v.paraLock_);
        // With an old set of A, B, C and a fresh one of B, C, D, the loop moves B and C to kept
        // and leaves A, which the swap puts into gone. D is found further down as the code that
        // appeared.
        for (const std::string& c : fresh) {
          if (v.paraSet_.erase(c) != 0) kept.insert(c);
        }
        gone.swap(v.paraSet_);
      }
      const size_t size = static_cast<size_t>(ParameterPackageSize());
      int count = 0;
      VkProtocol::StringVec cancelList;
      for (const std::string& c : gone) {
        if (v.cancel_) break;
        v.PostStatus("    UnLoading parameter: [ " + v.LabelOf(c) + " ]...");
        v.PostMain(vkmsg::UM_SET_PROGRESS_POS, static_cast<uintptr_t>(++count));
        cancelList.push_back(c);
        // Cancels go out in the same package size as reads; what is left over is sent after the
        // loop.
        if (cancelList.size() >= size) {
          if (v.device_) v.device_->CancelNotify(cancelList);
          cancelList.clear();
        }
      }
      if (!cancelList.empty() && v.device_) v.device_->CancelNotify(cancelList);

      ParaSet appeared;
      {
        std::lock_guard<std::mutex> paras(v.paraLock_);
        // The set has been empty since the swap above, which made RefreshMenu() ignore device
        // codes. From here on they are accepted again, before the new ones are read.
        v.paraSet_ = fresh;
      }
      for (const std::string& c : fresh)
        if (kept.count(c) == 0) appeared.insert(c);

      const uint32_t t0 = platform::TickCount();
      Log()->WriteLog(LOG_TYPE_EVENT, "Refresh menu start: %d.", static_cast<int>(t0));
      std::map<std::string, std::string> packet;
      // Kept codes are not read again: their values are in the pane already, and the cancels above
      // did not include them.
      for (const std::string& c : appeared) {
        if (v.cancel_) break;
        packet[c] = VkProtocol::WEN_ERROR_VALUE;
        if (packet.size() >= size) v.ReadPacket(packet, count, LOG_TYPE_EVENT);
      }
      if (!packet.empty()) v.ReadPacket(packet, count, LOG_TYPE_EVENT);
      Log()->WriteLog(LOG_TYPE_EVENT, "Refresh menu finish: %d. Parameter get: %d, time cost: %d. ",
                      static_cast<int>(platform::TickCount()), static_cast<int>(fresh.size()), Elapsed(t0));
      finish();
    }
    // Posted, not sent: the UI thread may be waiting for this thread.
    platform::PostMessage(self, vkmsg::UM_MENU_REFRESH_PARA, 0, 0, platform::MakePayload(code));
  VK_CATCH_VOID("CWenPMenuView::LoadParaThreadFunc()")
}

// --- writing --------------------------------------------------------------------------------------

void CWenPMenuView::SetPara(const std::string& code, const std::string& value) {
  VK_TRY
    std::string stored = value;
    if (VkBDXData::IsLocalPara(code)) {
      // A local value loses its outer quotes before it is stored, so "abc" is kept as abc. A
      // device value is stored as given and also posted to the device view pane.
      stored = TrimQuotes(value);
    } else if (CMainFrame* main = GetMainFrame()) {
      const platform::HWND pane = main->GetDeviceViewPaneWindow();
      if (pane != 0 && platform::IsWindow(pane))
        platform::PostMessage(pane, vkmsg::UM_DEVICE_SET_PARA, reinterpret_cast<platform::WPARAM>(device_.get()), 0,
                              platform::MakePayload(WenParaNotice{device_, code, value}));
    }
    // The menu is refreshed only if the pane reports that it took the value.
    if (pane_ && pane_->SetParaValue(code, stored)) RefreshMenu(code);
  VK_CATCH_VOID("CWenPMenuView::SetPara()")
}

// --- cancel and destroy --------------------------------------------------------------------------

void CWenPMenuView::OnCancelLoad() {
  VK_TRY
    ReapLoaders();
    // Ended loaders have just been reaped, so what is left is really at work. With none left and
    // the view not busy, the canceled text must not appear.
    if (GetLoaderCount() == 0 && !IsBusy()) return;
    // The flag stays up until every loader has been joined. Lowered earlier, it could let a walk
    // carry on; left up, it would stop the next load at its first check.
    cancel_ = true;
    JoinLoaders();
    // Comes after the join, because a loader still running could request new reports behind the
    // cancel.
    if (device_) device_->CancelAllNotify();
    cancel_ = false;
    GetMessageLabel()->setText(QString::fromLatin1(kCanceledText));
    GetMessageLabel()->show();
    viewport()->setCursor(Qt::ArrowCursor);
    viewport()->repaint();
  VK_CATCH_VOID("CWenPMenuView::OnCancelLoad()")
}

void CWenPMenuView::OnDestroy() {
  if (destroyed_) return;
  // Set before the work begins, so a second call, such as the one from the destructor, does
  // nothing.
  destroyed_ = true;
  VK_TRY
    cancel_ = true;
    // The controls may go only when no loader is left that still works on this view's menu, device
    // and pane.
    JoinLoaders();
    cancel_ = false;
    DestroyControl();
    UIInterfaces().For(shown_).Call(&CVkDeviceUIInterface::OnMenuViewDestroy);
    NotifyViewClosed();
  VK_CATCH_VOID("CWenPMenuView::OnDestroy()")
}

// --- messages -------------------------------------------------------------------------------------

void CWenPMenuView::OnLoadParaFailed(const std::string& label) {
  VK_TRY
    CMainFrame* main = GetMainFrame();
    if (main && menu_) main->AlarmPane().LoadParaFailed(shown_, menu_->GetText(), label);
  VK_CATCH_VOID("CWenPMenuView::OnLoadParaFailed()")
}

void CWenPMenuView::OnMenuReload() {
  VK_TRY
    if (createAfterLoad_) {
      CreateView();
    } else {
      SetControlEnable(true);
      RefreshView(std::string());
    }
    // Building or refreshing the page can change which tabs exist, and the next walk depends on
    // their current indices.
    RememberTabSelections();
  VK_CATCH_VOID("CWenPMenuView::OnMenuReload()")
}

// The UI end of the loaders' posts: they never touch a widget themselves but leave it to the
// handlers here. A message without its payload is treated as one with an empty text.
platform::LRESULT CWenPMenuView::HandleMessage(platform::Message& m) {
  VK_TRY
    switch (m.msg) {
      case vkmsg::UM_LOAD_PARA_FAILED: {
        const std::string* label = m.PayloadAs<std::string>();
        OnLoadParaFailed(label ? *label : std::string());
        return 1;
      }
      case vkmsg::UM_MENU_RELOAD:
        ReapLoaders();
        OnMenuReload();
        return 0;
      case vkmsg::UM_MENU_REFRESH_PARA: {
        ReapLoaders();
        const std::string* code = m.PayloadAs<std::string>();
        RefreshView(code ? *code : std::string());
        return 1;
      }
      case vkmsg::UM_MENU_REQUEST_NOTIFY:
        RequestNotify();
        return 0;
      case vkmsg::UM_MENU_VIEW_TICK:
        ReapLoaders();
        // A newer loader may have started since the tick was posted; the wait cursor then stays
        // until that one's own tick.
        if (!IsBusy()) viewport()->setCursor(Qt::ArrowCursor);
        return 1;
      case vkmsg::UM_MENU_CANCEL_AND_NOTIFY:
        RememberTabSelections();
        // All reports are cancelled before the reload, which requests them again for the codes the
        // menu needs now. The other way round, the cancel could take away the new requests.
        CancelNotify();
        RequestNotify();
        return 0;
      default:
        return 0;
    }
  VK_CATCH_RETURN("CWenPMenuView::HandleMessage()", 0)
}
