/*
 * Connects one P2 device to its tree and page and passes events between them, the main window and
 * the device's UI interface. LoadView binds the device; until then an activation is only
 * remembered in mdiActive_, and TellActivation reports it once a device is set. Timer ticks travel
 * as a posted message to the view, where they refresh its hosts. Closing first commits pending
 * edits, then asks the UI interface, and only then stops the timer and reports the deactivation.
 */
#include "vorlign/bdx/ui/P2ChildFrame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMdiSubWindow>
#include <QTimer>

#include "vkshared/messages.h"
#include "vorlign/bdx/ui/DeviceFrameSupport.h"
#include "vorlign/bdx/ui/P2MenuTreeView.h"
#include "vorlign/bdx/ui/P2MenuView.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/shell/DocTemplateTable.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"

CP2ChildFrame::CP2ChildFrame(QWidget* parent) : CChildFrame(parent) {
  setObjectName("P2ChildFrame");
  view_ = new CP2MenuView(this);
  setCentralWidget(view_);
  // The pane is only the tree's first parent; PlaceMenuTree moves the tree into a scroll area
  // there.
  tree_ = new CP2MenuTreeView(GetMenuPane());
  devframe::PlaceMenuTree(*this, tree_);
  timer_ = new QTimer(this);
  timer_->setInterval(kRefreshIntervalMs);
  timer_->setProperty("timerId", kRefreshTimerId);
  connect(timer_, &QTimer::timeout, this, [this] { OnTimer(); });
  timer_->start();
}

CP2ChildFrame::~CP2ChildFrame() {
  DetachHandle();
  timer_->stop();
}

void CP2ChildFrame::RegisterTemplate() {
  CDocTemplateTable& templates = CDocTemplateTable::Instance();
  templates.AddStandardTemplates();
  templates.RegisterChildFrameFactory(
      "P2Device", [](const CVkDevicePtr&, QWidget* parent) -> QWidget* { return new CP2ChildFrame(parent); });
}

void CP2ChildFrame::LoadView(const CVkDevicePtr& device, int userLevel, int alarmCode) {
  VK_TRY
    if (!view_ || !device) return;
    // The device is set first because TellActivation reads it back through GetDevice and does
    // nothing without one.
    SetDevice(device);
    userLevel_ = userLevel;
    devframe::LoadView(*this, view_, tree_, device, alarmCode);
    // A tab opens in front before it has its device: the activation it had
    // then reached nobody.
    if (mdiActive_) TellActivation(true);
  VK_CATCH_VOID("CP2ChildFrame::LoadView()")
}

void CP2ChildFrame::SelectMenuItem(int userLevel, int alarmCode) {
  VK_TRY
    userLevel_ = userLevel;
    tree_->SelectMenu(alarmCode);
  VK_CATCH_VOID("CP2ChildFrame::SelectMenuItem()")
}

void CP2ChildFrame::RefreshWndForAuth(int userLevel) {
  VK_TRY
    userLevel_ = userLevel;
    tree_->RefreshView();
  VK_CATCH_VOID("CP2ChildFrame::RefreshWndForAuth()")
}

void CP2ChildFrame::SetDeviceConnect() {
  // connected_ starts as true, so this has an effect only after a disconnect.
  VK_TRY
    if (connected_) return;
    connected_ = true;
    tree_->SetConnected(true);
    if (view_) view_->SetControlEnable(true);
  VK_CATCH_VOID("CP2ChildFrame::SetDeviceConnect()")
}

void CP2ChildFrame::SetDeviceDisconnect() {
  VK_TRY
    if (!connected_) return;
    connected_ = false;
    tree_->SetConnected(false);
    if (view_) view_->SetControlEnable(false);
  VK_CATCH_VOID("CP2ChildFrame::SetDeviceDisconnect()")
}

void CP2ChildFrame::RefreshMenuTree() {
  VK_TRY
    tree_->Refresh();
  VK_CATCH_VOID("CP2ChildFrame::RefreshMenuTree()")
}

