// The main frame's answers to device events: each keeps the device tree, the
// child frames and their tabs, the alarm pane and the device's UI interface
// consistent, in the order the events need. Also the console list and the
// hand-offs to the online-update panes.
#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "vkshared/messages.h"
#include "vorlign/alarms/VkAlarmPaneOperations.h"
#include "vorlign/alarms/VkSystemAlarmDataManager.h"
#include "vorlign/communication/VkProtocolUser.h"
#include "vorlign/communication/VkProtocolWenSerialPort.h"
#include "vorlign/core/EventCodes.h"
#include "vorlign/core/LogFile.h"
#include "vorlign/core/VkException.h"
#include "vorlign/core/VkWorkSpace.h"
#include "vorlign/devices/VkDeviceType.h"
#include "vorlign/devices/VkP2Controller.h"
#include "vorlign/devices/VkWenPDevice.h"
#include "vorlign/onlineupdate/OnlineUpdatePaneOperations.h"
#include "vorlign/onlineupdate/ui/VkOnlineUpdateViewPane.h"
#include "vorlign/onlineupdate/ui/VkSSSCOnlineUpdateViewPane.h"
#include "vorlign/registry/VkDBHarnwell.h"
#include "vorlign/shell/ChildFrame.h"
#include "vorlign/shell/MainFrame.h"
#include "vorlign/shell/VkAuthority.h"
#include "vorlign/shell/VkConsoleList.h"
#include "vorlign/shell/VkConsoleViewPane.h"
#include "vorlign/shell/ShellConsoles.h"
#include "vorlign/shell/VkDlgConsole.h"
#include "vorlign/shell/VkDevicePropertiesPane.h"
#include "vorlign/shell/VkDeviceViewPane.h"
#include "vorlign/uiinterfaces/VkDeviceUIInterfaceManager.h"
#include "vorlign/uiinterfaces/VkFrameUIInterface.h"

namespace mainframeevents {

// Goes into the first field of the status record that OnP2RequestPingFaild builds, the field in
// which OnP2Refresh passes on a notice's own code, so the frame receives both through the same
// RefreshView call.
constexpr uint32_t kP2PingFailedNotify = 0x11111115;

// The payload decides how the device is found: a DeviceRef gives it directly, a weak protocol user
// has to be locked and cast. The result is null for any other payload, for a user that has already
// gone and for a user that is not a CVkDevice, so a handler must expect null.
CVkDevicePtr DeviceOf(const platform::Message& m) {
  if (auto* ref = m.PayloadAs<DeviceRef>()) return ref->device;
  // A protocol names the device it serves.
  if (auto* user = m.PayloadAs<std::weak_ptr<VkProtocol::IVkProtocolUser>>())
    return std::dynamic_pointer_cast<CVkDevice>(user->lock());
  return nullptr;
}

// One pane, built at the first call and shared by later ones, so the reference AlarmPane() hands
// out stays valid after the call.
CVkNoAlarmPane& NoAlarmPane() {
  static CVkNoAlarmPane pane;
  return pane;
}

}  // namespace mainframeevents

// The handlers' catch: report, and for our own exception its report too.
#define VK_EVENT_CATCH(method)                                                                 \
  }                                                                                            \
  catch (CVkException & e) {                                                                   \
    ::ReportException(::VkSourceFileText(CMainFrame::kLogModule), __LINE__, method);           \
    e.Report();                                                                                \
    return E_FAIL;                                                                             \
  }                                                                                            \
  catch (const std::exception& e) {                                                            \
    ::ReportException(::VkSourceFileText(CMainFrame::kLogModule), __LINE__, method, e.what()); \
    return E_FAIL;                                                                             \
  }                                                                                            \
  catch (...) {                                                                                \
    ::ReportException(::VkSourceFileText(CMainFrame::kLogModule), __LINE__, method);           \
    return E_FAIL;                                                                             \
  }

// The frame keeps a plain pointer and does not own the pane. Passing null puts AlarmPane() back on
// its fallback, which has to happen before a registered pane is destroyed.
void CMainFrame::SetAlarmPane(IVkAlarmPaneOperations* pane) { alarmPane_ = pane; }

// Returns a reference in either case, which is why the handlers call the alarm pane without a null
// check, unlike deviceView_.
IVkAlarmPaneOperations& CMainFrame::AlarmPane() const {
  return alarmPane_ ? *alarmPane_ : mainframeevents::NoAlarmPane();
}

// --- shared steps ---------------------------------------------------------------------

