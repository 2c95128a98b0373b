#pragma once
// The main frame's operations that device UI interfaces call directly: its
// device tree, properties pane, child frames, tabs and the alarm pane's
// name-conflict report. The shell installs its implementation (which runs
// each call on the GUI thread); until then a headless default does nothing
// and answers "no window". Tests install a recorder.
//
// Never call these while holding the registry lock or a device lock.
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Messages.h"
#include "vorlign/devices/VkDevice.h"
#include "vorlign/uiinterfaces/DeviceUITypes.h"

class COnlineUpdateItem;
class COrvikMatrixCfgData;
class IVkOnlineUpdatePaneOperations;
namespace VkCommunication {
class CVkCommunication;
}

class IMainFrameOperations {
 public:
  virtual ~IMainFrameOperations() = default;

  // Closes the device's open views.
  virtual void CloseDeviceViews(const CVkDevicePtr& device) = 0;
  // Removes the device's item from the device view pane's tree.
  virtual void RemoveDeviceItem(const CVkDevicePtr& device) = 0;
  // Refreshes the title, tooltip and menu-tree title of every device tab.
  virtual void FreshDeviceTitle() = 0;
  // Sets a device-tree item's text.
  virtual void SetDeviceTreeItemText(DeviceTreeItem item, const std::string& text) = 0;

  // The child frame that shows the device; 0 when none.
  virtual platform::HWND GetDeviceChildFrame(const CVkDevicePtr& device) = 0;
  // Rebuilds the menu tree of that child frame.
  virtual void RefreshMenuTree(platform::HWND childFrame) = 0;
  // Opens the device's own view, or activates it when it is open; false when
  // none was opened (headless: never).
  virtual bool LoadDevice(const CVkDevicePtr& /*device*/, bool /*activate*/, int /*menuIndex*/) { return false; }
  // Marks the device's child frame connected or disconnected, or destroys it.
  virtual void SetDeviceFrameConnect(const CVkDevicePtr& device) = 0;
  virtual void SetDeviceFrameDisconnect(const CVkDevicePtr& device) = 0;
  virtual void DestroyDeviceFrame(const CVkDevicePtr& device) = 0;

  // The device view pane: the device's tree item text and the name the
  // properties pane shows.
  virtual void SetDeviceItemText(const CVkDevicePtr& device, const std::string& text) = 0;
  virtual void SetPropertyDeviceName(const CVkDevicePtr& device, const std::string& name) = 0;

  // The alarm pane's name-conflict report: logs the name-conflict event for
  // the device when its UI interface asks for that event.
  virtual void ReportNameConflict(const CVkDevicePtr& device, const std::string& name) = 0;

  // Whether the main frame has its device view pane.
  virtual bool HasDeviceViewPane() = 0;
  // The device view pane: the text of the tree item above the device's item.
  virtual void SetParentItemText(const CVkDevicePtr& device, const std::string& text) = 0;
  // The alarm pane's card-offline event (vkevent::CardOffline) for the device.
  virtual void SetDeviceOffline(const CVkDevicePtr& device) = 0;

