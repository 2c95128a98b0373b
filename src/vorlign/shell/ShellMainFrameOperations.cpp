/*
 * Forwards requests from the rest of the program to the main frame, its device tree, its child
 * frames and its online update panes. Most calls wrap the work in RunOnGuiThread and bring an
 * answer back in a local captured by reference, so they depend on that call waiting for the work.
 * The console calls go straight to the frame on the caller's thread. Panes are looked up afresh on
 * each call, and where one is missing the request is dropped or a preset answer is returned.
 */
#include "vorlign/shell/ShellMainFrameOperations.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/ShellConsoles.h"
#include "vorlign/shell/ShellUiServices.h"
#include "vorlign/shell/VkConsoleList.h"
#include "vorlign/shell/VkDeviceViewPane.h"

namespace {
// A child frame's handle is its message handle, so what is posted to it
// reaches the frame and is dropped once the frame is gone.
platform::HWND HandleOf(QMdiSubWindow* tab) {
  // A null tab, or one holding a different kind of widget, gives 0.
  auto* frame = tab ? qobject_cast<CChildFrame*>(tab->widget()) : nullptr;
  return frame ? frame->GetSafeHwnd() : 0;
}
}  // namespace

void CShellMainFrameOperations::SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) {
  CShellUiServices::RunOnGuiThread([&] {
    CVkDeviceViewPane* pane = frame_.GetDeviceViewPane();
    // A handle is used only while it names an item of the tree.
    if (pane) pane->SetTreeItemText(pane->GetTree()->ItemFromHandle(item), text);
  });
}

void CShellMainFrameOperations::SetDeviceItemText(const CVkDevicePtr& device, const std::string& text) {
  CShellUiServices::RunOnGuiThread([&] {
    // The pane is fetched inside the work item, so the check and the use happen together on the
    // GUI thread.
    if (CVkDeviceViewPane* pane = frame_.GetDeviceViewPane()) pane->SetDeviceItemText(device, text);
  });
}

void CShellMainFrameOperations::RemoveDeviceItem(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] {
    if (CVkDeviceViewPane* pane = frame_.GetDeviceViewPane()) pane->RemoveDeviceItem(device);
  });
}

void CShellMainFrameOperations::RemoveBoardDeviceItem(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] {
    if (CVkDeviceViewPane* pane = frame_.GetDeviceViewPane()) pane->RemoveBoardDeviceItem(device);
  });
}

bool CShellMainFrameOperations::HasDeviceViewPane() {
  // The preset value is what the caller gets if the work does not run.
  bool has = false;
  CShellUiServices::RunOnGuiThread([&] { has = frame_.GetDeviceViewPane() != nullptr; });
  return has;
}

void CShellMainFrameOperations::SetParentItemText(const CVkDevicePtr& device, const std::string& text) {
  CShellUiServices::RunOnGuiThread([&] {
    if (CVkDeviceViewPane* pane = frame_.GetDeviceViewPane()) pane->SetParentItemText(device, text);
  });
}

void CShellMainFrameOperations::SetPropertyDeviceName(const CVkDevicePtr& device, const std::string& name) {
  CShellUiServices::RunOnGuiThread([&] {
    if (CVkDeviceViewPane* pane = frame_.GetDeviceViewPane()) pane->SetPropertyDeviceName(device, name);
  });
}

void CShellMainFrameOperations::CloseDeviceViews(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] { frame_.DestroyDeviceFrames(device); });
}

void CShellMainFrameOperations::FreshDeviceTitle() {
  CShellUiServices::RunOnGuiThread([&] { frame_.FreshDeviceTitle(); });
}

platform::HWND CShellMainFrameOperations::GetDeviceChildFrame(const CVkDevicePtr& device) {
  platform::HWND handle = 0;
  CShellUiServices::RunOnGuiThread([&] {
    // The tab is searched for only when the frame knows a child frame for the device; otherwise
    // the handle stays 0.
    if (frame_.GetDeviceChildFrame(device)) handle = HandleOf(frame_.FindDeviceTab(device));
  });
  return handle;
}

void CShellMainFrameOperations::RefreshMenuTree(platform::HWND childFrame) {
  CShellUiServices::RunOnGuiThread([&] {
    QMdiArea* mdi = frame_.GetMdiArea();
    // A zero handle is refused here because HandleOf also gives 0 for tabs that are not child
    // frames, and those would otherwise match.
    if (!mdi || childFrame == 0) return;
    for (QMdiSubWindow* tab : mdi->subWindowList()) {
      // Matching by handle instead of by pointer means that the handle of a closed frame finds no
      // tab and nothing is refreshed.
      if (HandleOf(tab) != childFrame) continue;
      if (auto* frame = qobject_cast<CChildFrame*>(tab->widget())) frame->RefreshMenuTree();
    }
  });
}

bool CShellMainFrameOperations::LoadDevice(const CVkDevicePtr& device, bool activate, int menuIndex) {
  // False unless the frame reports that it loaded the device.
  bool loaded = false;
  CShellUiServices::RunOnGuiThread([&] { loaded = frame_.LoadDevice(device, activate, menuIndex); });
  return loaded;
}

void CShellMainFrameOperations::SetDeviceFrameConnect(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] { frame_.SetDeviceFrameConnect(device); });
}

void CShellMainFrameOperations::SetDeviceFrameDisconnect(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] { frame_.SetDeviceFrameDisconnect(device); });
}

void CShellMainFrameOperations::DestroyDeviceFrame(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] { frame_.DestroyDeviceFrame(device); });
}