HRESULT CMainFrame::InsertOrUpdateDeviceItem(const CVkDevicePtr& device) {
  // The two early returns differ on purpose for callers: a missing device is a failure, a missing
  // tree view is not. OnNewDeviceFound relies on this and still informs the UI interface and the
  // alarm pane when there is no tree.
  if (!device) return E_FAIL;
  if (!deviceView_) return 0;
  if (!deviceView_->FindItem(device)) deviceView_->InsertDeviceItem(device);
  // Set for a newly inserted item and for one already in the tree, so calling this twice for the
  // same device adds no second item.
  deviceView_->SetDeviceItemState(device, 1);
  deviceView_->PlaceShownDevices();
  return 0;
}

// Tiled views can hold several tabs that depend on one device, so each is asked and disconnected
// by itself. Otherwise a single ViewClose on the device's own interface does the work.
void CMainFrame::CloseDeviceView(const CVkDevicePtr& device) {
  CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
  if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) {
    for (QMdiSubWindow* tab : mdi_ ? mdi_->subWindowList() : QList<QMdiSubWindow*>()) {
      CVkDevicePtr shown = GetTabDevice(tab);
      // The match is on the connection device that the tab's interface reports, not on the device
      // the tab shows. With three tabs of which two report this device, those two are disconnected
      // and the third is left alone.
      if (shown && ui->For(shown).Call(&CVkDeviceUIInterface::GetConnectionDevice) == device)
        ui->For(shown).Call(&CVkDeviceUIInterface::DisconnectDevice);
    }
  } else {
    ui->For(device).Call(&CVkDeviceUIInterface::ViewClose);
  }
}

// Walks the tree depth first and marks the frames found below the device. The device's own frame
// is not touched, so the caller handles that one. A child without a frame is still descended into,
// because its own children may have frames.
void CMainFrame::ConnectChildFrames(const CVkDevicePtr& device) {
  if (!device) return;
  CVkDeviceList children;
  device->GetChildren(children);
  for (const CVkDevicePtr& child : children) {
    if (CChildFrame* frame = GetDeviceChildFrame(child)) frame->SetDeviceConnect();
    ConnectChildFrames(child);
  }
}

// The counterpart of ConnectChildFrames with the same walk: the starting device's own frame stays
// the caller's job, which lets OnDeviceDisconnect destroy it and OnIPConflictFound merely mark it.
void CMainFrame::DisconnectChildFrames(const CVkDevicePtr& device) {
  if (!device) return;
  CVkDeviceList children;
  device->GetChildren(children);
  for (const CVkDevicePtr& child : children) {
    if (CChildFrame* frame = GetDeviceChildFrame(child)) frame->SetDeviceDisconnect();
    DisconnectChildFrames(child);
  }
}

void CMainFrame::ShowAlarmFloat(int show) {
  VK_TRY
    if (deviceView_) deviceView_->ShowAlarmPicture(show != 0);
    // Only a change of value can alert, so repeated calls with the same value stay quiet: in a
    // visible window the calls 0, 1, 1, 0, 1 from a cleared state alert at the second and the
    // fifth. Qt ignores the alert while the window is active.
    if (show != flashState_) {
      // The caption flashes once when alarms appear.
      if (show != 0 && isVisible()) QApplication::alert(this, 0);
    }
    // Stored even when the window was hidden and no alert was made, so becoming visible later does
    // not alert until the value changes again.
    flashState_ = show;
  VK_CATCH_VOID_IN(CMainFrame::kLogModule, "CMainFrame::ShowAlarmFloat()")
}

// Clears the remembered state only; the alarm picture in the tree stays as it is. The next
// ShowAlarmFloat with a nonzero value counts as a change and may alert again.
void CMainFrame::StopFlashing() { flashState_ = 0; }

// Refreshes up to three items: the controller, its pair device and that device's parent. A null
// controller, a device of another class or a missing parent just shortens the work, since
// InsertOrUpdateDeviceItem rejects null and its result is not used here.
void CMainFrame::InsertOrUpdatePairItems(const CVkDevicePtr& controller) {
  InsertOrUpdateDeviceItem(controller);
  auto p2 = std::dynamic_pointer_cast<CVkP2Controller>(controller);
  if (CVkDevicePtr pair = p2 ? p2->GetPairDevice() : nullptr) {
    InsertOrUpdateDeviceItem(pair);
    InsertOrUpdateDeviceItem(pair->GetParent());
  }
}

// --- handlers ---------------------------------------------------------------------------