  // Whether the device's tab is the selected one.
  virtual bool IsActiveDeviceChildFrame(const CVkDevicePtr& device) = 0;
  // The online-update panes (54 for system controllers, 55 for small-scale
  // ones): shown or closed, fed with change items (the caller keeps its
  // item; dropped while a pane does not exist), bound to a controller
  // (true when pane 54 took it; the small-scale pane answers false).
  virtual void ShowOnlineUpdatePane(bool show, bool smallScale) = 0;
  virtual void AddOnlineUpdateItem(const COnlineUpdateItem& item, int flag, bool smallScale) = 0;
  virtual bool SetOnlineUpdateController(const CVkDevicePtr& controller, bool smallScale) = 0;
  // --- a system-controller pair's online-update items (headless: no pane) ----------
  using OnlineUpdateItemStack = std::deque<std::shared_ptr<COnlineUpdateItem>>;
  virtual bool HasOnlineUpdatePane(bool /*smallScale*/) { return false; }
  // Deletes the queued items without undoing them.
  virtual void ClearOnlineUpdates(bool /*smallScale*/) {}
  // Asks to discard the queued items (undoing them); false when declined.
  // `settled` runs once the items are undone, before any box that tells
  // what became of them; not when declined.
  virtual bool ConfirmDiscardOnlineUpdates(bool /*smallScale*/, const std::function<void()>& settled) {
    if (settled) settled();
    return true;
  }
  // Waits, with the pane's wait, for the answer to a Send Update to the
  // controller; false when the user stopped the wait. True at once when none
  // is awaited, and when the delivery time-out passes first.
  virtual bool AwaitOnlineUpdateAnswer(const CVkDevicePtr& /*controller*/, bool /*smallScale*/) { return true; }
  // Moves the pane's redo and undo stacks into the deques and empties it.
  virtual void StoreOnlineUpdateStacks(OnlineUpdateItemStack& /*redo*/, OnlineUpdateItemStack& /*undo*/,
                                       bool /*smallScale*/) {}
  // Rebuilds the pane's redo stack from the deque.
  virtual void RestoreOnlineUpdateRedoStack(const OnlineUpdateItemStack& /*redo*/, bool /*smallScale*/) {}

  // --- consoles (headless: no console pane) ----------------------------------------
  virtual bool HasConsolePane() { return false; }
  // Any thread: the message handle of the open console with that key
  // (case ignored, e.g. "USBXPress <port>"); 0 when none. Posting to a console
  // closed since is a no-op.
  virtual platform::HWND GetConsoleDlgByKey(const std::string& /*key*/) { return 0; }
  virtual void ActivateConsoleDlg(platform::HWND /*console*/) {}
  // Opens a serial console on the transport, for the box when one is given;
  // true when it is shown. The transport is not owned.
  virtual bool OpenSerialConsole(const CVkDevicePtr& /*box*/, VkCommunication::CVkCommunication* /*transport*/) {
    return false;
  }

  // --- device templates (headless: no tree) ----------------------------------------
  // Removes a board's tree item, and its group when that becomes empty.
  virtual void RemoveBoardDeviceItem(const CVkDevicePtr& /*device*/) {}

  // --- the audio matrix configuration (headless: none) ------------------------------
  // The main frame's one holder, which lives as long as the main frame.
  virtual COrvikMatrixCfgData* GetOrvikMatrixCfgData() { return nullptr; }
};

// The operations in force (the headless default until one is installed).
IMainFrameOperations& MainFrameOperations();
// Installs operations (null restores the headless default). Not owned.
void SetMainFrameOperations(IMainFrameOperations* operations);

class HeadlessMainFrameOperations : public IMainFrameOperations {
 public:
  void CloseDeviceViews(const CVkDevicePtr&) override {}
  void RemoveDeviceItem(const CVkDevicePtr&) override {}
  void FreshDeviceTitle() override {}
  void SetDeviceTreeItemText(DeviceTreeItem, const std::string&) override {}
  platform::HWND GetDeviceChildFrame(const CVkDevicePtr&) override { return 0; }
  void RefreshMenuTree(platform::HWND) override {}
  void SetDeviceFrameConnect(const CVkDevicePtr&) override {}
  void SetDeviceFrameDisconnect(const CVkDevicePtr&) override {}
  void DestroyDeviceFrame(const CVkDevicePtr&) override {}
  void SetDeviceItemText(const CVkDevicePtr&, const std::string&) override {}
  void SetPropertyDeviceName(const CVkDevicePtr&, const std::string&) override {}
  void ReportNameConflict(const CVkDevicePtr&, const std::string&) override {}
  bool HasDeviceViewPane() override { return false; }
  void SetParentItemText(const CVkDevicePtr&, const std::string&) override {}
  void SetDeviceOffline(const CVkDevicePtr&) override {}
  bool IsActiveDeviceChildFrame(const CVkDevicePtr&) override { return false; }
  void ShowOnlineUpdatePane(bool, bool) override {}
  void AddOnlineUpdateItem(const COnlineUpdateItem&, int, bool) override {}
  bool SetOnlineUpdateController(const CVkDevicePtr&, bool) override { return false; }
  platform::HWND GetConsoleDlgByKey(const std::string&) override { return 0; }
};