bool CShellMainFrameOperations::IsActiveDeviceChildFrame(const CVkDevicePtr& device) {
  bool active = false;
  CShellUiServices::RunOnGuiThread([&] { active = frame_.IsActiveDeviceChildFrame(device); });
  return active;
}

void CShellMainFrameOperations::ReportNameConflict(const CVkDevicePtr& device, const std::string& name) {
  CShellUiServices::RunOnGuiThread([&] { frame_.AlarmPane().DeviceNameConflict(device, name); });
}

void CShellMainFrameOperations::SetDeviceOffline(const CVkDevicePtr& device) {
  CShellUiServices::RunOnGuiThread([&] { frame_.AlarmPane().SetDeviceOffline(device); });
}

void CShellMainFrameOperations::ShowOnlineUpdatePane(bool show, bool smallScale) {
  CShellUiServices::RunOnGuiThread([&] {
    // The flag chooses between two separate sets of frame methods, here and in the two calls that
    // follow.
    if (smallScale) {
      frame_.ShowSSSCOnlineUpdatePane(show);
    } else {
      frame_.ShowOnlineUpdatePane(show);
    }
  });
}

void CShellMainFrameOperations::AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag, bool smallScale) {
  CShellUiServices::RunOnGuiThread([&] {
    if (smallScale) {
      frame_.AddSSSCOnlineUpdateItem(item, flag);
    } else {
      frame_.AddOnlineUpdateItem(item, flag);
    }
  });
}

bool CShellMainFrameOperations::SetOnlineUpdateController(const CVkDevicePtr& controller, bool smallScale) {
  // Stays false for small scale even after the controller was passed on, so there false does not
  // mean that binding failed.
  bool bound = false;
  CShellUiServices::RunOnGuiThread([&] {
    if (smallScale) {
      frame_.SetSSSCOnlineUpdateController(controller);  // answers nothing
    } else {
      bound = frame_.SetOnlineUpdateController(controller) != nullptr;
    }
  });
  return bound;
}

bool CShellMainFrameOperations::HasOnlineUpdatePane(bool smallScale) {
  return frame_.GetOnlineUpdatePane(smallScale) != nullptr;
}

void CShellMainFrameOperations::ClearOnlineUpdates(bool smallScale) {
  CShellUiServices::RunOnGuiThread([&] {
    // Unlike the calls above, this one gets either pane through a single lookup that takes the
    // flag.
    if (auto* pane = frame_.GetOnlineUpdatePane(smallScale)) pane->ClearAllUpdates();
  });
}

bool CShellMainFrameOperations::ConfirmDiscardOnlineUpdates(bool smallScale, const std::function<void()>& settled) {
  // Without a pane there is nothing to discard: the answer is true and settled, if given, runs at
  // once. With a pane, settled is handed to it along with the question.
  bool discard = true;
  CShellUiServices::RunOnGuiThread([&] {
    if (auto* pane = frame_.GetOnlineUpdatePane(smallScale))
      discard = pane->ConfirmDiscardUpdates(settled);
    else if (settled)
      settled();
  });
  return discard;
}

bool CShellMainFrameOperations::AwaitOnlineUpdateAnswer(const CVkDevicePtr& controller, bool smallScale) {
  // True is the answer when no pane exists, so the caller carries on.
  bool goOn = true;
  CShellUiServices::RunOnGuiThread([&] {
    if (auto* pane = frame_.GetOnlineUpdatePane(smallScale)) goOn = pane->AwaitSendAnswer(controller);
  });
  return goOn;
}

void CShellMainFrameOperations::StoreOnlineUpdateStacks(OnlineUpdateItemStack& redo, OnlineUpdateItemStack& undo,
                                                        bool smallScale) {
  CShellUiServices::RunOnGuiThread([&] {
    // Both stacks go to the pane by reference. Without a pane they stay as the caller passed them.
    if (auto* pane = frame_.GetOnlineUpdatePane(smallScale)) pane->StoreUpdateStacks(redo, undo);
  });
}

void CShellMainFrameOperations::RestoreOnlineUpdateRedoStack(const OnlineUpdateItemStack& redo, bool smallScale) {
  CShellUiServices::RunOnGuiThread([&] {
    // Only the redo stack is given back here, and it is passed read-only.
    if (auto* pane = frame_.GetOnlineUpdatePane(smallScale)) pane->RestoreRedoStack(redo);
  });
}

platform::HWND CShellMainFrameOperations::GetConsoleDlgByKey(const std::string& key) {
  return frame_.GetConsoleDlgByKey(key);
}

bool CShellMainFrameOperations::HasConsolePane() { return ConsolePaneOf(frame_) != nullptr; }

void CShellMainFrameOperations::ActivateConsoleDlg(platform::HWND console) {
  // The handle is turned into a console through the frame's list, and the result of that lookup is
  // passed on unchecked.
  frame_.ActivateConsoleDlg(frame_.GetConsoleList().FindByHandle(console));
}

bool CShellMainFrameOperations::OpenSerialConsole(const CVkDevicePtr& box,
                                                  VkCommunication::CVkCommunication* transport) {
  // The leading colons select the free function; without them the name would mean this method,
  // whose parameters differ.
  return ::OpenSerialConsole(frame_, box, transport);
}

// The pointer refers to an object held by the frame, so callers must not delete it or keep it
// longer than the frame lives.
COrvikMatrixCfgData* CShellMainFrameOperations::GetOrvikMatrixCfgData() { return &frame_.GetOrvikMatrixCfgData(); }