platform::LRESULT CMainFrame::OnNewDeviceFound(platform::Message& m) {
  // VK_EVENT_CATCH starts with the brace that closes this try block, so it has to stay the last
  // thing in the handler, and locals declared here are not visible in its catch clauses.
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    // A message without a device ends here, before the UI interface or the alarm pane hears of it.
    if (InsertOrUpdateDeviceItem(device) != 0) return E_FAIL;
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnNewDeviceFound);
    AlarmPane().DiscoveryDevice(device);
    AlarmPane().SetDeviceConnect(device);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnNewDeviceFound()")
}

// Connections come back first, then the alarm pane, frames and tree, then the contents of the
// tabs, and the device's own interface is told last, when the rest of the window already shows the
// device as connected.
platform::LRESULT CMainFrame::OnDeviceReconnect(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
    const QList<QMdiSubWindow*> tabs = mdi_ ? mdi_->subWindowList() : QList<QMdiSubWindow*>();
    // Tiled views reconnect each tab whose connection device is this one, mirroring what
    // CloseDeviceView disconnected.
    if (CVkWorkSpace::GetInstance()->GetTiledViews() != 0) {
      for (QMdiSubWindow* tab : tabs) {
        CVkDevicePtr shown = GetTabDevice(tab);
        if (shown && ui->For(shown).Call(&CVkDeviceUIInterface::GetConnectionDevice) == device)
          ui->For(shown).Call(&CVkDeviceUIInterface::ConnectDevice);
      }
    } else {
      // Here the tabs serve only to find out whether some view depends on the device. The call
      // then goes to the device's own interface, not the tab's, and the break keeps it to one
      // ViewReconnect even if several tabs match.
      for (QMdiSubWindow* tab : tabs) {
        CVkDevicePtr shown = GetTabDevice(tab);
        if (shown && ui->For(shown).Call(&CVkDeviceUIInterface::GetConnectionDevice) == device) {
          ui->For(device).Call(&CVkDeviceUIInterface::ViewReconnect);
          break;
        }
      }
    }
    AlarmPane().SetDeviceConnect(device);
    if (CChildFrame* frame = GetDeviceChildFrame(device)) frame->SetDeviceConnect();
    // The line above covers the device's own frame, this call the frames of everything below it.
    ConnectChildFrames(device);
    InsertOrUpdateDeviceItem(device);
    if (deviceView_ && deviceView_->IsSelected(device)) RefreshPanes();
    // Fetched again for the tab refresh that follows. With a null device the list stays empty and
    // no tab matches below.
    CVkDeviceList children;
    if (device) device->GetChildren(children);
    const int level = CVkAuthority::GetInstance()->GetCurrentUserLevel();
    for (QMdiSubWindow* tab : tabs) {
      CVkDevicePtr shown = GetTabDevice(tab);
      // Keeps the tabs that show the device itself or an entry of its child list. Tabs without a
      // device are skipped before the comparison.
      if (!shown || (shown != device && std::find(children.begin(), children.end(), shown) == children.end())) continue;
      // Null when the tab holds some other widget. Title and table data are refreshed all the
      // same; only the menu tree and the user-level refresh need a CChildFrame.
      auto* frame = qobject_cast<CChildFrame*>(tab->widget());
      tab->setWindowTitle(QString::fromStdString(GetDeviceViewTitle(shown)));
      if (frame) frame->RefreshMenuTreeTitle();
      SetTableViewData(tab, shown);
      // Applies the current user's level, read once before the loop, to the refreshed frame.
      if (frame) frame->RefreshWndForAuth(level);
    }
    ui->For(device).Call(&CVkDeviceUIInterface::OnDeviceReconnect);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceReconnect()")
}

// The tree, the alarm pane and the device's own state are switched to offline before the panes
// refresh, and the views are closed before the frames are destroyed or marked. Moving RefreshPanes
// up would refresh the panes while the device still counted as online.
platform::LRESULT CMainFrame::OnDeviceDisconnect(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    if (deviceView_) deviceView_->SetDeviceDisconnect(device);
    AlarmPane().SetDeviceDisconnect(device);
    if (device) device->DeviceOnline(kDeviceOffline);
    if (deviceView_ && deviceView_->IsSelected(device)) RefreshPanes();
    CloseDeviceView(device);
    if (CChildFrame* frame = GetDeviceChildFrame(device)) {
      // A standalone item loses its frame altogether; for other devices the frame stays open and
      // is marked disconnected, so that OnDeviceReconnect can mark it connected again.
      if (device->IsStandaloneItem()) {
        DestroyDeviceFrame(device);
      } else {
        frame->SetDeviceDisconnect();
      }
    }
    // Runs whether or not the device had a frame of its own, as its descendants may have theirs.
    DisconnectChildFrames(device);
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnDeviceDisconnect);
    if (deviceView_) deviceView_->PlaceShownDevices();
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceDisconnect()")
}

