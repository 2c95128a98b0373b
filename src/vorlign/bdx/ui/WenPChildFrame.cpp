/*
 * Ties a device's menu tree and parameter view to the state of its connection and its tab.
 * LoadView stores the device and user level and fills both parts; connect and disconnect calls
 * then switch the notifications on and off. Activation of the tab requests or cancels them too,
 * and reloads the tree when the user level has changed. Parameter updates are stored in the
 * device's pane before the view is redrawn.
 */
#include "vorlign/bdx/ui/WenPChildFrame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiSubWindow>

#include "platform/Messages.h"
#include "vkshared/messages.h"
#include "vorlign/bdx/VkBDXPane.h"
#include "vorlign/bdx/ui/DeviceFrameSupport.h"
#include "vorlign/bdx/ui/WenPMenuTreeView.h"
#include "vorlign/bdx/ui/WenPMenuView.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/shell/HarnwellApp.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

namespace {

// Looks first at the window that holds the widget, then falls back to the application's main
// frame, which helps when the widget sits in a different top-level window. The result can be null,
// so callers test it.
CMainFrame* MainOf(QWidget* w) {
  if (auto* main = qobject_cast<CMainFrame*>(w->window())) return main;
  CHarnwellApp* app = CHarnwellApp::Instance();
  return app ? app->GetMainFrame() : nullptr;
}

}  // namespace

CWenPChildFrame::CWenPChildFrame(QWidget* parent) : CChildFrame(parent) {
  setObjectName("WenPChildFrame");
  view_ = new CWenPMenuView(this);
  setCentralWidget(view_);
  tree_ = new CWenPMenuTreeView(GetMenuPane());
  devframe::PlaceMenuTree(*this, tree_);
  // Set last, once both child widgets exist; OnMDIActivate does no notification work before that.
  created_ = true;
}

CWenPChildFrame::~CWenPChildFrame() { DetachHandle(); }

void CWenPChildFrame::RegisterTemplate() {
  CDocTemplateTable& templates = CDocTemplateTable::Instance();
  templates.AddStandardTemplates();
  templates.RegisterChildFrameFactory(
      "WenPDevice", [](const CVkDevicePtr&, QWidget* parent) -> QWidget* { return new CWenPChildFrame(parent); });
}

void CWenPChildFrame::LoadView(const CVkDevicePtr& device, int userLevel, int alarmCode) {
  VK_TRY
    if (!view_ || !device) return;
    // Activation, closing and parameter updates all find the device through GetDevice(), so it has
    // to be set here.
    SetDevice(device);
    userLevel_ = userLevel;
    devframe::LoadView(*this, view_, tree_, device, alarmCode);
  VK_CATCH_VOID("CWenPChildFrame::LoadView()")
}

void CWenPChildFrame::SelectMenuItem(int userLevel, int alarmCode) {
  VK_TRY
    userLevel_ = userLevel;
    tree_->SelectMenu(alarmCode);
  VK_CATCH_VOID("CWenPChildFrame::SelectMenuItem()")
}

void CWenPChildFrame::RefreshWndForAuth(int userLevel) {
  VK_TRY
    userLevel_ = userLevel;
    tree_->RefreshView();
  VK_CATCH_VOID("CWenPChildFrame::RefreshWndForAuth()")
}

void CWenPChildFrame::SetDeviceConnect() {
  VK_TRY
    if (connected_) return;
    connected_ = true;
    tree_->SetConnected(true);
    if (!view_) return;
    view_->SetTabNotify(true);
    view_->RequestNotify();
  VK_CATCH_VOID("CWenPChildFrame::SetDeviceConnect()")
}

void CWenPChildFrame::SetDeviceDisconnect() {
  VK_TRY
    if (!connected_) return;
    connected_ = false;
    tree_->SetConnected(false);
    if (!view_) return;
    // Tab notification goes off before the running request is cancelled, and the controls are
    // disabled last, so the user cannot edit values while the device is away.
    view_->SetTabNotify(false);
    view_->CancelNotify();
    view_->SetControlEnable(false);
  VK_CATCH_VOID("CWenPChildFrame::SetDeviceDisconnect()")
}

void CWenPChildFrame::RequestNotify() {
  VK_TRY
    if (view_) view_->RequestNotify();
  VK_CATCH_VOID("CWenPChildFrame::RequestNotify()")
}

