/*
 * Builds and refreshes a page of controls through CVkP2ControlFactory and reaches them again
 * through namedControls_. LoadMenu replaces the page; CreateControl and RefreshControl place one
 * control and return the point where it ends. Enabling, ticks and committing edits walk the hosts
 * with ForEachHost. A status change is stored in lastNotify_ before the page is refreshed, because
 * RefreshControl hands its address to the factory.
 */
#include "vorlign/bdx/ui/P2MenuView.h"

#include <QWidget>

#include "corvane/controls/SCCfgDlg.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/VkControlDefine.h"
#include "vorlign/controls/P2Control.h"
#include "vorlign/controls/VkP2ControlFactory.h"
#include "vorlign/bdx/ui/VkStaticEx.h"
#include "vorlign/core/VkException.h"

namespace {

// The hosts of the page, each once.
template <class Call>
void ForEachHost(VkControl::NamedControlMap& controls, Call&& call) {
  for (auto& [id, control] : controls)
    if (auto* host = dynamic_cast<VkControl::IP2Control*>(control)) call(host);
}
}  // namespace

CP2MenuView::CP2MenuView(QWidget* parent) : CVkMenuView(parent) { setObjectName("P2MenuView"); }

CP2MenuView::~CP2MenuView() {
  DetachHandle();
  // Done here while device_ and lastNotify_ still exist; they are gone once the base destructor
  // runs.
  DestroyControl();
  NotifyViewClosed();
}

void CP2MenuView::SetDevice(const CVkDevicePtr& device) { device_ = device; }
CVkDevicePtr CP2MenuView::GetDevice() const { return device_; }

void CP2MenuView::SetMenu(VkBDXData::CVkBDXMenu* menu, const CVkDevicePtr& device) {
  menu_ = menu;
  SetDevice(device);
}

void CP2MenuView::LoadMenu(VkBDXData::CVkBDXMenu* menu) {
  VK_TRY
    std::lock_guard<std::recursive_mutex> guard(p2Lock_);
    menu_ = menu;
    ClearPage();
    CreateView();
    // Refreshes the new hosts at once instead of leaving them until the next 60-second tick.
    OnMenuViewTick();
  VK_CATCH_VOID("CP2MenuView::LoadMenu()")
}

QPoint CP2MenuView::CreateControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled) {
  VK_TRY
    if (!define) return {x, y};
    define->SetPosition(x, y);
    // A control ID already on the page is refreshed, not created a second time. At (10, 20) a
    // define of 300 by 200 returns (310, 220); a failure returns (10, 20) and so takes no room.
    const bool made =
        namedControls_.count(define->GetControlID()) != 0
            ? CVkP2ControlFactory::RefreshControl(parent, enabled, true, define, device_, &lastNotify_, namedControls_,
                                                  controls_)
            : CVkP2ControlFactory::CreateControl(parent, enabled, define, device_, namedControls_, controls_);
    if (!made) return {x, y};
    WatchHost(*define);
    StretchControls();
    return {x + define->GetWidth(), y + define->GetHeight()};
  VK_CATCH_RETURN("CP2MenuView::CreateControl()", QPoint(x, y))
}

QPoint CP2MenuView::RefreshControl(VkBDXData::CVkControlDefine* define, QWidget* parent, int x, int y, bool enabled,
                                   bool show, const std::string&) {
  VK_TRY
    if (!define) return {x, y};
    define->SetPosition(x, y);
    const bool done = CVkP2ControlFactory::RefreshControl(parent, enabled, show, define, device_, &lastNotify_,
                                                          namedControls_, controls_);
    if (done) WatchHost(*define);
    // A hidden control returns its start point, so it takes no room on the page.
    if (done && show) return {x + define->GetWidth(), y + define->GetHeight()};
    return {x, y};
  VK_CATCH_RETURN("CP2MenuView::RefreshControl()", QPoint(x, y))
}

void CP2MenuView::SetControlEnable(bool enabled) {
  VK_TRY
    ForEachHost(namedControls_,
                [enabled](VkControl::IP2Control* host) { CVkP2ControlFactory::EnableChildControl(host, enabled); });
    if (enabled) CVkMenuView::RefreshView(std::string());
  VK_CATCH_VOID("CP2MenuView::SetControlEnable()")
}

void CP2MenuView::RefreshView(const P2_STATUS_NOTIFY& notify) {
  {
    // Held only to the end of this block, so the page refresh below runs without the lock taken
    // here.
    std::lock_guard<std::recursive_mutex> guard(p2Lock_);
    lastNotify_ = notify;
    GetMessageLabel()->hide();
  }
  CVkMenuView::RefreshView(std::string());
}

void CP2MenuView::CheckForChangedData() {
  VK_TRY
    ForEachHost(namedControls_, [](VkControl::IP2Control* host) {
      // A page the factory does not refresh (Touch Panels) has no window to
      // find there, but may still hold an edit to commit: the host is its page.
      QWidget* window = CVkP2ControlFactory::GetWnd(host);
      if (!window) window = dynamic_cast<QWidget*>(host);
      if (auto* editor = dynamic_cast<VkControl::CSCCfgDlg*>(window)) editor->CheckForChangedData();
    });
  VK_CATCH_VOID("CP2MenuView::CheckForChangedData()")
}

void CP2MenuView::OnMenuViewTick() {
  ForEachHost(namedControls_, [](VkControl::IP2Control* host) { host->RefreshOnTimer(); });
}

platform::LRESULT CP2MenuView::HandleMessage(platform::Message& m) {
  if (m.msg == vkmsg::UM_MENU_VIEW_TICK) OnMenuViewTick();
  return 0;
}