// Passed to the device's UI interface alone: tree, frames and alarm pane are not changed here.
platform::LRESULT CMainFrame::OnBoardOffLine(platform::Message& m) {
  VK_TRY
    UIInterfaces().For(mainframeevents::DeviceOf(m)).Call(&CVkDeviceUIInterface::OnBoardOffLine);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnBoardOffLine()")
}

platform::LRESULT CMainFrame::OnDeviceNameChanged(platform::Message& m) {
  VK_TRY
    UIInterfaces().For(mainframeevents::DeviceOf(m)).Call(&CVkDeviceUIInterface::OnDeviceNameChanged);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceNameChanged()")
}

// Does not go through InsertOrUpdateDeviceItem, so the item's state is not set to 1 and the shown
// devices are not placed again from here.
platform::LRESULT CMainFrame::OnDeviceInsert(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    AlarmPane().SetDeviceInsert(device);
    if (device) device->DeviceOnline();
    if (deviceView_) {
      if (deviceView_->FindItem(device)) {
        // Old and new device are the same, which makes the replacement a refresh of the existing
        // item and avoids a duplicate.
        deviceView_->ModifyDeviceItem(device, device);
      } else {
        deviceView_->InsertDeviceItem(device);
      }
    }
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceInsert()")
}

platform::LRESULT CMainFrame::OnDeviceDiscoveredFromOtherSubnet(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    if (!device) return E_FAIL;
    // The device was checked above, so the result is 0 with or without a tree view, and the alarm
    // pane is told in both cases.
    if (InsertOrUpdateDeviceItem(device) == 0) AlarmPane().DeviceFromOtherSubnet(device);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceDiscoveredFromOtherSubnet()")
}

// Close to a disconnect, but milder: the device is not set offline, its UI interface gets no
// OnDeviceDisconnect, and even a standalone item keeps its frame, which is only marked. The alarm
// pane is told last.
platform::LRESULT CMainFrame::OnIPConflictFound(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    if (!device) return E_FAIL;
    if (deviceView_ && deviceView_->IsSelected(device)) RefreshPanes();
    InsertOrUpdateDeviceItem(device);
    CloseDeviceView(device);
    if (CChildFrame* frame = GetDeviceChildFrame(device)) frame->SetDeviceDisconnect();
    DisconnectChildFrames(device);
    AlarmPane().IPConflict(device);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnIPConflictFound()")
}

platform::LRESULT CMainFrame::OnDeviceIPChanged(platform::Message& m) {
  VK_TRY
    // Sent by the registry, which waits: the notice lives until this returns.
    const DeviceIPChangedNotice* notice = m.PayloadAs<DeviceIPChangedNotice>();
    if (!notice || !notice->device) return E_FAIL;
    // A copy of the shared pointer, so the device stays alive through the steps below
    // independently of the notice.
    const CVkDevicePtr device = notice->device;
    InsertOrUpdateDeviceItem(device);
    FreshDeviceTitle();
    if (deviceView_) deviceView_->ChangeIPProperties(device);
    // The device must already carry its new address when the notice arrives, since the old one
    // comes only from the notice. If the two are equal no alarm is raised, yet the title refresh
    // and the closing of the views still take place.
    if (device->GetIPAddress() != notice->oldIP) AlarmPane().IPChanged(device, notice->oldIP);
    SetDeviceFrameDisconnect(device);
    CloseDeviceView(device);
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::OnDeviceDisconnect);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceIPChanged()")
}

platform::LRESULT CMainFrame::OnDeviceDeleted(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    // The frame goes before the UI interface's handle is deleted, so no open frame is left for a
    // device whose handle has gone.
    if (GetDeviceChildFrame(device)) DestroyDeviceFrame(device);
    UIInterfaces().For(device).Call(&CVkDeviceUIInterface::DeleteDeviceUIHandle);
    if (deviceView_) deviceView_->PlaceShownDevices();
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceDeleted()")
}