void CWenPChildFrame::OnRequestNotify() { RequestNotify(); }

void CWenPChildFrame::ReconnectAndNotify() {
  VK_TRY
    if (GetDevice()) UIInterfaces().For(GetDevice()).Call(&CVkDeviceUIInterface::ConnectDevice);
    RequestNotify();
  VK_CATCH_VOID("CWenPChildFrame::ReconnectAndNotify()")
}

void CWenPChildFrame::RefreshMenuTree() {
  VK_TRY
    tree_->Refresh();
  VK_CATCH_VOID("CWenPChildFrame::RefreshMenuTree()")
}

void CWenPChildFrame::RefreshView(const std::string& name, const std::string& value) {
  VK_TRY
    CVkDevicePtr device = GetDevice();
    auto pane = device ? device->GetBDXPane() : nullptr;
    // The view is redrawn only when the pane accepts the value, and SetParaValue has to run first
    // so that the redraw finds the new value. The tree is refreshed below in either case.
    if (pane && pane->SetParaValue(name, value) && view_) view_->RefreshMenu(name);
    tree_->RefreshMenu(name);
  VK_CATCH_VOID("CWenPChildFrame::RefreshView()")
}

void CWenPChildFrame::RefreshView() {
  VK_TRY
    tree_->RefreshView();
  VK_CATCH_VOID("CWenPChildFrame::RefreshView()")
}

bool CWenPChildFrame::event(QEvent* e) {
  // The frame gets its parent after construction when it is put into a tab, so the watch is set up
  // on each change of parent.
  if (e->type() == QEvent::ParentChange) WatchSubWindow();
  return CChildFrame::event(e);
}

void CWenPChildFrame::WatchSubWindow() {
  devframe::WatchTab(*this, watched_, [this](Qt::WindowStates before, Qt::WindowStates now) {
    const bool was = before.testFlag(Qt::WindowActive);
    const bool is = now.testFlag(Qt::WindowActive);
    // Only a change of the active flag counts; a state change that leaves it alone, such as
    // maximising an active window, does not request the values again.
    if (was != is) OnMDIActivate(is);
    if (!before.testFlag(Qt::WindowMaximized) && now.testFlag(Qt::WindowMaximized)) OnMaximized();
  });
}

void CWenPChildFrame::OnMDIActivate(bool active) {
  // The view is told of every activation change, even when the test below ends the method because
  // of tiled views, a missing device or an inactive one.
  VK_TRY
    if (view_) view_->OnActivateView(active);
    CVkDevicePtr device = GetDevice();
    if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0 || !created_ || !view_ || !device || !device->IsActive())
      return;
    if (!active) {
      view_->CancelNotify();
      return;
    }
    const int level = CVkAuthority::GetInstance()->GetCurrentUserLevel();
    // RefreshWndForAuth stores the new level, so the next activation at that level gets past this
    // test. The return skips the notify request and leaves a pending refresh marked for a later
    // activation.
    if (level != userLevel_) {
      RefreshWndForAuth(level);
      return;
    }
    platform::PostMessage(view_->GetSafeHwnd(), vkmsg::UM_MENU_REQUEST_NOTIFY, 0, 0);
    // The tree catches up on a refresh that was marked on the device, and the mark is cleared
    // afterwards so that it runs once.
    if (device->IsRefreshPending()) {
      tree_->Refresh();
      device->SetRefreshPending(false);
    }
  VK_CATCH_VOID("CWenPChildFrame::OnMDIActivate()")
}

void CWenPChildFrame::OnMaximized() {
  // Matters only while views are tiled; with no tiled views there is nothing to disconnect.
  VK_TRY
    if (!GetDevice() || CVkWorkSpace::GetInstance()->GetTiledViews() == 0) return;
    if (CMainFrame* main = MainOf(this)) main->DisconnectTiledWnd();
  VK_CATCH_VOID("CWenPChildFrame::OnSize()")
}

void CWenPChildFrame::closeEvent(QCloseEvent* e) {
  // The main frame is told before the base class handles the close, while the frame still has its
  // device.
  VK_TRY
    if (CMainFrame* main = MainOf(this); main && GetDevice()) main->DisconnectCloseView(GetDevice());
  VK_CATCH_VOID("CWenPChildFrame::OnClose()")
  CChildFrame::closeEvent(e);
}