int CP2ChildFrame::RefreshIfOnlineUpdateAllowed() {
  VK_TRY
    return tree_->RefreshIfOnlineUpdateAllowed();
  VK_CATCH_RETURN("CP2ChildFrame::RefreshIfOnlineUpdateAllowed()", 0)
}

void CP2ChildFrame::RefreshView(const P2_STATUS_NOTIFY& notify) {
  VK_TRY
    if (view_) view_->RefreshView(notify);
  VK_CATCH_VOID("CP2ChildFrame::RefreshView()")
}

bool CP2ChildFrame::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) WatchSubWindow();
  return CChildFrame::event(e);
}

void CP2ChildFrame::WatchSubWindow() {
  devframe::WatchTab(*this, watched_, [this](Qt::WindowStates before, Qt::WindowStates now) {
    const bool was = before.testFlag(Qt::WindowActive);
    const bool is = now.testFlag(Qt::WindowActive);
    // windowStateChanged also fires when a tab is minimised or maximised; comparing the active
    // flag lets only activation changes through. Maximising a tab that stays active gives true
    // before and after, so nothing is called.
    if (was != is) OnMDIActivate(is);
  });
}

void CP2ChildFrame::OnMDIActivate(bool active) {
  VK_TRY
    mdiActive_ = active;
    TellActivation(active);
    if (view_) view_->OnActivateView(active);
  VK_CATCH_VOID("CP2ChildFrame::OnMDIActivate()")
}

void CP2ChildFrame::TellActivation(bool active) {
  CVkDevicePtr device = GetDevice();
  // Without a device toldActive_ stays as it was, so the state can still be told later. The
  // comparison also makes a deactivation that arrives after closeEvent's own report do nothing.
  if (!device || toldActive_ == active) return;
  toldActive_ = active;
  if (active)
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::ActivateOnlineUpdate);
  else
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::DeactivateOnlineUpdate);
}

void CP2ChildFrame::OnTimer() {
  VK_TRY
    const bool inFront = mdiActive_ || CVkWorkSpace::GetInstance()->GetTiledViews() != 0;
    // Posted to the view's handle, so the hosts refresh from CP2MenuView::HandleMessage and not
    // inside the timer callback.
    if (inFront && view_ && connected_) platform::PostMessage(view_->GetSafeHwnd(), vkmsg::UM_MENU_VIEW_TICK, 0, 0);
  VK_CATCH_VOID("CP2ChildFrame::OnTimer()")
}

platform::LRESULT CP2ChildFrame::HandleMessage(platform::Message& m) {
  VK_TRY
    if (m.msg == vkmsg::UM_SC_CONFIG_CHANGED)
      UIInterfaces().For(GetDevice()).Call(&CVkDeviceUIInterface::OnConfigurationChanged);
    return 0;
  VK_CATCH_RETURN("CP2ChildFrame::OnSCConfigChanged()", 0)
}

void CP2ChildFrame::CheckForChangedData() {
  if (view_) view_->CheckForChangedData();
}

void CP2ChildFrame::closeEvent(QCloseEvent* e) {
  VK_TRY
    CheckForChangedData();
    CVkDevicePtr device = GetDevice();
    // A device without a UI interface has nothing that could refuse.
    const bool mayClose =
        !device || UIInterfaces().For(device).Call(&CVkDeviceUIInterface::CheckForChangedConfiguration);
    if (!mayClose) {
      // A refusal leaves the timer running and the activation untouched, since the frame stays
      // open.
      e->ignore();
      return;
    }
    timer_->stop();
    // Closing in front: the changes queued for the device go back to it, and
    // come back with its next view.
    TellActivation(false);
    CChildFrame::closeEvent(e);
    // Without this return a normal close would run on to the ignore() below, which keeps the frame
    // open after an exception.
    return;
  VK_CATCH_VOID("CP2ChildFrame::OnClose()")
  e->ignore();
}