platform::LRESULT CMainFrame::OnDeviceReplace(platform::Message& m) {
  VK_TRY
    const DeviceReplaceNotice* notice = m.PayloadAs<DeviceReplaceNotice>();
    if (!notice) return E_FAIL;
    // Both devices are held by local shared pointers. The old one therefore survives being
    // replaced in its parent and can still be used in the later steps.
    const CVkDevicePtr oldDevice = notice->oldDevice;
    const CVkDevicePtr newDevice = notice->newDevice;
    // Only a slot can take the place of a slot; any other type, or a missing device, is refused
    // before anything has been changed.
    if (!oldDevice || !newDevice || oldDevice->GetDeviceType() != DeviceType::Slot ||
        newDevice->GetDeviceType() != DeviceType::Slot)
      return E_FAIL;
    CVkDevicePtr parent = oldDevice->GetParent();
    CVkDeviceUIInterfaceManager* ui = &UIInterfaces();
    CVkDevicePtr restore;
    // The same object on both sides means the slot's device has come back, so it is reactivated in
    // place and keeps its frame. Two different objects mean a real exchange, where parent, tree
    // and alarm pane must move from one to the other.
    if (oldDevice == newDevice) {
      oldDevice->SetActive(true);
      if (deviceView_) deviceView_->ModifyDeviceItem(oldDevice, newDevice);
      ui->For(oldDevice).Call(&CVkDeviceUIInterface::SameDevReplaceUIHandle);
      AlarmPane().ReplaceSameDevice(oldDevice);
      oldDevice->DeviceOnline();
      if (CChildFrame* frame = GetDeviceChildFrame(oldDevice)) frame->SetDeviceConnect();
      restore = oldDevice;
    } else {
      newDevice->SetParent(parent);
      // Only a set flag is carried over. If the old device had none, the new device keeps whatever
      // it has, and the check below looks at the new device.
      if (oldDevice->IsAutoRestore()) newDevice->SetAutoRestore(true);
      // The parent swaps its child entry here; the line before last gave the new device its
      // parent. Both directions are needed, because the walks in this class go down through
      // GetChildren and up through GetParent.
      if (parent) parent->ReplaceChildDevice(oldDevice.get(), newDevice);
      ui->For(oldDevice).Call(&CVkDeviceUIInterface::UnSameDevReplaceUIHandle);
      AlarmPane().ReplaceUnSameDevice(oldDevice, newDevice);
      oldDevice->DeviceOnline(kDeviceOffline);
      newDevice->DeviceOnline();
      if (deviceView_) deviceView_->ModifyDeviceItem(oldDevice, newDevice);
      // The frame is not reassigned to the new device: it belonged to the old one and is
      // destroyed, whereas the branch above marks its frame connected.
      DestroyDeviceFrame(oldDevice);
      // The old slot goes when the last message naming it has been handled.
      restore = newDevice;
    }
    // Applies to whichever device now fills the slot. A starter that has been set takes the place
    // of StartAutoRestore; the two do not both run.
    if (restore->IsAutoRestore()) {
      if (autoRestoreStarter_)
        autoRestoreStarter_(restore);
      else
        StartAutoRestore(restore);
    }
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnDeviceReplace()")
}

platform::LRESULT CMainFrame::OnRefresh(platform::Message& m) {
  VK_TRY
    // Without a device the parameter pair is freed with the message.
    const WenParaNotice* pair = m.PayloadAs<WenParaNotice>();
    if (!pair || !pair->device) return E_FAIL;
    // Name and value are copied out first, so the frame's refresh works on strings that do not
    // depend on the payload.
    const std::string name = pair->name;
    const std::string value = pair->value;
    if (CChildFrame* frame = GetDeviceChildFrame(pair->device)) frame->RefreshView(name, value);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnRefresh()")
}

platform::LRESULT CMainFrame::OnAlarmNotified(platform::Message& m) {
  VK_TRY
    if (CChildFrame* frame = GetDeviceChildFrame(mainframeevents::DeviceOf(m))) frame->RefreshView();
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnAlarmNotified()")
}

platform::LRESULT CMainFrame::OnFCCardChanged(platform::Message& m) {
  VK_TRY
    CVkDevicePtr device = mainframeevents::DeviceOf(m);
    // Remembered before the frame is destroyed, because afterwards there is no way to tell whether
    // one was open. A device that had no frame gets none through this event.
    const bool hadFrame = GetDeviceChildFrame(device) != nullptr;
    if (hadFrame) DestroyDeviceFrame(device);
    InsertOrUpdateDeviceItem(device);
    if (deviceView_ && deviceView_->IsSelected(device)) RefreshPanes();
    // Loaded only after the tree item and the panes have been refreshed, so the new frame replaces
    // the old one as the last step.
    if (hadFrame) LoadDevice(device, true, -1);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnFCCardChanged()")
}

platform::LRESULT CMainFrame::OnP2DualChange(platform::Message& m) {
  VK_TRY
    CVkDevicePtr controller = mainframeevents::DeviceOf(m);
    InsertOrUpdatePairItems(controller);
    // Refreshes just the property view, where most other handlers refresh all panes through
    // RefreshPanes.
    if (deviceView_ && deviceView_->IsSelected(controller)) deviceView_->RefreshPropertyViewPane();
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnP2DualChange()")
}

platform::LRESULT CMainFrame::OnOrvikCardChanged(platform::Message& m) {
  // A card change of an audio system is an item refresh of its device.
  VK_TRY
    return OnDeviceItemRefresh(m);
    VK_EVENT_CATCH("CMainFrame::OnOrvikCardChanged()")
}

// Files a controller's event as an alarm of its parent, the pair, while the controller's role
// picks the code. A null controller, or one that is not a CVkP2Controller, ends up with the
// redundant code.
void CMainFrame::PostControllerEvent(const CVkDevicePtr& controller, int32_t primaryCode, int32_t redundantCode) {
  CVkDevicePtr pair = controller ? controller->GetParent() : nullptr;
  auto p2 = std::dynamic_pointer_cast<CVkP2Controller>(controller);
  const int32_t code = p2 && p2->IsPrimaryController() ? primaryCode : redundantCode;
  VkAlarm::CVkSystemAlarmDataManager* catalogue = VkAlarm::CVkSystemAlarmDataManager::GetInstance();
  auto info = std::make_unique<ALARM_NOTIFY_INFO>();
  // The device, id, location and name all come from the pair; the controller itself is not named
  // in the record, and only the code tells which of the two cards is meant.
  info->device = pair;
  info->code = code;
  info->type = catalogue->GetAlarmType(code);
  info->message = catalogue->GetAlarmText(code);
  const DeviceUI pairUi = UIInterfaces().For(pair);
  info->deviceId = pairUi.Call(&CVkDeviceUIInterface::GetAlarmLogDevID);
  // Address and type name are joined without a separator, so an address A and a type name B are
  // stored as AB.
  info->location =
      pairUi.Call(&CVkDeviceUIInterface::GetAlarmLogIPAddr) + pairUi.Call(&CVkDeviceUIInterface::GetAlarmTypeName);
  info->name = pairUi.Call(&CVkDeviceUIInterface::GetAlarmLogName);
  // The record's ownership passes to the alarm pane; info is empty after this.
  AlarmPane().InsertAlarm(std::move(info));
}

// The alarm is filed first, then the tree items, the property view and finally the pair's open
// frame follow.
platform::LRESULT CMainFrame::OnP2RequestPingFaild(platform::Message& m) {
  VK_TRY
    CVkDevicePtr controller = mainframeevents::DeviceOf(m);
    PostControllerEvent(controller, vkevent::PrimaryCardDisconnected, vkevent::RedundantCardDisconnected);
    InsertOrUpdatePairItems(controller);
    if (deviceView_ && deviceView_->IsSelected(controller)) deviceView_->RefreshPropertyViewPane();
    CVkDevicePtr pair = controller ? controller->GetParent() : nullptr;
    // The frame looked up is the pair's, not the controller's. The message's lParam, cut to 32
    // bits, travels in the third field, where OnP2Refresh puts the flags; the second field is 0.
    if (CChildFrame* frame = GetDeviceChildFrame(pair))
      frame->RefreshView(P2_STATUS_NOTIFY{mainframeevents::kP2PingFailedNotify, 0, static_cast<uint32_t>(m.lParam)});
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnP2RequestPingFaild()")
}

platform::LRESULT CMainFrame::OnP2DiscoverStandby(platform::Message& m) {
  // Uses the same route as a failed ping but with the discovery codes, and changes nothing except
  // the alarm pane.
  VK_TRY
    PostControllerEvent(mainframeevents::DeviceOf(m), vkevent::PrimaryCardDiscovered, vkevent::RedundantCardDiscovered);
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnP2DiscoverStandby()")
}

platform::LRESULT CMainFrame::OnP2Refresh(platform::Message& m) {
  VK_TRY
    const P2RefreshNotice* notice = m.PayloadAs<P2RefreshNotice>();
    if (!notice) return E_FAIL;
    // Taken before any call that could lead to further work, so code, value, flags and port stay
    // the same until the frame receives them. The device reference below points into this copy.
    const P2RefreshNotice copy = *notice;
    if (!copy.device) return 0;
    const CVkDevicePtr& device = copy.device;
    DeviceUI ui = UIInterfaces().For(device);
    // The cases only prepare the title, tree and property view; the open frame gets the notice
    // after the switch. An unlisted code goes straight there without preparation.
    switch (copy.code) {
      case 0x1111111C:
      case 0x11111120:
        FreshDeviceTitle();
        if (deviceView_) {
          // The item's text is updated for any device, but the property view only when the device
          // is selected, as it shows the selected one.
          deviceView_->SetDeviceItemText(device, ui.Call(&CVkDeviceUIInterface::GetDeviceShowName));
          if (deviceView_->IsSelected(device)) deviceView_->RefreshPropertyViewPane();
        }
        break;
      case 0x11111121:
        AlarmPane().OrvikPortConfigError(device);
        // Returns instead of breaking, so this code reaches the alarm pane and not the frame.
        return 0;
      case 0x20000000:
        FreshDeviceTitle();
        if (deviceView_ && deviceView_->IsSelected(device)) {
          deviceView_->ChangeIPProperties(device);
          deviceView_->RefreshPropertyViewPane();
        }
        break;
      default:
        break;
    }
    CChildFrame* frame = GetDeviceChildFrame(device);
    // The device's interface can hold back the refresh. The title, tree and property changes made
    // above stay in place even then.
    if (frame && ui.Call(&CVkDeviceUIInterface::CanRefreshView))
      frame->RefreshView(P2_STATUS_NOTIFY{copy.code, copy.value, copy.flags, copy.port});
    return 0;
    VK_EVENT_CATCH("CMainFrame::OnP2Refresh()")
}

platform::LRESULT CMainFrame::OnSetAlarmStatus(platform::Message& m) {
  CVkDevicePtr device = mainframeevents::DeviceOf(m);
  if (!device) return E_FAIL;
  // Resets the table colour of the device and of each ancestor up to the root, where GetParent
  // gives null. For a device two levels below the root that makes three calls.
  for (CVkDevicePtr d = device; d; d = d->GetParent()) SetTableViewColor(d, 0);
  return 0;
}

platform::LRESULT CMainFrame::OnDeviceItemRefresh(platform::Message& m) {
  CVkDevicePtr device = mainframeevents::DeviceOf(m);
  // The result is not used, so the handler answers 0 even for a message without a device.
  InsertOrUpdateDeviceItem(device);
  if (deviceView_ && deviceView_->IsSelected(device)) RefreshPanes();
  return 0;
}

platform::LRESULT CMainFrame::OnFreshDeviceTitle(platform::Message&) {
  FreshDeviceTitle();
  // A controller's router database may list an audio matrix now, or no more.
  if (deviceView_) deviceView_->PlaceShownDevices();
  return 0;
}

// --- consoles ---------------------------------------------------------------------------

platform::HWND CMainFrame::GetConsoleDlgByKey(const std::string& key) const {
  return consoles_ ? consoles_->GetConsoleDlgByKey(key) : 0;
}

// Takes over the console. If there is no console list, the console is destroyed when this returns,
// so the caller must not keep using a plain pointer to it.
void CMainFrame::AddConsoleDlg(std::unique_ptr<IVkConsole> console) {
  if (!console || !consoles_) return;
  // Must be read before the move below, which leaves console empty. The list owns the object and
  // the pane only borrows this pointer. A console that is not a CVkDlgConsole is listed but gets
  // no place in the pane.
  auto* dialog = dynamic_cast<CVkDlgConsole*>(console.get());
  consoles_->Add(std::move(console));
  if (CDockingPane* pane = GetSpecificPane(kPaneConsole)) pane->show();
  if (CVkConsoleViewPane* pane = ConsolePaneOf(*this); pane && dialog) pane->AddConsole(dialog);
}

void CMainFrame::ActivateConsoleDlg(IVkConsole* console) {
  if (!console) return;
  if (CDockingPane* pane = GetSpecificPane(kPaneConsole)) pane->show();
  if (CVkConsoleViewPane* pane = ConsolePaneOf(*this))
    pane->ActivateConsoleDialog(dynamic_cast<CVkDlgConsole*>(console));
}

void CMainFrame::RemoveConsoleWnd(IVkConsole* console) {
  // Comes before the layout update, so the pane arranges itself without the removed console. The
  // pointer is not used again after this, since the list owned the object.
  if (console && consoles_) consoles_->Remove(console);
  if (CVkConsoleViewPane* pane = ConsolePaneOf(*this)) pane->UpdateLayout();
}

void CMainFrame::RemoveAllConsoleWnds() {
  // Unlike RemoveConsoleWnd, this does not ask the pane to lay itself out again.
  if (consoles_) consoles_->RemoveAll();
}

platform::LRESULT CMainFrame::OnCommRecvChar(platform::Message& m) {
  VK_TRY
    // The bytes go with the message whether a console takes them or not.
    const auto* record = m.PayloadAs<VkProtocol::COMM_RECV_CHAR>();
    if (!record || !consoles_) return 0;
    // The transport the bytes came from selects the console. A result of 0 means no console is
    // attached to it, and the bytes are dropped.
    const platform::HWND console = consoles_->FindByTransport(record->transport);
    if (console != 0)
      platform::SendMessage(console, vkmsg::UM_CONSOLE_RECV_CHAR, static_cast<platform::WPARAM>(record->length), 0,
                            platform::MakePayload(record->text));
    return 0;
    VK_EVENT_CATCH("CXTPDockingPane::OnCommRecvChar()")
}

// --- online-update hand-offs --------------------------------------------------------------

void CMainFrame::SetOnlineUpdatePanes(IVkOnlineUpdatePaneOperations* pane, IVkOnlineUpdatePaneOperations* ssscPane) {
  // Plain pointers that the frame does not own. Either may be null, and the calls below then do
  // nothing for that pane.
  onlineUpdatePane_ = pane;
  ssscOnlineUpdatePane_ = ssscPane;
}

void CMainFrame::AttachOnlineUpdatePanes() {
  CDockingPane* dock = GetSpecificPane(kPaneOnlineUpdate);
  CDockingPane* ssscDock = GetSpecificPane(kPaneSSSCOnlineUpdate);
  // Both docks must exist before either view is made, and an earlier pane, attached here or set
  // through SetOnlineUpdatePanes, is kept. A second call therefore changes nothing.
  if (!dock || !ssscDock || onlineUpdatePane_) return;
  auto* pane = new CVkOnlineUpdateViewPane(dock);
  auto* sssc = new CVkSSSCOnlineUpdateViewPane(ssscDock);
  // Qt's dock takes ownership of its widget, so the views live as long as their docks and the
  // pointers registered below must not outlast them.
  dock->setWidget(pane);
  ssscDock->setWidget(sssc);
  SetOnlineUpdatePanes(pane, sssc);
}

void CMainFrame::ShowOnlineUpdatePane(bool show) { ShowWidePane(GetSpecificPane(kPaneOnlineUpdate), show); }

void CMainFrame::ShowSSSCOnlineUpdatePane(bool show) { ShowWidePane(GetSpecificPane(kPaneSSSCOnlineUpdate), show); }

void CMainFrame::ShowWidePane(CDockingPane* pane, bool show) {
  if (!pane) return;
  pane->setVisible(show);
  // A pane opening in the bottom row gets what its neighbours leave it, about
  // its minimum: the list's first columns would not be readable. Only the
  // first time: shown again, it has the width it was left with (the user's),
  // and widening it each time would push the alarm pane aside.
  static const char* const kWidened = "vkWidened";
  // The mark is a property on the pane itself, so each pane is widened once on its own account. A
  // pane that is floating at its first showing is not marked yet and can still be widened when it
  // is later shown docked.
  if (!show || pane->isFloating() || pane->property(kWidened).toBool()) return;
  pane->setProperty(kWidened, true);
  // setVisible alone may leave the old geometry in place until the event loop runs; activating the
  // layout now makes the width compared below the one the pane really has.
  if (layout()) layout()->activate();
  // Half the window is the upper limit: in a window 1000 wide the pane asks for at most 500, and
  // for less if kWidePaneWidth is smaller.
  const int wanted = std::min(kWidePaneWidth, width() / 2);
  // Only ever widens. A pane that is already wide enough keeps its width, though it has been
  // marked and will not be considered again.
  if (pane->width() < wanted) resizeDocks({pane}, {wanted}, Qt::Horizontal);
}

void CMainFrame::AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag) {
  // Without a pane the item is dropped, not queued, so the panes have to be attached before
  // updates are added.
  if (onlineUpdatePane_) onlineUpdatePane_->AddUpdateItem(item, flag);
}

void CMainFrame::AddSSSCOnlineUpdateItem(const COnlineUpdateItem& item, int flag) {
  if (ssscOnlineUpdatePane_) ssscOnlineUpdatePane_->AddUpdateItem(item, flag);
}

// Returns the pane so that the caller can go on working with it; the result is null when none is
// set, and the controller has then been stored nowhere.
IVkOnlineUpdatePaneOperations* CMainFrame::SetOnlineUpdateController(const CVkDevicePtr& controller) {
  if (onlineUpdatePane_) onlineUpdatePane_->SetController(controller);
  return onlineUpdatePane_;
}

void CMainFrame::SetSSSCOnlineUpdateController(const CVkDevicePtr& controller) {
  if (ssscOnlineUpdatePane_) ssscOnlineUpdatePane_->SetController(controller);
}

#undef VK_EVENT_CATCH
